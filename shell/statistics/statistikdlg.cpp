/*
 * Runs two dialogs. CStatistikDlg collects a statistic's period, customer and sieving kind, and on
 * OK packs them with the caller's inputs into m_Result. CKWwaehlenDlg lists calendar weeks by year
 * and returns the chosen week's Monday. OnInitDialog fills the two date controls with their change
 * signals blocked; after that, the two date handlers keep the first day no later than the last by
 * moving the other control. The week button opens the picker with the current first day, and on
 * acceptance sets the period to that week. Combo rows after the leading no-restriction entry run
 * parallel to customerIds_.
 */
#include "shell/statistics/statistikdlg.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/dateinput.h"
#include "platform/datetimectrl.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "services/customers/customerlist.h"
#include "shell/statistics/statisticsperiod.h"
#include "ui_kwwaehlendlg.h"
#include "ui_statistikdlg.h"

using platform::IDOK;

namespace {

// A YYYYMMDD text of exactly 8 characters as a date; otherwise the fallback.
QDate DayOf(const std::string& text, const QDate& fallback) {
  // Any other length falls back without parsing, so a 7-character text gives the fallback.
  if (text.size() != 8) return fallback;
  // Characters 0-3 are the year, 4-5 the month and 6-7 the day; out-of-range parts such as month
  // 13 make an invalid QDate, which falls back below.
  const QDate day(PlainAtoi(text.substr(0, 4)), PlainAtoi(text.substr(4, 2)), PlainAtoi(text.substr(6, 2)));
  return day.isValid() ? day : fallback;
}

}  // namespace

// ------------------------------------------------------------ CStatistikDlg

CStatistikDlg::CStatistikDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::StatistikDlg ui;
  ui.setupUi(this);
  first_ = ui.from;
  last_ = ui.to;
  customers_ = ui.customer;
  connect(first_, &platform::DateTimeCtrl::Changed, this, [this] { OnDateFromChanged(); });
  connect(last_, &platform::DateTimeCtrl::Changed, this, [this] { OnDateToChanged(); });
  connect(ui.chooseWeek, &QPushButton::clicked, this, [this] { OnChooseWeek(); });
}

CStatistikDlg::~CStatistikDlg() = default;

QDate CStatistikDlg::FirstDay() const { return first_->Date(); }

QDate CStatistikDlg::LastDay() const { return last_->Date(); }

bool CStatistikDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  // Material mode shows the reference record's texts; otherwise the material and tower items are
  // disabled.
  if (m_MaterialMode) {
    SetItemText(kMaterialEdit, m_MaterialText);
    SetItemText(kTowerEdit, m_TowerText);
    setWindowTitle(QString::fromStdString(TranslateString(5340, "Materialstatistik erstellen")));
  } else {
    for (int id : {kMaterialGroup, kMaterialLabel, kTowerLabel}) EnableItem(id, false);
    setWindowTitle(QString::fromStdString(TranslateString(5336, "Zeitraumstatistik erstellen")));
  }
  // Field n of the '|'-joined m_OperatorAndPlant, so "Name|12|Werk|34" shows as " Name (12) / Werk
  // (34)".
  auto part = [this](int n) { return StrGetField(m_OperatorAndPlant, '|', n); };
  SetItemText(kOperatorEdit, " " + part(0) + " (" + part(1) + ") / " + part(2) + " (" + part(3) + ")");
  // Long texts show their beginning.
  for (int id : {kMaterialEdit, kTowerEdit, kOperatorEdit})
    if (auto* edit = Item<QLineEdit>(id)) edit->setCursorPosition(0);

  const QDate today = platform::Today();
  {
    // Blocked so that setting the dates does not run the date handlers, which would clamp one date
    // against the other before both are set; UpdatePeriodText runs once afterwards.
    const QSignalBlocker blockFirst(first_);
    const QSignalBlocker blockLast(last_);
    first_->SetDate(DayOf(m_FirstDay, today));
    last_->SetDate(DayOf(m_LastDay, today));
  }
  ReadCustomerNames();
  // 1 checks dry, 2 checks wet, and any other value checks all.
  CheckItem(m_SievingKind == 1 ? kDry : m_SievingKind == 2 ? kWet : kAll, true);
  UpdatePeriodText();
  return true;
}

void CStatistikDlg::ReadCustomerNames() {
  // Both are cleared together so that combo row i+1 keeps matching customerIds_[i], with row 0 the
  // no-restriction entry.
  customers_->clear();
  customerIds_.clear();
  customers_->addItem(QString::fromStdString(TranslateString(60602, "(keine Einschränkung auf einen Kunden)")));
  std::filesystem::path file = m_CustomerFile;
  // With no file given, kCustomerFileName in the application's data folder is used; without an app
  // the path stays empty.
  if (file.empty())
    if (const CPravikWinApp* app = GetApp()) file = app->m_Settings.m_DataFolder / kCustomerFileName;
  const CustomerFileContent content = LoadCustomerFile(file);
  // Any state but Read leaves only the no-restriction entry and disables the box, so OnOK sends no
  // customer ID.
  if (content.state != CustomerFileState::Read) {
    customers_->setEnabled(false);
    return;
  }
  for (const Customer& customer : content.customers) {
    // Customers without an ID get no row, which keeps names and IDs aligned.
    if (customer.id.empty()) continue;
    customers_->addItem(QString::fromStdString(customer.name));
    customerIds_.push_back(customer.id);
  }
  customers_->setCurrentIndex(0);
}

