/*
 * Checks that a record lists one print page per page letter and that the pages it appends to a
 * shared list match those letters. GetRecordPageLetters gives the expected letters from the
 * record's material id (field 5), its status list and field 26. AddPrintPages appends heap pages
 * to a caller's list of raw pointers. The Pages helper takes ownership of just the new entries.
 * Each page is checked for its record, its number counted from 1, and its letter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/versuch.h"
#include "reports/druckseite.h"

namespace {

CVersuch Record(const std::string& materialId, const std::string& statusList) {
  CVersuch record;
  record.SetField(5, "SDM;;Material;;;;;;[" + materialId + "]");
  record.SetTestStatusList(statusList);
  return record;
}

// Takes ownership of the pages the record appends.
std::vector<std::unique_ptr<CDruckSeite>> Pages(CVersuch& record,
                                                std::vector<CDruckSeite*>& list) {
  // Only entries from index before onward are wrapped, so pages of an earlier record in the same
  // list are not owned twice: with 2 already there and 2 appended, indices 2 and 3 are taken.
  size_t before = list.size();
  record.AddPrintPages(list);
  std::vector<std::unique_ptr<CDruckSeite>> owned;
  for (size_t i = before; i < list.size(); ++i) owned.emplace_back(list[i]);
  return owned;
}

}  // namespace

TEST(PrintPages, OnePagePerApplyingPageKind) {
  struct Case {
    const char* name;
    const char* materialId;
    const char* statusList;
    const char* letters;
    const char* field26 = "";  // the armourstone's entry
  } cases[] = {
      {"grading curve and petrography", "34-190304102233001",
       "[VA_GRUND:1][VA_SIEBL:8][VA_PETRO:9]", "AB"},
      {"incomplete sieving prints nothing", "34-190304102233001", "[VA_GRUND:1][VA_SIEBL:0]", ""},
      // Page E even when nothing is entered (it says so), page F with stones.
      {"armourstone not entered", "34-190304102233001", "[VA_GRUND:0][VA_WBS:0]", "E"},
      {"armourstone even when incomplete", "34-190304102233001", "[VA_GRUND:0][VA_WBS:0]", "EF", "2|12.50"},
      {"every normal kind", "34-190304102233001",
       "[VA_SIEBL:8][VA_PETRO:8][VA_100MM:1][VA_ALKALI:7][VA_WBS:8]", "ABCDEF", "2|12.50"},
      {"track ballast", "SDM-DBDBDB-GS-0001", "[VA_GRUND:1][VA_SIEBL:8][VA_PETRO:8]", "XY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVersuch record = Record(c.materialId, c.statusList);
    // The two armourstone cases differ only here: an empty field 26 gives "E", while "2|12.50"
    // gives "EF".
    record.SetField(26, c.field26);
    EXPECT_EQ(GetRecordPageLetters(record), c.letters);

    std::vector<CDruckSeite*> list;
    auto pages = Pages(record, list);
    const std::string letters = c.letters;
    // ASSERT ends the case on a count mismatch, so the loop never indexes past either sequence.
    ASSERT_EQ(pages.size(), letters.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i]->GetRecord(), &record);
      EXPECT_EQ(pages[i]->GetPageNumber(), static_cast<int>(i) + 1);
      EXPECT_EQ(pages[i]->GetPageLetter(), letters[i]);
    }
  }
}

TEST(PrintPages, PagesOfSeveralRecordsAppendInOrder) {
  CVersuch first = Record("34-190304102233001", "[VA_SIEBL:8][VA_ALKALI:8]");
  CVersuch second = Record("SDM-DBDBDB-GSRC-0002", "[VA_GRUND:1]");
  std::vector<CDruckSeite*> list;
  auto a = Pages(first, list);
  auto b = Pages(second, list);
  ASSERT_EQ(list.size(), 4u);
  std::string kinds;
  for (CDruckSeite* page : list)
    kinds += std::string(1, page->GetPageLetter()) + std::to_string(page->GetPageNumber());
  // Numbering restarts for each record, so the first record gives A1 D2 and the second gives X1
  // Y2.
  EXPECT_EQ(kinds, "A1D2X1Y2");
  EXPECT_EQ(list[1]->GetRecord(), &first);
  EXPECT_EQ(list[2]->GetRecord(), &second);
}

TEST(PrintPages, PageNumberOutsideTheRecordHasNoLetter) {
  CVersuch record = Record("34-190304102233001", "[VA_SIEBL:8]");
  CDruckSeite page;
  // Init still succeeds for a page number the record lacks; only the letter shows it, and this
  // record has page A alone.
  EXPECT_TRUE(page.Init(&record, 2));
  EXPECT_EQ(page.GetPageLetter(), '\0');
  EXPECT_TRUE(page.Init(&record, 1));
  EXPECT_EQ(page.GetPageLetter(), 'A');
}
