/*
 * Reads and edits settings files the way the Windows profile functions do, keeping every line's
 * bytes and line end so that a save changes only the lines that were edited. Load and
 * FromFileBytes turn a file into lines_ held as CP1252 bytes, each with its own line end, and
 * Bytes joins them back unchanged. Every lookup parses lines again through ParseLine, so no index
 * of sections or keys has to be kept current. The setters change lines_ and set modified_, and the
 * one-call functions at the end load, change and save only when something changed.
 */
#include "platform/inifile.h"

#include <QString>

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/sharedfolder.h"
#include "platform/textcodec.h"

namespace platform {

namespace {

// White space as the profile functions trim it (Ctrl-Z included, the old
// end-of-file mark).
bool IsProfileSpace(char c) {
  // 0x1A is the Ctrl-Z end-of-file mark, so a line ending in it trims like one ending in a blank.
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsProfileSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsProfileSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  // Names are compared as UTF-8 in a QString without case, so "[Plant]" is found as "plant" also
  // where a name holds letters beyond ASCII.
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                      Qt::CaseInsensitive) == 0;
}

std::string_view StripQuotes(std::string_view value) {
  // Only a matching pair is stripped: "'a'" gives a, but "'a\"" and a single quote alone stay as
  // they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

enum class Kind { Blank, Comment, Header, Key };

struct Parsed {
  Kind kind = Kind::Blank;
  std::string name;                  // section or key name, trimmed
  std::optional<std::string> value;  // trimmed; none for a key line without "="
};

// The stored bytes are CP1252 and are turned into UTF-8 first, so names and values come back in
// UTF-8 for the callers and SameName.
Parsed ParseLine(const std::string& bytes) {
  Parsed p;
  std::string text = FromCp1252(bytes);
  std::string_view t = Trim(text);
  if (t.empty()) return p;
  if (t.front() == ';') {
    p.kind = Kind::Comment;
    return p;
  }
  if (t.front() == '[') {
    // The last ']' closes the header, so "[a]b]" names the section a]b; a '[' without any later
    // ']' falls through and reads as a key line named "[abc".
    std::size_t close = t.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      p.kind = Kind::Header;
      p.name = std::string(Trim(t.substr(1, close - 1)));
      return p;
    }
  }
  p.kind = Kind::Key;
  std::size_t eq = t.find('=');
  // A key line without '=' has no value, so GetString gives the default for it, while KeyNames and
  // Section still list it.
  if (eq == std::string_view::npos) {
    p.name = std::string(t);
  } else {
    p.name = std::string(Trim(t.substr(0, eq)));
    p.value = std::string(Trim(t.substr(eq + 1)));
  }
  return p;
}

bool HoldsLineBreak(std::string_view s) {
  return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

bool ValidSectionName(std::string_view section) {
  std::string_view t = Trim(section);
  return !t.empty() && !HoldsLineBreak(section) && t.find(']') == std::string_view::npos;
}

bool ValidKeyName(std::string_view key) {
  std::string_view t = Trim(key);
  return !t.empty() && !HoldsLineBreak(key) && t.find('=') == std::string_view::npos &&
         t.front() != ';' && t.front() != '[';
}

}  // namespace

// A missing file loads as empty with createOnly_ set, so Save makes it new and never replaces a
// file another program created in the meantime. A missing file whose folder FolderReachable denies
// gives nothing, as does one whose existence cannot be checked.
std::optional<IniFile> IniFile::Load(const std::filesystem::path& path, std::optional<EditedTextRefusal>* refused) {
  if (refused) refused->reset();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (ec) return std::nullopt;
    if (!FolderReachable(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path()))
      return std::nullopt;
    IniFile missing;
    missing.createOnly_ = true;
    return missing;
  }
  // Refusals are not reported: the caller learns of a refusal through `refused`.
  auto bytes = ReadFileBytes(path, FileKind::kSmall, nullptr, false);
  if (!bytes) return std::nullopt;
  return FromFileBytes(*bytes, refused);
}

// A NUL byte is let through and the bytes are then read as CP1252 unchanged. Any other refusal is
// handed to `refused` and gives nothing.
std::optional<IniFile> IniFile::FromFileBytes(std::string_view bytes, std::optional<EditedTextRefusal>* refused) {
  EditedTextRefusal refusal;
  const std::optional<DetectedText> decoded = DecodeEditedText(bytes, &refusal);
  // A NUL byte reads as it did: the profile functions never met one.
  if (!decoded && refusal.kind != EditedTextRefusal::Kind::kNulByte) {
    if (refused) *refused = refusal;
    return std::nullopt;
  }
  // A UTF-8 file with a byte order mark loses its 3 mark bytes before it is turned into CP1252,
  // since lines_ always holds CP1252.
  std::string lines = !decoded || decoded->encoding == TextEncoding::kCp1252
                          ? std::string(bytes)
                          : ToCp1252(bytes.substr(decoded->encoding == TextEncoding::kUtf8WithBom ? 3 : 0));
  // CR alone ends the lines of a file without any LF.
  if (lines.find('\n') == std::string::npos && lines.find('\r') != std::string::npos) {
    // For example "a\rb\r" becomes "a\r\nb\r\n", which FromBytes then splits into two lines ending
    // in CR LF.
    std::string joined;
    for (const char c : lines) {
      joined += c;
      if (c == '\r') joined += '\n';
    }
    lines = std::move(joined);
  }
  return FromBytes(lines);
}

