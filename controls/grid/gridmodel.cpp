// The table, the cells, the flags and the geometry of the grid.
#include "controls/grid/gridmodel.h"

#include <algorithm>
#include <new>

#include "platform/drawcontext.h"
#include "platform/sysmetrics.h"

using platform::ColorRef;
using platform::Point;
using platform::Rect;
using platform::Size;

// The system colours are read before InitDefaultCells so the four default cells start with them.
// The counts are then set in this order: rows, columns, fixed rows, fixed columns. SetRowCount
// makes rows of no cells while cols_ is still zero, SetColumnCount then fills every row, and each
// fixed count finds cells to mark, growing the table itself if it asks for more than there are.
CGridModel::CGridModel(int rows, int columns, int fixedRows, int fixedColumns) {
  crWindowText_ = platform::GetSysColor(platform::COLOR_WINDOWTEXT);
  crWindowColour_ = platform::GetSysColor(platform::COLOR_WINDOW);
  cr3DFace_ = platform::GetSysColor(platform::COLOR_3DFACE);
  crShadow_ = platform::GetSysColor(platform::COLOR_3DSHADOW);
  rowsPerWheelNotch_ = platform::GetWheelScrollLines();
  // A reported value of zero falls back to three rows per wheel notch.
  if (rowsPerWheelNotch_ == 0) rowsPerWheelNotch_ = 3;
  InitDefaultCells();
  // The grid background starts as the shadow colour; OnSysColorChange follows the system only
  // while it still equals that colour.
  gridBkColour_ = crShadow_;
  SetRowCount(rows);
  SetColumnCount(columns);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedColumns);
}

CGridModel::~CGridModel() {
  // The cells go without telling anyone.
  rowData_.clear();
}

void CGridModel::InitDefaultCells() {
  // The index follows GetDefaultCell: 0 plain, 1 fixed column only, 2 fixed row only, 3 both. Only
  // the plain default takes the window colour; the three fixed kinds take the 3D face.
  for (int i = 0; i < 4; ++i) {
    defaults_[i].SetGrid(this);
    defaults_[i].SetSystemTextClr(crWindowText_);
    defaults_[i].SetSystemBackClr(i == 0 ? crWindowColour_ : cr3DFace_);
  }
}

CGridDefaultCell* CGridModel::GetDefaultCell(bool fixedRow, bool fixedCol) {
  // For example, a cell in a fixed row but not a fixed column gives 2 + 0 = 2.
  return &defaults_[(fixedRow ? 2 : 0) + (fixedCol ? 1 : 0)];
}

const CGridDefaultCell* CGridModel::GetDefaultCell(bool fixedRow, bool fixedCol) const {
  return &defaults_[(fixedRow ? 2 : 0) + (fixedCol ? 1 : 0)];
}

void CGridModel::SetFont(const platform::Font& font) {
  for (auto& cell : defaults_) cell.SetFont(&font);
  Refresh();
}

// All four defaults get the same font in SetFont, so reading it from the plain default speaks for
// all of them.
const platform::Font& CGridModel::GetFont() const { return defaults_[0].GetFont(); }

void CGridModel::OnSysColorChange() {
  const ColorRef windowText = platform::GetSysColor(platform::COLOR_WINDOWTEXT);
  const ColorRef window = platform::GetSysColor(platform::COLOR_WINDOW);
  const ColorRef face = platform::GetSysColor(platform::COLOR_3DFACE);
  // A colour the program set stays, even where it equals the old system one;
  // the system's text and background change together (the fixed cells'
  // face too, or a dark desktop's light text would land on a light face).
  for (int i = 0; i < 4; ++i) {
    CGridDefaultCell& cell = defaults_[i];
    if (cell.HasSystemTextClr()) cell.SetSystemTextClr(windowText);
    if (cell.HasSystemBackClr()) cell.SetSystemBackClr(i == 0 ? window : face);
  }
  // This compares against the old shadow colour, which is why crShadow_ is refreshed only
  // afterwards; a grid background set to anything else is kept.
  if (gridBkColour_ == crShadow_) gridBkColour_ = platform::GetSysColor(platform::COLOR_3DSHADOW);
  crWindowText_ = windowText;
  crWindowColour_ = window;
  cr3DFace_ = face;
  crShadow_ = platform::GetSysColor(platform::COLOR_3DSHADOW);
}

