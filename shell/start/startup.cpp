#include "shell/start/startup.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QSessionManager>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "i18n/translation.h"
#include "platform/controlstyle.h"
#include "platform/datetime.h"
#include "platform/displayloss.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/messagebox.h"
#include "platform/sharedfolder.h"
#include "platform/terminationsignals.h"
#include "platform/userfolder.h"
#include "platform/windowhost.h"
#include "records/matdef_extract.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/pravikdoc.h"
#include "services/sysfuncs.h"
#include "services/translate_ui.h"
#include "services/unfinishedmonths.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/mainframe.h"
#include "shell/plants/werkauswahl.h"
#include "shell/start/aboutdlg.h"
#include "shell/start/folderaccess.h"
#include "shell/start/lock.h"
#include "shell/start/singleinstance.h"
#include "shell/start/unsavedend.h"
#include "shell/start/werkauswahldlg.h"

namespace fs = std::filesystem;

// The boxes of an unattended end: written to standard error (a session log
// keeps them), answered with their default button.
class UnattendedMessageBoxes : public platform::MessageBoxHandler {
 public:
  int Show(const platform::MessageBoxRequest& request) override {
    std::cerr << request.caption << ": " << request.text << std::endl;
    return platform::DefaultMessageBoxAnswer(request.flags);
  }
};

namespace {

constexpr int kAboutCommand = 57664;

// The files directly inside a folder whose owner may not write them get the
// write bit back: by the open file, never what a link there points to (another
// user of the folder could point one at a file of this user's home).
void ClearReadOnlyFiles(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // Only a file that looks read-only is opened: a share pays for each open.
    const fs::file_status status = it->symlink_status(fileEc);
    if (!fs::is_regular_file(status) || (status.permissions() & fs::perms::owner_write) != fs::perms::none) continue;
    const int fd = platform::OpenItself(it->path());
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
      (void)::fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
    ::close(fd);
  }
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// No plant is set up for this program folder yet: no plant list (or an
// empty one; a list that was refused has been told), no "datapfad.dat", and
// nothing of a record file in the program folder's own "data".
bool NoPlantSetUp(const fs::path& programFolder, const CProgrammEinstellungen& settings) {
  if (settings.DataFolderNamed()) return false;
  if (ReadPlantListFile(programFolder).state == PlantListState::kRefused) return false;
  return !HoldsRecordFile(settings.m_DataFolder) && !HoldsRecordFileTrace(settings.m_DataFolder);
}

// What a start without any plant says: what is missing, who sets up a plant
// and with which command.
void TellNoPlantSetUp(const fs::path& programFolder) {
  std::string text = TranslateString(67071,
                                     "Für dieses Programm ist noch kein Werk eingerichtet: der Programmordner\n%1\n"
                                     "enthält weder eine Liste der Werke (werk.dat) noch den Datenordner eines Werks "
                                     "(datapfad.dat).\nEin Werk mit seinem Datenordner richtet der Befehl new_plant "
                                     "im Programmordner ein, für ein installiertes Programm der Administrator:\n"
                                     "%2 --key KÜRZEL --plant-number NR --plant-name NAME --operator-number NR "
                                     "--operator-name NAME --data-folder ORDNER --group GRUPPE\nSiehe README, "
                                     "Abschnitt \"Installing at a lab\" (dort auch, wie die Werke einer anderen "
                                     "Installation übernommen werden).");
  // The administrator's command where the program folder is not the user's.
  const bool installed = platform::ProgramFolderFile(programFolder, PlantListPath(programFolder).filename()).PerUser();
  StrReplace(text, "%2", (installed ? "sudo " : "") + (programFolder / "new_plant").string());
  StrReplace(text, "%1", programFolder.string());
  platform::ShowMessageBox(text + "\n" + TranslateString(7302, "Das Programm wird beendet."),
                           platform::MB_OK | platform::MB_ICONINFORMATION,
                           TranslateString(67070, "Kein Werk eingerichtet"));
}

// The administrator trying the installed program: everything it wrote (the
// plant opened last, the plant selection's order, the data folder's settings
// and sub-folders) would be root's, and the lab's users could not change it.
bool TellInstalledStartedAsRoot(const fs::path& programFolder) {
  if (::geteuid() != 0 || !platform::FileExists(programFolder / kInstallManifestName)) return false;
  std::string text = TranslateString(67080,
                                     "Das Programm im Ordner\n%1\nist für die Benutzer des Labors installiert und "
                                     "startet nicht als root: was es schreibt (das zuletzt geöffnete Werk, die "
                                     "Reihenfolge der Werke, Einstellungen und Ordner in den Datenordnern), gehörte "
                                     "dann root, und die Benutzer könnten es nicht mehr ändern.\nStarten Sie es als "
                                     "Benutzer des Labors (README, Abschnitt \"Installing at a lab\").");
  StrReplace(text, "%1", programFolder.string());
  platform::ShowMessageBox(text + "\n" + TranslateString(7302, "Das Programm wird beendet."),
                           platform::MB_OK | platform::MB_ICONSTOP);
  return true;
}

}  // namespace

