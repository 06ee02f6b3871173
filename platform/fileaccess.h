#pragma once
// What the system lets this process do with a file or folder, and whose it
// is: for the messages that tell a user why a folder or file is closed to
// him, and whom to ask.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The name of a user or group of the system; its number where it has none.
std::string UserNameOf(uid_t uid);
std::string GroupNameOf(gid_t gid);
// "drwxrws---" as ls shows a mode.
std::string RightsText(mode_t mode);
// The user whose files this process makes and may change: its file-system
// identity (the effective user, unless a thread took on another one).
uid_t FileSystemUser();
// Whether the process belongs to the group (its own group or one of the
// groups it got at the login).
bool InGroup(gid_t gid);

// Owner, group and rights of a file or folder, as ls shows them.
struct Ownership {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::string owner;
  std::string group;
  std::string rights;
};
std::optional<Ownership> OwnershipOf(const std::filesystem::path& path);

// Whether the system refuses this process to open the file for reading
// (EACCES or EPERM, by the identity files are opened with). False for a file
// that is not there.
bool ReadRefused(const std::filesystem::path& file);
// The first folder on the path, from the root down (the path itself
// included), that this process may not enter (search); nothing when every
// one can be entered, or the first that cannot be looked at is missing.
std::optional<std::filesystem::path> FirstClosedFolder(const std::filesystem::path& path);

}  // namespace platform
