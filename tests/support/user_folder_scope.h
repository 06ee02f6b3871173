#pragma once
// The user's own folder of the program (platform::UserFolder) put elsewhere
// for one test, and back afterwards. When the tests run as root, the folder's
// parent is given to the identity ReadOnlyFolder takes, so that the program
// can make the folder as that user.
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/userfolder.h"

class UserFolderScope {
 public:
  explicit UserFolderScope(const std::filesystem::path& folder) : before_(platform::UserFolder()) {
    platform::CreateFolder(folder.parent_path());
    if (::geteuid() == 0) [[maybe_unused]] const int ignored = ::chown(folder.parent_path().c_str(), 65534, 65534);
    platform::SetUserFolder(folder);
  }
  ~UserFolderScope() { platform::SetUserFolder(before_); }
  UserFolderScope(const UserFolderScope&) = delete;
  UserFolderScope& operator=(const UserFolderScope&) = delete;

 private:
  std::filesystem::path before_;
};
