/*
 * Routes every dialog, message box, picker and popup menu through a replaceable UiSeam, with
 * QtSeam as the default whenever no other seam is installed. On the offscreen platform each QtSeam
 * picker writes a line to stderr and returns its cancel or empty result instead of waiting for
 * input that cannot come. ChooseFile, ChooseFolder and ChooseColor hold a FocusReturn, so the
 * window that was active before the picker is activated again afterwards. DialogOwner parents the
 * Qt dialogs to the visible modal widget or the active window. QtFileFilter turns
 * "description|patterns" pairs into Qt's ";;" filter form.
 */
#include "platform/uiseam.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <cstdio>

#include "platform/dialog.h"

namespace platform {

MessageBoxHandler* QtMessageBoxHandlerInstance();  // messagebox_qt.cpp

namespace {

// Null stands for the Qt seam: SetUiSeam stores null when it is given QtUi itself, and CurrentUi
// falls back to QtUi.
UiSeam* g_seam = nullptr;

// On the offscreen platform nobody can answer a window: say so and cancel.
bool NobodyCanAnswer(const char* what) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return false;
  std::fprintf(stderr, "pravik: %s not shown on the offscreen platform (no scripted UI installed)\n", what);
  return true;
}

QString ToQString(const std::string& s) { return QString::fromStdString(s); }
QString ToQString(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

class QtSeam : public UiSeam {
 public:
  // InitDialog may already end the dialog; its result is then returned without exec. A dialog
  // closed without EndDialog counts as IDCANCEL.
  int ShowModal(Dialog& dialog) override {
    dialog.InitDialog();
    if (dialog.ended()) return dialog.end_result();
    // EndDialog is called so that the dialog's own state agrees with the IDCANCEL returned.
    if (NobodyCanAnswer("modal dialog")) {
      dialog.EndDialog(IDCANCEL);
      return IDCANCEL;
    }
    dialog.exec();
    return dialog.ended() ? dialog.end_result() : IDCANCEL;
  }

  int ShowMessageBox(const MessageBoxRequest& request) override {
    return QtMessageBoxHandlerInstance()->Show(request);
  }

  std::optional<std::filesystem::path> ShowFileDialog(const FileDialogRequest& request) override {
    if (NobodyCanAnswer("file dialog")) return std::nullopt;
    QFileDialog dialog(DialogOwner(), ToQString(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.folder.empty()) dialog.setDirectory(ToQString(request.folder));
    if (!request.file_name.empty()) dialog.selectFile(ToQString(request.file_name));
    if (!request.filter.empty()) dialog.setNameFilter(QtFileFilter(request.filter));
    if (!request.default_extension.empty()) dialog.setDefaultSuffix(ToQString(request.default_extension));
    // Qt's option is the inverse of the request: overwrite_prompt true clears
    // DontConfirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
    // Both file modes select a single file, so only the first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
  }

  std::optional<std::filesystem::path> ShowFolderDialog(const FolderDialogRequest& request) override {
    if (NobodyCanAnswer("folder dialog")) return std::nullopt;
    QString folder = QFileDialog::getExistingDirectory(DialogOwner(), ToQString(request.title), ToQString(request.start));
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdString());
  }

  std::optional<ColorRef> ShowColorDialog(ColorRef initial) override {
    if (NobodyCanAnswer("colour dialog")) return std::nullopt;
    QColor chosen = QColorDialog::getColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), DialogOwner());
    if (!chosen.isValid()) return std::nullopt;
    return RGB(chosen.red(), chosen.green(), chosen.blue());
  }

