#include "platform/scripted_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "platform/datetimectrl.h"
#include "platform/printdriver.h"
#include "platform/dialog.h"

namespace platform {

// Gives the noun used in failure texts; the fallback covers a value outside the listed
// enumerators.
const char* UiKindName(UiKind kind) {
  switch (kind) {
    case UiKind::kDialog: return "dialog";
    case UiKind::kMessageBox: return "message box";
    case UiKind::kFileDialog: return "file dialog";
    case UiKind::kFolderDialog: return "folder dialog";
    case UiKind::kColorDialog: return "colour dialog";
    case UiKind::kPrintDialog: return "print dialog";
    case UiKind::kPrintPreview: return "print preview";
    case UiKind::kPopupMenu: return "popup menu";
  }
  return "window";
}

// ------------------------------------------------------------- DialogDriver

namespace {
// Names a control for failure texts, e.g. id 1001 in template 530 gives "control 1001 of dialog
// 530".
std::string IdText(const Dialog& dialog, int id) {
  return "control " + std::to_string(id) + " of dialog " + std::to_string(dialog.template_id());
}

// Looks for a button with the IDOK id first, then the Ok button of any QDialogButtonBox; nullptr
// when neither exists, and Press then accepts without checking whether OK is enabled.
QAbstractButton* OkButton(Dialog& dialog) {
  if (auto* button = dialog.Item<QAbstractButton>(IDOK)) return button;
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) return box->button(QDialogButtonBox::Ok);
  return nullptr;
}
}  // namespace

// Checks existence, then enabled, then visibility relative to the dialog (so a dialog not on the
// screen still counts as visible), and reports only the first problem found; nullptr after the
// failure is recorded.
QWidget* DialogDriver::Usable(int id, const char* action) const {
  QWidget* w = dialog_.GetDlgItem(id);
  std::string problem;
  if (!w) problem = "does not exist";
  else if (!w->isEnabled()) problem = "is disabled";
  else if (!w->isVisibleTo(&dialog_)) problem = "is hidden";
  if (problem.empty()) return w;
  ui_.Fail(std::string("cannot ") + action + " " + IdText(dialog_, id) + ": it " + problem);
  return nullptr;
}

// A missing control is recorded as a failure, but the item text is read anyway.
std::string DialogDriver::Text(int id) const {
  if (!dialog_.GetDlgItem(id)) ui_.Fail("cannot read " + IdText(dialog_, id) + ": it does not exist");
  return dialog_.GetItemText(id);
}

// Unlike Usable, a missing control is no failure here, just false.
bool DialogDriver::IsEnabled(int id) const {
  QWidget* w = dialog_.GetDlgItem(id);
  return w && w->isEnabled();
}

bool DialogDriver::IsVisible(int id) const {
  QWidget* w = dialog_.GetDlgItem(id);
  return w && w->isVisibleTo(&dialog_);
}

bool DialogDriver::IsChecked(int id) const { return dialog_.IsItemChecked(id); }

// Only line, rich and plain edits are checked for read-only; other controls go straight to
// SetItemText. No key events are sent; NotifyKillFocus afterwards runs the dialog's leave
// handling, such as a recomputation of other fields.
void DialogDriver::SetText(int id, std::string_view text) {
  QWidget* w = Usable(id, "type into");
  if (!w) return;
  auto* line = qobject_cast<QLineEdit*>(w);
  auto* rich = qobject_cast<QTextEdit*>(w);
  auto* plain = qobject_cast<QPlainTextEdit*>(w);
  if ((line && line->isReadOnly()) || (rich && rich->isReadOnly()) || (plain && plain->isReadOnly())) {
    ui_.Fail("cannot type into " + IdText(dialog_, id) + ": it is read-only");
    return;
  }
  if (!dialog_.SetItemText(id, text)) {
    ui_.Fail("cannot type \"" + std::string(text) + "\" into " + IdText(dialog_, id));
    return;
  }
  dialog_.NotifyKillFocus(id);
}

