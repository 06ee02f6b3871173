/*
 * Builds and runs the entry dialog of the crystallisation test: two rows of typed initial and
 * final masses, a read-only sum row, and a result block with the share below 22.4 mm, the limit
 * and a status mark. On opening, the stored field 13 is parsed into inputs and shown. Each time a
 * mass field loses focus, Recompute reads the four masses and the hidden salt choice, runs
 * ComputeKristallisation, and writes back the masses as the computation kept them together with
 * every derived value. The last result is held in result_: FieldFaults marks refused inputs from
 * it, and TakeResult builds the stored field and the status from it on OK.
 */
#include "evaluation/kristallisation/kristallisationdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "records/testkinds.h"

namespace {

// Ids of the template's texts.
enum : int { kFirstHeading = 1201, kFirstRowLabel = 1206, kShareLabel = 1209, kLimitLabel = 1210,
             kShareUnit = 1211, kLimitUnit = 1212, kGramsLabel = 1213, kPercentLabel = 1214 };

}  // namespace

// The grid has two header rows, then rows 2 to 4 for the classes 40-50 and 31.5-40 and for the
// sum. Column 0 holds the row label; columns 1 to 4 hold the initial mass, the final mass, the
// loss in g and the loss in %.
CKristallisationDlg::CKristallisationDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Kristallisation"));
  auto* layout = new QVBoxLayout(this);
  auto* takeOver = new QPushButton(QString::fromUtf8("&Einwaagen aus der Siebung übernehmen"), this);
  platform::SetControlId(takeOver, kTakeOver);
  // Not auto-default, so this button never becomes the dialog's default button and Enter in a mass
  // field does not run the take-over.
  takeOver->setAutoDefault(false);
  connect(takeOver, &QPushButton::clicked, this, [this] { OnEinwaagenUebernehmen(); });
  layout->addWidget(takeOver, 0, Qt::AlignLeft);

  auto* grid = new QGridLayout;
  const char* headings[] = {"Kornklasse\nQuadratloch\n[mm]", "Einwaage\n\n[g]", "Rückwaage\n\n[g]"};
  // The first three headings span both header rows. The loss heading spans the g and % columns in
  // row 0, with its two units below it in row 1.
  for (int c = 0; c < 3; ++c) grid->addWidget(EntryLabel(this, kFirstHeading + c, headings[c], Qt::AlignHCenter), 0, c, 2, 1);
  grid->addWidget(EntryLabel(this, kFirstHeading + 3, "Anteil < 22.4 mm", Qt::AlignHCenter), 0, 3, 1, 2);
  grid->addWidget(EntryLabel(this, kGramsLabel, "[g]", Qt::AlignHCenter), 1, 3);
  grid->addWidget(EntryLabel(this, kPercentLabel, "[%]", Qt::AlignHCenter), 1, 4);
  const char* rows[] = {"40 - 50", "31.5 - 40", "Summe:"};
  const int ids[3][4] = {{kInitial4050, kFinal4050, kLossG4050, kLossP4050},
                         {kInitial3140, kFinal3140, kLossG3140, kLossP3140},
                         {kSumInitial, kSumFinal, kLossGSum, kLossPSum}};
  for (int row = 0; row < 3; ++row) {
    // The class labels are centred; the sum label is right-aligned towards its numbers.
    grid->addWidget(EntryLabel(this, kFirstRowLabel + row, rows[row], row < 2 ? Qt::AlignHCenter : Qt::AlignRight),
                    row + 2, 0);
    for (int c = 0; c < 4; ++c) {
      // Only the four class masses are entry fields. The loss columns and the whole sum row get
      // true as the third argument, as the computed share field below does.
      const bool input = row < 2 && c < 2;
      grid->addWidget(MakeRowField(this, ids[row][c], !input), row + 2, c + 1, Qt::AlignHCenter);
    }
  }
  layout->addLayout(grid);

  auto* result = new QGridLayout;
  result->addWidget(EntryLabel(this, kShareLabel, "Anteil < 22.4 mm:", Qt::AlignRight), 0, 0);
  result->addWidget(MakeRowField(this, kShare, true), 0, 1);
  result->addWidget(EntryLabel(this, kShareUnit, "%"), 0, 2);
  result->addWidget(EntryLabel(this, kLimitLabel, "Soll:", Qt::AlignRight), 1, 0);
  // An empty label that OnInitDialog fills with CrystallisationLimitText.
  result->addWidget(EntryLabel(this, kLimit, ""), 1, 1);
  result->addWidget(EntryLabel(this, kLimitUnit, "%"), 1, 2);
  // The status mark spans both result rows in column 3; column 4 stretches to take up spare width.
  auto* mark = new CStatusMark(this);
  platform::SetControlId(mark, kStatusMark);
  result->addWidget(mark, 0, 3, 2, 1);
  result->setColumnStretch(4, 1);
  layout->addLayout(result);

  // The salt list is kept but not shown: its choice is only carried along.
  auto* salt = new QComboBox(this);
  platform::SetControlId(salt, kSalt);
  // The items follow kSaltNames in order, so a combo index equals a salt index, including the
  // final empty entry.
  for (const DefaultText& name : kSaltNames) salt->addItem(QString::fromUtf8(name.german));
  salt->hide();
  AddOkCancelRow(this, layout);

  // Only the four typed masses trigger Recompute when they lose focus.
  RecomputeOnKillFocus({kInitial4050, kInitial3140, kFinal4050, kFinal3140});
  // Each mass field is registered as a number field, named by the ids of its column heading
  // (initial or final) and its row label.
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < 2; ++c) NumberField(ids[row][c], {kFirstHeading + 1 + c, kFirstRowLabel + row});
}

