/*
 * Lists the plants of a PlantSelection in a five-column tree whose first column, the plant key, is
 * hidden. Every change goes into the selection first: moving a row, sorting by a column, returning
 * to the own order or choosing a data folder. Refill then rebuilds the whole list from the
 * selection, gives each row a "..." button in its folder cell and chains the Tab order again. OK
 * is enabled only while the selection says the selected row can be opened. OnOK refuses a plant
 * whose folder is shared, absent or refused before asking the selection to open it.
 * RunPlantSelection loads the selection, runs the dialog, saves the selection whatever the answer,
 * and copies an opened plant's values into the application.
 */
#include "shell/start/werkauswahldlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "i18n/translation.h"
#include "platform/datetime.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/uiseam.h"
#include "platform/widgetcolors.h"
#include "records/strutil.h"
#include "services/pravikapp.h"
#include "shell/start/folderaccess.h"

namespace {

constexpr int kListId = 101;
constexpr int kUpId = 1482;
constexpr int kDownId = 1483;
constexpr int kOwnOrderId = 1484;
constexpr int kFolderColumn = 4;
constexpr int kButtonWidth = 20;
// Column 0 is the hidden key column, hence width 0; FitColumns also uses these widths as the least
// width of the name, operator and date columns and as the room kept for the folder column.
constexpr int kColumnWidths[] = {0, 200, 180, 120, 300};
constexpr int kListMinimumWidth = 820;
// Shown in red in the folder cell of a plant that has no data folder yet.
std::string NoFolderHint() { return TranslateString(66023, " <-- bitte Datenpfad wählen"); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The "..." button: 20 pixels, or as wide as its caption needs in a large font.
int FolderButtonWidth(const QFontMetrics& metrics) {
  // For example, a caption 30 pixels wide gives a 36-pixel button, while a caption of 10 pixels
  // keeps the 20-pixel minimum.
  return std::max(kButtonWidth, metrics.horizontalAdvance(QStringLiteral("...")) + 6);
}

// The folder cell: its "..." button (a widget of its own) at the left, the
// folder after it (or the red hint when there is none).
class FolderCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text starts after the button width plus a 5-pixel gap, so the button widget laid over the
  // cell does not hide it: a 20-pixel button moves the text 25 pixels to the right.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem rest(option);
    rest.rect.setLeft(option.rect.left() + FolderButtonWidth(option.fontMetrics) + 5);
    QStyledItemDelegate::paint(painter, rest, index);
  }
};

// The "..." button of a folder cell, drawn as the list draws it: a grey face
// with light and dark edges. It is a Tab stop; Enter and Space press it.
class FolderButton : public QPushButton {
 public:
  explicit FolderButton(QWidget* parent = nullptr) : QPushButton(QStringLiteral("..."), parent) {
    // An auto-default button becomes the dialog's default while it has the focus, so Enter presses
    // the focused "..." button and not OK.
    setAutoDefault(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect();
    // The face turns darker while the button is held down.
    const QColor face = isDown() ? QColor(170, 170, 170) : QColor(191, 191, 191);
    painter.fillRect(r, face);
    painter.setPen(QColor(239, 239, 239));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(QColor(31, 31, 31));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter, text());
    // The frame is drawn only after the focus has moved by keyboard, one pixel inside the edges,
    // so that a mouse click leaves no frame.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
      platform::DrawFocusFrame(painter, *this, r.adjusted(1, 1, -1, -1), face);
  }
};

// A plant whose data folder is another plant's: not opened, both plants
// named, and where the administrator gives each its own folder.
void TellSharedPlantFolder(const WERKDATEN& plant, const WERKDATEN& other, const PlantSelection& selection) {
  std::string text = TranslateString(68400,
                                     "Das Werk \"%1\" wird nicht geöffnet: sein Datenordner\n%2\nist derselbe Ordner "
                                     "wie der Datenordner des Werks \"%3\"\n%4\nZwei Werke in einem Ordner "
                                     "schrieben ihre Prüfungen in dieselbe Datei data.db.\nJedes Werk braucht seinen "
                                     "eigenen Datenordner. Der Administrator trägt ihn in die erste Zeile von\n%5\n"
                                     "oder\n%6\nein (README, Abschnitt \"What each user may change\").\nNichts wurde "
                                     "geändert. Wählen Sie ein anderes Werk oder brechen Sie ab.");
  StrReplace(text, "%1", plant.plantName);
  StrReplace(text, "%3", other.plantName);
  StrReplace(text, "%5", selection.PlantFolderFile(plant.plantKey).string());
  StrReplace(text, "%6", selection.PlantFolderFile(other.plantKey).string());
  // Last: a path may hold "%".
  StrReplace(text, "%2", plant.dataFolder);
  StrReplace(text, "%4", other.dataFolder);
  platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
}

}  // namespace

