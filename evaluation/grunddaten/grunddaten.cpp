/*
 * Converts between the record and the basic-data structs the dialogs edit: the Read functions fill
 * a struct from the record, the Store functions write it back and return the status "1" or "0",
 * and the takeover functions move a fixed list of record values through a small text file. Dates
 * travel as digit strings; both remarks are kept with a line-break marker in the record and with
 * real line ends in the edits. The report remark is held to kReportRemarkLines lines of
 * kReportRemarkLineLength characters at every step: LimitRemarkInsertion while typing,
 * LimitReportRemark for a whole text, StoredReportRemark on store.
 */
#include "evaluation/grunddaten/grunddaten.h"

#include <QDate>
#include <algorithm>
#include <cstdio>

#include "i18n/translation.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/strutil.h"

namespace {

// Marker stored in the record in place of a line end; RemarkForEdit and StoredRemark swap it with
// "\n" in both directions.
constexpr char kLineBreak[] = "#CRLF#";
// Ends every value on the second line of a takeover file; FormatTakeoverFile turns it into "?"
// inside values so that ParseTakeoverFile splits at the right places.
constexpr char kTakeoverSeparator[] = "¿";

// False on an empty text, so a missing date or time part never counts as digits.
bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Strips only from the right, so leading blanks of a taken-over remark stay.
std::string TrimRightWhite(std::string text) {
  while (!text.empty() && std::string_view(" \t\r\n\v\f").find(text.back()) != std::string_view::npos)
    text.pop_back();
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  StrReplace(text, from, to, true);
  return text;
}

// A remark from a takeover file, as an edit shows it.
std::string TakenOverRemark(const std::string& value) { return TrimRightWhite(ReplaceAll(value, kLineBreak, "\n")); }

// An index past the end gives an empty string, so a shorter takeover file leaves later fields
// empty; dates read that way fall back to today.
std::string Value(const TakeoverFile& file, size_t index) {
  return index < file.values.size() ? file.values[index] : std::string();
}

// Fills only the fields both dialogs share; ReadBasicData and ReadBallastData add their own
// afterwards.
void ReadCommon(const CVersuch& r, const CustomerMap& customers, const std::string& today, BasicDataCommon& d) {
  d.testNumber = r.GetValue(basicpart::kTestNumber);
  d.statistics = r.GetValue(basicpart::kStatistics) == "1";
  d.testDate = ParseBasicDateTime(r.GetValue(basicpart::kTestDate), today);
  d.samplingDate = ParseBasicDateTime(r.GetSamplingDateTime(), today);
  d.testedBy = r.GetValue(basicpart::kTestedBy);
  d.sampledBy = r.GetValue(basicpart::kSampledBy);
  d.signaturePath = r.GetSignatureFile();
  d.internalRemark = RemarkForEdit(r.GetRemark());
  d.reportRemark = ReportRemarkForEdit(r.GetValue(basicpart::kReportRemark));
  const std::string id = r.GetValue(basicpart::kCustomerId);
  // A stored customer id that is not in the map is dropped, so the combo never points at an
  // unknown entry.
  d.customerId = !id.empty() && customers.count(id) ? id : std::string();
}

// Test and sampling: parts 9, 10, 11 and 13.
void StorePeopleAndDates(CVersuch& r, const BasicDataCommon& d) {
  // Names are trimmed first and then cut, so surrounding blanks do not use up the length.
  r.SetValue(basicpart::kTestDate, FormatBasicDateTime(d.testDate));
  r.SetValue(basicpart::kTestedBy, CutText(TrimWhite(d.testedBy), kTestedByLength));
  r.SetValue(basicpart::kSamplingDate, FormatBasicDateTime(d.samplingDate));
  r.SetValue(basicpart::kSampledBy, CutText(TrimWhite(d.sampledBy), kSampledByLength));
}

// Report remark, customer, statistics flag and signature.
void StoreCommonRest(CVersuch& r, const BasicDataCommon& d, const CustomerMap& customers) {
  r.SetValue(basicpart::kReportRemark, StoredReportRemark(d.reportRemark));
  // With no customer chosen, the record keeps its old customer id and name untouched.
  if (!d.customerId.empty()) {
    r.SetValue(basicpart::kCustomerId, d.customerId);
    const auto name = customers.find(d.customerId);
    r.SetValue(basicpart::kCustomerName, name == customers.end() ? std::string() : name->second);
  }
  r.UpdateListSummary();
  r.SetValue(basicpart::kStatistics, d.statistics ? "1" : "0");
  r.SetSignatureFile(d.signaturePath);
}

// A text of blanks alone counts as missing, like an empty one.
bool Missing(const std::string& text) { return TrimWhite(text).empty(); }

struct ChoiceText {
  int id;
  const char* german;
};

}  // namespace

