/*
 * Builds the message a date or time field shows when it refuses what was typed. It chooses a
 * translated text by refusal kind, fills in the typed text and, for a year outside the range, the
 * first and last year, and puts the field's label in front when there is one.
 */
#include "services/daterefusal.h"

#include "i18n/translation.h"
#include "records/strutil.h"

std::string DateRefusalMessage(const std::string& field, const std::string& typed, platform::DateRefusal refusal,
                               const platform::YearRange& years) {
  std::string text;
  switch (refusal) {
    // No refusal gives an empty message, with no label in front either.
    case platform::DateRefusal::kNone: return "";
    case platform::DateRefusal::kNotADate:
      text = TranslateString(69540, "\"%s\" ist kein Datum. Bitte als Tag.Monat.Jahr eingeben, zum Beispiel "
                                    "15.03.2027 oder 15.3.27.");
      break;
    case platform::DateRefusal::kNoSuchDay:
      text = TranslateString(69541, "Den Tag \"%s\" gibt es im Kalender nicht. Bitte das Datum berichtigen.");
      break;
    case platform::DateRefusal::kYearOutside:
      text = TranslateString(69542, "\"%s\" liegt nicht in den Jahren %d bis %d, die dieses Feld annimmt. "
                                    "Bitte das Jahr berichtigen.");
      break;
    case platform::DateRefusal::kNotATime:
      text = TranslateString(69560, "\"%s\" ist keine Uhrzeit. Bitte als Stunde:Minute oder Stunde:Minute:Sekunde "
                                    "eingeben, zum Beispiel 14:30 oder 8:05:30.");
      break;
    case platform::DateRefusal::kNoSuchTime:
      text = TranslateString(69561, "Die Uhrzeit \"%s\" gibt es nicht: Stunden gehen von 0 bis 23, Minuten und "
                                    "Sekunden von 0 bis 59. Bitte die Uhrzeit berichtigen.");
      break;
  }
  // The typed text goes into the "%s" placeholder.
  StrReplace(text, "%s", typed, false);
  // The two "%d" are filled in turn, the first with years.first and the second with years.last;
  // texts without "%d" are left as they are.
  StrReplace(text, "%d", std::to_string(years.first), false);
  StrReplace(text, "%d", std::to_string(years.last), false);
  return field.empty() ? text : field + ": " + text;
}
