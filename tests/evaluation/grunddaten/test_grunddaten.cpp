// The basic data of a record as the two dialogs show and store them: dates
// with an unset time, remarks, limits, customer, information fields, status,
// the track-ballast protocol, and both takeover files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "evaluation/grunddaten/grunddaten.h"
#include "fixtures/dlgbase/english_language.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "records/strutil.h"

namespace fs = std::filesystem;

namespace {

// Fixture folder holding the two takeover files, host_lgd.tmp and host_GGs.tmp, that the takeover
// tests read byte for byte.
const fs::path kFixtures = fs::path(PRAVIK_FIXTURES) / "grunddaten";
// The day that an empty or unreadable stored date opens as; every fallback case in the date test
// stores it back as "20250610".
const std::string kToday = "20250610";
// Five markers separate six lines, so a report remark is always stored as six lines, with empty
// lines padded. "abc" stores as "abc" plus these five markers.
const std::string kSixBreaks = "#CRLF##CRLF##CRLF##CRLF##CRLF#";

// "Straßenbau" is a prefix of K-1's name, so the ballast takeover must select by exact name. K-4
// starts lowercase, so the combo sort must ignore case to put it first.
const CustomerMap kCustomers = {{"K-1", "Straßenbau Südwest GmbH"},
                                {"K-2", "Straßenbau"},
                                {"K-3", "Tiefbau Köhler & Söhne"},
                                {"K-4", "betonwerk Rheinfelden"}};

// Field 5 gets eight ';' before the material id, making the id its ninth part. ReadBallastData
// derives newBallast from that id, as the choice-text test checks.
CVersuch RecordWithBasicData(const std::string& field1, const char* materialId = "[12-34-2501010800001]") {
  CVersuch r;
  r.SetField(1, field1);
  std::string requirements(8, ';');
  r.SetField(5, requirements + materialId);
  return r;
}

// A new record as the new-record command makes it.
CVersuch NewRecord(const char* materialId = "[12-34-2501010800001]") {
  // Part 0 is the test number and parts 5 and 6 hold the date. Part 1 is "-1", which the in-track
  // test reads as a new record. Part 4 is empty and is stored back as status "0".
  return RecordWithBasicData("12-34-9001|-1|-1|-1||20250610|20250610", materialId);
}

// ReadBallastData sets newBallast only for this id; the recycled id below opens with newBallast
// false.
const char kNewBallast[] = "[SDM-DBDBDB-GS-0001]";
const char kRecycledBallast[] = "[SDM-DBDBDB-GSRC-0001]";

// Fills tester, sampler, sampling point and both information values, which is what StatusRules
// needs to give status "1" in every info mode.
BasicData Complete(BasicData d) {
  d.testedBy = "M. Schäfer";
  d.sampledBy = "B. Weiß";
  d.samplingPoint = "Förderband 3";
  d.info1 = "BV Nord";
  d.info2 = "Früh";
  return d;
}

// Chooses one entry in each of the four groups, so status is "1" unless a test clears a group or
// the sampler.
BallastData Complete(BallastData d) {
  d.testedBy = "M. Schäfer";
  d.sampledBy = "B. Weiß";
  d.choices = {0, 1, 0, 2};
  return d;
}

}  // namespace

