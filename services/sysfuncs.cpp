/*
 * Starts companion programs and turns a failed start into a message that gives the program's name,
 * its folder and the system's reason in the program's language. It also tells which computer and
 * boot this is, with test overrides kept in two file-scope values. A list of this computer's boots
 * is kept in the user's folder by NoteBootOfThisComputer, and RunOwners reads it to judge whose a
 * recorded sieve program run is. The rest formats time stamps, fills message texts and names the
 * first folder on a path this user may not enter.
 */
#include "services/sysfuncs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <system_error>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/fileaccess.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/numbers.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
#include "records/strutil.h"

namespace {

// Characters from..from+count-1 of a text, cut at its end.
std::string Mid(const std::string& text, std::size_t from, std::size_t count) {
  // A start at or past the end gives "", and substr cuts the count at the end, so Mid("abc", 1, 9)
  // is "bc" and Mid("abc", 5, 2) is "".
  return from < text.size() ? text.substr(from, count) : std::string();
}

std::string WithErrorNumber(const std::string& reason, int error) {
  return reason + " (" + TranslateString(66004, "Fehler-Nummer:") + " " + std::to_string(error) + ")";
}

}  // namespace

bool RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  return platform::StartProgram(program, arguments).started;
}

std::string SystemReasonText(int error) {
  struct Reason {
    std::initializer_list<int> errors;
    int textId;
    const char* german;
  };
  // Each row maps one or more errno values to a text id and its German fallback; several network
  // errors share the one row about the network drive.
  static const Reason kReasons[] = {
      {{ENOENT}, 67430, "Datei oder Ordner nicht gefunden"},
      {{EACCES, EPERM}, 67431, "keine Berechtigung"},
      {{ENOSPC}, 67432, "kein Platz mehr auf dem Datenträger"},
      {{EDQUOT}, 67433, "Speicherkontingent auf dem Datenträger erschöpft"},
      {{EROFS}, 67434, "der Datenträger ist schreibgeschützt"},
      {{EISDIR}, 67435, "ein Ordner, keine Datei"},
      {{ENOTDIR}, 67436, "ein Teil des Pfades ist kein Ordner"},
      {{ENOEXEC}, 67437, "keine ausführbare Programmdatei"},
      {{ETXTBSY}, 67438, "die Programmdatei wird gerade geschrieben"},
      {{EIO}, 67439, "Ein-/Ausgabefehler"},
      {{ENAMETOOLONG}, 67440, "der Name ist zu lang"},
      {{ELOOP}, 67441, "zu viele symbolische Verknüpfungen im Pfad"},
      {{EMFILE, ENFILE}, 67442, "zu viele offene Dateien"},
      {{ENOMEM}, 67443, "nicht genug Arbeitsspeicher"},
      {{E2BIG}, 67444, "die Argumente sind zu lang"},
      {{EAGAIN}, 67445, "vorübergehend nicht möglich"},
      {{EBUSY}, 67446, "das Gerät ist belegt"},
      {{EEXIST}, 67447, "die Datei ist bereits vorhanden"},
      {{ENOTCONN, ESTALE, ENETDOWN, ENETUNREACH, EHOSTDOWN, EHOSTUNREACH, ECONNABORTED, ECONNRESET, ETIMEDOUT},
       67448, "die Verbindung zum Netzlaufwerk ist unterbrochen"},
  };
  // Rows are scanned in order and the first row listing the error gives the text.
  for (const Reason& r : kReasons)
    if (std::find(r.errors.begin(), r.errors.end(), error) != r.errors.end())
      return WithErrorNumber(TranslateString(r.textId, r.german), error);
  return WithErrorNumber(TranslateString(67449, "Systemfehler"), error);
}

