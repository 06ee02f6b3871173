// The grid as a widget: painting, the scroll bars, the mouse, the keys, the
// title tip, the in-place editor, the clipboard and drag and drop.
#include "controls/grid/gridctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "controls/grid/inplaceedit.h"
#include "controls/grid/titletip.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/drawcontext.h"
#include "platform/sysmetrics.h"
#include "platform/widgetcolors.h"
#include "records/numberinput.h"

using namespace platform;

namespace {

// Size handling of all grids, one at a time.
bool g_inSize = false;

// Keeps only the Shift and Control modifiers, as MK_SHIFT and MK_CONTROL bits; Alt and any other
// modifier are dropped, so the grid's key state never holds them.
unsigned KeysOf(Qt::KeyboardModifiers modifiers) {
  unsigned keys = 0;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

Point PointOf(const QPointF& p) { return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))}; }

// Inside a rectangle whose right and bottom lie outside.
bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// ------------------------------------------------------------ CGridDropTarget

bool CGridDropTarget::Register(CGridCtrl* grid) {
  // The static flag is shared by every drop target and blocks a Register that re-enters while one
  // is running; registered_ stops this target registering twice. Either case, or a null grid,
  // returns false and changes nothing.
  static bool registering = false;
  if (registered_ || registering || !grid) return false;
  registering = true;
  grid_ = grid;
  // Drops are taken on the viewport, where the cells are, and its drag events reach eventFilter
  // below.
  grid->viewport()->setAcceptDrops(true);
  grid->viewport()->installEventFilter(this);
  registered_ = true;
  registering = false;
  return true;
}

// registered_ is cleared even when no grid was ever set, so a later Register can run again.
void CGridDropTarget::Revoke() {
  registered_ = false;
  if (!grid_) return;
  grid_->viewport()->removeEventFilter(this);
  grid_->viewport()->setAcceptDrops(false);
}

bool CGridDropTarget::eventFilter(QObject* watched, QEvent* event) {
  // Only the registered grid's viewport is handled; returning false passes every other object's
  // events on untouched.
  if (!grid_ || watched != grid_->viewport()) return false;
  // The grid's copy and move effects map to Qt actions; any other value, including
  // DROPEFFECT_NONE, becomes IgnoreAction.
  auto effectOf = [](unsigned effect) {
    return effect == DROPEFFECT_COPY ? Qt::CopyAction : effect == DROPEFFECT_MOVE ? Qt::MoveAction : Qt::IgnoreAction;
  };
  // No mime data, or data without text, gives nullopt, so the grid sees that the drag carries
  // nothing it can paste.
  auto textOf = [](const QMimeData* data) -> std::optional<std::string> {
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
  };
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const Point point = PointOf(drag->position());
      const unsigned keys = KeysOf(drag->modifiers());
      // Enter and move are handled alike and differ only in which grid handler decides the effect.
      const unsigned effect = event->type() == QEvent::DragEnter
                                  ? grid_->OnDragEnter(textOf(drag->mimeData()), keys, point)
                                  : grid_->OnDragOver(textOf(drag->mimeData()), keys, point);
      // Ignoring a move the grid refuses makes Qt show the no-drop cursor over that point.
      if (effect == DROPEFFECT_NONE) {
        drag->ignore();
      } else {
        drag->setDropAction(effectOf(effect));
        drag->accept();
      }
      // Returning true consumes the event, so the viewport itself never handles the drag.
      return true;
    }
    case QEvent::DragLeave: grid_->OnDragLeave(); return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Any action other than copy is reported to the grid as a move, a link action included.
      const unsigned effect = drop->dropAction() == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
      // The proposed action is accepted only when the grid took the text; otherwise the source
      // learns the drop failed.
      if (grid_->OnDrop(textOf(drop->mimeData()), effect, PointOf(drop->position()))) drop->acceptProposedAction();
      else drop->ignore();
      return true;
    }
    default: return false;
  }
}

// ------------------------------------------------------------------ CGridCtrl

CGridCtrl::CGridCtrl(int rows, int columns, int fixedRows, int fixedColumns, QWidget* parent)
    : QAbstractScrollArea(parent), CGridModel(rows, columns, fixedRows, fixedColumns) {
  // Mouse tracking sends moves with no button held, which OnMouseMove needs for the border cursors
  // and the title tip.
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // The viewport is not filled with its palette background before paintEvent runs.
  viewport()->setAutoFillBackground(false);
  // Both bars start hidden; ScrollBarsChanged turns each on only when the grid says it is needed.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  titleTip_ = new CTitleTip(this);
  // While cells are selected with the button held, OnTimer runs every 25 ms to scroll when the
  // pointer is past an edge.
  autoScroll_.setInterval(25);
  connect(&autoScroll_, &QTimer::timeout, this, [this] { OnTimer(); });
  // Clicks and drags on either bar go through ScrollBarAction into the grid's own scroll handlers,
  // never straight to the bar's value.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(SB_VERT, action); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(SB_HORZ, action); });
  // The grid starts with the widget's font; changeEvent follows later font changes.
  SetFont(FontOfQFont(font()));
}

