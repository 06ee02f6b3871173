#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/fingerprint.h"
#include "platform/sharedfolder.h"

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
  std::optional<FileStamp> stamp = FreshStamp(AT_FDCWD, path.c_str(), 0);
  if (StampOverride()) return StampOverride()(path, stamp);
  return stamp;
}

void SetStampOverride(StampSource source) { StampOverride() = std::move(source); }

std::optional<FileStamp> StampWhenOpened(const fs::path& path) {
  // Only a regular file is opened: opening a device may act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
  return Canonical(a) == Canonical(b);
}

void TakeFolderGroup(const fs::path& path, int fd) {
  struct stat folder {}, made {};
  const fs::path parent = path.has_relative_path() ? path.parent_path() : fs::path();
  if (::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) return;
  if ((fd >= 0 ? ::fstat(fd, &made) : ::stat(path.c_str(), &made)) != 0) return;
  // The group first: a change of group may clear the set-group-ID bit.
  if (made.st_gid != folder.st_gid) {
    const int changed = fd >= 0 ? ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid)
                                : ::chown(path.c_str(), static_cast<uid_t>(-1), folder.st_gid);
    if (changed == 0) made.st_gid = folder.st_gid;
  }
  if ((folder.st_mode & S_IWGRP) == 0 || (folder.st_mode & S_ISVTX) != 0 || made.st_gid != folder.st_gid) return;
  const bool isFolder = S_ISDIR(made.st_mode);
  mode_t wanted = made.st_mode & 07777;
  wanted |= folder.st_mode & (isFolder ? S_IRWXG : (S_IRGRP | S_IWGRP));
  if (isFolder) wanted |= folder.st_mode & S_ISGID;
  if (wanted == (made.st_mode & 07777)) return;
  if (fd >= 0) (void)::fchmod(fd, wanted);
  else (void)::chmod(path.c_str(), wanted);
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
    if (::mkdir(it->c_str(), 0777) == 0) TakeFolderGroup(*it);
    else if (errno != EEXIST) break;
  }
  return FolderExists(path);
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

std::function<int(const fs::path&)>& WriteOpenOverride() {
  static std::function<int(const fs::path&)> open;
  return open;
}

// Opens a file for writing, made when missing; a file it makes takes the
// folder's group rights (an existing one keeps its own).
int OpenForWriting(const fs::path& path, int flags) {
  if (WriteOpenOverride()) {
    if (const int error = WriteOpenOverride()(path)) {
      errno = error;
      return -1;
    }
  }
  if ((flags & O_EXCL) == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags);
    if (fd >= 0 || errno != ENOENT) return fd;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | flags, 0666);
  if (fd >= 0) {
    TakeFolderGroup(path, fd);
    return fd;
  }
  if (errno != EEXIST || (flags & O_EXCL) != 0) return -1;
  // Made meanwhile by another writer, or a link to a missing file: opened as before.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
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

ReadRefusal CheckWholeFile(const fs::path& path, FileKind kind, bool report) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ReadRefusal::kNone;
  return Refuse(path, Judge(st, kind), kind, report);
}

std::optional<std::string> ReadFileBytes(const fs::path& path, FileKind kind, ReadRefusal* refusal, bool report) {
  ReadRefusal ignored = ReadRefusal::kNone;
  ReadRefusal& why = refusal ? *refusal : ignored;
  why = ReadRefusal::kNone;
  // Judged before opening (opening a device may act on it) and again on what
  // was opened; a named pipe opened without O_NONBLOCK waits for a writer.
  if ((why = CheckWholeFile(path, kind, report)) != ReadRefusal::kNone) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
  const int fdA = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  const int fdB = fdA < 0 ? -1 : ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
  // Reads up to `size` bytes, fewer only at the end; -1 when reading fails.
  auto readFull = [](int fd, char* data, size_t size) -> ssize_t {
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
  };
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
    const ssize_t nA = readFull(fdA, bufferA.data(), piece);
    const ssize_t nB = readFull(fdB, bufferB.data(), piece);
    same = nA >= 0 && nA == nB && std::memcmp(bufferA.data(), bufferB.data(), static_cast<size_t>(nA)) == 0;
    if (nA <= 0) break;
  }
  if (fdA >= 0) ::close(fdA);
  if (fdB >= 0) ::close(fdB);
  return same;
}

