#include "services/sievehandoffs.h"

#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/fingerprint.h"
#include "records/basicparts.h"
#include "records/strutil.h"
#include "records/versuch.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSieveSection[] = "Siebprogramm";
constexpr char kRunningKey[] = "laeuft";
constexpr char kSettledKey[] = "erledigt";
constexpr char kNotInListKey[] = "ohneDatensatz";

std::string TestNumberOf(const SieveHandOff& handOff) { return StrGetField(handOff.fields[1], '|', 0); }

SieveHandOffs::Verdict::Kind KindOf(SieveReturn state) {
  switch (state) {
    case SieveReturn::Damaged:
      return SieveHandOffs::Verdict::Kind::kDamaged;
    case SieveReturn::Foreign:
      return SieveHandOffs::Verdict::Kind::kForeign;
    case SieveReturn::Unchanged:
      return SieveHandOffs::Verdict::Kind::kUnchanged;
    case SieveReturn::Changed:
      return SieveHandOffs::Verdict::Kind::kChanged;
  }
  return SieveHandOffs::Verdict::Kind::kDamaged;
}

// A look at a file whose bytes were read (or not) just before.
SieveHandOffs::Seen SeenAs(const fs::path& path, bool taken, const std::optional<std::string>& bytes) {
  SieveHandOffs::Seen seen;
  seen.taken = taken;
  seen.bytes = bytes;
  if (taken && !bytes) seen.stamp = platform::StampOf(path);
  return seen;
}

SieveHandOffs::Seen LookAt(const fs::path& path) {
  const bool taken = platform::PathTaken(path);
  return SeenAs(path, taken, taken ? platform::ReadFileBytes(path, platform::FileKind::kSmall, nullptr, false)
                                   : std::nullopt);
}

// Whether the file is still as seen: the same bytes, read past any cache of
// a share while nothing writes into it, through a link as they were read;
// one that did not read, with the same stamp.
bool StillAsSeen(const fs::path& path, const SieveHandOffs::Seen& seen) {
  if (!seen.taken) return !platform::PathTaken(path);
  if (!seen.bytes) return platform::PathTaken(path) && platform::StampOf(path) == seen.stamp;
  const std::optional<platform::FileFingerprint> now = platform::FingerprintOfFile(path, platform::Links::kAsRead);
  platform::Fingerprint then;
  then.Add(*seen.bytes);
  return now && now->stillWhileRead && now->value == then.Value();
}

// Removes a file of ours only while it holds what we know it by.
void DeleteIfStill(const fs::path& path, const std::string& bytes) {
  if (StillAsSeen(path, SeenAs(path, true, bytes))) platform::DeleteFile(path);
}

// A copy that cannot be read goes while it stands as found.
void DeleteUnread(const UnreadSieveHandOff& copy) {
  if (copy.why != UnreadSieveHandOff::Why::kLaterForm && platform::StampOf(copy.path) == copy.stamp)
    platform::DeleteFile(copy.path);
}

bool Newer(const std::optional<platform::FileStamp>& a, const std::optional<platform::FileStamp>& b) {
  return a && (!b || a->modifiedNs > b->modifiedNs);
}

}  // namespace

// What the data folder holds of the sieve program, as read now.
struct SieveHandOffs::Folder {
  fs::path file;
  bool present = false;              // something stands at "sieb.tmp"
  std::optional<std::string> bytes;  // its bytes when it reads
  std::string settled;               // "erledigt"
  std::string notInList;             // "ohneDatensatz"
  std::optional<SieveProgramRun> running;
  std::vector<PendingSieveHandOffFile> pending;
  std::vector<UnreadSieveHandOff> unread;  // copies kept that cannot be read
  RunOwners owners;                         // whose the runs named are

