/*
 * Drives the flakiness entry dialog. The constructor lays out the 13 class rows and registers
 * which fields recompute and which texts name them. OnInitDialog fills in the class texts and the
 * stored masses. Each recompute reads the fields into a FlakinessInput, runs the free
 * ComputeFlakiness and writes the normalized inputs and the results back. The last FlakinessResult
 * is kept in result_: FieldFaults maps its faults to controls and TakeResult copies it out.
 * EditFlakiness loads a record into the dialog and turns the kept result into what the record
 * stores.
 */
#include "evaluation/plattigkeit/plattigkeitdlg.h"

#include <QGridLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "records/strutil.h"
#include "i18n/translation.h"
#include "platform/screenfit.h"
#include "records/testkinds.h"
#include "ui_plattigkeitdlg.h"

namespace {

// Ids of the template's texts.
enum : int { kM0Label = 1201, kRetainedLabel = 1202, kPassingLabel = 1203, kRiHeading = 1213, kMiHeading = 1215 };
constexpr platform::ColorRef kRed = platform::RGB(255, 0, 0);

}  // namespace

CPlattigkeitDlg::CPlattigkeitDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  Ui::PlattigkeitDlg ui;
  ui.setupUi(this);
  // The 13 rows below the two heading lines of the template.
  for (int row = 0; row < kFlakinessRows; ++row) {
    // Columns 0 to 4 are size class, Ri, slot width, mi and FLi; only the typed Ri and mi columns
    // are made with false.
    ui.rowsGrid->addWidget(MakeRowField(this, kFirstClass + row, true), row + 2, 0);
    ui.rowsGrid->addWidget(MakeRowField(this, kFirstRi + row, false), row + 2, 1);
    ui.rowsGrid->addWidget(MakeRowField(this, kFirstSlotWidth + row, true), row + 2, 2);
    ui.rowsGrid->addWidget(MakeRowField(this, kFirstMi + row, false), row + 2, 3);
    ui.rowsGrid->addWidget(MakeRowField(this, kFirstFli + row, true), row + 2, 4);
  }
  // A limit not read is told above the buttons, not in the table.
  InsertUnreadLimitNote(this, ui.layout);
  // On a small screen the table scrolls; the masses above it, the results, the note and the buttons below it stay.
  platform::PutBodyInScrollArea(this, ui.rowsGrid);
  // Only the typed fields are listed: M0, the two sieve masses and every Ri and mi. The discarded
  // sum, the FLi column and the results are not registered.
  std::vector<int> inputs = {kM0, kRetained80, kPassing4};
  for (int row = 0; row < kFlakinessRows; ++row) {
    inputs.push_back(kFirstRi + row);
    inputs.push_back(kFirstMi + row);
  }
  RecomputeOnKillFocus(inputs);
  // Each number field gets the ids of the texts that name it. A single mass gets its label; an Ri
  // or mi field gets its column heading and its row's size class.
  NumberField(kM0, {kM0Label});
  NumberField(kRetained80, {kRetainedLabel});
  NumberField(kPassing4, {kPassingLabel});
  for (int row = 0; row < kFlakinessRows; ++row) {
    NumberField(kFirstRi + row, {kRiHeading, kFirstClass + row});
    NumberField(kFirstMi + row, {kMiHeading, kFirstClass + row});
  }
  SetIconCommand(kIconCommand);
}

CPlattigkeitDlg::~CPlattigkeitDlg() = default;

bool CPlattigkeitDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(TranslateString(5310, "Plattigkeitskennzahl  Prüf-Nr.: ") + m_TestNumber));
  for (int row = 0; row < kFlakinessRows; ++row) {
    SetItemText(kFirstClass + row, kFlakinessClasses[static_cast<size_t>(row)].sizeClass);
    SetItemText(kFirstSlotWidth + row, kFlakinessClasses[static_cast<size_t>(row)].slotWidth);
  }
  // M0, Ri and mi come from the stored field 23. The two sieve masses come from m_Retained80 and
  // m_Passing4 instead, which the opener filled from parts 11 and 12.
  const FlakinessInput stored = FlakinessInputFromField(m_ResultText, m_Requirement);
  SetItemText(kM0, stored.m0);
  for (int row = 0; row < kFlakinessRows; ++row) {
    SetItemText(kFirstRi + row, stored.ri[static_cast<size_t>(row)]);
    SetItemText(kFirstMi + row, stored.mi[static_cast<size_t>(row)]);
  }
  SetItemText(kRetained80, m_Retained80);
  SetItemText(kPassing4, m_Passing4);
  SetItemText(kDiscarded, m_Discarded);
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({m_Requirement}));
  // Computing once here shows FLi, M1, M2, FI and the requirement state before anything is typed.
  ComputeFlakiness();
  return true;
}

