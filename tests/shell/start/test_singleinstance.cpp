// The single-instance guard: one holder per user and display, released when
// its process ends however it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "platform/fileaccess.h"
#include "platform/files.h"
#include "shell/start/singleinstance.h"
#include "support/scripted_ui_gtest.h"
#include "support/stubs.h"
#include "support/temp_folder.h"

using platform::IDOK;

namespace {

class GuardTest : public ::testing::Test {
 protected:
  TempFolder folder;
  EnvGuard display{"DISPLAY", ":7"};
};

}  // namespace

TEST_F(GuardTest, SecondInstanceOnTheSameDisplayIsRefused) {
  platform::TestUi ui;
  SingleInstanceGuard first;
  first.SetFolder(folder.path());
  ASSERT_TRUE(first.Acquire());
  EXPECT_TRUE(first.Acquire());  // asking again in the holder is no second instance

  ui.ExpectMessageBox(IDOK, "Das Pravik Hauptprogramm läuft bereits!");
  SingleInstanceGuard second;
  second.SetFolder(folder.path());
  EXPECT_FALSE(second.Acquire());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);

  first.Release();
  EXPECT_TRUE(second.Acquire());
}

// A lock that cannot be used for another reason than another instance is
// named, never told as "läuft bereits": a runtime folder that is not there
// (after su), a link put at the lock's name in the user's own folder.
TEST_F(GuardTest, ALockThatCannotBeUsedIsNamedNotTakenForAnotherInstance) {
  namespace fs = std::filesystem;
  const std::string lockName = BuildInstanceLockName(kInstanceBaseName);
  {
    EnvGuard runtime("XDG_RUNTIME_DIR", (folder / "gone").string());
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, (folder / "gone").string());
    SingleInstanceGuard guard;
    EXPECT_FALSE(guard.Acquire());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text.find("läuft bereits"), std::string::npos) << ui.shown()[0].text;
  }
  TempFolder elsewhere;
  const fs::path target = elsewhere / "victim.txt";
  ASSERT_TRUE(platform::WriteFileBytes(target, "mine"));
  fs::create_symlink(target, folder / lockName);
  EnvGuard runtime("XDG_RUNTIME_DIR", folder.path().string());
  platform::TestUi ui;
  ui.ExpectMessageBox(IDOK, (folder / lockName).string());
  SingleInstanceGuard guard;
  EXPECT_FALSE(guard.Acquire());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_NE(ui.shown()[0].text.find("keine Datei von Ihnen"), std::string::npos) << ui.shown()[0].text;
  EXPECT_EQ(platform::ReadFileBytes(target), "mine");
}

TEST_F(GuardTest, AnotherDisplayHasItsOwnGuard) {
  SingleInstanceGuard first;
  first.SetFolder(folder.path());
  ASSERT_TRUE(first.TryAcquire());
  const std::string firstName = BuildInstanceLockName(kInstanceBaseName);
  EnvGuard other("DISPLAY", ":8");
  EXPECT_NE(BuildInstanceLockName(kInstanceBaseName), firstName);
  SingleInstanceGuard second;
  second.SetFolder(folder.path());
  EXPECT_TRUE(second.TryAcquire());
}

TEST_F(GuardTest, GuardOfAnotherProcessHoldsUntilThatProcessEnds) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    SingleInstanceGuard guard;
    guard.SetFolder(folder.path());
    const char answer = guard.TryAcquire() ? '1' : '0';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &answer, 1);
    ::pause();  // holds the guard until killed: no clean release
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, '1');

  SingleInstanceGuard mine;
  mine.SetFolder(folder.path());
  EXPECT_FALSE(mine.TryAcquire());

  // A crashed instance does not block the next start.
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(mine.TryAcquire());
  ::close(ready[0]);
  ::close(ready[1]);
}

// Without XDG_RUNTIME_DIR (su, ssh, some X sessions) the lock lies in
// "pravik-<uid>" in the temporary folder, which any user may make first.
// One another user made (open to all, a link at the lock's name to a file of
// ours), or a link in its place, is not used: the refusal names it and its
// owner, and nothing behind a link is touched. Before, the file behind the
// link was cut to the process id (or the other user held the lock and the
// start said "läuft bereits"). A folder of our own left open is closed.
TEST_F(GuardTest, ALockFolderAnotherUserMadeIsNotUsed) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder that belongs to another user";
  EnvGuard temporary("TMPDIR", folder.path().string());
  EnvUnset runtime("XDG_RUNTIME_DIR");
  TempFolder home;
  const fs::path victim = home / "victim.txt";
  ASSERT_TRUE(platform::WriteFileBytes(victim, "mine"));
  const fs::path lockFolder = folder / ("pravik-" + std::to_string(::getuid()));
  const std::string lockName = BuildInstanceLockName(kInstanceBaseName);

  fs::create_directory(lockFolder);
  ASSERT_EQ(::chmod(lockFolder.c_str(), 0777), 0);
  ASSERT_EQ(::chown(lockFolder.c_str(), 65534, 65534), 0);
  fs::create_symlink(victim, lockFolder / lockName);
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, lockFolder.string());
    SingleInstanceGuard guard;
    EXPECT_FALSE(guard.Acquire());
    ASSERT_EQ(ui.shown().size(), 1u);
    const std::string& text = ui.shown()[0].text;
    EXPECT_NE(text.find("\"" + platform::UserNameOf(65534) + "\" (Rechte drwxrwxrwx)"), std::string::npos) << text;
    EXPECT_EQ(text.find("läuft bereits"), std::string::npos) << text;
  }
  EXPECT_EQ(platform::ReadFileBytes(victim), "mine");

  fs::remove_all(lockFolder);
  fs::create_directory_symlink(home.path(), lockFolder);
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "symbolische Verknüpfung");
    SingleInstanceGuard guard;
    EXPECT_FALSE(guard.Acquire());
  }
  EXPECT_FALSE(fs::exists(home / lockName));

  fs::remove(lockFolder);
  fs::create_directory(lockFolder);
  ASSERT_EQ(::chmod(lockFolder.c_str(), 0777), 0);
  SingleInstanceGuard guard;
  EXPECT_TRUE(guard.TryAcquire());
  EXPECT_EQ(guard.LockFile(), lockFolder / lockName);
  struct stat st {};
  ASSERT_EQ(::stat(lockFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFolder / lockName)));
}
