// The record file on a network share: a copy cut off by a stale cache is read
// again before the start falls back or gives up, and a save into a data folder
// that is no longer ours writes nothing and says so.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <functional>
#include <vector>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/sharedfolder.h"
#include "records/recordfile.h"
#include "support/share_seams.h"
#include "support/tagged_records.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

// Another computer has just saved: our cache still has the old, shorter size
// of "data.db", so its new contents read cut off until the cache expires.
TEST(RecordFileOnShare, ACutOffDataFileIsReadAgainBeforeTheStartFallsBack) {
  struct Case {
    const char* name;
    bool network;
    bool olderTempCopy;     // "data_tmp.db" holds an older state
    size_t completeAtPause;  // 0: the cut-off copy stays
    bool loads;
    const char* tags;
    size_t pauses;
    bool told;  // the damaged "data.db", or the refusal
  } cases[] = {
      {"share: complete at the second look", true, true, 2, true, "neu;neu;neu;", 2, false},
      {"share: no other copy", true, false, 1, true, "neu;neu;neu;", 1, false},
      {"share: stays cut off, the sound older copy", true, true, 0, true, "alt;", 5, true},
      {"share: stays cut off, nothing else", true, false, 0, false, "", 5, true},
      {"local disk: no waiting", false, true, 1, true, "alt;", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    if (c.olderTempCopy) {
      ASSERT_TRUE(WriteRecordFile(Records(1, "alt"), dir / "data_tmp.db"));
    }
    ASSERT_TRUE(WriteRecordFile(Records(3, "neu"), dir / "data.db"));
    const std::string complete = *platform::ReadFileBytes(dir / "data.db");
    ASSERT_TRUE(platform::WriteFileBytes(dir / "data.db", complete.substr(0, complete.size() * 2 / 3)));

    ShareSeams seams(c.network);
    seams.onPause = [&](size_t pause) {
      if (pause == c.completeAtPause) {
        ASSERT_TRUE(platform::WriteFileBytes(dir / "data.db", complete));
      }
    };
    platform::ScriptedMessageBoxes boxes;
    RecordList loaded;
    EXPECT_EQ(LoadRecordFile(loaded, dir.path()), c.loads);
    EXPECT_EQ(Tags(loaded), c.tags);
    EXPECT_EQ(seams.pauses.size(), c.pauses);
    EXPECT_EQ(boxes.shown().size(), c.told ? 1u : 0u);
  }
}

TEST(RecordFileOnShare, AFreshCheckOfACopyWaitsForTheCompleteFile) {
  for (const bool network : {true, false}) {
    SCOPED_TRACE(network ? "share" : "local disk");
    TempFolder dir;
    ASSERT_TRUE(WriteRecordFile(Records(3, "neu"), dir / "data.db.01"));
    const std::string complete = *platform::ReadFileBytes(dir / "data.db.01");
    ASSERT_TRUE(platform::WriteFileBytes(dir / "data.db.01", complete.substr(0, complete.size() / 2)));
    ShareSeams seams(network);
    seams.onPause = [&](size_t) { ASSERT_TRUE(platform::WriteFileBytes(dir / "data.db.01", complete)); };
    EXPECT_EQ(ValidateFreshRecordFile(dir / "data.db.01"), network);
  }
}

// The data folder is no longer the locked one (a dropped share leaves its
// empty mount point): the save writes nothing there and tells so, and the
// next save, once the folder is back, goes through.
TEST(RecordFileOnShare, ASaveIntoAFolderThatIsNoLongerOursWritesNothing) {
  TempFolder dir;
  ASSERT_TRUE(WriteRecordFile(Records(1, "alt"), dir / "data.db"));
  const auto before = platform::ReadFileBytes(dir / "data.db");
  bool ours = false;
  platform::HoldFolder(dir.path(), [&] { return ours; });
  RecordList records = Records(2, "neu");
  {
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(SaveRecordFileSafely(records, dir.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find("nicht erreichbar"), std::string::npos) << text;
    EXPECT_NE(text.find("Es wurde nichts gespeichert"), std::string::npos) << text;
    EXPECT_NE(text.find(dir.path().string()), std::string::npos) << text;
    EXPECT_EQ(text.find("konnte nicht gespeichert werden"), std::string::npos) << text;
  }
  EXPECT_EQ(platform::ReadFileBytes(dir / "data.db"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  EXPECT_EQ(Tags(records), "neu;neu;");

  ours = true;
  platform::ScriptedMessageBoxes boxes;
  EXPECT_TRUE(SaveRecordFileSafely(records, dir.path()));
  EXPECT_TRUE(boxes.shown().empty());
  platform::ReleaseHeldFolder(dir.path());
  RecordList loaded;
  ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
  EXPECT_EQ(Tags(loaded), "neu;neu;");
}

// A save that goes wrong at its very end: the message says what the folder
// may hold, and the records stay in the program for the next save. The
// folder flushes after the renames of "data_tmp.db" (1) and "data.db" (2)
// are where the errors come in; the share dropping off is the folder no
// longer being ours.
TEST(RecordFileOnShare, TheMessageAfterASaveCutShortSaysWhatTheFolderHolds) {
  struct Case {
    const char* name;
    int failingFlush;  // the first flush that fails
    bool dropsThere;   // the share is gone after it; else every later flush fails too
    bool dataFileNew;  // "data.db" holds the new records afterwards
    const char* says;
    const char* neverSays;
  } cases[] = {
      {"the share drops right after the rename over data.db", 2, true, true, "möglicherweise nicht gespeichert",
       "nichts gespeichert"},
      {"the folder cannot be flushed after the rename over data.db", 2, false, true, "Die Daten stehen in data.db",
       "konnte nicht gespeichert werden"},
      {"the share drops right after data_tmp.db", 1, true, false, "möglicherweise nicht gespeichert",
       "nichts gespeichert"},
      {"the folder cannot be flushed after data_tmp.db", 1, false, false, "konnte nicht gespeichert werden",
       "stehen in data.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(WriteRecordFile(Records(1, "alt"), dir / "data.db"));
    bool ours = true;
    platform::HoldFolder(dir.path(), [&] { return ours; });
    int flushes = 0;
    platform::SetFolderSyncOverride([&](const fs::path&) {
      if (++flushes < c.failingFlush || !ours) return 0;
      if (c.dropsThere) ours = false;
      return EIO;
    });
    RecordList records = Records(2, "neu");
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(SaveRecordFileSafely(records, dir.path()));
    platform::SetFolderSyncOverride(nullptr);
    platform::ReleaseHeldFolder(dir.path());
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find(c.neverSays), std::string::npos) << text;
    EXPECT_NE(text.find(dir.path().string()), std::string::npos) << text;
    const std::string data = platform::ReadFileBytes(dir / "data.db").value_or("");
    EXPECT_EQ(data.find("\r\n21~neu") != std::string::npos, c.dataFileNew);
    EXPECT_EQ(Tags(records), "neu;neu;");
  }
}

namespace {

void SetWriteTime(const fs::path& path, std::time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The bytes of a record file that holds the records, as another program
// writes it.
std::string RecordFileBytes(const RecordList& records) {
  TempFolder scratch;
  EXPECT_TRUE(WriteRecordFile(records, scratch / "data.db"));
  return platform::ReadFileBytes(scratch / "data.db").value_or("");
}

// The tags of the records in a record file, and of those a start loads from
// the folder; a text that says so when there are none to read.
std::string TagsIn(const fs::path& file) {
  RecordList records;
  return ReadRecordFile(file, records) ? Tags(records) : "(unreadable)";
}
std::string LoadedTags(const fs::path& folder) {
  RecordList records;
  return LoadRecordFile(records, folder) ? Tags(records) : "(not loaded)";
}

// A data folder whose "data.db" this program saved with two records tagged
// "alt" and loaded again, with what it knows of the file.
struct LoadedFolder {
  LoadedFolder() {
    EXPECT_TRUE(SaveRecordFileSafely(Records(2, "alt"), dir.path()));
    EXPECT_TRUE(LoadRecordFile(records, dir.path(), &known));
  }
  TempFolder dir;
  const fs::path dataFile = dir / "data.db";
  RecordList records;
  RecordFileState known;
};

}  // namespace

// Before a save replaces "data.db" it must still be what this program
// loaded or last saved. Where its stamp differs, its bytes decide, and on a
// share they are read again after pauses before they count as changed (a
// stale cache may show a moment of another state). What another computer
// saved is never replaced: our records go beside it. (Before, every save
// replaced "data.db" whatever it held.)
TEST(RecordFileOnShare, ASaveReplacesDataDbOnlyWhenItIsStillAsThisProgramKnowsIt) {
  struct Case {
    const char* name;
    bool network;
    // After the load, before the save: what happens to "data.db".
    std::function<void(const fs::path& folder, const std::string& other)> meanwhile;
    // On a share: the state at a pause (its number), else nothing.
    size_t restoredAtPause;
    bool aside;
    size_t pauses;
  } cases[] = {
      {"nothing happened", false, [](const fs::path&, const std::string&) {}, 0, false, 0},
      {"touched, the same bytes", false,
       [](const fs::path& f, const std::string&) { SetWriteTime(f / "data.db", 1765400000); }, 0, false, 0},
      {"copied back by hand, the same bytes", false,
       [](const fs::path& f, const std::string&) {
         ASSERT_TRUE(platform::CopyFileAtomic(f / "data.db", f / "copy"));
         ASSERT_TRUE(platform::RenameFile(f / "copy", f / "data.db"));
       },
       0, false, 0},
      {"another computer saved", false,
       [](const fs::path& f, const std::string& other) { ASSERT_TRUE(platform::WriteFileAtomic(f / "data.db", other)); },
       0, true, 0},
      {"another computer saved the same size", false,
       [](const fs::path& f, const std::string&) {
         std::string same = *platform::ReadFileBytes(f / "data.db");
         same[same.find("\r\n21~alt") + 5] = 'A';
         ASSERT_TRUE(platform::WriteFileAtomic(f / "data.db", same));
       },
       0, true, 0},
      {"deleted by hand", false, [](const fs::path& f, const std::string&) { fs::remove(f / "data.db"); }, 0, true, 0},
      {"share: another state at the first look, ours at the second", true,
       [](const fs::path& f, const std::string& other) { ASSERT_TRUE(platform::WriteFileAtomic(f / "data.db", other)); },
       2, false, 2},
      {"share: another computer saved", true,
       [](const fs::path& f, const std::string& other) { ASSERT_TRUE(platform::WriteFileAtomic(f / "data.db", other)); },
       0, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(SaveRecordFileSafely(Records(2, "alt"), dir.path()));
    const std::string ours = *platform::ReadFileBytes(dir / "data.db");
    RecordList records;
    RecordFileState known;
    ASSERT_TRUE(LoadRecordFile(records, dir.path(), &known));
    const std::string other = RecordFileBytes(Records(3, "andere"));
    c.meanwhile(dir.path(), other);
    const auto before = platform::ReadFileBytes(dir / "data.db");
    const auto tempBefore = platform::ReadFileBytes(dir / "data_tmp.db");

    ShareSeams seams(c.network);
    seams.onPause = [&](size_t pause) {
      if (pause == c.restoredAtPause) { ASSERT_TRUE(platform::WriteFileAtomic(dir / "data.db", ours)); }
    };
    records[0]->SetField(21, "neu");
    platform::ScriptedMessageBoxes boxes;
    fs::path aside;
    const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, &aside);
    EXPECT_EQ(result, c.aside ? SaveResult::kWrittenAside : SaveResult::kSaved);
    EXPECT_EQ(seams.pauses.size(), c.pauses);
    EXPECT_EQ(AsideFiles(dir.path()).size(), c.aside ? 1u : 0u);
    if (!c.aside) {
      EXPECT_TRUE(boxes.shown().empty());
      RecordList loaded;
      ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
      EXPECT_EQ(Tags(loaded), "neu;alt;");
      continue;
    }
    // Nothing of the other state was touched, not even "data_tmp.db"; ours
    // is complete beside it, and the message says where and that the
    // program ends.
    EXPECT_EQ(platform::ReadFileBytes(dir / "data.db"), before);
    EXPECT_EQ(platform::ReadFileBytes(dir / "data_tmp.db"), tempBefore);
    RecordList kept;
    ASSERT_TRUE(ReadRecordFile(aside, kept));
    EXPECT_EQ(Tags(kept), "neu;alt;");
    EXPECT_EQ(aside.filename().string().rfind("data_von_" + platform::HostName() + "_", 0), 0u) << aside;
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find("von einem anderen Rechner oder Programm gespeichert"), std::string::npos) << text;
    EXPECT_NE(text.find(aside.string()), std::string::npos) << text;
    EXPECT_NE(text.find("Das Programm wird jetzt beendet"), std::string::npos) << text;
  }
}

// Another program saved, and the data folder takes no new file (its share
// went read-only, a full disk): the records go into the user's own folder,
// and the message says that they are there, not beside "data.db". (Before,
// it said "daneben" with the path of the other folder.)
TEST(RecordFileOnShare, RecordsPutIntoTheUsersFolderAreToldAsThere) {
  LoadedFolder folder;
  auto& [dir, dataFile, records, known] = folder;
  TempFolder own;
  const fs::path rescue = own / "nicht-gespeichert";
  ASSERT_TRUE(WriteRecordFile(Records(3, "andere"), dir / "andere.db"));
  fs::rename(dir / "andere.db", dataFile);
  platform::SetWriteOpenOverride([&](const fs::path& path) {
    return path.parent_path() == dir.path() ? EACCES : 0;
  });
  records[0]->SetField(kTagField, "neu");
  platform::ScriptedMessageBoxes boxes;
  fs::path aside;
  const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known, rescue, &aside);
  platform::SetWriteOpenOverride(nullptr);
  EXPECT_EQ(result, SaveResult::kWrittenAside);
  EXPECT_EQ(aside.parent_path(), rescue);
  EXPECT_EQ(TagsIn(aside), "neu;alt;");
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string& text = boxes.shown()[0].text;
  EXPECT_NE(text.find("in Ihrem eigenen Ordner gespeichert als\n" + aside.string()), std::string::npos) << text;
  EXPECT_EQ(text.find("daneben"), std::string::npos) << text;
}

// The state "data.db" had at the load counts also when "data_tmp.db" was
// loaded instead (a save cut short), and as absent when a damaged "data.db"
// was put aside. On a share the loaded "data_tmp.db" may also be what
// "data.db" really held (a stale view at the start): replacing that loses
// nothing either.
TEST(RecordFileOnShare, TheStateAtTheLoadCountsWhateverCopyWasLoaded) {
  struct Case {
    const char* name;
    bool network;
    bool damagedData;                   // else: a sound older "data.db"
    bool dataHoldsTheLoadedCopyLater;   // the server's "data.db" is the loaded copy
    bool somethingAppearsAfterwards;    // a "data.db" stands where none was
    SaveResult result;
  } cases[] = {
      {"a save cut short", false, false, false, false, SaveResult::kSaved},
      {"share: a stale view of a complete save", true, false, true, false, SaveResult::kSaved},
      {"a damaged data.db put aside", false, true, false, false, SaveResult::kSaved},
      {"put aside, and another computer saved since", false, true, false, true, SaveResult::kWrittenAside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(WriteRecordFile(Records(1, "alt"), dir / "data.db"));
    ASSERT_TRUE(WriteRecordFile(Records(2, "neu"), dir / "data_tmp.db"));
    if (c.damagedData) {
      const std::string bytes = *platform::ReadFileBytes(dir / "data.db");
      ASSERT_TRUE(platform::WriteFileBytes(dir / "data.db", bytes.substr(0, bytes.size() / 2)));
    }
    SetWriteTime(dir / "data.db", 1765400000);
    SetWriteTime(dir / "data_tmp.db", 1765400001);
    ShareSeams seams(c.network);
    RecordList records;
    RecordFileState known;
    {
      platform::ScriptedMessageBoxes boxes;
      ASSERT_TRUE(LoadRecordFile(records, dir.path(), &known));
    }
    ASSERT_EQ(Tags(records), "neu;neu;");
    if (c.dataHoldsTheLoadedCopyLater) { ASSERT_TRUE(platform::CopyFileAtomic(dir / "data_tmp.db", dir / "data.db")); }
    if (c.somethingAppearsAfterwards) { ASSERT_TRUE(WriteRecordFile(Records(3, "andere"), dir / "data.db")); }
    platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), c.result);
    RecordList loaded;
    ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
    EXPECT_EQ(Tags(loaded), c.result == SaveResult::kSaved ? "neu;neu;" : "andere;andere;andere;");
  }
}

// A share's cache may show the stamp of "data.db" from before another
// computer's save for a while (sshfs keeps attributes some seconds). While
// the lock stood all the time nobody else can have saved, and the stamp
// decides; once the lock had to be written again (deleted by hand: the
// folder was nobody's), the bytes decide, however current the stamp looks.
TEST(RecordFileOnShare, AfterTheLockWasWrittenAgainTheBytesDecide) {
  for (const bool writtenAgain : {false, true}) {
    SCOPED_TRACE(writtenAgain ? "the lock was written again" : "the lock stood");
    TempFolder dir;
    ASSERT_TRUE(SaveRecordFileSafely(Records(2, "alt"), dir.path()));
    RecordList records;
    RecordFileState known;
    ASSERT_TRUE(LoadRecordFile(records, dir.path(), &known));
    // Another computer's save, which a stale cache shows with the old stamp.
    RecordList theirs = Records(2, "ihr");
    ASSERT_TRUE(SaveRecordFileSafely(theirs, dir.path()));
    known.stamp = *platform::StampOf(dir / "data.db");
    platform::HoldFolder(dir.path(), [&] {
      return platform::FolderHold{platform::FolderHold::kOurs, {}, writtenAgain ? 1u : 0u};
    });
    platform::ScriptedMessageBoxes boxes;
    records[0]->SetField(21, "neu");
    const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known);
    platform::ReleaseHeldFolder(dir.path());
    EXPECT_EQ(result, writtenAgain ? SaveResult::kWrittenAside : SaveResult::kSaved);
    RecordList loaded;
    ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
    EXPECT_EQ(Tags(loaded), writtenAgain ? "ihr;ihr;" : "neu;alt;");
  }
}

// Something changes "data.db" while a save writes (a nightly backup that
// sets its times back, a chmod, an extended attribute, a copy of the same
// bytes put back): the step that replaces it decides as the check before
// it, so only other bytes put the records aside. (Before, any other stamp
// there did, and the program ended for a touch.)
TEST(RecordFileOnShare, ASameByteChangeWhileTheSaveWritesIsNoChange) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dataFile, const std::string& other)> meanwhile;
    bool aside;
  } cases[] = {
      {"nothing", [](const fs::path&, const std::string&) {}, false},
      {"touched", [](const fs::path& f, const std::string&) { SetWriteTime(f, 1765400000); }, false},
      {"its mode changed", [](const fs::path& f, const std::string&) { ASSERT_EQ(::chmod(f.c_str(), 0640), 0); }, false},
      {"the same bytes copied back",
       [](const fs::path& f, const std::string&) {
         ASSERT_TRUE(platform::WriteFileAtomic(f, *platform::ReadFileBytes(f)));
       },
       false},
      {"another program saved", [](const fs::path& f, const std::string& other) { ASSERT_TRUE(platform::WriteFileAtomic(f, other)); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(SaveRecordFileSafely(Records(2, "alt"), dir.path()));
    RecordList records;
    RecordFileState known;
    ASSERT_TRUE(LoadRecordFile(records, dir.path(), &known));
    const std::string other = RecordFileBytes(Records(3, "andere"));
    int replacing = 0;
    SetSaveStepHook([&](SaveStep step) {
      if (step == SaveStep::kReplacing && replacing++ == 0) c.meanwhile(dir / "data.db", other);
    });
    records[0]->SetField(kTagField, "neu");
    platform::ScriptedMessageBoxes boxes;
    const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known);
    SetSaveStepHook(nullptr);
    EXPECT_EQ(replacing, 1);
    EXPECT_EQ(result, c.aside ? SaveResult::kWrittenAside : SaveResult::kSaved);
    EXPECT_EQ(AsideFiles(dir.path()).size(), c.aside ? 1u : 0u);
    EXPECT_EQ(boxes.shown().size(), c.aside ? 1u : 0u);
    RecordList loaded;
    ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
    EXPECT_EQ(Tags(loaded), c.aside ? "andere;andere;andere;" : "neu;alt;");
    if (c.aside) continue;
    // The next save knows the file it wrote.
    records[1]->SetField(kTagField, "neu");
    EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), SaveResult::kSaved);
  }
}