void CStatistikDlg::OnDateFromChanged() {
  // Moving the start past the end drags the end along; the end's signal is blocked so that
  // OnDateToChanged does not run in turn.
  if (first_->Date() > last_->Date()) {
    const QSignalBlocker block(last_);
    last_->SetDate(first_->Date());
  }
  UpdatePeriodText();
}

void CStatistikDlg::OnDateToChanged() {
  // The mirror of OnDateFromChanged: an end before the start pulls the start back, with the
  // start's signal blocked.
  if (last_->Date() < first_->Date()) {
    const QSignalBlocker block(first_);
    first_->SetDate(last_->Date());
  }
  UpdatePeriodText();
}

void CStatistikDlg::OnChooseWeek() {
  // Over this dialog, so that the window manager places it there.
  CKWwaehlenDlg picker(this);
  // The picker preselects the week that holds the current first day.
  picker.m_GivenDate = first_->Date();
  // Cancel, or no valid Monday, leaves both dates as they are.
  if (picker.DoModal() != IDOK || !picker.m_ChosenMonday.isValid()) return;
  // Both are blocked so that neither handler clamps halfway; Monday plus 6 days is that week's
  // Sunday.
  const QSignalBlocker blockFirst(first_);
  const QSignalBlocker blockLast(last_);
  first_->SetDate(picker.m_ChosenMonday);
  last_->SetDate(picker.m_ChosenMonday.addDays(6));
  UpdatePeriodText();
}

void CStatistikDlg::UpdatePeriodText() { SetItemText(kPeriodText, PeriodText(first_->Date(), last_->Date())); }

void CStatistikDlg::OnOK() {
  StatisticsChoices choices;
  choices.materialMode = m_MaterialMode;
  choices.materialId = m_MaterialId;
  choices.operatorAndPlant = m_OperatorAndPlant;
  choices.first = first_->Date();
  choices.last = last_->Date();
  choices.fixedFlags = m_FixedFlags;
  // Row i maps to customerIds_[i-1]; the bound check leaves customerId empty when no ID stands for
  // the row.
  const int index = customers_->currentIndex();
  if (index > 0 && index - 1 < static_cast<int>(customerIds_.size()))
    choices.customerId = customerIds_[static_cast<size_t>(index - 1)];
  // Written back so that the caller sees the choice; dry wins over wet, and neither means all.
  m_SievingKind = IsItemChecked(kDry) ? 1 : IsItemChecked(kWet) ? 2 : 0;
  choices.sievingKind = m_SievingKind;
  m_Result = FormatStatisticsSelection(choices);
  EndDialog(IDOK);
}

// ------------------------------------------------------------ CKWwaehlenDlg

CKWwaehlenDlg::CKWwaehlenDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::KWwaehlenDlg ui;
  ui.setupUi(this);
  SetItemText(platform::IDOK, TranslateString(66016, "Übernehmen"));
  years_ = ui.year;
  weeks_ = ui.weeks;
  connect(years_, &QComboBox::currentIndexChanged, this, [this] { OnYearChanged(); });
  connect(weeks_, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangeWeek(); });
  // A double click accepts at once; OnOK returns without closing when nothing is selected.
  connect(weeks_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

CKWwaehlenDlg::~CKWwaehlenDlg() = default;

bool CKWwaehlenDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  {
    const QSignalBlocker block(years_);
    years_->clear();
    // A week belongs to the year of its Thursday: the first days of January
    // lie in the last week of the year before, the last days of December
    // may lie in week 1 of the next year, which is listed then too.
    for (int year = CalendarWeekOf(platform::Today()).year; year >= 2010; --year) years_->addItem(QString::number(year));
    // The given date's week-year is preselected; a year not in the list gives -1, and the newest
    // year is used.
    const int given = m_GivenDate.isValid() ? years_->findText(QString::number(CalendarWeekOf(m_GivenDate).year)) : -1;
    years_->setCurrentIndex(given >= 0 ? given : 0);
  }
  // Called directly because the combo's signal was blocked while the year was set.
  OnYearChanged();
  return true;
}

void CKWwaehlenDlg::OnYearChanged() {
  weeks_->clear();
  QListWidgetItem* remembered = nullptr;
  for (const WeekEntry& entry : WeekList(years_->currentText().toInt(), platform::Today())) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.text), weeks_);
    // The week's Monday is kept on the item for OnOK to read.
    item->setData(Qt::UserRole, entry.monday);
    // The given date selects its week once, in the list it first appears in.
    if (m_GivenDate.isValid() && entry.monday <= m_GivenDate && m_GivenDate <= entry.monday.addDays(6)) {
      remembered = item;
      m_GivenDate = QDate();
    }
  }
  if (remembered) {
    weeks_->setCurrentItem(remembered);
    weeks_->scrollToItem(remembered);
  }
  // clear() dropped any selection, so OK's enabled state is refreshed.
  OnSelChangeWeek();
}

void CKWwaehlenDlg::OnSelChangeWeek() { EnableItem(IDOK, !weeks_->selectedItems().isEmpty()); }

void CKWwaehlenDlg::OnOK() {
  const QList<QListWidgetItem*> selected = weeks_->selectedItems();
  if (selected.isEmpty()) return;
  // The Monday stored on the first selected item becomes the result.
  m_ChosenMonday = selected.front()->data(Qt::UserRole).toDate();
  EndDialog(IDOK);
}
