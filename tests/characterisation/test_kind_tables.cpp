// What every table of test kinds answers today, as text: which kinds a record
// carries and in what order, the pages they print on, their names, where the
// entry frame stores them, the statistics columns, the list marks, the panel
// sets in German and English, and, through the main view, the enabled keys
// and commands of each kind of record and the opener behind every key and
// command. The files under tests/fixtures/characterisation/tables/ hold the
// answers (golden.h says how to write them anew).
#include <gtest/gtest.h>

#include <QApplication>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "characterisation/golden.h"
#include "characterisation/probes.h"
#include "controls/liststatus.h"
#include "evaluation/frame/testentryframe.h"
#include "fixtures/dlgbase/english_language.h"
#include "platform/commands.h"
#include "platform/scripted_ui.h"
#include "records/matdef.h"
#include "records/recordfile.h"
#include "records/statisticsfile.h"
#include "records/strutil.h"
#include "records/versuch.h"
#include "records/wbsfield.h"
#include "shell/mainview/form1view_panel.h"
#include "shell/mainview/mainview_testing.h"
#include "support/local_time.h"
#include "tools/demo_installation.h"

namespace {

using probes::Probe;

// The separator is added only when out is non-empty, so {"a","b"} with "," gives "a,b", an empty
// list gives "", and a leading empty text adds no separator: {"", "b"} gives "b".
std::string Joined(const std::vector<std::string>& texts, const std::string& separator = " ") {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : separator) + text;
  return out;
}

// Makes the empty probe key visible in the written text.
std::string Shown(const std::string& key) { return key.empty() ? "<empty>" : key; }

// Writes in German, then with the shipped English language file.
void InGermanAndEnglish(const std::function<void(const char* language)>& write) {
  write("German");
  // The English object stays alive across the second call and ends on return, so the callback's
  // German pass runs before it exists.
  const EnglishLanguage english(kShippedEnglishFile);
  write("English");
}

// ------------------------------------------------------------ record kinds

// Each page key's letter where it applies, "." where not.
std::string PageLetters(const CVersuch& record) {
  std::string letters;
  // substr(6) is the letter after "SEITE_", so "SEITE_C" gives "C"; a record needing pages A and X
  // reads "A.....X.." before its count and its page-less tests.
  for (const std::string& page : probes::kPageKeys) letters += record.IsPageNeeded(page) ? page.substr(6) : ".";
  return letters + " " + std::to_string(record.GetPageCount()) + " [" + Joined(record.GetTestsWithoutPage(), ",") +
         "]";
}

