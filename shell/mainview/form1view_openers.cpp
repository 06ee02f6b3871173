// The openers of the test types: each takes the record it works on and runs
// the entry of its test.
#include <QString>

#include "controls/exlistctrl.h"
#include "evaluation/alkali/alkalidlg.h"
#include "evaluation/bruchflaechigkeit/bruchflaechigkeitdlg.h"
#include "evaluation/fliesskoeffizient/fliesskoefizientdlg.h"
#include "evaluation/frame/testentryframe.h"
#include "evaluation/grunddaten/grunddatendlg.h"
#include "evaluation/kornform/kornformgleisschotterdlg.h"
#include "evaluation/kornform/kornformsdmdlg.h"
#include "evaluation/kristallisation/kristallisationdlg.h"
#include "evaluation/laenger100/laenger100dlg.h"
#include "evaluation/organisch/organursprungsdmdlg.h"
#include "evaluation/petrographie/petrographiedlg.h"
#include "evaluation/plattigkeit/plattigkeitdlg.h"
#include "evaluation/plattigkeit/plattigkeitgleisschotterdlg.h"
#include "evaluation/rczusammensetzung/zusammrecycdlg.h"
#include "evaluation/reinheit/reinheitgsdlg.h"
#include "evaluation/rohdichte/rohdichtedlg.h"
#include "evaluation/sandeq/dlgsandeq.h"
#include "evaluation/umwelt/umweltvertraeglichkeitdlg.h"
#include "evaluation/wasseraufnahme/wasseraufnahmedlg.h"
#include "evaluation/wassergehalt/wassergehaltdlg.h"
#include "evaluation/wasserbausteine/wbsopener.h"
#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "platform/textfile.h"
#include "records/testkinds.h"
#include "services/pravikapp.h"
#include "shell/mainview/form1view.h"
#include "shell/mainview/recordlistmodel.h"

// The observer, when set, is told the opener's name before anything else happens.
void CForm1View::NoteOpener(std::string_view name) {
  if (openerObserver_) openerObserver_(name);
}

// Notes the name and then returns the current record, which may be null; callers must check it.
CVersuch* CForm1View::OpenerRecord(std::string_view name) {
  NoteOpener(name);
  return GetCurrentRecord();
}

// Openers of this form note their name and leave the choice of record to OpenTestEntry, which gets
// the view, the test key and the edit function.
void CForm1View::EditGrunddaten() {
  NoteOpener("EditGrunddaten");
  OpenTestEntry(*this, testkey::kBasicData, EditBasicData);
}

void CForm1View::EditBruchflaechigkeit() {
  NoteOpener("EditBruchflaechigkeit");
  OpenTestEntry(*this, testkey::kCrushedSurfaces, EditCrushedSurfaces);
}

void CForm1View::EditKornform() {
  NoteOpener("EditKornform");
  OpenTestEntry(*this, testkey::kShapeIndex, EditShapeIndex);
}

void CForm1View::EditPlattigkeit() {
  NoteOpener("EditPlattigkeit");
  OpenTestEntry(*this, testkey::kFlakiness, EditFlakiness);
}

void CForm1View::EditOrganischeStoffe() {
  NoteOpener("EditOrganischeStoffe");
  OpenTestEntry(*this, testkey::kOrganicMatter, EditOrganicMatter);
}

void CForm1View::EditPetrographie() {
  NoteOpener("EditPetrographie");
  OpenTestEntry(*this, testkey::kPetrography, EditPetrography);
}

void CForm1View::EditRCZusammensetzung() {
  const CVersuch* record = OpenerRecord("EditRCZusammensetzung");
  if (!record) return;
  // Records that are a grain mixture are passed on to the mixture opener, so the observer sees
  // both names for one call.
  if (record->IsKorngemisch()) {
    EditRCZusammensetzungDBKG();
    return;
  }
  OpenTestEntry(*this, testkey::kRecycledComposition, EditRecycledComposition);
}

// Uses the same test key as EditRCZusammensetzung, but a different edit function.
void CForm1View::EditRCZusammensetzungDBKG() {
  NoteOpener("EditRCZusammensetzungDBKG");
  OpenTestEntry(*this, testkey::kRecycledComposition, EditRecycledCompositionMixture);
}

void CForm1View::EditWassergehalt() {
  NoteOpener("EditWassergehalt");
  OpenTestEntry(*this, testkey::kWaterContent, EditWaterContent);
}

void CForm1View::EditSandaequivalent() {
  NoteOpener("EditSandaequivalent");
  OpenTestEntry(*this, testkey::kSandEquivalent, EditSandEquivalent);
}

void CForm1View::EditFliesskoeffizient() {
  NoteOpener("EditFliesskoeffizient");
  OpenTestEntry(*this, testkey::kFlowCoefficient, EditFlowCoefficient);
}

void CForm1View::EditAlkali() {
  NoteOpener("EditAlkali");
  OpenTestEntry(*this, testkey::kAlkali, EditAlkaliConstituents);
}

void CForm1View::EditRohdichte() {
  NoteOpener("EditRohdichte");
  OpenTestEntry(*this, testkey::kParticleDensity, EditParticleDensity);
}

void CForm1View::EditWasserbausteine() {
  NoteOpener("EditWasserbausteine");
  // Only this opener wraps its edit function in TestEntryEditWithApply before handing it to
  // OpenTestEntry.
  OpenTestEntry(*this, testkey::kArmourstone, TestEntryEditWithApply(EditArmourstone));
}

void CForm1View::EditLaenger100() {
  NoteOpener("EditLaenger100");
  OpenTestEntry(*this, testkey::kGrains100, EditGrains100);
}

// The GS openers each have a test key of their own, separate from the plain variants.
void CForm1View::EditLaenger100GS() {
  NoteOpener("EditLaenger100GS");
  OpenTestEntry(*this, testkey::kBallastGrains100, EditBallastGrains100);
}

void CForm1View::EditKornformGS() {
  NoteOpener("EditKornformGS");
  OpenTestEntry(*this, testkey::kGrainShape, EditGrainShape);
}

void CForm1View::EditPlattigkeitGS() {
  NoteOpener("EditPlattigkeitGS");
  OpenTestEntry(*this, testkey::kBallastFlakiness, EditBallastFlakiness);
}

void CForm1View::EditWasseraufnahme() {
  NoteOpener("EditWasseraufnahme");
  OpenTestEntry(*this, testkey::kWaterAbsorption, EditWaterAbsorption);
}

void CForm1View::EditKristallisation() {
  NoteOpener("EditKristallisation");
  OpenTestEntry(*this, testkey::kCrystallisation, EditCrystallisation);
}

void CForm1View::EditReinheitGS() {
  NoteOpener("EditReinheitGS");
  OpenTestEntry(*this, testkey::kBallastPurity, EditBallastPurity);
}

void CForm1View::EditUmweltvertraeglichkeit() {
  NoteOpener("EditUmweltvertraeglichkeit");
  OpenTestEntry(*this, testkey::kEnvironment, EditEnvironment);
}
