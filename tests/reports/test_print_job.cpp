// The print job of the main view: pages of the selected records, the
// messages instead of an empty job, the print dialog (also printing to a
// file), the preview, and the printed area of a page.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/drawcontext.h"
#include "platform/pdf_words.h"
#include "platform/printdriver.h"
#include "platform/uiseam.h"
#include "reports/ballast_records.h"
#include "reports/druckseite.h"
#include "reports/report_testing.h"
#include "services/pravikapp.h"
#include "shell/mainview/printjob.h"
#include "support/scripted_ui_gtest.h"
#include "support/temp_folder.h"
#include "fixtures/dlgbase/english_language.h"

namespace {

std::string Words(const pdftest::PdfText& pdf) {
  std::string out;
  for (const auto& w : pdf.words)
    out += std::to_string(w.page) + ":" + w.text + "@" + std::to_string(static_cast<int>(w.left / 10)) + "," +
           std::to_string(static_cast<int>(w.top / 10)) + " ";
  return out;
}

}  // namespace

TEST(PrintJob, PagesOfTheRecordsInOrder) {
  CVersuch first = reporttest::TwoPageRecord();
  CVersuch second = reporttest::PageARecord();
  CRecordPrintJob job({&first, &second});
  platform::PrintInfo info;
  ASSERT_TRUE(job.OnPreparePrinting(info));
  EXPECT_EQ(info.max_page, 3);
  ASSERT_EQ(job.pages().size(), 3u);
  std::string kinds;
  for (const CDruckSeite* page : job.pages())
    kinds += std::string(1, page->GetPageLetter()) + std::to_string(page->GetPageNumber());
  EXPECT_EQ(kinds, "A1B2A1");
  EXPECT_EQ(job.pages()[2]->GetRecord(), &second);
  // Rebuilding frees the old pages first.
  EXPECT_EQ(job.BuildPrintPages(), 3);
  EXPECT_EQ(job.pages().size(), 3u);
}

// The message has a text id of its own, so that the language file translates it.
TEST(PrintJob, NoPagesMessageIsTranslated) {
  EnglishLanguage english;
  CVersuch noPages = reporttest::PageARecord();
  noPages.SetField(29, "[VA_GRUND:1][VA_SIEBL:0]");
  platform::TestUi ui;
  ui.ExpectMessageBox(platform::IDOK, "T[Die ausgewählten Einträge haben keine Berichtsseiten.]\n\nT[Jede Berichtsseite");
  CRecordPrintJob job({&noPages});
  EXPECT_EQ(platform::PrintPreview(job), platform::PrintResult::kCancelled);
  EXPECT_NE(english.FileBytes().find("IDS-60102="), std::string::npos);
}

TEST(PrintJob, SaysSoInsteadOfPrintingNothing) {
  TempFolder folder;
  CVersuch noPages = reporttest::PageARecord();
  noPages.SetField(29, "[VA_GRUND:1][VA_SIEBL:0]");  // sieving not done: no page
  const struct {
    const char* name;
    std::vector<CVersuch*> records;
    const char* message;
  } cases[] = {{"no record selected", {}, "mindestens ein Eintrag"},
               // What a page needs: here the sieve analysis of page A.
               {"selected records without a page", {&noPages}, "keine Berichtsseiten.\n\nJede Berichtsseite braucht "
                                                               "eine eingetragene Prüfung:\nSeite A: die Sieblinie"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, c.message);
    ui.ExpectMessageBox(platform::IDOK, c.message);
    ui.ExpectMessageBox(platform::IDOK, c.message);
    CRecordPrintJob job(c.records);
    EXPECT_EQ(platform::PrintToPdf(job, folder / "none.pdf"), platform::PrintResult::kCancelled);
    EXPECT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kCancelled);
    EXPECT_EQ(platform::PrintPreview(job), platform::PrintResult::kCancelled);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
    ASSERT_EQ(ui.shown().size(), 3u);
    EXPECT_EQ(ui.shown()[0].title, "Druck/Seitenansicht");
    EXPECT_TRUE(ui.shown()[0].flags & platform::MB_ICONWARNING);
  }
}