TEST(KindTables, RecordKindsAndTheirPages) {
  // Holds the clock for the test, so output that depends on the current time is the same from run
  // to run.
  PinnedClock clock(2025, 6, 1);
  const std::vector<Probe> all = probes::MakeProbes();
  std::ostringstream out;

  out << "== the status list of a new record\n";
  for (const Probe& p : all) out << p.name << ": " << p.record->GetTestStatusList() << "\n";

  out << "\n== HasTestType: the records a key applies to\n";
  for (const std::string& key : probes::AllKeys()) {
    std::vector<std::string> names;
    for (const Probe& p : all)
      if (p.record->HasTestType(key)) names.push_back("<" + p.name + ">");
    out << Shown(key) << ": " << Joined(names) << "\n";
    // ContainsTestType must agree with HasTestType for every probe and key, the empty and
    // lowercase keys included.
    for (const Probe& p : all) EXPECT_EQ(p.record->ContainsTestType(key), p.record->HasTestType(key)) << key;
  }

  out << "\n== record kinds\n";
  for (const Probe& p : all) {
    const CVersuch& r = *p.record;
    out << p.name << ": db " << r.IsDbMaterial() << " ballast " << r.IsGleisschotter() << " new "
        << r.IsGleisschotterNeu() << " recycled " << r.IsGleisschotterRecycling() << " mixture " << r.IsKorngemisch()
        << " sieving " << r.GetSievingMode() << "\n";
  }

  // Pages of one key's status on an ordinary record and on track ballast.
  out << "\n== pages (A B C D E F X Y Z, count, tests without a page) of a status list\n";
  // Copies, so that each status list below is tried on a fresh record of the same two kinds.
  const CVersuch ordinary = *all.front().record;
  // Serial 90 gives record number 190, beyond the probes' numbers 101 to 137.
  const CVersuch ballast = *probes::RecordOf("SDM-DBDBDB-GS-0001", probes::BuiltinDefinition("SDM-DBDBDB-GS-0001"), 90);
  std::vector<std::string> lists;
  for (const std::string& key : probes::AllKeys()) {
    if (key.empty()) continue;
    // Five statuses per key after a basic-data entry, to show which status values bring in a page.
    for (const char* status : {"0", "1", "7", "8", "9"}) lists.push_back("[VA_GRUND:1][" + key + ":" + status + "]");
  }
  std::string everyDone, everyOpen, everySideDone;
  for (const std::string& key : probes::kPanelKeys) {
    everyDone += "[" + key + ":8]";
    everyOpen += "[" + key + ":0]";
    // everySideDone leaves out the sieving, so it shows the pages of every other panel test at
    // status 9.
    if (key != "VA_SIEBL") everySideDone += "[" + key + ":9]";
  }
  // Besides the full lists, malformed ones: a repeated key, a non-numeric status, missing
  // brackets, an empty or absent status, a mixed list, and the empty list.
  for (const std::string& list :
       {everyDone, everyOpen, everySideDone, std::string("[VA_SIEBL:0][VA_SIEBL:8]"), std::string("[VA_SIEBL:x]"),
        std::string("VA_SIEBL:8"), std::string("[VA_SIEBL:8"), std::string("[VA_WBS:]"), std::string("[VA_WBS]"),
        std::string("[VA_KORNF:8][VA_PLATT:9][VA_ORGAN:1][VA_WASSERG:7][VA_FLIESSK:8][VA_ROHDI:1]"), std::string()})
    lists.push_back(list);
  for (const std::string& list : lists) {
    // Fresh copies per list, so that no status carries over to the next line.
    CVersuch a = ordinary, b = ballast;
    a.SetTestStatusList(list);
    b.SetTestStatusList(list);
    out << Shown(list) << ": " << PageLetters(a) << " | ballast " << PageLetters(b) << "\n";
  }
  // The armourstone pages with and without an entry.
  const RecordList demo = demo::MakeDemoRecords();
  std::string entry;
  // The last demo record with an armourstone test and an entry in field 26 supplies the entry.
  for (const auto& r : demo)
    if (r->HasTestType("VA_WBS") && HasWBSEntry(r->GetField(26))) entry = r->GetField(26);
  // Without such a demo record the two armourstone lines could not be written, so the test stops
  // here.
  ASSERT_FALSE(entry.empty());
  for (const char* status : {"0", "8"}) {
    CVersuch a = ordinary;
    a.SetTestStatusList(std::string("[VA_WBS:") + status + "]");
    a.SetField(26, entry);
    out << "armourstone entered, [VA_WBS:" << status << "]: " << PageLetters(a) << "\n";
  }
  golden::Expect("tables/record_kinds.txt", out.str());
}

TEST(KindTables, NamesInGermanAndEnglish) {
  std::ostringstream out;
  auto names = [&out](const char* language) {
    out << "== " << language << "\n";
    for (const std::string& key : probes::AllKeys()) out << Shown(key) << ": " << GetTestTypeName(key) << "\n";
  };
  InGermanAndEnglish(names);
  golden::Expect("tables/names.txt", out.str());
}

// ------------------------------------------------------------ entry frame

