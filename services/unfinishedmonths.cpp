/*
 * Keeps lists of months, one list per key, in the "Archivierung" section of the program profile,
 * using MonthsOf and MonthsValue to read and write them. It also reports which unfinished step a
 * month is noted for.
 */
#include "services/unfinishedmonths.h"

#include <algorithm>
#include <cerrno>

namespace {
constexpr char kArchiveSection[] = "Archivierung";
}  // namespace

std::vector<std::string> UnfinishedMonths(const ProgramProfile& profile, std::string_view key) {
  return MonthsOf(profile.GetString(kArchiveSection, key));
}

bool NoteUnfinishedMonths(const ProgramProfile& profile, std::string_view key, const std::vector<std::string>& months,
                          bool unfinished) {
  // Nothing to change: the call returns true without reading or writing the profile.
  if (months.empty()) return true;
  const std::vector<std::string> before = UnfinishedMonths(profile, key);
  std::vector<std::string> after = before;
  for (const std::string& month : months) {
    const auto at = std::find(after.begin(), after.end(), month);
    // A month already noted is not added twice; removing takes out only the first match.
    if (unfinished && at == after.end()) after.push_back(month);
    if (!unfinished && at != after.end()) after.erase(at);
  }
  // errno is cleared so that a failing WriteString leaves its own cause. An unchanged list returns
  // true without writing anything.
  errno = 0;
  return after == before || profile.WriteString(kArchiveSection, key, MonthsValue(after));
}

UnfinishedStep UnfinishedStepOf(const ProgramProfile& profile, std::string_view month) {
  auto holds = [&](std::string_view key) {
    const std::vector<std::string> months = UnfinishedMonths(profile, key);
    return std::find(months.begin(), months.end(), month) != months.end();
  };
  // A month noted under both keys reads as kArchived.
  if (holds(kArchivedUnsavedKey)) return UnfinishedStep::kArchived;
  if (holds(kDearchivedUndeletedKey)) return UnfinishedStep::kDearchived;
  return UnfinishedStep::kUnknown;
}
