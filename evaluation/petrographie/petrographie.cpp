/*
 * Computes the petrographic analysis kept in field 21: masses of rock groups per row, their A sum
 * and total, their shares, and checks of three judged shares against fixed limits per use, plus
 * free property and requirement texts. PetrographyDefaults presets the limit texts and reads a
 * stored field. ComputePetrography validates the masses, derives the sums and shares in whole
 * hundredths, and judges them. ResultText and StatisticsValue write the field and the statistics
 * string. The property text helpers join lines into one part with a line-break marker and split
 * them again.
 */
#include "evaluation/petrographie/petrographie.h"

#include <cmath>
#include <optional>

#include "platform/textcodec.h"
#include "i18n/translation.h"
#include "platform/numbers.h"
#include "records/requirement.h"
#include "records/strutil.h"

// Rows follow the judged rows in kPetroJudgedRows order and columns the uses. Each limit holds the
// text shown and the code that IsRequirementMet judges with.
const std::array<std::array<PetrographyLimit, kPetroUses>, 3> kPetrographyLimits = {{
    {{{"< 0.50", "0.50_LT_D"}, {"< 0.50", "0.50_LT_D"}, {"< 0.50", "0.50_LT_D"}}},
    {{{"<= 0.50", "0.50_LE_D"}, {"<= 0.25", "0.25_LE_D"}, {"<= 0.25", "0.25_LE_D"}}},
    {{{"<= 0.02", "0.02_LE_D"}, {"<= 0.02", "0.02_LE_D"}, {"<= 0.01", "0.01_LE_D"}}},
}};

namespace {

// Stands for a line break inside a stored property text; UnpackPropertyText turns it back into a
// newline.
constexpr char kLineBreak[] = "#CRLF#";
// Part offsets in field 21. ResultText writes the parts in the same order, so these offsets must
// stay in step with it.
constexpr int kFirstTextPart = 11;
constexpr int kFirstMassPart = 16;
constexpr int kFirstRequirementPart = 34;

// The value of a normalised text; an empty text counts 0.
double ValueOf(const std::string& text) { return ParseNumber(text); }

// A sum shown with one decimal; a sum that overflowed shows nothing.
std::string MassText(double value) { return std::isfinite(value) ? FormatDouble(value, 1) : ""; }

bool AnyFilled(const std::array<std::string, kPetroRows>& texts, std::initializer_list<int> rows) {
  for (int row : rows)
    if (!texts[static_cast<size_t>(row)].empty()) return true;
  return false;
}

}  // namespace

// The shown limits are preset even for an empty field, so a new test starts with them; a stored
// field replaces them with its own texts.
PetrographyInput PetrographyDefaults(const std::string& field21) {
  PetrographyInput in;
  for (int judged = 0; judged < 3; ++judged)
    for (int use = 0; use < kPetroUses; ++use)
      in.requirementTexts[static_cast<size_t>(PetroRequirementIndex(judged, use))] =
          kPetrographyLimits[static_cast<size_t>(judged)][static_cast<size_t>(use)].shown;
  if (field21.empty()) return in;
  for (int i = 0; i < kPetroTexts; ++i) in.propertyTexts[static_cast<size_t>(i)] = StrGetField(field21, '|', kFirstTextPart + i);
  for (int row = 0; row < kPetroRows; ++row) in.masses[static_cast<size_t>(row)] = StrGetField(field21, '|', kFirstMassPart + row);
  for (int i = 0; i < kPetroChecks; ++i)
    in.requirementTexts[static_cast<size_t>(i)] = StrGetField(field21, '|', kFirstRequirementPart + i);
  return in;
}

