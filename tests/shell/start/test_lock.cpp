// The data-folder lock: exclusive creation, refusal of other holders through
// the notice, take-over of a lock whose process has ended, and an Unlock that
// touches only our own lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <regex>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "shell/start/lock.h"
#include "support/scripted_ui_gtest.h"
#include "support/share_seams.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::DialogDriver;
using platform::IDOK;
using std::chrono::milliseconds;

namespace {

constexpr int kNoticeDialog = 608;

std::string Content(const fs::path& file) { return platform::ReadFileBytes(file).value_or("<missing>"); }

// A process id that surely no longer runs: a child that has ended.
std::string DeadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

// The line our own process would write, with another process id and start time.
std::string OwnLine(const std::string& processId) {
  LockHolder h;
  h.computer = platform::HostName();
  h.user = platform::LoginName();
  h.startTime = "01.01.20 08:00";
  h.programPath = platform::ExecutablePath()->string();
  h.processId = processId;
  return FormatLockLine(h);
}

class LockTest : public ::testing::Test {
 protected:
  TempFolder folder;
  fs::path LockFile() const { return folder.path() / "lock.lck"; }
  void WriteLock(const std::string& line) { ASSERT_TRUE(platform::WriteFileBytes(LockFile(), line)); }
};

}  // namespace

TEST_F(LockTest, FreshLockWritesOneLineThatAnOlderReaderStillParses) {
  platform::TestUi ui;
  CLock lock;
  ASSERT_TRUE(lock.Lock(folder.path()));
  EXPECT_TRUE(lock.IsLocked());
  const std::string line = Content(LockFile());
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // The four fields an older reader takes, then our process id.
  EXPECT_EQ(StrGetToken(line, "[", "]", 0), platform::HostName());
  EXPECT_EQ(StrGetToken(line, "[", "]", 1), platform::LoginName());
  EXPECT_FALSE(StrGetToken(line, "[", "]", 2).empty());
  EXPECT_EQ(StrGetToken(line, "[", "]", 3), platform::ExecutablePath()->string());
  EXPECT_EQ(StrGetToken(line, "[", "]", 4), std::to_string(::getpid()));

  lock.Unlock();
  EXPECT_FALSE(platform::FileExists(LockFile()));
  EXPECT_FALSE(lock.IsLocked());
}

TEST_F(LockTest, SecondLockOfAnotherUserIsRefusedWithTheHoldersValues) {
  platform::TestUi ui;
  CLock first;
  first.SetSelf({.user = "anna", .startTime = "heute 08:00"});
  ASSERT_TRUE(first.Lock(folder.path()));
  const std::string held = Content(LockFile());

  ui.ExpectDialog(kNoticeDialog, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1251), "anna");
    EXPECT_EQ(d.Text(1252), platform::HostName());
    EXPECT_EQ(d.Text(1253), "heute 08:00");
    EXPECT_EQ(d.Text(1254), platform::ExecutablePath()->string());
    EXPECT_EQ(d.Text(1256), LockFile().string());
  }, IDOK);
  CLock second;
  second.SetSelf({.user = "bernd"});
  EXPECT_FALSE(second.Lock(folder.path()));
  EXPECT_FALSE(second.IsLocked());
  EXPECT_EQ(Content(LockFile()), held);

  // The refused one leaves the holder's lock alone when it ends.
  second.Unlock();
  EXPECT_EQ(Content(LockFile()), held);
}

TEST_F(LockTest, LockOfAnotherComputerOrProgramIsRefused) {
  const LockHolder others[] = {
      {.computer = "lab-pc-2", .user = platform::LoginName(), .startTime = "t",
       .programPath = platform::ExecutablePath()->string()},
      {.computer = platform::HostName(), .user = platform::LoginName(), .startTime = "t",
       .programPath = "/opt/other/pravik"},
      // Not four bracketed fields: nobody to name, refused until deleted.
      {},
  };
  for (const LockHolder& other : others) {
    const std::string line = other.computer.empty() ? std::string("kaputt") : FormatLockLine(other);
    WriteLock(line);
    ShareSeams seams(false);  // the broken line is read again for a moment
    platform::TestUi ui;
    if (other.computer.empty()) ui.ExpectMessageBox(IDOK, "Wer den Ordner sperrt, ist nicht zu erfahren");
    else ui.ExpectDialog(kNoticeDialog, IDOK);
    CLock lock;
    EXPECT_FALSE(lock.Lock(folder.path())) << line;
    EXPECT_EQ(Content(LockFile()), line);
  }
}

