#include "records/recordfile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/fileaccess.h"
#include "platform/fingerprint.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/sharedfolder.h"
#include "platform/textcodec.h"
#include "records/strutil.h"

namespace {

namespace fs = std::filesystem;

// A record followed by another must have at least this many value lines;
// two missing lines are tolerated.
constexpr int kMinRecordLines = 31;
constexpr int kAttempts = 3;
constexpr auto kRetryWait = std::chrono::milliseconds(100);

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view line, std::string_view part) {
  return line.find(part) != std::string_view::npos;
}

// "[ANZ=<digits>]": anything else is no count, and the file is not sound.
bool ParseRecordCount(std::string_view line, long long& count) {
  std::string_view rest = line.substr(5);
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits > 12 || digits >= rest.size() || rest[digits] != ']') return false;
  count = 0;
  for (size_t i = 0; i < digits; ++i) count = count * 10 + (rest[i] - '0');
  return true;
}

enum class ScanResult { Sound, Unsound, NewerVersion };

// Walks the lines of a record file once and checks that the copy is sound
// (and, for loading, that its version is ours). With `records` it also builds
// the records, which are appended only when the copy is sound and ours.
template <typename Lines>
ScanResult ScanRecordLines(Lines& reader, RecordList* records, bool forLoading, long long* recordCount) {
  const std::string versionTag = "[VERSION=" + std::to_string(RecordFileVersion) + "]";
  std::string_view line;

  long long expected = -1;
  bool newerVersion = false;
  bool started = false;
  while (reader.Next(line)) {
    if (StartsWith(line, "DATA_START")) {
      started = true;
      break;
    }
    if (StartsWith(line, "[ANZ=") && !ParseRecordCount(line, expected)) return ScanResult::Unsound;
    // The soundness check skips version lines; only the loader refuses another version.
    if (forLoading && Contains(line, "[VERSION=") && !Contains(line, versionTag)) newerVersion = true;
  }
  if (!started || reader.failed()) return ScanResult::Unsound;

  // A version we refuse is not read.
  const bool build = records != nullptr && !newerVersion;
  RecordList kept;
  std::unique_ptr<CVersuch> current;
  long long count = 0;
  int lines = -1;  // value lines of the current record; -1 before the first
  bool stopped = false;
  while (reader.Next(line)) {
    if (StartsWith(line, "DATA_STOP")) {
      stopped = true;
      break;
    }
    if (line.size() < 3 || line[2] != '~') continue;
    if (line[0] == '0' && line[1] == '0') {
      if (lines >= 0 && lines < kMinRecordLines) return ScanResult::Unsound;
      ++count;
      lines = 0;
      if (build) {
        if (current) kept.push_back(std::move(current));
        current = std::make_unique<CVersuch>();
      }
    }
    if (lines < 0) continue;  // a value line before the first record belongs to none
    if (current && lines < CVersuch::kFieldCount)
      current->SetFieldOnLoad(lines, platform::FromCp1252(line.substr(3)));
    ++lines;
  }
  if (!stopped || reader.failed()) return ScanResult::Unsound;
  if (expected >= 0 && count != expected) return ScanResult::Unsound;
  if (newerVersion) return ScanResult::NewerVersion;
  if (recordCount) *recordCount = count;

  if (build) {
    if (current) kept.push_back(std::move(current));
    records->reserve(records->size() + kept.size());
    for (auto& record : kept) {
      record->MigrateOnLoad();
      records->push_back(std::move(record));
    }
  }
  return ScanResult::Sound;
}

// The length of the text's beginning that is ASCII without a line feed: the
// first byte that has its high bit set, or is a line feed, ends it. Looked
// at sixteen bytes at a time where the processor can, then eight at a time,
// the last few one by one.
size_t PlainPrefix(std::string_view s) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  for (; s.size() - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    if (const int ends = _mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, lineFeeds))))
      return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(ends)));
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0Aull;
  for (; s.size() - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // A zero byte where a line feed was; a borrow from it may mark bytes
    // above it, never one below.
    const std::uint64_t lf = word ^ kLineFeeds;
    if (const std::uint64_t ends = (word | ((lf - kOnes) & ~lf)) & kHigh)
      return i + static_cast<size_t>(std::countr_zero(ends)) / 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80 && s[i] != '\n') ++i;
  return i;
}

// Appends the text with every line break (LF, or CR LF) as "#CRLF#"; each
// run of bytes above ASCII goes through `appendHigh` (a character is never
// split: its bytes are all above ASCII).
template <class AppendHigh>
void AppendMarkedLine(std::string& out, std::string_view text, AppendHigh appendHigh) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t at = start + PlainPrefix(text.substr(start));
    if (at == text.size()) {
      out.append(text, start, std::string_view::npos);
      return;
    }
    if (text[at] == '\n') {
      // A CR right before belongs to the line break: it is in this plain run.
      const size_t end = at > start && text[at - 1] == '\r' ? at - 1 : at;
      out.append(text, start, end - start);
      out += kLineBreakMark;
      start = at + 1;
      continue;
    }
    out.append(text, start, at - start);
    size_t high = at;
    while (high < text.size() && static_cast<unsigned char>(text[high]) >= 0x80) ++high;
    appendHigh(text.substr(at, high - at));
    start = high;
  }
}

// A field's text as the file holds it, appended in one pass: code page
// 1252, every line break as "#CRLF#".
void AppendStoredField(std::string& out, std::string_view text) {
  AppendMarkedLine(out, text, [&out](std::string_view high) { platform::AppendCp1252(out, high); });
}

// The file's bytes, handed on in pieces of about `pieceSize`. Fields are
// converted one by one, so that a line break in a field can never become a
// line end of the file.
bool FormatRecordBytes(const std::vector<const CVersuch*>& records, size_t pieceSize,
                       const platform::PieceWriter& write) {
  size_t count = 0;
  for (const CVersuch* record : records)
    if (record) ++count;
  std::string out;
  // A piece, or less for a few records: a large buffer costs its pages.
  out.reserve(std::min(pieceSize, count * 2048) + 4096);
  out += "\r\n[VERSION=" + std::to_string(RecordFileVersion) + "]";
  out += "\r\n[ANZ=" + std::to_string(count) + "]";
  out += "\r\nDATA_START";
  std::string field18;
  for (const CVersuch* record : records) {
    if (!record) continue;
    for (int field = 0; field < CVersuch::kFieldCount; ++field) {
      const char prefix[] = {'\r', '\n', static_cast<char>('0' + field / 10),
                             static_cast<char>('0' + field % 10), '~'};
      out.append(prefix, sizeof prefix);
      const std::string& text = field == 18 ? (field18 = record->GetFieldForStore(field)) : record->GetField(field);
      AppendStoredField(out, text);
    }
    if (out.size() >= pieceSize) {
      if (!write(out)) return false;
      out.clear();
    }
  }
  out += "\r\nDATA_STOP\r\n";
  return write(out);
}

constexpr size_t kPieceSize = 1 << 20;

