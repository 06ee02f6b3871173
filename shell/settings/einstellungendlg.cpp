/*
 * Holds the general settings dialog, the new-record defaults dialog, and the commands that run
 * them or move the data folder. The general dialog edits a copy of the program settings: it builds
 * one grid row per pen at construction, fills the rows from LayoutTable in OnInitDialog and copies
 * the boxes back in OnOK. RunGeneralSettings saves that copy and reloads the application's
 * settings only after the file was written. ChooseDataFolder writes datapfad.dat, plus the plant's
 * own folder file when a plant is open, and then queues the main window's close.
 */
#include "shell/settings/einstellungendlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "i18n/translation.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/textfile.h"
#include "platform/uiseam.h"
#include "records/archive.h"
#include "records/matdef_file.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "services/customers/customerlist.h"
#include "services/pravikapp.h"
#include "shell/plants/werkauswahl.h"
#include "ui_einstellungenallgdlg.h"
#include "ui_einstellungendlg.h"

using platform::IDCANCEL;
using platform::IDOK;

namespace {

// The labels of the pen rows carry ids of their own, so that they are translated.
constexpr int kFirstPenLabelId = 60730;
// Text id of the message shown when a chosen folder holds no record file.
constexpr int kNoRecordFileTextId = 60720;

// Names the file that could not be written; every failed write below reports through it.
void ShowWriteFailure(const std::filesystem::path& file) {
  platform::ShowMessageBox(TranslateString(7303, "Die Datei kann nicht geschrieben werden:") + "\n" + file.string(),
                           platform::MB_OK | platform::MB_ICONSTOP);
}

// Falls back to the given default when there is no application object.
int Profile(const char* section, const char* key, int defaultValue) {
  CPravikWinApp* app = GetApp();
  return app ? app->GetProfileInt(section, key, defaultValue) : defaultValue;
}

// Reported by the command in its own words.
bool WriteProfile(const char* section, const char* key, int value) {
  CPravikWinApp* app = GetApp();
  // Returns false without an application, so a missing application counts as a failed write.
  return app && app->m_Settings.Profile().WriteInt(section, key, value);
}

}  // namespace

// ------------------------------------------------------------ the pen rows

const std::array<PenRowIds, 16>& PenRows() {
  // The rows are listed in grid order; each row's label id is kFirstPenLabelId plus its entry.
  static const std::array<PenRowIds, 16> rows = {{
      {0, 1537, 1066, 1021, 1028, "Diagrammgitter:"},
      {2, 1539, 1068, 1023, 1030, "WBS obere Grenzwertkurve:"},
      {3, 1540, 1069, 1024, 1031, "WBS Untere Grenzwertkurve:"},
      {4, 1541, 1070, 1025, 1032, "Datenkurve:"},
      {5, 1542, 1071, 1026, 1033, "Sieblinie:"},
      {6, 1543, 1072, 1027, 1034, "Werktypische Sieblinie:"},
      {7, 1544, 1073, 1035, 1036, "Grenzwerte def. Mat. (Pfeile):"},
      {8, 1545, 1074, 1037, 1038, "Grenzwerte Korngemische:"},
      {9, 1546, 1075, 1039, 1040, "Grenzwerte Gleisschotter:"},
      {10, 1547, 1076, 1041, 1042, "Sollwerte SDV:"},
      {11, 1548, 1077, 1043, 1044, "Grenzw. Linie 1"},
      {12, 1549, 1078, 1045, 1046, "Grenzw. Linie 2"},
      {13, 1550, 1079, 1047, 1048, "Grenzw. Linie 3"},
      {14, 1551, 1080, 1049, 1050, "Grenzw. Linie 4"},
      {15, 1552, 1081, 1051, 1052, "Grenzw. Linie 5"},
      {16, 1553, 1082, 1053, 1054, "Grenzw. Linie 6"},
  }};
  return rows;
}

void FillLineWidthCombo(QComboBox* combo, int selectedIndex) {
  if (!combo) return;
  combo->clear();
  const std::pair<int, const char*> items[] = {
      {5091, "dünn"}, {5092, "2-fach"}, {5093, "3-fach"}, {5094, "4-fach"}, {5095, "5-fach"}};
  // The item data runs from 1 to 5 and equals the width factor, while the index is the factor
  // minus one; factor 3, for example, is index 2.
  int data = 1;
  for (const auto& [id, german] : items) combo->addItem(QString::fromStdString(TranslateString(id, german)), data++);
  // A negative index, such as one from a stored factor of 0, selects the first item instead.
  combo->setCurrentIndex(selectedIndex < 0 ? 0 : selectedIndex);
}

