#include "services/pravikdoc.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/sharedfolder.h"
#include "records/dailycopies.h"
#include "records/recordfile.h"
#include "services/longwait.h"
#include "services/pravikapp.h"
#include "services/sysfuncs.h"

namespace {

constexpr char kCopySection[] = "Allgemeines";
constexpr char kCopyKey[] = "Tageskopie";

}  // namespace

bool CPravikDoc::OnNewDocument() {
  CPravikWinApp* app = GetApp();
  if (!app) return false;
  RecordList loaded;
  {
    // A large folder takes a while to read: the wait window tells so.
    const LongWaitGuess guess(150e6);
    WaitWindowScope wait(guess.IsLong(platform::FileSize(app->m_Settings.m_DataFolder / kRecordFileName).value_or(0)));
    if (!LoadRecordFile(loaded, app->m_Settings.m_DataFolder, &m_RecordFile)) return false;
  }
  for (auto& record : loaded) {
    app->TestNumberIndex.try_emplace(record->GetValue(basicpart::kTestNumber));
    app->TestRecordIdIndex.try_emplace(record->GetValue(0, 0));
    m_Records.push_back(std::move(record));
  }
  return true;
}

SaveResult CPravikDoc::SaveRecords(const std::vector<const CVersuch*>& records) {
  CPravikWinApp* app = GetApp();
  if (!app) return SaveResult::kFailed;
  // A share read again after pauses keeps the user waiting for seconds,
  // however small the file; what the save tells after it is not covered.
  std::optional<WaitWindowScope> wait;
  const platform::ShareWaitNotice notice([&wait] { wait.emplace(); }, [&wait] { wait.reset(); });
  MakeDailyCopyIfDue();
  const SaveResult result = SaveRecordFileChecked(records, app->m_Settings.m_DataFolder, m_RecordFile, m_RescueFolder,
                                                  &writtenAside_, RecordCopyWay::kFileSystemWherePossible,
                                                  &lastFailure_);
  if (result == SaveResult::kWrittenAside) lastFailure_ = SaveFailure::kChangedByAnother;
  return result;
}

void CPravikDoc::MakeDailyCopyIfDue() {
  CPravikWinApp* app = GetApp();
  if (!app || !m_RecordFile.known || !m_RecordFile.present || !m_RecordFile.sound) return;
  const std::string today = platform::FormatLocalTime("%Y%m%d");
  // The profile is read again only on another day (another computer may
  // have taken that day's copy meanwhile).
  if (copiedDay_ == today) return;
  const std::filesystem::path recordFile = app->m_Settings.m_DataFolder / kRecordFileName;
  // A folder that is not ours any more (a share that dropped off) gets
  // nothing: the save that follows says why.
  if (!platform::HeldFolderReachable(recordFile)) return;
  // A copy that is a second name of "data.db" would change with it.
  SeparateDailyCopies(recordFile);
  const std::string kept = app->GetProfileString(kCopySection, kCopyKey);
  const NewestDailyCopy newest = ParseNewestDailyCopy(kept);
  const bool firstCopy = platform::FileExists(DailyCopyName(recordFile, 1));
  // A claim of this very process is one whose copy failed and could not be
  // given back: nobody is copying.
  const bool makerAtWork =
      newest.maker && *newest.maker != OwnRun() && WhoseRun(*newest.maker) == Whose::kOwnRunning;
  DailyCopyNeed need = DailyCopyDue(newest, today, m_RecordFile.fingerprint, firstCopy, makerAtWork);
  // The profile may not know it (it could not be written), but a copy now
  // would copy nothing new.
  if (need == DailyCopyNeed::kDue && firstCopy &&
      NewestDailyCopyHolds(recordFile, m_RecordFile.stamp, m_RecordFile.fingerprint))
    need = DailyCopyNeed::kUnchanged;
  const NewestDailyCopy made{today, m_RecordFile.fingerprint, std::nullopt};
  switch (need) {
    case DailyCopyNeed::kTaken:
      copiedDay_ = today;
      return;
    case DailyCopyNeed::kUnchanged:
      // The newest copy holds the state this day begins with.
      copiedDay_ = today;
      app->WriteProfileString(kCopySection, kCopyKey, FormatNewestDailyCopy(made));
      return;
    case DailyCopyNeed::kUnderWay:
      // Looked at again at the next save.
      return;
    case DailyCopyNeed::kDue:
      break;
  }
  // Only of the file this program knows: one that another computer has
  // replaced is that computer's to copy.
  if (platform::StampOf(recordFile) != m_RecordFile.stamp) return;
  // The day is claimed in the profile first, naming this process: a start
  // that dies during the copy leaves the day to the next start or save. The
  // claim becomes the day's copy only once the copy is in place. Where the
  // profile cannot be written, the day of the newest copy decides, by the
  // clock of the folder's file system (every copy bears the time it was made).
  NewestDailyCopy claim = made;
  claim.maker = OwnRun();
  const std::string claimText = FormatNewestDailyCopy(claim);
  const bool claimed = app->m_Settings.Profile().WriteString(kCopySection, kCopyKey, claimText);
  if (!claimed) {
    app->ReportSettingsWriteFailure();
    if (firstCopy && NewestDailyCopyOfToday(recordFile).value_or(true)) {
      copiedDay_ = today;
      return;
    }
  }
  // The claim is changed only while it is still ours.
  auto settle = [&](const std::string& text) {
    if (claimed && app->GetProfileString(kCopySection, kCopyKey) == claimText)
      app->m_Settings.Profile().WriteString(kCopySection, kCopyKey, text);
  };
  // A copy of a large file takes a while: the wait window tells so.
  static LongWaitGuess guess(400e6);
  const std::uintmax_t bytes = m_RecordFile.stamp.size;
  std::optional<WaitWindowScope> wait;
  const auto started = std::chrono::steady_clock::now();
  if (!RotateDailyCopies(recordFile, [&] { wait.emplace(guess.IsLong(bytes)); })) {
    settle(kept);
    return;
  }
  guess.Took(bytes, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  settle(FormatNewestDailyCopy(made));
  copiedDay_ = today;
}

void CPravikDoc::KeepLastSaveForNextStart() {
  if (CPravikWinApp* app = GetApp()) PutNewerTempCopyAside(app->m_Settings.m_DataFolder);
}

void CPravikDoc::OnCloseDocument() {
  if (CPravikWinApp* app = GetApp()) app->ShowWaitWindow(true);
}
