#pragma once
// How the bytes of a transfer or month file are read: as its byte-order
// mark or its XML declaration says.
//
//   UTF-8 mark                        UTF-8 (a stray mark before code page 1252
//                                     bytes under a single-byte declaration is
//                                     skipped: the bytes are no UTF-8)
//   UTF-16 / UTF-32 (mark or bytes)   refused, named
//   encoding="UTF-8"                  UTF-8; bytes that are no UTF-8 are refused
//   encoding="ISO-8859-1", "windows-1252", "cp1252", "US-ASCII" (and their
//   usual other names)                code page 1252, as this program writes them
//                                     (bytes that are UTF-8 beyond ASCII, as a
//                                     converter leaves them that kept the
//                                     declaration, are marked)
//   any other encoding                refused, named
//   no declaration                    UTF-8 when the bytes are UTF-8 (the
//                                     XML default), else code page 1252
#include <cstddef>
#include <string>
#include <string_view>

struct XmlEncoding {
  enum class Kind { kCp1252, kUtf8, kRefused };
  Kind kind = Kind::kCp1252;
  std::size_t markSize = 0;  // the byte-order mark's bytes, to be skipped
  // Refused: the encoding the file names or is written in ("UTF-16LE",
  // "Shift_JIS"); read by a single-byte declaration: the name declared.
  std::string name;
  // Refused as UTF-8 that is none: the offset of the first faulty byte.
  std::size_t faultAt = std::string_view::npos;
  // Read as code page 1252 by its declaration (`name`), but its bytes are
  // UTF-8 with characters beyond ASCII.
  bool utf8UnderSingleByte = false;
};

XmlEncoding DetectXmlEncoding(std::string_view bytes);

// The encoding name of the XML declaration at the start (after blanks);
// empty without a declaration or without an encoding in it.
std::string DeclaredXmlEncoding(std::string_view text);
