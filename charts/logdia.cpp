/*
 * A logarithmic chart of percentages over sizes. Create sets the parameters and the x scale.
 * Callers then add axis labels, requirement triangles and group names, and zeichnen draws
 * everything in a fixed order. An x position is log10 of the value relative to xMinimum times
 * m_dScale; y maps 0 % to -height and 100 % to 0. m_Triangles are drawn by group: group 0 as
 * filled or open triangles, groups 1 to 6 as circles joined in insertion order, in layout pens 11
 * to 16, which also draw the legend for m_GroupNames.
 */
#include "charts/logdia.h"

#include <cmath>

#include "_common_/kurve/punktliste.h"
#include "charts/achse.h"
#include "i18n/translation.h"
#include "platform/numbers.h"
#include "records/materialanforderung.h"
#include "records/requirement.h"
#include "records/strutil.h"

using platform::Brush;
using platform::DrawContext;
using platform::Pen;
using platform::Point;

bool CLogDia::Create(const CLogDiaParameter& par) {
  StartCreate(par);
  m_Triangles.clear();
  m_GroupNames.clear();
  // Triangles and group names of an earlier chart are cleared. m_dScale is 0 without a usable
  // axis. Example: width 10000 from 0.001 to 100 gives 2000 per decade.
  m_dScale = HasXAxis() ? m_Par.width / (std::log10(m_Par.xMaximum) - std::log10(m_Par.xMinimum)) : 0.0;
  return true;
}

bool CLogDia::CreateStandardAxis(const CLogDiaParameter& par) {
  const bool result = Create(par);
  struct Label {
    double value;
    const char* text;
  };
  static const Label kLabels[] = {{0.02, "0.02"}, {0.06, "0.06"}, {0.1, "0.1"}, {0.2, "0.2"},
                                  {0.6, "0.6"},   {1, "1"},       {2, "2"},     {6, "6"},
                                  {10, "10"},     {20, "20"},     {60, "60"}};
  // The fixed labels run from 0.02 to 60. The labels 100, 200 and 600 follow only when the axis
  // maximum reaches them.
  for (const Label& l : kLabels) SetXAchsenWert(l.value, l.text, "Arial", 260, 150, kLabelBottom, 1, 0);
  if (m_Par.xMaximum >= 100) SetXAchsenWert(100, "100", "Arial", 250, 150, kLabelBottom, 1, 0);
  if (m_Par.xMaximum >= 200) SetXAchsenWert(200, "200", "Arial", 250, 150, kLabelBottom, 1, 0);
  if (m_Par.xMaximum > 600.1) SetXAchsenWert(600, "600", "Arial", 250, 150, kLabelBottom, 1, 0);
  return result;
}

int CLogDia::SetDreieck(double x, double y, int direction, int size, int style) {
  // Marks added this way are filled (open 0) and belong to group 0.
  return SetDreieck(x, y, direction, size, style, 0, 0);
}

int CLogDia::SetDreieck(double x, double y, int direction, int size, int style, int open, int group) {
  // A full list and an uncreated chart both leave the list unchanged and return its current count.
  if (GetTriangleCount() >= kMaxTriangles) return GetTriangleCount();
  if (!m_bCreated) {
    WarnNotCreated("SetDreieck");
    return GetTriangleCount();
  }
  m_Triangles.push_back({x, y, direction, size, style, open, group});
  return GetTriangleCount();
}

void CLogDia::AddRequirementTriangles(double sieveSize, const std::string& code) {
  for (const RequirementMark& mark : RequirementMarks(code)) SetDreieck(sieveSize, mark.percent, mark.direction, 200, 0);
}

