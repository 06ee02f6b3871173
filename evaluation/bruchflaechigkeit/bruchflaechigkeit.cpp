#include "evaluation/bruchflaechigkeit/bruchflaechigkeit.h"

#include <algorithm>
#include <cmath>

#include "i18n/translation.h"
#include "platform/numbers.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

// Where field 20 keeps each check (index BruchCheck): its stored result, the
// value it judged, and the codes judged against (part 44, "@" after each).
constexpr std::array<int, kBruchChecks> kCheckResultPart = {7, 6, 5, 4, 3};
constexpr std::array<int, kBruchChecks> kCheckValuePart = {34, 33, 32, 35, 31};
constexpr int kKeptCodesPart = 44;

// A code as kept: its separator would cut it, so it reads as another code.
std::string KeptCode(std::string code) {
  for (char& ch : code)
    if (ch == '@') ch = '#';
  return code;
}

const std::string kNameSeparator = "¿";
// Below this a reference mass cannot be divided by.
constexpr double kSmallest = 0.0001;

double Value(const std::string& text) { return AtofLocale(text); }

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "";
  std::string text = FormatDouble(value, decimals);
  // A negative value rounded to zero is shown as zero.
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

// The sum with one decimal, "" when it is 0.
std::string SumText(double sum) { return sum == 0.0 ? "" : Fixed(sum, 1); }

bool IsComplete(const BruchRow& row) {
  double sum = 0.0;
  for (const std::string& mass : row.mass) {
    if (mass.empty()) return false;
    sum += Value(mass);
  }
  return sum >= 1.0;
}

// The check values in their order from the result row.
void TakeCheckValues(BruchComputation& c) {
  const BruchTable& t = c.table;
  c.values = {t.resultGt50, t.result[kMtc], t.result[kMpc], t.result[kMop], t.result[kMtr]};
}

void OldMethodResult(BruchComputation& c, const std::vector<int>& complete) {
  BruchTable& t = c.table;
  double sumS = 0.0;
  std::array<double, kBruchClasses> sums{};
  for (int i : complete) {
    const BruchRow& row = t.rows[static_cast<size_t>(i)];
    for (int k = 0; k < kBruchClasses; ++k) {
      sums[static_cast<size_t>(k)] += Value(row.mass[static_cast<size_t>(k)]);
      sumS += Value(row.mass[static_cast<size_t>(k)]);
    }
  }
  // The results come from the sums as shown.
  const double total = Value(Fixed(sumS, 1));
  std::array<int, kBruchClasses> result{};
  for (int k : {kMtc, kMpc, kMop})
    result[static_cast<size_t>(k)] =
        static_cast<int>(platform::RoundToDecimals(Value(Fixed(sums[static_cast<size_t>(k)], 1)) * 100.0 / total, 0));
  result[kMtr] = 100 - result[kMtc] - result[kMpc] - result[kMop];
  for (int k = 0; k < kBruchClasses; ++k) t.result[static_cast<size_t>(k)] = std::to_string(result[static_cast<size_t>(k)]);
  t.result10to100 = std::to_string(result[kMtc] + result[kMpc] + result[kMop]);
  t.resultGt50 = std::to_string(result[kMtc] + result[kMpc]);
}

// Share of its whole by which the four class masses may exceed it; above, the
// test is repeated.
constexpr double kSurplusLimit = 0.01;

// The typed masses of a row: M1, the four classes, the Einwaage.
struct TypedRow {
  TypedNumber m1, einwaage;
  std::array<TypedNumber, kBruchClasses> mass;
};

void ClearRowShares(BruchRow& r) {
  r.share = {};
  r.share10to100.clear();
  r.shareGt50.clear();
}

void ClearResult(BruchTable& t) {
  t.result = {};
  t.result10to100.clear();
  t.resultGt50.clear();
}

