/*
 * Holds every test kind as one constant table and answers lookups over it: by key, by list, and by
 * translated name. Each row names only the members it sets, so every place, command and report
 * member it leaves out keeps the default from TestKind (a place of -1, no command, no page).
 * PlaceIn turns a list into the row's place in it. KindsIn keeps the rows whose place is 0 or more
 * and orders them by that place. KeysIn, FindTestKind and TestKinds all read the same static
 * array, so pointers into it stay valid for the whole run.
 */
#include "records/testkinds.h"

#include <algorithm>

#include "i18n/translation.h"

namespace {

using namespace recordfield;
using enum KindApplies;

// The rows stand in panel order, places 0 to 21, and the U value row comes last with no places at
// all, because TestKinds hands out this order as it is. Within each single list no two rows share
// a place. The same statistics number can appear twice, as with 0 for the shape index and for the
// grain shape, because the builtin flag sends each one to a different statistics list. Several
// rows also share a name id, such as 5003, 5004 and 5014, so they show the same name.
constexpr TestKind kKinds[] = {
    {.key = testkey::kBasicData,
     .name = {5001, "Grunddaten"},
     .typeName = true,
     .applies = kAlways,
     .places = {.panel = 0, .ordinaryMarks = 0, .ballastMarks = 0, .mixturePanel = 0},
     .entry = {.resultField = kBasicData, .dialogWrites = true},
     .command = {.id = 9212}},
    // Handed to the sieve program: nothing is stored by the entry frame.
    {.key = testkey::kGrading,
     .name = {5002, "Sieblinie"},
     .typeName = true,
     .applies = kSieveTower,
     .places = {.panel = 1, .ordinaryMarks = 1, .ballastMarks = 1, .mixturePanel = 1, .ballastSummary = 0},
     .entry = {.dialogWrites = true},
     .report = {.page = 'A', .printsPage = true, .summaryName = {6242, "Körnung"}},
     .command = {.id = 9211}},
    {.key = testkey::kShapeIndex,
     .name = {5003, "Kornform"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 2, .ordinaryMarks = 2, .statistics = 0},
     .entry = {.resultField = kShapeIndex, .statisticsPart = kShapeIndexStatistics},
     .statistics = {.value = {kStatisticsValues, kShapeIndexStatistics}, .form = StatisticsForm::kShape},
     .report = {.page = 'A'},
     .command = {.id = 9214}},
    {.key = testkey::kFlakiness,
     .name = {5004, "Plattigkeit"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 3, .ordinaryMarks = 3, .mixturePanel = 3, .statistics = 1, .requirementTable = 1},
     .entry = {.resultField = kFlakiness, .statisticsPart = kFlakinessStatistics},
     .statistics = {.value = kFlakinessValue},
     .report = {.page = 'A', .tableRows = {kFlakinessRow}},
     .command = {.id = 9215}},
    {.key = testkey::kOrganicMatter,
     .name = {5005, "Stoffe org. Urspr."},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 4, .ordinaryMarks = 4, .mixturePanel = 4, .statistics = 5},
     .entry = {.resultField = kOrganicMatter, .statisticsPart = kOrganicMatterStatistics},
     .statistics = {.value = kOrganicMatterValue},
     .report = {.page = 'A'},
     .command = {.id = 9208}},
    {.key = testkey::kCrushedSurfaces,
     .name = {5006, "Bruchflächigkeit"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 5, .ordinaryMarks = 5, .mixturePanel = 5, .statistics = 3},
     .entry = {.resultField = kCrushedSurfaces, .dialogWrites = true, .statisticsPart = kCrushedSurfacesStatistics},
     .statistics = {.value = {kStatisticsValues, kCrushedSurfacesStatistics}, .form = StatisticsForm::kPair},
     .report = {.page = 'C', .printsPage = true},
     .command = {.id = 9204}},
    {.key = testkey::kPetrography,
     .name = {5007, "Petrographie"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 6, .ordinaryMarks = 6, .mixturePanel = 6, .statistics = 8},
     .entry = {.resultField = kPetrography, .statisticsPart = kPetrographyStatistics},
     .statistics = {.value = kPetrographyValue},
     .report = {.page = 'B', .printsPage = true},
     .command = {.id = 9206}},
    {.key = testkey::kRecycledComposition,
     .name = {5008, "stoffl. Zusammens."},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 7, .ordinaryMarks = 7, .mixturePanel = 7, .statistics = 6},
     .entry = {.resultField = kRecycledComposition, .statisticsPart = kRecycledCompositionStatistics},
     .statistics = {.value = kRecycledCompositionValue},
     .report = {.page = 'C', .printsPage = true},
     .command = {.id = 9202}},
    {.key = testkey::kWaterContent,
     .name = {5009, "Wassergehalt"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 8, .ordinaryMarks = 8, .mixturePanel = 8, .statistics = 4, .requirementTable = 0},
     .entry = {.resultField = kWaterContent, .statisticsPart = kWaterContentStatistics},
     .statistics = {.value = kWaterContentValue},
     .report = {.page = 'A', .tableRows = {kWaterContentRow}},
     .command = {.id = 9203}},
    {.key = testkey::kSandEquivalent,
     .name = {7502, "Sandäquivalent"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 9, .ordinaryMarks = 9, .mixturePanel = 9},
     .entry = {.resultField = kSandEquivalent, .dialogWrites = true},
     .report = {.page = 'C', .printsPage = true}},
    // Its command has no opener.
    {.key = testkey::kFlowCoefficient,
     .name = {5010, "Fließkoeffizient"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 10, .ordinaryMarks = 10, .mixturePanel = 10, .statistics = 2, .requirementTable = 3},
     .entry = {.resultField = kFlowCoefficient, .statisticsPart = kFlowCoefficientStatistics},
     .statistics = {.value = kFlowCoefficientValue},
     .report = {.page = 'A', .tableRows = {kFlowCoefficientRow, kFlowDensityRow}},
     .command = {.id = 9210, .opens = false}},
    {.key = testkey::kAlkali,
     .name = {5011, "Alkali"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 11, .ordinaryMarks = 11, .mixturePanel = 11, .statistics = 9},
     .entry = {.resultField = kAlkali},
     .statistics = {.value = kAlkaliValue},
     .report = {.page = 'D', .printsPage = true}},
    {.key = testkey::kParticleDensity,
     .name = {5012, "Rohdichte"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 12, .ordinaryMarks = 12, .mixturePanel = 12, .statistics = 10, .requirementTable = 2},
     .entry = {.resultField = kParticleDensity, .dialogWrites = true},
     .statistics = {.value = kParticleDensityValue},
     .report = {.page = 'A', .tableRows = {kParticleDensityValue}, .tableValueUnit = " [Mg/m³]"}},
    // Page E prints once the test is in the record, entered or not.
    {.key = testkey::kArmourstone,
     .name = {5013, "Wasserbausteine"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 13, .ordinaryMarks = 13, .mixturePanel = 13, .statistics = 11},
     .entry = {.resultField = kArmourstone},
     .statistics = {.value = kArmourstoneTotal},
     .report = {.page = 'E', .printsPage = true}},
    // Command 9201 opens this test (the ballast variant would store a key
    // the record does not carry).
    {.key = testkey::kGrains100,
     .name = {5014, "Länge > 100 mm"},
     .typeName = true,
     .applies = kSideTestEntry,
     .places = {.panel = 14, .ordinaryMarks = 14, .mixturePanel = 14, .statistics = 7},
     .entry = {.resultField = kGrains100},
     .statistics = {.value = kGrains100Value},
     .report = {.page = 'C', .printsPage = true},
     .command = {.id = 9201}},
    // A built-in grading mixture records its grain shape under this key too.
    {.key = testkey::kGrainShape,
     .name = {5003, "Kornform"},
     .applies = kSideTestEntry,
     .places = {.panel = 15, .ballastMarks = 2, .mixturePanel = 2, .statistics = 0, .ballastSummary = 1},
     .entry = {.resultField = kGrainShape},
     .statistics = {.builtin = true, .value = kGrainShapeValue, .form = StatisticsForm::kShape},
     .report = {.page = 'Y', .summaryName = {6243, "Kornformkennzahl"}}},
    {.key = testkey::kEnvironment,
     .name = {5018, "Umweltverträglichkeit"},
     .applies = kSideTestEntry,
     .places = {.panel = 16, .ballastMarks = 8, .statistics = 6},
     .entry = {.resultField = kEnvironment},
     .statistics = {.builtin = true, .value = kEnvironmentVerdict},
     .report = {.page = 'Y'},
     .command = {.id = 9209, .enablingKey = "VA_UMWEL", .enablingRule = kRecycledBallast}},
    {.key = testkey::kWaterAbsorption,
     .name = {5015, "Wasseraufnahme"},
     .applies = kSideTestEntry,
     .places = {.panel = 17, .ballastMarks = 4, .statistics = 2, .ballastSummary = 4},
     .entry = {.resultField = kWaterAbsorption},
     .statistics = {.builtin = true, .value = kWaterAbsorptionValue},
     .report = {.page = 'Y', .summaryName = {5015, "Wasseraufnahme"}}},
    {.key = testkey::kCrystallisation,
     .name = {5016, "Kristallisation"},
     .applies = kSideTestEntry,
     .places = {.panel = 18, .ballastMarks = 5, .statistics = 3, .ballastSummary = 5},
     .entry = {.resultField = kCrystallisation},
     .statistics = {.builtin = true, .value = kCrystallisationValue},
     .report = {.page = 'Y', .summaryName = {6247, "Kristallisation"}},
     .command = {.id = 9205, .enablingKey = "VA_KRIST", .enablingRule = kNewBallast}},
    {.key = testkey::kBallastFlakiness,
     .name = {5004, "Plattigkeit"},
     .applies = kSideTestEntry,
     .places = {.panel = 19, .ballastMarks = 3, .statistics = 1, .ballastSummary = 2},
     .entry = {.resultField = kBallastFlakiness},
     .statistics = {.builtin = true, .value = kBallastFlakinessValue},
     .report = {.page = 'Y', .summaryName = {6244, "Plattigkeitskennzahl"}}},
    {.key = testkey::kBallastGrains100,
     .name = {5014, "Länge > 100 mm"},
     .applies = kSideTestEntry,
     .places = {.panel = 20, .ballastMarks = 6, .statistics = 4},
     .entry = {.resultField = kBallastGrains100},
     .statistics = {.builtin = true, .value = kGrains100Value},
     .report = {.page = 'Y'}},
    {.key = testkey::kBallastPurity,
     .name = {5017, "Reinheit"},
     .applies = kSideTestEntry,
     .places = {.panel = 21, .ballastMarks = 7, .statistics = 5, .ballastSummary = 3},
     .entry = {.resultField = kBallastPurity},
     .statistics = {.builtin = true, .value = kBallastPurityValue},
     .report = {.page = 'Y', .summaryName = {6245, "Reinheit/Gesteinsbeschaffenheit"}},
     .command = {.id = 9207, .enablingKey = "VA_REINH", .enablingRule = kKindFlag3}},
    {.key = testkey::kUValue, .name = {7245, "U-Wert"}, .typeName = true},
};

}  // namespace

