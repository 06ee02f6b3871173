// The lists and verdicts of the track-ballast pages X and Y.
#include "reports/ballast_report.h"

#include <array>
#include <map>

#include "evaluation/reinheit/reinheit.h"
#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"
#include "reports/druckseite.h"

namespace {

// Only requirement rows for these openings are used, compared as text: "31.5" matches, "31.50"
// does not.
constexpr std::array<const char*, 9> kBallastSieves = {"90", "80", "63", "50", "40", "31.5", "22.4", "0.5", "0.063"};

// The groups "{...}" of a requirement field, in order.
std::vector<std::string> RequirementGroups(const std::string& rows) {
  std::vector<std::string> groups;
  // Stops at the first index whose group comes back empty.
  for (int i = 0;; ++i) {
    const std::string group = StrGetToken(rows, "{", "}", i);
    if (group.empty()) break;
    groups.push_back(group);
  }
  return groups;
}

// A size with a "-" in it, such as "31.5-63", is a range row rather than a single sieve.
bool IsRange(const std::string& size) { return StrFindChar(size, '-') > 0; }

// Looks for "[key:status]" in the status list; the callers use '8' for met and '9' for not met.
bool HasStatus(const CVersuch& record, const std::string& key, char status) {
  return record.GetTestStatusList().find("[" + key + ":" + status + "]") != std::string::npos;
}

}  // namespace

// The list runs from the largest sieve down, and its last entry is the pan. "63;31.5;22.4;0" gives
// fractions "> 63", "31.5 - 63", "22.4 - 31.5", "0" and openings "63", "31.5", "22.4", "". A
// single entry gives "> size" with an empty opening.
void BuildBallastFractionLists(const std::string& sieveList, std::vector<std::string>& fractions,
                               std::vector<std::string>& openings) {
  fractions.clear();
  openings.clear();
  if (sieveList.empty()) return;
  std::vector<std::string> sizes;
  for (int i = 0, k = StrCountFields(sieveList, ';'); i < k; ++i)
    sizes.push_back(CutTrailingPointZero(StrGetField(sieveList, ';', i)));
  const size_t k = sizes.size();
  for (size_t i = 0; i < k; ++i) {
    const bool pan = i + 1 == k;
    if (i == 0)
      fractions.push_back("> " + sizes[0]);
    else if (pan)
      fractions.push_back(sizes[i]);
    else
      fractions.push_back(sizes[i] + " - " + sizes[i - 1]);
    openings.push_back(pan ? std::string() : sizes[i]);
  }
}

std::string BallastSymbolRequirement(const std::string& required) {
  const ShownRequirement shown = ReadShownRequirement(required);
  // A requirement whose relation cannot be read is passed on unchanged; otherwise the Symbol-face
  // sign precedes the number.
  if (shown.relation == RequirementRelation::None) return required;
  return SymbolFaceSign(shown.relation) + " " + shown.number;
}

std::string BallastVerdictWord(const std::string& code) {
  // Code "2" gives the met word, and "1" or "1a" the not-met word. Any other code, the empty one
  // included, gives no word.
  if (code == "2") return TranslateString(6004, " Ja ", true);
  if (code == "1" || code == "1a") return TranslateString(6001, "nein", true);
  return {};
}

void BuildBallastRequirementLists(const std::vector<std::string>& openings, const std::string& requirementRows,
                                  std::vector<std::string>& requirements, std::vector<std::string>& verdicts) {
  requirements.clear();
  verdicts.clear();
  // Keyed by the size in field 1: a later group for the same sieve replaces an earlier one, and
  // groups for other sizes, ranges included, are left out.
  std::map<std::string, std::string> bySieve;
  for (const std::string& group : RequirementGroups(requirementRows)) {
    const std::string size = StrGetFieldS(group, "@", 1);
    for (const char* sieve : kBallastSieves)
      if (size == sieve) bySieve[size] = group;
  }
  for (const std::string& opening : openings) {
    // The pan's empty opening ends both lists, so they hold one entry per sieve above it. A sieve
    // without a group gets empty entries, keeping both lists aligned with the openings.
    if (opening.empty()) break;
    const auto found = bySieve.find(opening);
    if (found == bySieve.end()) {
      requirements.emplace_back();
      verdicts.emplace_back();
      continue;
    }
    requirements.push_back(BallastSymbolRequirement(StrGetFieldS(found->second, "@", 3)));
    verdicts.push_back(BallastVerdictWord(StrGetFieldS(found->second, "@", 4)));
  }
}

// The first group whose size is a range, or empty when there is none.
std::string FindBallastRangeRow(const std::string& requirementRows) {
  for (const std::string& group : RequirementGroups(requirementRows))
    if (IsRange(StrGetFieldS(group, "@", 1))) return group;
  return {};
}

