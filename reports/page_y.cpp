// Page Y: the side tests of track ballast, one block per test with its
// stored values and verdict line.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/kristallisation/kristallisation.h"
#include "evaluation/reinheit/reinheit.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"
#include "reports/ballast_report.h"
#include "reports/druckseite.h"
#include "reports/drucktabelle.h"
#include "reports/page_common.h"

using platform::DrawContext;
using platform::Font;
using platform::Point;
using namespace report_detail;
using namespace recordfield;

namespace {

constexpr unsigned kLeftTop = platform::TA_LEFT | platform::TA_TOP;
constexpr unsigned kCentreTop = platform::TA_CENTER | platform::TA_TOP;
constexpr unsigned kRightTop = platform::TA_RIGHT | platform::TA_TOP;

// Selects the font and alignment only when there is text, so an absent stored value leaves no
// mark. The font and alignment stay set afterwards; callers that need them back rely on their own
// guards or saved font.
void Put(DrawContext& dc, const Font& font, unsigned align, int x, int y, const std::string& text) {
  if (text.empty()) return;
  dc.SelectFont(font);
  dc.SetTextAlign(align);
  dc.TextOut(x, y, text);
}

void HLine(DrawContext& dc, int x1, int x2, int y) {
  dc.MoveTo(x1, y);
  dc.LineTo(x2, y);
}

void VLine(DrawContext& dc, int x, int y1, int y2) {
  dc.MoveTo(x, y1);
  dc.LineTo(x, y2);
}

// Pieces drawn one after another from the current position.
struct Run {
  const Font* font;
  std::string text;
};
// The guard restores the caller's font and alignment. MoveTo returns the earlier current position,
// which is restored at the end, so the caller's current position is unchanged.
void DrawRun(DrawContext& dc, int x, int y, const std::vector<Run>& pieces) {
  platform::DrawStateGuard state(dc, platform::kStateFont | platform::kStateTextAlign);
  const Point position = dc.MoveTo(x, y);
  // With the current-position flag set, the pieces follow one another from the position set above.
  // That is why each TextOut is given 0, 0 rather than its own coordinates.
  dc.SetTextAlign(kLeftTop | platform::TA_UPDATECP);
  for (const Run& piece : pieces) {
    // An empty piece is skipped before its font is selected. This lets callers pass blank
    // placeholders, as DrawBallastEnvironment does.
    if (piece.text.empty()) continue;
    dc.SelectFont(*piece.font);
    dc.TextOut(0, 0, piece.text);
  }
  dc.MoveTo(position);
}

// The pieces in their faces, or in the small ones of `compact` (the same
// texts) when they would run longer than `room`.
void DrawRunWithin(DrawContext& dc, int x, int y, int room, std::initializer_list<Run> pieces,
                   std::initializer_list<const Font*> compact) {
  // Measures the total width with each piece in its own font. The last measured font stays
  // selected, because DrawRun restores only to what it finds on entry.
  int length = 0;
  for (const Run& piece : pieces) {
    dc.SelectFont(*piece.font);
    length += dc.GetTextExtent(piece.text).cx;
  }
  // A mutable copy is taken because initializer_list elements are const and the fonts may be
  // swapped.
  std::vector<Run> shown(pieces);
  // The compact faces replace the normal ones only when there is one compact font per piece;
  // otherwise the run is drawn at full size even if it overflows. For example, the limit cell in
  // DrawBallastPurity gives room 2200 minus the margin, and a run measuring 2500 switches to the
  // three small fonts.
  if (length > room && compact.size() == pieces.size()) {
    auto font = compact.begin();
    for (Run& piece : shown) piece.font = *font++;
  }
  DrawRun(dc, x, y, shown);
}

// Any verdict other than met or not met yields an empty string, which BlockVerdict may then
// replace.
std::string VerdictText(BallastVerdict verdict, int metId, const char* met, int notMetId, const char* notMet) {
  if (verdict == BallastVerdict::kMet) return PrintText(metId, met);
  if (verdict == BallastVerdict::kNotMet) return PrintText(notMetId, notMet);
  return {};
}

// The verdict line of a block, or for a test the summary of page 1 calls
// not tested, the same words.
std::string BlockVerdict(const CVersuch& record, const char* testKey, const std::string& verdict) {
  // A non-empty verdict is returned as is. An empty one also stays empty when the page-1 summary
  // holds any verdict other than kNone. Only when both are empty (nothing judged here, kNone in
  // the summary) does the "not processed" text appear.
  if (!verdict.empty() || BallastSummaryVerdict(record, testKey) != BallastVerdict::kNone) return verdict;
  return PrintText(6251, "nicht bearbeitet");
}

// The words of the text split into lines no longer than `room` in the
// context's font; a word longer than that stands on a line of its own.
std::vector<std::string> WrapToWidth(DrawContext& dc, const std::string& text, int room) {
  std::vector<std::string> lines;
  std::string line;
  // Fields are split on single spaces, so runs of spaces give empty fields. Those are skipped by
  // the continue below, and the loop stops only at an empty field at or past the field count.
  for (int k = 0;; ++k) {
    const std::string word = StrGetField(text, ' ', k);
    if (word.empty() && k >= StrCountFields(text, ' ')) break;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // Greedy fill: the first word of a line is always taken, even when it is wider than `room`.
    // For example, with room 1000 and three words 400 wide, "a b" (about 850) fits, "a b c" (about
    // 1300) does not, so the result is "a b" then "c".
    if (line.empty() || dc.GetTextExtent(longer).cx <= room) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The four heading lines of a column made to fit its width: as they are
// when each line fits; else their words before the unit (the first line in
// brackets) wrapped anew into the lines above it, in the first of the fonts
// that lets them; else in the last font as they are. Selects the font.
void FitHeadingLines(DrawContext& dc, std::string (&lines)[4], int room,
                     std::initializer_list<const Font*> fonts) {
  // Measures all four lines, unit lines included, in whatever font is currently selected.
  auto fits = [&] {
    for (const std::string& line : lines)
      if (dc.GetTextExtent(line).cx > room) return false;
    return true;
  };
  // The first font is the preferred face. `fonts` must not be empty, since its first element is
  // dereferenced.
  dc.SelectFont(**fonts.begin());
  if (fits()) return;
  // Only lines above the first line starting with '[' are rewrapped; the unit line and any below
  // it stay in place. With no unit line, all four lines are joined, and empty lines add no words.
  // For example, {"Gewicht der", "Körner  > 3:1", "[g]", ""} gives textLines 2 and words "Gewicht
  // der Körner  > 3:1"; the double space becomes an empty field that WrapToWidth skips.
  int textLines = 4;
  std::string words;
  for (int k = 0; k < 4; ++k) {
    if (!lines[k].empty() && lines[k][0] == '[') {
      textLines = k;
      break;
    }
    if (!lines[k].empty()) words += (words.empty() ? "" : " ") + lines[k];
  }
  for (const Font* font : fonts) {
    dc.SelectFont(*font);
    const std::vector<std::string> wrapped = WrapToWidth(dc, words, room);
    // A wrap needing more lines than the text lines available is rejected, and the lines are left
    // as they were for the next font.
    if (static_cast<int>(wrapped.size()) > textLines) continue;
    for (int k = 0; k < textLines; ++k)
      lines[k] = k < static_cast<int>(wrapped.size()) ? wrapped[static_cast<size_t>(k)] : std::string();
    // If no font fits, the last font in the list stays selected. The lines keep the last accepted
    // rewrap, or their original text if none was accepted.
    if (fits()) return;
  }
}

}  // namespace

// The guard restores the caller's drawing state after all blocks. Variant 1 of the shape block is
// the grain-shape table and 0 the flakiness table. When IsGleisschotterNeu holds, the
// water-absorption and crystallisation blocks are drawn in place of the environment block; they
// share neither layout anchors nor data.
void CDruckSeite::DrawBallastSideTests(DrawContext& dc) {
  platform::DrawStateGuard state(dc, platform::kStateWithFont, platform::TRANSPARENT);
  dc.SetTextColor(kBlack);
  // The test number, as page X has it at the same place.
  const int x = m_Layout[HeaderAnchors].left, y = m_Layout[HeaderAnchors].top;
  Put(dc, m_Fonts.serif, kLeftTop, x, y, PrintText(6253, "Prüf.-Nr.:"));
  // The value is placed 2000 units right of the label, as a fixed offset rather than measured from
  // the label's width.
  Put(dc, m_Fonts.text, kLeftTop, x + 2000, y, m_pVersuch->GetValue(basicpart::kTestNumber));
  DrawBallastPurity(dc);
  DrawBallastShapeBlock(dc, 1);
  DrawBallastShapeBlock(dc, 0);
  DrawBallastGrainsOver100(dc);
  if (m_pVersuch->IsGleisschotterNeu()) {
    DrawBallastWaterAbsorption(dc);
    DrawBallastCrystallisation(dc);
  } else {
    DrawBallastEnvironment(dc);
  }
}

// `dx` is measured right of x and `down` below y; each label is centred at its point. Empty texts
// are skipped by Put, as with the water-absorption limit when none is stored.
void CDruckSeite::DrawCentredLabels(DrawContext& dc, int x, int y, std::initializer_list<BlockLabel> labels) {
  for (const BlockLabel& label : labels) Put(dc, m_Fonts.serif, kCentreTop, x + label.dx, y - label.down, label.text);
}

// The guard keeps the serif font and left-top alignment chosen here from leaking to the caller
// after DrawVerdictLine.
void CDruckSeite::DrawSerifVerdictLine(DrawContext& dc, int x, int y, const std::string& text) {
  platform::DrawStateGuard state(dc, platform::kStateFont | platform::kStateTextAlign);
  dc.SelectFont(m_Fonts.serif);
  dc.SetTextAlign(kLeftTop);
  DrawVerdictLine(dc, x, y, text);
}

void CDruckSeite::DrawBallastPurity(DrawContext& dc) {
  const CVersuch& r = *m_pVersuch;
  // The font is saved here and restored by hand at the end, alongside the drawing-state guard.
  CDCSicherung state(dc, platform::TRANSPARENT);
  const Font old = dc.SelectFont(m_Fonts.serif);
  const int x = m_Layout[PageNumberAnchors].left, y = m_Layout[PageNumberAnchors].top;
  // y1 is the rule under the heading row; component rows begin 500 below y.
  const int y1 = y - 450;

  Put(dc, m_Fonts.serifLarge, kLeftTop, x, y + 501, PrintText(6298, "Reinheit/Gesteinsbeschaffenheit"));
  // The verdict stands only beside the limit it was judged against.
  const PrintedPurity purity = PrintedPurityOf(r);
  // The verdict line sits at y - 5370, just under the bottom of the limit cell at y - 5320.
  DrawSerifVerdictLine(
      dc, x, y - 5370,
      BlockVerdict(r, testkey::kBallastPurity,
                   VerdictText(BallastVerdictOfCode(purity.result, "1", "0"), 6299,
                               "Die Reinheit / Gesteinsbeschaffenheit der Probe ist bedingungsgemäß.", 6310,
                               "Die Reinheit / Gesteinsbeschaffenheit der Probe ist nicht "
                               "bedingungsgemäß.")));

  // The table is 14000 wide down to the sum row at y - 4920. Only the columns from x + 10000
  // continue 400 lower, and the limit cell alone widens to x + 16300.
  HLine(dc, x, x + 14000, y);
  HLine(dc, x, x + 14000, y1);
  HLine(dc, x, x + 16300, y - 4920);
  HLine(dc, x + 10000, x + 16300, y - 5320);
  VLine(dc, x, y, y - 4920);
  for (int cx : {x + 10000, x + 12000, x + 14000}) VLine(dc, cx, y, y - 5320);
  VLine(dc, x + 16300, y - 4920, y - 5320);

  Put(dc, m_Fonts.serif, kLeftTop, x + 100, y - 50, PrintText(6311, "Bestandteile"));
  dc.SelectFont(m_Fonts.serif);
  dc.SetTextAlign(kCentreTop);
  TextOutInCell(dc, x + 11000, y - 50, x + 10000, x + 12000, PrintText(6312, "Anteil [g]"), {&m_Fonts.serifSmall});
  // The serif font is selected again because the previous cell may have fallen back to the small
  // font.
  dc.SelectFont(m_Fonts.serif);
  TextOutInCell(dc, x + 13000, y - 50, x + 12000, x + 14000, PrintText(6313, "Anteil [M.-%]"), {&m_Fonts.serifSmall});
  Put(dc, m_Fonts.serif, kRightTop, x + 9950, y - 4940, PrintText(6314, "Summe:"));

  const BallastLimitText limit = BallastPurityLimit(purity.code);
  // The compact symbol font takes serifSmall's height, so a shrunken sign matches the shrunken
  // text beside it.
  const Font smallSymbol = MakeFont("Symbol", m_Fonts.serifSmall.height, m_Fonts.symbol.weight, kHorizontal);
  // The space before the rest is inserted only when a sign is present, so a limit without a sign
  // does not start with a gap.
  DrawRunWithin(dc, x + 14100, y - 4940, 16300 - 14100 - kCellTextMargin,
                {{&m_Fonts.serif, PrintText(6315, "Soll:  ")},
                 {&m_Fonts.symbol, limit.sign},
                 {&m_Fonts.serif, limit.sign.empty() ? limit.rest : " " + limit.rest}},
                {&m_Fonts.serifSmall, &smallSymbol, &m_Fonts.serifSmall});

  // Each of up to 14 rows uses three consecutive parts starting at 10: name, grams, percentage.
  // For example, i = 2 reads parts 16, 17 and 18 at rowY = y - 1120. A row with an empty name is
  // skipped but keeps its slot, and the last slot (y - 4530) stays above the sum line.
  for (int i = 0; i < 14; ++i) {
    const std::string name = r.GetValue(kBallastPurity, 10 + 3 * i);
    if (name.empty()) continue;
    const int rowY = y - 500 - 310 * i;
    Put(dc, m_Fonts.text, kLeftTop, x + 100, rowY, ShownDefaultText(name, kPurityDefaultNames, true));
    Put(dc, m_Fonts.text, kRightTop, x + 11500, rowY, r.GetValue(kBallastPurity, 11 + 3 * i));
    Put(dc, m_Fonts.text, kCentreTop, x + 13000, rowY, r.GetValue(kBallastPurity, 12 + 3 * i));
  }
  // Part 1 holds the gram sum. The percentage sum comes from kBallastPurityValue.
  Put(dc, m_Fonts.text, kCentreTop, x + 11000, y - 4920, r.GetValue(kBallastPurity, 1));
  Put(dc, m_Fonts.text, kCentreTop, x + 13000, y - 4920, r.GetValue(kBallastPurityValue));
  dc.SelectFont(old);
}

void CDruckSeite::DrawBallastShapeBlock(DrawContext& dc, int variant) {
  const CVersuch& r = *m_pVersuch;
  // One routine draws both tables. Variant 1 selects the grain-shape field, anchors and codes; any
  // other value selects flakiness.
  platform::DrawStateGuard state(dc, platform::kStateWithFont, platform::TRANSPARENT);
  const bool shape = variant == 1;
  const int field = shape ? kGrainShape : kBallastFlakiness;
  const int x = shape ? m_Layout[RequirementAnchors].right : m_Layout[RemarksAnchors].left;
  const int y = shape ? m_Layout[RequirementAnchors].bottom : m_Layout[RemarksAnchors].top;
  const int c1 = x + 1800;
  // For the shape table c2 equals c1, so the slot-width column has zero width: it is skipped at
  // the headings, and its two vertical lines coincide.
  const int c2 = shape ? x + 1800 : x + 3500;
  const int c3 = shape ? x + 3900 : x + 5500;
  const int c4 = shape ? x + 6000 : x + 8000;
  const int c5 = shape ? x + 7100 : x + 9100;
  // u is the top of the data rows. The flakiness table starts 280 lower because its headings fill
  // four lines, not three.
  const int u = shape ? y - 1000 : y - 1280;

  Put(dc, m_Fonts.serifLarge, kLeftTop, x, y + 501,
      shape ? PrintText(6363, "Bestimmung der Kornformkennzahl")
            : PrintText(6364, "Bestimmung der Plattigkeitskennzahl"));
  const BallastVerdict verdict =
      BallastVerdictOfCode(r.GetValue(shape ? kGrainShapeVerdict : kBallastFlakinessVerdict), "1", "2");
  // The verdict stands 100 below the table's bottom rule at u - 1990.
  DrawSerifVerdictLine(dc, x, u - 2090,
                       BlockVerdict(r, shape ? testkey::kGrainShape : testkey::kBallastFlakiness,
                                    shape ? VerdictText(verdict, 6365, "Die Kornformkennzahl ist bedingungsgemäß.",
                                                        6367, "Die Kornformkennzahl ist nicht bedingungsgemäß.")
                                          : VerdictText(verdict, 6366, "Die Plattigkeitskennzahl ist bedingungsgemäß.",
                                                        6368, "Die Plattigkeitskennzahl ist nicht bedingungsgemäß.")));

  // The full-width rules close the table. The rules at u and u - 710 stop at c4 because the limit
  // column c4..c5 is one cell from y down.
  for (int lineY : {y, u - 1090, u - 1990}) HLine(dc, x, c5, lineY);
  for (int lineY : {u, u - 710}) HLine(dc, x, c4, lineY);
  VLine(dc, x, y, u - 1990);
  for (int cx : {c1, c2, c3}) VLine(dc, cx, y, u - 1090);
  for (int cx : {c4, c5}) VLine(dc, cx, y, u - 1990);

  // Column headings, four lines each.
  const std::string soll = PrintText(61261, "Soll");
  const std::string cls = PrintText(6369, "Kornklasse"), square = PrintText(6370, "Quadratloch");
  const std::string total = PrintText(6374, "Gesamtgewicht"), grains = PrintText(6375, "der Körner");
  struct Column {
    int from, to;
    std::string lines[4];
  };
  // The unit sits on the third heading line in the shape table and on the fourth in the flakiness
  // table, matching the heading heights that set u.
  const Column columns[] = {
      shape ? Column{x, c1, {cls, square, "[mm]", ""}} : Column{x, c1, {cls, square, "", "[mm]"}},
      shape ? Column{c1, c2, {}}
            : Column{c1,
                     c2,
                     {PrintText(6371, "Nenn-"), PrintText(6372, "Schlitzweite"), PrintText(6373, "des Stabsiebs"),
                      "[mm]"}},
      shape ? Column{c2, c3, {total, grains, "[g]", ""}} : Column{c2, c3, {total, grains, "", "[g]"}},
      shape ? Column{c3, c4, {PrintText(6376, "Gewicht der"), PrintText(6378, "Körner  > 3:1"), "[g]", ""}}
            : Column{c3,
                     c4,
                     {PrintText(6377, "Gewicht der Körner"), PrintText(6379, "Siebung mit"),
                      PrintText(6380, "Stabsieben"), "[g]"}},
      Column{c4, c5, {soll, PrintUnit("[M.-%]"), "", ""}},
  };
  dc.SetTextAlign(kCentreTop);
  for (const Column& column : columns) {
    // Skips the shape table's zero-width slot column.
    if (column.to <= column.from) continue;
    // The headings are copied because the column array is const and FitHeadingLines rewrites them.
    std::string lines[4] = {column.lines[0], column.lines[1], column.lines[2], column.lines[3]};
    // The room excludes the cell margin on both sides. For example, the first flakiness column
    // gives 1800 - 2 * kCellTextMargin.
    FitHeadingLines(dc, lines, column.to - column.from - 2 * kCellTextMargin, {&m_Fonts.serif, &m_Fonts.serifSmall});
    // FitHeadingLines leaves its chosen font selected, and the centre alignment set before the
    // loop is never changed inside it, so each line prints in the fitted face.
    for (int k = 0; k < 4; ++k)
      if (!lines[k].empty()) dc.TextOut((column.from + column.to) / 2, y - 20 - 280 * k, lines[k]);
  }

  // Part 3 holds the limit, printed in the limit column between the sum and index rows.
  Put(dc, m_Fonts.text, kCentreTop, (c4 + c5) / 2, u - 1570, r.GetValue(field, 3));
  Put(dc, m_Fonts.serif, kCentreTop, x + 900, u - 40, "40 - 50");
  Put(dc, m_Fonts.serif, kCentreTop, x + 900, u - 370, "31.5 - 40");
  Put(dc, m_Fonts.serif, kCentreTop, x + 900, u - 750, PrintText(6382, "Summe"));
  if (!shape) {
    Put(dc, m_Fonts.serif, kCentreTop, (c1 + c2) / 2, u - 40, "25");
    Put(dc, m_Fonts.serif, kCentreTop, (c1 + c2) / 2, u - 370, "20");
  }
  Put(dc, m_Fonts.serif, kLeftTop, c2 + 100, u - 730, shape ? "A=" : "C=");
  Put(dc, m_Fonts.serif, kLeftTop, c3 + 100, u - 730, shape ? "B=" : "D=");
  Put(dc, m_Fonts.serif, kLeftTop, x + 100, u - 1160,
      shape ? PrintText(6383, "Anteil der Körner mit l:d > 3:1") : PrintText(6384, "Plattigkeitskennzahl Fl:"));

  // Parts 11 and 12 hold the class masses of column 3, parts 13 and 14 those of column 4, and
  // parts 16 and 17 the sums labelled A/B or C/D. All are right-aligned 200 inside their column.
  Put(dc, m_Fonts.text, kRightTop, c3 - 200, u - 10, r.GetValue(field, 11));
  Put(dc, m_Fonts.text, kRightTop, c4 - 200, u - 10, r.GetValue(field, 13));
  Put(dc, m_Fonts.text, kRightTop, c3 - 200, u - 340, r.GetValue(field, 12));
  Put(dc, m_Fonts.text, kRightTop, c4 - 200, u - 340, r.GetValue(field, 14));
  Put(dc, m_Fonts.text, kRightTop, c3 - 200, u - 720, r.GetValue(field, 16));
  Put(dc, m_Fonts.text, kRightTop, c4 - 200, u - 720, r.GetValue(field, 17));

  // The formula with its numbers, or nothing while the index is not known.
  if (r.GetValue(field, 1).empty()) return;
  const Font* serif = &m_Fonts.serif;
  const Font* text = &m_Fonts.text;
  const Font* serifSmall = &m_Fonts.serifSmall;
  const Font* textSmall = &m_Fonts.textSmall;
  // The formula prints part 17 over part 16, equal to part 1. There are seven pieces and seven
  // compact fonts, so the counts match and shrinking can apply when the run exceeds c4 - x - 100
  // less the margin.
  DrawRunWithin(dc, x + 100, u - 1530, c4 - x - 100 - kCellTextMargin,
                {{serif, shape ? "B/A*100 = " : "FL = D/C*100 = "},
                 {text, r.GetValue(field, 17)},
                 {serif, "/"},
                 {text, r.GetValue(field, 16)},
                 {serif, " = "},
                 {text, r.GetValue(field, 1)},
                 {serif, PrintText(6385, " M.-%")}},
                {serifSmall, textSmall, serifSmall, textSmall, serifSmall, textSmall, serifSmall});
}

void CDruckSeite::DrawBallastGrainsOver100(DrawContext& dc) {
  const CVersuch& r = *m_pVersuch;
  platform::DrawStateGuard state(dc, platform::kStateWithFont, platform::TRANSPARENT);
  const int x = m_Layout[BallastAnchors1].left, y = m_Layout[BallastAnchors1].top;

  Put(dc, m_Fonts.serifLarge, kLeftTop, x, y + 501, PrintText(6347, "Bestimmung der Körner mit einer Länge > 100 mm"));
  // The verdict stands 100 below the table bottom at y - 1600.
  DrawSerifVerdictLine(dc, x, y - 1700,
                       BlockVerdict(r, testkey::kBallastGrains100,
                                    VerdictText(BallastVerdictOfCode(r.GetValue(kGrains100Verdict), "1", "2"), 6348,
                                                "Der Anteil der Körner > 100 mm Länge ist bedingungsgemäß.", 6349,
                                                "Der Anteil der Körner > 100 mm Länge ist nicht bedingungsgemäß.")));
  for (int lineY : {y, y - 1100, y - 1600}) HLine(dc, x, x + 7400, lineY);
  for (int cx : {x, x + 2800, x + 5600, x + 7400}) VLine(dc, cx, y, y - 1600);

  const std::string headings[3][3] = {
      {PrintText(6350, "Körner länger"), PrintText(6351, "als 100 mm"), "[g]"},
      {PrintText(6352, "Anteil der Körner"), PrintText(6353, "länger als 100 mm"), PrintUnit("[M.-%]")},
      {PrintText(6354, "Soll"), PrintUnit("[M.-%]"), ""},
  };
  const int centres[3] = {x + 1400, x + 4200, x + 6500};
  // The parts read per column: 10 is the grams, 0 the percentage, 2 the limit.
  const int parts[3] = {10, 0, 2};
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 3; ++k) Put(dc, m_Fonts.serif, kCentreTop, centres[c], y - 100 - 280 * k, headings[c][k]);
    Put(dc, m_Fonts.text, kCentreTop, centres[c], y - 1190, r.GetValue(kBallastGrains100, parts[c]));
  }
}

