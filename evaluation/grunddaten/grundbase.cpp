/*
 * Base of the basic-data dialogs. It keeps the control ids of the concrete dialog and a takeover
 * kind, and from them a takeover file per computer. On init it offers the values last confirmed
 * through that file, fills two recent-entry lists from the profile and the customer list from the
 * application, and sets field lengths, accepted date years and accessible names. The exchange
 * helpers move values between the controls and BasicDataCommon, towards the values when save is
 * true. OnOK stores the record, the recent lists and the takeover file, then closes the dialog.
 * OnTakeover applies the file over the fields after asking.
 */
#include "evaluation/grunddaten/grundbase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QDate>
#include <QTime>

#include "controls/recentcombobox.h"
#include "evaluation/grunddaten/grundcontrols.h"
#include "i18n/translation.h"
#include "platform/datetimectrl.h"
#include "platform/mnemonics.h"
#include "platform/textfile.h"
#include "platform/uiseam.h"
#include "records/archive.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"

namespace {

// Profile section that holds both recent lists, each under its own key.
constexpr char kRecentSection[] = "comboeintraege";

std::filesystem::path DataFolder() {
  CPravikWinApp* app = GetApp();
  // Without an application the folder is an empty path.
  return app ? app->m_Settings.m_DataFolder : std::filesystem::path();
}

}  // namespace

CGrundBase::CGrundBase(int templateId, const GrundControlIds& ids, TakeoverKind kind, QWidget* parent)
    : CpvDialog(templateId, parent), ids_(ids), kind_(kind) {
  // Built once, from the data folder, this computer's name and the kind. Reading and writing later
  // use only this path.
  m_TakeoverPath = TakeoverFilePath(DataFolder(), GetLocalComputerName(), kind);
}

void CGrundBase::WireButtons() {
  // A button missing from the template is skipped, so only the buttons present are wired.
  const std::pair<int, void (CGrundBase::*)()> handlers[] = {
      {kChooseSignature, &CGrundBase::OnChooseSignature},
      {kClearSignature, &CGrundBase::OnClearSignature},
      {kTakeover, &CGrundBase::OnTakeover}};
  for (const auto& [id, handler] : handlers)
    if (auto* button = Item<QAbstractButton>(id))
      connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
}

CGrundBase::~CGrundBase() = default;

const CustomerMap& CGrundBase::Customers() const {
  // A static empty map gives a reference that stays valid when there is no application.
  static const CustomerMap none;
  CPravikWinApp* app = GetApp();
  return app ? app->CustomerNameMap : none;
}

void CGrundBase::AfterInitDialog() {
  CpvDialog::AfterInitDialog();
  // Letters are given after the base has finished its own setup.
  platform::GiveFieldsLetters(this);
}

bool CGrundBase::OnInitDialog() {
  CpvDialog::OnInitDialog();
  // The takeover offers the basic data last confirmed here, unless they are this record's own.
  std::optional<TakeoverFile> file;
  // A missing or unreadable file leaves file empty; TakeoverButtonText then decides about the
  // caption with this record's test number.
  if (const std::optional<std::string> text = platform::ReadTextFile(m_TakeoverPath)) file = ParseTakeoverFile(*text);
  const std::optional<std::string> caption =
      TakeoverButtonText(file, m_pVersuch ? m_pVersuch->GetValue(basicpart::kTestNumber) : std::string());
  if (caption) {
    // An eliding button keeps the full caption so it can shorten it to fit; any other button gets
    // the text as it is.
    if (auto* button = Item<CElidedButton>(kTakeover)) button->SetFullText(QString::fromStdString(*caption));
    else SetItemText(kTakeover, *caption);
  }
  // With no caption the takeover button is disabled.
  EnableItem(kTakeover, caption.has_value());

  FillRecentList(ids_.testedBy, "geprueftdurch");
  FillRecentList(ids_.sampledBy, "entnahmedurch");
  FillCustomers();
  // The length is set only on a combo box that has a line edit.
  if (auto* testedBy = Item<QComboBox>(ids_.testedBy); testedBy && testedBy->lineEdit())
    platform::SetTextLength(testedBy->lineEdit(), kTestedByLength);
  if (auto* sampledBy = Item<QComboBox>(ids_.sampledBy); sampledBy && sampledBy->lineEdit())
    platform::SetTextLength(sampledBy->lineEdit(), kSampledByLength);
  SetFixedFont(kReportRemark);
  // A sampling date decides the archive month: a typed one must lie in a year the archive takes.
  if (auto* sampling = Item<platform::DateTimeCtrl>(ids_.samplingDate))
    sampling->SetTypedYears({kFirstArchiveYear, kLastArchiveYear});
  // The time fields have no label of their own: a refused time names its field.
  if (QWidget* time = GetDlgItem(ids_.testTime))
    time->setAccessibleName(QString::fromStdString(TranslateString(69562, "Uhrzeit der Prüfung")));
  if (QWidget* time = GetDlgItem(ids_.samplingTime))
    time->setAccessibleName(QString::fromStdString(TranslateString(69563, "Uhrzeit der Entnahme")));
  return true;
}

void CGrundBase::FillCustomers() {
  auto* combo = Item<QComboBox>(kCustomer);
  if (!combo) return;
  // The list is rebuilt each time, with each customer's id as item data.
  combo->clear();
  for (const Customer& customer : SortedCustomers(Customers()))
    combo->addItem(QString::fromStdString(customer.name), QString::fromStdString(customer.id));
  // Nothing is chosen until ExchangeCommon selects the record's customer.
  combo->setCurrentIndex(-1);
}

