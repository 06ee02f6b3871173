#include <gtest/gtest.h>

#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "evaluation/wasserbausteine/groessenverteilung.h"
#include "evaluation/wasserbausteine/massenverteilung.h"
#include "platform/datetime.h"
#include "platform/displayloss.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/inifile.h"
#include "platform/pdf_words.h"
#include "platform/printdriver.h"
#include "platform/terminationsignals.h"
#include "platform/textfile.h"
#include "records/dailycopies.h"
#include "records/recordfile.h"
#include "records/transfer.h"
#include "records/wbsfield.h"
#include "services/pravikapp.h"
#include "services/pravikdoc.h"
#include "services/settings.h"
#include "services/sysfuncs.h"
#include "services/versioninfo.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/mainframe.h"
#include "shell/mainview/printjob.h"
#include "shell/mainview/recordlistmodel.h"
#include "shell/start/aboutdlg.h"
#include "shell/start/lock.h"
#include "shell/start/singleinstance.h"
#include "shell/start/startup.h"
#include "shell/start/unsavedend.h"
#include "shell/start/werkauswahldlg.h"
#include "support/read_only_folder.h"
#include "support/folder_snapshot.h"
#include "support/local_time.h"
#include "support/scripted_ui_gtest.h"
#include "support/share_seams.h"
#include "support/stubs.h"
#include "support/tagged_records.h"
#include "support/temp_folder.h"
#include "tools/demo_installation.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) { return platform::ReadFileBytes(path).value_or("<missing>"); }

void SetWriteTime(const fs::path& path, std::chrono::hours age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// The id of a process that has ended.
std::string EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

fs::path CopyName(const fs::path& record, int n) {
  return record.string() + (n < 10 ? ".0" : ".") + std::to_string(n);
}

// ---------------------------------------------------------------- daily copies

// Which day a copy is due is no longer read from the file's time (the
// profile keeps it, see DailyCopiesByTheProfile): the rotation itself keeps
// at most ten, the oldest dropping out, and makes the first copy anew.
TEST(DailyCopies, RotateToAtMostTen) {
  TempFolder folder;
  const fs::path record = folder / "data.db";
  ASSERT_TRUE(WriteRecordFile(Records(1, "today"), record));
  const std::string today = Bytes(record);
  for (int n = 1; n <= 10; ++n) platform::WriteFileBytes(CopyName(record, n), "copy" + std::to_string(n));

  EXPECT_TRUE(RotateDailyCopies(record));
  EXPECT_EQ(Bytes(CopyName(record, 1)), today);
  EXPECT_EQ(Bytes(CopyName(record, 2)), "copy1");
  EXPECT_EQ(Bytes(CopyName(record, 10)), "copy9");
  EXPECT_FALSE(fs::exists(CopyName(record, 11)));

  EXPECT_TRUE(RotateDailyCopies(record));
  EXPECT_EQ(Bytes(CopyName(record, 2)), today);
  EXPECT_EQ(Bytes(CopyName(record, 3)), "copy1");

  // Without the first copy the newest is made all the same.
  fs::remove(CopyName(record, 1));
  ASSERT_TRUE(WriteRecordFile(Records(1, "changed"), record));
  EXPECT_TRUE(RotateDailyCopies(record));
  EXPECT_EQ(Bytes(CopyName(record, 1)), Bytes(record));
  EXPECT_EQ(Bytes(CopyName(record, 10)), "copy7");
}

// On a share, another computer has just saved: our cache still gives the
// old size, and the copy reads cut off until it expires. The copy is made
// again after a pause instead of failing.
TEST(DailyCopies, ACopyCutOffByAStaleCacheOnAShareIsMadeAgain) {
  TempFolder folder;
  const fs::path record = folder / "data.db";
  ASSERT_TRUE(WriteRecordFile(RecordList{}, record));
  const std::string complete = Bytes(record);
  ASSERT_TRUE(platform::WriteFileBytes(record, complete.substr(0, complete.size() - 12)));
  SetWriteTime(record, std::chrono::hours(30));
  ShareSeams seams(true);
  seams.onPause = [&](size_t) {
    ASSERT_TRUE(platform::WriteFileBytes(record, complete));
    SetWriteTime(record, std::chrono::hours(30));
  };
  platform::TestUi ui;
  RotateDailyCopies(record);
  EXPECT_EQ(seams.pauses.size(), 1u);
  EXPECT_EQ(Bytes(CopyName(record, 1)), complete);
}

TEST(DailyCopies, NoRecordFileShiftsNothing) {
  TempFolder folder;
  platform::WriteFileBytes(folder / "data.db.01", "one");
  RotateDailyCopies(folder / "data.db");
  EXPECT_EQ(Bytes(folder / "data.db.01"), "one");
  EXPECT_FALSE(fs::exists(folder / "data.db.02"));
}

// The newest copy keeps the bytes "data.db" had at the start: a save
// replaces "data.db" and leaves the copy as it was. It is a file of its own
// (before: a second name of "data.db"), so that writing into either leaves
// the other.
TEST(DailyCopies, NewestKeepsItsBytesThroughTheNextSave) {
  TempFolder folder;
  const fs::path record = folder / "data.db";
  RecordList records = demo::MakeDemoRecords();
  ASSERT_TRUE(SaveRecordFileSafely(records, folder.path()));
  const std::string yesterday = Bytes(record);
  SetWriteTime(record, std::chrono::hours(30));
  {
    platform::TestUi ui;  // no message
    RotateDailyCopies(record);
  }
  EXPECT_EQ(Bytes(DailyCopyName(record, 1)), yesterday);
  EXPECT_EQ(fs::hard_link_count(DailyCopyName(record, 1)), 1u);
  EXPECT_EQ(fs::hard_link_count(record), 1u);
  records.pop_back();
  ASSERT_TRUE(SaveRecordFileSafely(records, folder.path()));
  EXPECT_NE(Bytes(record), yesterday);
  EXPECT_EQ(Bytes(DailyCopyName(record, 1)), yesterday);
}

// A step that fails ends the rotation there: nothing is overwritten, the
// user is told, and no temporary name stays behind.
TEST(DailyCopies, AFailedStepKeepsEveryOlderGeneration) {
  TempFolder folder;
  const fs::path record = folder / "data.db";
  ASSERT_TRUE(WriteRecordFile(demo::MakeDemoRecords(), record));
  SetWriteTime(record, std::chrono::hours(30));
  for (int n = 1; n <= 10; ++n) platform::WriteFileBytes(DailyCopyName(record, n), "copy" + std::to_string(n));
  // ".06" cannot be replaced by ".05": a folder that holds a file.
  fs::remove(DailyCopyName(record, 6));
  fs::create_directory(DailyCopyName(record, 6));
  platform::WriteFileBytes(DailyCopyName(record, 6) / "x", "x");
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, DailyCopyName(record, 5).filename().string());
    RotateDailyCopies(record);
  }
  const std::map<std::string, std::string> expected = {
      {"data.db", Bytes(record)}, {"data.db.01", "copy1"}, {"data.db.02", "copy2"}, {"data.db.03", "copy3"},
      {"data.db.04", "copy4"},    {"data.db.05", "copy5"}, {"data.db.06", "<dir>"}, {"data.db.06/x", "x"},
      {"data.db.08", "copy7"},    {"data.db.09", "copy8"}, {"data.db.10", "copy9"}};
  EXPECT_EQ(FolderSnapshot(folder.path()), expected);

  // A copy that does not read as a record file is not taken: nothing moves.
  platform::WriteFileBytes(record, "no record file");
  SetWriteTime(record, std::chrono::hours(30));
  fs::remove_all(DailyCopyName(record, 6));
  const auto before = FolderSnapshot(folder.path());
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, "data.db.01");
    RotateDailyCopies(record);
  }
  EXPECT_EQ(FolderSnapshot(folder.path()), before);
}

// ---------------------------------------------------------------- data folder

