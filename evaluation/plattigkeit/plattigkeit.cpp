#include "evaluation/plattigkeit/plattigkeit.h"

#include <cmath>
#include <vector>

#include "i18n/translation.h"
#include "records/matdef.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

const std::array<FlakinessClass, kFlakinessRows> kFlakinessClasses = {{
    {"63/80", "40"},
    {"50/63", "31.5"},
    {"40/50", "25"},
    {"31.5/40", "20"},
    {"25/31.5", "16"},
    {"20/25", "12.5"},
    {"16/20", "10"},
    {"12.5/16", "8"},
    {"10/12.5", "6.3"},
    {"8/10", "5"},
    {"6.3/8", "4"},
    {"5/6.3", "3.15"},
    {"4/5", "2.5"},
}};

namespace {

constexpr double kSmallest = 0.0001;
constexpr int kDecimals = 1;

// A mass that can be divided by: finite and above the smallest mass. Sums of
// huge inputs overflow; such a sum counts as missing, so nothing shown or
// stored is ever "inf" or "nan".
bool IsUsable(double mass) { return std::isfinite(mass) && mass > kSmallest; }

// The value of a normalised text; an empty text counts 0.
double ValueOf(const std::string& normalised) { return ParseNumber(normalised); }

std::string JoinRow(const FlakinessRowTexts& texts) {
  std::string out;
  for (const std::string& text : texts) out += text + "@";
  return out;
}

}  // namespace

FlakinessResult ComputeFlakiness(const FlakinessInput& input) {
  FlakinessResult r;
  r.inputs = input;
  InputFaults& faults = r.faults;
  const TypedNumber retained80 = CheckNumberInput(faults, InputId(kFlakRetained80), r.inputs.retained80, kDecimals);
  const TypedNumber passing4 = CheckNumberInput(faults, InputId(kFlakPassing4), r.inputs.passing4, kDecimals);
  const TypedNumber m0 = CheckNumberInput(faults, InputId(kFlakM0), r.inputs.m0, kDecimals);
  // The masses outside the test sieves: their sum is theirs alone, shown
  // whatever another field holds.
  if (retained80.accepted() && passing4.accepted() && (!retained80.empty || !passing4.empty)) {
    const double sum = ValueOf(r.inputs.retained80) + ValueOf(r.inputs.passing4);
    r.discarded = std::isfinite(sum) ? FormatDouble(sum, kDecimals) : "";
  }
  // The masses out of the test portion, as shown: the classes and the discarded ones.
  double parts = retained80.value + passing4.value;
  std::vector<int> partInputs;
  if (retained80.measured()) partInputs.push_back(InputId(kFlakRetained80));
  if (passing4.measured()) partInputs.push_back(InputId(kFlakPassing4));
  const double step = PrecisionStep(kDecimals);
  for (int row = 0; row < kFlakinessRows; ++row) {
    const auto i = static_cast<size_t>(row);
    const TypedNumber ri = CheckNumberInput(faults, InputId(kFlakRi, row), r.inputs.ri[i], kDecimals);
    const TypedNumber mi = CheckNumberInput(faults, InputId(kFlakMi, row), r.inputs.mi[i], kDecimals);
    parts += ri.value;
    if (ri.measured()) partInputs.push_back(InputId(kFlakRi, row));
    if (!mi.measured()) continue;
    // What passes the bar sieve is part of its class, weighed apart from it:
    // without the class it is part of nothing.
    if (ri.empty && ri.accepted()) {
      AddRelationFault(faults, InputId(kFlakMi, row), {InputId(kFlakRi, row)}, 67713,
                       "Zu der durch das Stabsieb gehenden Masse mi fehlt die Masse Ri ihrer Kornklasse.",
                       TranslateString(67714, "Erlaubt ist mi nur mit Ri: bitte Ri eintragen oder mi leeren."));
      r.inputs.mi[i] = input.mi[i];
    } else if (ri.measured() && PartAboveWhole(mi.value, ri.value, step)) {
      AddRelationFault(faults, InputId(kFlakMi, row), {InputId(kFlakRi, row)}, 67003,
                       "Die durch das Stabsieb gehende Masse mi liegt mehr als 0.1 g über der Masse Ri ihrer "
                       "Kornklasse.",
                       AllowedText({"Ri", r.inputs.ri[i], ri.value, step, kDecimals}));
      r.inputs.ri[i] = input.ri[i];
      r.inputs.mi[i] = input.mi[i];
    }
  }
  // The classes and the discarded masses are parts of the test portion: the
  // standard lets them differ from it by 1 %, above that the test is repeated.
  const double tolerance = kFlakinessLossLimit / 100.0 * m0.value;
  if (faults.empty() && m0.measured() && m0.value > kSmallest && PartAboveWhole(parts, m0.value, tolerance)) {
    AddRelationFault(faults, InputId(kFlakM0), partInputs, 67004,
                     "Die Kornklassen und die verworfenen Massen liegen zusammen mehr als 1 % über der Messprobe M0: "
                     "die Prüfung muss wiederholt werden.",
                     AllowedText({"M0", r.inputs.m0, m0.value, tolerance, kDecimals, "g", "1 %", true}));
    r.inputs.m0 = input.m0;
    r.inputs.ri = input.ri;
    r.inputs.retained80 = input.retained80;
    r.inputs.passing4 = input.passing4;
  }

  r.requirementDisplay = FormatRequirement(input.requirement, kDecimals);
  if (!faults.empty()) {
    // Nothing is derived from what cannot have been weighed.
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }

  double m1 = 0.0, m2 = 0.0;
  bool passingWeighed = false;
  for (int row = 0; row < kFlakinessRows; ++row) {
    const auto i = static_cast<size_t>(row);
    const double ri = ValueOf(r.inputs.ri[i]);
    const double mi = ValueOf(r.inputs.mi[i]);
    if (!r.inputs.ri[i].empty() && !r.inputs.mi[i].empty() && IsUsable(ri))
      r.fli[i] = FormatDouble(mi / ri * 100.0, kDecimals);
    m1 += ri;
    m2 += mi;
    passingWeighed = passingWeighed || !r.inputs.mi[i].empty();
  }

  // Nothing passing the bar sieves, every mi weighed as 0, is an index of 0;
  // without any mi there is none.
  const bool m2Given = passingWeighed && std::isfinite(m2);
  if (IsUsable(m1)) r.m1 = FormatDouble(m1, kDecimals);
  if (m2Given) r.m2 = FormatDouble(m2, kDecimals);
  if (IsUsable(m1) && m2Given) r.fi = FormatDouble(m2 / m1 * 100.0, 0);

  if (IsUsable(m1) && IsUsable(m0.value)) {
    const double loss = 100.0 * (m0.value - (m1 + ValueOf(r.discarded))) / m0.value;
    r.lossCheck = FormatDouble(loss, kDecimals);
    // A surplus too small to show is no loss: "0.0", not C's "-0.0".
    if (r.lossCheck.find_first_not_of("-0.") == std::string::npos && r.lossCheck.starts_with('-'))
      r.lossCheck.erase(0, 1);
    // A loss of more than 1 % has the test repeated (a surplus as large is
    // refused above); from the shown masses, so reopened it says the same,
    // and judged as shown beside it: 1.01 % shows "1.0", on the limit.
    r.lossAboveLimit = PlainAtof(r.lossCheck) > kFlakinessLossLimit;
  }

  // The index is judged as it is shown, without decimals; no index, no face.
  r.requirementState = CheckRequirement(input.requirement, r.fi);
  r.status = StatusOfJudgement(!r.fi.empty(), r.requirementState);
  return r;
}

