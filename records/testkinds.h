#pragma once
// Every kind of test a record can carry, written down once: one row per
// kind with its key, its name, when it applies to a record, the lists it
// belongs to and its place there, the fields its entry stores, its column
// in the statistics files, the report page its result stands on, and its
// command. The record, the list's marks, the entry frame, the report pages,
// the statistics files and the main view's panel and commands all read it.
//
// A new kind is one row here, its field constants below, its own folder
// under evaluation/ and its opener in the main view (whose key map a test
// holds against the panel list).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/versuch.h"

// ------------------------------------------------------------ the keys

namespace testkey {
inline constexpr char kBasicData[] = "VA_GRUND";
inline constexpr char kGrading[] = "VA_SIEBL";
inline constexpr char kShapeIndex[] = "VA_KORNF";
inline constexpr char kFlakiness[] = "VA_PLATT";
inline constexpr char kOrganicMatter[] = "VA_ORGAN";
inline constexpr char kCrushedSurfaces[] = "VA_BRUCH";
inline constexpr char kPetrography[] = "VA_PETRO";
inline constexpr char kRecycledComposition[] = "VA_RCZUS";
inline constexpr char kWaterContent[] = "VA_WASSERG";
inline constexpr char kSandEquivalent[] = "VA_SANDEQ";
inline constexpr char kFlowCoefficient[] = "VA_FLIESSK";
inline constexpr char kAlkali[] = "VA_ALKALI";
inline constexpr char kParticleDensity[] = "VA_ROHDI";
inline constexpr char kArmourstone[] = "VA_WBS";
inline constexpr char kGrains100[] = "VA_100MM";
inline constexpr char kGrainShape[] = "VA_GS_KORNFORM";
inline constexpr char kEnvironment[] = "VA_GS_UMWELT";
inline constexpr char kWaterAbsorption[] = "VA_GS_WASSER";
inline constexpr char kCrystallisation[] = "VA_GS_KRISTALL";
inline constexpr char kBallastFlakiness[] = "VA_GS_PLATTIGKEIT";
inline constexpr char kBallastGrains100[] = "VA_GS_LAENGER100";
inline constexpr char kBallastPurity[] = "VA_GS_REINHEIT";
// A name only: the U value of the material list.
inline constexpr char kUValue[] = "VA_UWERT";
}  // namespace testkey

// ------------------------------------------------------------ the fields

// Where the kinds keep their results: the result field of each kind (two
// kinds share a field where an ordinary and a track-ballast test never meet
// in one record), and the parts that others read: the statistics columns
// ("...Value"), the report rows of page A ("...Row") and the verdicts of
// page Y ("...Verdict"). The entry of the kind writes them.
namespace recordfield {
inline constexpr int kBasicData = 1;
// Report rows of the requirement tables of page A: the sieve analysis
// (part 0), the second table's own rows (part 1), the grain shape of a
// grading mixture (part 2), the shape index's fractions (parts 9 to 23) and
// its whole (part 24).
inline constexpr int kRequirementRows = 4;
inline constexpr FieldPart kGrainShapeRow{4, 2};
inline constexpr FieldPart kShapeIndexFirstFractionRow{4, 9};
inline constexpr FieldPart kShapeIndexRow{4, 24};
// One statistics value per test that feeds the statistics files.
inline constexpr int kStatisticsValues = 10;

inline constexpr int kShapeIndex = 12;  // and kGrainShape
inline constexpr int kGrainShape = 12;
inline constexpr FieldPart kGrainShapeValue{12, 1};
inline constexpr FieldPart kGrainShapeVerdict{12, 4};
inline constexpr int kFlowCoefficient = 13;  // and kCrystallisation
inline constexpr FieldPart kFlowCoefficientValue{13, 5};
inline constexpr FieldPart kFlowCoefficientRow{13, 8};
inline constexpr FieldPart kFlowDensityRow{13, 10};
inline constexpr int kCrystallisation = 13;
inline constexpr FieldPart kCrystallisationValue{13, 16};
inline constexpr FieldPart kCrystallisationVerdict{13, 17};
inline constexpr int kBallastPurity = 14;
inline constexpr FieldPart kBallastPurityValue{14, 2};
inline constexpr FieldPart kBallastPurityVerdict{14, 0};
inline constexpr int kRecycledComposition = 15;
inline constexpr FieldPart kRecycledCompositionValue{15, 1};
inline constexpr int kGrains100 = 16;  // and kBallastGrains100
inline constexpr int kBallastGrains100 = 16;
inline constexpr FieldPart kGrains100Value{16, 0};
inline constexpr FieldPart kGrains100Verdict{16, 3};
inline constexpr int kWaterContent = 17;  // and kWaterAbsorption
inline constexpr FieldPart kWaterContentValue{17, 0};
inline constexpr FieldPart kWaterContentRow{17, 3};
inline constexpr int kWaterAbsorption = 17;
inline constexpr FieldPart kWaterAbsorptionValue{17, 4};
inline constexpr FieldPart kWaterAbsorptionVerdict{17, 3};
inline constexpr int kOrganicMatter = 19;
inline constexpr FieldPart kOrganicMatterValue{19, 1};
// The lines page A prints under the requirement tables.
inline constexpr FieldPart kOrganicMatterText{19, 2};
inline constexpr FieldPart kOrganicMatterVerdictText{19, 3};
inline constexpr int kCrushedSurfaces = 20;
inline constexpr int kPetrography = 21;
inline constexpr FieldPart kPetrographyValue{21, 1};
inline constexpr int kEnvironment = 22;
// The overall answer, "0" compatible, "1" not.
inline constexpr FieldPart kEnvironmentVerdict{22, 3};
inline constexpr int kFlakiness = 23;  // and kBallastFlakiness
inline constexpr FieldPart kFlakinessValue{23, 6};
inline constexpr FieldPart kFlakinessRow{23, 10};
inline constexpr int kBallastFlakiness = 23;
inline constexpr FieldPart kBallastFlakinessValue{23, 1};
inline constexpr FieldPart kBallastFlakinessVerdict{23, 4};
inline constexpr int kAlkali = 24;
inline constexpr FieldPart kAlkaliValue{24, 1};
inline constexpr int kArmourstone = 26;  // and kParticleDensity (parts 20 to 27)
// The total residue of the sieving form.
inline constexpr FieldPart kArmourstoneTotal{26, 14};
inline constexpr int kParticleDensity = 26;
inline constexpr FieldPart kParticleDensityValue{26, 21};
inline constexpr int kSandEquivalent = 31;

// The parts of field 10 that take the statistics values.
inline constexpr int kShapeIndexStatistics = 10;
inline constexpr int kFlakinessStatistics = 11;
inline constexpr int kFlowCoefficientStatistics = 12;
inline constexpr int kCrushedSurfacesStatistics = 13;
inline constexpr int kWaterContentStatistics = 14;
inline constexpr int kOrganicMatterStatistics = 15;
inline constexpr int kPetrographyStatistics = 20;
inline constexpr int kRecycledCompositionStatistics = 25;
}  // namespace recordfield