// Every input of the active rows is a mass, written with one decimal as the
// balance reads it; the Einwaage of the other rows is only written anew.
std::array<TypedRow, kBruchRows> ReadBruchInputs(BruchComputation& c, int rows) {
  std::array<TypedRow, kBruchRows> typed;
  for (int i = 0; i < kBruchRows; ++i) {
    BruchRow& r = c.table.rows[static_cast<size_t>(i)];
    TypedRow& t = typed[static_cast<size_t>(i)];
    if (i >= rows) {
      NormalizeNumber(r.einwaage, 1, kStoredNumber);
      continue;
    }
    t.m1 = CheckNumberInput(c.faults, InputId(kBruchM1Input, i), r.m1, 1);
    for (int k = 0; k < kBruchClasses; ++k)
      t.mass[static_cast<size_t>(k)] =
          CheckNumberInput(c.faults, InputId(kBruchMassInput + k, i), r.mass[static_cast<size_t>(k)], 1);
    t.einwaage = CheckNumberInput(c.faults, InputId(kBruchEinwaageInput, i), r.einwaage, 1);
  }
  return typed;
}

// The shares of each complete row; gives the complete rows.
std::vector<int> ComputeRowShares(BruchTable& t, int rows) {
  std::vector<int> complete;
  for (int i = 0; i < rows; ++i) {
    BruchRow& r = t.rows[static_cast<size_t>(i)];
    ClearRowShares(r);
    if (!IsComplete(r)) continue;
    complete.push_back(i);
    double sum = 0.0;
    for (const std::string& mass : r.mass) sum += Value(mass);
    // With one size class the shares are of M1; without M1 there are none.
    const double reference = t.mode == kOneClass ? Value(r.m1) : sum;
    if (!(reference > kSmallest)) continue;
    for (int k = 0; k < kBruchClasses; ++k)
      r.share[static_cast<size_t>(k)] = Fixed(Value(r.mass[static_cast<size_t>(k)]) * 100.0 / reference, 1);
    r.share10to100 = Fixed(100.0 - Value(r.share[kMtr]), 1);
    r.shareGt50 = Fixed(Value(r.share[kMtc]) + Value(r.share[kMpc]), 1);
  }
  return complete;
}

// The "Summe:" row over the active rows.
void ComputeColumnSums(BruchTable& t, int rows) {
  double sumM1 = 0.0, sumSumme = 0.0, sumEinwaage = 0.0;
  std::array<double, kBruchClasses> sumMass{};
  for (int i = 0; i < rows; ++i) {
    const BruchRow& r = t.rows[static_cast<size_t>(i)];
    sumM1 += Value(r.m1);
    sumSumme += Value(r.summe);
    sumEinwaage += Value(r.einwaage);
    for (int k = 0; k < kBruchClasses; ++k) sumMass[static_cast<size_t>(k)] += Value(r.mass[static_cast<size_t>(k)]);
  }
  t.sumM1 = SumText(sumM1);
  t.sumSumme = SumText(sumSumme);
  t.sumEinwaage = SumText(sumEinwaage);
  for (int k = 0; k < kBruchClasses; ++k) t.sumMass[static_cast<size_t>(k)] = SumText(sumMass[static_cast<size_t>(k)]);
}

// Deviation of the weighed masses from the mass taken for the test, as shown:
// red when more than 1 % was lost, or more gained than the 1 % the sorted
// masses may weigh above it (a gain within that is a reading like any other).
void ComputeDeviations(BruchComputation& c, int rows) {
  BruchTable& t = c.table;
  for (int i = 0; i < kBruchRows; ++i) {
    BruchRow& r = t.rows[static_cast<size_t>(i)];
    if (i >= rows) {
      r.red = false;
      continue;
    }
    const double expected = t.mode == kOneClass ? Value(r.m1) : Value(r.einwaage);
    double deviation = expected == 0.0 ? 0.0 : (1.0 - Value(r.summe) / expected) * 100.0;
    if (!r.summe.empty() && expected != 0.0) {
      r.abweich = Fixed(deviation, t.mode == kOneClass ? 1 : 2);
      deviation = Value(r.abweich);
    } else {
      r.abweich.clear();
    }
    r.red = deviation < -kSurplusLimit * 100.0 || deviation > 1.0;
    c.warning = c.warning || r.red;
  }
}

