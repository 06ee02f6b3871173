#include "controls/liststatus.h"

#include <algorithm>

#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"

namespace liststatus {

const std::vector<std::string>& NormalListKeys() {
  static const std::vector<std::string> keys = KeysIn(KindList::kOrdinaryMarks);
  return keys;
}

const std::vector<std::string>& BallastListKeys() {
  static const std::vector<std::string> keys = KeysIn(KindList::kBallastMarks);
  return keys;
}

const std::vector<std::string>& ListKeysFor(bool ballast) {
  return ballast ? BallastListKeys() : NormalListKeys();
}

int KeyStatus(const std::string& statusList, const std::string& key) {
  if (key.empty() || statusList.find(key) == std::string::npos) return kNotInRecord;
  // The first status found wins, in this order, wherever it stands in the list.
  for (char status : {TestStatus::Incomplete, TestStatus::DoneNoRequirement, TestStatus::MetWithRemark,
                      TestStatus::Met, TestStatus::NotMet}) {
    if (statusList.find(key + ':' + status) != std::string::npos) return status - '0';
  }
  return kUnknown;
}

Bar ResultBar(int x, int top, int bottom, int status) {
  Bar bar;
  bar.rect = Rect{x, top + 3, x + 5, bottom - 3};
  switch (status) {
    case 0:  // hollow: a black frame around white
      bar.fill = kBlack;
      bar.inner = Rect{bar.rect.left + 1, bar.rect.top + 1, bar.rect.right - 1, bar.rect.bottom - 1};
      bar.innerFill = kWhite;
      break;
    case 1: bar.fill = kBlack; break;
    case 7: bar.fill = kOrange; break;
    case 8: bar.fill = kGreen; break;
    case 9: bar.fill = kRed; break;
    default: bar.fill = kGrey; break;  // not part of the record, or a status we do not know
  }
  // Red, orange and green are about equally dark, and to many eyes of one
  // hue: the two verdicts that are not a plain "met" get a shape of their own
  // that reads at a glance. The cut is a fifth of the bar (two pixels at
  // least, with two pixels of the bar kept on either side); the notch is twice
  // as deep and leaves the bar's edges standing.
  const int height = bar.rect.Height();
  const int cut = std::max(2, height / 5);
  if (height < cut + 4) return bar;
  if (status == 9) {
    const int top = bar.rect.top + (height - cut) / 2;
    bar.cuts.push_back(Rect{bar.rect.left, top, bar.rect.right, top + cut});
  } else if (status == 7) {
    bar.cuts.push_back(Rect{bar.rect.left + 1, bar.rect.top, bar.rect.right - 1, bar.rect.top + 2 * cut});
  }
  return bar;
}

std::vector<Bar> StatusBars(const std::string& statusList, bool ballast, const Rect& cell) {
  const auto& keys = ListKeysFor(ballast);
  std::vector<Bar> bars;
  bars.reserve(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const int x = cell.left + kBarFirstOffset + kBarPitch * static_cast<int>(k);
    bars.push_back(ResultBar(x, cell.top, cell.bottom, KeyStatus(statusList, keys[k])));
  }
  return bars;
}

RecordMarks MarksOf(const CVersuch& record) {
  RecordMarks marks;
  marks.noStatistics = record.GetValue(basicpart::kStatistics) == "0";
  marks.checkMark = PlainAtoi(record.GetValue(18, 7));
  marks.remark = !record.GetValue(basicpart::kInternalRemark).empty();
  marks.numberHighlight = record.GetValue(18, 3) == "1";
  return marks;
}

std::string RemarkMarkText() { return TranslateString(5100, "i.B."); }

CheckMarkShape CheckMark(int value, int x, int top, int bottom) {
  CheckMarkShape shape;
  if (value == 0) return shape;
  const int ym = (top + bottom) / 2;
  if (value == 1) {
    shape.color = kTickColor;
    shape.polygons.push_back({{x, ym + 3}, {x, ym}, {x + 3, ym + 3}, {x + 9, ym - 6},
                              {x + 9, ym - 3}, {x + 3, ym + 6}, {x, ym + 3}});
  } else {
    shape.color = kExclamationColor;
    shape.polygons.push_back({{x + 3, ym - 6}, {x + 4, ym + 1}, {x + 6, ym + 1}, {x + 7, ym - 6}});
    shape.polygons.push_back({{x + 4, ym + 3}, {x + 4, ym + 6}, {x + 6, ym + 6}, {x + 6, ym + 3}});
  }
  return shape;
}

ColorRef RowFill(bool selected, bool recordSelectionFlag) {
  if (!selected) return kWhite;
  return recordSelectionFlag ? kSelectedAloneRow : kSelectedRow;
}

RemarkTexts RemarkTextsOf(const CVersuch& record) {
  RemarkTexts texts;
  std::string remark = record.GetValue(basicpart::kInternalRemark);
  StrReplace(remark, "#CRLF#", "\n");
  const size_t end = remark.find_last_not_of(" \t\r\n");
  texts.remark = end == std::string::npos ? std::string() : remark.substr(0, end + 1);
  texts.header = record.GetValue(basicpart::kTestNumber) + "  " + record.GetValue(18, 0);
  return texts;
}

MarkPlaces PlaceMarks(int statWidth) {
  MarkPlaces places;
  places.strikeLength = std::max(kNoStatisticsStrikeLength, statWidth + 1);
  // The tick, the remark mark and its stripe keep their distances behind the strike.
  const int shift = places.strikeLength - kNoStatisticsStrikeLength;
  places.check += shift;
  places.remark += shift;
  places.remarkStripeEnd += shift;
  return places;
}

RemarkHover RemarkHoverFor(int row, int rowCount, int xInCell, int rememberedRow, const MarkPlaces& places) {
  if (row < 0 || row >= rowCount) return {RemarkHover::kForget, -1};
  if (xInCell < places.remark || xInCell > places.remarkStripeEnd) return {RemarkHover::kHide, -1};
  if (row == rememberedRow) return {RemarkHover::kKeep, row};
  return {RemarkHover::kShow, row};
}

int ScaleFontHeight(int percent, int height) {
  const long long p = static_cast<long long>(percent) * height;
  return static_cast<int>(p < 0 ? (p - 50) / 100 : (p + 50) / 100);
}

int ScaleRowHeight(int percent, int baseHeight) {
  if (percent == 100 || percent <= 0 || baseHeight <= 0) return baseHeight;
  return static_cast<int>(static_cast<unsigned>(percent) * static_cast<unsigned>(baseHeight) / 100u);
}

}  // namespace liststatus
