/*
 * Holds the text, colours, font, format and margin of grid cells. Any unset value falls back to
 * the grid's default cell for the cell's fixed-row and fixed-column state, and then to a system
 * value. Draw paints the background, focus frame and header edges before the text, which is inset
 * by the margin. The extent methods measure text through a given context or, without one, through
 * ScreenMeasure's one-pixel offscreen image. A default cell derives its margin and default size
 * from the font it is given.
 */
#include "controls/grid/gridcell.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "controls/grid/gridmodel.h"
#include "platform/drawcontext.h"
#include "platform/sysmetrics.h"

using platform::ColorRef;
using platform::DrawContext;
using platform::Font;
using platform::Rect;
using platform::Size;

// ------------------------------------------------------------ ScreenMeasure

struct ScreenMeasure::Impl {
  // Members are built in declaration order: the image must exist before the painter opens it, and
  // the painter before the draw context wraps it.
  QImage image{1, 1, QImage::Format_RGB32};
  QPainter painter{&image};
  DrawContext dc{painter};
};

ScreenMeasure::ScreenMeasure() {
  // Without a QGuiApplication no painter can be made, so nothing is created and callers find dc()
  // null and fall back.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  impl_ = new Impl;
  impl_->dc.SetMapMode(platform::MM_TEXT);
  dc_ = &impl_->dc;
}

ScreenMeasure::~ScreenMeasure() { delete impl_; }

// ------------------------------------------------------------ CGridCellBase

const CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  const CGridModel* grid = GetGrid();
  if (!grid) return nullptr;
  const unsigned state = GetState();
  // The fixed-row and fixed-column bits choose which of the grid's default cells applies.
  return grid->GetDefaultCell((state & GVIS_FIXEDROW) != 0, (state & GVIS_FIXEDCOL) != 0);
}

ColorRef CGridCellBase::ShownBackClr() const {
  using namespace platform;
  // A selected cell always shows the highlight. Otherwise the cell's own colour is used, then the
  // default cell's, then the window colour, with each CLR_DEFAULT passing on to the next.
  if (IsSelected()) return GetSysColor(COLOR_HIGHLIGHT);
  ColorRef back = GetBackClr();
  if (back == CLR_DEFAULT) {
    const CGridDefaultCell* def = GetDefaultCell();
    if (def) back = def->GetBackClr();
  }
  return back == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : back;
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  SetGrid(cell.GetGrid());
  SetText(cell.GetText());
  SetImage(cell.GetImage());
  SetData(cell.GetData());
  SetState(cell.GetState());
  SetFormat(cell.GetFormat());
  SetTextClr(cell.GetTextClr());
  SetBackClr(cell.GetBackClr());
  // A cell on the default font passes null, so the copy keeps following its own default cell
  // instead of freezing a font.
  SetFont(cell.IsDefaultFont() ? nullptr : &cell.GetFont());
  SetMargin(cell.GetMargin());
  return *this;
}

void CGridCellBase::Reset() { state_ = 0; }

