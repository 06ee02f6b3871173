#pragma once
// Whether this user may work in a plant's data folder. A lab's data folder
// belongs to the lab's group (new_plant --group); a user outside that group
// is told so, and whom to ask, before the plant is recorded as opened and
// before anything is tried in the folder.
#include <filesystem>
#include <optional>
#include <string>

// The message for a data folder that the system does not let this process
// read and write (it answers EACCES or EPERM, by the identity files are
// opened with): whose group the folder belongs to when the user is not in
// it (a group other than root's), else its owner, group and rights; a folder
// above it that the user may not enter is named instead. Nothing when the
// user may work in it, and for a folder that is not there (told elsewhere).
std::optional<std::string> DataFolderRefusal(const std::filesystem::path& dataFolder);
// Shows that message, when there is one, with "Das Programm wird beendet."
// where the start ends. True when it was shown.
bool TellDataFolderRefusal(const std::filesystem::path& dataFolder, bool startEnds);

// A chosen plant's data folder that is not there (moved, or a share not
// mounted below its mount point), or holds neither a record file nor a trace
// of one (a mount point left empty): the message names the plant, the folder
// and what to do. Nothing for a folder the check of the data folder judges,
// and for one on whose path the user may not enter a folder (the refusal
// names it): it is asked first, so that an empty mount point that the user
// may not write is told as such.
std::optional<std::string> PlantFolderAbsence(const std::string& plantName, const std::filesystem::path& dataFolder);
// Shows that message, when there is one; true when it was shown.
bool TellPlantFolderAbsence(const std::string& plantName, const std::filesystem::path& dataFolder);