// ---- dates

BasicDateTime ParseBasicDateTime(const std::string& stored, const std::string& today) {
  // Needs at least eight leading digits read as year, month and day that form a real calendar
  // date; day 30 of month 02 fails even though it has digits.
  auto parse = [](const std::string& text, BasicDateTime& out) {
    if (text.size() < 8 || !AllDigits(text.substr(0, 8))) return false;
    out.year = std::stoi(text.substr(0, 4));
    out.month = std::stoi(text.substr(4, 2));
    out.day = std::stoi(text.substr(6, 2));
    return QDate(out.year, out.month, out.day).isValid();
  };
  BasicDateTime value;
  // On failure the value starts over and takes today's date, with timeSet false; if today does not
  // parse either, the default value is returned.
  if (!parse(stored, value)) {
    value = {};
    parse(today, value);
    return value;
  }
  // Up to six characters after the date are the time; a missing pair counts as "00", so "0930"
  // after the date gives 09:30:00 with timeSet true, while "99" gives hour 99, timeSet false and
  // all three reset to zero.
  if (stored.size() > 8) {
    const std::string time = stored.substr(8, 6);
    auto two = [&time](size_t at) { return at < time.size() ? time.substr(at, 2) : std::string("00"); };
    const std::string h = two(0), m = two(2), s = two(4);
    if (AllDigits(h) && AllDigits(m) && AllDigits(s)) {
      value.hour = std::stoi(h);
      value.minute = std::stoi(m);
      value.second = std::stoi(s);
      value.timeSet = value.hour < 24 && value.minute < 60 && value.second < 60;
    }
    if (!value.timeSet) value.hour = value.minute = value.second = 0;
  }
  return value;
}

// Writes 14 digits when a time is set and 8 otherwise, so a value parsed without a time stores the
// date alone.
std::string FormatBasicDateTime(const BasicDateTime& v) {
  char text[32];
  if (v.timeSet)
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", v.year, v.month, v.day, v.hour, v.minute, v.second);
  else
    std::snprintf(text, sizeof text, "%04d%02d%02d", v.year, v.month, v.day);
  return text;
}

// ---- texts

std::string CutText(const std::string& text, int length) {
  // A negative length is treated as zero and gives an empty text.
  return platform::Utf8Prefix(text, static_cast<size_t>(std::max(length, 0)));
}

std::string RemarkForEdit(const std::string& stored) { return ReplaceAll(stored, kLineBreak, "\n"); }

// The whole remark is trimmed, then Windows line ends are made single before each becomes the
// marker.
std::string StoredRemark(const std::string& edit) {
  return ReplaceAll(ReplaceAll(TrimWhite(edit), "\r\n", "\n"), "\n", kLineBreak);
}

// Removes at most three trailing markers, the padding that StoredReportRemark adds; any further
// trailing markers become line ends in the edit.
std::string ReportRemarkForEdit(const std::string& stored) {
  std::string text = stored;
  const std::string mark = kLineBreak;
  for (int i = 0; i < 3 && text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
       ++i)
    text.erase(text.size() - mark.size());
  return ReplaceAll(text, kLineBreak, "\n");
}

// Keeps the first kReportRemarkLines lines, each cut to the line length; lines beyond are dropped
// without notice.
std::string LimitReportRemark(const std::string& edit) {
  const std::vector<std::string> lines = platform::SplitLines(ReplaceAll(edit, "\r\n", "\n"));
  std::string out;
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kReportRemarkLines); ++i) {
    if (i) out += '\n';
    out += CutText(lines[i], kReportRemarkLineLength);
  }
  // A final line end stays, unless it would open a seventh line.
  if (lines.size() < static_cast<size_t>(kReportRemarkLines) && !edit.empty() && edit.back() == '\n') out += '\n';
  return out;
}

// As many line ends as the line limit mean one line more than allowed.
bool ReportRemarkHasTooManyLines(const std::string& edit) {
  return std::count(edit.begin(), edit.end(), '\n') >= kReportRemarkLines;
}

