/*
 * Builds the text of the ".sta" statistics files from a set of records. WriteMaterialStatistics
 * and WritePeriodStatistics fill a key map through BuildStatisticsFilter and merge the set's sieve
 * towers with MergeSieveTowers. Each record becomes one brace-grouped VERSUCH line through
 * BuildStatisticsLine, and the keys are written in a fixed order through FileText. Only the
 * material file also derives the six statistics rows, through ComputeStatisticsRows. Both writers
 * read the set's first record, so the set must not be empty. SaveStatisticsFile calls either
 * writer with the current time, which also names the file, and tries again a second later while
 * the name is taken.
 */
#include "records/statisticsfile.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "records/materialanforderung.h"
#include "records/matdef.h"
#include "records/requirement.h"
#include "records/shapeindexlimit.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"

namespace {

// All fields of the text at the separator; an empty text is one empty field.
std::vector<std::string> Split(const std::string& text, char separator) {
  // Separators at the ends give empty fields: "a;;b" gives "a", "", "b", and "a;" gives "a", "".
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The selection fields used in this file are 4 and 5 (the period), 6 to 8 (the monitoring flags)
// and 9 (the customer id).
std::string Part(const std::string& selection, int n) { return StrGetField(selection, '|', n); }

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The kind of monitoring the selection names, as BROWSERINFO shows it.
std::string MonitoringText(const std::string& selection) {
  // The first flag set among parts 6, 7 and 8 wins in that order; none set gives "".
  if (Part(selection, 6) == "1") return TranslateString(5185, "EÜ");
  if (Part(selection, 7) == "1") return TranslateString(5186, "BÜ/Lieferzust.");
  if (Part(selection, 8) == "1") return TranslateString(5187, "BÜ/eigeb. Zust.");
  return "";
}

// The rest of BROWSERINFO after the period, common to both files.
std::string BrowserInfoTail(const StatisticsKeyMap& keys, const std::string& selection, std::time_t now) {
  // A key missing from the map reads as "" instead of being inserted, because the map is const
  // here.
  auto key = [&keys](const char* name) {
    auto it = keys.find(name);
    return it == keys.end() ? std::string() : it->second;
  };
  // Example shape: "|<yyyy-mm-dd hh:mm>|<operator> / <plant>|<customer>|<material
  // type>|<monitoring>", with the creation time kept to the minute.
  return "|" + platform::FormatLocalTime("%Y-%m-%d %H:%M", now) + "|" + key("BETREIBER") + " / " + key("WERK") +
         "|" + key("KUNDE_BEZEICHNUNG") + "|" + key("MATERIALART") + "|" + MonitoringText(selection);
}

// Writes the keys in order, each on a line of its own; "" items are empty lines.
class FileText {
 public:
  // keys_ is a reference, so the map must outlive this object; both writers keep both local to the
  // same function.
  explicit FileText(const StatisticsKeyMap& keys) : keys_(keys) {}
  void Key(const char* name) {
    auto it = keys_.find(name);
    // The line break goes before each key, so the first key starts a new line after whatever was
    // written before. A missing key still gives "NAME=".
    text_ += std::string("\n") + name + "=" + (it == keys_.end() ? std::string() : it->second);
  }
  void Raw(const std::string& text) { text_ += text; }
  // Moves the text out; what text_ holds afterwards is unspecified, so both writers call Take
  // last.
  std::string Take() { return std::move(text_); }

 private:
  const StatisticsKeyMap& keys_;
  std::string text_;
};

std::vector<std::string> Towers(const std::vector<const CVersuch*>& set) {
  std::vector<std::string> towers;
  towers.reserve(set.size());
  // Part 0 of field 6 is the record's sieve tower, a ";"-separated list of sieve sizes; the order
  // follows the set.
  for (const CVersuch* record : set) towers.push_back(record->GetValue(6, 0));
  return towers;
}

// The side-test columns of a VERSUCH line, of the built-in materials or of
// the plant's own; the shape column comes first. Taken from the list once,
// not for every line.
const std::vector<const TestKind*>& SideTestColumns(bool builtin) {
  // Function-local statics are built once, on first call, and C++ makes that first build
  // thread-safe.
  static const std::vector<const TestKind*> own = KindsIn(KindList::kOrdinaryStatistics);
  static const std::vector<const TestKind*> builtins = KindsIn(KindList::kBuiltinStatistics);
  return builtin ? builtins : own;
}

// Running figures of one column.
struct Column {
  // sum, min, max and count are filled in the first pass over the lines. squares is the sum of
  // squared deviations from the mean, filled in a second pass.
  double sum = 0;
  double squares = 0;
  double min = 0;
  double max = 0;
  int count = 0;
};

}  // namespace

std::string FormatGermanDate(const std::string& date) {
  // "YYYYMMDD..." becomes "DD.MM.YYYY", and any time part past the eighth character is dropped.
  // Texts of seven characters or fewer come back unchanged.
  if (date.size() <= 7) return date;
  return date.substr(6, 2) + "." + date.substr(4, 2) + "." + date.substr(0, 4);
}

// Each size is kept once, by text and at its first place, empty entries are dropped, and the list
// is stable-sorted by numeric value. Towers "0.063;2;8" and "8;16;0.5" give "0.063;0.5;2;8;16".
// "2" and "2.0" differ as texts, so both stay, in first-seen order.
std::string MergeSieveTowers(const std::vector<std::string>& towers) {
  std::vector<std::string> sieves;
  for (const std::string& tower : towers)
    for (const std::string& sieve : Split(tower, ';'))
      if (!sieve.empty() && std::find(sieves.begin(), sieves.end(), sieve) == sieves.end()) sieves.push_back(sieve);
  std::stable_sort(sieves.begin(), sieves.end(),
                   [](const std::string& a, const std::string& b) { return PlainAtof(a) < PlainAtof(b); });
  std::string merged;
  for (const std::string& sieve : sieves) merged += (merged.empty() ? "" : ";") + sieve;
  return merged;
}

std::string ListFailedSieves(const CVersuch& record) {
  const std::string tower = record.GetValue(6, 0);
  const std::string values = record.GetValue(10, 0);
  if (tower.empty() || values.empty()) return "";
  std::map<std::string, std::string> passing;
  const std::vector<std::string> sizes = Split(tower, ';');
  const std::vector<std::string> shares = Split(values, ';');
  // Maps each tower size to the passing share at the same position in field 10 part 0; a shorter
  // share list gives "".
  for (size_t i = 0; i < sizes.size(); ++i) passing[sizes[i]] = i < shares.size() ? shares[i] : "";

  const std::string rows = record.GetValue(4, 0);
  std::string failed;
  // Each "{...}" group of the requirement rows in field 4 part 0 counts only if its "@"-field 4 is
  // "1". Its sieve is "@"-field 1; when that is empty, a label holding "0,02" or "0,063" stands
  // for it.
  for (int g = 0, groups = StrCountChar(rows, '{'); g < groups; ++g) {
    const std::string group = StrGetToken(rows, "{", "}", g);
    if (StrGetField(group, '@', 4) != "1") continue;
    std::string sieve = StrGetField(group, '@', 1);
    if (sieve.empty()) {
      const std::string label = StrGetField(group, '@', 0);
      if (label.find("0,02") != std::string::npos) sieve = "0.02";
      else if (label.find("0,063") != std::string::npos) sieve = "0.063";
      else continue;
    }
    std::vector<std::string> named = {sieve};
    // A range "a-b" names both of its ends, and each one that is on the tower is listed. Example:
    // "2-8" on tower "2;8" appends "2;8;".
    if (const size_t dash = sieve.find('-'); dash != std::string::npos)
      named = {sieve.substr(0, dash), sieve.substr(dash + 1)};
    for (const std::string& s : named)
      if (passing.count(s)) failed += s + ";";
  }
  return failed;
}

std::string BuildSieveColumns(const std::string& mergedTower, const std::string& recordTower,
                              const std::string& sieveValues, const std::string& failedSieves) {
  // Without a tower there are no sieves (an empty one would match the framing).
  if (mergedTower.empty()) return "";
  // Framing with ";" lets a whole sieve be found without matching part of another: "8" does not
  // match inside ";18;". Replacing ".0;" with ";" lets a listed "2.0" match a column "2".
  std::string framed = ";" + failedSieves + ";";
  StrReplace(framed, ".0;", ";");
  const std::vector<std::string> sizes = Split(recordTower, ';');
  const std::vector<std::string> values = Split(sieveValues, ';');
  std::string columns;
  for (std::string sieve : Split(mergedTower, ';')) {
    for (size_t j = 0; j < sizes.size(); ++j)
      if (sizes[j] == sieve && j < values.size()) columns += values[j];
    // The column's sieve loses a trailing ".0" in the same way, so both sides compare in one form.
    if (EndsWith(sieve, ".0")) sieve.resize(sieve.size() - 2);
    if (framed.find(";" + sieve + ";") != std::string::npos) columns += "_*";
    columns += ";";
  }
  // Removes the ";" after the last column; the non-empty tower guard above ensures one was
  // written.
  columns.pop_back();
  return columns;
}

// The line is six brace groups: basic data, sieve columns, side tests, field 10 part 20, the
// recycled composition, and group value 25/1/3.
std::string BuildStatisticsLine(const CVersuch& record, const std::string& mergedTower) {
  const std::string status = record.GetTestStatusList();

  // Basic data; the requirement flag ignores the grain shape.
  std::string flag = "1";
  for (int i = 0, n = StrCountChar(status, '['); i < n; ++i) {
    const std::string entry = StrGetToken(status, "[", "]", i);
    // `rfind(key, 0) == 0` tests for a prefix, so entries of the shape index are passed over. Any
    // other entry holding ":9" sets the flag to "0".
    if (entry.rfind(testkey::kShapeIndex, 0) != 0 && entry.find(":9") != std::string::npos) {
      flag = "0";
      break;
    }
  }
  // Mode 1 is wet sieving and 2 is dry; any other mode leaves the column empty.
  const int mode = record.GetSievingMode();
  const std::string sieving =
      mode == 1 ? TranslateString(5401, "Nass") : mode == 2 ? TranslateString(5402, "Trocken") : "";
  const std::string alkali = record.GetAlkaliData();
  // In order: test number, sampling date, sieving, field 18 part 1, field 18 part 0, the flag, and
  // the alkali values E_O and E_OF joined by a blank.
  const std::string basic = record.GetValue(basicpart::kTestNumber) + ";" + FormatGermanDate(record.GetSamplingDate()) + ";" +
                            sieving + ";" + record.GetValue(18, 1) + ";" + record.GetValue(18, 0) + ";" + flag +
                            ";" + StrGetToken(alkali, "E_O:", "|", 0) + " " + StrGetToken(alkali, "E_OF:", "|", 0);

  // Sieve columns with the failed sieves marked.
  std::string failed = record.GetValue(10, 1);
  const bool gradingNotMet = status.find(std::string("[") + testkey::kGrading + ":9]") != std::string::npos;
  // Failed sieves stored in field 10 part 1 win. They are worked out from the requirement rows
  // only when none are stored, field 2 part 0 reads below 2 and the grading status is
  // "[<grading>:9]".
  if (failed.empty() && PlainAtof(record.GetValue(2, 0)) < 2 && gradingNotMet)
    failed = ListFailedSieves(record);
  const std::string sieves = BuildSieveColumns(mergedTower, record.GetValue(6, 0), record.GetValue(10, 0), failed);

  // One statistics value per side test.
  std::string side;
  // The grain shape's "not met" mark becomes "_#"; the crushed surfaces give two values.
  for (const TestKind* column : SideTestColumns(record.IsDbMaterial())) {
    // GetStatisticsValue gets the status list and key as well, so the value can come back with a
    // "_*" mark.
    const FieldPart at = column->statistics.value;
    std::string value = record.GetStatisticsValue(at.field, at.part, status, column->key);
    if (column->statistics.form == StatisticsForm::kShape) StrReplace(value, "_*", "_#");
    if (column->statistics.form == StatisticsForm::kPair) {
      // Each of the two values keeps the mark of its own check as the test
      // stored it: the status's mark goes behind the last stored value,
      // which has no column.
      if (!value.empty()) value = record.GetValue(at.field, at.part);
      // An empty value still gives two empty columns (";;"), keeping later columns in place.
      side += StrGetField(value, '@', 0) + ";" + StrGetField(value, '@', 1) + ";";
    } else {
      side += value + ";";
    }
  }

  // Recycled composition: the share of each constituent, marked where it fails.
  std::string recycled;
  const std::string marks = record.GetValue(15, 6);
  // Empty constituents are skipped, but the index i still advances, so each mark in field 15 part
  // 6 stays paired with its constituent by position.
  const std::vector<std::string> constituents = Split(record.GetValue(10, 25), '@');
  for (size_t i = 0; i < constituents.size(); ++i) {
    if (constituents[i].empty()) continue;
    recycled += StrGetFieldS(constituents[i], "¿", 1);
    // A mark "2" flags the constituent with "_*".
    if (StrGetField(marks, '@', static_cast<int>(i)) == "2") recycled += "_*";
    recycled += "@";
  }

  // Group four is field 10 part 20 followed by ";".
  return "{" + basic + "}{" + sieves + "}{" + side + "}{" + record.GetValue(10, 20) + ";}{" + recycled + "}{" +
         record.GetGroupValue(25, 1, 3) + "}";
}

std::array<std::string, 6> ComputeStatisticsRows(const std::vector<std::string>& lines,
                                                 const ShapeMeanJudgement& judgeShapeMean) {
  auto joined = [](const std::string& line) {
    return StrGetToken(line, "{", "}", 1) + ";" + StrGetToken(line, "{", "}", 2);
  };
  // The first line alone sets the column layout: its sieve group and side-test group joined by
  // ";". An empty set gives ";", hence no columns and six "{}" rows.
  const std::string layout = lines.empty() ? ";" : joined(lines.front());
  const int sieveColumns = StrCountFields(lines.empty() ? "" : StrGetToken(lines.front(), "{", "}", 1), ';');
  // The last side-test value and the empty field behind the final ";" get no column.
  const int columnCount = std::clamp(StrCountFields(layout, ';') - 2, 0, 98);

  std::vector<Column> columns(static_cast<size_t>(columnCount));
  std::vector<std::vector<double>> values(lines.size());
  std::vector<std::vector<bool>> present(lines.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::vector<std::string> fields = Split(joined(lines[l]), ';');
    values[l].assign(columns.size(), 0.0);
    present[l].assign(columns.size(), false);
    for (size_t j = 0; j < columns.size() && j < fields.size(); ++j) {
      std::string field = fields[j];
      // "_*" marks are removed so that marked values still count.
      StrReplace(field, "_*", "");
      size_t used = 0;
      const double x = platform::ParseDouble(field, &used);
      // Empty fields and texts that hold no number are no values.
      if (used == 0) continue;
      Column& c = columns[j];
      // The first value of a column sets both min and max, whatever their zero defaults hold.
      if (c.count == 0 || x < c.min) c.min = x;
      if (c.count == 0 || x > c.max) c.max = x;
      c.sum += x;
      ++c.count;
      values[l][j] = x;
      present[l][j] = true;
    }
  }
  for (size_t l = 0; l < lines.size(); ++l)
    for (size_t j = 0; j < columns.size(); ++j)
      if (present[l][j]) {
        // The deviations are taken from the finished mean in a second pass, rather than from a
        // running sum of squares, which keeps the figure accurate when values are large and close
        // together.
        const double d = values[l][j] - columns[j].sum / columns[j].count;
        columns[j].squares += d * d;
      }

  std::array<std::string, 6> rows;
  for (size_t j = 0; j < columns.size(); ++j) {
    const Column& c = columns[j];
    std::array<std::string, 6> texts;
    if (c.count > 0) {
      const double mean = c.sum / c.count;
      texts[0] = platform::FormatFixed(mean, 1);
      // Column index sieveColumns is the first one after the sieve columns, the shape column. Only
      // its mean is judged, and only when a judgement is given; "not met" adds "_*".
      if (static_cast<int>(j) == sieveColumns && judgeShapeMean && judgeShapeMean(texts[0]) == RequirementResult::NotMet)
        texts[0] += "_*";
      if (c.count > 1) {
        // This is the sample deviation (n - 1), so it exists only for two or more values. Values
        // 10 and 12 give mean "11.0", deviation "1.4", variation "12.9", minimum "10.0", maximum
        // "12.0" and spread "2.0".
        const double deviation = std::sqrt(c.squares / (c.count - 1));
        texts[1] = platform::FormatFixed(deviation, 1);
        // The coefficient is left empty for a mean of 0.001 or less, which avoids dividing by zero
        // or near it.
        if (mean > 0.001) texts[2] = platform::FormatFixed(deviation * 100 / mean, 1);
      }
      texts[3] = platform::FormatFixed(c.min, 1);
      texts[4] = platform::FormatFixed(c.max, 1);
      texts[5] = platform::FormatFixed(c.max - c.min, 1);
    }
    const bool last = j + 1 == columns.size();
    // "}{" after the last sieve column makes each row mirror the line's sieve and side-test
    // groups. Columns without values still get their separators, so positions stay aligned.
    const std::string after = static_cast<int>(j) == sieveColumns - 1 ? "}{" : last ? "" : ";";
    for (size_t r = 0; r < rows.size(); ++r) rows[r] += texts[r] + after;
  }
  for (std::string& row : rows) row = "{" + row + "}";
  return rows;
}

std::array<std::string, 6> ComputeStatisticsRows(const std::vector<std::string>& lines, const std::string& shapeCode) {
  // The code is trimmed once, when the lambda captures it, and not for every call.
  return ComputeStatisticsRows(lines, [code = TrimWhite(shapeCode)](const std::string& mean) {
    return CheckRequirement(code, mean);
  });
}

ShapeMeanJudgement ShapeMeanJudgementOf(const CVersuch& reference) {
  // A non-DB material judges the shape mean against "|"-field 1 of its shape-index entry. A DB
  // material uses its grain-shape entry, or the mixture requirement when it is a grain mixture
  // that is not track ballast.
  if (!reference.IsDbMaterial()) {
    const std::string limit = StrGetField(FindSideTestEntry(reference.GetField(25), testkey::kShapeIndex), '|', 1);
    return [limit](const std::string& mean) { return JudgeShapeIndexValue(limit, mean); };
  }
  const std::string code = reference.IsGleisschotterMaterial() || !reference.IsKorngemisch()
                               ? StrGetField(FindSideTestEntry(reference.GetField(25), testkey::kGrainShape), '|', 1)
                               : MixtureShapeRequirement(reference);
  return [code = TrimWhite(code)](const std::string& mean) { return CheckRequirement(code, mean); };
}

void BuildStatisticsFilter(const std::vector<const CVersuch*>& set, const std::string& selection,
                           const std::string& typStart, StatisticsKeyMap& keys, std::time_t now) {
  // The first record decides the type suffix: "G", else "K", then "D". A DB grain mixture with
  // "Tsonder" gives "TsonderKD".
  const CVersuch& first = *set.front();
  keys["DEBUG_FILTER"] = selection;
  std::string typ = typStart;
  if (first.IsGleisschotterMaterial()) typ += "G";
  else if (first.IsKorngemisch()) typ += "K";
  if (first.IsDbMaterial()) typ += "D";
  keys["TYP"] = typ;
  keys["DATUMVON"] = platform::FormatIsoDate(Part(selection, 4));
  keys["DATUMBIS"] = platform::FormatIsoDate(Part(selection, 5));
  keys["MATERIALART"] = first.GetValue(30, 3);
  std::string testKind;
  if (Part(selection, 6) == "1") testKind = TranslateString(5182, "Eigenüberwachung");
  else if (Part(selection, 7) == "1") testKind = TranslateString(5183, "Baustellenüberwachung / Lieferzustand");
  else if (Part(selection, 8) == "1") testKind = TranslateString(5184, "Baustellenüberwachung / eingebauter Zustand");
  // WriteMaterialStatistics writes over this key afterwards with the material definition's
  // "SPEZ_3".
  keys["PRUEFART"] = testKind;
  keys["BETREIBER"] = first.GetValue(basicpart::kOperatorName);
  keys["BETREIBER_NR"] = first.GetValue(basicpart::kOperatorNumber);
  keys["WERK"] = first.GetValue(basicpart::kPlantName);
  keys["WERK_NR"] = first.GetValue(basicpart::kPlantNumber);
  keys["ERSTELLT_AM"] = platform::FormatLocalTime("%Y-%m-%d", now);
  keys["KUNDE_ID"] = Part(selection, 9);
  // The customer name is written only when a customer id was selected, so without one both
  // customer keys stay empty.
  keys["KUNDE_BEZEICHNUNG"] = Part(selection, 9).empty() ? "" : first.GetValue(basicpart::kCustomerName);
}

StatisticsFile WriteMaterialStatistics(const std::vector<const CVersuch*>& set, const std::string& selection,
                                       const CVersuch& reference, const std::filesystem::path& dataFolder,
                                       std::time_t now) {
  const CVersuch& first = *set.front();
  CMatDef material;
  // The material definition comes from the first record's field 25, whereas the requirement keys
  // above come from the reference.
  material.Parse(first.GetField(25));

  StatisticsKeyMap keys;
  keys["ANFORDERUNGS_STRING"] = reference.GetField(5);
  keys["MATDEF_STRING"] = reference.GetField(25);
  keys["SOLLKURVEN"] = reference.GetDefaultSollkurven(true);
  keys["FORMATVERSION"] = "002";
  const std::string kind = first.GetValue(basicpart::kKindCode);
  std::string typ = "M";
  // Kind codes 0, 1 or 4, with a second kind code of "0", give "MeKsonder"; all other kinds give
  // "Msonder".
  if ((kind == "0" || kind == "1" || kind == "4") && first.GetValue(basicpart::kSecondKindCode) == "0") typ += "eK";
  BuildStatisticsFilter(set, selection, typ + "sonder", keys, now);
  keys["MATERIAL"] = first.GetValue(18, 0);
  keys["PRUEFART"] = material.GetValue("SPEZ_3");
  keys["VORSCHRIFT"] = first.GetValue(18, 1);
  keys["BROWSERINFO"] = "M||" + Part(selection, 4) + "-" + Part(selection, 5) + "|" + first.GetValue(18, 0) +
                        BrowserInfoTail(keys, selection, now);

  const std::string tower = MergeSieveTowers(Towers(set));
  keys["SIEBTURM"] = tower;
  std::vector<std::string> lines;
  lines.reserve(set.size());
  for (const CVersuch* record : set) lines.push_back(BuildStatisticsLine(*record, tower));

  // The reference decides how the shape column's mean is judged.
  const std::array<std::string, 6> rows = ComputeStatisticsRows(lines, ShapeMeanJudgementOf(reference));

  FileText out(keys);
  out.Raw(kStatisticsBanner);
  out.Raw("\nDATA_START");
  for (const char* key : {"FORMATVERSION", "BROWSERINFO", "TYP", "BETREIBER", "BETREIBER_NR", "WERK", "WERK_NR",
                          "MATERIAL", "MATERIALART", "VORSCHRIFT", "PRUEFART", "ANFORDERUNGS_STRING",
                          "MATDEF_STRING", "SOLLKURVEN", "KUNDE_ID", "KUNDE_BEZEICHNUNG", "DATUMVON", "DATUMBIS",
                          "ERSTELLT_AM", "DEBUG_FILTER", "SIEBTURM"})
    out.Key(key);
  out.Raw("\n");
  // Here only the last record decides which tests count as needed, whereas the period file asks
  // every record.
  const CVersuch& last = *set.back();
  for (const std::string& test : TestTypeKeys()) {
    const bool needed = last.ContainsTestType(test);
    out.Raw("\nIS_NOETIG_" + test + "=" + (needed ? "1" : "0"));
    // The recycled composition also names its materials from "|"-field 1 of the material
    // definition's side-test entry.
    if (needed && test == testkey::kRecycledComposition)
      out.Raw("\n" + test + "_MATERIALIEN=" + StrGetField(material.GetSideTestEntry(test), '|', 1));
  }
  for (const std::string& line : lines) out.Raw("\nVERSUCH=" + line);
  out.Raw("\n");
  const char* rowKeys[6] = {"S_MITTELWERT", "S_STANDARDABWEICHUNG", "S_VARIATIONSKOEFFIZIENT",
                            "S_MINIMUM",    "S_MAXIMUM",            "S_STREUUNG"};
  for (size_t r = 0; r < rows.size(); ++r) out.Raw(std::string("\n") + rowKeys[r] + "=" + rows[r]);
  out.Raw("\n");
  out.Raw("\nDATA_STOP\n");
  // The name carries the time to the second, "M<date>-<time>.sta" in "stat", so two files made in
  // one second collide; SaveStatisticsFile deals with that.
  return {dataFolder / "stat" / platform::FormatLocalTime("M%Y%m%d-%H%M%S.sta", now), out.Take()};
}

StatisticsFile WritePeriodStatistics(const std::vector<const CVersuch*>& set, const std::string& selection,
                                     const std::filesystem::path& dataFolder, std::time_t now) {
  StatisticsKeyMap keys;
  keys["FORMATVERSION"] = "001";
  BuildStatisticsFilter(set, selection, "Tsonder", keys, now);
  const std::string from = Part(selection, 4);
  const std::string to = Part(selection, 5);
  // A single day, or an empty end date, gives "T|<from>||". A real period gives "T||<from>-<to>|".
  keys["BROWSERINFO"] = "T|" + (to.empty() || to == from ? from + "||" : "|" + from + "-" + to + "|") +
                        BrowserInfoTail(keys, selection, now);

  const std::string tower = MergeSieveTowers(Towers(set));
  keys["SIEBTURM"] = tower;

  FileText out(keys);
  out.Raw(kStatisticsBanner);
  out.Raw("\n");
  out.Raw("\nDATA_START\n");
  out.Key("FORMATVERSION");
  out.Raw("\n");
  out.Key("BROWSERINFO");
  out.Raw("\n");
  for (const char* key : {"TYP", "BETREIBER", "BETREIBER_NR", "WERK", "WERK_NR", "MATERIALART", "PRUEFART"})
    out.Key(key);
  out.Raw("\n");
  out.Key("KUNDE_ID");
  out.Key("KUNDE_BEZEICHNUNG");
  out.Raw("\n");
  out.Key("DATUMVON");
  out.Key("DATUMBIS");
  out.Raw("\n");
  out.Key("ERSTELLT_AM");
  out.Raw("\n");
  out.Key("DEBUG_FILTER");
  out.Raw("\n\n");
  out.Key("SIEBTURM");
  out.Raw("\n");
  for (const std::string& test : TestTypeKeys()) {
    const bool needed = std::any_of(set.begin(), set.end(),
                                    [&test](const CVersuch* record) { return record->ContainsTestType(test); });
    out.Raw("\nIS_NOETIG_" + test + "=" + (needed ? "1" : "0") + "\n");
  }
  for (const CVersuch* record : set) out.Raw("\nVERSUCH=" + BuildStatisticsLine(*record, tower));
  out.Raw("\n");
  out.Raw("\nDATA_STOP\n");
  return {dataFolder / "stat" / platform::FormatLocalTime("T%Y%m%d-%H%M%S.sta", now), out.Take()};
}

std::optional<std::filesystem::path> SaveStatisticsFile(const std::function<StatisticsFile(std::time_t now)>& make) {
  // A minute of seconds taken one after the other is no longer a collision.
  for (int attempt = 0; attempt < 60; ++attempt) {
    // Each try calls `make` with a fresh time, so once the second has changed it builds a new name
    // and a new text.
    const StatisticsFile file = make(platform::Now());
    const std::string bytes = platform::EncodeText(file.text);
    if (platform::CreateNewFile(file.path, [&bytes](const platform::PieceWriter& write) { return write(bytes); }))
      return file.path;
    // A failure with the name still free cannot be helped by waiting, so saving stops at once.
    if (!platform::PathTaken(file.path)) return std::nullopt;
    platform::WaitForNextSecond();
  }
  return std::nullopt;
}
