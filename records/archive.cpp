/*
 * Builds the names, counts, texts and result strings for archiving records by month into XML files
 * and taking them back. A month key is six characters, year then month, cut from the start of a
 * record's sampling date. ArchiveEntries lists the months on offer, and NotOfferedForArchive lists
 * the records left out. Each month's outcome is kept as a string of '|'-separated fields (key,
 * state, then details) made by the *Result functions. ArchiveProtocol, DearchiveProtocol and the
 * *Note functions later read those fields back to write the report for the user.
 */
#include "records/archive.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unordered_map>

#include "i18n/translation.h"
#include "platform/files.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "records/transfer.h"
#include "records/versuch.h"

namespace {

// A month file is named arch_YYYYMM.xml: 5 + 6 + 4 = 15 characters, the length IsMonthFileName
// checks.
constexpr std::string_view kMonthFilePrefix = "arch_";
constexpr std::string_view kMonthFileSuffix = ".xml";

}  // namespace

// Turns "202403" into "03/2024" with separator "/"; a key shorter than two characters is taken
// whole as the month, and substr(0, 4) takes what there is.
std::string MonthOfYear(std::string_view key, std::string_view separator) {
  const std::string_view month = key.size() >= 2 ? key.substr(key.size() - 2) : key;
  return std::string(month) + std::string(separator) + std::string(key.substr(0, 4));
}

// Both keys are prefixes of the sampling date-time, so a short or missing date gives a short key,
// which NotOfferedForArchive treats as a record without a date.
std::string MonthKey(const CVersuch& record) { return record.GetSamplingDateTime().substr(0, 6); }

std::string YearKey(const CVersuch& record) { return record.GetSamplingDateTime().substr(0, 4); }

// Counts the records per month and per year, then lists, from kFirstArchiveYear to
// kLastArchiveYear, each year that has records as "YYYY|count", followed by its months in calendar
// order as "YYYYMM|count". Keys outside that range, or not made of digits, never appear.
std::vector<std::string> ArchiveEntries(const std::vector<const CVersuch*>& records) {
  std::unordered_map<std::string, int> months;
  std::unordered_map<std::string, int> years;
  for (const CVersuch* record : records) {
    if (!record) continue;
    const std::string dateTime = record->GetSamplingDateTime();
    ++months[dateTime.substr(0, 6)];
    ++years[dateTime.substr(0, 4)];
  }
  std::vector<std::string> entries;
  // A year's count includes its records whose month part is not 01 to 12, so it can exceed the sum
  // of the months listed under it.
  for (int year = kFirstArchiveYear; year <= kLastArchiveYear; ++year) {
    const std::string yearKey = std::to_string(year);
    auto y = years.find(yearKey);
    if (y == years.end()) continue;
    entries.push_back(yearKey + "|" + std::to_string(y->second));
    for (int month = 1; month <= 12; ++month) {
      const std::string monthKey = yearKey + (month < 10 ? "0" : "") + std::to_string(month);
      auto m = months.find(monthKey);
      if (m != months.end()) entries.push_back(monthKey + "|" + std::to_string(m->second));
    }
  }
  return entries;
}