// The row sums, and the weighted means of the complete rows (one size class
// and several): each class mass weighted with the row's M1, over the M1 sum.
void ComputeWeightedResult(BruchTable& t, int rows, const std::vector<int>& complete) {
  std::array<double, kBruchClasses> weighted{};
  double completeM1 = 0.0;
  for (int i = 0; i < rows; ++i) {
    BruchRow& r = t.rows[static_cast<size_t>(i)];
    double sum = 0.0;
    for (const std::string& mass : r.mass)
      if (!mass.empty()) sum += Value(mass);
    r.summe = SumText(sum);
    if (std::find(complete.begin(), complete.end(), i) == complete.end()) continue;
    const double m1 = Value(r.m1);
    const double d = t.mode == kOneClass ? m1 : sum;
    if (!(d > kSmallest)) continue;
    for (int k = 0; k < kBruchClasses; ++k) weighted[static_cast<size_t>(k)] += m1 * Value(r.mass[static_cast<size_t>(k)]) / d;
    completeM1 += m1;
  }
  if (t.mode == kOldMethod) return;
  // 0 is a result like any other.
  ClearResult(t);
  const double total = Value(Fixed(completeM1, 1));
  if (!(total > 0.0)) return;
  for (int k = 0; k < kBruchClasses; ++k)
    t.result[static_cast<size_t>(k)] = Fixed(weighted[static_cast<size_t>(k)] * 100.0 / total, 0);
  t.result10to100 = Fixed(Value(t.result[kMtc]) + Value(t.result[kMpc]) + Value(t.result[kMop]), 0);
  t.resultGt50 = Fixed(Value(t.result[kMtc]) + Value(t.result[kMpc]), 0);
}

// The four surface classes are sorted out of M1 (one size class) or the
// Einwaage (the others) and may weigh up to 1 % more, as shown; beyond that
// the mass that takes the row over is named (the dialog names the one typed
// last) and the row's masses stay as typed.
void CheckBruchSums(BruchComputation& c, int rows, const std::array<TypedRow, kBruchRows>& typed,
                    const BruchTable& typedTexts) {
  // The old method hides the Einwaage: a value kept from another method is not the user's to fix there.
  if (c.table.mode == kOldMethod) return;
  const bool oneClass = c.table.mode == kOneClass;
  for (int i = 0; i < rows; ++i) {
    const TypedRow& t = typed[static_cast<size_t>(i)];
    const TypedNumber& whole = oneClass ? t.m1 : t.einwaage;
    if (!whole.measured()) continue;
    const double tolerance = kSurplusLimit * whole.value;
    double sum = 0.0;
    int passing = -1;
    std::vector<int> involved = {InputId(oneClass ? kBruchM1Input : kBruchEinwaageInput, i)};
    for (int k = 0; k < kBruchClasses; ++k) {
      const TypedNumber& mass = t.mass[static_cast<size_t>(k)];
      if (!mass.measured()) continue;
      sum += mass.value;
      if (passing < 0 && PartAboveWhole(sum, whole.value, tolerance)) passing = k;
      else involved.push_back(InputId(kBruchMassInput + k, i));
    }
    if (passing < 0) continue;
    BruchRow& row = c.table.rows[static_cast<size_t>(i)];
    const BruchRow& typedRow = typedTexts.rows[static_cast<size_t>(i)];
    std::string& wholeText = oneClass ? row.m1 : row.einwaage;
    std::string reason =
        oneClass ? TranslateString(67015, "Die Massen der Kornklasse liegen zusammen mehr als 1 % über M1: die "
                                          "Prüfung muss wiederholt werden.")
                 : TranslateString(67016, "Die Massen der Kornklasse liegen zusammen mehr als 1 % über ihrer "
                                          "Einwaage: die Prüfung muss wiederholt werden.");
    const std::string allowed = AllowedText({oneClass ? "M1" : TranslateString(67709, "Einwaage"), wholeText,
                                             whole.value, tolerance, 1, "g", "1 %", true});
    c.faults.push_back({InputId(kBruchMassInput + passing, i), reason + " " + allowed, involved});
    wholeText = oneClass ? typedRow.m1 : typedRow.einwaage;
    row.mass = typedRow.mass;
    // The row shows no share of masses it refuses.
    ClearRowShares(row);
  }
}

