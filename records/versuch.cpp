/*
 * Stores a test record as 33 text fields, each read or written whole or as "|"-separated parts.
 * Part writers go through SetValue, which masks separator characters, rewrites the part in a copy
 * of the whole field text and stores that copy through SetField. Readers split the stored text on
 * every call, so apart from the signature bitmap the record keeps no derived state. Field 18 is
 * changed on load and reversed on store, so a stored text reads back unchanged. Field 29 part 0
 * holds the per-test status list as "[KEY:status]" entries, which SetTestStatus rewrites.
 */
#include "records/versuch.h"

#include "platform/datetime.h"
#include "records/matdef.h"
#include "records/strutil.h"
#include "records/testkinds.h"

const std::vector<std::string>& TestTypeKeys() {
  // The function-local static is built on the first call only; every later call returns the same
  // vector.
  static const std::vector<std::string> keys = KeysIn(KindList::kPanel);
  return keys;
}

std::string GetTodayText() { return platform::FormatLocalTime("%Y%m%d"); }

std::string FormatStoredDate(const std::string& s) {
  // Only the first 14 characters are used, and nothing checks that they are digits; a text of 8 to
  // 13 characters drops everything after its first 8.
  if (s.size() >= 14)
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(8, 2) +
           ":" + s.substr(10, 2) + ":" + s.substr(12, 2);
  if (s.size() >= 8) return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
  // Texts shorter than 8 characters, the empty text included, come back as they are.
  return s;
}

const std::string& CVersuch::GetField(int field) const {
  // The static empty string gives out-of-range indexes a reference that stays valid after the call
  // returns.
  static const std::string none;
  if (field < 0 || field >= kFieldCount) return none;
  return fields_[static_cast<size_t>(field)];
}

bool CVersuch::SetField(int field, const std::string& text) {
  if (field < 0 || field >= kFieldCount) return false;
  auto& f = fields_[static_cast<size_t>(field)];
  // Assigns only when the text differs; any valid index returns true, whether or not the text
  // changed.
  if (f != text) f = text;
  return true;
}

std::string SafeFieldValue(const std::string& value, const std::string& more) {
  std::string clean = value;
  // Characters are replaced one for one, so the length stays the same; a "|" would otherwise split
  // the value into extra parts when it is read back.
  for (char& c : clean)
    if (c == '~' || c == '|' || c == '$' || more.find(c) != std::string::npos) c = '#';
  return clean;
}

std::string CVersuch::GetValue(int field, int part) const {
  return StrGetFieldS(GetField(field), "|", part);
}

int CVersuch::GetValueInt(int field, int part) const { return PlainAtoi(GetValue(field, part)); }

bool CVersuch::SetValue(int field, int part, const std::string& value) {
  if (field < 0 || field >= kFieldCount || part < 0) return true;
  // The value is masked before it is placed, so it cannot shift the part numbering of the field.
  const std::string clean = SafeFieldValue(value);
  std::string text = GetField(field);
  // Only part `part` of the copy changes; SetField then stores the whole rebuilt text.
  StrSetField(text, '|', part, clean);
  SetField(field, text);
  return true;
}

namespace {

// The ";" that the reader of field 18 removes: the first one, unless it is
// the first character.
size_t LoadDroppedSemicolon(const std::string& text) {
  // Example: "ab;c" gives 2; ";ab;c" gives npos, so no ";" is removed even though a later one
  // exists.
  const size_t semi = text.find(';');
  return semi == 0 ? std::string::npos : semi;
}

}  // namespace

bool CVersuch::SetFieldOnLoad(int field, std::string text) {
  if (field < 0 || field >= kFieldCount) return false;
  if (field == 18)
    if (const size_t semi = LoadDroppedSemicolon(text); semi != std::string::npos) text.erase(semi, 1);
  fields_[static_cast<size_t>(field)] = std::move(text);
  return true;
}

std::string CVersuch::GetFieldForStore(int field) const {
  std::string text = GetField(field);
  if (field == 18)
    if (const size_t semi = LoadDroppedSemicolon(text); semi != std::string::npos) text.insert(semi, 1, ';');
  return text;
}

std::string CVersuch::GetGroup(int field, int group) const {
  return StrGetToken(GetField(field), "{", "}", group);
}

std::string CVersuch::GetGroupValue(int field, int group, int part) const {
  return StrGetField(GetGroup(field, group), '|', part);
}

