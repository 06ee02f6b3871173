// Both flakiness dialogs given what no one can have weighed: a passing mass
// above its class, an exponent, classes heavier than the test portion, each
// beyond the tolerance of two weighings; what lies within it is judged; the
// loss check above 1 %, shown red beside the fixed "< 1%".
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "evaluation/frame/ballast_record.h"
#include "evaluation/frame/refusals.h"
#include "evaluation/frame/statusmarks.h"
#include "evaluation/plattigkeit/plattigkeitdlg.h"
#include "evaluation/plattigkeit/plattigkeitgleisschotterdlg.h"
#include "records/strutil.h"
#include "services/appflags.h"

using platform::DialogDriver;
using platform::IDOK;

namespace {

CVersuch FlakinessRecord() {
  CVersuch r;
  r.SetValue(1, 0, "12-3-0101");
  r.SetField(25, "{0}{SDM-1|0/32 Kies||}{1|0.063|80}{||||}{}{[VA_PLATT|15_LE]}{}");
  return r;
}

}  // namespace

TEST(FlakinessRefusals, DialogNamesTheFieldAndStoresNothing) {
  using Dlg = CPlattigkeitDlg;
  CVersuch record = FlakinessRecord();
  const auto edit = [&record] { return EditFlakiness(record, nullptr); };
  const auto noVerdict = [](DialogDriver& d) {
    EXPECT_EQ(static_cast<Dlg&>(d.dialog()).Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), 0);
    EXPECT_EQ(d.Text(Dlg::kIndex), "");
    EXPECT_EQ(d.Text(Dlg::kFirstFli + 7), "");
  };
  const ImpossibleInput cases[] = {
      // 728 g passing a class of 500 g would give FLi 145.6 %.
      {"PassingAboveItsClass", {{Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstMi + 7, "728"}}, Dlg::kFirstMi + 7,
       "durch das Sieb hindurchgehende Masse (mi) [g], 12.5/16: Die durch das Stabsieb gehende Masse mi liegt mehr "
       "als 0.1 g über"},
      {"PassingTwoStepsAboveItsClass", {{Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstMi + 7, "500.2"}}, Dlg::kFirstMi + 7,
       "durch das Sieb hindurchgehende Masse (mi) [g], 12.5/16: Die durch das Stabsieb gehende Masse mi liegt mehr",
       "", "500.2"},
      {"ClassesMoreThanOnePercentAboveTheTestPortion",
       {{Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstMi + 7, "60"}, {Dlg::kRetained80, "10"}, {Dlg::kM0, "504.9"}}, Dlg::kM0,
       "Masse der Messprobe M0 [g]: Die Kornklassen und die verworfenen Massen liegen zusammen mehr als 1 % über",
       "die Prüfung muss wiederholt werden", "504.9"},
      // A passing mass is part of its class: without the class it is part of nothing.
      {"PassingWithoutItsClass", {{Dlg::kFirstRi + 6, "500"}, {Dlg::kFirstMi + 7, "60"}}, Dlg::kFirstMi + 7,
       "durch das Sieb hindurchgehende Masse (mi) [g], 12.5/16: Zu der durch das Stabsieb gehenden Masse mi fehlt die "
       "Masse Ri ihrer Kornklasse.",
       "Erlaubt ist mi nur mit Ri: bitte Ri eintragen oder mi leeren."},
  };
  for (const auto& c : cases) ExpectRefused<Dlg>(c, edit, noVerdict);
  ExpectNumberSlipsRefused<Dlg>(Dlg::kFirstRi + 3, "Masse (Ri) der Kornklasse di/Di [g], 31.5/40",
                                {{Dlg::kFirstRi + 7, "500"}, {Dlg::kFirstMi + 7, "60"}}, edit, noVerdict);
  ExpectNumberSlipsRefused<Dlg>(Dlg::kPassing4, "Masse des Durchgangs durch das 4-mm-Sieb [g]", {}, edit, noVerdict);
}

