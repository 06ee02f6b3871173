#pragma once
// A moment of local time as the clock override takes it, and a guard that
// pins the clock to one.
#include <ctime>
#include <optional>

#include "platform/datetime.h"

inline std::time_t LocalTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Pins the clock for the guard's lifetime: a failed assertion that leaves
// the test early cannot leave it pinned for the tests after it.
class PinnedClock {
 public:
  explicit PinnedClock(std::time_t when) { platform::SetClockOverride(when); }
  PinnedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
      : PinnedClock(LocalTime(year, month, day, hour, minute, second)) {}
  ~PinnedClock() { platform::SetClockOverride(std::nullopt); }
  PinnedClock(const PinnedClock&) = delete;
  PinnedClock& operator=(const PinnedClock&) = delete;
};
