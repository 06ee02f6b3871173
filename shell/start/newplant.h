#pragma once
// A new plant of a lab's own installation, as the command "new_plant" in the
// program folder (scripts/new-plant) sets it up:
//   - its line in "werk.dat" of the program folder, in the file's own
//     encoding and line ends (code page 1252 with CR LF for a new file);
//   - its entry "werkeauswahl/<key>_datapfad.dat" naming its data folder;
//   - "datapfad.dat" naming that folder when the program folder has none;
//   - the data folder with an empty, sound record file "data.db" and the
//     empty material list "matdef/material_def.dat" (one that is there
//     already is kept).
// A plant that "werk.dat" lists already with the same values (one a lab
// wrote by hand) only gets its data folder and entry.
// Refused, with nothing written: a key that is listed with other values, a
// data folder that another plant has, values that the files cannot hold, a
// data folder whose parent does not exist, a data folder behind a folder
// that a user of the group (or the owner) may not enter (named, with the
// command that opens it), and a folder that holds records or a trace of a
// record file (only an empty, sound "data.db" left by a setup cut short is
// taken as it is). Every file is written under a temporary name first and
// renamed into place once all are written, "werk.dat" last; a rename that
// fails takes back the ones before, so the plant is set up whole or not at all.
// With a group, the data folder and what the setup makes in it belong to
// that group, writable by it, and the folder passes its group on (setgid):
// every user of the group can work in it. With an owner, they belong to that
// user; the folder keeps its group, and the message says which and what that
// group may do in it. Other accounts get no rights to the data folder, whatever the umask:
// a lab's records are not for every account of the computer. What the setup
// writes into the program folder can be read by all.
#include <filesystem>
#include <string>
#include <vector>

struct NewPlant {
  std::string key;
  std::string plantNumber;
  std::string plantName;
  std::string operatorNumber;
  std::string operatorName;
  std::filesystem::path dataFolder;
  std::string group;  // name or number; empty: as the folder is made
  std::string owner;  // name or number; empty: as the folder is made
};

struct NewPlantResult {
  bool ok = false;
  std::string message;                         // translated: the refusal or failure, or what comes next
  std::vector<std::filesystem::path> written;  // the files put in place, in that order
};

NewPlantResult SetUpNewPlant(const std::filesystem::path& programFolder, NewPlant plant);
