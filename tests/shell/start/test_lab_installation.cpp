// The program installed for a lab: a program folder the users cannot write,
// each user's own state beside it (one per installation), a data folder
// shared by the lab's group and a user outside that group, and a data
// folder that was moved by hand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
#include "records/archive.h"
#include "records/recordfile.h"
#include "services/pravikapp.h"
#include "services/settings.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/mainframe.h"
#include "shell/mainview/recordlistmodel.h"
#include "shell/plants/werkauswahl.h"
#include "shell/start/lock.h"
#include "shell/start/newplant.h"
#include "shell/start/startup.h"
#include "shell/start/werkauswahldlg.h"
#include "support/folder_snapshot.h"
#include "support/read_only_folder.h"
#include "support/scripted_ui_gtest.h"
#include "support/temp_folder.h"
#include "support/user_folder_scope.h"
#include "tools/demo_installation.h"

namespace fs = std::filesystem;
using platform::DialogDriver;
using platform::IDOK;

namespace {

constexpr uid_t kLabUser = 65534;  // the identity ReadOnlyFolder gives a test run by root

// The folder, and everything in it, belongs to the lab user (when the tests
// run as root, who would write anywhere).
void GiveToLabUser(const fs::path& folder) {
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(folder.c_str(), kLabUser, kLabUser), 0) << folder;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    ASSERT_EQ(::lchown(entry.path().c_str(), kLabUser, kLabUser), 0) << entry.path();
}

std::string FirstLine(const fs::path& file) {
  const auto lines = platform::ReadTextLines(file);
  return lines && !lines->empty() ? lines->front() : "<none>";
}

// Selects the plant of that key in the plant selection.
void SelectPlant(CWerkauswahlDlg& dialog, const std::string& key) {
  for (int row = 0; row < dialog.PlantList()->topLevelItemCount(); ++row)
    if (dialog.PlantList()->topLevelItem(row)->text(0).toStdString() == key) dialog.SelectRow(row);
  ASSERT_GE(dialog.SelectedRow(), 0) << key;
}

// A demo installation: the program folder as the administrator installed
// it, the data folder (outside it) the lab user's.
class LabInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo::MakeDemoInstallation(program_.path(), data()).ok);
    options_.programFolder = program_.path();
    options_.instanceGuardFolder = guard_.path();
    options_.rescueFolder = rescue_.path();
  }
  fs::path data() const { return lab_ / "Werk Demo"; }
  fs::path userFolder() const { return home_ / ".local" / "share" / "pravik"; }
  // The user's part of it for this installation (with the user folder in place).
  fs::path installationState() const { return platform::InstallationFolder(program_.path()); }
  // The plant selection opens the demo plant; `look` sees the dialog first.
  static void OpenDemoPlant(platform::TestUi& ui, std::function<void(CWerkauswahlDlg&)> look = {}) {
    ui.ExpectDialog(538, [look](DialogDriver& d) {
      auto& dialog = static_cast<CWerkauswahlDlg&>(d.dialog());
      if (look) look(dialog);
      dialog.SelectRow(0);
    }, IDOK);
  }

  // The plant selection refuses the plant of that key and stays open for
  // another one; Cancel ends it.
  static void ChooseRefusedPlant(platform::TestUi& ui, const std::string& key) {
    ui.ExpectDialog(538, [key](DialogDriver& d) {
      SelectPlant(static_cast<CWerkauswahlDlg&>(d.dialog()), key);
      EXPECT_FALSE(d.Press(IDOK));
    }, platform::IDCANCEL);
  }
  // A start that is refused after what the script expects, and its end.
  void StartRefused(platform::TestUi& ui) {
    CPravikWinApp app;
    CStartup startup(app, options_);
    EXPECT_FALSE(startup.InitInstance());
    EXPECT_EQ(startup.ExitInstance(), kExitStartRefused);
    ui.VerifyAllShown();
  }

  // A start after the scripted plant selection, `work` on the running
  // program, and its end.
  void Start(platform::TestUi& ui, const std::function<void(CPravikWinApp&, CStartup&)>& work = {}) {
    CPravikWinApp app;
    CStartup startup(app, options_);
    ASSERT_TRUE(startup.InitInstance());
    if (work) work(app, startup);
    EXPECT_EQ(startup.ExitInstance(), 0);
    ui.VerifyAllShown();
  }

  TempFolder program_;
  TempFolder lab_;
  TempFolder home_;
  TempFolder guard_;
  TempFolder rescue_;
  StartupOptions options_;
};

}  // namespace

