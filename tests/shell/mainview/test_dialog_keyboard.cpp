// Every dialog the program opens, walked in German and English as a user
// with the keyboard meets it: it opens with the focus in its first input (not
// on OK, a tab or a read-only field), and every button with a caption of its
// own has an underlined letter that no other control of the dialog has.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <map>
#include <set>
#include <sstream>

#include "platform/dialog.h"
#include "support/demo_walk.h"

namespace {

std::string Describe(const QWidget* w) {
  if (!w) return "nothing";
  std::ostringstream out;
  out << w->metaObject()->className() << " " << platform::ControlId(w);
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) out << " \"" << b->text().toStdString() << "\"";
  return out.str();
}

// What a user can type into or choose in (a button only presses).
bool TakesInput(const QWidget* w) {
  if (!w || !w->isEnabled() || qobject_cast<const QPushButton*>(w) || qobject_cast<const QTabBar*>(w)) return false;
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
  return true;
}

bool HasInput(const QWidget& dialog) {
  for (const QWidget* w : dialog.findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(&dialog) && TakesInput(w)) return true;
  return false;
}

// The underlined letters of the dialog's controls, each with who has it.
std::multimap<QKeySequence, std::string> Letters(const QWidget& dialog) {
  std::multimap<QKeySequence, std::string> letters;
  auto add = [&](const QWidget* w, const QString& text) {
    const QKeySequence letter = QKeySequence::mnemonic(text);
    if (!letter.isEmpty() && w->isVisibleTo(&dialog)) letters.emplace(letter, Describe(w));
  };
  for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) add(b, b->text());
  for (const QLabel* l : dialog.findChildren<QLabel*>())
    if (l->buddy()) add(l, l->text());
  for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
    if (g->isCheckable()) add(g, g->title());
  return letters;
}

// The buttons with a caption of their own that lack a letter or share one.
std::set<std::string> LetterFaults(const QWidget& dialog) {
  std::map<QString, int> captions;
  for (const QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->isVisibleTo(&dialog)) ++captions[QString(b->text()).remove('&')];
  const auto letters = Letters(dialog);
  std::set<std::string> faults;
  for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
    const QString caption = QString(b->text()).remove('&');
    const int id = platform::ControlId(b);
    // OK and Cancel are Enter and Escape; a row's repeated "change" or a
    // "..." is reached with Tab along its row.
    if (!b->isVisibleTo(&dialog) || id == platform::IDOK || id == platform::IDCANCEL || captions[caption] > 1 ||
        !caption.contains(QRegularExpression("\\w{2}")))
      continue;
    const QKeySequence letter = QKeySequence::mnemonic(b->text());
    if (letter.isEmpty()) faults.insert("no letter: " + Describe(b));
    else if (letters.count(letter) > 1) faults.insert("shared letter: " + Describe(b));
  }
  return faults;
}

class DialogKeys : public DemoWalk {
 protected:
  struct Seen {
    std::string title;
    std::string focus;
    bool focusInInput = false;
    bool hasInput = false;
    std::set<std::string> letterFaults;
  };

  void Walk(const std::string& langCode) {
    ui_.LookAtEveryDialog([this](platform::Dialog& dialog) {
      Seen& seen = seen_[dialog.template_id()];
      seen.title = dialog.windowTitle().toStdString();
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      QApplication::processEvents();
      const QWidget* focus = QApplication::focusWidget();
      seen.focus = Describe(focus);
      seen.focusInInput = focus && dialog.isAncestorOf(focus) && TakesInput(focus);
      seen.hasInput = HasInput(dialog);
      const std::set<std::string> faults = LetterFaults(dialog);
      seen.letterFaults.insert(faults.begin(), faults.end());
      dialog.hide();
    });
    WalkEverywhere(langCode);
    Close();
  }
  std::string Faults() const {
    std::ostringstream out;
    for (const auto& [id, seen] : seen_) {
      if (seen.hasInput && !seen.focusInInput) out << id << " \"" << seen.title << "\" opens on " << seen.focus << "\n";
      for (const std::string& fault : seen.letterFaults) out << id << " \"" << seen.title << "\" " << fault << "\n";
    }
    return out.str();
  }
  std::string FocusOf(int id) const {
    auto it = seen_.find(id);
    return it == seen_.end() ? "not seen" : it->second.focus;
  }
  // The first inputs of the dialogs whose focus the keyboard found elsewhere.
  void ExpectFirstInputs() const {
    const std::pair<int, const char*> first[] = {
        {525, "QLineEdit 1219"},   // track-ballast basic data: the protocol number, not the signature
        {531, "QLineEdit 1007"},   // track-ballast shape index
        {567, "QLineEdit 1002"},   // particle density
        {612, "QLineEdit 1200"},   // recycled composition
        {613, "QLineEdit 1100"},   // recycled composition of a grading mixture
        {631, "QComboBox 1001"},   // armourstone size distribution: the category
        {632, "QComboBox 1794"},   // armourstone mass distribution: the category above the stones
        {515, "QComboBox 1021"},   // general settings: the first pen, above the check boxes
    };
    for (const auto& [id, focus] : first) EXPECT_EQ(FocusOf(id), focus) << id;
  }

  std::map<int, Seen> seen_;
};

TEST_F(DialogKeys, EveryGermanDialogOpensInItsFirstInputWithItsOwnLetters) {
  Walk("de");
  EXPECT_EQ(Faults(), "");
  ExpectFirstInputs();
}

TEST_F(DialogKeys, EveryEnglishDialogOpensInItsFirstInputWithItsOwnLetters) {
  Walk("en");
  EXPECT_EQ(Faults(), "");
  ExpectFirstInputs();
}

}  // namespace
