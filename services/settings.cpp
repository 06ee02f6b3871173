/*
 * Routes profile reads and writes either to the data folder's ini file or, for the "Workspace" and
 * "Settings" sections, to the user configuration held by QSettings. It also parses and formats the
 * layout table of pen entries, decides the archive folder for a data folder, and picks the data
 * folder from "datapfad.dat". ReadDataFolder sets m_DataFolder and m_IniPath and then runs
 * LoadSettings, which reads everything through Profile(). WriteMissingDefaults stores a pending
 * archive folder once, and SaveSettings writes all values back. The same settings also draw the
 * print logo box and compute the print rectangle.
 */
#include "services/settings.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <system_error>
#include <vector>

#include "charts/chartpens.h"
#include "i18n/translation.h"
#include "platform/drawcontext.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/sharedfolder.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
#include "records/filerefusal.h"
#include "records/strutil.h"
#include "services/sysfuncs.h"

namespace fs = std::filesystem;

namespace {

// Joins section and key in the QSettings group form, so "Settings" and "x" become "Settings/x".
QString UserConfigKey(std::string_view section, std::string_view key) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + "/" +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Each call makes a new QSettings object; only WriteString syncs it before it ends.
QSettings UserConfig() { return QSettings(kUserConfigOrganization, kUserConfigApplication); }

// All-blank text gives an empty string; otherwise the text is cut from the first to the last
// non-blank, so "  a b \n" becomes "a b".
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// One "%d" of the C library's scanf: blanks, an optional sign, digits.
// Nothing when no digit follows; a value beyond int is clamped.
std::optional<int> ScanInt(std::string_view text, std::size_t& pos) {
  // The caller's position is copied and written back only after a number has been read.
  std::size_t p = pos;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return std::nullopt;
  long long value = 0;
  // The running value is capped at 2^32, above INT_MAX, so any number of digits cannot overflow;
  // "99999999999" stays 4294967296 and is then clamped to INT_MAX.
  for (; p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])); ++p)
    value = std::min<long long>(value * 10 + (text[p] - '0'), 1LL << 32);
  // A failed scan leaves pos where it was, so the caller can stop at the same place.
  pos = p;
  // The sign is applied after the cap, so "-99999999999" becomes -4294967296 and is then clamped
  // to INT_MIN.
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The default pen styles: dashed upper, dash-dot-dot lower limit curve,
// dotted target values.
constexpr int DefaultStyle(int entry) {
  // Every entry other than 2, 3 and 10 is drawn solid.
  switch (entry) {
    case 2: return platform::PS_DASH;
    case 3: return platform::PS_DASHDOTDOT;
    case 10: return platform::PS_DOT;
    default: return platform::PS_SOLID;
  }
}

}  // namespace

// Only these two names go to the user configuration; every other section name, the empty one
// included, goes to the ini file.
bool IsIniSection(std::string_view section) { return section != "Workspace" && section != "Settings"; }

int ProgramProfile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  if (IsIniSection(section)) return platform::GetPrivateProfileInt(section, key, defaultValue, iniFile_);
  bool ok = false;
  // toInt fails for a missing or non-numeric value, which then gives the default; a stored 0 is
  // returned as 0.
  int value = UserConfig().value(UserConfigKey(section, key)).toInt(&ok);
  return ok ? value : defaultValue;
}

std::string ProgramProfile::GetString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
  if (IsIniSection(section))
    return platform::GetPrivateProfileString(section, key, defaultValue, platform::kProfileBufferSize, iniFile_);
  QVariant value = UserConfig().value(UserConfigKey(section, key));
  // Only an absent key gives the default; a stored empty string comes back empty.
  if (!value.isValid()) return std::string(defaultValue);
  return value.toString().toStdString();
}

bool ProgramProfile::WriteInt(std::string_view section, std::string_view key, int value) const {
  // Ints are stored as text, so both stores read them back through the same string path.
  return WriteString(section, key, std::to_string(value));
}

bool ProgramProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
  if (IsIniSection(section)) return platform::WritePrivateProfileString(section, key, value, iniFile_);
  QSettings config = UserConfig();
  config.setValue(UserConfigKey(section, key),
                  QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  // The sync writes the file now, so the status tells whether this write reached it.
  config.sync();
  return config.status() == QSettings::NoError;
}

