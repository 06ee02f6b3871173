/*
 * Computes the shape index in its standard and simple forms. It reads the material's "VA_KORNF"
 * side-test entry from field 25 and the sieve residues from field 3, then builds the standard
 * form's inputs from them and field 12. For each fraction it computes SIi, the weight Vi and
 * SIi*Vi, then the weighted SI; the simple form computes one bad share instead. LimitFlag judges
 * each value against the limit, and the results are serialized into field 12 text and report rows.
 * The functions keep no state, and values pass between steps as one-decimal text, so each step
 * re-parses the rounded output of the step before it.
 */
#include "evaluation/kornform/kornformkennzahl.h"

#include <algorithm>
#include <cmath>

#include "i18n/translation.h"
#include "records/matdef.h"
#include "records/numberinput.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"

namespace {

// Every shown value is rounded to one decimal, and later steps compute from that rounded text; for
// example, the shares divide by the rounded sum.
constexpr int kDecimals = 1;
// Below this a sum of masses cannot be divided by.
constexpr double kSmallestSum = 0.01;

// Non-finite results such as 0/0 become "" and show as blank instead of as a number.
std::string Formatted(double value) { return std::isfinite(value) ? FormatDouble(value, kDecimals) : ""; }

// The sum of the non-empty texts with one decimal; "" when all are empty.
std::string TotalOf(const ShapeIndexTexts& texts) {
  double total = 0.0;
  bool any = false;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    total += AtofLocale(text);
    any = true;
  }
  return any ? Formatted(total) : "";
}

// Joins the first `count` texts with "_" and strips only the trailing underscores, so inner gaps
// keep their position: {"4-8","","16-32"} gives "4-8__16-32", and {"4-8","",""} gives "4-8".
std::string JoinTrimmed(const ShapeIndexTexts& texts, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += texts[static_cast<size_t>(i)] + "_";
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

// The code of a report row from a flag: met gives "2", not met "1".
std::string CodeOfFlag(int flag) {
  if (flag == 1) return "2";
  if (flag == 0) return "1";
  return "";
}

// A value that was not judged (flag -1) gives "done, no requirement" when a value exists, and
// "incomplete" otherwise.
std::string StatusOfFlag(int flag, bool hasValue) {
  if (flag == 0) return std::string(1, TestStatus::NotMet);
  if (flag == 1) return std::string(1, TestStatus::Met);
  return std::string(1, hasValue ? TestStatus::DoneNoRequirement : TestStatus::Incomplete);
}

// The limit of the material definition as the entry keeps it: definitions
// that give it as an upper-limit code ("20_LE") mean the number, which the
// test judges as an upper limit anyway; every other text stays as it is.
std::string ShapeIndexLimit(const std::string& kept) {
  const Requirement limit(kept);
  switch (limit.Relation()) {
    case RequirementRelation::LessEqual: return limit.LimitText();
    case RequirementRelation::Less:
    case RequirementRelation::GreaterEqual:
    case RequirementRelation::Greater:
    case RequirementRelation::Equal:
    case RequirementRelation::Range:
    case RequirementRelation::None: return kept;
  }
  // Reached only if Relation() returns a value outside the listed enumerators.
  return kept;
}

}  // namespace

// The item's parts at '|' are 1 limit, 2 form and 3 fractions; without an item the entry stays not
// present and empty.
ShapeIndexEntry ShapeIndexEntryOf(const CVersuch& record) {
  ShapeIndexEntry entry;
  const std::string item = FindSideTestEntry(record.GetField(25), testkey::kShapeIndex);
  if (item.empty()) return entry;
  entry.present = true;
  entry.limit = ShapeIndexLimit(TrimWhite(StrGetField(item, '|', 1)));
  entry.form = StrGetField(item, '|', 2);
  const std::string fractions = StrGetField(item, '|', 3);
  for (int i = 0; i < kShapeIndexRows; ++i) {
    const std::string fraction = StrGetField(fractions, '_', i);
    // Stops only after the last field, so empty fractions inside the list are kept in place:
    // "4-8__16-32" gives "4-8", "" and "16-32". At most kShapeIndexRows fractions are read.
    if (fraction.empty() && i >= StrCountFields(fractions, '_')) break;
    entry.fractions.push_back(fraction);
  }
  return entry;
}

