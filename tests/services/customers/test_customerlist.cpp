// The customer list "kunden.dat": its format, the start-up merge with the
// customers of the records, the re-read into the customer map, and the
// working list of the customer dialog (add, rename, delete, save).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "fixtures/customers/customer_testing.h"
#include "platform/sharedfolder.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/versuch.h"
#include "services/customers/customerlist.h"
#include "support/editor_forms.h"
#include "support/read_only_folder.h"
#include "support/stubs.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace customer_testing;

namespace {

std::vector<Customer> FixtureCustomers() {
  std::vector<Customer> customers;
  for (int i = 0; i < 5; ++i) customers.push_back({kFixtureIds[i], kFixtureNames[i]});
  return customers;
}

CVersuch RecordOf(const std::string& id, const std::string& name) {
  CVersuch record;
  record.SetValue(1, 0, "12-7-0001");
  record.SetValue(1, 19, id);
  record.SetValue(1, 20, name);
  return record;
}

std::vector<std::string> Names(const CustomerList& list) {
  std::vector<std::string> names;
  for (const Customer& c : list.rows()) names.push_back(c.name);
  return names;
}

}  // namespace

// ------------------------------------------------------------------ format

TEST(CustomerFile, ReadsTheFixtureAndWritesItBackByteForByte) {
  const CustomerFileContent content = LoadCustomerFile(kFixture);
  ASSERT_EQ(content.state, CustomerFileState::Read);
  EXPECT_EQ(content.customers, FixtureCustomers());

  TempFolder dir;
  const fs::path copy = dir.path() / kCustomerFileName;
  ASSERT_TRUE(WriteCustomerFile(copy, content.customers));
  EXPECT_EQ(Bytes(copy), Bytes(kFixture));
}

TEST(CustomerFile, AnEmptyListIsTheThreeFrameLines) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  ASSERT_TRUE(WriteCustomerFile(file, {}));
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\nDATA_STOP\r\n");
  const CustomerFileContent content = LoadCustomerFile(file);
  EXPECT_EQ(content.state, CustomerFileState::Read);
  EXPECT_TRUE(content.customers.empty());
}

