// The dialog base classes: translation when a window opens, the read-only
// opening that cannot be confirmed, control colours, the fixed font, the
// property sheet with its pages and the form view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "../fixtures/dlgbase/ui_sample_dialog.h"
#include "fixtures/dlgbase/english_language.h"
#include "services/appflags.h"
#include "services/cpvdialog.h"
#include "support/scripted_ui_gtest.h"

using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

// The sample dialog: fills the mass when it opens, takes it on OK.
class SampleDlg : public CpvDialog {
 public:
  // The template id 700 is what the scripted UI matches in ExpectDialog, and setupUi builds the
  // controls that the tests then address by id.
  explicit SampleDlg(QWidget* parent = nullptr) : CpvDialog(700, parent) { ui_.setupUi(this); }

  // Starts as "12.5" so the tests can tell whether OnOK ran: it is overwritten only there, from
  // the control with id 1002.
  std::string mass = "12.5";
  // Read after the base initialisation, so it shows what text the label already held when the
  // dialog's own code began.
  std::string labelAtInit;  // the label text OnInitDialog found
  // Counts OnOK calls; the read-only tests expect it to stay 0 whichever way of confirming they
  // try.
  int oks = 0;

  // A button of the dialog's own that confirms, as some dialogs have.
  void ConfirmDirectly() { EndDialog(IDOK); }

 protected:
  bool OnInitDialog() override {
    // The base call comes first; the translation test expects labelAtInit to hold the English
    // text, so the label is translated by the time the dialog's own initialisation reads it.
    CpvDialog::OnInitDialog();
    labelAtInit = GetItemText(1001);
    // Set after the base call, so the scripted check at id 1002 sees this data value and not a
    // template text.
    SetItemText(1002, mass);
    return true;
  }
  // The read-only tests keep oks at 0 and mass at "12.5" to show that no path to confirming
  // reaches this handler.
  void OnOK() override {
    ++oks;
    mass = GetItemText(1002);
    EndDialog(IDOK);
  }

 private:
  Ui::SampleDialog ui_;
};

// Every test starts with editing allowed and ends so.
class DialogBase : public ::testing::Test {
 protected:
  // The editing flag is process-wide, so it is reset both before and after each test so that one
  // test's read-only opening does not carry into the next.
  void SetUp() override { SetEditAllowed(true); }
  void TearDown() override { SetEditAllowed(true); }
  // The translation tests compare its file bytes before and after an opening to see whether the
  // language file was written.
  EnglishLanguage english_;
};

// The key press goes straight to the given control, as if it had the focus; it tests confirming
// through the default button.
void PressReturn(QWidget* target) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

}  // namespace

TEST_F(DialogBase, TranslatesItsControlsByIdBeforeItsOwnInitialisation) {
  platform::TestUi ui;
  SampleDlg dialog;
  // The callback runs while the dialog is open, after initialisation. It sees the translated texts
  // and changes the edit before the default IDOK result ends the dialog.
  ui.ExpectDialog(700, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1001), "Sample mass");
    EXPECT_EQ(d.Text(1002), "12.5");  // data, not a template text
    EXPECT_EQ(d.Text(1003), "Washed");
    EXPECT_EQ(d.Text(1004), "Sieving (Körnung)");  // code page 1252 in the file
    EXPECT_EQ(d.Text(1005), "T[Körnung]");           // inside the group: missing, machine-translated
    EXPECT_EQ(d.Text(2), "Cancel");                  // the section shared by all dialogs
    EXPECT_EQ(d.Text(1000), "Tausend");              // ids up to 1000 stay
    EXPECT_EQ(d.Text(65535), "Hinweis");             // the static id stays
    EXPECT_EQ(d.Text(IDOK), "OK");
    // The new value reaches mass only through OnOK, which the IDOK ending runs.
    d.SetText(1002, "13.0");
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Sample");
  EXPECT_EQ(dialog.labelAtInit, "Sample mass");
  EXPECT_EQ(dialog.mass, "13.0");
  // The missing entry was written to the language file: the source text under a key ending in -de,
  // followed by the marked translation. Both are in the file's own byte encoding.
  EXPECT_NE(english_.FileBytes().find("IDC1005-de=K\xF6rnung\r\nIDC1005=T[K\xF6rnung]"), std::string::npos);
}

