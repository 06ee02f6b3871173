#include "records/dailycopies.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/sharedfolder.h"
#include "records/strutil.h"

namespace fs = std::filesystem;

namespace {

// A copy of its own of the record file under the given name: a clone where
// the file system makes one (it shares the blocks until either file is
// written), else a copy; it must read as a sound record file before it is
// taken. Never a second name of the file: a tool or a person writing into
// one would change the other. False, with errno telling a full disk, when
// it could not be made.
bool MakeOwnCopy(const fs::path& recordFile, const fs::path& copy) {
  int error = 0;
  // On a share our cache may still give the size from before another
  // computer's save: a cut-off copy is made again after pauses.
  const bool made = platform::ReadAgainWhileStale(recordFile, [&] {
    errno = 0;
    if (platform::CopyFile(recordFile, copy) && ValidateRecordFile(copy)) return true;
    error = errno;
    return false;
  });
  if (!made) platform::DeleteFile(copy);
  errno = made ? 0 : error;
  return made;
}

// The newest daily copy under a temporary name, or nothing.
fs::path MakeNewestDailyCopy(const fs::path& recordFile, const std::function<void()>& beforeCopying) {
  const fs::path newest = platform::TemporarySibling(DailyCopyName(recordFile, 1));
  if (beforeCopying) beforeCopying();
  return MakeOwnCopy(recordFile, newest) ? newest : fs::path();
}

void ShowDailyCopyFailure(const std::string& text, int error = 0) {
  platform::ShowMessageBox(IsDiskFull(error) ? text + "\n" + DiskFullText(error) : text,
                           platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

NewestDailyCopy ParseNewestDailyCopy(const std::string& text) {
  NewestDailyCopy copy;
  unsigned long long fingerprint = 0;
  char day[9] = {};
  int used = 0;
  const int read = std::sscanf(text.c_str(), "%8[0-9] %16llx%n", day, &fingerprint, &used);
  if (read >= 1 && std::string(day).size() == 8) {
    copy.day = day;
    copy.fingerprint = fingerprint;
    // A claim names the process that makes the copy after the fingerprint.
    if (read == 2) copy.maker = ParseSieveProgramRun(std::string_view(text).substr(static_cast<size_t>(used)));
  }
  return copy;
}

std::string FormatNewestDailyCopy(const NewestDailyCopy& copy) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %016llx", copy.day.c_str(), static_cast<unsigned long long>(copy.fingerprint));
  return copy.maker ? text + (" " + FormatSieveProgramRun(*copy.maker)) : text;
}

namespace {

// The day after a "YYYYMMDD", in the same form; empty for another text.
std::string NextDay(const std::string& day) {
  std::tm date{};
  if (day.size() != 8 || std::sscanf(day.c_str(), "%4d%2d%2d", &date.tm_year, &date.tm_mon, &date.tm_mday) != 3)
    return {};
  date.tm_year -= 1900;
  date.tm_mon -= 1;
  date.tm_mday += 1;
  date.tm_hour = 12;  // far from any change of the clocks
  date.tm_isdst = -1;
  if (std::mktime(&date) == -1) return {};
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &date);
  return text;
}

}  // namespace

DailyCopyNeed DailyCopyDue(const NewestDailyCopy& newest, const std::string& today, std::uint64_t fingerprint,
                           bool firstCopyPresent, bool makerAtWork) {
  if (newest.maker) {
    // Two copies at once would rotate one generation too many out.
    if (makerAtWork) return DailyCopyNeed::kUnderWay;
    // Claimed, and never put in place.
    return DailyCopyNeed::kDue;
  }
  if (!firstCopyPresent) return DailyCopyNeed::kDue;
  // Another computer's clock may run a day ahead of ours.
  if (!newest.day.empty() && (newest.day == today || newest.day == NextDay(today))) return DailyCopyNeed::kTaken;
  if (!newest.day.empty() && newest.fingerprint == fingerprint) return DailyCopyNeed::kUnchanged;
  return DailyCopyNeed::kDue;
}

bool NewestDailyCopyHolds(const fs::path& recordFile, const platform::FileStamp& stamp, std::uint64_t fingerprint) {
  const auto newest = platform::StampOf(DailyCopyName(recordFile, 1));
  if (!newest || newest->size != stamp.size) return false;
  if (newest->device == stamp.device && newest->inode == stamp.inode) return true;
  const auto bytes = platform::FingerprintOfFile(DailyCopyName(recordFile, 1));
  return bytes && bytes->value == fingerprint;
}

std::optional<bool> NewestDailyCopyOfToday(const fs::path& recordFile) {
  const auto newest = platform::StampOf(DailyCopyName(recordFile, 1));
  if (!newest) return false;
  const fs::path probe = platform::TemporarySibling(DailyCopyName(recordFile, 1));
  if (!platform::CreateNewFile(probe, [](const platform::PieceWriter&) { return true; })) return std::nullopt;
  const auto now = platform::StampOf(probe);
  platform::DeleteFile(probe);
  if (!now) return std::nullopt;
  auto day = [](std::int64_t ns) {
    return platform::FormatLocalTime("%Y%m%d", static_cast<std::time_t>(ns / 1000000000));
  };
  return day(newest->modifiedNs) == day(now->modifiedNs);
}

bool RotateDailyCopies(const fs::path& recordFile, const std::function<void()>& beforeCopying) {
  // Rotating without a record file would only push the oldest copy out.
  if (!platform::FileExists(recordFile)) return false;
  // Made first, so that a copy that fails leaves every generation where it was.
  const fs::path newest = MakeNewestDailyCopy(recordFile, beforeCopying);
  if (newest.empty()) {
    const int error = errno;
    std::string text = TranslateString(65001, "Die Tageskopie der Datenbank konnte nicht angelegt werden:");
    ShowDailyCopyFailure(text + "\n" + DailyCopyName(recordFile, 1).string(), error);
    return false;
  }
  // Oldest first, each into the name its elder has just left: a step that
  // fails ends the rotation there, with no generation overwritten.
  for (int n = kDailyCopies - 1; n >= 1; --n) {
    const fs::path from = DailyCopyName(recordFile, n);
    if (!platform::FileExists(from)) continue;
    const fs::path to = DailyCopyName(recordFile, n + 1);
    if (!platform::RenameFile(from, to)) {
      platform::DeleteFile(newest);
      platform::SyncFolder(recordFile.parent_path());
      std::string text = TranslateString(65000,
                                          "Die Tageskopien der Datenbank konnten nicht weitergeschoben werden: "
                                          "%1 kann nicht in %2 umbenannt werden.\nKeine ältere Kopie wurde "
                                          "überschrieben, und heute wurde keine neue Tageskopie angelegt.");
      StrReplace(text, "%1", from.string(), false);
      StrReplace(text, "%2", to.string(), false);
      ShowDailyCopyFailure(text);
      return false;
    }
  }
  const bool made = platform::RenameFile(newest, DailyCopyName(recordFile, 1));
  if (!made) {
    const int error = errno;
    platform::DeleteFile(newest);
    std::string text = TranslateString(65001, "Die Tageskopie der Datenbank konnte nicht angelegt werden:");
    ShowDailyCopyFailure(text + "\n" + DailyCopyName(recordFile, 1).string(), error);
  }
  platform::SyncFolder(recordFile.parent_path());
  return made;
}

bool SeparateDailyCopies(const fs::path& recordFile) {
  const auto record = platform::StampOf(recordFile);
  if (!record) return true;
  bool separate = true;
  for (int generation = 1; generation <= kDailyCopies; ++generation) {
    const fs::path copy = DailyCopyName(recordFile, generation);
    const auto stamp = platform::StampOf(copy);
    if (!stamp || stamp->device != record->device || stamp->inode != record->inode) continue;
    // Replaced by a copy of its own in one rename: the name never stands empty.
    const fs::path own = platform::TemporarySibling(copy);
    if (MakeOwnCopy(recordFile, own) && platform::RenameFile(own, copy)) continue;
    const int error = errno;
    platform::DeleteFile(own);
    std::string text = TranslateString(69855,
                                       "Die Tageskopie %1 ist ein zweiter Name der Datei data.db, keine eigene Datei, "
                                       "und konnte nicht durch eine eigene Kopie ersetzt werden. Wer in die eine "
                                       "schreibt, ändert die andere: Schreiben Sie nicht in die Tageskopie, und "
                                       "kopieren Sie sie nicht über data.db.");
    StrReplace(text, "%1", copy.string(), false);
    ShowDailyCopyFailure(text, error);
    separate = false;
  }
  platform::SyncFolder(recordFile.parent_path());
  return separate;
}

