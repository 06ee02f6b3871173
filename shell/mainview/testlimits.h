#pragma once
// The requirements of a record's material that a test does not read, as its
// entry reads them when it is opened now: the main view's panel tells them
// beside the test's button, as the test's dialog does.
#include <string>
#include <vector>

class CVersuch;

struct UnreadLimits {
  std::vector<std::string> codes;  // as written
  std::string note;                // what the test's dialog shows
  bool empty() const { return codes.empty(); }
};
// None for a key without a limit of the material (or without a test).
UnreadLimits UnreadLimitsOf(const CVersuch& record, const std::string& key);

// The panel's line for a test with such requirements: its name and the codes.
std::string UnreadLimitsLine(const std::string& testName, const std::vector<std::string>& codes);

// Whether a page of the record now prints a stored result empty: one stored
// without the requirement it was judged against, which the requirement of the
// record's definition now judges otherwise (see PrintedBruchChecks).
bool PagesWithholdAStoredResult(const CVersuch& record);