CGridCtrl::~CGridCtrl() {
  // An open editor ends without storing: the grid is going.
  destroying_ = true;
  // Editors are deleted outright rather than ended, so no editor text is stored into a grid that
  // is going.
  for (CInPlaceEdit* editor : viewport()->findChildren<CInPlaceEdit*>()) delete editor;
  delete titleTip_;
  titleTip_ = nullptr;
  DeleteAllItems();
}

// The first visible editor among the viewport's children; hidden ones do not count, and null means
// no cell is being edited.
CInPlaceEdit* CGridCtrl::InPlaceEdit() const {
  for (CInPlaceEdit* editor : viewport()->findChildren<CInPlaceEdit*>())
    if (editor->isVisible()) return editor;
  return nullptr;
}

// The client area is the viewport alone, scroll bars excluded, from 0,0 to its width and height.
Rect CGridCtrl::GetClientRect() const { return {0, 0, viewport()->width(), viewport()->height()}; }

int CGridCtrl::GetControlId() const { return ControlId(this); }

void CGridCtrl::InvalidateRect(const Rect* rect) {
  // A null rectangle repaints the whole viewport.
  if (destroying_) return;
  if (rect) viewport()->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
  else viewport()->update();
}

Size CGridCtrl::ScrollBarExtent() const {
  // The style's scroll-bar thickness serves for both directions.
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return {extent, extent};
}