namespace {

// Another program writing a copy into "data.db" in place, as "cp" onto it or
// "rsync --inplace" do: the file is cut to nothing and written again piece by
// piece (here: one piece at each step the test takes).
class InPlaceWriter {
 public:
  InPlaceWriter(fs::path file, std::string bytes, size_t pieces) : file_(std::move(file)), bytes_(std::move(bytes)) {
    piece_ = bytes_.size() / pieces + 1;
  }
  ~InPlaceWriter() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Cuts the file and writes the first piece.
  void Start() {
    fd_ = ::open(file_.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd_, 0);
    Next();
  }
  // The next piece; false once all were written.
  bool Next() {
    if (fd_ < 0 || written_ >= bytes_.size()) return false;
    const size_t n = std::min(piece_, bytes_.size() - written_);
    EXPECT_EQ(::write(fd_, bytes_.data() + written_, n), static_cast<ssize_t>(n));
    written_ += n;
    return true;
  }
  bool Done() const { return written_ == bytes_.size(); }

 private:
  fs::path file_;
  std::string bytes_;
  size_t piece_ = 0;
  size_t written_ = 0;
  int fd_ = -1;
};

}  // namespace

// A copy written into "data.db" in place (not moved over it) while a save
// reads it: what the save reads is cut off, or the file grows under it. On
// every file system the save reads it again after pauses until the writer is
// done, also where the writer was already under way when the save began; a
// copy of the same bytes then saves normally, a changed copy is still caught,
// and a file that stays cut off stays another program's change. (Before, the
// first read decided on a local disk: a same-byte copy put the records aside
// and ended the program.)
TEST(RecordFileOnShare, ACopyWrittenIntoDataDbDuringTheCompareIsReadAgainWhenItsWriterIsDone) {
  struct Case {
    const char* name;
    bool sameBytes;
    bool underWayBeforeTheSave;  // else it begins while the save compares before its rename
    bool writerStops;            // after its first piece
    bool aside;
    size_t pauses;
  } cases[] = {
      {"the same bytes, written during the compare", true, false, false, false, 3},
      {"the same bytes, the writer under way when the save begins", true, true, false, false, 3},
      {"other bytes, written during the compare", false, false, false, true, 3},
      {"other bytes, the writer under way when the save begins", false, true, false, true, 3},
      {"the same bytes, the writer stops half way", true, false, true, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedFolder folder;
    auto& [dir, dataFile, records, known] = folder;
    const std::string bytes = c.sameBytes ? *platform::ReadFileBytes(dataFile) : RecordFileBytes(Records(2, "andere"));
    InPlaceWriter writer(dataFile, bytes, 4);
    ShareSeams seams(false);
    seams.onPause = [&](size_t) {
      if (!c.writerStops) writer.Next();
    };
    if (c.underWayBeforeTheSave) writer.Start();
    SetSaveStepHook([&](SaveStep step) {
      if (step == SaveStep::kReplacing && !c.underWayBeforeTheSave && seams.pauses.empty()) writer.Start();
    });
    records[0]->SetField(kTagField, "neu");
    platform::ScriptedMessageBoxes boxes;
    fs::path aside;
    const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, &aside);
    SetSaveStepHook(nullptr);
    EXPECT_EQ(result, c.aside ? SaveResult::kWrittenAside : SaveResult::kSaved);
    EXPECT_EQ(seams.pauses.size(), c.pauses);
    EXPECT_EQ(boxes.shown().size(), c.aside ? 1u : 0u);
    if (c.aside) {
      EXPECT_EQ(TagsIn(aside), "neu;alt;");
      EXPECT_EQ(platform::ReadFileBytes(dataFile), c.writerStops ? bytes.substr(0, bytes.size() / 4 + 1) : bytes);
      continue;
    }
    EXPECT_TRUE(writer.Done());
    EXPECT_EQ(LoadedTags(dir.path()), "neu;alt;");
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
  }
}

