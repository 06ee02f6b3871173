/*
 * Fills the fields of test records. It covers plant prefixes and free IDs, the requirement string
 * and sieve tower taken from a material definition, target curves, duplicates, and material
 * definition lines split into lists. CreateNewRecordFields sets the ID and basic parts and then
 * calls SetMaterialFields, which ReassignMaterialFields also uses but without sieving defaults.
 * Inside SetMaterialFields the order of steps matters: the list summary and target curves are
 * computed last, from the fields written before them.
 */
#include "records/newrecord.h"

#include <array>

#include "platform/datetime.h"
#include "records/sievelist.h"
#include "records/strutil.h"

namespace {

// The two "%s" are filled in order with the material's BEZEICHNUNG and then its ID, by plain text
// substitution and not by printf, so a "%" in either value stays literal.
constexpr char kSdmTemplate[] =
    "SDM;;%s;;;;;;[%s];;;;;;;;;;;;;;;;;;;#;;#;#;#;#;;#;#;;#;#;;#;#;;#;#;;#;#;;#;#;;#;;#;#;;#;;#;#;;#;#;#;#;"
    "#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#;#";

// Upper curve, its flag, "O", lower curve, its flag, "U".
constexpr char kDbsBallastCurves[] =
    "{22.4;3;-1}{31.5;25;-1}{40.0;65;-1}{50.0;100;-1}|0|O"
    "|{22.4;0;-1}{31.5;1;-1}{40.0;30;-1}{50.0;65;-1}{63.0;97;-1}{80.0;99.9;-1}|0|U";
constexpr char kDinEnBallastCurves[] =
    "{22.4;3;-1}{31.5;25;-1}{40.0;65;-1}{50.0;99;-1}{63.0;99;-1}|0|O"
    "|{22.4;0;-1}{31.5;1;-1}{40.0;30;-1}{50.0;65;-1}{63.0;97;-1}{80.0;99.9;-1}|0|U";
constexpr char kOtherBallastCurves[] =
    "{22.4;3;-1}{31.5;25;-1}{40.0;65;-1}{50.0;100;-1}|0|O"
    "|{22.4;0;-1}{31.5;1;-1}{40.0;30;-1}{50.0;65;-1}{63.0;97;-1}{80.0;99;-1}|0|U";
constexpr char kKg1Curves[] =
    "{0.02;3;-1}{0.063;7;-1}{0.125;17;-1}{0.2;26;-1}{0.3;35.5;-1}{0.6;45;-1}{0.85;50;-1}{2;60;-1}{10;85;-1}{30.2;100;-1}"
    "|1|O|{0.057;0;-1}{0.125;7;-1}{2;40;-1}{20;77;-1}{50;95;-1}|1|U";
constexpr char kKg2Curves[] =
    "{0.063;5;-1}{0.3;20;-1}{2;40;-1}{6;55;-1}{8;60;-1}{20;79;-1}{44;100;-1}|1|O"
    "|{0.063;0;-1}{0.2;1.5;-1}{0.9;10;-1}{9;40;-1}{20;56;-1}{40;76;-1}{60;91.5;-1}|1|U";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The fields every material change rebuilds: requirement string, carried
// definition, sieve tower, sieve sizes, list summary and target curves.
void SetMaterialFields(CVersuch& record, const CMatDef& material, bool newRecord, const SievingDefaults* sieving) {
  record.SetRequirementString(MaterialToSdmString(material));
  record.SetMaterialDefinition(material.Format());
  // Only a new record gets a fresh test status list; a reassigned one keeps its own.
  if (newRecord) record.InitTestStatusList();

  const std::string tower = MaterialSieveTower(material);
  record.SetField(6, tower + "|2");
  const std::string descending = SortSieveSizesDescending(tower);
  const int count = StrCountFields(descending, ';');
  // The summary is the descending sizes plus "< smallest": "4;2;1" has 3 fields, field 2 is "1",
  // so the result is "4;2;1;< 1".
  record.SetValue(3, 2, descending + ";< " + StrGetField(descending, ';', count - 1));

  // Without defaults (a reassignment), the dry sieving choice and the field 7 flags stay as they
  // were.
  if (sieving) {
    record.SetDrySieving(IsDrySievingName(material.GetValue("BEZEICHNUNG"), sieving->wetByDefault == 1));
    record.SetValue(7, 3, sieving->polygonCurve == 1 ? "0" : "1");
    record.SetValue(7, 4, sieving->sumMode == 1 ? "1" : "0");
  }

  // Last, because TargetCurvesFor reads the record as this function has just rebuilt it.
  record.UpdateListSummary();
  record.SetField(11, TargetCurvesFor(record));
}

}  // namespace

// ------------------------------------------------------------ numbers and IDs

std::string PlantPrefix(const std::string& operatorNumber, const std::string& plantNumber) {
  return operatorNumber + "-" + plantNumber + "-";
}

std::string RecordPlantPrefix(const CVersuch& record) { return PlantPrefix(record.GetValue(basicpart::kOperatorNumber), record.GetValue(basicpart::kPlantNumber)); }

TestNumberCheck CheckTestNumber(const std::string& prefix, const std::string& number, const KeyTaken& taken) {
  if (number.empty()) return TestNumberCheck::kEmpty;
  // With no callback, every non-empty number counts as free.
  return taken && taken(prefix + number) ? TestNumberCheck::kTaken : TestNumberCheck::kFree;
}

std::string FreeRecordId(const std::string& prefix, std::time_t now, const KeyTaken& taken) {
  // Each taken ID moves the stamp on by one second: if the stamps for now and now+1 are taken, the
  // stamp for now+2 is returned.
  for (std::time_t second = now;; ++second) {
    std::string id = prefix + platform::FormatLocalTime("%y%m%d%H%M%S", second);
    if (!taken || !taken(id)) return id;
  }
}

