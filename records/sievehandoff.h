#pragma once
// The hand-off file "sieb.tmp" of the external sieve program and the way its
// results come back into the record.
//
// The file holds the record's 33 fields, one line each: "NN~text" for NN = 00
// to 32 (code page 1252, CR LF), a line break inside a field written as
// "#CRLF#" as the record file does. The sieve program rewrites it in the same
// form and ends. It may write code page 1252 or UTF-8 (with or without a
// byte-order mark; without one, its own lines in UTF-8 beside lines copied
// unchanged from the hand-off), with CR LF, LF or CR line ends and empty
// lines after the last field; a character code page 1252 cannot hold is
// taken as "?" and counted. What it gives back is judged against what was
// handed off:
//
//   Damaged    neither code page 1252 nor UTF-8, its own lines that the
//              record takes in both, not 33 lines, or a line that does not
//              begin with its number and "~": nothing is taken
//   Foreign    line 00 is not the id handed off: nothing is taken
//   Unchanged  every value the sieve analysis owns is as handed off
//   Changed    the record takes over exactly those values (TakeSieveValues)
//
// Values the sieve analysis owns: fields 3, 7, 8 and 27 whole; field 4
// part 0 (the sieve requirement rows); field 10 parts 0 and 1; field 18
// parts 2, 9 and 10; and the status of "VA_SIEBL" in field 29. Everything
// else the record holds (basic data, side tests, statistics values, list
// marks) is the main program's.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/versuch.h"

inline constexpr char kSieveHandOffFileName[] = "sieb.tmp";

using SieveHandOffLines = std::array<std::string, CVersuch::kFieldCount>;

// What one start of the sieve program handed off.
struct SieveHandOff {
  std::string recordId;     // field 0
  SieveHandOffLines fields;  // the texts as the file holds them
};

// The record's fields as the file will hold them: as the record file writes
// them (field 18 with its doubled ";"), one line each, and what
// code page 1252 cannot hold already as "?", a NUL byte as a blank and CRs
// at a field's end already dropped, so that an untouched file reads back
// equal.
SieveHandOff MakeSieveHandOff(const CVersuch& record);

// The file's text ("\n" line ends; written through the text-file functions).
std::string FormatSieveHandOff(const SieveHandOffLines& fields);

// A returned file as read.
struct SieveReturnFile {
  SieveHandOffLines fields;  // the texts as the program holds them
  // Why nothing can be taken from the file, naming its line; empty when
  // its 33 fields were read.
  std::string damage;
  // Values the sieve analysis owns that held characters code page 1252
  // cannot hold, now "?": the field and how many.
  struct Fitted {
    int field = 0;
    int count = 0;
    bool operator==(const Fitted&) const = default;
  };
  std::vector<Fitted> notInCodePage;
  bool Damaged() const { return !damage.empty(); }
};

// Reads the file's bytes; nullopt: the file is missing or cannot be read.
// A file with a UTF-8 mark is UTF-8 throughout. Without a mark each line is
// read as it was written: a line byte for byte as handed off as the
// hand-off's (code page 1252, even where its bytes are well-formed UTF-8 as
// well, such as "Ã¼"), the sieve program's own lines as UTF-8 when they are,
// else as code page 1252; own lines of both kinds among those the record
// takes values from are refused (the others take nothing into the record).
// Without the hand-off every line is the program's own.
SieveReturnFile ReadSieveReturn(const std::optional<std::string>& bytes, const SieveHandOff* handedOff = nullptr);

// The record id line 00 names; "" when the file does not begin with "00~".
// The file is judged against that record's hand-off.
std::string SieveReturnRecordId(std::string_view bytes);

// What tells one content of the file from another ("<size>-<hash>"): a
// file dealt with once is known again by it.
std::string SieveFileMark(std::string_view bytes);

// The status character of a test key in a TestStatusList text; "" when the
// key has no entry.
std::string TestStatusIn(const std::string& statusList, const std::string& testKey);

// Whether every value the sieve analysis owns is the same in both.
bool SameSieveValues(const SieveHandOffLines& a, const SieveHandOffLines& b);

enum class SieveReturn { Damaged, Foreign, Unchanged, Changed };

// Judges a file read against the hand-off.
SieveReturn JudgeSieveReturn(const SieveHandOff& handedOff, const SieveReturnFile& file);

// Sets the values the sieve analysis owns from the returned fields; the
// status of "VA_SIEBL" through UpdateTestStatus (which stamps the last
// change), when the file gives one. Nothing else of the record changes.
void TakeSieveValues(CVersuch& record, const SieveHandOffLines& returned);
