/*
 * Computes the grading characteristics of a sieve curve. The sieve sizes and passings become
 * support points in the coordinates of the chart frame, where ChartMapping puts the sizes on a
 * logarithmic axis. A monotone polygon or spline through them is then read for the sizes at the
 * kPercents passings and for the passings at four fixed sizes. From these Compute derives
 * uniformity, curvature, two permeability figures, a soil group and the fraction shares, each with
 * a display text. Compute starts with Reset, so whatever is not reached stays kNotDetermined and
 * "-". AddLines then turns the texts into "label|value" lines.
 */
#include "charts/gradingcharacteristics.h"

#include <cmath>

#include "_common_/kurve/polygonmonoton.h"
#include "_common_/kurve/splinemonoton.h"
#include "i18n/translation.h"
#include "platform/numbers.h"

namespace {

// Maps sieve sizes and percentages to positions of the chart frame and back.
class ChartMapping {
 public:
  // A frame with a non-positive or non-finite bound, or with xMaximum not above xMinimum, is
  // replaced by a default GradingChartFrame, so none of the caller's bad values reaches the
  // logarithms and divisions below.
  explicit ChartMapping(const GradingChartFrame& frame) {
    const bool usable = frame.xMinimum > 0 && frame.xMaximum > frame.xMinimum && frame.width > 0 &&
                        frame.height > 0 && std::isfinite(frame.xMaximum) &&
                        std::isfinite(frame.width) && std::isfinite(frame.height);
    const GradingChartFrame& f = usable ? frame : GradingChartFrame{};
    m_lgMinimum = std::log10(f.xMinimum);
    // Example: xMinimum 0.001, xMaximum 100 and width 5000 span 5 decades, which gives 1000 per
    // decade; XPos(1) is then (0 + 3) * 1000 = 3000.
    m_perDecade = f.width / (std::log10(f.xMaximum) - m_lgMinimum);
    m_perPercent = f.height / 100.0;
  }
  // XPos and Size are inverses on the log axis; YPos and Percent scale linearly, with 100 % at the
  // frame height.
  double XPos(double size) const { return (std::log10(size) - m_lgMinimum) * m_perDecade; }
  double Size(double xPos) const { return std::pow(10.0, m_lgMinimum + xPos / m_perDecade); }
  double YPos(double percent) const { return percent * m_perPercent; }
  double Percent(double yPos) const { return yPos / m_perPercent; }

 private:
  double m_lgMinimum = 0.0;
  double m_perDecade = 1.0;
  double m_perPercent = 1.0;
};

// Any negative value counts as undetermined.
bool Determined(double value) { return value >= 0.0; }

// The value with its decimals, "-" when it is undetermined.
std::string FormatShare(double value, int decimals) {
  // Adding 0.0 turns a negative zero into +0.0, so it is printed without a minus sign.
  return Determined(value) ? platform::FormatFixed(value + 0.0, decimals) : std::string("-");
}

// A linear search; -1 for a percent that is not in kPercents, for which D and DText answer
// undetermined and "-".
int PercentIndex(int percent) {
  for (size_t i = 0; i < CKornKennwerte::kPercents.size(); ++i)
    if (CKornKennwerte::kPercents[i] == percent) return static_cast<int>(i);
  return -1;
}

}  // namespace

void CKornKennwerte::Reset() {
  d.fill(kNotDetermined);
  dText.fill("-");
  passing0002 = passing0063 = passing2 = passing63 = kNotDetermined;
  uniformity = curvature = kTalmer = kHazen = kNotDetermined;
  clay = silt = sand = gravel = stones = kNotDetermined;
  uniformityText = curvatureText = kTalmerText = kHazenText = "-";
  fineFractionsText = "-/-/-";
  coarseFractionsText = "-/-";
  soilGroup = "-";
}

double CKornKennwerte::D(int percent) const {
  int i = PercentIndex(percent);
  return i < 0 ? kNotDetermined : d[static_cast<size_t>(i)];
}

