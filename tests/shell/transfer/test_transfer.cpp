// The transfer commands on the main view: export of the selected records,
// import with its report, the file dialogs, the folder kept in "pravik.ini",
// the XML messages and the failures of reading and writing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QItemSelectionModel>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/exlistctrl.h"
#include "fixtures/transfer/transfer_testing.h"
#include "platform/datetime.h"
#include "reports/print_record.h"
#include "reports/report_testing.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "services/pravikapp.h"
#include "services/pravikdoc.h"
#include "services/settings.h"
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
using platform::IDOK;

namespace {

constexpr char kFilter[] = "Ex-/Importdateien (*.xml)|*.xml||";

// A data folder of its own with the given records, and a view on it.
class Plant {
 public:
  explicit Plant(const RecordList& records) {
    EXPECT_TRUE(WriteRecordFile(records, data_ / kRecordFileName));
    app_.m_Settings.m_DataFolder = data_.path();
    app_.m_Settings.m_IniPath = data_ / "pravik.ini";
    Reopen();
  }
  ~Plant() { view_.reset(); }
  // A view on the records as the next start loads them from "data.db".
  void Reopen() {
    view_.reset();
    doc_ = std::make_unique<CPravikDoc>();
    EXPECT_TRUE(doc_->OnNewDocument());
    view_ = std::make_unique<CForm1View>(doc_.get());
    view_->OnInitialUpdate();
  }

  CForm1View& view() { return *view_; }
  const fs::path& folder() const { return data_.path(); }
  std::string Ini(const char* section, const char* key) const {
    return ProgramProfile(data_ / "pravik.ini").GetString(section, key, "<none>");
  }
  // Selects the rows of the test numbers.
  void Select(const std::vector<std::string>& numbers) {
    QItemSelectionModel* selection = view_->list()->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < view_->model()->RecordCount(); ++row)
      for (const std::string& n : numbers)
        if (view_->model()->RecordAt(row)->GetValue(1, 0) == n)
          selection->select(view_->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  const CVersuch* Find(const std::string& id) const {
    for (const CVersuch* r : view_->model()->Records())
      if (r->GetValue(0, 0) == id) return r;
    return nullptr;
  }

 private:
  TempFolder data_;
  CPravikWinApp app_;
  std::unique_ptr<CPravikDoc> doc_;
  std::unique_ptr<CForm1View> view_;
};

// Scripts an import of the file and checks the report's two counts and
// whether it gives "(weil bereits vorhanden)" as their reason.
void ExpectImport(platform::TestUi& ui, const fs::path& file, int imported, int skipped, bool alreadyPresent) {
  ui.ExpectFileDialog(file);
  ui.ExpectDialog(CImportStatistikDlg::kTemplateId, [imported, skipped, alreadyPresent](DialogDriver& d) {
    EXPECT_EQ(d.Text(CImportStatistikDlg::kImportedId), std::to_string(imported));
    EXPECT_EQ(d.Text(CImportStatistikDlg::kSkippedId), std::to_string(skipped));
    EXPECT_EQ(d.IsVisible(CImportStatistikDlg::kAlreadyPresentId), alreadyPresent);
  }, IDOK);
}

// Exports the three records of TransferRecords() from the plant into the
// file, the message holding the text; gives the whole message.
std::string ExportAll(Plant& plant, const fs::path& file, const std::string& message) {
  plant.Select({"12-34-0001", "12-34-0002", "12-34-0003"});
  platform::TestUi ui;
  ui.ExpectFileDialog(file);
  ui.ExpectMessageBox(IDOK, message);
  plant.view().OnExportieren();
  ui.VerifyAllShown();
  return ui.shown().size() > 1 ? ui.shown()[1].text : "";
}

// The forms another program gives a file of ours (code page 1252 bytes
// under the declaration of ISO-8859-1, CR LF).
std::string Redeclared(std::string bytes, const std::string& declaration) {
  const std::string ours = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
  EXPECT_EQ(bytes.substr(0, ours.size()), ours);
  return bytes.replace(0, ours.size(), declaration);
}
// What a reader of ISO-8859-1 sees: each byte the character of its number.
std::string Latin1ToUtf8(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8().toStdString();
}
// Every character beyond ASCII as a reference: the code page's character,
// or the ISO-8859-1 reader's (each byte its number, as Python writes it).
std::string Referenced(const std::string& bytes, bool latin1View, bool hex) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
      continue;
    }
    const QString character = latin1View ? QString(QChar(b)) : QString::fromStdString(platform::FromCp1252(std::string(1, c)));
    const unsigned code = character.at(0).unicode();
    char reference[16];
    std::snprintf(reference, sizeof reference, hex ? "&#x%X;" : "&#%u;", code);
    out += reference;
  }
  return out;
}
std::string WithLineEnds(std::string bytes, const std::string& lineEnd) {
  StrReplace(bytes, "\r\n", lineEnd);
  return bytes;
}
std::string Utf16(const std::string& utf8, bool bigEndian, bool mark) {
  const std::u16string units = QString::fromStdString(utf8).toStdU16String();
  std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char16_t u : units) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