// The place of this row in the given list, or -1 when the row is not in it.
int TestKind::PlaceIn(KindList list) const {
  switch (list) {
    case KindList::kPanel: return places.panel;
    case KindList::kOrdinaryMarks: return places.ordinaryMarks;
    case KindList::kBallastMarks: return places.ballastMarks;
    case KindList::kMixturePanel: return places.mixturePanel;
    // The single statistics place serves two lists, and the builtin flag picks which one. For
    // example, the shape index (place 0, not builtin) gives 0 for ordinary statistics and -1 for
    // built-in ones, while the grain shape (place 0, builtin) gives the reverse.
    case KindList::kOrdinaryStatistics: return statistics.builtin ? -1 : places.statistics;
    case KindList::kBuiltinStatistics: return statistics.builtin ? places.statistics : -1;
    case KindList::kBallastSummary: return places.ballastSummary;
    case KindList::kRequirementTable: return places.requirementTable;
  }
  // Reached only for a value outside the enumerators listed above; such a value counts as no
  // place.
  return -1;
}

// The span views the static array itself, so its rows and their addresses never change.
std::span<const TestKind> TestKinds() { return kKinds; }

// A linear search over the rows that compares the key's characters with each row's key and returns
// the first match.
const TestKind* FindTestKind(std::string_view key) {
  for (const TestKind& kind : kKinds)
    if (key == kind.key) return &kind;
  // This is the result for a key that no row carries.
  return nullptr;
}

// Lists with no member give an empty vector.
std::vector<const TestKind*> KindsIn(KindList list) {
  std::vector<const TestKind*> kinds;
  // A negative place means the row is not in the list, so it is left out.
  for (const TestKind& kind : kKinds)
    if (kind.PlaceIn(list) >= 0) kinds.push_back(&kind);
  // The sort is stable, so any equal places would keep the table's order. For example, the
  // requirement table finds flakiness (1), water content (0), flow coefficient (3) and particle
  // density (2) in table order, and sorts them into water content, flakiness, particle density,
  // flow coefficient.
  std::stable_sort(kinds.begin(), kinds.end(),
                   [list](const TestKind* a, const TestKind* b) { return a->PlaceIn(list) < b->PlaceIn(list); });
  return kinds;
}

// The keys are copied as strings, in the same order KindsIn gives.
std::vector<std::string> KeysIn(KindList list) {
  std::vector<std::string> keys;
  for (const TestKind* kind : KindsIn(list)) keys.emplace_back(kind->key);
  return keys;
}

// Looks up the text by the kind's name id and hands over its German words along with it.
std::string KindName(const TestKind& kind) { return TranslateString(kind.name.id, kind.name.german); }