class OneRecordView : public TestEntryView {
 public:
  explicit OneRecordView(CVersuch& record) : record_(record) {}
  CVersuch* GetCurrentRecord(int* row) override {
    *row = 7;
    return &record_;
  }
  // Calls are logged in order instead of acting on a list, so the output shows whether refresh and
  // save happen and in what order.
  void RefreshRecordRow(int row) override { steps += "refresh " + std::to_string(row) + "; "; }
  bool SaveAllRecords() override {
    steps += "save; ";
    return true;
  }
  QWidget* DialogParent() override { return nullptr; }
  std::string steps;

 private:
  CVersuch& record_;
};

// Every field holds its own number in each of its first parts.
CVersuch NumberedRecord() {
  CVersuch r;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    std::string text;
    // Field 3, for example, holds "3.0|3.1|...|3.29", so a changed part names the field and part a
    // key writes to.
    for (int part = 0; part < 30; ++part) text += (part ? "|" : "") + std::to_string(field) + "." + std::to_string(part);
    r.SetField(field, text);
  }
  return r;
}

TEST(KindTables, EntryFrameStoresEachKey) {
  PinnedClock clock(2025, 6, 1);
  std::ostringstream out;
  for (const std::string& key : probes::AllKeys()) {
    for (const char* status : {"8", "9"}) {
      // A fresh numbered record per key and status; before is its copy, compared field by field
      // afterwards.
      CVersuch record = NumberedRecord();
      const CVersuch before = record;
      OneRecordView view(record);
      // The lambda answers for the entry window with the same status, texts and one part (4, 2,
      // "Zeile") for every key, so differences in the output come from the key alone.
      const bool stored = RunTestEntry(view, key, [&](CVersuch&, QWidget*) -> std::optional<TestEntryResult> {
        TestEntryResult result;
        result.status = status;
        result.resultText = "Ergebnis";
        result.parts = {{4, 2, "Zeile"}};
        result.statisticsValue = "4.2";
        return result;
      });
      out << Shown(key) << " " << status << ": " << (stored ? "stored" : "not stored") << "; " << view.steps;
      for (int field = 0; field < CVersuch::kFieldCount; ++field) {
        if (record.GetField(field) == before.GetField(field)) continue;
        std::vector<std::string> parts;
        // Parts 0-31 are compared, two beyond the 30 numbered ones, so writes past the numbered
        // parts show too.
        for (int part = 0; part < 32; ++part)
          if (record.GetValue(field, part) != before.GetValue(field, part))
            parts.push_back(std::to_string(part) + "=" + record.GetValue(field, part));
        out << "field " << field << " [" << Joined(parts, " ") << "]; ";
      }
      out << "\n";
    }
  }
  golden::Expect("tables/entry_frame.txt", out.str());
}

// ------------------------------------------------------------ statistics

// A record of every side test (or of a built-in material) whose side-test
// fields hold their field and part numbers as values, all tests of the status.
std::unique_ptr<CVersuch> StatisticsProbe(const std::string& id, const std::string& definition, int serial,
                                          const std::string& status) {
  auto r = probes::RecordOf(id, definition, serial);
  // Each listed side-test field holds its field and part numbers; field 10 gets its own text
  // below.
  for (int field : {12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 26}) {
    std::string text;
    for (int part = 0; part < 26; ++part) text += (part ? "|" : "") + std::to_string(field) + "." + std::to_string(part);
    r->SetField(field, text);
  }
  std::string field10 = "5.1;40.2;90.3|";
  // The trailing "|" plus the loop's leading "|" leave part 1 empty, so the parts read
  // 5.1;40.2;90.3, empty, 10.2, 10.3 and so on.
  for (int part = 2; part < 30; ++part) field10 += "|10." + std::to_string(part);
  r->SetField(10, field10);
  // Parts 13 and 25 are then replaced with "@"-joined pairs.
  r->SetValue(10, 13, "13.1@13.2");
  r->SetValue(10, 25, "Rc¿55.5@Ru¿30.1");
  r->SetField(6, "0.063;2;8");
  std::string list;
  // Every panel key gets the same status, so the three records (8, 9, 1) show each column under
  // each status.
  for (const std::string& key : probes::kPanelKeys) list += "[" + key + ":" + status + "]";
  r->SetTestStatusList(list);
  return r;
}