TEST(DataFolder, CheckRefusesMissingFolderAndRecordFileButAcceptsSoundTemporaryCopy) {
  TempFolder folder;
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, (folder / "nowhere").string());
    EXPECT_FALSE(CheckDataFolder(folder / "nowhere"));
  }
  // A folder that never held a record file: a new plant's, most likely. The
  // refusal names the folder and the command that begins one, and says
  // nothing of copies to take back (before, that no daily copy was there).
  {
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(CheckDataFolder(folder.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string text = boxes.shown()[0].text;
    EXPECT_NE(text.find((folder / "data.db").string()), std::string::npos) << text;
    EXPECT_NE(text.find("Im Datenordner\n" + folder.path().string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("new_plant"), std::string::npos) << text;
    EXPECT_EQ(text.find("Tageskopie"), std::string::npos) << text;
  }
  // A damaged temporary copy is no substitute; the refusal names the sound
  // daily copy that can be taken back.
  platform::WriteFileBytes(folder / "data_tmp.db", "no record file");
  ASSERT_TRUE(WriteRecordFile(demo::MakeDemoRecords(), folder / "data.db.01"));
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, "Der Zugriff auf die Datei");
    EXPECT_FALSE(CheckDataFolder(folder.path()));
  }
  {
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(CheckDataFolder(folder.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string copy =
        "data.db.01 vom " +
        platform::FormatLocalTime("%d.%m.%Y %H:%M", *platform::FileModificationTime(folder / "data.db.01")) + " mit " +
        std::to_string(demo::MakeDemoRecords().size()) + " Datensätzen";
    EXPECT_NE(boxes.shown()[0].text.find(copy), std::string::npos) << boxes.shown()[0].text;
  }
  ASSERT_TRUE(WriteRecordFile(demo::MakeDemoRecords(), folder / "data_tmp.db"));
  {
    platform::TestUi ui;  // no message
    EXPECT_TRUE(CheckDataFolder(folder.path()));
  }
  EXPECT_EQ(FolderSnapshot(folder.path()).size(), 2u);  // the check itself writes nothing
}

// Where a record file has been, its loss is what the refusal is about: every
// trace of one gives the words on daily copies and no hint to a new plant.
TEST(DataFolder, ATraceOfARecordFileGivesTheWordsOnDailyCopies) {
  const std::function<void(const fs::path&)> traces[] = {
      [](const fs::path& f) { platform::WriteFileBytes(f / "data_tmp.db", "no record file"); },
      [](const fs::path& f) { platform::WriteFileBytes(f / "data.db.03", "no record file"); },
      [](const fs::path& f) { platform::WriteFileBytes(f / "data_beschaedigt_20250101_120000.db", "x"); },
      [](const fs::path& f) { platform::WriteFileBytes(f / "data_von_pc2_20250101_120000.db", "x"); },
      [](const fs::path& f) { platform::CreateFolder(f / "data.db"); },
  };
  for (const auto& leave : traces) {
    TempFolder folder;
    leave(folder.path());
    ASSERT_TRUE(HoldsRecordFileTrace(folder.path()) || fs::exists(folder / "data.db"));
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(CheckDataFolder(folder.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string text = boxes.shown()[0].text;
    EXPECT_NE(text.find("Im Datenordner liegt keine vollständige Tageskopie von data.db."), std::string::npos) << text;
    EXPECT_EQ(text.find("new_plant"), std::string::npos) << text;
  }
}

TEST(DataFolder, PrepareCreatesSubFoldersAndClearsReadOnlyFilesOneLevelDeep) {
  TempFolder folder;
  platform::CreateFolder(folder / "stat");
  platform::CreateFolder(folder / "stat" / "deep");
  for (const fs::path& file : {folder / "data.db", folder / "stat" / "a.txt", folder / "stat" / "deep" / "b.txt"}) {
    platform::WriteFileBytes(file, "x");
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  }
  PrepareDataFolder(folder.path());
  for (const char* name : {"stat", "misch", "archiv", "tmp", "ausgabe", "matdef", "unterschriften"})
    EXPECT_TRUE(platform::FolderExists(folder / name)) << name;
  auto writable = [](const fs::path& p) {
    return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  EXPECT_TRUE(writable(folder / "data.db"));
  EXPECT_TRUE(writable(folder / "stat" / "a.txt"));
  EXPECT_FALSE(writable(folder / "stat" / "deep" / "b.txt"));
}

// A record file of the data folder that is a symbolic link (a daily copy
// too: rotated along, it would be read for the sound copies and taken back
// over "data.db") refuses the start, naming each link, what it points to and
// the command that makes it a file of its own; nothing is changed.
TEST(DataFolder, ALinkedRecordFileRefusesTheStart) {
  for (const char* linked : {"data.db", "data.db.03"}) {
    SCOPED_TRACE(linked);
    TempFolder folder, elsewhere;
    ASSERT_TRUE(WriteRecordFile(demo::MakeDemoRecords(), elsewhere / "data.db"));
    if (std::string(linked) != "data.db") ASSERT_TRUE(WriteRecordFile(demo::MakeDemoRecords(), folder / "data.db"));
    fs::create_symlink(elsewhere / "data.db", folder / linked);
    const auto before = FolderSnapshot(folder.path());
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(CheckDataFolder(folder.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find(std::string(linked) + " -> " + (elsewhere / "data.db").string()), std::string::npos) << text;
    EXPECT_NE(text.find("cp --remove-destination"), std::string::npos) << text;
    EXPECT_EQ(FolderSnapshot(folder.path()), before);
  }
}

// A link in the data folder to a read-only file of the user's home (put
// there by another user of the folder) does not give that file its write
// bit back: before, the start's clearing of read-only files followed it.
TEST(DataFolder, PrepareClearsNothingThroughALink) {
  TempFolder folder, home;
  const fs::path kept = home / "read_only.txt";
  ASSERT_TRUE(platform::WriteFileBytes(kept, "x"));
  ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
  for (const fs::path& link : {folder / "kunden.dat", folder / "stat" / "a.sta"}) {
    platform::CreateFolder(link.parent_path());
    fs::create_symlink(kept, link);
  }
  PrepareDataFolder(folder.path());
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The copy that a material file rewrite cut short before its rename left
// goes at start while the material file is there; without the file it is all
// there is and stays. Before, it was never cleaned up.
TEST(LeftoverFiles, TheMaterialFileCopyGoesWhileTheFileIsThere) {
  TempFolder data;
  platform::CreateFolder(data / "matdef");
  const fs::path file = data / "matdef" / "material_def.dat";
  const fs::path copy = data / "matdef" / "material_def.dat.bak";
  platform::WriteFileBytes(copy, "DATA_START\r\nhalf");
  RemoveLeftoverTemporaryFiles(data.path());
  EXPECT_TRUE(fs::exists(copy));  // no file: kept
  platform::WriteFileBytes(file, "DATA_START\r\nDATA_STOP\r\n");
  RemoveLeftoverTemporaryFiles(data.path());
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(Bytes(file), "DATA_START\r\nDATA_STOP\r\n");
  // One that cannot be removed is named.
  platform::WriteFileBytes(copy, "x");
  platform::TestUi ui;
  ui.ExpectMessageBox(platform::IDOK, copy.string());
  {
    ReadOnlyFolder locked(data / "matdef");
    RemoveLeftoverTemporaryFiles(data.path());
  }
  ui.VerifyAllShown();
  EXPECT_TRUE(fs::exists(copy));
}

TEST(CategoryDatabase, OfferedOnlyForALargerShippedFile) {
  TempFolder program;
  TempFolder data;
  platform::CreateFolder(program / "data");
  platform::WriteFileBytes(program / "data" / "Kategorien.db", "0123456789");
  {
    platform::TestUi ui;  // the program's own "data" folder: never offered
    OfferCategoryDatabase(program.path(), program / "data");
  }
  platform::WriteFileBytes(data / "Kategorien.db", "0123456789");
  {
    platform::TestUi ui;  // same size: no question
    OfferCategoryDatabase(program.path(), data.path());
  }
  platform::WriteFileBytes(data / "Kategorien.db", "old");
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDNO, "Kategorie");
    OfferCategoryDatabase(program.path(), data.path());
    EXPECT_EQ(Bytes(data / "Kategorien.db"), "old");
    ui.ExpectMessageBox(platform::IDYES, "Kategorie");
    OfferCategoryDatabase(program.path(), data.path());
    EXPECT_EQ(Bytes(data / "Kategorien.db"), "0123456789");
  }
}

// Taken over, but the data folder takes no writes: the user is told, and the
// old database stays.
TEST(CategoryDatabase, AFailedTakeoverIsReported) {
  TempFolder program;
  TempFolder data;
  platform::CreateFolder(program / "data");
  platform::WriteFileBytes(program / "data" / "Kategorien.db", "0123456789");
  platform::WriteFileBytes(data / "Kategorien.db", "old");
  platform::TestUi ui;
  ui.ExpectMessageBox(platform::IDYES, "Kategorie");
  ui.ExpectMessageBox(platform::IDOK, "Kategorien.db");
  {
    ReadOnlyFolder locked(data.path());
    OfferCategoryDatabase(program.path(), data.path());
  }
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_NE(ui.shown()[1].text.find("Die Datei kann nicht geschrieben werden:"), std::string::npos);
  EXPECT_EQ(Bytes(data / "Kategorien.db"), "old");
}

// One version number in the title, the About box, the version dialog and on
// every printed page.
TEST(ProgramVersionShown, IsTheSameEverywhere) {
  const std::string version = ProgramVersion();
  EXPECT_EQ(version, "3.6.66");
  CPravikWinApp app;
  EXPECT_EQ(FrameTitle(app.PlantIdentity).rfind("Pravik " + version + " - ", 0), 0u);
  EXPECT_EQ(CAboutDlg::VersionLine(), "Pravik " + version + "  (" + ProgramVersionDate() + ")");
  TempFolder program;
  EXPECT_NE(ComputeVersionPageTexts(program.path(), program.path()).programs.find("pravik               " + version),
            std::string::npos);
  RecordList records = demo::MakeDemoRecords();
  CRecordPrintJob job({records.front().get()});
  ASSERT_EQ(platform::PrintToPdf(job, program / "page.pdf"), platform::PrintResult::kPrinted);
  const pdftest::PdfText pdf = pdftest::ReadPdf(program / "page.pdf");
  EXPECT_TRUE(pdf.Find(version, 1));
}

TEST(AboutBox, ShowsVersionAndTheYearOfItsDate) {
  platform::TestUi ui;
  ui.ExpectDialog(CAboutDlg::kTemplateId, [](platform::DialogDriver& d) {
    EXPECT_EQ(d.Text(CAboutDlg::kVersionLine), "Pravik 3.6.66  (18.06.2025)");
    EXPECT_NE(d.Text(CAboutDlg::kNoticeLine).find("2025"), std::string::npos);
    EXPECT_FALSE(d.Text(CAboutDlg::kContactBlock).empty());
  }, platform::IDOK);
  CPravikWinApp app;
  CStartup startup(app, {});
  startup.OnAppAbout();
}

TEST(StartupMessages, CreationFailureShowsItsValues) {
  const std::string text = CreationFailureText(true, false, false, "/daten");
  EXPECT_EQ(text, "\na= ok\nb= -\nc= -\nd= /daten/data.db");
}

// ---------------------------------------------------------------- whole start

// A demo installation in a fresh program folder, made by the tool's code.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo::MakeDemoInstallation(program_.path(), dataFolder()).ok);
    options_.programFolder = program_.path();
    options_.instanceGuardFolder = guardFolder_.path();
    options_.rescueFolder = rescueFolder_.path();
  }
  fs::path dataFolder() const { return program_ / "demo-data"; }
  fs::path lockFile() const { return dataFolder() / "lock.lck"; }
  std::string Ini(const char* section, const char* key) const {
    return ProgramProfile(dataFolder() / "pravik.ini").GetString(section, key, "<none>");
  }
  // The plant selection opens the demo plant.
  static void OpenDemoPlant(platform::TestUi& ui) {
    ui.ExpectDialog(538, [](platform::DialogDriver& d) {
      auto& dialog = static_cast<CWerkauswahlDlg&>(d.dialog());
      dialog.SelectRow(0);
    }, platform::IDOK);
  }
  // The program started on the demo plant, to be ended by a signal (the
  // session ends) once its message loop runs.
  struct RunEndedBySignal {
    explicit RunEndedBySignal(const StartupOptions& options) : startup(app, options) { OpenDemoPlant(ui); }
    // SIGTERM: gives the exit status; what went to standard error is `told`.
    int End() {
      QTimer::singleShot(0, [] { ::raise(SIGTERM); });
      ::testing::internal::CaptureStderr();
      RunMessageLoop(startup);
      const int status = startup.ExitInstance();
      told = ::testing::internal::GetCapturedStderr();
      return status;
    }
    CVersuch* Record(int row) { return startup.Frame()->view()->model()->RecordAt(row); }

    platform::TestUi ui;
    CPravikWinApp app;
    CStartup startup;
    platform::TerminationSignals sessionEnd{[this](int) { startup.EndUnattended(); }};
    std::string told;
  };

  // The next two starts after an end that nobody watched: the first tells
  // it in a message that holds `told`, the second says nothing. Gives the
  // first one's text.
  static std::string ToldAtTheNextStartOnly(const StartupOptions& options, const std::string& told) {
    std::string text;
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "the next start" : "the one after");
      platform::TestUi ui;
      OpenDemoPlant(ui);
      if (run == 0) ui.ExpectMessageBox(platform::IDOK, told);
      CPravikWinApp app;
      CStartup startup(app, options);
      EXPECT_TRUE(startup.InitInstance());
      EXPECT_EQ(startup.ExitInstance(), 0);
      if (run == 0 && !ui.shown().empty()) text = ui.shown().back().text;
    }
    return text;
  }

  TempFolder program_;
  TempFolder guardFolder_;
  TempFolder rescueFolder_;
  StartupOptions options_;
};

TEST_F(StartupTest, EndToEndThroughThePlantSelectionToTheFilledListAndBack) {
  const std::string recordsBefore = Bytes(dataFolder() / "data.db");
  // A save killed in an earlier run left its temporary file.
  const fs::path leftover = dataFolder() / (".data.db.tmp" + EndedProcessId() + "_1_0");
  platform::WriteFileBytes(leftover, "half a save");
  // The last plant's folder is another one; the chosen plant's folder is read after the selection.
  platform::CreateFolder(program_ / "old-plant");
  platform::WriteFileBytes(program_ / "datapfad.dat", (program_ / "old-plant").string() + "\r\n");
  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    CPravikWinApp app;
    CStartup startup(app, options_);
    ASSERT_TRUE(startup.InitInstance());
    EXPECT_TRUE(SameFolder(app.m_Settings.m_DataFolder, dataFolder()));
    EXPECT_EQ(app.PlantIdentity.plantName, demo::kPlantName);
    EXPECT_EQ(app.PlantIdentity.operatorNumber, demo::kOperatorNumber);
    ASSERT_NE(startup.Frame(), nullptr);
    EXPECT_TRUE(startup.Frame()->isVisible());
    EXPECT_EQ(startup.Frame()->view()->model()->RecordCount(), static_cast<int>(demo::MakeDemoRecords().size()));
    EXPECT_TRUE(fs::exists(lockFile()));
    EXPECT_TRUE(startup.HoldsLock());
    EXPECT_TRUE(platform::FolderExists(program_ / "werkeauswahl"));
    EXPECT_TRUE(platform::FolderExists(dataFolder() / "unterschriften"));
    EXPECT_TRUE(platform::FolderExists(dataFolder() / "matdef"));
    EXPECT_EQ(Bytes(dataFolder() / "data.db.01"), recordsBefore);  // the daily copy
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(Ini("Archivierung", "Ordner"), (dataFolder() / "archiv").string());  // the default, once ours
    EXPECT_EQ(startup.ExitInstance(), 0);
  }
  EXPECT_TRUE(ValidateRecordFile(dataFolder() / "data.db"));
  RecordList reloaded;
  ASSERT_TRUE(LoadRecordFile(reloaded, dataFolder()));
  EXPECT_EQ(reloaded.size(), demo::MakeDemoRecords().size());
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "heute");
  EXPECT_TRUE(SameFolder(platform::ReadTextLines(program_ / "datapfad.dat").value().at(0), dataFolder()));
}

