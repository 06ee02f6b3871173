// The commands of the main view that have no dialog of their own elsewhere:
// deleting records, selecting the records of the same sieve tower, the marks
// set from the keyboard, the companion programs, the settings, customer and
// tips windows.
#include <QApplication>
#include <QCheckBox>
#include <QItemSelection>
#include <QKeyEvent>

#include "controls/exlistctrl.h"
#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"
#include "services/customers/customerdlg.h"
#include "shell/help/hilfedlg.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/form1view_logic.h"
#include "shell/mainview/recordlistmodel.h"
#include "shell/settings/einstellungendlg.h"

namespace {

// The list does not repaint while many rows change.
class NoRedraw {
 public:
  // Disables repainting of the widget for as long as this object lives; the destructor turns it
  // back on, so leaving the scope early still restores drawing.
  explicit NoRedraw(QWidget* widget) : widget_(widget) { widget_->setUpdatesEnabled(false); }
  ~NoRedraw() { widget_->setUpdatesEnabled(true); }
  // Copying is forbidden so that only one object can turn updates back on, and never while another
  // copy still expects the list to be quiet.
  NoRedraw(const NoRedraw&) = delete;
  NoRedraw& operator=(const NoRedraw&) = delete;

 private:
  QWidget* widget_;
};

}  // namespace

// ------------------------------------------------------------ delete

