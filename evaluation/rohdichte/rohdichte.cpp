/*
 * Computes the particle density on an oven-dry basis from the test temperature T and the masses M1
 * to M4, kept in field 26, parts 23 to 27. ComputeParticleDensity checks the inputs, then derives
 * the water density ρw at T and ρrd = ρw · M4 / (M1 − (M2 − M3)). StoreParticleDensity writes the
 * inputs and results back into the record.
 */
#include "evaluation/rohdichte/rohdichte.h"

#include <cmath>

#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {
constexpr int kFirstInputPart = 23;  // T, then M1 .. M4
}  // namespace

double WaterDensityAt(double t) {
  // Cubic in t; at 20 °C it gives about 0.998205, shown as 0.998.
  return 4.894e-8 * t * t * t - 8.211847e-6 * t * t + 6.253924e-5 * t + 0.999847509725;
}

ParticleDensityInput ParticleDensityInputFromRecord(const CVersuch& record) {
  ParticleDensityInput in;
  in.t = record.GetValue(26, kFirstInputPart);
  for (int i = 0; i < 4; ++i) in.m[static_cast<size_t>(i)] = record.GetValue(26, kFirstInputPart + 1 + i);
  return in;
}

ParticleDensityResult ComputeParticleDensity(const ParticleDensityInput& input) {
  ParticleDensityResult r;
  r.status = std::string(1, TestStatus::Incomplete);
  r.inputs = input;
  CheckNumberInput(r.faults, kDensityTInput, r.inputs.t, 1, kTestTemperature);
  std::array<double, 4> m{};
  std::array<TypedNumber, 4> typed;
  // Stays true only when all four masses parse as positive finite numbers.
  bool massesGiven = true;
  for (size_t i = 0; i < m.size(); ++i) {
    typed[i] = CheckNumberInput(r.faults, kDensityM1Input + static_cast<int>(i), r.inputs.m[i], 1);
    m[i] = ParseNumber(r.inputs.m[i]);
    massesGiven = massesGiven && m[i] > 0.0 && std::isfinite(m[i]);
  }
  if (r.faults.empty() && massesGiven) {
    // Drying takes the water out of the grains: M4 is part of M1, weighed apart from it.
    if (PartAboveWhole(typed[3].value, typed[0].value, PrecisionStep(1))) {
      AddRelationFault(r.faults, kDensityM1Input + 3, {kDensityM1Input}, 67010,
                       "Die ofengetrocknete Masse M4 liegt mehr als 0.1 g über der wassergesättigten Masse M1.",
                       AllowedText({"M1", r.inputs.m[0], typed[0].value, PrecisionStep(1), 1}));
      // Puts back M1 and M4 as typed, so the conflicting pair is shown unchanged.
      r.inputs.m[0] = input.m[0];
      r.inputs.m[3] = input.m[3];
    }
    // M1 - (M2 - M3) is the volume of the grains in water: no tolerance makes it one.
    else if (!(m[0] - (m[1] - m[2]) > 0.0001))
      AddInputFault(r.faults, kDensityM1Input + 1, 62035,
                    "M1 - (M2 - M3) ist nicht größer als 0: die Probe hätte kein Volumen.");
  }
  if (!r.faults.empty()) return r;
  const double t = ParseNumber(r.inputs.t);
  // Below 0.001 °C, or when T is not a number, no water density is shown.
  if (!(t >= 0.001) || !std::isfinite(t)) return r;
  r.rhoW = FormatDouble(WaterDensityAt(t), 3);
  // ρw stays shown even while masses are missing.
  if (!massesGiven) return r;
  const double d = m[0] - (m[1] - m[2]);
  if (!(d > 0.0001)) return r;
  // Uses ρw as rounded to three decimals: 0.998 · 990 / (1000 − (1600 − 1000)) = 2.470.
  const double rho = ParseNumber(r.rhoW) * m[3] / d;
  if (!std::isfinite(rho)) return r;
  r.rhoRd = FormatDouble(rho, 3);
  // Every earlier return leaves the status incomplete.
  r.status = std::string(1, TestStatus::DoneNoRequirement);
  return r;
}

void StoreParticleDensity(CVersuch& record, const ParticleDensityResult& r) {
  // Part 20 of an armourstone entry holds its own values.
  if (record.GetValue(26, 0).empty()) record.SetValue(26, 20, r.rhoW);
  record.SetValue(recordfield::kParticleDensityValue, r.rhoRd);
  // Inputs are stored even when ρrd stayed empty, so a later opening shows them again.
  record.SetValue(26, kFirstInputPart, r.inputs.t);
  for (int i = 0; i < 4; ++i) record.SetValue(26, kFirstInputPart + 1 + i, r.inputs.m[static_cast<size_t>(i)]);
}
