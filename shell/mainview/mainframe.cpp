/*
 * The main window. A constructor builds the commands, the toolbar, the status bar and the menus in
 * that order, all driven by static tables of ids and German texts. Each menu text is reset to
 * German and then translated, both at start and after every language switch. The stored window
 * placement is read once, when the frame is first activated, and written again when the window
 * closes. Closing first goes through QueryClose, which saves all records and may ask the user;
 * CloseSoon defers a close while a modal dialog is open.
 */
#include "shell/mainview/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "i18n/translation.h"
#include "platform/drawnimage.h"
#include "platform/messagebox.h"
#include "platform/screenfit.h"
#include "services/pravikapp.h"
#include "services/settings.h"
#include "services/translate_ui.h"
#include "services/versioninfo.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/form1view_panel.h"

namespace {

// ------------------------------------------------------------ menu 128

struct MenuItem {
  // Positive ids become commands in CreateCommands and also serve as the text ids of their
  // status-bar prompts in ApplyCommandPrompts.
  int id;              // 0: separator; -1: popup
  const char* german;  // with "&" and "\t" as the resource has them
};

// One top-level menu. The order of the MainMenu entries is the order of the menu bar, which
// ApplyMenuTexts relies on when it matches bar actions to entries by index.
struct Popup {
  const char* german;
  std::vector<MenuItem> items;
};

// Shared by the -1 entry of the table and ApplyMenuTexts, which gives this title to every submenu
// it finds.
constexpr char kLanguagePopup[] = "&Sprache (experimentell)";

// A function-local static built on first use. It is the single source of the German menu texts for
// CreateCommands, CreateMenus, ApplyMenuTexts and ApplyCommandPrompts.
const std::vector<Popup>& MainMenu() {
  static const std::vector<Popup> menu = {
      {"&Datei",
       {{9101, "&Archivieren"},
        {9104, "Dea&rchivieren"},
        {0, ""},
        {9102, "&Importieren"},
        {9103, "E&xportieren der mark. Datensätze"},
        {0, ""},
        {57607, "&Drucken...\tStrg+P"},
        {57609, "Sei&tenansicht\tStrg+T"},
        {57606, "Drucker&einrichtung..."},
        {0, ""},
        {57665, "&Beenden"}}},
      {"D&atenverwaltungen",
       {{9001, "&Materialdefinitionen"},
        {9005, "Materialdefinition aus Prüfnummer &extrahieren"},
        {0, ""},
        {9002, "&Kundenverwaltung"},
        {9003, "&Statistikverwaltung"},
        {9004, "M&ischungsverwaltung"}}},
      {"&Einstellungen",
       {{9011, "&Allgemeine Einstellungen"},
        {9012, "Einstellungen für neue &Prüfnummern"},
        {9013, "Einstellungen für S&tatistiken"},
        {9014, "T&ipps und Tricks"},
        {-1, kLanguagePopup},
        {10007, "Spalten &Layout zurücksetzen"}}},
      {"&?", {{32818, "&Versions- und Systemdaten"}, {0, ""}, {57664, "Inf&o über Pravik..."}}},
  };
  return menu;
}

// The items of the -1 popup entry. They also get handlers and check rules in CreateCommands.
const std::vector<MenuItem>& LanguageMenu() {
  static const std::vector<MenuItem> items = {{40003, "&Deutsch"}, {40004, "&Englisch"}};
  return items;
}

// The items of the record list's context menu (menu 140), for their prompts.
const std::vector<MenuItem>& ContextMenu() {
  // Only their prompts are set here. The prompt lambda skips an id for which the table has no
  // action yet, so these take effect once SetView has registered the view's commands.
  static const std::vector<MenuItem> items = {{9213, "&Duplizieren"}, {9216, "&Material neu zuordnen"}};
  return items;
}

// Toolbar 128; 0 is a separator.
constexpr int kToolbar[] = {57607, 57609, 57606, 0,    9001, 9005, 9002, 9003, 9004, 9011, 9012,
                            9013,  0,     9101,  9104, 0,    9102, 9103, 0,    9014, 10005};

// The tooltip of a toolbar button: the menu text without mnemonic and shortcut.
QString PlainText(const std::string& german) {
  // With no tab, find gives npos and the whole text is kept. For example, "&Drucken...\tStrg+P"
  // becomes "&Drucken..." and then "Drucken...".
  QString text = QString::fromStdString(german.substr(0, german.find('\t')));
  text.remove('&');
  return text;
}

// ------------------------------------------------------------ toolbar images

// Simple 32 x 32 pictures drawn in code: a tinted tile with a symbol.
void PaintCommandIcon(QPainter& p, int id) {
  // Coordinates are in a 32 x 32 space. The .5 offsets put one-pixel outlines on pixel centres, so
  // antialiased edges stay sharp.
  p.setRenderHint(QPainter::Antialiasing);
  auto tile = [&p](QColor color) {
    p.setPen(color.darker(140));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
  };
  // Bold centred text inside the tile area. It defaults to white at 12 pixels; single letters use
  // 16 and "?" uses 18.
  auto letters = [&p](const QString& text, QColor color = Qt::white, int size = 12) {
    QFont font("Liberation Sans");
    font.setPixelSize(size);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, text);
  };
  auto printer = [&p] {
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10.5, 5.5, 11, 8));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(5.5, 12.5, 21, 10), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 19.5, 13, 8));
  };
  // Down: the tip is at (16,25), the head base spans x 8..24 at y 17, and the shaft x 13..19 runs
  // from y 17 up to y 7. Up mirrors this with the tip at y 7.
  auto arrow = [&p](bool down, QColor color) {
    QPainterPath path;
    const double y0 = down ? 7 : 25, y1 = down ? 25 : 7, ym = down ? 17 : 15;
    path.moveTo(16, y1);
    path.lineTo(8, ym);
    path.lineTo(13, ym);
    path.lineTo(13, y0);
    path.lineTo(19, y0);
    path.lineTo(19, ym);
    path.lineTo(24, ym);
    path.closeSubpath();
    p.setPen(color.darker(150));
    p.setBrush(color);
    p.drawPath(path);
  };
  // Any id without its own case, such as 10005, gets a plain grey tile.
  switch (id) {
    case 57607: printer(); break;
    case 57609:
      p.setPen(QPen(QColor(40, 40, 40), 1.2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6.5, 3.5, 16, 22));
      p.setPen(QPen(QColor(30, 60, 150), 2.5));
      p.setBrush(QColor(200, 225, 255, 200));
      p.drawEllipse(QPointF(17, 17), 6, 6);
      p.drawLine(QPointF(21.5, 21.5), QPointF(28, 28));
      break;
    case 57606:
      printer();
      p.setPen(QPen(QColor(200, 120, 0), 2));
      p.drawLine(QPointF(22, 4), QPointF(29, 11));
      break;
    case 9001: tile(QColor(70, 130, 70)); letters("MD"); break;
    case 9005: tile(QColor(70, 130, 70)); arrow(false, QColor(250, 250, 200)); break;
    case 9002: tile(QColor(60, 100, 170)); letters("K", Qt::white, 16); break;
    case 9003:
      tile(QColor(240, 240, 240));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 110, 200));
      p.drawRect(QRectF(7, 17, 4, 9));
      p.setBrush(QColor(230, 140, 0));
      p.drawRect(QRectF(14, 10, 4, 16));
      p.setBrush(QColor(0, 160, 60));
      p.drawRect(QRectF(21, 13, 4, 13));
      break;
    case 9004: tile(QColor(150, 110, 60)); letters("Mi"); break;
    case 9011: tile(QColor(110, 110, 120)); letters("E", Qt::white, 16); break;
    case 9012: tile(QColor(110, 110, 120)); letters("E#"); break;
    case 9013: tile(QColor(110, 110, 120)); letters("ES"); break;
    case 9101: tile(QColor(180, 150, 90)); arrow(true, QColor(255, 240, 200)); break;
    case 9104: tile(QColor(180, 150, 90)); arrow(false, QColor(255, 240, 200)); break;
    case 9102: tile(QColor(90, 140, 190)); arrow(true, QColor(220, 255, 220)); break;
    case 9103: tile(QColor(90, 140, 190)); arrow(false, QColor(255, 230, 220)); break;
    case 9014: tile(QColor(240, 200, 40)); letters("?", QColor(60, 40, 0), 18); break;
    default: tile(QColor(200, 200, 200)); break;
  }
}