bool CGridCellBase::Draw(DrawContext& dc, int row, int col, Rect rect, bool erase) {
  using namespace platform;
  CGridModel* grid = GetGrid();
  if (!grid || rect.Width() <= 0 || rect.Height() <= 0) return false;
  // The guard restores the context's state on every return, and text is drawn with a transparent
  // background.
  DrawStateGuard guard(dc, kStateAll, TRANSPARENT);
  const CGridDefaultCell* def = GetDefaultCell();
  if (!def) return false;

  ColorRef textClr = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
  const ColorRef backClr = ShownBackClr();
  // A cell with its own background is always filled, whatever the caller asked.
  if (GetBackClr() != CLR_DEFAULT) erase = true;
  if (textClr == CLR_DEFAULT) textClr = GetSysColor(COLOR_WINDOWTEXT);

  const bool gridLines = grid->GetGridLines();
  if (IsFocused() || IsDropHighlighted()) {
    if (IsSelected()) {
      textClr = GetSysColor(COLOR_HIGHLIGHTTEXT);
      erase = true;
    }
    // With focus, the fill covers one extra pixel right and bottom, so {0,0,50,20} fills
    // {0,0,51,21}. With grid lines the rect shrinks back before the frame so the frame stays
    // inside the lines; without them it shrinks after.
    rect.right++;
    rect.bottom++;
    if (erase) dc.FillSolidRect(rect, backClr);
    if (gridLines) {
      rect.right--;
      rect.bottom--;
    }
    if (grid->GetFrameFocusCell()) dc.FrameRect(rect, Brush::Solid(textClr));
    dc.SetTextColor(textClr);
    if (!gridLines) {
      rect.right--;
      rect.bottom--;
    }
  } else if (IsSelected()) {
    // Selected cells also fill one pixel beyond right and bottom and draw highlight text.
    dc.FillSolidRect(Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, backClr);
    dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    if (erase) dc.FillSolidRect(Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, backClr);
    dc.SetTextColor(textClr);
  }

  if (IsFixed() && gridLines) {
    const CCellID focus = grid->GetFocusCell();
    // When the grid tracks the focus cell, the headers of its row and column are drawn sunken.
    if (grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col)) {
      // The headers of the focus row and column look pressed.
      Rect edge{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
      dc.DrawEdge(edge, BDR_SUNKENINNER, BF_RECT);
    } else {
      // Otherwise the edge is raised, light at top and left and dark at right and bottom.
      // Afterwards the rect loses one pixel on each side, inside the edge.
      const Pen light{PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT)};
      const Pen dark{PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)};
      const Pen old = dc.SelectPen(light);
      dc.MoveTo(rect.right, rect.top);
      dc.LineTo(rect.left, rect.top);
      dc.LineTo(rect.left, rect.bottom);
      dc.SelectPen(dark);
      dc.MoveTo(rect.right, rect.top);
      dc.LineTo(rect.right, rect.bottom);
      dc.LineTo(rect.left, rect.bottom);
      dc.SelectPen(old);
    }
    rect.left++;
    rect.top++;
    rect.right--;
    rect.bottom--;
  }

  dc.SelectFont(GetFont());
  const int margin = static_cast<int>(GetMargin());
  rect.left += margin;
  rect.top += margin;
  // Right and bottom shrink by one less than the margin. Margin 3 on {0,0,50,20} gives
  // {3,3,48,18}, which becomes {3,3,49,19} after GetTextRect if that leaves the rect unchanged.
  rect.right -= margin - 1;
  rect.bottom -= margin - 1;
  GetTextRect(rect);
  rect.right++;
  rect.bottom++;
  dc.DrawText(GetText(), rect, GetFormat() | DT_NOPREFIX);
  return true;
}

Size CGridCellBase::GetTextExtent(std::string_view text, DrawContext* dc) const {
  using namespace platform;
  const CGridDefaultCell* def = GetDefaultCell();
  std::optional<ScreenMeasure> screen;
  if (!dc) {
    // Without a context, empty text takes the default cell's size and no image is made; the same
    // holds when ScreenMeasure yields no context.
    if (text.empty()) return def ? Size{def->GetWidth(), def->GetHeight()} : Size{};
    screen.emplace();
    dc = screen->dc();
    if (!dc) return def ? Size{def->GetWidth(), def->GetHeight()} : Size{};
  }
  const Font& font = GetFont();
  const Font previous = dc->SelectFont(font);
  const unsigned format = GetFormat();
  Size size;
  // For wrapped text, the widest line sets the width, then DT_CALCRECT wraps within that width
  // plus one pixel to give the height.
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    int widest = 0;
    std::size_t start = 0;
    // The <= lets the loop see the piece after a final newline; find's npos is clamped to the
    // size, and start = size + 1 ends the loop. "ab\ncd" gives "ab" and "cd".
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      widest = std::max(widest, dc->GetTextExtent(text.substr(start, end - start)).cx);
      start = end + 1;
    }
    Rect r{0, 0, widest + 1, 0};
    dc->DrawText(text, r, format | DT_CALCRECT);
    size = {r.Width(), r.Height()};
  } else {
    size = dc->GetTextExtent(text);
  }
  dc->SelectFont(previous);
  const int margin = static_cast<int>(GetMargin());
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  // Escapement is in tenths of a degree, so 900 and -900 mean vertical text: width and height
  // swap, and the height gains four more margins.
  if (font.escapement == 900 || font.escapement == -900) {
    std::swap(size.cx, size.cy);
    size.cy += 4 * margin;
  }
  return size;
}

Size CGridCellBase::GetCellExtent(DrawContext* dc) const {
  Size size = GetTextExtent(GetText(), dc);
  size.cx += 1;  // no image: its width 0 and the pixel between
  // The height is at least 0, plus one pixel; fixed cells get one more pixel each way for their
  // edge.
  size.cy = std::max(size.cy, 0) + 1;
  if (IsFixed()) {
    size.cx++;
    size.cy++;
  }
  return size;
}

