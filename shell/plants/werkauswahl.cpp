/*
 * Keeps the list of plants from werk.dat in the program folder, the data folder each plant uses,
 * and a small key/value map holding the user's row order and last openings. The plant list is
 * decoded from CP1252 or UTF-8 and parsed into WERKDATEN rows; AppendPlantLine extends it in the
 * file's own encoding and line ends. PlantSelection loads the list, the map and the folders in
 * Load, reorders and sorts its rows, writes a plant's folder file and datapfad.dat in
 * SetDataFolder and Open, and writes the map back through SaveConfigMap or SaveOnClose. The map is
 * stored as one line: pairs are joined by the euro sign, and key and value by the degree sign.
 */
#include "shell/plants/werkauswahl.h"

#include <QDateTime>
#include <QString>
#include <algorithm>

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/filerefusal.h"
#include "records/strutil.h"

namespace fs = std::filesystem;

namespace {

const std::string kGrad = platform::Cp1252Char(0xB0);  // "°"
const std::string kEuro = platform::Cp1252Char(0x80);  // "€"
// This map key holds the saved row order, as plant keys joined by commas.
constexpr char kOrderKey[] = "REIHENFOLGE";
// The key of a plant's last opening is this prefix plus the plant key: plant AB has LASTLAUNCH_AB.
constexpr char kLaunchPrefix[] = "LASTLAUNCH_";

// Blanks, tabs and line ends are stripped from the end only; leading white space stays.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

// The first line of a text file, white space at its end removed; nullopt
// when the file does not read. An administrator writes these files by hand,
// maybe in UTF-8.
std::optional<std::string> FirstLine(const fs::path& file) {
  auto lines = platform::ReadEditedTextLines(file);
  if (!lines) return std::nullopt;
  // An empty file reads as an empty line, not as nullopt.
  return TrimRight(lines->empty() ? std::string() : lines->front());
}

// The pairs of a "configmap.dat" (its first line) into the map; nothing when
// it does not read.
void ReadMapFile(const fs::path& file, ConfigMap& map) {
  // Only the first line counts, and it is read without the edited-text decoding that FirstLine
  // uses.
  if (auto text = platform::ReadTextFile(file)) {
    const auto lines = platform::SplitLines(*text);
    if (!lines.empty()) TextToMap(lines.front(), map);
  }
}

// A plant's file of the plant selection, inside the program folder.
fs::path PlantFolderFileName(const std::string& key) {
  // This is a relative path that callers put under a program folder: key AB gives AB_datapfad.dat
  // in the selection folder.
  return fs::path(kPlantSelectionFolder) / (key + "_datapfad.dat");
}

}  // namespace

std::string WERKDATEN::SortText(int column) const {
  switch (column) {
    case 0: return plantKey;
    case 1: return plantName;
    case 2: return operatorName;
    case 3: return lastLaunch;
    case 4: return dataFolder;
    default: return {};
  }
}

// --- ConfigMap

std::string ConfigMap::Get(const std::string& key) const {
  // A linear search; a missing key gives empty text, so Has is what tells a missing key from an
  // empty value.
  for (const auto& [k, v] : pairs_)
    if (k == key) return v;
  return {};
}

bool ConfigMap::Has(const std::string& key) const {
  return std::any_of(pairs_.begin(), pairs_.end(), [&](const auto& p) { return p.first == key; });
}

// An existing key has its value replaced in place, so keys keep the order they were first set in;
// a new key goes at the end.
void ConfigMap::Set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : pairs_)
    if (k == key) {
      v = value;
      return;
    }
  pairs_.emplace_back(key, value);
}

std::string MapToText(const ConfigMap& map) {
  // Both separators become blanks inside keys and values, so no text can split a pair, or a key
  // from its value.
  auto clean = [](std::string text) {
    StrReplace(text, kGrad, " ");
    StrReplace(text, kEuro, " ");
    return text;
  };
  std::string text;
  for (const auto& [key, value] : map.Pairs()) {
    // The euro sign goes between pairs and the degree sign between key and value: {A,1} and {B,2}
    // give A°1€B°2.
    if (!text.empty()) text += kEuro;
    text += clean(key) + kGrad + clean(value);
  }
  return text;
}

