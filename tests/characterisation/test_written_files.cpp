// Every file the program writes, byte for byte, from the demo installation
// and from the record fixtures: the record file "data.db", the transfer file,
// the month archives, the statistics files, the hand-off file of the sieve
// program, the mixture start file and the raw text of the record editor; and
// the fields of a new record of every built-in and demo material. The files
// under tests/fixtures/characterisation/files/ hold them (golden.h says how to
// write them anew).
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characterisation/golden.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "records/archive.h"
#include "records/matdef.h"
#include "records/matdef_file.h"
#include "records/mixturestartfile.h"
#include "records/newrecord.h"
#include "records/recordfile.h"
#include "records/recordtext.h"
#include "records/sievehandoff.h"
#include "records/statisticsfile.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "records/versuch.h"
#include "fixtures/statistics/statistics_records.h"
#include "support/folder_snapshot.h"
#include "support/local_time.h"
#include "support/temp_folder.h"
#include "tools/demo_installation.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = PRAVIK_FIXTURES;
constexpr char kCreated[] = "250601120000";

std::vector<const CVersuch*> AllOf(const RecordList& records) {
  std::vector<const CVersuch*> pointers;
  for (const auto& r : records) pointers.push_back(r.get());
  return pointers;
}

std::string Bytes(const fs::path& file) { return golden::ReadBytes(file).value_or("<not written>"); }

// The first characters of the material ID: the statistics of one material.
std::string MaterialOf(const CVersuch& record) { return record.GetMaterialId(); }

// Every format written from the records, as `source`/<file>, at the pinned clock.
void ExpectEveryFormat(const std::string& source, const RecordList& records) {
  SCOPED_TRACE(source);
  ASSERT_FALSE(records.empty());
  const std::vector<const CVersuch*> all = AllOf(records);
  TempFolder out;

  ASSERT_TRUE(WriteRecordFile(all, out / kRecordFileName));
  golden::Expect(source + "/data.db", Bytes(out / kRecordFileName));

  ASSERT_TRUE(WriteTransferFile(out / "export.xml", all, kCreated, "export.xml"));
  golden::Expect(source + "/export.xml", Bytes(out / "export.xml"));

  std::map<std::string, std::vector<const CVersuch*>> months;
  for (const CVersuch* r : all) months[MonthKey(*r)].push_back(r);
  for (const auto& [month, set] : months) {
    const std::string name = "arch_" + (month.empty() ? std::string("none") : month) + ".xml";
    ASSERT_TRUE(WriteArchiveFile(out / name, set, kCreated));
    golden::Expect(source + "/archive/" + name, Bytes(out / name));
  }

  // One material statistic per material, the first record its reference;
  // one period statistic of all records. Each in a data folder of its own,
  // as the clock stands still.
  int made = 0;
  auto save = [&](const std::function<StatisticsFile(const fs::path&, std::time_t)>& make) {
    const fs::path data = out / ("data" + std::to_string(++made));
    ASSERT_TRUE(platform::CreateFolder(data / "stat"));
    const std::optional<fs::path> written = SaveStatisticsFile([&](std::time_t now) { return make(data, now); });
    ASSERT_TRUE(written);
    golden::Expect(source + "/stat/" + std::to_string(made) + "_" + written->filename().string(), Bytes(*written));
  };
  std::map<std::string, std::vector<const CVersuch*>> materials;
  for (const CVersuch* r : all) materials[MaterialOf(*r)].push_back(r);
  for (const auto& [material, set] : materials) {
    const std::string selection = "M|" + material + "|" + set.front()->GetValue(1, 16) + "|" +
                                  set.front()->GetValue(1, 15) + "|20000101|20301231|0|0|0|||";
    save([&](const fs::path& data, std::time_t now) {
      return WriteMaterialStatistics(set, selection, *set.front(), data, now);
    });
  }
  save([&](const fs::path& data, std::time_t now) {
    return WritePeriodStatistics(all, "T|12|12|34|20000101|20301231|0|0|0|||", data, now);
  });

  std::string handOffs, rawTexts;
  for (const CVersuch* r : all) {
    ASSERT_TRUE(platform::WriteTextFile(out / kSieveHandOffFileName, FormatSieveHandOff(MakeSieveHandOff(*r).fields)));
    handOffs += "==== " + r->GetValue(0, 0) + "\r\n" + Bytes(out / kSieveHandOffFileName);
    rawTexts += "==== " + r->GetValue(0, 0) + "\r\n" + RecordToRawText(*r);
  }
  golden::Expect(source + "/sieb.tmp", handOffs);
  golden::Expect(source + "/raw_text.txt", rawTexts);

  const MixtureStartFile mixture = MakeMixtureStartFile(all, platform::Now());
  ASSERT_TRUE(platform::WriteTextFile(out / kMixtureStartFileName, mixture.text));
  golden::Expect(source + "/tmp.pvm", "entries " + std::to_string(mixture.entries) + ", skipped " +
                                          std::to_string(mixture.skipped) + "\r\n" +
                                          Bytes(out / kMixtureStartFileName));
}