const std::string& CKornKennwerte::DText(int percent) const {
  // Static, so that the reference returned for an unknown percent stays valid.
  static const std::string none = "-";
  int i = PercentIndex(percent);
  return i < 0 ? none : dText[static_cast<size_t>(i)];
}

void CKornKennwerte::Compute(const std::vector<SievePassing>& points, bool smooth, int decimals,
                             const GradingChartFrame& frame) {
  Reset();
  const ChartMapping map(frame);

  // Sizes of 0 or below have no place on a logarithmic axis (the pan).
  CPunktListe support;
  // Points with a non-finite value, a size of 0 or less, or a passing outside 0..100 are dropped
  // before fitting.
  for (const SievePassing& p : points) {
    if (!std::isfinite(p.size) || !std::isfinite(p.passing) || p.size <= 0.0 || p.passing < 0.0 ||
        p.passing > 100.0)
      continue;
    support.Add(map.XPos(p.size), map.YPos(p.passing));
  }
  CPolygonMonoton polygon;
  CSplineMonoton spline;
  // Both curve objects live for the whole of Compute, so the reference stays valid; smooth picks
  // the spline.
  CKurve& curve = smooth ? static_cast<CKurve&>(spline) : static_cast<CKurve&>(polygon);
  if (support.GetAnz() < 2) return;  // no curve: everything stays undetermined
  curve.Create(20, support);

  for (size_t i = 0; i < kPercents.size(); ++i) {
    double x = 0.0;
    // When the curve never reaches this percentage, GetXAtY fails and that d stays undetermined.
    if (curve.GetXAtY(map.YPos(kPercents[i]), x)) d[i] = map.Size(x);
  }

  // A size above the curve, once a smaller size lay on it, passes whole.
  struct Lookup {
    double size;
    double* passing;
  };
  // The sizes must stay in ascending order for found to work. Example: a curve from 0.1 to 20 mm
  // leaves 0.002 and 0.063 undetermined, reads 2 mm off the curve and sets 63 mm to 100.
  const Lookup lookups[] = {{0.002, &passing0002}, {0.063, &passing0063}, {2.0, &passing2}, {63.0, &passing63}};
  bool found = false;
  for (const Lookup& l : lookups) {
    double y = 0.0;
    if (curve.GetYAtX(map.XPos(l.size), y)) {
      *l.passing = map.Percent(y);
      found = true;
    } else if (found) {
      *l.passing = 100.0;
    }
  }

  for (size_t i = 0; i < kPercents.size(); ++i) {
    if (!Determined(d[i])) continue;
    d[i] = platform::RoundToDecimals(d[i], 3);
    // A size that rounds to 0.001 or less is shown as "-", but its number is kept.
    dText[i] = d[i] <= 0.001 ? "-" : platform::FormatFixed(d[i], 3);
  }
  if (Determined(passing0002)) passing0002 = platform::RoundToDecimals(passing0002, 1);
  if (Determined(passing0063)) passing0063 = platform::RoundToDecimals(passing0063, 1);
  // The fine passings always get one decimal; the 2 mm and 63 mm passings get the caller's
  // decimals.
  if (Determined(passing2)) passing2 = platform::RoundToDecimals(passing2, decimals);
  if (Determined(passing63)) passing63 = platform::RoundToDecimals(passing63, decimals);

  const double d10 = D(10);
  const double d30 = D(30);
  const double d60 = D(60);
  // Example: d10 0.2, d30 0.5 and d60 1.2 give U = 6.0 and Cc = 0.25 / 0.24 = 1.04, which rounds
  // to 1.0.
  if (d10 > 0 && d60 > 0) {
    uniformity = platform::RoundToDecimals(d60 / d10, 1);
    curvature = platform::RoundToDecimals(d30 * d30 / d60 / d10, 1);
    uniformityText = platform::FormatFixed(uniformity, 1);
    curvatureText = platform::FormatFixed(curvature, 1);
    // The coefficient is chosen from the rounded U; below 0.95 there is no Talmer value. With U
    // 6.0 the factor is 0.008, so d10 0.2 gives 0.008 * 0.04 = 3.2e-4.
    if (uniformity >= 0.95) {
      double c = 0.011;
      if (uniformity >= 19.95)
        c = 0.006;
      else if (uniformity > 9.95)
        c = 0.007;
      else if (uniformity > 4.95)
        c = 0.008;
      else if (uniformity > 2.95)
        c = 0.009;
      else if (uniformity > 1.95)
        c = 0.01;
      kTalmer = c * d10 * d10;
      kTalmerText = platform::FormatScientific(kTalmer, 3);
    }
  }
  if (d10 > 0) {
    kHazen = 0.0116 * d10 * d10;
    // For U of 5 or more only the text is replaced; kHazen keeps its number. Example: d10 0.2
    // gives 0.0116 * 0.04 = 4.64e-4.
    kHazenText = uniformity >= 5 ? "- (U >= 5)" : platform::FormatScientific(kHazen, 3);
  }

  if (uniformity > 0 && curvature > 0 && Determined(passing0063) && Determined(passing2)) {
    const double fines = passing0063;
    // The soil is sandy when more than 60 % passes 2 mm. More than 40 % fines leaves the group at
    // "-". Example: U 6.0, Cc 1.0, fines 3 and 70 % through 2 mm give "SW".
    const bool sandy = passing2 > 60;
    const std::string letter = sandy ? "S" : "G";
    if (fines < 5) {
      // Narrowly graded only below 6 (DIN 18196), judged on U as shown.
      if (uniformity < 6)
        soilGroup = letter + "E";
      else if (curvature >= 1 && curvature <= 3)
        soilGroup = letter + "W";
      else
        soilGroup = letter + "I";
    } else if (fines <= 15) {
      soilGroup = sandy ? "SU, ST" : "GU, GT";
    } else if (fines <= 40) {
      soilGroup = sandy ? "SU*, ST*" : "GU*, GT*";
    }
  }

  // A fraction is known when the passings that bound it are; without a clay
  // limit the silt figure is the whole fines content.
  clay = passing0002;
  // Example: passings of 4, 12 and 55 at 0.002, 0.063 and 2 mm, with no 63 mm value, give clay 4,
  // silt 8, sand 43, gravel 45 and stones undetermined.
  if (Determined(passing0063)) silt = Determined(passing0002) ? passing0063 - passing0002 : passing0063;
  if (Determined(passing2) && Determined(passing0063)) sand = passing2 - passing0063;
  if (Determined(passing2)) gravel = (Determined(passing63) ? passing63 : 100.0) - passing2;
  if (Determined(passing63)) stones = 100.0 - passing63;

  // Clay, gravel and stones are shown without decimals; silt and sand with one.
  fineFractionsText = FormatShare(clay, 0) + "/" + FormatShare(silt, 1) + "/" + FormatShare(sand, 1);
  coarseFractionsText = FormatShare(gravel, 0) + "/" + FormatShare(stones, 0);
}

void CKornKennwerte::AddLines(std::vector<std::string>& lines, const std::string& selection) const {
  auto add = [&](const std::string& label, const std::string& value, const std::string& key) {
    std::string line = label + value;
    // The key is matched as a substring of selection; an unmatched entry gets "|0" appended.
    if (selection.find(key) == std::string::npos) line += "|0";
    lines.push_back(line);
  };
  add("U [-]:|", uniformityText, "@U");
  add("Cc [-]:|", curvatureText, "@C");
  add("T/U/S [M.-%]:|", fineFractionsText, "@T/U/S");
  add("G/X [M.-%]:|", coarseFractionsText, "@G/X");
  add("K (Talmer) [m/s]:|", kTalmerText, "@K (Talmer)");
  add("K (Hazen) [m/s]:|", kHazenText, "@K (Hazen)");
  for (size_t i = 0; i < kPercents.size(); ++i) {
    // One line per kPercents entry, for example "d60 [mm]:|" followed by its text.
    const std::string name = "d" + std::to_string(kPercents[i]);
    add(name + " [mm]:|", dText[i], "@" + name);
  }
  add(TranslateString(7244, "Bodengruppe") + ":|", soilGroup, "@Bodengruppe");
}
