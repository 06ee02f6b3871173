/*
 * Draws and drives the main test list. A delegate paints each cell from the record the model hands
 * out as a pointer, building the status column from test bars and record marks. CExListCtrl turns
 * mouse and key input into signals and runs the remark popup, while JListCtrl underneath scales
 * font and row height from the parent's font. The narrowed font and mark places of "Stat" are
 * measured once per face and reused by painting, hover tracking and column sizing. The popup's
 * remembered row is cleared whenever model changes, scrolling, hiding, leaving or window
 * deactivation could make it point at another record.
 */
#include "controls/exlistctrl.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <optional>

#include "controls/listkeys.h"
#include "controls/liststatus.h"
#include "controls/remarkpopup.h"
#include "platform/widgetcolors.h"
#include "records/versuch.h"

namespace {

using namespace liststatus;

QColor ToQColor(platform::ColorRef c) {
  return QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c));
}
QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// Qt's right() and bottom() are the last pixels inside, while the platform rect's edges lie one
// beyond, so QRect(0, 0, 10, 5) becomes left 0, top 0, right 10, bottom 5.
platform::Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// Single-line text from the left edge of the rectangle, vertically centred.
void DrawMarkText(QPainter& painter, const QRect& rect, const QString& text, const QColor& color) {
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// The bars of the record's tests, then its marks, all clipped to the cell.
void DrawStatusCell(QPainter& painter, const QRect& cell, const CVersuch& record, const MarkPlaces& places) {
  // save and restore bracket the clip, so the narrowed clip and the mark pens and brushes do not
  // leak into cells painted after this one.
  painter.save();
  painter.setClipRect(cell, Qt::IntersectClip);
  const platform::Rect rect = ToRect(cell);
  for (const Bar& bar : StatusBars(record.GetTestStatusList(), record.IsDbMaterial(), rect)) DrawResultBar(painter, bar);

  const RecordMarks marks = MarksOf(record);
  if (marks.noStatistics)
    DrawNoStatisticsMark(painter, cell.left() + places.noStatistics, rect.top, rect.bottom, places.strikeLength);
  const CheckMarkShape check = CheckMark(marks.checkMark, cell.left() + places.check, rect.top, rect.bottom);
  // An empty polygon list means no check mark is drawn for this record.
  if (!check.polygons.empty()) {
    painter.setPen(ToQColor(check.color));
    painter.setBrush(ToQColor(check.color));
    for (const auto& polygon : check.polygons) {
      QPolygon shape;
      for (const auto& p : polygon) shape << QPoint(p.x, p.y);
      painter.drawPolygon(shape);
    }
  }
  if (marks.remark) DrawRemarkMark(painter, cell.left() + places.remark, rect.top, rect.bottom);
  painter.restore();
}

// These are the keys handed to the receiver: F12, Scroll Lock and Alt with 1 to 9. Both
// keyPressEvent and the ShortcutOverride in event() ask this, so one rule decides both.
bool IsKeyForReceiver(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_F12 || key == Qt::Key_ScrollLock) return true;
  return (event.modifiers() & Qt::AltModifier) && key >= Qt::Key_1 && key <= Qt::Key_9;
}

// "Stat" in a face: the font it is drawn in (the face, narrower where it is
// too wide for the strike) and the places of the marks that follow from it.
struct StatMeasure {
  QFont face;
  int pixels = 0;  // the face's size on its device: a point size gives more pixels at more dots per inch
  QFont font;
  MarkPlaces places;
};

// Asked for every status cell painted and every mouse move over the list:
// the measure of the last face is kept.
const StatMeasure& MeasureStat(const QFont& face) {
  // One cache is shared by every list. A call with another face, or with the same face at another
  // pixel size, replaces it, so alternating faces are measured anew each time.
  static std::optional<StatMeasure> last;
  const int pixels = QFontInfo(face).pixelSize();
  if (last && last->face == face && last->pixels == pixels) return *last;
  const QString text = QString::fromLatin1(kNoStatisticsText);
  // room is the strike's drawn length: the line in DrawNoStatisticsMark ends at x + strikeLength -
  // 1, a point it does not draw.
  const int room = kNoStatisticsStrikeLength - 1;
  QFont font = face;
  const int wide = QFontMetrics(font).horizontalAdvance(text);
  // Text that is too wide is narrowed by stretch in percent, never below 50. With room 20 and text
  // 25 pixels wide, the stretch is 20 * 100 / 25 = 80.
  if (wide > room) font.setStretch(std::max(50, room * 100 / wide));
  // The places come from the width in the narrowed font, so the marks after "Stat" sit right after
  // what is really drawn.
  last = StatMeasure{face, pixels, font, PlaceMarks(QFontMetrics(font).horizontalAdvance(text))};
  return *last;
}

}  // namespace

