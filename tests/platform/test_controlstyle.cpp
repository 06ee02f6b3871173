// What a user sees of the controls, measured on the pixels of the drawn
// dialog: the focus on every kind of control, the default button included,
// and fields that stand apart from a dark dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>

#include "platform/dialog.h"
#include "platform/widgetcolors.h"
#include "support/desktop_look.h"

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void PressTab() {
  QWidget* to = QApplication::focusWidget();
  ASSERT_NE(to, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
  if (QWidget* now = QApplication::focusWidget()) QCoreApplication::sendEvent(now, &release);
  Settle();
}

// A dialog with one control of every kind a user tabs through, OK the default.
class Form : public platform::Dialog {
 public:
  Form() : Dialog(700) {
    auto* layout = new QVBoxLayout(this);
    field = new QLineEdit(QStringLiteral("12.5"), this);
    computed = new QLineEdit(QStringLiteral("3.1"), this);
    computed->setReadOnly(true);
    combo = new QComboBox(this);
    combo->setEditable(true);
    pick = new QComboBox(this);
    pick->addItems({QStringLiteral("Kies"), QStringLiteral("Sand")});
    check = new QCheckBox(QStringLiteral("in Statistiken"), this);
    radio = new QRadioButton(QStringLiteral("nass"), this);
    text = new QPlainTextEdit(this);
    text->setFixedHeight(60);
    text->setTabChangesFocus(true);
    ok = new QPushButton(QStringLiteral("OK"), this);
    platform::SetControlId(ok, platform::IDOK);
    cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    platform::SetControlId(cancel, platform::IDCANCEL);
    for (QWidget* w : std::initializer_list<QWidget*>{field, computed, combo, pick, check, radio, text, ok, cancel})
      layout->addWidget(w);
    resize(320, 420);
  }
  QLineEdit* field;
  QLineEdit* computed;
  QComboBox* combo;
  QComboBox* pick;
  QCheckBox* check;
  QRadioButton* radio;
  QPlainTextEdit* text;
  QPushButton* ok;
  QPushButton* cancel;
};

// The dialog as the screen shows it.
QImage Shot(QWidget& dialog) {
  Settle();
  return dialog.grab().toImage();
}

// How many pixels of the area changed by `ratio` or more between two pictures.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& area, double ratio) {
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (platform::ContrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)) >= ratio) ++changed;
  return changed;
}

// The two desktops of the tests: the style's own light palette and a dark one.
void ForLightAndDark(const std::function<void(const char*)>& test) {
  {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(QApplication::style()->standardPalette());
    test("light");
    QApplication::setPalette(before);
  }
  looktest::DarkDesktop dark;
  test("dark");
}

}  // namespace

// Tab by Tab the focus moves through the dialog, and every control it
// reaches looks different from before by 3:1 on at least a ring of pixels:
// the default button too, which the desktop's style draws alike with and
// without the focus.
TEST(ControlStyle, TheFocusShowsOnEveryControlTheDefaultButtonIncluded) {
  ForLightAndDark([](const char* desktop) {
    Form dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.field->setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), dialog.field) << desktop;
    ASSERT_TRUE(dialog.ok->isDefault());
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.computed, dialog.combo, dialog.pick, dialog.check,
                                                            dialog.radio, dialog.text, dialog.ok, dialog.cancel}) {
      const QImage before = Shot(dialog);
      PressTab();
      ASSERT_EQ(QApplication::focusWidget(), control) << desktop;
      const QImage after = Shot(dialog);
      // At least a ring of two pixels around a square of the control's height.
      const QRect area = control->geometry();
      const int ring = 4 * std::min(area.width(), area.height());
      EXPECT_GE(ChangedPixels(before, after, area, 3.0), ring)
          << desktop << " " << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
  });
}

// On a dark desktop every control a user must find has a border at 3:1
// against the dialog: an input field, a read-only one, a text box, a
// combo box, a check box and a radio button.
TEST(ControlStyle, FieldsStandApartFromADarkDialog) {
  looktest::DarkDesktop dark;
  Form dialog;
  dialog.InitDialog();
  dialog.show();
  const QImage image = Shot(dialog);
  const QColor window = dialog.palette().color(QPalette::Window);
  ASSERT_EQ(image.pixelColor(2, 2), window);
  const auto border = [&](QWidget* control, const QRect& inControl) {
    const QRect r = inControl.translated(control->pos());
    double best = 1.0;
    for (int x = r.left(); x <= r.left() + 2; ++x)
      best = std::max(best, platform::ContrastRatio(image.pixelColor(x, r.center().y()), window));
    return best;
  };
  for (QWidget* control : std::initializer_list<QWidget*>{dialog.field, dialog.computed, dialog.combo, dialog.text})
    EXPECT_GE(border(control, control->rect()), 3.0) << control->metaObject()->className();
  QStyleOptionButton option;
  option.initFrom(dialog.check);
  EXPECT_GE(border(dialog.check, dialog.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, dialog.check)),
            3.0);
  option.initFrom(dialog.radio);
  EXPECT_GE(border(dialog.radio, dialog.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, dialog.radio)),
            3.0);
}

// A field with a colour of its own (the orange of a required value) shows the
// focus at 3:1 against that colour.
TEST(ControlStyle, TheFocusShowsOnAFieldOfItsOwnColour) {
  ForLightAndDark([](const char* desktop) {
    Form dialog;
    platform::SetFixedColors(dialog.computed, Qt::black, QColor(255, 192, 128));
    dialog.computed->setReadOnly(false);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.field->setFocus();
    const QImage before = Shot(dialog);
    PressTab();
    ASSERT_EQ(QApplication::focusWidget(), dialog.computed);
    const QImage after = Shot(dialog);
    const QRect area = dialog.computed->geometry();
    EXPECT_GE(ChangedPixels(before, after, area, 3.0), area.width() + area.height()) << desktop;
  });
}