std::string CVersuch::GetInfo1Label() const {
  std::string label = GetValue(basicpart::kInfo1Label);
  // An empty part gives the built-in German caption, so a caption that was never set is never
  // shown as blank.
  return label.empty() ? kInfo1LabelDefault[0].german : label;
}

void CVersuch::SetSignatureFile(const std::string& path) {
  SetValue(basicpart::kSignaturePath, path);
  // Dropping the pointer forces LoadSignatureBitmap to read the new file; copies made earlier keep
  // the bitmap they already hold.
  signature_.reset();
}

std::string CVersuch::GetInfo2Label() const {
  std::string label = GetValue(basicpart::kInfo2Label);
  return label.empty() ? kInfo2LabelDefault[0].german : label;
}

// The material id is part 8 of the ";"-separated requirement string in field 5.
std::string CVersuch::GetMaterialId() const { return StrGetField(GetField(5), ';', 8); }

std::string CVersuch::GetSideTestEntry(const std::string& testKey) const {
  return FindSideTestItem(GetSideTests(), testKey);
}

// Ignores the code and returns the empty prefix for every heading.
std::string CVersuch::GetHeadingPrefix(const std::string& /*headingCode*/) const { return ""; }

bool CVersuch::IsToleratedSieveValue(const std::string& sieveSize, const std::string& passing) const {
  if (!IsBallastToleranceOn()) return false;
  double size = PlainAtof(sieveSize);
  // The sizes are compared exactly after parsing. Example: "63" with "99.5" is tolerated while the
  // tolerance is on; "63" with "99" is not, because the passing value must exceed 99.
  return (size == 50.0 || size == 63.0) && PlainAtof(passing) > 99.0;
}

bool CVersuch::HasSieveData() const { return IsGleisschotter() || GetValue(7, 6) == "1"; }

bool CVersuch::IsWetSieving() const {
  const std::string active = GetValue(3, 0);
  // Field 3 part 0 picks which field holds the flag in its part 2: "0" reads field 7, "1" reads
  // field 8. A "0" in that part means wet; any other selector gives false.
  return (active == "0" && GetValue(7, 2) == "0") || (active == "1" && GetValue(8, 2) == "0");
}

std::string CVersuch::GetStatisticsValue(int field, int part, const std::string& statusList,
                                         const std::string& testKey) const {
  int pos = StrFind(statusList, testKey);
  // A position of 0 or less gives the empty text, whatever the field holds.
  if (pos <= 0) return "";
  std::string value = GetValue(field, part);
  // Any earlier "_*" marker is removed first, so the value never carries it twice.
  StrReplace(value, "_*", "", true);
  // Skips the key and one more character to reach the status. Example: list "[AB:9]", key "AB"
  // found at 1 gives 1+2+1 = 4, the "9", so the value gets "_*".
  size_t statusPos = static_cast<size_t>(pos) + testKey.size() + 1;
  if (statusPos < statusList.size() && statusList[statusPos] == TestStatus::NotMet) value += "_*";
  return value;
}

void CVersuch::SetTestStatus(const std::string& testKey, const std::string& status) {
  std::string list = GetValue(29, 0);
  const std::string probe = "[" + testKey + ":";
  const std::string entry = testKey + ":" + status;
  size_t first = list.find(probe);
  if (first == std::string::npos) {
    list += "[" + entry + "]";
  } else {
    // The rest begins behind the old one-character status, with its "]".
    size_t restStart = first + probe.size() + 1;
    // Example: "[A:0][B:1]" with key "A" gives first 0, restStart 4 and rest "][B:1]", and the
    // result is "[A:8][B:1]" for status "8".
    std::string rest = restStart < list.size() ? list.substr(restStart) : std::string();
    // Later entries for the same key are erased together with their "]", so each key is left with
    // a single entry.
    for (size_t dup = rest.find(probe); dup != std::string::npos; dup = rest.find(probe, dup)) {
      size_t close = rest.find(']', dup);
      rest.erase(dup, close == std::string::npos ? std::string::npos : close - dup + 1);
    }
    list = list.substr(0, first + 1) + entry + rest;
  }
  SetValue(29, 0, list);
}

void CVersuch::UpdateTestStatus(const std::string& testKey, const std::string& status) {
  SetTestStatus(testKey, status);
  // The status is written first; the last-change part is then stamped with today's date.
  SetValue(basicpart::kLastChange, GetTodayText());
}