// A date or time picker is replaced by its date line and an editable combo box by its line edit
// before the kind checks. readOnly starts true, so a widget of any other kind fails.
QWidget* DialogDriver::TypingField(int id, bool selectAll) {
  QWidget* w = Usable(id, "type into");
  if (!w) return nullptr;
  QWidget* field = nullptr;
  bool readOnly = true;
  if (auto* picker = qobject_cast<DateTimeCtrl*>(w)) w = picker->dateLine();
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) w = combo->lineEdit();
  if (auto* line = qobject_cast<QLineEdit*>(w)) field = line, readOnly = line->isReadOnly();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) field = plain, readOnly = plain->isReadOnly();
  else if (auto* rich = qobject_cast<QTextEdit*>(w)) field = rich, readOnly = rich->isReadOnly();
  if (!field || readOnly) {
    ui_.Fail("cannot type key by key into " + IdText(dialog_, id) + ": it is no field that takes typing");
    return nullptr;
  }
  // A time field whose box is cleared: its line takes no keys.
  if (!field->isEnabled()) {
    ui_.Fail("cannot type key by key into " + IdText(dialog_, id) + ": it is disabled");
    return nullptr;
  }
  // Focus is set only when missing, with the Tab reason a user's Tab would give. Ctrl+A then
  // selects everything, so the typed keys replace the old text.
  if (QApplication::focusWidget() != field) field->setFocus(Qt::TabFocusReason);
  if (selectAll) {
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(field, &all);
  }
  return field;
}

// The focus is noted before the Tab. If the field had focus and lost it, the real focus change has
// already told the dialog. In every other case, such as a dialog not on the screen where Tab moves
// nothing, the leave is told directly.
void DialogDriver::LeaveWithTab(int id, QWidget* field) {
  const bool focused = QApplication::focusWidget() == field;
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(field, &tab);
  // On the screen the focus change has told the leaving already.
  if (!(focused && QApplication::focusWidget() != field)) dialog_.NotifyKillFocus(id);
}

// Sends one press and one release for each character of the UTF-8 text.
void DialogDriver::SendKeys(QWidget* field, std::string_view text) {
  const QString typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  for (qsizetype i = 0; i < typed.size(); ++i) {
    // A letter outside the basic plane comes as one key.
    const qsizetype units = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
    QString keyText = typed.mid(i, units);
    // Together with the loop's ++i, this steps past the low surrogate of a pair.
    i += units - 1;
    // Only a single ASCII character gets a key code: its upper-case code, so 'a' gives 0x41, the
    // code of Qt::Key_A. Anything else is sent with key 0 and carries only its text.
    int key = keyText.size() == 1 && keyText.at(0).unicode() < 0x80 ? keyText.at(0).toUpper().unicode() : 0;
    if (keyText == "\n") {
      key = Qt::Key_Return;
      keyText = "\r";
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
    QCoreApplication::sendEvent(field, &release);
  }
}

// Replaces the field's text key by key, then leaves it with Tab.
void DialogDriver::Type(int id, std::string_view text) {
  QWidget* field = TypingField(id, true);
  if (!field) return;
  SendKeys(field, text);
  LeaveWithTab(id, field);
}

// Leaves the text unselected and the focus in the field, so the keys go in where the cursor
// stands.
void DialogDriver::Keys(int id, std::string_view text) {
  if (QWidget* field = TypingField(id, false)) SendKeys(field, text);
}

// One press and release with the given modifiers; the text may be empty, for keys that type
// nothing.
void DialogDriver::Key(int id, int key, Qt::KeyboardModifiers modifiers, std::string_view text) {
  QWidget* field = TypingField(id, false);
  if (!field) return;
  const QString keyText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
  QCoreApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, keyText);
  QCoreApplication::sendEvent(field, &release);
}

// Overwrites the application clipboard with the text, pastes it over the selected contents with
// Ctrl+V, then leaves with Tab.
void DialogDriver::Paste(int id, std::string_view text) {
  QWidget* field = TypingField(id, true);
  if (!field) return;
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::sendEvent(field, &paste);
  LeaveWithTab(id, field);
}

void DialogDriver::Check(int id, bool checked) {
  QWidget* w = Usable(id, "check");
  // A null result from Usable casts to null, so a missing control falls through both casts and
  // returns quietly after its failure.
  if (auto* picker = qobject_cast<DateTimeCtrl*>(w)) {
    if (!picker->showNone()) ui_.Fail("cannot change the check of " + IdText(dialog_, id) + ": it has none");
    picker->SetChecked(checked);
    return;
  }
  auto* button = qobject_cast<QAbstractButton*>(w);
  if (!button) return;
  // Clicks only when the state differs, so the button's own click handling runs. The second
  // comparison catches a button whose click did not reach the wanted state.
  if (button->isChecked() != checked) button->click();
  if (button->isChecked() != checked) ui_.Fail("cannot change the check of " + IdText(dialog_, id));
}

