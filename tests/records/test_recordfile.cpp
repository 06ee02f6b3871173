#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/fileaccess.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/textcodec.h"
#include "platform/userfolder.h"
#include "records/recordfile.h"
#include "support/folder_snapshot.h"
#include "support/read_only_folder.h"
#include "support/share_seams.h"
#include "support/tagged_records.h"
#include "support/temp_folder.h"
#include "tools/record_generator.h"

namespace fs = std::filesystem;
using platform::ReadFileBytes;
using platform::WriteFileBytes;

namespace {

const fs::path kFixture = fs::path(PRAVIK_FIXTURES) / "recordfile" / "all_bytes.db";
const std::string kHeader = "\r\n[VERSION=3001]\r\n";
const std::string kEmptyFile = "\r\n[VERSION=3001]\r\n[ANZ=0]\r\nDATA_START\r\nDATA_STOP\r\n";

// One record as file lines: `lines` value lines "NN~<tag>NN".
std::string RecordLines(int lines, const std::string& tag) {
  std::string out;
  for (int i = 0; i < lines; ++i) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d~", i);
    out += "\r\n" + std::string(prefix) + tag + std::to_string(i);
  }
  return out;
}

std::string FileWith(const std::string& header, const std::string& body,
                     const std::string& stop = "\r\nDATA_STOP\r\n") {
  return "\r\n" + header + "\r\nDATA_START" + body + stop;
}

std::unique_ptr<CVersuch> MakeRecord(const std::string& testNumber) {
  auto record = std::make_unique<CVersuch>();
  record->SetField(0, "12-34-2305120830" + testNumber.substr(testNumber.size() - 2));
  record->SetField(1, testNumber + "|-1|-1|-1|1|20230512");
  record->SetField(29, "[VA_GRUND:1]");
  return record;
}

RecordList TwoRecords() {
  RecordList records;
  records.push_back(MakeRecord("12-34-0001"));
  records.push_back(MakeRecord("12-34-0002"));
  return records;
}

std::vector<std::string> FieldsOf(const RecordList& records) {
  std::vector<std::string> fields;
  for (const auto& record : records)
    for (int f = 0; f < CVersuch::kFieldCount; ++f) fields.push_back(record->GetField(f));
  return fields;
}

size_t FilesIn(const fs::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

}  // namespace

// Every byte but CR and LF survives reading into UTF-8 and writing back.
TEST(RecordFile, RoundTripKeepsEveryByte) {
  TempFolder dir;
  const std::string original = *ReadFileBytes(kFixture);
  ASSERT_TRUE(WriteFileBytes(dir / "data.db", original));

  RecordList records;
  ASSERT_TRUE(LoadRecordFile(records, dir.path()));
  ASSERT_EQ(records.size(), 2u);
  std::string allBytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') allBytes.push_back(static_cast<char>(b));
  EXPECT_EQ(records[0]->GetField(9), platform::FromCp1252(allBytes));
  EXPECT_EQ(records[0]->GetField(18), ";Sand 0/2|DIN EN 12620|2500.0");
  EXPECT_EQ(records[1]->GetField(31), "äöüÄÖÜß€°¿|Sandäquivalent");

  ASSERT_TRUE(WriteRecordFile(records, dir / "copy.db"));
  EXPECT_EQ(*ReadFileBytes(dir / "copy.db"), original);

  ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
  EXPECT_EQ(*ReadFileBytes(dir / "data.db"), original);
  EXPECT_EQ(*ReadFileBytes(dir / "data_tmp.db"), original);
}

TEST(RecordFile, EmptyListGivesHeaderOnlyFile) {
  TempFolder dir;
  ASSERT_TRUE(WriteRecordFile(RecordList{}, dir / "data.db"));
  EXPECT_EQ(*ReadFileBytes(dir / "data.db"), kEmptyFile);
  EXPECT_TRUE(ValidateRecordFile(dir / "data.db"));

  RecordList records;
  EXPECT_TRUE(LoadRecordFile(records, dir.path()));
  EXPECT_TRUE(records.empty());
}

TEST(RecordFile, WrittenLayout) {
  TempFolder dir;
  RecordList records;
  records.push_back(std::make_unique<CVersuch>());
  records[0]->SetField(0, "ID");
  records[0]->SetField(1, "Prüf-Nr.");
  records[0]->SetField(32, "last");
  ASSERT_TRUE(WriteRecordFile(records, dir / "data.db"));
  std::string expected = "\r\n[VERSION=3001]\r\n[ANZ=1]\r\nDATA_START\r\n00~ID\r\n01~Pr\xFC" "f-Nr.";
  for (int f = 2; f < 32; ++f) expected += "\r\n" + std::string(f < 10 ? "0" : "") + std::to_string(f) + "~";
  expected += "\r\n32~last\r\nDATA_STOP\r\n";
  EXPECT_EQ(*ReadFileBytes(dir / "data.db"), expected);
}