std::string StartFailureText(const std::filesystem::path& program, int error, const std::string& handedFileNote) {
  // A folder or device in the program's place may not be run (EACCES): say what it is.
  std::error_code ec;
  // When the path cannot be inspected, exists reports false through ec instead of throwing, so the
  // system's own reason is used.
  const bool irregular = std::filesystem::exists(program, ec) && !std::filesystem::is_regular_file(program, ec);
  const std::string reason =
      irregular ? WithErrorNumber(TranslateString(67450, "keine gewöhnliche Datei"), error) : SystemReasonText(error);
  std::string text = TranslateString(66000, "Externes Programm konnte nicht gestartet werden.") + "\n\n" +
                     TranslateString(66001, "Programm:") + " " + program.filename().string() + "\n" +
                     TranslateString(66002, "Ordner:") + " " + program.parent_path().string() + "\n" +
                     TranslateString(66003, "Grund:") + " " + reason;
  if (!handedFileNote.empty()) text += "\n\n" + handedFileNote;
  return text;
}

std::string HandedFileNote(int textId, const std::string& german, const std::filesystem::path& file) {
  return TranslateString(textId, german) + "\n" + file.string() + "\n" +
         TranslateString(66007, "Sie können diese Datei auch an einem anderen Rechner mit dem Programm öffnen.");
}

bool LaunchProgram(const std::filesystem::path& file, const std::vector<std::string>& arguments,
                   std::function<void()> onEnd, const std::string& handedFileNote, long* processId) {
  // The process id is handed back before success is checked, so the caller's variable is written
  // whether or not the program started.
  auto result = platform::StartProgram(file, arguments, std::move(onEnd));
  if (processId) *processId = result.processId;
  if (result.started) return true;
  platform::ShowMessageBox(StartFailureText(file, result.error, handedFileNote),
                           platform::MB_OK | platform::MB_ICONWARNING);
  return false;
}

bool GetProgramFolder(std::filesystem::path& folder) {
  // Without an executable path the caller's folder stays as it was.
  auto exe = platform::ExecutablePath();
  if (!exe) return false;
  folder = exe->parent_path();
  return true;
}

namespace {
std::optional<std::string> g_computerNameOverride;
std::optional<std::string> g_bootIdOverride;
}  // namespace

// A test's override wins over the real host name, and the same holds for the boot id below.
std::string GetLocalComputerName() { return g_computerNameOverride.value_or(platform::HostName()); }

void SetLocalComputerNameOverride(std::optional<std::string> name) { g_computerNameOverride = std::move(name); }

std::string GetLocalBootId() { return g_bootIdOverride.value_or(platform::BootId()); }

void SetLocalBootIdOverride(std::optional<std::string> bootId) { g_bootIdOverride = std::move(bootId); }

namespace {

constexpr char kBootsFile[] = "rechnerstarts.txt";
constexpr size_t kBootsKept = 200;

std::filesystem::path BootsFile() { return platform::UserFolder() / kBootsFile; }

// A missing or unreadable file gives an empty list, so no earlier boot is known as this
// computer's.
std::vector<std::string> KeptBoots() {
  const std::optional<std::string> bytes =
      platform::ReadFileBytes(BootsFile(), platform::FileKind::kSmall, nullptr, false);
  return bytes ? platform::SplitLines(*bytes) : std::vector<std::string>{};
}

}  // namespace

void NoteBootOfThisComputer() {
  const std::string boot = GetLocalBootId();
  // Without a boot id nothing can be told apart later, so nothing is written.
  if (boot.empty()) return;
  std::vector<std::string> boots = KeptBoots();
  // The same boot already last means nothing changes, which saves a write on every start within
  // one boot.
  if (!boots.empty() && boots.back() == boot) return;
  std::erase(boots, boot);
  boots.push_back(boot);
  // Only the newest kBootsKept entries stay: 200 kept plus a new boot makes 201, so the oldest one
  // is dropped from the front.
  if (boots.size() > kBootsKept) boots.erase(boots.begin(), boots.end() - static_cast<std::ptrdiff_t>(kBootsKept));
  std::string text;
  for (const std::string& kept : boots) text += kept + "\n";
  // Best effort: without it, a hand-off of before a restart is taken for
  // another computer's of the same name, and left to it.
  platform::CreateFolder(platform::UserFolder());
  // The atomic write leaves either the old list or the new one, never a half-written file.
  platform::WriteFileAtomic(BootsFile(), text);
}

