/*
 * A QTreeWidget used as a flat report list, with an index-based API for rows and columns. Each
 * row's data lives in a private role of column 0. Column widths go through one process-wide
 * ColumnWidthProfile of read and write functions. RestoreColumnWidths records the section and key,
 * and SaveColumnWidths, which the destructor also calls, writes the widths back only after that. A
 * width of 0 hides a column and reads back as 0. SortRows reorders the existing items by their
 * data and puts selection and the current item back afterwards.
 */
#include "controls/perslistctrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "controls/columnwidth.h"
#include "controls/listkeys.h"
#include "records/strutil.h"

namespace {

// A function-local static shared by every list; both functions stay empty until
// SetColumnWidthProfile fills them.
ColumnWidthProfile& Profile() {
  static ColumnWidthProfile profile;
  return profile;
}

// The only role that SetItemData, GetItemData and SortRows use for row data.
constexpr int kDataRole = Qt::UserRole + 7;

}  // namespace

void SetColumnWidthProfile(ColumnWidthProfile profile) { Profile() = std::move(profile); }

// The loop ends only at an empty part. For example, "0;185;86;" gives the fields "0", "185", "86"
// and then "", so the result is {0,185,86}. "0;;5" stops at its second field and gives {0}.
std::vector<int> ParseColumnWidthText(const std::string& text) {
  std::vector<int> widths;
  for (int i = 0;; ++i) {
    const std::string part = StrGetField(text, ';', i);
    if (part.empty()) break;
    widths.push_back(PlainAtoi(part));
  }
  return widths;
}

// Every width ends in ";", so {0,185} gives "0;185;", which ParseColumnWidthText reads back
// unchanged.
std::string FormatColumnWidthText(const std::vector<int>& widths) {
  std::string text;
  for (int width : widths) text += std::to_string(width) + ";";
  return text;
}

CPersListCtrl::CPersListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setColumnCount(0);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A width of 0 hides a column, as the stored texts use it.
  header()->setMinimumSectionSize(0);
}

// Saving here writes the widths even when the dialog never asked to.
CPersListCtrl::~CPersListCtrl() { SaveColumnWidths(); }

void CPersListCtrl::keyPressEvent(QKeyEvent* event) {
  // When the helper handles the key itself, Qt's default handling is skipped entirely.
  if (listkeys::SelectFirstRowFromNothing(*this, *event)) {
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
  // This runs after Qt has moved the current row, so the selection is narrowed to the row the move
  // landed on.
  if (listkeys::IsPlainMove(*event)) listkeys::MarkOnlyTheCurrentRow(*this);
}

void CPersListCtrl::RestoreColumnWidths(const std::string& section, const std::string& key,
                                        const std::string& defaultText) {
  section_ = section;
  key_ = key;
  // No stored text can hold this byte: it tells a missing key.
  const std::string absent(1, '\x01');
  // Without a read function the result is the marker as well, so the default text is used.
  const std::string stored = Profile().read ? Profile().read(section, key, absent) : absent;
  // The widths the user left stay as they are; the defaults are given for
  // the Windows font and widened where this one would cut a heading.
  const bool fit = stored == absent;
  const std::vector<int> widths = ParseColumnWidthText(fit ? defaultText : stored);
  const QFontMetrics metrics(header()->font());
  // Widths beyond the last column are ignored, and columns beyond the last width keep the width
  // they had.
  for (size_t i = 0; i < widths.size() && static_cast<int>(i) < columnCount(); ++i) {
    const int column = static_cast<int>(i);
    SetColumnWidth(column, fit ? FitColumnWidth(widths[i], metrics, headerItem()->text(column)) : widths[i]);
  }
}

void CPersListCtrl::SaveColumnWidths() {
  // Section and key stay empty until RestoreColumnWidths, so a list that never restored its widths
  // never writes any.
  if (section_.empty() || key_.empty() || !Profile().write) return;
  std::vector<int> widths;
  // A hidden column is written as 0, so restoring the text hides it again.
  for (int i = 0; i < header()->count(); ++i) widths.push_back(GetColumnWidth(i));
  Profile().write(section_, key_, FormatColumnWidthText(widths));
}

void CPersListCtrl::InsertColumn(int column, const std::string& heading, int width) {
  // A negative index inserts at the front, and one past the end appends.
  column = std::clamp(column, 0, columnCount());
  QTreeWidgetItem* head = headerItem();
  const int count = columnCount();
  setColumnCount(count + 1);
  // Shift the headings right of the new column.
  for (int c = count; c > column; --c) head->setText(c, head->text(c - 1));
  head->setText(column, QString::fromStdString(heading));
  for (int row = 0; row < topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = topLevelItem(row);
    // Only texts move; row data stays in column 0's role, even when the new column is inserted at
    // 0.
    for (int c = count; c > column; --c) item->setText(c, item->text(c - 1));
    item->setText(column, QString());
  }
  if (width >= 0) SetColumnWidth(column, width);
}

int CPersListCtrl::GetColumnWidth(int column) const {
  return header()->isSectionHidden(column) ? 0 : header()->sectionSize(column);
}

void CPersListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount()) return;
  // Negative widths become 0, which hides the column; any positive width shows it again and
  // resizes it.
  width = std::max(0, width);
  header()->setSectionHidden(column, width == 0);
  if (width > 0) header()->resizeSection(column, width);
}

