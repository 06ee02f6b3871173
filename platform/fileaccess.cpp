/*
 * Tells what the system lets this process do with a path, and whose it is, through plain POSIX
 * calls. User and group names fall back to their numbers, modes become ls-style text, and
 * ownership comes from stat. The read check and the folder walk count only EACCES and EPERM as
 * refusals. Any other failure is not reported as one.
 */
#include "platform/fileaccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool AccessRefusal(int error) { return error == EACCES || error == EPERM; }

}  // namespace

std::string UserNameOf(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid)) return entry->pw_name;
  // Without a passwd entry the number is given as text, such as "1001".
  return std::to_string(uid);
}

std::string GroupNameOf(gid_t gid) {
  if (const group* entry = ::getgrgid(gid)) return entry->gr_name;
  return std::to_string(gid);
}

std::string RightsText(mode_t mode) {
  std::string text = S_ISDIR(mode) ? "d" : "-";
  const char* letters = "rwxrwxrwx";
  // Bit 0 tests 0400 (owner read) and bit 8 tests 0001, so 0750 gives "-rwxr-x---".
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) ? letters[bit] : '-';
  // Index 0 holds the type letter, so 3, 6 and 9 are the execute places; lower case when execute
  // is set too.
  if (mode & S_ISUID) text[3] = (mode & S_IXUSR) ? 's' : 'S';
  if (mode & S_ISGID) text[6] = (mode & S_IXGRP) ? 's' : 'S';
  if (mode & S_ISVTX) text[9] = (mode & S_IXOTH) ? 't' : 'T';
  return text;
}

uid_t FileSystemUser() {
  // An id that is none changes nothing and gives the current one.
  return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

bool InGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  // A first call with 0 gives the count. The second may read fewer, so only `read` entries are
  // searched.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int read = ::getgroups(count, groups.data());
  return read > 0 && std::find(groups.begin(), groups.begin() + read, gid) != groups.begin() + read;
}

std::optional<Ownership> OwnershipOf(const fs::path& path) {
  struct stat st {};
  // stat follows a link and reports what it points to.
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Ownership{st.st_uid, st.st_gid, st.st_mode, UserNameOf(st.st_uid), GroupNameOf(st.st_gid),
                   RightsText(st.st_mode)};
}

bool ReadRefused(const fs::path& file) {
  // Opened as the readers open it; a named pipe does not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  // Other errors, such as ENOENT, give false.
  return AccessRefusal(errno);
}

std::optional<fs::path> FirstClosedFolder(const fs::path& path) {
  const fs::path absolute = path.is_absolute() ? path : fs::absolute(path);
  fs::path folder;
  // The root part comes first, so "/" is checked before deeper folders. "." and ".." are gone
  // after normalising.
  for (const fs::path& part : absolute.lexically_normal()) {
    if (part.empty()) continue;
    folder /= part;
    // The system's own judgement, by the identity that opens files.
    if (::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0) continue;
    // Only a refusal names the folder; any other error, such as a missing folder, ends the walk
    // with nothing.
    if (AccessRefusal(errno)) return folder;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform
