#pragma once
// Characterisation files: what the program keeps, writes and prints today,
// held byte for byte under tests/fixtures/characterisation/. A run only
// compares; a difference is named by its first line and the whole text is
// left in $TMPDIR/pravik_golden_actual/ for a diff.
//
// To write them anew (after a change that is meant to change them):
//   PRAVIK_WRITE_GOLDEN=1 QT_QPA_PLATFORM=offscreen build/tests/test_characterisation
// and read `git diff tests/fixtures/characterisation` before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace golden {

inline const std::filesystem::path kFolder = std::filesystem::path(PRAVIK_FIXTURES) / "characterisation";

inline bool Writing() {
  const char* write = std::getenv("PRAVIK_WRITE_GOLDEN");
  return write && std::string(write) == "1";
}

inline std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The first line (from 1) where the texts differ, with both lines.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string left, right;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(a, left));
    const bool moreRight = static_cast<bool>(std::getline(b, right));
    if (!moreLeft && !moreRight) return "the line ends differ";
    if (!moreLeft || !moreRight || left != right)
      return "line " + std::to_string(line) + "\n  held:    " + (moreLeft ? left : "<end>") +
             "\n  written: " + (moreRight ? right : "<end>");
  }
}

// `actual` against the file `name` under the characterisation folder.
inline void Expect(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = kFolder / name;
  if (Writing()) {
    WriteBytes(path, actual);
    return;
  }
  const std::optional<std::string> expected = ReadBytes(path);
  if (!expected) {
    ADD_FAILURE() << "no characterisation file " << path << " (PRAVIK_WRITE_GOLDEN=1 writes it)";
    return;
  }
  if (*expected == actual) return;
  const std::filesystem::path kept = std::filesystem::temp_directory_path() / "pravik_golden_actual" / name;
  WriteBytes(kept, actual);
  ADD_FAILURE() << name << " differs from what is held, at " << FirstDifference(*expected, actual)
                << "\nthe whole text: " << kept;
}

}  // namespace golden