  std::string Mark() const { return bytes ? SieveFileMark(*bytes) : std::string(); }
  bool Settled() const { return bytes && Mark() == settled; }
  std::string FileRecord() const { return bytes ? SieveReturnRecordId(*bytes) : std::string(); }
  // The kept hand-off that "sieb.tmp" still holds untouched.
  const PendingSieveHandOffFile* Untouched() const {
    for (const PendingSieveHandOffFile& kept : pending)
      if (bytes && kept.pending.FileBytes() == *bytes) return &kept;
    return nullptr;
  }
  // The latest kept hand-off of the record.
  const PendingSieveHandOffFile* Of(const std::string& recordId) const {
    for (const PendingSieveHandOffFile& kept : pending)
      if (!recordId.empty() && kept.pending.handOff.recordId == recordId) return &kept;
    return nullptr;
  }
  // "laeuft" when no kept hand-off stands for it: a hand-off an earlier
  // version made.
  std::optional<SieveProgramRun> RunningUnkept() const {
    for (const PendingSieveHandOffFile& kept : pending)
      if (running && kept.pending.run == *running) return std::nullopt;
    return running;
  }
};

SieveHandOffs::SieveHandOffs(const CPravikApp& app, RecordOfId recordOfId, RecordIds recordIds)
    : app_(app),
      computer_(KeptComputerName(GetLocalComputerName())),
      recordOfId_(std::move(recordOfId)),
      recordIds_(std::move(recordIds)) {}

fs::path SieveHandOffs::File() const { return app_.m_Settings.m_DataFolder / kSieveHandOffFileName; }

// The id as the hand-off writes it (what the record file stores, fitted to
// the hand-off's code page), which may differ from the record's own.
fs::path SieveHandOffs::KeptPath(const SieveHandOff& handOff) const {
  return PendingSieveHandOffPath(app_.m_Settings.m_DataFolder, handOff.recordId, computer_);
}

SieveHandOffs::Folder SieveHandOffs::Read() const {
  Folder folder;
  folder.file = File();
  folder.present = platform::PathTaken(folder.file);
  if (folder.present) folder.bytes = platform::ReadFileBytes(folder.file);
  folder.settled = app_.GetProfileString(kSieveSection, kSettledKey);
  folder.notInList = app_.GetProfileString(kSieveSection, kNotInListKey);
  folder.running = ReadRunning();
  KeptSieveHandOffs kept = ReadKeptSieveHandOffs(app_.m_Settings.m_DataFolder);
  folder.pending = std::move(kept.readable);
  folder.unread = std::move(kept.unread);
  return folder;
}

std::optional<SieveProgramRun> SieveHandOffs::ReadRunning() const {
  return ParseSieveProgramRun(app_.GetProfileString(kSieveSection, kRunningKey));
}

void SieveHandOffs::ForgetRunning() const {
  if (!app_.GetProfileString(kSieveSection, kRunningKey).empty())
    app_.WriteProfileString(kSieveSection, kRunningKey, "");
}

void SieveHandOffs::ForgetRunningIf(const SieveProgramRun& run) const {
  if (ReadRunning() == run) ForgetRunning();
}

// The hand-off's results are dealt with: it is no one's now.
void SieveHandOffs::ForgetHandOff(const PendingSieveHandOffFile& kept) const {
  DeleteIfStill(kept.path, FormatPendingSieveHandOff(kept.pending));
  ForgetRunningIf(kept.pending.run);
}

// The file's content has been dealt with.
void SieveHandOffs::Settle(const std::optional<std::string>& bytes) const {
  if (bytes) app_.WriteProfileString(kSieveSection, kSettledKey, SieveFileMark(*bytes));
}

// A file told as a record's not in the list: looked at again when it comes back.
void SieveHandOffs::RememberNotInList(const std::optional<std::string>& bytes) const {
  if (bytes) app_.WriteProfileString(kSieveSection, kNotInListKey, SieveFileMark(*bytes));
}

SieveRecordName SieveHandOffs::NameOf(const SieveHandOff& handOff, const PendingSieveHandOff* pending) const {
  SieveRecordName name;
  name.recordId = handOff.recordId;
  const CVersuch* record = recordOfId_(handOff.recordId);
  name.testNumber = record ? record->GetValue(basicpart::kTestNumber) : TestNumberOf(handOff);
  name.known = true;
  if (pending) {
    name.computer = pending->run.computer;
    name.handedOffAt = pending->handedOffAt;
  }
  return name;
}

