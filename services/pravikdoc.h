#pragma once
// The one document: it loads every record of the data folder's "data.db"
// (or of "data_tmp.db" when only that copy is sound, or when it holds the
// state of a save cut short) at start-up, registers
// their test numbers and record IDs with the application, and holds the
// records until the main view takes them into its rows. Later every save
// goes through it: it knows what "data.db" held when it was loaded or last
// saved, so that a save never writes over what another computer saved, and
// it takes the daily copy of the record file when one is due.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "records/recordfile.h"
#include "records/versuch.h"

// The exit status of a start whose data folder holds no sound record file.
inline constexpr int kExitNoRecordFile = 2;

class CPravikDoc {
 public:
  CPravikDoc() = default;
  CPravikDoc(const CPravikDoc&) = delete;
  CPravikDoc& operator=(const CPravikDoc&) = delete;

  // The loaded records; the main view moves them out.
  RecordList m_Records;
  // What "data.db" held at the load and after every save of this program.
  RecordFileState m_RecordFile;
  // Where this computer's records go when the data folder takes not even a
  // file of their own (empty: nowhere else).
  std::filesystem::path m_RescueFolder;

  // Loads the records of the application's data folder and enters their
  // test numbers and record IDs into the application's indexes. False when
  // neither record file is sound or the file is too new: the user has been
  // told (naming the folder), and the start-up must end the program with
  // kExitNoRecordFile.
  bool OnNewDocument();

  // Saves the records into the data folder's "data.db"; the day's copy is
  // taken first when it is due (a program left open over midnight).
  SaveResult SaveRecords(const std::vector<const CVersuch*>& records);
  // The file the last save put beside "data.db" (kWrittenAside).
  const std::filesystem::path& WrittenAside() const { return writtenAside_; }
  // Why the last save did not reach "data.db", told of a program that has
  // ended (the note of an unattended end); empty after a save that did.
  std::string LastSaveFailureText() const { return SaveFailureText(lastFailure_); }

  // The daily copy of "data.db", once for each day on which the records
  // changed: due when the newest copy this program made (kept in the
  // profile, "Allgemeines", "Tageskopie") is of another day and of other
  // bytes, or when there is no first copy; never while "data.db.01" holds
  // what "data.db" holds. Where the profile cannot be written, the day of
  // "data.db.01" by the clock of the folder's file system decides instead.
  // Taken only of a "data.db" that is sound and still as this program knows it,
  // and only into a folder that is still ours. The profile names this process
  // while it copies: the day counts as covered once the copy is in place, so
  // a copy cut short (the process killed) is made by the next start or save,
  // and one that a process of this computer is still making is left to it.
  void MakeDailyCopyIfDue();

  // The program ends without saving (the user's answer after a failed
  // save): the next start loads the state of the last save, and a
  // "data_tmp.db" that holds a newer one goes beside it
  // (PutNewerTempCopyAside), for the next start to tell.
  void KeepLastSaveForNextStart();

  // Shows the wait window while the program closes.
  void OnCloseDocument();

 private:
  std::filesystem::path writtenAside_;
  SaveFailure lastFailure_ = SaveFailure::kNone;
  std::string copiedDay_;  // the day of the newest copy, once known
};