// A last line without LF keeps an empty line end, so Bytes gives back exactly the bytes that were
// split, and a file without a final line break still has none when saved.
IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile ini;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    if (nl == std::string_view::npos) {
      ini.lines_.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
    std::size_t end = nl;
    std::string ending = "\n";
    if (end > start && bytes[end - 1] == '\r') {
      --end;
      ending = "\r\n";
    }
    ini.lines_.push_back({std::string(bytes.substr(start, end - start)), ending});
    start = nl + 1;
  }
  return ini;
}

std::string IniFile::Bytes() const {
  std::string out;
  for (const auto& line : lines_) out += line.bytes + line.end;
  return out;
}

bool IniFile::Save(const std::filesystem::path& path) const {
  // A file that was there is replaced whole through a flushed temporary file; a missing one is
  // only created, and that fails when the name was taken in the meantime.
  if (!createOnly_) return WriteFileAtomic(path, Bytes());
  return CreateNewFile(path, [this](const PieceWriter& write) { return write(Bytes()); });
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Parsed p = ParseLine(lines_[i].bytes);
    if (p.kind == Kind::Header && SameName(p.name, wanted)) return i;
  }
  return std::nullopt;
}

// The section runs up to the next header, comments and blank lines included; the last section runs
// to the end of the file.
std::size_t IniFile::SectionEnd(std::size_t header) const {
  for (std::size_t i = header + 1; i < lines_.size(); ++i)
    if (ParseLine(lines_[i].bytes).kind == Kind::Header) return i;
  return lines_.size();
}

// Of two lines with the same key, the first is the one read, rewritten and deleted.
std::optional<std::size_t> IniFile::FindKey(std::size_t header, std::string_view key) const {
  std::string_view wanted = Trim(key);
  std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = ParseLine(lines_[i].bytes);
    if (p.kind == Kind::Key && SameName(p.name, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::RawValue(std::string_view section, std::string_view key) const {
  auto header = FindSection(section);
  if (!header) return std::nullopt;
  auto line = FindKey(*header, key);
  if (!line) return std::nullopt;
  return ParseLine(lines_[*line].bytes).value;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t bufferSize) const {
  // The result is cut by Utf8Prefix to bufferSize - 1, with one unit kept back as a Windows buffer
  // keeps it for its ending NUL; a size of 0 always gives "".
  if (bufferSize == 0) return "";
  auto raw = RawValue(section, key);
  std::string_view value;
  if (raw) {
    value = StripQuotes(*raw);
  } else {
    value = defaultValue;
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  }
  return Utf8Prefix(value, bufferSize - 1);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::string text = GetString(section, key, "", kProfileBufferSize);
  // An empty value, a missing key and a key without "=" all give the default; any other text goes
  // to ParseInt.
  if (text.empty()) return defaultValue;
  return ParseInt(text);
}

void IniFile::InsertLine(std::size_t index, std::string text) {
  // A line inserted after the last line of a file that lacked a final line break would otherwise
  // be joined to it; that line gets CR LF first.
  if (index > 0 && lines_[index - 1].end.empty()) lines_[index - 1].end = "\r\n";
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                Line{ToCp1252(text), "\r\n"});
  modified_ = true;
}

bool IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  // A name holding a line break, ']' or '=' would be read back as another line or another name, so
  // such calls change nothing and give false.
  if (!ValidSectionName(section) || !ValidKeyName(key) || HoldsLineBreak(value)) return false;
  auto header = FindSection(section);
  if (!header) {
    InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
    InsertLine(lines_.size(), std::string(Trim(key)) + "=" + std::string(value));
    return true;
  }
  if (auto line = FindKey(*header, key)) {
    // The key keeps the spelling it has in the file.
    std::string bytes = ToCp1252(ParseLine(lines_[*line].bytes).name + "=" + std::string(value));
    if (bytes != lines_[*line].bytes) {
      lines_[*line].bytes = bytes;
      modified_ = true;
    }
    return true;
  }
  // Behind the last line of the section that is not blank, so that blank
  // lines in front of the next section stay there.
  std::size_t at = *header + 1;
  // For example a header at 0 with "a=1" at 1, a blank at 2 and "[next]" at 3 gives at = 2, so the
  // new key goes in front of the blank line.
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i)
    if (ParseLine(lines_[i].bytes).kind != Kind::Blank) at = i + 1;
  InsertLine(at, std::string(Trim(key)) + "=" + std::string(value));
  return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  auto header = FindSection(section);
  // A missing section or key already counts as deleted, so ChangeFile saves nothing and gives
  // true.
  if (!header) return true;
  auto line = FindKey(*header, key);
  if (!line) return true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  modified_ = true;
  return true;
}

