// The host name a window carries for the window manager: as the system
// gives it, an umlaut as Latin-1 text, other letters as UTF-8 text.
#include <gtest/gtest.h>

#include "platform/windowhost.h"

using platform::WindowHostProperty;
using platform::WindowHostPropertyFor;

TEST(WindowHost, TheHostNameIsWrittenAsItsTypeSays) {
  struct Case {
    const char* host;
    WindowHostProperty::Type type;
    std::string bytes;
  };
  const Case cases[] = {
      {"labor-2", WindowHostProperty::Type::kUnchanged, ""},
      {"Labor 2", WindowHostProperty::Type::kUnchanged, ""},
      {"Prüflabor", WindowHostProperty::Type::kLatin1, "Pr\xFC" "flabor"},
      {"Лаб-2", WindowHostProperty::Type::kUtf8, "Лаб-2"},
      {"Pr\xFC" "flabor", WindowHostProperty::Type::kUnchanged, ""},  // no UTF-8: nothing to tell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    const WindowHostProperty property = WindowHostPropertyFor(c.host);
    EXPECT_EQ(property.type, c.type);
    EXPECT_EQ(property.bytes, c.bytes);
  }
}
