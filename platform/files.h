#pragma once
// File services standing in for the Windows file functions. Paths are
// std::filesystem::path; every function reports failure by its result and
// never throws.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace fs = std::filesystem;
class Fingerprint;

bool FileExists(const fs::path& path);    // a regular file
bool FolderExists(const fs::path& path);  // a directory
// Whether anything stands at the path (also a dangling link): its status can be read.
bool PathTaken(const fs::path& path);
std::optional<std::uintmax_t> FileSize(const fs::path& path);
// Last modification time as seconds since the epoch.
std::optional<std::time_t> FileModificationTime(const fs::path& path);

// What the file system tells of a file without reading it. A file replaced
// or written since shows another stamp, as far as the file system can tell:
// times are kept to the nanosecond on local disks, to the second on many
// shares (FAT: two seconds), and a share's cache may show a stamp late.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file as the file system has it now (a share asks
// its server where its client lets it: NFS and SMB do, sshfs answers from a
// cache of its own); nothing when there is no such file. A symbolic link is
// no regular file: what it points to is never looked at (the record files
// are read only as files of their own; the sieve hand-offs are compared so
// too).
std::optional<FileStamp> StampOf(const fs::path& path);
// The stamp of the file that stands at the path now, as opening it finds it:
// a share's client asks its server which file the name stands for (sshfs
// answers a look at a path from a cache of its own for some seconds, but not
// an open). Nothing when no regular file can be opened there (a link is not
// followed).
std::optional<FileStamp> StampWhenOpened(const fs::path& path);
// Tests put in a source of stamps (a share's cache that still shows an old
// one) for StampOf: it gets the path and the stamp the file system gives;
// nullptr: that one.
using StampSource = std::function<std::optional<FileStamp>(const fs::path& path, std::optional<FileStamp> real)>;
void SetStampOverride(StampSource source);

// Two folders name the same place (compared as canonical paths, so that
// "a/b/" and "a/./b" and a link to it match; two folders that are there are
// the same when they are one folder of one file system, also reached by
// different paths: a bind mount, a second mount of the same disk). Two empty
// paths are the same.
bool SameFolder(const fs::path& a, const fs::path& b);

// Creates the folder and any missing parents; true when it exists afterwards.
// A folder made in the user's own folder (platform/userfolder.h), and one
// made on the way to it, is the user's alone (0700).
bool CreateFolder(const fs::path& path);
// Creates the folder only when the folder it lies in exists: at most its
// last level, never a folder on the way to it (a data folder's path made
// again below the empty mount point of a share that dropped off). Inside the
// held data folder (platform/sharedfolder.h) only while that is still ours.
// True when the folder exists afterwards; else errno tells why (ESTALE: the
// held folder is not ours, ENOENT: the folder above is missing).
bool CreateFolderLevel(const fs::path& path);

// A folder shared by a group (a data folder several users work in): what is
// made in it takes the folder's group, and where the folder is writable by
// its group (and is no public folder such as /tmp, whose sticky bit keeps
// every user's files apart), the group's read and write bits, for a folder
// also its search and set-group-ID bits, whatever the user's umask. Every
// file and folder the functions here make gets it; a writer that makes a file
// itself calls it with the new file (open as `fd`, else by its path, which is
// opened without following a link: rights are only ever changed by the open
// file). Nothing made is writable by others, and what is made in the user's
// own folder is the user's alone (0600, a folder 0700), whatever the umask.
// Best effort: a file system without modes or groups leaves it as it is.
void TakeFolderGroup(const fs::path& path, int fd = -1);
// Opens the file or folder that stands at the path itself, for looking at it
// and changing its owner or rights by the open file (fstat, fchown, fchmod):
// in a folder others may write, a name can be given to another file between
// a look and a change by name. -1 with errno ELOOP for a symbolic link (what
// it points to is never opened), EPERM for anything but a regular file or a
// folder.
int OpenItself(const fs::path& path);
// Copies a file, flushing the copy to disk. Without overwrite an existing
// target makes it fail (the copy is made new, exclusively). A copy that fails
// once the target was opened removes the target: what was written of it is no
// copy. The source is never read through a link, and a target that is there
// is written only as WriteFileBytes writes one.
bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite = true);
// Copies a file by the file system itself (copy_file_range: in the kernel,
// on a share that can do so on its server), flushed. kUnsupported, with
// nothing left behind, where the file system cannot copy it itself.
enum class FileSystemCopy { kCopied, kUnsupported, kFailed };
FileSystemCopy CopyFileInFileSystem(const fs::path& from, const fs::path& to);
// Copies through a temporary file in the target's folder that is flushed and
// then renamed over the target, so the target is either old or new, never half.
bool CopyFileAtomic(const fs::path& from, const fs::path& to);
// Renames, or copies and deletes across file systems. A source that cannot
// be deleted there takes the copy away again (an overwritten target comes
// back): the file never stands in both places.
bool MoveFile(const fs::path& from, const fs::path& to, bool overwrite = true);
bool DeleteFile(const fs::path& path);
// Renames within one file system, replacing `to`; the folder is not flushed
// (SyncFolder), so that several renames cost one flush.
bool RenameFile(const fs::path& from, const fs::path& to);
// Flushes the folder's entries (new names, renames, removals) to disk. False
// only when the flush fails; a folder that cannot be opened or a file system
// that cannot flush folders is no failure.
bool SyncFolder(const fs::path& folder);

