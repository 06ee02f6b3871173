/*
 * Evaluates the alkali test of a sample: the sieved fraction masses become percentage shares, and
 * the weighings of each size class become derived masses, volumes, densities and shares, then
 * marks and overall classes for opaline sandstone alone (-O) and for opaline with flint (-OF).
 * ComputeAlkali drives the steps in order. ComputeFractionShares runs first, then
 * ComputeAlkaliClasses reads and normalizes the inputs, checks physical relations, clears and
 * recomputes the derived rows, and classifies only when no input was refused. DataString writes
 * the result as key:value pairs, which ParseAlkaliData and AlkaliInputFromRecord read back. One
 * fixed list of flag cells serves both the missing-input flags and the tab-separated clipboard
 * block.
 */
#include "evaluation/alkali/alkali.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "i18n/translation.h"
#include "records/strutil.h"

const std::array<const char*, kSizeClasses> kSizeClassNames = {"1/2", "2/4", "4/8", "8/16", "16/32", ">32"};
const std::array<const char*, kFractions> kFractionNames = {"Summe", "< 1",  "1/2",   "2/4",
                                                            "4/8",   "8/16", "16/32", ">32"};

// Builds the ordered list of flaggable cells. Size classes 0 and 1 get five rows, and each class
// from 2 on gets eleven, so six size classes give 10 + 4 × 11 = 54 entries. This order is both the
// index into AlkaliClasses::missing and the field order of FlagCellsText and PasteFlagCells, so
// reordering it changes both.
const std::array<FlagCell, kFlagCellCount> kFlagCells = [] {
  std::array<FlagCell, kFlagCellCount> cells{};
  size_t i = 0;
  for (int c = 0; c < 2; ++c)
    for (int row : {0, 10, 11, 13, 14}) cells[i++] = {c, row};
  for (int c = 2; c < kSizeClasses; ++c)
    for (int row : {0, 1, 3, 5, 7, 8, 9, 10, 11, 13, 14}) cells[i++] = {c, row};
  return cells;
}();

namespace {

// A parsed value at or below this counts as zero. It keeps the code from dividing by an empty or
// zero total, sample mass, volume or density.
constexpr double kTiny = 0.00001;

// A number with the decimals; nothing for a value that overflowed.
std::string Fixed(double value, int decimals) { return std::isfinite(value) ? FormatDouble(value, decimals) : ""; }
// Every share and percentage in the tables is shown with one decimal.
std::string Percent(double value) { return Fixed(value, 1); }

// Cells are read back from their shown text with the locale's decimal separator, so each later
// step works on the rounded value the user sees.
double ValueOf(const std::string& text) { return AtofLocale(text); }

// Class row 0, 1 or 2 (E I, E II, E III) and what it adds to a counter.
constexpr std::array<unsigned, 3> kCounterSteps = {1, 10, 100};

unsigned IndexOfCounter(unsigned counter) { return counter >= 100 ? 1 : counter >= 10 ? 2 : counter >= 1 ? 3 : 0; }

}  // namespace

// Linear search through kFlagCells. It returns -1 for a cell that is not flaggable, and callers
// then set no flag.
int FlagCellIndex(int sizeClass, int row) {
  for (size_t i = 0; i < kFlagCells.size(); ++i)
    if (kFlagCells[i].sizeClass == sizeClass && kFlagCells[i].row == row) return static_cast<int>(i);
  return -1;
}

// Masses below 99.995 keep two decimals and larger ones keep one, because 99.995 would round to
// 100.00 at two decimals. For example, 99.994 shows as 99.99 and 99.996 shows as 100.0.
std::string FormatMassValue(double value) { return Fixed(value, value < 99.995 ? 2 : 1); }

// ------------------------------------------------------------ fraction shares

