/*
 * Sizes list columns for their headings and shortens names just enough to keep them apart.
 * FitColumnWidth widens a column to its heading's widest line plus header room. TextsTellingApart
 * sorts the names, drops duplicates, then cuts each one after the word where it parts from a
 * sorted neighbour.
 */
#include "controls/columnwidth.h"

#include <QStringList>
#include <algorithm>

namespace {

// Room beside a heading's text: the header's margins and the sort mark.
constexpr int kHeadingRoom = 14;

}  // namespace

int FitColumnWidth(int width, const QFontMetrics& metrics, const QString& heading) {
  if (width <= 0 || heading.isEmpty()) return width;
  int text = 0;
  for (const QString& line : heading.split(u'\n')) text = std::max(text, metrics.horizontalAdvance(line));
  return std::max(width, text + kHeadingRoom);
}

std::vector<QString> TextsTellingApart(std::vector<QString> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  auto common = [](const QString& a, const QString& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a.at(n) == b.at(n)) ++n;
    return n;
  };
  std::vector<QString> shown;
  shown.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    qsizetype shared = 0;
    if (i > 0) shared = std::max(shared, common(names[i], names[i - 1]));
    if (i + 1 < names.size()) shared = std::max(shared, common(names[i], names[i + 1]));
    const QString& name = names[i];
    // shared is the longer common prefix with either neighbour, and the cut runs from one past it
    // to the next space. "Test A" beside "Test B" shares 5 characters, so end 6 reaches the size
    // and the whole name stays.
    qsizetype end = shared + 1;
    while (end < name.size() && !name.at(end).isSpace()) ++end;
    shown.push_back(end >= name.size() ? name : name.left(end) + QChar(0x2026));
  }
  return shown;
}