TEST(BasicDateTime, StoredTextsAndWhatTheyOpenAs) {
  // The fields are year, month, day, whether a time is set, then hour, minute and second. Here the
  // time is unset, so Format writes only the eight date characters.
  const BasicDateTime today{2025, 6, 10, false, 0, 0, 0};
  struct Case {
    const char* stored;
    BasicDateTime opened;
    const char* storedAgain;
  };
  // A time that does not parse keeps the date and drops only the time. For example,
  // "20240305256000" opens as 5 March with no time and stores back as "20240305". Twelve
  // characters get seconds 0: "202403051430" stores back as "20240305143000".
  const Case cases[] = {
      {"", today, "20250610"},
      {"2024031", today, "20250610"},  // shorter than 8 characters
      {"20240230", today, "20250610"},  // no such day
      {"2024ab05", today, "20250610"},
      {"20240305", {2024, 3, 5, false, 0, 0, 0}, "20240305"},
      {"20240305143007", {2024, 3, 5, true, 14, 30, 7}, "20240305143007"},
      {"202403051430", {2024, 3, 5, true, 14, 30, 0}, "20240305143000"},
      {"20240305000000", {2024, 3, 5, true, 0, 0, 0}, "20240305000000"},
      {"20240305256000", {2024, 3, 5, false, 0, 0, 0}, "20240305"},  // no such time: unset
      {"20240305ab", {2024, 3, 5, false, 0, 0, 0}, "20240305"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const BasicDateTime opened = ParseBasicDateTime(c.stored, kToday);
    EXPECT_EQ(opened, c.opened);
    // Formatting gives eight characters without a time and fourteen with one, so each stored text
    // is also checked to round-trip through the parser.
    EXPECT_EQ(FormatBasicDateTime(opened), c.storedAgain);
  }
}

TEST(BasicData, ANewRecordOpensWithTodayAndUnsetTimesAndStoresStatusZero) {
  CVersuch r = NewRecord();
  const BasicData d = ReadBasicData(r, kCustomers, kToday);
  EXPECT_EQ(d.testDate, (BasicDateTime{2025, 6, 10, false, 0, 0, 0}));
  EXPECT_EQ(d.samplingDate, d.testDate);
  EXPECT_EQ(d.info1Label, "Baustelle");
  EXPECT_EQ(d.info2Label, "Schicht");
  EXPECT_EQ(d.customerId, "");
  // Status is "0" because a bare new record has no tester, sampler or sampling point.
  EXPECT_EQ(StoreBasicData(r, d, kCustomers), "0");
  // Parts 9 and 11 hold the test and sampling dates. An unset time keeps them at eight characters.
  EXPECT_EQ(r.GetValue(1, 9), "20250610");
  EXPECT_EQ(r.GetValue(1, 11), "20250610");
  EXPECT_EQ(r.GetValue(1, 4), "0");
  // An empty report remark still stores its six empty lines.
  EXPECT_EQ(r.GetValue(1, 14), kSixBreaks);
  // Part 23 receives the default caption of the first information field even though nobody typed
  // it.
  EXPECT_EQ(r.GetValue(1, 23), "Baustelle");
}

TEST(BasicData, TestDateStoresEightOrFourteenCharacters) {
  for (bool withTime : {false, true}) {
    CVersuch r = NewRecord();
    BasicData d = Complete(ReadBasicData(r, kCustomers, kToday));
    d.testDate = {2025, 6, 9, withTime, 7, 5, 0};
    StoreBasicData(r, d, kCustomers);
    EXPECT_EQ(r.GetValue(1, 9), withTime ? "20250609070500" : "20250609");
    // Only the test date gets the time. The sampling date's time stays unset, so it keeps eight
    // characters.
    EXPECT_EQ(r.GetSamplingDateTime().size(), 8u);
  }
}

TEST(BasicData, ReportRemarkKeepsSixLinesAndReopensAsStored) {
  struct Case {
    const char* edit;
    std::string stored;
    const char* reopened;
  };
  const std::string longLine(260, 'x');
  // In "a|b\n|c" each '|' is removed, since '|' separates the parts of field 1. Missing lines are
  // padded to six, and the reopened text shows only the lines up to the last non-empty one plus
  // the padding seen for "abc".
  const Case cases[] = {
      {"abc", "abc" + kSixBreaks, "abc\n\n"},
      {"abc\n\n", "abc" + kSixBreaks, "abc\n\n"},
      {"", kSixBreaks, "\n\n"},
      {"1\n2\n3\n4\n5\n6\n7\n8", "1#CRLF#2#CRLF#3#CRLF#4#CRLF#5#CRLF#6", "1\n2\n3\n4\n5\n6"},
      {"a|b\n|c", "ab#CRLF#c#CRLF##CRLF##CRLF##CRLF#", "ab\nc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    EXPECT_EQ(StoredReportRemark(c.edit), c.stored);
    EXPECT_EQ(ReportRemarkForEdit(c.stored), c.reopened);
    // Opening the stored remark for edit and pressing OK again must not change it.
    EXPECT_EQ(StoredReportRemark(ReportRemarkForEdit(c.stored)), c.stored);  // OK again stores the same
  }
  // A 260-character line is cut to 250 before the padding is added.
  EXPECT_EQ(StoredReportRemark(longLine), std::string(250, 'x') + kSixBreaks);
  // 250 'y' plus "ü" is 251 characters, so the "ü" is cut. The limit counts characters, not bytes.
  EXPECT_EQ(StoredReportRemark(std::string(250, 'y') + "ü"), std::string(250, 'y') + kSixBreaks);
  // The edit's limits: a seventh line and characters past 250 are refused.
  EXPECT_EQ(LimitReportRemark("1\n2\n3\n4\n5\n6\n"), "1\n2\n3\n4\n5\n6");
  // Fewer than six lines keep their final line end; only a line end after the sixth line is
  // dropped.
  EXPECT_EQ(LimitReportRemark("1\n2\n"), "1\n2\n");
  std::string umlauts;
  for (int i = 0; i < 250; ++i) umlauts += "ä";
  // 250 "ä" take 500 bytes but are 250 characters, so only the 251st "ä" goes. The line break and
  // the next line stay.
  EXPECT_EQ(LimitReportRemark(umlauts + "ä\nnext"), umlauts + "\nnext");  // characters, not bytes
  // Which limit a pasted text ran into: a line end after the sixth line is one line too many.
  EXPECT_TRUE(ReportRemarkHasTooManyLines("1\n2\n3\n4\n5\n6\n"));
  // "\r\n" counts as one line end, so this text has seven lines.
  EXPECT_TRUE(ReportRemarkHasTooManyLines("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"));
  // A sixth line that is too long is a length problem, not one line too many.
  EXPECT_FALSE(ReportRemarkHasTooManyLines("1\n2\n3\n4\n5\n" + umlauts + "ä"));
}

// A paste into the report remark is cut, not what stood around it: its
// lines past the sixth of the field (counted; a final line end opens none),
// the characters of a line past the 250th.
TEST(BasicData, APastedRemarkIsCutNotTheTextAroundIt) {
  const std::string x250(250, 'x');
  // before and after are the text around the cursor, kept is what stays of the paste, dropped
  // counts the paste's lines that were left out, and lineCut is set when a line passed 250
  // characters.
  const struct {
    const char* name;
    std::string before, inserted, after;
    std::string kept;
    int dropped;
    bool lineCut;
  } cases[] = {
      {"Fits", "1\n", "a\nb", "\n2", "a\nb", 0, false},
      {"EightIntoNothing", "", "1\n2\n3\n4\n5\n6\n7\n8", "", "1\n2\n3\n4\n5\n6", 2, false},
      {"EightLinesEndedIntoNothing", "", "1\n2\n3\n4\n5\n6\n7\n8\n", "", "1\n2\n3\n4\n5\n6", 2, false},
      {"SixLinesEnded", "", "1\n2\n3\n4\n5\n6\n", "", "1\n2\n3\n4\n5\n6", 0, false},
      // Before a line that stood there, the final line end keeps it apart.
      {"BeforeTheSecondOfFive", "1\n", "a\nb\n", "2\n3\n4\n5", "a\n", 1, false},
      {"AtTheEndOfFive", "1\n2\n3\n4\n5", "\na\nb\nc", "", "\na", 2, false},
      {"IntoAFullField", "1\n2\n3\n4\n5\n6", "\nsieben", "", "", 1, false},
      {"ALineEndAloneIntoAFullField", "1\n2\n3\n4\n", "\n", "5\n6", "", 1, false},
      {"ALongLine", "ab", x250 + "\nc", "d", std::string(248, 'x') + "\nc", 0, true},
      {"ALongLastLine", "", "c\n" + x250, "de", "c\n" + std::string(248, 'x'), 0, true},
  };
  // In "BeforeTheSecondOfFive" the field already has five lines, and "a\nb\n" would add two more.
  // Only "a\n" fits, so dropped is 1. In "ALongLine" the paste's first line joins "ab", so only
  // 248 'x' fit before "\nc".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RemarkInsertion r = LimitRemarkInsertion(c.before, c.inserted, c.after);
    EXPECT_EQ(r.kept, c.kept);
    EXPECT_EQ(r.droppedLines, c.dropped);
    EXPECT_EQ(r.lineCut, c.lineCut);
    // Whatever is kept, the joined text must already be within the limits, so limiting it again
    // changes nothing.
    EXPECT_EQ(LimitReportRemark(c.before + r.kept + c.after), c.before + r.kept + c.after);
  }
  // Characters, not bytes.
  std::string umlauts;
  // 251 "ä" are 502 bytes. Keeping the first 500 bytes, which are 250 characters, shows the paste
  // is cut by characters.
  for (int i = 0; i < 251; ++i) umlauts += "ä";
  EXPECT_EQ(LimitRemarkInsertion("", umlauts, "").kept, umlauts.substr(0, 500));
}

TEST(BasicData, InternalRemarkAndLimitsOnOk) {
  CVersuch r = NewRecord();
  BasicData d = Complete(ReadBasicData(r, kCustomers, kToday));
  d.internalRemark = "  Probe geteilt\nRest im Labor \n";
  d.testedBy = std::string(40, 'T');
  d.sampledBy = "  " + std::string(90, 'S');
  d.samplingPoint = std::string(79, 'P') + "äö";
  d.info1 = "a|b";
  StoreBasicData(r, d, kCustomers);
  // Blanks and the final line end around the remark are dropped, and the remaining line ends are
  // stored as markers.
  EXPECT_EQ(r.GetRemark(), "Probe geteilt#CRLF#Rest im Labor");
  EXPECT_EQ(RemarkForEdit(r.GetRemark()), "Probe geteilt\nRest im Labor");
  // Tester, sampler and sampling point are cut to 35, 80 and 80 characters in parts 10, 13 and 12.
  EXPECT_EQ(r.GetValue(1, 10), std::string(35, 'T'));
  // The leading blanks are trimmed before the cut. Otherwise only 78 'S' would remain instead of
  // 80.
  EXPECT_EQ(r.GetValue(1, 13), std::string(80, 'S'));
  // 79 'P' plus "ä" makes 80 characters, so "ö" is cut even though it is a single character.
  EXPECT_EQ(r.GetValue(1, 12), std::string(79, 'P') + "ä");
  // In an information value, '|' becomes '#', unlike the report remark, which drops it.
  EXPECT_EQ(r.GetValue(1, 7), "a#b");
}

TEST(BasicData, CustomerIsWrittenOnlyWhenOneIsSelected) {
  CVersuch r = NewRecord();
  r.SetValue(1, 19, "K-9");
  r.SetValue(1, 20, "Alter Kunde");
  BasicData d = Complete(ReadBasicData(r, kCustomers, kToday));
  // An id the customer list does not know opens as no selection. Storing with no selection leaves
  // parts 19 and 20 as they were.
  EXPECT_EQ(d.customerId, "");  // not in the list: nothing selected
  StoreBasicData(r, d, kCustomers);
  EXPECT_EQ(r.GetValue(1, 19), "K-9");
  EXPECT_EQ(r.GetValue(1, 20), "Alter Kunde");
  d.customerId = "K-3";
  StoreBasicData(r, d, kCustomers);
  // Selecting a customer writes both its id and its name from the list.
  EXPECT_EQ(r.GetValue(1, 19), "K-3");
  EXPECT_EQ(r.GetValue(1, 20), "Tiefbau Köhler & Söhne");
  EXPECT_EQ(ReadBasicData(r, kCustomers, kToday).customerId, "K-3");
  // The combo's order: by name, case not counting.
  std::vector<std::string> names;
  // The sort ignores case, so "betonwerk" comes first, and "Straßenbau" sorts before the longer
  // name it prefixes.
  for (const Customer& c : SortedCustomers(kCustomers)) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"betonwerk Rheinfelden", "Straßenbau", "Straßenbau Südwest GmbH",
                                             "Tiefbau Köhler & Söhne"}));
}

