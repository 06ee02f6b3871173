/*
 * Shows a read-only table whose rows are coloured by the fulfilment word in column 4. A shown "ja"
 * gives a green row, a shown "nein" a red one, and any other text the button face colour.
 * SetColumns rebuilds the model from headings and widths, hides columns of width 0 or less, widens
 * the widget so that every visible column fits, and blanks every cell; SetItemText then fills
 * cells within that grid. KatRowDelegate paints each cell by asking the list for RowColour of its
 * row, so a change in column 4 has to repaint the whole viewport.
 */
#include "evaluation/wasserbausteine/wbskatlistctrl.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "controls/columnwidth.h"
#include "evaluation/wasserbausteine/wbsklassen.h"
#include "platform/sysmetrics.h"

namespace {

// The alpha of the colour stays opaque.
QColor ToQColor(platform::ColorRef c) {
  return QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c));
}

// Every cell in the colour of its row, its text 3 pixels in, on one line,
// centred in height and cut with an ellipsis.
class KatRowDelegate : public QStyledItemDelegate {
 public:
  // The list becomes the delegate's QObject parent, so the delegate is deleted with the list.
  explicit KatRowDelegate(const CWBSKatListCtrl* list) : QStyledItemDelegate(const_cast<CWBSKatListCtrl*>(list)), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.row() < 0) return;
    // Saving and restoring keeps the font and pen set here out of the painting of other cells.
    painter->save();
    // The row colour replaces the style's background, so the style draws no hover or selection
    // highlight.
    painter->fillRect(option.rect, ToQColor(list_->RowColour(index.row())));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect textRect = option.rect.adjusted(3, 0, 0, 0);
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(option.font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
  }

 private:
  const CWBSKatListCtrl* list_;
};

}  // namespace

// Compares with the shown word, not the stored one, so column 4 must hold the text in the language
// of the user interface.
platform::ColorRef WBSKatRowColour(const std::string& fulfilment) {
  if (fulfilment == WBSShownWord(WBSStoredWord(true))) return platform::RGB(128, 255, 128);
  if (fulfilment == WBSShownWord(WBSStoredWord(false))) return platform::RGB(255, 128, 128);
  return platform::GetSysColor(platform::COLOR_BTNFACE);
}

CWBSKatListCtrl::CWBSKatListCtrl(QWidget* parent) : JListCtrl(parent), model_(new QStandardItemModel(this)) {
  setModel(model_);
  setItemDelegate(new KatRowDelegate(this));
  // No selection, no focus and no header clicks: the list only displays.
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  horizontalHeader()->setSectionsClickable(false);
  // With no stretching, the widths set in SetColumns stay as they are.
  horizontalHeader()->setStretchLastSection(false);
}

CWBSKatListCtrl::~CWBSKatListCtrl() = default;

void CWBSKatListCtrl::SetColumns(const std::vector<std::pair<std::string, int>>& columns, int rows) {
  // Clearing removes every item and header, so ClearCells at the end has to create every cell
  // anew.
  model_->clear();
  model_->setColumnCount(static_cast<int>(columns.size()));
  model_->setRowCount(rows);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const auto& [heading, width] = columns[static_cast<size_t>(c)];
    model_->setHorizontalHeaderItem(c, new QStandardItem(QString::fromStdString(heading)));
    // A width of 0 or less hides the column, and it then adds nothing to the minimum width below.
    if (width <= 0) {
      setColumnHidden(c, true);
    } else {
      setColumnHidden(c, false);
      // Given for the Windows font: fitted to the list's and to the heading.
      setColumnWidth(c, FitColumnWidth(width, horizontalHeader()->fontMetrics(), QString::fromStdString(heading)));
    }
  }
  // Every column in view, the last one too ("erfüllt"), in a font larger than
  // the layout's.
  int wide = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  // For example, a frame of 1, a scroll bar of 16 and visible columns of 100 and 80 give 2 + 16 +
  // 180 = 198.
  for (int c = 0; c < model_->columnCount(); ++c)
    if (!isColumnHidden(c)) wide += columnWidth(c);
  // Taking the maximum means the widget never shrinks below a minimum that was set earlier.
  setMinimumWidth(std::max(minimumWidth(), wide));
  // Every cell gets a non-editable item holding "".
  ClearCells();
}

// A cell with no item reads as "".
std::string CWBSKatListCtrl::GetItemText(int row, int column) const {
  const QStandardItem* item = model_->item(row, column);
  return item ? item->text().toStdString() : std::string();
}

void CWBSKatListCtrl::SetItemText(int row, int column, const std::string& text) {
  // A cell outside the grid set by SetColumns is ignored silently.
  if (row < 0 || row >= model_->rowCount() || column < 0 || column >= model_->columnCount()) return;
  const QString value = QString::fromStdString(text);
  QStandardItem* item = model_->item(row, column);
  if (!item) {
    item = new QStandardItem(value);
    // Cells are created read-only, so the view cannot edit them.
    item->setEditable(false);
    model_->setItem(row, column, item);
  } else if (item->text() != value) {
    item->setText(value);
  }
  // The colour of the whole row follows column 4.
  if (column == 4) viewport()->update();
}

// Goes through SetItemText so that each cell becomes a non-editable item and the colours are
// repainted through column 4.
void CWBSKatListCtrl::ClearCells() {
  for (int r = 0; r < model_->rowCount(); ++r)
    for (int c = 0; c < model_->columnCount(); ++c) SetItemText(r, c, "");
}

// The colour follows only column 4 of the row; an empty or missing cell gives the button face
// colour.
platform::ColorRef CWBSKatListCtrl::RowColour(int row) const { return WBSKatRowColour(GetItemText(row, 4)); }
