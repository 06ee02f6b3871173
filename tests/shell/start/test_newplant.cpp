// A new plant set up as a lab does it on its first day: the command's files,
// the start that opens them and the first record of a built-in material; the
// folders it refuses, with nothing written; a setup that fails half-way,
// taken back; and the command itself as a program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "controls/materiallistctrl.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/matdef_file.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/pravikdoc.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/mainframe.h"
#include "shell/mainview/recordlistmodel.h"
#include "shell/records/neudlg.h"
#include "shell/start/newplant.h"
#include "shell/start/startup.h"
#include "shell/start/werkauswahldlg.h"
#include "support/folder_snapshot.h"
#include "support/scripted_ui_gtest.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::DialogDriver;
using platform::IDOK;

namespace {

std::string Bytes(const fs::path& path) { return platform::ReadFileBytes(path).value_or("<missing>"); }

// A lab's program folder and the place of its data folders, with names as a
// German lab gives them.
class NewPlantTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::CreateFolder(program()); }
  fs::path program() const { return root_ / "Programm"; }
  fs::path data() const { return root_ / "Prüfdaten Werk Süd"; }
  static NewPlant South(const fs::path& folder) {
    return {"SUED", "2", "Kieswerk Süd", "7", "Kies GmbH", folder};
  }
  NewPlantResult Make(const NewPlant& plant) {
    platform::TestUi ui;  // a setup shows nothing
    return SetUpNewPlant(program(), plant);
  }

  TempFolder root_;
};

TEST_F(NewPlantTest, AnEmptyFolderBecomesAPlantTheProgramOpensWithTheBuiltInMaterials) {
  const NewPlantResult result = Make(South(data()));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.written,
            (std::vector<fs::path>{data() / "data.db", data() / "matdef" / "material_def.dat",
                                   program() / "werkeauswahl" / "SUED_datapfad.dat", program() / "datapfad.dat",
                                   program() / "werk.dat"}));
  // As the program writes them: code page 1252 and CR LF.
  EXPECT_EQ(Bytes(program() / "werk.dat"), "SUED|2|Kieswerk S\xFC" "d|7|Kies GmbH\r\n");
  EXPECT_EQ(Bytes(program() / "werkeauswahl" / "SUED_datapfad.dat"), platform::ToCp1252(data().string()) + "\r\n");
  EXPECT_EQ(Bytes(program() / "datapfad.dat"), platform::ToCp1252(data().string()) + "\r\n");
  EXPECT_EQ(Bytes(data() / "data.db"), "\r\n[VERSION=3001]\r\n[ANZ=0]\r\nDATA_START\r\nDATA_STOP\r\n");
  EXPECT_EQ(Bytes(data() / "matdef" / "material_def.dat"), "VERSION=001\r\nDATA_START\r\nDATA_STOP\r\n");
  for (const auto& [name, bytes] : FolderSnapshot(root_.path()))
    EXPECT_EQ(fs::path(name).filename().string().find(".tmp"), std::string::npos) << name;  // no temporary left

  // The first start: the plant selection lists it, the list is empty, and
  // the first record is one of a built-in material.
  TempFolder guard;
  StartupOptions options;
  options.programFolder = program();
  options.instanceGuardFolder = guard.path();
  platform::TestUi ui;
  ui.ExpectDialog(538, [](DialogDriver& d) {
    auto& dialog = static_cast<CWerkauswahlDlg&>(d.dialog());
    EXPECT_EQ(dialog.PlantList()->topLevelItem(0)->text(1).toStdString(), "Kieswerk Süd (2)");
    dialog.SelectRow(0);
  }, IDOK);
  ui.ExpectDialog(CNeuDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CNeuDlg&>(d.dialog());
    EXPECT_EQ(d.Text(CNeuDlg::kPrefix), "7-2-");
    EXPECT_EQ(dlg.definedList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.dbList()->GetItemCount(), kBuiltinMaterialEntryCount);
    d.Click(CNeuDlg::kDbChoice);
    d.SetText(CNeuDlg::kNumberEdit, "0001");
    d.Select(CNeuDlg::kDbList, "31,5/63 Gleisschotter (neu) - Nasssiebung");
  }, IDOK);
  {
    CPravikWinApp app;
    CStartup startup(app, options);
    ASSERT_TRUE(startup.InitInstance());
    EXPECT_EQ(app.PlantIdentity.plantName, "Kieswerk Süd");
    CForm1View* view = startup.Frame()->view();
    EXPECT_EQ(view->model()->RecordCount(), 0);
    view->button(CForm1View::kNewRecordButton)->click();
    EXPECT_EQ(view->model()->RecordCount(), 1);
    EXPECT_EQ(startup.ExitInstance(), 0);
  }
  ui.VerifyAllShown();
  EXPECT_EQ(ui.shown().size(), 2u);  // no message on the way
  RecordList records;
  ASSERT_TRUE(LoadRecordFile(records, data()));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->GetValue(1, 0), "7-2-0001");
  EXPECT_TRUE(records[0]->IsGleisschotter());
}

