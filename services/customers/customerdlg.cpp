/*
 * Customer management: a dialog that shows a CustomerList, edits names through a small name
 * dialog, and saves, plus the application's entry points for the customer file.
 * CKundenVerwaltungDlg loads the list when it opens, rebuilds its tree from the list's rows after
 * each change, and saves through SaveOrTakeOver. A save can end by taking over a file changed on
 * disk, in which case the dialog shows the merged list and stays unsaved. Every outcome is
 * reported in message boxes built from translated texts, with %s filled in by StrFilled.
 * RunCustomerManagement builds the list from the application's settings, runs the dialog, and then
 * re-reads the file into the application's name map; MergeCustomerList merges the file into that
 * map and reports what happened.
 */
#include "services/customers/customerdlg.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "platform/sharedfolder.h"
#include "records/filerefusal.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "ui_customermanagement.h"
#include "ui_customername.h"

using platform::IDCANCEL;
using platform::IDOK;
using platform::IDYES;

namespace {

// The control id of the name field in the name dialog.
constexpr int kNameEditId = 8001;
// The command whose icon the management dialog shows.
constexpr int kCustomerCommand = 9002;

// Shown both by the name dialog's OK and when the list refuses an added or renamed name.
void ShowNameRefusal() {
  platform::ShowMessageBox(TranslateString(5249,
                                           "Ein Kundenname darf die Zeichen '$', '~' und '|', Zeilenumbrüche und "
                                           "die Wörter DATA_START und DATA_STOP nicht enthalten."),
                           platform::MB_OK | platform::MB_ICONWARNING);
}

void ShowReadFailure(const std::filesystem::path& file, const std::string& why) {
  const std::string text = StrFilled(
      TranslateString(5251, "Die Kundenliste\n%s\nkann nicht gelesen werden. Sie wird nicht überschrieben."), {file.string()});
  // The reason is added on its own line only when there is one.
  platform::ShowMessageBox(why.empty() ? text : text + "\n" + why, platform::MB_OK | platform::MB_ICONSTOP);
}

void ShowWriteFailure(const std::filesystem::path& file) {
  std::string text = StrFilled(TranslateString(5252, "Die Kundenliste\n%s\nkann nicht gespeichert werden!"), {file.string()});
  // A share that dropped off is named as the cause.
  if (!platform::FolderReachable(file.parent_path())) text += "\n" + DataFolderAwayText(file.parent_path());
  // Reachability is checked when the message is built, so the note describes the folder at that
  // moment.
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
}

void ShowFolderAway(const std::filesystem::path& file) {
  // Used both when the list is loaded and when it is saved while the data folder is out of reach.
  platform::ShowMessageBox(
      DataFolderAwayText(file.parent_path()) + "\n" +
          TranslateString(68220, "Die Kundenliste kann jetzt weder gezeigt noch gespeichert werden. Öffnen Sie die "
                                 "Kundenverwaltung wieder, sobald der Datenordner erreichbar ist."),
      platform::MB_OK | platform::MB_ICONWARNING);
}

// What of the list could not be read, line by line, with what was kept.
std::string DamageText(const std::filesystem::path& file, const std::vector<DamagedCustomerLine>& damaged,
                       bool stopMissing) {
  std::string text =
      StrFilled(TranslateString(68210, "Die Kundenliste\n%s\nkonnte nicht ganz gelesen werden:"), {file.string()});
  // Each damaged line gets its number and raw text, then an indented line saying what was done
  // with it.
  for (const DamagedCustomerLine& line : damaged) {
    text += "\n" + StrFilled(TranslateString(68211, "Zeile %s ist unvollständig: %s"),
                             {std::to_string(line.line), "\"" + line.text + "\""});
    text += "\n    ";
    // The checks run in order: an incomplete ID drops the line, otherwise the kept name comes from
    // a whole line with the same ID, from the names the records carry, or from whatever part was
    // readable.
    if (line.customer < 0)
      text += TranslateString(68214, "weggelassen: die Kunden-ID ist nicht vollständig");
    else if (line.fromWholeLine)
      text += StrFilled(TranslateString(68234, "behalten: \"%s\", der Name einer vollständigen Zeile derselben "
                                               "Kunden-ID"),
                        {line.kept});
    else if (line.fromRecords)
      text += StrFilled(TranslateString(68212, "behalten: \"%s\", der Name, den die Prüfungen tragen"), {line.kept});
    else
      text += StrFilled(TranslateString(68213, "behalten: \"%s\", so weit lesbar (keine Prüfung nennt diesen Kunden)"),
                        {line.kept});
  }
  // A file without DATA_STOP gets a closing note that anything after the end is missing.
  if (stopMissing)
    text += "\n" + TranslateString(68215, "Die Datei endet ohne DATA_STOP: Was dahinter stand, fehlt.");
  return text;
}

// At most ten lines, each after a line break; `more` tells how many are left out.
std::string FirstTenLines(const std::vector<std::string>& lines, const std::string& more) {
  constexpr size_t kShown = 10;
  std::string text;
  // Each line starts with a line break, so the result can be appended straight after a heading.
  for (size_t i = 0; i < lines.size() && i < kShown; ++i) text += "\n" + lines[i];
  // For example, 13 lines show the first 10, followed by the `more` text filled with "3".
  if (lines.size() > kShown) text += "\n" + StrFilled(more, {std::to_string(lines.size() - kShown)});
  return text;
}

// The lines a rewrite of the list would drop.
std::string ForeignLinesText(const std::vector<ForeignCustomerLine>& foreign) {
  std::vector<std::string> lines;
  for (const ForeignCustomerLine& line : foreign)
    lines.push_back(StrFilled(TranslateString(68224, "Zeile %s: %s"), {std::to_string(line.line), line.text}));
  return FirstTenLines(lines, TranslateString(68223, "und %s weitere Zeilen"));
}

// What another computer or an editor did to the list while the dialog had
// it open, and what the dialog's save makes of it.
std::string ChangedMeanwhileText(const std::filesystem::path& file, const std::vector<CustomerChangeMeanwhile>& changes) {
  using Kind = CustomerChangeMeanwhile::Kind;
  std::vector<std::string> lines;
  for (const CustomerChangeMeanwhile& c : changes) {
    switch (c.kind) {
      case Kind::Added: lines.push_back(StrFilled(TranslateString(68701, "neu: \"%s\""), {c.fileName})); break;
      case Kind::Renamed:
        lines.push_back(StrFilled(TranslateString(68702, "umbenannt: \"%s\" in \"%s\""), {c.readName, c.fileName}));
        break;
      case Kind::Deleted: lines.push_back(StrFilled(TranslateString(68703, "gelöscht: \"%s\""), {c.readName})); break;
      // Both sides changed the same customer, and the dialog's version wins. An empty ownName
      // means it was deleted here and stays deleted. An empty fileName means the file deleted it
      // and it stays under the name given here. Otherwise the name given here applies.
      case Kind::Overruled:
        if (c.ownName.empty())
          lines.push_back(StrFilled(
              TranslateString(68705, "hier gelöscht, in der Datei geändert in \"%s\": er bleibt gelöscht"), {c.fileName}));
        else if (c.fileName.empty())
          lines.push_back(StrFilled(
              TranslateString(68706, "hier geändert in \"%s\", in der Datei gelöscht: er bleibt als \"%s\""),
              {c.ownName, c.ownName}));
        else
          lines.push_back(StrFilled(
              TranslateString(68704, "hier geändert in \"%s\", in der Datei in \"%s\": es gilt \"%s\""),
              {c.ownName, c.fileName, c.ownName}));
        break;
    }
  }
  // A file rewritten without any customer change still gets one line, so the list is never empty.
  if (lines.empty()) lines.push_back(TranslateString(68708, "keine Änderung an den Kunden"));
  return StrFilled(TranslateString(68700, "Die Kundenliste\n%s\nwurde geändert, während die Kundenverwaltung offen war "
                                          "(von einem anderen Computer oder in einem Editor). Sie wurde nicht "
                                          "überschrieben. Aus der Datei kam:"),
                   {file.string()}) +
         FirstTenLines(lines, TranslateString(68709, "und %s weitere Änderungen")) + "\n" +
         TranslateString(68707, "Die Liste zeigt jetzt die Kunden der Datei mit den Änderungen von hier. Speichern "
                                "speichert beide.");
}

void ShowLinkReplaced(const std::filesystem::path& file, const std::filesystem::path& target) {
  platform::ShowMessageBox(StrFilled(TranslateString(68218,
                                                     "Die Kundenliste\n%s\nwar eine Verknüpfung auf\n%s\nDas Programm "
                                                     "hat an ihrer Stelle eine eigene Datei dieses Werks angelegt; die "
                                                     "verknüpfte Datei bleibt, wie sie war."),
                                     {file.string(), target.string()}),
                           platform::MB_OK | platform::MB_ICONINFORMATION);
}

}  // namespace

