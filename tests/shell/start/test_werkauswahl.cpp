// The plant selection: the "configmap.dat" format, the plant list, order and
// sorting, and the dialog driven through the scripted UI seam at start-up.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QTreeWidget>

#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "shell/plants/werkauswahl.h"
#include "shell/start/werkauswahldlg.h"
#include "support/scripted_ui_gtest.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

constexpr int kPlantDialog = 538;
const std::string kGrad = "\xB0";  // the separators as the file holds them
const std::string kEuro = "\x80";

std::string Bytes(const fs::path& file) { return platform::ReadFileBytes(file).value_or("<missing>"); }

std::vector<std::string> Keys(const PlantSelection& s) {
  std::vector<std::string> keys;
  for (const auto& row : s.Rows()) keys.push_back(row.plantKey);
  return keys;
}

// A program folder with "werk.dat" (plants A, B, C) and data folders, each
// with its record file, for A and B.
class PlantFolder : public ::testing::Test {
 protected:
  TempFolder program;
  fs::path Sel() const { return program.path() / "werkeauswahl"; }
  fs::path Data(const std::string& name) const { return program.path() / ("data_" + name); }
  // A plant's data folder, with its record file: only such a folder opens.
  void MakeDataFolder(const std::string& name) {
    fs::create_directories(Data(name));
    ASSERT_TRUE(WriteRecordFile(RecordList{}, Data(name) / "data.db"));
  }
  void SetUp() override {
    fs::copy_file(fs::path(PRAVIK_FIXTURES) / "werkauswahl" / "werk.dat", program / "werk.dat");
    fs::create_directories(Sel());
    for (const std::string key : {"A", "B"}) {
      MakeDataFolder(key);
      ASSERT_TRUE(platform::WriteTextFile(Sel() / (key + "_datapfad.dat"), Data(key).string() + "\n"));
    }
    ASSERT_TRUE(platform::WriteTextFile(program / "datapfad.dat", Data("A").string() + "\n"));
  }
  void WriteMap(const std::string& bytes) { ASSERT_TRUE(platform::WriteFileBytes(Sel() / "configmap.dat", bytes)); }
  std::string FirstLine(const fs::path& file) {
    auto lines = platform::ReadTextLines(file);
    return lines && !lines->empty() ? lines->front() : "<none>";
  }
  int RowOf(const PlantSelection& s, const std::string& key) {
    const auto keys = Keys(s);
    return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
  }
};

CWerkauswahlDlg& Dlg(DialogDriver& d) { return static_cast<CWerkauswahlDlg&>(d.dialog()); }

}  // namespace

TEST(ConfigMapText, ReadsAndWritesTheSeparators) {
  const struct {
    const char* name;
    std::string line;
    std::vector<std::pair<std::string, std::string>> pairs;
  } cases[] = {
      {"two pairs", "REIHENFOLGE°B,A€LASTLAUNCH_A°202501311530", {{"REIHENFOLGE", "B,A"}, {"LASTLAUNCH_A", "202501311530"}}},
      {"stops at an empty piece", "X°1€€Y°2", {{"X", "1"}}},
      {"piece without separator passed over", "Z€X°1", {{"X", "1"}}},
      {"later pair wins", "X°1€X°2", {{"X", "2"}}},
      {"value keeps later degree signs", "X°a°b", {{"X", "a°b"}}},
      {"line end removed, blank of the last value kept", "X°1 \r\n", {{"X", "1 "}}},
  };
  for (const auto& c : cases) {
    ConfigMap map;
    TextToMap(c.line, map);
    EXPECT_EQ(map.Pairs(), c.pairs) << c.name;
  }
  ConfigMap map;
  map.Set("A°", "x€y");
  map.Set("B", "");
  EXPECT_EQ(MapToText(map), "A °x y€B°");
}

