/*
 * Computes the composition of recycled material for both forms of field 15. ComputeShares turns a
 * list of mass texts into rounded shares and sums. ComputeZusammensetzung uses it for the eleven
 * constituents, adds the floating particles per kg and judges each row against its code.
 * ComputeMixture uses it for ten rows without requirements. The ResultText methods then join
 * inputs and results into field 15, passing typed names through SafeRecordText.
 */
#include "evaluation/rczusammensetzung/zusammrecyc.h"

#include <cmath>

#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

// Separates each name from its share in the statistics text.
constexpr const char* kInverted = "\xC2\xBF";  // "¿", one byte in the record file

template <size_t N>
std::string JoinList(const std::array<std::string, N>& list) {
  std::string out;
  for (const std::string& entry : list) out += SafeRecordText(entry) + "@";
  return out;
}

}  // namespace

std::string SafeRecordText(const std::string& text) {
  std::string out = text;
  // Works byte by byte, so the length is kept; no byte of a multi-byte UTF-8 character equals one
  // of these ASCII characters.
  for (char& c : out)
    if (c == '|' || c == '~' || c == '$') c = '#';
  return out;
}

ShareTable ComputeShares(const std::vector<std::string>& masses) {
  ShareTable t;
  t.shares.resize(masses.size());
  double total = 0.0;
  for (const std::string& mass : masses) {
    t.masses.push_back(mass);
    // A mass counts towards the total only if CheckNumberInput accepts it, and its fault is
    // recorded under the row index.
    if (CheckNumberInput(t.faults, static_cast<int>(t.masses.size()) - 1, t.masses.back(), 1))
      total += ParseNumber(t.masses.back());
  }
  // Any refused mass ends the computation here: the shares stay empty and the sums are not set.
  if (!t.faults.empty()) return t;
  if (!std::isfinite(total)) total = 0.0;
  t.total = total;
  // A total of zero leaves massSum empty, and without masses every share stays empty.
  if (total > 0.001) t.massSum = FormatDouble(total, 1);
  if (!t.HasMasses()) return t;

  double shareSum = 0.0;
  for (size_t i = 0; i < masses.size(); ++i) {
    if (t.masses[i].empty()) continue;
    // Example: masses 1.0, 1.0 and 1.0 give a total of 3.0 and shares of 33.333 each, shown as
    // 33.3. shareSum is formatted from the unrounded sum, 100.0.
    const double share = ParseNumber(t.masses[i]) * (100.0 / total);
    t.shares[i] = FormatDouble(share, 1);
    shareSum += share;
  }
  t.shareSum = FormatDouble(shareSum, 1);

  // The shown shares add up to 100.0: the first largest takes the difference.
  double shownSum = 0.0, largest = 0.0;
  // masses.size() stands for no row. It stays so when every share is zero, and then nothing is
  // corrected.
  size_t largestRow = masses.size();
  for (size_t i = 0; i < masses.size(); ++i) {
    if (t.shares[i].empty()) continue;
    const double share = ParseNumber(t.shares[i]);
    shownSum += share;
    if (share > 0.0001 && share > largest) {
      largest = share;
      largestRow = i;
    }
  }
  // Continuing the example: the shown sum is 99.9. The first 33.3 wins because later equal shares
  // are not larger, and it becomes 33.3 + 100 − 99.9 = 33.4.
  if (largestRow < masses.size()) t.shares[largestRow] = FormatDouble(largest + 100.0 - shownSum, 1);
  return t;
}

// ------------------------------------------------------------ standard form

RecycInput RecycInputFromRecord(const std::string& entry, const std::string& field15) {
  RecycInput in;
  const std::string names = StrGetField(entry, '|', 1);
  const std::string codes = StrGetField(entry, '|', 2);
  const std::string masses = StrGetField(field15, '|', 4);
  for (int i = 0; i < kRecycRows; ++i) {
    in.names[static_cast<size_t>(i)] = StrGetFieldS(names, "@", i);
    in.codes[static_cast<size_t>(i)] = StrGetFieldS(codes, "@", i);
    in.masses[static_cast<size_t>(i)] = StrGetFieldS(masses, "@", i);
  }
  return in;
}

