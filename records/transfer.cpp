#include "records/transfer.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/textcodec.h"
#include "records/markup.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "records/xmlencoding.h"

namespace {

constexpr char kVersion[] = "0.0.1";
constexpr char kCreatedElement[] = "ERSTELLUNGSZEITPUNKT";
constexpr char kOriginalFileElement[] = "ORIGINAL_DATEI";
constexpr char kListElement[] = "PRUEFUNGSLISTE";
constexpr char kRecordElement[] = "PRUEFUNG";
// The plant that wrote a month file, as attributes of its root.
constexpr char kOperatorNumberAttribute[] = "BETREIBERNR";
constexpr char kPlantNumberAttribute[] = "WERKNR";
constexpr char kPlantNameAttribute[] = "WERKNAME";
// A record text is read no further than this many lines.
constexpr int kMaxRecordLines = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A control character that XML cannot hold raw (all below 0x20 but the tab;
// a line break in a field is "#CRLF#" already).
bool IsRawControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

// Blanks in place of those characters; how many there were.
int BlankControls(std::string& text) {
  int blanked = 0;
  for (char& c : text) {
    if (!IsRawControl(c)) continue;
    c = ' ';
    ++blanked;
  }
  return blanked;
}

std::string Blanked(std::string text) {
  BlankControls(text);
  return text;
}

// The record text appended, as element content with "<", "&" and ">"
// escaped when asked (the prefixes and line ends need none, so escaping
// field by field gives the escaped whole). Gives the number of control
// characters written as blanks.
int AppendRecordText(std::string& out, const CVersuch& record, bool leadingLineEnd, bool escaped) {
  if (leadingLineEnd) out += "\r\n";
  std::string line;
  int blanked = 0;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    const char prefix[] = {static_cast<char>('0' + field / 10), static_cast<char>('0' + field % 10), '~'};
    out.append(prefix, sizeof prefix);
    line.clear();
    AppendFieldLine(line, field == 18 ? record.GetFieldForStore(field) : record.GetField(field));
    blanked += BlankControls(line);
    if (escaped) CMarkup::AppendEscaped(out, line, false);
    else out += line;
    out += "\r\n";
  }
  return blanked;
}

// "<name/>" or "<name>value</name>" on a line of its own, as CMarkup
// writes an element.
void AppendElement(std::string& out, std::string_view name, std::string_view value) {
  out += '<';
  out += name;
  if (value.empty()) {
    out += "/>\r\n";
    return;
  }
  out += '>';
  CMarkup::AppendEscaped(out, Blanked(std::string(value)), false);
  out += "</";
  out += name;
  out += ">\r\n";
}

// ` name="value"`, the value escaped as an attribute's.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  CMarkup::AppendEscaped(out, Blanked(std::string(value)), true);
  out += '"';
}

// The declaration, the root's start tag with its stamp (and original file),
// and the start of the list: an empty list is one empty-element tag. A
// month file's root names the plant that wrote it.
void AppendFileHead(std::string& out, std::string_view root, std::string_view created,
                    const std::string_view* originalFile, bool emptyList, const CPlantIdentity* writer = nullptr) {
  out += kXmlDeclaration;
  out += "\r\n\r\n<";
  out += root;
  out += " version=\"";
  out += kVersion;
  out += '"';
  if (writer) {
    AppendAttribute(out, kOperatorNumberAttribute, writer->operatorNumber);
    AppendAttribute(out, kPlantNumberAttribute, writer->plantNumber);
    AppendAttribute(out, kPlantNameAttribute, writer->plantName);
  }
  out += ">\r\n";
  AppendElement(out, kCreatedElement, created);
  if (originalFile) AppendElement(out, kOriginalFileElement, *originalFile);
  if (emptyList) {
    AppendElement(out, kListElement, {});
    return;
  }
  out += "<";
  out += kListElement;
  out += ">\r\n";
}

