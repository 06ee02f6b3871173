/*
 * Provides the entry dialogs for both forms of the recycled composition. CRecycSheetDlg gives them
 * shared mass-field naming and fault mapping. Each constructor builds its grid of name, mass and
 * share fields and registers the masses for recomputation. OnInitDialog loads the stored texts and
 * computes once. Each recompute passes the fields to the matching computation in zusammrecyc,
 * keeps the result in result_ and writes masses, shares and sums back. The two openers fill a
 * dialog from the record and, on OK, build the entry result from the kept result.
 */
#include "evaluation/rczusammensetzung/zusammrecycdlg.h"

#include <QGridLayout>
#include <QLineEdit>

#include "controls/solledit.h"
#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "i18n/translation.h"
#include "records/testkinds.h"
#include "ui_zusammrecycdbkgdlg.h"
#include "ui_zusammrecycdlg.h"

namespace {

// Grid columns of both forms.
enum : int { kNameColumn = 0, kMassColumn, kShareColumn, kCodeColumn, kMarkColumn };

// Heading i goes to grid row 0, column i, with label id firstLabel + i; only the first heading is
// left-aligned.
void AddHeadings(QWidget* dialog, QGridLayout* grid, int firstLabel, const std::vector<const char*>& headings) {
  for (size_t i = 0; i < headings.size(); ++i)
    grid->addWidget(EntryLabel(dialog, firstLabel + static_cast<int>(i), headings[i],
                               i == 0 ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignHCenter | Qt::AlignBottom),
                    0, static_cast<int>(i));
}

// Puts the sum label and the two sum fields on the given grid row, in the name, mass and share
// columns.
void AddSumRow(QWidget* dialog, QGridLayout* grid, int gridRow, int labelId, int massSumId, int shareSumId) {
  grid->addWidget(EntryLabel(dialog, labelId, "Summe:", Qt::AlignRight), gridRow, kNameColumn);
  grid->addWidget(MakeRowField(dialog, massSumId, true), gridRow, kMassColumn);
  grid->addWidget(MakeRowField(dialog, shareSumId, true), gridRow, kShareColumn);
}

}  // namespace

void CRecycSheetDlg::MassFields(int rows) {
  // kFirstLabel + kMassColumn is the id AddHeadings gave the mass heading, so each mass field is
  // named by that heading and by its row's name field.
  for (int row = 0; row < rows; ++row) NumberField(MassId(row), {kFirstLabel + kMassColumn, NameId(row)});
}

std::vector<FieldFault> CRecycSheetDlg::MassFaults(const InputFaults& faults) {
  // ComputeShares and the floating-volume check record faults by row index, so each row maps
  // straight to its mass field.
  return FieldFaultsOf(faults, [](int row) { return MassId(row); });
}

// ------------------------------------------------------------ standard form

CZusammRecycDlg::CZusammRecycDlg(QWidget* parent) : CRecycSheetDlg(kTemplateId, parent) {
  Ui::ZusammRecycDlg ui;
  ui.setupUi(this);
  QGridLayout* grid = ui.rowsGrid;
  AddHeadings(this, grid, kFirstLabel, {"Material", "Masse\n[g]", "Anteil in\n[M.-%]", "Sollwert\n[M.-%]"});
  std::vector<int> inputs;
  for (int row = 0; row < kRecycRows; ++row) {
    // The floating particles stand under the sum line, with their units.
    const int gridRow = row < kFloatingRow ? 1 + row : 3 + row;
    auto* name = MakeRowField(this, NameId(row), true, 260);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(name, gridRow, kNameColumn);
    grid->addWidget(MakeRowField(this, MassId(row), false), gridRow, kMassColumn);
    grid->addWidget(MakeRowField(this, ShareId(row), true), gridRow, kShareColumn);
    // The requirement code is shown only: it is read-only and outside the tab order.
    auto* code = new CSollEdit(this);
    platform::SetControlId(code, CodeId(row));
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    code->setFixedWidth(80);
    grid->addWidget(code, gridRow, kCodeColumn);
    auto* mark = new CStatusMark(this);
    platform::SetControlId(mark, MarkId(row));
    grid->addWidget(mark, gridRow, kMarkColumn);
    inputs.push_back(MassId(row));
  }
  // Label id kFirstLabel + 4 follows the four heading ids kFirstLabel to kFirstLabel + 3.
  AddSumRow(this, grid, 1 + kFloatingRow, kFirstLabel + 4, kMassSum, kShareSum);
  const int unitsRow = 2 + kFloatingRow;
  grid->addWidget(EntryLabel(this, 0, "[cm³]", Qt::AlignHCenter), unitsRow, kMassColumn);
  grid->addWidget(EntryLabel(this, 0, "[cm³/kg]", Qt::AlignHCenter), unitsRow, kShareColumn);
  grid->addWidget(EntryLabel(this, 0, "[cm³/kg]", Qt::AlignHCenter), unitsRow, kCodeColumn);
  // Only the mass fields recompute; names, codes and results are not typed.
  RecomputeOnKillFocus(inputs);
  MassFields(kRecycRows);
  InsertUnreadLimitNote(this, ui.layout);
}

CZusammRecycDlg::~CZusammRecycDlg() = default;

std::vector<FieldFault> CZusammRecycDlg::FieldFaults() const { return MassFaults(result_.faults); }

bool CZusammRecycDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(TranslateString(61305, "stoffliche Zusammensetzung   Prüf-Nr.: ") + m_TestNumber));
  // Loading must come before the computation, which starts from stored_.
  LoadResult();
  ComputeZusammensetzung();
  return true;
}

