// The notes of what a text field refuses, in German and in English: every
// character refused is named (the first five and how many more), each kind
// in its own sentence, one or several; the lines a field did not take are
// counted.
#include <gtest/gtest.h>

#include "fixtures/dlgbase/english_language.h"
#include "services/textrefusal.h"

namespace {

using platform::TextRefusal;

// Builds a character refusal for the field "Entnahme durch" from the characters it refused, with
// no limit and no count.
TextRefusal Characters(const std::u32string& characters) {
  return {TextRefusal::Kind::kCharacter, "Entnahme durch", characters};
}

// Builds a line refusal for "Bemerkung" with a limit of 6 lines, the given number dropped and no
// characters refused.
TextRefusal Lines(int dropped) { return {TextRefusal::Kind::kLines, "Bemerkung", {}, 6, dropped}; }

// One table row: a name printed with failures, the refusal, and the expected German and English
// notes.
struct Case {
  const char* name;
  TextRefusal refusal;
  const char* german;
  const char* english;
};

// Both tests walk this one table, so each row is checked in both languages. Up to five characters
// are quoted one by one and joined with "und"/"and". Past five, the rest are counted, so eight
// gives "und 3 weitere". Characters missing from the record file's set come first. Tabs and
// control characters, named by their U+ code, follow in their own sentence. A line or length limit
// sentence always leads.
const Case kCases[] = {
    {"OneCharacter", Characters(U"ź"),
     "Entnahme durch: \"ź\" ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen.",
     "Entnahme durch: \"ź\" is not in the character set of the record file and was not taken."},
    {"TwoCharacters", Characters(U"Łź"),
     "Entnahme durch: \"Ł\" und \"ź\" sind nicht im Zeichensatz der Prüfdatei und wurden nicht übernommen.",
     "Entnahme durch: \"Ł\" and \"ź\" are not in the character set of the record file and were not taken."},
    {"FiveCharacters", Characters(U"ąćęłń"),
     "Entnahme durch: \"ą\", \"ć\", \"ę\", \"ł\" und \"ń\" sind nicht im Zeichensatz der Prüfdatei und wurden "
     "nicht übernommen.",
     "Entnahme durch: \"ą\", \"ć\", \"ę\", \"ł\" and \"ń\" are not in the character set of the record file and "
     "were not taken."},
    {"EightCharacters", Characters(U"ąćęłńśźż"),
     "Entnahme durch: \"ą\", \"ć\", \"ę\", \"ł\", \"ń\" und 3 weitere sind nicht im Zeichensatz der Prüfdatei und "
     "wurden nicht übernommen.",
     "Entnahme durch: \"ą\", \"ć\", \"ę\", \"ł\", \"ń\" and 3 more are not in the character set of the record file "
     "and were not taken."},
    // What the record file has no letter for, then what this field cannot keep.
    {"BothKinds", Characters(U"\tğ\x01"),
     "Entnahme durch: \"ğ\" ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen. Tabulator und "
     "Steuerzeichen U+0001 können hier nicht gespeichert werden und wurden nicht übernommen.",
     "Entnahme durch: \"ğ\" is not in the character set of the record file and was not taken. Tab and control "
     "character U+0001 cannot be stored here and were not taken."},
    {"OneLine", Lines(1),
     "Bemerkung: Das Feld nimmt höchstens 6 Zeilen auf. Eine weitere Zeile wurde nicht übernommen.",
     "Bemerkung: The field holds at most 6 lines. A further line was not taken."},
    {"TwoLines", Lines(2),
     "Bemerkung: Das Feld nimmt höchstens 6 Zeilen auf. 2 weitere Zeilen wurden nicht übernommen.",
     "Bemerkung: The field holds at most 6 lines. 2 further lines were not taken."},
    // A cut and the characters refused in what it kept, in one note.
    {"TwoLinesAndACharacter", {TextRefusal::Kind::kLines, "Bemerkung", U"≤", 6, 2},
     "Bemerkung: Das Feld nimmt höchstens 6 Zeilen auf. 2 weitere Zeilen wurden nicht übernommen. \"≤\" ist nicht "
     "im Zeichensatz der Prüfdatei und wurde nicht übernommen.",
     "Bemerkung: The field holds at most 6 lines. 2 further lines were not taken. \"≤\" is not in the character set "
     "of the record file and was not taken."},
    {"LengthAndCharacters", {TextRefusal::Kind::kLength, "Entnahmestelle", U"≤\t", 80},
     "Entnahmestelle: Das Feld nimmt höchstens 80 Zeichen auf. Weitere wurden nicht übernommen. \"≤\" ist nicht im "
     "Zeichensatz der Prüfdatei und wurde nicht übernommen. Tabulator kann hier nicht gespeichert werden und wurde "
     "nicht übernommen.",
     "Entnahmestelle: The field holds at most 80 characters. Further ones were not taken. \"≤\" is not in the "
     "character set of the record file and was not taken. Tab cannot be stored here and was not taken."},
};

// No language is set up here, and the German notes are expected.
TEST(TextRefusalMessage, NamesEveryCharacterAndCountsTheLinesInGerman) {
  for (const Case& c : kCases) EXPECT_EQ(TextRefusalMessage(c.refusal), c.german) << c.name;
}

TEST(TextRefusalMessage, NamesEveryCharacterAndCountsTheLinesInEnglish) {
  // While this object lives, the shipped English texts are in effect, so the same refusals come
  // out in English.
  const EnglishLanguage english(kShippedEnglishFile);
  for (const Case& c : kCases) EXPECT_EQ(TextRefusalMessage(c.refusal), c.english) << c.name;
}

}  // namespace
