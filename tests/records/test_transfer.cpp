// Transfer and month files as plain code: the record text, the documents
// byte for byte, reading them back and the decision which records are new.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/markup.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "fixtures/transfer/transfer_testing.h"
#include "support/strict_xml.h"
#include "support/temp_folder.h"

namespace {

std::vector<const CVersuch*> Pointers(const RecordList& records, std::initializer_list<int> which) {
  std::vector<const CVersuch*> pointers;
  for (int i : which) pointers.push_back(records[static_cast<size_t>(i)].get());
  return pointers;
}

// The bytes as the disk holds them.
std::string OnDisk(const std::string& text) { return platform::ToCp1252(text); }

// The text as the commands read a file back.
std::string ReadBack(const std::string& text) { return platform::DecodeText(OnDisk(text)); }

std::set<std::string> Known(std::initializer_list<const char*> ids) { return {ids.begin(), ids.end()}; }

RecordDocument Read(const std::string& text, const std::set<std::string>& known = {},
                    const char* root = kTransferRoot) {
  return ReadRecordDocument(text, root, KnownIds([&known](const std::string& id) { return known.count(id) > 0; }));
}

std::string Field(const std::array<std::string, CVersuch::kFieldCount>& fields, int n) {
  return fields[static_cast<size_t>(n)];
}

TEST(TransferFile, BuildsTheHandWrittenFilesByteForByte) {
  const RecordList records = TransferRecords();
  std::string exported = FixtureBytes("export.xml");
  StrReplace(exported, "@PATH@", "/daten/transfer/export.xml");
  EXPECT_EQ(OnDisk(BuildTransferFile(Pointers(records, {0, 1}), "210315083000", "/daten/transfer/export.xml")),
            exported);
  EXPECT_EQ(OnDisk(BuildArchiveFile(Pointers(records, {0, 2}), "210315083000")), FixtureBytes("arch_202103.xml"));
}

TEST(TransferFile, ReadingBackGivesEveryFieldAsItWas) {
  // Every byte from 0x20 to 0xFF, blanks at both ends, "~" inside and escapes.
  std::string all;
  for (int b = 0x20; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  RecordList records = TransferRecords();
  records[1]->SetField(3, platform::FromCp1252(all));
  records[1]->SetField(4, "  blanks at both ends  ");
  records[1]->SetField(31, "a~b~~c&amp;<![CDATA[x]]>");
  for (const char* root : {kTransferRoot, kArchiveRoot}) {
    const std::vector<const CVersuch*> written = Pointers(records, {0, 1, 2});
    const std::string file = root == kTransferRoot ? BuildTransferFile(written, "210315083000", "/x.xml")
                                                   : BuildArchiveFile(written, "210315083000");
    for (const std::string& text : {file, ReadBack(file)}) {
      RecordDocument read = Read(text, {}, root);
      ASSERT_EQ(read.error, RecordDocumentError::kNone);
      ASSERT_EQ(read.records.size(), 3u);
      EXPECT_EQ(read.skipped, 0);
      for (size_t r = 0; r < 3; ++r)
        for (int f = 0; f < CVersuch::kFieldCount; ++f)
          EXPECT_EQ(read.records[r]->GetField(f), written[r]->GetField(f)) << root << " record " << r << " field " << f;
    }
  }
}

// The file as the XML document class builds it, element by element.
std::string MarkupBuilt(const char* root, const std::vector<const CVersuch*>& records, const char* created,
                        const char* originalFile) {
  CMarkup xml;
  xml.AddElem(root);
  xml.AddAttrib("version", "0.0.1");
  xml.AddChildElem("ERSTELLUNGSZEITPUNKT", created);
  if (originalFile) xml.AddChildElem("ORIGINAL_DATEI", originalFile);
  xml.AddChildElem("PRUEFUNGSLISTE");
  xml.IntoElem();
  for (const CVersuch* record : records) {
    if (!record) continue;
    xml.AddChildElem("PRUEFUNG", RecordText(*record, originalFile != nullptr));
    xml.AddChildAttrib("ID", record->GetValue(0, 0));
    xml.AddChildAttrib("NR", record->GetValue(1, 0));
  }
  return std::string(kXmlDeclaration) + "\r\n\r\n" + xml.GetDoc();
}

// Built by appending and written a piece at a time, the files are the bytes
// the document class gives: also without records, with empty values and
// with characters that need escapes.
TEST(TransferFile, AppendedFilesAreTheDocumentsBytes) {
  const RecordList records = TransferRecords();
  const std::vector<const CVersuch*> all = Pointers(records, {0, 1, 2});
  const std::vector<const CVersuch*> holes = {nullptr, records[1].get(), nullptr};
  struct Case {
    std::vector<const CVersuch*> records;
    const char* created;
    const char* originalFile;  // null: a month file
  } cases[] = {
      {all, "210315083000", "/daten/transfer/a&b <c>.xml"},
      {all, "210315083000", nullptr},
      {holes, "", ""},
      {{}, "210315083000", "/x.xml"},
      {{nullptr}, "210315083000", nullptr},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const bool transfer = c.originalFile != nullptr;
    const std::string expected = MarkupBuilt(transfer ? kTransferRoot : kArchiveRoot, c.records, c.created, c.originalFile);
    const std::string built = transfer ? BuildTransferFile(c.records, c.created, c.originalFile)
                                       : BuildArchiveFile(c.records, c.created);
    EXPECT_EQ(built, expected);
    const std::filesystem::path file = folder / "file.xml";
    ASSERT_TRUE(transfer ? WriteTransferFile(file, c.records, c.created, c.originalFile)
                         : WriteArchiveFile(file, c.records, c.created));
    EXPECT_EQ(platform::ReadFileBytes(file), OnDisk(expected));
  }
}

// The bytes of a file read where they are (and given back as the records
// grow) give what its text gives: the records, the skipped ones, the errors.
TEST(TransferFile, FileBytesReadAsTheirText) {
  RecordList records;
  for (int i = 0; i < 3000; ++i) {  // several megabytes, so that the bytes are given back on the way
    auto record = std::make_unique<CVersuch>(*TransferRecords()[static_cast<size_t>(i % 3)]);
    record->SetValue(0, 0, "12-34-" + std::to_string(i % 2900));  // the last hundred repeat earlier IDs
    record->SetField(12, platform::FromCp1252("\xE4\xF6\xFC\x80 & <x> ") + std::string(1000, 'a' + i % 26));
    records.push_back(std::move(record));
  }
  std::vector<const CVersuch*> pointers;
  for (const auto& record : records) pointers.push_back(record.get());
  const std::vector<std::pair<std::string, const char*>> files = {
      {BuildTransferFile(pointers, "210315083000", "/x.xml"), kTransferRoot},
      {BuildArchiveFile(pointers, "210315083000"), kArchiveRoot},
      {"no xml at all", kTransferRoot},
      {"<PRAVIK_ARCHIV><LISTE/></PRAVIK_ARCHIV>", kArchiveRoot},
      {"<PRAVIK_TRANSFER><PRUEFUNGSLISTE><PRUEFUNG>00~\xC3\xA4</PRUEFUNG></PRUEFUNGSLISTE></PRAVIK_TRANSFER>", kTransferRoot},
  };
  const std::set<std::string> known = Known({"12-34-7"});
  for (const auto& [text, root] : files) {
    const RecordDocument fromText = Read(text, known, root);
    const RecordDocument fromBytes = ReadRecordFileBytes(OnDisk(text), root, KnownIds([&known](const std::string& id) {
      return known.count(id) > 0;
    }));
    EXPECT_EQ(fromBytes.error, fromText.error) << text.substr(0, 60);
    EXPECT_EQ(fromBytes.skipped, fromText.skipped);
    ASSERT_EQ(fromBytes.records.size(), fromText.records.size());
    for (size_t r = 0; r < fromText.records.size(); ++r)
      for (int f = 0; f < CVersuch::kFieldCount; ++f)
        ASSERT_EQ(fromBytes.records[r]->GetField(f), fromText.records[r]->GetField(f)) << "record " << r << " field " << f;
  }
  EXPECT_EQ(Read(files[0].first, known).records.size(), 2899u);
}

TEST(TransferFile, RecordTextLinesAndTheirEdges) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, std::string>> fields;  // the fields that are not empty
  } cases[] = {
      {"05~a\n00~X\n32~Z\n", {{5, "a"}, {0, "X"}, {32, "Z"}}},
      {"33~x\n7~x\nab~x\n+5~x\n-1~x\n", {}},
      {"  12~a b  \n", {{12, "a b  "}}},             // only the indentation goes
      {"\t01~ x \r\n02~\r\n", {{1, " x "}}},          // and the line end
      {"00~first\n32~end\n00~after the last field\n", {{0, "first"}, {32, "end"}}},
      {"04~old\n04~new\n", {{4, "new"}}},
      {"\r\n00~lead\r\n", {{0, "lead"}}},
      {"09~no line end", {{9, "no line end"}}},
      {"", {}},
      // Line ends as other programs write them: LF, CR alone, mixed.
      {"\r05~a\r00~X\r32~Z\r", {{5, "a"}, {0, "X"}, {32, "Z"}}},
      {"05~a\r\n\r00~X\n\r\n32~Z", {{5, "a"}, {0, "X"}, {32, "Z"}}},
      {"05~a\r\r\n06~b", {{5, "a"}, {6, "b"}}},
  };
  for (const Case& c : cases) {
    const auto fields = ParseRecordFields(c.text);
    std::array<std::string, CVersuch::kFieldCount> expected{};
    for (const auto& [n, text] : c.fields) expected[static_cast<size_t>(n)] = text;
    EXPECT_EQ(fields, expected) << c.text;
  }
  // No more than 100 lines are read, whatever ends them.
  for (const std::string lineEnd : {"\n", "\r", "\r\n"}) {
    std::string long_text;
    for (int i = 0; i < 99; ++i) long_text += lineEnd;
    EXPECT_EQ(Field(ParseRecordFields(long_text + "07~in" + lineEnd), 7), "in");
    EXPECT_EQ(Field(ParseRecordFields(long_text + lineEnd + "07~out" + lineEnd), 7), "");
  }
  // A line break inside a field cannot break the record text.
  CVersuch record;
  record.SetField(2, "one\r\ntwo\nthree");
  EXPECT_EQ(Field(ParseRecordFields(RecordText(record, true)), 2), "one#CRLF#two#CRLF#three");
}

