/*
 * Writes notes about unattended ends whose records did not reach the data folder, and tells the
 * user about them at the next start. NoteUnsavedEnd writes one ini note per end into the rescue
 * folder; if that fails, it prints the note to standard error instead. At the next start,
 * TellUnsavedEnds reads the notes that name this data folder, oldest first. For each note it shows
 * one warning that compares the records file the note names with the records just loaded, then
 * deletes the note. After that it tells about files this computer put beside "data.db" since its
 * last save that no note named. UnsavedRecordsText does the comparison by the record id in field
 * (0, 0).
 */
#include "shell/start/unsavedend.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/userfolder.h"
#include "records/archive.h"
#include "records/recordfile.h"
#include "records/statisticsfile.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "shell/plants/werkauswahl.h"

namespace fs = std::filesystem;

namespace {

// Every key of a note is in this section. The prefix together with ".ini" is how UnsavedEndsOf
// tells notes apart from other files in the rescue folder.
constexpr char kSection[] = "Ende";
constexpr char kNotePrefix[] = "ende_";
// The test numbers named at most; the rest is counted.
constexpr size_t kNamed = 12;

// The cause is written as a single ini value, so carriage returns and line feeds become spaces.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// For 15 numbers this gives the first 12 joined by ", ", followed by ", ...". No numbers gives an
// empty text.
std::string Names(const std::vector<std::string>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size() && i < kNamed; ++i) text += (i ? ", " : "") + numbers[i];
  if (numbers.size() > kNamed) text += ", ...";
  return text;
}

// A unit separator follows every field, so two records give the same text only when each field
// matches. The separator also keeps "a"+"bc" apart from "ab"+"c".
std::string Fields(const CVersuch& record) {
  std::string all;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) all += record.GetField(field) + '\x1f';
  return all;
}

}  // namespace

fs::path DefaultRescueFolder() { return platform::UserFolder() / "nicht-gespeichert"; }

namespace {

// False with errno telling why (a full disk is told as such).
bool WriteNote(const fs::path& rescueFolder, const UnsavedEnd& end) {
  // errno is cleared so the caller does not read an older error when a failing call sets none.
  errno = 0;
  if (!platform::CreateFolder(rescueFolder)) return false;
  // The name comes from the local time of the end, to the second. A second end in the same second
  // gets "_2", then "_3", and so on up to "_99".
  fs::path note = rescueFolder / (kNotePrefix + platform::FormatLocalTime("%Y%m%d_%H%M%S", end.when) + ".ini");
  for (int n = 2; platform::PathTaken(note) && n < 100; ++n)
    note = rescueFolder / (kNotePrefix + platform::FormatLocalTime("%Y%m%d_%H%M%S", end.when) + "_" +
                           std::to_string(n) + ".ini");
  // The four keys are written in order, and the first failure stops the chain.
  if (platform::WritePrivateProfileString(kSection, "Datenordner", end.dataFolder.string(), note) &&
      platform::WritePrivateProfileString(kSection, "Zeit", std::to_string(end.when), note) &&
      platform::WritePrivateProfileString(kSection, "Datei", end.recordsFile.string(), note) &&
      platform::WritePrivateProfileString(kSection, "Ursache", OneLine(end.cause), note))
    return true;
  // Half a note would be told without its cause.
  const int error = errno;
  platform::DeleteFile(note);
  errno = error;
  return false;
}

}  // namespace

// The message is only printed, not shown. A full disk puts its own text in front, and the whole
// note follows on standard error.
bool NoteUnsavedEnd(const fs::path& rescueFolder, const UnsavedEnd& end) {
  if (WriteNote(rescueFolder, end)) return true;
  const int error = errno;
  std::string text = TranslateString(69822,
                                     "Der Hinweis für den nächsten Start konnte nicht in den Ordner\n%1\n"
                                     "geschrieben werden. Er lautet:");
  StrReplace(text, "%1", rescueFolder.string(), false);
  if (IsDiskFull(error)) text = DiskFullText(error) + "\n" + text;
  std::cerr << text << "\n" << UnsavedEndText(end) << std::endl;
  return false;
}

