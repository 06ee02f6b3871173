/*
 * Drives a PrintableView through its print cycle to the dialog's printer, the chosen printer
 * without a dialog, a preview dialog or a PDF file. Each entry point asks the view to prepare,
 * builds a high-resolution QPrinter from the printer kept by PrinterSetup, applies the orientation
 * and job name, settles the page range and hands everything to RunPass. Output that resolves to
 * PDF is set up as the laser printer page, so the view sees a printer's metrics. The preview calls
 * RunPass on every paint request with a copy of the prepared info.
 */
#include "platform/printdriver.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QGuiApplication>
#include <algorithm>

#include "platform/drawcontext.h"
#include "platform/uiseam.h"

namespace platform {
namespace {

// What the view prepared: the orientation and the job's name (the queue
// shows it, a PDF carries it as its title).
void ApplyJob(QPrinter& printer, const PrintInfo& info) {
  printer.setPageOrientation(info.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.setDocName(QString::fromStdString(info.doc_name));
}

// One pass: begin, the pages of the range, end.
PrintResult RunPass(PrintableView& view, PrintInfo info, QPrinter& printer) {
  QPainter painter;
  // A printer that cannot be opened fails before any view callback runs.
  if (!painter.begin(&printer)) return PrintResult::kFailed;
  {
    // The inner block destroys the DrawContext before painter.end() is called.
    DrawContext dc(painter, DeviceInfo::Of(printer));
    view.OnBeginPrinting(dc, info);
    const int low = info.min_page;
    // The range is clamped to min..max, and max never counts below min. For example, min 1, max 3,
    // from 0 and to 9 print pages 1 to 3. A from after the to prints no page, but begin and end
    // still run.
    const int high = std::max(info.min_page, info.max_page);
    const int first = std::clamp(info.from_page, low, high);
    const int last = std::clamp(info.to_page, low, high);
    bool first_page = true;
    for (int page = first; page <= last; ++page) {
      info.current_page = page;
      // Without a known page count only the first page is printed.
      if (info.max_page == kUnknownPageCount && page > 1) break;
      // A new page only between pages, so no blank page leads or trails.
      if (!first_page) printer.newPage();
      first_page = false;
      // Reset for each page: a view that wants to stop clears it on the page it stops after.
      info.continue_printing = true;
      view.OnPrint(dc, info);
      if (!info.continue_printing) break;
    }
    view.OnEndPrinting(dc, info);
  }
  painter.end();
  // Also when the view stopped early.
  return PrintResult::kPrinted;
}

// The printer chosen in the printer set-up; empty: the system's default.
QString& ChosenPrinter() {
  // Function-local static, kept for the process's life; empty leaves QPrinter on its default
  // printer.
  static QString name;
  return name;
}

void UseChosenPrinter(QPrinter& printer) {
  if (!ChosenPrinter().isEmpty()) printer.setPrinterName(ChosenPrinter());
}

void WholeRange(PrintInfo& info) {
  info.from_page = info.min_page;
  info.to_page = info.max_page;
}

}  // namespace

void SetUpLaserPrinterPage(QPrinter& printer) {
  printer.setResolution(kLaserPrinterDpi);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(false);
  // 100 dots at 600 dpi is 100 × 25.4 / 600 ≈ 4.233 mm on each side.
  const double margin_mm = kLaserPrinterMarginDots * 25.4 / kLaserPrinterDpi;
  printer.setPageMargins(QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm), QPageLayout::Millimeter);
}

PrintResult PrintWithDialog(PrintableView& view) {
  PrintInfo info;
  if (!view.OnPreparePrinting(info)) return PrintResult::kCancelled;
  QPrinter printer(QPrinter::HighResolution);
  UseChosenPrinter(printer);
  // PDF output here means no real printer (QPrinter's choice when none is installed).
  if (printer.outputFormat() == QPrinter::PdfFormat) SetUpLaserPrinterPage(printer);
  ApplyJob(printer, info);
  // With the count unknown, the dialog offers only the first page, e.g. 1..1.
  const int max_page = info.max_page == kUnknownPageCount ? info.min_page : info.max_page;
  FocusReturn back;
  if (!CurrentUi().ShowPrintDialog({&printer, info.min_page, std::max(info.min_page, max_page)}))
    return PrintResult::kCancelled;
  // A range from the dialog, with a to below the from raised to it (from 3, to 2 prints 3..3).
  // Otherwise the whole range, which with an unknown count RunPass ends after page 1.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    info.from_page = printer.fromPage();
    info.to_page = std::max(printer.fromPage(), printer.toPage());
  } else {
    WholeRange(info);
  }
  return RunPass(view, info, printer);
}

