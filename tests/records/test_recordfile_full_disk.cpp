// A save, a file put beside "data.db" and a daily copy on a disk that takes
// no more: the message names the full disk (or the used-up quota); a save
// with nothing to save is no failure there.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/messagebox.h"
#include "records/dailycopies.h"
#include "records/recordfile.h"
#include "support/tagged_records.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// While one lives, no file can be written: the disk is full (`error`).
struct FullDisk {
  explicit FullDisk(int error) {
    platform::SetWriteOpenOverride([error](const fs::path&) { return error; });
  }
  ~FullDisk() { platform::SetWriteOpenOverride(nullptr); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace

// The disk of the data folder is full (ENOSPC), or the user's quota on it
// used up (EDQUOT): the save says so, and so do the records that another
// program's save sent beside "data.db" and a daily copy, where they could
// not be written; what was there stays. (Before, the save asked to check the
// access to the data folder, and the others did not say why.)
TEST(RecordFileOnAFullDisk, AFullDiskIsNamedWhereverASaveOrACopyFailsForIt) {
  struct Case {
    int error;
    const char* says;
    SaveFailure why;
  } cases[] = {
      {ENOSPC, "Auf dem Datenträger ist kein Platz mehr.", SaveFailure::kDiskFull},
      {EDQUOT, "Das Speicherkontingent auf dem Datenträger ist erschöpft.", SaveFailure::kQuotaUsedUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    TempFolder dir;
    const fs::path dataFile = dir / "data.db";
    RecordList records = Records(2, "alt");
    RecordFileState known;
    ASSERT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), SaveResult::kSaved);
    const std::string saved = *platform::ReadFileBytes(dataFile);
    RecordList others = Records(3, "andere");
    ASSERT_TRUE(WriteRecordFile(others, dir / "andere.db"));

    const FullDisk full(c.error);
    records[0]->SetField(kTagField, "neu");
    {
      platform::ScriptedMessageBoxes boxes;
      SaveFailure why = SaveFailure::kNone;
      EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, nullptr,
                                      RecordCopyWay::kFileSystemWherePossible, &why),
                SaveResult::kFailed);
      EXPECT_EQ(why, c.why);
      EXPECT_NE(SaveFailureText(why).find("Datenträger"), std::string::npos) << SaveFailureText(why);
      ASSERT_EQ(boxes.shown().size(), 1u);
      const std::string& text = boxes.shown()[0].text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      EXPECT_NE(text.find(dir.path().string()), std::string::npos) << text;
      EXPECT_NE(text.find("bleiben erhalten"), std::string::npos) << text;
      EXPECT_EQ(text.find("prüfen Sie den Zugriff"), std::string::npos) << text;
    }
    EXPECT_EQ(platform::ReadFileBytes(dataFile), saved);

    // Another program's save: the records cannot go beside it either.
    {
      RecordFileState before = known;
      fs::rename(dir / "andere.db", dataFile);
      platform::ScriptedMessageBoxes boxes;
      EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), before), SaveResult::kFailed);
      ASSERT_EQ(boxes.shown().size(), 1u);
      const std::string& text = boxes.shown()[0].text;
      EXPECT_NE(text.find("auch nicht in eine eigene Datei daneben"), std::string::npos) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }

    // The day's copy.
    {
      platform::ScriptedMessageBoxes boxes;
      EXPECT_FALSE(RotateDailyCopies(dataFile));
      ASSERT_EQ(boxes.shown().size(), 1u);
      const std::string& text = boxes.shown()[0].text;
      EXPECT_NE(text.find("Die Tageskopie der Datenbank konnte nicht angelegt werden"), std::string::npos) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      EXPECT_FALSE(fs::exists(DailyCopyName(dataFile, 1)));
    }
  }
}

// A save with nothing to save ("data.db" holds these very records, as at an
// end with nothing changed since the last save) on a full disk: "data.db"
// holds them, so the save has not failed and says nothing. One with a change
// still fails and says so. (Before, both were told as failed saves.)
TEST(RecordFileOnAFullDisk, ASaveWithNothingToSaveIsNoFailure) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a record changed" : "nothing changed");
    TempFolder dir;
    RecordList records = Records(2, "alt");
    RecordFileState known;
    ASSERT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), SaveResult::kSaved);
    const std::string saved = *platform::ReadFileBytes(dir / "data.db");
    if (changed) records[1]->SetField(kTagField, "neu");
    const FullDisk full(ENOSPC);
    platform::ScriptedMessageBoxes boxes;
    SaveFailure why = SaveFailure::kNone;
    EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, nullptr,
                                    RecordCopyWay::kFileSystemWherePossible, &why),
              changed ? SaveResult::kFailed : SaveResult::kSaved);
    EXPECT_EQ(why, changed ? SaveFailure::kDiskFull : SaveFailure::kNone);
    EXPECT_EQ(boxes.shown().size(), changed ? 1u : 0u);
    EXPECT_EQ(platform::ReadFileBytes(dir / "data.db"), saved);
  }
}