// The first template is used when a cause is known or no reason is stored; the cause is put in as
// it is. With only a reason (cause empty, reason set), the second template quotes the message
// given at the time of the end.
std::string UnsavedEndText(const UnsavedEnd& end) {
  std::string text;
  if (!end.cause.empty() || end.reason.empty()) {
    text = TranslateString(69821,
                           "Beim letzten Ende des Programms am %1 (die Sitzung wurde beendet) konnten die Daten "
                           "nicht in den Datenordner\n%2\ngespeichert werden.\n%3");
    StrReplace(text, "%3", end.cause, false);
  } else {
    text = TranslateString(69810,
                           "Beim letzten Ende des Programms am %1 (die Sitzung wurde beendet) konnten die "
                           "Daten nicht in den Datenordner\n%2\ngespeichert werden. Die Meldung damals:\n"
                           "\"%3\"");
    StrReplace(text, "%3", end.reason, false);
  }
  StrReplace(text, "%1", platform::FormatLocalTime("%d.%m.%Y %H:%M:%S", end.when), false);
  StrReplace(text, "%2", end.dataFolder.string(), false);
  text += "\n\n";
  // Whether the file exists is checked when the text is made. A records file removed since the
  // note was written is therefore told as lost.
  if (!end.recordsFile.empty() && platform::FileExists(end.recordsFile)) {
    std::string where = TranslateString(69813, "Die Datensätze dieses Programms stehen in\n%1");
    StrReplace(where, "%1", end.recordsFile.string(), false);
    text += where;
  } else {
    text += TranslateString(69814,
                            "Die Datensätze dieses Programms konnten nirgends gespeichert werden: Die Änderungen "
                            "seit dem letzten Speichern fehlen.");
  }
  return text;
}

// Notes for other data folders are left in place. An error while reading the folder ends the scan
// with the notes found so far. The result is sorted oldest first; a note without "Zeit" reads as
// time 0 and comes first.
std::vector<std::pair<fs::path, UnsavedEnd>> UnsavedEndsOf(const fs::path& rescueFolder, const fs::path& dataFolder) {
  std::vector<std::pair<fs::path, UnsavedEnd>> ends;
  std::error_code ec;
  for (fs::directory_iterator it(rescueFolder, ec), last; !ec && it != last; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kNotePrefix) || !name.ends_with(".ini")) continue;
    UnsavedEnd end;
    end.dataFolder = platform::GetPrivateProfileString(kSection, "Datenordner", "", 4096, it->path());
    // A note without a data folder cannot be matched to any folder and is passed over.
    if (end.dataFolder.empty() || !SameFolder(end.dataFolder, dataFolder)) continue;
    end.when = std::atoll(platform::GetPrivateProfileString(kSection, "Zeit", "0", 64, it->path()).c_str());
    end.recordsFile = platform::GetPrivateProfileString(kSection, "Datei", "", 4096, it->path());
    end.cause = platform::GetPrivateProfileString(kSection, "Ursache", "", 4096, it->path());
    end.reason = platform::GetPrivateProfileString(kSection, "Grund", "", 4096, it->path());
    ends.emplace_back(it->path(), end);
  }
  std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.second.when < b.second.when; });
  return ends;
}

namespace {

// The records that their month's file in the archive folder holds as they
// are, by that file.
std::map<fs::path, std::vector<const CVersuch*>> StillInMonthFiles(const std::vector<const CVersuch*>& candidates,
                                                                   const fs::path& archiveFolder) {
  // An empty archive folder gives no files. Candidates are grouped by month, so each month file is
  // read at most once. A name that is not a month file, or a file that cannot be read, drops that
  // month's candidates.
  std::map<fs::path, std::vector<const CVersuch*>> inFiles;
  if (archiveFolder.empty()) return inFiles;
  std::map<std::string, std::vector<const CVersuch*>> byMonth;
  for (const CVersuch* record : candidates) byMonth[MonthKey(*record)].push_back(record);
  for (const auto& [month, records] : byMonth) {
    const fs::path file = archiveFolder / MonthFileName(month);
    if (!IsMonthFileName(file.filename().string())) continue;
    std::optional<std::string> bytes = platform::ReadFileBytes(file, platform::FileKind::kLarge, nullptr, false);
    if (!bytes) continue;
    const RecordDocument document = ReadRecordFileBytes(std::move(*bytes), kArchiveRoot, {});
    std::map<std::string, const CVersuch*> inFile;
    // Records of the file are indexed by id. A candidate counts only when its id is there and
    // SameAsRead holds for the two records.
    for (const auto& record : document.records) inFile.emplace(record->GetValue(0, 0), record.get());
    for (const CVersuch* record : records) {
      const auto found = inFile.find(record->GetValue(0, 0));
      if (found != inFile.end() && SameAsRead(*record, *found->second)) inFiles[file].push_back(record);
    }
  }
  return inFiles;
}

}  // namespace

