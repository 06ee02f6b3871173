/*
 * Builds the text of a mixture start file from test records. Each record passes through
 * BuildMixtureMaterial, and a record it turns down only raises the skipped count. The share
 * placeholder in every entry is then replaced by an equal integer share of 1000. With two or more
 * entries, "a/b" designations become zero-padded numeric keys and the entries are reordered by
 * those keys. The result is header lines with a creation stamp, one MATERIAL line per entry, and a
 * closing line.
 */
#include "records/mixturestartfile.h"

#include <algorithm>
#include <numeric>

#include "platform/datetime.h"
#include "platform/numbers.h"
#include "records/sievelist.h"
#include "records/strutil.h"
#include "records/versuch.h"

namespace {

// "a/b" read as two numbers, as "%lf/%lf" reads them.
bool ReadFraction(const std::string& text, double& a, double& b) {
  size_t used = 0;
  a = platform::ParseDouble(text, &used);
  // The "/" must follow the first number directly. "8/16" gives a=8 and b=16, while "8 /16" or "8"
  // give false.
  if (used == 0 || used >= text.size() || text[used] != '/') return false;
  size_t usedB = 0;
  b = platform::ParseDouble(std::string_view(text).substr(used + 1), &usedB);
  return usedB > 0;
}

}  // namespace

std::optional<MixtureMaterial> BuildMixtureMaterial(const CVersuch& record) {
  std::string sizes;
  std::string values;
  // A record with passing values in part 1 of field 3 uses them, together with the sizes of field
  // 6 sorted descending. Otherwise the armourstone grading of field 26 is used.
  if (!record.GetValue(3, 1).empty()) {
    sizes = SortSieveSizesDescending(record.GetValue(6, 0));
    values = record.GetValue(3, 1);
  } else {
    // The armourstone grading: the inner items of sizes and passing values.
    const std::string sizeItems = record.GetValue(26, 10);
    const std::string passingItems = record.GetValue(26, 13);
    // The first and last "@" items are skipped. "a@b@c@d@e" has 5 fields and gives items 1 to 3;
    // four or fewer fields give no material.
    const int count = StrCountFields(sizeItems, '@');
    if (count - 1 <= 3) return std::nullopt;
    for (int i = 1; i <= count - 2; ++i) {
      const std::string passing = StrGetField(passingItems, '@', i);
      // A size with no passing value is dropped too, so the two lists stay paired.
      if (passing.empty()) continue;
      sizes += (sizes.empty() ? "" : ";") + StrGetField(sizeItems, '@', i);
      values += (values.empty() ? "" : ";") + passing;
    }
  }
  const std::string designation = record.GetValue(30, 4);
  MixtureMaterial material;
  material.designation = designation;
  // The share placeholder stays in the entry until MakeMixtureStartFile knows how many entries
  // there are.
  material.entry = "[" + record.GetValue(30, 0) + "   " + designation + " (" + record.GetValue(30, 3) + ")|" + sizes +
                   "|" + values + "][" + kSharePlaceholder + "|1|0][" + record.GetGroupValue(25, 3, 3) + "|" +
                   record.GetGroupValue(25, 3, 4) + "][" + (record.HasSieveData() ? "1" : "0") + "]";
  return material;
}

void FormatSieveLabelKeys(std::vector<std::string>& designations, std::vector<std::string>& entries) {
  for (std::string& designation : designations) {
    double a = 0, b = 0;
    // A designation with no "/" or an unreadable fraction keeps its text and sorts by whatever
    // ParseDouble reads from it.
    if (designation.find('/') == std::string::npos || !ReadFraction(designation, a, b)) continue;
    // "%010.3f": three decimals, zeros after the sign up to ten characters.
    std::string key = platform::FormatFixed(a * 1000 + b, 3);
    // Zero padding after any sign up to ten characters: "0/32" gives 32 and "000032.000", "8/16"
    // gives 8016 and "008016.000", so their text order matches their numeric order.
    if (key.size() < 10) key.insert(key.starts_with('-') ? 1 : 0, 10 - key.size(), '0');
    designation = key;
  }
  std::vector<size_t> order(designations.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal keys keep the order the records came in.
  std::stable_sort(order.begin(), order.end(), [&designations](size_t x, size_t y) {
    return platform::ParseDouble(designations[x]) < platform::ParseDouble(designations[y]);
  });
  std::vector<std::string> keys, sorted;
  for (size_t i : order) {
    keys.push_back(designations[i]);
    sorted.push_back(i < entries.size() ? entries[i] : std::string());
  }
  designations = std::move(keys);
  // The entries are rewritten only when there are at least as many as designations. Otherwise the
  // padded empty strings would stand in for them.
  if (entries.size() >= order.size()) std::copy(sorted.begin(), sorted.end(), entries.begin());
}

MixtureStartFile MakeMixtureStartFile(const std::vector<const CVersuch*>& records, std::time_t now) {
  MixtureStartFile file;
  std::vector<std::string> designations, entries;
  for (const CVersuch* record : records) {
    std::optional<MixtureMaterial> material = BuildMixtureMaterial(*record);
    if (!material) {
      ++file.skipped;
      continue;
    }
    designations.push_back(material->designation);
    entries.push_back(material->entry);
  }
  file.entries = static_cast<int>(entries.size());
  if (entries.empty()) return file;

  // Integer division: 3 entries get "333" each, so the shares can add up to less than 1000.
  const std::string share = std::to_string(1000 / file.entries);
  for (std::string& entry : entries) StrReplace(entry, kSharePlaceholder, share);
  // A single entry keeps its designation as it is.
  if (entries.size() >= 2) FormatSieveLabelKeys(designations, entries);

  file.text = "BEZEICHNUNG=[unbenannt]\nKOPFTEXT_LINKS=[Mischungsempfehlung]\nKOPFTEXT_RECHTS=[]\nANGELEGT_AM=[" +
              platform::FormatLocalTime("%y%m%d%H%M%S", now) + "]\n";
  for (const std::string& entry : entries) file.text += "MATERIAL=" + entry + "\n";
  file.text += "ZIELTURM=[]\n";
  return file;
}
