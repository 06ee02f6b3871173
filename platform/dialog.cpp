#include "platform/dialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <set>

#include "platform/datetimectrl.h"
#include "platform/fontfit.h"
#include "platform/mnemonics.h"
#include "platform/screenfit.h"
#include "platform/textguard.h"
#include "platform/uiseam.h"
#include "platform/widgetcolors.h"

namespace platform {
namespace {
std::function<void(Dialog&)>& OpenHook() {
  static std::function<void(Dialog&)> hook;
  return hook;
}
}  // namespace

int ControlId(const QWidget* widget) {
  if (!widget) return 0;
  const QVariant v = widget->property(kControlIdProperty);
  return v.isValid() ? v.toInt() : 0;
}

void SetControlId(QWidget* widget, int id) {
  if (widget) widget->setProperty(kControlIdProperty, id);
}

void ChainTabOrder(const std::vector<QWidget*>& widgets) {
  for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void SetDialogOpenHook(std::function<void(Dialog&)> hook) { OpenHook() = std::move(hook); }

void Dialog::GuardTextFields(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>())
    if (IsGuardableTextField(w)) GuardTextField(w);
}

Dialog::Dialog(int template_id, QWidget* parent) : QDialog(parent), template_id_(template_id) {
  if (qApp)
    focus_connection_ = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
}

// Deleting the controls moves the focus; no handler may run by then.
Dialog::~Dialog() { QObject::disconnect(focus_connection_); }

int Dialog::DoModal() {
  opened_ = false;
  ended_ = false;
  end_result_ = 0;
  FocusReturn back;
  return CurrentUi().ShowModal(*this);
}

void Dialog::EndDialog(int result) {
  ended_ = true;
  end_result_ = result;
  QDialog::done(result);
}

void Dialog::InitDialog() {
  if (opened_) return;
  opened_ = true;
  WireStandardButtons();
  GuardTextFields(this);
  if (OpenHook()) OpenHook()(*this);
  OnInitDialog();
  ShowReadOnlyFieldsReadOnly();
  AfterInitDialog();
  PutOkAndCancelLastInTabOrder();
  FitTemplateWidthsToFont(this);
  FitIntoWorkArea(this);
  if (!focusWidget() || !IsInput(focusWidget()))
    if (QWidget* first = FirstInput(this)) {
      first->setFocus(Qt::TabFocusReason);
      // What it shows is replaced by what is typed, as after Tab.
      if (auto* line = qobject_cast<QLineEdit*>(first)) line->selectAll();
    }
}

void Dialog::PutOkAndCancelLastInTabOrder() {
  if (!isWindow()) return;  // a page: its dialog's buttons
  std::vector<QWidget*> buttons;
  QWidget* last = nullptr;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    const int id = ControlId(w);
    const bool confirming = (id == IDOK || id == IDCANCEL) && qobject_cast<QAbstractButton*>(w);
    if (confirming) buttons.push_back(w);
    else if (isAncestorOf(w) && !w->isWindow()) last = w;
  }
  // OK comes before Cancel, as they stand.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const QWidget* a, const QWidget* b) { return ControlId(a) < ControlId(b); });
  for (QWidget* button : buttons) {
    if (last) QWidget::setTabOrder(last, button);
    last = button;
  }
}

bool IsInput(const QWidget* w) {
  if (!w || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()) return false;
  if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) || qobject_cast<const QTabBar*>(w) ||
      qobject_cast<const QScrollBar*>(w))
    return false;
  if (auto* line = qobject_cast<const QLineEdit*>(w); line && line->isReadOnly()) return false;
  if (auto* text = qobject_cast<const QTextEdit*>(w); text && text->isReadOnly()) return false;
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain && plain->isReadOnly()) return false;
  return true;
}

QWidget* FirstInput(QWidget* window) {
  if (!window) return nullptr;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (!w->focusProxy() && w->isVisibleTo(window) && IsInput(w)) return w;
  return nullptr;
}

