// The crystallisation of track ballast: the losses below 22.4 mm of both
// classes and of their sum against the fixed limit of 3.0 %, and the dialog
// with its takeover of the sieved masses.
#include <gtest/gtest.h>

#include <string>

#include "evaluation/frame/ballast_record.h"
#include "evaluation/frame/refusals.h"
#include "evaluation/frame/statusmarks.h"
#include "evaluation/kristallisation/kristallisation.h"
#include "evaluation/kristallisation/kristallisationdlg.h"
#include "services/appflags.h"
#include "support/scripted_ui_gtest.h"

using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDOK;
using Dlg = CKristallisationDlg;

namespace {

struct CrystallisationCase {
  const char* name;
  CrystallisationInput input;
  const char* loss4050;  // "g % flag"
  const char* loss3140;
  const char* lossSum;
  const char* status;
  const char* field13;  // "" when not checked
};

std::string LossText(const CrystallisationLoss& loss) { return loss.grams + " " + loss.percent + " " + loss.flag; }

class Crystallisation : public ::testing::TestWithParam<CrystallisationCase> {};

TEST_P(Crystallisation, LossesFlagsAndStatus) {
  const CrystallisationCase& c = GetParam();
  const CrystallisationResult r = ComputeKristallisation(c.input);
  EXPECT_EQ(LossText(r.loss4050), c.loss4050);
  EXPECT_EQ(LossText(r.loss3140), c.loss3140);
  EXPECT_EQ(LossText(r.lossSum), c.lossSum);
  EXPECT_EQ(r.shareBelow224, r.lossSum.percent);
  EXPECT_EQ(r.status, c.status);
  if (*c.field13) EXPECT_EQ(r.ResultText(), c.field13);
}

CrystallisationInput Masses(const char* i4050, const char* f4050, const char* i3140, const char* f3140) {
  CrystallisationInput in;
  in.initial4050 = i4050;
  in.final4050 = f4050;
  in.initial3140 = i3140;
  in.final3140 = f3140;
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Crystallisation,
    ::testing::Values(
        CrystallisationCase{"Met", Masses("1000", "980", "800", "792"), "20.0 2.0 1", "8.0 1.0 1", "28.0 1.6 1", "8",
                            "|-1||1000.0|980.0|20.0|2.0|1|800.0|792.0|8.0|1.0|1|1800.0|1772.0|28.0|1.6|1|"},
        CrystallisationCase{"NotMet", Masses("1000", "960", "800", "770"), "40.0 4.0 0", "30.0 3.8 0", "70.0 3.9 0",
                            "9", ""},
        // 60 g of 2000 g: exactly the limit, which is met.
        CrystallisationCase{"ExactlyTheLimit", Masses("1000", "970", "1000", "970"), "30.0 3.0 1", "30.0 3.0 1",
                            "60.0 3.0 1", "8", ""},
        // An initial mass of 0 is no mass: cleared, nothing divides by it.
        CrystallisationCase{"InitialMassZero", Masses("0", "980", "800", "792"), "  ", "8.0 1.0 1", "  ", "0",
                            "|-1|||980.0||||800.0|792.0|8.0|1.0|1||1772.0||||"},
        CrystallisationCase{"OneClassOnly", Masses("1000", "980", "", ""), "20.0 2.0 1", "  ", "  ", "0", ""},
        // 15.2 g of 500 g is 3.04 %, shown 3.0: on the limit, met, as printed beside it.
        CrystallisationCase{"ShownOnTheLimit", Masses("500.0", "484.8", "500.0", "484.8"), "15.2 3.0 1",
                            "15.2 3.0 1", "30.4 3.0 1", "8",
                            "|-1||500.0|484.8|15.2|3.0|1|500.0|484.8|15.2|3.0|1|1000.0|969.6|30.4|3.0|1|"},
        // 15.25 g of 500 g is 3.05 %, shown 3.1 (halves up): above the limit.
        CrystallisationCase{"HalfAboveTheLimit", Masses("500.0", "484.8", "1000", "969.5"), "15.2 3.0 1",
                            "30.5 3.1 0", "45.7 3.0 1", "8",
                            "|-1||500.0|484.8|15.2|3.0|1|1000.0|969.5|30.5|3.1|0|1500.0|1454.3|45.7|3.0|1|"},
        // A ballast sample after EN 1367-2 (magnesium sulfate), by hand; the
        // loss below 22.4 mm in % of each class's initial mass and of both:
        //   40-50 mm:   4820.0 g before, 4712.5 g retained: 107.5 g, 2.23 % -> 2.2
        //   31.5-40 mm: 3150.0 g before, 3072.4 g retained:  77.6 g, 2.46 % -> 2.5
        //   both:       7970.0 g before, 7784.9 g retained: 185.1 g, 2.32 % -> 2.3 <= 3.0
        CrystallisationCase{"HandComputedBallast", Masses("4820", "4712,5", "3150", "3072.4"), "107.5 2.2 1",
                            "77.6 2.5 1", "185.1 2.3 1", "8",
                            "|-1||4820.0|4712.5|107.5|2.2|1|3150.0|3072.4|77.6|2.5|1|7970.0|7784.9|185.1|2.3|1|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrystallisationDialog, TakesTheSievedMassesAndCarriesTheSalt) {
  CVersuch record = BallastTestRecord("[VA_GS_KRISTALL|5_LE]");
  record.SetField(13, "|1|Magnesiumsulfat (Mg)|1000.0|980.0|20.0|2.0|1|800.0|792.0|8.0|1.0|1|1800.0|1772.0|28.0|1.6|1|");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Kristallisation   Prüf-Nr.: 12-3-0500");
    EXPECT_EQ(d.Text(Dlg::kLimit), "<= 3.0");  // fixed, the material's 5 % is not read
    EXPECT_EQ(d.Text(Dlg::kShare), "1.6");
    EXPECT_FALSE(d.IsVisible(Dlg::kSalt));
    d.Click(Dlg::kTakeOver);
    EXPECT_EQ(d.Text(Dlg::kInitial4050), "14200.0");
    EXPECT_EQ(d.Text(Dlg::kInitial3140), "9600.0");
    d.SetText(Dlg::kFinal4050, "13700");
    d.SetText(Dlg::kFinal3140, "9300");
    // 500 g and 300 g of 23800 g: 3.4 %, not met.
    EXPECT_EQ(d.Text(Dlg::kLossPSum), "3.4");
    EXPECT_EQ(d.dialog().Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), kMarkNotMet);
  }, IDOK);
  const std::optional<TestEntryResult> result = EditCrystallisation(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, "9");
  EXPECT_EQ(result->resultText,
            "|1|Magnesiumsulfat (Mg)|14200.0|13700.0|500.0|3.5|0|9600.0|9300.0|300.0|3.1|0|23800.0|23000.0|800.0|3.4|0|");
}