TEST(PlantList, ReadsKeyNumberNameAndOperator) {
  const auto plants = ParsePlantList("A|11|Nord|7|Muster\n\n|x|ohne Schlüssel\nA|99|doppelt\nB|12|Süd\n");
  ASSERT_EQ(plants.size(), 2u);
  EXPECT_EQ(plants[0].plantKey, "A");
  EXPECT_EQ(plants[0].plantNumber, "11");
  EXPECT_EQ(plants[0].plantName, "Nord");
  EXPECT_EQ(plants[0].operatorNumber, "7");
  EXPECT_EQ(plants[0].operatorName, "Muster");
  EXPECT_EQ(plants[1].plantName, "Süd");
  EXPECT_EQ(plants[1].operatorName, "");
  EXPECT_EQ(FormatLastLaunch("202501311530"), "2025-01-31 15:30");
  EXPECT_EQ(FormatLastLaunch("2025013115"), "2025013115");
}

TEST_F(PlantFolder, ConfigMapRoundTripsSeparatorsAndUnknownKeys) {
  const std::string line = "FREMD" + kGrad + "Wert mit " + "\xE4" + kEuro + "REIHENFOLGE" + kGrad + "C,B,A" + kEuro +
                           "LASTLAUNCH_B" + kGrad + "202501311530" + kEuro + "ANDERES" + kGrad + "1,2";
  WriteMap(line + "\r\n");
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.Map().Get("FREMD"), "Wert mit ä");
  EXPECT_EQ(s.Rows()[RowOf(s, "B")].lastLaunch, "202501311530");
  ASSERT_TRUE(s.SaveOnClose());
  EXPECT_EQ(Bytes(Sel() / "configmap.dat"), line + "\r\n");
}

// A "°" or "€" at the end of the last value is written as a blank, and the
// blank is the value's: the file reads back as written and, unchanged, is
// not written again (a long fuzz run once saw the blank go at the second
// reading).
TEST_F(PlantFolder, ABlankAtTheEndOfTheLastValueStaysAndTheFileIsNotRewritten) {
  const std::string line = "REIHENFOLGE" + kGrad + "A,B,C" + kEuro + "FREMD" + kGrad + "Wert ";
  WriteMap(line + "\r\n");
  const auto stamp = platform::StampOf(Sel() / "configmap.dat");
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.Map().Get("FREMD"), "Wert ");
  ASSERT_TRUE(s.SaveOnClose());
  EXPECT_EQ(platform::StampOf(Sel() / "configmap.dat"), stamp);
  ConfigMap map;
  map.Set("FREMD", "Wert\xE2\x82\xAC");  // "€"
  ConfigMap back;
  TextToMap(MapToText(map), back);
  EXPECT_EQ(back.Get("FREMD"), "Wert ");
  ConfigMap again;
  TextToMap(MapToText(back), again);
  EXPECT_EQ(again, back);
}

