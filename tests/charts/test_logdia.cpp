// The logarithmic grading diagram: positions, labels, limit marks from the
// material's requirements, and what it draws (PDF words, image colours).
#include <gtest/gtest.h>

#include <cmath>

#include "chart_records.h"
#include "chart_render.h"
#include "charts/diagrammbasis.h"
#include "charts/logdia.h"
#include "platform/messagebox.h"
#include "records/materialanforderung.h"
#include "support/temp_folder.h"

using namespace platform;
using namespace chartrender;

namespace {

// Top-left page corner of every test diagram, in the same page units as the grading chart's box.
constexpr int kLeft = 3000, kTop = -3000;

// SetDiaParameter places the diagram's rectangle first. Then the x range and the titles are set on
// top of that placement.
CLogDiaParameter Parameter(double xMinimum, double xMaximum, int width = 12000, int height = 6800) {
  CLogDiaParameter par;
  CDiagrammBasis::SetDiaParameter(par, kLeft, kTop, kLeft + width, kTop - height);
  par.xMinimum = xMinimum;
  par.xMaximum = xMaximum;
  par.yTitle = "Siebdurchgang in M.-%";
  par.xTitle = "Korndurchmesser [mm]";
  return par;
}

// A material definition whose only interesting groups are the sieve
// requirements and the names of the triangle groups.
CMaterialAnforderung Requirements(const std::string& items, const std::string& groupNames) {
  CMaterialAnforderung req;
  // items becomes the fifth brace group and groupNames the seventh. The other groups are fixed, so
  // the cases differ only in these two.
  req.SetStrings("", "{0}{ID|Name|0.063 2}{1|0.02|90}{||||}{" + items + "}{}{" + groupNames + "}");
  return req;
}

// The 10 by 10 image only gives the drawing a target. Drawing ends the diagram's creation phase
// and sets its draw origin, which the tests then read.
void DrawOnImage(CLogDia& dia) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter);
  dia.zeichnen(dc);
}

TEST(LogDia, PositionsInDiagramAndPageCoordinates) {
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  // 1 mm lies log10(1 / 0.02) / log10(100 / 0.02) = 1.699 / 3.699 = 0.4593 of the 12000 width
  // along, which is 5511.7, given as 5511.
  EXPECT_EQ(dia.GetXPos(1), 5511);
  EXPECT_EQ(dia.GetXPos(100), 12000);
  EXPECT_EQ(dia.GetXPos(0.02), 0);
  // y is 0 at 100 % and falls to -6800 at 0 %, so 50 % lies at -3400.
  EXPECT_EQ(dia.GetYPos(100), 0);
  EXPECT_EQ(dia.GetYPos(0), -6800);
  EXPECT_EQ(dia.GetYPos(50), -3400);
  DrawOnImage(dia);
  // After drawing, the origin is the negated corner, and page coordinates (true) add kLeft and
  // kTop to the diagram ones.
  EXPECT_EQ(dia.GetDrawOrigin(), (Point{-kLeft, -kTop}));
  EXPECT_EQ(dia.GetXPos(1, true), kLeft + 5511);
  EXPECT_EQ(dia.GetYPos(0, true), kTop - 6800);
  // Sizes without a logarithm lie far left, never at an undefined place.
  for (double size : {0.0, -2.0, std::nan("")}) {
    EXPECT_FALSE(dia.HasXPos(size));
    EXPECT_LT(dia.GetXPos(size, true), -1000000);
  }
}

TEST(LogDia, AxisMaximumAndLargestSieve) {
  const std::pair<double, double> maxima[] = {{45, 100},  {100, 100},  {100.1, 100}, {100.2, 200}, {250, 360},
                                              {300.1, 360}, {400, 400}, {450, 500},   {600, 620},   {1000, 900}};
  for (auto [largest, maximum] : maxima) EXPECT_EQ(CLogDia::GetAxisMaximum(largest), maximum) << largest;
  const std::pair<const char*, double> lists[] = {{"45;31.5;16", 45}, {"8;16;4", 16}, {"4;;100", 4}, {"", 0},
                                                  {"0.063", 0.063}};
  // In "4;;100" the empty item ends the scan, so 100 is not counted. An empty list gives 0.
  for (auto [list, largest] : lists) EXPECT_EQ(CLogDia::GetLargestValue(list), largest) << list;
}