TEST_F(StartupTest, CancelledPlantSelectionEndsTheStartBeforeTheDataFolderIsPrepared) {
  const auto before = FolderSnapshot(dataFolder());
  {
    platform::TestUi ui;
    ui.ExpectDialog(538, platform::IDCANCEL);
    CPravikWinApp app;
    CStartup startup(app, options_);
    EXPECT_FALSE(startup.InitInstance());
    EXPECT_EQ(startup.ExitInstance(), kExitStartRefused);
  }
  EXPECT_EQ(FolderSnapshot(dataFolder()), before);
}

// A refused start (lock of someone else, or a second instance) leaves the
// data folder byte for byte as the running holder has it.
TEST_F(StartupTest, RefusedStartsWriteNothingIntoTheDataFolder) {
  // The running instance's folder: its lock in place, settings without the
  // archive folder (the refused start must not write its default), and a
  // temporary file the running holder may be writing.
  platform::WriteFileBytes(lockFile(), "[other-pc][someone][01.01.2026 08:00][/opt/pravik/pravik][4242]");
  platform::WriteFileBytes(dataFolder() / (".data.db.tmp" + EndedProcessId() + "_1_0"), "being written");
  ASSERT_TRUE(platform::DeletePrivateProfileKey("Archivierung", "Ordner", dataFolder() / "pravik.ini"));
  const auto before = FolderSnapshot(dataFolder());
  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    ui.ExpectDialog(608, platform::IDOK);  // the holder's notice
    CPravikWinApp app;
    CStartup startup(app, options_);
    EXPECT_FALSE(startup.InitInstance());
    EXPECT_EQ(startup.ExitInstance(), kExitStartRefused);
  }
  EXPECT_EQ(FolderSnapshot(dataFolder()), before);

  // A second start is refused before the plant selection: neither the
  // program folder ("datapfad.dat", "configmap.dat") nor the data folder
  // changes, and no file is made anywhere.
  fs::remove(lockFile());
  const auto unlocked = FolderSnapshot(program_.path());
  SingleInstanceGuard running;
  running.SetFolder(guardFolder_.path());
  ASSERT_TRUE(running.TryAcquire());
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, "läuft bereits");
    CPravikWinApp app;
    CStartup startup(app, options_);
    EXPECT_FALSE(startup.InitInstance());
    startup.ExitInstance();
  }
  EXPECT_EQ(FolderSnapshot(program_.path()), unlocked);
  EXPECT_TRUE(fs::is_empty(rescueFolder_.path()));
}

TEST_F(StartupTest, AFailedStepAfterTheLockReleasesIt) {
  platform::WriteFileBytes(dataFolder() / "data.db", "not a record file\r\n");
  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    ui.ExpectMessageBox(platform::IDOK);  // the document's message
    CPravikWinApp app;
    CStartup startup(app, options_);
    EXPECT_FALSE(startup.InitInstance());
    EXPECT_TRUE(startup.HoldsLock());
    EXPECT_EQ(startup.ExitInstance(), kExitNoRecordFile);
  }
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "heute");
  EXPECT_EQ(Bytes(dataFolder() / "data.db"), "not a record file\r\n");
}

// A "data.db" that fails its check beside an older sound "data_tmp.db": the
// start says what it loaded instead (its date and number of records) and
// where the damaged file is kept, and the damaged file never becomes a
// daily copy, also where it stays under its name (a pipe cannot be read,
// yet a second name of it could be made).
TEST_F(StartupTest, ADamagedRecordFileBesideAnOlderTemporaryCopyIsToldAndNeverADailyCopy) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a pipe named data.db" : "a cut-off data.db");
    TempFolder program;
    const fs::path data = program / "demo-data";
    ASSERT_TRUE(demo::MakeDemoInstallation(program.path(), data).ok);
    options_.programFolder = program.path();
    RecordList all;
    ASSERT_TRUE(LoadRecordFile(all, data));
    ASSERT_GE(all.size(), 2u);
    RecordList older;
    for (size_t i = 0; i + 1 < all.size(); ++i) older.push_back(std::move(all[i]));
    ASSERT_TRUE(WriteRecordFile(older, data / "data_tmp.db"));
    SetWriteTime(data / "data_tmp.db", std::chrono::hours(30));
    // Yesterday's daily copy, sound.
    const std::string yesterday = Bytes(data / "data.db");
    platform::WriteFileBytes(data / "data.db.01", yesterday);
    SetWriteTime(data / "data.db.01", std::chrono::hours(24));
    const std::string damaged = yesterday.substr(0, yesterday.size() * 3 / 4);
    if (pipe) {
      fs::remove(data / "data.db");
      ASSERT_EQ(::mkfifo((data / "data.db").c_str(), 0600), 0);
    } else {
      platform::WriteFileBytes(data / "data.db", damaged);
    }
    // Written yesterday: a sound file would be rotated in today.
    SetWriteTime(data / "data.db", std::chrono::hours(20));

    const std::string loaded =
        "data_tmp.db vom " +
        platform::FormatLocalTime("%d.%m.%Y %H:%M", *platform::FileModificationTime(data / "data_tmp.db")) + " mit " +
        std::to_string(older.size()) + " Datensätzen";
    {
      platform::TestUi ui;
      OpenDemoPlant(ui);
      ui.ExpectMessageBox(platform::IDOK, loaded);
      CPravikWinApp app;
      CStartup startup(app, options_);
      ASSERT_TRUE(startup.InitInstance());
      EXPECT_EQ(startup.Frame()->view()->model()->RecordCount(), static_cast<int>(older.size()));
      // No generation was made of the damaged file, none pushed out.
      EXPECT_EQ(Bytes(data / "data.db.01"), yesterday);
      EXPECT_FALSE(fs::exists(data / "data.db.02"));
      EXPECT_EQ(startup.ExitInstance(), 0);
    }
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().rfind("data_beschaedigt_", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), pipe ? 0u : 1u);
    if (!pipe) { EXPECT_EQ(Bytes(kept[0]), damaged); }
    RecordList saved;
    ASSERT_TRUE(LoadRecordFile(saved, data));
    EXPECT_EQ(saved.size(), older.size());
  }
}

// "letzterAufruf" is written while the folder is still ours: the settings
// file is replaced before the lock file goes.
TEST_F(StartupTest, ShutdownWritesTheLastCallBeforeReleasingTheLock) {
  platform::TestUi ui;
  OpenDemoPlant(ui);
  CPravikWinApp app;
  CStartup startup(app, options_);
  ASSERT_TRUE(startup.InitInstance());
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dataFolder().c_str(), IN_DELETE | IN_MOVED_TO), 0);
  EXPECT_EQ(startup.ExitInstance(), 0);

  // The folder's changes in the order they happened.
  std::vector<std::pair<std::string, uint32_t>> events;
  alignas(inotify_event) char buffer[1 << 16];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->len) events.emplace_back(event->name, event->mask);
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  ptrdiff_t lastIniWrite = -1, lockRemoved = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].first == "pravik.ini" && (events[i].second & IN_MOVED_TO)) lastIniWrite = static_cast<ptrdiff_t>(i);
    if (events[i].first == "lock.lck" && (events[i].second & IN_DELETE) && lockRemoved < 0)
      lockRemoved = static_cast<ptrdiff_t>(i);
  }
  EXPECT_GE(lastIniWrite, 0);
  EXPECT_GT(lockRemoved, lastIniWrite);
  EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "heute");
}

// The user keeps the window open after a failed save at the end: however
// the message loop ended, nothing of the shutdown happens, and the loop runs
// on until the window closes.
TEST_F(StartupTest, WindowKeptOpenAfterAFailedSaveStopsTheShutdown) {
  platform::TestUi ui;
  OpenDemoPlant(ui);
  CPravikWinApp app;
  CStartup startup(app, options_);
  ASSERT_TRUE(startup.InitInstance());
  // A change to save, and a folder where the save's file must go makes the save fail.
  startup.Frame()->view()->model()->RecordAt(0)->SetValue(1, 21, "kept-open");
  const fs::path blocker = dataFolder() / "data_tmp.db";
  fs::remove(blocker);
  fs::create_directory(blocker);
  ui.ExpectMessageBox(platform::IDOK, "nicht gespeichert werden");
  ui.ExpectMessageBox(platform::IDCANCEL, "erneut gespeichert");
  // Whether the wait window stood while each box came.
  struct WaitWindowWatch : platform::MessageBoxHandler {
    platform::MessageBoxHandler* next = platform::CurrentMessageBoxHandler();
    std::vector<bool> waiting;
    int Show(const platform::MessageBoxRequest& request) override {
      CMomentBitteDlg* wait = GetApp()->WaitWindow();
      waiting.push_back(wait && wait->isVisible());
      return next->Show(request);
    }
  } watch;
  platform::SetMessageBoxHandler(&watch);
  bool lookedAtTheKeptWindow = false;
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QTimer::singleShot(300, [&] {
    lookedAtTheKeptWindow = true;
    EXPECT_TRUE(startup.Frame()->isVisible());
    EXPECT_TRUE(startup.HoldsLock());
    EXPECT_TRUE(fs::exists(lockFile()));
    EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "<none>");
    EXPECT_EQ(Ini("Layout", "Spaltenbreiten"), "<none>");
    fs::remove(blocker);
    QCoreApplication::exit(3);
  });
  EXPECT_EQ(RunMessageLoop(startup), 3);
  platform::SetMessageBoxHandler(watch.next);
  EXPECT_TRUE(lookedAtTheKeptWindow);
  // The save at the end runs under the wait window; the question comes without it.
  EXPECT_EQ(watch.waiting, (std::vector<bool>{true, false}));
  EXPECT_FALSE(startup.Frame()->isVisible());
  EXPECT_TRUE(ValidateRecordFile(blocker));
  EXPECT_EQ(startup.ExitInstance(3), 3);
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "heute");
}

