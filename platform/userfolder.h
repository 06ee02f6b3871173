#pragma once
// What the program keeps for each user. Installed for a lab, the program
// folder belongs to the administrator and the users cannot write it; what
// the program keeps there that a user changes (the data folder opened last,
// the plant selection's order and last openings, the texts it adds to a
// language file) then goes to the user's own folder, read after the program
// folder's. Where the program folder can be written, it stays the only place.
// The data folder opened last and the plant selection's state are kept per
// installation (program folder), in a part of the user's folder of its own:
// a second installation never opens the plant or data folder that the
// user's state of another one names. The texts added to a language file
// serve every installation of the user.
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/pravik, else ~/.local/share/pravik (the home from the
// system's user database where HOME is not set). It is the user's alone:
// what the program makes in it is 0600, a folder 0700, whatever the umask
// (platform/files.h).
std::filesystem::path UserFolder();
// Closes the user's folder and what the user owns in it to everybody else
// (folders 0700, files 0600), where an earlier run or version left them open
// (a umask of 022 made them readable by every account). By the open files,
// never through a link in it.
void CloseUserFolder();
// Tests put it elsewhere; an empty path returns to the default.
void SetUserFolder(std::filesystem::path folder);
// The part of the user's folder that belongs to the installation of this
// program folder: "installationen/" followed by the program folder's own path
// (its links resolved), e.g. ~/.local/share/pravik/installationen/usr/local/lib/pravik.
std::filesystem::path InstallationFolder(const std::filesystem::path& programFolder);

// Whether this process may make, replace and remove files in the folder, by
// its effective identity (a read-only mount refuses even the administrator).
bool FolderWritable(const std::filesystem::path& folder);

// A text file of the program folder, named by its path inside it ("datapfad.dat",
// "werkeauswahl/configmap.dat"), with the user's copy beside it.
class ProgramFolderFile {
 public:
  ProgramFolderFile(std::filesystem::path programFolder, std::filesystem::path relative);

  std::filesystem::path Own() const;  // the user's copy, in InstallationFolder()
  // The program folder cannot be written: what is written goes to the user's copy.
  bool PerUser() const;
  // The files to read, in order: the program folder's, then, where the
  // program folder cannot be written, the user's copy when there is one.
  std::vector<std::filesystem::path> Layers() const;
  // The file whose content holds now: the last layer.
  std::filesystem::path Current() const { return Layers().back(); }
  // Where a write goes.
  std::filesystem::path Target() const { return PerUser() ? Own() : shared_; }
  // Writes the text (code page 1252, CR LF) unless the current file holds
  // these very bytes already: a file whose content would not change is not
  // written. The user's folder is made when it is needed. False when the
  // write failed.
  bool Write(std::string_view text) const;

 private:
  std::filesystem::path programFolder_;
  std::filesystem::path relative_;
  std::filesystem::path shared_;
};

}  // namespace platform
