#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace platform {

namespace {

// The digits written behind the shown ones, which decide the rounding.
constexpr int kDecidingDigits = 17;
// The hair below a half that still counts as the half: relative to the
// value's magnitude, and at most this share of the last shown unit.
constexpr double kHair = 1e-11;
constexpr double kMostHairInUnits = 1e-3;
// More decimals than a double has mean nothing; they are written as zeros.
constexpr int kMostDecimals = 340;

// One unit more in the last digit of a text of digits with at most one ".";
// true when that needs a new leading digit ("9.99" gives "10.00").
bool AddUnitInLastPlace(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Cuts the deciding digits off the digits of a magnitude and rounds what
// stays: up when the cut digits, as a share of the last unit that stays,
// reach the half or lie within a hair below it. `units` is the magnitude in
// those units. True when a new leading digit was needed.
bool CutAndRound(std::string& digits, double units) {
  const std::string deciding = digits.substr(digits.size() - kDecidingDigits);
  digits.resize(digits.size() - kDecidingDigits);
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
  const double share = ParseDouble("0." + deciding);
  const double hair = units > 0.0 ? std::min(units * kHair, kMostHairInUnits) : 0.0;
  return share + hair >= 0.5 && AddUnitInLastPlace(digits);
}

// The magnitude written with `precision` digits after the point, in the
// fixed or the exponent form; "" when it cannot be written.
std::string MagnitudeDigits(double magnitude, std::chars_format form, int precision) {
  std::string text(static_cast<size_t>(precision) + 340, '\0');
  auto res = std::to_chars(text.data(), text.data() + text.size(), magnitude, form, precision);
  if (res.ec != std::errc()) return "";
  text.resize(static_cast<size_t>(res.ptr - text.data()));
  return text;
}

// Trailing zeros of the decimals dropped, and the point when none is left.
void DropTrailingZeros(std::string& number) {
  if (number.find('.') == std::string::npos) return;
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return "";
  decimals = std::clamp(decimals, 0, kMostDecimals);
  const double magnitude = std::fabs(value);
  std::string digits = MagnitudeDigits(magnitude, std::chars_format::fixed, decimals + kDecidingDigits);
  if (digits.empty()) return "";
  CutAndRound(digits, magnitude * std::pow(10.0, decimals));
  return std::signbit(value) ? "-" + digits : digits;
}

double RoundToDecimals(double value, int decimals) {
  return std::isfinite(value) ? ParseDouble(FormatFixed(value, decimals)) : value;
}

std::string FormatScientific(double value, int decimals) {
  if (!std::isfinite(value)) return "";
  decimals = std::clamp(decimals, 0, kMostDecimals);
  const double magnitude = std::fabs(value);
  const std::string text = MagnitudeDigits(magnitude, std::chars_format::scientific, decimals + kDecidingDigits);
  const size_t e = text.find('e');
  if (e == std::string::npos) return "";
  std::string mantissa = text.substr(0, e);
  int exponent = ParseInt(std::string_view(text).substr(e + 1));
  if (CutAndRound(mantissa, ParseDouble(mantissa) * std::pow(10.0, decimals))) {
    // "9.99" became "10.00": one digit before the point again.
    mantissa = decimals > 0 ? "1." + std::string(static_cast<size_t>(decimals), '0') : "1";
    ++exponent;
  }
  const int shown = exponent < 0 ? -exponent : exponent;
  return (std::signbit(value) ? "-" : "") + mantissa + (exponent < 0 ? "e-" : "e+") + (shown < 10 ? "0" : "") +
         std::to_string(shown);
}

std::string FormatGeneral(double value, int significant) {
  if (!std::isfinite(value)) return "";
  significant = std::clamp(significant, 1, kMostDecimals);
  std::string text = FormatScientific(value, significant - 1);
  const size_t e = text.find('e');
  const int exponent = ParseInt(std::string_view(text).substr(e + 1));
  if (exponent < -4 || exponent >= significant) {
    std::string mantissa = text.substr(0, e);
    DropTrailingZeros(mantissa);
    return mantissa + text.substr(e);
  }
  text = FormatFixed(value, significant - 1 - exponent);
  DropTrailingZeros(text);
  return text;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading white space and an optional sign, as C's conversions accept them.
size_t SkipSpaceAndSign(std::string_view text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}
}  // namespace

double ParseDouble(std::string_view text, size_t* used) {
  if (used) *used = 0;
  bool negative = false;
  size_t i = SkipSpaceAndSign(text, negative);
  size_t mantissa = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0.0;
  auto res = std::from_chars(text.data() + mantissa, text.data() + end, value);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow gives the largest finite value, underflow zero: never infinity.
    bool huge = false;
    for (size_t k = mantissa; k < end && text[k] != 'e' && text[k] != 'E'; ++k)
      if (text[k] >= '1' && text[k] <= '9') { huge = true; break; }
    size_t e = text.find_first_of("eE", mantissa);
    bool negExp = e != std::string_view::npos && e + 1 < end && text[e + 1] == '-';
    value = (huge && !negExp) ? 1.7976931348623157e308 : 0.0;
  } else if (res.ec != std::errc()) {
    return 0.0;
  }
  if (used) *used = end;
  return negative ? -value : value;
}

int ParseInt(std::string_view text) {
  bool negative = false;
  size_t i = SkipSpaceAndSign(text, negative);
  long long value = 0;
  while (i < text.size() && IsDigit(text[i])) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    ++i;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

}  // namespace platform
