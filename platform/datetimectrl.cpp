#include "platform/datetimectrl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/datetime.h"
#include "platform/dialog.h"

namespace platform {

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QDate Today() { return QDateTime::fromSecsSinceEpoch(Now()).date(); }

// Where a part of a shown date ("dd.MM.yyyy") stands.
std::pair<int, int> PartSpan(DatePart part) {
  switch (part) {
    case DatePart::kDay: return {0, 2};
    case DatePart::kMonth: return {3, 2};
    case DatePart::kYear: return {6, 4};
  }
  return {0, 0};
}

}  // namespace

// The line of a date field: typing is free; leaving takes what was typed.
class DateLine : public QLineEdit {
 public:
  DateLine(DateTimeCtrl& owner) : QLineEdit(&owner), owner_(owner) {}

 protected:
  bool event(QEvent* event) override {
    // Tab leaves the field only with a date it takes (the widget moves the
    // focus before any key handler sees the Tab).
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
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
        // Return confirms the dialog only with a date the field takes.
        if (!owner_.TakeTyped()) {
          owner_.TellRefusal();
          return;
        }
        break;
      default:
        break;
    }
    QLineEdit::keyPressEvent(event);
  }

  void wheelEvent(QWheelEvent* event) override {
    if (!hasFocus() || event->angleDelta().y() == 0) {
      QLineEdit::wheelEvent(event);
      return;
    }
    owner_.Step(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    // Coming into the field with its date shown (the dialog opening, the
    // window coming back) selects it, so that a date typed replaces it; a
    // text typed before stays as it was.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) && text() == ShownDate(owner_.Date()))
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
  line_->setText(ShownDate(date_));
  drop_ = new QToolButton(this);
  drop_->setArrowType(Qt::DownArrow);
  drop_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(check_);
  layout->addWidget(line_, 1);
  layout->addWidget(drop_);
  setFocusProxy(line_);
  connect(check_, &QCheckBox::toggled, this, [this] {
    UpdateEnabled();
    emit Changed();
  });
  connect(drop_, &QToolButton::clicked, this, [this] { ShowCalendar(); });
}

DateTimeCtrl::~DateTimeCtrl() = default;

void DateTimeCtrl::setTimeMode(bool on) {
  timeMode_ = on;
  if (on && !timeEdit_) {
    timeEdit_ = new QDateTimeEdit(this);
    timeEdit_->setDisplayFormat(kTimeFormat);
    layout()->addWidget(timeEdit_);
    connect(timeEdit_, &QDateTimeEdit::dateTimeChanged, this, [this] { emit Changed(); });
  }
  line_->setVisible(!on);
  drop_->setVisible(!on);
  if (timeEdit_) timeEdit_->setVisible(on);
  setFocusProxy(on ? static_cast<QWidget*>(timeEdit_) : line_);
  UpdateEnabled();
}

bool DateTimeCtrl::showNone() const { return !check_->isHidden(); }

void DateTimeCtrl::setShowNone(bool on) {
  check_->setVisible(on);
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
  const bool changed = date != date_;
  date_ = date;
  line_->setText(ShownDate(date_));
  if (changed) emit Changed();
}

QTime DateTimeCtrl::Time() const { return timeEdit_ ? timeEdit_->time() : QTime(0, 0); }

void DateTimeCtrl::SetTime(const QTime& time) {
  if (timeEdit_) timeEdit_->setTime(time);
}

QString DateTimeCtrl::Text() const {
  if (!IsChecked()) return QString();
  return timeMode_ ? timeEdit_->text() : line_->text();
}

bool DateTimeCtrl::SetText(const QString& text) {
  const QString value = text.trimmed();
  if (value.isEmpty()) {
    if (!showNone()) return false;
    SetChecked(false);
    return true;
  }
  if (timeMode_) {
    QTime time = QTime::fromString(value, kTimeFormat);
    if (!time.isValid()) time = QTime::fromString(value, QStringLiteral("HH:mm"));
    if (!time.isValid()) return false;
    timeEdit_->setTime(time);
  } else {
    const TypedDate typed = ReadTypedDate(value, Today());
    if (typed.refusal != DateRefusal::kNone) return false;
    SetDate(typed.date);
  }
  SetChecked(true);
  return true;
}

void DateTimeCtrl::SetTypedYears(YearRange years) { typedYears_ = years; }

DateRefusal DateTimeCtrl::Refusal() const {
  if (timeMode_ || line_->text() == ShownDate(date_)) return DateRefusal::kNone;
  return ReadTypedDate(line_->text(), Today(), typedYears_).refusal;
}

bool DateTimeCtrl::TakeTyped() {
  if (timeMode_ || line_->text() == ShownDate(date_)) return true;
  const TypedDate typed = ReadTypedDate(line_->text(), Today(), typedYears_);
  if (typed.refusal != DateRefusal::kNone) return false;
  SetDate(typed.date);
  return true;
}

QDate DateTimeCtrl::TypedOrTaken() const {
  const TypedDate typed = ReadTypedDate(line_->text(), Today(), typedYears_);
  return typed.refusal == DateRefusal::kNone ? typed.date : date_;
}

void DateTimeCtrl::Step(int steps) {
  if (line_->isReadOnly()) return;
  const DatePart part = DatePartAt(line_->text(), line_->cursorPosition());
  SetDate(StepDate(TypedOrTaken(), part, steps, typedYears_));
  const auto [start, length] = PartSpan(part);
  line_->setSelection(start, length);
}

void DateTimeCtrl::ShowCalendar() {
  if (timeMode_ || !line_->isEnabled() || line_->isReadOnly()) return;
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
  calendar_->setDateRange(QDate(typedYears_.first, 1, 1), QDate(typedYears_.last, 12, 31));
  calendar_->setSelectedDate(TypedOrTaken());
  popup_->adjustSize();
  // Below the field, or above it where the screen ends.
  QPoint at = line_->mapToGlobal(QPoint(0, line_->height()));
  if (const QScreen* screen = line_->screen()) {
    const QRect room = screen->availableGeometry();
    if (at.y() + popup_->height() > room.bottom()) at.setY(line_->mapToGlobal(QPoint(0, 0)).y() - popup_->height());
    at.setX(std::max(room.left(), std::min(at.x(), room.right() - popup_->width())));
  }
  popup_->move(at);
  popup_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

void DateTimeCtrl::PickFromCalendar(const QDate& date) {
  if (popup_) popup_->hide();
  line_->setText(ShownDate(date));
  if (!TakeTyped()) TellRefusal();
  line_->setFocus(Qt::PopupFocusReason);
  line_->selectAll();
}

void DateTimeCtrl::LeftField() {
  if (TakeTyped()) return;
  // Told once the focus has settled, unless the user went for Cancel.
  const int serial = ++leftSerial_;
  QPointer<DateTimeCtrl> alive(this);
  QTimer::singleShot(0, this, [this, alive, serial] {
    if (!alive || serial != leftSerial_ || Refusal() == DateRefusal::kNone) return;
    if (!window()->isActiveWindow()) return;
    if (ControlId(QApplication::focusWidget()) == IDCANCEL) return;
    TellRefusal();
  });
}

void DateTimeCtrl::TellRefusal() {
  ++leftSerial_;
  if (auto* dialog = qobject_cast<Dialog*>(window())) dialog->TellDateRefusal(*this);
}

void DateTimeCtrl::UpdateEnabled() {
  const bool on = IsChecked();
  line_->setEnabled(on);
  drop_->setEnabled(on);
  if (timeEdit_) timeEdit_->setEnabled(on);
}

}  // namespace platform
