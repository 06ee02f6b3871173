// What a record is depends on the material it carries: which tests and
// report pages apply, the target curves of built-in mixtures, the list
// summary and the completion of records read from the record file.
#include <array>
#include <algorithm>
#include <climits>

#include "records/matdef.h"
#include "records/matdef_file.h"
#include "records/strutil.h"
#include "records/testkinds.h"
#include "records/versuch.h"
#include "records/wbsfield.h"

namespace {

bool Contains(const std::string& text, const char* sub) { return text.find(sub) != std::string::npos; }

// L contains "[KEY:" but not "[KEY:0]": the test has a status beyond Incomplete.
bool HasDoneEntry(const std::string& statusList, const std::string& key) {
  // The probes include the ":", so key "A" does not match an entry "[AB:…]".
  return Contains(statusList, ("[" + key + ":").c_str()) && !Contains(statusList, ("[" + key + ":0]").c_str());
}

// Whether the rule applies to the record; `key` for the side-test entry.
bool MeetsRule(const CVersuch& record, KindApplies rule, const std::string& key) {
  switch (rule) {
    case KindApplies::kNever: return false;
    case KindApplies::kAlways: return true;
    // The sieve-tower rule holds when part 2 of group 1 of field 25 is not empty.
    case KindApplies::kSieveTower: return !record.GetGroupValue(25, 1, 2).empty();
    // A plain substring search, so a key that is contained in a longer side-test key also matches.
    case KindApplies::kSideTestEntry: return record.GetSideTests().find(key) != std::string::npos;
    case KindApplies::kKindFlag3: return record.GetValue(basicpart::kKindCode) == "3";
    case KindApplies::kNewBallast: return record.IsGleisschotterNeu();
    case KindApplies::kRecycledBallast: return record.IsGleisschotterRecycling();
  }
  // Reached only for a rule value that no case lists.
  return false;
}

// The eight page keys that GetPageCount passes, one by one, to IsPageNeeded.
constexpr std::array<const char*, 8> kPageKeys = {"SEITE_A", "SEITE_B", "SEITE_C", "SEITE_D",
                                                  "SEITE_E", "SEITE_F", "SEITE_X", "SEITE_Y"};

// Standard upper ("O") and lower ("U") target curves of the built-in grading
// mixtures, by the number's remainder modulo 100.
struct TargetCurves {
  int remainders[2];
  const char* first;
  const char* second;  // nullptr: no second pair
};
// Each `first` text holds an "O" curve followed by a "U" curve, and `second` appends a further
// pair. The first row has no second pair, so withSecondPair adds nothing for remainders 1 and 2.
const TargetCurves kTargetCurves[] = {
    {{1, 2},
     "{0.02;3;-1}{0.063;7;-1}{0.125;17;-1}{0.25;32;-1}{0.5;43;-1}{1;53;-1}{2;60;-1}{4;71;-1}{8;82;-1}{10;85;-1}{16;92;-1}{31.5;99;-1}{45;100;-1}|1|O|"
     "{0.063;0;-1}{0.125;7;-1}{0.25;14;-1}{0.5;23;-1}{1;32;-1}{2;40;-1}{4;50;-1}{8;62;-1}{16;73;-1}{31.5;85;-1}{45;100;-1}|1|U",
     nullptr},
    {{5, 6},
     "{0.063;5;-1}{0.5;35;-1}{1;40;-1}{2;47;-1}{4;60;-1}{8;68;-1}{16;85;-1}{31.5;99;-1}{45;100;-1}|1|O|"
     "{0.063;0;-1}{0.5;5;-1}{1;9;-1}{2;16;-1}{4;22;-1}{8;35;-1}{16;55;-1}{31.5;90;-1}{45;100;-1}|1|U|",
     "{0.063;5;-1}{0.5;30;-1}{1;35;-1}{2;40;-1}{4;52;-1}{8;60;-1}{16;77;-1}{31.5;99;-1}{45;100;-1}|1|O|"
     "{0.063;0;-1}{0.5;10;-1}{1;14;-1}{2;23;-1}{4;30;-1}{8;43;-1}{16;63;-1}{31.5;90;-1}{45;100;-1}|1|U|"},
    {{9, 10},
     "{0.063;5;-1}{0.5;35;-1}{1;40;-1}{2;47;-1}{5.6;60;-1}{11.2;68;-1}{22.4;85;-1}{45;99;-1}{63;100;-1}|1|O|"
     "{0.063;0;-1}{0.5;5;-1}{1;9;-1}{2;16;-1}{5.6;22;-1}{11.2;35;-1}{22.4;55;-1}{45;90;-1}{63;100;-1}|1|U|",
     "{0.063;5;-1}{0.5;30;-1}{1;35;-1}{2;40;-1}{5.6;52;-1}{11.2;60;-1}{22.4;77;-1}{45;99;-1}{63;100;-1}|1|O|"
     "{0.063;0;-1}{0.5;10;-1}{1;14;-1}{2;23;-1}{5.6;30;-1}{11.2;43;-1}{22.4;63;-1}{45;90;-1}{63;100;-1}|1|U|"},
    {{13, 14},
     "{0.063;5;-1}{1;35;-1}{2;40;-1}{4;47;-1}{8;60;-1}{16;68;-1}{31.5;85;-1}{56;99;-1}{80;100;-1}|1|O|"
     "{0.063;0;-1}{1;5;-1}{2;9;-1}{4;16;-1}{8;22;-1}{16;35;-1}{31.5;55;-1}{56;90;-1}{80;100;-1}|1|U|",
     "{0.063;5;-1}{1;30;-1}{2;35;-1}{4;40;-1}{8;52;-1}{16;60;-1}{31.5;77;-1}{56;99;-1}{80;100;-1}|1|O|"
     "{0.063;0;-1}{1;10;-1}{2;14;-1}{4;23;-1}{8;30;-1}{16;43;-1}{31.5;63;-1}{56;90;-1}{80;100;-1}|1|U|"},
};

}  // namespace