void CZusammRecycDlg::LoadResult() {
  // stored_ keeps the names and codes from the material's entry. Every computation copies it and
  // replaces only the masses with the typed texts.
  stored_ = RecycInputFromRecord(m_SideTestEntry, m_Result);
  for (int row = 0; row < kRecycRows; ++row) {
    const auto i = static_cast<size_t>(row);
    SetItemText(NameId(row), stored_.names[i]);
    SetItemText(CodeId(row), stored_.codes[i]);
    SetItemText(MassId(row), stored_.masses[i]);
  }
  // Any of the twelve codes may call for the note on a limit that was not read.
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({stored_.codes.begin(), stored_.codes.end()}));
}

void CZusammRecycDlg::ComputeZusammensetzung() {
  RecycInput in = stored_;
  for (int row = 0; row < kRecycRows; ++row) in.masses[static_cast<size_t>(row)] = GetItemText(MassId(row));
  result_ = ::ComputeZusammensetzung(in);
  for (int row = 0; row < kRecycRows; ++row) {
    const auto i = static_cast<size_t>(row);
    SetTextIfChanged(MassId(row), result_.inputs.masses[i]);
    SetTextIfChanged(ShareId(row), result_.shares[i]);
    // Each row's mark gets that row's result; a row without a value gets NoRequirement.
    if (auto* mark = Item<CStatusMark>(MarkId(row))) mark->SetStatus(result_.results[i]);
  }
  SetTextIfChanged(kMassSum, result_.massSum);
  SetTextIfChanged(kShareSum, result_.shareSum);
}

// ------------------------------------------------------------ grading mixtures

CZusammRecycDBKGDlg::CZusammRecycDBKGDlg(QWidget* parent) : CRecycSheetDlg(kTemplateId, parent) {
  Ui::ZusammRecycDBKGDlg ui;
  ui.setupUi(this);
  QGridLayout* grid = ui.rowsGrid;
  AddHeadings(this, grid, kFirstLabel, {"Material", "Masse\n[g]", "Anteil in\n[M.-%]"});
  std::vector<int> inputs;
  for (int row = 0; row < kMixtureRows; ++row) {
    // Unlike the standard form, the name fields are made with false, and the computation reads the
    // names back from them, so they are stored as shown.
    auto* name = MakeRowField(this, NameId(row), false, 260);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(name, 1 + row, kNameColumn);
    grid->addWidget(MakeRowField(this, MassId(row), false), 1 + row, kMassColumn);
    grid->addWidget(MakeRowField(this, ShareId(row), true), 1 + row, kShareColumn);
    inputs.push_back(MassId(row));
  }
  // The sum label takes kFirstLabel + 3, after the three heading ids.
  AddSumRow(this, grid, 1 + kMixtureRows, kFirstLabel + 3, kMassSum, kShareSum);
  RecomputeOnKillFocus(inputs);
  MassFields(kMixtureRows);
}

CZusammRecycDBKGDlg::~CZusammRecycDBKGDlg() = default;

std::vector<FieldFault> CZusammRecycDBKGDlg::FieldFaults() const { return MassFaults(result_.faults); }

bool CZusammRecycDBKGDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(TranslateString(61306, "RC-Zusammensetzung   Prüf-Nr.: ") + m_TestNumber));
  // Fills names and masses before the first computation, which reads both from the fields.
  SetDefaultNames();
  ComputeZusammensetzung();
  for (int row = 0; row < kMixtureRows; ++row) SetFixedFont(NameId(row));
  return true;
}

void CZusammRecycDBKGDlg::SetDefaultNames() {
  const MixtureInput stored = MixtureInputFromField(m_Result, m_Preset);
  for (int row = 0; row < kMixtureRows; ++row) {
    SetItemText(NameId(row), stored.names[static_cast<size_t>(row)]);
    SetItemText(MassId(row), stored.masses[static_cast<size_t>(row)]);
  }
}

void CZusammRecycDBKGDlg::ComputeZusammensetzung() {
  // Names and masses come from the fields alone; only result_ is kept between computations.
  MixtureInput in;
  for (int row = 0; row < kMixtureRows; ++row) {
    in.names[static_cast<size_t>(row)] = GetItemText(NameId(row));
    in.masses[static_cast<size_t>(row)] = GetItemText(MassId(row));
  }
  result_ = ComputeMixture(in);
  for (int row = 0; row < kMixtureRows; ++row) {
    SetTextIfChanged(MassId(row), result_.inputs.masses[static_cast<size_t>(row)]);
    SetTextIfChanged(ShareId(row), result_.shares[static_cast<size_t>(row)]);
  }
  SetTextIfChanged(kMassSum, result_.massSum);
  SetTextIfChanged(kShareSum, result_.shareSum);
}

// ------------------------------------------------------------ openers

std::optional<TestEntryResult> EditRecycledCompositionMixture(CVersuch& record, QWidget* parent) {
  CZusammRecycDBKGDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_Result = record.GetField(recordfield::kRecycledComposition);
  // With m_Preset set, an empty field 15 shows the preset names. Unlike the standard form, no
  // statistics value is returned.
  dialog.m_Preset = true;
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  TestEntryResult out;
  out.status = dialog.Result().status;
  out.resultText = dialog.Result().ResultText();
  return out;
}

std::optional<TestEntryResult> EditRecycledComposition(CVersuch& record, QWidget* parent) {
  CZusammRecycDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_Result = record.GetField(recordfield::kRecycledComposition);
  // The side-test entry supplies the constituent names and codes; field 15 supplies only the
  // masses.
  dialog.m_SideTestEntry = record.GetSideTestEntry(testkey::kRecycledComposition);
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  return RecycEntryResult(dialog.Result());
}