TEST(BasicData, StatusRules) {
  struct Case {
    const char* name;
    const char* infoMode;
    std::function<void(BasicData&)> change;
    const char* status;
  };
  // infoMode "-1" makes the information values optional, "1" makes them mandatory, and "0" means
  // no information fields at all. A tester made only of blanks counts as missing.
  const Case cases[] = {
      {"complete", "-1", [](BasicData&) {}, "1"},
      {"no tester", "-1", [](BasicData& d) { d.testedBy = "  "; }, "0"},
      {"no sampling point", "-1", [](BasicData& d) { d.samplingPoint.clear(); }, "0"},
      {"no sampler", "-1", [](BasicData& d) { d.sampledBy.clear(); }, "0"},
      {"optional information missing", "-1", [](BasicData& d) { d.info1.clear(); }, "1"},
      {"mandatory information missing", "1", [](BasicData& d) { d.info2.clear(); }, "0"},
      {"mandatory information given", "1", [](BasicData&) {}, "1"},
      {"no information fields", "0", [](BasicData& d) { d.info1.clear(); }, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // infoMode is set before Complete runs, because Complete does not touch it.
    BasicData d;
    d.infoMode = c.infoMode;
    d = Complete(d);
    c.change(d);
    EXPECT_EQ(BasicDataStatus(d), c.status);
  }
  BasicData d;
  d.infoMode = "0";
  EXPECT_FALSE(d.InfoFieldsUsed());
}

TEST(BallastData, ChoiceTextsByRecordKind) {
  for (const char* material : {kNewBallast, kRecycledBallast}) {
    SCOPED_TRACE(material);
    CVersuch r = NewRecord(material);
    BallastData d = Complete(ReadBallastData(r, kCustomers, kToday));
    EXPECT_EQ(d.newBallast, material == std::string(kNewBallast));
    d.choices = {0, 1, 1, 4};
    d.otherLoading = "Bagger";
    d.otherSource = "";  // the last choice with an empty edit
    // With choices {0,1,1,4} every group counts as chosen, even the source whose typed text is
    // empty, so the status is "1".
    EXPECT_EQ(StoreBallastData(r, d, kCustomers), "1");
    EXPECT_EQ(r.GetValue(1, 32), "0");
    // Index parts 32, 35, 37 and 40 pair with text parts 34, 36, 39 and 42. Choice 0 of the place
    // group reads differently for new and recycled ballast.
    EXPECT_EQ(r.GetValue(1, 34), d.newBallast ? "im Werk" : "an der RC-Anlage");
    EXPECT_EQ(r.GetValue(1, 35), "1");
    EXPECT_EQ(r.GetValue(1, 36), "ohne Nachreinigung");
    EXPECT_EQ(r.GetValue(1, 39), "Bagger");
    EXPECT_EQ(r.GetValue(1, 40), "4");
    EXPECT_EQ(r.GetValue(1, 42), "");
  }
  BallastData d;
  d.otherPlace = "Gleis 4";
  const char* place[] = {"im Werk", "an der Bahnverladung", "an der Lkw-Verladung", "Gleis 4"};
  // Index 3 of the place group takes its text from otherPlace.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BallastChoiceText(kSamplingPlace, i, d), place[i]);
  const char* source[] = {"aus Silo/-auslauf", "vom Verladeband", "Bandabwurf", "Freilager (Halde)"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BallastChoiceText(kSamplingSource, i, d), source[i]);
  EXPECT_EQ(BallastChoiceText(kLoading, 0, d), "mit Radlader");
  EXPECT_EQ(BallastChoiceText(kAfterCleaning, 0, d), "mit Nachreinigung");
  // Index 2 of the after-cleaning group gives an empty text.
  EXPECT_EQ(BallastChoiceText(kAfterCleaning, 2, d), "");
}

TEST(BallastData, AnUnchosenGroupStoresMinusOneAndAnEmptyText) {
  for (int group = 0; group < kBallastChoiceGroups; ++group) {
    SCOPED_TRACE(group);
    CVersuch r = NewRecord(kNewBallast);
    BallastData d = Complete(ReadBallastData(r, kCustomers, kToday));
    // Clearing a single group is enough to turn the status to "0".
    d.choices[static_cast<size_t>(group)] = -1;
    EXPECT_EQ(StoreBallastData(r, d, kCustomers), "0");
    const int indexPart[] = {32, 35, 37, 40};
    const int textPart[] = {34, 36, 39, 42};
    // An unchosen group stores "-1" and an empty text, and opens again as unchosen.
    EXPECT_EQ(r.GetValue(1, indexPart[group]), "-1");
    EXPECT_EQ(r.GetValue(1, textPart[group]), "");
    // Reopened, the group has no choice again.
    EXPECT_EQ(ReadBallastData(r, kCustomers, kToday).choices[static_cast<size_t>(group)], -1);
  }
  CVersuch r = NewRecord(kNewBallast);
  BallastData d = Complete(ReadBallastData(r, kCustomers, kToday));
  // A missing sampler also gives status "0" when all four groups are chosen.
  d.sampledBy.clear();
  EXPECT_EQ(StoreBallastData(r, d, kCustomers), "0");
}

TEST(BallastData, InTrackFlagAndItsNotice) {
  struct Case {
    const char* stored;
    bool ticked;
    bool notice;
    const char* storedAfter;
  };
  // The notice is needed only when a stored "0" or "1" is changed. "-1" from a new record, "2" and
  // "" never ask for it. Only "1" opens ticked, and after OK the part holds "1" or "0" as ticked.
  const Case cases[] = {
      {"0", true, true, "1"},   {"1", false, true, "0"},  {"0", false, false, "0"}, {"1", true, false, "1"},
      {"-1", true, false, "1"}, {"-1", false, false, "0"},  // a new record
      {"2", false, false, "0"}, {"2", true, false, "1"},    // made elsewhere
      {"", true, false, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.ticked ? " ticked" : " cleared"));
    CVersuch r = RecordWithBasicData(std::string("12-34-9001|") + c.stored, kNewBallast);
    BallastData d = ReadBallastData(r, kCustomers, kToday);
    EXPECT_EQ(d.inTrack, std::string(c.stored) == "1");
    d.inTrack = c.ticked;
    EXPECT_EQ(InTrackNoticeNeeded(d.storedInTrack, d.inTrack), c.notice);
    StoreBallastData(r, d, kCustomers);
    EXPECT_EQ(r.GetValue(1, 1), c.storedAfter);
  }
}