void CGrundBase::FillRecentList(int id, const char* key) {
  CPravikWinApp* app = GetApp();
  if (auto* combo = Item<CRecentComboBox>(id); combo && app)
    combo->FillRecentList(app->GetProfileString(kRecentSection, key));
}

void CGrundBase::StoreRecentList(int id, const char* key) {
  CPravikWinApp* app = GetApp();
  // The lists are written back only from OnOK, so Cancel leaves the profile as it was.
  if (auto* combo = Item<QComboBox>(id); combo && app) app->WriteProfileString(kRecentSection, key, GetRecentList(combo));
}

void CGrundBase::SetBasicDataTitle(int textId, const std::string& testNumber) {
  setWindowTitle(QString::fromStdString(TranslateString(textId, "Grunddaten    Prüf-Nr.: ") + testNumber));
}

void CGrundBase::ExchangeText(int id, std::string& value, bool save) {
  // With save the control's text goes into value; otherwise value is shown in the control.
  if (save) value = GetItemText(id);
  else SetItemText(id, value);
}

void CGrundBase::ExchangeDateTime(int dateId, int timeId, BasicDateTime& value, bool save) {
  auto* date = Item<platform::DateTimeCtrl>(dateId);
  auto* time = Item<platform::DateTimeCtrl>(timeId);
  // A missing date or time control leaves value unchanged.
  if (!date || !time) return;
  if (save) {
    const QDate d = date->Date();
    value.year = d.year();
    value.month = d.month();
    value.day = d.day();
    value.timeSet = time->IsChecked();
    // An unchecked time is stored as 00:00:00 with timeSet false.
    const QTime t = value.timeSet ? time->Time() : QTime(0, 0);
    value.hour = t.hour();
    value.minute = t.minute();
    value.second = t.second();
  } else {
    date->SetDate(QDate(value.year, value.month, value.day));
    // An unset time shows midnight and an unchecked box.
    time->SetTime(value.timeSet ? QTime(value.hour, value.minute, value.second) : QTime(0, 0));
    time->SetChecked(value.timeSet);
  }
}

void CGrundBase::ExchangeCommon(BasicDataCommon& d, bool save) {
  if (save) d.statistics = IsItemChecked(kStatistics);
  else CheckItem(kStatistics, d.statistics);
  ExchangeDateTime(ids_.testDate, ids_.testTime, d.testDate, save);
  ExchangeDateTime(ids_.samplingDate, ids_.samplingTime, d.samplingDate, save);
  ExchangeText(ids_.testedBy, d.testedBy, save);
  ExchangeText(ids_.sampledBy, d.sampledBy, save);
  ExchangeText(kInternalRemark, d.internalRemark, save);
  ExchangeText(kReportRemark, d.reportRemark, save);
  ExchangeText(kSignature, d.signaturePath, save);
  if (auto* combo = Item<QComboBox>(kCustomer)) {
    if (save) {
      // With no item chosen the id is empty.
      d.customerId = combo->currentIndex() >= 0 ? combo->currentData().toString().toStdString() : std::string();
    } else {
      // An empty id, or one no item carries (findData gives -1), leaves no customer chosen.
      combo->setCurrentIndex(d.customerId.empty() ? -1 : combo->findData(QString::fromStdString(d.customerId)));
    }
  }
}

void CGrundBase::OnOK() {
  // Without a record, or in read-only mode, OK does nothing and the dialog stays open.
  if (!m_pVersuch || IsReadOnly()) return;
  // The controls go into the members first, because StoreValues writes those members into the
  // record.
  DoDataExchange(true);
  m_Status = StoreValues(*m_pVersuch);
  StoreRecentList(ids_.testedBy, "geprueftdurch");
  StoreRecentList(ids_.sampledBy, "entnahmedurch");
  // The takeover file is a convenience: when it cannot be written, the
  // record is stored all the same and the file keeps what it had.
  m_TakeoverValues = TakeoverValues(*m_pVersuch, kind_);
  platform::WriteTextFile(m_TakeoverPath, FormatTakeoverFile({m_pVersuch->GetValue(basicpart::kTestNumber), m_TakeoverValues}));
  EndDialog(platform::IDOK);
}

void CGrundBase::OnChooseSignature() {
  platform::FileDialogRequest request;
  request.title = TranslateString(60910, "Unterschriften-Bitmap auswählen");
  request.folder = DataFolder() / "unterschriften";
  // The file dialog's name filters match in any letter case ("WEISS.BMP").
  request.filter = TranslateString(60911, "Windows-Bitmap") + " (*.bmp)|*.bmp||";
  request.default_extension = "bmp";
  if (const std::optional<std::filesystem::path> chosen = platform::ChooseFile(request))
    SetItemText(kSignature, std::filesystem::absolute(*chosen).lexically_normal().string());
}

void CGrundBase::OnClearSignature() { SetItemText(kSignature, ""); }

void CGrundBase::OnTakeover() {
  const int answer = platform::ShowMessageBox(
      TranslateString(5212, "Achtung: Schon erfolgte Eingaben werden überschrieben.\nTrotzdem Daten übernehmen?"),
      platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, TranslateString(5213, "Datenübernahme"));
  // No and Cancel both leave every field as it is.
  if (answer != platform::IDYES) return;
  const std::optional<std::string> text = platform::ReadTextFile(m_TakeoverPath);
  const std::optional<TakeoverFile> file = text ? ParseTakeoverFile(*text) : std::nullopt;
  // With no file, an unreadable one, or one without values, nothing changes.
  if (!file || file->values.empty()) return;
  // The controls are read into the members first, so fields that the takeover does not set keep
  // what was typed when shown again.
  DoDataExchange(true);
  ApplyTakeover(*file);
  DoDataExchange(false);
}
