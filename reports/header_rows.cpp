/*
 * Builds the header lines of a record's first page from one table of rows, each pairing a value
 * getter with page A's and page X's settings. HeaderLines walks the table in its order, skips the
 * rows the asked page leaves out, calls the getter on the record and copies that page's flags or
 * offsets into a HeaderLine. Page A takes its label from a caption function where one is set, else
 * from PrintText of its id and German text. Page X always labels through its id. The getters are
 * plain function pointers, some of them template instances that each read one basic part.
 */
#include "reports/header_rows.h"

#include "i18n/materialterms.h"
#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/versuch.h"
#include "reports/page_common.h"
#include "services/sysfuncs.h"

namespace report_detail {
namespace {

using Value = std::string (*)(const CVersuch&);

// Page A: the label's text (or the record's own caption), whether the line
// is printed only when filled, gaps, the standard's wrapping.
struct OnPageA {
  int id = 0;  // 0 with no caption: page A does not print the line
  const char* german = "";
  // When set, page A prints this function's result as the label instead of PrintText(id, german),
  // so such a row needs no id.
  Value caption = nullptr;
  bool onlyFilled = false, gapBefore = false, gapAfter = false, standard = false;
};

// Page X: the label's text, its block (0: page X does not print the line),
// the step after it (left block) or the value's offset (right block).
struct OnPageX {
  int id = 0;
  const char* german = "";
  int block = 0, step = 0, valueOffset = 0;
};

struct HeaderRow {
  Value value;
  OnPageA a;
  OnPageX x;
};

// One instance per basic part, so a table row can name a part as a template argument and still be
// a plain function pointer of type Value.
template <basicpart::Part part>
std::string Part(const CVersuch& r) {
  return r.GetValue(part);
}

template <basicpart::Part part>
std::string TimeStamp(const CVersuch& r) {
  // The stored value of the part, passed through FormatTimeStamp.
  return FormatTimeStamp(r.GetValue(part));
}

// Track ballast's kind of test, kept as "in the track".
std::string BallastKind(const CVersuch& r) {
  const std::string kind = r.GetValue(basicpart::kInTrack);
  // Only the codes "0", "1" and "2" are translated. Any other stored text is printed as it stands.
  if (kind == "0") return PrintText(6257, "Eigenüberwachung");
  if (kind == "1") return PrintText(6258, "Baustellenüberw. / Lieferzust.");
  if (kind == "2") return PrintText(6259, "Baustellenüberw. / eingeb.Zust.");
  if (kind == "-1") return {};  // the basic data are not entered yet
  return kind;
}

// The parts of the sampling place that are filled in, without empty ones between.
std::string BallastPlace(const CVersuch& r) {
  std::string place;
  // The parts are taken in kChoiceTextParts order. For example "A", "", "B" give "A, B". A value
  // of only white space is skipped, but a kept value is appended untrimmed.
  for (basicpart::Part part : basicpart::kChoiceTextParts) {
    const std::string value = r.GetValue(part);
    if (!TrimWhite(value).empty()) place += (place.empty() ? "" : ", ") + value;
  }
  return place;
}

std::string Protocol(const CVersuch& r) {
  // The two parts are joined even when empty, so an empty number and year still give " / ".
  return r.GetValue(basicpart::kProtocolNumber) + " / " + r.GetValue(basicpart::kProtocolYear);
}

std::string TestKind(const CVersuch& r) { return MaterialTermText(r.GetPruefart(), true); }
std::string Standard(const CVersuch& r) { return r.GetValue(30, 5); }
std::string BallastStandard(const CVersuch& r) { return r.GetValue(18, 1); }
std::string Info1Caption(const CVersuch& r) {
  // The info label shown for the record (through ShownDefaultText with its default), with a colon
  // appended. Used as page A's caption.
  return ShownDefaultText(r.GetInfo1Label(), kInfo1LabelDefault, true) + ":";
}
std::string Info2Caption(const CVersuch& r) {
  return ShownDefaultText(r.GetInfo2Label(), kInfo2LabelDefault, true) + ":";
}

using namespace basicpart;
// The row order is the printed order on both pages. An empty page A entry (no id, no caption)
// makes a row page X only, such as BallastKind. An empty page X entry (block 0) makes it page A
// only, such as TestKind.
const HeaderRow kRows[] = {
    {Part<kTestNumber>, {.id = 6106, .german = "Prüf.-Nr.:"}, {.id = 6253, .german = "Prüf.-Nr.:", .block = 1, .step = 700}},
    {Part<kOperatorName>, {.id = 6107, .german = "Betreiber:"}, {.id = 6254, .german = "Betreiber:", .block = 1, .step = 350}},
    {Part<kPlantName>, {.id = 6108, .german = "Werk:"}, {.id = 6255, .german = "Werk:", .block = 1, .step = 700}},
    {Part<kCustomerName>, {.id = 6109, .german = "Kunde:", .onlyFilled = true}, {}},
    {TestKind, {.id = 6110, .german = "Prüfart:", .gapBefore = true}, {}},
    {BallastKind, {}, {.id = 6256, .german = "Prüfart:", .block = 1, .step = 350}},
    {Standard, {.id = 6111, .german = "Vorschrift:", .standard = true}, {}},
    {BallastStandard, {}, {.id = 6260, .german = "Vorschrift:", .block = 1, .step = 350}},
    {Part<kTestedBy>, {.id = 6112, .german = "geprüft durch:"}, {.id = 6261, .german = "geprüft durch:", .block = 1, .step = 350}},
    {TimeStamp<kTestDate>, {.id = 6113, .german = "geprüft am:", .gapAfter = true},
     {.id = 6262, .german = "geprüft am:", .block = 1, .step = 350}},
    {Part<kInfo1>, {.caption = Info1Caption, .onlyFilled = true}, {}},
    {Part<kInfo2>, {.caption = Info2Caption, .onlyFilled = true}, {}},
    {Part<kSamplingPoint>, {.id = 6116, .german = "Entnahmestelle:", .onlyFilled = true}, {}},
    {BallastPlace, {}, {.id = 6263, .german = "Entnahmestelle:", .block = 2, .valueOffset = 2000}},
    {Part<kSampledBy>, {.id = 6117, .german = "Entnahme durch:"}, {.id = 6264, .german = "Entnahme durch:", .block = 2, .valueOffset = 2000}},
    {TimeStamp<kSamplingDate>, {.id = 6118, .german = "Entnahme am:"},
     {.id = 6265, .german = "Entnahme am:", .block = 2, .valueOffset = 2000}},
    {Part<kWeather>, {}, {.id = 6266, .german = "Witterung bei Probenahme:", .block = 2, .valueOffset = 3200}},
    {Part<kBlastPile>, {}, {.id = 6267, .german = "Sprenghaufwerk-Nr.:", .block = 2, .valueOffset = 2600}},
    {Protocol, {}, {.id = 6268, .german = "Protokoll- lfd.Nr./Jahr:", .block = 2, .valueOffset = 2600}},
};

}  // namespace

std::vector<HeaderLine> HeaderLines(const CVersuch& record, HeaderPage page) {
  std::vector<HeaderLine> lines;
  for (const HeaderRow& row : kRows) {
    if (page == HeaderPage::A) {
      const OnPageA& a = row.a;
      // Rows with neither an id nor a caption are not page A lines.
      if (a.id == 0 && !a.caption) continue;
      // The value is read before the onlyFilled test. Emptiness is checked untrimmed, so a value
      // of blanks still counts as filled.
      std::string value = row.value(record);
      if (a.onlyFilled && value.empty()) continue;
      HeaderLine line{a.caption ? a.caption(record) : PrintText(a.id, a.german), std::move(value)};
      line.gapBefore = a.gapBefore;
      line.gapAfter = a.gapAfter;
      line.standard = a.standard;
      lines.push_back(std::move(line));
    } else {
      const OnPageX& x = row.x;
      if (x.block == 0) continue;
      // Page X has no onlyFilled test, so every row with a block is printed, even with an empty
      // value.
      HeaderLine line{PrintText(x.id, x.german), row.value(record)};
      line.block = x.block;
      line.step = x.step;
      line.valueOffset = x.valueOffset;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace report_detail