// The program folder cannot be written by the user: the plant opens, nothing
// there is written, and what the user changed (the data folder opened last,
// the plant's last start) is kept in the user's own folder and read back at
// the next start, after the program folder's.
TEST_F(LabInstallation, APlantOpensFromAProgramFolderTheUserCannotWriteAndItsStateIsReadBack) {
  // The folder the administrator's "datapfad.dat" names goes away later: the
  // next start can only come through the user's own copy.
  const fs::path before = lab_ / "bisher";
  ASSERT_TRUE(platform::CreateFolder(before));
  ASSERT_TRUE(platform::WriteTextFile(program_ / "datapfad.dat", before.string() + "\n"));
  const UserFolderScope user(userFolder());
  for (const fs::path& folder : {lab_.path(), home_.path(), guard_.path(), rescue_.path()}) GiveToLabUser(folder);
  const auto installed = FolderSnapshotWithStamps(program_.path());

  std::string launch;
  {
    ReadOnlyFolder locked(program_.path());
    platform::TestUi ui;
    OpenDemoPlant(ui);
    Start(ui, [&](CPravikWinApp& app, CStartup&) {
      EXPECT_TRUE(SameFolder(app.m_Settings.m_DataFolder, data()));
      EXPECT_EQ(app.PlantIdentity.plantName, demo::kPlantName);
    });
    EXPECT_EQ(ui.shown().size(), 1u);  // not a word of a file that could not be written
  }
  EXPECT_EQ(FolderSnapshotWithStamps(program_.path()), installed);
  EXPECT_TRUE(SameFolder(FirstLine(installationState() / "datapfad.dat"), data()));
  ConfigMap map;
  TextToMap(FirstLine(installationState() / "werkeauswahl" / "configmap.dat"), map);
  launch = map.Get(std::string("LASTLAUNCH_") + demo::kPlantKey);
  EXPECT_EQ(launch.size(), 12u);
  EXPECT_EQ(map.Get("REIHENFOLGE"), demo::kPlantKey);

  fs::remove(before);
  {
    ReadOnlyFolder locked(program_.path());
    platform::TestUi ui;
    OpenDemoPlant(ui, [&](CWerkauswahlDlg& dialog) {
      EXPECT_EQ(dialog.PlantList()->topLevelItem(0)->text(3).toStdString(), FormatLastLaunch(launch));
      // Another data folder for the plant is the administrator's to give.
      dialog.OnFolderButton(0);
    });
    ui.ExpectMessageBox(IDOK, "nur der Administrator");  // before any folder is chosen
    Start(ui, [&](CPravikWinApp& app, CStartup&) { EXPECT_TRUE(SameFolder(app.m_Settings.m_DataFolder, data())); });
  }
  EXPECT_EQ(FolderSnapshotWithStamps(program_.path()), installed);
}

// Where the program folder can be written, it stays the only place; a file
// whose content would not change is not written again.
TEST_F(LabInstallation, AWritableProgramFolderKeepsTheStateAndRewritesNothingUnchanged) {
  const UserFolderScope user(userFolder());
  const fs::path dataFile = program_ / "datapfad.dat";
  const fs::path mapFile = program_ / "werkeauswahl" / "configmap.dat";
  auto run = [&] {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    Start(ui);
  };
  run();
  ASSERT_TRUE(platform::FileExists(mapFile));
  const auto dataStamp = platform::StampOf(dataFile);
  run();
  EXPECT_EQ(platform::StampOf(dataFile), dataStamp);  // it named the plant's folder already
  EXPECT_FALSE(fs::exists(userFolder()));

  // A selection closed without a change leaves "configmap.dat" alone.
  const auto mapStamp = platform::StampOf(mapFile);
  PlantSelection selection(program_.path());
  ASSERT_TRUE(selection.Load());
  EXPECT_TRUE(selection.SaveOnClose());
  EXPECT_EQ(platform::StampOf(mapFile), mapStamp);
}

