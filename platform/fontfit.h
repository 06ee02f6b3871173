#pragma once
// Widths that the dialog templates give in pixels for the Windows dialog
// font, fitted to the font the dialog really shows: a field 80 pixels wide
// there holds about twelve digits, and holds as many in a 14 pt font here.
// Only text-holding controls with a width limit of their own are fitted;
// they only grow, never shrink, and are fitted once.
//
//   field->setFixedWidth(80);
//   platform::FitTemplateWidthsToFont(dialog);  // Dialog::InitDialog does it
#include <QFont>

class QWidget;

namespace platform {

// The template font's digits are 6 pixels wide.
inline constexpr double kTemplateDigitWidth = 6.0;

// The width scaled by the font's digit width against the template font's,
// never below the width itself.
int FontFittedWidth(int width, const QFont& font);

// Every line edit, combo box, button and text label under the window whose
// width is limited (fixed or a maximum) gets its limits fitted to its font.
void FitTemplateWidthsToFont(QWidget* window);

}  // namespace platform