// Cuts text typed, pasted or dropped between before and after so the whole remark stays within
// both limits, and reports how many lines were dropped and whether a line was cut.
RemarkInsertion LimitRemarkInsertion(const std::string& before, const std::string& inserted,
                                     const std::string& after) {
  RemarkInsertion out;
  const auto breaks = [](const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); };
  // The inserted text shares its first line with the rest of the line before
  // it, and its last line with the rest of the line after it.
  const size_t lastBreak = before.rfind('\n');
  const std::string lineBefore = lastBreak == std::string::npos ? before : before.substr(lastBreak + 1);
  const std::string lineAfter = after.substr(0, after.find('\n'));
  // Its lines; a final line end ends its last line and opens none of its own.
  std::vector<std::string> lines = platform::SplitLines(inserted);
  if (lines.empty()) lines.emplace_back();
  const bool endsWithBreak = !inserted.empty() && inserted.back() == '\n';
  bool breakAtEnd = endsWithBreak;
  // Free line ends left over by the text around; if the limit is 6 and before and after hold 2 and
  // 1 line ends, room is 2, and text with 4 line ends keeps 3 of its lines.
  const int room = std::max(0, kReportRemarkLines - 1 - breaks(before) - breaks(after));
  if (breaks(inserted) > room) {
    // The first lines stay; the final line end only where it keeps the
    // last of them apart from what follows on its line.
    breakAtEnd = endsWithBreak && !lineAfter.empty();
    // A kept final line end uses one of the free line ends, so one line fewer of the text stays.
    const int keep = room + 1 - (breakAtEnd ? 1 : 0);
    if (keep == 0) breakAtEnd = false;
    out.droppedLines = static_cast<int>(lines.size()) - keep;
    // Line ends alone were meant to open a line.
    if (out.droppedLines == 0 && inserted.find_first_not_of('\n') == std::string::npos) out.droppedLines = 1;
    lines.resize(static_cast<size_t>(keep));
  }
  // The first line must fit beside the rest of the line before it, the last beside the rest of the
  // line after it unless a kept line end parts them; if the line length is 250 and 240 characters
  // stand before, only 10 inserted characters stay and lineCut is set.
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t around = 0;
    if (i == 0) around += platform::Utf8Length(lineBefore);
    if (i + 1 == lines.size() && !breakAtEnd) around += platform::Utf8Length(lineAfter);
    const size_t fits = around < kReportRemarkLineLength ? kReportRemarkLineLength - around : 0;
    if (platform::Utf8Length(lines[i]) <= fits) continue;
    lines[i] = platform::Utf8Prefix(lines[i], fits);
    out.lineCut = true;
  }
  for (size_t i = 0; i < lines.size(); ++i) out.kept += (i ? "\n" : "") + lines[i];
  if (breakAtEnd) out.kept += '\n';
  return out;
}

// Always writes kReportRemarkLines slots, with a marker between each two, so empty slots pad the
// stored text; every "|" is removed afterwards.
std::string StoredReportRemark(const std::string& edit) {
  const std::vector<std::string> lines = platform::SplitLines(LimitReportRemark(edit));
  std::string out;
  for (int i = 0; i < kReportRemarkLines; ++i) {
    if (static_cast<size_t>(i) < lines.size()) out += lines[static_cast<size_t>(i)];
    if (i < kReportRemarkLines - 1) out += kLineBreak;
  }
  return ReplaceAll(out, "|", "");
}

// ---- customers

std::vector<Customer> SortedCustomers(const CustomerMap& map) {
  // Sorted by name without regard to case, ties broken by id, so the order is the same on every
  // call.
  std::vector<Customer> customers;
  customers.reserve(map.size());
  for (const auto& [id, name] : map) customers.push_back({id, name});
  std::sort(customers.begin(), customers.end(), [](const Customer& a, const Customer& b) {
    if (const int order = StrCompareNoCase(a.name, b.name)) return order < 0;
    return a.id < b.id;
  });
  return customers;
}

// ---- reading and storing

BasicData ReadBasicData(const CVersuch& r, const CustomerMap& customers, const std::string& today) {
  BasicData d;
  ReadCommon(r, customers, today, d);
  d.infoMode = r.GetValue(basicpart::kInfoMode);
  d.samplingPoint = r.GetValue(basicpart::kSamplingPoint);
  d.info1 = r.GetValue(basicpart::kInfo1);
  d.info2 = r.GetValue(basicpart::kInfo2);
  d.info1Label = ShownDefaultText(r.GetInfo1Label(), kInfo1LabelDefault);
  d.info2Label = ShownDefaultText(r.GetInfo2Label(), kInfo2LabelDefault);
  return d;
}

