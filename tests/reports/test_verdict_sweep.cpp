// One verdict wherever it is read: every test that judges a value against a
// limit of the material, entered for a table of limits and values as its
// dialog computes and its opener stores it, tells the verdict its test took
// in every place that shows or writes it: the bar of the record list, the
// mark of the panel, the word of its printed page, its statistics value (and
// for the grain shape the mean of the material statistics) and all of them
// again on the record read back from a transfer file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/liststatus.h"
#include "evaluation/bruchflaechigkeit/bruchflaechigkeit.h"
#include "evaluation/fliesskoeffizient/fliesskoeffizient.h"
#include "evaluation/gleisschotter/ballastclasses.h"
#include "evaluation/kornform/kornform_gs.h"
#include "evaluation/kornform/kornformkennzahl.h"
#include "evaluation/laenger100/laenger100.h"
#include "evaluation/plattigkeit/plattigkeit.h"
#include "evaluation/rczusammensetzung/zusammrecyc.h"
#include "evaluation/reinheit/reinheit.h"
#include "evaluation/sandeq/sandeq.h"
#include "evaluation/wasseraufnahme/wasseraufnahme.h"
#include "evaluation/wassergehalt/wassergehalt.h"
#include "records/statisticsfile.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/transfer.h"
#include "reports/ballast_records.h"
#include "reports/druckseite.h"
#include "reports/print_record.h"
#include "services/pravikapp.h"
#include "shell/mainview/form1view_panel.h"
#include "support/temp_folder.h"