// The file's bytes as FormatRecordBytes makes them, each piece also into the
// fingerprint (when given).
std::function<bool(const platform::PieceWriter&)> RecordBytes(const std::vector<const CVersuch*>& records,
                                                              platform::Fingerprint* fingerprint) {
  return [&records, fingerprint](const platform::PieceWriter& write) {
    return FormatRecordBytes(records, kPieceSize, [&](std::string_view piece) {
      if (fingerprint) fingerprint->Add(piece);
      return write(piece);
    });
  };
}

bool WriteRecordBytes(const std::vector<const CVersuch*>& records, const fs::path& path,
                      platform::Fingerprint* fingerprint = nullptr) {
  return platform::WriteFileAtomic(path, RecordBytes(records, fingerprint));
}

std::vector<const CVersuch*> Pointers(const RecordList& records) {
  std::vector<const CVersuch*> pointers;
  pointers.reserve(records.size());
  for (const auto& record : records) pointers.push_back(record.get());
  return pointers;
}

// Reads and checks the file as it is on disk (or in the system's cache of
// it); a file that cannot be read is not sound.
// What a read of a copy saw besides its verdict: the file's stamp as it was
// opened and the fingerprint of the bytes read.
struct ReadTraces {
  std::optional<platform::FileStamp> stamp;
  std::uint64_t fingerprint = 0;
};

ScanResult ScanRecordFile(const fs::path& path, RecordList* records, bool forLoading,
                          long long* recordCount = nullptr, ReadTraces* traces = nullptr) {
  platform::FileLines lines(path);
  if (!lines.opened()) return ScanResult::Unsound;
  platform::Fingerprint fingerprint;
  if (traces) {
    traces->stamp = lines.Stamp();
    lines.FingerprintInto(&fingerprint);
  }
  // The records take about 1.4 times the file's bytes.
  if (records) platform::PrepareHeap(platform::FileSize(path).value_or(0) / 5 * 7);
  const ScanResult result = ScanRecordLines(lines, records, forLoading, recordCount);
  // A file that reads sound has been read to its last line; the rest of an
  // unsound one does not matter.
  if (traces) {
    lines.ReadToEnd();
    traces->fingerprint = fingerprint.Value();
  }
  return result;
}

// The same, read again for a while on a network file system when it is not
// sound: another computer may just have replaced it, and our cache may still
// give the old size with the new contents.
ScanResult ScanFreshRecordFile(const fs::path& path, RecordList* records, bool forLoading,
                               ReadTraces* traces = nullptr, long long* recordCount = nullptr) {
  ScanResult result = ScanResult::Unsound;
  platform::ReadAgainWhileStale(path, [&] {
    result = ScanRecordFile(path, records, forLoading, recordCount, traces);
    return result != ScanResult::Unsound;
  });
  return result;
}


enum class StepResult { Done, Failed, FolderLost, FolderTaken };

std::function<void(SaveStep)>& SaveStepHook() {
  static std::function<void(SaveStep)> hook;
  return hook;
}

void RunSaveStepHook(SaveStep step) {
  if (SaveStepHook()) SaveStepHook()(step);
}

// Removes what a failed step left, keeping the errno of its failure.
void RemoveKeepingError(const fs::path& file) {
  const int error = errno;
  platform::DeleteFile(file);
  errno = error;
}

// Tries a step up to three times, waiting between the attempts. Before each
// attempt the data folder must still be the one this program locked: a
// folder that is gone or replaced (a share that dropped off leaves its empty
// mount point) gets nothing written, nor one that another program has locked
// since (`other` then names its computer). `began` turns true once an attempt
// ran: from then on the folder may hold part of the step. `error` gets the
// errno of the last attempt that failed (the step keeps it through its
// clean-up).
StepResult WithRetries(const fs::path& folder, const std::function<bool()>& step, bool& began, std::string& other,
                       int& error, bool checkedJustNow = false) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // A share that shows a deleted lock late makes the check wait: once is enough.
    const platform::FolderHold hold =
        attempt == 1 && checkedJustNow ? platform::FolderHold{} : platform::HeldFolderState(folder);
    if (hold.kind == platform::FolderHold::kLost) return StepResult::FolderLost;
    if (hold.kind == platform::FolderHold::kTakenOver) {
      other = hold.otherComputer;
      return StepResult::FolderTaken;
    }
    began = true;
    errno = 0;
    if (step()) return StepResult::Done;
    error = errno;
    if (attempt < kAttempts) std::this_thread::sleep_for(kRetryWait);
  }
  return StepResult::Failed;
}

void ShowFolderMessage(int textId, const std::string& german, const fs::path& folder,
                       unsigned flags = platform::MB_OK | platform::MB_ICONSTOP) {
  std::string text = TranslateString(textId, german);
  StrReplace(text, "%s", folder.string(), false);
  platform::ShowMessageBox(text, flags);
}

std::string WrittenAt(const fs::path& file) {
  const auto written = platform::FileModificationTime(file);
  return written ? platform::FormatLocalTime("%d.%m.%Y %H:%M", *written) : "?";
}

// "<name> (Besitzer ..., Gruppe ..., Rechte ...)" of a file this user may not read.
std::string AccessLine(const fs::path& file) {
  const std::optional<platform::Ownership> whose = platform::OwnershipOf(file);
  std::string line = TranslateString(67208, "%1 (Besitzer \"%2\", Gruppe \"%3\", Rechte %4)");
  StrReplace(line, "%2", whose ? whose->owner : "?", false);
  StrReplace(line, "%3", whose ? whose->group : "?", false);
  StrReplace(line, "%4", whose ? whose->rights : "?", false);
  StrReplace(line, "%1", file.filename().string(), false);
  return line;
}

// "<name> vom <date> mit <n> Datensätzen".
std::string CopyLine(const fs::path& file, long long count) {
  std::string line = TranslateString(67201, "%1 vom %2 mit %3 Datensätzen");
  StrReplace(line, "%1", file.filename().string(), false);
  StrReplace(line, "%2", WrittenAt(file), false);
  StrReplace(line, "%3", std::to_string(count), false);
  return line;
}

// Puts a damaged "data.db" aside under a name of its own, so that the next
// save cannot overwrite it; a copy where it cannot be renamed. Empty when
// neither worked.
fs::path KeepDamagedFileAside(const fs::path& dataFile) {
  const fs::path folder = dataFile.parent_path();
  const std::time_t now = platform::Now();
  fs::path kept = DamagedRecordFileName(folder, now);
  for (int n = 2; platform::PathTaken(kept) && n < 100; ++n)
    kept = folder / (DamagedRecordFileName(folder, now).stem().string() + "_" + std::to_string(n) + ".db");
  if (platform::PathTaken(kept)) return {};
  if (platform::RenameFile(dataFile, kept) || platform::CopyFile(dataFile, kept, false)) {
    platform::SyncFolder(folder);
    return kept;
  }
  return {};
}