// A data folder set up by the administrator for the lab's group, in a folder
// the group shares: under the strictest umask, everything the setup and the
// program make in it stays the group's and writable by it, so that every
// user of the group can work in the folders the first one made.
TEST_F(LabInstallation, WhatIsMadeInTheGroupsDataFolderStaysTheGroupsUnderAnyUmask) {
  const gid_t lab = ::geteuid() == 0 ? 4242 : ::getegid();
  const fs::path folder = lab_ / "Werk Süd";
  ASSERT_EQ(::chown(lab_.path().c_str(), static_cast<uid_t>(-1), lab), 0);
  const mode_t umaskBefore = ::umask(077);
  NewPlant plant{"SUED", "2", "Kieswerk Süd", "7", "Kies GmbH", folder};
  plant.group = std::to_string(lab);
  NewPlantResult result;
  {
    platform::TestUi ui;
    result = SetUpNewPlant(program_.path(), plant);
  }
  ASSERT_TRUE(result.ok) << result.message;
  // What the setup wrote into the program folder is read by every user.
  for (const fs::path& file : {program_ / "werk.dat", program_ / "werkeauswahl" / "SUED_datapfad.dat"}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0444, 0444u) << file;
  }
  {
    platform::TestUi ui;
    ui.ExpectDialog(538, [](DialogDriver& d) {
      auto& dialog = static_cast<CWerkauswahlDlg&>(d.dialog());
      for (int row = 0; row < dialog.PlantList()->topLevelItemCount(); ++row)
        if (dialog.PlantList()->topLevelItem(row)->text(0) == "SUED") dialog.SelectRow(row);
    }, IDOK);
    Start(ui, [&](CPravikWinApp&, CStartup& startup) {
      ASSERT_TRUE(startup.Frame()->view()->SaveAllRecords());
      // The lock of the running program, too: another user of the group takes it over after a crash.
      struct stat st {};
      ASSERT_EQ(::stat((folder / "lock.lck").c_str(), &st), 0);
      EXPECT_EQ(st.st_gid, lab);
      EXPECT_EQ(st.st_mode & S_IWGRP, S_IWGRP);
    });
  }
  ::umask(umaskBefore);
  struct stat top {};
  ASSERT_EQ(::stat(folder.c_str(), &top), 0);
  EXPECT_EQ(top.st_gid, lab);
  EXPECT_EQ(top.st_mode & (S_IRWXG | S_ISGID), S_IRWXG | S_ISGID);
  std::vector<std::string> made;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    made.push_back(fs::relative(entry.path(), folder).string());
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, lab) << made.back();
    const mode_t wanted = entry.is_directory() ? (S_IRWXG | S_ISGID) : (S_IRGRP | S_IWGRP);
    EXPECT_EQ(st.st_mode & wanted, wanted) << made.back();
  }
  for (const char* name : {"data.db", "pravik.ini", "matdef", "matdef/material_def.dat", "archiv", "stat", "misch",
                           "tmp", "ausgabe", "unterschriften"})
    EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << name;

  // A lab user cannot set up a plant in an installed program folder, and is told whose work it is.
  const auto installed = FolderSnapshot(program_.path());
  {
    ReadOnlyFolder locked(program_.path());
    platform::TestUi ui;
    const NewPlantResult refused =
        SetUpNewPlant(program_.path(), {"WEST", "4", "Kieswerk West", "7", "Kies GmbH", lab_ / "Werk West"});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("richtet der Administrator ein"), std::string::npos) << refused.message;
  }
  EXPECT_EQ(FolderSnapshot(program_.path()), installed);
  EXPECT_FALSE(fs::exists(lab_ / "Werk West"));
  // A group the computer does not know is refused before anything is written.
  const auto untouched = FolderSnapshot(lab_.path());
  NewPlant unknown{"NORD", "3", "Kieswerk Nord", "7", "Kies GmbH", lab_ / "Werk Nord"};
  unknown.group = "keine-solche-gruppe";
  platform::TestUi ui;
  const NewPlantResult refused = SetUpNewPlant(program_.path(), unknown);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("keine-solche-gruppe"), std::string::npos);
  EXPECT_EQ(FolderSnapshot(lab_.path()), untouched);
}

