// The sieve analysis: the record handed to the external sieve program, and
// its results taken back when the program ends, or at the next start when
// the program ended after this one.
//
// "pravik.ini", section "Siebprogramm", keeps what the next start needs:
// "laeuft" names the sieve program started last ("<computer> <process id>
// <start mark>") until its end has been seen; "erledigt" is the mark
// (SieveFileMark) of the last "sieb.tmp" dealt with: taken, declined, told
// as damaged or as another record's. A file of that mark is not looked at
// again.
//
// The data folder, "pravik.ini" and "sieb.tmp" in it are shared by the lab's
// computers, which work there in turn. A hand-off belongs to the computer
// that made it until its results are written: another computer that starts
// meanwhile leaves an untouched "sieb.tmp" and the entry in "laeuft" as they
// are, and hands off over them only when its user agrees.
#include <QPointer>

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "records/sievehandoff.h"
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
constexpr char kInactiveTitle[] = "Pravik (inactive)";

std::string NothingTaken() { return TranslateString(60901, "Es wurden keine Siebwerte übernommen."); }
std::string FileKept() { return TranslateString(60939, "Die Datei bleibt unverändert im Datenordner liegen."); }

std::filesystem::path HandOffFile(const CPravikWinApp& app) {
  return app.m_Settings.m_DataFolder / kSieveHandOffFileName;
}

void ForgetRunning(const CPravikWinApp& app) {
  if (!app.GetProfileString(kSieveSection, kRunningKey).empty())
    app.WriteProfileString(kSieveSection, kRunningKey, "");
}

void RememberRunning(const CPravikWinApp& app, long processId) {
  const std::string mark = platform::ProcessStartMark(processId);
  if (mark.empty()) {
    // Already ended: its end is seen in this run, and the file is this
    // computer's now.
    ForgetRunning(app);
    return;
  }
  app.WriteProfileString(kSieveSection, kRunningKey,
                         GetLocalComputerName() + " " + std::to_string(processId) + " " + mark);
}

// The entry "laeuft" as it stands.
struct RunningEntry {
  std::string computer;
  long processId = 0;
  std::string startMark;
  // Made on another computer: its process cannot be seen from here, and
  // "sieb.tmp" is that computer's hand-off until its results are written.
  bool OnAnotherComputer() const { return !computer.empty() && computer != GetLocalComputerName(); }
};
RunningEntry ReadRunning(const CPravikWinApp& app) {
  const std::string running = app.GetProfileString(kSieveSection, kRunningKey);
  return {StrGetField(running, ' ', 0), std::atol(StrGetField(running, ' ', 1).c_str()), StrGetField(running, ' ', 2)};
}

// The file's content has been dealt with.
void Settle(const CPravikWinApp& app, const std::optional<std::string>& bytes) {
  if (bytes) app.WriteProfileString(kSieveSection, kSettledKey, SieveFileMark(*bytes));
}

// The sieve program an earlier run started, when it still runs on this
// computer: until it ends it may still write the file.
struct RunningProgram {
  long processId = 0;
  std::string startMark;
};
std::optional<RunningProgram> StillRunning(const CPravikWinApp& app) {
  const RunningEntry running = ReadRunning(app);
  if (running.computer != GetLocalComputerName() || running.startMark.empty() ||
      platform::ProcessStartMark(running.processId) != running.startMark)
    return std::nullopt;
  return RunningProgram{running.processId, running.startMark};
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
std::string FirstLineNames(const SieveReturnFile& file) {
  return StrFilled(TranslateString(60948, "Zeile 1 nennt den Datensatz %s (Prüf-Nr. %s)."),
                {file.fields[0], StrGetField(file.fields[1], '|', 0)});
}

}  // namespace

void CForm1View::StartSieveProgram() {
  CVersuch* record = OpenerRecord("StartSieveProgram");
  CPravikWinApp* app = GetApp();
  if (!record || !app) return;
  // Opened for looking only (Alt on a record without a sieve tower): the
  // sieve program would close every record command, so nothing starts.
  if (!IsEditAllowed()) return;
  if (!MayHandOffOverAnotherComputers(*app)) return;
  const std::filesystem::path file = HandOffFile(*app);
  SieveHandOff handOff = MakeSieveHandOff(*record);
  if (!platform::WriteTextFile(file, FormatSieveHandOff(handOff.fields))) {
    platform::ShowMessageBox("Error 3621\n\n[" + file.string() + "] " +
                                 TranslateString(5172, "konnte nicht zum Schreiben geöffnet werden."),
                             platform::MB_OK | platform::MB_ICONSTOP);
    return;
  }
  QPointer<CForm1View> view(this);
  auto ended = [view, handOff = std::move(handOff), file] {
    if (view) view->TakeSieveResults(handOff, file);
  };
  long processId = 0;
  if (app->StartSieveProgram(app->m_Settings.m_ProgramFolder / "gradix", {file.string()}, std::move(ended),
                             &processId)) {
    window()->setWindowTitle(kInactiveTitle);
    // Should this run end first, the next start knows that the program
    // may still be writing.
    RememberRunning(*app, processId);
  } else {
    platform::DeleteFile(file);  // written for a program that never saw it
  }
}

