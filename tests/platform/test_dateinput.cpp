// Date and time fields: what a lab types is the date or time taken (the
// reading on its own, then key by key into the real field on the screen,
// after Tab and over a selection), the impossible dates and times refused
// with the text kept, the arrow keys and the calendar, and OK that takes
// the typed value first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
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
#include "support/local_time.h"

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

TEST(TypedTime, TheFormsALabTypes) {
  struct Case {
    const char* typed;
    QTime time;  // invalid: refused
    DateRefusal refusal;
  };
  const Case cases[] = {
      {"14:30", QTime(14, 30, 0), DateRefusal::kNone},  // without seconds: seconds 00
      {"8:05", QTime(8, 5, 0), DateRefusal::kNone},
      {"08:05", QTime(8, 5, 0), DateRefusal::kNone},
      {"8:5", QTime(8, 5, 0), DateRefusal::kNone},
      {"14:30:15", QTime(14, 30, 15), DateRefusal::kNone},
      {"7:05:09", QTime(7, 5, 9), DateRefusal::kNone},
      {" 0:00 ", QTime(0, 0, 0), DateRefusal::kNone},
      {"23:59:59", QTime(23, 59, 59), DateRefusal::kNone},
      {"1430", QTime(14, 30, 0), DateRefusal::kNone},  // the digits alone
      {"143010", QTime(14, 30, 10), DateRefusal::kNone},
      {"25:00", {}, DateRefusal::kNoSuchTime},
      {"24:00", {}, DateRefusal::kNoSuchTime},
      {"12:60", {}, DateRefusal::kNoSuchTime},
      {"12:30:60", {}, DateRefusal::kNoSuchTime},
      {"2500", {}, DateRefusal::kNoSuchTime},
      {"", {}, DateRefusal::kNotATime},
      {"14", {}, DateRefusal::kNotATime},
      {"14:", {}, DateRefusal::kNotATime},
      {"14.30", {}, DateRefusal::kNotATime},
      {"830", {}, DateRefusal::kNotATime},
      {"14:300", {}, DateRefusal::kNotATime},
      {"14:30:", {}, DateRefusal::kNotATime},
      {"-1:30", {}, DateRefusal::kNotATime},
      {"1O:30", {}, DateRefusal::kNotATime},
      {"14:30 Uhr", {}, DateRefusal::kNotATime},
      {"\u0661\u0664:30", {}, DateRefusal::kNotATime},  // digits of another script
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedTime read = ReadTypedTime(QString::fromUtf8(c.typed));
    EXPECT_EQ(read.refusal, c.refusal);
    EXPECT_EQ(read.time, c.time);
  }
  EXPECT_EQ(ShownTime(QTime(8, 5, 0)), "08:05:00");
}

