/*
 * Lets the user pick a material definition, either for a new record or, in reassignment mode, for
 * an existing one. OnInitDialog decides which of the two lists is shown: the record's own kind
 * when reassigning, the remembered choice otherwise. It then fills both lists from the data
 * folder's material definitions and shows the plant's identity. OnOK checks the test number of a
 * new record, takes the material selected in the visible list and writes the record's fields
 * through CreateTestRecordFields before the dialog closes. Column widths are saved whenever the
 * dialog finishes, accepted or not.
 */
#include "shell/records/neudlg.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTreeWidget>

#include "controls/materiallistctrl.h"
#include "controls/restrictedit.h"
#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "records/matdef_file.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"
#include "ui_neudlg.h"

using platform::IDOK;

namespace {

// Both lists share this settings section and default widths; each list restores its widths under
// its own key.
constexpr char kWidthSection[] = "spaltenbreiten";
constexpr char kDefaultWidths[] = "0;185;86;87;233";

void StopBox(int textId, const char* text, int captionId, const char* caption) {
  platform::ShowMessageBox(TranslateString(textId, text), platform::MB_OK | platform::MB_ICONSTOP,
                           TranslateString(captionId, caption));
}

// Rows with a definition become material entries and rows without one become text-only heading
// rows, appended in the order given.
void InsertRows(CMaterialListCtrl& list, const std::vector<MaterialListRow>& rows) {
  for (const MaterialListRow& row : rows) {
    if (row.definition) list.InsertMatDef(list.GetItemCount(), row.definition.get());
    else list.InsertTextRow(list.GetItemCount(), row.heading);
  }
}

}  // namespace

CNeuDlg::CNeuDlg(CVersuch* record, Mode mode, QWidget* parent)
    : CpvDialog(kTemplateId, parent), record_(record), mode_(mode) {
  Ui::NeuDlg ui;
  ui.setupUi(this);
  ui.materialDefinitions->setText(QString::fromStdString(TranslateString(66027, "&Materialdefinitionen ...")));
  definedList_ = ui.definedList;
  dbList_ = ui.dbList;
  numberEdit_ = ui.number;
  for (CMaterialListCtrl* list : {definedList_, dbList_})
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnNMDblClkMaterialList(); });
  connect(ui.materialDefinitions, &QAbstractButton::clicked, this, [this] { OnMaterialdefinitionen(); });
  connect(ui.definedChoice, &QAbstractButton::clicked, this, [this] { OnListChoice(); });
  connect(ui.dbChoice, &QAbstractButton::clicked, this, [this] { OnListChoice(); });
  // The built-in list has no sort header.
  dbList_->header()->setSectionsClickable(false);
  // With the header's click connection to the list removed, a click that still reaches the header
  // cannot re-sort the built-in list.
  disconnect(dbList_->header(), &QHeaderView::sectionClicked, dbList_, nullptr);
  // Connected to finished, so the widths are saved on OK, on Cancel and on close alike.
  connect(this, &QDialog::finished, this, [this] { SaveListWidths(); });
}

CNeuDlg::~CNeuDlg() = default;

bool CNeuDlg::OnInitDialog() {
  CPravikWinApp* app = GetApp();
  number_ = record_ ? record_->GetValue(basicpart::kTestNumber) : std::string();
  // Reassignment keeps the test number fixed and opens on the list that matches whether the record
  // holds a database material.
  if (mode_ == Mode::kReassignment) {
    setWindowTitle(QString::fromStdString(TranslateString(60400, "Materialzuordnung ändern")));
    EnableItem(kNumberEdit, false);
    listChoice_ = record_ && record_->IsDbMaterial() ? 1 : 0;
  } else {
    // Only a stored 1 selects the database list; any other value falls back to the defined list.
    listChoice_ = app && app->GetProfileInt("neudlg", "tab", 0) == 1 ? 1 : 0;
  }
  CpvDialog::OnInitDialog();

  definedList_->InitColumns();
  dbList_->InitColumns();
  definedList_->RestoreColumnWidths(kWidthSection, "materialListctrl2_spalten", kDefaultWidths);
  dbList_->RestoreColumnWidths(kWidthSection, "materialListctrl2DB_spalten", kDefaultWidths);

  materialError_.clear();
  // materialError_ is cleared first so that a reason left by an earlier fill is not shown again.
  // When no specific reason was given, the generic unreadable-file text for the data folder is
  // used.
  if (!FillMaterialLists() && app) {
    // The user learns why the lists are empty; Cancel stays open to him.
    std::string text = materialError_;
    if (text.empty()) text = MaterialFileUnreadableText(app->m_Settings.m_DataFolder);
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING);
  }

  // Names of one beginning are not cut to the same text.
  definedList_->ShowNamesApart();
  dbList_->ShowNamesApart();

  const CPlantIdentity plant = app ? app->PlantIdentity : CPlantIdentity{};
  SetItemText(kPlantName, plant.plantName);
  SetItemText(kOperatorName, plant.operatorName);
  SetItemText(kPrefix, mode_ == Mode::kNewRecord ? PlantPrefix(plant) : std::string());

  SetItemText(kNumberEdit, number_);
  CheckItem(kDefinedChoice, listChoice_ == 0);
  CheckItem(kDbChoice, listChoice_ == 1);
  // Applies the radio state just set, so only the chosen list is visible, and the
  // material-definitions button only together with the defined list.
  OnListChoice();
  return true;
}