FractionShares ComputeFractionShares(const FractionTexts& masses) {
  // Fraction 0 holds the sum. Fractions 1 onward are copied, normalized and totalled; an empty
  // mass adds nothing and gets no share.
  FractionShares r;
  double total = 0.0;
  // The masses of the sieving, read as they are.
  for (int f = 1; f < kFractions; ++f) {
    std::string& mass = r.masses[static_cast<size_t>(f)];
    mass = masses[static_cast<size_t>(f)];
    NormalizeNumber(mass, 1, kStoredNumber);
    if (!mass.empty()) total += ParseNumber(mass);
  }
  // The sum is stored with one decimal, and the shares are divided by this shown total rather than
  // the raw one, so the sum row's share comes out as 100.0.
  r.masses[0] = Fixed(total, 1);
  // Without a positive total there is nothing to share (and no 0 / 0).
  const double shownTotal = ParseNumber(r.masses[0]);
  if (r.masses[0].empty() || shownTotal <= kTiny) return r;

  double sum = 0.0, largest = 0.0;
  int largestFraction = -1;
  // Index 0 is included so the sum row gets its share, but it is skipped for the correction
  // bookkeeping. The sum adds the rounded shares as they are shown.
  for (int f = 0; f < kFractions; ++f) {
    const std::string& mass = r.masses[static_cast<size_t>(f)];
    if (mass.empty()) continue;
    const double share = ParseNumber(mass) * (100.0 / shownTotal);
    r.shares[static_cast<size_t>(f)] = Percent(share);
    if (f == 0) continue;
    sum += ParseNumber(r.shares[static_cast<size_t>(f)]);
    // The first fraction with the strictly largest unrounded share wins, so on a tie the earlier
    // fraction keeps it.
    if (largestFraction < 0 || share > largest) {
      largest = share;
      largestFraction = f;
    }
  }
  // The largest share takes up the rounding.
  if (largestFraction > 0) {
    // Example: three masses of 1.0 give a total of 3.0 and shares of 33.3 each, which sum to 99.9.
    // The first fraction then becomes 33.3 − (99.9 − 100) = 33.4, so the shown shares add up to
    // 100.0.
    std::string& share = r.shares[static_cast<size_t>(largestFraction)];
    share = Percent(ParseNumber(share) - (sum - 100.0));
  }
  return r;
}

// ------------------------------------------------------------ classification

int ClassRowByOpaline(double o) { return o <= 0.500001 ? 0 : o <= 2.000001 ? 1 : 2; }

// The limits carry small epsilons so that parsed shares such as 0.5 or 2.0 fall into the lower row
// despite floating error. Row 0 needs O ≤ 0.5, F ≤ 3 and 5·O + F ≤ 4; row 1 needs O ≤ 2, F ≤ 10
// and 5·O + F ≤ 15; anything else is row 2. Example: O = 0.4 and F = 2.5 pass the first two
// limits, but 5·0.4 + 2.5 = 4.5 exceeds 4, so the result is row 1.
int ClassRowByOpalineAndFlint(double o, double f) {
  const double s = 5.0 * o + f;
  if (o <= 0.500001 && f <= 3.00001 && s <= 4.00001) return 0;
  // 2.00001 here, one digit shorter than the limit on O alone.
  if (o <= 2.00001 && f <= 10.00001 && s <= 15.00001) return 1;
  return 2;
}

std::string AlkaliClassText(unsigned index, bool withFlint) {
  static constexpr std::array<const char*, 4> kTexts = {"", "E III", "E II", "E I"};
  if (index == 0 || index > 3) return "";
  return std::string(kTexts[index]) + (withFlint ? "-OF" : "-O");
}

// Reads field `part` of a '|'-separated side test entry as a required class index. Any value below
// 0 or above 3 becomes 3, which demands E I.
int RequiredAlkaliClass(const std::string& sideTestEntry, int part) {
  const int value = PlainAtoi(StrGetField(sideTestEntry, '|', part));
  return value < 0 || value > 3 ? 3 : value;
}

