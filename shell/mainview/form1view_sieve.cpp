// The sieve analysis: the record handed to the external sieve program, and
// its results taken back when the program ends, or at the next start when
// the program ended after this one.
//
// The data folder, "pravik.ini" and "sieb.tmp" in it are shared by the lab's
// computers, which work there in turn. What they keep of the sieve program:
//
// - "sieb.tmp": the record handed off last, or what a sieve program wrote.
// - every hand-off whose results have not been dealt with, kept in "tmp"
//   (records/sievepending.h), so that a file is read against what was handed
//   off and the computer that handed it off can be named;
// - "pravik.ini", section "Siebprogramm": "laeuft", the sieve program started
//   last ("<computer> <process id> <start mark>"), as every version reads it;
//   "erledigt", the mark (SieveFileMark) of the last "sieb.tmp" dealt with:
//   taken, declined, told as damaged or as a record's not in the list, which
//   is not looked at again; "ohneDatensatz", the mark of a file told as a
//   record's not in the list, looked at again once its record comes back.
//
// A hand-off belongs to the computer that made it until its results are
// written. Its own hand-off is one a computer can tell apart: its host name
// and its boot in the entry, its process seen ended or running. Any other
// (another computer's, one of the same name, this one's before a restart of
// the computer) is left alone at a start, and a hand-off over it asks first.
// An earlier version settles the others' untouched hand-offs at its start
// and clears "laeuft"; the kept hand-offs, which it does not know, keep
// them pending until a file of their record has been dealt with.
#include <QPointer>

#include <set>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/textfile.h"
#include "records/sievehandoff.h"
#include "records/sievepending.h"
#include "records/strutil.h"
#include "services/appflags.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"

namespace {

constexpr char kSieveSection[] = "Siebprogramm";
constexpr char kRunningKey[] = "laeuft";
constexpr char kSettledKey[] = "erledigt";
constexpr char kNotInListKey[] = "ohneDatensatz";
constexpr char kInactiveTitle[] = "Pravik (inactive)";

std::string NothingTaken() { return TranslateString(60901, "Es wurden keine Siebwerte übernommen."); }
std::string FileKept() { return TranslateString(60939, "Die Datei bleibt unverändert im Datenordner liegen."); }
std::string ToldOnce() { return TranslateString(60944, "Dieser Hinweis erscheint nur einmal."); }

std::filesystem::path HandOffFile(const CPravikWinApp& app) {
  return app.m_Settings.m_DataFolder / kSieveHandOffFileName;
}

std::optional<SieveProgramRun> ReadRunning(const CPravikWinApp& app) {
  return ParseSieveProgramRun(app.GetProfileString(kSieveSection, kRunningKey));
}

void ForgetRunning(const CPravikWinApp& app) {
  if (!app.GetProfileString(kSieveSection, kRunningKey).empty())
    app.WriteProfileString(kSieveSection, kRunningKey, "");
}

// What the data folder holds of the sieve program, as read now.
struct SieveFolder {
  std::filesystem::path file;
  bool present = false;               // something stands at "sieb.tmp"
  std::optional<std::string> bytes;   // its bytes when it reads
  std::string settled;                // "erledigt"
  std::string notInList;              // "ohneDatensatz"
  std::optional<SieveProgramRun> running;
  std::vector<PendingSieveHandOffFile> pending;

