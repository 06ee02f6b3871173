/*
 * Checks and rewrites numbers typed into number fields. ReadNumberInput trims the text, maps
 * decimal separators and scans it character by character to find the first fault. NormalizeNumber,
 * NumberRefusalReason and IsRefusedNumber all start from it. NumberRefusalMessage adds the field's
 * name from FieldNameOfLabel and a sentence on what the rule allows.
 */
#include "records/numberinput.h"

#include <cmath>

#include "i18n/translation.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "records/strutil.h"

namespace {

// A limit of a rule as the message shows it: "14", "40", "0.5".
std::string LimitText(double limit) {
  // Trailing zeros and then a bare point are cut: 14 gives "14.000" and then "14", 0.5 gives
  // "0.500" and then "0.5".
  std::string text = FormatDouble(limit, 3);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string WithValue(std::string text, const std::string& value) {
  StrReplace(text, "%s", value, false);
  return text;
}

}  // namespace

TypedNumber ReadNumberInput(std::string_view text, const NumberRule& rule) {
  TypedNumber typed;
  const std::string number = MapDecimalSeparators(TrimWhite(std::string(text)));
  if (number.empty()) return typed;
  typed.empty = false;
  // Stored or handed-over text is never refused: value is whatever ParseDouble reads.
  if (rule.readsAnyText) {
    typed.value = platform::ParseDouble(number);
    return typed;
  }
  size_t i = 0;
  // One sign is skipped. "-5" is therefore refused as negative, not as no number, and "+" or "-"
  // alone has no digits.
  if (number[0] == '+' || number[0] == '-') ++i;
  int digits = 0, integerDigits = 0, points = 0;
  bool leading = true;  // zeros before the first other digit are no places
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      ++points;
      continue;
    }
    if (c < '0' || c > '9') {
      typed.fault = kNotANumber;
      return typed;
    }
    ++digits;
    // Zeros before the first other digit are not counted: "007.5" counts 1 digit before the point
    // and "0.5" counts none.
    if (points == 0 && !(leading && c == '0')) {
      leading = false;
      ++integerDigits;
    }
  }
  // "." alone has no digits, and "1.2.3" has two points.
  if (digits == 0 || points > 1) {
    typed.fault = kNotANumber;
    return typed;
  }
  typed.value = platform::ParseDouble(number);
  // Checked in this order: with kPhNumber, "123" is refused for its 3 digits before the point, not
  // for being above 14.
  if (typed.value < 0.0) typed.fault = kNegative;
  else if (integerDigits > rule.integerDigits) typed.fault = kTooManyDigits;
  else if (typed.value > rule.max) typed.fault = kAboveRange;
  return typed;
}

TypedNumber NormalizeNumber(std::string& text, int decimals, const NumberRule& rule) {
  const TypedNumber typed = ReadNumberInput(text, rule);
  // A refused text is left untouched so the user can correct it.
  if (!typed.accepted()) return typed;
  if (typed.empty) {
    text.clear();
  } else {
    text = FormatDouble(typed.value, decimals);
  }
  return typed;
}

std::string NumberRefusalReason(const std::string& text, const NumberRule& rule) {
  const std::string shown = TrimWhite(text);
  // The fault comes from the raw text. The message quotes it trimmed but with its separators as
  // typed, so "12,5x" is shown as typed.
  switch (ReadNumberInput(text, rule).fault) {
    case kNumberOk:
      return "";
    case kNotANumber:
      return WithValue(TranslateString(62001, "\"%s\" ist keine Zahl."), shown);
    case kNegative:
      return TranslateString(62002, "Ein negativer Wert kann nicht gemessen worden sein.");
    case kTooManyDigits:
      return WithValue(TranslateString(62005, "%s hat mehr Stellen vor dem Komma, als gespeichert werden können."), shown);
    case kAboveRange:
      return WithValue(TranslateString(62004, "%s liegt über dem größten zulässigen Wert."), shown);
  }
  return "";
}

std::string NumberRefusalMessage(const std::string& label, const std::string& text, const NumberRule& rule) {
  // A finite largest value is described as a range; otherwise the digit count is the only limit
  // described.
  const std::string allowed =
      std::isfinite(rule.max)
          ? WithValue(TranslateString(67001, "Erlaubt ist eine Zahl von 0 bis %s."), LimitText(rule.max))
          : WithValue(TranslateString(67000, "Erlaubt ist eine Zahl ohne Vorzeichen, höchstens %s Stellen vor dem Komma."),
                      std::to_string(rule.integerDigits));
  return FieldNameOfLabel(label) + ": " + TranslateString(62000, "Bitte eine Zahl eingeben.") + "\n\n" +
         NumberRefusalReason(text, rule) + "\n" + allowed;
}

std::string FieldNameOfLabel(const std::string& label) {
  // Markup tags of drawn labels ("E<t>cs<n>") are not part of the name; what
  // stands in the symbol font ("<fs>r<fn>") is named by its Greek letter.
  std::string plain, symbols;
  bool symbol = false;
  // Symbol-font text collected so far is turned into its letters and appended to the plain text.
  auto endSymbols = [&] {
    if (!symbols.empty()) plain += platform::MapSymbolText(symbols).toStdString();
    symbols.clear();
  };
  for (size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    if (c == '<') {
      // A tag is one to three lowercase letters between "<" and ">". Any other "<" stays as text.
      size_t end = i + 1;
      while (end < label.size() && end - i <= 3 && label[end] >= 'a' && label[end] <= 'z') ++end;
      if (end > i + 1 && end < label.size() && label[end] == '>') {
        const std::string tag = label.substr(i + 1, end - i - 1);
        // Only tags that start with "f" switch fonts: "fs…" starts symbol text and any other "f"
        // tag ends it. All other tags are simply dropped.
        if (tag.rfind("f", 0) == 0) {
          endSymbols();
          symbol = tag.rfind("fs", 0) == 0;
        }
        i = end;
        continue;
      }
    }
    (symbol ? symbols : plain) += c;
  }
  endSymbols();
  std::string name;
  for (size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    // A word divided at the end of a line is one again: "Korn-\nfraktion"
    // "Kornfraktion", "Stein-\nNr." "Stein-Nr.".
    if (c == '\n' && !name.empty() && name.back() == '-') {
      // The line break after a hyphen never becomes a blank. The hyphen goes only when a lowercase
      // letter follows.
      if (i + 1 < plain.size() && plain[i + 1] >= 'a' && plain[i + 1] <= 'z') name.pop_back();
      continue;
    }
    if (blank) {
      // Each run of blanks and line breaks becomes one blank, and leading blanks are dropped.
      if (!name.empty() && name.back() != ' ') name += ' ';
    } else {
      name += c;
    }
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  return name;
}
