/*
 * Marks and tells the refused inputs of one dialog: number fields whose rule refuses their text,
 * free-text fields holding characters the record file cannot store, and relation faults a
 * computation reports. Fields are registered once. Mark runs after each computation: it stores the
 * relation faults and repaints every affected field, keeping each field's original look in
 * originals_ so ClearMark can restore it. Left and Confirm decide what to tell, and Tell defers
 * the message box to the event loop. told_ keeps relation faults already told, so each is told
 * once while it lasts.
 */
#include "evaluation/frame/inputchecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "i18n/translation.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/textguard.h"
#include "platform/widgetcolors.h"
#include "records/strutil.h"
#include "services/textrefusal.h"

namespace {

// The background of a field that holds what it refuses.
const QColor kRefusedBack(255, 170, 170);

}  // namespace

// A fault whose input has no field is dropped. Involved inputs without a field, or on the fault's
// own field, are left out, so involved never holds the fault's own id; inputs 301 and 302 both on
// field 1010 give an empty involved.
std::vector<FieldFault> FieldFaultsOf(const InputFaults& faults, const std::function<int(int input)>& fieldOfInput) {
  std::vector<FieldFault> out;
  for (const InputFault& fault : faults) {
    const int id = fieldOfInput(fault.input);
    if (!id) continue;
    FieldFault field{id, fault.reason};
    for (int input : fault.involved)
      if (const int other = fieldOfInput(input); other && other != id) field.involved.push_back(other);
    out.push_back(std::move(field));
  }
  return out;
}

// When the typed field is among a fault's involved fields, the two swap roles: id 10 with involved
// {20, 30} and typed 20 becomes id 20 with involved {10, 30}. Other faults stay as they are.
std::vector<FieldFault> BlameTyped(std::vector<FieldFault> faults, int typed) {
  if (typed == 0) return faults;
  for (FieldFault& fault : faults)
    if (std::find(fault.involved.begin(), fault.involved.end(), typed) != fault.involved.end()) {
      std::replace(fault.involved.begin(), fault.involved.end(), typed, fault.id);
      fault.id = typed;
    }
  return faults;
}

std::string ForbiddenCharactersReason(const std::string& text, const std::string& more) {
  std::string found;
  for (char c : text) {
    // The cast keeps bytes of multibyte UTF-8 text, negative as signed char, from counting as
    // control characters.
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    const bool separator = c == '~' || c == '|' || c == '$' || more.find(c) != std::string::npos;
    // A line break is one character however it was typed.
    const char shown = c == '\r' ? '\n' : c;
    // found holds each forbidden character once, in order of first appearance; "\r\n" gives one
    // line break, since '\r' is stored as '\n'.
    if ((control || separator) && found.find(shown) == std::string::npos) found += shown;
  }
  if (found.empty()) return "";
  std::string list;
  for (char c : found) list += (list.empty() ? "" : ", ") + RefusedCharacterName(static_cast<unsigned char>(c));
  // Singular or plural follows the number of distinct characters, not how often they occur.
  std::string reason = found.size() == 1
                           ? TranslateString(67703, "Das Zeichen %s kann hier nicht gespeichert werden. Bitte ein "
                                                    "anderes verwenden.")
                           : TranslateString(67704, "Die Zeichen %s können hier nicht gespeichert werden. Bitte "
                                                    "andere verwenden.");
  StrReplace(reason, "%s", list, false);
  return reason;
}

CInputChecks::CInputChecks(platform::Dialog& dialog) : dialog_(dialog) {}

void CInputChecks::AddNumberField(int id, std::vector<int> labelIds, const NumberRule& rule) {
  fields_.push_back({id, std::move(labelIds), {}, rule});
}

void CInputChecks::AddNamedNumberField(int id, std::function<std::string()> name, const NumberRule& rule) {
  fields_.push_back({id, {}, std::move(name), rule});
}

void CInputChecks::AddTextField(int id, std::vector<int> labelIds, std::string more) {
  // std::nullopt as the rule makes this a text field; IsNumberField and OwnRefusal go by that.
  fields_.push_back({id, std::move(labelIds), {}, std::nullopt, std::move(more)});
  TellControlsHere(id);
}

void CInputChecks::AddNamedTextField(int id, std::function<std::string()> name, std::string more) {
  fields_.push_back({id, {}, std::move(name), std::nullopt, std::move(more)});
  TellControlsHere(id);
}

// Its control characters are kept as typed, marked and told here, as its separators are.
void CInputChecks::TellControlsHere(int id) {
  // A field whose widget does not exist yet gets no property.
  if (QWidget* field = dialog_.GetDlgItem(id)) field->setProperty(platform::kControlsToldOnLeaving, true);
}