  std::string Mark() const { return bytes ? SieveFileMark(*bytes) : std::string(); }
  bool Settled() const { return bytes && Mark() == settled; }
  // The kept hand-off that "sieb.tmp" still holds untouched.
  const PendingSieveHandOffFile* Untouched() const {
    for (const PendingSieveHandOffFile& kept : pending)
      if (bytes && kept.pending.FileBytes() == *bytes) return &kept;
    return nullptr;
  }
  // The latest kept hand-off of the record.
  const PendingSieveHandOffFile* Of(const std::string& recordId) const {
    for (const PendingSieveHandOffFile& kept : pending)
      if (!recordId.empty() && kept.pending.handOff.recordId == recordId) return &kept;
    return nullptr;
  }
  // "laeuft" when no kept hand-off stands for it: a hand-off an earlier
  // version made.
  std::optional<SieveProgramRun> RunningUnkept() const {
    for (const PendingSieveHandOffFile& kept : pending)
      if (running && kept.pending.run == *running) return std::nullopt;
    return running;
  }
};

SieveFolder ReadSieveFolder(const CPravikWinApp& app) {
  SieveFolder folder;
  folder.file = HandOffFile(app);
  folder.present = platform::PathTaken(folder.file);
  if (folder.present) folder.bytes = platform::ReadFileBytes(folder.file);
  folder.settled = app.GetProfileString(kSieveSection, kSettledKey);
  folder.notInList = app.GetProfileString(kSieveSection, kNotInListKey);
  folder.running = ReadRunning(app);
  folder.pending = ReadPendingSieveHandOffs(app.m_Settings.m_DataFolder);
  return folder;
}

// The file's content has been dealt with.
void Settle(const CPravikWinApp& app, const std::optional<std::string>& bytes) {
  if (bytes) app.WriteProfileString(kSieveSection, kSettledKey, SieveFileMark(*bytes));
}

// A file told as a record's not in the list: looked at again when it comes back.
void RememberNotInList(const CPravikWinApp& app, const std::optional<std::string>& bytes) {
  if (bytes) app.WriteProfileString(kSieveSection, kNotInListKey, SieveFileMark(*bytes));
}

// The hand-off's results are dealt with: it is no one's now.
void ForgetHandOff(const CPravikWinApp& app, const PendingSieveHandOffFile& kept) {
  platform::DeleteFile(kept.path);
  if (ReadRunning(app) == kept.pending.run) ForgetRunning(app);
}

std::string TestNumberOf(const SieveHandOff& handOff) { return StrGetField(handOff.fields[1], '|', 0); }

// "Prüf-Nr. 12-34-2510, übergeben vom Computer „pc1“ am 13.12.2026 10:30"
std::string HandOffNamed(const std::string& testNumber, const PendingSieveHandOff* pending) {
  std::string text = TranslateString(5152, "Prüf-Nr.") + " " + testNumber;
  if (pending)
    text += ", " + StrFilled(TranslateString(60955, "übergeben vom Computer „%s“ am %s"),
                             {pending->run.computer, FormatTimeStamp(pending->handedOffAt)});
  return text;
}

// Said where another computer's hand-off bears this computer's name.
std::string SameNameNote(const SieveProgramRun& run) {
  if (run.computer != KeptComputerName(GetLocalComputerName())) return {};
  return "\n" + TranslateString(60956, "So heißt auch dieser Computer: Die Übergabe stammt von einem anderen Computer "
                                       "gleichen Namens oder von diesem vor einem Neustart.");
}

// What came as "?" into the record: field by field.
std::string NotInCodePageText(const SieveReturnFile& file) {
  std::string text = TranslateString(60945, "Die Siebwerte wurden übernommen. Zeichen, die Pravik nicht speichern "
                                            "kann (Codepage 1252), stehen im Datensatz als „?“:");
  for (const SieveReturnFile::Fitted& fitted : file.notInCodePage)
    text += "\n" + StrFilled(TranslateString(60946, "Feld %s: %s Zeichen"),
                          {std::to_string(fitted.field), std::to_string(fitted.count)});
  return text;
}

// "Zeile 1 nennt den Datensatz ... (Prüf-Nr. ...)."
std::string FirstLineNames(const std::string& recordId, const std::string& testNumber) {
  return StrFilled(TranslateString(60948, "Zeile 1 nennt den Datensatz %s (Prüf-Nr. %s)."), {recordId, testNumber});
}

// The results of this hand-off did not come back.
std::string OverwrittenText(const std::string& testNumber) {
  return StrFilled(TranslateString(60962, "Die Siebwerte der Übergabe von Prüf-Nr. %s sind nicht zurückgekommen: Die "
                                          "Datei wurde danach überschrieben, von einer anderen Übergabe oder einem "
                                          "anderen Kornsummenlinienprogramm. Was das Kornsummenlinienprogramm für "
                                          "diese Übergabe geschrieben hat, ist verloren. Bitte erfassen Sie die "
                                          "Siebanalyse von Prüf-Nr. %s neu."),
                   {testNumber, testNumber});
}

}  // namespace

