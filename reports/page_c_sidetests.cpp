// Page C under the crushed surfaces: the composition of recycled material
// (standard and grading-mixture form), the sand equivalent and the grains
// longer than 100 mm. Each block
// hangs from the side-test anchor at the offset d it is given and returns
// the offset for the next block.
#include <algorithm>
#include <array>
#include <string>

#include "charts/dczustand.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"
#include "reports/druckseite.h"
#include "reports/drucktabelle.h"
#include "reports/page_common.h"

using platform::DrawContext;
using platform::Rect;
using namespace report_detail;
using namespace recordfield;

namespace {

// Eleven rows stand in the table body. The twelfth, the floating particles, stands in its own band
// under the sum line.
constexpr int kRecycRows = 12;
// Used for the rows of both forms and in ZusammRecycKorngemischHeight.
constexpr int kRowStep = 320;
// Each triple occupies three record parts (name, mass, share) from part 2 upwards, up to part 61.
constexpr int kMixtureTriples = 20;
// The grading-mixture block never reports less height than this, however few rows it has.
constexpr int kMixtureMinHeight = 4500;
// DT_NOPREFIX keeps an "&" in a heading printed as written rather than taken as a prefix mark.
constexpr unsigned kHeadingFormat = platform::DT_CENTER | platform::DT_WORDBREAK | platform::DT_NOPREFIX;

void Line(DrawContext& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

// The alignment always gets TA_TOP, so y is the top of the text.
void TextAt(DrawContext& dc, unsigned align, int x, int y, const std::string& text) {
  dc.SetTextAlign(align | platform::TA_TOP);
  dc.TextOut(x, y, text);
}

// TextAt kept inside the column from `left` to `right`, in the smaller face
// where the current one is too long for it.
void TextInColumn(DrawContext& dc, unsigned align, int x, int y, int left, int right, const std::string& text,
                  const platform::Font& smaller) {
  // TextOutInCell may select the smaller face. The current face is kept and selected again so the
  // caller's next text is not left in the small one.
  const platform::Font current = dc.GetFont();
  dc.SetTextAlign(align | platform::TA_TOP);
  TextOutInCell(dc, x, y, left, right, text, {&smaller});
  dc.SelectFont(current);
}

}  // namespace

// The block is the head (1320), its rows, the sum line and a gap, but at least kMixtureMinHeight.
// For example, 5 rows give 3540, raised to 4500; 10 rows give 5140.
int ZusammRecycKorngemischHeight(int rows) { return std::max(kMixtureMinHeight, 1320 + kRowStep * rows + 320 + 300); }

// Without a total mass in part 0 nothing is drawn and d comes back unchanged.
int CDruckSeite::DrawZusammRecyc(DrawContext& dc, int d) {
  const CVersuch& r = *m_pVersuch;
  if (r.GetValue(kRecycledComposition, 0).empty()) return d;
  CDCSicherung state(dc, platform::TRANSPARENT);
  dc.SetTextColor(kBlack);
  const int X = m_Layout[SideTestAnchors].left;
  const int Y0 = m_Layout[SideTestAnchors].top - d;

  // The head ends at Y0 - 850 and the sum line at Y0 - 4420. The two bands below it hold the
  // floating particles and their units.
  for (int y : {Y0, Y0 - 850, Y0 - 4420, Y0 - 4920, Y0 - 5420, Y0 - 5920}) Line(dc, X, y, X + 13500, y);
  for (int x : {X, X + 7000, X + 8500, X + 9900, X + 11700, X + 13500}) Line(dc, x, Y0, x, Y0 - 5920);

  dc.SelectFont(m_Fonts.serifLarge);
  TextAt(dc, platform::TA_LEFT, X, Y0 + 500, PrintText(6152, "Stoffliche Zusammensetzung"));

  dc.SelectFont(m_Fonts.text);
  for (int i = 0; i < kRecycRows; ++i) {
    // The floating particles stand in the band under the sum line.
    const int y = i < kRecycRows - 1 ? Y0 - 850 - kRowStep * i : Y0 - 5470;
    const platform::Font& small = m_Fonts.textSmall;
    // Each column comes from its own "@"-separated record part, indexed by row: 2 names, 4 masses,
    // 5 shares, 3 requirements and 6 verdicts.
    TextInColumn(dc, platform::TA_LEFT, X + 100, y, X, X + 7000,
                 StrGetFieldS(r.GetValue(kRecycledComposition, 2), "@", i), small);
    TextInColumn(dc, platform::TA_RIGHT, X + 8300, y, X + 7000, X + 8500,
                 StrGetFieldS(r.GetValue(kRecycledComposition, 4), "@", i), small);
    TextInColumn(dc, platform::TA_RIGHT, X + 9700, y, X + 8500, X + 9900,
                 StrGetFieldS(r.GetValue(kRecycledComposition, 5), "@", i), small);
    TextInColumn(dc, platform::TA_RIGHT, X + 11500, y, X + 9900, X + 11700,
                 FormatRequirement(StrGetFieldS(r.GetValue(kRecycledComposition, 3), "@", i), 1), small);
    TextInColumn(dc, platform::TA_CENTER, X + 12600, y, X + 11700, X + 13500,
                 YesNoText(StrGetFieldS(r.GetValue(kRecycledComposition, 6), "@", i)), small);
  }
  // The total mass and the total share stand in the band between Y0 - 4420 and Y0 - 4920.
  TextInColumn(dc, platform::TA_RIGHT, X + 8300, Y0 - 4470, X + 7000, X + 8500, r.GetValue(kRecycledComposition, 0),
               m_Fonts.textSmall);
  TextInColumn(dc, platform::TA_RIGHT, X + 9700, Y0 - 4470, X + 8500, X + 9900, r.GetValue(kRecycledCompositionValue),
               m_Fonts.textSmall);

  dc.SelectFont(m_Fonts.serif);
  TextAt(dc, platform::TA_RIGHT, X + 7000, Y0 - 4470, PrintText(6271, "Summe:") + " ");
  const int top = Y0 - 50, bottom = Y0 - 850;
  // A heading longer than its column ("[% by mass]") takes the smaller face.
  auto heading = [&](const std::string& text, int left, int right) {
    DrawHeadingInCell(dc, text, Rect{left, top, right, bottom}, kHeadingFormat, {&m_Fonts.serifSmall});
  };
  heading(PrintText(6153, "Material"), X, X + 7000);
  heading(PrintText(6154, "Masse\n[g]"), X + 7000, X + 8500);
  heading(PrintText(6155, "Anteil\n[M.-%]"), X + 8500, X + 9900);
  heading(PrintText(6156, "Anforderung\n[M.-%]"), X + 9900, X + 11700);
  heading(PrintText(6157, "Anforderung\nerfüllt"), X + 11700, X + 13500);
  // The units of the floating-particles row go in the band above it.
  const int unitTop = Y0 - 4970, unitBottom = Y0 - 5420;
  dc.DrawText("[cm³]", Rect{X + 7000, unitTop, X + 8500, unitBottom}, kHeadingFormat);
  dc.DrawText("[cm³/kg]", Rect{X + 8500, unitTop, X + 9900, unitBottom}, kHeadingFormat);
  dc.DrawText("[cm³/kg]", Rect{X + 9900, unitTop, X + 11700, unitBottom}, kHeadingFormat);
  // 2080 + 320 × 12 = 5920, so the next offset is exactly the table's bottom line.
  return d + 2080 + kRowStep * kRecycRows;
}

int CDruckSeite::DrawZusammRecycKorngemisch(DrawContext& dc, int d) {
  const CVersuch& r = *m_pVersuch;
  // Even with no data, the block reserves its minimum height.
  if (r.GetValue(kRecycledComposition, 0).empty()) return d + kMixtureMinHeight;
  CDCSicherung state(dc, platform::TRANSPARENT);
  dc.SetTextColor(kBlack);
  const int X = m_Layout[SideTestAnchors].left;
  const int Y0 = m_Layout[SideTestAnchors].top - d;

  struct Row {
    std::string name, mass, share;
  };
  std::vector<Row> rows;
  // A triple is kept only with both a name and a mass, so rows are packed and c can be anywhere
  // from 0 to 20.
  for (int i = 0; i < kMixtureTriples; ++i) {
    Row row{r.GetValue(kRecycledComposition, 2 + 3 * i), r.GetValue(kRecycledComposition, 3 + 3 * i),
            r.GetValue(kRecycledComposition, 4 + 3 * i)};
    if (!row.name.empty() && !row.mass.empty()) rows.push_back(row);
  }
  const int c = static_cast<int>(rows.size());
  // B is the table's bottom line. For example, c = 4 gives Y0 - 2550.
  const int B = Y0 - 1270 - kRowStep * c;

  for (int y : {Y0, Y0 - 400, Y0 - 1220, B}) Line(dc, X, y, X + 6700, y);
  for (int x : {X, X + 6700}) Line(dc, x, Y0, x, B);
  for (int x : {X + 4000, X + 5500}) Line(dc, x, Y0 - 400, x, B);

  dc.SelectFont(m_Fonts.text);
  for (int i = 0; i < c; ++i) {
    const int y = Y0 - 1220 - kRowStep * i;
    const Row& row = rows[static_cast<size_t>(i)];
    TextInColumn(dc, platform::TA_LEFT, X + 100, y, X, X + 4000, row.name, m_Fonts.textSmall);
    TextInColumn(dc, platform::TA_RIGHT, X + 5400, y, X + 4000, X + 5500, row.mass, m_Fonts.textSmall);
    TextInColumn(dc, platform::TA_RIGHT, X + 6600, y, X + 5500, X + 6700, row.share, m_Fonts.textSmall);
  }
  // The sums stand 50 below B, under the ruled table.
  const int sumY = Y0 - 1320 - kRowStep * c;
  TextInColumn(dc, platform::TA_RIGHT, X + 5400, sumY, X + 4000, X + 5500, r.GetValue(kRecycledComposition, 0),
               m_Fonts.textSmall);
  TextInColumn(dc, platform::TA_RIGHT, X + 6600, sumY, X + 5500, X + 6700, r.GetValue(kRecycledCompositionValue),
               m_Fonts.textSmall);
  dc.SelectFont(m_Fonts.serif);
  TextAt(dc, platform::TA_RIGHT, X + 4000, sumY, PrintText(6271, "Summe:") + " ");
  // The title is printed inside the table's top band, from Y0 - 40 to Y0 - 400, unlike the
  // standard form, whose title stands above Y0.
  dc.DrawText(PrintText(6148, "Stoffliche Zusammensetzung"), Rect{X, Y0 - 40, X + 6700, Y0 - 400}, kHeadingFormat);
  const int top = Y0 - 450, bottom = Y0 - 1220;
  auto heading = [&](const std::string& text, int left, int right) {
    DrawHeadingInCell(dc, text, Rect{left, top, right, bottom}, kHeadingFormat, {&m_Fonts.serifSmall});
  };
  heading(PrintText(6149, "Material"), X, X + 4000);
  heading(PrintText(6150, "Masse\n[g]"), X + 4000, X + 5500);
  heading(PrintText(6151, "Anteil\n[M.-%]"), X + 5500, X + 6700);
  // The next block goes under the sum line, however many rows there are.
  return d + ZusammRecycKorngemischHeight(c);
}

// This block is drawn even when its record parts are empty.
int CDruckSeite::DrawSandaequivalent(DrawContext& dc, int d) {
  const CVersuch& r = *m_pVersuch;
  CDCZustand state(dc);
  dc.SetTextColor(kBlack);
  const int X = m_Layout[SideTestAnchors].left;
  const int Y0 = m_Layout[SideTestAnchors].top - d;

  dc.SelectFont(m_Fonts.serifLarge);
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  TextOutMarkup(dc, X, Y0, 80, PrintText(67601, "Sandäquivalent") + " SE<t>F");

  // Six row lines bound five rows, one for each caption, across three columns.
  const std::array<int, 4> columns = {X, X + 4000, X + 5800, X + 7600};
  const std::array<int, 6> rowLines = {Y0 - 500, Y0 - 1000, Y0 - 1500, Y0 - 2000, Y0 - 2500, Y0 - 3000};
  DrawGridLines(dc, columns.data(), static_cast<int>(columns.size()), rowLines.data(), static_cast<int>(rowLines.size()));

  const std::array<std::string, 5> captions = {PrintText(67602, "Einzelwerte [%]"), PrintText(67603, "Mittelwert [%]"),
                                               PrintText(67604, "Soll [%]"), PrintText(67605, "Eignungsprüfung [%]"),
                                               PrintText(67606, "Anforderung erfüllt")};
  const platform::Font& small = m_Fonts.textSmall;
  for (size_t i = 0; i < captions.size(); ++i) {
    dc.SelectFont(m_Fonts.text);
    TextInColumn(dc, platform::TA_LEFT, X + 200, rowLines[i] - 50, X, X + 4000, captions[i], small);
  }
  dc.SelectFont(m_Fonts.text);
  // The individual values (part 2) stand only in the first row's middle column.
  TextInColumn(dc, platform::TA_RIGHT, X + 5700, rowLines[0] - 50, X + 4000, X + 5800, r.GetValue(kSandEquivalent, 2),
               small);
  // The right column holds part 6 in row 0, parts 8 to 10 in rows 1 to 3, and part 11 as yes/no
  // text in row 4. For example, i = 2 reads part 9.
  for (int i = 0; i <= 4; ++i) {
    // The fulfilment as the test stored it ("Ja", "Nein") in the printed language.
    const std::string value = i == 0   ? r.GetValue(kSandEquivalent, 6)
                              : i == 4 ? StoredYesNoText(r.GetValue(kSandEquivalent, 11))
                                       : r.GetValue(kSandEquivalent, 7 + i);
    TextInColumn(dc, platform::TA_RIGHT, X + 7500, rowLines[static_cast<size_t>(i)] - 50, X + 5800, X + 7600, value, small);
  }
  // 3000 is the offset of the last row line, so the next block starts there.
  return d + 3000;
}

void CDruckSeite::DrawLaenger100(DrawContext& dc, int d) {
  const CVersuch& r = *m_pVersuch;
  CDCZustand state(dc);
  dc.SetTextColor(kBlack);
  const int X = m_Layout[SideTestAnchors].left;
  const int Y0 = m_Layout[SideTestAnchors].top - d;

  dc.SelectFont(m_Fonts.serifLarge);
  TextAt(dc, platform::TA_LEFT, X, Y0, PrintText(6355, "Bestimmung der Körner mit einer Länge > 100 mm"));

  const std::array<int, 4> columns = {X, X + 3000, X + 5800, X + 7600};
  // Three lines make a 1100-high head row and a 500-high value row.
  const std::array<int, 3> rowLines = {Y0 - 500, Y0 - 1600, Y0 - 2100};
  DrawGridLines(dc, columns.data(), static_cast<int>(columns.size()), rowLines.data(), static_cast<int>(rowLines.size()));

  dc.SelectFont(m_Fonts.serif);
  // Only "1" and "2" print a verdict. Any other value leaves the line under the table empty.
  const std::string fulfilment = r.GetValue(kGrains100Verdict);
  if (fulfilment == "1") TextAt(dc, platform::TA_LEFT, X, Y0 - 2200, PrintText(6356, "Anforderung erfüllt: Ja"));
  if (fulfilment == "2") TextAt(dc, platform::TA_LEFT, X, Y0 - 2200, PrintText(6357, "Anforderung erfüllt: Nein"));

  dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
  // Each Point carries a column's left and right lines as x and y, for TextOutCentredPair.
  const platform::Point first{columns[0], columns[1]}, second{columns[1], columns[2]}, third{columns[2], columns[3]};
  TextOutCentredPair(dc, first, Y0 - 550, PrintText(6358, "Körner länger"));
  TextOutCentredPair(dc, first, Y0 - 880, PrintText(6359, "als 100 mm"));
  TextOutCentredPair(dc, first, Y0 - 1160, "[g]");
  TextOutCentredPair(dc, second, Y0 - 550, PrintText(6360, "Anteil der Körner"));
  TextOutCentredPair(dc, second, Y0 - 880, PrintText(6361, "länger als 100 mm"));
  TextOutCentredPair(dc, second, Y0 - 1160, PrintUnit("[M.-%]"));
  TextOutCentredPair(dc, third, Y0 - 550, PrintText(6362, "Soll"));
  TextOutCentredPair(dc, third, Y0 - 880, PrintUnit("[M.-%]"));

  dc.SelectFont(m_Fonts.text);
  // The values are part 10 (the mass), the stored value, and part 2 (the requirement).
  TextOutCentredPair(dc, first, Y0 - 1690, r.GetValue(kGrains100, 10));
  TextOutCentredPair(dc, second, Y0 - 1690, r.GetValue(kGrains100Value));
  TextOutCentredPair(dc, third, Y0 - 1690, r.GetValue(kGrains100, 2));
}