std::array<LayoutEntry, kLayoutEntryCount> DefaultLayoutTable() {
  // The entries start value-initialised, and only the style is set from the defaults.
  std::array<LayoutEntry, kLayoutEntryCount> table{};
  for (int i = 0; i < kLayoutEntryCount; ++i) table[i].style = DefaultStyle(i);
  return table;
}

LayoutEntry ParseLayoutEntry(std::string_view text, const LayoutEntry& current) {
  // red, green, blue, width factor, style, fourth value
  int values[6] = {0, 0, 0, 1, current.style, current.fourth};
  std::size_t pos = 0;
  for (int n = 0; n < 6; ++n) {
    auto value = ScanInt(text, pos);
    // A field without a number ends the parse; it and the fields after it keep their defaults.
    if (!value) break;
    values[n] = *value;
    if (n < 5) {
      // Each of the first five numbers must be followed by a comma: "1,2;3" stops after the 2, so
      // blue stays 0.
      if (pos >= text.size() || text[pos] != ',') break;
      ++pos;
    }
  }
  return LayoutEntry{platform::RGB(values[0], values[1], values[2]), values[3], values[4], values[5]};
}

std::string FormatLayoutEntry(const LayoutEntry& e) {
  // Writes the six values in the order ParseLayoutEntry reads them.
  return std::to_string(platform::GetRValue(e.color)) + "," + std::to_string(platform::GetGValue(e.color)) + "," +
         std::to_string(platform::GetBValue(e.color)) + "," + std::to_string(e.widthFactor) + "," +
         std::to_string(e.style) + "," + std::to_string(e.fourth);
}

namespace {

constexpr char kArchiveSection[] = "Archivierung";
constexpr char kArchiveFolderKey[] = "Ordner";
constexpr char kArchiveDataFolderKey[] = "Datenordner";

// The folder as a path inside the other one ("archiv" of "/d/archiv" in
// "/d"); nothing when it lies outside.
std::optional<fs::path> InsideOf(const fs::path& folder, const fs::path& outer) {
  // An empty path on either side gives nothing.
  if (outer.empty() || folder.empty()) return std::nullopt;
  const fs::path relative = folder.lexically_normal().lexically_relative(outer.lexically_normal());
  // lexically_relative is empty for paths that share no root, and a leading ".." means outside:
  // "/d/archiv" in "/d" gives "archiv", while "/e/x" in "/d" gives "../e/x" and so nothing.
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  // The folder itself gives an empty path, which ReadArchiveFolder takes as the data folder
  // itself.
  return relative == "." ? fs::path() : relative;
}

}  // namespace

ArchiveFolderSetting ReadArchiveFolder(const ProgramProfile& profile, const fs::path& dataFolder) {
  ArchiveFolderSetting setting;
  const std::string stored = profile.GetString(kArchiveSection, kArchiveFolderKey, "");
  const std::string writtenFor = profile.GetString(kArchiveSection, kArchiveDataFolderKey, "");
  setting.folder = stored;
  // Nothing stored: the default is "archiv" beneath the data folder, marked to be stored.
  if (stored.empty()) {
    setting.folder = (dataFolder / "archiv").string();
    setting.store = true;
    return setting;
  }
  // A value written for this same data folder is kept as it is, and store stays false.
  if (!writtenFor.empty() && platform::SameFolder(writtenFor, dataFolder)) return setting;
  // From here on the value is stored again with this data folder.
  setting.store = true;
  // The stored folder's place relative to the data folder it was written for, which is moved along
  // to this data folder.
  std::optional<fs::path> inside = InsideOf(stored, writtenFor);
  if (writtenFor.empty()) {
    // An older program's value: taken as this folder's, unless it is the
    // archive of another plant's data folder.
    const fs::path parent = fs::path(stored).lexically_normal().parent_path();
    // Another plant's archive is one named "archiv" whose parent is not this data folder and holds
    // a "data.db" or "pravik.ini".
    const bool anotherPlants = fs::path(stored).filename() == "archiv" && !platform::SameFolder(parent, dataFolder) &&
                               (platform::PathTaken(parent / "data.db") || platform::PathTaken(parent / "pravik.ini"));
    if (!anotherPlants) return setting;
    // Such a folder is mapped onto this data folder's own "archiv".
    inside = fs::path("archiv");
  }
  if (!inside) return setting;  // chosen outside the data folder: it stays
  // For example, stored "/old/archiv" written for "/old" with data folder "/new" gives
  // "/new/archiv", taken over from "/old/archiv".
  setting.folder = (inside->empty() ? dataFolder : dataFolder / *inside).string();
  setting.takenOverFrom = stored;
  return setting;
}