std::vector<SieveResidue> ShapeIndexResidueTable(const CVersuch& record) {
  const std::string sizes = record.GetValue(3, 2);
  const std::string residues = record.GetValue(3, 8);
  std::vector<SieveResidue> table;
  if (sizes.empty()) return table;
  // Sizes and residues are paired by index, and the count follows the sizes, capped at
  // kResidueTableSize.
  const int count = std::min(StrCountFields(sizes, ';'), kResidueTableSize);
  for (int i = 0; i < count; ++i) {
    SieveResidue entry;
    entry.sizeText = StrGetField(sizes, ';', i);
    entry.size = AtofLocale(entry.sizeText);
    entry.residueText = StrGetField(residues, ';', i);
    entry.residue = AtofLocale(entry.residueText);
    table.push_back(entry);
  }
  return table;
}

std::string FractionResidue(const std::vector<SieveResidue>& table, const std::string& fraction) {
  if (fraction.empty()) return "";
  const double lower = AtofLocale(StrGetField(fraction, '-', 0));
  const double upper = AtofLocale(StrGetField(fraction, '-', 1));
  double sum = 0.0;
  for (const SieveResidue& entry : table)
    if (entry.size >= lower && entry.size < upper) sum += entry.residue;
  return sum > 0.0 ? Formatted(sum) : "";
}

BadGoodShares ComputeBadGoodShares(const std::string& bad, const std::string& good) {
  BadGoodShares s;
  s.bad = bad;
  s.good = good;
  // The checks can rewrite s.bad and s.good into their shown form, and they add a fault for each
  // refused mass.
  CheckNumberInput(s.faults, kBadMassInput, s.bad, kDecimals);
  CheckNumberInput(s.faults, kGoodMassInput, s.good, kDecimals);
  // With a refused or missing mass, the sum and both shares stay empty.
  if (!s.faults.empty() || s.bad.empty() || s.good.empty()) return s;
  s.sum = Formatted(AtofLocale(s.bad) + AtofLocale(s.good));
  const double sum = AtofLocale(s.sum);
  // Guards the division: 0.0 + 0.0 gives "0.0" and no shares. Example: bad 12.3 and good 87.7 give
  // sum "100.0", share of bad 12.3 and share of good 87.7.
  if (s.sum.empty() || !(sum > kSmallestSum)) return s;
  s.shareBad = Formatted(AtofLocale(s.bad) * 100.0 / sum);
  // The good share is taken from the rounded bad share, so the two shown shares always add up to
  // 100.0.
  if (!s.shareBad.empty()) s.shareGood = Formatted(100.0 - AtofLocale(s.shareBad));
  return s;
}

std::string UnreadShapeIndexLimitNote(const std::string& limit) {
  if (!IsUnreadShapeIndexLimit(limit)) return "";
  std::string note = TranslateString(66770, "Die Anforderung „%s“ der Materialdefinition ist kein Grenzwert in Prozent "
                                            "und wird nicht als Grenzwert gelesen: die Kornform wird nicht beurteilt.");
  StrReplace(note, "%s", TrimWhite(limit), false);
  return note;
}

// Turns the judgement into the stored flags; note that JudgeShapeIndexValue takes the limit first
// and the value second.
int LimitFlag(const std::string& value, const std::string& limit) {
  switch (JudgeShapeIndexValue(limit, value)) {
    case RequirementResult::Met: return 1;
    case RequirementResult::NotMet: return 0;
    case RequirementResult::NoRequirement: break;
  }
  return -1;
}

namespace {

// The limit beside a value: its sign and number, `blank` between them; an
// unread limit as written, "--" for none.
std::string ShownLimit(const std::string& limit, const char* blank) {
  const std::string trimmed = TrimWhite(limit);
  switch (ReadShapeIndexLimit(trimmed).kind) {
    case ShapeIndexLimitKind::kAtMost: return std::string("<=") + blank + trimmed;
    // For kBelow the number comes from Requirement's LimitText rather than the written code, while
    // kAtMost shows the trimmed limit as written.
    case ShapeIndexLimitKind::kBelow: return std::string("<") + blank + Requirement(trimmed).LimitText();
    case ShapeIndexLimitKind::kUnread: return trimmed;
    case ShapeIndexLimitKind::kNone: break;
  }
  return "--";
}

// The required value of a standard form's report row: an upper limit as its
// bare number, a limit that is met only below its number with its sign.
std::string ReportedLimit(const std::string& limit) {
  return ReadShapeIndexLimit(limit).kind == ShapeIndexLimitKind::kBelow ? ShownLimit(limit, " ") : limit;
}

}  // namespace

// ---------------------------------------------------------------- standard form

