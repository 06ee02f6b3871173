// The two basic-data dialogs driven through the scripted seam: what OK
// writes (field 1, status, recent lists, takeover file), the takeover
// button, the limits of the edits, the signature bitmap, the track-ballast
// protocol, and that Cancel and read-only openings store nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <string>

#include "evaluation/grunddaten/grundcontrols.h"
#include "evaluation/grunddaten/grunddatendlg.h"
#include "evaluation/grunddaten/grunddatengsdlg.h"
#include "platform/datetimectrl.h"
#include "platform/files.h"
#include "platform/mnemonics.h"
#include "platform/textguard.h"
#include "platform/textfile.h"
#include "platform/uiseam.h"
#include "records/strutil.h"
#include "services/appflags.h"
#include "services/pravikapp.h"
#include "services/settings.h"
#include "services/sysfuncs.h"
#include "fixtures/dlgbase/english_language.h"
#include "support/local_time.h"
#include "support/record_values.h"
#include "support/scripted_ui_gtest.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Dlg = CGrunddatenDlg;
using GsDlg = CGrunddatenGSDlg;

namespace {

const std::string kSixBreaks = "#CRLF##CRLF##CRLF##CRLF##CRLF#";

// The note of a refusal on the screen.
std::string ShownNote() {
  auto* shown = qobject_cast<QLabel*>(platform::ShownTextRefusal());
  return shown ? shown->text().toStdString() : std::string("<no note>");
}

// A control's text as the dialog shows it, without its underlined letter's "&".
std::string Shown(DialogDriver& d, int id) { return platform::WithoutMnemonic(QString::fromStdString(d.Text(id))).toStdString(); }

class BasicDataDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEditAllowed(true);
    fs::create_directories(data_ / "tmp");
    fs::create_directories(data_ / "unterschriften");
    app_.m_Settings.m_DataFolder = data_.path();
    app_.m_Settings.m_IniPath = data_ / "pravik.ini";
    app_.CustomerNameMap = {{"K-1", "Straßenbau Südwest GmbH"}, {"K-2", "Betonwerk Rheinfelden"}};
    app_.WriteProfileString("comboeintraege", "geprueftdurch", "M. Schäfer|K. Öztürk");
    app_.WriteProfileString("comboeintraege", "entnahmestelle", "Förderband 3|Verladung LKW");

    ordinary_.SetField(0, "12-34-250305080904");
    ordinary_.SetField(1, "12-34-2517|-1|-1|-1|1|20250305|20250305|||20250305|M. Schäfer|20250305081500|"
                          "Förderband 3|B. Weiß|abc" + kSixBreaks);
    ordinary_.SetValue(1, 19, "K-2");
    ordinary_.SetValue(1, 20, "Betonwerk Rheinfelden");
    ordinary_.SetField(5, ";;Schotter 0/32;;;;;;[12-34-2501010800001]");
    ballast_.SetField(0, "12-34-250305091512");
    ballast_.SetField(1, "12-34-2521|0|-1|-1|1|20250305|20250305");
    ballast_.SetField(5, ";;31,5/63 Gleisschotter;;;;;;[SDM-DBDBDB-GS-0001]");
  }
  void TearDown() override { SetEditAllowed(true); }

  fs::path TakeoverFile(const char* suffix) const { return data_ / "tmp" / (GetLocalComputerName() + suffix); }
  std::string Ini(const char* key) const { return app_.GetProfileString("comboeintraege", key, "<none>"); }

  // Runs the opener's part: the dialog of the record's kind.
  std::optional<TestEntryResult> Edit(CVersuch& record) { return EditBasicData(record, nullptr); }

  TempFolder data_;
  CPravikWinApp app_;
  CVersuch ordinary_;
  CVersuch ballast_;
};

