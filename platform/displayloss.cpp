#include "platform/displayloss.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <cstdio>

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
  // Only the UI thread may touch the records; Qt finds the broken
  // connection there (the event reader thread only stops).
  if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  // Once: the shutdown may meet the broken connection again.
  std::function<void()> handler = std::move(*lostHandler);
  *lostHandler = nullptr;
  handler();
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
