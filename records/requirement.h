#pragma once
// Requirement codes: "5_LE", "0,5_LE", "3,0_LT_D", "50_GE", "100_EQ", "30-65"...
// A code is read once into a Requirement, which judges values against it,
// shows it, gives its relation sign and its marks in the grading chart, so
// that what is shown is what is judged. A code states a limit with its
// relation, or a range; an empty code, "--", "#", a bare number or anything
// else states no requirement.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The one encoding of a judgement; stored texts and lamps map it where they
// are written or shown.
enum class RequirementResult : int { NoRequirement = 0, Met = 1, NotMet = 2 };

// NotMet when either is, else Met when either is, else NoRequirement: the
// judgement of a test made of several.
RequirementResult CombineResults(RequirementResult a, RequirementResult b);

enum class RequirementRelation { None, LessEqual, Less, GreaterEqual, Greater, Equal, Range };

// Every relation, in the order of the enumeration, which is the order a
// code's suffixes are looked for.
inline constexpr std::array kRequirementRelations = {
    RequirementRelation::None,         RequirementRelation::LessEqual, RequirementRelation::Less,
    RequirementRelation::GreaterEqual, RequirementRelation::Greater,   RequirementRelation::Equal,
    RequirementRelation::Range};

// What a relation answers wherever a code is read, shown or marked, in one
// switch without a default: a new relation fails the build until it answers
// here (and in every other switch over the relations).
struct RelationTraits {
  const char* suffix = nullptr;  // in a code ("_LE"); "" where a code states it otherwise
  const char* prefix = "";       // shown before the number ("<= ")
  const char* symbol = "";       // the sign alone ("<="); "" for none
  bool limit = false;            // one number: neither none nor a range
  bool upper = false;            // an upper limit, whose mark points down
};
constexpr RelationTraits TraitsOf(RequirementRelation relation) {
  switch (relation) {
    case RequirementRelation::None: return {.suffix = ""};
    case RequirementRelation::LessEqual:
      return {.suffix = "_LE", .prefix = "<= ", .symbol = "<=", .limit = true, .upper = true};
    case RequirementRelation::Less: return {.suffix = "_LT", .prefix = "< ", .symbol = "<", .limit = true, .upper = true};
    case RequirementRelation::GreaterEqual: return {.suffix = "_GE", .prefix = ">= ", .symbol = ">=", .limit = true};
    case RequirementRelation::Greater: return {.suffix = "_GT", .prefix = "> ", .symbol = ">", .limit = true};
    // Complete passage: the number is only shown.
    case RequirementRelation::Equal: return {.suffix = "_EQ", .prefix = "= ", .limit = true};
    case RequirementRelation::Range: return {.suffix = ""};
  }
  return {};  // no relation: no suffix at all
}

// The list above holds every relation, each once: the value after its last
// one is no relation.
constexpr bool ListsEveryRelation() {
  for (std::size_t i = 0; i < kRequirementRelations.size(); ++i)
    if (static_cast<std::size_t>(kRequirementRelations[i]) != i) return false;
  return TraitsOf(static_cast<RequirementRelation>(kRequirementRelations.size())).suffix == nullptr;
}
static_assert(ListsEveryRelation(), "kRequirementRelations must list every relation in its order");

// A mark of a code in the grading chart: its height in percent passing and
// its direction (0 points down: an upper limit; 1 up: a lower limit).
struct RequirementMark {
  double percent;
  int direction;
};

class Requirement {
 public:
  Requirement() = default;
  // Reads a code. "," counts as ".", every "_Z" is read away, blanks around
  // it do not count. A "-" after the first character makes a range (a first
  // "-" is a sign); otherwise the first of "_LE", "_LT", "_GE", "_GT", "_EQ"
  // found gives the relation of the number before the first "_".
  explicit Requirement(const std::string& code);
  // The sand equivalent's entry keeps the limit and the relation apart ("60", "_GE").
  static Requirement OfLimitAndRelation(const std::string& limit, const std::string& relation);

  // The code as given.
  const std::string& Code() const { return code_; }
  RequirementRelation Relation() const { return relation_; }
  // Whether values can be judged against it: a relation with a number, or a
  // range of two numbers.
  bool States() const { return states_; }

  // Judges a value (text with "." as decimal point). A value that is no
  // number, and any value against a code that states nothing, give
  // NoRequirement. A range whose lower bound exceeds the upper one shows the
  // message box "Error 5137" on every judgement and is never met.
  RequirementResult Judge(const std::string& value) const;

  // The code as shown: "<= 1", "< 3", ">= 50", "> 2", "= 100", "30-65"; ""
  // for a code that states nothing. The numbers get at least `decimals`
  // decimals, more where the code has more, and lose a final ".0".
  std::string Format(int decimals) const;
  // The same without the relation's prefix: "1", "30-65".
  std::string FormatBounds(int decimals) const;
  // "<=", "<", ">=", ">" for those relations (also without a number), else "".
  std::string Symbol() const;
  // The marks the code states at a sieve: one for a limit, two for a range,
  // none for a code that states nothing. On the residue (the code's "R"
  // marker, or `residue`) a mark stands at 100 less its number, turned.
  std::vector<RequirementMark> Marks(bool residue = false) const;

  // The code with its passing marker "_D" read as the residue's "_R", as the
  // tests on a residue between two sieves keep it.
  Requirement OnResidue() const;
  // The limit of a relation as the code writes it ("0,5" of "0,5_LE"); "" for a range or none.
  std::string LimitText() const;

 private:
  std::string code_;
  RequirementRelation relation_ = RequirementRelation::None;
  bool states_ = false;
  double low_ = 0.0;   // the limit, or the lower bound of a range
  double high_ = 0.0;  // the upper bound of a range
  char side_ = 0;      // 'R' residue, 'D' passing, 0 none
};

// A code that was written but states nothing a value can be judged by
// ("FI20", "max 8", "<=8", "8_le", a bare "8", "C90/3"): its test gives no
// verdict by it. An empty code, "--" and "#" are no requirement at all.
bool IsUnreadRequirement(const std::string& code);

// The free functions of the code, each reading it into a Requirement.
RequirementResult CheckRequirement(const std::string& code, const std::string& value);
// True exactly when CheckRequirement gives Met.
bool IsRequirementMet(const std::string& code, const std::string& value);
std::string FormatRequirement(const std::string& code, int decimals);
std::string GetRelationSymbol(const std::string& code);
std::vector<RequirementMark> RequirementMarks(const std::string& code);

// A requirement as a report row shows it ("<= 5", ">= 50", "= 100", "30-65"):
// the relation of its sign (">=", ">", "<=", "<" looked for in this order;
// "=" alone is none) and the text without the signs, trimmed. Without a
// relation the number is the text as it stands.
struct ShownRequirement {
  RequirementRelation relation = RequirementRelation::None;
  std::string number;
};
ShownRequirement ReadShownRequirement(const std::string& shown);

// Splits a label with "<t>", "<n>", "<h>" markup for drawing in segments: the
// tags become "@" (and "<k>" becomes ","); the result holds one mode letter per
// segment, starting with "n".
std::string ExtractMarkupModes(std::string& label);
