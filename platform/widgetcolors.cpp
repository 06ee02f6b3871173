/*
 * Measures colour contrast by relative luminance and uses it to choose or shift colours so that
 * text, field borders and focus frames stay readable on whatever palette the desktop gives.
 * Luminance feeds ContrastRatio. The choosing functions test candidate colours against that ratio,
 * and the stepping ones walk along ColorBetween toward an end colour until a threshold from the
 * header is met or their steps run out. SetFixedColors and the frame painters then apply the
 * results to a widget or a painter.
 */
#include "platform/widgetcolors.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Turns an 8-bit sRGB channel into linear light: small values are scaled by a straight line, the
// rest go through the power curve, so 0 gives 0 and 255 gives 1.0.
double Channel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Weights the linear channels by the eye's sensitivity, green most; the weights add up to 1, so
// white gives 1.0 and black 0.
double Luminance(const QColor& c) {
  return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

}  // namespace

// Does not depend on the order of its arguments: the larger luminance always goes on top, so the
// result is at least 1. Black on white gives (1 + 0.05) / (0 + 0.05) = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColorOn(const QColor& background) {
  const QColor black(0, 0, 0), white(255, 255, 255);
  // On a tie black wins, because of the >=.
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

// Interpolates each channel linearly in the 0..1 range, so t 0 gives a and t 1 gives b; fromRgbF
// gives an opaque colour, whatever the inputs' alpha.
QColor ColorBetween(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + t * (b.redF() - a.redF()), a.greenF() + t * (b.greenF() - a.greenF()),
                          a.blueF() + t * (b.blueF() - a.blueF()));
}

QColor ReadOnlyFieldBackground(const QColor& window, const QColor& base, const QColor& text) {
  QColor shown = window;
  // Steps of 0.025 toward the text colour, at most 20, so the result never goes past half way (20
  // × 0.025 = 0.5); if even half way is below 1.3 against base, the half-way colour is returned.
  for (int step = 1; step <= 20 && ContrastRatio(shown, base) < kReadOnlyFieldContrast; ++step)
    shown = ColorBetween(window, text, step * 0.025);
  return shown;
}

void SetFixedColors(QWidget* widget, const QColor& text, const QColor& background) {
  if (!widget) return;
  QPalette palette = widget->palette();
  // All three groups get the same pair, so an inactive or disabled widget keeps the fixed colours
  // too.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, text);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
      palette.setColor(group, role, background);
  }
  widget->setPalette(palette);
  // Without auto-fill the parent's background would show through instead of the Window role set
  // above.
  widget->setAutoFillBackground(true);
}

QColor ContrastingColor(const QColor& colour, std::initializer_list<QColor> backgrounds, double ratio) {
  // With no backgrounds there is nothing to measure against, so the colour comes back unchanged.
  if (backgrounds.size() == 0) return colour;
  // Only the first background chooses the direction, black or white; the others take part only in
  // the stopping test.
  const QColor target = TextColorOn(*backgrounds.begin());
  const auto lowest = [&](const QColor& c) {
    // 21 is the highest ratio there is, so the minimum over the backgrounds starts there.
    double low = 21.0;
    for (const QColor& background : backgrounds) low = std::min(low, ContrastRatio(c, background));
    return low;
  };
  QColor shown = colour;
  // Steps of 0.05, at most 20: step 20 reaches the target itself, which is returned even if it
  // still misses the ratio.
  for (int step = 1; step <= 20 && lowest(shown) < ratio; ++step) shown = ColorBetween(colour, target, step * 0.05);
  return shown;
}

QColor FieldBorderColor(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor base = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::WindowText);
  QColor shown = window;
  // The test stands before the move; the window colour against itself gives a ratio of 1, so the
  // first pass always moves. Step 40 reaches the text colour, which is returned untested.
  for (int step = 1; step <= 40; ++step) {
    if (ContrastRatio(shown, window) >= kFieldBorderContrast && ContrastRatio(shown, base) >= kFieldBorderContrast)
      break;
    shown = ColorBetween(window, text, step * 0.025);
  }
  return shown;
}

QColor FocusColor(const QPalette& palette, const QColor& background) {
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  // The Active group is read, so the frame colour does not change when the window loses focus.
  return ContrastRatio(highlight, background) >= kFocusFrameContrast ? highlight : TextColorOn(background);
}

void FillFrame(QPainter& painter, const QRect& rect, const QColor& colour, int width) {
  const QRect r = rect.normalized();
  // The width is at most a quarter of the shorter side but at least 1, so opposite bars do not
  // meet on a small rectangle: a 6×6 rectangle gets 1 pixel instead of 2.
  const int w = std::min(width, std::max(1, std::min(r.width(), r.height()) / 4));
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
  // QRect's bottom() and right() are the last row and column inside, hence the +1 so that the bar
  // ends on them.
  painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
  painter.fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
  painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), colour);
}

void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect, const QColor& background) {
  FillFrame(painter, rect, FocusColor(widget.palette(), background), 2);
}

}  // namespace platform