void CGridModel::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  hasClient_ = true;
  // An open edit is ended before the scroll bars are recomputed for the new size.
  EndEditing();
  ResetScrollBars();
}

// -------------------------------------------------------------------- cells

CGridCellBase* CGridModel::CreateCell(int row, int col) {
  // Allocation failure gives null instead of throwing; SetRowCount and SetColumnCount turn that
  // null into bad_alloc and roll the partial growth back.
  auto* cell = new (std::nothrow) CGridCell;
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  unsigned state = cell->GetState();
  // The fixed flags come from the current fixed counts. A cell in both a fixed row and a fixed
  // column gets GVIS_FIXED, GVIS_FIXEDROW and GVIS_FIXEDCOL. The state is set first, and the
  // format is then taken from the cell's default cell.
  if (col < fixedCols_) state |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (row < fixedRows_) state |= GVIS_FIXED | GVIS_FIXEDROW;
  cell->SetState(state);
  cell->SetFormat(cell->GetDefaultCell()->GetFormat());
  return cell;
}

void CGridModel::DestroyCell(int row, int col) {
  // Clearing the state first goes through SetItemState, which drops the cell's entry from
  // selectedCells_ before the cell itself is freed.
  SetItemState(row, col, 0);
  rowData_[static_cast<size_t>(row)][static_cast<size_t>(col)].reset();
}

CGridCellBase* CGridModel::GetCell(int row, int col) const {
  // Invalid coordinates give null. The item accessors below turn that into false, 0 or an empty
  // string.
  if (!IsValid(row, col)) return nullptr;
  return rowData_[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
}

bool CGridModel::IsValid(const CCellRange& range) const {
  // The range must also end inside the table: with 5 rows, a range whose maxRow is 5 fails.
  return range.IsValid() && range.maxRow < rows_ && range.maxCol < cols_;
}

std::string CGridModel::GetItemText(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetText() : std::string();
}

bool CGridModel::SetItemText(int row, int col, std::string_view text) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetText(text);
  // Every text change marks the cell, and through it the grid, as modified. The first such change
  // of an unmodified grid sends WM_GRID_MODIFIED to the owner.
  SetModified(true, row, col);
  return true;
}

unsigned CGridModel::GetItemState(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetState() : 0;
}

bool CGridModel::SetItemState(int row, int col, unsigned state) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  // selectedCells_ mirrors the GVIS_SELECTED bits. An entry is added only when the bit goes from
  // clear to set and removed only when it goes from set to clear, so setting the same state twice
  // leaves the map as it is.
  const bool was = cell->GetState() & GVIS_SELECTED;
  const bool now = state & GVIS_SELECTED;
  if (was && !now) selectedCells_.erase({row, col});
  else if (!was && now) selectedCells_[{row, col}] = CCellID(row, col);
  cell->SetState(state);
  return true;
}

bool CGridModel::SetItemFormat(int row, int col, unsigned format) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetFormat(format);
  return true;
}

unsigned CGridModel::GetItemFormat(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetFormat() : 0;
}

bool CGridModel::SetItemBkColour(int row, int col, ColorRef colour) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetBackClr(colour);
  return true;
}

bool CGridModel::SetItemFgColour(int row, int col, ColorRef colour) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetTextClr(colour);
  return true;
}

ColorRef CGridModel::GetItemBkColour(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetBackClr() : 0;
}

ColorRef CGridModel::GetItemFgColour(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextClr() : 0;
}

bool CGridModel::IsCellEditable(int row, int col) const {
  // The grid-wide editable_ flag and the cell's own GVIS_READONLY bit must both allow the edit.
  return editable_ && IsValid(row, col) && !(GetItemState(row, col) & GVIS_READONLY);
}

bool CGridModel::IsCellSelected(int row, int col) const {
  // With selection disabled, every cell reads as unselected even if its GVIS_SELECTED bit is set.
  return enableSelection_ && (GetItemState(row, col) & GVIS_SELECTED);
}