void TextToMap(std::string_view input, ConfigMap& map) {
  // Only the line end goes: a blank at the end belongs to the last value.
  std::string text(input);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  for (int i = 0;; ++i) {
    // Reading stops at the first empty piece, so with two euro signs in a row the pairs after them
    // are not read.
    const std::string piece = StrGetFieldS(text, kEuro, i);
    if (piece.empty()) break;
    const auto at = piece.find(kGrad);
    // A piece without a degree sign is skipped, and the first degree sign splits key from value;
    // Set makes a repeated key keep its last value.
    if (at == std::string::npos) continue;
    map.Set(piece.substr(0, at), piece.substr(at + kGrad.size()));
  }
}

// --- plant list

std::vector<WERKDATEN> ParsePlantList(std::string_view text) {
  std::vector<WERKDATEN> plants;
  for (const std::string& raw : platform::SplitLines(text)) {
    // Trailing white space is cut from the whole line before splitting, so it never reaches the
    // operator name.
    const std::string line = TrimRight(raw);
    WERKDATEN plant;
    plant.plantKey = StrGetField(line, '|', 0);
    plant.plantNumber = StrGetField(line, '|', 1);
    plant.plantName = StrGetField(line, '|', 2);
    plant.operatorNumber = StrGetField(line, '|', 3);
    plant.operatorName = StrGetField(line, '|', 4);
    // Lines without a plant key, blank lines among them, are skipped.
    if (plant.plantKey.empty()) continue;
    // A key given twice would share one data folder: the first plant keeps it.
    const bool seen = std::any_of(plants.begin(), plants.end(),
                                  [&](const WERKDATEN& p) { return p.plantKey == plant.plantKey; });
    if (!seen) plants.push_back(std::move(plant));
  }
  return plants;
}

std::string FormatPlantLine(const WERKDATEN& plant) {
  return plant.plantKey + "|" + plant.plantNumber + "|" + plant.plantName + "|" + plant.operatorNumber + "|" +
         plant.operatorName;
}

fs::path PlantListPath(const fs::path& programFolder) { return programFolder / "werk.dat"; }

namespace {

PlantListFile RefusedPlantList(const fs::path& file, const std::string& reason) {
  PlantListFile list;
  list.state = PlantListState::kRefused;
  list.refusal = TranslateString(64900, "Die Liste der Werke\n%s\nwird nicht gelesen:");
  StrReplace(list.refusal, "%s", file.string(), false);
  list.refusal += "\n" + reason;
  return list;
}

}  // namespace

PlantListFile ParsePlantListFile(std::string_view bytes, const fs::path& file) {
  platform::EditedTextRefusal why;
  const std::optional<platform::DetectedText> decoded = platform::DecodeEditedText(bytes, &why);
  // A file that decodes neither way is refused: with the specific reason when the refusal is
  // kNotCp1252, and with a general one otherwise.
  if (!decoded)
    return RefusedPlantList(file, why.kind == platform::EditedTextRefusal::Kind::kNotCp1252
                                      ? EditedTextRefusalText(why)
                                      : TranslateString(64901, "Sie ist weder in Codepage 1252 noch in UTF-8 geschrieben."));
  PlantListFile list;
  list.state = PlantListState::kRead;
  list.plants = ParsePlantList(decoded->text);
  // The raw bytes and the encoding are kept so that AppendPlantLine can extend the file as it was
  // written.
  list.bytes = std::string(bytes);
  list.encoding = decoded->encoding;
  return list;
}

PlantListFile ReadPlantListFile(const fs::path& programFolder) {
  const fs::path file = PlantListPath(programFolder);
  // A missing werk.dat gives a default list with no plants, not a refusal.
  if (!platform::PathTaken(file)) return {};
  const std::optional<std::string> bytes = platform::ReadFileBytes(file, platform::FileKind::kSmall, nullptr, false);
  if (!bytes) return RefusedPlantList(file, TranslateString(64903, "Die Datei kann nicht gelesen werden."));
  return ParsePlantListFile(*bytes, file);
}

