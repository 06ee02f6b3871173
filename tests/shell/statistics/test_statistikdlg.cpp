// The statistics dialog and the week picker through the scripted seam: both
// modes, the customers of "kunden.dat", the dates that keep their order, the
// chosen week and the selection text; and the print options in the INI file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <ctime>

#include "fixtures/customers/customer_testing.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "services/pravikapp.h"
#include "services/settings.h"
#include "shell/statistics/statisticsprintsettings.h"
#include "shell/statistics/statistikdlg.h"
#include "support/local_time.h"
#include "support/scripted_ui_gtest.h"
#include "support/temp_folder.h"

using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDOK;
using Dlg = CStatistikDlg;

namespace {

// The clock is fixed at 15 June 2026, so default dates, the year list and the week list are the
// same on every run.
class StatisticsDialog : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClockOverride(LocalTime(2026, 6, 15)); }
  void TearDown() override { platform::SetClockOverride(std::nullopt); }

  // Runs the dialog with the script's steps; gives its answer.
  int Run(Dlg& dlg, std::function<void(DialogDriver&)> fill, int answer = IDOK) {
    platform::TestUi ui;
    ui.ExpectDialog(Dlg::kTemplateId, std::move(fill), answer);
    const int result = dlg.DoModal();
    ui.VerifyAllShown();
    return result;
  }

  TempFolder folder_;
};

TEST_F(StatisticsDialog, MaterialModeWithCustomerAndDrySieving) {
  const auto file = customer_testing::CopyOfFixture(folder_.path());
  Dlg dlg;
  // In material mode the dialog shows the given material, tower and operator texts. The customer
  // list comes from a copy of the fixture customer file.
  dlg.m_MaterialMode = true;
  dlg.m_MaterialId = "[SDM-TEST-0001]";
  dlg.m_MaterialText = "Kies 0/16  (Gesteinskörnung)";
  dlg.m_TowerText = "0.063, 2, 8, 16";
  dlg.m_OperatorAndPlant = "Schotterwerke Süd|12|Kieswerk Au|34";
  dlg.m_FirstDay = "20210301";
  dlg.m_LastDay = "20210315";
  dlg.m_CustomerFile = file;
  EXPECT_EQ(Run(dlg, [](DialogDriver& d) {
              EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Materialstatistik erstellen");
              EXPECT_EQ(d.Text(Dlg::kMaterialEdit), "Kies 0/16  (Gesteinskörnung)");
              EXPECT_EQ(d.Text(Dlg::kTowerEdit), "0.063, 2, 8, 16");
              // "name|number|name|number" is shown as " name (number) / name (number)", with the
              // leading space.
              EXPECT_EQ(d.Text(Dlg::kOperatorEdit), " Schotterwerke Süd (12) / Kieswerk Au (34)");
              // Texts longer than their fields show their beginning.
              for (int id : {Dlg::kMaterialEdit, Dlg::kTowerEdit, Dlg::kOperatorEdit})
                EXPECT_EQ(d.dialog().Item<QLineEdit>(id)->cursorPosition(), 0) << id;
              EXPECT_EQ(d.Text(Dlg::kFirstDay), "01.03.2021");
              EXPECT_EQ(d.Text(Dlg::kLastDay), "15.03.2021");
              // The period counts both ends, so 01.03 to 15.03 gives 15 days.
              EXPECT_EQ(d.Text(Dlg::kPeriodText), "Der Zeitraum umfasst 15 Tage");
              EXPECT_TRUE(d.IsEnabled(Dlg::kCustomer));
              EXPECT_EQ(d.Text(Dlg::kCustomer), "(keine Einschränkung auf einen Kunden)");
              EXPECT_TRUE(d.IsChecked(Dlg::kAll));
              d.Select(Dlg::kCustomer, customer_testing::kFixtureNames[2]);
              d.Check(Dlg::kDry);
            }),
            IDOK);
  // The chosen customer's id and "T" for dry sieving fill the two fields near the end. With no
  // customer and no sieving choice both stay empty, as in the end-to-end filter.
  EXPECT_EQ(dlg.m_Result, std::string("M|[SDM-TEST-0001]|12|34|20210301|20210315|0|0|0|") +
                              customer_testing::kFixtureIds[2] + "|T|");
}