// Eleven labels from 0.02 to 60 at height 260 are always made, and labels beyond 60 are appended
// at height 250. "100" appears at a maximum of exactly 100, while "600" appears at 620 but not at
// 600.
TEST(LogDia, StandardAxisLabelsGrowWithTheMaximum) {
  const std::pair<double, std::vector<std::string>> cases[] = {
      {100, {"100"}}, {360, {"100", "200"}}, {620, {"100", "200", "600"}}, {600, {"100", "200"}}, {90, {}}};
  for (const auto& [maximum, beyond] : cases) {
    CLogDia dia;
    dia.CreateStandardAxis(Parameter(0.02, maximum));
    ASSERT_EQ(dia.GetLabelCount(), 11 + static_cast<int>(beyond.size())) << maximum;
    EXPECT_EQ(dia.GetLabel(0).text, "0.02");
    EXPECT_EQ(dia.GetLabel(10).text, "60");
    EXPECT_EQ(dia.GetLabel(10).height, 260);
    for (size_t i = 0; i < beyond.size(); ++i) {
      EXPECT_EQ(dia.GetLabel(11 + static_cast<int>(i)).text, beyond[i]) << maximum;
      EXPECT_EQ(dia.GetLabel(11 + static_cast<int>(i)).height, 250);
    }
  }
}

// The label list is capped at kMaxLabels. 101 calls leave kMaxLabels labels and show no message
// box.
TEST(LogDia, LabelsAndMarksOnlyBetweenCreateAndDrawing) {
  ScriptedMessageBoxes boxes;
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  for (int i = 0; i < 101; ++i) dia.SetXAchsenWert(1, "1", "Arial", 260, 150, kLabelBottom, 1, 0);
  EXPECT_EQ(dia.GetLabelCount(), CLogDia::kMaxLabels);
  EXPECT_TRUE(boxes.shown().empty());  // the 101st is dropped silently

  CLogDia drawn;
  drawn.Create(Parameter(0.02, 100));
  drawn.SetXAchsenWert(1, "1", "Arial", 260, 150, kLabelBottom, 1, 0);
  drawn.SetDreieck(2, 50, 1, 200, 0);
  // Drawing ends the creation phase. Afterwards IsCreated is false, the new label and mark are
  // each refused with a stop message box, and SetDreieck returns the unchanged count 1.
  DrawOnImage(drawn);
  EXPECT_FALSE(drawn.IsCreated());
  drawn.SetXAchsenWert(2, "2", "Arial", 260, 150, kLabelBottom, 1, 0);
  EXPECT_EQ(drawn.SetDreieck(4, 50, 1, 200, 0), 1);
  EXPECT_EQ(drawn.GetLabelCount(), 1);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text,
            "CLogDia\n\nWARNUNG:\nSetXAchsenWert() darf nur NACH Create() \nund VOR zeichnen() aufgerufen werden");
  EXPECT_EQ(boxes.shown()[1].text,
            "CLogDia\n\nWARNUNG:\nSetDreieck() darf nur NACH Create() \nund VOR zeichnen() aufgerufen werden");
  EXPECT_EQ(boxes.shown()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONSTOP));
  // A new Create empties both lists and opens the diagram for labels and marks again.
  drawn.Create(Parameter(0.02, 100));
  EXPECT_EQ(drawn.GetLabelCount(), 0);
  EXPECT_EQ(drawn.GetTriangleCount(), 0);
}