// The session ends while the program runs (log-out, shutdown, Ctrl+C in a
// terminal): the program ends as closing its window does. A dialog that
// stands is cancelled, what was changed only in memory is in "data.db" and
// the lock is gone; nobody is asked, also when the save fails.
TEST_F(StartupTest, ASignalEndsTheProgramAsClosingItsWindowWithoutAsking) {
  struct Case {
    int signal;
    bool saveFails;
  } cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGTERM, true}};
  int round = 0;
  for (const Case& c : cases) {
    const std::string tag = "signal-" + std::to_string(++round);
    SCOPED_TRACE(tag + (c.saveFails ? ", the save fails" : ""));
    const fs::path blocker = dataFolder() / "data_tmp.db";
    {
      platform::TestUi ui;
      OpenDemoPlant(ui);
      CPravikWinApp app;
      CStartup startup(app, options_);
      platform::TerminationSignals sessionEnd([&startup](int) { startup.EndUnattended(); });
      ASSERT_TRUE(startup.InitInstance());
      startup.Frame()->view()->model()->RecordAt(0)->SetValue(1, 21, tag);
      if (c.saveFails) {
        fs::remove(blocker);
        fs::create_directory(blocker);
      }
      int dialogResult = -1;
      QTimer::singleShot(0, [&] {
        QDialog standing(startup.Frame());
        QTimer::singleShot(0, [&] { ::raise(c.signal); });
        dialogResult = standing.exec();
      });
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(RunMessageLoop(startup), 0);
      // A save that failed ends with its own status (before: 0, as if all
      // was well); the next start tells (AFailedSaveAtASignalIsToldAtTheNextStart).
      EXPECT_EQ(startup.ExitInstance(), c.saveFails ? kExitNotSaved : 0);
      const std::string told = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(dialogResult, QDialog::Rejected);
      EXPECT_EQ(told.find("konnte nicht gespeichert werden") != std::string::npos, c.saveFails) << told;
      EXPECT_EQ(told.find("erneut gespeichert"), std::string::npos) << told;
    }
    EXPECT_FALSE(fs::exists(lockFile()));
    EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "heute");
    EXPECT_EQ(Bytes(dataFolder() / "data.db").find(tag) != std::string::npos, !c.saveFails);
    if (c.saveFails) fs::remove(blocker);
  }
}

// "lock.lck" emptied while the program runs, then the session ends: the
// save at the end writes the lock again after a few short looks and saves,
// and the program ends within moments. (Before, every check of the folder
// waited 6.4 s and found it unreachable: the end took 84 s and saved nothing.)
TEST_F(StartupTest, ASignalAfterTheLockWasEmptiedEndsWithinMoments) {
  RunEndedBySignal run(options_);
  ASSERT_TRUE(run.startup.InitInstance());
  run.Record(0)->SetValue(1, 21, "nach-leerer-sperre");
  ASSERT_TRUE(platform::WriteFileBytes(lockFile(), ""));
  ShareSeams seams(false);
  EXPECT_EQ(run.End(), 0);
  EXPECT_EQ(run.told.find("nicht erreichbar"), std::string::npos) << run.told;
  std::chrono::milliseconds waited{0};
  for (const auto pause : seams.pauses) waited += pause;
  EXPECT_LE(waited, std::chrono::milliseconds(1000));
  EXPECT_NE(Bytes(dataFolder() / "data.db").find("nach-leerer-sperre"), std::string::npos);
  EXPECT_FALSE(fs::exists(lockFile()));
}

// The program runs while another computer saves "data.db" (its lock was
// deleted by hand): the program's next save puts its records beside it,
// tells where, and the program ends by itself, so that nobody works on
// stale records; the lock goes, the other computer's records stay. (Before,
// the save replaced "data.db" and said nothing.)
TEST_F(StartupTest, AfterAnotherComputersSaveTheRecordsGoBesideAndTheProgramEnds) {
  platform::TestUi ui;
  OpenDemoPlant(ui);
  CPravikWinApp app;
  CStartup startup(app, options_);
  ASSERT_TRUE(startup.InitInstance());
  RecordList theirs;
  ASSERT_TRUE(LoadRecordFile(theirs, dataFolder()));
  theirs[0]->SetValue(1, 21, "other-computer");
  ASSERT_TRUE(WriteRecordFile(theirs, dataFolder() / "theirs"));
  fs::rename(dataFolder() / "theirs", dataFolder() / "data.db");
  const std::string their = Bytes(dataFolder() / "data.db");

  CForm1View& view = *startup.Frame()->view();
  view.model()->RecordAt(0)->SetValue(1, 21, "this-computer");
  ui.ExpectMessageBox(platform::IDOK, "Das Programm wird jetzt beendet");
  ASSERT_TRUE(startup.Frame()->commands().Execute(32783));
  // The window closes by itself: the loop ends without anybody's doing.
  bool endedByItself = true;
  QTimer::singleShot(5000, [&] {
    endedByItself = false;
    QCoreApplication::exit(4);
  });
  EXPECT_EQ(RunMessageLoop(startup), 0);
  EXPECT_TRUE(endedByItself);
  EXPECT_EQ(startup.ExitInstance(), 0);
  ui.VerifyAllShown();
  EXPECT_EQ(Bytes(dataFolder() / "data.db"), their);
  EXPECT_FALSE(fs::exists(lockFile()));
  const std::vector<fs::path> aside = AsideFiles(dataFolder());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(ui.shown().back().text.find(aside[0].string()), std::string::npos);
  EXPECT_NE(Bytes(aside[0]).find("this-computer"), std::string::npos);
}

// A signal whose save fails: the records go into a file of their own, the
// program ends with its own status, and the next start says what was not
// saved and where the records are, once, beside what the folder holds.
// (Before, the end reported status 0 and the failure only to standard error.)
TEST_F(StartupTest, AFailedSaveAtASignalIsToldAtTheNextStart) {
  const fs::path blocker = dataFolder() / "data_tmp.db";
  std::string number;
  {
    RunEndedBySignal run(options_);
    ASSERT_TRUE(run.startup.InitInstance());
    number = run.Record(0)->GetValue(1, 0);
    run.Record(0)->SetValue(1, 21, "not-saved");
    fs::remove(blocker);
    fs::create_directory(blocker);
    EXPECT_EQ(run.End(), kExitNotSaved);
  }
  fs::remove(blocker);
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(Bytes(dataFolder() / "data.db").find("not-saved"), std::string::npos);
  const std::vector<fs::path> kept = AsideFiles(dataFolder());
  ASSERT_EQ(kept.size(), 1u);
  // Told once: the start after the next says nothing.
  const std::string text = ToldAtTheNextStartOnly(options_, "Beim letzten Ende des Programms am");
  EXPECT_NE(text.find("Beim letzten Ende des Programms am"), std::string::npos) << text;
  EXPECT_NE(text.find("konnte nicht gespeichert werden"), std::string::npos) << text;
  EXPECT_NE(text.find("Die Datensätze dieses Programms stehen in\n" + kept[0].string()), std::string::npos) << text;
  EXPECT_NE(text.find("1 Datensätze fehlen im Datenordner oder sind dort anders: " + number), std::string::npos)
      << text;
  EXPECT_NE(text.find("Geladen wurde, was der Datenordner enthält."), std::string::npos) << text;
  // Of the program that ended, not of one that still holds the data.
  EXPECT_EQ(text.find("bleiben erhalten"), std::string::npos) << text;
  EXPECT_EQ(text.find("speichern Sie erneut"), std::string::npos) << text;
}

// The session ends after another program saved "data.db": the save at the
// end puts the records beside it, and a note tells the next start on this
// folder, once, what was not saved and where the records are. A note that
// cannot be written goes to standard error; the next start then finds the
// file beside "data.db" itself, newer than "data.db", and tells it until
// "data.db" is saved again. (Before, the end only wrote to standard error,
// and the next start said nothing.)
TEST_F(StartupTest, RecordsPutAsideAtASignalAreToldAtTheNextStart) {
  for (const bool noteWritable : {true, false}) {
    SCOPED_TRACE(noteWritable ? "the note is written" : "the note cannot be written");
    TempFolder program;
    ASSERT_TRUE(demo::MakeDemoInstallation(program.path(), program / "demo-data").ok);
    StartupOptions options = options_;
    options.programFolder = program.path();
    const fs::path data = program / "demo-data";
    // A file where the rescue folder would be made: no note can go there.
    const fs::path rescue = noteWritable ? program / "rescue" : program / "rescue-file" / "nicht-gespeichert";
    options.rescueFolder = rescue;
    if (!noteWritable) { ASSERT_TRUE(platform::WriteFileBytes(program / "rescue-file", "x")); }
    std::string number, their;
    {
      RunEndedBySignal run(options);
      ASSERT_TRUE(run.startup.InitInstance());
      RecordList theirs;
      ASSERT_TRUE(LoadRecordFile(theirs, data));
      theirs[1]->SetValue(1, 21, "other-program");
      ASSERT_TRUE(WriteRecordFile(theirs, data / "theirs"));
      fs::rename(data / "theirs", data / "data.db");
      their = Bytes(data / "data.db");
      number = run.Record(0)->GetValue(1, 0);
      run.Record(0)->SetValue(1, 21, "this-program");
      EXPECT_EQ(run.End(), kExitNotSaved);
      EXPECT_EQ(run.told.find("Der Hinweis für den nächsten Start konnte nicht") != std::string::npos, !noteWritable)
          << run.told;
    }
    EXPECT_EQ(Bytes(data / "data.db"), their);
    const std::vector<fs::path> kept = AsideFiles(data);
    ASSERT_EQ(kept.size(), 1u);
    // Told once: the start after the next says nothing.
    const std::string text = ToldAtTheNextStartOnly(options, kept[0].string());
    EXPECT_NE(text.find(noteWritable ? "Beim letzten Ende des Programms am" : "konnten die Datensätze dieses Rechners"),
              std::string::npos)
        << text;
    if (noteWritable) {
      EXPECT_NE(text.find("von einem anderen Rechner oder Programm gespeichert worden"), std::string::npos) << text;
    }
    // Ours and the one the other program changed.
    EXPECT_NE(text.find("2 Datensätze fehlen im Datenordner oder sind dort anders: " + number), std::string::npos)
        << text;
    EXPECT_EQ(text.find("bleiben erhalten"), std::string::npos) << text;
  }
}

// What a start tells of records put beside "data.db" that the folder lacks
// or holds otherwise: those that their month file still holds as they are
// (a dearchiving whose save went aside) are named with that file, those the
// folder holds with a later date of the last change as changed there since
// (by another computer), the rest as before. Before, every one of them was
// "missing or different".
TEST(UnsavedRecords, NameWhatAMonthFileStillHoldsAndWhatWasChangedThereSince) {
  auto record = [](const std::string& number, const std::string& changed, const std::string& sampled) {
    auto made = std::make_unique<CVersuch>();
    made->SetValue(0, 0, "id-" + number);
    made->SetValue(basicpart::kTestNumber, number);
    made->SetValue(basicpart::kLastChange, changed);
    made->SetValue(basicpart::kSamplingDate, sampled);
    return made;
  };
  TempFolder archive;
  RecordList kept;
  kept.push_back(record("1-0001", "20250110", "20250115083000"));  // dearchived, in the month file
  kept.push_back(record("1-0002", "20250110", "20250116083000"));  // dearchived, the month file holds it otherwise
  kept.push_back(record("1-0003", "20250110", "20250201083000"));  // changed there on a later day
  kept.push_back(record("1-0004", "20250210", "20250201083000"));  // changed here later
  kept.push_back(record("1-0005", "20250110", "20250301083000"));  // missing, no month file
  RecordList inFile;
  inFile.push_back(std::make_unique<CVersuch>(*kept[0]));
  inFile.push_back(std::make_unique<CVersuch>(*kept[1]));
  inFile.back()->SetValue(basicpart::kInternalRemark, "anders");
  ASSERT_TRUE(WriteArchiveFile(archive / "arch_202501.xml", {inFile[0].get(), inFile[1].get()}, "250120120000"));
  RecordList folder;
  folder.push_back(std::make_unique<CVersuch>(*kept[2]));
  folder.back()->SetValue(basicpart::kLastChange, "20250212");
  folder.push_back(std::make_unique<CVersuch>(*kept[3]));
  folder.back()->SetValue(basicpart::kLastChange, "20250205");
  folder.push_back(record("1-0006", "20250110", "20250301083000"));  // deleted here
  std::vector<const CVersuch*> loaded;
  for (const auto& r : folder) loaded.push_back(r.get());
  EXPECT_EQ(UnsavedRecordsText(kept, loaded, archive.path()),
            "1 Datensätze fehlen im Datenordner, stehen aber noch so in der Archivdatei\n" +
                (archive / "arch_202501.xml").string() +
                "\n(sie wurden dearchiviert, aber nicht gespeichert; dearchivieren Sie den Monat 01/2025 erneut): "
                "1-0001\n"
                "1 Datensätze hat seitdem ein anderer Rechner oder ein anderes Programm geändert (ihr Änderungsdatum "
                "im Datenordner ist neuer): 1-0003 (12.02.2025, hier 10.01.2025)\n"
                "3 Datensätze fehlen im Datenordner oder sind dort anders: 1-0002, 1-0004, 1-0005\n"
                "1 Datensätze waren im Programm gelöscht und stehen noch im Datenordner: 1-0006");
  // Without an archive folder to look in, as before.
  EXPECT_EQ(UnsavedRecordsText(kept, loaded).find("Archivdatei"), std::string::npos);
}

