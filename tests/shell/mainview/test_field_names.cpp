// Every dialog the walk of the demo meets, in German and in English: each
// text field a user types into has a name, so that a note of what it
// refuses says which field it is about (the property-text editor of the
// petrography and the raw record editor among them).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <set>
#include <string>

#include "evaluation/petrographie/petrotexteditdlg.h"
#include "platform/dialog.h"
#include "platform/textguard.h"
#include "shell/records/debugdlg.h"
#include "support/demo_walk.h"

namespace {

bool TakesTyping(const QWidget* field) {
  if (auto* line = qobject_cast<const QLineEdit*>(field)) return !line->isReadOnly();
  if (auto* edit = qobject_cast<const QTextEdit*>(field)) return !edit->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(field)) return !plain->isReadOnly();
  return false;
}

class FieldNames : public DemoWalk {
 protected:
  std::string Walk(const std::string& langCode) {
    ui_.LookAtEveryDialog([this](platform::Dialog& dialog) {
      seen_.insert(dialog.template_id());
      for (QWidget* field : dialog.findChildren<QWidget*>()) {
        if (!platform::IsGuardableTextField(field) || !TakesTyping(field)) continue;
        const std::string name = platform::TextFieldName(field);
        names_.insert(std::to_string(dialog.template_id()) + ": " + name);
        if (name.empty())
          unnamed_.insert(std::to_string(dialog.template_id()) + " " + field->metaObject()->className() + " " +
                          std::to_string(platform::ControlId(field)) + " " + field->objectName().toStdString());
      }
    });
    WalkEverywhere(langCode);
    Close();
    std::string out;
    for (const std::string& field : unnamed_) out += field + "\n";
    return out;
  }
  bool Named(const std::string& name) const { return names_.count(name) > 0; }
  std::set<int> seen_;
  std::set<std::string> names_;
  std::set<std::string> unnamed_;
};

TEST_F(FieldNames, EveryTextFieldOfTheGermanDialogsHasAName) {
  EXPECT_EQ(Walk("de"), "");
  EXPECT_TRUE(seen_.count(CPetroTextEditDlg::kTemplateId));
  EXPECT_TRUE(Named("591: Eigenschaften zu A: Kreide u. kreidekrusteführende Flinte"));
  EXPECT_TRUE(Named("586: Felder des Datensatzes"));
}

TEST_F(FieldNames, EveryTextFieldOfTheEnglishDialogsHasAName) {
  EXPECT_EQ(Walk("en"), "");
  EXPECT_TRUE(Named("591: Properties of A: chalk and flint with chalk crust"));
  EXPECT_TRUE(Named("586: Fields of the record"));
}

}  // namespace
