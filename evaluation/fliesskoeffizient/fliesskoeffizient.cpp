/*
 * Reads the flow-coefficient inputs from a record, computes the mean flow time and the
 * coefficient, and builds what the opener stores. FlowCoefficientInputFromRecord feeds
 * ComputeFlowCoefficient, whose result FlowCoefficientEntryResult turns into the record parts,
 * report rows and status.
 */
#include "evaluation/fliesskoeffizient/fliesskoeffizient.h"

#include <cmath>

#include "i18n/translation.h"
#include "records/matdef.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

FlowCoefficientInput FlowCoefficientInputFromRecord(const CVersuch& record) {
  FlowCoefficientInput in;
  // An empty field means a new test: only the requirement is taken, as the second '|'-separated
  // part of the material's side test entry.
  if (record.GetField(recordfield::kFlowCoefficient).empty()) {
    CMatDef material;
    material.Parse(record.GetField(25));
    in.requirement = StrGetField(material.GetSideTestEntry(testkey::kFlowCoefficient), '|', 1);
    return in;
  }
  for (int i = 0; i < kFlowTimes; ++i) in.times[static_cast<size_t>(i)] = record.GetValue(13, i);
  in.requirement = record.GetValue(13, 6);
  in.density = record.GetValue(13, 9);
  in.ecse = record.GetValue(13, 11);
  // A stored test without Ecse opens with "32.0".
  if (in.ecse.empty()) in.ecse = "32.0";
  return in;
}

FlowCoefficientResult ComputeFlowCoefficient(const FlowCoefficientInput& input) {
  FlowCoefficientResult r;
  r.inputs = input;
  // The checks fill r.faults and leave the normalised texts in r.inputs; with any fault the status
  // is Incomplete and nothing is computed.
  for (int i = 0; i < kFlowTimes; ++i)
    CheckNumberInput(r.faults, InputId(kFlowTime, i), r.inputs.times[static_cast<size_t>(i)], 1);
  // The reference time is read to a tenth of a second, as the flow times.
  CheckNumberInput(r.faults, InputId(kFlowEcse), r.inputs.ecse, 1);
  CheckNumberInput(r.faults, InputId(kFlowDensity), r.inputs.density, 2);
  r.requirementDisplay = FormatRequirement(input.requirement, 1);
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  double sum = 0.0;
  int count = 0;
  for (std::string& time : r.inputs.times) {
    const double value = ParseNumber(time);
    // Only positive, finite times count, so empty or zero entries do not lower the mean.
    if (value > 0.0 && std::isfinite(value)) {
      sum += value;
      ++count;
    }
  }
  const double ecse = ParseNumber(r.inputs.ecse);
  if (count > 0 && std::isfinite(sum)) {
    // For times 30, 31 and 32 the mean is 31. With Ecse 30.4, Ecs = 32 - 30.4 + 31 = 32.6, shown
    // with no decimals; the unformatted mean is used.
    const double ecsm = sum / count;
    r.ecsm = FormatDouble(ecsm, 0);
    if (ecse > 0.0 && std::isfinite(ecse)) {
      const double ecs = 32.0 - ecse + ecsm;
      if (ecs > 0.0) r.ecs = FormatDouble(ecs, 0);
    }
  }
  r.requirementState = CheckRequirement(input.requirement, r.ecs);
  // The status depends both on whether a coefficient exists and on the requirement judgement.
  r.status = StatusOfJudgement(!r.ecs.empty(), r.requirementState);
  return r;
}

TestEntryResult FlowCoefficientEntryResult(const CVersuch& record, const FlowCoefficientResult& r) {
  TestEntryResult out;
  out.status = r.status;
  // The result text is the record's current field, not rebuilt here.
  out.resultText = record.GetField(recordfield::kFlowCoefficient);
  using namespace recordfield;
  // Parts 0 to 4 are the normalised flow times.
  for (int i = 0; i < kFlowTimes; ++i) out.parts.push_back({kFlowCoefficient, i, r.inputs.times[static_cast<size_t>(i)]});
  const std::string ecsRow = StatusReportRow(TranslateString(5208, "Fließkoeffizient [s]:"), r.ecs,
                                             FormatRequirement(r.inputs.requirement, 1), r.status);
  // The density is reported only beside a coefficient; a density of 0 is
  // none, as a flow time of 0 is not counted.
  const std::string densityRow =
      ecsRow.empty() || !(ParseNumber(r.inputs.density) > 0.0)
          ? ""
          : ReportRequirementRow(TranslateString(5209, "Rohdichte Fließk. [Mg/m³]:"), "", r.inputs.density, "", "0");
  out.parts.push_back({kFlowCoefficientValue, r.ecs});
  out.parts.push_back({kFlowCoefficient, 6, r.inputs.requirement});
  out.parts.push_back({kFlowCoefficient, 9, r.inputs.density});
  out.parts.push_back({kFlowCoefficient, 11, r.inputs.ecse});
  out.parts.push_back({kFlowCoefficientRow, ecsRow});
  out.parts.push_back({kFlowDensityRow, densityRow});
  out.statisticsValue = r.ecs;
  return out;
}
