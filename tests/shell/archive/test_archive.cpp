// The archive commands on the main view: the tick rules of the month lists,
// the dialogs, the month files byte for byte, the failures of writing and
// saving, and the protocols, through the scripted seam.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTreeWidget>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/transfer/transfer_testing.h"
#include "platform/datetime.h"
#include "controls/exlistctrl.h"
#include "platform/files.h"
#include "platform/sharedfolder.h"
#include "records/archive.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "services/pravikapp.h"
#include "services/pravikdoc.h"
#include "shell/archive/archivedlgs.h"
#include "shell/archive/archiveticks.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"
#include "shell/transfer/importstatistikdlg.h"
#include "support/read_only_folder.h"
#include "support/scripted_ui_gtest.h"
#include "support/strict_xml.h"
#include "support/stubs.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

// ---------------------------------------------------------------- tick rules

std::vector<TickRow> Rows(const std::string& layout) {
  // "Y+ m+ m- Y-": a year or month row, ticked (+) or not (-).
  std::vector<TickRow> rows;
  int year = 2020, month = 0;
  for (size_t i = 0; i + 1 < layout.size(); i += 3) {
    const bool ticked = layout[i + 1] == '+';
    if (layout[i] == 'Y') {
      rows.push_back({std::to_string(++year), ticked});
      month = 0;
    } else {
      ++month;
      rows.push_back({std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month), ticked});
    }
  }
  return rows;
}

TEST(TickRules, YearsPassTheirTickOnAndFollowTheirMonths) {
  struct Case {
    const char* before;
    int changed;
    const char* after;
  } cases[] = {
      {"Y+ m- m- Y- m-", 0, "Y+ m+ m+ Y- m-"},  // ticking a year ticks its months
      {"Y- m+ m+ Y- m-", 0, "Y- m- m- Y- m-"},  // unticking it (or selecting a partly ticked year) unticks them
      {"Y+ m+ m- Y- m-", 2, "Y- m+ m- Y- m-"},  // unticking a month unticks its year
      {"Y- m+ m+ Y- m+", 2, "Y+ m+ m+ Y+ m+"},  // the last month ticked ticks the year (every year is re-judged)
      {"Y+ m+ m+ Y+ m+", 4, "Y+ m+ m+ Y+ m+"},
      {"Y- m+ Y+ m+", 1, "Y+ m+ Y+ m+"},
      {"Y+ m- m-", 5, "Y+ m- m-"},  // no such row
  };
  for (const Case& c : cases) {
    std::vector<TickRow> rows = Rows(c.before);
    ApplyTickRules(rows, c.changed);
    EXPECT_EQ(rows, Rows(c.after)) << c.before << " changed " << c.changed;
  }
  EXPECT_EQ(TickedMonths(Rows("Y+ m+ m- Y- m+")), (std::vector<std::string>{"202101", "202201"}));
}

// ---------------------------------------------------------------- dialogs

std::vector<std::string> ShownTexts(const CMonthListDlg& dialog, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i)
    texts.push_back(dialog.list()->topLevelItem(i)->text(column).toStdString());
  return texts;
}

void WaitForTicks(CMonthListDlg& dialog) {
  EXPECT_TRUE(SpinUntil([&dialog] { return !dialog.TickRulesPending(); }));
}

class ArchiveDialogs : public ::testing::Test {
 protected:
  CPravikWinApp app_;
};

TEST_F(ArchiveDialogs, ArchiveListShowsYearsAndMonthsAndReturnsTheTickedMonths) {
  CArchivierenDlg dialog;
  dialog.m_ArchiveFolder = "/daten/archiv";
  dialog.m_Entries = {"2020|1", "202012|1", "2021|5", "202101|2", "202103|3"};
  platform::TestUi ui;
  ui.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CArchivierenDlg&>(d.dialog());
    EXPECT_EQ(d.Text(8001), "/daten/archiv");
    EXPECT_EQ(dlg.list()->headerItem()->text(0).toStdString(), "       Jahr bzw. Monat/Jahr");
    EXPECT_EQ(dlg.list()->headerItem()->text(1).toStdString(), "Anz. Prüfnummern");
    EXPECT_TRUE(dlg.list()->isColumnHidden(2));
    EXPECT_EQ(ShownTexts(dlg, 0),
              (std::vector<std::string>{"  2020", "     12/2020", "  2021", "     01/2021", "     03/2021"}));
    EXPECT_EQ(ShownTexts(dlg, 1), (std::vector<std::string>{"1", "1", "5", "2", "3"}));
    dlg.SetTick(2, true);  // the year 2021: both months
    WaitForTicks(dlg);
    EXPECT_EQ(TickedMonths(dlg.Rows()), (std::vector<std::string>{"202101", "202103"}));
    dlg.SetTick(3, false);  // one month off: the year goes off
    WaitForTicks(dlg);
    EXPECT_FALSE(dlg.Rows()[2].ticked);
    dlg.SetTick(3, true);  // the last month on again: the year comes back
    WaitForTicks(dlg);
    EXPECT_TRUE(dlg.Rows()[2].ticked);
    dlg.SetTick(0, true);
    WaitForTicks(dlg);
  }, IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_Entries, (std::vector<std::string>{"202012", "202101", "202103"}));
}

TEST_F(ArchiveDialogs, DearchiveListGroupsTheMonthsByYear) {
  CDearchivierenDlg dialog;
  dialog.m_ArchiveFolder = "/daten/archiv";
  dialog.m_Entries = {"202012", "202101", "202103"};
  platform::TestUi ui;
  ui.ExpectDialog(CDearchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CDearchivierenDlg&>(d.dialog());
    EXPECT_EQ(d.Text(1007), "/daten/archiv");
    EXPECT_EQ(dlg.list()->headerItem()->text(0).toStdString(), "       Jahr bzw Monat/Jahr");
    EXPECT_EQ(ShownTexts(dlg, 0),
              (std::vector<std::string>{"  2020", "    12/2020", "  2021", "    01/2021", "    03/2021"}));
    EXPECT_EQ(ShownTexts(dlg, 1), (std::vector<std::string>{"2020", "202012", "2021", "202101", "202103"}));
    dlg.SetTick(3, true);
    dlg.SetTick(4, true);
    WaitForTicks(dlg);
    EXPECT_TRUE(dlg.Rows()[2].ticked);
    dlg.SetTick(4, false);
    WaitForTicks(dlg);
    // Selecting a year whose months are partly ticked unticks them all.
    dlg.SelectRow(2);
    WaitForTicks(dlg);
    EXPECT_TRUE(TickedMonths(dlg.Rows()).empty());
    dlg.SetTick(2, true);
    WaitForTicks(dlg);
  }, IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_Entries, (std::vector<std::string>{"202101", "202103"}));
}

// ---------------------------------------------------------------- commands