BallastData ReadBallastData(const CVersuch& r, const CustomerMap& customers, const std::string& today) {
  BallastData d;
  ReadCommon(r, customers, today, d);
  // Only a material id containing "-GS-" counts as new ballast; this picks the first
  // sampling-place text in BallastChoiceText.
  d.newBallast = r.GetMaterialId().find("-GS-") != std::string::npos;
  d.storedInTrack = r.GetValue(basicpart::kInTrack);
  d.inTrack = d.storedInTrack == "1";
  d.protocolNumber = r.GetValue(basicpart::kProtocolNumber);
  d.year = r.GetValue(basicpart::kProtocolYear);
  for (int group = 0; group < kBallastChoiceGroups; ++group) {
    const std::string index = r.GetValue(basicpart::kChoiceParts[static_cast<size_t>(group)]);
    // An empty stored index becomes -1, no choice, which makes BallastDataStatus give "0".
    d.choices[static_cast<size_t>(group)] = index.empty() ? -1 : PlainAtoi(index);
  }
  d.otherPlace = r.GetValue(basicpart::kOtherPlace);
  d.otherSource = r.GetValue(basicpart::kOtherSource);
  d.otherLoading = r.GetValue(basicpart::kOtherLoading);
  d.weather = r.GetValue(basicpart::kWeather);
  d.blastPile = r.GetValue(basicpart::kBlastPile);
  d.printVariant = PrintVariantOf(r.GetValue(basicpart::kPrintVariant));
  return d;
}

std::string StoreBasicData(CVersuch& r, const BasicData& d, const CustomerMap& customers) {
  // Info fields are trimmed but not cut to a length.
  r.SetValue(basicpart::kInfo1, TrimWhite(d.info1));
  r.SetValue(basicpart::kInfo2, TrimWhite(d.info2));
  StorePeopleAndDates(r, d);
  r.SetValue(basicpart::kSamplingPoint, CutText(TrimWhite(d.samplingPoint), kSamplingPointLength));
  r.SetRemark(StoredRemark(d.internalRemark));
  r.SetInfo1Label(KeptDefaultText(TrimWhite(d.info1Label), kInfo1LabelDefault));
  r.SetInfo2Label(KeptDefaultText(TrimWhite(d.info2Label), kInfo2LabelDefault));
  StoreCommonRest(r, d, customers);
  // The status comes from the values as given, not as stored; Missing trims them itself.
  return BasicDataStatus(d);
}

std::string StoreBallastData(CVersuch& r, const BallastData& d, const CustomerMap& customers) {
  StorePeopleAndDates(r, d);
  r.SetRemark(StoredRemark(d.internalRemark));
  r.SetValue(basicpart::kInTrack, d.inTrack ? "1" : "0");
  r.SetValue(basicpart::kProtocolNumber, d.protocolNumber);
  r.SetValue(basicpart::kProtocolYear, d.year);
  for (int group = 0; group < kBallastChoiceGroups; ++group)
    r.SetValueInt(basicpart::kChoiceParts[static_cast<size_t>(group)], d.choices[static_cast<size_t>(group)]);
  r.SetValue(basicpart::kOtherPlace, d.otherPlace);
  r.SetValue(basicpart::kOtherSource, d.otherSource);
  r.SetValue(basicpart::kOtherLoading, d.otherLoading);
  r.SetValue(basicpart::kWeather, d.weather);
  r.SetValue(basicpart::kBlastPile, d.blastPile);
  // Any print variant other than 1 is stored as 0.
  r.SetValueInt(basicpart::kPrintVariant, d.printVariant == 1 ? 1 : 0);
  // Choice texts are written after the choices and depend on the typed texts and newBallast as
  // well as the index.
  for (int group = 0; group < kBallastChoiceGroups; ++group)
    r.SetValue(basicpart::kChoiceTextParts[static_cast<size_t>(group)],
               BallastChoiceText(group, d.choices[static_cast<size_t>(group)], d));
  StoreCommonRest(r, d, customers);
  return BallastDataStatus(d);
}

std::string BasicDataStatus(const BasicData& d) {
  if (Missing(d.testedBy) || Missing(d.samplingPoint) || Missing(d.sampledBy)) return "0";
  // The two info fields are required only when infoMode is "1".
  if (d.infoMode == "1" && (Missing(d.info1) || Missing(d.info2))) return "0";
  return "1";
}

