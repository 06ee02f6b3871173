// The archive commands of the main view: archiving months of records into
// month files (9101) and reading month files back (9104).
#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "controls/exlistctrl.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/sharedfolder.h"
#include "platform/userfolder.h"
#include "records/filerefusal.h"
#include "records/archive.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "services/pravikapp.h"
#include "services/pravikdoc.h"
#include "services/settings.h"
#include "services/sysfuncs.h"
#include "services/unfinishedmonths.h"
#include "shell/archive/archivedlgs.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"

namespace {

namespace fs = std::filesystem;

// Known not to be there: its folder is, and holds nothing under its name.
bool KnownAbsent(const fs::path& file) {
  std::error_code error;
  return fs::symlink_status(file, error).type() == fs::file_type::not_found &&
         error == std::errc::no_such_file_or_directory && platform::FolderExists(file.parent_path());
}

// A data folder that has gone (a share that dropped off leaves its mount
// point) is named, and the command writes nothing: true then.
bool TellDataFolderAway(const fs::path& dataFolder, const std::string& nothingDone) {
  if (platform::FolderReachable(dataFolder)) return false;
  platform::ShowMessageBox(DataFolderAwayText(dataFolder, nothingDone), platform::MB_OK | platform::MB_ICONSTOP,
                           TranslateString(5200, "Archivierung"));
  return true;
}

// Why no month may be archived or dearchived now: "data.db" could not be
// saved after it, as another computer holds the data folder or it takes no
// file. Nothing when it may.
std::optional<std::pair<MonthFailure, std::string>> DataFolderRefusal(const fs::path& dataFolder) {
  const platform::FolderHold hold = platform::HeldFolderState(dataFolder);
  if (hold.kind == platform::FolderHold::kTakenOver)
    return std::make_pair(MonthFailure::kDataFolderTaken, hold.otherComputer);
  if (!platform::FolderWritable(dataFolder)) return std::make_pair(MonthFailure::kDataFolderNotWritable, std::string());
  return std::nullopt;
}

// Two lines of the protocol on a save that did not reach "data.db" after
// the month files, with its cause; `what` says what that means.
std::string SaveFailedNote(const CPravikDoc* document, const std::string& what) {
  std::string text = "\r\n" + what;
  if (document && !document->LastSaveFailureText().empty()) text += "\r\n" + document->LastSaveFailureText();
  StrReplace(text, "\n", "\r\n");
  StrReplace(text, "\r\r\n", "\r\n");
  return text + "\r\n";
}

}  // namespace

std::filesystem::path CForm1View::ArchiveFolder() const {
  CPravikWinApp* app = GetApp();
  if (!app) return {};
  // As the start took it: a value written for another data folder is not used as it stands.
  return ReadArchiveFolder(app->m_Settings.Profile(), app->m_Settings.m_DataFolder).folder;
}

std::optional<CForm1View::ListedInFile> CForm1View::ListedIn(const std::filesystem::path& file) const {
  std::optional<std::string> bytes = platform::ReadFileBytes(file, platform::FileKind::kLarge, nullptr, false);
  if (!bytes) return std::nullopt;
  ListedInFile listedIn;
  ListedRecords listed(model_->Records());
  ReadAgainst against = listed.Against(true);
  against.listedRecord = [listedRecord = against.listedRecord, &listedIn](const std::string& id) {
    const CVersuch* record = listedRecord(id);
    if (record) listedIn.numbers.push_back(record->GetValue(basicpart::kTestNumber));
    return record;
  };
  const RecordDocument document = ReadRecordFileBytes(std::move(*bytes), kArchiveRoot, against);
  if (document.error != RecordDocumentError::kNone) return std::nullopt;
  listedIn.onlyListed = document.records.empty() && document.notTaken.empty() && document.skipped > 0;
  return listedIn;
}

void CForm1View::TellRecordsInListAndMonthFiles() {
  const CPravikWinApp* app = GetApp();
  if (!app) return;
  const ProgramProfile profile = app->m_Settings.Profile();
  const fs::path folder = ArchiveFolder();
  for (const auto& [key, step] : {std::pair{kArchivedUnsavedKey, UnfinishedStep::kArchived},
                                  std::pair{kDearchivedUndeletedKey, UnfinishedStep::kDearchived}}) {
    std::vector<std::string> finished;
    for (const std::string& month : UnfinishedMonths(profile, key)) {
      const fs::path file = folder / MonthFileName(month);
      // The note is all that remembers the step: it stays while the file cannot be read.
      const std::optional<ListedInFile> listed = KnownAbsent(file) ? ListedInFile{} : ListedIn(file);
      if (listed && listed->numbers.empty()) {
        finished.push_back(month);
        continue;
      }
      // Told at every start while the file cannot be read or the list holds
      // records of it: for either step, until the month is dearchived (which
      // deletes the file) or the list lets those records go.
      platform::ShowMessageBox(listed ? RecordsInBothText(listed->numbers, file, month, step)
                                       : MonthFileUnreadText(file, month, step),
                               platform::MB_OK | platform::MB_ICONWARNING, TranslateString(5200, "Archivierung"));
    }
    NoteUnfinishedMonths(profile, key, finished, false);
  }
}