// A data folder with the three fixture records (March 2021 twice, April 2021
// once) and an archive folder of its own; the clock stands at the moment the
// fixture files were made.
class ArchiveCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockOverride(FixtureStamp());
    ASSERT_TRUE(WriteRecordFile(TransferRecords(), data_ / kRecordFileName));
    app_.m_Settings.m_DataFolder = data_.path();
    app_.m_Settings.m_IniPath = data_ / "pravik.ini";
    app_.WriteProfileString("Archivierung", "Ordner", archive_.path().string());
    Open();
  }
  void TearDown() override {
    view_.reset();
    platform::SetClockOverride(std::nullopt);
  }
  void Open() {
    view_.reset();
    doc_ = std::make_unique<CPravikDoc>();
    ASSERT_TRUE(doc_->OnNewDocument());
    view_ = std::make_unique<CForm1View>(doc_.get());
    view_->OnInitialUpdate();
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (const CVersuch* r : view_->model()->Records()) numbers.push_back(r->GetValue(1, 0));
    return numbers;
  }
  std::vector<std::string> DiskNumbers() const {
    RecordList records;
    EXPECT_TRUE(LoadRecordFile(records, data_.path()));
    std::vector<std::string> numbers;
    for (const auto& r : records) numbers.push_back(r->GetValue(1, 0));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  fs::path MonthFile(const std::string& month) const { return archive_ / MonthFileName(month); }
  // Another plant (or this one again) opened on its data folder, archiving
  // into the same archive folder.
  void OpenPlant(const fs::path& data, const CPlantIdentity& plant) {
    view_.reset();
    app_.m_Settings.m_DataFolder = data;
    app_.m_Settings.m_IniPath = data / "pravik.ini";
    app_.WriteProfileString("Archivierung", "Ordner", archive_.path().string());
    app_.PlantIdentity = plant;
    app_.TestNumberIndex.clear();
    app_.TestRecordIdIndex.clear();
    Open();
  }

  TempFolder data_;
  TempFolder archive_;
  CPravikWinApp app_;
  std::unique_ptr<CPravikDoc> doc_;
  std::unique_ptr<CForm1View> view_;
};

TEST_F(ArchiveCommands, ArchivingAMonthWritesItsFileAndRemovesItsRecords) {
  ASSERT_EQ(Numbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  EXPECT_EQ(results, (std::vector<std::string>{"202103|1"}));
  EXPECT_EQ(platform::ReadFileBytes(MonthFile("202103")).value_or(""), FixtureBytes("arch_202103.xml"));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0002"}));
  EXPECT_FALSE(app_.TestRecordIdIndex.count("12-34-210315083000"));
  // The test numbers stay taken for the rest of the run.
  EXPECT_TRUE(app_.TestNumberIndex.count("12-34-0001"));
  // Nothing is saved yet.
  EXPECT_EQ(DiskNumbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));

  // The month has a file: it cannot be archived again, and nothing changes.
  ASSERT_TRUE(view_->AddRecordFromText(RecordText(*TransferRecords()[0], false)));
  view_->ArchiveMonth("202103", results);
  EXPECT_EQ(results.back(), "202103|-1");
  EXPECT_EQ(platform::ReadFileBytes(MonthFile("202103")).value_or(""), FixtureBytes("arch_202103.xml"));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002"}));
}

// A month scattered over many rows leaves in one pass: the other rows keep
// their order, the focus stays on its record, the file holds the month's
// records in row order.
TEST_F(ArchiveCommands, AScatteredMonthLeavesInOnePass) {
  for (int i = 0; i < 200; ++i) {
    CVersuch record = *TransferRecords()[0];
    record.SetValue(0, 0, "id-" + std::to_string(i));
    record.SetValue(1, 0, "nr-" + std::to_string(i));
    record.SetValue(1, 11, (i % 2 ? "20210315" : "20210415") + std::string("083000"));
    ASSERT_TRUE(view_->AddRecordFromText(RecordText(record, false)));
  }
  std::vector<std::string> staying, leaving;
  for (const std::string& number : Numbers()) {
    const CVersuch* record = view_->model()->RecordAt(static_cast<int>(staying.size() + leaving.size()));
    (MonthKey(*record) == "202103" ? leaving : staying).push_back(number);
  }
  const int focused = 7;  // "nr-192", of April
  view_->list()->selectionModel()->setCurrentIndex(view_->model()->index(focused, 0), QItemSelectionModel::NoUpdate);
  const CVersuch* focusedRecord = view_->model()->RecordAt(focused);
  ASSERT_EQ(MonthKey(*focusedRecord), "202104");

  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  EXPECT_EQ(results, (std::vector<std::string>{"202103|1"}));
  EXPECT_EQ(Numbers(), staying);
  EXPECT_EQ(view_->model()->RecordAt(view_->list()->FocusedRow()), focusedRecord);
  std::vector<std::string> archived;
  const RecordDocument read = ReadRecordFileBytes(platform::ReadFileBytes(MonthFile("202103")).value_or(""), kArchiveRoot, {});
  for (const auto& record : read.records) archived.push_back(record->GetValue(1, 0));
  EXPECT_EQ(archived, leaving);
}

// A month file that cannot be written leaves no file and every record; its
// entry says why, as the save says it (before, every cause was the same "-2").
TEST_F(ArchiveCommands, AFailedWriteLeavesNoFileAndEveryRecord) {
  // The data folder stays writable for the ordinary user the guard becomes.
  fs::permissions(data_.path(), fs::perms::all);
  std::vector<std::string> results;
  {
    ReadOnlyFolder locked(archive_.path());
    view_->ArchiveMonth("202104", results);
  }
  for (const int error : {ENOSPC, EDQUOT, EIO}) {
    platform::SetWriteOpenOverride(
        [this, error](const fs::path& path) { return path.parent_path() == archive_.path() ? error : 0; });
    view_->ArchiveMonth("202104", results);
    platform::SetWriteOpenOverride(nullptr);
  }
  EXPECT_TRUE(fs::is_empty(archive_.path()));
  EXPECT_EQ(Numbers().size(), 3u);
  // A configured folder that does not exist fails the same way.
  app_.WriteProfileString("Archivierung", "Ordner", (archive_ / "missing").string());
  view_->ArchiveMonth("202104", results);
  EXPECT_EQ(results, (std::vector<std::string>{"202104|-2|3", "202104|-2|1", "202104|-2|2", "202104|-2",
                                               "202104|-2|4"}));
  EXPECT_EQ(Numbers().size(), 3u);
}