const UnreadSieveHandOff* SieveHandOffs::UnreadOf(const Folder& folder, const std::string& recordId,
                                                   std::string& computer) const {
  if (recordId.empty() || folder.unread.empty()) return nullptr;
  // The computers known here: the copy's name is made of the record's id and
  // the name of the computer that handed it off.
  std::vector<std::string> computers{computer_};
  if (folder.running) computers.push_back(folder.running->computer);
  for (const PendingSieveHandOffFile& kept : folder.pending) computers.push_back(kept.pending.run.computer);
  for (const UnreadSieveHandOff& copy : folder.unread)
    if (!copy.computer.empty()) computers.push_back(copy.computer);
  const UnreadSieveHandOff* newest = nullptr;
  for (const UnreadSieveHandOff& copy : folder.unread) {
    // One that names another record is never this record's.
    if (!copy.recordId.empty() && copy.recordId != recordId) continue;
    std::optional<std::string> whose;
    for (const std::string& name : computers)
      if (!whose && PendingSieveHandOffPath(app_.m_Settings.m_DataFolder, recordId, name).filename() ==
                        copy.path.filename())
        whose = name;
    if (!whose && copy.recordId == recordId) whose = copy.computer;
    if (!whose || (newest && !Newer(copy.stamp, newest->stamp))) continue;
    newest = &copy;
    computer = *whose;
  }
  return newest;
}

// The bytes of "sieb.tmp" read against the hand-off of the record its line 00
// names (`handedOff`, else the one kept, else what the record would hand off
// now): how they stand (Foreign where the record is not in the list).
SieveHandOffs::Verdict SieveHandOffs::ReadVerdict(const Folder& folder, const std::string& bytes,
                                                  const SieveHandOff* handedOff) const {
  Verdict verdict;
  verdict.bytes = bytes;
  SieveRecordName& name = verdict.name;
  name.recordId = SieveReturnRecordId(bytes);
  const CVersuch* record = name.recordId.empty() ? nullptr : recordOfId_(name.recordId);
  verdict.inList = record != nullptr;
  // Of a kept hand-off of the record and a copy that cannot be read, the
  // newer is the file's hand-off: the other is an earlier one's, never taken
  // for it.
  const PendingSieveHandOffFile* kept = folder.Of(name.recordId);
  std::string unreadBy;
  const UnreadSieveHandOff* unread = UnreadOf(folder, name.recordId, unreadBy);
  if (unread && (!kept || Newer(unread->stamp, kept->stamp))) verdict.unread = *unread;
  else if (kept) verdict.kept = *kept;
  // Read against what was handed off, whatever happened to the record since;
  // without a kept hand-off, against what the record would hand off now.
  std::optional<SieveHandOff> fallback;
  if (!handedOff && verdict.kept) handedOff = &verdict.kept->pending.handOff;
  if (!handedOff && record) fallback = MakeSieveHandOff(*record);
  if (fallback) handedOff = &*fallback;
  verdict.returned = ReadSieveReturn(bytes, handedOff);
  name.testNumber = record      ? record->GetValue(basicpart::kTestNumber)
                    : handedOff ? TestNumberOf(*handedOff)
                                : StrGetField(verdict.returned.fields[1], '|', 0);
  name.known = record || verdict.kept || verdict.unread;
  if (verdict.kept) {
    name.computer = verdict.kept->pending.run.computer;
    name.handedOffAt = verdict.kept->pending.handedOffAt;
  } else if (verdict.unread) {
    name.computer = unreadBy;
  }
  // Whose sieve program wrote it: the kept hand-off's; else "laeuft" (a
  // hand-off an earlier version made, or one whose copy cannot be read), as
  // long as it is that computer's.
  const std::optional<SieveProgramRun> unkept = folder.RunningUnkept();
  const bool unkeptIsIts = unkept && (!verdict.unread || name.computer.empty() || unkept->computer == name.computer);
  if (verdict.kept) verdict.othersRun = folder.owners.Of(verdict.kept->pending.run) == Whose::kAnothers;
  else if (unkeptIsIts) verdict.othersRun = folder.owners.Of(*unkept) == Whose::kAnothers;
  else verdict.othersRun = verdict.unread && name.computer != computer_;
  // Without a copy (gone, or an earlier version's hand-off) the program
  // started last is the one that wrote it.
  if (!verdict.kept && !verdict.unread && unkept && record) name.computer = unkept->computer;
  // An earlier version's hand-off whose results are dealt with.
  verdict.forgetsUnkeptRun = !verdict.kept && unkeptIsIts && verdict.othersRun;
  if (name.recordId.empty())
    verdict.kind = verdict.returned.Damaged() ? Verdict::Kind::kDamaged : Verdict::Kind::kForeign;
  else if (!record)
    verdict.kind = Verdict::Kind::kForeign;
  else
    verdict.kind = KindOf(JudgeSieveReturn(*handedOff, verdict.returned));
  return verdict;
}

