#pragma once
// The loss of the display connection: the X server or the Wayland
// compositor has ended (at a log-out they may go before any signal comes).
// Qt offers no signal for it: its platform plugins write the warning "The
// X11 connection broke ..." (or "The Wayland connection broke ...", "The
// Wayland connection experienced a fatal error ...") and end the process
// right after it (exit(1) for X11, _exit(1) for Wayland). The warning goes
// through the message handler first, on the thread that found the broken
// connection (the UI thread for X11, Wayland's event thread): that is the
// one moment the program still has.
#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace platform {

class DisplayLossWatch {
 public:
  // From now on `onLost` runs once, on the UI thread, when the warning comes
  // (from another thread: the warning waits for it, half a minute at most);
  // the process ends when it returns (or `onLost` ends it itself).
  explicit DisplayLossWatch(std::function<void()> onLost);
  // Puts the message handler back.
  ~DisplayLossWatch();
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

  // Whether a warning of the toolkit says that the display connection broke.
  static bool IsDisplayLoss(std::string_view message);
};

// The loss of a top-level window to another program: on X11 any client may
// destroy any window (xdotool windowclose, a crashed window manager's
// helper), and Qt goes on as if the window were there, so that the program
// would run on unseen, holding its data folder. The X server tells the
// window's destruction to its owner; while this lives, `onLost` runs (on the
// UI thread, once) when the window's native window is destroyed by anyone
// but Qt itself. Elsewhere (Wayland, offscreen) nothing else can destroy it.
class WindowLossWatch {
 public:
  WindowLossWatch(QWidget* window, std::function<void()> onLost);
  ~WindowLossWatch();
  WindowLossWatch(const WindowLossWatch&) = delete;
  WindowLossWatch& operator=(const WindowLossWatch&) = delete;

  // The X11 event of a window's destruction, as the X server sends it (for
  // tests, which hand it to the event dispatcher's native filters).
  struct DestroyNotify {
    unsigned char responseType = 17;
    unsigned char pad = 0;
    unsigned short sequence = 0;
    unsigned int event = 0;
    unsigned int window = 0;
    unsigned char rest[20] = {};
  };

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace platform
