/*
 * Dialog for water absorption: a grid of 15 stone rows, each with number, dry and wet mass,
 * computed grams and percent, a status mark and a remark. Below the rows come the mean with its
 * mark and the requirement. OnInitDialog takes the ballast requirement from the record and the
 * stored rows from the field. Each Recompute builds an AbsorptionInput from the fields and runs
 * ComputeWasseraufnahme into result_. It then writes the normalised masses, computed values and
 * marks back. FieldFaults and TakeResult both work from result_, so they reflect the last
 * Recompute.
 */
#include "evaluation/wasseraufnahme/wasseraufnahmedlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "evaluation/gleisschotter/ballastclasses.h"
#include "i18n/translation.h"
#include "records/testkinds.h"

namespace {

enum : int { kFirstHeading = 1301, kMeanLabel = 1310, kRequirementLabel = 1311 };

}  // namespace

CWasseraufnahmeDlg::CWasseraufnahmeDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("Wasseraufnahme"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* headings[] = {"Stein-\nNr.", "trocken\n[g]", "feucht\n[g]"};
  // The first three headings span grid rows 0 and 1. The absorption heading spans columns 3 and 4
  // above its [g] and [%] units. The remark heading sits in column 6, which leaves column 5 for
  // the marks.
  for (int c = 0; c < 3; ++c) grid->addWidget(EntryLabel(this, kFirstHeading + c, headings[c], Qt::AlignHCenter), 0, c, 2, 1);
  grid->addWidget(EntryLabel(this, kFirstHeading + 3, "Wasseraufnahme", Qt::AlignHCenter), 0, 3, 1, 2);
  grid->addWidget(EntryLabel(this, kFirstHeading + 4, "[g]", Qt::AlignHCenter), 1, 3);
  grid->addWidget(EntryLabel(this, kFirstHeading + 5, "[%]", Qt::AlignHCenter), 1, 4);
  grid->addWidget(EntryLabel(this, kFirstHeading + 6, "Bemerkung"), 0, 6, 2, 1);
  std::vector<int> inputs;
  for (int row = 0; row < kStoneRows; ++row) {
    // Stone rows start at grid row 2, below the two heading rows.
    const int y = row + 2;
    grid->addWidget(MakeRowField(this, kFirstNumber + row, false, 60), y, 0, Qt::AlignHCenter);
    grid->addWidget(MakeRowField(this, kFirstDry + row, false), y, 1, Qt::AlignHCenter);
    grid->addWidget(MakeRowField(this, kFirstWet + row, false), y, 2, Qt::AlignHCenter);
    // The grams and percent fields only receive computed values and are not added to the inputs
    // list.
    grid->addWidget(MakeRowField(this, kFirstGrams + row, true), y, 3, Qt::AlignHCenter);
    grid->addWidget(MakeRowField(this, kFirstPercent + row, true), y, 4, Qt::AlignHCenter);
    auto* mark = new CStatusMark(this);
    platform::SetControlId(mark, kFirstMark + row);
    // Grey marks a row that is not judged; its tooltip carries the reason when the computation
    // gives one.
    mark->SetGreyWhenNotJudged(true);
    grid->addWidget(mark, y, 5);
    auto* remark = MakeRowField(this, kFirstRemark + row, false, 260);
    remark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(remark, y, 6);
    // The inputs of the row by the column of their heading.
    const std::pair<int, int> columns[] = {{0, kFirstNumber}, {1, kFirstDry}, {2, kFirstWet}, {6, kFirstRemark}};
    for (const auto& [column, first] : columns) {
      const int id = first + row;
      inputs.push_back(id);
      // The name is built when asked. It combines the heading label's text, as FieldNameOfLabel
      // gives it, with "Zeile" and the one-based row, so row index 2 is named as row 3.
      const auto name = [this, row, column] {
        return FieldNameOfLabel(GetItemText(kFirstHeading + column)) + ", " + TranslateString(62028, "Zeile") + " " +
               std::to_string(row + 1);
      };
      // Number and remark are pieces of the stone's row, which "@" separates.
      if (column == 1 || column == 2) NamedNumberField(id, name);
      else NamedTextField(id, name, "@");
    }
  }
  // The mean row follows the last stone row directly. Its label spans columns 0 to 3, so the mean
  // lands in the percent column.
  const int last = kStoneRows + 2;
  grid->addWidget(EntryLabel(this, kMeanLabel, "Mittelwert:", Qt::AlignRight), last, 0, 1, 4);
  grid->addWidget(MakeRowField(this, kMean, true), last, 4, Qt::AlignHCenter);
  auto* meanMark = new CStatusMark(this);
  platform::SetControlId(meanMark, kMeanMark);
  meanMark->SetGreyWhenNotJudged(true);
  grid->addWidget(meanMark, last, 5);
  grid->addWidget(EntryLabel(this, kRequirementLabel, "Soll:", Qt::AlignRight), last + 1, 0, 1, 4);
  grid->addWidget(MakeRowField(this, kRequirement, true), last + 1, 4, Qt::AlignHCenter);
  layout->addLayout(grid);
  AddOkCancelRow(this, layout);
  InsertUnreadLimitNote(this, layout);
  // Only number, masses and remark of every row trigger a recompute; the computed fields are not
  // listed.
  RecomputeOnKillFocus(inputs);
}