// A data folder moved by hand and given to its plant again: its settings
// name the archive folder of its old place. It archives into itself from
// then on, the user is told once, and the old place gets nothing.
TEST_F(LabInstallation, AMovedDataFolderArchivesIntoItselfAndSaysSoOnce) {
  auto onView = [](const std::function<void(CForm1View&)>& work) {
    return [work](CPravikWinApp&, CStartup& startup) { work(*startup.Frame()->view()); };
  };
  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    Start(ui);
  }
  const fs::path moved = lab_ / "Werk Demo (neu)";
  fs::rename(data(), moved);
  ASSERT_TRUE(platform::WriteTextFile(program_ / "werkeauswahl" / (std::string(demo::kPlantKey) + "_datapfad.dat"),
                                      moved.string() + "\n"));
  // The old place is taken again by another folder: nothing may land there.
  ASSERT_TRUE(platform::CreateFolder(data() / "archiv"));
  std::string month;
  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    ui.ExpectMessageBox(IDOK, "verschoben oder kopiert");
    Start(ui, onView([&](CForm1View& view) {
      EXPECT_EQ(view.ArchiveFolder(), moved / "archiv");
      month = MonthKey(*view.model()->RecordAt(0));
      std::vector<std::string> results;
      view.ArchiveMonth(month, results);
      ASSERT_EQ(results.size(), 1u);
      EXPECT_EQ(results[0], month + "|1");
      EXPECT_TRUE(view.SaveAllRecords());
    }));
    EXPECT_NE(ui.shown()[1].text.find((data() / "archiv").string()), std::string::npos);
  }
  EXPECT_TRUE(platform::FileExists(moved / "archiv" / MonthFileName(month)));
  EXPECT_TRUE(fs::is_empty(data() / "archiv"));
  EXPECT_EQ(platform::GetPrivateProfileString("Archivierung", "Ordner", "", 4096, moved / "pravik.ini"),
            (moved / "archiv").string());
  {
    platform::TestUi ui;  // told once: the next start says nothing
    OpenDemoPlant(ui);
    Start(ui, onView([&](CForm1View& view) { EXPECT_EQ(view.ArchiveFolder(), moved / "archiv"); }));
    EXPECT_EQ(ui.shown().size(), 1u);
  }
}

// Two installations on one computer (an upgrade into another prefix, a test
// installation) and one user of both: what the program keeps for the user
// belongs to each installation. Started after the user worked in the first,
// the second never opens the first one's plant: without a plant it says that
// none is set up, with a plant of its own it offers that one. The first
// one's data folder, its lock and the user's state of it stay untouched, and
// it opens its plant again as the user left it. Before, the second opened
// the first one's plant through the user's "datapfad.dat", without a plant
// selection and titled without a plant.
TEST_F(LabInstallation, ASecondInstallationNeverOpensTheFirstOnesPlant) {
  // The administrator's "datapfad.dat" names another plant's folder: the
  // user's opening of the demo plant is kept in the user's own state.
  ASSERT_TRUE(platform::CreateFolder(lab_ / "Werk Nord"));
  ASSERT_TRUE(platform::WriteTextFile(program_ / "datapfad.dat", (lab_ / "Werk Nord").string() + "\n"));
  const UserFolderScope user(userFolder());
  for (const fs::path& folder : {lab_.path(), home_.path(), guard_.path(), rescue_.path()}) GiveToLabUser(folder);
  {
    ReadOnlyFolder locked(program_.path());
    platform::TestUi ui;
    OpenDemoPlant(ui);
    Start(ui);
  }
  const auto firstData = FolderSnapshotWithStamps(data());
  auto stateOfFirst = [&] {
    return fs::exists(installationState()) ? FolderSnapshotWithStamps(installationState())
                                           : std::map<std::string, std::string>{};
  };
  const auto firstState = stateOfFirst();
  EXPECT_FALSE(firstState.empty());

  TempFolder second;
  ASSERT_TRUE(platform::CreateFolder(second / "werkeauswahl"));
  StartupOptions options = options_;
  options.programFolder = second.path();
  auto startSecond = [&](platform::TestUi& ui, bool starts, const fs::path& dataFolder = {}) {
    ReadOnlyFolder locked(second.path());
    CPravikWinApp app;
    CStartup startup(app, options);
    EXPECT_EQ(startup.InitInstance(), starts);
    if (starts) {
      EXPECT_TRUE(SameFolder(app.m_Settings.m_DataFolder, dataFolder));
      EXPECT_FALSE(fs::exists(data() / "lock.lck"));
    }
    EXPECT_EQ(startup.ExitInstance(), starts ? 0 : kExitStartRefused);
    ui.VerifyAllShown();
  };
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "noch kein Werk eingerichtet");
    startSecond(ui, false);
  }
  EXPECT_EQ(FolderSnapshotWithStamps(data()), firstData);

  const fs::path own = lab_ / "Werk Zwei";
  {
    platform::TestUi ui;
    const NewPlantResult made = SetUpNewPlant(second.path(), {"ZWEI", "2", "Kieswerk Zwei", "7", "Kies GmbH", own});
    ASSERT_TRUE(made.ok) << made.message;
  }
  GiveToLabUser(own);
  {
    platform::TestUi ui;
    ui.ExpectDialog(538, [](DialogDriver& d) {
      auto& dialog = static_cast<CWerkauswahlDlg&>(d.dialog());
      ASSERT_EQ(dialog.PlantList()->topLevelItemCount(), 1);
      EXPECT_EQ(dialog.PlantList()->topLevelItem(0)->text(0).toStdString(), "ZWEI");
      dialog.SelectRow(0);
    }, IDOK);
    startSecond(ui, true, own);
  }
  EXPECT_EQ(FolderSnapshotWithStamps(data()), firstData);
  EXPECT_EQ(stateOfFirst(), firstState);

  // The first installation: the user's last opening of its plant is still there.
  ConfigMap map;
  TextToMap(FirstLine(installationState() / "werkeauswahl" / "configmap.dat"), map);
  const std::string launch = map.Get(std::string("LASTLAUNCH_") + demo::kPlantKey);
  ReadOnlyFolder locked(program_.path());
  platform::TestUi ui;
  OpenDemoPlant(ui, [&](CWerkauswahlDlg& dialog) {
    EXPECT_EQ(dialog.PlantList()->topLevelItem(0)->text(3).toStdString(), FormatLastLaunch(launch));
  });
  Start(ui, [&](CPravikWinApp& app, CStartup&) { EXPECT_TRUE(SameFolder(app.m_Settings.m_DataFolder, data())); });
}