namespace {

using TypedCells = std::array<std::array<TypedNumber, kAlkaliRows>, kSizeClasses>;

// One step of a mass as FormatMassValue shows it.
double MassStep(double value) { return PrecisionStep(value < 99.995 ? 2 : 1); }

// Every input as a number: 2 decimals below 99.995, else 1. A shown cell
// refuses what no one can have weighed; a hidden one cannot be corrected and
// is read as it is.
TypedCells ReadAlkaliInputs(AlkaliClasses& r) {
  // Only the input rows are read here. Computed rows keep their text until ComputeAlkaliClasses
  // clears them.
  TypedCells typed;
  for (int c = 0; c < kSizeClasses; ++c) {
    for (int row : kAlkaliInputRows) {
      std::string& text = r.cells[static_cast<size_t>(c)][static_cast<size_t>(row)];
      const NumberRule& rule = IsShownCell(c, row) ? kMeasuredNumber : kStoredNumber;
      const TypedNumber read = ReadNumberInput(text, rule);
      typed[static_cast<size_t>(c)][static_cast<size_t>(row)] = read;
      // A refused text stays exactly as typed, and its fault is filed under the cell's input id.
      // The loop goes on, so every bad cell is reported in one pass.
      if (!read.accepted()) {
        r.faults.push_back({InputId(c, row), NumberRefusalReason(text, rule)});
        continue;
      }
      // An accepted text is rewritten in the FormatMassValue layout; an empty input stays empty.
      text = read.empty ? "" : FormatMassValue(read.value);
      // Compared and computed as shown.
      typed[static_cast<size_t>(c)][static_cast<size_t>(row)].value = ValueOf(text);
    }
  }
  return typed;
}

// What physics forbids within a size class, as shown: the flint weighs less
// under water than wet in air (its volume is the difference, with no
// tolerance), and the NaOH test leaves at most what it was given, weighed
// apart from it (one step above it is a loss of nothing). The cells of a
// refused relation stay as typed.
void CheckAlkaliRelations(AlkaliClasses& r, const TypedCells& typed, const AlkaliCells& typedTexts) {
  for (int c = 0; c < kSizeClasses; ++c) {
    const auto& k = typed[static_cast<size_t>(c)];
    // Copies the cell back from typedTexts, the cells as they were before ReadAlkaliInputs
    // reformatted them.
    auto keepTyped = [&](int row) {
      r.cells[static_cast<size_t>(c)][static_cast<size_t>(row)] = typedTexts[static_cast<size_t>(c)][static_cast<size_t>(row)];
    };
    // This check runs only for size classes that are not fine and only when both weighings were
    // measured. The allowed text names the wet mass, with step 0, as the limit for the mass under
    // water.
    if (!IsFineSizeClass(c) && k[kFlintWetInAir].measured() && k[kFlintUnderWater].measured() &&
        k[kFlintUnderWater].value > k[kFlintWetInAir].value) {
      const std::string& wet = r.cells[static_cast<size_t>(c)][kFlintWetInAir];
      AddRelationFault(r.faults, InputId(c, kFlintUnderWater), {InputId(c, kFlintWetInAir)}, 62040,
                       "Der Flint wiegt unter Wasser mehr als nass an Luft: er hätte ein negatives Volumen.",
                       AllowedText({TranslateString(67715, "Flint nass an Luft"), wet, k[kFlintWetInAir].value, 0.0,
                                    k[kFlintWetInAir].value < 99.995 ? 2 : 1}));
      keepTyped(kFlintWetInAir);
      keepTyped(kFlintUnderWater);
    }
    // When no NaOH sample was measured, the residue is compared with the opaline mass instead.
    // This matches the default that ComputeSizeClassRows copies into the sample row.
    const int sampleRow = k[kNaohSample].measured() ? kNaohSample : kOpaline;
    const TypedNumber& sample = k[static_cast<size_t>(sampleRow)];
    const TypedNumber& residue = k[kNaohResidue];
    if (!sample.measured() || !residue.measured()) continue;
    // The tolerance is the coarser of the two display steps, so a two-decimal mass and a
    // one-decimal mass are compared at the coarser precision. The message then uses 2 decimals
    // when the step is below 0.1, else 1.
    const double step = std::max(MassStep(sample.value), MassStep(residue.value));
    if (!PartAboveWhole(residue.value, sample.value, step)) continue;
    const int decimals = step < 0.1 ? 2 : 1;
    std::string reason = TranslateString(67014, "Die Masse nach dem NaOH-Test liegt mehr als %s g über ihrer Einwaage.");
    StrReplace(reason, "%s", FormatDouble(step, decimals), false);
    const std::string allowed = AllowedText({TranslateString(67709, "Einwaage"),
                                             r.cells[static_cast<size_t>(c)][static_cast<size_t>(sampleRow)],
                                             sample.value, step, decimals});
    // The fault is filed under the residue cell and names the sample row actually used as the
    // related cell.
    r.faults.push_back({InputId(c, kNaohResidue), reason + " " + allowed, {InputId(c, sampleRow)}});
    keepTyped(sampleRow);
    keepTyped(kNaohResidue);
  }
}

// The computed rows of a size class and the orange flags of its missing inputs.
void ComputeSizeClassRows(AlkaliClasses& r, int c) {
  auto& k = r.cells[static_cast<size_t>(c)];
  auto has = [&k](int row) { return !k[static_cast<size_t>(row)].empty(); };
  auto v = [&k](int row) { return ValueOf(k[static_cast<size_t>(row)]); };
  auto flag = [&r, c](int row, bool present) {
    const int i = FlagCellIndex(c, row);
    if (i >= 0) r.missing[static_cast<size_t>(i)] = !present;
  };
  // An empty dry flint mass takes the flint mass, and an empty NaOH sample takes the opaline mass.
  // These copies are written into the cells, so they show in the dialog and enter DataString.
  if (k[kFlintDry].empty()) k[kFlintDry] = k[kFlint];
  if (k[kNaohSample].empty()) k[kNaohSample] = k[kOpaline];

  // The sample mass is the sum of the three sorted components and is computed only when all three
  // are present.
  if (has(kUnreactive) && has(kFlint) && has(kOpaline))
    k[kSampleMass] = FormatMassValue(v(kUnreactive) + v(kFlint) + v(kOpaline));
  const bool sample = has(kSampleMass) && v(kSampleMass) > kTiny;
  for (int row : {kUnreactive, kFlint, kOpaline}) {
    // Each component's share goes into the row right after its mass row. A usable sample mass
    // clears the missing flag even for an empty component.
    if (sample && has(row)) k[static_cast<size_t>(row + 1)] = Percent(v(row) * 100.0 / v(kSampleMass));
    // A filled input is never flagged as missing.
    flag(row, sample || has(row));
  }

  if (has(kFlintWetInAir) && has(kFlintUnderWater)) {
    // The volume keeps two decimals if either weighing is below 99.995, so the finer input
    // precision is kept; for example, 26.20 − 16.20 gives 10.00.
    const bool fine = v(kFlintWetInAir) < 99.995 || v(kFlintUnderWater) < 99.995;
    k[kFlintVolume] = Fixed(v(kFlintWetInAir) - v(kFlintUnderWater), fine ? 2 : 1);
  }
  const bool volume = has(kFlintVolume) && v(kFlintVolume) > kTiny;
  // The density is given without decimals: a dry mass of 26.00 over a volume of 10.00 gives 26.00
  // / 10.00 × 1000 = 2600.
  if (volume && has(kFlintDry)) k[kFlintDensity] = Fixed(v(kFlintDry) / v(kFlintVolume) * 1000.0, 0);
  for (int row : {kFlintWetInAir, kFlintUnderWater}) flag(row, volume || has(row));

  if (v(kFlintDensity) > kTiny) {
    bool usable = true;
    if (has(kFlintShare)) {
      // Example: a flint share of 10.0 and a density of 2500 give 10.0 × (3.468 − 3.33) = 1.38,
      // shown as 1.4. A density above about 2604 makes the bracket negative, so no reactive flint
      // is written and the dry flint cell is flagged.
      const double x = v(kFlintShare) * (8670.0 / v(kFlintDensity) - 3.33);
      usable = x >= 0.0;
      if (usable) k[kReactiveFlint] = Percent(x);
    }
    flag(kFlintDry, usable);
  } else {
    // Without a positive density, all three flint weighings are flagged, whatever they hold.
    for (int row : {kFlintDry, kFlintWetInAir, kFlintUnderWater}) flag(row, false);
  }

  flag(kNaohSample, has(kNaohSample));
  flag(kNaohResidue, has(kNaohResidue));
  // A residue within its step above the sample has lost nothing.
  if (has(kNaohSample) && has(kNaohResidue))
    k[kOpalineNaoh] = FormatMassValue(std::max(0.0, v(kNaohSample) - v(kNaohResidue)));
  // Coarse classes relate the NaOH loss to the sample mass. Fine classes relate it to their own
  // NaOH sample, and there the sample's flag depends on that sample being positive, which
  // overrides the flag set above.
  if (!IsFineSizeClass(c)) {
    if (sample && has(kOpalineNaoh)) k[kOpalineNaohShare] = Percent(v(kOpalineNaoh) * 100.0 / v(kSampleMass));
  } else if (has(kNaohSample) && v(kNaohSample) > kTiny) {
    flag(kNaohSample, true);
    if (has(kOpalineNaoh)) k[kOpalineNaohShare] = Percent(v(kOpalineNaoh) * 100.0 / v(kNaohSample));
  } else {
    flag(kNaohSample, false);
  }
  if (sample && has(kSoftened)) k[kSoftenedShare] = Percent(v(kSoftened) * 100.0 / v(kSampleMass));
  // The reactive flint value is repeated in its second row. 5·O + F is formed only when both
  // exist; for example, O = 0.8 and F = 1.4 give 5.4.
  k[kReactiveFlintCopy] = k[kReactiveFlint];
  if (has(kOpalineNaohShare) && has(kReactiveFlintCopy))
    k[kFiveOPlusF] = Percent(5.0 * v(kOpalineNaohShare) + v(kReactiveFlintCopy));
}

// The marks of each size class and the overall classes; the worst size class decides.
void ClassifyAlkali(AlkaliClasses& r, const std::string& shareBelow1, int requiredO, int requiredOF) {
  // Each counter collects one step per size class that gets a mark for it, so its value records
  // the worst class seen.
  unsigned counterO = 0, counterOF = 0;
  for (int c = 0; c < kSizeClasses; ++c) {
    const auto& k = r.cells[static_cast<size_t>(c)];
    auto& marks = r.marks[static_cast<size_t>(c)];
    // An empty cell reads as −1, and the comparison with −0.0001 lets a share of exactly 0 count
    // as present.
    const double o = k[kOpalineNaohShare].empty() ? -1.0 : ValueOf(k[kOpalineNaohShare]);
    const double f = k[kReactiveFlintCopy].empty() ? -1.0 : ValueOf(k[kReactiveFlintCopy]);
    const bool hasO = o > -0.0001, hasF = f > -0.0001;
    // A size class without an opaline share gets no marks at all, not even -OF.
    if (!hasO) continue;
    const auto byO = static_cast<size_t>(ClassRowByOpaline(o));
    marks[byO] = "X";
    counterO += kCounterSteps[byO];
    if (IsFineSizeClass(c)) {
      // The fine classes have no flint test: O alone decides -OF as well.
      marks[3 + byO] = "X";
      counterOF += kCounterSteps[byO];
    } else if (hasF) {
      const auto byOF = static_cast<size_t>(ClassRowByOpalineAndFlint(o, f));
      marks[3 + byOF] = "X";
      counterOF += kCounterSteps[byOF];
    }
  }
  // A sand of almost only the fraction below 1 mm counts as E I.
  if (counterO == 0 && counterOF == 0 && ValueOf(shareBelow1) > 90.00001) {
    // The fallback marks are placed in size class 0.
    r.marks[0][0] = r.marks[0][3] = "X";
    counterO = counterOF = 1;
  }
  r.indexO = IndexOfCounter(counterO);
  r.indexOF = IndexOfCounter(counterOF);
  r.classO = AlkaliClassText(r.indexO, false);
  r.classOF = AlkaliClassText(r.indexOF, true);
  r.requirementStated = requiredO != 0 || requiredOF != 0;
  // The requirement is met only when both achieved indexes reach the required ones; a required
  // value of 0 is always reached.
  r.requirementMet = static_cast<int>(r.indexO) >= requiredO && static_cast<int>(r.indexOF) >= requiredOF;
}

}  // namespace

