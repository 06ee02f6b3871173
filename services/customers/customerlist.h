#pragma once
// The customer list "kunden.dat" of the data folder: one ID and one name per
// customer. Plain data and file logic, no windows:
//
//   - the file format (ParseCustomerText, FormatCustomerText),
//   - the start-up merge of the file with the customers the records name
//     (MergeCustomerFile) and the re-read after the customer dialog
//     (ReadCustomerFile), both on the application's customer map,
//   - CustomerList, the working list of the customer dialog: load, add,
//     rename, delete, save, with its changed flag.
//
// A file that exists but cannot be read (or is not a customer list) is never
// written over: what it holds would be lost. Nor is a list whose folder is
// not reachable (a share that dropped off, a folder moved): it is not empty,
// only out of reach. A list missing when it was read is written only as a
// new file. The file is read as it was saved: code page 1252 as the program
// writes it, or UTF-8 as an editor may have saved it.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/textfile.h"

class CVersuch;

inline constexpr char kCustomerFileName[] = "kunden.dat";

// Customer ID to customer name (the application's CustomerNameMap).
using CustomerMap = std::unordered_map<std::string, std::string>;

struct Customer {
  std::string id;
  std::string name;
  bool operator==(const Customer&) const = default;
};

// --- the file format

// The one rule of every writer for IDs and names, so that the file reads
// back what was written: "$" and "~" (they end the fields), and "|" (a record
// turns it into "#" as well) become "#", line breaks and NUL bytes (a file
// holding one is not read as text) a blank, the words
// "DATA_START" and "DATA_STOP" lose their underscore, and a character code
// page 1252 cannot hold becomes "?". The reader applies it too: what it gives
// is what the next write keeps.
std::string CustomerFileField(std::string_view text);
Customer CustomerFileForm(const Customer& customer);

// The file's text with "\n" line ends: "VERSION=001", "DATA_START", one line
// "~ID$~name$" per customer (both in their CustomerFileField form),
// "DATA_STOP" and a final line end.
std::string FormatCustomerText(const std::vector<Customer>& customers);
// A customer line that cannot be read whole: cut inside it, without its
// "$", or the last line of a list that ends without "DATA_STOP".
struct DamagedCustomerLine {
  int line = 0;           // from 1
  std::string text;       // the line as it stands
  int customer = -1;      // its place among the customers read; -1 when not even the ID is whole
  std::string id;
  std::string name;       // what could be read of the name
  // What the list keeps of it: the name of a whole line of the same ID
  // (`fromWholeLine`), else the name the records carry (`fromRecords`), else
  // what could be read; nothing without a whole ID.
  std::string kept;
  bool fromRecords = false;
  bool fromWholeLine = false;
};

// A line the program does not know, which a rewrite of the list would drop:
// a version other than "VERSION=001", a comment, more than ID and name on a
// customer line, lines after "DATA_STOP".
struct ForeignCustomerLine {
  int line = 0;
  std::string text;
  bool operator==(const ForeignCustomerLine&) const = default;
};

// The list as read from its text.
struct CustomerText {
  std::vector<Customer> customers;  // in file order, empty IDs included; a damaged line with a whole ID too
  std::vector<DamagedCustomerLine> damaged;
  std::vector<ForeignCustomerLine> foreign;
  bool stopMissing = false;  // no "DATA_STOP": the list may have been cut short
};
// Every line between the first line containing "DATA_START" and the first
// other line containing "DATA_STOP" (or the end); a customer line ("~"
// first) never ends the list, whatever its name. nullopt when the text holds
// something but no "DATA_START" line: it is no customer list. A blank text is
// an empty list.
std::optional<CustomerText> ParseCustomerFile(std::string_view text);
// Its customers alone.
std::optional<std::vector<Customer>> ParseCustomerText(std::string_view text);

enum class CustomerFileState {
  Read,        // read (a blank file reads as an empty list)
  Missing,     // there is no such file in a folder that is there
  Unreadable,  // it exists but cannot be read or is no customer list
  FolderAway,  // its folder is not reachable: what it holds is out of reach
};