CWerkauswahlDlg::CWerkauswahlDlg(PlantSelection& selection, QWidget* parent)
    : CpvDialog(538, parent), selection_(selection) {
  setWindowTitle(QStringLiteral("Werkauswahl"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  // The id lets the dialog address the control by number later, as EnableItem and GetDlgItem do
  // with the button ids.
  platform::SetControlId(list_, kListId);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({QString(), Q(TranslateString(66019, "Werk (Nr.)")), Q(TranslateString(66020, "Betreiber (Nr.)")),
                          Q(TranslateString(66021, "letzter Aufruf")), Q(TranslateString(66022, "Datenpfad"))});
  for (int c = 0; c < 5; ++c) list_->setColumnWidth(c, kColumnWidths[c]);
  list_->setColumnHidden(0, true);
  list_->header()->setSectionsClickable(true);
  // A header click does not sort the tree itself: OnColumnClickPlantList has the selection sort
  // its rows and then rebuilds the list, so no sort arrow is shown.
  list_->header()->setSortIndicatorShown(false);
  list_->setItemDelegateForColumn(kFolderColumn, new FolderCellDelegate(list_));
  list_->setMinimumWidth(kListMinimumWidth);
  // Rows black on white on every desktop: the red hint of a plant without a
  // data folder and the grey "..." buttons are made for a white row.
  QPalette rows = list_->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    rows.setColor(group, QPalette::Base, Qt::white);
    rows.setColor(group, QPalette::AlternateBase, Qt::white);
    rows.setColor(group, QPalette::Text, Qt::black);
  }
  list_->setPalette(rows);
  layout->addWidget(list_);

  auto* buttons = new QHBoxLayout;
  // Captures the button layout by reference, so it may only be called inside the constructor.
  auto button = [&](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    platform::SetControlId(b, id);
    buttons->addWidget(b);
    return b;
  };
  auto* up = button(kUpId, "&rauf");
  auto* down = button(kDownId, "r&unter");
  auto* own = button(kOwnOrderId, "&eigene Sortierung");
  buttons->addStretch();
  // The translated text is a temporary whose c_str stays valid to the end of this statement, and
  // fromUtf8 copies it before then.
  button(platform::IDOK, TranslateString(66018, "Gewähltes Werk öffnen").c_str());
  button(platform::IDCANCEL, "Abbrechen");
  layout->addLayout(buttons);

  connect(up, &QPushButton::clicked, this, [this] { OnBnClickedUp(); });
  connect(down, &QPushButton::clicked, this, [this] { OnBnClickedDown(); });
  connect(own, &QPushButton::clicked, this, [this] { OnBnClickedOwnOrder(); });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
  // A double click opens the plant just as OK does, with the same checks.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { OnOK(); });
  connect(list_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { OnColumnClickPlantList(column); });
  // Key presses in the list reach eventFilter first.
  list_->installEventFilter(this);
}

bool CWerkauswahlDlg::eventFilter(QObject* watched, QEvent* event) {
  // Other objects and every event other than a key press go to the base class unchanged.
  if (watched != list_ || event->type() != QEvent::KeyPress) return CpvDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    OnOK();
    return true;
  }
  // As in a list view: the keys move the selection with the focus, and the
  // first one selects the row that has only the focus frame.
  const int count = list_->topLevelItemCount();
  const int current = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  // The row height is taken from the first row; max(1, …) keeps the next division from dividing by
  // zero when the rows have no height, as in an empty list.
  const int rowHeight = std::max(1, list_->visualItemRect(list_->topLevelItem(0)).height());
  // One page is the number of visible rows minus one, at least one: a viewport 200 pixels high
  // with 20-pixel rows gives 9.
  const int page = std::max(1, list_->viewport()->height() / rowHeight - 1);
  // Every key handled below replaces this value; any other key leaves through the default branch.
  int target = -2;
  switch (key) {
    case Qt::Key_Up: target = current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_PageUp: target = current - page; break;
    case Qt::Key_PageDown: target = current + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: return CpvDialog::eventFilter(watched, event);
  }
  // With no rows the key is used up, and nothing is selected.
  if (count == 0) return true;
  // For example, with the focus frame on row 3 and nothing selected, Down selects row 3, not row
  // 4.
  if (current >= 0 && SelectedRow() < 0 && key != Qt::Key_Home && key != Qt::Key_End) target = current;
  // The clamp keeps the target inside the list: from row 2, PageUp with a page of 9 gives -7 and
  // selects row 0; with no current row, Up gives -2 and also selects row 0.
  SelectRow(std::clamp(target, 0, count - 1));
  list_->scrollToItem(list_->currentItem());
  return true;
}