TEST(BallastData, PrintVariantIsNeverMinusOneAfterOk) {
  struct Case {
    const char* stored;
    int opened;
  };
  for (const Case& c : {Case{"", 0}, Case{"-1", 0}, Case{"0", 0}, Case{"1", 1}, Case{"2", 0}}) {
    SCOPED_TRACE(c.stored);
    // After part 1, 44 '|' place the tested value at part 45, with parts 2 to 44 empty.
    CVersuch r = RecordWithBasicData("12-34-9001|-1" + std::string(44, '|') + c.stored, kNewBallast);
    ASSERT_EQ(r.GetValue(1, 45), c.stored);
    BallastData d = ReadBallastData(r, kCustomers, kToday);
    // Only "1" opens as 1; every other stored text, including "" and "-1", opens as 0 and is
    // stored back as "0".
    EXPECT_EQ(d.printVariant, c.opened);
    StoreBallastData(r, d, kCustomers);
    EXPECT_EQ(r.GetValue(1, 45), std::to_string(c.opened));
  }
}

TEST(TakeoverFile, BothFilesRoundTripByteForByte) {
  for (const char* name : {"host_lgd.tmp", "host_GGs.tmp"}) {
    SCOPED_TRACE(name);
    const std::string bytes = platform::ReadFileBytes(kFixtures / name).value_or("");
    ASSERT_FALSE(bytes.empty());
    const std::optional<TakeoverFile> file = ParseTakeoverFile(platform::DecodeText(bytes));
    ASSERT_TRUE(file.has_value());
    // The basic file holds 14 values and the ballast file 22. Formatting and encoding again must
    // reproduce the fixture bytes exactly.
    EXPECT_EQ(file->values.size(), std::string(name) == "host_lgd.tmp" ? 14u : 22u);
    EXPECT_EQ(platform::EncodeText(FormatTakeoverFile(*file)), bytes);
  }
  // The file lies in the data folder's tmp folder, named after the computer with _lgd.tmp or
  // _GGs.tmp.
  EXPECT_EQ(TakeoverFilePath("/daten", "labor7", TakeoverKind::Basic), fs::path("/daten/tmp/labor7_lgd.tmp"));
  EXPECT_EQ(TakeoverFilePath("/daten", "labor7", TakeoverKind::Ballast), fs::path("/daten/tmp/labor7_GGs.tmp"));
}