bool CVersuch::IsDbMaterial() const { return Contains(GetMaterialId(), "-DBDBDB-"); }

bool CVersuch::IsGleisschotter() const { return IsGleisschotterNeu() || IsGleisschotterRecycling(); }

// The "-" after "GS" keeps a "DBDBDB-GSRC-" id from matching here.
bool CVersuch::IsGleisschotterNeu() const { return Contains(GetMaterialId(), "DBDBDB-GS-"); }

bool CVersuch::IsGleisschotterRecycling() const { return Contains(GetMaterialId(), "DBDBDB-GSRC-"); }

// Looks for "DBS 918 061" with a space. The DIN EN text in IsDinEnBallast writes "DBS 918061"
// without one, so that text alone does not make this true.
bool CVersuch::IsDbsBallast() const { return IsGleisschotter() && Contains(GetValue(18, 1), "DBS 918 061"); }

bool CVersuch::IsDinEnBallast() const {
  return IsGleisschotter() && Contains(GetValue(18, 1), "DIN EN 13450 / DBS 918061");
}

bool CVersuch::IsKorngemisch() const {
  int number = 0;
  return GetKorngemischNumber(number);
}

bool CVersuch::GetBuiltinMaterialType(std::string& type, int& number) const {
  type.clear();
  number = 0;
  const std::string id = GetMaterialId();
  static const std::string kPrefix = "[SDM-DBDBDB-";
  // The prefix must start the id; an id in which it appears later gives false.
  if (id.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const size_t dash = id.find('-', kPrefix.size());
  if (dash == std::string::npos) return false;
  type = id.substr(kPrefix.size(), dash - kPrefix.size());
  long long value = 0;
  // Digits are read up to the first non-digit and capped at INT_MAX. Example:
  // "[SDM-DBDBDB-BK-205]" gives type "BK" and number 205. With no digits the number is 0 and the
  // result is still true.
  for (size_t i = dash + 1; i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (id[i] - '0'), INT_MAX);
  number = static_cast<int>(value);
  return true;
}

bool CVersuch::GetKorngemischNumber(int& number) const {
  std::string type;
  int value = 0;
  number = 0;
  // Only types BK, RK and RC count; on false, number stays 0.
  if (!GetBuiltinMaterialType(type, value) || (type != "BK" && type != "RK" && type != "RC")) return false;
  number = value;
  return true;
}

bool CVersuch::HasTestType(const std::string& testKey) const {
  // A test kind with this key decides by its own rule. Only when none exists are the enabling keys
  // of commands checked, and an unknown key gives false.
  if (const TestKind* kind = FindTestKind(testKey)) return MeetsRule(*this, kind->applies, testKey);
  // The enabling keys of commands that name a rule of their own.
  for (const TestKind& kind : TestKinds())
    if (kind.command.enablingKey && testKey == kind.command.enablingKey)
      return MeetsRule(*this, kind.command.enablingRule, testKey);
  return false;
}

void CVersuch::InitTestStatusList() {
  std::string list;
  for (const std::string& key : TestTypeKeys())
    if (HasTestType(key)) list += "[" + key + ":0]";
  SetTestStatusList(list);
}

bool CVersuch::IsPageNeeded(const std::string& pageKey) const {
  const bool ballast = IsGleisschotter();
  // Pages X and Y apply only to track ballast, and A to F only to other materials, so a record
  // never needs both groups.
  if (pageKey == "SEITE_X" || pageKey == "SEITE_Y") return ballast;
  if (ballast || pageKey.size() != 7 || pageKey.compare(0, 6, "SEITE_") != 0) return false;
  const char letter = pageKey[6];
  if (letter < 'A' || letter > 'F') return false;
  // Page F is the stone list of page E's armourstone, when it has an entry.
  const char page = letter == 'F' ? 'E' : letter;
  const std::string list = GetTestStatusList();
  bool needed = false;
  for (const TestKind& kind : TestKinds()) {
    if (kind.report.page != page || !kind.report.printsPage) continue;
    // An armourstone test never entered prints page E, saying so, and no
    // stone list.
    needed = needed || (page == 'E' ? Contains(list, ("[" + std::string(kind.key) + ":").c_str())
                                    : HasDoneEntry(list, kind.key));
  }
  // Page F also needs an armourstone entry in its field, checked by HasWBSEntry.
  if (letter == 'F') return needed && HasWBSEntry(GetField(recordfield::kArmourstone));
  return needed;
}

std::vector<std::string> CVersuch::GetTestsWithoutPage() const {
  std::vector<std::string> keys;
  // Empty when page A prints, because those rows then appear on it.
  if (IsGleisschotter() || IsPageNeeded("SEITE_A")) return keys;
  // The side tests whose rows stand in the requirement tables of page A.
  const std::string list = GetTestStatusList();
  for (const TestKind* kind : KindsIn(KindList::kPanel))
    if (kind->report.page == 'A' && !kind->report.printsPage && HasDoneEntry(list, kind->key))
      keys.emplace_back(kind->key);
  return keys;
}

int CVersuch::GetPageCount() const {
  int count = 0;
  // Track ballast counts at most 2 (X and Y); other records count at most 6 (A to F).
  for (const char* key : kPageKeys) count += IsPageNeeded(key) ? 1 : 0;
  return count;
}

std::string CVersuch::GetDefaultSollkurven(bool withSecondPair) const {
  int number = 0;
  // Only mixtures numbered 101 to 399 use the table; anything else returns field 11 as stored.
  if (!GetKorngemischNumber(number) || number < 101 || number > 399) return GetField(11);
  // Example: 305 gives remainder 5, the second row, and withSecondPair appends that row's second
  // pair. 103 gives 3, which matches no row, so field 11 is returned.
  const int remainder = number % 100;
  for (const TargetCurves& curves : kTargetCurves) {
    if (remainder != curves.remainders[0] && remainder != curves.remainders[1]) continue;
    std::string result = curves.first;
    if (withSecondPair && curves.second) result += curves.second;
    return result;
  }
  return GetField(11);
}

int CVersuch::GetSievingMode() const {
  if (!ContainsTestType(testkey::kGrading)) return 0;
  const std::string dry = GetValue(7, 2);
  // 2 for "1", which SetDrySieving(true) writes, and 1 for "0"; any other text, or a record
  // without the grading test, gives 0.
  return dry == "1" ? 2 : dry == "0" ? 1 : 0;
}

void CVersuch::UpdateListSummary() {
  CMatDef material;
  material.Parse(GetField(25));
  const std::string kind = material.GetValue("SPEZ_1");
  const std::string standard = material.GetValue("SPEZ_2");
  const std::string testType = material.GetValue("SPEZ_3");

  const std::string requirements = GetField(5);
  // The name joins parts 2, 6 and 7 of the requirement string. Empty parts leave double spaces,
  // which are collapsed, and trailing spaces are then trimmed. Example: "X", "" and "Z" give "X
  // Z", which becomes "X Z".
  std::string name = StrGetField(requirements, ';', 2) + " " + StrGetField(requirements, ';', 6) + " " +
                     StrGetField(requirements, ';', 7);
  StrReplace(name, "  ", " ");
  while (!name.empty() && name.back() == ' ') name.pop_back();

  using namespace basicpart;
  // Column 1 is always empty, and every date column passes through FormatStoredDate.
  const std::array<std::string, 16> columns = {GetValue(kTestNumber),
                                               "",
                                               testType,
                                               kind,
                                               name,
                                               standard,
                                               GetValue(kCustomerName),
                                               GetValue(kInfo1),
                                               GetValue(kInfo2),
                                               FormatStoredDate(GetValue(kTestDate)),
                                               FormatStoredDate(GetValue(kSamplingDate)),
                                               GetValue(kSamplingPoint),
                                               GetValue(kPlantName),
                                               GetValue(kOperatorName),
                                               FormatStoredDate(GetValue(kCreationDate)),
                                               FormatStoredDate(GetValue(kLastChange))};
  std::string summary;
  // The separator goes only between columns, so the 16 columns produce 15 "|".
  for (size_t i = 0; i < columns.size(); ++i) summary += (i ? "|" : "") + columns[i];
  SetField(30, summary);

  // Name and standard are copied into field 18 parts 0 and 1, which IsDbsBallast and
  // IsDinEnBallast read.
  SetValue(18, 0, name);
  SetValue(18, 1, standard);
}

void CVersuch::MigrateOnLoad() {
  // The id is the first token between "[" and "]" of the material id.
  const std::string id = StrGetToken(GetMaterialId(), "[", "]", 0);
  std::string time;

  // 1. The material columns of the list summary.
  std::string summary = GetField(30);
  std::string testType = StrGetField(summary, '|', 2);
  std::string kind = StrGetField(summary, '|', 3);
  std::string name = StrGetField(summary, '|', 4);
  std::string standard = StrGetField(summary, '|', 5);
  // When the call returns true, the filled texts are written back. `kind` and `testType` read here
  // are reused as inputs in steps 2 and 3.
  if (FillBuiltinMaterialTexts(id, name, kind, standard, testType, time)) {
    StrSetField(summary, '|', 2, testType);
    StrSetField(summary, '|', 3, kind);
    StrSetField(summary, '|', 4, name);
    StrSetField(summary, '|', 5, standard);
    // The row has 16 columns, also when the stored summary was shorter.
    if (StrCountFields(summary, '|') < 16) StrSetField(summary, '|', 15, "");
    SetField(30, summary);
  }

  // 2. Display name and standard of the report data.
  std::string reportData = GetField(18);
  name = StrGetField(reportData, '|', 0);
  standard = StrGetField(reportData, '|', 1);
  if (FillBuiltinMaterialTexts(id, name, kind, standard, testType, time)) {
    StrSetField(reportData, '|', 0, name);
    StrSetField(reportData, '|', 1, standard);
    SetField(18, reportData);
  }

  // 3. The material name of the requirement string.
  std::string requirements = GetField(5);
  name = StrGetField(requirements, ';', 2);
  // After this step `name` holds the requirement name, filled or as stored, and step 4 tests it.
  if (FillBuiltinMaterialTexts(id, name, kind, standard, testType, time)) {
    StrSetField(requirements, ';', 2, name);
    SetField(5, requirements);
  }

  // 4. Older records mark the sieving with "x": the material name tells.
  if (GetValue(7, 2) == "x") SetDrySieving(name.find("Trockensiebung") != std::string::npos);
}