void CForm1View::OnLoeschen() {
  // Deleting is refused while the sieve program runs, as are the other record-changing commands
  // here.
  if (SieveProgramRuns()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // A single marked row is scrolled into view so the user sees the record the question is about;
  // with several, the question lists them instead.
  if (rows.size() == 1) list_->scrollTo(model_->index(rows.front(), 0));
  std::vector<const CVersuch*> records;
  for (int row : rows) records.push_back(model_->RecordAt(row));
  // MB_DEFBUTTON3 makes the third button (Cancel) the default, so Enter does not delete; any
  // answer except Yes leaves the records untouched.
  if (platform::ShowMessageBox(DeleteQuestion(records), platform::MB_YESNOCANCEL | platform::MB_DEFBUTTON3) !=
      platform::IDYES)
    return;
  {
    // The inner block ends the NoRedraw before saving, so the list is repainted once after all
    // rows are gone.
    NoRedraw quiet(list_);
    // Rows that go need not be unselected one by one.
    list_->selectionModel()->clearSelection();
    DeleteRecordRows(rows);
  }
  // The deletion is written out at once, unlike the marks below, which go through
  // ScheduleMarkSave.
  SaveAllRecords();
  TellSieveHandOffsOfRecordsGone();
}

// ------------------------------------------------------------ same sieve tower

void CForm1View::OnSameSiebturm() {
  // The record last selected alone.
  const CVersuch* reference = nullptr;
  // Scanning from the end finds the selected record with the highest row.
  for (int row = model_->RecordCount() - 1; row >= 0 && !reference; --row)
    if (model_->RecordAt(row)->m_selected) reference = model_->RecordAt(row);
  if (!reference) return;
  const std::string tower = reference->GetValue(6, 0);
  // A record without a tower selects nothing more, so records without a tower are never grouped.
  if (tower.empty()) return;
  const std::string plant = reference->GetValue(basicpart::kOperatorNumber) + reference->GetValue(basicpart::kPlantNumber);

  QItemSelection selection;
  const int count = model_->RecordCount();
  const int lastColumn = model_->columnCount() - 1;
  // Row runs to count inclusive, and the null record at row == count closes a run that reaches the
  // last row. Example: count 6, matches at rows 2, 3 and 5 give the ranges 2–3 and 5–5, the second
  // closed by the sentinel.
  for (int row = 0, start = -1; row <= count; ++row) {
    const CVersuch* record = row < count ? model_->RecordAt(row) : nullptr;
    const bool match =
        record && record->GetValue(6, 0) == tower && record->GetValue(basicpart::kOperatorNumber) + record->GetValue(basicpart::kPlantNumber) == plant;
    if (match && start < 0) start = row;
    if (!match && start >= 0) {
      selection.select(model_->index(start, 0), model_->index(row - 1, lastColumn));
      start = -1;
    }
  }
  // Select together with Rows adds whole rows to the current selection rather than replacing it.
  list_->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ------------------------------------------------------------ marks

void CForm1View::RedrawRows(const std::vector<int>& rows) {
  // Each adjacent block is refreshed with one call. Rows {2,3,4,8} refresh (8,8) and then (2,4).
  for (const auto& [first, last] : RowRunsFromTheEnd(rows)) model_->RefreshRows(first, last);
}

void CForm1View::SetCheckMark(int value) {
  if (SieveProgramRuns()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  NoRedraw quiet(list_);
  const std::string text = std::to_string(value);
  // Every selected record gets the same decimal text in field 18,7; OnViewKey passes 1, 2 or 0.
  for (int row : rows) model_->RecordAt(row)->SetValue(18, 7, text);
  RedrawRows(rows);
  ScheduleMarkSave();
}

void CForm1View::ToggleStatisticsFlag() {
  if (SieveProgramRuns()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  NoRedraw quiet(list_);
  for (int row : rows) {
    CVersuch* record = model_->RecordAt(row);
    // ToggledFlag turns "1" into "0" and any other value, including empty, into "1", so a mixed
    // selection does not end up uniform.
    record->SetValue(basicpart::kStatistics, ToggledFlag(record->GetValue(basicpart::kStatistics)));
  }
  RedrawRows(rows);
  ScheduleMarkSave();
}

// Each row is refreshed on its own, without NoRedraw, and a save is scheduled only when something
// was selected.
void CForm1View::ToggleTestNumberHighlight() {
  const std::vector<int> rows = SelectedRows();
  for (int row : rows) {
    CVersuch* record = model_->RecordAt(row);
    record->SetValue(18, 3, ToggledFlag(record->GetValue(18, 3)));
    RefreshRecordRow(row);
  }
  if (!rows.empty()) ScheduleMarkSave();
}

// The digit comes from Alt+1 to Alt+9 and is stored as text in field 18,4 of every selected
// record.
void CForm1View::SetRecordDigit(int digit) {
  const std::string text = std::to_string(digit);
  const std::vector<int> rows = SelectedRows();
  for (int row : rows) {
    model_->RecordAt(row)->SetValue(18, 4, text);
    RefreshRecordRow(row);
  }
  if (!rows.empty()) ScheduleMarkSave();
}

void CForm1View::OnLvnKeyDownList(int key, Qt::KeyboardModifiers modifiers) {
  // Qt's digit key codes are consecutive, so key - Qt::Key_0 gives the digit: Alt+5 stores 5.
  if (key == Qt::Key_F12) ToggleTestNumberHighlight();
  else if ((modifiers & Qt::AltModifier) && key >= Qt::Key_1 && key <= Qt::Key_9) SetRecordDigit(key - Qt::Key_0);
  else if (key == Qt::Key_ScrollLock) OpenRawRecordEditor(list_->FocusedRow());
}

void CForm1View::OnViewKey(QWidget* receiver, const QKeyEvent& key) {
  // A key the receiver leaves goes on to its parents: act only at the first.
  QWidget* first = window()->focusWidget() ? window()->focusWidget() : window();
  // Without a focus widget the window itself counts as the first receiver.
  if (receiver != first) return;
  if (key.key() == Qt::Key_ScrollLock) {
    list_->setFocus();
    return;
  }
  // Only Ctrl combinations trigger the marks below; plain keys pass through untouched.
  if (!(key.modifiers() & Qt::ControlModifier)) return;
  switch (key.key()) {
    case Qt::Key_1: SetCheckMark(1); break;
    case Qt::Key_2: SetCheckMark(2); break;
    // Ctrl+3 writes 0, not 3.
    case Qt::Key_3: SetCheckMark(0); break;
    case Qt::Key_S: ToggleStatisticsFlag(); break;
    default: break;
  }
}

// ------------------------------------------------------------ programs and windows

void CForm1View::OnMaterialdefinitionen() {
  if (SieveProgramRuns()) return;
  // Nothing starts without an application object. The program path is the configured program
  // folder joined with the program name.
  if (CPravikWinApp* app = GetApp()) LaunchProgram(app->m_Settings.m_ProgramFolder / "specora");
}

void CForm1View::OnStatistikverwaltung() {
  if (SieveProgramRuns()) return;
  // Started like the other companion programs, so that a failed start is reported.
  if (CPravikWinApp* app = GetApp()) LaunchProgram(app->m_Settings.m_ProgramFolder / "tallyon");
}

void CForm1View::OnKundenverwaltung() {
  // The customer window is opened without the sieve program check.
  if (CPravikWinApp* app = GetApp()) RunCustomerManagement(*app, this);
}

void CForm1View::OnAllgemeineEinstellungen() {
  CPravikWinApp* app = GetApp();
  // Settings open only when the data folder is reachable. If RunGeneralSettings returns false, the
  // view is left as it was.
  if (!app || !app->DataFolderReachable() || !RunGeneralSettings(*app, this)) return;
  // The reminder checkbox follows the setting that may just have changed, and the layout is redone
  // afterwards.
  hideReminder_->setChecked(app->m_Settings.m_NoDatasaveInfo != 0);
  LayoutControls();
}

void CForm1View::OnEinstellungenNeuePruefnummern() {
  if (DataFolderReachable()) RunNewRecordSettings(this);
}

void CForm1View::OnTippsUndTricks() {
  // The tips window is created on first use as a child of the view and reused on later calls.
  if (!tips_) tips_ = new CHilfeDlg("tipps_und_tricks", this);
  tips_->ShowWithoutActivating();
}

// Returns null until the tips window has been opened once.
CHilfeDlg* CForm1View::TipsWindow() const { return tips_; }