TEST_F(ArchiveCommands, ArchiveCommandTicksMonthsAndShowsItsProtocol) {
  platform::WriteFileBytes(MonthFile("202104"), "an older file");
  platform::TestUi ui;
  ui.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CArchivierenDlg&>(d.dialog());
    EXPECT_EQ(ShownTexts(dlg, 2), (std::vector<std::string>{"2021", "202103", "202104"}));
    EXPECT_EQ(ShownTexts(dlg, 1), (std::vector<std::string>{"3", "2", "1"}));
    dlg.SetTick(0, true);
    WaitForTicks(dlg);
  }, IDOK);
  ui.ExpectDialog(CArchivierungsProtokollDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1007),
              " Monat/Jahr | archiviert?\n------------+-----------------------------------\n"
              " 03/2021    | ja\n 04/2021    | NEIN, siehe 1) unten\n");
    EXPECT_TRUE(d.IsVisible(CArchivierungsProtokollDlg::kFootnoteId));
    auto& dlg = static_cast<CArchivierungsProtokollDlg&>(d.dialog());
    EXPECT_TRUE(dlg.FixedFont().has_value());
  }, IDOK);
  view_->OnArchivieren();
  ui.VerifyAllShown();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0002"}));
  EXPECT_EQ(platform::ReadFileBytes(MonthFile("202104")).value_or(""), "an older file");
  // Saved at once: the archived records leave "data.db" with the command.
  EXPECT_EQ(DiskNumbers(), (std::vector<std::string>{"12-34-0002"}));

  // Nothing ticked: said so, and no protocol; nothing changes.
  platform::TestUi none;
  none.ExpectDialog(CArchivierenDlg::kTemplateId, IDOK);
  none.ExpectMessageBox(IDOK, "kein Monat angehakt");
  view_->OnArchivieren();
  none.VerifyAllShown();
  EXPECT_TRUE(none.failures().empty());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0002"}));
}

// Records whose sampling date no month takes are told, so that they can be found.
TEST_F(ArchiveCommands, TheArchiveDialogSaysWhatItCannotOffer) {
  platform::TestUi plain;
  plain.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_FALSE(d.IsVisible(CArchivierenDlg::kNotOfferedId));
  }, IDCANCEL);
  view_->OnArchivieren();
  plain.VerifyAllShown();

  const std::pair<const char*, const char*> strays[] = {{"nr-2207", "22070315083000"}, {"nr-none", ""}};
  for (const auto& [number, date] : strays) {
    CVersuch record = *TransferRecords()[0];
    record.SetValue(0, 0, std::string("id-") + number);
    record.SetValue(1, 0, number);
    record.SetValue(1, 11, date);
    ASSERT_TRUE(view_->AddRecordFromText(RecordText(record, false)));
  }
  platform::TestUi ui;
  ui.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CArchivierenDlg&>(d.dialog());
    EXPECT_EQ(ShownTexts(dlg, 2), (std::vector<std::string>{"2021", "202103", "202104"}));
    EXPECT_TRUE(d.IsVisible(CArchivierenDlg::kNotOfferedId));
    EXPECT_EQ(d.Text(CArchivierenDlg::kNotOfferedId),
              "2 Prüfnummern gehören keinem Monat von 1998 bis 2065 an und werden nicht angeboten:\n"
              "ohne Entnahmedatum: nr-none\nEntnahmejahr vor 1998 oder nach 2065: nr-2207 (2207)\n"
              "Bitte das Entnahmedatum in den Grunddaten berichtigen.");
  }, IDCANCEL);
  view_->OnArchivieren();
  ui.VerifyAllShown();

  // No month to offer at all: said in a box instead of nothing.
  for (const std::string& month : {"202103", "202104"}) {
    std::vector<std::string> results;
    view_->ArchiveMonth(month, results);
  }
  platform::TestUi alone;
  alone.ExpectMessageBox(IDOK, "2 Prüfnummern gehören keinem Monat");
  view_->OnArchivieren();
  alone.VerifyAllShown();
}

TEST_F(ArchiveCommands, DearchivingAddsTheMissingRecordsSavesAndDeletesTheFile) {
  platform::CopyFile(kTransferFixtures / "arch_202103.xml", MonthFile("202103"));
  platform::WriteFileBytes(MonthFile("202001"), "<PRAVIK_ARCHIV><PRUEFUNGSLISTE/></PRAVIK_ARCHIV>");
  std::vector<std::string> results;
  view_->ArchiveMonth("202104", results);  // the list now lacks 12-34-0002
  ASSERT_EQ(Numbers(), (std::vector<std::string>{"12-34-0001", "12-34-0003"}));
  // A record of the month that the list holds is skipped.
  platform::TestUi ui;
  ui.ExpectDialog(CDearchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CDearchivierenDlg&>(d.dialog());
    EXPECT_EQ(ShownTexts(dlg, 1), (std::vector<std::string>{"2020", "202001", "2021", "202103", "202104"}));
    dlg.SetTick(2, true);
    WaitForTicks(dlg);
    dlg.SetTick(1, true);
    WaitForTicks(dlg);
  }, IDOK);
  ui.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1007),
              "            | Anzahl der      | Anzahl der nicht\n"
              " Monat/Jahr | dearchivierten  | dearchivierten\n"
              "            | Prüfnummern     | Prüfnummern\n"
              "------------+-----------------+-----------------\n"
              " 01/2020    | 0               | 0\n"
              " 03/2021    | 0               | 2\n"
              " 04/2021    | 1               | 0\n");
  }, IDOK);
  view_->OnDearchivieren();
  ui.VerifyAllShown();
  // In its place by the list's order, and selected.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));
  EXPECT_EQ(view_->list()->SelectedRows(), std::vector<int>{1});
  EXPECT_EQ(view_->list()->FocusedRow(), 1);
  EXPECT_EQ(DiskNumbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));
  EXPECT_TRUE(fs::is_empty(archive_.path()));
}

// A month file that cannot be deleted after its records were saved (a
// read-only archive folder) is named in a message and in the protocol;
// archiving its month later says why it is refused. Before, the protocol
// showed success and the month was refused with the advice to dearchive it.
TEST_F(ArchiveCommands, AMonthFileThatCannotBeDeletedIsNamedAndExplainsItsRefusal) {
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_EQ(results.back(), "202103|1");
  // The data folder stays writable for the ordinary user the guard becomes.
  fs::permissions(data_.path(), fs::perms::all);
  const std::string file = MonthFile("202103").string();
  {
    ReadOnlyFolder locked(archive_.path());
    platform::TestUi ui;
    ui.ExpectDialog(CDearchivierenDlg::kTemplateId, [](DialogDriver& d) {
      auto& dlg = static_cast<CDearchivierenDlg&>(d.dialog());
      dlg.SetTick(1, true);
      WaitForTicks(dlg);
    }, IDOK);
    ui.ExpectMessageBox(IDOK, "Diese Archivdateien konnten nicht gelöscht werden. Ihre Prüfnummern stehen jetzt in "
                              "data.db;\nbitte löschen Sie die Dateien, bevor Sie diese Monate wieder archivieren:\n   " +
                                  file + "\n");
    ui.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, [&file](DialogDriver& d) {
      EXPECT_EQ(d.Text(1007),
                "            | Anzahl der      | Anzahl der nicht\n"
                " Monat/Jahr | dearchivierten  | dearchivierten\n"
                "            | Prüfnummern     | Prüfnummern\n"
                "------------+-----------------+-----------------\n"
                " 03/2021    | 2               | 0\n"
                "Diese Archivdateien konnten nicht gelöscht werden. Ihre Prüfnummern stehen jetzt in data.db;\n"
                "bitte löschen Sie die Dateien, bevor Sie diese Monate wieder archivieren:\n   " +
                    file + "\n");
    }, IDOK);
    view_->OnDearchivieren();
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown()[1].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
  }
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(DiskNumbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));

  // Archiving March again is refused as a leftover, with its file named; a
  // month whose file holds records the list lacks keeps the old refusal.
  platform::WriteFileBytes(MonthFile("202104"), "an older file");
  platform::TestUi ui;
  ui.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CArchivierenDlg&>(d.dialog());
    dlg.SetTick(0, true);
    WaitForTicks(dlg);
  }, IDOK);
  ui.ExpectDialog(CArchivierungsProtokollDlg::kTemplateId, [&file](DialogDriver& d) {
    EXPECT_EQ(d.Text(1007),
              " Monat/Jahr | archiviert?\n------------+-----------------------------------\n"
              " 03/2021    | NEIN, siehe 2) unten\n 04/2021    | NEIN, siehe 1) unten\n\n"
              "2) Diese Archivdateien wurden dearchiviert, konnten aber nicht gelöscht werden.\n"
              "   Ihre Prüfnummern stehen in der Übersicht. Erst wenn die Datei gelöscht ist,\n"
              "   kann der Monat wieder archiviert werden:\n   " +
                  file + "\n");
    EXPECT_TRUE(d.IsVisible(CArchivierungsProtokollDlg::kFootnoteId));
  }, IDOK);
  view_->OnArchivieren();
  ui.VerifyAllShown();
  EXPECT_EQ(Numbers().size(), 3u);
}