namespace {

// A plain text field's read-only state; false for anything else. Rich text
// fields (help and tips) keep their own background when read-only.
bool ReadOnlyText(const QWidget* w, bool& readOnly) {
  if (auto* line = qobject_cast<const QLineEdit*>(w)) readOnly = line->isReadOnly();
  else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) readOnly = plain->isReadOnly();
  else return false;
  return true;
}

// Read-only and disabled fields have the dialog's background instead of the
// editing one (set apart from it where a palette makes the two alike); read-only ones take the focus when clicked: the next keys then go nowhere instead of
// into the field that had the focus before.
void ApplyReadOnlyLook(QWidget* field) {
  bool readOnly = false;
  if (!ReadOnlyText(field, readOnly)) return;
  QPalette palette = field->palette();
  const QPalette& around = field->parentWidget() ? field->parentWidget()->palette() : QApplication::palette();
  const QColor readOnlyBack = ReadOnlyFieldBackground(around.color(QPalette::Window), around.color(QPalette::Base),
                                                     around.color(QPalette::Text));
  for (auto group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base, readOnly ? readOnlyBack : around.color(QPalette::Base));
  // A disabled field shows that it takes nothing, whether read-only or not.
  palette.setColor(QPalette::Disabled, QPalette::Base, readOnlyBack);
  field->setPalette(palette);
  if (readOnly && field->focusPolicy() == Qt::NoFocus) field->setFocusPolicy(Qt::ClickFocus);
}

class ReadOnlyLook : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ReadOnlyChange) ApplyReadOnlyLook(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void Dialog::ShowReadOnlyFieldsReadOnly() {
  if (read_only_look_) return;
  read_only_look_ = new ReadOnlyLook(this);
  for (QWidget* w : findChildren<QWidget*>()) {
    bool readOnly = false;
    if (!ReadOnlyText(w, readOnly)) continue;
    w->installEventFilter(read_only_look_);
    ApplyReadOnlyLook(w);
  }
}

void Dialog::showEvent(QShowEvent* event) {
  InitDialog();
  // Opened from the keyboard, it shows where the keyboard is at once, as
  // its opener did (the style hides the focus until a key moves it).
  const QWidget* opener = QApplication::activeWindow();
  if (!opener && parentWidget()) opener = parentWidget()->window();
  if (isWindow() && opener && opener != this && opener->testAttribute(Qt::WA_KeyboardFocusChange))
    setAttribute(Qt::WA_KeyboardFocusChange);
  QDialog::showEvent(event);
}

void Dialog::WireStandardButtons() {
  if (buttons_wired_) return;
  buttons_wired_ = true;
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (qobject_cast<QDialogButtonBox*>(button->parentWidget())) continue;
    // Enter presses the button that has the focus, as on the desktop's
    // dialogs; elsewhere it stays the default button's.
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(true);
    const int id = ControlId(button);
    if (id == IDOK) {
      connect(button, &QAbstractButton::clicked, this, &Dialog::accept);
      if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(true);
    } else if (id == IDCANCEL) {
      connect(button, &QAbstractButton::clicked, this, &Dialog::reject);
    }
  }
}

QWidget* Dialog::GetDlgItem(int id) const {
  if (id == 0) return nullptr;
  for (QWidget* w : findChildren<QWidget*>())
    if (ControlId(w) == id) return w;
  return nullptr;
}

std::vector<int> Dialog::ItemIds() const {
  std::set<int> ids;
  for (QWidget* w : findChildren<QWidget*>())
    if (int id = ControlId(w)) ids.insert(id);
  return {ids.begin(), ids.end()};
}

std::string Dialog::GetItemText(int id) const {
  QWidget* w = GetDlgItem(id);
  QString text;
  if (auto* dt = qobject_cast<DateTimeCtrl*>(w)) text = dt->Text();
  else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
  else if (auto* t = qobject_cast<QTextEdit*>(w)) text = t->toPlainText();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) text = p->toPlainText();
  else if (auto* c = qobject_cast<QComboBox*>(w)) text = c->currentText();
  else if (auto* l = qobject_cast<QLabel*>(w)) text = l->buddy() ? WithoutMnemonic(l->text()) : l->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
  else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) text = s->text();
  else if (auto* list = qobject_cast<QListWidget*>(w)) text = list->currentItem() ? list->currentItem()->text() : QString();
  return text.toStdString();
}