// An earlier version kept one plant order for all of a user's
// installations: until an installation has its own, the order and the last
// openings of its own plants are taken from there; the other pairs are not.
TEST_F(LabInstallation, TheOrderAnEarlierVersionKeptIsTakenForThisInstallationsPlants) {
  const UserFolderScope user(userFolder());
  const std::string grad = platform::Cp1252Char(0xB0), euro = platform::Cp1252Char(0x80);
  const std::string ownLaunch = std::string("LASTLAUNCH_") + demo::kPlantKey;
  ASSERT_TRUE(platform::CreateFolder(userFolder() / "werkeauswahl"));
  ASSERT_TRUE(platform::WriteTextFile(userFolder() / "werkeauswahl" / "configmap.dat",
                                      "REIHENFOLGE" + grad + "ANDERS," + demo::kPlantKey + euro + ownLaunch + grad +
                                          "202401311530" + euro + "LASTLAUNCH_ANDERS" + grad + "202402010800\n"));
  GiveToLabUser(home_.path());
  ReadOnlyFolder locked(program_.path());
  PlantSelection selection(program_.path());
  ASSERT_TRUE(selection.Load());
  EXPECT_EQ(selection.Rows().at(0).lastLaunch, "202401311530");
  EXPECT_EQ(selection.Map().Get("REIHENFOLGE"), std::string("ANDERS,") + demo::kPlantKey);
  EXPECT_FALSE(selection.Map().Has("LASTLAUNCH_ANDERS"));
  EXPECT_TRUE(selection.SaveOnClose());
  ConfigMap kept;
  TextToMap(FirstLine(installationState() / "werkeauswahl" / "configmap.dat"), kept);
  EXPECT_EQ(kept.Get(ownLaunch), "202401311530");
  EXPECT_FALSE(kept.Has("LASTLAUNCH_ANDERS"));
}

