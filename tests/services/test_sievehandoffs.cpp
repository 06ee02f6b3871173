// The hand-offs of a data folder to the sieve program, decided without a
// window: a hand-off written only over what the question showed, copies of
// a hand-off that cannot be read, and the hand-offs of a computer that was
// restarted before its sieve program wrote.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
#include "records/sievehandoff.h"
#include "records/sievepending.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/sievehandoffs.h"
#include "services/sysfuncs.h"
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

  SieveHandOffs Desk() {
    return SieveHandOffs(
        app_,
        [this](const std::string& id) -> const CVersuch* {
          for (const auto& [number, record] : records_)
            if (record.GetField(0) == id) return &record;
          return nullptr;
        },
        [this] {
          std::vector<std::string> ids;
          for (const auto& [number, record] : records_) ids.push_back(record.GetField(0));
          return ids;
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
  // A record whose id is not made of its test number.
  void Add(const std::string& number, const std::string& id) {
    records_.emplace(number, Record(number)).first->second.SetField(0, id);
  }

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

// This process plays a computer in a boot, which knows some earlier boots
// of its own (in its user's folder, on its own disk).
class Computer {
 public:
  Computer(const std::string& name, const std::string& boot, const std::vector<std::string>& earlierBoots = {})
      : userFolder_(platform::UserFolder()) {
    platform::SetUserFolder(disk_ / "pravik");
    SetLocalComputerNameOverride(name);
    for (const std::string& earlier : earlierBoots) {
      SetLocalBootIdOverride(earlier);
      NoteBootOfThisComputer();
    }
    SetLocalBootIdOverride(boot);
  }
  ~Computer() {
    SetLocalComputerNameOverride(std::nullopt);
    SetLocalBootIdOverride(std::nullopt);
    platform::SetUserFolder(userFolder_);
  }
  Computer(const Computer&) = delete;
  Computer& operator=(const Computer&) = delete;

 private:
  TempFolder disk_;
  fs::path userFolder_;
};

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
    const Computer pc2("pc2", "boot-2");
    SieveHandOffs desk = lab.Desk();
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

namespace {

// The ways a copy kept in "tmp" is spoiled.
struct Spoiling {
  const char* name;
  UnreadSieveHandOff::Why why;  // as the copy then reads
  void (*spoil)(const fs::path& copy);
};

void CutShort(const fs::path& copy) { fs::resize_file(copy, fs::file_size(copy) / 2); }
void RandomBytes(const fs::path& copy) {
  std::string bytes;
  for (unsigned i = 0, x = 12345; i < 600; ++i) bytes += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  ASSERT_TRUE(platform::WriteFileBytes(copy, bytes));
}
void LaterForm(const fs::path& copy) {
  std::string bytes = platform::ReadFileBytes(copy).value_or("");
  bytes.insert(bytes.find("\r\n") + 2, "Format=2\r\n");
  ASSERT_TRUE(platform::WriteFileBytes(copy, bytes));
}
void Closed(const fs::path& copy) { fs::permissions(copy, fs::perms::none); }

const Spoiling kSpoilings[] = {
    {"cut short", UnreadSieveHandOff::Why::kDamaged, CutShort},
    {"random bytes", UnreadSieveHandOff::Why::kDamaged, RandomBytes},
    {"of a later form", UnreadSieveHandOff::Why::kLaterForm, LaterForm},
    {"closed to the user", UnreadSieveHandOff::Why::kNotOpened, Closed},
};

// Reading as another user than the one who made the files: root reads a
// closed file all the same, so the tests take an ordinary user's identity
// for the files, with the folders open to it.
class AnotherUser {
 public:
  explicit AnotherUser(const Lab& lab) {
    for (const fs::path& folder : {lab.data(), PendingSieveHandOffFolder(lab.data())})
      fs::permissions(folder, fs::perms::all);
    for (const fs::path& file : {lab.File(), lab.data() / "pravik.ini"})
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    if (::geteuid() == 0) {
      ::setfsgid(65534);
      ::setfsuid(65534);
      taken_ = true;
    }
  }
  ~AnotherUser() {
    if (!taken_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  AnotherUser(const AnotherUser&) = delete;
  AnotherUser& operator=(const AnotherUser&) = delete;

 private:
  bool taken_ = false;
};

}  // namespace

// pc1 handed off 2505 and its sieve program wrote the results; the copy
// kept of the hand-off cannot be read. pc2's start offers the results all
// the same, naming pc1 and the copy with why it cannot be read; once they
// are dealt with, the copy goes with the hand-off, but for one of a later
// form, which stays for that version. An older copy of another computer's
// hand-off of the same record is never taken for it.
TEST(SieveHandOffs, ACopyThatCannotBeReadIsNamedAndGoesWithItsHandOff) {
  const std::string field3 = "0|99.9;88.8;0.5|45;31.5;< 31.5|Siebung A";
  for (const bool besideAnOlderOne : {false, true}) {
    for (const Spoiling& spoiling : kSpoilings) {
      SCOPED_TRACE(std::string(spoiling.name) + (besideAnOlderOne ? ", beside pc3's older copy" : ""));
      Lab lab;
      const fs::path older = lab.KeptPath("12-34-2505", "pc3");
      if (besideAnOlderOne) {
        lab.HandOff("12-34-2505", kRunOfPc3);
        fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(1));
      }
      const PendingSieveHandOff pc1 = lab.HandOff("12-34-2505", kRunOfPc1);
      ASSERT_TRUE(platform::WriteFileAtomic(lab.File(), Lab::Results(pc1, field3)));
      const fs::path copy = lab.KeptPath("12-34-2505", "pc1");
      spoiling.spoil(copy);
      {
        const Computer pc2("pc2", "boot-2");
        AnotherUser user(lab);
        SieveHandOffs desk = lab.Desk();
        desk.ForgetWhatIsOver();
        const SieveHandOffs::Verdict verdict = desk.JudgeFile();
        EXPECT_EQ(verdict.kind, Kind::kChanged);
        EXPECT_EQ(verdict.name.testNumber, "12-34-2505");
        EXPECT_EQ(verdict.name.computer, "pc1");
        EXPECT_TRUE(verdict.othersRun);
        EXPECT_EQ(verdict.returned.fields[3], field3);
        ASSERT_TRUE(verdict.unread);
        EXPECT_EQ(verdict.unread->path, copy);
        EXPECT_EQ(verdict.unread->why, spoiling.why);
        EXPECT_FALSE(verdict.kept);
        desk.Close(verdict);
        EXPECT_EQ(desk.JudgeFile().kind, Kind::kNone);
      }
      EXPECT_EQ(platform::PathTaken(copy), spoiling.why == UnreadSieveHandOff::Why::kLaterForm);
      EXPECT_EQ(fs::exists(older), besideAnOlderOne);
    }
  }
  // A copy deleted leaves nothing to name but the computer whose sieve
  // program was started last.
  Lab lab;
  const PendingSieveHandOff pc1 = lab.HandOff("12-34-2505", kRunOfPc1);
  ASSERT_TRUE(platform::WriteFileAtomic(lab.File(), Lab::Results(pc1, field3)));
  fs::remove(lab.KeptPath("12-34-2505", "pc1"));
  const Computer pc2("pc2", "boot-2");
  const SieveHandOffs::Verdict verdict = lab.Desk().JudgeFile();
  EXPECT_EQ(verdict.kind, Kind::kChanged);
  EXPECT_EQ(verdict.name.computer, "pc1");
  EXPECT_FALSE(verdict.unread);
}

// pc1's copy of its hand-off of 2505 cannot be read, and pc3 has handed off
// over it before anything came back. pc1's next start closes that hand-off,
// naming the record and the copy, and clears the copy; another computer's
// start leaves it, and a copy of a later form stays for that version.
TEST(SieveHandOffs, AComputerClosesItsOwnHandOffWhoseCopyCannotBeRead) {
  for (const char* starts : {"pc1", "pc2"}) {
    for (const Spoiling& spoiling : kSpoilings) {
      SCOPED_TRACE(std::string(spoiling.name) + ", then " + starts + " starts");
      Lab lab;
      lab.HandOff("12-34-2505", kRunOfPc1);
      const fs::path copy = lab.KeptPath("12-34-2505", "pc1");
      spoiling.spoil(copy);
      lab.HandOff("12-34-2507", kRunOfPc3);
      const bool closes = std::string(starts) == "pc1" && spoiling.why != UnreadSieveHandOff::Why::kLaterForm;
      {
        const Computer computer(starts, "boot-1");
        AnotherUser user(lab);
        SieveHandOffs desk = lab.Desk();
        desk.ForgetWhatIsOver();
        const SieveHandOffs::Verdict verdict = desk.JudgeFile();
        EXPECT_EQ(verdict.kind, Kind::kLeftAlone);
        desk.Close(verdict);
        const std::vector<SieveHandOffs::ClosedHandOff> closed = desk.CloseOwnHandOffsLeft();
        ASSERT_EQ(closed.size(), closes ? 1u : 0u);
        if (closes) {
          EXPECT_EQ(closed[0].name.testNumber, "12-34-2505");
          ASSERT_TRUE(closed[0].unread);
          EXPECT_EQ(closed[0].unread->path, copy);
          EXPECT_EQ(closed[0].unread->why, spoiling.why);
        }
        EXPECT_TRUE(desk.CloseOwnHandOffsLeft().empty());
      }
      EXPECT_EQ(platform::PathTaken(copy), !closes);
      EXPECT_TRUE(fs::exists(lab.KeptPath("12-34-2507", "pc3")));
    }
  }
}

// pc1 handed off 2505 and was restarted before its sieve program wrote. Its
// next start (it knows boot-1 as an earlier boot of its own) closes the
// hand-off, saying that the analysis must be entered again, clears the copy
// and does not judge the file again; with the file written over by pc3's
// hand-off meanwhile it says the results did not come back. Another
// computer, and one of the same name that never had boot-1, leave it.
TEST(SieveHandOffs, AHandOffWhoseComputerWasRestartedIsClosedThereOnly) {
  struct Case {
    const char* name;
    const char* computer;
    const char* boot;
    std::vector<std::string> earlierBoots;
    bool closes;
  };
  const Case cases[] = {
      {"pc1 after its restart", "pc1", "boot-2", {"boot-1"}, true},
      {"another computer", "pc2", "boot-7", {"boot-1"}, false},
      {"another computer of the same name", "pc1", "boot-9", {"boot-8"}, false},
  };
  for (const bool overwritten : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (overwritten ? ", the file written over by pc3" : ""));
      Lab lab;
      lab.HandOff("12-34-2505", kRunOfPc1);
      if (overwritten) lab.HandOff("12-34-2507", kRunOfPc3);
      const std::string file = lab.FileBytes();
      const fs::path copy = lab.KeptPath("12-34-2505", "pc1");
      const Computer starts(c.computer, c.boot, c.earlierBoots);
      SieveHandOffs desk = lab.Desk();
      desk.ForgetWhatIsOver();
      // Its own untouched hand-off is left to be closed with a word.
      const SieveHandOffs::Verdict verdict = desk.JudgeFile();
      EXPECT_EQ(verdict.kind, c.closes && !overwritten ? Kind::kNone : Kind::kLeftAlone);
      desk.Close(verdict);
      const std::vector<SieveHandOffs::ClosedHandOff> closed = desk.CloseOwnHandOffsLeft();
      ASSERT_EQ(closed.size(), c.closes ? 1u : 0u);
      if (c.closes) {
        EXPECT_EQ(closed[0].why, overwritten ? SieveHandOffs::ClosedHandOff::Why::kOverwritten
                                             : SieveHandOffs::ClosedHandOff::Why::kRestarted);
        EXPECT_EQ(closed[0].name.testNumber, "12-34-2505");
      }
      EXPECT_EQ(fs::exists(copy), !c.closes);
      EXPECT_EQ(lab.FileBytes(), file);
      // Once: the next start of the same computer says nothing more.
      SieveHandOffs again = lab.Desk();
      again.ForgetWhatIsOver();
      const SieveHandOffs::Verdict next = again.JudgeFile();
      EXPECT_TRUE(next.kind == Kind::kNone || next.kind == Kind::kLeftAlone);
      EXPECT_TRUE(again.CloseOwnHandOffsLeft().empty());
    }
  }
}

// A hand-off not written names the file that changed after the look, with
// or without a question: "sieb.tmp", or pc2's kept hand-off of the record.
TEST(SieveHandOffs, AHandOffNotWrittenNamesTheFileThatChanged) {
  struct Case {
    const char* name;
    bool pc1HandedOff;  // before the look: a question
    bool keptChanges;   // else "sieb.tmp" changes
  };
  const Case cases[] = {
      {"sieb.tmp, while asked", true, false},
      {"the kept hand-off, while asked", true, true},
      {"sieb.tmp, come without a question", false, false},
      {"the kept hand-off, without a question", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    const PendingSieveHandOff pc1{kRunOfPc1, "20261213103000", MakeSieveHandOff(lab.Of("12-34-2505"))};
    if (c.pc1HandedOff) lab.HandOff("12-34-2505", kRunOfPc1);
    const Computer pc2("pc2", "boot-2");
    SieveHandOffs desk = lab.Desk();
    const SieveHandOffs::Look look = desk.LookBeforeHandOff(lab.Of("12-34-2506"));
    ASSERT_EQ(look.ask, c.pc1HandedOff);
    const fs::path kept = lab.KeptPath("12-34-2506", "pc2");
    const fs::path changed = c.keptChanges ? kept : lab.File();
    ASSERT_TRUE(platform::WriteFileAtomic(changed, Lab::Results(pc1, "0|1")));
    const SieveHandOffs::Writing writing = desk.WriteHandOff(lab.Of("12-34-2506"), look);
    EXPECT_EQ(writing.outcome, SieveHandOffs::Written::kChangedMeanwhile);
    EXPECT_EQ(writing.file, changed);
    EXPECT_EQ(platform::ReadFileBytes(changed), Lab::Results(pc1, "0|1"));
  }
}

// A record id that the hand-off's code page cannot hold is written there
// fitted: the look sees the kept hand-off where the write goes, so an
// earlier one of that record does not stop every hand-off.
TEST(SieveHandOffs, ARecordIdOutsideTheCodePageIsKeptUnderOneName) {
  Lab lab;
  lab.Add("12-34-2508", "12-34-2508\u0142");
  const CVersuch& record = lab.Of("12-34-2508");
  const SieveHandOff handOff = MakeSieveHandOff(record);
  ASSERT_NE(handOff.recordId, record.GetField(0));
  const fs::path kept = PendingSieveHandOffPath(lab.data(), handOff.recordId, "pc2");
  // pc2's earlier hand-off of it, in a boot it does not know, written over by pc3's.
  const PendingSieveHandOff earlier{{"pc2", 4713, "boot-0/99"}, "20261213100000", handOff};
  ASSERT_TRUE(platform::WriteFileAtomic(kept, FormatPendingSieveHandOff(earlier)));
  lab.HandOff("12-34-2507", kRunOfPc3);
  const Computer pc2("pc2", "boot-2");
  SieveHandOffs desk = lab.Desk();
  const SieveHandOffs::Look look = desk.LookBeforeHandOff(record);
  ASSERT_TRUE(look.ask);
  const SieveHandOffs::Writing writing = desk.WriteHandOff(record, look);
  EXPECT_EQ(writing.outcome, SieveHandOffs::Written::kWritten);
  EXPECT_EQ(writing.handOff.kept, kept);
  EXPECT_EQ(platform::ReadFileBytes(kept), writing.handOff.keptBytes);
}

// "sieb.tmp" a link that the user himself made to a file elsewhere (in a
// data folder shared by a group or not): it is compared as it is read, so
// a hand-off goes over what the question showed, and not over what came
// into the file meanwhile.
TEST(SieveHandOffs, AHandOffGoesOverALinkOfTheUsersOwnAsItIsRead) {
  for (const bool shared : {false, true}) {
    for (const bool changes : {false, true}) {
      SCOPED_TRACE(std::string(shared ? "shared" : "not shared") + (changes ? ", changed meanwhile" : ""));
      Lab lab;
      const PendingSieveHandOff pc1 = lab.HandOff("12-34-2505", kRunOfPc1);
      TempFolder elsewhere;
      const fs::path target = elsewhere / "sieb.tmp";
      fs::rename(lab.File(), target);
      fs::create_symlink(target, lab.File());
      fs::permissions(lab.data(), shared ? fs::perms::owner_all | fs::perms::group_all : fs::perms::owner_all);
      const Computer pc2("pc2", "boot-2");
      SieveHandOffs desk = lab.Desk();
      const SieveHandOffs::Look look = desk.LookBeforeHandOff(lab.Of("12-34-2506"));
      ASSERT_TRUE(look.ask);
      ASSERT_EQ(look.run, kRunOfPc1);
      if (changes) {
        ASSERT_TRUE(platform::WriteFileBytes(target, Lab::Results(pc1, "0|1")));
      }
      const SieveHandOffs::Writing writing = desk.WriteHandOff(lab.Of("12-34-2506"), look);
      EXPECT_EQ(writing.outcome,
                changes ? SieveHandOffs::Written::kChangedMeanwhile : SieveHandOffs::Written::kWritten);
      EXPECT_EQ(SieveReturnRecordId(lab.FileBytes()), lab.IdOf(changes ? "12-34-2505" : "12-34-2506"));
    }
  }
}

// One decision judges every run on one reading of the boots that the
// user's folder keeps.
TEST(SieveHandOffs, TheRunsOfOneDecisionAreJudgedOnOneReadingOfTheBoots) {
  const Computer pc1("pc1", "boot-2", {"boot-1"});
  const RunOwners owners;
  EXPECT_EQ(owners.Of(kRunOfPc1), Whose::kOwnBeforeRestart);
  ASSERT_TRUE(fs::remove(platform::UserFolder() / "rechnerstarts.txt"));
  EXPECT_EQ(owners.Of(kRunOfPc1), Whose::kOwnBeforeRestart);
  EXPECT_EQ(RunOwners().Of(kRunOfPc1), Whose::kAnothers);
}