// A control character stored in a record (a Word line break) leaves for the
// month file as a blank, and the protocol says so; a month file of an older
// version that held it raw comes back with the blank and a note naming the
// record and the field.
TEST_F(ArchiveCommands, ControlCharactersLeaveAsBlanksAndComeBackNamed) {
  RecordList records = TransferRecords();
  records[0]->SetField(14, "eins\vzwei");
  ASSERT_TRUE(WriteRecordFile(records, data_ / kRecordFileName));
  Open();
  auto tickAll = [](DialogDriver& d) {
    auto& dlg = static_cast<CMonthListDlg&>(d.dialog());
    dlg.SetTick(0, true);
    WaitForTicks(dlg);
  };
  {
    platform::TestUi ui;
    ui.ExpectDialog(CArchivierenDlg::kTemplateId, tickAll, IDOK);
    ui.ExpectDialog(CArchivierungsProtokollDlg::kTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(1007),
                " Monat/Jahr | archiviert?\n------------+-----------------------------------\n"
                " 03/2021    | ja\n 04/2021    | ja\n\n"
                "1 Steuerzeichen (etwa ein Zeilenumbruch aus Word) kann XML nicht\n"
                "aufnehmen: sie stehen in der Datei als Leerzeichen.\nPrüf-Nr.: 12-34-0001\n");
    }, IDOK);
    view_->OnArchivieren();
    ui.VerifyAllShown();
  }
  std::string march = platform::ReadFileBytes(MonthFile("202103")).value_or("");
  EXPECT_EQ(StrictXmlError(march), "");
  EXPECT_EQ(StrictXmlError(platform::ReadFileBytes(MonthFile("202104")).value_or("")), "");
  ASSERT_EQ(StrReplace(march, "14~eins zwei", "14~eins\vzwei"), 1);
  ASSERT_TRUE(platform::WriteFileBytes(MonthFile("202103"), march));

  platform::TestUi ui;
  ui.ExpectDialog(CDearchivierenDlg::kTemplateId, tickAll, IDOK);
  ui.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, [](DialogDriver& d) {
    const std::string protocol = d.Text(1007);
    EXPECT_TRUE(protocol.ends_with(" 04/2021    | 1               | 0\n\n"
                                   "Hinweise zu den dearchivierten Datensätzen:\n"
                                   "03/2021: Prüf-Nr. 12-34-0001 (Datensatz 1 der Datei, Zeile 6), Feld 14: "
                                   "1 Steuerzeichen als Leerzeichen übernommen\n"))
        << protocol;
  }, IDOK);
  view_->OnDearchivieren();
  ui.VerifyAllShown();
  EXPECT_EQ(Numbers().size(), 3u);
  RecordList disk;
  ASSERT_TRUE(LoadRecordFile(disk, data_.path()));
  for (const auto& record : disk)
    if (record->GetValue(1, 0) == "12-34-0001") EXPECT_EQ(record->GetField(14), "eins zwei");
}

TEST_F(ArchiveCommands, AFailedSaveKeepsTheMonthFile) {
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_EQ(results.back(), "202103|1");
  // Saved without the month's records: the dearchive has them to save.
  ASSERT_TRUE(view_->SaveAllRecords());
  // "data_tmp.db" cannot be written: the save fails.
  fs::remove(data_ / kRecordTempFileName);
  fs::create_directories(data_ / kRecordTempFileName / "keep");
  platform::TestUi ui;
  ui.ExpectDialog(CDearchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CDearchivierenDlg&>(d.dialog());
    dlg.SetTick(0, true);
    WaitForTicks(dlg);
  }, IDOK);
  ui.ExpectMessageBox(IDOK);  // the record file's own message
  ui.ExpectMessageBox(IDOK, "Die Archivdateien bleiben deshalb erhalten.");
  ui.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, IDOK);
  view_->OnDearchivieren();
  ui.VerifyAllShown();
  EXPECT_EQ(platform::ReadFileBytes(MonthFile("202103")).value_or(""), FixtureBytes("arch_202103.xml"));
  EXPECT_EQ(Numbers().size(), 3u);
}

TEST_F(ArchiveCommands, DearchiveRefusalsAndBrokenFiles) {
  // No month file: a message naming the folder, nothing read or saved.
  platform::WriteFileBytes(archive_ / "arch_2021.xml", "");
  const auto saved = platform::ReadFileBytes(data_ / kRecordFileName);
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "Keine Archivdateien im Ordner gefunden: '" + archive_.path().string() + "' !");
    view_->OnDearchivieren();
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown()[0].title, "Archivierung");
    EXPECT_EQ(ui.shown()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
  }
  // Cancel, or OK without a tick: nothing is read and nothing saved.
  platform::WriteFileBytes(MonthFile("202101"), "not xml");
  for (int answer : {IDCANCEL, IDOK}) {
    platform::TestUi ui;
    ui.ExpectDialog(CDearchivierenDlg::kTemplateId, answer);
    view_->OnDearchivieren();
  }
  EXPECT_EQ(platform::ReadFileBytes(data_ / kRecordFileName), saved);
  // A ticked month whose file could not be read saves nothing either (a save
  // that cannot be made would speak up).
  {
    fs::create_directories(data_ / kRecordTempFileName / "keep");
    platform::TestUi ui;
    ui.ExpectDialog(CDearchivierenDlg::kTemplateId, [](DialogDriver& d) {
      auto& dlg = static_cast<CDearchivierenDlg&>(d.dialog());
      dlg.SetTick(0, true);
      WaitForTicks(dlg);
    }, IDOK);
    ui.ExpectMessageBox(IDOK, "xml.SetDoc() Error");
    ui.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, IDOK);
    view_->OnDearchivieren();
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown().size(), 3u);
    fs::remove_all(data_ / kRecordTempFileName);
  }

  // An unparsable file is named by what it is and by its failing step, and
  // kept; one that cannot be read is named by its path.
  std::vector<std::string> results;
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "xml.SetDoc() Error");
    EXPECT_FALSE(view_->DearchiveMonth("202101", results));
    EXPECT_EQ(ui.shown()[0].text,
              "Die Datei ist keine Archivdatei.\n" + MonthFile("202101").string() +
                  "\nDie Datei enthält kein XML.\nxml.SetDoc() Error");
    EXPECT_EQ(ui.shown()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
  }
  {
    fs::permissions(MonthFile("202101"), fs::perms::all, fs::perm_options::remove);
    ReadOnlyFolder locked(archive_.path());
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, MonthFile("202101").string());
    EXPECT_FALSE(view_->DearchiveMonth("202101", results));
    EXPECT_EQ(ui.shown()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
  }
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(fs::exists(MonthFile("202101")));
}