// A user outside the group the plant's data folder belongs to (set up under
// either umask), with his identity really dropped: the system refuses him
// the folder. He is told that the folder belongs to a group he is not in and
// to ask the administrator; the plant selection stays open for another
// plant, and nothing is recorded as opened. Without a plant selection the
// start, and the lock, say the same. Before, the plant was recorded as
// opened and the start ended with "Die Lock-Datei kann nicht angelegt
// werden ... (Fehler-Nummer: 13)", or with a "data.db" it could not see.
TEST_F(LabInstallation, AUserOutsideTheDataFoldersGroupIsToldSoAndNothingIsRecordedAsOpened) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can take on the identity of a user outside the lab's group";
  constexpr gid_t kLabGroup = 4242;
  const struct {
    const char* name;
    mode_t folders;
    mode_t files;
  } cases[] = {{"set up under umask 077", 02770, 0660}, {"set up under umask 022", 02775, 0664}};
  const UserFolderScope user(userFolder());
  for (const fs::path& folder : {home_.path(), guard_.path(), rescue_.path()}) GiveToLabUser(folder);
  const std::string told = "gehört der Gruppe \"4242\", und Sie";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chown(data().c_str(), 0, kLabGroup), 0);
    ASSERT_EQ(::chmod(data().c_str(), c.folders), 0);
    for (const auto& entry : fs::recursive_directory_iterator(data())) {
      ASSERT_EQ(::chown(entry.path().c_str(), 0, kLabGroup), 0);
      ASSERT_EQ(::chmod(entry.path().c_str(), entry.is_directory() ? c.folders : c.files), 0);
    }
    const auto dataBefore = FolderSnapshotWithStamps(data());
    const auto programBefore = FolderSnapshotWithStamps(program_.path());
    {
      OrdinaryUser outsider;
      // The refusal must really happen: this identity may not make a file there.
      const fs::path probe = data() / "probe";
      const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      const int error = errno;
      if (fd >= 0) {
        ::close(fd);
        fs::remove(probe);
        GTEST_SKIP() << "the system did not refuse the dropped identity a file in the data folder";
      }
      ASSERT_EQ(error, EACCES);

      platform::TestUi ui;
      ChooseRefusedPlant(ui, demo::kPlantKey);
      ui.ExpectMessageBox(IDOK, told);
      StartRefused(ui);
      ASSERT_EQ(ui.shown().size(), 2u);
      const std::string& text = ui.shown()[1].text;
      EXPECT_NE(text.find(data().string() + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find("Bitten Sie den Administrator"), std::string::npos) << text;
      EXPECT_NE(text.find("usermod -aG 4242 "), std::string::npos) << text;
      EXPECT_EQ(ui.shown()[1].title, "Kein Zugriff auf Daten-Ordner");
    }
    EXPECT_FALSE(fs::exists(installationState() / "datapfad.dat"));
    ConfigMap map;
    TextToMap(FirstLine(installationState() / "werkeauswahl" / "configmap.dat"), map);
    EXPECT_FALSE(map.Has(std::string("LASTLAUNCH_") + demo::kPlantKey));

    // Without a plant selection the program folder's "datapfad.dat" names
    // the folder: the start says the same, and so does the lock.
    fs::rename(program_ / "werk.dat", lab_ / "werk.dat");
    {
      OrdinaryUser outsider;
      platform::TestUi ui;
      ui.ExpectMessageBox(IDOK, told);
      ui.ExpectMessageBox(IDOK, told);
      {
        CPravikWinApp app;
        CStartup startup(app, options_);
        EXPECT_FALSE(startup.InitInstance());
        EXPECT_EQ(startup.ExitInstance(), kExitStartRefused);
      }
      CLock lock;
      EXPECT_FALSE(lock.Lock(data()));
      ui.VerifyAllShown();
    }
    fs::rename(lab_ / "werk.dat", program_ / "werk.dat");
    EXPECT_EQ(FolderSnapshotWithStamps(data()), dataBefore);
    EXPECT_EQ(FolderSnapshotWithStamps(program_.path()), programBefore);
    EXPECT_FALSE(fs::exists(installationState() / "datapfad.dat"));
  }
}

