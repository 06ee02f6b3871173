#include "platform/userfolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/textfile.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path& UserFolderOverride() {
  static fs::path folder;
  return folder;
}

}  // namespace

fs::path UserFolder() {
  if (!UserFolderOverride().empty()) return UserFolderOverride();
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path base = data && *data ? fs::path(data) : fs::path();
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : "/tmp") / ".local" / "share";
  }
  return base / "pravik";
}

void SetUserFolder(fs::path folder) { UserFolderOverride() = std::move(folder); }

fs::path InstallationFolder(const fs::path& programFolder) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::absolute(programFolder, ec), ec);
  if (ec || folder.empty()) folder = programFolder.lexically_normal();
  return UserFolder() / "installationen" / folder.relative_path();
}

bool FolderWritable(const fs::path& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

ProgramFolderFile::ProgramFolderFile(fs::path programFolder, fs::path relative)
    : programFolder_(std::move(programFolder)), relative_(std::move(relative)), shared_(programFolder_ / relative_) {}

fs::path ProgramFolderFile::Own() const { return InstallationFolder(programFolder_) / relative_; }

bool ProgramFolderFile::PerUser() const {
  // The nearest folder that is there decides (a sub-folder not yet made is
  // made where the program folder can be written).
  fs::path folder = shared_.parent_path();
  while (!FolderExists(folder) && folder != programFolder_ && folder.has_relative_path()) folder = folder.parent_path();
  return !FolderWritable(folder);
}

std::vector<fs::path> ProgramFolderFile::Layers() const {
  std::vector<fs::path> layers{shared_};
  if (PerUser() && PathTaken(Own())) layers.push_back(Own());
  return layers;
}

bool ProgramFolderFile::Write(std::string_view text) const {
  const std::string bytes = EncodeText(text);
  const std::optional<std::string> current = ReadFileBytes(Current(), FileKind::kSmall, nullptr, false);
  if (current && *current == bytes) return true;
  const fs::path target = Target();
  CreateFolder(target.parent_path());
  return WriteFileAtomic(target, bytes);
}

}  // namespace platform