TEST(KindTables, StatisticsColumnsOfEachKind) {
  const std::time_t now = LocalTime(2025, 6, 1, 12, 0, 0);
  std::ostringstream out;
  struct Set {
    const char* name;
    std::string id;
    std::string definition;
  };
  const Set sets[] = {
      {"every side test", "SDM-CHAR-0004",
       probes::OwnDefinition("SDM-CHAR-0004", "0.063 2 8",
                             "[VA_KORNF|20_LE]" + probes::EverySideTest() + "[VA_RCZUS|Rc@Ru|@@]")},
      {"new track ballast", "SDM-DBDBDB-GS-0001", probes::BuiltinDefinition("SDM-DBDBDB-GS-0001")},
      {"recycled track ballast", "SDM-DBDBDB-GSRC-0019", probes::BuiltinDefinition("SDM-DBDBDB-GSRC-0019")},
      {"grading mixture", "SDM-DBDBDB-BK-0101", probes::BuiltinDefinition("SDM-DBDBDB-BK-0101")},
  };
  int serial = 0;
  for (const Set& set : sets) {
    RecordList records;
    // The serial runs on across the sets, so every record has its own number.
    for (const char* status : {"8", "9", "1"}) records.push_back(StatisticsProbe(set.id, set.definition, ++serial, status));
    std::vector<const CVersuch*> pointers;
    for (const auto& r : records) pointers.push_back(r.get());
    out << "== " << set.name << "\n";
    for (const CVersuch* r : pointers) out << "VERSUCH=" << BuildStatisticsLine(*r, "0.063;2;8") << "\n";
    out << WriteMaterialStatistics(pointers, "M|[" + set.id + "]|12|34|20250101|20251231|0|0|0|||", *pointers.front(),
                                   "/data", now)
               .text
        << "\n";
  }
  golden::Expect("tables/statistics.txt", out.str());
}

// ------------------------------------------------------------ list marks and panel

std::string PanelItems(const PanelState& state) { return Joined(state.Items(), "; "); }

TEST(KindTables, ListMarksAndPanelSets) {
  std::ostringstream out;
  out << "== list marks, ordinary: " << Joined(liststatus::ListKeysFor(false)) << "\n";
  out << "== list marks, track ballast: " << Joined(liststatus::ListKeysFor(true)) << "\n";
  std::string list;
  // Odd-length keys get 8 and even ones get 9, so VA_ALKALI (9 characters) gets 8 and VA_GRUND (8)
  // gets 9, and the bars show both statuses.
  for (const std::string& key : probes::kPanelKeys) list += "[" + key + ":" + (key.size() % 2 ? "8" : "9") + "]";
  for (bool ballast : {false, true}) {
    out << "bars of " << list << (ballast ? " (ballast)" : "") << ":";
    // Bars within the rectangle {0, 0, 200, 20}; each is written as its left edge and its fill.
    for (const liststatus::Bar& bar : liststatus::StatusBars(list, ballast, {0, 0, 200, 20}))
      out << " " << bar.rect.left << "/" << bar.fill;
    out << "\n";
  }
  auto panel = [&out](const char* language) {
    PanelState state;
    out << "== panel, " << language << "\nordinary: " << PanelItems(state) << "\n";
    state.SetBallastMode(true);
    out << "track ballast: " << PanelItems(state) << "\n";
    // Ballast mode is switched off before mixture mode so that the third line shows the mixture
    // alone, then switched on again for the fourth to show both.
    state.SetBallastMode(false);
    state.SetMixtureMode(true);
    out << "grading mixture: " << PanelItems(state) << "\n";
    state.SetBallastMode(true);
    out << "grading mixture and track ballast: " << PanelItems(state) << "\n";
  };
  InGermanAndEnglish(panel);
  golden::Expect("tables/list_and_panel.txt", out.str());
}