TEST(LogDia, MarksFromTheSieveRequirementsOfTheMaterial) {
  struct Mark {
    double y;
    int direction;
    int open;
    int group;
  };
  // Items read as sieve|code|text|flag|flag|flag|||x|group, as the cases show. A 1 in the fourth
  // field or an x in the eighth leaves the item out. A 1 in the fifth means residue, a 0 in the
  // sixth gives an open mark, and the ninth is the group.
  struct Case {
    const char* item;
    std::vector<Mark> marks;
  } cases[] = {
      {"2|10-30|2 mm|0|0|1|||0", {{10, 1, 0, 0}, {30, 0, 0, 0}}},
      {"2|10-30|2 mm|0|1|1|||0", {{90, 0, 0, 0}, {70, 1, 0, 0}}},  // residue
      {"2|50_GE|2 mm|0|0|1|||3", {{50, 1, 0, 3}}},
      {"2|85_LE|2 mm|0|0|0|||1", {{85, 0, 1, 1}}},                 // open
      {"2|20_LT|2 mm|0|0|1|||-3", {{20, 0, 0, 0}}},                // a negative group is 0
      {"2|10_GE|2 mm|0|1|1|||0", {{90, 0, 0, 0}}},                 // residue flips the direction
      {"2|2,5-7,5|2 mm|0|0|1|||0", {{2.5, 1, 0, 0}, {7.5, 0, 0, 0}}},
      {"2|10-30|2 mm|1|0|1|||0", {}},                              // not drawn
      {"2|10-30|2 mm|0|0|1||x|0", {}},                             // not drawn either
      {"2||2 mm|0|0|1|||0", {}},                                   // no value: no mark at 0 %
      {"2|#|2 mm|0|0|1|||0", {}},
      {"2|--|2 mm|0|0|1|||0", {}},
      {"", {}},
  };
  // A range gives a lower limit (direction 1), then an upper one (direction 0). On the residue
  // each value becomes 100 minus itself and the directions turn, so 10-30 gives 90 (direction 0)
  // and 70 (direction 1).
  for (const Case& c : cases) {
    CLogDia dia;
    dia.Create(Parameter(0.02, 100));
    CMaterialAnforderung req = Requirements(c.item, "");
    dia.SetDreieckeFromAnforderung(req);
    ASSERT_EQ(dia.GetTriangleCount(), static_cast<int>(c.marks.size())) << c.item;
    for (size_t i = 0; i < c.marks.size(); ++i) {
      const LogDiaTriangle& t = dia.GetTriangle(static_cast<int>(i));
      EXPECT_EQ(t.x, 2.0) << c.item;
      EXPECT_DOUBLE_EQ(t.y, c.marks[i].y) << c.item;
      EXPECT_EQ(t.direction, c.marks[i].direction) << c.item;
      EXPECT_EQ(t.open, c.marks[i].open) << c.item;
      EXPECT_EQ(t.group, c.marks[i].group) << c.item;
      // Every mark made from a requirement gets size 200.
      EXPECT_EQ(t.size, 200);
    }
  }
}

TEST(LogDia, NamedTriangleGroupsMakeTheChartLower) {
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  CMaterialAnforderung req = Requirements("2|10-30|2 mm|0|0|1|||1", "|Linie 1||Linie 3|Linie 4||");
  dia.SetDreieckeFromAnforderung(req);
  // Three names in the group string lower the chart by 150, 50 for each name. Two names in the PDF
  // suite lower it by 100.
  EXPECT_EQ(dia.GetParameter().height, 6800 - 150);
  EXPECT_EQ(dia.GetYPos(0), -6650);
  EXPECT_EQ(dia.GetGroupNames(), "|Linie 1||Linie 3|Linie 4||");
  dia.Create(Parameter(0.02, 100));
  EXPECT_EQ(dia.GetGroupNames(), "");  // a new chart starts without the old legend
}

// ---- drawing, checked in an image

class LogDiaImage : public ::testing::Test {
 protected:
  // The hook runs after zeichnen on the same context, so the curves and points drawn there use the
  // origin zeichnen set. The black pen selected first is the one zeichnen finds.
  static QImage Draw(CLogDia& dia, const std::function<void(DrawContext&)>& after = {}) {
    dia.SetChartPens(chartfixtures::ColourfulPens());
    return RenderImage([&](DrawContext& dc) {
      dc.SelectPen(Pen{PS_SOLID, 0, RGB(0, 0, 0)});
      dia.zeichnen(dc);
      if (after) after(dc);
    });
  }
  // Colours the image checks look for, as the colourful pens draw them.
  static constexpr ColorRef kGrid = RGB(190, 190, 190);
  static constexpr ColorRef kTriangle = RGB(255, 140, 0);
  static constexpr ColorRef kGroup1 = RGB(128, 0, 128);
  static constexpr ColorRef kTarget = RGB(0, 0, 255);
  static constexpr ColorRef kPlant = RGB(230, 0, 230);
};

