/*
 * Computes the purity of track ballast from up to 14 typed constituent masses and converts between
 * the result and record field 14. ComputePurityBallast checks each mass and refuses masses that
 * together weigh more than one step above the sample. Otherwise it gives each counted row its
 * share of the sample mass and judges the sum of shares against the requirement code. ResultText
 * lays the result out as field 14, and PurityInputFromField reads names and masses back from it.
 * PrintedPurityOf picks the code the stored evaluation is printed beside, using the same
 * PurityDigit as the computation.
 */
#include "evaluation/reinheit/reinheit.h"

#include <cmath>
#include <vector>

#include "evaluation/gleisschotter/ballastclasses.h"
#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

constexpr int kDecimals = 1;
constexpr double kSmallest = 0.00001;

// The evaluation as part 0 keeps it: "1" met, "0" not met, "" nothing judged.
std::string PurityDigit(RequirementResult judgement) {
  switch (judgement) {
    case RequirementResult::Met: return "1";
    case RequirementResult::NotMet: return "0";
    case RequirementResult::NoRequirement: break;
  }
  return {};
}

}  // namespace

PurityResult ComputePurityBallast(const PurityInput& input) {
  PurityResult r;
  r.inputs = input;
  r.inputs.requirement = TrimWhite(input.requirement);
  const std::optional<double> sampleMass = DivisibleSampleMass(input.sampleMass);
  r.sampleMassMissing = !sampleMass;
  r.requirementDisplay = FormatRequirement(r.inputs.requirement, kDecimals);

  // The constituents are parts of the sample, weighed apart from it: together
  // they may lie one step above it. Named on the row where the sum passes it
  // (the dialog names the row typed last).
  const double step = PrecisionStep(kDecimals);
  std::vector<int> rows;
  double sum = 0.0;
  // Index of the first row at which the running sum passes the sample, or -1 while none does.
  // Example: a sample of 100.0 g with rows of 60.0 and 40.2 g reaches 100.2 g at row 1, more than
  // the 0.1 g step above, so passing is 1.
  int passing = -1;
  for (int row = 0; row < kPurityRows; ++row) {
    const TypedNumber mass = CheckNumberInput(r.faults, row, r.inputs.masses[static_cast<size_t>(row)], kDecimals);
    if (!mass.measured()) continue;
    rows.push_back(row);
    sum += mass.value;
    if (passing < 0 && sampleMass && PartAboveWhole(sum, *sampleMass, step)) passing = row;
  }
  if (r.faults.empty() && passing >= 0) {
    const std::string reason =
        TranslateString(67008, "Die Bestandteile wiegen zusammen über 0.1 g mehr als die ganze Probe.");
    // The fault sits on the passing row and lists the other measured rows as related, so the
    // passing row is taken out of them.
    std::erase(rows, passing);
    r.faults.push_back({passing,
                        reason + " " +
                            AllowedText({TranslateString(67712, "Probenmasse"), TrimWhite(input.sampleMass),
                                         *sampleMass, step, kDecimals, "g", "", true}),
                        rows});
    // Puts back the masses as typed, so the user sees which values weighed too much.
    r.inputs.masses = input.masses;
  }
  // With any fault, no share or sum is computed and the test stays incomplete; names are still
  // trimmed for the dialog.
  if (!r.faults.empty()) {
    for (size_t i = 0; i < kPurityRows; ++i) r.inputs.names[i] = TrimWhite(input.names[i]);
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }

  double sumMasses = 0.0, sumShares = 0.0;
  for (size_t i = 0; i < kPurityRows; ++i) {
    r.inputs.names[i] = TrimWhite(input.names[i]);
    const std::string& mass = r.inputs.masses[i];
    // A named row with no mass clears complete, which keeps the status incomplete and makes
    // TakeResult warn.
    if (!r.inputs.names[i].empty() && mass.empty()) r.complete = false;
    if (mass.empty() || !sampleMass) continue;
    const double value = AtofLocale(mass);
    // Share in percent of the sample: 12.5 g of 2500.0 g gives 100 / 2500 * 12.5 = 0.5.
    const double share = value > kSmallest ? 100.0 / *sampleMass * value : 0.0;
    sumMasses += value;
    sumShares += share;
    r.shares[i] = FormatDouble(share, kDecimals);
    ++r.counted;
  }

  if (r.counted > 0 && std::isfinite(sumMasses) && std::isfinite(sumShares)) {
    r.sumMasses = FormatDouble(sumMasses, kDecimals);
    r.sumShares = FormatDouble(sumShares, kDecimals);
    r.requirementState = CheckRequirement(r.inputs.requirement, r.sumShares);
  }

  // Judged only when every named row has a mass and a sum exists; otherwise the evaluation stays
  // empty.
  if (!r.complete || r.sumShares.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
  } else {
    r.status = StatusOfJudgement(true, r.requirementState);
    r.evaluation = PurityDigit(r.requirementState);
  }
  return r;
}

std::string PurityResult::ResultText() const {
  // The evaluation where page Y reads the verdict, the sum of the shares where the statistics read it.
  static_assert(recordfield::kBallastPurityVerdict.part == 0 && recordfield::kBallastPurityValue.part == 2);
  // The code judged against is kept beside them, where earlier versions write nothing.
  std::string text =
      evaluation + "|" + sumMasses + "|" + sumShares + "|" + SafeFieldValue(TrimWhite(inputs.requirement)) + "|||||||";
  // Each row adds its name, mass and share, so row i fills parts 10 + 3i to 12 + 3i, and the text
  // ends with a bar.
  for (size_t i = 0; i < kPurityRows; ++i)
    text += SafeFieldValue(KeptDefaultText(inputs.names[i], kPurityDefaultNames)) + "|" + inputs.masses[i] + "|" +
            shares[i] + "|";
  return text;
}

std::string PuritySampleMassNote() {
  return SampleMassNote(TranslateString(67750, "Die Anteile brauchen die Probenmasse des Datensatzes, die noch "
                                               "fehlt. Sie wird mit der Siebanalyse eingegeben: Schaltfläche \"%s\" "
                                               "im Hauptfenster."));
}

PurityInput PurityInputFromField(const std::string& field14) {
  PurityInput in;
  // An empty field is a new test: rows 1 to 7 get the default names and the rest stay empty.
  if (field14.empty()) {
    for (size_t i = 0; i < kPurityDefaultNames.size(); ++i)
      in.names[i] = ShownDefaultText(kPurityDefaultNames[i].german, kPurityDefaultNames);
    return in;
  }
  for (int i = 0; i < kPurityRows; ++i) {
    // Shares are not read, because PurityInput has no place for them.
    in.names[static_cast<size_t>(i)] = ShownDefaultText(StrGetField(field14, '|', 10 + 3 * i), kPurityDefaultNames);
    in.masses[static_cast<size_t>(i)] = StrGetField(field14, '|', 11 + 3 * i);
  }
  return in;
}

PrintedPurity PrintedPurityOf(const CVersuch& record) {
  const std::string stored = record.GetValue(recordfield::kBallastPurityVerdict);
  const std::string value = record.GetValue(recordfield::kBallastPurityValue);
  const std::string kept = TrimWhite(record.GetValue(recordfield::kBallastPurity, kKeptPurityCodePart));
  // The kept code counts only when it is present and gives the stored evaluation from the stored
  // sum.
  const bool keptHolds = !kept.empty() && CodeGivesStoredResult(kept, value, stored, PurityDigit);
  return PrintedBesideItsCode(keptHolds, kept, BallastRequirement(record, testkey::kBallastPurity), value, stored,
                              PurityDigit);
}
