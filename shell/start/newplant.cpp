#include "shell/start/newplant.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/matdef_file.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "shell/plants/werkauswahl.h"

namespace fs = std::filesystem;

namespace {

std::string Filled(int textId, const char* german, const std::string& value) {
  std::string text = TranslateString(textId, german);
  StrReplace(text, "%s", value, false);
  return text;
}

// Letters A to Z, digits and the extra characters, at least one.
bool OnlyOf(const std::string& text, std::string_view extra) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [extra](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           extra.find(c) != std::string_view::npos;
  });
}

// Code page 1252 holds every character, and no control character stands in it.
bool FitsCodePage(const std::string& text) {
  return platform::FromCp1252(platform::ToCp1252(text)) == text &&
         std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// The plant's values as the plant list, the record file and the plant
// selection's files can hold them; the first that cannot be held is told.
std::string CheckValues(const NewPlant& plant) {
  if (!OnlyOf(plant.key, "-_"))
    return Filled(64920, "Das Werkskürzel \"%s\" darf nur aus den Buchstaben A bis Z, Ziffern, \"-\" und \"_\" bestehen.",
                  plant.key);
  for (const std::string* number : {&plant.plantNumber, &plant.operatorNumber})
    if (!OnlyOf(*number, ""))
      return Filled(64921,
                    "Werks- und Betreibernummer (\"%s\") dürfen nur aus den Buchstaben A bis Z und Ziffern bestehen; "
                    "mit ihnen beginnt jede Prüfnummer des Werks.",
                    *number);
  for (const std::string* name : {&plant.plantName, &plant.operatorName})
    if (name->empty() || name->find_first_of("|~$") != std::string::npos || !FitsCodePage(*name))
      return Filled(64922,
                    "Der Name \"%s\" ist leer oder enthält Zeichen, die die Dateien des Programms nicht aufnehmen "
                    "können (|, ~, $, Zeilenumbrüche, Zeichen außerhalb von Codepage 1252).",
                    *name);
  if (!FitsCodePage(plant.dataFolder.string()))
    return Filled(64923,
                  "Der Pfad des Datenordners\n%s\nenthält Zeichen, die die Dateien des Programms (Codepage 1252) "
                  "nicht aufnehmen können.",
                  plant.dataFolder.string());
  return {};
}

// The folder's state as a new plant's data folder: empty when it may be one.
// `keepRecordFile` tells that it holds an empty, sound "data.db" that stays.
std::string CheckNewDataFolder(const fs::path& folder, bool& keepRecordFile) {
  keepRecordFile = false;
  if (folder == folder.root_path() || !platform::FolderExists(folder.parent_path()))
    return Filled(64924,
                  "Der Ordner über dem Datenordner\n%s\nexistiert nicht. Ist das Laufwerk eingebunden und der Pfad "
                  "richtig geschrieben?",
                  folder.parent_path().string());
  if (platform::PathTaken(folder) && !platform::FolderExists(folder))
    return Filled(64925, "Unter dem Pfad des Datenordners\n%s\nsteht etwas anderes als ein Ordner.", folder.string());
  const fs::path recordFile = folder / kRecordFileName;
  if (platform::PathTaken(recordFile) && !HoldsRecordFileTrace(folder) && ValidateRecordFile(recordFile)) {
    RecordList records;
    keepRecordFile = LoadRecordFile(records, folder) && records.empty();
  }
  if (!keepRecordFile && (platform::PathTaken(recordFile) || HoldsRecordFileTrace(folder)))
    return Filled(64929,
                  "Der Ordner\n%s\nenthält schon Datensätze oder Spuren einer Datensatzdatei (data.db, data_tmp.db, "
                  "Tageskopien). Ein neues Werk braucht einen neuen oder leeren Ordner.",
                  folder.string());
  return {};
}

// One file of the setup: written under `temporary`, renamed to `target`.
struct StagedFile {
  fs::path target;
  fs::path temporary;
  std::optional<std::string> before;  // what stood there, put back if the setup is taken back
};

class Setup {
 public:
  ~Setup() {
    if (!done_) TakeBack();
  }

  bool MakeFolder(const fs::path& folder) {
    if (platform::FolderExists(folder)) return true;
    if (!platform::CreateFolder(folder)) return false;
    madeFolders_.push_back(folder);
    return true;
  }

  // `write` writes the file's content to the path it is given.
  bool Stage(const fs::path& target, const std::function<bool(const fs::path&)>& write) {
    StagedFile file{target, platform::TemporarySibling(target), std::nullopt};
    if (platform::FileExists(target)) {
      file.before = platform::ReadFileBytes(target, platform::FileKind::kSmall, nullptr, false);
      if (!file.before) return false;  // it could not be put back
    }
    staged_.push_back(file);
    return write(file.temporary);
  }

  // The staged files into place, in the order they were staged. The failed
  // one's target is given back.
  std::optional<fs::path> PutInPlace() {
    for (const StagedFile& file : staged_) {
      if (!platform::RenameFile(file.temporary, file.target)) return file.target;
      placed_.push_back(file);
    }
    for (const StagedFile& file : staged_) platform::SyncFolder(file.target.parent_path());
    done_ = true;
    return std::nullopt;
  }

  std::vector<fs::path> Placed() const {
    std::vector<fs::path> files;
    for (const StagedFile& file : placed_) files.push_back(file.target);
    return files;
  }

 private:
  void TakeBack() {
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
      if (it->before) platform::WriteFileAtomic(it->target, *it->before);
      else platform::DeleteFile(it->target);
    }
    for (const StagedFile& file : staged_) platform::DeleteFile(file.temporary);
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) {
      std::error_code ec;
      fs::remove(*it, ec);  // only an empty folder goes
    }
  }

  std::vector<StagedFile> staged_;
  std::vector<StagedFile> placed_;
  std::vector<fs::path> madeFolders_;
  bool done_ = false;
};

