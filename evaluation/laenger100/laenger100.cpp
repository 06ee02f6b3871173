/*
 * Computes the share of grains longer than 100 mm against the record's sample mass, judges it
 * against the material's requirement and builds the stored field 16. ComputeLaenger100 checks the
 * typed mass and refuses one that is more than one step above the sample mass. Otherwise it yields
 * the share, the judgement and the status. ResultText writes the field and
 * Grains100InputFromRecord reads it.
 */
#include "evaluation/laenger100/laenger100.h"

#include <cmath>

#include "evaluation/gleisschotter/ballastclasses.h"
#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

constexpr int kDecimals = 1;

}  // namespace

Grains100Result ComputeLaenger100(const Grains100Input& input) {
  Grains100Result r;
  r.inputs = input;
  // The normalised code is stored back, so ResultText writes it rather than the material's raw
  // code. It is set before the fault check, so it is kept even when nothing else is computed.
  const Requirement requirement = Requirement(TrimWhite(input.requirement)).OnResidue();
  r.inputs.requirement = requirement.Code();
  r.requirementDisplay = requirement.Format(kDecimals);

  // DivisibleSampleMass gives no value for a missing or zero sample mass; the dialog then shows
  // its note.
  const std::optional<double> sampleMass = DivisibleSampleMass(input.sampleMass);
  r.sampleMassMissing = !sampleMass;
  const TypedNumber mass = CheckNumberInput(r.faults, 0, r.inputs.mass, kDecimals);
  const double step = PrecisionStep(kDecimals);
  if (mass.measured() && sampleMass && PartAboveWhole(mass.value, *sampleMass, step)) {
    // The grains are part of the sample, weighed apart from it.
    const std::string reason = TranslateString(67007, "Die Körner wiegen über 0.1 g mehr als die ganze Probe.");
    r.faults.push_back({0, reason + " " +
                               AllowedText({TranslateString(67712, "Probenmasse"), TrimWhite(input.sampleMass),
                                            *sampleMass, step, kDecimals})});
    // The refused mass is kept as typed, not as CheckNumberInput left it.
    r.inputs.mass = input.mass;
  }
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  if (mass.measured() && sampleMass) {
    // Example: 12.3 g of grains in a 4100 g sample gives 0.29998 %, shown as "0.3".
    const double share = mass.value * 100.0 / *sampleMass;
    if (std::isfinite(share)) r.share = FormatDouble(share, kDecimals);
  }
  // Judge is also called with an empty share, when the mass or the sample mass is missing.
  // StatusOfJudgement is told whether a share exists.
  r.requirementState = requirement.Judge(r.share);
  r.status = StatusOfJudgement(!r.share.empty(), r.requirementState);
  return r;
}

std::string Grains100SampleMassNote() {
  return SampleMassNote(TranslateString(67711, "Der Anteil braucht die Probenmasse des Datensatzes, die noch fehlt. "
                                               "Sie wird mit der Siebanalyse eingegeben: Schaltfläche \"%s\" im "
                                               "Hauptfenster."));
}

std::string Grains100Result::ResultText() const {
  // The share where the statistics read it, the code where pages C and Y read the verdict.
  static_assert(recordfield::kGrains100Value.part == 0 && recordfield::kGrains100Verdict.part == 3);
  return share + "|" + inputs.requirement + "|" + requirementDisplay + "|" + BallastResultCode(status) + "|||||||" +
         inputs.mass;
}

Grains100Input Grains100InputFromRecord(const CVersuch& record, const std::string& testKey) {
  Grains100Input in;
  in.mass = record.GetValue(16, 10);
  in.sampleMass = record.GetValue(18, 2);
  // The requirement comes from the material under the given test key, which is what separates the
  // aggregate test from the track ballast test.
  in.requirement = BallastRequirement(record, testKey);
  return in;
}
