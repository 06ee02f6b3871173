// Crushed and broken surfaces: the shares per row, the results of the three
// ways of calculating, the deviation check, the five requirement checks, the
// mode rules and the texts stored in field 20, with two samples worked by
// hand after EN 933-5.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "evaluation/bruchflaechigkeit/bruchflaechigkeit.h"
#include "records/statisticsfile.h"
#include "records/transfer.h"
#include "reports/druckseite.h"
#include "records/strutil.h"

namespace {

struct RowIn {
  const char* m1;
  const char* mtc;
  const char* mpc;
  const char* mop;
  const char* mtr;
  const char* einwaage;
};

BruchTable Table(int mode, const std::vector<RowIn>& rows) {
  BruchTable t;
  t.mode = mode;
  t.rowCount = static_cast<int>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    BruchRow& r = t.rows[i];
    r.m1 = rows[i].m1;
    r.mass = {rows[i].mtc, rows[i].mpc, rows[i].mop, rows[i].mtr};
    r.einwaage = rows[i].einwaage;
  }
  return t;
}

// Codes in the order of the checks: > 50 %, Mtc, Mpc, Mop, Mtr.
using Codes = std::array<std::string, kBruchChecks>;
const Codes kNoCodes{};
// Category C90/3: at least 90 % with more than half crushed, at most 3 % rounded.
const Codes kC90_3{"90_GE", "", "", "", "3_LE"};

std::vector<std::string> Results(const BruchComputation& c) {
  const BruchTable& t = c.table;
  return {t.result[kMtc], t.result[kMpc], t.result[kMop], t.result[kMtr], t.result10to100, t.resultGt50};
}

TEST(CrushedSurfaces, RowSharesOnlyForCompleteRows) {
  // Row 0 complete; row 1 lacks Mtr; row 2 sums to 0.9 g.
  const BruchComputation c = ComputeBruchMultiClass(
      Table(kOldMethod, {{"", "80", "10", "6", "4", ""}, {"", "50", "20", "10", "", ""}, {"", "0.3", "0.3", "0.2", "0.1", ""}}),
      kNoCodes);
  const BruchRow& full = c.table.rows[0];
  EXPECT_EQ(full.mass[kMtc], "80.0");
  EXPECT_EQ(full.share[kMtc], "80.0");
  EXPECT_EQ(full.share[kMtr], "4.0");
  EXPECT_EQ(full.share10to100, "96.0");
  EXPECT_EQ(full.shareGt50, "90.0");
  EXPECT_EQ(full.summe, "100.0");
  for (int row : {1, 2}) {
    for (const std::string& share : c.table.rows[static_cast<size_t>(row)].share) EXPECT_EQ(share, "") << row;
    EXPECT_EQ(c.table.rows[static_cast<size_t>(row)].shareGt50, "") << row;
  }
  // Their masses still count in the sums, not in the old-method result.
  EXPECT_EQ(c.table.rows[1].summe, "80.0");
  EXPECT_EQ(c.table.sumMass[kMtc], "130.3");
  EXPECT_EQ(c.table.sumSumme, "180.9");
  EXPECT_EQ(Results(c), (std::vector<std::string>{"80", "10", "6", "4", "96", "90"}));
  EXPECT_EQ(c.status, "1");  // results, but nothing to judge them by
}

TEST(CrushedSurfaces, OldMethodResultsAlwaysAddUpTo100) {
  // Mtc and Mpc are 33.5 % and round up, Mop 33.0 %: Mtr becomes -1.
  BruchComputation c = ComputeBruchMultiClass(Table(kOldMethod, {{"", "67", "67", "66", "0", ""}}), kNoCodes);
  EXPECT_EQ(Results(c), (std::vector<std::string>{"34", "34", "33", "-1", "101", "68"}));
  // Two classes: the result comes from the column sums.
  c = ComputeBruchMultiClass(Table(kOldMethod, {{"", "50", "30", "15", "5", ""}, {"", "70", "10", "15", "5", ""}}),
                             kNoCodes);
  EXPECT_EQ(Results(c), (std::vector<std::string>{"60", "20", "15", "5", "95", "80"}));
}

