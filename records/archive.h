#pragma once
// Monthly archive files: which months a list of records offers, the month
// files "arch_YYYYMM.xml" of an archive folder, and the protocols of the
// archive and dearchive commands. The documents themselves: transfer.h.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/plantidentity.h"

class CVersuch;

// The first six characters of the sampling date-time (field 1 part 11).
std::string MonthKey(const CVersuch& record);
// Its first four characters.
std::string YearKey(const CVersuch& record);

// The years whose months the archive offers; a sampling date typed into the
// basic data must lie in them.
inline constexpr int kFirstArchiveYear = 1998;
inline constexpr int kLastArchiveYear = 2065;

// The entries the archive dialog offers, in calendar order: for each year
// 1998 to 2065 that has records "YYYY|count", then for each of its months
// with records "YYYYMM|count". Records outside those years, or with a
// sampling date shorter than a month, are counted but never offered.
std::vector<std::string> ArchiveEntries(const std::vector<const CVersuch*>& records);

// The records no month of the archive dialog offers, by their test numbers.
struct RecordsNotOffered {
  // No sampling date that names a month (none, too short, month not 01..12).
  std::vector<std::string> withoutDate;
  // A sampling year before 1998 or after 2065: "test number (year)".
  std::vector<std::string> outsideYears;
  size_t count() const { return withoutDate.size() + outsideYears.size(); }
};
RecordsNotOffered NotOfferedForArchive(const std::vector<const CVersuch*>& records);
// What the archive dialog says of them, so that they can be found and
// corrected ("\n" line ends); "" when there are none.
std::string NotOfferedText(const RecordsNotOffered& records);

// A month key "YYYYMM" shown as "MM" + separator + "YYYY".
std::string MonthOfYear(std::string_view key, std::string_view separator);

// "arch_" + month key + ".xml".
std::string MonthFileName(std::string_view month);
// Exactly 15 characters, "arch_" first and ".xml" last (case-sensitive).
bool IsMonthFileName(std::string_view name);
// The month keys of the month files in the folder, in ascending text order
// (the keys are not checked to be digits).
std::vector<std::string> MonthFileKeys(const std::filesystem::path& folder);

// The transfer file into which a dearchiving puts the records of a month
// that it did not take: "arch_YYYYMM_nicht_dearchiviert.xml", from the
// second one on with "_2", "_3", ... before ".xml". No such name is a month
// file's name, so that no dearchiving offers or deletes it.
std::string NotTakenFileName(std::string_view month, int number);
// Writes the elements (RecordDocument::notTaken) as a transfer file under
// the first of those names that is free in the folder; its path, or empty
// when it could not be written.
std::filesystem::path WriteNotTakenFile(const std::filesystem::path& folder, std::string_view month,
                                        const std::vector<std::string>& elements, std::string_view created);

// A month's records that a dearchiving did not take, and where they went.
struct NotTakenFile {
  std::string month;
  std::filesystem::path file;       // the transfer file that holds them; empty: it could not be written
  std::filesystem::path monthFile;  // kept when `file` is empty
};
// What the dearchive protocol says of the files that hold them, and of the
// month files kept because they could not be written; empty without one.
// Lines end in `lineEnd`.
std::string NotTakenNote(const std::vector<NotTakenFile>& files, std::string_view lineEnd);
std::string NotTakenFailedNote(const std::vector<NotTakenFile>& files, std::string_view lineEnd);

// ---- the plant that wrote a month file

// The plant a month file names (ArchiveWriterOf its first bytes); nothing
// for a file without that mark or that cannot be read.
std::optional<CPlantIdentity> MonthFileWriter(const std::filesystem::path& file);
// One plant by its operator number and plant number, which begin its test
// numbers; its name may change.
bool SamePlant(const CPlantIdentity& a, const CPlantIdentity& b);
// Whether a month file of that mark is another plant's: never for a file
// without a mark (written before the mark: taken as this plant's), nor where
// no plant is open (nothing to tell them apart by).
bool IsOtherPlant(const std::optional<CPlantIdentity>& writer, const CPlantIdentity& own);
// Whether the plant can mark what it writes: it has a number.
bool HasPlantNumbers(const CPlantIdentity& plant);
// "„Werk Nord“ (78-56)".
std::string PlantText(const CPlantIdentity& plant);
// The other plants whose month files lie in the folder, each once, in the
// order of their months.
std::vector<CPlantIdentity> OtherPlantsArchivingIn(const std::filesystem::path& folder, const CPlantIdentity& own);
// What the settings and the archive protocol say of them, naming the folder
// ("\n" line ends); "" without one.
std::string SharedArchiveFolderText(const std::filesystem::path& folder, const std::vector<CPlantIdentity>& others);

