/*
 * Shows material definitions in a CPersListCtrl with the ten fixed columns of kColumns, where a
 * column's index in the table is its index in the list. InsertMatDef fills each row from the
 * definition's values, writes the texts it showed back into the definition, and keeps the pointer
 * as the row's data, so a sort can read the same texts the user sees. A header click flips that
 * column's entry in one static array of directions, which every instance shares. It then packs
 * column and direction into one value, and SortRows orders the rows through CompareMatDefs. Once
 * ShowNamesApart has been called, WidenNameColumn runs again on each show and font change.
 */
#include "controls/materiallistctrl.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidgetItem>
#include <algorithm>
#include <vector>

#include "controls/columnwidth.h"
#include "i18n/materialterms.h"
#include "i18n/translation.h"
#include "records/matdef.h"
#include "records/strutil.h"

namespace {

struct Column {
  const char* key;  // value key of CMatDef
  int textId;       // 0: the heading is not translated
  const char* heading;
  int width;        // -1: the list's default
};
// Column 0 has an empty key, so InsertMatDef never fills it and CompareMatDefs treats it as
// unsortable. A width of -1 reaches InsertColumn, which then leaves the column at its default
// width.
constexpr Column kColumns[CMaterialListCtrl::kColumnCount] = {
    {"", 6441, "Status", -1},
    {"BEZEICHNUNG", 6442, "Bezeichnung", -1},
    {"SPEZ_1", 6443, "Materialart", -1},
    {"SPEZ_2", 6444, "Vorschrift", -1},
    {"SPEZ_3", 6445, "Prüfart", -1},
    {"ID", 0, "ID", -1},
    {"CTIME", 6446, "angelegt", 50},
    {"MTIME", 6447, "letzte Änderung", 50},
    {"GRUNDPR", 7452, "Grundpreis [€]", 50},
    {"GRUNDPRDAT", 7453, "vom", 50},
};

// A heading row has a null definition, so here it reads as empty texts; an empty key gives the
// same result.
std::string ShownText(const CMatDef* definition, const std::string& key) {
  return definition && !key.empty() ? definition->GetShownText(key) : std::string();
}

}  // namespace

CMaterialListCtrl::CMaterialListCtrl(QWidget* parent) : CPersListCtrl(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(header(), &QHeaderView::sectionClicked, this, &CMaterialListCtrl::OnColumnClick);
}

CMaterialListCtrl::~CMaterialListCtrl() = default;

const char* CMaterialListCtrl::ColumnKey(int column) {
  // An index outside 0..9 gives "" rather than reading past the table.
  return column >= 0 && column < kColumnCount ? kColumns[column].key : "";
}

void CMaterialListCtrl::InitColumns() {
  for (int c = 0; c < kColumnCount; ++c) {
    const Column& column = kColumns[c];
    // A textId of 0 takes the heading as it stands; only the ID column does this.
    InsertColumn(c, column.textId ? TranslateString(column.textId, column.heading) : column.heading, column.width);
  }
}

// Columns from 1 on take the definition's value, and column 0 stays empty. The tooltip repeats the
// full text for cells that are too narrow. A null definition gives a row of empty texts with data
// 0, exactly like a heading row.
int CMaterialListCtrl::InsertMatDef(int index, CMatDef* definition) {
  const int row = InsertItem(index, "");
  for (int c = 1; c < kColumnCount; ++c) {
    const std::string key = kColumns[c].key;
    std::string text = definition ? definition->GetValue(key) : std::string();
    // Only these two columns pass through MaterialTermText, so the list shows, and later sorts by,
    // the converted term rather than the stored value.
    if (key == "SPEZ_1" || key == "SPEZ_3") text = MaterialTermText(text);
    SetItemText(row, c, text);
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setToolTip(c, QString::fromStdString(text));
    if (definition) definition->SetShownText(kColumns[c].key, text);
  }
  // The list does not own the definition; MatDefAt casts this value back.
  SetItemData(row, reinterpret_cast<quintptr>(definition));
  return row;
}