TEST(RecordFile, SoundnessRules) {
  const std::string two = RecordLines(33, "a") + RecordLines(33, "b");
  struct Case {
    const char* name;
    std::string content;
    bool sound;
  } cases[] = {
      {"two records as counted", FileWith("[VERSION=3001]\r\n[ANZ=2]", two), true},
      {"count too high", FileWith("[VERSION=3001]\r\n[ANZ=3]", two), false},
      {"count too low", FileWith("[ANZ=1]", two), false},
      {"no count line: any number", FileWith("[VERSION=3001]", two), true},
      {"no DATA_STOP", FileWith("[ANZ=2]", two, "\r\n"), false},
      {"no DATA_START", "\r\n[ANZ=0]\r\nDATA_STOP\r\n", false},
      {"empty file", "", false},
      {"31 lines followed by a record", FileWith("[ANZ=2]", RecordLines(31, "a") + RecordLines(33, "b")), true},
      {"30 lines followed by a record", FileWith("[ANZ=2]", RecordLines(30, "a") + RecordLines(33, "b")), false},
      {"30 lines as the last record", FileWith("[ANZ=2]", RecordLines(33, "a") + RecordLines(30, "b")), true},
      {"1 line as the last record", FileWith("[ANZ=2]", RecordLines(33, "a") + RecordLines(1, "b")), true},
      {"other lines ignored", FileWith("[ANZ=2]", "\r\nnoise\r\n\r\nab" + two + "\r\n~~~"), true},
      {"value lines before the first record", FileWith("[ANZ=2]", "\r\n05~orphan" + two), true},
      {"other version still sound", FileWith("[VERSION=3002]\r\n[ANZ=2]", two), true},
      {"text after DATA_STOP", FileWith("[ANZ=2]", two, "\r\nDATA_STOP\r\ntrailing"), true},
      {"count is no number", FileWith("[ANZ=abc]", ""), false},
      {"count is empty", FileWith("[ANZ=]", ""), false},
      {"count is negative", FileWith("[ANZ=-1]", ""), false},
      {"count followed by letters", FileWith("[ANZ=2x]", two), false},
      {"count without bracket", FileWith("[ANZ=2", two), false},
      {"count too large", FileWith("[ANZ=99999999999999999999]", ""), false},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileBytes(dir / "x.db", c.content));
    EXPECT_EQ(ValidateRecordFile(dir / "x.db"), c.sound);
  }
  EXPECT_FALSE(ValidateRecordFile(dir / "missing.db"));
  EXPECT_FALSE(ValidateRecordFile(dir.path()));
}

TEST(RecordFile, ReaderTakesFieldsInLineOrder) {
  TempFolder dir;
  // Out-of-order digits, "~" inside a value, field 18 with ";", 35 value lines,
  // then a short last record.
  std::string body = "\r\n00~first\r\n05~a~b";
  for (int i = 2; i < 18; ++i) body += "\r\n99~f" + std::to_string(i);
  body += "\r\n18~x;y;z";
  for (int i = 19; i < 35; ++i) body += "\r\n01~f" + std::to_string(i);
  body += "\r\n00~second\r\n01~only two";
  ASSERT_TRUE(WriteFileBytes(dir / "data.db", FileWith("[VERSION=3001]\r\n[ANZ=2]", body)));

  RecordList records;
  records.push_back(MakeRecord("12-34-0009"));  // loading appends
  ASSERT_TRUE(LoadRecordFile(records, dir.path()));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]->GetValue(1, 0), "12-34-0009");
  const CVersuch& first = *records[1];
  EXPECT_EQ(first.GetField(0), "first");
  EXPECT_EQ(first.GetField(1), "a~b");
  EXPECT_EQ(first.GetField(17), "f17");
  EXPECT_EQ(first.GetField(18), "xy;z");
  EXPECT_EQ(first.GetField(32), "f32");  // lines beyond the 33rd change nothing
  EXPECT_EQ(records[2]->GetField(0), "second");
  EXPECT_EQ(records[2]->GetField(1), "only two");
  EXPECT_EQ(records[2]->GetField(2), "");
}

