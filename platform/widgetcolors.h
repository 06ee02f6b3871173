#pragma once
// Text and background of a control from one source. A control that takes
// its colours from the palette is readable on any desktop; one whose
// background is fixed (a cream grid, a red refusal) fixes its text too, so
// that a dark desktop's light text never lands on it.
//
//   platform::SetFixedColors(warning, QColor(255, 0, 0), Qt::white);
//   if (platform::ContrastRatio(mark, face) < 2.0) ...  // frame the mark
#include <QColor>

class QPainter;
class QRect;
class QWidget;

namespace platform {

// The contrast ratio of two colours as the accessibility guidelines measure
// it: (lighter luminance + 0.05) / (darker luminance + 0.05), 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on the background.
QColor TextColorOn(const QColor& background);

// The background of a read-only field: the window's, moved away from the
// editing background (toward the text colour) until the two tell apart at
// a glance on any palette, light or dark.
inline constexpr double kReadOnlyFieldContrast = 1.3;
QColor ReadOnlyFieldBackground(const QColor& window, const QColor& base, const QColor& text);

// The widget's text roles take the text colour and its background roles the
// background, in every colour group; the background is filled.
void SetFixedColors(QWidget* widget, const QColor& text, const QColor& background);

// The frame of the keyboard focus around an item that a widget draws itself
// (a cell, a row, a small button): two pixels inside the rectangle in the
// desktop's highlight colour, as its fields show the focus, or in black or
// white where the highlight does not stand out from the item's background
// (a selected row).
inline constexpr double kFocusFrameContrast = 2.0;
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect, const QColor& background);

}  // namespace platform