TEST_F(DialogBase, GermanLeavesTemplateTextsAndTheFileAlone) {
  // With German, the check at the end compares the file bytes to show that opening wrote nothing.
  SetCurrentLangCode("de");
  const std::string before = english_.FileBytes();
  platform::TestUi ui;
  SampleDlg dialog;
  ui.ExpectDialog(700, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1001), "Probenmasse");
    EXPECT_EQ(d.Text(1005), "Körnung");
    EXPECT_EQ(d.Text(1002), "12.5");
  }, IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Probe");
  EXPECT_EQ(english_.FileBytes(), before);
}

TEST_F(DialogBase, ReadOnlyOpeningCannotBeConfirmedThroughTheSeam) {
  SetEditAllowed(false);
  // The refused press of the disabled OK button is recorded here, so it can be asserted below.
  platform::ScriptedUi ui;  // failures recorded, not reported
  SampleDlg dialog;
  ui.ExpectDialog(700, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1001), "Sample mass");  // it still translates
    EXPECT_FALSE(d.IsEnabled(IDOK));
    EXPECT_TRUE(d.IsEnabled(1002));  // values can be looked at and tried
    d.SetText(1002, "99");
    // Pressing a disabled button returns false and records a failure that names it.
    EXPECT_FALSE(d.Press(IDOK));
    d.dialog().accept();
    EXPECT_FALSE(d.dialog().ended());
    // Even after this, DoModal reports IDCANCEL and OnOK never runs, so mass keeps "12.5" although
    // the edit held "99".
    d.dialog().EndDialog(IDOK);  // the platform's own ending, past the guard
  }, IDOK);
  // The scripted IDOK result is refused as well, so the run ends as a cancel.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.oks, 0);
  EXPECT_EQ(dialog.mass, "12.5");
  ASSERT_FALSE(ui.failures().empty());
  EXPECT_NE(ui.failures()[0].find("OK of dialog 700: it is disabled"), std::string::npos);

  // The flag counts at the opening: the next opening with editing allowed confirms.
  SetEditAllowed(true);
  // The same dialog object is opened again. The flag is read at opening, so this time the scripted
  // IDOK confirms.
  ui.ExpectDialog(700, IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.oks, 1);
  EXPECT_TRUE(dialog.GetDlgItem(IDOK)->isEnabled());
}

TEST_F(DialogBase, ReadOnlyOpeningRefusesEveryWayToConfirm) {
  SampleDlg dialog;
  SetEditAllowed(false);
  // Showing counts as the opening here, so the flag's value at this moment decides.
  dialog.show();  // opens
  SetEditAllowed(true);  // changing the flag later does not open it up
  // The OK button is looked up by object name, to be clicked and checked directly.
  auto* ok = dialog.findChild<QPushButton*>("okButton");
  // Every way of confirming runs on the same open dialog. After each one, the dialog must still be
  // open and visible, and OK must still be disabled.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Return", [&] { PressReturn(dialog.GetDlgItem(1002)); }},
      {"OK button", [&] { ok->click(); }},
      {"OK enabled again, then clicked", [&] {
         // Enabling OK again through EnableItem is refused too; the loop's check that OK stays
         // disabled covers this.
         dialog.EnableItem(IDOK, true);
         ok->click();
       }},
      {"accept()", [&] { dialog.accept(); }},
      {"done(IDOK)", [&] { dialog.done(IDOK); }},
      {"EndDialog(IDOK) of the dialog itself", [&] { dialog.ConfirmDirectly(); }},
  };
  for (const auto& [name, way] : ways) {
    way();
    EXPECT_FALSE(dialog.ended()) << name;
    EXPECT_TRUE(dialog.isVisible()) << name;
    EXPECT_FALSE(ok->isEnabled()) << name;
  }
  EXPECT_EQ(dialog.oks, 0);
  dialog.reject();  // Cancel closes it
  EXPECT_TRUE(dialog.ended());
  // Cancel is the only ending that works, and it reports IDCANCEL.
  EXPECT_EQ(dialog.end_result(), IDCANCEL);
}

TEST_F(DialogBase, ReturnConfirmsWhenEditingIsAllowed) {
  SampleDlg dialog;
  dialog.show();
  // Return in the edit confirms through the default button and runs OnOK once.
  PressReturn(dialog.GetDlgItem(1002));
  EXPECT_TRUE(dialog.ended());
  EXPECT_EQ(dialog.end_result(), IDOK);
  EXPECT_EQ(dialog.oks, 1);
}

