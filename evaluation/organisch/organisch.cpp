/*
 * Reads, writes and judges the organic matter test kept in field 19: a free colour text and a
 * comparison with a reference solution, lighter or darker. The comparison alone decides the
 * verdict text and the status; the colour is only carried along and printed. OrganicEntryResult
 * bundles the stored field, the status and the statistics value for the record.
 */
#include "evaluation/organisch/organisch.h"

#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/testkinds.h"

OrganicInput OrganicInputFromField(const std::string& field19) {
  OrganicInput in;
  in.colour = StrGetField(field19, '|', 0);
  const std::string comparison = TrimWhite(StrGetField(field19, '|', 1));
  // Any other stored value, including an empty one, leaves the comparison at its default, so
  // nothing counts as chosen.
  if (comparison == "0") in.comparison = kComparisonLighter;
  else if (comparison == "1") in.comparison = kComparisonDarker;
  return in;
}

std::string OrganicComparisonText(int comparison) {
  if (comparison == kComparisonLighter) return TranslateString(5290, "heller als Farbbezugslösung");
  if (comparison == kComparisonDarker) return TranslateString(5291, "dunkler als Farbbezugslösung");
  return "";
}

std::string OrganicVerdict(int comparison) {
  if (comparison == kComparisonLighter)
    return TranslateString(5293, "Frei von organischen Stoffen/nur unbedenkliche Mengen.");
  if (comparison == kComparisonDarker) return TranslateString(5294, "Weitere Beurteilung über Mörtelverfahren nötig.");
  return "";
}

std::string OrganicResultText(const OrganicInput& in) {
  // The comparison stands where the statistics read it, the texts where page A prints them.
  static_assert(recordfield::kOrganicMatterValue.part == 1 && recordfield::kOrganicMatterText.part == 2 &&
                recordfield::kOrganicMatterVerdictText.part == 3);
  std::string colour = in.colour;
  // A '|' in the colour would split the stored field; '~' and '$' are replaced with '#' as well.
  for (char& c : colour)
    if (c == '|' || c == '~' || c == '$') c = '#';
  // Without a comparison, parts 1 to 3 stay empty. Both forms end with part 4 set to "1".
  if (in.comparison != kComparisonLighter && in.comparison != kComparisonDarker) return colour + "||||1";
  return colour + "|" + std::to_string(in.comparison) + "|" + TranslateString(5292, "Farbe") + ": " + colour + "; " +
         OrganicComparisonText(in.comparison) + "|" + OrganicVerdict(in.comparison) + "|1";
}

std::string OrganicStatus(const OrganicInput& in) {
  const bool chosen = in.comparison == kComparisonLighter || in.comparison == kComparisonDarker;
  // DoneNoRequirement once a comparison is chosen, because this test has no limit to meet.
  return std::string(1, chosen ? TestStatus::DoneNoRequirement : TestStatus::Incomplete);
}

TestEntryResult OrganicEntryResult(const OrganicInput& input) {
  TestEntryResult out;
  out.resultText = OrganicResultText(input);
  out.status = OrganicStatus(input);
  out.statisticsValue = StrGetField(out.resultText, '|', 0);
  return out;
}
