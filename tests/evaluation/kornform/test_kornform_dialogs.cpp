// The shape-index dialogs through the scripted seam: the choice of the form,
// the question for a material without an entry, the marks, and OK taken
// straight from an input.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "evaluation/frame/refusals.h"
#include "evaluation/frame/statusmarks.h"
#include "evaluation/kornform/kornformsdmdlg.h"
#include "evaluation/kornform/kornformsdmeinfachdlg.h"
#include "support/scripted_ui_gtest.h"

using platform::DialogDriver;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Simple = CKornformSDMEinfachDlg;
using Standard = CKornformSDMDlg;

namespace {

// The question EditShapeIndex asks when the material has no VA_KORNF entry; the message-box
// expectations match against this text.
const char* const kQuestion = "Einfachen Kornform Dialog testen (sonst Standard Dialog) ?";

// Builds a record numbered "12-3-0042" whose grading (field 3) has 100 g on 4 mm, 50 g on 2 mm and
// 0 g on 8 mm, and whose material (field 25) carries the given side-test entries in its sixth
// brace group.
CVersuch Record(const std::string& sideTests) {
  CVersuch r;
  r.SetValue(1, 0, "12-3-0042");
  r.SetField(3, "0||8;4;2;<2||||||0;100;50;7");
  r.SetField(25, "{0}{3-1|Splitt 4/8||||}{1|0.063|31.5}{Brechkorn|DIN EN 12620|WPK||}{}{" + sideTests + "}{}");
  return r;
}

// Returns the mark the dialog's CStatusMark shows; 0 means no mark, as when nothing is judged.
int MarkOf(DialogDriver& d, int id) { return d.dialog().Item<CStatusMark>(id)->MarkShown(); }

// The simple form (third entry part "0") against a limit of 20: 25 of 100 misses it and shows
// kMarkRemark rather than kMarkNotMet, 15 meets it, and the final 25 is what OK stores; commas are
// read as decimal points.
TEST(ShapeIndexDialogs, SimpleFormMissesItsLimitWithTheOrangeFace) {
  CVersuch record = Record("[VA_KORNF|20|0]");
  platform::TestUi ui;
  ui.ExpectDialog(Simple::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Kornform  Prüf-Nr.: 12-3-0042");
    EXPECT_EQ(d.Text(Simple::kRequirement), "<=20");
    d.SetText(Simple::kBad, "25,0");
    d.SetText(Simple::kGood, "75,0");
    EXPECT_EQ(d.Text(Simple::kSum), "100.0");
    EXPECT_EQ(d.Text(Simple::kShareBad), "25.0");
    EXPECT_EQ(d.Text(Simple::kShareGood), "75.0");
    EXPECT_EQ(MarkOf(d, Simple::kStatusMark), kMarkRemark);
    d.SetText(Simple::kBad, "15");
    EXPECT_EQ(MarkOf(d, Simple::kStatusMark), kMarkMet);
    d.SetText(Simple::kBad, "25");
  }, IDOK);
  const std::optional<TestEntryResult> result = EditShapeIndex(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, "9");
  // Form 1, limit 20, the two masses, share 25.0 and flag 0 for not met.
  EXPECT_EQ(result->resultText, "1||20|25.0|75.0|25.0|0");
}

// A VA_PLATT entry is not a shape-index entry, so the user is asked; field 12 holds an earlier
// simple result without a limit, which the simple form loads.
TEST(ShapeIndexDialogs, WithoutEntryTheUserChoosesTheForm) {
  // Yes: the simple form with the stored masses and no limit.
  CVersuch record = Record("[VA_PLATT|15_LE]");
  record.SetField(12, "1||--|30.0|70.0|30.0|-1");
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDYES, kQuestion);
    ui.ExpectDialog(Simple::kTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(Simple::kBad), "30.0");
      EXPECT_EQ(d.Text(Simple::kRequirement), "--");
      // No limit, so no mark and status "1": done without judgement, the stored text unchanged.
      EXPECT_EQ(MarkOf(d, Simple::kStatusMark), 0);
    }, IDOK);
    const std::optional<TestEntryResult> result = EditShapeIndex(record, nullptr);
    ui.VerifyAllShown();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, "1");
    EXPECT_EQ(result->resultText, "1||--|30.0|70.0|30.0|-1");
    // The question is shown first and the dialog second.
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
  }
  // No: the standard form, whose material names no fractions: the user is
  // told that there is nothing to enter instead of a dialog of disabled rows.
  platform::TestUi ui;
  ui.ExpectMessageBox(IDNO, kQuestion);
  ui.ExpectMessageBox(IDOK, "legt für die Kornform keine Kornfraktionen fest. Es gibt nichts einzugeben.");
  // The standard form is not opened, so no result is returned.
  EXPECT_FALSE(EditShapeIndex(record, nullptr));
  ui.VerifyAllShown();
  EXPECT_EQ(ui.shown()[1].title, "Kornform");
  EXPECT_EQ(ui.shown()[1].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Neither a missing form part nor form 1 with an empty fraction list asks the question; both go
// straight to the standard form and find nothing to enter.
TEST(ShapeIndexDialogs, AStandardFormWithoutFractionsSaysSo) {
  for (const char* entry : {"[VA_KORNF|20_LE]", "[VA_KORNF|20|1|]"}) {
    SCOPED_TRACE(entry);
    CVersuch record = Record(entry);
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "Es gibt nichts einzugeben.");
    EXPECT_FALSE(EditShapeIndex(record, nullptr));
    ui.VerifyAllShown();
  }
}

