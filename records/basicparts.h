#pragma once
// The parts of field 1 of a record, the basic data: every part by name, so
// that no code reads or writes field 1 by a bare part number.
//
// Who writes a part: the basic-data dialogs ("dialog"), a new record ("new"),
// others as said; who reads it, as said.
//    0 test number (new; every list, page, file and message names it)
//    1 ordinary: the information-field mode (read only; "2" asks the page's
//      requirements for the alternative); track ballast: in the track "1"/"0"
//      (dialog; page X)
//    2 kind code ("-1" new; "3" enables the purity command; with part 3 the
//      kind letters of the statistics files)
//    3 second kind code ("-1" new; the statistics files, the page heading)
//    4 statistics "1"/"0" (dialog, new "1"; the list's mark, the statistics choice)
//    5 creation date YYYYMMDD, 6 date of the last change (new; every stored
//      test stamps part 6; both are list columns)
//    7, 8 information values (dialog, ordinary; list, page header)
//    9 test date-time, 10 tested by (dialog; list, page header, page X)
//   11 sampling date-time (dialog; list, page header, archive month,
//      statistics), 12 sampling point (dialog, ordinary; list, page header)
//   13 sampled by, 14 report remark: six lines, "#CRLF#" after each of the
//      first five (dialog; page header, page X)
//   15 plant number, 16 operator number, 17 plant name, 18 operator name
//      (new; the test number's prefix, list, page headers, statistics, the
//      same-tower search)
//   19, 20 customer id and name (dialog; list, page header, statistics)
//   21 internal remark, "#CRLF#" for line breaks (dialog; the list's mark and popup)
//   22 not used
//   23, 24 captions of the information values (dialog, ordinary; page header)
//   25 signature path (dialog; the page's signature)
//   26 to 29 not used
//   30 to 45 track ballast's sampling protocol (dialog): 30 protocol number,
//      31 year, 32, 35, 37, 40 the chosen entries and 34, 36, 39, 42 their
//      texts, 33, 38, 41 other place, source and loading, 43 weather, 44 blast
//      pile (30, 31, 43, 44 and the texts on page X), 45 print variant (the
//      defects statement of page X)
//
// The names are the enumerators below; a switch over them without a default
// is a list the compiler keeps complete (the report pages' header has one).
#include <array>

namespace basicpart {

// The field that holds the parts.
inline constexpr int kField = 1;

enum Part : int {
  kTestNumber = 0,
  // One part, two meanings: an ordinary record's information-field mode, a
  // track-ballast record's "in the track".
  kInfoMode = 1,
  kInTrack = kInfoMode,
  kKindCode = 2,
  kSecondKindCode = 3,
  kStatistics = 4,
  kCreationDate = 5,
  kLastChange = 6,
  kInfo1 = 7,
  kInfo2 = 8,
  kTestDate = 9,
  kTestedBy = 10,
  kSamplingDate = 11,
  kSamplingPoint = 12,
  kSampledBy = 13,
  kReportRemark = 14,
  kPlantNumber = 15,
  kOperatorNumber = 16,
  kPlantName = 17,
  kOperatorName = 18,
  kCustomerId = 19,
  kCustomerName = 20,
  kInternalRemark = 21,
  kInfo1Label = 23,
  kInfo2Label = 24,
  kSignaturePath = 25,
  // Track ballast's sampling protocol.
  kProtocolNumber = 30,
  kFirstProtocolPart = kProtocolNumber,
  kProtocolYear = 31,
  kPlaceChoice = 32,
  kOtherPlace = 33,
  kPlaceText = 34,
  kCleaningChoice = 35,
  kCleaningText = 36,
  kLoadingChoice = 37,
  kOtherSource = 38,
  kLoadingText = 39,
  kSourceChoice = 40,
  kOtherLoading = 41,
  kSourceText = 42,
  kWeather = 43,
  kBlastPile = 44,
  kPrintVariant = 45,
  kLastProtocolPart = kPrintVariant,
};

// The parts a new record fills, in order: from the test number to the
// operator's name.
inline constexpr Part kFirstNewRecordPart = kTestNumber;
inline constexpr Part kLastNewRecordPart = kOperatorName;

// The protocol's four choice groups (place, after cleaning, loading, source):
// the entry chosen and the text it stands for.
inline constexpr std::array<Part, 4> kChoiceParts = {kPlaceChoice, kCleaningChoice, kLoadingChoice, kSourceChoice};
inline constexpr std::array<Part, 4> kChoiceTextParts = {kPlaceText, kCleaningText, kLoadingText, kSourceText};

}  // namespace basicpart
