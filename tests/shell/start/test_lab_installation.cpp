// The program installed for a lab: a program folder the users cannot write,
// each user's own state beside it, a data folder shared by the lab's group,
// and a data folder that was moved by hand.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/inifile.h"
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
  // The plant selection opens the demo plant; `look` sees the dialog first.
  static void OpenDemoPlant(platform::TestUi& ui, std::function<void(CWerkauswahlDlg&)> look = {}) {
    ui.ExpectDialog(538, [look](DialogDriver& d) {
      auto& dialog = static_cast<CWerkauswahlDlg&>(d.dialog());
      if (look) look(dialog);
      dialog.SelectRow(0);
    }, IDOK);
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
  EXPECT_TRUE(SameFolder(FirstLine(userFolder() / "datapfad.dat"), data()));
  ConfigMap map;
  TextToMap(FirstLine(userFolder() / "werkeauswahl" / "configmap.dat"), map);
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
