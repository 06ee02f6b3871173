#include "shell/start/newplant.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "i18n/translation.h"
#include "platform/fileaccess.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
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

// Who the data folder and what is made in it belong to: -1 leaves a part.
struct Belonging {
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
  bool any() const { return owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1); }
};

// A name, or else a number, of the system's users or groups.
template <typename Id, typename Entry>
std::optional<Id> LookUp(const std::string& name, Entry* (*byName)(const char*), Id Entry::*id) {
  if (const Entry* entry = byName(name.c_str())) return entry->*id;
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return static_cast<Id>(std::stoul(name));
  return std::nullopt;
}

std::string FindBelonging(const NewPlant& plant, Belonging& belonging) {
  if (!plant.group.empty()) {
    const auto gid = LookUp<gid_t, group>(plant.group, &::getgrnam, &group::gr_gid);
    if (!gid) return Filled(66103, "Die Gruppe \"%s\" gibt es auf diesem Rechner nicht.", plant.group);
    belonging.group = *gid;
  }
  if (!plant.owner.empty()) {
    const auto uid = LookUp<uid_t, passwd>(plant.owner, &::getpwnam, &passwd::pw_uid);
    if (!uid) return Filled(66104, "Den Benutzer \"%s\" gibt es auf diesem Rechner nicht.", plant.owner);
    belonging.owner = *uid;
  }
  return {};
}