TEST_F(PlantFolder, SavedOrderComesFirstThenTheRest) {
  WriteMap("REIHENFOLGE" + kGrad + "B,X,A\r\n");
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(Keys(s), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(s.Rows()[RowOf(s, "C")].dataFolder, "");
  EXPECT_EQ(s.Rows()[RowOf(s, "A")].dataFolder, Data("A").string());
}

TEST_F(PlantFolder, HeaderClicksAlternateAndTheSortedOrderIsSavedAtClose) {
  WriteMap("REIHENFOLGE" + kGrad + "B,C,A\r\n");
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  s.SortByColumn(1);  // plant names: Kieswerk Nord (A), Kieswerk Süd (B), Steinbruch Ost (C)
  EXPECT_EQ(Keys(s), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(s.Map().Get("REIHENFOLGE"), "B,C,A");  // the own order, saved as sorting began
  s.SortByColumn(2);  // operator names descending: Stein AG, Muster GmbH (x2, stable)
  EXPECT_EQ(Keys(s), (std::vector<std::string>{"C", "A", "B"}));
  s.SortByColumn(0);
  EXPECT_EQ(Keys(s), (std::vector<std::string>{"A", "B", "C"}));
  s.RestoreOwnOrder();
  EXPECT_EQ(Keys(s), (std::vector<std::string>{"B", "C", "A"}));
  s.SortByColumn(0);  // descending now
  ASSERT_TRUE(s.SaveOnClose());
  EXPECT_EQ(FirstLine(Sel() / "configmap.dat"), "REIHENFOLGE°C,B,A");
}

TEST_F(PlantFolder, FolderOfAnotherPlantIsRefusedAsTheSamePlace) {
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  int other = -1;
  const std::string spelledOtherwise = (program.path() / "." / "data_B" / "").string();
  EXPECT_EQ(s.SetDataFolder(RowOf(s, "C"), spelledOtherwise, &other), PlantSelection::FolderResult::UsedByOther);
  EXPECT_EQ(other, RowOf(s, "B"));
  EXPECT_FALSE(platform::FileExists(Sel() / "C_datapfad.dat"));
  EXPECT_EQ(s.SetDataFolder(RowOf(s, "B"), spelledOtherwise), PlantSelection::FolderResult::Unchanged);
}

// "werkeauswahl/C_datapfad.dat" written by hand (as the README tells an
// administrator whose plant moved) with the folder of plant B, spelled
// otherwise or through a link: neither plant opens, each names the other,
// nothing is written, and the selection stays open for plant A. (Before,
// "Steinbruch Ost" opened "Kieswerk Süd"'s records and saved its own into
// them.)
TEST_F(PlantFolder, APlantEntryNamingAnotherPlantsFolderIsNotOpened) {
  fs::create_directory_symlink(Data("B"), program / "link_B");
  const std::pair<const char*, fs::path> entries[] = {
      {"B's folder spelled otherwise", program.path() / "." / "data_B" / ""},
      {"a link to B's folder", program / "link_B"},
  };
  for (const auto& [name, entry] : entries) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(platform::WriteTextFile(Sel() / "C_datapfad.dat", entry.string() + "\n"));
    fs::remove(Sel() / "configmap.dat");
    platform::TestUi ui;
    ui.ExpectDialog(kPlantDialog, [&](DialogDriver& d) {
      CWerkauswahlDlg& dlg = Dlg(d);
      for (const std::string key : {"C", "B"}) {
        const auto rows = dlg.PlantList()->findItems(QString::fromStdString(key), Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        dlg.SelectRow(dlg.PlantList()->indexOfTopLevelItem(rows.front()));
        EXPECT_FALSE(d.Press(IDOK));
        EXPECT_FALSE(dlg.ended());
      }
      dlg.SelectRow(dlg.PlantList()->indexOfTopLevelItem(
          dlg.PlantList()->findItems(QStringLiteral("A"), Qt::MatchExactly, 0).front()));
      EXPECT_TRUE(d.Press(IDOK));
    }, IDOK);
    ui.ExpectMessageBox(IDOK, "Das Werk \"Steinbruch Ost\" wird nicht geöffnet: sein Datenordner\n" + entry.string() +
                                  "\nist derselbe Ordner wie der Datenordner des Werks \"Kieswerk Süd\"\n" +
                                  Data("B").string());
    ui.ExpectMessageBox(IDOK, "Das Werk \"Kieswerk Süd\" wird nicht geöffnet: sein Datenordner\n" + Data("B").string() +
                                  "\nist derselbe Ordner wie der Datenordner des Werks \"Steinbruch Ost\"\n" +
                                  entry.string());
    CPravikWinApp app;
    EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Opened);
    ui.VerifyAllShown();
    EXPECT_EQ(app.PlantIdentity.plantKey, "A");
    EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("A").string());
    const std::string map = FirstLine(Sel() / "configmap.dat");
    EXPECT_EQ(map.find("LASTLAUNCH_C"), std::string::npos) << map;
    EXPECT_EQ(map.find("LASTLAUNCH_B"), std::string::npos) << map;
  }
}

