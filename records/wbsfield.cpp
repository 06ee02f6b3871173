/*
 * Reads and writes the "|"-separated parts of the armourstone field as the structs of the header.
 * Each Read function picks its parts with Part and splits "@"- or blank-separated lists into fixed
 * arrays. Each Write function turns the arrays back into text with Terminated or Joined. The
 * size-form writers store each part through SetPart, which leaves the field's other parts as they
 * are, while the mass writer rebuilds the text from scratch. Every stored value passes through
 * Clean, so an entered "|" or list separator becomes "#" instead of shifting the parts or entries
 * after it.
 */
#include "records/wbsfield.h"

#include <algorithm>

#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

// Indexed by table row: rows 0 and 10 have no sieve and hold 0, rows 1 to 9 hold the sieves from
// 360 down to 22.4 mm.
constexpr std::array<double, kWBSSizeRows> kSieveSizes = {0, 360, 250, 180, 125, 90, 63, 45, 31.5, 22.4, 0};
// The same rows as text, so 31.5 is given as "31.5" rather than through a formatted double.
constexpr std::array<const char*, kWBSSizeRows> kSieveLabels = {"",   "360", "250", "180",  "125", "90",
                                                                "63", "45",  "31.5", "22.4", ""};

// A value fit for a list of the field: the characters the record file and
// the list reserve become "#".
std::string Clean(std::string value, char separator) {
  for (char& c : value)
    if (c == '|' || c == '~' || c == '$' || c == separator) c = '#';
  return value;
}

// Puts the separator after every value, the last one included: {"a", "", "c"} with "@" gives
// "a@@c@", so empty entries keep their positions.
template <class List>
std::string Terminated(const List& values, char separator) {
  std::string out;
  for (const std::string& v : values) out += Clean(v, separator) + separator;
  return out;
}

// Puts the separator only between values: {"a", "", "c"} gives "a@@c", where each value stands at
// the same field index as in Terminated's output.
template <class List>
std::string Joined(const List& values, char separator) {
  std::string out;
  bool first = true;
  for (const std::string& v : values) {
    if (!first) out += separator;
    out += Clean(v, separator);
    first = false;
  }
  return out;
}

// Fills all N slots from fields 0 to N-1 of the part, so each array is overwritten whole whatever
// the part holds.
template <size_t N>
void Split(const std::string& part, char separator, std::array<std::string, N>& values) {
  for (size_t i = 0; i < N; ++i) values[i] = StrGetField(part, separator, static_cast<int>(i));
}

std::string Part(const std::string& field, int part) { return StrGetField(field, '|', part); }

// Cleans with "|" as the separator, so the "@" and blanks of a list built by Terminated or Joined
// survive.
void SetPart(std::string& field, int part, const std::string& value) { StrSetField(field, '|', part, Clean(value, '|')); }

// The order of part 1: the sieves 360 .. 22.4, the pan, then the oversize row.
constexpr std::array<int, kWBSSizeRows> kResidueOrder = {kWBSRow360, 2, 3, 4, 5, 6, 7, 8, kWBSRow22,
                                                         kWBSRowPan, kWBSRowOversize};

}  // namespace

// Rows outside 0 to 10 give 0, as the oversize row and the pan do.
double WBSSieveSize(int row) { return row >= 0 && row < kWBSSizeRows ? kSieveSizes[static_cast<size_t>(row)] : 0; }

const char* WBSSieveLabel(int row) { return row >= 0 && row < kWBSSizeRows ? kSieveLabels[static_cast<size_t>(row)] : ""; }

WBSForm GetWBSForm(const std::string& field26) {
  const std::string kind = Part(field26, 0);
  if (kind.empty()) return WBSForm::kNone;
  return kind == "1" ? WBSForm::kSize : WBSForm::kMass;
}

bool HasWBSEntry(const std::string& field26) {
  // Any non-empty text counts, even blanks; computed parts such as shares, ratios or results are
  // not looked at.
  auto any = [](const auto& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& text) { return !text.empty(); });
  };
  switch (GetWBSForm(field26)) {
    case WBSForm::kSize: {
      const WBSShapeData shape = ReadWBSShapeData(field26);
      return any(ReadWBSSizeData(field26).residues) || any(shape.lengths) || any(shape.thicknesses);
    }
    case WBSForm::kMass: {
      const WBSMassData mass = ReadWBSMassData(field26);
      return any(mass.masses) || any(mass.lengths) || any(mass.thicknesses);
    }
    case WBSForm::kNone: break;
  }
  return false;
}

