/*
 * Implements the dialog for grains longer than 100 mm, shared by both tests: one typed mass, the
 * computed share, the requirement as shown and a status mark, plus a note shown only while the
 * record has no sample mass. OnInitDialog loads the requirement from the record under the dialog's
 * test key and the mass from field 16. Each time the mass loses focus, Recompute runs
 * ComputeLaenger100 and keeps the result for FieldFaults and TakeResult. The two Edit functions
 * differ only in the dialog class, and so in the template and the test key.
 */
#include "evaluation/laenger100/laenger100dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "evaluation/frame/entryform.h"
#include "evaluation/frame/statusmarks.h"
#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

enum : int { kFirstHeading = 1201 };

}  // namespace

CLaenger100Dlg::CLaenger100Dlg(int templateId, const std::string& testKey, QWidget* parent)
    : CEntryDialog(templateId, parent), testKey_(testKey) {
  setWindowTitle(QString::fromUtf8("Bestimmung der Körner mit einer Länge > 100 mm"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The headings sit in row 0 and their fields in row 1 below them; only the mass is typed, while
  // the share and the requirement are read-only.
  const char* headings[] = {"Körner länger\nals 100 mm\n[g]", "Anteil der Körner \nlänger als 100 mm\n[%]",
                            "Anteil der Körner\nlänger als 100 mm\nSoll\n[%]"};
  for (int c = 0; c < 3; ++c) grid->addWidget(EntryLabel(this, kFirstHeading + c, headings[c], Qt::AlignHCenter), 0, c);
  grid->addWidget(MakeRowField(this, kMass, false), 1, 0, Qt::AlignHCenter);
  grid->addWidget(MakeRowField(this, kShare, true), 1, 1, Qt::AlignHCenter);
  grid->addWidget(MakeRowField(this, kRequirement, true), 1, 2, Qt::AlignHCenter);
  auto* mark = new CStatusMark(this);
  platform::SetControlId(mark, kStatusMark);
  grid->addWidget(mark, 1, 3);
  // Column 4 stretches, so the fields and the mark keep their widths on the left.
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);
  // Said while the record lacks the sample mass; its text is set on opening.
  auto* note = new QLabel(this);
  platform::SetControlId(note, kSampleMassNote);
  note->setWordWrap(true);
  note->hide();
  layout->addWidget(note);
  AddOkCancelRow(this, layout);
  // A second note, for a requirement that cannot be read, is added to the layout; OnInitDialog
  // decides its text and whether it shows.
  InsertUnreadLimitNote(this, layout);
  RecomputeOnKillFocus({kMass});
  NumberField(kMass, {kFirstHeading});
}

CLaenger100Dlg::~CLaenger100Dlg() = default;

bool CLaenger100Dlg::OnInitDialog() {
  CEntryDialog::OnInitDialog();
  // Without a record, the title gets no test number and the requirement stays empty.
  const std::string number = m_pVersuch ? m_pVersuch->GetValue(basicpart::kTestNumber) : "";
  SetTitleFitting(TranslateString(5250, "Körner länger 100 mm    Prüf-Nr.: ") + number);
  // requirement_ is taken from the material, not from the stored field, so a changed material
  // requirement applies when the dialog is opened again.
  if (m_pVersuch) requirement_ = Grains100InputFromRecord(*m_pVersuch, testKey_).requirement;
  ShowEntryNote(*this, kUnreadLimitNote, UnreadRequirementNote({requirement_}));
  // Only the typed mass is read from part 10 of the stored field; the share and the verdict are
  // always recomputed.
  SetItemText(kMass, StrGetField(m_ResultText, '|', 10));
  // The note's text is always set; Recompute decides whether it is visible.
  SetItemText(kSampleMassNote, Grains100SampleMassNote());
  Recompute();
  return true;
}

void CLaenger100Dlg::Recompute() {
  // The sample mass is m_SampleMass, which the caller sets before the dialog runs.
  result_ = ::ComputeLaenger100({GetItemText(kMass), m_SampleMass, requirement_});
  // The normalised code replaces requirement_, so later recomputations pass the normalised code.
  requirement_ = result_.inputs.requirement;
  SetTextIfChanged(kMass, result_.inputs.mass);
  SetTextIfChanged(kShare, result_.share);
  SetTextIfChanged(kRequirement, result_.requirementDisplay);
  if (auto* mark = Item<CStatusMark>(kStatusMark)) mark->SetStatus(result_.requirementState);
  ShowItem(kSampleMassNote, result_.sampleMassMissing ? platform::SW_SHOW : platform::SW_HIDE);
}

std::vector<FieldFault> CLaenger100Dlg::FieldFaults() const {
  // Every fault belongs to the mass, the dialog's only input.
  return FieldFaultsOf(result_.faults, [](int) { return kMass; });
}

bool CLaenger100Dlg::TakeResult() {
  m_ResultText = result_.ResultText();
  m_Status = result_.status;
  return true;
}

namespace {

// Dialog must be constructible from a parent alone; each dialog class supplies its template and
// test key in that constructor.
template <class Dialog>
std::optional<TestEntryResult> EditWith(CVersuch& record, QWidget* parent) {
  Dialog dialog(parent);
  // These members are set before the dialog runs, because OnInitDialog reads them.
  dialog.m_SampleMass = record.GetValue(18, 2);
  dialog.m_ResultText = record.GetField(recordfield::kGrains100);
  dialog.m_pVersuch = &record;
  return ShowForEntryResult(dialog);
}

}  // namespace

std::optional<TestEntryResult> EditGrains100(CVersuch& record, QWidget* parent) {
  return EditWith<CLaenger100Dlg>(record, parent);
}

std::optional<TestEntryResult> EditBallastGrains100(CVersuch& record, QWidget* parent) {
  return EditWith<CLaenger100GSDlg>(record, parent);
}
