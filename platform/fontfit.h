#pragma once
// Widths that the dialog templates give in pixels for the Windows dialog
// font, fitted to the font the dialog really shows. A field is at least as
// wide as the template made it and as wide as the text it shows needs in its
// font (a total of "22588.9" in 14 pt), whatever is put or typed into it
// later; labels, buttons and combo boxes grow with the font's digit width
// (the template font's are 6 pixels wide). Only text-holding controls with
// a width limit of their own are fitted; they never shrink below the
// template, and fitting twice fits once.
//
//   field->setFixedWidth(80);
//   platform::FitTemplateWidthsToFont(dialog);  // Dialog::InitDialog does it
#include <QFont>

class QLineEdit;
class QWidget;

namespace platform {

// The template font's digits are 6 pixels wide.
inline constexpr double kTemplateDigitWidth = 6.0;

// The width scaled by the font's digit width against the template font's,
// never below the width itself.
int FontFittedWidth(int width, const QFont& font);

// The width a line edit needs to show its whole text: the text in its font
// and what the style puts beside it.
int TextRoomOf(const QLineEdit& field);

// Every line edit, combo box, button and text label under the window whose
// width is limited (fixed or a maximum) gets its limits fitted to its font.
// A field with the property below set keeps its template width: it shows
// the beginning of a long text and the whole of it when the mouse is on it.
void FitTemplateWidthsToFont(QWidget* window);
inline constexpr char kShowsBeginningProperty[] = "pravikShowsBeginning";

}  // namespace platform