void AppendFileTail(std::string& out, std::string_view root, bool emptyList) {
  if (!emptyList) {
    out += "</";
    out += kListElement;
    out += ">\r\n";
  }
  out += "</";
  out += root;
  out += ">\r\n";
}

// "<PRUEFUNG ID=.. NR=..>", the record text, "</PRUEFUNG>": a record text is
// never empty. Gives the number of control characters written as blanks.
int AppendRecordElement(std::string& out, const CVersuch& record, std::string_view id, std::string_view number,
                        bool leadingLineEnd) {
  out += "<";
  out += kRecordElement;
  out += " ID=\"";
  CMarkup::AppendEscaped(out, Blanked(std::string(id)), true);
  out += "\" NR=\"";
  CMarkup::AppendEscaped(out, Blanked(std::string(number)), true);
  out += "\">";
  const int blanked = AppendRecordText(out, record, leadingLineEnd, true);
  out += "</";
  out += kRecordElement;
  out += ">";
  return blanked;
}

// The file text in pieces of about `pieceSize` (UTF-8), appended in document
// order: the same bytes CMarkup's AddElem, AddChildElem and the attributes
// give, without inserting into a document.
bool ProduceRecordFile(std::string_view root, const std::vector<const CVersuch*>& records, std::string_view created,
                       const std::string_view* originalFile, bool leadingLineEnd, size_t pieceSize,
                       const std::function<bool(std::string_view)>& piece, WrittenBlanks* blanks,
                       const CPlantIdentity* writer) {
  std::string out;
  out.reserve(pieceSize + pieceSize / 4);
  const bool any = std::any_of(records.begin(), records.end(), [](const CVersuch* record) { return record; });
  AppendFileHead(out, root, created, originalFile, !any, writer);
  if (any) {
    for (const CVersuch* record : records) {
      if (!record) continue;
      const std::string number = record->GetValue(basicpart::kTestNumber);
      if (const int blanked = AppendRecordElement(out, *record, record->GetValue(0, 0), number, leadingLineEnd);
          blanked && blanks) {
        blanks->characters += blanked;
        blanks->numbers.push_back(Blanked(number));
      }
      out += "\r\n";
      if (out.size() >= pieceSize) {
        if (!piece(out)) return false;
        out.clear();
      }
    }
  }
  AppendFileTail(out, root, !any);
  return piece(out);
}

std::string BuildRecordFile(std::string_view root, const std::vector<const CVersuch*>& records,
                            std::string_view created, const std::string_view* originalFile, bool leadingLineEnd,
                            WrittenBlanks* blanks, const CPlantIdentity* writer = nullptr) {
  std::string file;
  ProduceRecordFile(
      root, records, created, originalFile, leadingLineEnd, 1 << 20,
      [&file](std::string_view piece) {
        file += piece;
        return true;
      },
      blanks, writer);
  return file;
}

bool WriteRecordFile(const std::filesystem::path& path, std::string_view root,
                     const std::vector<const CVersuch*>& records, std::string_view created,
                     const std::string_view* originalFile, bool leadingLineEnd, WrittenBlanks* blanks,
                     const CPlantIdentity* writer = nullptr) {
  return platform::WriteFileAtomic(path, [&](const platform::PieceWriter& write) {
    // One buffer for every piece's bytes: fresh memory for each would cost
    // page faults on every piece.
    std::string bytes;
    WrittenBlanks counted;
    const bool written = ProduceRecordFile(
        root, records, created, originalFile, leadingLineEnd, 1 << 20,
        [&write, &bytes](std::string_view piece) {
          bytes.clear();
          platform::AppendCp1252(bytes, piece);
          return write(bytes);
        },
        &counted, writer);
    // A write that is tried again counts afresh.
    if (blanks) *blanks = std::move(counted);
    return written;
  });
}

// The line ends in text[from, to): CR LF, LF and CR alike (a CR at to - 1
// before an LF at to is left to the LF).
int CountLineEnds(std::string_view text, size_t from, size_t to) {
  int count = static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                          text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
  for (size_t cr = text.find('\r', from); cr < to; cr = text.find('\r', cr + 1))
    if (cr + 1 >= text.size() || text[cr + 1] != '\n') ++count;
  return count;
}