void CForm1View::ArchiveMonth(const std::string& month, std::vector<std::string>& results, WrittenBlanks* blanks) {
  CPravikWinApp* app = GetApp();
  const CPlantIdentity own = app ? app->PlantIdentity : CPlantIdentity{};
  // An existing month file is never overwritten or extended.
  const std::filesystem::path file = ArchiveFolder() / MonthFileName(month);
  if (platform::PathTaken(file)) {
    if (const std::optional<CPlantIdentity> writer = MonthFileWriter(file); IsOtherPlant(writer, own))
      results.push_back(OtherPlantsFileResult(month, *writer));
    else if (const std::optional<ListedInFile> listed = ListedIn(file); listed && listed->onlyListed)
      results.push_back(
          ArchiveLeftoverResult(month, app ? UnfinishedStepOf(app->m_Settings.Profile(), month) : UnfinishedStep::kUnknown));
    else
      results.push_back(ArchiveResult(month, kArchiveExists));
    return;
  }
  std::vector<const CVersuch*> records;
  std::vector<int> rows;
  for (int row = 0; row < model_->RecordCount(); ++row) {
    const CVersuch* record = model_->RecordAt(row);
    if (MonthKey(*record) != month) continue;
    records.push_back(record);
    rows.push_back(row);
  }
  // Until "data.db" is saved without them, the records stand in the file
  // and in "data.db": a start after an end before that names them. A data
  // folder that takes not even that note would not take "data.db" either.
  if (app && !NoteUnfinishedMonths(app->m_Settings.Profile(), kArchivedUnsavedKey, {month}, true)) {
    results.push_back(MonthFailedResult(
        month, IsDiskFull(errno) ? MonthFailure::kDataFolderFull : MonthFailure::kDataFolderNotWritable));
    return;
  }
  // Written under a temporary name and renamed when complete: a failure
  // leaves no file. The file names the plant that wrote it.
  WrittenBlanks written;
  errno = 0;
  if (!WriteArchiveFile(file, records, GetCurrentTimeStamp(), &written, HasPlantNumbers(own) ? &own : nullptr)) {
    const int error = errno;
    results.push_back(MonthFailedResult(month, MonthFailureOfError(error)));
    if (app) NoteUnfinishedMonths(app->m_Settings.Profile(), kArchivedUnsavedKey, {month}, false);
    return;
  }
  if (blanks) {
    blanks->characters += written.characters;
    blanks->numbers.insert(blanks->numbers.end(), written.numbers.begin(), written.numbers.end());
  }
  const RecordList removed = TakeRecordRows(rows);
  // The test numbers stay taken for the rest of the run: the archive holds them.
  for (const auto& record : removed) recordIds_.Remove(record->GetValue(0, 0));
  results.push_back(ArchiveResult(month, kArchived));
}

