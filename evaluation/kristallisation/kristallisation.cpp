#include "evaluation/kristallisation/kristallisation.h"

#include <algorithm>
#include <cmath>

#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

constexpr int kDecimals = 1;
// An initial mass below this is no mass: it is cleared, so nothing divides by it.
constexpr double kSmallestMass = 0.0001;

std::string PairSum(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return "";
  const double sum = AtofLocale(a) + AtofLocale(b);
  return std::isfinite(sum) ? FormatDouble(sum, kDecimals) : "";
}

// The loss of initial mass to final mass, both shown; empty unless both are
// given. A final mass within its tolerance above the initial one is a loss of
// nothing, judged as any other.
CrystallisationLoss Loss(const std::string& initial, const std::string& final) {
  CrystallisationLoss loss;
  if (initial.empty() || final.empty()) return loss;
  const double divisor = AtofLocale(initial);
  if (!(divisor > kSmallestMass)) return loss;
  loss.grams = FormatDouble(std::max(0.0, divisor - AtofLocale(final)), kDecimals);
  const double percent = AtofLocale(loss.grams) * 100.0 / divisor;
  if (!std::isfinite(percent)) return {};
  loss.percent = FormatDouble(percent, kDecimals);
  // Judged as shown and printed: 3.04 % shows "3.0" and lies on the limit.
  loss.flag = PlainAtof(loss.percent) <= kCrystallisationLimit ? "1" : "0";
  return loss;
}

// An initial mass below the smallest is cleared and counts as not weighed.
TypedNumber InitialMass(std::string& mass, InputFaults& faults, int input) {
  TypedNumber shown = CheckNumberInput(faults, input, mass, kDecimals);
  if (shown.measured() && !(shown.value >= kSmallestMass)) {
    mass.clear();
    shown.empty = true;
  }
  return shown;
}

// One class: its final mass is what is left of the initial mass, weighed
// apart from it.
struct ClassMasses {
  int initialInput, finalInput;
  std::string *initialText, *finalText;
  const std::string *typedInitial, *typedFinal;
};

// A final mass more than one step above its initial mass is refused; both
// keep what was typed.
void CheckFinalMass(InputFaults& faults, const ClassMasses& c, const TypedNumber& initial, const TypedNumber& final) {
  const double step = PrecisionStep(kDecimals);
  if (!initial.measured() || !final.measured() || !PartAboveWhole(final.value, initial.value, step)) return;
  const std::string allowed =
      AllowedText({TranslateString(67709, "Einwaage"), *c.initialText, initial.value, step, kDecimals});
  AddRelationFault(faults, c.finalInput, {c.initialInput}, 67006,
                   "Die Rückwaage liegt mehr als 0.1 g über der Einwaage ihrer Kornklasse.", allowed);
  *c.initialText = *c.typedInitial;
  *c.finalText = *c.typedFinal;
}

}  // namespace

CrystallisationResult ComputeKristallisation(const CrystallisationInput& input) {
  CrystallisationResult r;
  r.inputs = input;
  const ClassMasses classes[] = {
      {kCrystalInitial4050, kCrystalFinal4050, &r.inputs.initial4050, &r.inputs.final4050, &input.initial4050,
       &input.final4050},
      {kCrystalInitial3140, kCrystalFinal3140, &r.inputs.initial3140, &r.inputs.final3140, &input.initial3140,
       &input.final3140}};
  for (const ClassMasses& c : classes) {
    const TypedNumber initial = InitialMass(*c.initialText, r.faults, c.initialInput);
    const TypedNumber final = CheckNumberInput(r.faults, c.finalInput, *c.finalText, kDecimals);
    CheckFinalMass(r.faults, c, initial, final);
  }
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }

  r.sumInitial = PairSum(r.inputs.initial4050, r.inputs.initial3140);
  r.sumFinal = PairSum(r.inputs.final4050, r.inputs.final3140);
  r.loss4050 = Loss(r.inputs.initial4050, r.inputs.final4050);
  r.loss3140 = Loss(r.inputs.initial3140, r.inputs.final3140);
  r.lossSum = Loss(r.sumInitial, r.sumFinal);
  r.shareBelow224 = r.lossSum.percent;

  if (r.lossSum.flag == "1") {
    r.requirementState = RequirementResult::Met;
    r.status = std::string(1, TestStatus::Met);
  } else if (r.lossSum.flag == "0") {
    r.requirementState = RequirementResult::NotMet;
    r.status = std::string(1, TestStatus::NotMet);
  } else {
    r.status = std::string(1, TestStatus::Incomplete);
  }
  return r;
}

std::string CrystallisationResult::ResultText() const {
  const auto lossText = [](const CrystallisationLoss& loss) {
    return loss.grams + "|" + loss.percent + "|" + loss.flag + "|";
  };
  const bool salt = inputs.saltIndex >= 0 && inputs.saltIndex < kSaltCount;
  // The loss of the sum: its percentage where the statistics read it, its flag where page Y reads the verdict.
  static_assert(recordfield::kCrystallisationValue.part == 16 && recordfield::kCrystallisationVerdict.part == 17);
  return "|" + std::to_string(salt ? inputs.saltIndex : -1) + "|" + (salt ? kSaltNames[inputs.saltIndex].german : "") + "|" +
         inputs.initial4050 + "|" +
         inputs.final4050 + "|" + lossText(loss4050) + inputs.initial3140 + "|" + inputs.final3140 + "|" +
         lossText(loss3140) + sumInitial + "|" + sumFinal + "|" + lossText(lossSum);
}

CrystallisationInput CrystallisationInputFromField(const std::string& field13) {
  CrystallisationInput in;
  const std::string index = TrimWhite(StrGetField(field13, '|', 1));
  in.saltIndex = index.empty() ? -1 : PlainAtoi(index);
  if (in.saltIndex < 0 || in.saltIndex >= kSaltCount) in.saltIndex = -1;
  in.initial4050 = StrGetField(field13, '|', 3);
  in.final4050 = StrGetField(field13, '|', 4);
  in.initial3140 = StrGetField(field13, '|', 8);
  in.final3140 = StrGetField(field13, '|', 9);
  return in;
}

bool TakeSievedInitialMasses(const CVersuch& record, CrystallisationInput& input) {
  const std::string mass4050 = record.GetBallastMass40To50();
  const std::string mass3140 = record.GetBallastMass31To40();
  if (mass4050.empty() || mass3140.empty()) return false;
  input.initial4050 = mass4050;
  input.initial3140 = mass3140;
  return true;
}

std::string CrystallisationLimitText() { return "<= " + FormatDouble(kCrystallisationLimit, kDecimals); }