TEST_F(StatisticsDialog, PeriodModeWithoutCustomerFile) {
  Dlg dlg;
  dlg.m_OperatorAndPlant = "Schotterwerke Süd|12|Kieswerk Au|34";
  // A first day that is not eight characters, and an empty last day, both fall back to today,
  // 15.06.2026. That one day shows as "1 Tag" in the singular.
  dlg.m_FirstDay = "2021030";  // not 8 characters: today
  dlg.m_LastDay = "";
  dlg.m_CustomerFile = folder_ / "kunden.dat";
  EXPECT_EQ(Run(dlg, [](DialogDriver& d) {
              EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Zeitraumstatistik erstellen");
              // Period mode disables the material controls. The customer box stays disabled
              // because "kunden.dat" does not exist in the folder.
              for (int id : {Dlg::kMaterialGroup, Dlg::kMaterialLabel, Dlg::kTowerLabel, Dlg::kCustomer})
                EXPECT_FALSE(d.IsEnabled(id)) << id;
              EXPECT_EQ(d.Text(Dlg::kFirstDay), "15.06.2026");
              EXPECT_EQ(d.Text(Dlg::kPeriodText), "Der Zeitraum umfasst 1 Tag");
              d.Check(Dlg::kWet);
            }),
            IDOK);
  // Wet sieving puts "N" where dry put "T".
  EXPECT_EQ(dlg.m_Result, "T|12|12|34|20260615|20260615|0|0|0||N|");
}

TEST_F(StatisticsDialog, DatesKeepTheirOrderAndCancelGivesNothing) {
  Dlg dlg;
  dlg.m_FirstDay = "20260302";
  dlg.m_LastDay = "20260308";
  dlg.m_CustomerFile = folder_ / "kunden.dat";
  EXPECT_EQ(Run(dlg,
                [](DialogDriver& d) {
                  // 02.03 to 08.03.2026 runs Monday to Sunday, a whole calendar week, so the text
                  // names the week instead of counting days.
                  EXPECT_EQ(d.Text(Dlg::kPeriodText), "10. KW");
                  // Setting one end past the other drags the other end to the same day, so the
                  // period never runs backwards.
                  d.SetText(Dlg::kFirstDay, "10.03.2026");  // after the last day: it moves along
                  EXPECT_EQ(d.Text(Dlg::kLastDay), "10.03.2026");
                  d.SetText(Dlg::kLastDay, "01.03.2026");  // before the first: it moves along
                  EXPECT_EQ(d.Text(Dlg::kFirstDay), "01.03.2026");
                  EXPECT_EQ(d.Text(Dlg::kPeriodText), "Der Zeitraum umfasst 1 Tag");
                  d.SetText(Dlg::kLastDay, "07.03.2026");
                  EXPECT_EQ(d.Text(Dlg::kPeriodText), "Der Zeitraum umfasst 7 Tage");
                },
                IDCANCEL),
            IDCANCEL);
  // Cancelling leaves m_Result empty even though dates were changed.
  EXPECT_EQ(dlg.m_Result, "");
}