std::string ShapeIndexRequirementText(const std::string& limit) { return ShownLimit(limit, " "); }

// Counts up to the first empty fraction, so a fraction listed after a gap is still computed but is
// not stored or reported.
int ShapeIndexResult::ListedRows() const {
  int n = 0;
  while (n < kShapeIndexRows && !inputs.fraction[static_cast<size_t>(n)].empty()) ++n;
  return n;
}

ShapeIndexResult ComputeShapeIndex(const ShapeIndexInput& input) {
  ShapeIndexResult r;
  r.inputs = input;
  r.inputs.limit = TrimWhite(input.limit);
  // The total covers the residues of every fraction, including those without SIi.
  r.totalResidue = TotalOf(input.residue);
  const double totalResidue = AtofLocale(r.totalResidue);

  for (size_t i = 0; i < kShapeIndexRows; ++i) {
    r.inputs.minMass[i] = input.minMass[i];
    const BadGoodShares shares = ComputeBadGoodShares(input.bad[i], input.good[i]);
    r.inputs.bad[i] = shares.bad;
    r.inputs.good[i] = shares.good;
    for (const InputFault& fault : shares.faults)
      r.faults.push_back({InputId(fault.input, static_cast<int>(i)), fault.reason});
    r.sum[i] = shares.sum;
    r.sii[i] = shares.shareBad;
    // A fraction without SIi has no weight: it would only dilute SI.
    if (!r.sii[i].empty() && totalResidue > 0.0) {
      // Example: residues 200 and 300 give a total of 500, so the first row has Vi 40.0; with SIi
      // 10.0 its SIi*Vi is 4.0.
      r.vi[i] = Formatted(AtofLocale(input.residue[i]) / totalResidue * 100.0);
      r.siivi[i] = Formatted(AtofLocale(r.vi[i]) * AtofLocale(r.sii[i]) / 100.0);
    }
    // Each row's SIi is judged on its own against the same limit.
    r.flags[i] = LimitFlag(r.sii[i], r.inputs.limit);
  }
  // A single refused mass discards all computed values; only the inputs, the total residue and the
  // faults are kept, every flag becomes -1 and the status is incomplete.
  if (!r.faults.empty()) {
    ShapeIndexResult refused;
    refused.inputs = r.inputs;
    refused.totalResidue = r.totalResidue;
    refused.faults = r.faults;
    refused.flags.fill(-1);
    refused.status = std::string(1, TestStatus::Incomplete);
    return refused;
  }
  r.totalSum = TotalOf(r.sum);
  r.totalVi = TotalOf(r.vi);
  r.totalSiivi = TotalOf(r.siivi);

  const double totalVi = AtofLocale(r.totalVi);
  // SI is the mean of SIi weighted by Vi, taken only over rows with SIi. Example: rows (10.0,
  // 40.0) and (20.0, 60.0) give 4.0 + 12.0 = 16.0, and 16.0 / 100.0 * 100 = 16.0.
  if (!r.totalSiivi.empty() && totalVi > 0.0) r.si = Formatted(AtofLocale(r.totalSiivi) / totalVi * 100.0);
  r.overallFlag = LimitFlag(r.si, r.inputs.limit);

  bool anySii = false;
  // Only the listed rows decide whether a value exists when SI itself is not judged.
  for (int i = 0; i < r.ListedRows(); ++i) anySii = anySii || !r.sii[static_cast<size_t>(i)].empty();
  r.status = StatusOfFlag(r.overallFlag, anySii);
  return r;
}

std::string ShapeIndexResult::ResultText() const {
  const int n = ListedRows();
  ShapeIndexTexts flagTexts;
  std::string minMasses;
  for (int i = 0; i < n; ++i) {
    flagTexts[static_cast<size_t>(i)] = std::to_string(flags[static_cast<size_t>(i)]);
    // Each minimum mass is followed by "@", the last one too, and is sanitized first so free text
    // cannot break the field's separators.
    minMasses += SanitizeListValue(inputs.minMass[static_cast<size_t>(i)]) + "@";
  }
  return "2||" + inputs.limit + "||" + JoinTrimmed(inputs.fraction, n) + "|" + JoinTrimmed(inputs.bad, n) + "|" +
         JoinTrimmed(inputs.good, n) + "|" + JoinTrimmed(sii, n) + "|" + JoinTrimmed(flagTexts, n) + "|" + minMasses +
         "||||" + si + "|" + std::to_string(overallFlag);
}