TEST(CustomerFile, ParsesOnlyTheLinesBetweenTheMarks) {
  struct Case {
    const char* what;
    const char* text;
    std::optional<std::vector<Customer>> expected;
  } cases[] = {
      {"lines before the start and after the stop are ignored",
       "~1$~Before$\nVERSION=001\nDATA_START\n~2$~Inside$\nDATA_STOP\n~3$~After$\n",
       std::vector<Customer>{{"2", "Inside"}}},
      {"an empty ID is kept as it stands", "DATA_START\n~$~Nobody$\n~4$~$\nDATA_STOP\n",
       std::vector<Customer>{{"", "Nobody"}, {"4", ""}}},
      {"the marks count anywhere in a line", "x DATA_START x\n~5$~Five$\n-- DATA_STOP --\n~6$~Six$\n",
       std::vector<Customer>{{"5", "Five"}}},
      {"a customer line never ends the list", "DATA_START\n~5$~Five DATA_STOP$\n~6$~Six$\nDATA_STOP\n",
       std::vector<Customer>{{"5", "Five DATA STOP"}, {"6", "Six"}}},
      {"what the file's rule changes is read in its form", "DATA_START\n~7$~A~B | C$\n",
       std::vector<Customer>{{"7", "A#B # C"}}},
      {"without a stop line reading goes to the end", "DATA_START\n~7$~Seven$\n~8$~Eight$",
       std::vector<Customer>{{"7", "Seven"}, {"8", "Eight"}}},
      {"a blank file is an empty list", " \n\n", std::vector<Customer>{}},
      {"text without a start line is no customer list", "~1$~Meier$\nDATA_STOP\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCustomerText(c.text), c.expected) << c.what;
}

// Every writer gives IDs and names one form, and the file reads back exactly
// that: nothing cut, no customer lost behind a name that reads as a mark.
TEST(CustomerFile, ReadsBackWhatEveryWriterWrote) {
  struct Case {
    const char* what;
    Customer written;
    Customer read;
  } cases[] = {
      {"a dollar in the name", {"1", "Meier $ Co"}, {"1", "Meier # Co"}},
      {"a dollar in the ID", {"d$", "Meier"}, {"d#", "Meier"}},
      {"a tilde in ID and name", {"~2", "A~B"}, {"#2", "A#B"}},
      {"a bar as the records spell it", {"3", "M\u00fcller | Bau"}, {"3", "M\u00fcller # Bau"}},
      {"line breaks", {"4\r\n", "Zeile\neins\r"}, {"4  ", "Zeile eins "}},
      {"a NUL byte from a damaged record", {std::string("4\0", 2), std::string("Zeile\0zwei", 10)}, {"4 ", "Zeile zwei"}},
      {"the end mark", {"5", "DATA_STOP"}, {"5", "DATA STOP"}},
      {"the start mark", {"DATA_START", "x DATA_STARTDATA_STOP"}, {"DATA START", "x DATA STARTDATA STOP"}},
      {"what code page 1252 cannot hold", {"6", "\u0141\u00f3d\u017a \u20ac"}, {"6", "?\u00f3d? \u20ac"}},
      {"bytes that are no UTF-8", {"7", "a\xff" "b"}, {"7", "a?b"}},
  };
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  std::vector<Customer> written;
  std::vector<Customer> read;
  for (const Case& c : cases) {
    EXPECT_EQ(CustomerFileForm(c.written), c.read) << c.what;
    written.push_back(c.written);
    read.push_back(c.read);
    written.push_back({"after-" + c.read.id, "Kunde danach"});
    read.push_back({"after-" + c.read.id, "Kunde danach"});
  }
  ASSERT_TRUE(WriteCustomerFile(file, written));
  EXPECT_EQ(LoadCustomerFile(file).customers, read);

  // The start-up merge writes the records' customers by the same rule, once
  // per ID in its written form; run again it leaves the file alone.
  CustomerMap map;
  for (const Customer& c : written) map[c.id] = c.name;
  map["d~"] = "Meier zwei";  // written as "d#" as well: the first by name stays
  ASSERT_TRUE(fs::remove(file));
  ASSERT_TRUE(MergeCustomerFile(map, file).written);
  std::vector<Customer> merged = LoadCustomerFile(file).customers;
  std::sort(merged.begin(), merged.end(), [](const Customer& a, const Customer& b) { return a.id < b.id; });
  std::sort(read.begin(), read.end(), [](const Customer& a, const Customer& b) { return a.id < b.id; });
  EXPECT_EQ(merged, read);
  EXPECT_EQ(map.at("1"), "Meier # Co");
  const std::string bytes = Bytes(file);
  EXPECT_FALSE(MergeCustomerFile(map, file).written);
  EXPECT_EQ(Bytes(file), bytes);
}

TEST(CustomerFile, TellsAMissingFileFromAnUnreadableOne) {
  TempFolder dir;
  EXPECT_EQ(LoadCustomerFile(dir.path() / "kunden.dat").state, CustomerFileState::Missing);
  fs::create_directory(dir.path() / "folder.dat");
  EXPECT_EQ(LoadCustomerFile(dir.path() / "folder.dat").state, CustomerFileState::Unreadable);
  std::ofstream(dir.path() / "other.dat", std::ios::binary) << "[Layout]\r\nSpaltenbreiten=1;2\r\n";
  EXPECT_EQ(LoadCustomerFile(dir.path() / "other.dat").state, CustomerFileState::Unreadable);
}

// The list as an editor saves it: UTF-8 (with or without a mark), or lines
// ended by CR alone, reads as the program's own list; the start's merge does
// not write it again when nothing changes, and writes code page 1252 when it
// adds a customer. What code page 1252 cannot hold is not read (nor written
// over), naming the line.
TEST(CustomerFile, ReadsAListAsItWasSaved) {
  const std::string own = Bytes(kFixture);
  for (const EditorForm& c : EditorForms(own)) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir.path() / kCustomerFileName;
    ASSERT_TRUE(platform::WriteFileBytes(file, c.bytes));
    const CustomerFileContent content = LoadCustomerFile(file);
    ASSERT_EQ(content.state, CustomerFileState::Read);
    EXPECT_EQ(content.customers, FixtureCustomers());

    CustomerMap map;
    NoteRecordCustomer(map, RecordOf(kFixtureIds[3], "Müller Straßenbau GmbH"));
    EXPECT_FALSE(MergeCustomerFile(map, file).written);
    EXPECT_EQ(Bytes(file), c.bytes);
    EXPECT_EQ(map.at(kFixtureIds[1]), "Bauunternehmung Groß & Söhne, Köln");

    NoteRecordCustomer(map, RecordOf("250101120000-12-7", "Zulieferer Öztürk"));
    EXPECT_TRUE(MergeCustomerFile(map, file).written);
    std::string expected = own;
    expected.insert(expected.find("DATA_STOP"), "~250101120000-12-7$~Zulieferer \xd6zt\xfcrk$\r\n");
    EXPECT_EQ(Bytes(file), expected);
  }

  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  const std::string foreign = "VERSION=001\nDATA_START\n~1$~Meier$\n~2$~Łukasz Bau Kraków$\nDATA_STOP\n";
  ASSERT_TRUE(platform::WriteFileBytes(file, foreign));
  const CustomerFileContent content = LoadCustomerFile(file);
  EXPECT_EQ(content.state, CustomerFileState::Unreadable);
  EXPECT_NE(content.refusal.find("Zeile 4"), std::string::npos) << content.refusal;
  EXPECT_NE(content.refusal.find("Łukasz Bau Kraków"), std::string::npos) << content.refusal;
  CustomerMap map{{"2", "Aus dem Datensatz"}};
  EXPECT_FALSE(MergeCustomerFile(map, file).written);
  EXPECT_EQ(Bytes(file), foreign);
}

// A list cut short (a copy broken off, a disk full while an editor saved):
// a line that cannot be read whole never takes the place of the name the
// records carry; what could be read of a customer no record names is kept.
// The merge writes the list whole again and tells what it kept.
TEST(CustomerMerge, ALineCutShortNeverReplacesTheRecordsName) {
  const std::string head = "VERSION=001\r\nDATA_START\r\n~1$~Autobahnmeisterei S\xfc" "d$\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Customer> written;  // after the merge
    DamagedCustomerLine told;
    bool stopMissing;
  } cases[] = {
      {"cut inside the name", head + "~2$~Stra\xdf", {{"1", "Autobahnmeisterei Süd"}, {"2", "Straßenbau Südwest GmbH"}},
       {4, "~2$~Straß", 1, "2", "Straß", "Straßenbau Südwest GmbH", true}, true},
      {"cut after the ID", head + "~2$\r\n", {{"1", "Autobahnmeisterei Süd"}, {"2", "Straßenbau Südwest GmbH"}},
       {4, "~2$", 1, "2", "", "Straßenbau Südwest GmbH", true}, true},
      {"a name without its $ before the stop", head + "~2$~Stra\xdf" "enbau\r\nDATA_STOP\r\n",
       {{"1", "Autobahnmeisterei Süd"}, {"2", "Straßenbau Südwest GmbH"}},
       {4, "~2$~Straßenbau", 1, "2", "Straßenbau", "Straßenbau Südwest GmbH", true}, false},
      {"no record names it", head + "~3$~Vorrat Gm", {{"1", "Autobahnmeisterei Süd"}, {"3", "Vorrat Gm"}, {"2", "Straßenbau Südwest GmbH"}},
       {4, "~3$~Vorrat Gm", 1, "3", "Vorrat Gm", "Vorrat Gm", false}, true},
      {"cut inside the ID", head + "~25", {{"1", "Autobahnmeisterei Süd"}, {"2", "Straßenbau Südwest GmbH"}},
       {4, "~25", -1, "", "", "", false}, true},
      {"cut inside the stop line", head + "DATA_ST", {{"1", "Autobahnmeisterei Süd"}, {"2", "Straßenbau Südwest GmbH"}},
       {4, "DATA_ST", -1, "", "", "", false}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir.path() / kCustomerFileName;
    ASSERT_TRUE(platform::WriteFileBytes(file, c.bytes));
    CustomerMap map;
    NoteRecordCustomer(map, RecordOf("2", "Straßenbau Südwest GmbH"));
    const CustomerMergeResult result = MergeCustomerFile(map, file);
    EXPECT_EQ(map.at("2"), "Straßenbau Südwest GmbH");
    EXPECT_TRUE(result.written);
    EXPECT_EQ(LoadCustomerFile(file).customers, c.written);
    ASSERT_EQ(result.damaged.size(), 1u);
    const DamagedCustomerLine& told = result.damaged[0];
    EXPECT_EQ(told.line, c.told.line);
    EXPECT_EQ(told.text, c.told.text);
    EXPECT_EQ(told.customer, c.told.customer);
    EXPECT_EQ(told.id, c.told.id);
    EXPECT_EQ(told.kept, c.told.kept);
    EXPECT_EQ(told.fromRecords, c.told.fromRecords);
    EXPECT_EQ(result.stopMissing, c.stopMissing);
    // Written whole, the next start has nothing to tell.
    CustomerMap again;
    NoteRecordCustomer(again, RecordOf("2", "Straßenbau Südwest GmbH"));
    const CustomerMergeResult next = MergeCustomerFile(again, file);
    EXPECT_TRUE(next.damaged.empty());
    EXPECT_FALSE(next.stopMissing);
    EXPECT_FALSE(next.written);
  }
}

// A damaged line of an ID that a whole line of the list names too (a line
// doubled by an editor, then the file cut): the whole line's name stays,
// before or after it, and the merge says whose name it kept.
TEST(CustomerMerge, ADamagedLineOfAnIdAWholeLineNamesKeepsThatLinesName) {
  const std::string head = "VERSION=001\r\nDATA_START\r\n";
  const std::string whole = "~2$~Bauunternehmung Gro\xdf$\r\n";
  for (const std::string& bytes : {head + whole + "~2$~Bauunt", head + "~2$~Bauunt\r\n" + whole + "DATA_STOP\r\n"}) {
    SCOPED_TRACE(bytes);
    TempFolder dir;
    const fs::path file = dir.path() / kCustomerFileName;
    ASSERT_TRUE(platform::WriteFileBytes(file, bytes));
    CustomerMap map;
    NoteRecordCustomer(map, RecordOf("2", "Straßenbau Südwest GmbH"));
    const CustomerMergeResult result = MergeCustomerFile(map, file);
    EXPECT_EQ(map.at("2"), "Bauunternehmung Groß");
    ASSERT_EQ(result.damaged.size(), 1u);
    EXPECT_EQ(result.damaged[0].kept, "Bauunternehmung Groß");
    EXPECT_TRUE(result.damaged[0].fromWholeLine);
    EXPECT_FALSE(result.damaged[0].fromRecords);
    EXPECT_EQ(LoadCustomerFile(file).customers, (std::vector<Customer>{{"2", "Bauunternehmung Groß"}}));
  }
}

// A list of a version or form this program does not know is read where it
// can be, and the start does not write it again: it would drop what the
// program does not know. The records' customers stay in the map.
TEST(CustomerMerge, AListOfAnotherFormIsNotRewritten) {
  const std::string customers = "~1$~Meier$\r\n~2$~Schulz$\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<ForeignCustomerLine> foreign;
  } cases[] = {
      {"another version", "VERSION=002\r\nDATA_START\r\n" + customers + "DATA_STOP\r\n", {{1, "VERSION=002"}}},
      {"a third value", "VERSION=001\r\nDATA_START\r\n~1$~Meier$~K\xf6ln$\r\n~2$~Schulz$\r\nDATA_STOP\r\n",
       {{3, "~1$~Meier$~Köln$"}}},
      {"a comment", "VERSION=001\r\nDATA_START\r\n# Stammkunden\r\n" + customers + "DATA_STOP\r\n",
       {{3, "# Stammkunden"}}},
      {"a note before the start", "; gepflegt von Frau Weber\r\nVERSION=001\r\nDATA_START\r\n" + customers + "DATA_STOP\r\n",
       {{1, "; gepflegt von Frau Weber"}}},
      {"lines after the stop", "VERSION=001\r\nDATA_START\r\n" + customers + "DATA_STOP\r\n~3$~Alt$\r\n",
       {{6, "~3$~Alt$"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir.path() / kCustomerFileName;
    ASSERT_TRUE(platform::WriteFileBytes(file, c.bytes));
    EXPECT_EQ(LoadCustomerFile(file).foreign, c.foreign);
    CustomerMap map;
    NoteRecordCustomer(map, RecordOf("9", "Nur im Datensatz"));
    const CustomerMergeResult result = MergeCustomerFile(map, file);
    EXPECT_TRUE(result.foreign);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(Bytes(file), c.bytes);
    EXPECT_EQ(map, (CustomerMap{{"1", "Meier"}, {"2", "Schulz"}, {"9", "Nur im Datensatz"}}));
  }
}

// ------------------------------------------------------------------- names

TEST(CustomerNames, RefusesWhatWouldBreakTheFile) {
  struct Case {
    const char* name;
    CustomerNameCheck expected;
  } cases[] = {
      {"Meier Bau, Köln", CustomerNameCheck::Ok},
      {"A/B #1 & Co. 100%", CustomerNameCheck::Ok},
      {"M\u00fcller | Bau", CustomerNameCheck::BreaksTheFile},
      {"", CustomerNameCheck::Empty},
      {"  \t ", CustomerNameCheck::Empty},
      {"Meier$", CustomerNameCheck::BreaksTheFile},
      {"~Meier", CustomerNameCheck::BreaksTheFile},
      {"Meier\nBau", CustomerNameCheck::BreaksTheFile},
      {"Meier\rBau", CustomerNameCheck::BreaksTheFile},
      {"DATA_STOP Bau", CustomerNameCheck::BreaksTheFile},
      {"xDATA_STARTx", CustomerNameCheck::BreaksTheFile},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCustomerName(c.name), c.expected) << c.name;
}

TEST(CustomerNames, NewIdIsTheMomentThenOperatorAndPlant) {
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  EXPECT_EQ(MakeCustomerId(platform::Now(), "12", "7"), "250203140509-12-7");
}

// --------------------------------------------------- merge and the map

TEST(CustomerMerge, AddsTheRecordsCustomersAndKeepsTheFilesOrder) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  CustomerMap map;
  // A record names a fixture customer by an older name: the file's name wins.
  NoteRecordCustomer(map, RecordOf(kFixtureIds[2], "Meier alt"));
  NoteRecordCustomer(map, RecordOf("250101120000-12-7", "Zulieferer Öztürk"));
  NoteRecordCustomer(map, RecordOf("200101120000-12-7", "Altkunde"));
  NoteRecordCustomer(map, RecordOf("", ""));  // a record without customer

  const CustomerMergeResult result = MergeCustomerFile(map, file);
  EXPECT_EQ(result.state, CustomerFileState::Read);
  EXPECT_TRUE(result.written);
  EXPECT_FALSE(result.writeFailed);

  EXPECT_EQ(map.at(kFixtureIds[2]), "meier Tiefbau");
  EXPECT_EQ(map.at(kFixtureIds[0]), "Autobahnmeisterei Süd");
  EXPECT_EQ(map.size(), 8u);  // five of the file, two of records only, the empty one

  std::string expected = Bytes(kFixture);
  expected.insert(expected.find("DATA_STOP"),
                  "~200101120000-12-7$~Altkunde$\r\n~250101120000-12-7$~Zulieferer \xd6zt\xfcrk$\r\n");
  EXPECT_EQ(Bytes(file), expected);
}

TEST(CustomerMerge, LeavesAFileAloneThatWouldNotChange) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  const ino_t before = FileIdentity(file);
  CustomerMap map;
  NoteRecordCustomer(map, RecordOf(kFixtureIds[3], "Müller Straßenbau GmbH"));
  const CustomerMergeResult result = MergeCustomerFile(map, file);
  EXPECT_FALSE(result.written);
  EXPECT_FALSE(result.writeFailed);
  EXPECT_EQ(FileIdentity(file), before);
  EXPECT_EQ(map.size(), 5u);
}

TEST(CustomerMerge, WritesEachIdOnceAndDropsLinesWithoutId) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  ASSERT_TRUE(platform::WriteTextFile(
      file, "VERSION=001\nDATA_START\n~2$~Zwei$\n~$~Ohne ID$\n~1$~Eins$\n~2$~Zwei neu$\nDATA_STOP\n"));
  CustomerMap map;
  EXPECT_TRUE(MergeCustomerFile(map, file).written);
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\n~2$~Zwei neu$\r\n~1$~Eins$\r\nDATA_STOP\r\n");
  EXPECT_EQ(map, (CustomerMap{{"1", "Eins"}, {"2", "Zwei neu"}}));
}

