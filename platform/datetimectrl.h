#pragma once
// DateTimeCtrl: the date or time picker of the dialogs. With a check box
// ("show none") the value may be left unset: the box cleared, the picker
// greyed. Dialogs read and set it by id like any other control:
//
//   GetItemText(312)           "14:30:00", or "" while unset
//   SetItemText(312, "14:30")  sets the time and ticks the box ("" clears it)
//   IsItemChecked / CheckItem  the box
//
// In a template (.ui) the kind is a property: timeMode, showNone.
//
// A date or time field is a line field that takes what a lab types
// (dateinput.h): the text is free while typed and is taken as the date or
// time when the field is left (Tab, Return, another control), then shown
// back as "dd.mm.yyyy" or "HH:mm:ss". A text it refuses stays as typed, the
// value unchanged, and the dialog tells it (Dialog::TellDateRefusal); OK
// takes every field first (Dialog::TakeTypedDates). Up and Down step the
// part the cursor stands in (day, month, year; hour, minute, second); in a
// date field F4, Alt+Down or the button beside it open the calendar.
#include <QDate>
#include <QTime>
#include <QWidget>

#include "platform/dateinput.h"

class QCalendarWidget;
class QCheckBox;
class QFrame;
class QLineEdit;
class QToolButton;

namespace platform {

class DateTimeCtrl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool timeMode READ timeMode WRITE setTimeMode)
  Q_PROPERTY(bool showNone READ showNone WRITE setShowNone)

 public:
  explicit DateTimeCtrl(QWidget* parent = nullptr);
  ~DateTimeCtrl() override;

  bool timeMode() const { return timeMode_; }
  void setTimeMode(bool on);
  bool showNone() const;
  void setShowNone(bool on);

  // Without a check box the value is always set.
  bool IsChecked() const;
  void SetChecked(bool checked);

  // The date taken: a typed text counts once the field has taken it.
  QDate Date() const;
  // An invalid date changes nothing.
  void SetDate(const QDate& date);
  QTime Time() const;
  void SetTime(const QTime& time);

  // What the field shows or was typed into it, "" while unset.
  QString Text() const;
  // "" clears the check box (false without one); otherwise the value is
  // read as it would be typed (any year) and the box is ticked. False,
  // nothing changed, for a text that is no value.
  bool SetText(const QString& text);

  // The years a date typed into the field may have. A date the program sets
  // is shown whatever its year, and stays as it is unless it is changed.
  void SetTypedYears(YearRange years);
  YearRange typedYears() const { return typedYears_; }
  // Why the typed text would be refused; kNone when the field shows its
  // value or holds one it takes.
  DateRefusal Refusal() const;
  // Takes the typed text as the value (Changed when it differs). False, the
  // text kept as typed and the value unchanged, when it is refused.
  bool TakeTyped();

  // The line field that takes the typing (date or time).
  QLineEdit* dateLine() const { return line_; }
  QCheckBox* checkBox() const { return check_; }
  // Opens the calendar below the field (date fields).
  void ShowCalendar();
  QCalendarWidget* calendar() const { return calendar_; }

 signals:
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class DateLine;
  // A text read as this field reads it: the refusal, and the date or time.
  struct Typed {
    DateRefusal refusal = DateRefusal::kNotADate;
    QDate date;
    QTime time;
  };
  Typed Read(const QString& text, YearRange years) const;
  void Take(const Typed& typed);
  // The value as the field shows it when nothing was typed.
  QString Shown() const;
  void UpdateEnabled();
  // What was typed, when the field takes it, else the value taken.
  Typed TypedOrTaken() const;
  // Arrow keys and the wheel: steps the part the cursor stands in.
  void Step(int steps);
  void PickFromCalendar(const QDate& date);
  // The user left the field with the mouse or another window's way.
  void LeftField();
  // The typed text refused: the dialog tells it.
  void TellRefusal();

  bool timeMode_ = false;
  QCheckBox* check_ = nullptr;
  // The box lost the focus to Tab: the line coming next keeps it.
  bool fromBox_ = false;
  QLineEdit* line_ = nullptr;
  QToolButton* drop_ = nullptr;
  QFrame* popup_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
  QDate date_{2000, 1, 1};
  QTime time_{0, 0};
  YearRange typedYears_;
  int leftSerial_ = 0;
};

}  // namespace platform
