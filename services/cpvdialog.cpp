/*
 * Base classes for the program's dialogs, property pages, property sheets and form views, which
 * translate their texts when they open and refuse confirmation when opened while editing is not
 * allowed. The constructor installs a process-wide open hook, and the hook calls Opening() on
 * guarded dialogs. Opening re-enables the buttons that the previous read-only opening disabled,
 * reads IsEditAllowed once, and disables the confirming ids if editing is not allowed. DoModal,
 * accept, done, EndDialog and EnableItem each check the resulting readOnly_ flag. The property
 * sheet wraps a QTabWidget, opens its pages in its own Opening, gates tab changes through
 * OnKillActive, and enables Apply only while some page reports a change.
 */
#include "services/cpvdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/translation.h"
#include "platform/clipboard.h"
#include "platform/datetimectrl.h"
#include "platform/fonts.h"
#include "platform/widgetcolors.h"
#include "services/appflags.h"
#include "services/daterefusal.h"
#include "services/textrefusal.h"
#include "services/translate_ui.h"

using platform::IDCANCEL;
using platform::IDOK;

namespace {

// A function-local static, so the source exists before first use whatever the static
// initialisation order; it stays empty until SetCommandIconSource runs, and OnInitDialog checks
// for that.
std::function<QIcon(int)>& CommandIconSource() {
  static std::function<QIcon(int)> source;
  return source;
}

// Splits the ColorRef with the platform's channel accessors; QColor's alpha stays at its opaque
// default.
QColor ToQColor(platform::ColorRef color) {
  return QColor(platform::GetRValue(color), platform::GetGValue(color), platform::GetBValue(color));
}

}  // namespace

void SetCommandIconSource(std::function<QIcon(int)> source) { CommandIconSource() = std::move(source); }

// ------------------------------------------------------------ FixedFontHolder

