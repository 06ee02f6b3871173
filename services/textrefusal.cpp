#include "services/textrefusal.h"

#include <QString>
#include <cstdio>

#include "i18n/translation.h"
#include "platform/textcodec.h"
#include "records/strutil.h"

std::string RefusedCharacterName(char32_t c) {
  if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) return TranslateString(67706, "Zeilenumbruch");
  if (c == '\t') return TranslateString(67707, "Tabulator");
  if (platform::IsControlCharacter(c)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string text = TranslateString(67708, "Steuerzeichen %s");
    StrReplace(text, "%s", code, false);
    return text;
  }
  return "\"" + QString::fromUcs4(&c, 1).toStdString() + "\"";
}

std::string TextRefusalMessage(const platform::TextRefusal& refusal) {
  using Kind = platform::TextRefusal::Kind;
  std::string text;
  switch (refusal.kind) {
    case Kind::kCharacter:
      text = platform::IsCp1252Character(refusal.character) || refusal.character == 0x2028 ||
                     refusal.character == 0x2029
                 ? TranslateString(69664, "%s kann hier nicht gespeichert werden und wurde nicht übernommen.")
                 : TranslateString(69660, "%s ist nicht im Zeichensatz der Prüfdatei und wurde nicht übernommen.");
      StrReplace(text, "%s", RefusedCharacterName(refusal.character), false);
      break;
    case Kind::kLines:
      text = TranslateString(69661, "Das Feld nimmt höchstens %d Zeilen auf. Eine weitere Zeile wurde nicht übernommen.");
      break;
    case Kind::kLineLength:
      text = TranslateString(69662, "Eine Zeile nimmt höchstens %d Zeichen auf. Weitere wurden nicht übernommen.");
      break;
    case Kind::kLength:
      text = TranslateString(69663, "Das Feld nimmt höchstens %d Zeichen auf. Weitere wurden nicht übernommen.");
      break;
  }
  StrReplace(text, "%d", std::to_string(refusal.limit), false);
  return refusal.field.empty() ? text : refusal.field + ": " + text;
}