struct DeviationCase {
  const char* name;
  int mode;
  RowIn row;
  const char* abweich;
  bool red;
};

class CrushedSurfacesDeviation : public ::testing::TestWithParam<DeviationCase> {};

TEST_P(CrushedSurfacesDeviation, RedOnlyBeyondTheShownLimit) {
  const DeviationCase& c = GetParam();
  const BruchComputation r = ComputeBruchMultiClass(Table(c.mode, {c.row}), kNoCodes);
  EXPECT_EQ(r.table.rows[0].abweich, c.abweich);
  EXPECT_EQ(r.table.rows[0].red, c.red);
  EXPECT_EQ(r.warning, c.red);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrushedSurfacesDeviation,
    ::testing::Values(
        // Several classes: against the Einwaage, two decimals.
        DeviationCase{"SeveralAt100", kSeveralClasses, {"1000", "500", "300", "150", "40", "1000"}, "1.00", false},
        DeviationCase{"SeveralAt101", kSeveralClasses, {"1000", "500", "300", "150", "39.9", "1000"}, "1.01", true},
        // A gain within the 1 % the masses may weigh above the Einwaage is a
        // reading like any other (red once marked any gain); beyond, red.
        DeviationCase{"SeveralGainOfOneStep", kSeveralClasses, {"1000", "500", "300", "150", "50.1", "1000"}, "-0.01",
                      false},
        DeviationCase{"SeveralGainAboveOnePercent", kSeveralClasses, {"1000", "500", "300", "150", "60.1", "1000"},
                      "-1.01", true},
        DeviationCase{"SeveralWithoutEinwaage", kSeveralClasses, {"1000", "500", "300", "150", "40", ""}, "", false},
        // One class: against M1, one decimal.
        DeviationCase{"OneAt10", kOneClass, {"1000", "500", "300", "150", "40", ""}, "1.0", false},
        DeviationCase{"OneAt11", kOneClass, {"1000", "500", "300", "150", "39", ""}, "1.1", true},
        // M1 typed before the masses: 100 % missing, red with no text.
        DeviationCase{"OneM1First", kOneClass, {"1000", "", "", "", "", ""}, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The four classes are weighed apart from the mass they were sorted from and
// may exceed it by 1 % (EN 933-5 has the test repeated beyond that); within
// that the deviation is not red (it once marked any surplus). Compared as
// shown: the Einwaage shows the tenth of a gram that was read.
TEST(CrushedSurfaces, ClassMassesWithinOnePercentAboveTheirWholeAreJudged) {
  struct Case {
    const char* name;
    int mode;
    RowIn row;
    int refusedClass;  // -1: accepted
    const char* abweich;
    bool red;
  };
  const Case cases[] = {
      // Four masses of 502.3 g in all against an Einwaage of 502.4 g (once shown 502: -0.06, red).
      {"EinwaageOneStepAboveTheMasses", kSeveralClasses, {"1000", "200", "150", "100", "52.3", "502.4"}, -1, "0.02",
       false},
      {"SeveralOnePercentAbove", kSeveralClasses, {"1000", "500", "300", "8", "0", "800"}, -1, "-1.00", false},
      {"SeveralJustAboveOnePercent", kSeveralClasses, {"1000", "500", "300", "8.1", "0", "800"}, kMop, "-1.01", true},
      // 1 % of 800.4 is 8.004: 808.4 g lie within it.
      {"SeveralEinwaageAsRead", kSeveralClasses, {"1000", "500", "300", "8.4", "0", "800.4"}, -1, "-1.00", false},
      {"OneOnePercentAbove", kOneClass, {"500", "300", "150", "50", "5", ""}, -1, "-1.0", false},
      // Refused; its deviation shows -1.0 with one decimal, which is no more than 1 %.
      {"OneJustAboveOnePercent", kOneClass, {"500", "300", "150", "50", "5.1", ""}, kMtr, "-1.0", false},
      // The old method hides the Einwaage (kept from another method): nothing is compared with it.
      {"OldMethodHiddenEinwaage", kOldMethod, {"", "500", "300", "150", "50", "800"}, -1, "-25.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BruchComputation r = ComputeBruchMultiClass(Table(c.mode, {c.row}), kC90_3);
    const BruchRow& row = r.table.rows[0];
    EXPECT_EQ(row.abweich, c.abweich);
    EXPECT_EQ(row.red, c.red);
    EXPECT_EQ(r.warning, c.red);
    if (c.refusedClass < 0) {
      EXPECT_TRUE(r.faults.empty()) << r.faults[0].reason;
      EXPECT_NE(row.share[kMtc], "");
      EXPECT_NE(r.table.resultGt50, "");
      EXPECT_NE(r.status, "0");
    } else {
      ASSERT_EQ(r.faults.size(), 1u);
      EXPECT_EQ(r.faults[0].input, InputId(kBruchMassInput + c.refusedClass, 0));
      EXPECT_NE(r.faults[0].reason.find("die Prüfung muss wiederholt werden"), std::string::npos);
      // The row shows no share of the masses it refuses, and nothing is judged.
      EXPECT_EQ(row.share[kMtc] + row.share10to100 + row.shareGt50, "");
      EXPECT_EQ(r.table.resultGt50, "");
      EXPECT_EQ(r.status, "0");
    }
  }
}

TEST(CrushedSurfaces, OneClassWithoutM1HasNoShares) {
  BruchComputation c = ComputeBruchMultiClass(Table(kOneClass, {{"", "80", "10", "6", "4", ""}}), kC90_3);
  EXPECT_EQ(c.table.rows[0].share[kMtc], "");
  EXPECT_EQ(Results(c), (std::vector<std::string>{"", "", "", "", "", ""}));
  EXPECT_EQ(c.status, "0");
  c = ComputeBruchMultiClass(Table(kOneClass, {{"0", "80", "10", "6", "4", ""}}), kC90_3);
  EXPECT_EQ(c.table.rows[0].share[kMtc], "");
  EXPECT_EQ(c.status, "0");
}

TEST(CrushedSurfaces, AZeroResultIsJudged) {
  // No totally crushed particles at all: Mtc is 0 and misses its lower limit.
  const Codes codes{"", "30_GE", "", "", ""};
  BruchComputation c = ComputeBruchMultiClass(
      Table(kSeveralClasses, {{"400", "0", "200", "150", "50", "400"}, {"600", "0", "300", "200", "100", "600"}}), codes);
  EXPECT_EQ(c.table.result[kMtc], "0");
  EXPECT_EQ(c.values[kCheckMtc], "0");
  EXPECT_EQ(c.results[kCheckMtc], RequirementResult::NotMet);
  EXPECT_EQ(c.overall, RequirementResult::NotMet);
  EXPECT_EQ(c.status, "9");
  // The same in one class, and a lower limit on "> 50 %" that 0 + 0 misses.
  c = ComputeBruchMultiClass(Table(kOneClass, {{"500", "0", "0", "400", "100", ""}}), {"20_GE", "", "", "", ""});
  EXPECT_EQ(c.table.resultGt50, "0");
  EXPECT_EQ(c.results[kCheckGt50], RequirementResult::NotMet);
  EXPECT_EQ(c.status, "9");
}

TEST(CrushedSurfaces, NoResultWithoutClassMasses) {
  // M1 alone gives nothing to judge: status "0" even under requirements.
  BruchComputation c = ComputeBruchMultiClass(Table(kSeveralClasses, {{"400", "", "", "", "", "400"}}), kC90_3);
  EXPECT_EQ(Results(c), (std::vector<std::string>{"", "", "", "", "", ""}));
  EXPECT_EQ(c.status, "0");
  // A row with only some masses has no result of its own and no weight.
  c = ComputeBruchMultiClass(Table(kSeveralClasses, {{"400", "300", "60", "20", "20", "400"}, {"600", "500", "", "", "", "500"}}),
                             kNoCodes);
  EXPECT_EQ(Results(c), (std::vector<std::string>{"75", "15", "5", "5", "95", "90"}));
  EXPECT_EQ(c.table.sumM1, "1000.0");
}

TEST(CrushedSurfaces, StatusFollowsTheChecks) {
  const RowIn row{"1000", "850", "70", "50", "30", "1000"};
  EXPECT_EQ(ComputeBruchMultiClass(Table(kSeveralClasses, {row}), kC90_3).status, "8");
  EXPECT_EQ(ComputeBruchMultiClass(Table(kSeveralClasses, {row}), {"95_GE", "", "", "", "3_LE"}).status, "9");
  // No requirement: done, "1" (the list shows it and page C prints it).
  const BruchComputation none = ComputeBruchMultiClass(Table(kSeveralClasses, {row}), kNoCodes);
  EXPECT_EQ(none.status, "1");
  EXPECT_EQ(none.overall, RequirementResult::NoRequirement);
  EXPECT_EQ(none.results, (std::array<RequirementResult, kBruchChecks>{}));
  EXPECT_EQ(ComputeBruchMultiClass(Table(kSeveralClasses, {{"", "", "", "", "", ""}}), kNoCodes).status, "0");
}

// An 8/16 crushed aggregate after EN 933-5 with one size class, by hand:
//   test portion M1 = 1500.0 g sorted into Mtc 1230.0, Mpc 150.0, Mop 75.0, Mtr 45.0 g
//   C = Mtc / M1 = 82 %, Mpc 10 %, Mop 5 %, Mtr 3 %;
//   crushed 10-100 % = 97, more than half crushed (Mtc + Mpc) = 92: category C90/3.
TEST(CrushedSurfaces, HandComputedOneClass816) {
  const BruchComputation c =
      ComputeBruchMultiClass(Table(kOneClass, {{"1500", "1230", "150", "75", "45", ""}}), kC90_3);
  const BruchRow& row = c.table.rows[0];
  EXPECT_EQ(row.share[kMtc], "82.0");
  EXPECT_EQ(row.share[kMpc], "10.0");
  EXPECT_EQ(row.share[kMop], "5.0");
  EXPECT_EQ(row.share[kMtr], "3.0");
  EXPECT_EQ(row.share10to100, "97.0");
  EXPECT_EQ(row.shareGt50, "92.0");
  EXPECT_EQ(row.abweich, "0.0");
  EXPECT_FALSE(row.red);
  EXPECT_EQ(Results(c), (std::vector<std::string>{"82", "10", "5", "3", "97", "92"}));
  EXPECT_EQ(c.values, (std::array<std::string, kBruchChecks>{"92", "82", "10", "5", "3"}));
  constexpr auto kMet = RequirementResult::Met, kNone = RequirementResult::NoRequirement;
  EXPECT_EQ(c.results, (std::array<RequirementResult, kBruchChecks>{kMet, kNone, kNone, kNone, kMet}));
  EXPECT_EQ(c.status, "8");
}

// A 4/16 aggregate after EN 933-5 in two size classes, by hand:
//   4/8:  M1 1200 g in the grading; test portion 250.0 g:
//         Mtc 180.0, Mpc 40.0, Mop 20.0, Mtr 10.0 -> 72.0, 16.0, 8.0, 4.0 %
//   8/16: M1 1450 g in the grading; test portion 800.0 g:
//         Mtc 620.0, Mpc 120.0, Mop 40.0, Mtr 20.0 -> 77.5, 15.0, 5.0, 2.5 %
//   weighted with M1 (sum 2650 g):
//     Mtc (1200 x 72.0 + 1450 x 77.5) / 2650 = 75.01 -> 75
//     Mpc (1200 x 16.0 + 1450 x 15.0) / 2650 = 15.45 -> 15
//     Mop (1200 x  8.0 + 1450 x  5.0) / 2650 =  6.36 ->  6
//     Mtr (1200 x  4.0 + 1450 x  2.5) / 2650 =  3.18 ->  3
//   10-100 % = 75 + 15 + 6 = 96, > 50 % = 75 + 15 = 90: category C90/3 met.
TEST(CrushedSurfaces, HandComputedTwoClasses416) {
  const BruchComputation c = ComputeBruchMultiClass(
      Table(kSeveralClasses, {{"1200", "180", "40", "20", "10", "250"}, {"1450", "620", "120", "40", "20", "800"}}),
      kC90_3);
  EXPECT_EQ(c.table.rows[0].share[kMtc], "72.0");
  EXPECT_EQ(c.table.rows[1].share[kMtr], "2.5");
  EXPECT_EQ(c.table.rows[1].shareGt50, "92.5");
  EXPECT_EQ(c.table.rows[0].abweich, "0.00");
  EXPECT_EQ(c.table.sumM1, "2650.0");
  EXPECT_EQ(c.table.sumSumme, "1050.0");
  EXPECT_EQ(c.table.sumEinwaage, "1050.0");
  EXPECT_EQ(c.table.sumMass[kMtc], "800.0");
  EXPECT_EQ(Results(c), (std::vector<std::string>{"75", "15", "6", "3", "96", "90"}));
  EXPECT_EQ(c.status, "8");
  EXPECT_FALSE(c.warning);
}

// ------------------------------------------------------------ modes

TEST(CrushedSurfacesModes, OpeningMode) {
  CVersuch record;
  EXPECT_EQ(StoredBruchMode(record, 1), kSeveralClasses);  // a new test: 1 + setting
  EXPECT_EQ(StoredBruchMode(record, 0), kOneClass);
  EXPECT_EQ(StoredBruchMode(record, 7), kOldMethod);
  record.SetField(20, "|||1|1|1|1|1||1|1|1|10.0@@@@@@@@@@10.0@");  // no part 19: an older record
  EXPECT_EQ(StoredBruchMode(record, 1), kOldMethod);
  record.SetValue(20, 19, "1");
  EXPECT_EQ(StoredBruchMode(record, 1), kOneClass);
  record.SetValue(20, 19, "5");
  EXPECT_EQ(StoredBruchMode(record, 1), kOldMethod);
}

TEST(CrushedSurfacesModes, RequirementAndClassNames) {
  BruchRequirement r = ParseBruchRequirement("VA_BRUCH|90_GE|3_LE||4/8¿8/16¿16/32|30_GE|20_LE|10_LE");
  EXPECT_EQ(r.codes, (std::array<std::string, kBruchChecks>{"90_GE", "30_GE", "20_LE", "10_LE", "3_LE"}));
  EXPECT_EQ(r.classNames, (std::vector<std::string>{"4/8", "8/16", "16/32"}));
  r = ParseBruchRequirement("");
  EXPECT_EQ(r.classNames, (std::vector<std::string>{""}));  // one class without a name
  std::string many;
  for (int i = 0; i < 12; ++i) many += (i ? "¿" : "") + std::to_string(i);
  EXPECT_EQ(ParseBruchRequirement("VA_BRUCH||||" + many).classNames.size(), 10u);
}

TEST(CrushedSurfacesModes, WhatEachModeLetsTheUserType) {
  BruchEnabling old{kOldMethod, 3}, one{kOneClass, 1}, several{kSeveralClasses, 3};
  EXPECT_FALSE(old.m1(0));
  EXPECT_TRUE(old.mass(2));
  EXPECT_TRUE(old.einwaage(0));
  EXPECT_TRUE(old.firstName());
  EXPECT_FALSE(old.classCombo());
  EXPECT_TRUE(one.m1(0));
  EXPECT_TRUE(one.mass(0));
  EXPECT_FALSE(one.mass(1));
  EXPECT_FALSE(one.einwaage(0));
  EXPECT_FALSE(one.firstName());
  EXPECT_TRUE(one.classCombo());
  EXPECT_TRUE(several.m1(2));
  EXPECT_FALSE(several.m1(3));  // beyond the size classes
  EXPECT_FALSE(several.mass(3));
}

TEST(CrushedSurfacesModes, SwitchingToOneClass) {
  BruchTable t = Table(kSeveralClasses, {{"1200", "180", "40", "20", "10", ""}, {"", "", "", "", "", ""}});
  EXPECT_FALSE(SingleClassClearsInputs(t));  // row 1 alone is kept
  t.rows[0].einwaage = "250";
  EXPECT_TRUE(SingleClassClearsInputs(t));
  t.rows[0].einwaage.clear();
  t.rows[1].mass[kMop] = "3";
  EXPECT_TRUE(SingleClassClearsInputs(t));
  t.rows[1].share[kMop] = "50.0";
  ClearForSingleClass(t);
  EXPECT_EQ(t.rows[1].mass[kMop], "");
  EXPECT_EQ(t.rows[1].share[kMop], "");
  EXPECT_EQ(t.rows[0].mass[kMtc], "180");
  ApplyBruchModeToTable(t, kOneClass, {"4/8", "8/16"});
  EXPECT_EQ(t.rowCount, 1);
  EXPECT_EQ(t.rows[0].name, "4/8");
  EXPECT_EQ(t.rows[1].name, "");
  ApplyBruchModeToTable(t, kSeveralClasses, {"4/8", "8/16"});
  EXPECT_EQ(t.rowCount, 2);
  EXPECT_EQ(t.rows[1].name, "8/16");
}

// ------------------------------------------------------------ storing

TEST(CrushedSurfacesRecord, WritesFieldTwentyAndTheStatisticsValue) {
  CVersuch record;
  record.SetField(20, "keep|x|x||||||kept 8");
  BruchTable t = Table(kSeveralClasses, {{"1200", "180", "40", "20", "10", "250"}, {"1450", "620", "120", "40", "20", "800"}});
  t.rows[0].name = "4/8";
  t.rows[1].name = "8/16";
  const BruchComputation c = ComputeBruchMultiClass(t, {"95_GE", "", "", "", "3_LE"});
  WriteBruchRecord(record, c, "unused");
  EXPECT_EQ(record.GetValue(20, 0), "keep");
  EXPECT_EQ(record.GetValue(20, 1), "");
  EXPECT_EQ(record.GetValue(20, 8), "kept 8");
  // Mtr, Mop, Mpc, Mtc, > 50 %; then Mtc, Mpc, Mop again.
  for (auto [part, text] : {std::pair{3, "1"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "2"}, {9, "0"}, {10, "0"}, {11, "0"}})
    EXPECT_EQ(record.GetValue(20, part), text) << part;
  EXPECT_EQ(record.GetValue(20, 12), "10.0@20.0@@@@@@@@@30.0@");
  EXPECT_EQ(record.GetValue(20, 15), "180.0@620.0@@@@@@@@@800.0@");
  EXPECT_EQ(record.GetValue(20, 16), "1200.0@1450.0@@@@@@@@@2650.0@");
  // The Einwaage as read, to a tenth of a gram (once whole grams).
  EXPECT_EQ(record.GetValue(20, 17), "250.0@800.0@@@@@@@@@");
  EXPECT_EQ(record.GetValue(20, 18), "4/8@8/16@@@@@@@@@");
  EXPECT_EQ(record.GetValue(20, 19), "2");
  EXPECT_EQ(record.GetValue(20, 20), "250.0@10.0@4.0@20.0@8.0@40.0@16.0@180.0@72.0@96.0@88.0@250.0@0.00@1200.0@");
  EXPECT_EQ(record.GetValue(20, 29), "@@@@@@@@@@@@@@");
  EXPECT_EQ(record.GetValue(20, 30), "");
  for (auto [part, text] : {std::pair{31, "3"}, {32, "15"}, {33, "75"}, {34, "90"}, {35, "6"}, {36, "96"},
                            {37, "1050.0"}, {38, "800.0"}, {39, "160.0"}, {40, "60.0"}, {41, "30.0"}, {42, "2650.0"},
                            {43, "1050.0"}})
    EXPECT_EQ(record.GetValue(20, part), text) << part;
  // > 50 %, Mtr, Mtc, Mpc, Mop; a missed check marked.
  EXPECT_EQ(record.GetValue(10, 13), "90_*@3@75@15@6");

  // One size class keeps the chosen class name alone.
  WriteBruchRecord(record, ComputeBruchMultiClass(Table(kOneClass, {{"1500", "1230", "150", "75", "45", ""}}), kC90_3),
                   "8/16");
  EXPECT_EQ(record.GetValue(20, 18), "8/16");
  EXPECT_EQ(record.GetValue(20, 19), "1");
  EXPECT_EQ(record.GetValue(10, 13), "92@3@82@10@5");
}

// The codes judged against are kept in part 44, which every reader of
// earlier versions passes over: the dialog's rows and mode, the statistics
// line and the class rows of page C read the same with and without it, and
// a transfer file or month file brings the record back byte for byte.
TEST(CrushedSurfacesRecord, KeptCodesArePassedOverByEveryOtherReader) {
  CVersuch record;
  record.SetField(0, "12-3-240307081500");
  record.SetField(1, "12-3-0301|||-1");
  record.SetField(6, "4;8;16|");
  record.SetField(29, "[VA_GRUND:1][VA_BRUCH:9]");
  BruchTable t = Table(kSeveralClasses, {{"1200", "180", "40", "20", "10", "250"}, {"1450", "620", "120", "40", "20", "800"}});
  WriteBruchRecord(record, ComputeBruchMultiClass(t, {"95_GE", "", "", "", "3_LE"}), "");
  EXPECT_EQ(record.GetValue(20, 44), "95_GE@@@@3_LE@");
  EXPECT_EQ(record.GetValue(20, 45), "");

  CVersuch earlier = record;
  std::string field = record.GetField(20);
  field.resize(field.rfind('|'));  // as an earlier version wrote it: parts 0 to 43
  earlier.SetField(20, field);
  ASSERT_EQ(earlier.GetValue(20, 44), "");
  for (int part = 0; part < 44; ++part) EXPECT_EQ(record.GetValue(20, part), earlier.GetValue(20, part)) << part;
  BruchTable withKept, without;
  withKept.rowCount = without.rowCount = 2;
  LoadBruchRows(withKept, record);
  LoadBruchRows(without, earlier);
  for (size_t row = 0; row < 2; ++row) {
    EXPECT_EQ(withKept.rows[row].mass, without.rows[row].mass);
    EXPECT_EQ(withKept.rows[row].m1, without.rows[row].m1);
    EXPECT_EQ(withKept.rows[row].einwaage, without.rows[row].einwaage);
  }
  EXPECT_EQ(StoredBruchMode(record, 0), StoredBruchMode(earlier, 0));
  EXPECT_EQ(BuildStatisticsLine(record, "4;8;16"), BuildStatisticsLine(earlier, "4;8;16"));
  int first = -1, count = -1, firstEarlier = -2, countEarlier = -2;
  CountBruchKornklassen(record, first, count);
  CountBruchKornklassen(earlier, firstEarlier, countEarlier);
  EXPECT_EQ(first, firstEarlier);
  EXPECT_EQ(count, countEarlier);

  const std::unique_ptr<CVersuch> imported = RecordFromText(RecordText(record, true));
  ASSERT_TRUE(imported);
  for (int f = 0; f < CVersuch::kFieldCount; ++f) EXPECT_EQ(imported->GetField(f), record.GetField(f)) << f;
}

TEST(CrushedSurfacesRecord, LoadsTheActiveRowsOnly) {
  CVersuch record;
  record.SetValue(20, 12, "10.0@20.0@30.0@@@@@@@@60.0@");
  record.SetValue(20, 13, "40.0@50.0@60.0@");
  record.SetValue(20, 16, "1200.0@1450.0@1.0@");
  record.SetValue(20, 17, "250@800@9@");
  BruchTable t;
  t.rowCount = 2;
  LoadBruchRows(t, record);
  EXPECT_EQ(t.rows[0].mass[kMtr], "10.0");
  EXPECT_EQ(t.rows[1].mass[kMop], "50.0");
  EXPECT_EQ(t.rows[1].m1, "1450.0");
  EXPECT_EQ(t.rows[1].einwaage, "800");
  EXPECT_EQ(t.rows[2].mass[kMtr], "");
  EXPECT_EQ(t.rows[2].einwaage, "");
}

}  // namespace