// ------------------------------------------------------ CKundeNeuAendernDlg

CKundeNeuAendernDlg::CKundeNeuAendernDlg(QWidget* parent) : CpvDialog(533, parent) {
  Ui::CustomerNameDlg ui;
  // The Ui struct is only needed for setup; the widgets it creates belong to the dialog.
  ui.setupUi(this);
  ui.nameLabel->setText(QString::fromStdString(TranslateString(67420, "Kundenbezeichnung (Name, ggf. Ort):")));
}

CKundeNeuAendernDlg::~CKundeNeuAendernDlg() = default;

bool CKundeNeuAendernDlg::OnInitDialog() {
  // The base runs first; the name and the caption set by the caller before DoModal are filled in
  // after the texts are translated, so they are not overwritten.
  CpvDialog::OnInitDialog();
  SetItemText(kNameEditId, m_Name);
  setWindowTitle(QString::fromStdString(m_Caption));
  return true;
}

void CKundeNeuAendernDlg::OnOK() {
  const std::string name = GetItemText(kNameEditId);
  // Only names that would break the file are refused here; a blank name passes and is dealt with
  // by the list's Add or Rename.
  if (CheckCustomerName(name) == CustomerNameCheck::BreaksTheFile) {
    ShowNameRefusal();
    return;
  }
  // m_Name changes only on an accepted OK; Cancel leaves the caller's value as it was.
  m_Name = name;
  EndDialog(IDOK);
}

