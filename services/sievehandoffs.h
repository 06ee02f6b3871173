#pragma once
// The hand-offs of a data folder to the sieve program, as this computer sees
// them: whose a hand-off is, what "sieb.tmp" holds and what that means,
// whether a new hand-off may go over it, and what is over once its results
// are dealt with. The class reads and writes the data folder's files and
// "pravik.ini"; the main view asks the lab and tells what it is given
// (shell/mainview/form1view_sieve.cpp).
//
// The data folder, "pravik.ini" and "sieb.tmp" in it are shared by the lab's
// computers, which work there in turn. What they keep of the sieve program:
//
// - "sieb.tmp": the record handed off last, or what a sieve program wrote.
// - every hand-off whose results have not been dealt with, kept in "tmp"
//   (records/sievepending.h), so that a file is read against what was handed
//   off and the computer that handed it off can be named;
// - "pravik.ini", section "Siebprogramm": "laeuft", the sieve program started
//   last ("<computer> <process id> <start mark>"), as every version reads it;
//   "erledigt", the mark (SieveFileMark) of the last "sieb.tmp" dealt with:
//   taken, declined, told as damaged or as a record's not in the list, which
//   is not looked at again; "ohneDatensatz", the mark of a file told as a
//   record's not in the list, looked at again once its record comes back.
//
// A hand-off belongs to the computer that made it until its results are
// written. Its own hand-off is one a computer can tell apart: its host name
// and its boot in the entry, its process seen ended or running; or a boot of
// its own before a restart (services/sysfuncs.h), whose program ended with
// the restart. Any other (another computer's, one of the same name, this
// one's before a restart that the user's folder does not know) is left alone
// at a start, and a hand-off over it asks first. Every write is decided on the
// files as they are at the moment of writing.
// An earlier version settles the others' untouched hand-offs at its start
// and clears "laeuft"; the kept hand-offs, which it does not know, keep
// them pending until a file of their record has been dealt with.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "records/sievehandoff.h"
#include "records/sievepending.h"

class CPravikApp;
class CVersuch;

// A record as a message about its hand-off names it.
struct SieveRecordName {
  std::string recordId;
  std::string testNumber;
  // In the list or kept: named by its test number; else by its id only.
  bool known = false;
  std::string computer;     // that handed it off, when known
  std::string handedOffAt;  // "YYYYMMDDhhmmss", when known
};

class SieveHandOffs {
 public:
  // The record of that id in the list; null when the list has none.
  using RecordOfId = std::function<const CVersuch*(const std::string& recordId)>;
  // The ids of the records of the list.
  using RecordIds = std::function<std::vector<std::string>()>;
  // This computer is the one services/sysfuncs.h tells (host name, boot,
  // processes, earlier boots), where tests play another.
  SieveHandOffs(const CPravikApp& app, RecordOfId recordOfId, RecordIds recordIds);

  // This computer's name as the files keep it.
  const std::string& ComputerName() const { return computer_; }
  std::filesystem::path File() const;

  // ---- what "sieb.tmp" holds

  // The file judged against the hand-off of the record its line 00 names.
  struct Verdict {
    enum class Kind {
      kNone,       // nothing to deal with: no file, or one dealt with already
      kLeftAlone,  // another computer's hand-off, as made or not yet written: its own
      kDamaged,    // nothing can be taken
      kForeign,    // its record is not in the list (or, at an end, not the one handed off)
      kUnchanged,  // no value the sieve analysis owns has changed
      kChanged,    // values to take into the record
    };
    Kind kind = Kind::kNone;
    SieveRecordName name;
    bool inList = false;
    SieveReturnFile returned;
    // The hand-off's sieve program may still be at work on another computer.
    bool othersRun = false;

    // The copy kept of its hand-off that cannot be read, named: the file is
    // read against the record as it is now. Cleared with the hand-off; one
    // of a later form stays for that version.
    std::optional<UnreadSieveHandOff> unread;

    // What closing it deals with.
    std::optional<std::string> bytes;
    std::optional<PendingSieveHandOffFile> kept;
    bool forgetsUnkeptRun = false;
  };
  // At the start (and when a hand-off finds the file changed): "sieb.tmp"
  // when no one has dealt with it yet. A hand-off of this computer whose
  // program has ended, still untouched, is over without a word.
  Verdict JudgeFile();
  // The file is dealt with (told, taken or declined): not looked at again,
  // its hand-off is over (a record not in the list keeps its own until it
  // comes back).
  void Close(const Verdict& verdict);

  // ---- the start

