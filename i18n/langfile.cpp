/*
 * Reads the language files PravikLang-<code>.txt, looks texts up by key within a chosen section,
 * and adds machine translations of texts a file lacks. ZelmoLangFile works on the file content
 * through a cursor: SelectSection sets the header, Lookup finds the key line behind it, and
 * AddEntry inserts new entries, which Close then writes out. When the main file cannot be
 * extended, a second file in the own folder (own_) takes the lookups it misses and the new
 * entries. Texts are stored without mnemonics and escaped, and are encoded to match whether the
 * file starts with kBom.
 */
#include "i18n/langfile.h"

#include <unistd.h>

#include <QString>
#include <algorithm>

#include "i18n/machinetranslation.h"
#include "platform/files.h"
#include "platform/textcodec.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kSectionLimit = "\r\n[";
// Put in front of a text that could not be translated.
constexpr char kUntranslatedMark[] = "#";

// Checks the write permission of the process for a path.
bool Writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string KeyStem(const std::string& key) {
  return !key.empty() && key.back() == '=' ? key.substr(0, key.size() - 1) : key;
}

std::size_t CountTabs(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\t')); }

}  // namespace

// A single '&' is dropped and "&&" becomes '&'. For example, "&Datei && Ende" gives "Datei &
// Ende".
std::string RemoveMnemonics(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      out.push_back('&');
      ++i;
    }
  }
  return out;
}

// Each backslash, tab, LF or CR becomes two characters, so an entry stays on one line.
std::string EscapeLangText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The reverse of EscapeLangText. An unknown sequence such as "\x", or a backslash at the end, is
// kept as it is.
std::string UnescapeLangText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      char n = text[i + 1];
      char plain = n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n == '\\' ? '\\' : 0;
      if (plain) {
        out.push_back(plain);
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::string AdjustMachineTranslation(std::string_view german, std::string translation, bool messageWithTabs) {
  if (translation.empty()) return translation;
  // Only the first " :" found from position 1 on loses its space.
  if (std::size_t pos = translation.find(" :", 1); pos != std::string::npos) translation.erase(pos, 1);
  // The capital is copied only for a German text starting with an ASCII capital; a leading space
  // of the German is copied too.
  if (!german.empty() && german.front() >= 'A' && german.front() <= 'Z') {
    QString q = QString::fromUtf8(translation.data(), static_cast<qsizetype>(translation.size()));
    q[0] = q[0].toUpper();
    translation = q.toStdString();
  } else if (!german.empty() && german.front() == ' ' && translation.front() != ' ') {
    translation.insert(translation.begin(), ' ');
  }
  // In messages, each ',' or ';' becomes ';', and one space after it is dropped, as is a space
  // before a comma. "a , b; c" gives "a;b;c".
  if (messageWithTabs) {
    std::string out;
    for (std::size_t i = 0; i < translation.size(); ++i) {
      char c = translation[i];
      if (c != ',' && c != ';') {
        out.push_back(c);
        continue;
      }
      if (c == ',' && !out.empty() && out.back() == ' ') out.pop_back();
      out.push_back(';');
      if (i + 1 < translation.size() && translation[i + 1] == ' ') ++i;
    }
    translation = std::move(out);
  }
  return translation;
}

// The qualified call runs this class's Close even during destruction.
ZelmoLangFile::~ZelmoLangFile() { ZelmoLangFile::Close(); }

std::filesystem::path ZelmoLangFile::FileName(const std::filesystem::path& folder, const std::string& langCode) {
  return folder / ("PravikLang-" + langCode + ".txt");
}

bool ZelmoLangFile::OpenLangFile(const std::filesystem::path& folder, const std::string& langCode,
                                 const std::filesystem::path& ownFolder) {
  Close();
  langCode_ = langCode;
  header_.clear();
  entryAdded_ = false;
  if (!IsValidLanguageCode(langCode)) return false;
  const bool opened = OpenOne(folder, false);
  // Done when the first file opened and can be extended, or when there is no separate own folder.
  if ((opened && extendable_) || ownFolder.empty() || ownFolder == folder) return opened;
  // When the main file is missing and cannot be created, the file in the own folder is used
  // instead, with its folder made if needed.
  if (!opened) return OpenOne(ownFolder, true);
  auto own = std::make_unique<ZelmoLangFile>();
  own->langCode_ = langCode;
  // A read-only main file gets a companion in the own folder, kept only when writable. The call
  // still succeeds without one.
  if (own->OpenOne(ownFolder, true) && own->extendable_) own_ = std::move(own);
  return true;
}

bool ZelmoLangFile::OpenOne(const std::filesystem::path& folder, bool makeFolder) {
  auto path = FileName(folder, langCode_);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    // An existing file that cannot be read is never replaced.
    if (!platform::FileExists(path) || !OpenAndRead(path)) return false;
    // The file can take new entries only when both it and its folder are writable.
    extendable_ = Writable(folder) && Writable(path);
  } else {
    // The nearest folder that is there must take the new file (and the
    // folders still to be made).
    std::filesystem::path existing = folder;
    // Climbs to the nearest existing folder; the root, which has no relative path, ends the loop.
    while (makeFolder && !platform::FolderExists(existing) && existing.has_relative_path())
      existing = existing.parent_path();
    if (ec || !platform::FolderExists(existing) || !Writable(existing)) return false;
    // A new file is UTF-8, so that every translation fits into it.
    OpenWithText(path, std::string(kBom) + "#Zelmo-Manager Language-File: " + langCode_ + "\r\n");
    extendable_ = true;
  }
  // Decides the encoding for everything written later (see Encode).
  utf8_ = Content().starts_with(kBom);
  return true;
}

