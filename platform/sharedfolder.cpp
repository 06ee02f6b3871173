#include "platform/sharedfolder.h"

#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/files.h"

namespace platform {

namespace {

std::function<void(std::chrono::milliseconds)>& PauseOverride() {
  static std::function<void(std::chrono::milliseconds)> pause;
  return pause;
}

std::optional<bool>& NetworkOverride() {
  static std::optional<bool> network;
  return network;
}

struct HeldFolder {
  fs::path folder;
  std::function<FolderHold()> stillHeld;
};

std::optional<HeldFolder>& Held() {
  static std::optional<HeldFolder> held;
  return held;
}

// Absolute and without "." and "..", and without a trailing separator.
fs::path Normal(const fs::path& path) {
  std::error_code ec;
  fs::path normal = fs::absolute(path, ec).lexically_normal();
  if (ec) normal = path.lexically_normal();
  if (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
  return normal;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  const fs::path p = Normal(path);
  const fs::path f = Normal(folder);
  auto [folderEnd, pathAt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  return folderEnd == f.end();
}

// The type of the file system the path lies on; 0 when none can be found.
unsigned long FileSystemType(const fs::path& path) {
  struct statfs info {};
  fs::path probe = path;
  // A file that is not there (yet) lies on the file system of its folder.
  while (::statfs(probe.c_str(), &info) != 0) {
    if (!probe.has_relative_path()) return 0;
    probe = probe.parent_path();
    if (probe.empty()) probe = ".";
  }
  return static_cast<unsigned long>(info.f_type);
}

constexpr unsigned long kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;

bool IsNetworkType(unsigned long type) {
  switch (type) {
    case 0x6969:      // NFS
    case kSmb:
    case kCifs:
    case kSmb2:
    case 0x65735546:  // FUSE (sshfs and others)
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x7461636F:  // OCFS2
    case 0x01161970:  // GFS2
      return true;
    default:
      return false;
  }
}

}  // namespace

bool FileSystemCopiesItself(const fs::path& path) {
  if (NetworkOverride()) return !*NetworkOverride();
  const unsigned long type = FileSystemType(path);
  return !IsNetworkType(type) || type == kSmb || type == kCifs || type == kSmb2;
}

bool OnNetworkFileSystem(const fs::path& path) {
  if (NetworkOverride()) return *NetworkOverride();
  return IsNetworkType(FileSystemType(path));
}

namespace {

ShareWaitNotice*& CurrentShareWaitNotice() {
  static ShareWaitNotice* notice = nullptr;
  return notice;
}

}  // namespace

ShareWaitNotice::ShareWaitNotice(std::function<void()> begins, std::function<void()> ends)
    : begins_(std::move(begins)), ends_(std::move(ends)), outer_(CurrentShareWaitNotice()) {
  CurrentShareWaitNotice() = this;
}

ShareWaitNotice::~ShareWaitNotice() { CurrentShareWaitNotice() = outer_; }

void ShareWaitNotice::Begin() {
  if (std::exchange(waiting_, true)) return;
  if (begins_) begins_();
}

void ShareWaitNotice::End() {
  if (!std::exchange(waiting_, false)) return;
  if (ends_) ends_();
}

void PauseForShare(std::chrono::milliseconds pause) {
  if (ShareWaitNotice* notice = CurrentShareWaitNotice()) notice->Begin();
  if (PauseOverride()) PauseOverride()(pause);
  else std::this_thread::sleep_for(pause);
}

void SetSharePauseOverride(std::function<void(std::chrono::milliseconds)> pause) {
  PauseOverride() = std::move(pause);
}

void SetNetworkFileSystemOverride(std::optional<bool> network) { NetworkOverride() = network; }

bool ReadAgainWhileStale(const fs::path& file, const std::function<bool()>& read) {
  return ReadAgainWhileChanging(file, [&] { return read() ? FileRead::kFound : FileRead::kOther; });
}

bool ReadAgainWhileChanging(const fs::path& file, const std::function<FileRead()>& read) {
  FileRead found = read();
  if (found == FileRead::kFound) return true;
  if (found == FileRead::kOther && !OnNetworkFileSystem(file)) return false;
  // The wait, once it has paused, is over with this call.
  struct WaitOver {
    ~WaitOver() {
      if (ShareWaitNotice* notice = CurrentShareWaitNotice()) notice->End();
    }
  } over;
  // A cache of a file's size lives about a second by default (sshfs, SMB);
  // the pauses outlast a few times that, and a copy of a large file.
  using std::chrono::milliseconds;
  for (const milliseconds pause : {milliseconds(250), milliseconds(500), milliseconds(1000), milliseconds(2000),
                                   milliseconds(4000)}) {
    if (!FileExists(file)) return false;
    PauseForShare(pause);
    found = read();
    if (found == FileRead::kFound) return true;
    // A local file that has stopped changing is what it is.
    if (found == FileRead::kOther && !OnNetworkFileSystem(file)) return false;
  }
  return false;
}

std::optional<FolderIdentity> IdentifyFolder(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderIdentity{st.st_dev, st.st_ino};
}

void HoldFolder(const fs::path& folder, std::function<FolderHold()> stillHeld) {
  Held() = HeldFolder{folder, std::move(stillHeld)};
}

void HoldFolder(const fs::path& folder, std::function<bool()> stillHeld) {
  HoldFolder(folder, std::function<FolderHold()>([ours = std::move(stillHeld)] {
               return FolderHold{ours() ? FolderHold::kOurs : FolderHold::kLost, {}};
             }));
}

void ReleaseHeldFolder(const fs::path& folder) {
  if (Held() && Held()->folder == folder) Held().reset();
}

FolderHold HeldFolderState(const fs::path& path) {
  // The check itself may write the lock again: that write is not checked.
  static bool checking = false;
  if (!Held() || checking || !Inside(path, Held()->folder)) return {};
  checking = true;
  const FolderHold hold = Held()->stillHeld();
  checking = false;
  return hold;
}

bool HeldFolderReachable(const fs::path& path) { return HeldFolderState(path).kind == FolderHold::kOurs; }

bool HeldFolderPresent(const fs::path& path) { return HeldFolderState(path).kind != FolderHold::kLost; }

bool FolderReachable(const fs::path& folder) { return FolderExists(folder) && HeldFolderPresent(folder); }

}  // namespace platform