const CInputChecks::Field* CInputChecks::FindField(int id) const {
  // Linear search; with duplicate ids, the first registered field wins.
  for (const Field& field : fields_)
    if (field.id == id) return &field;
  return nullptr;
}

bool CInputChecks::IsNumberField(int id) const {
  const Field* field = FindField(id);
  return field && field->rule;
}

const NumberRule* CInputChecks::RefusingRule(int id) const {
  const Field* field = FindField(id);
  // Null for unknown ids, for text fields and for numbers the rule accepts.
  if (!field || !field->rule || !IsRefusedNumber(dialog_.GetItemText(id), *field->rule)) return nullptr;
  return &*field->rule;
}

std::string CInputChecks::OwnRefusal(int id) const {
  const Field* field = FindField(id);
  if (!field) return "";
  const std::string text = dialog_.GetItemText(id);
  // A number field is checked only against its rule; characters are checked only in text fields.
  if (field->rule) return IsRefusedNumber(text, *field->rule) ? NumberRefusalReason(text, *field->rule) : "";
  return ForbiddenCharactersReason(text, field->more);
}

std::string CInputChecks::FieldName(int id) const {
  const Field* field = FindField(id);
  // A name function takes precedence over labels. Labels whose name comes out empty are skipped,
  // and an unknown id gives "".
  if (field && field->name) return FieldNameOfLabel(field->name());
  std::string name;
  if (field)
    for (int label : field->labelIds) {
      const std::string text = FieldNameOfLabel(dialog_.GetItemText(label));
      if (text.empty()) continue;
      name += (name.empty() ? "" : ", ") + text;
    }
  return name;
}

std::string CInputChecks::Refusal(int id) const {
  // A field's own refusal comes before any relation fault; among relation faults, the first one on
  // this id wins.
  if (std::string own = OwnRefusal(id); !own.empty()) return own;
  for (const FieldFault& fault : relations_)
    if (fault.id == id) return fault.reason;
  return "";
}

std::string CInputChecks::MessageOf(int id, const std::string& reason) const {
  // A refused number gets the rule's own message, and reason is ignored. Otherwise an own refusal
  // replaces reason, and the field name, if any, goes before it with ": ".
  if (const NumberRule* rule = RefusingRule(id)) return NumberRefusalMessage(FieldName(id), dialog_.GetItemText(id), *rule);
  const std::string own = OwnRefusal(id);
  const std::string name = FieldName(id);
  const std::string& told = own.empty() ? reason : own;
  return name.empty() ? told : name + ": " + told;
}

namespace {

// The fields of a fault, whichever of them it is named on.
std::vector<int> FieldsOf(const FieldFault& fault) {
  std::vector<int> fields = fault.involved;
  fields.push_back(fault.id);
  // Sorting makes faults over the same fields compare equal whichever field each is named on: {10,
  // involved {20}} and {20, involved {10}} both give {10, 20}.
  std::sort(fields.begin(), fields.end());
  return fields;
}

// One fault, named on the field typed last or on its own.
bool SameFault(const FieldFault& a, const FieldFault& b) {
  return a.reason == b.reason && FieldsOf(a) == FieldsOf(b);
}

bool Holds(const std::vector<FieldFault>& faults, const FieldFault& fault) {
  return std::any_of(faults.begin(), faults.end(), [&fault](const FieldFault& f) { return SameFault(f, fault); });
}

}  // namespace

void CInputChecks::Mark(const std::vector<FieldFault>& relations) {
  relations_ = relations;
  // A fault told is told again only after it has gone (wherever it is named now).
  std::erase_if(told_, [this](const FieldFault& fault) { return !Holds(relations_, fault); });
  std::vector<int> ids;
  for (const Field& field : fields_) ids.push_back(field.id);
  // Registered fields, faulted fields and still-marked fields are each visited once, so a mark
  // whose fault has gone is cleared even on an unregistered id.
  for (const FieldFault& fault : relations_) ids.push_back(fault.id);
  for (const Original& original : originals_) ids.push_back(original.id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (int id : ids) {
    const std::string reason = Refusal(id);
    if (reason.empty()) ClearMark(id);
    else SetMarked(id, reason);
  }
}

void CInputChecks::SetMarked(int id, const std::string& reason) {
  QWidget* field = dialog_.GetDlgItem(id);
  if (!field) return;
  auto it = std::find_if(originals_.begin(), originals_.end(), [id](const Original& o) { return o.id == id; });
  if (it == originals_.end())
    it = originals_.insert(originals_.end(), Original{id, field->palette(), field->autoFillBackground(), field->toolTip()});
  // The palette is built from the saved one, not the current one.
  QPalette palette = it->palette;
  // Its text too: a dark desktop's light text does not read on the pink.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, kRefusedBack);
    palette.setColor(group, QPalette::Text, platform::TextColorOn(kRefusedBack));
  }
  field->setPalette(palette);
  field->setToolTip(QString::fromStdString(reason));
}

