/*
 * Reads and writes text files that are stored in code page 1252 with CRLF line ends, while the
 * program works with UTF-8 and LF. Plain reads join CRLF pairs and decode every byte as code page
 * 1252. Edited files go through detection instead: UTF-16 marks, NUL bytes and malformed UTF-8
 * after a BOM are refused with a line number, and UTF-8 text must also fit the code page line by
 * line. Writes convert back to code page 1252, turn each LF into CRLF and go through
 * WriteFileAtomic.
 */
#include "platform/textfile.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/textcodec.h"

namespace platform {

std::string JoinLineEnds(std::string_view bytes) {
  std::string joined;
  joined.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before an LF is dropped, so a lone CR stays: "a\r\r\nb" becomes "a\r\nb".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    joined.push_back(bytes[i]);
  }
  return joined;
}

std::string DecodeText(std::string_view bytes) { return FromCp1252(JoinLineEnds(bytes)); }

std::optional<DetectedText> DecodeDetectedText(std::string_view bytes, UndecodableText* why) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  auto refuse = [why](UndecodableText::Kind kind, std::size_t offset) -> std::optional<DetectedText> {
    if (why) *why = {kind, offset};
    return std::nullopt;
  };
  // The marks are checked before the NUL search because UTF-16 text carries NUL bytes, and it is
  // reported as UTF-16 rather than as a NUL.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return refuse(UndecodableText::Kind::kUtf16Mark, 0);
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    return refuse(UndecodableText::Kind::kNulByte, nul);
  DetectedText detected;
  if (bytes.starts_with(kUtf8Bom)) {
    bytes.remove_prefix(kUtf8Bom.size());
    if (const std::size_t bad = InvalidUtf8At(bytes); bad != std::string_view::npos)
      return refuse(UndecodableText::Kind::kMalformedUtf8, kUtf8Bom.size() + bad);
    detected.encoding = TextEncoding::kUtf8WithBom;
  } else {
    const bool high = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    // Pure ASCII is never marked UTF-8, and high bytes that are not valid UTF-8 are read as code
    // page 1252 rather than refused.
    if (high && IsUtf8(bytes)) detected.encoding = TextEncoding::kUtf8;
  }
  detected.text = detected.encoding == TextEncoding::kCp1252 ? DecodeText(bytes) : JoinLineEnds(bytes);
  return detected;
}

EditedTextRefusal RefusalOfUndecodable(std::string_view bytes, const UndecodableText& why) {
  using Kind = EditedTextRefusal::Kind;
  const std::string_view before = bytes.substr(0, std::min(why.offset, bytes.size()));
  // A file with no LF at all counts its lines by CR, the old Mac line end.
  const char lineEnd = bytes.find('\n') == std::string_view::npos ? '\r' : '\n';
  const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), lineEnd)) + 1;
  switch (why.kind) {
    case UndecodableText::Kind::kUtf16Mark: return {Kind::kUtf16Mark, line, {}};
    case UndecodableText::Kind::kNulByte: return {Kind::kNulByte, line, {}};
    case UndecodableText::Kind::kMalformedUtf8: return {Kind::kMalformedUtf8, line, {}};
  }
  return {};
}

std::optional<DetectedText> DecodeEditedText(std::string_view bytes, EditedTextRefusal* why) {
  UndecodableText undecodable;
  std::optional<DetectedText> detected = DecodeDetectedText(bytes, &undecodable);
  if (!detected) {
    if (why) *why = RefusalOfUndecodable(bytes, undecodable);
    return std::nullopt;
  }
  // An editor of old Macs ends lines with CR alone.
  if (detected->text.find('\n') == std::string::npos) std::replace(detected->text.begin(), detected->text.end(), '\r', '\n');
  if (detected->encoding != TextEncoding::kCp1252) {
    const std::vector<std::string> lines = SplitLines(detected->text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A line fits when a round trip gives it back unchanged; a character the code page lacks
      // comes back as "?", and the 1-based line is reported with its text.
      if (FromCp1252(ToCp1252(lines[i])) == lines[i]) continue;
      if (why) *why = {EditedTextRefusal::Kind::kNotCp1252, i + 1, lines[i]};
      return std::nullopt;
    }
  }
  return detected;
}

std::string EncodeText(std::string_view text) {
  std::string bytes = ToCp1252(text);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    // This runs after the conversion, and the LF byte is the same in both encodings.
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeText(*bytes);
}

bool WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(path, EncodeText(text));
}

// A final LF adds no empty line, and empty text gives no lines: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path) {
  auto text = ReadTextFile(path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

std::optional<std::vector<std::string>> ReadEditedTextLines(const std::filesystem::path& path,
                                                            std::optional<EditedTextRefusal>* refusal) {
  // The refusal is cleared first, so a file that could not be read returns nothing and leaves no
  // refusal behind.
  if (refusal) refusal->reset();
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  EditedTextRefusal why;
  const std::optional<DetectedText> decoded = DecodeEditedText(*bytes, &why);
  if (!decoded) {
    if (refusal) *refusal = why;
    return std::nullopt;
  }
  return SplitLines(decoded->text);
}

}  // namespace platform