void CLogDia::SetDreieckeFromAnforderung(CMaterialAnforderung& requirements) {
  const std::string list = requirements.GetSieveRequirements();
  // Each non-empty group name in fields 1 to 6 takes 50 from the chart height to make room for the
  // legend row. Field 0 is not counted.
  m_GroupNames = requirements.SieveRequirementLines;
  for (int i = 1; i <= 6; ++i)
    if (!StrGetField(m_GroupNames, '|', i).empty()) m_Par.height -= 50;

  const int items = StrCountFields(list, '@');
  // Items are separated by '@' and their fields by '|'. Field 0 is the sieve size and field 1 the
  // requirement code. Field 4 "1" asks for the residue marks, field 5 "0" makes the marks open,
  // and field 8 is the group. An item is skipped when field 3 is "1" or field 7 is non-empty.
  for (int i = 0; i < items; ++i) {
    const std::string item = StrGetField(list, '@', i);
    if (StrGetField(item, '|', 3) == "1" || !StrGetField(item, '|', 7).empty()) continue;
    const double x = ParseNumber(StrGetField(item, '|', 0));
    const int open = StrGetField(item, '|', 5) == "0" ? 1 : 0;
    int group = platform::ParseInt(StrGetField(item, '|', 8));
    // A negative group becomes 0. Groups above 6 are stored but never drawn, since DrawTriangles
    // only walks groups 0 to 6.
    if (group < 0) group = 0;
    const bool residue = StrGetField(item, '|', 4) == "1";
    for (const RequirementMark& mark : Requirement(StrGetField(item, '|', 1)).Marks(residue))
      SetDreieck(x, mark.percent, mark.direction, 200, 0, open, group);
  }
}

bool CLogDia::HasXAxis() const {
  return std::isfinite(m_Par.xMinimum) && std::isfinite(m_Par.xMaximum) && m_Par.xMinimum > 0 &&
         m_Par.xMaximum > m_Par.xMinimum;
}

bool CLogDia::HasXPos(double value) const { return HasXAxis() && value > 0 && std::isfinite(value); }

int CLogDia::XPosDia(double value) const {
  if (!HasXPos(value)) return CAchse::kNoPosition;
  // Example: with 2000 per decade and xMinimum 0.001, a value of 1 lies 3 decades in, at 6000.
  return TruncatePosition((std::log10(value) - std::log10(m_Par.xMinimum)) * m_dScale);
}

int CLogDia::YPosDia(double percent) const {
  // 0 % lands at -height and 100 % at 0; with height 6000, 50 % gives -3000.
  return -m_Par.height - TruncatePosition(m_Par.height * percent / -100.0);
}

void CLogDia::zeichnen(DrawContext& dc) {
  // Triangles are drawn last, so the marks lie over the grid. The guard restores the state, font
  // included, and EndDrawing closes BeginDrawing.
  platform::DrawStateGuard guard(dc, platform::kStateWithFont);
  const DrawingState state = BeginDrawing(dc);
  if (m_Par.soilBand) DrawSoilBand(dc);
  DrawGrid(dc);
  DrawYAxisLabels(dc);
  DrawXAxisLabels(dc);
  DrawXTitle(dc);
  DrawGroupLegend(dc);
  DrawYTitle(dc);
  DrawTriangles(dc);
  EndDrawing(dc, state);
}

void CLogDia::DrawGrid(DrawContext& dc) const {
  DrawPercentGrid(dc);
  if (!HasXAxis()) return;
  // Every whole step of each decade: 0.02, 0.03 .. 0.09, 0.1, 0.2 .. 0.9, 1 ..
  double x = m_Par.xMinimum;
  // The step is 10^m, where m is the truncated log10 of x, one lower below 1. The added x/100
  // keeps a float such as 9.9999 for 10 from falling into the lower decade. Example: at 0.02,
  // log10(0.0202) is -1.69, truncated to -1 and lowered to -2, so the next line is 0.03. At 0.1
  // the step is 0.1, and at 1 it is 1. The guard caps the count of lines.
  for (int guard = 0; x <= m_Par.xMaximum && guard < 10000; ++guard) {
    DrawVerticalGridLine(dc, XPosDia(x));
    int m = static_cast<int>(std::trunc(std::log10(x + x / 100)));
    if (x < 0.999) --m;
    x += std::pow(10.0, m);
  }
}

void CLogDia::DrawGroupLegend(DrawContext& dc) const {
  platform::DrawStateGuard guard(dc, platform::kStatePen | platform::kStateBrush | platform::kStateFont |
                                         platform::kStateTextAlign);
  dc.SelectFont(CreateDiaFont(m_Par.xTitleFace, m_Par.xTitleHeight - 100));
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_BOTTOM);
  // The legend row lies 500 beyond the x title. Each name gets circle, line, circle and its text,
  // and the next entry starts 800 plus the text width further right.
  const int y0 = -(m_Par.height + m_Par.xTitleDistance) - 500;
  int x = -500;
  for (int i = 1; i <= 6; ++i) {
    const std::string name = StrGetField(m_GroupNames, '|', i);
    if (name.empty()) continue;
    // Pen 10 + i is the pen of the circles of group i in DrawTriangles, so the legend matches the
    // curves.
    dc.SelectPen(LayoutPen(10 + i, 20));
    dc.SelectBrush(Brush::Hollow());
    DCircle(dc, x, y0, 100);
    DLine(dc, x, y0, x + 400, y0);
    DCircle(dc, x + 400, y0, 100);
    DTextOut(dc, x + 600, y0 - 150, name);
    x += 800 + dc.GetTextExtent(name).cx;
  }
}