// Sorts out, by test number, the records that ArchiveEntries leaves out: those whose date has no
// valid month, and those whose year falls outside the archive years.
RecordsNotOffered NotOfferedForArchive(const std::vector<const CVersuch*>& records) {
  RecordsNotOffered out;
  for (const CVersuch* record : records) {
    if (!record) continue;
    const std::string month = MonthKey(*record);
    const std::string number = record->GetValue(basicpart::kTestNumber);
    // The digit test keeps stoi from throwing on a key such as "2024-0"; all_of on an empty key is
    // true, but the size check then gives 0.
    const bool digits = std::all_of(month.begin(), month.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int monthNumber = month.size() == 6 && digits ? std::stoi(month.substr(4)) : 0;
    // A month outside 1 to 12, which includes the 0 from a short or non-digit key, counts as
    // having no date.
    if (monthNumber < 1 || monthNumber > 12) {
      out.withoutDate.push_back(number);
      continue;
    }
    const int year = std::stoi(month.substr(0, 4));
    // The year goes in brackets after the test number, as "number (YYYY)".
    if (year < kFirstArchiveYear || year > kLastArchiveYear) out.outsideYears.push_back(number + " (" + month.substr(0, 4) + ")");
  }
  return out;
}

std::string NotOfferedText(const RecordsNotOffered& records) {
  // Gives nothing when every record is offered.
  if (records.count() == 0) return "";
  std::string text = records.count() == 1
                         ? TranslateString(69543, "1 Prüfnummer gehört keinem Monat von %d bis %d an und wird nicht "
                                                  "angeboten:")
                         : TranslateString(69544, "%n Prüfnummern gehören keinem Monat von %d bis %d an und werden "
                                                  "nicht angeboten:");
  // The first %d is for the first year and the second %d for the last, so the two replacements
  // below keep this order.
  StrReplace(text, "%n", std::to_string(records.count()), false);
  StrReplace(text, "%d", std::to_string(kFirstArchiveYear), false);
  StrReplace(text, "%d", std::to_string(kLastArchiveYear), false);
  if (!records.withoutDate.empty())
    text += "\n" + TranslateString(69545, "ohne Entnahmedatum:") + " " + ListWithRest(records.withoutDate, 10);
  if (!records.outsideYears.empty()) {
    std::string outside = TranslateString(69547, "Entnahmejahr vor %d oder nach %d:");
    StrReplace(outside, "%d", std::to_string(kFirstArchiveYear), false);
    StrReplace(outside, "%d", std::to_string(kLastArchiveYear), false);
    text += "\n" + outside + " " + ListWithRest(records.outsideYears, 10);
  }
  return text + "\n" + TranslateString(69548, "Bitte das Entnahmedatum in den Grunddaten berichtigen.");
}

std::string MonthFileName(std::string_view month) {
  return std::string(kMonthFilePrefix) + std::string(month) + std::string(kMonthFileSuffix);
}

// Checks only the length and the fixed prefix and suffix, not that the six characters in between
// are digits.
bool IsMonthFileName(std::string_view name) {
  return name.size() == 15 && name.substr(0, kMonthFilePrefix.size()) == kMonthFilePrefix &&
         name.substr(name.size() - kMonthFileSuffix.size()) == kMonthFileSuffix;
}

// The first name has no number; from 2 on, "_2", "_3", … go before the suffix.
std::string NotTakenFileName(std::string_view month, int number) {
  return std::string(kMonthFilePrefix) + std::string(month) + "_nicht_dearchiviert" +
         (number > 1 ? "_" + std::to_string(number) : "") + std::string(kMonthFileSuffix);
}

std::filesystem::path WriteNotTakenFile(const std::filesystem::path& folder, std::string_view month,
                                        const std::vector<std::string>& elements, std::string_view created) {
  // An earlier dearchiving's file stays as it is: the next free name is taken.
  constexpr int kNames = 1000;
  // A name already taken is skipped. A failed write that leaves no file says nothing about the
  // name, so the search ends with an empty path instead of trying the remaining names. A failed
  // write after which the name is taken goes on to the next number.
  for (int number = 1; number <= kNames; ++number) {
    const std::filesystem::path file = folder / NotTakenFileName(month, number);
    if (platform::PathTaken(file)) continue;
    if (CreateTransferFileOfElements(file, elements, created)) return file;
    if (!platform::PathTaken(file)) return {};
  }
  return {};
}

std::vector<std::string> MonthFileKeys(const std::filesystem::path& folder) {
  std::vector<std::string> keys;
  std::error_code ec;
  // Errors end the listing quietly: a folder that cannot be opened gives an empty list, and a
  // failed step keeps what was found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    // Only regular files count; a type that cannot be read counts as not a file.
    if (IsMonthFileName(name) && it->is_regular_file(typeError))
      keys.push_back(name.substr(kMonthFilePrefix.size(), 6));
  }
  // The keys have a fixed width, so for keys of digits the string order is the date order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::optional<CPlantIdentity> MonthFileWriter(const std::filesystem::path& file) {
  // The root's start tag stands in the first lines; a file is never read
  // whole for it.
  constexpr size_t kHead = 4096;
  const std::optional<std::string> head = platform::ReadFileHead(file, kHead);
  if (!head) return std::nullopt;
  return ArchiveWriterOf(*head);
}

// Only the two numbers decide; the plant name is not compared.
bool SamePlant(const CPlantIdentity& a, const CPlantIdentity& b) {
  return a.operatorNumber == b.operatorNumber && a.plantNumber == b.plantNumber;
}