// The five checks against the requirement codes and the status.
void JudgeBruchChecks(BruchComputation& c, const std::array<std::string, kBruchChecks>& codes) {
  TakeCheckValues(c);
  c.codes = codes;
  bool anyResult = false;
  c.overall = RequirementResult::NoRequirement;
  for (int k = 0; k < kBruchChecks; ++k) {
    const std::string& value = c.values[static_cast<size_t>(k)];
    anyResult = anyResult || !value.empty();
    c.results[static_cast<size_t>(k)] = CheckRequirement(codes[static_cast<size_t>(k)], value);
    c.overall = CombineResults(c.overall, c.results[static_cast<size_t>(k)]);
  }
  // A judgement needs a value, so anyResult holds whenever one was made.
  c.status = StatusOfJudgement(anyResult, c.overall);
}

}  // namespace

// ------------------------------------------------------------ requirement

BruchRequirement ParseBruchRequirement(const std::string& item) {
  BruchRequirement r;
  r.codes = {StrGetField(item, '|', 1), StrGetField(item, '|', 5), StrGetField(item, '|', 6),
             StrGetField(item, '|', 7), StrGetField(item, '|', 2)};
  const std::string names = StrGetField(item, '|', 4);
  const int count = std::min(StrCountFieldsS(names, kNameSeparator), kBruchRows);
  for (int i = 0; i < std::max(count, 1); ++i) r.classNames.push_back(StrGetFieldS(names, kNameSeparator, i));
  return r;
}

BruchRequirement BruchRequirementOf(const CVersuch& record) {
  return ParseBruchRequirement(record.GetSideTestEntry(testkey::kCrushedSurfaces));
}

// ------------------------------------------------------------ computation

BruchComputation ComputeBruchMultiClass(const BruchTable& shown, const std::array<std::string, kBruchChecks>& codes) {
  BruchComputation c;
  c.table = shown;
  BruchTable& t = c.table;
  const int n = std::clamp(t.rowCount, 0, kBruchRows);
  c.status = std::string(1, TestStatus::Incomplete);

  const std::array<TypedRow, kBruchRows> typed = ReadBruchInputs(c, n);
  if (!c.faults.empty()) {
    // Nothing is derived from what cannot have been weighed.
    for (int i = 0; i < n; ++i) {
      BruchRow& r = t.rows[static_cast<size_t>(i)];
      ClearRowShares(r);
      r.summe.clear();
      r.abweich.clear();
      r.red = false;
    }
    const BruchTable typedTable = t;
    t = BruchTable{};
    t.mode = typedTable.mode;
    t.rowCount = typedTable.rowCount;
    t.rows = typedTable.rows;
    return c;
  }

  ClearResult(t);
  const std::vector<int> complete = ComputeRowShares(t, n);
  if (!complete.empty()) OldMethodResult(c, complete);
  ComputeWeightedResult(t, n, complete);
  ComputeColumnSums(t, n);
  ComputeDeviations(c, n);
  CheckBruchSums(c, n, typed, shown);
  if (!c.faults.empty()) {
    ClearResult(t);
    return c;
  }
  JudgeBruchChecks(c, codes);
  return c;
}

// ------------------------------------------------------------ modes

int NormalizedBruchMode(int mode) { return mode >= kOldMethod && mode <= kSeveralClasses ? mode : kOldMethod; }

int StoredBruchMode(const CVersuch& record, int settingBrechnungModus) {
  if (record.GetField(recordfield::kCrushedSurfaces).empty()) return NormalizedBruchMode(1 + settingBrechnungModus);
  return NormalizedBruchMode(record.GetValueInt(20, 19));
}

int BruchRowCount(int mode, int classCount) {
  return NormalizedBruchMode(mode) == kOneClass ? 1 : std::clamp(classCount, 1, kBruchRows);
}

