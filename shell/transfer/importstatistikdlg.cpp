/*
 * Shows the counts of an import: OnInitDialog writes the imported and skipped numbers. It shows
 * the already-present reason only when m_AlreadyPresent is positive. It shows the notes label and
 * field only when m_Notes holds lines, joined by newlines.
 */
#include "shell/transfer/importstatistikdlg.h"

#include <string>

#include "ui_importstatistik.h"

CImportStatistikDlg::CImportStatistikDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::ImportStatistikDlg ui;
  ui.setupUi(this);
  SetIconCommand(9102);
}

CImportStatistikDlg::~CImportStatistikDlg() = default;

bool CImportStatistikDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  SetItemText(kImportedId, std::to_string(m_Imported));
  SetItemText(kSkippedId, std::to_string(m_Skipped));
  ShowItem(kAlreadyPresentId, m_AlreadyPresent > 0 ? platform::SW_SHOW : platform::SW_HIDE);
  if (!m_Notes.empty()) {
    std::string notes;
    for (const std::string& note : m_Notes) notes += (notes.empty() ? "" : "\n") + note;
    SetItemText(kNotesId, notes);
    ShowItem(kNotesLabelId, platform::SW_SHOW);
    ShowItem(kNotesId, platform::SW_SHOW);
  }
  return true;
}
