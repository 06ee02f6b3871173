#pragma once
// What the report page files share: fonts, colours and the printed texts.
#include <string>

#include "i18n/translation.h"
#include "platform/drawcontext.h"

namespace report_detail {

constexpr platform::ColorRef kBlack = platform::RGB(0, 0, 0);
constexpr int kHorizontal = 1;
constexpr int kDown = 2701;

inline std::string PrintText(int id, const char* german) { return TranslateString(id, german, true); }

// A unit of a table's head as printed: the mass percentage in it ("[M.-%]")
// in the printed language, in its short form that fits a column.
inline std::string PrintUnit(std::string unit) {
  const std::string german = "[M.-%]", shown = TranslateString(7663, "[M.-%]", true);
  for (std::size_t at = unit.find(german); at != std::string::npos; at = unit.find(german, at + shown.size()))
    unit.replace(at, german.size(), shown);
  return unit;
}

inline platform::Font MakeFont(const char* face, int height, int weight, int escapement) {
  return platform::Font{.face = face, .height = height, .weight = weight, .escapement = escapement};
}

}  // namespace report_detail