TEST_F(DialogBase, ControlColoursKeepOneEntryPerControl) {
  SampleDlg dialog;
  QWidget* edit = dialog.GetDlgItem(1002);
  const QPalette original = edit->palette();
  dialog.SetItemColor(1002, platform::RGB(255, 255, 0));
  // Setting the same colour twice still leaves a single entry for the control.
  dialog.SetItemColor(1002, platform::RGB(255, 255, 0));
  ASSERT_EQ(dialog.ItemColors().size(), 1u);
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
  // Only the Base (background) role is coloured.
  EXPECT_EQ(edit->palette().color(QPalette::Text), original.color(QPalette::Text));  // text colour stays
  dialog.SetItemColor(1002, platform::RGB(255, 0, 0));
  EXPECT_EQ(dialog.ItemColor(1002), platform::RGB(255, 0, 0));
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 0, 0));

  // Clearing turns the entry off but keeps it: ItemColor then gives nullopt, and Base returns to
  // the original palette colour.
  dialog.ClearItemColor(1002);
  EXPECT_EQ(dialog.ItemColor(1002), std::nullopt);
  ASSERT_EQ(dialog.ItemColors().size(), 1u);  // the entry stays
  EXPECT_FALSE(dialog.ItemColors()[0].enabled);
  EXPECT_EQ(edit->palette().color(QPalette::Base), original.color(QPalette::Base));

  // After these three calls the list still holds one entry, and 1002 is green again. The call with
  // false for 1001 and the clear of unknown 4711 add nothing.
  dialog.SetItemColorIf(1002, platform::RGB(0, 255, 0), true);
  dialog.SetItemColorIf(1001, platform::RGB(0, 0, 255), false);  // no entry: nothing
  dialog.ClearItemColor(4711);
  ASSERT_EQ(dialog.ItemColors().size(), 1u);
  EXPECT_EQ(dialog.ItemColor(1002), platform::RGB(0, 255, 0));
}

TEST_F(DialogBase, FixedFontIsMadeOnceInTheDialogsHeight) {
  SampleDlg dialog;
  EXPECT_FALSE(dialog.FixedFont().has_value());
  dialog.SetFixedFont(1002);
  // Two calls for different controls share one font, and both controls end up with it.
  dialog.SetFixedFont(1001);
  ASSERT_TRUE(dialog.FixedFont().has_value());
  const QFont& font = *dialog.FixedFont();
  EXPECT_TRUE(font.fixedPitch());
  EXPECT_FALSE(font.bold());
  // The font has the dialog font's point size, a fixed pitch and no bold.
  EXPECT_EQ(font.pointSizeF(), dialog.font().pointSizeF());
  EXPECT_EQ(dialog.GetDlgItem(1002)->font(), font);
  EXPECT_EQ(dialog.GetDlgItem(1001)->font(), font);
}

TEST_F(DialogBase, IconOfTheIconCommand) {
  // A process-wide source that gives a red 16-pixel icon for command 57607 and a null icon for
  // every other command.
  SetCommandIconSource([](int command) {
    if (command != 57607) return QIcon();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
  });
  platform::TestUi ui;
  SampleDlg withIcon;
  withIcon.SetIconCommand(57607);
  SampleDlg noImage;
  noImage.SetIconCommand(4711);
  SampleDlg none;
  // One scripted cancel for each DoModal. The source is cleared before the checks, so the icons
  // checked were taken while it was set.
  ui.ExpectDialog(700, IDCANCEL).ExpectDialog(700, IDCANCEL).ExpectDialog(700, IDCANCEL);
  withIcon.DoModal();
  noImage.DoModal();
  none.DoModal();
  SetCommandIconSource({});
  EXPECT_FALSE(withIcon.windowIcon().isNull());
  // A command with no image leaves the window icon the same as for a dialog without an icon
  // command: the cache keys match.
  EXPECT_EQ(noImage.windowIcon().cacheKey(), none.windowIcon().cacheKey());
}

TEST(ComboByData, SelectsTheFirstEntryWithTheValue) {
  QComboBox combo;
  combo.addItem("a", 10);
  combo.addItem("b", 20);
  combo.addItem("c", 20);
  combo.addItem("no data");
  combo.setCurrentIndex(0);
  EXPECT_TRUE(SelectComboItemByData(&combo, 20));
  EXPECT_EQ(combo.currentIndex(), 1);
  // An entry added without data holds no value, so it does not match 0.
  EXPECT_FALSE(SelectComboItemByData(&combo, 0));  // an entry without data is not 0
  EXPECT_FALSE(SelectComboItemByData(&combo, 30));
  // A search that finds nothing leaves the current selection as it was.
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_FALSE(SelectComboItemByData(nullptr, 10));
}

