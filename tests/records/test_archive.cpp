// Monthly archives as plain code: the months offered, the month file names
// and the two protocols.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/dlgbase/english_language.h"
#include "platform/files.h"
#include "records/archive.h"
#include "records/transfer.h"
#include "records/versuch.h"
#include "support/tagged_records.h"
#include "support/temp_folder.h"

namespace {

std::unique_ptr<CVersuch> Sampled(const std::string& dateTime) {
  auto record = std::make_unique<CVersuch>();
  record->SetValue(1, 11, dateTime);
  return record;
}

// Eleven dates trace the counts: 2021 gets five records, since "20210102" gives month 202101 and
// "2021" and "202113" still count for the year; 202103 gets two. Years stop at 1998 and 2065, and
// each year comes first, followed by its months.
TEST(Archive, OffersYearsAndMonthsInCalendarOrder) {
  RecordList records;
  // The empty, short and month-13 strings are passed unchecked, so the archive code must cope with
  // malformed dates.
  for (const char* date : {"20210315083000", "20210301000000", "20201231235959", "20210102", "19971231235959",
                           "20660101000000", "", "2021", "202113", "19980101000000", "20651231235959"})
    records.push_back(Sampled(date));
  // The pointers borrow from records, which keeps ownership and must outlive them.
  const std::vector<const CVersuch*> pointers = Pointers(records);
  // The month key is the first six digits, so "20210315083000" gives "202103"; the year key is the
  // first four.
  EXPECT_EQ(MonthKey(*records[0]), "202103");
  EXPECT_EQ(YearKey(*records[0]), "2021");
  // 1997, 2066 and the empty date are never offered; "2021" and "202113"
  // count for their year but give no month.
  EXPECT_EQ(ArchiveEntries(pointers),
            (std::vector<std::string>{"1998|1", "199801|1", "2020|1", "202012|1", "2021|5", "202101|1", "202103|2",
                                      "2065|1", "206512|1"}));
  // An empty list gives no entries at all, not a zero count.
  EXPECT_TRUE(ArchiveEntries({}).empty());
}

// What no month offers is counted with its reason and named by test number.
TEST(Archive, NamesTheRecordsNoMonthOffers) {
  RecordList records;
  // The index becomes the last digit of the test number, so 12-34-0002 is the empty date, 0004 is
  // "202113", 0005 is "2021", and 0001 and 0003 carry the years 1997 and 2207.
  const char* dates[] = {"20210315083000", "19971231235959", "", "22070315", "202113", "2021", "20651231"};
  for (size_t i = 0; i < std::size(dates); ++i) {
    records.push_back(Sampled(dates[i]));
    // Slot (1,0) holds the test number that the lists report.
    records.back()->SetValue(1, 0, "12-34-000" + std::to_string(i));
  }
  const std::vector<const CVersuch*> pointers = Pointers(records);
  const RecordsNotOffered none = NotOfferedForArchive(pointers);
  // "2021" and "202113" are listed as having no date here, although ArchiveEntries counts them for
  // their year.
  EXPECT_EQ(none.withoutDate, (std::vector<std::string>{"12-34-0002", "12-34-0004", "12-34-0005"}));
  // Records with a year out of range carry that year in parentheses after the number.
  EXPECT_EQ(none.outsideYears, (std::vector<std::string>{"12-34-0001 (1997)", "12-34-0003 (2207)"}));
  // The leading count adds both lists: 3 without a date plus 2 out of range gives 5.
  EXPECT_EQ(NotOfferedText(none),
            "5 Prüfnummern gehören keinem Monat von 1998 bis 2065 an und werden nicht angeboten:\n"
            "ohne Entnahmedatum: 12-34-0002, 12-34-0004, 12-34-0005\n"
            "Entnahmejahr vor 1998 oder nach 2065: 12-34-0001 (1997), 12-34-0003 (2207)\n"
            "Bitte das Entnahmedatum in den Grunddaten berichtigen.");
  // Records 0 and 6 are both in range, 20651231 being the last allowed day, so the text is empty
  // rather than a bare heading.
  EXPECT_EQ(NotOfferedText(NotOfferedForArchive({pointers[0], pointers[6]})), "");
  // Many are named by their first ten.
  RecordsNotOffered many;
  // Twelve names exceed the limit of ten, so the text shows 0 to 9 and then "und 2 weitere".
  for (int i = 0; i < 12; ++i) many.withoutDate.push_back(std::to_string(i));
  EXPECT_NE(NotOfferedText(many).find("ohne Entnahmedatum: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 und 2 weitere\n"),
            std::string::npos);
}

// Only the shape of the name matters: lowercase "arch_", exactly six characters of any kind, then
// lowercase ".xml", so "abcdef" passes.
TEST(Archive, MonthFilesAreFoundByTheirExactName) {
  struct Case {
    const char* name;
    bool month;
  } cases[] = {
      {"arch_202103.xml", true},  {"arch_abcdef.xml", true},  {"arch_2021.xml", false},
      {"arch_2021031.xml", false}, {"ARCH_202103.xml", false}, {"arch_202103.XML", false},
      {"xarch_20210.xml", false},  {"arch_202103.xm", false},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    EXPECT_EQ(IsMonthFileName(c.name), c.month) << c.name;
    // Every case is written as a real file, so the listing below must filter out the non-matching
    // names itself.
    platform::WriteFileBytes(folder / c.name, "x");
  }
  // A folder with a valid month name must be skipped because it is not a regular file.
  platform::CreateFolder(folder / "arch_201912.xml");  // a folder is no month file
  platform::WriteFileBytes(folder / "arch_201901.xml", "x");
  // The keys come back sorted: 201901 was written last but is listed first.
  EXPECT_EQ(MonthFileKeys(folder.path()), (std::vector<std::string>{"201901", "202103", "abcdef"}));
  // A missing folder yields an empty list, not an error.
  EXPECT_TRUE(MonthFileKeys(folder / "missing").empty());
  EXPECT_EQ(MonthFileName("202103"), "arch_202103.xml");
}

TEST(Archive, ProtocolTexts) {
  bool footnote = false;
  // Even an empty result list gives the two header lines, ended with CRLF.
  EXPECT_EQ(ArchiveProtocol({}, &footnote),
            " Monat/Jahr | archiviert?\r\n------------+-----------------------------------\r\n");
  EXPECT_FALSE(footnote);
  // Each status maps to its own row text; the "siehe 1)" row points below the table, and the flag
  // tells the caller that the footnote is needed.
  EXPECT_EQ(ArchiveProtocol({ArchiveResult("202103", kArchived), ArchiveResult("202104", kArchiveExists),
                             ArchiveResult("202105", kArchiveWriteFailed)},
                            &footnote),
            " Monat/Jahr | archiviert?\r\n"
            "------------+-----------------------------------\r\n"
            " 03/2021    | ja\r\n"
            " 04/2021    | NEIN, siehe 1) unten\r\n"
            " 05/2021    | NEIN, I/O-Fehler\r\n");
  EXPECT_TRUE(footnote);
  // Counts are left-aligned in their columns, and a row is written even when nothing failed.
  EXPECT_EQ(DearchiveProtocol({DearchiveResult("202012", 12, 0), DearchiveResult("202101", 123456, 7)}),
            "            | Anzahl der      | Anzahl der nicht\r\n"
            " Monat/Jahr | dearchivierten  | dearchivierten\r\n"
            "            | Prüfnummern     | Prüfnummern\r\n"
            "------------+-----------------+-----------------\r\n"
            " 12/2020    | 12              | 0\r\n"
            " 01/2021    | 123456           | 7\r\n");
}

// A month file is another plant's by its operator and plant number; a file
// without a mark (written before it) is nobody else's, and without a plant
// of its own the program cannot tell.
TEST(Archive, AMonthFileIsAnotherPlantsByItsNumbers) {
  // The plant number in "(12-34)" comes from the first and third fields, and the displayed name
  // from the fourth.
  const CPlantIdentity demo{"12", "Kies GmbH", "34", "DEMO", "DEMO"};
  const CPlantIdentity renamed{"12", "Kies AG", "34", "DEMO Nord", "D2"};
  const CPlantIdentity nord{"78", "Nord GmbH", "56", "Werk Nord", "NORD"};
  const CPlantIdentity samePlantNumber{"78", "Nord GmbH", "34", "Werk Ost", "OST"};
  // Differing names with the same numbers (renamed) count as the same plant; sharing only the
  // third field (samePlantNumber) is still another plant; a missing mark or an empty own identity
  // never counts as another plant.
  struct Case {
    std::optional<CPlantIdentity> writer;
    CPlantIdentity own;
    bool other;
  } cases[] = {
      {demo, demo, false},         {renamed, demo, false}, {nord, demo, true},
      {samePlantNumber, demo, true}, {std::nullopt, demo, false}, {nord, CPlantIdentity{}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOtherPlant(c.writer, c.own), c.other)
        << (c.writer ? PlantText(*c.writer) : "no mark") << " for " << PlantText(c.own);
  // The name is set in German quotation marks, followed by both numbers.
  EXPECT_EQ(PlantText(nord), "„Werk Nord“ (78-56)");
}

// The month files of a folder tell which other plants archive into it: each
// once, by the mark of its files; files of before count for nobody.
TEST(Archive, TheFilesOfAFolderNameTheOtherPlantsArchivingThere) {
  const CPlantIdentity demo{"12", "Kies GmbH", "34", "DEMO", "DEMO"};
  const CPlantIdentity nord{"78", "Nord GmbH", "56", "Werk Nord", "NORD"};
  TempFolder folder;
  const auto record = Sampled("20250115083000");
  record->SetValue(0, 0, "12-34-250115083000");
  const std::vector<const CVersuch*> records{record.get()};
  // The identity pointer marks the file with its writer; the call at 175 passes none, so that file
  // carries no mark.
  ASSERT_TRUE(WriteArchiveFile(folder / "arch_202501.xml", records, "250201120000", nullptr, &demo));
  ASSERT_TRUE(WriteArchiveFile(folder / "arch_202502.xml", records, "250301120000", nullptr, &demo));
  ASSERT_TRUE(WriteArchiveFile(folder / "arch_202412.xml", records, "250101120000"));
  // Demo's own files are never reported as belonging to another plant.
  EXPECT_TRUE(OtherPlantsArchivingIn(folder.path(), demo).empty());
  EXPECT_EQ(SharedArchiveFolderText(folder.path(), {}), "");
  // Seen from nord, demo owns two month files but is listed once, while the unmarked file adds
  // nobody.
  const std::vector<CPlantIdentity> others = OtherPlantsArchivingIn(folder.path(), nord);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].plantName, "DEMO");
  EXPECT_EQ(MonthFileWriter(folder / "arch_202412.xml"), std::nullopt);
  const std::string text = SharedArchiveFolderText(folder.path(), others);
  EXPECT_NE(text.find("Im Archivordner\n" + folder.path().string() +
                      "\nliegen auch Archivdateien eines anderen Werks: „DEMO“ (12-34)."),
            std::string::npos)
      << text;
}