// The holder is judged by the process under its id and that process's start:
// ids are handed out again after a restart of the computer (or in a fresh
// process space), our own among them.
TEST_F(LockTest, OwnLockIsHeldOnlyByTheProcessThatStartedWithIt) {
  // Another run of this program that still runs.
  const pid_t other = ::fork();
  if (other == 0) {
    ::sleep(30);
    ::_exit(0);
  }
  ASSERT_GT(other, 0);
  const std::string otherStart = platform::ProcessStartMark(other);
  ASSERT_FALSE(otherStart.empty());
  struct Case {
    const char* name;
    std::string processId;
    std::string processStart;
    bool held;
  } cases[] = {
      {"the running holder", std::to_string(other), otherStart, true},
      {"its id, but a process started at another moment", std::to_string(other), "boot/1", false},
      {"its id, another boot", std::to_string(other), "other-boot/" + otherStart.substr(otherStart.find('/') + 1),
       false},
      {"our own id: an earlier run", std::to_string(::getpid()), platform::ProcessStartMark(::getpid()) + "0", false},
      {"our own id in an older line", std::to_string(::getpid()), "", false},
      {"an older line of a running run", std::to_string(other), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockHolder line = ParseLockLine(OwnLine(c.processId));
    line.processStart = c.processStart;
    WriteLock(FormatLockLine(line));
    platform::TestUi ui;
    if (c.held) ui.ExpectDialog(kNoticeDialog, IDOK);
    CLock lock;
    EXPECT_EQ(lock.Lock(folder.path()), !c.held);
    if (c.held) {
      EXPECT_EQ(Content(LockFile()), FormatLockLine(line));
    } else {
      const LockHolder now = ParseLockLine(Content(LockFile()));
      EXPECT_EQ(now.processId, std::to_string(::getpid()));
      EXPECT_EQ(now.processStart, platform::ProcessStartMark(::getpid()));
      lock.Unlock();
    }
  }
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
}

// The holder runs a program file that an update has replaced meanwhile: its
// executable cannot be looked at, and it still holds the folder.
TEST_F(LockTest, OwnLockOfARunningProcessWithoutReadableProgramIsNotTakenOver) {
  TempFolder programFolder;
  const fs::path program = programFolder / "pravik";
  ASSERT_TRUE(platform::CopyFile("/bin/sleep", program));
  fs::permissions(program, fs::perms::owner_all);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::execl(program.c_str(), "pravik", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::usleep(100000);  // the child runs the copy
  ASSERT_TRUE(platform::DeleteFile(program));
  ASSERT_TRUE(platform::WriteFileBytes(program, "the updated program"));

  LockHolder self;
  self.programPath = program.string();
  LockHolder line = ParseLockLine(OwnLine(std::to_string(holder)));
  line.programPath = program.string();
  WriteLock(FormatLockLine(line));
  {
    platform::TestUi ui;
    ui.ExpectDialog(kNoticeDialog, IDOK);
    CLock lock;
    lock.SetSelf(self);
    EXPECT_FALSE(lock.Lock(folder.path()));
  }
  EXPECT_EQ(Content(LockFile()), FormatLockLine(line));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // Once no process with that id runs, the lock is stale.
  platform::TestUi ui;
  CLock lock;
  lock.SetSelf(self);
  EXPECT_TRUE(lock.Lock(folder.path()));
  lock.Unlock();
}

TEST_F(LockTest, OwnLockOfAnEndedProcessIsTakenOver) {
  for (const std::string& processId : {DeadProcessId(), std::string()}) {  // "": an older writer's line
    WriteLock(OwnLine(processId));
    platform::TestUi ui;
    CLock lock;
    ASSERT_TRUE(lock.Lock(folder.path())) << processId;
    const LockHolder now = ParseLockLine(Content(LockFile()));
    EXPECT_EQ(now.processId, std::to_string(::getpid()));
    EXPECT_NE(now.startTime, "01.01.20 08:00");
    lock.Unlock();
    EXPECT_FALSE(platform::FileExists(LockFile()));
  }
  // Nothing left beside it from the take-over.
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(LockTest, UnlockLeavesALockThatIsNoLongerOurs) {
  platform::TestUi ui;
  CLock lock;
  ASSERT_TRUE(lock.Lock(folder.path()));
  const std::string foreign = FormatLockLine({.computer = "lab-pc-2", .user = "anna", .startTime = "t",
                                              .programPath = "/opt/pravik/pravik", .processId = "42"});
  WriteLock(foreign);
  lock.Unlock();
  EXPECT_EQ(Content(LockFile()), foreign);
}

TEST_F(LockTest, LockThatCannotBeWrittenIsReported) {
  platform::TestUi ui;
  ui.ExpectMessageBox(IDOK, "Lock-Datei kann nicht angelegt werden");
  CLock lock;
  EXPECT_FALSE(lock.Lock(folder.path() / "fehlt"));
  EXPECT_FALSE(lock.IsLocked());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].flags & platform::MB_ICONMASK, platform::MB_ICONSTOP);
}

// A lock that another computer removes while our start looks at it: the
// share says "exists" to our create, and "no such file" to our read.
// (A share whose cache still holds the removed lock opens it instead of
// creating it: "no such file" to the create.)
TEST_F(LockTest, ALockRemovedElsewhereDuringTheStartIsTriedAgainAfterPauses) {
  for (const int error : {EEXIST, ENOENT})
  for (const int refusals : {1, 3, 100}) {
    SCOPED_TRACE(std::to_string(error) + ": " + std::to_string(refusals));
    ShareSeams seams(true);
    int creates = 0;
    SetLockCreateOverride([&](const fs::path&) { return ++creates <= refusals ? error : 0; });
    platform::TestUi ui;
    if (refusals == 100) ui.ExpectMessageBox(IDOK, "wiederholt von einem anderen Rechner angelegt und wieder entfernt");
    CLock lock;
    EXPECT_EQ(lock.Lock(folder.path()), refusals < 100);
    SetLockCreateOverride(nullptr);
    EXPECT_EQ(seams.pauses.size(), std::min<size_t>(refusals, 5));
    for (size_t i = 1; i < seams.pauses.size(); ++i) EXPECT_GT(seams.pauses[i], seams.pauses[i - 1]);
    for (const auto& shown : ui.shown()) EXPECT_EQ(shown.text.find("No such file"), std::string::npos) << shown.text;
    lock.Unlock();
  }
}

// Some shares answer an exclusive create of an existing file with "Operation
// not permitted": that is the held lock when the file is there.
TEST_F(LockTest, ExistsReportedAsAPermissionErrorIsTheHeldLock) {
  const std::string foreign = FormatLockLine({.computer = "lab-pc-2", .user = "anna", .startTime = "heute 08:00",
                                              .programPath = "/opt/pravik/pravik", .processId = "42"});
  for (const int error : {EPERM, EACCES}) {
    SCOPED_TRACE(error);
    SetLockCreateOverride([&](const fs::path&) { return error; });
    {
      WriteLock(foreign);
      platform::TestUi ui;
      ui.ExpectDialog(kNoticeDialog, [](DialogDriver& d) { EXPECT_EQ(d.Text(1251), "anna"); }, IDOK);
      CLock lock;
      EXPECT_FALSE(lock.Lock(folder.path()));
      EXPECT_EQ(Content(LockFile()), foreign);
    }
    {
      // Without a lock file it is what it says.
      fs::remove(LockFile());
      platform::TestUi ui;
      ui.ExpectMessageBox(IDOK, "keine Berechtigung (Fehler-Nummer: " + std::to_string(error) + ")");
      CLock lock;
      EXPECT_FALSE(lock.Lock(folder.path()));
    }
    SetLockCreateOverride(nullptr);
  }
}

// Another computer has created the lock file but its line is not there yet:
// the start waits some seconds for it; a line that never becomes complete
// gives a message instead of a notice with empty values.
TEST_F(LockTest, ALockLineReadBeforeItIsCompleteIsReadAgain) {
  const std::string foreign = FormatLockLine({.computer = "lab-pc-2", .user = "anna", .startTime = "heute 08:00",
                                              .programPath = "/opt/pravik/pravik", .processId = "42"});
  struct Case {
    const char* first;
    size_t completeAtPause;  // 0: never
  } cases[] = {
      {"", 1},
      {"[lab-pc-2][an", 3},
      {"", 7},
      {"", 0},
      {"kaputt", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " complete at " + std::to_string(c.completeAtPause));
    WriteLock(c.first);
    ShareSeams seams(true);
    seams.onPause = [&](size_t pause) {
      if (pause == c.completeAtPause) WriteLock(foreign);
    };
    platform::TestUi ui;
    if (c.completeAtPause) {
      ui.ExpectDialog(kNoticeDialog, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1251), "anna");
        EXPECT_EQ(d.Text(1252), "lab-pc-2");
        EXPECT_EQ(d.Text(1253), "heute 08:00");
      }, IDOK);
    } else {
      ui.ExpectMessageBox(IDOK, "Wer den Ordner sperrt, ist nicht zu erfahren");
    }
    CLock lock;
    EXPECT_FALSE(lock.Lock(folder.path()));
    EXPECT_EQ(seams.pauses.size(), c.completeAtPause ? c.completeAtPause : 7);
    milliseconds waited{0};
    for (const milliseconds pause : seams.pauses) waited += pause;
    if (!c.completeAtPause) EXPECT_GE(waited, milliseconds(5000));
    EXPECT_EQ(Content(LockFile()), c.completeAtPause ? foreign : c.first);
  }
}