CKristallisationDlg::~CKristallisationDlg() = default;

bool CKristallisationDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  SetTitleFitting(TranslateString(5233, "Kristallisation   Prüf-Nr.: ") + m_TestNumber);
  const CrystallisationInput stored = CrystallisationInputFromField(m_ResultText);
  // A stored index of -1 leaves the combo with no current item.
  if (auto* salt = Item<QComboBox>(kSalt)) salt->setCurrentIndex(stored.saltIndex);
  SetItemText(kLimit, CrystallisationLimitText());
  // The stored masses must be shown before Recompute, because Recompute reads its inputs back from
  // the fields, not from stored.
  Show(stored);
  Recompute();
  return true;
}

CrystallisationInput CKristallisationDlg::ReadInputs() const {
  CrystallisationInput in;
  // currentIndex is -1 while nothing is selected, which matches the "nothing selected" value of
  // saltIndex.
  if (auto* salt = Item<QComboBox>(kSalt)) in.saltIndex = salt->currentIndex();
  in.initial4050 = GetItemText(kInitial4050);
  in.initial3140 = GetItemText(kInitial3140);
  in.final4050 = GetItemText(kFinal4050);
  in.final3140 = GetItemText(kFinal3140);
  return in;
}

// Used both to load stored or taken-over masses and to write back the masses as
// ComputeKristallisation kept them: a too-small initial mass cleared, a refused pair restored as
// typed.
void CKristallisationDlg::Show(const CrystallisationInput& in) {
  SetTextIfChanged(kInitial4050, in.initial4050);
  SetTextIfChanged(kInitial3140, in.initial3140);
  SetTextIfChanged(kFinal4050, in.final4050);
  SetTextIfChanged(kFinal3140, in.final3140);
}

void CKristallisationDlg::Recompute() {
  // The result is kept in result_, so FieldFaults and TakeResult both work on the state of the
  // last recomputation.
  result_ = ::ComputeKristallisation(ReadInputs());
  Show(result_.inputs);
  SetTextIfChanged(kSumInitial, result_.sumInitial);
  SetTextIfChanged(kSumFinal, result_.sumFinal);
  SetTextIfChanged(kLossG4050, result_.loss4050.grams);
  SetTextIfChanged(kLossG3140, result_.loss3140.grams);
  SetTextIfChanged(kLossGSum, result_.lossSum.grams);
  SetTextIfChanged(kLossP4050, result_.loss4050.percent);
  SetTextIfChanged(kLossP3140, result_.loss3140.percent);
  SetTextIfChanged(kLossPSum, result_.lossSum.percent);
  SetTextIfChanged(kShare, result_.shareBelow224);
  // The mark stays at NoRequirement whenever faults or a missing mass leave the sum without a
  // flag.
  if (auto* mark = Item<CStatusMark>(kStatusMark)) mark->SetStatus(result_.requirementState);
}

void CKristallisationDlg::OnEinwaagenUebernehmen() {
  CrystallisationInput input = ReadInputs();
  // Without a record, or with either sieved mass missing, the fields are left unchanged and a
  // warning is shown.
  if (!m_pVersuch || !TakeSievedInitialMasses(*m_pVersuch, input)) {
    platform::ShowMessageBox(TranslateString(5234, "Es sind noch keine Siebungsdaten vorhanden!"),
                             platform::MB_OK | platform::MB_ICONWARNING,
                             TranslateString(5232, "Keine Daten vorhanden"));
    return;
  }
  // Only the two initial masses are replaced; the final masses are those already read by
  // ReadInputs.
  Show(input);
  Recompute();
  // Faults caused by the taken-over masses are marked right after the recomputation.
  MarkFaults();
}

std::vector<FieldFault> CKristallisationDlg::FieldFaults() const {
  // Maps the computation's input numbers to the dialog's field ids; any other number maps to 0.
  return FieldFaultsOf(result_.faults, [](int input) -> int {
    switch (input) {
      case kCrystalInitial4050: return kInitial4050;
      case kCrystalFinal4050: return kFinal4050;
      case kCrystalInitial3140: return kInitial3140;
      case kCrystalFinal3140: return kFinal3140;
      default: return 0;
    }
  });
}

bool CKristallisationDlg::TakeResult() {
  // Builds field 13 and the status from the last result, not from the fields as they stand now.
  m_ResultText = result_.ResultText();
  m_Status = result_.status;
  return true;
}

std::optional<TestEntryResult> EditCrystallisation(CVersuch& record, QWidget* parent) {
  CKristallisationDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_ResultText = record.GetField(recordfield::kCrystallisation);
  // The record pointer lets the take-over button read the sieved masses.
  dialog.m_pVersuch = &record;
  return ShowForEntryResult(dialog);
}