// Every file the program writes passes a strict XML reader: a control
// character stored in a field (a Word line break \v, a page break \f) is
// written as a blank and counted; the tab and every code page byte stay.
TEST(TransferFile, WrittenFilesPassAStrictReaderAndCountTheBlanks) {
  ASSERT_NE(StrictXmlError("<R>a\vb</R>"), "");  // the reader is strict enough
  ASSERT_NE(StrictXmlError("<R>a&#11;b</R>"), "");
  std::string every;
  for (int b = 0x01; b <= 0xFF; ++b)
    if (b != '\n') every.push_back(static_cast<char>(b));
  RecordList records = TransferRecords();
  records[0]->SetField(3, platform::FromCp1252(every));
  records[0]->SetValue(1, 0, "12-34-\v0001");  // the test number, an attribute too
  records[2]->SetField(14, "line\fbreak\v");
  const std::vector<const CVersuch*> written = Pointers(records, {0, 1, 2});
  for (const char* root : {kTransferRoot, kArchiveRoot}) {
    SCOPED_TRACE(root);
    WrittenBlanks blanks;
    const std::string file = root == kTransferRoot ? BuildTransferFile(written, "210315083000", "/x\v.xml", &blanks)
                                                   : BuildArchiveFile(written, "210315083000", &blanks);
    const std::string bytes = OnDisk(file);
    EXPECT_EQ(StrictXmlError(bytes), "");
    // 0x01 to 0x1F but the tab and LF, and the one in the test number, in field 1; then two.
    EXPECT_EQ(blanks.characters, 29 + 1 + 2);
    EXPECT_EQ(blanks.numbers, (std::vector<std::string>{"12-34- 0001", "12-34-0003"}));
    EXPECT_EQ(WrittenBlanksText(blanks),
              "32 Steuerzeichen (etwa ein Zeilenumbruch aus Word) kann XML nicht\n"
              "aufnehmen: sie stehen in der Datei als Leerzeichen.\nPrüf-Nr.: 12-34- 0001, 12-34-0003");
    // What the strict reader sees is what the program reads back.
    RecordDocument read = ReadRecordFileBytes(bytes, root, {});
    ASSERT_EQ(read.records.size(), 3u);
    std::string blanked = platform::FromCp1252(every);
    for (char& c : blanked)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    EXPECT_EQ(read.records[0]->GetField(3), blanked);
    EXPECT_EQ(read.records[2]->GetField(14), "line break ");
    EXPECT_TRUE(read.notes.empty());
  }
  EXPECT_EQ(WrittenBlanksText({}), "");
}