void CLogDia::DrawTriangles(DrawContext& dc) const {
  platform::DrawStateGuard guard(dc, platform::kStatePen | platform::kStateBrush);
  for (int g = 0; g <= 6; ++g) {
    bool havePrevious = false;
    Point previous{-1, -1};
    // Within a group, points are joined in insertion order. A mark outside the axis range is
    // skipped without breaking the line, so its neighbours are joined.
    for (const LogDiaTriangle& t : m_Triangles) {
      if (t.group != g) continue;
      if (!HasXPos(t.x) || t.x < m_Par.xMinimum || t.x > m_Par.xMaximum) continue;
      const int p = XPosDia(t.x);
      const int q = YPosDia(t.y);
      if (g == 0) {
        const int k = t.direction == 1 ? 1 : -1;
        const int half = t.size / 2;
        // The tip sits on the value. With direction 1 the base lies t.size toward lower
        // percentages, otherwise toward higher ones.
        const int base = q - t.size * k;
        // Open marks are outlined in pen 7 width 20; closed ones are filled with brush 7.
        if (t.open) {
          dc.SelectPen(LayoutPen(7, 20));
          DMoveTo(dc, p, q);
          DLineTo(dc, p - half, base);
          DLineTo(dc, p + half, base);
          DLineTo(dc, p, q);
        } else {
          dc.SelectPen(LayoutPen(7, 1));
          dc.SelectBrush(LayoutBrush(7));
          DPolygon(dc, {{p - half, base}, {p, q}, {p + half, base}});
        }
        continue;
      }
      dc.SelectPen(LayoutPen(10 + g, 20));
      dc.SelectBrush(t.open ? Brush::Hollow() : LayoutBrush(10 + g));
      if (havePrevious) DLine(dc, previous.x, previous.y, p, q);
      DCircle(dc, p, q, 100);
      previous = Point{p, q};
      havePrevious = true;
    }
  }
}

