#pragma once
// Building blocks of the entry dialogs whose forms are built in code from a
// table of rows: number fields, labels and the OK / Cancel row, each with
// its control id so that translation, code and tests find it.
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "evaluation/frame/entrydialog.h"

// A template text; id 0 for texts that are never translated (numbers, units).
QLabel* EntryLabel(QWidget* parent, int id, const std::string& text, Qt::Alignment alignment = Qt::AlignLeft);
// A warning line: dark red on white, readable on any desktop.
void ShowAsWarning(QLabel* label);
// A warning line that wraps and is hidden until it has something to say.
QLabel* EntryNote(QWidget* parent, int id);
// Shows the note's text, or hides it when the text is empty.
void ShowEntryNote(platform::Dialog& dialog, int id, const std::string& text);
// The note under a test's inputs that names a requirement of the material
// the test does not read, inserted into the layout before its last item (the
// OK / Cancel row).
inline constexpr int kUnreadLimitNote = 1290;
void InsertUnreadLimitNote(QWidget* dialog, QBoxLayout* layout);
// OK (default button) and Cancel at the right end of a new row of the layout.
void AddOkCancelRow(QWidget* dialog, QBoxLayout* layout);
