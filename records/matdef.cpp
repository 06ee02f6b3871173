/*
 * Turns a definition text, a row of brace groups, into named values and back. kPlaces gives each
 * of the 17 keys its group and its "|"-separated part, or the whole group. Parse reads by those
 * places and completes the texts; Format writes them back in key order.
 */
#include "records/matdef.h"

#include "records/matdef_file.h"
#include "records/strutil.h"
#include "records/testkinds.h"

const std::array<const char*, 17> MatDefKeys = {
    "ID",     "BEZEICHNUNG", "SIEBTURM", "WTS",     "CTIME",      "MTIME",
    "ANZ_SIEBUNGEN", "X_VON", "X_BIS",
    "SPEZ_1", "SPEZ_2",      "SPEZ_3",   "GRUNDPR", "GRUNDPRDAT",
    "SIEBANFORDERUNGEN", "NEBENPRUEFUNGEN", "SIEBANFLINIEN"};

namespace {

// Where each key sits: group, and part within the group (-1: the whole group).
struct Place {
  int group;
  int part;
};
// Keys of one group stand together in part order: Format opens a new group whenever the group
// number changes and otherwise writes "|", so the table order is the text order.
constexpr std::array<Place, 17> kPlaces = {{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                                            {2, 0}, {2, 1}, {2, 2},
                                            {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                                            {4, -1}, {5, -1}, {6, -1}}};

// A value as the text form can hold it: a brace (or a "|" inside a group of
// parts) would shift the groups when the text is read back, so it becomes "#".
std::string Writable(std::string value, bool part) {
  for (char& c : value)
    if (c == '{' || c == '}' || (part && c == '|')) c = '#';
  return value;
}

std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

bool CMatDef::Parse(const std::string& text) {
  for (size_t k = 0; k < MatDefKeys.size(); ++k) {
    const std::string group = StrGetToken(text, "{", "}", kPlaces[k].group);
    values_[MatDefKeys[k]] = kPlaces[k].part < 0 ? group : StrGetField(group, '|', kPlaces[k].part);
  }
  std::string& ctime = values_["CTIME"];
  // Only an empty creation time is derived; an ID whose second "-" field is not 15 characters long
  // leaves it empty.
  if (ctime.empty()) ctime = GetCreationTimeFromId(values_["ID"]);

  // The rules work on copies, and the values are taken over only when any of them was assigned.
  std::string name = values_["BEZEICHNUNG"], kind = values_["SPEZ_1"], standard = values_["SPEZ_2"],
              testType = values_["SPEZ_3"], time = ctime;
  if (FillBuiltinMaterialTexts(values_["ID"], name, kind, standard, testType, time)) {
    values_["BEZEICHNUNG"] = name;
    values_["SPEZ_1"] = kind;
    values_["SPEZ_2"] = standard;
    values_["SPEZ_3"] = testType;
    values_["CTIME"] = time;
  }
  return true;
}

std::string CMatDef::Format() const {
  // Example: ID "A" and name "B" with all else empty give "{0}{A|B||||}{||}{||||}{}{}{}".
  std::string text = "{0}";
  int group = 0;
  for (size_t k = 0; k < MatDefKeys.size(); ++k) {
    if (kPlaces[k].group != group) {
      if (group != 0) text += "}";
      text += "{";
      group = kPlaces[k].group;
    } else {
      text += "|";
    }
    text += Writable(GetValue(MatDefKeys[k]), kPlaces[k].part >= 0);
  }
  return text + "}";
}

std::string CMatDef::GetValue(const std::string& key) const { return Lookup(values_, key); }

std::string CMatDef::GetShownText(const std::string& key) const { return Lookup(shownTexts_, key); }

std::string CMatDef::GetSideTestEntry(const std::string& testKey) const {
  return FindSideTestItem(GetValue("NEBENPRUEFUNGEN"), testKey);
}

std::string FindSideTestItem(const std::string& sideTests, const std::string& testKey) {
  // Items are read in order until the first empty one. The first item that begins with the key is
  // returned whole, so a key that is the start of a longer key also matches that key's item.
  for (int i = 0;; ++i) {
    std::string item = StrGetToken(sideTests, "[", "]", i);
    if (item.empty()) return "";
    if (StrFind(item, testKey) == 0) return item;
  }
}

std::string FindSideTestEntry(const std::string& matDefText, const std::string& testKey) {
  // Works on the raw text without parsing it; group 5 is NEBENPRUEFUNGEN by kPlaces.
  return FindSideTestItem(StrGetToken(matDefText, "{", "}", 5), testKey);
}

std::string GetCreationTimeFromId(const std::string& id) {
  const std::string c = StrGetFieldS(id, "-", 1);
  // The first ten characters become "20aa-bb-cc dd:ee" pair by pair, and the last five are unused.
  if (c.size() != 15) return "";
  return "20" + c.substr(0, 2) + "-" + c.substr(2, 2) + "-" + c.substr(4, 2) + " " + c.substr(6, 2) +
         ":" + c.substr(8, 2);
}

std::string GetTestTypeName(const std::string& testKey) {
  const TestKind* kind = FindTestKind(testKey);
  // Falls back to the key itself when no kind is found or the kind has no type name.
  return kind && kind->typeName ? KindName(*kind) : testKey;
}