// The same folder reached through a bind mount (or a second mount of its
// disk) is one folder: the same device and inode. Tried in a process with a
// mount namespace of its own.
TEST_F(PlantFolder, AFolderBoundToAnotherPathIsTheOtherPlantsFolder) {
  fs::create_directories(program / "mnt_B");
  ASSERT_TRUE(platform::WriteTextFile(Sel() / "C_datapfad.dat", (program / "mnt_B").string() + "\n"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(Data("B").c_str(), (program / "mnt_B").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(77);
    PlantSelection s(program.path());
    if (!s.Load()) ::_exit(2);
    const int c = RowOf(s, "C");
    const int b = RowOf(s, "B");
    ::_exit(s.RowSharingFolder(c) == b && s.RowSharingFolder(b) == c && s.RowSharingFolder(RowOf(s, "A")) == -1 ? 0
                                                                                                              : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "a mount namespace of its own needs root";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Without the mount the folder is a folder of its own.
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.RowSharingFolder(RowOf(s, "C")), -1);
}

TEST_F(PlantFolder, WithoutPlantsNothingIsShownOrWritten) {
  const std::string map = "REIHENFOLGE" + kGrad + "B,A" + kEuro + "LASTLAUNCH_A" + kGrad + "202401010800\r\n";
  WriteMap(map);
  for (const std::string& content : {std::string("<none>"), std::string("\r\n\r\n")}) {
    if (content == "<none>") fs::remove(program / "werk.dat");
    else ASSERT_TRUE(platform::WriteFileBytes(program / "werk.dat", content));
    platform::TestUi ui;  // expects no window at all
    CPravikWinApp app;
    EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::NoPlants);
    EXPECT_EQ(Bytes(Sel() / "configmap.dat"), map);
    EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("A").string());
    EXPECT_EQ(app.PlantIdentity.plantNumber, "");
  }
}

// "werk.dat" as an editor saves it: the plants read the same whatever the
// file's encoding, and the dialog shows the names as written (before, a
// UTF-8 file showed "Kieswerk SÃ¼d" without a word).
TEST_F(PlantFolder, APlantListInUtf8IsReadAsUtf8) {
  const std::string utf8 = "A|11|Kieswerk Nord|7|Muster GmbH\nB|12|Kieswerk Süd|7|Muster GmbH\nC|13|Steinbruch Ost|8|Stein AG\n";
  std::string crlf = utf8;
  StrReplace(crlf, "\n", "\r\n");
  const struct {
    const char* name;
    std::string bytes;
    platform::TextEncoding encoding;
  } cases[] = {
      {"code page 1252, CR LF", Bytes(program / "werk.dat"), platform::TextEncoding::kCp1252},
      {"UTF-8, LF", utf8, platform::TextEncoding::kUtf8},
      {"UTF-8 with a mark, CR LF", "\xEF\xBB\xBF" + crlf, platform::TextEncoding::kUtf8WithBom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteFileBytes(program / "werk.dat", c.bytes));
    const PlantListFile list = ReadPlantListFile(program.path());
    EXPECT_EQ(list.state, PlantListState::kRead);
    EXPECT_EQ(list.encoding, c.encoding);
    ASSERT_EQ(list.plants.size(), 3u);
    EXPECT_EQ(list.plants[1].plantName, "Kieswerk Süd");
    EXPECT_EQ(list.plants[2].operatorName, "Stein AG");
  }
  platform::TestUi ui;
  ui.ExpectDialog(kPlantDialog, [](DialogDriver& d) {
    EXPECT_EQ(Dlg(d).PlantList()->topLevelItem(1)->text(1).toStdString(), "Kieswerk Süd (12)");
  }, IDCANCEL);
  CPravikWinApp app;
  EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Cancelled);
}

