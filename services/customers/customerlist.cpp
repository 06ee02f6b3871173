#include "services/customers/customerlist.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "platform/datetime.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/fingerprint.h"
#include "platform/sharedfolder.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/filerefusal.h"
#include "records/strutil.h"
#include "records/versuch.h"

namespace fs = std::filesystem;

namespace {

constexpr char kStartMark[] = "DATA_START";
constexpr char kStopMark[] = "DATA_STOP";

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

bool NameOrder(const Customer& a, const Customer& b) { return StrCompareNoCase(a.name, b.name) < 0; }

}  // namespace

// ------------------------------------------------------------------ format

std::string CustomerFileField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    if (c == '$' || c == '~' || c == '|') field += '#';
    else if (c == '\r' || c == '\n' || c == '\0') field += ' ';
    else field += c;
  }
  for (const std::string_view mark : {std::string_view(kStartMark), std::string_view(kStopMark)})
    for (size_t at = field.find(mark); at != std::string::npos; at = field.find(mark, at))
      field[at + 4] = ' ';  // "DATA_" -> "DATA "
  // What the file cannot hold, as the file would give it back.
  return platform::FromCp1252(platform::ToCp1252(field));
}

Customer CustomerFileForm(const Customer& customer) {
  return {CustomerFileField(customer.id), CustomerFileField(customer.name)};
}

std::string FormatCustomerText(const std::vector<Customer>& customers) {
  std::string text = "VERSION=001\nDATA_START";
  for (const Customer& c : customers) text += "\n~" + CustomerFileField(c.id) + "$~" + CustomerFileField(c.name) + "$";
  text += "\nDATA_STOP\n";
  return text;
}

namespace {

std::string TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

// A line "~ID$~name$" read as far as it goes: whole, or cut (no "$" after the
// ID or the name); more after the name's "$" is what the program does not know.
struct CustomerLine {
  Customer customer;
  bool idWhole = false;
  bool whole = false;
  bool more = false;
};
CustomerLine ReadCustomerLine(const std::string& line) {
  CustomerLine read;
  const size_t idEnd = line.find('$', 1);
  if (idEnd == std::string::npos) {
    read.customer.id = line.substr(1);
    return read;
  }
  read.customer.id = line.substr(1, idEnd - 1);
  read.idWhole = true;
  if (idEnd + 1 >= line.size() || line[idEnd + 1] != '~') return read;
  const size_t nameEnd = line.find('$', idEnd + 2);
  read.customer.name = line.substr(idEnd + 2, nameEnd == std::string::npos ? std::string::npos : nameEnd - idEnd - 2);
  if (nameEnd == std::string::npos) return read;
  read.whole = true;
  read.more = !IsBlank(std::string_view(line).substr(nameEnd + 1));
  return read;
}

}  // namespace

std::optional<CustomerText> ParseCustomerFile(std::string_view text) {
  CustomerText list;
  bool started = false;
  bool stopped = false;
  int number = 0;
  // The line of the list that stands last, where a list without its stop
  // line was cut: it counts as cut unless it is a whole customer line.
  std::optional<ForeignCustomerLine> lastOther;
  for (const std::string& raw : platform::SplitLines(text)) {
    ++number;
    const std::string line = TrimEnd(raw);
    const bool blank = IsBlank(line);
    if (stopped) {
      if (!blank) list.foreign.push_back({number, line});
      continue;
    }
    if (!started) {
      started = line.find(kStartMark) != std::string::npos;
      if (started ? TrimWhite(line) != kStartMark : !blank && line != "VERSION=001")
        list.foreign.push_back({number, line});
      continue;
    }
    // A name taken unchecked from a record may hold the word; its line is
    // still a customer.
    if (!line.starts_with('~') && line.find(kStopMark) != std::string::npos) {
      stopped = true;
      if (TrimWhite(line) != kStopMark) list.foreign.push_back({number, line});
      continue;
    }
    if (blank) continue;
    lastOther.reset();
    if (!line.starts_with('~')) {
      list.foreign.push_back({number, line});
      lastOther = list.foreign.back();
      continue;
    }
    const CustomerLine read = ReadCustomerLine(line);
    const Customer customer = CustomerFileForm(read.customer);
    if (read.idWhole) list.customers.push_back(customer);
    if (!read.whole) {
      const int at = read.idWhole ? static_cast<int>(list.customers.size()) - 1 : -1;
      list.damaged.push_back({number, line, at, read.idWhole ? customer.id : std::string(), customer.name, {}, false});
    } else if (read.more) {
      list.foreign.push_back({number, line});
    }
  }
  if (!started) {
    if (!IsBlank(text)) return std::nullopt;
    list.foreign.clear();
    return list;
  }
  list.stopMissing = !stopped;
  if (list.stopMissing && lastOther) {
    list.foreign.pop_back();
    list.damaged.push_back({lastOther->line, lastOther->text, -1, {}, {}, {}, false});
  }
  return list;
}