// "sieb.tmp" read against the hand-off of the record its line 00 names.
struct CForm1View::SieveLeftBehind {
  std::string recordId;  // "" when line 00 names none
  int row = -1;          // of that record; -1 when it is not in the list
  std::string testNumber;
  std::optional<PendingSieveHandOffFile> kept;  // its hand-off, when kept
  SieveReturnFile returned;
  // Foreign: the record is not in the list (told before how the file reads:
  // nothing of it could be taken).
  SieveReturn state = SieveReturn::Foreign;
  const PendingSieveHandOff* Pending() const { return kept ? &kept->pending : nullptr; }
  // "Prüf-Nr. ..." of the record in the list, else its id as line 00 names it.
  std::string Named() const {
    if (row >= 0 || kept) return HandOffNamed(testNumber, Pending());
    return TranslateString(60903, "Datensatz-ID:") + " " + recordId;
  }
};

CForm1View::SieveLeftBehind CForm1View::ReadSieveLeftBehind(const std::string& bytes,
                                                            const SieveHandOff* handedOff) const {
  SieveLeftBehind left;
  left.recordId = SieveReturnRecordId(bytes);
  left.row = left.recordId.empty() ? -1 : RowOfRecordId(left.recordId);
  const std::vector<PendingSieveHandOffFile> pending =
      GetApp() ? ReadPendingSieveHandOffs(GetApp()->m_Settings.m_DataFolder) : std::vector<PendingSieveHandOffFile>{};
  for (const PendingSieveHandOffFile& kept : pending)
    if (!left.kept && !left.recordId.empty() && kept.pending.handOff.recordId == left.recordId) left.kept = kept;
  // Read against what was handed off, whatever happened to the record since;
  // without a kept hand-off, against what the record would hand off now.
  std::optional<SieveHandOff> fallback;
  if (!handedOff && left.kept) handedOff = &left.kept->pending.handOff;
  if (!handedOff && left.row >= 0) fallback = MakeSieveHandOff(*model_->RecordAt(left.row));
  if (fallback) handedOff = &*fallback;
  left.returned = ReadSieveReturn(bytes, handedOff);
  left.testNumber = left.row >= 0 ? model_->RecordAt(left.row)->GetValue(basicpart::kTestNumber)
                    : handedOff     ? TestNumberOf(*handedOff)
                                    : StrGetField(left.returned.fields[1], '|', 0);
  if (left.recordId.empty()) left.state = left.returned.Damaged() ? SieveReturn::Damaged : SieveReturn::Foreign;
  else if (left.row < 0) left.state = SieveReturn::Foreign;
  else left.state = JudgeSieveReturn(*handedOff, left.returned);
  return left;
}

