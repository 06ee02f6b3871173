#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "records/requirement.h"
#include "records/strutil.h"

namespace {

constexpr auto No = RequirementResult::NoRequirement;
constexpr auto Met = RequirementResult::Met;
constexpr auto NotMet = RequirementResult::NotMet;

struct CheckCase {
  const char* code;
  const char* value;
  RequirementResult expected;
};

TEST(CheckRequirement, JudgesEveryForm) {
  const CheckCase cases[] = {
      {"", "5", No},              {"5_LE", "", No},          {"--", "5", No},
      {"#", "5", No},             {"7", "7", No},            {"0,5_LE", "0.5", Met},
      {"0,5_LE", "0.51", NotMet}, {"3,0_LT_D", "3.0", NotMet}, {"3,0_LT_D", "2.9", Met},
      {"50_GE", "50", Met},       {"50_GE", "49.9", NotMet}, {"2_GT", "2", NotMet},
      {"2_GT", "2.01", Met},      {"100_EQ", "100.0", Met},  {"100_EQ", "99.99999", NotMet},
      {"50_EQ", "100", Met},      {"50_EQ", "60", NotMet},   {"5-30", "5", Met},
      {"5-30", "30", Met},        {"5-30", "30.5", NotMet},  {"5-30", "4.9", NotMet},
      {"30-65_R", "40", Met},     {"-5_GE", "-6", NotMet},   {"-5_GE", "-5", Met},
      {"-5-10", "0", No},         {"10_LE_Z", "10", Met},    {"10_LE_Z", "10.1", NotMet},
      {"12_LE", "12,5", Met},     {"13_GE", "12,5", NotMet},  // value read up to the comma
      {"20_GE_LE", "25", NotMet},                              // "_LE" comes first in the search
      {" 5_LE", " 4", Met},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckRequirement(c.code, c.value), c.expected) << c.code << " / " << c.value;
    EXPECT_EQ(IsRequirementMet(c.code, c.value), c.expected == Met) << c.code << " / " << c.value;
  }
}

TEST(CheckRequirement, CodeOrValueThatIsNoNumberStatesNoRequirement) {
  // Read as 0 these would judge "abc" as meeting "<= 5" or a damaged code as a limit of 0.
  const CheckCase cases[] = {{"x_LE", "5", No}, {"_GE", "5", No},   {"a-b", "0", No},
                             {"5-", "3", No},   {"5_LE", "abc", No}, {"5_LE", "--", No},
                             {"x_EQ", "100", No}};
  for (const auto& c : cases) EXPECT_EQ(CheckRequirement(c.code, c.value), c.expected) << c.code << " / " << c.value;
}