std::optional<std::vector<Customer>> ParseCustomerText(std::string_view text) {
  std::optional<CustomerText> list = ParseCustomerFile(text);
  if (!list) return std::nullopt;
  return std::move(list->customers);
}

CustomerFileContent LoadCustomerFile(const fs::path& file) {
  CustomerFileContent content;
  const auto unreadable = [&content](std::string why) {
    content.state = CustomerFileState::Unreadable;
    content.refusal = std::move(why);
    return content;
  };
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(file, ec))) content.linkTarget = fs::read_symlink(file, ec);
  if (!platform::PathTaken(file)) {
    content.state = platform::FolderReachable(file.parent_path()) ? CustomerFileState::Missing
                                                                  : CustomerFileState::FolderAway;
    return content;
  }
  // Something else by that name (a folder), or a link to nothing, cannot be
  // read either.
  if (!platform::FileExists(file))
    return unreadable(TranslateString(68204, "Sie ist keine Datei (ein Ordner, eine Verknüpfung ins Leere)."));
  std::optional<std::string> bytes = platform::ReadFileBytes(file);
  if (!bytes) return unreadable({});
  platform::EditedTextRefusal why;
  std::optional<platform::DetectedText> decoded = platform::DecodeEditedText(*bytes, &why);
  if (!decoded) return unreadable(EditedTextRefusalText(why));
  std::optional<CustomerText> list = ParseCustomerFile(decoded->text);
  if (!list) return unreadable(TranslateString(68206, "Sie hat keine Zeile DATA_START: Sie ist keine Kundenliste."));
  content.state = CustomerFileState::Read;
  content.customers = std::move(list->customers);
  content.damaged = std::move(list->damaged);
  content.foreign = std::move(list->foreign);
  content.stopMissing = list->stopMissing;
  content.text = std::move(decoded->text);
  content.bytes = std::move(*bytes);
  return content;
}

std::string CustomerFileBytes(const std::vector<Customer>& customers) {
  return platform::EncodeText(FormatCustomerText(customers));
}

bool WriteCustomerFile(const fs::path& file, const std::vector<Customer>& customers, bool asNewFile,
                       const std::function<bool()>& lastLook) {
  const std::string bytes = CustomerFileBytes(customers);
  if (!asNewFile) return platform::WriteFileAtomic(file, bytes, lastLook);
  return platform::CreateNewFile(file, [&bytes](const platform::PieceWriter& write) { return write(bytes); });
}

// -------------------------------------------------------------- names, IDs

CustomerNameCheck CheckCustomerName(std::string_view name) {
  if (IsBlank(name)) return CustomerNameCheck::Empty;
  // Each of these would cut the name or the list short when it is read back,
  // or ("|") be spelt otherwise in the records.
  if (name.find_first_of("$~|\r\n") != std::string_view::npos || name.find(kStartMark) != std::string_view::npos ||
      name.find(kStopMark) != std::string_view::npos)
    return CustomerNameCheck::BreaksTheFile;
  return CustomerNameCheck::Ok;
}

std::string MakeCustomerId(std::time_t when, const std::string& operatorNumber, const std::string& plantNumber) {
  return platform::FormatLocalTime("%y%m%d%H%M%S", when) + "-" + operatorNumber + "-" + plantNumber;
}

// ------------------------------------------------------- the customer map

void NoteRecordCustomer(CustomerMap& map, const CVersuch& record) {
  map[record.GetValue(basicpart::kCustomerId)] = record.GetValue(basicpart::kCustomerName);
}

