/*
 * Evaluates the stones' water absorption and converts the result to and from record field 17.
 * ComputeWasseraufnahme checks every mass first, then judges each counted stone and the mean
 * separately. ResultText writes the requirement, verdict, mean and all 15 stone rows.
 * AbsorptionInputFromField reads back only number, masses and remark, so the computed parts are
 * rebuilt from the masses.
 */
#include "evaluation/wasseraufnahme/wasseraufnahme.h"

#include <cmath>

#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

constexpr int kDecimals = 2;

}  // namespace

AbsorptionResult ComputeWasseraufnahme(const AbsorptionInput& input) {
  AbsorptionResult r;
  r.inputs = input;
  // Trimmed so that the stored requirement and its judgement ignore surrounding blanks.
  r.inputs.requirement = TrimWhite(input.requirement);
  r.requirementDisplay = FormatRequirement(r.inputs.requirement, 1);

  for (int k = 0; k < kStoneRows; ++k) {
    StoneRow& row = r.inputs.rows[static_cast<size_t>(k)];
    // Each mass is checked inside r.inputs, giving the two-decimal text the result keeps. One
    // refused mass in any row stops the whole evaluation.
    CheckNumberInput(r.faults, InputId(kAbsorptionDry, k), row.dry, kDecimals);
    CheckNumberInput(r.faults, InputId(kAbsorptionWet, k), row.wet, kDecimals);
  }
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }

  double sum = 0.0;
  int counted = 0;
  RequirementResult judgement = RequirementResult::NoRequirement;
  for (size_t i = 0; i < kStoneRows; ++i) {
    StoneRow& row = r.inputs.rows[i];
    // A row missing either mass stays uncounted with no reason, so its mark has nothing to
    // explain.
    if (row.dry.empty() || row.wet.empty()) continue;
    StoneResult& stone = r.stones[i];
    const double dryMass = AtofLocale(row.dry);
    const double wetMass = AtofLocale(row.wet);
    if (!(dryMass > 0.0) || !(wetMass > 0.0)) continue;
    // A stone gives off no water when it is soaked: one that weighs less wet
    // than dry lost a piece. The masses as stored decide, so that a stored
    // test opens as it was confirmed.
    if (wetMass < dryMass) {
      stone.whyNotCounted = TranslateString(67012, "Nicht gezählt: der Stein wiegt feucht weniger als trocken.");
      continue;
    }
    // Example: dry 500.00 g and wet 506.25 g give 6.25 g and 1.25 %.
    const double percent = (wetMass - dryMass) * 100.0 / dryMass;
    if (!std::isfinite(percent)) continue;
    stone.counted = true;
    stone.grams = FormatDouble(wetMass - dryMass, kDecimals);
    stone.percent = FormatDouble(percent, kDecimals);
    // Each stone is judged on its two-decimal text, the value shown and stored.
    stone.state = CheckRequirement(r.inputs.requirement, stone.percent);
    judgement = CombineResults(judgement, stone.state);
    sum += percent;
    ++counted;
  }

  if (counted == 0) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  // The status combines only the stones' judgements; meanState is judged independently and does
  // not affect it.
  r.status = StatusOfJudgement(true, judgement);
  // The mean averages the unrounded percentages, so it can differ in the last decimal from the
  // mean of the shown values.
  r.mean = FormatDouble(sum / counted, kDecimals);
  r.meanState = CheckRequirement(r.inputs.requirement, r.mean);
  return r;
}

std::string AbsorptionResult::ResultText() const {
  // "1" where page Y reads a failed test, the mean where the statistics read it.
  static_assert(recordfield::kWaterAbsorptionVerdict.part == 3 && recordfield::kWaterAbsorptionValue.part == 4);
  // Part 0 is empty, followed by requirement, its display, the not-met flag, the mean and its
  // digit. The four empty parts 6 to 9 put the first stone row at part 10, where
  // AbsorptionInputFromField reads it.
  std::string text = "|" + inputs.requirement + "|" + requirementDisplay + "|" +
                     (status == std::string(1, TestStatus::NotMet) ? "1" : "") + "|" + mean + "|" +
                     StoredResultDigit(meanState) + "|||||";
  for (size_t i = 0; i < kStoneRows; ++i) {
    const StoneRow& row = inputs.rows[i];
    const StoneResult& stone = stones[i];
    text += SafeFieldValue(row.number, "@") + "@" + row.dry + "@" + row.wet + "@" + stone.grams + "@" + stone.percent +
            "@" + StoredResultDigit(stone.state) + "@" + SafeFieldValue(row.remark, "@") + "|";
  }
  return text;
}

AbsorptionInput AbsorptionInputFromField(const std::string& field17, const std::string& requirement) {
  AbsorptionInput in;
  in.requirement = requirement;
  for (int i = 0; i < kStoneRows; ++i) {
    // Only @-parts 0, 1, 2 and 6 are read; grams, percent and result are rebuilt by the
    // computation.
    const std::string row = StrGetField(field17, '|', 10 + i);
    StoneRow& stone = in.rows[static_cast<size_t>(i)];
    stone.number = StrGetFieldS(row, "@", 0);
    stone.dry = StrGetFieldS(row, "@", 1);
    stone.wet = StrGetFieldS(row, "@", 2);
    stone.remark = StrGetFieldS(row, "@", 6);
  }
  return in;
}
