/*
 * Row-table control helpers and the shared flow of the entry dialogs. OK recomputes, marks faults
 * and asks the checks to confirm before TakeResult may close. A focus loss on a listed input
 * recomputes, marks faults and tells the checks. typed_ records the last field the user typed
 * into, for blaming faults and reporting cleared fields.
 */
#include "evaluation/frame/entrydialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "i18n/translation.h"

std::string EntryDialogTitle(const std::string& name, const std::string& blanks, const std::string& testNumber) {
  return name + blanks + TranslateString(5152, "Prüf-Nr.") + ": " + testNumber;
}

QLabel* MakeRowLabel(QWidget* parent, int id, const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  // An id of 0 leaves the label without a control id.
  if (id) platform::SetControlId(label, id);
  label->setAlignment(alignment);
  return label;
}

QLineEdit* MakeRowField(QWidget* parent, int id, bool readOnly, int width) {
  auto* field = new QLineEdit(parent);
  platform::SetControlId(field, id);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  field->setFixedWidth(width);
  if (readOnly) {
    field->setReadOnly(true);
    // Read-only fields take no focus, so Tab skips them.
    field->setFocusPolicy(Qt::NoFocus);
  }
  return field;
}

CEntryDialog::CEntryDialog(int templateId, QWidget* parent) : CpvDialog(templateId, parent) {}

// Recompute first, so the stored result matches the inputs even when Return confirms without a
// focus loss.
void CEntryDialog::OnOK() {
  Recompute();
  MarkFaults();
  if (!checks_.Confirm()) return;
  if (TakeResult()) EndDialog(platform::IDOK);
}

void CEntryDialog::AfterInitDialog() { MarkFaults(); }

void CEntryDialog::RecomputeOnKillFocus(const std::vector<int>& ids) {
  for (int id : ids) {
    if (auto* line = qobject_cast<QLineEdit*>(GetDlgItem(id)))
      connect(line, &QLineEdit::textEdited, this, [this, id] { typed_ = id; });
    OnKillFocus(id, [this, id] {
      Recompute();
      MarkFaults();
      // The checks learn whether this field was typed into last and is now empty.
      checks_.Left(id, typed_ == id && GetItemText(id).empty());
    });
  }
}

std::string CEntryDialog::NameOfField(const QWidget* field) const {
  const std::string name = checks_.FieldName(platform::ControlId(field));
  // Falls back to the base name when the checks do not know the field.
  return name.empty() ? CpvDialog::NameOfField(field) : name;
}

void CEntryDialog::SetTextIfChanged(int id, const std::string& text) {
  if (GetItemText(id) != text) SetItemText(id, text);
}

void CEntryDialog::SetTitleFitting(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
  // The margin leaves room for the icon and the window's buttons.
  setMinimumWidth(std::max(minimumWidth(), QFontMetrics(font()).horizontalAdvance(windowTitle()) + 140));
}