TEST(TakeoverFile, AnInvertedQuestionMarkDoesNotShiftTheValues) {
  CVersuch r = NewRecord();
  BasicData d = Complete(ReadBasicData(r, kCustomers, kToday));
  d.internalRemark = "Wozu ¿ hier?";
  d.info2Label = "Schicht";
  d.signaturePath = "/daten/unterschriften/a.bmp";
  StoreBasicData(r, d, kCustomers);
  EXPECT_EQ(r.GetRemark(), "Wozu ¿ hier?");  // the record keeps its text
  const std::string bytes =
      platform::EncodeText(FormatTakeoverFile({r.GetValue(1, 0), TakeoverValues(r, TakeoverKind::Basic)}));
  // There are exactly 14 of these bytes, as many as there are values, so the remark's own "¿"
  // added none and no value moves.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\xBF'), 14);
  const TakeoverFile back = *ParseTakeoverFile(platform::DecodeText(bytes));
  ASSERT_EQ(back.values.size(), 14u);
  BasicData taken;
  ApplyBasicTakeover(back, taken, kCustomers, kToday);
  // The "¿" in the remark comes back as "?", while the values after it still reach their own
  // fields.
  EXPECT_EQ(taken.internalRemark, "Wozu ? hier?");
  EXPECT_EQ(taken.info2Label, "Schicht");
  EXPECT_EQ(taken.signaturePath, "/daten/unterschriften/a.bmp");
}

