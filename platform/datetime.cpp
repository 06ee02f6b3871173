/*
 * Now() and WaitForNextSecond() share one optional pinned instant. While it is set, Now() returns
 * it and waiting moves it on one second instead of sleeping; when it is unset, both read the
 * system clock.
 */
#include "platform/datetime.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {
std::optional<std::time_t> g_fixed;
}

std::time_t Now() { return g_fixed ? *g_fixed : std::time(nullptr); }

void SetClockOverride(std::optional<std::time_t> fixed) { g_fixed = fixed; }

void WaitForNextSecond() {
  if (g_fixed) {
    ++*g_fixed;
    return;
  }
  const std::time_t start = std::time(nullptr);
  while (std::time(nullptr) == start) {
    const auto now = std::chrono::system_clock::now();
    // Sleeps until just past the next whole second; the loop checks std::time again in case the
    // sleep returns early.
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + std::chrono::milliseconds(1));
  }
}

std::string FormatLocalTime(const char* format, std::time_t when) {
  std::tm tm {};
  localtime_r(&when, &tm);
  char buf[256];
  // strftime gives 0 when the text needs more than the buffer, so such a format yields an empty
  // string.
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

std::string FormatIsoDate(const std::string& text) {
  if (text.size() != 8) return text;
  return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

}  // namespace platform