// A file read whole is first checked: a regular file (a folder, device or
// named pipe would never end or hang the window) of at most the size its
// kind allows.
enum class FileKind {
  kSmall,   // settings, lock, customer, language, plant, help, mixture, hand-off files: 16 MiB
  kBitmap,  // a picture: 256 MiB
  kLarge,   // transfer and month files, programs: 512 MiB
};
std::uintmax_t WholeFileLimit(FileKind kind);
// A symbolic link in a folder that others than its owner may write (a data
// folder shared by a group) is not read either, unless the reader, root or
// the folder's owner made it: another user may have put it there, pointing
// at a file of this user, whose bytes the program would then write into that
// folder (a settings file rewritten, a list extended).
enum class ReadRefusal { kNone, kNotAFile, kTooLarge, kLinkInSharedFolder };
// Told of every refused file (the program shows a message naming it);
// without a reporter refusals are only returned.
using RefusalReporter = std::function<void(const fs::path& path, ReadRefusal refusal, std::uintmax_t limit)>;
void SetRefusalReporter(RefusalReporter reporter);
// Checks the file without opening it. kNone also for a file that is missing
// or cannot be looked at: reading it fails as before. `report` tells the
// reporter of a refusal.
ReadRefusal CheckWholeFile(const fs::path& path, FileKind kind, bool report = true);

// Whole files as bytes, checked first (CheckWholeFile; a refusal is given in
// `refusal` when asked for).
std::optional<std::string> ReadFileBytes(const fs::path& path, FileKind kind = FileKind::kSmall,
                                         ReadRefusal* refusal = nullptr, bool report = true);
// The first bytes of a regular file (at most `count`, fewer when it is
// shorter); nothing when it is no regular file or cannot be read (a link in a
// folder others may write is not read, as ReadFileBytes).
std::optional<std::string> ReadFileHead(const fs::path& path, size_t count);
// Whether both files can be read (neither through a link) and hold the same bytes.
bool SameFileBytes(const fs::path& a, const fs::path& b);
// The fingerprint of all bytes of a regular file (on a network file system
// read from the server, past this computer's cache) and its stamp as opened;
// nothing when it cannot be opened or read to its end. Whether the file stood
// still while it was read (its stamp when the read ended is the one it was
// opened with), and the last bytes read, tell of another program writing
// into it meanwhile.
struct FileFingerprint {
  FileStamp stamp;
  std::uint64_t value = 0;
  bool stillWhileRead = true;
  std::string tail;  // the last bytes read (kTailBytes at most)
  static constexpr size_t kTailBytes = 32;
};
// Whether a symbolic link at the path is followed: never, or as
// ReadFileBytes follows it (in a shared folder only a trusted one), for a
// file compared with what was read of it.
enum class Links { kNotFollowed, kAsRead };
std::optional<FileFingerprint> FingerprintOfFile(const fs::path& path, Links links = Links::kNotFollowed);
// Creates the file (exclusively: never through a link) or empties it and
// writes the bytes, flushed to disk. A file that is there is emptied only when
// it is a regular file of this process's user without a second name: never
// what a link points to (ELOOP), nor a file another user made at the name
// (EPERM).
bool WriteFileBytes(const fs::path& path, std::string_view bytes);
// Writes to a temporary file in the same folder (made new, exclusively, under
// a name nobody can foresee), flushes it and renames it over the target
// (ReplaceFile, with its `lastLook`).
bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const std::function<bool()>& lastLook = {});
// The same for a file made in pieces: `produce` hands each piece to the
// writer it gets, which is false once the disk refuses; so is `produce`.
using PieceWriter = std::function<bool(std::string_view)>;
bool WriteFileAtomic(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce,
                     const std::function<bool()>& lastLook = {});