const std::vector<std::string>& DataSubFolders() {
  static const std::vector<std::string> folders = {"stat", "misch", "archiv", "tmp", "ausgabe", "matdef",
                                                   "unterschriften"};
  return folders;
}

bool CheckDataFolder(const fs::path& dataFolder) {
  if (!platform::FolderExists(dataFolder)) {
    const std::optional<std::string> closed = ClosedFolderText(dataFolder);
    platform::ShowMessageBox(
        TranslateString(5247, "Der Zugriff auf den Daten-Ordner \nist nicht möglich! Das Programm wird beendet.\n  ") +
            dataFolder.string() + (closed ? "\n" + *closed : std::string()),
        platform::MB_OK | platform::MB_ICONSTOP, TranslateString(5146, "Kein Zugriff auf Daten-Ordner"));
    return false;
  }
  // A folder the user may not work in (a lab's group he is not in) says so,
  // instead of a record file it cannot see or a lock it cannot make.
  if (TellDataFolderRefusal(dataFolder, true)) return false;
  // A record file that is a link is not read (nor rotated, nor replaced).
  if (const std::optional<std::string> links = LinkedRecordFilesText(dataFolder)) {
    platform::ShowMessageBox(*links + "\n" + TranslateString(7302, "Das Programm wird beendet."),
                             platform::MB_OK | platform::MB_ICONSTOP,
                             TranslateString(5148, "Kein Zugriff auf Daten-Datei"));
    return false;
  }
  // So does a record file he may not read: it is not damaged, and nothing
  // may take its place, move it aside or rotate it away.
  if (const std::optional<std::string> refusal = RecordFilesWithoutAccess(dataFolder)) {
    platform::ShowMessageBox(*refusal + "\n" + TranslateString(7302, "Das Programm wird beendet."),
                             platform::MB_OK | platform::MB_ICONSTOP,
                             TranslateString(5148, "Kein Zugriff auf Daten-Datei"));
    return false;
  }
  const fs::path recordFile = dataFolder / kRecordFileName;
  if (HoldsRecordFile(dataFolder)) return true;
  // What the user can copy back is named with the refusal; a folder that
  // never held a record file is most likely a new plant's, and nothing is lost.
  std::string more = SoundDailyCopiesText(dataFolder);
  if (!platform::PathTaken(recordFile) && !HoldsRecordFileTrace(dataFolder)) {
    more = TranslateString(64909,
                           "Im Datenordner\n%s\nliegt keine Datei data.db, und nichts deutet auf eine frühere hin.\n"
                           "Liegt der Ordner auf einem anderen Rechner oder Laufwerk, ist dieses vielleicht nicht "
                           "eingebunden.\nDen Datenordner eines neuen Werks legt der Befehl new_plant im "
                           "Programmordner an (scripts/new-plant, siehe README).");
    StrReplace(more, "%s", dataFolder.string(), false);
  }
  platform::ShowMessageBox(TranslateString(5248, "Der Zugriff auf die Datei:") + " '" + recordFile.string() + "' " +
                               TranslateString(5147, "ist nicht möglich! Das Programm wird beendet.\n") + "\n" + more,
                           platform::MB_OK | platform::MB_ICONSTOP,
                           TranslateString(5148, "Kein Zugriff auf Daten-Datei"));
  return false;
}