// A plant's folder file written by an administrator's editor in UTF-8 (with
// or without a mark) names the plant's folder as written: the plant opens it.
TEST_F(PlantFolder, APlantsFolderFileInUtf8OpensItsPlant) {
  const fs::path folder = program.path() / "Steinbruch Süd";
  fs::create_directories(folder);
  ASSERT_TRUE(WriteRecordFile(RecordList{}, folder / "data.db"));
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(mark.empty() ? "UTF-8" : "UTF-8 with a mark");
    const std::string bytes = mark + folder.string() + "\n";
    ASSERT_TRUE(platform::WriteFileBytes(Sel() / "C_datapfad.dat", bytes));
    PlantSelection selection(program.path());
    ASSERT_TRUE(selection.Load());
    const int row = RowOf(selection, "C");
    EXPECT_EQ(selection.Rows()[row].dataFolder, folder.string());
    EXPECT_EQ(selection.Open(row, "202501311530"), PlantSelection::OpenResult::Opened);
    EXPECT_EQ(FirstLine(program / "datapfad.dat"), folder.string());
    EXPECT_EQ(Bytes(Sel() / "C_datapfad.dat"), bytes);
  }
}

// A plant list that would only read garbled is refused, with the file named
// and why; the start goes on as without plants, and nothing of the
// selection's files is written.
TEST_F(PlantFolder, APlantListThatWouldReadGarbledIsRefused) {
  const std::string map = "REIHENFOLGE" + kGrad + "B,A\r\n";
  WriteMap(map);
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"a mark before code page 1252", "\xEF\xBB\xBF" "A|11|Kieswerk S\xFC" "d|7|Muster\r\n",
       "weder in Codepage 1252 noch in UTF-8"},
      {"UTF-16", std::string("\xFF\xFE" "A\0|\0", 6), "weder in Codepage 1252 noch in UTF-8"},
      {"a character the record file cannot hold", "A|11|Kieswerk Nord|7|Muster\nB|12|Żwirownia Łódź|7|Muster\n",
       "Zeile 2 enthält Zeichen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteFileBytes(program / "werk.dat", c.bytes));
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, (program / "werk.dat").string());
    CPravikWinApp app;
    EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::NoPlants);
    ui.VerifyAllShown();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_NE(ui.shown()[0].text.find(c.reason), std::string::npos) << ui.shown()[0].text;
    EXPECT_EQ(Bytes(Sel() / "configmap.dat"), map);
    EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("A").string());
    EXPECT_EQ(app.PlantIdentity.plantNumber, "");
  }
}

// A plant added to the list keeps the file's own encoding and line ends, and
// every byte before it.
TEST(PlantListFile, AnAddedLineFollowsTheFilesOwnForm) {
  WERKDATEN plant;
  plant.plantKey = "SUED";
  plant.plantNumber = "2";
  plant.plantName = "Kieswerk Süd";
  plant.operatorNumber = "7";
  plant.operatorName = "Kies GmbH";
  const std::string cp1252Line = "SUED|2|Kieswerk S\xFC" "d|7|Kies GmbH";
  const std::string utf8Line = "SUED|2|Kieswerk Süd|7|Kies GmbH";
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"a new file", "", cp1252Line + "\r\n"},
      {"code page 1252, CR LF", "A|1|N\xF6rd|7|M\r\n", "A|1|N\xF6rd|7|M\r\n" + cp1252Line + "\r\n"},
      {"without a last line end", "A|1|Nord|7|M", "A|1|Nord|7|M\r\n" + cp1252Line + "\r\n"},
      {"UTF-8, LF", "A|1|Nörd|7|M\n", "A|1|Nörd|7|M\n" + utf8Line + "\n"},
      {"UTF-8 with a mark, CR LF", "\xEF\xBB\xBF" "A|1|Nörd|7|M\r\n", "\xEF\xBB\xBF" "A|1|Nörd|7|M\r\n" + utf8Line + "\r\n"},
      {"CR alone", "A|1|N\xF6rd|7|M\rB|3|Ost|7|M\r", "A|1|N\xF6rd|7|M\rB|3|Ost|7|M\r" + cp1252Line + "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlantListFile file = ParsePlantListFile(c.before, "werk.dat");
    const std::string after = AppendPlantLine(file, plant);
    EXPECT_EQ(after, c.after);
    const PlantListFile again = ParsePlantListFile(after, "werk.dat");
    ASSERT_EQ(again.plants.size(), file.plants.size() + 1);
    EXPECT_EQ(FormatPlantLine(again.plants.back()), utf8Line);
    EXPECT_EQ(again.encoding, file.encoding);
  }
}

