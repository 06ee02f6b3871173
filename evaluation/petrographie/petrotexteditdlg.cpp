#include "evaluation/petrographie/petrotexteditdlg.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include "evaluation/petrographie/petrographie.h"
#include "platform/textguard.h"
#include "records/numberinput.h"
#include "ui_petrotexteditdlg.h"

CPetroTextEditDlg::CPetroTextEditDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::PetroTextEditDlg ui;
  ui.setupUi(this);
  edit_ = ui.text;
  edit_->setLineWrapMode(QTextEdit::FixedColumnWidth);
  edit_->setLineWrapColumnOrWidth(kColumns);
  edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (int row = 0; row < kPetroTexts; ++row) ShowItem(kFirstRowLabel + row, platform::SW_HIDE);
  // The cut and the characters refused in what it keeps are told together.
  edit_->setProperty(platform::kCutsWhatComesIn, true);
  connect(edit_, &QTextEdit::textChanged, this, [this] { TextChanged(); });
}

CPetroTextEditDlg::~CPetroTextEditDlg() = default;

bool CPetroTextEditDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  SetFixedFont(kText);
  // Three wrapped lines and a little room, at the width of the wrapped lines.
  const QFontMetrics metrics(edit_->font());
  edit_->setMinimumWidth(metrics.horizontalAdvance(QString(kColumns + 2, QChar('M'))) + 24);
  edit_->setFixedHeight(metrics.lineSpacing() * (kPropertyTextLines + 1) + 12);
  for (int row = 0; row < kPetroTexts; ++row)
    ShowItem(kFirstRowLabel + row, row == m_Row ? platform::SW_SHOW : platform::SW_HIDE);
  // The text is named by the heading and its class, as the dialog shows them.
  edit_->setAccessibleName(QString::fromStdString(FieldNameOfLabel(GetItemText(kHeading)) + " " +
                                                  FieldNameOfLabel(GetItemText(kFirstRowLabel + m_Row))));

  restoring_ = true;
  SetItemText(kText, UnpackPropertyText(m_Text));
  // A stored text longer than a property text holds shows only what it keeps.
  if (!Fits()) {
    std::vector<std::string> lines = DisplayedLines();
    if (lines.size() > static_cast<size_t>(kPropertyTextLines)) lines.resize(kPropertyTextLines);
    SetItemText(kText, UnpackPropertyText(PackPropertyText(lines)));
  }
  restoring_ = false;
  lastGood_ = edit_->toPlainText();
  return true;
}

std::vector<std::string> CPetroTextEditDlg::DisplayedLines() const {
  QTextDocument* document = edit_->document();
  document->documentLayout()->documentSize();  // lays the whole text out
  std::vector<std::string> lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) {
      lines.push_back(block.text().toStdString());
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.push_back(block.text().mid(line.textStart(), line.textLength()).toStdString());
    }
  }
  return lines;
}

bool CPetroTextEditDlg::Fits() const {
  const std::vector<std::string> lines = DisplayedLines();
  if (lines.size() > static_cast<size_t>(kPropertyTextLines)) return false;
  for (const std::string& line : lines)
    if (QString::fromStdString(line).size() > kPropertyLineChars) return false;
  return true;
}

void CPetroTextEditDlg::TextChanged() {
  if (restoring_) return;
  // What came in (typed, pasted or dropped) between what stood before and
  // after it is cut to what the text holds, then loses what the record
  // cannot hold; what stood there stays.
  const QString now = edit_->toPlainText();
  const platform::TextInsertion in = platform::InsertionOf(lastGood_, now, edit_->textCursor().position());
  const QString &before = in.before, &inserted = in.inserted, &after = in.after;
  const bool fits = Fits();
  std::u32string refused;
  const bool storable = platform::WithoutUnstorable(inserted, {true, false}, nullptr, &refused) == inserted;
  if (fits && storable) {
    lastGood_ = now;
    return;
  }
  const size_t attempted = fits ? 0 : DisplayedLines().size();
  const bool tooManyLines = attempted > static_cast<size_t>(kPropertyTextLines);
  // A final line end opens no line of what came in.
  const size_t lines = fits ? 0 : attempted - (inserted.endsWith(u'\n') && now.endsWith(u'\n') ? 1 : 0);
  restoring_ = true;
  // The longest beginning of it that fits.
  qsizetype kept = inserted.size();
  if (!fits) {
    const auto fitsWith = [&](qsizetype n) {
      edit_->setPlainText(before + inserted.left(n) + after);
      return Fits();
    };
    qsizetype tooLong = inserted.size();
    kept = 0;
    while (tooLong - kept > 1) {
      const qsizetype middle = (kept + tooLong) / 2;
      (fitsWith(middle) ? kept : tooLong) = middle;
    }
    if (kept > 0 && inserted[kept - 1].isHighSurrogate()) --kept;
  }
  // A character in a line that was dropped is told with the lines, not by its name.
  refused.clear();
  const QString taken = platform::WithoutUnstorable(inserted.left(kept), {true, false}, nullptr, &refused);
  edit_->setPlainText(before + taken + after);
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(static_cast<int>(before.size() + taken.size()));
  edit_->setTextCursor(cursor);
  restoring_ = false;
  lastGood_ = edit_->toPlainText();
  if (fits) {
    platform::ShowTextRefusal(edit_, {platform::TextRefusal::Kind::kCharacter, "", refused});
    return;
  }
  const int dropped = std::max(1, static_cast<int>(lines) - kPropertyTextLines);
  platform::ShowTextRefusal(edit_, {tooManyLines ? platform::TextRefusal::Kind::kLines
                                                 : platform::TextRefusal::Kind::kLineLength,
                                    "", refused, tooManyLines ? kPropertyTextLines : kPropertyLineChars, dropped});
}

void CPetroTextEditDlg::OnOK() {
  m_Text = PackPropertyText(DisplayedLines());
  EndDialog(platform::IDOK);
}
