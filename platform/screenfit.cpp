#include "platform/screenfit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <vector>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

std::optional<QRect>& Override() {
  static std::optional<QRect> area;
  return area;
}

// The screen a window opens on: where it was placed, else its own.
QScreen* ScreenOf(const QWidget* window) {
  QScreen* screen = nullptr;
  if (window && window->isWindow() && window->testAttribute(Qt::WA_Moved))
    screen = QGuiApplication::screenAt(window->geometry().center());
  if (!screen && window) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen;
}

}  // namespace

QRect WorkAreaOf(const QWidget* window) {
  if (Override()) return *Override();
  if (QScreen* screen = ScreenOf(window)) return screen->availableGeometry();
  return QRect(0, 0, 1920, 1080);
}

void SetWorkAreaOverride(std::optional<QRect> area) { Override() = area; }

QSize ClientRoomIn(const QRect& area) {
  return QSize(std::max(0, area.width() - kFrameRoomWidth), std::max(0, area.height() - kFrameRoomHeight));
}

QRect FitRectInto(const QRect& frame, const QRect& area) {
  QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
  if (fitted.right() > area.right()) fitted.moveRight(area.right());
  if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
  if (fitted.left() < area.left()) fitted.moveLeft(area.left());
  if (fitted.top() < area.top()) fitted.moveTop(area.top());
  return fitted;
}

QPoint PopupPlace(const QRect& field, const QSize& popup, const QRect& area) {
  QPoint at(field.left(), field.bottom() + 1);
  if (at.y() + popup.height() > area.bottom()) at.setY(field.top() - popup.height());
  at.setX(std::max(area.left(), std::min(at.x(), area.right() - popup.width())));
  return at;
}

BodyScrollArea::BodyScrollArea(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // Only a frame around the fields: the keyboard goes to them, not to it.
  setFocusPolicy(Qt::NoFocus);
  SetLimit({});
}

void BodyScrollArea::SetLimit(const QSize& limit) {
  limit_ = limit;
  // A side that fits does not scroll: at 150 % a window may come out a
  // pixel short of what it asked for, which must not bring up scroll bars
  // (and with them a table scrolled away from its headings).
  const QSize whole = WholeBodySize();
  const bool narrower = limit.isValid() && limit.width() < whole.width();
  const bool lower = limit.isValid() && limit.height() < whole.height();
  setHorizontalScrollBarPolicy(narrower ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(lower ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  updateGeometry();
}

QSize BodyScrollArea::WholeBodySize() const {
  const int frame = 2 * frameWidth();
  if (!widget()) return QSize(frame, frame);
  return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame, frame);
}

QSize BodyScrollArea::sizeHint() const {
  QSize size = WholeBodySize();
  if (!limit_.isValid()) return size;
  // A scroll bar takes room beside or below what it scrolls.
  if (size.height() > limit_.height()) {
    size.setHeight(limit_.height());
    size.rwidth() += verticalScrollBar()->sizeHint().width();
  }
  if (size.width() > limit_.width()) {
    size.setWidth(limit_.width());
    size.setHeight(std::min(limit_.height(), size.height() + horizontalScrollBar()->sizeHint().height()));
  }
  return size;
}

QSize BodyScrollArea::minimumSizeHint() const {
  // Smaller than the body only where the screen leaves no more room.
  const QSize whole = WholeBodySize();
  const int width = limit_.isValid() ? std::min(whole.width(), limit_.width()) : whole.width();
  const int height = limit_.isValid() && limit_.height() < whole.height() ? std::min(whole.height(), 120) : whole.height();
  return QSize(width, height);
}

namespace {

// The first widget that Tab reaches.
QWidget* FirstTabStop(QWidget* window) {
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->focusProxy()) return w;
  return nullptr;
}

}  // namespace

BodyScrollArea* PutBodyInScrollArea(QWidget* window, QLayout* body) {
  auto* top = window ? qobject_cast<QBoxLayout*>(window->layout()) : nullptr;
  const int index = top && body ? top->indexOf(body) : -1;
  if (index < 0) return nullptr;
  // Moved into the scroll area the body would come after the buttons in the
  // focus chain: Tab keeps the order it had (the fields in reading order,
  // the buttons last), and the focus stays where it was, or goes where it
  // would have gone first.
  QPointer<QWidget> focus = window->focusWidget();
  if (!focus || focus == window) focus = FirstTabStop(window);
  std::vector<QPointer<QWidget>> chain;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) chain.emplace_back(w);
  const int stretch = top->stretch(index);
  top->takeAt(index);
  body->setParent(nullptr);
  auto* content = new QWidget;
  content->setLayout(body);
  // As a widget's own layout it would take the margins of a window.
  body->setContentsMargins(0, 0, 0, 0);
  auto* area = new BodyScrollArea(window);
  area->setWidget(content);
  top->insertWidget(index, area, stretch);
  QWidget* previous = nullptr;
  for (const QPointer<QWidget>& w : chain) {
    if (!w || w->window() != window) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  if (focus) focus->setFocus();
  return area;
}