class Transfer : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClockOverride(FixtureStamp()); }
  void TearDown() override { platform::SetClockOverride(std::nullopt); }
  TempFolder outside_;
};

TEST_F(Transfer, ExportWritesTheSelectedRecordsAndImportTakesThemOnce) {
  const fs::path file = outside_ / "export.xml";
  {
    Plant source(TransferRecords());
    source.Select({"12-34-0001", "12-34-0002"});
    platform::TestUi ui;
    ui.ExpectFileDialog(outside_ / "export");  // the extension is added
    ui.ExpectMessageBox(IDOK, "Export wurde durchgeführt.\nAnzahl der exportierten Datensätze: 2");
    source.view().OnExportieren();
    ui.VerifyAllShown();
    // The dialog: title, filter, the "transfer" folder that it created; the box without an icon.
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].title, "Bitte Dateinamen für Ex-/Importdatei angeben");
    EXPECT_EQ(ui.shown()[0].text, kFilter);
    EXPECT_EQ(ui.shown()[0].flags, 1u);  // save
    EXPECT_EQ(ui.shown()[0].folder, source.folder() / "transfer/");
    EXPECT_TRUE(platform::FolderExists(source.folder() / "transfer"));
    EXPECT_EQ(ui.shown()[1].title, "Export");
    EXPECT_EQ(ui.shown()[1].flags, platform::MB_OK);
    EXPECT_EQ(source.Ini("Statistik", "Pfad"), outside_.path().string());
  }
  std::string expected = FixtureBytes("export.xml");
  StrReplace(expected, "@PATH@", platform::ToCp1252(file.string()));
  EXPECT_EQ(platform::ReadFileBytes(file).value_or(""), expected);

  // Into another plant: everything the first time, nothing the second.
  Plant target(RecordList{});
  for (int round = 0; round < 2; ++round) {
    platform::TestUi ui;
    ExpectImport(ui, file, round == 0 ? 2 : 0, round == 0 ? 0 : 2, round == 1);
    target.view().OnImportieren();
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown()[0].title, "Bitte Ex-/Importdatei auswählen");
    EXPECT_EQ(ui.shown()[0].text, kFilter);
    EXPECT_EQ(ui.shown()[0].flags, 0u);
  }
  EXPECT_EQ(target.Ini("Statistik", "Pfad"), outside_.path().string());
  const RecordList originals = TransferRecords();
  ASSERT_EQ(target.view().model()->RecordCount(), 2);
  // In the list's order (by test number here), both selected, the focus on the first.
  EXPECT_EQ(target.view().model()->RecordAt(0)->GetValue(1, 0), "12-34-0001");
  EXPECT_EQ(target.view().list()->SelectedRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(target.view().list()->FocusedRow(), 0);
  for (int i = 0; i < 2; ++i) {
    const CVersuch* back = target.Find(originals[static_cast<size_t>(i)]->GetValue(0, 0));
    ASSERT_NE(back, nullptr);
    for (int f = 0; f < CVersuch::kFieldCount; ++f)
      EXPECT_EQ(back->GetField(f), originals[static_cast<size_t>(i)]->GetField(f)) << f;
  }
  // The import saves the records at once: a crash right after loses nothing.
  RecordList disk;
  ASSERT_TRUE(LoadRecordFile(disk, target.folder()));
  ASSERT_EQ(disk.size(), 2u);
  EXPECT_EQ(disk[0]->GetValue(1, 0), "12-34-0001");
}