bool CForm1View::DearchiveMonth(const std::string& month, std::vector<std::string>& results, bool* besideSelected,
                                std::vector<std::string>* notes, std::vector<std::string>* notTaken) {
  const std::filesystem::path file = ArchiveFolder() / MonthFileName(month);
  // Named before the wait window could stand over the message.
  if (platform::CheckWholeFile(file, platform::FileKind::kLarge) != platform::ReadRefusal::kNone) return false;
  // Another plant's month stays whole in its file.
  const CPravikWinApp* app = GetApp();
  if (const std::optional<CPlantIdentity> writer = MonthFileWriter(file);
      app && IsOtherPlant(writer, app->PlantIdentity)) {
    results.push_back(OtherPlantsFileResult(month, *writer));
    return false;
  }
  RecordFileImport result;
  {
    WaitWindowScope wait;
    result = ImportRecordFile(file, kArchiveRoot);
  }
  if (!result.read) {
    if (result.refused) return false;  // named already
    ShowFileMessage(60502, "Die Archivdatei\n%s\nkann nicht gelesen werden!", file,
                    platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  if (result.error != RecordDocumentError::kNone) {
    platform::ShowMessageBox(
        RecordFileRefusal(TranslateString(67425, "Die Datei ist keine Archivdatei."), file, result, kArchiveRoot),
        platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  results.push_back(DearchiveResult(month, result.added, result.skipped));
  if (notes) {
    if (!result.warning.empty()) notes->push_back(MonthOfYear(month, "/") + ": " + result.warning);
    for (const ReadNote& note : result.notes) notes->push_back(MonthOfYear(month, "/") + ": " + ReadNoteText(note));
  }
  if (notTaken) *notTaken = std::move(result.notTaken);
  // The rows selected before move with their records as later months come in.
  SelectRows(result.rows, !(besideSelected && *besideSelected));
  if (besideSelected && !result.rows.empty()) *besideSelected = true;
  return true;
}

void CForm1View::OnArchivieren() {
  CPravikWinApp* app = GetApp();
  if (!app || app->IsSieveProgramActive()) return;
  const fs::path dataFolder = app->m_Settings.m_DataFolder;
  const std::string nothingArchived = TranslateString(68331, "Es wurde nichts archiviert.");
  if (TellDataFolderAway(dataFolder, nothingArchived)) return;
  CArchivierenDlg dialog(this);
  dialog.m_ArchiveFolder = ArchiveFolder().string();
  dialog.m_Entries = ArchiveEntries(model_->Records());
  dialog.m_NotOffered = NotOfferedText(NotOfferedForArchive(model_->Records()));
  if (dialog.m_Entries.empty()) {
    // Records that no month takes are no reason for silence.
    if (!dialog.m_NotOffered.empty())
      platform::ShowMessageBox(dialog.m_NotOffered, platform::MB_OK | platform::MB_ICONINFORMATION,
                               TranslateString(5200, "Archivierung"));
    return;
  }
  if (dialog.DoModal() != platform::IDOK) return;
  // An empty protocol would look like a run that failed without a word.
  if (dialog.m_Entries.empty()) {
    platform::ShowMessageBox(TranslateString(68000, "Es wurde kein Monat angehakt.\nEs wurde nichts archiviert."),
                             platform::MB_OK | platform::MB_ICONINFORMATION, TranslateString(5200, "Archivierung"));
    return;
  }

  // The folder may have gone while the dialog stood.
  if (TellDataFolderAway(dataFolder, nothingArchived)) return;

  std::vector<std::string> results;
  const std::filesystem::path folder = ArchiveFolder();
  WrittenBlanks blanks;
  // A month file is written only where "data.db" can be saved without its records after it.
  const auto refusal = DataFolderRefusal(dataFolder);
  for (const std::string& month : dialog.m_Entries) {
    if (refusal) results.push_back(MonthFailedResult(month, refusal->first, refusal->second));
    else ArchiveMonth(month, results, &blanks);
  }
  std::vector<std::string> archived;
  for (const std::string& entry : results)
    if (StrGetField(entry, '|', 1) == kArchived) archived.push_back(StrGetField(entry, '|', 0));
  // The month files hold the records now: "data.db" lets them go at once.
  std::string unsaved;
  if (!archived.empty()) {
    if (SaveAllRecords())
      NoteUnfinishedMonths(app->m_Settings.Profile(), kArchivedUnsavedKey, archived, false);
    else
      unsaved = SaveFailedNote(document_, TranslateString(68332, "data.db konnte nach dem Archivieren nicht gespeichert "
                                                                 "werden: Die archivierten Prüfnummern stehen\njetzt "
                                                                 "in den Archivdateien und noch in data.db. Das nächste "
                                                                 "Speichern nimmt sie\naus data.db; endet Pravik "
                                                                 "vorher, nennt sie der nächste Start."));
  }
  CArchivierungsProtokollDlg protocol(this);
  protocol.m_Protocol = ArchiveProtocol(results, &protocol.m_SkippedMonth) + ArchiveLeftoverNote(results, folder) +
                        MonthFailureNote(results, folder, dataFolder) + unsaved;
  // Months of two plants in one folder: said at every archiving into it.
  if (!archived.empty()) {
    if (std::string shared = SharedArchiveFolderText(folder, OtherPlantsArchivingIn(folder, app->PlantIdentity));
        !shared.empty()) {
      StrReplace(shared, "\n", "\r\n");
      protocol.m_Protocol += "\r\n" + shared + "\r\n";
    }
  }
  if (blanks.characters) {
    std::string text = WrittenBlanksText(blanks);
    StrReplace(text, "\n", "\r\n");
    protocol.m_Protocol += "\r\n" + text + "\r\n";
  }
  protocol.DoModal();
  TellSieveHandOffsOfRecordsGone();
}

void CForm1View::OnDearchivieren() {
  CPravikWinApp* app = GetApp();
  if (!app || app->IsSieveProgramActive()) return;
  const fs::path dataFolder = app->m_Settings.m_DataFolder;
  // Named as such, not as an archive folder without month files.
  const std::string nothingDearchived = TranslateString(68333, "Es wurde nichts dearchiviert.");
  if (TellDataFolderAway(dataFolder, nothingDearchived)) return;
  const std::filesystem::path folder = ArchiveFolder();
  CDearchivierenDlg dialog(this);
  dialog.m_ArchiveFolder = folder.string();
  dialog.m_Entries = MonthFileKeys(folder);
  if (dialog.m_Entries.empty()) {
    platform::ShowMessageBox(
        TranslateString(5199, "Keine Archivdateien im Ordner gefunden:") + " '" + folder.string() + "' !",
        platform::MB_OK | platform::MB_ICONWARNING, TranslateString(5200, "Archivierung"));
    return;
  }
  if (dialog.DoModal() != platform::IDOK || dialog.m_Entries.empty()) return;
  if (TellDataFolderAway(dataFolder, nothingDearchived)) return;

  std::vector<std::string> results;
  // The months read, with the records they did not take.
  struct MonthRead {
    std::string month;
    std::vector<std::string> notTaken;
  };
  std::vector<MonthRead> read;
  bool besideSelected = false;  // the selection holds the records of the months before
  std::vector<std::string> notes;
  // Records are taken only where "data.db" can be saved with them.
  const auto refusal = DataFolderRefusal(dataFolder);
  for (const std::string& month : dialog.m_Entries) {
    if (refusal) {
      results.push_back(MonthFailedResult(month, refusal->first, refusal->second));
      continue;
    }
    std::vector<std::string> notTaken;
    if (DearchiveMonth(month, results, &besideSelected, &notes, &notTaken)) read.push_back({month, std::move(notTaken)});
  }
  std::vector<std::string> readMonths;
  for (const MonthRead& month : read) readMonths.push_back(month.month);
  // Until its file is deleted, a month's records stand in the list and in
  // the file: a start after an end before that names them.
  const ProgramProfile profile = app->m_Settings.Profile();
  NoteUnfinishedMonths(profile, kDearchivedUndeletedKey, readMonths, true);
  NoteUnfinishedMonths(profile, kArchivedUnsavedKey, readMonths, false);
  // A month file goes only once its records are safely in "data.db", and
  // the records it holds otherwise than the list in a file of their own; a
  // file that stays is named, since it would block archiving its month.
  std::vector<std::filesystem::path> kept;
  std::vector<NotTakenFile> notTakenFiles;
  std::string unsaved;
  if (read.empty()) {
    // Nothing was read: nothing to save.
  } else if (SaveAllRecords()) {
    const std::string created = GetCurrentTimeStamp();
    std::vector<std::string> deleted;
    for (const MonthRead& month : read) {
      const std::filesystem::path file = folder / MonthFileName(month.month);
      if (!month.notTaken.empty()) {
        NotTakenFile written{month.month, WriteNotTakenFile(folder, month.month, month.notTaken, created), file};
        notTakenFiles.push_back(written);
        if (written.file.empty()) continue;
      }
      if (!platform::DeleteFile(file) && platform::PathTaken(file)) kept.push_back(file);
      else deleted.push_back(month.month);
    }
    // A month without its file is in one place only (its archiving note went on reading).
    NoteUnfinishedMonths(profile, kDearchivedUndeletedKey, deleted, false);
  } else {
    const std::string text = TranslateString(60503,
                                             "Die dearchivierten Prüfnummern konnten nicht gespeichert werden.\n"
                                             "Die Archivdateien bleiben deshalb erhalten.");
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
    unsaved = SaveFailedNote(document_, text);
  }
  if (!kept.empty()) platform::ShowMessageBox(DearchiveLeftoverNote(kept, "\n"), platform::MB_OK | platform::MB_ICONWARNING);
  if (const std::string failed = NotTakenFailedNote(notTakenFiles, "\n"); !failed.empty())
    platform::ShowMessageBox(failed, platform::MB_OK | platform::MB_ICONWARNING);
  CDearchivierungsProtokollDlg protocol(this);
  protocol.m_Protocol = DearchiveProtocol(results) + DearchiveLeftoverNote(kept, "\r\n") +
                        MonthFailureNote(results, folder, dataFolder) + unsaved;
  if (!notes.empty()) {
    protocol.m_Protocol += "\r\n" + TranslateString(69476, "Hinweise zu den dearchivierten Datensätzen:") + "\r\n";
    for (const std::string& note : notes) protocol.m_Protocol += note + "\r\n";
  }
  for (const std::string& paragraph : {NotTakenNote(notTakenFiles, "\r\n"), NotTakenFailedNote(notTakenFiles, "\r\n")})
    if (!paragraph.empty()) protocol.m_Protocol += "\r\n" + paragraph;
  protocol.DoModal();
  JudgeSieveResultsOfRecordsBack();
}