MarkPlaces MarkPlacesInFont(const QFont& face) { return MeasureStat(face).places; }

void DrawNoStatisticsMark(QPainter& painter, int x, int top, int bottom, int strikeLength) {
  // The text stays within its strike, which ends clear of the tick.
  const QFont face = painter.font();
  // The painter's font is swapped for the narrowed one only for the text and put back afterwards,
  // so callers keep their font.
  painter.setFont(MeasureStat(face).font);
  DrawMarkText(painter, QRect(x, top, strikeLength, bottom - top), QString::fromLatin1(kNoStatisticsText), Qt::black);
  painter.setFont(face);
  const int ym = (top + bottom) / 2;
  painter.setPen(ToQColor(kStrikeColor));
  painter.drawLine(x, ym, x + strikeLength - 1, ym);  // the end point is not drawn
}

void DrawResultBar(QPainter& painter, const liststatus::Bar& bar) {
  // The cuts are subtracted from the bar's region and only the remaining pieces are filled, so the
  // cuts show whatever lies beneath. The inner rectangle is painted over the result.
  QRegion shape(ToQRect(bar.rect));
  for (const platform::Rect& cut : bar.cuts) shape -= ToQRect(cut);
  for (const QRect& piece : shape) painter.fillRect(piece, ToQColor(bar.fill));
  if (bar.inner) painter.fillRect(ToQRect(*bar.inner), ToQColor(bar.innerFill));
}

void DrawRemarkMark(QPainter& painter, int x, int top, int bottom) {
  // A width of 4096 pixels keeps the rectangle from cutting the mark; in the status cell, the
  // painter's clip limits it instead.
  DrawMarkText(painter, QRect(x, top, 1 << 12, bottom - top), QString::fromStdString(RemarkMarkText()),
               ToQColor(kRemarkColor));
}

CVersuch* RecordOfIndex(const QModelIndex& index) {
  if (!index.isValid()) return nullptr;
  // The record rides in kRecordPointerRole as a void*. An invalid index, or a cell without that
  // role, gives null rather than a cast of nothing.
  const QVariant value = index.data(kRecordPointerRole);
  if (!value.isValid()) return nullptr;
  return static_cast<CVersuch*>(value.value<void*>());
}

// --- JListCtrl

JListCtrl::JListCtrl(QWidget* parent) : QTableView(parent) {
  // Rows keep one fixed height, the vertical header's default section size, which MeasureRows sets
  // at the end. A minimum of 1 lets scaled rows go very low.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setWordWrap(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  MeasureRows();
}

JListCtrl::~JListCtrl() = default;

void JListCtrl::SetFontScale(int fontPercent, int rowPercent) {
  fontPercent_ = fontPercent;
  rowPercent_ = rowPercent;
  // Taking the base from the parent's font keeps repeated calls from compounding, since the list's
  // own font is already scaled. Only a list without a parent uses its own font as the base.
  const QFont base = parentWidget() ? parentWidget()->font() : font();
  // As a font height: negative for the character height in pixels.
  const int height = -QFontInfo(base).pixelSize();
  // ScaleFontHeight takes and returns a height in that convention, so a 16-pixel base goes in as
  // -16 and negating the result gives pixels again, at least 1. Once this is nonzero, MeasureRows
  // uses rowPercent_.
  scaledFontPixels_ = std::max(1, -ScaleFontHeight(fontPercent, height));
  QFont scaled = font();
  scaled.setPixelSize(scaledFontPixels_);
  setFont(scaled);
  // The header gets the scaled font too, so headings grow with the rows.
  horizontalHeader()->setFont(scaled);
  MeasureRows();
}

// Two pixels over the font's line height leave room around the text; sizeHint adds the same 2.
int JListCtrl::ProposedRowHeight() const { return QFontMetrics(font()).height() + 2; }

int JListCtrl::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void JListCtrl::changeEvent(QEvent* event) {
  // Any font change re-measures the rows, not only one made through SetFontScale.
  if (event->type() == QEvent::FontChange) MeasureRows();
  QTableView::changeEvent(event);
}

void JListCtrl::MeasureRows() {
  // Before scaling the list keeps the height it proposes itself.
  const int percent = scaledFontPixels_ == 0 ? 100 : rowPercent_;
  // ScaleRowHeight applies the percent to the proposed height, with at least 1 pixel so a row
  // never vanishes.
  verticalHeader()->setDefaultSectionSize(std::max(1, ScaleRowHeight(percent, ProposedRowHeight())));
}

