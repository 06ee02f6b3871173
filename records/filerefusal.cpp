/*
 * Builds the translated messages shown for a text file that is refused and for a data folder that
 * is out of reach. EditedTextRefusalText turns each refusal kind into one sentence, and
 * FileNotReadText heads a message with the file's path. FileRefusedText puts the two on separate
 * lines. The second DataFolderAwayText adds what was not done and a request to try again.
 */
#include "records/filerefusal.h"

#include "i18n/translation.h"
#include "records/strutil.h"

std::string EditedTextRefusalText(const platform::EditedTextRefusal& refusal) {
  using Kind = platform::EditedTextRefusal::Kind;
  // The line number as text, shared by the kinds that name a line; the UTF-16 case does not use
  // it.
  const std::string line = std::to_string(refusal.line);
  switch (refusal.kind) {
    case Kind::kUtf16Mark:
      return TranslateString(60935, "Sie ist in UTF-16 geschrieben (sie beginnt mit dessen Kennung, dem "
                                    "Byte-Order-Mark). Pravik liest Codepage 1252 und UTF-8.");
    case Kind::kNulByte:
      return StrFilled(TranslateString(60936, "Zeile %s enthält ein Nullbyte, wie es UTF-16 schreibt. Pravik liest "
                                              "Codepage 1252 und UTF-8."),
                       {line});
    case Kind::kMalformedUtf8:
      return StrFilled(TranslateString(60937, "Sie beginnt mit der Kennung von UTF-8 (Byte-Order-Mark), aber Zeile %s "
                                              "ist kein gültiges UTF-8."),
                       {line});
    case Kind::kNotCp1252: {
      // This text's placeholder is "%d", so the line goes in by StrReplace, and refusal.text
      // follows on its own line after the colon.
      std::string text = TranslateString(64902,
                                         "Zeile %d enthält Zeichen, die die Dateien des Programms (Codepage "
                                         "1252) nicht aufnehmen können:");
      StrReplace(text, "%d", line, false);
      return text + "\n" + refusal.text;
    }
  }
  // Reached only for a kind value outside the enumerators, which gives no sentence.
  return {};
}

std::string FileNotReadText(const std::filesystem::path& file) {
  return StrFilled(TranslateString(68201, "Die Datei\n%s\nwird nicht gelesen:"), {file.string()});
}

std::string FileRefusedText(const std::filesystem::path& file, const platform::EditedTextRefusal& refusal) {
  return FileNotReadText(file) + "\n" + EditedTextRefusalText(refusal);
}

std::string DataFolderAwayText(const std::filesystem::path& dataFolder) {
  std::string text = TranslateString(68200,
                                     "Der Datenordner\n%s\nist nicht erreichbar (ein Netzlaufwerk, das getrennt "
                                     "wurde, ein verschobener Ordner) oder nicht mehr der Ordner, der beim "
                                     "Programmstart gesperrt wurde.");
  StrReplace(text, "%s", dataFolder.string(), false);
  return text;
}

// Three parts on separate lines: the sentence about the folder, the caller's nothingDone, then the
// request to try again once the folder is back.
std::string DataFolderAwayText(const std::filesystem::path& dataFolder, const std::string& nothingDone) {
  return DataFolderAwayText(dataFolder) + "\n" + nothingDone + "\n" +
         TranslateString(68330, "Bitte versuchen Sie es erneut, sobald der Datenordner wieder erreichbar ist.");
}
