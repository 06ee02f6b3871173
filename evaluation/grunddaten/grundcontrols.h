#pragma once
// Two controls of the basic-data dialogs.
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/textguard.h"

// The report remark: at most six lines of at most 250 characters, as many
// as the record keeps, so that what the user sees is what OK stores; a line
// or character beyond is refused and told, in one note with the characters
// the record cannot hold in the lines kept. Lines do not wrap: a line is a
// line the user typed.
class CRemarkEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CRemarkEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void KeepWithinLimits();
  void TellLimit(platform::TextRefusal::Kind kind, int droppedLines = 1, const std::u32string& refused = {});
  bool limiting_ = false;
  // Where the last change put its text in, and how much.
  int changedAt_ = -1;
  int added_ = 0;
};

// A push button whose text is cut at its end ("...") when it does not fit.
class CElidedButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CElidedButton(QWidget* parent = nullptr);
  // The whole text; shown cut when the button is too narrow.
  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  QString full_;
};