void FixedFontHolder::Apply(const QWidget& dialog, QWidget* control) {
  // The font is built on the first call only and reused for every later control of this dialog, so
  // a later change of the dialog's font does not reach it.
  if (!font_) {
    const QFont own = dialog.font();
    QFont font(platform::ResolveFontFamily("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    // Copies whichever unit the dialog font uses: the pixel size when one is set (positive),
    // otherwise the point size, so a 9 pt dialog font gives a 9 pt Courier.
    if (own.pixelSize() > 0) font.setPixelSize(own.pixelSize());
    else font.setPointSizeF(own.pointSizeF());
    font_ = font;
  }
  // A null control, such as an id GetDlgItem did not find, still builds the font but changes
  // nothing.
  if (control) control->setFont(*font_);
}

// ----------------------------------------------------------- CpvGuardedDialog

namespace {

// The notes of what text fields refuse, in the user's language.
void InstallTextRefusalWording() { platform::SetTextRefusalWording(&TextRefusalMessage); }

}  // namespace

CpvGuardedDialog::CpvGuardedDialog(int templateId, QWidget* parent) : platform::Dialog(templateId, parent) {
  // The shell's part of every opening; set again here so that it stands
  // whoever constructed a dialog first.
  platform::SetDialogOpenHook(&CpvGuardedDialog::OpenHook);
  // Installed on every construction, here and in CpvPropertyPage, so the wording is in place
  // whichever class is built first.
  InstallTextRefusalWording();
}

void CpvGuardedDialog::OpenHook(platform::Dialog& dialog) {
  // The hook receives any platform::Dialog; the dynamic_cast lets only CpvGuardedDialog and its
  // subclasses run Opening, so a CpvPropertyPage, which derives from platform::Dialog directly,
  // passes through untouched.
  if (auto* guarded = dynamic_cast<CpvGuardedDialog*>(&dialog)) guarded->Opening();
}

void CpvGuardedDialog::Opening() {
  // The buttons the previous read-only opening disabled are given back first, so a dialog reopened
  // while editing is allowed is confirmable again; buttons destroyed meanwhile are null QPointers
  // and are skipped.
  for (auto& button : disabled_)
    if (button) button->setEnabled(true);
  disabled_.clear();
  // Read once per opening: a change of IsEditAllowed while the dialog is open takes effect only at
  // the next opening.
  readOnly_ = !IsEditAllowed();
  if (!readOnly_) return;
  std::vector<QWidget*> confirming;
  for (int id : ConfirmingIds()) confirming.push_back(GetDlgItem(id));
  // OK of a standard button box too.
  for (auto* box : findChildren<QDialogButtonBox*>()) confirming.push_back(box->button(QDialogButtonBox::Ok));
  // Only buttons that are enabled are disabled and recorded. A button the dialog disabled itself
  // therefore stays disabled after the next opening. The button-box OK, if it is also found by id,
  // is recorded only once, because on its second visit it is already disabled.
  for (QWidget* button : confirming) {
    if (!button || !button->isEnabled()) continue;
    button->setEnabled(false);
    disabled_.emplace_back(button);
  }
}

int CpvGuardedDialog::DoModal() {
  // Set again just before running, so the hook in force is this class's even if another one was
  // installed since construction.
  platform::SetDialogOpenHook(&CpvGuardedDialog::OpenHook);
  const int result = platform::Dialog::DoModal();
  // Whatever ended it, a read-only opening confirms nothing.
  return readOnly_ && result == IDOK ? IDCANCEL : result;
}

void CpvGuardedDialog::accept() {
  if (readOnly_) return;
  platform::Dialog::accept();
}

// Qt's done is routed through EndDialog, so done(IDOK) meets the same read-only refusal.
void CpvGuardedDialog::done(int result) { EndDialog(result); }

void CpvGuardedDialog::EndDialog(int result) {
  if (readOnly_ && result == IDOK) return;
  platform::Dialog::EndDialog(result);
}

void CpvGuardedDialog::EnableItem(int id, bool enable) {
  // Only enabling is filtered. Disabling always passes, and non-confirming ids are unaffected.
  // ConfirmingIds is virtual, so a sheet also keeps Apply off.
  if (readOnly_ && enable) {
    const auto ids = ConfirmingIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  }
  platform::Dialog::EnableItem(id, enable);
}

void CpvGuardedDialog::TellDateRefusal(platform::DateTimeCtrl& field) {
  const platform::DateRefusal refusal = field.Refusal();
  // The message appears only when there is a refusal; the base TellDateRefusal runs in both cases.
  if (refusal != platform::DateRefusal::kNone)
    platform::ShowMessageBox(DateRefusalMessage(FieldLabel(&field), field.Text().trimmed().toStdString(), refusal,
                                                field.typedYears()),
                             platform::MB_OK | platform::MB_ICONWARNING, TranslateString(62007, "Eingabe prüfen"));
  platform::Dialog::TellDateRefusal(field);
}

// ------------------------------------------------------------------ CpvDialog

CpvDialog::CpvDialog(int templateId, QWidget* parent) : CpvGuardedDialog(templateId, parent) {}

CpvDialog::~CpvDialog() = default;

void CpvDialog::Opening() {
  // The base runs first, so the read-only flag and the disabled buttons are in place before the
  // texts are translated.
  CpvGuardedDialog::Opening();
  TranslateDialog(this, template_id(), subId_);
}

bool CpvDialog::OnInitDialog() {
  // No icon is set without a command id or an installed source; a null icon leaves the window icon
  // as it was.
  if (iconCommand_ != 0 && CommandIconSource()) {
    const QIcon icon = CommandIconSource()(iconCommand_);
    if (!icon.isNull()) setWindowIcon(icon);
  }
  return true;
}

void CpvDialog::SetItemColor(int id, platform::ColorRef color) {
  // There is at most one entry per id, because an entry is inserted only when the search finds
  // none.
  auto it = std::find_if(colors_.begin(), colors_.end(), [id](const IDColor& e) { return e.id == id; });
  // A new entry is inserted disabled and then filled by the next lines, the same way an existing
  // entry is.
  if (it == colors_.end()) it = colors_.insert(colors_.end(), IDColor{id, false, color});
  it->color = color;
  it->enabled = true;
  ApplyColor(*it);
}

void CpvDialog::ClearItemColor(int id) {
  auto it = std::find_if(colors_.begin(), colors_.end(), [id](const IDColor& e) { return e.id == id; });
  // Clearing an id that was never coloured does nothing; a cleared entry stays in colors_ with
  // enabled false, so ItemColors still lists it.
  if (it == colors_.end()) return;
  it->enabled = false;
  ApplyColor(*it);
}

void CpvDialog::SetItemColorIf(int id, platform::ColorRef color, bool on) {
  if (on) SetItemColor(id, color);
  else ClearItemColor(id);
}

std::optional<platform::ColorRef> CpvDialog::ItemColor(int id) const {
  for (const IDColor& e : colors_)
    if (e.id == id && e.enabled) return e.color;
  return std::nullopt;
}

// The background takes the colour, the text one that reads on it (a dark
// desktop's light text would not).
void CpvDialog::ApplyColor(const IDColor& entry) {
  QWidget* w = GetDlgItem(entry.id);
  // With no such control the entry is kept but nothing is painted, and no original look is
  // recorded either.
  if (!w) return;
  auto original = std::find_if(originalLooks_.begin(), originalLooks_.end(),
                               [&](const OriginalLook& o) { return o.id == entry.id; });
  // The look is recorded at the first colouring only, so clearing always returns to the uncoloured
  // look, not to the previous colour.
  if (original == originalLooks_.end())
    original = originalLooks_.insert(originalLooks_.end(), OriginalLook{entry.id, w->palette(), w->autoFillBackground()});
  if (!entry.enabled) {
    w->setPalette(original->palette);
    w->setAutoFillBackground(original->autoFill);
  } else {
    // The original palette is restored before the fixed colours are set, so roles changed by an
    // earlier colour do not linger.
    w->setPalette(original->palette);
    const QColor color = ToQColor(entry.color);
    platform::SetFixedColors(w, platform::TextColorOn(color), color);
  }
  w->update();
}

void CpvDialog::SetFixedFont(int id) { fixedFont_.Apply(*this, GetDlgItem(id)); }

void CpvDialog::CopyTextToClipboard(const std::string& text) { platform::SetClipboardText(text); }

std::string CpvDialog::GetClipboardText() const { return platform::GetClipboardText(); }

// ------------------------------------------------------------ CpvPropertyPage

CpvPropertyPage::CpvPropertyPage(int templateId, QWidget* parent) : platform::Dialog(templateId, parent) {
  InstallTextRefusalWording();
}

CpvPropertyPage::~CpvPropertyPage() = default;

void CpvPropertyPage::Open() {
  // The flag is reset, then the texts are translated, then OnInitDialog is called directly,
  // because pages do not open through the dialog hook; a reopened sheet starts with unmodified
  // pages.
  modified_ = false;
  TranslateDialog(this, template_id(), subId_);
  OnInitDialog();
}

void CpvPropertyPage::showEvent(QShowEvent* event) { QDialog::showEvent(event); }

// Every key that reaches the page itself is ignored, not only Return and Escape, so Qt hands it on
// up the parent chain to the sheet.
void CpvPropertyPage::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void CpvPropertyPage::SetFixedFont(int id) { fixedFont_.Apply(*this, GetDlgItem(id)); }

void CpvPropertyPage::SetModifiedIfEditable(bool modified) {
  // Refused when editing is not allowed or the sheet is read-only; then neither the flag nor the
  // sheet changes. Without a sheet the flag is set but no one is told.
  if (!IsEditAllowed() || (sheet_ && sheet_->IsReadOnly())) return;
  modified_ = modified;
  // The sheet recomputes Apply from all pages, so false on one page disables Apply only if no
  // other page is modified.
  if (sheet_) sheet_->PageModified();
}

bool CpvPropertyPage::OnApply() {
  // The default hands over to the page's OnOK, which is empty unless a derived page overrides it,
  // and always succeeds.
  OnOK();
  return true;
}

// ----------------------------------------------------------- CpvPropertySheet

CpvPropertySheet::CpvPropertySheet(int sheetId, const std::string& caption, QWidget* parent)
    : CpvGuardedDialog(sheetId, parent) {
  setWindowTitle(QString::fromStdString(caption));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto addButton = [&](const char* text, int id) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    // Without auto-default a focused Cancel or Apply would become the default button and take
    // Return.
    button->setAutoDefault(false);
    // OK and Cancel are reached by their ids alone; Apply also gets the click connection below.
    platform::SetControlId(button, id);
    buttons->addWidget(button);
    return button;
  };
  addButton("OK", IDOK);
  addButton(TranslateString(66014, "Abbrechen").c_str(), IDCANCEL);
  apply_ = addButton(TranslateString(66015, "Ü&bernehmen").c_str(), ID_APPLY_NOW);
  // Apply starts disabled; only PageModified enables it.
  apply_->setEnabled(false);
  connect(apply_, &QPushButton::clicked, this, [this] { OnApplyNow(); });
  layout->addLayout(buttons);
  connect(tabs_, &QTabWidget::currentChanged, this, &CpvPropertySheet::TabChanged);
  // Key presses go to the focused control inside a page, not to the sheet, so the filter is
  // installed application-wide and eventFilter picks out this sheet's window.
  qApp->installEventFilter(this);
}

bool CpvPropertySheet::eventFilter(QObject* watched, QEvent* event) {
  // Pages carry Qt::Widget flags, so their controls' window() is this sheet; key presses in any
  // other window and all other events pass on.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
      static_cast<QWidget*>(watched)->window() != this)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only Ctrl, Shift and Alt are compared. Ctrl+Tab and Ctrl+PgDn step forward; Ctrl+PgUp and
  // Ctrl+Shift+Tab (which Qt may report as Backtab) step back.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  int step = 0;
  if (modifiers == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown)) step = 1;
  else if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_PageUp) step = -1;
  else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) &&
           (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab))
    step = -1;
  if (step == 0) return false;
  TurnPage(step);
  // Returning true consumes the key, so the focused control never sees it.
  return true;
}

