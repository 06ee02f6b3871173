/*
 * Gives dialogs a grid with a one-call set-up, header texts and column widths from string
 * resources, and cells switched between editable and read-only. InitGrid must run first, since
 * SetHeaderRows walks the column count it sets. SetCellText is the setter the other methods use,
 * so unchanged text never marks anything modified.
 */
#include "controls/grid/pvgridctrl.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "controls/columnwidth.h"
#include "controls/restokenlist.h"
#include "platform/dialog.h"
#include "records/numberinput.h"
#include "records/strutil.h"

CPvGridCtrl::CPvGridCtrl(QWidget* parent) : CGridCtrl(0, 0, 0, 0, parent) {}

bool CPvGridCtrl::InitGrid(int columns, int rows, int fixedRows) {
  // Set directly rather than through SetModified, so the fill that follows sends the owner no
  // modified notice.
  modified_ = true;
  SetRedraw(false, false);
  SetEditable(true);
  SetListMode(false);
  EnableDragAndDrop(true);
  SetHandleTabKey(false);
  GetDefaultCell(false, false)->SetBackClr(kCellBack);
  GetDefaultCell(false, false)->SetTextClr(kCellText);
  SetGridBkColor(kGridBack);
  SetColumnCount(columns);
  SetRowCount(rows);
  SetFixedRowCount(fixedRows);
  // Only the last count's result is returned.
  return SetFixedColumnCount(1);
}

void CPvGridCtrl::SetHeaderRows(std::span<const int> widths, int textId1, int textId2, int textId3) {
  const int ids[3] = {textId1, textId2, textId3};
  std::optional<CResTokenList> lists[3];
  for (int i = 0; i < 3; ++i)
    if (ids[i] > 0) lists[i].emplace(ids[i], '\t');
  // Index into widths; it advances only when the next width is not 0, so with {50, 70} columns 0,
  // 1, 2… get 50, 70, 70….
  std::size_t w = 0;
  const auto width = [&](std::size_t i) { return i < widths.size() ? widths[i] : 0; };
  const QFontMetrics metrics(font());
  ScreenMeasure screen;
  for (int col = 0; col < GetColumnCount(); ++col) {
    QStringList heading;
    int cells = 0;  // the heading cells as they draw themselves: font, margins and edges
    for (int row = 0; row < 3; ++row) {
      if (!lists[row]) continue;
      SetCellText(row, col, lists[row]->GetNextToken());
      heading << QString::fromStdString(GetItemText(row, col));
      // Keeps the widest heading extent measured on screen, so the width set below never cuts a
      // heading cell.
      if (const CGridCellBase* cell = GetCell(row, col); cell && screen.dc())
        cells = std::max(cells, cell->GetCellExtent(screen.dc()).cx);
    }
    // A first width of 0 keeps w at 0, so no column is sized.
    if (width(w) == 0) continue;
    // Given for the Windows font: fitted to this one and to the heading.
    SetColumnWidth(col, std::max(FitColumnWidth(width(w), metrics, heading.join(u'\n')), cells));
    if (width(w + 1) != 0) ++w;
  }
}

bool CPvGridCtrl::SetCellText(int row, int col, std::string_view text) {
  // Equal text returns early, leaving the cell and grid unmodified.
  if (GetItemText(row, col) == text) return true;
  return SetItemText(row, col, text);
}

void CPvGridCtrl::SetCellEditable(int row, int col, bool editable, const char* text) {
  const unsigned state = GetItemState(row, col);
  if (editable) {
    SetItemState(row, col, state & ~GVIS_READONLY);
    SetItemBkColour(row, col, CLR_DEFAULT);
  } else {
    SetItemState(row, col, state | GVIS_READONLY);
    SetItemBkColour(row, col, kReadOnlyBack);
  }
  if (text) SetCellText(row, col, text);
}

double CPvGridCtrl::GetCellNumber(int row, int col, int decimals) {
  const std::string text = GetItemText(row, col);
  std::string normalised = text;
  const double value = NormalizeNumber(normalised, decimals, kStoredNumber).value;
  // Writes back only when normalising changed the text, e.g. "12,5" to "12.5".
  if (normalised != text) SetCellText(row, col, normalised);
  return value;
}

void CPvGridCtrl::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
  CGridCtrl::OnKeyDown(key, repeat, flags);
  // The base class handles the key first.
  if (IsCtrlDown() && key == 'U') platform::SendCommandToTopLevel(this, kCommandCtrlU);
}
