/*
 * Dialog of the ballast class tests, built in code. Its grid has a takeover button, a header row,
 * two class rows with an optional slot width column, a sum row, then share and requirement with a
 * status mark beside them. OnInitDialog reads the requirement from the record's material, fills
 * the masses from the stored field and recomputes. Recompute runs ComputeBallastClasses on the
 * field texts, then shows the checked masses, the sums, the share, the requirement and the mark;
 * the four mass fields recompute when they lose focus. TakeResult copies the field text and the
 * status into m_ResultText and m_Status.
 */
#include "evaluation/gleisschotter/ballastclassesdlg.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "i18n/translation.h"
#include "platform/messagebox.h"

namespace {

// Ids of the template's texts.
enum : int { kFirstColumnLabel = 1201, kFirstClassLabel = 1205, kSumLabel = 1209, kShareLabel = 1210,
             // The header labels take kFirstColumnLabel + 0 to 3 and the class labels
             // kFirstClassLabel + 0 and 1, so these ids must leave those gaps.
             kRequirementLabel = 1211, kShareUnit = 1212, kRequirementUnit = 1213 };

}  // namespace

CBallastClassesDlg::CBallastClassesDlg(const BallastDialogTexts& texts, const std::string& testKey, QWidget* parent)
    : CEntryDialog(texts.templateId, parent), texts_(texts), testKey_(testKey) {
  setWindowTitle(QString::fromUtf8(texts.caption));
  auto* layout = new QVBoxLayout(this);
  auto* takeOver = new QPushButton(QString::fromUtf8("&Gesamtgewichte aus der Siebung übernehmen"), this);
  platform::SetControlId(takeOver, kTakeOver);
  // Not auto default, so Enter in a field is not taken as a click on this button.
  takeOver->setAutoDefault(false);
  connect(takeOver, &QPushButton::clicked, this, [this] { OnGesamtgewichteUebernehmen(); });
  layout->addWidget(takeOver, 0, Qt::AlignLeft);

  auto* grid = new QGridLayout;
  // A first slot width marks bar sieves and adds a column for the widths; the header of that
  // column is skipped without one.
  const bool barSieves = texts.slotWidths[0] != nullptr;
  int column = 0;
  // Example without bar sieves: headers 0, 2 and 3 go to grid columns 0, 1 and 2, above the class,
  // total and part.
  for (int c = 0; c < 4; ++c) {
    if (c == 1 && !barSieves) continue;
    grid->addWidget(EntryLabel(this, kFirstColumnLabel + c, texts.columns[c], Qt::AlignHCenter), 0, column++);
  }
  const char* classes[] = {"40 - 50", "31.5 - 40"};
  const int totals[] = {kTotal4050, kTotal3140};
  const int parts[] = {kPart4050, kPart3140};
  for (int row = 0; row < 2; ++row) {
    column = 0;
    grid->addWidget(EntryLabel(this, kFirstClassLabel + row, classes[row], Qt::AlignHCenter), row + 1, column++);
    if (barSieves) grid->addWidget(EntryLabel(this, 0, texts.slotWidths[row], Qt::AlignHCenter), row + 1, column++);
    grid->addWidget(MakeRowField(this, totals[row], false), row + 1, column++, Qt::AlignHCenter);
    grid->addWidget(MakeRowField(this, parts[row], false), row + 1, column++, Qt::AlignHCenter);
  }
  // The sum label spans the class column, and the slot column when present, so the sums stand
  // under totals and parts.
  column = barSieves ? 2 : 1;
  grid->addWidget(EntryLabel(this, kSumLabel, "Summe:", Qt::AlignRight), 3, 0, 1, column);
  grid->addWidget(MakeRowField(this, kSumTotals, true), 3, column, Qt::AlignHCenter);
  grid->addWidget(MakeRowField(this, kSumParts, true), 3, column + 1, Qt::AlignHCenter);
  layout->addLayout(grid);

  auto* result = new QGridLayout;
  result->addWidget(EntryLabel(this, kShareLabel, texts.shareLabel, Qt::AlignRight), 0, 0);
  result->addWidget(MakeRowField(this, kShare, true), 0, 1);
  result->addWidget(EntryLabel(this, kShareUnit, "%"), 0, 2);
  result->addWidget(EntryLabel(this, kRequirementLabel, "Soll:", Qt::AlignRight), 1, 0);
  result->addWidget(MakeRowField(this, kRequirement, true), 1, 1);
  result->addWidget(EntryLabel(this, kRequirementUnit, "%"), 1, 2);
  auto* mark = new CStatusMark(this);
  platform::SetControlId(mark, kStatusMark);
  // The mark spans the share and requirement rows.
  result->addWidget(mark, 0, 3, 2, 1);
  // The stretch in the empty fifth column keeps the result fields at the left.
  result->setColumnStretch(4, 1);
  layout->addLayout(result);
  AddOkCancelRow(this, layout);
  InsertUnreadLimitNote(this, layout);

  RecomputeOnKillFocus({kTotal4050, kTotal3140, kPart4050, kPart3140});
  for (int row = 0; row < 2; ++row) {
    // Each mass field is named by the ids of its column header and its class label.
    NumberField(totals[row], {kFirstColumnLabel + 2, kFirstClassLabel + row});
    NumberField(parts[row], {kFirstColumnLabel + 3, kFirstClassLabel + row});
  }
}