// Matches the entry exactly. The user-action signals are emitted by hand, because setting the
// current index or item does not emit them, and handlers connected to them would otherwise not
// run.
void DialogDriver::Select(int id, std::string_view entry) {
  QWidget* w = Usable(id, "select in");
  if (!w) return;
  const QString text = QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const int index = combo->findText(text);
    if (index >= 0) {
      combo->setCurrentIndex(index);
      emit combo->activated(index);
      return;
    }
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) {
      list->setCurrentItem(found.front());
      emit list->itemClicked(found.front());
      return;
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    // A report list: the first row that shows the entry in any column.
    for (int column = 0; column < tree->columnCount(); ++column) {
      const auto found = tree->findItems(text, Qt::MatchExactly, column);
      if (found.isEmpty()) continue;
      // Clears the old selection first, so only the found row ends up selected.
      tree->clearSelection();
      tree->setCurrentItem(found.front(), column);
      found.front()->setSelected(true);
      emit tree->itemClicked(found.front(), column);
      return;
    }
  }
  // Reached both when no entry matches and when the control is of none of the three kinds.
  ui_.Fail("no entry \"" + std::string(entry) + "\" in " + IdText(dialog_, id));
}

void DialogDriver::Click(int id) {
  // A control that is no button is skipped quietly; a failure comes only from Usable.
  if (auto* button = qobject_cast<QAbstractButton*>(Usable(id, "click"))) button->click();
}

// OK and Cancel go through accept() and reject() directly; any other id clicks that button. The
// result tells ShowModal whether the dialog is still open.
bool DialogDriver::Press(int answer) {
  if (answer == IDOK) {
    QAbstractButton* ok = OkButton(dialog_);
    if (ok && !ok->isEnabled()) {
      ui_.Fail("cannot press OK of dialog " + std::to_string(dialog_.template_id()) + ": it is disabled");
      // The dialog stays open, so this normally returns false.
      return dialog_.ended();
    }
    dialog_.accept();
  } else if (answer == IDCANCEL) {
    dialog_.reject();
  } else {
    Click(answer);
  }
  return dialog_.ended();
}

// --------------------------------------------------------------- ScriptedUi

ScriptedUi::ScriptedUi(Reporter reporter)
    : reporter_(std::move(reporter)),
      previous_seam_(&CurrentUi()),
      forwarder_(*this),
      previous_boxes_(CurrentMessageBoxHandler()) {
  // The previous seam and handler were saved in the initialiser list before being replaced; the
  // destructor restores them in reverse order.
  SetUiSeam(this);
  SetMessageBoxHandler(&forwarder_);
}

ScriptedUi::~ScriptedUi() {
  // Runs while this object is still the seam; verified_ keeps it from reporting twice when the
  // test already called it.
  VerifyAllShown();
  SetMessageBoxHandler(previous_boxes_);
  SetUiSeam(previous_seam_);
}

// Each failure is kept in failures_ and handed to the reporter, or printed to stderr when there is
// none.
void ScriptedUi::Fail(const std::string& failure) {
  failures_.push_back(failure);
  if (reporter_) reporter_(failure);
  else std::fprintf(stderr, "pravik scripted UI: %s\n", failure.c_str());
}

void ScriptedUi::VerifyAllShown() {
  if (verified_) return;
  verified_ = true;
  // Every step from next_ onwards was never matched, e.g. an expected dialog 530 gives "expected
  // dialog 530 was never shown".
  for (size_t i = next_; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    std::string what = UiKindName(s.kind);
    if (s.kind == UiKind::kDialog && s.dialog_id) what += " " + std::to_string(s.dialog_id);
    if (!s.text_contains.empty()) what += " \"" + s.text_contains + "\"";
    Fail("expected " + what + " was never shown");
  }
}

// Resets verified_, so steps added after an earlier check are checked again. The returned
// reference stays valid only until the next Add, since emplace_back may reallocate steps_.
ScriptedUi::Step& ScriptedUi::Add(UiKind kind) {
  verified_ = false;
  return steps_.emplace_back(kind);
}

ScriptedUi& ScriptedUi::ExpectDialog(int template_id, std::function<void(DialogDriver&)> fill, int answer) {
  Step& s = Add(UiKind::kDialog);
  s.dialog_id = template_id;
  s.fill = std::move(fill);
  s.answer = answer;
  return *this;
}

ScriptedUi& ScriptedUi::ExpectMessageBox(int answer, std::string text_contains) {
  Step& s = Add(UiKind::kMessageBox);
  s.answer = answer;
  s.text_contains = std::move(text_contains);
  return *this;
}

ScriptedUi& ScriptedUi::ExpectMessageBox(int answer, std::string text_contains, std::function<void()> meanwhile) {
  ExpectMessageBox(answer, std::move(text_contains));
  // Sets the hook on the step the call above has just added.
  steps_.back().meanwhile = std::move(meanwhile);
  return *this;
}

