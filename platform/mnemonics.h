#pragma once
// Underlined letters for the fields of a dialog, chosen when it opens, after
// its texts took the user's language: every label of a field (a label with a
// buddy) and every check box and radio button without a letter of its own
// gets one that no other control of the window has, where a letter is free:
// the first letter of one of its words if one is free, else any letter.
// Letters the dialog's texts bring along stay. The pages of a tabbed window
// are shown one at a time: each counts the letters of the window around it
// (buttons, tabs) and its own.
//
//   bool MyDlg::OnInitDialog() {
//     ...
//     platform::GiveFieldsLetters(this);
//   }
#include <QString>

class QWidget;

namespace platform {

void GiveFieldsLetters(QWidget* window);

// The text with its underlined letter's "&" removed ("&&" stays one "&").
QString WithoutMnemonic(const QString& text);

}  // namespace platform
