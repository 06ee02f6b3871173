#pragma once
// A data folder that may lie on a network share and be opened from several
// computers: what kind of file system holds it, reads that may see another
// computer's change late, and the folder this program holds (its lock), into
// which nothing is written once it is no longer the one that was locked.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

namespace fs = std::filesystem;

// Whether the path lies on a network file system (NFS, SMB, a FUSE file
// system such as sshfs, ...). Unknown paths count as local.
bool OnNetworkFileSystem(const fs::path& path);

// Whether a copy within the path's file system (copy_file_range) is made
// without the bytes passing through this computer's connection: on a local
// disk (in the kernel, or no copy at all where the file system shares
// extents) and on SMB shares (on the server). Elsewhere, sshfs for one, the
// kernel reads and writes every byte over the connection.
bool FileSystemCopiesItself(const fs::path& path);

// Waits between the attempts of share operations (and between the reads of a
// file that another program is writing). Tests put in another wait (nullptr:
// the real one).
void PauseForShare(std::chrono::milliseconds pause);
// While one lives, a wait for a share is told: `begins` at its first pause
// (the program shows its wait window then), `ends` when the re-reads of
// ReadAgainWhileStale that paused are over; the innermost one counts.
class ShareWaitNotice {
 public:
  ShareWaitNotice(std::function<void()> begins, std::function<void()> ends);
  ~ShareWaitNotice();
  ShareWaitNotice(const ShareWaitNotice&) = delete;
  ShareWaitNotice& operator=(const ShareWaitNotice&) = delete;

  void Begin();
  void End();

 private:
  std::function<void()> begins_;
  std::function<void()> ends_;
  bool waiting_ = false;
  ShareWaitNotice* outer_;
};
void SetSharePauseOverride(std::function<void(std::chrono::milliseconds)> pause);
// Tests make every path count as on a network file system, or none
// (std::nullopt: as the system tells).
void SetNetworkFileSystemOverride(std::optional<bool> network);

// Runs `read` (true: what it read is sound). On a network file system a read
// that fails while the file exists may have seen a stale view of a file that
// another computer has just replaced (the old size with the new contents): it
// is read again after growing pauses, for some seconds, before the failure
// stands. On a local file system it is read once.
bool ReadAgainWhileStale(const fs::path& file, const std::function<bool()>& read);

// What a read of a file found: what was looked for; something else; or
// something else while the file was changing (another program writing into
// it: its size or times changed while it was read or right after, or what
// was read ends before the file's end can be).
enum class FileRead { kFound, kOther, kChanging };
// Runs `read` as ReadAgainWhileStale does, and on every file system also
// reads again after the same pauses while the file is changing: a copy
// written into the file (not moved over it) is judged once its writer is
// done. A file still changing after the pauses, or found other, stays so.
bool ReadAgainWhileChanging(const fs::path& file, const std::function<FileRead()>& read);

// The file-system object of a folder: equal only for the same folder of the
// same mount.
struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};
std::optional<FolderIdentity> IdentifyFolder(const fs::path& folder);

// Whether the folder this program holds is still its own: ours; gone or
// replaced (lost: the empty mount point of a share that dropped off); or
// there, but locked by another program now (taken over), named by its lock.
struct FolderHold {
  enum Kind { kOurs, kLost, kTakenOver };
  Kind kind = kOurs;
  std::string otherComputer;  // kTakenOver: the computer its lock names
  // How often the program found its lock gone (deleted by hand) and wrote it
  // again: meanwhile the folder was nobody's, and another computer may have
  // come and gone.
  unsigned lockWrittenAgain = 0;
};

// The folder this program holds, and the check that it still does (its lock
// is still ours there). While one is held, every write of a file into it
// through the file services of files.h asks that check first and writes
// nothing unless it is ours (a new name, CreateNewFile, also when it has been
// taken over).
void HoldFolder(const fs::path& folder, std::function<FolderHold()> stillHeld);
// The same with a check that only tells ours (true) or lost (false).
void HoldFolder(const fs::path& folder, std::function<bool()> stillHeld);
// Ends holding the folder (no other one that was held since).
void ReleaseHeldFolder(const fs::path& folder);
// The check for a path: kOurs for every path outside the held folder and
// while no folder is held.
FolderHold HeldFolderState(const fs::path& path);
// False when the path lies in the held folder and that is no longer ours;
// true for every other path and while no folder is held.
bool HeldFolderReachable(const fs::path& path);
// The same, but also true for a held folder that another program has taken over.
bool HeldFolderPresent(const fs::path& path);
// Whether a folder can be read now: it is there, and where it is (or lies in)
// the held folder, that one is not lost (a share that dropped off leaves its
// empty mount point, a moved folder nothing). A file missing from a folder
// that is not reachable is not missing: it is out of reach.
bool FolderReachable(const fs::path& folder);

}  // namespace platform