// A second plant beside one that an editor keeps in UTF-8 with LF: its line
// follows the file's own form, the first plant's bytes stay, and the folder
// of the plant opened last stays the one the program starts with.
TEST_F(NewPlantTest, ASecondPlantFollowsThePlantListsOwnForm) {
  const fs::path north = root_ / "Kieswerk Nord";
  platform::CreateFolder(north);
  ASSERT_TRUE(WriteRecordFile(RecordList{}, north / "data.db"));
  const std::string list = "NORD|1|Kieswerk Nörd|7|Kies GmbH\n";
  platform::WriteFileBytes(program() / "werk.dat", list);
  platform::CreateFolder(program() / "werkeauswahl");
  ASSERT_TRUE(platform::WriteTextFile(program() / "werkeauswahl" / "NORD_datapfad.dat", north.string() + "\n"));
  ASSERT_TRUE(platform::WriteTextFile(program() / "datapfad.dat", north.string() + "\n"));

  const NewPlantResult result = Make(South(data()));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Bytes(program() / "werk.dat"), list + "SUED|2|Kieswerk Süd|7|Kies GmbH\n");
  EXPECT_EQ(Bytes(program() / "datapfad.dat"), platform::ToCp1252(north.string()) + "\r\n");
  const std::vector<WERKDATEN> plants = ReadPlantList(program());
  ASSERT_EQ(plants.size(), 2u);
  EXPECT_EQ(plants[1].plantName, "Kieswerk Süd");
  EXPECT_TRUE(SameFolder(platform::ReadTextLines(program() / "werkeauswahl" / "SUED_datapfad.dat")->at(0), data()));
}

// A plant a lab listed by hand, whose folder the plant selection was given
// but holds no record file (the start refuses it and names this command):
// the same values only begin its data folder, and the list stays as it was.
TEST_F(NewPlantTest, APlantListedByHandGetsItsDataFolder) {
  const std::string list = "SUED|2|Kieswerk Süd|7|Kies GmbH\n";
  platform::WriteFileBytes(program() / "werk.dat", list);
  platform::CreateFolder(data());
  platform::CreateFolder(program() / "werkeauswahl");
  ASSERT_TRUE(platform::WriteTextFile(program() / "werkeauswahl" / "SUED_datapfad.dat", data().string() + "\n"));
  const NewPlantResult result = Make(South(data()));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Bytes(program() / "werk.dat"), list);
  EXPECT_EQ(std::count(result.written.begin(), result.written.end(), program() / "werk.dat"), 0);
  EXPECT_TRUE(ValidateRecordFile(data() / "data.db"));
  EXPECT_TRUE(HoldsRecordFile(data()));
}

// A setup cut short after the record file was in place: the empty, sound
// "data.db" holds nothing to lose, so the next run takes it as it is.
TEST_F(NewPlantTest, AnEmptyRecordFileOfASetupCutShortIsKept) {
  platform::CreateFolder(data());
  ASSERT_TRUE(WriteRecordFile(RecordList{}, data() / "data.db"));
  const auto written = fs::last_write_time(data() / "data.db") - std::chrono::hours(1);
  fs::last_write_time(data() / "data.db", written);
  const NewPlantResult result = Make(South(data()));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(fs::last_write_time(data() / "data.db"), written);
  EXPECT_EQ(std::count(result.written.begin(), result.written.end(), data() / "data.db"), 0);
  EXPECT_TRUE(fs::exists(program() / "werk.dat"));
}

