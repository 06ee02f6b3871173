#include "shell/start/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "i18n/translation.h"
#include "platform/fileaccess.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "records/strutil.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string FileNamePart(std::string text) {
  for (char& c : text) {
    const bool fit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_';
    if (!fit) c = '_';
  }
  return text;
}

// The user's runtime folder; without one "pravik-<uid>" in the temporary folder.
fs::path LockFolderPath() {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return runtime;
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  return folder / ("pravik-" + std::to_string(::getuid()));
}

// Why the lock's folder or file cannot be used, with the system's reason.
std::string CannotUseText(const fs::path& path, int error) {
  std::string text = TranslateString(68130, "Die Sperre gegen einen zweiten Start des Programms\n%1\nkann nicht "
                                            "benutzt werden: %2");
  StrReplace(text, "%1", path.string(), false);
  StrReplace(text, "%2", std::strerror(error), false);
  return text;
}

// Opens the lock's folder as `fd`. Without a runtime folder it must be the
// user's own: made closed to others, or, where it is there, a folder (not a
// link) of this user, closed where an earlier run left it open. One that
// another user made (who could put a link at the lock's name, or hold the
// lock) is refused: `refusal` gets why, naming it and its owner.
void OpenRuntimeFolder(int& fd, std::string& refusal) {
  const fs::path folder = LockFolderPath();
  if (!Env("XDG_RUNTIME_DIR").empty()) {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) refusal = CannotUseText(folder, errno);
    return;
  }
  (void)::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    refusal = CannotUseText(folder, errno);
    fd = -1;
    return;
  }
  const uid_t own = platform::FileSystemUser();
  fd = S_ISDIR(st.st_mode) ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != own)) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    refusal = S_ISDIR(st.st_mode)
                  ? TranslateString(68100,
                                    "Die Sperre gegen einen zweiten Start des Programms liegt ohne XDG_RUNTIME_DIR im "
                                    "Ordner\n%1\nDiesen Ordner hat ein anderer Benutzer angelegt: er gehört \"%2\" "
                                    "(Rechte %3), nicht Ihnen (\"%4\"). Das Programm benutzt ihn nicht.")
                  : TranslateString(68101,
                                    "Die Sperre gegen einen zweiten Start des Programms liegt ohne XDG_RUNTIME_DIR im "
                                    "Ordner\n%1\nDort steht aber kein Ordner, sondern eine Datei oder eine symbolische "
                                    "Verknüpfung von \"%2\" (Rechte %3), nicht von Ihnen (\"%4\"). Das Programm "
                                    "benutzt sie nicht.");
    StrReplace(refusal, "%1", folder.string(), false);
    StrReplace(refusal, "%2", platform::UserNameOf(st.st_uid), false);
    StrReplace(refusal, "%3", platform::RightsText(st.st_mode), false);
    StrReplace(refusal, "%4", platform::UserNameOf(own), false);
    refusal += "\n" + TranslateString(68102,
                                      "Bitten Sie den Administrator, sie zu löschen, oder starten Sie das Programm in "
                                      "einer Anmeldung am Desktop (sie gibt jedem Benutzer einen eigenen Ordner, "
                                      "XDG_RUNTIME_DIR).");
    return;
  }
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) (void)::fchmod(fd, S_IRWXU);
}

// Opens the lock file in the open folder, made when missing (exclusively),
// never through a link at its name. One that is no file of this user, or a
// link, is refused with why (`refusal`); one this user may not open is taken
// for another instance's, as far as we can tell.
int OpenLockFile(int folder, const fs::path& path, std::string& refusal) {
  const std::string name = path.filename().string();
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EEXIST || errno == ENOENT)) continue;  // made or removed meanwhile
    struct stat st {};
    if (fd < 0 && errno != ELOOP) {
      if (errno != EACCES && errno != EPERM) refusal = CannotUseText(path, errno);
      return -1;
    }
    // A link: named with its owner, unless it went meanwhile.
    if (fd < 0 && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != platform::FileSystemUser()) {
      std::string text = TranslateString(68131, "Die Sperre gegen einen zweiten Start des Programms\n%1\nist "
                                                "keine Datei von Ihnen (\"%4\"), sondern gehört \"%2\" (Rechte "
                                                "%3). Das Programm benutzt sie nicht.");
      StrReplace(text, "%1", path.string(), false);
      StrReplace(text, "%2", platform::UserNameOf(st.st_uid), false);
      StrReplace(text, "%3", platform::RightsText(st.st_mode), false);
      StrReplace(text, "%4", platform::UserNameOf(platform::FileSystemUser()), false);
      refusal = text;
      if (fd >= 0) ::close(fd);
      return -1;
    }
    return fd;
  }
  return -1;
}

}  // namespace

std::string BuildInstanceLockName(const std::string& baseName) {
  std::string display = Env("WAYLAND_DISPLAY");
  const std::string x = Env("DISPLAY");
  if (!x.empty()) display = display.empty() ? x : display + "+" + x;
  if (display.empty()) display = "console";
  std::string user = platform::LoginName();
  if (user.empty()) user = std::to_string(::getuid());
  return FileNamePart(baseName + "-" + user + "-" + display) + ".lock";
}

SingleInstanceGuard::SingleInstanceGuard(std::string baseName) : baseName_(std::move(baseName)) {}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

fs::path SingleInstanceGuard::LockFile() const {
  return (folder_.empty() ? LockFolderPath() : folder_) / BuildInstanceLockName(baseName_);
}

bool SingleInstanceGuard::TryAcquire() {
  if (fd_ >= 0) return true;
  refusal_.clear();
  int folder = -1;
  if (!folder_.empty()) folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  else OpenRuntimeFolder(folder, refusal_);
  const int fd = folder >= 0 ? OpenLockFile(folder, LockFile(), refusal_) : -1;
  if (folder >= 0) ::close(folder);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // The holder's process id, for whoever looks.
  if (::ftruncate(fd, 0) == 0) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const ssize_t n = ::write(fd, pid.data(), pid.size());
  }
  fd_ = fd;
  return true;
}

bool SingleInstanceGuard::Acquire() {
  if (TryAcquire()) return true;
  if (!refusal_.empty()) {
    platform::ShowMessageBox(refusal_ + "\n" + TranslateString(7302, "Das Programm wird beendet."),
                             platform::MB_OK | platform::MB_ICONSTOP);
    return false;
  }
  platform::ShowMessageBox(TranslateString(5130, "Das Pravik Hauptprogramm läuft bereits!"),
                           platform::MB_OK | platform::MB_ICONWARNING);
  return false;
}

void SingleInstanceGuard::Release() {
  if (fd_ < 0) return;
  // The file stays: deleting it could let a third instance lock a new file
  // while a second still waits on the old one.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