std::string ArchiveFolderTakenOverText(const fs::path& dataFolder, const std::string& from, const std::string& to) {
  std::string text = TranslateString(66102,
                                     "Die Einstellungen dieses Datenordners\n%1\nnennen den Archivordner\n%2\n"
                                     "eines anderen Datenordners: dieser Ordner wurde verschoben oder kopiert. "
                                     "Archiviert wird von nun an in seinen eigenen Archivordner\n%3\n"
                                     "(Einstellungen, Allgemeine Einstellungen).");
  StrReplace(text, "%1", dataFolder.string(), false);
  StrReplace(text, "%2", from, false);
  StrReplace(text, "%3", to, false);
  return text;
}

// The layout table starts from the defaults, so the first LoadSettings has a current style and
// fourth value for every entry.
CProgrammEinstellungen::CProgrammEinstellungen() : LayoutTable(DefaultLayoutTable()) {}

std::string SettingsUnreadableText(const CProgrammEinstellungen& settings) {
  const std::string cannot =
      TranslateString(68203, "Die Einstellungen können jetzt weder gezeigt noch gespeichert werden.");
  // An empty result means the settings can be shown and saved.
  if (!platform::FolderReachable(settings.m_DataFolder)) return DataFolderAwayText(settings.m_DataFolder, cannot);
  std::optional<platform::EditedTextRefusal> refused;
  // Only an ini file refused for its form gives a text; a load that fails without a refusal gives
  // none.
  if (!platform::IniFile::Load(settings.m_IniPath, &refused) && refused)
    return FileRefusedText(settings.m_IniPath, *refused) + "\n" + cannot;
  return {};
}

bool CProgrammEinstellungen::ReadDataFolder() {
  fs::path programFolder;
  GetProgramFolder(programFolder);
  bool result = ReadDataFolder(programFolder);
  std::error_code ec;
  // After the read, the current directory becomes the program folder; a failure to change it is
  // ignored through ec.
  if (!programFolder.empty()) fs::current_path(programFolder, ec);
  return result;
}

bool CProgrammEinstellungen::ReadDataFolder(const fs::path& programFolder, bool plantJustChosen) {
  bool result = true;
  // An administrator may have written the file in UTF-8 ("Werk Süd"): it is
  // read as it was saved; one that cannot be read so is refused, not garbled.
  std::optional<platform::EditedTextRefusal> refused;
  // Gives nothing when the file cannot be read (refused may then be set), and an empty string for
  // an empty file.
  auto firstLine = [&refused](const fs::path& file) -> std::optional<std::string> {
    auto lines = platform::ReadEditedTextLines(file, &refused);
    if (!lines) return std::nullopt;
    return Trimmed(lines->empty() ? std::string() : lines->front());
  };
  // The user's own copy, where the program folder cannot be written and the
  // user has opened a plant since; the program folder's where the user's
  // names a folder that is gone (the administrator moved the plant). A plant
  // just chosen is the one opened, or none: another plant's folder never
  // stands in for its own.
  const std::vector<fs::path> layers = platform::ProgramFolderFile(programFolder, "datapfad.dat").Layers();
  // The last layer is read first; the first layer is the fallback.
  fs::path file = layers.back();
  std::optional<std::string> named = firstLine(file);
  // Falls back only when no plant was just chosen, there is more than one layer, and the named
  // folder is missing or could not be read.
  if (!plantJustChosen && layers.size() > 1 && !(named && platform::FolderExists(*named))) {
    // The own file's refusal is restored when the first layer is not taken, so a failed read of
    // that file does not replace it.
    const std::optional<platform::EditedTextRefusal> ownRefused = refused;
    if (auto shared = firstLine(layers.front()); shared && platform::FolderExists(*shared)) {
      file = layers.front();
      named = shared;
    } else {
      refused = ownRefused;
    }
  }
  // Counts as named even when the folder is missing or the file was refused.
  dataFolderNamed_ = named.has_value() || refused.has_value();
  if (refused) {
    platform::ShowMessageBox(FileRefusedText(file, *refused),
                             platform::MB_OK | platform::MB_ICONWARNING);
    // A refused file falls back to "data" beneath the program folder, and the result is false.
    m_DataFolder = programFolder / "data";
    result = false;
  } else if (named) {
    m_DataFolder = *named;
    if (!platform::FolderExists(m_DataFolder)) {
      platform::ShowMessageBox(
          TranslateString(6500, "FEHLER: Auf den Ordner") + " \n  '" + m_DataFolder.string() + "'\n" +
              TranslateString(6501,
                              "kann nicht zugegriffen werden!\n\nPrüfen Sie bitte, ob die Pfad-Angabe in "
                              "der Datei\n") +
              "  '" + file.string() + "'\n" +
              TranslateString(6502,
                              "korrekt ist und, wenn der Ordner auf einem anderen Rechner liegt,\ndieser "
                              "z.Z. auch erreichbar ist.\n") +
              // The path may be right, and a folder on it closed to this user.
              ClosedFolderText(m_DataFolder).value_or(std::string()),
          platform::MB_OK | platform::MB_ICONWARNING);
      result = false;
    }
  } else {
    // With no name read and no refusal, the default is "data" beneath the program folder.
    m_DataFolder = programFolder / "data";
  }
  m_ProgramFolder = programFolder;
  // The ini path always follows m_DataFolder, fallbacks included, before LoadSettings reads
  // through it.
  m_IniPath = m_DataFolder / "pravik.ini";
  LoadSettings();
  return result;
}