TEST(CustomerMerge, CreatesAMissingFileFromTheRecords) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  CustomerMap map{{"b", "Beta"}, {"a", "Alpha"}, {"", ""}};
  const CustomerMergeResult result = MergeCustomerFile(map, file);
  EXPECT_EQ(result.state, CustomerFileState::Missing);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\n~a$~Alpha$\r\n~b$~Beta$\r\nDATA_STOP\r\n");
}

// The records' customers alone must never replace a list that was not read.
TEST(CustomerMerge, NeverWritesOverAFileItCouldNotRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"not a customer list", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "\x01\x02garbage\r\n"; }},
      {"cannot be opened as a file", [](const fs::path& f) { fs::create_directory(f); fs::create_directory(f / "x"); }},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const fs::path file = dir.path() / kCustomerFileName;
    c.make(file);
    const std::string before = fs::is_regular_file(file) ? Bytes(file) : "";
    CustomerMap map{{"1", "Aus dem Datensatz"}};
    const CustomerMergeResult result = MergeCustomerFile(map, file);
    EXPECT_EQ(result.state, CustomerFileState::Unreadable) << c.what;
    EXPECT_FALSE(result.written) << c.what;
    EXPECT_FALSE(result.writeFailed) << c.what;
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(Bytes(file), before) << c.what;
    } else {
      EXPECT_TRUE(fs::is_directory(file / "x")) << c.what;
    }
    EXPECT_EQ(map, (CustomerMap{{"1", "Aus dem Datensatz"}})) << c.what;
  }
}

