// The archive commands of the main view: archiving months of records into
// month files (9101) and reading month files back (9104).
#include <algorithm>
#include <optional>

#include "controls/exlistctrl.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "records/archive.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "services/pravikapp.h"
#include "services/settings.h"
#include "services/sysfuncs.h"
#include "shell/archive/archivedlgs.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"

bool CForm1View::HoldsOnlyListedRecords(const std::filesystem::path& file) const {
  std::optional<std::string> bytes = platform::ReadFileBytes(file, platform::FileKind::kLarge, nullptr, false);
  if (!bytes) return false;
  ListedRecords listed(model_->Records());
  const RecordDocument document = ReadRecordFileBytes(std::move(*bytes), kArchiveRoot, listed.Against(true));
  return document.error == RecordDocumentError::kNone && document.records.empty() && document.notTaken.empty() &&
         document.skipped > 0;
}

std::filesystem::path CForm1View::ArchiveFolder() const {
  CPravikWinApp* app = GetApp();
  if (!app) return {};
  // As the start took it: a value written for another data folder is not used as it stands.
  return ReadArchiveFolder(app->m_Settings.Profile(), app->m_Settings.m_DataFolder).folder;
}

void CForm1View::ArchiveMonth(const std::string& month, std::vector<std::string>& results, WrittenBlanks* blanks) {
  // An existing month file is never overwritten or extended.
  const std::filesystem::path file = ArchiveFolder() / MonthFileName(month);
  if (platform::PathTaken(file)) {
    results.push_back(ArchiveResult(month, HoldsOnlyListedRecords(file) ? kArchiveLeftover : kArchiveExists));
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
  // Written under a temporary name and renamed when complete: a failure leaves no file.
  WrittenBlanks written;
  if (!WriteArchiveFile(file, records, GetCurrentTimeStamp(), &written)) {
    results.push_back(ArchiveResult(month, kArchiveWriteFailed));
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

  std::vector<std::string> results;
  const std::filesystem::path folder = ArchiveFolder();
  WrittenBlanks blanks;
  for (const std::string& month : dialog.m_Entries) ArchiveMonth(month, results, &blanks);
  // The month files hold the records now: "data.db" lets them go at once.
  if (std::any_of(results.begin(), results.end(),
                  [](const std::string& entry) { return StrGetField(entry, '|', 1) == kArchived; }))
    SaveAllRecords();
  CArchivierungsProtokollDlg protocol(this);
  protocol.m_Protocol = ArchiveProtocol(results, &protocol.m_SkippedMonth) + ArchiveLeftoverNote(results, folder);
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

  std::vector<std::string> results;
  // The months read, with the records they did not take.
  struct MonthRead {
    std::string month;
    std::vector<std::string> notTaken;
  };
  std::vector<MonthRead> read;
  bool besideSelected = false;  // the selection holds the records of the months before
  std::vector<std::string> notes;
  for (const std::string& month : dialog.m_Entries) {
    std::vector<std::string> notTaken;
    if (DearchiveMonth(month, results, &besideSelected, &notes, &notTaken)) read.push_back({month, std::move(notTaken)});
  }
  // A month file goes only once its records are safely in "data.db", and
  // the records it holds otherwise than the list in a file of their own; a
  // file that stays is named, since it would block archiving its month.
  std::vector<std::filesystem::path> kept;
  std::vector<NotTakenFile> notTakenFiles;
  if (read.empty()) {
    // Nothing was read: nothing to save.
  } else if (SaveAllRecords()) {
    const std::string created = GetCurrentTimeStamp();
    for (const MonthRead& month : read) {
      const std::filesystem::path file = folder / MonthFileName(month.month);
      if (!month.notTaken.empty()) {
        NotTakenFile written{month.month, WriteNotTakenFile(folder, month.month, month.notTaken, created), file};
        notTakenFiles.push_back(written);
        if (written.file.empty()) continue;
      }
      if (!platform::DeleteFile(file) && platform::PathTaken(file)) kept.push_back(file);
    }
  } else {
    platform::ShowMessageBox(TranslateString(60503,
                                             "Die dearchivierten Prüfnummern konnten nicht gespeichert werden.\n"
                                             "Die Archivdateien bleiben deshalb erhalten."),
                             platform::MB_OK | platform::MB_ICONWARNING);
  }
  if (!kept.empty()) platform::ShowMessageBox(DearchiveLeftoverNote(kept, "\n"), platform::MB_OK | platform::MB_ICONWARNING);
  if (const std::string failed = NotTakenFailedNote(notTakenFiles, "\n"); !failed.empty())
    platform::ShowMessageBox(failed, platform::MB_OK | platform::MB_ICONWARNING);
  CDearchivierungsProtokollDlg protocol(this);
  protocol.m_Protocol = DearchiveProtocol(results) + DearchiveLeftoverNote(kept, "\r\n");
  if (!notes.empty()) {
    protocol.m_Protocol += "\r\n" + TranslateString(69476, "Hinweise zu den dearchivierten Datensätzen:") + "\r\n";
    for (const std::string& note : notes) protocol.m_Protocol += note + "\r\n";
  }
  for (const std::string& paragraph : {NotTakenNote(notTakenFiles, "\r\n"), NotTakenFailedNote(notTakenFiles, "\r\n")})
    if (!paragraph.empty()) protocol.m_Protocol += "\r\n" + paragraph;
  protocol.DoModal();
  JudgeSieveResultsOfRecordsBack();
}