PetrographyResult ComputePetrography(const PetrographyInput& in) {
  PetrographyResult r;
  for (int i = 0; i < kPetroTexts; ++i)
    r.propertyTexts[static_cast<size_t>(i)] = CleanPropertyText(in.propertyTexts[static_cast<size_t>(i)]);
  r.requirementTexts = in.requirementTexts;

  auto& m = r.masses;
  std::array<TypedNumber, kPetroRows> typed;
  for (int row = 0; row < kPetroRows; ++row) {
    // The A sum is never typed; it is derived below, so any stored mass for it is dropped.
    if (row == kPetroSumA) continue;
    m[static_cast<size_t>(row)] = in.masses[static_cast<size_t>(row)];
    // Each mass is checked and normalised in place; the input number of a fault is its row.
    typed[static_cast<size_t>(row)] = CheckNumberInput(r.faults, row, m[static_cast<size_t>(row)], 1);
  }
  auto mass = [&m](int row) { return ValueOf(m[static_cast<size_t>(row)]); };
  // A1 is counted in the flint total, weighed apart from it.
  const TypedNumber& a1 = typed[kPetroA1];
  const TypedNumber& flint = typed[kPetroFlint];
  // Example: A1 at 12.5 g against a flint total of 12.1 g lies 0.4 g above it and is refused; A1
  // at 12.1 g passes.
  if (a1.measured() && flint.measured() && PartAboveWhole(a1.value, flint.value, PrecisionStep(1))) {
    AddRelationFault(r.faults, kPetroA1, {kPetroFlint}, 67009,
                     "A1 liegt mehr als 0.1 g über der Summe Flint, in der es enthalten ist.",
                     AllowedText({TranslateString(67716, "Summe Flint"), m[kPetroFlint], flint.value,
                                  PrecisionStep(1), 1}));
    // Both masses go back to their typed text, so the refused values stay visible as entered.
    m[kPetroA1] = in.masses[kPetroA1];
    m[kPetroFlint] = in.masses[kPetroFlint];
  }
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }

  // The A sum exists only when one of A1 to A3 is typed; empty rows count as 0.
  if (AnyFilled(m, {kPetroA1, kPetroA2, kPetroA3}))
    m[kPetroSumA] = MassText(mass(kPetroA1) + mass(kPetroA2) + mass(kPetroA3));
  // A1 is part of the flint total, so it is not added again.
  if (AnyFilled(m, {kPetroHarmless, kPetroFlint, kPetroSumA, kPetroB, kPetroC}))
    r.totalMass = MassText(mass(kPetroHarmless) + mass(kPetroFlint) + mass(kPetroA2) + mass(kPetroA3) +
                           mass(kPetroB) + mass(kPetroC));

  // Shares in hundredths of a percent.
  std::array<std::optional<long long>, kPetroRows> hundredths;
  // A total of 0.01 g or less gives no shares, which keeps the division away from zero.
  const double total = ValueOf(r.totalMass);
  if (!r.totalMass.empty() && total > 0.01) {
    for (int row = 0; row < kPetroRows; ++row) {
      if (m[static_cast<size_t>(row)].empty()) continue;
      // The share as it is shown, in whole hundredths.
      std::string shown = FormatDouble(mass(row) * 100.0 / total, 2);
      if (shown.empty()) continue;
      // Removing the point from the two-decimal text leaves the hundredths as an integer text.
      shown.erase(shown.find('.'), 1);
      const double h = platform::ParseDouble(shown);
      // A magnitude of 1e15 or more is left without a share instead of being converted to long
      // long.
      if (std::fabs(h) < 1e15) hundredths[static_cast<size_t>(row)] = static_cast<long long>(h);
    }
  }
  // The A sum share adds up the rounded shares of its rows, not the share of its rounded mass, so
  // it matches the printed rows.
  const long long sumA = hundredths[kPetroA1].value_or(0) + hundredths[kPetroA2].value_or(0) + hundredths[kPetroA3].value_or(0);
  // A sum of zero leaves the A sum without a share.
  if (sumA > 0) hundredths[kPetroSumA] = sumA;

  bool anyShare = false;
  for (int row : {kPetroHarmless, kPetroFlint, kPetroSumA, kPetroB, kPetroC})
    anyShare = anyShare || hundredths[static_cast<size_t>(row)].has_value();
  if (anyShare) {
    // The harmless share takes up the rounding, so that the printed shares add up to 100.00.
    long long a = 0;
    // A1 is left out here, as it is in the total, because its mass lies within the flint share.
    for (int row : {kPetroHarmless, kPetroFlint, kPetroA2, kPetroA3, kPetroB, kPetroC})
      a += hundredths[static_cast<size_t>(row)].value_or(0);
    // Example: shares adding up to 9999 hundredths give the harmless share one more hundredth, so
    // the printed rows add up to 100.00.
    if (a != 10000 && hundredths[kPetroHarmless]) *hundredths[kPetroHarmless] += 10000 - a;
    r.totalShare = "100.00";
  }
  for (int row = 0; row < kPetroRows; ++row)
    if (const auto& h = hundredths[static_cast<size_t>(row)])
      r.shares[static_cast<size_t>(row)] = FormatDouble(static_cast<double>(*h) / 100.0, 2);

  RequirementResult judgement = RequirementResult::NoRequirement;
  // Each judged row that has a share is checked against every use, and all checks combine into one
  // judgement.
  for (int judged = 0; judged < 3; ++judged) {
    const std::string& share = r.shares[static_cast<size_t>(kPetroJudgedRows[static_cast<size_t>(judged)])];
    if (share.empty()) continue;
    for (int use = 0; use < kPetroUses; ++use) {
      const bool met = IsRequirementMet(kPetrographyLimits[static_cast<size_t>(judged)][static_cast<size_t>(use)].code, share);
      const RequirementResult check = met ? RequirementResult::Met : RequirementResult::NotMet;
      r.checks[static_cast<size_t>(PetroCheckIndex(judged, use))] = check;
      judgement = CombineResults(judgement, check);
    }
  }
  // With no judged share at all, the test stays incomplete.
  r.status = judgement == RequirementResult::NoRequirement ? std::string(1, TestStatus::Incomplete)
                                                          : StatusOfJudgement(true, judgement);
  return r;
}