void CLogDia::DrawSoilBand(DrawContext& dc) const {
  platform::DrawStateGuard guard(dc, platform::kStateFont | platform::kStateTextAlign);
  const int a = m_Par.bandRowHeights[0];
  const int b = m_Par.bandRowHeights[1];
  const int c = m_Par.bandRowHeights[2];
  const int d = m_Par.bandRowHeights[3];
  const int top = a + b + c + d;
  // The part below 0.06 (clay and silt) is drawn only when the axis starts below that size.
  const bool fine = m_Par.xMinimum < 0.05999;
  auto xp = [this](double size) { return XPosDia(size); };
  const int right = xp(m_Par.xMaximum);

  DLine(dc, xp(0.06), 0, xp(0.06), top);
  DLine(dc, right, 0, right, top);
  if (fine) DLine(dc, xp(0.001), 0, xp(0.001), top);
  for (double s : {2.0, 60.0}) DLine(dc, xp(s), d, xp(s), d + c + b);
  if (fine) DLine(dc, xp(0.002), d, xp(0.002), d + c + b);
  for (double s : {0.2, 0.6, 6.0, 20.0}) DLine(dc, xp(s), d, xp(s), d + c);
  if (fine)
    for (double s : {0.006, 0.02}) DLine(dc, xp(s), d, xp(s), d + c);
  // d is the lowest row and top the upper edge of the band. Horizontal lines separate the rows at
  // d, d + c + b and the top.
  for (int y : {d, d + c + b, top}) {
    DLine(dc, xp(0.06), y, right, y);
    if (fine) DLine(dc, xp(0.06), y, xp(0.001), y);
  }

  // Text heights are three quarters of the row height, rounded down to tens. Example: a row of 420
  // gives 105 * 3 = 315, which becomes 310.
  const int heightA = ((a / 4) * 3 / 10) * 10;
  const int heightB = ((b / 4) * 3 / 10) * 10;
  const int heightC = ((c / 4) * 3 / 10) * 10;
  const int heightSmall = static_cast<int>(heightC / 1.3);
  struct BandText {
    const char* text;
    int id;
    double from;
    double to;  // 0: the x maximum
    int baseline;
    int height;
    bool fineOnly;
  };
  const BandText texts[] = {
      {"Siebkorn", 6600, 0.06, 0, d + c + b, heightA, false},
      {"Schlämmkorn", 6601, 0.001, 0.06, d + c + b, heightA, true},
      {"Sand", 6602, 0.06, 2, d + c, heightB, false},
      {"Kies", 6603, 2, 60, d + c, heightB, false},
      {"Schluff", 6604, 0.002, 0.06, d + c, heightB, true},
      {"Fein-", 6605, 0.06, 0.2, d, heightC, false},
      {"Mittel-", 6606, 0.2, 0.6, d, heightC, false},
      {"Grob-", 6607, 0.6, 2, d, heightC, false},
      {"Fein-", 6608, 2, 6, d, heightC, false},
      {"Mittel-", 6609, 6, 20, d, heightC, false},
      {"Grob-", 6610, 20, 60, d, heightC, false},
      {"Fein-", 6611, 0.002, 0.006, d, heightC, true},
      {"Mittel-", 6612, 0.006, 0.02, d, heightC, true},
      {"Grob-", 6613, 0.02, 0.06, d, heightC, true},
      {"Feinstes", 6614, 0.001, 0.002, d + c, heightSmall, false},
      {"Steine", 6615, 60, 0, d + c, heightSmall, false},
  };
  dc.SetTextAlign(platform::TA_CENTER | platform::TA_BOTTOM);
  for (const BandText& t : texts) {
    if (t.fineOnly && !fine) continue;
    // Each text is centred between its bounds, with to 0 standing for the right edge.
    const int x = (xp(t.from) + (t.to == 0 ? right : xp(t.to))) / 2;
    dc.SelectFont(CreateDiaFont(m_Par.bandFace, t.height));
    DTextOut(dc, x, t.baseline, TranslateString(t.id, t.text, true));
  }
}

int CLogDia::DrawSollkurven(DrawContext& dc, const std::string& text, int dx, int dy) {
  return DrawCurves(dc, text, dx, dy, 8);
}

void CLogDia::DrawPunkte(DrawContext& dc, const CPunktListe& points, int radius) const {
  // Fewer than two points draw nothing. A point whose x position is 0 or less is not drawn and is
  // not joined to either neighbour.
  if (points.GetAnz() < 2) return;
  platform::DrawStateGuard guard(dc, platform::kStatePen | platform::kStateBrush);
  dc.SelectPen(LayoutPen(6, 20));
  dc.SelectBrush(Brush::Hollow());
  Point previous;
  for (int i = 0; i < points.GetAnz(); ++i) {
    const int p = GetXPos(points[i].x, true);
    const int q = GetYPos(points[i].y, true);
    if (p > 0) {
      DCircle(dc, p, q, radius);
      if (i > 0 && previous.x > 0) DLine(dc, p, q, previous.x, previous.y);
    }
    previous = Point{p, q};
  }
}

double CLogDia::GetAxisMaximum(double largestSieve) {
  struct Step {
    double above;
    double maximum;
  };
  static const Step kSteps[] = {{800.1, 900}, {700.1, 800}, {600.1, 700}, {500.1, 620},
                                {400.1, 500}, {300.1, 400}, {200.1, 360}, {100.1, 200}};
  // The first step whose threshold the sieve exceeds decides. Example: 250 gives 360 and 500.5
  // gives 620; 100 or less gives 100.
  for (const Step& s : kSteps)
    if (largestSieve > s.above) return s.maximum;
  return 100;
}

double CLogDia::GetLargestValue(const std::string& list) {
  double largest = 0;
  // Reading stops at the first empty field. The first value starts the maximum, so a list of only
  // negatives still gives its largest; an empty list gives 0.
  for (int i = 0;; ++i) {
    const std::string field = StrGetField(list, ';', i);
    if (field.empty()) break;
    const double value = PlainAtof(field);
    if (i == 0 || value > largest) largest = value;
  }
  return largest;
}
