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
// it, else its owner, group and rights. Nothing when the user may work in
// it, and for a folder that is not there (told elsewhere).
std::optional<std::string> DataFolderRefusal(const std::filesystem::path& dataFolder);
// Shows that message, when there is one, with "Das Programm wird beendet."
// where the start ends. True when it was shown.
bool TellDataFolderRefusal(const std::filesystem::path& dataFolder, bool startEnds);
