// The flakiness test end to end on the program's own main view: the records
// of a fixture data folder loaded by the document into the view's list, one
// row selected, the opener's course run on the view, the dialog filled
// through the scripted seam, and "data.db" read back from disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <string>

#include "evaluation/frame/entry_on_main_view.h"
#include "evaluation/frame/testentryframe.h"
#include "evaluation/plattigkeit/plattigkeitdlg.h"
#include "platform/screenfit.h"
#include "shell/mainview/form1view_panel.h"
#include "support/record_values.h"
#include "support/scripted_ui_gtest.h"
#include "support/stubs.h"

using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDOK;
using Dlg = CPlattigkeitDlg;

namespace {

class FlakinessOnMainView : public EntryOnMainView {
 protected:
  FlakinessOnMainView() : EntryOnMainView("datafolder") {}
  // What the view's flakiness opener runs.
  void OpenFlakiness() { view_->OpenTestOfKey("VA_PLATT"); }
};

// On the screen, keys only: after M0, the 80 mm and the 4 mm fields, Tab
// goes on to the first field of the table, which shows it, and a digit
// typed lands there; a field of the table that takes the focus (Tab, or a
// refusal naming it) scrolls into view; a refusal of another field leaves
// the sum of the discarded masses shown.
TEST_F(FlakinessOnMainView, KeysLandInTheFocusedFieldWhichScrollsIntoView) {
  Select("12-3-0001");
  ASSERT_TRUE(SpinUntil([this] { return !view_->SelectionEvaluationPending(); }));
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    d.dialog().show();
    QApplication::setActiveWindow(&d.dialog());
    d.Type(Dlg::kM0, "1000");
    d.Type(Dlg::kRetained80, "12,3");
    d.Type(Dlg::kPassing4, "0");
    EXPECT_EQ(d.Text(Dlg::kDiscarded), "12.3");
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(platform::ControlId(focused), Dlg::kFirstRi);
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(focused, &seven);
    EXPECT_EQ(d.Text(Dlg::kFirstRi), "7");

    auto inView = [&d](int id) {
      QWidget* field = d.dialog().GetDlgItem(id);
      auto* area = d.dialog().findChild<QScrollArea*>();
      if (!area || !field) return true;  // nothing scrolls
      const QRect shown(field->mapTo(area->viewport(), QPoint(0, 0)), field->size());
      return area->viewport()->rect().contains(shown.center());
    };
    // A low screen: the table scrolls.
    auto* body = d.dialog().findChild<platform::BodyScrollArea*>();
    ASSERT_NE(body, nullptr);
    body->SetLimit(QSize(QWIDGETSIZE_MAX, 160));
    d.dialog().adjustSize();
    QApplication::processEvents();
    ui.ExpectMessageBox(IDOK, "Ri");  // mi above its class: told, the focus back in it
    d.Type(Dlg::kFirstRi + 12, "50");
    d.Type(Dlg::kFirstMi + 12, "60");
    QApplication::processEvents();  // told once the focus has settled
    EXPECT_EQ(platform::ControlId(QApplication::focusWidget()), Dlg::kFirstMi + 12);
    EXPECT_TRUE(inView(Dlg::kFirstMi + 12));
    EXPECT_EQ(d.Text(Dlg::kDiscarded), "12.3");
    d.Type(Dlg::kFirstMi + 12, "5");
    ASSERT_FALSE(inView(Dlg::kFirstRi));
    d.dialog().GetDlgItem(Dlg::kFirstRi)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(inView(Dlg::kFirstRi));
  }, IDCANCEL);
  OpenFlakiness();
  ui.VerifyAllShown();
}

