#include "records/matdef_extract.h"

#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/sharedfolder.h"
#include "platform/textfile.h"
#include "records/basicparts.h"
#include "records/filerefusal.h"
#include "records/matdef_file.h"
#include "records/strutil.h"
#include "records/versuch.h"

namespace {

bool BeginsWith(std::string_view line, std::string_view marker) { return line.substr(0, marker.size()) == marker; }

}  // namespace

std::string MaterialDefinitionId(const std::string& definition) {
  return StrGetField(StrGetToken(definition, "{", "}", 1), '|', 0);
}

MaterialExtraction ExtractMaterialDefinitions(const std::vector<CVersuch*>& records,
                                              const std::vector<std::string>& list) {
  // The entries of each ID in list order; entries without an ID never match.
  std::unordered_map<std::string, std::vector<const std::string*>> byId;
  for (const std::string& entry : list) {
    std::string id = MaterialDefinitionId(entry);
    if (!id.empty()) byId[std::move(id)].push_back(&entry);
  }

  MaterialExtraction result;
  std::unordered_set<std::string> queuedIds;
  for (CVersuch* record : records) {
    if (!record) continue;
    const std::string carried = record->GetField(25);
    const std::string id = MaterialDefinitionId(carried);
    if (id.empty()) continue;
    const auto known = byId.find(id);
    if (known != byId.end()) {
      bool changed = false;
      for (const std::string* entry : known->second) {
        if (*entry == carried) continue;
        record->SetMaterialDefinition(*entry);
        ++result.changedRecords;
        result.changedTestNumbers.push_back(record->GetValue(basicpart::kTestNumber));
        changed = true;
        break;
      }
      if (!changed) ++result.alreadyDefined;
      continue;
    }
    if (id.find("-DBDBDB-") != std::string::npos || !queuedIds.insert(id).second) continue;
    result.queued.push_back(carried);
  }
  return result;
}

bool InsertMaterialDefinitions(std::string& fileBytes, const std::vector<std::string>& definitions) {
  bool started = false;
  for (size_t begin = 0; begin < fileBytes.size();) {
    size_t end = fileBytes.find('\n', begin);
    end = end == std::string::npos ? fileBytes.size() : end + 1;
    const std::string_view line(fileBytes.data() + begin, end - begin);
    if (!started) {
      started = BeginsWith(line, "DATA_START");
    } else if (BeginsWith(line, "DATA_STOP")) {
      std::string lines;
      for (const std::string& definition : definitions) lines += platform::EncodeText(definition + "\n");
      fileBytes.insert(begin, lines);
      return true;
    }
    begin = end;
  }
  return false;
}

namespace {

std::filesystem::path MaterialCopyPath(std::filesystem::path file) { return file += ".bak"; }

}  // namespace

std::optional<std::string> MaterialFileWithDefinitions(const std::filesystem::path& dataFolder,
                                                       const std::vector<std::string>& definitions, std::string& why) {
  const std::filesystem::path file = MaterialDefFilePath(dataFolder);
  // Read anew right before the file is replaced, not taken from the list's
  // read: another computer or the definition program may have changed it in
  // the shared folder since, and that change must not be written over.
  std::optional<std::string> bytes = platform::ReadFileBytes(file);
  if (!bytes) {
    why = platform::FolderReachable(dataFolder)
              ? MaterialFileUnreadableText(dataFolder)
              : DataFolderAwayText(dataFolder);
    return std::nullopt;
  }
  platform::EditedTextRefusal refusal;
  const std::optional<platform::DetectedText> text = platform::DecodeEditedText(*bytes, &refusal);
  if (!text) {
    why = FileRefusedText(file, refusal);
    return std::nullopt;
  }
  // Written as the program writes the file: the previous release on the
  // next computer reads code page 1252.
  const bool ownBytes = text->encoding == platform::TextEncoding::kCp1252 && bytes->find('\n') != std::string::npos;
  std::string result = ownBytes ? std::move(*bytes) : platform::EncodeText(text->text);
  if (!InsertMaterialDefinitions(result, definitions)) {
    why = FileNotReadText(file) + "\n" +
          TranslateString(68231, "Ihr fehlt die Zeile DATA_START oder die Zeile DATA_STOP danach, vor der die neuen "
                                 "Materialdefinitionen stehen.");
    return std::nullopt;
  }
  return result;
}

MaterialFileAddition AddMaterialDefinitionsToFile(const std::filesystem::path& dataFolder,
                                                  const std::vector<std::string>& definitions) {
  MaterialFileAddition addition;
  const std::filesystem::path file = MaterialDefFilePath(dataFolder);
  std::optional<std::string> bytes = MaterialFileWithDefinitions(dataFolder, definitions, addition.why);
  if (!bytes) return addition;
  // A shared list linked here: the rename puts a file of the plant's own in
  // the link's place.
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)))
    addition.replacedLink = std::filesystem::read_symlink(file, ec);
  // The copy beside the file, flushed, then renamed over it in one step: the
  // file is either the old one or the new one. The copy is made new under its
  // name, never written into what stands there: another user of the folder may
  // have put a link there (to a file of this user's home), which goes first.
  const std::filesystem::path copy = MaterialCopyPath(file);
  const auto write = [&bytes](const platform::PieceWriter& writer) { return writer(*bytes); };
  constexpr int kAttempts = 3;  // something put there again right after it went
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (platform::PathTaken(copy) && !platform::DeleteFile(copy)) break;
    if (platform::CreateNewFile(copy, write)) {
      if (platform::ReplaceFile(copy, file)) {
        addition.added = true;
        return addition;
      }
      break;
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  addition.replacedLink.reset();
  if (platform::PathTaken(copy)) platform::DeleteFile(copy);
  errno = error;
  return addition;
}

std::optional<std::filesystem::path> RemoveLeftoverMaterialCopy(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = MaterialDefFilePath(dataFolder);
  const std::filesystem::path copy = MaterialCopyPath(file);
  if (!platform::FileExists(copy) || !platform::FileExists(file) || platform::DeleteFile(copy)) return std::nullopt;
  return copy;
}
