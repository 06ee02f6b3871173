#pragma once
// The words of why a text file is not read (platform::DecodeEditedText and
// the sieve program's file), and of a data folder that is out of reach, for
// the messages of every reader that names them.
#include <filesystem>
#include <string>

#include "platform/textfile.h"

// One sentence, with the line where the reader stopped.
std::string EditedTextRefusalText(const platform::EditedTextRefusal& refusal);

// "The file ... is not read:" and why.
std::string FileNotReadText(const std::filesystem::path& file);
std::string FileRefusedText(const std::filesystem::path& file, const platform::EditedTextRefusal& refusal);

// "The data folder ... is not reachable": a share that dropped off, a folder
// moved away.
std::string DataFolderAwayText(const std::filesystem::path& dataFolder);
// The same, then what was not done, and to try again once it is back.
std::string DataFolderAwayText(const std::filesystem::path& dataFolder, const std::string& nothingDone);