// "data.db" failed its check and "data_tmp.db" was loaded instead: what was
// loaded, and where the damaged file is kept.
void TellDamagedDataFile(const fs::path& folder, const fs::path& tempFile, long long count, bool file,
                         const fs::path& kept) {
  std::string text = TranslateString(67200,
                                     "Die Datei data.db im Datenordner\n%1\nist beschädigt: sie ist nicht lesbar oder "
                                     "nicht vollständig.\nGeladen wurde stattdessen:\n%2\nBitte prüfen Sie, ob Ihre "
                                     "letzten Eingaben darin enthalten sind.");
  StrReplace(text, "%1", folder.string(), false);
  StrReplace(text, "%2", CopyLine(tempFile, count), false);
  if (!kept.empty()) {
    std::string where = TranslateString(67202, "Die beschädigte Datei ist aufbewahrt als\n%1");
    StrReplace(where, "%1", kept.string(), false);
    text += "\n" + where;
  } else if (file) {
    text += "\n" + TranslateString(67203,
                                   "Die beschädigte Datei data.db konnte nicht beiseitegelegt werden. Das nächste "
                                   "Speichern ersetzt sie. Kopieren Sie sie vorher an einen anderen Ort, wenn Sie sie "
                                   "aufbewahren wollen.");
  }
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

void AppendFieldLine(std::string& out, std::string_view text) {
  AppendMarkedLine(out, text, [&out](std::string_view high) { out.append(high); });
}

bool ValidateRecordFile(const fs::path& path) {
  return ScanRecordFile(path, nullptr, false) == ScanResult::Sound;
}

bool ReadRecordFile(const fs::path& file, RecordList& records) {
  return ScanRecordFile(file, &records, true) == ScanResult::Sound;
}

bool ValidateFreshRecordFile(const fs::path& path) {
  return ScanFreshRecordFile(path, nullptr, false) == ScanResult::Sound;
}

namespace {
constexpr std::string_view kDamagedPrefix = "data_beschaedigt_";
constexpr std::string_view kAsidePrefix = "data_von_";
}  // namespace

fs::path DamagedRecordFileName(const fs::path& folder, std::time_t when) {
  return folder / (std::string(kDamagedPrefix) + platform::FormatLocalTime("%Y%m%d_%H%M%S", when) + ".db");
}

bool HoldsRecordFileTrace(const fs::path& folder) {
  const fs::path dataFile = folder / kRecordFileName;
  if (platform::PathTaken(folder / kRecordTempFileName)) return true;
  for (int generation = 1; generation <= kDailyCopies; ++generation)
    if (platform::PathTaken(DailyCopyName(dataFile, generation))) return true;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if ((name.starts_with(kDamagedPrefix) || name.starts_with(kAsidePrefix)) && name.ends_with(".db")) return true;
  }
  return false;
}

bool HoldsRecordFile(const fs::path& dataFolder) {
  if (!platform::FolderExists(dataFolder)) return false;
  if (platform::FileExists(dataFolder / kRecordFileName)) return true;
  // A save that was cut short leaves only the sound copy; the document recovers from it.
  return ValidateRecordFile(dataFolder / kRecordTempFileName);
}

fs::path DailyCopyName(const fs::path& recordFile, int generation) {
  char ending[8];
  std::snprintf(ending, sizeof ending, ".%02d", generation);
  return fs::path(recordFile.string() + ending);
}

std::string SoundDailyCopiesText(const fs::path& folder) {
  std::string copies;
  std::string closed;  // copies this user may not read: not known to be incomplete
  for (int generation = 1; generation <= kDailyCopies; ++generation) {
    const fs::path copy = DailyCopyName(folder / kRecordFileName, generation);
    long long count = 0;
    if (!platform::FileExists(copy)) continue;
    if (platform::ReadRefused(copy)) closed += "\n" + AccessLine(copy);
    else if (ScanRecordFile(copy, nullptr, true, &count) == ScanResult::Sound) copies += "\n" + CopyLine(copy, count);
  }
  if (!closed.empty()) closed = "\n" + TranslateString(67210, "Diese Tageskopien dürfen Sie nicht lesen:") + closed;
  if (copies.empty() && !closed.empty()) return closed.substr(1);
  if (copies.empty()) return TranslateString(67206, "Im Datenordner liegt keine vollständige Tageskopie von data.db.");
  return TranslateString(67204, "Vollständige Tageskopien im Datenordner:") + copies + "\n" +
         TranslateString(67205,
                         "Kopieren Sie die gewünschte Tageskopie unter dem Namen data.db in den Datenordner und "
                         "starten Sie das Programm erneut.") +
         closed;
}

namespace {

// The record files a start reads: "data.db", "data_tmp.db" and, with
// `dailyCopies`, the daily copies.
std::vector<fs::path> RecordFilesOf(const fs::path& folder, bool dailyCopies) {
  const fs::path dataFile = folder / kRecordFileName;
  std::vector<fs::path> files = {dataFile, folder / kRecordTempFileName};
  if (dailyCopies)
    for (int generation = 1; generation <= kDailyCopies; ++generation) files.push_back(DailyCopyName(dataFile, generation));
  return files;
}

}  // namespace

std::optional<std::string> LinkedRecordFilesText(const fs::path& folder, bool dailyCopies) {
  std::string links, commands;
  for (const fs::path& file : RecordFilesOf(folder, dailyCopies)) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) continue;
    const fs::path target = fs::read_symlink(file, ec);
    const fs::path shown = target.is_absolute() ? target : (folder / target).lexically_normal();
    links += "\n  " + file.filename().string() + " -> " + shown.string();
    // A link to a file becomes a copy of it; one that leads to nothing goes.
    commands += "\n  " + (fs::is_regular_file(file, ec) ? "cp --remove-destination " + ShellQuoted(shown.string()) + " "
                                                        : std::string("rm "));
    commands += ShellQuoted(file.string());
  }
  if (links.empty()) return std::nullopt;
  std::string text = TranslateString(68110,
                                     "Im Datenordner\n%1\nsind diese Dateien der Datenbank symbolische Verknüpfungen "
                                     "auf andere Dateien:%2\nDas Programm liest sie nicht: Eine Verknüpfung kann auf die "
                                     "Daten eines anderen Werks oder auf eine fremde Datei zeigen, und das Speichern und "
                                     "die Tageskopien gäben sie an die Gruppe des Datenordners weiter.\nMachen Sie jede "
                                     "zu einer eigenen Datei, während kein Programm diesen Datenordner benutzt, und "
                                     "starten Sie das Programm danach erneut:%3\nSoll der Datenordner an einem anderen "
                                     "Ort liegen, verknüpfen Sie den ganzen Ordner, nicht seine Dateien.");
  StrReplace(text, "%1", folder.string(), false);
  StrReplace(text, "%2", links, false);
  StrReplace(text, "%3", commands, false);
  return text;
}

std::optional<std::string> RecordFilesWithoutAccess(const fs::path& folder, bool dailyCopies) {
  std::string lines;
  for (const fs::path& file : RecordFilesOf(folder, dailyCopies))
    if (platform::ReadRefused(file)) lines += "\n  " + AccessLine(file);
  if (lines.empty()) return std::nullopt;
  std::string text = TranslateString(67207, "Sie (Benutzer \"%1\") dürfen diese Dateien im Datenordner\n%2\nnicht lesen:");
  StrReplace(text, "%1", platform::LoginName(), false);
  StrReplace(text, "%2", folder.string(), false);
  return text + lines + "\n" +
         TranslateString(67209,
                         "Sie sind nicht beschädigt, und das Programm ändert nichts an ihnen. Bitten Sie den "
                         "Administrator, Ihnen den Zugriff zu geben (README, Abschnitt \"Installing at a lab\").");
}