TEST(TakeoverFile, ButtonTextAndWhenItStaysDisabled) {
  const TakeoverFile file{"12-34-2517", {"a"}};
  // With the button's underlined letter.
  EXPECT_EQ(TakeoverButtonText(file, "12-34-2520"), "&Daten übernehmen aus Prüf-Nr. 12-34-2517 ...");
  // No button text means the button stays disabled: when the file is this record's own, when there
  // is no file, or when the file has no values.
  EXPECT_EQ(TakeoverButtonText(file, "12-34-2517"), std::nullopt);
  EXPECT_EQ(TakeoverButtonText(std::nullopt, "12-34-2520"), std::nullopt);
  EXPECT_EQ(TakeoverButtonText(TakeoverFile{"12-34-2517", {}}, "12-34-2520"), std::nullopt);
  EXPECT_EQ(ParseTakeoverFile(""), std::nullopt);
  // In another language the text is that language's.
  EnglishLanguage english;
  const std::string translated = TakeoverButtonText(file, "12-34-2520").value_or("");
  // The text comes through the active language, whose translations this fixture marks with "T[".
  // The test number is still appended.
  EXPECT_EQ(translated.rfind("T[", 0), 0u) << translated;
  EXPECT_NE(translated.find("12-34-2517 ..."), std::string::npos) << translated;
}

