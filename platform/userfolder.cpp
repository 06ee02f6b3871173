#include "platform/userfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fileaccess.h"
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

namespace {

// An absolute path from the environment, else nothing (a relative one would
// depend on the folder the program was started in).
fs::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  const fs::path path = value ? fs::path(value) : fs::path();
  return path.is_absolute() ? path : fs::path();
}

// The user's home: $HOME, else the system's user database (su, cron and
// service starts may have no HOME). Never a folder shared by everybody such
// as /tmp.
fs::path HomeFolder() {
  if (fs::path home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
    return entry->pw_dir;
  // No home at all: the name the system gives such users, which nobody makes.
  return "/nonexistent";
}

}  // namespace

fs::path UserFolder() {
  if (!UserFolderOverride().empty()) return UserFolderOverride();
  fs::path base = AbsoluteFromEnvironment("XDG_DATA_HOME");
  if (base.empty()) base = HomeFolder() / ".local" / "share";
  return base / "pravik";
}

void SetUserFolder(fs::path folder) { UserFolderOverride() = std::move(folder); }

fs::path InstallationFolder(const fs::path& programFolder) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::absolute(programFolder, ec), ec);
  if (ec || folder.empty()) folder = programFolder.lexically_normal();
  return UserFolder() / "installationen" / folder.relative_path();
}

namespace {

// Takes the rights of the group and of others from what the user owns in the
// open folder and below, by the open files, never through a link.
void CloseTree(int folder, int depth) {
  struct stat st {};
  if (::fstat(folder, &st) != 0 || st.st_uid != FileSystemUser()) return;
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) (void)::fchmod(folder, st.st_mode & 07777 & ~(S_IRWXG | S_IRWXO | S_ISGID));
  constexpr int kDepth = 32;  // the installations' folders follow their program folders' paths
  if (depth >= kDepth) return;
  const int listed = ::dup(folder);
  DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!dir) {
    if (listed >= 0) ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat item {};
    if (::fstatat(folder, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || item.st_uid != FileSystemUser()) continue;
    const bool isFolder = S_ISDIR(item.st_mode);
    if (!isFolder && (!S_ISREG(item.st_mode) || (item.st_mode & (S_IRWXG | S_IRWXO)) == 0)) continue;
    const int fd = ::openat(folder, name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (isFolder ? O_DIRECTORY : 0));
    if (fd < 0) continue;
    if (isFolder) CloseTree(fd, depth + 1);
    else if (::fstat(fd, &item) == 0 && S_ISREG(item.st_mode) && item.st_uid == FileSystemUser())
      (void)::fchmod(fd, item.st_mode & 07777 & ~(S_IRWXG | S_IRWXO));
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

void CloseUserFolder() {
  const int folder = ::open(UserFolder().c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (folder < 0) return;
  CloseTree(folder, 0);
  ::close(folder);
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