namespace {

using pdftest::PdfText;
using pdftest::Word;
using Verdict = RequirementResult;

// ---------------------------------------------------------------- records

// A record of an own material with one side-test entry and its test not yet done.
CVersuch OwnRecord(const std::string& entry, const std::string& key) {
  CVersuch r;
  r.SetField(0, "12-34-250611081500");
  r.SetField(1, "12-34-2600|||-1||20250611|20250611");
  std::vector<std::string> requirements(100, "#");
  requirements[0] = "SDM";
  requirements[2] = "Brechsand 0/4";
  requirements[8] = "[SDM-SWEEP-0001]";
  r.SetField(5, reporttest::Join(requirements, ";"));
  r.SetField(18, "Brechsand 0/4|DIN EN 12620|1000.0");
  r.SetField(25, "{0}{SDM-SWEEP-0001|Brechsand 0/4|0.063 2 4|||}{1|0.063|4}"
                 "{Brechkorn|DIN EN 12620|Werkseigene Produktionskontrolle||}{}{[" + entry + "]}{}");
  // With a sieve analysis: page A prints the rows of its side tests.
  r.SetField(29, "[VA_GRUND:1][VA_SIEBL:8][" + key + ":0]");
  return r;
}

// The built-in track ballast with every test done, its material's entry of
// `key` replaced.
CVersuch BallastWith(const std::string& key, const std::string& code) {
  CVersuch r = reporttest::NewBallastRecord();
  std::string material = r.GetField(25);
  const size_t at = material.find("[" + key + "|");
  if (at != std::string::npos) material.replace(at, material.find(']', at) + 1 - at, "[" + key + "|" + code + "]");
  r.SetField(25, material);
  return r;
}

// A built-in grading mixture whose grain-shape requirement is row 20 of its
// requirement string.
CVersuch MixtureWith(const std::string& code) {
  CVersuch r = OwnRecord("VA_GS_KORNFORM|", testkey::kGrainShape);
  std::string requirements = r.GetField(5);
  StrSetField(requirements, ';', 8, "[SDM-DBDBDB-BK-0101]");
  StrSetField(requirements, ';', 52, code.empty() ? "#" : code);
  r.SetField(5, requirements);
  r.SetField(25, reporttest::BuiltinDefinition("SDM-DBDBDB-BK-0101"));
  return r;
}

void Store(CVersuch& record, const std::string& key, const TestEntryResult& result) {
  StoreTestEntryResult(record, *FindEntryKind(key), result);
}
// A result whose dialog gives its field text and status, as its opener stores them.
template <class Result>
void StoreText(CVersuch& record, const std::string& key, const Result& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.ResultText();
  Store(record, key, out);
}

std::string Number(double v) { return FormatDouble(v, 1); }

// ---------------------------------------------------------------- the tests

// Where a page prints the verdict of a test: the words of met and not met,
// on the record's page of the letter, on the line of `subject` where one is
// named.
struct PrintedWords {
  char page = 'A';
  std::vector<std::string> met, notMet;
  const char* subject = nullptr;
};

struct Kind {
  const char* key;
  // The record with the limit written into its material as the lab writes it.
  std::function<CVersuch(const std::string& limit)> record;
  // Enters the value v as its dialog computes it and stores it as its
  // opener does; gives the verdict the test took.
  std::function<Verdict(CVersuch&, double v)> enter;
  PrintedWords printed;
};

const PrintedWords kRowWords{'A', {"ja"}, {"nein"}};

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  kinds.push_back({testkey::kFlakiness, [](const std::string& l) { return OwnRecord("VA_PLATT|" + l, testkey::kFlakiness); },
                   [](CVersuch& r, double v) {
                     FlakinessInput in;
                     in.m0 = "100.0";
                     in.ri[0] = "100.0";
                     in.mi[0] = Number(v);
                     in.retained80 = in.passing4 = "0.0";
                     in.requirement = FlakinessRequirement(r);
                     const FlakinessResult result = ComputeFlakiness(in);
                     Store(r, testkey::kFlakiness, FlakinessEntryResult(result));
                     return result.requirementState;
                   },
                   kRowWords});
  kinds.push_back({testkey::kShapeIndex,
                   [](const std::string& l) { return OwnRecord("VA_KORNF|" + l + "|0", testkey::kShapeIndex); },
                   [](CVersuch& r, double v) {
                     const SimpleShapeIndexResult result =
                         ComputeSimpleShapeIndex(Number(v), Number(100 - v), ShapeIndexEntryOf(r).limit);
                     Store(r, testkey::kShapeIndex, SimpleShapeIndexEntryResult(result));
                     return result.flag == 1 ? Verdict::Met : result.flag == 0 ? Verdict::NotMet : Verdict::NoRequirement;
                   },
                   kRowWords});
  kinds.push_back({testkey::kGrainShape, MixtureWith,
                   [](CVersuch& r, double v) {
                     const MixtureShapeResult result = ComputeMixtureShape(Number(v), Number(100 - v), MixtureShapeRequirement(r));
                     Store(r, testkey::kGrainShape, MixtureShapeEntryResult(result));
                     return result.requirementState;
                   },
                   kRowWords});
  kinds.push_back({testkey::kWaterContent,
                   [](const std::string& l) { return OwnRecord("VA_WASSERG|" + l, testkey::kWaterContent); },
                   [](CVersuch& r, double v) {
                     WaterContentInput in = WaterContentInputFromRecord(r);
                     in.dry = "100.0";
                     in.wet = Number(100 + v);
                     const WaterContentResult result = ComputeWassergehalt(in);
                     Store(r, testkey::kWaterContent, WaterContentEntryResult(r, result));
                     return result.requirementState;
                   },
                   kRowWords});
  kinds.push_back({testkey::kFlowCoefficient,
                   [](const std::string& l) { return OwnRecord("VA_FLIESSK|" + l, testkey::kFlowCoefficient); },
                   [](CVersuch& r, double v) {
                     FlowCoefficientInput in = FlowCoefficientInputFromRecord(r);
                     in.times[0] = Number(v);
                     in.ecse = "32.0";
                     const FlowCoefficientResult result = ComputeFlowCoefficient(in);
                     Store(r, testkey::kFlowCoefficient, FlowCoefficientEntryResult(r, result));
                     return result.requirementState;
                   },
                   kRowWords});
  kinds.push_back({testkey::kCrushedSurfaces,
                   [](const std::string& l) { return OwnRecord("VA_BRUCH|" + l + "|||4/8|||", testkey::kCrushedSurfaces); },
                   [](CVersuch& r, double v) {
                     const BruchRequirement requirement = BruchRequirementOf(r);
                     BruchTable t;
                     ApplyBruchModeToTable(t, kOneClass, requirement.classNames);
                     t.rows[0].m1 = "1000.0";
                     t.rows[0].mass = {Number(10 * v), "0.0", "0.0", Number(1000 - 10 * v)};
                     const BruchComputation c = ComputeBruchMultiClass(t, requirement.codes);
                     WriteBruchRecord(r, c, "4/8");
                     r.UpdateTestStatus(testkey::kCrushedSurfaces, c.status);
                     return c.results[kCheckGt50];
                   },
                   {'C', {"ja"}, {"nein"}}});
  kinds.push_back({testkey::kSandEquivalent,
                   [](const std::string& l) {
                     // The definition writes the relation apart from the limit.
                     const size_t cut = l.find('_');
                     const std::string relation = cut == std::string::npos ? "" : l.substr(cut);
                     return OwnRecord("VA_SANDEQ|" + relation + "|" + l.substr(0, cut) + "||", testkey::kSandEquivalent);
                   },
                   [](CVersuch& r, double v) {
                     SandEquivalentInput in = SandEquivalentInputFromRecord(r);
                     in.h1 = {"10.0", "10.0"};
                     in.h2 = {FormatDouble(v / 10, 1), FormatDouble(v / 10, 1)};
                     const SandEquivalentResult result = ComputeSandEquivalent(in);
                     r.SetSandEquivalentData(SandEquivalentField(r.GetField(recordfield::kSandEquivalent), result));
                     r.UpdateTestStatus(testkey::kSandEquivalent, result.status);
                     return result.judgement;
                   },
                   {'C', {"Ja"}, {"Nein"}}});
  kinds.push_back({testkey::kGrains100,
                   [](const std::string& l) { return OwnRecord("VA_100MM|" + l, testkey::kGrains100); },
                   [](CVersuch& r, double v) {
                     Grains100Input in = Grains100InputFromRecord(r, testkey::kGrains100);
                     in.mass = Number(10 * v);
                     const Grains100Result result = ComputeLaenger100(in);
                     StoreText(r, testkey::kGrains100, result);
                     return result.requirementState;
                   },
                   {'C', {"Ja"}, {"Nein"}}});
  kinds.push_back({testkey::kRecycledComposition,
                   [](const std::string& l) {
                     return OwnRecord("VA_RCZUS|Rc Beton@Ru Gestein@|" + l + "@@", testkey::kRecycledComposition);
                   },
                   [](CVersuch& r, double v) {
                     RecycInput in = RecycInputFromRecord(r.GetSideTestEntry(testkey::kRecycledComposition), "");
                     in.masses[0] = Number(v);
                     in.masses[1] = Number(100 - v);
                     const RecycResult result = ComputeZusammensetzung(in);
                     Store(r, testkey::kRecycledComposition, RecycEntryResult(result));
                     return result.results[0];
                   },
                   {'C', {"ja"}, {"nein"}}});
  for (const char* key : {testkey::kGrainShape, testkey::kBallastFlakiness}) {
    const bool shape = std::string(key) == testkey::kGrainShape;
    kinds.push_back({key, [key](const std::string& l) { return BallastWith(key, l); },
                     [key, shape](CVersuch& r, double v) {
                       BallastClassInput in;
                       in.total4050 = in.total3140 = "1000.0";
                       in.part4050 = in.part3140 = Number(10 * v);
                       in.requirement = BallastRequirement(r, key);
                       const BallastClassResult result = ComputeBallastClasses(in);
                       const std::string shown =
                           shape ? GrainShapeRequirementText(result.inputs.requirement) : FormatRequirement(result.inputs.requirement, 1);
                       Store(r, key, BallastEntryResult(result, shown));
                       return result.requirementState;
                     },
                     {'Y', {"bedingungsgemäß."}, {"nicht"}, shape ? "Kornformkennzahl" : "Plattigkeitskennzahl"}});
  }
  kinds.push_back({testkey::kBallastPurity, [](const std::string& l) { return BallastWith(testkey::kBallastPurity, l); },
                   [](CVersuch& r, double v) {
                     PurityInput in = PurityInputFromField("");
                     // One constituent weighed; a named row without its mass leaves the test open.
                     for (size_t i = 1; i < in.names.size(); ++i) in.names[i].clear();
                     in.sampleMass = r.GetValue(18, 2);
                     in.masses[0] = Number(315.8 * v);
                     in.requirement = BallastRequirement(r, testkey::kBallastPurity);
                     const PurityResult result = ComputePurityBallast(in);
                     StoreText(r, testkey::kBallastPurity, result);
                     return result.requirementState;
                   },
                   {'Y', {"bedingungsgemäß."}, {"nicht"}, "Reinheit"}});
  kinds.push_back({testkey::kBallastGrains100, [](const std::string& l) { return BallastWith(testkey::kBallastGrains100, l); },
                   [](CVersuch& r, double v) {
                     Grains100Input in = Grains100InputFromRecord(r, testkey::kBallastGrains100);
                     in.mass = Number(315.8 * v);
                     const Grains100Result result = ComputeLaenger100(in);
                     StoreText(r, testkey::kBallastGrains100, result);
                     return result.requirementState;
                   },
                   {'Y', {"bedingungsgemäß."}, {"nicht"}, "Länge"}});
  kinds.push_back({testkey::kWaterAbsorption, [](const std::string& l) { return BallastWith(testkey::kWaterAbsorption, l); },
                   [](CVersuch& r, double v) {
                     AbsorptionInput in = AbsorptionInputFromField("", BallastRequirement(r, testkey::kWaterAbsorption));
                     in.rows[0].number = "1";
                     in.rows[0].dry = "1000.00";
                     in.rows[0].wet = FormatDouble(1000 + 10 * v, 2);
                     const AbsorptionResult result = ComputeWasseraufnahme(in);
                     StoreText(r, testkey::kWaterAbsorption, result);
                     return result.meanState;
                   },
                   {'Y', {"bedingungsgemäß."}, {"nicht"}, "Wasseraufnahme"}});
  return kinds;
}

