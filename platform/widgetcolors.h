#pragma once
// Text and background of a control from one source. A control that takes
// its colours from the palette is readable on any desktop; one whose
// background is fixed (a cream grid, a red refusal) fixes its text too, so
// that a dark desktop's light text never lands on it.
//
//   platform::SetFixedColors(warning, QColor(255, 0, 0), Qt::white);
//   if (platform::ContrastRatio(mark, face) < 2.0) ...  // frame the mark
#include <QColor>
#include <initializer_list>

class QPalette;

class QPainter;
class QRect;
class QWidget;

namespace platform {

// The contrast ratio of two colours as the accessibility guidelines measure
// it: (lighter luminance + 0.05) / (darker luminance + 0.05), 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on the background.
QColor TextColorOn(const QColor& background);

// The colour a fraction t of the way from a to b.
QColor ColorBetween(const QColor& a, const QColor& b, double t);

// The background of a read-only field: the window's, moved away from the
// editing background (toward the text colour) until the two tell apart at
// a glance on any palette, light or dark.
inline constexpr double kReadOnlyFieldContrast = 1.3;
QColor ReadOnlyFieldBackground(const QColor& window, const QColor& base, const QColor& text);

// The widget's text roles take the text colour and its background roles the
// background, in every colour group; the background is filled.
void SetFixedColors(QWidget* widget, const QColor& text, const QColor& background);

// The colour moved from `colour` toward black or white, whichever reads
// better on the first background, until it stands at `ratio` against every
// one of them.
QColor ContrastingColor(const QColor& colour, std::initializer_list<QColor> backgrounds, double ratio);

// The border of a control a user must find (an input field, a list, a check
// box): the window's colour moved toward its text until it stands at 3:1
// against both the window and the field's own background.
inline constexpr double kFieldBorderContrast = 3.0;
QColor FieldBorderColor(const QPalette& palette);

// The colour of the keyboard focus on a background: the desktop's highlight,
// or black or white where the highlight does not stand at 3:1 against it (a
// selected row, a field of its own colour).
inline constexpr double kFocusFrameContrast = 3.0;
QColor FocusColor(const QPalette& palette, const QColor& background);
// Two pixels (one on a tiny rectangle) inside the rectangle.
void FillFrame(QPainter& painter, const QRect& rect, const QColor& colour, int width);

// The frame of the keyboard focus around an item that a widget draws itself
// (a cell, a row, a small button): two pixels inside the rectangle in the
// focus colour for the item's background.
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect, const QColor& background);

}  // namespace platform
