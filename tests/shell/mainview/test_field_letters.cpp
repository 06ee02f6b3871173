// The dialogs of the basic data, petrography, alkali constituents and
// armourstone, opened from the demo records in German and in English as a
// user meets them: every label of a field, every check box and radio button
// has an underlined letter where one of its letters is free, and no two
// controls shown together share a letter (the pages of a tabbed dialog are
// shown one at a time).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <map>
#include <set>
#include <string>

#include "evaluation/alkali/alkalidlg.h"
#include "evaluation/grunddaten/grunddatendlg.h"
#include "evaluation/grunddaten/grunddatengsdlg.h"
#include "evaluation/petrographie/petrographiedlg.h"
#include "evaluation/wasserbausteine/wbsdlg01.h"
#include "evaluation/wasserbausteine/wbsdlg02.h"
#include "platform/dialog.h"
#include "platform/mnemonics.h"
#include "support/demo_walk.h"

namespace {

QChar LetterOf(const QString& text) {
  const QKeySequence letter = QKeySequence::mnemonic(text);
  return letter.isEmpty() ? QChar() : QChar(letter[0].key()).toLower();
}

// What the dialog shows now: its faults of letters, one line each.
std::set<std::string> LetterFaults(QWidget& dialog, const std::string& where) {
  std::map<QChar, int> used;
  std::vector<std::pair<const QWidget*, QString>> fields;
  const auto shown = [&dialog](const QWidget* w) { return w->isVisibleTo(&dialog); };
  for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
    if (!shown(b)) continue;
    if (const QChar c = LetterOf(b->text()); !c.isNull()) ++used[c];
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) fields.emplace_back(b, b->text());
  }
  for (const QLabel* l : dialog.findChildren<QLabel*>()) {
    if (!shown(l) || !l->buddy()) continue;
    if (const QChar c = LetterOf(l->text()); !c.isNull()) ++used[c];
    fields.emplace_back(l, l->text());
  }
  for (const QTabBar* tabs : dialog.findChildren<QTabBar*>())
    for (int i = 0; shown(tabs) && i < tabs->count(); ++i)
      if (const QChar c = LetterOf(tabs->tabText(i)); !c.isNull()) ++used[c];
  std::set<std::string> faults;
  for (const auto& [letter, count] : used)
    if (count > 1) faults.insert(where + ": letter " + QString(letter).toStdString() + " " + std::to_string(count) + " times");
  for (const auto& [w, text] : fields) {
    if (!LetterOf(text).isNull()) continue;
    // Without a letter only where every letter of its text is taken.
    for (const QChar c : platform::WithoutMnemonic(text))
      if (((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) && !used.count(c.toLower())) {
        faults.insert(where + ": no letter: \"" + text.toStdString() + "\"");
        break;
      }
  }
  return faults;
}

class FieldLetters : public DemoWalk {
 protected:
  std::string Walk(const std::string& langCode) {
    static const std::set<int> kDialogs = {CGrunddatenDlg::kTemplateId, CGrunddatenGSDlg::kTemplateId,
                                           CPetrographieDlg::kTemplateId, CAlkaliDlg::kTemplateId,
                                           CWBSDlg01::kSheetId, CWBSDlg02::kSheetId};
    ui_.LookAtEveryDialog([this](platform::Dialog& dialog) {
      if (!kDialogs.count(dialog.template_id())) return;
      seen_.insert(dialog.template_id());
      dialog.show();
      QApplication::processEvents();
      const std::string where = std::to_string(dialog.template_id());
      if (auto* tabs = dialog.findChild<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
          tabs->setCurrentIndex(page);
          QApplication::processEvents();
          const auto faults = LetterFaults(dialog, where + " page " + std::to_string(page));
          faults_.insert(faults.begin(), faults.end());
        }
        tabs->setCurrentIndex(0);
      } else {
        const auto faults = LetterFaults(dialog, where);
        faults_.insert(faults.begin(), faults.end());
      }
      dialog.hide();
    });
    WalkEverywhere(langCode);
    Close();
    std::string out;
    for (const std::string& fault : faults_) out += fault + "\n";
    return out;
  }
  std::set<int> seen_;
  std::set<std::string> faults_;
};

TEST_F(FieldLetters, EveryFieldOfTheGermanDialogsHasItsOwnLetter) {
  EXPECT_EQ(Walk("de"), "");
  EXPECT_EQ(seen_.size(), 6u);
}

TEST_F(FieldLetters, EveryFieldOfTheEnglishDialogsHasItsOwnLetter) {
  EXPECT_EQ(Walk("en"), "");
  EXPECT_EQ(seen_.size(), 6u);
}

}  // namespace