// ---------------------------------------------------------------- the places

const char* Name(Verdict v) {
  switch (v) {
    case Verdict::Met: return "met";
    case Verdict::NotMet: return "not met";
    case Verdict::NoRequirement: break;
  }
  return "none";
}

// The verdict a status tells: 8 and 7 met, 9 not met, anything else none.
Verdict OfStatus(int status) {
  if (status == 8 || status == 7) return Verdict::Met;
  if (status == 9) return Verdict::NotMet;
  return Verdict::NoRequirement;
}

// The record list's bar of the key, in the list's bars of the record (those
// of the built-in materials for track ballast and grading mixtures alike):
// its colour tells the verdict.
Verdict ListBar(const CVersuch& r, const std::string& key) {
  const bool ballast = r.IsDbMaterial();
  const std::vector<std::string>& keys = liststatus::ListKeysFor(ballast);
  const std::vector<liststatus::Bar> bars = liststatus::StatusBars(r.GetTestStatusList(), ballast, {0, 0, 200, 20});
  for (size_t i = 0; i < keys.size() && i < bars.size(); ++i) {
    if (keys[i] != key) continue;
    if (bars[i].fill == liststatus::kGreen || bars[i].fill == liststatus::kOrange) return Verdict::Met;
    if (bars[i].fill == liststatus::kRed) return Verdict::NotMet;
    return Verdict::NoRequirement;
  }
  ADD_FAILURE() << key << " has no bar";
  return Verdict::NoRequirement;
}