// A file another program wrote: references, CDATA, characters beyond the
// code page, control characters raw and by reference, records without
// lines. What the records could not take as written is named per record and
// field, with the element's place in the file.
TEST(TransferFile, ReadingTakesWhatCodePage1252HoldsAndNamesTheRest) {
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<PRAVIK_TRANSFER version=\"0.0.1\">\n"
      "<PRUEFUNGSLISTE>\n"
      "<PRUEFUNG ID=\"a\">\n00~a\n01~1-0001\n"
      "12~a \xE2\x89\xA4 b \xE2\x84\xA6 &#x2265; J&#252;rgen &#8364; &#128;\n"  // ≤ Ω ≥ are no code page characters
      "13~tab\there, \vWord\fbreaks&#11;\n"
      "14~one&#13;&#10;two&#10;three&#13;four\n"
      "</PRUEFUNG>\n"
      "<PRUEFUNG ID=\"b\" NR=\"1-0002\"></PRUEFUNG>\n"
      "<PRUEFUNG ID=\"c\">\n   \n</PRUEFUNG>\n"
      "<PRUEFUNG ID=\"d\">\n01~1-0004\n</PRUEFUNG>\n"
      "<PRUEFUNG ID=\"e\"><![CDATA[\n00~e\n01~1-0005\n05~&#8364; <raw> \xE2\x89\xA4]]></PRUEFUNG>\n"
      "<PRUEFUNG ID=\"a\">\n00~a\n01~again\n02~\v\n</PRUEFUNG>\n"  // known by then: no notes
      "<PRUEFUNG ID=\"f\" NR=\"1-0006\">\n05~x\n</PRUEFUNG>\n"
      "</PRUEFUNGSLISTE>\n</PRAVIK_TRANSFER>\n";
  RecordDocument read = ReadRecordFileBytes(file, kTransferRoot, {});
  ASSERT_EQ(read.error, RecordDocumentError::kNone);
  ASSERT_EQ(read.records.size(), 2u);
  const CVersuch& a = *read.records[0];
  EXPECT_EQ(a.GetField(12), "a ? b ? ? Jürgen € €");
  EXPECT_EQ(a.GetField(13), "tab\there,  Word breaks ");
  EXPECT_EQ(a.GetField(14), "one#CRLF#two#CRLF#three#CRLF#four");  // line breaks as a field holds them
  EXPECT_EQ(read.records[1]->GetField(5), "&#8364; <raw> ?");  // CDATA is raw
  EXPECT_EQ(read.skipped, 5);
  EXPECT_EQ(read.withoutId, 4);
  std::vector<std::string> notes;
  for (const ReadNote& note : read.notes) notes.push_back(ReadNoteText(note));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Prüf-Nr. 1-0001 (Datensatz 1 der Datei, Zeile 4): ohne die Feldzeilen 02-11, 15-32, diese "
                       "Felder sind leer übernommen",
                       "Prüf-Nr. 1-0001 (Datensatz 1 der Datei, Zeile 4), Feld 12: 3 Zeichen, die Pravik nicht "
                       "speichern kann, als „?“ übernommen",
                       "Prüf-Nr. 1-0001 (Datensatz 1 der Datei, Zeile 4), Feld 13: 3 Steuerzeichen als Leerzeichen "
                       "übernommen",
                       // Without a number of its own, a record is named by its element's.
                       "Prüf-Nr. 1-0002 (Datensatz 2 der Datei, Zeile 11): ohne Feldzeile „NN~…“, nicht importiert",
                       "Datensatz 3 der Datei (Zeile 12): ohne Feldzeile „NN~…“, nicht importiert",
                       "Prüf-Nr. 1-0004 (Datensatz 4 der Datei, Zeile 15): ohne Datensatz-ID (Feld 0), nicht importiert",
                       "Prüf-Nr. 1-0005 (Datensatz 5 der Datei, Zeile 18): ohne die Feldzeilen 02-04, 06-32, diese "
                       "Felder sind leer übernommen",
                       "Prüf-Nr. 1-0005 (Datensatz 5 der Datei, Zeile 18), Feld 5: 1 Zeichen, die Pravik nicht "
                       "speichern kann, als „?“ übernommen",
                       "Prüf-Nr. 1-0006 (Datensatz 7 der Datei, Zeile 27): ohne Datensatz-ID (Feld 0), nicht importiert",
                   }));
  // The lines count alike with CR alone: the same records, notes and places.
  std::string crAlone = file;
  StrReplace(crAlone, "\n", "\r");
  RecordDocument again = ReadRecordFileBytes(crAlone, kTransferRoot, {});
  ASSERT_EQ(again.records.size(), 2u);
  for (int f = 0; f < CVersuch::kFieldCount; ++f) EXPECT_EQ(again.records[0]->GetField(f), a.GetField(f)) << f;
  ASSERT_EQ(again.notes.size(), notes.size());
  for (size_t n = 0; n < notes.size(); ++n) EXPECT_EQ(ReadNoteText(again.notes[n]), notes[n]);
}