void CDruckSeite::DrawBallastWaterAbsorption(DrawContext& dc) {
  const CVersuch& r = *m_pVersuch;
  CDCSicherung state(dc, platform::TRANSPARENT);
  const Font old = dc.SelectFont(m_Fonts.serif);
  // The font is saved here and restored by hand before returning.
  const int x = m_Layout[BallastAnchors2].left, y = m_Layout[BallastAnchors2].top;

  HLine(dc, x, x + 16500, y);
  HLine(dc, x, x + 16500, y - 1100);
  HLine(dc, x, x + 16500, y - 6030);
  // The short rule at y - 6430 closes the mean-value cells from x + 5900 to x + 8500 below the
  // table body.
  HLine(dc, x + 5900, x + 8500, y - 6430);
  for (int cx : {x, x + 800, x + 2600, x + 4400, x + 16500}) VLine(dc, cx, y, y - 6030);
  // This line starts 750 below the top, so the absorption heading spans both its [g] and [%]
  // columns.
  VLine(dc, x + 5900, y - 750, y - 6430);
  for (int cx : {x + 7100, x + 8500}) VLine(dc, cx, y, y - 6430);

  // Rows use parts 10 to 24. Each row holds seven '@'-separated fields: stone, dry mass, wet mass,
  // absorption in g and in %, a met flag shown through YesNoText, and remarks. Row j = 14 lands at
  // y - 5680, above the mean line at y - 6030.
  for (int j = 0; j < 15; ++j) {
    const std::string row = r.GetValue(kWaterAbsorption, 10 + j);
    if (row.empty()) continue;
    const int rowY = y - 1200 - 320 * j;
    Put(dc, m_Fonts.text, kRightTop, x + 700, rowY, StrGetFieldS(row, "@", 0));
    Put(dc, m_Fonts.text, kRightTop, x + 2500, rowY, StrGetFieldS(row, "@", 1));
    Put(dc, m_Fonts.text, kRightTop, x + 4300, rowY, StrGetFieldS(row, "@", 2));
    Put(dc, m_Fonts.text, kRightTop, x + 5800, rowY, StrGetFieldS(row, "@", 3));
    Put(dc, m_Fonts.text, kRightTop, x + 7000, rowY, StrGetFieldS(row, "@", 4));
    Put(dc, m_Fonts.text, kCentreTop, x + 7800, rowY, YesNoText(StrGetFieldS(row, "@", 5)));
    Put(dc, m_Fonts.text, kLeftTop, x + 8600, rowY, StrGetFieldS(row, "@", 6));
  }
  Put(dc, m_Fonts.text, kRightTop, x + 7000, y - 6030, r.GetValue(kWaterAbsorptionValue));
  Put(dc, m_Fonts.text, kCentreTop, x + 7800, y - 6030, YesNoText(r.GetValue(kWaterAbsorption, 5)));

  // Part 2 holds the limit; " %" is added only when a limit exists, and the empty label is then
  // skipped by Put.
  const std::string required = r.GetValue(kWaterAbsorption, 2);
  DrawCentredLabels(dc, x, y,
                    {{400, 400, PrintText(6287, "Stein-")},
                     {400, 700, PrintText(6288, "Nr.")},
                     {1700, 400, PrintText(6289, "G-trocken")},
                     {1700, 700, "[g]"},
                     {3500, 400, PrintText(6290, "G-feucht")},
                     {3500, 700, "[g]"},
                     {5750, 400, PrintText(5015, "Wasseraufnahme")},
                     {5150, 700, "[g]"},
                     {6500, 700, "[%]"},
                     {7800, 100, PrintText(6291, "Soll")},
                     {7800, 400, required.empty() ? required : required + " %"},
                     {7800, 700, PrintText(6292, "erfüllt?")},
                     {12500, 400, PrintText(6293, "Bemerkungen")}});
  Put(dc, m_Fonts.serif, kRightTop, x + 5850, y - 6030, PrintText(6294, "Mittelwert:"));

  Put(dc, m_Fonts.serifLarge, kLeftTop, x, y + 501, PrintText(5015, "Wasseraufnahme"));
  DrawSerifVerdictLine(dc, x, y - 6530,
                       BlockVerdict(r, testkey::kWaterAbsorption,
                                    VerdictText(BallastWaterVerdict(r), 6297, "Die Wasseraufnahme ist bedingungsgemäß.",
                                                6296, "Die Wasseraufnahme ist nicht bedingungsgemäß.")));
  dc.SelectFont(old);
}

