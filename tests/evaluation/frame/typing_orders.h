#pragma once
// One reading of a test typed into the real fields of its dialog, key by key
// and left with Tab, in every order a user may take: whole first, part first
// (the values in reverse), whole first with every field left once more (a
// recomputation without change), and reopened from what OK stored. Each order
// shows the same result and stores the same record; a reading a relation
// refuses is refused in every order and stores nothing.
//
//   const TypedReading readings[] = {
//       {"FinalMassOneStepAbove", {{Dlg::kInitial4050, "2158,85"}, {Dlg::kFinal4050, "2158,94"}}},
//   };
//   for (const auto& reading : readings)
//     ExpectOneResultInEveryOrder<Dlg>(reading, record, "VA_GS_KRISTALL", EditCrystallisation, look);
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/frame/testentryframe.h"
#include "platform/messagebox.h"
#include "services/appflags.h"
#include "support/scripted_ui_gtest.h"

struct TypedReading {
  const char* name;
  std::vector<std::pair<int, std::string>> values;  // whole first
  bool refused = false;
  std::string shows = {};  // what the look gives in every order; empty: not checked
};

// What a dialog shows of its result.
using DialogLook = std::function<std::string(platform::DialogDriver&)>;

struct TypingOutcome {
  std::string shown;
  bool refusedAtOk = false;
  int refusals = 0;                 // refusals told while typing and at OK
  std::optional<CVersuch> stored;  // the record after OK
};

// Types the values in order into the dialog that `edit` opens for `record`;
// `again` leaves every typed field once more without changing it.
template <class Dialog>
TypingOutcome TypeReading(CVersuch record, const std::string& key, const TestEntryEdit& edit,
                          const std::vector<std::pair<int, std::string>>& values, bool again, const DialogLook& look) {
  SetEditAllowed(true);
  TypingOutcome out;
  platform::TestUi ui;
  platform::ScriptedMessageBoxes boxes;
  ui.ExpectDialog(Dialog::kTemplateId, [&](platform::DialogDriver& d) {
    for (const auto& [id, text] : values) d.Type(id, text);
    if (again)
      for (const auto& [id, text] : values) d.Type(id, d.Text(id));
    out.shown = look(d);
    out.refusedAtOk = !d.Press(platform::IDOK);
  }, platform::IDCANCEL);
  const std::optional<TestEntryResult> result = edit(record, nullptr);
  ui.VerifyAllShown();
  // Refusals, not notes such as the one of an incomplete purity test.
  for (const platform::MessageBoxRequest& box : boxes.shown()) out.refusals += box.caption == "Eingabe prüfen";
  if (result) {
    StoreTestEntryResult(record, *FindEntryKind(key), *result);
    out.stored = record;
  }
  return out;
}

template <class Dialog>
void ExpectOneResultInEveryOrder(const TypedReading& reading, const CVersuch& record, const std::string& key,
                                 const TestEntryEdit& edit, const DialogLook& look) {
  SCOPED_TRACE(reading.name);
  const TestKind& kind = *FindEntryKind(key);
  const auto stored = [&kind](const TypingOutcome& o) {
    return o.stored ? o.stored->GetField(kind.entry.resultField) + " " + o.stored->GetTestStatusList() : "";
  };
  std::vector<std::pair<int, std::string>> reversed(reading.values.rbegin(), reading.values.rend());
  const TypingOutcome wholeFirst = TypeReading<Dialog>(record, key, edit, reading.values, false, look);
  const TypingOutcome partFirst = TypeReading<Dialog>(record, key, edit, reversed, false, look);
  const TypingOutcome recomputed = TypeReading<Dialog>(record, key, edit, reading.values, true, look);
  if (!reading.shows.empty()) EXPECT_EQ(wholeFirst.shown, reading.shows);
  EXPECT_EQ(wholeFirst.refusedAtOk, reading.refused);
  EXPECT_EQ(wholeFirst.refusals > 0, reading.refused);
  for (const TypingOutcome* other : {&partFirst, &recomputed}) {
    EXPECT_EQ(other->shown, wholeFirst.shown);
    EXPECT_EQ(other->refusedAtOk, wholeFirst.refusedAtOk);
    EXPECT_EQ(stored(*other), stored(wholeFirst));
  }
  if (reading.refused) {
    EXPECT_FALSE(wholeFirst.stored);
    return;
  }
  ASSERT_TRUE(wholeFirst.stored);
  const TypingOutcome reopened = TypeReading<Dialog>(*wholeFirst.stored, key, edit, {}, false, look);
  EXPECT_EQ(reopened.shown, wholeFirst.shown);
  EXPECT_EQ(reopened.refusals, 0);
  EXPECT_EQ(stored(reopened), stored(wholeFirst));
}