// A batch whose marked records have pages only in part: before the print
// dialog a message names the records without one and says what a page
// needs; the others are printed, and the job's name counts them.
TEST(PrintJob, ABatchNamesTheRecordsWithoutPagesBeforeTheDialogAndPrintsTheOthers) {
  CPravikWinApp app;
  TempFolder folder;
  auto numbered = [](CVersuch record, int n, bool pages) {
    record.SetValue(1, 0, "12-34-" + std::to_string(1000 + n));
    if (!pages) record.SetField(29, "[VA_GRUND:1][VA_SIEBL:0]");  // sieving not done: no page
    return record;
  };
  CVersuch first = numbered(reporttest::PageARecord(), 1, true);
  CVersuch none2 = numbered(reporttest::PageARecord(), 2, false);
  CVersuch third = numbered(reporttest::TwoPageRecord(), 3, true);
  CVersuch none4 = numbered(reporttest::PageARecord(), 4, false);
  CRecordPrintJob job({&first, &none2, &third, &none4});
  platform::TestUi ui;
  ui.ExpectMessageBox(platform::IDOK,
                      "Diese markierten Einträge haben keine Berichtsseite und werden nicht gedruckt:\n"
                      "12-34-1002, 12-34-1004\n\nJede Berichtsseite braucht eine eingetragene Prüfung:\n"
                      "Seite A: die Sieblinie");
  ui.ExpectPrintDialog(true, folder / "batch.pdf");
  ASSERT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kPrinted);
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[0].kind, platform::UiKind::kMessageBox);  // before the dialog
  EXPECT_NE(ui.shown()[0].text.find("Gedruckt werden die übrigen 2 Einträge."), std::string::npos);
  EXPECT_EQ(ui.shown()[0].title, "Druck/Seitenansicht");
  const auto printed = pdftest::ReadPdf(folder / "batch.pdf");
  EXPECT_EQ(printed.pages.size(), 3u);
  EXPECT_TRUE(printed.Find("12-34-1001"));
  EXPECT_TRUE(printed.Find("12-34-1003"));
  EXPECT_FALSE(printed.Find("12-34-1002"));
  EXPECT_EQ(pdftest::PdfTitle(folder / "batch.pdf"), "2 Prüfberichte");

  // A long list names the first twenty and counts the rest.
  std::vector<CVersuch> many;
  for (int n = 0; n < 23; ++n) many.push_back(numbered(reporttest::PageARecord(), 100 + n, n == 22));
  std::vector<CVersuch*> marked;
  for (CVersuch& record : many) marked.push_back(&record);
  CRecordPrintJob long_job(marked);
  platform::TestUi again;
  again.ExpectMessageBox(platform::IDOK, "12-34-1118, 12-34-1119 und 2 weitere\n");
  again.ExpectPrintPreview();
  EXPECT_EQ(platform::PrintPreview(long_job), platform::PrintResult::kPrinted);
}

