// A requirement the lab wrote into a material definition in a form the
// program does not read ("FI20", a category "C90/3", "max 8", a bare "8") is
// told where its test is entered: in the test's dialog and in the main
// view's panel, naming the requirement; the test judges nothing by it.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "evaluation/bruchflaechigkeit/bruchflaechigkeitdlg.h"
#include "evaluation/fliesskoeffizient/fliesskoefizientdlg.h"
#include "evaluation/frame/entryform.h"
#include "evaluation/kornform/kornformdlg.h"
#include "evaluation/kornform/kornformgleisschotterdlg.h"
#include "evaluation/kornform/kornformsdmdlg.h"
#include "evaluation/laenger100/laenger100dlg.h"
#include "evaluation/plattigkeit/plattigkeitdlg.h"
#include "evaluation/plattigkeit/plattigkeitgleisschotterdlg.h"
#include "evaluation/rczusammensetzung/zusammrecycdlg.h"
#include "evaluation/reinheit/reinheitgsdlg.h"
#include "evaluation/sandeq/dlgsandeq.h"
#include "evaluation/wasseraufnahme/wasseraufnahmedlg.h"
#include "evaluation/wassergehalt/wassergehaltdlg.h"
#include "records/strutil.h"
#include "shell/mainview/form1view_panel.h"
#include "support/demo_program.h"

namespace {

using platform::DialogDriver;
using platform::IDCANCEL;

// The side-test entry of `key` in the record's definition with `rest` after the key.
void SetEntry(CVersuch& record, const std::string& key, const std::string& rest) {
  std::string material = record.GetField(25);
  const size_t at = material.find("[" + key + "|");
  ASSERT_NE(at, std::string::npos) << key;
  material.replace(at, material.find(']', at) + 1 - at, "[" + key + "|" + rest + "]");
  record.SetField(25, material);
}

struct Case {
  const char* number;
  const char* key;
  const char* entry;  // the material's entry after the key, as the lab wrote it
  const char* code;   // as the notes name it
  int dialog;
  int note;
};

class UnreadLimits : public DemoProgramTest {
 protected:
  CVersuch& Record(const std::string& number) { return *view_->model()->RecordAt(RowOf(number)); }
  std::string PanelNote() const {
    const QLabel* note = view_->unreadLimitsNote();
    return note->isHidden() ? "" : note->text().toStdString();
  }
};

TEST_F(UnreadLimits, AreToldInTheDialogAndThePanel) {
  const Case cases[] = {
      {"12-34-2501", "VA_PLATT", "FI20", "FI20", CPlattigkeitDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2502", "VA_BRUCH", "C90/3|3_LE||4/8¿8/16¿16/32|||",
       "C90/3", CGeo_b_BruchflaechigkeitDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2503", "VA_100MM", "max 8", "max 8", CLaenger100Dlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2504", "VA_KORNF", "10-20|1|4-8_8-16_16-31.5", "10-20",
       CKornformSDMDlg::kTemplateId, CKornformSDMDlg::kLimitNote},
      {"12-34-2537", "VA_WASSERG", "<=8", "<=8", CWassergehaltDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2537", "VA_FLIESSK", "8_le", "8_le", CFliesskoefizientDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2537", "VA_SANDEQ", "|60|82|14.1.2025", "60", CDlgSandEq::kTemplateId, kUnreadLimitNote},
      {"12-34-2540", "VA_RCZUS", "Rc Beton@Ru Gestein@Rb Ziegel@|@@Rb30@30_LE@@@@@@@@@", "Rb30",
       CZusammRecycDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2520", "VA_GS_PLATTIGKEIT", "FI35", "FI35",
       CPlattigkeitGleisschotterDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2520", "VA_GS_KORNFORM", "SI30", "SI30", CKornformGleisschotterDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2520", "VA_GS_REINHEIT", "8", "8", CReinheitGSDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2520", "VA_GS_WASSER", "WA0,5", "WA0,5", CWasseraufnahmeDlg::kTemplateId, kUnreadLimitNote},
      {"12-34-2520", "VA_GS_LAENGER100", "C6", "C6", CLaenger100GSDlg::kTemplateId, kUnreadLimitNote},
      // A grading mixture keeps it in row 20 of its requirement string.
      {"12-34-2521", "VA_GS_KORNFORM", "", "SI15", CKornformDlg::kTemplateId, CKornformDlg::kLimitNote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " " + c.key);
    CVersuch& record = Record(c.number);
    if (*c.entry) {
      SetEntry(record, c.key, c.entry);
    } else {
      std::string requirements = record.GetField(5);
      StrSetField(requirements, ';', 52, c.code);
      record.SetField(5, requirements);
    }
    // Another record first, so that the click selects this one anew.
    Click("12-34-2530");
    Click(c.number);
    CButtonListbox* panel = view_->panel();
    const int item = panel->ItemOfKey(c.key);
    ASSERT_GE(item, 0);
    const std::string quoted = std::string("„") + c.code + "“";
    EXPECT_NE(panel->state().LimitNote(c.key).find(quoted), std::string::npos) << panel->state().LimitNote(c.key);
    EXPECT_NE(PanelNote().find(panel->state().CaptionAt(item) + ": Anforderung " + quoted + " nicht gelesen"),
              std::string::npos)
        << PanelNote();
    ui_.ExpectDialog(c.dialog, [&c, &quoted](DialogDriver& d) {
      EXPECT_TRUE(d.IsVisible(c.note));
      EXPECT_NE(d.Text(c.note).find(quoted), std::string::npos) << d.Text(c.note);
    }, IDCANCEL);
    view_->OnLbnSelChangeTestTypePanel(item);
    ui_.VerifyAllShown();
  }
}

// Requirements that are read, and none at all, are not told.
TEST_F(UnreadLimits, ReadRequirementsAreNotTold) {
  SetEntry(Record("12-34-2502"), "VA_100MM", "");
  SetEntry(Record("12-34-2502"), "VA_PLATT", "10-20");
  for (const char* number : {"12-34-2501", "12-34-2502", "12-34-2515", "12-34-2521", "12-34-2537"}) {
    Click(number);
    EXPECT_EQ(PanelNote(), "") << number;
  }
  Click("12-34-2502");
  ui_.ExpectDialog(CPlattigkeitDlg::kTemplateId, [](DialogDriver& d) { EXPECT_FALSE(d.IsVisible(kUnreadLimitNote)); },
                   IDCANCEL);
  view_->OnLbnSelChangeTestTypePanel(view_->panel()->ItemOfKey("VA_PLATT"));
  ui_.VerifyAllShown();
}

}  // namespace
