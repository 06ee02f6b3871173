#pragma once
// The months whose archiving or dearchiving did not end, noted in section
// "Archivierung" of "pravik.ini": a month archived whose file is written but
// whose records "data.db" may still hold (until the save after it), and a
// month dearchived whose file is not deleted yet (until it is, after the
// save). The archive commands write the notes; the start reads them.
#include <string>
#include <string_view>
#include <vector>

#include "records/archive.h"
#include "services/settings.h"

inline constexpr char kArchivedUnsavedKey[] = "archiviertUngespeichert";
inline constexpr char kDearchivedUndeletedKey[] = "dearchiviertUngeloescht";

std::vector<std::string> UnfinishedMonths(const ProgramProfile& profile, std::string_view key);
// Adds the months to the note of `key` (unfinished) or takes them from it.
// False, with errno telling why, when "pravik.ini" did not take the note.
bool NoteUnfinishedMonths(const ProgramProfile& profile, std::string_view key, const std::vector<std::string>& months,
                          bool unfinished);
UnfinishedStep UnfinishedStepOf(const ProgramProfile& profile, std::string_view month);
