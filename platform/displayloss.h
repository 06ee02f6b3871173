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
#include <string_view>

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

}  // namespace platform
