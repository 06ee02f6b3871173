#pragma once
// The words of what a text field refuses: a character the record file
// cannot hold, and a field or line that holds no more.
#include <string>

#include "platform/textguard.h"

// A character as a refusal names it: "Zeilenumbruch", "Tabulator",
// "Steuerzeichen U+0001", else the character in quotes.
std::string RefusedCharacterName(char32_t character);

// "<field>: <why>" (without the field's name when it has none).
std::string TextRefusalMessage(const platform::TextRefusal& refusal);