// ------------------------------------------------------------ property sheet

namespace {

class SievePage : public CpvPropertyPage {
 public:
  SievePage(int templateId, int labelId, const char* caption, const char* label) : CpvPropertyPage(templateId) {
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromUtf8(label), this);
    platform::SetControlId(text, labelId);
    layout->addWidget(text);
  }
  int applied = 0;
  int initialised = 0;
  bool refuse = false;
  std::string labelAtInit;

 protected:
  bool OnInitDialog() override {
    ++initialised;
    // Each page reads its own label: 1101 on template 701, 1201 otherwise.
    labelAtInit = GetItemText(template_id() == 701 ? 1101 : 1201);
    return true;
  }
  // Counts applications; in the sheet tests, both Apply and OK land here.
  void OnOK() override { ++applied; }
  bool OnApply() override {
    // When refuse is set, the base apply is skipped and false is returned; the sheet then stays
    // open on this page's tab.
    if (refuse) return false;
    return CpvPropertyPage::OnApply();
  }
};

}  // namespace

TEST_F(DialogBase, PropertySheetTranslatesBothPagesAndAppliesThemOnOk) {
  SievePage first(701, 1101, "Seite eins", "Durchgang");
  SievePage second(702, 1201, "Seite zwei", "Rückstand");
  CpvPropertySheet sheet(750, "Wasserbausteine");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  platform::TestUi ui;
  ui.ExpectDialog(750, [&](DialogDriver& d) {
    // The page captions become tab texts, and these are translated too.
    EXPECT_EQ(d.Text(1101), "Passing");
    EXPECT_EQ(d.Text(1201), "Retained");
    EXPECT_EQ(sheet.tabs()->tabText(0), "Page one");
    EXPECT_EQ(sheet.tabs()->tabText(1), "Page two");
    EXPECT_EQ(first.labelAtInit, "Passing");
    // Apply stays disabled until a page is marked as modified, and clicking it disables it again.
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
    second.SetModifiedIfEditable(true);
    EXPECT_TRUE(d.IsEnabled(ID_APPLY_NOW));
    d.Click(ID_APPLY_NOW);
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
    EXPECT_EQ(second.applied, 1);
    EXPECT_FALSE(d.dialog().ended());
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // The first page was never marked modified, yet it counts two as well: Apply reached both pages.
  EXPECT_EQ(first.applied, 2);  // Apply, then OK
  EXPECT_EQ(second.applied, 2);
  EXPECT_EQ(sheet.windowTitle().toStdString(), "Wasserbausteine");  // the sheet has no template

  // Each opening opens the pages again.
  ui.ExpectDialog(750, IDCANCEL);
  // A second opening initialises the pages again, and Cancel applies nothing.
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(first.initialised, 2);
  EXPECT_EQ(first.applied, 2);
}

TEST_F(DialogBase, PropertySheetOpenedReadOnlyRefusesOkAndApply) {
  SetEditAllowed(false);
  CpvPropertySheet sheet(750, "Wasserbausteine");
  SievePage first(701, 1101, "Seite eins", "Durchgang");
  SievePage second(702, 1201, "Seite zwei", "Rückstand");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  platform::ScriptedUi ui;
  ui.ExpectDialog(750, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1201), "Retained");
    EXPECT_FALSE(d.IsEnabled(IDOK));
    // In a read-only opening, marking a page as modified has no effect, so Apply stays disabled
    // even through EnableItem.
    first.SetModifiedIfEditable(true);
    EXPECT_FALSE(first.IsModified());
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
    sheet.EnableItem(ID_APPLY_NOW, true);
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
    // Neither Return in a page nor accept() ends the sheet; the scripted IDOK result is refused
    // too, so DoModal gives IDCANCEL.
    PressReturn(sheet.GetDlgItem(1101));
    d.dialog().accept();
    EXPECT_FALSE(d.dialog().ended());
  }, IDOK);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(first.applied + second.applied, 0);
  ASSERT_FALSE(ui.failures().empty());
  EXPECT_NE(ui.failures()[0].find("it is disabled"), std::string::npos);
}

