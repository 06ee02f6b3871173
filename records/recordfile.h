#pragma once
// The record file "data.db": every test record of a data folder in one code
// page 1252 text file. The writer writes CR LF line ends and this layout:
//   (empty line)
//   [VERSION=3001]
//   [ANZ=<number of records>]
//   DATA_START
//   NN~<text of field NN>      33 lines per record, NN = 00 .. 32
//   DATA_STOP
// The reader splits lines at LF (a CR before it is dropped) and reads:
//   - before the line that begins with "DATA_START": a line with "[ANZ="
//     must give the count as digits and "]", else the file is unsound; a line
//     holding "[VERSION=" with another version than ours refuses the file
//     when loading; every other line is skipped;
//   - then, up to the line that begins with "DATA_STOP" (without it the file
//     is unsound), only lines whose third character is "~"; others are
//     skipped. A line that begins "00~" starts a record; every line is the
//     next field of the current record, whatever its two digits say (only
//     "00" is read), the text after the "~" taken as code page 1252. Lines
//     before the first "00~" belong to no record, lines past the 33rd of a
//     record are dropped, fields without a line stay empty; a record followed
//     by another needs 31 lines, else the file is unsound;
//   - field 18 loses its first ";" unless it is the text's first character
//     (the writer doubles it), every record is completed (MigrateOnLoad),
//     and a count given by "[ANZ=" must match the records read.
// Saving goes through "data_tmp.db", so that a sound copy always exists.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/versuch.h"

constexpr int RecordFileVersion = 3001;
inline constexpr const char* kRecordFileName = "data.db";
inline constexpr const char* kRecordTempFileName = "data_tmp.db";

// How a field holds a line break.
inline constexpr std::string_view kLineBreakMark = "#CRLF#";

// Appends a field's text with every line break (LF, or CR LF) as "#CRLF#",
// so that the field keeps its one line. A CR alone ends no line of the
// readers, so it is kept: a file that holds one reads and writes back
// unchanged.
void AppendFieldLine(std::string& out, std::string_view text);

// True when the file is a sound copy: it can be read, has "DATA_START" and
// then "DATA_STOP", holds as many records as its "[ANZ=" line says (when it
// has one; a count that is no plain number is unsound), and every record
// followed by another has at least 31 value lines.
bool ValidateRecordFile(const std::filesystem::path& path);
// The same for a copy that another computer may just have replaced: on a
// network file system a copy that fails the check is read again after
// pauses, for some seconds, before it counts as unsound (a stale cache gives
// the old size with the new contents, a cut-off copy). Use it for a copy
// that is to be relied on, such as a daily copy before it is rotated in.
bool ValidateFreshRecordFile(const std::filesystem::path& path);

// What this program knows of the folder's "data.db": as the program found it
// at its start (also when "data_tmp.db" was loaded instead, and absent when
// it was put aside as damaged) or as its own last save left it. A save
// replaces "data.db" only while it is still so; otherwise another computer or
// program has saved since, and the records go beside it.
struct RecordFileState {
  bool known = false;    // false: nothing known, the save does not check
  bool present = false;  // "data.db" was there
  platform::FileStamp stamp{};
  std::uint64_t fingerprint = 0;  // of its bytes then
  // The bytes the records in memory came from (the copy loaded or the last
  // save): a "data.db" holding them loses nothing when it is replaced.
  std::uint64_t recordsFingerprint = 0;
  // "data.db" was a sound record file then: only such a file may become a
  // daily copy.
  bool sound = false;
  // The count of the lock written again (platform::FolderHold) then: once it
  // has grown, another computer may have saved while the folder was nobody's,
  // and a share's cache may still show the old stamp, so the bytes decide.
  unsigned lockWrittenAgain = 0;
  // Fingerprints of other bytes whose records this program has had in this
  // run, the newest last (a few): the states of "data.db" its saves
  // replaced, and what a save wrote whose rename may have reached the folder
  // without its answer coming back. "data.db" holds them again when a tool
  // that copied it just before a save puts that copy back after the save (a
  // backup or sync tool that writes by rename), or after a rename whose
  // answer was lost.
  std::vector<std::uint64_t> earlier;

  // Whether a "data.db" of these bytes holds nothing but records this program
  // has had, so that replacing it loses nothing: its bytes as known, the
  // bytes the records came from, or an earlier state.
  bool HoldsOnlyOwnRecords(std::uint64_t bytes) const;
  // Keeps an earlier state (the oldest one goes when there are too many).
  void KeepEarlier(std::uint64_t bytes);
};

