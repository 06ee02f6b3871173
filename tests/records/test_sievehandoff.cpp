// The hand-off file of the sieve program and the way its results come back:
// the file's form, and what a returned file gives on fixture files (a
// sieving as the sieve program leaves it, damaged files, another record's
// file, an untouched one), in every form a sieve program may write it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/sievehandoff.h"
#include "records/strutil.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(PRAVIK_FIXTURES) / "sievehandoff";

std::string Bytes(const char* name) { return platform::ReadFileBytes(kFixtures / name).value_or(""); }
std::string Text(const char* name) { return platform::DecodeText(Bytes(name)); }

// The fields of a file that reads.
SieveHandOffLines Fields(const std::string& bytes) {
  const SieveReturnFile file = ReadSieveReturn(bytes);
  EXPECT_EQ(file.damage, "");
  return file.fields;
}

// The record as it was handed off.
CVersuch HandedOffRecord() {
  const SieveHandOffLines fields = Fields(Bytes("handed_off.tmp"));
  CVersuch record;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) record.SetField(field, fields[static_cast<size_t>(field)]);
  return record;
}

SieveReturn Judged(const SieveHandOff& handOff, const std::optional<std::string>& bytes) {
  return JudgeSieveReturn(handOff, ReadSieveReturn(bytes));
}

// The text with line `n` (from 0) replaced; "" removes the line.
std::string WithLine(std::string text, int n, const std::optional<std::string>& line) {
  size_t start = 0;
  for (int i = 0; i < n; ++i) start = text.find('\n', start) + 1;
  const size_t end = text.find('\n', start) + 1;
  text.replace(start, end - start, line ? *line + "\n" : "");
  return text;
}

}  // namespace

TEST(SieveHandOff, FileHoldsTheThirtyThreeFieldsAndReadsBackByteForByte) {
  const CVersuch record = HandedOffRecord();
  const SieveHandOff handOff = MakeSieveHandOff(record);
  EXPECT_EQ(handOff.recordId, "12-34-250305080904");
  EXPECT_EQ(platform::EncodeText(FormatSieveHandOff(handOff.fields)), Bytes("handed_off.tmp"));
  EXPECT_EQ(platform::EncodeText(FormatSieveHandOff(Fields(Bytes("returned_changed.tmp")))),
            Bytes("returned_changed.tmp"));
}

TEST(SieveHandOff, LineBreakInAFieldKeepsThirtyThreeLines) {
  CVersuch record = HandedOffRecord();
  record.SetValue(1, 21, "erste Zeile\r\nzweite\ndritte");  // not through the dialogs
  record.SetField(32, "");
  const SieveHandOff handOff = MakeSieveHandOff(record);
  const std::string text = FormatSieveHandOff(handOff.fields);
  EXPECT_EQ(platform::SplitLines(text).size(), 33u);
  EXPECT_EQ(StrGetField(handOff.fields[1], '|', 21), "erste Zeile#CRLF#zweite#CRLF#dritte");
  EXPECT_EQ(platform::SplitLines(text).back(), "32~");
  // Untouched, the file reads back as unchanged.
  EXPECT_EQ(Judged(handOff, text), SieveReturn::Unchanged);
}

// CRs that end a field (a transfer file may bring them) stand before the
// file's line end, and the last goes with it when the file is read: through
// the file, an untouched hand-off still reads back unchanged.
TEST(SieveHandOff, AFieldEndingInCarriageReturnReadsBackUnchanged) {
  CVersuch record = HandedOffRecord();
  record.SetFieldOnLoad(21, "Bemerkung\r");
  record.SetFieldOnLoad(3, "a\rb\r\r");
  const SieveHandOff handOff = MakeSieveHandOff(record);
  const std::string file = platform::EncodeText(FormatSieveHandOff(handOff.fields));
  const SieveReturnFile returned = ReadSieveReturn(file);
  EXPECT_EQ(JudgeSieveReturn(handOff, returned), SieveReturn::Unchanged);
  EXPECT_EQ(returned.fields, handOff.fields);
}

