#include "evaluation/grunddaten/grundcontrols.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "evaluation/grunddaten/grunddaten.h"
#include "i18n/langfile.h"

// ------------------------------------------------------------ CRemarkEdit

CRemarkEdit::CRemarkEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  // The cut and the characters refused in what it keeps are told together.
  setProperty(platform::kCutsWhatComesIn, true);
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
    changedAt_ = position;
    added_ = added;
  });
  connect(this, &QPlainTextEdit::textChanged, this, &CRemarkEdit::KeepWithinLimits);
}

void CRemarkEdit::keyPressEvent(QKeyEvent* event) {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) {
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineEnd && blockCount() >= kReportRemarkLines) {
      TellLimit(platform::TextRefusal::Kind::kLines);
      return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
    if (!lineEnd && printable && cursor.block().length() - 1 >= kReportRemarkLineLength) {
      TellLimit(platform::TextRefusal::Kind::kLineLength);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void CRemarkEdit::TellLimit(platform::TextRefusal::Kind kind, int droppedLines, const std::u32string& refused) {
  const bool lines = kind == platform::TextRefusal::Kind::kLines;
  platform::ShowTextRefusal(this,
                            {kind, "", refused, lines ? kReportRemarkLines : kReportRemarkLineLength, droppedLines});
}

// Typed, pasted or dropped text is cut to the limits, not what stood there,
// and loses what the record cannot hold in the lines it keeps; text set from
// outside is cut whole and kept as it is.
void CRemarkEdit::KeepWithinLimits() {
  if (limiting_) return;
  const QString shown = toPlainText();
  const std::string text = shown.toStdString();
  std::string limited = text;
  int cursorAt = textCursor().position();
  RemarkInsertion cut;
  std::u32string refused;
  if (changedAt_ >= 0 && changedAt_ <= shown.size()) {
    // A change at the end counts the document's closing separator too.
    const int added = std::min(added_, static_cast<int>(shown.size()) - changedAt_);
    const std::string before = shown.left(changedAt_).toStdString();
    const std::string after = shown.mid(changedAt_ + added).toStdString();
    cut = LimitRemarkInsertion(before, shown.mid(changedAt_, added).toStdString(), after);
    if (isVisible() && !isReadOnly())
      cut.kept = platform::WithoutUnstorable(QString::fromStdString(cut.kept), {true, false}, nullptr, &refused)
                     .toStdString();
    limited = before + cut.kept + after;
    cursorAt = static_cast<int>(QString::fromStdString(before + cut.kept).size());
  }
  // What stood there was beyond the limits already (a text set from outside).
  if (LimitReportRemark(limited) != limited) {
    cut = {};
    cut.droppedLines = ReportRemarkHasTooManyLines(text) ? 1 : 0;
    cut.lineCut = cut.droppedLines == 0;
    limited = LimitReportRemark(limited);
  }
  // A line separator pasted in becomes a line of its own, as the record keeps them.
  if (limited == text && !document()->toRawText().contains(QChar::LineSeparator)) return;
  limiting_ = true;
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.insertText(QString::fromStdString(limited));
  limiting_ = false;
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::min(cursorAt, static_cast<int>(toPlainText().size())));
  setTextCursor(cursor);
  // Typed, pasted or dropped: what was not taken is told in one note (the
  // program's own texts are cut before the field is shown).
  if (!hasFocus()) return;
  if (cut.droppedLines > 0) TellLimit(platform::TextRefusal::Kind::kLines, cut.droppedLines, refused);
  else if (cut.lineCut) TellLimit(platform::TextRefusal::Kind::kLineLength, 1, refused);
  else if (!refused.empty()) platform::ShowTextRefusal(this, {platform::TextRefusal::Kind::kCharacter, "", refused});
}

// ------------------------------------------------------------ CElidedButton

CElidedButton::CElidedButton(QWidget* parent) : QPushButton(parent) {}

void CElidedButton::SetFullText(const QString& text) {
  full_ = text;
  // The tip shows the text without the marker of its underlined letter.
  setToolTip(QString::fromStdString(RemoveMnemonics(text.toStdString())));
  setText(text);
  Elide();
}

void CElidedButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  Elide();
}

void CElidedButton::Elide() {
  if (full_.isEmpty() || !isVisible()) return;
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  const int room = contents.width() - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
  setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(room, 0), Qt::TextShowMnemonic));
}
