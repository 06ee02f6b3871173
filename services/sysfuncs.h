#pragma once
// Process and system functions shared by the shell and the commands: starting
// the companion programs, the program folder, computer and user name, time
// stamps and their display forms.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "records/sievepending.h"

// Starts a program with its arguments and does not wait; whether it started.
// A failure is not reported.
bool RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments = {});
// Starts a program and does not wait; a failure is shown to the user with the
// program's name and folder and the system's reason, followed by the note on
// a file that was written for the program (see HandedFileNote). `onEnd` runs
// when the program has ended, however it ended; `processId` gets the
// started program's.
bool LaunchProgram(const std::filesystem::path& file, const std::vector<std::string>& arguments = {},
                   std::function<void()> onEnd = {}, const std::string& handedFileNote = {},
                   long* processId = nullptr);
// The reason of a failed system call (an errno) in the program's language,
// followed by its number: "Datei oder Ordner nicht gefunden (Fehler-Nummer: 2)".
// An error without a text of its own is a "Systemfehler" with its number.
std::string SystemReasonText(int error);
// The message of a program that could not be started: name, folder, the
// reason with the error's number, and the note when there is one.
std::string StartFailureText(const std::filesystem::path& program, int error, const std::string& handedFileNote = {});
// The note that a file for the program was written and where it lies, so that
// it can be taken to the program on another computer.
std::string HandedFileNote(int textId, const std::string& german, const std::filesystem::path& file);

// The folder of the running program file; false, folder unchanged, when it
// cannot be read.
bool GetProgramFolder(std::filesystem::path& folder);
// The host name; empty when it cannot be read.
std::string GetLocalComputerName();
// Tests play another computer on the same machine (as CLock::SetSelf does
// for the lock); nullopt gives the host name again.
void SetLocalComputerNameOverride(std::optional<std::string> name);
// What tells this boot of the computer from any other boot, of this computer
// or of another one of the same name; empty when the system does not tell.
std::string GetLocalBootId();
// Tests play another boot (another computer of the same host name, or this
// one after a restart); nullopt gives the system's again.
void SetLocalBootIdOverride(std::optional<std::string> bootId);
// The boots of this computer in which it started the sieve program, as the
// user's own folder keeps them (the latest 200): the note of this one.
void NoteBootOfThisComputer();
// The start mark of a process of this computer ("<boot id>/<start>", as
// platform::ProcessStartMark gives it, of the boot GetLocalBootId names);
// empty when no process of that id runs or the system does not tell.
std::string LocalProcessStartMark(long processId);
// Whose a process kept in a file of the data folder is (a sieve program's
// start, the start making a daily copy), seen from this computer: one of
// this boot that still runs, one of it that has ended, one of this computer
// before a restart (a boot its user's folder keeps: NoteBootOfThisComputer),
// which has ended with it, or another computer's (another host name, or
// another boot: another computer of the same name, or this one before a
// restart that it does not know), whose process cannot be seen from here.
enum class Whose { kOwnRunning, kOwnEnded, kOwnBeforeRestart, kAnothers };
Whose WhoseRun(const SieveProgramRun& run);
// The same for the runs of one decision: the boots the user's folder keeps
// are read once, at the first run of another boot of this computer's name,
// so that every run is judged on one reading.
class RunOwners {
 public:
  Whose Of(const SieveProgramRun& run) const;

 private:
  mutable std::optional<std::vector<std::string>> boots_;
};
// This process as such an entry.
SieveProgramRun OwnRun();
// The login name of the user; empty when it cannot be read.
std::string GetLocalUserName();

// The current local time as "%y%m%d%H%M%S" (creation stamps).
std::string GetCurrentTimeStamp();
// "YYYYMMDD[hhmm[ss]]" shown as "DD.MM.YYYY[ hh:mm[:ss]]"; seconds only when
// above 0; a text of 7 characters or fewer comes back unchanged.
std::string FormatTimeStamp(const std::string& text);
// Shows the translated text with its first "%s" replaced by the file's path.
void ShowFileMessage(int textId, const std::string& german, const std::filesystem::path& file, unsigned flags);
using platform::FormatIsoDate;
// The key's value, "" when the key is absent.
std::string LookupMapValue(const std::map<std::string, std::string>& map, const std::string& key);

// The line that names the first folder on the path that this user may not
// enter (platform::FirstClosedFolder), with its owner, group and rights and
// whom to ask; nothing when every folder on it can be entered.
std::optional<std::string> ClosedFolderText(const std::filesystem::path& path);