TEST_F(FlakinessOnMainView, OkStoresAndSavesTheSelectedRecord) {
  Select("12-3-0001");
  ASSERT_TRUE(SpinUntil([this] { return !view_->SelectionEvaluationPending(); }));
  const PanelState& panel = view_->panel()->state();
  EXPECT_EQ(panel.StatusCode("VA_PLATT"), 0);
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    // The title carries the test number as the other tests' titles do.
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Plattigkeitskennzahl  Prüf-Nr.: 12-3-0001");
    TypeTexts(d, {
        {Dlg::kM0, "1000"},
        {Dlg::kFirstRi + 7, "500"},
        {Dlg::kFirstMi + 7, "60"},
        {Dlg::kFirstRi + 8, "480"},
        {Dlg::kFirstMi + 8, "57,6"},
        {Dlg::kRetained80, "10"},
        {Dlg::kPassing4, "5"},
    });
    EXPECT_EQ(d.Text(Dlg::kIndex), "12");
    EXPECT_EQ(d.Text(Dlg::kLossCheck), "0.5");
  }, IDOK);
  OpenFlakiness();
  ui.VerifyAllShown();

  const CVersuch* r = OnDisk("12-3-0001");
  ASSERT_NE(r, nullptr);
  ExpectValues(*r, {
      {23, 0, "1000.0"},
      {23, 6, "12"},
      {23, 7, "0.5"},
      {23, 9, "15_LE"},
      {23, 10, "Plattigkeitskennzahl [%]:@@12@<= 15@2"},
      {23, 11, "10.0"},
      {23, 12, "5.0"},
  });
  EXPECT_NE(r->GetTestStatusList().find("[VA_PLATT:8]"), std::string::npos);
  EXPECT_EQ(panel.StatusCode("VA_PLATT"), 8);  // the panel's mark at once
  EXPECT_EQ(r->GetValue(10, 11), "12");
  EXPECT_EQ(r->GetValue(1, 6), GetTodayText());
  // The row in the list shows the record as stored.
  const CVersuch* shown = view_->GetCurrentRecord();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetField(30), r->GetField(30));
}

TEST_F(FlakinessOnMainView, PanelShowsTheStoredMarkWhenTheFocusLeftTheSelectedRow) {
  Select("12-3-0001");
  ASSERT_TRUE(SpinUntil([this] { return !view_->SelectionEvaluationPending(); }));
  // Ctrl with an arrow key: the focus moves on, the selection stays.
  const int selected = view_->list()->selectionModel()->currentIndex().row();
  const int other = selected == 0 ? 1 : 0;
  view_->list()->selectionModel()->setCurrentIndex(view_->model()->index(other, 0), QItemSelectionModel::NoUpdate);
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.SetText(Dlg::kM0, "1000");
    d.SetText(Dlg::kFirstRi + 7, "500");
    d.SetText(Dlg::kFirstMi + 7, "60");
    d.SetText(Dlg::kRetained80, "10");
    d.SetText(Dlg::kPassing4, "5");
  }, IDOK);
  OpenFlakiness();
  ui.VerifyAllShown();
  EXPECT_NE(view_->model()->RecordAt(selected)->GetTestStatusList().find("[VA_PLATT:"), std::string::npos);
  EXPECT_NE(view_->panel()->state().StatusCode("VA_PLATT"), 0);
}

TEST_F(FlakinessOnMainView, CancelLeavesTheFileAlone) {
  Select("12-3-0002");
  const std::string before = FileBytes();
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(Dlg::kIndex), "9");
    d.SetText(Dlg::kFirstMi + 7, "100");
  }, IDCANCEL);
  OpenFlakiness();
  ui.VerifyAllShown();
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(view_->GetCurrentRecord()->GetValue(23, 6), "9");
}

TEST_F(FlakinessOnMainView, RunningSieveProgramWarnsAndOpensNothing) {
  Select("12-3-0001");
  app_.SieveProgramActive = true;
  const std::string before = FileBytes();
  platform::TestUi ui;  // a dialog would fail the test
  ui.ExpectMessageBox(IDOK, "Beenden Sie bitte zuerst das Kornsummenlinienprogramm!");
  OpenFlakiness();
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].flags & platform::MB_ICONWARNING, platform::MB_ICONWARNING);
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