// ------------------------------------------------------------ size form

WBSSizeData ReadWBSSizeData(const std::string& field) {
  WBSSizeData d;
  // Position i of part 1 holds table row kResidueOrder[i]: position 0 goes to row 1 (360 mm),
  // position 9 to the pan, position 10 to the oversize row 0.
  const std::string residues = Part(field, 1);
  for (size_t i = 0; i < kResidueOrder.size(); ++i)
    d.residues[static_cast<size_t>(kResidueOrder[i])] = StrGetField(residues, '@', static_cast<int>(i));
  d.category = Part(field, 2);
  Split(Part(field, 9), '@', d.ranges);
  Split(Part(field, 10), '@', d.labels);
  Split(Part(field, 12), '@', d.shares);
  Split(Part(field, 13), '@', d.passing);
  // Part 14, addressed through the same record-field constant that WriteWBSSizeData uses.
  d.total = Part(field, recordfield::kArmourstoneTotal.part);
  // Terminated leaves a blank after the last sieve; it is cut so that it is not counted as one
  // more, empty requirement row. An empty part gives no rows.
  std::string sieves = Part(field, 15);
  while (!sieves.empty() && sieves.back() == ' ') sieves.pop_back();
  const int rows = sieves.empty() ? 0 : StrCountFields(sieves, ' ');
  // Row i takes field i of parts 15 to 18; parts 16 to 18 are read at the same index without
  // trimming, so all four must list the rows in the same order.
  for (int i = 0; i < rows; ++i)
    d.requirements.push_back({StrGetField(sieves, ' ', i), StrGetField(Part(field, 16), ' ', i),
                              StrGetField(Part(field, 17), ' ', i), StrGetField(Part(field, 18), ' ', i)});
  return d;
}

void WriteWBSSizeData(std::string& field, const WBSSizeData& d) {
  WBSRowTexts residues;
  // The inverse of the reading order: table row kResidueOrder[i] goes to position i, so the
  // oversize residue is written last in part 1.
  for (size_t i = 0; i < kResidueOrder.size(); ++i) residues[i] = d.residues[static_cast<size_t>(kResidueOrder[i])];
  std::vector<std::string> sieves, passing, ranges, words;
  for (const WBSSieveRequirement& r : d.requirements) {
    sieves.push_back(r.sieve);
    passing.push_back(r.passing);
    ranges.push_back(r.range);
    words.push_back(r.word);
  }
  // Part 0 marks the size form; parts 4 and 8 are emptied on every write.
  SetPart(field, 0, "1");
  SetPart(field, 1, Terminated(residues, '@'));
  SetPart(field, 2, d.category);
  SetPart(field, 4, "");
  SetPart(field, 8, "");
  SetPart(field, 9, Terminated(d.ranges, '@'));
  SetPart(field, 10, Joined(d.labels, '@'));
  // Part 11 repeats the residues in table order, but ReadWBSSizeData takes them from part 1 only.
  SetPart(field, 11, Joined(d.residues, '@'));
  SetPart(field, 12, Joined(d.shares, '@'));
  SetPart(field, 13, Joined(d.passing, '@'));
  SetPart(field, recordfield::kArmourstoneTotal.part, d.total);
  // The requirement rows are written as four parallel blank lists, each ending in a blank; the
  // reader trims only part 15.
  SetPart(field, 15, Terminated(sieves, ' '));
  SetPart(field, 16, Terminated(passing, ' '));
  SetPart(field, 17, Terminated(ranges, ' '));
  SetPart(field, 18, Terminated(words, ' '));
}

WBSShapeData ReadWBSShapeData(const std::string& field) {
  WBSShapeData d;
  // Part 3 is "limit@index@name@"; the index goes through PlainAtoi into an int.
  const std::string setting = Part(field, 3);
  d.limit = StrGetField(setting, '@', 0);
  d.categoryIndex = PlainAtoi(StrGetField(setting, '@', 1));
  d.categoryName = StrGetField(setting, '@', 2);
  Split(Part(field, 5), '@', d.lengths);
  Split(Part(field, 6), '@', d.thicknesses);
  Split(Part(field, 19), '@', d.ratios);
  Split(Part(field, 20), '@', d.words);
  // Part 7 holds the six result texts in the order WriteWBSShapeData writes them.
  const std::string result = Part(field, 7);
  d.resultCategory = StrGetField(result, '@', 0);
  d.validCount = StrGetField(result, '@', 1);
  d.badCount = StrGetField(result, '@', 2);
  d.badShare = StrGetField(result, '@', 3);
  d.required = StrGetField(result, '@', 4);
  d.met = StrGetField(result, '@', 5);
  return d;
}

