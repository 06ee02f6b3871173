/*
 * Runs the simple form of the shape index on the bad/good share dialog. OnInitDialog shows the
 * stored data and the note for an unread limit, then calls Recompute. Recompute judges the two
 * masses against m_Limit and shows the shares with a mark. TakeResult copies the result text and
 * status out.
 */
#include "evaluation/kornform/kornformsdmeinfachdlg.h"

#include "evaluation/frame/entryform.h"

CKornformSDMEinfachDlg::CKornformSDMEinfachDlg(QWidget* parent) : CBadGoodShareDlg(kTemplateId, parent) {
  SetIconCommand(kIconCommand);
}

bool CKornformSDMEinfachDlg::OnInitDialog() {
  CBadGoodShareDlg::OnInitDialog();
  ShowStored(EntryDialogTitle(windowTitle().toStdString(), "  ", m_TestNumber), 3);
  ShowEntryNote(*this, kLimitNote, UnreadShapeIndexLimitNote(m_Limit));
  Recompute();
  return true;
}

void CKornformSDMEinfachDlg::Recompute() {
  result_ = ComputeSimpleShapeIndex(Bad(), Good(), m_Limit);
  // A missed limit is a remark here: the orange face.
  const int mark = result_.flag == 1 ? 1 : result_.flag == 0 ? 7 : 0;
  ShowShares(result_.shares, result_.requirement, mark);
}

bool CKornformSDMEinfachDlg::TakeResult() {
  m_ResultText = result_.ResultText();
  m_Status = result_.status;
  return true;
}