  bool ShowPrintDialog(const PrintDialogRequest& request) override {
    // A missing printer returns false before the platform is checked, so it prints nothing to
    // stderr.
    if (!request.printer || NobodyCanAnswer("print dialog")) return false;
    QPrintDialog dialog(request.printer, DialogOwner());
    if (request.setup) {
      ShapeAsPrinterSetup(dialog, request);
    } else {
      // Without the PrintPageRange option the from/to range set by setMinMax could not be chosen
      // in the dialog.
      dialog.setMinMax(request.min_page, request.max_page);
      dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return dialog.exec() == QDialog::Accepted;
  }

  void ShowPrintPreview(QPrintPreviewDialog& preview) override {
    if (NobodyCanAnswer("print preview")) return;
    preview.exec();
  }

  int ShowPopupMenu(const PopupMenuRequest& request) override {
    if (NobodyCanAnswer("popup menu")) return 0;
    QMenu menu(DialogOwner());
    for (const PopupMenuItem& item : request.items) {
      // Id 0 marks a separator, and 0 is also the result when the menu is dismissed, so no item
      // can be chosen with id 0.
      if (item.id == 0) {
        menu.addSeparator();
        continue;
      }
      QAction* action = menu.addAction(ToQString(item.text));
      action->setData(item.id);
      action->setEnabled(item.enabled);
    }
    QAction* chosen = menu.exec(request.position);
    return chosen ? chosen->data().toInt() : 0;
  }
};

}  // namespace

// setOptions replaces every option, leaving only the page size, which shapes the print dialog as a
// printer setup.
void ShapeAsPrinterSetup(QPrintDialog& dialog, const PrintDialogRequest& request) {
  // No page range, selection or file: what is set up here is the printer.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  dialog.setWindowTitle(ToQString(request.title));
  // The Ok button takes accept_text only when the dialog holds a QDialogButtonBox with one;
  // otherwise its label stays.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) accept->setText(ToQString(request.accept_text));
}

UiSeam& QtUi() {
  static QtSeam seam;
  return seam;
}

UiSeam& CurrentUi() { return g_seam ? *g_seam : QtUi(); }

void SetUiSeam(UiSeam* seam) { g_seam = (seam == &QtUi()) ? nullptr : seam; }

std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) {
  FocusReturn back;
  return CurrentUi().ShowFileDialog(request);
}

std::optional<std::filesystem::path> ChooseFolder(const FolderDialogRequest& request) {
  FocusReturn back;
  return CurrentUi().ShowFolderDialog(request);
}

std::optional<ColorRef> ChooseColor(ColorRef initial) {
  FocusReturn back;
  return CurrentUi().ShowColorDialog(initial);
}

int TrackPopupMenu(const PopupMenuRequest& request) { return CurrentUi().ShowPopupMenu(request); }

// Parts are taken in pairs; an odd trailing part is skipped and a pair with both halves empty ends
// the list. Example: "Texte|*.txt;*.csv|Alle|*.*||" gives "Texte (*.txt *.csv);;Alle (*.*)". The
// pattern suffix is added unless the description already ends with it in its space-separated form.
QString QtFileFilter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    if (description.isEmpty() && patterns.isEmpty()) break;
    patterns.replace(u';', u' ');
    const QString suffix = "(" + patterns + ")";
    out << (description.endsWith(suffix) ? description : description + " " + suffix);
  }
  return out.join(";;");
}

namespace {

// The application, when it has windows (readers also run under a bare
// QCoreApplication, where qApp must not be taken for one).
QApplication* WidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace

QWidget* DialogOwner() {
  if (!WidgetApplication()) return nullptr;
  // A visible modal dialog wins over the active window, so a picker opened from a dialog stays
  // above that dialog.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  return QApplication::activeWindow();
}

// The window active now is remembered; without a widget application there is none to remember.
FocusReturn::FocusReturn() : window_(WidgetApplication() ? QApplication::activeWindow() : nullptr) {}

FocusReturn::~FocusReturn() {
  if (!window_ || !window_->isVisible()) return;
  const QWidget* active = QApplication::activeWindow();
  // Activation is left alone when the remembered window is already active or another visible
  // window has taken it, so focus is only taken back when it went nowhere.
  if (active == window_ || (active && active->isVisible())) return;
  window_->activateWindow();
}

}  // namespace platform
