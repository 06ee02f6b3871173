/*
 * Draws report tables and places text in them. CDruckTabelle holds a drawing context with column x
 * and row y positions; WriteRow and WriteColumn split a tab-separated text and hand each piece
 * through WriteCells to WriteCell, which checks the indices and calls TextOutInCell. CellTextPoint
 * measures the text, selects a smaller font from the given list when it is too wide, and moves the
 * anchor so the text stays inside the cell's margins. Beside them are grid drawing, centring,
 * raised and lowered markup text, and small helpers for yes/no words, character counts and word
 * wrapping.
 */
#include "reports/drucktabelle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "i18n/translation.h"
#include "records/strutil.h"

using platform::DrawContext;

// Every row line spans the first to the last column x; each column line starts at its firstRows
// entry (row 0 without that array), so a column can begin lower, and a column whose first row lies
// outside the table gets no line.
void CDruckTabelle::DrawGrid() const {
  if (!dc || columnCount <= 0 || rowCount <= 0) return;
  for (int r = 0; r < rowCount; ++r) {
    dc->MoveTo(columnX[0], rowY[r]);
    dc->LineTo(columnX[columnCount - 1], rowY[r]);
  }
  for (int i = 0; i < columnCount; ++i) {
    const int first = firstRows ? firstRows[i] : 0;
    if (first < 0 || first >= rowCount) continue;
    dc->MoveTo(columnX[i], rowY[first]);
    dc->LineTo(columnX[i], rowY[rowCount - 1]);
  }
}

void CDruckTabelle::WriteCells(int firstColumn, int lastColumn, int row, int columnStep, int rowStep,
                               const std::string& text) const {
  // Stops at the first empty field, so an empty cell ends the run: "a\t\tc" writes only "a".
  for (int k = 0;; ++k) {
    const std::string piece = StrGetField(text, '\t', k);
    if (piece.empty()) break;
    WriteCell(firstColumn + k * columnStep, lastColumn + k * columnStep, row + k * rowStep, piece);
  }
}

void CDruckTabelle::WriteRow(int firstColumn, int lastColumn, int row, const std::string& text) const {
  WriteCells(firstColumn, lastColumn, row, 1, 0, text);
}

void CDruckTabelle::WriteColumn(int firstColumn, int lastColumn, int row, const std::string& text) const {
  WriteCells(firstColumn, lastColumn, row, 0, 1, text);
}

void CDruckTabelle::WriteCell(int firstColumn, int lastColumn, int row, const std::string& text) const {
  // Indices outside the table are ignored without drawing.
  if (!dc || firstColumn < 0 || lastColumn < 0 || row < 0) return;
  if (firstColumn >= columnCount || lastColumn >= columnCount || row >= rowCount) return;
  // TextOutInCell may leave a smaller font selected, so the old one is put back afterwards.
  const platform::Font old = dc->GetFont();
  const int left = columnX[firstColumn], right = columnX[lastColumn];
  // The anchor is the middle of the span from the first to the last column line, at the row's y.
  if (smallerFont) TextOutInCell(*dc, (left + right) / 2, rowY[row], left, right, text, {smallerFont});
  else TextOutInCell(*dc, (left + right) / 2, rowY[row], left, right, text);
  dc->SelectFont(old);
}

void CDruckTabelle::WriteCellAt(int column, int row, const std::string& text) const {
  if (!dc || column < 0 || row < 0 || column >= columnCount || row >= rowCount) return;
  // Drawn at the column line plus xOffset with no fitting into the cell.
  dc->TextOut(columnX[column] + xOffset, rowY[row], text);
}

void DrawGridLines(DrawContext& dc, const int* columnX, int columnCount, const int* rowY, int rowCount) {
  if (columnCount <= 0 || rowCount <= 0) return;
  for (int r = 0; r < rowCount; ++r) {
    dc.MoveTo(columnX[0], rowY[r]);
    dc.LineTo(columnX[columnCount - 1], rowY[r]);
  }
  for (int c = 0; c < columnCount; ++c) {
    dc.MoveTo(columnX[c], rowY[0]);
    dc.LineTo(columnX[c], rowY[rowCount - 1]);
  }
}

