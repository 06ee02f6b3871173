/*
 * Computes and stores the grain shape of a grading mixture. The shares come from the two masses,
 * and the requirement is judged against the share of bad grains. From both follow the status,
 * field 12 and the report row.
 */
#include "evaluation/kornform/kornform_gs.h"

#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

std::string GrainShapeRequirementText(const Requirement& requirement) {
  const std::string shown = requirement.Format(1);
  return shown.empty() ? "--" : shown;
}

std::string GrainShapeRequirementText(const std::string& code) { return GrainShapeRequirementText(Requirement(code)); }

MixtureShapeResult ComputeMixtureShape(const std::string& bad, const std::string& good,
                                       const std::string& requirement) {
  MixtureShapeResult r;
  r.shares = ComputeBadGoodShares(bad, good);
  const Requirement code = Requirement(TrimWhite(requirement)).OnResidue();
  r.requirement = code.Code();
  r.requirementText = GrainShapeRequirementText(code);
  r.requirementState = code.Judge(r.shares.shareBad);
  // The first argument tells whether a share of bad grains could be computed at all.
  r.status = StatusOfJudgement(!r.shares.shareBad.empty(), r.requirementState);
  return r;
}

std::string MixtureShapeResult::ResultText() const {
  // The share of bad grains stands where the statistics read it.
  static_assert(recordfield::kGrainShapeValue.part == 1);
  // The eight "|" after part 3 end it and leave parts 4 to 10 empty, so the masses land at parts
  // 11 and 12, as the field-12 layout places them.
  return "0|" + shares.shareBad + "|" + requirement + "|" + requirementText + "||||||||" + shares.bad + "|" +
         shares.good;
}

TestEntryResult MixtureShapeEntryResult(const MixtureShapeResult& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.ResultText();
  out.parts.push_back({recordfield::kGrainShapeRow,
                       JudgedReportRow(TranslateString(5204, "Kornform:"), result.shares.shareBad,
                                       result.requirementText, result.status)});
  return out;
}
