#include "records/sievehandoff.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "i18n/translation.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/recordfile.h"
#include "records/filerefusal.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

// A value the sieve analysis owns: a whole field (part -1) or one "|" part.
struct OwnedValue {
  int field;
  int part;
};
constexpr OwnedValue kOwnedValues[] = {{3, -1}, {7, -1},  {8, -1},  {27, -1}, {4, 0},
                                       {10, 0}, {10, 1}, {18, 2}, {18, 9}, {18, 10}};

std::string OwnedText(const SieveHandOffLines& fields, const OwnedValue& value) {
  const std::string& text = fields[static_cast<size_t>(value.field)];
  return value.part < 0 ? text : StrGetField(text, '|', value.part);
}

std::string SieveStatus(const SieveHandOffLines& fields) {
  return TestStatusIn(StrGetField(fields[29], '|', 0), testkey::kGrading);
}

bool IsStatusCharacter(const std::string& status) {
  return status.size() == 1 && std::string_view("01789").find(status[0]) != std::string_view::npos;
}

std::string FieldPrefix(int field) {
  return {static_cast<char>('0' + field / 10), static_cast<char>('0' + field % 10), '~'};
}

// A line as a message shows it: its beginning only.
std::string Quoted(const std::string& line) {
  constexpr size_t kShown = 48;
  return platform::Utf8Length(line) <= kShown ? line : platform::Utf8Prefix(line, kShown) + "…";
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The lines of the text or bytes: at "\n" (CR LF already joined), at a CR
// alone when the file has no LF at all. A CR left at a line's end (one
// program writing CR LF inside another's CR LF) goes.
std::vector<std::string> SplitFileLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.find('\n') == std::string_view::npos) {
    std::string crOnly(text);
    std::replace(crOnly.begin(), crOnly.end(), '\r', '\n');
    lines = platform::SplitLines(crOnly);
  } else {
    lines = platform::SplitLines(text);
  }
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

std::string UndecodableReason(std::string_view bytes, const platform::UndecodableText& why) {
  return EditedTextRefusalText(platform::RefusalOfUndecodable(bytes, why));
}

// Every field as code page 1252 holds it; what the owned values lose is counted.
void FitToCodePage(SieveReturnFile& file) {
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    std::string& text = file.fields[static_cast<size_t>(field)];
    int lost = 0;
    std::string fitted = platform::FitToCp1252(text, &lost);
    int ownedLost = 0;
    for (const OwnedValue& value : kOwnedValues) {
      if (lost == 0 || value.field != field) continue;
      const std::string owned = value.part < 0 ? text : StrGetField(text, '|', value.part);
      int count = 0;
      platform::FitToCp1252(owned, &count);
      ownedLost += count;
    }
    if (ownedLost > 0) file.notInCodePage.push_back({field, ownedLost});
    text = std::move(fitted);
  }
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The line of a field the record takes values from (the status in field 29
// among them).
bool IsTakenLine(size_t line) {
  return line == 29 || std::any_of(std::begin(kOwnedValues), std::end(kOwnedValues),
                                   [line](const OwnedValue& value) { return static_cast<size_t>(value.field) == line; });
}

// The lines of a file without a mark, each read in the encoding it was
// written in: a line byte for byte as handed off is the hand-off's (code
// page 1252, also where its bytes are well-formed UTF-8 too, such as "Ã¼");
// the lines the sieve program wrote are UTF-8 when they are, else code page
// 1252. Lines the record takes that are UTF-8 beside others it takes that are
// not cannot be told apart (code page 1252 can look like UTF-8): false, and
// why. The lines it does not take are read each as it reads best; nothing of
// them reaches the record. Without the hand-off every line counts as the
// program's.
bool DecodeLines(std::vector<std::string>& lines, const SieveHandOff* handedOff, std::string& damage) {
  const size_t fieldCount = static_cast<size_t>(CVersuch::kFieldCount);
  std::vector<bool> asHandedOff(lines.size(), false);
  std::optional<size_t> firstUtf8;
  std::optional<size_t> firstNotUtf8;
  for (size_t i = 0; i < lines.size(); ++i) {
    asHandedOff[i] = handedOff && i < fieldCount &&
                     lines[i] == platform::ToCp1252(FieldPrefix(static_cast<int>(i)) + handedOff->fields[i]);
    if (asHandedOff[i] || !IsTakenLine(i) || IsAscii(lines[i])) continue;
    std::optional<size_t>& first = platform::IsUtf8(lines[i]) ? firstUtf8 : firstNotUtf8;
    if (!first) first = i;
  }
  if (firstUtf8 && firstNotUtf8) {
    damage = StrFilled(TranslateString(60949, "Zeile %s ist in UTF-8 geschrieben, Zeile %s nicht (Codepage 1252): "
                                              "Das Kornsummenlinienprogramm hat seine Zeilen in zwei Kodierungen "
                                              "geschrieben, und welche gemeint ist, lässt sich nicht entscheiden."),
                       {std::to_string(*firstUtf8 + 1), std::to_string(*firstNotUtf8 + 1)});
    return false;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool cp1252 = asHandedOff[i] || (IsTakenLine(i) ? !firstUtf8 : !platform::IsUtf8(lines[i]));
    if (cp1252) lines[i] = platform::FromCp1252(lines[i]);
  }
  return true;
}

// The 33 fields of the file's lines, or why it has none.
void ParseFields(std::vector<std::string> lines, SieveReturnFile& file) {
  // Empty lines after the last field say nothing.
  while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  if (lines.empty()) {
    file.damage = TranslateString(60931, "Die Datei ist leer.");
    return;
  }
  const size_t fieldCount = static_cast<size_t>(CVersuch::kFieldCount);
  for (size_t i = 0; i < lines.size() && i < fieldCount; ++i) {
    const std::string& line = lines[i];
    const std::string prefix = FieldPrefix(static_cast<int>(i));
    if (!line.starts_with(prefix)) {
      file.damage = StrFilled(TranslateString(60932, "Zeile %s sollte mit „%s“ beginnen (Feld %s), sie lautet: „%s“"),
                           {std::to_string(i + 1), prefix, std::to_string(i), Quoted(line)});
      return;
    }
    file.fields[i] = line.substr(prefix.size());
  }
  if (lines.size() + 1 == fieldCount) {
    file.damage = TranslateString(60933, "Die Datei endet nach Zeile 32: die letzte Zeile, Feld 32 („32~“), fehlt.");
    return;
  }
  if (lines.size() < fieldCount) {
    file.damage = StrFilled(TranslateString(60938, "Die Datei endet nach Zeile %s: es fehlen die Zeilen %s bis 33 "
                                                "(Felder %s bis 32)."),
                         {std::to_string(lines.size()), std::to_string(lines.size() + 1), std::to_string(lines.size())});
    return;
  }
  if (lines.size() > fieldCount) {
    file.damage = StrFilled(TranslateString(60934, "Zeile %s folgt auf das letzte Feld (32) und gehört nicht in die "
                                                "Datei: „%s“"),
                         {std::to_string(fieldCount + 1), Quoted(lines[fieldCount])});
    return;
  }
  FitToCodePage(file);
}

}  // namespace

