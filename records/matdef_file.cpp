/*
 * Locates, reads and writes the plant's material definition file, and corrects the texts of
 * built-in definitions. ReadMaterialDefs takes the lines between the markers and appends the
 * built-in entries, and MaterialDefFileText builds a text that reader accepts. CMatDef::Parse
 * applies FillBuiltinMaterialTexts to each parsed definition.
 */
#include "records/matdef_file.h"

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/sharedfolder.h"
#include "platform/textfile.h"
#include "records/filerefusal.h"
#include "records/strutil.h"

std::filesystem::path MaterialDefFilePath(const std::filesystem::path& dataFolder) {
  return dataFolder / "matdef" / "material_def.dat";
}

std::string MaterialFileUnreadableText(const std::filesystem::path& dataFolder) {
  return StrFilled(TranslateString(60401, "Die Datei mit den Materialdefinitionen\n%s\nkann nicht gelesen werden."),
                   {MaterialDefFilePath(dataFolder).string()});
}

bool ReadMaterialDefs(const std::filesystem::path& dataFolder, std::vector<std::string>& list,
                      std::string& errorText) {
  // Cleared first, so a failure before the markers leaves the list empty. A missing stop marker
  // returns false with the lines read so far still in it.
  list.clear();
  const std::filesystem::path path = MaterialDefFilePath(dataFolder);
  // Each error names the file, so that the user knows where it belongs.
  const std::string named = "\n" + path.string();
  if (!platform::FileExists(path)) {
    // Out of reach, the list is not missing.
    if (!platform::PathTaken(path) && !platform::FolderReachable(dataFolder)) {
      errorText = DataFolderAwayText(
          dataFolder, TranslateString(68230, "Die Liste der Materialdefinitionen kann jetzt nicht gelesen werden."));
      return false;
    }
    errorText = TranslateString(5286, "Keine Datei mit selbstdef. Materialien vorhanden!") + named + "\n\n" +
                TranslateString(64908,
                                "Die Datei pflegt das Programm für die Materialdefinitionen (specora im "
                                "Programmordner). Ohne eigene Materialien hält sie nur die beiden Zeilen DATA_START "
                                "und DATA_STOP; dann stehen die eingebauten Materialien (Gleisschotter, Korngemische) "
                                "unter \"DB-Material\" zur Wahl.");
    return false;
  }
  // Saved by an editor in UTF-8, it is read so.
  std::optional<platform::EditedTextRefusal> refused;
  const std::optional<std::vector<std::string>> lines = platform::ReadEditedTextLines(path, &refused);
  if (!lines) {
    // A refusal gets its own text with the reason, and any other read failure gets the generic
    // one.
    errorText = refused ? FileRefusedText(path, *refused) : MaterialFileUnreadableText(dataFolder);
    return false;
  }

  bool started = false;
  for (const std::string& line : *lines) {
    if (!started) {
      // rfind at 0 tests for a prefix. Lines before the start marker, such as VERSION=001, are
      // skipped, and any line that merely begins with a marker counts as one.
      started = line.rfind("DATA_START", 0) == 0;
      continue;
    }
    if (line.rfind("DATA_STOP", 0) == 0) {
      // The built-in entries follow only on success; lines after the stop marker are never read.
      list.insert(list.end(), BuiltinMaterialEntries().begin(), BuiltinMaterialEntries().end());
      return true;
    }
    list.push_back(TrimWhite(line));
  }
  errorText = (started ? TranslateString(5288, "Datei mit selbstdef. Materialien fehlerhaft!\nStopp-Markierung fehlt!")
                       : TranslateString(5287, "Datei mit selbstdef. Materialien fehlerhaft!\nStart-Markierung fehlt!")) +
              named;
  return false;
}

std::string MaterialDefFileText(const std::vector<std::string>& definitions) {
  std::string text = "VERSION=001\nDATA_START\n";
  for (const std::string& definition : definitions) text += definition + "\n";
  return text + "DATA_STOP\n";
}

bool FillBuiltinMaterialTexts(const std::string& id, std::string& name, std::string& kind,
                              std::string& standard, std::string& testType, std::string& time) {
  bool assigned = false;
  auto assign = [&assigned](std::string& target, const std::string& value) {
    target = value;
    assigned = true;
  };
  const std::string p14 = id.substr(0, 14);

  if (kind.empty() && name.find("Gleisschotter") != std::string::npos) assign(kind, "Gleisschotter");

  // These set the kind even when one is given, so the result is true for every such ID even when
  // nothing changes.
  if (p14 == "SDM-DBDBDB-BK-") assign(kind, "Brechkorn");
  else if (p14 == "SDM-DBDBDB-RK-") assign(kind, "Rundkorn");
  else if (p14 == "SDM-DBDBDB-RC-") assign(kind, "Recycling");

  if (standard.empty() && p14 == "SDM-DBDBDB-GS-") {
    // Example: "SDM-DBDBDB-GS-3" gives 3 and so the standard, while "-7" gives none.
    const int number = id.size() > 14 ? PlainAtoi(id.substr(14)) : 0;
    if (number >= 1 && number <= 6) assign(standard, "DIN EN 13450 / DBS 918061");
  }

  if (testType.empty() &&
      (p14 == "SDM-DBDBDB-BK-" || p14 == "SDM-DBDBDB-RK-" || p14 == "SDM-DBDBDB-RC-" ||
       p14 == "SDM-DBDBDB-GSR" || p14 == "SDM-DBDBDB-GS-"))
    assign(testType, "Werkseigene Produktionskontrolle");

  // The standard written into the name: the first of these found after the
  // name's first character is cut out, and again until none is left, so that
  // a name holding two of them is cut once and for all here rather than a
  // little more at every load of its records.
  struct Suffix {
    const char* text;
    int standardOffset;    // where the standard starts in the suffix; -1: fixed text
    bool datedAugust2006;
  };
  // Order matters: each dated form comes before the plain text it contains, so it is matched whole
  // and also sets the time. The plain one first would cut inside it and leave "*3* " or "*2* " in
  // the name. Example: "X *3* DIN EN 13450 / DBS 918061 August 2006" leaves name "X " and standard
  // "DIN EN 13450 / DBS 918061", 25 characters from offset 4.
  static constexpr Suffix kSuffixes[] = {
      {"*3* DIN EN 13450 / DBS 918061 August 2006", 4, true},
      {"DIN EN 13450 / DBS 918061", 0, false},
      {"*2* DBS 918 061 August 2006", -1, true},
      {"DBS 918 061", -1, false}};
  for (bool cut = true; cut;) {
    cut = false;
    for (const Suffix& s : kSuffixes) {
      const size_t p = name.find(s.text);
      // A match at position 0 is skipped, so the name never becomes empty; each cut shortens the
      // name, so the loop ends.
      if (p == std::string::npos || p == 0) continue;
      assign(standard, s.standardOffset < 0 ? std::string("DBS 918 061")
                                            : name.substr(p + static_cast<size_t>(s.standardOffset), 25));
      assign(name, name.substr(0, p));
      if (s.datedAugust2006) assign(time, "2006-08-01");
      cut = true;
      break;
    }
  }

  // The 13-character prefix covers both GS- and GSR IDs. A marker still in their name is cut
  // together with what follows it.
  if (id.compare(0, 13, "SDM-DBDBDB-GS") == 0) {
    size_t p = name.find("*3*");
    if (p == std::string::npos) p = name.find("*2*");
    if (p != std::string::npos && p > 0) assign(name, name.substr(0, p));
  }
  return assigned;
}