// With no application object, the default comes back, so the placement and reset checks still work
// without one.
int ProfileInt(const char* section, const char* key, int defaultValue) {
  CPravikWinApp* app = GetApp();
  return app ? app->GetProfileInt(section, key, defaultValue) : defaultValue;
}

}  // namespace

// The lambda captures the id by value, so each rendering repaints the same picture.
QIcon CommandIcon(int id) {
  return platform::DrawnIcon(QSize(32, 32), [id](QPainter& painter) { PaintCommandIcon(painter, id); });
}

// ------------------------------------------------------------ placement and title

std::optional<FramePlacement> ReadFramePlacement() {
  FramePlacement placement;
  // values and keys are parallel arrays; index i pairs a field with its key in the same order.
  int* values[] = {&placement.flags, &placement.showCmd, &placement.left,
                   &placement.top,   &placement.right,   &placement.bottom};
  const char* keys[] = {"flags", "showCmd", "x1", "y1", "x2", "y2"};
  for (int i = 0; i < 6; ++i) {
    *values[i] = ProfileInt("Layout", keys[i], -1);
    // -1 is the read default, so any missing key, or a stored -1, ends the read with no placement
    // at all.
    if (*values[i] == -1) return std::nullopt;
  }
  return placement;
}

// Every key is written even after a failure: "&& ok" puts the write first, so short-circuiting
// never skips a call, and ok ends false if any write failed.
bool WriteFramePlacement(const FramePlacement& placement) {
  CPravikWinApp* app = GetApp();
  if (!app) return false;
  bool ok = app->WriteProfileInt("Layout", "flags", placement.flags);
  ok = app->WriteProfileInt("Layout", "showCmd", placement.showCmd) && ok;
  ok = app->WriteProfileInt("Layout", "x1", placement.left) && ok;
  ok = app->WriteProfileInt("Layout", "y1", placement.top) && ok;
  ok = app->WriteProfileInt("Layout", "x2", placement.right) && ok;
  ok = app->WriteProfileInt("Layout", "y2", placement.bottom) && ok;
  return ok;
}

