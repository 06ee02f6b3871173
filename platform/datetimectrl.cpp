/*
 * DateLine, the line edit inside DateTimeCtrl, passes keys, wheel and focus changes on to its
 * owner. The owner reads the line's text through ReadTypedDate or ReadTypedTime and keeps the
 * value it takes in date_ or time_. A text equal to Shown() stands for the value itself, so
 * Refusal and TakeTyped pass it without reading it. A refused text stays in the line, and
 * TellRefusal hands the field to its Dialog. LeftField puts that telling off to a later turn of
 * the event loop and tags it with a serial, so a later leave or tell cancels a pending one.
 */
#include "platform/datetimectrl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <utility>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/datetime.h"
#include "platform/dialog.h"
#include "platform/screenfit.h"

namespace platform {

// The line of a date or time field: typing is free; leaving takes what was typed.
class DateLine : public QLineEdit {
 public:
  // The line is a child of the owner, so owner_ outlives it.
  DateLine(DateTimeCtrl& owner) : QLineEdit(&owner), owner_(owner) {}

 protected:
  bool event(QEvent* event) override {
    // Tab leaves the field only with a value it takes (the widget moves the
    // focus before any key handler sees the Tab).
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      // Ctrl+Tab and Alt+Tab pass untouched. A refused text swallows the Tab, so the focus stays
      // in the field.
      if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !owner_.TakeTyped()) {
        owner_.TellRefusal();
        return true;
      }
    }
    return QLineEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
        // Alt+Down opens the calendar, while Alt+Up still steps. Up steps by +1 and Down by -1.
        if (alt && event->key() == Qt::Key_Down) {
          owner_.ShowCalendar();
        } else {
          owner_.Step(event->key() == Qt::Key_Up ? 1 : -1);
        }
        return;
      case Qt::Key_F4:
        owner_.ShowCalendar();
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Return confirms the dialog only with a value the field takes.
        if (!owner_.TakeTyped()) {
          owner_.TellRefusal();
          return;
        }
        // Once the text is taken, the Return goes on to QLineEdit's own handling.
        break;
      default:
        break;
    }
    QLineEdit::keyPressEvent(event);
  }

  void wheelEvent(QWheelEvent* event) override {
    // An unfocused field does not step, so scrolling the wheel over a dialog changes no date.
    if (!hasFocus() || event->angleDelta().y() == 0) {
      QLineEdit::wheelEvent(event);
      return;
    }
    // Only the sign counts, so each wheel event steps by one, however large its delta.
    owner_.Step(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    // Coming into the field with its value shown (the dialog opening, the
    // window coming back) selects it, so that a value typed replaces it; a
    // text typed before stays as it was.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) && text() == owner_.Shown())
      selectAll();
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    // Its own calendar, a context menu or another window: the field is not left.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    owner_.LeftField();
  }

 private:
  DateTimeCtrl& owner_;
};

DateTimeCtrl::DateTimeCtrl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  check_ = new QCheckBox(this);
  check_->setChecked(true);
  check_->hide();
  line_ = new DateLine(*this);
  // date_ starts as 1 January 2000, shown as "01.01.2000" until a date is set.
  line_->setText(ShownDate(date_));
  drop_ = new QToolButton(this);
  drop_->setArrowType(Qt::DownArrow);
  drop_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(check_);
  layout->addWidget(line_, 1);
  layout->addWidget(drop_);
  setFocusProxy(line_);
  // The proxy stands for the field in the Tab order, before the box: Tab
  // from before the field is sent on to the box of a time that may be left
  // unset (eventFilter), and from the box to the line.
  line_->installEventFilter(this);
  check_->installEventFilter(this);
  connect(check_, &QCheckBox::toggled, this, [this] {
    UpdateEnabled();
    emit Changed();
  });
  connect(drop_, &QToolButton::clicked, this, [this] { ShowCalendar(); });
}

DateTimeCtrl::~DateTimeCtrl() = default;

