#pragma once
// The keys of the program's report lists as the desktop's lists take them,
// for a list whose rows are selected whole:
//
//   void MyList::keyPressEvent(QKeyEvent* event) {
//     if (listkeys::SelectFirstRowFromNothing(*this, *event)) return;
//     QTreeWidget::keyPressEvent(event);
//     if (listkeys::IsPlainMove(*event)) listkeys::MarkOnlyTheCurrentRow(*this);
//   }
//
// - Down (or Up) in a list where nothing is selected selects the first row,
//   not the row after the one the list put its focus on unseen.
// - A move without Shift or Ctrl leaves the current row the only one marked,
//   as a click on it does: also where the focus stays (Home on the first row).
class QAbstractItemView;
class QKeyEvent;

namespace listkeys {

// Up or Down without Shift or Ctrl in a list with rows and no selected row:
// the first row becomes the current and the only selected one; true then
// (the key is taken).
bool SelectFirstRowFromNothing(QAbstractItemView& list, const QKeyEvent& event);

// Up, Down, Page Up, Page Down, Home or End without Shift or Ctrl.
bool IsPlainMove(const QKeyEvent& event);

// The current row becomes the only selected one (nothing when there is none).
void MarkOnlyTheCurrentRow(QAbstractItemView& list);

}  // namespace listkeys