bool IniFile::DeleteSection(std::string_view section) {
  auto header = FindSection(section);
  if (!header) return true;
  std::size_t end = SectionEnd(*header);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
  modified_ = true;
  return true;
}

// A section that appears twice is listed twice, in file order.
std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& line : lines_) {
    Parsed p = ParseLine(line.bytes);
    if (p.kind == Kind::Header) names.push_back(p.name);
  }
  return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  auto header = FindSection(section);
  if (!header) return names;
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    Parsed p = ParseLine(lines_[i].bytes);
    if (p.kind == Kind::Key) names.push_back(p.name);
  }
  return names;
}

std::vector<std::string> IniFile::Section(std::string_view section) const {
  std::vector<std::string> out;
  auto header = FindSection(section);
  if (!header) return out;
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    Parsed p = ParseLine(lines_[i].bytes);
    if (p.kind != Kind::Key) continue;
    // The value here is trimmed but keeps its quotes, unlike what GetString gives.
    out.push_back(p.value ? p.name + "=" + *p.value : p.name);
  }
  return out;
}

// Every line is checked before lines_ is touched, so a line that is not allowed leaves the whole
// file as it was.
bool IniFile::SetSection(std::string_view section, const std::vector<std::string>& lines) {
  if (!ValidSectionName(section)) return false;
  std::vector<std::string> body;
  for (const auto& line : lines) {
    if (HoldsLineBreak(line)) return false;
    std::string_view t = Trim(line);
    std::size_t eq = t.find('=');
    std::string_view key = eq == std::string_view::npos ? t : Trim(t.substr(0, eq));
    if (!ValidKeyName(key)) return false;
    body.push_back(eq == std::string_view::npos
                       ? std::string(key)
                       : std::string(key) + "=" + std::string(Trim(t.substr(eq + 1))));
  }
  auto header = FindSection(section);
  if (!header) {
    InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
    header = lines_.size() - 1;
  }
  // Replace everything up to the section's trailing blank lines.
  std::size_t end = SectionEnd(*header);
  std::size_t last = *header + 1;
  for (std::size_t i = *header + 1; i < end; ++i)
    if (ParseLine(lines_[i].bytes).kind != Kind::Blank) last = i + 1;
  // Comments inside the section go with the old keys; only the blank lines after the last other
  // line stay in front of the next section.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(last));
  std::size_t at = *header + 1;
  for (auto& text : body) InsertLine(at++, std::move(text));
  // modified_ is set even when the new lines equal the old ones, so this call always saves.
  modified_ = true;
  return true;
}

// ---- one call, one file ----

namespace {

// A file that cannot be read reads as empty, so the getters give their defaults.
IniFile LoadOrEmpty(const std::filesystem::path& file) {
  auto ini = IniFile::Load(file);
  return ini ? std::move(*ini) : IniFile();
}

template <typename Change>
bool ChangeFile(const std::filesystem::path& file, Change change) {
  auto ini = IniFile::Load(file);
  // A file that cannot be loaded is never written: an empty IniFile saved over it would wipe it.
  if (!ini) return false;  // never overwrite a file that could not be read
  if (!change(*ini)) return false;
  if (!ini->Modified()) return true;
  return ini->Save(file);
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::filesystem::path& file) {
  return LoadOrEmpty(file).GetString(section, key, defaultValue, bufferSize);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& file) {
  return LoadOrEmpty(file).GetInt(section, key, defaultValue);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
  return ChangeFile(file, [&](IniFile& ini) { return ini.SetString(section, key, value); });
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key,
                             const std::filesystem::path& file) {
  return ChangeFile(file, [&](IniFile& ini) { return ini.DeleteKey(section, key); });
}

bool DeletePrivateProfileSection(std::string_view section, const std::filesystem::path& file) {
  return ChangeFile(file, [&](IniFile& ini) { return ini.DeleteSection(section); });
}

std::vector<std::string> GetPrivateProfileSection(std::string_view section,
                                                  const std::filesystem::path& file) {
  return LoadOrEmpty(file).Section(section);
}

bool WritePrivateProfileSection(std::string_view section, const std::vector<std::string>& lines,
                                const std::filesystem::path& file) {
  return ChangeFile(file, [&](IniFile& ini) { return ini.SetSection(section, lines); });
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::filesystem::path& file) {
  return LoadOrEmpty(file).SectionNames();
}

std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section,
                                                   const std::filesystem::path& file) {
  return LoadOrEmpty(file).KeyNames(section);
}

}  // namespace platform