bool ZelmoLangFile::Close() {
  bool ok = true;
  if (own_) {
    // The own file is closed first. A failure of either write gives false.
    ok = own_->Close();
    own_.reset();
  }
  if (entryAdded_) {
    entryAdded_ = false;
    // The folder is created here, so a new file in a folder still to be made can be written.
    platform::CreateFolder(Path().parent_path());
    return CFileTool::Close() && ok;
  }
  // Without added entries the content is dropped, so an unused new file is never written.
  Discard();
  return ok;
}

void ZelmoLangFile::SelectSection(std::string header) {
  // The own file follows, so both look in the same section.
  if (own_) own_->SelectSection(header);
  header_ = std::move(header);
}

std::optional<std::size_t> ZelmoLangFile::SectionStart() const {
  if (header_.empty()) return std::nullopt;
  // The first occurrence of the header anywhere in the content counts; the section starts just
  // behind it.
  std::size_t pos = Content().find(header_);
  if (pos == std::string::npos) return std::nullopt;
  return pos + header_.size();
}

std::string ZelmoLangFile::Encode(std::string_view utf8) const {
  return utf8_ ? std::string(utf8) : platform::ToCp1252(utf8);
}

bool ZelmoLangFile::FindKeyLine(const std::string& key) {
  const std::string& content = Content();
  // The search ends at the next "\r\n[", the start of the following section.
  std::size_t end = content.find(kSectionLimit, Cursor());
  if (end == std::string::npos) end = content.size();
  // A key counts only where a line begins: a value may hold the text of a key
  // (a German text such as "IDS-60001=" on the "-de" line in front of it).
  for (std::size_t pos = content.find(key, Cursor()); pos != std::string::npos && pos < end;
       pos = content.find(key, pos + 1)) {
    // A match counts only at the start of a line. On success, the cursor stands behind the key;
    // otherwise it stands at the section end.
    if (pos > 0 && content[pos - 1] == '\n') {
      SetCursor(pos + key.size());
      return true;
    }
  }
  SetCursor(end);
  return false;
}

std::optional<std::string> ZelmoLangFile::Lookup(const std::string& key, std::size_t limit) {
  auto start = SectionStart();
  if (!start) return std::nullopt;
  SetCursor(*start);
  if (!FindKeyLine(key)) return std::nullopt;
  std::size_t lineStart = Cursor();
  // Reads from behind the key, with no length limit.
  std::string raw = ReadLine(Content().size() + 1);
  // For a line ended by LF alone, the value is cut there and the cursor set behind it.
  if (std::size_t lf = raw.find('\n'); lf != std::string::npos) {  // a line end without CR
    raw.resize(lf);
    SetCursor(lineStart + lf);
  }
  // A line that is not valid UTF-8 is read as CP1252 and converted.
  std::string value = platform::IsUtf8(raw) ? raw : platform::FromCp1252(raw);
  return platform::Utf8Prefix(value, limit);
}

std::string ZelmoLangFile::EntryText(const std::string& key, const std::string& storedGerman,
                                     const std::string& storedTranslation) const {
  // For "nb", only one line is written, and it holds the German text. Other codes get a "-de" line
  // with the German text in front of the key's line. Each entry starts with CRLF, to follow an
  // existing line.
  if (langCode_ == "nb") return "\r\n" + key + storedGerman;
  return "\r\n" + KeyStem(key) + "-de=" + storedGerman + "\r\n" + key + storedTranslation;
}

void ZelmoLangFile::AddEntry(const std::string& key, const std::string& german, const std::string& translation,
                             bool atSectionStart) {
  std::string entry =
      EntryText(key, EscapeLangText(RemoveMnemonics(german)), EscapeLangText(RemoveMnemonics(translation)));
  auto start = SectionStart();
  // A missing section gets its header appended at the end of the content.
  if (!start) {
    SetCursor(Content().size());
    Insert(header_);
    start = Cursor();
  }
  std::size_t at = *start;
  if (atSectionStart) {
    // Behind the header's line, also when more text follows the header on it.
    at = std::min(Content().find("\r\n", at), Content().size());
  } else {
    // The end of the section, in front of the blank lines that separate it
    // from the next one.
    at = Content().find(kSectionLimit, *start);
    if (at == std::string::npos) at = Content().size();
    while (at >= *start + 2 && Content().compare(at - 2, 2, "\r\n") == 0) at -= 2;
  }
  SetCursor(at);
  Insert(Encode(entry));
  entryAdded_ = true;
}