// "kept" holds the program's records written at the end; "loaded" holds what the data folder gave
// now. Null entries of "loaded" are skipped.
std::string UnsavedRecordsText(const RecordList& kept, const std::vector<const CVersuch*>& loaded,
                               const fs::path& archiveFolder, const StepOfMonth& stepOf) {
  std::map<std::string, const CVersuch*> byId;
  for (const CVersuch* record : loaded)
    if (record) byId.emplace(record->GetValue(0, 0), record);
  std::set<std::string> keptIds;
  for (const auto& record : kept) keptIds.insert(record->GetValue(0, 0));
  // Missing from the folder, or held there but no longer by the program:
  // either may be what its month's file holds.
  std::vector<const CVersuch*> inOnePlace;
  for (const auto& record : kept)
    if (!byId.count(record->GetValue(0, 0))) inOnePlace.push_back(record.get());
  for (const auto& [id, record] : byId)
    if (!keptIds.count(id)) inOnePlace.push_back(record);

  std::string text;
  auto paragraph = [&text](const std::string& more) { text += (text.empty() ? "" : "\n") + more; };
  std::set<const CVersuch*> inAFile;
  // Each month file that still holds some of these records gets its own paragraphs.
  for (const auto& [file, records] : StillInMonthFiles(inOnePlace, archiveFolder)) {
    const std::string month = MonthKey(*records.front());
    const UnfinishedStep step = stepOf ? stepOf(month) : UnfinishedStep::kUnknown;
    // The folder's records are in the file as archived, unless the program
    // had them deleted after a dearchiving that left the file.
    std::vector<std::string> missing, archived;
    for (const CVersuch* record : records) {
      // A candidate whose id is in "kept" came from the program and is missing in the folder. A
      // candidate from the folder that the program no longer held is told here only when the
      // month's step is kArchived; otherwise it is left for the deleted list below.
      const bool isMissing = keptIds.count(record->GetValue(0, 0)) > 0;
      if (!isMissing && step != UnfinishedStep::kArchived) continue;
      (isMissing ? missing : archived).push_back(record->GetValue(basicpart::kTestNumber));
      inAFile.insert(record);
    }
    const std::string shown = MonthOfYear(month, "/");
    // The text depends on the step. If the month is archived, dearchiving brings the records back;
    // otherwise the dearchiving was not saved and has to be repeated.
    if (!missing.empty())
      paragraph(StrFilled(step == UnfinishedStep::kArchived
                              ? TranslateString(68362, "%s Datensätze fehlen im Datenordner, stehen aber noch so in "
                                                       "der Archivdatei\n%s\n(dearchivieren Sie den Monat %s, um sie in "
                                                       "den Datenordner zu übernehmen): %s")
                              : TranslateString(68340, "%s Datensätze fehlen im Datenordner, stehen aber noch so in "
                                                       "der Archivdatei\n%s\n(sie wurden dearchiviert, aber nicht "
                                                       "gespeichert; dearchivieren Sie den Monat %s erneut): %s"),
                          {std::to_string(missing.size()), file.string(), shown, Names(missing)}));
    if (!archived.empty())
      paragraph(StrFilled(TranslateString(68363, "%s Datensätze stehen noch im Datenordner und so in der "
                                                 "Archivdatei\n%s\n(der Monat %s wurde archiviert, data.db danach "
                                                 "aber nicht mehr ohne sie gespeichert. Dearchivieren Sie ihn, dabei "
                                                 "wird die Archivdatei gelöscht, und archivieren Sie ihn dann "
                                                 "erneut): %s"),
                          {std::to_string(archived.size()), file.string(), shown, Names(archived)}));
  }

  // This second pass leaves out every record already told by way of a month file.
  std::vector<std::string> changed, deleted, changedThere;
  for (const auto& record : kept) {
    const auto found = byId.find(record->GetValue(0, 0));
    if (found == byId.end()) {
      // A kept record the folder lacks, and that no month file explains, is listed as missing or
      // different.
      if (!inAFile.count(record.get())) changed.push_back(record->GetValue(basicpart::kTestNumber));
      continue;
    }
    if (Fields(*found->second) != Fields(*record)) {
      // A later date of the last change in the folder: changed there since.
      const std::string there = found->second->GetValue(basicpart::kLastChange);
      const std::string here = record->GetValue(basicpart::kLastChange);
      // The change date is compared as text, and only when the folder's value has eight
      // characters. A later value there means another writer changed the record. A shorter or
      // equal value there means the difference is counted as this program's change.
      if (there.size() == 8 && there > here)
        changedThere.push_back(record->GetValue(basicpart::kTestNumber) + " (" + FormatGermanDate(there) + ", " +
                               TranslateString(68342, "hier") + " " + (here.empty() ? "-" : FormatGermanDate(here)) +
                               ")");
      else
        changed.push_back(record->GetValue(basicpart::kTestNumber));
    }
    // Matched ids are erased, so what remains in byId are folder records the program no longer
    // had.
    byId.erase(found);
  }
  for (const auto& [id, record] : byId)
    if (!inAFile.count(record)) deleted.push_back(record->GetValue(basicpart::kTestNumber));
  // The paragraphs follow in a fixed order: month files, changed elsewhere, missing or different,
  // deleted.
  if (!changedThere.empty())
    paragraph(StrFilled(TranslateString(68341, "%s Datensätze hat seitdem ein anderer Rechner oder ein anderes "
                                               "Programm geändert (ihr Änderungsdatum im Datenordner ist neuer): %s"),
                        {std::to_string(changedThere.size()), Names(changedThere)}));
  if (!changed.empty()) {
    std::string more = TranslateString(69811, "%1 Datensätze fehlen im Datenordner oder sind dort anders: %2");
    StrReplace(more, "%1", std::to_string(changed.size()), false);
    StrReplace(more, "%2", Names(changed), false);
    paragraph(more);
  }
  if (!deleted.empty()) {
    std::string more = TranslateString(69812, "%1 Datensätze waren im Programm gelöscht und stehen noch im Datenordner: %2");
    StrReplace(more, "%1", std::to_string(deleted.size()), false);
    StrReplace(more, "%2", Names(deleted), false);
    paragraph(more);
  }
  return text;
}

