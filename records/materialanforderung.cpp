/*
 * Reads one record's requirements by fixed positions. The sieve and side-test lookups take a row
 * number, find its entry in one of two constant tables and read the ";" field that entry names
 * from the stored requirement string. GetSieveRequirements cuts two "{…}" tokens out of the
 * material definition on its first call and caches the first one. SetStrings has to come first,
 * because it stores both texts and empties that cache.
 */
#include "records/materialanforderung.h"

#include "records/strutil.h"
#include "records/versuch.h"

namespace {

bool IsSet(const std::string& requirement) {
  // An empty requirement is not set, and neither is one that holds "#" anywhere, for example "#"
  // or "1#2".
  return !requirement.empty() && requirement.find('#') == std::string::npos;
}

// Label and requirement fields of the sieve rows. A label field of -1 means a
// fixed label text.
struct SieveRow {
  int row;
  int labelField;
  const char* fixedLabel;
  int requirementField;
};
// Searched linearly by row. A labelField of -1 takes fixedLabel, so row 10 gets an empty label.
// Rows missing from the table leave both outputs as the caller passed them.
constexpr SieveRow kSieveRows[] = {
    {0, -1, "0.09", 27}, {1, -1, "0.02", 31}, {2, -1, "0.063", 32}, {3, 34, "", 35},
    {4, 37, "", 38},     {5, 40, "", 41},     {6, 43, "", 44},      {7, 46, "", 47},
    {8, 49, "", 50},     {9, 59, "", 60},     {10, -1, "", 57},     {11, 66, "", 67},
    {12, 64, "", 65},    {26, 82, "", 83},    {28, 86, "", 87},     {29, 88, "", 89}};

struct SideTestRow {
  int row;
  int requirementField;
};
constexpr SideTestRow kSideTestRows[] = {{20, 52}, {21, 81}, {22, 80}, {23, 54},
                                         {24, 55}, {25, 84}, {27, 85}};

}  // namespace

bool CMaterialAnforderung::SetStrings(const std::string& requirementString,
                                      const std::string& materialDefinitionString) {
  requirementString_ = requirementString;
  materialDefinitionString_ = materialDefinitionString;
  sieveRequirements_.clear();
  return true;
}

bool CMaterialAnforderung::GetSieveRequirement(int row, std::string& label, std::string& requirement) const {
  for (const SieveRow& r : kSieveRows) {
    if (r.row != row) continue;
    label = r.labelField < 0 ? r.fixedLabel : StrGetField(requirementString_, ';', r.labelField);
    requirement = StrGetField(requirementString_, ';', r.requirementField);
    // Only row 2 is split, at "/" into field 0 or field 1: "a/b" gives "b" when the alternative
    // flag is set.
    if (row == 2 && requirement.find('/') != std::string::npos)
      requirement = StrGetField(requirement, '/', useSecondAlternative_ ? 1 : 0);
    break;
  }
  // Judged on whatever requirement holds, so for an unknown row the caller's own value decides the
  // result.
  return IsSet(requirement);
}

bool CMaterialAnforderung::GetSideTestRequirement(int row, std::string& requirement) const {
  // There is no break, so a row listed twice would take its last field; each row appears once.
  for (const SideTestRow& r : kSideTestRows)
    if (r.row == row) requirement = StrGetField(requirementString_, ';', r.requirementField);
  return IsSet(requirement);
}

std::string CMaterialAnforderung::GetSieveRequirements() {
  // An empty first token leaves the cache empty, so every call parses again. SieveRequirementLines
  // is refreshed only here.
  if (sieveRequirements_.empty() && !materialDefinitionString_.empty()) {
    sieveRequirements_ = StrGetToken(materialDefinitionString_, "{", "}", 4);
    SieveRequirementLines = StrGetToken(materialDefinitionString_, "{", "}", 6);
  }
  return sieveRequirements_;
}

std::string MixtureShapeRequirement(const CVersuch& record) {
  CMaterialAnforderung requirements;
  // The record's field 5 becomes the requirement string and field 25 the material definition.
  requirements.SetStrings(record.GetField(5), record.GetField(25));
  std::string code;
  return requirements.GetSideTestRequirement(20, code) ? code : "";
}
