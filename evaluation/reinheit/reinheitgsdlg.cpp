/*
 * Dialog for the purity of track ballast: 14 rows of name, mass and share, their sums, the
 * requirement and its status mark. OnInitDialog reads the record's material code and fills the
 * rows from the stored field 14, then calls Recompute. Recompute runs ComputePurityBallast on the
 * typed texts and writes the trimmed inputs, shares, sums and mark back. The last result, held in
 * result_, serves FieldFaults and TakeResult. EditBallastPurity loads the record's values into the
 * dialog's members before showing it.
 */
#include "evaluation/reinheit/reinheitgsdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "evaluation/gleisschotter/ballastclasses.h"
#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "records/testkinds.h"

namespace {

enum : int { kNameHeading = 1201, kMassHeading = 1202, kShareHeading = 1203, kSumLabel = 1204,
             kRequirementLabel = 1205 };

}  // namespace

CReinheitGSDlg::CReinheitGSDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Reinheit/Gesteinsbeschaffenheit"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(EntryLabel(this, kNameHeading, "Bestandteile"), 0, 0);
  grid->addWidget(EntryLabel(this, kMassHeading, "Anteil [g]", Qt::AlignHCenter), 0, 1);
  grid->addWidget(EntryLabel(this, kShareHeading, "Anteil [%]", Qt::AlignHCenter), 0, 2);
  // Collects the ids of names and masses; names also trigger recomputing, since a named row
  // without a mass changes completeness.
  std::vector<int> inputs;
  for (int row = 0; row < kPurityRows; ++row) {
    auto* name = MakeRowField(this, kFirstName + row, false, 300);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(name, row + 1, 0);
    grid->addWidget(MakeRowField(this, kFirstMass + row, false), row + 1, 1, Qt::AlignHCenter);
    // The third argument is true only for the fields Recompute fills.
    grid->addWidget(MakeRowField(this, kFirstShare + row, true), row + 1, 2, Qt::AlignHCenter);
    inputs.push_back(kFirstName + row);
    inputs.push_back(kFirstMass + row);
    NumberField(kFirstMass + row, {kMassHeading, kFirstName + row});
    // Built on demand from the heading's current text: the third name field becomes that field
    // name followed by ", Zeile 3" (translated).
    NamedTextField(kFirstName + row, [this, row] {
      return FieldNameOfLabel(GetItemText(kNameHeading)) + ", " + TranslateString(62028, "Zeile") + " " +
             std::to_string(row + 1);
    });
  }
  grid->addWidget(EntryLabel(this, kSumLabel, "Summe:", Qt::AlignRight), kPurityRows + 1, 0);
  grid->addWidget(MakeRowField(this, kSumMasses, true), kPurityRows + 1, 1, Qt::AlignHCenter);
  grid->addWidget(MakeRowField(this, kSumShares, true), kPurityRows + 1, 2, Qt::AlignHCenter);
  grid->addWidget(EntryLabel(this, kRequirementLabel, "Soll:", Qt::AlignRight), kPurityRows + 2, 0, 1, 2);
  grid->addWidget(MakeRowField(this, kRequirement, true), kPurityRows + 2, 2, Qt::AlignHCenter);
  auto* mark = new CStatusMark(this);
  platform::SetControlId(mark, kStatusMark);
  grid->addWidget(mark, kPurityRows + 2, 3);
  layout->addLayout(grid);
  // Said while the record lacks the sample mass; its text is set on opening.
  auto* note = new QLabel(this);
  platform::SetControlId(note, kSampleMassNote);
  note->setWordWrap(true);
  // Hidden until Recompute finds the sample mass missing.
  note->hide();
  layout->addWidget(note);
  AddOkCancelRow(this, layout);
  InsertUnreadLimitNote(this, layout);
  RecomputeOnKillFocus(inputs);
}

CReinheitGSDlg::~CReinheitGSDlg() = default;