CWerkauswahlDlg::~CWerkauswahlDlg() = default;

bool CWerkauswahlDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  EnableItem(platform::IDOK, false);
  // Up and down work only in the own order; the own-order button is enabled only while the rows
  // are sorted by a column.
  EnableItem(kOwnOrderId, !selection_.OwnOrder());
  EnableItem(kUpId, selection_.OwnOrder());
  EnableItem(kDownId, selection_.OwnOrder());
  // The first plant is chosen, so that Enter opens it at once.
  Refill(0);
  // Runs after Refill, so that the columns have texts to be fitted to.
  FitColumns();
  return true;
}

void CWerkauswahlDlg::Refill(int selectRow) {
  // While the list is cleared and refilled, itemSelectionChanged is blocked; the OK button is
  // brought up to date once, at the end.
  const QSignalBlocker block(list_);
  list_->clear();
  // Row i of the list is row i of selection_.Rows(); every other method relies on this when it
  // indexes Rows() with a list row.
  for (const WERKDATEN& plant : selection_.Rows()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, Q(plant.plantKey));
    item->setText(1, Q(plant.plantName + " (" + plant.plantNumber + ")"));
    item->setText(2, Q(plant.operatorName + " (" + plant.operatorNumber + ")"));
    item->setText(3, Q(FormatLastLaunch(plant.lastLaunch)));
    if (plant.dataFolder.empty()) {
      item->setText(kFolderColumn, Q(NoFolderHint()));
      item->setForeground(kFolderColumn, QColor(255, 0, 0));
    } else {
      item->setText(kFolderColumn, Q(plant.dataFolder));
    }
  }
  // A row of -1, or one beyond the list, leaves no row selected.
  if (selectRow >= 0 && selectRow < list_->topLevelItemCount()) {
    list_->setCurrentItem(list_->topLevelItem(selectRow));
    list_->topLevelItem(selectRow)->setSelected(true);
  }
  // Tab goes from the list through the rows' "..." buttons to the buttons below.
  std::vector<QWidget*> tabOrder{list_};
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    // Each refill makes new buttons, because clearing the list removed the old rows.
    auto* folder = new FolderButton;
    // The row as tall as the button, so that the button is not cut at its bottom.
    const QSize button(FolderButtonWidth(list_->fontMetrics()), list_->fontMetrics().height() + 4);
    folder->setFixedSize(button);
    item->setSizeHint(kFolderColumn, QSize(button.width(), button.height()));
    connect(folder, &QPushButton::clicked, this, [this, item] {
      // The row is looked up when the button is clicked. OnFolderButton refills the list, which
      // deletes this item, so only the row number is used after that call.
      const int clicked = list_->indexOfTopLevelItem(item);
      SelectRow(clicked);
      OnFolderButton(clicked);
      // The rows are new: the keyboard stays on the row's button.
      if (QWidget* again = list_->itemWidget(list_->topLevelItem(clicked), kFolderColumn)) again->setFocus();
    });
    list_->setItemWidget(item, kFolderColumn, folder);
    tabOrder.push_back(folder);
  }
  // The Tab chain ends at the up button, after the last row's "..." button.
  tabOrder.push_back(GetDlgItem(kUpId));
  platform::ChainTabOrder(tabOrder);
  // The OK button is updated here because the signal blocker kept selection changes from doing it.
  OnItemChanged();
}

void CWerkauswahlDlg::FitColumns() {
  // Names and numbers are shown whole; the folder column takes the rest.
  int width = 0;
  for (int column = 1; column < kFolderColumn; ++column) {
    list_->resizeColumnToContents(column);
    // For example, a name column whose text needs 150 pixels gets 162 and is then raised to 200;
    // one that needs 250 pixels gets 262.
    list_->setColumnWidth(column, std::max(kColumnWidths[column], list_->columnWidth(column) + 12));
    width += list_->columnWidth(column);
  }
  // Room for the frame on both sides and for a vertical scroll bar.
  const int frame = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
  // The least width of the list holds the three fitted columns, 300 pixels for the folder column
  // and the frame, and is never below 820.
  list_->setMinimumWidth(std::max(kListMinimumWidth, width + kColumnWidths[kFolderColumn] + frame));
}

std::string CWerkauswahlDlg::SelectedKey() const {
  const int row = SelectedRow();
  // The list row indexes selection_.Rows() directly; -1 gives an empty key.
  return row < 0 ? std::string() : selection_.Rows()[static_cast<size_t>(row)].plantKey;
}

