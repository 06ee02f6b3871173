/*
 * Finds which of a record's material requirements a test would not read, and words them for the
 * main view's panel. RequirementCodesOf picks, per test key, the codes that this test's input
 * reads from the record. UnreadLimitsOf hands those codes to UnreadRequirements and
 * UnreadRequirementNote, except for the shape index, whose single limit has its own check.
 * PagesWithholdAStoredResult looks at the printed crushed-surface checks and the printed purity.
 */
#include "shell/mainview/testlimits.h"

#include "evaluation/bruchflaechigkeit/bruchflaechigkeit.h"
#include "evaluation/fliesskoeffizient/fliesskoeffizient.h"
#include "evaluation/frame/testentryframe.h"
#include "evaluation/gleisschotter/ballastclasses.h"
#include "evaluation/kornform/kornformkennzahl.h"
#include "evaluation/laenger100/laenger100.h"
#include "evaluation/plattigkeit/plattigkeit.h"
#include "evaluation/reinheit/reinheit.h"
#include "evaluation/rczusammensetzung/zusammrecyc.h"
#include "evaluation/sandeq/sandeq.h"
#include "evaluation/wassergehalt/wassergehalt.h"
#include "i18n/translation.h"
#include "records/materialanforderung.h"
#include "records/shapeindexlimit.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"

namespace {

// The codes a test judges by when it is entered now, read as most tests
// read a code; the shape index reads its own way and is asked apart.
std::vector<std::string> RequirementCodesOf(const CVersuch& record, const std::string& key) {
  // Each branch reads the record as that test's input does; a key with no branch gives no codes.
  if (key == testkey::kFlakiness) return {FlakinessRequirement(record)};
  if (key == testkey::kCrushedSurfaces) {
    const BruchRequirement requirement = BruchRequirementOf(record);
    return {requirement.codes.begin(), requirement.codes.end()};
  }
  if (key == testkey::kSandEquivalent) return {SandEquivalentRequirementCode(SandEquivalentInputFromRecord(record))};
  if (key == testkey::kWaterContent) return {WaterContentInputFromRecord(record).requirement};
  if (key == testkey::kFlowCoefficient) return {FlowCoefficientInputFromRecord(record).requirement};
  if (key == testkey::kGrains100 || key == testkey::kBallastGrains100)
    return {Grains100InputFromRecord(record, key).requirement};
  if (key == testkey::kRecycledComposition) {
    // A grading mixture's composition states no requirements.
    if (record.IsKorngemisch()) return {};
    // The codes come from the side test's stored entry together with the record's composition
    // field.
    const RecycInput input = RecycInputFromRecord(record.GetSideTestEntry(key), record.GetField(recordfield::kRecycledComposition));
    return {input.codes.begin(), input.codes.end()};
  }
  // Grain shape judges by the ballast requirement for track ballast, by the mixture's shape
  // requirement for a grading mixture, and by nothing otherwise.
  if (key == testkey::kGrainShape) {
    if (record.IsGleisschotterMaterial()) return {BallastRequirement(record, key)};
    if (record.IsKorngemisch()) return {MixtureShapeRequirement(record)};
    return {};
  }
  if (key == testkey::kBallastFlakiness || key == testkey::kBallastPurity || key == testkey::kWaterAbsorption)
    return {BallastRequirement(record, key)};
  return {};
}

}  // namespace

UnreadLimits UnreadLimitsOf(const CVersuch& record, const std::string& key) {
  UnreadLimits unread;
  // When the shape index limit is unread, it becomes the one code, trimmed of white space, and the
  // note comes from that limit.
  if (key == testkey::kShapeIndex) {
    const ShapeIndexEntry entry = ShapeIndexEntryOf(record);
    if (IsUnreadShapeIndexLimit(entry.limit)) {
      unread.codes = {TrimWhite(entry.limit)};
      unread.note = UnreadShapeIndexLimitNote(entry.limit);
    }
    return unread;
  }
  const std::vector<std::string> codes = RequirementCodesOf(record, key);
  // The unread list holds the codes UnreadRequirements keeps, while the note is made from all the
  // codes.
  unread.codes = UnreadRequirements(codes);
  unread.note = UnreadRequirementNote(codes);
  return unread;
}

std::string UnreadLimitsLine(const std::string& testName, const std::vector<std::string>& codes) {
  // The wording follows the number of codes: one code gets the singular text, and any other count
  // gets the plural.
  return StrFilled(codes.size() == 1 ? TranslateString(68504, "%s: Anforderung %s nicht gelesen")
                                     : TranslateString(68505, "%s: Anforderungen %s nicht gelesen"),
                   {testName, NamedRequirements(codes)});
}

bool PagesWithholdAStoredResult(const CVersuch& record) {
  // Any withheld crushed-surface check decides at once; otherwise the purity decides.
  for (const PrintedBruchCheck& check : PrintedBruchChecks(record))
    if (check.withheld) return true;
  return PrintedPurityOf(record).withheld;
}
