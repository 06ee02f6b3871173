#pragma once
// A text file of the program (code page 1252) as other editors save it:
// UTF-8 without and with a byte-order mark, and with lines ended by CR alone.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/textcodec.h"

struct EditorForm {
  const char* name;
  std::string bytes;
};

inline std::vector<EditorForm> EditorForms(const std::string& cp1252) {
  const std::string utf8 = platform::FromCp1252(cp1252);
  std::string crOnly = cp1252;
  crOnly.erase(std::remove(crOnly.begin(), crOnly.end(), '\n'), crOnly.end());
  return {{"UTF-8", utf8}, {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8}, {"CR alone", crOnly}};
}