// Two plants in one installation, the administrator's "datapfad.dat" naming
// the demo plant's folder; the user worked in "Kieswerk Nord" last. Nord's
// folder is moved away (a share not mounted below its mount point), or its
// mount point is left empty: choosing Nord is refused with its name, its
// folder and what to do, and the plant selection stays. After Cancel the
// demo plant's folder is as it was, without a lock, and the user's own
// "datapfad.dat" and "configmap.dat" are unchanged. Before, Nord opened the
// demo plant's folder under its own name.
TEST_F(LabInstallation, APlantWhoseFolderIsGoneOpensNoOtherPlantsFolderAndWritesNothing) {
  const fs::path nord = lab_ / "Werk Nord";
  {
    platform::TestUi ui;
    const NewPlantResult made = SetUpNewPlant(program_.path(), {"NORD", "3", "Kieswerk Nord", "7", "Kies GmbH", nord, {}, {}});
    ASSERT_TRUE(made.ok) << made.message;
  }
  const UserFolderScope user(userFolder());
  for (const fs::path& folder : {lab_.path(), home_.path(), guard_.path(), rescue_.path()}) GiveToLabUser(folder);
  {
    ReadOnlyFolder locked(program_.path());
    platform::TestUi ui;
    ui.ExpectDialog(538, [](DialogDriver& d) { SelectPlant(static_cast<CWerkauswahlDlg&>(d.dialog()), "NORD"); }, IDOK);
    Start(ui, [&](CPravikWinApp& app, CStartup&) { EXPECT_TRUE(SameFolder(app.m_Settings.m_DataFolder, nord)); });
  }
  ASSERT_TRUE(SameFolder(FirstLine(installationState() / "datapfad.dat"), nord));
  const struct {
    const char* name;
    bool emptyMountPoint;
    const char* told;
  } cases[] = {{"moved away", false, "ist nicht da."}, {"a mount point left empty", true, "enthält keine Datei data.db"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::rename(nord, lab_ / "Werk Nord.weg");
    if (c.emptyMountPoint) ASSERT_TRUE(platform::CreateFolder(nord));
    const auto demoBefore = FolderSnapshotWithStamps(data());
    const auto stateBefore = FolderSnapshotWithStamps(installationState());
    {
      ReadOnlyFolder locked(program_.path());
      platform::TestUi ui;
      ChooseRefusedPlant(ui, "NORD");
      ui.ExpectMessageBox(IDOK, "Das Werk \"Kieswerk Nord\" wird nicht geöffnet");
      StartRefused(ui);
      ASSERT_EQ(ui.shown().size(), 2u);
      const std::string& text = ui.shown()[1].text;
      for (const std::string& part : {nord.string() + "\n" + c.told, std::string("binden Sie dieses bitte ein"),
                                      std::string("fragen Sie den Administrator")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    EXPECT_EQ(FolderSnapshotWithStamps(data()), demoBefore);
    EXPECT_FALSE(fs::exists(data() / "lock.lck"));
    EXPECT_EQ(FolderSnapshotWithStamps(installationState()), stateBefore);
    if (c.emptyMountPoint) fs::remove(nord);
    fs::rename(lab_ / "Werk Nord.weg", nord);
  }
}

// A "data.db" (or every record file) that the user may not read, in a
// folder he may work in (the administrator changed only the folder's group):
// with his identity really dropped, the start names each such file as no
// access with its owner, group and rights, and ends before anything in the
// folder is made or locked; every file of the folder stays as it was, by
// name and byte. Before, "data.db" was called damaged, renamed aside and
// replaced from "data_tmp.db"; with every file closed, the message said that
// no complete daily copy existed.
TEST_F(LabInstallation, ARecordFileTheUserMayNotReadIsNamedAndNothingInTheFolderChanges) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can take on the identity of a user the system refuses a file";
  // A first start and a save leave "data_tmp.db" and the daily copy beside "data.db".
  {
    platform::TestUi ui;
    OpenDemoPlant(ui);
    Start(ui, [](CPravikWinApp&, CStartup& startup) { ASSERT_TRUE(startup.Frame()->view()->SaveAllRecords()); });
  }
  const fs::path record = data() / "data.db";
  ASSERT_TRUE(platform::FileExists(data() / "data_tmp.db"));
  ASSERT_TRUE(platform::FileExists(DailyCopyName(record, 1)));
  const UserFolderScope user(userFolder());
  for (const fs::path& folder : {lab_.path(), home_.path(), guard_.path(), rescue_.path()}) GiveToLabUser(folder);
  const struct {
    const char* name;
    std::vector<std::string> closed;
  } cases[] = {{"data.db", {"data.db"}}, {"every record file", {"data.db", "data_tmp.db", "data.db.01"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : c.closed) {
      ASSERT_EQ(::chown((data() / name).c_str(), 0, 0), 0);
      ASSERT_EQ(::chmod((data() / name).c_str(), 0600), 0);
    }
    const auto before = FolderSnapshotWithStamps(data());
    {
      OrdinaryUser lab;
      // The refusal must really happen: this identity may not open "data.db".
      const int fd = ::open(record.c_str(), O_RDONLY);
      if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "the system did not refuse the dropped identity the record file";
      }
      platform::TestUi ui;
      OpenDemoPlant(ui);
      ui.ExpectMessageBox(IDOK, "nicht lesen:");
      StartRefused(ui);
      ASSERT_EQ(ui.shown().size(), 2u);
      const std::string& text = ui.shown()[1].text;
      EXPECT_EQ(ui.shown()[1].title, "Kein Zugriff auf Daten-Datei");
      for (const std::string& name : c.closed)
        EXPECT_NE(text.find("  " + name + " (Besitzer \"root\", Gruppe \"root\", Rechte -rw-------)"), std::string::npos)
            << name << "\n" << text;
      EXPECT_NE(text.find("Sie sind nicht beschädigt"), std::string::npos) << text;
      EXPECT_EQ(text.find("Tageskopie"), std::string::npos) << text;
    }
    EXPECT_EQ(FolderSnapshotWithStamps(data()), before);
    for (const std::string& name : c.closed) ASSERT_EQ(::chown((data() / name).c_str(), kLabUser, kLabUser), 0);
  }
}

// A data folder behind a folder that the lab's group may not enter (made by
// root under its umask 077): the setup refuses it, naming the folder and the
// command that opens it, and writes nothing. Set up while the folder was
// open and closed afterwards, it is named at the start after the message
// that the data folder cannot be reached, and so in the plant selection,
// which stays open. Before, the setup went through without a word and every
// start ended, told to check the path in "datapfad.dat".
TEST_F(LabInstallation, AFolderOnThePathThatTheGroupMayNotEnterIsNamedBySetupAndStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can take on the identity of a user the folder is closed to";
  const fs::path closed = lab_ / "geheim";
  ASSERT_TRUE(platform::CreateFolder(closed));
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  const NewPlant plant{"GEHEIM", "5", "Kieswerk Geheim", "7", "Kies GmbH", closed / "Werk", "4242", {}};
  {
    const auto program = FolderSnapshotWithStamps(program_.path());
    const auto lab = FolderSnapshotWithStamps(lab_.path());
    platform::TestUi ui;
    const NewPlantResult refused = SetUpNewPlant(program_.path(), plant);
    EXPECT_FALSE(refused.ok);
    for (const std::string& part : {"Der Ordner\n" + closed.string() + "\nauf dem Pfad des Datenordners ist für die "
                                    "Benutzer der Gruppe \"4242\" verschlossen",
                                    "chmod o+x \"" + closed.string() + "\"", std::string("Nichts wurde eingerichtet")})
      EXPECT_NE(refused.message.find(part), std::string::npos) << part << "\n" << refused.message;
    EXPECT_EQ(FolderSnapshotWithStamps(program_.path()), program);
    EXPECT_EQ(FolderSnapshotWithStamps(lab_.path()), lab);
  }
  ASSERT_EQ(::chmod(closed.c_str(), 0755), 0);
  {
    platform::TestUi ui;
    const NewPlantResult made = SetUpNewPlant(program_.path(), plant);
    ASSERT_TRUE(made.ok) << made.message;
  }
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  const UserFolderScope user(userFolder());
  for (const fs::path& folder : {data(), home_.path(), guard_.path(), rescue_.path()}) GiveToLabUser(folder);
  const std::string named = "\nDen Ordner\n" + closed.string() + "\nauf diesem Pfad dürfen Sie";
  // The folder the start reads first lies behind it.
  ASSERT_TRUE(platform::WriteTextFile(program_ / "datapfad.dat", plant.dataFolder.string() + "\n"));
  {
    OrdinaryUser lab;
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "FEHLER: Auf den Ordner");
    StartRefused(ui);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_NE(ui.shown()[0].text.find(named), std::string::npos) << ui.shown()[0].text;
    EXPECT_NE(ui.shown()[0].text.find("Rechte drwx------"), std::string::npos) << ui.shown()[0].text;
  }
  // The plant chosen in the plant selection.
  ASSERT_TRUE(platform::WriteTextFile(program_ / "datapfad.dat", data().string() + "\n"));
  {
    OrdinaryUser lab;
    platform::TestUi ui;
    ChooseRefusedPlant(ui, "GEHEIM");
    ui.ExpectMessageBox(IDOK, "ist für Sie nicht erreichbar");
    StartRefused(ui);
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_NE(ui.shown()[1].text.find(named), std::string::npos) << ui.shown()[1].text;
  }
}

// Root trying the installed program (a program folder holding the list of
// installed files): refused before the plant selection, told to start it as
// a lab user, and nothing is written, neither in the program folder, nor in
// the data folder, nor in root's own folder. Before, root's start wrote the
// program folder's "datapfad.dat" and "configmap.dat" and the data folder's
// sub-folders and settings, root's.
TEST_F(LabInstallation, RootIsRefusedTheInstalledProgramAndNothingIsWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "the refusal is root's";
  ASSERT_TRUE(platform::WriteTextFile(program_ / kInstallManifestName, (program_ / "pravik").string() + "\n"));
  const UserFolderScope user(userFolder());
  const auto program = FolderSnapshotWithStamps(program_.path());
  const auto lab = FolderSnapshotWithStamps(lab_.path());
  platform::TestUi ui;
  ui.ExpectMessageBox(IDOK, "startet nicht als root");
  StartRefused(ui);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_NE(ui.shown()[0].text.find("Starten Sie es als Benutzer des Labors"), std::string::npos) << ui.shown()[0].text;
  EXPECT_EQ(FolderSnapshotWithStamps(program_.path()), program);
  EXPECT_EQ(FolderSnapshotWithStamps(lab_.path()), lab);
  EXPECT_FALSE(fs::exists(userFolder()));
  EXPECT_TRUE(fs::is_empty(guard_.path()));
}
