#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/fileaccess.h"
#include "platform/fingerprint.h"
#include "platform/sharedfolder.h"
#include "platform/userfolder.h"

namespace platform {

namespace {

// Pieces of this size keep the copying in the processor's cache.
constexpr size_t kPieceSize = 256 * 1024;

}  // namespace

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FolderExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  return !ec && status.type() != fs::file_type::not_found;
}

std::optional<std::uintmax_t> FileSize(const fs::path& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

std::optional<std::time_t> FileModificationTime(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

namespace {

// The status as the file system has it now: a share is asked, whatever its
// cache of attributes still holds (an open file's fstat gives the cached one).
std::optional<FileStamp> FreshStamp(int dirfd, const char* path, int flags) {
  struct statx st {};
  if (::statx(dirfd, path, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &st) != 0) return std::nullopt;
  if (!S_ISREG(st.stx_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.size = st.stx_size;
  stamp.modifiedNs = static_cast<std::int64_t>(st.stx_mtime.tv_sec) * 1000000000 + st.stx_mtime.tv_nsec;
  stamp.changedNs = static_cast<std::int64_t>(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec;
  stamp.device = (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
  stamp.inode = st.stx_ino;
  return stamp;
}

}  // namespace

namespace {

StampSource& StampOverride() {
  static StampSource source;
  return source;
}

}  // namespace

std::optional<FileStamp> StampOf(const fs::path& path) {
  std::optional<FileStamp> stamp = FreshStamp(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
  if (StampOverride()) return StampOverride()(path, stamp);
  return stamp;
}

void SetStampOverride(StampSource source) { StampOverride() = std::move(source); }

std::optional<FileStamp> StampWhenOpened(const fs::path& path) {
  // Only a regular file is opened: opening a device may act on it.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<FileStamp> stamp = FreshStamp(fd, "", AT_EMPTY_PATH);
  ::close(fd);
  return stamp;
}

namespace {

fs::path Canonical(const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(folder, ec);
  if (ec) p = folder.lexically_normal();
  std::string text = p.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

bool SameFolder(const fs::path& a, const fs::path& b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  if (Canonical(a) == Canonical(b)) return true;
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && S_ISDIR(first.st_mode) &&
         S_ISDIR(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

// The path's parts from the root, without "." and ".." and an empty last one.
std::vector<fs::path> PartsOf(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  std::vector<fs::path> parts;
  for (const fs::path& part : (ec ? path : absolute).lexically_normal())
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Whether `inner` is `outer` or lies below it (by the names, not the links).
bool Within(const fs::path& inner, const fs::path& outer) {
  const std::vector<fs::path> in = PartsOf(inner), out = PartsOf(outer);
  return in.size() >= out.size() && std::equal(out.begin(), out.end(), in.begin());
}

// The user's own folder and what lies in it: closed to everybody else,
// whatever the umask (records put aside, notes for the next start).
bool InUserFolder(const fs::path& path) { return Within(path, UserFolder()); }

// The mode of a file or folder just made, or of a replacement: what the
// folder it lies in asks for. Never writable by others; in the user's own
// folder the user's alone; in a folder shared by a group (see TakeFolderGroup)
// the group's read and write bits too.
mode_t ModeInFolder(bool inUserFolder, mode_t mode, bool isFolder, const struct stat* folder) {
  mode &= 07777 & ~S_IWOTH;
  if (inUserFolder) return mode & ~(S_IRWXG | S_IRWXO | S_ISGID);
  if (!folder || (folder->st_mode & S_IWGRP) == 0 || (folder->st_mode & S_ISVTX) != 0) return mode;
  mode |= folder->st_mode & (isFolder ? S_IRWXG : (S_IRGRP | S_IWGRP));
  if (isFolder) mode |= folder->st_mode & S_ISGID;
  return mode;
}

// Gives what was just made (open as `fd`) its folder's group and the mode
// of ModeInFolder, by the open file.
void TakeFolderRights(const fs::path& path, int fd) {
  struct stat folder {}, made {};
  if (::fstat(fd, &made) != 0) return;
  const fs::path parent = path.has_relative_path() ? path.parent_path() : fs::path();
  const bool folderKnown = ::stat(parent.empty() ? "." : parent.c_str(), &folder) == 0;
  const bool inUserFolder = InUserFolder(path);
  const bool shared = folderKnown && !inUserFolder;
  // The group first: a change of group may clear the set-group-ID bit.
  if (shared && made.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0)
    made.st_gid = folder.st_gid;
  const bool sameGroup = shared && made.st_gid == folder.st_gid;
  const mode_t wanted = ModeInFolder(inUserFolder, made.st_mode, S_ISDIR(made.st_mode), sameGroup ? &folder : nullptr);
  if (wanted != (made.st_mode & 07777)) (void)::fchmod(fd, wanted);
}

// The mode a folder is made with: the user's own folder, what lies in it and
// the folders on the way to it (~/.local/share where missing) are the user's
// alone from the start; any other never open to others.
mode_t NewFolderMode(const fs::path& path) {
  return Within(path, UserFolder()) || Within(UserFolder(), path) ? 0700 : 0775;
}

}  // namespace

int OpenItself(const fs::path& path) {
  // A look first: opening a device or a named pipe may act on it or wait.
  struct stat seen {};
  if (::lstat(path.c_str(), &seen) != 0) return -1;
  if (S_ISLNK(seen.st_mode)) {
    errno = ELOOP;
    return -1;
  }
  if (!S_ISREG(seen.st_mode) && !S_ISDIR(seen.st_mode)) {
    errno = EPERM;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
    ::close(fd);
    errno = EPERM;  // swapped between the look and the open
    return -1;
  }
  return fd;
}

void TakeFolderGroup(const fs::path& path, int fd) {
  if (fd >= 0) return TakeFolderRights(path, fd);
  const int own = OpenItself(path);
  if (own < 0) return;
  TakeFolderRights(path, own);
  ::close(own);
}

bool CreateFolder(const fs::path& path) {
  if (FolderExists(path)) return true;
  // Each missing level, from the top down, so that every one made takes the
  // group rights of the folder above it.
  std::vector<fs::path> missing;
  for (fs::path level = path.lexically_normal(); !level.empty() && !PathTaken(level); level = level.parent_path()) {
    if (!level.has_relative_path()) break;
    missing.push_back(level);
    if (level.parent_path() == level) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), NewFolderMode(*it)) == 0) TakeFolderGroup(*it);
    else if (errno != EEXIST) break;
  }
  return FolderExists(path);
}

bool CreateFolderLevel(const fs::path& path) {
  if (!HeldFolderReachable(path)) {
    errno = ESTALE;
    return false;
  }
  if (FolderExists(path)) return true;
  const fs::path normal = path.lexically_normal();
  const fs::path parent = normal.has_filename() ? normal.parent_path() : normal.parent_path().parent_path();
  if (!FolderExists(parent.empty() ? fs::path(".") : parent)) {
    errno = ENOENT;
    return false;
  }
  if (::mkdir(path.c_str(), NewFolderMode(path)) == 0) {
    TakeFolderGroup(path);
    return true;
  }
  const int error = errno;
  if (error == EEXIST && FolderExists(path)) return true;  // made meanwhile
  errno = error;
  return false;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAllAndSync(int fd, std::string_view bytes) { return WriteAll(fd, bytes) && ::fsync(fd) == 0; }

// Keeps errno through the clean-up after a failure, so that the caller can
// tell why it failed (a full disk is told as such).
class KeepErrno {
 public:
  KeepErrno() : error_(errno) {}
  ~KeepErrno() { errno = error_; }
  KeepErrno(const KeepErrno&) = delete;
  KeepErrno& operator=(const KeepErrno&) = delete;

 private:
  int error_;
};

std::function<int(const fs::path&)>& WriteOpenOverride() {
  static std::function<int(const fs::path&)> open;
  return open;
}

// Makes a new file for writing, exclusively: a name that is taken (also by
// a link, which is never followed) fails with EEXIST. It takes the folder's
// rights (TakeFolderGroup).
int CreateExclusively(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) TakeFolderRights(path, fd);
  return fd;
}

// Opens a file that is there to be written anew, emptied: only a regular
// file of this user without a second name. Never what a link points to
// (ELOOP), nor a file another user made at the name, or a second name of
// one (EPERM): in a folder others may write, the name may be theirs.
int OpenOwnFileEmptied(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1 || st.st_uid != FileSystemUser()) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
    const KeepErrno keep;
    ::close(fd);
    return -1;
  }
  return fd;
}

enum class Existing { kRefused, kEmptied };

// Opens a file for writing: made new, or, where `existing` allows, a file
// of this user that is there, emptied (OpenOwnFileEmptied).
int OpenForWriting(const fs::path& path, Existing existing) {
  if (WriteOpenOverride()) {
    if (const int error = WriteOpenOverride()(path)) {
      errno = error;
      return -1;
    }
  }
  const int fd = CreateExclusively(path);
  if (fd >= 0 || errno != EEXIST || existing == Existing::kRefused) return fd;
  return OpenOwnFileEmptied(path);
}

// A new temporary file beside the path (TemporarySibling), made
// exclusively; a name that is taken meanwhile gives way to another one.
int CreateTemporarySibling(const fs::path& path, fs::path& temporary) {
  constexpr int kNames = 16;
  for (int attempt = 0; attempt < kNames; ++attempt) {
    temporary = TemporarySibling(path);
    const int fd = OpenForWriting(temporary, Existing::kRefused);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Lets the disk begin writing what has just been written while the next
// piece is made; the flush at the end then waits for less. Nothing is
// flushed by it (a file system that cannot is no failure).
void StartWritingOut(int fd, off_t from, off_t length) {
  if (length > 0) (void)::sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
}

std::function<int(const fs::path&)>& FolderSyncOverride() {
  static std::function<int(const fs::path&)> sync;
  return sync;
}

std::function<int(const fs::path&, const fs::path&)>& RenameOverride() {
  static std::function<int(const fs::path&, const fs::path&)> rename;
  return rename;
}

// rename(2), or the tests' stand-in for it; errno tells why it failed.
bool Rename(const fs::path& from, const fs::path& to) {
  if (!RenameOverride()) return ::rename(from.c_str(), to.c_str()) == 0;
  const int error = RenameOverride()(from, to);
  errno = error;
  return error == 0;
}

bool SyncFolderOf(const fs::path& path) { return SyncFolder(path.parent_path()); }

// The writers' check of the held data folder; errno tells a caller why.
bool MayWrite(const fs::path& path) {
  if (HeldFolderReachable(path)) return true;
  errno = ESTALE;
  return false;
}

}  // namespace

// A folder that cannot be opened or a file system that cannot flush a
// folder (some network and FUSE file systems) leaves it to the file system,
// as without the flush: no failure.
bool SyncFolder(const fs::path& path) {
  const fs::path folder = path.empty() ? fs::path(".") : path;
  int error = 0;
  if (FolderSyncOverride()) {
    error = FolderSyncOverride()(folder);
  } else {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::fsync(fd) != 0) error = errno;
    ::close(fd);
  }
  switch (error) {
    case 0:
    case EINVAL:
    case EBADF:
    case ENOSYS:
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
    case EROFS:
      return true;
    default:
      errno = error;
      return false;
  }
}

std::uintmax_t WholeFileLimit(FileKind kind) {
  constexpr std::uintmax_t kMiB = 1024 * 1024;
  switch (kind) {
    case FileKind::kSmall: return 16 * kMiB;
    case FileKind::kBitmap: return 256 * kMiB;
    case FileKind::kLarge: return 512 * kMiB;
  }
  return 16 * kMiB;
}

namespace {

RefusalReporter& Reporter() {
  static RefusalReporter reporter;
  return reporter;
}

ReadRefusal Judge(const struct stat& st, FileKind kind) {
  if (!S_ISREG(st.st_mode)) return ReadRefusal::kNotAFile;
  if (static_cast<std::uintmax_t>(st.st_size) > WholeFileLimit(kind)) return ReadRefusal::kTooLarge;
  return ReadRefusal::kNone;
}

ReadRefusal Refuse(const fs::path& path, ReadRefusal refusal, FileKind kind, bool report) {
  if (refusal != ReadRefusal::kNone && report && Reporter()) Reporter()(path, refusal, WholeFileLimit(kind));
  return refusal;
}

}  // namespace

void SetRefusalReporter(RefusalReporter reporter) { Reporter() = std::move(reporter); }

namespace {

// Whether others than its owner may write into the folder the path lies in
// (its group or everybody), so that a name in it may be another user's; the
// folder's own facts go to `folder`.
bool InSharedFolder(const fs::path& path, struct stat* folder = nullptr) {
  struct stat st {};
  const fs::path parent = path.has_relative_path() ? path.parent_path() : fs::path();
  if (::stat(parent.empty() ? "." : parent.c_str(), &st) != 0) {
    // Not to be looked at: taken as shared, with an owner nobody is.
    st = {};
    st.st_mode = S_IWOTH;
    st.st_uid = static_cast<uid_t>(-1);
  }
  if (folder) *folder = st;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A link in a shared folder is followed only where this user, root or the
// folder's owner made it (the kernel's rule for links in sticky folders): an
// administrator's link to a list that several plants share is read, one that
// another member of the group planted is not.
bool TrustedLink(const struct stat& link, const struct stat& folder) {
  return link.st_uid == ::geteuid() || link.st_uid == 0 || link.st_uid == folder.st_uid;
}

bool LinkInSharedFolder(const fs::path& path) {
  struct stat st {}, folder {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && InSharedFolder(path, &folder) &&
         !TrustedLink(st, folder);
}

// Opens a file to read it; in a shared folder a link is followed only when it
// is trusted, and the link followed is the one that was looked at (one put in
// its place meanwhile is not). A link refused leaves errno ELOOP.
int OpenToRead(const fs::path& path) {
  // The folder is looked at only for a link: most reads meet none.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0 || errno != ELOOP) return fd;
  struct stat folder {};
  if (!InSharedFolder(path, &folder)) return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int link = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (link < 0) return -1;
  struct stat st {};
  std::string target(PATH_MAX, '\0');
  ssize_t n = -1;
  if (::fstat(link, &st) == 0 && S_ISLNK(st.st_mode) && TrustedLink(st, folder))
    n = ::readlinkat(link, "", target.data(), target.size());
  ::close(link);
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
    errno = ELOOP;
    return -1;
  }
  target.resize(static_cast<size_t>(n));
  const fs::path to = fs::path(target).is_absolute() ? fs::path(target) : path.parent_path() / target;
  return ::open(to.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Reads up to `size` bytes, fewer only at the end; -1 when reading fails.
ssize_t ReadFull(int fd, char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

ReadRefusal CheckWholeFile(const fs::path& path, FileKind kind, bool report) {
  if (LinkInSharedFolder(path)) return Refuse(path, ReadRefusal::kLinkInSharedFolder, kind, report);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ReadRefusal::kNone;
  return Refuse(path, Judge(st, kind), kind, report);
}

std::optional<std::string> ReadFileHead(const fs::path& path, size_t count) {
  const ReadRefusal refusal = CheckWholeFile(path, FileKind::kLarge, false);
  if (refusal == ReadRefusal::kNotAFile || refusal == ReadRefusal::kLinkInSharedFolder) return std::nullopt;
  const int fd = OpenToRead(path);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out(count, '\0');
  const ssize_t got = ReadFull(fd, out.data(), count);
  ::close(fd);
  if (got < 0) return std::nullopt;
  out.resize(static_cast<size_t>(got));
  return out;
}

std::optional<std::string> ReadFileBytes(const fs::path& path, FileKind kind, ReadRefusal* refusal, bool report) {
  ReadRefusal ignored = ReadRefusal::kNone;
  ReadRefusal& why = refusal ? *refusal : ignored;
  why = ReadRefusal::kNone;
  // Judged before opening (opening a device may act on it) and again on what
  // was opened; a named pipe opened without O_NONBLOCK waits for a writer.
  if ((why = CheckWholeFile(path, kind, report)) != ReadRefusal::kNone) return std::nullopt;
  // A link put there after that look is not followed either.
  const int fd = OpenToRead(path);
  if (fd < 0 && errno == ELOOP && LinkInSharedFolder(path))
    why = Refuse(path, ReadRefusal::kLinkInSharedFolder, kind, report);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  if ((why = Refuse(path, Judge(st, kind), kind, report)) != ReadRefusal::kNone) {
    ::close(fd);
    return std::nullopt;
  }
  const std::uintmax_t limit = WholeFileLimit(kind);
  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // A file that grows while it is read stops at the limit all the same.
    if (out.size() > limit) {
      ::close(fd);
      why = Refuse(path, ReadRefusal::kTooLarge, kind, report);
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

bool SameFileBytes(const fs::path& a, const fs::path& b) {
  const int fdA = ::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int fdB = fdA < 0 ? -1 : ::open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  bool same = fdA >= 0 && fdB >= 0;
  // Files of two sizes differ; small ones take buffers of their size.
  struct stat infoA {}, infoB {};
  size_t piece = kPieceSize;
  if (same && ::fstat(fdA, &infoA) == 0 && ::fstat(fdB, &infoB) == 0 && S_ISREG(infoA.st_mode) &&
      S_ISREG(infoB.st_mode)) {
    same = infoA.st_size == infoB.st_size;
    piece = std::min(kPieceSize, static_cast<size_t>(infoA.st_size) + 1);
  }
  std::string bufferA(same ? piece : 0, '\0'), bufferB(bufferA.size(), '\0');
  while (same) {
    const ssize_t nA = ReadFull(fdA, bufferA.data(), piece);
    const ssize_t nB = ReadFull(fdB, bufferB.data(), piece);
    same = nA >= 0 && nA == nB && std::memcmp(bufferA.data(), bufferB.data(), static_cast<size_t>(nA)) == 0;
    if (nA <= 0) break;
  }
  if (fdA >= 0) ::close(fdA);
  if (fdB >= 0) ::close(fdB);
  return same;
}

bool WriteFileBytes(const fs::path& path, std::string_view bytes) {
  if (!MayWrite(path)) return false;
  const int fd = OpenForWriting(path, Existing::kEmptied);
  if (fd < 0) return false;
  bool ok = WriteAllAndSync(fd, bytes);
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::optional<FileFingerprint> FingerprintOfFile(const fs::path& path, Links links) {
  FileLines file(path, links);
  if (!file.opened()) return std::nullopt;
  const std::optional<FileStamp> stamp = file.Stamp();
  if (!stamp) return std::nullopt;
  Fingerprint fingerprint;
  FileFingerprint found{*stamp};
  file.FingerprintInto(&fingerprint);
  file.KeepTail(&found.tail, FileFingerprint::kTailBytes);
  if (!file.ReadToEnd()) return std::nullopt;
  found.value = fingerprint.Value();
  found.stillWhileRead = file.Stamp() == stamp;
  return found;
}

FileLines::FileLines(const fs::path& path, Links links) {
  // Only a regular file: a named pipe would wait for a writer, a device
  // might never end.
  const ReadRefusal refusal = CheckWholeFile(path, FileKind::kLarge, false);
  if (refusal == ReadRefusal::kNotAFile || refusal == ReadRefusal::kLinkInSharedFolder) return;
  fd_ = links == Links::kAsRead ? OpenToRead(path)
                                 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // Pages cached from an earlier read may hold what another computer has
  // replaced since; a local disk's cache is the file.
  if (OnNetworkFileSystem(path)) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  // A small file gets a buffer of its size (and the byte that finds its
  // end): a large one costs its pages at every open.
  struct stat info {};
  const bool sized = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
  buffer_.resize(sized ? std::min(kPieceSize, static_cast<size_t>(info.st_size) + 1) : kPieceSize);
}

std::optional<FileStamp> FileLines::Stamp() const {
  if (fd_ < 0) return std::nullopt;
  return FreshStamp(fd_, "", AT_EMPTY_PATH);
}

FileLines::~FileLines() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLines::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) {
      atEnd_ = true;
      return false;
    }
    const std::string_view piece(buffer_.data() + end_, static_cast<size_t>(n));
    if (fingerprint_) fingerprint_->Add(piece);
    if (tail_) {
      if (piece.size() >= tailBytes_) tail_->clear();
      tail_->append(piece.substr(piece.size() - std::min(piece.size(), tailBytes_)));
      if (tail_->size() > tailBytes_) tail_->erase(0, tail_->size() - tailBytes_);
    }
    end_ += static_cast<size_t>(n);
    return true;
  }
}

bool FileLines::ReadToEnd() {
  if (fd_ < 0 || failed_) return false;
  // The lines are not looked at: each fill only passes by the fingerprint.
  begin_ = scanned_ = end_ = 0;
  while (!atEnd_ && Fill()) begin_ = scanned_ = end_ = 0;
  return !failed_;
}

bool FileLines::Next(std::string_view& line) {
  if (fd_ < 0 || failed_) return false;
  for (;;) {
    if (const void* lf = std::memchr(buffer_.data() + scanned_, '\n', end_ - scanned_)) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data());
      line = std::string_view(buffer_.data() + begin_, at - begin_);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      begin_ = scanned_ = at + 1;
      return true;
    }
    scanned_ = end_;
    if (!atEnd_ && Fill()) continue;
    if (failed_ || begin_ == end_) return false;
    line = std::string_view(buffer_.data() + begin_, end_ - begin_);  // the last line has no LF
    begin_ = scanned_ = end_;
    return true;
  }
}

fs::path TemporarySibling(const fs::path& path) {
  // Numbers nobody can foresee from the names seen before: another user of
  // a shared folder could otherwise put something at the next one.
  std::uint32_t random[2] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    std::random_device device;
    random[0] = device();
    random[1] = device();
  }
  std::string name = "." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                     std::to_string(random[0]) + "_" + std::to_string(random[1]);
  return path.parent_path() / name;
}

namespace {

// Hands a writer of the open file to `produce`, flushes and closes it; a
// file it could not finish is removed again.
bool WriteFlushed(int fd, const fs::path& path, const std::function<bool(const PieceWriter&)>& produce) {
  off_t written = 0;
  const PieceWriter write = [fd, &written](std::string_view piece) {
    if (!WriteAll(fd, piece)) return false;
    StartWritingOut(fd, written, static_cast<off_t>(piece.size()));
    written += static_cast<off_t>(piece.size());
    return true;
  };
  bool ok = produce(write) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    const KeepErrno keep;
    ::unlink(path.c_str());
  }
  return ok;
}

// The bytes as the single piece of a file.
std::function<bool(const PieceWriter&)> OnePiece(std::string_view bytes) {
  return [bytes](const PieceWriter& write) { return write(bytes); };
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const std::function<bool()>& lastLook) {
  return WriteFileAtomic(path, OnePiece(bytes), lastLook);
}

bool WriteFilePieces(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce) {
  if (!MayWrite(path)) return false;
  const int fd = OpenForWriting(path, Existing::kEmptied);
  return fd >= 0 && WriteFlushed(fd, path, produce);
}

bool WriteFileAtomic(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce,
                     const std::function<bool()>& lastLook) {
  if (!MayWrite(path)) return false;
  fs::path tmp;
  const int fd = CreateTemporarySibling(path, tmp);
  if (fd < 0) return false;
  if (!WriteFlushed(fd, tmp, produce) || !ReplaceFile(tmp, path, lastLook)) {
    const KeepErrno keep;
    DeleteFile(tmp);
    return false;
  }
  return true;
}

bool CreateNewFile(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce) {
  if (!HeldFolderPresent(path)) {
    errno = ESTALE;
    return false;
  }
  fs::path tmp;
  const int fd = CreateTemporarySibling(path, tmp);
  if (fd < 0 || !WriteFlushed(fd, tmp, produce)) return false;
  // A second name never replaces a taken one; where the file system has no
  // such names, the name is looked at first.
  bool ok = true;
  if (::link(tmp.c_str(), path.c_str()) == 0) {
    ::unlink(tmp.c_str());
  } else if (errno != EEXIST && !PathTaken(path)) {
    ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  } else {
    ok = false;
  }
  if (!ok) {
    const KeepErrno keep;
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

namespace {

// A data folder shared by several computers relies on the mode and group it
// gave the file; the replacement (open as `fd`) would get the process's
// defaults. Taken from the file that stands at the target itself, never
// writable by others: a link there is replaced, not what it points to, and
// gives nothing (the replacement keeps what its folder gave it when made).
void TakeRightsOfReplaced(int fd, const struct stat& made, const fs::path& target) {
  struct stat old {};
  if (::fstatat(AT_FDCWD, target.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode)) return;
  // Best effort: a file system without modes must not fail the save.
  const mode_t wanted = ModeInFolder(InUserFolder(target), old.st_mode, false, nullptr);
  if (wanted != (made.st_mode & 07777)) (void)::fchmod(fd, wanted);
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

}  // namespace

bool ReplaceFile(const fs::path& replacement, const fs::path& target, const std::function<bool()>& lastLook) {
  // Changed by the open file, and only a regular file without a second name:
  // in a folder others may write, its name may have been given to a link (or
  // to a second name of a file of this user) since it was written. Its owner
  // is not asked: a share may show every file as another user's.
  const int fd = OpenItself(replacement);
  if (fd < 0) return false;
  struct stat made {};
  if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode) || made.st_nlink > 1) {
    ::close(fd);
    errno = EPERM;
    return false;
  }
  TakeRightsOfReplaced(fd, made, target);
  ::close(fd);
  if (!MayWrite(target) || (lastLook && !lastLook()) || !Rename(replacement, target)) return false;
  return SyncFolderOf(target);
}

void SetFolderSyncOverride(std::function<int(const fs::path& folder)> sync) { FolderSyncOverride() = std::move(sync); }

void SetWriteOpenOverride(std::function<int(const fs::path& path)> open) { WriteOpenOverride() = std::move(open); }

void SetRenameOverride(std::function<int(const fs::path& from, const fs::path& to)> rename) {
  RenameOverride() = std::move(rename);
}

namespace {

// The writer's process id of a TemporarySibling name; 0 for other names.
pid_t TemporaryFileOwner(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t tmp = name.rfind(".tmp");
  if (tmp == std::string::npos || tmp == 0) return 0;
  // "<pid>_<n>_<n>" up to the end.
  std::string_view rest = std::string_view(name).substr(tmp + 4);
  long long numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    size_t digits = 0;
    while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
      numbers[i] = numbers[i] * 10 + (rest[digits++] - '0');
    if (digits == 0) return 0;
    rest.remove_prefix(digits);
    if (i < 2) {
      if (rest.empty() || rest.front() != '_') return 0;
      rest.remove_prefix(1);
    }
  }
  if (!rest.empty() || numbers[0] <= 0 || numbers[0] > 0x7fffffff) return 0;
  return static_cast<pid_t>(numbers[0]);
}

// Whether the process holds the file open; true when it runs but cannot be
// looked into.
bool ProcessHoldsFile(pid_t pid, const struct stat& file) {
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  const std::string fdFolder = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = ::opendir(fdFolder.c_str());
  if (!dir) return errno != ENOENT;
  bool holds = false;
  while (dirent* entry = ::readdir(dir)) {
    struct stat target {};
    if (entry->d_name[0] == '.') continue;
    if (::stat((fdFolder + "/" + entry->d_name).c_str(), &target) == 0 && target.st_dev == file.st_dev &&
        target.st_ino == file.st_ino) {
      holds = true;
      break;
    }
  }
  ::closedir(dir);
  return holds;
}

}  // namespace

std::vector<fs::path> RemoveOrphanedTemporaryFiles(const fs::path& folder) {
  std::vector<fs::path> failed;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = TemporaryFileOwner(it->path().filename().string());
    if (owner == 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (ProcessHoldsFile(owner, st)) continue;
    if (::unlink(it->path().c_str()) != 0 && errno != ENOENT) failed.push_back(it->path());
  }
  return failed;
}

namespace {

// Opens the source of a copy: only a regular file (a named pipe or device
// would never end), and never what a link at its name points to (a file
// another user may not read would be copied where he can).
int OpenCopySource(const fs::path& from) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return -1;
  }
  return in;
}

// Opens both ends of a copy (the target as OpenForWriting does).
bool OpenCopyEnds(const fs::path& from, const fs::path& to, Existing existing, int& in, int& out) {
  in = OpenCopySource(from);
  if (in < 0) return false;
  out = OpenForWriting(to, existing);
  if (out < 0) {
    const KeepErrno keep;
    ::close(in);
    return false;
  }
  return true;
}

// Flushes and closes both ends; a copy that failed is removed: a part of
// the file would pass for the copy, and would block its name.
bool CloseCopyEnds(const fs::path& to, int in, int out, bool ok) {
  ok = ok && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  const KeepErrno keep;
  ::close(in);
  if (!ok) DeleteFile(to);
  return ok;
}

bool CannotCopyInKernel(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP;
}

// Copies between the open ends and closes them: a clone that shares the
// source's blocks until either is written, where the file system makes one
// (btrfs, XFS); else by the kernel, or, where it cannot copy these files and
// `buffered` allows, through a buffer here.
FileSystemCopy CopyBetween(const fs::path& to, int in, int out, bool buffered) {
  if (::ioctl(out, FICLONE, in) == 0)
    return CloseCopyEnds(to, in, out, true) ? FileSystemCopy::kCopied : FileSystemCopy::kFailed;
  bool first = true;
  off_t copied = 0;
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kPieceSize * 16, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && first && CannotCopyInKernel(errno)) break;
    first = false;
    if (n <= 0) return CloseCopyEnds(to, in, out, n == 0) ? FileSystemCopy::kCopied : FileSystemCopy::kFailed;
    StartWritingOut(out, copied, n);
    copied += n;
  }
  if (!buffered) {
    CloseCopyEnds(to, in, out, false);
    return FileSystemCopy::kUnsupported;
  }
  std::string buffer(kPieceSize, '\0');
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n > 0 && !WriteAll(out, std::string_view(buffer.data(), static_cast<size_t>(n)))) n = -1;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return CloseCopyEnds(to, in, out, n == 0) ? FileSystemCopy::kCopied : FileSystemCopy::kFailed;
  }
}

}  // namespace

FileSystemCopy CopyFileInFileSystem(const fs::path& from, const fs::path& to) {
  if (!MayWrite(to)) return FileSystemCopy::kFailed;
  int in = -1, out = -1;
  if (!OpenCopyEnds(from, to, Existing::kEmptied, in, out)) return FileSystemCopy::kFailed;
  return CopyBetween(to, in, out, false);
}

bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
  if (!MayWrite(to)) return false;
  int in = -1, out = -1;
  if (!OpenCopyEnds(from, to, overwrite ? Existing::kEmptied : Existing::kRefused, in, out)) return false;
  return CopyBetween(to, in, out, true) == FileSystemCopy::kCopied;
}

bool CopyFileAtomic(const fs::path& from, const fs::path& to) {
  // Copied in pieces: the file may be as large as the record file.
  if (!MayWrite(to)) return false;
  const int in = OpenCopySource(from);
  if (in < 0) return false;
  fs::path tmp;
  const int out = CreateTemporarySibling(to, tmp);
  if (out < 0) {
    const KeepErrno keep;
    ::close(in);
    return false;
  }
  if (CopyBetween(tmp, in, out, true) != FileSystemCopy::kCopied || !ReplaceFile(tmp, to)) {
    const KeepErrno keep;
    DeleteFile(tmp);
    return false;
  }
  return true;
}

bool MoveFile(const fs::path& from, const fs::path& to, bool overwrite) {
  if (!FileExists(from)) return false;
  if (!overwrite && fs::exists(to)) return false;
  if (!MayWrite(to)) return false;
  if (::rename(from.c_str(), to.c_str()) == 0) return SyncFolderOf(to);
  if (errno != EXDEV) return false;
  // Another file system: a complete copy takes the target's name, then the
  // source goes. An overwritten target waits under a temporary name until then.
  const fs::path copy = TemporarySibling(to);
  if (!CopyFile(from, copy, false)) return false;
  fs::path old;
  if (overwrite && FileExists(to)) {
    old = TemporarySibling(to);
    if (::rename(to.c_str(), old.c_str()) != 0) {
      DeleteFile(copy);
      return false;
    }
  }
  auto restoreOld = [&] {
    if (!old.empty()) ::rename(old.c_str(), to.c_str());
  };
  if ((!overwrite && fs::exists(to)) || ::rename(copy.c_str(), to.c_str()) != 0) {
    DeleteFile(copy);
    restoreOld();
    return false;
  }
  if (DeleteFile(from)) {
    if (!old.empty()) DeleteFile(old);
    SyncFolderOf(to);
    return true;
  }
  // The source stays: the copy goes again, so the file is in one place only.
  DeleteFile(to);
  restoreOld();
  SyncFolderOf(to);
  return false;
}

bool RenameFile(const fs::path& from, const fs::path& to) { return MayWrite(to) && Rename(from, to); }

bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  return fs::remove(path, ec) && !ec;
}

}  // namespace platform