std::string ZelmoLangFile::LookupOrAppendText(int textId, const std::string& german) {
  const std::string key = "IDS-" + std::to_string(textId) + "=";
  const std::size_t germanTabs = CountTabs(german);
  // The German text as the file holds it: cut, tabs written as ";".
  std::string g = platform::Utf8Prefix(german, kMessageLimit);
  // Compared and stored as the file holds messages: cut to kMessageLimit, with ';' for tabs.
  std::replace(g.begin(), g.end(), '\t', ';');
  std::string stored;
  if (auto value = Lookup(key, kMessageLimit)) {
    stored = *value;
  } else {
    if (own_) return own_->LookupOrAppendText(textId, german);
    // A file that can take no entries shows the German text unchanged.
    if (!extendable_) return german;
    auto t = MachineTranslate(langCode_, g);
    // Shown marked as untranslated, but not stored: a later call tries again.
    if (!t) return kUntranslatedMark + german;
    // German with tabs switches the adjustment to message mode.
    std::string tr = AdjustMachineTranslation(g, platform::Utf8Prefix(*t, kMessageLimit), germanTabs > 0);
    AddEntry(key, g, tr);
    stored = EscapeLangText(RemoveMnemonics(tr));
  }
  // ";" stands for a tab in message values; missing columns are shown as "#".
  std::replace(stored.begin(), stored.end(), ';', '\t');
  bool padded = false;
  // Pads to the German's column count. German "A\tB\tC" with stored "X;Y" shows "X\tY\t#".
  for (std::size_t tabs = CountTabs(stored); tabs < germanTabs; ++tabs) {
    stored += "\t#";
    padded = true;
  }
  if (padded && extendable_) {
    // A corrected pair behind the entry, for the translator; once only.
    std::size_t behindEntry = Cursor();
    // Searches from behind the entry for a second line with the same key, so the corrected pair is
    // added only once.
    bool present = FindKeyLine(key);
    SetCursor(behindEntry);
    if (!present) {
      std::string corrected = stored;
      std::replace(corrected.begin(), corrected.end(), '\t', ';');
      Insert(Encode(EntryText(key, EscapeLangText(RemoveMnemonics(g)), corrected)));
      entryAdded_ = true;
    }
  }
  return UnescapeLangText(stored);
}

std::optional<std::string> ZelmoLangFile::LookupText(int textId) {
  // Only a lookup: nothing is translated or added, and the own file answers what this file lacks.
  std::optional<std::string> stored = Lookup("IDS-" + std::to_string(textId) + "=", kMessageLimit);
  if (!stored) return own_ ? own_->LookupText(textId) : std::nullopt;
  std::replace(stored->begin(), stored->end(), ';', '\t');
  return UnescapeLangText(*stored);
}

std::optional<std::string> ZelmoLangFile::TranslateOrAdd(const std::string& key, const std::string& text,
                                                         std::size_t limit, bool adjust, bool atSectionStart) {
  if (auto value = Lookup(key, limit)) return UnescapeLangText(*value);
  if (own_) return own_->TranslateOrAdd(key, text, limit, adjust, atSectionStart);
  if (!extendable_) return std::nullopt;
  std::string g = RemoveMnemonics(platform::Utf8Prefix(text, limit));
  // Texts of fewer than 3 characters are left untranslated.
  if (platform::Utf8Length(g) < 3) return std::nullopt;
  auto t = MachineTranslate(langCode_, g);
  // Marked but not stored, so a later call tries the machine translation again.
  if (!t) return kUntranslatedMark + g;
  std::string tr = platform::Utf8Prefix(*t, limit);
  if (adjust) tr = AdjustMachineTranslation(g, tr, false);
  AddEntry(key, g, tr, atSectionStart);
  // Mnemonics the machine translation added are removed from the returned text as well.
  return RemoveMnemonics(tr);
}

std::optional<std::string> ZelmoLangFile::TranslateWindowText(const std::string& key, const std::string& windowText,
                                                              bool atSectionStart) {
  // Window texts use kWindowLimit and get the capital, space and colon adjustments.
  return TranslateOrAdd(key, windowText, kWindowLimit, true, atSectionStart);
}

std::optional<std::string> ZelmoLangFile::TranslateMenuItem(const std::string& key, const std::string& itemText) {
  // Menu items use kMenuLimit, get no adjustment and go to the end of the section.
  return TranslateOrAdd(key, itemText, kMenuLimit, false, false);
}