void CProgrammEinstellungen::LoadSettings() {
  // The profile functions read the file quietly at every call: a file that
  // is no regular file or far too large is named here, once per file (the
  // start loads the settings before and after the plant selection).
  if (m_IniPath != iniChecked_) {
    // Remembering the path first keeps a second load of the same file from naming it again.
    iniChecked_ = m_IniPath;
    platform::CheckWholeFile(m_IniPath, platform::FileKind::kSmall);
    // One an editor saved in a form it cannot be read in is named too.
    std::optional<platform::EditedTextRefusal> refused;
    if (!platform::IniFile::Load(m_IniPath, &refused) && refused)
      platform::ShowMessageBox(FileRefusedText(m_IniPath, *refused) + "\n" +
                                   TranslateString(68202, "Bis sie berichtigt ist, gelten die voreingestellten "
                                                          "Einstellungen, und das Programm schreibt nichts hinein."),
                               platform::MB_OK | platform::MB_ICONWARNING);
  }
  const ProgramProfile profile = Profile();
  const ArchiveFolderSetting archive = ReadArchiveFolder(profile, m_DataFolder);
  m_ArchiveFolder = archive.folder;
  archiveFolderToStore_ = archive.store;
  archiveTakenOverFrom_ = archive.takenOverFrom;
  for (int i = 0; i < kLayoutEntryCount; ++i)
    LayoutTable[i] = ParseLayoutEntry(profile.GetString("Layout", "color" + std::to_string(i), "0,0,0,1"),
                                      LayoutTable[i]);
  // The arrow entry is forced to width factor 0 and solid, whatever is stored.
  LayoutTable[kLayoutArrowEntry].widthFactor = 0;
  LayoutTable[kLayoutArrowEntry].style = platform::PS_SOLID;

  SetCurrentLangCode(profile.GetString("General", "LangCode", ""));
  // Printing in German is on only when the stored value begins with '1'.
  SetPrintGermanFlag(profile.GetString("General", "PrintGerman", "").starts_with('1'));

  m_NoDatasaveInfo = profile.GetInt("General", "NoDatasaveInfo", 0);
  m_PrintLogo = profile.GetInt("General", "PrintLogo", 1);
}

bool CProgrammEinstellungen::WriteMissingDefaults() {
  // With nothing pending, the call succeeds without writing.
  if (!archiveFolderToStore_) return true;
  if (!WriteArchiveFolder()) return false;
  // The flag is cleared only after both writes succeed, so a failed write is tried again at the
  // next call.
  archiveFolderToStore_ = false;
  return true;
}