TEST(SieveHandOff, WhatAReturnedFileGives) {
  const SieveHandOff handOff = MakeSieveHandOff(HandedOffRecord());
  const std::string same = Text("handed_off.tmp");
  const std::string changed = Text("returned_changed.tmp");
  struct Case {
    const char* name;
    std::optional<std::string> text;
    SieveReturn expected;
  };
  const Case cases[] = {
      {"a sieving entered", changed, SieveReturn::Changed},
      {"only the VA_SIEBL status changed", WithLine(same, 29, "29~[VA_GRUND:1][VA_SIEBL:8][VA_PLATT:8]"),
       SieveReturn::Changed},
      {"untouched", same, SieveReturn::Unchanged},
      {"only values it does not own changed",
       WithLine(WithLine(WithLine(same, 23, "23~anders"), 10, "10~|||||||||||99"), 29,
                "29~[VA_GRUND:8][VA_SIEBL:0][VA_PLATT:9]"),
       SieveReturn::Unchanged},
      {"field 18 part 3 changed", WithLine(same, 18, "18~Schotter 0/32 KG1|DIN EN 13043||M"), SieveReturn::Unchanged},
      {"32 lines", WithLine(changed, 32, std::nullopt), SieveReturn::Damaged},
      {"34 lines", changed + "33~\n", SieveReturn::Damaged},
      {"a wrong number", WithLine(changed, 5, "06~x"), SieveReturn::Damaged},
      {"lines swapped", WithLine(WithLine(changed, 7, "08~||1|0|0||0"), 8, "07~||0|1|0||1"), SieveReturn::Damaged},
      {"a missing tilde", WithLine(changed, 12, "12"), SieveReturn::Damaged},
      {"an empty file", std::string(), SieveReturn::Damaged},
      {"no file", std::nullopt, SieveReturn::Damaged},
      {"another record's id", WithLine(changed, 0, "00~12-34-250305091512"), SieveReturn::Foreign},
      {"an untouched file of another record", WithLine(same, 0, "00~12-34-250305091512"), SieveReturn::Foreign},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Judged(handOff, c.text), c.expected);
  }
}

// A sieve program written by someone else writes its results in its own
// encoding and line ends: every form that keeps the meaning gives the values
// as typed, umlauts included (field 3 and field 18 part 2).
TEST(SieveHandOff, ResultsComeBackAsTypedInEveryFormThatKeepsTheirMeaning) {
  const SieveHandOff handOff = MakeSieveHandOff(HandedOffRecord());
  const std::string field3 = "0|100.0;96.4|45;31.5|Ungleichförmigkeitszahl U = 12,5; Krümmungszahl Cc = 1,1";
  const std::string field18 = "Schotter 0/32 KG1|DIN EN 13043|5230.0 g (Rückstellprobe, Überkorn)|M||||||1|1";
  const std::string text =
      WithLine(WithLine(Text("returned_changed.tmp"), 3, "03~" + field3), 18, "18~" + field18);
  const std::string cp1252Crlf = platform::EncodeText(text);
  std::string lf = platform::ToCp1252(text);
  std::string cr = lf;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  std::string utf8Crlf = text;
  StrReplace(utf8Crlf, "\n", "\r\n");
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"code page 1252, CR LF", cp1252Crlf},
      {"code page 1252, LF", lf},
      {"code page 1252, CR alone", cr},
      {"UTF-8, LF", text},
      {"UTF-8 with a byte-order mark, CR LF", bom + utf8Crlf},
      {"UTF-8 with a byte-order mark, LF", bom + text},
      {"one empty line after the last field", cp1252Crlf + "\r\n"},
      {"three empty lines after the last field", bom + text + "\n\n\n"},
      {"empty lines with blanks and CRs", text + "  \r\n\t\n\r\n"},
      {"no line end after the last field", text.substr(0, text.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SieveReturnFile returned = ReadSieveReturn(c.bytes);
    EXPECT_EQ(returned.damage, "");
    EXPECT_EQ(JudgeSieveReturn(handOff, returned), SieveReturn::Changed);
    EXPECT_TRUE(returned.notInCodePage.empty());
    CVersuch record = HandedOffRecord();
    TakeSieveValues(record, returned.fields);
    EXPECT_EQ(record.GetField(3), field3);
    EXPECT_EQ(record.GetValue(18, 2), "5230.0 g (Rückstellprobe, Überkorn)");
    EXPECT_EQ(record.GetField(27), Fields(Bytes("returned_changed.tmp"))[27]);
  }
}

