// "werk.dat" and the plant selection's "configmap.dat" line: any bytes read
// as plants with a key, each key once, every field free of "|" and of the
// line end, or are refused; a plant added reads back with every plant before
// it; a map written as a line reads back as it was.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "shell/plants/werkauswahl.h"

namespace fuzz {

int FuzzPlantList(const std::uint8_t* data, std::size_t size) {
  Pieces pieces(std::string_view(reinterpret_cast<const char*>(data), size));

  // A map of plain keys and values (as the selection stores: keys, orders,
  // launch times) written as its line and read back.
  ConfigMap map;
  for (int pairs = pieces.Byte() % 6; pairs > 0; --pairs) {
    std::string key = platform::FromCp1252(pieces.Sized(16));
    std::string value = platform::FromCp1252(pieces.Sized(24));
    for (std::string* text : {&key, &value})
      for (char& c : *text)
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') c = '_';
    map.Set(key, value);
  }
  ConfigMap back;
  TextToMap(MapToText(map), back);
  // The line uses "°" and "€" itself; a map holding them reads back in its
  // written form, stable from then on.
  ConfigMap again;
  TextToMap(MapToText(back), again);
  FUZZ_CHECK(again == back);
  bool plain = true;
  for (const auto& [key, value] : map.Pairs())
    plain = plain && (key + value).find_first_of("\xc2\xb0\xe2\x82\xac") == std::string::npos && !(key + value).empty();
  if (plain) FUZZ_CHECK(back == map);

  // The plant list, in whatever encoding the bytes have: read, or refused
  // with a reason; what is read holds only what code page 1252 can hold.
  const std::string_view bytes = pieces.Rest();
  const PlantListFile list = ParsePlantListFile(bytes, "werk.dat");
  if (list.state != PlantListState::kRead) {
    FUZZ_CHECK(list.state == PlantListState::kRefused && !list.refusal.empty() && list.plants.empty());
    return 0;
  }
  const std::vector<WERKDATEN>& plants = list.plants;
  FUZZ_CHECK(plants.size() <= bytes.size());
  for (size_t i = 0; i < plants.size(); ++i) {
    const WERKDATEN& p = plants[i];
    FUZZ_CHECK(!p.plantKey.empty());
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(plants[j].plantKey != p.plantKey);
    for (const std::string* field : {&p.plantKey, &p.plantNumber, &p.plantName, &p.operatorNumber, &p.operatorName})
      FUZZ_CHECK(field->find_first_of("|\n") == std::string::npos && platform::IsUtf8(*field) &&
                 platform::FromCp1252(platform::ToCp1252(*field)) == *field);
  }
  // One more plant added: the file keeps its form and every plant, and the
  // new one reads back as written.
  WERKDATEN added;
  added.plantKey = "NEU";
  while (std::any_of(plants.begin(), plants.end(), [&](const WERKDATEN& p) { return p.plantKey == added.plantKey; }))
    added.plantKey += "_";
  added.plantNumber = "2";
  added.plantName = "Kieswerk Süd";
  added.operatorNumber = "7";
  added.operatorName = "Kies GmbH";
  const std::string longer = AppendPlantLine(list, added);
  FUZZ_CHECK(longer.starts_with(bytes));
  const PlantListFile reread = ParsePlantListFile(longer, "werk.dat");
  FUZZ_CHECK(reread.state == PlantListState::kRead && reread.encoding == list.encoding);
  FUZZ_CHECK(reread.plants.size() == plants.size() + 1 && FormatPlantLine(reread.plants.back()) == FormatPlantLine(added));
  for (size_t i = 0; i < plants.size(); ++i) FUZZ_CHECK(FormatPlantLine(reread.plants[i]) == FormatPlantLine(plants[i]));
  return 0;
}

}  // namespace fuzz