TEST_F(StatisticsDialog, TheWeekPickerSetsMondayToSunday) {
  Dlg dlg;
  dlg.m_FirstDay = "20260304";
  dlg.m_LastDay = "20260304";
  dlg.m_CustomerFile = folder_ / "kunden.dat";
  QWidget* statisticsDialog = nullptr;
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&statisticsDialog](DialogDriver& d) {
    statisticsDialog = &d.dialog();
    // The click opens the week picker while this script is running. Its script, registered next,
    // runs inside this step, so the dates checked here are already the chosen week's.
    d.Click(Dlg::kChooseWeek);
    EXPECT_EQ(d.Text(Dlg::kFirstDay), "29.12.2025");
    // Week 1 of 2026 starts on Monday 29.12.2025 because 1 January 2026 is a Thursday. The chosen
    // period therefore crosses the year's end.
    EXPECT_EQ(d.Text(Dlg::kLastDay), "04.01.2026");
    EXPECT_EQ(d.Text(Dlg::kPeriodText), "1. KW");
  }, IDOK);
  ui.ExpectDialog(CKWwaehlenDlg::kTemplateId, [&statisticsDialog](DialogDriver& w) {
    EXPECT_EQ(w.dialog().parentWidget(), statisticsDialog);  // placed over the statistics dialog
    EXPECT_EQ(w.Text(CKWwaehlenDlg::kYear), "2026");
    EXPECT_EQ(w.Text(CKWwaehlenDlg::kWeeks), "10. KW (2.3. - 8.3.)");  // the week of the first day
    w.Select(CKWwaehlenDlg::kYear, "2021");
    // The week of the given date is preselected only in the year it was first shown. After
    // switching years no week is selected, so OK stays disabled until one is picked.
    EXPECT_FALSE(w.IsEnabled(IDOK));  // the given week matched once
    w.Select(CKWwaehlenDlg::kYear, "2026");
    EXPECT_FALSE(w.IsEnabled(IDOK));
    w.Select(CKWwaehlenDlg::kWeeks, "1. KW (29.12. - 4.1.)");
    EXPECT_TRUE(w.IsEnabled(IDOK));
  }, IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ui.VerifyAllShown();
  // Without operator and plant text those two fields stay empty.
  EXPECT_EQ(dlg.m_Result, "T|12|||20251229|20260104|0|0|0|||");
}

TEST_F(StatisticsDialog, TheWeekPickerListsTheYearsFromNowTo2010) {
  CKWwaehlenDlg picker;
  // 2009 is not in the list, so the picker falls back to the first year, the newest.
  picker.m_GivenDate = QDate(2009, 5, 5);  // no such year: the first entry
  platform::TestUi ui;
  ui.ExpectDialog(CKWwaehlenDlg::kTemplateId, [](DialogDriver& w) {
    auto* years = w.dialog().Item<QComboBox>(CKWwaehlenDlg::kYear);
    // From 2026 down to 2010 makes 17 years, with 2010 last.
    ASSERT_EQ(years->count(), 17);
    EXPECT_EQ(years->itemText(16).toStdString(), "2010");
    EXPECT_EQ(w.Text(CKWwaehlenDlg::kYear), "2026");
    auto* weeks = w.dialog().Item<QListWidget>(CKWwaehlenDlg::kWeeks);
    // 15 June 2026 is the Monday of week 25, so the current year lists weeks 1 to 25 and none
    // ahead.
    EXPECT_EQ(weeks->count(), 25);  // up to the week of 15 June 2026
    EXPECT_FALSE(w.IsEnabled(IDOK));
  }, IDCANCEL);
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  // After cancelling with no week chosen, no Monday is set.
  EXPECT_FALSE(picker.m_ChosenMonday.isValid());
}

// The period typed over the year's end, key by key: what is typed is the period.
TEST_F(StatisticsDialog, APeriodTypedOverTheYearsEndIsThePeriod) {
  platform::SetClockOverride(LocalTime(2027, 1, 2));
  Dlg dlg;
  dlg.m_CustomerFile = folder_ / "kunden.dat";
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [&ui](DialogDriver& d) {
    d.Type(Dlg::kFirstDay, "20.12.2026");
    // A short entry such as "10.1.27" is completed to "10.01.2027". From 20.12 to 10.01 the period
    // counts 12 December days plus 10 January days, 22 in all.
    d.Type(Dlg::kLastDay, "10.1.27");
    EXPECT_EQ(d.Text(Dlg::kFirstDay), "20.12.2026");
    EXPECT_EQ(d.Text(Dlg::kLastDay), "10.01.2027");
    EXPECT_EQ(d.Text(Dlg::kPeriodText), "Der Zeitraum umfasst 22 Tage");
    // The expected message is added inside the script, just before the step that shows it. The
    // invalid day is reported and rejected, and the period text keeps its last valid value.
    ui.ExpectMessageBox(IDOK, "Zeitraum bis: Den Tag \"32.12.2026\" gibt es im Kalender nicht.");
    d.Type(Dlg::kLastDay, "32.12.2026");
    EXPECT_EQ(d.Text(Dlg::kPeriodText), "Der Zeitraum umfasst 22 Tage");  // unchanged
    d.Type(Dlg::kLastDay, "10.01.2027");
  }, IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ui.VerifyAllShown();
  EXPECT_EQ(dlg.m_Result, "T|12|||20261220|20270110|0|0|0|||");
}

