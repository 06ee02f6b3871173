#pragma once
// The material definitions carried by records (field 25) and the plant's
// definition file brought together in both directions: a record whose
// definition the list knows by its ID, with another text, takes the list's
// text; a definition the list does not know is added to the file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CVersuch;

// The ID of a definition text: part 0 of its group 1 ("" for headings,
// separators and empty texts).
std::string MaterialDefinitionId(const std::string& definition);

struct MaterialExtraction {
  int changedRecords = 0;            // records whose field 25 took the list's text
  std::vector<std::string> changedTestNumbers;  // their test numbers, in their order
  std::vector<std::string> queued;   // definitions for the file, first record of each ID
  int alreadyDefined = 0;            // records whose definition the list holds as it is
};

// Visits the records in their order against the definition list (as
// ReadMaterialDefs gives it). A record whose definition has no ID is neither
// changed nor queued; built-in IDs ("-DBDBDB-") are never queued.
MaterialExtraction ExtractMaterialDefinitions(const std::vector<CVersuch*>& records,
                                              const std::vector<std::string>& list);

// The file's bytes with the definitions inserted as lines directly before
// the stop marker that follows the start marker; every other byte, the lines
// after the stop marker included, stays. False when a marker is missing.
bool InsertMaterialDefinitions(std::string& fileBytes, const std::vector<std::string>& definitions);

// The bytes of "matdef/material_def.dat" with the definitions inserted: the
// file's own bytes where it is code page 1252 with line ends of its own; a
// file an editor saved in UTF-8 (or with CR alone) becomes code page 1252
// with CR LF, as the program writes it. Nothing, with `why` (translated, the
// file named), when it cannot be read, is refused or has lost a marker.
std::optional<std::string> MaterialFileWithDefinitions(const std::filesystem::path& dataFolder,
                                                       const std::vector<std::string>& definitions, std::string& why);

struct MaterialFileAddition {
  bool added = false;
  std::string why;  // not added: why, translated (empty when the write failed)
  // Added to a file of the plant's own that took the place of a symbolic
  // link to this file (which stays as it was).
  std::optional<std::filesystem::path> replacedLink;
  explicit operator bool() const { return added; }
};
// Adds the definitions to "matdef/material_def.dat" of the data folder: the
// new file is written beside it ("material_def.dat.bak", made new: whatever
// stands at that name, a link too, is removed first and never written
// through), flushed and renamed over it in one step.
// Not added, with the old file as it was, when it cannot be read, has lost a
// marker, or the new file cannot be written.
MaterialFileAddition AddMaterialDefinitionsToFile(const std::filesystem::path& dataFolder,
                                                  const std::vector<std::string>& definitions);

// The new file of an AddMaterialDefinitionsToFile cut short before its
// rename stays beside the file as "material_def.dat.bak". The start removes
// it while "material_def.dat" itself is there (the copy is then no newer
// than a run that never finished); without the file it is kept, it may be
// all there is. The copy's path when it should go but could not.
std::optional<std::filesystem::path> RemoveLeftoverMaterialCopy(const std::filesystem::path& dataFolder);