SieveHandOffs::Verdict SieveHandOffs::JudgeFile() {
  const Folder folder = Read();
  if (!folder.bytes || folder.Settled()) return {};
  if (const PendingSieveHandOffFile* untouched = folder.Untouched()) {
    // Still a hand-off as it was made: another computer's stays its own; this
    // computer's, whose program has ended, is over.
    Verdict verdict;
    verdict.name = NameOf(untouched->pending.handOff, &untouched->pending);
    verdict.inList = recordOfId_(untouched->pending.handOff.recordId) != nullptr;
    switch (folder.owners.Of(untouched->pending.run)) {
      case Whose::kAnothers:
        verdict.kind = Verdict::Kind::kLeftAlone;
        return verdict;
      case Whose::kOwnBeforeRestart:
        return {};  // closed with a word (CloseOwnHandOffsLeft)
      case Whose::kOwnRunning:
      case Whose::kOwnEnded:
        break;
    }
    verdict.kind = Verdict::Kind::kUnchanged;
    verdict.bytes = folder.bytes;
    verdict.kept = *untouched;
    return verdict;
  }
  Verdict verdict = ReadVerdict(folder, *folder.bytes, nullptr);
  // Written, but nothing the sieve analysis owns has changed yet: another
  // computer's program may still be at work.
  if (verdict.kind == Verdict::Kind::kUnchanged && verdict.othersRun) verdict.kind = Verdict::Kind::kLeftAlone;
  return verdict;
}

void SieveHandOffs::Close(const Verdict& verdict) {
  if (verdict.kind == Verdict::Kind::kNone || verdict.kind == Verdict::Kind::kLeftAlone) return;
  if (verdict.kind == Verdict::Kind::kForeign) RememberNotInList(verdict.bytes);
  // Its results are written and dealt with: the hand-off is no one's now. A
  // record not in the list keeps its hand-off until it comes back.
  if (verdict.kind != Verdict::Kind::kForeign) {
    if (verdict.unread) DeleteUnread(*verdict.unread);
    if (verdict.kept) ForgetHandOff(*verdict.kept);
  }
  if (verdict.forgetsUnkeptRun) ForgetRunning();
  Settle(verdict.bytes);
}

std::optional<SieveProgramRun> SieveHandOffs::OwnRunning() const {
  const Folder folder = Read();
  for (const PendingSieveHandOffFile& kept : folder.pending)
    if (folder.owners.Of(kept.pending.run) == Whose::kOwnRunning) return kept.pending.run;
  if (folder.running && folder.owners.Of(*folder.running) == Whose::kOwnRunning) return folder.running;
  return std::nullopt;
}

void SieveHandOffs::ForgetWhatIsOver() {
  const Folder folder = Read();
  const std::string fileRecord = folder.FileRecord();
  // A file of a kept hand-off's record that some version has dealt with
  // (also one that does not keep hand-offs): that hand-off is over.
  for (const PendingSieveHandOffFile& kept : folder.pending)
    if (folder.Settled() && kept.pending.handOff.recordId == fileRecord && kept.pending.FileBytes() != *folder.bytes &&
        folder.Mark() != folder.notInList)
      ForgetHandOff(kept);
  // An entry of this computer's whose program has ended, made by an earlier
  // version, goes as it always did.
  if (const std::optional<SieveProgramRun> unkept = folder.RunningUnkept();
      unkept && folder.owners.Of(*unkept) != Whose::kAnothers)
    ForgetRunning();
}