using FieldsPresent = std::bitset<CVersuch::kFieldCount>;

// The lines "NN~value" of a record text into their fields; the number of
// lines that took part. `present` gets the fields that had a line.
int ParseFieldLines(std::string_view text, std::array<std::string, CVersuch::kFieldCount>& fields,
                    FieldsPresent* present = nullptr) {
  int taken = 0;
  size_t pos = 0;
  for (int lineNumber = 0; lineNumber < kMaxRecordLines && pos <= text.size(); ++lineNumber) {
    const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    // Only the line end and the indentation go; a value keeps its blanks.
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    if (line.size() < 3 || line[2] != '~' || !IsDigit(line[0]) || !IsDigit(line[1])) continue;
    const int field = (line[0] - '0') * 10 + (line[1] - '0');
    if (field >= CVersuch::kFieldCount) continue;
    fields[static_cast<size_t>(field)] = std::string(line.substr(3));
    if (present) present->set(static_cast<size_t>(field));
    ++taken;
    if (field == CVersuch::kFieldCount - 1) break;
  }
  return taken;
}

// A field as read into a record: references resolved (unless it stood in
// CDATA), a line break that came by reference as "#CRLF#", every other
// control character as a blank, what code page 1252 cannot hold as "?".
void CleanReadField(std::string& value, bool escaped, int& notInCodePage, int& controls) {
  if (escaped && value.find('&') != std::string::npos) value = CMarkup::Unescape(value);
  if (std::any_of(value.begin(), value.end(), [](char c) { return IsRawControl(c); })) {
    std::string cleaned;
    cleaned.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      if (c == '\r' || c == '\n') {
        cleaned += kLineBreakMark;
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      } else if (IsRawControl(c)) {
        cleaned += ' ';
        ++controls;
      } else {
        cleaned += c;
      }
    }
    value = std::move(cleaned);
  }
  value = platform::FitToCp1252(value, &notInCodePage);
}

// The field lines a record text lacks, as "05, 17-32"; empty when it has all.
std::string MissingLines(const FieldsPresent& present) {
  auto twoDigits = [](size_t n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
  std::string text;
  for (size_t field = 0; field < present.size(); ++field) {
    if (present[field]) continue;
    size_t last = field;
    while (last + 1 < present.size() && !present[last + 1]) ++last;
    text += (text.empty() ? "" : ", ") + twoDigits(field) + (last > field ? "-" + twoDigits(last) : "");
    field = last;
  }
  return text;
}

// The fields of a record text into the record as a reading takes them, and
// the notes on what it did not take as the text holds them.
void TakeFields(CVersuch& record, std::array<std::string, CVersuch::kFieldCount>& fields, bool escaped,
                const std::function<void(ReadNote::Kind kind, int field, int count)>& note) {
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    int notInCodePage = 0, controls = 0;
    CleanReadField(fields[static_cast<size_t>(field)], escaped, notInCodePage, controls);
    if (notInCodePage && note) note(ReadNote::Kind::kNotInCodePage, field, notInCodePage);
    if (controls && note) note(ReadNote::Kind::kControl, field, controls);
    record.SetFieldOnLoad(field, std::move(fields[static_cast<size_t>(field)]));
  }
  // As the record file's reader completes every record, so that the record
  // prints the same now and after the next start.
  record.MigrateOnLoad();
}

// An attribute of a "PRUEFUNG" element as the file holds it, in the
// program's text; empty without it.
std::string ElementAttribute(std::string_view markup, bool cp1252, std::string_view name) {
  CMarkup element;
  if (!element.SetDoc(cp1252 ? platform::FromCp1252(markup) : std::string(markup)) || !element.FindElem()) return {};
  return platform::FitToCp1252(element.GetAttribAt(element.MainPosition(), name), nullptr);
}

