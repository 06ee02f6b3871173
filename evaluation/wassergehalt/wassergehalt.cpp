/*
 * Computes the water content of a sample from its wet and dry masses and maps it to and from
 * record field 17. WaterContentInputFromRecord reads the parts, or only the material's requirement
 * when the field is empty. ComputeWassergehalt checks both masses and refuses a dry mass above the
 * wet one. It then derives w, judges it against the requirement and sets the status.
 * WaterContentEntryResult turns that result into the parts to store.
 */
#include "evaluation/wassergehalt/wassergehalt.h"

#include <algorithm>
#include <cmath>

#include "i18n/translation.h"
#include "records/matdef.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {
// One decimal applies to the masses, to w and to the balance step used in the comparison.
constexpr int kDecimals = 1;
}  // namespace

WaterContentInput WaterContentInputFromRecord(const CVersuch& record) {
  WaterContentInput in;
  if (record.GetField(recordfield::kWaterContent).empty()) {
    CMatDef material;
    // The material definition comes from field 25; field 1 of its water content side test entry is
    // the requirement.
    material.Parse(record.GetField(25));
    in.requirement = StrGetField(material.GetSideTestEntry(testkey::kWaterContent), '|', 1);
    return in;
  }
  in.water = record.GetValue(17, 0);
  in.requirement = record.GetValue(17, 1);
  in.wet = record.GetValue(17, 4);
  in.dry = record.GetValue(17, 5);
  return in;
}

bool ConvertOldWaterContent(WaterContentInput& in) {
  // Converts only when both masses are empty and a percentage is present. For example, "12.5"
  // gives a wet mass of "100.0" and a dry mass of "87.5".
  if (!in.wet.empty() || !in.dry.empty() || in.water.empty()) return false;
  in.wet = "100.0";
  in.dry = FormatDouble(100.0 - AtofLocale(in.water), kDecimals);
  return true;
}

WaterContentResult ComputeWassergehalt(const WaterContentInput& input) {
  WaterContentResult r;
  r.inputs = input;
  // Each check may add a fault naming its input; only masses that are measured take part in the
  // comparison below.
  const TypedNumber wetShown = CheckNumberInput(r.faults, kWaterWetInput, r.inputs.wet, kDecimals);
  const TypedNumber dryShown = CheckNumberInput(r.faults, kWaterDryInput, r.inputs.dry, kDecimals);
  // Drying takes water away, it never adds any; the two weighings may differ
  // by a step of the balance.
  if (wetShown.measured() && dryShown.measured() &&
      PartAboveWhole(dryShown.value, wetShown.value, PrecisionStep(kDecimals))) {
    // For example, wet 50.0 and dry 50.2 raise this fault on the dry input, while dry 50.1 is
    // still allowed.
    AddRelationFault(r.faults, kWaterDryInput, {kWaterWetInput}, 67011,
                     "Die trockene Probe wiegt über 0.1 g mehr als die nasse: beim Trocknen kommt kein Wasser hinzu.",
                     AllowedText({TranslateString(67717, "nasse Probe"), r.inputs.wet, wetShown.value,
                                  PrecisionStep(kDecimals), kDecimals}));
    // The masses go back to the text as typed, so the user sees their own entry next to the fault.
    r.inputs.wet = input.wet;
    r.inputs.dry = input.dry;
  }
  r.requirementDisplay = FormatRequirement(input.requirement, kDecimals);
  // With any fault, the result has no w, no judgement and an Incomplete status.
  if (!r.faults.empty()) {
    r.inputs.water.clear();
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  // The masses are read from the checked inputs, which may have been reformatted.
  const double wet = ParseNumber(r.inputs.wet);
  const double dry = ParseNumber(r.inputs.dry);
  // A dried sample may have held no water at all: equal masses, or a dry mass
  // a step above the wet one, give 0.0.
  if (!r.inputs.wet.empty() && !r.inputs.dry.empty() && dry > 0.0) {
    // For example, wet 55.0 and dry 50.0 give 5 / 50 x 100 = 10.0. Wet 50.0 and dry 50.1 would
    // give -0.2, which is clamped to 0.0. Requiring dry > 0 avoids dividing by zero.
    const double w = std::max(0.0, (wet - dry) / dry * 100.0);
    if (std::isfinite(w)) r.water = FormatDouble(w, kDecimals);
  }
  // w is stored as an input so that TakeResult keeps it.
  r.inputs.water = r.water;
  r.requirementState = CheckRequirement(input.requirement, r.water);
  // The status depends on whether a value exists and on the judgement of the requirement.
  r.status = StatusOfJudgement(!r.water.empty(), r.requirementState);
  return r;
}

TestEntryResult WaterContentEntryResult(const CVersuch& record, const WaterContentResult& r) {
  TestEntryResult out;
  out.status = r.status;
  // The field is kept as it stands; the parts below set the value, requirement, masses and report
  // row within it.
  out.resultText = record.GetField(recordfield::kWaterContent);
  const std::string row = StatusReportRow(TranslateString(5180, "Wassergehalt") + " [%]:", r.water,
                                          FormatRequirement(r.inputs.requirement, kDecimals), r.status);
  using namespace recordfield;
  out.parts = {
      {kWaterContentValue, r.water},
      {kWaterContent, 1, r.inputs.requirement},
      {kWaterContent, 4, r.inputs.wet},
      {kWaterContent, 5, r.inputs.dry},
      {kWaterContentRow, row},
  };
  out.statisticsValue = r.water;
  return out;
}