// A character code page 1252 cannot hold is taken as "?", as the transfer
// import takes it, and counted for the values the sieve analysis owns only.
TEST(SieveHandOff, CharactersCodePage1252CannotHoldComeAsQuestionMarksAndAreCounted) {
  const SieveHandOff handOff = MakeSieveHandOff(HandedOffRecord());
  std::string text = WithLine(Text("returned_changed.tmp"), 3, "03~0|100.0|45|d ≤ 0,063 mm: 3,1 %; Ω");
  text = WithLine(text, 18, "18~Schotter ≈ 0/32|DIN EN 13043|5230.0 g ±|M||||||1|1");
  text = WithLine(text, 25, "25~{0}{ID|Kies ≤ 32}");  // not the sieve analysis's: not counted
  text = WithLine(text, 10, "10~3.1;5.2|0.063|€ ≥");  // part 2 is not its either; "€" fits
  const SieveReturnFile returned = ReadSieveReturn(text);
  EXPECT_EQ(returned.damage, "");
  EXPECT_EQ(JudgeSieveReturn(handOff, returned), SieveReturn::Changed);
  EXPECT_EQ(returned.fields[3], "0|100.0|45|d ? 0,063 mm: 3,1 %; ?");
  EXPECT_EQ(StrGetField(returned.fields[18], '|', 2), "5230.0 g ±");
  EXPECT_EQ(returned.fields[25], "{0}{ID|Kies ? 32}");
  EXPECT_EQ(StrGetField(returned.fields[10], '|', 2), "€ ?");
  EXPECT_EQ(returned.notInCodePage, (std::vector<SieveReturnFile::Fitted>{{3, 2}}));
}

// A record that holds what a UTF-8 text read as code page 1252 once left
// ("Ã¶"): handed off, its code page 1252 bytes are well-formed UTF-8 too. The
// reading that gives the fields back as handed off is meant, so an
// untouched file stays unchanged, in either encoding.
TEST(SieveHandOff, CodePage1252ThatReadsAsUtf8TooComesBackAsHandedOff) {
  CVersuch record;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) record.SetField(field, "x");
  record.SetField(0, "12-34-250305080904");
  record.SetField(3, "0|100.0|45|UngleichfÃ¶rmigkeitszahl");
  record.SetField(21, "Bemerkung: GrÃ¼n");  // not the sieve analysis's
  const SieveHandOff handOff = MakeSieveHandOff(record);
  const std::string text = FormatSieveHandOff(handOff.fields);
  const std::string cp1252 = platform::EncodeText(text);
  ASSERT_TRUE(platform::IsUtf8(cp1252));
  struct Case {
    const char* name;
    std::string bytes;
    SieveReturn expected;
    std::string field3;
  };
  const Case cases[] = {
      {"untouched, code page 1252", cp1252, SieveReturn::Unchanged, "0|100.0|45|UngleichfÃ¶rmigkeitszahl"},
      {"untouched, converted to UTF-8", text, SieveReturn::Unchanged, "0|100.0|45|UngleichfÃ¶rmigkeitszahl"},
      {"a new sieving in UTF-8", WithLine(text, 3, "03~0|99.0|45|Ungleichförmigkeitszahl"), SieveReturn::Changed,
       "0|99.0|45|Ungleichförmigkeitszahl"},
      // Every byte is UTF-8, but only line 4 was written so: the others are
      // the hand-off's.
      {"a new sieving in UTF-8, the other lines copied byte for byte",
       WithLine(cp1252, 3, "03~0|99.0|45|Ungleichförmigkeitszahl\r"), SieveReturn::Changed,
       "0|99.0|45|Ungleichförmigkeitszahl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SieveReturnFile returned = ReadSieveReturn(c.bytes, &handOff);
    EXPECT_EQ(JudgeSieveReturn(handOff, returned), c.expected);
    EXPECT_EQ(returned.fields[3], c.field3);
    EXPECT_EQ(returned.fields[21], "Bemerkung: GrÃ¼n");
  }
}