ScriptedUi& ScriptedUi::ExpectFileDialog(std::optional<std::filesystem::path> answer) {
  Add(UiKind::kFileDialog).path = std::move(answer);
  return *this;
}

ScriptedUi& ScriptedUi::ExpectFolderDialog(std::optional<std::filesystem::path> answer) {
  Add(UiKind::kFolderDialog).path = std::move(answer);
  return *this;
}

ScriptedUi& ScriptedUi::ExpectColorDialog(std::optional<ColorRef> answer) {
  Add(UiKind::kColorDialog).color = answer;
  return *this;
}

ScriptedUi& ScriptedUi::ExpectPrintDialog(bool ok, std::filesystem::path pdf, int from_page, int to_page) {
  Step& s = Add(UiKind::kPrintDialog);
  s.ok = ok;
  s.path = std::move(pdf);
  s.from_page = from_page;
  s.to_page = to_page;
  return *this;
}

ScriptedUi& ScriptedUi::ExpectPrintPreview(std::function<void(QPrintPreviewDialog&)> look) {
  Add(UiKind::kPrintPreview).look = std::move(look);
  return *this;
}

ScriptedUi& ScriptedUi::ExpectPopupMenu(int pick, std::function<void(const PopupMenuRequest&)> look) {
  Step& s = Add(UiKind::kPopupMenu);
  s.answer = pick;
  s.lookAtMenu = std::move(look);
  return *this;
}

// Tells what was shown in failure texts; only message boxes add their text.
std::string ScriptedUi::Describe(const ShownUi& shown) const {
  std::string d = UiKindName(shown.kind);
  if (shown.kind == UiKind::kDialog) d += " " + std::to_string(shown.dialog_id);
  if (!shown.title.empty()) d += " \"" + shown.title + "\"";
  if (shown.kind == UiKind::kMessageBox) d += ": \"" + shown.text + "\"";
  return d;
}

const ScriptedUi::Step* ScriptedUi::Take(const ShownUi& shown) {
  // Recorded before matching, so shown() also lists windows that failed.
  shown_.push_back(shown);
  if (next_ >= steps_.size()) {
    Fail("unexpected " + Describe(shown));
    return nullptr;
  }
  const Step& s = steps_[next_];
  bool fits = s.kind == shown.kind;
  // Template id 0 matches any dialog. An empty text_contains matches any text; otherwise it is a
  // substring search in ShownUi::text (box text, file filter, folder start, colour number, menu
  // entries or print accept text).
  if (fits && s.kind == UiKind::kDialog && s.dialog_id != 0) fits = s.dialog_id == shown.dialog_id;
  if (fits && !s.text_contains.empty()) fits = shown.text.find(s.text_contains) != std::string::npos;
  // On a mismatch next_ does not move, so the expected step stays pending and is reported later if
  // it is never matched.
  if (!fits) {
    std::string expected = UiKindName(s.kind);
    if (s.kind == UiKind::kDialog && s.dialog_id) expected += " " + std::to_string(s.dialog_id);
    if (!s.text_contains.empty()) expected += " containing \"" + s.text_contains + "\"";
    Fail("unexpected " + Describe(shown) + " (expected " + expected + ")");
    return nullptr;
  }
  ++next_;
  return &s;
}

int ScriptedUi::ShowModal(Dialog& dialog) {
  // An unexpected dialog is ended with IDCANCEL without InitDialog ever running.
  const Step* step = Take({UiKind::kDialog, dialog.template_id(), dialog.windowTitle().toStdString(), {}, 0});
  if (!step) {
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  }
  const auto fill = step->fill;  // the script may grow while the dialog runs
  const int answer = step->answer;
  dialog.InitDialog();
  // InitDialog may end the dialog itself; its result is then returned and the fill and answer are
  // skipped.
  if (dialog.ended()) return dialog.end_result();
  DialogDriver driver(*this, dialog);
  if (fill) fill(driver);
  // Press is skipped when the fill already ended the dialog; a dialog still open after the answer
  // is a failure and is cancelled.
  if (!dialog.ended() && !driver.Press(answer)) {
    Fail("dialog " + std::to_string(dialog.template_id()) + " stayed open after the scripted answer " +
         std::to_string(answer));
    dialog.EndDialog(IDCANCEL);
  }
  return dialog.end_result();
}