// A lock that never names its holder (a computer that died between creating
// and writing it, or a file that cannot be read) refuses every start for
// good: the message says what is known of the file, since when (the file's
// time, with the year's four digits), and that it may be deleted when no
// program on any computer uses the folder. It offers only OK and deletes
// nothing. (Before, it only said to try again later, which never helps.)
TEST_F(LockTest, ALockThatNeverNamesItsHolderSaysHowToGoOn) {
  struct Case {
    const char* name;
    std::string line;
    const char* what;
  } cases[] = {
      {"empty", "", "ist leer."},
      {"half a line", "[lab-pc-2][an", "enthält keine vollständige Zeile:\n[lab-pc-2][an"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLock(c.line);
    const std::time_t written = 1765400000;  // 10.12.2025
    const timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, LockFile().c_str(), times, 0), 0);
    ShareSeams seams(false);
    platform::ScriptedMessageBoxes boxes;
    CLock lock;
    EXPECT_FALSE(lock.Lock(folder.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONSTOP);
    EXPECT_NE(text.find(LockFile().string() + "\n" + c.what), std::string::npos) << text;
    EXPECT_NE(text.find("zuletzt am " + platform::FormatLocalTime("%d.%m.%Y %H:%M:%S", written)), std::string::npos)
        << text;
    EXPECT_NE(text.find("Wenn auf keinem Rechner ein Programm diesen Datenordner benutzt, kann die Datei lock.lck in "
                        "ihm gelöscht werden"),
              std::string::npos)
        << text;
    EXPECT_EQ(Content(LockFile()), c.line);
  }
}