TEST(CheckRequirement, InvertedRangeWarnsOnEveryCheckAndIsNeverMet) {
  platform::ScriptedMessageBoxes boxes;
  EXPECT_EQ(CheckRequirement("30-5", "10"), NotMet);
  EXPECT_EQ(CheckRequirement("30-5", "30"), NotMet);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, "Error 5137");
  EXPECT_EQ(boxes.shown()[0].flags, static_cast<unsigned>(platform::MB_OK));
  boxes.Clear();
  CheckRequirement("5-30", "10");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(FormatRequirement, ShowsCodes) {
  struct Case {
    const char* code;
    int decimals;
    const char* expected;
  } cases[] = {
      {"1.0_LE", 1, "<= 1"},   {"1.0_LE", 2, "<= 1.00"}, {"0,5_LE", 1, "<= 0.5"}, {"100_EQ", 1, "= 100"},
      {"50_EQ", 1, "= 50"},    {"3,0_LT_D", 1, "< 3"},   {"7_GE", 0, ">= 7"},     {"2_GT", 1, "> 2"},
      {"10_LE_Z", 1, "<= 10"}, {"-5_GE", 1, ">= -5"},    {"30-65", 1, "30-65"},   {"30-65_R", 1, "30-65"},
      {"0.25-1.5", 2, "0.25-1.50"},                      {"--", 1, ""},           {"#", 1, ""},
      {"", 1, ""},             {"-5-10", 1, ""},         {"5-", 1, ""},           {"7", 1, ""},
      {"x_LE", 1, ""},         {"a-b", 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRequirement(c.code, c.decimals), c.expected) << c.code;
}

TEST(GetRelationSymbol, FirstRelationWithoutEquality) {
  EXPECT_EQ(GetRelationSymbol("5_LE"), "<=");
  EXPECT_EQ(GetRelationSymbol("5_LT_D"), "<");
  EXPECT_EQ(GetRelationSymbol("5_GE"), ">=");
  EXPECT_EQ(GetRelationSymbol("5_GT"), ">");
  EXPECT_EQ(GetRelationSymbol("100_EQ"), "");
  EXPECT_EQ(GetRelationSymbol("5-30"), "");
}

TEST(RequirementMarks, MarksLimitsAndRanges) {
  struct Case {
    const char* code;
    std::vector<RequirementMark> marks;
  } cases[] = {
      {"15_LE", {{15, 0}}},
      {"0,5_LE", {{0.5, 0}}},
      {"7_GE", {{7, 1}}},
      {"7_GT", {{7, 1}}},
      {"20_GE_R", {{80, 0}}},
      {"20_LE_R", {{80, 1}}},
      {"0-5", {{0, 1}, {5, 0}}},
      {"5-10_R", {{95, 0}, {90, 1}}},
      {"-5_GE", {{-5, 1}}},  // a leading "-" is a sign, as when judging
      {"", {}},
      {"#", {}},
      {"--", {}},
  };
  for (const auto& c : cases) {
    const auto marks = RequirementMarks(c.code);
    ASSERT_EQ(marks.size(), c.marks.size()) << c.code;
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_DOUBLE_EQ(marks[i].percent, c.marks[i].percent) << c.code;
      EXPECT_EQ(marks[i].direction, c.marks[i].direction) << c.code;
    }
  }
}