// Appends the records of the folder's "data.db", or of "data_tmp.db" when
// that holds the newer state. False, with a message box and the list
// unchanged, when neither copy is sound or the file was written by a newer
// version; the message names the sound daily copies. Each copy is read once;
// one that reads incomplete is read again after pauses on a network file
// system (a stale cache may cut it off), never one that is merely different.
//
// The choice, "data_tmp.db" being looked at only where it may be newer:
//   data.db    data_tmp.db                      loaded        told
//   sound      missing, unsound or older         data.db       -
//   sound      the same bytes                    data.db       -
//   sound      other bytes, not older            data_tmp.db   on a local disk (a save cut
//                                                              short); on a share it may as
//                                                              well be a stale cache: nothing
//   unsound    sound                             data_tmp.db   data.db is damaged and was put
//                                                              aside (DamagedRecordFileName)
//   missing    sound                             data_tmp.db   -
//   else                                         nothing       the refusal
// Either copy there but not to be read by this user (the system refuses
// it): nothing is loaded, nothing put aside, and the message says so
// (RecordFilesWithoutAccess); such a copy is not damaged.
// Either copy a symbolic link: nothing is read, and the message says so
// (LinkedRecordFilesText).
// `state` (when given) receives what was found of "data.db".
bool LoadRecordFile(RecordList& records, const std::filesystem::path& folder, RecordFileState* state = nullptr);

// Appends the records of one record file (such as a file of
// AsideRecordFileName) when it is sound and of our version; false, without a
// message and with the list unchanged, otherwise.
bool ReadRecordFile(const std::filesystem::path& file, RecordList& records);

// The name under which a damaged "data.db" is kept, from the time it was put
// aside: "data_beschaedigt_YYYYMMDD_hhmmss.db".
std::filesystem::path DamagedRecordFileName(const std::filesystem::path& folder, std::time_t when);

// Whether the folder holds a trace of a record file besides "data.db":
// "data_tmp.db", a daily copy, a damaged copy kept aside or the records of a
// computer that were not allowed to replace "data.db". A folder without
// them or "data.db" has never been a plant's data folder (or is a share that
// is not mounted).
bool HoldsRecordFileTrace(const std::filesystem::path& folder);
// Whether a data folder holds a record file the program opens: "data.db",
// or a sound "data_tmp.db" from which the document recovers.
bool HoldsRecordFile(const std::filesystem::path& dataFolder);

// The daily copies of the record file: "data.db.01" (newest) to ".10"
// (oldest) beside it.
inline constexpr int kDailyCopies = 10;
std::filesystem::path DailyCopyName(const std::filesystem::path& recordFile, int generation);
// The lines that name the sound daily copies of the folder's "data.db" by
// date and number of records, and how to take one back; or that there is
// none. Copies this user may not read are named as such.
std::string SoundDailyCopiesText(const std::filesystem::path& folder);
// The record files of the folder that the system does not let this user
// read ("data.db", "data_tmp.db" and, with `dailyCopies`, the daily copies):
// the message names each with its owner, group and rights and says that they
// are not damaged. Nothing when each one that is there can be read.
std::optional<std::string> RecordFilesWithoutAccess(const std::filesystem::path& folder, bool dailyCopies = true);
// The record files of the folder that are symbolic links ("data.db",
// "data_tmp.db" and, with `dailyCopies`, the daily copies): the message names
// each with what it points to and gives the commands that make each a file of
// its own (a link that leads to nothing is removed). Such a file is never
// read: it may lead to another plant's records or to a file of a user's home,
// which a save or a daily copy would hand to the folder's group. Nothing
// when none is a link.
std::optional<std::string> LinkedRecordFilesText(const std::filesystem::path& folder, bool dailyCopies = true);

// Writes the records in list order (replacing the file as a whole). A line
// break (LF or CR LF) inside a field is stored as "#CRLF#", so that every
// field keeps its one line; a CR alone is kept as it is. True when the whole file was written and flushed.
bool WriteRecordFile(const std::vector<const CVersuch*>& records,
                     const std::filesystem::path& path);
bool WriteRecordFile(const RecordList& records, const std::filesystem::path& path);

// Writes "data_tmp.db", checks it, and replaces "data.db" with a checked copy
// of it in one rename; each step is tried three times, 100 ms apart. True when
// "data.db" holds the records afterwards and the folder has been flushed.
// Otherwise the user is told what is known, and the records stay in memory
// for the next save: nothing written (the folder was not ours before the
// first write), possibly not saved (the folder went away after writing had
// begun, so a rename may or may not have reached it), the records in
// "data.db" whose folder entry may not be on the disk yet (the folder flush
// after the rename failed), or not saved (the previous sound copy stays).
// Before every attempt the folder must still be the one this program holds
// (platform/sharedfolder.h): otherwise nothing more is written.
//
// The copy over "data.db" is made by the file system itself where it does
// so without the bytes passing through this computer (copy_file_range: in
// the kernel on a local disk, on the server of an SMB share), else written
// again from the records in memory; "data_tmp.db" is not read a second time.
bool SaveRecordFileSafely(const std::vector<const CVersuch*>& records,
                          const std::filesystem::path& folder);
bool SaveRecordFileSafely(const RecordList& records, const std::filesystem::path& folder);

enum class SaveResult {
  kSaved,
  kFailed,        // told; the records stay in memory for the next save
  kWrittenAside,  // another computer or program changed "data.db": told, the
                  // records are in a file of their own beside it, and the
                  // program must end so that nobody works on stale records
};
// How the copy over "data.db" is made: by the file system itself where it
// does so without moving the bytes through this computer's connection
// (platform::FileSystemCopiesItself), else from the records in memory.
// Benchmarks also force either way.
enum class RecordCopyWay { kFileSystemWherePossible, kFromMemory, kByTheFileSystem };