TEST(CustomerMerge, SaysSoWhenTheFileCannotBeWritten) {
  TempFolder dir;
  CustomerMap map{{"1", "Eins"}};
  const ReadOnlyFolder locked(dir.path() / "locked");
  const CustomerMergeResult result = MergeCustomerFile(map, dir.path() / "locked" / kCustomerFileName);
  EXPECT_EQ(result.state, CustomerFileState::Missing);
  EXPECT_FALSE(result.written);
  EXPECT_TRUE(result.writeFailed);
}

TEST(CustomerMap, ReadingTheFileReplacesAndAddsButRemovesNothing) {
  CustomerMap map{{kFixtureIds[1], "Groß alt"}, {"only-in-records", "Bleibt"}};
  EXPECT_EQ(ReadCustomerFile(map, kFixture), CustomerFileState::Read);
  EXPECT_EQ(map.size(), 6u);
  EXPECT_EQ(map.at(kFixtureIds[1]), "Bauunternehmung Groß & Söhne, Köln");
  EXPECT_EQ(map.at("only-in-records"), "Bleibt");

  TempFolder dir;
  const CustomerMap before = map;
  EXPECT_EQ(ReadCustomerFile(map, dir.path() / kCustomerFileName), CustomerFileState::Missing);
  EXPECT_EQ(map, before);
}

