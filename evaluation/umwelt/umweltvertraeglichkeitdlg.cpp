/*
 * Dialog for the environmental compatibility test: four drop-down lists placed inside three
 * template sentences, plus free-text pH and conductivity fields. OnInitDialog loads the stored
 * field into the controls. Recompute keeps the pH faults of the current entries in faults_, and
 * FieldFaults shows them at the pH field. TakeResult writes field text and status from the
 * controls. A list's current index is the statement's choice itself: 0 is the empty affirming
 * item, 1 the negation. EditEnvironment fills the test number, stored field and record before
 * showing the dialog.
 */
#include "evaluation/umwelt/umweltvertraeglichkeitdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "evaluation/frame/entryform.h"
#include "i18n/translation.h"
#include "records/testkinds.h"

namespace {

enum : int { kPhLabel = 1210, kConductivityLabel = 1211 };

// The negating entry of each statement's list; the other entry is empty.
struct Negation {
  int id;
  const char* german;
};
// One entry per statement, in list order; the third and fourth statements share the same
// translated word.
constexpr Negation kNegations[kEnvironmentStatements] = {{67719, "keine"}, {67720, "keinen"}, {67721, "nicht"},
                                                         {67721, "nicht"}};

}  // namespace

CUmweltvertraeglichkeitDlg::CUmweltvertraeglichkeitDlg(QWidget* parent) : CEntryDialog(kTemplateId, parent) {
  setWindowTitle(QString::fromUtf8("Umweltverträglichkeit"));
  auto* layout = new QVBoxLayout(this);
  // Labels take consecutive ids from kFirstText in the order addText is called, so reordering the
  // calls renumbers the sentence pieces.
  int text = CUmweltvertraeglichkeitDlg::kFirstText;
  const auto addText = [this, &text](QHBoxLayout* line, const char* words) {
    line->addWidget(EntryLabel(this, text++, words));
  };
  const auto addList = [this](QHBoxLayout* line, int statement) {
    auto* list = new QComboBox(this);
    platform::SetControlId(list, kFirstStatement + statement);
    // The empty item is added first so that its index equals kAffirmed and the negation's index
    // equals kNegated. Stored choices and currentIndex then convert without mapping.
    list->addItem(QString());
    const Negation& negation = kNegations[statement];
    list->addItem(QString::fromStdString(TranslateString(negation.id, negation.german)));
    list->setCurrentIndex(kAffirmed);
    list->setMinimumContentsLength(6);
    line->addWidget(list);
  };
  // The template's sentences, "Die  Probe" with its two blanks.
  auto* first = new QHBoxLayout;
  addText(first, "Die  Probe weist");
  // Statements 0 and 1 share the first sentence; each list's number must match its kNegations
  // entry.
  addList(first, 0);
  addText(first, "auffällige Farbe, ");
  addList(first, 1);
  addText(first, "auffälligen Geruch auf.");
  first->addStretch(1);
  auto* second = new QHBoxLayout;
  addText(second, "Die  Probe ist");
  addList(second, 2);
  addText(second, "frei von Verkrustungen.");
  second->addStretch(1);
  auto* third = new QHBoxLayout;
  addText(third, "Die Umweltverträglichkeit ist");
  // This fourth list is the statement EnvironmentStatus derives the status from.
  addList(third, 3);
  addText(third, "bedingungsgemäß.");
  third->addStretch(1);
  for (QHBoxLayout* line : {first, second, third}) layout->addLayout(line);

  auto* values = new QGridLayout;
  values->addWidget(EntryLabel(this, kPhLabel, "pH-Wert:"), 0, 0);
  values->addWidget(MakeRowField(this, kPh, false, 120), 0, 1);
  values->addWidget(EntryLabel(this, kConductivityLabel, "elektrische Leitfähigkeit µS/cm:"), 1, 0);
  values->addWidget(MakeRowField(this, kConductivity, false, 120), 1, 1);
  values->setColumnStretch(2, 1);
  layout->addLayout(values);
  AddOkCancelRow(this, layout);
  // Only pH and conductivity are registered for a recompute on leaving the field, and the faults
  // depend only on the pH.
  RecomputeOnKillFocus({kPh, kConductivity});
  TextField(kPh, {kPhLabel});
  TextField(kConductivity, {kConductivityLabel});
}

CUmweltvertraeglichkeitDlg::~CUmweltvertraeglichkeitDlg() = default;

bool CUmweltvertraeglichkeitDlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  SetTitleFitting(TranslateString(5350, "Umweltverträglichkeit    Prüf-Nr.: ") + m_TestNumber);
  const EnvironmentInput stored = EnvironmentInputFromField(m_ResultText);
  for (int i = 0; i < kEnvironmentStatements; ++i)
    if (auto* list = Item<QComboBox>(kFirstStatement + i)) list->setCurrentIndex(stored.choices[static_cast<size_t>(i)]);
  SetItemText(kPh, stored.ph);
  SetItemText(kConductivity, stored.conductivity);
  Recompute();
  return true;
}

EnvironmentInput CUmweltvertraeglichkeitDlg::ReadInputs() const {
  EnvironmentInput input;
  for (int i = 0; i < kEnvironmentStatements; ++i)
    if (auto* list = Item<QComboBox>(kFirstStatement + i)) input.choices[static_cast<size_t>(i)] = list->currentIndex();
  input.ph = GetItemText(kPh);
  input.conductivity = GetItemText(kConductivity);
  return input;
}

void CUmweltvertraeglichkeitDlg::Recompute() { faults_ = EnvironmentFaults(ReadInputs()); }

std::vector<FieldFault> CUmweltvertraeglichkeitDlg::FieldFaults() const {
  // Every fault is shown at the pH field, the only input EnvironmentFaults checks.
  return FieldFaultsOf(faults_, [](int) { return kPh; });
}

bool CUmweltvertraeglichkeitDlg::TakeResult() {
  // The controls are read afresh. EnvironmentStatus checks the pH again, so a refused pH gives
  // status Incomplete.
  const EnvironmentInput input = ReadInputs();
  m_ResultText = EnvironmentResultText(input);
  m_Status = EnvironmentStatus(input);
  return true;
}

std::optional<TestEntryResult> EditEnvironment(CVersuch& record, QWidget* parent) {
  CUmweltvertraeglichkeitDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_ResultText = record.GetField(recordfield::kEnvironment);
  dialog.m_pVersuch = &record;
  return ShowForEntryResult(dialog);
}
