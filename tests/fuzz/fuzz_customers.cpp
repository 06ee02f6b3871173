// "kunden.dat": customers written by the dialog's writer or the start-up
// merge read back in the form of the file's rule, nothing cut and no
// customer lost; any bytes read without failing and write back unchanged;
// a line cut short never replaces a record's name; a list of another form
// is left as it is; a merge run again leaves the file alone.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "services/customers/customerlist.h"

namespace fuzz {

int FuzzCustomerFile(const std::uint8_t* data, std::size_t size) {
  Pieces pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  // Customers as the records name them: any bytes (a record keeps "$", "~"
  // and what a transfer file brought).
  std::vector<Customer> customers(pieces.Byte() % 6);
  for (Customer& c : customers) {
    c.id = std::string(pieces.Sized(24));
    c.name = std::string(pieces.Sized(48));
  }

  // The writer, through the file's encoding.
  const auto read = ParseCustomerText(platform::DecodeText(platform::EncodeText(FormatCustomerText(customers))));
  FUZZ_CHECK(read && read->size() == customers.size());
  for (size_t i = 0; i < customers.size(); ++i) FUZZ_CHECK((*read)[i] == CustomerFileForm(customers[i]));

  // Any text: read, written and read again, it is the same list.
  const std::string existing(pieces.Rest());
  const std::optional<platform::DetectedText> decoded = platform::DecodeEditedText(existing);
  const auto parsed = decoded ? ParseCustomerFile(decoded->text) : std::nullopt;
  if (parsed)
    FUZZ_CHECK(ParseCustomerText(platform::DecodeText(platform::EncodeText(FormatCustomerText(parsed->customers)))) ==
               parsed->customers);

  // The start-up merge over that text as the file.
  ClearScratchFolder();
  const std::filesystem::path file = ScratchFolder() / kCustomerFileName;
  if (!existing.empty()) FUZZ_CHECK(platform::WriteFileBytes(file, existing));
  CustomerMap fromRecords;
  for (const Customer& c : customers) fromRecords[c.id] = c.name;
  CustomerMap map = fromRecords;
  const CustomerMergeResult merged = MergeCustomerFile(map, file);
  // Not read, or of a form the program does not know: the file stays.
  if (!parsed || !parsed->foreign.empty()) {
    FUZZ_CHECK(merged.state == (parsed ? CustomerFileState::Read : CustomerFileState::Unreadable) && !merged.written);
    FUZZ_CHECK(platform::ReadFileBytes(file) == existing);
    return 0;
  }
  FUZZ_CHECK(!merged.writeFailed);
  // Code page 1252 whose high bytes happen to be UTF-8 throughout reads as
  // UTF-8, as an editor's file would (refused where that holds a letter code
  // page 1252 lacks): nothing more to compare then.
  platform::EditedTextRefusal why;
  const std::optional<platform::DetectedText> onDisk = platform::DecodeEditedText(*platform::ReadFileBytes(file), &why);
  FUZZ_CHECK(onDisk || (merged.written && why.kind == platform::EditedTextRefusal::Kind::kNotCp1252));
  if (!onDisk || (merged.written && onDisk->encoding != platform::TextEncoding::kCp1252)) return 0;
  // A line that cannot be read whole never takes a record's name.
  for (const DamagedCustomerLine& damage : merged.damaged)
    if (!damage.id.empty() && fromRecords.count(damage.id))
      FUZZ_CHECK(map.at(damage.id) == CustomerFileField(fromRecords.at(damage.id)));
  const CustomerFileContent after = LoadCustomerFile(file);
  FUZZ_CHECK(after.state == CustomerFileState::Read && after.damaged.empty() && after.foreign.empty());
  auto inFile = [&](const std::string& id) {
    return std::any_of(after.customers.begin(), after.customers.end(), [&](const Customer& c) { return c.id == id; });
  };
  // Every customer of the file and of the records, in the file's form.
  for (const Customer& c : parsed->customers)
    if (!c.id.empty()) FUZZ_CHECK(inFile(c.id));
  for (const auto& [id, name] : fromRecords)
    if (!id.empty()) FUZZ_CHECK(inFile(CustomerFileField(id)));
  // Each ID once; every name in the map as the file has it.
  for (size_t i = 0; i < after.customers.size(); ++i) {
    const Customer& c = after.customers[i];
    FUZZ_CHECK(!c.id.empty());
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(after.customers[j].id != c.id);
    if (map.count(c.id)) FUZZ_CHECK(map.at(c.id) == c.name);
  }
  // The next start finds nothing to write and nothing to tell.
  CustomerMap again = fromRecords;
  const CustomerMergeResult second = MergeCustomerFile(again, file);
  FUZZ_CHECK(second.state == CustomerFileState::Read && !second.written && !second.writeFailed);
  FUZZ_CHECK(second.damaged.empty() && !second.stopMissing);
  return 0;
}

}  // namespace fuzz