NewPlantResult Refused(std::string message) {
  NewPlantResult result;
  result.message = std::move(message);
  return result;
}

std::string CannotWrite(const fs::path& path) {
  return TranslateString(7303, "Die Datei kann nicht geschrieben werden:") + "\n" + path.string();
}

}  // namespace

NewPlantResult SetUpNewPlant(const fs::path& programFolder, NewPlant plant) {
  plant.plantName = TrimWhite(plant.plantName);
  plant.operatorName = TrimWhite(plant.operatorName);
  plant.dataFolder = fs::absolute(plant.dataFolder).lexically_normal();
  if (std::string text = plant.dataFolder.string(); text.size() > 1 && text.back() == '/') {
    text.pop_back();
    plant.dataFolder = text;
  }
  if (std::string refusal = CheckValues(plant); !refusal.empty()) return Refused(refusal);

  const PlantListFile list = ReadPlantListFile(programFolder);
  if (list.state == PlantListState::kRefused)
    return Refused(list.refusal + "\n" + TranslateString(64926, "Das neue Werk wird nicht eingetragen."));
  const PlantSelection selection(programFolder);
  // Without a plant list the program opens the folder of "datapfad.dat";
  // once the list has plants, only they can be opened.
  const std::optional<std::vector<std::string>> opened = platform::ReadTextLines(selection.DataFolderFile());
  const fs::path openedFolder = opened && !opened->empty() ? fs::path(TrimWhite(opened->front())) : fs::path();
  const fs::path startFolder = opened ? openedFolder : programFolder / "data";
  if (list.plants.empty() && !startFolder.empty() && HoldsRecordFile(startFolder))
    return Refused(Filled(64932,
                          "Ohne Liste der Werke öffnet das Programm den Datenordner\n%s\n(datapfad.dat). Tragen Sie "
                          "zuerst dessen Werk in werk.dat ein; sonst ist er über die Werkauswahl nicht mehr zu "
                          "erreichen.",
                          startFolder.string()) +
                   "\n\n" + PlantListFormatText());
  WERKDATEN entry;
  entry.plantKey = plant.key;
  entry.plantNumber = plant.plantNumber;
  entry.plantName = plant.plantName;
  entry.operatorNumber = plant.operatorNumber;
  entry.operatorName = plant.operatorName;
  // A plant listed by hand with these very values only gets its data folder.
  bool listed = false;
  for (const WERKDATEN& other : list.plants) {
    if (other.plantKey == plant.key) {
      if (FormatPlantLine(other) != FormatPlantLine(entry))
        return Refused(Filled(64927, "Das Werkskürzel \"%s\" steht schon mit anderen Angaben in der Liste der Werke",
                              plant.key) +
                       "\n" + PlantListPath(programFolder).string() + "\n" + FormatPlantLine(other));
      listed = true;
      continue;
    }
    const std::optional<std::vector<std::string>> lines = platform::ReadTextLines(selection.PlantFolderFile(other.plantKey));
    if (lines && !lines->empty() && SameFolder(TrimWhite(lines->front()), plant.dataFolder))
      return Refused(Filled(64928, "Der Datenordner\n%s\ngehört schon zum Werk", plant.dataFolder.string()) + " \"" +
                     other.plantKey + "\".");
  }
  bool keepRecordFile = false;
  if (std::string refusal = CheckNewDataFolder(plant.dataFolder, keepRecordFile); !refusal.empty())
    return Refused(refusal);
  const std::string folderLine = plant.dataFolder.string() + "\n";
  const fs::path materials = MaterialDefFilePath(plant.dataFolder);

  Setup setup;
  for (const fs::path& folder : {programFolder, selection.SelectionFolder(), plant.dataFolder, materials.parent_path()})
    if (!setup.MakeFolder(folder))
      return Refused(Filled(64930, "Der Ordner kann nicht angelegt werden:\n%s", folder.string()));
  // The data folder first, the plant list last: the plant is listed only
  // once everything it needs is in place.
  struct File {
    fs::path target;
    bool wanted;
    std::function<bool(const fs::path&)> write;
  };
  const File files[] = {
      {plant.dataFolder / kRecordFileName, !keepRecordFile,
       [](const fs::path& path) { return WriteRecordFile(RecordList{}, path) && ValidateRecordFile(path); }},
      {materials, !platform::PathTaken(materials),
       [](const fs::path& path) { return platform::WriteTextFile(path, MaterialDefFileText({})); }},
      {selection.PlantFolderFile(plant.key), true,
       [&](const fs::path& path) { return platform::WriteTextFile(path, folderLine); }},
      // The folder opened before the plant selection: made when missing, or
      // when the one it names is gone (the start would end before the selection).
      {selection.DataFolderFile(), openedFolder.empty() || !platform::FolderExists(openedFolder),
       [&](const fs::path& path) { return platform::WriteTextFile(path, folderLine); }},
      {PlantListPath(programFolder), !listed,
       [&](const fs::path& path) { return platform::WriteFileAtomic(path, AppendPlantLine(list, entry)); }},
  };
  for (const File& file : files)
    if (file.wanted && !setup.Stage(file.target, file.write)) return Refused(CannotWrite(file.target));
  if (const std::optional<fs::path> failed = setup.PutInPlace()) return Refused(CannotWrite(*failed));

  NewPlantResult result;
  result.ok = true;
  result.written = setup.Placed();
  result.message = TranslateString(64931,
                                   "Das Werk %1 ist eingerichtet, mit dem Datenordner\n%2\nBeim nächsten Start des "
                                   "Programms steht es in der Werkauswahl.");
  StrReplace(result.message, "%1", "\"" + plant.plantName + "\" (" + plant.key + ")", false);
  StrReplace(result.message, "%2", plant.dataFolder.string(), false);
  return result;
}