bool HasPlantNumbers(const CPlantIdentity& plant) {
  return !plant.operatorNumber.empty() || !plant.plantNumber.empty();
}

// A writer that cannot be read, or an own plant without any numbers, never counts as another
// plant.
bool IsOtherPlant(const std::optional<CPlantIdentity>& writer, const CPlantIdentity& own) {
  return writer && HasPlantNumbers(own) && !SamePlant(*writer, own);
}

std::string PlantText(const CPlantIdentity& plant) {
  return "„" + plant.plantName + "“ (" + plant.operatorNumber + "-" + plant.plantNumber + ")";
}

// Reads the head of each month file and keeps each other writer once, by SamePlant, in the order
// of the first month it appears in.
std::vector<CPlantIdentity> OtherPlantsArchivingIn(const std::filesystem::path& folder, const CPlantIdentity& own) {
  std::vector<CPlantIdentity> others;
  for (const std::string& month : MonthFileKeys(folder)) {
    const std::optional<CPlantIdentity> writer = MonthFileWriter(folder / MonthFileName(month));
    if (!IsOtherPlant(writer, own)) continue;
    if (std::none_of(others.begin(), others.end(), [&](const CPlantIdentity& p) { return SamePlant(p, *writer); }))
      others.push_back(*writer);
  }
  return others;
}

// Gives nothing for a folder that only this plant uses; otherwise the folder and the other plants,
// joined by commas, fill the two %s.
std::string SharedArchiveFolderText(const std::filesystem::path& folder, const std::vector<CPlantIdentity>& others) {
  if (others.empty()) return "";
  std::string plants;
  for (const CPlantIdentity& plant : others) plants += (plants.empty() ? "" : ", ") + PlantText(plant);
  return StrFilled(TranslateString(68300, "Im Archivordner\n%s\nliegen auch Archivdateien eines anderen Werks: %s.\n"
                                          "Jedes Werk braucht einen eigenen Archivordner: Die Archivdateien tragen nur\n"
                                          "den Monat im Namen, und ein Werk dearchiviert die Monate eines anderen "
                                          "nicht.\nWählen Sie unter „Einstellungen“, „Allgemeine Einstellungen“ bei\n"
                                          "„Archivierung“ einen Ordner, den kein anderes Werk benutzt."),
                   {folder.string(), plants});
}

// The loop ends at the first field that comes back empty, and a month that is already listed is
// kept only once, in first-seen order.
std::vector<std::string> MonthsOf(std::string_view value) {
  std::vector<std::string> months;
  for (int i = 0;; ++i) {
    std::string month = StrGetField(std::string(value), ',', i);
    if (month.empty()) break;
    if (std::find(months.begin(), months.end(), month) == months.end()) months.push_back(std::move(month));
  }
  return months;
}

// Joins the months with commas, in the order given; MonthsOf reads this value back.
std::string MonthsValue(const std::vector<std::string>& months) {
  std::string value;
  for (const std::string& month : months) value += (value.empty() ? "" : ",") + month;
  return value;
}

namespace {

// The line that says what did not end of the month's step, with its line
// break before it; "" for a step not known.
std::string UnfinishedStepLine(std::string_view month, UnfinishedStep step) {
  const std::string shown = MonthOfYear(month, "/");
  // A known step adds its sentence; kUnknown adds no line.
  if (step == UnfinishedStep::kArchived)
    return "\n" + StrFilled(TranslateString(68303, "Das Archivieren des Monats %s wurde nicht abgeschlossen: data.db "
                                            "wurde danach nicht mehr ohne sie gespeichert."),
                     {shown});
  if (step == UnfinishedStep::kDearchived)
    return "\n" + StrFilled(TranslateString(68304, "Das Dearchivieren des Monats %s wurde nicht abgeschlossen: die "
                                            "Archivdatei wurde danach nicht gelöscht."),
                     {shown});
  return "";
}

}  // namespace