// The start time in a lock line has the year's four digits and the offset
// of the holder's clock, and the notice says whose clock it is: a lock taken
// seconds ago by a computer whose clock runs a day behind no longer reads
// as one left behind yesterday. (Before: the locale's short form, "10.12.25
// 21:53", and no word of the clock.)
TEST_F(LockTest, TheNoticeGivesTheStartTimeWithItsYearAndSaysWhoseClockItIs) {
  const QDateTime when(QDate(2025, 12, 10), QTime(21, 53), QTimeZone(3600));
  EXPECT_EQ(LockStartTimeText(when, QLocale(QLocale::German, QLocale::Germany)), "10.12.2025 21:53 UTC+01:00");
  const std::string english = LockStartTimeText(when, QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_NE(english.find("2025"), std::string::npos) << english;
  EXPECT_NE(english.find("UTC+01:00"), std::string::npos) << english;
  EXPECT_EQ(LockStartTimeText(QDateTime(QDate(2025, 1, 2), QTime(3, 4), QTimeZone(-5 * 3600 - 1800)),
                              QLocale(QLocale::German, QLocale::Germany)),
            "02.01.2025 03:04 UTC-05:30");

  platform::TestUi ui;
  CLock first;
  first.SetSelf({.computer = "lab-pc-2"});
  ASSERT_TRUE(first.Lock(folder.path()));
  const std::string written = first.Holder().startTime;
  EXPECT_TRUE(std::regex_search(written, std::regex("[0-9]{4}.* UTC[+-][0-9]{2}:[0-9]{2}$"))) << written;
  ui.ExpectDialog(kNoticeDialog, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1253), written);
    EXPECT_EQ(d.Text(CLockHinweisDlg::kClockNote),
              "Der Zeitpunkt ist der nach der Uhr des Rechners lab-pc-2; sie kann von der Uhr dieses Rechners "
              "abweichen.");
  }, IDOK);
  CLock second;
  second.SetSelf({.computer = "lab-pc-3"});
  EXPECT_FALSE(second.Lock(folder.path()));
  first.Unlock();
}

