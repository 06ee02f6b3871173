// Two computers on one data folder whose lock somebody deleted by hand: the
// second starts beside the first, and neither may save over what the other
// saved. Each "computer" is a lock and the record file state of one program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/sharedfolder.h"
#include "records/recordfile.h"
#include "shell/start/lock.h"
#include "support/scripted_ui_gtest.h"
#include "support/tagged_records.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One program on the folder: its lock (as computer `name`), the records it
// loaded and what it knows of "data.db".
struct Computer {
  Computer(const std::string& name, const fs::path& folder) : folder(folder) {
    lock.SetSelf({.computer = name});
    ok = lock.Lock(folder) && LoadRecordFile(records, folder, &known);
  }
  // The data folder's writes ask this program's lock (in one process the
  // last lock taken would answer for both).
  void Active() {
    platform::HoldFolder(folder, [this] { return lock.CheckHold(); });
  }
  SaveResult Save(const std::string& tag, fs::path* aside = nullptr) {
    Active();
    for (auto& record : records) record->SetField(kTagField, tag);
    return SaveRecordFileChecked(Pointers(records), folder, known, {}, aside);
  }

  fs::path folder;
  CLock lock;
  RecordList records;
  RecordFileState known;
  bool ok = false;
};

std::string LoadedTags(const fs::path& folder) {
  platform::TestUi ui;  // and no message
  RecordList loaded;
  return LoadRecordFile(loaded, folder) ? Tags(loaded) : "<refused>";
}

}  // namespace

// A runs; somebody deletes "lock.lck" to let B in; B saves a changed
// record and quits; then A saves. B's records stay in "data.db" and
// "data_tmp.db", A's go beside them, and A's user is told where. (Before, A
// wrote its lock again and its whole list over "data.db", saying nothing.)
TEST(TwoComputers, BsSaveSurvivesAsLaterSaveAfterTheLockWasDeleted) {
  TempFolder folder;
  ASSERT_TRUE(SaveRecordFileSafely(Records(3, "start"), folder.path()));
  platform::TestUi ui;
  Computer a("pc-a", folder.path());
  ASSERT_TRUE(a.ok);
  fs::remove(folder / "lock.lck");
  {
    Computer b("pc-b", folder.path());
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.Save("b"), SaveResult::kSaved);
    b.lock.Unlock();
  }
  const std::string bData = *platform::ReadFileBytes(folder / "data.db");
  const std::string bTemp = *platform::ReadFileBytes(folder / "data_tmp.db");

  ui.ExpectMessageBox(platform::IDOK, "Das Programm wird jetzt beendet");
  fs::path aside;
  EXPECT_EQ(a.Save("a", &aside), SaveResult::kWrittenAside);
  ui.VerifyAllShown();
  EXPECT_NE(ui.shown().back().text.find(aside.string()), std::string::npos);
  EXPECT_EQ(platform::ReadFileBytes(folder / "data.db"), bData);
  EXPECT_EQ(platform::ReadFileBytes(folder / "data_tmp.db"), bTemp);
  RecordList kept;
  ASSERT_TRUE(ReadRecordFile(aside, kept));
  EXPECT_EQ(Tags(kept), "a;a;a;");
  EXPECT_EQ(LoadedTags(folder.path()), "b;b;b;");
  // A's lock was written again when it found none; its end removes it.
  EXPECT_TRUE(fs::exists(folder / "lock.lck"));
  a.lock.Unlock();
  EXPECT_FALSE(fs::exists(folder / "lock.lck"));
}

// While B still holds the folder, A's save touches nothing of B's and names
// B; B's later saves go through as before. (Before, A was told to save again
// once the folder was reachable, which led to saving over B.)
TEST(TwoComputers, ASaveWhileTheOtherHoldsTheFolderGoesBesideAndNamesIt) {
  TempFolder folder;
  ASSERT_TRUE(SaveRecordFileSafely(Records(3, "start"), folder.path()));
  platform::TestUi ui;
  Computer a("pc-a", folder.path());
  ASSERT_TRUE(a.ok);
  fs::remove(folder / "lock.lck");
  Computer b("pc-b", folder.path());
  ASSERT_TRUE(b.ok);
  const std::string before = *platform::ReadFileBytes(folder / "data.db");
  ui.ExpectMessageBox(platform::IDOK, "Jetzt hat der Rechner pc-b den Datenordner geöffnet.");
  EXPECT_EQ(a.Save("a"), SaveResult::kWrittenAside);
  EXPECT_EQ(platform::ReadFileBytes(folder / "data.db"), before);
  EXPECT_EQ(b.Save("b"), SaveResult::kSaved);
  EXPECT_EQ(LoadedTags(folder.path()), "b;b;b;");
  a.lock.Unlock();  // not A's lock: it stays
  EXPECT_TRUE(fs::exists(folder / "lock.lck"));
  b.lock.Unlock();
}
