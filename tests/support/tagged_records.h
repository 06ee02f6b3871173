#pragma once
// Records told apart by a tag in one field, for the tests of the record
// file: made, listed, pointed to, and the files a refused save put aside.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "records/versuch.h"

// The field that carries the tag.
inline constexpr int kTagField = 21;

// `count` records with test numbers of their own, each tagged `tag`.
inline RecordList Records(int count, const std::string& tag) {
  RecordList records;
  for (int i = 0; i < count; ++i) {
    auto record = std::make_unique<CVersuch>();
    record->SetField(0, "12-34-23051208300" + std::to_string(i));
    record->SetField(1, "12-34-000" + std::to_string(i) + "|-1|-1|-1|1|20230512");
    record->SetField(kTagField, tag);
    records.push_back(std::move(record));
  }
  return records;
}

// The tags in list order, each followed by ";".
inline std::string Tags(const RecordList& records) {
  std::string tags;
  for (const auto& record : records) tags += record->GetField(kTagField) + ";";
  return tags;
}

// The records at `indexes` in that order; all of them when none are given.
inline std::vector<const CVersuch*> Pointers(const RecordList& records, std::vector<size_t> indexes = {}) {
  std::vector<const CVersuch*> out;
  if (indexes.empty())
    for (size_t i = 0; i < records.size(); ++i) indexes.push_back(i);
  for (size_t i : indexes) out.push_back(records[i].get());
  return out;
}

// The files named "data_von_*" in the folder, sorted by name.
inline std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("data_von_")) aside.push_back(entry.path());
  std::sort(aside.begin(), aside.end());
  return aside;
}