bool WriteFileBytes(const fs::path& path, std::string_view bytes) {
  if (!MayWrite(path)) return false;
  const int fd = OpenForWriting(path, O_TRUNC);
  if (fd < 0) return false;
  bool ok = WriteAllAndSync(fd, bytes);
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::optional<FileFingerprint> FingerprintOfFile(const fs::path& path) {
  FileLines file(path);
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

FileLines::FileLines(const fs::path& path) {
  // Only a regular file: a named pipe would wait for a writer, a device
  // might never end.
  if (CheckWholeFile(path, FileKind::kLarge, false) == ReadRefusal::kNotAFile) return;
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  std::string name = "." + path.filename().string() + ".tmp" + std::to_string(::getpid()) +
                     "_" + std::to_string(seed % 100000) + "_" + std::to_string(counter++);
  return path.parent_path() / name;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const std::function<bool()>& lastLook) {
  fs::path tmp = TemporarySibling(path);
  if (!WriteFileBytes(tmp, bytes) || !ReplaceFile(tmp, path, lastLook)) {
    const KeepErrno keep;
    DeleteFile(tmp);
    return false;
  }
  return true;
}

namespace {

// Opens with the flags, hands the writer to `produce`, flushes and closes;
// a file it opened and could not finish is removed again.
bool WriteFlushed(const fs::path& path, int flags, const std::function<bool(const PieceWriter&)>& produce) {
  const int fd = OpenForWriting(path, flags);
  if (fd < 0) return false;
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

}  // namespace

bool WriteFilePieces(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce) {
  return MayWrite(path) && WriteFlushed(path, O_TRUNC, produce);
}

bool WriteFileAtomic(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce) {
  if (!MayWrite(path)) return false;
  const fs::path tmp = TemporarySibling(path);
  if (!WriteFlushed(tmp, O_TRUNC, produce) || !ReplaceFile(tmp, path)) {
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
  const fs::path tmp = TemporarySibling(path);
  if (!WriteFlushed(tmp, O_EXCL, produce)) return false;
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

bool ReplaceFile(const fs::path& replacement, const fs::path& target, const std::function<bool()>& lastLook) {
  // A data folder shared by several computers relies on the mode and group
  // it gave the file; the replacement would get the process's defaults.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    // Best effort: a file system without modes must not fail the save.
    (void)::chmod(replacement.c_str(), st.st_mode & 07777);
    if (::chown(replacement.c_str(), st.st_uid, st.st_gid) != 0)
      (void)::chown(replacement.c_str(), static_cast<uid_t>(-1), st.st_gid);
  }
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

// Opens both ends of a copy: the source only when it is a regular file (a
// named pipe or device would never end).
bool OpenCopyEnds(const fs::path& from, const fs::path& to, int& in, int& out) {
  in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  out = OpenForWriting(to, O_TRUNC);
  if (out < 0) {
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
  if (!OpenCopyEnds(from, to, in, out)) return FileSystemCopy::kFailed;
  return CopyBetween(to, in, out, false);
}

bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
  if (!MayWrite(to)) return false;
  if (!overwrite && fs::exists(to)) return false;
  int in = -1, out = -1;
  if (!OpenCopyEnds(from, to, in, out)) return false;
  return CopyBetween(to, in, out, true) == FileSystemCopy::kCopied;
}

bool CopyFileAtomic(const fs::path& from, const fs::path& to) {
  // Copied in pieces: the file may be as large as the record file.
  const fs::path tmp = TemporarySibling(to);
  if (!CopyFile(from, tmp, false) || !ReplaceFile(tmp, to)) {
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