TEST_F(PlantFolder, DialogGivesAPlantItsFolderAndOpensIt) {
  platform::SetClockOverride(1738333800);  // 2025-01-31 15:30 UTC
  const std::string stamp = platform::FormatLocalTime("%Y%m%d%H%M", 1738333800);
  MakeDataFolder("C");
  platform::TestUi ui;
  ui.ExpectDialog(kPlantDialog, [&](DialogDriver& d) {
    CWerkauswahlDlg& dlg = Dlg(d);
    QTreeWidget* list = dlg.PlantList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_FALSE(d.IsEnabled(IDOK));
    // No saved order: the rows stand in reverse list order.
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "Steinbruch Ost (13)");
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "Stein AG (8)");
    EXPECT_EQ(list->topLevelItem(0)->text(4).toStdString(), " <-- bitte Datenpfad wählen");
    dlg.SelectRow(0);
    EXPECT_FALSE(d.IsEnabled(IDOK));
    emit list->itemDoubleClicked(list->topLevelItem(0), 1);  // no folder: nothing happens
    EXPECT_FALSE(dlg.ended());
    dlg.OnFolderButton(0);  // the folder dialog below answers
    EXPECT_EQ(list->topLevelItem(0)->text(4).toStdString(), Data("C").string());
    EXPECT_TRUE(d.IsEnabled(IDOK));
    d.Click(1483);  // "runter": C moves below B and stays selected
    EXPECT_EQ(dlg.SelectedRow(), 1);
    EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "C");
    EXPECT_TRUE(d.Press(IDOK));
  }, IDOK);
  ui.ExpectFolderDialog(Data("C"));

  CPravikWinApp app;
  EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Opened);
  platform::SetClockOverride(std::nullopt);
  EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("C").string());
  EXPECT_EQ(Bytes(Sel() / "C_datapfad.dat"), Data("C").string() + "\r\n");
  EXPECT_EQ(app.PlantIdentity.plantNumber, "13");
  EXPECT_EQ(app.PlantIdentity.plantName, "Steinbruch Ost");
  EXPECT_EQ(app.PlantIdentity.operatorNumber, "8");
  EXPECT_EQ(app.PlantIdentity.operatorName, "Stein AG");
  EXPECT_EQ(app.PlantIdentity.plantKey, "C");
  EXPECT_EQ(app.m_Settings.m_Plant.plantName, "Steinbruch Ost");
  EXPECT_EQ(FirstLine(Sel() / "configmap.dat"), "LASTLAUNCH_C°" + stamp + "€REIHENFOLGE°B,C,A");
}

TEST_F(PlantFolder, CancelEndsWithoutOpeningButKeepsTheOrder) {
  platform::TestUi ui;
  ui.ExpectDialog(kPlantDialog, IDCANCEL);
  CPravikWinApp app;
  EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Cancelled);
  EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("A").string());
  EXPECT_EQ(FirstLine(Sel() / "configmap.dat"), "REIHENFOLGE°C,B,A");
  EXPECT_EQ(app.PlantIdentity.plantName, "");
}