void CpvPropertySheet::TurnPage(int step) {
  const int count = GetPageCount();
  if (count < 2) return;
  // The index wraps around: with 3 pages at index 0, a step of -1 gives (0 - 1 + 3) % 3 = 2.
  // Adding count keeps the left operand non-negative.
  const int index = (GetActiveIndex() + step + count) % count;
  SetActivePage(index);
  // A page that refuses to be left keeps the sheet where it is.
  if (GetActiveIndex() != index) return;
  // Only after a successful turn is focus moved to the page's first input control.
  if (QWidget* first = platform::FirstInput(GetPage(index))) first->setFocus(Qt::TabFocusReason);
}

// The page left is told first; a page that refuses stays in front.
void CpvPropertySheet::TabChanged(int index) {
  // switching_ ignores the signal caused by switching back below. activeIndex_ is -1 until the
  // first Opening, so the currentChanged that addTab emits for the first page reaches no page
  // handler.
  if (switching_ || activeIndex_ < 0) return;
  CpvPropertyPage* old = GetPage(activeIndex_);
  if (old && index != activeIndex_ && !old->OnKillActive()) {
    switching_ = true;
    tabs_->setCurrentIndex(activeIndex_);
    switching_ = false;
    return;
  }
  // Recorded before OnSetActive, so the next tab change asks the right page to leave.
  activeIndex_ = index;
  if (CpvPropertyPage* page = GetPage(index)) page->OnSetActive();
}

