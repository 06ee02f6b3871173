#pragma once
// An end of the program that nobody watched (the session ended: a signal, a
// lost display) whose last save did not reach "data.db": the records go into
// a file of their own, and a note in this computer's rescue folder tells the
// next start on the same data folder what was not saved and where the
// records are.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/archive.h"
#include "records/versuch.h"

// This user's folder for records that the data folder did not take, and for
// the notes: "pravik/nicht-gespeichert" in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path DefaultRescueFolder();

struct UnsavedEnd {
  std::filesystem::path dataFolder;
  std::time_t when = 0;
  std::filesystem::path recordsFile;  // where the records went; empty: nowhere
  std::string cause;                  // why the save did not reach "data.db", told of the ended program
  std::string reason;                 // notes of older versions: what the failed save said then
};

// Writes the note into the rescue folder (made when missing). One that
// cannot be written goes to standard error, with what it would have told;
// false then.
bool NoteUnsavedEnd(const std::filesystem::path& rescueFolder, const UnsavedEnd& end);
// What a note tells: when the program ended, the cause, where the records are.
std::string UnsavedEndText(const UnsavedEnd& end);
// The notes of the rescue folder about the data folder, oldest first.
std::vector<std::pair<std::filesystem::path, UnsavedEnd>> UnsavedEndsOf(const std::filesystem::path& rescueFolder,
                                                                        const std::filesystem::path& dataFolder);

// How far the archiving or dearchiving of a month ("YYYYMM") came.
using StepOfMonth = std::function<UnfinishedStep(const std::string& month)>;

// What the records of the file hold that the loaded ones do not: records
// that are missing or differ, named by test number, and records that the
// program had deleted but the folder still holds. Empty when both agree.
// Records missing from the folder that a month file of `archiveFolder`
// still holds as they are (a dearchiving that was not saved) are named
// with their file, and so are records that the folder and the month file
// hold but the program no longer did, of a month whose archiving was not
// followed by a save (`stepOf`); a record that the folder holds with a
// later date of its last change is named as changed there since.
std::string UnsavedRecordsText(const RecordList& kept, const std::vector<const CVersuch*>& loaded,
                               const std::filesystem::path& archiveFolder = {}, const StepOfMonth& stepOf = {});

// Tells each note about the data folder once (the start has loaded what the
// folder holds) and removes it. Then the files this computer put beside
// "data.db" that no note named (a note that could not be written, records
// put aside while somebody watched): each is told at every start until
// "data.db" has been saved after it, which the started program does at the
// latest when it closes.
void TellUnsavedEnds(const std::filesystem::path& rescueFolder, const std::filesystem::path& dataFolder,
                     const std::vector<const CVersuch*>& loaded, const std::filesystem::path& archiveFolder = {},
                     const StepOfMonth& stepOf = {});