void FillLineStyleCombo(QComboBox* combo, int selectedIndex) {
  if (!combo) return;
  combo->clear();
  int data = 0;
  for (const char* text : {"_______", "-------", ".......", "_._._._", "_.._.._"})
    combo->addItem(QString::fromLatin1(text), data++);
  combo->setCurrentIndex(selectedIndex);  // out of range: none
}

// ------------------------------------------------------------ CEinstellungenAllgDlg

CEinstellungenAllgDlg::CEinstellungenAllgDlg(const CProgrammEinstellungen& settings, QWidget* parent)
    : CpvDialog(kTemplateId, parent), m_Settings(settings) {
  Ui::EinstellungenAllgDlg ui;
  ui.setupUi(this);
  int row = 0;
  // Tab reads the rows as they stand: between the folders and the boxes below.
  std::vector<QWidget*> tabOrder{ui.chooseArchiveFolder};
  // Builds one grid row per pen: label, colour swatch, change button, width box and style box.
  // Each widget gets the control id by which the rest of the dialog finds it.
  for (const PenRowIds& pen : PenRows()) {
    auto* label = new QLabel(QString::fromUtf8(pen.label), this);
    platform::SetControlId(label, kFirstPenLabelId + pen.entry);
    auto* swatch = new QLabel(this);
    platform::SetControlId(swatch, pen.swatch);
    swatch->setFixedSize(48, 20);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    auto* change = new QPushButton(QString::fromUtf8("ändern"), this);
    platform::SetControlId(change, pen.change);
    // Not auto-default, so pressing Enter in the dialog does not trigger a change button.
    change->setAutoDefault(false);
    auto* width = new QComboBox(this);
    platform::SetControlId(width, pen.width);
    auto* style = new QComboBox(this);
    platform::SetControlId(style, pen.style);
    ui.rowsGrid->addWidget(label, row, 0);
    ui.rowsGrid->addWidget(swatch, row, 1);
    ui.rowsGrid->addWidget(change, row, 2);
    ui.rowsGrid->addWidget(width, row, 3);
    ui.rowsGrid->addWidget(style, row, 4);
    tabOrder.insert(tabOrder.end(), {change, width, style});
    ++row;
    // The entry is copied into each lambda so that each row's signals act on their own pen.
    const int entry = pen.entry;
    connect(change, &QPushButton::clicked, this, [this, entry] { OnChangeColour(entry); });
    // A change of width runs EnableStyleCombo again, since the style box is usable only at the
    // first width.
    connect(width, &QComboBox::currentIndexChanged, this, [this, entry] { OnWidthChanged(entry); });
  }
  tabOrder.insert(tabOrder.end(), {ui.hideReminder, ui.printLogo});
  platform::ChainTabOrder(tabOrder);
  connect(ui.chooseArchiveFolder, &QPushButton::clicked, this, [this] { OnBrowseArchiveFolder(); });
  connect(ui.chooseDataFolder, &QPushButton::clicked, this, [this] { OnChooseDataFolder(); });
  SetIconCommand(kIconCommand);
  // The copy's settings are read afresh before OnInitDialog shows them.
  m_Settings.LoadSettings();
}

CEinstellungenAllgDlg::~CEinstellungenAllgDlg() = default;

// Searches the rows one by one for the entry; returns null for an entry without a row, and every
// caller checks for that.
const PenRowIds* CEinstellungenAllgDlg::Row(int entry) const {
  for (const PenRowIds& row : PenRows())
    if (row.entry == entry) return &row;
  return nullptr;
}

QComboBox* CEinstellungenAllgDlg::WidthCombo(int entry) const {
  const PenRowIds* row = Row(entry);
  return row ? Item<QComboBox>(row->width) : nullptr;
}

QComboBox* CEinstellungenAllgDlg::StyleCombo(int entry) const {
  const PenRowIds* row = Row(entry);
  return row ? Item<QComboBox>(row->style) : nullptr;
}

