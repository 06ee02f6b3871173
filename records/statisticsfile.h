#pragma once
// The statistics files for the statistics manager: "KEY=value" lines with a
// header, one "VERSUCH=" line per record and, for a material statistic, the
// column statistics (mean, deviation, ...). A material file ("M...sta")
// covers one material or sieve tower, a period file ("T...sta") the records
// of a date range.
//
// The writers only build the text (with "\n" line ends) and the path in the
// data folder's "stat" folder; saving it is the caller's step, so the text
// can be checked byte for byte without touching the disk.
//
// The selection text (StatisticsSelection) comes from the statistics dialog:
//   0 "M" or "T", 1 material ID (or the material class "12"), 2 operator
//   number, 3 plant number, 4 first and 5 last sampling day (YYYYMMDD),
//   6-8 monitoring flags, 9 customer ID, 10 "T" dry / "N" wet / "" all, 11 "".
#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/requirement.h"

class CVersuch;

// The first line of every statistics file.
inline constexpr char kStatisticsBanner[] = "Pravik - Statistikdaten fuer die Statistikverwaltung";

// "YYYYMMDD..." as "DD.MM.YYYY"; texts of 7 characters or fewer unchanged.
std::string FormatGermanDate(const std::string& date);

// Every sieve of the towers (";"-lists) once, ascending by value, joined by ";".
std::string MergeSieveTowers(const std::vector<std::string>& towers);

// The sieves of the record's tower whose requirement rows (field 4) are
// marked as not met, each followed by ";".
std::string ListFailedSieves(const CVersuch& record);

// The record's passing values laid out on the merged tower: one field per
// merged sieve (empty where the record has no such sieve), "_*" behind the
// failed sieves.
std::string BuildSieveColumns(const std::string& mergedTower, const std::string& recordTower,
                              const std::string& sieveValues, const std::string& failedSieves);

// The "VERSUCH=" value of a record: six groups in braces (basic data, sieve
// columns, side tests, petrography, recycled composition, material).
std::string BuildStatisticsLine(const CVersuch& record, const std::string& mergedTower);

// How the mean of the shape column (the first side-test column) is judged:
// as the shape test of the reference record judges its value.
using ShapeMeanJudgement = std::function<RequirementResult(const std::string& mean)>;

// Mean, standard deviation, coefficient of variation, minimum, maximum and
// spread per column of the VERSUCH values, each "{sieve columns}{side-test
// columns}". An empty column (no value that reads as a number) gets empty
// texts. The mean of the shape column carries "_*" when the judgement finds
// it not met, as shown.
std::array<std::string, 6> ComputeStatisticsRows(const std::vector<std::string>& lines,
                                                 const ShapeMeanJudgement& judgeShapeMean);
// The same with the shape column's mean judged against a code as most tests
// read one (the grain shape of the built-in materials).
std::array<std::string, 6> ComputeStatisticsRows(const std::vector<std::string>& lines, const std::string& shapeCode);

// The judgement of the record's shape test: the shape index's own reading
// of its limit for the plant's materials; for the built-in ones the grain
// shape's code, of track ballast in the material definition, of a grading
// mixture in the requirement string.
ShapeMeanJudgement ShapeMeanJudgementOf(const CVersuch& reference);

// Header values by key.
using StatisticsKeyMap = std::map<std::string, std::string>;

// The header values both files share, from the first record of the set and
// the selection: DEBUG_FILTER, TYP (the start text plus the material kind
// letters), DATUMVON, DATUMBIS, MATERIALART, PRUEFART, BETREIBER,
// BETREIBER_NR, WERK, WERK_NR, ERSTELLT_AM, KUNDE_ID, KUNDE_BEZEICHNUNG.
void BuildStatisticsFilter(const std::vector<const CVersuch*>& set, const std::string& selection,
                           const std::string& typStart, StatisticsKeyMap& keys, std::time_t now);

struct StatisticsFile {
  std::filesystem::path path;
  std::string text;  // "\n" line ends
};

// The material file of a non-empty set; the reference record is the one the
// command started from (its requirements and target curves go in).
StatisticsFile WriteMaterialStatistics(const std::vector<const CVersuch*>& set, const std::string& selection,
                                       const CVersuch& reference, const std::filesystem::path& dataFolder,
                                       std::time_t now);
// The period file of a non-empty set.
StatisticsFile WritePeriodStatistics(const std::vector<const CVersuch*>& set, const std::string& selection,
                                     const std::filesystem::path& dataFolder, std::time_t now);

// Writes a statistics file (code page 1252, CR LF) made by `make` for the
// clock's second, under its own name: it never replaces a file. When a file
// of that second stands there already (another statistic, also one of
// another computer), the writer waits for the next second and makes it
// anew with the clock read then, for the name and the creation time alike,
// so that every name keeps the pattern the statistics manager lists. The
// path written; nullopt when writing failed.
std::optional<std::filesystem::path> SaveStatisticsFile(const std::function<StatisticsFile(std::time_t now)>& make);