// ---------------------------------------------------- the dialog's list

TEST(CustomerList, LoadsWithIdsOnlySortedByNameWhateverTheCase) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  ASSERT_TRUE(platform::WriteTextFile(
      file, "VERSION=001\nDATA_START\n~1$~zeta$\n~$~Ohne ID$\n~2$~Alpha$\n~3$~beta$\n~4$~Alpha$\nDATA_STOP\n"));
  CustomerList list(file, "12", "7");
  EXPECT_EQ(list.Load(), CustomerFileState::Read);
  EXPECT_EQ(list.rows(), (std::vector<Customer>{{"2", "Alpha"}, {"4", "Alpha"}, {"3", "beta"}, {"1", "zeta"}}));
  EXPECT_FALSE(list.changed());
}

TEST(CustomerList, LoadAndSaveKeepTheFixtureByteForByte) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  CustomerList list(file, "12", "7");
  ASSERT_EQ(list.Load(), CustomerFileState::Read);
  EXPECT_EQ(list.rows(), FixtureCustomers());
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Bytes(file), Bytes(kFixture));
}

TEST(CustomerList, AddsRenamesDeletesAndSaves) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  CustomerList list(file, "12", "7");
  list.Load();

  int row = -1;
  ASSERT_EQ(list.Add("  Kieswerk Nord  ", &row), CustomerList::Edit::Done);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(list.rows()[2], (Customer{"250203140509-12-7", "Kieswerk Nord"}));
  EXPECT_TRUE(list.changed());

  // A rename takes the name as given, moves the row to its place, keeps the ID.
  ASSERT_EQ(list.Rename(0, "Tiefbauamt ", &row), CustomerList::Edit::Done);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(list.rows()[4], (Customer{kFixtureIds[0], "Tiefbauamt "}));

  ASSERT_EQ(list.Remove(list.FindRow(kFixtureIds[2])), CustomerList::Edit::Done);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Bauunternehmung Groß & Söhne, Köln", "Kieswerk Nord",
                                                   "Müller Straßenbau GmbH", "Tiefbauamt ", "Zementwerk Nord € 100"}));
  ASSERT_TRUE(list.Save());
  EXPECT_FALSE(list.changed());
  EXPECT_EQ(Bytes(file),
            "VERSION=001\r\nDATA_START\r\n"
            "~240305141516-12-7$~Bauunternehmung Gro\xdf & S\xf6hne, K\xf6ln$\r\n"
            "~250203140509-12-7$~Kieswerk Nord$\r\n"
            "~210101000000-3-1$~M\xfcller Stra\xdf" "enbau GmbH$\r\n"
            "~230114093012-12-7$~Tiefbauamt $\r\n"
            "~220202020202-12-7$~Zementwerk Nord \x80 100$\r\n"
            "DATA_STOP\r\n");
}