// A month file names the plant that wrote it in attributes of its root. A
// reading that does not know them (as the dearchiving and the import of the
// release before) takes the same records from it; ArchiveWriterOf reads the
// mark from the file's first bytes, in the encoding the file declares.
TEST(TransferFile, AMonthFileNamesItsPlantAndReadersPassTheMarkOver) {
  const RecordList records = TransferRecords();
  const CPlantIdentity plant{"7", "Kies GmbH", "2", "Kieswerk Süd <&\"> ", "SUED"};
  const std::string plain = BuildArchiveFile(Pointers(records, {0, 1, 2}), "210315083000");
  const std::string marked = BuildArchiveFile(Pointers(records, {0, 1, 2}), "210315083000", nullptr, &plant);
  const std::string root = "<PRAVIK_ARCHIV version=\"0.0.1\">";
  const std::string markedRoot =
      "<PRAVIK_ARCHIV version=\"0.0.1\" BETREIBERNR=\"7\" WERKNR=\"2\" WERKNAME=\"Kieswerk Süd &lt;&amp;&quot;&gt; \">";
  std::string unmarked = marked;
  ASSERT_EQ(StrReplace(unmarked, markedRoot, root), 1);
  EXPECT_EQ(unmarked, plain);  // the rest byte for byte
  EXPECT_EQ(StrictXmlError(OnDisk(marked)), "");

  const RecordDocument fromPlain = ReadRecordFileBytes(OnDisk(plain), kArchiveRoot, {});
  const RecordDocument fromMarked = ReadRecordFileBytes(OnDisk(marked), kArchiveRoot, {});
  ASSERT_EQ(fromMarked.error, RecordDocumentError::kNone);
  ASSERT_EQ(fromMarked.records.size(), fromPlain.records.size());
  for (size_t r = 0; r < fromPlain.records.size(); ++r)
    for (int f = 0; f < CVersuch::kFieldCount; ++f)
      EXPECT_EQ(fromMarked.records[r]->GetField(f), fromPlain.records[r]->GetField(f)) << r << " " << f;
  // A transfer file whose root carries attributes the import does not know is imported alike.
  std::string transfer = BuildTransferFile(Pointers(records, {0}), "210315083000", "/x.xml");
  ASSERT_EQ(StrReplace(transfer, "<PRAVIK_TRANSFER version=\"0.0.1\">", "<PRAVIK_TRANSFER version=\"0.0.1\" WERKNR=\"2\">"), 1);
  EXPECT_EQ(ReadRecordFileBytes(OnDisk(transfer), kTransferRoot, {}).records.size(), 1u);

  // The mark, from the first bytes of the file as written, as UTF-8 that says
  // so, and from a root written by hand; none in a file of before.
  struct Case {
    const char* what;
    std::string head;
    std::optional<std::string> name;
  } cases[] = {
      {"as written", OnDisk(marked).substr(0, 200), "Kieswerk Süd <&\"> "},
      {"UTF-8", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRAVIK_ARCHIV WERKNAME=\"S\xC3\xBC\x64\"\n"
                "WERKNR=\"2\" BETREIBERNR=\"7\"/>", "Süd"},
      {"before the mark", OnDisk(plain), std::nullopt},
      {"cut before the end of the root's tag", OnDisk(marked).substr(0, 90), std::nullopt},
      {"no month file", "<PRAVIK_TRANSFER WERKNR=\"2\">", std::nullopt},
      {"UTF-16", std::string("\xFF\xFE<\0P\0", 6), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<CPlantIdentity> read = ArchiveWriterOf(c.head);
    ASSERT_EQ(read.has_value(), c.name.has_value()) << c.what;
    if (!read) continue;
    EXPECT_EQ(read->plantName, *c.name) << c.what;
    EXPECT_EQ(read->operatorNumber, "7") << c.what;
    EXPECT_EQ(read->plantNumber, "2") << c.what;
  }
}

// What iconv leaves of a file: UTF-8 under the declaration of ISO-8859-1.
// It is read as it declares, and the reading says what it saw; the
// program's own files say nothing.
TEST(TransferFile, Utf8UnderASingleByteDeclarationIsReadAsDeclaredAndSaidSo) {
  const RecordList records = TransferRecords();
  const std::string ours = OnDisk(BuildTransferFile(Pointers(records, {0, 1, 2}), "210315083000", "/x.xml"));
  const RecordDocument own = ReadRecordFileBytes(ours, kTransferRoot, {});
  ASSERT_EQ(own.records.size(), 3u);
  EXPECT_EQ(own.warning, "");
  const std::string converted = platform::FromCp1252(ours);  // the bytes iconv -f cp1252 -t utf-8 gives
  const RecordDocument read = ReadRecordFileBytes(converted, kTransferRoot, {});
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[1]->GetField(12), platform::FromCp1252("Gr\xC3\xBC\xC3\x9F" "e ~ 100 \xE2\x82\xAC "));
  EXPECT_TRUE(read.warning.starts_with("Die Datei gibt die Codierung ISO-8859-1 an, ist aber in UTF-8 geschrieben"))
      << read.warning;
}