bool CGridCellBase::Edit(int row, int col, const Rect& rect, platform::Point point, int id, unsigned firstKey) {
  if (IsEditing()) {
    // While editing, further keys go to the editor with the kTypedKey bit removed.
    if (CGridEditor* editor = GetEditWnd()) editor->SendChar(firstKey & ~kTypedKey);
    return true;
  }
  const unsigned format = GetFormat();
  unsigned style = ES_LEFT;
  if (format & platform::DT_RIGHT) style = ES_RIGHT;
  else if (format & platform::DT_CENTER) style = ES_CENTER;
  CGridModel* grid = GetGrid();
  if (!grid) return false;
  // The editing flag is set before the editor exists, so an editor that ends at once through
  // OnEndEdit clears it. The editor is stored only if editing still holds.
  SetEditing(true, nullptr);
  CGridEditor* editor = grid->CreateInPlaceEdit(rect, style, id, row, col, GetText(), firstKey);
  if (!editor) {
    SetEditing(false, nullptr);
    return false;
  }
  // The editor may already have ended (it reports through OnEndEdit).
  if (IsEditing()) SetEditing(true, editor);
  return true;
}

void CGridCellBase::EndEdit() {
  if (CGridEditor* editor = GetEditWnd()) editor->EndEdit();
}

// ---------------------------------------------------------------- CGridCell

CGridCell::~CGridCell() = default;

void CGridCell::SetFont(const Font* font) {
  // Null returns the cell to its default cell's font.
  if (font) font_ = *font;
  else font_.reset();
}

unsigned CGridCell::GetFormat() const {
  // kUnset defers to the default cell; without a grid, the format is 0.
  if (format_ != kUnset) return format_;
  const CGridDefaultCell* def = GetDefaultCell();
  return def ? def->GetFormat() : 0;
}

const Font& CGridCell::GetFont() const {
  if (font_) return *font_;
  if (const CGridDefaultCell* def = GetDefaultCell()) return def->GetFont();
  // With neither an own font nor a default cell, one message font made on first use serves every
  // such cell.
  static const Font fallback = platform::GetMessageFont();
  return fallback;
}

unsigned CGridCell::GetMargin() const {
  if (margin_ != kUnset) return margin_;
  const CGridDefaultCell* def = GetDefaultCell();
  return def ? def->GetMargin() : 0;
}

void CGridCell::Reset() {
  CGridCellBase::Reset();
  text_.clear();
  image_ = -1;
  data_ = 0;
  grid_ = nullptr;
  editing_ = false;
  editWnd_ = nullptr;
  format_ = kUnset;
  textClr_ = backClr_ = CLR_DEFAULT;
  margin_ = kUnset;
  font_.reset();
}

// --------------------------------------------------------- CGridDefaultCell

CGridDefaultCell::CGridDefaultCell() {
  SetFormat(platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX |
            platform::DT_END_ELLIPSIS);
  const Font font = platform::GetMessageFont();
  SetFont(&font);
}

void CGridDefaultCell::SetTextClr(ColorRef colour) {
  CGridCell::SetTextClr(colour);
  // Explicit colours clear the system flag; the SetSystem variants store the same colour and set
  // the flag.
  systemText_ = false;
}

void CGridDefaultCell::SetBackClr(ColorRef colour) {
  CGridCell::SetBackClr(colour);
  systemBack_ = false;
}

void CGridDefaultCell::SetSystemTextClr(ColorRef colour) {
  CGridCell::SetTextClr(colour);
  systemText_ = true;
}

void CGridDefaultCell::SetSystemBackClr(ColorRef colour) {
  CGridCell::SetBackClr(colour);
  systemBack_ = true;
}

void CGridDefaultCell::SetFont(const Font* font) {
  // Null is ignored, so a default cell always keeps a font.
  if (!font) return;
  CGridCell::SetFont(font);
  ScreenMeasure screen;
  if (platform::DrawContext* dc = screen.dc()) {
    dc->SelectFont(*font);
    // The margin is the width of one space. The default width is the extent of a space, twelve X
    // and a space. The default height is one and a half line heights, rounded: a line height of 13
    // gives (39 + 1) / 2 = 20.
    SetMargin(static_cast<unsigned>(dc->GetTextExtent(" ").cx));
    const Size size = dc->GetTextExtent(" XXXXXXXXXXXX ");
    width_ = size.cx;
    height_ = (3 * size.cy + 1) / 2;
  } else {
    // Without a screen context, fixed sizes are used.
    SetMargin(3);
    width_ = 40;
    height_ = 16;
  }
}