// Ticks the month's row and waits for the tick rules.
void TickMonth(DialogDriver& d, const std::string& month) {
  auto& dialog = static_cast<CMonthListDlg&>(d.dialog());
  for (int row = 0; row < static_cast<int>(dialog.Rows().size()); ++row)
    if (dialog.Rows()[static_cast<size_t>(row)].key == month) dialog.SetTick(row, true);
  WaitForTicks(dialog);
}

// Dearchives the month through the command; gives the protocol.
std::string DearchiveByCommand(CForm1View& view, const std::string& month) {
  std::string protocol;
  platform::TestUi ui;
  ui.ExpectDialog(CDearchivierenDlg::kTemplateId, [&month](DialogDriver& d) { TickMonth(d, month); }, IDOK);
  ui.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, [&protocol](DialogDriver& d) { protocol = d.Text(1007); },
                  IDOK);
  view.OnDearchivieren();
  ui.VerifyAllShown();
  return protocol;
}

// Imports the transfer file through the command; gives the report's count
// of records imported and its notes.
std::pair<std::string, std::string> ImportByCommand(CForm1View& view, const fs::path& file) {
  std::pair<std::string, std::string> report;
  platform::TestUi ui;
  ui.ExpectFileDialog(file);
  ui.ExpectDialog(CImportStatistikDlg::kTemplateId, [&report](DialogDriver& d) {
    report = {d.Text(CImportStatistikDlg::kImportedId), d.Text(CImportStatistikDlg::kNotesId)};
  }, IDOK);
  view.OnImportieren();
  ui.VerifyAllShown();
  return report;
}

// A protocol of March 2021 that took one record and not the other: the note
// names it, and the protocol names the file that holds it.
void ExpectOneOfMarchKept(const std::string& protocol, const std::string& note, const fs::path& kept) {
  EXPECT_NE(protocol.find(" 03/2021    | 1               | 1\n"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("03/2021: " + note + "\n"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("   03/2021: " + kept.string() + "\n"), std::string::npos) << protocol;
}

const CVersuch* Listed(const CForm1View& view, const std::string& number) {
  for (const CVersuch* r : view.model()->Records())
    if (r->GetValue(basicpart::kTestNumber) == number) return r;
  return nullptr;
}

// An older state of a record imported while its changed state was archived:
// dearchiving takes the rest of the month, keeps the changed state in a
// transfer file that the protocol names (and no dearchiving offers), and
// deletes the month file. Before, the changed state went with the month file.
TEST_F(ArchiveCommands, ARecordListedWithOtherContentsStaysInANamedFile) {
  const fs::path old = data_ / "old0001.xml";
  {
    view_->SelectRows({0}, true);
    platform::TestUi ui;
    ui.ExpectFileDialog(old);
    ui.ExpectMessageBox(IDOK, "Anzahl der exportierten Datensätze: 1");
    view_->OnExportieren();
    ui.VerifyAllShown();
  }
  CVersuch* changed = view_->model()->RecordAt(0);
  ASSERT_EQ(changed->GetValue(basicpart::kTestNumber), "12-34-0001");
  changed->SetValue(basicpart::kInfo1, "Baustelle Süd");
  ASSERT_TRUE(view_->SaveAllRecords());
  {
    platform::TestUi ui;
    ui.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) { TickMonth(d, "202103"); }, IDOK);
    ui.ExpectDialog(CArchivierungsProtokollDlg::kTemplateId, IDOK);
    view_->OnArchivieren();
    ui.VerifyAllShown();
  }
  EXPECT_EQ(ImportByCommand(*view_, old).first, "1");

  const fs::path kept = archive_ / "arch_202103_nicht_dearchiviert.xml";
  ExpectOneOfMarchKept(DearchiveByCommand(*view_, "202103"),
                       "Prüf-Nr. 12-34-0001 (Datensatz 1 der Datei, Zeile 6): in der Übersicht mit anderem Inhalt, "
                       "nicht dearchiviert",
                       kept);
  // The rest of the month is back, in the list and in "data.db"; the list keeps the older state.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));
  EXPECT_EQ(DiskNumbers(), Numbers());
  EXPECT_EQ(Listed(*view_, "12-34-0001")->GetValue(basicpart::kInfo1), "Bau <A&B> \"Nord\"");
  // The changed state is in the named file, which only the import reads.
  EXPECT_FALSE(fs::exists(MonthFile("202103")));
  EXPECT_TRUE(MonthFileKeys(archive_.path()).empty());
  const RecordDocument kept_read = ReadRecordFileBytes(platform::ReadFileBytes(kept).value_or(""), kTransferRoot, {});
  ASSERT_EQ(kept_read.records.size(), 1u);
  EXPECT_EQ(kept_read.records[0]->GetValue(basicpart::kInfo1), "Baustelle Süd");

  // The lab takes the archived state: the list's record deleted, the file imported.
  int row = 0;
  while (view_->model()->RecordAt(row)->GetValue(basicpart::kTestNumber) != "12-34-0001") ++row;
  view_->DeleteRecordRow(row);
  EXPECT_EQ(ImportByCommand(*view_, kept).first, "1");
  EXPECT_EQ(Listed(*view_, "12-34-0001")->GetValue(basicpart::kInfo1), "Baustelle Süd");
}