void CGridCtrl::ScrollBarsChanged() {
  if (destroying_) return;
  // While set, ScrollBarAction ignores bar actions, so the ranges and values set here never feed
  // back into the grid's scrolling.
  syncingBars_ = true;
  for (int bar : {SB_HORZ, SB_VERT}) {
    QScrollBar* scroll = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    scroll->setRange(0, GetScrollLimit(bar));
    // The page step is at least 1 even when the grid reports a page of 0.
    scroll->setPageStep(std::max(1, GetScrollPage(bar)));
    // A vertical line step is the default cell's row height (at least 1); a horizontal one is
    // always 20 pixels.
    scroll->setSingleStep(bar == SB_VERT ? std::max(1, defaults_[0].GetHeight()) : 20);
    scroll->setValue(GetScrollPos32(bar));
  }
  // Whether each bar shows is the grid's choice, made from its own scroll limits, not Qt's.
  setHorizontalScrollBarPolicy(IsScrollBarShown(SB_HORZ) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(IsScrollBarShown(SB_VERT) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  syncingBars_ = false;
}

void CGridCtrl::ScrollBarAction(int bar, int action) {
  if (syncingBars_) return;
  QScrollBar* scroll = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  // Actions with no scroll code of their own fall through as SB_ENDSCROLL.
  unsigned code = SB_ENDSCROLL;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: break;
  }
  // The slider position is the thumb's current place, which SB_THUMBTRACK needs while it is
  // dragged.
  const int track = scroll->sliderPosition();
  if (bar == SB_VERT) OnVScroll(code, track);
  else OnHScroll(code, track);
  // The grid decides where the bar stands.
  syncingBars_ = true;
  // The bar is set back to the grid's position, which may be clamped or snapped; the flag keeps
  // that move from coming back here.
  scroll->setSliderPosition(GetScrollPos32(bar));
  syncingBars_ = false;
}

// With no owner, or while the grid is being destroyed, nothing is sent and the result is 0.
int CGridCtrl::SendToOwner(const GridMessage& message) { return owner_ && !destroying_ ? owner_(message) : 0; }

void CGridCtrl::PostToOwner(const GridMessage& message) {
  if (!owner_) return;
  // Queued: the owner is called later from the event loop, with the message copied into the call.
  QMetaObject::invokeMethod(
      this, [this, message] { SendToOwner(message); }, Qt::QueuedConnection);
}

void CGridCtrl::HideTitleTip() {
  // Does nothing once the destructor has cleared titleTip_.
  if (titleTip_) titleTip_->Hide();
}

bool CGridCtrl::PutOnClipboard(const std::string& text) { return SetClipboardText(text); }

std::optional<std::string> CGridCtrl::GetClipboardText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // No clipboard data, or data without text, gives nullopt rather than an empty string.
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

unsigned CGridCtrl::DoDragDrop(const std::string& text, unsigned allowedEffects) {
  auto* drag = new QDrag(viewport());
  auto* data = new QMimeData;
  // The text is the drag's only content; QDrag takes ownership of the mime data.
  data->setText(QString::fromStdString(text));
  drag->setMimeData(data);
  Qt::DropActions actions;
  if (allowedEffects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (allowedEffects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  // exec blocks until the drop ends; move is the proposed action when both are allowed.
  const Qt::DropAction result = drag->exec(actions, Qt::MoveAction);
  // The drag has ended, so the press that started it no longer drives the mouse mode.
  mouseMode_ = MOUSE_NOTHING;
  return result == Qt::MoveAction ? DROPEFFECT_MOVE : result == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

CGridEditor* CGridCtrl::CreateInPlaceEdit(const Rect& rect, unsigned style, int id, int row, int col,
                                          const std::string& text, unsigned firstKey) {
  // The editor is created as a child of the grid, and its accessible name comes from CellName.
  auto* edit = new CInPlaceEdit(this, rect, style, id, row, col, text, firstKey);
  edit->setAccessibleName(QString::fromStdString(CellName(row, col)));
  return edit;
}

std::string CGridCtrl::CellName(int row, int col) const {
  // A namer the program sets decides alone.
  if (cellNamer_) return cellNamer_(row, col);
  std::string heading, label;
  // Each fixed row's text in the cell's column, then each fixed column's text in its row, is
  // followed by a space before FieldNameOfLabel shapes it.
  for (int r = 0; r < GetFixedRowCount(); ++r) heading += GetItemText(r, col) + " ";
  for (int c = 0; c < GetFixedColumnCount(); ++c) label += GetItemText(row, c) + " ";
  heading = FieldNameOfLabel(heading);
  label = FieldNameOfLabel(label);
  // A comma joins the two only when both are non-empty: results "Price" and "Apples" give "Price,
  // Apples"; an empty label gives just "Price".
  return heading.empty() || label.empty() ? heading + label : heading + ", " + label;
}

// ------------------------------------------------------------ window events

void CGridCtrl::OnSize() {
  // Any resize that arrives while one is handled, in any grid, is dropped, as one can be when
  // ResetScrollBars shows or hides a bar.
  if (g_inSize || destroying_) return;
  g_inSize = true;
  // Register does its work once; later calls return false.
  dropTarget_.Register(this);
  // An open editor ends before the layout changes under it.
  EndEditing();
  ResetScrollBars();
  g_inSize = false;
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  OnSize();
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
  // Drawing is clipped to the damaged area.
  QPainter painter(viewport());
  painter.setClipRect(event->rect());
  {
    // The context lives in its own block, so the cells' drawing is complete before the painter is
    // used directly for the focus frame and the tracking line.
    DrawContext dc(painter);
    dc.SetMapMode(MM_TEXT);
    OnDraw(dc);
  }
  Rect cell;
  const CCellID focus = idCurrentCell_;
  // The frame is drawn only while the grid has focus, no editor is open and the focus cell is on
  // screen.
  if (hasFocus() && IsValid(focus) && !InPlaceEdit() && IsCellVisible(focus) && GetCellRect(focus.row, focus.col, &cell)) {
    // Inside the cell's own frame, on what the cell shows.
    const ColorRef back = GetCell(focus.row, focus.col)->ShownBackClr();
    const QColor backColor(GetRValue(back), GetGValue(back), GetBValue(back));
    // Inset one pixel on every side, so the frame sits inside the cell's grid lines.
    DrawFocusFrame(painter, *viewport(), QRect(cell.left + 1, cell.top + 1, cell.Width() - 2, cell.Height() - 2), backColor);
  }
  if (trackingLine_) {
    // The border being dragged: a 2-pixel line in inverted colours.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const bool column = mouseMode_ == MOUSE_SIZING_COL;
    painter.fillRect(column ? QRect(*trackingLine_, 0, 2, viewport()->height())
                            : QRect(0, *trackingLine_, viewport()->width(), 2),
                     Qt::white);
  }
}

// Repaints the old line's area, then the new one's; nullopt only removes it. The area follows
// mouseMode_, so the mode must still name the direction being sized, as OnLButtonUp keeps it while
// removing the line.
void CGridCtrl::ShowTrackingLine(std::optional<int> at) {
  auto area = [this](int pos) {
    return mouseMode_ == MOUSE_SIZING_ROW ? QRect(0, pos, viewport()->width(), 2)
                                          : QRect(pos, 0, 2, viewport()->height());
  };
  if (trackingLine_) viewport()->update(area(*trackingLine_));
  trackingLine_ = at;
  if (trackingLine_) viewport()->update(area(*trackingLine_));
}

void CGridCtrl::changeEvent(QEvent* event) {
  // A font change measures the new font through SetFont; a palette change re-reads the system
  // colours and repaints.
  if (event->type() == QEvent::FontChange) SetFont(FontOfQFont(font()));
  else if (event->type() == QEvent::PaletteChange) {
    OnSysColorChange();
    Refresh();
  }
  QAbstractScrollArea::changeEvent(event);
}

void CGridCtrl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // A click chooses its own cell; the keyboard comes back to the cell it
  // left, else to the first one it can type into.
  if (event->reason() != Qt::MouseFocusReason && !IsValid(idCurrentCell_)) {
    CCellID cell = lastFocusCell_;
    // A remembered cell that is gone or fixed gives way to FirstEditableCell.
    if (!IsValid(cell) || IsCellFixed(cell.row, cell.col)) cell = FirstEditableCell();
    if (IsValid(cell)) {
      SetFocusCell(cell);
      EnsureVisible(cell);
    }
  }
  viewport()->update();
}

void CGridCtrl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Remembered for focusInEvent when focus comes back by keyboard.
  if (IsValid(idCurrentCell_)) lastFocusCell_ = idCurrentCell_;
  viewport()->update();
}

void CGridCtrl::TakeKeyState(Qt::KeyboardModifiers modifiers) { SetKeyState(KeysOf(modifiers)); }

void CGridCtrl::SetCursorShape(Qt::CursorShape shape) { viewport()->setCursor(shape); }

bool CGridCtrl::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt's widget event handling uses Tab and Backtab to move focus before keyPressEvent sees
    // them; they are taken here instead when the grid handles Tab and Control is not held.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && handleTabKey_ && !(key->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
  TakeKeyState(event->modifiers());
  HideTitleTip();
  // A key with no virtual code comes out as 0 and reaches only OnChar below.
  const unsigned key = VirtualKey(*event);
  // Alt keys, Escape and a Tab the grid does not take belong to the dialog;
  // so does Enter in a dialog (its default button): Enter in an open cell
  // editor never comes here.
  const bool dialogEnter = key == VK_RETURN && qobject_cast<QDialog*>(window());
  if ((event->modifiers() & Qt::AltModifier) || key == VK_ESCAPE || dialogEnter ||
      (key == VK_TAB && (!handleTabKey_ || IsCtrlDown()))) {
    // Ignored keys go on to the parent widget.
    event->ignore();
    return;
  }
  event->accept();
  // The repeat count is 2 for an auto-repeated key, else 1.
  if (key) OnKeyDown(key, event->isAutoRepeat() ? 2 : 1, 0);
  const QString text = event->text();
  // Only the first code point of the typed text reaches OnChar.
  if (!text.isEmpty()) OnChar(text.toUcs4().value(0));
}

// -------------------------------------------------------------------- mouse

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
  TakeKeyState(event->modifiers());
  // Only the left button acts on press; the right one acts on release.
  if (event->button() == Qt::LeftButton) OnLButtonDown(GetKeyState(), PointOf(event->position()));
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
  TakeKeyState(event->modifiers());
  const Point point = PointOf(event->position());
  // The tip captures the mouse: leaving its cell hides it.
  if (titleTip_ && titleTip_->isVisible() && !Contains(titleTip_->hoverRect(), point)) HideTitleTip();
  OnMouseMove(GetKeyState(), point);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
  TakeKeyState(event->modifiers());
  const Point point = PointOf(event->position());
  if (event->button() == Qt::LeftButton) {
    // Only the left and right buttons act on release.
    OnLButtonUp(GetKeyState(), point);
    // Releasing the capture brings a mouse move, which finds a border again.
    OnMouseMove(GetKeyState(), point);
  } else if (event->button() == Qt::RightButton) {
    OnRButtonUp(GetKeyState(), point);
  }
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  TakeKeyState(event->modifiers());
  if (event->button() == Qt::LeftButton) OnLButtonDblClk(GetKeyState(), PointOf(event->position()));
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
  // Only the vertical wheel delta is used.
  OnMouseWheel(event->angleDelta().y());
  event->accept();
}

