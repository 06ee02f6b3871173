// The rule of every number field: what a user may type, how a typed number
// is written back (the forms stored), how a refused text is kept for
// correction, and what the message says.
#include <gtest/gtest.h>

#include "records/numberinput.h"

namespace {

// Text, rule, expected fault and expected value of one check.
struct Case {
  const char* text;
  NumberRule rule;
  NumberFault fault;
  double value;
};

}  // namespace

// Under the measured rule, "," ":" and ";" read as a decimal point and outer spaces are ignored,
// while blank text is accepted as 0. Exponents, hex, "inf", inner spaces and a second separator
// are not numbers. A minus keeps its value but is refused as negative. More than 7 digits before
// the point is too many, though leading zeros do not count. The pH rule allows 0 to 14 with at
// most two such digits. The stored rule never refuses and reads the leading number.
TEST(NumberInput, AcceptsTheFormsOfTheDialogsAndRefusesEveryOther) {
  const std::string huge(400, '9');
  const Case cases[] = {
      {"", kMeasuredNumber, kNumberOk, 0.0},
      {"   ", kMeasuredNumber, kNumberOk, 0.0},
      {" 12,5 ", kMeasuredNumber, kNumberOk, 12.5},
      {"12:5", kMeasuredNumber, kNumberOk, 12.5},
      {"12;5", kMeasuredNumber, kNumberOk, 12.5},
      {".5", kMeasuredNumber, kNumberOk, 0.5},
      {"5.", kMeasuredNumber, kNumberOk, 5.0},
      {"+7", kMeasuredNumber, kNumberOk, 7.0},
      {"0", kMeasuredNumber, kNumberOk, 0.0},
      {"-0", kMeasuredNumber, kNumberOk, 0.0},
      {"9999999.99", kMeasuredNumber, kNumberOk, 9999999.99},
      {"0009999999.9", kMeasuredNumber, kNumberOk, 9999999.9},
      {"abc", kMeasuredNumber, kNotANumber, 0.0},
      {"12a", kMeasuredNumber, kNotANumber, 0.0},
      {"1e5", kMeasuredNumber, kNotANumber, 0.0},
      {"1e300", kMeasuredNumber, kNotANumber, 0.0},
      {"1.2.3", kMeasuredNumber, kNotANumber, 0.0},
      {"1,2,3", kMeasuredNumber, kNotANumber, 0.0},
      {"-", kMeasuredNumber, kNotANumber, 0.0},
      {".", kMeasuredNumber, kNotANumber, 0.0},
      {"1 000", kMeasuredNumber, kNotANumber, 0.0},
      {"inf", kMeasuredNumber, kNotANumber, 0.0},
      {"0x10", kMeasuredNumber, kNotANumber, 0.0},
      {"-5", kMeasuredNumber, kNegative, -5.0},
      {"-0.1", kMeasuredNumber, kNegative, -0.1},
      {"12345678", kMeasuredNumber, kTooManyDigits, 12345678.0},
      {huge.c_str(), kMeasuredNumber, kTooManyDigits, 0.0},
      {"14", kPhNumber, kNumberOk, 14.0},
      {"14.1", kPhNumber, kAboveRange, 14.1},
      {"100", kPhNumber, kTooManyDigits, 100.0},
      {"-1", kPhNumber, kNegative, -1.0},
      // Where nothing is typed, nothing is refused: the number a text begins with.
      {"abc", kStoredNumber, kNumberOk, 0.0},
      {"-5", kStoredNumber, kNumberOk, -5.0},
      {"1e5", kStoredNumber, kNumberOk, 100000.0},
      {"1.5 t", kStoredNumber, kNumberOk, 1.5},
  };
  for (const Case& c : cases) {
    const TypedNumber typed = ReadNumberInput(c.text, c.rule);
    EXPECT_EQ(typed.fault, c.fault) << "\"" << c.text << "\"";
    // The value is compared only where it is accepted or expected nonzero, so refused texts like
    // "abc" or the 400 nines leave it unchecked.
    if (c.value != 0.0 || c.fault == kNumberOk) EXPECT_DOUBLE_EQ(typed.value, c.value) << c.text;
    EXPECT_EQ(IsRefusedNumber(c.text, c.rule), c.fault != kNumberOk) << c.text;
  }
  // In these cases "measured" means accepted and not blank: "0" counts, blank and "abc" do not.
  EXPECT_TRUE(ReadNumberInput("  ").empty);
  EXPECT_FALSE(ReadNumberInput("  ").measured());
  EXPECT_TRUE(ReadNumberInput("0").measured());
  EXPECT_FALSE(ReadNumberInput("abc").measured());
}

