// Page A: the requirement tables under the sieve data.
#include "reports/druckseite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "charts/chartpens.h"
#include "charts/dczustand.h"
#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"
#include "reports/dib.h"
#include "reports/drucktabelle.h"
#include "reports/page_common.h"
#include "services/pravikapp.h"
#include "services/settings.h"
#include "services/sysfuncs.h"
#include "services/versioninfo.h"

using platform::DrawContext;
using platform::Font;
using platform::Pen;
using platform::Rect;
using platform::RGB;
using namespace report_detail;

namespace {

// An empty row adds nothing, so no empty braces enter the table and CountBraced's count stays
// right.
void AppendBraced(std::string& table, const std::string& row) {
  if (!row.empty()) table += "{" + row + "}";
}

// Counts tokens until the first empty one. For example, "{a}{b}" gives 2.
int CountBraced(const std::string& table) {
  int n = 0;
  while (!StrGetToken(table, "{", "}", n).empty()) ++n;
  return n;
}

// The label of a requirement row in the printed language: the entry
// dialogs store it in the language they were used in; a label they write in
// German is printed through its text id.
std::string PrintedRowLabel(const std::string& stored) {
  static const struct {
    const char* stored;
    int id;
    const char* german;
    const char* tail;
  } kLabels[] = {
      {"Wassergehalt [%]:", 5180, "Wassergehalt", " [%]:"},
      {"Kornform:", 5204, "Kornform:", ""},
      {"Kornform für [mm]:", 5205, "Kornform für [mm]", ":"},
      {"Kornformkennzahl:", 5206, "Kornformkennzahl", ":"},
      {"Plattigkeitskennzahl [%]:", 5207, "Plattigkeitskennzahl [%]:", ""},
      {"Fließkoeffizient [s]:", 5208, "Fließkoeffizient [s]:", ""},
      {"Rohdichte Fließk. [Mg/m³]:", 5209, "Rohdichte Fließk. [Mg/m³]:", ""},
  };
  // Only an exact match with a stored label is translated. Any other label is printed as stored.
  for (const auto& label : kLabels)
    if (stored == label.stored) return PrintText(label.id, label.german) + label.tail;
  return stored;
}

}  // namespace

