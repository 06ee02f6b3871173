// Every entry dialog computes from what its fields show: the readings of a
// working day, typed key by key in every order, recomputed and reopened, give
// one result per dialog. The tie texts come from the number normaliser the
// fields use, so that they hold however it rounds a half.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "evaluation/alkali/alkalidlg.h"
#include "evaluation/bruchflaechigkeit/bruchflaechigkeitdlg.h"
#include "evaluation/fliesskoeffizient/fliesskoefizientdlg.h"
#include "evaluation/frame/ballast_record.h"
#include "evaluation/frame/statusmarks.h"
#include "evaluation/frame/typing_orders.h"
#include "evaluation/kristallisation/kristallisationdlg.h"
#include "evaluation/laenger100/laenger100dlg.h"
#include "evaluation/plattigkeit/plattigkeitdlg.h"
#include "evaluation/plattigkeit/plattigkeitgleisschotterdlg.h"
#include "evaluation/reinheit/reinheitgsdlg.h"
#include "evaluation/wassergehalt/wassergehaltdlg.h"
#include "records/strutil.h"

using platform::DialogDriver;

namespace {

// The texts of the controls, joined.
std::string Texts(DialogDriver& d, std::initializer_list<int> ids) {
  // Each text is followed by |, so every expected look string ends each control's text with |, as
  // in 30.4|21|22|.
  std::string out;
  for (int id : ids) out += d.Text(id) + "|";
  return out;
}

int Mark(DialogDriver& d, int id) { return d.dialog().Item<CStatusMark>(id)->MarkShown(); }

}  // namespace

TEST(TypingOrders, Crystallisation) {
  using Dlg = CKristallisationDlg;
  const CVersuch record = BallastTestRecord("");
  const DialogLook look = [](DialogDriver& d) {
    return Texts(d, {Dlg::kSumInitial, Dlg::kSumFinal, Dlg::kLossG4050, Dlg::kLossP4050, Dlg::kLossG3140,
                     Dlg::kLossP3140, Dlg::kLossGSum, Dlg::kLossPSum, Dlg::kShare}) +
           std::to_string(Mark(d, Dlg::kStatusMark));
  };
  // Only the first pair varies; the second is always 1000 and 980, a loss of 20.0 g or 2.0 %.
  const auto masses = [](const char* i4050, const char* f4050) {
    return std::vector<std::pair<int, std::string>>{
        {Dlg::kInitial4050, i4050}, {Dlg::kFinal4050, f4050}, {Dlg::kInitial3140, "1000"}, {Dlg::kFinal3140, "980"}};
  };
  // Shown one step apart, the sums are 1000 + 100.2 = 1100.2 and 980 + 100.3 = 1080.3, a loss of
  // 19.9 g, or 19.9 / 1100.2 × 100 ≈ 1.8 %. With a gain of one step, 19.9 / 2000.0 × 100 ≈ 1.0 %,
  // and the first pair loses 0.0.
  const TypedReading readings[] = {
      // 2158.85 and 2158.94: typed 0.09 g apart, shown one step apart at most.
      {"TiesOfTheShownPrecision", masses("2158,85", "2158,94")},
      // 100.16 and 100.29: typed 0.13 g apart, shown 100.2 and 100.3.
      {"ShownOneStepApart", masses("100,16", "100,29"), false,
       "1100.2|1080.3|0.0|0.0|20.0|2.0|19.9|1.8|1.8|" + std::to_string(kMarkMet)},
      {"GainOfOneStep", masses("1000", "1000.1"), false,
       "2000.0|1980.1|0.0|0.0|20.0|2.0|19.9|1.0|1.0|" + std::to_string(kMarkMet)},
      {"GainOfTwoSteps", masses("1000", "1000,2"), true},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_GS_KRISTALL", EditCrystallisation, look);
}

TEST(TypingOrders, CrystallisationGainWithinTheStepIsALossOfNothing) {
  using Dlg = CKristallisationDlg;
  // These tests have no fixture, so editing is switched on here before the dialog opens.
  SetEditAllowed(true);
  CVersuch record = BallastTestRecord("");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.Type(Dlg::kInitial4050, "1000");
    d.Type(Dlg::kFinal4050, "1000,1");
    // Not "-0.1" g and "-0.0" %: the final mass is the initial one, read a step apart.
    EXPECT_EQ(d.Text(Dlg::kLossG4050), "0.0");
    EXPECT_EQ(d.Text(Dlg::kLossP4050), "0.0");
  }, platform::IDOK);
  // The editing function runs the scripted dialog itself; the result is checked only after
  // VerifyAllShown has confirmed that the dialog appeared.
  const auto result = EditCrystallisation(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(result);
  // The stored result text carries the same zeroes in its parts 5 and 6.
  EXPECT_EQ(StrGetField(result->resultText, '|', 5) + " " + StrGetField(result->resultText, '|', 6), "0.0 0.0");
}

