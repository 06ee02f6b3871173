// The encoding of a transfer or month file as its mark or declaration gives
// it, as other programs write them.
#include <gtest/gtest.h>

#include <string>

#include "records/xmlencoding.h"

namespace {

using Kind = XmlEncoding::Kind;
constexpr auto npos = std::string_view::npos;

std::string Bytes(const char* bytes, size_t size) { return std::string(bytes, size); }

TEST(XmlEncoding, MarkAndDeclarationDecide) {
  const std::string body = "<R>J\xC3\xBCrgen</R>";        // UTF-8
  const std::string cp1252 = "<R>J\xFCrgen \x80</R>";       // code page 1252
  struct Case {
    std::string bytes;
    Kind kind;
    size_t mark;
    const char* name;  // refused: the name given
    size_t faultAt;
  } cases[] = {
      // The program's own files, and what other programs write.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n" + cp1252, Kind::kCp1252, 0, "ISO-8859-1", npos},
      {"<?xml version='1.0' encoding='us-ascii'?>\n<R>J&#252;rgen</R>", Kind::kCp1252, 0, "us-ascii", npos},  // Python's default
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + cp1252, Kind::kCp1252, 0, "windows-1252", npos},
      {"<?xml version=\"1.0\" encoding=\"CP1252\" standalone=\"yes\"?>" + cp1252, Kind::kCp1252, 0, "CP1252", npos},
      {"<?xml version=\"1.0\" encoding=\"latin1\"?>" + cp1252, Kind::kCp1252, 0, "latin1", npos},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body, Kind::kUtf8, 0, "", npos},
      {"  <?xml version = \"1.0\"  encoding = 'utf-8' ?>" + body, Kind::kUtf8, 0, "", npos},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, Kind::kUtf8, 3, "", npos},
      {"\xEF\xBB\xBF" + body, Kind::kUtf8, 3, "", npos},
      // A mark that an editor put before UTF-8 text, the declaration left as it was.
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body, Kind::kUtf8, 3, "", npos},
      // A mark put before the program's own bytes: they are no UTF-8.
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cp1252, Kind::kCp1252, 3, "", npos},
      // Without a declaration: UTF-8 when the bytes are, else code page 1252.
      {body, Kind::kUtf8, 0, "", npos},
      {cp1252, Kind::kCp1252, 0, "", npos},
      {"", Kind::kUtf8, 0, "", npos},
      // Refused, named.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + cp1252, Kind::kRefused, 0, "UTF-8", 44},
      {"\xEF\xBB\xBF" + cp1252, Kind::kRefused, 0, "UTF-8", 7},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + cp1252, Kind::kRefused, 0, "Shift_JIS", npos},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>" + cp1252, Kind::kRefused, 0, "ISO-8859-15", npos},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + cp1252, Kind::kRefused, 0, "UTF-16", npos},
      {Bytes("\xFF\xFE<\0?\0", 6), Kind::kRefused, 0, "UTF-16LE", npos},
      {Bytes("\xFE\xFF\0<\0?", 6), Kind::kRefused, 0, "UTF-16BE", npos},
      {Bytes("<\0?\0x\0m\0", 8), Kind::kRefused, 0, "UTF-16LE", npos},
      {Bytes("\0<\0?\0x\0m", 8), Kind::kRefused, 0, "UTF-16BE", npos},
      {Bytes("\xFF\xFE\0\0<\0\0\0", 8), Kind::kRefused, 0, "UTF-32LE", npos},
      {Bytes("\0\0\xFE\xFF\0\0\0<", 8), Kind::kRefused, 0, "UTF-32BE", npos},
      {Bytes("<\0\0\0?\0\0\0", 8), Kind::kRefused, 0, "UTF-32LE", npos},
  };
  for (const Case& c : cases) {
    const XmlEncoding encoding = DetectXmlEncoding(c.bytes);
    EXPECT_EQ(encoding.kind, c.kind) << c.bytes;
    EXPECT_EQ(encoding.markSize, c.mark) << c.bytes;
    EXPECT_EQ(encoding.name, c.name) << c.bytes;
    EXPECT_EQ(encoding.faultAt, c.faultAt) << c.bytes;
    EXPECT_FALSE(encoding.utf8UnderSingleByte) << c.bytes;
  }
  // What iconv leaves: UTF-8 under the declaration it kept. Read as declared, and marked.
  const XmlEncoding converted = DetectXmlEncoding("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body);
  EXPECT_EQ(converted.kind, Kind::kCp1252);
  EXPECT_TRUE(converted.utf8UnderSingleByte);
  EXPECT_FALSE(DetectXmlEncoding("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R/>").utf8UnderSingleByte);
}

TEST(XmlEncoding, TheDeclarationsName) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "ISO-8859-1"},
      {"\r\n\t<?xml\tencoding\r\n=\r\n\"x\"?>", "x"},
      {"<?xml version=\"1.0\"?><R encoding=\"UTF-16\"/>", ""},  // only inside the declaration
      {"<?xml version=\"1.0\" myencoding=\"a\" encoding=\"b\"?>", "b"},
      {"<?xml version=\"1.0\" encoding=\"ab?>", ""},           // no closing quote
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"", ""},    // no end
      {"<?xmlx encoding=\"a\"?>", ""},
      {"<R/><?xml version=\"1.0\" encoding=\"a\"?>", ""},        // not at the start
      {"<?xml encoding=\"a\xFC\x01\"?>", "a??"},                // shown in a message: ASCII only
  };
  for (const Case& c : cases) EXPECT_EQ(DeclaredXmlEncoding(c.text), c.name) << c.text;
  // A name longer than any encoding's is cut.
  EXPECT_EQ(DeclaredXmlEncoding("<?xml encoding=\"" + std::string(100, 'a') + "\"?>").size(), 40u);
}

}  // namespace
