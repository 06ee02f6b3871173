#include "records/sievehandoff.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "i18n/translation.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/recordfile.h"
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

// The lines of the text: at "\n" (CR LF already joined), at a CR alone
// when the file has no LF at all. A CR left at a line's end (one program
// writing CR LF inside another's CR LF) goes.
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

// The line of the file in which the byte at the offset stands (from 1).
size_t LineOfByte(std::string_view bytes, size_t offset) {
  const std::string_view before = bytes.substr(0, std::min(offset, bytes.size()));
  const size_t lineFeeds = static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  if (lineFeeds > 0 || bytes.find('\n') != std::string_view::npos) return lineFeeds + 1;
  return static_cast<size_t>(std::count(before.begin(), before.end(), '\r')) + 1;
}

std::string UndecodableReason(std::string_view bytes, const platform::UndecodableText& why) {
  const std::string line = std::to_string(LineOfByte(bytes, why.offset));
  switch (why.kind) {
    case platform::UndecodableText::Kind::kUtf16Mark:
      return TranslateString(60935, "Sie ist in UTF-16 geschrieben (sie beginnt mit dessen Kennung, dem "
                                    "Byte-Order-Mark). Pravik liest Codepage 1252 und UTF-8.");
    case platform::UndecodableText::Kind::kNulByte:
      return StrFilled(TranslateString(60936, "Zeile %s enthält ein Nullbyte, wie es UTF-16 schreibt. Pravik liest "
                                           "Codepage 1252 und UTF-8."),
                    {line});
    case platform::UndecodableText::Kind::kMalformedUtf8:
      return StrFilled(TranslateString(60937, "Sie beginnt mit der Kennung von UTF-8 (Byte-Order-Mark), aber Zeile %s "
                                           "ist kein gültiges UTF-8."),
                    {line});
  }
  return {};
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

// The 33 fields of the text, or why it has none.
void ParseFields(std::string_view text, SieveReturnFile& file) {
  std::vector<std::string> lines = SplitFileLines(text);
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

// How many fields are as handed off.
int FieldsAsHandedOff(const SieveReturnFile& file, const SieveHandOffLines& handedOff) {
  if (file.Damaged()) return -1;
  int same = 0;
  for (size_t field = 0; field < handedOff.size(); ++field) same += file.fields[field] == handedOff[field] ? 1 : 0;
  return same;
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
  ParseFields(decoded->text, file);
  // Code page 1252 whose every character above 127 reads as UTF-8 too (such
  // as "Ã¼", what a UTF-8 text read as code page 1252 once left in a
  // record): read as it was handed off when that gives back more of the
  // fields as they were.
  if (handedOff && decoded->encoding == platform::TextEncoding::kUtf8) {
    SieveReturnFile asCp1252;
    ParseFields(platform::DecodeText(*bytes), asCp1252);
    if (FieldsAsHandedOff(asCp1252, handedOff->fields) > FieldsAsHandedOff(file, handedOff->fields))
      file = std::move(asCp1252);
  }
  return file;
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