TEST_F(LogDiaImage, VerticalGridAtEveryWholeStepOfEachDecade) {
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  const QImage image = Draw(dia);
  const int y = kTop - 3000 - 50;  // between two horizontal lines
  // Lines stand at each whole step of a decade (0.02, 0.03 … 0.09, then 0.1, 0.2 …) and at 100,
  // but not at halves such as 0.025 or 15.
  for (double size : {0.02, 0.03, 0.09, 0.1, 0.2, 0.5, 0.9, 1.0, 2.0, 7.0, 10.0, 40.0, 90.0, 100.0})
    EXPECT_TRUE(HasColourNear(image, dia.GetXPos(size, true), y, kGrid, 1)) << size;
  for (double size : {0.025, 0.15, 1.5, 15.0, 95.0})
    EXPECT_FALSE(HasColourNear(image, dia.GetXPos(size, true), y, kGrid, 1)) << size;
}

TEST_F(LogDiaImage, TrianglesPointAtTheirLimitsAndGroupsAreJoined) {
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  dia.SetDreieck(2, 40, 1, 200, 0);           // lower limit: base below the tip
  dia.SetDreieck(2, 80, 0, 200, 0);           // upper limit: base above
  dia.SetDreieck(20, 60, 1, 200, 0, 1, 0);    // open: an outline only
  dia.SetDreieck(0.01, 50, 1, 200, 0, 0, 1);  // left of the axis: not drawn, not joined
  dia.SetDreieck(1, 50, 1, 200, 0, 0, 1);
  dia.SetDreieck(10, 70, 1, 200, 0, 0, 1);
  const QImage image = Draw(dia);
  // at gives the page coordinates of a size and a percent.
  auto at = [&](double x, double y) { return Point{dia.GetXPos(x, true), dia.GetYPos(y, true)}; };
  const Point lower = at(2, 40), upper = at(2, 80), open = at(20, 60);
  // A filled mark with direction 1 has its base body 100 to 160 below the tip and nothing 60 to
  // 160 above it. Direction 0 is the mirror image.
  EXPECT_GT(CountColour(image, Rect{lower.x - 30, lower.y - 100, lower.x + 30, lower.y - 160}, kTriangle), 20);
  EXPECT_EQ(CountColour(image, Rect{lower.x - 30, lower.y + 60, lower.x + 30, lower.y + 160}, kTriangle), 0);
  EXPECT_GT(CountColour(image, Rect{upper.x - 30, upper.y + 100, upper.x + 30, upper.y + 160}, kTriangle), 20);
  EXPECT_EQ(CountColour(image, Rect{upper.x - 30, upper.y - 60, upper.x + 30, upper.y - 160}, kTriangle), 0);
  // A 40-wide strip inside the open mark, where a filled mark has its body, stays empty, so only
  // the outline is drawn.
  EXPECT_TRUE(HasColourNear(image, open.x, open.y, kTriangle, 1));
  EXPECT_EQ(CountColour(image, Rect{open.x - 20, open.y - 110, open.x + 20, open.y - 150}, kTriangle), 0);

  const Point a = at(1, 50), b = at(10, 70);
  // Image pixels are page units divided by 10 with y negated, so the centre pixel of the group-1
  // mark at 1 mm and 50 % must itself be purple.
  EXPECT_EQ(image.pixel(a.x / 10, -a.y / 10) & 0xFFFFFF, qRgb(128, 0, 128) & 0xFFFFFF);  // filled circle
  EXPECT_TRUE(HasColourNear(image, (a.x + b.x) / 2, (a.y + b.y) / 2, kGroup1));
  // Nothing in group colour lies left of the axis: the 0.01 mm mark is neither drawn nor joined to
  // the 1 mm one.
  EXPECT_EQ(CountColour(image, Rect{0, kTop + 500, kLeft - 110, kTop - 7000}, kGroup1), 0);
}