// A month file's record that cannot be read (its line 00 removed by hand)
// stays in a named file, and comes back once its record ID is entered
// there. Before, it went with the month file.
TEST_F(ArchiveCommands, AMonthFileRecordWithoutItsIdStaysInANamedFile) {
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_EQ(results.back(), "202103|1");
  ASSERT_TRUE(view_->SaveAllRecords());
  std::string month = platform::ReadFileBytes(MonthFile("202103")).value_or("");
  ASSERT_EQ(StrReplace(month, "NR=\"12-34-0003\">00~12-34-210331235959\r\n", "NR=\"12-34-0003\">"), 1);
  ASSERT_TRUE(platform::WriteFileBytes(MonthFile("202103"), month));

  const fs::path kept = archive_ / "arch_202103_nicht_dearchiviert.xml";
  ExpectOneOfMarchKept(DearchiveByCommand(*view_, "202103"),
                       "Prüf-Nr. 12-34-0003 (Datensatz 2 der Datei, Zeile 40): ohne Datensatz-ID (Feld 0), nicht "
                       "importiert",
                       kept);
  EXPECT_EQ(DiskNumbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002"}));
  EXPECT_FALSE(fs::exists(MonthFile("202103")));
  // As export writes the record, its line 00 empty, its record ID in the element's attribute.
  std::string file = platform::ReadFileBytes(kept).value_or("");
  EXPECT_NE(file.find("<PRUEFUNG ID=\"12-34-210331235959\" NR=\"12-34-0003\">\r\n00~\r\n01~12-34-0003|"),
            std::string::npos)
      << file;
  EXPECT_EQ(StrictXmlError(file), "");

  ASSERT_EQ(StrReplace(file, "\r\n00~\r\n", "\r\n00~12-34-210331235959\r\n"), 1);
  ASSERT_TRUE(platform::WriteFileBytes(kept, file));
  EXPECT_EQ(ImportByCommand(*view_, kept).first, "1");
  const RecordList originals = TransferRecords();
  const CVersuch* back = Listed(*view_, "12-34-0003");
  ASSERT_NE(back, nullptr);
  for (int f = 0; f < CVersuch::kFieldCount; ++f) EXPECT_EQ(back->GetField(f), originals[2]->GetField(f)) << f;
}

// A record taken whose test number the list holds under another ID (a
// record deleted and its number given to a new one), and one whose text
// lacks field lines, are named in the dearchive protocol and the import
// report. Before, both were taken without a word.
TEST_F(ArchiveCommands, ATakenTestNumberListedUnderAnotherIdAndMissingLinesAreNamed) {
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  CVersuch renumbered = *TransferRecords()[0];
  renumbered.SetValue(0, 0, "12-34-210320100000");
  ASSERT_TRUE(view_->AddRecordFromText(RecordText(renumbered, false)));
  const std::string protocol = DearchiveByCommand(*view_, "202103");
  EXPECT_NE(protocol.find("03/2021: Prüf-Nr. 12-34-0001 (Datensatz 1 der Datei, Zeile 6): übernommen, obwohl die "
                          "Übersicht diese Prüf-Nr. schon unter der Datensatz-ID 12-34-210320100000 hat: sie steht "
                          "jetzt zweimal in der Übersicht\n"),
            std::string::npos)
      << protocol;

  // An exported record whose lines 17 to 32 were cut off by hand, under a
  // new ID with a number the list holds.
  CVersuch cut = *TransferRecords()[2];
  cut.SetValue(0, 0, "99-1");
  const fs::path file = data_ / "cut.xml";
  ASSERT_TRUE(WriteTransferFile(file, {&cut}, "210315083000", file.string()));
  std::string bytes = platform::ReadFileBytes(file).value_or("");
  const size_t from = bytes.find("17~"), to = bytes.find("</PRUEFUNG>");
  ASSERT_LT(from, to);
  bytes.erase(from, to - from);
  ASSERT_TRUE(platform::WriteFileBytes(file, bytes));
  const auto [imported, notes] = ImportByCommand(*view_, file);
  EXPECT_EQ(imported, "1");
  EXPECT_EQ(notes,
            "Prüf-Nr. 12-34-0003 (Datensatz 1 der Datei, Zeile 7): übernommen, obwohl die Übersicht diese Prüf-Nr. "
            "schon unter der Datensatz-ID 12-34-210331235959 hat: sie steht jetzt zweimal in der Übersicht\n"
            "Prüf-Nr. 12-34-0003 (Datensatz 1 der Datei, Zeile 7): ohne die Feldzeilen 17-32, diese Felder sind leer "
            "übernommen");
}

const CPlantIdentity kDemo{"12", "Kies GmbH", "34", "DEMO", "DEMO"};
const CPlantIdentity kNord{"78", "Nord GmbH", "56", "Werk Nord", "NORD"};

// Archives every month offered through the command; gives the protocol.
std::string ArchiveAllByCommand(CForm1View& view) {
  std::string protocol;
  platform::TestUi ui;
  ui.ExpectDialog(CArchivierenDlg::kTemplateId, [](DialogDriver& d) {
    auto& dlg = static_cast<CMonthListDlg&>(d.dialog());
    for (int row = 0; row < static_cast<int>(dlg.Rows().size()); ++row)
      if (dlg.Rows()[static_cast<size_t>(row)].key.size() == 4) dlg.SetTick(row, true);
    WaitForTicks(dlg);
  }, IDOK);
  ui.ExpectDialog(CArchivierungsProtokollDlg::kTemplateId, [&protocol](DialogDriver& d) { protocol = d.Text(1007); },
                  IDOK);
  view.OnArchivieren();
  ui.VerifyAllShown();
  return protocol;
}

std::vector<std::string> Sorted(std::vector<std::string> numbers) {
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Two plants whose settings name one archive folder. The second plant's
// dearchiving takes nothing from the first one's month file, names that
// plant and leaves the file; its archiving of that month is refused for the
// same reason, and archiving another month says that another plant
// archives there. A month file of before (without a mark) is dearchived as
// ever, and records that came into a plant by import stay its own. Before,
// the second plant took the first one's records and deleted its file.
TEST_F(ArchiveCommands, TwoPlantsOnOneArchiveFolderKeepTheirMonths) {
  app_.PlantIdentity = kDemo;
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_EQ(results.back(), "202103|1");
  ASSERT_TRUE(view_->SaveAllRecords());
  const std::string demoMarch = platform::ReadFileBytes(MonthFile("202103")).value_or("");
  EXPECT_NE(demoMarch.find("\r\n<PRAVIK_ARCHIV version=\"0.0.1\" BETREIBERNR=\"12\" WERKNR=\"34\" WERKNAME=\"DEMO\">\r\n"),
            std::string::npos);
  // A month file of an earlier version, without a mark.
  ASSERT_TRUE(platform::CopyFile(kTransferFixtures / "arch_202103.xml", MonthFile("202001")));

  // Werk Nord: a record of its own of March, and DEMO's of April, imported.
  TempFolder nordData;
  RecordList nordRecords;
  nordRecords.push_back(std::make_unique<CVersuch>(*TransferRecords()[1]));
  nordRecords.push_back(std::make_unique<CVersuch>(*TransferRecords()[2]));
  nordRecords.back()->SetValue(0, 0, "78-56-210310080000");
  nordRecords.back()->SetValue(basicpart::kTestNumber, "78-56-0001");
  ASSERT_TRUE(WriteRecordFile(nordRecords, nordData / kRecordFileName));
  OpenPlant(nordData.path(), kNord);

  std::string protocol = DearchiveByCommand(*view_, "202103");
  EXPECT_NE(protocol.find(" 03/2021    | NEIN, Datei eines anderen Werks\n"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Diese Archivdateien hat ein anderes Werk geschrieben; sie bleiben,\nwie sie sind:\n"
                          "   03/2021: " + MonthFile("202103").string() + ", „DEMO“ (12-34)\n"),
            std::string::npos)
      << protocol;
  EXPECT_EQ(platform::ReadFileBytes(MonthFile("202103")).value_or(""), demoMarch);
  EXPECT_EQ(Sorted(Numbers()), (std::vector<std::string>{"12-34-0002", "78-56-0001"}));

  protocol = ArchiveAllByCommand(*view_);
  EXPECT_NE(protocol.find(" 03/2021    | NEIN, Datei eines anderen Werks\n 04/2021    | ja\n"), std::string::npos)
      << protocol;
  EXPECT_NE(protocol.find("Im Archivordner\n" + archive_.path().string() +
                          "\nliegen auch Archivdateien eines anderen Werks: „DEMO“ (12-34).\n"),
            std::string::npos)
      << protocol;
  EXPECT_EQ(platform::ReadFileBytes(MonthFile("202103")).value_or(""), demoMarch);
  ASSERT_TRUE(MonthFileWriter(MonthFile("202104")).has_value());
  EXPECT_EQ(MonthFileWriter(MonthFile("202104"))->plantName, "Werk Nord");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"78-56-0001"}));

  // The file of before and Werk Nord's own April come back whole.
  EXPECT_NE(DearchiveByCommand(*view_, "202001").find(" 01/2020    | 2               | 0\n"), std::string::npos);
  EXPECT_NE(DearchiveByCommand(*view_, "202104").find(" 04/2021    | 1               | 0\n"), std::string::npos);
  EXPECT_EQ(Sorted(Numbers()), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003", "78-56-0001"}));
  EXPECT_EQ(MonthFileKeys(archive_.path()), (std::vector<std::string>{"202103"}));

  // DEMO's March is DEMO's to take back.
  OpenPlant(data_.path(), kDemo);
  EXPECT_NE(DearchiveByCommand(*view_, "202103").find(" 03/2021    | 2               | 0\n"), std::string::npos);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0001", "12-34-0002", "12-34-0003"}));
  EXPECT_TRUE(MonthFileKeys(archive_.path()).empty());
}