CCellID CGridModel::FirstEditableCell() const {
  // The scan goes row by row, then column by column, starting past the fixed band. Rows and
  // columns of size zero or less are skipped, and an invalid CCellID is returned when nothing is
  // editable.
  for (int row = fixedRows_; row < rows_; ++row) {
    if (GetRowHeight(row) <= 0) continue;
    for (int col = fixedCols_; col < cols_; ++col)
      if (GetColumnWidth(col) > 0 && IsCellEditable(row, col)) return CCellID(row, col);
  }
  return CCellID();
}

// --------------------------------------------------------------- table size

bool CGridModel::SetRowCount(int rows) {
  if (rows == rows_) return true;
  // The equality test runs before the clamp, so a negative count becomes zero here.
  rows = std::max(rows, 0);
  // Row indices are about to change, so the cached top-left cell is dropped. The fixed rows and
  // the focus cell are cut back to the new count.
  ForgetTopLeft();
  if (rows < fixedRows_) fixedRows_ = rows;
  if (idCurrentCell_.row >= rows) SetFocusCell(-1, -1);
  bool result = true;
  if (rows < rows_) {
    // Each cell is destroyed on its own, releasing its selection entry, before the vectors shrink.
    for (int r = rows; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) DestroyCell(r, c);
    rowData_.resize(static_cast<size_t>(rows));
    rowHeights_.resize(static_cast<size_t>(rows));
    rows_ = rows;
  } else {
    try {
      // A bad_alloc from reserve, push_back or CreateCell all land in the catch below.
      rowHeights_.reserve(static_cast<size_t>(rows));
      rowData_.reserve(static_cast<size_t>(rows));
      const int height = defaults_[0].GetHeight();
      for (int r = rows_; r < rows; ++r) {
        std::vector<std::unique_ptr<CGridCellBase>> row(static_cast<size_t>(cols_));
        rowData_.push_back(std::move(row));
        rowHeights_.push_back(height);
        ++rows_;  // the new row's cells are made as cells of it
        for (int c = 0; c < cols_; ++c) {
          CGridCellBase* cell = CreateCell(r, c);
          if (!cell) throw std::bad_alloc();
          rowData_.back()[static_cast<size_t>(c)].reset(cell);
        }
      }
    } catch (const std::bad_alloc&) {
      // The last row may be incomplete: it goes; the others stay.
      if (!rowData_.empty() && static_cast<int>(rowData_.size()) == rows_ &&
          std::any_of(rowData_.back().begin(), rowData_.back().end(), [](const auto& c) { return !c; })) {
        // For example, growing from 2 to 5 rows and failing at row 4, column 1: rows_ is already 5
        // and row 4 has a null slot, so row 4 goes and 4 rows remain.
        rowData_.pop_back();
        --rows_;
      }
      // These resizes cover a failure between the two push_backs, when rowData_ is one entry ahead
      // of rows_.
      rowData_.resize(static_cast<size_t>(rows_));
      rowHeights_.resize(static_cast<size_t>(rows_));
      result = false;
    }
  }
  // Any change of count marks the whole grid modified and resets the scroll bars. The result is
  // false only when growth stopped short.
  SetModified();
  ResetScrollBars();
  Refresh();
  return result;
}

bool CGridModel::SetColumnCount(int columns) {
  if (columns == cols_) return true;
  columns = std::max(columns, 0);
  ForgetTopLeft();
  if (columns < fixedCols_) fixedCols_ = columns;
  if (idCurrentCell_.col >= columns) SetFocusCell(-1, -1);
  bool result = true;
  if (columns < cols_) {
    for (int r = 0; r < rows_; ++r)
      for (int c = columns; c < cols_; ++c) DestroyCell(r, c);
    for (auto& row : rowData_) row.resize(static_cast<size_t>(columns));
    colWidths_.resize(static_cast<size_t>(columns));
    cols_ = columns;
  } else {
    const int width = defaults_[1].GetWidth();
    // Column by column, so that every row always has every column.
    for (int c = cols_; c < columns; ++c) {
      try {
        colWidths_.push_back(width);
        for (int r = 0; r < rows_; ++r) {
          auto& row = rowData_[static_cast<size_t>(r)];
          std::unique_ptr<CGridCellBase> cell(CreateCell(r, c));
          if (!cell) throw std::bad_alloc();
          row.push_back(std::move(cell));
        }
        ++cols_;
      } catch (const std::bad_alloc&) {
        // The cells already pushed for the failing column are cut off, and earlier complete
        // columns stay. For example, growing from 3 to 6 and failing in column 5 leaves 5 columns.
        for (auto& row : rowData_) row.resize(static_cast<size_t>(cols_));
        colWidths_.resize(static_cast<size_t>(cols_));
        result = false;
        break;
      }
    }
  }
  SetModified();
  ResetScrollBars();
  Refresh();
  return result;
}

