// The way back from the sieve program end to end: the program started on a
// demo installation, the sieve analysis of a record handed to stub "gradix"
// scripts through the panel, and what each stub leaves behind: new sieve
// values in the right record (the list sorted meanwhile), also in UTF-8, or,
// for a stub that changes nothing, damages the file, answers for another
// record or is killed, a message with the path and the line at fault and
// "data.db" as it was. After each the title is the normal one and the panel
// opens dialogs again. Closing the program while a stub runs asks first; what
// the stub writes after the program has ended is offered at the next start,
// and a file left behind is told once. Two computers on one data folder: the
// one that starts while the other's hand-off awaits its results leaves it
// be, and hands off over it only when its user agrees.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <vector>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
#include "records/recordfile.h"
#include "records/sievehandoff.h"
#include "records/sievepending.h"
#include "records/strutil.h"
#include "records/archive.h"
#include "records/basicparts.h"
#include "shell/archive/archivedlgs.h"
#include "shell/mainview/form1view_panel.h"
#include "services/sysfuncs.h"
#include "shell/mainview/recordsort.h"
#include "support/demo_program.h"

namespace {

namespace fs = std::filesystem;
using platform::IDOK;

constexpr char kAggregate[] = "12-34-2503";
constexpr char kArmourstone[] = "12-34-2528";  // no sieve tower

class SieveProgramReturn : public DemoProgramTest {
 protected:
  void SetUp() override {
    DemoProgramTest::SetUp();
    title_ = frame_->windowTitle().toStdString();
  }
  std::filesystem::path handOff() const { return data() / "sieb.tmp"; }

  // A click on the panel's key, as the user gives it.
  void ClickPanel(const char* key, bool withAlt = false) {
    view_->OnLbnSelChangeTestTypePanel(view_->panel()->ItemOfKey(key), withAlt);
  }
  void StubSieveProgram(const std::string& body) { WriteScript(program_ / "gradix", body); }
  void StartOn(const std::string& number) {
    Click(number);
    ClickPanel("VA_SIEBL");
    ASSERT_TRUE(App().SieveProgramActive);
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Pravik (inactive)");
  }
  // Waits for the end of the sieve program and its message; then the title
  // is back and the panel opens dialogs.
  void AwaitTheEnd() {
    ASSERT_TRUE(SpinUntil([this] { return !App().SieveProgramActive && ui_.pending() == 0; }));
    EXPECT_EQ(frame_->windowTitle().toStdString(), title_);
    ui_.ExpectDialog(524, platform::IDCANCEL);
    ClickPanel("VA_GRUND");
    ui_.VerifyAllShown();
  }

  // The program ends and starts again as a new process would (a new
  // application object), the demo plant chosen; `answer` answers a message
  // box that says `says` after it (0: none).
  void StartAgain(int answer = 0, const std::string& says = {}) {
    if (startup_) startup_->ExitInstance();
    startup_.reset();
    if (next_) next_->ExitInstance();
    next_.reset();
    nextApp_.reset();
    frame_ = nullptr;
    view_ = nullptr;
    nextApp_ = std::make_unique<CPravikWinApp>();
    ui_.ExpectDialog(538, [](platform::DialogDriver& d) { static_cast<CWerkauswahlDlg&>(d.dialog()).SelectRow(0); },
                     platform::IDOK);
    if (answer) ui_.ExpectMessageBox(answer, says);
    StartupOptions options = options_;
    options.skipInstanceGuard = true;
    next_ = std::make_unique<CStartup>(*nextApp_, options);
    ASSERT_TRUE(next_->InitInstance());
    frame_ = next_->Frame();
    view_ = frame_->view();
  }
  void TearDown() override {
    if (next_) next_->ExitInstance();
    next_.reset();
    nextApp_.reset();
    DemoProgramTest::TearDown();
  }
  CPravikWinApp& App() { return nextApp_ ? *nextApp_ : app_; }
  const CVersuch& Record(const std::string& number) { return *view_->model()->RecordAt(RowOf(number)); }

  // A stub that waits for "go", then answers in UTF-8 (the hand-off
  // converted), with umlauts in field 3, and ends.
  void StubAnsweringInUtf8OnGo(const std::string& field3 = kUtf8Field3) {
    StubSieveProgram("echo $$ > '" + (program_ / "pid").string() + "'\n"
                     "while [ ! -e '" + (program_ / "go").string() + "' ]; do sleep 0.05; done\n"
                     "iconv -f CP1252 -t UTF-8 \"$1\" | sed -e 's/^03~.*/03~" + field3 + "/' "
                     "-e 's/\\[VA_SIEBL:[0-9]\\]/[VA_SIEBL:8]/' > \"$1.new\" && mv \"$1.new\" \"$1\"");
  }
  // Lets the stub write and waits for its end.
  void Go() {
    std::ofstream(program_ / "go") << "go";
    ASSERT_TRUE(SpinUntil([this] {
      const auto pid = platform::ReadFileBytes(program_ / "pid");
      return pid && !pid->empty() && platform::ProcessStartMark(std::stol(*pid)).empty();
    }));
  }

  static constexpr char kUtf8Field3[] = "0|99.9;88.8;0.5|45;31.5;< 31.5|Ungleichförmigkeitszahl U = 4,2";