CBallastClassesDlg::~CBallastClassesDlg() = default;

bool CBallastClassesDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  // Without a record the title gets no number.
  const std::string number = m_pVersuch ? m_pVersuch->GetValue(basicpart::kTestNumber) : "";
  SetTitleFitting(TranslateString(texts_.titleId, texts_.title) + number);
  // The requirement is read before the fields are filled, because ReadInputs, and so Recompute,
  // takes it from m_Requirement.
  if (m_pVersuch) m_Requirement = BallastRequirement(*m_pVersuch, testKey_);
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({m_Requirement}));
  Show(BallastClassInputFromField(m_ResultText, m_Requirement));
  // Sums, share and mark are computed afresh from the stored masses, not read from the field.
  Recompute();
  return true;
}

BallastClassInput CBallastClassesDlg::ReadInputs() const {
  BallastClassInput in;
  in.total4050 = GetItemText(kTotal4050);
  in.total3140 = GetItemText(kTotal3140);
  in.part4050 = GetItemText(kPart4050);
  in.part3140 = GetItemText(kPart3140);
  in.requirement = m_Requirement;
  return in;
}

void CBallastClassesDlg::Show(const BallastClassInput& in) {
  SetTextIfChanged(kTotal4050, in.total4050);
  SetTextIfChanged(kTotal3140, in.total3140);
  SetTextIfChanged(kPart4050, in.part4050);
  SetTextIfChanged(kPart3140, in.part3140);
}

void CBallastClassesDlg::Recompute() {
  result_ = ComputeBallastClasses(ReadInputs());
  // Keeps the requirement as read on the residue, so later reads and the stored text use that
  // code.
  m_Requirement = result_.inputs.requirement;
  // Puts back the masses as checked: formatted, or as typed for a refused class.
  Show(result_.inputs);
  SetTextIfChanged(kSumTotals, result_.sumTotals);
  SetTextIfChanged(kSumParts, result_.sumParts);
  SetTextIfChanged(kShare, result_.share);
  SetTextIfChanged(kRequirement, RequirementText(result_.inputs.requirement));
  // After a fault the judgement is NoRequirement.
  if (auto* mark = Item<CStatusMark>(kStatusMark)) mark->SetStatus(result_.requirementState);
}

void CBallastClassesDlg::OnGesamtgewichteUebernehmen() {
  BallastClassInput input = ReadInputs();
  // Without a record or without both sieved masses, a warning appears and every field keeps its
  // text.
  if (!m_pVersuch || !TakeSievedBallastMasses(*m_pVersuch, input)) {
    platform::ShowMessageBox(TranslateString(texts_.messageId, texts_.message),
                             platform::MB_OK | platform::MB_ICONWARNING,
                             TranslateString(5232, "Keine Daten vorhanden"));
    return;
  }
  // Only the totals change; the failing masses keep what was typed.
  Show(input);
  Recompute();
  // The faults of the new masses are marked at once rather than waiting for a field to lose focus.
  MarkFaults();
}

std::vector<FieldFault> CBallastClassesDlg::FieldFaults() const {
  return FieldFaultsOf(result_.faults, [](int input) -> int {
    switch (input) {
      case kBallastTotal4050: return kTotal4050;
      case kBallastTotal3140: return kTotal3140;
      case kBallastPart4050: return kPart4050;
      case kBallastPart3140: return kPart3140;
      // An input without a field maps to control id 0.
      default: return 0;
    }
  });
}

bool CBallastClassesDlg::TakeResult() {
  const TestEntryResult entry = EntryResult();
  m_ResultText = entry.resultText;
  m_Status = entry.status;
  // The result is always accepted; the faults do not prevent it.
  return true;
}