void CGridCtrl::OnMouseWheel(int angleDelta) {
  // Fine wheels and touchpads send parts of a notch: they add up.
  wheelRemainder_ += angleDelta;
  // 120 units make one notch: deltas of 50, 50 and 50 give one notch with 30 kept. Division
  // truncates toward zero, so -150 gives -1 notch with -30 kept.
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  // WheelScrollCodes turns the notches into vertical scroll codes, each sent in turn.
  for (unsigned code : WheelScrollCodes(notches)) OnVScroll(code);
}

Point CGridCtrl::CellRelative(CCellID cell, Point point) const {
  Point origin;
  // When the cell has no origin the point is taken as 0,0.
  if (!GetCellOrigin(cell.row, cell.col, &origin)) return {0, 0};
  return {point.x - origin.x, point.y - origin.y};
}

bool CGridCtrl::MouseOverColumnResizeArea(Point point) const { return MouseOverResizeArea(false, point); }

bool CGridCtrl::MouseOverRowResizeArea(Point point) const { return MouseOverResizeArea(true, point); }

// Within the header rows near a column border, or within the fixed columns
// near a row border (not before the first one).
bool CGridCtrl::MouseOverResizeArea(bool rows, Point point) const {
  // A row border counts only over the fixed columns, and a column border only over the fixed rows.
  if ((rows ? point.x : point.y) >= FixedExtentAlong(!rows)) return false;
  const CCellID cell = GetCellFromPt(point);
  const int index = rows ? cell.row : cell.col;
  if (!IsValid(cell)) return false;
  const auto start = OriginAlong(rows, index);
  if (!start) return false;
  const int pos = rows ? point.y : point.x;
  const int end = *start + SizeAlong(rows, index);
  // Within the capture range after a cell's start, unless it is the first cell, or before its end:
  // with a range of 3, a column at 100 of width 50 matches at x 100 to 102 and 148 to 149, but not
  // at 147.
  return (pos - *start < resizeCaptureRange_ && index != 0) || end - pos < resizeCaptureRange_;
}

