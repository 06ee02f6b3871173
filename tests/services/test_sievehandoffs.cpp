// The hand-offs of a data folder to the sieve program, decided without a
// window: a hand-off written only over what the question showed, copies of
// a hand-off that cannot be read, and the hand-offs of a computer that was
// restarted before its sieve program wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/sievehandoff.h"
#include "records/sievepending.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/sievehandoffs.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(PRAVIK_FIXTURES) / "sievehandoff";

using Kind = SieveHandOffs::Verdict::Kind;

// A data folder with the records of the list, seen from one computer at a time.
class Lab {
 public:
  Lab() {
    app_.m_Settings.m_DataFolder = data_.path();
    app_.m_Settings.m_IniPath = data_ / "pravik.ini";
    fs::create_directories(PendingSieveHandOffFolder(data_.path()));
    for (const char* number : {"12-34-2505", "12-34-2506", "12-34-2507"}) records_.emplace(number, Record(number));
  }

  const fs::path& data() const { return data_.path(); }
  fs::path File() const { return data_ / kSieveHandOffFileName; }
  const CVersuch& Of(const std::string& number) const { return records_.at(number); }
  std::string IdOf(const std::string& number) const { return Of(number).GetField(0); }
  CPravikApp& app() { return app_; }

  SieveHandOffs Desk(const SieveComputer& computer) {
    return SieveHandOffs(app_, computer, [this](const std::string& id) -> const CVersuch* {
      for (const auto& [number, record] : records_)
        if (record.GetField(0) == id) return &record;
      return nullptr;
    });
  }

  // The computer's hand-off of the record, kept and in "sieb.tmp", its
  // program named in "laeuft", as the computer leaves it when it is closed.
  PendingSieveHandOff HandOff(const std::string& number, const SieveProgramRun& run) {
    PendingSieveHandOff pending{run, "20261213103000", MakeSieveHandOff(Of(number))};
    EXPECT_TRUE(platform::WriteFileAtomic(KeptPath(number, run.computer), FormatPendingSieveHandOff(pending)));
    EXPECT_TRUE(platform::WriteFileAtomic(File(), pending.FileBytes()));
    app_.WriteProfileString("Siebprogramm", "laeuft", FormatSieveProgramRun(run));
    return pending;
  }
  fs::path KeptPath(const std::string& number, const std::string& computer) const {
    return PendingSieveHandOffPath(data(), IdOf(number), computer);
  }
  // What the sieve program writes back for the hand-off: its own line 03
  // and the status of the sieving.
  static std::string Results(const PendingSieveHandOff& pending, const std::string& field3) {
    SieveHandOffLines fields = pending.handOff.fields;
    fields[3] = field3;
    StrReplace(fields[29], "[VA_SIEBL:0]", "[VA_SIEBL:8]", true);
    return platform::EncodeText(FormatSieveHandOff(fields));
  }
  std::string FileBytes() const { return platform::ReadFileBytes(File()).value_or("<none>"); }

 private:
  static CVersuch Record(const std::string& number) {
    const SieveReturnFile file = ReadSieveReturn(platform::ReadFileBytes(kFixtures / "handed_off.tmp"));
    CVersuch record;
    for (int field = 0; field < CVersuch::kFieldCount; ++field)
      record.SetField(field, file.fields[static_cast<size_t>(field)]);
    record.SetField(0, number + "0101");
    record.SetValue(1, 0, number);
    record.SetField(29, "[VA_GRUND:8][VA_SIEBL:0]");
    return record;
  }

  TempFolder data_;
  CPravikApp app_;
  std::map<std::string, CVersuch> records_;
};

SieveComputer Computer(const std::string& name, const std::string& boot) {
  return {name, boot, [](long) { return std::string(); }};
}

const SieveProgramRun kRunOfPc1{"pc1", 4711, "boot-1/99"};
const SieveProgramRun kRunOfPc3{"pc3", 4712, "boot-3/99"};

}  // namespace

// pc2's lab reads the question about pc1's hand-off of 2505 for a while and
// answers "Ja". What happened meanwhile decides: results written (in a new
// file or into the same one at the same size) or another computer's
// hand-off are not written over, and are what the file offers then; a file
// removed or left as it was takes the hand-off.
TEST(SieveHandOffs, AHandOffIsWrittenOnlyOverWhatTheQuestionShowed) {
  struct Case {
    const char* name;
    std::function<void(Lab&, const PendingSieveHandOff&)> meanwhile;
    bool written;
    Kind offered;          // what the file offers afterwards, when not written
    const char* computer;  // whose hand-off it names
  };
  const std::string field3 = "0|99.9;88.8;0.5|45;31.5;< 31.5|Siebung A";
  const Case cases[] = {
      {"pc1's results in a new file",
       [&](Lab& lab, const PendingSieveHandOff& pc1) {
         ASSERT_TRUE(platform::WriteFileAtomic(lab.File(), Lab::Results(pc1, field3)));
       },
       false, Kind::kChanged, "pc1"},
      {"pc1's results written into the file, of the same size",
       [&](Lab& lab, const PendingSieveHandOff& pc1) {
         std::string results = pc1.FileBytes();
         results[results.find("\r\n04~") - 1] ^= 1;  // the last character of line 03
         ASSERT_EQ(results.size(), lab.FileBytes().size());
         ASSERT_TRUE(platform::WriteFileBytes(lab.File(), results));
       },
       false, Kind::kChanged, "pc1"},
      {"pc3 hands off 2507", [](Lab& lab, const PendingSieveHandOff&) { lab.HandOff("12-34-2507", kRunOfPc3); },
       false, Kind::kLeftAlone, "pc3"},
      {"the file removed", [](Lab& lab, const PendingSieveHandOff&) { fs::remove(lab.File()); }, true, Kind::kNone,
       ""},
      {"nothing", [](Lab&, const PendingSieveHandOff&) {}, true, Kind::kNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    const PendingSieveHandOff pc1 = lab.HandOff("12-34-2505", kRunOfPc1);
    SieveHandOffs desk = lab.Desk(Computer("pc2", "boot-2"));
    const SieveHandOffs::Look look = desk.LookBeforeHandOff(lab.Of("12-34-2506"));
    ASSERT_TRUE(look.ask);
    ASSERT_EQ(look.run, kRunOfPc1);
    EXPECT_FALSE(look.written);
    c.meanwhile(lab, pc1);
    const std::string meanwhile = lab.FileBytes();
    const SieveHandOffs::Writing writing = desk.WriteHandOff(lab.Of("12-34-2506"), look);
    const fs::path kept = lab.KeptPath("12-34-2506", "pc2");
    if (c.written) {
      EXPECT_EQ(writing.outcome, SieveHandOffs::Written::kWritten);
      EXPECT_EQ(SieveReturnRecordId(lab.FileBytes()), lab.IdOf("12-34-2506"));
      EXPECT_TRUE(fs::exists(kept));
      continue;
    }
    EXPECT_EQ(writing.outcome, SieveHandOffs::Written::kChangedMeanwhile);
    EXPECT_EQ(lab.FileBytes(), meanwhile);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(lab.KeptPath("12-34-2505", "pc1")));
    const SieveHandOffs::Verdict verdict = desk.JudgeFile();
    EXPECT_EQ(verdict.kind, c.offered);
    EXPECT_EQ(verdict.name.computer, c.computer);
  }
}