SieveHandOff MakeSieveHandOff(const CVersuch& record) {
  SieveHandOff handOff;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    std::string line;
    AppendFieldLine(line, record.GetFieldForStore(field));
    // The file gives back fewer CRs at a field's end than it was given (the
    // last goes with the line end): the hand-off holds none there.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // A NUL byte (from a damaged record file) would make the whole file
    // unreadable as text: it goes as a blank.
    std::replace(line.begin(), line.end(), '\0', ' ');
    handOff.fields[static_cast<size_t>(field)] = platform::FromCp1252(platform::ToCp1252(line));
  }
  handOff.recordId = handOff.fields[0];
  return handOff;
}

std::string FormatSieveHandOff(const SieveHandOffLines& fields) {
  std::string text;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    text += FieldPrefix(field);
    text += fields[static_cast<size_t>(field)];
    text += '\n';
  }
  return text;
}

SieveReturnFile ReadSieveReturn(const std::optional<std::string>& bytes, const SieveHandOff* handedOff) {
  SieveReturnFile file;
  if (!bytes) {
    file.damage = TranslateString(60930, "Die Datei fehlt oder kann nicht gelesen werden.");
    return file;
  }
  platform::UndecodableText why;
  const std::optional<platform::DetectedText> decoded = platform::DecodeDetectedText(*bytes, &why);
  if (!decoded) {
    file.damage = UndecodableReason(*bytes, why);
    return file;
  }
  // A mark says what the whole file is.
  if (decoded->encoding == platform::TextEncoding::kUtf8WithBom) {
    ParseFields(SplitFileLines(decoded->text), file);
    return file;
  }
  std::vector<std::string> lines = SplitFileLines(platform::JoinLineEnds(*bytes));
  if (DecodeLines(lines, handedOff, file.damage)) ParseFields(std::move(lines), file);
  return file;
}

std::string SieveReturnRecordId(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
  const std::string prefix = FieldPrefix(0);
  return line.starts_with(prefix) ? platform::FromCp1252(line.substr(prefix.size())) : std::string();
}

std::string SieveFileMark(std::string_view bytes) {
  // FNV-1a: the same on every computer and in every run.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::to_string(bytes.size()) + "-" + hex;
}

std::string TestStatusIn(const std::string& statusList, const std::string& testKey) {
  const std::string probe = "[" + testKey + ":";
  const size_t at = statusList.find(probe);
  if (at == std::string::npos) return {};
  const size_t start = at + probe.size();
  const size_t end = statusList.find(']', start);
  return statusList.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool SameSieveValues(const SieveHandOffLines& a, const SieveHandOffLines& b) {
  for (const OwnedValue& value : kOwnedValues)
    if (OwnedText(a, value) != OwnedText(b, value)) return false;
  return SieveStatus(a) == SieveStatus(b);
}

SieveReturn JudgeSieveReturn(const SieveHandOff& handedOff, const SieveReturnFile& file) {
  if (file.Damaged()) return SieveReturn::Damaged;
  if (file.fields[0] != handedOff.recordId) return SieveReturn::Foreign;
  return SameSieveValues(handedOff.fields, file.fields) ? SieveReturn::Unchanged : SieveReturn::Changed;
}

void TakeSieveValues(CVersuch& record, const SieveHandOffLines& returned) {
  // The file holds field 18 as the record file does; read it back the same way.
  SieveHandOffLines loaded = returned;
  CVersuch reader;
  reader.SetFieldOnLoad(18, returned[18]);
  loaded[18] = reader.GetField(18);
  for (const OwnedValue& value : kOwnedValues) {
    const std::string text = OwnedText(loaded, value);
    if (value.part < 0) record.SetField(value.field, text);
    // An equal part is left alone: setting it could add empty parts.
    else if (record.GetValue(value.field, value.part) != text) record.SetValue(value.field, value.part, text);
  }
  const std::string status = SieveStatus(returned);
  if (IsStatusCharacter(status)) record.UpdateTestStatus(testkey::kGrading, status);
}