void CDruckSeite::DrawBallastCrystallisation(DrawContext& dc) {
  const CVersuch& r = *m_pVersuch;
  // Unlike the other blocks, this block is left out entirely while no verdict is stored, so
  // BlockVerdict's not-processed text is never used here.
  if (r.GetValue(kCrystallisationVerdict).empty()) return;
  platform::DrawStateGuard state(dc, platform::kStateWithFont, platform::TRANSPARENT);
  const int x = m_Layout[BallastAnchors2].right, y = m_Layout[BallastAnchors2].bottom;
  const int hb = y - 1100;

  for (int lineY : {y, hb, hb - 1060}) HLine(dc, x, x + 11300, lineY);
  for (int cx : {x, x + 2600, x + 4300, x + 6000, x + 9500, x + 11300}) VLine(dc, cx, y, hb - 1060);
  // This line starts 250 above hb, so the "Anteil < 22.4 mm" heading spans its [g] and [M.-%]
  // columns.
  VLine(dc, x + 7700, hb + 250, hb - 1060);

  // The title and salt line use the baseline, so y + 100 is where the text stands rather than its
  // top.
  const unsigned baseline = platform::TA_LEFT | platform::TA_BASELINE;
  Put(dc, m_Fonts.serifLarge, baseline, x, y + 100, PrintText(6321, "Kristallisation"));
  if (!r.GetValue(kCrystallisation, 2).empty())
    Put(dc, m_Fonts.serif, baseline, x + 2600, y + 100,
        PrintText(6322, "mit ") + ShownDefaultText(r.GetValue(kCrystallisation, 2), kSaltNames, true));
  DrawSerifVerdictLine(dc, x, hb - 1160,
                       VerdictText(BallastVerdictOfCode(r.GetValue(kCrystallisationVerdict), "1", "0"), 6323,
                                   "Der Kristallisationsversuch ist bedingungsgemäß.", 6324,
                                   "Der Kristallisationsversuch ist nicht bedingungsgemäß."));

  DrawCentredLabels(dc, x, y,
                    {{1300, 100, PrintText(6325, "Kornklasse")},
                     {1300, 380, PrintText(6326, "Quadratloch")},
                     {1300, 660, "[mm]"},
                     {3450, 100, PrintText(6196, "Einwaage")},
                     {3450, 660, "[g]"},
                     {5150, 100, PrintText(6328, "Rückwaage")},
                     {5150, 660, "[g]"},
                     {7750, 100, PrintText(6329, "Anteil < 22.4 mm")},
                     {6850, 660, "[g]"},
                     {8600, 660, PrintUnit("[M.-%]")},
                     {10400, 100, PrintText(6284, "Soll")},
                     {10400, 380, "<= 3.0 %"},
                     {10400, 660, PrintText(6331, "erfüllt?")}});

  const char* labels[3] = {"40 - 50", "31.5 - 40", nullptr};
  // Each row reads five consecutive parts from its first part: four values and then the met flag.
  // For example, row 1 reads parts 8 to 11 and flag part 12, and the total row reads 13 to 16 and
  // flag 17.
  const int firstPart[3] = {3, 8, 13};
  for (int row = 0; row < 3; ++row) {
    const int rowY = hb - 40 - 320 * row;
    // The null label marks the third row, which prints the total-result text instead.
    Put(dc, m_Fonts.serif, kCentreTop, x + 1300, rowY, labels[row] ? labels[row] : PrintText(6332, "Gesamtergebnis"));
    for (int k = 0; k < 4; ++k)
      Put(dc, m_Fonts.text, kRightTop, x + 4100 + 1700 * k, rowY, r.GetValue(kCrystallisation, firstPart[row] + k));
    // A loss not computed has no verdict.
    const std::string flag = r.GetValue(kCrystallisation, firstPart[row] + 4);
    // Any flag other than "1" or "0" prints no answer.
    if (flag == "1" || flag == "0")
      Put(dc, m_Fonts.text, kCentreTop, x + 10400, rowY, flag == "1" ? PrintText(6000, "ja") : PrintText(6001, "nein"));
  }
}

