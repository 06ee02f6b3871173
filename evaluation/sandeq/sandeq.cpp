/*
 * Computes the sand equivalent and writes it back to the record. SandEquivalentInputFromRecord
 * gathers the material entry's requirement parts and both samples' heights. ComputeSandEquivalent
 * checks and evaluates them into a SandEquivalentResult, which SandEquivalentField and
 * SandEquivalentFace turn into field text and a status face. The result carries the inputs as
 * checked, so the field is written from the texts the computation used. SandEquivalentRequirement
 * is the one place where limit and relation become a Requirement, and judging, the code and the
 * shown symbol all share it.
 */
#include "evaluation/sandeq/sandeq.h"

#include <cmath>
#include <cstdio>

#include "evaluation/frame/testentryframe.h"
#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

SandEquivalentInput SandEquivalentInputFromRecord(const CVersuch& record) {
  SandEquivalentInput in;
  // Part 0 of the entry is skipped. Parts 1 to 4 are the relation, the required value, the
  // suitability value and its date.
  const std::string entry = record.GetSideTestEntry(testkey::kSandEquivalent);
  in.relation = StrGetField(entry, '|', 1);
  in.required = StrGetField(entry, '|', 2);
  in.suitability = StrGetField(entry, '|', 3);
  in.suitabilityDate = StrGetField(entry, '|', 4);
  // Sample k's heights sit at parts 4k and 4k+1 of field 31: parts 0 and 1 for the first sample, 4
  // and 5 for the second.
  for (int k = 0; k < 2; ++k) {
    in.h1[static_cast<size_t>(k)] = record.GetValue(31, 4 * k);
    in.h2[static_cast<size_t>(k)] = record.GetValue(31, 4 * k + 1);
  }
  return in;
}

SandEquivalentResult ComputeSandEquivalent(const SandEquivalentInput& input) {
  SandEquivalentResult r;
  r.inputs = input;
  double sum = 0.0;
  int count = 0;
  for (int k = 0; k < 2; ++k) {
    const auto i = static_cast<size_t>(k);
    // The check works on r.inputs rather than input, so the heights kept in the result are the
    // checked one-decimal texts. A refused height adds a fault that stops the computation below.
    const TypedNumber h1 = CheckNumberInput(r.faults, InputId(kSandEqH1, k), r.inputs.h1[i], 1);
    const TypedNumber h2 = CheckNumberInput(r.faults, InputId(kSandEqH2, k), r.inputs.h2[i], 1);
    if (!h1.measured() || !h2.measured()) continue;
    // The sediment lies inside the flocculated height, read on one scale: no
    // tolerance. Without that height the sample has no value.
    if (!(ParseNumber(r.inputs.h1[i]) > 0.0))
      AddInputFault(r.faults, InputId(kSandEqH1, k), 62026,
                    "Mit h1 = 0 hat die Probe keinen Wert: h2 / h1 ist nicht bestimmt.");
    else if (h2.value > h1.value) {
      AddRelationFault(r.faults, InputId(kSandEqH2, k), {InputId(kSandEqH1, k)}, 62027,
                       "h2 kann nicht über h1 liegen: der Sand setzt sich unter der Flockung ab.",
                       AllowedText({"h1", r.inputs.h1[i], h1.value, 0.0, 1, "cm"}));
      // For a sample with h2 above h1, both heights go back to the text as typed, as the result's
      // comment on inputs states.
      r.inputs.h1[i] = input.h1[i];
      r.inputs.h2[i] = input.h2[i];
    }
  }
  // A fault in either sample leaves status Incomplete with no SE, mean or judgement. The judgement
  // stays NoRequirement, so the face is -1 and the verdict is empty.
  if (!r.faults.empty()) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  for (size_t k = 0; k < 2; ++k) {
    const double h1 = ParseNumber(r.inputs.h1[k]);
    // A sample counts only with h1 above 0 and some h2, so one complete sample alone gives the
    // mean.
    if (h1 > 0.0 && !r.inputs.h2[k].empty()) {
      // Example: h1 = 10.0 and h2 = 8.4 give 84; h1 = 12.5 and h2 = 10.0 give 80; the mean of 84
      // and 80 is 82.
      const double se = ParseNumber(r.inputs.h2[k]) / h1 * 100.0;
      if (!std::isfinite(se)) continue;
      // The mean is taken of the whole numbers shown.
      r.se[k] = FormatDouble(se, 0);
      sum += ParseNumber(r.se[k]);
      ++count;
    }
  }
  if (count == 0) {
    r.status = std::string(1, TestStatus::Incomplete);
    return r;
  }
  r.mean = FormatDouble(sum / count, 0);
  const Requirement requirement = SandEquivalentRequirement(input);
  r.judgement = requirement.Judge(r.mean);
  // A mean that is not met, or has no requirement, returns here. The suitability comparison
  // therefore applies only to a met mean, and warning stays false otherwise.
  if (r.judgement != RequirementResult::Met) {
    r.status = StatusOfJudgement(true, r.judgement);
    return r;
  }
  // Without a suitability value there is nothing to deviate from.
  const std::string suitabilityText = TrimWhite(input.suitability);
  const double suitability = AtofLocale(suitabilityText);
  // Example with suitability 90: a mean of 75 gives no warning, while 74 lies more than 15 below
  // and warns. A non-empty suitability of 15 or less always warns, because its first condition
  // fails.
  r.warning = !suitabilityText.empty() && !(suitability > 15.0 && ParseNumber(r.mean) >= suitability - 15.0);
  r.status = std::string(1, r.warning ? TestStatus::MetWithRemark : TestStatus::Met);
  return r;
}