RecordList ReadRecords(const fs::path& file) {
  RecordList records;
  EXPECT_TRUE(ReadRecordFile(file, records)) << file;
  return records;
}

}  // namespace

// The demo installation as it is written, and every format of its records.
TEST(WrittenFiles, DemoInstallation) {
  PinnedClock clock(2025, 6, 1);
  TempFolder program;
  const fs::path data = program / "demo-data";
  ASSERT_TRUE(demo::MakeDemoInstallation(program.path(), data).ok);
  for (auto [name, bytes] : FolderSnapshot(program.path())) {
    if (bytes == "<dir>") continue;
    StrReplace(bytes, data.string(), "<data folder>");
    golden::Expect("files/demo/installation/" + name, bytes);
  }
  ExpectEveryFormat("files/demo", ReadRecords(data / kRecordFileName));
}

// Every format of the records of each fixture record file and transfer file,
// and of the statistics fixtures.
TEST(WrittenFiles, Fixtures) {
  PinnedClock clock(2025, 6, 1);
  for (const char* file : {"mainview/data.db", "datafolder/full/data.db", "datafolder/tmp_only/data_tmp.db",
                           "evaluation/armourstone/data.db", "evaluation/ballast/data.db",
                           "evaluation/bruchflaechigkeit/data.db", "evaluation/concrete/data.db",
                           "evaluation/datafolder/data.db", "evaluation/sidetests/data.db", "recordfile/all_bytes.db"}) {
    std::string name = file;
    StrReplace(name, "/", "_");
    ExpectEveryFormat("files/fixtures/" + name, ReadRecords(kFixtures / file));
  }
  for (const char* file : {"transfer/export.xml", "transfer/arch_202103.xml"}) {
    RecordDocument document = ReadRecordFileBytes(Bytes(kFixtures / file), file == std::string("transfer/export.xml")
                                                                                 ? kTransferRoot
                                                                                 : kArchiveRoot,
                                                  KnownIds([](const std::string&) { return false; }));
    ASSERT_EQ(document.error, RecordDocumentError::kNone) << file;
    std::string name = file;
    StrReplace(name, "/", "_");
    ExpectEveryFormat("files/fixtures/" + name, document.records);
  }
  ExpectEveryFormat("files/fixtures/statistics_records", statfix::FixtureRecords());
}

// The fields of a new record of every built-in material and of every demo
// material, in the record file's form.
TEST(WrittenFiles, NewRecordOfEveryMaterial) {
  PinnedClock clock(2025, 6, 1);
  std::vector<std::string> definitions = BuiltinMaterialEntries();
  for (const std::string& own : demo::DemoMaterialDefinitions()) definitions.push_back(own);
  std::string text;
  int serial = 0;
  for (const bool wet : {true, false}) {
    for (const std::string& definition : definitions) {
      CMatDef material;
      ASSERT_TRUE(material.Parse(definition)) << definition;
      NewRecordOrigin origin;
      origin.plant = {"12", "Schotterwerke Süd", "34", "Kieswerk Au", "AU"};
      origin.number = std::to_string(++serial);
      origin.recordId = "12-34-250601120000" + std::to_string(serial);
      origin.today = "20250601";
      origin.sieving.wetByDefault = wet ? 1 : 0;
      CVersuch record;
      CreateNewRecordFields(record, material, origin);
      text += RecordText(record, false);
    }
  }
  golden::Expect("files/new_records.txt", text);
}
