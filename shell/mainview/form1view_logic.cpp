/*
 * Plain helpers behind the main view that take values or records and return strings or small
 * structs for the view to apply. The column layout stored in ';'-separated text is parsed, checked
 * and formatted back. CountedKeyIndex counts records per key and mirrors the keys still present
 * into an external map it does not own; that map must stay alive while it is set, or be replaced
 * with SetMirror. The selection helpers derive the current row, the status text, the button
 * states, the delete question and the row runs used for refreshing and removing.
 */
#include "shell/mainview/form1view_logic.h"

#include <algorithm>
#include <cmath>

#include "controls/exlistctrl.h"
#include "i18n/translation.h"
#include "records/strutil.h"
#include "records/versuch.h"

// ------------------------------------------------------------ columns

ColumnLayout ParseColumnLayout(const std::string& widths, const std::string& order, bool reset,
                               const std::string& defaultWidths) {
  // Reset ignores both stored strings: the width text then becomes empty and is replaced by the
  // defaults below.
  std::string widthText = reset ? std::string() : widths;
  const std::string orderText = reset ? std::string(kDefaultColumnOrder) : order;

  ColumnLayout layout;
  // Any width text under 34 characters is treated as unusable and replaced in full, not merged.
  if (widthText.size() < 34) widthText = defaultWidths;
  for (int i = 0; i < kListColumnCount; ++i) {
    const std::string field = StrGetField(widthText, ';', i);
    // Reading stops at the first empty field, so "80;;90" yields only the width 80.
    if (field.empty()) break;
    layout.widths.push_back(PlainAtoi(field));
  }

  if (StrCountFields(orderText, ';') == kListColumnCount) {
    std::vector<int> columns;
    for (int i = 0; i < kListColumnCount; ++i) columns.push_back(PlainAtoi(StrGetField(orderText, ';', i)));
    std::vector<int> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    bool permutation = true;
    // The sorted order must equal 0..16 exactly. "0;0;2;…" fails because sorted[1] is 0, which
    // would show column 0 twice.
    for (int i = 0; i < kListColumnCount; ++i) permutation = permutation && sorted[static_cast<size_t>(i)] == i;
    // A damaged order would hide or double columns: keep the list's order then.
    if (permutation) layout.order = std::move(columns);
  }
  return layout;
}

std::string ScaledDefaultColumnWidths(double digitWidth, int statusMarksWidth) {
  // A digit width of 0 or less keeps the defaults unscaled. Example: a digit width of 7.5 gives
  // ratio 1.25, so 83 becomes lround(103.75) = 104.
  const double ratio = digitWidth > 0 ? digitWidth / kDefaultWidthsDigitWidth : 1.0;
  std::vector<int> widths;
  for (int i = 0; i < kListColumnCount; ++i) {
    const int width = PlainAtoi(StrGetField(kDefaultColumnWidths, ';', i));
    // The status column is never scaled, only widened to statusMarksWidth when its default is
    // smaller.
    widths.push_back(i == kStatusColumn ? std::max(width, statusMarksWidth)
                                             : static_cast<int>(std::lround(width * ratio)));
  }
  return FormatColumnWidths(widths);
}

std::string FormatColumnWidths(const std::vector<int>& widths) {
  std::string text;
  for (int width : widths) text += std::to_string(width) + ";";
  return text;
}

std::string FormatColumnOrder(const std::vector<int>& order) {
  std::string text;
  // Unlike the widths, the order has no trailing ";": {0,1,2} gives "0;1;2".
  for (size_t i = 0; i < order.size(); ++i) text += (i ? ";" : "") + std::to_string(order[i]);
  return text;
}

// ------------------------------------------------------------ key indexes

void CountedKeyIndex::Add(const std::string& key) {
  // try_emplace adds the key to the mirror with an empty value and leaves an existing entry and
  // its value alone.
  ++counts_[key];
  if (mirror_) mirror_->try_emplace(key);
}

void CountedKeyIndex::Reserve(size_t keys) {
  counts_.reserve(keys);
  if (mirror_) mirror_->reserve(keys);
}

void CountedKeyIndex::Remove(const std::string& key) {
  auto it = counts_.find(key);
  // The key stays while other records still hold it; only the last removal reaches the erasing
  // below.
  if (it != counts_.end() && --it->second > 0) return;
  if (it != counts_.end()) counts_.erase(it);
  // The mirror entry is erased even when the key was never counted here.
  if (mirror_) mirror_->erase(key);
}

int CountedKeyIndex::Count(const std::string& key) const {
  auto it = counts_.find(key);
  return it == counts_.end() ? 0 : it->second;
}

void CountedKeyIndex::Clear() {
  // Only keys this index counted are erased, so other entries in the mirror remain.
  if (mirror_)
    for (const auto& [key, count] : counts_) mirror_->erase(key);
  counts_.clear();
}

// ------------------------------------------------------------ selection

int CurrentRecordRow(int focusedRow, const std::vector<int>& selected) {
  // Without a focused row the result is -1, even if rows are selected.
  if (focusedRow < 0) return -1;
  if (selected.size() == 1) return selected.front();
  // With selected {3,7}: focus 5 gives 3, and focus 7 gives 7.
  if (selected.size() > 1 && std::find(selected.begin(), selected.end(), focusedRow) == selected.end())
    return selected.front();
  return focusedRow;
}