std::string MonthFileUnreadText(const std::filesystem::path& file, std::string_view month, UnfinishedStep step) {
  std::string text = StrFilled(TranslateString(68360, "Die Archivdatei\n%s\nkann nicht gelesen werden (der "
                                                      "Archivordner ist nicht erreichbar, oder die Datei ist gesperrt "
                                                      "oder beschädigt)."),
                               {file.string()});
  // Says the file cannot be read, then which step was left unfinished, then that a later start
  // will check again.
  return text + UnfinishedStepLine(month, step) + "\n" +
         TranslateString(68361, "Ob Prüfnummern der Übersicht auch in ihr stehen, sagt ein späterer Start, der sie "
                                "lesen kann.");
}

std::string RecordsInBothText(const std::vector<std::string>& numbers, const std::filesystem::path& file,
                              std::string_view month, UnfinishedStep step) {
  // The month is shown as MM/YYYY in the advice to dearchive it.
  const std::string shown = MonthOfYear(month, "/");
  std::string text = StrFilled(TranslateString(68302, "Diese Prüfnummern stehen in der Übersicht und zugleich in der "
                                                      "Archivdatei\n%s\n%s"),
                               {file.string(), ListWithRest(numbers, 12)});
  return text + UnfinishedStepLine(month, step) + "\n" +
         StrFilled(TranslateString(68305, "Damit jede Prüfnummer nur an einer Stelle steht, dearchivieren Sie den Monat "
                                          "%s („Datei“, „Dearchivieren“): Prüfnummern, die in der Übersicht so stehen "
                                          "wie in der Archivdatei, werden dabei übersprungen, die übrigen übernommen, "
                                          "und die Archivdatei wird gelöscht. Danach kann der Monat wieder archiviert "
                                          "werden."),
                   {shown});
}

// A result is "key|state"; the other makers append further fields after it.
std::string ArchiveResult(std::string_view month, std::string_view state) {
  return std::string(month) + "|" + std::string(state);
}

// The step is stored as its enum number in field 2, which ArchiveLeftoverNote compares as text.
std::string ArchiveLeftoverResult(std::string_view month, UnfinishedStep step) {
  return ArchiveResult(month, kArchiveLeftover) + "|" + std::to_string(static_cast<int>(step));
}

// The plant text fills field 2 and what follows; MonthFailureNote reads it with EntryRest, so a
// '|' inside the plant text survives.
std::string OtherPlantsFileResult(std::string_view month, const CPlantIdentity& plant) {
  return ArchiveResult(month, kOtherPlantsFile) + "|" + PlantText(plant);
}

// Maps an errno from writing a month file to a cause that the report explains; any other errno
// stays kUnknown, which gets the general I/O wording.
MonthFailure MonthFailureOfError(int error) {
  switch (error) {
    case ENOSPC: return MonthFailure::kDiskFull;
    case EDQUOT: return MonthFailure::kQuotaUsedUp;
    case EACCES:
    case EPERM:
    case EROFS: return MonthFailure::kFolderNotWritable;
    case ENOENT:
    case ENOTDIR: return MonthFailure::kFolderMissing;
    default: return MonthFailure::kUnknown;
  }
}

// An unknown failure adds no code field; a computer name, when given, is appended as the last
// field, and the kDataFolderTaken paragraph reads it from field 3 on.
std::string MonthFailedResult(std::string_view month, MonthFailure failure, std::string_view computer) {
  std::string entry = ArchiveResult(month, kArchiveWriteFailed);
  if (failure != MonthFailure::kUnknown) entry += "|" + std::to_string(static_cast<int>(failure));
  if (!computer.empty()) entry += "|" + std::string(computer);
  return entry;
}