TEST(TakeoverFile, OrdinaryValuesTakenOver) {
  const std::string text = platform::DecodeText(platform::ReadFileBytes(kFixtures / "host_lgd.tmp").value_or(""));
  BasicData d;
  CustomerMap customers = kCustomers;
  customers["12-34-250107081500"] = "Straßenbau Südwest GmbH";
  ApplyBasicTakeover(*ParseTakeoverFile(text), d, customers, kToday);
  EXPECT_EQ(d.info1, "BV Ortsumgehung Nord");
  EXPECT_EQ(d.info2, "Frühschicht");
  EXPECT_EQ(d.testDate, (BasicDateTime{2025, 3, 5, false, 0, 0, 0}));
  EXPECT_EQ(d.testedBy, "M. Schäfer");
  EXPECT_EQ(d.samplingDate, (BasicDateTime{2025, 3, 5, true, 8, 15, 0}));
  EXPECT_EQ(d.samplingPoint, "Förderband 3");
  EXPECT_EQ(d.sampledBy, "B. Weiß");
  // The customer id is taken only because the extended list knows it.
  EXPECT_EQ(d.customerId, "12-34-250107081500");
  EXPECT_TRUE(d.statistics);
  EXPECT_EQ(d.internalRemark, "Rückstellprobe\nim Labor");
  EXPECT_EQ(d.reportRemark, "Probe feucht angeliefert");
  EXPECT_EQ(d.info1Label, "Baustelle");
  EXPECT_EQ(d.signaturePath, "/daten/unterschriften/weiß.bmp");
  // A customer the list does not know selects none.
  ApplyBasicTakeover(*ParseTakeoverFile(text), d, kCustomers, kToday);
  // The same file with the plain list leaves the customer unselected.
  EXPECT_EQ(d.customerId, "");
}

