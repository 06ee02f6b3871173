#pragma once
// The hand-offs to the sieve program that wait for their results, as the
// data folder keeps them for all the computers that work there in turn.
//
// "sieb.tmp" is one file per data folder: a later hand-off, on another
// computer or by a second sieve program, writes over an earlier one's, and a
// record may change on another computer while its sieve analysis runs. So
// that what the sieve program gives back is read against what was handed off,
// each hand-off is kept in the data folder's "tmp" as "sieb_<key>.tmp" (one
// per record and computer) until a file of its record has been dealt with:
//
//   Siebuebergabe
//   Computer=<host name>
//   Programm=<process id> <start mark>
//   Zeit=<YYYYMMDDhhmmss>
//   00~...               the 33 lines of the hand-off, byte for byte as
//   ...                  "sieb.tmp" held them
//
// code page 1252, CR LF.
//
// The sieve program run started last is also kept in "pravik.ini" (section
// "Siebprogramm", key "laeuft") as "<computer> <process id> <start mark>",
// the form every version reads; a host name may hold blanks, so the entry is
// read from its end.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/sievehandoff.h"

// A start of the sieve program: the computer (its host name as kept), the
// process and its start mark "<boot id>/<start>". Without a start mark the
// process cannot be told apart from another one of the same id.
struct SieveProgramRun {
  std::string computer;
  long processId = 0;
  std::string startMark;
  // The boot of the computer the program was started in; "" when unknown.
  std::string BootId() const;
  bool operator==(const SieveProgramRun&) const = default;
};

// A host name as the files keep it: what code page 1252 cannot hold and
// control characters as "?", without blanks at its ends.
std::string KeptComputerName(std::string_view hostName);

// The entry "laeuft".
std::string FormatSieveProgramRun(const SieveProgramRun& run);
// nullopt for an empty entry. An entry without a start mark (or of an
// unknown form) reads with an empty one.
std::optional<SieveProgramRun> ParseSieveProgramRun(std::string_view entry);

// One hand-off kept.
struct PendingSieveHandOff {
  SieveProgramRun run;
  std::string handedOffAt;  // "YYYYMMDDhhmmss"
  SieveHandOff handOff;
  // The bytes "sieb.tmp" held as handed off.
  std::string FileBytes() const;
};

std::string FormatPendingSieveHandOff(const PendingSieveHandOff& pending);
// nullopt for bytes that are not such a file (or whose hand-off would not
// be written again byte for byte).
std::optional<PendingSieveHandOff> ReadPendingSieveHandOff(std::string_view bytes);

// The folder and file of the hand-off of that record by that computer.
std::filesystem::path PendingSieveHandOffFolder(const std::filesystem::path& dataFolder);
std::filesystem::path PendingSieveHandOffPath(const std::filesystem::path& dataFolder, const std::string& recordId,
                                              const std::string& computer);

struct PendingSieveHandOffFile {
  std::filesystem::path path;
  PendingSieveHandOff pending;
  std::optional<platform::FileStamp> stamp;  // as found
};
// Every hand-off kept in the data folder, the latest first; files that do
// not read are passed over.
std::vector<PendingSieveHandOffFile> ReadPendingSieveHandOffs(const std::filesystem::path& dataFolder);

// A file named as a kept hand-off that this version cannot read: what can
// be told of it. A later version may write another form, which names itself
// in a line "Format=<form>" before the hand-off's lines.
struct UnreadSieveHandOff {
  enum class Why {
    kNotOpened,  // it cannot be opened or read (closed to this user, no regular file, far too large)
    kDamaged,    // cut short, or anything else that is no kept hand-off
    kLaterForm,  // a form this version does not know
  };
  std::filesystem::path path;
  Why why = Why::kDamaged;
  int error = 0;         // kNotOpened: the system's error number; 0 for no regular file or one far too large
  std::string form;      // kLaterForm: as its line "Format=" names it
  std::string recordId;  // as its line "00~" names it; "" when none does
  std::string computer;  // as its line "Computer=" names it; "" when none does
  std::optional<platform::FileStamp> stamp;  // as found
};
// What the bytes of such a file tell (kDamaged or kLaterForm).
UnreadSieveHandOff ReadUnreadSieveHandOff(std::string_view bytes);

// Every file of the data folder named as a kept hand-off: those that read,
// the latest first, and those that do not.
struct KeptSieveHandOffs {
  std::vector<PendingSieveHandOffFile> readable;
  std::vector<UnreadSieveHandOff> unread;
};
KeptSieveHandOffs ReadKeptSieveHandOffs(const std::filesystem::path& dataFolder);