PrintResult PrintDirect(PrintableView& view) {
  PrintInfo info;
  info.direct = true;
  if (!view.OnPreparePrinting(info)) return PrintResult::kCancelled;
  QPrinter printer(QPrinter::HighResolution);
  UseChosenPrinter(printer);
  // Without a dialog there is nowhere to ask for a file, so PDF output counts as failure.
  if (printer.outputFormat() == QPrinter::PdfFormat) return PrintResult::kFailed;  // no printer
  ApplyJob(printer, info);
  WholeRange(info);
  return RunPass(view, info, printer);
}

PrintResult PrintPreview(PrintableView& view) {
  PrintInfo info;
  info.preview = true;
  if (!view.OnPreparePrinting(info)) return PrintResult::kCancelled;
  WholeRange(info);
  QPrinter printer(QPrinter::HighResolution);
  UseChosenPrinter(printer);
  if (printer.outputFormat() == QPrinter::PdfFormat) SetUpLaserPrinterPage(printer);
  ApplyJob(printer, info);
  QPrintPreviewDialog preview(&printer, DialogOwner());
  // Info is captured by copy, so every repaint starts from the prepared state. The view is
  // captured by reference, and the dialog lives only within this function.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&view, info](QPrinter* target) { RunPass(view, info, *target); });
  SizePreviewWindow(preview, DialogOwner());
  FocusReturn back;
  CurrentUi().ShowPrintPreview(preview);
  // Whatever the user did in the preview.
  return PrintResult::kPrinted;
}

PrintResult PrintToPdf(PrintableView& view, const std::filesystem::path& file) {
  PrintInfo info;
  if (!view.OnPreparePrinting(info)) return PrintResult::kCancelled;
  WholeRange(info);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  SetUpLaserPrinterPage(printer);
  ApplyJob(printer, info);
  return RunPass(view, info, printer);
}

bool PrinterSetup(const std::string& title, const std::string& acceptText) {
  QPrinter printer(QPrinter::HighResolution);
  UseChosenPrinter(printer);
  FocusReturn back;
  if (!CurrentUi().ShowPrintDialog({&printer, 1, 1, true, acceptText, title})) return false;
  // Only a native printer is remembered; choosing PDF output keeps the earlier choice.
  if (printer.outputFormat() == QPrinter::NativeFormat) ChosenPrinter() = printer.printerName();
  return true;
}

void SizePreviewWindow(QPrintPreviewDialog& preview, const QWidget* owner) {
  QSize size;
  if (owner) size = owner->window()->size();
  // An absent owner gives QSize(-1, -1), which also takes this branch. A small one (e.g. 500 wide)
  // is widened to at least 80 % of the screen's available area.
  if (size.width() < 640 || size.height() < 480) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      size = size.expandedTo(screen->availableGeometry().size() * 0.8);
  }
  // Still invalid without owner and screen: the dialog keeps its own size.
  if (size.isValid()) preview.resize(size);
  if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) widget->fitToWidth();
}

int RepaintPreview(QPrintPreviewDialog& preview) {
  auto* widget = preview.findChild<QPrintPreviewWidget*>();
  // No preview widget found: no pages.
  if (!widget) return 0;
  widget->updatePreview();
  return widget->pageCount();
}

}  // namespace platform