TEST_F(BasicDataDialogs, OkStoresFieldOneStatusRecentListsAndTakeoverFile) {
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Grunddaten    Prüf-Nr.: 12-34-2517");
    EXPECT_EQ(d.Text(Dlg::kTestDate), "05.03.2025");
    EXPECT_EQ(d.Text(Dlg::kTestTime), "");  // unset
    EXPECT_FALSE(d.IsChecked(Dlg::kTestTime));
    EXPECT_EQ(d.Text(Dlg::kSamplingTime), "08:15:00");
    EXPECT_EQ(d.Text(Dlg::kCustomer), "Betonwerk Rheinfelden");
    EXPECT_EQ(d.Text(Dlg::kReportRemark), "abc\n\n");
    EXPECT_EQ(d.Text(Dlg::kInfo1Label), "Baustelle");
    EXPECT_FALSE(d.IsEnabled(Dlg::kTakeover));  // no takeover file yet
    EXPECT_TRUE(d.IsChecked(Dlg::kStatistics));
    TypeTexts(d, {
        {Dlg::kTestTime, "14:30"},
        {Dlg::kTestedBy, "K. Öztürk"},
        {Dlg::kSampledBy, "  J. Brandt "},
        {Dlg::kSamplingPoint, "Halde 3"},
        {Dlg::kInfo1Value, "BV Nord"},
        {Dlg::kInfo2Label, "Kolonne"},
    });
    d.Select(Dlg::kCustomer, "Straßenbau Südwest GmbH");
    d.SetText(Dlg::kInternalRemark, "geteilt\nRest im Labor");
    d.Check(Dlg::kStatistics, false);
  }, IDOK);
  const std::optional<TestEntryResult> result = Edit(ordinary_);
  ui.VerifyAllShown();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, "1");
  const CVersuch& r = ordinary_;
  ExpectValues(r, {
      {1, 9, "20250305143000"},
      {1, 10, "K. Öztürk"},
      {1, 11, "20250305081500"},
      {1, 12, "Halde 3"},
      {1, 13, "J. Brandt"},
      {1, 7, "BV Nord"},
      {1, 24, "Kolonne"},
      {1, 19, "K-1"},
      {1, 20, "Straßenbau Südwest GmbH"},
      {1, 21, "geteilt#CRLF#Rest im Labor"},
      {1, 14, "abc" + kSixBreaks},
      {1, 4, "0"},
  });
  EXPECT_EQ(StrGetField(r.GetField(30), '|', 6), "Straßenbau Südwest GmbH");  // the list summary
  EXPECT_EQ(Ini("geprueftdurch"), "K. Öztürk|M. Schäfer");
  EXPECT_EQ(Ini("entnahmedurch"), "J. Brandt");
  EXPECT_EQ(Ini("entnahmestelle"), "Halde 3|Förderband 3|Verladung LKW");
  EXPECT_EQ(Ini("schichtname"), "Kolonne");
  const auto lines = platform::ReadTextLines(TakeoverFile("_lgd.tmp"));
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0], "12-34-2517");
  EXPECT_EQ((*lines)[1].rfind("BV Nord¿¿20250305143000¿K. Öztürk¿20250305081500¿Halde 3¿J. Brandt¿K-1¿0¿", 0), 0u)
      << (*lines)[1];
}

// In English the captions of the information fields read in English while
// they are the program's own; the record keeps them in German, so that a
// German colleague reads them in German. A caption the lab typed stays.
TEST_F(BasicDataDialogs, DefaultCaptionsInTheProgramsLanguageTypedOnesAsTyped) {
  ordinary_.SetValue(1, 7, "BV Nord");
  ordinary_.SetValue(1, 24, "Kolonne");
  {
    const EnglishLanguage english(fs::path(PRAVIK_FIXTURES) / ".." / ".." / "resources" / "programfolder" /
                                  "PravikLang-en.txt");
    platform::TestUi ui;
    ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(Dlg::kInfo1Label), "Site");
      EXPECT_EQ(d.Text(Dlg::kInfo2Label), "Kolonne");
    }, IDOK);
    ASSERT_TRUE(Edit(ordinary_));
    ui.VerifyAllShown();
  }
  ExpectValues(ordinary_, {{1, 23, "Baustelle"}, {1, 24, "Kolonne"}});
  platform::TestUi german;
  german.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(Dlg::kInfo1Label), "Baustelle");
    EXPECT_EQ(d.Text(Dlg::kInfo2Label), "Kolonne");
  }, IDCANCEL);
  EXPECT_FALSE(Edit(ordinary_));
}

TEST_F(BasicDataDialogs, NoInformationFieldsDisablesThemAndStoresNoneOfTheirLists) {
  ordinary_.SetValue(1, 1, "0");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    for (int id : {Dlg::kInfo1Label, Dlg::kInfo1Value, Dlg::kInfo2Label, Dlg::kInfo2Value})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
  }, IDOK);
  const auto result = Edit(ordinary_);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, "1");
  for (const char* key : {"baustelle", "schicht", "schichtname", "baustname"}) EXPECT_EQ(Ini(key), "<none>") << key;
  EXPECT_EQ(Ini("entnahmedurch"), "B. Weiß");

  ordinary_.SetValue(1, 1, "1");
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) { EXPECT_TRUE(d.IsEnabled(Dlg::kInfo1Value)); }, IDOK);
  EXPECT_EQ(Edit(ordinary_)->status, "0");  // both information values are mandatory now
}