void CWerkauswahlDlg::RefillKeepingSelection(const std::string& selectedKey) {
  int row = -1;
  // An empty key matches no row, and then nothing is selected after the refill.
  for (size_t i = 0; i < selection_.Rows().size(); ++i)
    if (!selectedKey.empty() && selection_.Rows()[i].plantKey == selectedKey) row = static_cast<int>(i);
  Refill(row);
}

int CWerkauswahlDlg::SelectedRow() const {
  const auto items = list_->selectedItems();
  // The list allows single selection only, so the first selected item is the only one.
  return items.isEmpty() ? -1 : list_->indexOfTopLevelItem(items.front());
}

void CWerkauswahlDlg::SelectRow(int row) {
  // Cleared first, so that -1 or a row beyond the list leaves nothing selected.
  list_->clearSelection();
  if (row >= 0 && row < list_->topLevelItemCount()) {
    list_->setCurrentItem(list_->topLevelItem(row));
    list_->topLevelItem(row)->setSelected(true);
  }
}

// CanOpen also receives -1 when no row is selected.
void CWerkauswahlDlg::OnItemChanged() { EnableItem(platform::IDOK, selection_.CanOpen(SelectedRow())); }

void CWerkauswahlDlg::OnBnClickedUp() {
  const int row = SelectedRow();
  // The top row, or no selection, has nothing to move above.
  if (row <= 0) return;
  selection_.SwapRows(row - 1, row);
  // The selection follows the moved plant: when row 3 is swapped with row 2, row 2 is selected
  // afterwards.
  Refill(row - 1);
}

void CWerkauswahlDlg::OnBnClickedDown() {
  const int row = SelectedRow();
  if (row < 0 || row + 1 >= static_cast<int>(selection_.Rows().size())) return;
  selection_.SwapRows(row, row + 1);
  Refill(row + 1);
}

void CWerkauswahlDlg::OnBnClickedOwnOrder() {
  // The key is taken before the rows are reordered, because the selected plant's row number
  // changes with the order.
  const std::string selected = SelectedKey();
  selection_.RestoreOwnOrder();
  EnableItem(kOwnOrderId, false);
  EnableItem(kUpId, true);
  EnableItem(kDownId, true);
  RefillKeepingSelection(selected);
}

void CWerkauswahlDlg::OnColumnClickPlantList(int column) {
  const std::string selected = SelectedKey();
  // A column sort ends the own order, so up and down are disabled until the own order is restored.
  selection_.SortByColumn(column);
  EnableItem(kOwnOrderId, true);
  EnableItem(kUpId, false);
  EnableItem(kDownId, false);
  RefillKeepingSelection(selected);
}

