// Pages E and F: armourstone, from record field 26. The size form (a
// sieving against a size category) prints its sieve table, requirement
// table, stone-shape result and chart on page E and the 220 stone shapes on
// page F; the mass form (single stones weighed against a mass category)
// prints its table, chart and stones 1 to 50 on page E, the stones 51 to 220
// with the sums on page F.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "charts/dczustand.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"
#include "records/wbsfield.h"
#include "reports/druckseite.h"
#include "reports/drucktabelle.h"
#include "reports/page_common.h"
#include "services/settings.h"

using platform::DrawContext;
using platform::Rect;
using namespace report_detail;

namespace {

// Moves to the start and draws to the end, which leaves the current position at (x2, y2).
void Line(DrawContext& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

// Every text in this file hangs from its y. The horizontal part is set on each call, so an earlier
// SetTextAlign by a caller never carries over.
void Text(DrawContext& dc, unsigned align, int x, int y, const std::string& text) {
  dc.SetTextAlign(align | platform::TA_TOP);
  dc.TextOut(x, y, text);
}
// x is the left edge here, the right edge in Right and the centre in Centre.
void Left(DrawContext& dc, int x, int y, const std::string& text) { Text(dc, platform::TA_LEFT, x, y, text); }
void Right(DrawContext& dc, int x, int y, const std::string& text) { Text(dc, platform::TA_RIGHT, x, y, text); }
void Centre(DrawContext& dc, int x, int y, const std::string& text) { Text(dc, platform::TA_CENTER, x, y, text); }

// A number split at its point, the part before right-aligned at x and the
// point with the rest at x + 240 ("31" and ".5").
void SplitNumber(DrawContext& dc, int x, int y, const std::string& number) {
  // For "31.5", point is 2: "31" is right-aligned at x and ".5" right-aligned at x + 240. Without
  // a point, substr(0, npos) prints the whole number. For "31.", only "31" prints, because nothing
  // follows the point.
  const size_t point = number.find('.');
  Right(dc, x, y, number.substr(0, point));
  if (point != std::string::npos && point + 1 < number.size()) Right(dc, x + 240, y, number.substr(point));
}

// The blank-separated values of a part, trailing blanks removed.
std::vector<std::string> Values(std::string part) {
  while (!part.empty() && part.back() == ' ') part.pop_back();
  // Trailing blanks are dropped before the fields are counted. An empty or all-blank part returns
  // no values at all, not one empty value.
  std::vector<std::string> values;
  if (part.empty()) return values;
  // Values are split at single blanks with StrCountFields and StrGetField.
  for (int i = 0; i < StrCountFields(part, ' '); ++i) values.push_back(StrGetField(part, ' ', i));
  return values;
}

// An index past the end gives "", so a part with fewer values than rows prints blanks in the
// missing cells.
std::string ValueAt(const std::vector<std::string>& values, size_t i) { return i < values.size() ? values[i] : ""; }

// "12.50" -> "12.5", "40.00" -> "40".
std::string WithoutZeros(std::string value) {
  // Only strings with a point are trimmed, so "400" keeps its zeros. "0.00" first loses its zeros
  // and then its point, giving "0".
  if (value.find('.') == std::string::npos) return value;
  while (!value.empty() && value.back() == '0') value.pop_back();
  if (!value.empty() && value.back() == '.') value.pop_back();
  return value;
}

// The labels of the two badly-shaped rows that the weighing stores, in the
// printed language.
std::string BadShapeLabel(const std::string& stored) {
  // Matched only on the exact stored text. Any other label prints as it was stored.
  if (stored == "Schlecht geformt in kg") return PrintText(61100, "Schlecht geformt in kg");
  if (stored == "Schlecht geformt Anzahl") return PrintText(61101, "Schlecht geformt Anzahl");
  return stored;
}

// Blanks separate the values of a part, so stored values carry '_' instead.
// "Schlecht_geformt_in_kg" becomes "Schlecht geformt in kg", which BadShapeLabel can then match.
std::string Underscores(std::string value) {
  for (char& c : value)
    if (c == '_') c = ' ';
  return value;
}

// The requirement table of a sieving: a heading row and one row per sieve.
void DrawWBSSiebanforderungen(DrawContext& dc, int x, int y, const std::string& sieves, const std::string& passing,
                              const std::string& ranges, const std::string& words) {
  // The four parts are parallel lists: the i-th sieve goes with the i-th passing, range and word.
  // Only the sieve list sets the row count.
  const std::vector<std::string> s = Values(sieves), p = Values(passing), r = Values(ranges), w = Values(words);
  // One heading row plus one row per sieve. Three sieves give four bands of 390, closed by the
  // line at y - 1560.
  const int rows = static_cast<int>(s.size()) + 1;
  for (int row = 0; row < rows; ++row) {
    const int top = y - 390 * row;
    Line(dc, x, top, x + 6600, top);
    // The five verticals make four columns: sieve, actual, required and met.
    for (int cx : {0, 2100, 3600, 5100, 6600}) Line(dc, x + cx, top, x + cx, top - 390);
  }
  Line(dc, x, y - 390 * rows, x + 6600, y - 390 * rows);
  const int head = y - 50;
  Right(dc, x + 1950, head, PrintText(61110, "Sieb [mm]"));
  Right(dc, x + 3450, head, PrintText(6395, "Ist [%]"));
  Right(dc, x + 4950, head, PrintText(6396, "Soll [%]"));
  Right(dc, x + 6450, head, PrintText(6397, "erfüllt?"));
  for (size_t i = 0; i < s.size(); ++i) {
    // Each sieve row prints 50 below the top line of band i + 1.
    const int top = y - 390 * static_cast<int>(i + 1) - 50;
    // Splitting at the point right-aligns the whole-number parts at x + 1740 and ends the decimals
    // at x + 1980.
    SplitNumber(dc, x + 1740, top, s[i]);
    Right(dc, x + 3450, top, ValueAt(p, i));
    Right(dc, x + 4950, top, ValueAt(r, i));
    Right(dc, x + 6450, top, StoredYesNoText(ValueAt(w, i)));
  }
}

// The stone-shape result of a sieving: five bands of 390.
void DrawWBSSteinformErgebnis(DrawContext& dc, int x, int y, const std::string& result) {
  // The result fields are '@'-separated. Field 0 prints beside "Kategorie". Fields 1 to 4 print
  // under the valid count, the bad count, its percentage and the required value. Field 5 is the
  // met flag.
  auto element = [&result](int i) { return StrGetField(result, '@', i); };
  auto band = [y](int b) { return y - 390 * b; };
  // The verticals at 2000 to 8000 bound each band.
  for (int b = 0; b < 5; ++b) {
    // Band 3 gets no top line. The vertical at 3500 is drawn only from band 3 down, so the band-2
    // and band-3 headings read as two-line cells. "Schlecht geformt" spans both of its
    // sub-columns, and the category value in band 0 spans 2000 to 5000.
    if (b != 3) Line(dc, x, band(b), x + 8000, band(b));
    for (int cx : {0, 2000, 3500, 5000, 6500, 8000})
      if (cx != 3500 || b >= 3) Line(dc, x + cx, band(b), x + cx, band(b + 1));
  }
  Line(dc, x, band(5), x + 8000, band(5));
  auto at = [&](int b) { return band(b) - 50; };
  Centre(dc, x + 1000, at(0), PrintText(6410, "Kategorie"));
  Centre(dc, x + 3500, at(0), element(0));
  Centre(dc, x + 1000, at(2), PrintText(61114, "Anz. gültige"));
  Centre(dc, x + 3500, at(2), PrintText(6411, "Schlecht geformt"));
  Centre(dc, x + 5750, at(2), PrintText(6412, "Sollwert"));
  Centre(dc, x + 7250, at(2), PrintText(6413, "Anford."));
  Centre(dc, x + 1000, at(3), PrintText(6414, "Werte"));
  Centre(dc, x + 2750, at(3), PrintText(6415, "Anzahl"));
  Centre(dc, x + 4250, at(3), "[%]");
  Centre(dc, x + 5750, at(3), "[%]");
  Centre(dc, x + 7250, at(3), PrintText(6416, "erfüllt?"));
  Centre(dc, x + 1000, at(4), element(1));
  Centre(dc, x + 2750, at(4), element(2));
  Centre(dc, x + 4250, at(4), element(3));
  Centre(dc, x + 5750, at(4), element(4));
  const std::string met = element(5);
  // Any other flag, empty included, leaves the met cell blank.
  if (met == "1") Centre(dc, x + 7250, at(4), PrintText(6000, "ja"));
  else if (met == "0") Centre(dc, x + 7250, at(4), PrintText(6001, "nein"));
}

// The columns of the stone-shape list of a sieving.
constexpr std::array<int, 6> kShapeColumns = {0, 500, 1550, 2600, 3650, 4700};

// The face of a stone-list heading too long for its narrow column.
platform::Font TinySerif() { return MakeFont("Times New Roman", 200, 400, kHorizontal); }

// This head grows upward from y: lines reach y + 700, the top words sit at y + 650 and the bottom
// words at y + 350. The rows below it grow downward from the same y.
void DrawWBSSteinformKopf(DrawContext& dc, int x, int y) {
  for (int cx : kShapeColumns) Line(dc, x + cx, y, x + cx, y + 700);
  Line(dc, x, y + 700, x + 4720, y + 700);
  const std::string length = PrintText(67609, "Länge"), thickness = PrintText(67610, "Dicke");
  const std::string top[] = {PrintText(6288, "Nr."), length, thickness, PrintText(67613, "Länge /"),
                             PrintText(67105, "Schlecht")};
  const std::string bottom[] = {"", "[cm]", "[cm]", thickness, PrintText(67106, "geformt")};
  // TextOutInCell is offered the tiny face for headings that do not fit. The saved font is
  // selected again after every word, so a face chosen there never carries into the next column.
  const platform::Font current = dc.GetFont(), tiny = TinySerif();
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  for (size_t c = 0; c < 5; ++c) {
    const int left = x + kShapeColumns[c], right = x + kShapeColumns[c + 1];
    // Each column prints a top word and a bottom word. The number column's bottom word is empty,
    // and the ratio column reads "Länge /" over "Dicke".
    for (const auto& [text, line] : {std::pair{top[c], y + 650}, {bottom[c], y + 350}}) {
      TextOutInCell(dc, left + 100, line, left, right, text, {&tiny});
      dc.SelectFont(current);
    }
  }
}

// Every value is right-aligned 50 before its column's right line. The converted yes/no word is
// centred in the last column.
void DrawWBSSteinformZeile(DrawContext& dc, int x, int y, int number, const std::string& length,
                           const std::string& thickness, const std::string& ratio, const std::string& word) {
  for (int cx : kShapeColumns) Line(dc, x + cx, y, x + cx, y - 280);
  const int top = y - 20;
  // The row number comes from the caller's counter, not from the stored data.
  Right(dc, x + kShapeColumns[1] - 50, top, std::to_string(number));
  Right(dc, x + kShapeColumns[2] - 50, top, length);
  Right(dc, x + kShapeColumns[3] - 50, top, thickness);
  Right(dc, x + kShapeColumns[4] - 50, top, ratio);
  Centre(dc, x + (kShapeColumns[4] + kShapeColumns[5]) / 2, top, StoredYesNoText(word));
}

// The columns of the stone list of a weighing: number, five mass bands,
// length, thickness, mass of a badly shaped stone.
constexpr std::array<int, 10> kStoneColumns = {0, 500, 1550, 2600, 3650, 4700, 5750, 6600, 7450, 8500};

// Seven bands are always drawn, the heading plus six rows, whatever the parts hold: four mass
// ranges, then two badly-shaped rows.
void DrawWBSMassenTabelle(DrawContext& dc, int x, int y, const std::string& limits, const std::string& cumulative,
                          const std::string& passing, const std::string& ranges, const std::string& words) {
  const std::vector<std::string> l = Values(limits), c = Values(cumulative), p = Values(passing), r = Values(ranges),
                                 w = Values(words);
  for (int row = 0; row < 7; ++row) {
    const int top = y - 390 * row;
    Line(dc, x, top, x + 9100, top);
    for (int cx : {0, 3100, 4600, 6100, 7600, 9100}) Line(dc, x + cx, top, x + cx, top - 390);
  }
  Line(dc, x, y - 390 * 7, x + 9100, y - 390 * 7);
  const int head = y - 50;
  Right(dc, x + 2950, head, PrintText(6390, "Bereich"));
  Right(dc, x + 4450, head, PrintText(61111, "Ist"));
  Right(dc, x + 5950, head, PrintText(61111, "Ist") + " [%]");
  Right(dc, x + 7450, head, PrintText(61112, "Soll") + " [%]");
  Right(dc, x + 8950, head, PrintText(61113, "erfüllt?"));
  for (size_t i = 0; i < 6; ++i) {
    const int top = y - 390 * static_cast<int>(i + 1) - 50;
    const std::string limit = ValueAt(l, i);
    if (i < 4) {
      // A limit of 300 prints "0.0 - 300 kg". The cumulative mass is printed with " kg" appended.
      Right(dc, x + 2950, top, "0.0 - " + limit + " kg");
      Right(dc, x + 4450, top, ValueAt(c, i) + " kg");
      Right(dc, x + 5950, top, ValueAt(p, i));
    } else {
      // The badly shaped stones: "." holds a value back, as in parts 17 and 18.
      // Their mass or number stands only beside its share: without a share
      // no stone was measured, and "0.00 kg" would read as none badly shaped.
      if (!limit.empty() && limit != ".") Right(dc, x + 2950, top, BadShapeLabel(Underscores(limit)));
      if (const std::string share = ValueAt(p, i); !share.empty() && share != ".") {
        // The stored mass or count may carry '_' like the label, so it goes through Underscores as
        // well.
        Right(dc, x + 4450, top, Underscores(ValueAt(c, i)));
        Right(dc, x + 5950, top, share);
      }
    }
    // The "." check applies to the range and met columns of every row, the four range rows
    // included.
    if (const std::string v = ValueAt(r, i); v != ".") Right(dc, x + 7450, top, v);
    if (const std::string v = ValueAt(w, i); v != ".") Right(dc, x + 8950, top, StoredYesNoText(v));
  }
}

void DrawWBSSteinlisteKopf(DrawContext& dc, int x, int y, const std::string& limitsPart) {
  const auto& X = kStoneColumns;
  // Column 7's line rises only 250, so "Steinform [cm]", centred on X[7] at y + 550, spans the
  // length and thickness columns above it.
  for (size_t c = 0; c < X.size(); ++c) Line(dc, x + X[c], y, x + X[c], y + (c == 7 ? 250 : 600));
  Line(dc, x, y + 600, x + X[9], y + 600);
  const std::vector<std::string> values = Values(limitsPart);
  std::array<std::string, 4> limit;
  // The limits lose their trailing zeros so they fit the narrow band columns; "12.50" prints as
  // "12.5".
  for (size_t k = 0; k < 4; ++k) limit[k] = WithoutZeros(ValueAt(values, k));
  for (size_t b = 0; b < 5; ++b) {
    const int left = x + X[b + 1], right = x + X[b + 2];
    // Band 0 reads " <" over "<limit 0> kg" and band 4 reads " >" over "<limit 3> kg". A middle
    // band b reads "<limit b-1> -" over "<limit b> kg". With limits 10, 30, 60 and 100, band 1
    // reads "10 -" over "30 kg".
    const std::string upper = b == 0 ? " <" : b == 4 ? " >" : limit[b - 1] + " -";
    const std::string lower = (b == 0 ? limit[0] : b == 4 ? limit[3] : limit[b]) + " kg";
    Left(dc, left + 50, y + 550, upper);
    Right(dc, right - 50, y + 300, lower);
  }
  Right(dc, x + X[1] - 50, y + 550, PrintText(6288, "Nr."));
  Centre(dc, x + X[7], y + 550, PrintText(67608, "Steinform [cm]"));
  const platform::Font current = dc.GetFont(), tiny = TinySerif();
  dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
  // from names the column whose left line starts the cell. The bad-mass column, 8, gets a heading
  // of two lines.
  const struct {
    size_t from;
    int y;
    std::string text;
  } heads[] = {{6, y + 300, PrintText(67609, "Länge")},
               {7, y + 300, PrintText(67610, "Dicke")},
               {8, y + 550, PrintText(67611, "schlecht")},
               {8, y + 300, PrintText(67612, "gef. [kg]")}};
  for (const auto& head : heads) {
    const int left = x + X[head.from], right = x + X[head.from + 1];
    // The saved font is selected again after each heading, as in DrawWBSSteinformKopf.
    TextOutInCell(dc, (left + right) / 2, head.y, left, right, head.text, {&tiny});
    dc.SelectFont(current);
  }
}

// The row's lines drop 280 from y, and its texts sit 20 below y.
void DrawWBSSteinlisteZeile(DrawContext& dc, int x, int y, int number, const std::string& token,
                            const std::string& length, const std::string& thickness, const std::string& badMass) {
  const auto& X = kStoneColumns;
  for (int cx : X) Line(dc, x + cx, y, x + cx, y - 280);
  const int top = y - 20;
  Right(dc, x + X[1] - 50, top, std::to_string(number));
  const std::string mass = WBSStoneTokenMass(token);
  const int band = WBSStoneTokenBand(token);
  // The mass goes into the band column named by WBSStoneTokenBand, right-aligned before X[band +
  // 2]. Band 0 ends at 1500. An empty mass or a band outside 0..4 leaves all five band columns
  // blank.
  if (!mass.empty() && band >= 0 && band <= 4) Right(dc, x + X[static_cast<size_t>(band) + 2] - 50, top, mass);
  Right(dc, x + X[7] - 50, top, length);
  Right(dc, x + X[8] - 50, top, thickness);
  Right(dc, x + X[9] - 50, top, badMass);
}

void DrawWBSMassenSummen(DrawContext& dc, int x, int y, const std::string& bandMasses, const std::string& dust,
                         const std::string& withDust, const std::string& total, double badSum) {
  const auto& X = kStoneColumns;
  // Columns 1 and 6 run down 1230 and the others 890. Together with the shorter line at y - 1230,
  // this frames the total-mass line between columns 1 and 6 only.
  for (size_t c = 1; c < X.size(); ++c) Line(dc, x + X[c], y, x + X[c], y - (c == 1 || c == 6 ? 1230 : 890));
  Line(dc, x + X[1], y - 890, x + X[9], y - 890);
  Line(dc, x + X[1], y - 1230, x + X[6], y - 1230);
  const std::vector<std::string> bands = Values(bandMasses), bandsWithDust = Values(withDust);
  Right(dc, x + X[1] - 50, y - 50, PrintText(6386, "Summe "));
  Right(dc, x + X[1] - 50, y - 330, PrintText(6387, "+ Staub "));
  Right(dc, x + X[1] - 50, y - 610, PrintText(6388, "Summe "));
  for (size_t b = 0; b < 5; ++b) {
    Right(dc, x + X[b + 2] - 50, y - 50, ValueAt(bands, b));
    Right(dc, x + X[b + 2] - 50, y - 610, ValueAt(bandsWithDust, b));
  }
  // The dust has a single value, printed in the first band column only.
  Right(dc, x + X[2] - 50, y - 330, dust);
  // The bad-mass sum is computed by the caller from the stored entries and printed with two
  // decimals.
  Right(dc, x + X[9] - 50, y - 610, FormatDouble(badSum, 2));
  Left(dc, x + X[1] + 150, y - 930, PrintText(6389, "Masse gesamte Probe [kg]:"));
  // The total loses its trailing zeros, as the band limits do.
  Left(dc, x + X[1] + 3000, y - 930, WithoutZeros(total));
}

}  // namespace

// Page 0 is the first of the two armourstone pages, and any other value is the second. The same
// record field drives both pages.
void CDruckSeite::DrawArmourstonePage(DrawContext& dc, int page) {
  if (!m_pVersuch) return;
  CDCZustand state(dc, platform::TRANSPARENT);
  dc.SelectPen(platform::Pen{platform::PS_SOLID, 5, kBlack});
  if (!HasWBSEntry(m_pVersuch->GetField(recordfield::kArmourstone))) {
    // Never entered: said as for the other tests, not an empty form.
    dc.SelectFont(m_Fonts.serif);
    Left(dc, m_Layout[ArmourstoneAnchors].right, ArmourstoneTop(),
         PrintText(69903, "Größen- oder Massenverteilung:") + " " + PrintText(6251, "nicht bearbeitet"));
    return;
  }
  // The form decides the whole layout. The size form splits its pages between two methods, while
  // the mass form handles both pages in one method.
  if (GetWBSForm(m_pVersuch->GetField(recordfield::kArmourstone)) == WBSForm::kSize) {
    if (page == 0) DrawWBSGroessenverteilung(dc);
    else DrawWBSSteinformTabelle(dc);
  } else {
    DrawWBSMassenverteilungPage(dc, page);
  }
}

// Every armourstone layout starts from here: the anchor's bottom plus whatever HeaderClearance
// gives for that bottom.
int CDruckSeite::ArmourstoneTop() const {
  const int anchor = m_Layout[ArmourstoneAnchors].bottom;
  return anchor + HeaderClearance(anchor);
}

void CDruckSeite::DrawWBSCategory(DrawContext& dc, int x, int y, const std::string& category) {
  std::string text = category;
  // Each blank becomes "<t>" before DrawCategoryText, so "A B" is passed on as "A<t>B".
  StrReplace(text, " ", "<t>");
  DrawCategoryText(dc, x, y, text);
}

void CDruckSeite::DrawWBSGroessenverteilung(DrawContext& dc) {
  const std::string field = m_pVersuch->GetField(recordfield::kArmourstone);
  // The field's parts are '|'-separated and numbered from 0.
  auto part = [&field](int n) { return StrGetField(field, '|', n); };
  // Below a long header the page moves down and its chart gives the room.
  const int X = m_Layout[ArmourstoneAnchors].right, Y = ArmourstoneTop();
  // The bottom is fixed at 20000 below the anchor, while the chart's top is Y - 11000. When
  // ArmourstoneTop moves down, only the top moves and the chart becomes shorter.
  const int chartBottom = m_Layout[ArmourstoneAnchors].bottom - 20000;
  dc.SelectFont(m_Fonts.serif);
  Left(dc, X, Y, PrintText(6405, "Kategorie:"));
  DrawWBSCategory(dc, X + 2500, Y, part(2));
  Left(dc, X, Y - 500, PrintText(6406, "Siebtabelle"));
  // Parts 10 to 14 hold the labels, residues, shares, passing values and total, and part 9 holds
  // the ranges.
  DrawWBSSiebtabelle(dc, X, Y - 1000, part(10), part(11), part(12), part(13), part(14), part(9));
  dc.SelectFont(m_Fonts.serif);
  Left(dc, X, Y - 6500, PrintText(6407, "Anforderungen an den Siebdurchgang"));
  Left(dc, X + 9000, Y - 6500, PrintText(6409, "Größenverteilung für die Kategorie"));
  DrawWBSSiebanforderungen(dc, X, Y - 7000, part(15), part(16), part(17), part(18));
  // The requirement table and the stone-shape result sit side by side, 9000 apart.
  DrawWBSSteinformErgebnis(dc, X + 9000, Y - 7000, part(7));
  // The pens are taken from the layout table in the settings before the chart is drawn.
  m_Diagramm.SetChartPens(ChartPens::FromLayoutTable(ReportSettings().LayoutTable));
  m_Diagramm.DrawWBSSieblinie(dc, Rect{X, Y - 11000, X + 17000, chartBottom}, field, true);
}

void CDruckSeite::DrawWBSSiebtabelle(DrawContext& dc, int x, int y, const std::string& labels,
                                     const std::string& residues, const std::string& shares,
                                     const std::string& passing, const std::string& total,
                                     const std::string& ranges) {
  static constexpr std::array<int, 7> kColumns = {0, 1700, 3400, 5100, 6800, 8500, 10200};
  Line(dc, x, y, x + kColumns[6], y);
  Line(dc, x, y - 800, x + kColumns[6], y - 800);
  static const struct {
    int id;
    const char* heading;
    const char* unit;
  } kHeads[] = {{6142, "Siebgröße", "[mm]"},       {6143, "Rückstand", "M [kg]"}, {6144, "Rückstand", "ri [M.-%]"},
                {6145, "Summe", "Ri [M.-%]"},      {6146, "Durchgang", "Pi [M.-%]"},
                {6147, "Anforderung", "[M.-%]"}};
  dc.SelectFont(m_Fonts.serif);
  for (size_t c = 0; c < 6; ++c) {
    const int left = x + kColumns[c], right = x + kColumns[c + 1];
    // Headings fill their column from y - 50, and units fill it from y - 400. Both are centred and
    // wrapped at word breaks.
    dc.DrawText(PrintText(kHeads[c].id, kHeads[c].heading), Rect{left, y - 50, right, y - 800},
                platform::DT_CENTER | platform::DT_WORDBREAK);
    // PrintUnit puts the printed language's mass percentage in place of "[M.-%]", as in "ri
    // [M.-%]".
    dc.DrawText(PrintUnit(kHeads[c].unit), Rect{left, y - 400, right, y - 800}, platform::DT_CENTER | platform::DT_WORDBREAK);
  }
  int printed = 0;
  double sum = 0;
  // The rows come from the residue list. An empty residue part gives zero rows without counting
  // any fields.
  const int rows = residues.empty() ? 0 : StrCountFields(residues, '@');
  for (int i = 0; i < rows; ++i) {
    const std::string share = StrGetField(shares, '@', i);
    // A row without a share is skipped and takes no place. Only printed rows advance the 320 step,
    // so the rows stay packed.
    if (share.empty()) continue;
    const int top = y - 800 - 320 * printed;
    const std::string label = StrGetField(labels, '@', i);
    dc.SelectFont(m_Fonts.serif);
    SplitNumber(dc, x + 1050, top, label);
    dc.SelectFont(m_Fonts.text);
    // The shares are added in row order, so the sum column is cumulative: shares 12.5 and 30.0
    // print 12.5, then 42.5.
    sum += AtofLocale(share);
    Right(dc, x + 3116, top, StrGetField(residues, '@', i));
    Right(dc, x + 4816, top, share);
    Right(dc, x + 6516, top, FormatDouble(sum, 1));
    // A label containing '<' gets no passing value.
    if (label.find('<') == std::string::npos) Right(dc, x + 8216, top, StrGetField(passing, '@', i));
    Right(dc, x + 9916, top, StrGetField(ranges, '@', i));
    ++printed;
  }
  // The frame closes 50 below the last row. Its verticals are drawn only now, once the height is
  // known. With no rows, the frame ends at y - 850 and nothing follows it.
  const int bottom = y - 850 - 320 * printed;
  Line(dc, x, bottom, x + kColumns[6], bottom);
  for (int cx : kColumns) Line(dc, x + cx, y, x + cx, bottom);
  // Shares add up to 100.0 only where there are shares.
  if (printed == 0) return;
  dc.SelectFont(m_Fonts.text);
  Right(dc, x + 3116, bottom - 50, total);
  // The share column's sum prints as a fixed "100.0", not as the computed running sum.
  Right(dc, x + 4816, bottom - 50, "100.0");
  dc.SelectFont(m_Fonts.serif);
  Right(dc, x + 1700, bottom - 50, PrintText(6271, "Summe:"));
}

// Three groups sit side by side from the print area's left edge, 5500 apart: stones 1 to 80, 81 to
// 160 and 161 to 220. Each has its own head, and its rows are 240 apart.
void CDruckSeite::DrawWBSSteinformTabelle(DrawContext& dc) {
  const WBSShapeData shape = ReadWBSShapeData(m_pVersuch->GetField(recordfield::kArmourstone));
  const int X = m_Layout[ArmourstoneAnchors].right, Y = ArmourstoneTop();
  const int L = m_PrintRect.left;
  dc.SelectFont(m_Fonts.serif);
  Left(dc, X, Y, PrintText(61115, "Tabelle der Steinform"));
  dc.SelectFont(m_Fonts.serifSmall);
  const int y = Y - 1200;
  const struct {
    int x, first, last;
  } groups[] = {{L + 300, 1, 80}, {L + 5800, 81, 160}, {L + 11300, 161, 220}};
  for (const auto& g : groups) {
    DrawWBSSteinformKopf(dc, g.x, y);
    Line(dc, g.x, y, g.x + 4720, y);
    int row = 0;
    for (int stone = g.first; stone <= g.last; ++stone, ++row) {
      // Stone k + 1 reads index k of each shape list; stone 81 reads index 80 and draws as row 0
      // of the second group.
      const auto k = static_cast<size_t>(stone - 1);
      DrawWBSSteinformZeile(dc, g.x, y - 240 * row, stone, shape.lengths[k], shape.thicknesses[k], shape.ratios[k],
                            shape.words[k]);
    }
    // Each group closes 50 below the top of the row after its last one.
    Line(dc, g.x, y - 240 * row - 50, g.x + 4720, y - 240 * row - 50);
  }
}

// Each page prints the title line first; then page 0 draws the table, the chart and stones 1 to
// 50, and any other page draws stones 51 to 220 and the sums.
void CDruckSeite::DrawWBSMassenverteilungPage(DrawContext& dc, int page) {
  const std::string field = m_pVersuch->GetField(recordfield::kArmourstone);
  auto part = [&field](int n) { return StrGetField(field, '|', n); };
  // Below a long header the title moves down; on page E the chart gives the
  // room, so that the stone list keeps its place.
  const int X = m_Layout[ArmourstoneAnchors].right, Y = ArmourstoneTop();
  const int anchor = m_Layout[ArmourstoneAnchors].bottom;
  const int L = m_PrintRect.left;

  // Each value after its label, further right where a label is longer
  // than its place.
  constexpr int kGap = 150;
  dc.SelectFont(m_Fonts.serif);
  const std::string categoryLabel = PrintText(6398, "Massenverteilung gemäß  Kategorie:");
  Left(dc, X + 3000, Y, categoryLabel);
  // The category starts at X + 7500, or 150 after the label when the translated label is wider. A
  // label 5000 wide ends at X + 8000 and pushes the category to X + 8150.
  const int categoryX = std::max(X + 7500, X + 3000 + dc.GetTextExtent(categoryLabel).cx + kGap);
  dc.SelectFont(m_Fonts.serifBold);
  DrawWBSCategory(dc, categoryX, Y, part(2));
  // The category's end is measured from the raw part, in the bold face that is still selected.
  const int categoryEnd = categoryX + dc.GetTextExtent(part(2)).cx;
  dc.SelectFont(m_Fonts.serif);
  const std::string classLabel = PrintText(67607, "Gewichtsklasse:");
  // The class label starts at X + 10000, or 300 after the category's end if that lies further
  // right.
  const int classX = std::max(X + 10000, categoryEnd + 2 * kGap);
  Left(dc, classX, Y, classLabel);
  dc.SelectFont(m_Fonts.serifBold);
  const std::string massClass = part(3);
  // Part 3 "1" prints Leicht and "2" prints Schwer; anything else, empty included, prints keine.
  Left(dc, std::max(X + 12000, classX + dc.GetTextExtent(classLabel).cx + kGap), Y,
       massClass == "1"   ? PrintText(7441, "Leicht")
       : massClass == "2" ? PrintText(7442, "Schwer")
                          : PrintText(7440, "keine"));

  dc.SelectFont(m_Fonts.serifSmall);
  const std::vector<std::string> tokens = Values(part(10));
  // At most kWBSStones tokens are listed. A group stops at the last token, so stones without a
  // token get no row.
  const int stones = std::min(static_cast<int>(tokens.size()), kWBSStones);
  const std::string lengths = part(5), thicknesses = part(6), badMasses = part(7);
  double badSum = 0;
  // The sum covers every slot up to kWBSStones, independent of the token count. Empty entries are
  // skipped.
  for (int i = 0; i < kWBSStones; ++i)
    if (const std::string bad = StrGetField(badMasses, '@', i); !bad.empty()) badSum += AtofLocale(bad);

  // A group of stones under its head; gives the y of its closing line.
  auto group = [&](int x, int y, int first, int last) {
    // Each group draws its own head, with the band limits from part 14.
    DrawWBSSteinlisteKopf(dc, x, y, part(14));
    Line(dc, x, y, x + 8500, y);
    int row = 0;
    // Both bounds hold: a group ends at its last stone or at the last token, whichever comes
    // first.
    for (int stone = first; stone <= last && stone <= stones; ++stone, ++row) {
      const int i = stone - 1;
      DrawWBSSteinlisteZeile(dc, x, y - 230 * row, stone, tokens[static_cast<size_t>(i)], StrGetField(lengths, '@', i),
                             StrGetField(thicknesses, '@', i), StrGetField(badMasses, '@', i));
    }
    // The closing line lies 50 below the top of the row after the group's last one. Its y is
    // returned so the sums can hang from it.
    const int closing = y - 230 * row - 50;
    Line(dc, x, closing, x + 8500, closing);
    return closing;
  };

  if (page == 0) {
    // Without a stone whose shape was measured there is no share of badly
    // shaped stones, whatever an older version stored for it ("0.00").
    const WBSMassData stored = ReadWBSMassData(field);
    // measured turns true at the first stone that IsMeasuredStone accepts, and that ends the loop.
    bool measured = false;
    for (size_t k = 0; k < stored.masses.size() && !measured; ++k)
      measured = IsMeasuredStone(stored.masses[k], stored.lengths[k], stored.thicknesses[k]);
    std::string passing = part(16);
    // If no stone was measured, passing keeps only its first four values, those of the range rows.
    // The two badly-shaped share cells then come out empty, and DrawWBSMassenTabelle leaves those
    // rows' values out.
    if (!measured) {
      std::vector<std::string> limits = Values(passing);
      limits.resize(std::min<size_t>(limits.size(), 4));
      passing.clear();
      for (const std::string& value : limits) passing += value + " ";
    }
    // The table is drawn 700 below the title, 1300 in from the print area's left edge.
    DrawWBSMassenTabelle(dc, L + 1300, Y - 700, part(14), part(15), passing, part(17), part(18));
    m_Diagramm.SetChartPens(ChartPens::FromLayoutTable(ReportSettings().LayoutTable));
    // The chart's top follows Y while its bottom is fixed at anchor - 12860. The stone groups at
    // anchor - 14260 therefore keep their place when the title moves down.
    m_Diagramm.DrawWBSMassenverteilung(dc, Rect{L + 300, Y - 4360, L + 17800, anchor - 12860}, field, true);
    dc.SelectFont(m_Fonts.serifSmall);
    // Stones 1 to 25 go on the left and 26 to 50 on the right, 9100 apart, in the small serif
    // selected again after the chart.
    group(L + 300, anchor - 14260, 1, 25);
    group(L + 9400, anchor - 14260, 26, 50);
  } else {
    // The long list keeps as much of its room as the title leaves it.
    const int top = std::min(anchor - 1400, Y - 1100);
    // Stones 51 to 140 go on the left and 141 to 220 on the right.
    group(L + 300, top, 51, 140);
    const int closing = group(L + 9400, top, 141, 220);
    // The sums hang from the right group's closing line, so they move up when fewer stones are
    // stored.
    DrawWBSMassenSummen(dc, L + 9400, closing, part(11), part(4), part(12), part(13), badSum);
  }
}