std::string BallastDataStatus(const BallastData& d) {
  if (Missing(d.testedBy) || Missing(d.sampledBy)) return "0";
  for (int group = 0; group < kBallastChoiceGroups; ++group) {
    const int choice = d.choices[static_cast<size_t>(group)];
    // An index out of range, -1 included, counts as no choice.
    if (choice < 0 || choice >= BallastChoiceCount(group)) return "0";
  }
  return "1";
}

bool InTrackNoticeNeeded(const std::string& storedInTrack, bool inTrack) {
  // True only when a stored "0" or "1" differs from the new flag; any other stored value never
  // asks for the notice.
  return (storedInTrack == "0" && inTrack) || (storedInTrack == "1" && !inTrack);
}

int BallastChoiceCount(int group) {
  // Number of choices per group; an unknown group has none, so every index for it is out of range.
  static const int counts[kBallastChoiceGroups] = {4, 2, 2, 5};
  return group >= 0 && group < kBallastChoiceGroups ? counts[group] : 0;
}

std::string BallastChoiceText(int group, int index, const BallastData& d) {
  // For the place, loading and source groups the last index stands for the typed text, so a group
  // with 4 choices gives that text at index 3; the cleaning group has none.
  if (index < 0 || index >= BallastChoiceCount(group)) return {};
  // The last choice of a group is the text typed beside it.
  if (index == BallastChoiceCount(group) - 1) {
    switch (group) {
      case kSamplingPlace: return d.otherPlace;
      case kLoading: return d.otherLoading;
      case kSamplingSource: return d.otherSource;
      default: break;
    }
  }
  static const ChoiceText place[] = {{5217, "an der Bahnverladung"}, {5218, "an der Lkw-Verladung"}};
  static const ChoiceText cleaning[] = {{5219, "mit Nachreinigung"}, {5220, "ohne Nachreinigung"}};
  static const ChoiceText source[] = {
      {5222, "aus Silo/-auslauf"}, {5223, "vom Verladeband"}, {5224, "Bandabwurf"}, {5225, "Freilager (Halde)"}};
  switch (group) {
    case kSamplingPlace:
      if (index == 0)
        return d.newBallast ? TranslateString(5215, "im Werk") : TranslateString(5216, "an der RC-Anlage");
      // Indices 1 and 2 map to the table's entries 0 and 1, since index 0 is chosen by newBallast.
      return TranslateString(place[index - 1].id, place[index - 1].german);
    case kAfterCleaning: return TranslateString(cleaning[index].id, cleaning[index].german);
    case kLoading: return TranslateString(5221, "mit Radlader");
    case kSamplingSource: return TranslateString(source[index].id, source[index].german);
    default: return {};
  }
}

int PrintVariantOf(const std::string& stored) { return stored == "1" ? 1 : 0; }

// ---- takeover files

std::filesystem::path TakeoverFilePath(const std::filesystem::path& dataFolder, const std::string& computerName,
                                       TakeoverKind kind) {
  // One file per computer name and kind, in "tmp" under the data folder.
  return dataFolder / "tmp" / (computerName + (kind == TakeoverKind::Basic ? "_lgd.tmp" : "_GGs.tmp"));
}

std::vector<std::string> TakeoverValues(const CVersuch& r, TakeoverKind kind) {
  using namespace basicpart;
  // Positions in these lists are the indices ApplyBasicTakeover and ApplyBallastTakeover read, so
  // a change here must be made there too; the basic list carries the customer id, the ballast list
  // the customer name.
  static const std::vector<Part> basic = {kInfo1,      kInfo2,          kTestDate,     kTestedBy,   kSamplingDate,
                                          kSamplingPoint, kSampledBy,   kCustomerId,   kStatistics, kInternalRemark,
                                          kReportRemark, kInfo1Label,   kInfo2Label,   kSignaturePath};
  static const std::vector<Part> ballast = {kProtocolNumber, kProtocolYear,   kStatistics,    kTestDate,
                                            kPrintVariant,   kTestedBy,       kSamplingDate,  kSampledBy,
                                            kPlaceChoice,    kCleaningChoice, kLoadingChoice, kSourceChoice,
                                            kOtherPlace,     kOtherLoading,   kOtherSource,   kInTrack,
                                            kWeather,        kBlastPile,      kCustomerName,  kInternalRemark,
                                            kReportRemark,   kSignaturePath};
  std::vector<std::string> values;
  for (Part part : kind == TakeoverKind::Basic ? basic : ballast) values.push_back(r.GetValue(part));
  return values;
}