// ------------------------------------------------------ CKundenVerwaltungDlg

CKundenVerwaltungDlg::CKundenVerwaltungDlg(CustomerList& customers, QWidget* parent)
    : CpvDialog(592, parent), customers_(customers) {
  Ui::CustomerManagementDlg ui;
  ui.setupUi(this);
  list_ = ui.customers;
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnKundennameAendern(); });
  connect(ui.newCustomer, &QPushButton::clicked, this, [this] { OnNeuerKunde(); });
  connect(ui.renameCustomer, &QPushButton::clicked, this, [this] { OnKundennameAendern(); });
  connect(ui.deleteCustomer, &QPushButton::clicked, this, [this] { OnLoeschen(); });
  connect(ui.saveCustomers, &QPushButton::clicked, this, [this] { OnSpeichern(); });
}

CKundenVerwaltungDlg::~CKundenVerwaltungDlg() = default;

bool CKundenVerwaltungDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  list_->headerItem()->setText(0, QString::fromStdString(TranslateString(5240, "Kundenbezeichung")));
  list_->header()->setSectionsClickable(false);
  list_->setColumnWidth(0, 300);
  // The hidden second column holds the customer ID that ShowRows fills in.
  list_->setColumnHidden(1, true);
  // The file is read anew on each opening, after the texts are translated.
  LoadCustomers();
  return true;
}

int CKundenVerwaltungDlg::SelectedRow() const {
  QTreeWidgetItem* item = list_->currentItem();
  // A current item that is not selected counts as none, so rename and delete need a visible
  // selection.
  if (!item || !item->isSelected()) return -1;
  return list_->indexOfTopLevelItem(item);
}

void CKundenVerwaltungDlg::ShowRows(int selectRow) {
  // The whole tree is rebuilt in the order of rows(), so a tree index is also a row index of the
  // list. A selectRow of -1 or out of range finds no item and leaves nothing selected.
  list_->clear();
  for (const Customer& c : customers_.rows())
    list_->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(c.name), QString::fromStdString(c.id)}));
  if (QTreeWidgetItem* item = list_->topLevelItem(selectRow)) {
    list_->setCurrentItem(item);
    list_->scrollToItem(item);
  }
}

void CKundenVerwaltungDlg::LoadCustomers() {
  switch (customers_.Load()) {
    case CustomerFileState::Unreadable: ShowReadFailure(customers_.file(), customers_.refusal()); break;
    case CustomerFileState::FolderAway: ShowFolderAway(customers_.file()); break;
    case CustomerFileState::Read:
      // A damaged file is still shown after the warning, and the warning says it will be written
      // that way.
      if (!customers_.damaged().empty() || customers_.stopMissing())
        platform::ShowMessageBox(
            DamageText(customers_.file(), customers_.damaged(), customers_.stopMissing()) + "\n" +
                TranslateString(68219, "Die Kundenverwaltung zeigt die Kunden so; beim Speichern schreibt sie sie so."),
            platform::MB_OK | platform::MB_ICONWARNING);
      break;
    // A missing file gives no message; the list starts empty.
    case CustomerFileState::Missing: break;
  }
  // Out of reach, the list is not empty: nothing to show, nothing to change.
  const bool away = customers_.state() == CustomerFileState::FolderAway;
  // This goes through the guarded EnableItem, so in a read-only opening any of these that is a
  // confirming id stays disabled even when the folder is reachable.
  for (const int id : {101, 1174, 1175, 1068, 1179}) EnableItem(id, !away);
  ShowRows(-1);
}