TEST_F(BasicDataDialogs, TakeoverButtonTakesTheDataOnlyIntoTheControls) {
  // Record 2517 confirmed first: its data become the takeover file.
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    TypeTexts(d, {
        {Dlg::kInfo2Value, "Spätschicht"},
        {Dlg::kTestTime, "09:05:30"},
        {Dlg::kReportRemark, "Zeile 1\nZeile 2"},
    });
  }, IDOK);
  Edit(ordinary_);

  // The same record: the button stays disabled.
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) { EXPECT_FALSE(d.IsEnabled(Dlg::kTakeover)); }, IDCANCEL);
  Edit(ordinary_);

  CVersuch other;
  other.SetField(1, "12-34-2530|-1|-1|-1");
  other.SetField(5, ";;Schotter 0/32;;;;;;[12-34-2501010800001]");
  const CVersuch before = other;
  // Takeover, then Cancel: the record stays as it was.
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_TRUE(d.IsEnabled(Dlg::kTakeover));
    EXPECT_EQ(d.Text(Dlg::kTakeover), "&Daten übernehmen aus Prüf-Nr. 12-34-2517 ...");
    d.Click(Dlg::kTakeover);
    EXPECT_EQ(d.Text(Dlg::kInfo2Value), "Spätschicht");
  }, IDCANCEL);
  ui.ExpectMessageBox(IDYES, "Trotzdem Daten übernehmen?");
  EXPECT_FALSE(Edit(other).has_value());
  EXPECT_EQ(other.GetField(1), before.GetField(1));

  // Answered No: nothing taken; Yes, then OK: the data reach the record.
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.Click(Dlg::kTakeover);
    EXPECT_EQ(d.Text(Dlg::kTestedBy), "");
    d.Click(Dlg::kTakeover);
    EXPECT_EQ(d.Text(Dlg::kTestedBy), "M. Schäfer");
    EXPECT_EQ(d.Text(Dlg::kTestTime), "09:05:30");
    EXPECT_EQ(d.Text(Dlg::kReportRemark), "Zeile 1\nZeile 2");
    EXPECT_EQ(d.Text(Dlg::kCustomer), "Betonwerk Rheinfelden");
  }, IDOK);
  ui.ExpectMessageBox(IDNO).ExpectMessageBox(IDYES);
  ASSERT_TRUE(Edit(other).has_value());
  ui.VerifyAllShown();
  for (int part : {4, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 23, 24, 25})
    EXPECT_EQ(other.GetValue(1, part), ordinary_.GetValue(1, part)) << part;
  EXPECT_EQ(other.GetValue(1, 0), "12-34-2530");
  // The file now holds the second record's data.
  EXPECT_EQ(platform::ReadTextLines(TakeoverFile("_lgd.tmp"))->front(), "12-34-2530");
}

TEST_F(BasicDataDialogs, EditsTakeNoMoreThanIsStored) {
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.SetText(Dlg::kReportRemark, "1\n2\n3\n4\n5\n6\n7\n" + std::string(300, 'x'));
    EXPECT_EQ(d.Text(Dlg::kReportRemark), "1\n2\n3\n4\n5\n6");
    d.SetText(Dlg::kReportRemark, std::string(300, 'x'));
    EXPECT_EQ(d.Text(Dlg::kReportRemark), std::string(250, 'x'));
    auto* testedBy = d.dialog().Item<QComboBox>(Dlg::kTestedBy);
    ASSERT_TRUE(testedBy && testedBy->lineEdit());
    EXPECT_EQ(platform::TextLength(testedBy->lineEdit()), 35);
    EXPECT_EQ(platform::TextLength(d.dialog().Item<QComboBox>(Dlg::kSampledBy)->lineEdit()), 80);
    EXPECT_EQ(platform::TextLength(d.dialog().Item<QComboBox>(Dlg::kSamplingPoint)->lineEdit()), 80);
    EXPECT_EQ(d.dialog().Item<CRemarkEdit>(Dlg::kReportRemark)->lineWrapMode(), QPlainTextEdit::NoWrap);
  }, IDOK);
  Edit(ordinary_);
  EXPECT_EQ(ordinary_.GetValue(1, 14), std::string(250, 'x') + kSixBreaks);
}

TEST_F(BasicDataDialogs, SignatureBitmapIsChosenThroughTheFileDialogAndCleared) {
  const fs::path bitmap = data_ / "unterschriften" / "WEISS.BMP";
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&](DialogDriver& d) {
    d.SetText(Dlg::kTestedBy, "typed before");
    d.Click(Dlg::kChooseSignature);
    EXPECT_EQ(d.Text(Dlg::kSignature), bitmap.string());
    EXPECT_EQ(d.Text(Dlg::kTestedBy), "typed before");
  }, IDOK);
  ui.ExpectFileDialog(bitmap);
  Edit(ordinary_);
  ui.VerifyAllShown();
  const platform::ShownUi& fileDialog = ui.shown()[1];
  EXPECT_EQ(fileDialog.kind, platform::UiKind::kFileDialog);
  EXPECT_EQ(fileDialog.title, "Unterschriften-Bitmap auswählen");
  EXPECT_EQ(platform::QtFileFilter(fileDialog.text).toStdString(), "Windows-Bitmap (*.bmp)");
  EXPECT_EQ(ordinary_.GetSignatureFile(), bitmap.string());

  ui.ExpectDialog(Dlg::kTemplateId, [&](DialogDriver& d) {
    d.Click(Dlg::kChooseSignature);  // cancelled: the path stays
    EXPECT_EQ(d.Text(Dlg::kSignature), bitmap.string());
    d.Click(Dlg::kClearSignature);
    EXPECT_EQ(d.Text(Dlg::kSignature), "");
  }, IDOK);
  ui.ExpectFileDialog(std::nullopt);
  Edit(ordinary_);
  EXPECT_EQ(ordinary_.GetSignatureFile(), "");
}

