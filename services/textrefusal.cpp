/*
 * Builds the message shown when a text field refuses input, from a platform::TextRefusal. The
 * refused characters are split into two groups, in their original order: those outside the record
 * file's character set, and those this field cannot keep. Each non-empty group becomes one
 * sentence naming at most five characters, using the words from RefusedCharacterName. For a cut
 * (too many lines, too long a line, too long a field), those sentences follow the sentence about
 * the limit. The field's name, when there is one, comes first.
 */
#include "services/textrefusal.h"

#include <QString>
#include <algorithm>
#include <cstdio>

#include "i18n/translation.h"
#include "platform/textcodec.h"
#include "records/strutil.h"

std::string RefusedCharacterName(char32_t c) {
  // LF, CR, U+2028 and U+2029 are all named with the single line-break word.
  if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) return TranslateString(67706, "Zeilenumbruch");
  if (c == '\t') return TranslateString(67707, "Tabulator");
  if (platform::IsControlCharacter(c)) {
    char code[16];
    // The code point is written as at least four hex digits; for example, 0x1 gives "U+0001".
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string text = TranslateString(67708, "Steuerzeichen %s");
    StrReplace(text, "%s", code, false);
    return text;
  }
  // Any other character is shown as itself, converted to UTF-8 from a one-code-point UCS-4 string
  // and put in double quotes.
  return "\"" + QString::fromUcs4(&c, 1).toStdString() + "\"";
}

namespace {

// At most this many characters are named in a note; the others are counted.
constexpr size_t kNamedCharacters = 5;

// U+2028 and U+2029 count as inside the set, so a line separator falls into the "cannot be kept
// here" group.
bool NotInCharacterSet(char32_t c) { return !platform::IsCp1252Character(c) && c != 0x2028 && c != 0x2029; }

// "\"Ł\"", "\"Ł\" und \"ź\"", "\"a\", \"b\" und \"c\"", "\"a\", ... \"e\" und 3 weitere".
std::string NamedCharacters(const std::u32string& characters) {
  // For example, with 8 characters, 5 are named and 3 are counted.
  const size_t named = std::min(characters.size(), kNamedCharacters);
  std::string list;
  for (size_t i = 0; i < named; ++i) {
    const std::string name = RefusedCharacterName(characters[i]);
    // Middle names are joined by commas. The last named one is joined with "und" only when every
    // character is named; otherwise it also gets a comma, since the count follows. With a, b, c
    // this gives "a, b und c".
    if (i == 0) list = name;
    else if (i + 1 < named || characters.size() > named) list += ", " + name;
    else list = StrFilled(TranslateString(69666, "%s und %s"), {list, name});
  }
  // With 8 characters this yields "a, b, c, d, e und 3 weitere".
  if (characters.size() > named) {
    list = StrFilled(TranslateString(69667, "%s und %s weitere"), {list, std::to_string(characters.size() - named)});
  }
  return list;
}

// One sentence for the characters of one kind: one of them, or several.
std::string CharacterSentence(const std::u32string& characters, bool notInSet) {
  // An empty group yields no sentence, and TextRefusalMessage skips it.
  if (characters.empty()) return "";
  std::string text =
      characters.size() == 1
          ? (notInSet ? TranslateString(69660, "%s ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen.")
                      : TranslateString(69664, "%s kann hier nicht gespeichert werden und wurde nicht übernommen."))
          : (notInSet
                 ? TranslateString(69668, "%s sind nicht im Zeichensatz der Prüfdatei und wurden nicht übernommen.")
                 : TranslateString(69669, "%s können hier nicht gespeichert werden und wurden nicht übernommen."));
  // The first byte is then capitalised only if it is an ASCII lowercase letter; a text that starts
  // with a quote or a non-ASCII byte stays as it is.
  StrReplace(text, "%s", NamedCharacters(characters), false);
  // A sentence begins with a capital ("tab" in English).
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string TextRefusalMessage(const platform::TextRefusal& refusal) {
  using Kind = platform::TextRefusal::Kind;
  // What the record file has no letter for, then what this field cannot keep.
  std::u32string notInSet, notHere;
  // Every character goes into exactly one of the two groups.
  for (const char32_t c : refusal.characters) (NotInCharacterSet(c) ? notInSet : notHere) += c;
  std::string characters;
  // The not-in-set sentence comes first; the two are joined by one space.
  for (const std::string& sentence : {CharacterSentence(notInSet, true), CharacterSentence(notHere, false)})
    if (!sentence.empty()) characters += (characters.empty() ? "" : " ") + sentence;
  std::string text;
  switch (refusal.kind) {
    case Kind::kCharacter:
      text = characters;
      break;
    case Kind::kLines:
      // The plural template carries the count in %n; a dropped count of 1 or less uses the
      // singular wording.
      text = refusal.dropped > 1
                 ? TranslateString(69665, "Das Feld nimmt höchstens %d Zeilen auf. %n weitere Zeilen wurden nicht "
                                          "übernommen.")
                 : TranslateString(69661, "Das Feld nimmt höchstens %d Zeilen auf. Eine weitere Zeile wurde nicht "
                                          "übernommen.");
      StrReplace(text, "%n", std::to_string(refusal.dropped), false);
      break;
    case Kind::kLineLength:
      text = TranslateString(69662, "Eine Zeile nimmt höchstens %d Zeichen auf. Weitere wurden nicht übernommen.");
      break;
    case Kind::kLength:
      text = TranslateString(69663, "Das Feld nimmt höchstens %d Zeichen auf. Weitere wurden nicht übernommen.");
      break;
  }
  // The limit fills %d of the cut templates; a kCharacter text is only the character sentences.
  StrReplace(text, "%d", std::to_string(refusal.limit), false);
  // A cut and the characters refused in what it kept: one note.
  if (refusal.kind != Kind::kCharacter && !characters.empty()) text += " " + characters;
  // With a field named "Name", the result reads "Name: <text>".
  return refusal.field.empty() ? text : refusal.field + ": " + text;
}