  // The sieve program of an earlier run of this computer that still runs.
  std::optional<SieveProgramRun> OwnRunning() const;
  // Before the file is judged: the hand-offs of a record whose file some
  // version has dealt with are over, and an entry of this computer's ended
  // program that no kept hand-off stands for (an earlier version's) goes.
  void ForgetWhatIsOver();
  // After the file: this computer's hand-offs whose program has ended and
  // whose results did not come back while the record still holds what was
  // handed off, those whose program the computer's restart ended before it
  // wrote, and its copies that cannot be read (but for one of a later form);
  // they are over, and so is every other one of this computer whose program
  // has ended.
  struct ClosedHandOff {
    enum class Why {
      kOverwritten,  // "sieb.tmp" was written over before the results came back
      kRestarted,    // the computer was restarted before the sieve program wrote
      kUnreadCopy,   // its copy cannot be read: whether the results came back is not known
    };
    Why why = Why::kOverwritten;
    SieveRecordName name;  // recordId "" when a copy that cannot be read tells none
    std::optional<UnreadSieveHandOff> unread;  // kUnreadCopy: the copy
  };
  std::vector<ClosedHandOff> CloseOwnHandOffsLeft();

  // ---- a hand-off

  // A file as a look found it: what a write decided on that look finds again
  // at the moment of writing, or it does not write.
  struct Seen {
    bool taken = false;                        // something stood at the path
    std::optional<std::string> bytes;          // its bytes, when they read
    std::optional<platform::FileStamp> stamp;  // of a file whose bytes did not read
  };
  // What the lab must be asked before the record is handed off over what
  // "sieb.tmp" holds: another computer's hand-off that awaits its results,
  // or results nobody has dealt with. A hand-off of this computer whose
  // program has ended, still untouched, is over first.
  struct Look {
    bool ask = false;
    std::optional<SieveProgramRun> run;  // whose hand-off the file holds, when known
    SieveRecordName name;                // the record the file names; recordId "" when none
    bool written = false;                // the sieve program has written (else the hand-off is untouched)
    Seen file;                           // "sieb.tmp" as the question saw it
    Seen kept;                           // the record's kept hand-off of this computer
  };
  Look LookBeforeHandOff(const CVersuch& record);
  // One hand-off written.
  struct HandOff {
    PendingSieveHandOff pending;
    std::filesystem::path kept;
    std::string keptBytes;  // what was written there last
  };
  enum class Written {
    kWritten,
    kFailed,            // a file could not be written (`file` names it); nothing is left of it
    kChangedMeanwhile,  // "sieb.tmp" or the kept hand-off (`file`) is no longer as the look found it: nothing written
  };
  struct Writing {
    Written outcome = Written::kFailed;
    HandOff handOff;
    std::filesystem::path file;
  };
  // Writes the hand-off kept in "tmp", then "sieb.tmp", each only while the
  // files are still as the look (and the question asked on it) found them.
  Writing WriteHandOff(const CVersuch& record, const Look& look);
  // The program did not start: what was written for it goes.
  void TakeBack(const HandOff& handOff);
  // The program runs with that process id: the kept hand-off and "laeuft"
  // name it. False when it has already ended (its end is seen in this run).
  bool NoteStarted(HandOff& handOff, long processId);

  // ---- the end of this run's sieve program

  struct EndVerdict {
    // The file is this hand-off's: it names its record or none.
    bool mine = true;
    // Mine: the file read against this hand-off; else what the file holds
    // now, judged as at a start.
    Verdict file;
    HandOff handOff;
    SieveRecordName handedOff;  // the record handed off, as the hand-off names it
  };
  EndVerdict JudgeEnd(const HandOff& handOff);
  void Close(const EndVerdict& verdict);

  // ---- records that leave and come back

  // The records of the list whose hand-off awaits its results.
  std::set<std::string> RecordsPending() const;
  // Of the records whose hand-off awaited its results (RecordsPending), those
  // no longer in the list whose hand-off still awaits them, each once.
  std::vector<SieveRecordName> HandOffsOfRecordsGone(const std::set<std::string>& pendingBefore) const;
  // A file told as a record's not in the list, whose record is back: the
  // next start looks at it again.
  void LookAgainAtRecordsBack();

 private:
  struct Folder;
  Folder Read() const;
  // Where this computer keeps its hand-off.
  std::filesystem::path KeptPath(const SieveHandOff& handOff) const;
  Verdict ReadVerdict(const Folder& folder, const std::string& bytes, const SieveHandOff* handedOff) const;
  SieveRecordName NameOf(const SieveHandOff& handOff, const PendingSieveHandOff* pending) const;
  // The newest copy kept of a hand-off of the record that cannot be read,
  // with the computer that made it ("" when unknown).
  const UnreadSieveHandOff* UnreadOf(const Folder& folder, const std::string& recordId, std::string& computer) const;
  std::optional<SieveProgramRun> ReadRunning() const;
  void ForgetRunning() const;
  void ForgetRunningIf(const SieveProgramRun& run) const;
  void ForgetHandOff(const PendingSieveHandOffFile& kept) const;
  void Settle(const std::optional<std::string>& bytes) const;
  void RememberNotInList(const std::optional<std::string>& bytes) const;

  const CPravikApp& app_;
  std::string computer_;
  RecordOfId recordOfId_;
  RecordIds recordIds_;
};