// Right after the rename another program may put a file of its own at
// "data.db": that file is not taken for the save's own. Another program's
// save put there is found by the next save; a copy of the file the save
// replaced, put back by a tool that copied "data.db" just before the rename
// (a backup or sync tool that writes by rename), holds only records this
// program has had, and a same-byte copy of it moved over "data.db" during the
// next save is no change either, also when the tool puts the same copy back
// after save upon save (its copy takes longer than a save). (Before, the save
// took the stamp of what stood there for its own: the next save replaced
// another program's file without a word, and put its records aside for the
// copy put back.)
TEST(RecordFileOnShare, WhatStandsAtDataDbRightAfterTheRenameIsNotTakenForTheSavesOwn) {
  enum Put { kOwnBytes, kReplacedBytes, kOtherBytes };
  struct Case {
    const char* name;
    Put putThere;                // right after the rename
    int saves;                   // after each of which it is put there
    bool sameByteCopyNextSave;  // moved over "data.db" while the next save writes
    bool aside;                 // the next save
  } cases[] = {
      {"a copy of the save's own bytes", kOwnBytes, 1, true, false},
      {"a copy of the bytes the save replaced", kReplacedBytes, 1, false, false},
      {"a copy of the bytes the save replaced, a same-byte copy in the next save", kReplacedBytes, 1, true, false},
      {"the same copy put back after each of six saves", kReplacedBytes, 6, true, false},
      {"another program's save", kOtherBytes, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedFolder folder;
    auto& [dir, dataFile, records, known] = folder;
    const std::string replaced = *platform::ReadFileBytes(dataFile);
    const std::string other = RecordFileBytes(Records(3, "andere"));
    SetSaveStepHook([&](SaveStep step) {
      if (step != SaveStep::kReplaced) return;
      const std::string bytes = c.putThere == kOwnBytes      ? *platform::ReadFileBytes(dataFile)
                                : c.putThere == kReplacedBytes ? replaced
                                                               : other;
      ASSERT_TRUE(platform::WriteFileAtomic(dataFile, bytes));
    });
    for (int save = 1; save <= c.saves; ++save) {
      records[0]->SetField(kTagField, save == c.saves ? "neu" : "neu" + std::to_string(save));
      platform::ScriptedMessageBoxes boxes;
      ASSERT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), SaveResult::kSaved) << save;
    }
    SetSaveStepHook([&](SaveStep step) {
      if (step == SaveStep::kReplacing && c.sameByteCopyNextSave) {
        ASSERT_TRUE(platform::WriteFileAtomic(dataFile, *platform::ReadFileBytes(dataFile)));
      }
    });
    records[1]->SetField(kTagField, "neu");
    platform::ScriptedMessageBoxes boxes;
    fs::path aside;
    const SaveResult next = SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, &aside);
    SetSaveStepHook(nullptr);
    EXPECT_EQ(next, c.aside ? SaveResult::kWrittenAside : SaveResult::kSaved);
    EXPECT_EQ(boxes.shown().size(), c.aside ? 1u : 0u);
    EXPECT_EQ(LoadedTags(dir.path()), c.aside ? "andere;andere;andere;" : "neu;neu;");
    if (c.aside) {
      EXPECT_EQ(TagsIn(aside), "neu;neu;");
    }
  }
}

