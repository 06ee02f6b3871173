#include "services/waitwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

CMomentBitteDlg::CMomentBitteDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  frame->setLineWidth(2);
  auto* text = new QLabel("Moment bitte!", frame);
  platform::SetControlId(text, kTextId);
  text->setAlignment(Qt::AlignCenter);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(24, 10, 24, 10);
  inner->addWidget(text);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  setMinimumSize(200, 40);
}

CMomentBitteDlg::~CMomentBitteDlg() = default;

bool CMomentBitteDlg::Create() {
  // Laid out now, shown later.
  adjustSize();
  return true;
}

void CMomentBitteDlg::ShowNow() {
  show();
  raise();
  // The window system puts the window on the screen only when it has
  // answered the showing, and the caller processes no events until its work
  // is done: that answer is waited for here (a few milliseconds, at most half
  // a second). Nothing else happens meanwhile: no input, no timers, no
  // sockets, so that no command starts in the middle of the work.
  constexpr qint64 kMostMs = 500;
  QElapsedTimer waited;
  waited.start();
  while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kMostMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers,
                                    10);
  repaint();
}

void CMomentBitteDlg::showEvent(QShowEvent* event) {
  CpvDialog::showEvent(event);
  // Centred over the owner, else on the screen.
  QRect area;
  if (parentWidget()) area = parentWidget()->window()->geometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->geometry();
  if (!area.isEmpty())
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
