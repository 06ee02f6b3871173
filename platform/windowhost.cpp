/*
 * Rewrites the WM_CLIENT_MACHINE property of X11 windows, so that a host name with letters beyond
 * ASCII is stored in an encoding that window managers read as intended. WindowHostPropertyFor
 * decides from the host name's bytes what to write. KeepWindowHostNames runs once a
 * QGuiApplication exists on X11: it reads the host name and, when something is to be mended,
 * installs a WindowHostFilter on the application. The filter catches the creation of each native
 * window surface and writes the property through libxcb functions looked up at run time.
 */
#include "platform/windowhost.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QLibrary>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>

#include "platform/textcodec.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace platform {

WindowHostProperty WindowHostPropertyFor(std::string_view hostName) {
  // Pure ASCII reads the same as Latin-1 and as UTF-8, so such a name, and one that is not valid
  // UTF-8, is left as Qt writes it.
  const bool ascii =
      std::all_of(hostName.begin(), hostName.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
  if (ascii || !IsUtf8(hostName)) return {};
  const QString name = QString::fromUtf8(hostName.data(), static_cast<qsizetype>(hostName.size()));
  // When every code point is below 256 the name fits Latin-1: each two-byte UTF-8 letter becomes a
  // single byte, written as a STRING property.
  if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 256; }))
    return {WindowHostProperty::Type::kLatin1, name.toLatin1().toStdString()};
  // Any letter beyond Latin-1 keeps the UTF-8 bytes unchanged; Write then marks them with the
  // UTF8_STRING type.
  return {WindowHostProperty::Type::kUtf8, std::string(hostName)};
}

#if QT_CONFIG(xcb)

namespace {

// libxcb as the platform plugin has loaded it: the program itself does not
// link it, and runs as well on another window system.
struct Xcb {
  decltype(&xcb_change_property) changeProperty = nullptr;
  decltype(&xcb_intern_atom) internAtom = nullptr;
  decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
  // All three must resolve; if one is missing, Write does nothing.
  bool Loaded() const { return changeProperty && internAtom && internAtomReply; }
};

Xcb LoadXcb() {
  // Loads libxcb by its name and major version 1; resolve gives null for a symbol it cannot find,
  // and the library stays loaded after the QLibrary object is gone.
  QLibrary library("xcb", 1);
  Xcb xcb;
  xcb.changeProperty = reinterpret_cast<decltype(xcb.changeProperty)>(library.resolve("xcb_change_property"));
  xcb.internAtom = reinterpret_cast<decltype(xcb.internAtom)>(library.resolve("xcb_intern_atom"));
  xcb.internAtomReply = reinterpret_cast<decltype(xcb.internAtomReply)>(library.resolve("xcb_intern_atom_reply"));
  return xcb;
}

class WindowHostFilter : public QObject {
 public:
  WindowHostFilter(xcb_connection_t* connection, WindowHostProperty property, QObject* parent)
      : QObject(parent), connection_(connection), property_(std::move(property)), xcb_(LoadXcb()) {}

  // Installed on the application, it sees the events of every object; returning false always lets
  // each event go on to its target.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // After Qt has made the window and written its properties, before it is shown.
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
      if (auto* window = qobject_cast<QWindow*>(watched)) Write(static_cast<xcb_window_t>(window->winId()));
    return false;
  }

 private:
  void Write(xcb_window_t window) {
    if (!xcb_.Loaded()) return;
    // Latin-1 text goes out as the predefined STRING atom; only UTF-8 needs an atom looked up by
    // its name.
    xcb_atom_t type = XCB_ATOM_STRING;
    if (property_.type == WindowHostProperty::Type::kUtf8) {
      constexpr char kName[] = "UTF8_STRING";
      xcb_intern_atom_reply_t* reply =
          xcb_.internAtomReply(connection_, xcb_.internAtom(connection_, 0, sizeof kName - 1, kName), nullptr);
      if (!reply) return;
      type = reply->atom;
      std::free(reply);
    }
    // Format 8 means a list of bytes; REPLACE overwrites the value Qt wrote.
    xcb_.changeProperty(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE, type, 8,
                        static_cast<uint32_t>(property_.bytes.size()), property_.bytes.data());
  }

  xcb_connection_t* connection_;
  WindowHostProperty property_;
  Xcb xcb_;
};

}  // namespace

// Does nothing without a QGuiApplication or outside X11.
void KeepWindowHostNames() {
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!application) return;
  auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  // Qt takes the host name as the system gives it, whole.
  char buffer[256] = {};
  // One byte is held back, so the buffer stays NUL-terminated even when the name fills the rest.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return;
  WindowHostProperty property = WindowHostPropertyFor(buffer);
  if (property.type == WindowHostProperty::Type::kUnchanged) return;
  // The application is the filter's parent and owns it, so the filter lives as long as the
  // application does.
  application->installEventFilter(new WindowHostFilter(x11->connection(), std::move(property), application));
}

#else

// Built without xcb support, there is nothing to mend.
void KeepWindowHostNames() {}

#endif

}  // namespace platform