// Field 18 of an older file loses its misplaced ";" once; what this program
// stores comes back unchanged however often it is saved and loaded.
TEST(RecordFile, Field18KeepsItsTextThroughTenSaveLoadCycles) {
  TempFolder dir;
  const std::vector<std::string> texts = {"x;y;z|DIN; EN", ";a;b", "a;;b|", "Kies0/2|DIN", ";"};
  RecordList records;
  for (const std::string& text : texts) {
    records.push_back(MakeRecord("12-34-00" + std::to_string(10 + records.size())));
    records.back()->SetField(18, text);
  }
  for (int cycle = 0; cycle < 10; ++cycle) {
    ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
    records.clear();
    ASSERT_TRUE(LoadRecordFile(records, dir.path()));
    ASSERT_EQ(records.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(records[i]->GetField(18), texts[i]) << cycle;
  }

  // The older file's text is converted at the first load and then stays.
  std::string body = RecordLines(18, "f") + "\r\n18~Kies;0/2|DIN" + RecordLines(33, "g").substr(RecordLines(19, "g").size());
  ASSERT_TRUE(WriteFileBytes(dir / "data.db", FileWith("[VERSION=3001]\r\n[ANZ=1]", body)));
  for (int cycle = 0; cycle < 3; ++cycle) {
    records.clear();
    ASSERT_TRUE(LoadRecordFile(records, dir.path()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetField(18), "Kies0/2|DIN");
    ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
  }
}

TEST(RecordFile, LineBreaksInFieldsStayInTheirLine) {
  TempFolder dir;
  RecordList records = TwoRecords();
  records[0]->SetField(14, "Zeile 1\nZeile 2");
  // A CR alone ends no line of the file: it stays, so that a file holding
  // one reads and writes back byte for byte.
  records[0]->SetField(21, "a\r\nb\rc\n");
  records[0]->SetField(22, "end\r");
  ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));

  const std::string bytes = *ReadFileBytes(dir / "data.db");
  EXPECT_NE(bytes.find("\r\n14~Zeile 1#CRLF#Zeile 2\r\n15~"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n21~a#CRLF#b\rc#CRLF#\r\n22~end\r\r\n23~"), std::string::npos);

  RecordList loaded;
  ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->GetField(14), "Zeile 1#CRLF#Zeile 2");
  EXPECT_EQ(loaded[0]->GetField(22), "end\r");
  EXPECT_EQ(loaded[0]->GetField(29), "[VA_GRUND:1]");  // later fields not shifted
  EXPECT_EQ(loaded[1]->GetValue(1, 0), "12-34-0002");
}

// Every field is written as the plain conversion to code page 1252 gives
// it, with each line break marked: also where a character beyond ASCII, a
// line feed or a cut-off character falls on either side of the eight-byte
// steps in which the writer looks at a field.
TEST(RecordFile, FieldsAreWrittenAsThePlainConversionGivesThem) {
  auto reference = [](const std::string& text) {
    std::string bytes = platform::plain::ToCp1252(text);
    for (size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.replace(at, 2, "#CRLF#");
    for (size_t at; (at = bytes.find('\n')) != std::string::npos;) bytes.replace(at, 1, "#CRLF#");
    return bytes;
  };
  std::vector<std::string> texts = {"", "plain", "Zeile 1\nZeile 2", "a\r\nb\rc\n", "\n\n\r\n\r",
                                    "äöüÄÖÜß€°¿", "≤ 5 Ω", "\xC3\n", "cut \xE2\x82", "\x80\x8D raw",
                                    "tab\tand \x1F"};
  for (size_t at : {0, 6, 7, 8, 9, 15, 16, 17, 31, 32, 63}) {
    for (const char* special : {"ü", "\n", "\r\n", "€", "\xC3"}) {
      std::string text(64, 'x');
      text.insert(at, special);
      texts.push_back(text);
    }
  }
  TempFolder dir;
  RecordList records;
  for (const std::string& text : texts) {
    records.push_back(std::make_unique<CVersuch>());
    records.back()->SetField(0, "12-34-" + std::to_string(records.size()));
    records.back()->SetField(21, text);
  }
  ASSERT_TRUE(WriteRecordFile(records, dir / "data.db"));
  const std::string bytes = *ReadFileBytes(dir / "data.db");
  size_t from = 0;
  for (const std::string& text : texts) {
    const std::string line = "\r\n21~" + reference(text) + "\r\n22~";
    const size_t at = bytes.find(line, from);
    EXPECT_NE(at, std::string::npos) << ::testing::PrintToString(text);
    if (at != std::string::npos) from = at + line.size();
  }
}

TEST(RecordFile, ReaderFallsBackToTemporaryCopy) {
  const std::string sound = FileWith("[VERSION=3001]\r\n[ANZ=1]", RecordLines(33, "t"));
  struct Case {
    const char* name;
    const char* dataDb;  // nullptr: no such file
    bool tempPresent;
    bool loads;
    bool told;  // a damaged data.db: which copy was loaded instead
  } cases[] = {
      {"data.db without DATA_STOP", "\r\n[ANZ=0]\r\nDATA_START\r\n", true, true, true},
      {"empty data.db", "", true, true, true},
      {"no data.db", nullptr, true, true, false},
      {"neither copy", nullptr, false, false, true},
      {"both unsound", "", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    platform::ScriptedMessageBoxes boxes;
    if (c.dataDb) { ASSERT_TRUE(WriteFileBytes(dir / "data.db", c.dataDb)); }
    if (c.tempPresent) { ASSERT_TRUE(WriteFileBytes(dir / "data_tmp.db", sound)); }
    RecordList records;
    records.push_back(MakeRecord("12-34-0009"));
    EXPECT_EQ(LoadRecordFile(records, dir.path()), c.loads);
    if (c.loads) {
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[1]->GetField(0), "t0");
      ASSERT_EQ(boxes.shown().size(), c.told ? 1u : 0u);
      if (c.told) { EXPECT_NE(boxes.shown()[0].text.find("data_tmp.db vom"), std::string::npos); }
    } else {
      EXPECT_EQ(records.size(), 1u);
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONSTOP);
      EXPECT_NE(boxes.shown()[0].text.find(dir.path().string()), std::string::npos);
    }
  }
}

namespace {

// Sets a file's modification time to whole seconds plus nanoseconds, as a
// share that keeps whole seconds shows both files of one save.
void SetWriteTime(const fs::path& path, std::time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

constexpr std::time_t kSecond = 1765400000;

}  // namespace

// A save cut short after "data_tmp.db" was written and checked: the newer
// sound copy is loaded, the user is told once, and the next save replaces
// "data.db" with it. Its time decides only as far as the file system can
// tell the two apart: both in one whole second is a save cut short when the
// copies differ; a "data.db" written later is never passed over.
TEST(RecordFile, NewerSoundTemporaryCopyIsLoaded) {
  const std::string older = FileWith("[VERSION=3001]\r\n[ANZ=1]", RecordLines(33, "old"));
  const std::string newer = FileWith("[VERSION=3001]\r\n[ANZ=2]", RecordLines(33, "new") + RecordLines(33, "n2"));
  const std::string broken = FileWith("[VERSION=3001]\r\n[ANZ=3]", RecordLines(33, "new"));
  struct Case {
    const char* name;
    std::string temp;
    std::time_t tempSecond;  // relative to data.db's second
    long tempNanos, dataNanos;
    const char* firstField;
    bool told;
  } cases[] = {
      {"seconds later, sound and different", newer, 5, 0, 0, "new0", true},
      {"the same whole second, different", newer, 0, 0, 0, "new0", true},
      {"later within one second", newer, 0, 700000000, 200000000, "new0", true},
      {"data.db later within one second", newer, 0, 200000000, 700000000, "old0", false},
      {"data.db seconds later", newer, -5, 0, 0, "old0", false},
      {"the same second and the same bytes", older, 0, 0, 0, "old0", false},
      {"seconds later but the same", older, 5, 0, 0, "old0", false},
      {"the same second but not sound", broken, 0, 0, 0, "old0", false},
      {"seconds later but not sound", broken, 5, 0, 0, "old0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    platform::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(WriteFileBytes(dir / "data.db", older));
    ASSERT_TRUE(WriteFileBytes(dir / "data_tmp.db", c.temp));
    SetWriteTime(dir / "data.db", kSecond, c.dataNanos);
    SetWriteTime(dir / "data_tmp.db", kSecond + c.tempSecond, c.tempNanos);
    RecordList records;
    RecordFileState state;
    ASSERT_TRUE(LoadRecordFile(records, dir.path(), &state));
    EXPECT_TRUE(state.sound);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0]->GetField(0), c.firstField);
    ASSERT_EQ(boxes.shown().size(), c.told ? 1u : 0u);
    if (!c.told) continue;
    EXPECT_NE(boxes.shown()[0].text.find(dir.path().string()), std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find("data_tmp.db"), std::string::npos);
    EXPECT_EQ(records.size(), 2u);
    // The next save makes "data.db" the loaded state; the next load is silent.
    ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
    EXPECT_EQ(*ReadFileBytes(dir / "data.db"), newer);
    SetWriteTime(dir / "data.db", kSecond, 0);
    SetWriteTime(dir / "data_tmp.db", kSecond, 0);
    records.clear();
    ASSERT_TRUE(LoadRecordFile(records, dir.path()));
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(boxes.shown().size(), 1u);
  }
}

// Two sound copies that differ are read once each and the newer is loaded:
// no pauses, on a share as on a disk. Only a copy that reads incomplete is
// read again (a stale cache cuts it off). A save cut short is told only where
// it can be told from a stale cache of another computer's complete save: on
// a local disk. (Before, a difference alone was read again for 7.75 s on a
// share and then called a save cut short; a damaged "data.db" took 15.5 s.)
TEST(RecordFile, DifferentSoundCopiesAreReadOnceAndTheNewerLoaded) {
  const std::string older = FileWith("[VERSION=3001]\r\n[ANZ=1]", RecordLines(33, "old"));
  const std::string newer = FileWith("[VERSION=3001]\r\n[ANZ=2]", RecordLines(33, "new") + RecordLines(33, "n2"));
  const std::string cutOff = newer.substr(0, newer.size() / 2);
  struct Case {
    const char* name;
    bool network;
    std::string data, temp;
    std::time_t tempSecond;  // relative to data.db's second
    const char* firstField;
    size_t pauses;
    const char* told;  // part of the one message, or nothing
  } cases[] = {
      {"share: data_tmp.db newer", true, older, newer, 1, "new0", 0, nullptr},
      {"share: the same second", true, older, newer, 0, "new0", 0, nullptr},
      {"share: data.db newer", true, newer, older, -1, "new0", 0, nullptr},
      {"local disk: data_tmp.db newer", false, older, newer, 1, "new0", 0, "nicht abgeschlossen"},
      {"share: a cut-off data.db beside a newer data_tmp.db", true, cutOff, newer, 1, "new0", 5, "beschädigt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(WriteFileBytes(dir / "data.db", c.data));
    ASSERT_TRUE(WriteFileBytes(dir / "data_tmp.db", c.temp));
    SetWriteTime(dir / "data.db", kSecond, 0);
    SetWriteTime(dir / "data_tmp.db", kSecond + c.tempSecond, 0);
    ShareSeams seams(c.network);
    platform::ScriptedMessageBoxes boxes;
    RecordList records;
    ASSERT_TRUE(LoadRecordFile(records, dir.path()));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0]->GetField(0), c.firstField);
    EXPECT_EQ(seams.pauses.size(), c.pauses);
    ASSERT_EQ(boxes.shown().size(), c.told ? 1u : 0u);
    if (c.told) { EXPECT_NE(boxes.shown()[0].text.find(c.told), std::string::npos) << boxes.shown()[0].text; }
  }
}