// The records a month file holds are told by how far the month's step came:
// those the folder lacks as not yet saved after a dearchiving, and, after an
// archiving whose save did not follow, those the folder still holds as
// archived, not as deleted. Before, every one was "dearchiviert, aber nicht
// gespeichert" or "im Programm gelöscht".
TEST(UnsavedRecords, RecordsOfAMonthFileAreToldByTheMonthsStep) {
  auto record = [](const std::string& number) {
    auto made = std::make_unique<CVersuch>();
    made->SetValue(0, 0, "id-" + number);
    made->SetValue(basicpart::kTestNumber, number);
    made->SetValue(basicpart::kSamplingDate, "20250115083000");
    return made;
  };
  TempFolder archive;
  RecordList kept, folder;
  kept.push_back(record("1-0001"));    // the program's, not the folder's
  folder.push_back(record("1-0002"));  // the folder's, not the program's
  folder.push_back(record("1-0006"));  // the same, and in no month file
  const fs::path file = archive / "arch_202501.xml";
  ASSERT_TRUE(WriteArchiveFile(file, {kept[0].get(), folder[0].get()}, "250120120000"));
  const std::vector<const CVersuch*> loaded{folder[0].get(), folder[1].get()};
  const struct {
    UnfinishedStep step;
    std::string told;
  } cases[] = {
      {UnfinishedStep::kArchived,
       "1 Datensätze fehlen im Datenordner, stehen aber noch so in der Archivdatei\n" + file.string() +
           "\n(dearchivieren Sie den Monat 01/2025, um sie in den Datenordner zu übernehmen): 1-0001\n"
           "1 Datensätze stehen noch im Datenordner und so in der Archivdatei\n" + file.string() +
           "\n(der Monat 01/2025 wurde archiviert, data.db danach aber nicht mehr ohne sie gespeichert. Dearchivieren "
           "Sie ihn, dabei wird die Archivdatei gelöscht, und archivieren Sie ihn dann erneut): 1-0002\n"
           "1 Datensätze waren im Programm gelöscht und stehen noch im Datenordner: 1-0006"},
      {UnfinishedStep::kDearchived,
       "1 Datensätze fehlen im Datenordner, stehen aber noch so in der Archivdatei\n" + file.string() +
           "\n(sie wurden dearchiviert, aber nicht gespeichert; dearchivieren Sie den Monat 01/2025 erneut): 1-0001\n"
           "2 Datensätze waren im Programm gelöscht und stehen noch im Datenordner: 1-0002, 1-0006"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnsavedRecordsText(kept, loaded, archive.path(),
                                 [&c](const std::string& month) {
                                   return month == "202501" ? c.step : UnfinishedStep::kUnknown;
                                 }),
              c.told);
  }
}

// The display goes before any signal (the X server or the compositor ends
// at a log-out): the toolkit says so in a warning and ends the process right
// after it. The shutdown runs in that moment: "data.db" holds what was only
// in memory, and the lock is gone. (Before, the process ended at once.)
TEST_F(StartupTest, TheDisplaysLossSavesAndReleasesTheLock) {
  const char* warnings[] = {"The X11 connection broke (error 1). Did the X11 server die?",
                            "The Wayland connection broke. Did the Wayland compositor die?"};
  int round = 0;
  for (const char* warning : warnings) {
    SCOPED_TRACE(warning);
    const std::string tag = "display-" + std::to_string(++round);
    platform::TestUi ui;
    OpenDemoPlant(ui);
    CPravikWinApp app;
    CStartup startup(app, options_);
    int ended = 0;
    platform::DisplayLossWatch watch([&] {
      startup.EndAfterDisplayLost();
      ++ended;
    });
    ASSERT_TRUE(startup.InitInstance());
    startup.Frame()->view()->model()->RecordAt(0)->SetValue(1, 21, tag);
    qWarning("Some other warning");
    EXPECT_EQ(ended, 0);
    ::testing::internal::CaptureStderr();
    qWarning("%s", warning);
    qWarning("%s", warning);  // once
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ended, 1);
    EXPECT_NE(Bytes(dataFolder() / "data.db").find(tag), std::string::npos);
    EXPECT_FALSE(fs::exists(lockFile()));
    EXPECT_EQ(Ini("Allgemeines", "letzterAufruf"), "heute");
    EXPECT_EQ(startup.ExitInstance(), 0);
  }
}

// Another program destroys the main window (xdotool windowclose on it): the
// X server tells its owner, and the program ends as when the display goes,
// unattended: "data.db" holds what was only in memory, and the lock is gone.
// A window destroyed that is not the main window's own (Qt making a window
// anew) ends nothing. (Before, the program ran on without a window, holding
// the data folder, until a signal ended it.)
TEST_F(StartupTest, TheMainWindowDestroyedByAnotherProgramEndsTheProgramAsLosingTheDisplay) {
  for (const bool mainWindow : {true, false}) {
    SCOPED_TRACE(mainWindow ? "the main window" : "another window");
    const std::string tag = mainWindow ? "window-gone" : "window-kept";
    RunEndedBySignal run(options_);
    ASSERT_TRUE(run.startup.InitInstance());
    run.Record(0)->SetValue(1, 21, tag);
    const WId window = run.startup.Frame()->internalWinId();
    ASSERT_NE(window, 0u);
    platform::WindowLossWatch::DestroyNotify destroyed;
    destroyed.window = destroyed.event = static_cast<unsigned int>(mainWindow ? window : window + 1000);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &destroyed, &result);
    QObject fallback;
    bool endedByItself = true;
    QTimer::singleShot(1000, &fallback, [&] {
      endedByItself = false;
      QCoreApplication::exit(4);
    });
    ::testing::internal::CaptureStderr();
    RunMessageLoop(run.startup);
    EXPECT_EQ(run.startup.ExitInstance(), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(endedByItself, mainWindow);
    EXPECT_NE(Bytes(dataFolder() / "data.db").find(tag), std::string::npos);
    EXPECT_FALSE(fs::exists(lockFile()));
  }
}

// The session ends (SIGTERM) while the disk is full. Nothing changed since
// the last save: "data.db" holds every record, and the end reports no
// failure, writes no note and ends with status 0; the next start says
// nothing. Tried ten times over, as the fault showed in two of ten. With a
// change, the failure is told, naming the full disk, also where the note for
// the next start cannot be written. (Before, the end with nothing to save
// said that the database could not be saved, ended with status 3, and the
// next start warned of missing changes.)
TEST_F(StartupTest, AnEndWithNothingToSaveOnAFullDiskReportsNoFailure) {
  struct Case {
    const char* name;
    bool changed;
    int rounds;
  } cases[] = {{"nothing changed since the last save", false, 10}, {"a record changed", true, 1}};
  for (const Case& c : cases) {
    for (int round = 1; round <= c.rounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      const std::string saved = "saved-" + std::to_string(round);
      {
        RunEndedBySignal run(options_);
        ASSERT_TRUE(run.startup.InitInstance());
        run.Record(0)->SetValue(1, 21, saved);
        ASSERT_TRUE(run.startup.Frame()->view()->SaveAllRecords());
        if (c.changed) run.Record(0)->SetValue(1, 21, "not-saved");
        platform::SetWriteOpenOverride([](const fs::path&) { return ENOSPC; });
        // The settings cannot be kept either: said once, with the reason.
        run.ui.ExpectMessageBox(platform::IDOK, "Auf dem Datenträger ist kein Platz mehr.");
        EXPECT_FALSE(run.app.WriteProfileString("Allgemeines", "Runde", std::to_string(round)));
        run.ui.VerifyAllShown();
        const int status = run.End();
        platform::SetWriteOpenOverride(nullptr);
        EXPECT_EQ(status, c.changed ? kExitNotSaved : 0);
        EXPECT_EQ(run.told.find("Die Datenbank konnte nicht gespeichert werden") != std::string::npos, c.changed)
            << run.told;
        if (c.changed) {
          EXPECT_NE(run.told.find("Die Datenbank konnte nicht gespeichert werden: Auf dem Datenträger ist kein Platz "
                                  "mehr."),
                    std::string::npos)
              << run.told;
          EXPECT_NE(run.told.find("Der Hinweis für den nächsten Start konnte nicht"), std::string::npos) << run.told;
          EXPECT_NE(run.told.find("Auf dem Datenträger war kein Platz mehr."), std::string::npos) << run.told;
        }

      }
      EXPECT_NE(Bytes(dataFolder() / "data.db").find(saved), std::string::npos);
      EXPECT_FALSE(fs::exists(lockFile()));
      EXPECT_TRUE(fs::is_empty(rescueFolder_.path()));
      if (c.changed) continue;
      platform::TestUi ui;  // no message
      OpenDemoPlant(ui);
      CPravikWinApp app;
      CStartup startup(app, options_);
      EXPECT_TRUE(startup.InitInstance());
      EXPECT_EQ(startup.ExitInstance(), 0);
    }
  }
}