bool CGridModel::SetFixedRowCount(int fixedRows) { return SetFixedCount(true, fixedRows); }

bool CGridModel::SetFixedColumnCount(int fixedColumns) { return SetFixedCount(false, fixedColumns); }

bool CGridModel::SetFixedCount(bool rows, int fixed) {
  int& current = rows ? fixedRows_ : fixedCols_;
  if (fixed == current) return true;
  fixed = std::max(fixed, 0);
  ResetSelectedRange();
  ForgetTopLeft();
  // A fixed count beyond the table grows the table first; if that fails, the fixed count stays as
  // it was.
  if (fixed > CountAlong(rows) && !(rows ? SetRowCount(fixed) : SetColumnCount(fixed))) return false;
  const int focus = rows ? idCurrentCell_.row : idCurrentCell_.col;
  // A focus cell whose row or column index is below the new fixed count is dropped.
  if (focus >= 0 && focus < fixed) SetFocusCell(-1, -1);
  const unsigned own = rows ? GVIS_FIXEDROW : GVIS_FIXEDCOL;
  // Only the band between the old and new counts changes: fixed rows going from 1 to 3 touch rows
  // 1 and 2.
  const int from = std::min(current, fixed), to = std::max(current, fixed);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      const int along = rows ? r : c;
      if (along < from || along >= to) continue;
      const unsigned state = GetItemState(r, c);
      if (fixed > current) {
        SetItemState(r, c, state | GVIS_FIXED | own);
      } else if ((rows ? c < fixedCols_ : r < fixedRows_)) {
        SetItemState(r, c, state & ~own);  // still fixed the other way
        continue;
      } else {
        SetItemState(r, c, state & ~(GVIS_FIXED | own));
      }
      // Cells that change kind lose their own colours, so their default cell's colours show.
      SetItemBkColour(r, c, CLR_DEFAULT);
      SetItemFgColour(r, c, CLR_DEFAULT);
    }
  // The count is updated last, because the loop above uses the old value to pick between marking
  // and unmarking.
  current = fixed;
  Refresh();
  return true;
}

bool CGridModel::DeleteAllItems() {
  // The selection is reset first, then every cell is destroyed. The focus cell is cleared directly
  // rather than through SetFocusCell.
  ResetSelectedRange();
  rowHeights_.clear();
  colWidths_.clear();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) DestroyCell(r, c);
  rowData_.clear();
  idCurrentCell_ = CCellID();
  rows_ = cols_ = fixedRows_ = fixedCols_ = 0;
  ForgetTopLeft();
  ResetScrollBars();
  SetModified();
  return true;
}

// -------------------------------------------------------------------- sizes

bool CGridModel::SetColumnWidth(int column, int width) {
  // Negative sizes are refused. Zero is accepted and makes the column one that FirstEditableCell
  // skips; SetRowHeight treats rows the same way.
  if (column < 0 || column >= cols_ || width < 0) return false;
  colWidths_[static_cast<size_t>(column)] = width;
  ResetScrollBars();
  return true;
}

bool CGridModel::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rows_ || height < 0) return false;
  rowHeights_[static_cast<size_t>(row)] = height;
  ResetScrollBars();
  return true;
}

int CGridModel::GetColumnWidth(int column) const {
  // Out-of-range indices read as -1 here and in GetRowHeight.
  return column < 0 || column >= cols_ ? -1 : colWidths_[static_cast<size_t>(column)];
}

int CGridModel::GetRowHeight(int row) const {
  return row < 0 || row >= rows_ ? -1 : rowHeights_[static_cast<size_t>(row)];
}

