// Requirement codes: every code and value is judged without harm; what is
// judged is shown, with its relation, and marked, finitely; the label markup
// keeps one mode per segment.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "records/requirement.h"

namespace fuzz {

int FuzzRequirementCode(const std::uint8_t* data, std::size_t size) {
  Pieces pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string code(pieces.Sized(40));
  const std::string value(pieces.Sized(40));
  std::string label(pieces.Rest());

  SilentBoxes boxes;  // a range with its bounds swapped is reported
  const Requirement requirement(code);
  const RequirementResult result = CheckRequirement(code, value);
  FUZZ_CHECK(result == RequirementResult::NoRequirement || result == RequirementResult::Met ||
             result == RequirementResult::NotMet);
  FUZZ_CHECK(IsRequirementMet(code, value) == (result == RequirementResult::Met));
  FUZZ_CHECK(requirement.Judge(value) == result);
  FUZZ_CHECK(result == RequirementResult::NoRequirement || requirement.States());
  // What is judged is shown, and shown with the relation it is judged by.
  for (int decimals : {0, 1, 2, 6}) {
    const std::string shown = FormatRequirement(code, decimals);
    FUZZ_CHECK(shown.empty() != requirement.States());
    const RequirementRelation relation = requirement.Relation();
    if (requirement.States() && relation != RequirementRelation::Equal && relation != RequirementRelation::Range)
      FUZZ_CHECK(ReadShownRequirement(shown).relation == relation);
  }
  GetRelationSymbol(code);
  const std::vector<RequirementMark> marks = RequirementMarks(code);
  FUZZ_CHECK(marks.empty() != requirement.States());
  for (const RequirementMark& mark : marks) {
    FUZZ_CHECK(mark.direction == 0 || mark.direction == 1);
    FUZZ_CHECK(!std::isnan(mark.percent));
  }

  const auto atsBefore = std::count(label.begin(), label.end(), '@');
  const std::string modes = ExtractMarkupModes(label);
  FUZZ_CHECK(!modes.empty() && modes.front() == 'n');
  FUZZ_CHECK(static_cast<long>(modes.size()) == 1 + std::count(label.begin(), label.end(), '@') - atsBefore);
  return 0;
}

}  // namespace fuzz