namespace {

RecordList OneRecord(const std::string& tag) {
  RecordList records;
  records.push_back(std::make_unique<CVersuch>());
  records.back()->SetField(0, "12-34-230512083001");
  records.back()->SetField(1, "12-34-0001|-1|-1|-1|1|20230512");
  records.back()->SetField(21, tag);
  return records;
}

std::string SavedTag(const fs::path& folder) {
  RecordList loaded;
  platform::ScriptedMessageBoxes boxes;
  if (!LoadRecordFile(loaded, folder) || loaded.size() != 1) return "<none>";
  return loaded[0]->GetField(21);
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A data folder "daten" that this process has locked, and its lock line.
struct LockedDataFolder {
  LockedDataFolder() {
    EXPECT_TRUE(platform::CreateFolder(data));
    EXPECT_TRUE(lock.Lock(data));
    ownLine = Content(data / "lock.lck");
  }
  TempFolder root;
  const fs::path data = root / "daten";
  CLock lock;
  std::string ownLine;
};

}  // namespace

// Every save first makes sure that the data folder is still the locked one.
// A share that drops off leaves its empty mount point at the folder's path
// (here: the folder replaced by an empty one): nothing may land there.
TEST_F(LockTest, ASaveWritesOnlyIntoTheFolderThatIsStillLocked) {
  const fs::path data = folder / "daten";
  const fs::path away = folder / "daten.weg";
  ASSERT_TRUE(platform::CreateFolder(data));
  platform::TestUi ui;
  CLock lock;
  ASSERT_TRUE(lock.Lock(data));
  const std::string ownLine = Content(data / "lock.lck");
  ASSERT_TRUE(SaveRecordFileSafely(OneRecord("eins"), data));

  // The share is gone: the folder's path shows an empty folder.
  fs::rename(data, away);
  ASSERT_TRUE(platform::CreateFolder(data));
  ui.ExpectMessageBox(IDOK, "nicht erreichbar");
  EXPECT_FALSE(SaveRecordFileSafely(OneRecord("zwei"), data));
  EXPECT_TRUE(fs::is_empty(data));
  EXPECT_FALSE(lock.StillHeld());

  // Back again (mounted anew: the same folder, now another object).
  fs::remove(data);
  fs::copy(away, data, fs::copy_options::recursive);
  fs::remove_all(away);
  EXPECT_TRUE(SaveRecordFileSafely(OneRecord("zwei"), data));
  EXPECT_EQ(SavedTag(data), "zwei");

  // The lock file deleted by hand: the folder is the same, the lock ours again.
  fs::remove(data / "lock.lck");
  EXPECT_TRUE(SaveRecordFileSafely(OneRecord("drei"), data));
  EXPECT_EQ(SavedTag(data), "drei");
  EXPECT_EQ(Content(data / "lock.lck"), ownLine);

  // Another computer took the folder over: its records stay, "data_tmp.db"
  // included, and ours go into a file of their own beside them, named in
  // the message with the computer that holds the folder now. (Before, the
  // save wrote nothing and asked to save again once the folder was
  // "reachable", which led to saving over the other computer's records.)
  const std::string foreign = FormatLockLine({.computer = "lab-pc-2", .user = "anna", .startTime = "t",
                                              .programPath = "/opt/pravik/pravik", .processId = "42"});
  ASSERT_TRUE(platform::WriteFileBytes(folder / "foreign", foreign));
  fs::rename(folder / "foreign", data / "lock.lck");
  const std::string temp = Content(data / "data_tmp.db");
  ui.ExpectMessageBox(IDOK, "Jetzt hat der Rechner lab-pc-2 den Datenordner geöffnet.");
  RecordList vier = OneRecord("vier");
  RecordFileState unknown;
  fs::path aside;
  EXPECT_EQ(SaveRecordFileChecked({vier[0].get()}, data, unknown, {}, &aside), SaveResult::kWrittenAside);
  EXPECT_EQ(SavedTag(data), "drei");
  EXPECT_EQ(Content(data / "data_tmp.db"), temp);
  EXPECT_EQ(aside.parent_path(), data);
  RecordList kept;
  ASSERT_TRUE(ReadRecordFile(aside, kept));
  EXPECT_EQ(kept[0]->GetField(21), "vier");
  lock.Unlock();
  EXPECT_EQ(Content(data / "lock.lck"), foreign);
}

// The same check before each retry: the share drops off while the save
// flushes its folder, and the retry finds the empty mount point.
TEST_F(LockTest, TheRetryOfASaveChecksTheFolderAgain) {
  const fs::path data = folder / "daten";
  ASSERT_TRUE(platform::CreateFolder(data));
  platform::TestUi ui;
  CLock lock;
  ASSERT_TRUE(lock.Lock(data));
  ASSERT_TRUE(SaveRecordFileSafely(OneRecord("eins"), data));
  int flushes = 0;
  platform::SetFolderSyncOverride([&](const fs::path&) {
    if (++flushes > 1) return 0;
    fs::rename(data, folder / "daten.weg");
    fs::create_directory(data);
    return EIO;
  });
  // Whether the rename of "data_tmp.db" lasted is not known.
  ui.ExpectMessageBox(IDOK, "nicht erreichbar geworden");
  EXPECT_FALSE(SaveRecordFileSafely(OneRecord("zwei"), data));
  platform::SetFolderSyncOverride(nullptr);
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(fs::is_empty(data)) << ::testing::PrintToString(Names(data));
  lock.Unlock();
}

TEST(LockLine, CompleteLinesHoldFourBracketedFieldsAtLeast) {
  const std::pair<const char*, bool> lines[] = {
      {"[pc][anna][t][/p]", true},
      {"[pc][anna][t][/p][42][b/7]", true},
      {"[][][][]", true},
      {"", false},
      {"[pc][anna][t]", false},
      {"[pc][anna][t][/p", false},
      {"[pc][anna][t][/p]x", false},
      {"kaputt", false},
      {"[p[c][anna][t][/p]", false},
  };
  for (const auto& [line, complete] : lines) EXPECT_EQ(IsCompleteLockLine(line), complete) << line;
}

TEST(LockLine, FieldsWithBracketsStillReadBack) {
  const LockHolder h{.computer = "pc", .user = "a[b]", .startTime = "t", .programPath = "/x]/p", .processId = "7",
                     .processStart = "b[1]/9"};
  const LockHolder back = ParseLockLine(FormatLockLine(h));
  EXPECT_TRUE(IsCompleteLockLine(FormatLockLine(h)));
  EXPECT_EQ(back.processStart, "b_1_/9");
  EXPECT_EQ(back.computer, "pc");
  EXPECT_EQ(back.user, "a_b_");
  EXPECT_EQ(back.programPath, "/x_/p");
  EXPECT_EQ(back.processId, "7");
}

// The lock file deleted by hand while a share's cache still shows its entry
// (here: a dangling one) until some pause: the held-folder check looks again
// as the start does, writes our lock again in the same folder and the save
// goes on. A folder replaced under the program (the empty mount point of a
// share that dropped off) is not ours, and an entry that never goes is not
// taken for ours either.
TEST_F(LockTest, ALockDeletedByHandIsWrittenAgainAReplacedFolderIsNot) {
  struct Case {
    const char* name;
    bool replaced;        // the folder's path shows another, empty folder
    bool staleEntry;      // the deleted lock still shows
    size_t goneAtPause;   // when the stale entry goes (0: never)
    bool saved;
    size_t pauses;
  } cases[] = {
      {"deleted, seen at once", false, false, 0, true, 0},
      {"deleted, the cache shows it for two pauses", false, true, 2, true, 2},
      {"deleted, the entry never goes", false, true, 0, false, 7},
      {"the folder replaced", true, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TestUi ui;
    LockedDataFolder locked;
    const fs::path& data = locked.data;
    const TempFolder& root = locked.root;
    CLock& lock = locked.lock;
    const std::string& ownLine = locked.ownLine;
    ASSERT_TRUE(SaveRecordFileSafely(OneRecord("eins"), data));

    if (c.replaced) {
      fs::rename(data, root / "daten.weg");
      ASSERT_TRUE(platform::CreateFolder(data));
    } else {
      fs::remove(data / "lock.lck");
      if (c.staleEntry) fs::create_symlink(data / "lock.lck.weg", data / "lock.lck");
    }
    ShareSeams seams(true);
    seams.onPause = [&](size_t pause) {
      if (pause == c.goneAtPause) fs::remove(data / "lock.lck");
    };
    if (!c.saved) ui.ExpectMessageBox(IDOK, "nicht erreichbar");
    EXPECT_EQ(SaveRecordFileSafely(OneRecord("zwei"), data), c.saved);
    EXPECT_EQ(seams.pauses.size(), c.pauses);
    if (c.replaced) {
      EXPECT_TRUE(fs::is_empty(data)) << ::testing::PrintToString(Names(data));
    } else {
      EXPECT_EQ(SavedTag(data), c.saved ? "zwei" : "eins");
      EXPECT_EQ(Content(data / "lock.lck"), c.saved ? ownLine : "<missing>");
    }
    lock.Unlock();
  }
}

// "lock.lck" emptied or cut off while the program runs (a tool that
// truncates it, a full disk): the folder is still ours and reachable. Once a
// line another computer might still be writing would have shown (three short
// looks on a local disk, the start's seven on a share), the lock is written
// again as after a deletion by hand and the save goes on; "data.db" changed
// meanwhile puts the records beside it. (Before, every save waited 6.4 s and
// said that the folder was not reachable.)
TEST_F(LockTest, ALockEmptiedOrCutWhileRunningIsWrittenAgain) {
  struct Case {
    const char* name;
    bool network;
    bool cut;              // else emptied
    bool dataChanged;      // another program saved "data.db" meanwhile
    size_t pauses;
  } cases[] = {
      {"emptied", false, false, false, 3},
      {"cut off", false, true, false, 3},
      {"share: emptied", true, false, false, 7},
      {"emptied, data.db changed meanwhile", false, false, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TestUi ui;
    LockedDataFolder locked;
    const fs::path& data = locked.data;
    CLock& lock = locked.lock;
    const std::string& ownLine = locked.ownLine;
    RecordList records = OneRecord("eins");
    RecordFileState known;
    ASSERT_EQ(SaveRecordFileChecked({records[0].get()}, data, known), SaveResult::kSaved);

    if (c.dataChanged) {
      ASSERT_TRUE(WriteRecordFile(OneRecord("fremd"), data / "fremd"));
      fs::rename(data / "fremd", data / "data.db");
    }
    ASSERT_TRUE(platform::WriteFileBytes(data / "lock.lck", c.cut ? ownLine.substr(0, ownLine.size() / 2) : ""));
    ShareSeams seams(c.network);
    records[0]->SetField(21, "zwei");
    if (c.dataChanged) ui.ExpectMessageBox(IDOK, "Das Programm wird jetzt beendet");
    fs::path aside;
    EXPECT_EQ(SaveRecordFileChecked({records[0].get()}, data, known, {}, &aside),
              c.dataChanged ? SaveResult::kWrittenAside : SaveResult::kSaved);
    EXPECT_EQ(seams.pauses.size(), c.pauses);
    EXPECT_EQ(Content(data / "lock.lck"), ownLine);
    EXPECT_EQ(SavedTag(data), c.dataChanged ? "fremd" : "zwei");
    if (c.dataChanged) { EXPECT_EQ(aside.parent_path(), data); }
    // The lock stands again: the next check finds it at once.
    seams.pauses.clear();
    EXPECT_TRUE(lock.StillHeld());
    EXPECT_TRUE(seams.pauses.empty());
    lock.Unlock();
    EXPECT_FALSE(fs::exists(data / "lock.lck"));
  }
}

// A "lock.lck" of this computer, user and program put back while the program
// runs (a backup restored, "cp -p old.lck F/.lk && mv F/.lk F/lock.lck"):
// the run that wrote it has ended, so nobody else holds the folder; the save
// writes its own line again and saves, and "data.db" is judged by its bytes
// (the backup may have put it back too). A line of a process of this computer
// that still runs, or of another computer, stays another's opening. (Before,
// every complete line not our own was another's: the records went beside
// "data.db" and the program ended.)
TEST_F(LockTest, AnOldLockOfThisComputersEndedRunPutBackIsNoOtherOpening) {
  const pid_t running = ::fork();
  if (running == 0) {
    ::sleep(30);
    ::_exit(0);
  }
  ASSERT_GT(running, 0);
  enum Data { kUnchanged, kOwnEarlierState, kOtherBytes };
  // The line an earlier run of ours wrote.
  const auto endedRun = [](const LockHolder& ours) {
    LockHolder old = ours;
    old.processId = DeadProcessId();
    old.startTime = "01.01.2026 08:00 UTC+01:00";
    return old;
  };
  struct Case {
    const char* name;
    std::function<LockHolder(const LockHolder& ours)> putBack;
    Data data;  // what "data.db" holds when the lock is put back
    bool saved;
    const char* otherComputer;  // named by the message when not saved
  } cases[] = {
      {"our line of an ended run", endedRun, kUnchanged, true, nullptr},
      {"our line of an ended run, with the state data.db had then", endedRun, kOwnEarlierState, true, nullptr},
      {"our line of an ended run, data.db with other records", endedRun, kOtherBytes, false, ""},
      {"a line of this computer's program that still runs",
       [running](const LockHolder& ours) {
         LockHolder other = ours;
         other.processId = std::to_string(running);
         other.processStart = platform::ProcessStartMark(running);
         return other;
       },
       kUnchanged, false, ""},
      {"another computer's line",
       [&endedRun](const LockHolder& ours) {
         LockHolder other = endedRun(ours);
         other.computer = "lab-pc-2";
         return other;
       },
       kUnchanged, false, "lab-pc-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TestUi ui;
    LockedDataFolder locked;
    const fs::path& data = locked.data;
    RecordList records = OneRecord("eins");
    RecordFileState known;
    ASSERT_EQ(SaveRecordFileChecked({records[0].get()}, data, known), SaveResult::kSaved);
    const std::string earlier = Content(data / "data.db");
    records[0]->SetField(21, "zwei");
    ASSERT_EQ(SaveRecordFileChecked({records[0].get()}, data, known), SaveResult::kSaved);
    if (c.data == kOwnEarlierState) { ASSERT_TRUE(platform::WriteFileAtomic(data / "data.db", earlier)); }
    if (c.data == kOtherBytes) {
      ASSERT_TRUE(WriteRecordFile(OneRecord("fremd"), data / "fremd"));
      fs::rename(data / "fremd", data / "data.db");
    }
    const std::string line = FormatLockLine(c.putBack(ParseLockLine(locked.ownLine)));
    ASSERT_TRUE(platform::WriteFileBytes(data / ".lk", line));
    fs::rename(data / ".lk", data / "lock.lck");

    records[0]->SetField(21, "drei");
    std::string who = c.otherComputer && *c.otherComputer ? c.otherComputer : platform::HostName();
    if (!c.saved) ui.ExpectMessageBox(IDOK, "Das Programm wird jetzt beendet");
    fs::path aside;
    EXPECT_EQ(SaveRecordFileChecked({records[0].get()}, data, known, {}, &aside),
              c.saved ? SaveResult::kSaved : SaveResult::kWrittenAside);
    ui.VerifyAllShown();
    if (c.saved) {
      EXPECT_EQ(SavedTag(data), "drei");
      EXPECT_EQ(Content(data / "lock.lck"), locked.ownLine);
      EXPECT_TRUE(locked.lock.StillHeld());
    } else {
      EXPECT_EQ(SavedTag(data), c.data == kOtherBytes ? "fremd" : "zwei");
      EXPECT_EQ(aside.parent_path(), data);
      if (c.data != kOtherBytes) {
        EXPECT_NE(ui.shown().back().text.find("Jetzt hat der Rechner " + who + " den Datenordner geöffnet."),
                  std::string::npos)
            << ui.shown().back().text;
        EXPECT_EQ(Content(data / "lock.lck"), line);
      }
    }
    locked.lock.Unlock();
  }
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
}
