// The sieve analysis: the record handed to the external sieve program, and
// its results taken back when the program ends, or at the next start when
// the program ended after this one. What the data folder's files mean and
// what may be written there is decided by SieveHandOffs
// (services/sievehandoffs.h); the view asks the lab and tells.
#include <QPointer>

#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "records/basicparts.h"
#include "records/sievehandoff.h"
#include "records/strutil.h"
#include "services/appflags.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"

namespace {

// Window title set when a sieve program is started here or when an earlier run's program is found
// still running; nothing in this file sets it back.
constexpr char kInactiveTitle[] = "Pravik (inactive)";
using Kind = SieveHandOffs::Verdict::Kind;

// These three closing sentences are appended to several messages below, and each is looked up
// through TranslateString every time it is called.
std::string NothingTaken() { return TranslateString(60901, "Es wurden keine Siebwerte übernommen."); }
std::string FileKept() { return TranslateString(60939, "Die Datei bleibt unverändert im Datenordner liegen."); }
std::string ToldOnce() { return TranslateString(60944, "Dieser Hinweis erscheint nur einmal."); }

// "Prüf-Nr. 12-34-2510, übergeben vom Computer „pc1“ am 13.12.2026 10:30";
// a record neither in the list nor kept by its id.
std::string Named(const SieveRecordName& name) {
  // An unknown name shows only the record id, e.g. "Datensatz-ID: 4711" followed by nothing else,
  // because test number, computer and time are not known for it.
  if (!name.known) return TranslateString(60903, "Datensatz-ID:") + " " + name.recordId;
  std::string text = TranslateString(5152, "Prüf-Nr.") + " " + name.testNumber;
  // The time is shown only together with a computer: computer plus time gives the long text, a
  // computer alone gives the short one, and a time without a computer adds nothing.
  if (!name.computer.empty() && !name.handedOffAt.empty())
    text += ", " + StrFilled(TranslateString(60955, "übergeben vom Computer „%s“ am %s"),
                             {name.computer, FormatTimeStamp(name.handedOffAt)});
  else if (!name.computer.empty())
    text += ", " + StrFilled(TranslateString(68607, "übergeben vom Computer „%s“"), {name.computer});
  return text;
}

// Why a copy kept of a hand-off cannot be read.
std::string UnreadReason(const UnreadSieveHandOff& copy) {
  switch (copy.why) {
    case UnreadSieveHandOff::Why::kNotOpened:
      // A non-zero error gives the system's own text for that code; zero means the open did not
      // fail with a system error, so the reason given is that the copy is not an ordinary file or
      // is far too large.
      return copy.error != 0 ? SystemReasonText(copy.error)
                             : TranslateString(68606, "Sie ist keine gewöhnliche Datei oder viel zu groß.");
    case UnreadSieveHandOff::Why::kDamaged:
      return TranslateString(68602, "Sie ist unvollständig oder beschädigt.");
    case UnreadSieveHandOff::Why::kLaterForm:
      return StrFilled(TranslateString(68603, "Sie hat eine Form, die erst eine spätere Version von Pravik kennt "
                                              "(„Format=%s“)."),
                       {copy.form});
  }
  // Reached only if why holds a value outside the three enumerators handled above.
  return {};
}

// The copy kept of the file's hand-off that cannot be read, named where the
// file is judged: the file is read against the record as it is now.
std::string UnreadCopyNote(const SieveHandOffs::Verdict& verdict) {
  // Empty when the verdict carries no unread copy, so callers can test the note with empty() and
  // skip it.
  if (!verdict.unread) return {};
  const UnreadSieveHandOff& copy = *verdict.unread;
  // Path, reason and consequence each go on their own line; only a later-form copy is said to be
  // left for that version, while every other unreadable copy is said to be deleted with the
  // hand-off.
  return TranslateString(68601, "Die aufbewahrte Kopie dieser Übergabe kann nicht gelesen werden:") + "\n" +
         copy.path.string() + "\n" + UnreadReason(copy) + "\n" +
         (copy.why == UnreadSieveHandOff::Why::kLaterForm
              ? TranslateString(68605, "Pravik vergleicht die Siebwerte deshalb mit dem Datensatz, wie er jetzt ist, "
                                       "und lässt die Kopie für jene Version liegen.")
              : TranslateString(68604, "Pravik vergleicht die Siebwerte deshalb mit dem Datensatz, wie er jetzt ist. "
                                       "Die Kopie wird mit der Übergabe gelöscht."));
}

// Said where another computer's hand-off bears this computer's name.
std::string SameNameNote(const SieveProgramRun& run, const std::string& computer) {
  // Empty unless the run's computer name equals this computer's name, in which case the note
  // explains how the same name can appear on a foreign hand-off.
  if (run.computer != computer) return {};
  return "\n" + TranslateString(60956, "So heißt auch dieser Computer: Die Übergabe stammt von einem anderen Computer "
                                       "gleichen Namens oder von diesem vor einem Neustart.");
}

// What came as "?" into the record: field by field.
std::string NotInCodePageText(const SieveReturnFile& file) {
  std::string text = TranslateString(60945, "Die Siebwerte wurden übernommen. Zeichen, die Pravik nicht speichern "
                                            "kann (Codepage 1252), stehen im Datensatz als „?“:");
  // One line per field whose characters were replaced, e.g. field 12 with 3 replaced characters
  // adds "Feld 12: 3 Zeichen".
  for (const SieveReturnFile::Fitted& fitted : file.notInCodePage)
    text += "\n" + StrFilled(TranslateString(60946, "Feld %s: %s Zeichen"),
                          {std::to_string(fitted.field), std::to_string(fitted.count)});
  return text;
}

// "Zeile 1 nennt den Datensatz ... (Prüf-Nr. ...)."
std::string FirstLineNames(const SieveRecordName& name) {
  // Used where the file's first line names a record other than the one handed off, or one that is
  // not in the list.
  return StrFilled(TranslateString(60948, "Zeile 1 nennt den Datensatz %s (Prüf-Nr. %s)."),
                   {name.recordId, name.testNumber});
}

// The results of this hand-off did not come back.
std::string OverwrittenText(const std::string& testNumber) {
  // The same test number fills both placeholders.
  return StrFilled(TranslateString(60962, "Die Siebwerte der Übergabe von Prüf-Nr. %s sind nicht zurückgekommen: Die "
                                          "Datei wurde danach überschrieben, von einer anderen Übergabe oder einem "
                                          "anderen Kornsummenlinienprogramm. Was das Kornsummenlinienprogramm für "
                                          "diese Übergabe geschrieben hat, ist verloren. Bitte erfassen Sie die "
                                          "Siebanalyse von Prüf-Nr. %s neu."),
                   {testNumber, testNumber});
}

// A hand-off not written because a file changed after the look: "sieb.tmp"
// or this computer's kept hand-off of the record, while the lab was asked or
// without a question.
std::string ChangedMeanwhileText(const std::string& number, bool asked, bool kept) {
  std::string text;
  // Four texts, chosen by whether this computer's kept copy (kept) or the program file changed,
  // and whether the lab was being asked (asked); e.g. kept true and asked false picks the second
  // text.
  if (kept && asked)
    text = TranslateString(68660, "Prüf-Nr. %s wurde nicht übergeben: Die Datei, in der dieser Computer eine Übergabe "
                                  "von Prüf-Nr. %s an das Kornsummenlinienprogramm aufbewahrt, hat sich geändert, "
                                  "während Pravik gefragt hat, und Pravik überschreibt sie nicht. Um Prüf-Nr. %s zu "
                                  "übergeben, starten Sie die Übergabe danach noch einmal.");
  else if (kept)
    text = TranslateString(68661, "Prüf-Nr. %s wurde nicht übergeben: Die Datei, in der dieser Computer eine Übergabe "
                                  "von Prüf-Nr. %s an das Kornsummenlinienprogramm aufbewahrt, hat sich geändert, "
                                  "nachdem Pravik sie angesehen hatte und bevor die Übergabe geschrieben war, und "
                                  "Pravik überschreibt sie nicht. Um Prüf-Nr. %s zu übergeben, starten Sie die "
                                  "Übergabe danach noch einmal.");
  else if (asked)
    text = TranslateString(68600, "Prüf-Nr. %s wurde nicht übergeben: Die Datei des Kornsummenlinienprogramms hat "
                                  "sich geändert, während Pravik gefragt hat, und Pravik überschreibt sie nicht. Um "
                                  "Prüf-Nr. %s zu übergeben, starten Sie die Übergabe danach noch einmal.");
  else
    text = TranslateString(68662, "Prüf-Nr. %s wurde nicht übergeben: Die Datei des Kornsummenlinienprogramms hat "
                                  "sich geändert, nachdem Pravik sie angesehen hatte und bevor die Übergabe "
                                  "geschrieben war, und Pravik überschreibt sie nicht. Um Prüf-Nr. %s zu übergeben, "
                                  "starten Sie die Übergabe danach noch einmal.");
  // Every text has three placeholders, all filled with the same test number.
  return StrFilled(text, {number, number, number});
}

// Whether the file holds something to tell or offer.
bool Offers(const SieveHandOffs::Verdict& verdict) {
  // kNone, kLeftAlone and kUnchanged give nothing to tell or offer; kDamaged, kForeign and
  // kChanged are told or offered.
  return verdict.kind != Kind::kNone && verdict.kind != Kind::kLeftAlone && verdict.kind != Kind::kUnchanged;
}

}  // namespace