std::string FlakinessResult::ResultText() const {
  // fi stands in the part the statistics and page A read.
  static_assert(recordfield::kFlakinessValue.part == 6);
  return inputs.m0 + "|" + JoinRow(inputs.ri) + "|" + JoinRow(inputs.mi) + "|" + JoinRow(fli) + "|" + m1 + "|" +
         m2 + "|" + fi + "|" + lossCheck;
}

FlakinessInput FlakinessInputFromField(const std::string& field23, const std::string& requirement) {
  FlakinessInput in;
  in.m0 = StrGetField(field23, '|', 0);
  const std::string riList = StrGetField(field23, '|', 1);
  const std::string miList = StrGetField(field23, '|', 2);
  for (int row = 0; row < kFlakinessRows; ++row) {
    in.ri[static_cast<size_t>(row)] = StrGetFieldS(riList, "@", row);
    in.mi[static_cast<size_t>(row)] = StrGetFieldS(miList, "@", row);
  }
  in.retained80 = StrGetField(field23, '|', 11);
  in.passing4 = StrGetField(field23, '|', 12);
  in.requirement = requirement;
  return in;
}

std::string FlakinessRequirement(const CVersuch& record) {
  CMatDef material;
  material.Parse(record.GetField(25));
  return StrGetField(material.GetSideTestEntry(testkey::kFlakiness), '|', 1);
}

TestEntryResult FlakinessEntryResult(const FlakinessResult& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.ResultText();
  const std::string row =
      StatusReportRow(TranslateString(5207, "Plattigkeitskennzahl [%]:"), result.fi,
                      FormatRequirement(result.inputs.requirement, kDecimals), result.status);
  using namespace recordfield;
  out.parts = {
      {kFlakiness, 9, result.inputs.requirement},
      {kFlakiness, 11, result.inputs.retained80},
      {kFlakiness, 12, result.inputs.passing4},
      {kFlakinessRow, row},
  };
  out.statisticsValue = result.fi;
  return out;
}