// A file the program cannot read says why in the lab's words, above the
// step that failed.
TEST(TransferFile, RefusedFilesGiveTheirReason) {
  const std::string body = "<PRAVIK_TRANSFER><PRUEFUNGSLISTE/></PRAVIK_TRANSFER>";
  std::string utf16 = "\xFF\xFE";
  for (char c : body) utf16 += std::string{c, '\0'};
  struct Case {
    std::string bytes;
    RecordDocumentError error;
    const char* reason;
  } cases[] = {
      {utf16, RecordDocumentError::kSetDoc,
       "Die Datei ist in der Codierung UTF-16LE geschrieben. Pravik liest Übertragungs- und Archivdateien in UTF-8, "
       "ISO-8859-1 und Windows-1252: speichern Sie die Datei in einer dieser Codierungen und wählen Sie sie erneut."},
      {"<?xml version=\"1.0\" encoding=\"EBCDIC-DE\"?>" + body, RecordDocumentError::kSetDoc,
       "Die Datei ist in der Codierung EBCDIC-DE geschrieben."},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PRAVIK_TRANSFER>\r\n<PRUEFUNGSLISTE>\r\n"
       "<PRUEFUNG>00~J\xFCrgen</PRUEFUNG></PRUEFUNGSLISTE></PRAVIK_TRANSFER>",
       RecordDocumentError::kSetDoc,
       "Die Datei ist als UTF-8 gekennzeichnet, enthält in Zeile 4 aber Zeichen, die kein UTF-8 sind."},
      {"", RecordDocumentError::kSetDoc, "Die Datei ist leer."},
      {" \r\n", RecordDocumentError::kSetDoc, "Die Datei ist leer."},
      {"Name;Wert\r\n", RecordDocumentError::kSetDoc, "Die Datei enthält kein XML."},
      {"<PRAVIK_TRANSFER><PRUEFUNGSLISTE></PRAVIK_TRANSFER>", RecordDocumentError::kSetDoc,
       "Das XML der Datei ist unvollständig oder beschädigt"},
      {"<PRAVIK_ARCHIV><PRUEFUNGSLISTE/></PRAVIK_ARCHIV>", RecordDocumentError::kFindRoot,
       "Das erste Element der Datei heißt „PRAVIK_ARCHIV“, nicht „PRAVIK_TRANSFER“."},
      {"<PRAVIK_TRANSFER><LISTE/></PRAVIK_TRANSFER>", RecordDocumentError::kFindList,
       "In der Datei fehlt die Liste der Datensätze („PRUEFUNGSLISTE“)."},
  };
  for (const Case& c : cases) {
    const RecordDocument read = ReadRecordFileBytes(c.bytes, kTransferRoot, {});
    EXPECT_EQ(read.error, c.error) << c.bytes;
    EXPECT_TRUE(read.records.empty());
    EXPECT_EQ(read.reason.substr(0, std::string(c.reason).size()), c.reason) << c.bytes;
  }
}