int CGridModel::GetFixedColumnWidth() const {
  int width = 0;
  for (int c = 0; c < fixedCols_; ++c) width += GetColumnWidth(c);
  return width;
}

int CGridModel::GetFixedRowHeight() const {
  int height = 0;
  for (int r = 0; r < fixedRows_; ++r) height += GetRowHeight(r);
  return height;
}

// These totals include the fixed band; ResetScrollBars subtracts it again.
int CGridModel::GetVirtualWidth() const {
  int width = 0;
  for (int w : colWidths_) width += w;
  return width;
}

int CGridModel::GetVirtualHeight() const {
  int height = 0;
  for (int h : rowHeights_) height += h;
  return height;
}

bool CGridModel::AutoSizeColumn(int column, int style, bool resetScroll) {
  if (column < 0 || column >= cols_ || rows_ == 0) return false;
  ScreenMeasure screen;
  // The width is measured on a screen drawing context and fails when none is available.
  if (!screen.dc()) return false;
  // Bit 1 of style starts at row 0, taking in the fixed rows. Bit 2 runs on to the last row,
  // taking in the rest. So style 3 measures all rows, 1 only fixed ones and 2 only non-fixed ones.
  // With neither bit the range is empty and the width becomes 0.
  const int first = (style & 1) ? 0 : fixedRows_;
  const int last = (style & 2) ? rows_ : fixedRows_;
  int width = 0;
  for (int r = first; r < last; ++r)
    if (const CGridCellBase* cell = GetCell(r, column)) width = std::max(width, cell->GetCellExtent(screen.dc()).cx);
  colWidths_[static_cast<size_t>(column)] = width;
  if (resetScroll) ResetScrollBars();
  return true;
}

bool CGridModel::AutoSizeRow(int row, bool resetScroll) {
  if (row < 0 || row >= rows_ || cols_ == 0) return false;
  ScreenMeasure screen;
  if (!screen.dc()) return false;
  // The height is the tallest extent across every column of the row.
  int height = 0;
  for (int c = 0; c < cols_; ++c)
    if (const CGridCellBase* cell = GetCell(row, c)) height = std::max(height, cell->GetCellExtent(screen.dc()).cy);
  rowHeights_[static_cast<size_t>(row)] = height;
  if (resetScroll) ResetScrollBars();
  return true;
}

// -------------------------------------------------------------------- flags

int CGridModel::SetModified(bool modified, int row, int col) {
  const bool was = modified_;
  // Marking a cell marks the grid as well, but clearing a cell leaves the grid flag as it was.
  // Without a cell, the grid flag is set directly.
  if (row >= 0 && col >= 0) {
    CGridCellBase* cell = GetCell(row, col);
    if (cell) {
      if (modified) {
        cell->SetState(cell->GetState() | GVIS_MODIFIED);
        modified_ = true;
      } else {
        cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
      }
    }
  } else {
    modified_ = modified;
  }
  // Once the grid is unmodified, every cell's GVIS_MODIFIED bit is cleared too.
  if (!modified_)
    for (auto& rowCells : rowData_)
      for (auto& cell : rowCells)
        if (cell) cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
  // The owner is told only on the change from unmodified to modified, and its reply is returned;
  // every other path gives 0.
  if (!was && modified_ && HasWindow())
    return SendToOwner({WM_GRID_MODIFIED, GetControlId(), 1, -1, -1, this});
  return 0;
}

bool CGridModel::GetModified(int row, int col) const {
  // Given a cell, this reads that cell's bit; otherwise it reads the grid flag.
  if (row >= 0 && col >= 0) return GetItemState(row, col) & GVIS_MODIFIED;
  return modified_;
}

void CGridModel::SetRedraw(bool allow, bool resetScrollBars) {
  // Turning drawing back on invalidates the whole window once. While drawing is off, Refresh does
  // nothing.
  if (allow && !allowDraw_ && HasWindow()) InvalidateRect(nullptr);
  allowDraw_ = allow;
  if (resetScrollBars) ResetScrollBars();
}

void CGridModel::SetListMode(bool listMode) {
  ResetSelectedRange();
  fixedRowSelection_ = false;
  Refresh();
}