TEST(TypedTime, ArrowsStepOnePartWithoutCarrying) {
  EXPECT_EQ(TimePartAt("07:34:10", 0), TimePart::kHour);
  EXPECT_EQ(TimePartAt("07:34:10", 2), TimePart::kHour);
  EXPECT_EQ(TimePartAt("07:34:10", 3), TimePart::kMinute);
  EXPECT_EQ(TimePartAt("07:34:10", 5), TimePart::kMinute);
  EXPECT_EQ(TimePartAt("07:34:10", 6), TimePart::kSecond);
  EXPECT_EQ(TimePartAt("8:05", 4), TimePart::kMinute);  // as typed, without seconds
  struct Case {
    QTime from;
    TimePart part;
    int steps;
    QTime to;
  };
  const Case cases[] = {
      {QTime(7, 34, 10), TimePart::kMinute, 1, QTime(7, 35, 10)},
      {QTime(7, 34, 10), TimePart::kHour, -1, QTime(6, 34, 10)},
      {QTime(7, 34, 10), TimePart::kSecond, 1, QTime(7, 34, 11)},
      {QTime(23, 59, 59), TimePart::kHour, 1, QTime(23, 59, 59)},  // stays: no next day
      {QTime(23, 59, 59), TimePart::kMinute, 1, QTime(23, 59, 59)},  // nor a next hour
      {QTime(23, 59, 59), TimePart::kSecond, 1, QTime(23, 59, 59)},
      {QTime(0, 0, 0), TimePart::kHour, -1, QTime(0, 0, 0)},
      {QTime(0, 0, 0), TimePart::kMinute, -1, QTime(0, 0, 0)},
      {QTime(0, 0, 0), TimePart::kSecond, -1, QTime(0, 0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepTime(c.from, c.part, c.steps), c.to) << c.from.toString().toStdString() << " " << c.steps;
}

// ---------------------------------------------------------------- the field on the screen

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
    SetClockOverride(LocalTime(2026, 12, 12));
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

  // Typed key by key into the field entered either way, then Tab.
  void TypeAndTab(bool byTab, const char* typed) {
    dialog_.told.clear();
    Enter(byTab);
    TypeKeys(QString::fromUtf8(typed));
    Press(Qt::Key_Tab);
  }
  // Taken: shown back as `shown`, nothing told, and Tab went on.
  void ExpectTaken(const QString& shown) {
    EXPECT_EQ(dialog_.field->Text(), shown);
    EXPECT_TRUE(dialog_.told.empty());
    EXPECT_NE(QApplication::focusWidget(), dialog_.field->dateLine());
  }
  // Refused: told once, the text kept where it was typed and selected for correcting.
  void ExpectRefused(const char* typed) {
    EXPECT_EQ(dialog_.field->Text().toStdString(), typed);
    EXPECT_EQ(dialog_.told, std::vector<std::string>{typed});
    EXPECT_EQ(QApplication::focusWidget(), dialog_.field->dateLine());
    EXPECT_EQ(dialog_.field->dateLine()->selectedText().toStdString(), typed);
  }

  DateDialog dialog_;
};

// The same dialog with a time field, which has no label of its own.
class TimeFieldOnScreen : public DateFieldOnScreen {
 protected:
  void SetUp() override {
    dialog_.field->setTimeMode(true);
    dialog_.field->setAccessibleName("Uhrzeit der Entnahme");
    dialog_.field->SetTime(QTime(7, 34, 10));
    DateFieldOnScreen::SetUp();
  }
};

// Dates as a lab types them, key by key into the field holding 12.12.2026.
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
      TypeAndTab(byTab, c.typed);
      if (c.taken.isValid()) {
        EXPECT_EQ(dialog_.field->Date(), c.taken);
        ExpectTaken(ShownDate(c.taken));
      } else {
        EXPECT_EQ(dialog_.field->Date(), QDate(2026, 12, 12));
        ExpectRefused(c.typed);
      }
    }
}

// The old time field moved on by itself after two digits: with 07:34:10 in
// it, "14:30" gave 14:34:30 after Tab and 07:30:10 over Ctrl+A.
TEST_F(TimeFieldOnScreen, WhatIsTypedIsTheTimeTaken) {
  struct Case {
    const char* typed;
    QTime taken;  // invalid: refused, the time kept
  };
  const Case cases[] = {
      {"14:30", QTime(14, 30, 0)},    {"8:05", QTime(8, 5, 0)},     {"08:05", QTime(8, 5, 0)},
      {"14:30:15", QTime(14, 30, 15)}, {"7:05:09", QTime(7, 5, 9)},   {"143010", QTime(14, 30, 10)},
      {"0:00", QTime(0, 0, 0)},       {"25:00", {}},                {"12:60", {}},
      {"24:00", {}},                  {"12:30:60", {}},             {"14.30", {}},
  };
  for (const bool byTab : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (byTab ? " after Tab" : " over Ctrl+A"));
      dialog_.field->SetTime(QTime(7, 34, 10));
      TypeAndTab(byTab, c.typed);
      if (c.taken.isValid()) {
        EXPECT_EQ(dialog_.field->Time(), c.taken);
        ExpectTaken(ShownTime(c.taken));
      } else {
        EXPECT_EQ(dialog_.field->Time(), QTime(7, 34, 10));
        ExpectRefused(c.typed);
      }
    }
}