// --- CExListDelegate

CExListDelegate::CExListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CExListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const CVersuch* record = RecordOfIndex(index);
  const QRect rect = option.rect;
  const int column = index.column();
  painter->save();
  painter->setFont(option.font);
  const bool selected = option.state & QStyle::State_Selected;
  // The background comes first: RowFill picks its colour from the view's selection and the
  // record's own m_selected flag.
  painter->fillRect(rect, ToQColor(RowFill(selected, record && record->m_selected)));

  if (column == 0 && record && MarksOf(*record).numberHighlight)
    painter->fillRect(rect.adjusted(1, 1, -1, -1), ToQColor(kNumberHighlight));
  // Every column but the first gets a one-pixel separator on its left edge.
  if (column > 0) painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), ToQColor(kSeparatorColor));

  if (column == kStatusColumn) {
    // The status cell draws no text; without a record it keeps only its fill and separator.
    if (record) DrawStatusCell(*painter, rect, *record, MarkPlacesInFont(painter->font()));
  } else {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
      // Text starts 3 pixels in and is cut with an ellipsis at the right to fit the rest of the
      // cell.
      const QRect textRect = rect.adjusted(3, 0, 0, 0);
      const bool blue = column == kMaterialNameColumn && record && record->IsDbMaterial();
      painter->setPen(blue ? ToQColor(kBallastMaterialText) : QColor(Qt::black));
      const QString shown = QFontMetrics(option.font).elidedText(text, Qt::ElideRight, textRect.width());
      painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
  }
  painter->restore();
}

QSize CExListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics fm(option.font);
  // The width is the text plus 6 pixels, and the height is the font height plus 2, as in
  // ProposedRowHeight.
  return QSize(fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6, fm.height() + 2);
}

// --- CExListCtrl

CExListCtrl::CExListCtrl(QWidget* parent) : JListCtrl(parent) {
  setItemDelegate(new CExListDelegate(this));
  // Tracking on both the widget and the viewport delivers moves without a pressed button, which
  // the remark popup relies on.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSectionsClickable(true);
  setSortingEnabled(false);
  // Tab goes on to the next control of the window, as in a list view.
  setTabKeyNavigation(false);
  // A header click sorts (through the main view); it never selects a column.
  disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
  disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CExListCtrl::ColumnClicked);
  popup_ = new CAnzeigeBermerkungDlg(this);
}

CExListCtrl::~CExListCtrl() = default;

void CExListCtrl::setModel(QAbstractItemModel* model) {
  // The old model's connections to this list go first, so signals from a model no longer shown
  // stop reaching it.
  if (this->model()) this->model()->disconnect(this);
  HideRemark();
  JListCtrl::setModel(model);
  // setModel makes a new selection model, so its signals can be connected only after it.
  ConnectSelection();
  if (model) {
    // Rows that move or vanish must not keep the popup of another record.
    connect(model, &QAbstractItemModel::modelReset, this, &CExListCtrl::HideRemark);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CExListCtrl::HideRemark);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CExListCtrl::HideRemark);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CExListCtrl::HideRemark);
    connect(model, &QAbstractItemModel::rowsMoved, this, &CExListCtrl::HideRemark);
  }
}

void CExListCtrl::ConnectSelection() {
  if (!selectionModel()) return;
  // Both a selection change and a move of the current index emit SelectionChanged, which is why
  // one click can emit it twice.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CExListCtrl::SelectionChanged);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CExListCtrl::SelectionChanged);
  // The focus frame spans the row: both rows are drawn again.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            // An invalid previous index gives row -1, which RepaintRow ignores.
            RepaintRow(previous.row());
            RepaintRow(current.row());
          });
}

CVersuch* CExListCtrl::RecordAt(int row) const {
  if (!model() || row < 0 || row >= model()->rowCount()) return nullptr;
  return RecordOfIndex(model()->index(row, 0));
}