int CMaterialListCtrl::InsertTextRow(int index, const std::string& text) {
  const int row = InsertItem(index, "");
  SetItemText(row, 1, text);
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setToolTip(1, QString::fromStdString(text));
  // Data 0 marks a heading: MatDefAt gives null for it, and the sort compares it as empty texts.
  SetItemData(row, 0);
  return row;
}

void CMaterialListCtrl::ShowNamesApart() {
  namesApart_ = true;
  WidenNameColumn();
}

void CMaterialListCtrl::showEvent(QShowEvent* event) {
  CPersListCtrl::showEvent(event);
  if (namesApart_) WidenNameColumn();
}

void CMaterialListCtrl::changeEvent(QEvent* event) {
  CPersListCtrl::changeEvent(event);
  if (namesApart_ && event->type() == QEvent::FontChange) WidenNameColumn();
}

// Only rows with a definition count, so heading texts never widen the column. Widths are measured
// in the view's item font.
void CMaterialListCtrl::WidenNameColumn() {
  constexpr int kName = 1;
  std::vector<QString> names;
  for (int row = 0; row < GetItemCount(); ++row)
    if (MatDefAt(row)) names.push_back(topLevelItem(row)->text(kName));
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QFontMetrics metrics(option.font);
  int needed = 0;
  for (const QString& shown : TextsTellingApart(std::move(names)))
    needed = std::max(needed, metrics.horizontalAdvance(shown));
  // The cell's own margins around its text.
  needed += 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
  // The column is only ever widened, so a wider width the user chose is kept.
  if (needed > GetColumnWidth(kName)) SetColumnWidth(kName, needed);
}

CMatDef* CMaterialListCtrl::MatDefAt(int row) const { return reinterpret_cast<CMatDef*>(GetItemData(row)); }

CMatDef* CMaterialListCtrl::GetSelectedMatDef() const {
  const std::vector<int> rows = SelectedRows();
  // SelectedRows is sorted, so this is the lowest selected row.
  return rows.empty() ? nullptr : MatDefAt(rows.front());
}

std::array<int, CMaterialListCtrl::kColumnCount>& CMaterialListCtrl::Directions() {
  // A function-local static: one array for all material lists. It starts zeroed, meaning no column
  // has been sorted yet.
  static std::array<int, kColumnCount> directions{};
  return directions;
}

int CMaterialListCtrl::SortDirection(int column) {
  return column >= 0 && column < kColumnCount ? Directions()[static_cast<size_t>(column)] : 0;
}

void CMaterialListCtrl::ResetSortDirections() { Directions().fill(0); }

int CMaterialListCtrl::CompareMatDefs(const CMatDef* a, const CMatDef* b, int value) {
  // For example, 103 decodes to column 3 ascending and 3 to column 3 descending. Column 0, or any
  // column outside the table, gives 0, so stable_sort leaves those rows in their order.
  const int column = value % kAscending;
  const std::string key = column >= 1 && column < kColumnCount ? kColumns[column].key : "";
  if (key.empty()) return 0;
  const int order = value >= kAscending ? StrCompareNoCase(ShownText(a, key), ShownText(b, key))
                                        : StrCompareNoCase(ShownText(b, key), ShownText(a, key));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void CMaterialListCtrl::OnColumnClick(int column) {
  if (column < 0 || column >= kColumnCount) return;
  int& direction = Directions()[static_cast<size_t>(column)];
  // From 0 (none yet or descending) to 100 (ascending) and back, so the first click on a column
  // sorts it ascending.
  direction = direction == 0 ? kAscending : 0;
  const int value = column + direction;
  // The value is captured by copy. Row data 0 arrives as a null CMatDef*, which ShownText turns
  // into empty texts.
  SortRows([value](quintptr a, quintptr b) {
    return CompareMatDefs(reinterpret_cast<const CMatDef*>(a), reinterpret_cast<const CMatDef*>(b), value) < 0;
  });
}