void TextOutString(DrawContext& dc, int x, int y, const std::string& text) { dc.TextOut(x, y, text); }

void TextOutCentred(DrawContext& dc, int x1, int x2, int y, const std::string& text) {
  dc.TextOut((x1 + x2) / 2, y, text);
}

void TextOutCentredPair(DrawContext& dc, const platform::Point& pair, int y, const std::string& text) {
  TextOutCentred(dc, pair.x, pair.y, y, text);
}

void TextOutCentredRect(DrawContext& dc, const platform::Rect& rect, int y, const std::string& text) {
  TextOutCentred(dc, rect.left, rect.right, y, text);
}

// Each tag takes three characters: 'h' raises the following text by `raise`, 't' lowers it by as
// much and 'n' returns to the baseline; "m<h>3" draws "m", then a raised "3". A tag with nothing
// after it ends the text, and an unknown letter keeps the height.
void TextOutMarkup(DrawContext& dc, int x, int y, int raise, const std::string& text) {
  const int base = y;
  int currentY = base;
  int currentX = x;
  std::string rest = text;
  for (;;) {
    const size_t tag = rest.find('<');
    const std::string piece = rest.substr(0, tag);
    dc.TextOut(currentX, currentY, piece);
    if (tag == std::string::npos) return;
    currentX += dc.GetTextExtent(piece).cx;
    if (tag + 3 >= rest.size()) return;
    switch (rest[tag + 1]) {
      case 'h': currentY = base + raise; break;
      case 'n': currentY = base; break;
      case 't': currentY = base - raise; break;
      default: break;
    }
    rest = rest.substr(tag + 3);
  }
}

namespace {

// The start of a text of `length` placed at `at` by its alignment along a
// cell from `low` to `high`, moved into the cell when it would reach over one
// of its lines; a text longer than the cell is centred in it.
int PlaceInCell(int at, int length, unsigned horizontal, int low, int high) {
  // With the cell 1000 .. 3000 and a centred text 600 wide at 2000, start is 1700; it is then
  // pushed inside the margins, but a text wider than the room is centred and may cross the cell
  // lines.
  int start = horizontal == platform::TA_CENTER ? at - length / 2 : horizontal == platform::TA_RIGHT ? at - length : at;
  const int first = low + kCellTextMargin, last = high - kCellTextMargin;
  if (length > last - first) return (low + high - length) / 2;
  if (start < first) start = first;
  if (start + length > last) start = last - length;
  return start;
}

// Selects the fonts in turn until the width `measure` gives in the selected
// one is at most `room`; gives the last width.
template <class Measure>
int SelectFontWithin(DrawContext& dc, int room, std::initializer_list<const platform::Font*> fonts,
                     const Measure& measure) {
  // When no font fits, the last one stays selected and its width is returned; an empty list
  // selects nothing and gives 0.
  int length = 0;
  for (const platform::Font* font : fonts) {
    dc.SelectFont(*font);
    length = measure();
    if (length <= room) break;
  }
  return length;
}

// The width of the widest of the text's lines (split at "\n").
int WidestLine(DrawContext& dc, const std::string& text) {
  int width = 0;
  for (int k = 0; k < StrCountFields(text, '\n'); ++k)
    width = std::max(width, dc.GetTextExtent(StrGetField(text, '\n', k)).cx);
  return width;
}

}  // namespace

int SelectFittingFont(DrawContext& dc, const std::string& text, int room,
                      std::initializer_list<const platform::Font*> fonts) {
  return SelectFontWithin(dc, room, fonts, [&dc, &text] { return dc.GetTextExtent(text).cx; });
}

