#include "platform/displayloss.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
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

}  // namespace platform