void CGridCtrl::OnLButtonDown(unsigned keys, Point point) {
  SetKeyState(keys);
  // The mouse reason keeps focusInEvent from choosing a cell of its own.
  setFocus(Qt::MouseFocusReason);
  leftClickDownPoint_ = point;
  leftMouseButtonDown_ = true;
  leftClickDownCell_ = GetCellFromPt(point);
  if (!IsValid(leftClickDownCell_)) return;
  // Without Shift the pressed cell anchors the selection; with Shift the old anchor is kept, or
  // the focus cell becomes one if none is set.
  if (!(keys & MK_SHIFT)) selectionStartCell_ = leftClickDownCell_;
  else if (!IsValid(selectionStartCell_)) selectionStartCell_ = idCurrentCell_;

  // An open editor ends before the click acts on any cell.
  EndEditing();
  CGridCellBase* cell = GetCell(leftClickDownCell_.row, leftClickDownCell_.col);
  if (!cell) return;
  cell->OnClickDown(CellRelative(leftClickDownCell_, point));
  Rect rect;
  bool inText = false;
  // Unlike Contains, these bounds include the text rectangle's right and bottom pixel.
  if (GetCellRect(leftClickDownCell_.row, leftClickDownCell_.col, &rect) && cell->GetTextRect(rect))
    inText = point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;

  // A second press on the focus cell's text, without Control, prepares an edit; it starts on
  // release unless the mouse moves far enough to start a drag.
  if (leftClickDownCell_ == idCurrentCell_ && !(keys & MK_CONTROL) && inText && IsCellEditable(leftClickDownCell_)) {
    mouseMode_ = MOUSE_PREPARE_EDIT;
    return;
  }
  // Pressing a selected cell keeps the selection: with Control it goes to SelectCells and stops,
  // otherwise it may start a drag.
  if (IsCellSelected(leftClickDownCell_.row, leftClickDownCell_.col)) {
    SetFocusCell(leftClickDownCell_);
    if (keys & MK_CONTROL) {
      SelectCells(leftClickDownCell_, true, false);
      return;
    }
    if (allowDragAndDrop_) mouseMode_ = MOUSE_PREPARE_DRAG;
  } else if (mouseMode_ != MOUSE_OVER_COL_DIVIDE && mouseMode_ != MOUSE_OVER_ROW_DIVIDE) {
    // Outside a border, a fixed cell clears the focus and any other cell takes it.
    if (IsCellFixed(leftClickDownCell_.row, leftClickDownCell_.col)) SetFocusCell(-1, -1);
    else SetFocusCell(leftClickDownCell_);
  }

  // The button is held: Qt gives this widget every mouse move until release.
  if (mouseMode_ == MOUSE_NOTHING) {
    if (allowColumnResize_ && MouseOverColumnResizeArea(point)) {
      SetCursorShape(Qt::SizeHorCursor);
      mouseMode_ = MOUSE_OVER_COL_DIVIDE;
    } else if (allowRowResize_ && MouseOverRowResizeArea(point)) {
      SetCursorShape(Qt::SizeVerCursor);
      mouseMode_ = MOUSE_OVER_ROW_DIVIDE;
    }
  }

  if (mouseMode_ == MOUSE_OVER_COL_DIVIDE || mouseMode_ == MOUSE_OVER_ROW_DIVIDE) {
    const bool rows = mouseMode_ == MOUSE_OVER_ROW_DIVIDE;
    mouseMode_ = rows ? MOUSE_SIZING_ROW : MOUSE_SIZING_COL;
    const Rect client = GetClientRect();
    Rect visible;
    GetVisibleNonFixedCellRange(&visible);
    // A reference, so the border chosen below is stored in leftClickDownCell_ for OnLButtonUp.
    int& pressed = rows ? leftClickDownCell_.row : leftClickDownCell_.col;
    const int pos = rows ? point.y : point.x;
    const int last = CountAlong(rows) - 1;
    const bool lastIsThin = SizeAlong(rows, last) < resizeCaptureRange_;
    // A last cell thinner than the capture range is hard to hit; a press within that range of the
    // visible range's far edge means its border.
    if (lastIsThin && pos >= (rows ? visible.bottom : visible.right) - resizeCaptureRange_) pressed = last;
    auto start = OriginAlong(rows, pressed);
    if (!start) return;
    // Near its start the border meant is the one before.
    if (pos - *start < resizeCaptureRange_ && pressed > 0 && !(pressed == last && lastIsThin)) {
      --pressed;
      start = OriginAlong(rows, pressed);
      if (!start) return;
    }
    trackMin_ = *start;
    // The line can go from the cell's start, giving size 0, to one client extent less the fixed
    // extent beyond it: a column at 200 in an 800-pixel viewport with 60 fixed pixels gives 200 to
    // 941.
    trackMax_ = *start + 1 + (rows ? client.Height() : client.Width()) - FixedExtentAlong(rows);
    ShowTrackingLine(std::clamp(pos, trackMin_, trackMax_));
  } else if (mouseMode_ != MOUSE_PREPARE_DRAG) {
    // Any other press selects: the owner hears of the change first, and Control keeps the old
    // selection.
    NotifyOwner(LVN_ITEMCHANGING, leftClickDownCell_);
    RememberSelection(keys & MK_CONTROL);
    if (leftClickDownCell_.row < fixedRows_) {
      OnFixedRowClick(leftClickDownCell_);
    } else if (leftClickDownCell_.col < fixedCols_) {
      OnFixedColumnClick(leftClickDownCell_);
    } else {
      mouseMode_ = MOUSE_SELECT_CELLS;
      OnSelecting(leftClickDownCell_);
      // Only selecting among non-fixed cells scrolls by timer when the pointer leaves the edges.
      autoScroll_.start();
    }
  }
  lastMousePoint_ = point;
}

