#include "shell/start/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// The user's runtime folder; without one "pravik-<uid>" in the temporary
// folder, which must be the user's own: made closed to others, or, where it
// is there, a folder (not a link) of this user, closed where an earlier run
// left it open. One that another user made (who could put a link at the
// lock's name, or hold the lock) is refused: `refusal` gets why, naming it
// and its owner. The folder is given open as `fd`.
fs::path RuntimeFolder(int& fd, std::string& refusal) {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty()) {
    fd = ::open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return runtime;
  }
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  folder /= "pravik-" + std::to_string(::getuid());
  (void)::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    fd = -1;
    return folder;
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
    return folder;
  }
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) (void)::fchmod(fd, S_IRWXU);
  return folder;
}

// Opens the lock file in the open folder, made when missing (exclusively),
// never through a link at its name.
int OpenLockFile(int folder, const std::string& name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EEXIST || errno == ENOENT)) continue;  // made or removed meanwhile
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != platform::FileSystemUser()) {
      ::close(fd);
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
  if (!folder_.empty()) return folder_ / BuildInstanceLockName(baseName_);
  int fd = -1;
  std::string refusal;
  const fs::path folder = RuntimeFolder(fd, refusal);
  if (fd >= 0) ::close(fd);
  return folder / BuildInstanceLockName(baseName_);
}

bool SingleInstanceGuard::TryAcquire() {
  if (fd_ >= 0) return true;
  refusal_.clear();
  int folder = -1;
  if (!folder_.empty()) folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  else RuntimeFolder(folder, refusal_);
  // A file we may not open belongs to someone else of the same name: another
  // instance, as far as we can tell.
  const int fd = folder >= 0 ? OpenLockFile(folder, BuildInstanceLockName(baseName_)) : -1;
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