namespace {

// A window that would not fit, with no body of its own or one that is not all
// that is too large: everything above its last row (the buttons) becomes the
// body, so that FitIntoWorkArea can limit it like a named one.
BodyScrollArea* BodyAboveTheButtons(QWidget* window, const QSize& room) {
  auto* top = qobject_cast<QBoxLayout*>(window->layout());
  if (!top || top->count() < 2) return nullptr;
  // Done at an earlier opening: that one is limited.
  if (qobject_cast<BodyScrollArea*>(top->itemAt(0)->widget())) return nullptr;
  top->activate();
  const QSize excess = window->sizeHint() - room;
  if (excess.width() <= 0 && excess.height() <= 0) return nullptr;
  auto* body = new QVBoxLayout;
  while (top->count() > 1) {
    // A layout stays a child of the body, so that its widgets' grid is found
    // (a field is named by the labels of its grid).
    QLayoutItem* item = top->takeAt(0);
    if (QLayout* inner = item->layout()) body->addLayout(inner);
    else body->addItem(item);
  }
  top->insertLayout(0, body, 1);
  return PutBodyInScrollArea(window, body);
}

// A window too wide for the room: its widest labels that may wrap give up
// the excess (they share a column, as the row labels of a table).
void WrapLabelsToFit(QWidget* window, int room) {
  if (!window->isWindow() || !window->layout()) return;
  QList<QLabel*> labels;
  int widest = 0;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->property(kMayWrapProperty).toBool() || label->wordWrap()) continue;
    labels.append(label);
    widest = std::max(widest, label->sizeHint().width());
  }
  if (labels.isEmpty()) return;
  window->layout()->activate();
  const int excess = window->sizeHint().width() - room;
  if (excess <= 0) return;
  const int target = std::max(widest / 2, widest - excess);
  for (QLabel* label : labels) {
    if (label->sizeHint().width() <= target) continue;
    label->setWordWrap(true);
    // As wide as the room leaves and as high as its lines need there: a
    // table's layout would give it neither by itself.
    label->setFixedWidth(target);
    label->setMinimumHeight(label->heightForWidth(target));
  }
  window->layout()->invalidate();
  window->layout()->activate();
}

}  // namespace

void FitIntoWorkArea(QWidget* window) {
  if (!window) return;
  const QRect area = WorkAreaOf(window);
  const QSize room = ClientRoomIn(area);
  WrapLabelsToFit(window, room.width());
  // Limits the body to the room the window's other parts leave.
  const auto limitBody = [&](BodyScrollArea* body) {
    body->SetLimit({});
    // Twice: a vertical scroll bar widens what then may be too wide.
    for (int pass = 0; pass < 2; ++pass) {
      window->layout()->invalidate();
      const QSize excess = (window->sizeHint() - room).expandedTo(QSize(0, 0));
      if (excess.isNull()) break;
      // Only the side that does not fit is limited.
      QSize limit = body->limit().isValid() ? body->limit() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      const QSize hint = body->sizeHint();
      if (excess.width() > 0) limit.setWidth(std::max(120, hint.width() - excess.width()));
      if (excess.height() > 0) limit.setHeight(std::max(120, hint.height() - excess.height()));
      body->SetLimit(limit);
    }
    window->layout()->invalidate();
    window->layout()->activate();
  };
  QList<BodyScrollArea*> bodies = window->findChildren<BodyScrollArea*>();
  if (!bodies.isEmpty() && window->layout()) limitBody(bodies.front());
  // Still too large (no body, or one that is not all that is too large, as
  // a page of a tabbed sheet): all above the buttons scrolls.
  if (window->isWindow())
    if (BodyScrollArea* outer = BodyAboveTheButtons(window, room)) {
      bodies.prepend(outer);
      limitBody(outer);
    }
  if (!bodies.isEmpty() && window->layout()) {
    // Qt would open it at two thirds of the screen, scrolling where it need not.
    if (window->isWindow() && !window->testAttribute(Qt::WA_Resized))
      window->resize(window->sizeHint().boundedTo(room));
  }
  if (!window->isWindow()) return;
  if (window->testAttribute(Qt::WA_Resized) && !window->isMaximized()) {
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size()) window->resize(size);
  }
  if (window->testAttribute(Qt::WA_Moved)) {
    const QRect frame(window->pos(), window->size() + QSize(kFrameRoomWidth, kFrameRoomHeight));
    const QPoint place = FitRectInto(frame, area).topLeft();
    if (place != window->pos()) window->move(place);
  }
}

}  // namespace platform