// Changes the file or folder at the path by the open file, never what a link
// there points to: as root, in a data folder a user of the group may write, a
// change by name could reach any file of the computer. False, with errno,
// when it cannot be opened or `change` fails.
bool ChangeItself(const fs::path& path, const std::function<bool(int fd, const struct stat& st)>& change) {
  const int fd = platform::OpenItself(path);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && change(fd, st);
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// Adds the bits of a folder or those of a file to the path's mode. False,
// with errno, when that is refused.
bool AddModeBits(const fs::path& path, mode_t folderBits, mode_t fileBits) {
  return ChangeItself(path, [&](int fd, const struct stat& st) {
    return ::fchmod(fd, (st.st_mode & 07777) | (S_ISDIR(st.st_mode) ? folderBits : fileBits)) == 0;
  });
}

// Gives a file or folder of the data folder to the owner and group; with a
// group, the group may read and write it (a folder: also enter it, and what
// is made in it takes the group). Other accounts of the computer get no
// rights to it: the records are the lab's (where the file system keeps no
// modes, as on a FAT stick, its mount decides). False, with errno, when the
// owner or group is refused.
bool GiveTo(const fs::path& path, const Belonging& belonging) {
  return ChangeItself(path, [&](int fd, const struct stat&) {
    if (belonging.any() && ::fchown(fd, belonging.owner, belonging.group) != 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const bool group = belonging.group != static_cast<gid_t>(-1);
    mode_t mode = st.st_mode & 07777 & ~S_IRWXO;
    if (group) mode |= S_ISDIR(st.st_mode) ? (S_IRWXG | S_ISGID) : (S_IRGRP | S_IWGRP);
    return ::fchmod(fd, mode) == 0 || !group;
  });
}

// What the setup writes into the program folder is read by every user of
// the program, whatever the administrator's umask.
bool ReadableByAll(const fs::path& path) {
  return AddModeBits(path, S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH, S_IRUSR | S_IRGRP | S_IROTH);
}

// The groups a user belongs to, the login's own among them.
std::vector<gid_t> GroupsOfUser(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  if (!entry) return {};
  const std::string name = entry->pw_name;
  const gid_t own = entry->pw_gid;
  int count = 32;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  if (::getgrouplist(name.c_str(), own, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
    if (::getgrouplist(name.c_str(), own, groups.data(), &count) < 0) return {own};
  }
  groups.resize(static_cast<size_t>(count));
  return groups;
}

// Its rights are an access control list's to judge, not the mode bits'.
bool HasAccessControlList(const fs::path& path) {
  return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// The first folder above the data folder that a user of the lab's group (who
// does not own it) or the owner cannot enter: the plant could not be opened
// through it. The message names it and the command that opens it.
std::string CheckPathOpen(const fs::path& dataFolder, const Belonging& belonging, const NewPlant& plant) {
  std::vector<fs::path> folders;
  for (fs::path folder = dataFolder.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    folders.insert(folders.begin(), folder);
    if (folder == folder.root_path()) break;
  }
  const bool forOwner = belonging.owner != static_cast<uid_t>(-1) && belonging.owner != 0;
  const std::vector<gid_t> ownersGroups = forOwner ? GroupsOfUser(belonging.owner) : std::vector<gid_t>{};
  for (const fs::path& folder : folders) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || HasAccessControlList(folder)) continue;
    std::string who;
    std::string opening;
    if (belonging.group != static_cast<gid_t>(-1)) {
      const bool ofGroup = st.st_gid == belonging.group;
      if ((st.st_mode & (ofGroup ? S_IXGRP : S_IXOTH)) == 0) {
        who = Filled(67082, "die Benutzer der Gruppe \"%s\"", plant.group);
        opening = ofGroup ? "g+x" : "o+x";
      }
    }
    if (who.empty() && forOwner) {
      const bool inGroup = std::find(ownersGroups.begin(), ownersGroups.end(), st.st_gid) != ownersGroups.end();
      const char cls = st.st_uid == belonging.owner ? 'u' : inGroup ? 'g' : 'o';
      const mode_t bit = cls == 'u' ? S_IXUSR : cls == 'g' ? S_IXGRP : S_IXOTH;
      if ((st.st_mode & bit) == 0) {
        who = Filled(67083, "den Benutzer \"%s\"", plant.owner);
        opening = std::string(1, cls) + "+x";
      }
    }
    if (who.empty()) continue;
    std::string text = TranslateString(67081,
                                       "Der Ordner\n%1\nauf dem Pfad des Datenordners ist für %2 verschlossen "
                                       "(Besitzer \"%3\", Gruppe \"%4\", Rechte %5): das Werk ließe sich nicht "
                                       "öffnen. Nichts wurde eingerichtet.\nÖffnen Sie ihn, zum Beispiel mit\n  %6\n"
                                       "oder wählen Sie einen anderen Datenordner.");
    StrReplace(text, "%2", who, false);
    StrReplace(text, "%3", platform::UserNameOf(st.st_uid), false);
    StrReplace(text, "%4", platform::GroupNameOf(st.st_gid), false);
    StrReplace(text, "%5", platform::RightsText(st.st_mode), false);
    StrReplace(text, "%6", "chmod " + opening + " " + ShellQuoted(folder.string()), false);
    StrReplace(text, "%1", folder.string(), false);
    return text;
  }
  return {};
}

// Given to one user, the data folder keeps the group it had (made by the
// administrator: root's) and that group's rights: said, with how to take them.
std::string OwnersFolderGroupText(const fs::path& dataFolder, const std::string& owner) {
  const std::optional<platform::Ownership> whose = platform::OwnershipOf(dataFolder);
  if (!whose) return {};
  const bool enter = (whose->mode & S_IXGRP) != 0;
  std::string may;
  if (enter && (whose->mode & S_IWGRP) && (whose->mode & S_IRGRP))
    may = TranslateString(67085, "ihre Mitglieder dürfen in ihm lesen und schreiben.");
  else if (enter && (whose->mode & S_IRGRP))
    may = TranslateString(67086, "ihre Mitglieder dürfen in ihm lesen, aber nicht schreiben.");
  else
    may = TranslateString(67087, "ihre Mitglieder dürfen in ihm nicht arbeiten.");
  std::string text = TranslateString(67084,
                                     "Der Datenordner gehört dem Benutzer \"%1\" und behält seine Gruppe \"%2\" "
                                     "(Rechte %3): %4");
  StrReplace(text, "%1", owner, false);
  StrReplace(text, "%2", whose->group, false);
  StrReplace(text, "%3", whose->rights, false);
  StrReplace(text, "%4", may, false);
  if ((whose->mode & S_IRWXG) != 0)
    text += "\n" + Filled(67088, "Soll nur der Benutzer darin arbeiten:\n  chmod -R g-rwx %s", ShellQuoted(dataFolder.string()));
  return text;
}

std::string CannotGive(const fs::path& path, int error) {
  return Filled(66105, "Besitzer oder Gruppe können nicht gesetzt werden:\n%s", path.string()) + "\n" +
         std::strerror(error);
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
  Belonging belonging;
  if (std::string refusal = FindBelonging(plant, belonging); !refusal.empty()) return Refused(refusal);
  // An installed program folder is the administrator's: a lab user is told so.
  if (platform::FolderExists(programFolder) &&
      platform::ProgramFolderFile(programFolder, PlantListPath(programFolder).filename()).PerUser())
    return Refused(Filled(66107,
                          "Ein neues Werk richtet der Administrator ein: den Programmordner\n%s\nkann nur er "
                          "ändern (sudo new_plant ..., siehe README, Abschnitt \"Installing at a lab\").",
                          programFolder.string()));

  const PlantListFile list = ReadPlantListFile(programFolder);
  if (list.state == PlantListState::kRefused)
    return Refused(list.refusal + "\n" + TranslateString(64926, "Das neue Werk wird nicht eingetragen."));
  const PlantSelection selection(programFolder);
  // Without a plant list the program opens the folder of "datapfad.dat";
  // once the list has plants, only they can be opened.
  const std::optional<std::vector<std::string>> opened = platform::ReadEditedTextLines(selection.DataFolderFile());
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
    const std::optional<std::vector<std::string>> lines =
        platform::ReadEditedTextLines(selection.PlantFolderFile(other.plantKey));
    if (lines && !lines->empty() && SameFolder(TrimWhite(lines->front()), plant.dataFolder))
      return Refused(Filled(64928, "Der Datenordner\n%s\ngehört schon zum Werk", plant.dataFolder.string()) + " \"" +
                     other.plantKey + "\".");
  }
  bool keepRecordFile = false;
  if (std::string refusal = CheckNewDataFolder(plant.dataFolder, keepRecordFile); !refusal.empty())
    return Refused(refusal);
  if (std::string refusal = CheckPathOpen(plant.dataFolder, belonging, plant); !refusal.empty())
    return Refused(refusal);
  const std::string folderLine = plant.dataFolder.string() + "\n";
  const fs::path materials = MaterialDefFilePath(plant.dataFolder);

  Setup setup;
  for (const fs::path& folder :
       {programFolder, selection.SelectionFolder(), plant.dataFolder, materials.parent_path()}) {
    const bool made = !platform::FolderExists(folder);
    if (!setup.MakeFolder(folder))
      return Refused(Filled(64930, "Der Ordner kann nicht angelegt werden:\n%s", folder.string()));
    // The data folder's belonging first: what is made in it then takes its group.
    const bool dataFolder = folder == plant.dataFolder || folder == materials.parent_path();
    if (dataFolder && !GiveTo(folder, belonging)) return Refused(CannotGive(folder, errno));
    if (!dataFolder && made) ReadableByAll(folder);
  }
  // An empty record file that stays is given as the new ones are.
  if (keepRecordFile && !GiveTo(plant.dataFolder / kRecordFileName, belonging))
    return Refused(CannotGive(plant.dataFolder / kRecordFileName, errno));
  auto given = [&belonging](const fs::path& path) { return GiveTo(path, belonging); };
  // The data folder first, the plant list last: the plant is listed only
  // once everything it needs is in place.
  struct File {
    fs::path target;
    bool wanted;
    std::function<bool(const fs::path&)> write;
  };
  const File files[] = {
      {plant.dataFolder / kRecordFileName, !keepRecordFile,
       [&](const fs::path& path) {
         return WriteRecordFile(RecordList{}, path) && ValidateRecordFile(path) && given(path);
       }},
      {materials, !platform::PathTaken(materials),
       [&](const fs::path& path) { return platform::WriteTextFile(path, MaterialDefFileText({})) && given(path); }},
      {selection.PlantFolderFile(plant.key), true,
       [&](const fs::path& path) { return platform::WriteTextFile(path, folderLine) && ReadableByAll(path); }},
      // The folder opened before the plant selection: made when missing, or
      // when the one it names is gone (the start would end before the selection).
      {selection.DataFolderFile(), openedFolder.empty() || !platform::FolderExists(openedFolder),
       [&](const fs::path& path) { return platform::WriteTextFile(path, folderLine) && ReadableByAll(path); }},
      {PlantListPath(programFolder), !listed,
       [&](const fs::path& path) {
         return platform::WriteFileAtomic(path, AppendPlantLine(list, entry)) && ReadableByAll(path);
       }},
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
  // The administrator's own folder: the lab's users could not open the plant.
  struct stat folder {};
  if (!belonging.any() && ::stat(plant.dataFolder.c_str(), &folder) == 0 && folder.st_uid == 0 && ::geteuid() == 0) {
    // The README's commands, with the path as a shell takes it.
    std::string hint = TranslateString(66106,
                                       "Der Datenordner gehört root, die Benutzer des Labors können darin nicht "
                                       "arbeiten. Geben Sie ihn der Gruppe des Labors: new_plant ... --group GRUPPE "
                                       "(oder einem Benutzer: --owner BENUTZER), oder als root mit\n"
                                       "  chgrp -R GRUPPE %s\n  chmod -R g+rwX,o-rwx %s\n"
                                       "  find %s -type d -exec chmod g+s {} +");
    StrReplace(hint, "%s", ShellQuoted(plant.dataFolder.string()));
    result.message += "\n" + hint;
  }
  if (!plant.owner.empty() && plant.group.empty())
    result.message += "\n" + OwnersFolderGroupText(plant.dataFolder, plant.owner);
  return result;
}
