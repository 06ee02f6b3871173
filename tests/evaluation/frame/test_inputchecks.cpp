// The number fields of an entry dialog on the screen: leaving a refused
// field tells it once the focus has settled, leaving it for Cancel tells
// nothing, and a relation fault is told once while it lasts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "evaluation/frame/entrydialog.h"
#include "evaluation/frame/entryform.h"
#include "evaluation/frame/inputfaults.h"
#include "platform/messagebox.h"
#include "records/strutil.h"
#include "services/appflags.h"

namespace {

// Two masses, the second never above the first.
class TwoMassesDlg : public CEntryDialog {
 public:
  enum : int { kWhole = 1001, kPart = 1002, kWholeLabel = 1101, kPartLabel = 1102 };
  TwoMassesDlg() : CEntryDialog(9990) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EntryLabel(this, kWholeLabel, "Ganzes [g]:"));
    layout->addWidget(MakeRowField(this, kWhole, false));
    layout->addWidget(EntryLabel(this, kPartLabel, "Teil [g]:"));
    layout->addWidget(MakeRowField(this, kPart, false));
    AddOkCancelRow(this, layout);
    RecomputeOnKillFocus({kWhole, kPart});
    NumberField(kWhole, {kWholeLabel});
    NumberField(kPart, {kPartLabel});
  }
  int computed = 0;

 protected:
  void Recompute() override { ++computed; }
  bool TakeResult() override { return true; }
  std::vector<FieldFault> FieldFaults() const override {
    const std::string whole = GetItemText(kWhole), part = GetItemText(kPart);
    if (whole.empty() || part.empty() || IsRefusedNumber(whole) || IsRefusedNumber(part)) return {};
    if (ParseNumber(part) > ParseNumber(whole)) return {{kPart, "Der Teil wiegt mehr als das Ganze."}};
    return {};
  }
};

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

TEST(InputChecksOnScreen, LeavingARefusedFieldTellsItOnceTheFocusHasSettled) {
  SetEditAllowed(true);
  platform::ScriptedMessageBoxes boxes;
  TwoMassesDlg dialog;
  dialog.InitDialog();
  dialog.show();
  dialog.activateWindow();
  Settle();
  if (!dialog.isActiveWindow()) GTEST_SKIP() << "the platform activates no window";
  QWidget* whole = dialog.GetDlgItem(TwoMassesDlg::kWhole);
  QWidget* part = dialog.GetDlgItem(TwoMassesDlg::kPart);

  // Leaving for Cancel says nothing: Cancel must stay possible.
  whole->setFocus();
  dialog.SetItemText(TwoMassesDlg::kWhole, "abc");
  dialog.GetDlgItem(platform::IDCANCEL)->setFocus();
  Settle();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(dialog.Checks().Refusal(TwoMassesDlg::kWhole).empty());

  // Leaving for another field tells it after the focus moved, then gives the focus back.
  whole->setFocus();
  part->setFocus();
  EXPECT_TRUE(boxes.shown().empty());
  Settle();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("Ganzes [g]: Bitte eine Zahl eingeben.", 0), 0u) << boxes.shown()[0].text;
  EXPECT_EQ(dialog.GetItemText(TwoMassesDlg::kWhole), "abc");
  EXPECT_EQ(dialog.focusWidget(), whole);

  // A relation fault is told once, on its field, while it lasts.
  dialog.SetItemText(TwoMassesDlg::kWhole, "100");
  dialog.SetItemText(TwoMassesDlg::kPart, "120");
  part->setFocus();
  whole->setFocus();
  Settle();
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, "Teil [g]: Der Teil wiegt mehr als das Ganze.");
  EXPECT_EQ(dialog.focusWidget(), part);
  whole->setFocus();
  part->setFocus();
  Settle();
  EXPECT_EQ(boxes.shown().size(), 2u);

  // OK tells it again and keeps the dialog open.
  dialog.accept();
  EXPECT_EQ(boxes.shown().size(), 3u);
  EXPECT_FALSE(dialog.ended());
  dialog.SetItemText(TwoMassesDlg::kPart, "80");
  dialog.accept();
  EXPECT_TRUE(dialog.ended());
  EXPECT_EQ(boxes.shown().size(), 3u);
}

