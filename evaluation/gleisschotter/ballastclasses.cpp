/*
 * Computes the share of failing grains in the two coarse ballast classes and lays it out in the
 * test's field. ComputeBallastClasses checks the four masses and refuses a class whose failing
 * mass exceeds its total. It then sums both classes, takes the failing share in percent, judges it
 * against the requirement read on the residue, and sets the status. ResultText writes inputs and
 * results into the pipe-separated field whose parts 11 to 14 BallastClassInputFromField reads
 * back. The remaining helpers read the requirement from the material definition and take the
 * sieved class masses.
 */
#include "evaluation/gleisschotter/ballastclasses.h"

#include <cmath>

#include "i18n/translation.h"
#include "records/matdef.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

// Masses and the share are shown with one decimal, and this also sets the step used to compare a
// part with its total.
constexpr int kDecimals = 1;
// Below this a sum of masses cannot be divided by.
constexpr double kSmallestSum = 0.0001;

// The sum of two shown masses, "" unless both are given.
std::string PairSum(const std::string& a, const std::string& b) {
  // With a mass missing the sum stays empty, and so does the share, which later makes the status
  // Incomplete. Example: "1200.0" and "800.5" give "2000.5".
  if (a.empty() || b.empty()) return "";
  const double sum = AtofLocale(a) + AtofLocale(b);
  return std::isfinite(sum) ? FormatDouble(sum, kDecimals) : "";
}

}  // namespace

BallastClassResult ComputeBallastClasses(const BallastClassInput& input) {
  BallastClassResult r;
  r.inputs = input;
  const Requirement requirement = Requirement(TrimWhite(input.requirement)).OnResidue();
  r.inputs.requirement = requirement.Code();
  // Each class ties its two fault ids to the texts in r.inputs that are shown and stored, and to
  // the typed texts that can restore them.
  const struct {
    int total, part;
    std::string *totalText, *partText;
    const std::string *typedTotal, *typedPart;
  } classes[] = {
      {kBallastTotal4050, kBallastPart4050, &r.inputs.total4050, &r.inputs.part4050, &input.total4050, &input.part4050},
      {kBallastTotal3140, kBallastPart3140, &r.inputs.total3140, &r.inputs.part3140, &input.total3140, &input.part3140}};
  for (const auto& c : classes) {
    // Both masses are checked through the texts in r.inputs; any refusal is added to r.faults.
    const TypedNumber total = CheckNumberInput(r.faults, c.total, *c.totalText, kDecimals);
    const TypedNumber part = CheckNumberInput(r.faults, c.part, *c.partText, kDecimals);
    // The failing grains are grains of their class, weighed apart from it.
    const double step = PrecisionStep(kDecimals);
    // The check runs only when both masses are measured. On failure the fault is set on the part
    // and names the total, and both texts go back to what was typed.
    if (total.measured() && part.measured() && PartAboveWhole(part.value, total.value, step)) {
      const std::string allowed =
          AllowedText({TranslateString(67710, "Gesamtgewicht"), *c.totalText, total.value, step, kDecimals});
      AddRelationFault(r.faults, c.part, {c.total}, 67005,
                       "Die Masse der Körner liegt mehr als 0.1 g über dem Gesamtgewicht ihrer Kornklasse.", allowed);
      *c.totalText = *c.typedTotal;
      *c.partText = *c.typedPart;
    }
  }
  // After any fault, no sums or share are computed and requirementState stays NoRequirement.
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }

  r.sumTotals = PairSum(r.inputs.total4050, r.inputs.total3140);
  r.sumParts = PairSum(r.inputs.part4050, r.inputs.part3140);
  const double divisor = AtofLocale(r.sumTotals);
  // A total sum at or below kSmallestSum gives no share instead of a huge or infinite one.
  // Example: parts 150.0 and totals 2000.0 give "7.5".
  if (!r.sumTotals.empty() && !r.sumParts.empty() && divisor > kSmallestSum) {
    const double share = AtofLocale(r.sumParts) * 100.0 / divisor;
    if (std::isfinite(share)) r.share = FormatDouble(share, kDecimals);
  }

  r.requirementState = requirement.Judge(r.share);
  // An empty share makes the status Incomplete even when the requirement judges otherwise.
  r.status = StatusOfJudgement(!r.share.empty(), r.requirementState);
  return r;
}

std::optional<double> DivisibleSampleMass(const std::string& text) {
  constexpr double kSmallestSampleMass = 0.00001;
  const std::string trimmed = TrimWhite(text);
  const double mass = AtofLocale(trimmed);
  // A blank text is refused before its value counts; the negated comparison also refuses NaN, and
  // it refuses any mass at or below the limit.
  if (trimmed.empty() || !std::isfinite(mass) || !(mass > kSmallestSampleMass)) return std::nullopt;
  return mass;
}

std::string SampleMassNote(std::string sentence) {
  StrReplace(sentence, "%s", TranslateString(5002, "Sieblinie"), false);
  return sentence;
}

std::string BallastResultCode(const std::string& status) {
  if (status.size() == 1 && status[0] == TestStatus::Met) return "1";
  if (status.size() == 1 && status[0] == TestStatus::NotMet) return "2";
  return "0";
}

std::string BallastClassResult::ResultText(const std::string& shownRequirement) const {
  // The share stands where the statistics read it, the code where page Y reads its verdict.
  static_assert(recordfield::kGrainShapeValue.part == 1 && recordfield::kBallastFlakinessValue.part == 1);
  static_assert(recordfield::kGrainShapeVerdict.part == 4 && recordfield::kBallastFlakinessVerdict.part == 4);
  // The seven pipes after the code close part 4 and leave parts 5 to 10 empty, so the totals land
  // in part 11. The "||" leaves part 15 empty.
  return "2|" + share + "|" + inputs.requirement + "|" + shownRequirement + "|" + BallastResultCode(status) +
         "|||||||" + inputs.total4050 + "|" + inputs.total3140 + "|" + inputs.part4050 + "|" + inputs.part3140 +
         "||" + sumTotals + "|" + sumParts + "|";
}

TestEntryResult BallastEntryResult(const BallastClassResult& result, const std::string& shownRequirement) {
  TestEntryResult out;
  // No parts and no statistics value are set, so a store writes only the result field and the
  // status.
  out.status = result.status;
  out.resultText = result.ResultText(shownRequirement);
  return out;
}

BallastClassInput BallastClassInputFromField(const std::string& field, const std::string& requirement) {
  BallastClassInput in;
  // Parts 11 to 14 must stay in step with the layout that ResultText writes.
  in.total4050 = StrGetField(field, '|', 11);
  in.total3140 = StrGetField(field, '|', 12);
  in.part4050 = StrGetField(field, '|', 13);
  in.part3140 = StrGetField(field, '|', 14);
  in.requirement = requirement;
  return in;
}

std::string BallastRequirement(const CVersuch& record, const std::string& testKey) {
  CMatDef material;
  material.Parse(record.GetField(25));
  // The requirement code is part 1 of the side-test entry filed under the test key in the material
  // definition.
  return StrGetField(material.GetSideTestEntry(testKey), '|', 1);
}

bool TakeSievedBallastMasses(const CVersuch& record, BallastClassInput& input) {
  const std::string mass4050 = record.GetBallastMass40To50();
  const std::string mass3140 = record.GetBallastMass31To40();
  // Both masses are needed, so input keeps its totals unless both exist.
  if (mass4050.empty() || mass3140.empty()) return false;
  input.total4050 = mass4050;
  input.total3140 = mass3140;
  return true;
}