std::string LocalProcessStartMark(long processId) {
  const std::string mark = platform::ProcessStartMark(processId);
  // Under a boot-id override, the boot part before the first '/' is swapped for the played boot,
  // so marks match runs recorded under it.
  if (mark.empty() || !g_bootIdOverride) return mark;
  return *g_bootIdOverride + mark.substr(mark.find('/'));
}

Whose WhoseRun(const SieveProgramRun& run) { return RunOwners().Of(run); }

Whose RunOwners::Of(const SieveProgramRun& run) const {
  // A different kept name or a run without a boot id can never be matched to this computer, so it
  // counts as another's.
  if (run.computer != KeptComputerName(GetLocalComputerName()) || run.BootId().empty()) return Whose::kAnothers;
  if (run.BootId() != GetLocalBootId()) {
    // The boots file is read at most once per RunOwners, and only when a run of this name carries
    // another boot.
    if (!boots_) boots_ = KeptBoots();
    return std::find(boots_->begin(), boots_->end(), run.BootId()) != boots_->end() ? Whose::kOwnBeforeRestart
                                                                                    : Whose::kAnothers;
  }
  // In the same boot the process id alone is not enough: a live process with the same id but a
  // different start mark is another process, so the run counts as ended.
  return LocalProcessStartMark(run.processId) == run.startMark ? Whose::kOwnRunning : Whose::kOwnEnded;
}

SieveProgramRun OwnRun() {
  const long self = static_cast<long>(::getpid());
  // The host name goes through KeptComputerName, as the runs it is compared with in Of do.
  return {KeptComputerName(GetLocalComputerName()), self, LocalProcessStartMark(self)};
}

std::string GetLocalUserName() { return platform::LoginName(); }

std::string GetCurrentTimeStamp() { return platform::FormatLocalTime("%y%m%d%H%M%S"); }

// Seven characters or fewer are too short for a full date. Eight give "DD.MM.YYYY", and twelve add
// " hh:mm".
std::string FormatTimeStamp(const std::string& text) {
  if (text.size() <= 7) return text;
  std::string out = Mid(text, 6, 2) + "." + Mid(text, 4, 2) + "." + Mid(text, 0, 4);
  if (text.size() > 8) {
    out += " " + Mid(text, 8, 2) + ":" + Mid(text, 10, 2);
    // Seconds are added only when they parse above 0, so a value of "00" is left out.
    if (platform::ParseInt(Mid(text, 12, 2)) > 0) out += ":" + Mid(text, 12, 2);
  }
  return out;
}

void ShowFileMessage(int textId, const std::string& german, const std::filesystem::path& file, unsigned flags) {
  std::string text = TranslateString(textId, german);
  StrReplace(text, "%s", file.string(), false);
  platform::ShowMessageBox(text, flags);
}

std::string LookupMapValue(const std::map<std::string, std::string>& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

std::optional<std::string> ClosedFolderText(const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> closed = platform::FirstClosedFolder(path);
  if (!closed) return std::nullopt;
  const std::optional<platform::Ownership> whose = platform::OwnershipOf(*closed);
  std::string text = TranslateString(67078,
                                     "Den Ordner\n%1\nauf diesem Pfad dürfen Sie (Benutzer \"%2\") nicht betreten "
                                     "(Besitzer \"%3\", Gruppe \"%4\", Rechte %5). Bitten Sie den Administrator, ihn "
                                     "zu öffnen (README, Abschnitt \"Installing at a lab\").");
  StrReplace(text, "%2", platform::LoginName());
  StrReplace(text, "%3", whose ? whose->owner : "?");
  StrReplace(text, "%4", whose ? whose->group : "?");
  StrReplace(text, "%5", whose ? whose->rights : "?");
  // A path may itself contain "%2" or a similar marker, so it goes in after the other markers are
  // replaced and is never replaced in turn.
  StrReplace(text, "%1", closed->string());  // last: a path may hold "%"
  return text;
}