TEST(FlakinessRefusals, ALossCheckAboveOnePercentIsRedAndTheVerdictStays) {
  using Dlg = CPlattigkeitDlg;
  CVersuch record = FlakinessRecord();
  SetEditAllowed(true);
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    d.SetText(Dlg::kFirstRi + 7, "500");
    d.SetText(Dlg::kFirstMi + 7, "60");
    d.SetText(Dlg::kM0, "598");
    EXPECT_EQ(d.Text(Dlg::kLossCheck), "16.4");
    EXPECT_EQ(dialog.ItemColor(Dlg::kLossCheck), platform::RGB(255, 0, 0));
    EXPECT_NE(dialog.GetDlgItem(Dlg::kLossCheck)->toolTip().toStdString().find("wiederholen"), std::string::npos);
    EXPECT_EQ(dialog.Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), kMarkMet);
    d.SetText(Dlg::kM0, "504");
    EXPECT_EQ(d.Text(Dlg::kLossCheck), "0.8");
    EXPECT_FALSE(dialog.ItemColor(Dlg::kLossCheck).has_value());
    EXPECT_TRUE(dialog.GetDlgItem(Dlg::kLossCheck)->toolTip().isEmpty());
    d.SetText(Dlg::kM0, "600");
  }, IDOK);
  const auto stored = EditFlakiness(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, "8");
}

// Within the tolerance nothing is told: the index is judged and OK stores it.
TEST(FlakinessRefusals, WithinTheToleranceTheDialogJudgesAndStores) {
  using Dlg = CPlattigkeitDlg;
  struct Case {
    const char* name;
    const char* ri;
    const char* mi;
    const char* m0;
    const char* lossCheck;
    const char* index;
  };
  const Case cases[] = {
      {"PassingOneStepAboveItsClass", "500", "500.1", "", "", "100"},
      {"ClassesOnePercentAboveTheTestPortion", "505", "60", "500", "-1.0", "12"},
      // A stored record with a loss check of -0.1 opens with its index and can be confirmed.
      {"LossCheckOfMinusPointOne", "1001.0", "60.0", "1000.0", "-0.1", "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVersuch record = FlakinessRecord();
    SetEditAllowed(true);
    platform::TestUi ui;
    ui.ExpectDialog(Dlg::kTemplateId, [&c](DialogDriver& d) {
      auto& dialog = static_cast<Dlg&>(d.dialog());
      d.SetText(Dlg::kFirstRi + 7, c.ri);
      d.SetText(Dlg::kFirstMi + 7, c.mi);
      d.SetText(Dlg::kM0, c.m0);
      EXPECT_EQ(d.Text(Dlg::kIndex), c.index);
      EXPECT_EQ(d.Text(Dlg::kLossCheck), c.lossCheck);
      EXPECT_NE(dialog.Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), 0);
      EXPECT_EQ(dialog.Checks().LastNamedField(), 0);  // nothing told
    }, IDOK);
    const auto stored = EditFlakiness(record, nullptr);
    ui.VerifyAllShown();
    ASSERT_TRUE(stored);
    EXPECT_EQ(StrGetField(stored->resultText, '|', 6), c.index);
    EXPECT_NE(stored->status, "0");
  }

  // Stored so, the record opens with its index and no mark, and OK keeps it.
  CVersuch record = FlakinessRecord();
  record.SetField(23, "1000.0|@@@@@@@1001.0@@@@@@|@@@@@@@60.0@@@@@@|@@@@@@@6.0@@@@@@|1001.0|60.0|6|-0.1||15_LE||||");
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    EXPECT_EQ(d.Text(Dlg::kIndex), "6");
    EXPECT_EQ(dialog.Checks().Refusal(Dlg::kM0), "");
    EXPECT_EQ(dialog.Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), kMarkMet);
  }, IDOK);
  const auto again = EditFlakiness(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, "8");
}

