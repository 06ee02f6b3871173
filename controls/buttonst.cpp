/*
 * A push button painted by hand. ButtonStLookFor turns the state into a look: border, caption
 * offset, colour set, engraved caption and focus frame. The widget itself keeps only the
 * mouse-over flag and the tooltip; pressed, focus and enabled come from QPushButton. The event
 * handlers keep mouseOver_ current through SetHover, which repaints, and paintEvent fills the
 * button, frames it and writes the caption. Tooltips show tooltip_ wrapped to kTooltipMaxWidth.
 */
#include "controls/buttonst.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include "platform/widgetcolors.h"

ButtonStLook ButtonStLookFor(const ButtonStState& state) {
  ButtonStLook look;
  // Pressed wins over hover: the border is sunken and the caption moves one pixel right and down.
  // Hover alone raises the border.
  if (state.pressed) {
    look.border = ButtonStLook::kSunken;
    look.captionOffset = {1, 1};
  } else if (state.mouseOver) {
    look.border = ButtonStLook::kRaised;
  }
  // Hover or press picks the "in" colours; otherwise focus picks the focus colours.
  look.colors = (state.mouseOver || state.pressed) ? ButtonStLook::kColorsIn
                : state.focused                     ? ButtonStLook::kColorsFocus
                                                    : ButtonStLook::kColorsOut;
  look.engraved = state.disabled;
  look.focusFrame = state.focused;
  return look;
}

// Words are filled greedily, and runs of spaces collapse. A single word wider than maxWidth stays
// unbroken on its own line.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int maxWidth) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > maxWidth) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(QLatin1Char('\n'));
}

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent) { Init(); }

CButtonST::CButtonST(const QString& text, QWidget* parent) : QPushButton(text, parent) { Init(); }

CButtonST::~CButtonST() = default;

void CButtonST::Init() {
  // Mouse tracking delivers moves without a pressed button, which the hover tracking needs.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
}

ButtonStState CButtonST::State() const {
  return ButtonStState{mouseOver_, isDown(), hasFocus(), !isEnabled()};
}

void CButtonST::SetTooltipText(const std::string& text, bool activate) {
  tooltip_ = text;
  tooltipActive_ = activate;
}

void CButtonST::SetHover(bool over) {
  // Repaints only when the flag actually changes.
  if (mouseOver_ == over) return;
  mouseOver_ = over;
  update();
}

void CButtonST::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  const bool inside = rect().contains(event->position().toPoint());
  // A drag that started elsewhere does not raise the button.
  if ((event->buttons() & Qt::LeftButton) && !mouseOver_) return;
  SetHover(inside);
}

void CButtonST::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  // Same rule as for moves: entering with the left button held raises the button only when it is
  // already hovered.
  if (!(QApplication::mouseButtons() & Qt::LeftButton) || mouseOver_) SetHover(true);
}

void CButtonST::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  SetHover(false);
}

void CButtonST::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  SetHover(false);
}

void CButtonST::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  // Disabling the button, losing focus or deactivating the window all clear the hover.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) SetHover(false);
}

bool CButtonST::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) SetHover(false);
  if (event->type() == QEvent::ToolTip) {
    if (IsTooltipActive()) {
      const QString wrapped =
          WrapToWidth(QString::fromStdString(tooltip_), QFontMetrics(QToolTip::font()), kTooltipMaxWidth);
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wrapped, this, rect());
    } else {
      QToolTip::hideText();
    }
    // The tooltip event is consumed either way, so QPushButton's own tooltip never shows.
    return true;
  }
  return QPushButton::event(event);
}

void CButtonST::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const ButtonStLook look = ButtonStLookFor(State());
  const QRect r = rect();
  // The three colour pairs are all the system's button colours.
  painter.fillRect(r, pal.color(QPalette::Button));

  if (look.border != ButtonStLook::kNoBorder) {
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor topLeft = look.border == ButtonStLook::kRaised ? light : shadow;
    const QColor bottomRight = look.border == ButtonStLook::kRaised ? shadow : light;
    const int w = r.width(), h = r.height();
    // Top and left lines stop one pixel short, while right and bottom run full length. So the
    // bottom-right colour owns the corners, and raised and sunken just swap the colours.
    painter.fillRect(QRect(0, 0, w - 1, 1), topLeft);
    painter.fillRect(QRect(0, 0, 1, h - 1), topLeft);
    painter.fillRect(QRect(w - 1, 0, 1, h), bottomRight);
    painter.fillRect(QRect(0, h - 1, w, 1), bottomRight);
  }
  // As on the desktops: the frame shows once the keyboard moved the focus.
  if (look.focusFrame && window()->testAttribute(Qt::WA_KeyboardFocusChange))
    platform::DrawFocusFrame(painter, *this, r.adjusted(2, 2, -2, -2), pal.color(QPalette::Button));

  const QString caption = text();
  if (caption.isEmpty()) return;
  const QRect textRect = r.translated(look.captionOffset.x, look.captionOffset.y);
  const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
  // The caption is drawn in light one pixel down and right, then in dark on top, so it looks
  // engraved.
  if (look.engraved) {
    painter.setPen(pal.color(QPalette::Light));
    painter.drawText(textRect.translated(1, 1), flags, caption);
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawText(textRect, flags, caption);
  } else {
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(textRect, flags, caption);
  }
}