bool CReinheitGSDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  SetTitleFitting(TranslateString(5330, "Reinheit/Gesteinsbeschaffenheit   Prüf-Nr.: ") + m_TestNumber);
  // Without a record, the code stays empty and nothing is judged.
  if (m_pVersuch) requirement_ = BallastRequirement(*m_pVersuch, testkey::kBallastPurity);
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({requirement_}));
  // Masses come from the stored field; a new test gets only the default names.
  SetDefaultNames(PurityInputFromField(m_ResultText));
  SetItemText(kSampleMassNote, PuritySampleMassNote());
  // Runs once so that stored rows show their shares and sums on opening, before any focus change.
  Recompute();
  return true;
}

void CReinheitGSDlg::SetDefaultNames(const PurityInput& input) {
  for (int row = 0; row < kPurityRows; ++row) {
    SetItemText(kFirstName + row, input.names[static_cast<size_t>(row)]);
    SetItemText(kFirstMass + row, input.masses[static_cast<size_t>(row)]);
  }
}

void CReinheitGSDlg::Recompute() {
  PurityInput in;
  in.sampleMass = m_SampleMass;
  in.requirement = requirement_;
  for (int row = 0; row < kPurityRows; ++row) {
    in.names[static_cast<size_t>(row)] = GetItemText(kFirstName + row);
    in.masses[static_cast<size_t>(row)] = GetItemText(kFirstMass + row);
  }
  // Kept for FieldFaults, TakeResult and Result().
  result_ = ::ComputePurityBallast(in);
  for (int row = 0; row < kPurityRows; ++row) {
    const auto i = static_cast<size_t>(row);
    // Writes back the inputs as the result holds them: names trimmed, masses with one decimal
    // unless they weigh too much.
    SetTextIfChanged(kFirstName + row, result_.inputs.names[i]);
    SetTextIfChanged(kFirstMass + row, result_.inputs.masses[i]);
    SetTextIfChanged(kFirstShare + row, result_.shares[i]);
  }
  SetTextIfChanged(kSumMasses, result_.sumMasses);
  SetTextIfChanged(kSumShares, result_.sumShares);
  SetTextIfChanged(kRequirement, result_.requirementDisplay);
  // The mark can be absent, so the lookup is checked.
  if (auto* mark = Item<CStatusMark>(kStatusMark)) mark->SetStatus(result_.requirementState);
  ShowItem(kSampleMassNote, result_.sampleMassMissing ? platform::SW_SHOW : platform::SW_HIDE);
}

std::vector<FieldFault> CReinheitGSDlg::FieldFaults() const {
  // Faults carry rows, and the sum fault sits on the passing row, so row 2 marks field kFirstMass
  // + 2 = 1122.
  return FieldFaultsOf(result_.faults, [](int row) { return kFirstMass + row; });
}

bool CReinheitGSDlg::TakeResult() {
  // Only warns: OK still goes through and stores the incomplete status that ComputePurityBallast
  // set.
  if (!result_.complete)
    platform::ShowMessageBox(TranslateString(5331,
                                             "Hinweis:\nZu jedem Bestandteil muss ein Anteilswert eingegeben werden!\n"
                                             "Sonst erfolgt keine Bewertung!"),
                             platform::MB_OK | platform::MB_ICONWARNING,
                             TranslateString(5332, "Reinheit/Gesteinsbeschaffenheit"));
  m_ResultText = result_.ResultText();
  m_Status = result_.status;
  return true;
}

std::optional<TestEntryResult> EditBallastPurity(CVersuch& record, QWidget* parent) {
  CReinheitGSDlg dialog(parent);
  // Field 18, part 2, holds the sample mass the shares are taken of.
  dialog.m_SampleMass = record.GetValue(18, 2);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_ResultText = record.GetField(recordfield::kBallastPurity);
  dialog.m_pVersuch = &record;
  return ShowForEntryResult(dialog);
}
