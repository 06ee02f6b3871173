/*
 * Runs the common course of a test entry and builds the texts the openers store. RunTestEntry
 * looks up the panel kind, takes the record and row from the view, runs the dialog and, on a
 * result, passes it to a commit closure that stores it, redraws the row and saves the file. A
 * dialog with Apply gets the same closure, so storing early follows the same steps. The remaining
 * helpers turn a status or judgement into report rows, fulfilment codes, stored digits and the
 * "_*" statistics mark. They also decide whether a stored result may be printed beside a code, and
 * write the note that names requirement codes which are not read.
 */
#include "evaluation/frame/testentryframe.h"

#include <algorithm>

#include "i18n/translation.h"
#include "records/strutil.h"

const TestKind* FindEntryKind(const std::string& key) {
  const TestKind* kind = FindTestKind(key);
  // A known key whose kind has a negative panel place counts as no entry kind, the same as an
  // unknown key.
  return kind && kind->places.panel >= 0 ? kind : nullptr;
}

void StoreTestEntryResult(CVersuch& record, const TestKind& kind, const TestEntryResult& result) {
  const TestKind::Entry& entry = kind.entry;
  // When the dialog writes its own field, the result text is skipped so that the field is not
  // written a second time.
  if (!entry.dialogWrites && entry.resultField >= 0) record.SetField(entry.resultField, result.resultText);
  // The parts come after the result text, so a part inside the result field replaces that part of
  // the text just written.
  for (const FieldPartText& part : result.parts) record.SetValue(part.field, part.part, part.text);
  // The status is filed under the kind's own key.
  record.UpdateTestStatus(kind.key, result.status);
  // No statistics value is written without a value in the result or without a statistics part in
  // the kind's entry.
  if (result.statisticsValue && entry.statisticsPart >= 0)
    record.SetStatisticsValue(entry.statisticsPart, MarkedStatisticsValue(*result.statisticsValue, result.status));
}

bool RunTestEntry(TestEntryView& view, const std::string& testKey, const TestEntryEdit& edit) {
  // An empty edit is refused here, before it is wrapped, because the wrapper itself would never be
  // empty.
  if (!edit) return false;
  // The plain dialog is wrapped so that both overloads share one course; it ignores the commit it
  // receives, so it can only store on OK.
  return RunTestEntry(view, testKey, TestEntryEditWithApply([&edit](CVersuch& record, QWidget* parent, const TestEntryCommit&) {
    return edit(record, parent);
  }));
}

bool RunTestEntry(TestEntryView& view, const std::string& testKey, const TestEntryEditWithApply& edit) {
  const TestKind* kind = FindEntryKind(testKey);
  // An unknown key, a key without a panel, or an empty edit returns false before any record is
  // taken.
  if (!kind || !edit) return false;
  int row = -1;
  CVersuch* record = view.GetCurrentRecord(&row);
  if (!record) return false;
  // The closure refers to locals of this call by reference, so a dialog may use it only while edit
  // is running.
  const TestEntryCommit commit = [&](const TestEntryResult& result) {
    // Every text is in the record before the row is redrawn and the file written.
    StoreTestEntryResult(*record, *kind, result);
    view.RefreshRecordRow(row);
    view.SaveAllRecords();
  };
  const std::optional<TestEntryResult> result = edit(*record, view.DialogParent(), commit);
  // Cancel stores nothing more, but anything already stored through Apply stays in the record and
  // the file.
  if (!result) return false;
  // The OK result is stored even when an Apply stored an earlier one, so the last confirmed values
  // are what remain.
  commit(*result);
  return true;
}

std::string ReportRequirementRow(const std::string& label, const std::string& size, const std::string& actual,
                                 const std::string& required, const std::string& code) {
  // For example, ("Form", "", "12.5", "20", "2") gives "Form@@12.5@20@2".
  return label + "@" + size + "@" + actual + "@" + required + "@" + code;
}

std::string ReportCodeForStatus(const std::string& status) {
  // Only a single status character gives a code. Met gives "2" and NotMet gives "1", the reverse
  // of StoredResultDigit.
  if (status.size() != 1) return "";
  switch (status[0]) {
    case TestStatus::Met: return "2";
    case TestStatus::NotMet: return "1";
    case TestStatus::DoneNoRequirement: return " ";
    default: return "";
  }
}

std::string StatusReportRow(const std::string& label, const std::string& actual, const std::string& required,
                            const std::string& status) {
  const std::string code = ReportCodeForStatus(status);
  // With no code the row is empty rather than written without one.
  if (code.empty()) return "";
  return ReportRequirementRow(label, "", actual, required, code);
}