TEST_F(BasicDataDialogs, CancelAndReadOnlyOpeningsStoreNothing) {
  const CVersuch before = ordinary_;
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) { d.SetText(Dlg::kTestedBy, "X"); }, IDCANCEL);
  EXPECT_FALSE(Edit(ordinary_).has_value());
  SetEditAllowed(false);
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(IDOK));
    d.dialog().accept();  // Return
  }, IDCANCEL);
  EXPECT_FALSE(Edit(ordinary_).has_value());
  ui.VerifyAllShown();
  for (int field = 0; field < CVersuch::kFieldCount; ++field) EXPECT_EQ(ordinary_.GetField(field), before.GetField(field));
  EXPECT_FALSE(fs::exists(TakeoverFile("_lgd.tmp")));
}

TEST_F(BasicDataDialogs, TrackBallastOpensTheProtocolDialog) {
  platform::TestUi ui;
  ui.ExpectDialog(GsDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Grunddaten    Prüf-Nr.: 12-34-2521");
    EXPECT_EQ(Shown(d, 1208), "im Werk");
    EXPECT_EQ(Shown(d, 1209), "an der Bahn-");
    EXPECT_FALSE(d.IsChecked(GsDlg::kInTrack));
    for (const auto& group : GsDlg::ChoiceIds())
      for (int id : group) EXPECT_FALSE(d.IsChecked(id)) << id;
    // The print variant: two entries, "0" preselected.
    auto* variants = d.dialog().Item<QComboBox>(GsDlg::kPrintVariant);
    ASSERT_NE(variants, nullptr);
    EXPECT_EQ(variants->count(), 2);
    EXPECT_EQ(variants->currentIndex(), 0);
    TypeTexts(d, {
        {GsDlg::kProtocolNumber, "17/2025"},
        {GsDlg::kYear, "2025"},
        {GsDlg::kTestedByGS, "K. Öztürk"},
        {GsDlg::kSampledByGS, "B. Weiß"},
    });
    d.Click(1209);
    d.Click(1213);
    d.Click(1025);
    d.SetText(GsDlg::kOtherLoading, "Bagger");
    d.Check(GsDlg::kInTrack);
    d.Select(GsDlg::kPrintVariant, "immer");
    d.SetText(GsDlg::kWeather, "Regen");
  }, IDOK);
  ui.ExpectMessageBox(IDOK, "im Werk oder im Gleis");  // part 1 was "0"
  const auto result = Edit(ballast_);
  ui.VerifyAllShown();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, "0");  // the sampling source has no choice
  EXPECT_EQ(ui.shown()[1].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
  EXPECT_EQ(ui.shown()[1].title, "Pravik");
  const CVersuch& r = ballast_;
  ExpectValues(r, {
      {1, 1, "1"},
      {1, 30, "17/2025"},
      {1, 32, "1"},
      {1, 34, "an der Bahnverladung"},
      {1, 36, "ohne Nachreinigung"},
      {1, 37, "1"},
      {1, 39, "Bagger"},
      {1, 40, "-1"},
      {1, 42, ""},
      {1, 43, "Regen"},
      {1, 45, "1"},
      {1, 12, ""},  // no sampling point for track ballast
  });
  const auto lines = platform::ReadTextLines(TakeoverFile("_GGs.tmp"));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ((*lines)[0], "12-34-2521");
  EXPECT_FALSE(fs::exists(TakeoverFile("_lgd.tmp")));

  // Opened again: the choices as stored; unchanged in-track flag, no notice.
  ui.ExpectDialog(GsDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(1209));
    EXPECT_TRUE(d.IsChecked(1025));
    EXPECT_TRUE(d.IsChecked(GsDlg::kInTrack));
    EXPECT_EQ(d.Text(GsDlg::kPrintVariant), "immer");
    EXPECT_FALSE(d.IsEnabled(GsDlg::kTakeover));  // its own data
    d.Click(1029);
  }, IDOK);
  EXPECT_EQ(Edit(ballast_)->status, "1");
  EXPECT_EQ(ballast_.GetValue(1, 42), "Freilager (Halde)");
}

// Typing into an "andere:" field chooses it, so that what is typed is the
// choice stored and printed; choosing another one afterwards keeps the
// typed text in its own part only.
TEST_F(BasicDataDialogs, TypingIntoAnOtherFieldChoosesIt) {
  platform::TestUi ui;
  ui.ExpectDialog(GsDlg::kTemplateId, [](DialogDriver& d) {
    d.Click(1209);
    d.Type(GsDlg::kOtherPlace, "Gleis 4");
    EXPECT_TRUE(d.IsChecked(1021));
    EXPECT_FALSE(d.IsChecked(1209));
    d.Type(GsDlg::kOtherLoading, "Bagger");
    EXPECT_TRUE(d.IsChecked(1025));
    d.Type(GsDlg::kOtherSource, "Waggon");
    EXPECT_TRUE(d.IsChecked(1030));
    d.Click(1027);
    d.Click(1212);
  }, IDOK);
  ASSERT_TRUE(Edit(ballast_).has_value());
  ui.VerifyAllShown();
  ExpectValues(ballast_, {{1, 32, "3"}, {1, 33, "Gleis 4"}, {1, 34, "Gleis 4"}, {1, 37, "1"}, {1, 39, "Bagger"},
                          {1, 40, "1"}, {1, 38, "Waggon"}, {1, 42, "vom Verladeband"}});
}