namespace {

// The files this computer put beside "data.db" since it was last saved
// (both times by the clock of the folder's file system), but those named.
std::vector<RecordFilePutAside> UntoldFilesPutAside(const fs::path& dataFolder, const std::vector<fs::path>& told) {
  // If "data.db" has no stamp, every put-aside file that has one counts as newer. A file without a
  // stamp is skipped.
  std::vector<RecordFilePutAside> untold;
  const auto saved = platform::StampOf(dataFolder / kRecordFileName);
  for (const RecordFilePutAside& aside : RecordFilesPutAsideBy(dataFolder, platform::HostName())) {
    const auto stamp = platform::StampOf(aside.file);
    if (!stamp || (saved && stamp->modifiedNs <= saved->modifiedNs)) continue;
    // Files the notes already named are left out. An error while comparing two paths counts as a
    // different file.
    if (std::any_of(told.begin(), told.end(), [&](const fs::path& file) {
          std::error_code ec;
          return fs::equivalent(file, aside.file, ec);
        }))
      continue;
    untold.push_back(aside);
  }
  return untold;
}

// The comparison is added only when the records file still exists. The closing sentence and the
// single warning box come in every case.
void TellWithRecords(std::string text, const fs::path& recordsFile, const std::vector<const CVersuch*>& loaded,
                     const fs::path& archiveFolder, const StepOfMonth& stepOf) {
  if (!recordsFile.empty() && platform::FileExists(recordsFile)) {
    RecordList kept;
    ReadRecordFile(recordsFile, kept);
    const std::string unsaved = UnsavedRecordsText(kept, loaded, archiveFolder, stepOf);
    if (!unsaved.empty()) text += "\n" + unsaved;
  }
  text += "\n\n" + TranslateString(69815, "Geladen wurde, was der Datenordner enthält.");
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

void TellUnsavedEnds(const fs::path& rescueFolder, const fs::path& dataFolder,
                     const std::vector<const CVersuch*>& loaded, const fs::path& archiveFolder,
                     const StepOfMonth& stepOf) {
  std::vector<fs::path> told;
  // Each note is deleted after its box, so it is told only once. The file it named is remembered
  // so the put-aside pass below does not tell about it again.
  for (const auto& [note, end] : UnsavedEndsOf(rescueFolder, dataFolder)) {
    TellWithRecords(UnsavedEndText(end), end.recordsFile, loaded, archiveFolder, stepOf);
    if (!end.recordsFile.empty()) told.push_back(end.recordsFile);
    platform::DeleteFile(note);
  }
  // These files were put aside without a note, for example by an attended save; each one gets the
  // same comparison as a note.
  for (const RecordFilePutAside& aside : UntoldFilesPutAside(dataFolder, told)) {
    std::string text = TranslateString(69823,
                                       "Am %1 konnten die Datensätze dieses Rechners nicht in den Datenordner\n%2\n"
                                       "gespeichert werden. Sie wurden daneben gespeichert als\n%3\nSeitdem wurde "
                                       "data.db nicht mehr gespeichert.");
    StrReplace(text, "%1", platform::FormatLocalTime("%d.%m.%Y %H:%M:%S", aside.when), false);
    StrReplace(text, "%2", dataFolder.string(), false);
    StrReplace(text, "%3", aside.file.string(), false);
    TellWithRecords(text, aside.file, loaded, archiveFolder, stepOf);
  }
}