// Every code form the program meets keeps its results in each of the
// functions: the judgement of values on both sides of its limits, the text
// shown with the decimals it is shown with, the relation sign and the marks
// in the grading chart. (Marks of "_EQ" codes and of codes that state no
// requirement are left to RequirementMarks.EveryRelationPointsOneWay.)
TEST(RequirementCodes, EveryCodeFormKeepsItsResults) {
  struct Judged {
    const char* value;
    RequirementResult expected;
  };
  struct Shown {
    int decimals;
    const char* expected;
  };
  struct Case {
    const char* code;
    std::vector<Judged> judged;
    std::vector<Shown> shown;
    const char* symbol;
    bool marksNamed;
    std::vector<RequirementMark> marks;
  } cases[] = {
      {"1.0_LE", {{"1", Met}, {"1.01", NotMet}}, {{1, "<= 1"}, {2, "<= 1.00"}}, "<=", true, {{1, 0}}},
      {"0,5_LE", {{"0.5", Met}, {"0.51", NotMet}}, {{1, "<= 0.5"}}, "<=", true, {{0.5, 0}}},
      {"0.5_LE", {{"0.5", Met}, {"0.6", NotMet}}, {{1, "<= 0.5"}}, "<=", true, {{0.5, 0}}},
      {"3,0_LT_D", {{"3.0", NotMet}, {"2.9", Met}}, {{1, "< 3"}}, "<", true, {{3, 0}}},
      {"50_GE", {{"50", Met}, {"49.9", NotMet}}, {{0, ">= 50"}, {1, ">= 50"}}, ">=", true, {{50, 1}}},
      {"7_GE", {{"7", Met}, {"6.9", NotMet}}, {{0, ">= 7"}, {1, ">= 7"}}, ">=", true, {{7, 1}}},
      {"60_GE", {{"60", Met}, {"59", NotMet}}, {{1, ">= 60"}}, ">=", true, {{60, 1}}},
      {"100_EQ", {{"100.0", Met}, {"99.99999", NotMet}}, {{1, "= 100"}}, "", false, {}},
      {"50_EQ", {{"100", Met}, {"60", NotMet}, {"50", NotMet}}, {{1, "= 50"}}, "", false, {}},
      {"30-65", {{"30", Met}, {"65", Met}, {"29.9", NotMet}, {"65.1", NotMet}}, {{1, "30-65"}}, "", true,
       {{30, 1}, {65, 0}}},
      {"0-5", {{"0", Met}, {"5", Met}, {"5.1", NotMet}}, {{1, "0-5"}}, "", true, {{0, 1}, {5, 0}}},
      {"1-25", {{"1", Met}, {"25", Met}, {"0.9", NotMet}}, {{1, "1-25"}}, "", true, {{1, 1}, {25, 0}}},
      {"97-99", {{"98", Met}, {"99.1", NotMet}}, {{1, "97-99"}}, "", true, {{97, 1}, {99, 0}}},
      {"5-30", {{"5", Met}, {"30", Met}, {"30.5", NotMet}}, {{1, "5-30"}}, "", true, {{5, 1}, {30, 0}}},
      {"98-100", {{"98", Met}, {"100", Met}, {"97.9998", NotMet}}, {{1, "98-100"}}, "", true, {{98, 1}, {100, 0}}},
      {"97-100", {{"97", Met}, {"96.9", NotMet}}, {{1, "97-100"}}, "", true, {{97, 1}, {100, 0}}},
      {"80-100", {{"80", Met}, {"79.9", NotMet}}, {{1, "80-100"}}, "", true, {{80, 1}, {100, 0}}},
      {"65-99", {{"99", Met}, {"99.5", NotMet}}, {{1, "65-99"}}, "", true, {{65, 1}, {99, 0}}},
      {"65-100", {{"65", Met}, {"64", NotMet}}, {{1, "65-100"}}, "", true, {{65, 1}, {100, 0}}},
      {"0-20", {{"20", Met}, {"20.1", NotMet}}, {{1, "0-20"}}, "", true, {{0, 1}, {20, 0}}},
      {"-5_GE", {{"-6", NotMet}, {"-5", Met}}, {{1, ">= -5"}}, ">=", true, {{-5, 1}}},
      {"-5-10", {{"0", No}}, {{1, ""}}, "", false, {}},
      {"10_LE_Z", {{"10", Met}, {"10.1", NotMet}}, {{1, "<= 10"}}, "<=", true, {{10, 0}}},
      {"15_LE", {{"15", Met}, {"16", NotMet}}, {{1, "<= 15"}}, "<=", true, {{15, 0}}},
      {"5_LE", {{"5", Met}, {"5.1", NotMet}}, {{1, "<= 5"}}, "<=", true, {{5, 0}}},
      {"20_LE", {{"20", Met}, {"20.1", NotMet}}, {{1, "<= 20"}}, "<=", true, {{20, 0}}},
      {"12_LE", {{"12,5", Met}}, {{1, "<= 12"}}, "<=", true, {{12, 0}}},  // the value is read up to the comma
      {"20_GE_R", {{"25", Met}, {"15", NotMet}}, {{1, ">= 20"}}, ">=", true, {{80, 0}}},
      {"5-10_R", {{"7", Met}, {"11", NotMet}}, {{1, "5-10"}}, "", true, {{95, 0}, {90, 1}}},
      {"0.25_LE_D", {{"0.25", Met}, {"0.26", NotMet}}, {}, "<=", true, {{0.25, 0}}},
      {"0.02_LE_D", {{"0.02", Met}, {"0.03", NotMet}}, {}, "<=", true, {{0.02, 0}}},
      {"0.01_LE_D", {{"0.01", Met}, {"0.02", NotMet}}, {}, "<=", true, {{0.01, 0}}},
      {"0.50_LE_D", {{"0.50", Met}, {"0.51", NotMet}}, {{1, "<= 0.5"}}, "<=", true, {{0.5, 0}}},
      {"0.50_LT_D", {{"0.49", Met}, {"0.50", NotMet}}, {{1, "< 0.5"}}, "<", true, {{0.5, 0}}},
      {"20_GE_LE", {{"15", Met}, {"25", NotMet}}, {{1, "<= 20"}}, "<=", false, {}},  // "_LE" first
      {"_LE", {{"5", No}}, {{1, ""}}, "<=", false, {}},  // the sand equivalent's relations
      {"_LT", {{"5", No}}, {{1, ""}}, "<", false, {}},
      {"_GE", {{"5", No}}, {{1, ""}}, ">=", false, {}},
      {"_GT", {{"5", No}}, {{1, ""}}, ">", false, {}},
      {"_EQ", {{"100", No}}, {{1, ""}}, "", false, {}},
      {"7", {{"7", No}}, {{1, ""}}, "", false, {}},
      {"--", {{"5", No}}, {{1, ""}}, "", true, {}},
      {"#", {{"5", No}}, {{1, ""}}, "", true, {}},
      {"", {{"5", No}}, {{1, ""}}, "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (const Judged& j : c.judged) {
      EXPECT_EQ(CheckRequirement(c.code, j.value), j.expected) << j.value;
      EXPECT_EQ(IsRequirementMet(c.code, j.value), j.expected == Met) << j.value;
    }
    EXPECT_EQ(CheckRequirement(c.code, ""), No);
    for (const Shown& s : c.shown) EXPECT_EQ(FormatRequirement(c.code, s.decimals), s.expected) << s.decimals;
    EXPECT_EQ(GetRelationSymbol(c.code), c.symbol);
    if (!c.marksNamed) continue;
    const auto marks = RequirementMarks(c.code);
    ASSERT_EQ(marks.size(), c.marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_DOUBLE_EQ(marks[i].percent, c.marks[i].percent);
      EXPECT_EQ(marks[i].direction, c.marks[i].direction);
    }
  }
}