// Emptying a typed "andere:" field gives back the choice it replaced, never
// an empty "andere:"; where it replaced none (a record stored with "andere:"),
// nothing is chosen and a note under the group says so, without a box that
// would interrupt the typing.
TEST_F(BasicDataDialogs, EmptyingAnOtherFieldGivesBackTheChoiceItReplaced) {
  auto empty = [](DialogDriver& d, int id) {
    d.Key(id, Qt::Key_A, Qt::ControlModifier);
    d.Key(id, Qt::Key_Backspace, Qt::NoModifier);
  };
  ballast_.SetValue(1, 40, "0");  // aus Silo/-auslauf
  ballast_.SetValue(1, 42, "aus Silo/-auslauf");
  platform::TestUi ui;
  ui.ExpectDialog(GsDlg::kTemplateId, [&empty](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(1026));
    d.Type(GsDlg::kOtherSource, "Halde");
    EXPECT_TRUE(d.IsChecked(1030));
    empty(d, GsDlg::kOtherSource);
    EXPECT_EQ(d.Text(GsDlg::kOtherSource), "");
    EXPECT_TRUE(d.IsChecked(1026));
    EXPECT_FALSE(d.IsChecked(1030));
    // Blanks are no text either.
    d.Click(1214);
    d.Type(GsDlg::kOtherLoading, "Bagger");
    EXPECT_TRUE(d.IsChecked(1025));
    d.Type(GsDlg::kOtherLoading, "  ");
    EXPECT_TRUE(d.IsChecked(1214));
  }, IDOK);
  ASSERT_TRUE(Edit(ballast_).has_value());
  ui.VerifyAllShown();
  ExpectValues(ballast_, {{1, 40, "0"}, {1, 42, "aus Silo/-auslauf"}, {1, 38, ""}, {1, 37, "0"}, {1, 39, "mit Radlader"}});

  // Stored with "andere:": emptied, nothing is chosen, and that is told
  // until something is chosen there.
  ballast_.SetValue(1, 40, "4");
  ballast_.SetValue(1, 38, "Halde");
  ballast_.SetValue(1, 42, "Halde");
  platform::TestUi again;
  again.ExpectDialog(GsDlg::kTemplateId, [&empty](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(1030));
    EXPECT_FALSE(d.IsVisible(GsDlg::kOtherSourceNote));
    empty(d, GsDlg::kOtherSource);
    for (int id : GsDlg::ChoiceIds()[kSamplingSource]) EXPECT_FALSE(d.IsChecked(id)) << id;
    EXPECT_TRUE(d.IsVisible(GsDlg::kOtherSourceNote));
    EXPECT_NE(d.Text(GsDlg::kOtherSourceNote).find("nichts gewählt"), std::string::npos);
    EXPECT_FALSE(d.IsVisible(GsDlg::kOtherPlaceNote));
    d.Type(GsDlg::kOtherSource, "H");
    EXPECT_FALSE(d.IsVisible(GsDlg::kOtherSourceNote));
    empty(d, GsDlg::kOtherSource);
    EXPECT_TRUE(d.IsVisible(GsDlg::kOtherSourceNote));
  }, IDOK);
  const auto result = Edit(ballast_);
  again.VerifyAllShown();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, "0");  // a group without a choice
  ExpectValues(ballast_, {{1, 40, "-1"}, {1, 42, ""}});
}

TEST_F(BasicDataDialogs, RecycledBallastShowsTheRecyclingPlant) {
  ballast_.SetField(5, ";;RC-Gleisschotter;;;;;;[SDM-DBDBDB-GSRC-0001]");
  ballast_.SetValue(1, 1, "-1");
  platform::TestUi ui;
  ui.ExpectDialog(GsDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(Shown(d, 1208), "an der RC-Anlage");
    EXPECT_EQ(Shown(d, 1209), "Bahn-");
    d.Click(1208);
    d.Check(GsDlg::kInTrack);  // a new record: no notice
  }, IDOK);
  Edit(ballast_);
  ui.VerifyAllShown();
  EXPECT_EQ(ballast_.GetValue(1, 34), "an der RC-Anlage");
  EXPECT_EQ(ballast_.GetValue(1, 1), "1");
}

}  // namespace