struct CustomerFileContent {
  CustomerFileState state = CustomerFileState::Missing;
  std::vector<Customer> customers;  // every customer line, empty IDs included
  std::vector<DamagedCustomerLine> damaged;
  std::vector<ForeignCustomerLine> foreign;
  bool stopMissing = false;
  std::string text;                 // as read, "\n" line ends
  std::string bytes;                // as read from the disk
  std::string refusal;              // Unreadable: why, translated
  std::optional<std::filesystem::path> linkTarget;  // the file is a symbolic link to this
};
CustomerFileContent LoadCustomerFile(const std::filesystem::path& file);
// The file's bytes as WriteCustomerFile writes them.
std::string CustomerFileBytes(const std::vector<Customer>& customers);
// Writes the customers in their order (code page 1252, CR LF), atomically;
// `asNewFile`: only where no file is (a list missing when it was read).
// `lastLook` runs right before a list that is there is replaced; false
// leaves it as it is.
bool WriteCustomerFile(const std::filesystem::path& file, const std::vector<Customer>& customers,
                       bool asNewFile = false, const std::function<bool()>& lastLook = {});

// --- names and IDs

enum class CustomerNameCheck {
  Ok,
  Empty,         // nothing but white space
  BreaksTheFile  // "$", "~", "|", a line break, "DATA_START" or "DATA_STOP"
};
// The dialog's check: it refuses what the file's rule would change (but for
// characters outside code page 1252, which the file stores as "?" anyway).
CustomerNameCheck CheckCustomerName(std::string_view name);

// "%y%m%d%H%M%S" of the local time, "-", operator number, "-", plant number.
std::string MakeCustomerId(std::time_t when, const std::string& operatorNumber, const std::string& plantNumber);

// --- the application's customer map

// Sets the map's entry for the record's customer (field 1, part 19 the ID,
// part 20 the name), as every record does when it is listed.
void NoteRecordCustomer(CustomerMap& map, const CVersuch& record);

// Sets map[ID] = name for every customer of the file with an ID; entries are
// replaced, none removed. A line that cannot be read whole never replaces a
// name the map has (the records'). A missing or unreadable file changes
// nothing.
CustomerFileState ReadCustomerFile(CustomerMap& map, const std::filesystem::path& file);

struct CustomerMergeResult {
  CustomerFileState state = CustomerFileState::Missing;
  std::string refusal;        // Unreadable: why
  bool written = false;       // the file was (re)written
  bool writeFailed = false;   // it should have been, but could not be
  bool appeared = false;      // missing when read, there when written: left alone
  std::vector<DamagedCustomerLine> damaged;  // with what was kept of each
  bool stopMissing = false;
  bool foreign = false;       // a form the program does not know: not rewritten
  std::optional<std::filesystem::path> linkReplaced;  // the link's target, when a file took its place
};
// The start-up merge: the file's customers go into the map (replacing the
// records' names, but for a line that cannot be read whole), and the file is
// written back with every customer of the map: its own customers in their
// order first, then those only the records know, by ID. An unreadable file,
// one out of reach and one of a form the program does not know are left
// alone (the map takes what could be read); a file that would not change is
// not rewritten, whatever its encoding.
CustomerMergeResult MergeCustomerFile(CustomerMap& map, const std::filesystem::path& file);

// --- the working list of the customer dialog

// What another program did to the list while the dialog had it open, as the
// dialog's save took it in.
struct CustomerChangeMeanwhile {
  enum class Kind {
    Added,     // a new customer: kept
    Renamed,   // kept with the file's name
    Deleted,   // left out
    Overruled  // the dialog changed the customer too: the dialog's change stands
  };
  Kind kind = Kind::Added;
  std::string readName;  // as the dialog read it (empty for a customer new to the dialog)
  std::string fileName;  // as the file has it now; empty when the file has it no more
  std::string ownName;   // Overruled: the dialog's name; empty when the dialog deleted it
};

class CustomerList {
 public:
  // `file` is "kunden.dat"; new IDs end with the operator and plant numbers.
  CustomerList(std::filesystem::path file, std::string operatorNumber, std::string plantNumber);

  const std::filesystem::path& file() const { return file_; }

  // IDs a new customer must not take besides those of the list (the
  // customers the records name). Not owned; may be null.
  void SetKnownCustomers(const CustomerMap* known) { known_ = known; }

  // The rows: the file's customers with an ID, sorted by name (case does not
  // count; equal names keep their order); a line that cannot be read whole
  // with the known name of its ID, where there is one. Clears the changed
  // flag. A file that cannot be read, or whose folder is not reachable, gives
  // no rows and is then never saved over.
  CustomerFileState Load();
  CustomerFileState state() const { return state_; }
  const std::vector<Customer>& rows() const { return rows_; }
  // What Load found that it could not read whole, and what a save would
  // drop (until a save, or AcceptDropping).
  const std::vector<DamagedCustomerLine>& damaged() const { return damaged_; }
  bool stopMissing() const { return stopMissing_; }
  const std::vector<ForeignCustomerLine>& foreign() const { return foreign_; }
  void AcceptDropping() { foreign_.clear(); }
  // Why the file could not be read (translated).
  const std::string& refusal() const { return refusal_; }
  // The row of an ID, -1 when none.
  int FindRow(const std::string& id) const;