AlkaliClasses ComputeAlkaliClasses(const AlkaliCells& cells, const std::string& shareBelow1, int requiredO,
                                   int requiredOF) {
  // The work starts from a copy of the given cells. The input rows are normalized and checked,
  // then every computed row is emptied, so no old or typed value survives into the result.
  AlkaliClasses r;
  r.cells = cells;
  const TypedCells typed = ReadAlkaliInputs(r);
  // Relations are checked on the normalized values, while the original texts are passed along for
  // restoring the cells of a refused relation.
  CheckAlkaliRelations(r, typed, cells);
  for (auto& k : r.cells)
    for (int row = 0; row < kAlkaliRows; ++row)
      if (!IsAlkaliInputRow(row)) k[static_cast<size_t>(row)].clear();
  // Nothing is computed or classified from what cannot have been weighed.
  if (!r.faults.empty()) return r;
  // When faults were found, the result carries only the inputs: no computed rows, marks or
  // classes, so ComputeAlkali rates it incomplete.
  for (int c = 0; c < kSizeClasses; ++c) ComputeSizeClassRows(r, c);
  ClassifyAlkali(r, shareBelow1, requiredO, requiredOF);
  return r;
}

// ------------------------------------------------------------ the whole test

AlkaliResult ComputeAlkali(const AlkaliInput& in) {
  AlkaliResult r;
  r.fractions = ComputeFractionShares(in.masses);
  // The share of fraction 1, below 1 mm, feeds the 90 % rule in ClassifyAlkali.
  r.classes = ComputeAlkaliClasses(in.cells, r.fractions.shares[1], in.requiredO, in.requiredOF);
  r.grainGroup1 = in.grainGroup1;
  r.grainGroup2 = in.grainGroup2;
  // Incomplete takes precedence: any fault, a blank grain group or a missing class gives it.
  // Otherwise the status is met or not met when a requirement was stated, and done without
  // requirement when both required indexes are 0.
  if (!r.classes.faults.empty() || TrimWhite(r.grainGroup1).empty() || TrimWhite(r.grainGroup2).empty() || r.classes.classO.empty() ||
      r.classes.classOF.empty())
    r.status = std::string(1, TestStatus::Incomplete);
  else if (r.classes.requirementStated)
    r.status = std::string(1, r.classes.requirementMet ? TestStatus::Met : TestStatus::NotMet);
  else
    r.status = std::string(1, TestStatus::DoneNoRequirement);
  return r;
}