BallastVerdict BallastGradingVerdict(const CVersuch& record) {
  // A status list holding both markers counts as met.
  const bool met = HasStatus(record, testkey::kGrading, '8');
  const bool notMet = HasStatus(record, testkey::kGrading, '9');
  if (record.IsBallastToleranceOn()) {
    if (met) return BallastVerdict::kToleranceNote;
    if (notMet) {
      // Tolerated only when it failed at the tolerated sieves alone.
      int failed = 0;
      bool allTolerated = true;
      // Counts the groups with code "1" or "1a". A single failed range row, or a failed sieve
      // whose value in field 2 is not tolerated, rules the note out. With no failed group there is
      // no note either, and the verdict falls through to not met.
      for (const std::string& group : RequirementGroups(record.GetValue(4, 0))) {
        const std::string code = StrGetFieldS(group, "@", 4);
        if (code != "1" && code != "1a") continue;
        ++failed;
        const std::string size = StrGetFieldS(group, "@", 1);
        if (IsRange(size) || !record.IsToleratedSieveValue(size, StrGetFieldS(group, "@", 2))) allTolerated = false;
      }
      if (failed > 0 && allTolerated) return BallastVerdict::kToleranceNote;
    }
  }
  if (met) return BallastVerdict::kMet;
  if (notMet) return BallastVerdict::kNotMet;
  return BallastVerdict::kNone;
}

BallastVerdict BallastSummaryVerdict(const CVersuch& record, const std::string& testKey) {
  if (testKey == testkey::kGrading) {
    const BallastVerdict grading = BallastGradingVerdict(record);
    // The summary gives a grading within the tolerance as met.
    return grading == BallastVerdict::kToleranceNote ? BallastVerdict::kMet : grading;
  }
  // Other tests go by their status markers alone, '8' taking precedence over '9'.
  const BallastVerdict stated = HasStatus(record, testKey, '8')   ? BallastVerdict::kMet
                                : HasStatus(record, testKey, '9') ? BallastVerdict::kNotMet
                                                                  : BallastVerdict::kNone;
  // Page Y prints no purity verdict beside a limit it was not judged against: neither does the summary.
  if (stated != BallastVerdict::kNone && testKey == testkey::kBallastPurity && PrintedPurityOf(record).withheld)
    return BallastVerdict::kWithheld;
  return stated;
}

bool BallastDefectsStated(const CVersuch& record) {
  const std::string variant = record.GetValue(basicpart::kPrintVariant);
  // Variant "1" always states defects; "0", "-1" and an empty variant go by the tests, and any
  // other variant states none.
  if (variant == "1") return true;
  // Older records and records without a chosen variant state what the tests say.
  if (variant != "0" && variant != "-1" && !variant.empty()) return false;
  // A failure counts as the summary states it: a grading within the tolerance
  // is met, a withheld purity verdict is none.
  std::string failures = record.GetField(29);
  // A grading within the tolerance has its "[key:9]" marker removed here, so only the ":9" markers
  // of the remaining tests can make the result true.
  for (const char* key : {testkey::kGrading, testkey::kBallastPurity})
    if (BallastSummaryVerdict(record, key) != BallastVerdict::kNotMet)
      StrReplace(failures, std::string("[") + key + ":9]", "");
  return failures.find(":9") != std::string::npos;
}

BallastVerdict BallastVerdictOfCode(const std::string& code, const char* met, const char* notMet) {
  // When met and notMet name the same code, it counts as met.
  if (code == met) return BallastVerdict::kMet;
  if (code == notMet) return BallastVerdict::kNotMet;
  return BallastVerdict::kNone;
}

BallastVerdict BallastWaterVerdict(const CVersuch& record) {
  if (HasStatus(record, testkey::kWaterAbsorption, '8')) return BallastVerdict::kMet;
  // Not met is read from the verdict field being "1", not from a '9' status marker.
  if (record.GetValue(recordfield::kWaterAbsorptionVerdict) == "1") return BallastVerdict::kNotMet;
  return BallastVerdict::kNone;
}

VerdictPieces SplitVerdictText(const std::string& text, const std::string& boldWord) {
  VerdictPieces pieces;
  // Only the first occurrence splits, and the word itself goes into neither piece: "Requirement
  // met" with "met" gives head "Requirement " and tail "". A word at offset 0 or not found leaves
  // the whole text in head with bold false.
  const size_t at = boldWord.empty() ? std::string::npos : text.find(boldWord);
  if (at == std::string::npos || at == 0) {
    pieces.head = text;
    return pieces;
  }
  pieces.head = text.substr(0, at);
  pieces.tail = text.substr(at + boldWord.size());
  pieces.bold = true;
  return pieces;
}

BallastLimitText BallastPurityLimit(const std::string& code) {
  const Requirement requirement(code);
  // A code that states no requirement prints "--" with no sign.
  if (!requirement.States()) return {"", "--"};
  const std::string unit = TranslateString(61262, " M.-%", true);
  // The text face has "<", ">" and "="; the Symbol face gives the other two.
  switch (const RequirementRelation relation = requirement.Relation()) {
    case RequirementRelation::LessEqual:
    // These two take their sign from the Symbol face and print FormatBounds(1); the other
    // relations print Format(1) with no separate sign.
    case RequirementRelation::GreaterEqual: return {SymbolFaceSign(relation), requirement.FormatBounds(1) + unit};
    case RequirementRelation::Less:
    case RequirementRelation::Greater:
    case RequirementRelation::Equal:
    case RequirementRelation::Range:
    case RequirementRelation::None: return {"", requirement.Format(1) + unit};
  }
  return {"", requirement.Format(1) + unit};
}