TEST(CustomerList, RefusedEditsChangeNothing) {
  TempFolder dir;
  CustomerList list(CopyOfFixture(dir.path()), "12", "7");
  list.Load();
  const auto rows = list.rows();
  EXPECT_EQ(list.Add("   "), CustomerList::Edit::EmptyName);
  EXPECT_EQ(list.Add("Meier $ Co"), CustomerList::Edit::BreaksTheFile);
  EXPECT_EQ(list.Rename(1, ""), CustomerList::Edit::EmptyName);
  EXPECT_EQ(list.Rename(1, "~Meier"), CustomerList::Edit::BreaksTheFile);
  EXPECT_EQ(list.Rename(1, rows[1].name), CustomerList::Edit::Unchanged);
  EXPECT_EQ(list.Rename(9, "Neu"), CustomerList::Edit::NoRow);
  EXPECT_EQ(list.Remove(-1), CustomerList::Edit::NoRow);
  EXPECT_EQ(list.rows(), rows);
  EXPECT_FALSE(list.changed());
}

TEST(CustomerList, IdsMadeInOneSecondDoNotCollide) {
  TempFolder dir;
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  // The records name a customer made in that second elsewhere in the program.
  const CustomerMap known{{"250203140509-12-7", "Aus einem Datensatz"}};
  CustomerList list(dir.path() / kCustomerFileName, "12", "7");
  list.SetKnownCustomers(&known);
  list.Load();
  ASSERT_EQ(list.Add("Erster"), CustomerList::Edit::Done);
  ASSERT_EQ(list.Add("Zweiter"), CustomerList::Edit::Done);
  ASSERT_EQ(list.Add("Dritter"), CustomerList::Edit::Done);
  std::set<std::string> ids;
  for (const Customer& c : list.rows()) ids.insert(c.id);
  EXPECT_EQ(ids, (std::set<std::string>{"250203140510-12-7", "250203140511-12-7", "250203140512-12-7"}));

  // All three survive a save and a load.
  ASSERT_TRUE(list.Save());
  CustomerList again(list.file(), "12", "7");
  again.Load();
  EXPECT_EQ(again.rows().size(), 3u);
}