TEST_F(LogDiaImage, TargetCurvesSkipSizesWithoutPlaceAndCountEveryCurve) {
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  int curves = 0;
  const QImage image = Draw(dia, [&](DrawContext& dc) {
    // The points at 0 and -1 mm have no place and are skipped. The second curve has a single point
    // and draws nothing, but it still counts, so 2 is returned.
    curves = dia.DrawSollkurven(dc, "{0;0;-1}{-1;5;-1}{2;50;-1}{8;80;-1}|0|U|{5;5;-1}|1|O|", 0, 0);
  });
  EXPECT_EQ(curves, 2);
  const Point from{dia.GetXPos(2, true), dia.GetYPos(50, true)}, to{dia.GetXPos(8, true), dia.GetYPos(80, true)};
  EXPECT_TRUE(HasColourNear(image, (from.x + to.x) / 2, (from.y + to.y) / 2, kTarget));
  // No blue lies left of the 2 mm point, so the skipped points do not pull the curve towards the
  // left edge.
  EXPECT_EQ(CountColour(image, Rect{0, kTop + 500, from.x - 50, kTop - 7500}, kTarget), 0);
}

TEST_F(LogDiaImage, ASmoothTargetCurveBeyondTheSplinesLimitIsReportedAndLeftOut) {
  // Static because the capture-free handler can reach only static storage. It is reset because it
  // keeps its value between runs.
  static int reported = 0;
  reported = 0;
  const kurve::CheckHandler old = kurve::SetCheckHandler([](const char*, const char*, int) { ++reported; });
  std::string points;
  // One point more than CSplineMonoton::kMaxPoints, at sizes from 0.05 in steps of 0.5, and marked
  // smooth with |1|.
  for (int i = 0; i <= CSplineMonoton::kMaxPoints; ++i)
    points += "{" + std::to_string(0.05 + i * 0.5) + ";" + std::to_string(i * 0.9) + ";-1}";
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  int curves = 0;
  const QImage image = Draw(dia, [&](DrawContext& dc) {
    curves = dia.DrawSollkurven(dc, points + "|1|U|{1;10;-1}{10;90;-1}|0|O|", 0, 0);
  });
  // The old handler is restored before the checks. There is exactly one report for the oversized
  // smooth curve, which still counts, and the straight curve after it is still drawn.
  kurve::SetCheckHandler(old);
  EXPECT_EQ(curves, 2);
  EXPECT_EQ(reported, 1);
  const Point m{(dia.GetXPos(1, true) + dia.GetXPos(10, true)) / 2, (dia.GetYPos(10, true) + dia.GetYPos(90, true)) / 2};
  EXPECT_TRUE(HasColourNear(image, m.x, m.y, kTarget));
}

TEST_F(LogDiaImage, PlantPointsJoinOnlyPointsOnTheChart) {
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  CPunktListe points;
  // ParseString reads size and percent pairs separated by @. 0.001 mm lies left of the axis start
  // at 0.02.
  points.ParseString("0.001 10@1 30@10 70");
  CPunktListe single;
  single.ParseString("5 50");
  const QImage image = Draw(dia, [&](DrawContext& dc) {
    dia.DrawPunkte(dc, points, 70);
    dia.DrawPunkte(dc, single, 70);
  });
  const Point a{dia.GetXPos(1, true), dia.GetYPos(30, true)}, b{dia.GetXPos(10, true), dia.GetYPos(70, true)};
  // The 1 mm point has its mark and its line to 10 mm, but nothing runs left of 1 mm towards the
  // point that lies off the axis.
  EXPECT_TRUE(HasColourNear(image, a.x + 70, a.y, kPlant));
  EXPECT_TRUE(HasColourNear(image, (a.x + b.x) / 2, (a.y + b.y) / 2, kPlant));
  EXPECT_EQ(CountColour(image, Rect{0, kTop + 500, a.x - 100, kTop - 7500}, kPlant), 0);
  const Point s{dia.GetXPos(5, true), dia.GetYPos(50, true)};
  // A list of a single point draws nothing at all, not even its mark.
  EXPECT_EQ(CountColour(image, Rect{s.x - 100, s.y + 100, s.x + 100, s.y - 100}, kPlant), 0);
}

