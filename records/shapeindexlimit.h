#pragma once
// The shape index's own reading of its limit ("VA_KORNF", part 1 of the
// material's entry). A number text (or an upper-limit code "20_LE", kept as
// its number) is the highest share allowed, "20_LT" a share below 20. Any
// other text (a range "10-20", a lower limit "20_GE", a category name
// "SI20") is no limit: it judges nothing, as no limit at all does.
//
// The test, its report rows and the mean of the material statistics all
// judge through this reading, so that they tell one verdict.
#include <string>

#include "records/requirement.h"

enum class ShapeIndexLimitKind { kNone, kAtMost, kBelow, kUnread };
struct ShapeIndexLimitReading {
  ShapeIndexLimitKind kind = ShapeIndexLimitKind::kNone;
  double value = 0.0;
};
// "" and "--" are none.
ShapeIndexLimitReading ReadShapeIndexLimit(const std::string& limit);
// A limit written that the shape index does not read.
bool IsUnreadShapeIndexLimit(const std::string& limit);

// A share (text with "." as decimal point) against the limit: NoRequirement
// when the value is missing or the limit judges nothing.
RequirementResult JudgeShapeIndexValue(const std::string& limit, const std::string& value);