// A record not taken, as a transfer file carries it: as export writes the
// record read, so that a reading takes it back alike (with the element's
// own ID and NR where the record has none); an element without a field
// line as the file holds it.
std::string KeptElement(std::string_view markup, bool cp1252, const CVersuch* record) {
  if (!record) return cp1252 ? platform::FromCp1252(markup) : std::string(markup);
  std::string id = record->GetValue(0, 0), number = record->GetValue(basicpart::kTestNumber);
  if (id.empty()) id = ElementAttribute(markup, cp1252, "ID");
  if (number.empty()) number = ElementAttribute(markup, cp1252, "NR");
  std::string out;
  AppendRecordElement(out, *record, id, number, true);
  return out;
}

// The records of a parsed document. The record texts are code page 1252
// bytes (`cp1252`) or already the program's text; after each record the text
// before it is let go (ForgetTextBefore), when asked, so that the records
// grow as the file's text shrinks.
RecordDocument ReadParsedDocument(CMarkup& xml, std::string_view root, const ReadAgainst& against, bool cp1252,
                                  bool forget) {
  RecordDocument result;
  if (!xml.FindElem(root)) {
    result.error = RecordDocumentError::kFindRoot;
    if (xml.FindElem()) {
      result.reason = TranslateString(69465, "Das erste Element der Datei heißt „%s“, nicht „%s“.");
      StrReplace(result.reason, "%s", Blanked(std::string(xml.GetTagName(xml.MainPosition()))), false);
      StrReplace(result.reason, "%s", std::string(root), false);
    }
    return result;
  }
  if (!xml.FindChildElem(kListElement)) {
    result.error = RecordDocumentError::kFindList;
    result.reason = TranslateString(69466, "In der Datei fehlt die Liste der Datensätze („%s“).");
    StrReplace(result.reason, "%s", kListElement, false);
    return result;
  }
  xml.IntoElem();
  const bool compare = static_cast<bool>(against.listedRecord);
  // The records taken from this file by ID, so that a second record with one
  // of them is not taken; and the IDs of their test numbers.
  std::unordered_map<std::string, const CVersuch*> taken;
  std::unordered_map<std::string, std::string> takenNumbers;
  // The records' memory is taken ahead in steps, as the text before them is
  // given back: fresh pages one by one would cost a page fault each. A
  // preparation looks at every free chunk of the heap, so a file gets a few
  // steps, each a part of it, never one per few megabytes.
  constexpr size_t kSteps = 4;
  constexpr size_t kLeastStep = 8 << 20;
  const size_t step = std::max(kLeastStep, xml.GetDoc().size() / kSteps + 1);
  size_t preparedUpTo = 0;
  // Where the elements stand, for the notes: lines are counted up to each
  // element's end before its text is let go.
  const std::string& doc = xml.GetDoc();
  size_t counted = 0;
  int line = 1;
  int element = 0;
  std::array<std::string, CVersuch::kFieldCount> fields;
  std::vector<ReadNote> notes;
  while (xml.FindChildElem(kRecordElement)) {
    ++element;
    const size_t start = static_cast<size_t>(xml.ChildStart()), end = static_cast<size_t>(xml.ChildEnd());
    line += CountLineEnds(doc, counted, start);
    const int elementLine = line;
    line += CountLineEnds(doc, start, end);
    counted = end;

    bool cdata = false;
    const std::string_view raw = xml.GetRawDataAt(xml.ChildPosition(), &cdata);
    fields.fill({});
    FieldsPresent present;
    const int lines = cp1252 ? ParseFieldLines(platform::FromCp1252(raw), fields, &present)
                             : ParseFieldLines(raw, fields, &present);
    notes.clear();
    auto record = std::make_unique<CVersuch>();
    TakeFields(*record, fields, !cdata, [&notes, element, elementLine](ReadNote::Kind kind, int field, int count) {
      notes.push_back({kind, element, elementLine, {}, field, count, {}});
    });

    // The record's own ID decides, not the element's attribute: that is what the list will hold.
    const std::string id = record->GetValue(0, 0);
    const std::string number = record->GetValue(basicpart::kTestNumber);
    bool take = false, keep = false;
    if (id.empty()) {
      ++result.skipped;
      ++result.withoutId;
      // A record that has no number of its own is named by its element's.
      const std::string named = number.empty()
                                    ? Blanked(ElementAttribute(std::string_view(doc).substr(start, end - start), cp1252, "NR"))
                                    : number;
      result.notes.push_back(
          {lines ? ReadNote::Kind::kNoId : ReadNote::Kind::kNoFieldLine, element, elementLine, named, -1, 0, {}});
      keep = compare;
    } else if (const auto earlier = taken.find(id); earlier != taken.end() || compare) {
      const CVersuch* listed = earlier != taken.end() ? earlier->second : against.listedRecord(id);
      take = listed == nullptr;
      // A record in the list as it stands in the file is there already; one
      // with other contents is kept for the user to choose.
      if (listed && compare && !SameAsRead(*listed, *record)) {
        result.notes.push_back({ReadNote::Kind::kDiffers, element, elementLine, number, -1, 0, {}});
        keep = true;
      }
      if (listed) ++result.skipped;
    } else if (against.isKnownId && against.isKnownId(id)) {
      ++result.skipped;
    } else {
      take = true;
    }
    if (keep)
      result.notTaken.push_back(KeptElement(std::string_view(doc).substr(start, end - start), cp1252,
                                            lines ? record.get() : nullptr));
    if (forget) {
      xml.ForgetTextBefore(static_cast<int>(end));
      if (end >= preparedUpTo) {
        platform::PrepareHeap(step / 5 * 7);  // the records take about 1.4 times their text
        preparedUpTo = end + step;
      }
    }
    if (!take) continue;

    taken.emplace(id, record.get());
    if (!number.empty()) {
      const auto [first, isFirst] = takenNumbers.emplace(number, id);
      std::string other = isFirst ? std::string() : first->second;
      if (other.empty() && against.listedIdOfNumber) other = against.listedIdOfNumber(number);
      if (!other.empty()) result.notes.push_back({ReadNote::Kind::kNumberTaken, element, elementLine, number, -1, 0, other});
    }
    if (!present.all())
      result.notes.push_back({ReadNote::Kind::kMissingLines, element, elementLine, number, -1, 0, MissingLines(present)});
    for (ReadNote& note : notes) {
      note.number = number;
      result.notes.push_back(std::move(note));
    }
    result.records.push_back(std::move(record));
  }
  return result;
}