void CInputChecks::ClearMark(int id) {
  auto it = std::find_if(originals_.begin(), originals_.end(), [id](const Original& o) { return o.id == id; });
  // A field that was never marked is left untouched.
  if (it == originals_.end()) return;
  if (QWidget* field = dialog_.GetDlgItem(id)) {
    field->setPalette(it->palette);
    field->setAutoFillBackground(it->autoFill);
    field->setToolTip(it->tooltip);
  }
  // Dropping the entry lets the next mark save the look as it is then.
  originals_.erase(it);
}

bool CInputChecks::LeavingQuietly() const {
  // Without a window on the screen (a scripted run) every leaving counts.
  if (!dialog_.isVisible()) return false;
  // Visible but not active: the focus went to another window.
  if (!dialog_.isActiveWindow()) return true;
  QWidget* now = QApplication::focusWidget();
  // Inside the dialog, only a move to its own Cancel button is quiet.
  return now && dialog_.isAncestorOf(now) && platform::ControlId(now) == platform::IDCANCEL;
}

void CInputChecks::Left(int id, bool emptied) {
  // telling_ ignores any Left call that arrives while ShowNow's box and focus change are running.
  if (telling_ || LeavingQuietly()) return;
  // An own refusal is told on every leaving, not only once.
  if (!OwnRefusal(id).empty()) {
    Tell(id, MessageOf(id, ""));
    return;
  }
  // A relation fault that has just appeared, on a field that is no refused number.
  for (const FieldFault& fault : relations_) {
    // Faults already told are skipped, as are faults on fields with their own refusal, since those
    // are told as the own refusal.
    if (Holds(told_, fault)) continue;
    if (!OwnRefusal(fault.id).empty()) continue;
    const bool ofThisField =
        fault.id == id || std::find(fault.involved.begin(), fault.involved.end(), id) != fault.involved.end();
    // Clearing records the fault as told without a message, so only OK brings it up later.
    if (emptied && ofThisField) {
      told_.push_back(fault);
      continue;
    }
    // Telling one fault marks all current faults as told, so leaving other fields does not bring
    // them up one by one.
    told_ = relations_;
    Tell(fault.id, MessageOf(fault.id, fault.reason));
    return;
  }
}

bool CInputChecks::Confirm() {
  // Own refusals are checked in registration order, before any relation fault.
  for (const Field& field : fields_) {
    if (OwnRefusal(field.id).empty()) continue;
    // Raising serial_ makes any deferred Tell still pending drop its message.
    ++serial_;
    ShowNow(field.id, MessageOf(field.id, ""));
    return false;
  }
  if (relations_.empty()) return true;
  // The first relation fault is taken in the order Mark received them.
  const FieldFault fault = relations_.front();
  told_ = relations_;
  ++serial_;
  ShowNow(fault.id, MessageOf(fault.id, fault.reason));
  return false;
}

void CInputChecks::Tell(int id, const std::string& message) {
  // The serial ties the deferred message to this call; any later Tell, or a Confirm that tells,
  // makes it stale.
  const int serial = ++serial_;
  // On the screen the message waits for the event that moved the focus to
  // end (a button pressed down would stay down under it).
  if (!dialog_.isVisible()) {
    ShowNow(id, message);
    return;
  }
  QPointer<platform::Dialog> alive(&dialog_);
  // The zero-delay timer runs after the current event. The message is dropped if the dialog is
  // gone, a later message was asked for, or the field has no refusal left by then.
  QTimer::singleShot(0, &dialog_, [this, alive, serial, id, message] {
    if (!alive || serial != serial_ || Refusal(id).empty()) return;
    ShowNow(id, message);
  });
}

void ShowInputRefusal(const std::string& message) {
  platform::ShowMessageBox(message, platform::MB_OK | platform::MB_ICONWARNING,
                           TranslateString(62007, "Eingabe prüfen"));
}

void CInputChecks::ShowNow(int id, const std::string& message) {
  // Set before the box opens, so LastNamedField already gives this field while it is shown.
  lastNamed_ = id;
  telling_ = true;
  ShowInputRefusal(message);
  // The field takes the focus back with its text selected for correction.
  if (QWidget* field = dialog_.GetDlgItem(id)) {
    field->setFocus(Qt::OtherFocusReason);
    // Only a line edit gets its text selected; other widgets just take the focus.
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  }
  telling_ = false;
}