// On 1 January 2027 the current week is week 53 of 2026: the picker opens there.
TEST_F(StatisticsDialog, TheWeekPickerOpensOnTheYearOfTheGivenWeek) {
  // today sets the clock, given is the picker's starting date, and the remaining fields are the
  // expected newest year, selected year, selected week and chosen Monday.
  struct Case {
    QDate today;
    QDate given;
    const char* newest;  // the first year of the list: the year of the current week
    const char* year;
    const char* week;
    QDate monday;
  };
  // 2026 begins on a Thursday and so has 53 weeks, and 2020 likewise. The dates just after New
  // Year belong to the previous year's last week, while 30.12.2025 already belongs to week 1 of
  // 2026.
  const Case cases[] = {
      {QDate(2027, 1, 1), QDate(2027, 1, 1), "2026", "2026", "53. KW (28.12. - 3.1.)", QDate(2026, 12, 28)},
      {QDate(2027, 1, 4), QDate(2027, 1, 2), "2027", "2026", "53. KW (28.12. - 3.1.)", QDate(2026, 12, 28)},
      {QDate(2025, 12, 30), QDate(2025, 12, 30), "2026", "2026", "1. KW (29.12. - 4.1.)", QDate(2025, 12, 29)},
      {QDate(2026, 6, 15), QDate(2021, 1, 3), "2026", "2020", "53. KW (28.12. - 3.1.)", QDate(2020, 12, 28)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.toString().toStdString());
    platform::SetClockOverride(LocalTime(c.today.year(), c.today.month(), c.today.day()));
    CKWwaehlenDlg picker;
    picker.m_GivenDate = c.given;
    platform::TestUi ui;
    ui.ExpectDialog(CKWwaehlenDlg::kTemplateId, [&c](DialogDriver& w) {
      auto* years = w.dialog().Item<QComboBox>(CKWwaehlenDlg::kYear);
      EXPECT_EQ(years->itemText(0).toStdString(), c.newest);
      EXPECT_EQ(w.Text(CKWwaehlenDlg::kYear), c.year);
      EXPECT_EQ(w.Text(CKWwaehlenDlg::kWeeks), c.week);
      // In every case the given date's week is preselected, so OK is enabled without a selection
      // and returns that week's Monday.
      EXPECT_TRUE(w.IsEnabled(IDOK));
    }, IDOK);
    EXPECT_EQ(picker.DoModal(), IDOK);
    ui.VerifyAllShown();
    EXPECT_EQ(picker.m_ChosenMonday, c.monday);
  }
}