// ------------------------------------------------------------ material fields

std::string MaterialToSdmString(const CMatDef& material) {
  const std::string pattern = kSdmTemplate;
  const size_t name = pattern.find("%s");
  const size_t id = pattern.find("%s", name + 2);
  // Example: name "X" and ID "7" give the template text up to the first "%s", then "X", the text
  // between, "7", and the rest.
  return pattern.substr(0, name) + material.GetValue("BEZEICHNUNG") + pattern.substr(name + 2, id - name - 2) +
         material.GetValue("ID") + pattern.substr(id + 2);
}

std::string MaterialSieveTower(const CMatDef& material) {
  return SortSieveListAscending(material.GetValue("SIEBTURM"), " ", ";");
}

bool IsDrySievingName(const std::string& name, bool defaultWet) {
  // Dry is checked first, so a name that holds both words counts as dry.
  if (Contains(name, "Trockensiebung")) return true;
  if (Contains(name, "Nasssiebung")) return false;
  return !defaultWet;
}

std::string TargetCurvesFor(const CVersuch& record) {
  // The three ballast kinds come before any grading-mixture number.
  if (record.IsDbsBallast()) return kDbsBallastCurves;
  if (record.IsDinEnBallast()) return kDinEnBallastCurves;
  if (record.IsGleisschotter()) return kOtherBallastCurves;
  int number = 0;
  if (!record.GetKorngemischNumber(number)) return {};
  // Numbers 101 to 399 take the record's own default curves; a record with no number gets no
  // curves.
  if (number >= 101 && number <= 399) return record.GetDefaultSollkurven(false);
  const std::string requirements = record.GetField(5);
  // Fields 8 and 2 of the requirement string are searched together. KG1 is checked first, so a key
  // that holds both gets the KG1 curves.
  const std::string key = StrGetField(requirements, ';', 8) + StrGetField(requirements, ';', 2);
  if (Contains(key, "KG1")) return kKg1Curves;
  if (Contains(key, "KG2")) return kKg2Curves;
  return {};
}

void CreateNewRecordFields(CVersuch& record, const CMatDef& material, const NewRecordOrigin& origin) {
  const CPlantIdentity& plant = origin.plant;
  record.SetValue(0, 0, origin.recordId);
  // Part by part, so that no value can shift the parts behind it: the parts
  // from the test number to the operator's name, those not set here empty.
  using namespace basicpart;
  // One slot per part up to the last. Slots not assigned below stay empty and clear whatever those
  // parts held before.
  std::array<std::string, kLastNewRecordPart + 1> basic;
  basic[kTestNumber] = PlantPrefix(plant) + origin.number;
  basic[kInfoMode] = basic[kKindCode] = basic[kSecondKindCode] = "-1";
  basic[kStatistics] = "1";
  basic[kCreationDate] = basic[kLastChange] = origin.today;
  basic[kPlantNumber] = plant.plantNumber;
  basic[kOperatorNumber] = plant.operatorNumber;
  basic[kPlantName] = plant.plantName;
  basic[kOperatorName] = plant.operatorName;
  // The field is emptied before its parts are written one by one.
  record.SetField(kField, "");
  for (int part = kFirstNewRecordPart; part <= kLastNewRecordPart; ++part)
    record.SetValue(static_cast<Part>(part), basic[static_cast<size_t>(part)]);
  SetMaterialFields(record, material, true, &origin.sieving);
}

void ReassignMaterialFields(CVersuch& record, const CMatDef& material) {
  SetMaterialFields(record, material, false, nullptr);
}

// ------------------------------------------------------------ duplicate

std::unique_ptr<CVersuch> DuplicateRecord(const CVersuch& source, const std::string& testNumber,
                                          const std::string& recordId, const std::string& today) {
  auto copy = std::make_unique<CVersuch>();
  // Taken as stored records are read, from the text as it is stored, so that
  // the copy keeps every ";" of field 18.
  for (int field = 0; field < CVersuch::kFieldCount; ++field)
    copy->SetFieldOnLoad(field, source.GetFieldForStore(field));
  // The copy keeps every field of the source except its test number, ID and three dates. The
  // summary is rebuilt after them so it shows the new values.
  copy->SetValue(basicpart::kTestNumber, testNumber);
  copy->SetValue(0, 0, recordId);
  for (basicpart::Part part : {basicpart::kCreationDate, basicpart::kLastChange, basicpart::kTestDate})
    copy->SetValue(part, today);
  copy->UpdateListSummary();
  return copy;
}

// ------------------------------------------------------------ material lists

MaterialListRows SortMaterialLines(const std::vector<std::string>& lines, const std::string* towerFilter) {
  MaterialListRows rows;
  for (const std::string& line : lines) {
    // A line that starts with a blank goes to the db list as text, with no definition and no tower
    // filter.
    if (!line.empty() && line[0] == ' ') {
      rows.db.push_back({line, nullptr});
      continue;
    }
    auto definition = std::make_unique<CMatDef>();
    // Lines that do not parse or have no name are dropped without notice.
    if (!definition->Parse(line) || !definition->HasName()) continue;
    if (towerFilter && MaterialSieveTower(*definition) != *towerFilter) continue;
    // The "-DBDBDB-" marker anywhere in the line puts a parsed definition in the db list.
    auto& list = Contains(line, "-DBDBDB-") ? rows.db : rows.defined;
    list.push_back({{}, std::move(definition)});
  }
  return rows;
}
