#include "platform/displayloss.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

QtMessageHandler previous = nullptr;
std::function<void()>* lostHandler = nullptr;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previous) previous(type, context, message);
  else std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (type != QtWarningMsg || !lostHandler || !*lostHandler) return;
  const QByteArray text = message.toUtf8();
  if (!DisplayLossWatch::IsDisplayLoss(std::string_view(text.constData(), static_cast<size_t>(text.size())))) return;
  // Once: the shutdown may meet the broken connection again.
  std::function<void()> handler = std::move(*lostHandler);
  *lostHandler = nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    handler();
    return;
  }
  // Found by another thread (Wayland's event thread), which ends the process
  // when this returns: it waits while the UI thread runs the shutdown, for
  // half a minute at most (a UI thread that waits for the display itself
  // would never come to it).
  auto done = std::make_shared<QSemaphore>(0);
  QMetaObject::invokeMethod(
      app,
      [handler = std::move(handler), done] {
        handler();
        done->release();
      },
      Qt::QueuedConnection);
  done->tryAcquire(1, 30000);
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<void()> onLost) {
  lostHandler = new std::function<void()>(std::move(onLost));
  previous = qInstallMessageHandler(OnMessage);
}

DisplayLossWatch::~DisplayLossWatch() {
  qInstallMessageHandler(previous);
  previous = nullptr;
  delete lostHandler;
  lostHandler = nullptr;
}

bool DisplayLossWatch::IsDisplayLoss(std::string_view message) {
  for (const std::string_view start : {std::string_view("The X11 connection broke"),
                                       std::string_view("The Wayland connection broke"),
                                       std::string_view("The Wayland connection experienced a fatal error")})
    if (message.substr(0, start.size()) == start) return true;
  return false;
}

static_assert(sizeof(WindowLossWatch::DestroyNotify) == 32, "an X11 event is 32 bytes");

class WindowLossWatch::Filter : public QAbstractNativeEventFilter {
 public:
  Filter(QWidget* window, std::function<void()> onLost) : window_(window), onLost_(std::move(onLost)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t" || !onLost_ || !window_) return false;
    const auto* event = static_cast<const DestroyNotify*>(message);
    // The high bit marks an event another client sent.
    if ((event->responseType & 0x7f) != DestroyNotify{}.responseType) return false;
    // Qt destroys (and makes anew) a native window of its own accord, too:
    // then the widget holds another one, or none, by the time the event comes.
    if (!window_->testAttribute(Qt::WA_WState_Created) || window_->internalWinId() != event->window) return false;
    std::function<void()> lost = std::move(onLost_);
    onLost_ = nullptr;
    // After the event has been handled: the end may run loops of its own.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(lost));
    return false;
  }

 private:
  QPointer<QWidget> window_;
  std::function<void()> onLost_;
};

WindowLossWatch::WindowLossWatch(QWidget* window, std::function<void()> onLost)
    : filter_(std::make_unique<Filter>(window, std::move(onLost))) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(filter_.get());
}

WindowLossWatch::~WindowLossWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(filter_.get());
}

}  // namespace platform
