// Transfer and month files: the XML document class on any text, and the
// records read from a file written again and read back unchanged.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/textcodec.h"
#include "records/markup.h"
#include "records/transfer.h"

namespace fuzz {
namespace {

std::vector<const CVersuch*> Pointers(const RecordList& records) {
  std::vector<const CVersuch*> pointers;
  for (const auto& record : records) pointers.push_back(record.get());
  return pointers;
}

bool SameRecords(const RecordList& a, const RecordList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (int field = 0; field < CVersuch::kFieldCount; ++field)
      if (a[i]->GetField(field) != b[i]->GetField(field)) return false;
  return true;
}

// Every element reachable by the navigation, read without harm.
void Walk(CMarkup& xml) {
  while (xml.FindElem()) {
    xml.GetDataAt(xml.MainPosition());
    xml.GetAttribAt(xml.MainPosition(), "ID");
    while (xml.FindChildElem()) {
      xml.GetDataAt(xml.ChildPosition());
      xml.GetAttribAt(xml.ChildPosition(), "version");
    }
    if (!xml.IntoElem()) break;
  }
}

// What the records hold after a reading: no control character but the tab,
// nothing that code page 1252 cannot hold.
bool Clean(const RecordList& records) {
  for (const auto& record : records) {
    for (int field = 0; field < CVersuch::kFieldCount; ++field) {
      const std::string text = record->GetField(field);
      for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
      int replaced = 0;
      if (platform::FitToCp1252(text, &replaced) != text || replaced) return false;
    }
  }
  return true;
}

// What a strict XML reader refuses in the bytes the program writes: a control
// character but the tab and the line ends.
bool NoRawControl(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

int FuzzTransferFile(const std::uint8_t* data, std::size_t size) {
  Pieces pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  // Bit 0: a month file (PRAVIK_ARCHIV) instead of a transfer file. Bit 1:
  // the rest are a file's bytes (read in the encoding they declare or mark)
  // rather than the program's text.
  const unsigned char mode = pieces.Byte();
  const bool archive = mode & 1;
  const bool asBytes = mode & 2;
  const std::string bytes(pieces.Rest());
  const std::string text = platform::FromCp1252(bytes);

  // The document is the text exactly, or empty after a failure.
  CMarkup xml;
  if (xml.SetDoc(text)) {
    FUZZ_CHECK(xml.GetDoc() == text);
    Walk(xml);
  } else {
    FUZZ_CHECK(xml.GetDoc().empty());
  }

  const char* root = archive ? kArchiveRoot : kTransferRoot;
  std::set<std::string> known;
  const auto isKnown = [&known](const std::string& id) { return known.count(id) > 0; };
  RecordDocument read = asBytes ? ReadRecordFileBytes(bytes, root, KnownIds(isKnown))
                                : ReadRecordDocument(text, root, KnownIds(isKnown));
  if (read.error != RecordDocumentError::kNone) {
    FUZZ_CHECK(read.records.empty());
    FUZZ_CHECK(!RecordDocumentErrorText(read.error, root).empty());
    // What the program knows of an unreadable text it says.
    FUZZ_CHECK(read.error != RecordDocumentError::kSetDoc || !read.reason.empty());
    return 0;
  }
  std::set<std::string> ids;
  for (const auto& record : read.records) {
    FUZZ_CHECK(!record->GetValue(0, 0).empty());
    FUZZ_CHECK(ids.insert(record->GetValue(0, 0)).second);  // every ID once
  }
  FUZZ_CHECK(Clean(read.records));
  for (const ReadNote& note : read.notes) {
    FUZZ_CHECK(note.element >= 1 && note.line >= 1);
    FUZZ_CHECK(!ReadNoteText(note).empty());
  }
  FUZZ_CHECK(read.withoutId <= read.skipped);

  // Written and read back from the bytes on disk: no control character raw,
  // the same records without a note (but on test numbers that two of them
  // share), and then the same bytes.
  auto write = [archive](const RecordList& records) {
    return platform::ToCp1252(archive ? BuildArchiveFile(Pointers(records), "210315083000")
                                      : BuildTransferFile(Pointers(records), "210315083000", "/daten/transfer/x.xml"));
  };
  const std::string first = write(read.records);
  FUZZ_CHECK(NoRawControl(first));
  RecordDocument again = ReadRecordFileBytes(first, root, {});
  FUZZ_CHECK(again.error == RecordDocumentError::kNone);
  FUZZ_CHECK(again.skipped == 0);
  for (const ReadNote& note : again.notes) FUZZ_CHECK(note.kind == ReadNote::Kind::kNumberTaken);
  FUZZ_CHECK(SameRecords(read.records, again.records));
  FUZZ_CHECK(write(again.records) == first);
  // The program's text of those bytes reads alike.
  RecordDocument asText = ReadRecordDocument(platform::FromCp1252(first), root, {});
  FUZZ_CHECK(SameRecords(read.records, asText.records));

  // Dearchived against a list that holds every record with other contents:
  // none is taken, and the elements kept give them back, in a transfer file
  // of their own, as they were read, with the records that had no ID.
  RecordList others;
  for (const auto& record : read.records) {
    others.push_back(std::make_unique<CVersuch>(*record));
    others.back()->SetField(32, record->GetField(32) + "x");
  }
  ListedRecords listed(Pointers(others));
  RecordDocument compared = asBytes ? ReadRecordFileBytes(bytes, root, listed.Against(true))
                                    : ReadRecordDocument(text, root, listed.Against(true));
  FUZZ_CHECK(compared.records.empty());
  FUZZ_CHECK(compared.notTaken.size() >= read.records.size() + static_cast<size_t>(read.withoutId));
  const std::string keptFile =
      platform::ToCp1252(BuildTransferFileOfElements(compared.notTaken, "210315083000", "/daten/archiv/x.xml"));
  FUZZ_CHECK(NoRawControl(keptFile));
  RecordDocument kept = ReadRecordFileBytes(keptFile, kTransferRoot, {});
  FUZZ_CHECK(kept.error == RecordDocumentError::kNone);
  FUZZ_CHECK(SameRecords(read.records, kept.records));
  FUZZ_CHECK(kept.withoutId == read.withoutId);

  // The plant a month file names: read from any bytes without harm; a mark
  // written with any text a record holds comes back as it was written.
  ArchiveWriterOf(bytes);
  if (!read.records.empty()) {
    CPlantIdentity plant;
    plant.operatorNumber = read.records[0]->GetValue(0, 0);
    plant.plantNumber = "2";
    plant.plantName = read.records[0]->GetField(32);
    const std::string marked = platform::ToCp1252(BuildArchiveFile(Pointers(read.records), "210315083000", nullptr, &plant));
    const std::optional<CPlantIdentity> back = ArchiveWriterOf(marked);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->operatorNumber == plant.operatorNumber && back->plantNumber == plant.plantNumber &&
               back->plantName == plant.plantName);
    FUZZ_CHECK(SameRecords(read.records, ReadRecordFileBytes(marked, kArchiveRoot, {}).records));
  }

  // Known IDs are skipped, all of them.
  RecordDocument known_all = ReadRecordFileBytes(first, root, KnownIds([&ids](const std::string& id) {
    return ids.count(id) > 0;
  }));
  FUZZ_CHECK(known_all.records.empty());
  FUZZ_CHECK(known_all.skipped == static_cast<int>(ids.size()));
  return 0;
}

}  // namespace fuzz