// What is typed into the date fields is what the record stores; a day that
// does not exist, or a sampling year no archive month takes, is refused
// where it was typed, naming the field, and OK refuses it too.
TEST_F(BasicDataDialogs, ADateTypedIsTheDateStored) {
  PinnedClock clock(LocalTime(2026, 12, 31));
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    ui.ExpectMessageBox(IDOK, "Entnahmedatum: Den Tag \"29.02.2027\" gibt es im Kalender nicht.");
    d.Type(Dlg::kSamplingDate, "29.02.2027");
    EXPECT_EQ(d.Text(Dlg::kSamplingDate), "29.02.2027");  // kept for correcting
    ui.ExpectMessageBox(IDOK, "Entnahmedatum: \"15.03.2207\" liegt nicht in den Jahren 1998 bis 2065");
    d.Type(Dlg::kSamplingDate, "15.03.2207");
    d.Type(Dlg::kSamplingDate, "20.01.2027");
    EXPECT_EQ(d.Text(Dlg::kSamplingDate), "20.01.2027");
    d.Type(Dlg::kTestDate, "1.1.27");
    EXPECT_EQ(d.Text(Dlg::kTestDate), "01.01.2027");
    // OK takes a date typed and not yet left: refused, the dialog stays.
    ui.ExpectMessageBox(IDOK, "Prüfdatum: Den Tag \"31.4.27\" gibt es im Kalender nicht.");
    auto* line = static_cast<platform::DateTimeCtrl*>(d.dialog().GetDlgItem(Dlg::kTestDate))->dateLine();
    line->setText("31.4.27");
    d.dialog().accept();
    EXPECT_FALSE(d.dialog().ended());
    EXPECT_EQ(d.Text(Dlg::kTestDate), "31.4.27");
    line->setText("30.4.27");
  }, IDOK);
  ASSERT_TRUE(Edit(ordinary_).has_value());
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 4u);
  EXPECT_EQ(ui.shown()[1].title, "Eingabe prüfen");
  ExpectValues(ordinary_, {{1, 9, "20270430"}, {1, 11, "20270120081500"}});
}

TEST_F(BasicDataDialogs, AStoredSamplingDateOutsideTheArchiveYearsStaysUnlessChanged) {
  ballast_.SetValue(1, 9, "20270104");
  ballast_.SetValue(1, 11, "19970630");
  platform::TestUi ui;
  ui.ExpectDialog(GsDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(GsDlg::kSamplingDateGS), "30.06.1997");
    d.Type(GsDlg::kTestDateGS, "5.1.2027");
  }, IDOK);
  ASSERT_TRUE(Edit(ballast_).has_value());
  ui.VerifyAllShown();
  ExpectValues(ballast_, {{1, 9, "20270105"}, {1, 11, "19970630"}});

  ui.ExpectDialog(GsDlg::kTemplateId, [&ui](DialogDriver& d) {
    ui.ExpectMessageBox(IDOK, "1998 bis 2065");
    d.Type(GsDlg::kSamplingDateGS, "30.06.1996");
    d.Type(GsDlg::kSamplingDateGS, "30.06.2027");
  }, IDOK);
  ASSERT_TRUE(Edit(ballast_).has_value());
  ui.VerifyAllShown();
  EXPECT_EQ(ballast_.GetValue(1, 11), "20270630");
}

// What is typed into the time fields, key by key, is the time stored (a time
// without seconds has seconds 00); an impossible time is refused where it
// was typed, naming the field; a stored time left alone stays as it was.
TEST_F(BasicDataDialogs, ATimeTypedIsTheTimeStored) {
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    EXPECT_EQ(d.Text(Dlg::kSamplingTime), "08:15:00");
    ui.ExpectMessageBox(IDOK, "Uhrzeit der Entnahme: Die Uhrzeit \"25:00\" gibt es nicht: Stunden gehen von 0 bis 23");
    d.Type(Dlg::kSamplingTime, "25:00");
    EXPECT_EQ(d.Text(Dlg::kSamplingTime), "25:00");  // kept for correcting
    d.Type(Dlg::kSamplingTime, "14:30");
    EXPECT_EQ(d.Text(Dlg::kSamplingTime), "14:30:00");
    d.Check(Dlg::kTestTime);
    ui.ExpectMessageBox(IDOK, "Uhrzeit der Prüfung: \"8.05\" ist keine Uhrzeit.");
    d.Type(Dlg::kTestTime, "8.05");
    d.Type(Dlg::kTestTime, "8:05");
  }, IDOK);
  ASSERT_TRUE(Edit(ordinary_).has_value());
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 3u);  // the dialog and the two refusals
  EXPECT_EQ(ui.shown()[1].title, "Eingabe prüfen");
  ExpectValues(ordinary_, {{1, 9, "20250305080500"}, {1, 11, "20250305143000"}});

  ballast_.SetValue(1, 9, "20250305101010");
  ballast_.SetValue(1, 11, "20250305091512");
  ui.ExpectDialog(GsDlg::kTemplateId, [&ui](DialogDriver& d) {
    ui.ExpectMessageBox(IDOK, "Uhrzeit der Entnahme: Die Uhrzeit \"12:60\" gibt es nicht");
    d.Type(GsDlg::kSamplingTimeGS, "12:60");
    d.Type(GsDlg::kSamplingTimeGS, "7:05:09");
  }, IDOK);
  ASSERT_TRUE(Edit(ballast_).has_value());
  ui.VerifyAllShown();
  ExpectValues(ballast_, {{1, 9, "20250305101010"}, {1, 11, "20250305070509"}});
}