bool CNeuDlg::FillMaterialLists() {
  CPravikWinApp* app = GetApp();
  std::vector<std::string> lines;
  if (!app || !ReadMaterialDefs(app->m_Settings.m_DataFolder, lines, materialError_)) return false;
  // Reassignment: only definitions of the record's sieve tower.
  const std::string tower = record_ ? record_->GetValue(6, 0) : std::string();
  // Only reassignment passes the record's field 6 value as the tower; a new record passes no
  // tower.
  rows_ = SortMaterialLines(lines, mode_ == Mode::kReassignment ? &tower : nullptr);
  InsertRows(*definedList_, rows_.defined);
  InsertRows(*dbList_, rows_.db);
  return true;
}

void CNeuDlg::OnListChoice() {
  // When neither radio is checked, listChoice_ keeps its previous value.
  if (IsItemChecked(kDefinedChoice)) listChoice_ = 0;
  else if (IsItemChecked(kDbChoice)) listChoice_ = 1;
  ShowItem(kDefinedList, listChoice_ == 0 ? platform::SW_SHOW : platform::SW_HIDE);
  ShowItem(kMaterialDefinitionsButton, listChoice_ == 0 ? platform::SW_SHOW : platform::SW_HIDE);
  ShowItem(kDbList, listChoice_ == 1 ? platform::SW_SHOW : platform::SW_HIDE);
}

CMatDef* CNeuDlg::GetSelectedMaterial() const {
  if (listChoice_ == 0) return definedList_->GetSelectedMatDef();
  if (listChoice_ == 1) return dbList_->GetSelectedMatDef();
  return nullptr;
}

bool CNeuDlg::IsTestNumberFree(const std::string& number) const {
  CPravikWinApp* app = GetApp();
  if (!app) return true;
  const KeyTaken taken = [app](const std::string& key) { return app->TestNumberIndex.count(key) > 0; };
  return CheckTestNumber(PlantPrefix(app->PlantIdentity), number, taken) != TestNumberCheck::kTaken;
}

void CNeuDlg::OnOK() {
  number_ = GetItemText(kNumberEdit);
  // The radios are read again so that the material comes from the list the user actually sees.
  OnListChoice();
  CPravikWinApp* app = GetApp();
  if (mode_ == Mode::kNewRecord) {
    // The chosen list is remembered even when one of the checks below keeps the dialog open.
    if (app) app->WriteProfileInt("neudlg", "tab", listChoice_);
    if (number_.empty()) {
      StopBox(5280, "Es muss noch eine Prüfnummer angegeben werden!", 5281, "Prüfnummer fehlt");
      return;
    }
    if (!IsTestNumberFree(number_)) {
      StopBox(5282, "Die Prüfnummer ist bereits vergeben!", 5283, "Prüfnummer");
      return;
    }
  }
  CMatDef* material = GetSelectedMaterial();
  if (!material) {
    StopBox(5284, "Ein Material muss ausgewählt sein!", 5285, "Material auswählen");
    return;
  }
  // The dialog stays open when the fields could not be created, which happens only without a
  // record or a material.
  if (CreateTestRecordFields(material)) EndDialog(IDOK);
}

bool CNeuDlg::CreateTestRecordFields(CMatDef* material) {
  if (!record_ || !material) return false;
  if (mode_ == Mode::kReassignment) {
    ReassignMaterialFields(*record_, *material);
    return true;
  }
  CPravikWinApp* app = GetApp();
  NewRecordOrigin origin;
  origin.number = number_;
  origin.today = GetTodayText();
  KeyTaken idTaken;
  // Without an application, the origin keeps its default plant and sieving values.
  if (app) {
    origin.plant = app->PlantIdentity;
    idTaken = [app](const std::string& id) { return app->TestRecordIdIndex.count(id) > 0; };
    origin.sieving.wetByDefault = app->GetProfileInt("Siebungen", "defaultTrockenNass", 0);
    origin.sieving.polygonCurve = app->GetProfileInt("Siebungen", "defaultKurvenverlauf", 0);
    origin.sieving.sumMode = app->GetProfileInt("Siebungen", "defaultSummenmodus", 0);
  }
  origin.recordId = FreeRecordId(PlantPrefix(origin.plant), platform::Now(), idTaken);
  CreateNewRecordFields(*record_, *material, origin);
  return true;
}

void CNeuDlg::OnMaterialdefinitionen() {
  if (CPravikWinApp* app = GetApp()) LaunchProgram(app->m_Settings.m_ProgramFolder / "specora");
}

void CNeuDlg::OnNMDblClkMaterialList() {
  // A double-click acts as OK only when it left a material selected in the visible list.
  if (GetSelectedMaterial()) OnOK();
}

void CNeuDlg::SaveListWidths() {
  definedList_->SaveColumnWidths();
  dbList_->SaveColumnWidths();
}