// The same save, which first checks that "data.db" is still as `known` says
// and that no other program holds the folder now. Its stamp (size and times,
// as the file system tells them now) decides while the lock stood all the
// time; where the stamp differs, or the lock had to be written again since
// (deleted by hand: the folder was nobody's, and a share's cache may show
// another computer's save late), the fingerprint of its bytes does, read
// again after pauses on a share before it counts as changed. Bytes that hold
// only records this program has had are no change
// (RecordFileState::HoldsOnlyOwnRecords). The same check is made again when
// the checked copy is ready to take the name "data.db" (a program may change
// it while this one writes); on a network file system, whose client may
// answer with a stamp from its cache, the bytes decide there every time.
// Right before the rename the path is looked at once more, as opening it
// finds it: a file that stands there in place of the one just compared is
// compared in its turn. What can still be lost is a change in the moment
// between that look and the rename. Where "data.db" changed before anything
// was written, "data.db" and "data_tmp.db" stay
// untouched, the records are written beside them under a name that says
// this computer, the date and the time (AsideRecordFileName), or into
// `rescueFolder` when the data folder takes no new file, and the user is
// told where. `known` follows every save (its stamp is that of the file the
// save renamed, not of whatever stands at "data.db" after it); `aside` gets
// the file written. `failure` gets why a save that returns kFailed did not
// save.
enum class SaveFailure {
  kNone,
  kFolderAway,             // nothing written: the folder not reachable or no longer ours
  kFolderLostWhileSaving,  // the folder went away after writing began
  kFolderNotFlushed,       // the records in "data.db", its folder entry maybe not on the disk
  kNotWritten,             // writing or a check failed three times; the previous copy stays
  kDiskFull,               // the same, for want of room on the disk (ENOSPC)
  kQuotaUsedUp,            // the same, the user's quota on the disk used up (EDQUOT)
  kChangedByAnother,       // "data.db" changed by another program: not replaced, and no file
                           // beside it could be written
  kWrittenIntoByAnother,   // another program wrote into a file the save had written (a backup
                           // tool copying the folder onto itself); the previous copy stays
};
SaveResult SaveRecordFileChecked(const std::vector<const CVersuch*>& records, const std::filesystem::path& folder,
                                 RecordFileState& known, const std::filesystem::path& rescueFolder = {},
                                 std::filesystem::path* aside = nullptr,
                                 RecordCopyWay way = RecordCopyWay::kFileSystemWherePossible,
                                 SaveFailure* failure = nullptr);
// What the failure was, told of a program that has ended (for the next start).
std::string SaveFailureText(SaveFailure failure);

// Whether a write failed for want of room: the disk is full (ENOSPC) or the
// user's quota on it is used up (EDQUOT); and the sentence that says which
// (empty for any other errno).
bool IsDiskFull(int error);
std::string DiskFullText(int error);

// The moments of a checked save at which tests run code of their own (another
// program changing "data.db" meanwhile): after the check before anything is
// written; once per attempt of the copy over "data.db", when it is made,
// before it is compared with "data.db"; right before the rename that gives
// it the name (after that comparison, each time the rename is tried); and
// right after the rename. nullptr: nothing.
enum class SaveStep { kChecked, kReplacing, kRenaming, kReplaced };
void SetSaveStepHook(std::function<void(SaveStep)> hook);

// "data_von_<computer>_YYYYMMDD_hhmmss.db": the records of this computer that
// were not allowed to replace "data.db" (characters a file name cannot hold
// become "_").
std::filesystem::path AsideRecordFileName(const std::filesystem::path& folder, const std::string& computer,
                                          std::time_t when);
// The files of AsideRecordFileName that `computer` wrote into the folder
// (also those with a number added), oldest name first, with the time their
// name gives (by that computer's clock).
struct RecordFilePutAside {
  std::filesystem::path file;
  std::time_t when = 0;
};
std::vector<RecordFilePutAside> RecordFilesPutAsideBy(const std::filesystem::path& folder,
                                                      const std::string& computer);
// After an end without saving (the user's answer after a failed save): a
// "data_tmp.db" that the next start would load in place of a sound
// "data.db" (other bytes, not older) holds a state that was never saved. It
// goes beside "data.db" under a name of AsideRecordFileName, so that the
// next start loads the state of the last save and tells the file
// (RecordFilesPutAsideBy this computer, newer than "data.db"); it is never
// deleted. Gives the file, or nothing when nothing was put aside.
std::optional<std::filesystem::path> PutNewerTempCopyAside(const std::filesystem::path& folder);
// Writes the records as a sound record file under a name of AsideRecordFileName
// that is not taken, in the folder or, where that takes no new file, in
// `rescueFolder` (made when missing). Gives the file, or nothing (errno then
// ENOSPC or EDQUOT where a full disk was in the way, else 0).
std::optional<std::filesystem::path> WriteRecordsAside(const std::vector<const CVersuch*>& records,
                                                        const std::filesystem::path& folder,
                                                        const std::filesystem::path& rescueFolder);