std::vector<SieveHandOffs::ClosedHandOff> SieveHandOffs::CloseOwnHandOffsLeft() {
  // This computer's own hand-offs whose program has ended and whose file is
  // gone: their results did not come back, unless the record holds other
  // sieve values than were handed off (taken by a version that keeps no
  // hand-offs before the file was overwritten).
  const Folder folder = Read();
  const std::string fileRecord = folder.FileRecord();
  // A file of the record that waits: no one has dealt with it, or it waits for its record to come back.
  const bool fileWaits = folder.bytes && (!folder.Settled() || folder.Mark() == folder.notInList);
  std::vector<ClosedHandOff> closed;
  for (const PendingSieveHandOffFile& kept : folder.pending) {
    const Whose owner = folder.owners.Of(kept.pending.run);
    if (owner != Whose::kOwnEnded && owner != Whose::kOwnBeforeRestart) continue;
    const bool untouched = folder.bytes && kept.pending.FileBytes() == *folder.bytes;
    const CVersuch* record = recordOfId_(kept.pending.handOff.recordId);
    // A file of its record is dealt with at the start, or waits for its record to come back.
    if (!untouched && (kept.pending.handOff.recordId == fileRecord || !record)) continue;
    SieveRecordName name;
    name.recordId = kept.pending.handOff.recordId;
    name.testNumber = TestNumberOf(kept.pending.handOff);
    name.known = true;
    if (untouched && owner == Whose::kOwnBeforeRestart) {
      // The restart ended its sieve program before it wrote anything.
      closed.push_back({ClosedHandOff::Why::kRestarted, name, std::nullopt});
      Settle(folder.bytes);
    } else if (!untouched && SameSieveValues(kept.pending.handOff.fields, MakeSieveHandOff(*record).fields)) {
      closed.push_back({ClosedHandOff::Why::kOverwritten, name, std::nullopt});
    }
    ForgetHandOff(kept);
  }
  // This computer's copies that cannot be read (by their line "Computer=",
  // or by their name, made of a record's id and this computer's name): no
  // program of this computer runs for them any more. One of a later form
  // stays for that version.
  std::vector<std::string> ids;
  for (const UnreadSieveHandOff& copy : folder.unread) {
    if (copy.why == UnreadSieveHandOff::Why::kLaterForm) continue;
    if (ids.empty()) {
      ids = recordIds_ ? recordIds_() : std::vector<std::string>{};
      if (!fileRecord.empty()) ids.push_back(fileRecord);
    }
    std::string recordId = copy.recordId;
    bool own = copy.computer == computer_;
    for (const std::string& id : copy.recordId.empty() ? ids : std::vector<std::string>{copy.recordId})
      if (PendingSieveHandOffPath(app_.m_Settings.m_DataFolder, id, computer_).filename() == copy.path.filename()) {
        own = true;
        recordId = id;
      }
    if (!own || (!recordId.empty() && recordId == fileRecord && fileWaits)) continue;
    SieveRecordName name;
    name.recordId = recordId;
    if (const CVersuch* record = recordId.empty() ? nullptr : recordOfId_(recordId)) {
      name.testNumber = record->GetValue(basicpart::kTestNumber);
      name.known = true;
    }
    closed.push_back({ClosedHandOff::Why::kUnreadCopy, name, copy});
    DeleteUnread(copy);
  }
  return closed;
}