CWasseraufnahmeDlg::~CWasseraufnahmeDlg() = default;

bool CWasseraufnahmeDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  SetTitleFitting(TranslateString(5370, "Wasseraufnahme    Prüf-Nr.: ") + m_TestNumber);
  for (int row = 0; row < kStoneRows; ++row) SetFixedFont(kFirstRemark + row);
  // Without a record the requirement is not read, and stones and mean are judged against
  // requirement_ as it stands.
  if (m_pVersuch) requirement_ = BallastRequirement(*m_pVersuch, testkey::kWaterAbsorption);
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({requirement_}));
  // The requirement is passed in rather than read from the stored field, so it comes from the
  // material.
  const AbsorptionInput stored = AbsorptionInputFromField(m_ResultText, requirement_);
  for (int row = 0; row < kStoneRows; ++row) {
    const StoneRow& stone = stored.rows[static_cast<size_t>(row)];
    SetItemText(kFirstNumber + row, stone.number);
    SetItemText(kFirstDry + row, stone.dry);
    SetItemText(kFirstWet + row, stone.wet);
    SetItemText(kFirstRemark + row, stone.remark);
  }
  Recompute();
  return true;
}

void CWasseraufnahmeDlg::Recompute() {
  AbsorptionInput in;
  in.requirement = requirement_;
  for (int row = 0; row < kStoneRows; ++row) {
    StoneRow& stone = in.rows[static_cast<size_t>(row)];
    stone.number = GetItemText(kFirstNumber + row);
    stone.dry = GetItemText(kFirstDry + row);
    stone.wet = GetItemText(kFirstWet + row);
    stone.remark = GetItemText(kFirstRemark + row);
  }
  result_ = ::ComputeWasseraufnahme(in);
  // Masses are written back as the computation normalised them, with two decimals; number and
  // remark are not rewritten.
  for (int row = 0; row < kStoneRows; ++row) {
    const auto i = static_cast<size_t>(row);
    SetTextIfChanged(kFirstDry + row, result_.inputs.rows[i].dry);
    SetTextIfChanged(kFirstWet + row, result_.inputs.rows[i].wet);
    SetTextIfChanged(kFirstGrams + row, result_.stones[i].grams);
    SetTextIfChanged(kFirstPercent + row, result_.stones[i].percent);
    if (auto* mark = Item<CStatusMark>(kFirstMark + row)) {
      mark->SetStatus(result_.stones[i].state);
      // A grey row says why it is not judged.
      mark->setToolTip(QString::fromStdString(result_.stones[i].whyNotCounted));
    }
  }
  SetTextIfChanged(kMean, result_.mean);
  SetTextIfChanged(kRequirement, result_.requirementDisplay);
  if (auto* mark = Item<CStatusMark>(kMeanMark)) mark->SetStatus(result_.meanState);
}

std::vector<FieldFault> CWasseraufnahmeDlg::FieldFaults() const {
  return FieldFaultsOf(result_.faults, [](int input) {
    const InputPlace place = InputPlaceOf(input);
    // Any fault that is not in the wet column lands on the row's dry field.
    return (place.column == kAbsorptionWet ? kFirstWet : kFirstDry) + place.row;
  });
}

bool CWasseraufnahmeDlg::TakeResult() {
  // Stores result_ from the last Recompute instead of reading the fields again.
  m_ResultText = result_.ResultText();
  m_Status = result_.status;
  return true;
}

std::optional<TestEntryResult> EditWaterAbsorption(CVersuch& record, QWidget* parent) {
  CWasseraufnahmeDlg dialog(parent);
  // The record pointer is set before showing; without it OnInitDialog reads no requirement.
  dialog.m_pVersuch = &record;
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_ResultText = record.GetField(recordfield::kWaterAbsorption);
  return ShowForEntryResult(dialog);
}
