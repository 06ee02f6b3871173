// The header blocks of the first pages print every part of the basic data
// that belongs there, each on its page, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "records/basicparts.h"
#include "records/versuch.h"
#include "reports/header_rows.h"
#include "services/sysfuncs.h"

namespace {

using report_detail::HeaderLines;
using report_detail::HeaderPage;

enum Printed { kNowhere, kOnA, kOnX, kOnBoth, kNotNamed };

// Where the header blocks print each part. No default: a part named in the
// basic data must say here where it is printed before the tests build.
Printed WhereTheHeaderPrints(basicpart::Part part) {
  using namespace basicpart;
  switch (part) {
    case kTestNumber:
    case kOperatorName:
    case kPlantName:
    case kTestedBy:
    case kTestDate:
    case kSampledBy:
    case kSamplingDate: return kOnBoth;
    case kCustomerName:
    case kInfo1:
    case kInfo2:
    case kInfo1Label:
    case kInfo2Label:
    case kSamplingPoint: return kOnA;
    case kInTrack:  // page X's kind of test
    case kProtocolNumber:
    case kProtocolYear:
    case kPlaceText:
    case kCleaningText:
    case kLoadingText:
    case kSourceText:
    case kWeather:
    case kBlastPile: return kOnX;
    // Printed elsewhere (the remark, the signature, the heading's prefix,
    // the defects statement) or not at all.
    case kKindCode:
    case kSecondKindCode:
    case kStatistics:
    case kCreationDate:
    case kLastChange:
    case kReportRemark:
    case kPlantNumber:
    case kOperatorNumber:
    case kCustomerId:
    case kInternalRemark:
    case kSignaturePath:
    case kPlaceChoice:
    case kOtherPlace:
    case kCleaningChoice:
    case kLoadingChoice:
    case kOtherSource:
    case kSourceChoice:
    case kOtherLoading:
    case kPrintVariant: return kNowhere;
  }
  return kNotNamed;
}

// Whether a line of the page shows the value: as it stands, or as the
// page shows a date and time.
bool Shows(const CVersuch& record, HeaderPage page, const std::string& value) {
  for (const auto& line : HeaderLines(record, page))
    for (const std::string& shown : {line.label, line.value})
      if (shown.find(value) != std::string::npos || shown.find(FormatTimeStamp(value)) != std::string::npos)
        return true;
  return false;
}

TEST(HeaderRows, EveryPartOfTheBasicDataIsPrintedWhereItBelongs) {
  for (int part = 0; part <= basicpart::kLastProtocolPart; ++part) {
    const Printed where = WhereTheHeaderPrints(static_cast<basicpart::Part>(part));
    if (where == kNotNamed) continue;
    SCOPED_TRACE("part " + std::to_string(part));
    // A date and time of its own in each part: as a text or as a date, the
    // page shows it so that it can be found.
    const std::string value = "20" + std::to_string(10 + part) + "0203040506";
    CVersuch record;
    // The captions print with their values only.
    record.SetValue(basicpart::kInfo1, "-");
    record.SetValue(basicpart::kInfo2, "-");
    record.SetValue(static_cast<basicpart::Part>(part), value);
    EXPECT_EQ(Shows(record, HeaderPage::A, value), where == kOnA || where == kOnBoth);
    EXPECT_EQ(Shows(record, HeaderPage::X, value), where == kOnX || where == kOnBoth);
  }
}

}  // namespace