// A computation reads a number as its field shows it once left, not as typed.
TEST(InputFaults, ANumberReadsAsItsFieldShowsIt) {
  for (const char* typed : {"2158,85", "2158.94", " 100,16 ", "1000.04"}) {
    SCOPED_TRACE(typed);
    InputFaults faults;
    std::string text = typed;
    const TypedNumber read = CheckNumberInput(faults, 0, text, 1);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(read.value, ParseNumber(text)) << text;
  }
  InputFaults faults;
  std::string refused = "12,5x";
  EXPECT_FALSE(CheckNumberInput(faults, 3, refused, 1).accepted());
  EXPECT_EQ(refused, "12,5x");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].input, 3);
}

TEST(InputFaults, ARelationSaysWhatItAllows) {
  EXPECT_EQ(AllowedText({"Einwaage", "2158.8", 2158.8, 0.1, 1}), "Erlaubt ist bis 2158.9 g (Einwaage 2158.8 g + 0.1 g).");
  // The largest value the part can show: 1 % of 1005.5 is 10.055.
  EXPECT_EQ(AllowedText({"M0", "1005.5", 1005.5, 10.055, 1, "g", "1 %", true}),
            "Erlaubt ist zusammen bis 1015.5 g (M0 1005.5 g + 1 %).");
  EXPECT_EQ(AllowedText({"Länge", "45.0", 45.0, 0.0, 1, "cm"}), "Erlaubt ist bis 45.0 cm (Länge).");
  EXPECT_EQ(AllowedText({"Einwaage", "10.00", 10.0, 0.01, 2}), "Erlaubt ist bis 10.01 g (Einwaage 10.00 g + 0.01 g).");
}

TEST(InputFaults, AFaultOfARelationIsNamedWhereItWasTyped) {
  const std::vector<FieldFault> faults = {{10, "sum", {11, 12}}, {20, "alone"}};
  EXPECT_EQ(BlameTyped(faults, 0), faults);
  EXPECT_EQ(BlameTyped(faults, 99), faults);
  const std::vector<FieldFault> typed = BlameTyped(faults, 12);
  EXPECT_EQ(typed[0].id, 12);
  EXPECT_EQ(typed[0].involved, (std::vector<int>{11, 10}));
  EXPECT_EQ(typed[1], faults[1]);
  // The faults of a computation keep the other fields of their relation.
  InputFaults computed;
  AddRelationFault(computed, 1, {2, 3}, 67006, "Teil über dem Ganzen.", "Erlaubt ist bis 1.1 g.");
  const auto fields = FieldFaultsOf(computed, [](int input) { return input == 3 ? 0 : 100 + input; });
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].id, 101);
  EXPECT_EQ(fields[0].involved, std::vector<int>{102});
  EXPECT_EQ(fields[0].reason.substr(fields[0].reason.size() - 22), "Erlaubt ist bis 1.1 g.");
}

TEST(InputFaults, ATextFieldRefusesWhatTheRecordFileCannotHold) {
  struct Case {
    const char* text;
    const char* more;
    std::string says;
  };
  const Case cases[] = {
      {"Kante abgebrochen, Ecke", "@", ""},
      {"Kante|abgebrochen @ Ecke", "@", "Die Zeichen \"|\", \"@\" können hier nicht gespeichert werden"},
      {"Kante @ Ecke", "", ""},
      {"7~8 $", "", "Die Zeichen \"~\", \"$\""},
      {"a\vb", "", "Das Zeichen Steuerzeichen U+000B kann hier nicht"},
      {"a\r\nb\nc", "", "Das Zeichen Zeilenumbruch kann hier nicht"},
      {"a\tb", "", "Das Zeichen Tabulator"},
      {"Ü ß ± µS/cm", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string reason = ForbiddenCharactersReason(c.text, c.more);
    if (c.says.empty()) EXPECT_EQ(reason, "");
    else EXPECT_EQ(reason.rfind(c.says, 0), 0u) << reason;
  }
}