// Two fractions open rows 1 and 2 (row 3 stays disabled); 4-8 has 100 g residue and 8-16 none,
// since the grading holds 0 g on 8 mm.
TEST(ShapeIndexDialogs, StandardFormJudgesEachFractionAndReturnConfirms) {
  CVersuch record = Record("[VA_KORNF|20|1|4-8_8-16]");
  platform::TestUi ui;
  ui.ExpectDialog(Standard::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Kornform  Prüf-Nr.: 12-3-0042");
    EXPECT_EQ(d.Text(Standard::kFirstFraction), "4-8");
    EXPECT_EQ(d.Text(Standard::kFirstResidue), "100.0");
    EXPECT_EQ(d.Text(Standard::kFirstResidue + 1), "");  // nothing on 8 mm
    EXPECT_EQ(d.Text(Standard::kFirstRequirement), "<= 20");
    EXPECT_EQ(d.Text(Standard::kFirstRequirement + 2), "");
    EXPECT_TRUE(d.IsEnabled(Standard::kFirstBad + 1));
    EXPECT_FALSE(d.IsEnabled(Standard::kFirstBad + 2));
    d.SetText(Standard::kFirstGood, "40");
    d.SetText(Standard::kFirstBad, "11");
    // 11 / (11 + 40) x 100 = 21.57, shown as 21.6, above 20.
    EXPECT_EQ(d.Text(Standard::kFirstSii), "21.6");
    EXPECT_EQ(MarkOf(d, Standard::kFirstMark), kMarkNotMet);
    EXPECT_EQ(MarkOf(d, Standard::kSIMark), kMarkNotMet);
    // The last value typed and Return pressed at once: OK computes it.
    d.dialog().SetItemText(Standard::kFirstBad, "10");
    // SetItemText changes the field without the recomputation SetText triggers, so SI still shows
    // 21.6; only OK's recomputation gives 10 / 50 = 20.0.
    EXPECT_EQ(d.Text(Standard::kSI), "21.6");
  }, IDOK);
  const std::optional<TestEntryResult> result = EditShapeIndex(record, nullptr);
  ui.VerifyAllShown();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, "8");  // 10 / 50 is 20.0: met
  // Form 2 for the standard form, flags 1 for 4-8 and -1 for the unmeasured 8-16, one "@" per
  // listed row, then SI 20.0 and its flag.
  EXPECT_EQ(result->resultText, "2||20||4-8_8-16|10.0|40.0|20.0|1_-1|@@||||20.0|1");
}

// The note of the dialog that says why nothing is judged; "" when none is shown.
std::string ShownNoteOf(DialogDriver& d) {
  // Looks for a visible label containing the note's fixed wording.
  for (const QLabel* label : d.dialog().findChildren<QLabel*>())
    if (!label->isHidden() && label->text().contains(QString::fromUtf8("nicht als Grenzwert gelesen")))
      return label->text().toStdString();
  return "";
}

