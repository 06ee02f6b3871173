/*
 * Prints the report pages of a list of records through the platform's print driver and finds where
 * on the paper they go. CRecordPrintJob keeps the records, the pages built from them and which
 * records gave pages. The driver calls OnPreparePrinting once before the dialog, then, for each
 * pass, OnBeginPrinting, OnPrint for each page and OnEndPrinting. Pages are built during
 * preparation to count them and to warn about records or tests that will be missing, built again
 * at the start of every pass and freed at its end. ComputeJobPrintRect lets a PDF device put the
 * printed area where the reference laser printer would.
 */
#include "shell/mainview/printjob.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <utility>

#include "i18n/translation.h"
#include "platform/drawcontext.h"
#include "platform/messagebox.h"
#include "records/matdef.h"
#include "records/strutil.h"
#include "records/versuch.h"
#include "reports/druckseite.h"
#include "services/settings.h"

namespace {

// A PDF counts both as a QPrinter set to PDF output and as a QPdfWriter; any other device is taken
// for a printer.
bool IsPdfDevice(const QPaintDevice* device) {
  if (const auto* printer = dynamic_cast<const QPrinter*>(device)) return printer->outputFormat() == QPrinter::PdfFormat;
  return dynamic_cast<const QPdfWriter*>(device) != nullptr;
}

// The page of the printer that PDF files stand for.
platform::DeviceInfo ReferencePrinter(bool portrait) {
  // The laser printer's margin turned from dots into millimetres, the unit the page layout below
  // is given in: dots * 25.4 / dpi.
  const double margin = platform::kLaserPrinterMarginDots * 25.4 / platform::kLaserPrinterDpi;
  const QPageLayout layout(QPageSize(QPageSize::A4), portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                           QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
  // Both rectangles are taken at the printer's resolution; the paint rectangle is the page less
  // the margins, so the offsets below are the margins in device pixels.
  const QRect paint = layout.paintRectPixels(platform::kLaserPrinterDpi);
  const QRect full = layout.fullRectPixels(platform::kLaserPrinterDpi);
  platform::DeviceInfo info;
  info.dpi_x = info.dpi_y = platform::kLaserPrinterDpi;
  info.printable_width = paint.width();
  info.printable_height = paint.height();
  info.physical_width = full.width();
  info.physical_height = full.height();
  info.offset_x = paint.left() - full.left();
  info.offset_y = paint.top() - full.top();
  return info;
}

// The unprintable edge of the paper in 0.01 mm.
platform::Point OffsetUnits(const platform::DeviceInfo& d) {
  // Dots to 0.01 mm is dots * 2540 / dpi, rounded to the nearest unit; 60 dots at 600 dpi give
  // 254.
  return {static_cast<int>(std::lround(d.offset_x * 2540.0 / d.dpi_x)),
          static_cast<int>(std::lround(d.offset_y * 2540.0 / d.dpi_y))};
}

// Every message of the job goes out with one title and an OK button; the icon is a warning unless
// the caller passes another.
void Tell(const std::string& text, unsigned icon = platform::MB_ICONWARNING) {
  platform::ShowMessageBox(text, platform::MB_OK | icon, TranslateString(5151, "Druck/Seitenansicht"));
}

std::string WhatAPageNeeds() {
  return TranslateString(67426,
                         "Jede Berichtsseite braucht eine eingetragene Prüfung:\n"
                         "Seite A: die Sieblinie (diese Seite trägt auch die Ergebnisse der übrigen Prüfungen)\n"
                         "Seite B: die Petrographie\n"
                         "Seite C: die Bruchflächigkeit, die Zusammensetzung von Recyclingmaterial, das Sandäquivalent "
                         "oder die Körner länger als 100 mm\n"
                         "Seite D: die alkaliempfindlichen Bestandteile");
}

// The test numbers of the records, the first ones of a long list.
std::string TestNumbers(const std::vector<CVersuch*>& records) {
  std::vector<std::string> numbers;
  for (const CVersuch* record : records) numbers.push_back(record->GetValue(basicpart::kTestNumber));
  return ListWithRest(numbers, 20);
}

// The entered tests that no printed page carries, by record ("12-34-0815
// (Plattigkeit, Wassergehalt)"); "" when every entered test is printed.
std::string TestsWithoutPage(const std::vector<CVersuch*>& records) {
  std::vector<std::string> entries;
  for (const CVersuch* record : records) {
    // Null entries are passed over here, as they are when the pages are built.
    if (!record) continue;
    std::string names;
    // The names are joined by commas in the order GetTestsWithoutPage gives them; a record with no
    // such test adds no entry.
    for (const std::string& key : record->GetTestsWithoutPage()) names += (names.empty() ? "" : ", ") + GetTestTypeName(key);
    if (!names.empty()) entries.push_back(record->GetValue(basicpart::kTestNumber) + " (" + names + ")");
  }
  if (entries.empty()) return "";
  return TranslateString(67751, "Diese eingetragenen Prüfungen stehen auf Seite A, die nur mit der Sieblinie gedruckt "
                                "wird, und fehlen im Bericht:") +
         "\n" + ListWithRest(entries, 20);
}

// A paragraph more, when there is one.
std::string WithParagraph(const std::string& text, const std::string& paragraph) {
  return paragraph.empty() ? text : text + "\n\n" + paragraph;
}

}  // namespace

platform::Rect ComputeJobPrintRect(CProgrammEinstellungen& settings, platform::DrawContext& dc) {
  platform::Rect rect;
  // A printer gets the settings' own computation on its own device.
  if (!IsPdfDevice(dc.painter().device())) {
    settings.ComputePrintRect(dc, rect);
    return rect;
  }
  const platform::DeviceInfo& own = dc.device();
  // The reference page takes this device's orientation: portrait when its paper is not wider than
  // tall, so a square sheet counts as portrait.
  const platform::DeviceInfo reference = ReferencePrinter(own.physical_width <= own.physical_height);
  // The painter only needs some device to paint on; the device info of the context built on it is
  // the reference printer's.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  {
    // The reference context is scoped to the one computation and ends before the painter it
    // borrows.
    platform::DrawContext referenceDc(painter, reference);
    settings.ComputePrintRect(referenceDc, rect);
  }
  // The same place on the paper, seen from this device's printable origin.
  const platform::Point from = OffsetUnits(reference), to = OffsetUnits(own);
  // x grows to the right, so moving the origin by the margins shifts x by from - to; y grows
  // upward, so its shift has the opposite sign. With reference offsets of 254 and this device's at
  // 0, dx is 254 and dy is -254, so a left edge at 1000 becomes 1254.
  const int dx = from.x - to.x, dy = to.y - from.y;
  return platform::Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// printed_ starts with every non-null record, so JobName counts them before any page is built.
CRecordPrintJob::CRecordPrintJob(std::vector<CVersuch*> records) : records_(std::move(records)) {
  for (const CVersuch* record : records_)
    if (record) printed_.push_back(record);
}

// FreePrintPages clears the list, so pages already freed at the end of printing are not freed a
// second time here.
CRecordPrintJob::~CRecordPrintJob() { FreePrintPages(); }

// Old pages go first and both record lists start empty, so a rebuild leaves nothing stale; a
// record whose AddPrintPages adds nothing is listed as without pages, and one that adds any page
// is listed as printed.
int CRecordPrintJob::BuildPrintPages() {
  FreePrintPages();
  printed_.clear();
  withoutPages_.clear();
  for (CVersuch* record : records_) {
    if (!record) continue;
    const size_t before = pages_.size();
    record->AddPrintPages(pages_);
    if (pages_.size() == before) withoutPages_.push_back(record);
    else printed_.push_back(record);
  }
  // This is the total over all records: two records of three pages and one page give 4.
  return static_cast<int>(pages_.size());
}

void CRecordPrintJob::FreePrintPages() {
  for (CDruckSeite* page : pages_) delete page;
  pages_.clear();
}

bool CRecordPrintJob::OnPreparePrinting(platform::PrintInfo& info) {
  // The pages are built before the dialog so that the page range and the warnings below know the
  // count.
  const int count = BuildPrintPages();
  info.SetMaxPage(count);
  info.portrait = true;
  // A list holding only null records is not empty here; it reaches the count check and gets the
  // no-pages message.
  if (records_.empty()) {
    Tell(TranslateString(5150, "Es muss mindestens ein Eintrag ausgewählt sein!"));
    return false;
  }
  // Tests entered but on a page that is not printed are named with the rest.
  const std::string unprintedTests = TestsWithoutPage(records_);
  if (count == 0) {
    // Nothing to print: a blank job would only waste paper. Armourstone and
    // track ballast always have their pages.
    Tell(WithParagraph(TranslateString(60102, "Die ausgewählten Einträge haben keine Berichtsseiten.") + "\n\n" +
                           WhatAPageNeeds(),
                       unprintedTests));
    return false;
  }
  // Some records give pages and some give none, so the job goes on after naming them, as
  // information rather than as a warning.
  if (!withoutPages_.empty()) {
    // Before the print dialog: the pages that will be missing, and why.
    std::string others = TranslateString(69901, "Gedruckt werden die übrigen %s Einträge.");
    // This is the number of records that gave pages, for example 3 when 5 are selected and 2 have
    // no page.
    StrReplace(others, "%s", std::to_string(printed_.size()), false);
    Tell(WithParagraph(TranslateString(69900, "Diese markierten Einträge haben keine Berichtsseite und werden nicht "
                                              "gedruckt:") +
                           "\n" + TestNumbers(withoutPages_) + "\n\n" + WhatAPageNeeds(),
                       unprintedTests) +
             "\n\n" + others,
         platform::MB_ICONINFORMATION);
  } else if (!unprintedTests.empty()) {
    // Every record gives pages, but some entered tests sit on a page that is not printed.
    Tell(unprintedTests + "\n\n" + WhatAPageNeeds(), platform::MB_ICONINFORMATION);
  }
  // The job is named after the warnings, from printed_ as the build just left it.
  info.doc_name = JobName();
  return true;
}

std::string CRecordPrintJob::JobName() const {
  std::string name;
  if (printed_.size() == 1) {
    name = TranslateString(69480, "Prüfbericht %s");
    StrReplace(name, "%s", printed_[0]->GetValue(basicpart::kTestNumber), false);
  } else {
    name = TranslateString(69481, "%s Prüfberichte");
    StrReplace(name, "%s", std::to_string(printed_.size()), false);
  }
  return name;
}

void CRecordPrintJob::OnBeginPrinting(platform::DrawContext& dc, platform::PrintInfo& info) {
  // The rectangle is computed from this pass's device, so a preview and a printer each get their
  // own.
  printRect_ = ComputeJobPrintRect(ReportSettings(), dc);
  // The pages are rebuilt on each pass because OnEndPrinting freed the previous pass's pages.
  BuildPrintPages();
  // The pass then ends at the page GetToPage gives.
  info.SetMaxPage(info.GetToPage());
}

void CRecordPrintJob::OnPrint(platform::DrawContext& dc, platform::PrintInfo& info) {
  // current_page counts from 1 and the page list from 0.
  const int index = info.current_page - 1;
  // A page outside the list (records changed since the preparation) stays blank.
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  pages_[static_cast<size_t>(index)]->Print(dc, printRect_.left, printRect_.top, printRect_.right,
                                            printRect_.bottom);
}

// The pages live for one pass only; the next OnBeginPrinting builds them anew.
void CRecordPrintJob::OnEndPrinting(platform::DrawContext& dc, platform::PrintInfo& info) { FreePrintPages(); }
