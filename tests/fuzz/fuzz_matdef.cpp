// Material definitions: the text form is stable (formatting what was parsed
// from a formatted text gives the same text and values); the definition file
// gives its trimmed lines followed by the built-in entries, as it was saved
// (UTF-8 too), and with a definition added by 9005 the same lines and the
// definition.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/matdef.h"
#include "records/matdef_extract.h"
#include "records/matdef_file.h"
#include "records/strutil.h"

namespace fuzz {

int FuzzMaterialDefinition(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A definition line as it comes from a file.
  const std::string text = platform::FromCp1252(bytes);

  CMatDef first;
  first.Parse(text);
  const std::string formatted = first.Format();
  CMatDef second;
  second.Parse(formatted);
  FUZZ_CHECK(second.Format() == formatted);
  // Every value without a separator comes back as it was.
  for (size_t k = 0; k < MatDefKeys.size(); ++k) {
    const std::string value = first.GetValue(MatDefKeys[k]);
    const bool wholeGroup = k >= 14;  // SIEBANFORDERUNGEN, NEBENPRUEFUNGEN, SIEBANFLINIEN
    if (value.find_first_of(wholeGroup ? "{}" : "{}|") == std::string::npos)
      FUZZ_CHECK(second.GetValue(MatDefKeys[k]) == value);
  }

  // The same bytes as the plant's definition file.
  ClearScratchFolder();
  const std::filesystem::path file = MaterialDefFilePath(ScratchFolder());
  FUZZ_CHECK(platform::CreateFolder(file.parent_path()));
  FUZZ_CHECK(platform::WriteFileBytes(file, bytes));
  std::vector<std::string> list;
  std::string error;
  if (!ReadMaterialDefs(ScratchFolder(), list, error)) return 0;
  // The file's definitions, trimmed, and then every built-in entry.
  FUZZ_CHECK(list.size() >= static_cast<size_t>(kBuiltinMaterialEntryCount));
  const size_t own = list.size() - kBuiltinMaterialEntryCount;
  for (size_t i = 0; i < own; ++i)
    FUZZ_CHECK(list[i] == TrimWhite(list[i]));
  FUZZ_CHECK(std::equal(list.begin() + static_cast<std::ptrdiff_t>(own), list.end(), BuiltinMaterialEntries().begin()));

  // 9005 adds a definition: written in code page 1252, the list reads as
  // before with the definition after the file's own.
  const std::string added = "{0}{SDM-FUZZ-0001|Kiessand 0/32 für Beton|2 8|||}{}{}{}{}{}";
  std::string why;
  const std::optional<std::string> with = MaterialFileWithDefinitions(ScratchFolder(), {added}, why);
  FUZZ_CHECK(with && why.empty());
  const std::optional<platform::DetectedText> decoded = platform::DecodeEditedText(*with);
  FUZZ_CHECK(decoded);
  if (decoded->encoding != platform::TextEncoding::kCp1252) return 0;  // code page 1252 that reads as UTF-8
  FUZZ_CHECK(platform::WriteFileBytes(file, *with));
  std::vector<std::string> extended;
  FUZZ_CHECK(ReadMaterialDefs(ScratchFolder(), extended, error));
  std::vector<std::string> expected(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(own));
  expected.push_back(added);
  expected.insert(expected.end(), BuiltinMaterialEntries().begin(), BuiltinMaterialEntries().end());
  FUZZ_CHECK(extended == expected);
  return 0;
}

}  // namespace fuzz