TEST(CrystallisationDialog, TakeoverWithoutSievedMassesWarnsAndKeepsTheInputs) {
  CVersuch record = BallastTestRecord("");
  record.SetField(27, "||14200.0");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.SetText(Dlg::kInitial4050, "1000");
    d.Click(Dlg::kTakeOver);
    EXPECT_EQ(d.Text(Dlg::kInitial4050), "1000.0");
    EXPECT_EQ(d.Text(Dlg::kInitial3140), "");
  }, IDCANCEL);
  ui.ExpectMessageBox(IDOK, "Es sind noch keine Siebungsdaten vorhanden!");
  EXPECT_FALSE(EditCrystallisation(record, nullptr));
}

}  // namespace

// ---- what no one can have weighed

TEST(CrystallisationRefusals, AFinalMassAboveItsInitialMassGivesNoLossAtAll) {
  // 1000 g in, 1080 g out would be a loss of -8.0 %, netted against the other class.
  const CrystallisationResult r = ComputeKristallisation(Masses("1000", "1080", "1000", "900"));
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_EQ(r.faults[0].input, kCrystalFinal4050);
  EXPECT_EQ(r.status, "0");
  EXPECT_EQ(r.requirementState, RequirementResult::NoRequirement);
  EXPECT_EQ(LossText(r.lossSum) + LossText(r.loss4050) + LossText(r.loss3140) + r.shareBelow224, "      ");
  // Equal masses lose nothing and are met.
  EXPECT_EQ(ComputeKristallisation(Masses("1000", "1000", "1000", "1000")).status, "8");
}

// The final mass is weighed apart from the initial one and may lie one step
// of the balance above it; compared as both are shown, and such a gain is a
// loss of nothing.
TEST(CrystallisationRefusals, AFinalMassWithinOneStepOfItsInitialMassIsJudged) {
  struct Case {
    const char* name;
    const char* initial;
    const char* final;
    bool refused;
    const char* loss;
  };
  const Case cases[] = {
      {"OneStepAbove", "1000", "1000.1", false, "0.0"},
      {"TwoStepsAbove", "1000", "1000.2", true, ""},
      // Typed 0.12 g apart, shown as 1000.0 and 1000.1: compared as shown
      // (typed, the order of typing decided what a reopened test showed).
      {"ComparedAsShown", "999.96", "1000.08", false, "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CrystallisationResult r = ComputeKristallisation(Masses(c.initial, c.final, "1000", "980"));
    EXPECT_EQ(r.faults.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(r.loss4050.grams, c.loss);
    EXPECT_EQ(r.status, c.refused ? "0" : "8");
  }
}

TEST(CrystallisationRefusals, ARefusedMassStaysAsTypedAndJudgesNothing) {
  for (const char* slip : {"abc", "-5", "1e5", "12345678"}) {
    const CrystallisationResult r = ComputeKristallisation(Masses("1000", "980", slip, "792"));
    EXPECT_EQ(r.inputs.initial3140, slip);
    EXPECT_EQ(r.inputs.initial4050, "1000.0");
    EXPECT_EQ(r.status, "0") << slip;
    EXPECT_TRUE(r.lossSum.percent.empty() && r.loss4050.percent.empty()) << slip;
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].input, kCrystalInitial3140);
  }
}

