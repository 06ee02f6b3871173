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
#include "records/sievepending.h"

// The newest daily copy as the profile keeps it: the day it covers
// ("YYYYMMDD" by the clock of the computer that took it) and the fingerprint
// of the bytes it holds. Text: "YYYYMMDD <16 hex digits>". While a start is
// still making that copy, the process making it follows: "YYYYMMDD <16 hex
// digits> <computer> <process id> <start mark>" (the claim of the day; older
// versions read the day and the fingerprint alone).
struct NewestDailyCopy {
  std::string day;
  std::uint64_t fingerprint = 0;
  // The process making the copy; nothing once the copy is in place.
  std::optional<SieveProgramRun> maker{};
};
NewestDailyCopy ParseNewestDailyCopy(const std::string& text);
std::string FormatNewestDailyCopy(const NewestDailyCopy& copy);

enum class DailyCopyNeed {
  kTaken,      // the day is covered already (or the next one: a clock a day behind)
  kUnchanged,  // another day, but "data.db" holds what the newest copy holds
  kDue,
  kUnderWay,   // a process that still runs is making a copy: not taken over
};
// Whether "data.db", whose bytes have `fingerprint`, is to be copied on `today`
// ("YYYYMMDD"). Without a first copy a copy is always due. A copy claimed by
// a process that still makes it (`makerAtWork`) is left to it; one claimed by
// a process that ended before its copy was in place (killed, crashed) covers
// nothing, and tells nothing of what "data.db.01" holds.
DailyCopyNeed DailyCopyDue(const NewestDailyCopy& newest, const std::string& today, std::uint64_t fingerprint,
                           bool firstCopyPresent, bool makerAtWork = false);

// Whether the newest copy ("data.db.01") holds what "data.db" holds, whose
// stamp and fingerprint are given: the same bytes (or the same file, as an
// earlier version made it). A copy then would copy nothing new.
bool NewestDailyCopyHolds(const std::filesystem::path& recordFile, const platform::FileStamp& stamp,
                          std::uint64_t fingerprint);
// Whether the newest copy was made today, by the clock of the folder's file
// system: its time against the time of a file written beside it now (a
// share's server stamps both, so a server clock that is off shifts both
// alike). Nothing when no file can be written there to tell.
std::optional<bool> NewestDailyCopyOfToday(const std::filesystem::path& recordFile);

// Rotates the copies: the newest is made first under a temporary name, a
// file of its own (a clone where the file system makes one, else a copy)
// checked to be a sound record file; then ".09" to ".10" down to ".01" to
// ".02" by renaming, and the new one becomes ".01". A step that fails stops
// the rotation there, so that no generation is overwritten, and the user is
// told (a full disk as such). Nothing happens without "data.db".
// `beforeCopying` runs before bytes are copied (a copy of a large file takes
// a while). True when ".01" was made.
bool RotateDailyCopies(const std::filesystem::path& recordFile, const std::function<void()>& beforeCopying = {});

// Gives every daily copy that is a second name of the record file (a hard
// link, which earlier versions made of the newest) a file of its own, so
// that writing into either (a copy put back with "cp" onto it) never changes
// the other. False after telling the user of one that could not be replaced.
bool SeparateDailyCopies(const std::filesystem::path& recordFile);