// The first start of a day takes the day's copy, and the run is killed
// before its first save. The README's way back to an earlier copy ("cp -p
// data.db.02 data.db") writes into "data.db" itself: the day's first state
// stays in "data.db.01", a file of its own; so also where an earlier version
// left ".01" a second name of "data.db" (a hard link): the start gives it a
// file of its own. (Before, ".01" was that second name, the restore made it
// the older copy too, and the state at the start of the day was in no file.)
TEST_F(StartupTest, TheReadmesRestoreAfterAKilledRunKeepsTheDaysFirstState) {
  for (const bool linkOfAnEarlierVersion : {false, true}) {
    SCOPED_TRACE(linkOfAnEarlierVersion ? "a second name an earlier version made" : "the copy of the first start");
    TempFolder program;
    ASSERT_TRUE(demo::MakeDemoInstallation(program.path(), program / "demo-data").ok);
    StartupOptions options = options_;
    options.programFolder = program.path();
    const fs::path record = program / "demo-data" / "data.db";
    const std::string morning = Bytes(record);
    RecordList yesterdays = demo::MakeDemoRecords();
    yesterdays.pop_back();
    ASSERT_TRUE(WriteRecordFile(yesterdays, DailyCopyName(record, linkOfAnEarlierVersion ? 2 : 1)));
    const std::string yesterday = Bytes(DailyCopyName(record, linkOfAnEarlierVersion ? 2 : 1));
    if (linkOfAnEarlierVersion) fs::create_hard_link(record, DailyCopyName(record, 1));
    {
      platform::TestUi ui;
      OpenDemoPlant(ui);
      CPravikWinApp app;
      CStartup startup(app, options);
      ASSERT_TRUE(startup.InitInstance());
      // Killed: the end saves nothing.
      startup.Frame()->SetCloseWithoutSaving();
      startup.ExitInstance();
    }
    ASSERT_EQ(Bytes(DailyCopyName(record, 1)), morning);
    ASSERT_EQ(Bytes(DailyCopyName(record, 2)), yesterday);
    const std::string restore = "cp -p '" + DailyCopyName(record, 2).string() + "' '" + record.string() + "'";
    ASSERT_EQ(std::system(restore.c_str()), 0);
    EXPECT_EQ(Bytes(record), yesterday);
    EXPECT_EQ(Bytes(DailyCopyName(record, 1)), morning);
    EXPECT_EQ(fs::hard_link_count(DailyCopyName(record, 1)), 1u);
  }
}

// One daily copy for each day on which the records changed, decided by the
// day of the newest copy the program made (the profile keeps it), never by
// the file's time: a program left open over midnight keeps the day before
// at its first save of the new day, and a file time a day off (a file
// server's clock) makes no start rotate the copies again. (Before: the copy
// was made only at a start, when "data.db" bore another date than today.)
TEST_F(StartupTest, OneDailyCopyForEachDayOnWhichTheRecordsChanged) {
  PinnedClock clock(LocalTime(2025, 6, 16, 7, 0));
  const fs::path record = dataFolder() / "data.db";
  auto run = [&](std::time_t when, const char* tag, std::function<void(CForm1View&)> more = {}) {
    platform::SetClockOverride(when);
    platform::TestUi ui;
    OpenDemoPlant(ui);
    CPravikWinApp app;
    CStartup startup(app, options_);
    ASSERT_TRUE(startup.InitInstance());
    CForm1View& view = *startup.Frame()->view();
    if (tag) {
      view.model()->RecordAt(0)->SetValue(1, 21, tag);
      ASSERT_TRUE(view.SaveAllRecords());
    }
    if (more) more(view);
    EXPECT_EQ(startup.ExitInstance(), 0);
  };
  auto tagOf = [](const std::string& bytes) -> std::string {
    for (const char* tag : {"XMONX", "XABDX", "XDIEX"})
      if (bytes.find(tag) != std::string::npos) return tag;
    return "start";
  };
  auto generations = [&] {
    std::string held;
    for (int n = 1; n <= 10 && fs::exists(DailyCopyName(record, n)); ++n) held += tagOf(Bytes(DailyCopyName(record, n))) + ";";
    return held;
  };
  // Monday: the first start keeps the state before the day's work.
  run(LocalTime(2025, 6, 16, 7, 0), "XMONX");
  EXPECT_EQ(generations(), "start;");
  // Monday evening, and left open over midnight: the first save on Tuesday
  // keeps Monday's last state first.
  run(LocalTime(2025, 6, 16, 18, 0), "XABDX", [&](CForm1View& view) {
    platform::SetClockOverride(LocalTime(2025, 6, 17, 0, 5));
    view.model()->RecordAt(0)->SetValue(1, 21, "XDIEX");
    ASSERT_TRUE(view.SaveAllRecords());
  });
  EXPECT_EQ(generations(), "XABDX;start;");
  // More starts on Tuesday, the file's time a day off each time: nothing moves.
  for (int i = 0; i < 4; ++i) {
    SetWriteTime(record, std::chrono::hours(30));
    run(LocalTime(2025, 6, 17, 9 + i, 0), nullptr);
  }
  EXPECT_EQ(generations(), "XABDX;start;");
  // Wednesday: the first start keeps Tuesday's state.
  run(LocalTime(2025, 6, 18, 8, 0), nullptr);
  EXPECT_EQ(generations(), "XDIEX;XABDX;start;");
  // Thursday without a change since: the newest copy holds that state already.
  run(LocalTime(2025, 6, 19, 8, 0), nullptr);
  EXPECT_EQ(generations(), "XDIEX;XABDX;start;");
}

// "pravik.ini" that the lab's user may read but not replace: it belongs to
// another user (the administrator) in a shared folder with the sticky bit.
// Four starts on one day, with or without saves between them, take one daily
// copy: none while "data.db.01" holds what "data.db" holds, and none while
// "data.db.01" was made today by the clock of the folder's disk. The message
// about the settings says so. (Before, every start rotated the copies, and
// those of earlier days were pushed out.)
TEST_F(StartupTest, FourStartsWithSettingsThatCannotBeWrittenMakeOneDailyCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving the settings to another user needs root";
  constexpr uid_t kOrdinaryUser = 65534;
  // The folder's clock decides the day: the four starts must not span a midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  if (local.tm_hour == 23 && local.tm_min == 59) std::this_thread::sleep_for(std::chrono::seconds(61 - local.tm_sec));
  for (const bool saves : {false, true}) {
    SCOPED_TRACE(saves ? "a save at every start" : "no saves");
    TempFolder program;
    ASSERT_TRUE(demo::MakeDemoInstallation(program.path(), program / "demo-data").ok);
    const fs::path data = program / "demo-data";
    const fs::path record = data / "data.db";
    StartupOptions options = options_;
    options.programFolder = program.path();
    options.skipInstanceGuard = true;
    options.rescueFolder = program / "rescue";
    // Yesterday's copy, and the profile's day of an earlier copy.
    RecordList older;
    ASSERT_TRUE(LoadRecordFile(older, data));
    older[0]->SetValue(1, 21, "XYESTERDAYX");
    ASSERT_TRUE(WriteRecordFile(older, CopyName(record, 1)));
    SetWriteTime(CopyName(record, 1), std::chrono::hours(30));
    ASSERT_TRUE(ProgramProfile(data / "pravik.ini").WriteString("Allgemeines", "Tageskopie", "20250101 00000000000000ab"));
    for (const auto& entry : fs::recursive_directory_iterator(program.path())) {
      ASSERT_EQ(::lchown(entry.path().c_str(), kOrdinaryUser, static_cast<gid_t>(-1)), 0);
    }
    ASSERT_EQ(::chown(program.path().c_str(), kOrdinaryUser, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chown(data.c_str(), 0, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(data.c_str(), 01777), 0);
    ASSERT_EQ(::chown((data / "pravik.ini").c_str(), 0, static_cast<gid_t>(-1)), 0);
    const std::string atFirstStart = Bytes(record);
    for (int start = 1; start <= 4; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      ::setfsuid(kOrdinaryUser);
      {
        platform::TestUi ui;
        OpenDemoPlant(ui);
        ui.ExpectMessageBox(platform::IDOK, "Die Tageskopie von data.db wird deshalb nach dem Tag der neuesten Kopie");
        CPravikWinApp app;
        CStartup startup(app, options);
        EXPECT_TRUE(startup.InitInstance());
        if (saves && startup.Frame()) {
          startup.Frame()->view()->model()->RecordAt(0)->SetValue(1, 21, "XSTART" + std::to_string(start) + "X");
          EXPECT_TRUE(startup.Frame()->view()->SaveAllRecords());
        }
        EXPECT_EQ(startup.ExitInstance(), 0);
        ui.VerifyAllShown();
      }
      ::setfsuid(0);
    }
    EXPECT_EQ(ProgramProfile(data / "pravik.ini").GetString("Allgemeines", "Tageskopie", ""), "20250101 00000000000000ab");
    EXPECT_TRUE(Bytes(CopyName(record, 1)) == atFirstStart);  // (the bytes are too many to print)
    EXPECT_NE(Bytes(CopyName(record, 2)).find("XYESTERDAYX"), std::string::npos);
    EXPECT_FALSE(fs::exists(CopyName(record, 3)));
    EXPECT_EQ(Bytes(record).find("XSTART4X") != std::string::npos, saves);
  }
}

// The day's claim in "pravik.ini" names the process making the copy until
// the copy is in place; older versions wrote and read the day and the
// fingerprint alone, and read a claim so too.
TEST(DailyCopies, TheClaimOfACopyUnderWayNamesItsProcess) {
  struct Case {
    const char* text;
    const char* day;
    std::uint64_t fingerprint;
    std::optional<SieveProgramRun> maker;
  } cases[] = {
      {"20250616 00000000000000ab", "20250616", 0xab, std::nullopt},
      {"20250616 00000000000000ab labor-2 4711 1f2e-3d/98765", "20250616", 0xab,
       SieveProgramRun{"labor-2", 4711, "1f2e-3d/98765"}},
      {"20250616 00000000000000ab Labor PC 2 4711 1f2e-3d/98765", "20250616", 0xab,
       SieveProgramRun{"Labor PC 2", 4711, "1f2e-3d/98765"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NewestDailyCopy read = ParseNewestDailyCopy(c.text);
    EXPECT_EQ(read.day, c.day);
    EXPECT_EQ(read.fingerprint, c.fingerprint);
    EXPECT_EQ(read.maker, c.maker);
    EXPECT_EQ(FormatNewestDailyCopy(read), c.text);
  }
}

namespace {

// The copy's process as the claim names it, of a process of this computer.
SieveProgramRun RunOf(pid_t pid) {
  return {KeptComputerName(GetLocalComputerName()), static_cast<long>(pid), LocalProcessStartMark(pid)};
}

// "data.db.01" as yesterday's copy of the folder's records (the first one
// tagged "XYESTERDAYX"); its bytes.
std::string WriteYesterdaysCopy(const fs::path& dataFolder) {
  RecordList older;
  EXPECT_TRUE(LoadRecordFile(older, dataFolder));
  if (older.empty()) return {};
  older[0]->SetValue(1, 21, "XYESTERDAYX");
  EXPECT_TRUE(WriteRecordFile(older, CopyName(dataFolder / "data.db", 1)));
  return Bytes(CopyName(dataFolder / "data.db", 1));
}

}  // namespace

// A start killed during the day's first copy (kill -9, a crash, a power
// cut) leaves the day's claim naming a process that no longer runs, and
// "data.db.01" still yesterday's: the next start makes the day's copy, which
// holds the morning's state. (Before, the claim counted as the day's copy:
// the morning was in no copy, and ".01" held the day before.)
TEST_F(StartupTest, AStartKilledDuringTheDaysFirstCopyLeavesTheCopyToTheNextStart) {
  PinnedClock clock(LocalTime(2025, 6, 16, 7, 0));
  const fs::path record = dataFolder() / "data.db";
  const std::string yesterday = WriteYesterdaysCopy(dataFolder());
  ASSERT_FALSE(yesterday.empty());
  ASSERT_TRUE(ProgramProfile(dataFolder() / "pravik.ini").WriteString("Allgemeines", "Tageskopie",
                                                                     "20250615 00000000000000ab"));
  const std::string morning = Bytes(record);

  // A start that gets as far as the daily copy and is killed once the copy
  // has begun.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    platform::SetWriteOpenOverride([&](const fs::path& path) {
      if (path.filename().string().starts_with(".data.db.01.tmp")) {
        (void)::write(ready[1], "x", 1);
        for (;;) ::pause();
      }
      return 0;
    });
    platform::TestUi quiet;
    CPravikWinApp app;
    app.m_Settings.m_DataFolder = dataFolder();
    app.m_Settings.m_IniPath = dataFolder() / "pravik.ini";
    CPravikDoc doc;
    if (doc.OnNewDocument()) doc.MakeDailyCopyIfDue();
    ::_exit(3);
  }
  ::close(ready[1]);
  pollfd copying{ready[0], POLLIN, 0};
  const bool begun = ::poll(&copying, 1, 60000) == 1;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ASSERT_TRUE(begun) << "the copy never began";
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(Bytes(CopyName(record, 1)) == yesterday);

  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    CPravikWinApp app;
    CStartup startup(app, options_);
    ASSERT_TRUE(startup.InitInstance());
    EXPECT_EQ(startup.ExitInstance(), 0);
  }
  // (The bytes are too many to print.)
  EXPECT_TRUE(Bytes(CopyName(record, 1)) == morning);
  EXPECT_TRUE(Bytes(CopyName(record, 2)) == yesterday);
  EXPECT_FALSE(fs::exists(CopyName(record, 3)));
  const NewestDailyCopy kept = ParseNewestDailyCopy(Ini("Allgemeines", "Tageskopie"));
  EXPECT_EQ(kept.day, "20250616");
  EXPECT_FALSE(kept.maker) << Ini("Allgemeines", "Tageskopie");
}