// A "data.db" that fails its check beside a sound but older "data_tmp.db":
// the older copy is loaded and the user is told which, from when, with how
// many records, and where the damaged file is kept; it is never deleted, and
// it is no sound "data.db" that may become a daily copy.
TEST(RecordFile, ADamagedDataFileIsKeptAsideAndTheLoadedCopyNamed) {
  TempFolder dir;
  const std::string damaged = FileWith("[VERSION=3001]\r\n[ANZ=3]", RecordLines(33, "a") + RecordLines(33, "b"), "");
  ASSERT_TRUE(WriteFileBytes(dir / "data.db", damaged));
  ASSERT_TRUE(WriteRecordFile(TwoRecords(), dir / "data_tmp.db"));
  SetWriteTime(dir / "data_tmp.db", kSecond - 3600, 0);
  SetWriteTime(dir / "data.db", kSecond, 0);

  platform::ScriptedMessageBoxes boxes;
  RecordList records;
  RecordFileState state;
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(LoadRecordFile(records, dir.path(), &state));
  EXPECT_FALSE(state.sound);
  EXPECT_EQ(FieldsOf(records), FieldsOf(TwoRecords()));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
  const std::string& text = boxes.shown()[0].text;
  EXPECT_NE(text.find(dir.path().string()), std::string::npos) << text;
  EXPECT_NE(text.find("beschädigt"), std::string::npos) << text;
  const std::string loaded = "data_tmp.db vom " + platform::FormatLocalTime("%d.%m.%Y %H:%M", kSecond - 3600) +
                             " mit 2 Datensätzen";
  EXPECT_NE(text.find(loaded), std::string::npos) << text;

  // The damaged file under its new name, byte for byte.
  EXPECT_FALSE(fs::exists(dir / "data.db"));
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("data_beschaedigt_", 0) == 0) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(text.find(kept[0].string()), std::string::npos) << text;
  EXPECT_EQ(*ReadFileBytes(kept[0]), damaged);
  const fs::path earliest = DamagedRecordFileName(dir.path(), before);
  EXPECT_GE(kept[0].filename().string(), earliest.filename().string());

  // The next save writes "data.db" again and leaves the damaged file alone.
  ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
  EXPECT_EQ(*ReadFileBytes(kept[0]), damaged);
  RecordList again;
  ASSERT_TRUE(LoadRecordFile(again, dir.path(), &state));
  EXPECT_TRUE(state.sound);
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// With no sound copy left, the refusal names the sound daily copies by date
// and number of records, and moves nothing.
TEST(RecordFile, NothingLoadableNamesTheSoundDailyCopies) {
  const std::string damaged = FileWith("[VERSION=3001]\r\n[ANZ=3]", RecordLines(33, "a"));
  struct Case {
    const char* name;
    std::vector<int> soundCopies, damagedCopies;
    std::vector<std::string> named, unnamed;
  } cases[] = {
      {"sound and damaged copies", {1, 3}, {2}, {"data.db.01 vom ", "data.db.03 vom ", "unter dem Namen data.db"},
       {"data.db.02", "keine vollständige Tageskopie"}},
      {"only damaged copies", {}, {1}, {"keine vollständige Tageskopie"}, {"data.db.01", "unter dem Namen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(WriteFileBytes(dir / "data.db", damaged));
    for (int n : c.damagedCopies) { ASSERT_TRUE(WriteFileBytes(DailyCopyName(dir / "data.db", n), damaged)); }
    for (int n : c.soundCopies) {
      RecordList copy = TwoRecords();
      copy.resize(n == 1 ? 2 : 1);
      ASSERT_TRUE(WriteRecordFile(copy, DailyCopyName(dir / "data.db", n)));
      SetWriteTime(DailyCopyName(dir / "data.db", n), kSecond - n * 86400, 0);
    }
    const size_t files = FilesIn(dir.path());
    platform::ScriptedMessageBoxes boxes;
    RecordList records;
    EXPECT_FALSE(LoadRecordFile(records, dir.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find("Weder data.db noch data_tmp.db"), std::string::npos) << text;
    for (const std::string& part : c.named) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    for (const std::string& part : c.unnamed) EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    for (int n : c.soundCopies) {
      const std::string line = DailyCopyName(dir / "data.db", n).filename().string() + " vom " +
                               platform::FormatLocalTime("%d.%m.%Y %H:%M", kSecond - n * 86400) + " mit " +
                               (n == 1 ? "2" : "1") + " Datensätzen";
      EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_EQ(FilesIn(dir.path()), files);
    EXPECT_EQ(*ReadFileBytes(dir / "data.db"), damaged);
  }
}

// A copy the system does not let this user read (its group changed on the
// folder only) is not damaged: with the identity really dropped, the load
// refuses, naming it as no access with owner, group and rights, takes no
// other copy in its place and moves nothing; a daily copy the user may not
// read is named as such, not as missing. Before, "data_tmp.db" was loaded
// and "data.db" taken for damaged.
TEST(RecordFile, ACopyTheUserMayNotReadIsNotTakenForDamaged) {
  TempFolder dir;
  const fs::path record = dir / "data.db";
  for (const fs::path& file : {record, dir / "data_tmp.db", DailyCopyName(record, 1)}) {
    ASSERT_TRUE(WriteRecordFile(TwoRecords(), file));
    ASSERT_EQ(::chmod(file.c_str(), file == dir / "data_tmp.db" ? 0644 : 0600), 0);
  }
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const auto before = FolderSnapshotWithStamps(dir.path());
  std::string refusal, copies;
  {
    OrdinaryUser user;
    if (!user.Taken() || !platform::ReadRefused(record))
      GTEST_SKIP() << "the system does not refuse this identity a file of another user";
    platform::ScriptedMessageBoxes boxes;
    RecordList records;
    EXPECT_FALSE(LoadRecordFile(records, dir.path()));
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    refusal = boxes.shown()[0].text;
    copies = SoundDailyCopiesText(dir.path());
  }
  const auto whose = platform::OwnershipOf(record);
  ASSERT_TRUE(whose);
  EXPECT_NE(refusal.find("data.db (Besitzer \"" + whose->owner + "\", Gruppe \"" + whose->group +
                         "\", Rechte -rw-------)"),
            std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("nicht beschädigt"), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find("data_tmp.db"), std::string::npos) << refusal;
  EXPECT_NE(copies.find("Diese Tageskopien dürfen Sie nicht lesen:\ndata.db.01 (Besitzer"), std::string::npos) << copies;
  EXPECT_EQ(copies.find("keine vollständige Tageskopie"), std::string::npos) << copies;
  EXPECT_EQ(FolderSnapshotWithStamps(dir.path()), before);
}

// A record file that is a symbolic link (another plant's "data.db" behind it,
// which the user may read and the folder's group may not) is not read: the
// load refuses, naming the link, what it points to and the command that makes
// it a file of its own, and changes nothing. Before, the window listed the
// other plant's records, and the daily copy and the next save handed them to
// the folder's group.
TEST(RecordFile, ALinkedRecordFileIsNotRead) {
  for (const char* linked : {"data.db", "data_tmp.db"}) {
    SCOPED_TRACE(linked);
    TempFolder dir, otherPlant;
    RecordList theirs;
    theirs.push_back(MakeRecord("77-88-0001"));
    ASSERT_TRUE(WriteRecordFile(theirs, otherPlant / "data.db"));
    if (std::string(linked) == "data_tmp.db") ASSERT_TRUE(WriteFileBytes(dir / "data.db", kEmptyFile));
    fs::create_symlink(otherPlant / "data.db", dir / linked);
    const auto before = FolderSnapshotWithStamps(dir.path());
    platform::ScriptedMessageBoxes boxes;
    RecordList records;
    EXPECT_FALSE(LoadRecordFile(records, dir.path()));
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find(std::string(linked) + " -> " + (otherPlant / "data.db").string()), std::string::npos) << text;
    EXPECT_NE(text.find("cp --remove-destination \"" + (otherPlant / "data.db").string() + "\" \"" +
                        (dir / linked).string() + "\""),
              std::string::npos)
        << text;
    EXPECT_EQ(FolderSnapshotWithStamps(dir.path()), before);
  }
}

// Records put aside in the user's own folder (the data folder took nothing)
// are the user's alone whatever the umask: before, under a umask of 022 they
// lay -rw-r--r-- in folders every account of the computer could enter.
TEST(RecordFile, RecordsPutAsideInTheUsersFolderAreHisAlone) {
  TempFolder root;
  const fs::path before = platform::UserFolder();
  const fs::path user = root / "home" / ".local" / "share" / "pravik";
  platform::SetUserFolder(user);
  const mode_t umaskBefore = ::umask(022);
  const RecordList records = TwoRecords();
  std::vector<const CVersuch*> pointers;
  for (const auto& record : records) pointers.push_back(record.get());
  const std::optional<fs::path> aside = WriteRecordsAside(pointers, root / "gone", user / "nicht-gespeichert");
  ::umask(umaskBefore);
  platform::SetUserFolder(before);
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->parent_path(), user / "nicht-gespeichert");
  auto modeOf = [](const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(modeOf(*aside), 0600u);
  for (const fs::path& folder : {user, user / "nicht-gespeichert"}) EXPECT_EQ(modeOf(folder), 0700u) << folder;
}

TEST(RecordFile, OtherVersionIsRefused) {
  for (const char* version : {"[VERSION=3002]", "[VERSION=2999]"}) {
    SCOPED_TRACE(version);
    TempFolder dir;
    platform::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(WriteFileBytes(dir / "data.db",
                               FileWith(std::string(version) + "\r\n[ANZ=1]", RecordLines(33, "v"))));
    // A sound temporary copy is not taken instead of a sound newer file.
    ASSERT_TRUE(WriteFileBytes(dir / "data_tmp.db", kEmptyFile));
    RecordList records;
    records.push_back(MakeRecord("12-34-0009"));
    EXPECT_FALSE(LoadRecordFile(records, dir.path()));
    EXPECT_EQ(records.size(), 1u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Die Datenbank wurde mit einer neueren Programmversion erstellt und kann nicht "
              "eingelesen werden!");
    EXPECT_EQ(boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONSTOP);
  }
}

TEST(RecordFile, SafeSaveWritesBothCopies) {
  TempFolder dir;
  platform::ScriptedMessageBoxes boxes;
  ASSERT_TRUE(WriteFileBytes(dir / "data.db", kEmptyFile));
  RecordList records = TwoRecords();
  ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(ValidateRecordFile(dir / "data.db"));
  EXPECT_EQ(*ReadFileBytes(dir / "data.db"), *ReadFileBytes(dir / "data_tmp.db"));
  EXPECT_EQ(FilesIn(dir.path()), 2u);  // no temporary file left behind

  RecordList loaded;
  ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
  EXPECT_EQ(FieldsOf(loaded), FieldsOf(records));
}

// Root may write anywhere, so the failures are made with directories standing
// where the files must go.
TEST(RecordFile, FailedSaveIsReportedAndLosesNothing) {
  struct Case {
    const char* name;
    const char* blocked;  // a directory with this name
    const char* survivor;  // the sound copy that must hold afterwards
    bool survivorHasNewRecords;
  } cases[] = {
      {"data_tmp.db cannot be written", "data_tmp.db", "data.db", false},
      {"data.db cannot be replaced", "data.db", "data_tmp.db", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    platform::ScriptedMessageBoxes boxes;
    RecordList old;
    old.push_back(MakeRecord("12-34-0001"));
    if (std::string(c.survivor) == "data.db") {
      ASSERT_TRUE(WriteRecordFile(old, dir / "data.db"));
    }
    const auto survivorBefore = ReadFileBytes(dir / c.survivor);
    ASSERT_TRUE(fs::create_directories(dir / c.blocked / "keep"));

    RecordList records = TwoRecords();
    const auto fieldsBefore = FieldsOf(records);
    EXPECT_FALSE(SaveRecordFileSafely(records, dir.path()));

    EXPECT_EQ(FieldsOf(records), fieldsBefore);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONSTOP);
    EXPECT_NE(boxes.shown()[0].text.find("Die Datenbank konnte nicht gespeichert werden!"),
              std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find(dir.path().string()), std::string::npos);
    EXPECT_EQ(FilesIn(dir.path()), 2u);  // the sound copy and the blocking folder

    ASSERT_TRUE(ValidateRecordFile(dir / c.survivor));
    if (!c.survivorHasNewRecords) { EXPECT_EQ(ReadFileBytes(dir / c.survivor), survivorBefore); }
    RecordList loaded;
    ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
    EXPECT_EQ(FieldsOf(loaded), c.survivorHasNewRecords ? fieldsBefore : FieldsOf(old));
  }
}

// A backup or sync tool copying the data folder onto itself in place
// (`rsync -a -I --inplace` in a loop) writes what it read a moment before
// into a file the save has just written, here cut off: the temporary file
// right before the save renames it to "data_tmp.db", or "data_tmp.db" while
// the save copies it to replace "data.db". Every attempt fails its check:
// the message says that another program wrote into the file, naming it and
// the temporary files to leave out of such copies, and the previous
// "data.db" stays. (Before, the message asked to check the access to the
// data folder.)
TEST(RecordFile, ASaveWhoseFileAnotherProgramWroteIntoSaysSo) {
  // Cuts the file off at half its bytes, as a copy read a moment before.
  auto cut = [](const fs::path& file) {
    const std::string bytes = ReadFileBytes(file).value_or("");
    EXPECT_TRUE(WriteFileBytes(file, bytes.substr(0, bytes.size() / 2)));
  };
  for (const bool whileCopied : {false, true}) {
    SCOPED_TRACE(whileCopied ? "data_tmp.db while it is copied" : "the temporary file before its rename");
    TempFolder dir;
    RecordList old;
    old.push_back(MakeRecord("12-34-0001"));
    ASSERT_TRUE(WriteRecordFile(old, dir / "data.db"));
    const auto before = ReadFileBytes(dir / "data.db");
    int writtenInto = 0;
    if (whileCopied) {
      platform::SetWriteOpenOverride([&](const fs::path& to) {
        if (to.filename().string().starts_with(".data.db.tmp")) {
          cut(dir / "data_tmp.db");
          ++writtenInto;
        }
        return 0;
      });
    } else {
      platform::SetRenameOverride([&](const fs::path& from, const fs::path& to) {
        if (to.filename() == "data_tmp.db") {
          cut(from);
          ++writtenInto;
        }
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
      });
    }
    platform::ScriptedMessageBoxes boxes;
    RecordList records = TwoRecords();
    RecordFileState unknown;
    SaveFailure why = SaveFailure::kNone;
    EXPECT_EQ(SaveRecordFileChecked(Pointers(records), dir.path(), unknown, {}, nullptr,
                                    RecordCopyWay::kFileSystemWherePossible, &why),
              SaveResult::kFailed);
    platform::SetRenameOverride(nullptr);
    platform::SetWriteOpenOverride(nullptr);
    EXPECT_EQ(writtenInto, 3);
    EXPECT_EQ(why, SaveFailure::kWrittenIntoByAnother);
    EXPECT_NE(SaveFailureText(why).find("Ein anderes Programm"), std::string::npos) << SaveFailureText(why);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find(whileCopied ? "Ein anderes Programm hat in die Datei\n.data.db.tmp"
                                    : "Ein anderes Programm hat in die Datei\ndata_tmp.db\ngeschrieben"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(dir.path().string()), std::string::npos) << text;
    EXPECT_NE(text.find("(.*.tmp*)"), std::string::npos) << text;
    EXPECT_EQ(text.find("prüfen Sie den Zugriff"), std::string::npos) << text;
    EXPECT_EQ(ReadFileBytes(dir / "data.db"), before);
  }
}

TEST(RecordFile, SaveIntoMissingFolderIsReported) {
  TempFolder dir;
  platform::ScriptedMessageBoxes boxes;
  EXPECT_FALSE(SaveRecordFileSafely(TwoRecords(), dir / "gone"));
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_FALSE(WriteRecordFile(TwoRecords(), dir / "gone" / "data.db"));
}

// Realistic records (the ones the benchmark uses) come back field for field.
TEST(RecordFile, GeneratedRecordsRoundTrip) {
  TempFolder dir;
  RecordList records = recordgen::RecordGenerator(3).Make(300);
  ASSERT_TRUE(SaveRecordFileSafely(records, dir.path()));
  const auto size = *platform::FileSize(dir / "data.db");
  EXPECT_GT(size / records.size(), 500u);
  EXPECT_LT(size / records.size(), 6000u);

  RecordList loaded;
  ASSERT_TRUE(LoadRecordFile(loaded, dir.path()));
  EXPECT_EQ(FieldsOf(loaded), FieldsOf(records));
}