std::vector<WERKDATEN> ReadPlantList(const fs::path& programFolder) { return ReadPlantListFile(programFolder).plants; }

std::string AppendPlantLine(const PlantListFile& file, const WERKDATEN& plant) {
  const std::string line = FormatPlantLine(plant);
  std::string bytes = file.bytes;
  // The file's own line ends: LF only when it has LF and no CR LF, CR alone
  // when it has CR and no LF.
  const bool lf = bytes.find('\n') != std::string::npos && bytes.find("\r\n") == std::string::npos;
  const bool cr = bytes.find('\n') == std::string::npos && bytes.find('\r') != std::string::npos;
  // Any other case gets CR LF, including an empty file and one with CR LF or mixed ends: A|1 LF
  // gives LF, and A|1 CR LF gives CR LF.
  const std::string lineEnd = lf ? "\n" : cr ? "\r" : "\r\n";
  // A line end is put in front of the new line only when the file does not already end in that
  // end's last character; an empty file gets none.
  if (!bytes.empty() && bytes.back() != lineEnd.back()) bytes += lineEnd;
  // The new line is converted to CP1252 when the file was read as CP1252, and is appended as it is
  // otherwise.
  bytes += file.encoding == platform::TextEncoding::kCp1252 ? platform::ToCp1252(line) : line;
  return bytes + lineEnd;
}

std::string PlantListFormatText() {
  return TranslateString(64905,
                         "Jede Zeile von werk.dat im Programmordner beschreibt ein Werk:\n"
                         "Werkskürzel|Werksnummer|Werksname|Betreibernummer|Betreibername\n"
                         "Ein neues Werk mit seinem Datenordner richtet der Befehl new_plant im Programmordner "
                         "ein (scripts/new-plant, siehe README).");
}

std::string PlantFolderAdministratorText(const fs::path& programFolder, const std::string& plantName) {
  std::string text = TranslateString(66101,
                                     "Der Datenordner eines Werks steht im Programmordner\n%1\nden nur der "
                                     "Administrator ändern kann. Bitten Sie ihn, dem Werk %2 einen anderen "
                                     "Datenordner zu geben (README, Abschnitt \"Installing at a lab\").");
  StrReplace(text, "%1", programFolder.string(), false);
  StrReplace(text, "%2", "\"" + plantName + "\"", false);
  return text;
}

bool PlantFolderNeedsAdministrator(const fs::path& programFolder, const std::string& key) {
  // When ProgramFolderFile reports the plant's folder file as per user, SetDataFolder writes
  // nothing and returns NeedsAdministrator.
  return platform::ProgramFolderFile(programFolder, PlantFolderFileName(key)).PerUser();
}

std::string FormatLastLaunch(const std::string& t) {
  // Twelve characters are read as YYYYMMDDhhmm and become YYYY-MM-DD hh:mm; text of any other
  // length is shown as it is.
  if (t.size() != 12) return t;
  return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + t.substr(8, 2) + ":" + t.substr(10, 2);
}

// --- PlantSelection

PlantSelection::PlantSelection(fs::path programFolder) : programFolder_(std::move(programFolder)) {}

fs::path PlantSelection::SelectionFolder() const { return programFolder_ / kPlantSelectionFolder; }
fs::path PlantSelection::PlantFolderFile(const std::string& key) const {
  return programFolder_ / PlantFolderFileName(key);
}
fs::path PlantSelection::DataFolderFile() const { return programFolder_ / "datapfad.dat"; }
platform::ProgramFolderFile PlantSelection::DataFolderState() const { return {programFolder_, "datapfad.dat"}; }
platform::ProgramFolderFile PlantSelection::ConfigMapState() const {
  return {programFolder_, fs::path(kPlantSelectionFolder) / "configmap.dat"};
}