// The claim of a process of this computer that still runs (a copy under
// way, here a process that never ends it) is not taken over by a start, nor
// by its saves, while that process runs; once it has ended without putting
// its copy in place, the next save makes the day's copy of the state the
// records had before it. (Before, any claim of the day counted as its copy.)
TEST_F(StartupTest, TheDaysClaimOfAProcessStillCopyingIsNotTakenOver) {
  PinnedClock clock(LocalTime(2025, 6, 16, 7, 0));
  const fs::path record = dataFolder() / "data.db";
  const std::string yesterday = WriteYesterdaysCopy(dataFolder());
  ASSERT_FALSE(yesterday.empty());
  const std::string morning = Bytes(record);
  const pid_t copying = ::fork();
  ASSERT_GE(copying, 0);
  if (copying == 0) {
    for (;;) ::pause();
  }
  const std::string claim = FormatNewestDailyCopy({"20250616", 0xab, RunOf(copying)});
  ASSERT_TRUE(ProgramProfile(dataFolder() / "pravik.ini").WriteString("Allgemeines", "Tageskopie", claim));

  platform::TestUi ui;
  OpenDemoPlant(ui);
  CPravikWinApp app;
  CStartup startup(app, options_);
  ASSERT_TRUE(startup.InitInstance());
  CForm1View& view = *startup.Frame()->view();
  view.model()->RecordAt(0)->SetValue(1, 21, "XFIRSTX");
  EXPECT_TRUE(view.SaveAllRecords());
  EXPECT_TRUE(Bytes(CopyName(record, 1)) == yesterday);
  EXPECT_FALSE(fs::exists(CopyName(record, 2)));
  EXPECT_EQ(Ini("Allgemeines", "Tageskopie"), claim);

  ::kill(copying, SIGKILL);
  ::waitpid(copying, nullptr, 0);
  const std::string beforeTheSave = Bytes(record);
  view.model()->RecordAt(0)->SetValue(1, 21, "XSECONDX");
  EXPECT_TRUE(view.SaveAllRecords());
  EXPECT_TRUE(Bytes(CopyName(record, 1)) == beforeTheSave);
  EXPECT_FALSE(beforeTheSave == morning);
  EXPECT_TRUE(Bytes(CopyName(record, 2)) == yesterday);
  const NewestDailyCopy kept = ParseNewestDailyCopy(Ini("Allgemeines", "Tageskopie"));
  EXPECT_EQ(kept.day, "20250616");
  EXPECT_FALSE(kept.maker) << Ini("Allgemeines", "Tageskopie");
  EXPECT_EQ(startup.ExitInstance(), 0);
}

// The data folder below the mount point of a share, as the README advises;
// the share drops off while the program runs (the mount point stays,
// empty). Every command that needs the data folder says that the folder,
// named, is not reachable, and writes nothing: no folder under the empty
// mount point, nothing in the folder when the share is back. The first save
// says only that nothing was saved. (Before: the export made "werk1/transfer"
// under the mount point and refused the file without a reason, "Neue
// Prüfnummer" said that there was no file of the plant's own materials and
// offered no built-in ones, the first save told of window positions and
// daily copies.)
TEST_F(StartupTest, WhileTheShareIsAwayEveryCommandNamesTheFolderAndWritesNothing) {
  TempFolder program;
  const fs::path mount = program / "mnt";
  const fs::path data = mount / "werk1";
  ASSERT_TRUE(platform::CreateFolder(mount));
  ASSERT_TRUE(demo::MakeDemoInstallation(program.path(), data).ok);
  StartupOptions options = options_;
  options.programFolder = program.path();
  platform::TestUi ui;
  OpenDemoPlant(ui);
  CPravikWinApp app;
  CStartup startup(app, options);
  ASSERT_TRUE(startup.InitInstance());
  CForm1View& view = *startup.Frame()->view();
  view.SelectRows({0}, true);
  ASSERT_TRUE(SpinUntil([&view] { return !view.SelectionEvaluationPending(); }));
  ui.VerifyAllShown();

  // The share drops off: the mount point stays, empty.
  const fs::path away = program / "mnt.weg";
  fs::rename(mount, away);
  fs::create_directory(mount);
  const auto before = FolderSnapshotWithStamps(away);
  const std::string notReachable = "Der Datenordner\n" + data.string() + "\nist nicht erreichbar";
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Neue Prüfnummer", [&] { view.OnNeuePruefnummer(); }},
      {"Exportieren der mark. Datensätze", [&] { view.OnExportieren(); }},
      {"Importieren", [&] { view.OnImportieren(); }},
      {"Material neu zuordnen", [&] { view.OnMaterialNeuZuordnen(); }},
      {"Materialdefinition aus Prüfnummer extrahieren", [&] { view.OnMaterialdefinitionExtrahieren(); }},
      {"Zeitraumstatistik", [&] { view.OnZeitraumstatistik(); }},
      {"Materialstatistik", [&] { view.OnMaterialstatistik(); }},
      {"Mischmodul", [&] { view.OnMischmodul(); }},
      {"Mischungsverwaltung", [&] { view.OnMischungsverwaltung(); }},
      {"Allgemeine Einstellungen", [&] { view.OnAllgemeineEinstellungen(); }},
      {"Einstellungen für neue Prüfnummern", [&] { view.OnEinstellungenNeuePruefnummern(); }},
      {"Einstellungen für Statistiken", [&] { view.OnEinstellungenStatistiken(); }},
      {"Sieblinie", [&] { view.StartSieveProgram(); }},
  };
  for (const auto& [name, run] : commands) {
    SCOPED_TRACE(name);
    ui.ExpectMessageBox(platform::IDOK, notReachable);
    run();
    ui.VerifyAllShown();
  }
  // The first save: only that nothing was saved.
  ui.ExpectMessageBox(platform::IDOK, notReachable + " oder nicht mehr der Ordner, der beim Programmstart gesperrt "
                                                     "wurde. Es wurde nichts gespeichert.");
  view.model()->RecordAt(0)->SetValue(1, 21, "XAWAYX");
  EXPECT_FALSE(view.SaveAllRecords());
  ui.VerifyAllShown();
  EXPECT_TRUE(fs::is_empty(mount));
  EXPECT_TRUE(FolderSnapshotWithStamps(away) == before);

  // Back again: the save reaches the folder.
  fs::remove(mount);
  fs::rename(away, mount);
  EXPECT_TRUE(view.SaveAllRecords());
  EXPECT_NE(Bytes(data / "data.db").find("XAWAYX"), std::string::npos);

  // Away once more, and the program closes: its save says that nothing was
  // saved and asks whether to try again, and nothing else (the window's
  // place and the list's columns are not kept, which is no fault of
  // "pravik.ini").
  view.model()->RecordAt(0)->SetValue(1, 21, "XCLOSEX");
  fs::rename(mount, away);
  fs::create_directory(mount);
  ui.ExpectMessageBox(platform::IDOK, notReachable + " oder nicht mehr der Ordner");
  ui.ExpectMessageBox(platform::IDNO, "Sollen die Daten erneut gespeichert werden?");
  startup.ExitInstance();
  ui.VerifyAllShown();
  EXPECT_TRUE(fs::is_empty(mount));
  EXPECT_EQ(Bytes(away / "werk1" / "data.db").find("XCLOSEX"), std::string::npos);
}

TEST_F(StartupTest, WithoutPlantsTheStartKeepsTheFolderAndLeavesTheIdentityEmpty) {
  fs::remove(program_ / "werk.dat");
  {
    platform::TestUi ui;  // no selection dialog
    CPravikWinApp app;
    CStartup startup(app, options_);
    ASSERT_TRUE(startup.InitInstance());
    EXPECT_TRUE(app.PlantIdentity.plantNumber.empty());
    EXPECT_EQ(startup.Frame()->view()->model()->RecordCount(), static_cast<int>(demo::MakeDemoRecords().size()));
    startup.ExitInstance();
  }
  EXPECT_FALSE(fs::exists(program_ / "werkeauswahl" / "configmap.dat"));
  EXPECT_FALSE(fs::exists(lockFile()));
}

