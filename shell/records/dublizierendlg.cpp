/*
 * Asks for the test number of a duplicated record. The dialog shows the prefix and the number
 * handed in through m_Prefix and m_Number. OK writes the trimmed number back to m_Number, but only
 * when it is not empty and CheckTestNumber does not report it as taken among the application's
 * TestNumberIndex keys.
 */
#include "shell/records/dublizierendlg.h"

#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "records/newrecord.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "ui_dublizierendlg.h"

CDublizierenDlg::CDublizierenDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::DublizierenDlg ui;
  ui.setupUi(this);
}

CDublizierenDlg::~CDublizierenDlg() = default;

bool CDublizierenDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  SetItemText(kPrefix, m_Prefix);
  SetItemText(kNumberEdit, m_Number);
  // The question above the field is no name for it.
  if (QWidget* number = GetDlgItem(kNumberEdit))
    number->setAccessibleName(QString::fromStdString(TranslateString(5083, "Prüfnummer")));
  return true;
}

bool CDublizierenDlg::IsTestNumberFree(const std::string& number) const {
  CPravikWinApp* app = GetApp();
  // Without an application object there is no index to check against, so every number counts as
  // free.
  if (!app) return true;
  const KeyTaken taken = [app](const std::string& key) { return app->TestNumberIndex.count(key) > 0; };
  return CheckTestNumber(m_Prefix, number, taken) != TestNumberCheck::kTaken;
}

void CDublizierenDlg::OnOK() {
  // The number is trimmed before both checks, so a number made only of blanks is refused as
  // missing.
  const std::string number = TrimWhite(GetItemText(kNumberEdit));
  const unsigned stop = platform::MB_OK | platform::MB_ICONSTOP;
  if (number.empty()) {
    platform::ShowMessageBox(TranslateString(5080, "Es muss noch eine Prüfnummer angegeben werden!"), stop,
                             TranslateString(5081, "Prüfnummer fehlt"));
    return;
  }
  if (!IsTestNumberFree(number)) {
    platform::ShowMessageBox(TranslateString(5082, "Die Prüfnummer ist bereits vergeben!"), stop,
                             TranslateString(5083, "Prüfnummer"));
    return;
  }
  m_Number = number;
  EndDialog(platform::IDOK);
}
