/*
 * Turns German literals with text ids into texts of the current language. Each translating call
 * opens a ZelmoLangFile for the current code in LanguageFolder(), with the user's own folder as a
 * fallback. It then selects a section, looks up the texts or adds them, and closes the file again.
 * The language code, the print flag and the folder override are module-wide state that only the
 * setters change. Every call returns the German text when the language is German or the file
 * cannot be opened.
 */
#include "i18n/translation.h"

#include <algorithm>

#include "i18n/langfile.h"
#include "platform/process.h"
#include "platform/textcodec.h"
#include "platform/userfolder.h"

namespace {

// Holds at most two characters once set through SetCurrentLangCode; empty counts as German.
std::string g_langCode;
bool g_printGerman = false;
std::filesystem::path g_languageFolder;

// The longest control text read from a window.
constexpr std::size_t kControlTextLimit = 199;

// Where the program folder's file cannot be extended, the user's own file
// takes the texts the user's work adds.
bool OpenCurrentLangFile(ZelmoLangFile& file) {
  // Every call opens and reads the file anew, so an entry added by one call is seen by the next.
  return file.OpenLangFile(LanguageFolder(), g_langCode, platform::UserFolder());
}

// Counts only ASCII letters, so "OK 1.5" gives 2 and "Datei" gives 5; accented letters are not
// counted.
int AsciiLetters(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }));
}

}  // namespace

const std::string& CurrentLangCode() { return g_langCode; }

// "en-GB" is kept as "en".
void SetCurrentLangCode(const std::string& code) { g_langCode = platform::Utf8Prefix(code, 2); }

// Any code beginning with "de" counts as German, so "deu" does too.
bool IsGermanLanguage(const std::string& code) { return code.empty() || code.starts_with("de"); }

bool PrintGermanFlag() { return g_printGerman; }

void SetPrintGermanFlag(bool on) { g_printGerman = on; }

std::filesystem::path LanguageFolder() {
  if (!g_languageFolder.empty()) return g_languageFolder;
  // Without a known executable path, the folder is an empty path.
  auto exe = platform::ExecutablePath();
  return exe ? exe->parent_path() : std::filesystem::path();
}

void SetLanguageFolder(const std::filesystem::path& folder) { g_languageFolder = folder; }

std::string TranslateString(int textId, const std::string& german) { return TranslateString(textId, german, false); }

std::string ShownDefaultText(const std::string& kept, std::span<const DefaultText> defaults, bool forPrint) {
  // The first default whose German text equals the kept text decides.
  for (const DefaultText& d : defaults)
    if (kept == d.german) return TranslateString(d.textId, d.german, forPrint);
  return kept;
}

std::string KeptDefaultText(const std::string& shown, std::span<const DefaultText> defaults) {
  for (const DefaultText& d : defaults)
    if (shown == d.german || shown == TranslateString(d.textId, d.german)) return d.german;
  return shown;
}

std::string MassPercent(bool forPrint) { return TranslateString(7662, "M.-%", forPrint); }

std::string ListWithRest(const std::vector<std::string>& names, size_t shown) {
  std::string text;
  // With names {A, B, C, D} and shown 2, the loop gives "A, B" and the rest below adds " und 2
  // weitere".
  for (size_t i = 0; i < names.size() && i < shown; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > shown) {
    std::string more = TranslateString(69546, "und %d weitere");
    // Only the first "%d" is replaced; a translation without one is appended as it stands.
    if (const size_t at = more.find("%d"); at != std::string::npos)
      more.replace(at, 2, std::to_string(names.size() - shown));
    text += " " + more;
  }
  return text;
}

std::string TranslateString(int textId, const std::string& german, bool forPrint) {
  // Checked before the language, so a printed text stays German whatever the language is.
  if (forPrint && g_printGerman) return german;
  // Ids below 1000 are never looked up.
  if (IsGermanLanguage(g_langCode) || textId < 1000 || german.empty()) return german;
  ZelmoLangFile file;
  if (!OpenCurrentLangFile(file)) return german;
  // The header text includes its leading line end, as SelectSection expects.
  file.SelectSection("\r\n[MsgString]");
  // A text shorter than three characters ("ja", "KW") is shown from the file
  // but never machine-translated: the tool cannot tell what it abbreviates.
  std::string shown = platform::Utf8Length(german) < 3 ? file.LookupText(textId).value_or(german)
                                                       : file.LookupOrAppendText(textId, german);
  // Close writes the file only when an entry was added.
  file.Close();
  return shown;
}

