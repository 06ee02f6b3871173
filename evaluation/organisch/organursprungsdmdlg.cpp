/*
 * Builds the organic matter dialog on top of a generated form: an editable colour box with two
 * suggested colours, two radio buttons for lighter or darker than the reference solution, and a
 * read-only verdict line. OnInitDialog fills the texts and restores the stored state from
 * m_Result, and a click on either radio updates the verdict. On OK, TakeResult keeps the input in
 * m_Input and the new field in m_Result. EditOrganicMatter then turns m_Input into the result to
 * store.
 */
#include "evaluation/organisch/organursprungsdmdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QRadioButton>

#include "evaluation/frame/entryform.h"
#include "i18n/translation.h"
#include "records/testkinds.h"
#include "ui_organursprungsdmdlg.h"

COrganUrsprungSDMDlg::COrganUrsprungSDMDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  Ui::OrganUrsprungSDMDlg ui;
  ui.setupUi(this);
  QGridLayout* grid = ui.rowsGrid;
  // The rows go into the form's rowsGrid; the group label spans all three columns.
  grid->addWidget(EntryLabel(this, kGroupLabel, "Färbung der überstehenden Flüssigkeit:"), 0, 0, 1, 3);
  grid->addWidget(EntryLabel(this, kColourLabel, "Farbe:"), 1, 0);
  auto* colour = new QComboBox(this);
  colour->setEditable(true);
  colour->setMinimumWidth(220);
  platform::SetControlId(colour, kColour);
  grid->addWidget(colour, 1, 1, 1, 2);
  // As radio buttons with the same parent, the two are mutually exclusive; they get their texts
  // only in OnInitDialog.
  for (int id : {kLighter, kDarker}) {
    auto* radio = new QRadioButton(this);
    platform::SetControlId(radio, id);
    grid->addWidget(radio, id == kLighter ? 2 : 3, 1, 1, 2);
    // Only a radio click updates the verdict, since the colour has no effect on it.
    connect(radio, &QRadioButton::clicked, this, [this] { ShowOrganicVerdict(); });
  }
  grid->addWidget(EntryLabel(this, kSoLabel, "also:"), 4, 0);
  // The verdict line is wider than a number field so that the longer verdict texts fit.
  auto* verdict = MakeRowField(this, kVerdict, true, 360);
  verdict->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(verdict, 4, 1, 1, 2);
}

COrganUrsprungSDMDlg::~COrganUrsprungSDMDlg() = default;

bool COrganUrsprungSDMDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  // Program texts of their own, put in after the dialog's texts were translated.
  SetItemText(kLighter, OrganicComparisonText(kComparisonLighter));
  SetItemText(kDarker, OrganicComparisonText(kComparisonDarker));
  if (auto* colour = Item<QComboBox>(kColour)) {
    colour->addItem(QString::fromStdString(TranslateString(5420, "farblos bis gelb")));
    colour->addItem(QString::fromStdString(TranslateString(5421, "rötlich bis schwarz")));
  }
  // A stored field without "0" or "1" in part 1 leaves both radios unchecked.
  m_Input = OrganicInputFromField(m_Result);
  SetItemText(kColour, m_Input.colour);
  CheckItem(kLighter, m_Input.comparison == kComparisonLighter);
  CheckItem(kDarker, m_Input.comparison == kComparisonDarker);
  // Shows the verdict of the state just loaded, which no click has produced yet.
  ShowOrganicVerdict();
  return true;
}

OrganicInput COrganUrsprungSDMDlg::ReadInput() const {
  OrganicInput in;
  in.colour = GetItemText(kColour);
  // With neither radio checked, the comparison keeps its default and the verdict stays empty.
  if (IsItemChecked(kLighter)) in.comparison = kComparisonLighter;
  else if (IsItemChecked(kDarker)) in.comparison = kComparisonDarker;
  return in;
}

void COrganUrsprungSDMDlg::ShowOrganicVerdict() { SetTextIfChanged(kVerdict, OrganicVerdict(ReadInput().comparison)); }

bool COrganUrsprungSDMDlg::TakeResult() {
  // m_Input is kept so that EditOrganicMatter derives the status and the statistics value from the
  // same input as the stored field.
  m_Input = ReadInput();
  m_Result = OrganicResultText(m_Input);
  return true;
}

std::optional<TestEntryResult> EditOrganicMatter(CVersuch& record, QWidget* parent) {
  COrganUrsprungSDMDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_Result = record.GetField(recordfield::kOrganicMatter);
  // Cancel yields no result, so nothing is stored.
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  return OrganicEntryResult(dialog.m_Input);
}