TEST_F(DialogBase, PageThatRefusesKeepsTheSheetOpenOnItsTab) {
  SievePage first(701, 1101, "Seite eins", "Durchgang");
  SievePage second(702, 1201, "Seite zwei", "Rückstand");
  second.refuse = true;
  CpvPropertySheet sheet(750, "Wasserbausteine");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  platform::ScriptedUi ui;
  ui.ExpectDialog(750, [&](DialogDriver& d) {
    // The second page refuses, so OK fails and the sheet shows that page's tab at index 1.
    EXPECT_FALSE(d.Press(IDOK));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    second.refuse = false;
    EXPECT_TRUE(d.Press(IDOK));
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // A refused press of an enabled OK button records no failure, unlike a press of a disabled one.
  EXPECT_TRUE(ui.failures().empty());
}

// From the keyboard the pages turn as on the desktop's tabbed dialogs:
// Ctrl+Tab and Ctrl+Page Down to the next, Ctrl+Shift+Tab and Ctrl+Page Up
// to the one before, from wherever the focus is on a page (a list that
// pages with Page Down, too), and the focus goes into the page turned to.
TEST_F(DialogBase, CtrlTabAndCtrlPageDownTurnThePages) {
  SievePage first(701, 1101, "Seite eins", "Durchgang");
  SievePage second(702, 1201, "Seite zwei", "Rückstand");
  // The combo box pages with Page Down itself, so Ctrl+Page Down must turn the page rather than
  // reach the combo box.
  auto* combo = new QComboBox(&first);
  combo->addItems({"CP 45/125", "CP 63/180", "CP 90/250"});
  first.layout()->addWidget(combo);
  auto* field = new QLineEdit(&second);
  second.layout()->addWidget(field);
  CpvPropertySheet sheet(750, "Wasserbausteine");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  platform::TestUi ui;
  ui.ExpectDialog(750, [&](DialogDriver&) {
    sheet.show();
    // The sheet is made the active window and events are processed, so the focus lands on the
    // first page's combo box before any key is sent.
    QApplication::setActiveWindow(&sheet);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), combo);
    auto press = [](int key, Qt::KeyboardModifiers modifiers) {
      QKeyEvent event(QEvent::KeyPress, key, modifiers);
      // Each key goes to the current focus, so every step starts from wherever the previous turn
      // put the focus.
      QApplication::sendEvent(QApplication::focusWidget(), &event);
      QApplication::processEvents();
    };
    const struct {
      int key;
      Qt::KeyboardModifiers modifiers;
      int page;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                 {Qt::Key_PageDown, Qt::ControlModifier, 1},
                 {Qt::Key_PageUp, Qt::ControlModifier, 0}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.key);
      press(step.key, step.modifiers);
      EXPECT_EQ(sheet.GetActiveIndex(), step.page);
      // After each turn, the focus is inside the page turned to: the combo box on page 0, the
      // field on page 1.
      EXPECT_EQ(QApplication::focusWidget(), step.page == 0 ? static_cast<QWidget*>(combo) : field);
    }
    // The Ctrl+Page Down and Ctrl+Page Up presses did not change the combo box's entry.
    EXPECT_EQ(combo->currentIndex(), 0);  // the combo box kept its entry
  }, IDCANCEL);
  sheet.DoModal();
}

// ------------------------------------------------------------------ form view

namespace {

class SampleView : public CpvFormView {
 public:
  SampleView() : CpvFormView(800) {
    auto* layout = new QVBoxLayout(this);
    label = new QLabel("Formularfeld", this);
    platform::SetControlId(label, 1001);
    layout->addWidget(label);
    setWindowTitle("Formular");
  }
  QLabel* label;
  std::string labelAtUpdate;

 protected:
  // Records the label text at update time, to show whether translation came before the first
  // update.
  void OnUpdate() override { labelAtUpdate = label->text().toStdString(); }
};

}  // namespace

TEST_F(DialogBase, FormViewTranslatesBeforeItsFirstUpdate) {
  SampleView view;
  // Initial update translates the view and then calls OnUpdate, so labelAtUpdate already holds the
  // English text.
  view.OnInitialUpdate();
  EXPECT_EQ(view.labelAtUpdate, "Form field");
  // The view's title is translated as well.
  EXPECT_EQ(view.windowTitle().toStdString(), "Form");
}
