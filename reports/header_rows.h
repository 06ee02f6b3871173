#pragma once
// The lines of the header blocks of a record's first page: page A's header
// (the first page of every ordinary record) and page X's own two blocks
// (track ballast). One table holds both pages' lines in one order, with each
// page's label and place, so that a new header line is one row there.
#include <string>
#include <vector>

class CVersuch;

namespace report_detail {

enum class HeaderPage { A, X };

// One line as its page prints it.
struct HeaderLine {
  std::string label, value;
  // Page A: a gap before or after the line; the standard, whose text the
  // page wraps into lines of its own.
  bool gapBefore = false, gapAfter = false, standard = false;
  // Page X: the block (1 the left one under the title, 2 the right one),
  // the step down after the line (left block) and where the value begins
  // beside its label (right block).
  int block = 0, step = 0, valueOffset = 0;
};

// The lines the page prints for the record, in order; page A leaves out
// the lines it prints only when filled and that are empty.
std::vector<HeaderLine> HeaderLines(const CVersuch& record, HeaderPage page);

}  // namespace report_detail
