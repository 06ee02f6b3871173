#pragma once
// Transfer and monthly archive files: XML documents (CMarkup) whose
// "PRUEFUNG" elements each carry one record as its 33 lines "NN~text".
//
//   <?xml version="1.0" encoding="ISO-8859-1"?>
//   (empty line)
//   <PRAVIK_TRANSFER version="0.0.1">            or PRAVIK_ARCHIV
//   <ERSTELLUNGSZEITPUNKT>yymmddHHMMSS</ERSTELLUNGSZEITPUNKT>
//   <ORIGINAL_DATEI>path</ORIGINAL_DATEI>         (transfer files only)
//   <PRUEFUNGSLISTE>
//   <PRUEFUNG ID="record id" NR="test number">    (transfer files: the lines start on the next line)
//   00~...
//   32~...
//   </PRUEFUNG>
//   </PRUEFUNGSLISTE>
//   </PRAVIK_TRANSFER>
//
// Inside the program the file text is UTF-8 with CR LF line ends as CMarkup
// writes them; on disk it is code page 1252 under the declaration of
// ISO-8859-1 (WriteTransferFile, WriteArchiveFile), which other plants'
// programs read so.
// No control character is written raw: XML has none but the tab and the
// line ends, so one stored in a field is written as a blank (and counted).
//
// Reading takes what another program made of such a file: the encoding its
// mark or declaration names (xmlencoding.h; others are refused), character
// references, CR LF, LF or CR line ends. What code page 1252 cannot hold
// becomes "?", a control character a blank, a line break by reference
// "#CRLF#" (as a field holds line breaks), each named in a ReadNote.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/plantidentity.h"
#include "records/versuch.h"

inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
inline constexpr char kTransferRoot[] = "PRAVIK_TRANSFER";
inline constexpr char kArchiveRoot[] = "PRAVIK_ARCHIV";
// The stamp of ERSTELLUNGSZEITPUNKT.
inline constexpr char kCreationTimeFormat[] = "%y%m%d%H%M%S";

// The record's 33 lines "NN~<field>" each ended by CR LF (a line break
// inside a field is written as "#CRLF#"); with `leadingLineEnd` a CR LF first.
std::string RecordText(const CVersuch& record, bool leadingLineEnd);

// The 33 fields of a record text. Lines end at CR LF, LF or CR alike; a line
// loses its line end and the white space before its prefix, nothing else. A line
// takes part when it is two digits and "~" (at most the first 100 lines, up
// to the line of field 32); a later line of the same field replaces an
// earlier one; missing fields stay empty.
std::array<std::string, CVersuch::kFieldCount> ParseRecordFields(std::string_view text);
// A new record of those fields, completed as the record file's reader
// completes every record (MigrateOnLoad), so that it prints alike before and
// after the next start.
std::unique_ptr<CVersuch> RecordFromText(std::string_view text);
// Whether `listed` would come back from a month file as `read` came: the
// listed record written as a month file carries it, read back and completed
// as every record read is, equals `read` field for field.
bool SameAsRead(const CVersuch& listed, const CVersuch& read);

// What a file's writer gets as the counted blanks written for control
// characters stored in the records' fields.
struct WrittenBlanks {
  int characters = 0;
  std::vector<std::string> numbers;  // the test numbers of the records that held them
};
// The line the export's and the archive protocol's message add for them
// ("" without any), translated.
std::string WrittenBlanksText(const WrittenBlanks& blanks);

// The whole file texts, declaration first. `created` is the stamp in
// kCreationTimeFormat. The text is appended element by element, byte for
// byte as CMarkup builds it.
std::string BuildTransferFile(const std::vector<const CVersuch*>& records, std::string_view created,
                              std::string_view originalFile, WrittenBlanks* blanks = nullptr);
// A month file names the plant that wrote it (`writer`) in attributes of
// its root, which readers that do not know them pass over:
//   <PRAVIK_ARCHIV version="0.0.1" BETREIBERNR="7" WERKNR="2" WERKNAME="Kieswerk Süd">
std::string BuildArchiveFile(const std::vector<const CVersuch*>& records, std::string_view created,
                             WrittenBlanks* blanks = nullptr, const CPlantIdentity* writer = nullptr);

// What reading a record did not take as the file holds it, and where.
struct ReadNote {
  enum class Kind {
    kNoFieldLine,     // not imported: the element's text has no line "NN~..."
    kNoId,            // not imported: field 0 (the record ID) is empty
    kNotInCodePage,   // characters that code page 1252 cannot hold taken as "?"
    kControl,         // control characters taken as blanks
    kDiffers,         // not dearchived: the list holds its ID with other contents
    kNumberTaken,     // taken, but the list holds its test number under another ID (`detail`)
    kMissingLines,    // taken without the field lines `detail` ("17-32"): those fields are empty
  };
  Kind kind = Kind::kNoFieldLine;
  int element = 0;     // the "PRUEFUNG" element's number in the file, from 1
  int line = 0;        // the line of its start tag, from 1
  std::string number;  // the record's test number (field 1 part 0), else the element's NR
  int field = -1;      // the field of the characters
  int count = 0;       // how many characters
  std::string detail;
};
// One line for the import report, translated.
std::string ReadNoteText(const ReadNote& note);