TEST_F(PlantFolder, FailedWritesAreReportedAndTheDialogStaysOpen) {
  // "datapfad.dat" cannot be replaced (a folder stands in its place), and C's
  // own file cannot be written either.
  MakeDataFolder("C");
  fs::create_directories(Sel() / "C_datapfad.dat");
  platform::TestUi ui;
  // The folder in place of C's file is named when the list is read.
  ui.ExpectMessageBox(IDOK, "C_datapfad.dat\nist keine gewöhnliche Datei");
  ui.ExpectDialog(kPlantDialog, [&](DialogDriver& d) {
    CWerkauswahlDlg& dlg = Dlg(d);
    dlg.SelectRow(0);  // C
    dlg.OnFolderButton(0);
    EXPECT_EQ(dlg.PlantList()->topLevelItem(0)->text(4).toStdString(), " <-- bitte Datenpfad wählen");
    EXPECT_FALSE(d.IsEnabled(IDOK));

    fs::remove(program / "datapfad.dat");
    fs::create_directories(program / "datapfad.dat");
    dlg.SelectRow(1);  // B
    EXPECT_FALSE(d.Press(IDOK));
    EXPECT_FALSE(dlg.ended());
    EXPECT_TRUE(d.Press(IDCANCEL));
  }, IDCANCEL);
  ui.ExpectFolderDialog(Data("C"));
  ui.ExpectMessageBox(IDOK, "kann nicht geschrieben werden");
  ui.ExpectMessageBox(IDOK, "kann nicht geöffnet werden");

  CPravikWinApp app;
  EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Cancelled);
  EXPECT_EQ(app.PlantIdentity.plantName, "");
  EXPECT_TRUE(fs::is_directory(program / "datapfad.dat"));
  EXPECT_EQ(FirstLine(Sel() / "configmap.dat").find("LASTLAUNCH_B"), std::string::npos);
}

TEST_F(PlantFolder, PlantWhoseFolderFileCannotBeRewrittenDoesNotOpen) {
  // B's file vanished after the list was read and cannot be written back:
  // "datapfad.dat" keeps naming A's folder, and B is not opened.
  PlantSelection s(program.path());
  ASSERT_TRUE(s.Load());
  fs::remove(Sel() / "B_datapfad.dat");
  fs::create_directories(Sel() / "B_datapfad.dat");
  EXPECT_EQ(s.Open(RowOf(s, "B"), "202501311530"), PlantSelection::OpenResult::WriteFailed);
  EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("A").string());
  EXPECT_FALSE(s.Map().Has("LASTLAUNCH_B"));
}

// The list works from the keyboard as a list view does, and sorting by a
// column keeps the chosen plant chosen.
TEST_F(PlantFolder, KeyboardAndSortingKeepTheChoice) {
  auto key = [](QWidget* target, int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  };
  platform::TestUi ui;
  ui.ExpectDialog(kPlantDialog, [&](DialogDriver& d) {
    CWerkauswahlDlg& dlg = Dlg(d);
    QTreeWidget* list = dlg.PlantList();
    ASSERT_EQ(list->topLevelItemCount(), 3);  // C (no folder), B, A
    dlg.show();  // laid out as on the screen
    QCoreApplication::processEvents();
    list->setFocus();
    dlg.SelectRow(-1);
    list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);  // a focus frame only
    ASSERT_EQ(dlg.SelectedRow(), -1);
    key(list, Qt::Key_Down);  // the first arrow key selects the focused row
    EXPECT_EQ(dlg.SelectedRow(), 1);
    EXPECT_TRUE(d.IsEnabled(IDOK));
    key(list, Qt::Key_Up);
    EXPECT_EQ(dlg.SelectedRow(), 0);
    EXPECT_FALSE(d.IsEnabled(IDOK));  // C has no folder
    key(list, Qt::Key_Down);
    key(list, Qt::Key_Down);
    EXPECT_EQ(dlg.SelectedRow(), 2);
    key(list, Qt::Key_Down);  // stays on the last row
    EXPECT_EQ(dlg.SelectedRow(), 2);
    key(list, Qt::Key_Home);
    EXPECT_EQ(dlg.SelectedRow(), 0);
    key(list, Qt::Key_End);
    EXPECT_EQ(dlg.SelectedRow(), 2);
    const std::string chosen = list->topLevelItem(2)->text(0).toStdString();

    for (int column : {1, 1, 2}) {  // the chosen plant stays chosen, wherever it moves
      SCOPED_TRACE(column);
      dlg.OnColumnClickPlantList(column);
      ASSERT_GE(dlg.SelectedRow(), 0);
      EXPECT_EQ(list->topLevelItem(dlg.SelectedRow())->text(0).toStdString(), chosen);
      EXPECT_EQ(list->currentItem(), list->topLevelItem(dlg.SelectedRow()));
      EXPECT_TRUE(d.IsEnabled(IDOK));
    }
    d.Click(1484);  // back to the own order
    EXPECT_EQ(list->topLevelItem(dlg.SelectedRow())->text(0).toStdString(), chosen);

    key(list, Qt::Key_Return);  // opens the selected plant
    EXPECT_TRUE(dlg.ended());
  }, IDOK);
  CPravikWinApp app;
  EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Opened);
  EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("A").string());
}