bool Dialog::SetItemText(int id, std::string_view value) {
  QWidget* w = GetDlgItem(id);
  const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
  if (auto* dt = qobject_cast<DateTimeCtrl*>(w)) return dt->SetText(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(text);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) {
      c->setEditText(text);
    } else {
      const int index = c->findText(text);
      if (index < 0) return false;
      c->setCurrentIndex(index);
    }
  } else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
  else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) return false;
    s->setValue(v);
  } else if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
    bool ok = false;
    const double v = QString(text).replace(u',', u'.').trimmed().toDouble(&ok);
    if (!ok) return false;
    d->setValue(v);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list->setCurrentItem(found.front());
  } else {
    return false;
  }
  return true;
}

bool Dialog::IsItemChecked(int id) const {
  if (auto* dt = qobject_cast<DateTimeCtrl*>(GetDlgItem(id))) return dt->IsChecked();
  auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
  return b && b->isChecked();
}

void Dialog::CheckItem(int id, bool checked) {
  if (auto* dt = qobject_cast<DateTimeCtrl*>(GetDlgItem(id))) dt->SetChecked(checked);
  if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id))) b->setChecked(checked);
}

void Dialog::EnableItem(int id, bool enable) {
  if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void Dialog::ShowItem(int id, int show_command) {
  if (QWidget* w = GetDlgItem(id)) w->setVisible(show_command != SW_HIDE);
}

bool Dialog::TakeTypedDates() {
  for (DateTimeCtrl* field : findChildren<DateTimeCtrl*>()) {
    if (!field->isEnabled() || !field->IsChecked() || field->TakeTyped()) continue;
    TellDateRefusal(*field);
    return false;
  }
  return true;
}

void Dialog::TellDateRefusal(DateTimeCtrl& field) {
  for (QWidget* w = field.parentWidget(); w && w != this; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(&field);
  field.setFocus(Qt::OtherFocusReason);
  if (QLineEdit* line = field.dateLine()) line->selectAll();
}

namespace {

// A label's text as a name: without its marked letter and closing ":", after
// the title of the group box it stands in (below `dialog`).
QString NameWithGroup(const QString& text, const QWidget* at, const QWidget* dialog) {
  QString name = WithoutMnemonic(text).trimmed();
  while (name.endsWith(u':')) name.chop(1);
  for (const QWidget* w = at->parentWidget(); w && w != dialog; w = w->parentWidget())
    if (auto* group = qobject_cast<const QGroupBox*>(w); group && !group->title().isEmpty()) {
      QString title = group->title();
      title.remove(u'&');
      name = title.trimmed() + u' ' + name;
      break;
    }
  return name.trimmed();
}

// The choice a field of its own belongs to: the check box or radio button
// just before it in its row ("andere: [ ]"); nullptr for none.
const QAbstractButton* ChoiceBefore(const QWidget* field) {
  const QWidget* parent = field->parentWidget();
  if (!parent) return nullptr;
  for (const QBoxLayout* row : parent->findChildren<QBoxLayout*>()) {
    const int index = row->indexOf(field);
    if (index < 0) continue;
    const QWidget* before = index > 0 ? row->itemAt(index - 1)->widget() : nullptr;
    if (qobject_cast<const QCheckBox*>(before) || qobject_cast<const QRadioButton*>(before))
      return static_cast<const QAbstractButton*>(before);
    break;
  }
  return nullptr;
}

}  // namespace

std::string Dialog::FieldLabel(const QWidget* field) const {
  for (const QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == field) return NameWithGroup(label->text(), label, this).toStdString();
  return field ? field->accessibleName().trimmed().toStdString() : "";
}

namespace {

// The text a widget shows as a name: a label's text, a caption combo's entry.
QString NameShownBy(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* combo = qobject_cast<const QComboBox*>(w); combo && combo->isEditable()) return combo->currentText();
  return QString();
}

// The label that names a field by where it stands in its grid: the nearest
// one left of it in its row, else the heading above it in its column.
QString NameInGrid(const QWidget* field) {
  const QWidget* parent = field->parentWidget();
  if (!parent) return QString();
  for (const QGridLayout* grid : parent->findChildren<QGridLayout*>()) {
    const int index = grid->indexOf(field);
    if (index < 0) continue;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    auto shownAt = [grid, parent](int r, int c) -> QString {
      const QLayoutItem* item = grid->itemAtPosition(r, c);
      return item && item->widget() && item->widget()->isVisibleTo(parent) ? NameShownBy(item->widget()) : QString();
    };
    for (int c = column - 1; c >= 0; --c)
      if (const QString name = shownAt(row, c); !name.trimmed().isEmpty()) return name;
    for (int r = row - 1; r >= 0; --r)
      if (const QString name = shownAt(r, column); !name.trimmed().isEmpty()) return name;
    break;
  }
  return QString();
}

}  // namespace

std::string Dialog::NameOfField(const QWidget* field) const {
  std::string name = FieldLabel(field);
  if (!name.empty() || !field) return name;
  if (const QAbstractButton* choice = ChoiceBefore(field)) return NameWithGroup(choice->text(), choice, this).toStdString();
  QString shown = NameInGrid(field);
  shown.remove(u'&');
  shown = shown.simplified();
  while (shown.endsWith(u':')) shown.chop(1);
  return shown.trimmed().toStdString();
}

void Dialog::OnKillFocus(int id, std::function<void()> handler) {
  kill_focus_[id].push_back(std::move(handler));
}

void Dialog::NotifyKillFocus(int id) {
  auto it = kill_focus_.find(id);
  if (it == kill_focus_.end()) {
    // A control of a page inside this dialog: the page has the handlers.
    Dialog* inner = InnerDialogOf(GetDlgItem(id));
    if (inner) inner->NotifyKillFocus(id);
    return;
  }
  const auto handlers = it->second;  // a handler may add handlers
  for (const auto& handler : handlers) handler();
}

void Dialog::OnCommand(int id, std::function<void()> handler) { commands_[id].push_back(std::move(handler)); }

bool Dialog::SendCommand(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end() || it->second.empty()) return false;
  const auto handlers = it->second;  // a handler may add handlers
  for (const auto& handler : handlers) handler();
  return true;
}

