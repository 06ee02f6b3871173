#pragma once
// Locale-independent numbers: "." is always the decimal point, whatever
// locale the process runs in.
#include <string>
#include <string_view>

namespace platform {

// Every number the program shows, stores, prints, writes or judges is
// rounded here, as a lab rounds by hand (DIN 1333): halves round up in
// magnitude ("2.25" with 1 decimal gives "2.3", "-2.25" gives "-2.3"). The
// half is the one of the decimal value as computed by hand: a result that
// lies within a hair of the half counts as the half, so that 0.9 / 40 x 100
// (2.2499999999999996 in binary) gives "2.3". The hair is 1e-11 of the
// value's magnitude, and never more than a thousandth of the last decimal
// shown: far above what binary decimals and a few operations on them err
// (even a difference of two close masses), far below what separates a
// result of weighed values from a half it is not.

// The value with exactly `decimals` decimals (no exponent), a "-" in front of
// a negative value (also of one that rounds to 0, as "%.*f" writes it).
// Infinite or undefined values give "".
std::string FormatFixed(double value, int decimals);
// The value as FormatFixed shows it, read back: for a value judged or
// computed on as it is shown.
double RoundToDecimals(double value, int decimals);
// "%.*e": one digit, `decimals` decimals and an exponent of at least two
// digits ("1.235e-04"), rounded as FormatFixed rounds.
std::string FormatScientific(double value, int decimals);
// "%g": `significant` significant digits without trailing zeros, in the
// exponent form when the exponent is below -4 or not below `significant`,
// rounded as FormatFixed rounds.
std::string FormatGeneral(double value, int significant = 6);

// Reads the longest prefix that is a decimal number (leading white space, an
// optional sign, digits with "." as the point, an optional exponent), as C's
// strtod in the "C" locale does, but without "inf", "nan" or hexadecimal forms.
// No number gives 0. `used` receives the number of characters consumed
// (0 when there was no number).
double ParseDouble(std::string_view text, size_t* used = nullptr);

// Reads a decimal integer prefix as C's atoi does (white space, sign, digits);
// no number gives 0; values beyond the range of int are clamped.
int ParseInt(std::string_view text);

}  // namespace platform