void CGridCtrl::OnMouseMove(unsigned keys, Point point) {
  SetKeyState(keys);
  // Kept even outside the client area, so OnTimer sees a pointer past the edges.
  cursorPoint_ = point;
  // Outside the viewport only a running drag is followed.
  if (!Contains(GetClientRect(), point) && mouseMode_ != MOUSE_DRAGGING) return;

  // With no button held, or nothing under way, moves only change the cursor and the title tip.
  if (!leftMouseButtonDown_ || mouseMode_ == MOUSE_NOTHING) {
    if (allowColumnResize_ && MouseOverColumnResizeArea(point)) {
      if (mouseMode_ != MOUSE_OVER_COL_DIVIDE) {
        SetCursorShape(Qt::SizeHorCursor);
        mouseMode_ = MOUSE_OVER_COL_DIVIDE;
      }
    } else if (allowRowResize_ && MouseOverRowResizeArea(point)) {
      if (mouseMode_ != MOUSE_OVER_ROW_DIVIDE) {
        SetCursorShape(Qt::SizeVerCursor);
        mouseMode_ = MOUSE_OVER_ROW_DIVIDE;
      }
    } else {
      // The cursor and mode change only on leaving a border, not on every move.
      if (mouseMode_ != MOUSE_NOTHING) {
        SetCursorShape(Qt::ArrowCursor);
        mouseMode_ = MOUSE_NOTHING;
      }
      const CCellID id = GetCellFromPt(point);
      if (CGridCellBase* cell = GetCell(id.row, id.col)) {
        cell->OnMouseOver();
        Rect rect;
        // A tip needs tips enabled, tip text and a cell that is not being edited; GetTipTextRect
        // may still refuse.
        if (titleTips_ && !cell->GetTipText().empty() && !cell->IsEditing() && GetCellRect(id.row, id.col, &rect)) {
          Rect textRect = rect;
          if (cell->GetTipTextRect(textRect))
            titleTip_->Show(textRect, cell->GetTipText(), 0, &rect, &cell->GetFont(), titleTipText_, titleTipBack_);
        }
      }
    }
    lastMousePoint_ = point;
    return;
  }

  // A held button that pressed no cell does nothing.
  if (!IsValid(leftClickDownCell_)) {
    lastMousePoint_ = point;
    return;
  }
  switch (mouseMode_) {
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
      const CCellID cell = GetCellFromPt(point);
      // The focus cell's own move is skipped, so one cell does not re-select on every pixel.
      if (!IsValid(cell) || cell == idCurrentCell_) break;
      OnSelecting(cell);
      // While selecting cells, fixed cells extend the selection without taking focus.
      if (!IsCellFixed(cell.row, cell.col) || mouseMode_ != MOUSE_SELECT_CELLS) SetFocusCell(cell);
      break;
    }
    case MOUSE_SIZING_COL: ShowTrackingLine(std::clamp(point.x, trackMin_, trackMax_)); break;
    case MOUSE_SIZING_ROW: ShowTrackingLine(std::clamp(point.y, trackMin_, trackMax_)); break;
    case MOUSE_PREPARE_EDIT:
    case MOUSE_PREPARE_DRAG: {
      // A drag starts once the mouse leaves the framework's drag rectangle.
      const int distance = std::abs(point.x - leftClickDownPoint_.x) + std::abs(point.y - leftClickDownPoint_.y);
      if (distance < QApplication::startDragDistance()) break;
      // An edit that was waiting turns into a drag as well.
      mouseMode_ = MOUSE_PREPARE_DRAG;
      OnBeginDrag();
      break;
    }
    default: break;
  }
  lastMousePoint_ = point;
}