TEST(CustomerList, AFailedSaveKeepsTheChanges) {
  TempFolder dir;
  const ReadOnlyFolder locked(dir.path() / "locked");
  CustomerList list(dir.path() / "locked" / kCustomerFileName, "12", "7");
  list.Load();
  ASSERT_EQ(list.Add("Neu"), CustomerList::Edit::Done);
  EXPECT_FALSE(list.Save());
  EXPECT_TRUE(list.changed());
  EXPECT_EQ(list.rows().size(), 1u);
}

// A new plant saves its first customer into a list that is not there yet;
// a list that appeared since the dialog found none (the folder was away, or
// another computer made it) is never written over: it is taken, with the new
// customers, and saved only at the next save.
TEST(CustomerList, AListMissingWhenReadIsWrittenOnlyAsANewFile) {
  TempFolder dir;
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  const fs::path file = dir.path() / kCustomerFileName;
  CustomerList first(file, "12", "7");
  EXPECT_EQ(first.Load(), CustomerFileState::Missing);
  ASSERT_EQ(first.Add("Erster Kunde"), CustomerList::Edit::Done);
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\n~250203140509-12-7$~Erster Kunde$\r\nDATA_STOP\r\n");

  const fs::path other = dir.path() / "werk2" / kCustomerFileName;
  fs::create_directory(other.parent_path());
  CustomerList list(other, "12", "7");
  EXPECT_EQ(list.Load(), CustomerFileState::Missing);
  ASSERT_EQ(list.Add("Neukunde Zwei AG"), CustomerList::Edit::Done);
  fs::copy_file(kFixture, other);
  EXPECT_FALSE(list.Save());
  EXPECT_TRUE(list.appeared());
  EXPECT_EQ(Bytes(other), Bytes(kFixture));

  EXPECT_EQ(list.TakeListAsItIsNow(), CustomerFileState::Read);
  EXPECT_TRUE(list.changed());
  EXPECT_EQ(list.rows().size(), 6u);
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(LoadCustomerFile(other).customers.size(), 6u);
}

// The dialog's save says what it met: a list written, one changed meanwhile
// and taken with the list's own changes, one that cannot be read by then,
// and one never written at all.
TEST(CustomerList, TheDialogsSaveTakesAListChangedMeanwhileAndSaysWhatItMet) {
  using Outcome = CustomerList::SaveOutcome;
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  CustomerList list(file, "12", "7");
  ASSERT_EQ(list.Load(), CustomerFileState::Read);
  ASSERT_EQ(list.Add("Neukunde Zwei AG"), CustomerList::Edit::Done);
  std::string theirs = Bytes(kFixture);
  theirs.insert(theirs.find("DATA_STOP"), "~250101000000-4-2$~Kieswerk S\xfc" "d$\r\n");
  ASSERT_TRUE(platform::WriteFileAtomic(file, theirs));

  EXPECT_EQ(list.SaveOrTakeOver(), Outcome::TakenChanged);
  EXPECT_EQ(Bytes(file), theirs);
  EXPECT_TRUE(list.changed());
  EXPECT_EQ(list.rows().size(), 7u);
  ASSERT_EQ(list.meanwhile().size(), 1u);
  EXPECT_EQ(list.meanwhile()[0].kind, CustomerChangeMeanwhile::Kind::Added);
  EXPECT_EQ(list.meanwhile()[0].fileName, "Kieswerk Süd");
  EXPECT_EQ(list.SaveOrTakeOver(), Outcome::Saved);
  EXPECT_EQ(LoadCustomerFile(file).customers.size(), 7u);

  // Changed into something that is no customer list: the rows stay.
  ASSERT_EQ(list.Add("Dritter"), CustomerList::Edit::Done);
  ASSERT_TRUE(platform::WriteFileAtomic(file, "kein Kundenverzeichnis\r\n"));
  EXPECT_EQ(list.SaveOrTakeOver(), Outcome::Unreadable);
  EXPECT_FALSE(list.refusal().empty());
  EXPECT_EQ(list.rows().size(), 8u);
  EXPECT_EQ(Bytes(file), "kein Kundenverzeichnis\r\n");

  const fs::path other = dir.path() / "werk2" / kCustomerFileName;
  fs::create_directory(other.parent_path());
  CustomerList late(other, "12", "7");
  ASSERT_EQ(late.Load(), CustomerFileState::Missing);
  ASSERT_EQ(late.Add("Neukunde Zwei AG"), CustomerList::Edit::Done);
  fs::copy_file(kFixture, other);
  EXPECT_EQ(late.SaveOrTakeOver(), Outcome::TakenAppeared);
  EXPECT_EQ(Bytes(other), Bytes(kFixture));
  EXPECT_EQ(late.rows().size(), 6u);

  const ReadOnlyFolder locked(dir.path() / "locked");
  CustomerList nowhere(dir.path() / "locked" / kCustomerFileName, "12", "7");
  nowhere.Load();
  ASSERT_EQ(nowhere.Add("Neu"), CustomerList::Edit::Done);
  EXPECT_EQ(nowhere.SaveOrTakeOver(), Outcome::NotWritten);
  EXPECT_TRUE(nowhere.changed());
}