// A lab keeps its customers' test results: under the usual umask 022 the
// data folder would be readable by every account of the computer. The setup
// gives other accounts no rights to it and to what it makes in it, with or
// without the lab's group, also to a folder that was there; what it writes
// into the program folder stays readable by all.
TEST_F(NewPlantTest, OtherAccountsGetNoRightsToTheDataFolder) {
  const std::string group = std::to_string(::geteuid() == 0 ? 4242 : ::getegid());
  const struct {
    const char* name;
    std::string group;
    bool there;  // the folder is there already, open to all
  } cases[] = {{"without a group", "", false}, {"for the lab's group", group, false}, {"a folder that was there", "", true}};
  const mode_t umaskBefore = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(program());
    fs::remove_all(data());
    ASSERT_TRUE(platform::CreateFolder(program()));
    if (c.there) {
      ASSERT_TRUE(platform::CreateFolder(data()));
      fs::permissions(data(), fs::perms::all);
    }
    NewPlant plant = South(data());
    plant.group = c.group;
    const NewPlantResult result = Make(plant);
    ASSERT_TRUE(result.ok) << result.message;
    for (const fs::path& made : {data(), data() / "data.db", data() / "matdef", data() / "matdef" / "material_def.dat"}) {
      struct stat st {};
      ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
      EXPECT_EQ(st.st_mode & S_IRWXO, 0u) << made;
    }
    struct stat list {};
    ASSERT_EQ(::stat((program() / "werk.dat").c_str(), &list), 0);
    EXPECT_EQ(list.st_mode & S_IROTH, S_IROTH);
  }
  ::umask(umaskBefore);
}

// What the command refuses, each told, and nothing written anywhere.
TEST_F(NewPlantTest, RefusedSetupsWriteNothing) {
  const fs::path fixtureRecords = fs::path(PRAVIK_FIXTURES) / "datafolder" / "full" / "data.db";
  auto folderWith = [this](const std::string& name, const std::string& bytes) {
    platform::CreateFolder(data());
    platform::WriteFileBytes(data() / name, bytes);
  };
  auto listWith = [this](const std::string& bytes) { platform::WriteFileBytes(program() / "werk.dat", bytes); };
  // A folder as mkdir makes it under root's umask 077: only its owner enters it.
  auto closeFolder = [this] {
    platform::CreateFolder(root_ / "geheim");
    fs::permissions(root_ / "geheim", fs::perms::owner_all);
  };
  const std::string group = std::to_string(::geteuid() == 0 ? 4242 : ::getegid());
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void(NewPlant&)> change;
    std::string told;
  } cases[] = {
      {"a folder with records", [&] { folderWith("data.db", Bytes(fixtureRecords)); }, {}, "enthält schon Datensätze"},
      {"a damaged record file", [&] { folderWith("data.db", "DATA_START\r\n"); }, {}, "enthält schon Datensätze"},
      {"a daily copy", [&] { folderWith("data.db.02", Bytes(fixtureRecords)); }, {}, "enthält schon Datensätze"},
      {"a cut-short save", [&] { folderWith("data_tmp.db", Bytes(fixtureRecords)); }, {}, "enthält schon Datensätze"},
      {"a key listed with other values", [&] { listWith("SUED|9|Anderes Werk|7|Kies GmbH\r\n"); }, {},
       "steht schon mit anderen Angaben in der Liste der Werke"},
      {"another plant's folder",
       [&] {
         listWith("NORD|1|Kieswerk Nord|7|Kies GmbH\r\n");
         platform::CreateFolder(program() / "werkeauswahl");
         platform::WriteTextFile(program() / "werkeauswahl" / "NORD_datapfad.dat", (root_ / "." / data().filename()).string() + "/\n");
       },
       {}, "gehört schon zum Werk \"NORD\""},
      {"a plant list that reads only garbled", [&] { listWith(std::string("\xFF\xFEN\0O\0", 6)); }, {},
       "weder in Codepage 1252 noch in UTF-8"},
      {"no plant list while the program opens a folder with records",
       [&] {
         platform::CreateFolder(root_ / "alt");
         platform::CopyFile(fixtureRecords, root_ / "alt" / "data.db");
         platform::WriteTextFile(program() / "datapfad.dat", (root_ / "alt").string() + "\n");
       },
       {}, "Tragen Sie zuerst dessen Werk in werk.dat ein"},
      {"a key with a blank", {}, [](NewPlant& p) { p.key = "SUED WEST"; }, "Werkskürzel \"SUED WEST\""},
      {"a number with a dash", {}, [](NewPlant& p) { p.plantNumber = "2-1"; }, "(\"2-1\")"},
      {"a name with the list's separator", {}, [](NewPlant& p) { p.plantName = "Kies|Sand"; }, "\"Kies|Sand\""},
      {"a name the record file cannot hold", {}, [](NewPlant& p) { p.operatorName = "Żwirownia Łódź"; },
       "\"Żwirownia Łódź\""},
      {"an empty name", {}, [](NewPlant& p) { p.operatorName = "  "; }, "ist leer"},
      {"a folder whose parent is missing", {}, [this](NewPlant& p) { p.dataFolder = root_ / "fehlt" / "Werk"; },
       "existiert nicht"},
      {"a file in the folder's place", [&] { platform::WriteFileBytes(data(), "x"); }, {}, "als ein Ordner"},
      {"a folder on the path that the group may not enter", closeFolder,
       [&](NewPlant& p) {
         p.dataFolder = root_ / "geheim" / "Werk";
         p.group = group;
       },
       "Der Ordner\n" + (root_ / "geheim").string() + "\nauf dem Pfad des Datenordners ist für die Benutzer der Gruppe"},
      {"a folder on the path that the owner may not enter", closeFolder,
       [&](NewPlant& p) {
         p.dataFolder = root_ / "geheim" / "Werk";
         p.owner = "65534";
       },
       "ist für den Benutzer \"65534\" verschlossen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    fs::remove_all(root_ / "alt");
    for (const auto& entry : fs::directory_iterator(program())) fs::remove_all(entry.path());
    if (c.prepare) c.prepare();
    NewPlant plant = South(data());
    if (c.change) c.change(plant);
    const auto before = FolderSnapshot(root_.path());
    const NewPlantResult result = Make(plant);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(c.told), std::string::npos) << result.message;
    EXPECT_TRUE(result.written.empty());
    EXPECT_EQ(FolderSnapshot(root_.path()), before);
  }
}

