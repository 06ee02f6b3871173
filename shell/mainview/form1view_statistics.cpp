// The statistics commands (1034, 1035), the mixture hand-off (1036), the
// mixture management (9004) and the statistics print options (9013) of the
// main view. Choosing the records and
// building the files is plain code in records/; here the dialogs, messages
// and companion programs.
#include <QString>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/messagebox.h"
#include "platform/textfile.h"
#include "records/mixturestartfile.h"
#include "records/statisticsfile.h"
#include "records/statisticsselection.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"
#include "shell/mixtures/mischungsverwaltungdlg.h"
#include "shell/statistics/statisticsprintsettings.h"
#include "shell/statistics/statistikdlg.h"

using platform::IDOK;
using platform::IDYES;

namespace {

// An empty path when there is no app.
std::filesystem::path DataFolder() {
  const CPravikWinApp* app = GetApp();
  return app ? app->m_Settings.m_DataFolder : std::filesystem::path();
}

// Without an app the name is appended to an empty path, which leaves just the bare name.
std::filesystem::path ProgramFile(const char* name) {
  const CPravikWinApp* app = GetApp();
  return (app ? app->m_Settings.m_ProgramFolder : std::filesystem::path()) / name;
}

// A file for another program could not be written: "[path] konnte nicht ...".
void ShowWriteFailure(const std::string& prefix, const std::filesystem::path& file, int textId) {
  // The prefix goes in front of the bracketed path, e.g. "ERROR 2100\n\n"; textId picks the
  // translation of the same closing text.
  platform::ShowMessageBox(prefix + "[" + file.string() + "] " +
                               TranslateString(textId, "konnte nicht zum Schreiben geöffnet werden."),
                           platform::MB_OK | platform::MB_ICONSTOP);
}

// Writes a statistics file; its path, or empty after a message.
std::string StoreStatisticsFile(const std::function<StatisticsFile(std::time_t)>& make) {
  // On failure make is called again with the current time, only to get the path for the message.
  if (const auto written = SaveStatisticsFile(make)) return written->string();
  ShowWriteFailure("", make(platform::Now()).path, 5172);
  return "";
}

}  // namespace

void CForm1View::OnZeitraumstatistik() { RunStatistics(false); }

void CForm1View::OnMaterialstatistik() { RunStatistics(true); }

void CForm1View::RunStatistics(bool material) {
  int row = -1;
  // GetCurrentRecord also fills row, which is used with the selection to prefill the date range.
  CVersuch* reference = GetCurrentRecord(&row);
  if (!reference || !DataFolderReachable()) return;

  CStatistikDlg dlg(this);
  GetSelectionDateRange(model_->Records(), SelectedRows(), row, dlg.m_FirstDay, dlg.m_LastDay);
  // Operator name, operator number, plant name and plant number, joined with '|'.
  dlg.m_OperatorAndPlant = reference->GetValue(basicpart::kOperatorName) + "|" + reference->GetValue(basicpart::kOperatorNumber) + "|" +
                           reference->GetValue(basicpart::kPlantName) + "|" + reference->GetValue(basicpart::kPlantNumber);
  dlg.m_FixedFlags = true;
  dlg.m_MaterialMode = material;
  if (material) {
    dlg.m_MaterialText = reference->GetValue(18, 0) + "  (" + reference->GetValue(30, 3) + ")";
    std::string tower = reference->GetValue(6, 0);
    // Semicolons in the tower value are shown as commas, e.g. "A;B" becomes "A, B".
    StrReplace(tower, ";", ", ");
    dlg.m_TowerText = tower;
    dlg.m_MaterialId = reference->GetMaterialId();
  }
  dlg.SetIconCommand(material ? kMaterialStatisticsButton : kPeriodStatisticsButton);
  if (dlg.DoModal() != IDOK) return;

  const std::string path = CreateStatistics(dlg.m_Result, *reference);
  if (path.empty()) return;
  // Only Yes starts the manager; No and Cancel both end here with the file kept.
  if (platform::ShowMessageBox(
          TranslateString(5174, "Statistik wurde erstellt.\n\nSoll die Statistikverwaltung gestartet werden?"),
          platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, TranslateString(5175, "Statistik")) == IDYES)
    StartStatisticsManager(path);
}