// The rename over "data.db" reaches the folder, but its answer is lost (a
// share whose connection breaks, a server that answers too late): "data.db"
// then holds exactly the bytes this save wrote, which are no other program's
// save. The retry saves normally; where the save ended without knowing (every
// answer lost, or the share gone with it), the next save does. (Before, both
// found "data.db" changed, put the records aside and ended the program.)
TEST(RecordFileOnShare, ARenameWhoseAnswerWasLostLeavesBytesTheSaveKnowsAsItsOwn) {
  struct Case {
    const char* name;
    int lostAnswers;  // of the renames over "data.db", each of which reached the folder
    bool shareDropsWithTheAnswer;
    SaveResult result;
    const char* says;  // the message, nullptr: none
  } cases[] = {
      {"the first answer lost: the retry saves", 1, false, SaveResult::kSaved, nullptr},
      {"every answer lost", 3, false, SaveResult::kFailed, "Die Daten stehen in data.db"},
      {"the share drops with the answer", 1, true, SaveResult::kFailed, "möglicherweise nicht gespeichert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedFolder folder;
    auto& [dir, dataFile, records, known] = folder;
    bool ours = true;
    platform::HoldFolder(dir.path(), [&] { return ours; });
    int lost = 0;
    platform::SetRenameOverride([&](const fs::path& from, const fs::path& to) {
      if (::rename(from.c_str(), to.c_str()) != 0) return errno;
      if (to.filename() != "data.db" || lost == c.lostAnswers) return 0;
      ++lost;
      if (c.shareDropsWithTheAnswer) ours = false;
      return EIO;
    });
    records[0]->SetField(kTagField, "neu");
    {
      platform::ScriptedMessageBoxes boxes;
      fs::path aside;
      EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, &aside), c.result);
      platform::SetRenameOverride(nullptr);
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(lost, c.lostAnswers);
      ASSERT_EQ(boxes.shown().size(), c.says ? 1u : 0u);
      if (c.says) {
        EXPECT_NE(boxes.shown()[0].text.find(c.says), std::string::npos) << boxes.shown()[0].text;
      }
    }
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    // The share is back; the next save.
    ours = true;
    records[1]->SetField(kTagField, "neu");
    {
      platform::ScriptedMessageBoxes boxes;
      EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), SaveResult::kSaved);
      EXPECT_TRUE(boxes.shown().empty());
    }
    platform::ReleaseHeldFolder(dir.path());
    EXPECT_EQ(LoadedTags(dir.path()), "neu;neu;");
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
  }
}