namespace {

// The damaged line of each customer read, null for a whole one.
std::vector<DamagedCustomerLine*> DamageOfCustomers(CustomerFileContent& content) {
  std::vector<DamagedCustomerLine*> damageOf(content.customers.size(), nullptr);
  for (DamagedCustomerLine& damage : content.damaged)
    if (damage.customer >= 0) damageOf[static_cast<size_t>(damage.customer)] = &damage;
  return damageOf;
}

// The file's customers into the map: a whole line sets the name, a damaged
// one only where the map has none (a record names the customer: its name
// stays). Each damaged line learns what was kept.
void ApplyCustomerFile(CustomerMap& map, CustomerFileContent& content) {
  const std::vector<DamagedCustomerLine*> damageOf = DamageOfCustomers(content);
  // The whole lines first: a damaged line of an ID that a whole line names
  // keeps that line's name, wherever the two stand in the file.
  std::unordered_set<std::string> whole;
  for (size_t i = 0; i < content.customers.size(); ++i) {
    const Customer& c = content.customers[i];
    if (c.id.empty() || damageOf[i]) continue;
    map[c.id] = c.name;
    whole.insert(c.id);
  }
  for (size_t i = 0; i < content.customers.size(); ++i) {
    const Customer& c = content.customers[i];
    DamagedCustomerLine* damage = damageOf[i];
    if (c.id.empty() || !damage) continue;
    damage->fromWholeLine = whole.count(c.id) > 0;
    const auto known = map.find(c.id);
    damage->fromRecords = !damage->fromWholeLine && known != map.end();
    if (known == map.end()) map[c.id] = c.name;
    damage->kept = map[c.id];
  }
}

}  // namespace

CustomerFileState ReadCustomerFile(CustomerMap& map, const fs::path& file) {
  CustomerFileContent content = LoadCustomerFile(file);
  ApplyCustomerFile(map, content);
  return content.state;
}

CustomerMergeResult MergeCustomerFile(CustomerMap& map, const fs::path& file) {
  CustomerMergeResult result;
  CustomerFileContent content = LoadCustomerFile(file);
  result.state = content.state;
  result.refusal = content.refusal;
  if (content.state == CustomerFileState::Unreadable || content.state == CustomerFileState::FolderAway) return result;

  ApplyCustomerFile(map, content);
  result.damaged = content.damaged;
  result.stopMissing = content.stopMissing;
  result.foreign = !content.foreign.empty();

  // The file's customers in their order, each ID once, named as the map
  // names them now (a record's name kept for a damaged line in the form the
  // file gives back, as the map names every customer of the file).
  std::vector<Customer> merged;
  std::unordered_set<std::string> inFile;
  for (const Customer& c : content.customers) {
    if (c.id.empty() || !inFile.insert(c.id).second) continue;
    std::string& name = map[c.id];
    name = CustomerFileField(name);
    merged.push_back({c.id, name});
  }
  // The records' customers in the form the file gives back, each ID once:
  // where the rule gives two IDs one form, the one already in that form
  // wins, else the first by name.
  struct FromRecord {
    Customer customer;
    bool idChanged;
  };
  std::vector<FromRecord> records;
  for (const auto& [id, name] : map) {
    if (id.empty() || inFile.count(CustomerFileField(id))) continue;
    Customer customer = CustomerFileForm({id, name});
    const bool idChanged = customer.id != id;
    records.push_back({std::move(customer), idChanged});
  }
  std::sort(records.begin(), records.end(), [](const FromRecord& a, const FromRecord& b) {
    return std::tie(a.customer.id, a.idChanged, a.customer.name) < std::tie(b.customer.id, b.idChanged, b.customer.name);
  });
  for (const FromRecord& entry : records) {
    const Customer& c = entry.customer;
    if (!inFile.insert(c.id).second) continue;
    merged.push_back(c);
    // The map names the customer as the file does, where the ID is the same.
    if (!entry.idChanged) map[c.id] = c.name;
  }

  // A list of another form keeps what the program does not know.
  if (result.foreign) return result;
  const std::string text = FormatCustomerText(merged);
  // Read whatever its encoding: the same list is not written again.
  if (content.state == CustomerFileState::Read && text == content.text) return result;
  const bool asNewFile = content.state == CustomerFileState::Missing;
  result.written = WriteCustomerFile(file, merged, asNewFile);
  if (!result.written && asNewFile && platform::PathTaken(file)) {
    // Made meanwhile by someone else: theirs, read at the next start.
    result.appeared = true;
    return result;
  }
  result.writeFailed = !result.written;
  if (result.written && content.linkTarget) result.linkReplaced = content.linkTarget;
  return result;
}

// ----------------------------------------------------------- CustomerList