SieveHandOffs::Look SieveHandOffs::LookBeforeHandOff(const CVersuch& record) {
  Look look;
  const Folder folder = Read();
  look.file = SeenAs(folder.file, folder.present, folder.bytes);
  look.kept = LookAt(KeptPath(MakeSieveHandOff(record)));
  if (!folder.present) return look;
  if (const PendingSieveHandOffFile* untouched = folder.Untouched()) {
    // This computer's own, its program ended: nothing more comes for it.
    if (folder.owners.Of(untouched->pending.run) == Whose::kOwnEnded) {
      ForgetHandOff(*untouched);
      return look;
    }
    look.run = untouched->pending.run;
    look.name = NameOf(untouched->pending.handOff, &untouched->pending);
    look.written = false;
  } else {
    const std::optional<SieveProgramRun> unkept = folder.RunningUnkept();
    const bool othersUnkept = unkept && folder.owners.Of(*unkept) == Whose::kAnothers;
    const Verdict left = folder.bytes ? ReadVerdict(folder, *folder.bytes, nullptr) : Verdict{};
    // An earlier version's hand-off, still as the record it names would be handed off.
    const bool unkeptUntouched = othersUnkept && !left.kept && left.inList && left.kind == Verdict::Kind::kUnchanged;
    if (folder.Settled() && !unkeptUntouched) return look;
    if (left.kept) look.run = left.kept->pending.run;
    else if (othersUnkept) look.run = unkept;
    look.name = left.name;
    look.written = !unkeptUntouched;
  }
  look.ask = true;
  return look;
}

SieveHandOffs::Writing SieveHandOffs::WriteHandOff(const CVersuch& record, const Look& look) {
  Writing writing;
  HandOff& handOff = writing.handOff;
  handOff.pending = {{computer_, 0, {}}, platform::FormatLocalTime("%Y%m%d%H%M%S"), MakeSieveHandOff(record)};
  handOff.kept = KeptPath(handOff.pending.handOff);
  handOff.keptBytes = FormatPendingSieveHandOff(handOff.pending);
  const fs::path file = File();
  // Each write is decided on the files as the look found them (the lab may
  // have read the question for a while): results written meanwhile, or
  // another hand-off, are not written over.
  // A file gone meanwhile loses nothing.
  fs::path changed;  // the file found changed
  auto stillAsSeen = [&](bool withKept) {
    auto lost = [](const fs::path& path, const Seen& seen) {
      return platform::PathTaken(path) && !StillAsSeen(path, seen);
    };
    changed = withKept && lost(handOff.kept, look.kept) ? handOff.kept : lost(file, look.file) ? file : fs::path();
    return changed.empty();
  };
  auto notWritten = [&](const fs::path& failed) {
    writing.outcome = changed.empty() ? Written::kFailed : Written::kChangedMeanwhile;
    writing.file = changed.empty() ? failed : changed;
    return writing;
  };
  // Kept first: a file that comes back is read against what was handed off.
  // "tmp" is made at the start; a data folder gone (a share not mounted) is not made anew.
  platform::CreateFolderLevel(handOff.kept.parent_path());
  if (!platform::WriteFileAtomic(handOff.kept, handOff.keptBytes, [&] { return stillAsSeen(true); }))
    return notWritten(handOff.kept);
  if (!platform::WriteFileAtomic(file, handOff.pending.FileBytes(), [&] { return stillAsSeen(false); })) {
    // The kept hand-off as it was.
    if (look.kept.bytes) {
      const Seen ours = SeenAs(handOff.kept, true, handOff.keptBytes);
      platform::WriteFileAtomic(handOff.kept, *look.kept.bytes, [&] { return StillAsSeen(handOff.kept, ours); });
    } else {
      DeleteIfStill(handOff.kept, handOff.keptBytes);
    }
    return notWritten(file);
  }
  writing.outcome = Written::kWritten;
  return writing;
}

void SieveHandOffs::TakeBack(const HandOff& handOff) {
  // Written for a program that never saw them.
  DeleteIfStill(File(), handOff.pending.FileBytes());
  DeleteIfStill(handOff.kept, handOff.keptBytes);
}

bool SieveHandOffs::NoteStarted(HandOff& handOff, long processId) {
  handOff.pending.run.processId = processId;
  handOff.pending.run.startMark = LocalProcessStartMark(processId);
  if (handOff.pending.run.startMark.empty()) {
    // Already ended: its end is seen in this run.
    ForgetRunning();
    return false;
  }
  // Should this run end first, the next start knows that the program may
  // still be writing, and whose it is; after a restart, that it was its own.
  NoteBootOfThisComputer();
  const std::string bytes = FormatPendingSieveHandOff(handOff.pending);
  const Seen written = SeenAs(handOff.kept, true, handOff.keptBytes);
  if (platform::WriteFileAtomic(handOff.kept, bytes, [&] { return StillAsSeen(handOff.kept, written); }))
    handOff.keptBytes = bytes;
  app_.WriteProfileString(kSieveSection, kRunningKey, FormatSieveProgramRun(handOff.pending.run));
  return true;
}

