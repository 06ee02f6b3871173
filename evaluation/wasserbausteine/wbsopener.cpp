/*
 * Opens the armourstone entry of a record. It picks the size or the mass sheet from the form the
 * stored field already has; if the field has none, it asks through a chooser. RunSheet passes in
 * the test number and the field text. It reports the sheet's text and status only when they differ
 * from what was stored or last applied, and each Apply during the dialog hands the text to commit.
 */
#include "evaluation/wasserbausteine/wbsopener.h"

#include "evaluation/wasserbausteine/wbsdlg01.h"
#include "evaluation/wasserbausteine/wbsdlg02.h"
#include "evaluation/wasserbausteine/wbsverzweigungdlg.h"
#include "records/testkinds.h"
#include "records/wbsfield.h"

namespace {

// Runs a sheet on the field; the field and status it stored, when OK was
// pressed and they differ from what the record holds (or was last applied).
template <class Sheet>
std::optional<TestEntryResult> RunSheet(Sheet& sheet, CVersuch& record, const std::string& field,
                                        const TestEntryCommit& commit) {
  auto& page = sheet.m_DataPage;
  page.m_TestNumber = record.GetValue(basicpart::kTestNumber);
  page.m_ResultText = field;
  std::string stored = record.GetField(recordfield::kArmourstone);
  // The handler updates stored, so OK after an Apply with the same text returns nothing, since
  // commit already has it.
  sheet.SetApplyHandler([&] {
    if (page.m_ResultText == stored || !commit) return;
    commit(TestEntryResult{page.m_Status, page.m_ResultText, {}, std::nullopt});
    stored = page.m_ResultText;
  });
  if (sheet.DoModal() != platform::IDOK || page.m_ResultText == stored) return std::nullopt;
  return TestEntryResult{page.m_Status, page.m_ResultText, {}, std::nullopt};
}

}  // namespace

std::optional<TestEntryResult> EditArmourstone(CVersuch& record, QWidget* parent, const TestEntryCommit& commit) {
  const std::string field = record.GetField(recordfield::kArmourstone);
  WBSForm form = GetWBSForm(field);
  if (form == WBSForm::kNone) {
    CWBSVerzweigungDlg chooser(parent);
    chooser.DoModal();
    // Choice 1 means the size sheet and 2 the mass sheet; anything else, such as closing the
    // chooser, opens no sheet.
    if (chooser.m_Choice == 1) form = WBSForm::kSize;
    else if (chooser.m_Choice == 2) form = WBSForm::kMass;
    else return std::nullopt;
  }
  if (form == WBSForm::kSize) {
    CWBSDlg01 sheet(parent);
    return RunSheet(sheet, record, field, commit);
  }
  CWBSDlg02 sheet(parent);
  return RunSheet(sheet, record, field, commit);
}