void CGridCtrl::OnLButtonUp(unsigned keys, Point point) {
  SetKeyState(keys);
  leftMouseButtonDown_ = false;
  // Auto-scroll stops with the button, whatever the mode.
  autoScroll_.stop();
  switch (mouseMode_) {
    case MOUSE_PREPARE_EDIT:
      // The edit starts on the focus cell, with the left button as its first key.
      OnEditCell(idCurrentCell_.row, idCurrentCell_.col, CellRelative(idCurrentCell_, point), VK_LBUTTON);
      break;
    // A drag that was prepared but never started is a plain click: the selection shrinks to the
    // focus cell, and the owner hears of it.
    case MOUSE_PREPARE_DRAG: {
      if (CGridCellBase* cell = GetCell(idCurrentCell_.row, idCurrentCell_.col))
        cell->OnClick(CellRelative(idCurrentCell_, point));
      NotifyOwner(NM_CLICK, leftClickDownCell_);
      NotifyOwner(LVN_ITEMCHANGING, leftClickDownCell_);
      ResetSelectedRange();
      NotifyOwner(LVN_ITEMCHANGED, idCurrentCell_);
      break;
    }
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
      const bool column = mouseMode_ == MOUSE_SIZING_COL;
      // The line goes first, while mouseMode_ still names its direction.
      ShowTrackingLine(std::nullopt);
      Point at = point;
      (column ? at.x : at.y) = std::clamp(column ? at.x : at.y, trackMin_, trackMax_);
      // Nothing changes when the clamped point equals the press point, or when it is 0,0.
      if (at != leftClickDownPoint_ && !(at.x == 0 && at.y == 0)) {
        if (const auto start = OriginAlong(!column, column ? leftClickDownCell_.col : leftClickDownCell_.row)) {
          // The new size runs from the cell's start to the release: start 200, release 260 gives
          // 60. Released at the start it is 0 only when hiding is allowed, else 1.
          if (column) SetColumnWidth(leftClickDownCell_.col, std::max(at.x - *start, allowColHide_ ? 0 : 1));
          else SetRowHeight(leftClickDownCell_.row, std::max(at.y - *start, allowRowHide_ ? 0 : 1));
          ResetScrollBars();
          Refresh();
        }
      }
      break;
    }
    default: {
      // A plain click: the change is reported, the cell hears its click, then the owner hears
      // NM_CLICK.
      NotifyOwner(LVN_ITEMCHANGED, idCurrentCell_);
      if (CGridCellBase* cell = GetCell(idCurrentCell_.row, idCurrentCell_.col))
        cell->OnClick(CellRelative(idCurrentCell_, point));
      NotifyOwner(NM_CLICK, leftClickDownCell_);
      break;
    }
  }
  mouseMode_ = MOUSE_NOTHING;
  // Always an arrow here; the mouse move that follows release may bring a border cursor back.
  SetCursorShape(Qt::ArrowCursor);
  // Queued, so the owner handles the command after the click is done.
  if (IsValid(leftClickDownCell_)) PostToOwner({WM_COMMAND, GetControlId(), 0, -1, -1, this});
}