// ------------------------------------------------------------ the rows

// A text of the program: its id and its German words.
struct KindText {
  int id = 0;
  const char* german = "";
};

// When a kind (or a command's enabling key) applies to a record.
enum class KindApplies {
  kNever,
  kAlways,
  kSieveTower,      // the material names a sieve tower
  kSideTestEntry,   // the material's side tests (NEBENPRUEFUNGEN) name the key
  kKindFlag3,       // field 1 part 2 is "3"
  kNewBallast,      // new track ballast
  kRecycledBallast  // recycled track ballast
};

// The lists a kind can stand in, each with an order of its own.
enum class KindList {
  kPanel,              // the panel keys: a new record's status list, enabling, statistics flags
  kOrdinaryMarks,      // status bars and panel buttons of ordinary records
  kBallastMarks,       // status bars and panel buttons of track ballast
  kMixturePanel,       // panel buttons of the built-in grading mixtures
  kOrdinaryStatistics, // side-test columns of the statistics files of own materials
  kBuiltinStatistics,  // side-test columns of the built-in materials
  kBallastSummary,     // rows of the summary on page X
  kRequirementTable,   // rows of the second requirement table on page A
};

// How a statistics column shows its value: as stored, the "not met" mark
// as "_#", or the two values of "a@b".
enum class StatisticsForm { kPlain, kShape, kPair };

struct TestKind {
  const char* key = "";
  // The kind's name: its panel button, the print job's note.
  KindText name{};
  // The material list and the print job name the kind by it (GetTestTypeName).
  bool typeName = false;
  KindApplies applies = KindApplies::kNever;

  // The kind's place in each list, -1 where it is not in it.
  struct Places {
    int panel = -1;
    int ordinaryMarks = -1;
    int ballastMarks = -1;
    int mixturePanel = -1;
    int statistics = -1;  // in the column list of its statistics set
    int ballastSummary = -1;
    int requirementTable = -1;
  } places{};

  // What the entry frame stores on OK: the result text in the result field
  // (unless the dialog writes it), the statistics value in this part of
  // field 10.
  struct Entry {
    int resultField = -1;
    bool dialogWrites = false;
    int statisticsPart = -1;
  } entry{};

  // The kind's column in the statistics files' side-test group.
  struct Statistics {
    bool builtin = false;  // a column of the built-in materials' files
    FieldPart value{};
    StatisticsForm form = StatisticsForm::kPlain;
  } statistics{};

  // The report page its result stands on ('A' to 'E', 'Y'; 0: none) and
  // whether a done test of the kind prints that page (the others print only
  // with it); its row of page X's summary; its rows in the second
  // requirement table of page A: the report rows its entry stored, or with a
  // unit its value under its name.
  struct Report {
    char page = 0;
    bool printsPage = false;
    KindText summaryName{};
    FieldPart tableRows[2]{};
    const char* tableValueUnit = nullptr;
  } report{};

  // The command routed to the kind's opener (0: none); it is enabled when
  // its key applies to the focused record: the kind's own key unless it
  // names another with its own rule. A command without opener does nothing.
  struct Command {
    int id = 0;
    const char* enablingKey = nullptr;
    KindApplies enablingRule = KindApplies::kNever;
    bool opens = true;
  } command{};

  int PlaceIn(KindList list) const;
};

// Every row: the panel's kinds in the panel's order, then the kinds that
// are only named.
std::span<const TestKind> TestKinds();
// The row of the key; nullptr for none.
const TestKind* FindTestKind(std::string_view key);
// The kinds of a list in its order.
std::vector<const TestKind*> KindsIn(KindList list);
// Their keys.
std::vector<std::string> KeysIn(KindList list);

// The translated name of a kind.
std::string KindName(const TestKind& kind);