// ------------------------------------------------------------ the main view

class KindRoutes : public MainFrameTesting {
 protected:
  void SetUp() override {
    MainFrameTesting::SetUp();
    probes_ = probes::MakeProbes();
    std::vector<const CVersuch*> records;
    for (const Probe& p : probes_) records.push_back(p.record.get());
    // The probes are written as the record file in the test's data folder, for the main view to
    // list.
    ASSERT_TRUE(WriteRecordFile(records, folder_ / kRecordFileName));
  }

  int RowOf(const std::string& number) { return MainViewTesting::RowOf(*frame_->view()->model(), number); }

  // The windows shown, with the data folder's path as "<data>".
  std::string ShownSince(const platform::ScriptedUi& ui, size_t first) {
    std::string text;
    for (size_t i = first; i < ui.shown().size(); ++i) {
      const platform::ShownUi& s = ui.shown()[i];
      std::string line = std::string(platform::UiKindName(s.kind)) + " " + std::to_string(s.dialog_id) + " \"" +
                         s.title + "\" \"" + s.text + "\"";
      // The folder path differs per run, so it is replaced to keep the held text fixed.
      StrReplace(line, folder_.path().string(), "<data>");
      text += " {" + line + "}";
    }
    return text;
  }

  std::vector<Probe> probes_;
};

TEST_F(KindRoutes, PanelCommandsAndOpenersOfEachKindOfRecord) {
  PinnedClock clock(2025, 6, 1);
  CMainFrame& frame = Open();
  CForm1View& view = *frame.view();
  platform::CommandTable& commands = frame.commands();
  std::vector<std::string> opened;
  view.SetOpenerObserver([&opened](std::string_view name) { opened.emplace_back(name); });
  platform::ScriptedUi ui([](const std::string&) {});  // every window is cancelled
  std::ostringstream out;

  // Each call clears opened and notes the number of windows already shown, so its text holds only
  // this run's openers and windows, such as "ran [name] {window}".
  auto openers = [&](const std::function<bool()>& run) {
    opened.clear();
    const size_t first = ui.shown().size();
    const bool ran = run();
    return std::string(ran ? "ran" : "none") + " [" + Joined(opened, ",") + "]" + ShownSince(ui, first);
  };

  for (const Probe& p : probes_) {
    // The row is found by part 0 of field 1, the probe's record number.
    const int row = RowOf(p.record->GetValue(1, 0));
    ASSERT_GE(row, 0);
    SelectRows(view, {row});
    out << "== " << p.name << "\npanel:";
    const PanelState& panel = view.panel()->state();
    for (int item = 0; item < panel.ItemCount(); ++item)
      out << " " << panel.GetKeyAt(item) << (panel.IsKeyEnabled(item) ? "+" : "-");
    out << "\nenabled keys:";
    for (const std::string& key : probes::AllKeys())
      if (panel.IsKeyEnabled(key)) out << " " << key;
    out << "\ncommands:";
    // Only the commands whose Update answers true are listed and then executed below.
    for (int id : probes::kCommandIds)
      if (commands.Update(id)) out << " " << id;
    out << "\n";
    for (int id : probes::kCommandIds)
      if (commands.Update(id)) out << "command " << id << ": " << openers([&] { return commands.Execute(id); }) << "\n";
    // Every key of the panel routes to its opener whatever the record (Alt held).
    static const std::set<std::string> kEveryKeyOn = {"no tests", "every side test", "built-in SDM-DBDBDB-GS-0001",
                                                      "built-in SDM-DBDBDB-GSRC-0019", "built-in SDM-DBDBDB-BK-0101"};
    // Only these five probes go through every key.
    if (!kEveryKeyOn.count(p.name)) continue;
    for (const std::string& key : probes::AllKeys())
      out << "key " << Shown(key) << ": " << openers([&] { return view.OpenTestOfKey(key); }) << "\n";
  }
  golden::Expect("tables/view_routes.txt", out.str());
}

}  // namespace
