// The first page of a record: logo and title boxes, header block, remarks and signature.
#include "reports/druckseite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "charts/chartpens.h"
#include "charts/dczustand.h"
#include "i18n/materialterms.h"
#include "i18n/translation.h"
#include "records/requirement.h"
#include "records/strutil.h"
#include "records/versuch.h"
#include "reports/dib.h"
#include "reports/drucktabelle.h"
#include "reports/header_rows.h"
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

// Fills fields from the page-A header lines and pools the text of every standard entry into
// standardLines, wrapped to the room left of the logo box. It returns the block's height as a
// negative number, because y decreases down the page. With no record, both lists are left empty
// and the height is 0. HeaderClearance and DrawHeaderBlock both call it, so the measured height
// and the drawn lines come from the same data.
int CDruckSeite::BuildHeaderFields(std::vector<HeaderField>& fields, std::vector<std::string>& standardLines) const {
  fields.clear();
  standardLines.clear();
  if (!m_pVersuch) return 0;
  const CVersuch& r = *m_pVersuch;
  // Gap entries only add vertical space; their "SPACE" label and value are never printed.
  auto gap = [&fields] { fields.push_back({HeaderField::kGap, "SPACE", "SPACE"}); };
  for (HeaderLine& line : HeaderLines(r, HeaderPage::A)) {
    if (line.gapBefore) gap();
    fields.push_back({line.standard ? HeaderField::kStandard : HeaderField::kText, std::move(line.label),
                      std::move(line.value)});
    if (line.gapAfter) gap();
  }

  // Characters of the fixed-pitch font between the value column and the logo box.
  const int maxChars = static_cast<int>((m_Layout[LogoBox].left - m_Layout[HeaderAnchors].left - 2300) / 1000.0 * 6);
  // Every standard entry feeds one shared list, so wrapping can turn one value into several lines.
  for (const HeaderField& f : fields)
    if (f.kind == HeaderField::kStandard) standardLines.push_back(f.value);
  WrapWords(standardLines, maxChars);

  int height = 0;
  for (const HeaderField& f : fields)
    height -= f.kind == HeaderField::kGap ? 120 : f.kind == HeaderField::kStandard
                                                       ? 330 * static_cast<int>(standardLines.size())
                                                       : 330;
  return height;
}

// Returns how far a block starting at top must move down to clear the header: 0 when top already
// lies at or below the header's end, otherwise the negative distance. Example: anchor top 20000
// and height −1770 give headerEnd 18080; a top of 18500 returns −420, and a top of 17000 returns
// 0.
int CDruckSeite::HeaderClearance(int top) const {
  std::vector<HeaderField> fields;
  std::vector<std::string> standardLines;
  // Where the header block's next line would begin, with a little room.
  const int headerEnd = m_Layout[HeaderAnchors].top + BuildHeaderFields(fields, standardLines) - 150;
  return std::min(0, headerEnd - top);
}

// Draws labels in the serif font at the anchor, with values 2000 units to the right, and returns
// the y just below the last line.
int CDruckSeite::DrawHeaderBlock(DrawContext& dc) {
  const int x = m_Layout[HeaderAnchors].left;
  const int valueX = x + 2000;
  int y = m_Layout[HeaderAnchors].top;
  std::vector<HeaderField> fields;
  std::vector<std::string> standardLines;
  const int height = BuildHeaderFields(fields, standardLines);
  // When record value (18, 8) is "1", nothing is drawn. The returned y is still where the block
  // would end, so the layout below does not shift.
  if (m_pVersuch && m_pVersuch->GetValue(18, 8) == "1") return y + height;

  CDCZustand state(dc, platform::TRANSPARENT);
  dc.SetTextColor(kBlack);
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  for (const HeaderField& f : fields) {
    if (f.kind == HeaderField::kGap) {
      y -= 120;
      continue;
    }
    dc.SelectFont(m_Fonts.serif);
    dc.TextOut(x, y, f.label);
    // Under a standard label, the whole pooled wrapped list is printed in the text font, 330
    // apart. The serif font is selected again for the next label.
    if (f.kind == HeaderField::kStandard) {
      dc.SelectFont(m_Fonts.text);
      for (const std::string& line : standardLines) {
        dc.TextOut(valueX, y, line);
        y -= 330;
      }
    } else {
      dc.TextOut(valueX, y, f.value);
      y -= 330;
    }
  }
  return y;
}

