/*
 * Runs the grain-shape test for a mixture on the bad/good share dialog. EditMixtureGrainShape
 * loads the test number, the stored result text and the requirement from the record, then runs the
 * dialog modally. OnInitDialog shows the stored data and a note for an unread requirement, then
 * calls Recompute. Recompute computes the shares and the lamp state. TakeResult copies the result
 * text and status out, and on OK the caller converts the dialog's Result() into an entry result.
 */
#include "evaluation/kornform/kornformdlg.h"

#include "controls/label.h"
#include "evaluation/frame/entryform.h"
#include "i18n/translation.h"
#include "records/testkinds.h"

CKornformDlg::CKornformDlg(QWidget* parent) : CBadGoodShareDlg(kTemplateId, parent) {}

bool CKornformDlg::OnInitDialog() {
  CBadGoodShareDlg::OnInitDialog();
  ShowStored(TranslateString(5229, "Kornform    Prüf-Nr.") + ": " + m_TestNumber, 11);
  ShowEntryNote(*this, kLimitNote, UnreadRequirementNote({m_Requirement}));
  // Runs after the base initialization, so the shares and the lamp already match the loaded masses
  // before the user edits anything.
  Recompute();
  return true;
}

void CKornformDlg::Recompute() {
  result_ = ComputeMixtureShape(Bad(), Good(), m_Requirement);
  ShowShares(result_.shares, result_.requirementText, LampStatusOf(result_.requirementState));
}

bool CKornformDlg::TakeResult() {
  m_ResultText = result_.ResultText();
  m_Status = result_.status;
  return true;
}

std::optional<TestEntryResult> EditMixtureGrainShape(CVersuch& record, QWidget* parent) {
  CKornformDlg dialog(parent);
  dialog.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  dialog.m_ResultText = record.GetField(recordfield::kGrainShape);
  dialog.m_Requirement = MixtureShapeRequirement(record);
  // Any close other than OK yields no result, so the caller stores nothing.
  if (dialog.DoModal() != platform::IDOK) return std::nullopt;
  return MixtureShapeEntryResult(dialog.Result());
}