// "Łódź" typed key by key: the note names both letters refused, in German
// and English. Eight lines pasted into the report remark keep six and say
// that two were dropped; pasted into a remark of five lines, the paste is
// cut, not the lines that stood there.
TEST_F(BasicDataDialogs, ANoteNamesEveryCharacterRefusedAndCountsTheLinesDropped) {
  const std::string eightLines = "eins\nzwei\ndrei\nvier\nfünf\nsechs\nsieben\nacht\n";
  struct Language {
    bool english;
    const char* letters;
    const char* eight;
    const char* top;
  };
  const Language languages[] = {
      {false,
       "Entnahme durch: \"Ł\" und \"ź\" sind nicht im Zeichensatz der Prüfdatei und wurden nicht übernommen.",
       "Bemerkung für den Prüfbericht: Das Feld nimmt höchstens 6 Zeilen auf. 2 weitere Zeilen wurden nicht "
       "übernommen.",
       "Bemerkung für den Prüfbericht: Das Feld nimmt höchstens 6 Zeilen auf. Eine weitere Zeile wurde nicht "
       "übernommen."},
      {true, "Sampled by: \"Ł\" and \"ź\" are not in the character set of the record file and were not taken.",
       "Remark for the test report: The field holds at most 6 lines. 2 further lines were not taken.",
       "Remark for the test report: The field holds at most 6 lines. A further line was not taken."},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.english ? "en" : "de");
    std::optional<EnglishLanguage> english;
    if (language.english) english.emplace(kShippedEnglishFile);
    CVersuch record = ordinary_;
    platform::TestUi ui;
    ui.ExpectDialog(Dlg::kTemplateId, [&](DialogDriver& d) {
      d.dialog().show();
      QApplication::setActiveWindow(&d.dialog());
      d.Key(Dlg::kSampledBy, Qt::Key_A, Qt::ControlModifier);
      d.Keys(Dlg::kSampledBy, "Łódź");
      EXPECT_EQ(d.Text(Dlg::kSampledBy), "ód");
      EXPECT_EQ(ShownNote(), language.letters);

      d.Key(Dlg::kReportRemark, Qt::Key_A, Qt::ControlModifier);
      QGuiApplication::clipboard()->setText(QString::fromStdString(eightLines));
      d.Key(Dlg::kReportRemark, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.Text(Dlg::kReportRemark), "eins\nzwei\ndrei\nvier\nfünf\nsechs");
      EXPECT_EQ(ShownNote(), language.eight);

      // Two lines pasted before the second of five: one of them fits.
      d.Key(Dlg::kReportRemark, Qt::Key_A, Qt::ControlModifier);
      d.Keys(Dlg::kReportRemark, "1\n2\n3\n4\n5");
      auto* remark = static_cast<CRemarkEdit*>(d.dialog().GetDlgItem(Dlg::kReportRemark));
      QTextCursor cursor = remark->textCursor();
      cursor.setPosition(2);
      remark->setTextCursor(cursor);
      QGuiApplication::clipboard()->setText("a\nb\n");
      d.Key(Dlg::kReportRemark, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.Text(Dlg::kReportRemark), "1\na\n2\n3\n4\n5");
      EXPECT_EQ(ShownNote(), language.top);
      EXPECT_EQ(remark->textCursor().position(), 4);
    }, IDOK);
    ASSERT_TRUE(Edit(record).has_value());
    ui.VerifyAllShown();
    ExpectValues(record, {{1, 13, "ód"}, {1, 14, "1#CRLF#a#CRLF#2#CRLF#3#CRLF#4#CRLF#5"}});
  }
}

// Whatever of a paste is not taken is told: eight lines with a "≤" in the
// first and an "Ω" in the eighth keep six, and one note counts the two lines
// and names the "≤" (the "Ω" went with its line); 300 characters pasted into
// a field of one line keep what it holds and say so, naming a refused
// character of what was kept, not one of what was cut; typed into a full
// field, a letter is refused as before.
TEST_F(BasicDataDialogs, EveryCutOfAPasteIsTold) {
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&](DialogDriver& d) {
    d.dialog().show();
    QApplication::setActiveWindow(&d.dialog());
    d.Key(Dlg::kReportRemark, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8("Körnung ≤ 4 mm\nzwei\ndrei\nvier\nfünf\nsechs\nsieben\nΩ acht"));
    d.Key(Dlg::kReportRemark, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.Text(Dlg::kReportRemark), "Körnung  4 mm\nzwei\ndrei\nvier\nfünf\nsechs");
    EXPECT_EQ(ShownNote(), "Bemerkung für den Prüfbericht: Das Feld nimmt höchstens 6 Zeilen auf. 2 weitere Zeilen "
                           "wurden nicht übernommen. \"≤\" ist nicht im Zeichensatz der Prüfdatei und wurde nicht "
                           "übernommen.");

    const struct {
      int id;
      const char* name;
      int length;
    } fields[] = {{Dlg::kSamplingPoint, "Entnahmestelle", 80}, {Dlg::kTestedBy, "geprüft durch", 35}};
    for (const auto& field : fields) {
      SCOPED_TRACE(field.name);
      const std::string told = std::string(field.name) + ": Das Feld nimmt höchstens " + std::to_string(field.length) +
                               " Zeichen auf. Weitere wurden nicht übernommen.";
      d.Key(field.id, Qt::Key_A, Qt::ControlModifier);
      QGuiApplication::clipboard()->setText(QString(300, 'x'));
      d.Key(field.id, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.Text(field.id), std::string(field.length, 'x'));
      EXPECT_EQ(ShownNote(), told);
      // Typed into the full field.
      d.Keys(field.id, "y");
      EXPECT_EQ(d.Text(field.id), std::string(field.length, 'x'));
      EXPECT_EQ(ShownNote(), told);
      // A refused character in what was kept is named; one in what was cut is not.
      d.Key(field.id, Qt::Key_A, Qt::ControlModifier);
      QGuiApplication::clipboard()->setText(QString::fromUtf8("≤") + QString(300, 'z') + QString::fromUtf8("Ω"));
      d.Key(field.id, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.Text(field.id), std::string(field.length, 'z'));
      EXPECT_EQ(ShownNote(), told + " \"≤\" ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen.");
      // Pasted into the middle of a text: what stood there stays, the paste is cut.
      d.Key(field.id, Qt::Key_A, Qt::ControlModifier);
      d.Keys(field.id, "Ende");
      d.Key(field.id, Qt::Key_Home, Qt::NoModifier);
      QGuiApplication::clipboard()->setText(QString(300, 'a'));
      d.Key(field.id, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.Text(field.id), std::string(field.length - 4, 'a') + "Ende");
      EXPECT_EQ(ShownNote(), told);
    }
  }, IDOK);
  ASSERT_TRUE(Edit(ordinary_).has_value());
  ui.VerifyAllShown();
  ExpectValues(ordinary_, {{1, 12, std::string(76, 'a') + "Ende"},
                           {1, 10, std::string(31, 'a') + "Ende"},
                           {1, 14, "Körnung  4 mm#CRLF#zwei#CRLF#drei#CRLF#vier#CRLF#fünf#CRLF#sechs"}});
}