// A code is shown with the decimals it has, at least those asked for, so
// that the number shown is the number judged: "2,5_GE" with no decimals was
// ">= 2" while 2.4 was judged against 2.5.
TEST(RequirementCodes, ShownWithTheDecimalsTheCodeHas) {
  struct Case {
    const char* code;
    int decimals;
    const char* shown;
    std::vector<double> bounds;  // as judged
  } cases[] = {
      {"2,5_GE", 0, ">= 2.5", {2.5}},          {"1,5-3,5", 0, "1.5-3.5", {1.5, 3.5}},
      {"0,5_LE", 0, "<= 0.5", {0.5}},          {"0.25_LE_D", 1, "<= 0.25", {0.25}},
      {"0.02_LE_D", 1, "<= 0.02", {0.02}},     {"0.01_LE_D", 1, "<= 0.01", {0.01}},
      {"0.25-1.5", 1, "0.25-1.50", {0.25, 1.5}}, {"98,5_GE", 0, ">= 98.5", {98.5}},
      {"0.125_LT", 1, "< 0.125", {0.125}},
      // No more than the code has: trailing zeros add nothing, a final ".0" goes.
      {"1.00_LE", 1, "<= 1", {1}},             {"0.50_LE_D", 1, "<= 0.5", {0.5}},
      {"90_GE", 0, ">= 90", {90}},             {"3,0_LT_D", 1, "< 3", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Requirement requirement(c.code);
    EXPECT_EQ(requirement.Format(c.decimals), c.shown);
    EXPECT_EQ(FormatRequirement(c.code, c.decimals), c.shown);
    // What a reader takes from the text is where the judgement changes.
    const ShownRequirement read = ReadShownRequirement(requirement.Format(c.decimals));
    for (size_t i = 0; i < c.bounds.size(); ++i) {
      const double shown = ParseNumber(StrGetField(read.number, '-', static_cast<int>(i)));
      EXPECT_EQ(shown, c.bounds[i]);
      EXPECT_NE(requirement.Judge(FormatDouble(shown - 0.001, 6)), requirement.Judge(FormatDouble(shown + 0.001, 6)))
          << shown;
    }
  }
}

// Each relation marks the chart one way wherever its code comes from: an
// upper limit points down, a lower limit and complete passage ("_EQ") up; on
// the residue the mark stands at 100 less the number and turns.
TEST(RequirementMarks, EveryRelationPointsOneWay) {
  struct Case {
    const char* code;
    bool residue;
    std::vector<RequirementMark> marks;
  } cases[] = {
      {"15_LE", false, {{15, 0}}},   {"15_LT", false, {{15, 0}}},  {"15_GE", false, {{15, 1}}},
      {"15_GT", false, {{15, 1}}},   {"100_EQ", false, {{100, 1}}}, {"10-30", false, {{10, 1}, {30, 0}}},
      {"15_LE", true, {{85, 1}}},    {"15_GE", true, {{85, 0}}},   {"100_EQ", true, {{0, 0}}},
      {"10-30", true, {{90, 0}, {70, 1}}},
      // The code's own "R" is the same residue; "D" (the passing) changes nothing.
      {"15_GE_R", false, {{85, 0}}}, {"15_GE_D", false, {{15, 1}}}, {"10-30_R", false, {{90, 0}, {70, 1}}},
      // Codes that state no requirement mark nothing.
      {"7", false, {}},              {"-5-10", false, {}},         {"x_LE", false, {}},
      {"30-5", false, {{30, 1}, {5, 0}}},  // judged (never met), so marked as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.residue ? " on the residue" : ""));
    const auto marks = Requirement(c.code).Marks(c.residue);
    ASSERT_EQ(marks.size(), c.marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_DOUBLE_EQ(marks[i].percent, c.marks[i].percent);
      EXPECT_EQ(marks[i].direction, c.marks[i].direction);
    }
    if (!c.residue) {
      const auto free = RequirementMarks(c.code);
      ASSERT_EQ(free.size(), marks.size());
      for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(free[i].direction, marks[i].direction);
    }
  }
}

// A code with both a range and a relation is one requirement: judged, shown
// and marked as the range it is read as (it was shown as "<= 20").
TEST(RequirementCodes, ARangeWithARelationIsTheRange) {
  const Requirement requirement("20-30_LE");
  EXPECT_EQ(requirement.Relation(), RequirementRelation::Range);
  EXPECT_EQ(requirement.Judge("25"), Met);
  EXPECT_EQ(requirement.Judge("15"), NotMet);
  EXPECT_EQ(requirement.Format(1), "20-30");
  EXPECT_EQ(requirement.Symbol(), "");
  EXPECT_EQ(requirement.Marks().size(), 2u);
}

TEST(RequirementCodes, ResidueFormAndLimitText) {
  EXPECT_EQ(Requirement("3,0_LT_D").OnResidue().Code(), "3,0_LT_R");
  EXPECT_EQ(Requirement("5-30").OnResidue().Code(), "5-30");
  EXPECT_EQ(Requirement(" 20_LE").LimitText(), "20");
  EXPECT_EQ(Requirement("0,5_LE").LimitText(), "0,5");
  EXPECT_EQ(Requirement("5-30").LimitText(), "");
  EXPECT_EQ(Requirement::OfLimitAndRelation(" 60", "_GE ").Code(), "60_GE");
  EXPECT_EQ(Requirement::OfLimitAndRelation("", "_GE").Symbol(), ">=");
  EXPECT_FALSE(Requirement::OfLimitAndRelation("", "_GE").States());
}

TEST(RequirementResults, CombinedTheWorstFirst) {
  EXPECT_EQ(CombineResults(Met, NotMet), NotMet);
  EXPECT_EQ(CombineResults(NotMet, No), NotMet);
  EXPECT_EQ(CombineResults(No, Met), Met);
  EXPECT_EQ(CombineResults(No, No), No);
}

// What a report row shows is read back into its relation and number.
TEST(ShownRequirement, ReadsTheSignsOfARow) {
  struct Case {
    const char* shown;
    RequirementRelation relation;
    const char* number;
  } cases[] = {
      {"<= 1", RequirementRelation::LessEqual, "1"}, {"< 3", RequirementRelation::Less, "3"},
      {">= 50", RequirementRelation::GreaterEqual, "50"}, {"> 2", RequirementRelation::Greater, "2"},
      {"<=0.5", RequirementRelation::LessEqual, "0.5"}, {"30-65", RequirementRelation::None, "30-65"},
      {"= 100", RequirementRelation::None, "= 100"},    {"", RequirementRelation::None, ""},
  };
  for (const Case& c : cases) {
    const ShownRequirement read = ReadShownRequirement(c.shown);
    EXPECT_EQ(read.relation, c.relation) << c.shown;
    EXPECT_EQ(read.number, c.number) << c.shown;
  }
}

// Every relation walked through what reads, shows and reads back a code: a
// new relation is read from its suffix, shown with its prefix, and a report
// row showing its sign reads back to it.
TEST(RequirementRelations, EveryRelationIsReadShownAndReadBack) {
  for (RequirementRelation relation : kRequirementRelations) {
    const RelationTraits traits = TraitsOf(relation);
    SCOPED_TRACE(static_cast<int>(relation));
    const std::string suffix = traits.suffix;
    if (suffix.empty()) continue;  // none, and the range: "30-65"
    const Requirement requirement("5" + suffix);
    EXPECT_EQ(requirement.Relation(), relation);
    EXPECT_TRUE(requirement.States());
    EXPECT_EQ(requirement.Format(0), std::string(traits.prefix) + "5");
    EXPECT_EQ(requirement.Symbol(), traits.symbol);
    EXPECT_EQ(requirement.LimitText(), traits.limit ? "5" : "");
    const ShownRequirement shown = ReadShownRequirement(requirement.Format(0));
    EXPECT_EQ(shown.relation, std::string(traits.symbol).empty() ? RequirementRelation::None : relation);
  }
}

// A code the lab wrote in a form that states no limit is unread, so that
// its test can say so; no code at all is not.
TEST(RequirementCodes, WrittenButUnread) {
  for (const char* code : {"FI20", "max 8", "<=8", "8_le", "8", " 8 ", "C90/3", "SI20", "_GE", "-5-10", "LE_20"})
    EXPECT_TRUE(IsUnreadRequirement(code)) << code;
  for (const char* code : {"", " ", "--", "#", "20_LE", "0,5_LE", "3,0_LT_D", "10-20", "50_GE", "100_EQ", "10_LE_Z"})
    EXPECT_FALSE(IsUnreadRequirement(code)) << code;
}

TEST(ExtractMarkupModes, SplitsLabelIntoModeSegments) {
  struct Case {
    const char* label;
    const char* modes;
    const char* result;
  } cases[] = {
      {"<t>", "nt", "@"},
      {"Anteil", "n", "Anteil"},
      {"a<k>b", "n", "a,b"},
      {"m<h>3<n> x<t>i", "nhnt", "m@3@ x@i"},
      {"<x>y", "n", "<x>y"},
      {"", "n", ""},
      {"<", "n", "<"},
  };
  for (const auto& c : cases) {
    std::string label = c.label;
    EXPECT_EQ(ExtractMarkupModes(label), c.modes) << c.label;
    EXPECT_EQ(label, c.result) << c.label;
  }
}

}  // namespace