namespace {

// Accepts only a single digit from 0 up to the number of kDataFolderFull; anything else, an empty
// field included, becomes the value 0.
MonthFailure FailureOfEntry(const std::string& entry) {
  const std::string code = StrGetField(entry, '|', 2);
  const int last = static_cast<int>(MonthFailure::kDataFolderFull);
  const int value = code.size() == 1 && code[0] >= '0' && code[0] <= '0' + last ? code[0] - '0' : 0;
  return static_cast<MonthFailure>(value);
}

// What is left of the entry after its first `parts` parts ("|" and all).
std::string EntryRest(const std::string& entry, int parts) {
  size_t at = 0;
  for (int i = 0; i < parts && at != std::string::npos; ++i) {
    at = entry.find('|', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? std::string() : entry.substr(at);
}

// The protocol's word on a month that was not archived or dearchived; empty
// for an entry of another state.
std::string RefusedStateText(const std::string& entry) {
  // kOtherPlantsFile is checked first, since it carries no failure code.
  const std::string state = StrGetField(entry, '|', 1);
  if (state == kOtherPlantsFile) return TranslateString(68316, "NEIN, Datei eines anderen Werks");
  if (state != kArchiveWriteFailed) return "";
  switch (FailureOfEntry(entry)) {
    case MonthFailure::kUnknown: break;
    case MonthFailure::kDiskFull: return TranslateString(68310, "NEIN, Datenträger voll");
    case MonthFailure::kQuotaUsedUp: return TranslateString(68311, "NEIN, Speicherkontingent erschöpft");
    case MonthFailure::kFolderNotWritable: return TranslateString(68312, "NEIN, Archivordner schreibgeschützt");
    case MonthFailure::kFolderMissing: return TranslateString(68313, "NEIN, Archivordner fehlt");
    case MonthFailure::kDataFolderNotWritable: return TranslateString(68314, "NEIN, Datenordner schreibgeschützt");
    case MonthFailure::kDataFolderTaken: return TranslateString(68315, "NEIN, Datenordner bei anderem Rechner");
    case MonthFailure::kDataFolderFull: return TranslateString(68317, "NEIN, Datenträger des Datenordners voll");
  }
  // kUnknown ends here, with the general I/O wording.
  return TranslateString(5198, "NEIN, I/O-Fehler");
}

}  // namespace

// Dearchive results put the added count where archive results put their state, so RefusedStateText
// finds no refusal in a count and DearchiveProtocol shows the numbers.
std::string DearchiveResult(std::string_view month, int added, int skipped) {
  return std::string(month) + "|" + std::to_string(added) + "|" + std::to_string(skipped);
}

// footnote is only ever set to true, never reset; a state that none of the branches knows leaves
// the column empty.
std::string ArchiveProtocol(const std::vector<std::string>& results, bool* footnote) {
  std::string text = TranslateString(5195, " Monat/Jahr | archiviert?");
  text += "\r\n------------+-----------------------------------\r\n";
  for (const std::string& entry : results) {
    const std::string key = StrGetField(entry, '|', 0);
    const std::string state = StrGetField(entry, '|', 1);
    std::string stateText;
    if (state == kArchived) {
      stateText = TranslateString(6000, "ja");
    } else if (state == kArchiveExists) {
      stateText = TranslateString(5197, "NEIN, siehe 1) unten");
      if (footnote) *footnote = true;
    } else if (state == kArchiveWriteFailed || state == kOtherPlantsFile) {
      stateText = RefusedStateText(entry);
    } else if (state == kArchiveLeftover) {
      stateText = TranslateString(63500, "NEIN, siehe 2) unten");
    }
    text += " " + MonthOfYear(key, "/") + "    | " + stateText + "\r\n";
  }
  return text;
}

// A month refused for a reason gets its refusal text in place of the two counts.
std::string DearchiveProtocol(const std::vector<std::string>& results) {
  std::string text = TranslateString(5201, "            | Anzahl der      | Anzahl der nicht") + "\r\n";
  text += TranslateString(5202, " Monat/Jahr | dearchivierten  | dearchivierten") + "\r\n";
  text += TranslateString(5203, "            | Prüfnummern     | Prüfnummern") + "\r\n";
  text += "------------+-----------------+-----------------\r\n";
  for (const std::string& entry : results) {
    const std::string key = StrGetField(entry, '|', 0);
    if (const std::string refused = RefusedStateText(entry); !refused.empty()) {
      text += " " + MonthOfYear(key, "/") + "    | " + refused + "\r\n";
      continue;
    }
    std::string added = StrGetField(entry, '|', 1);
    // Pads the added count to five characters so that the skipped count lines up under its
    // heading.
    if (added.size() < 5) added.resize(5, ' ');
    text += " " + MonthOfYear(key, "/") + "    | " + added + "           | " + StrGetField(entry, '|', 2) + "\r\n";
  }
  return text;
}

namespace {

// A translated text with its "\n" line ends replaced.
std::string WithLineEnds(std::string text, std::string_view lineEnd) {
  StrReplace(text, "\n", std::string(lineEnd));
  return text;
}

}  // namespace

// Lists each leftover month file under the heading for how it came to be left.
std::string ArchiveLeftoverNote(const std::vector<std::string>& results, const std::filesystem::path& folder) {
  // One paragraph for each way the months came to be in both places.
  std::string text;
  // A fixed order, so the paragraphs come as archived, dearchived, unknown, whatever the order of
  // the months; the step field is matched by its number as text.
  for (const UnfinishedStep step : {UnfinishedStep::kArchived, UnfinishedStep::kDearchived, UnfinishedStep::kUnknown}) {
    std::string files;
    for (const std::string& entry : results)
      if (StrGetField(entry, '|', 1) == kArchiveLeftover &&
          StrGetField(entry, '|', 2) == std::to_string(static_cast<int>(step)))
        files += "   " + (folder / MonthFileName(StrGetField(entry, '|', 0))).string() + "\r\n";
    if (files.empty()) continue;
    std::string heading;
    switch (step) {
      case UnfinishedStep::kArchived:
        heading = TranslateString(68306, "2) Diese Monate wurden archiviert, aber data.db wurde danach nicht "
                                         "gespeichert:\n   Ihre Prüfnummern stehen in der Übersicht und in der "
                                         "Archivdatei. Dearchivieren\n   Sie den Monat (die Datei wird dabei "
                                         "gelöscht) und archivieren Sie ihn dann erneut:");
        break;
      case UnfinishedStep::kDearchived:
        heading = TranslateString(63501, "2) Diese Archivdateien wurden dearchiviert, konnten aber nicht gelöscht "
                                         "werden.\n   Ihre Prüfnummern stehen in der Übersicht. Erst wenn die "
                                         "Datei gelöscht ist,\n   kann der Monat wieder archiviert werden:");
        break;
      case UnfinishedStep::kUnknown:
        heading = TranslateString(68307, "2) Diese Archivdateien enthalten nur Prüfnummern, die auch in der "
                                         "Übersicht stehen.\n   Dearchivieren Sie den Monat (die Datei wird dabei "
                                         "gelöscht); danach kann er\n   wieder archiviert werden:");
        break;
    }
    // Translations end their lines with \n, while the report uses CR LF throughout.
    text += "\r\n" + WithLineEnds(heading, "\r\n") + "\r\n" + files;
  }
  return text;
}

// Explains once each cause behind the months that failed, then lists the month files that belong
// to other plants.
std::string MonthFailureNote(const std::vector<std::string>& results, const std::filesystem::path& archiveFolder,
                             const std::filesystem::path& dataFolder) {
  // Each cause once, in the order of the months.
  std::vector<MonthFailure> told;
  std::string text;
  std::string otherFiles;
  const std::string indent = "   ";
  auto folderLine = [&indent](const std::filesystem::path& folder) { return indent + folder.string(); };
  for (const std::string& entry : results) {
    const std::string state = StrGetField(entry, '|', 1);
    // Other plants' files are gathered for a single closing paragraph instead of a paragraph each.
    if (state == kOtherPlantsFile) {
      otherFiles += indent + MonthOfYear(StrGetField(entry, '|', 0), "/") + ": " +
                    (archiveFolder / MonthFileName(StrGetField(entry, '|', 0))).string() + ", " + EntryRest(entry, 2) +
                    "\r\n";
      continue;
    }
    if (state != kArchiveWriteFailed) continue;
    const MonthFailure failure = FailureOfEntry(entry);
    // kUnknown gets no paragraph; its line in the protocol already reads as an I/O error.
    if (failure == MonthFailure::kUnknown || std::find(told.begin(), told.end(), failure) != told.end()) continue;
    told.push_back(failure);
    std::string paragraph;
    switch (failure) {
      case MonthFailure::kUnknown:
        break;
      case MonthFailure::kDiskFull:
      case MonthFailure::kQuotaUsedUp:
        paragraph = StrFilled(TranslateString(68321, "Im Archivordner\n%s\nkonnte die Archivdatei nicht geschrieben "
                                                     "werden: %s"),
                              {folderLine(archiveFolder), DiskFullText(failure == MonthFailure::kDiskFull ? ENOSPC : EDQUOT)});
        break;
      case MonthFailure::kFolderNotWritable:
        paragraph = StrFilled(TranslateString(68322, "In den Archivordner\n%s\ndarf Pravik nicht schreiben (er ist "
                                                     "schreibgeschützt, oder Ihnen fehlt das Schreibrecht)."),
                              {folderLine(archiveFolder)});
        break;
      case MonthFailure::kFolderMissing:
        paragraph = StrFilled(TranslateString(68323, "Den Archivordner\n%s\ngibt es nicht. Wählen Sie ihn unter "
                                                     "„Einstellungen“, „Allgemeine Einstellungen“, „Archivierung“."),
                              {folderLine(archiveFolder)});
        break;
      case MonthFailure::kDataFolderNotWritable:
        paragraph = StrFilled(TranslateString(68324, "In den Datenordner\n%s\ndarf Pravik nicht schreiben: data.db "
                                                     "könnte danach nicht gespeichert werden,\ndeshalb blieb jeder "
                                                     "Monat, wie er war."),
                              {folderLine(dataFolder)});
        break;
      case MonthFailure::kDataFolderFull:
        paragraph = StrFilled(TranslateString(68328, "Im Datenordner\n%s\nkann Pravik nichts schreiben: %s\ndata.db "
                                                     "könnte danach nicht gespeichert werden, deshalb blieb jeder Monat, "
                                                     "wie er war."),
                              {folderLine(dataFolder), DiskFullText(ENOSPC)});
        break;
      case MonthFailure::kDataFolderTaken:
        paragraph = StrFilled(TranslateString(68325, "Den Datenordner\n%s\nhat jetzt der Rechner %s geöffnet: data.db "
                                                     "könnte danach nicht gespeichert werden,\ndeshalb blieb jeder "
                                                     "Monat, wie er war."),
                              {folderLine(dataFolder), EntryRest(entry, 3)});
        break;
    }
    text += "\r\n" + WithLineEnds(paragraph, "\r\n") + "\r\n";
  }
  if (!otherFiles.empty())
    text += "\r\n" +
            WithLineEnds(TranslateString(68326, "Diese Archivdateien hat ein anderes Werk geschrieben; sie bleiben,\n"
                                                "wie sie sind:"),
                         "\r\n") +
            "\r\n" + otherFiles +
            WithLineEnds(TranslateString(68327, "Jedes Werk braucht einen eigenen Archivordner („Einstellungen“, "
                                                "„Allgemeine\nEinstellungen“, „Archivierung“)."),
                         "\r\n") +
            "\r\n";
  return text;
}

// The caller chooses the line end here, whereas the protocols always use CR LF.
std::string DearchiveLeftoverNote(const std::vector<std::filesystem::path>& files, std::string_view lineEnd) {
  if (files.empty()) return "";
  std::string text = WithLineEnds(TranslateString(63502, "Diese Archivdateien konnten nicht gelöscht werden. Ihre "
                                                         "Prüfnummern stehen jetzt in data.db;\nbitte löschen Sie "
                                                         "die Dateien, bevor Sie diese Monate wieder archivieren:"),
                                  lineEnd);
  for (const std::filesystem::path& file : files) text += std::string(lineEnd) + "   " + file.string();
  return text + std::string(lineEnd);
}

std::string NotTakenNote(const std::vector<NotTakenFile>& files, std::string_view lineEnd) {
  std::string lines;
  for (const NotTakenFile& file : files)
    if (!file.file.empty()) lines += std::string(lineEnd) + "   " + MonthOfYear(file.month, "/") + ": " + file.file.string();
  if (lines.empty()) return "";
  return WithLineEnds(TranslateString(69483, "Die nicht dearchivierten Datensätze (siehe Hinweise) stehen jetzt je Monat "
                                             "in einer Übertragungsdatei.\n„Importieren“ übernimmt einen davon, sobald "
                                             "seine Datensatz-ID nicht mehr in der Übersicht steht:"),
                      lineEnd) +
         lines + std::string(lineEnd);
}

std::string NotTakenFailedNote(const std::vector<NotTakenFile>& files, std::string_view lineEnd) {
  std::string lines;
  for (const NotTakenFile& file : files)
    if (file.file.empty()) lines += std::string(lineEnd) + "   " + file.monthFile.string();
  if (lines.empty()) return "";
  return WithLineEnds(TranslateString(69484, "Die nicht dearchivierten Datensätze konnten nicht in eine eigene Datei "
                                             "geschrieben werden,\ndeshalb bleiben diese Archivdateien erhalten:"),
                      lineEnd) +
         lines + std::string(lineEnd);
}