SieveHandOffs::EndVerdict SieveHandOffs::JudgeEnd(const HandOff& handOff) {
  EndVerdict end;
  end.handOff = handOff;
  const SieveHandOff& mine = handOff.pending.handOff;
  end.handedOff.recordId = mine.recordId;
  end.handedOff.testNumber = TestNumberOf(mine);
  end.handedOff.known = true;
  ForgetRunningIf(handOff.pending.run);
  // One read of the file: what is judged is what the folder was looked at with.
  const Folder folder = Read();
  const std::optional<std::string>& bytes = folder.bytes;
  // A file that names no record is told as this hand-off's file.
  const std::string named = folder.FileRecord();
  end.mine = named.empty() || named == mine.recordId;
  if (end.mine) {
    if (bytes) {
      end.file = ReadVerdict(folder, *bytes, &mine);
    } else {
      end.file.kind = Verdict::Kind::kDamaged;
      end.file.returned = ReadSieveReturn(bytes, &mine);
    }
    return end;
  }
  // Another sieve program, or another hand-off, wrote over this one's file.
  end.file = ReadVerdict(folder, *bytes, nullptr);
  // Still that hand-off as it was made: its own, left as it is.
  if (end.file.kind == Verdict::Kind::kUnchanged && end.file.othersRun) end.file.kind = Verdict::Kind::kLeftAlone;
  return end;
}

void SieveHandOffs::Close(const EndVerdict& verdict) {
  // This run's hand-off is over; so is a copy of it that no longer reads
  // (but not one a later version wrote in its place).
  const fs::path& kept = verdict.handOff.kept;
  if (const std::optional<std::string> now = platform::ReadFileBytes(kept, platform::FileKind::kSmall, nullptr, false)) {
    if (*now == verdict.handOff.keptBytes ||
        (!ReadPendingSieveHandOff(*now) && ReadUnreadSieveHandOff(*now).why != UnreadSieveHandOff::Why::kLaterForm))
      DeleteIfStill(kept, *now);
  } else if (platform::FileExists(kept)) {
    platform::DeleteFile(kept);  // closed to this user
  }
  if (!verdict.mine) {
    Close(verdict.file);
    return;
  }
  if (verdict.file.kind == Verdict::Kind::kForeign) RememberNotInList(verdict.file.bytes);
  Settle(verdict.file.bytes);
}

std::set<std::string> SieveHandOffs::RecordsPending() const {
  std::set<std::string> pending;
  for (const PendingSieveHandOffFile& kept : ReadPendingSieveHandOffs(app_.m_Settings.m_DataFolder))
    if (recordOfId_(kept.pending.handOff.recordId)) pending.insert(kept.pending.handOff.recordId);
  return pending;
}

std::vector<SieveRecordName> SieveHandOffs::HandOffsOfRecordsGone(const std::set<std::string>& pendingBefore) const {
  std::vector<SieveRecordName> gone;
  std::set<std::string> told;
  for (const PendingSieveHandOffFile& kept : ReadPendingSieveHandOffs(app_.m_Settings.m_DataFolder)) {
    const std::string& id = kept.pending.handOff.recordId;
    if (!pendingBefore.contains(id) || recordOfId_(id) || !told.insert(id).second) continue;
    SieveRecordName name = NameOf(kept.pending.handOff, &kept.pending);
    name.testNumber = TestNumberOf(kept.pending.handOff);
    gone.push_back(name);
  }
  return gone;
}

void SieveHandOffs::LookAgainAtRecordsBack() {
  const Folder folder = Read();
  // A file told as a record's not in the list, whose record is back: the
  // next start looks at it again.
  if (folder.bytes && !folder.notInList.empty() && folder.Mark() == folder.notInList &&
      recordOfId_(folder.FileRecord())) {
    app_.WriteProfileString(kSieveSection, kNotInListKey, "");
    if (folder.Settled()) app_.WriteProfileString(kSieveSection, kSettledKey, "");
  }
}