// The panel's mark of the key.
Verdict PanelMark(const CVersuch& r, const std::string& key) {
  PanelState panel;
  for (int i = 0; !StrGetToken(r.GetTestStatusList(), "[", "]", i).empty(); ++i)
    panel.SetStatusEntry(StrGetToken(r.GetTestStatusList(), "[", "]", i));
  return OfStatus(panel.StatusCode(key));
}

// The statistics value of the key in the record's VERSUCH line, by the mark
// behind it ("_*", "_#" for the grain shape); none without a column.
std::optional<Verdict> StatisticsMark(const CVersuch& r, const std::string& key) {
  const std::string side = StrGetToken(BuildStatisticsLine(r, ""), "{", "}", 2);
  int column = 0;
  for (const TestKind* kind : KindsIn(r.IsDbMaterial() ? KindList::kBuiltinStatistics : KindList::kOrdinaryStatistics)) {
    if (kind->key == key) {
      const std::string value = StrGetField(side, ';', column);
      if (value.empty()) return Verdict::NoRequirement;
      return value.find("_*") != std::string::npos || value.find("_#") != std::string::npos ? Verdict::NotMet
                                                                                            : Verdict::Met;
    }
    column += kind->statistics.form == StatisticsForm::kPair ? 2 : 1;
  }
  return std::nullopt;
}

// The mean of the shape column of a material statistic of the record alone.
Verdict ShapeMean(const CVersuch& r) {
  const std::string rows = ComputeStatisticsRows({BuildStatisticsLine(r, "")}, ShapeMeanJudgementOf(r))[0];
  return StrGetField(StrGetToken(rows, "{", "}", 1), ';', 0).find("_*") != std::string::npos ? Verdict::NotMet
                                                                                          : Verdict::Met;
}