bool DateTimeCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == check_ && event->type() == QEvent::FocusOut)
    fromBox_ = static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason;
  if (watched == line_ && event->type() == QEvent::FocusIn) {
    // Clearing the flag here keeps a stale value from affecting a later FocusIn.
    const bool fromBox = std::exchange(fromBox_, false);
    // Only a forward Tab is redirected. Backtab arrives with another reason and lands on the line.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason && !fromBox && check_->isVisible() &&
        check_->isEnabled()) {
      // Swallowing the event leaves the focus on the box.
      check_->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DateTimeCtrl::setTimeMode(bool on) {
  timeMode_ = on;
  drop_->setVisible(!on);
  // Rewrites the line for the new kind, discarding any text typed so far.
  line_->setText(Shown());
}

bool DateTimeCtrl::showNone() const { return !check_->isHidden(); }

void DateTimeCtrl::setShowNone(bool on) {
  check_->setVisible(on);
  // Without a box the value counts as set, so hiding the box ticks it.
  if (!on) check_->setChecked(true);
  UpdateEnabled();
}

bool DateTimeCtrl::IsChecked() const { return check_->isChecked(); }

void DateTimeCtrl::SetChecked(bool checked) {
  if (!showNone()) checked = true;
  check_->setChecked(checked);
  UpdateEnabled();
}

QDate DateTimeCtrl::Date() const { return date_; }

void DateTimeCtrl::SetDate(const QDate& date) {
  if (!date.isValid()) return;
  // Changed is emitted only for a different date, but the line is always rewritten, so any typed
  // text is replaced.
  const bool changed = date != date_;
  date_ = date;
  line_->setText(Shown());
  if (changed) emit Changed();
}

QTime DateTimeCtrl::Time() const { return time_; }

void DateTimeCtrl::SetTime(const QTime& time) {
  if (!time.isValid()) return;
  const bool changed = time != time_;
  time_ = time;
  line_->setText(Shown());
  if (changed) emit Changed();
}

QString DateTimeCtrl::Text() const {
  if (!IsChecked()) return QString();
  return line_->text();
}

QString DateTimeCtrl::Shown() const { return timeMode_ ? ShownTime(time_) : ShownDate(date_); }

DateTimeCtrl::Typed DateTimeCtrl::Read(const QString& text, YearRange years) const {
  if (timeMode_) {
    const TypedTime typed = ReadTypedTime(text);
    // Only the time is valid here; the date part stays invalid.
    return {typed.refusal, QDate(), typed.time};
  }
  const TypedDate typed = ReadTypedDate(text, Today(), years);
  return {typed.refusal, typed.date, QTime()};
}

void DateTimeCtrl::Take(const Typed& typed) {
  if (timeMode_) SetTime(typed.time);
  else SetDate(typed.date);
}

bool DateTimeCtrl::SetText(const QString& text) {
  const QString value = text.trimmed();
  if (value.isEmpty()) {
    if (!showNone()) return false;
    SetChecked(false);
    return true;
  }
  // Reads with the full default range, 1000 to 9999, rather than typedYears_, so a program-set
  // text may have any year the reader accepts.
  const Typed typed = Read(value, YearRange{});
  if (typed.refusal != DateRefusal::kNone) return false;
  Take(typed);
  SetChecked(true);
  return true;
}

void DateTimeCtrl::SetTypedYears(YearRange years) { typedYears_ = years; }

DateRefusal DateTimeCtrl::Refusal() const {
  // A value the program set, shown unchanged, is never refused.
  if (line_->text() == Shown()) return DateRefusal::kNone;
  return Read(line_->text(), typedYears_).refusal;
}

bool DateTimeCtrl::TakeTyped() {
  if (line_->text() == Shown()) return true;
  const Typed typed = Read(line_->text(), typedYears_);
  if (typed.refusal != DateRefusal::kNone) return false;
  Take(typed);
  return true;
}

DateTimeCtrl::Typed DateTimeCtrl::TypedOrTaken() const {
  const Typed typed = Read(line_->text(), typedYears_);
  // A refused text falls back to the stored value with refusal kNone, so stepping and the calendar
  // start from the last value taken.
  return typed.refusal == DateRefusal::kNone ? typed : Typed{DateRefusal::kNone, date_, time_};
}

void DateTimeCtrl::Step(int steps) {
  // A read-only field neither steps nor opens the calendar.
  if (line_->isReadOnly()) return;
  const int cursor = line_->cursorPosition();
  int part = 0;
  if (timeMode_) {
    const TimePart timePart = TimePartAt(line_->text(), cursor);
    SetTime(StepTime(TypedOrTaken().time, timePart, steps));
    part = static_cast<int>(timePart);
  } else {
    const DatePart datePart = DatePartAt(line_->text(), cursor);
    SetDate(StepDate(TypedOrTaken().date, datePart, steps, typedYears_));
    part = static_cast<int>(datePart);
  }
  // Every part shows two digits and a separator, the year four digits.
  line_->setSelection(part * 3, timeMode_ || part < 2 ? 2 : 4);
}

void DateTimeCtrl::ShowCalendar() {
  if (timeMode_ || !line_->isEnabled() || line_->isReadOnly()) return;
  // The popup and calendar are built on the first opening and reused afterwards.
  if (!popup_) {
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(popup_);
    box->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    box->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& date) { PickFromCalendar(date); });
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) { PickFromCalendar(date); });
  }
  // Only days within the years the field takes can be picked.
  calendar_->setDateRange(QDate(typedYears_.first, 1, 1), QDate(typedYears_.last, 12, 31));
  calendar_->setSelectedDate(TypedOrTaken().date);
  popup_->adjustSize();
  popup_->move(PopupPlace(QRect(line_->mapToGlobal(QPoint(0, 0)), line_->size()), popup_->size(), WorkAreaOf(window())));
  popup_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

void DateTimeCtrl::PickFromCalendar(const QDate& date) {
  if (popup_) popup_->hide();
  line_->setText(ShownDate(date));
  // The picked date goes through the same TakeTyped path as a typed one.
  if (!TakeTyped()) TellRefusal();
  // PopupFocusReason does not select in focusInEvent, so the text is selected here instead.
  line_->setFocus(Qt::PopupFocusReason);
  line_->selectAll();
}

void DateTimeCtrl::LeftField() {
  if (TakeTyped()) return;
  // Told once the focus has settled, unless the user went for Cancel.
  const int serial = ++leftSerial_;
  QPointer<DateTimeCtrl> alive(this);
  QTimer::singleShot(0, this, [this, alive, serial] {
    // Skips the tell if the field was deleted, a later leave or tell has run, or the text has
    // since become acceptable.
    if (!alive || serial != leftSerial_ || Refusal() == DateRefusal::kNone) return;
    // Leaving for another window does not tell the refusal.
    if (!window()->isActiveWindow()) return;
    if (ControlId(QApplication::focusWidget()) == IDCANCEL) return;
    TellRefusal();
  });
}

void DateTimeCtrl::TellRefusal() {
  // Bumping the serial cancels any deferred tell still pending from LeftField.
  ++leftSerial_;
  if (auto* dialog = qobject_cast<Dialog*>(window())) dialog->TellDateRefusal(*this);
}

void DateTimeCtrl::UpdateEnabled() {
  const bool on = IsChecked();
  // Unticking greys the line and the calendar button but keeps the value.
  line_->setEnabled(on);
  drop_->setEnabled(on);
}

}  // namespace platform