enum class TextShape { kBlank, kNoTag, kTags };

TextShape ShapeOf(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return TextShape::kBlank;
  return text.find('<') == std::string_view::npos ? TextShape::kNoTag : TextShape::kTags;
}

// What a text that CMarkup could not parse is, in the lab's words.
std::string UnparsedReason(TextShape shape) {
  switch (shape) {
    case TextShape::kBlank:
      return TranslateString(69460, "Die Datei ist leer.");
    case TextShape::kNoTag:
      return TranslateString(69461, "Die Datei enthält kein XML.");
    case TextShape::kTags:
      break;
  }
  return TranslateString(69462,
                         "Das XML der Datei ist unvollständig oder beschädigt: ein Element ist nicht geschlossen, "
                         "oder Anfangs- und Ende-Tag passen nicht zueinander.");
}

std::string RefusedEncodingReason(const XmlEncoding& encoding, std::string_view bytes) {
  std::string reason;
  if (encoding.faultAt != std::string_view::npos) {
    reason = TranslateString(69464, "Die Datei ist als UTF-8 gekennzeichnet, enthält in Zeile %s aber Zeichen, "
                                    "die kein UTF-8 sind.");
    StrReplace(reason, "%s", std::to_string(1 + CountLineEnds(bytes, 0, encoding.faultAt)), false);
  } else {
    reason = TranslateString(69463, "Die Datei ist in der Codierung %s geschrieben. Pravik liest Übertragungs- und "
                                    "Archivdateien in UTF-8, ISO-8859-1 und Windows-1252: speichern Sie die Datei "
                                    "in einer dieser Codierungen und wählen Sie sie erneut.");
    StrReplace(reason, "%s", encoding.name, false);
  }
  return reason;
}