TEST(TransferFile, NewRecordsAreDecidedByTheirOwnId) {
  auto doc = [](const std::string& records) {
    return "<PRAVIK_TRANSFER><PRUEFUNGSLISTE>" + records + "</PRUEFUNGSLISTE></PRAVIK_TRANSFER>";
  };
  // The attribute differs from the record's own ID: the record's ID decides.
  RecordDocument read = Read(doc("<PRUEFUNG ID=\"new\">00~known\n01~1</PRUEFUNG>"
                                 "<PRUEFUNG ID=\"known\">00~fresh\n01~2</PRUEFUNG>"
                                 "<PRUEFUNG ID=\"x\"></PRUEFUNG>"           // no lines: empty ID
                                 "<PRUEFUNG ID=\"y\">01~no id</PRUEFUNG>"
                                 "<PRUEFUNG>00~fresh\n01~3</PRUEFUNG>"      // the same ID twice in one file
                                 "<PRUEFUNG>00~other|part\n01~4</PRUEFUNG>"
                                 "<OTHER>00~ignored</OTHER>"),
                             Known({"known"}));
  ASSERT_EQ(read.error, RecordDocumentError::kNone);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0]->GetField(0), "fresh");
  EXPECT_EQ(read.records[0]->GetField(1), "2");
  EXPECT_EQ(read.records[1]->GetValue(0, 0), "other");
  EXPECT_EQ(read.skipped, 4);

  // The same file twice: everything, then nothing.
  const RecordList records = TransferRecords();
  const std::string file = BuildTransferFile(Pointers(records, {0, 1, 2}), "210315083000", "/x.xml");
  std::set<std::string> known;
  RecordDocument first = Read(file, known);
  EXPECT_EQ(first.records.size(), 3u);
  EXPECT_EQ(first.skipped, 0);
  for (const auto& r : first.records) known.insert(r->GetValue(0, 0));
  RecordDocument second = Read(file, known);
  EXPECT_EQ(second.records.size(), 0u);
  EXPECT_EQ(second.skipped, 3);
}