// Undoes an arrangement of a test case when it ends.
class Undo {
 public:
  explicit Undo(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~Undo() { undo_(); }
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;

 private:
  std::function<void()> undo_;
};

// A month is not archived, and not dearchived, where the file cannot be
// written or "data.db" could not be saved after it; the protocol names the
// cause as the save names it: a full disk, a folder that takes no file,
// another computer that holds the data folder, a data folder whose disk
// takes not even the note of the month that is being archived. Nothing is written, every
// record stays. Before, each read "NEIN, I/O-Fehler", and a data folder
// that took no file left the records in "data.db" and in the month file.
TEST_F(ArchiveCommands, TheProtocolsNameWhyAMonthWasNotArchivedOrDearchived) {
  // The folders stay open to the ordinary user a read-only folder makes of the tests.
  fs::permissions(data_.path(), fs::perms::all);
  fs::permissions(archive_.path(), fs::perms::all);
  auto lockedBy = [this](const std::string& computer) {
    platform::HoldFolder(data_.path(), [computer] {
      platform::FolderHold hold;
      hold.kind = platform::FolderHold::kTakenOver;
      hold.otherComputer = computer;
      return hold;
    });
    return std::make_shared<Undo>([this] { platform::ReleaseHeldFolder(data_.path()); });
  };
  // Every file opened for writing in the folder finds the disk full.
  auto fullDisk = [](const fs::path& folder) {
    platform::SetWriteOpenOverride([folder](const fs::path& path) { return path.parent_path() == folder ? ENOSPC : 0; });
    return std::make_shared<Undo>([] { platform::SetWriteOpenOverride(nullptr); });
  };
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> arrange;
    std::string row;
    std::string note;
  };
  const Case archiving[] = {
      {"a full disk", [&] { return fullDisk(archive_.path()); }, "NEIN, Datenträger voll",
       "Im Archivordner\n   " + archive_.path().string() +
           "\nkonnte die Archivdatei nicht geschrieben werden: Auf dem Datenträger ist kein Platz mehr.\n"},
      {"a read-only archive folder", [this] { return std::make_shared<ReadOnlyFolder>(archive_.path()); },
       "NEIN, Archivordner schreibgeschützt", "In den Archivordner\n   " + archive_.path().string() + "\ndarf Pravik"},
      {"a read-only data folder", [this] { return std::make_shared<ReadOnlyFolder>(data_.path()); },
       "NEIN, Datenordner schreibgeschützt", "In den Datenordner\n   " + data_.path().string() + "\ndarf Pravik"},
      {"another computer's lock", [&lockedBy] { return lockedBy("labor-2"); }, "NEIN, Datenordner bei anderem Rechner",
       "Den Datenordner\n   " + data_.path().string() + "\nhat jetzt der Rechner labor-2 geöffnet"},
      {"a full disk of the data folder", [&] { return fullDisk(data_.path()); }, "NEIN, Datenträger des Datenordners voll",
       "Im Datenordner\n   " + data_.path().string() +
           "\nkann Pravik nichts schreiben: Auf dem Datenträger ist kein Platz mehr.\n"},
  };
  const std::string saved = platform::ReadFileBytes(data_ / kRecordFileName).value_or("");
  for (const Case& c : archiving) {
    SCOPED_TRACE(c.what);
    std::string protocol;
    {
      const auto arranged = c.arrange();
      protocol = ArchiveAllByCommand(*view_);
    }
    EXPECT_NE(protocol.find(" 03/2021    | " + c.row + "\n 04/2021    | " + c.row + "\n"), std::string::npos)
        << protocol;
    EXPECT_NE(protocol.find(c.note), std::string::npos) << protocol;
    EXPECT_TRUE(fs::is_empty(archive_.path()));
    EXPECT_EQ(Numbers().size(), 3u);
    EXPECT_EQ(platform::ReadFileBytes(data_ / kRecordFileName).value_or(""), saved);
  }

  // A month to dearchive: the data folder must take "data.db" with its records.
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_TRUE(view_->SaveAllRecords());
  const std::string march = platform::ReadFileBytes(MonthFile("202103")).value_or("");
  for (size_t c = 2; c < 4; ++c) {
    SCOPED_TRACE(std::string("dearchiving, ") + archiving[c].what);
    std::string protocol;
    {
      const auto arranged = archiving[c].arrange();
      protocol = DearchiveByCommand(*view_, "202103");
    }
    EXPECT_NE(protocol.find(" 03/2021    | " + archiving[c].row + "\n"), std::string::npos) << protocol;
    EXPECT_NE(protocol.find(archiving[c].note), std::string::npos) << protocol;
    EXPECT_EQ(platform::ReadFileBytes(MonthFile("202103")).value_or(""), march);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"12-34-0002"}));
  }
}