bool BruchEnabling::m1(int row) const {
  if (row >= rowCount) return false;
  return row == 0 ? mode != kOldMethod : mode == kSeveralClasses;
}

bool BruchEnabling::mass(int row) const { return row < rowCount && (row == 0 || mode != kOneClass); }

bool BruchEnabling::einwaage(int row) const { return row < rowCount && mode != kOneClass; }

bool SingleClassClearsInputs(const BruchTable& table) {
  for (int i = 0; i < kBruchRows; ++i) {
    const BruchRow& r = table.rows[static_cast<size_t>(i)];
    if (!r.einwaage.empty()) return true;
    if (i == 0) continue;
    if (!r.m1.empty()) return true;
    for (const std::string& mass : r.mass)
      if (!mass.empty()) return true;
  }
  return false;
}

void ClearForSingleClass(BruchTable& table) {
  table.rows[0].name.clear();
  table.rows[0].einwaage.clear();
  for (int i = 1; i < kBruchRows; ++i) table.rows[static_cast<size_t>(i)] = BruchRow{};
}

void ApplyBruchModeToTable(BruchTable& table, int mode, const std::vector<std::string>& classNames) {
  table.mode = NormalizedBruchMode(mode);
  table.rowCount = BruchRowCount(table.mode, static_cast<int>(classNames.size()));
  for (int i = 0; i < kBruchRows; ++i) {
    BruchRow& r = table.rows[static_cast<size_t>(i)];
    const bool active = i < table.rowCount;
    if (!active) r.summe.clear();
    r.name = active && i < static_cast<int>(classNames.size()) ? classNames[static_cast<size_t>(i)] : "";
  }
}

void LoadBruchRows(BruchTable& table, const CVersuch& record) {
  const std::string mtr = record.GetValue(20, 12), mop = record.GetValue(20, 13), mpc = record.GetValue(20, 14),
                    mtc = record.GetValue(20, 15), m1 = record.GetValue(20, 16), einwaage = record.GetValue(20, 17);
  for (int i = 0; i < table.rowCount && i < kBruchRows; ++i) {
    BruchRow& r = table.rows[static_cast<size_t>(i)];
    r.mass[kMtr] = StrGetFieldS(mtr, "@", i);
    r.mass[kMop] = StrGetFieldS(mop, "@", i);
    r.mass[kMpc] = StrGetFieldS(mpc, "@", i);
    r.mass[kMtc] = StrGetFieldS(mtc, "@", i);
    r.m1 = StrGetFieldS(m1, "@", i);
    r.einwaage = StrGetFieldS(einwaage, "@", i);
  }
}

// ------------------------------------------------------------ storing

namespace {

// The ten row values of a column, each followed by "@", then the sum with "@".
template <class Get>
std::string ColumnList(const BruchTable& t, Get get, const std::string* sum) {
  std::string out;
  for (const BruchRow& r : t.rows) out += get(r) + "@";
  if (sum) out += *sum + "@";
  return out;
}

}  // namespace

