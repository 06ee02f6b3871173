#pragma once
// Text files as the program's single-byte files are stored: code page 1252 on
// disk with CR LF line ends, UTF-8 with "\n" in memory (the text mode of the
// Windows C library).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Disk bytes to program text: CR LF pairs become "\n", the bytes are decoded.
std::string DecodeText(std::string_view bytes);
// The bytes with every CR LF pair as "\n", not decoded.
std::string JoinLineEnds(std::string_view bytes);
// Program text to disk bytes: every "\n" becomes CR LF, the text is encoded.
std::string EncodeText(std::string_view text);

// A text file that another editor may have written: code page 1252 as the
// program writes it, or UTF-8 when the bytes say so, by a byte-order mark or
// by being well-formed UTF-8 with bytes above 127 (code page 1252 text with
// umlauts is not well-formed UTF-8). Line ends CR LF or LF.
enum class TextEncoding { kCp1252, kUtf8, kUtf8WithBom };
struct DetectedText {
  std::string text;  // program text, line ends as "\n"
  TextEncoding encoding = TextEncoding::kCp1252;
};
// Why bytes are neither.
struct UndecodableText {
  enum class Kind { kUtf16Mark, kNulByte, kMalformedUtf8 };
  Kind kind = Kind::kNulByte;
  std::size_t offset = 0;  // of the NUL byte or the first byte that is no UTF-8
};
// Nothing for bytes that are neither: a byte-order mark before malformed
// UTF-8, a UTF-16 mark, or NUL bytes (they would only read garbled); `why`
// then tells which.
std::optional<DetectedText> DecodeDetectedText(std::string_view bytes, UndecodableText* why = nullptr);

// A text file a lab or an administrator may write by hand ("kunden.dat", the
// material list, "pravik.ini", "datapfad.dat", "werk.dat"): read as it was
// saved, UTF-8 (with or without a byte-order mark) when the whole file is
// well-formed UTF-8, else code page 1252; line ends CR LF, LF, or CR alone in
// a file without any LF. Refused besides what DecodeDetectedText refuses: a
// UTF-8 file holding a character code page 1252 cannot hold (the program
// writes these files in code page 1252, and what it reads goes into records).
struct EditedTextRefusal {
  enum class Kind { kUtf16Mark, kNulByte, kMalformedUtf8, kNotCp1252 };
  Kind kind = Kind::kNulByte;
  std::size_t line = 1;  // the line of the refused byte or character, from 1
  std::string text;      // kNotCp1252: that line (UTF-8)
};
std::optional<DetectedText> DecodeEditedText(std::string_view bytes, EditedTextRefusal* why = nullptr);
// What DecodeDetectedText refused, with the line of the byte (lines end at LF,
// or at CR in a file without any LF).
EditedTextRefusal RefusalOfUndecodable(std::string_view bytes, const UndecodableText& why);

// Read whole as a small file (FileKind::kSmall).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
// Written to a temporary file, flushed and renamed over the target.
bool WriteTextFile(const std::filesystem::path& path, std::string_view text);

// Splits at "\n". A final "\n" does not start another line.
std::vector<std::string> SplitLines(std::string_view text);
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path);
// The lines of a text file a person may edit (DecodeEditedText). Nothing when
// it cannot be read, or is refused: then `refusal` says why.
std::optional<std::vector<std::string>> ReadEditedTextLines(const std::filesystem::path& path,
                                                            std::optional<EditedTextRefusal>* refusal = nullptr);

}  // namespace platform