bool CEinstellungenAllgDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  SetItemText(kDataFolder, m_Settings.m_DataFolder.string());
  SetItemText(kArchiveFolder, m_Settings.m_ArchiveFolder);
  CheckItem(kHideReminder, m_Settings.m_NoDatasaveInfo != 0);
  CheckItem(kPrintLogo, m_Settings.m_PrintLogo != 0);
  for (const PenRowIds& row : PenRows()) {
    const LayoutEntry& pen = m_Settings.LayoutTable[static_cast<size_t>(row.entry)];
    FillLineWidthCombo(WidthCombo(row.entry), pen.widthFactor - 1);
    FillLineStyleCombo(StyleCombo(row.entry), pen.style);
    EnableStyleCombo(row.entry);
    ShowSwatch(row.entry);
  }
  return true;
}

void CEinstellungenAllgDlg::EnableStyleCombo(int entry) {
  if (entry < 0 || entry >= kLayoutEntryCount) return;
  QComboBox* width = WidthCombo(entry);
  QComboBox* style = StyleCombo(entry);
  // The style box is enabled only while the thinnest width (index 0) is chosen; a box with no
  // selection also disables it.
  if (width && style) style->setEnabled(width->currentIndex() == 0);
}

void CEinstellungenAllgDlg::OnWidthChanged(int entry) { EnableStyleCombo(entry); }

void CEinstellungenAllgDlg::ShowSwatch(int entry) {
  const PenRowIds* row = Row(entry);
  QLabel* swatch = row ? Item<QLabel>(row->swatch) : nullptr;
  if (!swatch) return;
  // The swatch shows the colour held in the settings copy, split into its red, green and blue
  // parts.
  const platform::ColorRef c = m_Settings.LayoutTable[static_cast<size_t>(entry)].color;
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c)));
  swatch->setPalette(palette);
  swatch->update();
}

platform::ColorRef CEinstellungenAllgDlg::SwatchColour(int entry) const {
  const PenRowIds* row = Row(entry);
  QLabel* swatch = row ? Item<QLabel>(row->swatch) : nullptr;
  // Returns 0 when the row or its swatch label cannot be found.
  if (!swatch) return 0;
  const QColor c = swatch->palette().color(QPalette::Window);
  return platform::RGB(c.red(), c.green(), c.blue());
}

void CEinstellungenAllgDlg::OnChangeColour(int entry) {
  if (!Row(entry)) return;
  LayoutEntry& pen = m_Settings.LayoutTable[static_cast<size_t>(entry)];
  // A cancelled colour dialog gives no value and leaves the pen unchanged.
  if (const auto chosen = platform::ChooseColor(pen.color)) {
    pen.color = *chosen;
    ShowSwatch(entry);
  }
}

void CEinstellungenAllgDlg::OnBrowseArchiveFolder() {
  platform::FolderDialogRequest request;
  request.start = m_Settings.m_ArchiveFolder;
  if (const auto folder = platform::ChooseFolder(request)) {
    m_Settings.m_ArchiveFolder = folder->string();
    // Only the folder: boxes the user changed keep what they show.
    SetItemText(kArchiveFolder, m_Settings.m_ArchiveFolder);
    TellSharedArchiveFolder(m_Settings.m_ArchiveFolder);
  }
}

void CEinstellungenAllgDlg::TellSharedArchiveFolder(const std::string& folder) {
  const CPravikWinApp* app = GetApp();
  if (!app || folder.empty()) return;
  // SharedArchiveFolderText decides whether a warning is due; an empty text means none is shown.
  const std::string text = SharedArchiveFolderText(folder, OtherPlantsArchivingIn(folder, app->PlantIdentity));
  if (text.empty()) return;
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONWARNING, TranslateString(5200, "Archivierung"));
}

void CEinstellungenAllgDlg::OnChooseDataFolder() {
  CPravikWinApp* app = GetApp();
  if (!app) return;
  // The main window is the parent's top-level window, which ChooseDataFolder closes after a move.
  QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
  // The move ends the program; nothing else of this dialog is kept.
  if (ChooseDataFolder(*app, mainWindow) == DataFolderMove::Moved) EndDialog(IDCANCEL);
}