// Another program moves a file over "data.db" after the save has compared it
// and before the rename: the path is looked at once more right before the
// rename, on a local disk and on a share, and the file found there is
// compared in its turn. Another program's save stays and the records go
// beside it; a same-byte copy is no change. (Before, the rename replaced
// whatever stood there after the compare.)
TEST(RecordFileOnShare, AFileMovedOverDataDbBetweenTheCompareAndTheRenameIsCaught) {
  struct Case {
    const char* name;
    bool network;
    bool sameBytes;
    int renamings;  // the times the rename was about to be made
  } cases[] = {
      {"local disk: another program's save", false, false, 1},
      {"local disk: a same-byte copy", false, true, 2},
      {"share: another program's save", true, false, 1},
      {"share: a same-byte copy", true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedFolder folder;
    auto& [dir, dataFile, records, known] = folder;
    const std::string other = RecordFileBytes(Records(3, "andere"));
    const std::string theirs = c.sameBytes ? *platform::ReadFileBytes(dataFile) : other;
    ShareSeams seams(c.network);
    int renamings = 0;
    SetSaveStepHook([&](SaveStep step) {
      if (step == SaveStep::kRenaming && renamings++ == 0) {
        ASSERT_TRUE(platform::WriteFileAtomic(dataFile, theirs));
      }
    });
    records[0]->SetField(kTagField, "neu");
    platform::ScriptedMessageBoxes boxes;
    fs::path aside;
    const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, &aside);
    SetSaveStepHook(nullptr);
    EXPECT_EQ(renamings, c.renamings);
    EXPECT_EQ(result, c.sameBytes ? SaveResult::kSaved : SaveResult::kWrittenAside);
    EXPECT_EQ(boxes.shown().size(), c.sameBytes ? 0u : 1u);
    EXPECT_EQ(platform::ReadFileBytes(dataFile), c.sameBytes ? RecordFileBytes(records) : theirs);
    EXPECT_EQ(AsideFiles(dir.path()).size(), c.sameBytes ? 0u : 1u);
    if (!c.sameBytes) {
      EXPECT_EQ(TagsIn(aside), "neu;alt;");
    }
  }
}