// Only a left or top edge at or past the limit moves. With a width of 1920 and an icon width of
// 32, a left edge of 2000 becomes 1888, while 100 stays 100. All other fields pass unchanged.
FramePlacement KeepOnScreen(FramePlacement placement, int screenWidth, int screenHeight, int iconWidth,
                            int iconHeight) {
  if (placement.left >= screenWidth - iconWidth) placement.left = screenWidth - iconWidth;
  if (placement.top >= screenHeight - iconHeight) placement.top = screenHeight - iconHeight;
  return placement;
}

// Each fixed word is looked up by its own text id with the German as fallback; the plant and
// operator fields go in as stored.
std::string FrameTitle(const CPlantIdentity& plant) {
  return TranslateString(5260, "Pravik") + " " + ProgramVersion() + " - " + TranslateString(5262, "WERKVERSION") +
         "      " + TranslateString(5263, "Werk") + ": " + plant.plantName + " (" + plant.plantNumber + ")      " +
         TranslateString(5264, "Betreiber") + ": " + plant.operatorName + " (" + plant.operatorNumber + ")";
}

// ------------------------------------------------------------ CMainFrame

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), commands_(this) {
  CPravikWinApp* app = GetApp();
  // The flag is set by OnMenueToolbarZuruecksetzen and consumed here: it is cleared before the
  // workspace group is removed, so the reset happens at one start only.
  if (ProfileInt("Allgemeines", "ResetLayout", 0) != 0) {
    if (app) app->WriteProfileInt("Allgemeines", "ResetLayout", 0);
    // The stored workspace state of bars and docking.
    QSettings user(kUserConfigOrganization, kUserConfigApplication);
    if (user.childGroups().contains("Workspace")) user.remove("Workspace");
  }

  // The commands must exist first, because the toolbar and menus look up their actions by id.
  // CreateMenus ends in ApplyMenuTexts, which also sets the toolbar tooltips.
  CreateCommands();
  CreateToolBar();
  CreateStatusBar();
  CreateMenus();

  if (app) {
    app->CreateWaitWindow(this);
    // The destructor clears this handler again, so it never calls into a frame that is gone.
    app->SetSieveProgramEndHandler([this] { UpdateFrameTitle(); });
  }
  // The default size; ActivateFrame replaces it with a stored placement when there is one.
  resize(1200, 800);
  UpdateFrameTitle();
}