RecycResult ComputeZusammensetzung(const RecycInput& input) {
  RecycResult r;
  r.inputs = input;
  const ShareTable table =
      ComputeShares(std::vector<std::string>(input.masses.begin(), input.masses.begin() + kRecycConstituents));
  for (int i = 0; i < kRecycConstituents; ++i) {
    r.inputs.masses[static_cast<size_t>(i)] = table.masses[static_cast<size_t>(i)];
    r.shares[static_cast<size_t>(i)] = table.shares[static_cast<size_t>(i)];
  }
  r.massSum = table.massSum;
  r.shareSum = table.shareSum;
  r.faults = table.faults;
  // The floating volume is checked on its own, and its fault is recorded under row 11.
  CheckNumberInput(r.faults, kFloatingRow, r.inputs.masses[kFloatingRow], 1);
  // With any fault nothing is shown as computed, and the test is incomplete.
  if (!r.faults.empty()) {
    r.shares = {};
    r.massSum.clear();
    r.shareSum.clear();
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  // Floating particles per kg of the sample: only with a mass to refer to.
  if (!r.inputs.masses[kFloatingRow].empty() && table.HasMasses()) {
    // Volume times 1000 over the mass sum in grams: 5.0 cm³ with 2500.0 g gives 2.0 cm³/kg.
    const double perKg = ParseNumber(r.inputs.masses[kFloatingRow]) * (1000.0 / table.total);
    if (std::isfinite(perKg)) r.shares[kFloatingRow] = FormatDouble(perKg, 1);
  }

  // Among typed masses a constituent without one is absent: it is shown as
  // 0.0 % and judged so. The floating particles are measured on their own:
  // without a volume they have no value, are not judged and, when they are
  // required, leave the test incomplete unless a constituent already fails.
  if (table.HasMasses())
    for (size_t i = 0; i < kRecycConstituents; ++i)
      if (r.shares[i].empty() && (!input.names[i].empty() || !input.codes[i].empty())) r.shares[i] = "0.0";
  RequirementResult judgement = RequirementResult::NoRequirement;
  for (size_t i = 0; i < kRecycRows; ++i) {
    r.results[i] = r.shares[i].empty() ? RequirementResult::NoRequirement : Requirement(input.codes[i]).Judge(r.shares[i]);
    judgement = CombineResults(judgement, r.results[i]);
  }
  // The floating particles are awaited when there are masses, their value is missing and their
  // code states a requirement.
  const bool floatingAwaited =
      table.HasMasses() && r.shares[kFloatingRow].empty() && Requirement(input.codes[kFloatingRow]).States();
  // The order matters. A failed row decides the status even while values are missing; only after
  // that does a missing sum or an awaited volume make the test incomplete.
  if (judgement == RequirementResult::NotMet) r.status = StatusOfJudgement(true, judgement);
  else if (r.massSum.empty() || floatingAwaited) r.status = std::string(1, TestStatus::Incomplete);
  else if (judgement == RequirementResult::Met) r.status = StatusOfJudgement(true, judgement);
  else r.status = std::string(1, TestStatus::DoneNoRequirement);

  // Only named rows enter the statistics, and the floating row adds its cm³ per kg value.
  for (size_t i = 0; i < kRecycRows; ++i)
    if (!input.names[i].empty()) r.statistics += input.names[i] + kInverted + r.shares[i] + "@";
  return r;
}

std::string RecycResult::ResultText() const {
  std::array<std::string, kRecycRows> resultTexts;
  // Each row's result is stored as its digit, in part 6.
  for (size_t i = 0; i < kRecycRows; ++i) resultTexts[i] = StoredResultDigit(results[i]);
  // The sum of the shares stands where the statistics read it.
  static_assert(recordfield::kRecycledCompositionValue.part == 1);
  return massSum + "|" + shareSum + "|" + JoinList(inputs.names) + "|" + JoinList(inputs.codes) + "|" +
         JoinList(inputs.masses) + "|" + JoinList(shares) + "|" + JoinList(resultTexts);
}

TestEntryResult RecycEntryResult(const RecycResult& r) {
  TestEntryResult out;
  out.status = r.status;
  out.resultText = r.ResultText();
  out.statisticsValue = r.statistics;
  return out;
}

// ------------------------------------------------------------ grading mixtures

MixtureInput MixtureInputFromField(const std::string& field15, bool preset) {
  MixtureInput in;
  if (preset) {
    in.names[0] = TranslateString(61300, "Altschotter");
    in.names[1] = TranslateString(61301, "Neuschotter");
  } else {
    in.names[0] = TranslateString(61302, "Betonaufbruch");
    in.names[1] = TranslateString(61303, "Ausbauasphalt");
    in.names[2] = TranslateString(61304, "Ziegelsplitt");
  }
  // Without a stored field the preset names stay. With one, every row's name and mass are read
  // from parts 2 + 3i and 3 + 3i (row 1: parts 5 and 6), replacing the presets even when empty.
  // The stored shares are not read back.
  if (field15.empty()) return in;
  for (int i = 0; i < kMixtureRows; ++i) {
    in.names[static_cast<size_t>(i)] = StrGetField(field15, '|', 2 + 3 * i);
    in.masses[static_cast<size_t>(i)] = StrGetField(field15, '|', 3 + 3 * i);
  }
  return in;
}

MixtureResult ComputeMixture(const MixtureInput& input) {
  MixtureResult r;
  r.inputs = input;
  const ShareTable table = ComputeShares(std::vector<std::string>(input.masses.begin(), input.masses.end()));
  for (size_t i = 0; i < kMixtureRows; ++i) {
    r.inputs.masses[i] = table.masses[i];
    r.shares[i] = table.shares[i];
  }
  r.massSum = table.massSum;
  r.shareSum = table.shareSum;
  r.faults = table.faults;
  // A share sum exists only when every mass was accepted and the masses add up to more than zero.
  r.status = std::string(1, r.shareSum.empty() ? TestStatus::Incomplete : TestStatus::DoneNoRequirement);
  return r;
}

std::string MixtureResult::ResultText() const {
  static_assert(recordfield::kRecycledCompositionValue.part == 1);
  std::string text = massSum + "|" + shareSum + "|";
  for (size_t i = 0; i < kMixtureRows; ++i)
    text += SafeRecordText(inputs.names[i]) + "|" + inputs.masses[i] + "|" + shares[i] + "|";
  return text;
}