// The class mass typed last takes the classes over the test portion: it is
// named and marked, keeps its text, and the message says what is allowed;
// M0, typed before, stays as it is.
TEST(FlakinessRefusals, TheClassMassTypedIsNamedNotTheTestPortion) {
  using Dlg = CPlattigkeitDlg;
  SetEditAllowed(true);
  CVersuch record = FlakinessRecord();
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    d.Type(Dlg::kM0, "1000");
    d.Type(Dlg::kFirstRi + 7, "500");
    d.Type(Dlg::kFirstRi + 6, "400");
    ui.ExpectMessageBox(IDOK, "Masse (Ri) der Kornklasse di/Di [g], 10/12.5: Die Kornklassen und die verworfenen");
    d.Type(Dlg::kFirstRi + 8, "120,5");
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_NE(ui.shown().back().text.find("Erlaubt ist zusammen bis 1010.0 g (M0 1000.0 g + 1 %)."),
              std::string::npos)
        << ui.shown().back().text;
    EXPECT_EQ(dialog.Checks().LastNamedField(), Dlg::kFirstRi + 8);
    EXPECT_TRUE(dialog.Checks().Refusal(Dlg::kM0).empty());
    EXPECT_EQ(d.Text(Dlg::kFirstRi + 8), "120,5");
    EXPECT_EQ(d.Text(Dlg::kM0), "1000.0");
    // Typed again within 1 %, it is judged.
    d.Type(Dlg::kFirstRi + 8, "110");
    EXPECT_TRUE(dialog.Checks().Refusal(Dlg::kFirstRi + 8).empty());
    EXPECT_EQ(d.Text(Dlg::kM1), "1010.0");
  }, platform::IDCANCEL);
  EXPECT_FALSE(EditFlakiness(record, nullptr));
  ui.VerifyAllShown();
}

// A new record's dialog, opened before anything is typed, shows no face
// beside its requirement: there is no index to judge.
TEST(FlakinessRefusals, AnEmptyDialogShowsNoFace) {
  using Dlg = CPlattigkeitDlg;
  CVersuch record = FlakinessRecord();
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    EXPECT_EQ(d.Text(Dlg::kRequirement), "<= 15");
    EXPECT_EQ(d.Text(Dlg::kIndex), "");
    EXPECT_EQ(dialog.Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), 0);
  }, IDOK);
  const auto stored = EditFlakiness(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, "0");
}

// A filled table cleared row by row from the keyboard on the screen, Ri
// before mi, mi before Ri, or the Ri column before the mi column: no message
// interrupts (a passing mass left without its class is marked, and told on
// OK), every key lands in the field it was typed for, and OK stores the
// empty table.
TEST(FlakinessRefusals, ClearingTheRowsInAnyOrderTellsNothingAndLosesNoKey) {
  using Dlg = CPlattigkeitDlg;
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  const Step clear[] = {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}};
  const Step tab{Qt::Key_Tab, Qt::NoModifier}, back{Qt::Key_Backtab, Qt::ShiftModifier};
  // The keys of each order, from the focus it starts in.
  std::vector<Step> riFirst, miFirst, columns;
  for (int row = 0; row < kFlakinessRows; ++row) {
    for (int field = 0; field < 2; ++field) {  // Ri, then mi
      riFirst.insert(riFirst.end(), std::begin(clear), std::end(clear));
      riFirst.push_back(tab);
    }
    miFirst.insert(miFirst.end(), std::begin(clear), std::end(clear));
    miFirst.push_back(back);
    miFirst.insert(miFirst.end(), std::begin(clear), std::end(clear));
    miFirst.insert(miFirst.end(), {tab, tab, tab});
  }
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < kFlakinessRows; ++row) {
      columns.insert(columns.end(), std::begin(clear), std::end(clear));
      columns.insert(columns.end(), {tab, tab});
    }
  const struct {
    const char* name;
    int start;
    const std::vector<Step>* keys;
    int mi0From;  // after so many keys the mi column is clicked into (0: never)
  } orders[] = {{"RiBeforeMi", Dlg::kFirstRi, &riFirst, 0},
                {"MiBeforeRi", Dlg::kFirstMi, &miFirst, 0},
                {"RiColumnBeforeMiColumn", Dlg::kFirstRi, &columns, kFlakinessRows * 4}};
  std::string field = "12000.0|";
  for (int row = 0; row < kFlakinessRows; ++row) field += "900.0@";
  field += "|";
  for (int row = 0; row < kFlakinessRows; ++row) field += "100.0@";
  field += "||||||15_LE||||";
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    SetEditAllowed(true);
    CVersuch record = FlakinessRecord();
    record.SetField(23, field);
    platform::TestUi ui;
    ui.ExpectDialog(Dlg::kTemplateId, [&order](DialogDriver& d) {
      d.dialog().show();
      QApplication::setActiveWindow(&d.dialog());
      d.dialog().GetDlgItem(order.start)->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      int sent = 0;
      for (const Step& step : *order.keys) {
        if (order.mi0From && sent++ == order.mi0From) {
          d.dialog().GetDlgItem(Dlg::kFirstMi)->setFocus(Qt::OtherFocusReason);
          QApplication::processEvents();
        }
        QKeyEvent press(QEvent::KeyPress, step.key, step.modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::processEvents();  // what the screen would show between two keys
      }
      for (int row = 0; row < kFlakinessRows; ++row) {
        EXPECT_EQ(d.Text(Dlg::kFirstRi + row), "") << row;
        EXPECT_EQ(d.Text(Dlg::kFirstMi + row), "") << row;
      }
      EXPECT_EQ(static_cast<Dlg&>(d.dialog()).Checks().LastNamedField(), 0);  // nothing told
      d.dialog().hide();
    }, IDOK);
    const auto stored = EditFlakiness(record, nullptr);
    ui.VerifyAllShown();
    ASSERT_TRUE(stored);
    EXPECT_EQ(StrGetField(stored->resultText, '|', 1), std::string(kFlakinessRows, '@'));
    EXPECT_EQ(StrGetField(stored->resultText, '|', 2), std::string(kFlakinessRows, '@'));
  }

  // A class cleared and its passing mass left: marked, and told once, on OK.
  SetEditAllowed(true);
  CVersuch record = FlakinessRecord();
  record.SetField(23, field);
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    auto& dialog = static_cast<Dlg&>(d.dialog());
    d.dialog().show();
    QApplication::setActiveWindow(&d.dialog());
    const auto clear = [&d](int id) {
      d.Key(id, Qt::Key_A, Qt::ControlModifier);
      d.Key(id, Qt::Key_Delete, Qt::NoModifier);
    };
    clear(Dlg::kFirstRi + 4);
    d.Type(Dlg::kM0, "12000");
    QApplication::processEvents();
    EXPECT_EQ(dialog.Checks().LastNamedField(), 0);
    EXPECT_NE(dialog.Checks().Refusal(Dlg::kFirstMi + 4), "");
    ui.ExpectMessageBox(IDOK, "Zu der durch das Stabsieb gehenden Masse mi fehlt die Masse Ri ihrer Kornklasse.");
    d.dialog().accept();
    EXPECT_FALSE(d.dialog().ended());
    clear(Dlg::kFirstMi + 4);
    d.dialog().hide();
  }, IDOK);
  ASSERT_TRUE(EditFlakiness(record, nullptr));
  ui.VerifyAllShown();
}

