#include "shell/records/debugdlg.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "i18n/translation.h"
#include "platform/textguard.h"
#include "records/strutil.h"
#include "ui_debugdlg.h"

CDEBUGDlg::CDEBUGDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::DebugDlg ui;
  ui.setupUi(this);
  SetItemText(platform::IDOK, TranslateString(66011, "Speichern"));
  ui.numbersLeft->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
  for (QWidget* edit : {static_cast<QWidget*>(ui.text), static_cast<QWidget*>(ui.numbersLeft),
                        static_cast<QWidget*>(ui.numbersRight)})
    SetFixedFont(platform::ControlId(edit));
  // A Tab typed to reach the buttons must not land in a field.
  text_ = ui.text;
  text_->setTabChangesFocus(true);
  text_->installEventFilter(this);
  // The record's raw text: a tab written with Ctrl+Tab is the user's to keep
  // (what code page 1252 cannot hold is refused all the same).
  text_->setProperty(platform::kControlsToldOnLeaving, true);
}

bool CDEBUGDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
      text_->insertPlainText("\t");
      return true;
    }
  }
  return CpvDialog::eventFilter(watched, event);
}

CDEBUGDlg::~CDEBUGDlg() = default;

bool CDEBUGDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  // No label stands beside the text: its name is for the notes of what it refuses.
  text_->setAccessibleName(QString::fromStdString(TranslateString(69670, "Felder des Datensatzes")));
  // The edit keeps its lines with "\n".
  std::string text = m_Text;
  StrReplace(text, "\r\n", "\n");
  SetItemText(kText, text);
  // The numbers of the first 31 lines beside the text.
  std::string numbers;
  for (int line = 0; line <= 30; ++line) numbers += std::to_string(line) + "\n";
  SetItemText(kNumbersLeft, numbers);
  SetItemText(kNumbersRight, numbers);
  return true;
}

void CDEBUGDlg::OnOK() {
  m_Text = GetItemText(kText);
  EndDialog(platform::IDOK);
}