// Why a month was neither archived nor dearchived, in the row and below the
// table, naming the folder, the computer or the plant. Before, every
// failure read "NEIN, I/O-Fehler".
TEST(Archive, TheProtocolsSayWhyAMonthWasNotArchivedOrDearchived) {
  const CPlantIdentity demo{"12", "Kies GmbH", "34", "DEMO", "DEMO"};
  // kDataFolderTaken takes the computer name, which is reused in the note; EIO maps to the generic
  // I/O failure.
  const std::vector<std::string> results = {
      MonthFailedResult("202101", MonthFailure::kDiskFull),
      MonthFailedResult("202102", MonthFailure::kFolderNotWritable),
      MonthFailedResult("202103", MonthFailure::kFolderMissing),
      MonthFailedResult("202104", MonthFailure::kDataFolderNotWritable),
      MonthFailedResult("202105", MonthFailure::kDataFolderTaken, "labor-2"),
      MonthFailedResult("202106", MonthFailure::kQuotaUsedUp),
      MonthFailedResult("202107", MonthFailureOfError(EIO)),
      OtherPlantsFileResult("202108", demo),
  };
  EXPECT_EQ(ArchiveProtocol(results, nullptr),
            " Monat/Jahr | archiviert?\r\n"
            "------------+-----------------------------------\r\n"
            " 01/2021    | NEIN, Datenträger voll\r\n"
            " 02/2021    | NEIN, Archivordner schreibgeschützt\r\n"
            " 03/2021    | NEIN, Archivordner fehlt\r\n"
            " 04/2021    | NEIN, Datenordner schreibgeschützt\r\n"
            " 05/2021    | NEIN, Datenordner bei anderem Rechner\r\n"
            " 06/2021    | NEIN, Speicherkontingent erschöpft\r\n"
            " 07/2021    | NEIN, I/O-Fehler\r\n"
            " 08/2021    | NEIN, Datei eines anderen Werks\r\n");
  // The dearchive table reuses the archive failure rows unchanged, so their texts must fit either
  // protocol.
  EXPECT_TRUE(DearchiveProtocol({DearchiveResult("202012", 2, 0), results[4], results[7]})
                  .ends_with(" 12/2020    | 2               | 0\r\n"
                             " 05/2021    | NEIN, Datenordner bei anderem Rechner\r\n"
                             " 08/2021    | NEIN, Datei eines anderen Werks\r\n"));
  // One paragraph is written per failure with its own explanation, naming the archive or data
  // folder; the plain I/O error at 202107 gets none. Another plant's file is named by joining the
  // folder and the month file name.
  const std::string note = MonthFailureNote(results, "/srv/archiv", "/srv/werk");
  EXPECT_EQ(note,
            "\r\nIm Archivordner\r\n   /srv/archiv\r\nkonnte die Archivdatei nicht geschrieben werden: Auf dem "
            "Datenträger ist kein Platz mehr.\r\n"
            "\r\nIn den Archivordner\r\n   /srv/archiv\r\ndarf Pravik nicht schreiben (er ist schreibgeschützt, oder "
            "Ihnen fehlt das Schreibrecht).\r\n"
            "\r\nDen Archivordner\r\n   /srv/archiv\r\ngibt es nicht. Wählen Sie ihn unter „Einstellungen“, "
            "„Allgemeine Einstellungen“, „Archivierung“.\r\n"
            "\r\nIn den Datenordner\r\n   /srv/werk\r\ndarf Pravik nicht schreiben: data.db könnte danach nicht "
            "gespeichert werden,\r\ndeshalb blieb jeder Monat, wie er war.\r\n"
            "\r\nDen Datenordner\r\n   /srv/werk\r\nhat jetzt der Rechner labor-2 geöffnet: data.db könnte danach "
            "nicht gespeichert werden,\r\ndeshalb blieb jeder Monat, wie er war.\r\n"
            "\r\nIm Archivordner\r\n   /srv/archiv\r\nkonnte die Archivdatei nicht geschrieben werden: Das "
            "Speicherkontingent auf dem Datenträger ist erschöpft.\r\n"
            "\r\nDiese Archivdateien hat ein anderes Werk geschrieben; sie bleiben,\r\nwie sie sind:\r\n"
            "   08/2021: /srv/archiv/arch_202108.xml, „DEMO“ (12-34)\r\n"
            "Jedes Werk braucht einen eigenen Archivordner („Einstellungen“, „Allgemeine\r\nEinstellungen“, "
            "„Archivierung“).\r\n");
  // A success and a plain I/O error leave nothing to explain, so the note is empty.
  EXPECT_EQ(MonthFailureNote({ArchiveResult("202101", kArchived), results[6]}, "/a", "/w"), "");
}

// In English every line of the "archived?" column is English: "yes" is a
// text of two characters, which the language file translates all the same.
TEST(Archive, ProtocolSpeaksOneLanguage) {
  // The block limits the English object to building the protocol; the check after it only compares
  // the text already built.
  std::string protocol;
  {
    const EnglishLanguage english(kShippedEnglishFile);
    // Even the two-letter "ja" goes through the language file, so every row comes out in English.
    protocol = ArchiveProtocol({ArchiveResult("202103", kArchived), ArchiveResult("202104", kArchiveExists)}, nullptr);
  }
  EXPECT_EQ(protocol,
            " Month/year | archived?\r\n"
            "------------+-----------------------------------\r\n"
            " 03/2021    | yes\r\n"
            " 04/2021    | NO, see 1) below\r\n");
}

}  // namespace
