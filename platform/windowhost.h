#pragma once
// The computer a window comes from, as the window system keeps it with the
// window (WM_CLIENT_MACHINE) and window managers show it in the title when
// it is not their own: Qt writes the host name's UTF-8 bytes there as
// Latin-1 text, so a host name with an umlaut shows as "PrÃ¼flabor". Every
// window made from now on carries the host name as the system gives it.
#include <string>
#include <string_view>

namespace platform {

// The property as it is to be written for a host name (its bytes as the
// system gives them): nothing to mend for a name of ASCII or one that is no
// UTF-8; Latin-1 text where the name is Latin-1; else UTF-8 text.
struct WindowHostProperty {
  enum class Type { kUnchanged, kLatin1, kUtf8 };
  Type type = Type::kUnchanged;
  std::string bytes;
};
WindowHostProperty WindowHostPropertyFor(std::string_view hostName);

// Installs the mending for the X11 windows of the application (nothing on
// another window system).
void KeepWindowHostNames();

}  // namespace platform
