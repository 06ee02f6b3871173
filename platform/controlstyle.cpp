#include "platform/controlstyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>

#include "platform/widgetcolors.h"

namespace platform {
namespace {

bool IsTextBox(const QWidget* widget) {
  return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The desktop hides the focus of buttons and boxes until a key moves it.
bool KeyboardFocus(const QStyleOption& option) {
  return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

bool Enabled(const QStyleOption& option) { return option.state & QStyle::State_Enabled; }

// FillFrame on whole pixels, whatever smoothing the painter has on.
void FillSharpFrame(QPainter& painter, const QRect& rect, const QColor& colour, int width) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  FillFrame(painter, rect, colour, width);
  painter.restore();
}

// The border of a button or a list to choose from.
void DrawBorder(QPainter& painter, const QStyleOption& option) {
  FillSharpFrame(painter, option.rect, FieldBorderColor(option.palette), 1);
}

// A field's frame: its border, and with the focus two pixels in the focus
// colour, the inner one over the field's own background.
void DrawFieldFrame(QPainter& painter, const QStyleOption& option, bool focused) {
  if (!focused) {
    DrawBorder(painter, option);
    return;
  }
  FillSharpFrame(painter, option.rect, FocusColor(option.palette, option.palette.color(QPalette::Base)), 2);
}

// The focus ring inside a button's face. The face is shaded, and tinted
// with the highlight on the default button: the ring stands out from all of it.
void DrawButtonFocus(QPainter& painter, const QStyleOption& option) {
  const QColor face = option.palette.color(QPalette::Button);
  const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
  const QColor tinted = ColorBetween(face, highlight, 0.4);
  const QColor ring =
      ContrastingColor(highlight, {face, face.lighter(115), face.darker(115), tinted}, kFocusFrameContrast);
  FillSharpFrame(painter, option.rect.adjusted(2, 2, -2, -2), ring, 2);
}

}  // namespace

ControlStyle::ControlStyle() : QProxyStyle() {}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  switch (element) {
    case PE_FrameFocusRect: {
      if (!(option->state & State_KeyboardFocusChange)) return;
      const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
      const QColor under = focus && focus->backgroundColor.isValid() ? focus->backgroundColor
                                                                      : option->palette.color(QPalette::Window);
      FillSharpFrame(*painter, option->rect, FocusColor(option->palette, under), 2);
      return;
    }
    case PE_FrameLineEdit:
      if (!Enabled(*option)) break;
      DrawFieldFrame(*painter, *option, option->state & State_HasFocus);
      return;
    case PE_Frame:
      if (!Enabled(*option) || !qobject_cast<const QAbstractScrollArea*>(widget)) break;
      if (IsTextBox(widget)) {
        // Two pixels: the border, and inside it the box's own background or,
        // with the focus, the focus colour over both.
        painter->fillRect(option->rect.adjusted(1, 1, -1, -1), option->palette.color(QPalette::Base));
        DrawFieldFrame(*painter, *option, option->state & State_HasFocus);
      } else {
        DrawBorder(*painter, *option);
      }
      return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton: {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      if (!Enabled(*option)) return;
      painter->save();
      painter->setBrush(Qt::NoBrush);
      if (element == PE_IndicatorCheckBox) {
        painter->setPen(FieldBorderColor(option->palette));
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      } else {
        // Two pixels wide, so that the smoothed circle keeps its colour.
        painter->setPen(QPen(FieldBorderColor(option->palette), 2.0));
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawEllipse(QRectF(option->rect).adjusted(1.0, 1.0, -1.0, -1.0));
      }
      painter->restore();
      return;
    }
    default: break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == CE_PushButton) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      // Face and label as the desktop draws them; the focus as a ring inside
      // the face instead of the desktop's frame around the label, which does
      // not tell a focused default button from an unfocused one.
      proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
      if (Enabled(*button) && !(button->features & QStyleOptionButton::Flat)) DrawBorder(*painter, *button);
      QStyleOptionButton label = *button;
      label.rect = proxy()->subElementRect(SE_PushButtonContents, button, widget);
      proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
      if (KeyboardFocus(*button)) DrawButtonFocus(*painter, *button);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control != CC_ComboBox || !Enabled(*option)) return;
  const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
  if (combo && combo->editable) {
    if (combo->frame) DrawFieldFrame(*painter, *option, option->state & State_HasFocus);
  } else {
    DrawBorder(*painter, *option);
    if (KeyboardFocus(*option)) DrawButtonFocus(*painter, *option);
  }
}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // Room for the two pixels of a text box's frame.
  if (metric == PM_DefaultFrameWidth && IsTextBox(widget)) return 2;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void UseControlStyle() { QApplication::setStyle(new ControlStyle()); }

}  // namespace platform
