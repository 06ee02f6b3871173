#pragma once
// The plant's material definition file "matdef/material_def.dat" in the data
// folder (code page 1252, one definition per line between the lines
// "DATA_START" and "DATA_STOP") and the built-in definitions appended to it.
#include <filesystem>
#include <string>
#include <vector>

std::filesystem::path MaterialDefFilePath(const std::filesystem::path& dataFolder);

// The list: the file's definition lines (trimmed) in file order, then the 93
// built-in entries. The file is read as it was saved: code page 1252, or
// UTF-8 as an editor may save it. False with an error text naming the file
// (or the data folder) when it is missing (and what it holds), when the data
// folder is not reachable, when it cannot be read or is refused, or has no
// start or stop marker.
bool ReadMaterialDefs(const std::filesystem::path& dataFolder, std::vector<std::string>& list,
                      std::string& errorText);

// "The file of the material definitions ... cannot be read."
std::string MaterialFileUnreadableText(const std::filesystem::path& dataFolder);

// The file's text (written with platform::WriteTextFile) holding the
// definitions: "VERSION=001", "DATA_START", one definition per line,
// "DATA_STOP". Without definitions it is the empty list, with which the
// built-in definitions are offered.
std::string MaterialDefFileText(const std::vector<std::string>& definitions);

// The built-in entries in list order: headings (first character a blank),
// separators (one blank) and definitions.
const std::vector<std::string>& BuiltinMaterialEntries();
constexpr int kBuiltinMaterialEntryCount = 93;

// Fills or corrects the texts that a built-in ID (or a track-ballast name)
// implies: the material kind, the standard cut out of the name, the test type
// and the time. True when it assigned any of them.
bool FillBuiltinMaterialTexts(const std::string& id, std::string& name, std::string& kind,
                              std::string& standard, std::string& testType, std::string& time);