// A folder out of reach (a share that dropped off: its empty mount point; a
// folder moved away) holds a list that is not missing: nothing is shown and
// nothing written, also when the folder is back by the time of the save.
TEST(CustomerList, AListOutOfReachIsNeitherEmptyNorWritten) {
  TempFolder dir;
  const fs::path folder = dir.path() / "werk";
  fs::create_directory(folder);
  const fs::path file = CopyOfFixture(folder);
  const std::string before = Bytes(file);
  const fs::path server = dir.path() / "server";
  fs::rename(folder, server);
  fs::create_directory(folder);  // the empty mount point
  bool reachable = false;
  platform::HoldFolder(folder, [&reachable] { return reachable; });
  CustomerList list(file, "12", "7");
  EXPECT_EQ(list.Load(), CustomerFileState::FolderAway);
  CustomerMap map{{"1", "Aus dem Datensatz"}};
  EXPECT_EQ(MergeCustomerFile(map, file).state, CustomerFileState::FolderAway);
  fs::remove(folder);
  reachable = true;
  CustomerList moved(file, "12", "7");
  EXPECT_EQ(moved.Load(), CustomerFileState::FolderAway);
  fs::rename(server, folder);
  platform::ReleaseHeldFolder(folder);

  EXPECT_TRUE(list.rows().empty());
  ASSERT_EQ(list.Add("Neukunde Zwei AG"), CustomerList::Edit::Done);
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(map, (CustomerMap{{"1", "Aus dem Datensatz"}}));
}

// The dialog's rows of a list cut short: the name the records carry, and the
// save writes it whole.
TEST(CustomerList, ALineCutShortShowsTheNameTheRecordsCarry) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  ASSERT_TRUE(platform::WriteFileBytes(file, "VERSION=001\r\nDATA_START\r\n~1$~Meier$\r\n~2$~Stra\xdf"));
  const CustomerMap known{{"2", "Straßenbau Südwest GmbH"}};
  CustomerList list(file, "12", "7");
  list.SetKnownCustomers(&known);
  EXPECT_EQ(list.Load(), CustomerFileState::Read);
  EXPECT_EQ(list.rows(), (std::vector<Customer>{{"1", "Meier"}, {"2", "Straßenbau Südwest GmbH"}}));
  ASSERT_EQ(list.damaged().size(), 1u);
  EXPECT_TRUE(list.stopMissing());
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\n~1$~Meier$\r\n~2$~Stra\xdf" "enbau S\xfc" "dwest GmbH$\r\nDATA_STOP\r\n");
}

TEST(CustomerList, NeverSavesOverAFileItCouldNotRead) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  std::ofstream(file, std::ios::binary) << "VERSION=001\r\n~1$~Meier$\r\n";  // its start line is lost
  CustomerList list(file, "12", "7");
  EXPECT_EQ(list.Load(), CustomerFileState::Unreadable);
  EXPECT_TRUE(list.readFailed());
  EXPECT_TRUE(list.rows().empty());
  ASSERT_EQ(list.Add("Neu"), CustomerList::Edit::Done);
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(Bytes(file), "VERSION=001\r\n~1$~Meier$\r\n");
}
