/*
 * Specializes CBallastClassesDlg for the flakiness index of track ballast. kTexts supplies the
 * template, the titles and the column headings, and the base class carries the entry; this class
 * only formats the requirement text.
 */
#include "evaluation/plattigkeit/plattigkeitgleisschotterdlg.h"

#include "records/requirement.h"
#include "records/testkinds.h"

namespace {

const BallastDialogTexts kTexts = {
    CPlattigkeitGleisschotterDlg::kTemplateId,
    "Plattigkeitskennzahl",
    5310,
    "Plattigkeitskennzahl  Prüf-Nr.: ",
    {"25", "20"},
    {"Kornklasse\nQuadratloch\n[mm]", "Nenn-\nSchlitzweite\ndes Stabsiebs\n[mm]", "Gesamtgewicht\nder Körner\n[g]",
     "Gewicht der Körner\nSiebung mit\nStabsieben\n[g]"},
    "Plattigkeitskennzahl Fli:",
    5320,
    "Es sind noch keine Siebungsdaten vorhanden!",
};

}  // namespace

CPlattigkeitGleisschotterDlg::CPlattigkeitGleisschotterDlg(QWidget* parent)
    : CBallastClassesDlg(kTexts, testkey::kBallastFlakiness, parent) {}

std::string CPlattigkeitGleisschotterDlg::RequirementText(const std::string& code) const {
  return FormatRequirement(code, 1);
}

// The dialog gets the whole record through m_pVersuch as well as its stored field. Cancel returns
// nothing, and OK returns the dialog's own EntryResult.
std::optional<TestEntryResult> EditBallastFlakiness(CVersuch& record, QWidget* parent) {
  CPlattigkeitGleisschotterDlg dialog(parent);
  dialog.m_pVersuch = &record;
  dialog.m_ResultText = record.GetField(recordfield::kBallastFlakiness);
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  return dialog.EntryResult();
}