CMainFrame::~CMainFrame() {
  if (CPravikWinApp* app = GetApp()) app->SetSieveProgramEndHandler({});
}

// Registers every positive menu id with its German text, plus the language items and 10005 and
// 10004, which have no text of their own.
void CMainFrame::CreateCommands() {
  CPravikWinApp* app = GetApp();
  for (const Popup& popup : MainMenu())
    for (const MenuItem& item : popup.items)
      if (item.id > 0) commands_.Add(item.id, item.german);
  for (const MenuItem& item : LanguageMenu()) commands_.Add(item.id, item.german);
  commands_.Add(10005, "");
  commands_.Add(10004, "");

  commands_.SetHandler(57665, [this] { close(); });
  commands_.SetHandler(40003, [this] { OnSpracheDeutsch(); });
  commands_.SetHandler(40004, [this] { OnSpracheEnglisch(); });
  commands_.SetHandler(32818, [this] { OnVersionsUndSystemdaten(); });
  commands_.SetHandler(10004, [this] { OnMenueToolbarZuruecksetzen(); });
  // An empty code counts as German. So "de" or "" checks the first item, "en" checks the second,
  // and any other code checks neither.
  commands_.SetUpdateRule(40003, [](platform::CmdUI& ui) {
    ui.SetCheck(CurrentLangCode().empty() || CurrentLangCode().rfind("de", 0) == 0);
  });
  commands_.SetUpdateRule(40004, [](platform::CmdUI& ui) { ui.SetCheck(CurrentLangCode().rfind("en", 0) == 0); });
  commands_.Action(57607)->setShortcut(QKeySequence("Ctrl+P"));
  commands_.Action(57609)->setShortcut(QKeySequence("Ctrl+T"));
  // Added to the frame itself with window context, the shortcuts work anywhere in the window,
  // independent of the toolbar's visibility.
  for (QAction* action : {commands_.Action(57607), commands_.Action(57609)}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  // 10004 is in no menu table, so ApplyCommandPrompts never reaches it; its prompt is set only
  // here.
  commands_.Action(10004)->setStatusTip(QString::fromStdString(
      TranslateString(10004, "Menü und Toolbar beim nächsten Programmstart zurücksetzen")));

  // Separators are skipped. 10005 gets the default grey picture but is hidden in CreateToolBar.
  // The same icon is also handed to the application when one exists.
  for (int id : kToolbar) {
    if (id == 0) continue;
    const QIcon icon = CommandIcon(id);
    commands_.Action(id)->setIcon(icon);
    if (app) app->SetCommandImage(id, icon);
  }
}

void CMainFrame::CreateMenus() {
  QMenuBar* bar = menuBar();
  QFont font = bar->font();
  // The menu font of the program: five pixels taller than the desktop's.
  font.setPixelSize(QFontInfo(font).pixelSize() + 5);
  bar->setFont(font);
  // A closed menu leaves no prompt behind: the message pane shows again.
  auto clearPromptOnHide = [this](QMenu* menu) {
    // The frame is the receiver context, so the connection ends with the frame.
    connect(menu, &QMenu::aboutToHide, this, [this] { statusBar()->clearMessage(); });
  };
  for (const Popup& popup : MainMenu()) {
    // Titles stay empty here; ApplyMenuTexts sets them, so the same code serves both the start and
    // language switches.
    QMenu* menu = bar->addMenu(QString());
    menu->setFont(font);
    for (const MenuItem& item : popup.items) {
      if (item.id == 0) {
        menu->addSeparator();
      } else if (item.id == -1) {
        // The -1 entry becomes a submenu holding the language actions, handled like a top-level
        // menu.
        QMenu* language = menu->addMenu(QString());
        language->setFont(font);
        for (const MenuItem& entry : LanguageMenu()) language->addAction(commands_.Action(entry.id));
        commands_.AttachMenu(language);
        clearPromptOnHide(language);
      } else {
        menu->addAction(commands_.Action(item.id));
      }
    }
    commands_.AttachMenu(menu);
    clearPromptOnHide(menu);
  }
  ApplyMenuTexts();
}

// Texts are first put back to German and only then translated, so a second switch starts from the
// German source, not from the previous translation.
void CMainFrame::ApplyMenuTexts() {
  QMenuBar* bar = menuBar();
  const QList<QAction*> popups = bar->actions();
  // Bar actions and table entries are paired by position; the bound on both sizes guards against a
  // bar with more or fewer menus.
  for (int i = 0; i < popups.size() && i < static_cast<int>(MainMenu().size()); ++i) {
    const Popup& popup = MainMenu()[static_cast<size_t>(i)];
    popups[i]->setText(QString::fromUtf8(popup.german));
    QMenu* menu = popups[i]->menu();
    if (!menu) continue;
    // Any submenu gets the language title; the table has a single -1 entry.
    for (QAction* action : menu->actions())
      if (action->menu()) action->setText(QString::fromUtf8(kLanguagePopup));
  }
  for (const Popup& popup : MainMenu())
    for (const MenuItem& item : popup.items)
      if (item.id > 0) commands_.Action(item.id)->setText(QString::fromUtf8(item.german));
  for (const MenuItem& item : LanguageMenu()) commands_.Action(item.id)->setText(QString::fromUtf8(item.german));
  TranslateMenu(bar, kMenuId, -1, -1);
  // Toolbar tips follow the menu texts.
  for (int id : kToolbar)
    if (id != 0 && id != 10005) commands_.Action(id)->setToolTip(PlainText(commands_.Action(id)->text().toStdString()));
  // Prompts come after TranslateMenu, and toolbar tips copy the translated action texts.
  ApplyCommandPrompts();
}

// For example, 9103 is looked up as text 9103 with "Exportieren der mark. Datensätze" as its
// German fallback. This runs again from SetView, once the view has added its own commands.
void CMainFrame::ApplyCommandPrompts() {
  // The prompt of a command is a program text with the command id as its id;
  // its German text is the menu text without mnemonic and shortcut.
  auto prompt = [this](const MenuItem& item) {
    if (QAction* action = commands_.Action(item.id))
      action->setStatusTip(QString::fromStdString(TranslateString(item.id, PlainText(item.german).toStdString())));
  };
  for (const Popup& popup : MainMenu())
    for (const MenuItem& item : popup.items)
      if (item.id > 0) prompt(item);
  for (const MenuItem& item : LanguageMenu()) prompt(item);
  for (const MenuItem& item : ContextMenu()) prompt(item);
}

void CMainFrame::CreateToolBar() {
  toolBar_ = addToolBar(QString());
  // QMainWindow's saved state identifies a toolbar by its object name.
  toolBar_->setObjectName("toolbar128");
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setMovable(true);
  for (int id : kToolbar) {
    if (id == 0) toolBar_->addSeparator();
    else toolBar_->addAction(commands_.Action(id));
  }
  // 10005 keeps its place but has no picture, no text and no handler: a
  // blank button that never works would only puzzle the user.
  commands_.Action(10005)->setVisible(false);
}

// The message pane has stretch 1 and takes all free width; the three lock panes are permanent, at
// least 40 pixels wide, and shown disabled.
void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  messagePane_ = new QLabel(bar);
  bar->addWidget(messagePane_, 1);
  // Caps lock, num lock and scroll lock.
  for (const char* text : {"UF", "NUM", "RF"}) {
    auto* pane = new QLabel(QString::fromLatin1(text), bar);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(40);
    pane->setEnabled(false);
    bar->addPermanentWidget(pane);
  }
}