TEST(BallastFlakinessRefusals, DialogNamesTheFieldAndStoresNothing) {
  using Dlg = CPlattigkeitGleisschotterDlg;
  CVersuch record = BallastTestRecord("[VA_GS_PLATTIGKEIT|20_LE]");
  const auto edit = [&record] { return EditBallastFlakiness(record, nullptr); };
  const auto noVerdict = [](DialogDriver& d) {
    EXPECT_EQ(static_cast<Dlg&>(d.dialog()).Item<CStatusMark>(Dlg::kStatusMark)->MarkShown(), 0);
    EXPECT_EQ(d.Text(Dlg::kShare), "");
  };
  const ImpossibleInput cases[] = {
      {"BarMassAboveItsClass",
       {{Dlg::kTotal4050, "1000"}, {Dlg::kTotal3140, "800"}, {Dlg::kPart3140, "120"}, {Dlg::kPart4050, "1456"}},
       Dlg::kPart4050,
       "Gewicht der Körner Siebung mit Stabsieben [g], 40 - 50: Die Masse der Körner liegt mehr als 0.1 g über"},
      {"BarMassTwoStepsAboveItsClass",
       {{Dlg::kTotal4050, "1000"}, {Dlg::kTotal3140, "800"}, {Dlg::kPart3140, "120"}, {Dlg::kPart4050, "1000.2"}},
       Dlg::kPart4050, "Gewicht der Körner Siebung mit Stabsieben [g], 40 - 50: Die Masse der Körner liegt mehr",
       "", "1000.2"},
  };
  for (const auto& c : cases) ExpectRefused<Dlg>(c, edit, noVerdict);
  ExpectNumberSlipsRefused<Dlg>(Dlg::kTotal3140, "Gesamtgewicht der Körner [g], 31.5 - 40",
                                {{Dlg::kTotal4050, "1000"}, {Dlg::kPart4050, "150"}, {Dlg::kPart3140, "120"}}, edit,
                                noVerdict);
}