std::vector<int> CExListCtrl::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  // Ranges can overlap after Ctrl or Shift clicks; sorting and dropping duplicates gives each row
  // once, in ascending order.
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int CExListCtrl::FocusedRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void CExListCtrl::RepaintRow(int row) {
  if (!model() || row < 0 || row >= model()->rowCount()) return;
  // The strip spans the whole viewport width at the row's position, covering every visible cell
  // and the focus frame.
  viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

double CExListCtrl::DigitWidth() const {
  // This is the mean advance of the ten digits, kept fractional.
  return QFontMetricsF(font()).horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
}

int CExListCtrl::StatusMarksWidth() const {
  const MarkPlaces places = MarkPlacesInFont(font());
  const int text = QFontMetrics(font()).horizontalAdvance(QString::fromStdString(RemarkMarkText()));
  // The result is the wider of the remark stripe's end and the remark text's end, plus 3 pixels of
  // room.
  return std::max(places.remarkStripeEnd, places.remark + text) + 3;
}

void CExListCtrl::TrackRemark(const QPoint& viewportPos, const QPoint& globalPos) {
  if (!model()) return;
  // With the status column hidden or rows of no height there is no mark to rest on, so the popup
  // goes.
  if (isColumnHidden(kStatusColumn) || RowHeight() <= 0) {
    HideRemark();
    return;
  }
  const int row = rowAt(viewportPos.y());
  // x is measured from the status column's current left edge, which follows moved columns and
  // horizontal scroll.
  const int xInCell = viewportPos.x() - columnViewportPosition(kStatusColumn);
  // RemarkHoverFor decides from the row under the mouse, the row count, x within the cell and the
  // remembered row. kForget clears the remembered row but leaves the popup as it is; kShow refills
  // and moves the popup and remembers the row.
  const RemarkHover hover = RemarkHoverFor(row, model()->rowCount(), xInCell, remarkRow_, MarkPlacesInFont(font()));
  switch (hover.action) {
    case RemarkHover::kForget: remarkRow_ = -1; break;
    case RemarkHover::kHide: HideRemark(); break;
    case RemarkHover::kKeep: break;
    case RemarkHover::kShow: {
      const CVersuch* record = RecordAt(hover.row);
      // A row without a record leaves both the popup and the remembered row unchanged.
      if (!record) return;
      const RemarkTexts texts = RemarkTextsOf(*record);
      popup_->SetTexts(texts.header, texts.remark);
      popup_->MoveNearCursor(globalPos.x(), globalPos.y());
      remarkRow_ = hover.row;
      break;
    }
  }
}

void CExListCtrl::HideRemark() {
  remarkRow_ = -1;
  if (popup_) popup_->hide();
}

void CExListCtrl::mouseMoveEvent(QMouseEvent* event) {
  JListCtrl::mouseMoveEvent(event);
  TrackRemark(event->position().toPoint(), event->globalPosition().toPoint());
}

void CExListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  JListCtrl::mouseDoubleClickEvent(event);
  const int row = rowAt(event->position().toPoint().y());
  // rowAt gives -1 below the last row, so double clicks there emit nothing.
  if (event->button() == Qt::LeftButton && row >= 0) emit RowDoubleClicked(row);
}

void CExListCtrl::mousePressEvent(QMouseEvent* event) {
  JListCtrl::mousePressEvent(event);
  const int row = rowAt(event->position().toPoint().y());
  if (event->button() == Qt::RightButton && row >= 0)
    emit RowRightClicked(row, event->globalPosition().toPoint());
}

QPoint CExListCtrl::RowMenuPosition(int row) {
  // For a row out of range, the menu opens at the viewport's top-left corner.
  if (!model() || row < 0 || row >= model()->rowCount()) return viewport()->mapToGlobal(QPoint(0, 0));
  const QModelIndex current = currentIndex();
  // The row is scrolled into view in the current column, or in logical column 0 without a current
  // index.
  scrollTo(model()->index(row, current.isValid() ? current.column() : 0));
  // x lies one row height in from the viewport's left and y at the row's bottom, both mapped to
  // screen coordinates.
  return viewport()->mapToGlobal(QPoint(RowHeight(), rowViewportPosition(row) + rowHeight(row)));
}

void CExListCtrl::keyPressEvent(QKeyEvent* event) {
  // Every key is reported before any handling, including keys the list then consumes.
  emit ListKeyDown(event->key(), event->modifiers());
  if (IsKeyForReceiver(*event)) {
    event->accept();
    return;
  }
  const int key = event->key();
  // Dropping the keypad modifier lets the keypad's Enter count as plain Enter.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    if (const int row = FocusedRow(); row >= 0) emit RowDoubleClicked(row);
    event->accept();
    return;
  }
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
    emit ContextMenuKey();
    event->accept();
    return;
  }
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    // The columns out of view come in; the selection stays as it is.
    horizontalScrollBar()->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                             : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return;
  }
  // With nothing selected, listkeys may select the first row and end the key here.
  if (listkeys::SelectFirstRowFromNothing(*this, *event)) {
    event->accept();
    return;
  }
  // Base handling moves the current index first; a plain move, Ctrl+Home or Ctrl+End then leaves
  // that row the only one selected.
  JListCtrl::keyPressEvent(event);
  const bool homeOrEnd = key == Qt::Key_Home || key == Qt::Key_End;
  if (listkeys::IsPlainMove(*event) || (homeOrEnd && modifiers == Qt::ControlModifier))
    listkeys::MarkOnlyTheCurrentRow(*this);
}