SieveHandOffs CForm1View::SieveDesk() const {
  // A fresh desk is built on each call from the app and two callbacks over the current list: one
  // finds a record by its id in field 0 (null when it is not listed), the other lists the ids of
  // all rows in order. The callbacks capture this, so each desk here is a local that ends before
  // the view does.
  return SieveHandOffs(
      *GetApp(),
      [this](const std::string& recordId) -> const CVersuch* {
        const int row = RowOfRecordId(recordId);
        return row >= 0 ? model_->RecordAt(row) : nullptr;
      },
      [this] {
        std::vector<std::string> ids;
        // Duplicate ids are passed on as they stand; no row is skipped.
        for (int row = 0; row < model_->RecordCount(); ++row) ids.push_back(model_->RecordAt(row)->GetField(0));
        return ids;
      });
}

void CForm1View::StartSieveProgram() {
  CVersuch* record = OpenerRecord("StartSieveProgram");
  CPravikWinApp* app = GetApp();
  // Without a record or an app nothing is looked at or written.
  if (!record || !app) return;
  // Opened for looking only (Alt on a record without a sieve tower): the
  // sieve program would close every record command, so nothing starts. A
  // data folder out of reach is told, and nothing is written.
  if (!IsEditAllowed() || !app->DataFolderReachable()) return;
  SieveHandOffs desk = SieveDesk();
  // The look comes before any write. When look.ask is set the lab decides, and No returns with the
  // data folder untouched.
  const SieveHandOffs::Look look = desk.LookBeforeHandOff(*record);
  if (look.ask && !AskHandOffOver(desk, look)) return;
  // The look is handed to the write so the desk can see whether a file changed since it was looked
  // at, which yields kChangedMeanwhile.
  const SieveHandOffs::Writing writing = desk.WriteHandOff(*record, look);
  switch (writing.outcome) {
    case SieveHandOffs::Written::kWritten:
      break;
    case SieveHandOffs::Written::kFailed:
      // Nothing is started after a failed write; the message names the file that could not be
      // opened.
      platform::ShowMessageBox("Error 3621\n\n[" + writing.file.string() + "] " +
                                   TranslateString(5172, "konnte nicht zum Schreiben geöffnet werden."),
                               platform::MB_OK | platform::MB_ICONSTOP);
      return;
    case SieveHandOffs::Written::kChangedMeanwhile: {
      // What came while the lab read the question (or in the moment between
      // the look and the write) is offered as the next start would; the
      // hand-off waits for the next click.
      const std::string lead =
          ChangedMeanwhileText(record->GetValue(basicpart::kTestNumber), look.ask, writing.file != desk.File()) +
          "\n" + writing.file.string();
      // The program file is judged now so that whatever arrived meanwhile is told or offered in
      // the same message as the refusal.
      const SieveHandOffs::Verdict verdict = desk.JudgeFile();
      // Only when the kept copy changed and the program file offers nothing is the lead shown
      // alone; otherwise TellSieveFile puts the lead in front of its own message and closes the
      // verdict itself.
      if (writing.file != desk.File() && !Offers(verdict)) {
        // "sieb.tmp" holds nothing to tell: the lead alone.
        platform::ShowMessageBox(lead, platform::MB_OK | platform::MB_ICONWARNING);
        desk.Close(verdict);
      } else {
        TellSieveFile(desk, verdict, lead);
      }
      // The pending list is refreshed, because the judging above may have closed hand-offs.
      NoteSieveRecordsPending();
      return;
    }
  }
  const SieveHandOffs::HandOff* handOff = &writing.handOff;
  // Known until the program has ended: the end of this run takes what comes back.
  auto started = std::make_shared<SieveHandOffs::HandOff>(*handOff);
  // The QPointer becomes null if the view is destroyed before the program ends, and the callback
  // then does nothing.
  QPointer<CForm1View> view(this);
  auto ended = [view, started] {
    if (view) view->TakeSieveResults(*started);
  };
  long processId = 0;
  // The program is "gradix" in the program folder, with the data folder's hand-off file as its
  // only argument; processId receives the started process's id.
  if (!app->StartSieveProgram(app->m_Settings.m_ProgramFolder / "gradix", {desk.File().string()}, std::move(ended),
                              &processId)) {
    // If the program does not start, the hand-off just written is taken back, and the title and
    // pending list stay as they were.
    desk.TakeBack(*handOff);
    return;
  }
  // The title is set before NoteStarted, so a false result returns with the title already changed
  // and the pending list not refreshed.
  window()->setWindowTitle(kInactiveTitle);
  if (!desk.NoteStarted(*started, processId)) return;
  NoteSieveRecordsPending();
}