// Tests whose results only page A prints, entered in a record without a
// sieve analysis, would be missing from the report without a word: before
// the print dialog they are named with their record, whether the record
// prints other pages or none at all.
TEST(PrintJob, EnteredTestsOnAPageNotPrintedAreNamedBeforeTheDialog) {
  CPravikWinApp app;
  TempFolder folder;
  auto record = [](const std::string& number, const std::string& statuses) {
    CVersuch r = reporttest::PageARecord();
    r.SetValue(1, 0, number);
    r.SetField(29, statuses);
    return r;
  };
  const std::string named =
      "Diese eingetragenen Prüfungen stehen auf Seite A, die nur mit der Sieblinie gedruckt wird, und fehlen im "
      "Bericht:\n";
  // Page B printed, flakiness and water content on page A not.
  CVersuch petrography = record("12-34-2001", "[VA_GRUND:1][VA_SIEBL:0][VA_PLATT:9][VA_PETRO:8][VA_WASSERG:8]");
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, named + "12-34-2001 (Plattigkeit, Wassergehalt)\n\nJede Berichtsseite");
    ui.ExpectPrintDialog(true, folder / "b.pdf");
    CRecordPrintJob job({&petrography});
    ASSERT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kPrinted);
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown()[0].kind, platform::UiKind::kMessageBox);  // before the dialog
    EXPECT_TRUE(ui.shown()[0].flags & platform::MB_ICONINFORMATION);
    EXPECT_EQ(pdftest::ReadPdf(folder / "b.pdf").pages.size(), 1u);
  }
  // No page at all: said with the record's tests.
  CVersuch flakinessOnly = record("12-34-2002", "[VA_GRUND:1][VA_SIEBL:0][VA_PLATT:8][VA_KORNF:0]");
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, "Seite D: die alkaliempfindlichen Bestandteile\n\n" + named +
                                            "12-34-2002 (Plattigkeit)");
    CRecordPrintJob job({&flakinessOnly});
    EXPECT_EQ(platform::PrintPreview(job), platform::PrintResult::kCancelled);
  }
  // In a batch: the record without a page is named with the others, and
  // with its tests.
  CVersuch printed = record("12-34-2003", "[VA_GRUND:1][VA_SIEBL:8][VA_PLATT:8]");
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(platform::IDOK, "werden nicht gedruckt:\n12-34-2002\n\nJede Berichtsseite");
    ui.ExpectPrintPreview();
    CRecordPrintJob job({&printed, &petrography, &flakinessOnly});
    EXPECT_EQ(platform::PrintPreview(job), platform::PrintResult::kPrinted);
    ui.VerifyAllShown();
    const std::string text = ui.shown()[0].text;
    EXPECT_NE(text.find(named + "12-34-2001 (Plattigkeit, Wassergehalt), 12-34-2002 (Plattigkeit)\n\nGedruckt werden "
                                "die übrigen 2 Einträge."),
              std::string::npos)
        << text;
  }
  // Page A printed, or track ballast: nothing to say.
  {
    platform::TestUi ui;
    ui.ExpectPrintPreview();
    CRecordPrintJob job({&printed});
    EXPECT_EQ(platform::PrintPreview(job), platform::PrintResult::kPrinted);
  }
  CVersuch ballast = reporttest::NewBallastRecord();
  ballast.SetField(29, ballast.GetField(29) + "[VA_PLATT:8]");
  EXPECT_TRUE(ballast.GetTestsWithoutPage().empty());
}

TEST(PrintJob, PrintToFileInTheDialogGivesThePagesOfPaper) {
  CPravikWinApp app;
  TempFolder folder;
  CVersuch first = reporttest::PageARecord();
  CVersuch second = reporttest::TwoPageRecord();
  CRecordPrintJob job({&first, &second});
  ASSERT_EQ(platform::PrintToPdf(job, folder / "direct.pdf"), platform::PrintResult::kPrinted);
  {
    platform::TestUi ui;
    ui.ExpectPrintDialog(true, folder / "dialog.pdf");
    ASSERT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kPrinted);
  }
  const std::string direct = Words(pdftest::ReadPdf(folder / "direct.pdf"));
  EXPECT_FALSE(direct.empty());
  EXPECT_EQ(Words(pdftest::ReadPdf(folder / "dialog.pdf")), direct);

  // A range of the dialog prints those pages only.
  platform::TestUi ui;
  ui.ExpectPrintDialog(true, folder / "range.pdf", 3, 3);
  ASSERT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kPrinted);
  const auto range = pdftest::ReadPdf(folder / "range.pdf");
  ASSERT_EQ(range.pages.size(), 1u);
  EXPECT_TRUE(range.Find("Seite"));
  EXPECT_FALSE(range.Find("KORNSUMMENLINIE"));
}

// In a shared queue and as a PDF's title the job says whose it is: the test
// number of one record, the number of reports of several.
TEST(PrintJob, TheJobIsNamedByItsTestNumberOrItsCount) {
  CPravikWinApp app;
  TempFolder folder;
  CVersuch first = reporttest::PageARecord();
  CVersuch second = reporttest::TwoPageRecord();
  first.SetValue(1, 0, "12-34-0815");
  CRecordPrintJob one({&first});
  ASSERT_EQ(platform::PrintToPdf(one, folder / "one.pdf"), platform::PrintResult::kPrinted);
  EXPECT_EQ(pdftest::PdfTitle(folder / "one.pdf"), "Prüfbericht 12-34-0815");
  // The same through the print dialog, whose printer the queue would show it on.
  CRecordPrintJob two({&first, &second});
  platform::TestUi ui;
  ui.ExpectPrintDialog(true, folder / "two.pdf");
  ASSERT_EQ(platform::PrintWithDialog(two), platform::PrintResult::kPrinted);
  EXPECT_EQ(pdftest::PdfTitle(folder / "two.pdf"), "2 Prüfberichte");
}