// A program folder in which no plant is set up yet (a fresh installation:
// no "werk.dat", no "datapfad.dat"): the start says so, names the command
// that sets one up and the README's section, and ends having written
// nothing. Before, it said "Kein Zugriff auf Daten-Ordner" with the program
// folder's "data". A program folder whose own "data" holds the records
// still opens them.
TEST_F(StartupTest, WithoutAnyPlantSetUpTheStartSaysWhoSetsOneUp) {
  const struct {
    const char* name;
    bool installed;  // the program folder cannot be written by the user
  } cases[] = {{"installed", true}, {"a program folder of the user's own", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder fresh;
    ASSERT_TRUE(platform::CreateFolder(fresh / "werkeauswahl"));
    StartupOptions options = options_;
    options.programFolder = fresh.path();
    options.skipInstanceGuard = true;
    const auto before = FolderSnapshotWithStamps(fresh.path());
    {
      std::optional<ReadOnlyFolder> locked;
      if (c.installed) locked.emplace(fresh.path());
      platform::TestUi ui;
      ui.ExpectMessageBox(platform::IDOK, "noch kein Werk eingerichtet");
      CPravikWinApp app;
      CStartup startup(app, options);
      EXPECT_FALSE(startup.InitInstance());
      EXPECT_EQ(startup.ExitInstance(), kExitStartRefused);
      ui.VerifyAllShown();
      ASSERT_EQ(ui.shown().size(), 1u);
      const std::string& text = ui.shown()[0].text;
      EXPECT_NE(text.find(fresh.path().string() + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find("README, Abschnitt \"Installing at a lab\""), std::string::npos) << text;
      const std::string command = (fresh / "new_plant").string() + " --key";
      EXPECT_NE(text.find(c.installed ? "sudo " + command : "\n" + command), std::string::npos) << text;
      EXPECT_EQ(ui.shown()[0].title, "Kein Werk eingerichtet");
    }
    EXPECT_EQ(FolderSnapshotWithStamps(fresh.path()), before);
  }
  // The records in the program folder's own "data" are a plant's, as ever.
  TempFolder own;
  ASSERT_TRUE(platform::CreateFolder(own / "data"));
  ASSERT_TRUE(WriteRecordFile(demo::MakeDemoRecords(), own / "data" / "data.db"));
  StartupOptions options = options_;
  options.programFolder = own.path();
  platform::TestUi ui;  // no word
  CPravikWinApp app;
  CStartup startup(app, options);
  ASSERT_TRUE(startup.InitInstance());
  EXPECT_EQ(startup.Frame()->view()->model()->RecordCount(), static_cast<int>(demo::MakeDemoRecords().size()));
  EXPECT_EQ(startup.ExitInstance(), 0);
}

// The default settings that the start writes cannot be written (a folder
// stands where "pravik.ini" belongs): the user is told, once for the whole
// run with its shutdown writes; the start goes on. Before, nothing was said.
TEST_F(StartupTest, SettingsThatCannotBeWrittenAreToldOnce) {
  fs::remove(program_ / "werk.dat");
  fs::remove(dataFolder() / "pravik.ini");
  fs::create_directory(dataFolder() / "pravik.ini");
  platform::TestUi ui;
  platform::ScriptedMessageBoxes boxes;
  auto count = [&boxes](const char* text) {
    return std::count_if(boxes.shown().begin(), boxes.shown().end(),
                         [text](const auto& box) { return box.text.find(text) != std::string::npos; });
  };
  {
    CPravikWinApp app;
    CStartup startup(app, options_);
    ASSERT_TRUE(startup.InitInstance());
    EXPECT_EQ(count("kann nicht geschrieben werden"), 1);  // told at the start
    EXPECT_EQ(startup.ExitInstance(), 0);
  }
  EXPECT_EQ(count("kann nicht geschrieben werden"), 1);  // and only then
  EXPECT_EQ(count("ist keine gewöhnliche Datei"), 1);    // the folder is named when the settings are first read
  EXPECT_EQ(count("kann nicht geschrieben werden") + count("ist keine gewöhnliche Datei"),
            static_cast<long>(boxes.shown().size()));
}

// ---------------------------------------------------------------- demo installation

// The armourstone entry of a demo record computed anew from its stored
// inputs, as its sheet would store it: the same field 26, and the status it
// gives stands in the record's list of marks. The form it has is counted.
void ExpectArmourstoneAsStored(const CVersuch& r, std::map<WBSForm, int>& forms) {
  const std::string field = r.GetField(26);
  const WBSForm form = GetWBSForm(field);
  ++forms[form];
  if (form == WBSForm::kNone) return;
  std::string again = field;
  std::string status;
  if (form == WBSForm::kSize) {
    const WBSSizeData sieving = ReadWBSSizeData(field);
    const SizeDistributionResult sized = StoreSizeDistribution({sieving.residues, sieving.category});
    WriteWBSSizeData(again, sized.data);
    status = sized.status;
    const WBSShapeData shape = ReadWBSShapeData(field);
    const StoneShapeResult shaped =
        ComputeStoneShape({shape.categoryIndex, shape.limit, shape.lengths, shape.thicknesses});
    WriteWBSShapeData(again, StoneShapeData(shaped, shape.categoryIndex, shape.categoryName));
    EXPECT_EQ(sieving.category, "CP 90/250");
    EXPECT_EQ(sized.data.requirements.size(), 5u);
    EXPECT_EQ(shape.validCount, "40");
    EXPECT_GT(shaped.bad, 0);
    EXPECT_EQ(shape.met, "1");
  } else {
    const WBSMassData weighing = ReadWBSMassData(field);
    const MassDistributionResult weighed =
        ComputeMassDistribution({weighing.masses, weighing.lengths, weighing.thicknesses, weighing.dust,
                                 weighing.category, std::stoi(weighing.massClass)});
    WriteWBSMassData(again, weighed.data);
    status = weighed.status;
    EXPECT_EQ(weighing.category, "LMA 5/40");
    EXPECT_EQ(weighed.validCount, 30);
    EXPECT_GT(weighed.badCount, 0);
    EXPECT_TRUE(weighed.lightMet);
  }
  EXPECT_EQ(again, field);
  EXPECT_EQ(status, "8");
  EXPECT_NE(r.GetField(29).find("[VA_WBS:" + status + "]"), std::string::npos) << r.GetField(29);
}

// The side tests of a demo track ballast: each with its status, its figures
// following from the stored masses.
void ExpectBallastSideTests(const CVersuch& r) {
  SCOPED_TRACE(r.GetValue(1, 0));
  for (const char* key :
       {"VA_GS_KORNFORM", "VA_GS_PLATTIGKEIT", "VA_GS_LAENGER100", "VA_GS_REINHEIT", "VA_GS_WASSER", "VA_GS_KRISTALL"}) {
    const std::string list = r.GetTestStatusList();
    EXPECT_TRUE(list.find(std::string("[") + key + ":8]") != std::string::npos ||
                list.find(std::string("[") + key + ":9]") != std::string::npos)
        << key << " " << list;
  }
  auto number = [&r](int field, int part) { return ParseNumber(r.GetValue(field, part)); };
  const double sample = number(18, 2);
  ASSERT_GT(sample, 20000);
  EXPECT_NEAR(number(16, 0), number(16, 10) * 100 / sample, 0.05);
  EXPECT_NEAR(number(14, 2), number(14, 1) * 100 / sample, 0.05);
  EXPECT_NEAR(number(12, 1), number(12, 17) * 100 / number(12, 16), 0.05);
  EXPECT_NEAR(number(23, 1), number(23, 17) * 100 / number(23, 16), 0.05);
  // Five stones, 100 x (wet - dry) / dry each, and their mean.
  double sum = 0;
  for (int j = 0; j < 5; ++j) {
    const std::string row = r.GetValue(17, 10 + j);
    const double dry = ParseNumber(StrGetFieldS(row, "@", 1)), wet = ParseNumber(StrGetFieldS(row, "@", 2));
    EXPECT_NEAR(ParseNumber(StrGetFieldS(row, "@", 4)), (wet - dry) * 100 / dry, 0.006);
    sum += (wet - dry) * 100 / dry;
  }
  EXPECT_NEAR(number(17, 4), sum / 5, 0.006);
  // Crystallisation: the loss of both classes in % of their initial masses.
  EXPECT_NEAR(number(13, 13), number(13, 3) + number(13, 8), 0.05);
  EXPECT_NEAR(number(13, 16), (number(13, 13) - number(13, 14)) * 100 / number(13, 13), 0.05);
  EXPECT_EQ(r.GetValue(13, 17), number(13, 16) <= 3.0 ? "1" : "0");
}

TEST(DemoInstallation, MakesEveryFileOnceAndNeverOverwrites) {
  TempFolder program;
  const fs::path data = program / "demo-data";
  const demo::DemoResult first = demo::MakeDemoInstallation(program.path(), data);
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.written.size(), 6u);
  EXPECT_EQ(Bytes(program / "werk.dat"), "DEMO|34|Kieswerk Demo|12|Demo Kies und Schotter GmbH\r\n");
  EXPECT_TRUE(SameFolder(platform::ReadTextLines(program / "werkeauswahl" / "DEMO_datapfad.dat").value().at(0), data));

  RecordList records;
  ASSERT_TRUE(LoadRecordFile(records, data));
  ASSERT_EQ(records.size(), 42u);
  int ballast = 0, recycled = 0, armourstone = 0, flakiness = 0, petrography = 0, alkali = 0;
  int sandEquivalent = 0, composition = 0, waterContent = 0, ballastSideTests = 0;
  std::map<WBSForm, int> armourstoneForms;
  for (const auto& r : records) {
    ballast += r->IsGleisschotter();
    recycled += r->GetMaterialId().find("-RC-") != std::string::npos;
    armourstone += r->HasTestType("VA_WBS");
    if (r->HasTestType("VA_WBS")) ExpectArmourstoneAsStored(*r, armourstoneForms);
    if (r->HasTestType("VA_PLATT")) {
      EXPECT_FALSE(r->GetValue(23, 6).empty()) << "flakiness index";
      EXPECT_FALSE(r->GetValue(10, 0).empty()) << "sieve passing";
      ++flakiness;
    }
    // The sample mass of the sieving, also where the side tests wait for
    // entering: grains longer than 100 mm and purity take their share of it.
    if (!r->GetValue(7, 1).empty()) EXPECT_GT(platform::ParseDouble(r->GetValue(18, 2)), 0.0) << r->GetValue(1, 0);
    if (r->IsGleisschotterNeu()) {
      EXPECT_GT(platform::ParseDouble(r->GetValue(18, 2)), 0.0) << r->GetValue(1, 0);
      ballastSideTests += !r->GetValue(13, 17).empty();
      if (!r->GetValue(13, 17).empty()) ExpectBallastSideTests(*r);
    }
    petrography += !r->GetValue(21, 24).empty();
    sandEquivalent += !r->GetValue(31, 8).empty();
    composition += !r->IsKorngemisch() && !r->GetValue(15, 0).empty();
    waterContent += !r->GetValue(17, 0).empty();
    if (!r->GetValue(27, 0).empty() && r->HasTestType("VA_ALKALI")) {
      EXPECT_EQ(StrCountFields(r->GetValue(27, 0), ';'), 7) << "size fractions";
      alkali += r->GetAlkaliData().find("E_OF:") != std::string::npos;
    }
  }
  EXPECT_GT(ballast, 0);
  EXPECT_GT(recycled, 0);
  EXPECT_GT(armourstone, 0);
  // All but one new track ballast with its side tests, that one left for entering.
  EXPECT_GE(ballastSideTests, 4);
  EXPECT_LT(ballastSideTests, ballast);
  // One sieving, one weighing, the rest left for entering.
  EXPECT_EQ(armourstoneForms[WBSForm::kSize], 1);
  EXPECT_EQ(armourstoneForms[WBSForm::kMass], 1);
  EXPECT_GT(armourstoneForms[WBSForm::kNone], 0);
  EXPECT_GT(flakiness, 0);
  EXPECT_GT(petrography, 0);
  EXPECT_GT(alkali, 0);
  EXPECT_GT(sandEquivalent, 0);
  EXPECT_GT(composition, 0);
  EXPECT_GT(waterContent, 0);
  std::vector<std::string> definitions;
  std::string error;
  EXPECT_TRUE(ReadMaterialDefs(data, definitions, error)) << error;
  EXPECT_EQ(LoadCustomerFile(data / "kunden.dat").customers.size(), 4u);

  // The user's changes survive a later run.
  platform::WriteFileBytes(data / "data.db", "changed");
  platform::WriteFileBytes(program / "werk.dat", "MINE|1|Mein Werk|2|Ich\r\n");
  const demo::DemoResult second = demo::MakeDemoInstallation(program.path(), data);
  EXPECT_TRUE(second.ok);
  EXPECT_TRUE(second.written.empty());
  EXPECT_EQ(Bytes(data / "data.db"), "changed");
  EXPECT_EQ(Bytes(program / "werk.dat"), "MINE|1|Mein Werk|2|Ich\r\n");
}

// A lab's own installation: a program folder whose plant list has plants of
// its own gets no demo plant beside them (scripts/run makes the demo).
TEST(DemoInstallation, NoneBesideALabsOwnPlants) {
  TempFolder program;
  platform::WriteFileBytes(program / "werk.dat", "SUED|2|Kieswerk S\xFC" "d|7|Kies GmbH\r\n");
  const demo::DemoResult result = demo::MakeDemoInstallation(program.path(), program / "demo-data");
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.written.empty());
  EXPECT_EQ(FolderSnapshot(program.path()).size(), 1u);
}

}  // namespace
