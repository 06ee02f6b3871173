// Results that lie on a limit, or values that are missing, printed through
// the print job to PDF: on pages Y, C, E and F every number stands on one
// line with the word taken on it, and a missing value has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "evaluation/kristallisation/kristallisation.h"
#include "evaluation/rczusammensetzung/zusammrecyc.h"
#include "evaluation/wasserbausteine/groessenverteilung.h"
#include "evaluation/wasserbausteine/massenverteilung.h"
#include "records/strutil.h"
#include "records/wbsfield.h"
#include "reports/ballast_records.h"
#include "reports/print_record.h"
#include "reports/report_testing.h"
#include "services/pravikapp.h"
#include "support/temp_folder.h"

namespace {

using pdftest::PdfText;
using pdftest::Word;

// ---------------------------------------------------------------- records

// New ballast whose crystallisation is computed from the masses as typed.
CVersuch CrystallisationRecord(const char* i4050, const char* f4050, const char* i3140, const char* f3140) {
  CVersuch r = reporttest::NewBallastRecord();
  CrystallisationInput in;
  in.initial4050 = i4050;
  in.final4050 = f4050;
  in.initial3140 = i3140;
  in.final3140 = f3140;
  const CrystallisationResult result = ComputeKristallisation(in);
  r.SetField(13, result.ResultText());
  r.UpdateTestStatus("VA_GS_KRISTALL", result.status);
  return r;
}

// A recycled aggregate whose composition is computed from the masses as typed.
CVersuch RecycledRecord(const std::vector<std::string>& masses, const std::string& volume) {
  const std::string entry = "VA_RCZUS|Rc Beton@Ru Gestein@Rb Ziegel@Ra Asphalt@Rg Glas@X Sonstiges@@@@@@FL "
                            "Schwimmendes@|70_GE@@10_LE@5_LE@2_LE@1_LE@@@@@@5_LE@";
  CVersuch r = reporttest::PageARecord();
  std::string material = r.GetField(25);
  StrReplace(material, "{[VA_PLATT|15_LE]}", "{[VA_PLATT|15_LE][" + entry + "]}");
  r.SetField(25, material);
  RecycInput in = RecycInputFromRecord(entry, "");
  for (size_t i = 0; i < masses.size(); ++i) in.masses[i] = masses[i];
  in.masses[kFloatingRow] = volume;
  const RecycResult result = ComputeZusammensetzung(in);
  r.SetField(15, result.ResultText());
  r.SetField(29, "[VA_GRUND:1][VA_SIEBL:8][VA_RCZUS:" + result.status + "]");
  return r;
}

// Stones measured, no sieving: the stone page alone was filled in.
CVersuch StoneShapesRecord() {
  SizeDistributionInput sieving;
  sieving.category = "CP 45/125";
  const SizeDistributionResult sieved = StoreSizeDistribution(sieving);
  std::string field;
  WriteWBSSizeData(field, sieved.data);
  StoneShapeInput stones;
  stones.categoryIndex = kShapeLTA;
  const std::pair<const char*, const char*> shapes[] = {{"30.4", "10.0"}, {"9.1", "3.0"}, {"71", "21"},
                                                        {"62", "31"},     {"50", "20"}};
  for (size_t i = 0; i < std::size(shapes); ++i) {
    stones.lengths[i] = shapes[i].first;
    stones.thicknesses[i] = shapes[i].second;
  }
  WriteWBSShapeData(field, StoneShapeData(ComputeStoneShape(stones), kShapeLTA, "LT A"));
  return reporttest::ArmourstoneRecord(field, sieved.status);
}

// Stones weighed on "LMA 10/60": 5.02 of 50.04 kg lighter than 10 kg
// (10.03 %), the second badly shaped (10.01 kg, 20.004 %; the light class).
CVersuch WeighingRecord() {
  MassDistributionInput in;
  in.category = "LMA 10/60";
  in.massClass = kMassClassLight;
  in.dust = "0";
  const char* stones[][3] = {{"5.02", "50", "20"}, {"10.01", "80", "20"}, {"35.01", "50", "20"}};
  for (size_t i = 0; i < std::size(stones); ++i) {
    in.masses[i] = stones[i][0];
    in.lengths[i] = stones[i][1];
    in.thicknesses[i] = stones[i][2];
  }
  const MassDistributionResult result = ComputeMassDistribution(in);
  std::string field;
  WriteWBSMassData(field, result.data);
  return reporttest::ArmourstoneRecord(field, result.status);
}

// ---------------------------------------------------------------- lines

// A stretch across the page, from the print rectangle's left edge (0.01 mm);
// an empty one is the whole width.
struct Span {
  int from = 0, to = 0;
};

// The words on the line of a word (centres within 60) that begin within the
// span, left to right, joined by blanks.
std::string LineOf(const PdfText& pdf, const Word& word, Span span, int left) {
  std::vector<Word> line;
  for (const Word& w : pdf.words)
    if (w.page == word.page && std::abs(w.CentreY() - word.CentreY()) < 60 &&
        (span.to == 0 || (w.left >= left + span.from && w.left < left + span.to)))
      line.push_back(w);
  std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
  std::string out;
  for (const Word& w : line) out += (out.empty() ? "" : " ") + w.text;
  return out;
}

// The lines of the page that hold the word within the span, top to bottom,
// each once.
std::vector<std::string> LinesWith(const reporttest::PrintedRecord& printed, const std::string& text, int page,
                                   Span span) {
  const int left = printed.paper.left;
  std::vector<const Word*> found;
  for (const Word& w : printed.pdf.words)
    if (w.text == text && w.page == page && (span.to == 0 || (w.left >= left + span.from && w.left < left + span.to)))
      found.push_back(&w);
  std::sort(found.begin(), found.end(), [](const Word* a, const Word* b) { return a->top > b->top; });
  std::vector<std::string> lines;
  for (const Word* w : found) {
    const std::string line = LineOf(printed.pdf, *w, span, left);
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  return lines;
}

struct PrintedCase {
  const char* name;
  std::function<CVersuch()> record;
  int page;                        // of the record's pages, from 1
  const char* word;                // found on the page ...
  std::vector<std::string> lines;  // ... on these lines, top to bottom
  Span span = {};                  // the part of the page's width looked at
};

class PrintedVerdicts : public ::testing::TestWithParam<PrintedCase> {
 protected:
  CPravikWinApp app_;
  TempFolder folder_;
};

TEST_P(PrintedVerdicts, EveryNumberStandsWithItsWord) {
  const PrintedCase& c = GetParam();
  CVersuch record = c.record();
  const reporttest::PrintedRecord printed = reporttest::PrintRecordToPdf(record, folder_.path(), c.name);
  EXPECT_EQ(LinesWith(printed, c.word, c.page, c.span), c.lines);
}

using Lines = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintedVerdicts,
    ::testing::Values(
        // Page Y: 15.2 g of 500 g is 3.04 %, printed 3.0 and met; 30.5 g of
        // 1000 g is 3.05 %, printed 3.1 and not met; the sum 45.7 g of
        // 1500 g, 3.05 % less a hair, printed 3.0 and met.
        PrintedCase{"CrystallisationRows",
                    [] { return CrystallisationRecord("500.0", "484.8", "1000", "969.5"); }, 2, "484.8",
                    Lines{"40 - 50 500.0 484.8 15.2 3.0 ja"}},
        PrintedCase{"CrystallisationSum",
                    [] { return CrystallisationRecord("500.0", "484.8", "1000", "969.5"); }, 2, "Gesamtergebnis",
                    Lines{"Gesamtergebnis 1500.0 1454.3 45.7 3.0 ja"}},
        PrintedCase{"CrystallisationRowNotMet",
                    [] { return CrystallisationRecord("500.0", "484.8", "1000", "969.5"); }, 2, "nein",
                    Lines{"31.5 - 40 1000.0 969.5 30.5 3.1 nein"}},
        PrintedCase{"CrystallisationOnTheLimit",
                    [] { return CrystallisationRecord("500.0", "484.8", "500.0", "484.8"); }, 2, "Gesamtergebnis",
                    Lines{"Gesamtergebnis 1000.0 969.6 30.4 3.0 ja"}},
        PrintedCase{"CrystallisationVerdict",
                    [] { return CrystallisationRecord("500.0", "484.8", "500.0", "484.8"); }, 2, "Kristallisationsversuch",
                    Lines{"Der Kristallisationsversuch ist bedingungsgemäß."}},
        // Page C: absent constituents print 0.0 beside their word; the
        // floating particles, not measured, print no value and no word.
        PrintedCase{"RecycledAbsentAndNotMeasured",
                    [] { return RecycledRecord({"600", "400"}, ""); }, 2, "<=",
                    Lines{"Rb Ziegel 0.0 <= 10 ja", "Ra Asphalt 0.0 <= 5 ja", "Rg Glas 0.0 <= 2 ja",
                          "X Sonstiges 0.0 <= 1 ja", "FL Schwimmendes <= 5"}},
        PrintedCase{"RecycledNotMet", [] { return RecycledRecord({"600", "400"}, ""); }, 2, "nein",
                    Lines{"Rc Beton 600.0 60.0 >= 70 nein"}},
        PrintedCase{"RecycledFloatingMeasured", [] { return RecycledRecord({"800", "200"}, "2"); }, 2, "Schwimmendes",
                    Lines{"FL Schwimmendes 2.0 2.0 <= 5 ja"}},
        // Pages E and F of stone shapes without a sieving: no sum under the
        // empty sieve table; 30.4 / 10.0 and 9.1 / 3.0 print 3.0, not badly
        // shaped; one of five is 20.0 % against 20, met.
        PrintedCase{"StoneShapesNoSum", StoneShapesRecord, 1, "Summe:", Lines{}},
        PrintedCase{"StoneShapesResult", StoneShapesRecord, 1, "20.0", Lines{"5 1 20.0 20 ja"}, Span{9000, 20000}},
        PrintedCase{"StoneRatios", StoneShapesRecord, 2, "3.0", Lines{"1 30.4 10.0 3.0 nein", "2 9.1 3.0 3.0 nein"},
                    Span{0, 5500}},
        // Page E of a weighing: 10.03 % printed 10.0 within 0-10; 20.004 %
        // of badly shaped stones printed 20.00, at most 20.
        PrintedCase{"WeighingPassing", WeighingRecord, 1, "0-10", Lines{"0.0 - 10.00 kg 5.02 kg 10.0 0-10 ja"}},
        PrintedCase{"WeighingBadlyShaped", WeighingRecord, 1, "20.00", Lines{"Schlecht geformt in kg 10.01 kg 20.00 <=20 ja"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