FlakinessInput CPlattigkeitDlg::ReadInputs() const {
  FlakinessInput in;
  in.m0 = GetItemText(kM0);
  for (int row = 0; row < kFlakinessRows; ++row) {
    in.ri[static_cast<size_t>(row)] = GetItemText(kFirstRi + row);
    in.mi[static_cast<size_t>(row)] = GetItemText(kFirstMi + row);
  }
  in.retained80 = GetItemText(kRetained80);
  in.passing4 = GetItemText(kPassing4);
  // The requirement is not a field of the dialog; it is the code the opener handed in.
  in.requirement = m_Requirement;
  return in;
}

void CPlattigkeitDlg::ComputeFlakiness() {
  // result_ is replaced before any field is written, so FieldFaults and TakeResult see the
  // computation whose texts are shown.
  result_ = ::ComputeFlakiness(ReadInputs());
  const FlakinessResult& r = result_;
  // The sieve masses and their sum go back into the members, so the opener reads them after OK as
  // they are shown.
  m_Retained80 = r.inputs.retained80;
  m_Passing4 = r.inputs.passing4;
  m_Discarded = r.discarded;
  // Inputs are written back in their computed form: one decimal where accepted, as typed where
  // refused.
  SetTextIfChanged(kRetained80, r.inputs.retained80);
  SetTextIfChanged(kPassing4, r.inputs.passing4);
  SetTextIfChanged(kDiscarded, r.discarded);
  SetTextIfChanged(kM0, r.inputs.m0);
  for (int row = 0; row < kFlakinessRows; ++row) {
    const auto i = static_cast<size_t>(row);
    SetTextIfChanged(kFirstRi + row, r.inputs.ri[i]);
    SetTextIfChanged(kFirstMi + row, r.inputs.mi[i]);
    SetTextIfChanged(kFirstFli + row, r.fli[i]);
  }
  SetTextIfChanged(kM1, r.m1);
  SetTextIfChanged(kM2, r.m2);
  SetTextIfChanged(kIndex, r.fi);
  SetTextIfChanged(kLossCheck, r.lossCheck);
  // A loss above 1 % has the test repeated; the verdict stays.
  SetItemColorIf(kLossCheck, kRed, r.lossAboveLimit);
  // The tooltip is cleared when the loss is within the limit, so a warning from an earlier value
  // does not stay.
  if (QWidget* loss = GetDlgItem(kLossCheck))
    loss->setToolTip(r.lossAboveLimit ? QString::fromStdString(TranslateString(
                                            62023, "Über 1 %: Die Prüfung ist nach der Norm zu wiederholen."))
                                      : QString());
  SetTextIfChanged(kRequirement, r.requirementDisplay);
  if (auto* mark = Item<CStatusMark>(kStatusMark)) mark->SetStatus(r.requirementState);
}

std::vector<FieldFault> CPlattigkeitDlg::FieldFaults() const {
  // Each fault names an input by column and row; InputPlaceOf splits it and the column picks the
  // control. For example, column kFlakMi with row 4 gives kFirstMi + 4 = 1044. An unknown column
  // gives 0.
  return FieldFaultsOf(result_.faults, [](int input) -> int {
    const InputPlace place = InputPlaceOf(input);
    switch (place.column) {
      case kFlakM0: return kM0;
      case kFlakRetained80: return kRetained80;
      case kFlakPassing4: return kPassing4;
      case kFlakRi: return kFirstRi + place.row;
      case kFlakMi: return kFirstMi + place.row;
      default: return 0;
    }
  });
}

bool CPlattigkeitDlg::TakeResult() {
  // Copies from result_ rather than reading the fields; the sieve members were already set by the
  // last computation.
  m_ResultText = result_.ResultText();
  m_IndexText = result_.fi;
  m_Status = result_.status;
  return true;
}

std::optional<TestEntryResult> EditFlakiness(CVersuch& record, QWidget* parent) {
  CPlattigkeitDlg dialog(parent);
  dialog.m_ResultText = record.GetField(recordfield::kFlakiness);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  // Parts 11 and 12 of field 23 are handed in on their own and shown in place of what
  // FlakinessInputFromField reads.
  dialog.m_Retained80 = record.GetValue(23, 11);
  dialog.m_Passing4 = record.GetValue(23, 12);
  dialog.m_Requirement = FlakinessRequirement(record);
  // Cancel stores nothing; on OK the kept result becomes field 23, its parts, the index and the
  // status.
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  return FlakinessEntryResult(dialog.Result());
}
