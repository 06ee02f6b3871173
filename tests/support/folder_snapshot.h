#pragma once
// Every file and folder below a folder with its bytes ("<dir>" for a
// folder), to hold a folder against itself before and after a step.
#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"

inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[std::filesystem::relative(entry.path(), folder).string()] =
        entry.is_directory() ? "<dir>" : platform::ReadFileBytes(entry.path()).value_or("<missing>");
  return files;
}

// The same with each file's identity on disk (inode, modification time): a
// file written again with the same bytes shows, too.
inline std::map<std::string, std::string> FolderSnapshotWithStamps(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files = FolderSnapshot(folder);
  for (auto& [name, content] : files)
    if (const auto stamp = platform::StampOf(folder / name))
      content += "@" + std::to_string(stamp->inode) + ":" + std::to_string(stamp->modifiedNs);
  return files;
}