bool CKundenVerwaltungDlg::SaveCustomers() {
  const std::filesystem::path& file = customers_.file();
  // A list that could not be reached when it was loaded is never written, not even tried.
  if (customers_.state() == CustomerFileState::FolderAway) {
    ShowFolderAway(file);
    return false;
  }
  // Another form of the list loses what this program does not know: asked
  // first, naming it.
  if (!customers_.readFailed() && !customers_.foreign().empty()) {
    const std::string question =
        StrFilled(TranslateString(68221,
                                  "Die Kundenliste\n%s\nhat eine Form, die dieses Programm nicht kennt. Es schreibt "
                                  "sie als VERSION=001 mit ID und Name je Kunde; dabei gehen diese Zeilen verloren:"),
                  {file.string()}) +
        ForeignLinesText(customers_.foreign()) + "\n" + TranslateString(68222, "Trotzdem speichern?");
    if (platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != IDYES) return false;
    customers_.AcceptDropping();
  }
  // Another computer or an editor wrote the list since it was read (or made
  // it, or the folder was away then): it is never written over. The list is
  // taken as it is now, with the dialog's changes.
  std::string text;
  // Only Saved returns true. Failures show their reason and return false. The two Taken outcomes
  // replace the list with the file's content plus this dialog's changes and fall through to the
  // report below.
  switch (customers_.SaveOrTakeOver()) {
    case CustomerList::SaveOutcome::Saved:
      if (customers_.replacedLink()) ShowLinkReplaced(file, *customers_.replacedLink());
      return true;
    case CustomerList::SaveOutcome::Unreadable: ShowReadFailure(file, customers_.refusal()); return false;
    case CustomerList::SaveOutcome::FolderAway: ShowFolderAway(file); return false;
    case CustomerList::SaveOutcome::NotWritten: ShowWriteFailure(file); return false;
    case CustomerList::SaveOutcome::TakenAppeared:
      text = StrFilled(TranslateString(68225,
                                       "Die Kundenliste\n%s\nfehlte, als die Kundenverwaltung sie las, und ist jetzt da "
                                       "(der Datenordner war nicht erreichbar, oder ein anderer Computer hat sie angelegt). "
                                       "Sie wurde nicht überschrieben. Die Liste zeigt jetzt ihre Kunden mit den neuen; "
                                       "Speichern speichert beide."),
                       {file.string()});
      break;
    case CustomerList::SaveOutcome::TakenChanged: text = ChangedMeanwhileText(file, customers_.meanwhile()); break;
  }
  // The list taken over has changed, so the rows are rebuilt and the selection is cleared.
  ShowRows(-1);
  // Damage found in the file just taken over is appended to the same message.
  if (!customers_.damaged().empty() || customers_.stopMissing())
    text += "\n" + DamageText(file, customers_.damaged(), customers_.stopMissing());
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
  // False although nothing failed: the merged list still has to be saved, so Close stays open and
  // the user saves again.
  return false;
}

void CKundenVerwaltungDlg::OnNeuerKunde() {
  CKundeNeuAendernDlg dlg(this);
  dlg.m_Caption = TranslateString(5246, "neuer Kunde");
  // A name dialog opened while editing is not allowed never returns IDOK, so nothing is added
  // then.
  if (dlg.DoModal() != IDOK) return;
  int row = -1;
  // Add reports the row where the new customer landed, and that row is then selected.
  switch (customers_.Add(dlg.m_Name, &row)) {
    case CustomerList::Edit::Done: ShowRows(row); break;
    case CustomerList::Edit::BreaksTheFile: ShowNameRefusal(); break;
    default: break;  // a blank name adds nothing
  }
}

