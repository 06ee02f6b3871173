/*
 * Chooses the grain-shape dialog by material. Track-ballast material gets the ballast-classes
 * dialog, set up with this file's texts and the grain-shape test key. A mixture goes to
 * EditMixtureGrainShape. Any other material yields no result. The only override is
 * RequirementText, which hands the requirement code to GrainShapeRequirementText.
 */
#include "evaluation/kornform/kornformgleisschotterdlg.h"

#include "evaluation/kornform/kornform_gs.h"
#include "evaluation/kornform/kornformdlg.h"
#include "records/testkinds.h"

namespace {

// Aggregate-initialized, so the entries must follow the member order of BallastDialogTexts.
const BallastDialogTexts kTexts = {
    CKornformGleisschotterDlg::kTemplateId,
    "Kornform",
    5230,
    "Kornformkennzahl  Prüf-Nr.: ",
    {nullptr, nullptr},
    {"Kornklasse\n[mm]", "", "Gesamtmasse\nder Körner\n[g]", "Masse der Körner\nmit l:d > 3:1\n[g]"},
    "Anteil der Körner mit l:d > 3:1",
    5231,
    "Es sind noch keine Siebungsdaten vorhanden!",
};

}  // namespace

CKornformGleisschotterDlg::CKornformGleisschotterDlg(QWidget* parent)
    : CBallastClassesDlg(kTexts, testkey::kGrainShape, parent) {}

std::string CKornformGleisschotterDlg::RequirementText(const std::string& code) const {
  return GrainShapeRequirementText(code);
}

std::optional<TestEntryResult> EditGrainShape(CVersuch& record, QWidget* parent) {
  // Ballast is tested first, so a record that is both ballast and a mixture gets the ballast
  // dialog.
  if (record.IsGleisschotterMaterial()) {
    CKornformGleisschotterDlg dialog(parent);
    // The dialog reads the record through this pointer, so the record must outlive DoModal; here
    // it is the caller's reference.
    dialog.m_pVersuch = &record;
    dialog.m_ResultText = record.GetField(recordfield::kGrainShape);
    if (dialog.DoModal() != platform::IDOK) return std::nullopt;
    return dialog.EntryResult();
  }
  if (record.IsKorngemisch()) return EditMixtureGrainShape(record, parent);
  return std::nullopt;
}