RecordDocument Unparsed(std::string reason) {
  RecordDocument result;
  result.error = RecordDocumentError::kSetDoc;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

std::string RecordText(const CVersuch& record, bool leadingLineEnd) {
  std::string text;
  AppendRecordText(text, record, leadingLineEnd, false);
  return text;
}

std::array<std::string, CVersuch::kFieldCount> ParseRecordFields(std::string_view text) {
  std::array<std::string, CVersuch::kFieldCount> fields;
  ParseFieldLines(text, fields);
  return fields;
}

std::unique_ptr<CVersuch> RecordFromText(std::string_view text) {
  auto record = std::make_unique<CVersuch>();
  const auto fields = ParseRecordFields(text);
  for (int field = 0; field < CVersuch::kFieldCount; ++field)
    record->SetFieldOnLoad(field, fields[static_cast<size_t>(field)]);
  record->MigrateOnLoad();
  return record;
}

ReadAgainst KnownIds(std::function<bool(const std::string& id)> isKnownId) {
  ReadAgainst against;
  against.isKnownId = std::move(isKnownId);
  return against;
}

ReadAgainst ListedRecords::Against(bool withRecords) {
  ReadAgainst against;
  if (withRecords) {
    against.listedRecord = [this](const std::string& id) -> const CVersuch* {
      if (!byId_) {
        byId_.emplace();
        byId_->reserve(records_.size());
        for (const CVersuch* record : records_) byId_->emplace(record->GetValue(0, 0), record);
      }
      const auto found = byId_->find(id);
      return found == byId_->end() ? nullptr : found->second;
    };
  }
  against.listedIdOfNumber = [this](const std::string& number) {
    if (!idOfNumber_) {
      idOfNumber_.emplace();
      idOfNumber_->reserve(records_.size());
      for (const CVersuch* record : records_)
        idOfNumber_->emplace(record->GetValue(basicpart::kTestNumber), record->GetValue(0, 0));
    }
    const auto found = idOfNumber_->find(number);
    return found == idOfNumber_->end() ? std::string() : found->second;
  };
  return against;
}

bool SameAsRead(const CVersuch& listed, const CVersuch& read) {
  std::string text;
  AppendRecordText(text, listed, false, false);
  std::array<std::string, CVersuch::kFieldCount> fields;
  ParseFieldLines(text, fields);
  CVersuch back;
  TakeFields(back, fields, false, {});
  for (int field = 0; field < CVersuch::kFieldCount; ++field)
    if (back.GetField(field) != read.GetField(field)) return false;
  return true;
}

std::string BuildTransferFile(const std::vector<const CVersuch*>& records, std::string_view created,
                              std::string_view originalFile, WrittenBlanks* blanks) {
  return BuildRecordFile(kTransferRoot, records, created, &originalFile, true, blanks);
}

std::string BuildArchiveFile(const std::vector<const CVersuch*>& records, std::string_view created,
                             WrittenBlanks* blanks, const CPlantIdentity* writer) {
  return BuildRecordFile(kArchiveRoot, records, created, nullptr, false, blanks, writer);
}

std::string WrittenBlanksText(const WrittenBlanks& blanks) {
  if (blanks.characters == 0) return {};
  std::string numbers;
  for (const std::string& number : blanks.numbers) numbers += (numbers.empty() ? "" : ", ") + number;
  return StrFilled(TranslateString(69475, "%s Steuerzeichen (etwa ein Zeilenumbruch aus Word) kann XML nicht\n"
                                       "aufnehmen: sie stehen in der Datei als Leerzeichen.\nPrüf-Nr.: %s"),
                {std::to_string(blanks.characters), numbers});
}

std::string ReadNoteText(const ReadNote& note) {
  const std::string element = std::to_string(note.element), line = std::to_string(note.line);
  switch (note.kind) {
    case ReadNote::Kind::kNoFieldLine:
      if (!note.number.empty())
        return StrFilled(TranslateString(68350, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s): ohne Feldzeile "
                                                "„NN~…“, nicht importiert"),
                         {note.number, element, line});
      return StrFilled(TranslateString(69470, "Datensatz %s der Datei (Zeile %s): ohne Feldzeile „NN~…“, nicht importiert"),
                    {element, line});
    case ReadNote::Kind::kNoId:
      if (!note.number.empty())
        return StrFilled(TranslateString(69477, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s): ohne Datensatz-ID "
                                                "(Feld 0), nicht importiert"),
                         {note.number, element, line});
      return StrFilled(TranslateString(69471, "Datensatz %s der Datei (Zeile %s): ohne Datensatz-ID (Feld 0), nicht importiert"),
                    {element, line});
    case ReadNote::Kind::kDiffers:
      return StrFilled(TranslateString(69478, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s): in der Übersicht mit "
                                              "anderem Inhalt, nicht dearchiviert"),
                       {note.number, element, line});
    case ReadNote::Kind::kNumberTaken:
      return StrFilled(TranslateString(69479, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s): übernommen, obwohl die "
                                              "Übersicht diese Prüf-Nr. schon unter der Datensatz-ID %s hat: sie steht "
                                              "jetzt zweimal in der Übersicht"),
                       {note.number, element, line, note.detail});
    case ReadNote::Kind::kMissingLines:
      return StrFilled(TranslateString(69482, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s): ohne die Feldzeilen %s, "
                                              "diese Felder sind leer übernommen"),
                       {note.number, element, line, note.detail});
    case ReadNote::Kind::kNotInCodePage:
      return StrFilled(TranslateString(69472, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s), Feld %s: %s Zeichen, die "
                                           "Pravik nicht speichern kann, als „?“ übernommen"),
                    {note.number, element, line, std::to_string(note.field), std::to_string(note.count)});
    case ReadNote::Kind::kControl:
      return StrFilled(TranslateString(69473, "Prüf-Nr. %s (Datensatz %s der Datei, Zeile %s), Feld %s: %s Steuerzeichen "
                                           "als Leerzeichen übernommen"),
                    {note.number, element, line, std::to_string(note.field), std::to_string(note.count)});
  }
  return {};
}

