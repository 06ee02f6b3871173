/*
 * Keeps each sieve hand-off in the data folder's "tmp" folder and reads the kept ones back, along
 * with the "laeuft" entry that names the last sieve program run. FormatPendingSieveHandOff writes
 * a four-line header in front of the bytes that FileBytes gives. ReadPendingSieveHandOff parses
 * that form back, but keeps a file only when formatting the result gives its bytes exactly.
 * PendingSieveHandOffPath names each file by a hash of record id and host name.
 * ReadKeptSieveHandOffs sorts the folder's files into readable ones, newest hand-off first, and
 * unread ones that ReadUnreadSieveHandOff describes. Host names pass through KeptComputerName
 * wherever they are written or hashed.
 */
#include "records/sievepending.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"

namespace {

constexpr std::string_view kMagicLine = "Siebuebergabe";
constexpr std::string_view kComputerKey = "Computer=";
constexpr std::string_view kProgramKey = "Programm=";
constexpr std::string_view kTimeKey = "Zeit=";
constexpr std::string_view kFormatKey = "Format=";
constexpr std::string_view kFilePrefix = "sieb_";
constexpr std::string_view kFileSuffix = ".tmp";

// True only for a non-empty text of ASCII digits, so "" and "-1" are both false. This lets the
// std::stol calls below never see a sign or other characters.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The next line of the bytes (to CR LF) after `at`; nullopt at the end.
std::optional<std::string_view> NextLine(std::string_view bytes, size_t& at) {
  // Only CR LF ends a line here. A bare LF stays inside the line, and a last line without CR LF
  // gives nullopt, so a header that is cut short or written with LF ends fails to read.
  const size_t end = bytes.find("\r\n", at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(at, end - at);
  // Steps past both bytes of the CR LF, so `at` points at the next line or at the hand-off's first
  // byte.
  at = end + 2;
  return line;
}

// Yields nullopt for a missing line or one without the key. Otherwise it yields the rest of the
// line after the key, read as code page 1252.
std::optional<std::string> Value(std::optional<std::string_view> line, std::string_view key) {
  if (!line || !line->starts_with(key)) return std::nullopt;
  return platform::FromCp1252(line->substr(key.size()));
}

}  // namespace

// For a start mark "b1/99" this gives "b1". A mark without "/", including an empty one, gives "".
std::string SieveProgramRun::BootId() const {
  const size_t slash = startMark.find('/');
  return slash == std::string::npos ? std::string() : startMark.substr(0, slash);
}

// Host names are fitted to code page 1252 first; then bytes below 0x20 and DEL become "?", and
// only blanks are trimmed. Example: " pc\t1 " becomes "pc?1". An empty or all-blank name gives "".
std::string KeptComputerName(std::string_view hostName) {
  int replaced = 0;
  std::string name = platform::FitToCp1252(hostName, &replaced);
  std::replace_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
                  '?');
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // The last non-blank cannot be missing here, because `first` found one.
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// An empty start mark leaves a trailing blank ("pc 12 "). ParseSieveProgramRun trims that blank
// and reads the entry back as computer "pc", process 12 and no mark.
std::string FormatSieveProgramRun(const SieveProgramRun& run) {
  return KeptComputerName(run.computer) + " " + std::to_string(run.processId) + " " + run.startMark;
}

// The entry is peeled from its end because a host name may hold blanks. Example: "my pc 4711
// b1/99" gives start mark "b1/99", process 4711 and computer "my pc".
std::optional<SieveProgramRun> ParseSieveProgramRun(std::string_view entry) {
  while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
  while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
  if (entry.empty()) return std::nullopt;
  SieveProgramRun run;
  // "<computer> <process id> <start mark>": the start mark holds a "/".
  size_t blank = entry.rfind(' ');
  if (blank != std::string_view::npos && entry.substr(blank + 1).find('/') != std::string_view::npos) {
    run.startMark = std::string(entry.substr(blank + 1));
    entry = entry.substr(0, blank);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    blank = entry.rfind(' ');
  }
  // `entry.size() - blank <= 10` allows at most 9 digits. This keeps std::stol in range even where
  // long has 32 bits.
  if (blank != std::string_view::npos && IsDigits(entry.substr(blank + 1)) && entry.size() - blank <= 10) {
    run.processId = std::stol(std::string(entry.substr(blank + 1)));
    entry = entry.substr(0, blank);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
  } else {
    // Without a process id the start mark is dropped as well, and the process id stays 0. "pc
    // b1/99" thus reads as computer "pc" with neither id nor mark.
    run.startMark.clear();  // not a form this program wrote: nothing to tell it apart by
  }
  run.computer = std::string(entry);
  return run;
}

// These are the hand-off's lines as FormatSieveHandOff lays them out, encoded by the text-file
// functions. They are the same bytes that are appended after the header below.
std::string PendingSieveHandOff::FileBytes() const { return platform::EncodeText(FormatSieveHandOff(handOff.fields)); }

// The header is built with "\n" ends, but ReadPendingSieveHandOff finds lines only at CR LF. The
// exact round trip it checks therefore depends on EncodeText writing them as CR LF.
std::string FormatPendingSieveHandOff(const PendingSieveHandOff& pending) {
  std::string text = std::string(kMagicLine) + "\n";
  text += std::string(kComputerKey) + KeptComputerName(pending.run.computer) + "\n";
  // The reader splits this value at its first blank. A start mark may therefore hold blanks, and
  // an empty one reads back empty.
  text += std::string(kProgramKey) + std::to_string(pending.run.processId) + " " + pending.run.startMark + "\n";
  text += std::string(kTimeKey) + pending.handedOffAt + "\n";
  return platform::EncodeText(text) + pending.FileBytes();
}

std::optional<PendingSieveHandOff> ReadPendingSieveHandOff(std::string_view bytes) {
  size_t at = 0;
  // The first line must be the magic line exactly; anything else is no kept hand-off.
  if (NextLine(bytes, at) != kMagicLine) return std::nullopt;
  PendingSieveHandOff pending;
  const std::optional<std::string> computer = Value(NextLine(bytes, at), kComputerKey);
  const std::optional<std::string> program = Value(NextLine(bytes, at), kProgramKey);
  const std::optional<std::string> time = Value(NextLine(bytes, at), kTimeKey);
  // A missing or misnamed header line, in this fixed order, rejects the file.
  if (!computer || !program || !time) return std::nullopt;
  const size_t blank = program->find(' ');
  // At most 9 digits may come before the first blank (`blank > 9` refuses 10 or more), so
  // std::stol cannot overflow. Everything after that blank is the start mark.
  if (blank == std::string::npos || !IsDigits(program->substr(0, blank)) || blank > 9) return std::nullopt;
  pending.run = {*computer, std::stol(program->substr(0, blank)), program->substr(blank + 1)};
  pending.handedOffAt = *time;
  const std::string_view handOffBytes = bytes.substr(at);
  // The rest must split into exactly kFieldCount lines. Joining the line ends first lets
  // SplitLines cut them evenly.
  const std::vector<std::string> lines = platform::SplitLines(platform::JoinLineEnds(handOffBytes));
  if (lines.size() != static_cast<size_t>(CVersuch::kFieldCount)) return std::nullopt;
  for (size_t field = 0; field < lines.size(); ++field) {
    // The expected prefix comes from the index: field 7 needs "07~" and field 32 needs "32~".
    // Lines out of order or renumbered reject the file.
    const std::string prefix = {static_cast<char>('0' + field / 10), static_cast<char>('0' + field % 10), '~'};
    if (!lines[field].starts_with(prefix)) return std::nullopt;
    pending.handOff.fields[field] = platform::FromCp1252(std::string_view(lines[field]).substr(prefix.size()));
  }
  // The record id is simply field 00's text, just as SieveHandOff holds it.
  pending.handOff.recordId = pending.handOff.fields[0];
  // What would not be written again as it stands is no file of ours: its
  // hand-off would not be known again in "sieb.tmp".
  if (FormatPendingSieveHandOff(pending) != bytes) return std::nullopt;
  return pending;
}

std::filesystem::path PendingSieveHandOffFolder(const std::filesystem::path& dataFolder) { return dataFolder / "tmp"; }

// The "\n" keeps the two parts apart, so id "ab" on "c" and id "a" on "bc" hash different texts.
// Only the hash after the first "-" of "<size>-<hash>" becomes the name "sieb_<hash>.tmp".
std::filesystem::path PendingSieveHandOffPath(const std::filesystem::path& dataFolder, const std::string& recordId,
                                              const std::string& computer) {
  // A record id or host name may hold any character: the name is their hash.
  const std::string mark = SieveFileMark(recordId + "\n" + KeptComputerName(computer));
  return PendingSieveHandOffFolder(dataFolder) /
         (std::string(kFilePrefix) + mark.substr(mark.find('-') + 1) + std::string(kFileSuffix));
}

// Bytes whose first line is not the magic line give only kDamaged with empty fields. Header lines
// are those before the first "NN~" line. The first "Computer=" line is kept, and any "Format="
// line makes the file kLaterForm with the first form named.
UnreadSieveHandOff ReadUnreadSieveHandOff(std::string_view bytes) {
  UnreadSieveHandOff unread;
  const std::vector<std::string> lines = platform::SplitLines(platform::JoinLineEnds(bytes));
  const bool ours = !lines.empty() && lines.front() == kMagicLine;
  bool inHeader = true;
  for (const std::string& line : lines) {
    // Once a line looks like "NN~" (two digits, then "~"), the header has ended for good; later
    // "Computer=" or "Format=" lines are ignored.
    if (line.size() >= 3 && line[2] == '~' && IsDigits(line.substr(0, 2))) inHeader = false;
    if (inHeader && ours) {
      if (line.starts_with(kComputerKey) && unread.computer.empty())
        unread.computer = platform::FromCp1252(std::string_view(line).substr(kComputerKey.size()));
      if (line.starts_with(kFormatKey) && unread.why != UnreadSieveHandOff::Why::kLaterForm) {
        unread.why = UnreadSieveHandOff::Why::kLaterForm;
        unread.form = platform::FromCp1252(std::string_view(line).substr(kFormatKey.size()));
      }
    }
    if (!inHeader && ours && line.starts_with("00~") && unread.recordId.empty())
      unread.recordId = platform::FromCp1252(std::string_view(line).substr(3));
  }
  return unread;
}

// Iteration errors end the scan silently through `ec`, so a missing "tmp" folder gives two empty
// lists.
KeptSieveHandOffs ReadKeptSieveHandOffs(const std::filesystem::path& dataFolder) {
  KeptSieveHandOffs found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(PendingSieveHandOffFolder(dataFolder), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kFilePrefix) || !name.ends_with(kFileSuffix)) continue;
    // The stamp is taken before the read, so it describes the file as it was listed.
    const std::optional<platform::FileStamp> stamp = platform::StampOf(it->path());
    platform::ReadRefusal refusal = platform::ReadRefusal::kNone;
    // errno is cleared so that a value left by an earlier call is not taken for this read's
    // failure.
    errno = 0;
    const std::optional<std::string> bytes =
        platform::ReadFileBytes(it->path(), platform::FileKind::kSmall, &refusal, false);
    // A file deleted between listing and reading is skipped rather than reported.
    if (!bytes && refusal == platform::ReadRefusal::kNone && errno == ENOENT) continue;  // gone meanwhile
    if (!bytes) {
      UnreadSieveHandOff unread;
      unread.why = UnreadSieveHandOff::Why::kNotOpened;
      // A system error number is kept only when ReadFileBytes refused nothing itself. Its own
      // refusals (no regular file, too large) keep 0.
      unread.error = refusal == platform::ReadRefusal::kNone ? errno : 0;
      unread.path = it->path();
      unread.stamp = stamp;
      found.unread.push_back(std::move(unread));
    } else if (std::optional<PendingSieveHandOff> pending = ReadPendingSieveHandOff(*bytes)) {
      found.readable.push_back({it->path(), std::move(*pending), stamp});
    } else {
      UnreadSieveHandOff unread = ReadUnreadSieveHandOff(*bytes);
      unread.path = it->path();
      unread.stamp = stamp;
      found.unread.push_back(std::move(unread));
    }
  }
  // "YYYYMMDDhhmmss" has a fixed width, so comparing the texts orders by time; the latest hand-off
  // comes first. Equal times fall back to the path so the order is repeatable.
  std::sort(found.readable.begin(), found.readable.end(),
            [](const PendingSieveHandOffFile& a, const PendingSieveHandOffFile& b) {
              return a.pending.handedOffAt != b.pending.handedOffAt ? a.pending.handedOffAt > b.pending.handedOffAt
                                                                     : a.path < b.path;
            });
  std::sort(found.unread.begin(), found.unread.end(),
            [](const UnreadSieveHandOff& a, const UnreadSieveHandOff& b) { return a.path < b.path; });
  return found;
}

// Unread files are dropped here; only readable hand-offs are returned.
std::vector<PendingSieveHandOffFile> ReadPendingSieveHandOffs(const std::filesystem::path& dataFolder) {
  return ReadKeptSieveHandOffs(dataFolder).readable;
}
