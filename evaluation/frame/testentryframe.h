#pragma once
// The common course of every test opener of the main view:
//
//   1. take the current record and its list row from the view (the view's
//      GetCurrentRecord holds the guard against the running sieve program);
//   2. run the test's entry dialog for it;
//   3. on OK store, in this order, the result text in the test's field, the
//      further parts (requirement codes, masses, report rows), the status of
//      the test key and the statistics value;
//   4. refresh the record's list row and save all records.
//
// Everything is in the record before it is saved. Cancel stores nothing.
//
// An opener of the main view is one line:
//
//   void CForm1View::EditPlattigkeit() { OpenTestEntry(*this, testkey::kFlakiness, EditFlakiness); }
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/requirement.h"
#include "records/testkinds.h"
#include "records/versuch.h"

// The kind of a panel key, whose entry says where its texts go in the record
// (records/testkinds.h); nullptr for a key that is not a panel key.
const TestKind* FindEntryKind(const std::string& key);

// One text to store in a part of a record field.
struct FieldPartText {
  FieldPartText() = default;
  FieldPartText(int field, int part, std::string text) : field(field), part(part), text(std::move(text)) {}
  // In a named part (records/testkinds.h).
  FieldPartText(FieldPart at, std::string text) : FieldPartText(at.field, at.part, std::move(text)) {}
  int field = 0;
  int part = 0;
  std::string text;
};

// What a confirmed entry dialog gives back to its opener.
struct TestEntryResult {
  std::string status;          // the TestStatus character
  std::string resultText;      // the whole new text of the result field
  std::vector<FieldPartText> parts;            // stored after the result text, in order
  std::optional<std::string> statisticsValue;  // without the "_*" mark
};

// Stores a confirmed result in the record (steps 3 above).
void StoreTestEntryResult(CVersuch& record, const TestKind& kind, const TestEntryResult& result);

// The main view as the openers need it.
class TestEntryView {
 public:
  virtual ~TestEntryView() = default;
  // The record to work on and its row; null when there is none (or the guard
  // refused, having told the user).
  virtual CVersuch* GetCurrentRecord(int* row) = 0;
  virtual void RefreshRecordRow(int row) = 0;
  virtual bool SaveAllRecords() = 0;
  // The parent of the entry dialog.
  virtual QWidget* DialogParent() = 0;
};

// Runs a test's dialog for a record: filled from the record, shown modally;
// the result on OK, nothing otherwise (also when the record is of no kind the
// test has a dialog for). Only a dialog that writes its own field changes
// the record, and only on OK.
using TestEntryEdit = std::function<std::optional<TestEntryResult>(CVersuch& record, QWidget* parent)>;

// The common course for one test key. True when a result was stored.
bool RunTestEntry(TestEntryView& view, const std::string& testKey, const TestEntryEdit& edit);

// A dialog that can store while it stays open (Apply of a property sheet)
// gets this: it stores a result through the steps of OK (record, row, file).
using TestEntryCommit = std::function<void(const TestEntryResult& result)>;
using TestEntryEditWithApply =
    std::function<std::optional<TestEntryResult>(CVersuch& record, QWidget* parent, const TestEntryCommit& commit)>;
bool RunTestEntry(TestEntryView& view, const std::string& testKey, const TestEntryEditWithApply& edit);

// Any view with GetCurrentRecord(int*), RefreshRecordRow(int) and SaveAllRecords().
template <class View>
class TestEntryViewOf : public TestEntryView {
 public:
  explicit TestEntryViewOf(View& view) : view_(view) {}
  CVersuch* GetCurrentRecord(int* row) override { return view_.GetCurrentRecord(row); }
  void RefreshRecordRow(int row) override { view_.RefreshRecordRow(row); }
  bool SaveAllRecords() override { return view_.SaveAllRecords(); }
  QWidget* DialogParent() override {
    if constexpr (std::is_convertible_v<View*, QWidget*>) return &view_;
    else return nullptr;
  }

 private:
  View& view_;
};

template <class View>
bool OpenTestEntry(View& view, const std::string& testKey, const TestEntryEdit& edit) {
  TestEntryViewOf<View> host(view);
  return RunTestEntry(host, testKey, edit);
}

template <class View>
bool OpenTestEntry(View& view, const std::string& testKey, const TestEntryEditWithApply& edit) {
  TestEntryViewOf<View> host(view);
  return RunTestEntry(host, testKey, edit);
}

// ---- texts the openers write for the report and the statistics

// "label@size@actual@required@code".
std::string ReportRequirementRow(const std::string& label, const std::string& size, const std::string& actual,
                                 const std::string& required, const std::string& code);
// The fulfilment code of a report row from a status: "2" Met, "1" NotMet,
// " " DoneNoRequirement; "" for any other status.
std::string ReportCodeForStatus(const std::string& status);
// The row of a test judged by its status, or "" (so that an earlier row
// disappears) when the status states no result. `required` is shown as it is.
std::string StatusReportRow(const std::string& label, const std::string& actual, const std::string& required,
                            const std::string& status);
// The row of a test whose report states only a judgement: as StatusReportRow
// for Met and NotMet, "" for every other status (also DoneNoRequirement).
std::string JudgedReportRow(const std::string& label, const std::string& actual, const std::string& required,
                            const std::string& status);
// The statistics value: the value, followed by "_*" when the status is NotMet.
std::string MarkedStatisticsValue(const std::string& value, const std::string& status);

// ---- requirements that are written but not read

// The codes of `codes` that are written but not read (IsUnreadRequirement),
// in their order, each once.
std::vector<std::string> UnreadRequirements(const std::vector<std::string>& codes);
// The codes in quotes, joined by commas, as the notes name them.
std::string NamedRequirements(const std::vector<std::string>& codes);
// What the entry of a test tells of such codes: each named, and which forms
// are read; "" when every code is read or none is written.
std::string UnreadRequirementNote(const std::vector<std::string>& codes);

// ---- judging a value

// The TestStatus of a judged value: Incomplete without a value, else
// DoneNoRequirement, Met or NotMet by the judgement.
std::string StatusOfJudgement(bool hasValue, RequirementResult judgement);
// A judgement as the result texts store it: "1" met, "2" not met, "0" none.
std::string StoredResultDigit(RequirementResult judgement);

// ---- a stored result beside the code it was judged against

// A result digit of the judgements, as a test stores it (StoredResultDigit).
using ResultDigitOf = std::string (*)(RequirementResult);
// Whether `code` gives the stored value the stored result.
bool CodeGivesStoredResult(const std::string& code, const std::string& value, const std::string& stored,
                           ResultDigitOf digit);
// What a page prints of a stored result: beside the code kept with it while
// that holds (`keptHolds`), else beside the material's code `now` and only
// where that gives the value the same result: a word never stands beside a
// limit it was not judged against.
struct PrintedResult {
  std::string code;
  std::string result;
  bool withheld = false;  // a stored met or not met that is not printed
};
PrintedResult PrintedBesideItsCode(bool keptHolds, const std::string& kept, const std::string& now,
                                   const std::string& value, const std::string& stored, ResultDigitOf digit);