// The pages belong to the caller: they leave the tabs before the sheet's
// children are deleted.
CpvPropertySheet::~CpvPropertySheet() {
  // Removed first, so the application no longer routes key events to a sheet being destroyed.
  qApp->removeEventFilter(this);
  for (auto& page : pages_) {
    if (!page) continue;
    // Unparenting keeps QWidget's child deletion from deleting the caller's pages; sheet_ is
    // cleared so a page outliving the sheet stops reporting to it.
    page->sheet_ = nullptr;
    page->setParent(nullptr);
  }
}

void CpvPropertySheet::AddPage(CpvPropertyPage* page) {
  if (!page) return;
  // Qt::Widget makes the page an embedded widget rather than a window of its own.
  page->setWindowFlags(Qt::Widget);
  page->sheet_ = this;
  pages_.emplace_back(page);
  // The tab takes the title the page has now; Opening renames the tab after the page is
  // translated.
  tabs_->addTab(page, page->windowTitle());
}

CpvPropertyPage* CpvPropertySheet::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return pages_[static_cast<std::size_t>(index)];
}

int CpvPropertySheet::GetActiveIndex() const { return tabs_->currentIndex(); }

void CpvPropertySheet::SetActivePage(int index) { tabs_->setCurrentIndex(index); }

void CpvPropertySheet::Opening() {
  CpvGuardedDialog::Opening();
  // Apply is switched off on every opening, since Open resets each page's modified flag.
  if (apply_) apply_->setEnabled(false);
  for (auto& page : pages_) {
    if (!page) continue;
    page->Open();
    // indexOf gives -1 for a page no longer in the tabs, whose title is then left alone.
    const int index = tabs_->indexOf(page);
    if (index >= 0) tabs_->setTabText(index, page->windowTitle());
  }
  // Set only after all pages are open, so TabChanged starts reacting from here on, and the current
  // page gets its OnSetActive.
  activeIndex_ = tabs_->currentIndex();
  if (CpvPropertyPage* page = GetPage(activeIndex_)) page->OnSetActive();
}