TEST_F(LogDiaImage, AnAxisWithoutExtentStillDrawsItsPercentScale) {
  ScriptedMessageBoxes boxes;
  // None of these pairs gives a usable log extent: a maximum of 0, a minimum of 0, or both equal.
  // No target curve or triangle is drawn and no message box is shown. DrawSollkurven still counts
  // the curve, and the grid line at 50 % (kTop - 3400) is drawn.
  for (auto [minimum, maximum] : {std::pair{0.02, 0.0}, std::pair{0.0, 100.0}, std::pair{5.0, 5.0}}) {
    CLogDia dia;
    dia.CreateStandardAxis(Parameter(minimum, maximum));
    dia.SetDreieck(2, 50, 1, 200, 0);
    int curves = 0;
    const QImage image = Draw(dia, [&](DrawContext& dc) {
      curves = dia.DrawSollkurven(dc, "{1;10;-1}{10;90;-1}|0|U|", 0, 0);
    });
    EXPECT_EQ(curves, 1);
    EXPECT_EQ(CountColour(image, Rect{0, 0, 21000, -12000}, kTarget), 0);
    EXPECT_EQ(CountColour(image, Rect{0, 0, 21000, -12000}, kTriangle), 0);
    // The eleven lines of the percent scale are there.
    EXPECT_TRUE(HasColourNear(image, kLeft + 6000, kTop - 3400, kGrid, 1)) << minimum << ".." << maximum;
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// ---- texts, checked in a PDF

class LogDiaPdf : public ::testing::Test {
 protected:
  // The suite's one diagram has the soil band switched on and two named groups, so its height is
  // 6800 - 100. All tests of the suite read this one PDF.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    dia_ = new CLogDia;
    CLogDiaParameter par = Parameter(0.02, 100);
    par.soilBand = 1;
    dia_->CreateStandardAxis(par);
    CMaterialAnforderung req = Requirements("2|10-30|2 mm|0|0|1|||1", "|Linie Eins|Linie Zwei||||");
    dia_->SetDreieckeFromAnforderung(req);
    RenderPdf(*folder_ / "logdia.pdf", [](DrawContext& dc) { dia_->zeichnen(dc); });
    pdf_ = new pdftest::PdfText(pdftest::ReadPdf(*folder_ / "logdia.pdf"));
  }
  static void TearDownTestSuite() {
    delete pdf_;
    delete dia_;
    delete folder_;
  }
  // The height as the diagram reports it after the groups have lowered it.
  static int Height() { return dia_->GetParameter().height; }
  static TempFolder* folder_;
  static CLogDia* dia_;
  static pdftest::PdfText* pdf_;
};
TempFolder* LogDiaPdf::folder_ = nullptr;
CLogDia* LogDiaPdf::dia_ = nullptr;
pdftest::PdfText* LogDiaPdf::pdf_ = nullptr;

// Tolerance in page units for PDF word positions.
constexpr double kTol = 20;

TEST_F(LogDiaPdf, PercentLabelsLeftOfTheAxisCentredOnTheirLines) {
  EXPECT_EQ(Height(), 6800 - 100);
  for (int b = 0; b <= 10; ++b) {
    const std::string text = std::to_string(100 - 10 * b);
    // The labels step by 670, so "50" is centred at kTop - 3350, with its right edge at kLeft -
    // 200.
    const double y = kTop - b * Height() / 10;
    const pdftest::Word* w = NearestWord(*pdf_, text, kLeft - 400, y);
    ASSERT_TRUE(w) << text;
    EXPECT_NEAR(w->right, kLeft - 200, kTol) << text;
    EXPECT_NEAR(w->CentreY(), y, kTol) << text;
  }
}

TEST_F(LogDiaPdf, SieveSizesBelowTheAxisAtTheirPositions) {
  const int bottom = kTop - Height();
  for (const char* text : {"0.02", "0.06", "0.1", "0.2", "0.6", "1", "2", "6", "10", "20", "60", "100"}) {
    // Sieve labels are centred on their positions, with their top 150 below the lowered bottom.
    const double x = dia_->GetXPos(std::atof(text), true);
    const pdftest::Word* w = NearestWord(*pdf_, text, x, bottom - 300);
    ASSERT_TRUE(w) << text;
    EXPECT_NEAR(w->CentreX(), x, kTol) << text;
    EXPECT_NEAR(w->top, bottom - 150, kTol) << text;
  }
}

TEST_F(LogDiaPdf, TitlesAndLegend) {
  const int bottom = kTop - Height();
  const pdftest::Word* x1 = pdf_->Find("Korndurchmesser");
  const pdftest::Word* x2 = pdf_->Find("[mm]");
  ASSERT_TRUE(x1 && x2);
  // kLeft + 6000 is the centre of the 12000 width.
  EXPECT_NEAR((x1->left + x2->right) / 2, kLeft + 6000, kTol);
  EXPECT_NEAR(x1->top, bottom - 500, kTol);
  // The y title reads down the page, centred on the chart, clear of the labels.
  const pdftest::Word* y1 = pdf_->Find("Siebdurchgang");
  ASSERT_TRUE(y1);
  // A word that reads down the page is taller than it is wide; three times is the threshold used
  // here.
  EXPECT_GT(y1->top - y1->bottom, 3 * (y1->right - y1->left));
  EXPECT_NEAR(y1->right, kLeft - 600, kTol);
  const pdftest::Word* label = NearestWord(*pdf_, "100", kLeft - 400, kTop);
  ASSERT_TRUE(label);
  EXPECT_LT(y1->right, label->left);
  EXPECT_GT(y1->top, kTop - Height() / 2);
  // Legend: one entry per named group, below the x title.
  const pdftest::Word* eins = pdf_->Find("Eins");
  const pdftest::Word* zwei = pdf_->Find("Zwei");
  ASSERT_TRUE(eins && zwei);
  EXPECT_EQ(CountWords(*pdf_, "Linie"), 2);
  // The legend baseline lies 500 below the x title's top, which is itself 500 below the bottom,
  // plus another 150: bottom - 1150.
  EXPECT_NEAR(eins->bottom, bottom - 500 - 500 - 150, kTol);
  EXPECT_GT(zwei->left, eins->right);
  const pdftest::Word* first = NearestWord(*pdf_, "Linie", kLeft + 100 + 600, bottom - 1150, 1000);
  ASSERT_TRUE(first);
  // The first "Linie" starts at kLeft - 500 + 600, which is kLeft + 100.
  EXPECT_NEAR(first->left, kLeft - 500 + 600, kTol);
}

TEST_F(LogDiaPdf, SoilFractionBandAboveTheChart) {
  // The band's texts stand above kTop at heights built from d, c and b: the upper row, "Siebkorn",
  // at 1150 and the lower row at 700. Each text is centred between the sizes its fraction spans.
  const int d = 300, c = 400, b = 450;
  struct Band {
    const char* text;
    double from, to;
    int baseline;
  } texts[] = {{"Siebkorn", 0.06, 100, d + c + b}, {"Sand", 0.06, 2, d + c}, {"Kies", 2, 60, d + c},
               {"Schluff", 0.002, 0.06, d + c},   {"Steine", 60, 100, d + c}};
  for (const Band& t : texts) {
    const double x = (dia_->GetXPos(t.from, true) + dia_->GetXPos(t.to, true)) / 2.0;
    const pdftest::Word* w = NearestWord(*pdf_, t.text, x, kTop + t.baseline + 150);
    ASSERT_TRUE(w) << t.text;
    EXPECT_NEAR(w->CentreX(), x, kTol) << t.text;
    EXPECT_NEAR(w->bottom, kTop + t.baseline, kTol) << t.text;
  }
  EXPECT_EQ(CountWords(*pdf_, "Fein-"), 3);  // sand, gravel and the silt of the fine part
}

}  // namespace