void WriteWBSShapeData(std::string& field, const WBSShapeData& d) {
  // Only the two texts are cleaned of "@" and the index is written in decimal: limit "20", index 2
  // and name "A" give "20@2@A@".
  SetPart(field, 3, Clean(d.limit, '@') + "@" + std::to_string(d.categoryIndex) + "@" + Clean(d.categoryName, '@') + "@");
  SetPart(field, 5, Terminated(d.lengths, '@'));
  SetPart(field, 6, Terminated(d.thicknesses, '@'));
  const std::array<std::string, 6> result = {d.resultCategory, d.validCount, d.badCount,
                                             d.badShare,       d.required,   d.met};
  SetPart(field, 7, Terminated(result, '@'));
  SetPart(field, 19, Terminated(d.ratios, '@'));
  SetPart(field, 20, Terminated(d.words, '@'));
}

// ------------------------------------------------------------ mass form

bool IsMeasuredStone(const std::string& mass, const std::string& length, const std::string& thickness) {
  // The emptiness tests come first, so PlainAtof sees only a given thickness; a thickness of "0"
  // still fails.
  return !mass.empty() && !length.empty() && !thickness.empty() && PlainAtof(thickness) > 0;
}

// Parts 8 and 9 are not read; parts 10 to 18 are blank-separated lists.
WBSMassData ReadWBSMassData(const std::string& field) {
  WBSMassData d;
  Split(Part(field, 1), '@', d.masses);
  d.category = Part(field, 2);
  d.massClass = Part(field, 3);
  d.dust = Part(field, 4);
  Split(Part(field, 5), '@', d.lengths);
  Split(Part(field, 6), '@', d.thicknesses);
  Split(Part(field, 7), '@', d.badMasses);
  Split(Part(field, 10), ' ', d.stoneTokens);
  Split(Part(field, 11), ' ', d.bandMasses);
  Split(Part(field, 12), ' ', d.bandMassesWithDust);
  d.total = Part(field, 13);
  // Table row p comes from part 14 + p with kWBSMassTableColumns values: row 0 (the limits) from
  // part 14, row 4 (the words) from part 18.
  for (int p = 0; p < kWBSMassTableParts; ++p) Split(Part(field, 14 + p), ' ', d.table[static_cast<size_t>(p)]);
  return d;
}

void WriteWBSMassData(std::string& field, const WBSMassData& d) {
  // Parts 0 to 19 are all rebuilt here, so what the size form left in them, such as the shape
  // setting of part 3 or the ratios of part 19, is replaced.
  std::vector<std::string> parts(20);
  parts[0] = "2";
  parts[1] = Terminated(d.masses, '@');
  parts[2] = d.category;
  parts[3] = d.massClass;
  parts[4] = d.dust;
  parts[5] = Terminated(d.lengths, '@');
  parts[6] = Terminated(d.thicknesses, '@');
  parts[7] = Terminated(d.badMasses, '@');
  parts[10] = Terminated(d.stoneTokens, ' ');
  parts[11] = Joined(d.bandMasses, ' ');
  parts[12] = Joined(d.bandMassesWithDust, ' ');
  parts[13] = d.total;
  for (int p = 0; p < kWBSMassTableParts; ++p) parts[static_cast<size_t>(14 + p)] = Terminated(d.table[static_cast<size_t>(p)], ' ');
  std::string text;
  // Each part is cleaned of "|" before joining; only the first gets no leading "|".
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "|" : "") + Clean(parts[i], '|');
  // Whatever another test keeps from part 20 on stays.
  if (StrCountFields(field, '|') > 20) text += StrGetFields(field, '|', 20, -1);
  field = text;
}

// The text before the first "_": "12.50_2" gives "12.50".
std::string WBSStoneTokenMass(const std::string& token) { return StrGetField(token, '_', 0); }

int WBSStoneTokenBand(const std::string& token) {
  const std::string band = StrGetField(token, '_', 1);
  // Only an all-digit band counts: "12.50_2" gives 2, while "12.50_", "12.50_x" or "12.50_-1" give
  // -1.
  if (band.empty() || band.find_first_not_of("0123456789") != std::string::npos) return -1;
  return PlainAtoi(band);
}