bool SendCommandToTopLevel(QWidget* widget, int id) {
  if (!widget) return false;
  auto* dialog = qobject_cast<Dialog*>(widget->window());
  return dialog && dialog->SendCommand(id);
}

Dialog* Dialog::InnerDialogOf(QWidget* widget) const {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w && w != this; w = w->parentWidget())
    if (auto* dialog = qobject_cast<Dialog*>(w)) return dialog;
  return nullptr;
}

int Dialog::OwningControlId(QWidget* widget) const {
  // A page inside this dialog tells its own controls' losing the focus.
  if (InnerDialogOf(widget)) return 0;
  for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    if (w->isWindow()) return 0;  // another window
    if (int id = ControlId(w)) return id;
  }
  return 0;
}

void Dialog::FocusChanged(QWidget* old, QWidget* now) {
  // Fields made after the opening (in-place editors of grids) when they get the focus.
  if (now && IsGuardableTextField(now) && isAncestorOf(now)) GuardTextField(now);
  // The field with the focus is in view, however it got it (Tab, a refusal, a click half out of view).
  if (now && isAncestorOf(now))
    for (QWidget* w = now->parentWidget(); w && w != this; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(now, 8, 4);
  const int id = OwningControlId(old);
  if (id == 0) return;
  if (now && OwningControlId(now) == id) return;          // inside the same control
  if (now && now->window()->windowType() == Qt::Popup) return;  // its drop-down list
  NotifyKillFocus(id);
}

}  // namespace platform