// The verdict words of the test on the record's pages `first` on.
struct PageVerdict {
  int met = 0, notMet = 0;
};
bool OnLineOf(const PdfText& pdf, const Word& w, const char* subject) {
  for (const Word& other : pdf.words)
    if (other.page == w.page && other.text == subject && std::abs(other.CentreY() - w.CentreY()) < 60) return true;
  return false;
}
PageVerdict PrintedVerdict(const PdfText& pdf, int page, const PrintedWords& words) {
  PageVerdict found;
  for (const Word& w : pdf.words) {
    if (w.page != page || (words.subject && !OnLineOf(pdf, w, words.subject))) continue;
    for (const std::string& met : words.met) found.met += w.text == met;
    for (const std::string& notMet : words.notMet) found.notMet += w.text == notMet;
  }
  // A sentence is not met by the "nicht" before its "bedingungsgemäß.".
  if (words.subject && found.notMet) found.met = 0;
  return found;
}

TEST(VerdictSweep, EveryPlaceTellsTheVerdictOfItsTest) {
  CPravikWinApp app;
  TempFolder folder;
  const std::vector<std::string> limits = {"15_LE", "15_LT", "15_GE", "15_GT", "10-20", "15", "FI15", ""};
  const std::vector<double> values = {5, 15, 16, 25};
  int checked = 0;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.key);
    std::vector<std::unique_ptr<CVersuch>> records;
    std::vector<Verdict> verdicts;
    std::vector<std::string> cases;
    for (const std::string& limit : limits)
      for (const double v : values) {
        records.push_back(std::make_unique<CVersuch>(kind.record(limit)));
        verdicts.push_back(kind.enter(*records.back(), v));
        cases.push_back("\"" + limit + "\" " + Number(v));
      }
    // One print job of all cases; each record's pages follow the ones before.
    std::vector<CVersuch*> job;
    for (const auto& r : records) job.push_back(r.get());
    CRecordPrintJob print(job);
    const auto file = folder / (std::string(kind.key) + ".pdf");
    ASSERT_EQ(platform::PrintToPdf(print, file), platform::PrintResult::kPrinted);
    const PdfText pdf = pdftest::ReadPdf(file);

    int firstPage = 1;
    for (size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE(cases[i] + ": the test says " + Name(verdicts[i]));
      const CVersuch& r = *records[i];
      const std::string letters = GetRecordPageLetters(r);
      ASSERT_NE(letters.find(kind.printed.page), std::string::npos) << letters;
      const int page = firstPage + static_cast<int>(letters.find(kind.printed.page));
      firstPage += static_cast<int>(letters.size());
      const Verdict test = verdicts[i];

      const std::unique_ptr<CVersuch> readBack = RecordFromText(RecordText(r, true));
      ASSERT_TRUE(readBack);
      for (const CVersuch* read : {&r, static_cast<const CVersuch*>(readBack.get())}) {
        const char* where = read == &r ? "" : "read back: ";
        EXPECT_EQ(ListBar(*read, kind.key), test) << where << "list bar";
        EXPECT_EQ(PanelMark(*read, kind.key), test) << where << "panel";
        checked += 2;
        if (const std::optional<Verdict> mark = StatisticsMark(*read, kind.key)) {
          // A statistics value stands only with a value; not met is marked.
          EXPECT_EQ(*mark == Verdict::NotMet, test == Verdict::NotMet)
              << where << "statistics value " << BuildStatisticsLine(*read, "");
          ++checked;
        }
        if (std::string(kind.key) == testkey::kShapeIndex || std::string(kind.key) == testkey::kGrainShape) {
          EXPECT_EQ(ShapeMean(*read) == Verdict::NotMet, test == Verdict::NotMet) << where << "statistics mean";
          ++checked;
        }
      }
      EXPECT_EQ(readBack->GetTestStatusList(), r.GetTestStatusList());

      const PageVerdict printed = PrintedVerdict(pdf, page, kind.printed);
      const Verdict onPage = printed.met && !printed.notMet   ? Verdict::Met
                             : printed.notMet && !printed.met ? Verdict::NotMet
                                                              : Verdict::NoRequirement;
      EXPECT_FALSE(printed.met && printed.notMet) << "page " << page << " prints both words";
      EXPECT_EQ(onPage, test) << "page " << page;
      ++checked;
    }
    EXPECT_EQ(static_cast<int>(pdf.pages.size()), firstPage - 1);
  }
  std::printf("verdicts compared: %d\n", checked);
}

}  // namespace