// view_ is a QPointer, so it becomes null if the view is destroyed. A null view only clears it.
void CMainFrame::SetView(CForm1View* view) {
  view_ = view;
  if (!view) return;
  setCentralWidget(view);
  view->SetStatusTextHandler([this](const std::string& text) { SetMessageText(text); });
  // Records that went beside "data.db" (another computer saved since): the
  // program ends, so that nobody works on stale records.
  view->SetWrittenAsideHandler([this] {
    // Set before closing, so QueryClose lets the window go without saving again.
    SetCloseWithoutSaving();
    CloseSoon();
  });
  // The view registers its commands before the prompts are set, so its context-menu items receive
  // prompts. UpdateAll runs last, after the initial update.
  view->RegisterCommands(commands_);
  ApplyCommandPrompts();
  view->OnInitialUpdate();
  commands_.UpdateAll();
}

// messagePane_ is created in CreateStatusBar during construction, so it is never null here.
void CMainFrame::SetMessageText(const std::string& text) { messagePane_->setText(QString::fromStdString(text)); }

std::string CMainFrame::MessageText() const { return messagePane_->text().toStdString(); }

// Only the first call applies the stored placement; later calls just show the window.
void CMainFrame::ActivateFrame() {
  if (!activated_) {
    activated_ = true;
    const std::optional<FramePlacement> stored = ReadFramePlacement();
    if (stored) {
      // Used when there is no primary screen.
      QRect screen(0, 0, 1920, 1080);
      if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry();
      const FramePlacement p = KeepOnScreen(*stored, screen.width(), screen.height());
      // The frame's place (as the window manager places a frame), the inside's size.
      move(p.left, p.top);
      // For example, left 100 and right 1300 give an inside width of 1200.
      resize(p.right - p.left, p.bottom - p.top);
    }
    // A placement saved on a larger screen, or the default size on a small
    // one, would leave the close button and the status bar off the screen.
    platform::FitIntoWorkArea(this);
    // The normal geometry is set first, so leaving the maximized state returns to the stored
    // rectangle. A stored minimized state shows normally.
    if (stored && stored->showCmd == kShowMaximized) {
      showMaximized();
      return;
    }
  }
  show();
}