void CForm1View::StartSieveProgram() {
  CVersuch* record = OpenerRecord("StartSieveProgram");
  CPravikWinApp* app = GetApp();
  if (!record || !app) return;
  // Opened for looking only (Alt on a record without a sieve tower): the
  // sieve program would close every record command, so nothing starts.
  if (!IsEditAllowed()) return;
  if (!app->DataFolderReachable() || !MayHandOffOverPendingResults(*app)) return;
  const std::filesystem::path file = HandOffFile(*app);
  PendingSieveHandOff mine{{KeptComputerName(GetLocalComputerName()), 0, {}},
                           platform::FormatLocalTime("%Y%m%d%H%M%S"),
                           MakeSieveHandOff(*record)};
  const std::filesystem::path kept =
      PendingSieveHandOffPath(app->m_Settings.m_DataFolder, mine.handOff.recordId, mine.run.computer);
  // Kept first: a file that comes back is read against what was handed off.
  // "tmp" is made at the start; a data folder gone (a share not mounted) is not made anew.
  platform::CreateFolderLevel(kept.parent_path());
  const bool keptWritten = platform::WriteFileAtomic(kept, FormatPendingSieveHandOff(mine));
  if (!keptWritten || !platform::WriteFileAtomic(file, mine.FileBytes())) {
    if (keptWritten) platform::DeleteFile(kept);
    platform::ShowMessageBox("Error 3621\n\n[" + (keptWritten ? file : kept).string() + "] " +
                                 TranslateString(5172, "konnte nicht zum Schreiben geöffnet werden."),
                             platform::MB_OK | platform::MB_ICONSTOP);
    return;
  }
  // Known until the program has ended: the end of this run takes what comes back.
  auto started = std::make_shared<PendingSieveHandOff>(mine);
  QPointer<CForm1View> view(this);
  auto ended = [view, started, kept, file] {
    if (view) view->TakeSieveResults(*started, kept, file);
  };
  long processId = 0;
  if (!app->StartSieveProgram(app->m_Settings.m_ProgramFolder / "gradix", {file.string()}, std::move(ended),
                              &processId)) {
    // Written for a program that never saw them.
    platform::DeleteFile(file);
    platform::DeleteFile(kept);
    return;
  }
  window()->setWindowTitle(kInactiveTitle);
  started->run.processId = processId;
  started->run.startMark = LocalProcessStartMark(processId);
  if (started->run.startMark.empty()) {
    // Already ended: its end is seen in this run.
    ForgetRunning(*app);
    return;
  }
  // Should this run end first, the next start knows that the program may
  // still be writing, and whose it is.
  platform::WriteFileAtomic(kept, FormatPendingSieveHandOff(*started));
  app->WriteProfileString(kSieveSection, kRunningKey, FormatSieveProgramRun(started->run));
  NoteSieveRecordsPending();
}

bool CForm1View::MayHandOffOverPendingResults(const CPravikWinApp& app) {
  const SieveFolder folder = ReadSieveFolder(app);
  if (!folder.present) return true;
  const PendingSieveHandOffFile* untouched = folder.Untouched();
  std::optional<SieveProgramRun> run;
  std::string named;
  bool written = true;
  if (untouched) {
    // This computer's own, its program ended: nothing more comes for it.
    if (WhoseRun(untouched->pending.run) == Whose::kOwnEnded) {
      ForgetHandOff(app, *untouched);
      return true;
    }
    run = untouched->pending.run;
    const int row = RowOfRecordId(untouched->pending.handOff.recordId);
    named = HandOffNamed(row >= 0 ? model_->RecordAt(row)->GetValue(basicpart::kTestNumber)
                                  : TestNumberOf(untouched->pending.handOff),
                         &untouched->pending);
    written = false;
  } else {
    const std::optional<SieveProgramRun> unkept = folder.RunningUnkept();
    const bool anothersUnkept = unkept && WhoseRun(*unkept) == Whose::kAnothers;
    const SieveLeftBehind left = folder.bytes ? ReadSieveLeftBehind(*folder.bytes) : SieveLeftBehind{};
    // An earlier version's hand-off, still as the record it names would be handed off.
    const bool unkeptUntouched = anothersUnkept && !left.kept && left.row >= 0 && left.state == SieveReturn::Unchanged;
    if (folder.Settled() && !unkeptUntouched) return true;
    if (left.kept) run = left.kept->pending.run;
    else if (anothersUnkept) run = unkept;
    if (!left.recordId.empty()) named = left.Named();
    written = !unkeptUntouched;
  }
  std::string question =
      run ? StrFilled(TranslateString(60950, "Im Datenordner liegt eine Übergabe an das Kornsummenlinienprogramm, die "
                                             "der Computer „%s“ gemacht hat:"),
                      {run->computer}) +
                SameNameNote(*run)
          : TranslateString(60954, "Im Datenordner liegt eine Datei des Kornsummenlinienprogramms, aus der Pravik "
                                   "noch nichts übernommen hat:");
  question += "\n" + (named.empty() ? "" : named + "\n") + folder.file.string() + "\n\n";
  if (written)
    question += TranslateString(60952, "Die Datei wurde seitdem geändert. Pravik hat noch nichts daraus übernommen "
                                       "und sieht sie beim nächsten Start an.") +
                "\n\n" +
                TranslateString(60959, "Wird jetzt übergeben, überschreibt Pravik diese Datei, und die Siebwerte "
                                       "darin gehen verloren.");
  else
    question += StrFilled(TranslateString(60951, "Das Kornsummenlinienprogramm hat dafür noch keine Siebwerte "
                                                 "geschrieben. Vielleicht läuft es auf „%s“ noch. Was es schreibt, "
                                                 "bietet Pravik beim nächsten Start an, auf jedem Computer."),
                          {run->computer}) +
                "\n\n" +
                TranslateString(60958, "Wird jetzt übergeben, überschreibt Pravik diese Datei. Schreibt das "
                                       "Kornsummenlinienprogramm jener Übergabe danach noch, überschreibt es die "
                                       "neue Übergabe: Seine Siebwerte bietet Pravik dann für ihren Datensatz an, "
                                       "und die Siebanalyse der neuen Übergabe muss neu erfasst werden.");
  question += "\n\n" + TranslateString(60960, "Ja: trotzdem übergeben (die Datei wird überschrieben)\n"
                                              "Nein: nicht übergeben (die Datei bleibt, wie sie ist)");
  return platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) ==
         platform::IDYES;
}