// On a share whose client answers with a stamp from its cache (sshfs keeps
// one for some seconds, whatever the caller asks), another program's change
// of "data.db" shows no other stamp: a change just after our last save, one
// while this save writes, and one of the same size whose time was set back.
// There the bytes decide before every replace, and nothing of the other
// program's is overwritten; a share without a change saves without a pause.
// (Before, the next save replaced "data.db" without a word.)
TEST(RecordFileOnShare, OnAShareTheBytesDecideBeforeEveryReplace) {
  struct Case {
    const char* name;
    bool duringTheSave;  // else before it
    bool sameSizeTimeSetBack;
    bool changed;
  } cases[] = {
      {"no change", false, false, false},
      {"another program saved just after our last save", false, false, true},
      {"the same size, its time set back", false, true, true},
      {"another program saved while this save wrote", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path dataFile = dir / "data.db";
    ShareSeams seams(true);
    RecordList records = Records(2, "alt");
    RecordFileState known;
    ASSERT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), known), SaveResult::kSaved);
    // The client's cache keeps the stamp of our own save.
    const platform::FileStamp cached = known.stamp;
    platform::SetStampOverride([&](const fs::path& path, std::optional<platform::FileStamp> real) {
      return path == dataFile && real ? std::optional(cached) : real;
    });
    std::string theirs;
    auto change = [&] {
      if (!c.changed) return;
      std::string bytes = *platform::ReadFileBytes(dataFile);
      if (c.sameSizeTimeSetBack) {
        bytes[bytes.find("\r\n21~alt") + 5] = 'A';
      } else {
        bytes = RecordFileBytes(Records(3, "andere"));
      }
      ASSERT_TRUE(platform::WriteFileBytes(dataFile, bytes));
      SetWriteTime(dataFile, cached.modifiedNs / 1000000000);
      theirs = bytes;
    };
    if (!c.duringTheSave) change();
    SetSaveStepHook([&](SaveStep step) {
      if (step == SaveStep::kChecked && c.duringTheSave) change();
    });
    records[0]->SetField(kTagField, "neu");
    platform::ScriptedMessageBoxes boxes;
    fs::path aside;
    const SaveResult result = SaveRecordFileChecked(Pointers(records), dir.path(), known, {}, &aside);
    SetSaveStepHook(nullptr);
    platform::SetStampOverride(nullptr);
    EXPECT_EQ(result, c.changed ? SaveResult::kWrittenAside : SaveResult::kSaved);
    if (!c.changed) {
      EXPECT_TRUE(seams.pauses.empty());
      EXPECT_TRUE(boxes.shown().empty());
      continue;
    }
    EXPECT_EQ(platform::ReadFileBytes(dataFile), theirs);
    RecordList kept;
    ASSERT_TRUE(ReadRecordFile(aside, kept));
    EXPECT_EQ(Tags(kept), "neu;alt;");
    RecordList loaded;
    ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
    EXPECT_EQ(Tags(loaded), c.sameSizeTimeSetBack ? "Alt;alt;" : "andere;andere;andere;");
  }
}

