#pragma once
// The daily copies of the record file: "data.db.01" (newest) to ".10"
// (oldest) beside it, one for each day on which the records changed. Which
// day the newest copy covers is kept by the caller (the profile), not read
// from file times: a share's server sets those by its own clock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/files.h"
#include "records/recordfile.h"

// The newest daily copy as the profile keeps it: the day it covers
// ("YYYYMMDD" by the clock of the computer that took it) and the fingerprint
// of the bytes it holds. Text: "YYYYMMDD <16 hex digits>".
struct NewestDailyCopy {
  std::string day;
  std::uint64_t fingerprint = 0;
};
NewestDailyCopy ParseNewestDailyCopy(const std::string& text);
std::string FormatNewestDailyCopy(const NewestDailyCopy& copy);

enum class DailyCopyNeed {
  kTaken,      // the day is covered already (or the next one: a clock a day behind)
  kUnchanged,  // another day, but "data.db" holds what the newest copy holds
  kDue,
};
// Whether "data.db", whose bytes have `fingerprint`, is to be copied on `today`
// ("YYYYMMDD"). Without a first copy a copy is always due.
DailyCopyNeed DailyCopyDue(const NewestDailyCopy& newest, const std::string& today, std::uint64_t fingerprint,
                           bool firstCopyPresent);

// Whether the newest copy ("data.db.01") holds what "data.db" holds, whose
// stamp and fingerprint are given: the same file (a second name made today
// and no save since) or the same bytes. A copy then would copy nothing new.
bool NewestDailyCopyHolds(const std::filesystem::path& recordFile, const platform::FileStamp& stamp,
                          std::uint64_t fingerprint);
// Whether the newest copy was made today, by the clock of the folder's file
// system: its time against the time of a file written beside it now (a
// share's server stamps both, so a server clock that is off shifts both
// alike). Nothing when no file can be written there to tell.
std::optional<bool> NewestDailyCopyOfToday(const std::filesystem::path& recordFile);

// Rotates the copies: the newest is made first under a temporary name, a
// second name of the record file (a hard link) where the file system allows
// it (every save replaces "data.db" by a rename, so that name keeps the
// bytes), else a copy checked to be a sound record file; then ".09" to ".10"
// down to ".01" to ".02" by renaming, and the new one becomes ".01". A step
// that fails stops the rotation there, so that no generation is
// overwritten, and the user is told. Nothing happens without "data.db".
// `beforeCopying` runs before bytes are copied (a copy of a large file takes
// a while). True when ".01" was made.
enum class DailyCopyWay { LinkWherePossible, Copy };
bool RotateDailyCopies(const std::filesystem::path& recordFile, DailyCopyWay way = DailyCopyWay::LinkWherePossible,
                       const std::function<void()>& beforeCopying = {});