TEST_F(Transfer, EveryByteTrailingBlanksAndTildesTravelControlCharactersAsBlanks) {
  RecordList records = TransferRecords();
  std::string all;
  for (int b = 0x20; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  records[0]->SetField(3, platform::FromCp1252(all));
  records[0]->SetField(14, "trailing  ");
  records[2]->SetField(20, "  ~a~b~  ");
  // Control bytes, and carriage returns that are no line end: XML cannot
  // hold them raw, so they travel as blanks (the tab as itself).
  std::string controls, blanks;
  for (int b = 0x01; b < 0x20; ++b)
    if (b != '\n') controls.push_back(static_cast<char>(b));
  for (char c : controls) blanks.push_back(c == '\t' ? c : ' ');
  records[1]->SetField(13, controls + "\r\r");
  const fs::path file = outside_ / "all.xml";
  {
    Plant source(records);
    ExportAll(source, file, "Datensätze: 3\n\n31 Steuerzeichen");
  }
  Plant target(RecordList{});
  platform::TestUi ui;
  ExpectImport(ui, file, 3, 0, false);
  target.view().OnImportieren();
  records[1]->SetField(13, blanks + "  ");
  for (const auto& original : records) {
    const CVersuch* back = target.Find(original->GetValue(0, 0));
    ASSERT_NE(back, nullptr);
    for (int f = 0; f < CVersuch::kFieldCount; ++f) EXPECT_EQ(back->GetField(f), original->GetField(f)) << f;
  }
}

// One exported file in every form that another program gives it: imported
// into a fresh plant it gives the records as they were, and they export
// again to the very bytes; or the file is refused, saying why.
TEST_F(Transfer, EveryFormAnotherProgramGivesImportsTheSameRecordsOrIsRefusedWithItsReason) {
  const fs::path exported = outside_ / "export.xml";
  const RecordList originals = TransferRecords();
  {
    Plant source(originals);
    ExportAll(source, exported, "Datensätze: 3");
  }
  const std::string ours = platform::ReadFileBytes(exported).value_or("");
  ASSERT_EQ(StrictXmlError(ours), "");
  const std::string utf8 = platform::FromCp1252(ours);
  const std::string utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string withWordBreak = ours;
  StrReplace(withWordBreak, "05~5 &lt; 6", "05~\v5 &lt; 6");
  std::string blanked = ours;
  StrReplace(blanked, "05~5 &lt; 6", "05~ 5 &lt; 6");

  struct Form {
    const char* name;
    std::string bytes;
    const char* refusal;     // refused: what the message says above the failed step
    std::string exportedAgain;  // read: the bytes the records export to again (default: ours)
    const char* note;        // read: what the report notes
  } forms[] = {
      {"as written", ours, nullptr, {}, nullptr},
      {"UTF-8 with mark and declaration (an editor)",
       "\xEF\xBB\xBF" + Redeclared(utf8, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"), nullptr, {}, nullptr},
      {"UTF-8 with declaration", Redeclared(utf8, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"), nullptr, {}, nullptr},
      {"UTF-8 with mark, the declaration left as it was", "\xEF\xBB\xBF" + utf8, nullptr, {}, nullptr},
      {"UTF-8 without mark and declaration", Redeclared(utf8, ""), nullptr, {}, nullptr},
      {"xmllint --encode UTF-8 (LF, code page bytes read as ISO-8859-1)",
       WithLineEnds(Redeclared(Latin1ToUtf8(ours), utf8Declaration), "\n"), nullptr, {}, nullptr},
      {"ISO-8859-1 with decimal references", Referenced(ours, false, false), nullptr, {}, nullptr},
      {"US-ASCII with hexadecimal references",
       Redeclared(Referenced(ours, false, true), "<?xml version='1.0' encoding='us-ascii'?>\n"), nullptr, {}, nullptr},
      {"Python's ElementTree (references of ISO-8859-1, LF)",
       WithLineEnds(Redeclared(Referenced(ours, true, false), "<?xml version='1.0' encoding='us-ascii'?>\n"), "\n"),
       nullptr, {}, nullptr},
      {"windows-1252, LF", WithLineEnds(Redeclared(ours, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"), "\n"),
       nullptr, {}, nullptr},
      {"CR alone", WithLineEnds(ours, "\r"), nullptr, {}, nullptr},
      {"a Word line break in a remark, written raw", withWordBreak, nullptr, blanked,
       "Prüf-Nr. 12-34-0001 (Datensatz 1 der Datei, Zeile 7), Feld 5: 1 Steuerzeichen als Leerzeichen übernommen"},
      {"UTF-16 with mark (Windows' \"Unicode\")", Utf16(Redeclared(utf8, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"), false, true),
       "Die Datei ist in der Codierung UTF-16LE geschrieben.", {}, nullptr},
      {"UTF-16 big-endian without mark", Utf16(utf8, true, false), "Die Datei ist in der Codierung UTF-16BE geschrieben.",
       {}, nullptr},
      {"declared UTF-8, code page bytes", Redeclared(ours, utf8Declaration),
       "Die Datei ist als UTF-8 gekennzeichnet, enthält in Zeile 9 aber Zeichen, die kein UTF-8 sind.", {}, nullptr},
      {"an encoding the program cannot read", Redeclared(ours, "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"),
       "Die Datei ist in der Codierung ISO-8859-15 geschrieben.", {}, nullptr},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const fs::path file = outside_ / "form.xml";
    ASSERT_TRUE(platform::WriteFileBytes(file, form.bytes));
    Plant target(RecordList{});
    if (form.refusal) {
      platform::TestUi ui;
      ui.ExpectFileDialog(file);
      ui.ExpectMessageBox(IDOK, std::string("Die Datei ist keine Übertragungsdatei.\n") + file.string() + "\n" +
                                    form.refusal);
      target.view().OnImportieren();
      ui.VerifyAllShown();
      // The failed step stays below the reason.
      EXPECT_TRUE(ui.shown()[1].text.ends_with("\nxml.SetDoc() Error")) << ui.shown()[1].text;
      EXPECT_EQ(target.view().model()->RecordCount(), 0);
      continue;
    }
    {
      platform::TestUi ui;
      ui.ExpectFileDialog(file);
      ui.ExpectDialog(CImportStatistikDlg::kTemplateId, [&form](DialogDriver& d) {
        EXPECT_EQ(d.Text(CImportStatistikDlg::kImportedId), "3");
        EXPECT_EQ(d.Text(CImportStatistikDlg::kSkippedId), "0");
        EXPECT_EQ(d.IsVisible(CImportStatistikDlg::kNotesId), form.note != nullptr);
        EXPECT_EQ(d.Text(CImportStatistikDlg::kNotesId), form.note ? form.note : "");
      }, IDOK);
      target.view().OnImportieren();
      ui.VerifyAllShown();
    }
    // "data.db" holds what the file held.
    RecordList disk;
    ASSERT_TRUE(LoadRecordFile(disk, target.folder()));
    ASSERT_EQ(disk.size(), 3u);
    for (const auto& original : originals) {
      const CVersuch* back = target.Find(original->GetValue(0, 0));
      ASSERT_NE(back, nullptr);
      for (int f = 0; f < CVersuch::kFieldCount; ++f) {
        std::string expected = original->GetField(f);
        if (form.note && f == 5 && back->GetValue(1, 0) == "12-34-0001") expected = " " + expected;
        EXPECT_EQ(back->GetField(f), expected) << f;
      }
    }
    // And back out, without a blank: the bytes of the first export (its path and stamp too).
    EXPECT_EQ(ExportAll(target, exported, "Datensätze: 3"),
              "Export wurde durchgeführt.\nAnzahl der exportierten Datensätze: 3");
    const std::string again = platform::ReadFileBytes(exported).value_or("");
    EXPECT_EQ(again, form.exportedAgain.empty() ? ours : form.exportedAgain);
    EXPECT_EQ(StrictXmlError(again), "");
  }
}

// A control character already stored (a remark pasted from Word) is written
// as a blank and counted in the export's message; the file is read by any
// XML reader, and the record in the program stays as it was.
TEST_F(Transfer, AStoredControlCharacterIsExportedAsABlankAndCounted) {
  RecordList records = TransferRecords();
  records[2]->SetField(14, "erste Zeile\vzweite Zeile\fneue Seite");
  const fs::path file = outside_ / "controls.xml";
  Plant source(records);
  source.Select({"12-34-0002", "12-34-0003"});
  platform::TestUi ui;
  ui.ExpectFileDialog(file);
  ui.ExpectMessageBox(IDOK,
                      "Export wurde durchgeführt.\nAnzahl der exportierten Datensätze: 2\n\n2 Steuerzeichen (etwa ein "
                      "Zeilenumbruch aus Word) kann XML nicht\naufnehmen: sie stehen in der Datei als "
                      "Leerzeichen.\nPrüf-Nr.: 12-34-0003");
  source.view().OnExportieren();
  ui.VerifyAllShown();
  const std::string bytes = platform::ReadFileBytes(file).value_or("");
  EXPECT_EQ(StrictXmlError(bytes), "");
  EXPECT_NE(bytes.find("14~erste Zeile zweite Zeile neue Seite\r\n"), std::string::npos);
  EXPECT_EQ(source.Find("12-34-210331235959")->GetField(14), "erste Zeile\vzweite Zeile\fneue Seite");
}

TEST_F(Transfer, ExportRefusalsAndAFailedWrite) {
  Plant source(TransferRecords());
  const std::string before = source.Ini("Statistik", "Pfad");
  {
    platform::TestUi ui;  // nothing selected
    ui.ExpectMessageBox(IDOK, "Es muss mindestens ein Eintrag ausgewählt sein!");
    source.view().OnExportieren();
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown()[0].title, "Export");
    EXPECT_EQ(ui.shown()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
  }
  source.Select({"12-34-0003"});
  {
    platform::TestUi ui;  // Cancel
    ui.ExpectFileDialog(std::nullopt);
    source.view().OnExportieren();
  }
  const fs::path locked = outside_ / "locked";
  {
    platform::TestUi ui;
    ui.ExpectFileDialog(locked / "export.xml");
    ui.ExpectMessageBox(IDOK, (locked / "export.xml").string());
    ReadOnlyFolder guard(locked);
    source.view().OnExportieren();
    ui.VerifyAllShown();
    ASSERT_EQ(ui.shown().size(), 2u);  // no success message
    EXPECT_EQ(ui.shown()[1].flags & platform::MB_ICONMASK, platform::MB_ICONSTOP);
  }
  EXPECT_TRUE(fs::is_empty(locked));
  EXPECT_EQ(source.Ini("Statistik", "Pfad"), before);
}

TEST_F(Transfer, DamagedFilesImportNothingAndSaySo) {
  Plant target(TransferRecords());
  struct Case {
    const char* content;
    const char* message;  // what the program knows of the cause, then the failed step
  } cases[] = {
      {"just text", "Die Datei enthält kein XML.\nxml.SetDoc() Error"},
      {"<PRAVIK_ARCHIV><PRUEFUNGSLISTE></PRUEFUNGSLISTE></PRAVIK_ARCHIV>",
       "Das erste Element der Datei heißt „PRAVIK_ARCHIV“, nicht „PRAVIK_TRANSFER“.\n"
       "xml.FindElem(''PRAVIK_TRANSFER'') Error"},
      {"<PRAVIK_TRANSFER><LISTE/></PRAVIK_TRANSFER>",
       "In der Datei fehlt die Liste der Datensätze („PRUEFUNGSLISTE“).\nxml.FindChildElem(''PRUEFUNGSLISTE'') Error"},
  };
  for (const Case& c : cases) {
    const fs::path file = outside_ / "damaged.xml";
    platform::WriteFileBytes(file, c.content);
    platform::TestUi ui;
    ui.ExpectFileDialog(file);
    ui.ExpectMessageBox(IDOK, c.message);
    target.view().OnImportieren();
    ui.VerifyAllShown();
    // What a user reads first, then the file, the cause and the step that failed.
    EXPECT_EQ(ui.shown()[1].text, "Die Datei ist keine Übertragungsdatei.\n" + file.string() + "\n" + c.message);
    EXPECT_EQ(ui.shown()[1].flags, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_EQ(target.view().model()->RecordCount(), 3);
  }
  // A file that cannot be read is named in a warning.
  const fs::path missing = outside_ / "gone.xml";
  platform::TestUi ui;
  ui.ExpectFileDialog(missing);
  ui.ExpectMessageBox(IDOK, missing.string());
  target.view().OnImportieren();
  ui.VerifyAllShown();
  EXPECT_EQ(ui.shown()[1].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);

  // A named pipe (before: the window hung for good), a folder or a file far
  // larger than any transfer file is refused at once, in one message naming it.
  const fs::path pipe = outside_ / "pipe.xml";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path huge = outside_ / "huge.xml";
  platform::WriteFileBytes(huge, "");
  fs::resize_file(huge, platform::WholeFileLimit(platform::FileKind::kLarge) + 1);
  for (const auto& [file, why] : {std::pair{pipe, "ist keine gewöhnliche Datei"}, std::pair{outside_.path(), "ist keine gewöhnliche Datei"},
                                  std::pair{huge, "ist größer als 512 MB"}}) {
    platform::TestUi refused;
    refused.ExpectFileDialog(file);
    refused.ExpectMessageBox(IDOK, file.string() + "\n" + why);
    target.view().OnImportieren();
    refused.VerifyAllShown();
    EXPECT_EQ(refused.shown().size(), 2u) << file;
    EXPECT_EQ(target.view().model()->RecordCount(), 3);
  }
}

// A record of an older version's file (its sieving marked "x") prints page A
// right after the import as after the next start, which completes every
// record it loads. Before, the import printed it in the layout of a dry
// sieving and the next start in that of a wet one.
TEST_F(Transfer, AnOlderVersionsRecordPrintsAlikeAfterTheImportAndAfterTheNextStart) {
  CVersuch older = reporttest::PageARecord();
  older.SetValue(7, 2, "x");
  const fs::path file = outside_ / "older.xml";
  ASSERT_TRUE(WriteTransferFile(file, {&older}, "210315083000", file.string()));
  Plant target(RecordList{});
  platform::TestUi ui;
  ExpectImport(ui, file, 1, 0, false);
  target.view().OnImportieren();
  ui.VerifyAllShown();
  auto words = [&](const std::string& name) {
    CVersuch record = *target.Find(older.GetValue(0, 0));
    std::vector<std::string> texts;
    for (const pdftest::Word& word : reporttest::PrintRecordToPdf(record, outside_.path(), name).pdf.words)
      texts.push_back(word.text);
    return texts;
  };
  const std::vector<std::string> imported = words("imported");
  EXPECT_NE(std::find(imported.begin(), imported.end(), "M1"), imported.end());
  target.Reopen();
  EXPECT_EQ(words("reloaded"), imported);
}

TEST_F(Transfer, TheRecordsOwnIdDecidesWhatIsNew) {
  Plant target(TransferRecords());
  const fs::path file = outside_ / "edited.xml";
  platform::WriteFileBytes(file,
                           "<PRAVIK_TRANSFER><PRUEFUNGSLISTE>\r\n"
                           "<PRUEFUNG ID=\"new-id\">\r\n00~12-34-210315083000\r\n01~12-34-0001\r\n</PRUEFUNG>\r\n"
                           "<PRUEFUNG ID=\"12-34-210315083000\">\r\n00~99-1\r\n01~99-0001\r\n</PRUEFUNG>\r\n"
                           "<PRUEFUNG ID=\"empty\"></PRUEFUNG>\r\n"
                           "</PRUEFUNGSLISTE></PRAVIK_TRANSFER>\r\n");
  platform::TestUi ui;
  ExpectImport(ui, file, 1, 2, true);
  target.view().OnImportieren();
  ui.VerifyAllShown();
  ASSERT_EQ(target.view().model()->RecordCount(), 4);
  EXPECT_NE(target.Find("99-1"), nullptr);
  EXPECT_EQ(target.Find(""), nullptr);

  // A record without an ID is not taken, but not as one already there.
  platform::WriteFileBytes(file, "<PRAVIK_TRANSFER><PRUEFUNGSLISTE>\r\n<PRUEFUNG ID=\"empty\"></PRUEFUNG>\r\n"
                                 "</PRUEFUNGSLISTE></PRAVIK_TRANSFER>\r\n");
  platform::TestUi again;
  ExpectImport(again, file, 0, 1, false);
  target.view().OnImportieren();
  again.VerifyAllShown();
}

}  // namespace