void CpvPropertySheet::PageModified() {
  const bool any = std::any_of(pages_.begin(), pages_.end(), [](const auto& p) { return p && p->IsModified(); });
  // While read-only, Apply is left as Opening set it, disabled.
  if (apply_ && !IsReadOnly()) apply_->setEnabled(any);
}

bool CpvPropertySheet::ApplyPages() {
  // The active page is first asked to leave; a refusal stops the apply before any page takes its
  // values.
  if (CpvPropertyPage* active = GetPage(GetActiveIndex()); active && !active->OnKillActive()) return false;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    // Pages apply in order, and the first one to fail is brought to the front. For example, if
    // page 2 of 3 fails, page 1 has already applied, page 3 has not, and the modified flags are
    // left unchanged.
    if (pages_[i] && !pages_[i]->OnApply()) {
      SetActivePage(static_cast<int>(i));
      return false;
    }
  }
  // The flags are cleared only after every page has succeeded.
  for (auto& page : pages_)
    if (page) page->modified_ = false;
  if (apply_) apply_->setEnabled(false);
  return true;
}

void CpvPropertySheet::OnOK() {
  if (IsReadOnly()) return;
  // The sheet ends only when every page has applied.
  if (ApplyPages()) EndDialog(IDOK);
}

void CpvPropertySheet::OnCancel() { EndDialog(IDCANCEL); }

bool CpvPropertySheet::OnApplyNow() {
  if (IsReadOnly()) return false;
  return ApplyPages();
}

// ---------------------------------------------------------------- CpvFormView

CpvFormView::CpvFormView(int templateId, QWidget* parent) : QWidget(parent), templateId_(templateId) {}

CpvFormView::~CpvFormView() = default;

void CpvFormView::OnInitialUpdate() {
  // Translation comes before OnUpdate, so values filled in by OnUpdate are not overwritten by
  // template texts.
  TranslateDialog(this, templateId_, subId_);
  OnUpdate();
}

// ------------------------------------------------------------------- helpers

bool SelectComboItemByData(QComboBox* combo, long long data) {
  if (!combo) return false;
  for (int i = 0; i < combo->count(); ++i) {
    bool ok = false;
    // Items whose data does not convert to an integer are skipped; only the first match is
    // selected.
    const long long value = combo->itemData(i).toLongLong(&ok);
    if (ok && value == data) {
      combo->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}