// A cell key is M, then the size class, then the row with two digits; for example, size class 2
// and row 5 give M205.
std::string AlkaliCellKey(int sizeClass, int row) {
  char key[16];
  std::snprintf(key, sizeof key, "M%d%02d", sizeClass, row);
  return key;
}

// A mark key is B, then the size class, then the class row; for example, size class 1 and class
// row 3 give B13.
std::string AlkaliMarkKey(int sizeClass, int classRow) {
  char key[16];
  std::snprintf(key, sizeof key, "B%d%d", sizeClass, classRow);
  return key;
}

// Each non-empty value is written as key:value followed by '|', and empty values are left out. The
// order is fixed: masses A plus fraction index, shares AP plus fraction index, cells, marks, the
// two classes, then the two grain groups.
std::string AlkaliResult::DataString() const {
  std::string out;
  auto add = [&out](const std::string& key, const std::string& value) {
    if (!value.empty()) out += key + ":" + value + "|";
  };
  for (int f = 0; f < kFractions; ++f) add("A" + std::to_string(f), fractions.masses[static_cast<size_t>(f)]);
  for (int f = 0; f < kFractions; ++f) add("AP" + std::to_string(f), fractions.shares[static_cast<size_t>(f)]);
  for (int c = 0; c < kSizeClasses; ++c)
    for (int row = 0; row < kAlkaliRows; ++row)
      if (!HasInputFault(classes.faults, InputId(c, row)))  // a refused text never reaches the record
        add(AlkaliCellKey(c, row), classes.cells[static_cast<size_t>(c)][static_cast<size_t>(row)]);
  for (int c = 0; c < kSizeClasses; ++c)
    for (int k = 0; k < kClassRows; ++k)
      add(AlkaliMarkKey(c, k), classes.marks[static_cast<size_t>(c)][static_cast<size_t>(k)]);
  add("E_O", classes.classO);
  add("E_OF", classes.classOF);
  add("KG1", grainGroup1);
  add("KG2", grainGroup2);
  return out;
}

