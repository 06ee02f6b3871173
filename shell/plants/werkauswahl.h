#pragma once
// The plant selection: the plants of "werk.dat" in the program folder with
// the data folder each one was given ("werkeauswahl/<key>_datapfad.dat"),
// the user's order and the last openings ("werkeauswahl/configmap.dat").
// Opening a plant makes its data folder the program's ("datapfad.dat").
// Where the program folder cannot be written (installed for several users),
// "datapfad.dat" and "configmap.dat" are each user's own, kept in the user's
// folder for this installation and read after the program folder's
// (platform/userfolder.h); giving a plant a data folder is then the
// administrator's work.
//
// PlantSelection holds the file logic and the list as the dialog shows it;
// CWerkauswahlDlg (shell/start/werkauswahldlg.h) only shows and collects.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"

// One plant.
struct WERKDATEN {
  std::string plantName;
  std::string plantNumber;
  std::string operatorName;
  std::string operatorNumber;
  std::string dataFolder;  // first line of the plant's "_datapfad.dat"
  std::string plantKey;
  std::string lastLaunch;  // "YYYYMMDDhhmm" or empty
  // The text a column sorts by (0 key, 1 plant name, 2 operator name, 3 last
  // launch, 4 data folder).
  std::string SortText(int column) const;
};

// "configmap.dat" as read: the pairs in file order, so that keys this
// program does not know are written back unchanged and in place.
class ConfigMap {
 public:
  std::string Get(const std::string& key) const;  // "" when absent
  bool Has(const std::string& key) const;
  void Set(const std::string& key, const std::string& value);
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
  bool operator==(const ConfigMap&) const = default;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

// The map as one line of program text (UTF-8): key "°" value, pairs joined by
// "€"; a "°" or "€" inside a key or value becomes a space.
std::string MapToText(const ConfigMap& map);
// Reads such a line (its line end removed, blanks kept); stops at the first
// empty piece, passes over pieces without "°"; a later pair overwrites an
// earlier one of the same key.
void TextToMap(std::string_view text, ConfigMap& map);

// "werk.dat": one plant per line, key|number|name|operator number|operator
// name. Lines without a key are passed over.
std::vector<WERKDATEN> ParsePlantList(std::string_view text);
// A plant's line of "werk.dat" (without its line end).
std::string FormatPlantLine(const WERKDATEN& plant);

// "werk.dat" as read from its bytes: code page 1252 as the program writes it,
// or UTF-8 as an editor may save it (platform::DecodeDetectedText). Refused,
// never shown garbled: bytes that are neither, and UTF-8 holding a character
// that code page 1252 cannot hold (the plant's names go into the record
// file).
enum class PlantListState { kRead, kMissing, kRefused };
struct PlantListFile {
  PlantListState state = PlantListState::kMissing;
  std::vector<WERKDATEN> plants;
  std::string bytes;  // as on disk
  platform::TextEncoding encoding = platform::TextEncoding::kCp1252;
  std::string refusal;  // why it was refused, translated, with the file named
};
PlantListFile ParsePlantListFile(std::string_view bytes, const std::filesystem::path& file);
PlantListFile ReadPlantListFile(const std::filesystem::path& programFolder);
std::vector<WERKDATEN> ReadPlantList(const std::filesystem::path& programFolder);
std::filesystem::path PlantListPath(const std::filesystem::path& programFolder);
// The bytes of the file with one more plant line, in the file's own encoding
// and line ends (code page 1252 and CR LF for a new file).
std::string AppendPlantLine(const PlantListFile& file, const WERKDATEN& plant);
// What a line of "werk.dat" holds and how a new plant is set up, for the
// messages that send the user to the file.
std::string PlantListFormatText();

// Why a plant cannot be given another data folder where the program folder
// cannot be written: the administrator does it.
std::string PlantFolderAdministratorText(const std::filesystem::path& programFolder, const std::string& plantName);
// Whether giving the plant of this key a data folder needs the administrator.
bool PlantFolderNeedsAdministrator(const std::filesystem::path& programFolder, const std::string& key);

// "YYYYMMDDhhmm" shown as "YYYY-MM-DD hh:mm"; other texts unchanged.
std::string FormatLastLaunch(const std::string& text);

using platform::SameFolder;

// The program folder's folder of the plant selection files.
inline constexpr char kPlantSelectionFolder[] = "werkeauswahl";

class PlantSelection {
 public:
  explicit PlantSelection(std::filesystem::path programFolder);

  // Reads "werk.dat"; with plants also "configmap.dat", the last launches,
  // the data folders, and puts the rows in the saved order. False when
  // there are no plants (then nothing else is read, nor ever written).
  bool Load();
  bool HasPlants() const { return !rows_.empty(); }
  // Why "werk.dat" was not read (empty when it was, or is missing).
  const std::string& ListRefusal() const { return listRefusal_; }

  const std::vector<WERKDATEN>& Rows() const { return rows_; }
  const ConfigMap& Map() const { return map_; }
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  std::filesystem::path SelectionFolder() const;               // .../werkeauswahl
  std::filesystem::path PlantFolderFile(const std::string& key) const;  // <key>_datapfad.dat
  std::filesystem::path DataFolderFile() const;                // program folder's datapfad.dat
  // The two files a user changes, with the user's copies.
  platform::ProgramFolderFile DataFolderState() const;
  platform::ProgramFolderFile ConfigMapState() const;
  // The folder a browse starts in when a row has none.
  const std::string& LastChosenFolder() const { return lastChosen_; }

  // Order.
  void ApplySavedOrder();
  void SaveOrder();  // "REIHENFOLGE" from the rows as they stand
  void SwapRows(int a, int b);
  // Sorted mode: the first call ascending, then alternating (whatever column).
  void SortByColumn(int column);
  bool OwnOrder() const { return ownOrder_; }
  // Back to the saved own order.
  void RestoreOwnOrder();

  // Whether row can be opened (selected, with a data folder).
  bool CanOpen(int row) const;
  // The first other row whose data folder is the same folder as this row's
  // (the same path, or the same folder reached by another one: a link, a
  // bind mount, a second mount of its disk), as an entry written by hand may
  // give; -1 when none. Such a plant is not opened: the two would share one
  // "data.db".
  int RowSharingFolder(int row) const;

  enum class FolderResult { Changed, Unchanged, UsedByOther, WriteFailed, NeedsAdministrator };
  // Gives a row a data folder and writes its "_datapfad.dat". UsedByOther
  // names the row whose folder it is in `otherRow`; NeedsAdministrator: the
  // program folder cannot be written by this user. Nothing changes unless
  // the result is Changed.
  FolderResult SetDataFolder(int row, const std::string& folder, int* otherRow = nullptr);

  enum class OpenResult { Opened, NotOpenable, WriteFailed };
  // Writes "datapfad.dat" from the row's data folder (where it names another
  // folder), stamps the last launch and saves "configmap.dat". WriteFailed
  // leaves "datapfad.dat" as it was.
  OpenResult Open(int row, const std::string& now);

  // Saves the order and "configmap.dat" (at every close of a list with
  // plants, written only when it changed; does nothing without plants).
  bool SaveOnClose();
  bool SaveConfigMap() const;

 private:
  void RefreshRow(int row);
  // The first row but `except` whose data folder is `folder`; -1 when none.
  int RowWithFolder(const std::string& folder, int except) const;

  std::filesystem::path programFolder_;
  std::vector<WERKDATEN> rows_;
  ConfigMap map_;
  std::string lastChosen_;
  std::string listRefusal_;
  bool ownOrder_ = true;
  int direction_ = 0;  // 0 or 100; the first header click makes it 100
};
