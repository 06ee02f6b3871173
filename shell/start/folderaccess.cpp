/*
 * Decides whether this user may work in a plant's data folder and builds the message that says why
 * not. DataFolderRefusal asks the system first and looks at the folder's owner, group and rights
 * only after a permission error. PlantFolderAbsence covers a folder that is missing or holds no
 * record file, and stays silent when a folder on the path is closed, so that the refusal tells
 * that case. The two Tell functions show these messages in a stop box and return whether they did,
 * so a caller can end or go back without a second message.
 */
#include "shell/start/folderaccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "i18n/translation.h"
#include "platform/fileaccess.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "services/sysfuncs.h"

namespace fs = std::filesystem;

std::optional<std::string> DataFolderRefusal(const fs::path& dataFolder) {
  // The system's own judgement, by the identity that opens files.
  if (::faccessat(AT_FDCWD, dataFolder.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  // Any other error, such as ENOENT for a folder that is not there, gives no refusal; absence is
  // told by PlantFolderAbsence.
  if (errno != EACCES && errno != EPERM) return std::nullopt;
  // Ownership is empty when the folder itself cannot be examined, which is read as a closed folder
  // somewhere above it.
  const std::optional<platform::Ownership> whose = platform::OwnershipOf(dataFolder);
  // A folder above it that this user may not enter hides the data folder itself: that one is named.
  if (!whose) {
    // When no closed folder is found either, this falls through to the general text with "?" for
    // owner, group and rights.
    if (std::optional<std::string> closed = ClosedFolderText(dataFolder)) {
      std::string text = TranslateString(67079, "Der Datenordner des Werks\n%1\nist für Sie nicht erreichbar:");
      StrReplace(text, "%1", dataFolder.string());
      return text + "\n" + *closed;
    }
  }
  std::string text;
  // Joining root's group is no advice for a lab's user.
  if (whose && whose->gid != 0 && !platform::InGroup(whose->gid) && (whose->mode & S_IRWXG) == S_IRWXG) {
    text = TranslateString(67072,
                           "Der Datenordner des Werks\n%1\ngehört der Gruppe \"%2\", und Sie (Benutzer \"%3\") "
                           "gehören nicht zu ihr: das Programm kann in ihm nicht arbeiten.\nBitten Sie den "
                           "Administrator, Sie in die Gruppe aufzunehmen (usermod -aG %2 %3, siehe README, Abschnitt "
                           "\"Installing at a lab\"). Danach melden Sie sich ab und wieder an.");
  } else {
    text = TranslateString(67073,
                           "Sie (Benutzer \"%3\") dürfen im Datenordner des Werks\n%1\nnicht lesen und schreiben "
                           "(Besitzer \"%4\", Gruppe \"%2\", Rechte %5): das Programm kann in ihm nicht arbeiten.\n"
                           "Bitten Sie den Administrator, Ihnen den Zugriff zu geben (README, Abschnitt "
                           "\"Installing at a lab\").");
  }
  StrReplace(text, "%2", whose ? whose->group : "?");
  StrReplace(text, "%3", platform::LoginName());
  StrReplace(text, "%4", whose ? whose->owner : "?");
  StrReplace(text, "%5", whose ? whose->rights : "?");
  StrReplace(text, "%1", dataFolder.string());  // last: a path may hold "%"
  return text;
}

std::optional<std::string> PlantFolderAbsence(const std::string& plantName, const fs::path& dataFolder) {
  // What this user may not look into is not known to be absent: the refusal names why.
  if (platform::FirstClosedFolder(dataFolder)) return std::nullopt;
  const bool there = platform::FolderExists(dataFolder);
  // A folder with a record file, or with a trace of one, is told by the check of the data folder.
  if (there && (HoldsRecordFile(dataFolder) || HoldsRecordFileTrace(dataFolder))) return std::nullopt;
  std::string text = TranslateString(67074, "Das Werk \"%1\" wird nicht geöffnet: sein Datenordner\n%2\n");
  StrReplace(text, "%1", plantName);
  StrReplace(text, "%2", dataFolder.string());
  // An existing folder without any record file or trace gets the "no data.db" tail; a missing one
  // gets "not there".
  text += there ? TranslateString(67076, "enthält keine Datei data.db, und nichts deutet auf eine frühere hin.")
                : TranslateString(67075, "ist nicht da.");
  return text + "\n" +
         TranslateString(67077,
                         "Liegt er auf einem anderen Rechner (einer Freigabe) oder Laufwerk, binden Sie dieses bitte "
                         "ein; sonst fragen Sie den Administrator, wo der Datenordner des Werks jetzt liegt.\nNichts "
                         "wurde geändert. Wählen Sie ein anderes Werk oder brechen Sie ab.");
}

// startEnds appends the line that the program ends. The return value is true only when the box was
// shown, so a caller can skip its own, more general message.
bool TellDataFolderRefusal(const fs::path& dataFolder, bool startEnds) {
  const std::optional<std::string> refusal = DataFolderRefusal(dataFolder);
  if (!refusal) return false;
  platform::ShowMessageBox(
      *refusal + (startEnds ? "\n" + TranslateString(7302, "Das Programm wird beendet.") : std::string()),
      platform::MB_OK | platform::MB_ICONSTOP, TranslateString(5146, "Kein Zugriff auf Daten-Ordner"));
  return true;
}

bool TellPlantFolderAbsence(const std::string& plantName, const fs::path& dataFolder) {
  const std::optional<std::string> absence = PlantFolderAbsence(plantName, dataFolder);
  if (!absence) return false;
  platform::ShowMessageBox(*absence, platform::MB_OK | platform::MB_ICONSTOP,
                           TranslateString(5146, "Kein Zugriff auf Daten-Ordner"));
  return true;
}