int ScriptedUi::ShowMessageBox(const MessageBoxRequest& request) {
  // An unexpected box, or a scripted answer that is not one of its buttons, gives the box's
  // default answer.
  const Step* step = Take({UiKind::kMessageBox, 0, request.caption, request.text, request.flags});
  if (!step) return DefaultMessageBoxAnswer(request.flags);
  const auto buttons = MessageBoxButtons(request.flags);
  if (std::find(buttons.begin(), buttons.end(), step->answer) == buttons.end()) {
    Fail("message box \"" + request.text + "\" has no button " + std::to_string(step->answer));
    return DefaultMessageBoxAnswer(request.flags);
  }
  // Copied first: what runs meanwhile may add steps.
  const int answer = step->answer;
  if (const std::function<void()> meanwhile = step->meanwhile) meanwhile();
  return answer;
}

std::optional<std::filesystem::path> ScriptedUi::ShowFileDialog(const FileDialogRequest& request) {
  // flags is 1 for a save dialog and 0 for an open dialog.
  const Step* step = Take({UiKind::kFileDialog, 0, request.title, request.filter, request.save ? 1u : 0u, request.folder});
  // Gives nullopt when the dialog was unexpected or the step scripts Cancel.
  if (!step || !step->path) return std::nullopt;
  std::filesystem::path path = *step->path;
  // When saving, the default extension is added only to a path without one, e.g. "/tmp/out" with
  // "xml" gives "/tmp/out.xml".
  if (request.save && !request.default_extension.empty() && !path.has_extension())
    path += "." + request.default_extension;
  return path;
}

std::optional<std::filesystem::path> ScriptedUi::ShowFolderDialog(const FolderDialogRequest& request) {
  const Step* step = Take({UiKind::kFolderDialog, 0, request.title, request.start.string(), 0});
  if (!step) return std::nullopt;
  // A step with no path answers Cancel.
  return step->path;
}

std::optional<ColorRef> ScriptedUi::ShowColorDialog(ColorRef initial) {
  // The initial colour is passed as its number text, so text_contains can match it.
  const Step* step = Take({UiKind::kColorDialog, 0, {}, std::to_string(initial), 0});
  if (!step) return std::nullopt;
  return step->color;
}

bool ScriptedUi::ShowPrintDialog(const PrintDialogRequest& request) {
  // A set-up shows the text of its button that accepts.
  const Step* step = Take({UiKind::kPrintDialog, 0, request.title, request.setup ? request.accept_text : std::string(), 0});
  // False when the dialog was unexpected, when the step scripts Cancel, or when the request has no
  // printer.
  if (!step || !step->ok || !request.printer) return false;
  QPrinter& printer = *request.printer;
  // With no PDF path the printer keeps the output it came with.
  if (step->path && !step->path->empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(step->path->string()));
    // The PDF keeps the figures of the printer the dialog opened with, the
    // machine's default one: a script names its own page instead.
    SetUpLaserPrinterPage(printer);
  }
  // from_page 0 prints all pages; a to_page below from_page is raised to it, so from 3 to 0 prints
  // page 3 only.
  if (step->from_page > 0) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(step->from_page, std::max(step->from_page, step->to_page));
  } else {
    printer.setPrintRange(QPrinter::AllPages);
  }
  return true;
}

void ScriptedUi::ShowPrintPreview(QPrintPreviewDialog& preview) {
  const Step* step = Take({UiKind::kPrintPreview, 0, preview.windowTitle().toStdString(), {}, 0});
  if (step && step->look) {
    // The hook is copied before it is called, as in the other Show* methods.
    const auto look = step->look;
    look(preview);
  }
}

int ScriptedUi::ShowPopupMenu(const PopupMenuRequest& request) {
  std::string entries;
  // Items with id 0 are left out of the text; the others come one per line, e.g. id 7 "Open" gives
  // "7 Open\n".
  for (const PopupMenuItem& item : request.items)
    if (item.id != 0) entries += std::to_string(item.id) + " " + item.text + "\n";
  const Step* step = Take({UiKind::kPopupMenu, 0, {}, entries, 0});
  if (!step) return 0;
  const int pick = step->answer;
  if (step->lookAtMenu) {
    const auto look = step->lookAtMenu;
    look(request);
  }
  // A pick of 0 dismisses the menu. Otherwise the first item with that id decides: enabled gives
  // the pick, disabled a failure and 0.
  if (pick == 0) return 0;
  for (const PopupMenuItem& item : request.items) {
    if (item.id != pick) continue;
    if (item.enabled) return pick;
    Fail("cannot pick " + std::to_string(pick) + " of the popup menu: it is disabled");
    return 0;
  }
  Fail("the popup menu has no entry " + std::to_string(pick));
  return 0;
}

}  // namespace platform
