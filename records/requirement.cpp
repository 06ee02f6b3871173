/*
 * Implements Requirement. The constructor reads a code once into a relation, one or two numbers, a
 * side marker and the flag states_. Judge, Format, Marks and LimitText work only from those
 * fields, and states_ gates most of them. Relation-specific suffixes, prefixes, signs and
 * directions all come from TraitsOf, so parsing, showing and marking share one table. Each free
 * function builds a new Requirement from its code and asks it one thing. ReadShownRequirement
 * reads the shown form back by its sign, and ExtractMarkupModes rewrites a chart label in place.
 */
#include "records/requirement.h"

#include <algorithm>
#include <array>

#include "platform/messagebox.h"
#include "platform/numbers.h"
#include "records/strutil.h"

namespace {

// A number read as C's atof reads it; `ok` tells whether the text begins
// (after blanks) with a number at all. A code's number that is no number
// states nothing, where reading it as 0 would judge against a limit of 0.
double ReadNumber(const std::string& text, bool& ok) {
  size_t used = 0;
  double value = platform::ParseDouble(text, &used);
  // ok depends only on whether any character was read, so text after the number does not count
  // against it.
  ok = used > 0;
  return value;
}

// Gives the whole text when c is absent, because find returns npos and substr then runs to the
// end.
std::string Before(const std::string& text, char c) { return text.substr(0, text.find(c)); }

// The relations whose sign a shown requirement is searched for, in this order.
constexpr RequirementRelation kShownSigns[] = {RequirementRelation::GreaterEqual, RequirementRelation::Greater,
                                               RequirementRelation::LessEqual, RequirementRelation::Less};
// If a searched relation had an empty symbol, ReadShownRequirement would find "" at position 0 of
// every shown text and take that relation for every row; this check is run at compile time.
constexpr bool EverySignIsWritten() {
  for (RequirementRelation relation : kShownSigns)
    if (TraitsOf(relation).symbol[0] == '\0') return false;
  return true;
}
static_assert(EverySignIsWritten(), "a relation searched for by its sign needs a sign");

// The fewest decimals that write the number so that it reads back the same.
constexpr int kMostDecimals = 15;
// Tries 0, 1, 2… decimals until the written text reads back equal; if FormatDouble writes d
// decimals, 0.25 fails at 0 and 1 and gives 2.
int ExactDecimals(double value) {
  for (int d = 0; d < kMostDecimals; ++d)
    if (platform::ParseDouble(FormatDouble(value, d)) == value) return d;
  return kMostDecimals;
}

// A number shown with the given decimals, without a final ".0".
std::string FormatLimit(double value, int decimals) {
  std::string text = FormatDouble(value, decimals);
  // Only one final ".0" goes, so 30 with 1 decimal shows "30", but with 2 decimals it stays
  // "30.00".
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

// Only an exact upper-case "R" or "D" counts; "r", "RD" or "" give 0.
char SideMarker(const std::string& text) { return text == "R" ? 'R' : text == "D" ? 'D' : 0; }

}  // namespace

RequirementResult CombineResults(RequirementResult a, RequirementResult b) {
  if (a == RequirementResult::NotMet || b == RequirementResult::NotMet) return RequirementResult::NotMet;
  if (a == RequirementResult::Met || b == RequirementResult::Met) return RequirementResult::Met;
  return RequirementResult::NoRequirement;
}

Requirement::Requirement(const std::string& code) : code_(code) {
  std::string c = TrimWhite(code);
  // "_Z" goes and "," turns into "." before anything is searched, so "0,5_Z_LE" is read as
  // "0.5_LE".
  StrReplace(c, "_Z", "");
  StrReplace(c, ",", ".");
  bool lowOk = false, highOk = false;
  const size_t dash = c.find('-');
  // The dash must come after the first character, so "-5_LE" is a negative limit, while "30-65" is
  // a range.
  if (dash != std::string::npos && dash >= 1) {
    // A range; what follows the first "_" may be the side marker.
    relation_ = RequirementRelation::Range;
    const std::string range = Before(c, '_');
    low_ = ReadNumber(StrGetField(range, '-', 0), lowOk);
    high_ = ReadNumber(StrGetField(range, '-', 1), highOk);
    states_ = lowOk && highOk;
    // In "30-65_R" the marker is the second "_" field, whereas for a limit such as "3,0_LT_D" it
    // is the third, after the suffix.
    side_ = SideMarker(StrGetField(c, '_', 1));
  } else {
    // The first suffix in enumeration order found anywhere in the code wins; the empty suffixes of
    // None and Range are skipped.
    for (RequirementRelation relation : kRequirementRelations) {
      const std::string suffix = TraitsOf(relation).suffix;
      if (!suffix.empty() && c.find(suffix) != std::string::npos) {
        relation_ = relation;
        break;
      }
    }
    // With no suffix, as in "8" or "8_le", the relation stays None and states_ stays false, so
    // nothing is judged, shown or marked.
    if (relation_ == RequirementRelation::None) return;
    low_ = ReadNumber(Before(c, '_'), lowOk);
    states_ = lowOk;
    side_ = SideMarker(StrGetField(c, '_', 2));
  }
}

Requirement Requirement::OfLimitAndRelation(const std::string& limit, const std::string& relation) {
  // "60" and " _GE" become "60_GE".
  return Requirement(TrimWhite(limit) + TrimWhite(relation));
}

RequirementResult Requirement::Judge(const std::string& value) const {
  if (!states_ || value.empty()) return RequirementResult::NoRequirement;
  bool valueOk = false;
  const double v = ReadNumber(value, valueOk);
  // A value that is no number cannot be judged.
  if (!valueOk) return RequirementResult::NoRequirement;
  bool met = false;
  switch (relation_) {
    case RequirementRelation::Range:
      if (low_ > high_) platform::ShowMessageBox("Error 5137", platform::MB_OK);
      // Both bounds count as met: with 30-65, both 30 and 65 pass.
      met = low_ <= v && v <= high_;
      break;
    case RequirementRelation::LessEqual: met = v <= low_; break;
    case RequirementRelation::Less: met = v < low_; break;
    case RequirementRelation::GreaterEqual: met = v >= low_; break;
    case RequirementRelation::Greater: met = v > low_; break;
    // Complete passage; the number is only shown.
    case RequirementRelation::Equal: met = v > 99.99999; break;
    case RequirementRelation::None: return RequirementResult::NoRequirement;
  }
  return met ? RequirementResult::Met : RequirementResult::NotMet;
}

std::string Requirement::FormatBounds(int decimals) const {
  if (!states_) return "";
  // At least the decimals that show the code's numbers exactly.
  const int shown = std::max(
      {decimals, ExactDecimals(low_), relation_ == RequirementRelation::Range ? ExactDecimals(high_) : 0});
  if (relation_ == RequirementRelation::Range) return FormatLimit(low_, shown) + "-" + FormatLimit(high_, shown);
  return FormatLimit(low_, shown);
}

std::string Requirement::Format(int decimals) const {
  if (!states_) return "";
  return TraitsOf(relation_).prefix + FormatBounds(decimals);
}

std::string Requirement::Symbol() const { return TraitsOf(relation_).symbol; }

std::vector<RequirementMark> Requirement::Marks(bool residue) const {
  if (!states_) return {};
  // The code's "D" marker does not undo a residue asked for by the argument; only "R" turns the
  // marks.
  const bool onResidue = residue || side_ == 'R';
  if (relation_ == RequirementRelation::Range) {
    // On the residue, 30-65 gives 70 pointing down and 35 pointing up, with the bounds' directions
    // swapped.
    if (onResidue) return {{100.0 - low_, 0}, {100.0 - high_, 1}};
    return {{low_, 1}, {high_, 0}};
  }
  // An upper limit points down; a lower limit, and complete passage, up.
  const int direction = TraitsOf(relation_).upper ? 0 : 1;
  // "5_LE" on the residue is a mark at 95 pointing up.
  if (onResidue) return {{100.0 - low_, 1 - direction}};
  return {{low_, direction}};
}

Requirement Requirement::OnResidue() const {
  std::string code = code_;
  // Every "_D" is replaced; a code without one reads back unchanged.
  StrReplace(code, "_D", "_R");
  return Requirement(code);
}

std::string Requirement::LimitText() const {
  if (!TraitsOf(relation_).limit) return "";
  // Reads from the code as given, so "0,5_LE" keeps its "," and gives "0,5".
  return TrimWhite(Before(TrimWhite(code_), '_'));
}

bool IsUnreadRequirement(const std::string& code) {
  const std::string trimmed = TrimWhite(code);
  // These three texts mean no requirement at all, so they are never counted as unread.
  if (trimmed.empty() || trimmed == "--" || trimmed == "#") return false;
  return !Requirement(trimmed).States();
}

RequirementResult CheckRequirement(const std::string& code, const std::string& value) {
  return Requirement(code).Judge(value);
}

bool IsRequirementMet(const std::string& code, const std::string& value) {
  return CheckRequirement(code, value) == RequirementResult::Met;
}

std::string FormatRequirement(const std::string& code, int decimals) { return Requirement(code).Format(decimals); }

std::string GetRelationSymbol(const std::string& code) { return Requirement(code).Symbol(); }

std::vector<RequirementMark> RequirementMarks(const std::string& code) { return Requirement(code).Marks(); }

ShownRequirement ReadShownRequirement(const std::string& shown) {
  ShownRequirement r;
  // ">=" is searched before ">" and "<=" before "<"; otherwise ">= 50" would read as Greater.
  for (RequirementRelation relation : kShownSigns)
    if (shown.find(TraitsOf(relation).symbol) != std::string::npos) {
      r.relation = relation;
      break;
    }
  if (r.relation == RequirementRelation::None) {
    r.number = shown;
    return r;
  }
  // Every '>', '<' and '=' is dropped wherever it stands, so ">= 50" gives "50".
  for (char ch : shown)
    if (ch != '>' && ch != '<' && ch != '=') r.number += ch;
  r.number = TrimWhite(r.number);
  return r;
}

std::string ExtractMarkupModes(std::string& label) {
  std::string modes = "n";
  const int length = static_cast<int>(label.size());
  // i runs from 1 to length-2 so that i-1 and i+1 stay inside the label; a label shorter than 3
  // characters gives just "n".
  for (int i = 1; i <= length - 2; ++i) {
    const char c = label[static_cast<size_t>(i)];
    if (label[static_cast<size_t>(i - 1)] == '<' && label[static_cast<size_t>(i + 1)] == '>' &&
        (c == 'n' || c == 't' || c == 'h'))
      modes += c;
  }
  // The modes are gathered before the tags are replaced, because the "@" that replaces them no
  // longer shows the letter.
  StrReplace(label, "<t>", "@");
  StrReplace(label, "<n>", "@");
  StrReplace(label, "<h>", "@");
  StrReplace(label, "<k>", ",");
  return modes;
}