SelectionSummary SummarizeSelection(const std::vector<const CVersuch*>& selected) {
  SelectionSummary summary;
  summary.count = static_cast<int>(selected.size());
  std::string referenceTower;
  std::string referenceKey;
  for (const CVersuch* record : selected) {
    const std::string tower = record->GetValue(6, 0);
    const std::string key = record->GetValue(basicpart::kOperatorNumber) + record->GetValue(basicpart::kPlantNumber);
    // Each reference takes the first non-empty value. Towers "", "A", "B" set the reference at
    // "A", and "B" then clears same; an empty tower after that also clears it.
    if (referenceTower.empty()) referenceTower = tower;
    if (referenceKey.empty()) referenceKey = key;
    if (tower != referenceTower || key != referenceKey) summary.same = false;
  }
  // Only a single selection gets a detail; with none, detail stays empty and same stays true.
  if (summary.count == 1) {
    const CVersuch& record = *selected.front();
    // A material without a standard shows no empty brackets.
    const std::string standard = record.GetValue(18, 1);
    summary.detail = record.GetValue(basicpart::kTestNumber) + "        " + record.GetValue(18, 0) +
                     (standard.empty() ? "" : " (" + standard + ")");
  }
  return summary;
}

std::string SelectionStatusText(const SelectionSummary& summary) {
  return TranslateString(5170, "Markiert") + ": " + std::to_string(summary.count) + "     " + summary.detail;
}

SelectionButtons SelectionButtonStates(const SelectionSummary& summary, const SelectionButtons& before) {
  SelectionButtons after = before;
  if (summary.count == 1) {
    after.periodStatistics = true;
    after.materialStatistics = true;
  } else {
    // Period statistics is not touched when more or fewer than one record is selected. With none
    // selected, same is still true, so material statistics stays enabled.
    after.materialStatistics = summary.same;
  }
  // The mixture button allows 1 to 20 records; 21 disables it.
  after.mixture = summary.count >= 1 && summary.count <= 20;
  after.remove = summary.count > 0;
  return after;
}

std::vector<std::string> TestStatusTokens(const std::string& statusList) {
  std::vector<std::string> tokens;
  for (int i = 0;; ++i) {
    std::string token = StrGetToken(statusList, "[", "]", i);
    // An empty token ends the list, so "[A][][B]" yields only "A".
    if (token.empty()) break;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::vector<std::pair<int, int>> RowRunsFromTheEnd(const std::vector<int>& rows) {
  std::vector<std::pair<int, int>> runs;
  for (size_t end = rows.size(); end > 0;) {
    // The rows must be ascending. Walking back while each row is one above its predecessor,
    // {1,2,3,7,8} gives (7,8) and then (1,3).
    size_t begin = end - 1;
    while (begin > 0 && rows[begin - 1] == rows[begin] - 1) --begin;
    runs.emplace_back(rows[begin], rows[end - 1]);
    end = begin;
  }
  return runs;
}

std::string DeleteQuestion(const std::vector<const CVersuch*>& records) {
  std::string text = TranslateString(5171, "Sie haben Datensätze markiert.\nSollen diese unwiderruflich gelöscht werden ?") +
                     "  (" + std::to_string(records.size()) + ")\n";
  // Marked rows may stand outside the visible part of the list.
  for (size_t i = 0; i < records.size() && i < kDeleteQuestionRecords; ++i) {
    std::string line;
    for (const std::string& part :
         {records[i]->GetValue(basicpart::kTestNumber), records[i]->GetValue(18, 0), FormatStoredDate(records[i]->GetValue(basicpart::kTestDate))})
      if (!part.empty()) line += (line.empty() ? "" : "   ") + part;
    text += "\n" + line;
  }
  if (records.size() > kDeleteQuestionRecords) {
    std::string more = TranslateString(69840, "und %d weitere");
    // With 8 records, "%d" becomes 3: "und 3 weitere" in the untranslated text.
    StrReplace(more, "%d", std::to_string(records.size() - kDeleteQuestionRecords), false);
    text += "\n" + more;
  }
  return text + "\n\n" +
         TranslateString(69841,
                         "Gelöschte Datensätze stehen danach nur noch in den Tageskopien im Datenordner "
                         "(\"data.db.01\", die neueste, bis \"data.db.10\"), so wie sie zu Beginn des heutigen "
                         "Tages waren. Was heute angelegt oder geändert wurde, steht in keiner. Wie man einen "
                         "Datensatz von dort zurückholt, ohne die Arbeit des Tages zu verlieren, steht unter "
                         "\"Einstellungen\", \"Tipps und Tricks\".");
}

std::string ToggledFlag(const std::string& value) { return value == "1" ? "0" : "1"; }

std::string SievingModeWord(int mode) {
  // The words of the statistics files, in the language of the program.
  if (mode == 1) return TranslateString(5401, "Nass");
  if (mode == 2) return TranslateString(5402, "Trocken");
  // Any mode other than 1 or 2, including 0, leaves the column empty.
  return "";
}