namespace {

// Whether the list still holds the bytes it was read with: a file of its own
// read past a share's cache while nothing writes into it, a link through it.
bool StillAsRead(const fs::path& file, const std::string& bytes) {
  if (const std::optional<platform::FileFingerprint> now = platform::FingerprintOfFile(file)) {
    platform::Fingerprint then;
    then.Add(bytes);
    return now->stillWhileRead && now->value == then.Value();
  }
  return platform::ReadFileBytes(file, platform::FileKind::kSmall, nullptr, false) == bytes;
}

using NamesById = std::unordered_map<std::string, std::string>;

NamesById NamesOf(const std::vector<Customer>& customers) {
  NamesById names;
  for (const Customer& c : customers) names.emplace(c.id, c.name);
  return names;
}

const std::string* NameIn(const NamesById& names, const std::string& id) {
  const auto it = names.find(id);
  return it == names.end() ? nullptr : &it->second;
}

}  // namespace

CustomerList::CustomerList(fs::path file, std::string operatorNumber, std::string plantNumber)
    : file_(std::move(file)), operatorNumber_(std::move(operatorNumber)), plantNumber_(std::move(plantNumber)) {}

CustomerFileState CustomerList::Load() {
  appeared_ = false;
  replacedLink_.reset();
  return TakeFile(LoadCustomerFile(file_));
}

CustomerFileState CustomerList::TakeFile(CustomerFileContent content) {
  // A line that cannot be read whole shows the name the records carry.
  CustomerMap names;
  if (known_) names = *known_;
  ApplyCustomerFile(names, content);
  const std::vector<DamagedCustomerLine*> damageOf = DamageOfCustomers(content);
  rows_.clear();
  for (size_t i = 0; i < content.customers.size(); ++i) {
    const Customer& c = content.customers[i];
    if (!c.id.empty()) rows_.push_back({c.id, damageOf[i] ? damageOf[i]->kept : c.name});
  }
  std::stable_sort(rows_.begin(), rows_.end(), NameOrder);
  changed_ = false;
  state_ = content.state;
  damaged_ = std::move(content.damaged);
  foreign_ = std::move(content.foreign);
  stopMissing_ = content.stopMissing;
  refusal_ = std::move(content.refusal);
  linkTarget_ = std::move(content.linkTarget);
  readRows_ = rows_;
  readBytes_ = std::move(content.bytes);
  return state_;
}

CustomerFileState CustomerList::TakeListAsItIsNow() {
  CustomerFileContent content = LoadCustomerFile(file_);
  if (content.state == CustomerFileState::Unreadable || content.state == CustomerFileState::FolderAway) {
    refusal_ = std::move(content.refusal);
    return content.state;
  }
  const std::vector<Customer> read = readRows_;
  const std::vector<Customer> own = rows_;
  TakeFile(std::move(content));
  appeared_ = false;
  changedMeanwhile_ = false;
  meanwhile_ = TakeOwnChanges(read, own);
  changed_ = true;
  return state_;
}

std::vector<CustomerChangeMeanwhile> CustomerList::TakeOwnChanges(const std::vector<Customer>& read,
                                                                  const std::vector<Customer>& own) {
  using Kind = CustomerChangeMeanwhile::Kind;
  const NamesById readNames = NamesOf(read);
  const NamesById ownNames = NamesOf(own);
  const NamesById fileNames = NamesOf(rows_);
  std::vector<CustomerChangeMeanwhile> told;
  // What the file's side did to customers the dialog left as they were read.
  std::unordered_set<std::string> seen;
  for (const Customer& c : rows_) {
    if (!seen.insert(c.id).second) continue;
    const std::string* then = NameIn(readNames, c.id);
    const std::string* ours = NameIn(ownNames, c.id);
    if (!then && !ours) told.push_back({Kind::Added, {}, c.name, {}});
    else if (then && ours && *ours == *then && c.name != *then) told.push_back({Kind::Renamed, *then, c.name, {}});
  }
  for (const Customer& c : read) {
    const std::string* ours = NameIn(ownNames, c.id);
    if (ours && *ours == c.name && !fileNames.count(c.id) && seen.insert(c.id).second)
      told.push_back({Kind::Deleted, c.name, {}, {}});
  }
  // The dialog's changes stand; where the file's side changed the customer
  // too, that is said.
  const auto removeId = [this](const std::string& id) {
    std::erase_if(rows_, [&id](const Customer& c) { return c.id == id; });
  };
  std::unordered_set<std::string> done;
  for (const Customer& c : own) {
    const std::string* then = NameIn(readNames, c.id);
    if ((then && *then == c.name) || !done.insert(c.id).second) continue;
    const std::string* theirs = NameIn(fileNames, c.id);
    const bool changedThere = theirs ? !then || *theirs != *then : then != nullptr;
    if (changedThere && (!theirs || *theirs != c.name))
      told.push_back({Kind::Overruled, then ? *then : std::string(), theirs ? *theirs : std::string(), c.name});
    removeId(c.id);
    Insert(c);
  }
  for (const Customer& c : read) {
    const std::string* theirs = NameIn(fileNames, c.id);
    if (ownNames.count(c.id) || !theirs || !done.insert(c.id).second) continue;
    if (*theirs != c.name) told.push_back({Kind::Overruled, c.name, *theirs, {}});
    removeId(c.id);
  }
  return told;
}