TEST(TakeoverFile, BallastValuesTakenOverWithTheCustomerOfThatExactName) {
  const std::string text = platform::DecodeText(platform::ReadFileBytes(kFixtures / "host_GGs.tmp").value_or(""));
  TakeoverFile file = *ParseTakeoverFile(text);
  BallastData d;
  ApplyBallastTakeover(file, d, kCustomers, kToday);
  EXPECT_EQ(d.protocolNumber, "17/2025");
  EXPECT_EQ(d.year, "2025");
  EXPECT_FALSE(d.statistics);
  EXPECT_EQ(d.testDate, (BasicDateTime{2025, 4, 12, true, 9, 30, 0}));
  EXPECT_EQ(d.printVariant, 1);
  EXPECT_EQ(d.testedBy, "K. Öztürk");
  EXPECT_EQ(d.samplingDate, (BasicDateTime{2025, 4, 11, false, 0, 0, 0}));
  EXPECT_EQ(d.choices, (std::array<int, 4>{1, 0, 1, 4}));
  EXPECT_EQ(d.otherLoading, "Bagger");
  EXPECT_EQ(d.otherSource, "Halde Süd");
  EXPECT_TRUE(d.inTrack);
  EXPECT_EQ(d.weather, "Regen, 8 °C");
  EXPECT_EQ(d.blastPile, "SH-12");
  EXPECT_EQ(d.customerId, "K-3");
  EXPECT_EQ(d.internalRemark, "intern: Probe geteilt");
  EXPECT_EQ(d.reportRemark, "Körnung geprüft");
  EXPECT_EQ(d.signaturePath, "unterschriften/oeztuerk.bmp");

  struct Case {
    const char* name;
    const char* selected;
  };
  // Value 18 carries the customer name, which must match a name in the list exactly, case
  // included. A prefix, an unknown name or an empty name clears the earlier K-4 selection instead
  // of keeping it.
  for (const Case& c : {Case{"Straßenbau", "K-2"}, Case{"Straßenbau Südwest GmbH", "K-1"}, Case{"", ""},
                        Case{"Straß", ""}, Case{"Unbekannt", ""}, Case{"BETONWERK RHEINFELDEN", ""}}) {
    SCOPED_TRACE(c.name);
    file.values[18] = c.name;
    d.customerId = "K-4";
    ApplyBallastTakeover(file, d, kCustomers, kToday);
    EXPECT_EQ(d.customerId, c.selected);
  }
}

TEST(TakeoverFile, ValuesComeFromTheStoredRecordInFileOrder) {
  CVersuch r = NewRecord(kNewBallast);
  BallastData d = Complete(ReadBallastData(r, kCustomers, kToday));
  d.protocolNumber = "17/2025";
  d.year = "2025";
  d.customerId = "K-3";
  d.inTrack = true;
  d.printVariant = 1;
  d.weather = "Regen";
  d.blastPile = "SH-12";
  d.otherPlace = "Gleis 4";
  d.reportRemark = "Körnung geprüft";
  StoreBallastData(r, d, kCustomers);
  const std::vector<std::string> values = TakeoverValues(r, TakeoverKind::Ballast);
  ASSERT_EQ(values.size(), 22u);
  // The values are read from the stored record, so the report remark appears in its stored form
  // with the six-line padding.
  const std::vector<std::string> expected = {"17/2025", "2025", "0", "20250610", "1", "M. Schäfer", "20250610",
                                             "B. Weiß", "0", "1", "0", "2", "Gleis 4", "", "", "1", "Regen", "SH-12",
                                             "Tiefbau Köhler & Söhne", "", "Körnung geprüft" + kSixBreaks, ""};
  EXPECT_EQ(values, expected);
  // Taken over into another new record, the values reach it unchanged.
  BallastData other;
  ApplyBallastTakeover({"12-34-9001", values}, other, kCustomers, kToday);
  CVersuch second = NewRecord(kNewBallast);
  StoreBallastData(second, other, kCustomers);
  // Only these parts of field 1 are compared. They are the ones the round trip through the
  // takeover values must carry unchanged into a second new record.
  for (int part : {1, 4, 9, 10, 11, 13, 14, 19, 20, 21, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45})
    EXPECT_EQ(second.GetValue(1, part), r.GetValue(1, part)) << part;
}
