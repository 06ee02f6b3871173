// The texts that tell why a date or time field refused what was typed.
#include <gtest/gtest.h>

#include "services/daterefusal.h"

using platform::DateRefusal;

TEST(DateRefusalMessage, EachRefusalTellsItsReasonWithTheTypedText) {
  // The range only shows in the kYearOutside text, where its bounds are quoted as 1990 bis 2099;
  // the other refusals ignore it.
  const platform::YearRange years{1990, 2099};
  // kNone yields an empty string, so a caller can treat empty as "nothing to tell".
  EXPECT_EQ(DateRefusalMessage("Prüfdatum", "15.03.2027", DateRefusal::kNone, years), "");
  // Each text starts with the label and a colon, quotes the typed text verbatim, and for format
  // refusals gives two accepted spellings.
  EXPECT_EQ(DateRefusalMessage("Prüfdatum", "morgen", DateRefusal::kNotADate, years),
            "Prüfdatum: \"morgen\" ist kein Datum. Bitte als Tag.Monat.Jahr eingeben, zum Beispiel 15.03.2027 oder "
            "15.3.27.");
  // Here the input is well formed but names no real day: April has 30 days.
  EXPECT_EQ(DateRefusalMessage("Prüfdatum", "31.4.27", DateRefusal::kNoSuchDay, years),
            "Prüfdatum: Den Tag \"31.4.27\" gibt es im Kalender nicht. Bitte das Datum berichtigen.");
  EXPECT_EQ(DateRefusalMessage("Prüfdatum", "01.01.1850", DateRefusal::kYearOutside, years),
            "Prüfdatum: \"01.01.1850\" liegt nicht in den Jahren 1990 bis 2099, die dieses Feld annimmt. Bitte das "
            "Jahr berichtigen.");
  EXPECT_EQ(DateRefusalMessage("Uhrzeit", "halb drei", DateRefusal::kNotATime, years),
            "Uhrzeit: \"halb drei\" ist keine Uhrzeit. Bitte als Stunde:Minute oder Stunde:Minute:Sekunde eingeben, "
            "zum Beispiel 14:30 oder 8:05:30.");
  // 25 exceeds the hour range 0 to 23 that the message states.
  EXPECT_EQ(DateRefusalMessage("Uhrzeit", "25:00", DateRefusal::kNoSuchTime, years),
            "Uhrzeit: Die Uhrzeit \"25:00\" gibt es nicht: Stunden gehen von 0 bis 23, Minuten und Sekunden von 0 bis "
            "59. Bitte die Uhrzeit berichtigen.");
}

TEST(DateRefusalMessage, AFieldWithoutALabelGivesTheReasonAlone) {
  // With an empty label the "label: " prefix is dropped entirely, colon and blank included.
  EXPECT_EQ(DateRefusalMessage("", "32.12.2026", DateRefusal::kNoSuchDay, {}),
            "Den Tag \"32.12.2026\" gibt es im Kalender nicht. Bitte das Datum berichtigen.");
  // The years of a field that takes every year it can show.
  EXPECT_EQ(DateRefusalMessage("", "1.1.10000", DateRefusal::kYearOutside, {}),
            "\"1.1.10000\" liegt nicht in den Jahren 1000 bis 9999, die dieses Feld annimmt. Bitte das Jahr "
            "berichtigen.");
}
