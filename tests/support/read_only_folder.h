#pragma once
// A folder that cannot be written into while the guard lives: its write bits
// are removed, and when the tests run as root (who may write anywhere) the
// thread's file-system identity becomes an ordinary user's meanwhile.
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    if (::geteuid() == 0) {
      ::setfsuid(65534);
      dropped_ = true;
    }
  }
  ~ReadOnlyFolder() {
    if (dropped_) ::setfsuid(0);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  std::filesystem::path folder_;
  bool dropped_ = false;
};

// The thread's file-system identity, user and group, becomes an ordinary
// user's (nobody, nogroup) while the guard lives: the system then judges
// every file access as for a user outside any group of the tests. Only root
// can take on another identity; for anybody else nothing changes (Taken()).
class OrdinaryUser {
 public:
  static constexpr uid_t kUser = 65534;
  static constexpr gid_t kGroup = 65534;
  OrdinaryUser() {
    if (::geteuid() != 0) return;
    group_ = static_cast<gid_t>(::setfsgid(kGroup));
    ::setfsuid(kUser);
    taken_ = true;
  }
  ~OrdinaryUser() {
    if (!taken_) return;
    ::setfsuid(0);
    ::setfsgid(group_);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;
  bool Taken() const { return taken_; }

 private:
  bool taken_ = false;
  gid_t group_ = 0;
};