namespace {

// One copy of the record file as the load read it, once (a copy that reads
// incomplete again after pauses on a share).
struct CopyRead {
  bool present = false;  // a regular file of that name
  ScanResult result = ScanResult::Unsound;
  bool built = false;    // its records were made (when sound)
  RecordList records;
  long long count = 0;
  ReadTraces traces;
  bool sound() const { return result == ScanResult::Sound; }
};

CopyRead ReadCopy(const fs::path& file, bool build) {
  CopyRead copy;
  copy.present = platform::FileExists(file);
  if (!copy.present) return copy;
  copy.result = ScanFreshRecordFile(file, build ? &copy.records : nullptr, true, &copy.traces, &copy.count);
  copy.built = build;
  return copy;
}

bool RefuseNewerVersion() {
  platform::ShowMessageBox(TranslateString(5060,
                                           "Die Datenbank wurde mit einer neueren Programmversion erstellt und "
                                           "kann nicht eingelesen werden!"),
                           platform::MB_OK | platform::MB_ICONSTOP);
  return false;
}

// "data_tmp.db" was loaded: beside a sound "data.db" a save cut short is
// told where it can be told; a damaged "data.db" is kept aside, never
// overwritten by the next save (something else under its name, a folder,
// stays where it is), and the user told. True when "data.db" was put aside.
bool TellTempCopyTaken(const fs::path& folder, const CopyRead& data, bool cutShort, long long count) {
  const fs::path dataFile = folder / kRecordFileName;
  const fs::path tempFile = folder / kRecordTempFileName;
  if (data.sound()) {
    if (cutShort)
      ShowFolderMessage(60100,
                        "Im Datenordner\n%s\nist die Datei data_tmp.db neuer als data.db: das letzte "
                        "Speichern wurde nicht abgeschlossen.\nDie Daten wurden aus data_tmp.db geladen; "
                        "das nächste Speichern ersetzt data.db.",
                        folder, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  if (!platform::PathTaken(dataFile)) return false;
  const bool dataFilePresent = data.present;
  const fs::path kept = dataFilePresent ? KeepDamagedFileAside(dataFile) : fs::path();
  TellDamagedDataFile(folder, tempFile, count, dataFilePresent, kept);
  return !kept.empty();
}

bool RefuseUnreadable(const fs::path& folder) {
  // The refusal names what the user can copy back.
  std::string text = TranslateString(5062,
                                     "Die Datenbank kann nicht eingelesen werden!\nWeder data.db noch data_tmp.db "
                                     "im Datenordner\n%s\nist lesbar und vollständig.");
  StrReplace(text, "%s", folder.string(), false);
  platform::ShowMessageBox(text + "\n\n" + SoundDailyCopiesText(folder), platform::MB_OK | platform::MB_ICONSTOP);
  return false;
}

}  // namespace

bool LoadRecordFile(RecordList& records, const fs::path& folder, RecordFileState* state) {
  const fs::path dataFile = folder / kRecordFileName;
  const fs::path tempFile = folder / kRecordTempFileName;
  // A copy that is a link is not read: it may lead to another plant's records.
  if (const std::optional<std::string> links = LinkedRecordFilesText(folder, false)) {
    platform::ShowMessageBox(*links, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
  }
  // A copy this user may not read is not damaged: the other one never takes its place.
  if (const std::optional<std::string> refusal = RecordFilesWithoutAccess(folder, false)) {
    platform::ShowMessageBox(*refusal, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
  }
  // The copy that holds the newer state is read with its records, the other
  // only checked (times as finely as the file system keeps them).
  const auto dataStamp = platform::StampOf(dataFile);
  const auto tempStamp = platform::StampOf(tempFile);
  const bool tempNewer = tempStamp && (!dataStamp || tempStamp->modifiedNs > dataStamp->modifiedNs);
  const bool tempOlder = tempStamp && dataStamp && tempStamp->modifiedNs < dataStamp->modifiedNs;
  CopyRead data = ReadCopy(dataFile, !tempNewer);
  if (data.result == ScanResult::NewerVersion) return RefuseNewerVersion();
  // "data_tmp.db" matters only where it may hold a newer state than a sound
  // "data.db": a save writes it first and then makes "data.db" a copy of it.
  CopyRead temp;
  if (tempStamp && (!data.sound() || !tempOlder)) temp = ReadCopy(tempFile, tempNewer || !data.sound());

  enum class Take { kData, kTemp };
  Take take = Take::kData;
  bool toldCutShort = false;
  if (data.sound() && temp.sound() && temp.traces.fingerprint == data.traces.fingerprint) {
    take = temp.built ? Take::kTemp : Take::kData;  // the same bytes: the one read with its records
  } else if (data.sound() && temp.sound()) {
    // Other bytes, "data_tmp.db" not older: a save cut short before it
    // replaced "data.db". On a share a stale cache of another computer's
    // complete save looks the same, and nobody can tell which it was.
    take = Take::kTemp;
    toldCutShort = !platform::OnNetworkFileSystem(dataFile);
  } else if (!data.sound() && temp.sound()) {
    take = Take::kTemp;
  } else if (!data.sound()) {
    return temp.result == ScanResult::NewerVersion ? RefuseNewerVersion() : RefuseUnreadable(folder);
  }
  CopyRead& chosen = take == Take::kData ? data : temp;
  if (!chosen.built) {
    // Only checked so far: now its records, with the stamp and fingerprint of
    // the bytes they come from (the file may have been replaced meanwhile).
    chosen.result =
        ScanRecordFile(take == Take::kData ? dataFile : tempFile, &chosen.records, true, nullptr, &chosen.traces);
    if (chosen.result == ScanResult::NewerVersion) return RefuseNewerVersion();
    if (chosen.result != ScanResult::Sound) return RefuseUnreadable(folder);
  }

  bool keptAside = false;
  if (take == Take::kTemp) keptAside = TellTempCopyTaken(folder, data, toldCutShort, temp.count);
  RecordFileState found;
  found.known = true;
  found.present = data.present && !keptAside;
  found.sound = data.sound();
  if (data.traces.stamp) found.stamp = *data.traces.stamp;
  found.fingerprint = data.traces.fingerprint;
  found.recordsFingerprint = chosen.traces.fingerprint;
  records.reserve(records.size() + chosen.records.size());
  for (auto& record : chosen.records) records.push_back(std::move(record));
  if (state) *state = found;
  return true;
}

bool WriteRecordFile(const std::vector<const CVersuch*>& records, const fs::path& path) {
  return WriteRecordBytes(records, path);
}

bool WriteRecordFile(const RecordList& records, const fs::path& path) {
  return WriteRecordFile(Pointers(records), path);
}

namespace {
// Enough for a state put back by a tool, the states before it and a save
// whose answer was lost.
constexpr size_t kEarlierStates = 6;
}  // namespace

bool RecordFileState::HoldsOnlyOwnRecords(std::uint64_t bytes) const {
  return bytes == fingerprint || bytes == recordsFingerprint ||
         std::find(earlier.begin(), earlier.end(), bytes) != earlier.end();
}

void RecordFileState::KeepEarlier(std::uint64_t bytes) {
  std::erase(earlier, bytes);
  earlier.push_back(bytes);
  if (earlier.size() > kEarlierStates) earlier.erase(earlier.begin());
}

namespace {

// Whether bytes that end so can be the end of a whole record file: its last
// line begins with "DATA_STOP" (a copy still being written ends anywhere).
bool EndsAsRecordFile(std::string_view tail) {
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.remove_suffix(1);
  const size_t lineStart = tail.find_last_of('\n');
  return tail.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1).starts_with("DATA_STOP");
}

// Whether "data.db" still holds what `known` says. Its stamp decides where it
// is `expected` (the stamp it had when it was last found so), unless
// `bytesDecide`; elsewhere (a file touched, copied back unchanged, its mode
// or attributes changed) its bytes do. Other bytes are read again after
// pauses on a share, and on every file system while another program is
// still writing into the file (a copy written over it in place: what was
// read is cut off, or the file changed while it was read or right after),
// before they count as changed. `seen` gets the stamp found, `read` the
// fingerprint of the bytes where they were read.
bool StillAsKnown(const fs::path& dataFile, const RecordFileState& known, const std::optional<platform::FileStamp>& expected,
                  bool bytesDecide, std::optional<platform::FileStamp>& seen, std::optional<std::uint64_t>& read) {
  using platform::FileRead;
  auto same = [&] {
    read.reset();
    seen = platform::StampOf(dataFile);
    // Not there, or no file (a folder, a pipe: replacing it fails or takes
    // no records): as known when none was there.
    if (!seen) return known.present ? FileRead::kOther : FileRead::kFound;
    if (!known.present) return FileRead::kOther;
    if (seen == expected && !bytesDecide) return FileRead::kFound;
    const std::optional<platform::FileFingerprint> now = platform::FingerprintOfFile(dataFile);
    if (!now) return FileRead::kOther;
    seen = now->stamp;
    read = now->value;
    if (known.HoldsOnlyOwnRecords(now->value)) return FileRead::kFound;
    const bool still = now->stillWhileRead && platform::StampWhenOpened(dataFile) == now->stamp;
    return still && EndsAsRecordFile(now->tail) ? FileRead::kOther : FileRead::kChanging;
  };
  return platform::ReadAgainWhileChanging(dataFile, same);
}

std::string SafeFileNamePart(std::string text) {
  for (char& c : text)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        static_cast<unsigned char>(c) < 0x20)
      c = '_';
  return text.empty() ? std::string("_") : text;
}

// The records written beside "data.db" because another computer or program
// changed it: told, with where they are and that the program ends.
void TellWrittenAside(const fs::path& folder, const std::string& otherComputer, const fs::path& aside) {
  // Where the data folder took no new file, the records are in the user's own folder.
  std::string text =
      !platform::SameFolder(aside.parent_path(), folder)
          ? TranslateString(69856,
                            "Die Daten im Datenordner\n%1\nwurden von einem anderen Rechner oder Programm gespeichert, "
                            "seit dieses Programm sie geladen oder zuletzt gespeichert hat.%2\nDamit nichts verloren "
                            "geht, wurde data.db nicht überschrieben. Der Datenordner nahm auch keine eigene Datei für "
                            "die Datensätze dieses Rechners an; sie wurden in Ihrem eigenen Ordner gespeichert als\n%3\n"
                            "Das Programm wird jetzt beendet, damit niemand mit veralteten Daten weiterarbeitet. Beim "
                            "nächsten Start lädt es, was der Datenordner dann enthält; die Änderungen dieses Rechners "
                            "seit dem letzten Speichern stehen nur in der genannten Datei.")
          : TranslateString(69800,
                                     "Die Daten im Datenordner\n%1\nwurden von einem anderen Rechner oder Programm "
                                     "gespeichert, seit dieses Programm sie geladen oder zuletzt gespeichert hat.%2\n"
                                     "Damit nichts verloren geht, wurde data.db nicht überschrieben. Die Datensätze "
                                     "dieses Rechners wurden daneben gespeichert als\n%3\nDas Programm wird jetzt "
                                     "beendet, damit niemand mit veralteten Daten weiterarbeitet. Beim nächsten Start "
                                     "lädt es, was der Datenordner dann enthält; die Änderungen dieses Rechners seit "
                                     "dem letzten Speichern stehen nur in der genannten Datei.");
  std::string who;
  if (!otherComputer.empty()) {
    who = " " + TranslateString(69801, "Jetzt hat der Rechner %1 den Datenordner geöffnet.");
    StrReplace(who, "%1", otherComputer, false);
  }
  StrReplace(text, "%1", folder.string(), false);
  StrReplace(text, "%2", who, false);
  StrReplace(text, "%3", aside.string(), false);
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
}

// The same when not even a file beside it could be written (`error`: why).
void TellNotWrittenAside(const fs::path& folder, int error) {
  std::string text = TranslateString(69802,
                                     "Die Daten im Datenordner\n%s\nwurden von einem anderen Rechner oder Programm "
                                     "gespeichert, seit dieses Programm sie geladen oder zuletzt gespeichert hat. Damit "
                                     "nichts verloren geht, wurde data.db nicht überschrieben.\nDie Datensätze dieses "
                                     "Rechners konnten auch nicht in eine eigene Datei daneben geschrieben werden: Sie "
                                     "sind nur im Programm. Bitte prüfen Sie den Zugriff auf den Datenordner und "
                                     "speichern Sie erneut.");
  StrReplace(text, "%s", folder.string(), false);
  if (IsDiskFull(error)) text += "\n" + DiskFullText(error);
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
}

}  // namespace

void SetSaveStepHook(std::function<void(SaveStep)> hook) { SaveStepHook() = std::move(hook); }

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

std::string DiskFullText(int error) {
  if (error == ENOSPC) return TranslateString(69851, "Auf dem Datenträger ist kein Platz mehr.");
  if (error == EDQUOT) return TranslateString(69852, "Das Speicherkontingent auf dem Datenträger ist erschöpft.");
  return {};
}

fs::path AsideRecordFileName(const fs::path& folder, const std::string& computer, std::time_t when) {
  return folder / (std::string(kAsidePrefix) + SafeFileNamePart(computer) + "_" +
                   platform::FormatLocalTime("%Y%m%d_%H%M%S", when) + ".db");
}

std::vector<RecordFilePutAside> RecordFilesPutAsideBy(const fs::path& folder, const std::string& computer) {
  const std::string prefix = std::string(kAsidePrefix) + SafeFileNamePart(computer) + "_";
  std::vector<RecordFilePutAside> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".db")) continue;
    // "YYYYMMDD_hhmmss", maybe "_<n>": another computer's name may begin as ours.
    const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 3);
    std::tm when{};
    int used = 0;
    if (std::sscanf(rest.c_str(), "%4d%2d%2d_%2d%2d%2d%n", &when.tm_year, &when.tm_mon, &when.tm_mday, &when.tm_hour,
                    &when.tm_min, &when.tm_sec, &used) != 6 ||
        used != 15)
      continue;
    if (used < static_cast<int>(rest.size()) &&
        (rest[used] != '_' || rest.find_first_not_of("0123456789", used + 1) != std::string::npos ||
         used + 1 == static_cast<int>(rest.size())))
      continue;
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    when.tm_isdst = -1;
    found.push_back({it->path(), std::mktime(&when)});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  return found;
}