bool PlantSelection::Load() {
  // Rows and map start empty, so a failed load keeps nothing from an earlier one.
  rows_.clear();
  map_ = {};
  PlantListFile list = ReadPlantListFile(programFolder_);
  listRefusal_ = list.refusal;
  std::vector<WERKDATEN> plants = std::move(list.plants);
  // Without plants nothing more is read and the result is false; any refusal text stays in
  // listRefusal_.
  if (plants.empty()) return false;
  // The user's own pairs, where there are any, after the program folder's.
  const platform::ProgramFolderFile state = ConfigMapState();
  // The layers are read in turn into one map, and Set lets a later layer's value replace an
  // earlier one's.
  for (const fs::path& layer : state.Layers()) ReadMapFile(layer, map_);
  // Earlier versions kept one "configmap.dat" for all of a user's
  // installations: until this one has its own, the user's order and the
  // last openings of its plants come from there.
  if (state.PerUser() && !platform::PathTaken(state.Own())) {
    ConfigMap shared;
    ReadMapFile(platform::UserFolder() / kPlantSelectionFolder / "configmap.dat", shared);
    for (const auto& [key, value] : shared.Pairs()) {
      const auto launchOf = [&key = key](const WERKDATEN& plant) { return key == kLaunchPrefix + plant.plantKey; };
      // Only the order and the last openings of plants in this list are taken over from the shared
      // file.
      if (key == kOrderKey || std::any_of(plants.begin(), plants.end(), launchOf)) map_.Set(key, value);
    }
  }
  for (WERKDATEN& plant : plants) {
    const std::string launchKey = kLaunchPrefix + plant.plantKey;
    if (map_.Has(launchKey)) plant.lastLaunch = map_.Get(launchKey);
    // A missing or unreadable folder file leaves the plant without a data folder, so CanOpen
    // refuses it.
    plant.dataFolder = FirstLine(PlantFolderFile(plant.plantKey)).value_or(std::string());
  }
  // Each plant goes in at the top, so the rows stand in reverse list order
  // until the saved order is applied.
  rows_.assign(plants.rbegin(), plants.rend());
  // RefreshRow on each row leaves lastChosen_ at the folder of the last row that has one.
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) RefreshRow(i);
  ApplySavedOrder();
  return true;
}

void PlantSelection::RefreshRow(int row) {
  if (!rows_[row].dataFolder.empty()) lastChosen_ = rows_[row].dataFolder;
}

void PlantSelection::ApplySavedOrder() {
  const std::string order = map_.Get(kOrderKey);
  std::vector<WERKDATEN> work = rows_;
  std::vector<WERKDATEN> result;
  // Each saved key moves its row out of the working copy, in saved order; unknown keys are skipped
  // and an empty piece ends the order. A saved order of B,X,A over rows A,B,C gives B,A,C.
  for (int i = 0;; ++i) {
    const std::string piece = StrGetFieldS(order, ",", i);
    if (piece.empty()) break;
    auto it = std::find_if(work.begin(), work.end(), [&](const WERKDATEN& p) { return p.plantKey == piece; });
    if (it == work.end()) continue;
    result.push_back(std::move(*it));
    work.erase(it);
  }
  // Rows that the saved order does not name follow in their current order.
  for (auto& rest : work) result.push_back(std::move(rest));
  rows_ = std::move(result);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) RefreshRow(i);
}

void PlantSelection::SaveOrder() {
  std::string order;
  // The keys are joined by commas and the trailing comma is removed: rows A,B,C save A,B,C.
  for (const auto& row : rows_) order += row.plantKey + ",";
  while (!order.empty() && order.back() == ',') order.pop_back();
  map_.Set(kOrderKey, order);
}

void PlantSelection::SwapRows(int a, int b) {
  const int n = static_cast<int>(rows_.size());
  // Out-of-range rows leave the list as it is.
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  std::swap(rows_[a], rows_[b]);
  RefreshRow(a);
  RefreshRow(b);
}

void PlantSelection::SortByColumn(int column) {
  // Leaving the user's own order saves that order first, so RestoreOwnOrder can bring it back.
  if (ownOrder_) {
    SaveOrder();
    ownOrder_ = false;
  }
  // Each call flips the direction: 0 becomes 100 and sorts ascending, 100 becomes 0 and sorts
  // descending.
  direction_ = direction_ == 0 ? 100 : 0;
  const bool ascending = direction_ == 100;
  // The sort is stable and ignores case, so rows with equal texts keep the order they had.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const WERKDATEN& x, const WERKDATEN& y) {
    const int c = QString::fromStdString(x.SortText(column))
                      .compare(QString::fromStdString(y.SortText(column)), Qt::CaseInsensitive);
    return ascending ? c < 0 : c > 0;
  });
}

