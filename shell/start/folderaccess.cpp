#include "shell/start/folderaccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "records/strutil.h"

namespace fs = std::filesystem;

namespace {

std::string GroupName(gid_t gid) {
  if (const group* entry = ::getgrgid(gid)) return entry->gr_name;
  return std::to_string(gid);
}

std::string UserName(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid)) return entry->pw_name;
  return std::to_string(uid);
}

// Whether the process belongs to the group (its own group or one of the
// groups it got at the login).
bool InGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int read = ::getgroups(count, groups.data());
  return read > 0 && std::find(groups.begin(), groups.begin() + read, gid) != groups.begin() + read;
}

// "drwxrws---" as ls shows it.
std::string Rights(mode_t mode) {
  std::string text = S_ISDIR(mode) ? "d" : "-";
  const char* letters = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) ? letters[bit] : '-';
  if (mode & S_ISUID) text[3] = (mode & S_IXUSR) ? 's' : 'S';
  if (mode & S_ISGID) text[6] = (mode & S_IXGRP) ? 's' : 'S';
  if (mode & S_ISVTX) text[9] = (mode & S_IXOTH) ? 't' : 'T';
  return text;
}

}  // namespace

std::optional<std::string> DataFolderRefusal(const fs::path& dataFolder) {
  // The system's own judgement, by the identity that opens files.
  if (::faccessat(AT_FDCWD, dataFolder.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  if (errno != EACCES && errno != EPERM) return std::nullopt;
  const std::string user = platform::LoginName();
  struct stat st {};
  const bool known = ::stat(dataFolder.c_str(), &st) == 0;
  std::string text;
  if (known && !InGroup(st.st_gid) && (st.st_mode & S_IRWXG) == S_IRWXG) {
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
  StrReplace(text, "%2", known ? GroupName(st.st_gid) : "?");
  StrReplace(text, "%3", user);
  StrReplace(text, "%4", known ? UserName(st.st_uid) : "?");
  StrReplace(text, "%5", known ? Rights(st.st_mode) : "?");
  StrReplace(text, "%1", dataFolder.string());  // last: a path may hold "%"
  return text;
}

bool TellDataFolderRefusal(const fs::path& dataFolder, bool startEnds) {
  const std::optional<std::string> refusal = DataFolderRefusal(dataFolder);
  if (!refusal) return false;
  platform::ShowMessageBox(
      *refusal + (startEnds ? "\n" + TranslateString(7302, "Das Programm wird beendet.") : std::string()),
      platform::MB_OK | platform::MB_ICONSTOP, TranslateString(5146, "Kein Zugriff auf Daten-Ordner"));
  return true;
}
