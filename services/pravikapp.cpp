/*
 * Holds the application objects: the current application pointer that free functions and
 * registered hooks reach, profile reads and writes, the check that the data folder is still held,
 * the state of the sieve program run, and the wait and splash windows. A CPravikWinApp becomes the
 * current application when it is constructed and hands that role back to the one before when it is
 * destroyed. Each hook it registers goes through that pointer, so with no application the hook
 * returns defaults or does nothing. Sieve program ends arrive through callbacks that carry a run
 * number, and only the latest run counts.
 */
#include "services/pravikapp.h"

#include <cerrno>

#include "controls/perslistctrl.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/sharedfolder.h"
#include "records/filerefusal.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "services/appflags.h"
#include "services/cpvdialog.h"
#include "services/sysfuncs.h"

namespace {

// The application most recently constructed and not yet destroyed; null when there is none.
CPravikWinApp* g_app = nullptr;
// Number of open WaitWindowScope objects that show the wait window; the window is shown when the
// count goes from 0 to 1 and hidden when it goes from 1 to 0.
int g_waitDepth = 0;

// A file that a whole-file read refused, named to the user.
void ShowRefusedFile(const std::filesystem::path& file, platform::ReadRefusal refusal, std::uintmax_t limit) {
  std::string text;
  switch (refusal) {
    case platform::ReadRefusal::kNotAFile:
      text = TranslateString(63503, "Die Datei\n%s\nist keine gewöhnliche Datei (sondern ein Ordner, ein Gerät "
                                    "oder eine benannte Pipe) und wird nicht gelesen.");
      break;
    case platform::ReadRefusal::kLinkInSharedFolder:
      text = TranslateString(68120, "Die Datei\n%s\nist eine symbolische Verknüpfung, die ein anderer Benutzer in "
                                    "einem Ordner angelegt hat, in den auch andere Benutzer schreiben dürfen, und "
                                    "wird nicht gelesen und nicht ersetzt: "
                                    "Sie kann auf eine fremde Datei zeigen, deren Inhalt das Programm sonst in den "
                                    "Ordner schriebe. Machen Sie sie zu einer eigenen Datei (cp "
                                    "--remove-destination ZIEL DATEI), oder verknüpfen Sie den ganzen Ordner.");
      break;
    // Any refusal other than the two above is told as a file over the size limit.
    default:
      text = TranslateString(63504, "Die Datei\n%s\nist größer als %d MB, viel größer als eine solche Datei je "
                                    "wird, und wird nicht gelesen.");
      break;
  }
  StrReplace(text, "%s", file.string(), false);
  // The limit is given in bytes and shown in whole MB, rounded down: 52428800 bytes shows as 50,
  // and a limit under 1 MB shows as 0.
  StrReplace(text, "%d", std::to_string(limit / (1024 * 1024)), false);
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

CPravikWinApp* GetApp() { return g_app; }

// With an active sieve program this also shows the warning box, so a caller only has to stop.
bool SieveProgramRuns() { return g_app && g_app->IsSieveProgramActive(); }

// With no application the folder counts as reachable; otherwise an unreachable folder is told to
// the user before false is returned.
bool DataFolderReachable() { return !g_app || g_app->DataFolderReachable(); }

// ------------------------------------------------------------ CPravikApp

CPravikApp::CPravikApp() { ::SetEditAllowed(true); }

CPravikApp::~CPravikApp() = default;

bool CPravikApp::GetEditAllowed() const { return IsEditAllowed(); }

void CPravikApp::SetEditAllowed(bool allowed) { ::SetEditAllowed(allowed); }

int CPravikApp::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const {
  return m_Settings.Profile().GetInt(section, key, defaultValue);
}

std::string CPravikApp::GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const {
  return m_Settings.Profile().GetString(section, key, defaultValue);
}

// Goes through WriteProfileString so that a failed write is reported in the same way.
bool CPravikApp::WriteProfileInt(std::string_view section, std::string_view key, int value) const {
  return WriteProfileString(section, key, std::to_string(value));
}

bool CPravikApp::WriteProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) const {
  const bool written = m_Settings.Profile().WriteString(section, key, value);
  if (!written && IsIniSection(section)) ReportSettingsWriteFailure();
  return written;
}

void CPravikApp::ReportSettingsWriteFailure() const {
  // errno is taken before any other call can change it; it decides below whether the disk-full
  // text is added.
  const int error = errno;  // of the write that failed
  if (settingsWriteFailureTold_) return;
  // A folder that went away is no lasting fault of the settings file.
  if (!platform::HeldFolderReachable(m_Settings.m_IniPath)) return;
  // The flag is set only after the reachability check, so a failure while the folder is away does
  // not use up the one message of the run.
  settingsWriteFailureTold_ = true;
  std::string text = TranslateString(
      63505, "Die Einstellungsdatei\n%s\nkann nicht geschrieben werden. Einstellungen wie Fensterposition, "
             "Spaltenbreiten, die Erinnerung an die Datensicherung und die zuletzt verwendeten Einträge werden "
             "deshalb nicht gespeichert.\nDieser Hinweis erscheint in diesem Programmlauf nur einmal.");
  StrReplace(text, "%s", m_Settings.m_IniPath.string(), false);
  // The daily copies go on without the profile; said before the last line.
  const std::string copies = TranslateString(63507,
                                             "Die Tageskopie von data.db wird deshalb nach dem Tag der neuesten Kopie "
                                             "data.db.01 angelegt, wie ihn die Uhr des Datenträgers mit dem "
                                             "Datenordner angibt: höchstens eine an jedem Tag, an dem sich die Daten "
                                             "geändert haben.");
  // The extra texts go before the last line, the "only once" note, or at the end when there is no
  // line break; the disk-full text, when it applies, comes before the daily-copy text.
  const size_t last = text.rfind('\n');
  text.insert(last == std::string::npos ? text.size() : last,
              (IsDiskFull(error) ? "\n" + DiskFullText(error) : std::string()) + "\n" + copies);
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
}

bool CPravikApp::DataFolderReachable() const {
  // Only a folder held by this program passes; a lock from another computer names that computer,
  // and every other state gets the text for a folder that is away.
  const platform::FolderHold hold = platform::HeldFolderState(m_Settings.m_DataFolder);
  if (hold.kind == platform::FolderHold::kOurs) return true;
  const std::string notDone =
      TranslateString(68401, "Der Befehl wird nicht ausgeführt; es wurde nichts geschrieben.");
  std::string text;
  if (hold.kind == platform::FolderHold::kTakenOver) {
    text = TranslateString(68402, "Den Datenordner\n%1\nhat jetzt der Rechner %2 geöffnet (seine Sperre steht in "
                                  "ihm).");
    StrReplace(text, "%2", hold.otherComputer, false);
    StrReplace(text, "%1", m_Settings.m_DataFolder.string(), false);
    text += " " + notDone;
  } else {
    text = DataFolderAwayText(m_Settings.m_DataFolder, notDone);
  }
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
  // The user has been told by now, and the caller must drop the command.
  return false;
}

// The base application has no command icons.
QIcon CPravikApp::GetCommandIcon(int) const { return {}; }

// ------------------------------------------------------------ CPravikWinApp

CPravikWinApp::CPravikWinApp() : self_(std::make_shared<CPravikWinApp*>(this)), previous_(g_app) {
  // previous_ has already saved the application before this one, so the destructor can restore it.
  g_app = this;
  // The hooks reach the application through g_app rather than capturing this, so they keep working
  // after this object is gone.
  SetCommandIconSource([](int commandId) { return g_app ? g_app->GetCommandIcon(commandId) : QIcon(); });
  // Lists keep their column widths in the profile.
  SetColumnWidthProfile({[](const std::string& section, const std::string& key, const std::string& defaultText) {
                           return g_app ? g_app->GetProfileString(section, key, defaultText) : defaultText;
                         },
                         [](const std::string& section, const std::string& key, const std::string& text) {
                           if (g_app) g_app->WriteProfileString(section, key, text);
                         }});
  platform::SetRefusalReporter(
      [](const std::filesystem::path& file, platform::ReadRefusal refusal, std::uintmax_t limit) {
        if (g_app) ShowRefusedFile(file, refusal, limit);
      });
}

CPravikWinApp::~CPravikWinApp() {
  // *self_ is cleared so that a sieve callback that has locked the weak pointer finds null instead
  // of an application being destroyed.
  DestroyWindows();
  *self_ = nullptr;
  // If a later application has taken g_app since, it keeps that role.
  if (g_app == this) g_app = previous_;
}

bool CPravikWinApp::IsSieveProgramActive() const {
  if (!SieveProgramActive) return false;
  platform::ShowMessageBox(TranslateString(5145, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!"),
                           platform::MB_OK | platform::MB_ICONWARNING);
  return true;
}

std::function<void()> CPravikWinApp::NewSieveRun(std::function<void()> onEnd) {
  // A new run number makes the callbacks of every earlier run stale; a pending onEnd of an earlier
  // run is dropped without being called.
  const int run = ++sieveRun_;
  sieveRunEnd_ = std::move(onEnd);
  std::weak_ptr<CPravikWinApp*> self = self_;
  // The callback holds only a weak pointer and its run number, so it does nothing once the
  // application is gone.
  return [self, run] {
    if (auto app = self.lock(); app && *app) (*app)->OnSieveProgramEnded(run);
  };
}

bool CPravikWinApp::StartSieveProgram(const std::filesystem::path& program,
                                      const std::vector<std::string>& arguments, std::function<void()> onEnd,
                                      long* processId) {
  std::function<void()> ended = NewSieveRun(std::move(onEnd));
  // When the launch fails, the run number has still been raised, and only onEnd is dropped.
  if (!LaunchProgram(program, arguments, std::move(ended), {}, processId)) {
    sieveRunEnd_ = nullptr;
    return false;
  }
  SieveProgramActive = true;
  return true;
}

void CPravikWinApp::WatchSieveProgram(long processId, const std::string& startMark, std::function<void()> onEnd) {
  platform::WatchProcess(processId, startMark, NewSieveRun(std::move(onEnd)));
  SieveProgramActive = true;
}

void CPravikWinApp::OnSieveProgramEnded(int run) {
  // Only the end of the program that set the flag clears it.
  if (run != sieveRun_) return;
  SieveProgramActive = false;
  // The general end handler runs before the end callback of the run.
  if (sieveEndHandler_) sieveEndHandler_();
  // The callback is moved out and cleared before it is called, so it can start a new run without
  // its own sieveRunEnd_ being overwritten.
  std::function<void()> end = std::move(sieveRunEnd_);
  sieveRunEnd_ = nullptr;
  if (end) end();
}

void CPravikWinApp::ShowWaitWindow(bool show) {
  if (show) {
    if (!waitWindow_) CreateWaitWindow();
    waitWindow_->ShowNow();
  } else if (waitWindow_) {
    // The window is hidden, not destroyed; it is deleted with the application.
    waitWindow_->hide();
  }
}

// The owner counts only when the window is first created; later calls return the existing window.
CMomentBitteDlg* CPravikWinApp::CreateWaitWindow(QWidget* owner) {
  if (!waitWindow_) {
    waitWindow_ = new CMomentBitteDlg(owner);
    waitWindow_->Create();
  }
  return waitWindow_;
}

CSplash* CPravikWinApp::CreateSplash() {
  if (!splash_) {
    splash_ = new CSplash();
    splash_->Create();
  }
  return splash_;
}

void CPravikWinApp::DestroyWindows() {
  // The application owns both windows; a window never created is a null pointer, and deleting it
  // does nothing.
  delete waitWindow_;
  delete splash_;
}

void CPravikWinApp::SetCommandImage(int commandId, const QIcon& icon) { commandImages_[commandId] = icon; }

QIcon CPravikWinApp::GetCommandIcon(int commandId) const {
  auto it = commandImages_.find(commandId);
  // A command with no stored image gets an empty icon.
  return it == commandImages_.end() ? QIcon() : it->second;
}

// ------------------------------------------------------------ WaitWindowScope

WaitWindowScope::WaitWindowScope(bool show) : shown_(show) {
  // A scope made with show false does nothing when it is created or when it ends.
  if (!shown_) return;
  // Only the outermost scope shows the window: with A and B nested, the count goes 0→1 (shown),
  // 1→2, and then 2→1 when B ends, and the window stays up until A takes it from 1 to 0.
  if (g_waitDepth++ == 0)
    if (CPravikWinApp* app = GetApp()) app->ShowWaitWindow(true);
}

WaitWindowScope::~WaitWindowScope() {
  if (!shown_) return;
  if (--g_waitDepth == 0)
    if (CPravikWinApp* app = GetApp()) app->ShowWaitWindow(false);
}