void WriteBruchRecord(CVersuch& record, const BruchComputation& c, const std::string& classEntry) {
  const BruchTable& t = c.table;
  auto result = [&c](BruchCheck check) { return StoredResultDigit(c.results[static_cast<size_t>(check)]); };
  record.SetValue(20, 1, "");
  record.SetValue(20, 2, "");
  record.SetValue(20, 3, result(kCheckMtr));
  record.SetValue(20, 4, result(kCheckMop));
  record.SetValue(20, 5, result(kCheckMpc));
  record.SetValue(20, 6, result(kCheckMtc));
  record.SetValue(20, 7, result(kCheckGt50));
  record.SetValue(20, 9, result(kCheckMtc));
  record.SetValue(20, 10, result(kCheckMpc));
  record.SetValue(20, 11, result(kCheckMop));

  record.SetValue(20, 12, ColumnList(t, [](const BruchRow& r) { return r.mass[kMtr]; }, &t.sumMass[kMtr]));
  record.SetValue(20, 13, ColumnList(t, [](const BruchRow& r) { return r.mass[kMop]; }, &t.sumMass[kMop]));
  record.SetValue(20, 14, ColumnList(t, [](const BruchRow& r) { return r.mass[kMpc]; }, &t.sumMass[kMpc]));
  record.SetValue(20, 15, ColumnList(t, [](const BruchRow& r) { return r.mass[kMtc]; }, &t.sumMass[kMtc]));
  record.SetValue(20, 16, ColumnList(t, [](const BruchRow& r) { return r.m1; }, &t.sumM1));
  record.SetValue(20, 17, ColumnList(t, [](const BruchRow& r) { return r.einwaage; }, nullptr));
  record.SetValue(20, 18, t.mode == kOneClass ? classEntry
                                               : ColumnList(t, [](const BruchRow& r) { return r.name; }, nullptr));
  record.SetValue(20, 19, std::to_string(t.mode));

  for (int i = 0; i < kBruchRows; ++i) {
    const BruchRow& r = t.rows[static_cast<size_t>(i)];
    std::string text;
    for (const std::string* value :
         {&r.summe, &r.mass[kMtr], &r.share[kMtr], &r.mass[kMop], &r.share[kMop], &r.mass[kMpc], &r.share[kMpc],
          &r.mass[kMtc], &r.share[kMtc], &r.share10to100, &r.shareGt50, &r.einwaage, &r.abweich, &r.m1})
      text += *value + "@";
    record.SetValue(20, 20 + i, text);
  }

  record.SetValue(20, 31, t.result[kMtr]);
  record.SetValue(20, 32, t.result[kMpc]);
  record.SetValue(20, 33, t.result[kMtc]);
  record.SetValue(20, 34, t.resultGt50);
  record.SetValue(20, 35, t.result[kMop]);
  record.SetValue(20, 36, t.result10to100);
  record.SetValue(20, 37, t.sumSumme);
  record.SetValue(20, 38, t.sumMass[kMtc]);
  record.SetValue(20, 39, t.sumMass[kMpc]);
  record.SetValue(20, 40, t.sumMass[kMop]);
  record.SetValue(20, 41, t.sumMass[kMtr]);
  record.SetValue(20, 42, t.sumM1);
  record.SetValue(20, 43, t.sumEinwaage);

  std::string kept;
  for (const std::string& code : c.codes) kept += KeptCode(code) + "@";
  record.SetValue(20, kKeptCodesPart, kept);

  record.SetStatisticsValue(13, BruchStatisticsValue(c));
}

std::array<PrintedBruchCheck, kBruchChecks> PrintedBruchChecks(const CVersuch& record) {
  const BruchRequirement now = BruchRequirementOf(record);
  const std::string kept = record.GetValue(20, kKeptCodesPart);
  auto value = [&record](int check) { return record.GetValue(20, kCheckValuePart[static_cast<size_t>(check)]); };
  auto stored = [&record](int check) { return record.GetValue(20, kCheckResultPart[static_cast<size_t>(check)]); };
  // The kept codes hold only together: each gives its check's stored result.
  bool keptHolds = StrCountFieldsS(kept, "@") > kBruchChecks;
  for (int k = 0; k < kBruchChecks && keptHolds; ++k)
    keptHolds = CodeGivesStoredResult(StrGetFieldS(kept, "@", k), value(k), stored(k), StoredResultDigit);
  std::array<PrintedBruchCheck, kBruchChecks> printed;
  for (int k = 0; k < kBruchChecks; ++k)
    printed[static_cast<size_t>(k)] = PrintedBesideItsCode(keptHolds, StrGetFieldS(kept, "@", k),
                                                           now.codes[static_cast<size_t>(k)], value(k), stored(k),
                                                           StoredResultDigit);
  return printed;
}

std::string BruchStatisticsValue(const BruchComputation& c) {
  std::string out;
  bool first = true;
  for (BruchCheck check : {kCheckGt50, kCheckMtr, kCheckMtc, kCheckMpc, kCheckMop}) {
    if (!first) out += "@";
    first = false;
    out += c.values[static_cast<size_t>(check)];
    if (c.results[static_cast<size_t>(check)] == RequirementResult::NotMet) out += "_*";
  }
  return out;
}