// The share drops off while a save looks at "data.db" (the empty mount point
// shows none): that is no other program's save. The save says that the
// folder is not reachable, and nothing is put aside; the next save, once the
// folder is back, goes through. (Before, a drop in that moment put the
// records aside and ended the program.)
TEST(RecordFileOnShare, AShareThatDropsOffWhileTheSaveLooksIsNoOtherSave) {
  struct Case {
    const char* name;
    bool atTheReplace;  // else at the check before anything is written
    const char* says;
  } cases[] = {
      {"at the check", false, "Es wurde nichts gespeichert"},
      {"at the replace", true, "nicht erreichbar geworden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    const fs::path data = root / "daten";
    const fs::path away = root / "weg";
    ASSERT_TRUE(platform::CreateFolder(data));
    ShareSeams seams(true);
    RecordList records = Records(2, "alt");
    RecordFileState known;
    ASSERT_EQ(SaveRecordFileChecked(Pointers(records), data, known), SaveResult::kSaved);
    // The folder is ours until it has gone; the first look after the check
    // before writing (or the first one at all) finds it still there.
    int looks = 0;
    const int dropAtLook = c.atTheReplace ? 1000 : 1;
    platform::HoldFolder(data, [&] {
      if (++looks == dropAtLook) fs::rename(data, away);
      return platform::FolderExists(data);
    });
    SetSaveStepHook([&](SaveStep step) {
      if (step == SaveStep::kReplacing && c.atTheReplace) fs::rename(data, away);
    });
    records[0]->SetField(kTagField, "neu");
    platform::ScriptedMessageBoxes boxes;
    fs::path aside;
    EXPECT_EQ(SaveRecordFileChecked(Pointers(records), data, known, {}, &aside), SaveResult::kFailed);
    SetSaveStepHook(nullptr);
    EXPECT_TRUE(aside.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(c.says), std::string::npos) << boxes.shown()[0].text;
    EXPECT_TRUE(AsideFiles(away).empty());
    // Back again: the save goes through.
    fs::rename(away, data);
    EXPECT_EQ(SaveRecordFileChecked(Pointers(records), data, known), SaveResult::kSaved);
    platform::ReleaseHeldFolder(data);
    RecordList loaded;
    ASSERT_TRUE(LoadRecordFile(loaded, data));
    EXPECT_EQ(Tags(loaded), "neu;alt;");
  }
}
