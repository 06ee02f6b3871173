#pragma once
// A dialog that takes shares of the record's sample mass, opened on a record
// without one (none, or 0): it says what the shares need and where the
// sample mass is entered; what is typed is kept and stored, no share is
// shown, and the test stays incomplete.
//
//   ExpectSampleMassNote({CLaenger100Dlg::kTemplateId, CLaenger100Dlg::kSampleMassNote, CLaenger100Dlg::kShare},
//                        [](const char* mass) { return BallastTestRecord("[VA_100MM|1_LE]", mass); },
//                        [](DialogDriver& d) { d.Type(CLaenger100Dlg::kMass, "150,0"); },
//                        [](CVersuch& r) { return EditGrains100(r, nullptr); }, 10, "150.0");
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "evaluation/frame/testentryframe.h"
#include "records/strutil.h"
#include "records/versuch.h"
#include "services/appflags.h"
#include "support/scripted_ui_gtest.h"

struct SampleMassNoteDialog {
  int templateId;
  int note;   // the control of the note
  int share;  // a share that stays empty
};

inline void ExpectSampleMassNote(const SampleMassNoteDialog& dialog,
                                 const std::function<CVersuch(const char* sampleMass)>& record,
                                 const std::function<void(platform::DialogDriver&)>& type,
                                 const std::function<std::optional<TestEntryResult>(CVersuch&)>& edit, int storedPart,
                                 const std::string& stored) {
  SetEditAllowed(true);
  for (const char* sampleMass : {"", "0.0"}) {
    SCOPED_TRACE(sampleMass);
    CVersuch r = record(sampleMass);
    platform::TestUi ui;
    ui.ExpectDialog(dialog.templateId, [&](platform::DialogDriver& d) {
      EXPECT_TRUE(d.IsVisible(dialog.note));
      const std::string note = d.Text(dialog.note);
      EXPECT_NE(note.find("Probenmasse"), std::string::npos) << note;
      EXPECT_NE(note.find("\"Sieblinie\""), std::string::npos) << note;
      type(d);
      EXPECT_EQ(d.Text(dialog.share), "");
    }, platform::IDOK);
    const std::optional<TestEntryResult> result = edit(r);
    ui.VerifyAllShown();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, "0");
    EXPECT_EQ(StrGetField(result->resultText, '|', storedPart), stored);
  }
}