RecordDocument ReadRecordDocument(std::string_view text, std::string_view root, const ReadAgainst& against) {
  CMarkup xml;
  if (!xml.SetDoc(text)) return Unparsed(UnparsedReason(ShapeOf(text)));
  return ReadParsedDocument(xml, root, against, false, false);
}

RecordDocument ReadRecordFileBytes(std::string bytes, std::string_view root, const ReadAgainst& against) {
  const XmlEncoding encoding = DetectXmlEncoding(bytes);
  if (encoding.kind == XmlEncoding::Kind::kRefused) return Unparsed(RefusedEncodingReason(encoding, bytes));
  bytes.erase(0, encoding.markSize);
  // What the text is, should it not parse: the parse takes the bytes over.
  const TextShape shape = ShapeOf(bytes);
  CMarkup xml;
  // Every tag is ASCII, so the bytes parse as the text would; each record's
  // text is converted on its own.
  if (!xml.AdoptDoc(std::move(bytes))) return Unparsed(UnparsedReason(shape));
  RecordDocument document = ReadParsedDocument(xml, root, against, encoding.kind == XmlEncoding::Kind::kCp1252, true);
  if (encoding.utf8UnderSingleByte) {
    document.warning =
        StrFilled(TranslateString(69467, "Die Datei gibt die Codierung %s an, ist aber in UTF-8 geschrieben (etwa von einem "
                                      "Programm umgewandelt, das die Angabe stehen ließ). Sie wurde gelesen, wie sie "
                                      "angibt: Umlaute und Sonderzeichen erscheinen verfälscht (etwa „Ã¼“ statt „ü“). "
                                      "Tragen Sie in der Datei encoding=\"UTF-8\" ein, löschen Sie die importierten "
                                      "Datensätze und importieren Sie die Datei erneut."),
               {encoding.name});
  }
  platform::ReleaseUnusedHeap();
  return document;
}