// Splits the text on '|' and stops at the first empty field. Each entry is split at ':' into key
// and value, keeping only the text up to a second colon, and a repeated key keeps its last value.
std::map<std::string, std::string> ParseAlkaliData(const std::string& data) {
  std::map<std::string, std::string> values;
  for (int i = 0;; ++i) {
    const std::string entry = StrGetField(data, '|', i);
    if (entry.empty()) break;
    values[StrGetField(entry, ':', 0)] = StrGetField(entry, ':', 1);
  }
  return values;
}

AlkaliInput AlkaliInputFromRecord(const std::string& data, const std::string& fractionMasses,
                                  const std::string& sideTestEntry) {
  // Only cell texts, grain groups and required classes come from the stored data; stored sums,
  // shares, marks and classes are rebuilt by ComputeAlkali. Fraction f takes field f − 1 of
  // fractionMasses, and fraction 0 stays empty.
  AlkaliInput in;
  const std::map<std::string, std::string> values = ParseAlkaliData(data);
  auto value = [&values](const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  // The masses of the current sieving, not the stored ones.
  for (int f = 1; f < kFractions; ++f) in.masses[static_cast<size_t>(f)] = StrGetField(fractionMasses, ';', f - 1);
  for (int c = 0; c < kSizeClasses; ++c)
    for (int row = 0; row < kAlkaliRows; ++row)
      in.cells[static_cast<size_t>(c)][static_cast<size_t>(row)] = value(AlkaliCellKey(c, row));
  in.grainGroup1 = value("KG1");
  in.grainGroup2 = value("KG2");
  // Fields 1 and 2 of the side test entry hold the required -O and -OF class indexes.
  in.requiredO = RequiredAlkaliClass(sideTestEntry, 1);
  in.requiredOF = RequiredAlkaliClass(sideTestEntry, 2);
  return in;
}

TestEntryResult AlkaliEntryResult(const AlkaliResult& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.DataString();
  return out;
}

// ------------------------------------------------------------ clipboard

std::string FlagCellsText(const AlkaliCells& cells) {
  // Each flag cell's text is followed by a tab, the last one included, in kFlagCells order, so a
  // paste can match the fields back by position.
  std::string out;
  for (const FlagCell& cell : kFlagCells)
    out += cells[static_cast<size_t>(cell.sizeClass)][static_cast<size_t>(cell.row)] + "\t";
  return out;
}

// A single tab marks the text as a block of cells; text without a tab is treated as one value.
bool IsCellBlock(const std::string& clipboard) { return clipboard.find('\t') != std::string::npos; }

void PasteFlagCells(AlkaliCells& cells, const std::string& clipboard) {
  std::string text = clipboard;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Trailing line ends are stripped first so they do not end up in the last cell. Field i then
  // goes to flag cell i, overwriting every flag cell.
  for (size_t i = 0; i < kFlagCells.size(); ++i) {
    const FlagCell& cell = kFlagCells[i];
    cells[static_cast<size_t>(cell.sizeClass)][static_cast<size_t>(cell.row)] =
        StrGetField(text, '\t', static_cast<int>(i));
  }
}