  bool changed() const { return changed_; }

  enum class Edit {
    Done,          // the list changed; `row` is where the customer is now
    Unchanged,     // the same name again
    EmptyName,     // refused: nothing but white space
    BreaksTheFile, // refused: see CheckCustomerName
    NoRow,         // refused: no such row
  };
  // A new customer with the trimmed name and a new ID that no row and no
  // known customer has (made in the same second, it takes the next free one).
  Edit Add(const std::string& name, int* row = nullptr);
  // A new name for the row (taken as given, not trimmed); the ID stays.
  Edit Rename(int row, const std::string& name, int* newRow = nullptr);
  Edit Remove(int row);

  // Writes every row to the file and clears the changed flag. False (flag
  // kept) when the file cannot be written, when Load could not read it, when
  // its folder was not reachable, when it holds lines a save would drop (see
  // foreign), when it was missing and has appeared since (appeared()), and
  // when it no longer holds what was read (changedMeanwhile()).
  bool Save();
  // True when Load found a file it could not read, or its folder away.
  bool readFailed() const {
    return state_ == CustomerFileState::Unreadable || state_ == CustomerFileState::FolderAway;
  }
  // The last save found a list where Load found none: it was not written.
  bool appeared() const { return appeared_; }
  // The last save found the list changed since it was read (another
  // computer, an editor): it was not written.
  bool changedMeanwhile() const { return changedMeanwhile_; }
  // Takes the list as it is now (one that appeared, one changed meanwhile)
  // with the dialog's changes since it was read applied by ID: customers
  // added, renamed, deleted; where both changed a customer, the dialog's
  // change stands. changed stays set; meanwhile() tells what came from the
  // file. A list that cannot be read now (Unreadable, FolderAway) is not
  // taken: the rows stay as they are.
  CustomerFileState TakeListAsItIsNow();
  const std::vector<CustomerChangeMeanwhile>& meanwhile() const { return meanwhile_; }
  // The target of the link the last save replaced with a file of its own.
  const std::optional<std::filesystem::path>& replacedLink() const { return replacedLink_; }

  enum class SaveOutcome {
    Saved,          // written (replacedLink() names a link it replaced)
    TakenAppeared,  // not written: missing when read, there now; taken as it is now
    TakenChanged,   // not written: changed since it was read; taken as it is now (meanwhile())
    Unreadable,     // not written: appeared or changed, and cannot be read now (refusal()); rows kept
    FolderAway,     // not written: appeared or changed, and its folder is away now; rows kept
    NotWritten,     // not written for any other reason (see Save); rows kept
  };
  // The dialog's save: Save, and where the list appeared or changed
  // meanwhile, TakeListAsItIsNow, so that nothing another computer or an
  // editor wrote is lost and the next save keeps both.
  SaveOutcome SaveOrTakeOver();

  private:
  std::string NewId() const;
  bool IdTaken(const std::string& id) const;
  int Insert(Customer customer);
  std::vector<CustomerChangeMeanwhile> TakeOwnChanges(const std::vector<Customer>& read,
                                                      const std::vector<Customer>& own);

  std::filesystem::path file_;
  std::string operatorNumber_;
  std::string plantNumber_;
  const CustomerMap* known_ = nullptr;
  CustomerFileState TakeFile(CustomerFileContent content);

  std::vector<Customer> rows_;
  std::vector<Customer> readRows_;  // the rows as read or last saved
  std::string readBytes_;           // the file's bytes then
  std::vector<CustomerChangeMeanwhile> meanwhile_;
  CustomerFileState state_ = CustomerFileState::Missing;
  std::vector<DamagedCustomerLine> damaged_;
  std::vector<ForeignCustomerLine> foreign_;
  std::string refusal_;
  std::optional<std::filesystem::path> linkTarget_;
  std::optional<std::filesystem::path> replacedLink_;
  bool stopMissing_ = false;
  bool changed_ = false;
  bool appeared_ = false;
  bool changedMeanwhile_ = false;
};
