#pragma once
// The report of an import (dialog 526): how many records were imported and
// how many were not; the reason "(weil bereits vorhanden)" stands beside the
// latter when records were not imported because their ID was in the list
// already (or earlier in the file). Below them, when there are any, the
// notes of the reading: the records not imported for another reason and
// the characters that were not taken as the file held them.
#include <string>
#include <vector>

#include "services/cpvdialog.h"

class CImportStatistikDlg : public CpvDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 526;
  static constexpr int kImportedId = 1198;
  static constexpr int kSkippedId = 1200;
  static constexpr int kAlreadyPresentId = 3002;
  static constexpr int kNotesLabelId = 3003;
  static constexpr int kNotesId = 1201;

  explicit CImportStatistikDlg(QWidget* parent = nullptr);
  ~CImportStatistikDlg() override;

  int m_Imported = 0;
  int m_Skipped = 0;
  int m_AlreadyPresent = 0;  // of the skipped records, those whose ID was known
  std::vector<std::string> m_Notes;  // one line each

 protected:
  bool OnInitDialog() override;
};