int CustomerList::FindRow(const std::string& id) const {
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Customer& c) { return c.id == id; });
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

bool CustomerList::IdTaken(const std::string& id) const {
  return FindRow(id) >= 0 || (known_ && known_->count(id));
}

std::string CustomerList::NewId() const {
  // Two customers made in one second would share an ID; the later one takes
  // the next second that is free.
  std::time_t when = platform::Now();
  std::string id = MakeCustomerId(when, operatorNumber_, plantNumber_);
  while (IdTaken(id)) id = MakeCustomerId(++when, operatorNumber_, plantNumber_);
  return id;
}

int CustomerList::Insert(Customer customer) {
  auto it = std::upper_bound(rows_.begin(), rows_.end(), customer, NameOrder);
  return static_cast<int>(rows_.insert(it, std::move(customer)) - rows_.begin());
}

CustomerList::Edit CustomerList::Add(const std::string& name, int* row) {
  const std::string trimmed = TrimWhite(name);
  switch (CheckCustomerName(trimmed)) {
    case CustomerNameCheck::Empty: return Edit::EmptyName;
    case CustomerNameCheck::BreaksTheFile: return Edit::BreaksTheFile;
    case CustomerNameCheck::Ok: break;
  }
  const int at = Insert({NewId(), trimmed});
  if (row) *row = at;
  changed_ = true;
  return Edit::Done;
}

CustomerList::Edit CustomerList::Rename(int row, const std::string& name, int* newRow) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return Edit::NoRow;
  if (newRow) *newRow = row;
  if (rows_[row].name == name) return Edit::Unchanged;
  switch (CheckCustomerName(name)) {
    case CustomerNameCheck::Empty: return Edit::EmptyName;
    case CustomerNameCheck::BreaksTheFile: return Edit::BreaksTheFile;
    case CustomerNameCheck::Ok: break;
  }
  Customer customer{rows_[row].id, name};
  rows_.erase(rows_.begin() + row);
  const int at = Insert(std::move(customer));
  if (newRow) *newRow = at;
  changed_ = true;
  return Edit::Done;
}

CustomerList::Edit CustomerList::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return Edit::NoRow;
  rows_.erase(rows_.begin() + row);
  changed_ = true;
  return Edit::Done;
}

bool CustomerList::Save() {
  appeared_ = false;
  changedMeanwhile_ = false;
  replacedLink_.reset();
  if (readFailed() || !foreign_.empty()) return false;
  const bool asNewFile = state_ == CustomerFileState::Missing;
  // Looked at right before the list is replaced: what another computer or
  // an editor wrote since it was read is never written over.
  bool stillAsRead = true;
  const auto lastLook = [&] { return stillAsRead = StillAsRead(file_, readBytes_); };
  if (!WriteCustomerFile(file_, rows_, asNewFile, lastLook)) {
    appeared_ = asNewFile && platform::PathTaken(file_);
    changedMeanwhile_ = !stillAsRead;
    return false;
  }
  readRows_ = rows_;
  readBytes_ = CustomerFileBytes(rows_);
  replacedLink_ = std::move(linkTarget_);
  linkTarget_.reset();
  state_ = CustomerFileState::Read;
  damaged_.clear();
  stopMissing_ = false;
  changed_ = false;
  return true;
}

CustomerList::SaveOutcome CustomerList::SaveOrTakeOver() {
  if (Save()) return SaveOutcome::Saved;
  if (!appeared_ && !changedMeanwhile_) return SaveOutcome::NotWritten;
  // Taking the list clears the flag: which of the two it was is kept first.
  const bool appeared = appeared_;
  switch (TakeListAsItIsNow()) {
    case CustomerFileState::Unreadable: return SaveOutcome::Unreadable;
    case CustomerFileState::FolderAway: return SaveOutcome::FolderAway;
    default: break;
  }
  return appeared ? SaveOutcome::TakenAppeared : SaveOutcome::TakenChanged;
}