// Centres the title at the box top. The record name goes above the box bottom: track ballast
// records take the marker handling below, and all other records print a heading prefix plus the
// name in the large face.
void CDruckSeite::DrawTitleBox(DrawContext& dc, const std::string& title) {
  CDCZustand state(dc, platform::TRANSPARENT);
  const Rect& box = m_Layout[TitleBox];
  const int centre = (box.left + box.right) / 2;
  dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
  dc.SelectFont(m_Fonts.title);
  dc.SetTextColor(kBlack);
  dc.TextOut(centre, box.top - 30, title);

  bool twoLines = false;
  const std::string name = m_pVersuch ? m_pVersuch->GetValue(18, 0) : std::string();
  if (m_pVersuch && m_pVersuch->IsGleisschotter()) {
    // Only the single-line branch keeps this choice: names under 51 characters get the text face,
    // longer ones the small face. The "*1*" branch always switches to the text face.
    dc.SelectFont(TextCharCount(name) < 51 ? m_Fonts.text : m_Fonts.textSmall);
    const size_t split = name.find("*1*");
    if (split != std::string::npos) {
      dc.SelectFont(m_Fonts.text);
      dc.TextOut(centre, box.bottom + 500, name.substr(0, split));
      // split + 3 skips the three-character marker. Example: "A*1*B" prints "A" at bottom + 500
      // and "B" at bottom + 220.
      dc.TextOut(centre, box.bottom + 220, name.substr(split + 3));
      twoLines = true;
    } else {
      std::string line = name;
      // Each marker cuts the line to its end. The "*3*" search runs on the already shortened text,
      // so "Name*2*x*3*y" prints "Name".
      if (size_t cut = line.find("*2*"); cut != std::string::npos) line.erase(cut);
      if (size_t cut = line.find("*3*"); cut != std::string::npos) line.erase(cut);
      dc.TextOut(centre, box.bottom + 500, line);
    }
  } else {
    dc.SelectFont(m_Fonts.textLarge);
    const std::string prefix = m_pVersuch ? m_pVersuch->GetHeadingPrefix(m_pVersuch->GetValue(basicpart::kSecondKindCode)) : std::string();
    dc.TextOut(centre, box.bottom + 500, prefix + " " + name);
  }

  // The bottom and left edges are drawn as one stroke. With two name lines, the bottom rule drops
  // 200 units so it stays clear of the second line at bottom + 220.
  const int lineY = box.bottom - (twoLines ? 200 : 0);
  dc.MoveTo(box.right, lineY);
  dc.LineTo(box.left, lineY);
  dc.LineTo(box.left, box.top);
}

void CDruckSeite::DrawLogoBox(DrawContext& dc) { ReportSettings().DrawLogoBox(dc, m_Layout[LogoBox], true); }

// The vertical divider at band.left + 11000 is the same offset DrawRemarks uses, less 100, as the
// remark's right limit on other records.
void CDruckSeite::DrawSeparatorLines(DrawContext& dc) {
  const Rect& band = m_Layout[BottomBand];
  dc.MoveTo(band.left, band.top);
  dc.LineTo(band.right, band.top);
  dc.MoveTo(band.left + 11000, band.top);
  dc.LineTo(band.left + 11000, band.bottom);
}