  std::string title_;
  std::unique_ptr<CPravikWinApp> nextApp_;
  std::unique_ptr<CStartup> next_;
};

TEST_F(SieveProgramReturn, ChangedSieveValuesReachTheRightRecordAfterSorting) {
  RecordList before;
  ASSERT_TRUE(LoadRecordFile(before, data()));
  const fs::path go = program_ / "go";
  StubSieveProgram("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\n"
                   "sed -i -e 's/^03~.*/03~0|99.9;88.8;0.5|45;31.5;< 31.5|NEU/' "
                   "-e 's/^07~\\([^|]*\\)|\\([^|]*\\)|[^|]*/07~\\1|\\2|1/' "
                   "-e 's/\\[VA_SIEBL:[0-9]\\]/[VA_SIEBL:9]/' "
                   "-e 's/^01~\\([^|]*\\)|/01~GEAENDERT|/' \"$1\"\n"
                   // the sample mass, field 18 part 2
                   "awk 'BEGIN { FS = OFS = \"|\" } { sub(/\\r$/, \"\"); if ($0 ~ /^18~/) $3 = \"7777.7\"; "
                   "print $0 \"\\r\" }' \"$1\" > \"$1.new\" && mv \"$1.new\" \"$1\"");
  const int rowBefore = RowOf(kAggregate);
  StartOn(kAggregate);
  ASSERT_EQ(view_->model()->RecordAt(rowBefore)->GetValue(1, 0), kAggregate);
  // The list is sorted meanwhile: the record moves.
  view_->SetSortKey(kSortByColumn, kSortDescending + 0);  // by test number, descending
  const int rowAfterSorting = RowOf(kAggregate);
  ASSERT_NE(rowAfterSorting, rowBefore);
  Click("12-34-2501");
  std::ofstream(go) << "go";
  ASSERT_TRUE(SpinUntil([this] { return !app_.SieveProgramActive; }));
  EXPECT_EQ(frame_->windowTitle().toStdString(), title_);

  RecordList after;
  ASSERT_TRUE(LoadRecordFile(after, data()));
  ASSERT_EQ(after.size(), before.size());
  // The file is written in the list's new order: records are matched by id.
  std::map<std::string, const CVersuch*> byId;
  for (const auto& record : after) byId[record->GetField(0)] = record.get();
  ASSERT_EQ(byId.size(), after.size());
  for (const auto& old : before) {
    const CVersuch& was = *old;
    ASSERT_TRUE(byId.count(was.GetField(0)));
    const CVersuch& now = *byId[was.GetField(0)];
    if (was.GetValue(1, 0) != kAggregate) {
      for (int field = 0; field < CVersuch::kFieldCount; ++field)
        EXPECT_EQ(now.GetField(field), was.GetField(field)) << was.GetValue(1, 0) << " field " << field;
      continue;
    }
    EXPECT_EQ(now.GetField(3), "0|99.9;88.8;0.5|45;31.5;< 31.5|NEU");
    EXPECT_EQ(now.GetValue(7, 2), "1");
    EXPECT_EQ(now.GetValue(18, 2), "7777.7");
    EXPECT_EQ(StrGetField(now.GetField(18), '|', 0), StrGetField(was.GetField(18), '|', 0));
    EXPECT_NE(now.GetTestStatusList().find("[VA_SIEBL:9]"), std::string::npos);
    EXPECT_EQ(now.GetValue(1, 0), kAggregate);  // the basic data are not the sieve program's
    EXPECT_EQ(now.GetValue(1, 6), GetTodayText());
    CVersuch expected = was;
    expected.SetValue(1, 6, GetTodayText());
    EXPECT_EQ(now.GetField(1), expected.GetField(1));
    for (int field : {0, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32})
      EXPECT_EQ(now.GetField(field), was.GetField(field)) << "field " << field;
  }
  // The row shows the new values: the sieving mode, the status and the date of change.
  const int row = RowOf(kAggregate);
  EXPECT_EQ(row, rowAfterSorting);
  EXPECT_EQ(view_->model()->data(view_->model()->index(row, kListColumnCount - 1)).toString().toStdString(),
            SievingModeWord(2));
  EXPECT_EQ(StrGetField(view_->model()->RecordAt(row)->GetField(30), '|', 15), FormatStoredDate(GetTodayText()));
  ui_.ExpectDialog(524, platform::IDCANCEL);
  ClickPanel("VA_GRUND");
  ui_.VerifyAllShown();
}

TEST_F(SieveProgramReturn, NothingUsableComingBackLeavesDataDbAsItWas) {
  const fs::path pid = program_ / "pid";
  struct Case {
    const char* name;
    std::string stub;
    const char* message;
    unsigned icon;
    bool kill;
    const char* fault = "";  // the line at fault, as the message names it
  };
  const Case cases[] = {
      {"no change", "exit 0", "keine Siebwerte geändert", platform::MB_ICONINFORMATION, false},
      {"a damaged file", "head -n 32 \"$1\" > \"$1.x\" && mv \"$1.x\" \"$1\"", "beschädigt",
       platform::MB_ICONWARNING, false, "Die Datei endet nach Zeile 32"},
      {"a field number out of place", "sed -i -e 's/^07~/08~/' \"$1\"", "beschädigt", platform::MB_ICONWARNING, false,
       "Zeile 8 sollte mit „07~“ beginnen"},
      {"UTF-16", "iconv -f CP1252 -t UTF-16 \"$1\" > \"$1.x\" && mv \"$1.x\" \"$1\"", "beschädigt",
       platform::MB_ICONWARNING, false, "UTF-16"},
      {"an empty file", ": > \"$1\"", "beschädigt", platform::MB_ICONWARNING, false, "leer"},
      {"another record's id", "sed -i -e 's/^00~.*/00~99-99-000000000000/' -e 's/^03~.*/03~x/' \"$1\"",
       "99-99-000000000000", platform::MB_ICONWARNING, false, "Zeile 1 nennt den Datensatz 99-99-000000000000"},
      {"killed", "echo $$ > '" + pid.string() + "'\nexec sleep 60", "keine Siebwerte geändert",
       platform::MB_ICONINFORMATION, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(pid);
    StubSieveProgram(c.stub);
    const std::string before = DataDb();
    const size_t shown = ui_.shown().size();
    ui_.ExpectMessageBox(IDOK, handOff().string());
    StartOn(kAggregate);
    if (c.kill) {
      ASSERT_TRUE(SpinUntil([&] { return fs::exists(pid) && fs::file_size(pid) > 0; }));
      ::kill(std::stoi(platform::ReadFileBytes(pid).value_or("0")), SIGKILL);
    }
    AwaitTheEnd();
    ASSERT_GT(ui_.shown().size(), shown);
    const platform::ShownUi& box = ui_.shown()[shown];
    EXPECT_NE(box.text.find(c.message), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(c.fault), std::string::npos) << box.text;
    // A file that cannot be taken names the record handed off.
    if (c.icon == platform::MB_ICONWARNING)
      EXPECT_NE(box.text.find(std::string("Prüf-Nr. ") + kAggregate), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Es wurden keine Siebwerte übernommen."), std::string::npos);
    EXPECT_EQ(box.flags & platform::MB_ICONMASK, c.icon);
    EXPECT_EQ(DataDb(), before);
  }
}

TEST_F(SieveProgramReturn, ViewModeOnARecordWithoutSieveTowerStartsNothing) {
  const fs::path started = program_ / "started";
  StubSieveProgram("touch '" + started.string() + "'");
  fs::remove(handOff());
  Click(kArmourstone);
  ASSERT_FALSE(view_->model()->RecordAt(RowOf(kArmourstone))->HasTestType("VA_SIEBL"));
  ClickPanel("VA_SIEBL", true);
  EXPECT_FALSE(app_.SieveProgramActive);
  EXPECT_FALSE(fs::exists(handOff()));
  for (int i = 0; i < 20; ++i) {  // a started program would have touched its file by now
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(fs::exists(started));
  EXPECT_EQ(frame_->windowTitle().toStdString(), title_);
}

// Umlauts come back as typed however the sieve program encodes them; what
// code page 1252 cannot hold comes as "?", and the message names the field.
TEST_F(SieveProgramReturn, AnAnswerInUtf8ComesBackAsTyped) {
  // The record's other lines hold umlauts: handed off in code page 1252,
  // they are not UTF-8.
  ASSERT_FALSE(platform::IsUtf8(platform::EncodeText(FormatSieveHandOff(MakeSieveHandOff(Record(kAggregate)).fields))));
  struct Case {
    const char* name;
    std::string field3;
    const char* bom;
    const char* note;  // "" : no message
    bool converted = true;  // false: the other lines copied byte for byte
  };
  const Case cases[] = {
      {"UTF-8 without a mark", kUtf8Field3, "", ""},
      {"UTF-8 with a mark", std::string(kUtf8Field3) + " (Körnung)", "\xEF\xBB\xBF", ""},
      {"a character code page 1252 lacks", "0|99.9;88.8|45;31.5|d ≤ 0,063 mm", "", "Feld 3: 1 Zeichen"},
      {"only its own line in UTF-8", std::string(kUtf8Field3) + " (Überkorn)", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string own = "sed -e 's/^03~.*/03~" + c.field3 + "\\r/'";
    StubSieveProgram("{ printf '" + std::string(c.bom) + "'; " +
                     (c.converted ? "iconv -f CP1252 -t UTF-8 \"$1\" | " + own : own + " \"$1\"") +
                     "; printf '\\r\\n'; } > \"$1.new\" && mv \"$1.new\" \"$1\"");
    if (*c.note) ui_.ExpectMessageBox(IDOK, c.note);
    StartOn(kAggregate);
    AwaitTheEnd();
    std::string expected = c.field3;
    StrReplace(expected, "≤", "?");
    EXPECT_EQ(Record(kAggregate).GetField(3), expected);
    RecordList saved;
    ASSERT_TRUE(LoadRecordFile(saved, data()));
    for (const auto& record : saved)
      if (record->GetValue(1, 0) == kAggregate) EXPECT_EQ(record->GetField(3), expected);
  }
}

// Closing while the sieve program runs is refused until the user insists
// (or the session ends it unattended): the records are saved, "sieb.tmp"
// stays, and what the sieve program writes afterwards is offered at the
// next start, taken when the user agrees, and not offered again.
TEST_F(SieveProgramReturn, ResultsWrittenAfterTheProgramEndedAreOfferedAtTheNextStart) {
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended ? "the session ended" : "the user insisted");
    if (unattended) ASSERT_NO_FATAL_FAILURE(StartAgain());
    fs::remove(program_ / "go");
    fs::remove(program_ / "pid");
    const std::string field3 = std::string(kUtf8Field3) + (unattended ? " (2)" : "");
    StubAnsweringInUtf8OnGo(field3);
    StartOn(kAggregate);
    ASSERT_TRUE(App().SieveProgramActive);
    const std::string handedOff = platform::ReadFileBytes(handOff()).value_or("");
    if (unattended) {
      (next_ ? next_ : startup_)->EndUnattended();
    } else {
      // Refused: the window stays open, the program still waits for the results.
      ui_.ExpectMessageBox(platform::IDNO, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!");
      EXPECT_FALSE(frame_->close());
      ui_.VerifyAllShown();
      EXPECT_TRUE(frame_->isVisible());
      EXPECT_TRUE(App().SieveProgramActive);
      ui_.ExpectMessageBox(platform::IDYES, "bietet Pravik beim nächsten Start an");
      EXPECT_TRUE(startup_->CloseMainWindow());
      ui_.VerifyAllShown();
    }
    (next_ ? next_ : startup_)->ExitInstance();
    EXPECT_EQ(platform::ReadFileBytes(handOff()).value_or(""), handedOff);
    ASSERT_NO_FATAL_FAILURE(Go());
    // The next start: offered, taken.
    ASSERT_NO_FATAL_FAILURE(StartAgain(platform::IDYES, std::string("Prüf-Nr. ") + kAggregate));
    ui_.VerifyAllShown();
    EXPECT_EQ(Record(kAggregate).GetField(3), field3);
    EXPECT_NE(Record(kAggregate).GetTestStatusList().find("[VA_SIEBL:8]"), std::string::npos);
    EXPECT_NE(DataDb().find(platform::ToCp1252(field3)), std::string::npos);
    EXPECT_FALSE(App().SieveProgramActive);
    // The start after: nothing more.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ui_.VerifyAllShown();
    EXPECT_EQ(Record(kAggregate).GetField(3), field3);
    EXPECT_TRUE(fs::exists(handOff()));
  }
}

// Two lab computers on one data folder, in turn (the lock lets one in at a
// time): computer A hands a record to the sieve program and is closed while
// the program runs; computer B starts before the program has written.
class SieveProgramOnTwoComputers : public SieveProgramReturn {
 protected:
  void TearDown() override {
    SieveProgramReturn::TearDown();
    SetLocalComputerNameOverride(std::nullopt);
    SetLocalBootIdOverride(std::nullopt);
    platform::SetUserFolder(userFolder_);
  }
  // The program starts again on the named computer (in another boot: another
  // computer of the same name, or this one after a restart), its user's
  // folder on the computer's own disk (another disk: another computer of
  // the same name).
  void StartAs(const char* computer, int answer = 0, const std::string& says = {},
               std::optional<std::string> boot = std::nullopt, const std::string& disk = {}) {
    SetLocalComputerNameOverride(computer);
    SetLocalBootIdOverride(std::move(boot));
    platform::SetUserFolder(program_ / ("disk of " + (disk.empty() ? std::string(computer) : disk)));
    StartAgain(answer, says);
  }
  // A hands off the record to a stub that writes on "go", and is closed
  // while it runs; its start answers a message that says `says`.
  void AHandsOffAndIsClosed(const std::string& number, const std::string& field3, const char* computer = "pc-a",
                            const std::string& says = {}) {
    ASSERT_NO_FATAL_FAILURE(StartAs(computer, says.empty() ? 0 : IDOK, says));
    fs::remove(program_ / "go");
    fs::remove(program_ / "pid");
    StubAnsweringInUtf8OnGo(field3);
    StartOn(number);
    // The entry in the form every version reads: computer, process id, start.
    const fs::path pid = program_ / "pid";
    ASSERT_TRUE(SpinUntil([&] { return platform::ReadFileBytes(pid).value_or("").ends_with("\n"); }));
    const long stub = std::stol(*platform::ReadFileBytes(pid));
    EXPECT_EQ(Running(), std::string(computer) + " " + std::to_string(stub) + " " + platform::ProcessStartMark(stub));
    CloseWhileItRuns();
  }
  // A hands off the record to a stub of its own (StubOfItsOwn, tag "a"),
  // which writes on "go-a", and is closed while it runs.
  void AHandsOffToItsOwnAndIsClosed(const std::string& number, const std::string& field3) {
    ASSERT_NO_FATAL_FAILURE(StartAs("pc-a"));
    StubOfItsOwn("a", field3);
    StartOn(number);
    ASSERT_TRUE(SpinUntil([&] { return fs::exists(program_ / "pid-a"); }));
    CloseWhileItRuns();
  }
  // A hands off the record to a stub that writes nothing and waits for
  // "go-a" (or its kill) to end; A still runs.
  void AHandsOffToAStubThatWaits(const std::string& number) {
    ASSERT_NO_FATAL_FAILURE(StartAs("pc-a"));
    NewStub("echo $$ > '" + (program_ / "pid-a").string() + "'\n"
            "while [ ! -e '" + (program_ / "go-a").string() + "' ]; do sleep 0.05; done");
    StartOn(number);
    ASSERT_TRUE(SpinUntil([&] { return platform::ReadFileBytes(program_ / "pid-a").value_or("").ends_with("\n"); }));
  }
  void CloseWhileItRuns() {
    ui_.ExpectMessageBox(platform::IDYES, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!");
    EXPECT_TRUE(next_->CloseMainWindow());
    ui_.VerifyAllShown();
    next_->ExitInstance();
  }
  // A stub as a sieve program of its own that keeps the record it was handed
  // in memory: on "go-<tag>" it writes it back with its own line 03 in UTF-8
  // and the status of the sieving, the other lines byte for byte as handed
  // off; then it ends, or waits for "end-<tag>" first.
  void StubOfItsOwn(const std::string& tag, const std::string& field3, bool waitsForEnd = false) {
    const std::string at = program_.path().string() + "/";
    NewStub("cp \"$1\" '" + at + "copy-" + tag + "'\n"
            "echo $$ > '" + at + "pid-" + tag + "'\n"
            "while [ ! -e '" + at + "go-" + tag + "' ]; do sleep 0.05; done\n"
            "LC_ALL=C sed -e 's/^03~.*/03~" + field3 + "\\r/' -e 's/\\[VA_SIEBL:[0-9]\\]/[VA_SIEBL:8]/' '" + at +
            "copy-" + tag + "' > \"$1.new\" && mv \"$1.new\" \"$1\"\n"
            "echo written > '" + at + "written-" + tag + "'\n" +
            (waitsForEnd ? "while [ ! -e '" + at + "end-" + tag + "' ]; do sleep 0.05; done\n" : ""));
  }
  // Gives the stub of that tag its sign and waits until it has written.
  void Signal(const std::string& sign, const std::string& tag) {
    std::ofstream(program_ / (sign + "-" + tag)) << sign;
    if (sign == "go") ASSERT_TRUE(SpinUntil([&] { return fs::exists(program_ / ("written-" + tag)); }));
  }
  // Waits for the end of the stub of that tag.
  void AwaitStubEnd(const std::string& tag) {
    ASSERT_TRUE(SpinUntil([&] {
      const auto pid = platform::ReadFileBytes(program_ / ("pid-" + tag));
      return pid && !pid->empty() && platform::ProcessStartMark(std::stol(*pid)).empty();
    }));
  }
  // A stub of its own: a running stub keeps reading the file it started from.
  void NewStub(const std::string& body) {
    fs::remove(program_ / "gradix");
    StubSieveProgram(body);
  }
  std::string Running() { return App().GetProfileString("Siebprogramm", "laeuft"); }
  std::string Settled() { return App().GetProfileString("Siebprogramm", "erledigt"); }
  std::string HandOffBytes() const { return platform::ReadFileBytes(handOff()).value_or("<none>"); }

  const std::filesystem::path userFolder_ = platform::UserFolder();
};

// B leaves A's untouched hand-off as it is: no mark that it was dealt with,
// A's entry kept. What the sieve program writes afterwards is offered at the
// next start, on either computer, and taken into "data.db".
TEST_F(SieveProgramOnTwoComputers, AnUntouchedHandOffStaysTheOtherComputersUntilItsResultsAreWritten) {
  for (const char* next : {"pc-b", "pc-a"}) {
    SCOPED_TRACE(std::string("then on ") + next);
    const std::string field3 = std::string(kUtf8Field3) + " (" + next + ")";
    ASSERT_NO_FATAL_FAILURE(AHandsOffAndIsClosed(kAggregate, field3));
    const std::string handedOff = HandOffBytes();
    const std::string entry = Running();
    const std::string settled = Settled();
    ASSERT_NE(settled, SieveFileMark(handedOff));
    for (int start = 0; start < 2; ++start) {
      ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
      ui_.VerifyAllShown();  // nothing said
      EXPECT_FALSE(App().SieveProgramActive);
      EXPECT_EQ(Running(), entry);
      EXPECT_EQ(Settled(), settled);
      EXPECT_EQ(HandOffBytes(), handedOff);
    }
    ASSERT_NO_FATAL_FAILURE(Go());
    ASSERT_NO_FATAL_FAILURE(StartAs(next, platform::IDYES, std::string("Prüf-Nr. ") + kAggregate));
    ui_.VerifyAllShown();
    EXPECT_EQ(Record(kAggregate).GetField(3), field3);
    EXPECT_NE(DataDb().find(platform::ToCp1252(field3)), std::string::npos);
    EXPECT_EQ(Running(), "");
    // Not offered again, on either computer.
    for (const char* computer : {"pc-a", "pc-b"}) {
      ASSERT_NO_FATAL_FAILURE(StartAs(computer));
      ui_.VerifyAllShown();
    }
  }
}

// B's hand-off while A's stands asks first, naming A and A's record, and
// says whether the sieve program has written yet; No leaves A's file and
// entry as they are and starts nothing. Yes hands off: a computer that never
// comes back does not keep the sieve analysis closed. The same after a start
// of an earlier version, which clears "laeuft" and marks A's untouched file
// as dealt with. A, whose results were overwritten so, says at its next
// start that they must be entered again.
TEST_F(SieveProgramOnTwoComputers, AHandOffOverTheOtherComputersAsksFirst) {
  constexpr char kAs[] = "12-34-2502";
  for (const bool earlierVersion : {false, true}) {
    SCOPED_TRACE(earlierVersion ? "after an earlier version's start" : "as A left it");
    ASSERT_NO_FATAL_FAILURE(AHandsOffAndIsClosed(
        kAs, kUtf8Field3, "pc-a",
        earlierVersion ? std::string("Übergabe von Prüf-Nr. ") + kAs + " sind nicht zurückgekommen" : ""));
    ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
    ui_.VerifyAllShown();
    if (earlierVersion) {
      App().WriteProfileString("Siebprogramm", "laeuft", "");
      App().WriteProfileString("Siebprogramm", "erledigt", SieveFileMark(HandOffBytes()));
    }
    const std::string entry = Running();
    const fs::path started = program_ / "started";
    fs::remove(started);
    NewStub("touch '" + started.string() + "'");
    for (const bool written : {false, true}) {
      SCOPED_TRACE(written ? "its results written" : "untouched");
      if (written) ASSERT_NO_FATAL_FAILURE(Go());
      const std::string asFile = HandOffBytes();
      Click(kAggregate);
      ui_.ExpectMessageBox(platform::IDNO, "„pc-a“");
      ClickPanel("VA_SIEBL");
      ui_.VerifyAllShown();
      const std::string& asked = ui_.shown().back().text;
      for (const std::string& says : {std::string("Prüf-Nr. ") + kAs, handOff().string(), std::string("überschreibt"),
                                      std::string(written ? "seitdem geändert" : "noch keine Siebwerte")})
        EXPECT_NE(asked.find(says), std::string::npos) << asked;
      EXPECT_EQ(ui_.shown().back().flags & platform::MB_TYPEMASK, platform::MB_YESNO);
      EXPECT_FALSE(App().SieveProgramActive);
      EXPECT_EQ(frame_->windowTitle().toStdString(), title_);
      EXPECT_EQ(HandOffBytes(), asFile);
      EXPECT_EQ(Running(), entry);
      EXPECT_FALSE(fs::exists(started));
    }
    ui_.ExpectMessageBox(platform::IDYES, "„pc-a“");
    ui_.ExpectMessageBox(IDOK, "keine Siebwerte geändert");
    StartOn(kAggregate);
    EXPECT_EQ(SieveReturnRecordId(HandOffBytes()), Record(kAggregate).GetField(0));
    AwaitTheEnd();
    EXPECT_TRUE(fs::exists(started));
  }
}

// B changes the record A handed off (a side test, the sampling place) while
// the sieve program runs; the program writes its own lines in UTF-8 and the
// others byte for byte as A handed them off. The file is read against what A
// handed off: taken, and B's change kept.
TEST_F(SieveProgramOnTwoComputers, AFileIsReadAgainstWhatWasHandedOffWhateverChangedSince) {
  constexpr char kNumber[] = "12-34-2514";
  const std::string field3 = "0|99.9;88.8;0.5|45;31.5;< 31.5|Ungleichförmigkeit (pc-a)";
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a"));
  StubOfItsOwn("a", field3);
  StartOn(kNumber);
  ASSERT_TRUE(SpinUntil([&] { return fs::exists(program_ / "pid-a"); }));
  CloseWhileItRuns();
  // The basic data hand off with umlauts in code page 1252.
  ASSERT_FALSE(platform::IsUtf8(HandOffBytes()));

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  CVersuch* record = view_->model()->RecordAt(RowOf(kNumber));
  record->SetValue(basicpart::kSamplingPoint, "Förderband Süd");
  record->SetValue(12, 3, "7.5");
  record->UpdateTestStatus("VA_KORNF", "8");  // today's date as the last change
  ASSERT_TRUE(view_->SaveAllRecords());
  const std::string changedBasicData = record->GetField(1);
  ASSERT_NO_FATAL_FAILURE(Signal("go", "a"));
  ASSERT_NO_FATAL_FAILURE(AwaitStubEnd("a"));

  // Offered, naming the computer that handed it off.
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b", platform::IDYES, std::string("Prüf-Nr. ") + kNumber));
  ui_.VerifyAllShown();
  EXPECT_NE(ui_.shown().back().text.find("übergeben vom Computer „pc-a“"), std::string::npos) << ui_.shown().back().text;
  EXPECT_EQ(Record(kNumber).GetField(3), field3);
  EXPECT_NE(Record(kNumber).GetTestStatusList().find("[VA_SIEBL:8]"), std::string::npos);
  EXPECT_NE(Record(kNumber).GetTestStatusList().find("[VA_KORNF:8]"), std::string::npos);
  EXPECT_EQ(Record(kNumber).GetValue(12, 3), "7.5");
  EXPECT_EQ(Record(kNumber).GetField(1), changedBasicData);
  EXPECT_NE(DataDb().find(platform::ToCp1252(field3)), std::string::npos);
  EXPECT_NE(DataDb().find(platform::ToCp1252("Förderband Süd")), std::string::npos);
  // The hand-off is over: not offered again, on either computer.
  for (const char* computer : {"pc-a", "pc-b"}) {
    ASSERT_NO_FATAL_FAILURE(StartAs(computer));
    ui_.VerifyAllShown();
  }
}

// Computers made from one disk image share a host name; they differ in their
// boot. B does not take A's hand-off for its own: it leaves it as it is, asks
// before a hand-off over A's results, and offers them.
TEST_F(SieveProgramOnTwoComputers, TwoComputersOfOneNameAreToldApartByTheirBoot) {
  ASSERT_NO_FATAL_FAILURE(AHandsOffAndIsClosed(kAggregate, kUtf8Field3, "labor"));
  const std::string handedOff = HandOffBytes();
  const std::string entry = Running();
  const std::string settled = Settled();
  ASSERT_NO_FATAL_FAILURE(StartAs("labor", 0, {}, "boot-of-b", "labor B"));
  ui_.VerifyAllShown();
  EXPECT_FALSE(App().SieveProgramActive);
  EXPECT_EQ(Running(), entry);
  EXPECT_EQ(Settled(), settled);
  EXPECT_EQ(HandOffBytes(), handedOff);
  ASSERT_NO_FATAL_FAILURE(Go());
  // A hand-off over the results asks, and No leaves them.
  NewStub("exit 0");
  Click("12-34-2513");
  ui_.ExpectMessageBox(platform::IDNO, "„labor“");
  ClickPanel("VA_SIEBL");
  ui_.VerifyAllShown();
  EXPECT_NE(ui_.shown().back().text.find("So heißt auch dieser Computer"), std::string::npos);
  EXPECT_FALSE(App().SieveProgramActive);
  EXPECT_EQ(SieveReturnRecordId(HandOffBytes()), Record(kAggregate).GetField(0));
  // Offered at the next start of B.
  ASSERT_NO_FATAL_FAILURE(
      StartAs("labor", platform::IDYES, std::string("Prüf-Nr. ") + kAggregate, "boot-of-b", "labor B"));
  ui_.VerifyAllShown();
  EXPECT_EQ(Record(kAggregate).GetField(3), kUtf8Field3);
  EXPECT_EQ(Running(), "");
}

// Two sieve programs at once: A hands off 12-34-2510 and is closed; B hands
// off 12-34-2511 over it (asked, Yes). B's program writes 2511 and stays
// open; then A's writes 2510 into the same file. When B's program ends, B
// says that the results of 2511 must be entered again, and offers those of
// 2510 for 2510, naming A.
TEST_F(SieveProgramOnTwoComputers, TwoSieveProgramsWritingInTurnLoseNoAnalysisUnsaid) {
  const std::string field3a = "0|99.9;88.8;0.5|45;31.5;< 31.5|Siebung A (Körnung)";
  const std::string field3b = "0|98.0;77.7;0.4|45;31.5;< 31.5|Siebung B";
  ASSERT_NO_FATAL_FAILURE(AHandsOffToItsOwnAndIsClosed("12-34-2510", field3a));

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  const std::string before2511 = Record("12-34-2511").GetField(3);
  StubOfItsOwn("b", field3b, true);
  ui_.ExpectMessageBox(platform::IDYES, "„pc-a“");
  StartOn("12-34-2511");
  ui_.VerifyAllShown();
  ASSERT_NO_FATAL_FAILURE(Signal("go", "b"));
  ASSERT_NO_FATAL_FAILURE(Signal("go", "a"));
  ASSERT_NO_FATAL_FAILURE(AwaitStubEnd("a"));
  ui_.ExpectMessageBox(platform::IDYES, "Prüf-Nr. 12-34-2510, übergeben vom Computer „pc-a“");
  ASSERT_NO_FATAL_FAILURE(Signal("end", "b"));
  ASSERT_TRUE(SpinUntil([this] { return !App().SieveProgramActive && ui_.pending() == 0; }));
  const std::string& said = ui_.shown().back().text;
  for (const std::string& says : {std::string("Übergabe von Prüf-Nr. 12-34-2511 sind nicht zurückgekommen"),
                                  std::string("Siebanalyse von Prüf-Nr. 12-34-2511 neu"),
                                  std::string("in Prüf-Nr. 12-34-2510 übernommen")})
    EXPECT_NE(said.find(says), std::string::npos) << said;
  EXPECT_EQ(Record("12-34-2510").GetField(3), field3a);
  EXPECT_EQ(Record("12-34-2511").GetField(3), before2511);
  EXPECT_NE(DataDb().find(platform::ToCp1252(field3a)), std::string::npos);
  // Dealt with: A's next start says nothing.
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a"));
  ui_.VerifyAllShown();
}

// A's hand-off is overwritten by B's, whose results B takes; A's sieve
// program ends without having given anything back. A's next start says that
// the sieve analysis of its hand-off must be entered again, once.
TEST_F(SieveProgramOnTwoComputers, AComputerWhoseHandOffWasOverwrittenSaysSoAtItsNextStart) {
  ASSERT_NO_FATAL_FAILURE(AHandsOffToAStubThatWaits("12-34-2510"));
  const std::string field3 = Record("12-34-2510").GetField(3);
  CloseWhileItRuns();

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  StubOfItsOwn("b", kUtf8Field3);
  ui_.ExpectMessageBox(platform::IDYES, "„pc-a“");
  StartOn("12-34-2511");
  ASSERT_NO_FATAL_FAILURE(Signal("go", "b"));
  ASSERT_TRUE(SpinUntil([this] { return !App().SieveProgramActive && ui_.pending() == 0; }));
  ui_.VerifyAllShown();
  EXPECT_EQ(Record("12-34-2511").GetField(3), kUtf8Field3);
  std::ofstream(program_ / "go-a") << "go";
  ASSERT_NO_FATAL_FAILURE(AwaitStubEnd("a"));

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a", IDOK, "Übergabe von Prüf-Nr. 12-34-2510 sind nicht zurückgekommen"));
  ui_.VerifyAllShown();
  EXPECT_NE(ui_.shown().back().text.find("nur einmal"), std::string::npos);
  EXPECT_EQ(Record("12-34-2510").GetField(3), field3);
  for (const char* computer : {"pc-a", "pc-b"}) {
    ASSERT_NO_FATAL_FAILURE(StartAs(computer));
    ui_.VerifyAllShown();
  }
}

// The lab reads B's question for a while, and meanwhile A's sieve program
// writes its results over A's hand-off. "Ja" then writes nothing: the
// results stay, are offered as the next start would (naming A), and B's
// hand-off waits for the next click, which asks nothing more.
TEST_F(SieveProgramOnTwoComputers, ResultsWrittenWhileTheQuestionIsOpenAreOfferedNotWrittenOver) {
  const std::string field3 = "0|99.9;88.8;0.5|45;31.5;< 31.5|Siebung A (Körnung)";
  ASSERT_NO_FATAL_FAILURE(AHandsOffToItsOwnAndIsClosed("12-34-2510", field3));

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  const std::string before2511 = DataDb();
  const fs::path started = program_ / "started";
  NewStub("touch '" + started.string() + "'");
  Click("12-34-2511");
  ui_.ExpectMessageBox(platform::IDYES, "noch keine Siebwerte", [&] { Signal("go", "a"); });
  ui_.ExpectMessageBox(platform::IDYES, "Prüf-Nr. 12-34-2511 wurde nicht übergeben");
  ClickPanel("VA_SIEBL");
  ui_.VerifyAllShown();
  const std::string& offered = ui_.shown().back().text;
  for (const std::string& says : {std::string("Prüf-Nr. 12-34-2510, übergeben vom Computer „pc-a“"),
                                  std::string("Sollen sie in diesen Datensatz übernommen werden?")})
    EXPECT_NE(offered.find(says), std::string::npos) << offered;
  EXPECT_FALSE(App().SieveProgramActive);
  EXPECT_FALSE(fs::exists(started));
  EXPECT_EQ(SieveReturnRecordId(HandOffBytes()), Record("12-34-2510").GetField(0));
  EXPECT_FALSE(fs::exists(PendingSieveHandOffPath(data(), Record("12-34-2511").GetField(0), "pc-b")));
  EXPECT_EQ(Record("12-34-2510").GetField(3), field3);
  EXPECT_NE(DataDb().find(platform::ToCp1252(field3)), std::string::npos);
  EXPECT_NE(DataDb(), before2511);

  // The next click hands off without a question.
  Click("12-34-2511");
  ui_.ExpectMessageBox(IDOK, "keine Siebwerte geändert");
  ClickPanel("VA_SIEBL");
  ASSERT_TRUE(SpinUntil([&] { return fs::exists(started); }));
  EXPECT_EQ(SieveReturnRecordId(HandOffBytes()), Record("12-34-2511").GetField(0));
  ASSERT_TRUE(SpinUntil([this] { return !App().SieveProgramActive && ui_.pending() == 0; }));
  ui_.VerifyAllShown();
}

// While the lab reads B's question, a hand-off of the same record is kept
// under B's name (a second Pravik of that name): nothing is written, and the
// message names that file, not the sieve program's, which is left as it is.
TEST_F(SieveProgramOnTwoComputers, AKeptHandOffChangedWhileTheQuestionIsOpenIsNamed) {
  ASSERT_NO_FATAL_FAILURE(AHandsOffToItsOwnAndIsClosed("12-34-2510", "0|1"));
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  const std::string asFile = HandOffBytes();
  const fs::path kept = PendingSieveHandOffPath(data(), Record("12-34-2511").GetField(0), "pc-b");
  Click("12-34-2511");
  ui_.ExpectMessageBox(platform::IDYES, "noch keine Siebwerte", [&] { std::ofstream(kept) << "kept meanwhile"; });
  ui_.ExpectMessageBox(IDOK, "Prüf-Nr. 12-34-2511 wurde nicht übergeben: Die Datei, in der dieser Computer");
  ClickPanel("VA_SIEBL");
  ui_.VerifyAllShown();
  const std::string& told = ui_.shown().back().text;
  EXPECT_NE(told.find("während Pravik gefragt hat"), std::string::npos) << told;
  EXPECT_NE(told.find(kept.string()), std::string::npos) << told;
  EXPECT_EQ(told.find("Kornsummenlinienprogramms hat sich"), std::string::npos) << told;
  EXPECT_FALSE(App().SieveProgramActive);
  EXPECT_EQ(HandOffBytes(), asFile);
  EXPECT_EQ(platform::ReadFileBytes(kept), "kept meanwhile");
  ASSERT_NO_FATAL_FAILURE(Signal("go", "a"));
}

// A file comes in the moment between B's look, which finds none (no
// question), and the write: it is not written over, and the message says
// so without a question it never asked.
TEST_F(SieveProgramOnTwoComputers, AFileComeBetweenTheLookAndTheWriteIsToldWithoutAQuestion) {
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  fs::remove(handOff());
  const fs::path started = program_ / "started";
  NewStub("touch '" + started.string() + "'");
  bool came = false;
  platform::SetWriteOpenOverride([&](const fs::path& path) {
    if (!came && path.parent_path() == PendingSieveHandOffFolder(data())) {
      came = true;
      std::ofstream(handOff()) << "come meanwhile";
    }
    return 0;
  });
  Click("12-34-2511");
  ui_.ExpectMessageBox(IDOK, "Prüf-Nr. 12-34-2511 wurde nicht übergeben: Die Datei des Kornsummenlinienprogramms "
                             "hat sich geändert, nachdem Pravik sie angesehen hatte");
  ClickPanel("VA_SIEBL");
  platform::SetWriteOpenOverride(nullptr);
  ui_.VerifyAllShown();
  const std::string& told = ui_.shown().back().text;
  for (const std::string& says : {handOff().string(), std::string("nichts übernehmen kann")})
    EXPECT_NE(told.find(says), std::string::npos) << told;
  EXPECT_EQ(told.find("gefragt"), std::string::npos) << told;
  EXPECT_FALSE(App().SieveProgramActive);
  EXPECT_FALSE(fs::exists(started));
  EXPECT_EQ(HandOffBytes(), "come meanwhile");
}

// The copy A kept of its hand-off is spoiled before its sieve program
// writes. B's start offers the results all the same, naming A and the copy
// with why it cannot be read; taken, the copy goes with the hand-off, but
// for one of a later form, which stays for that version.
TEST_F(SieveProgramOnTwoComputers, ACopyThatCannotBeReadIsNamedWhenItsResultsAreOffered) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& copy);
    const char* why;
    bool stays;
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& copy) { fs::resize_file(copy, fs::file_size(copy) / 2); },
       "unvollständig oder beschädigt", false},
      {"random bytes", [](const fs::path& copy) { std::ofstream(copy, std::ios::binary) << std::string(300, '\xA7'); },
       "unvollständig oder beschädigt", false},
      {"of a later form",
       [](const fs::path& copy) {
         std::string bytes = platform::ReadFileBytes(copy).value_or("");
         bytes.insert(bytes.find("\r\n") + 2, "Format=2\r\n");
         std::ofstream(copy, std::ios::binary) << bytes;
       },
       "„Format=2“", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string field3 = std::string(kUtf8Field3) + " (" + c.name + ")";
    ASSERT_NO_FATAL_FAILURE(AHandsOffAndIsClosed(kAggregate, field3));
    const fs::path copy = PendingSieveHandOffPath(data(), SieveReturnRecordId(HandOffBytes()), "pc-a");
    ASSERT_TRUE(fs::exists(copy));
    c.spoil(copy);
    ASSERT_NO_FATAL_FAILURE(Go());
    ASSERT_NO_FATAL_FAILURE(StartAs("pc-b", platform::IDYES, std::string("Prüf-Nr. ") + kAggregate));
    ui_.VerifyAllShown();
    const std::string& offered = ui_.shown().back().text;
    for (const std::string& says : {std::string("übergeben vom Computer „pc-a“"), copy.string(), std::string(c.why),
                                    std::string("Die aufbewahrte Kopie dieser Übergabe kann nicht gelesen werden")})
      EXPECT_NE(offered.find(says), std::string::npos) << offered;
    EXPECT_EQ(Record(kAggregate).GetField(3), field3);
    EXPECT_NE(DataDb().find(platform::ToCp1252(field3)), std::string::npos);
    EXPECT_EQ(fs::exists(copy), c.stays);
    // Not again, on either computer.
    for (const char* computer : {"pc-a", "pc-b"}) {
      ASSERT_NO_FATAL_FAILURE(StartAs(computer));
      ui_.VerifyAllShown();
    }
    fs::remove(copy);
  }
}

// A's copy of its hand-off of 2510 is cut short, and B hands off 2511 over
// it before A's sieve program wrote anything. A's next start names the
// record and the copy, says that it cannot tell whether the results came
// back, and clears the copy; B's start before says nothing and leaves it.
TEST_F(SieveProgramOnTwoComputers, AComputerClosesItsHandOffWhoseCopyCannotBeRead) {
  ASSERT_NO_FATAL_FAILURE(AHandsOffToAStubThatWaits("12-34-2510"));
  const fs::path copy = PendingSieveHandOffPath(data(), Record("12-34-2510").GetField(0), "pc-a");
  CloseWhileItRuns();
  fs::resize_file(copy, fs::file_size(copy) / 2);

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  NewStub("exit 0");
  ui_.ExpectMessageBox(platform::IDYES, "„pc-a“");
  ui_.ExpectMessageBox(IDOK, "keine Siebwerte geändert");
  StartOn("12-34-2511");
  ASSERT_TRUE(SpinUntil([this] { return !App().SieveProgramActive && ui_.pending() == 0; }));
  ui_.VerifyAllShown();
  EXPECT_TRUE(fs::exists(copy));
  std::ofstream(program_ / "go-a") << "go";
  ASSERT_NO_FATAL_FAILURE(AwaitStubEnd("a"));

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a", IDOK, "Kopie einer Übergabe dieses Computers"));
  ui_.VerifyAllShown();
  const std::string& said = ui_.shown().back().text;
  for (const std::string& says : {std::string("Prüf-Nr. 12-34-2510"), copy.string(),
                                  std::string("unvollständig oder beschädigt"), std::string("nicht erkennen")})
    EXPECT_NE(said.find(says), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(copy));
  for (const char* computer : {"pc-a", "pc-b"}) {
    ASSERT_NO_FATAL_FAILURE(StartAs(computer));
    ui_.VerifyAllShown();
  }
}

// A hands off 2510 and is closed; then the computer is restarted, which
// ends the sieve program before it wrote. B's start, and one of another
// computer of A's name, leave the hand-off as it is; A's next start closes
// it, saying that the sieve analysis must be entered again, clears its copy
// and leaves the record as it was.
TEST_F(SieveProgramOnTwoComputers, AHandOffWhoseComputerWasRestartedIsClosedAtItsNextStart) {
  ASSERT_NO_FATAL_FAILURE(AHandsOffToAStubThatWaits("12-34-2510"));
  const fs::path copy = PendingSieveHandOffPath(data(), Record("12-34-2510").GetField(0), "pc-a");
  CloseWhileItRuns();
  ::kill(std::stoi(platform::ReadFileBytes(program_ / "pid-a").value_or("0")), SIGKILL);
  ASSERT_NO_FATAL_FAILURE(AwaitStubEnd("a"));
  const std::string before = DataDb();

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b", 0, {}, "boot of pc-b"));
  ui_.VerifyAllShown();
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a", 0, {}, "boot of the other pc-a", "the other pc-a"));
  ui_.VerifyAllShown();
  EXPECT_TRUE(fs::exists(copy));

  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a", IDOK, "Dieser Computer wurde neu gestartet", "after the restart"));
  ui_.VerifyAllShown();
  const std::string& said = ui_.shown().back().text;
  for (const std::string& says : {std::string("Übergabe von Prüf-Nr. 12-34-2510"),
                                  std::string("Siebanalyse von Prüf-Nr. 12-34-2510 neu"), std::string("nur einmal")})
    EXPECT_NE(said.find(says), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(DataDb(), before);
  EXPECT_EQ(Running(), "");
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-a", 0, {}, "after the restart"));
  ui_.VerifyAllShown();
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b", 0, {}, "boot of pc-b"));
  ui_.VerifyAllShown();
}

// The entry "laeuft" names the computer as its host name gives it, blanks
// and umlauts too: the same computer's next start waits for its own sieve
// program, which still runs, and takes its results when it ends.
TEST_F(SieveProgramOnTwoComputers, HostNamesWithBlanksAndUmlautsReadBackAsWritten) {
  for (const char* computer : {"Labor 2", "Prüflabor"}) {
    SCOPED_TRACE(computer);
    const std::string field3 = std::string(kUtf8Field3) + " (" + computer + ")";
    ASSERT_NO_FATAL_FAILURE(AHandsOffAndIsClosed(kAggregate, field3, computer));
    ASSERT_NO_FATAL_FAILURE(StartAs(computer));
    ui_.VerifyAllShown();
    EXPECT_TRUE(App().SieveProgramActive);
    ui_.ExpectMessageBox(platform::IDYES, std::string("Prüf-Nr. ") + kAggregate);
    ASSERT_NO_FATAL_FAILURE(Go());
    ASSERT_TRUE(SpinUntil([this] { return !App().SieveProgramActive && ui_.pending() == 0; }));
    ui_.VerifyAllShown();
    EXPECT_EQ(Record(kAggregate).GetField(3), field3);
    EXPECT_EQ(Running(), "");
  }
}

// A's hand-off awaits its results while B archives its record's month: B
// says so, naming A. The results written then are told as a record's not in
// the list; once the month is dearchived, the next start offers them.
TEST_F(SieveProgramOnTwoComputers, ResultsOfAnArchivedRecordAreOfferedOnceItsMonthIsBack) {
  constexpr char kNumber[] = "12-34-2501";
  ASSERT_NO_FATAL_FAILURE(AHandsOffAndIsClosed(kNumber, kUtf8Field3));
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();
  const std::string month = MonthKey(Record(kNumber));
  // The record's month ticked, in the archive dialog and in the dearchive one.
  auto tickMonth = [&month](platform::DialogDriver& d) {
    auto& dialog = static_cast<CMonthListDlg&>(d.dialog());
    for (int row = 0; row < static_cast<int>(dialog.Rows().size()); ++row)
      if (dialog.Rows()[static_cast<size_t>(row)].key == month) dialog.SetTick(row, true);
    EXPECT_TRUE(SpinUntil([&dialog] { return !dialog.TickRulesPending(); }));
  };
  ui_.ExpectDialog(CArchivierenDlg::kTemplateId, tickMonth, IDOK);
  ui_.ExpectDialog(CArchivierungsProtokollDlg::kTemplateId, IDOK);
  ui_.ExpectMessageBox(IDOK, std::string("Prüf-Nr. ") + kNumber + ", übergeben vom Computer „pc-a“");
  view_->OnArchivieren();
  ui_.VerifyAllShown();
  ASSERT_NO_FATAL_FAILURE(Go());
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b", IDOK, "nicht in der Liste"));
  ui_.VerifyAllShown();
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b"));
  ui_.VerifyAllShown();

  ui_.ExpectDialog(CDearchivierenDlg::kTemplateId, tickMonth, IDOK);
  ui_.ExpectDialog(CDearchivierungsProtokollDlg::kTemplateId, IDOK);
  view_->OnDearchivieren();
  ui_.VerifyAllShown();
  ASSERT_GE(RowOf(kNumber), 0);
  ASSERT_NO_FATAL_FAILURE(StartAs("pc-b", platform::IDYES, std::string("Prüf-Nr. ") + kNumber));
  ui_.VerifyAllShown();
  EXPECT_EQ(Record(kNumber).GetField(3), kUtf8Field3);
  EXPECT_NE(DataDb().find(platform::ToCp1252(kUtf8Field3)), std::string::npos);
}

// A start while the sieve program of the last run still runs waits for it
// as for one started now, and offers its results when it ends; declined,
// they are not offered again.
TEST_F(SieveProgramReturn, ASieveProgramStillRunningAtTheNextStartIsWaitedFor) {
  StubAnsweringInUtf8OnGo();
  const std::string field3Before = Record(kAggregate).GetField(3);
  StartOn(kAggregate);
  ui_.ExpectMessageBox(platform::IDYES, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!");
  EXPECT_TRUE(startup_->CloseMainWindow());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ui_.VerifyAllShown();
  EXPECT_TRUE(App().SieveProgramActive);
  EXPECT_EQ(frame_->windowTitle().toStdString(), "Pravik (inactive)");
  // The commands wait for it.
  Click(kAggregate);
  ui_.ExpectMessageBox(IDOK, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!");
  ClickPanel("VA_GRUND");
  ui_.VerifyAllShown();
  const std::string before = DataDb();
  ui_.ExpectMessageBox(platform::IDNO, std::string("Prüf-Nr. ") + kAggregate);
  ASSERT_NO_FATAL_FAILURE(Go());
  AwaitTheEnd();
  EXPECT_EQ(Record(kAggregate).GetField(3), field3Before);
  EXPECT_EQ(DataDb(), before);
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ui_.VerifyAllShown();
  EXPECT_FALSE(App().SieveProgramActive);
}

// Files left in the data folder, as a sieve program may leave them: an
// unchanged one passes without a word, a changed one is offered, a damaged
// one or one of a record not in the list is told once; none is taken
// unasked, and each stays where it is.
TEST_F(SieveProgramReturn, AFileLeftBehindIsJudgedOnceAtTheStart) {
  const SieveHandOff handedOff = MakeSieveHandOff(Record(kAggregate));
  const std::string same = FormatSieveHandOff(handedOff.fields);
  auto withLine = [&same](int n, const std::optional<std::string>& line) {
    std::vector<std::string> lines = platform::SplitLines(same);
    if (line) lines[static_cast<size_t>(n)] = *line;
    else lines.erase(lines.begin() + n);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  };
  // The hand-off with lines replaced, as code page 1252 but for the lines
  // the sieve program wrote in UTF-8.
  auto written = [&same](const std::map<int, std::string>& changed, const std::set<int>& utf8) {
    const std::vector<std::string> lines = platform::SplitLines(same);
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int n = static_cast<int>(i);
      const std::string line = changed.contains(n) ? changed.at(n) : lines[i];
      bytes += (utf8.contains(n) ? line : platform::ToCp1252(line)) + "\r\n";
    }
    return bytes;
  };
  const std::string kept = handedOff.fields[3];
  const std::string other = std::string(kUtf8Field3) + " (Förderband)";
  struct Case {
    const char* name;
    std::string bytes;
    int answer;         // 0: no message
    const char* says;
    std::string field3;  // afterwards
    const char* names = "";  // the record the message names
  };
  const Case cases[] = {
      {"unchanged", platform::EncodeText(same), 0, "", kept},
      {"unchanged, in UTF-8 with a mark and an empty line", "\xEF\xBB\xBF" + same + "\n", 0, "", kept},
      {"changed, declined", platform::EncodeText(withLine(3, std::string("03~") + kUtf8Field3)), platform::IDNO,
       "Prüf-Nr. 12-34-2503", kept},
      {"damaged", platform::EncodeText(withLine(32, std::nullopt)), IDOK, "Die Datei endet nach Zeile 32", kept,
       "Prüf-Nr. 12-34-2503"},
      {"of a record not in the list", withLine(0, "00~12-34-999999999999"), IDOK,
       "Zeile 1 nennt den Datensatz 12-34-999999999999", kept, "12-34-999999999999"},
      {"in two encodings, of a record not in the list",
       written({{0, "00~12-34-999999999999"}, {3, std::string("03~") + kUtf8Field3}, {27, "27~Rückstellprobe"}}, {3}),
       IDOK, "nicht in der Liste", kept, "12-34-999999999999"},
      {"changed, taken", "\xEF\xBB\xBF" + withLine(3, std::string("03~") + kUtf8Field3) + "\n\n", platform::IDYES,
       "Prüf-Nr. 12-34-2503", kUtf8Field3},
      {"its own line in UTF-8, a line it takes nothing from in code page 1252",
       written({{2, "02~Förderband Süd"}, {3, "03~" + other}}, {3}), platform::IDYES, "Prüf-Nr. 12-34-2503", other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (next_) next_->ExitInstance();
    startup_.reset();
    platform::WriteFileAtomic(handOff(), c.bytes);
    ASSERT_NO_FATAL_FAILURE(StartAgain(c.answer, c.says));
    ui_.VerifyAllShown();
    if (c.answer == IDOK) {
      const std::string& said = ui_.shown().back().text;
      EXPECT_NE(said.find("nur einmal"), std::string::npos);
      EXPECT_NE(said.find("Es wurden keine Siebwerte übernommen."), std::string::npos);
      EXPECT_NE(said.find(c.names), std::string::npos) << said;
    }
    EXPECT_EQ(Record(kAggregate).GetField(3), c.field3);
    // Not again at the start after; the file stays.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ui_.VerifyAllShown();
    EXPECT_EQ(platform::ReadFileBytes(handOff()).value_or(""), c.bytes);
    EXPECT_EQ(Record(kAggregate).GetField(3), c.field3);
  }
}

}  // namespace