void CMainFrame::UpdateFrameTitle() {
  // With no application object, the title shows an empty plant identity.
  CPlantIdentity none;
  CPravikWinApp* app = GetApp();
  setWindowTitle(QString::fromStdString(FrameTitle(app ? app->PlantIdentity : none)));
}

void CMainFrame::OnSpracheDeutsch() {
  // The old code is kept so the notice can tell whether the switch crossed between German and
  // another language.
  const std::string before = CurrentLangCode();
  SetCurrentLangCode("de");
  ReloadLanguageMenu();
  TellHeadingsFollowAtNextStart(before);
}

void CMainFrame::OnSpracheEnglisch() {
  const std::string before = CurrentLangCode();
  SetCurrentLangCode("en");
  ReloadLanguageMenu();
  TellHeadingsFollowAtNextStart(before);
}

void CMainFrame::TellHeadingsFollowAtNextStart(const std::string& before) {
  // No code and "de..." are both German.
  auto german = [](const std::string& code) { return code.empty() || code.rfind("de", 0) == 0; };
  // Shown at most once a run, and only when the German test differs: "de" to "en" shows it, while
  // "" to "de" does not.
  if (headingNoticeGiven_ || german(before) == german(CurrentLangCode())) return;
  headingNoticeGiven_ = true;
  platform::ShowMessageBox(TranslateString(66032, "Die Spaltenüberschriften der Liste, die Knöpfe links, der Hinweis zur "
                                                  "Datensicherung, der Fenstertitel und die Statuszeile erscheinen ab "
                                                  "dem nächsten Programmstart in der gewählten Sprache."),
                           platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Persists the language, reloads Qt's own translations, redoes the menu texts and the panel, and
// then refreshes the check marks through UpdateAll.
void CMainFrame::ReloadLanguageMenu() {
  if (CPravikWinApp* app = GetApp()) {
    app->WriteProfileString("General", "LangCode", CurrentLangCode());
    app->WriteProfileString("General", "PrintGerman", PrintGermanFlag() ? "1" : "");
  }
  InstallQtTranslations();
  ApplyMenuTexts();
  if (view_) {
    view_->panel()->FillTestTypeButtons();
    view_->panel()->RebuildItems();
    view_->LayoutControls();
  }
  commands_.UpdateAll();
}

void CMainFrame::OnVersionsUndSystemdaten() {
  CVersionsUndSystemDatenDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnMenueToolbarZuruecksetzen() {
  // Only sets the flag; the constructor acts on it at the next start.
  if (CPravikWinApp* app = GetApp()) app->WriteProfileInt("Allgemeines", "ResetLayout", 1);
}

void CMainFrame::OnSieveProgramEnded() {
  if (CPravikWinApp* app = GetApp()) app->SieveProgramActive = false;
  UpdateFrameTitle();
}

// A zero timeout defers the close until the current event handling returns. While a modal dialog
// is open, it checks again every 200 ms until none remains.
void CMainFrame::CloseSoon() {
  QTimer::singleShot(0, this, [this] {
    if (QApplication::activeModalWidget()) {
      // The dialog's own code ends first.
      QTimer::singleShot(200, this, [this] { CloseSoon(); });
      return;
    }
    close();
  });
}

// Loops until a save succeeds or the user decides. Yes repeats the save; No ends without saving;
// Cancel keeps the window open.
bool CMainFrame::QueryClose() {
  if (!view_ || closeWithoutSaving_) return true;
  // An unattended close skips the sieve question and saves right away.
  if (!unattendedClose_ && !MayCloseWhileSieveProgramRuns()) return false;
  for (;;) {
    bool saved = false;
    {
      // The scope ends the wait window before any message box appears.
      WaitWindowScope wait;
      saved = view_->SaveAllRecords();
    }
    // Records put beside "data.db" are kept: the program ends as it would anyway.
    if (saved || unattendedClose_ || closeWithoutSaving_) break;
    // The save has told what failed; the records are still only in memory.
    const int answer = platform::ShowMessageBox(
        TranslateString(kSaveFailedTextId,
                        "Sollen die Daten erneut gespeichert werden?\n\n"
                        "Ja: erneut speichern\n"
                        "Nein: ohne Speichern beenden (alle Änderungen seit dem letzten Speichern gehen verloren)\n"
                        "Abbrechen: Pravik bleibt geöffnet"),
        platform::MB_YESNOCANCEL | platform::MB_ICONWARNING | platform::MB_DEFBUTTON3);
    if (answer == platform::IDNO) {
      // The answer holds at the next start too: it loads the last save.
      view_->EndWithoutSaving();
      return true;
    }
    // Cancel, or any answer other than Yes, keeps the window open; Yes runs the loop again.
    if (answer != platform::IDYES) return false;
  }
  return true;
}

bool CMainFrame::MayCloseWhileSieveProgramRuns() {
  CPravikWinApp* app = GetApp();
  if (!app || !app->SieveProgramActive) return true;
  // Its results come back only while the program is open; a sieve program
  // that hangs must not keep anyone from closing, though.
  const int answer = platform::ShowMessageBox(
      TranslateString(5145, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!") + "\n\n" +
          TranslateString(60947, "Pravik übernimmt seine Siebwerte, sobald es beendet ist.\n\n"
                                 "Soll Pravik trotzdem jetzt beendet werden? Die Siebwerte, die das "
                                 "Kornsummenlinienprogramm danach schreibt, bietet Pravik beim nächsten Start an.\n\n"
                                 "Ja: Pravik jetzt beenden (die Datensätze werden gespeichert)\n"
                                 "Nein: Pravik bleibt geöffnet"),
      platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
  // No is the default button, so Enter keeps the program open.
  return answer == platform::IDYES;
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
  // F10 opens the menu bar at its first menu, as desktop programs do.
  if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().front());
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// The view's teardown and the placement write happen only once the close is certain.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!QueryClose()) {
    event->ignore();
    return;
  }
  if (view_) view_->OnDestroy();
  WritePlacement();
  event->accept();
}

void CMainFrame::WritePlacement() {
  FramePlacement placement;
  // flags stays 0. Outside the normal state, normalGeometry gives the inside rectangle, so the
  // stored frame offset turns its corner back into the frame's corner.
  const bool normalState = !isMaximized() && !isMinimized();
  placement.showCmd = isMaximized() ? kShowMaximized : isMinimized() ? kShowMinimized : kShowNormal;
  const QSize size = normalState ? this->size() : normalGeometry().size();
  // For example, an inside corner of (110,140) with an offset of (10,40) stores a frame at
  // (100,100), which matches the move() in ActivateFrame.
  const QPoint frame = normalState ? pos() : normalGeometry().topLeft() - frameOffset_;
  placement.left = frame.x();
  placement.top = frame.y();
  placement.right = frame.x() + size.width();
  placement.bottom = frame.y() + size.height();
  WriteFramePlacement(placement);
}

void CMainFrame::KeepFrameOffset() {
  // geometry() is the inside and pos() the frame corner. Both are measured only while the window
  // is visible and in its normal state.
  if (windowState() == Qt::WindowNoState && isVisible()) frameOffset_ = geometry().topLeft() - pos();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  // The offset can change whenever the frame moves.
  QMainWindow::moveEvent(event);
  KeepFrameOffset();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  // The frame's border can differ after a resize, so the offset is taken again.
  QMainWindow::resizeEvent(event);
  KeepFrameOffset();
}

void CMainFrame::showEvent(QShowEvent* event) {
  // The first reliable frame offset is available once the window manager has shown the window.
  QMainWindow::showEvent(event);
  KeepFrameOffset();
}