TEST(PrintJob, PdfOfAnyMarginsPutsThePrintedAreaWherePaperHasIt) {
  CProgrammEinstellungen settings;
  auto paperRect = [&settings](QPagedPaintDevice& device) {
    QPainter painter(&device);
    platform::DrawContext dc(painter);
    const platform::Rect r = ComputeJobPrintRect(settings, dc);
    const int ox = static_cast<int>(std::lround(dc.device().offset_x * 2540.0 / dc.device().dpi_x));
    const int oy = static_cast<int>(std::lround(dc.device().offset_y * 2540.0 / dc.device().dpi_y));
    return platform::Rect{r.left + ox, r.top - oy, r.right + ox, r.bottom - oy};
  };
  TempFolder folder;
  QPrinter laser(QPrinter::HighResolution);
  laser.setOutputFormat(QPrinter::PdfFormat);
  laser.setOutputFileName(QString::fromStdString((folder / "laser.pdf").string()));
  platform::SetUpLaserPrinterPage(laser);
  QPdfWriter bare(QString::fromStdString((folder / "bare.pdf").string()));
  bare.setResolution(300);
  bare.setPageSize(QPageSize(QPageSize::A4));
  bare.setPageMargins(QMarginsF(0, 0, 0, 0));
  const platform::Rect expected{1700, -800, 1700 + 18300, -800 - 27500};
  EXPECT_EQ(paperRect(laser), expected);
  EXPECT_EQ(paperRect(bare), expected);
}

TEST(PrintJob, PreviewShowsTheSamePagesAndCancelKeepsThemForNow) {
  CVersuch first = reporttest::PageARecord();
  CVersuch second = reporttest::TwoPageRecord();
  CRecordPrintJob job({&first, &second});
  platform::TestUi ui;
  int previewPages = 0;
  ui.ExpectPrintPreview([&](QPrintPreviewDialog& preview) { previewPages = platform::RepaintPreview(preview); });
  ui.ExpectPrintDialog(false);
  EXPECT_EQ(platform::PrintPreview(job), platform::PrintResult::kPrinted);
  EXPECT_EQ(previewPages, 3);
  EXPECT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kCancelled);
  EXPECT_EQ(job.pages().size(), 3u);  // built for the dialog, freed by the next build or the job's end
}

TEST(PrintJob, PrinterSetupGoesThroughThePrintDialog) {
  TempFolder folder;
  platform::TestUi ui;
  ui.ExpectPrintDialog(false);
  ui.ExpectPrintDialog(true);
  ui.ExpectPrintDialog(true, folder / "after_setup.pdf");
  EXPECT_FALSE(platform::PrinterSetup("Setup", "OK"));
  EXPECT_TRUE(platform::PrinterSetup("Setup", "OK"));
  CVersuch record = reporttest::PageARecord();
  CRecordPrintJob job({&record});
  EXPECT_EQ(platform::PrintWithDialog(job), platform::PrintResult::kPrinted);
  EXPECT_TRUE(pdftest::ReadPdf(folder / "after_setup.pdf").Find("KORNSUMMENLINIE"));
}

// The printer set-up is no print: its button accepts with the given text,
// and it offers no page range, selection or file.
TEST(PrintJob, PrinterSetupIsShapedAsASetup) {
  platform::TestUi ui;
  ui.ExpectPrintDialog(false);
  platform::PrinterSetup("Druckereinrichtung", "Übernehmen");
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].title, "Druckereinrichtung");
  EXPECT_EQ(ui.shown()[0].text, "Übernehmen");

  QPrinter printer;
  QPrintDialog dialog(&printer);
  platform::ShapeAsPrinterSetup(dialog, {&printer, 1, 1, true, "OK", "Printer setup"});
  dialog.show();  // showing lays the dialog out anew
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdString(), "OK");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Printer setup");
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
  dialog.hide();
}