// A non-empty signature bitmap fills the area right of L + 11200 and ends the call. Otherwise a
// caption is printed, bottom-aligned on the signature box, above a line at B + 600.
void CDruckSeite::DrawSignatureBox(DrawContext& dc) {
  CDCZustand state(dc);
  const int L = m_PrintRect.left, R = m_PrintRect.right, B = m_PrintRect.bottom;
  const CDib* signature = m_pVersuch ? m_pVersuch->GetSignatureBitmap() : nullptr;
  if (signature && !signature->IsEmpty()) {
    signature->Draw(dc, Rect{L + 11200, B + 2250, R - 100, B + 50});
    return;
  }
  const Rect& box = m_Layout[SignatureBox];
  dc.SetTextAlign(platform::TA_CENTER | platform::TA_BOTTOM);
  dc.SelectFont(m_Fonts.serif);
  dc.TextOut((L + 11200 + box.right) / 2, box.bottom, PrintText(6136, "Datum / Unterschrift"));
  dc.MoveTo(L + 11200, B + 600);
  dc.LineTo(box.right, B + 600);
}

// Prints the heading, then an optional two-line note chosen by sieving method, then up to six
// lines of the stored remark split at "#CRLF#".
void CDruckSeite::DrawRemarks(DrawContext& dc) {
  if (!m_pVersuch) return;
  CDCZustand state(dc, platform::TRANSPARENT);
  const int x = m_Layout[RemarksAnchors].right;
  const int y0 = m_Layout[RemarksAnchors].bottom;
  dc.SetTextAlign(platform::TA_LEFT | platform::TA_BOTTOM);
  dc.SelectFont(m_Fonts.serif);
  dc.TextOut(x, y0 + 1890, PrintText(6100, "Bemerkung:"));

  dc.SelectFont(m_Fonts.text);
  int y = y0 + 1510;
  const char* second = nullptr;
  const char* first = nullptr;
  // Only codes 2, 3 and 4 add a note. Any other value leaves y at y0 + 1510 for the first remark
  // line.
  switch (PlainAtoi(m_pVersuch->GetSievingMethod())) {
    case 2: first = "Die Korngrößenverteilung wurde gemäß DIN EN 933-1,", second = "Anhang A, ermittelt"; break;
    case 3:
      first = "Die Korngrößenverteilung wurde auf der Grundlage von", second = "zwei Siebungen ermittelt";
      break;
    case 4:
      first = "Die Korngrößenverteilung wurde auf der Grundlage von", second = "drei Siebungen ermittelt";
      break;
    default: break;
  }
  if (first) {
    dc.TextOut(x, y, first);
    dc.TextOut(x, y - 300, second);
    y -= 600;
  }

  // The remark stays in its band: left of the signature, and no line below
  // the band's bottom (the frame, or on track ballast the statement block).
  const bool ballast = m_pVersuch->IsGleisschotter();
  // On ballast records the right edge is 100 units left of the divider at R − 8400 drawn by
  // DrawBallastSignature. On other records it is 100 units left of the divider from
  // DrawSeparatorLines.
  const int rightEdge = ballast ? m_PrintRect.right - 8400 - 100 : m_Layout[BottomBand].left + 11000 - 100;
  const int floor = ballast ? m_Layout[BallastLowerBand].top : y0;
  const std::string remark = m_pVersuch->GetValue(basicpart::kReportRemark);
  // y steps 300 for every field, empty or not, so blank remark lines keep their space. The loop
  // stops at the first line below floor. Example with floor = y0 = 1000: without a note, six lines
  // fit from 2510 to 1010; with a note, lines start at 1910 and only four fit before 710.
  for (int i = 0; i < 6; ++i, y -= 300) {
    if (y < floor) break;
    std::string line = StrGetFieldS(remark, "#CRLF#", i);
    if (line.empty()) continue;
    // Removes one UTF-8 character at a time until the line fits: first the last byte, then any
    // continuation bytes (10xxxxxx), then the lead byte (11xxxxxx). Example: "€" (E2 82 AC) loses
    // AC, then 82, then E2, so no partial character is printed.
    while (!line.empty() && x + dc.GetTextExtent(line).cx > rightEdge) {
      line.pop_back();
      while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) line.pop_back();
      if (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0xC0) line.pop_back();
    }
    dc.TextOut(x, y, line);
  }
}
