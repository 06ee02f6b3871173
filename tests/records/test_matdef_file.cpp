/*
 * Tests the built-in material list, the reading of a data folder's "matdef/material_def.dat", and
 * FillBuiltinMaterialTexts. The built-in tests check the list's layout (headings beginning with a
 * blank, single-blank separators, definitions), the exact text of a sample of entries and the
 * sieve towers. The reading tests copy a fixture into a fresh temporary data folder and check that
 * the file's entries come first, followed by the built-ins, and check the error texts for missing
 * or broken files. The fill tests check which name, kind, standard, test type and time fields a
 * call completes, and that a second call finds nothing left to do.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files.h"
#include "platform/textfile.h"
#include "records/matdef.h"
#include "records/matdef_file.h"
#include "records/sievelist.h"
#include "records/strutil.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Every fixture of these tests lies in this one folder; the broken variants sit next to the good
// file.
const fs::path kFixtures = fs::path(PRAVIK_FIXTURES) / "matdef";

// A data folder whose "matdef/material_def.dat" is a copy of the fixture.
void InstallFixture(const TempFolder& data, const std::string& fixture) {
  // copy_file does not create folders, so "matdef" must exist first. With the default options it
  // also throws if the target exists, so each test needs a data folder of its own.
  fs::create_directories(data / "matdef");
  fs::copy_file(kFixtures / fixture, data.path() / "matdef" / "material_def.dat");
}

// Pads the number to four digits: Id(7, "GS") gives "SDM-DBDBDB-GS-0007" and Id(1033, "RK") gives
// "SDM-DBDBDB-RK-1033". Forty bytes hold the longest kind used here, "GSRC".
std::string Id(int number, const char* kind) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "SDM-DBDBDB-%s-%04d", kind, number);
  return buf;
}

// The IDs of the built-in definitions in list order.
std::vector<std::string> ExpectedIds() {
  // Builds 78 IDs: 18 GS, 6 GSRC, three mixture blocks of 8, then three old blocks of 10. Together
  // with 8 headings and 7 separators this makes 93 entries.
  std::vector<std::string> ids;
  for (int n = 1; n <= 18; ++n) ids.push_back(Id(n, "GS"));
  for (int n = 19; n <= 24; ++n) ids.push_back(Id(n, "GSRC"));
  // Added to a block base, these give for BK 101, 102, 105, 106, 109, 110, 113, 114, and the same
  // offsets under 200 for RK and 300 for RC.
  const int mixtures[] = {1, 2, 5, 6, 9, 10, 13, 14};
  for (int base : {100, 200, 300})
    for (int m : mixtures) ids.push_back(Id(base + m, base == 100 ? "BK" : base == 200 ? "RK" : "RC"));
  struct Old {
    const char* kind;
    int first;
  };
  // Each old block holds ten IDs in this order. For BK starting at 25 that is 0025 to 0028, 1025
  // to 1028, then 0029 and 0030.
  for (const Old& old : {Old{"BK", 25}, Old{"RK", 31}, Old{"RC", 37}}) {
    for (int n = 0; n < 4; ++n) ids.push_back(Id(old.first + n, old.kind));
    for (int n = 0; n < 4; ++n) ids.push_back(Id(1000 + old.first + n, old.kind));
    ids.push_back(Id(old.first + 4, old.kind));
    ids.push_back(Id(old.first + 5, old.kind));
  }
  return ids;
}

TEST(BuiltinMaterials, HeadingsSeparatorsAndDefinitionsInOrder) {
  const auto& entries = BuiltinMaterialEntries();
  ASSERT_EQ(static_cast<int>(entries.size()), kBuiltinMaterialEntryCount);
  // The indices follow from the layout: heading 0, GS at 1 to 18, separator 19, heading 20, GSRC
  // at 21 to 26, separator 27, heading 28, and so on up to heading 82 with entries 83 to 92.
  const std::vector<std::pair<size_t, std::string>> headings = {
      {0, " ==== Gleisschotter, neu ===="},          {20, " ====  Gleisschotter, aufbereitet ===="},
      {28, " ==== Korngemische Brechkorn ===="},      {38, " ==== Korngemische Rundkorn ===="},
      {48, " ==== Korngemische RC ===="},             {58, " ==== Korngemische Brechkorn alt ===="},
      {70, " ==== Korngemische Rundkorn alt ===="},  {82, " ==== Korngemische RC alt ===="}};
  for (const auto& [index, text] : headings) EXPECT_EQ(entries[index], text);

  int headingCount = 0, separatorCount = 0;
  std::vector<std::string> ids;
  for (const std::string& entry : entries) {
    // A separator is exactly one blank. A heading also begins with a blank but is longer, so the
    // order of these checks matters.
    if (entry == " ") {
      ++separatorCount;
    } else if (entry[0] == ' ') {
      ++headingCount;
    } else {
      CMatDef m;
      m.Parse(entry);
      EXPECT_TRUE(m.HasName()) << entry;
      // A built-in entry has nothing after its sixth brace group, and its fourth group, token 3,
      // holds four empty fields.
      EXPECT_EQ(StrGetToken(entry, "{", "}", 6), "") << "no requirement lines: " << entry;
      EXPECT_EQ(StrGetToken(entry, "{", "}", 3), "||||") << entry;
      // Every sieve tower gives at least its smallest and largest sieve.
      std::vector<std::string> sieves;
      // The tower must split and sort successfully and give at least seven sieves.
      EXPECT_TRUE(SplitSortSieveList(sieves, m.GetValue("SIEBTURM"), " "));
      EXPECT_GE(sieves.size(), 7u) << entry;
      ids.push_back(m.GetValue("ID"));
    }
  }
  EXPECT_EQ(headingCount, 8);
  EXPECT_EQ(separatorCount, 7);
  EXPECT_EQ(ids, ExpectedIds());
  // The list ends with a definition, never with a separator.
  EXPECT_NE(entries.back(), " ");
}

TEST(BuiltinMaterials, EntriesTextForText) {
  const std::map<std::string, std::string> expected = {
      {"SDM-DBDBDB-GS-0001",
       "{0}{SDM-DBDBDB-GS-0001|31,5/63 Gleisschotter (neu) - Nasssiebung*3* DIN EN 13450 / DBS 918061 August 2006|"
       "0.063 0.5 22.4 31.5 40.0 50.0 63.0 80.0}{1|0.02|90.0}{||||}{0.063|1.0_LE|0.063 (GS)|1||1||"
       "@22.4|0-5|Kornscheide (GS)|1||1||@31.5|1-25|Überkorn (GS)|1||1||@40|30-65|0. Zwischensieb (GS)|1||1||"
       "@50|65-99|1. Zwischensieb (GS)|1||1||@63|97-99|2. Zwischensieb (GS)|1||1||@80|100_EQ|3. Zwischensieb (GS)|1||1||"
       "@31.5|50_GE|4. Zwischensieb (GS)|1|1|1||63}{[VA_GS_KORNFORM|5-30][VA_GS_LAENGER100|6_LE][VA_GS_WASSER|0,5_LE]"
       "[VA_GS_KRISTALL|3,0_LT_D|22.4][VA_GS_REINHEIT|1.0_LE][VA_GS_PLATTIGKEIT|0-35]}"},
      {"SDM-DBDBDB-GS-0012",
       "{0}{SDM-DBDBDB-GS-0012|31,5/63 Gleisschotter (neu) - S - Trockensiebung*2* DBS 918 061 August 2006|"
       "0.5 22.4 31.5 40.0 50.0 63.0 80.0}{1|0.02|90.0}{||||}{0.5|1.0_LE|Unterkorn (GS)|1||1||"
       "@22.4|0-5|Kornscheide (GS)|1||1||@31.5|1-25|Überkorn (GS)|1||1||@40|30-65|0. Zwischensieb (GS)|1||1||"
       "@50|65-100|1. Zwischensieb (GS)|1||1||@63|97-100|2. Zwischensieb (GS)|1||1||@80|100_EQ|3. Zwischensieb (GS)|1||1||"
       "@31.5|50_GE|4. Zwischensieb (GS)|1|1|1||63}{[VA_GS_KORNFORM|5-30][VA_GS_LAENGER100|6_LE][VA_GS_WASSER|0,5_LE]"
       "[VA_GS_KRISTALL|3,0_LT_D|22.4][VA_GS_REINHEIT|0.5_LE][VA_GS_PLATTIGKEIT|0-35]}"},
      {"SDM-DBDBDB-GSRC-0024",
       "{0}{SDM-DBDBDB-GSRC-0024|22,4/63 Gleisschotter (aufbereitet) - Trockensiebung*2* DBS 918 061|"
       "0.5 22.4 31.5 40.0 50.0 63.0 80.0}{1|0.02|90.0}{||||}{0.5|1.0_LE|Unterkorn (GS)|1||1||"
       "@22.4|0-5|Kornscheide (GS)|1||1||@31.5|1-25|Überkorn (GS)|1||1||@40|30-65|0. Zwischensieb (GS)|1||1||"
       "@50|65-100|1. Zwischensieb (GS)|1||1||@63|97-100|2. Zwischensieb (GS)|1||1||@80|100_EQ|3. Zwischensieb (GS)|1||1||"
       "@31.5|50_GE|4. Zwischensieb (GS)|1|1|1||63}{[VA_GS_UMWELT|][VA_GS_KORNFORM|5-30][VA_GS_LAENGER100|6_LE]"
       "[VA_GS_REINHEIT|1.0_LE][VA_GS_PLATTIGKEIT|0-35]}"},
      {"SDM-DBDBDB-BK-0101",
       "{0}{SDM-DBDBDB-BK-0101|KG1 (0/32)|0.02 0.063 0.125 0.25 0.5 1 2 4 8 16 31.5 45}{1|0.02|45}{||||}"
       "{0.02|3_LE||1||1||@0.063|5_LE||1||1||@0.125|7-17||1||1||@0.25|12-32||1||1||@0.5|23-43||1||1||"
       "@1|32-53||1||1||@2|40-60||1||1||@4|50-71||1||1||@8|62-82||1||1||@10|85_LE||1||1||@16|73-92||1||1||"
       "@31.5|85-99||1||1||}{[VA_GS_KORNFORM|]}"},
      {"SDM-DBDBDB-RK-0205",
       "{0}{SDM-DBDBDB-RK-0205|KG2 (0/32)|0.063 0.5 1 2 4 8 16 31.5 45}{1|0.02|45}{||||}"
       "{0.063|5_LE||1||1||@0.5|5-35||1||1||@1|9-40||1||1||@2|16-47||1||1||@4|22-60||1||1||@8|35-68||1||1||"
       "@16|55-85||1||1||@31.5|90-99||1||1||}{[VA_GS_KORNFORM|]}"},
      {"SDM-DBDBDB-RC-0314",
       "{0}{SDM-DBDBDB-RC-0314|KG2 (0/56) nach dem Zv|0.063 0.5 1 2 4 5.6 8 11.2 16 22.4 31.5 45 56 63 80}"
       "{1|0.063|80}{||||}{0.063|7_LE||1||1||@1|5-35||1||1||@2|9-40||1||1||@4|16-47||1||1||@8|22-60||1||1||"
       "@16|35-68||1||1||@31.5|55-85||1||1||@56|90-99||1||1||}{[VA_GS_KORNFORM|]}"},
      {"SDM-DBDBDB-BK-0025",
       "{0}{SDM-DBDBDB-BK-0025|KG1  |0.02 0.063 0.125 0.25 2.0 5.6 8.0 11.2 16.0 22.4 31.5 45.0 56.0 63.0 90.0}"
       "{1|0.02|90.0}{||||}{0.02|3_LE||1||1||@0.063|5_LE||1||1||@31.5|15_LE||1|1|1||63.0@0.125|7_GE||1||1||"
       "@2.0|40-60||1||1||@10|85_LE||1||1||}{[VA_GS_KORNFORM|]}"},
      {"SDM-DBDBDB-RK-1033",
       "{0}{SDM-DBDBDB-RK-1033|KG1, eingeb. Zust.,  ohne Schlämmanalyse|"
       "0.02 0.063 0.125 0.25 0.5 1.0 2.0 4.0 8.0 16.0 31.5 45.0 63.0}{1|0.02|90.0}{||||}"
       "{31.5|15_LE||1|1|1||63.0@0.125|7_GE||1||1||@2.0|40_GE||1||1||@10|85_LE||1||1||}{[VA_GS_KORNFORM|]}"},
      {"SDM-DBDBDB-RC-0041",
       "{0}{SDM-DBDBDB-RC-0041|KG2  |0.063  0.25 2.0 5.6 8.0 11.2 16.0 22.4 31.5 45.0 56.0 63.0}{1|0.02|90.0}{||||}"
       "{0.063|5_LE||1||1||@45.0|20_LE||1|1|1||63.0@10|85_LE||1||1||}{[VA_RCZUS|][VA_GS_KORNFORM|]}"},
  };
  size_t found = 0;
  for (const std::string& entry : BuiltinMaterialEntries()) {
    // The ID is the first '|' field of brace group 1. Headings give no ID in the map and are
    // skipped, so an expected ID that is missing leaves found below the map's size.
    const std::string id = StrGetField(StrGetToken(entry, "{", "}", 1), '|', 0);
    auto it = expected.find(id);
    if (it == expected.end()) continue;
    EXPECT_EQ(entry, it->second);
    ++found;
  }
  EXPECT_EQ(found, expected.size());
}

TEST(BuiltinMaterials, DoubleBlankTowersKeepAllSieves) {
  for (const char* id : {"SDM-DBDBDB-BK-0029", "SDM-DBDBDB-BK-0030", "SDM-DBDBDB-RC-0041", "SDM-DBDBDB-RC-0042"}) {
    for (const std::string& entry : BuiltinMaterialEntries()) {
      CMatDef m;
      m.Parse(entry);
      if (m.GetValue("ID") != id) continue;
      // A tower such as RC-0041's "0.063  0.25 2.0 ..." holds a double blank. After sorting and
      // joining with ";", the empty piece must not drop a sieve, so the text must begin
      // "0.063;0.25;2.0;". rfind with start 0 is a prefix test.
      const std::string tower = SortSieveListAscending(m.GetValue("SIEBTURM"), " ", ";");
      EXPECT_EQ(tower.rfind("0.063;0.25;2.0;", 0), 0u) << id << ": " << tower;
    }
  }
}

TEST(ReadMaterialDefs, FileDefinitionsThenBuiltins) {
  TempFolder data;
  InstallFixture(data, "material_def.dat");
  // The stale entry shows that the list is replaced rather than appended to. The error text shows
  // that a successful read leaves it alone.
  std::vector<std::string> list{"stale"};
  std::string error = "untouched";
  ASSERT_TRUE(ReadMaterialDefs(data.path(), list, error));
  EXPECT_EQ(error, "untouched");
  // The fixture yields three entries, the empty line included, ahead of all the built-ins.
  ASSERT_EQ(list.size(), 3u + kBuiltinMaterialEntryCount);
  // Trimmed, decoded from code page 1252.
  EXPECT_EQ(list[0],
            "{0}{SDM-230415123059123-A|Kies 2/8 gewäschen|0.063 2 4 8 11.2|||}{1|0.063|16}"
            "{Kies|TL Gestein-StB|WPK|12,50 €|2023-01-01}{2|10-30||1||1||}{[VA_KORNF|SI20][VA_PLATT|FI20]}{}");
  // An empty line between the markers stays in the list as an empty string.
  EXPECT_EQ(list[1], "");  // an empty line is an empty entry
  EXPECT_EQ(list[2], "{0}{SDM-230416080000000-B|Sand 0/2 Trockensiebung|0.063 0.25 1 2}{1|0.063|4}{Sand|||}{}{}");
  EXPECT_TRUE(std::equal(BuiltinMaterialEntries().begin(), BuiltinMaterialEntries().end(), list.begin() + 3));
  for (const auto& entry : list) EXPECT_EQ(entry.find("DROPPED"), std::string::npos);

  CMatDef own;
  own.Parse(list[0]);
  // GRUNDPR is the fourth field of group 3, decoded so that the euro sign survives.
  EXPECT_EQ(own.GetValue("GRUNDPR"), "12,50 €");
  EXPECT_EQ(own.GetSideTestEntry("VA_PLATT"), "VA_PLATT|FI20");
}

// The markers alone, as another tool writes them, and the empty list as this
// program writes it (the form a new plant starts with).
TEST(ReadMaterialDefs, OnlyMarkersGiveTheBuiltins) {
  TempFolder data;
  fs::create_directories(data / "matdef");
  const fs::path file = data.path() / "matdef" / "material_def.dat";
  // LF line ends and a missing final newline still count as markers.
  std::ofstream(file, std::ios::binary) << "DATA_START\nDATA_STOP";
  std::vector<std::string> list;
  std::string error;
  ASSERT_TRUE(ReadMaterialDefs(data.path(), list, error));
  EXPECT_EQ(list, BuiltinMaterialEntries());

  // The written form uses CRLF and starts with a version line, yet it reads back to the built-ins
  // alone.
  ASSERT_TRUE(platform::WriteTextFile(file, MaterialDefFileText({})));
  EXPECT_EQ(platform::ReadFileBytes(file), "VERSION=001\r\nDATA_START\r\nDATA_STOP\r\n");
  ASSERT_TRUE(ReadMaterialDefs(data.path(), list, error));
  EXPECT_EQ(list, BuiltinMaterialEntries());
}

TEST(ReadMaterialDefs, MissingOrBrokenFiles) {
  struct Case {
    // A null fixture means no file is installed at all, so the missing-file message is expected.
    const char* fixture;  // nullptr: no file
    std::string error;
    std::vector<std::string> list;
  } cases[] = {
      {nullptr, "Keine Datei mit selbstdef. Materialien vorhanden!", {}},
      {"no_start.dat", "Datei mit selbstdef. Materialien fehlerhaft!\nStart-Markierung fehlt!", {}},
      // A stop marker after a blank is no marker: it is kept as an entry, trimmed.
      {"no_stop.dat", "Datei mit selbstdef. Materialien fehlerhaft!\nStopp-Markierung fehlt!",
       {"{0}{SDM-X|Y|1 2}", "DATA_STOP"}},
  };
  // Each case gets a fresh folder because InstallFixture cannot overwrite an existing file.
  for (const auto& c : cases) {
    TempFolder data;
    if (c.fixture) InstallFixture(data, c.fixture);
    // On failure the stale entry is gone. The list then holds only what was read before the error:
    // nothing, or the no_stop file's two entries.
    std::vector<std::string> list{"stale"};
    std::string error;
    EXPECT_FALSE(ReadMaterialDefs(data.path(), list, error));
    // Each text names the file it looked for (before, without a path); a
    // missing one also says what an empty one holds.
    EXPECT_EQ(error.rfind(c.error + ("\n" + MaterialDefFilePath(data.path()).string()), 0), 0u) << error;
    // Only the missing-file text explains what an empty file holds, by naming both markers.
    EXPECT_EQ(error.find("DATA_START und DATA_STOP") != std::string::npos, c.fixture == nullptr) << error;
    EXPECT_EQ(list, c.list);
  }
}

// The five inputs come first, then the expected return value and the five fields after the call.
// The time always enters as "t".
struct FillCase {
  const char* id;
  const char* name;
  const char* kind;
  const char* standard;
  const char* testType;
  bool result;
  const char* nameAfter;
  const char* kindAfter;
  const char* standardAfter;
  const char* testTypeAfter;
  const char* timeAfter;
};

TEST(FillBuiltinMaterialTexts, CompletesBuiltinTexts) {
  const char* wpk = "Werkseigene Produktionskontrolle";
  // The "*n*" suffix is cut from the name and the standard after it is taken over. A trailing
  // "August 2006" sets the time to "2006-08-01", while no date leaves "t". The kind comes from the
  // ID's part: GS gives Gleisschotter, BK gives Brechkorn even over "Sand", and RC gives
  // Recycling. A given test type such as "WPK" stays, and an empty one gets wpk.
  const FillCase cases[] = {
      {"SDM-DBDBDB-GS-0001", "31,5/63 Gleisschotter (neu) - Nasssiebung*3* DIN EN 13450 / DBS 918061 August 2006", "",
       "", "", true, "31,5/63 Gleisschotter (neu) - Nasssiebung", "Gleisschotter", "DIN EN 13450 / DBS 918061", wpk,
       "2006-08-01"},
      {"SDM-DBDBDB-GS-0013", "22,4/63 Gleisschotter (neu) - Nasssiebung*2* DBS 918 061", "", "", "", true,
       "22,4/63 Gleisschotter (neu) - Nasssiebung", "Gleisschotter", "DBS 918 061", wpk, "t"},
      {"SDM-DBDBDB-GS-0007", "31,5/63 Gleisschotter (neu) - Nasssiebung*2* DBS 918 061 August 2006", "", "", "", true,
       "31,5/63 Gleisschotter (neu) - Nasssiebung", "Gleisschotter", "DBS 918 061", wpk, "2006-08-01"},
      {"SDM-DBDBDB-GSRC-0019", "31,5/63 Gleisschotter (aufbereitet) - Nasssiebung*3* DIN EN 13450 / DBS 918061 August 2006",
       "", "", "", true, "31,5/63 Gleisschotter (aufbereitet) - Nasssiebung", "Gleisschotter",
       "DIN EN 13450 / DBS 918061", wpk, "2006-08-01"},
      {"SDM-DBDBDB-BK-0101", "KG1 (0/32)", "Sand", "", "", true, "KG1 (0/32)", "Brechkorn", "", wpk, "t"},
      {"SDM-DBDBDB-RC-0301", "KG1 (0/32)", "", "", "WPK", true, "KG1 (0/32)", "Recycling", "", "WPK", "t"},
      // The plant's own definitions are judged by their names alone.
      {"SDM-230415123059123-A", "Schotter Gleisschotter DBS 918 061", "", "x", "", true, "Schotter Gleisschotter ",
       "Gleisschotter", "DBS 918 061", "", "t"},
      {"SDM-230415123059123-A", "DBS 918 061 Schotter", "", "", "", false, "DBS 918 061 Schotter", "", "", "", "t"},
      {"", "", "", "", "", false, "", "", "", "", "t"},
  };
  for (const auto& c : cases) {
    // The time starts as "t", so a case that sets no date shows it unchanged.
    std::string name = c.name, kind = c.kind, standard = c.standard, testType = c.testType, time = "t";
    EXPECT_EQ(FillBuiltinMaterialTexts(c.id, name, kind, standard, testType, time), c.result) << c.id << " " << c.name;
    EXPECT_EQ(name, c.nameAfter) << c.id;
    EXPECT_EQ(kind, c.kindAfter) << c.id;
    EXPECT_EQ(standard, c.standardAfter) << c.id;
    EXPECT_EQ(testType, c.testTypeAfter) << c.id;
    EXPECT_EQ(time, c.timeAfter) << c.id;
  }
}

// A name holding two standards is cut down to before the earlier one at once:
// cut by the one found first only, its records' names would be cut again at
// every load.
TEST(FillBuiltinMaterialTexts, ANameWithTwoStandardsIsCutOnceAndForAll) {
  // Example: "Kies DBS 918 061 Los 2 DIN EN 13450 / DBS 918061" is cut before the earlier
  // standard, giving "Kies " and "DBS 918 061". It has no date, so the time stays "t".
  const struct {
    const char* name;
    const char* nameAfter;
    const char* standardAfter;
    const char* timeAfter;
  } cases[] = {
      {"Kies DBS 918 061 Los 2*2* DBS 918 061 August 2006", "Kies ", "DBS 918 061", "2006-08-01"},
      {"Kies DBS 918 061 Los 2 DIN EN 13450 / DBS 918061", "Kies ", "DBS 918 061", "t"},
      {"DBS 918 061 Kies*2* DBS 918 061 August 2006", "DBS 918 061 Kies", "DBS 918 061", "2006-08-01"},
  };
  for (const auto& c : cases) {
    std::string name = c.name, kind = "Sand", standard, testType, time = "t";
    EXPECT_TRUE(FillBuiltinMaterialTexts("SDM-230415123059123-A", name, kind, standard, testType, time)) << c.name;
    EXPECT_EQ(name, c.nameAfter);
    EXPECT_EQ(standard, c.standardAfter) << c.name;
    EXPECT_EQ(time, c.timeAfter) << c.name;
    // The second call on the cut name must report no change, which shows that the cut is final.
    EXPECT_FALSE(FillBuiltinMaterialTexts("SDM-230415123059123-A", name, kind, standard, testType, time)) << c.name;
  }
}

TEST(FillBuiltinMaterialTexts, SecondCallChangesNothingButTheMixtureKind) {
  for (const std::string& entry : BuiltinMaterialEntries()) {
    // A leading blank marks both headings and separators, so only definitions are fed to the call.
    if (entry[0] == ' ') continue;
    CMatDef m;
    m.Parse(entry);
    std::string name = m.GetValue("BEZEICHNUNG"), kind = m.GetValue("SPEZ_1"), standard = m.GetValue("SPEZ_2"),
                testType = m.GetValue("SPEZ_3"), time = m.GetValue("CTIME");
    const std::string id = m.GetValue("ID");
    // "-GS" matches both the GS and the GSRC IDs; every other ID is a mixture, and only mixtures
    // make the call return true.
    const bool mixture = id.find("-GS") == std::string::npos;
    EXPECT_EQ(FillBuiltinMaterialTexts(id, name, kind, standard, testType, time), mixture) << id;
    EXPECT_EQ(name, m.GetValue("BEZEICHNUNG"));
    EXPECT_EQ(kind, m.GetValue("SPEZ_1"));
    EXPECT_EQ(standard, m.GetValue("SPEZ_2"));
    // The test type is not compared with the stored value; it must only come back non-empty.
    EXPECT_FALSE(testType.empty());
  }
}

}  // namespace