TEST_F(TimeFieldOnScreen, ArrowKeysStepThePartTheCursorStandsIn) {
  dialog_.changes = 0;
  Enter(true);
  Press(Qt::Key_Home);
  Press(Qt::Key_Up);
  EXPECT_EQ(dialog_.field->Time(), QTime(8, 34, 10));
  EXPECT_EQ(dialog_.field->dateLine()->selectedText(), "08");
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);  // into the minutes
  Press(Qt::Key_Down);
  EXPECT_EQ(dialog_.field->Time(), QTime(8, 33, 10));
  EXPECT_EQ(dialog_.field->dateLine()->selectedText(), "33");
  Press(Qt::Key_End);
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(dialog_.field->Time(), QTime(8, 33, 12));
  EXPECT_EQ(dialog_.field->Text(), "08:33:12");
  EXPECT_EQ(dialog_.changes, 4);
  // A typed time is stepped from what was typed; the minutes stop at 59.
  Press(Qt::Key_A, Qt::ControlModifier);
  TypeKeys("8:59");
  Press(Qt::Key_Up);
  EXPECT_EQ(dialog_.field->Time(), QTime(8, 59, 0));
  EXPECT_EQ(dialog_.field->Text(), "08:59:00");
  // F4 opens no calendar in a time field.
  Press(Qt::Key_F4);
  EXPECT_EQ(dialog_.field->calendar(), nullptr);
}

TEST_F(TimeFieldOnScreen, OkAndReturnTakeTheTypedTimeFirst) {
  EXPECT_TRUE(dialog_.TakeTypedDates());  // a time shown as set is never refused
  Enter(true);
  TypeKeys("25:00");
  Press(Qt::Key_Return);
  EXPECT_FALSE(dialog_.ended());
  dialog_.accept();
  EXPECT_FALSE(dialog_.ended());
  EXPECT_EQ(dialog_.told, (std::vector<std::string>{"25:00", "25:00"}));
  EXPECT_EQ(dialog_.field->Time(), QTime(7, 34, 10));

  Press(Qt::Key_A, Qt::ControlModifier);
  TypeKeys("9:15");
  Press(Qt::Key_Return);
  EXPECT_TRUE(dialog_.ended());
  EXPECT_EQ(dialog_.end_result(), IDOK);
  EXPECT_EQ(dialog_.field->Time(), QTime(9, 15, 0));
}

// A time field whose box is cleared holds no time: what stands in it is not read.
TEST_F(TimeFieldOnScreen, ATimeLeftUnsetIsNotRead) {
  dialog_.field->setShowNone(true);
  Enter(false);  // Tab would come to the box first
  TypeKeys("25:00");
  dialog_.field->SetChecked(false);
  EXPECT_EQ(dialog_.field->Text(), "");
  dialog_.accept();
  EXPECT_TRUE(dialog_.ended());
  EXPECT_TRUE(dialog_.told.empty());
}

// A set time's box is a Tab stop of its own both ways: Tab from the field
// before comes to the box, then to the time, then on; Shift+Tab back again.
TEST_F(TimeFieldOnScreen, TabReachesTheBoxOfASetTimeBothWays) {
  dialog_.field->setShowNone(true);
  QWidget* box = dialog_.field->checkBox();
  QWidget* line = dialog_.field->dateLine();
  dialog_.before->setFocus(Qt::OtherFocusReason);
  Settle();
  std::vector<QWidget*> forward;
  for (int i = 0; i < 3; ++i) {
    Press(Qt::Key_Tab);
    forward.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(forward[0], box);
  EXPECT_EQ(forward[1], line);
  EXPECT_NE(forward[2], line);
  EXPECT_NE(forward[2], box);
  std::vector<QWidget*> backward;
  for (int i = 0; i < 3; ++i) {
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    backward.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(backward, (std::vector<QWidget*>{line, box, dialog_.before}));
  // A cleared box leaves the time out of the way.
  dialog_.field->SetChecked(false);
  dialog_.before->setFocus(Qt::OtherFocusReason);
  Settle();
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), box);
  Press(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), line);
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
  // A field without a label of its own: by its accessible name.
  dialog.before->setAccessibleName("Uhrzeit der Entnahme");
  EXPECT_EQ(dialog.FieldLabel(dialog.before), "Uhrzeit der Entnahme");
}

}  // namespace