void CExListCtrl::paintEvent(QPaintEvent* event) {
  // The frame is drawn after the base paint so it lies over the cells.
  JListCtrl::paintEvent(event);
  const int row = FocusedRow();
  if (!hasFocus() || row < 0 || isRowHidden(row)) return;
  // The row rectangle spans all columns from the header's scrolled offset and is then clipped to
  // the viewport; a row scrolled out of view draws nothing.
  const QRect rowRect(-horizontalHeader()->offset(), rowViewportPosition(row), horizontalHeader()->length(),
                      rowHeight(row));
  const QRect shown = rowRect.intersected(viewport()->rect());
  if (shown.isEmpty()) return;
  const CVersuch* record = RecordAt(row);
  const bool selected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
  QPainter painter(viewport());
  // The frame gets the row's own fill colour as its background reference.
  platform::DrawFocusFrame(painter, *this, shown, ToQColor(RowFill(selected, record && record->m_selected)));
}

void CExListCtrl::focusInEvent(QFocusEvent* event) {
  JListCtrl::focusInEvent(event);
  // The whole viewport repaints, so the focus frame appears with the focus.
  viewport()->update();
}

void CExListCtrl::focusOutEvent(QFocusEvent* event) {
  JListCtrl::focusOutEvent(event);
  // The repaint removes the frame, which paintEvent draws only while the list has focus.
  viewport()->update();
}

void CExListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  // The Menu key itself opens the menu (keyPressEvent); the platform's
  // context event that may come with it would open a second one.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    event->accept();
    return;
  }
  JListCtrl::contextMenuEvent(event);
}

QModelIndex CExListCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  // Home and End go to the first and the last row; the column stays.
  if ((cursorAction == MoveHome || cursorAction == MoveEnd) && model() && model()->rowCount() > 0) {
    const QModelIndex current = currentIndex();
    // Without a current index, the first column in visual order is taken; an empty model falls
    // through to the base.
    const int column = current.isValid() ? current.column() : horizontalHeader()->logicalIndex(0);
    return model()->index(cursorAction == MoveHome ? 0 : model()->rowCount() - 1, column);
  }
  return JListCtrl::moveCursor(cursorAction, modifiers);
}

QItemSelectionModel::SelectionFlags CExListCtrl::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  // Ctrl+Home and Ctrl+End select as Home and End do (Ctrl with the other
  // keys only moves the focus frame).
  if (event && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Home and End without Shift replace the selection with the target row; with Shift, the base
    // command extends it.
    if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && !(key->modifiers() & Qt::ShiftModifier))
      return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  }
  return JListCtrl::selectionCommand(index, event);
}

bool CExListCtrl::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Leave:
    // Leaving the viewport hides the popup.
    case QEvent::HoverLeave: HideRemark(); break;
    case QEvent::HoverMove: {
      const QPoint pos = static_cast<QHoverEvent*>(event)->position().toPoint();
      // Hover moves track the remark like mouse moves, with the global position mapped from the
      // viewport.
      TrackRemark(pos, viewport()->mapToGlobal(pos));
      break;
    }
    default: break;
  }
  return JListCtrl::viewportEvent(event);
}

bool CExListCtrl::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowDeactivate:
    // Losing window activation or leaving the list hides the popup.
    case QEvent::Leave: HideRemark(); break;
    case QEvent::ShortcutOverride:
      // Our keys reach the list even where a shortcut of the window uses them.
      if (IsKeyForReceiver(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes the key arrive as a key press instead of triggering the
        // window's shortcut.
        event->accept();
        return true;
      }
      break;
    default: break;
  }
  return JListCtrl::event(event);
}

void CExListCtrl::hideEvent(QHideEvent* event) {
  // A hidden list would leave the popup standing over nothing.
  HideRemark();
  JListCtrl::hideEvent(event);
}

void CExListCtrl::scrollContentsBy(int dx, int dy) {
  // Scrolling moves rows under a shown popup, so it is hidden before the contents shift.
  HideRemark();
  JListCtrl::scrollContentsBy(dx, dy);
}
