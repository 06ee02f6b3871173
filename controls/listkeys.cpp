/*
 * Key handling a list view calls around its base key handler, for lists that select whole rows.
 * SelectFirstRowFromNothing runs before the base handler and, when it returns true, replaces it.
 * IsPlainMove and MarkOnlyTheCurrentRow run after it, so that a plain move leaves just the current
 * row selected.
 */
#include "controls/listkeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QItemSelectionModel>

namespace listkeys {
namespace {

bool WithoutShiftOrCtrl(const QKeyEvent& event) {
  // Alt also disqualifies a key, despite the name.
  return !(event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

bool SelectFirstRowFromNothing(QAbstractItemView& list, const QKeyEvent& event) {
  if ((event.key() != Qt::Key_Down && event.key() != Qt::Key_Up) || !WithoutShiftOrCtrl(event)) return false;
  QAbstractItemModel* model = list.model();
  QItemSelectionModel* selection = list.selectionModel();
  // Any of these returns false, so the base handler takes the key as usual.
  if (!model || !selection || list.selectionMode() == QAbstractItemView::NoSelection ||
      model->rowCount(list.rootIndex()) == 0 || selection->hasSelection())
    return false;
  const QModelIndex current = list.currentIndex();
  // Keeps the column of the current cell, or column 0 when there is none.
  const QModelIndex first = model->index(0, current.isValid() ? current.column() : 0, list.rootIndex());
  selection->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list.scrollTo(first);
  return true;
}

bool IsPlainMove(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return WithoutShiftOrCtrl(event);
    default: return false;
  }
}

void MarkOnlyTheCurrentRow(QAbstractItemView& list) {
  QItemSelectionModel* selection = list.selectionModel();
  const QModelIndex current = list.currentIndex();
  if (!selection || !current.isValid() || list.selectionMode() == QAbstractItemView::NoSelection) return;
  // As a click: the row is also where Shift extends from.
  list.setCurrentIndex(current);
  const QModelIndexList rows = selection->selectedRows();
  // The current row is already the only one selected, so the selection stays untouched.
  if (rows.size() == 1 && rows.front().row() == current.row()) return;
  selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace listkeys