namespace {

// The first free name for records put aside in the folder at that time
// ("…_2.db" and on after the first); none after 99.
std::optional<fs::path> FreeAsideName(const fs::path& folder, std::time_t when) {
  const fs::path first = AsideRecordFileName(folder, platform::HostName(), when);
  for (int n = 1; n < 100; ++n) {
    const fs::path name = n == 1 ? first : folder / (first.stem().string() + "_" + std::to_string(n) + ".db");
    if (!platform::PathTaken(name)) return name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> PutNewerTempCopyAside(const fs::path& folder) {
  const fs::path dataFile = folder / kRecordFileName;
  const fs::path tempFile = folder / kRecordTempFileName;
  const auto dataStamp = platform::StampOf(dataFile);
  const auto tempStamp = platform::StampOf(tempFile);
  // Only what the load would take instead of a sound "data.db": an older or
  // equal copy is passed over, and beside a damaged "data.db" it is the one
  // sound copy.
  if (!dataStamp || !tempStamp || tempStamp->modifiedNs < dataStamp->modifiedNs) return std::nullopt;
  if (!ValidateRecordFile(dataFile) || !ValidateRecordFile(tempFile) || platform::SameFileBytes(dataFile, tempFile))
    return std::nullopt;
  const std::optional<fs::path> name = FreeAsideName(folder, platform::Now());
  if (!name || !platform::RenameFile(tempFile, *name)) return std::nullopt;
  platform::SyncFolder(folder);
  return name;
}

std::optional<fs::path> WriteRecordsAside(const std::vector<const CVersuch*>& records, const fs::path& folder,
                                          const fs::path& rescueFolder) {
  const std::time_t now = platform::Now();
  int error = 0;  // a full disk, where it is one, is told
  for (const fs::path& where : {folder, rescueFolder}) {
    // The data folder is never made: a share that is away leaves no folder there.
    errno = 0;
    if (where.empty() || !(where == folder ? platform::FolderExists(where) : platform::CreateFolder(where))) {
      if (IsDiskFull(errno)) error = errno;
      continue;
    }
    const std::optional<fs::path> name = FreeAsideName(where, now);
    if (!name) continue;
    errno = 0;
    if (platform::CreateNewFile(*name, RecordBytes(records, nullptr)) && ValidateRecordFile(*name)) return name;
    if (IsDiskFull(errno)) error = errno;
    if (platform::PathTaken(*name)) platform::DeleteFile(*name);
  }
  errno = error;
  return std::nullopt;
}

namespace {

// One checked save, in its steps: the check that the folder is still ours
// and "data.db" as this program knows it; "data_tmp.db" written and checked;
// a checked copy of it that replaces "data.db" after the same check again;
// and how it ends: saved, the records put beside "data.db", or told why not.
class CheckedSave {
 public:
  CheckedSave(const std::vector<const CVersuch*>& records, const fs::path& folder, RecordFileState& known,
              const fs::path& rescueFolder, RecordCopyWay way, fs::path* aside, SaveFailure& why)
      : records_(records),
        folder_(folder),
        tempFile_(folder / kRecordTempFileName),
        dataFile_(folder / kRecordFileName),
        known_(known),
        rescueFolder_(rescueFolder),
        way_(way),
        aside_(aside),
        why_(why) {}

  SaveResult Run() {
    why_ = SaveFailure::kNone;
    if (!CheckBeforeWriting()) return PutAside();
    const std::optional<std::uint64_t> before = found_;
    RunSaveStepHook(SaveStep::kChecked);
    StepResult result = hold_.kind == platform::FolderHold::kOurs ? WriteTempCopy() : StepResult::FolderLost;
    const bool replacing = result == StepResult::Done;
    if (replacing) result = ReplaceDataFile();
    if (changedMeanwhile_) return KeepTempCopyAside();
    switch (result) {
      case StepResult::Done:
        return Saved();
      case StepResult::FolderTaken:
        // A "data_tmp.db" of ours stays until the other program's next save.
        return PutAside();
      case StepResult::FolderLost:
      case StepResult::Failed:
        break;
    }
    // Nothing to save: "data.db" held these very records when the save
    // began (an end with nothing changed since the last save, on a full
    // disk). Whatever a step left, it holds them still.
    if (before && *before == RecordsFingerprint()) return SaveResult::kSaved;
    TellFailure(result, replacing);
    return SaveResult::kFailed;
  }

 private:
  // Whether the save may write: false when another program holds the folder
  // now, or has saved since (nothing of theirs is touched then, not even
  // "data_tmp.db"). A folder that is not ours any more is left to the steps,
  // which write nothing into it.
  bool CheckBeforeWriting() {
    if (known_.present) found_ = known_.fingerprint;
    hold_ = platform::HeldFolderState(folder_);
    if (hold_.kind == platform::FolderHold::kTakenOver) {
      other_ = hold_.otherComputer;
      return false;
    }
    // Once the lock had to be written again the folder was nobody's for a
    // while, and a share's cache may show another computer's save late.
    const bool bytesDecide = hold_.lockWrittenAgain != known_.lockWrittenAgain;
    // A share's client may answer with a stamp from its cache (sshfs keeps
    // one for some seconds whatever is asked), so that a change made just
    // before shows none: there the bytes decide before the replace.
    bytesDecideAtReplace_ = bytesDecide || platform::OnNetworkFileSystem(dataFile_);
    if (hold_.kind != platform::FolderHold::kOurs || !known_.known) return true;
    switch (LookAtDataFile(known_.present ? std::optional(known_.stamp) : std::nullopt, bytesDecide, seen_)) {
      case DataFile::kAsKnown:
        return true;
      case DataFile::kChanged:
        return false;
      case DataFile::kFolderGone:
        hold_.kind = platform::FolderHold::kLost;
        return true;
    }
    return true;
  }

  // "data.db" as the check finds it: as known, changed by another program, or
  // gone with its folder (a share that drops off shows no "data.db" and
  // reads nothing, which is nobody's save).
  enum class DataFile { kAsKnown, kChanged, kFolderGone };
  DataFile LookAtDataFile(const std::optional<platform::FileStamp>& expected, bool bytesDecide,
                          std::optional<platform::FileStamp>& seen) {
    std::optional<std::uint64_t> read;
    if (StillAsKnown(dataFile_, known_, expected, bytesDecide, seen, read)) {
      if (!seen) found_.reset();
      else if (read) found_ = read;
      return DataFile::kAsKnown;
    }
    const platform::FolderHold hold = platform::HeldFolderState(folder_);
    if (hold.kind == platform::FolderHold::kLost) return DataFile::kFolderGone;
    if (hold.kind == platform::FolderHold::kTakenOver) other_ = hold.otherComputer;
    return DataFile::kChanged;
  }

  // "data_tmp.db" written from the records and checked; its fingerprint kept.
  StepResult WriteTempCopy() {
    if (way_ == RecordCopyWay::kFileSystemWherePossible && !platform::FileSystemCopiesItself(folder_))
      way_ = RecordCopyWay::kFromMemory;
    return WithRetries(
        folder_,
        [&] {
          written_ = {};
          writtenInto_.clear();
          if (!WriteRecordBytes(records_, tempFile_, &written_)) return false;
          if (ValidateRecordFile(tempFile_)) return true;
          NoteWrittenInto(tempFile_);
          return false;
        },
        began_, other_, error_, true);
  }

  // A file the save wrote whole that fails its check was changed since:
  // another program wrote into it (a backup or sync tool that copies the
  // data folder onto itself, as `rsync --inplace` does). Kept to be told.
  // The errno of the failed check stays for the message.
  void NoteWrittenInto(const fs::path& file) {
    const int error = errno;
    const std::optional<platform::FileFingerprint> now = platform::FingerprintOfFile(file);
    if (now && now->value != written_.Value()) writtenInto_ = file;
    errno = error;
  }

  // The copy of "data_tmp.db" over "data.db": made and checked under a name
  // of its own, then renamed over "data.db" while that is still as known.
  StepResult ReplaceDataFile() {
    return WithRetries(
        folder_,
        [&] {
          writtenInto_.clear();
          const fs::path copy = platform::TemporarySibling(dataFile_);
          if (!MakeCheckedCopy(copy)) {
            RemoveKeepingError(copy);
            return false;
          }
          RunSaveStepHook(SaveStep::kReplacing);
          if (RenameWhileAsKnown(copy)) return true;
          RemoveKeepingError(copy);
          return changedMeanwhile_;
        },
        began_, other_, error_);
  }

  // Compares "data.db" with what this program knows (another save may have
  // come while this one wrote: decided as the check before, the same bytes
  // are no change) and renames the copy over it while it is still the file
  // just compared: right before the rename the path is looked at once more,
  // and a file that stands there in its place is compared in its turn. False
  // when nothing was renamed: changed (changedMeanwhile_), the folder gone
  // (the next attempt says so), the rename failed, or "data.db" still
  // changing after a few looks (the next attempt looks again).
  bool RenameWhileAsKnown(const fs::path& copy) {
    constexpr int kLooks = 3;
    for (int look = 0; look < kLooks; ++look) {
      std::optional<platform::FileStamp> now;
      if (known_.known) {
        switch (LookAtDataFile(seen_, bytesDecideAtReplace_, now)) {
          case DataFile::kAsKnown:
            break;
          case DataFile::kChanged:
            changedMeanwhile_ = true;
            return false;
          case DataFile::kFolderGone:
            return false;
        }
        seen_ = now;
      }
      bool moved = false;
      const bool renamed = platform::ReplaceFile(copy, dataFile_, [&] {
        RunSaveStepHook(SaveStep::kRenaming);
        if (known_.known && platform::StampWhenOpened(dataFile_) != now) {
          moved = true;
          return false;
        }
        renamedCopy_ = platform::StampOf(copy);
        // From here on "data.db" may hold these bytes, whatever the rename answers.
        known_.KeepEarlier(written_.Value());
        return true;
      });
      if (renamed) {
        RunSaveStepHook(SaveStep::kReplaced);
        return true;
      }
      if (!moved) return false;
    }
    return false;
  }

  // By the file system itself where it can, else from the records again
  // (the same bytes as "data_tmp.db"); then read and checked.
  bool MakeCheckedCopy(const fs::path& copy) {
    bool made = false;
    if (way_ != RecordCopyWay::kFromMemory) {
      switch (platform::CopyFileInFileSystem(tempFile_, copy)) {
        case platform::FileSystemCopy::kCopied: made = true; break;
        case platform::FileSystemCopy::kFailed: break;
        case platform::FileSystemCopy::kUnsupported: way_ = RecordCopyWay::kFromMemory; break;
      }
    }
    if (way_ == RecordCopyWay::kFromMemory) {
      platform::Fingerprint again;
      made = platform::WriteFilePieces(copy, RecordBytes(records_, &again)) && again.Value() == written_.Value();
    }
    if (!made) return false;
    if (ValidateRecordFile(copy)) return true;
    NoteWrittenInto(copy);
    return false;
  }

  SaveResult Saved() {
    // What "data.db" held before and what the save replaced (a copy put
    // back by a tool may stand there save after save): records this program
    // has had.
    if (known_.known) {
      if (known_.present) known_.KeepEarlier(known_.fingerprint);
      known_.KeepEarlier(known_.recordsFingerprint);
      if (found_) known_.KeepEarlier(*found_);
    }
    std::erase(known_.earlier, written_.Value());
    known_.known = true;
    known_.present = true;
    known_.sound = true;
    // The stamp of the file this save renamed: another program may have put
    // a file of its own at "data.db" since (the rename gives our file a new
    // change time on some file systems, nothing else). Where another stands
    // there, the stamp from before the rename differs from it, and the next
    // save decides by the bytes.
    const std::optional<platform::FileStamp> there = platform::StampOf(dataFile_);
    known_.stamp = there && renamedCopy_ && SameFileObject(*there, *renamedCopy_)
                       ? *there
                       : renamedCopy_.value_or(platform::FileStamp{});
    known_.fingerprint = known_.recordsFingerprint = written_.Value();
    known_.lockWrittenAgain = hold_.lockWrittenAgain;
    return SaveResult::kSaved;
  }

  // The fingerprint of the bytes a save of the records writes.
  std::uint64_t RecordsFingerprint() const {
    platform::Fingerprint bytes;
    FormatRecordBytes(records_, kPieceSize, [&bytes](std::string_view piece) {
      bytes.Add(piece);
      return true;
    });
    return bytes.Value();
  }

  // The records in a file of their own beside "data.db" (or in the rescue
  // folder), and the user told where.
  SaveResult PutAside() {
    const std::optional<fs::path> written = WriteRecordsAside(records_, folder_, rescueFolder_);
    if (!written) {
      TellNotWrittenAside(folder_, errno);
      why_ = SaveFailure::kChangedByAnother;
      return SaveResult::kFailed;
    }
    return Told(*written);
  }

  // "data.db" changed while this save wrote: our "data_tmp.db" would pass
  // for the newer state, so it becomes the file beside "data.db" instead.
  SaveResult KeepTempCopyAside() {
    const fs::path name = AsideRecordFileName(folder_, platform::HostName(), platform::Now());
    if (platform::PathTaken(name) || !platform::RenameFile(tempFile_, name)) return PutAside();
    platform::SyncFolder(folder_);
    return Told(name);
  }

  SaveResult Told(const fs::path& file) {
    if (aside_) *aside_ = file;
    TellWrittenAside(folder_, other_, file);
    return SaveResult::kWrittenAside;
  }

  void TellFailure(StepResult result, bool replacing) {
    if (result == StepResult::FolderLost && !began_) {
      why_ = SaveFailure::kFolderAway;
      ShowFolderMessage(64000,
                        "Der Datenordner\n%s\nist nicht erreichbar oder nicht mehr der Ordner, der beim "
                        "Programmstart gesperrt wurde. Es wurde nichts gespeichert.\nDie Daten im Programm "
                        "bleiben erhalten. Bitte speichern Sie erneut, sobald der Datenordner wieder "
                        "erreichbar ist.",
                        folder_);
    } else if (result == StepResult::FolderLost) {
      // A rename whose answer was lost with the connection may well have
      // reached the server: nobody can tell until the folder is back.
      why_ = SaveFailure::kFolderLostWhileSaving;
      ShowFolderMessage(67300,
                        "Der Datenordner\n%s\nist während des Speicherns nicht erreichbar geworden oder nicht "
                        "mehr der Ordner, der beim Programmstart gesperrt wurde. Ob das Speichern ihn noch erreicht "
                        "hat, ist nicht bekannt: Die Daten wurden möglicherweise nicht gespeichert.\nDie Daten im "
                        "Programm bleiben erhalten. Bitte speichern Sie erneut, sobald der Datenordner wieder "
                        "erreichbar ist.",
                        folder_);
    } else if (replacing && platform::SameFileBytes(tempFile_, dataFile_)) {
      // Only flushing the folder fails after the rename over "data.db".
      why_ = SaveFailure::kFolderNotFlushed;
      ShowFolderMessage(67301,
                        "Die Daten stehen in data.db im Datenordner\n%s\naber der Ordner konnte nicht auf den "
                        "Datenträger geschrieben werden: Der neue Eintrag von data.db ist möglicherweise noch "
                        "nicht dauerhaft gespeichert.\nDie Daten im Programm bleiben erhalten. Bitte speichern "
                        "Sie erneut.",
                        folder_);
    } else if (!writtenInto_.empty()) {
      why_ = SaveFailure::kWrittenIntoByAnother;
      std::string text = TranslateString(68403,
                                         "Die Datenbank konnte nicht gespeichert werden: Ein anderes Programm hat in "
                                         "die Datei\n%1\ngeschrieben, die das Speichern eben geschrieben hatte (etwa "
                                         "ein Sicherungs- oder Abgleichprogramm, das den Datenordner in sich selbst "
                                         "kopiert, wie rsync --inplace).\nDatenordner:\n%2\nDie Daten im Programm "
                                         "bleiben erhalten. Nehmen Sie die temporären Dateien des Speicherns (.*.tmp*) "
                                         "von solchen Kopien aus (siehe README) und speichern Sie erneut.");
      StrReplace(text, "%1", writtenInto_.filename().string(), false);
      StrReplace(text, "%2", folder_.string(), false);
      platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
    } else if (IsDiskFull(error_)) {
      why_ = error_ == ENOSPC ? SaveFailure::kDiskFull : SaveFailure::kQuotaUsedUp;
      std::string text = TranslateString(69850,
                                         "Die Datenbank konnte nicht gespeichert werden: %1\nDatenordner:\n%2\nDie "
                                         "Daten im Programm bleiben erhalten. Bitte schaffen Sie Platz auf dem "
                                         "Datenträger (oder lassen Sie ihn vom Administrator vergrößern) und speichern "
                                         "Sie erneut.");
      StrReplace(text, "%1", DiskFullText(error_), false);
      StrReplace(text, "%2", folder_.string(), false);
      platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
    } else {
      why_ = SaveFailure::kNotWritten;
      ShowFolderMessage(5061,
                        "Die Datenbank konnte nicht gespeichert werden!\nDatenordner:\n%s\nDie Daten "
                        "im Programm bleiben erhalten. Bitte prüfen Sie den Zugriff auf den "
                        "Datenordner und speichern Sie erneut.",
                        folder_);
    }
  }

  const std::vector<const CVersuch*>& records_;
  const fs::path& folder_;
  const fs::path tempFile_;
  const fs::path dataFile_;
  RecordFileState& known_;
  const fs::path& rescueFolder_;
  RecordCopyWay way_;
  fs::path* aside_;
  SaveFailure& why_;

  static bool SameFileObject(const platform::FileStamp& a, const platform::FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs;
  }

  platform::FolderHold hold_;
  std::optional<platform::FileStamp> seen_;  // "data.db" when last found as known
  std::optional<std::uint64_t> found_;       // and its bytes, as far as known (nothing: none there)
  std::optional<platform::FileStamp> renamedCopy_;  // the copy right before its rename over "data.db"
  bool bytesDecideAtReplace_ = false;
  platform::Fingerprint written_;  // of "data_tmp.db"
  bool began_ = false;             // something may have been written into the folder
  int error_ = 0;                  // the errno of the step that failed last
  std::string other_;              // the computer that holds the folder now
  bool changedMeanwhile_ = false;
  fs::path writtenInto_;           // a file of the last attempt another program wrote into
};

}  // namespace

SaveResult SaveRecordFileChecked(const std::vector<const CVersuch*>& records, const fs::path& folder,
                                 RecordFileState& known, const fs::path& rescueFolder, fs::path* aside,
                                 RecordCopyWay way, SaveFailure* failure) {
  SaveFailure unused;
  return CheckedSave(records, folder, known, rescueFolder, way, aside, failure ? *failure : unused).Run();
}

std::string SaveFailureText(SaveFailure failure) {
  switch (failure) {
    case SaveFailure::kNone:
      break;
    case SaveFailure::kFolderAway:
      return TranslateString(69816,
                             "Der Datenordner war nicht erreichbar oder nicht mehr der Ordner, der beim Programmstart "
                             "gesperrt wurde. Es wurde nichts gespeichert.");
    case SaveFailure::kFolderLostWhileSaving:
      return TranslateString(69817,
                             "Der Datenordner ist während des Speicherns nicht erreichbar geworden. Ob das Speichern "
                             "ihn noch erreicht hat, war nicht bekannt.");
    case SaveFailure::kFolderNotFlushed:
      return TranslateString(69818,
                             "Die Daten standen in data.db, aber der Ordner konnte nicht auf den Datenträger "
                             "geschrieben werden: Der neue Eintrag von data.db war möglicherweise noch nicht "
                             "dauerhaft gespeichert.");
    case SaveFailure::kNotWritten:
      return TranslateString(69819, "Die Datenbank konnte nicht gespeichert werden.");
    case SaveFailure::kDiskFull:
      return TranslateString(69853,
                             "Die Datenbank konnte nicht gespeichert werden: Auf dem Datenträger war kein Platz mehr.");
    case SaveFailure::kQuotaUsedUp:
      return TranslateString(69854,
                             "Die Datenbank konnte nicht gespeichert werden: Das Speicherkontingent auf dem Datenträger "
                             "war erschöpft.");
    case SaveFailure::kWrittenIntoByAnother:
      return TranslateString(68404,
                             "Die Datenbank konnte nicht gespeichert werden: Ein anderes Programm hatte in eine Datei "
                             "geschrieben, die das Speichern eben geschrieben hatte (etwa ein Sicherungsprogramm).");
    case SaveFailure::kChangedByAnother:
      return TranslateString(69820,
                             "Die Daten im Datenordner waren von einem anderen Rechner oder Programm gespeichert "
                             "worden, seit dieses Programm sie geladen oder zuletzt gespeichert hatte. Damit nichts "
                             "verloren ging, wurde data.db nicht überschrieben.");
  }
  return {};
}

bool SaveRecordFileSafely(const std::vector<const CVersuch*>& records, const fs::path& folder) {
  RecordFileState unknown;
  return SaveRecordFileChecked(records, folder, unknown) == SaveResult::kSaved;
}

bool SaveRecordFileSafely(const RecordList& records, const fs::path& folder) {
  return SaveRecordFileSafely(Pointers(records), folder);
}