// Typed key by key or pasted, what the record file cannot hold is refused
// where it is typed: a note names the field and the character and stays
// while the user types on; nothing turns into "?" on OK. The report remark's
// seventh line is refused and told; the test date refuses a text with its
// message, and OK does too.
TEST_F(BasicDataDialogs, WhatTheRecordCannotHoldIsRefusedWhereItIsTypedAndTold) {
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&](DialogDriver& d) {
    // The notes stand beside the fields on the screen.
    d.dialog().show();
    QApplication::setActiveWindow(&d.dialog());
    d.Key(Dlg::kTestedBy, Qt::Key_A, Qt::ControlModifier);
    d.Keys(Dlg::kTestedBy, "Yılmaz");
    EXPECT_EQ(d.Text(Dlg::kTestedBy), "Ylmaz");
    EXPECT_EQ(ShownNote(), "geprüft durch: \"ı\" ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen.");
    d.Type(Dlg::kTestedBy, "Yilmaz");
    EXPECT_EQ(platform::ShownTextRefusal(), nullptr);  // gone with the field left

    QGuiApplication::clipboard()->setText(QString::fromUtf8("Korn ğ grob\t\x01"));
    d.Key(Dlg::kInternalRemark, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.Text(Dlg::kInternalRemark), "Korn  grob");
    EXPECT_EQ(ShownNote(), "Interne Bemerkung: \"ğ\" ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen. "
                      "Tabulator und Steuerzeichen U+0001 können hier nicht gespeichert werden und wurden nicht "
                      "übernommen.");

    d.Key(Dlg::kReportRemark, Qt::Key_A, Qt::ControlModifier);
    d.Keys(Dlg::kReportRemark, "Zeile 1\nZeile 2\nZeile 3\nZeile 4\nZeile 5\nZeile 6\nZeile 7 Ende");
    EXPECT_EQ(ShownNote(), "Bemerkung für den Prüfbericht: Das Feld nimmt höchstens 6 Zeilen auf. Eine weitere Zeile "
                      "wurde nicht übernommen.");
    EXPECT_EQ(d.Text(Dlg::kReportRemark), "Zeile 1\nZeile 2\nZeile 3\nZeile 4\nZeile 5\nZeile 6Zeile 7 Ende");
    for (int i = 0; i < 12; ++i) d.Key(Dlg::kReportRemark, Qt::Key_Backspace, Qt::NoModifier);
    d.Keys(Dlg::kReportRemark, " Ende");

    // A text in the test date: its message, for Tab and for OK alike.
    ui.ExpectMessageBox(IDOK, "Prüfdatum: \"mit Ziegelanteil\" ist kein Datum.");
    d.Type(Dlg::kTestDate, "mit Ziegelanteil");
    ui.ExpectMessageBox(IDOK, "Prüfdatum: \"mit Ziegelanteil\" ist kein Datum.");
    d.dialog().accept();
    EXPECT_FALSE(d.dialog().ended());
    d.Type(Dlg::kTestDate, "3.1.27");
  }, IDOK);
  ASSERT_TRUE(Edit(ordinary_).has_value());
  ui.VerifyAllShown();
  ExpectValues(ordinary_, {{1, 10, "Yilmaz"},
                           {1, 21, "Korn  grob"},
                           {1, 14, "Zeile 1#CRLF#Zeile 2#CRLF#Zeile 3#CRLF#Zeile 4#CRLF#Zeile 5#CRLF#Zeile 6 Ende"},
                           {1, 9, "20270103"}});
}