// First line: the test number; second line: every value followed by the separator, then a final
// line end.
std::string FormatTakeoverFile(const TakeoverFile& file) {
  std::string text = file.testNumber + "\n";
  for (const std::string& value : file.values) text += ReplaceAll(value, kTakeoverSeparator, "?") + kTakeoverSeparator;
  return text + "\n";
}

std::optional<TakeoverFile> ParseTakeoverFile(const std::string& text) {
  const std::vector<std::string> lines = platform::SplitLines(text);
  // Empty text gives no file; a test number alone gives a file without values, which
  // TakeoverButtonText treats as nothing to take over.
  if (lines.empty()) return std::nullopt;
  TakeoverFile file;
  file.testNumber = lines[0];
  if (lines.size() > 1) {
    const std::string& line = lines[1];
    const std::string separator = kTakeoverSeparator;
    // A trailing separator adds no empty value, because the loop stops at the end of the line.
    for (size_t start = 0; start < line.size();) {
      const size_t end = line.find(separator, start);
      if (end == std::string::npos) {
        file.values.push_back(line.substr(start));  // a last value without its separator
        break;
      }
      file.values.push_back(line.substr(start, end - start));
      start = end + separator.size();
    }
  }
  return file;
}

std::optional<std::string> TakeoverButtonText(const std::optional<TakeoverFile>& file, const std::string& testNumber) {
  // No button when there is no file, no values, or the file came from the same test number.
  if (!file || file->values.empty() || file->testNumber == testNumber) return std::nullopt;
  return TranslateString(5211, "&Daten übernehmen aus Prüf-Nr. ") + file->testNumber + " ...";
}

void ApplyBasicTakeover(const TakeoverFile& file, BasicData& d, const CustomerMap& customers,
                        const std::string& today) {
  d.info1 = Value(file, 0);
  d.info2 = Value(file, 1);
  d.testDate = ParseBasicDateTime(Value(file, 2), today);
  d.testedBy = Value(file, 3);
  d.samplingDate = ParseBasicDateTime(Value(file, 4), today);
  d.samplingPoint = Value(file, 5);
  d.sampledBy = Value(file, 6);
  const std::string id = Value(file, 7);
  d.customerId = !id.empty() && customers.count(id) ? id : std::string();
  d.statistics = Value(file, 8) == "1";
  // Remarks come with markers; they become line ends, and trailing blanks and line ends are
  // removed.
  d.internalRemark = TakenOverRemark(Value(file, 9));
  d.reportRemark = TakenOverRemark(Value(file, 10));
  d.info1Label = Value(file, 11);
  d.info2Label = Value(file, 12);
  d.signaturePath = Value(file, 13);
}

void ApplyBallastTakeover(const TakeoverFile& file, BallastData& d, const CustomerMap& customers,
                          const std::string& today) {
  d.protocolNumber = Value(file, 0);
  d.year = Value(file, 1);
  d.statistics = PlainAtoi(Value(file, 2)) != 0;
  d.testDate = ParseBasicDateTime(Value(file, 3), today);
  // Any number other than 1 gives variant 0.
  d.printVariant = PrintVariantOf(std::to_string(PlainAtoi(Value(file, 4))));
  d.testedBy = Value(file, 5);
  d.samplingDate = ParseBasicDateTime(Value(file, 6), today);
  d.sampledBy = Value(file, 7);
  for (int group = 0; group < kBallastChoiceGroups; ++group)
    d.choices[static_cast<size_t>(group)] = PlainAtoi(Value(file, 8 + static_cast<size_t>(group)));
  d.otherPlace = Value(file, 12);
  d.otherLoading = Value(file, 13);
  d.otherSource = Value(file, 14);
  d.inTrack = PlainAtoi(Value(file, 15)) != 0;
  d.weather = Value(file, 16);
  d.blastPile = Value(file, 17);
  // Matched by exact name, as the ballast file holds no id; among equal names the first in sorted
  // order, the lowest id, wins, and an unknown name leaves no customer.
  const std::string name = Value(file, 18);
  d.customerId.clear();
  if (!name.empty())
    for (const Customer& customer : SortedCustomers(customers))
      if (customer.name == name) {
        d.customerId = customer.id;
        break;
      }
  d.internalRemark = TakenOverRemark(Value(file, 19));
  d.reportRemark = TakenOverRemark(Value(file, 20));
  d.signaturePath = Value(file, 21);
}
