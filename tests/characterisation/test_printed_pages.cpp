// Every printed page of every demo record, in German and in English, and of
// the hand-written report fixtures (the side-test pages with every value,
// recycled track ballast with its environmental compatibility): its
// words with their boxes (pdftotext -bbox, in 0.01 mm from the page's top
// left corner, y up), one file per record under
// tests/fixtures/characterisation/pages/ (golden.h says how to write them
// anew). The program's version, which the page prints on its edge, reads
// "<version>".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "characterisation/golden.h"
#include "fixtures/dlgbase/english_language.h"
#include "platform/pdf_words.h"
#include "records/recordfile.h"
#include "records/strutil.h"
#include "reports/ballast_records.h"
#include "reports/druckseite.h"
#include "reports/print_record.h"
#include "reports/report_testing.h"
#include "reports/side_page_records.h"
#include "services/pravikapp.h"
#include "services/versioninfo.h"
#include "support/local_time.h"
#include "support/temp_folder.h"
#include "tools/demo_installation.h"

namespace {

std::string PageWords(const pdftest::PdfText& pdf) {
  std::string text;
  for (const pdftest::Word& w : pdf.words) {
    char box[96];
    std::snprintf(box, sizeof box, "%d %ld %ld %ld %ld ", w.page, std::lround(w.left), std::lround(w.top),
                  std::lround(w.right), std::lround(w.bottom));
    text += box + (w.text == ProgramVersion() ? std::string("<version>") : w.text) + "\n";
  }
  return text;
}

// A record without a page prints nothing: only its empty page letters.
void ExpectPages(const std::string& name, const CVersuch& record) {
  SCOPED_TRACE(name);
  if (GetRecordPageLetters(record).empty()) {
    golden::Expect(name, "pages \n");
    return;
  }
  TempFolder folder;
  CVersuch copy = record;
  const pdftest::PdfText pdf = reporttest::PrintRecordToPdf(copy, folder.path(), "pages").pdf;
  ASSERT_FALSE(pdf.words.empty());
  golden::Expect(name, "pages " + GetRecordPageLetters(record) + "\n" + PageWords(pdf));
}

void ExpectEveryPage(const std::string& language) {
  PinnedClock clock(2025, 6, 1);
  CPravikWinApp app;
  const RecordList records = demo::MakeDemoRecords();
  ASSERT_GE(records.size(), 40u);
  for (const auto& r : records) ExpectPages("pages/" + language + "/" + r->GetValue(1, 0) + ".txt", *r);
  const std::pair<const char*, CVersuch> fixtures[] = {
      {"page_a", reporttest::PageARecord()},
      {"two_pages", reporttest::TwoPageRecord()},
      {"petrography", reporttest::PetrographyRecord(reporttest::PetrographyField())},
      {"alkali", reporttest::AlkaliRecord(reporttest::AlkaliField())},
      {"new_ballast", reporttest::NewBallastRecord()},
      {"recycled_ballast", reporttest::RecycledBallastRecord()},
  };
  for (const auto& [name, record] : fixtures)
    ExpectPages("pages/" + language + "/fixture_" + name + ".txt", record);
}

}  // namespace

// The records of the fixture record files, among them crushed surfaces and
// the old forms of stored fields.
TEST(PrintedPages, EveryFixtureRecordInGerman) {
  PinnedClock clock(2025, 6, 1);
  CPravikWinApp app;
  for (const char* file : {"mainview/data.db", "datafolder/full/data.db", "evaluation/armourstone/data.db",
                           "evaluation/ballast/data.db", "evaluation/bruchflaechigkeit/data.db",
                           "evaluation/concrete/data.db", "evaluation/datafolder/data.db",
                           "evaluation/sidetests/data.db"}) {
    RecordList records;
    ASSERT_TRUE(ReadRecordFile(std::filesystem::path(PRAVIK_FIXTURES) / file, records)) << file;
    std::string name = file;
    StrReplace(name, "/", "_");
    for (size_t i = 0; i < records.size(); ++i)
      ExpectPages("pages/de/" + name + "_" + std::to_string(i) + ".txt", *records[i]);
  }
}

namespace {

}  // namespace

TEST(PrintedPages, EveryDemoRecordInGerman) { ExpectEveryPage("de"); }

TEST(PrintedPages, EveryDemoRecordInEnglish) {
  const EnglishLanguage english(kShippedEnglishFile);
  ExpectEveryPage("en");
}