void RemoveLeftoverTemporaryFiles(const fs::path& dataFolder) {
  std::vector<fs::path> failed = platform::RemoveOrphanedTemporaryFiles(dataFolder);
  for (const std::string& name : DataSubFolders()) {
    std::vector<fs::path> more = platform::RemoveOrphanedTemporaryFiles(dataFolder / name);
    failed.insert(failed.end(), more.begin(), more.end());
  }
  if (const auto stuck = RemoveLeftoverMaterialCopy(dataFolder)) failed.push_back(*stuck);
  if (failed.empty()) return;
  std::string text = TranslateString(60101, "Diese temporären Dateien abgebrochener Speichervorgänge konnten "
                                            "nicht entfernt werden:");
  for (const fs::path& file : failed) text += "\n" + file.string();
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
}

void PrepareDataFolder(const fs::path& dataFolder) {
  for (const std::string& name : DataSubFolders()) platform::CreateFolderLevel(dataFolder / name);
  ClearReadOnlyFiles(dataFolder);
  for (const char* name : {"stat", "misch", "archiv"}) ClearReadOnlyFiles(dataFolder / name);
}

void OfferCategoryDatabase(const fs::path& programFolder, const fs::path& dataFolder) {
  const fs::path source = programFolder / "data" / "Kategorien.db";
  const fs::path target = dataFolder / "Kategorien.db";
  const auto sourceSize = platform::FileSize(source);
  if (!sourceSize || SameFile(source, target)) return;
  if (*sourceSize <= platform::FileSize(target).value_or(0)) return;
  if (platform::ShowMessageBox("Neue Kategorie Datenbank übernehmen ?",
                               platform::MB_YESNOCANCEL | platform::MB_ICONSTOP) != platform::IDYES)
    return;
  // The user asked for the new database: a copy that fails must say so.
  if (!platform::CopyFileAtomic(source, target))
    platform::ShowMessageBox(TranslateString(7303, "Die Datei kann nicht geschrieben werden:") + "\n" + target.string(),
                             platform::MB_OK | platform::MB_ICONSTOP);
}

std::string CreationFailureText(bool document, bool frame, bool view, const fs::path& dataFolder) {
  auto state = [](bool made) { return std::string(made ? "ok" : "-"); };
  return "\na= " + state(document) + "\nb= " + state(frame) + "\nc= " + state(view) + "\nd= " +
         (dataFolder / kRecordFileName).string();
}

CStartup::CStartup(CPravikWinApp& app, StartupOptions options) : app_(app), options_(std::move(options)) {}

CStartup::~CStartup() {
  ExitInstance(exitStatus_);
  if (unattendedBoxes_) platform::SetMessageBoxHandler(attendedBoxes_);
}

bool CStartup::HoldsLock() const { return lock_ && lock_->IsLocked(); }

bool CStartup::Fail(int status) {
  exitStatus_ = status;
  return false;
}

bool CStartup::ReadDataFolder(bool plantJustChosen) {
  if (!app_.m_Settings.ReadDataFolder(programFolder_, plantJustChosen)) return false;
  // The settings name the language; Qt's own dialogs follow it from here on.
  InstallQtTranslations();
  return true;
}