void TranslateDialogTexts(int templateId, int subId, DialogTexts& texts) {
  // Templates below 500 are left as they are.
  if (IsGermanLanguage(g_langCode) || templateId < 500) return;
  ZelmoLangFile file;
  if (!OpenCurrentLangFile(file)) return;
  auto translate = [&file](const std::string& key, std::string& text, bool atSectionStart) {
    if (auto shown = file.TranslateWindowText(key, text, atSectionStart)) text = *shown;
  };
  const std::string dialogSection = "\r\n\r\n[Dialog-" + std::to_string(templateId) + "]";
  // With a sub id, only the caption comes from "[Dialog-<template>-<sub>]"; the controls always
  // use the dialog's own section.
  if (subId > 0) {
    file.SelectSection("\r\n\r\n[Dialog-" + std::to_string(templateId) + "-" + std::to_string(subId) + "]");
    translate("CAPTION=", texts.caption, true);
  }
  file.SelectSection(dialogSection);
  if (subId <= 0) translate("CAPTION=", texts.caption, true);
  for (auto& control : texts.controls) {
    // Looked up with at most 199 characters; control.text is replaced only when there is a
    // translation.
    std::string text = platform::Utf8Prefix(control.text, kControlTextLimit);
    if (platform::Utf8Length(text) < 3) continue;
    // Ids outside 1001..65534 and texts with fewer than three ASCII letters, such as "12.5", are
    // skipped here.
    if (control.id >= 1001 && control.id <= 65534 && AsciiLetters(text) >= 3) {
      if (auto shown = file.TranslateWindowText("IDC" + std::to_string(control.id) + "=", text, false))
        control.text = *shown;
    }
    // Id 2 lies outside the range above and is looked up only in the shared section.
    if (control.id == 2) {
      file.SelectSection("\r\n\r\n[Dialog-Global]");
      if (auto shown = file.TranslateWindowText("IDC2=", text, false)) control.text = *shown;
      file.SelectSection(dialogSection);  // found again: the Cancel entry may lie in front of it
    }
  }
  file.Close();
}

void TranslateMenuTexts(std::vector<MenuItemText>& menu, int menuId, int subId, int count) {
  if (IsGermanLanguage(g_langCode)) return;
  ZelmoLangFile file;
  if (!OpenCurrentLangFile(file)) return;
  // Menu sections begin with one line end, dialog sections with two.
  file.SelectSection(subId < 0 ? "\r\n[Menu-" + std::to_string(menuId) + "]"
                               : "\r\n[Menu-" + std::to_string(menuId) + "-" + std::to_string(subId) + "]");
  auto byCommand = [&file](MenuItemText& item) {
    // Command ids below 1000 are left untranslated.
    if (item.commandId < 1000) return;
    if (auto shown = file.TranslateMenuItem("IDM-" + std::to_string(item.commandId) + "=", item.text))
      item.text = *shown;
  };
  auto byPosition = [&file](MenuItemText& item, std::size_t keyNumber) {
    if (auto shown = file.TranslateMenuItem("POS-" + std::to_string(keyNumber) + "=", item.text))
      item.text = *shown;
  };
  auto longEnough = [](const MenuItemText& item) { return platform::Utf8Length(item.text) >= 3; };
  // A count above the menu size is cut to the size.
  std::size_t n = count > 0 ? std::min(menu.size(), static_cast<std::size_t>(count)) : menu.size();
  for (std::size_t p = 0; p < n; ++p) {
    MenuItemText& top = menu[p];
    if (!top.popup) {
      if (longEnough(top)) byCommand(top);
      continue;
    }
    // Popups are keyed by position: the top-level popup at index 2 is "POS-2", and a popup at
    // index 3 inside a top-level popup is "POS-300".
    if (longEnough(top)) byPosition(top, p);
    for (std::size_t q = 0; q < top.items.size(); ++q) {
      MenuItemText& item = top.items[q];
      if (!longEnough(item)) continue;  // separators
      if (!item.popup) {
        byCommand(item);
        continue;
      }
      byPosition(item, 100 * q);
      // Popups nested deeper than this level are not visited.
      for (auto& leaf : item.items)
        if (longEnough(leaf) && !leaf.popup) byCommand(leaf);
    }
  }
  file.Close();
}