void CEinstellungenAllgDlg::OnOK() {
  // The archive folder is taken from its box, so a path typed after browsing wins.
  m_Settings.m_ArchiveFolder = GetItemText(kArchiveFolder);
  m_Settings.m_NoDatasaveInfo = IsItemChecked(kHideReminder) ? 1 : 0;
  m_Settings.m_PrintLogo = IsItemChecked(kPrintLogo) ? 1 : 0;
  for (const PenRowIds& row : PenRows()) {
    LayoutEntry& pen = m_Settings.LayoutTable[static_cast<size_t>(row.entry)];
    // A box without a selection (a value the file held out of range) keeps the value.
    if (QComboBox* width = WidthCombo(row.entry); width && width->currentIndex() >= 0)
      pen.widthFactor = width->currentData().toInt();
    if (QComboBox* style = StyleCombo(row.entry); style && style->currentIndex() >= 0)
      pen.style = style->currentData().toInt();
  }
  EndDialog(IDOK);
}

// ------------------------------------------------------------ new records

NewRecordDefaults LoadNewRecordDefaults() {
  NewRecordDefaults values;
  // These keys and defaults must match the ones CNeuDlg reads when it creates a record.
  values.curveShape = Profile("Siebungen", "defaultKurvenverlauf", 0);
  values.sievingKind = Profile("Siebungen", "defaultTrockenNass", 0);
  values.sumMode = Profile("Siebungen", "defaultSummenmodus", 0);
  // This is the only value whose default is 1.
  values.crushedMode = Profile("Bruchflaechigkeit", "BrechnungModus", 1);
  return values;
}

bool SaveNewRecordDefaults(const NewRecordDefaults& values) {
  bool ok = WriteProfile("Siebungen", "defaultKurvenverlauf", values.curveShape);
  // Every write is attempted even after an earlier one fails; ok ends up false if any of them
  // failed.
  ok = WriteProfile("Siebungen", "defaultTrockenNass", values.sievingKind) && ok;
  ok = WriteProfile("Siebungen", "defaultSummenmodus", values.sumMode) && ok;
  return WriteProfile("Bruchflaechigkeit", "BrechnungModus", values.crushedMode) && ok;
}

namespace {

// The radio pairs of dialog 600: the control of value 0 and of value 1.
struct RadioPair {
  int first;
  int second;
  // Member pointer to the NewRecordDefaults field that the pair sets.
  int NewRecordDefaults::*value;
};
constexpr RadioPair kRadioPairs[] = {
    {CEinstellungenDlg::kCurveSmooth, CEinstellungenDlg::kCurvePolygon, &NewRecordDefaults::curveShape},
    {CEinstellungenDlg::kSievingDry, CEinstellungenDlg::kSievingWet, &NewRecordDefaults::sievingKind},
    {CEinstellungenDlg::kCrushedOne, CEinstellungenDlg::kCrushedSeveral, &NewRecordDefaults::crushedMode},
};

}  // namespace

CEinstellungenDlg::CEinstellungenDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  Ui::EinstellungenDlg ui;
  ui.setupUi(this);
  // The two radio pairs of one group box are separate choices.
  for (const RadioPair& pair : kRadioPairs) {
    // Each pair gets its own exclusive group, so checking one button clears only its partner.
    auto* group = new QButtonGroup(this);
    group->addButton(Item<QRadioButton>(pair.first));
    group->addButton(Item<QRadioButton>(pair.second));
  }
  SetIconCommand(kIconCommand);
}

CEinstellungenDlg::~CEinstellungenDlg() = default;

bool CEinstellungenDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  // Sum mode is a single check box; any nonzero value checks it.
  CheckItem(kSumMode, m_Values.sumMode != 0);
  for (const RadioPair& pair : kRadioPairs) {
    const int value = m_Values.*pair.value;
    // A stored value other than 0 or 1 leaves both buttons unchecked, which OnOK takes as no
    // choice.
    CheckItem(pair.first, value == 0);
    CheckItem(pair.second, value == 1);
  }
  return true;
}

void CEinstellungenDlg::OnOK() {
  m_Values.sumMode = IsItemChecked(kSumMode) ? 1 : 0;
  // A pair without a choice (a stored value other than 0 and 1) keeps the value.
  for (const RadioPair& pair : kRadioPairs) {
    if (IsItemChecked(pair.first)) m_Values.*pair.value = 0;
    else if (IsItemChecked(pair.second)) m_Values.*pair.value = 1;
  }
  EndDialog(IDOK);
}