// A sieve program that copies the lines it does not write byte for byte
// from the hand-off (code page 1252, umlauts in the basic data) and writes
// its own lines in UTF-8: each line is read as it was written. Lines of its
// own in both encodings cannot be told apart and are refused, naming one of
// each; so is such a file without the hand-off to tell the copied lines by.
TEST(SieveHandOff, LinesCopiedFromTheHandOffBesideOwnLinesInUtf8ComeBackAsMeant) {
  const CVersuch handedOffRecord = HandedOffRecord();
  const SieveHandOff handOff = MakeSieveHandOff(handedOffRecord);
  const std::string copied = Bytes("handed_off.tmp");  // code page 1252, CR LF
  ASSERT_FALSE(platform::IsUtf8(copied));
  const std::string field3 = "0|100.0;96.4|45;31.5|Ungleichförmigkeitszahl U = 12,5";
  const std::string field4 = "{Überkorn:@45@100.0@= 100@2@}|{Plattigkeitskennzahl [%]:@@12@<= 15@2}";
  // The sieve program's lines, UTF-8 as it writes them.
  std::string mixed = WithLine(copied, 3, "03~" + field3 + "\r");
  mixed = WithLine(mixed, 4, "04~" + field4 + "\r");
  mixed = WithLine(mixed, 29, "29~[VA_GRUND:1][VA_SIEBL:8][VA_PLATT:8]\r");
  std::string mixedLf = mixed;
  std::erase(mixedLf, '\r');
  // Without the hand-off too: line 2 (code page 1252) gives the record nothing.
  for (const SieveHandOff* handedOff : {&handOff, static_cast<const SieveHandOff*>(nullptr)})
  for (const std::string& bytes : {mixed, mixedLf}) {
    SCOPED_TRACE(handedOff ? "with the hand-off" : "without it");
    const SieveReturnFile returned = ReadSieveReturn(bytes, handedOff);
    EXPECT_EQ(returned.damage, "");
    EXPECT_EQ(JudgeSieveReturn(handOff, returned), SieveReturn::Changed);
    EXPECT_EQ(returned.fields[1], handOff.fields[1]);  // "Frühschicht", "M. Schäfer"
    CVersuch record = handedOffRecord;
    TakeSieveValues(record, returned.fields);
    EXPECT_EQ(record.GetField(3), field3);
    EXPECT_EQ(record.GetValue(4, 0), "{Überkorn:@45@100.0@= 100@2@}");
    EXPECT_EQ(record.GetTestStatusList(), "[VA_GRUND:1][VA_SIEBL:8][VA_PLATT:8]");
  }

  struct Case {
    const char* name;
    std::string bytes;
    const SieveHandOff* handedOff;
  };
  // Lines the record takes from, of both kinds.
  const std::string bothKinds =
      WithLine(mixed, 18, platform::ToCp1252("18~Schotter 0/32 KG1|DIN EN 13043|5230.0 g (Rückstellprobe)|M||||||1|1\r"));
  const Case refused[] = {
      {"an own line in code page 1252 as well", bothKinds, &handOff},
      {"without the hand-off", bothKinds, nullptr},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const SieveReturnFile returned = ReadSieveReturn(c.bytes, c.handedOff);
    EXPECT_EQ(JudgeSieveReturn(handOff, returned), SieveReturn::Damaged);
    for (const std::string& word : {std::string("Zeile 4 "), std::string("UTF-8"), std::string("Zeile 19 ")})
      EXPECT_NE(returned.damage.find(word), std::string::npos) << returned.damage;
  }
  // A line the record takes nothing from, changed in code page 1252 beside
  // the sieve program's lines in UTF-8: read as each is written.
  const std::string otherLine = platform::ToCp1252("02~Förderband Süd");
  const SieveReturnFile returned = ReadSieveReturn(WithLine(mixed, 2, otherLine + "\r"), &handOff);
  EXPECT_EQ(returned.damage, "");
  EXPECT_EQ(returned.fields[2], "Förderband Süd");
  EXPECT_EQ(returned.fields[3], field3);
}

// What is refused says why, naming the line where there is one.
TEST(SieveHandOff, ARefusedFileNamesItsFault) {
  const std::string changed = Text("returned_changed.tmp");
  std::string utf16 = "\xFF\xFE";
  for (char c : platform::ToCp1252(changed)) {
    utf16 += c;
    utf16 += '\0';
  }
  std::string noMarkUtf16 = utf16.substr(2);
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"UTF-16 with its mark", utf16, {"UTF-16"}},
      {"UTF-16 without a mark", noMarkUtf16, {"Zeile 1 ", "Nullbyte"}},
      {"a NUL byte in line 5", WithLine(changed, 4, std::string("04~a\0b", 6)), {"Zeile 5 ", "Nullbyte"}},
      // Line 2 (the basic data) is the first with an umlaut.
      {"a byte-order mark before code page 1252", "\xEF\xBB\xBF" + platform::ToCp1252(changed), {"UTF-8", "Zeile 2 "}},
      {"32 lines", WithLine(changed, 32, std::nullopt), {"Zeile 32", "Feld 32"}},
      {"20 lines", [&] {
         std::string t = changed;
         for (int i = 0; i < 13; ++i) t = WithLine(t, 20, std::nullopt);
         return t;
       }(),
       {"Zeile 20", "21 bis 33", "20 bis 32"}},
      {"a wrong number", WithLine(changed, 5, "06~x"), {"Zeile 6 ", "„05~“", "06~x"}},
      {"an empty line between", WithLine(changed, 9, ""), {"Zeile 10 ", "„09~“"}},
      {"34 lines", changed + "33~x\n", {"Zeile 34 ", "33~x"}},
      {"an empty file", std::string(), {"leer"}},
      {"only empty lines", std::string("\r\n\r\n"), {"leer"}},
      {"no file", std::nullopt, {"fehlt"}},
  };
  const SieveHandOff handOff = MakeSieveHandOff(HandedOffRecord());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SieveReturnFile returned = ReadSieveReturn(c.bytes);
    EXPECT_TRUE(returned.Damaged());
    EXPECT_EQ(JudgeSieveReturn(handOff, returned), SieveReturn::Damaged);
    for (const std::string& word : c.says) EXPECT_NE(returned.damage.find(word), std::string::npos) << returned.damage;
  }
}

