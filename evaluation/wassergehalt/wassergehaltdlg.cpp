/*
 * A dialog for the water content: two mass fields, fields for w and the requirement, and a status
 * mark in one grid row. OnInitDialog converts an old percentage record, fills the fields and
 * computes once. Each recomputation reads the two masses, runs ComputeWassergehalt and writes back
 * the masses, w, the requirement and the lamp. TakeResult keeps the inputs and status of the last
 * computation, and EditWaterContent turns them into the result to store when the dialog closes
 * with OK.
 */
#include "evaluation/wassergehalt/wassergehaltdlg.h"

#include <QGridLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "i18n/translation.h"
#include "ui_wassergehaltdlg.h"

CWassergehaltDlg::CWassergehaltDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  Ui::WassergehaltDlg ui;
  ui.setupUi(this);
  QGridLayout* grid = ui.rowsGrid;
  const Qt::Alignment centred = Qt::AlignHCenter;
  grid->addWidget(EntryLabel(this, kWetLabel, "Nasse Probe\n[g]", centred), 0, 0);
  grid->addWidget(EntryLabel(this, kDryLabel, "Trockene Probe\n[g]", centred), 0, 1);
  grid->addWidget(EntryLabel(this, kWaterLabel, "Wassergehalt\n[%]", centred), 0, 2);
  grid->addWidget(EntryLabel(this, kRequirementLabel, "Sollwert\n[%]", centred), 0, 3);
  grid->addWidget(MakeRowField(this, kWet, false), 1, 0);
  grid->addWidget(MakeRowField(this, kDry, false), 1, 1);
  grid->addWidget(MakeRowField(this, kWater, true), 1, 2);
  grid->addWidget(MakeRowField(this, kRequirement, true), 1, 3);
  auto* mark = new CStatusMark(this);
  platform::SetControlId(mark, kStatusMark);
  grid->addWidget(mark, 1, 4);
  // The dialog computes again whenever one of these fields loses focus.
  RecomputeOnKillFocus({kWet, kDry, kWater});
  NumberField(kWet, {kWetLabel});
  NumberField(kDry, {kDryLabel});
  InsertUnreadLimitNote(this, ui.layout);
}

CWassergehaltDlg::~CWassergehaltDlg() = default;

bool CWassergehaltDlg::OnInitDialog() {
  // The conversion runs before any field is filled, so old records open with masses.
  ConvertOldWaterContent(m_Input);
  CEntryDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(TranslateString(5380, "Wassergehalt   Prüf-Nr.: ") + m_TestNumber));
  SetItemText(kWet, m_Input.wet);
  SetItemText(kDry, m_Input.dry);
  // The stored percentage shows only until the computation below replaces it with the computed w.
  SetItemText(kWater, m_Input.water);
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({m_Input.requirement}));
  ComputeWassergehalt();
  return true;
}

void CWassergehaltDlg::ComputeWassergehalt() {
  // The copy keeps the requirement; only the masses come from the fields.
  WaterContentInput in = m_Input;
  in.wet = GetItemText(kWet);
  in.dry = GetItemText(kDry);
  result_ = ::ComputeWassergehalt(in);
  // The masses are written back in the form the checks gave them; under a fault they are the text
  // as typed.
  SetTextIfChanged(kWet, result_.inputs.wet);
  SetTextIfChanged(kDry, result_.inputs.dry);
  SetTextIfChanged(kWater, result_.water);
  SetTextIfChanged(kRequirement, result_.requirementDisplay);
  if (auto* mark = Item<CStatusMark>(kStatusMark)) mark->SetStatus(result_.requirementState);
}

std::vector<FieldFault> CWassergehaltDlg::FieldFaults() const {
  // A fault on the wet input marks the wet field, and any other fault marks the dry field.
  return FieldFaultsOf(result_.faults, [](int input) { return input == kWaterWetInput ? kWet : kDry; });
}

bool CWassergehaltDlg::TakeResult() {
  // Takes the result of the last computation, with w already among the inputs.
  m_Input = result_.inputs;
  m_Status = result_.status;
  return true;
}

std::optional<TestEntryResult> EditWaterContent(CVersuch& record, QWidget* parent) {
  CWassergehaltDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_Input = WaterContentInputFromRecord(record);
  // Cancel leaves the record untouched.
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  return WaterContentEntryResult(record, dialog.Result());
}
