/*
 * Decides how a file's bytes are read, testing in a fixed order. It checks a UTF-8 mark first,
 * then UTF-32 and UTF-16 marks, then mark-less wide text recognised by its zero bytes. After that
 * comes the encoding named by the XML declaration, and without one the bytes themselves.
 * DeclaredXmlEncoding pulls the name out of the opening bytes, and Readable and Refused build the
 * result. Refused results carry the name and, for bad UTF-8, the offset of the first faulty byte
 * from the file's start.
 */
#include "records/xmlencoding.h"

#include <algorithm>
#include <array>

#include "platform/textcodec.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// A declaration longer than this is no declaration of ours or of any tool.
constexpr std::size_t kDeclarationLimit = 1024;
// Longer declared names are cut to this many characters before being shown.
constexpr std::size_t kNameLimit = 40;

// The four XML white-space characters; other control characters are not blanks here.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folds only ASCII letters, so "utf-8" and "Utf8" match the upper-case names.
std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool IsUtf8Name(std::string_view name) {
  const std::string upper = Upper(name);
  return upper == "UTF-8" || upper == "UTF8";
}

// Names of ISO-8859-1, of code page 1252 and of ASCII (a part of both): the
// program's own files declare ISO-8859-1 and hold code page 1252 bytes.
bool IsSingleByteName(std::string_view name) {
  static constexpr std::array<std::string_view, 20> kNames = {
      "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "ISO_8859-1:1987", "LATIN1",   "LATIN-1",   "L1",
      "IBM819",     "CP819",     "ISO-IR-100", "CSISOLATIN1",     "WINDOWS-1252", "CP1252", "CP-1252",
      "X-CP1252",   "US-ASCII",  "ASCII",      "ANSI_X3.4-1968",  "US",       "CSASCII"};
  const std::string upper = Upper(name);
  return std::find(kNames.begin(), kNames.end(), upper) != kNames.end();
}

// UTF-16 and UTF-32 without a mark: the zero bytes around the first ASCII
// characters ("<?" or a blank) give them away.
std::string WideEncodingOf(std::string_view bytes) {
  // Fewer than four bytes cannot be tested. "<?" in UTF-16LE gives "<", zero, "?", zero, which
  // matches the third test.
  if (bytes.size() < 4) return {};
  const auto z = [&bytes](std::size_t i) { return bytes[i] == '\0'; };
  if (!z(0) && z(1) && z(2) && z(3)) return "UTF-32LE";
  if (z(0) && z(1) && z(2) && !z(3)) return "UTF-32BE";
  if (!z(0) && z(1) && !z(2) && z(3)) return "UTF-16LE";
  if (z(0) && !z(1) && z(2) && !z(3)) return "UTF-16BE";
  return {};
}

XmlEncoding Refused(std::string name, std::size_t faultAt = std::string_view::npos) {
  XmlEncoding encoding;
  encoding.kind = XmlEncoding::Kind::kRefused;
  encoding.name = std::move(name);
  encoding.faultAt = faultAt;
  return encoding;
}

XmlEncoding Readable(XmlEncoding::Kind kind, std::size_t markSize) {
  XmlEncoding encoding;
  encoding.kind = kind;
  encoding.markSize = markSize;
  return encoding;
}

}  // namespace

std::string DeclaredXmlEncoding(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  text = text.substr(pos, kDeclarationLimit);
  // A blank must follow "<?xml", so "<?xml-stylesheet" is not taken for a declaration; "?>" must
  // lie within the first kDeclarationLimit bytes.
  if (!text.starts_with("<?xml") || text.size() < 6 || !IsBlank(text[5])) return {};
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return {};
  const std::string_view declaration = text.substr(0, end);
  for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
       at = declaration.find("encoding", at + 1)) {
    // The declaration starts with "<?xml" and a blank, so "encoding" cannot start before offset 6
    // and at - 1 stays in range; the blank before it rejects a match inside a longer word.
    if (!IsBlank(declaration[at - 1])) continue;
    std::size_t i = at + 8;
    while (i < declaration.size() && IsBlank(declaration[i])) ++i;
    if (i >= declaration.size() || declaration[i] != '=') continue;
    ++i;
    while (i < declaration.size() && IsBlank(declaration[i])) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
    // The closing quote must match the opening one; a 60-character name keeps its first 40.
    const std::size_t close = declaration.find(declaration[i], i + 1);
    if (close == std::string_view::npos) continue;
    std::string name(declaration.substr(i + 1, std::min(close - i - 1, kNameLimit)));
    // The name is shown in a message: only what ASCII prints.
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return name;
  }
  return {};
}

XmlEncoding DetectXmlEncoding(std::string_view bytes) {
  using Kind = XmlEncoding::Kind;
  if (bytes.starts_with(kUtf8Mark)) {
    const std::string_view rest = bytes.substr(kUtf8Mark.size());
    const std::size_t fault = platform::InvalidUtf8At(rest);
    if (fault == std::string_view::npos) return Readable(Kind::kUtf8, kUtf8Mark.size());
    // A mark put before the program's own bytes: the declaration tells.
    if (IsSingleByteName(DeclaredXmlEncoding(rest))) return Readable(Kind::kCp1252, kUtf8Mark.size());
    // The offset counts from the file's first byte: a fault 10 bytes after the mark is reported at
    // kUtf8Mark.size() + 10.
    return Refused("UTF-8", kUtf8Mark.size() + fault);
  }
  // Given with length 4 because the literals hold zero bytes. It is tested before the UTF-16LE
  // mark, which forms its first two bytes; otherwise a UTF-32LE file would be named UTF-16LE.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return Refused("UTF-32LE");
  if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return Refused("UTF-32BE");
  if (bytes.starts_with("\xFF\xFE")) return Refused("UTF-16LE");
  if (bytes.starts_with("\xFE\xFF")) return Refused("UTF-16BE");
  if (std::string wide = WideEncodingOf(bytes); !wide.empty()) return Refused(std::move(wide));

  const std::string declared = DeclaredXmlEncoding(bytes);
  if (declared.empty()) {
    // Without a declaration the bytes decide: text that passes platform::IsUtf8 is read as UTF-8,
    // else as code page 1252.
    return Readable(platform::IsUtf8(bytes) ? Kind::kUtf8 : Kind::kCp1252, 0);
  }
  if (IsUtf8Name(declared)) {
    const std::size_t fault = platform::InvalidUtf8At(bytes);
    if (fault != std::string_view::npos) return Refused(declared, fault);
    return Readable(Kind::kUtf8, 0);
  }
  if (IsSingleByteName(declared)) {
    XmlEncoding encoding = Readable(Kind::kCp1252, 0);
    encoding.name = declared;
    // Set only when at least one byte is 0x80 or above and the whole text is UTF-8, so pure ASCII,
    // which is valid UTF-8 too, is not flagged.
    encoding.utf8UnderSingleByte =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
        platform::IsUtf8(bytes);
    return encoding;
  }
  return Refused(declared);
}