// The one normaliser writes the forms the dialogs store, byte for byte, and
// gives the value as typed, before its rounding.
TEST(NumberInput, NormalisesWhatItAcceptsAndKeepsWhatItRefuses) {
  // The text is rewritten in place. An accepted text becomes the rounded number with a "." point
  // and blank becomes "", while a refused one keeps every byte, spaces included.
  struct Normalised {
    const char* text;
    int decimals;
    NumberRule rule;
    const char* shown;
    bool accepted;
    double value;
  } cases[] = {
      {" 12,26 ", 1, kMeasuredNumber, "12.3", true, 12.26},
      {" 3;5 ", 1, kMeasuredNumber, "3.5", true, 3.5},
      {"2:349", 2, kMeasuredNumber, "2.35", true, 2.349},
      {"502.4", 0, kMeasuredNumber, "502", true, 502.4},
      {"", 1, kMeasuredNumber, "", true, 0.0},
      {"  ", 2, kMeasuredNumber, "", true, 0.0},
      {"abc", 1, kMeasuredNumber, "abc", false, 0.0},
      {"-5", 1, kMeasuredNumber, "-5", false, -5.0},
      {" 1e300 ", 1, kMeasuredNumber, " 1e300 ", false, 0.0},
      // Halves up in magnitude in every field, as a lab rounds (the other
      // fields wrote "2.2" and "2158.8" as printf rounds).
      {"2.25", 1, kMeasuredNumber, "2.3", true, 2.25},
      {"2,25", 1, kMeasuredNumber, "2.3", true, 2.25},
      {"2158,85", 1, kMeasuredNumber, "2158.9", true, 2158.85},
      {" 1.005 ", 2, kMeasuredNumber, "1.01", true, 1.005},
      {"-2.25", 1, kStoredNumber, "-2.3", true, -2.25},
      {"502.5", 0, kMeasuredNumber, "503", true, 502.5},
      // A stored or handed-over text is read as it is.
      {"x", 1, kStoredNumber, "0.0", true, 0.0},
      {"7,5 kg", 2, kStoredNumber, "7.50", true, 7.5},
  };
  // The double nearest 1.005 lies just below it, so plain binary rounding would give "1.00";
  // "1.01" is expected.
  for (const auto& c : cases) {
    std::string text = c.text;
    const TypedNumber typed = NormalizeNumber(text, c.decimals, c.rule);
    EXPECT_EQ(typed.accepted(), c.accepted) << c.text;
    EXPECT_EQ(text, c.shown) << c.text;
    EXPECT_DOUBLE_EQ(typed.value, c.value) << c.text;
  }
}

TEST(NumberInput, MessageNamesTheFieldAndWhatItAllowsInWords) {
  // The label's line break becomes a space and its colon stays in the message.
  const std::string notANumber = NumberRefusalMessage("Einwaage\n[g]:", "abc", kMeasuredNumber);
  EXPECT_EQ(notANumber, "Einwaage [g]: Bitte eine Zahl eingeben.\n\n\"abc\" ist keine Zahl.\n"
                        "Erlaubt ist eine Zahl ohne Vorzeichen, höchstens 7 Stellen vor dem Komma.");
  const std::string long_ = NumberRefusalMessage("Masse", "123456789", kMeasuredNumber);
  // The message quotes the typed digits but not the limit 9999999.
  EXPECT_NE(long_.find("123456789 hat mehr Stellen vor dem Komma"), std::string::npos) << long_;
  EXPECT_EQ(long_.find("9999999"), std::string::npos) << long_;
  EXPECT_NE(NumberRefusalMessage("pH", "15", kPhNumber).find("Erlaubt ist eine Zahl von 0 bis 14."), std::string::npos);
  EXPECT_NE(NumberRefusalReason("-5", kMeasuredNumber).find("negativ"), std::string::npos);
  EXPECT_EQ(NumberRefusalReason("5", kMeasuredNumber), "");
  // Runs of spaces and breaks collapse, and the trailing colon and spaces go.
  EXPECT_EQ(FieldNameOfLabel(" Summe Flint\n     inkl. A1 : "), "Summe Flint inkl. A1");
  // Markup in angle brackets is dropped, and "<fs>r<fn>" gives "ρ".
  EXPECT_EQ(FieldNameOfLabel("Mittelwert E<t>csm<n> [s]:"), "Mittelwert Ecsm [s]");
  EXPECT_EQ(FieldNameOfLabel("< 1%"), "< 1%");
  // Divided at the end of a line.
  EXPECT_EQ(FieldNameOfLabel("Stein-\nNr."), "Stein-Nr.");
  // Here a line-end hyphen before a lowercase word is dropped, while one before "Nr." is kept.
  EXPECT_EQ(FieldNameOfLabel("Korn-\nfraktion\n[mm]"), "Kornfraktion [mm]");
  EXPECT_EQ(FieldNameOfLabel("Rohdichte <fs>r<fn><t>p<n> [Mg/m³]:"), "Rohdichte ρp [Mg/m³]");
}