int CForm1View::RowOfRecordId(const std::string& recordId) const {
  for (int row = 0; row < model_->RecordCount(); ++row)
    if (model_->RecordAt(row)->GetField(0) == recordId) return row;
  return -1;
}

void CForm1View::TakeSieveReturn(int row, const SieveReturnFile& file) {
  TakeSieveValues(*model_->RecordAt(row), file.fields);
  RefreshRecordRow(row);
  UpdatePanelStatus();
  SaveAllRecords();
  if (!file.notInCodePage.empty())
    platform::ShowMessageBox(NotInCodePageText(file), platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CForm1View::TakeSieveResults(const PendingSieveHandOff& mine, const std::filesystem::path& kept,
                                  const std::filesystem::path& file) {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  if (ReadRunning(*app) == mine.run) ForgetRunning(*app);
  const std::optional<std::string> bytes = platform::ReadFileBytes(file);
  const std::string myNumber = TestNumberOf(mine.handOff);
  // A file that names no record is told as this hand-off's file.
  const std::string named = bytes ? SieveReturnRecordId(*bytes) : std::string();
  const bool mineInFile = named.empty() || named == mine.handOff.recordId;
  const SieveLeftBehind left = bytes ? ReadSieveLeftBehind(*bytes, mineInFile ? &mine.handOff : nullptr)
                                     : SieveLeftBehind{};
  platform::DeleteFile(kept);
  if (mineInFile) {
    const SieveReturnFile returned = bytes ? left.returned : ReadSieveReturn(bytes, &mine.handOff);
    const SieveReturn state = bytes ? left.state : SieveReturn::Damaged;
    switch (state) {
      case SieveReturn::Damaged:
        platform::ShowMessageBox(
            TranslateString(60900, "Die Datei des Kornsummenlinienprogramms fehlt, ist unvollständig oder "
                                   "beschädigt:") +
                "\n" + file.string() + "\n" + HandOffNamed(myNumber, nullptr) + "\n\n" + returned.damage + "\n\n" +
                NothingTaken() + "\n" + FileKept(),
            platform::MB_OK | platform::MB_ICONWARNING);
        break;
      case SieveReturn::Foreign:
        platform::ShowMessageBox(
            TranslateString(60902, "Die Datei des Kornsummenlinienprogramms gehört nicht zu dem übergebenen "
                                   "Datensatz, oder dieser steht nicht mehr in der Liste:") +
                "\n" + file.string() + "\n" + TranslateString(60903, "Datensatz-ID:") + " " + left.recordId +
                "\n\n" + FirstLineNames(left.recordId, left.testNumber) + " " +
                StrFilled(TranslateString(60942, "Übergeben wurde der Datensatz %s."), {mine.handOff.recordId}) +
                "\n\n" + NothingTaken() + "\n" + FileKept(),
            platform::MB_OK | platform::MB_ICONWARNING);
        RememberNotInList(*app, bytes);
        break;
      case SieveReturn::Unchanged:
        platform::ShowMessageBox(
            TranslateString(60904, "Das Kornsummenlinienprogramm hat keine Siebwerte geändert:") + "\n" +
                file.string() + "\n\n" + NothingTaken(),
            platform::MB_OK | platform::MB_ICONINFORMATION);
        break;
      case SieveReturn::Changed:
        TakeSieveReturn(left.row, returned);
        break;
    }
    Settle(*app, bytes);
    NoteSieveRecordsPending();
    return;
  }
  // Another sieve program, or another hand-off, wrote over this one's file.
  std::string text = OverwrittenText(myNumber) + "\n\n" +
                     TranslateString(60961, "Die Datei enthält jetzt:") + "\n" + file.string() + "\n" + left.Named();
  const std::optional<SieveProgramRun> run =
      left.kept ? std::optional<SieveProgramRun>(left.kept->pending.run) : ReadSieveFolder(*app).RunningUnkept();
  if (left.state == SieveReturn::Unchanged && run && WhoseRun(*run) == Whose::kAnothers) {
    // Still that hand-off as it was made: its own, left as it is.
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
    NoteSieveRecordsPending();
    return;
  }
  switch (left.state) {
    case SieveReturn::Damaged:
      platform::ShowMessageBox(text + "\n\n" + left.returned.damage + "\n\n" + NothingTaken() + "\n" + FileKept(),
                               platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case SieveReturn::Foreign:
      platform::ShowMessageBox(
          text + "\n\n" +
              TranslateString(60941, "Im Datenordner liegen Siebwerte des Kornsummenlinienprogramms für einen "
                                     "Datensatz, der nicht in der Liste steht:") +
              "\n" + FirstLineNames(left.recordId, left.testNumber) + "\n\n" + NothingTaken() + "\n" + FileKept(),
          platform::MB_OK | platform::MB_ICONWARNING);
      RememberNotInList(*app, bytes);
      break;
    case SieveReturn::Unchanged:
      platform::ShowMessageBox(text + "\n\n" + NothingTaken(), platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case SieveReturn::Changed:
      if (platform::ShowMessageBox(
              text + "\n\n" +
                  StrFilled(TranslateString(60963, "Sollen diese Siebwerte in Prüf-Nr. %s übernommen werden?\n\n"
                                                   "Ja: übernehmen und speichern\n"
                                                   "Nein: nicht übernehmen (Pravik fragt nicht wieder)"),
                            {left.testNumber}),
              platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES)
        TakeSieveReturn(left.row, left.returned);
      break;
  }
  if (left.kept && left.state != SieveReturn::Foreign) ForgetHandOff(*app, *left.kept);
  Settle(*app, bytes);
  NoteSieveRecordsPending();
}

void CForm1View::OfferSieveResultsLeftBehind() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  // A sieve program an earlier run on this computer started and that still
  // runs: the commands wait for it as for one started now, and its results
  // are judged when it ends.
  const SieveFolder folder = ReadSieveFolder(*app);
  std::optional<SieveProgramRun> ownRunning;
  for (const PendingSieveHandOffFile& kept : folder.pending)
    if (!ownRunning && WhoseRun(kept.pending.run) == Whose::kOwnRunning) ownRunning = kept.pending.run;
  if (!ownRunning && folder.running && WhoseRun(*folder.running) == Whose::kOwnRunning) ownRunning = folder.running;
  if (ownRunning) {
    QPointer<CForm1View> view(this);
    app->WatchSieveProgram(ownRunning->processId, ownRunning->startMark, [view] {
      if (view) view->JudgeSieveResultsLeftBehind();
    });
    window()->setWindowTitle(kInactiveTitle);
    NoteSieveRecordsPending();
    return;
  }
  JudgeSieveResultsLeftBehind();
}

void CForm1View::JudgeSieveResultsLeftBehind() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  SieveFolder folder = ReadSieveFolder(*app);
  const std::string fileRecord = folder.bytes ? SieveReturnRecordId(*folder.bytes) : std::string();
  // A file of a kept hand-off's record that some version has dealt with
  // (also one that does not keep hand-offs): that hand-off is over.
  for (const PendingSieveHandOffFile& kept : folder.pending)
    if (folder.Settled() && kept.pending.handOff.recordId == fileRecord && kept.pending.FileBytes() != *folder.bytes &&
        folder.Mark() != folder.notInList)
      ForgetHandOff(*app, kept);
  // An entry of this computer's whose program has ended, made by an earlier
  // version, goes as it always did.
  if (const std::optional<SieveProgramRun> unkept = folder.RunningUnkept();
      unkept && WhoseRun(*unkept) != Whose::kAnothers)
    ForgetRunning(*app);
  JudgeSieveFile();
  // This computer's own hand-offs whose program has ended and whose file is
  // gone: their results did not come back, unless the record holds other
  // sieve values than were handed off (taken by a version that keeps no
  // hand-offs before the file was overwritten).
  folder = ReadSieveFolder(*app);
  std::string overwritten;
  for (const PendingSieveHandOffFile& kept : folder.pending) {
    if (WhoseRun(kept.pending.run) != Whose::kOwnEnded) continue;
    const bool untouched = folder.bytes && kept.pending.FileBytes() == *folder.bytes;
    const int row = RowOfRecordId(kept.pending.handOff.recordId);
    // A file of its record is dealt with above, or waits for its record to come back.
    if (!untouched && (kept.pending.handOff.recordId == fileRecord || row < 0)) continue;
    if (!untouched && SameSieveValues(kept.pending.handOff.fields, MakeSieveHandOff(*model_->RecordAt(row)).fields))
      overwritten += (overwritten.empty() ? "" : "\n\n") + OverwrittenText(TestNumberOf(kept.pending.handOff));
    ForgetHandOff(*app, kept);
  }
  if (!overwritten.empty())
    platform::ShowMessageBox(overwritten + "\n\n" + ToldOnce(), platform::MB_OK | platform::MB_ICONWARNING);
  NoteSieveRecordsPending();
}

void CForm1View::JudgeSieveFile() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  const SieveFolder folder = ReadSieveFolder(*app);
  if (!folder.bytes || folder.Settled()) return;
  if (const PendingSieveHandOffFile* untouched = folder.Untouched()) {
    // Still a hand-off as it was made: another computer's stays its own; this
    // computer's, whose program has ended, is over.
    if (WhoseRun(untouched->pending.run) == Whose::kAnothers) return;
    Settle(*app, folder.bytes);
    ForgetHandOff(*app, *untouched);
    return;
  }
  const SieveLeftBehind left = ReadSieveLeftBehind(*folder.bytes);
  const std::optional<SieveProgramRun> run =
      left.kept ? std::optional<SieveProgramRun>(left.kept->pending.run) : folder.RunningUnkept();
  const bool anothers = run && WhoseRun(*run) == Whose::kAnothers;
  // Written, but nothing the sieve analysis owns has changed yet: another
  // computer's program may still be at work.
  if (left.state == SieveReturn::Unchanged && anothers) return;
  const std::string& file = folder.file.string();
  if (left.state == SieveReturn::Damaged) {
    platform::ShowMessageBox(
        TranslateString(60940, "Im Datenordner liegt eine Datei des Kornsummenlinienprogramms, aus der Pravik "
                               "nichts übernehmen kann:") +
            "\n" + file + (left.recordId.empty() ? "" : "\n" + left.Named()) + "\n\n" + left.returned.damage +
            "\n\n" + NothingTaken() + "\n" + FileKept() + "\n" + ToldOnce(),
        platform::MB_OK | platform::MB_ICONWARNING);
  } else if (left.state == SieveReturn::Foreign) {
    platform::ShowMessageBox(
        TranslateString(60941, "Im Datenordner liegen Siebwerte des Kornsummenlinienprogramms für einen Datensatz, "
                               "der nicht in der Liste steht:") +
            "\n" + file + "\n\n" + FirstLineNames(left.recordId, left.testNumber) + "\n\n" + NothingTaken() + "\n" +
            FileKept() + "\n" + ToldOnce(),
        platform::MB_OK | platform::MB_ICONWARNING);
    RememberNotInList(*app, folder.bytes);
  } else if (left.state == SieveReturn::Changed) {
    const std::string question =
        anothers
            ? StrFilled(TranslateString(60957, "Das Kornsummenlinienprogramm hat Siebwerte hinterlassen, die Pravik "
                                               "noch nicht übernommen hat:\n%s\n%s\n\n"
                                               "Sollen sie in diesen Datensatz übernommen werden?\n\n"
                                               "Ja: übernehmen und speichern\n"
                                               "Nein: nicht übernehmen (die Datei bleibt liegen, Pravik fragt nicht "
                                               "wieder)"),
                        {left.Named(), file})
            : StrFilled(TranslateString(60943, "Das Kornsummenlinienprogramm hat Siebwerte hinterlassen, die Pravik "
                                               "noch nicht übernommen hat (Pravik wurde beendet, bevor das Programm "
                                               "sie schrieb):\n"
                                               "Prüf-Nr. %s\n%s\n\n"
                                               "Sollen sie in diesen Datensatz übernommen werden?\n\n"
                                               "Ja: übernehmen und speichern\n"
                                               "Nein: nicht übernehmen (die Datei bleibt liegen, Pravik fragt nicht "
                                               "wieder)"),
                        {left.testNumber, file});
    if (platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
      TakeSieveReturn(left.row, left.returned);
  }
  // Its results are written and dealt with: the hand-off is no one's now. A
  // record not in the list keeps its hand-off until it comes back.
  if (left.kept && left.state != SieveReturn::Foreign) ForgetHandOff(*app, *left.kept);
  else if (!left.kept && anothers) ForgetRunning(*app);
  Settle(*app, folder.bytes);
}

void CForm1View::NoteSieveRecordsPending() {
  sieveRecordsPending_.clear();
  CPravikWinApp* app = GetApp();
  if (!app) return;
  for (const PendingSieveHandOffFile& kept : ReadPendingSieveHandOffs(app->m_Settings.m_DataFolder))
    if (RowOfRecordId(kept.pending.handOff.recordId) >= 0) sieveRecordsPending_.insert(kept.pending.handOff.recordId);
}

void CForm1View::TellSieveHandOffsOfRecordsGone() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  std::string gone;
  std::set<std::string> told;
  for (const PendingSieveHandOffFile& kept : ReadPendingSieveHandOffs(app->m_Settings.m_DataFolder)) {
    const std::string& id = kept.pending.handOff.recordId;
    if (!sieveRecordsPending_.contains(id) || RowOfRecordId(id) >= 0 || !told.insert(id).second) continue;
    gone += "\n" + HandOffNamed(TestNumberOf(kept.pending.handOff), &kept.pending);
  }
  NoteSieveRecordsPending();
  if (gone.empty()) return;
  platform::ShowMessageBox(
      TranslateString(60964, "Für diese Datensätze, die nicht mehr in der Liste stehen, wartet eine Übergabe an das "
                             "Kornsummenlinienprogramm noch auf ihre Siebwerte:") +
          "\n" + gone + "\n\n" +
          TranslateString(60965, "Was das Kornsummenlinienprogramm für sie schreibt, bietet Pravik erst an, wenn der "
                                 "Datensatz wieder in der Liste steht (Dearchivieren oder Importieren)."),
      platform::MB_OK | platform::MB_ICONWARNING);
}

void CForm1View::JudgeSieveResultsOfRecordsBack() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  const SieveFolder folder = ReadSieveFolder(*app);
  // A file told as a record's not in the list, whose record is back: the
  // next start looks at it again.
  if (folder.bytes && !folder.notInList.empty() && folder.Mark() == folder.notInList &&
      RowOfRecordId(SieveReturnRecordId(*folder.bytes)) >= 0) {
    app->WriteProfileString(kSieveSection, kNotInListKey, "");
    if (folder.Settled()) app->WriteProfileString(kSieveSection, kSettledKey, "");
  }
  NoteSieveRecordsPending();
}