bool CForm1View::AskHandOffOver(const SieveHandOffs& desk, const SieveHandOffs::Look& look) {
  // The question names the file first, then says what overwriting it would cost, and ends with the
  // meaning of the two buttons.
  const std::string file = desk.File().string();
  // With a run, the question names the computer that made the hand-off and adds the same-name note
  // if needed; without one, the file is program output that has not been taken yet.
  std::string question =
      look.run ? StrFilled(TranslateString(60950, "Im Datenordner liegt eine Übergabe an das Kornsummenlinienprogramm, "
                                                  "die der Computer „%s“ gemacht hat:"),
                           {look.run->computer}) +
                     SameNameNote(*look.run, desk.ComputerName())
               : TranslateString(60954, "Im Datenordner liegt eine Datei des Kornsummenlinienprogramms, aus der Pravik "
                                        "noch nichts übernommen hat:");
  // The record line is added only when the look carries a record id.
  question += "\n" + (look.name.recordId.empty() ? "" : Named(look.name) + "\n") + file + "\n\n";
  // look.written means the program wrote to the file after the hand-off, so overwriting it now
  // loses those values; otherwise the question assumes a run is present and names its computer.
  if (look.written)
    question += TranslateString(60952, "Die Datei wurde seitdem geändert. Pravik hat noch nichts daraus übernommen "
                                       "und sieht sie beim nächsten Start an.") +
                "\n\n" +
                TranslateString(60959, "Wird jetzt übergeben, überschreibt Pravik diese Datei, und die Siebwerte "
                                       "darin gehen verloren.");
  else
    question += StrFilled(TranslateString(60951, "Das Kornsummenlinienprogramm hat dafür noch keine Siebwerte "
                                                 "geschrieben. Vielleicht läuft es auf „%s“ noch. Was es schreibt, "
                                                 "bietet Pravik beim nächsten Start an, auf jedem Computer."),
                          {look.run->computer}) +
                "\n\n" +
                TranslateString(60958, "Wird jetzt übergeben, überschreibt Pravik diese Datei. Schreibt das "
                                       "Kornsummenlinienprogramm jener Übergabe danach noch, überschreibt es die "
                                       "neue Übergabe: Seine Siebwerte bietet Pravik dann für ihren Datensatz an, "
                                       "und die Siebanalyse der neuen Übergabe muss neu erfasst werden.");
  question += "\n\n" + TranslateString(60960, "Ja: trotzdem übergeben (die Datei wird überschrieben)\n"
                                              "Nein: nicht übergeben (die Datei bleibt, wie sie ist)");
  // Only Yes returns true; No is the default button, so Enter leaves the file as it is.
  return platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) ==
         platform::IDYES;
}