void CGridModel::Refresh() {
  if (HasWindow() && allowDraw_) InvalidateRect(nullptr);
}

void CGridModel::EnableSelection(bool enable) { enableSelection_ = enable; }

// ----------------------------------------------------------------- geometry

CCellID CGridModel::GetTopLeftNonFixedCell(bool forceRecalc) const {
  // The result is cached until ForgetTopLeft or forceRecalc. A row of -1 marks an empty cache.
  if (idTopLeftCell_.row >= 0 && !forceRecalc) return idTopLeftCell_;
  const int hpos = GetScrollPos32(SB_HORZ);
  const int vpos = GetScrollPos32(SB_VERT);
  int col = fixedCols_;
  // This finds the first column starting at or past the scroll position, stopping at the last
  // column. For example, with 1 fixed column, widths of 50 and hpos 100, the sum goes 0 to 50 to
  // 100, giving column 3.
  for (int right = 0; right < hpos && col < cols_ - 1;) right += GetColumnWidth(col++);
  int row = fixedRows_;
  for (int bottom = 0; bottom < vpos && row < rows_ - 1;) bottom += GetRowHeight(row++);
  idTopLeftCell_ = CCellID(row, col);
  return idTopLeftCell_;
}

CCellRange CGridModel::GetVisibleNonFixedCellRange(Rect* rect, bool forceRecalc) const {
  const Rect client = GetClientRect();
  const CCellID topLeft = GetTopLeftNonFixedCell(forceRecalc);
  int bottom = GetFixedRowHeight();
  int row = topLeft.row;
  // A row reaching the client bottom is counted even when only partly shown, and the rectangle is
  // clamped to the client area.
  for (; row < rows_; ++row) {
    bottom += GetRowHeight(row);
    if (bottom >= client.bottom) {
      bottom = client.bottom;
      break;
    }
  }
  int right = GetFixedColumnWidth();
  int col = topLeft.col;
  for (; col < cols_; ++col) {
    right += GetColumnWidth(col);
    if (right >= client.right) {
      right = client.right;
      break;
    }
  }
  if (rect) *rect = Rect{0, 0, right, bottom};
  // If the table ends before the client edge, the loop leaves row equal to rows_, which is brought
  // back to the last row.
  return CCellRange(topLeft.row, topLeft.col, std::min(row, rows_ - 1), std::min(col, cols_ - 1));
}

std::optional<int> CGridModel::OriginAlong(bool rows, int index, int limit) const {
  const CCellID topLeft = GetTopLeftNonFixedCell();
  const int first = rows ? topLeft.row : topLeft.col;
  const int fixed = FixedAlong(rows);
  // A non-fixed index before the top-left cell is off screen and has no origin.
  if (index >= fixed && index < first) return std::nullopt;  // scrolled out
  int pos = 0;
  if (index < fixed) {
    // Summing stops once pos reaches limit, so callers that only test visibility need not walk the
    // whole table.
    for (int i = 0; i < index && pos < limit; ++i) pos += SizeAlong(rows, i);
  } else {
    pos = FixedExtentAlong(rows);
    for (int i = first; i < index && pos < limit; ++i) pos += SizeAlong(rows, i);
  }
  return pos;
}

int CGridModel::IndexAtAlong(bool rows, int pos, bool allowFixedCells) const {
  const int fixedExtent = FixedExtentAlong(rows);
  if (pos < 0 || (!allowFixedCells && pos < fixedExtent)) return -1;
  const CCellID topLeft = GetTopLeftNonFixedCell();
  const bool inFixed = pos < fixedExtent;
  // For example, with a fixed row of height 20, top-left row 5 and rows of 20, pos 30 starts at
  // edge 20; row 5 brings the edge to 40, which is greater than 30, so the answer is 5.
  int i = inFixed ? 0 : (rows ? topLeft.row : topLeft.col);
  const int end = inFixed ? FixedAlong(rows) : CountAlong(rows);
  for (int edge = inFixed ? 0 : fixedExtent; i < end; ++i) {
    edge += SizeAlong(rows, i);
    if (edge > pos) break;
  }
  if (inFixed) return i;
  // A position past the last row or column gives -1.
  return i >= CountAlong(rows) ? -1 : i;
}