// ------------------------------------------------------------ commands

std::vector<std::string> PlantFilesLeftBehind(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct PlantFile {
    std::filesystem::path name;
    int textId;
    const char* what;
  };
  // The plant's files and folders besides data.db, named relative to the data folder.
  const PlantFile files[] = {
      {kCustomerFileName, 64910, "Kunden"},
      {MaterialDefFilePath({}), 64911, "Materialdefinitionen"},
      {"pravik.ini", 64912, "Einstellungen"},
      {"unterschriften", 64913, "Unterschriften"},
      {"misch", 64914, "Mischungen"},
  };
  // A file, or a folder with something in it.
  auto holds = [](const std::filesystem::path& path) {
    std::error_code ec;
    // A folder counts only when it can be listed and is not empty; an error while listing counts
    // as empty.
    if (platform::FolderExists(path)) return !std::filesystem::is_empty(path, ec) && !ec;
    return platform::FileExists(path);
  };
  std::vector<std::string> left;
  for (const PlantFile& file : files)
    if (holds(from / file.name) && !holds(to / file.name))
      left.push_back(file.name.string() + " (" + TranslateString(file.textId, file.what) + ")");
  return left;
}

DataFolderMove ChooseDataFolder(CPravikWinApp& app, QWidget* mainWindow) {
  const std::filesystem::path current = app.m_Settings.m_DataFolder;
  // An open plant's folder stands in the program folder: where only the
  // administrator can write it, the user is told before choosing.
  const bool plantOpen = !app.PlantIdentity.plantKey.empty();
  // Checked before the file dialog, so the user does not pick a folder that could not then be
  // stored for the plant.
  if (plantOpen && PlantFolderNeedsAdministrator(app.m_Settings.m_ProgramFolder, app.PlantIdentity.plantKey)) {
    platform::ShowMessageBox(PlantFolderAdministratorText(app.m_Settings.m_ProgramFolder, app.PlantIdentity.plantName),
                             platform::MB_OK | platform::MB_ICONWARNING);
    return DataFolderMove::NeedsAdministrator;
  }
  platform::FileDialogRequest request;
  // Save mode without an overwrite prompt lets the user pick an existing data.db without being
  // asked to replace it.
  request.save = true;
  request.title = TranslateString(5411, "Bitte den Datenordner mit der Datei data.db auswählen");
  request.filter = TranslateString(5410, "Pravik Datenbankdatei") + " (data.db)|data.db||";
  request.folder = current;
  request.file_name = kRecordFileName;
  request.overwrite_prompt = false;
  const auto chosen = platform::ChooseFile(request);
  if (!chosen) return DataFolderMove::Cancelled;

  // Only the chosen file's folder is used; the file name itself is dropped.
  const std::filesystem::path folder = chosen->parent_path();
  // An empty parent, or a root such as / or C:\, is refused.
  if (folder.empty() || folder == folder.root_path()) {
    platform::ShowMessageBox(TranslateString(63506, "Der oberste Ordner des Dateisystems kann nicht Datenordner sein;\n"
                                                    "bitte wählen Sie data.db in einem Unterordner.\n"
                                                    "Der Datenordner wird nicht geändert.") +
                                 "\n" + chosen->string(),
                             platform::MB_OK | platform::MB_ICONWARNING);
    return DataFolderMove::Unchanged;
  }
  // Choosing the folder already in use is no move.
  if (SameFolder(folder, current)) return DataFolderMove::Unchanged;
  // A folder the next start would refuse cannot be chosen.
  if (!HoldsRecordFile(folder)) {
    platform::ShowMessageBox(TranslateString(kNoRecordFileTextId,
                                             "Der gewählte Ordner enthält keine Datei data.db.\n"
                                             "Der Datenordner wird nicht geändert.") +
                                 "\n" + folder.string(),
                             platform::MB_OK | platform::MB_ICONWARNING);
    return DataFolderMove::NoRecordFile;
  }
  // Only the record file is chosen: what else belongs to the plant is named.
  std::string question;
  if (const std::vector<std::string> left = PlantFilesLeftBehind(current, folder); !left.empty()) {
    question = TranslateString(64916,
                               "Zum Werk gehören außer data.db auch diese Dateien des bisherigen Datenordners\n%s\n"
                               "die im neuen Ordner fehlen:");
    StrReplace(question, "%s", current.string(), false);
    for (const std::string& file : left) question += "\n    " + file;
    std::string copy = TranslateString(64917,
                                       "Kopieren Sie sie mit in den neuen Ordner\n%s\nbevor Sie das Programm wieder "
                                       "starten; sonst fehlen sie dort.");
    StrReplace(copy, "%s", folder.string(), false);
    question += "\n" + copy + "\n\n";
  }
  question += TranslateString(5412, "Neuen Datenpfad einstellen und Programm beenden ?");
  // Any answer other than Yes leaves every file untouched.
  if (platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return DataFolderMove::Declined;

  // The next start reads "datapfad.dat"; with a plant open, its plant
  // selection first copies the plant's own file over it, so both change.
  const PlantSelection plants(app.m_Settings.m_ProgramFolder);
  // DataFolderState gives the datapfad.dat that is written: the program folder's file or the
  // user's copy.
  const platform::ProgramFolderFile dataFile = plants.DataFolderState();
  const std::string line = folder.string() + "\n";
  auto failed = [](const std::filesystem::path& file) {
    ShowWriteFailure(file);
    return DataFolderMove::WriteFailed;
  };
  // Only kept to put back: what cannot be read here is told by the write.
  const std::filesystem::path target = dataFile.Target();
  // Read before writing so the old content can be put back if the plant file fails; when there was
  // no file, it is deleted instead.
  const std::optional<std::string> before = platform::ReadFileBytes(target, platform::FileKind::kSmall, nullptr, false);
  if (!dataFile.Write(line)) return failed(target);
  if (plantOpen) {
    const std::filesystem::path plantFile = plants.PlantFolderFile(app.PlantIdentity.plantKey);
    // The selection folder is created first, since the plant's file lies inside it.
    platform::CreateFolder(plants.SelectionFolder());
    if (!platform::WriteTextFile(plantFile, line)) {
      // Half a move would be undone at the next start anyway: put it back.
      if (before) platform::WriteFileAtomic(target, *before);
      else platform::DeleteFile(target);
      return failed(plantFile);
    }
  }
  // The close is queued, so it runs only after this call and the settings dialog have returned.
  if (mainWindow) QMetaObject::invokeMethod(mainWindow, "close", Qt::QueuedConnection);
  return DataFolderMove::Moved;
}

bool RunGeneralSettings(CPravikWinApp& app, QWidget* parent) {
  // A non-empty text means the settings cannot be read now, so the dialog is not shown.
  if (const std::string away = SettingsUnreadableText(app.m_Settings); !away.empty()) {
    platform::ShowMessageBox(away, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  CEinstellungenAllgDlg dialog(app.m_Settings, parent);
  // Cancel discards the copy; the application's settings are never touched.
  if (dialog.DoModal() != IDOK) return false;
  // Settings that did not reach the file are not taken: the next start
  // would not have them either.
  if (!dialog.m_Settings.SaveSettings()) {
    ShowWriteFailure(dialog.m_Settings.m_IniPath);
    return false;
  }
  // The application reloads from the file just written, so it holds exactly what was saved.
  app.m_Settings.LoadSettings();
  return true;
}

bool RunNewRecordSettings(QWidget* parent) {
  // Read while the data folder is away, the defaults would show as its
  // settings, and OK would write them once it is back.
  if (const CPravikWinApp* app = GetApp())
    if (const std::string away = SettingsUnreadableText(app->m_Settings); !away.empty()) {
      platform::ShowMessageBox(away, platform::MB_OK | platform::MB_ICONWARNING);
      return false;
    }
  CEinstellungenDlg dialog(parent);
  // The dialog starts from the stored defaults; OK writes all four back, even those left
  // unchanged.
  dialog.m_Values = LoadNewRecordDefaults();
  if (dialog.DoModal() != IDOK) return false;
  if (!SaveNewRecordDefaults(dialog.m_Values)) {
    if (const CPravikWinApp* app = GetApp()) ShowWriteFailure(app->m_Settings.m_IniPath);
    return false;
  }
  return true;
}