TEST(SieveHandOff, TheMarkTellsContentsApart) {
  const std::string file = Bytes("returned_changed.tmp");
  EXPECT_EQ(SieveFileMark(file), SieveFileMark(std::string(file)));
  EXPECT_NE(SieveFileMark(file), SieveFileMark(Bytes("handed_off.tmp")));
  std::string oneByte = file;
  oneByte[100] ^= 1;
  EXPECT_NE(SieveFileMark(file), SieveFileMark(oneByte));
  EXPECT_EQ(SieveFileMark(""), "0-cbf29ce484222325");
}

TEST(SieveHandOff, TakesExactlyTheValuesTheSieveAnalysisOwns) {
  const CVersuch before = HandedOffRecord();
  CVersuch record = before;
  const SieveHandOffLines returned = Fields(Bytes("returned_changed.tmp"));
  TakeSieveValues(record, returned);

  for (int field : {3, 7, 8, 27}) EXPECT_EQ(record.GetField(field), returned[static_cast<size_t>(field)]) << field;
  // Field 4: the sieve rows (with their category), the other rows as they were.
  EXPECT_EQ(record.GetValue(4, 0), "{Überkorn:@45@100.0@= 100@2@}{Feinanteil:@0.063@3.1@<= 5.0@2@f<t>3<n>}");
  EXPECT_EQ(record.GetValue(4, 1), before.GetValue(4, 1));
  EXPECT_EQ(record.GetValue(10, 0), "3.1;5.2;9.8;18.6;27.9;37.3;48.0;61.5;78.2;96.4;100.0");
  EXPECT_EQ(record.GetValue(10, 1), "0.063");
  EXPECT_EQ(record.GetValue(10, 11), "12.0");  // the flakiness statistics value stays
  EXPECT_EQ(record.GetValue(18, 2), "5230.0");
  EXPECT_EQ(record.GetValue(18, 3), "");  // a list mark is the main program's
  EXPECT_EQ(record.GetValue(18, 9), "1");
  EXPECT_EQ(record.GetValue(18, 10), "1");
  EXPECT_EQ(record.GetTestStatusList(), "[VA_GRUND:1][VA_SIEBL:8][VA_PLATT:8]");

  // Everything else as before, but the date of the last change.
  CVersuch expected = before;
  expected.SetValue(1, 6, GetTodayText());
  for (int field : {0, 1, 2, 5, 6, 9, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 28, 30, 31, 32})
    EXPECT_EQ(record.GetField(field), expected.GetField(field)) << field;
}

TEST(SieveHandOff, AStatusThatIsNoStatusIsNotTaken) {
  for (const char* list : {"[VA_GRUND:1][VA_PLATT:8]", "[VA_GRUND:1][VA_SIEBL:][VA_PLATT:8]", "[VA_SIEBL:88]"}) {
    SCOPED_TRACE(list);
    CVersuch record = HandedOffRecord();
    SieveHandOffLines returned = Fields(Bytes("returned_changed.tmp"));
    returned[29] = list;
    TakeSieveValues(record, returned);
    EXPECT_EQ(record.GetTestStatusList(), "[VA_GRUND:1][VA_SIEBL:0][VA_PLATT:8]");
    EXPECT_EQ(record.GetValue(18, 2), "5230.0");
  }
  EXPECT_EQ(TestStatusIn("[VA_GRUND:1][VA_SIEBL:8]", "VA_SIEBL"), "8");
  EXPECT_EQ(TestStatusIn("[VA_GRUND:1]", "VA_SIEBL"), "");
}

TEST(SieveHandOff, FieldEighteenGoesAndComesBackAsTheRecordFileHoldsIt) {
  CVersuch record = HandedOffRecord();
  record.SetField(18, "Schotter|DIN|1;5|M");  // the first ";" in a part the sieve analysis owns
  const SieveHandOff handOff = MakeSieveHandOff(record);
  EXPECT_EQ(handOff.fields[18], "Schotter|DIN|1;;5|M");
  SieveHandOffLines returned = handOff.fields;
  returned[3] = "neue Siebung";
  TakeSieveValues(record, returned);
  EXPECT_EQ(record.GetField(18), "Schotter|DIN|1;5|M");
  EXPECT_EQ(record.GetField(3), "neue Siebung");
}