bool CProgrammEinstellungen::WriteArchiveFolder() const {
  const ProgramProfile profile = Profile();
  // The data folder key is written only when the folder key was written, because of the
  // short-circuit.
  return profile.WriteString(kArchiveSection, kArchiveFolderKey, m_ArchiveFolder) &&
         profile.WriteString(kArchiveSection, kArchiveDataFolderKey, m_DataFolder.string());
}

bool CProgrammEinstellungen::SaveSettings() const {
  const ProgramProfile profile = Profile();
  // Every write below is tried even after a failure; ok ends false if any of them failed.
  bool ok = WriteArchiveFolder();
  ok = profile.WriteInt("General", "NoDatasaveInfo", m_NoDatasaveInfo) && ok;
  ok = profile.WriteInt("General", "PrintLogo", m_PrintLogo) && ok;
  for (int i = 0; i < kLayoutEntryCount; ++i)
    ok = profile.WriteString("Layout", "color" + std::to_string(i), FormatLayoutEntry(LayoutTable[i])) && ok;
  return ok;
}

std::optional<platform::Pen> CProgrammEinstellungen::CreateLayoutPen(int index, int scale) const {
  // An index outside the table gives no pen.
  if (index < 0 || index >= kLayoutEntryCount) return std::nullopt;
  const LayoutEntry& entry = LayoutTable[index];
  return MakeLayoutPen(LayoutPenEntry{entry.color, entry.widthFactor, entry.style}, scale);
}

void CProgrammEinstellungen::DrawLogoBox(platform::DrawContext& dc, const platform::Rect& box,
                                         bool drawPlaceholder) const {
  platform::DrawStateGuard guard(dc, platform::kStateWithoutFont, platform::TRANSPARENT);
  dc.SelectPen(platform::Pen{platform::PS_SOLID, 10, platform::RGB(0, 0, 0)});
  // The left and bottom edges are drawn every time.
  dc.MoveTo(box.left, box.top);
  dc.LineTo(box.left, box.bottom);
  dc.LineTo(box.right, box.bottom);

  // The logo is drawn only when printing it is on and a logo is loaded; otherwise the placeholder
  // is a full border crossed by both diagonals.
  if (m_PrintLogo != 0 && !m_Plant.logo.isNull()) {
    // 40 units inside on every side, whichever way the box's y runs.
    const int inward = box.top > box.bottom ? -40 : 40;
    dc.DrawBitmap(m_Plant.logo,
                  platform::Rect{box.left + 40, box.top + inward, box.right - 40, box.bottom - inward});
  } else if (drawPlaceholder) {
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.top);
    dc.LineTo(box.right, box.bottom);
    dc.LineTo(box.left, box.bottom);
    dc.LineTo(box.left, box.top);
    dc.LineTo(box.right, box.bottom);
    dc.MoveTo(box.right, box.top);
    dc.LineTo(box.left, box.bottom);
  }
}

void CProgrammEinstellungen::ComputePrintRect(const platform::DrawContext& dc, platform::Rect& rect) {
  // HORZSIZE is in millimetres, so dividing by 10 gives centimetres: 210 mm with a 2 cm left
  // margin gives 18.9 cm, which is 18900 below.
  m_PrintWidth = dc.GetDeviceCaps(platform::HORZSIZE) / 10.0 - m_LeftMargin - 0.1;
  m_PrintHeight = dc.GetDeviceCaps(platform::VERTSIZE) / 10.0 - m_TopMargin - 0.5;
  // The unprintable edge of the paper in 0.01 mm.
  const int offsetX = static_cast<int>(
      std::lround(dc.GetDeviceCaps(platform::PHYSICALOFFSETX) * 2540.0 / dc.device().dpi_x));
  const int offsetY = static_cast<int>(
      std::lround(dc.GetDeviceCaps(platform::PHYSICALOFFSETY) * 2540.0 / dc.device().dpi_y));
  rect.left = static_cast<int>(m_LeftMargin * 1000) - offsetX;
  // Y runs upward here: top lies the margin below the offset, and bottom lies the print height
  // below top.
  rect.top = offsetY - static_cast<int>(m_TopMargin * 1000);
  rect.right = rect.left + static_cast<int>(m_PrintWidth * 1000);
  rect.bottom = rect.top - static_cast<int>(m_PrintHeight * 1000);
}