std::string RecordDocumentErrorText(RecordDocumentError error, std::string_view root) {
  switch (error) {
    case RecordDocumentError::kNone:
      return {};
    case RecordDocumentError::kSetDoc:
      return "xml.SetDoc() Error";
    case RecordDocumentError::kFindRoot:
      return "xml.FindElem(''" + std::string(root) + "'') Error";
    case RecordDocumentError::kFindList:
      return std::string("xml.FindChildElem(''") + kListElement + "'') Error";
  }
  return {};
}

bool WriteTransferFile(const std::filesystem::path& path, const std::vector<const CVersuch*>& records,
                       std::string_view created, std::string_view originalFile, WrittenBlanks* blanks) {
  return WriteRecordFile(path, kTransferRoot, records, created, &originalFile, true, blanks);
}

bool WriteArchiveFile(const std::filesystem::path& path, const std::vector<const CVersuch*>& records,
                      std::string_view created, WrittenBlanks* blanks, const CPlantIdentity* writer) {
  return WriteRecordFile(path, kArchiveRoot, records, created, nullptr, false, blanks, writer);
}

std::optional<CPlantIdentity> ArchiveWriterOf(std::string_view head) {
  const XmlEncoding encoding = DetectXmlEncoding(head);
  if (encoding.kind == XmlEncoding::Kind::kRefused) return std::nullopt;
  head.remove_prefix(encoding.markSize);
  // The root's start tag, up to its first ">" as the document class reads it.
  const std::string open = std::string("<") + kArchiveRoot;
  size_t at = head.find(open);
  while (at != std::string_view::npos && at + open.size() < head.size() &&
         std::string_view(" \t\r\n/>").find(head[at + open.size()]) == std::string_view::npos)
    at = head.find(open, at + 1);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t end = head.find('>', at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string tag(head.substr(at, end - at));
  if (tag.back() == '/') tag.pop_back();
  tag += "/>";
  if (encoding.kind == XmlEncoding::Kind::kCp1252) tag = platform::FromCp1252(tag);
  CMarkup xml;
  if (!xml.SetDoc(tag) || !xml.FindElem(kArchiveRoot)) return std::nullopt;
  auto value = [&xml](const char* name) {
    return Blanked(platform::FitToCp1252(xml.GetAttribAt(xml.MainPosition(), name), nullptr));
  };
  CPlantIdentity writer;
  writer.operatorNumber = value(kOperatorNumberAttribute);
  writer.plantNumber = value(kPlantNumberAttribute);
  writer.plantName = value(kPlantNameAttribute);
  if (writer.operatorNumber.empty() && writer.plantNumber.empty()) return std::nullopt;
  return writer;
}

std::string BuildTransferFileOfElements(const std::vector<std::string>& elements, std::string_view created,
                                        std::string_view originalFile) {
  std::string text;
  AppendFileHead(text, kTransferRoot, created, &originalFile, elements.empty());
  for (const std::string& element : elements) {
    // What the code page cannot hold as a reading takes it ("?"); a control
    // character that an older file held raw as "?", which, unlike a blank,
    // never makes a field line of the text behind it.
    for (char c : platform::FitToCp1252(element, nullptr)) text += IsRawControl(c) && c != '\r' && c != '\n' ? '?' : c;
    text += "\r\n";
  }
  AppendFileTail(text, kTransferRoot, elements.empty());
  return text;
}

bool CreateTransferFileOfElements(const std::filesystem::path& path, const std::vector<std::string>& elements,
                                  std::string_view created) {
  std::string bytes;
  platform::AppendCp1252(bytes, BuildTransferFileOfElements(elements, created, path.string()));
  return platform::CreateNewFile(path, [&bytes](const platform::PieceWriter& write) { return write(bytes); });
}