// ---- months whose step did not end

// The months of an INI value ("202501,202503"), and the value of months.
std::vector<std::string> MonthsOf(std::string_view value);
std::string MonthsValue(const std::vector<std::string>& months);
// How a month came to be in the list and in its file at once, as far as
// the program knows: its archiving wrote the file but "data.db" was not
// saved after it, or its dearchiving took the records but the file was not
// deleted after the save.
enum class UnfinishedStep { kUnknown, kArchived, kDearchived };
// What the start says of records that the list and a month file hold both:
// their test numbers, the file, the step, and what to do; "\n" line ends.
std::string RecordsInBothText(const std::vector<std::string>& numbers, const std::filesystem::path& file,
                              std::string_view month, UnfinishedStep step);
// What the start says of such a month whose file it cannot read: the
// file, the step, and that a later start tells; "\n" line ends.
std::string MonthFileUnreadText(const std::filesystem::path& file, std::string_view month, UnfinishedStep step);

// ---- result entries of the month operations

std::string ArchiveResult(std::string_view month, std::string_view state);  // "YYYYMM|1", "|-1", "|-2"
std::string DearchiveResult(std::string_view month, int added, int skipped);
inline constexpr char kArchived[] = "1";
inline constexpr char kArchiveExists[] = "-1";
inline constexpr char kArchiveWriteFailed[] = "-2";
// The month's file exists and holds only records of the list: a step that
// did not end (the entry's third part the UnfinishedStep as a digit).
inline constexpr char kArchiveLeftover[] = "-3";
std::string ArchiveLeftoverResult(std::string_view month, UnfinishedStep step);
// The month's file is another plant's: not archived, not dearchived (the
// entry's third part names the plant).
inline constexpr char kOtherPlantsFile[] = "-4";
std::string OtherPlantsFileResult(std::string_view month, const CPlantIdentity& plant);

// Why a month was neither archived nor dearchived (kArchiveWriteFailed),
// its entry's third part, as the save names such causes.
enum class MonthFailure {
  kUnknown,               // "NEIN, I/O-Fehler"
  kDiskFull,              // ENOSPC
  kQuotaUsedUp,           // EDQUOT
  kFolderNotWritable,     // the archive folder: EACCES, EPERM, EROFS
  kFolderMissing,         // the archive folder: ENOENT, ENOTDIR
  kDataFolderNotWritable, // "data.db" could not be saved after the step
  kDataFolderTaken,       // another computer holds the data folder (the entry's fourth part names it)
  kDataFolderFull,        // the data folder's disk is full: "data.db" could not be saved after the step
};
MonthFailure MonthFailureOfError(int error);
std::string MonthFailedResult(std::string_view month, MonthFailure failure, std::string_view computer = {});

// The protocol texts (CR LF line ends). `footnote` tells whether a month was
// refused because its file exists.
std::string ArchiveProtocol(const std::vector<std::string>& results, bool* footnote);
std::string DearchiveProtocol(const std::vector<std::string>& results);

// What the archive protocol says below its table about the months refused
// as leftovers (kArchiveLeftover), naming their files; empty without one.
std::string ArchiveLeftoverNote(const std::vector<std::string>& results, const std::filesystem::path& folder);
// What both protocols say below their table of the months that failed
// (kArchiveWriteFailed with a known cause) and of other plants' files,
// naming the folder, the computer or the plant; empty without one. Lines
// end in CR LF.
std::string MonthFailureNote(const std::vector<std::string>& results, const std::filesystem::path& archiveFolder,
                             const std::filesystem::path& dataFolder);
// Names the month files a dearchiving read but could not delete (their
// records are in "data.db" now); empty without one. Lines end in `lineEnd`.
std::string DearchiveLeftoverNote(const std::vector<std::filesystem::path>& files, std::string_view lineEnd);