void PlantSelection::RestoreOwnOrder() {
  ownOrder_ = true;
  ApplySavedOrder();
}

bool PlantSelection::CanOpen(int row) const {
  // A row can be opened only when it exists and has a data folder.
  return row >= 0 && row < static_cast<int>(rows_.size()) && !rows_[row].dataFolder.empty();
}

int PlantSelection::RowWithFolder(const std::string& folder, int except) const {
  // Row except and rows without a folder are passed over, so a row never matches itself; -1 means
  // no other row has the folder.
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (i != except && !rows_[i].dataFolder.empty() && SameFolder(rows_[i].dataFolder, folder)) return i;
  return -1;
}

int PlantSelection::RowSharingFolder(int row) const {
  return CanOpen(row) ? RowWithFolder(rows_[row].dataFolder, row) : -1;
}

PlantSelection::FolderResult PlantSelection::SetDataFolder(int row, const std::string& folder, int* otherRow) {
  // The checks run in this order: a bad row or empty folder, the same folder already set, a file
  // only the administrator may change, and a folder used by another row; only after all of them is
  // anything written.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || folder.empty()) return FolderResult::Unchanged;
  if (!rows_[row].dataFolder.empty() && SameFolder(rows_[row].dataFolder, folder)) return FolderResult::Unchanged;
  if (PlantFolderNeedsAdministrator(programFolder_, rows_[row].plantKey)) return FolderResult::NeedsAdministrator;
  const fs::path file = PlantFolderFile(rows_[row].plantKey);
  if (const int other = RowWithFolder(folder, row); other >= 0) {
    // otherRow is optional; when it is given, it receives the row that already uses the folder.
    if (otherRow) *otherRow = other;
    return FolderResult::UsedByOther;
  }
  // The file first: the row shows a folder only once the plant really has it.
  platform::CreateFolder(SelectionFolder());
  if (!platform::WriteTextFile(file, folder + "\n")) return FolderResult::WriteFailed;
  rows_[row].dataFolder = folder;
  RefreshRow(row);
  return FolderResult::Changed;
}

PlantSelection::OpenResult PlantSelection::Open(int row, const std::string& now) {
  if (!CanOpen(row)) return OpenResult::NotOpenable;
  const WERKDATEN& plant = rows_[row];
  // The plant's own file must hold the folder that is opened, and
  // "datapfad.dat" must name it; either failing leaves the dialog open.
  if (FirstLine(PlantFolderFile(plant.plantKey)) != plant.dataFolder) {
    // This is reached when the file's first line differs from the row's folder, including when the
    // file does not read, since nullopt never equals a folder.
    platform::CreateFolder(SelectionFolder());
    if (!platform::WriteTextFile(PlantFolderFile(plant.plantKey), plant.dataFolder + "\n"))
      return OpenResult::WriteFailed;
  }
  // datapfad.dat names the folder to be opened; if writing it fails, the result is WriteFailed and
  // the opening is not recorded.
  if (!DataFolderState().Write(plant.dataFolder + "\n")) return OpenResult::WriteFailed;
  rows_[row].lastLaunch = now;
  map_.Set(kLaunchPrefix + plant.plantKey, now);
  // The opening time is written to the map file at once, not only on close.
  SaveConfigMap();
  return OpenResult::Opened;
}

bool PlantSelection::SaveConfigMap() const {
  // With no rows, as after a failed load, the map file is left alone, so its stored pairs are not
  // replaced by an empty map.
  if (rows_.empty()) return true;
  return ConfigMapState().Write(MapToText(map_) + "\n");
}

bool PlantSelection::SaveOnClose() {
  if (rows_.empty()) return true;
  // The rows' current order, sorted or not, becomes the saved order before the map is written.
  SaveOrder();
  return SaveConfigMap();
}