// Bad and good masses come from field 12 parts 5 and 6 at "_", and minimum masses from part 9 at
// "@". Rows beyond the entry's fractions keep an empty fraction and therefore an empty residue.
ShapeIndexInput ShapeIndexInputFor(const CVersuch& record, const ShapeIndexEntry& entry) {
  ShapeIndexInput in;
  in.limit = entry.limit;
  const std::vector<SieveResidue> table = ShapeIndexResidueTable(record);
  const std::string bad = record.GetValue(12, 5);
  const std::string good = record.GetValue(12, 6);
  const std::string minMasses = record.GetValue(12, 9);
  for (size_t i = 0; i < kShapeIndexRows; ++i) {
    const int row = static_cast<int>(i);
    if (i < entry.fractions.size()) in.fraction[i] = entry.fractions[i];
    in.residue[i] = FractionResidue(table, in.fraction[i]);
    in.bad[i] = StrGetField(bad, '_', row);
    in.good[i] = StrGetField(good, '_', row);
    in.minMass[i] = StrGetFieldS(minMasses, "@", row);
  }
  return in;
}

std::string SanitizeListValue(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '|' || c == '@' || c == '_' || c == '~' || c == '$') c = '#';
  return out;
}

TestEntryResult ShapeIndexEntryResult(const ShapeIndexResult& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.ResultText();
  const std::string label = TranslateString(5205, "Kornform für [mm]") + ":";
  const int n = result.ListedRows();
  // Writes all kShapeIndexRows report rows every time, so rows beyond the listed ones, or rows
  // that were not judged, are stored empty and old rows are cleared.
  for (int i = 0; i < kShapeIndexRows; ++i) {
    const auto row = static_cast<size_t>(i);
    // CodeOfFlag gives "" for -1, so a row that was not judged gets an empty report row.
    const std::string code = i < n ? CodeOfFlag(result.flags[row]) : "";
    out.parts.push_back({recordfield::kRequirementRows, recordfield::kShapeIndexFirstFractionRow.part + i,
                         code.empty() ? ""
                                      : ReportRequirementRow(label, result.inputs.fraction[row], result.sii[row],
                                                             ReportedLimit(result.inputs.limit), code)});
  }
  const std::string code = CodeOfFlag(result.overallFlag);
  out.parts.push_back({recordfield::kShapeIndexRow,
                       code.empty() ? ""
                                    : ReportRequirementRow(TranslateString(5206, "Kornformkennzahl") + ":", "",
                                                           result.si, ReportedLimit(result.inputs.limit), code)});
  // The statistics value is the SI text, which is empty when SI was not computed.
  out.statisticsValue = result.si;
  return out;
}

// ---------------------------------------------------------------- simple form

SimpleShapeIndexResult ComputeSimpleShapeIndex(const std::string& bad, const std::string& good,
                                               const std::string& limit) {
  SimpleShapeIndexResult r;
  r.shares = ComputeBadGoodShares(bad, good);
  // A blank limit is stored as "--", the placeholder for no limit.
  r.limit = TrimWhite(limit).empty() ? "--" : TrimWhite(limit);
  // Unlike the standard form, the sign is shown with no blank before the number, e.g. "<=20".
  r.requirement = ShownLimit(r.limit, "");
  r.flag = LimitFlag(r.shares.shareBad, r.limit);
  r.status = StatusOfFlag(r.flag, !r.shares.shareBad.empty());
  return r;
}

std::string SimpleShapeIndexResult::ResultText() const {
  return "1||" + limit + "|" + shares.bad + "|" + shares.good + "|" + shares.shareBad + "|" + std::to_string(flag);
}

TestEntryResult SimpleShapeIndexEntryResult(const SimpleShapeIndexResult& result) {
  TestEntryResult out;
  out.status = result.status;
  out.resultText = result.ResultText();
  // Only the standard form fills the fraction rows.
  for (int part = recordfield::kShapeIndexFirstFractionRow.part; part < recordfield::kShapeIndexRow.part; ++part)
    out.parts.push_back({recordfield::kRequirementRows, part, ""});
  std::string row;
  // The row is written only when ReportCodeForStatus gives a code for the status; otherwise the
  // empty text clears the shape-index row.
  if (!ReportCodeForStatus(result.status).empty())
    row = ReportRequirementRow(TranslateString(5204, "Kornform:"), "", result.shares.shareBad, result.requirement,
                               CodeOfFlag(result.flag));
  out.parts.push_back({recordfield::kShapeIndexRow, row});
  out.statisticsValue = result.shares.shareBad;
  return out;
}