// What a reading asks of the list it adds records to.
struct ReadAgainst {
  // Import: whether the list holds a record ID; such a record is not taken.
  std::function<bool(const std::string& id)> isKnownId;
  // Dearchiving, in place of isKnownId: the record the list holds under an
  // ID. A record the list holds as it would come from the file (SameAsRead)
  // is not taken; one it holds with other contents is not taken either, and
  // is kept as the file holds it (RecordDocument::notTaken), as is a record
  // without an ID.
  std::function<const CVersuch*(const std::string& id)> listedRecord;
  // A record ID under which the list holds a test number (empty: none), so
  // that a record taken with a number the list holds under another ID is named.
  std::function<std::string(const std::string& number)> listedIdOfNumber;
};
// Only the record IDs, as an import asks.
ReadAgainst KnownIds(std::function<bool(const std::string& id)> isKnownId);

// The questions of ReadAgainst answered from the records of a list, each
// index made at its first question: the listed record of an ID, and a
// record ID of a test number. The records must outlive the reading.
class ListedRecords {
 public:
  explicit ListedRecords(std::vector<const CVersuch*> records) : records_(std::move(records)) {}
  // listedIdOfNumber, and listedRecord when asked (dearchiving).
  ReadAgainst Against(bool withRecords);

 private:
  std::vector<const CVersuch*> records_;
  std::optional<std::unordered_map<std::string, const CVersuch*>> byId_;
  std::optional<std::unordered_map<std::string, std::string>> idOfNumber_;
};

// Reading a transfer or archive file text.
enum class RecordDocumentError { kNone, kSetDoc, kFindRoot, kFindList };
struct RecordDocument {
  RecordDocumentError error = RecordDocumentError::kNone;
  // With an error: what the program knows of its cause, in the lab's words
  // (an encoding it cannot read, a file that is no XML); may be empty.
  std::string reason;
  // The records to add, in document order.
  RecordList records;
  // Records not taken: their ID is known (or came earlier in the file), or empty.
  int skipped = 0;
  int withoutId = 0;  // of the records not taken, those without an ID
  // What the records taken lost, and the records not taken for another
  // reason than being in the list as they are, in file order.
  std::vector<ReadNote> notes;
  // With ReadAgainst::listedRecord: the records not taken for another
  // reason than being in the list as they are, each a "PRUEFUNG" element in
  // the program's text that gives the record back as it was read: as export
  // writes the record (the element's own ID and NR where the record has
  // none), or, without a field line, the element as the file holds it.
  std::vector<std::string> notTaken;
  // What the program knows of the whole file that was read, in the lab's
  // words (bytes in UTF-8 under a single-byte declaration); may be empty.
  std::string warning;
};
// Parses the text, finds the root and its "PRUEFUNGSLISTE", and decides per
// "PRUEFUNG" by the ID of the parsed record (field 0 part 0) whether it is
// new. Every record read is completed as the record file's reader completes
// it (MigrateOnLoad).
RecordDocument ReadRecordDocument(std::string_view text, std::string_view root, const ReadAgainst& against);
// The same for the file's bytes as read from the disk, in the encoding they
// declare or mark (an encoding the program cannot read is an error of
// SetDoc with its reason): they are parsed where they are, and each record's
// text is converted on its own; the part of the bytes already read into
// records is given back as the records grow (the peak stays near the larger
// of both).
RecordDocument ReadRecordFileBytes(std::string bytes, std::string_view root, const ReadAgainst& against);
// The (untranslated) message of a failed step, e.g. "xml.SetDoc() Error".
std::string RecordDocumentErrorText(RecordDocumentError error, std::string_view root);

// Build the file and write it in code page 1252 in one pass, a piece at a
// time, through a temporary file in the same folder, flushed and renamed: a
// failed write leaves no file behind. `blanks` gets the control characters
// written as blanks.
bool WriteTransferFile(const std::filesystem::path& path, const std::vector<const CVersuch*>& records,
                       std::string_view created, std::string_view originalFile, WrittenBlanks* blanks = nullptr);
bool WriteArchiveFile(const std::filesystem::path& path, const std::vector<const CVersuch*>& records,
                      std::string_view created, WrittenBlanks* blanks = nullptr,
                      const CPlantIdentity* writer = nullptr);
// The plant a month file names, read from the first bytes of the file (its
// declaration and the root's start tag; the encoding as the whole file
// reads); nothing for a file without that mark (written before it, or by a
// program that does not write it) or whose root cannot be found there.
// Only the operator name is not kept.
std::optional<CPlantIdentity> ArchiveWriterOf(std::string_view head);
// A transfer file laid out as export writes one, around the elements of
// RecordDocument::notTaken; a reading takes their records as it took them
// from the file they came from.
std::string BuildTransferFileOfElements(const std::vector<std::string>& elements, std::string_view created,
                                        std::string_view originalFile);
// Written under a name that is not taken yet (ORIGINAL_DATEI its own):
// false when it is, or when writing fails (nothing is left then).
bool CreateTransferFileOfElements(const std::filesystem::path& path, const std::vector<std::string>& elements,
                                  std::string_view created);