int CPersListCtrl::InsertItem(int index, const std::string& text) {
  // The clamped index is returned, so callers get the row actually used; for example, an index of
  // 99 in a list of 3 rows gives 3.
  index = std::clamp(index, 0, topLevelItemCount());
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromStdString(text));
  insertTopLevelItem(index, item);
  return index;
}

void CPersListCtrl::SetItemText(int row, int column, const std::string& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, QString::fromStdString(text));
}

std::string CPersListCtrl::GetItemText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(column).toStdString() : std::string();
}

void CPersListCtrl::SetItemData(int row, quintptr data) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setData(0, kDataRole, QVariant::fromValue(data));
}

quintptr CPersListCtrl::GetItemData(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // A missing row, or a row never given data, reads as 0.
  return item ? item->data(0, kDataRole).value<quintptr>() : 0;
}

// takeTopLevelItem gives null for a bad row, and deleting null does nothing.
void CPersListCtrl::DeleteItem(int row) { delete takeTopLevelItem(row); }

std::vector<int> CPersListCtrl::SelectedRows() const {
  std::vector<int> rows;
  // selectedItems comes in no row order, so the indices are sorted afterwards.
  for (QTreeWidgetItem* item : selectedItems()) rows.push_back(indexOfTopLevelItem(item));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CPersListCtrl::SelectOnly(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return;
  clearSelection();
  setCurrentItem(item);
  item->setSelected(true);
  scrollToItem(item);
}

void CPersListCtrl::SortRows(const std::function<bool(quintptr a, quintptr b)>& less) {
  struct Row {
    QTreeWidgetItem* item;
    quintptr data;
    bool selected;
  };
  // The current item, the data and the selected flags are recorded before any item is taken out,
  // because removing the items drops them from the selection.
  QTreeWidgetItem* current = currentItem();
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(topLevelItemCount()));
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    rows.push_back({item, item->data(0, kDataRole).value<quintptr>(), item->isSelected()});
  }
  std::stable_sort(rows.begin(), rows.end(), [&less](const Row& a, const Row& b) { return less(a.data, b.data); });
  const bool signalsWereBlocked = blockSignals(true);
  setUpdatesEnabled(false);
  while (topLevelItemCount() > 0) takeTopLevelItem(0);
  QList<QTreeWidgetItem*> items;
  for (const Row& row : rows) items.append(row.item);
  addTopLevelItems(items);
  for (const Row& row : rows) row.item->setSelected(row.selected);
  // NoUpdate restores focus without disturbing the selection just put back.
  if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  setUpdatesEnabled(true);
  // The earlier blocked state comes back rather than a plain unblock, so a block set by the caller
  // stays in place.
  blockSignals(signalsWereBlocked);
}