std::string JudgedReportRow(const std::string& label, const std::string& actual, const std::string& required,
                            const std::string& status) {
  // This also filters out DoneNoRequirement, which StatusReportRow would write with the code " ".
  if (status.size() != 1 || (status[0] != TestStatus::Met && status[0] != TestStatus::NotMet)) return "";
  return StatusReportRow(label, actual, required, status);
}

std::string MarkedStatisticsValue(const std::string& value, const std::string& status) {
  // For example, "12.5" with a NotMet status becomes "12.5_*"; every other status leaves the value
  // unchanged.
  return status.size() == 1 && status[0] == TestStatus::NotMet ? value + "_*" : value;
}

std::string StatusOfJudgement(bool hasValue, RequirementResult judgement) {
  // A missing value gives Incomplete whatever the judgement was.
  if (!hasValue) return std::string(1, TestStatus::Incomplete);
  switch (judgement) {
    case RequirementResult::Met: return std::string(1, TestStatus::Met);
    case RequirementResult::NotMet: return std::string(1, TestStatus::NotMet);
    case RequirementResult::NoRequirement: break;
  }
  return std::string(1, TestStatus::DoneNoRequirement);
}

std::string StoredResultDigit(RequirementResult judgement) {
  switch (judgement) {
    case RequirementResult::Met: return "1";
    case RequirementResult::NotMet: return "2";
    case RequirementResult::NoRequirement: break;
  }
  return "0";
}

// The code judges the value again, and the digit of that judgement is compared with the stored
// digit.
bool CodeGivesStoredResult(const std::string& code, const std::string& value, const std::string& stored,
                           ResultDigitOf digit) {
  // An empty result is stored where nothing was judged.
  const std::string none = digit(RequirementResult::NoRequirement);
  // Example with StoredResultDigit: stored "" counts as "0", so it matches when the code sets no
  // requirement for the value.
  return digit(CheckRequirement(code, value)) == (stored.empty() ? none : stored);
}

PrintedResult PrintedBesideItsCode(bool keptHolds, const std::string& kept, const std::string& now,
                                   const std::string& value, const std::string& stored, ResultDigitOf digit) {
  // The kept code is printed while it holds; otherwise the code now in force is printed.
  PrintedResult printed{keptHolds ? kept : now, stored};
  if (keptHolds || CodeGivesStoredResult(now, value, stored, digit)) return printed;
  // Example: stored "1" while the current code judges NotMet ("2") clears the result and sets
  // withheld. Stored "0" is cleared without withheld.
  printed.result.clear();
  printed.withheld = stored == digit(RequirementResult::Met) || stored == digit(RequirementResult::NotMet);
  return printed;
}

std::vector<std::string> UnreadRequirements(const std::vector<std::string>& codes) {
  std::vector<std::string> unread;
  for (const std::string& code : codes) {
    const std::string trimmed = TrimWhite(code);
    // The trimmed code is compared, so " 20_D" and "20_D" count as one. The first occurrence fixes
    // the order.
    if (IsUnreadRequirement(trimmed) && std::find(unread.begin(), unread.end(), trimmed) == unread.end())
      unread.push_back(trimmed);
  }
  return unread;
}

std::string NamedRequirements(const std::vector<std::string>& codes) {
  std::string named;
  for (const std::string& code : codes)
    named += (named.empty() ? "" : ", ") + StrFilled(TranslateString(68503, "„%s“"), {code});
  return named;
}

std::string UnreadRequirementNote(const std::vector<std::string>& codes) {
  const std::vector<std::string> unread = UnreadRequirements(codes);
  if (unread.empty()) return "";
  // The sentence is chosen by how many distinct codes are unread, one or more.
  const std::string sentence =
      unread.size() == 1
          ? TranslateString(68500, "Die Anforderung %s der Materialdefinition wird nicht gelesen; nach ihr wird "
                                   "nicht beurteilt.")
          : TranslateString(68501, "Die Anforderungen %s der Materialdefinition werden nicht gelesen; nach ihnen "
                                   "wird nicht beurteilt.");
  // The sentence that lists the forms which are read always follows after a single space.
  return StrFilled(sentence, {NamedRequirements(unread)}) + " " +
         TranslateString(68502, "Gelesen wird ein Grenzwert mit _LE, _LT, _GE, _GT oder _EQ (etwa „20_LE“) oder ein "
                                "Bereich (etwa „10-20“).");
}