struct CForm1View::SieveLeftBehind {
  std::string recordId;
  int row = -1;
  SieveReturnFile returned;
  SieveReturn state = SieveReturn::Foreign;
};

CForm1View::SieveLeftBehind CForm1View::ReadSieveLeftBehind(const std::string& bytes) const {
  SieveLeftBehind left;
  left.recordId = SieveReturnRecordId(bytes);
  left.row = RowOfRecordId(left.recordId);
  const std::optional<SieveHandOff> handedOff =
      left.row >= 0 ? std::optional<SieveHandOff>(MakeSieveHandOff(*model_->RecordAt(left.row))) : std::nullopt;
  left.returned = ReadSieveReturn(bytes, handedOff ? &*handedOff : nullptr);
  left.state = left.returned.Damaged() ? SieveReturn::Damaged
               : handedOff             ? JudgeSieveReturn(*handedOff, left.returned)
                                       : SieveReturn::Foreign;
  return left;
}

bool CForm1View::MayHandOffOverAnotherComputers(const CPravikWinApp& app) {
  const RunningEntry running = ReadRunning(app);
  const std::filesystem::path file = HandOffFile(app);
  if (!running.OnAnotherComputer() || !platform::PathTaken(file)) return true;
  const std::optional<std::string> bytes = platform::ReadFileBytes(file);
  const SieveLeftBehind left = bytes ? ReadSieveLeftBehind(*bytes) : SieveLeftBehind{};
  std::string names;  // the record the file names
  if (left.row >= 0)
    names = TranslateString(5152, "Prüf-Nr.") + " " + model_->RecordAt(left.row)->GetValue(basicpart::kTestNumber) + "\n";
  else if (!left.recordId.empty())
    names = TranslateString(60903, "Datensatz-ID:") + " " + left.recordId + "\n";
  const bool untouched = left.row >= 0 && left.state == SieveReturn::Unchanged;
  const std::string state =
      untouched
          ? StrFilled(TranslateString(60951, "Das Kornsummenlinienprogramm hat dafür noch keine Siebwerte "
                                             "geschrieben. Vielleicht läuft es auf „%s“ noch. Was es schreibt, bietet "
                                             "Pravik beim nächsten Start an, auf jedem Computer."),
                      {running.computer})
          : TranslateString(60952, "Die Datei wurde seitdem geändert. Pravik hat noch nichts daraus übernommen und "
                                   "sieht sie beim nächsten Start an.");
  const std::string question =
      StrFilled(TranslateString(60950, "Im Datenordner liegt eine Übergabe an das Kornsummenlinienprogramm, die der "
                                       "Computer „%s“ gemacht hat:"),
                {running.computer}) +
      "\n" + names + file.string() + "\n\n" + state + "\n\n" +
      TranslateString(60953, "Wird jetzt übergeben, überschreibt Pravik diese Datei, und was das "
                             "Kornsummenlinienprogramm für jene Übergabe geschrieben hat oder noch schreibt, geht "
                             "verloren.\n\n"
                             "Ja: trotzdem übergeben (die Datei wird überschrieben)\n"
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

void CForm1View::TakeSieveResults(const SieveHandOff& handedOff, const std::filesystem::path& file) {
  CPravikWinApp* app = GetApp();
  if (app) ForgetRunning(*app);
  const std::optional<std::string> bytes = platform::ReadFileBytes(file);
  const SieveReturnFile returned = ReadSieveReturn(bytes, &handedOff);
  SieveReturn state = JudgeSieveReturn(handedOff, returned);
  // The record is found by its id: the rows may have been sorted meanwhile.
  int row = -1;
  if (state == SieveReturn::Changed || state == SieveReturn::Unchanged) {
    row = RowOfRecordId(handedOff.recordId);
    if (row < 0) state = SieveReturn::Foreign;
  }
  switch (state) {
    case SieveReturn::Damaged:
      platform::ShowMessageBox(
          TranslateString(60900, "Die Datei des Kornsummenlinienprogramms fehlt, ist unvollständig oder beschädigt:") +
              "\n" + file.string() + "\n\n" + returned.damage + "\n\n" + NothingTaken() + "\n" + FileKept(),
          platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case SieveReturn::Foreign:
      platform::ShowMessageBox(
          TranslateString(60902, "Die Datei des Kornsummenlinienprogramms gehört nicht zu dem übergebenen "
                                 "Datensatz, oder dieser steht nicht mehr in der Liste:") +
              "\n" + file.string() + "\n" + TranslateString(60903, "Datensatz-ID:") + " " + returned.fields[0] +
              "\n\n" + FirstLineNames(returned) + " " +
              StrFilled(TranslateString(60942, "Übergeben wurde der Datensatz %s."), {handedOff.recordId}) + "\n\n" +
              NothingTaken() + "\n" + FileKept(),
          platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case SieveReturn::Unchanged:
      platform::ShowMessageBox(
          TranslateString(60904, "Das Kornsummenlinienprogramm hat keine Siebwerte geändert:") + "\n" + file.string() +
              "\n\n" + NothingTaken(),
          platform::MB_OK | platform::MB_ICONINFORMATION);
      break;
    case SieveReturn::Changed:
      TakeSieveReturn(row, returned);
      break;
  }
  if (app) Settle(*app, bytes);
}

void CForm1View::OfferSieveResultsLeftBehind() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  if (const std::optional<RunningProgram> running = StillRunning(*app)) {
    // The commands wait for it as for one started now; its results are
    // judged when it ends.
    QPointer<CForm1View> view(this);
    app->WatchSieveProgram(running->processId, running->startMark, [view] {
      if (view) view->JudgeSieveResultsLeftBehind();
    });
    window()->setWindowTitle(kInactiveTitle);
    return;
  }
  JudgeSieveResultsLeftBehind();
}

void CForm1View::JudgeSieveResultsLeftBehind() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  // Another computer's entry stays until its hand-off's results are written.
  const bool anotherComputers = ReadRunning(*app).OnAnotherComputer();
  if (!anotherComputers) ForgetRunning(*app);
  const std::filesystem::path file = HandOffFile(*app);
  if (!platform::PathTaken(file)) return;
  const std::optional<std::string> bytes = platform::ReadFileBytes(file);
  // A file that cannot be read has no mark to be known again by: said at the next return.
  if (!bytes || SieveFileMark(*bytes) == app->GetProfileString(kSieveSection, kSettledKey)) return;
  // Read against what the record it names would hand off.
  const SieveLeftBehind left = ReadSieveLeftBehind(*bytes);
  const SieveReturn state = left.state;
  // Still the other computer's hand-off as it made it: its own.
  if (state == SieveReturn::Unchanged && anotherComputers) return;
  const std::string toldOnce = TranslateString(60944, "Dieser Hinweis erscheint nur einmal.");
  if (state == SieveReturn::Damaged) {
    platform::ShowMessageBox(
        TranslateString(60940, "Im Datenordner liegt eine Datei des Kornsummenlinienprogramms, aus der Pravik "
                               "nichts übernehmen kann:") +
            "\n" + file.string() + "\n\n" + left.returned.damage + "\n\n" + NothingTaken() + "\n" + FileKept() + "\n" +
            toldOnce,
        platform::MB_OK | platform::MB_ICONWARNING);
  } else if (state == SieveReturn::Foreign) {
    platform::ShowMessageBox(
        TranslateString(60941, "Im Datenordner liegen Siebwerte des Kornsummenlinienprogramms für einen Datensatz, "
                               "der nicht in der Liste steht:") +
            "\n" + file.string() + "\n\n" + FirstLineNames(left.returned) + "\n\n" + NothingTaken() + "\n" + FileKept() +
            "\n" + toldOnce,
        platform::MB_OK | platform::MB_ICONWARNING);
  } else if (state == SieveReturn::Changed) {
    const std::string question = StrFilled(
        TranslateString(60943, "Das Kornsummenlinienprogramm hat Siebwerte hinterlassen, die Pravik noch nicht "
                               "übernommen hat (Pravik wurde beendet, bevor das Programm sie schrieb):\n"
                               "Prüf-Nr. %s\n%s\n\n"
                               "Sollen sie in diesen Datensatz übernommen werden?\n\n"
                               "Ja: übernehmen und speichern\n"
                               "Nein: nicht übernehmen (die Datei bleibt liegen, Pravik fragt nicht wieder)"),
        {model_->RecordAt(left.row)->GetValue(basicpart::kTestNumber), file.string()});
    if (platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
      TakeSieveReturn(left.row, left.returned);
  }
  // Its results are written and dealt with: the hand-off is no one's now.
  if (anotherComputers) ForgetRunning(*app);
  Settle(*app, bytes);
}
