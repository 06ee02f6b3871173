/*
 * Reads a shape index limit text into a kind and a number, and judges a share against that
 * reading. The unread check and the judgement both go through ReadShapeIndexLimit, so they agree.
 */
#include "records/shapeindexlimit.h"

#include "records/numberinput.h"
#include "records/strutil.h"

ShapeIndexLimitReading ReadShapeIndexLimit(const std::string& limit) {
  const std::string trimmed = TrimWhite(limit);
  // These keep the default kind kNone, which judges nothing but does not count as unread.
  if (trimmed.empty() || trimmed == "--") return {};
  // A plain number text is read first, before any code, and means "at most".
  if (const TypedNumber number = ReadNumberInput(trimmed); number.measured())
    return {ShapeIndexLimitKind::kAtMost, number.value};
  // A code's number is read only where the code names a limit the shape
  // index can mean: at most, or below.
  const Requirement code(trimmed);
  if (code.States()) {
    switch (code.Relation()) {
      // The number comes from the code's own text through AtofLocale, not from the Requirement's
      // parsed value.
      case RequirementRelation::LessEqual: return {ShapeIndexLimitKind::kAtMost, AtofLocale(code.LimitText())};
      case RequirementRelation::Less: return {ShapeIndexLimitKind::kBelow, AtofLocale(code.LimitText())};
      case RequirementRelation::GreaterEqual:
      case RequirementRelation::Greater:
      case RequirementRelation::Equal:
      case RequirementRelation::Range:
      case RequirementRelation::None: break;
    }
  }
  // This covers a range, a lower limit, "_EQ", or a code that states nothing.
  return {ShapeIndexLimitKind::kUnread, 0.0};
}

bool IsUnreadShapeIndexLimit(const std::string& limit) {
  return ReadShapeIndexLimit(limit).kind == ShapeIndexLimitKind::kUnread;
}

RequirementResult JudgeShapeIndexValue(const std::string& limit, const std::string& value) {
  const ShapeIndexLimitReading reading = ReadShapeIndexLimit(limit);
  // The limit is read even when the value is empty; either case gives NoRequirement.
  if (value.empty()) return RequirementResult::NoRequirement;
  bool met = false;
  switch (reading.kind) {
    case ShapeIndexLimitKind::kAtMost: met = AtofLocale(value) <= reading.value; break;
    case ShapeIndexLimitKind::kBelow: met = AtofLocale(value) < reading.value; break;
    case ShapeIndexLimitKind::kNone:
    case ShapeIndexLimitKind::kUnread: return RequirementResult::NoRequirement;
  }
  return met ? RequirementResult::Met : RequirementResult::NotMet;
}
