#pragma once
// What a computation found that no measurement can have given: a typed
// number its field refuses, or a relation between inputs that physics
// forbids (a part heavier than its whole, a sediment above its flocculate).
// A computation with a fault derives nothing from its inputs: no result, no
// face, status "0"; the dialog names the field. Plain data, no widgets.
//
// A computation reads every number as its field shows it after leaving it
// (and as the record stores it), never as it was typed: the same inputs give
// the same result when typed in any order, recomputed and reopened.
#include <string>
#include <vector>

#include "records/numberinput.h"

struct InputFault {
  int input = 0;       // the test's own number of the input at fault
  std::string reason;  // translated; a relation's ends with what it allows
  // The other inputs of a relation: the dialog names the one of them (or
  // `input`) that was typed last, the value that made the relation fail.
  std::vector<int> involved = {};
};
using InputFaults = std::vector<InputFault>;

// The number of an input as the faults give it: its column (what it holds,
// named by the test) and its row in the test's table (0 for a single field).
inline constexpr int kInputRowsPerColumn = 100;
constexpr int InputId(int column, int row = 0) { return column * kInputRowsPerColumn + row; }
struct InputPlace {
  int column = 0;
  int row = 0;
};
constexpr InputPlace InputPlaceOf(int input) { return {input / kInputRowsPerColumn, input % kInputRowsPerColumn}; }

// Normalises a typed number to the decimals; a text the rule refuses stays as
// typed and adds its fault. Gives the number as the field now shows it: its
// value is that of the normalised text.
TypedNumber CheckNumberInput(InputFaults& faults, int input, std::string& text, int decimals,
                             const NumberRule& rule = kMeasuredNumber);
// Adds the fault of a forbidden relation (the reason translated by its id).
void AddInputFault(InputFaults& faults, int input, int textId, const std::string& german);
// Adds the fault of a relation between `input` and the `involved` inputs;
// `allowed` (AllowedUpTo) follows the reason.
void AddRelationFault(InputFaults& faults, int input, std::vector<int> involved, int textId, const std::string& german,
                      const std::string& allowed);
// True when an input has a fault.
bool HasInputFault(const InputFaults& faults, int input);

// A part weighed apart from its whole may lie above it by what two weighings
// differ: by the tolerance the standard names (1 % of the test portion for
// flakiness and crushed surfaces), else by one step of the shown precision.
// Both values as their fields show them, so the tolerance covers the rounding
// of both sides whatever was typed first. The inputs of a refused relation
// keep their typed texts for correcting; they read as the same shown values,
// so the next computation refuses them alike until they are corrected.
bool PartAboveWhole(double part, double whole, double tolerance);
// One step of a value shown with that many decimals: 0.1 for 1.
double PrecisionStep(int decimals);

// What a relation allows, in words, to end its refusal: the largest value
// the part may show, the whole as shown and the tolerance.
//   AllowedText({"Einwaage", "2158.8", 2158.8, 0.1, 1})
//     "Erlaubt ist bis 2158.9 g (Einwaage 2158.8 g + 0.1 g)."
//   AllowedText({"M0", "1000.0", 1000.0, 10.0, 1, "g", "1 %", true})
//     "Erlaubt ist zusammen bis 1010.0 g (M0 1000.0 g + 1 %)."
// A relation without tolerance: "Erlaubt ist bis 45.0 cm (Länge)."
struct RelationAllows {
  std::string whole;      // its name
  std::string wholeText;  // as shown
  double wholeValue = 0.0;
  double tolerance = 0.0;
  int decimals = 1;       // shown by the part
  std::string unit = "g";
  std::string toleranceText = {};  // "" gives the tolerance in the unit
  bool sum = false;                // the part is a sum of parts ("zusammen bis")
};
std::string AllowedText(const RelationAllows& relation);
