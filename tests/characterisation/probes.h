#pragma once
// Records that tell the test kinds apart: a material without tests, one with
// a sieve tower only, one per side-test key, one with every side test, the
// built-in track ballasts and grading mixtures, and the record kind flag of
// the purity command. The keys probed are written out here on purpose: they
// are what the tables are asked about, not taken from the program.
#include <memory>
#include <string>
#include <vector>

#include "records/matdef_file.h"
#include "records/strutil.h"
#include "records/versuch.h"

namespace probes {

// The 22 keys of the panel, then keys that only enabling rules or names
// know, and keys no table knows.
inline const std::vector<std::string> kPanelKeys = {
    "VA_GRUND",       "VA_SIEBL",     "VA_KORNF",     "VA_PLATT",       "VA_ORGAN",          "VA_BRUCH",
    "VA_PETRO",       "VA_RCZUS",     "VA_WASSERG",   "VA_SANDEQ",      "VA_FLIESSK",        "VA_ALKALI",
    "VA_ROHDI",       "VA_WBS",       "VA_100MM",     "VA_GS_KORNFORM", "VA_GS_UMWELT",      "VA_GS_WASSER",
    "VA_GS_KRISTALL", "VA_GS_PLATTIGKEIT", "VA_GS_LAENGER100", "VA_GS_REINHEIT"};
inline const std::vector<std::string> kOtherKeys = {"VA_KRIST", "VA_REINH", "VA_UMWEL", "VA_UWERT",
                                                    "VA_LA",    "VA_GS",    "",         "va_kornf"};
inline std::vector<std::string> AllKeys() {
  std::vector<std::string> keys = kPanelKeys;
  keys.insert(keys.end(), kOtherKeys.begin(), kOtherKeys.end());
  return keys;
}
// The side-test keys of the panel: every key but the basic data and the sieving.
inline std::vector<std::string> SideKeys() { return {kPanelKeys.begin() + 2, kPanelKeys.end()}; }

// The page keys asked about.
inline const std::vector<std::string> kPageKeys = {"SEITE_A", "SEITE_B", "SEITE_C", "SEITE_D", "SEITE_E",
                                                   "SEITE_F", "SEITE_X", "SEITE_Y", "SEITE_Z"};

// The test-command ids.
inline const std::vector<int> kCommandIds = {9201, 9202, 9203, 9204, 9205, 9206, 9207,
                                             9208, 9209, 9210, 9211, 9212, 9214, 9215};

inline std::string BuiltinDefinition(const std::string& id) {
  for (const std::string& entry : BuiltinMaterialEntries())
    if (entry.find("{" + id + "|") != std::string::npos) return entry;
  return {};
}

struct Probe {
  std::string name;
  std::unique_ptr<CVersuch> record;
};

// A record of the material, with its status list as a new record gets it.
inline std::unique_ptr<CVersuch> RecordOf(const std::string& id, const std::string& definition, int serial,
                                          const std::string& kindFlag = "-1") {
  auto r = std::make_unique<CVersuch>();
  const std::string number = std::to_string(100 + serial);
  r->SetField(0, "12-34-250601120" + number);
  r->SetField(1, "12-34-0" + number + "|-1|" + kindFlag + "|-1|1|20250601|20250601|Baustelle " + number +
                     "|Schicht|20250601|Prüfer|20250601120000|Halde");
  std::string requirements(99, ';');
  StrSetField(requirements, ';', 0, "SDM");
  StrSetField(requirements, ';', 2, "Probe " + number);
  StrSetField(requirements, ';', 8, "[" + id + "]");
  r->SetField(5, requirements);
  r->SetField(25, definition);
  r->InitTestStatusList();
  r->UpdateListSummary();
  return r;
}

inline std::string OwnDefinition(const std::string& id, const std::string& tower, const std::string& sideTests) {
  return "{0}{" + id + "|Probe|" + tower + "}{1||}{Probe|Norm|Art||2025-01-15 08:00}{}{" + sideTests + "}";
}

inline std::string EverySideTest() {
  std::string sides;
  for (const std::string& key : SideKeys()) sides += "[" + key + "|]";
  return sides;
}

inline std::vector<Probe> MakeProbes() {
  std::vector<Probe> probes;
  int serial = 0;
  auto add = [&](const std::string& name, std::unique_ptr<CVersuch> record) {
    probes.push_back({name, std::move(record)});
  };
  add("no tests", RecordOf("SDM-CHAR-0001", OwnDefinition("SDM-CHAR-0001", "", ""), ++serial));
  add("sieve tower", RecordOf("SDM-CHAR-0002", OwnDefinition("SDM-CHAR-0002", "0.063 2 8", ""), ++serial));
  for (const std::string& key : AllKeys()) {
    if (key.empty() || key == "VA_GRUND" || key == "VA_SIEBL") continue;
    add("side " + key, RecordOf("SDM-CHAR-0003", OwnDefinition("SDM-CHAR-0003", "", "[" + key + "|]"), ++serial));
  }
  add("every side test",
      RecordOf("SDM-CHAR-0004", OwnDefinition("SDM-CHAR-0004", "0.063 2 8", EverySideTest()), ++serial));
  add("kind flag 3", RecordOf("SDM-CHAR-0001", OwnDefinition("SDM-CHAR-0001", "", ""), ++serial, "3"));
  for (const char* id : {"SDM-DBDBDB-GS-0001", "SDM-DBDBDB-GS-0007", "SDM-DBDBDB-GSRC-0019", "SDM-DBDBDB-BK-0101",
                         "SDM-DBDBDB-RK-0031", "SDM-DBDBDB-RC-0037"})
    add(std::string("built-in ") + id, RecordOf(id, BuiltinDefinition(id), ++serial));
  return probes;
}

}  // namespace probes