TEST_F(StatisticsDialog, TheWeekOfNewYearsDayGivesAPeriodOverTheYearsEnd) {
  platform::SetClockOverride(LocalTime(2027, 1, 1));
  Dlg dlg;
  dlg.m_CustomerFile = folder_ / "kunden.dat";
  platform::TestUi ui;
  ui.ExpectDialog(Dlg::kTemplateId, [](DialogDriver& d) {
    d.Click(Dlg::kChooseWeek);
    // With no dates given, the picker starts at today, 1 January 2027, which lies in week 53 of
    // 2026. Accepting it gives 28.12.2026 to 03.01.2027.
    EXPECT_EQ(d.Text(Dlg::kFirstDay), "28.12.2026");
    EXPECT_EQ(d.Text(Dlg::kLastDay), "03.01.2027");
    EXPECT_EQ(d.Text(Dlg::kPeriodText), "53. KW");
  }, IDOK);
  ui.ExpectDialog(CKWwaehlenDlg::kTemplateId, [](DialogDriver& w) {
    EXPECT_EQ(w.Text(CKWwaehlenDlg::kYear), "2026");
  }, IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ui.VerifyAllShown();
  EXPECT_EQ(dlg.m_Result, "T|12|||20261228|20270103|0|0|0|||");
}

// ---------------------------------------------------------------- print options

class PrintOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both folders point into the temporary folder, so the dialog reads and writes only this
    // test's INI file.
    app_.m_Settings.m_DataFolder = folder_.path();
    app_.m_Settings.m_IniPath = folder_ / "pravik.ini";
  }
  std::string Ini() const { return platform::ReadFileBytes(folder_ / "pravik.ini").value_or("<none>"); }

  TempFolder folder_;
  CPravikWinApp app_;
};

// Without a "Statistiken" section, these boxes start ticked and those in kClear start clear.
constexpr int kTicked[] = {1570, 1571, 1572, 1573, 1574, 1575, 1576, 1577};
constexpr int kClear[] = {1580, 1581, 1582, 1578, 1579};

TEST_F(PrintOptions, DefaultsWithoutTheSectionAndCancelWritesNothing) {
  // An unrelated key makes sure the file exists with known bytes. Cancelling after ticking and
  // clearing boxes must leave those bytes unchanged.
  ProgramProfile(folder_ / "pravik.ini").WriteString("Allgemeines", "x", "1");
  const std::string before = Ini();
  platform::TestUi ui;
  ui.ExpectDialog(CEinstellungenStatistikenDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Einstellungen für die Statistiken");
    for (int id : kTicked) EXPECT_TRUE(d.IsChecked(id)) << id;
    for (int id : kClear) EXPECT_FALSE(d.IsChecked(id)) << id;
    d.Check(1580);
    d.Check(1570, false);
  }, IDCANCEL);
  EditStatisticsPrintSettings(app_);
  ui.VerifyAllShown();
  EXPECT_EQ(Ini(), before);
}

TEST_F(PrintOptions, OkWritesAllThirteenKeys) {
  ProgramProfile profile(folder_ / "pravik.ini");
  // A stored value other than 0 counts as ticked, so "7" shows box 1573 ticked and "0" shows 1575
  // clear.
  profile.WriteString("Statistiken", "Print03", "7");  // any value but 0 reads as ticked
  profile.WriteString("Statistiken", "Print05", "0");
  platform::TestUi ui;
  ui.ExpectDialog(CEinstellungenStatistikenDlg::kTemplateId, [](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(1573));
    EXPECT_FALSE(d.IsChecked(1575));
    d.Check(1582);
    d.Check(1571, false);
  }, IDOK);
  EditStatisticsPrintSettings(app_);
  ui.VerifyAllShown();
  const char* keys[] = {"firmenlogodrucken", "statistikdruck", "PrintEmpty", "Print00", "Print01",
                        "Print02", "Print03", "Print04", "Print05", "Print06", "Print07", "Print08", "Print09"};
  // OK writes all thirteen keys, not just the changed ones, each as "0" or "1".
  const char* values[] = {"0", "0", "1", "1", "0", "1", "1", "1", "0", "1", "1", "0", "0"};
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(profile.GetString("Statistiken", keys[i], "<none>"), values[i]) << keys[i];
  StatisticsPrintSettings reread;
  // Loading through StatisticsPrintSettings reads the just-written keys back into the fields the
  // printout uses.
  reread.Load(app_);
  EXPECT_EQ(reread.printEmptyColumns, 1);
  EXPECT_EQ(reread.printDeviation, 0);
}

}  // namespace