bool CStartup::InitInstance() {
  programFolder_ = options_.programFolder;
  if (programFolder_.empty() && !GetProgramFolder(programFolder_)) return Fail(kExitStartRefused);
  // Before anything is read or written: what root would write there stays root's.
  if (TellInstalledStartedAsRoot(programFolder_)) return Fail(kExitStartRefused);

  // What earlier runs left open in the user's own folder (records put aside
  // under a umask of 022) is closed before anything more goes there.
  platform::CloseUserFolder();
  // 1. The data folder and its settings.
  if (!ReadDataFolder()) return Fail(kExitStartRefused);
  // 5. One instance per display, unless Shift is held; asked before the
  // plant selection, so that a second start writes nothing at all.
  const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  if (!options_.skipInstanceGuard && !shift) {
    guard_ = std::make_unique<SingleInstanceGuard>();
    if (!options_.instanceGuardFolder.empty()) guard_->SetFolder(options_.instanceGuardFolder);
    if (!guard_->Acquire()) return Fail(kExitStartRefused);
  }
  // 3. The plant; its folder becomes the data folder.
  platform::CreateFolder(programFolder_ / kPlantSelectionFolder);
  switch (RunPlantSelection(app_, programFolder_)) {
    case PlantSelectionResult::Cancelled:
      return Fail(kExitStartRefused);
    case PlantSelectionResult::Opened:
      if (!ReadDataFolder(true)) return Fail(kExitStartRefused);
      break;
    case PlantSelectionResult::NoPlants:
      // A fresh installation: not "no access" to a folder nobody named.
      if (NoPlantSetUp(programFolder_, app_.m_Settings)) {
        TellNoPlantSetUp(programFolder_);
        return Fail(kExitStartRefused);
      }
      break;
  }
  const fs::path dataFolder = app_.m_Settings.m_DataFolder;
  // 4. The checks only: a refused start must leave the folder as it was.
  if (!CheckDataFolder(dataFolder)) return Fail(kExitStartRefused);
  // 6. The data folder is ours from here on.
  lock_ = std::make_unique<CLock>();
  if (!lock_->Lock(dataFolder)) return Fail(kExitStartRefused);
  lockTaken_ = true;
  // Only now may the start write into the data folder.
  if (!app_.m_Settings.WriteMissingDefaults()) app_.ReportSettingsWriteFailure();
  // A moved or copied data folder archives into itself from now on: told once.
  if (const std::string& other = app_.m_Settings.ArchiveFolderTakenOverFrom(); !other.empty())
    platform::ShowMessageBox(
        ArchiveFolderTakenOverText(dataFolder, other, app_.m_Settings.m_ArchiveFolder),
        platform::MB_OK | platform::MB_ICONINFORMATION, TranslateString(5200, "Archivierung"));
  RemoveLeftoverTemporaryFiles(dataFolder);
  PrepareDataFolder(dataFolder);
  // A newer category database, offered for the folder that is ours.
  OfferCategoryDatabase(programFolder_, dataFolder);

  // 7. PlantIdentity: filled by the plant selection when a plant was opened;
  // without plants it stays empty and new records are refused.
  // 9. The splash window, until the list is filled.
  app_.CreateSplash();
  // 11. The document with every record, the main frame and the main view.
  document_ = std::make_unique<CPravikDoc>();
  document_->m_RescueFolder = options_.rescueFolder.empty() ? DefaultRescueFolder() : options_.rescueFolder;
  if (!document_->OnNewDocument()) return Fail(kExitNoRecordFile);
  frame_ = std::make_unique<CMainFrame>();
  if (frame_) frame_->SetView(new CForm1View(document_.get()));
  if (!frame_ || !frame_->view()) {
    platform::ShowMessageBox(CreationFailureText(true, frame_ != nullptr, false, dataFolder),
                             platform::MB_OK | platform::MB_ICONWARNING);
    return Fail(kExitStartRefused);
  }
  frame_->commands().SetHandler(kAboutCommand, [this] { OnAppAbout(); });
  frameLoss_ = std::make_unique<platform::WindowLossWatch>(frame_.get(), [this] { EndUnattended(); });
  // An earlier end that nobody watched and whose save failed is told now,
  // beside what the folder holds.
  TellUnsavedEnds(document_->m_RescueFolder, dataFolder, frame_->view()->model()->Records(),
                  frame_->view()->ArchiveFolder(), [profile = app_.m_Settings.Profile()](const std::string& month) {
                    return UnfinishedStepOf(profile, month);
                  });
  // So is a month whose records stand in the list and in its file.
  frame_->view()->TellRecordsInListAndMonthFiles();
  // 12. The daily copy of the record file when one is due: only of one that
  // passed its check, so that a damaged file never pushes a sound generation out.
  document_->MakeDailyCopyIfDue();
  // The room the load took beforehand and left unused goes back.
  platform::ReleaseUnusedHeap();
  // 13. The main window.
  frame_->ActivateFrame();
  frame_->repaint();
  // Sieve results written after the last run had ended are offered now.
  frame_->view()->OfferSieveResultsLeftBehind();
  return true;
}

int CStartup::ExitInstance(int status) {
  if (exited_) return exitStatus_;
  exited_ = true;
  frameLoss_.reset();
  if (status != 0) exitStatus_ = status;
  // The main window saves every record and writes its layout while the
  // folder is still ours.
  if (frame_) {
    if (endingUnattended_) SaveAtUnattendedEnd();
    if (frame_->isVisible()) frame_->close();
    frame_.reset();
  }
  document_.reset();
  // Written while the folder is still ours.
  if (lockTaken_) app_.WriteProfileString("Allgemeines", "letzterAufruf", "heute");
  if (lock_) lock_->Unlock();
  app_.DestroyWindows();
  return exitStatus_;
}