// While the data folder is away (a share that dropped off, a disk moved),
// archiving and dearchiving say so, naming the folder, and write nothing:
// no month file, no folder on the way to it. Before, archiving offered its
// months and refused each with "NEIN, I/O-Fehler", and dearchiving said
// that the archive folder held no month files.
TEST_F(ArchiveCommands, WithTheDataFolderAwayNothingIsArchivedOrDearchivedAndTheFolderIsNamed) {
  app_.WriteProfileString("Archivierung", "Ordner", (data_ / "archiv").string());
  ASSERT_TRUE(platform::CreateFolder(data_ / "archiv"));
  ASSERT_TRUE(platform::CopyFile(kTransferFixtures / "arch_202103.xml", data_ / "archiv" / "arch_202001.xml"));
  auto bothCommands = [this](const fs::path& folder) {
    for (const bool archive : {true, false}) {
      platform::TestUi ui;
      ui.ExpectMessageBox(IDOK, "Der Datenordner\n" + folder.string() + "\nist nicht erreichbar");
      if (archive) view_->OnArchivieren();
      else view_->OnDearchivieren();
      ui.VerifyAllShown();
      ASSERT_EQ(ui.shown().size(), 1u);
      EXPECT_NE(ui.shown()[0].text.find(archive ? "Es wurde nichts archiviert." : "Es wurde nichts dearchiviert."),
                std::string::npos)
          << ui.shown()[0].text;
    }
    EXPECT_EQ(Numbers().size(), 3u);
  };
  // The share dropped off: the folder held is lost.
  platform::HoldFolder(data_.path(), [] { return false; });
  bothCommands(data_.path());
  platform::ReleaseHeldFolder(data_.path());
  // The folder is gone from its place.
  const fs::path away = data_.path().string() + "-weg";
  fs::rename(data_.path(), away);
  bothCommands(data_.path());
  EXPECT_FALSE(fs::exists(data_.path()));
  fs::rename(away, data_.path());
  EXPECT_EQ(MonthFileKeys(data_ / "archiv"), (std::vector<std::string>{"202001"}));
}

// The program ends between writing a month file and the save that lets its
// records go from "data.db" (killed, or a save that failed and an end
// without saving): the next start names the records that the list and the
// month file hold both, with what to do, until the month is dearchived; so
// does archiving that month again. Before, nothing was said, and archiving
// it again spoke of a dearchiving that had never happened.
TEST_F(ArchiveCommands, RecordsInTheListAndAMonthFileAreNamedUntilTheMonthIsDearchived) {
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_EQ(results.back(), "202103|1");
  Open();  // the next start, without the save
  ASSERT_EQ(Numbers().size(), 3u);
  for (int start = 0; start < 2; ++start) {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "Diese Prüfnummern stehen in der Übersicht und zugleich in der Archivdatei\n" +
                                  MonthFile("202103").string() +
                                  "\n12-34-0001, 12-34-0003\nDas Archivieren des Monats 03/2021 wurde nicht "
                                  "abgeschlossen: data.db wurde danach nicht mehr ohne sie gespeichert.\nDamit jede "
                                  "Prüfnummer nur an einer Stelle steht, dearchivieren Sie den Monat 03/2021");
    view_->TellRecordsInListAndMonthFiles();
    ui.VerifyAllShown();
  }
  std::string protocol = ArchiveAllByCommand(*view_);
  EXPECT_NE(protocol.find(" 03/2021    | NEIN, siehe 2) unten\n 04/2021    | ja\n"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("2) Diese Monate wurden archiviert, aber data.db wurde danach nicht gespeichert:\n"),
            std::string::npos)
      << protocol;
  EXPECT_EQ(protocol.find("dearchiviert, konnten aber nicht"), std::string::npos) << protocol;

  // Dearchiving passes the records over and deletes the file; nothing more is said.
  EXPECT_NE(DearchiveByCommand(*view_, "202103").find(" 03/2021    | 0               | 2\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(MonthFile("202103")));
  platform::TestUi quiet;
  view_->TellRecordsInListAndMonthFiles();
  EXPECT_TRUE(quiet.shown().empty());
  EXPECT_EQ(app_.GetProfileString("Archivierung", "archiviertUngespeichert"), "");
  EXPECT_EQ(app_.GetProfileString("Archivierung", "dearchiviertUngeloescht"), "");
}

// A month noted as unfinished keeps its note at a start that cannot read
// its file (the archive folder away, a folder or a damaged file in its
// place), naming the file: the note is all that remembers the step. It goes
// only when the file is gone from a folder that is there. Before, every such
// start cleared it without a word.
TEST_F(ArchiveCommands, AMonthFileThatCannotBeReadKeepsItsMonthsNote) {
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  ASSERT_EQ(results.back(), "202103|1");
  const std::string march = platform::ReadFileBytes(MonthFile("202103")).value_or("");
  Open();  // the next start, without the save
  const fs::path away = archive_.path().string() + "-weg";
  struct Case {
    const char* what;
    std::function<void()> arrange, undo;
    bool kept;
  } cases[] = {
      {"the archive folder away", [&] { fs::rename(archive_.path(), away); }, [&] { fs::rename(away, archive_.path()); },
       true},
      {"a folder in the file's place", [&] {
         fs::remove(MonthFile("202103"));
         fs::create_directory(MonthFile("202103"));
       },
       [] {}, true},
      {"a damaged file", [&] { platform::WriteFileBytes(MonthFile("202103"), "<PRAVIK_ARCHIV><PRUEF"); }, [] {}, true},
      {"the file gone", [&] { fs::remove(MonthFile("202103")); }, [] {}, false},
  };
  for (const char* key : {"archiviertUngespeichert", "dearchiviertUngeloescht"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(key) + ", " + c.what);
      fs::remove_all(MonthFile("202103"));
      ASSERT_TRUE(platform::WriteFileBytes(MonthFile("202103"), march));
      app_.WriteProfileString("Archivierung", key, "202103");
      c.arrange();
      platform::TestUi ui;
      if (c.kept)
        ui.ExpectMessageBox(IDOK, "Die Archivdatei\n" + MonthFile("202103").string() + "\nkann nicht gelesen werden");
      view_->TellRecordsInListAndMonthFiles();
      ui.VerifyAllShown();
      c.undo();
      EXPECT_EQ(app_.GetProfileString("Archivierung", key), c.kept ? "202103" : "");
      ASSERT_EQ(ui.shown().size(), c.kept ? 1u : 0u);
      if (c.kept) {
        EXPECT_NE(ui.shown()[0].text.find("des Monats 03/2021 wurde nicht abgeschlossen"), std::string::npos);
      }
    }
  }
}

TEST_F(ArchiveCommands, ArchivingAndDearchivingRoundTripEveryField) {
  RecordList before = TransferRecords();
  std::vector<std::string> results;
  view_->ArchiveMonth("202103", results);
  view_->ArchiveMonth("202104", results);
  ASSERT_EQ(view_->model()->RecordCount(), 0);
  view_->DearchiveMonth("202104", results);
  view_->DearchiveMonth("202103", results);
  EXPECT_EQ(results, (std::vector<std::string>{"202103|1", "202104|1", "202104|1|0", "202103|2|0"}));
  ASSERT_EQ(view_->model()->RecordCount(), 3);
  for (const auto& original : before) {
    const CVersuch* back = nullptr;
    for (const CVersuch* r : view_->model()->Records())
      if (r->GetValue(0, 0) == original->GetValue(0, 0)) back = r;
    ASSERT_NE(back, nullptr);
    for (int f = 0; f < CVersuch::kFieldCount; ++f) EXPECT_EQ(back->GetField(f), original->GetField(f)) << f;
  }
}

}  // namespace
