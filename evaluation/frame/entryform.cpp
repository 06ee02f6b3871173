/*
 * Helpers for forms built in code: labels that carry control ids, a hidden dark-red warning note,
 * and an OK/Cancel row. InsertUnreadLimitNote expects the OK/Cancel row to be the last item in its
 * layout.
 */
#include "evaluation/frame/entryform.h"

#include <QPushButton>
#include <algorithm>

#include "platform/dialog.h"
#include "platform/widgetcolors.h"

QLabel* EntryLabel(QWidget* parent, int id, const std::string& text, Qt::Alignment alignment) {
  // Vertical centring is always added to the caller's horizontal alignment.
  return MakeRowLabel(parent, id, QString::fromStdString(text), alignment | Qt::AlignVCenter);
}

void ShowAsWarning(QLabel* label) {
  platform::SetFixedColors(label, QColor(192, 0, 0), QColor(255, 255, 255));
}

QLabel* EntryNote(QWidget* parent, int id) {
  QLabel* note = EntryLabel(parent, id, "");
  note->setWordWrap(true);
  ShowAsWarning(note);
  note->hide();
  return note;
}

void ShowEntryNote(platform::Dialog& dialog, int id, const std::string& text) {
  dialog.SetItemText(id, text);
  // An empty text hides the note, so clearing it needs no separate call.
  dialog.ShowItem(id, text.empty() ? platform::SW_HIDE : platform::SW_SHOW);
}

void InsertUnreadLimitNote(QWidget* dialog, QBoxLayout* layout) {
  // The note goes before the last item; in an empty layout, count - 1 is -1 and is clamped to 0.
  layout->insertWidget(std::max(0, layout->count() - 1), EntryNote(dialog, kUnreadLimitNote));
}

void AddOkCancelRow(QWidget* dialog, QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton(QObject::tr("OK"), dialog);
  platform::SetControlId(ok, platform::IDOK);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("Abbrechen"), dialog);
  platform::SetControlId(cancel, platform::IDCANCEL);
  cancel->setAutoDefault(false);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
}
