#pragma once
// Purity and rock condition of track ballast ("VA_GS_REINHEIT"): up to 14
// unwanted constituents with their masses, each as a share of the sample mass
// of the record (field 18 part 2); the sum of the shares is judged against the
// material's requirement code. Record field 14:
//   0 evaluation "1" met, "0" not met, "" otherwise | 1 sum of masses [g] |
//   2 sum of shares [%] | 3 the code judged against | 4..9 | 10 + 3 i name | 11 + 3 i mass [g] |
//   12 + 3 i share [%] (i = 0..13) | 52 (ends with "|")
#include <array>
#include <string>

#include "evaluation/frame/inputfaults.h"
#include "evaluation/frame/testentryframe.h"
#include "i18n/translation.h"

inline constexpr int kPurityRows = 14;
// The names of rows 1 to 7 of a new test (editable): kept in German and
// shown in the program's language while they are unchanged.
inline constexpr std::array<DefaultText, 7> kPurityDefaultNames = {{
    {7651, "organische Verunreinigung"},
    {7652, "mergelige Bestandteile"},
    {7653, "tonige Bestandteile"},
    {7654, "eisenhaltiges Gestein"},
    {7655, "'Sonnenbrand (SB)'-Gestein"},
    {7656, "minderfestes Rand- und Kontaktgestein"},
    {7657, "verwittertes Rand- und Kontaktgestein"},
}};

using PurityRowTexts = std::array<std::string, kPurityRows>;

struct PurityInput {
  std::string sampleMass;  // [g]
  PurityRowTexts names;
  PurityRowTexts masses;   // [g]
  std::string requirement; // the material's code
};

struct PurityResult {
  PurityInput inputs;  // names trimmed, masses with one decimal (as typed while they weigh too much)
  PurityRowTexts shares;
  std::string sumMasses, sumShares;  // empty while no row counted
  std::string requirementDisplay;
  bool complete = true;  // every named row has a mass
  int counted = 0;       // rows with a mass and a sample mass
  // The record has no sample mass to take the shares of (none, or 0).
  bool sampleMassMissing = false;
  RequirementResult requirementState = RequirementResult::NoRequirement;
  std::string evaluation;  // part 0
  std::string status;
  // A refused mass (by its row), or masses that weigh together more than
  // 0.1 g above the sample: nothing is computed.
  InputFaults faults;

  std::string ResultText() const;
};

// Rows count only against a sample mass above 0. The shown sum of shares is
// judged with the requirement code: without a code nothing is judged (status
// "1"), without a counted row or with a named row lacking its mass the status
// is "0" and the evaluation empty.
PurityResult ComputePurityBallast(const PurityInput& input);
// What the dialog says while the sample mass is missing: what the shares
// need and where it is entered.
std::string PuritySampleMassNote();
// Part 3: the code the evaluation was judged against, which earlier
// versions neither read nor write (they leave it empty).
inline constexpr int kKeptPurityCodePart = 3;

// What page Y prints: the limit and the stored evaluation. The evaluation
// stands beside the code kept with it while that code gives it; otherwise
// (a record stored before the code was kept, or rewritten since by an
// earlier version) beside the material's code now, and only where the
// stored sum judged against that code gives it (PrintedBesideItsCode).
using PrintedPurity = PrintedResult;
PrintedPurity PrintedPurityOf(const CVersuch& record);

// The rows of the stored field 14; the default names when it is empty.
PurityInput PurityInputFromField(const std::string& field14);