TEST(TransferFile, MalformedFilesNameTheFailingStep) {
  struct Case {
    const char* text;
    const char* root;
    RecordDocumentError error;
    const char* message;
  } cases[] = {
      {"no xml at all", kTransferRoot, RecordDocumentError::kSetDoc, "xml.SetDoc() Error"},
      {"<PRAVIK_ARCHIV><PRUEFUNGSLISTE/></PRAVIK_ARCHIV>", kTransferRoot, RecordDocumentError::kFindRoot,
       "xml.FindElem(''PRAVIK_TRANSFER'') Error"},
      {"<PRAVIK_TRANSFER><PRUEFUNGSLISTE/></PRAVIK_TRANSFER>", kArchiveRoot, RecordDocumentError::kFindRoot,
       "xml.FindElem(''PRAVIK_ARCHIV'') Error"},
      {"<PRAVIK_ARCHIV><LISTE/></PRAVIK_ARCHIV>", kArchiveRoot, RecordDocumentError::kFindList,
       "xml.FindChildElem(''PRUEFUNGSLISTE'') Error"},
      {"<PRAVIK_ARCHIV/>", kArchiveRoot, RecordDocumentError::kFindList, "xml.FindChildElem(''PRUEFUNGSLISTE'') Error"},
  };
  for (const Case& c : cases) {
    RecordDocument read = Read(c.text, {}, c.root);
    EXPECT_EQ(read.error, c.error) << c.text;
    EXPECT_TRUE(read.records.empty());
    EXPECT_EQ(RecordDocumentErrorText(read.error, c.root), c.message);
  }
  // A list without records is no error.
  RecordDocument empty = Read("<PRAVIK_ARCHIV><PRUEFUNGSLISTE/></PRAVIK_ARCHIV>", {}, kArchiveRoot);
  EXPECT_EQ(empty.error, RecordDocumentError::kNone);
  EXPECT_EQ(empty.skipped, 0);
}

}  // namespace