void CDruckSeite::DrawBallastEnvironment(DrawContext& dc) {
  const CVersuch& r = *m_pVersuch;
  platform::DrawStateGuard state(dc, platform::kStateWithFont, platform::TRANSPARENT);
  const int x = m_Layout[BallastAnchors1].right, y = m_Layout[BallastAnchors1].bottom;

  Put(dc, m_Fonts.serifLarge, kLeftTop, x, y + 550, PrintText(6333, "Umweltverträglichkeit"));
  Put(dc, m_Fonts.serif, kLeftTop, x + 500, y, PrintText(6334, "Organoleptische Prüfung:"));
  // Only a stored "1" adds the negating word, set in bold and padded with spaces. Any other answer
  // prints the plain statement. For example, part 0 = "1" and part 1 = "0" read "weist keine
  // auffällige Farbe, auffälligen Geruch auf."
  auto bold = [&](int part, int id, const char* word) {
    return r.GetValue(kEnvironment, part) == "1" ? "   " + PrintText(id, word) : std::string();
  };
  // A statement left without a choice is not stated: printed without its
  // word it would affirm a colour, a smell or crusts nobody saw.
  auto answered = [&](int part) { return !r.GetValue(kEnvironment, part).empty(); };
  // Empty pieces for unanswered statements are skipped by DrawRun. With only part 1 answered, the
  // sentence runs straight from "Die Probe weist " to the smell clause.
  const std::string nothing;
  if (answered(0) || answered(1))
    DrawRun(dc, x + 500, y - 420,
            {{&m_Fonts.serif, PrintText(6335, "Die Probe weist ")},
             {&m_Fonts.serifBold, bold(0, 6336, "keine   ")},
             {&m_Fonts.serif, answered(0) ? PrintText(6337, "auffällige Farbe, ") : nothing},
             {&m_Fonts.serifBold, bold(1, 6338, "keinen   ")},
             {&m_Fonts.serif, answered(1) ? PrintText(6339, "auffälligen Geruch auf.") : nothing}});
  if (answered(2))
    DrawRun(dc, x + 500, y - 790,
            {{&m_Fonts.serif, PrintText(6340, "Sie ist ")},
             {&m_Fonts.serifBold, bold(2, 6341, "nicht   ")},
             {&m_Fonts.serif, PrintText(6342, "frei von Verkrustungen.")}});

  // Part 6 holds the pH value and part 7 the conductivity.
  Put(dc, m_Fonts.serif, kLeftTop, x + 500, y - 1210, PrintText(6343, "pH-Wert:"));
  Put(dc, m_Fonts.text, kLeftTop, x + 1800, y - 1210, r.GetValue(kEnvironment, 6));
  Put(dc, m_Fonts.serif, kLeftTop, x + 3500, y - 1210, PrintText(6344, "elektrische Leitfähigkeit µS/cm:"));
  Put(dc, m_Fonts.text, kLeftTop, x + 7400, y - 1210, r.GetValue(kEnvironment, 7));
  // This verdict passes its codes as "0", "1", the reverse order of the other blocks.
  DrawSerifVerdictLine(dc, x, y - 1760,
                       BlockVerdict(r, testkey::kEnvironment,
                                    VerdictText(BallastVerdictOfCode(r.GetValue(kEnvironmentVerdict), "0", "1"), 6346,
                                                "Die Umweltverträglichkeit ist bedingungsgemäß.", 6345,
                                                "Die Umweltverträglichkeit ist nicht bedingungsgemäß.")));
}