// For passing one step above its class, 500.0 retained and 500.1 passing show 100.0 and an index
// of 100; that is beyond 15, so the mark is not met.
TEST(TypingOrders, Flakiness) {
  using Dlg = CPlattigkeitDlg;
  CVersuch record;
  record.SetValue(1, 0, "12-3-0101");
  // The material definition gives VA_PLATT the requirement 15_LE, which the marks in the looks are
  // judged against.
  record.SetField(25, "{0}{SDM-1|0/32 Kies||}{1|0.063|80}{||||}{}{[VA_PLATT|15_LE]}{}");
  const DialogLook look = [](DialogDriver& d) {
    // The look includes the loss check's tooltip, so a change in it also counts as a different
    // result.
    return Texts(d, {Dlg::kDiscarded, Dlg::kM1, Dlg::kM2, Dlg::kIndex, Dlg::kLossCheck, Dlg::kFirstFli + 6,
                     Dlg::kFirstFli + 7}) +
           std::to_string(Mark(d, Dlg::kStatusMark)) + "|" +
           d.dialog().GetDlgItem(Dlg::kLossCheck)->toolTip().toStdString();
  };
  // For the test portion, M1 = 500 + 490 = 990.0, the index is 60 / 990 × 100 ≈ 6 and the loss
  // check is 10.0 of 1000.0, or 1.0. For one percent above, M1 = 600 + 405 = 1005.0, the index is
  // 60 / 1005 ≈ 6 and row 7 gives 60 / 600 = 10.0.
  const TypedReading readings[] = {
      // M0 typed 1000.04 shows 1000.0: the loss check 1.0 is no more than 1 %.
      {"TestPortionAsShown",
       {{Dlg::kM0, "1000,04"}, {Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstRi + 6, "490"}, {Dlg::kFirstMi + 7, "60"}},
       false, "|990.0|60.0|6|1.0||12.0|" + std::to_string(kMarkMet) + "|"},
      {"ClassesOnePercentAbove",
       {{Dlg::kM0, "1000"}, {Dlg::kFirstRi + 7, "600"}, {Dlg::kFirstRi + 6, "405"}, {Dlg::kPassing4, "5"},
        {Dlg::kFirstMi + 7, "60"}},
       false, "5.0|1005.0|60.0|6|-1.0||10.0|" + std::to_string(kMarkMet) + "|"},
      {"ClassesMoreThanOnePercentAbove", {{Dlg::kM0, "1000"}, {Dlg::kFirstRi + 7, "600"}, {Dlg::kFirstRi + 6, "410,1"},
                                          {Dlg::kFirstMi + 7, "60"}}, true},
      {"PassingOneStepAboveItsClass", {{Dlg::kFirstRi + 7, "500,04"}, {Dlg::kFirstMi + 7, "500,14"}}, false,
       "|500.0|500.1|100|||100.0|" + std::to_string(kMarkNotMet) + "|"},
      {"PassingTwoStepsAboveItsClass", {{Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstMi + 7, "500,2"}}, true},
      // Nothing passed the bar sieves: an index of 0.
      {"EveryPassingMassZero",
       {{Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstRi + 6, "400"}, {Dlg::kFirstMi + 7, "0"}, {Dlg::kFirstMi + 6, "0"}},
       false, "|900.0|0.0|0||0.0|0.0|" + std::to_string(kMarkMet) + "|"},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_PLATT", EditFlakiness, look);
}

TEST(TypingOrders, CrushedSurfaces) {
  using Dlg = CGeo_b_BruchflaechigkeitDlg;
  CVersuch record;
  record.SetValue(1, 0, "12-3-0301");
  record.SetField(25, "{0}{3-1|Edelsplitt 4/16||||}{1|0.063|31.5}{Brechkorn|DIN EN 12620|WPK||}{}"
                      "{[VA_BRUCH|90_GE|3_LE||8/16|||]}{}");
  // The look notes red when the first deviation is drawn in pure red, and repeat when the warning
  // shows; none of the expected looks has either.
  const DialogLook look = [](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    const auto red = dialog.ItemColor(Dlg::kFirstAbweich);
    return Texts(d, {Dlg::kFirstSumme, Dlg::kFirstAbweich, Dlg::kResult, Dlg::kResult + 3, Dlg::kResultGt50}) +
           (red && *red == platform::RGB(255, 0, 0) ? "red" : "") + "|" + (d.IsVisible(Dlg::kWarning) ? "repeat" : "");
  };
  // One row of the first class, with the given einwaage, M1 fixed at 1450 and the four sorted
  // masses.
  const auto row = [](const char* einwaage, const char* mtc, const char* mpc, const char* mop, const char* mtr) {
    return std::vector<std::pair<int, std::string>>{{Dlg::kFirstEinwaage, einwaage}, {Dlg::kFirstM1, "1450"},
                                                    {Dlg::MassId(0, kMtc), mtc},     {Dlg::MassId(0, kMpc), mpc},
                                                    {Dlg::MassId(0, kMop), mop},     {Dlg::MassId(0, kMtr), mtr}};
  };
  // Read as typed, 600 + 300 + 100 + 10.3 = 1010.3, and the deviation is (1000.4 − 1010.3) /
  // 1000.4 × 100 ≈ −0.99. Just within, 505.4 against 500.4 gives ≈ −1.00. One step above or below
  // 502.4 gives −0.02 or 0.02.
  const TypedReading readings[] = {
      // 1010.3 g sorted out of 1000.4 g: within 1 %.
      {"EinwaageAsRead", row("1000,4", "600", "300", "100", "10,3"), false, "1010.3|-0.99|59|1|89||"},
      {"ClassesJustWithinOnePercent", row("500,4", "400", "100", "5", "0,4"), false, "505.4|-1.00|79|0|99||"},
      // A gain or a loss of one step is no reason to repeat the test.
      {"SumOneStepAbove", row("502,4", "400", "100", "2", "0,5"), false, "502.5|-0.02|80|0|100||"},
      {"SumOneStepBelow", row("502,4", "400", "100", "2", "0,3"), false, "502.3|0.02|80|0|100||"},
      {"ClassesMoreThanOnePercentAbove", row("500", "400", "100", "5", "0,1"), true},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_BRUCH", EditCrushedSurfaces, look);
}

TEST(TypingOrders, FlowCoefficient) {
  using Dlg = CFliesskoefizientDlg;
  CVersuch record;
  record.SetValue(1, 0, "12-3-0401");
  const DialogLook look = [](DialogDriver& d) { return Texts(d, {Dlg::kEcse, Dlg::kEcsm, Dlg::kEcs}); };
  // The expected 22 is the same worked value the next test checks key by key.
  const TypedReading readings[] = {
      {"ReferenceTimeAsRead", {{Dlg::kEcse, "30,4"}, {Dlg::kFirstTime, "20,4"}, {Dlg::kFirstTime + 1, "21,0"}}, false,
       "30.4|21|22|"},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_FLIESSK", EditFlowCoefficient, look);
}

TEST(TypingOrders, FlowCoefficientOfTheWorkedExample) {
  using Dlg = CFliesskoefizientDlg;
  SetEditAllowed(true);
  CVersuch record;
  record.SetValue(1, 0, "12-3-0401");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.Type(Dlg::kFirstTime, "20,4");
    d.Type(Dlg::kFirstTime + 1, "21,0");
    d.Type(Dlg::kEcse, "30,4");
    // 32 - 30.4 + 20.7 = 22.3
    EXPECT_EQ(d.Text(Dlg::kEcse), "30.4");
    EXPECT_EQ(d.Text(Dlg::kEcs), "22");
    d.Type(Dlg::kEcse, "30");
    // With 30: 32 − 30 + 20.7 = 22.7, shown as 23.
    EXPECT_EQ(d.Text(Dlg::kEcs), "23");
    // The value is typed back to 30.4 before OK, so 30.4 and 22 are what get stored.
    d.Type(Dlg::kEcse, "30.4");
  }, platform::IDOK);
  const auto result = EditFlowCoefficient(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(result);
  StoreTestEntryResult(record, *FindEntryKind("VA_FLIESSK"), *result);
  // Storing puts the reference time into part 11 and the coefficient into part 5 of field 13.
  EXPECT_EQ(record.GetValue(13, 11), "30.4");
  EXPECT_EQ(record.GetValue(13, 5), "22");
}

TEST(TypingOrders, BallastPurity) {
  using Dlg = CReinheitGSDlg;
  const CVersuch record = BallastTestRecord("[VA_GS_REINHEIT|1_LE]", "1000.0");
  const DialogLook look = [](DialogDriver& d) {
    return Texts(d, {Dlg::kFirstShare, Dlg::kFirstShare + 1, Dlg::kSumMasses, Dlg::kSumShares}) +
           std::to_string(Mark(d, Dlg::kStatusMark));
  };
  // 999.96 and 0.14 show as 1000.0 and 0.1, which sum to 1000.1; the shares show 100.0 and 0.0.
  const TypedReading readings[] = {
      {"OneStepAboveTheSample", {{Dlg::kFirstMass, "999,96"}, {Dlg::kFirstMass + 1, "0,14"}}, false,
       "100.0|0.0|1000.1|100.0|" + std::to_string(kMarkNotMet)},
      {"TwoStepsAboveTheSample", {{Dlg::kFirstMass, "1000"}, {Dlg::kFirstMass + 1, "0,2"}}, true},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_GS_REINHEIT", EditBallastPurity, look);
}

TEST(TypingOrders, GrainsLongerThan100AndBallastClasses) {
  // One record carries the requirements of both ballast dialogs tested below.
  const CVersuch record = BallastTestRecord("[VA_100MM|1_LE][VA_GS_PLATTIGKEIT|20_LE]", "1000.0");
  {
    using Dlg = CLaenger100Dlg;
    const DialogLook look = [](DialogDriver& d) { return Texts(d, {Dlg::kMass, Dlg::kShare}); };
    // 1000.14 shows as 1000.1, and its share as 100.0.
    const TypedReading readings[] = {
        {"OneStepAboveTheSample", {{Dlg::kMass, "1000,14"}}, false, "1000.1|100.0|"},
        {"TwoStepsAboveTheSample", {{Dlg::kMass, "1000,2"}}, true},
    };
    for (const TypedReading& reading : readings)
      ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_100MM", EditGrains100, look);
  }
  {
    using Dlg = CPlattigkeitGleisschotterDlg;
    const DialogLook look = [](DialogDriver& d) {
      return Texts(d, {Dlg::kSumTotals, Dlg::kSumParts, Dlg::kShare}) + std::to_string(Mark(d, Dlg::kStatusMark));
    };
    const TypedReading readings[] = {
        {"TiesOfTheShownPrecision", {{Dlg::kTotal4050, "150,85"}, {Dlg::kPart4050, "150,94"},
                                     {Dlg::kTotal3140, "800"}, {Dlg::kPart3140, "120"}}},
        {"TwoStepsAboveItsClass", {{Dlg::kTotal4050, "150"}, {Dlg::kPart4050, "150,2"}}, true},
    };
    for (const TypedReading& reading : readings)
      ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_GS_PLATTIGKEIT", EditBallastFlakiness, look);
  }
}

TEST(TypingOrders, AlkaliResidueWithinItsStepIsJudged) {
  using Dlg = CAlkaliDlg;
  CVersuch record;
  record.SetValue(1, 0, "12-3-0102");
  record.SetField(25, "{0}{3-2404110910001|Kiessand 0/32|||2024-04-11 08:00|}{1|0.063|31.5}{}{}{[VA_ALKALI|2|2]}{}");
  record.SetField(27, "2450.0;820.0;1130.0;1560.0;2340.0;2890.0;0.0||||");
  // The look joins two cells of column 2 with kOverallO and the MarkId texts of column 2's
  // kClassRows rows.
  const DialogLook look = [](DialogDriver& d) {
    std::string marks;
    for (int k = 0; k < kClassRows; ++k) marks += d.Text(Dlg::MarkId(2, k)) + ",";
    return Texts(d, {Dlg::CellId(2, kOpalineNaoh), Dlg::CellId(2, kOpalineNaohShare), Dlg::kOverallO}) + marks;
  };
  // A residue of 100.1 from a sample of 100.0 is one step above and shows 0.00 and 0.0 rather than
  // a negative value; only the first row is marked X.
  const TypedReading readings[] = {
      {"ResidueOneStepAbove", {{Dlg::CellId(2, kUnreactive), "985"}, {Dlg::CellId(2, kFlint), "5"},
                               {Dlg::CellId(2, kOpaline), "10"}, {Dlg::CellId(2, kNaohSample), "100,0"},
                               {Dlg::CellId(2, kNaohResidue), "100,1"}},
       false, "0.00|0.0|E I-O|X,,,,,,"},
      {"ResidueTwoStepsAbove", {{Dlg::CellId(2, kNaohSample), "100,0"}, {Dlg::CellId(2, kNaohResidue), "100,2"}},
       true},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_ALKALI", EditAlkaliConstituents, look);
}

TEST(TypingOrders, WaterContent) {
  using Dlg = CWassergehaltDlg;
  CVersuch record;
  record.SetValue(1, 0, "12-3-0601");
  const DialogLook look = [](DialogDriver& d) { return Texts(d, {Dlg::kWater}); };
  // 1000.04 and 1000.14 show as 1000.0 and 1000.1; a dry mass one step above the wet one gives a
  // water content of 0.0, not a negative one.
  const TypedReading readings[] = {
      {"DryOneStepAbove", {{Dlg::kWet, "1000,04"}, {Dlg::kDry, "1000,14"}}, false, "0.0|"},
      {"DryTwoStepsAbove", {{Dlg::kWet, "1000"}, {Dlg::kDry, "1000,2"}}, true},
  };
  for (const TypedReading& reading : readings)
    ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_WASSERG", EditWaterContent, look);
}