void CGridCtrl::OnLButtonDblClk(unsigned keys, Point point) {
  SetKeyState(keys);
  const CCellID id = GetCellFromPt(point);
  if (!IsValid(id)) return;
  // A double click on a border sizes the cell to its content instead of editing.
  if (mouseMode_ == MOUSE_OVER_COL_DIVIDE || mouseMode_ == MOUSE_OVER_ROW_DIVIDE) {
    const bool rows = mouseMode_ == MOUSE_OVER_ROW_DIVIDE;
    int index = rows ? id.row : id.col;
    const auto start = OriginAlong(rows, index);
    if (start && (rows ? point.y : point.x) - *start < resizeCaptureRange_ && index > 0) {
      // The border before the cell: its left neighbour, past hidden ones.
      --index;
      while (index > 0 && SizeAlong(rows, index) == 0) --index;
    }
    if (rows) AutoSizeRow(index, true);
    else AutoSizeColumn(index, autoSizeStyle_, true);
    Refresh();
  } else if (mouseMode_ == MOUSE_NOTHING) {
    CGridCellBase* cell = GetCell(id.row, id.col);
    Rect rect;
    if (!IsCellFixed(id.row, id.col) && IsValid(leftClickDownCell_) && GetCellRect(id.row, id.col, &rect) &&
        cell->GetTextRect(rect) && point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
        point.y <= rect.bottom)
      OnEditCell(id.row, id.col, CellRelative(id, point), VK_LBUTTON);
    cell->OnDblClick(CellRelative(id, point));
    NotifyOwner(NM_DBLCLK, id);
  }
}

void CGridCtrl::OnRButtonUp(unsigned keys, Point point) {
  SetKeyState(keys);
  // An open editor ends before the right click acts.
  EndEditing();
  const CCellID id = GetCellFromPt(point);
  if (!IsValid(id)) {
    // A right click off the cells still reaches the owner, with an invalid cell.
    NotifyOwner(NM_RCLICK, CCellID());
    return;
  }
  SetFocusCell(-1, -1);
  // Focus moves into the body: with one fixed row, a right click on row 0, column 5 focuses row 1,
  // column 5.
  SetFocusCell(std::max(id.row, fixedRows_), std::max(id.col, fixedCols_));
  if (CGridCellBase* cell = GetCell(id.row, id.col)) cell->OnRClick(CellRelative(id, point));
  NotifyOwner(NM_RCLICK, id);
}

void CGridCtrl::OnTimer() {
  const Point point = cursorPoint_;
  const Rect client = GetClientRect();
  const int fixedHeight = GetFixedRowHeight();
  const int fixedWidth = GetFixedColumnWidth();
  const int x = std::clamp(point.x, client.left, client.right);
  const int y = std::clamp(point.y, client.top, client.bottom);
  // Past the bottom, or above the fixed rows, one arrow step moves focus and scrolls, and the
  // selection grows to the cell at the edge.
  if (point.y > client.bottom) {
    OnKeyDown(VK_DOWN);
    OnSelecting(GetCellFromPt(Point{x, client.bottom}));
  } else if (point.y < fixedHeight) {
    OnKeyDown(VK_UP);
    OnSelecting(GetCellFromPt(Point{x, fixedHeight + 1}));
  }
  // The horizontal check runs as well, so a pointer past a corner moves both ways in one tick.
  if (point.x > client.right) {
    OnKeyDown(VK_RIGHT);
    OnSelecting(GetCellFromPt(Point{client.right, y}));
  } else if (point.x < fixedWidth) {
    OnKeyDown(VK_LEFT);
    OnSelecting(GetCellFromPt(Point{fixedWidth + 1, y}));
  }
}