// A file that cannot be put in place (a folder stands where "datapfad.dat"
// belongs): the files put in place before it are taken back, a file they
// replaced comes back, and the folders made for them go again.
TEST_F(NewPlantTest, ASetupThatFailsHalfWayIsTakenBack) {
  platform::CreateFolder(program() / "datapfad.dat" / "drin");
  platform::CreateFolder(program() / "werkeauswahl");
  platform::WriteFileBytes(program() / "werkeauswahl" / "SUED_datapfad.dat", "/frueher\r\n");  // of a plant removed from the list
  const auto before = FolderSnapshot(root_.path());
  const NewPlantResult result = Make(South(data()));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("Die Datei kann nicht geschrieben werden:\n" + (program() / "datapfad.dat").string()),
            std::string::npos)
      << result.message;
  EXPECT_EQ(FolderSnapshot(root_.path()), before);
}

// The command as the README gives it: the program "new_plant" next to the
// program, its options, and its exit status.
TEST_F(NewPlantTest, TheCommandSetsUpAPlantAndTellsWhatItRefuses) {
  const fs::path tool = fs::path(PRAVIK_BIN_DIR) / "new_plant";
  ASSERT_TRUE(platform::FileExists(tool));
  auto run = [&](const std::string& arguments) {
    const std::string command = "LANG=C LANGUAGE= LC_ALL= '" + tool.string() + "' --program-folder '" +
                                program().string() + "' " + arguments + " >'" + (root_ / "out").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const std::string plant = "--key SUED --plant-number 2 --plant-name 'Kieswerk Süd' --operator-number 7 "
                            "--operator-name 'Kies GmbH' --data-folder '" + data().string() + "'";
  EXPECT_EQ(run("--key SUED"), 2);
  EXPECT_NE(Bytes(root_ / "out").find("Aufruf: new_plant --key"), std::string::npos) << Bytes(root_ / "out");
  EXPECT_FALSE(fs::exists(program() / "werk.dat"));
  EXPECT_EQ(run(plant), 0) << Bytes(root_ / "out");
  EXPECT_NE(Bytes(root_ / "out").find("Das Werk \"Kieswerk Süd\" (SUED) ist eingerichtet"), std::string::npos)
      << Bytes(root_ / "out");
  EXPECT_EQ(Bytes(program() / "werk.dat"), "SUED|2|Kieswerk S\xFC" "d|7|Kies GmbH\r\n");
  std::string other = plant;
  StrReplace(other, "Kieswerk Süd", "Kieswerk Nord");
  EXPECT_EQ(run(other), 1);  // the key is listed now, with its own name
  EXPECT_NE(Bytes(root_ / "out").find("steht schon mit anderen Angaben"), std::string::npos) << Bytes(root_ / "out");
}

}  // namespace