std::string PetrographyResult::ResultText() const {
  // Parts 0 to 10 stay empty; the property texts start at part 11.
  std::string out(kFirstTextPart, '|');
  auto add = [&out](const std::string& part) { out += part + "|"; };
  for (const std::string& text : propertyTexts) add(CleanPropertyText(text));
  for (const std::string& mass : masses) add(mass);
  add(totalMass);
  for (const std::string& share : shares) add(share);
  add(totalShare);
  // Requirement texts are cleaned only here, while property texts were already cleaned once in
  // ComputePetrography.
  for (const std::string& text : requirementTexts) add(CleanPropertyText(text));
  for (RequirementResult check : checks) add(StoredResultDigit(check));
  return out;
}

std::string PetrographyResult::StatisticsValue() const {
  std::string out;
  // Every share, empty or not, is followed by '@', so each row keeps its position in the string.
  for (const std::string& share : shares) out += share + "@";
  return out;
}

TestEntryResult PetrographyEntryResult(const PetrographyResult& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.ResultText();
  out.statisticsValue = result.StatisticsValue();
  return out;
}

// ------------------------------------------------------------ property texts

std::string CleanPropertyText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // '|' is dropped rather than replaced, while '~' and '$' become '#'.
    if (c == '|') continue;
    out.push_back(c == '~' || c == '$' ? '#' : c);
  }
  return out;
}

std::string PackPropertyText(const std::vector<std::string>& lines) {
  std::string out;
  for (int i = 0; i < kPropertyTextLines; ++i) {
    std::string line = i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : std::string();
    // A line longer than kPropertyLineChars, as counted by Utf8Length, is cut to that many
    // characters.
    if (platform::Utf8Length(line) > static_cast<size_t>(kPropertyLineChars))
      line = platform::Utf8Prefix(line, kPropertyLineChars);
    // The lines are joined with the marker, none before the first; missing lines become empty
    // ones.
    out += (i ? kLineBreak : "") + line;
  }
  // Cleaning after the join also removes separators from the lines themselves.
  return CleanPropertyText(out);
}

std::string UnpackPropertyText(const std::string& stored) {
  std::string text = stored;
  const std::string end = kLineBreak;
  // At most two trailing markers are dropped, so empty last lines do not leave the text ending in
  // newlines.
  for (int i = 0; i < 2; ++i)
    if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
      text.resize(text.size() - end.size());
  StrReplace(text, kLineBreak, "\n");
  return text;
}

std::vector<std::string> PropertyTextLines(const std::string& stored) {
  std::vector<std::string> lines;
  // Unlike UnpackPropertyText, this keeps trailing empty lines as lines.
  const int count = StrCountFieldsS(stored, kLineBreak);
  for (int i = 0; i < count; ++i) lines.push_back(StrGetFieldS(stored, kLineBreak, i));
  return lines;
}

std::string PropertyTextOnOneLine(const std::string& stored) {
  std::string text = stored;
  StrReplace(text, kLineBreak, " ");
  return text;
}