bool CGridModel::GetCellOrigin(int row, int col, Point* point) const {
  if (!IsValid(row, col)) return false;
  const auto x = OriginAlong(false, col);
  const auto y = OriginAlong(true, row);
  if (!x || !y) return false;
  if (point) *point = Point{*x, *y};
  return true;
}

bool CGridModel::GetCellRect(int row, int col, Rect* rect) const {
  Point origin;
  if (!GetCellOrigin(row, col, &origin)) return false;
  if (rect) {
    rect->left = origin.x;
    rect->top = origin.y;
    // Right and bottom are inclusive, hence the -1; InvalidateCellRect adds the pixel back.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
  }
  return true;
}

CCellID CGridModel::GetCellFromPt(Point point, bool allowFixedCells) const {
  // With no non-fixed cell to show, a point can only hit a fixed cell.
  if (!allowFixedCells && !IsValid(GetTopLeftNonFixedCell())) return CCellID();
  return CCellID(IndexAtAlong(true, point.y, allowFixedCells), IndexAtAlong(false, point.x, allowFixedCells));
}

bool CGridModel::IsCellVisible(int row, int col) const {
  if (!HasWindow() || !IsValid(row, col)) return false;
  // Summed as for the origin, stopping once past the client area.
  const Rect client = GetClientRect();
  // Passing the client edge as the limit ends summation there.
  const auto x = OriginAlong(false, col, client.right);
  const auto y = OriginAlong(true, row, client.bottom);
  return x && y && *x < client.right && *y < client.bottom;
}

bool CGridModel::InvalidateCellRect(int row, int col) {
  if (!HasWindow() || !allowDraw_ || !IsValid(row, col) || !IsCellVisible(row, col)) return false;
  Rect rect;
  if (!GetCellRect(row, col, &rect)) return false;
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect);
  return true;
}

void CGridModel::ResetScrollBars() {
  // The cache is dropped even when no scroll bars are computed.
  ForgetTopLeft();
  if (!allowDraw_ || !HasWindow()) return;
  Rect rect = GetClientRect();
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const Size bars = ScrollBarExtent();
  // The client area is measured as if the current bars were gone: bit 2 gives back cx across, bit
  // 1 gives back cy down.
  if (barState_ & 2) rect.right += bars.cx;
  if (barState_ & 1) rect.bottom += bars.cy;
  int visibleWidth = rect.Width() - GetFixedColumnWidth();
  int visibleHeight = rect.Height() - GetFixedRowHeight();
  if (visibleWidth <= 0 || visibleHeight <= 0) {
    EnableScrollBars(SB_BOTH, false);
    ScrollBarsChanged();
    return;
  }
  const int virtualWidth = GetVirtualWidth() - GetFixedColumnWidth();
  const int virtualHeight = GetVirtualHeight() - GetFixedRowHeight();
  // A vertical bar narrows the width, which may then need a horizontal bar. For example, with
  // visible 300x200, content 290x400 and bars of 16, height 200 < 400 makes the width 284, and 284
  // < 290 makes the height 184.
  if (visibleHeight < virtualHeight) visibleWidth -= bars.cx;
  if (visibleWidth < virtualWidth) visibleHeight -= bars.cy;
  // The maximum is the content extent minus one and the page is the visible extent, e.g. 399 and
  // 184 above; both are zero when no bar is needed.
  vscrollMax_ = visibleHeight < virtualHeight ? virtualHeight - 1 : 0;
  hscrollMax_ = visibleWidth < virtualWidth ? virtualWidth - 1 : 0;
  EnableScrollBars(SB_VERT, visibleHeight < virtualHeight);
  EnableScrollBars(SB_HORZ, visibleWidth < virtualWidth);
  hscrollPage_ = hscrollMax_ ? visibleWidth : 0;
  vscrollPage_ = vscrollMax_ ? visibleHeight : 0;
  // Setting a range moves a position beyond it back, as a scroll bar does.
  hscrollPos_ = std::clamp(hscrollPos_, 0, GetScrollLimit(SB_HORZ));
  vscrollPos_ = std::clamp(vscrollPos_, 0, GetScrollLimit(SB_VERT));
  ScrollBarsChanged();
}