int CDruckSeite::DrawRequirementTables(DrawContext& dc, int y) {
  const CVersuch& r = *m_pVersuch;
  const int x = m_Layout[RequirementAnchors].left;
  if (y != 0) m_Layout[RequirementAnchors].top = y;
  y = m_Layout[RequirementAnchors].top;

  // Part 0 is taken as it stands. Parts 2 and 9 to 24 are appended braced when filled.
  std::string first = r.GetValue(4, 0);
  AppendBraced(first, r.GetValue(4, 2));
  for (int part = 9; part <= 24; ++part) AppendBraced(first, r.GetValue(4, part));
  if (!first.empty()) {
    // The header row is drawn only when the first table has rows.
    DrawRequirementRow(dc, x, y, PrintText(6119, "@Siebe [mm]@Ist [%]@Soll [%]@erfüllt@Kategorie"), true);
    const int rows = CountBraced(first);
    // Tables of up to 17 rows step 350. Longer ones step 310, so 18 rows take 5580 instead of
    // 6300.
    const int step = rows <= 17 ? 350 : 310;
    for (int i = 0; i < rows; ++i) {
      y -= step;
      DrawRequirementRow(dc, x, y, StrGetToken(first, "{", "}", i), false);
    }
  }

  std::string second = r.GetValue(4, 1);
  for (const TestKind* kind : KindsIn(KindList::kRequirementTable))
    for (const FieldPart& at : kind->report.tableRows) {
      if (at.field < 0) continue;
      const std::string row = r.GetValue(at.field, at.part);
      // With a unit, the row becomes "name unit:@@value@@". Split at "@", the value lands in part
      // 2 and is printed in the actual-value column.
      if (!kind->report.tableValueUnit) AppendBraced(second, row);
      else if (!row.empty())
        second += "{" + PrintText(kind->name.id, kind->name.german) + kind->report.tableValueUnit + ":@@" + row + "@@}";
    }
  // The second table has no header of its own and always steps 350.
  for (int i = 0, rows = CountBraced(second); i < rows; ++i) {
    y -= 350;
    DrawRequirementRow(dc, x, y, StrGetToken(second, "{", "}", i), false);
  }

  if (!r.GetValue(recordfield::kOrganicMatterText).empty()) {
    y -= 450;
    DrawTextLine(dc, x - 2300, y, PrintText(6120, "Stoffe organ. Urspr.:"));
    DrawTextLine(dc, x + 300, y, r.GetValue(recordfield::kOrganicMatterText));
    if (!r.GetValue(recordfield::kOrganicMatterVerdictText).empty()) {
      y -= 400;
      DrawTextLine(dc, x + 300, y, r.GetValue(recordfield::kOrganicMatterVerdictText));
    }
  }

  // The warning reads the sieving in force.
  const std::string lossPercent = r.GetValue(ActiveSievingField(), 9);
  // The warning appears only for a filled loss that AtofLocale reads as 1.0 or more.
  if (!lossPercent.empty() && AtofLocale(lossPercent) >= 1.0) {
    y -= 400;
    CDCZustand state(dc, platform::TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SelectFont(m_Fonts.serifBold);
    dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    dc.TextOut(x - 2300, y,
               "*** " + PrintText(6121, "Der Siebverlust ist >= 1 M.-%, die Siebung muss wiederholt werden"));
  }
  // Returns a y 450 under the last line drawn.
  return y - 450;
}

void CDruckSeite::DrawRequirementRow(DrawContext& dc, int x, int y, const std::string& row, bool header) {
  platform::DrawStateGuard state(dc, platform::kStateWithFont | platform::kStateBkColor, platform::TRANSPARENT);
  dc.SetTextColor(kBlack);
  std::string parts[6];
  // A row's six "@"-fields are: label, sieve, actual value, required value, fulfilled code and
  // category.
  for (int i = 0; i < 6; ++i) parts[i] = StrGetFieldS(row, "@", i);
  std::string fulfilled = parts[4];
  // "2" prints yes, "1" no, "1a" no with a mark, and "0" nothing. Any other code is printed as it
  // stands.
  if (fulfilled == "2") fulfilled = PrintText(6000, "ja");
  else if (fulfilled == "1") fulfilled = PrintText(6001, "nein");
  else if (fulfilled == "1a") fulfilled = PrintText(6002, "nein !");
  else if (fulfilled == "0") fulfilled.clear();

  dc.SelectFont(m_Fonts.serif);
  dc.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
  // Header labels are printed as given. Row labels go through PrintedRowLabel.
  dc.TextOut(x, y, header ? parts[0] : PrintedRowLabel(parts[0]));

  dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
  // Header rows stay in the serif face throughout.
  if (!header) dc.SelectFont(m_Fonts.text);
  dc.TextOut(x + 800, y, parts[1]);
  // Trailing decimal zeros are trimmed from the actual value unless the label contains "Fließ".
  // For example, "1.50" gives "1.5".
  const std::string actual = parts[0].find("Fließ") == std::string::npos ? TrimDecimalZeros(parts[2]) : parts[2];
  dc.TextOut(x + 2200, y, actual);
  if (header) dc.TextOut(x + 3700, y, parts[3]);
  else DrawRequirementValue(dc, x + 3700, y, parts[3]);
  dc.SelectFont(header ? m_Fonts.serif : m_Fonts.text);
  dc.TextOut(x + 4900, y, fulfilled);

  dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  if (header) dc.TextOut(x + 5400, y, parts[5]);
  else DrawCategoryText(dc, x + 5400, y, parts[5]);
}

std::string SymbolFaceSign(RequirementRelation relation) {
  switch (relation) {
    // These strings are drawn in the symbol face, where they show the relation sign.
    case RequirementRelation::GreaterEqual: return "\u00B3";
    case RequirementRelation::Greater: return ">";
    case RequirementRelation::LessEqual: return "\u00A3";
    case RequirementRelation::Less: return "<";
    // "= 100" shows its number alone; a range and none have no sign.
    case RequirementRelation::Equal:
    case RequirementRelation::Range:
    case RequirementRelation::None: return "";
  }
  return "";
}

void CDruckSeite::DrawRequirementValue(DrawContext& dc, int x, int y, const std::string& required) {
  platform::DrawStateGuard state(dc, platform::kStateWithFont | platform::kStateBkColor);
  // The trailing ".0" is cut before parsing, so "90.0" is shown as "90".
  const ShownRequirement shown = ReadShownRequirement(CutTrailingPointZero(required));
  dc.SelectFont(m_Fonts.text);
  // Without a relation, the stored text is centred unchanged.
  if (shown.relation == RequirementRelation::None) {
    dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    dc.TextOut(x, y, required);
    return;
  }
  // The number starts at x and the sign ends 100 left of it, so they sit on either side of x.
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  dc.TextOut(x, y, shown.number);
  dc.SelectFont(m_Fonts.symbol);
  dc.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
  dc.TextOut(x - 100, y, SymbolFaceSign(shown.relation));
}

void CDruckSeite::DrawCategoryText(DrawContext& dc, int x, int y, const std::string& category) {
  std::string text = category;
  // The mode letters are taken out of the text, one per "@"-piece.
  const std::string modes = ExtractMarkupModes(text);
  StrReplace(text, ",", "");
  for (int i = 0;; ++i) {
    const std::string piece = StrGetFieldS(text, "@", i);
    // An empty piece inside the text is still drawn. The loop ends only past the last field.
    if (piece.empty() && i >= StrCountFieldsS(text, "@")) break;
    const char mode = i < static_cast<int>(modes.size()) ? modes[static_cast<size_t>(i)] : 'n';
    // Mode 't' lowers the piece by 100 and 'h' raises it by 100. Pieces beyond the modes stay on
    // the base line.
    const int pieceY = mode == 't' ? y - 100 : mode == 'h' ? y + 100 : y;
    dc.TextOut(x, pieceY, piece);
    // The next piece starts where this one ends in the current font.
    x += dc.GetTextExtent(piece).cx;
  }
}

void CDruckSeite::DrawTextLine(DrawContext& dc, int x, int y, const std::string& text) {
  CDCZustand state(dc, platform::TRANSPARENT);
  dc.SelectFont(m_Fonts.serif);
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  dc.TextOut(x, y, text);
}