namespace {

TEST(LogDiaText, LabelsRunningDownStartAtTheirTickAndAreCentredOnIt) {
  TempFolder folder;
  CLogDia dia;
  dia.Create(Parameter(0.02, 100));
  // kLabelTopAndBottom draws the label both below and above the chart. Each copy reads down the
  // page, is centred on 1 mm and starts 150 from the chart edge.
  dia.SetXAchsenWert(1, "Unten", "Arial", 260, 150, kLabelTopAndBottom, 0, 0);
  RenderPdf(folder / "down.pdf", [&](DrawContext& dc) { dia.zeichnen(dc); });
  const pdftest::PdfText pdf = pdftest::ReadPdf(folder / "down.pdf");
  // There are no groups here, so the chart's bottom is kTop - 6800.
  const int p = dia.GetXPos(1, true);
  const pdftest::Word* below = NearestWord(pdf, "Unten", p, kTop - 6800 - 500, 600);
  const pdftest::Word* above = NearestWord(pdf, "Unten", p, kTop + 500, 600);
  ASSERT_TRUE(below && above);
  for (const pdftest::Word* w : {below, above}) {
    EXPECT_GT(w->top - w->bottom, 2 * (w->right - w->left));  // reads down the page
    EXPECT_NEAR(w->CentreX(), p, kTol);
  }
  EXPECT_NEAR(below->top, kTop - 6800 - 150, kTol);
  EXPECT_NEAR(above->bottom, kTop + 150, kTol);
}

// A code's marks reach the chart at their sieve with size 200 and style 0.
TEST(LogDia, RequirementCodeMarksItsSieve) {
  CLogDia dia;
  // Create without parameters is enough for adding marks; no position is read in this test.
  dia.Create();
  dia.AddRequirementTriangles(2.0, "5-10_R");
  ASSERT_EQ(dia.GetTriangleCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(dia.GetTriangle(i).x, 2.0);
    EXPECT_EQ(dia.GetTriangle(i).size, 200);
    EXPECT_EQ(dia.GetTriangle(i).style, 0);
  }
  // "5-10" on the residue: the mark at 100 - 5 = 95 comes first, and the second one, at 90 from
  // the 10, has direction 1.
  EXPECT_EQ(dia.GetTriangle(0).y, 95.0);
  EXPECT_EQ(dia.GetTriangle(1).direction, 1);
}

// The marks of a code point the same way whether the code comes from the
// material's sieve requirements or from a row of the requirement string; on
// the residue (the item's flag there, "_R" in the row's code) both turn.
TEST(LogDia, EveryRelationMarksOneWayFromBothSources) {
  // Each relation code is tried on and off the residue. Both diagrams must give the same number of
  // marks, with the same y and the same direction in the same order.
  for (const char* code : {"15_LE", "15_LT", "15_GE", "15_GT", "100_EQ", "10-30"}) {
    for (bool residue : {false, true}) {
      SCOPED_TRACE(std::string(code) + (residue ? " on the residue" : ""));
      CLogDia material;
      material.Create(Parameter(0.02, 100));
      CMaterialAnforderung req = Requirements(std::string("2|") + code + "|2 mm|0|" + (residue ? "1" : "0") + "|1|||0", "");
      material.SetDreieckeFromAnforderung(req);
      CLogDia row;
      row.Create(Parameter(0.02, 100));
      row.AddRequirementTriangles(2.0, std::string(code) + (residue ? "_R" : ""));
      ASSERT_EQ(material.GetTriangleCount(), row.GetTriangleCount());
      for (int i = 0; i < row.GetTriangleCount(); ++i) {
        EXPECT_DOUBLE_EQ(material.GetTriangle(i).y, row.GetTriangle(i).y);
        EXPECT_EQ(material.GetTriangle(i).direction, row.GetTriangle(i).direction);
      }
    }
  }
}

TEST(LogDia, KeepsAtMostHundredMarksAndWarnsBeforeCreate) {
  platform::ScriptedMessageBoxes boxes;
  CLogDia dia;
  // Before Create the mark is refused with the same stop warning that SetDreieck shows.
  dia.AddRequirementTriangles(1.0, "5_LE");
  EXPECT_EQ(dia.GetTriangleCount(), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "CLogDia\n\nWARNUNG:\nSetDreieck() darf nur NACH Create() \nund VOR zeichnen() aufgerufen werden");
  EXPECT_EQ(boxes.shown()[0].flags & platform::MB_ICONMASK, static_cast<unsigned>(platform::MB_ICONSTOP));

  dia.Create();
  // "0-5" adds two marks per call, so 120 are asked for in all and capped at kMaxTriangles. A
  // further SetDreieck returns the unchanged count.
  for (int i = 0; i < 60; ++i) dia.AddRequirementTriangles(1.0, "0-5");
  EXPECT_EQ(dia.GetTriangleCount(), CLogDia::kMaxTriangles);
  EXPECT_EQ(dia.SetDreieck(1.0, 1.0, 0, 200, 0), CLogDia::kMaxTriangles);
  // Create clears the full list of marks.
  dia.Create();
  EXPECT_EQ(dia.GetTriangleCount(), 0);
}

}  // namespace