int CForm1View::RowOfRecordId(const std::string& recordId) const {
  // Linear search on field 0: the first matching row wins, and -1 means the id is not in the list.
  for (int row = 0; row < model_->RecordCount(); ++row)
    if (model_->RecordAt(row)->GetField(0) == recordId) return row;
  return -1;
}

void CForm1View::TakeSieveReturn(const std::string& recordId, const SieveReturnFile& file) {
  const int row = RowOfRecordId(recordId);
  // A record that has left the list is skipped silently, and nothing is saved.
  if (row < 0) return;
  // The values are taken first, then the row and panel are redrawn and all records saved, and only
  // then is the note about replaced characters shown.
  TakeSieveValues(*model_->RecordAt(row), file.fields);
  RefreshRecordRow(row);
  UpdatePanelStatus();
  SaveAllRecords();
  if (!file.notInCodePage.empty())
    platform::ShowMessageBox(NotInCodePageText(file), platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CForm1View::TakeSieveResults(const SieveHandOffs::HandOff& handOff) {
  if (!GetApp()) return;
  SieveHandOffs desk = SieveDesk();
  // JudgeEnd tells whether the file still holds this hand-off's exchange (end.mine) and what it
  // holds now.
  const SieveHandOffs::EndVerdict end = desk.JudgeEnd(handOff);
  const SieveHandOffs::Verdict& left = end.file;
  const std::string file = desk.File().string();
  if (end.mine) {
    // For the program's own exchange, changed values go straight into the handed-off record
    // without a question.
    switch (left.kind) {
      case Kind::kNone:
      case Kind::kLeftAlone:
        break;
      case Kind::kDamaged:
        platform::ShowMessageBox(
            TranslateString(60900, "Die Datei des Kornsummenlinienprogramms fehlt, ist unvollständig oder "
                                   "beschädigt:") +
                "\n" + file + "\n" + Named(end.handedOff) + "\n\n" + left.returned.damage + "\n\n" + NothingTaken() +
                "\n" + FileKept(),
            platform::MB_OK | platform::MB_ICONWARNING);
        break;
      case Kind::kForeign:
        platform::ShowMessageBox(
            TranslateString(60902, "Die Datei des Kornsummenlinienprogramms gehört nicht zu dem übergebenen "
                                   "Datensatz, oder dieser steht nicht mehr in der Liste:") +
                "\n" + file + "\n" + TranslateString(60903, "Datensatz-ID:") + " " + left.name.recordId + "\n\n" +
                FirstLineNames(left.name) + " " +
                StrFilled(TranslateString(60942, "Übergeben wurde der Datensatz %s."), {end.handedOff.recordId}) +
                "\n\n" + NothingTaken() + "\n" + FileKept(),
            platform::MB_OK | platform::MB_ICONWARNING);
        break;
      case Kind::kUnchanged:
        platform::ShowMessageBox(TranslateString(60904, "Das Kornsummenlinienprogramm hat keine Siebwerte geändert:") +
                                     "\n" + file + "\n\n" + NothingTaken(),
                                 platform::MB_OK | platform::MB_ICONINFORMATION);
        break;
      case Kind::kChanged:
        TakeSieveReturn(left.name.recordId, left.returned);
        break;
    }
    // Both paths close the end verdict and then refresh the pending list.
    desk.Close(end);
    NoteSieveRecordsPending();
    return;
  }
  // Another sieve program, or another hand-off, wrote over this one's file.
  const std::string text = OverwrittenText(end.handedOff.testNumber) + "\n\n" +
                           TranslateString(60961, "Die Datei enthält jetzt:") + "\n" + file + "\n" + Named(left.name) +
                           (left.unread ? "\n\n" + UnreadCopyNote(left) : "");
  switch (left.kind) {
    case Kind::kNone:
    case Kind::kLeftAlone:
      // Still that hand-off as it was made: its own, left as it is.
      platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kDamaged:
      platform::ShowMessageBox(text + "\n\n" + left.returned.damage + "\n\n" + NothingTaken() + "\n" + FileKept(),
                               platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kForeign:
      platform::ShowMessageBox(
          text + "\n\n" +
              TranslateString(60941, "Im Datenordner liegen Siebwerte des Kornsummenlinienprogramms für einen "
                                     "Datensatz, der nicht in der Liste steht:") +
              "\n" + FirstLineNames(left.name) + "\n\n" + NothingTaken() + "\n" + FileKept(),
          platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kUnchanged:
      platform::ShowMessageBox(text + "\n\n" + NothingTaken(), platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kChanged:
      // Yes takes the values into the record the file names, not the one handed off; the verdict
      // is closed either way.
      if (platform::ShowMessageBox(
              text + "\n\n" +
                  StrFilled(TranslateString(60963, "Sollen diese Siebwerte in Prüf-Nr. %s übernommen werden?\n\n"
                                                   "Ja: übernehmen und speichern\n"
                                                   "Nein: nicht übernehmen (Pravik fragt nicht wieder)"),
                            {left.name.testNumber}),
              platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES)
        TakeSieveReturn(left.name.recordId, left.returned);
      break;
  }
  desk.Close(end);
  NoteSieveRecordsPending();
}

void CForm1View::OfferSieveResultsLeftBehind() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  // A sieve program an earlier run on this computer started and that still
  // runs: the commands wait for it as for one started now, and its results
  // are judged when it ends.
  if (const std::optional<SieveProgramRun> ownRunning = SieveDesk().OwnRunning()) {
    QPointer<CForm1View> view(this);
    // The process id and start mark identify that earlier run, and the QPointer stops the callback
    // once the view is gone.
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
  if (!GetApp()) return;
  SieveHandOffs desk = SieveDesk();
  // What is over is forgotten first, then the program file is told about (TellSieveFile closes
  // that verdict), and only then are this computer's remaining hand-offs closed and reported
  // together.
  desk.ForgetWhatIsOver();
  TellSieveFile(desk, desk.JudgeFile());
  std::string closed;
  for (const SieveHandOffs::ClosedHandOff& over : desk.CloseOwnHandOffsLeft()) {
    // Entries are separated by a blank line, with none before the first.
    closed += closed.empty() ? "" : "\n\n";
    switch (over.why) {
      case SieveHandOffs::ClosedHandOff::Why::kOverwritten:
        closed += OverwrittenText(over.name.testNumber);
        // continue skips the unread-copy text below; only kUnreadCopy leaves the switch through
        // break and reaches it.
        continue;
      case SieveHandOffs::ClosedHandOff::Why::kRestarted:
        closed += StrFilled(TranslateString(68610, "Die Übergabe von Prüf-Nr. %s an das Kornsummenlinienprogramm ist "
                                                   "vorbei: Dieser Computer wurde neu gestartet, bevor das "
                                                   "Kornsummenlinienprogramm Siebwerte dafür geschrieben hat. Bitte "
                                                   "erfassen Sie die Siebanalyse von Prüf-Nr. %s neu."),
                            {over.name.testNumber, over.name.testNumber});
        continue;
      case SieveHandOffs::ClosedHandOff::Why::kUnreadCopy:
        break;
    }
    // Name, path and reason are each added only when present: the name needs a record id, path and
    // reason need an unread copy.
    closed += TranslateString(68608, "Die aufbewahrte Kopie einer Übergabe dieses Computers an das "
                                     "Kornsummenlinienprogramm kann nicht gelesen werden:") +
              "\n" + (over.name.recordId.empty() ? "" : Named(over.name) + "\n") +
              (over.unread ? over.unread->path.string() + "\n" : "") +
              (over.unread ? UnreadReason(*over.unread) + "\n" : "") +
              TranslateString(68609, "Ob die Siebwerte dieser Übergabe zurückgekommen sind, kann Pravik nicht "
                                     "erkennen. Bitte sehen Sie die Siebanalyse des Datensatzes nach. Die Kopie wird "
                                     "gelöscht.");
  }
  // Everything closed goes into one message; nothing closed means no message at all.
  if (!closed.empty())
    platform::ShowMessageBox(closed + "\n\n" + ToldOnce(), platform::MB_OK | platform::MB_ICONWARNING);
  NoteSieveRecordsPending();
}

void CForm1View::TellSieveFile(SieveHandOffs& desk, const SieveHandOffs::Verdict& verdict,
                               const std::string& before) {
  const std::string file = desk.File().string();
  const std::string note = UnreadCopyNote(verdict);
  // lead is before, then the unread-copy note, each followed by a blank line and each left out
  // when empty.
  const std::string lead =
      (before.empty() ? std::string() : before + "\n\n") + (note.empty() ? std::string() : note + "\n\n");
  switch (verdict.kind) {
    case Kind::kNone:
    case Kind::kLeftAlone:
    case Kind::kUnchanged:
      // Nothing to offer: what is said before says what the file holds now.
      if (!before.empty())
        platform::ShowMessageBox(lead + TranslateString(60961, "Die Datei enthält jetzt:") + "\n" + file +
                                     (verdict.name.recordId.empty() ? "" : "\n" + Named(verdict.name)),
                                 platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kDamaged:
      platform::ShowMessageBox(
          lead + TranslateString(60940, "Im Datenordner liegt eine Datei des Kornsummenlinienprogramms, aus der Pravik "
                                 "nichts übernehmen kann:") +
              "\n" + file + (verdict.name.recordId.empty() ? "" : "\n" + Named(verdict.name)) + "\n\n" +
              verdict.returned.damage + "\n\n" + NothingTaken() + "\n" + FileKept() + "\n" + ToldOnce(),
          platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kForeign:
      platform::ShowMessageBox(
          lead +
              TranslateString(60941, "Im Datenordner liegen Siebwerte des Kornsummenlinienprogramms für einen "
                                     "Datensatz, der nicht in der Liste steht:") +
              "\n" + file + "\n\n" + FirstLineNames(verdict.name) + "\n\n" + NothingTaken() + "\n" + FileKept() +
              "\n" + ToldOnce(),
          platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case Kind::kChanged: {
      const std::string question =
          verdict.othersRun
              ? StrFilled(TranslateString(60957, "Das Kornsummenlinienprogramm hat Siebwerte hinterlassen, die Pravik "
                                                 "noch nicht übernommen hat:\n%s\n%s\n\n"
                                                 "Sollen sie in diesen Datensatz übernommen werden?\n\n"
                                                 "Ja: übernehmen und speichern\n"
                                                 "Nein: nicht übernehmen (die Datei bleibt liegen, Pravik fragt nicht "
                                                 "wieder)"),
                          {Named(verdict.name), file})
              : StrFilled(TranslateString(60943, "Das Kornsummenlinienprogramm hat Siebwerte hinterlassen, die Pravik "
                                                 "noch nicht übernommen hat (Pravik wurde beendet, bevor das Programm "
                                                 "sie schrieb):\n"
                                                 "Prüf-Nr. %s\n%s\n\n"
                                                 "Sollen sie in diesen Datensatz übernommen werden?\n\n"
                                                 "Ja: übernehmen und speichern\n"
                                                 "Nein: nicht übernehmen (die Datei bleibt liegen, Pravik fragt nicht "
                                                 "wieder)"),
                          {verdict.name.testNumber, file});
      if (platform::ShowMessageBox(lead + question, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
          platform::IDYES)
        TakeSieveReturn(verdict.name.recordId, verdict.returned);
      break;
    }
  }
  // Closed whatever the answer or the kind, so the same file is not told or offered again.
  desk.Close(verdict);
}

void CForm1View::NoteSieveRecordsPending() {
  // Cleared first so the list stays empty when there is no app.
  sieveRecordsPending_.clear();
  if (!GetApp()) return;
  sieveRecordsPending_ = SieveDesk().RecordsPending();
}

void CForm1View::TellSieveHandOffsOfRecordsGone() {
  if (!GetApp()) return;
  std::string gone;
  // The hand-offs are checked against the list noted before, so the refresh comes only after they
  // are read, and it happens even when no message follows.
  for (const SieveRecordName& name : SieveDesk().HandOffsOfRecordsGone(sieveRecordsPending_))
    gone += "\n" + Named(name);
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
  if (!GetApp()) return;
  // The desk looks again at records that have come back, then the pending list is refreshed from
  // the result.
  SieveDesk().LookAgainAtRecordsBack();
  NoteSieveRecordsPending();
}
