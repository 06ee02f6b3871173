#pragma once
// Monthly archive files: which months a list of records offers, the month
// files "arch_YYYYMM.xml" of an archive folder, and the protocols of the
// archive and dearchive commands. The documents themselves: transfer.h.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// Result entries of the month operations.
std::string ArchiveResult(std::string_view month, std::string_view state);  // "YYYYMM|1", "|-1", "|-2"
std::string DearchiveResult(std::string_view month, int added, int skipped);
inline constexpr char kArchived[] = "1";
inline constexpr char kArchiveExists[] = "-1";
inline constexpr char kArchiveWriteFailed[] = "-2";
// The month's file exists and holds only records of the list: a dearchiving
// read it but could not delete it.
inline constexpr char kArchiveLeftover[] = "-3";

// The protocol texts (CR LF line ends). `footnote` tells whether a month was
// refused because its file exists.
std::string ArchiveProtocol(const std::vector<std::string>& results, bool* footnote);
std::string DearchiveProtocol(const std::vector<std::string>& results);

// What the archive protocol says below its table about the months refused
// as leftovers (kArchiveLeftover), naming their files; empty without one.
std::string ArchiveLeftoverNote(const std::vector<std::string>& results, const std::filesystem::path& folder);
// Names the month files a dearchiving read but could not delete (their
// records are in "data.db" now); empty without one. Lines end in `lineEnd`.
std::string DearchiveLeftoverNote(const std::vector<std::filesystem::path>& files, std::string_view lineEnd);