TEST(CrystallisationRefusals, DialogNamesTheFieldAndStoresNothing) {
  CVersuch record = BallastTestRecord("[VA_GS_KRISTALL|5_LE]");
  const auto edit = [&record] { return EditCrystallisation(record, nullptr); };
  const auto noVerdict = [](DialogDriver& d) {
    EXPECT_EQ(static_cast<Dlg&>(d.dialog()).Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), 0);
    EXPECT_EQ(d.Text(Dlg::kLossPSum), "");
    EXPECT_EQ(d.Text(Dlg::kShare), "");
  };
  const ImpossibleInput cases[] = {
      {"FinalAboveInitial",
       {{Dlg::kInitial4050, "1000"}, {Dlg::kInitial3140, "1000"}, {Dlg::kFinal3140, "900"}, {Dlg::kFinal4050, "1080"}},
       Dlg::kFinal4050, "Rückwaage [g], 40 - 50: Die Rückwaage liegt mehr als 0.1 g über der Einwaage",
       "Erlaubt ist bis 1000.1 g (Einwaage 1000.0 g + 0.1 g)."},
      // Not typed key by key, the initial mass is no field typed into: the final mass is named.
      {"InitialBelowFinal", {{Dlg::kFinal3140, "900"}, {Dlg::kInitial3140, "850"}}, Dlg::kFinal3140,
       "Rückwaage [g], 31.5 - 40: Die Rückwaage liegt mehr als 0.1 g über", "", "900.0"},
  };
  for (const auto& c : cases) ExpectRefused<Dlg>(c, edit, noVerdict);
  ExpectNumberSlipsRefused<Dlg>(Dlg::kInitial3140, "Einwaage [g], 31.5 - 40",
                                {{Dlg::kInitial4050, "1000"}, {Dlg::kFinal4050, "980"}, {Dlg::kFinal3140, "792"}},
                                edit, noVerdict);
  EXPECT_EQ(record.GetField(13), "");
}

// Typed key by key, the mass typed last is the one named: here the initial
// mass, which keeps its text for correcting.
TEST(CrystallisationRefusals, TheMassTypedLastIsNamed) {
  SetEditAllowed(true);
  CVersuch record = BallastTestRecord("[VA_GS_KRISTALL|5_LE]");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    d.Type(Dlg::kFinal3140, "900");
    ui.ExpectMessageBox(IDOK, "Einwaage [g], 31.5 - 40: Die Rückwaage liegt mehr als 0.1 g über");
    d.Type(Dlg::kInitial3140, "850,5");
    EXPECT_EQ(dialog.Checks().LastNamedField(), Dlg::kInitial3140);
    EXPECT_EQ(d.Text(Dlg::kInitial3140), "850,5");
    EXPECT_EQ(d.Text(Dlg::kFinal3140), "900.0");
    EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(Dlg::kInitial3140));
  }, IDCANCEL);
  EXPECT_FALSE(EditCrystallisation(record, nullptr));
  ui.VerifyAllShown();
}

TEST(CrystallisationRefusals, AStoredImpossibleValueOpensMarkedAndUnchanged) {
  CVersuch record = BallastTestRecord("[VA_GS_KRISTALL|5_LE]");
  record.SetField(13, "|-1||1000.0|1080.0|-80.0|-8.0|1|1000.0|900.0|100.0|10.0|0|2000.0|1980.0|20.0|1.0|1|");
  SetEditAllowed(true);
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    EXPECT_EQ(d.Text(Dlg::kFinal4050), "1080.0");
    EXPECT_FALSE(dialog.Checks().Refusal(Dlg::kFinal4050).empty());
    EXPECT_EQ(dialog.Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), 0);
    // Corrected, it is judged.
    d.SetText(Dlg::kFinal4050, "980");
    EXPECT_TRUE(dialog.Checks().Refusal(Dlg::kFinal4050).empty());
    EXPECT_EQ(d.Text(Dlg::kLossPSum), "6.0");
  }, IDOK);
  const auto stored = EditCrystallisation(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, "9");
}