int CellTextPoint(DrawContext& dc, int at, int low, int high, const std::string& text,
                  std::initializer_list<const platform::Font*> smaller) {
  // The room excludes a margin on both sides; an empty text or a cell with no room gives back `at`
  // unchanged.
  const int room = high - low - 2 * kCellTextMargin;
  if (text.empty() || room <= 0) return at;
  int length = dc.GetTextExtent(text).cx;
  // Smaller fonts are tried only when the current font is too wide, and the one found stays
  // selected for the caller to draw with.
  if (length > room && smaller.size() > 0) length = SelectFittingFont(dc, text, room, smaller);
  const unsigned horizontal = dc.GetTextAlign() & platform::TA_HORZMASK;
  const int start = PlaceInCell(at, length, horizontal, low, high);
  // Turns the start back into an anchor for the context's own alignment, so TextOut with that
  // alignment begins the text at start.
  return horizontal == platform::TA_CENTER ? start + length / 2 : horizontal == platform::TA_RIGHT ? start + length : start;
}

void DrawHeadingInCell(DrawContext& dc, const std::string& text, const platform::Rect& cell, unsigned format,
                       std::initializer_list<const platform::Font*> smaller) {
  const platform::Font current = dc.GetFont();
  // abs lets the cell come with left and right in either order.
  const int room = std::abs(cell.right - cell.left) - 2 * kCellTextMargin;
  if (WidestLine(dc, text) > room)
    SelectFontWithin(dc, room, smaller, [&dc, &text] { return WidestLine(dc, text); });
  dc.DrawText(text, cell, format);
  dc.SelectFont(current);
}

void TextOutInCell(DrawContext& dc, int x, int y, int left, int right, const std::string& text,
                   std::initializer_list<const platform::Font*> smaller) {
  if (!text.empty()) dc.TextOut(CellTextPoint(dc, x, left, right, text, smaller), y, text);
}

bool EqualsChar(const std::string& text, char c) { return text.size() == 1 && text[0] == c; }

std::string YesNoText(const std::string& code) {
  if (code == "1") return TranslateString(6000, "ja", true);
  if (code == "2") return TranslateString(6001, "nein", true);
  return "";
}

std::string StoredYesNoText(const std::string& word) {
  std::string lower = word;
  // Only the first letter is lowered for the comparison, so "Ja" and "ja" both map to the
  // translated "ja", and the capital is put back on the printed word; an empty word is returned
  // unchanged.
  if (!lower.empty()) lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
  std::string printed = lower == "ja" ? YesNoText("1") : lower == "nein" ? YesNoText("2") : word;
  if (printed != word && std::isupper(static_cast<unsigned char>(word[0])) && !printed.empty())
    printed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(printed[0])));
  return printed;
}

int TextCharCount(const std::string& text) {
  int n = 0;
  // Counts every byte that is not a UTF-8 continuation byte, so "für", four bytes, counts 3.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Only the first entry of `lines` is read as the text; the list is then replaced by the wrapped
// lines.
void WrapWords(std::vector<std::string>& lines, int maxChars) {
  std::string text = lines.empty() ? std::string() : lines.front();
  lines.clear();
  text = TrimWhite(text);
  // Replaces double blanks until none is left, so splitting at ' ' never meets an empty word
  // before the end.
  while (StrReplace(text, "  ", " ") > 0) {
  }
  std::string line;
  for (int k = 0;; ++k) {
    const std::string word = StrGetField(text, ' ', k);
    if (word.empty()) break;
    // A word joins the line while line and word together stay under maxChars; with 10, "aaaa bbbb
    // cc" gives "aaaa bbbb " and "cc ", each line keeping its trailing blank.
    if (TextCharCount(line) + TextCharCount(word) < maxChars) {
      line += word + " ";
    } else {
      lines.push_back(line);
      line = word + " ";
    }
  }
  if (!line.empty()) lines.push_back(line);
  // An empty text still yields one line, " ".
  if (lines.empty()) lines.push_back(" ");
}