// Creates or empties the file (as WriteFileBytes) and writes it in pieces,
// flushed to disk, under its own name (a fresh private one; nothing is
// renamed).
bool WriteFilePieces(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce);
// Writes a file under a name that must not be taken yet, flushed, so that
// it can never replace anything: false when the name is taken or writing
// fails (nothing is left then). It may also write into a held data folder
// that another program has taken over (platform/sharedfolder.h), since a new
// name takes nothing of theirs; not into one that is gone.
bool CreateNewFile(const fs::path& path, const std::function<bool(const PieceWriter&)>& produce);
// Renames a flushed file in the target's folder over the target, which keeps
// its mode (never writable by others) and, where permitted, its owner and
// group; then flushes the folder. They are taken from the file that stands at
// the target itself (a link there gives nothing and is replaced, not what it
// points to) and given to the replacement by the open file, which must be a
// regular file without a second name, not a link (else EPERM or ELOOP, and
// nothing is renamed).
// False also when flushing the folder fails (a file system that cannot flush
// a folder is no failure): the rename may then not last. `lastLook`, when
// given, runs right before the rename, after everything else: when it is
// false nothing is renamed and the result is false.
bool ReplaceFile(const fs::path& replacement, const fs::path& target, const std::function<bool()>& lastLook = {});
// Tests put in the result of flushing a folder (0, or the errno of the
// failure); nullptr: the real flush.
void SetFolderSyncOverride(std::function<int(const fs::path& folder)> sync);
// Tests make the opening of a file for writing (by every writer and copy
// here) fail: the function gives 0 to open it as usual or the errno to fail
// with (ENOSPC: a full disk); nullptr: as usual.
void SetWriteOpenOverride(std::function<int(const fs::path& path)> open);
// Tests put in the rename of ReplaceFile and RenameFile (0, or the errno of
// the failure; it may rename and still fail, as on a share whose answer was
// lost); nullptr: the real rename.
void SetRenameOverride(std::function<int(const fs::path& from, const fs::path& to)> rename);

// The lines of a file, read through one buffer: split at LF, a CR right
// before the LF belongs to the line end (as the C library's text mode reads
// them). A line stays valid until the next call. Only a regular file opens,
// through a link only as `links` lets it.
// On a network file system the bytes come from the server: what this
// computer has cached of the file is dropped first.
class FileLines {
 public:
  explicit FileLines(const fs::path& path, Links links = Links::kNotFollowed);
  ~FileLines();
  FileLines(const FileLines&) = delete;
  FileLines& operator=(const FileLines&) = delete;

  bool opened() const { return fd_ >= 0; }
  // The stamp of the file as opened (before anything was read).
  std::optional<FileStamp> Stamp() const;
  // Every byte read from here on also goes into the fingerprint.
  void FingerprintInto(Fingerprint* fingerprint) { fingerprint_ = fingerprint; }
  // The last bytes read from here on (`count` at most) are kept in `tail`.
  void KeepTail(std::string* tail, size_t count) {
    tail_ = tail;
    tailBytes_ = count;
  }
  // False at the end of the file and when reading fails (then failed()).
  bool Next(std::string_view& line);
  // Reads what is left without splitting it into lines (for the
  // fingerprint); false when reading fails.
  bool ReadToEnd();
  bool failed() const { return failed_; }

 private:
  bool Fill();

  int fd_ = -1;
  std::string buffer_;
  size_t begin_ = 0;    // the next line starts here
  size_t scanned_ = 0;  // no LF between begin_ and here
  size_t end_ = 0;      // bytes read
  bool atEnd_ = false;
  bool failed_ = false;
  Fingerprint* fingerprint_ = nullptr;
  std::string* tail_ = nullptr;
  size_t tailBytes_ = 0;
};

// A unique temporary name in the folder of the given path: "." + the file
// name + ".tmp<pid>_<n>_<n>", the pid being the writer's, the two numbers
// random (nobody can foresee the next name from the ones seen before). A
// writer makes it exclusively and takes another name when it is taken.
fs::path TemporarySibling(const fs::path& path);
// Removes the temporary files of TemporarySibling directly in the folder
// that no running process holds open (those of writers that were killed or
// crashed). Gives the ones that could not be removed.
std::vector<fs::path> RemoveOrphanedTemporaryFiles(const fs::path& folder);

}  // namespace platform