void CWerkauswahlDlg::OnFolderButton(int row) {
  // Guards against a row that no longer exists in the selection.
  if (row < 0 || row >= static_cast<int>(selection_.Rows().size())) return;
  // Where only the administrator can give the plant a folder, the user is told before choosing one.
  if (PlantFolderNeedsAdministrator(selection_.ProgramFolder(), selection_.Rows()[row].plantKey)) {
    platform::ShowMessageBox(PlantFolderAdministratorText(selection_.ProgramFolder(), selection_.Rows()[row].plantName),
                             platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  const std::string current = selection_.Rows()[row].dataFolder;
  const auto chosen = platform::ChooseFolder(
      {.title = TranslateString(66024, "Bitte Datenverzeichnis auswählen:"),
       .start = current.empty() ? selection_.LastChosenFolder() : current});
  // A cancelled choice changes nothing, and the list is not refilled.
  if (!chosen) return;
  const std::string folder = chosen->string();
  switch (selection_.SetDataFolder(row, folder)) {
    case PlantSelection::FolderResult::UsedByOther:
      platform::ShowMessageBox(TranslateString(66025, "Der Pfad ...") + "\n" + folder + "\n" +
                                   TranslateString(66026, "... wird bereits von einem anderen Werk genutzt.\nBitte "
                                                          "wählen Sie einen anderen Pfad aus!"),
                               platform::MB_OK | platform::MB_ICONSTOP);
      break;
    case PlantSelection::FolderResult::WriteFailed:
      platform::ShowMessageBox(TranslateString(7303, "Die Datei kann nicht geschrieben werden:") + "\n" +
                                   selection_.PlantFolderFile(selection_.Rows()[row].plantKey).string(),
                               platform::MB_OK | platform::MB_ICONSTOP);
      break;
    case PlantSelection::FolderResult::NeedsAdministrator:
      platform::ShowMessageBox(
          PlantFolderAdministratorText(selection_.ProgramFolder(), selection_.Rows()[row].plantName),
          platform::MB_OK | platform::MB_ICONWARNING);
      break;
    case PlantSelection::FolderResult::Changed:
    case PlantSelection::FolderResult::Unchanged:
      break;
  }
  // Refilled in every case, so the cell shows the folder that is now set, or the hint, and the row
  // stays selected.
  Refill(row);
}

void CWerkauswahlDlg::OnOK() {
  const int row = SelectedRow();
  // Enter and a double click arrive here even while OK is disabled, so the row is checked again.
  if (!selection_.CanOpen(row)) return;
  // A plant whose data folder this user may not work in, or that is not
  // there, is neither opened nor recorded as opened, and no other plant's
  // folder stands in for it; the dialog stays for another plant.
  const WERKDATEN& plant = selection_.Rows()[row];
  // The shared folder is checked first, so that both plants are named before any other refusal is
  // shown.
  if (const int other = selection_.RowSharingFolder(row); other >= 0) {
    TellSharedPlantFolder(plant, selection_.Rows()[static_cast<size_t>(other)], selection_);
    return;
  }
  // Each Tell call returns true when it has told the user why the plant cannot be opened; the
  // dialog then stays open.
  if (TellPlantFolderAbsence(plant.plantName, plant.dataFolder)) return;
  if (TellDataFolderRefusal(plant.dataFolder, false)) return;
  // The time of opening, to the minute, as YYYYMMDDhhmm.
  const std::string now = platform::FormatLocalTime("%Y%m%d%H%M");
  switch (selection_.Open(row, now)) {
    case PlantSelection::OpenResult::Opened:
      // Recorded before the dialog closes, because RunPlantSelection reads it afterwards through
      // OpenedPlant.
      opened_ = row;
      CpvDialog::OnOK();
      return;
    case PlantSelection::OpenResult::WriteFailed:
      platform::ShowMessageBox(TranslateString(7304, "Das Werk kann nicht geöffnet werden. Die Datei") + "\n" +
                                   selection_.DataFolderState().Target().string() + "\n" +
                                   TranslateString(7305, "oder die Datenpfad-Datei des Werks kann nicht "
                                                         "geschrieben werden."),
                               platform::MB_OK | platform::MB_ICONSTOP);
      return;
    // Nothing is told here, and the dialog stays open.
    case PlantSelection::OpenResult::NotOpenable:
      return;
  }
}

PlantSelectionResult RunPlantSelection(CPravikWinApp& app, const std::filesystem::path& programFolder) {
  PlantSelection selection(programFolder);
  // A failed load means there are no plants or the list was refused; a message appears only when
  // there is a refusal text to show.
  if (!selection.Load()) {
    if (!selection.ListRefusal().empty())
      platform::ShowMessageBox(selection.ListRefusal() + "\n\n" +
                                   TranslateString(64904,
                                                   "Das Programm startet ohne Werkauswahl mit dem zuletzt geöffneten "
                                                   "Datenordner; neue Prüfnummern können erst angelegt werden, wenn "
                                                   "die Datei lesbar ist."),
                               platform::MB_OK | platform::MB_ICONWARNING);
    return PlantSelectionResult::NoPlants;
  }
  CWerkauswahlDlg dlg(selection);
  const int answer = dlg.DoModal();
  // The selection is saved after every run of the dialog, including a cancel; a failed save is
  // only warned about and does not change the result.
  if (!selection.SaveOnClose())
    platform::ShowMessageBox(TranslateString(7303, "Die Datei kann nicht geschrieben werden:") + "\n" +
                                 selection.ConfigMapState().Target().string(),
                             platform::MB_OK | platform::MB_ICONWARNING);
  // Closing the dialog without opening a plant counts as cancelled.
  if (answer != platform::IDOK || dlg.OpenedPlant() < 0) return PlantSelectionResult::Cancelled;
  const WERKDATEN& plant = selection.Rows()[dlg.OpenedPlant()];
  // The opened plant's values go into the application's identity and into the plant part of its
  // settings.
  app.PlantIdentity = {plant.operatorNumber, plant.operatorName, plant.plantNumber, plant.plantName, plant.plantKey};
  app.m_Settings.m_Plant.operatorNumber = plant.operatorNumber;
  app.m_Settings.m_Plant.operatorName = plant.operatorName;
  app.m_Settings.m_Plant.plantNumber = plant.plantNumber;
  app.m_Settings.m_Plant.plantName = plant.plantName;
  return PlantSelectionResult::Opened;
}