void CKundenVerwaltungDlg::OnKundennameAendern() {
  const int row = SelectedRow();
  if (row < 0) return;
  CKundeNeuAendernDlg dlg(this);
  dlg.m_Caption = TranslateString(5245, "Kundenbezeichung ändern");
  // The row index is valid for rows() because ShowRows builds the tree in the list's order.
  dlg.m_Name = customers_.rows()[row].name;
  if (dlg.DoModal() != IDOK) return;
  int newRow = row;
  // A rename can move the customer; newRow is where it ends up, and the view selects it.
  switch (customers_.Rename(row, dlg.m_Name, &newRow)) {
    case CustomerList::Edit::Done: ShowRows(newRow); break;
    case CustomerList::Edit::BreaksTheFile: ShowNameRefusal(); break;
    default: break;  // the same name, or a blank one: the old name stays
  }
}

void CKundenVerwaltungDlg::OnLoeschen() {
  const int row = SelectedRow();
  if (row < 0) return;
  // One text with the name in its place: the word order differs between languages.
  std::string text = TranslateString(67421, "Kunde '%s' wirklich löschen?");
  StrReplace(text, "%s", customers_.rows()[row].name, false);
  // Only Yes deletes; No and Cancel both keep the customer.
  if (platform::ShowMessageBox(text, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION,
                               TranslateString(5244, "Kunde löschen")) != IDYES)
    return;
  // The change is made in memory only and is written on saving.
  customers_.Remove(row);
  ShowRows(-1);
}

void CKundenVerwaltungDlg::OnSpeichern() {
  // The save button does nothing while the list is unchanged.
  if (customers_.changed()) SaveCustomers();
}

// OK and Cancel both go through Close, so Cancel also offers to save the changes.
void CKundenVerwaltungDlg::OnOK() { Close(IDOK); }

void CKundenVerwaltungDlg::OnCancel() { Close(IDCANCEL); }

void CKundenVerwaltungDlg::Close(int result) {
  if (customers_.changed()) {
    const std::string question = TranslateString(5241, "Änderungen speichern?");
    const int answer =
        platform::ShowMessageBox(question, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, question);
    // Cancel keeps the dialog open; No closes it and drops the changes.
    if (answer == IDCANCEL) return;
    // Closing after a failed save would lose the changes: stay open.
    if (answer == IDYES && !SaveCustomers()) return;
  }
  EndDialog(result);
}

// ------------------------------------------------- the application's side

std::filesystem::path CustomerFilePath(const CPravikWinApp& app) {
  return app.m_Settings.m_DataFolder / kCustomerFileName;
}

void MergeCustomerList(CPravikWinApp& app) {
  const std::filesystem::path file = CustomerFilePath(app);
  // Each problem gets its own message box, so one run can show several.
  const CustomerMergeResult result = MergeCustomerFile(app.CustomerNameMap, file);
  if (result.state == CustomerFileState::Unreadable) ShowReadFailure(file, result.refusal);
  if (result.state == CustomerFileState::FolderAway)
    platform::ShowMessageBox(DataFolderAwayText(file.parent_path()) + "\n" +
                                 TranslateString(68226, "Die Kundenliste wurde weder gelesen noch geschrieben."),
                             platform::MB_OK | platform::MB_ICONWARNING);
  if (!result.damaged.empty() || result.stopMissing) {
    // The note says whether the damaged file was rewritten, left alone because of its unknown
    // form, or neither, in which case no note is added.
    const std::string outcome =
        result.written ? TranslateString(68216, "Die Kundenliste wurde so neu geschrieben. Die Namen in den Prüfungen "
                                                "sind unverändert.")
        : result.foreign ? TranslateString(68217, "Die Datei bleibt, wie sie ist: Sie hat eine Form, die dieses "
                                                  "Programm nicht kennt. Die Namen in den Prüfungen sind unverändert.")
                         : std::string();
    platform::ShowMessageBox(DamageText(file, result.damaged, result.stopMissing) +
                                 (outcome.empty() ? std::string() : "\n" + outcome),
                             platform::MB_OK | platform::MB_ICONWARNING);
  }
  if (result.writeFailed) ShowWriteFailure(file);
  if (result.linkReplaced) ShowLinkReplaced(file, *result.linkReplaced);
}

void RunCustomerManagement(CPravikWinApp& app, QWidget* parent) {
  CustomerList customers(CustomerFilePath(app), app.PlantIdentity.operatorNumber, app.PlantIdentity.plantNumber);
  customers.SetKnownCustomers(&app.CustomerNameMap);
  CKundenVerwaltungDlg dlg(customers, parent);
  dlg.SetIconCommand(kCustomerCommand);
  // The result is not used: changes reach the file only through the dialog's own saving.
  dlg.DoModal();
  // The name map is re-read from the file after every run, so names saved during the session reach
  // the application and unsaved edits do not.
  ReadCustomerFile(app.CustomerNameMap, customers.file());
}