Requirement SandEquivalentRequirement(const SandEquivalentInput& input) {
  return Requirement::OfLimitAndRelation(input.required, input.relation);
}

std::string SandEquivalentRequirementCode(const SandEquivalentInput& input) {
  return TrimWhite(input.required).empty() ? "" : SandEquivalentRequirement(input).Code();
}

int SandEquivalentFace(const SandEquivalentResult& r) {
  switch (r.judgement) {
    // The warning turns a met face from 1 into 7. NoRequirement falls through to -1.
    case RequirementResult::Met: return r.warning ? 7 : 1;
    case RequirementResult::NotMet: return 2;
    case RequirementResult::NoRequirement: break;
  }
  return -1;
}

std::string SandEquivalentField(const std::string& field31, const SandEquivalentResult& r) {
  // Starting from the stored field keeps the parts this test does not write, such as 3, 7 and
  // those after 11.
  std::string text = field31;
  for (int k = 0; k < 2; ++k) {
    const auto i = static_cast<size_t>(k);
    StrSetField(text, '|', 4 * k, r.inputs.h1[i]);
    StrSetField(text, '|', 4 * k + 1, r.inputs.h2[i]);
    StrSetField(text, '|', 4 * k + 2, r.se[i]);
  }
  StrSetField(text, '|', 8, r.mean);
  StrSetField(text, '|', 9, SandEquivalentRequirement(r.inputs).Symbol() + " " + r.inputs.required);
  StrSetField(text, '|', 10, r.inputs.suitability);
  // Met with the warning reads "Nein", like not met. Only NoRequirement, which every incomplete
  // result has, leaves the verdict empty.
  const char* verdict = r.judgement == RequirementResult::Met && !r.warning ? "Ja"
                        : r.judgement != RequirementResult::NoRequirement   ? "Nein"
                                                                            : "";
  StrSetField(text, '|', 11, verdict);
  return text;
}

std::string SuitabilityDateText(const std::string& entryDate) {
  int day = 0, month = 0, year = 0;
  // All three numbers must parse and the year must be non-zero, otherwise the text is empty. Day
  // and month are padded to two digits, the year to four.
  if (std::sscanf(entryDate.c_str(), "%d.%d.%d", &day, &month, &year) < 3 || year == 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
  return text;
}