// From the keyboard alone: the first plant is chosen when the dialog opens,
// so Enter opens it at once; Tab reaches every button, the rows' "..."
// buttons too, and Space on one browses for that row's folder.
TEST_F(PlantFolder, TheKeyboardAloneReachesEveryButtonAndOpensThePlant) {
  WriteMap("REIHENFOLGE" + kGrad + "B,C,A");
  MakeDataFolder("C2");
  platform::TestUi ui;
  ui.ExpectDialog(kPlantDialog, [&](DialogDriver& d) {
    CWerkauswahlDlg& dlg = Dlg(d);
    QTreeWidget* list = dlg.PlantList();
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.SelectedRow(), 0);  // B, with its folder
    EXPECT_TRUE(d.IsEnabled(IDOK));
    ASSERT_EQ(dlg.focusWidget(), list);

    // The names and operators are shown whole.
    for (int column : {1, 2})
      EXPECT_GE(list->columnWidth(column), list->fontMetrics().horizontalAdvance(list->topLevelItem(0)->text(column)))
          << column;

    auto key = [&dlg](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QWidget* target = dlg.focusWidget();
      QKeyEvent press(QEvent::KeyPress, code, modifiers);
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, code, modifiers);
      QApplication::sendEvent(dlg.focusWidget(), &release);
    };
    std::vector<std::string> chain;
    for (int i = 0; i < 12 && (chain.empty() || dlg.focusWidget() != list); ++i) {
      key(Qt::Key_Tab);
      QWidget* w = dlg.focusWidget();
      chain.push_back(w == list ? "list" : static_cast<QAbstractButton*>(w)->text().toStdString());
    }
    // "rauf" and "runter" carry their underlined letters.
    EXPECT_EQ(chain, (std::vector<std::string>{"...", "...", "...", "&rauf", "r&unter", "Gewähltes Werk öffnen",
                                               "Abbrechen", "list"}));

    // The second row's "..." chooses that row and its folder.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    EXPECT_EQ(dlg.SelectedRow(), 1);
    EXPECT_EQ(list->topLevelItem(1)->text(4).toStdString(), Data("C2").string());

    list->setFocus();
    key(Qt::Key_Return);
    EXPECT_TRUE(dlg.ended());
  }, IDOK);
  ui.ExpectFolderDialog(Data("C2"));
  CPravikWinApp app;
  EXPECT_EQ(RunPlantSelection(app, program.path()), PlantSelectionResult::Opened);
  EXPECT_EQ(app.PlantIdentity.plantKey, "C");
  EXPECT_EQ(FirstLine(program / "datapfad.dat"), Data("C2").string());
}