std::string CForm1View::CreateStatistics(const std::string& selection, const CVersuch& reference) {
  // Nothing is selected or written while the sieve program runs.
  if (SieveProgramRuns()) return "";
  const StatisticsRecordSelection chosen =
      SelectStatisticsRecords(model_->Records(), SelectedRows(), selection, reference);
  // Changed materials are only warned about; the statistics are still written.
  if (!chosen.changedMaterials.empty())
    platform::ShowMessageBox(ChangedMaterialsMessage(reference, chosen.changedMaterials),
                             platform::MB_OK | platform::MB_ICONWARNING);
  if (chosen.set.empty()) {
    platform::ShowMessageBox(
        TranslateString(5181, "Es wurden keine Versuche gefunden, die die Auswahlbedingungen erfüllen!"),
        platform::MB_OK, TranslateString(5175, "Statistik"));
    return "";
  }
  // A first '|' field of "T" picks period statistics; any other value picks material statistics.
  if (StrGetField(selection, '|', 0) == "T") return WritePeriodStatistics(chosen.set, selection);
  return WriteMaterialStatistics(chosen.set, selection, reference);
}

std::string CForm1View::WriteMaterialStatistics(const std::vector<const CVersuch*>& set,
                                                const std::string& selection, const CVersuch& reference) {
  // The :: calls the free function of the same name, not this member.
  return StoreStatisticsFile(
      [&](std::time_t now) { return ::WriteMaterialStatistics(set, selection, reference, DataFolder(), now); });
}

std::string CForm1View::WritePeriodStatistics(const std::vector<const CVersuch*>& set,
                                              const std::string& selection) {
  return StoreStatisticsFile([&](std::time_t now) { return ::WritePeriodStatistics(set, selection, DataFolder(), now); });
}

void CForm1View::StartStatisticsManager(const std::string& path) {
  if (SieveProgramRuns()) return;
  // The program is "tallyon" in the program folder, started with the statistics file as its
  // argument.
  LaunchProgram(ProgramFile("tallyon"), {path}, {},
                HandedFileNote(66005, "Die Statistikdatei wurde geschrieben und bleibt erhalten:", path));
}

void CForm1View::OnMischmodul() {
  if (SieveProgramRuns() || !DataFolderReachable()) return;
  std::vector<const CVersuch*> records;
  for (int row : SelectedRows())
    if (const CVersuch* record = model_->RecordAt(row)) records.push_back(record);
  const MixtureStartFile file = MakeMixtureStartFile(records, platform::Now());
  const std::string caption = TranslateString(5192, "Keine Siebdaten");
  // No entries means no file is written and nothing is started; skipped records only bring a
  // notice.
  if (file.entries == 0) {
    platform::ShowMessageBox(TranslateString(5191, "Die gewählten Prüfnummern enhalten keine Siebungsdaten!\n"
                                                   "Das Mischmodul wird nicht gestartet."),
                             platform::MB_OK | platform::MB_ICONWARNING, caption);
    return;
  }
  if (file.skipped > 0)
    platform::ShowMessageBox(TranslateString(5193, "Hinweis:\nNicht alle gewählten Prüfnummern enthalten "
                                                   "Siebungsdaten!\nDiese Prüfnummern werden im Mischmodul nicht "
                                                   "berücksichtigt."),
                             platform::MB_OK | platform::MB_ICONINFORMATION, caption);
  // The start file goes into the data folder's "misch" folder.
  const std::filesystem::path path = DataFolder() / "misch" / kMixtureStartFileName;
  if (!platform::WriteTextFile(path, file.text)) {
    ShowWriteFailure("ERROR 2100\n\n", path, 5194);
    return;
  }
  LaunchProgram(ProgramFile("blendor"), {path.string()}, {},
                HandedFileNote(66006, "Die Startdatei für das Mischmodul wurde geschrieben und bleibt erhalten:", path));
}

void CForm1View::OnEinstellungenStatistiken() {
  CPravikWinApp* app = GetApp();
  if (app && app->DataFolderReachable()) EditStatisticsPrintSettings(*app, this);
}

void CForm1View::OnMischungsverwaltung() {
  const CPravikWinApp* app = GetApp();
  if (!app || !app->DataFolderReachable()) return;
  // Mixture management gets the data folder's "misch" folder, the archive folder and the program
  // folder.
  RunMixtureManagement({app->m_Settings.m_DataFolder / "misch", ArchiveFolder(), app->m_Settings.m_ProgramFolder}, this);
}
