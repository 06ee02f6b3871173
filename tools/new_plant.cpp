// new_plant: sets up a new plant of a lab's installation (shell/start/newplant.h):
//   new_plant --key SUED --plant-number 2 --plant-name "Kieswerk Süd"
//             --operator-number 7 --operator-name "Kies GmbH"
//             --data-folder "/home/labor/Prüfdaten Werk Süd" [--program-folder DIR]
//             [--group GROUP] [--owner USER]
// The program folder is this tool's folder unless given. Texts follow the
// language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) where the
// program folder has its language file; German otherwise.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "services/sysfuncs.h"
#include "shell/start/newplant.h"

namespace {

// What the program's functions would show in a box goes to standard error.
class ConsoleMessageBoxes : public platform::MessageBoxHandler {
 public:
  int Show(const platform::MessageBoxRequest& request) override {
    std::cerr << request.text << std::endl;
    return platform::DefaultMessageBoxAnswer(request.flags);
  }
};

void TakeLanguage(const std::filesystem::path& programFolder) {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string code = std::string(value).substr(0, 2);
    if (!IsGermanLanguage(code) && platform::FileExists(programFolder / ("PravikLang-" + code + ".txt")))
      SetCurrentLangCode(code);
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> kRequired = {"--key",           "--plant-number",  "--plant-name",
                                              "--operator-number", "--operator-name", "--data-folder"};
  std::map<std::string, std::string> values;
  bool wrong = false;
  for (int i = 1; i < argc && !wrong; ++i) {
    const std::string option = argv[i];
    const bool known = option == "--program-folder" || option == "--group" || option == "--owner" ||
                       std::find(kRequired.begin(), kRequired.end(), option) != kRequired.end();
    wrong = !known || i + 1 >= argc || values.count(option) > 0;
    if (!wrong) values[option] = argv[++i];
  }
  std::filesystem::path programFolder;
  if (values.count("--program-folder")) programFolder = values["--program-folder"];
  else GetProgramFolder(programFolder);
  SetLanguageFolder(programFolder);
  TakeLanguage(programFolder);
  for (const std::string& option : kRequired) wrong = wrong || values.count(option) == 0;
  if (wrong) {
    std::cerr << TranslateString(64933,
                                 "Aufruf: new_plant --key KÜRZEL --plant-number NR --plant-name NAME "
                                 "--operator-number NR --operator-name NAME --data-folder ORDNER "
                                 "[--program-folder ORDNER] [--group GRUPPE] [--owner BENUTZER]")
              << std::endl;
    return 2;
  }

  ConsoleMessageBoxes boxes;
  platform::SetMessageBoxHandler(&boxes);
  NewPlant plant;
  plant.key = values["--key"];
  plant.plantNumber = values["--plant-number"];
  plant.plantName = values["--plant-name"];
  plant.operatorNumber = values["--operator-number"];
  plant.operatorName = values["--operator-name"];
  plant.dataFolder = values["--data-folder"];
  plant.group = values["--group"];
  plant.owner = values["--owner"];
  const NewPlantResult result = SetUpNewPlant(programFolder, plant);
  if (!result.ok) {
    std::cerr << "new_plant: " << result.message << std::endl;
    return 1;
  }
  for (const std::filesystem::path& file : result.written) std::cout << "new_plant: " << file.string() << std::endl;
  std::cout << result.message << std::endl;
  return 0;
}