void CStartup::SaveAtUnattendedEnd() {
  if (unattendedSaveDone_ || !frame_) return;
  unattendedSaveDone_ = true;
  frame_->SetUnattendedClose();
  CForm1View* view = frame_->view();
  // Records put beside "data.db" earlier were told while somebody watched
  // (and the next start tells their file again).
  if (!view || !document_ || view->RecordsWrittenAside()) return;
  const bool saved = view->SaveAllRecords();
  // The window closes without a save of its own: this one has told.
  frame_->SetCloseWithoutSaving();
  if (saved) return;
  UnsavedEnd end;
  end.dataFolder = app_.m_Settings.m_DataFolder;
  end.when = platform::Now();
  end.cause = document_->LastSaveFailureText();
  if (view->RecordsWrittenAside()) {
    end.recordsFile = document_->WrittenAside();
  } else if (const auto kept = WriteRecordsAside(view->model()->Records(), end.dataFolder, document_->m_RescueFolder)) {
    end.recordsFile = *kept;
  }
  NoteUnsavedEnd(document_->m_RescueFolder, end);
  exitStatus_ = kExitNotSaved;
}

void CStartup::EndAfterDisplayLost() {
  EndUnattended();
  ExitInstance(exitStatus_);
}

void CStartup::SaveForSessionEnd(bool mayAsk) {
  if (!frame_ || !frame_->view() || endingUnattended_) return;
  platform::MessageBoxHandler* attended = platform::CurrentMessageBoxHandler();
  UnattendedMessageBoxes quiet;
  if (!mayAsk) platform::SetMessageBoxHandler(&quiet);
  frame_->view()->SaveAllRecords();
  if (!mayAsk) platform::SetMessageBoxHandler(attended);
}

bool CStartup::CloseMainWindow() {
  if (!frame_ || !frame_->isVisible()) return true;
  // Also a frame made after the end was asked for (during the start): its
  // save happens here, before the window goes, so that what it did not
  // save is noted for the next start.
  if (endingUnattended_) SaveAtUnattendedEnd();
  return frame_->close();
}

void CStartup::EndUnattended() {
  if (endingUnattended_) return;
  endingUnattended_ = true;
  attendedBoxes_ = platform::CurrentMessageBoxHandler();
  unattendedBoxes_ = std::make_unique<UnattendedMessageBoxes>();
  platform::SetMessageBoxHandler(unattendedBoxes_.get());
  // Each open dialog is cancelled as its Cancel button would; the code that
  // opened it goes on as after a Cancel.
  for (int dialogs = 0; dialogs < 64; ++dialogs) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  }
  // Ends every running loop; the shutdown follows RunMessageLoop.
  QApplication::exit(0);
}

void CStartup::OnAppAbout() {
  CAboutDlg about(frame_.get());
  about.DoModal();
}

int RunApplication(int argc, char** argv, const StartupOptions& options) {
  QApplication qtApp(argc, argv);
  platform::UseControlStyle();
  platform::KeepWindowHostNames();
  // Qt takes the locale from the environment; numbers are never locale-dependent.
  std::setlocale(LC_NUMERIC, "C");
  CPravikWinApp app;
  StartupOptions resolved = options;
  if (resolved.programFolder.empty()) {
    GetProgramFolder(resolved.programFolder);
    std::error_code ec;
    if (!resolved.programFolder.empty()) fs::current_path(resolved.programFolder, ec);
  }
  CStartup startup(app, resolved);
  platform::TerminationSignals sessionEnd([&startup](int) { startup.EndUnattended(); });
  // The toolkit ends the process when the display goes: the shutdown runs
  // before, with the status it gives.
  platform::DisplayLossWatch displayLoss([&startup] {
    startup.EndAfterDisplayLost();
    std::exit(startup.ExitStatus());
  });
#if QT_CONFIG(sessionmanager)
  // Before the session ends the session manager asks for the data; it may
  // still cancel, so the program saves but stays. Its end comes as a quit
  // (every window closes, saving again) or as SIGTERM.
  QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, [&startup](QSessionManager& manager) {
    startup.SaveForSessionEnd(manager.allowsInteraction());
    manager.release();
  });
#endif
  // The command line is not interpreted: every start opens the one document.
  if (!startup.InitInstance()) return startup.ExitInstance();
  const int status = RunMessageLoop(startup);
  return startup.ExitInstance(status);
}

int RunMessageLoop(CStartup& startup) {
  int status = 0;
  do {
    if (!startup.EndingUnattended()) status = QApplication::exec();
  } while (!startup.CloseMainWindow());
  return status;
}
