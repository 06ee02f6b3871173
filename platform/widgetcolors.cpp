#include "platform/widgetcolors.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

double Channel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColorOn(const QColor& background) {
  const QColor black(0, 0, 0), white(255, 255, 255);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor ReadOnlyFieldBackground(const QColor& window, const QColor& base, const QColor& text) {
  QColor shown = window;
  for (int step = 1; step <= 20 && ContrastRatio(shown, base) < kReadOnlyFieldContrast; ++step) {
    const double t = step * 0.025;
    shown = QColor::fromRgbF(window.redF() + t * (text.redF() - window.redF()),
                             window.greenF() + t * (text.greenF() - window.greenF()),
                             window.blueF() + t * (text.blueF() - window.blueF()));
  }
  return shown;
}

void SetFixedColors(QWidget* widget, const QColor& text, const QColor& background) {
  if (!widget) return;
  QPalette palette = widget->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, text);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
      palette.setColor(group, role, background);
  }
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect, const QColor& background) {
  QColor color = widget.palette().color(QPalette::Active, QPalette::Highlight);
  if (ContrastRatio(color, background) < kFocusFrameContrast) color = TextColorOn(background);
  const QRect r = rect.normalized();
  const int w = std::min(2, std::max(1, std::min(r.width(), r.height()) / 4));
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), color);
  painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), color);
  painter.fillRect(QRect(r.left(), r.top(), w, r.height()), color);
  painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), color);
}

}  // namespace platform
