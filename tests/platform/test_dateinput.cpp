// Date fields: what a lab types is the date taken (the reading on its own,
// then key by key into the real field on the screen, after Tab and over a
// selection), the impossible dates refused with the text kept, the arrow
// keys and the calendar, and OK that takes the typed date first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>

#include "platform/dateinput.h"
#include "platform/datetime.h"
#include "platform/datetimectrl.h"
#include "platform/dialog.h"

using namespace platform;

namespace {

const QDate kToday(2026, 12, 12);

TEST(TypedDate, TheFormsALabTypes) {
  struct Case {
    const char* typed;
    QDate date;  // invalid: refused
    DateRefusal refusal;
  };
  const Case cases[] = {
      {"15.03.2027", QDate(2027, 3, 15), DateRefusal::kNone},
      {"1.1.2027", QDate(2027, 1, 1), DateRefusal::kNone},
      {"01.1.27", QDate(2027, 1, 1), DateRefusal::kNone},
      {"1.1.27", QDate(2027, 1, 1), DateRefusal::kNone},    // two digits: this century
      {"31.12.99", QDate(2099, 12, 31), DateRefusal::kNone},
      {" 20.12.2026 ", QDate(2026, 12, 20), DateRefusal::kNone},
      {"15032027", QDate(2027, 3, 15), DateRefusal::kNone},  // the digits alone
      {"150327", QDate(2027, 3, 15), DateRefusal::kNone},
      {"29.02.2028", QDate(2028, 2, 29), DateRefusal::kNone},
      {"29.02.2027", {}, DateRefusal::kNoSuchDay},
      {"31.04.2027", {}, DateRefusal::kNoSuchDay},
      {"32.12.2026", {}, DateRefusal::kNoSuchDay},
      {"10.13.2026", {}, DateRefusal::kNoSuchDay},
      {"0.5.2026", {}, DateRefusal::kNoSuchDay},
      {"", {}, DateRefusal::kNotADate},
      {"20.12.", {}, DateRefusal::kNotADate},
      {"20.12.026", {}, DateRefusal::kNotADate},
      {"20/12/2026", {}, DateRefusal::kNotADate},
      {"2026-12-20", {}, DateRefusal::kNotADate},
      {"1.1.2O27", {}, DateRefusal::kNotADate},
      {"123.1.2027", {}, DateRefusal::kNotADate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedDate read = ReadTypedDate(QString::fromUtf8(c.typed), kToday);
    EXPECT_EQ(read.refusal, c.refusal);
    EXPECT_EQ(read.date, c.date);
  }
  // The range of a field: its ends are in, beyond them refused.
  const YearRange archive{1998, 2065};
  EXPECT_EQ(ReadTypedDate("01.01.1998", kToday, archive).date, QDate(1998, 1, 1));
  EXPECT_EQ(ReadTypedDate("31.12.2065", kToday, archive).date, QDate(2065, 12, 31));
  EXPECT_EQ(ReadTypedDate("31.12.1997", kToday, archive).refusal, DateRefusal::kYearOutside);
  EXPECT_EQ(ReadTypedDate("15.03.2207", kToday, archive).refusal, DateRefusal::kYearOutside);
  // An impossible day is told as such, whatever its year.
  EXPECT_EQ(ReadTypedDate("30.02.2207", kToday, archive).refusal, DateRefusal::kNoSuchDay);
}

TEST(TypedDate, ArrowsStepOnePartWithoutCarrying) {
  EXPECT_EQ(DatePartAt("12.12.2026", 0), DatePart::kDay);
  EXPECT_EQ(DatePartAt("12.12.2026", 2), DatePart::kDay);
  EXPECT_EQ(DatePartAt("12.12.2026", 3), DatePart::kMonth);
  EXPECT_EQ(DatePartAt("12.12.2026", 5), DatePart::kMonth);
  EXPECT_EQ(DatePartAt("12.12.2026", 6), DatePart::kYear);
  EXPECT_EQ(DatePartAt("12.12.2026", 10), DatePart::kYear);
  struct Case {
    QDate from;
    DatePart part;
    int steps;
    QDate to;
  };
  const Case cases[] = {
      {QDate(2026, 12, 12), DatePart::kDay, 1, QDate(2026, 12, 13)},
      {QDate(2026, 1, 31), DatePart::kDay, 1, QDate(2026, 1, 31)},   // stays in its month
      {QDate(2026, 1, 1), DatePart::kDay, -1, QDate(2026, 1, 1)},
      {QDate(2026, 1, 31), DatePart::kMonth, 1, QDate(2026, 2, 28)},  // the month's last day
      {QDate(2026, 12, 31), DatePart::kMonth, 1, QDate(2026, 12, 31)},
      {QDate(2028, 2, 29), DatePart::kYear, 1, QDate(2029, 2, 28)},
      {QDate(2026, 12, 12), DatePart::kYear, -1, QDate(2025, 12, 12)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepDate(c.from, c.part, c.steps), c.to) << c.from.toString().toStdString() << " " << c.steps;
  const YearRange archive{1998, 2065};
  EXPECT_EQ(StepDate(QDate(2065, 6, 1), DatePart::kYear, 1, archive), QDate(2065, 6, 1));
  // A stored date outside the range: only its year steps, into the range.
  EXPECT_EQ(StepDate(QDate(1997, 6, 1), DatePart::kDay, 1, archive), QDate(1997, 6, 1));
  EXPECT_EQ(StepDate(QDate(1997, 6, 1), DatePart::kYear, 1, archive), QDate(1998, 6, 1));
}

// ---------------------------------------------------------------- the field on the screen

std::time_t Noon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// A field before the date field, the date field with its label, OK and Cancel.
class DateDialog : public Dialog {
 public:
  enum : int { kBefore = 1001, kDate = 1002, kLabel = 1003 };
  DateDialog() : Dialog(9991) {
    auto* layout = new QVBoxLayout(this);
    before = new QLineEdit(this);
    SetControlId(before, kBefore);
    auto* label = new QLabel("Entnahmedatum:", this);
    SetControlId(label, kLabel);
    field = new DateTimeCtrl(this);
    SetControlId(field, kDate);
    label->setBuddy(field);
    auto* ok = new QPushButton("OK", this);
    SetControlId(ok, IDOK);
    auto* cancel = new QPushButton("Abbrechen", this);
    SetControlId(cancel, IDCANCEL);
    for (QWidget* w : std::initializer_list<QWidget*>{before, label, field, ok, cancel}) layout->addWidget(w);
    connect(field, &DateTimeCtrl::Changed, this, [this] { ++changes; });
  }
  void TellDateRefusal(DateTimeCtrl& refused) override {
    told.push_back(refused.Text().toStdString());
    Dialog::TellDateRefusal(refused);
  }
  QLineEdit* before = nullptr;
  DateTimeCtrl* field = nullptr;
  std::vector<std::string> told;
  int changes = 0;
};

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QWidget* to = QApplication::focusWidget();
  ASSERT_NE(to, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  if (QWidget* now = QApplication::focusWidget()) QCoreApplication::sendEvent(now, &release);
  Settle();
}

void TypeKeys(const QString& text) {
  for (const QChar c : text) Press(c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

class DateFieldOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClockOverride(Noon(2026, 12, 12));
    dialog_.InitDialog();
    dialog_.show();
    dialog_.activateWindow();
    Settle();
    if (!dialog_.isActiveWindow()) GTEST_SKIP() << "the platform activates no window";
  }
  void TearDown() override { SetClockOverride(std::nullopt); }

  // Into the field: Tab from the field before it, or a click and Ctrl+A.
  void Enter(bool byTab) {
    if (byTab) {
      dialog_.before->setFocus(Qt::OtherFocusReason);
      Settle();
      Press(Qt::Key_Tab);
    } else {
      dialog_.field->dateLine()->setFocus(Qt::MouseFocusReason);
      dialog_.field->dateLine()->setCursorPosition(4);
      Settle();
      Press(Qt::Key_A, Qt::ControlModifier);
    }
    ASSERT_EQ(QApplication::focusWidget(), dialog_.field->dateLine());
  }

  DateDialog dialog_;
};

// The table of the issue: typed key by key into the field holding 12.12.2026.
TEST_F(DateFieldOnScreen, WhatIsTypedIsTheDateTaken) {
  struct Case {
    const char* typed;
    QDate taken;  // invalid: refused, the date kept
  };
  const Case cases[] = {
      {"15.03.2027", QDate(2027, 3, 15)}, {"10.01.2027", QDate(2027, 1, 10)}, {"20.12.2026", QDate(2026, 12, 20)},
      {"1.1.27", QDate(2027, 1, 1)},      {"29.02.2028", QDate(2028, 2, 29)}, {"29.02.2027", {}},
      {"31.04.2027", {}},                 {"32.12.2026", {}},
  };
  for (const bool byTab : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (byTab ? " after Tab" : " over Ctrl+A"));
      dialog_.field->SetDate(QDate(2026, 12, 12));
      dialog_.told.clear();
      Enter(byTab);
      TypeKeys(c.typed);
      Press(Qt::Key_Tab);
      if (c.taken.isValid()) {
        EXPECT_EQ(dialog_.field->Date(), c.taken);
        EXPECT_EQ(dialog_.field->Text(), ShownDate(c.taken));
        EXPECT_TRUE(dialog_.told.empty());
        EXPECT_NE(QApplication::focusWidget(), dialog_.field->dateLine());  // Tab went on
      } else {
        EXPECT_EQ(dialog_.field->Date(), QDate(2026, 12, 12));
        EXPECT_EQ(dialog_.field->Text().toStdString(), c.typed);  // kept for correcting
        EXPECT_EQ(dialog_.told, std::vector<std::string>{c.typed});
        EXPECT_EQ(QApplication::focusWidget(), dialog_.field->dateLine());
        EXPECT_EQ(dialog_.field->dateLine()->selectedText().toStdString(), c.typed);
      }
    }
}

// A dialog opening on the date field: a date typed at once replaces the one shown.
TEST_F(DateFieldOnScreen, ComingIntoTheFieldOtherwiseThanByMouseSelectsItsDate) {
  dialog_.field->SetDate(QDate(2026, 12, 12));
  dialog_.before->setFocus(Qt::OtherFocusReason);
  Settle();
  dialog_.field->setFocus(Qt::OtherFocusReason);
  Settle();
  EXPECT_EQ(dialog_.field->dateLine()->selectedText(), "12.12.2026");
  TypeKeys("15.3.27");
  Press(Qt::Key_Tab);
  EXPECT_EQ(dialog_.field->Date(), QDate(2027, 3, 15));
}

TEST_F(DateFieldOnScreen, LeavingWithTheMouseTellsOnceTheFocusHasSettledButNotForCancel) {
  dialog_.field->SetDate(QDate(2026, 12, 12));
  Enter(false);
  TypeKeys("31.04.2027");
  dialog_.GetDlgItem(IDCANCEL)->setFocus(Qt::MouseFocusReason);
  Settle();
  EXPECT_TRUE(dialog_.told.empty());
  EXPECT_EQ(dialog_.field->Text(), "31.04.2027");

  dialog_.field->dateLine()->setFocus(Qt::MouseFocusReason);
  dialog_.before->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(dialog_.told.empty());
  Settle();
  EXPECT_EQ(dialog_.told, std::vector<std::string>{"31.04.2027"});
  EXPECT_EQ(QApplication::focusWidget(), dialog_.field->dateLine());
}

TEST_F(DateFieldOnScreen, OkAndReturnTakeTheTypedDateFirst) {
  dialog_.field->SetDate(QDate(2026, 12, 12));
  Enter(true);
  TypeKeys("29.02.2027");
  Press(Qt::Key_Return);  // refused: the dialog stays
  EXPECT_FALSE(dialog_.ended());
  EXPECT_EQ(dialog_.told.size(), 1u);
  dialog_.accept();  // OK too
  EXPECT_FALSE(dialog_.ended());
  EXPECT_EQ(dialog_.told.size(), 2u);
  EXPECT_EQ(dialog_.field->Date(), QDate(2026, 12, 12));

  Press(Qt::Key_A, Qt::ControlModifier);
  TypeKeys("28.2.27");
  Press(Qt::Key_Return);  // taken, and Return confirms
  EXPECT_TRUE(dialog_.ended());
  EXPECT_EQ(dialog_.end_result(), IDOK);
  EXPECT_EQ(dialog_.field->Date(), QDate(2027, 2, 28));
}

TEST_F(DateFieldOnScreen, ArrowKeysStepThePartTheCursorStandsIn) {
  dialog_.field->SetDate(QDate(2026, 12, 12));
  dialog_.changes = 0;
  Enter(true);
  Press(Qt::Key_Home);
  Press(Qt::Key_Up);
  EXPECT_EQ(dialog_.field->Date(), QDate(2026, 12, 13));
  EXPECT_EQ(dialog_.field->dateLine()->selectedText(), "13");
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);  // into the month
  Press(Qt::Key_Down);
  EXPECT_EQ(dialog_.field->Date(), QDate(2026, 11, 13));
  Press(Qt::Key_End);
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(dialog_.field->Date(), QDate(2028, 11, 13));
  EXPECT_EQ(dialog_.field->Text(), "13.11.2028");
  EXPECT_EQ(dialog_.changes, 4);
  // A typed date is stepped from what was typed.
  Press(Qt::Key_A, Qt::ControlModifier);
  TypeKeys("1.1.27");
  Press(Qt::Key_Home);
  Press(Qt::Key_Down);
  EXPECT_EQ(dialog_.field->Date(), QDate(2027, 1, 1));  // day 1 stays
  EXPECT_EQ(dialog_.field->Text(), "01.01.2027");
}

TEST_F(DateFieldOnScreen, TheCalendarOpensFromTheKeyboardAndPicksADay) {
  dialog_.field->SetDate(QDate(2026, 12, 12));
  Enter(true);
  Press(Qt::Key_F4);
  QCalendarWidget* calendar = dialog_.field->calendar();
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 12));
  Press(Qt::Key_Right);
  Press(Qt::Key_Down);  // a week on
  Press(Qt::Key_Return);
  EXPECT_FALSE(calendar->isVisible());
  EXPECT_EQ(dialog_.field->Date(), QDate(2026, 12, 20));
  EXPECT_EQ(dialog_.field->Text(), "20.12.2026");
  EXPECT_EQ(QApplication::focusWidget(), dialog_.field->dateLine());
  EXPECT_FALSE(dialog_.ended());  // the Return was the calendar's

  // Alt+Down opens it too; Escape closes it and changes nothing.
  Press(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(calendar->isVisible());
  Press(Qt::Key_Right);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(calendar->isVisible());
  EXPECT_EQ(dialog_.field->Date(), QDate(2026, 12, 20));
  EXPECT_FALSE(dialog_.ended());
}

TEST_F(DateFieldOnScreen, AStoredDateOutsideTheTypedYearsStaysUntilItIsChanged) {
  dialog_.field->SetTypedYears({1998, 2065});
  dialog_.field->SetDate(QDate(1997, 6, 30));
  EXPECT_TRUE(dialog_.TakeTypedDates());
  EXPECT_EQ(dialog_.field->Date(), QDate(1997, 6, 30));
  Enter(true);
  TypeKeys("15.03.2207");
  Press(Qt::Key_Tab);
  EXPECT_EQ(dialog_.told, std::vector<std::string>{"15.03.2207"});
  EXPECT_EQ(dialog_.field->Date(), QDate(1997, 6, 30));
  Press(Qt::Key_A, Qt::ControlModifier);
  TypeKeys("15.03.2027");
  Press(Qt::Key_Tab);
  EXPECT_EQ(dialog_.field->Date(), QDate(2027, 3, 15));
}

TEST(DateField, TheFieldIsNamedByItsLabel) {
  DateDialog dialog;
  EXPECT_EQ(dialog.FieldLabel(dialog.field), "Entnahmedatum");
  EXPECT_EQ(dialog.FieldLabel(dialog.before), "");
}

}  // namespace
