/*
 * Builds the faults a computation reports and the words that end a relation's refusal. Typed
 * numbers are normalised by their rule before use, relation faults carry their involved inputs and
 * an allowed text, and PartAboveWhole compares shown values with a small slack.
 */
#include "evaluation/frame/inputfaults.h"

#include <algorithm>
#include <cmath>

#include "i18n/translation.h"
#include "records/strutil.h"

TypedNumber CheckNumberInput(InputFaults& faults, int input, std::string& text, int decimals, const NumberRule& rule) {
  TypedNumber shown = NormalizeNumber(text, decimals, rule);
  // A refused text adds its fault and keeps no value from here. An accepted non-empty text takes
  // its value from the normalised text, so the computation reads the number as shown.
  if (!shown.accepted()) faults.push_back({input, NumberRefusalReason(text, rule)});
  else if (!shown.empty) shown.value = AtofLocale(text);
  return shown;
}

void AddInputFault(InputFaults& faults, int input, int textId, const std::string& german) {
  faults.push_back({input, TranslateString(textId, german)});
}

void AddRelationFault(InputFaults& faults, int input, std::vector<int> involved, int textId, const std::string& german,
                      const std::string& allowed) {
  // The reason and the allowed text are joined by one space.
  faults.push_back({input, TranslateString(textId, german) + " " + allowed, std::move(involved)});
}

bool HasInputFault(const InputFaults& faults, int input) {
  return std::any_of(faults.begin(), faults.end(), [input](const InputFault& f) { return f.input == input; });
}

bool PartAboveWhole(double part, double whole, double tolerance) {
  // What the binary forms of the decimals add is no surplus.
  const double slack = 1e-9 + 1e-12 * std::max(std::fabs(part), std::fabs(whole));
  return part - whole > tolerance + slack;
}

double PrecisionStep(int decimals) { return std::pow(10.0, -decimals); }

namespace {

std::string WithUnit(const std::string& value, const std::string& unit) {
  return unit.empty() ? value : value + " " + unit;
}

std::string Filled(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) StrReplace(text, "%" + std::to_string(i + 1), values[i], false);
  return text;
}

}  // namespace

std::string AllowedText(const RelationAllows& r) {
  // The largest value the part can show that the relation accepts.
  const double scale = std::pow(10.0, r.decimals);
  // The limit is rounded down to the part's decimals, and 1e-6 absorbs binary error: whole 2158.8
  // with tolerance 0.1 gives 21589.000… * 10, floored to 21589, so 2158.9.
  const double limit = std::floor((r.wholeValue + r.tolerance) * scale + 1e-6) / scale;
  const std::string limitText = WithUnit(FormatDouble(limit, r.decimals), r.unit);
  // With no tolerance, the short text names only the limit and the whole.
  if (r.tolerance <= 0.0)
    return Filled(TranslateString(67702, "Erlaubt ist bis %1 (%2)."), {limitText, r.whole});
  const std::string tolerance =
      r.toleranceText.empty() ? WithUnit(FormatDouble(r.tolerance, r.decimals), r.unit) : r.toleranceText;
  const std::string text = r.sum ? TranslateString(67701, "Erlaubt ist zusammen bis %1 (%2 %3 + %4).")
                                 : TranslateString(67700, "Erlaubt ist bis %1 (%2 %3 + %4).");
  return Filled(text, {limitText, r.whole, WithUnit(r.wholeText, r.unit), tolerance});
}