// A limit the material writes as the category of the standard ("SI20"), a
// range or a lower limit is no limit: shown as written, nothing judged, and
// the dialog says so; both forms.
TEST(ShapeIndexDialogs, ALimitThatIsNoNumberIsShownAndNotJudged) {
  for (const char* limit : {"SI20", "10-20", "20_GE"}) {
    SCOPED_TRACE(limit);
    // Form 2 with the single fraction 4-8; its whole residue gives Vi 100, so SI equals SIi, 16.6.
    CVersuch standard = Record(std::string("[VA_KORNF|") + limit + "|2|4-8]");
    platform::TestUi ui;
    ui.ExpectDialog(Standard::kTemplateId, [limit](DialogDriver& d) {
      EXPECT_EQ(d.Text(Standard::kFirstRequirement), limit);
      d.SetText(Standard::kFirstBad, "16.6");
      d.SetText(Standard::kFirstGood, "83.4");
      EXPECT_EQ(d.Text(Standard::kSI), "16.6");
      EXPECT_EQ(MarkOf(d, Standard::kFirstMark), 0);
      EXPECT_EQ(MarkOf(d, Standard::kSIMark), 0);
      // The note quotes the limit exactly as the material writes it.
      EXPECT_NE(ShownNoteOf(d).find(std::string("„") + limit + "“"), std::string::npos) << ShownNoteOf(d);
    }, IDOK);
    std::optional<TestEntryResult> result = EditShapeIndex(standard, nullptr);
    ui.VerifyAllShown();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, "1");
    // Both the fraction flag and the SI flag are -1.
    EXPECT_EQ(result->resultText, std::string("2||") + limit + "||4-8|16.6|83.4|16.6|-1|@||||16.6|-1");

    // The same TestUi takes a fresh expectation once the first one was verified.
    CVersuch simple = Record(std::string("[VA_KORNF|") + limit + "|0]");
    ui.ExpectDialog(Simple::kTemplateId, [limit](DialogDriver& d) {
      EXPECT_EQ(d.Text(Simple::kRequirement), limit);
      d.SetText(Simple::kBad, "16.6");
      d.SetText(Simple::kGood, "83.4");
      EXPECT_EQ(MarkOf(d, Simple::kStatusMark), 0);
      EXPECT_FALSE(ShownNoteOf(d).empty());
    }, IDOK);
    result = EditShapeIndex(simple, nullptr);
    ui.VerifyAllShown();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, "1");
  }
  // A limit that is read shows no note.
  CVersuch below = Record("[VA_KORNF|20_LT|2|4-8]");
  platform::TestUi ui;
  ui.ExpectDialog(Standard::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(Standard::kFirstRequirement), "< 20");
    EXPECT_EQ(ShownNoteOf(d), "");
    d.SetText(Standard::kFirstBad, "20");
    d.SetText(Standard::kFirstGood, "80");
    EXPECT_EQ(MarkOf(d, Standard::kSIMark), kMarkNotMet);
  }, IDOK);
  const std::optional<TestEntryResult> result = EditShapeIndex(below, nullptr);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, "9");
}

// Each form refuses an impossible mass in the named input while the other inputs hold the listed
// values; the checks afterwards require that nothing is judged or computed.
TEST(ShapeIndexDialogs, RefuseWhatNoOneCanHaveWeighed) {
  CVersuch simple = Record("[VA_KORNF|20|0]");
  ExpectNumberSlipsRefused<Simple>(Simple::kGood, "Anteil an GUT geformtem Korn", {{Simple::kBad, "25"}},
                                   [&simple] { return EditShapeIndex(simple, nullptr); }, [](DialogDriver& d) {
                                     EXPECT_EQ(MarkOf(d, Simple::kStatusMark), 0);
                                     EXPECT_EQ(d.Text(Simple::kShareBad), "");
                                   });
  CVersuch standard = Record("[VA_KORNF|20|1|4-8_8-16]");
  ExpectNumberSlipsRefused<Standard>(
      Standard::kFirstBad + 1, "schlecht [g], 8-16",
      {{Standard::kFirstGood, "40"}, {Standard::kFirstBad, "11"}, {Standard::kFirstGood + 1, "40"}},
      [&standard] { return EditShapeIndex(standard, nullptr); }, [](DialogDriver& d) {
        EXPECT_EQ(MarkOf(d, Standard::kFirstMark), 0);
        EXPECT_EQ(MarkOf(d, Standard::kSIMark), 0);
        EXPECT_EQ(d.Text(Standard::kFirstSii), "");
        EXPECT_EQ(d.Text(Standard::kSI), "");
      });
  // Neither record gets a stored result from the refused entries.
  EXPECT_EQ(simple.GetField(12), "");
  EXPECT_EQ(standard.GetField(12), "");
}

// A negative good mass in row 1 voids the whole computation, even row 0's valid 10 / 40: no SIi,
// no SI, status "0", exactly one fault naming that input, and every stored report part emptied.
TEST(ShapeIndex, ARefusedMassJudgesNoFraction) {
  ShapeIndexInput in;
  in.limit = "20";
  in.fraction[0] = "4-8";
  in.fraction[1] = "8-16";
  in.residue[0] = "100.0";
  in.residue[1] = "50.0";
  in.bad[0] = "10";
  in.good[0] = "40";
  in.bad[1] = "5";
  in.good[1] = "-45";
  const ShapeIndexResult r = ComputeShapeIndex(in);
  EXPECT_EQ(r.status, "0");
  EXPECT_EQ(r.si, "");
  EXPECT_EQ(r.sii[0], "");
  EXPECT_EQ(r.flags[0], -1);
  EXPECT_EQ(r.overallFlag, -1);
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_EQ(r.faults[0].input, InputId(kGoodMassInput, 1));
  const TestEntryResult stored = ShapeIndexEntryResult(r);
  for (const auto& part : stored.parts) EXPECT_EQ(part.text, "") << part.part;
}

}  // namespace
