#pragma once
// What a text field of a dialog takes: only what the record file can hold.
// Typed or pasted, a character code page 1252 cannot hold, a control
// character (a line break too, in a field of one line) or a Unicode line or
// paragraph separator is refused where it is typed: it never reaches the
// field, and a note beside the field names the field and the character. The
// note stays while the user types on and goes when the field is left. In a
// field of several lines Shift+Enter starts a line as Enter does, a pasted
// line separator too, and Tab goes on to the next field. A field that holds
// no more (its characters, its lines) says so in the same note, with the
// characters refused in what it kept: whatever of a paste is not taken is
// told.
//
//   GuardTextField(edit);                        // Dialog does it for its fields
//   SetTextLength(line, 35);                     // a paste of 300 keeps 35 and says so
//   ShowTextRefusal(edit, {TextRefusal::Kind::kLines, "", {}, 6, 2});
//
// The shell words the notes (SetTextRefusalWording), in the user's language.
#include <QString>
#include <functional>
#include <string>

class QLineEdit;
class QWidget;

namespace platform {

// A field whose dialog refuses control characters itself (kept as typed,
// marked and told when the field is left, as the record file's separators)
// carries this property set to true; the guard leaves them to it.
inline constexpr char kControlsToldOnLeaving[] = "pravikControlsToldOnLeaving";
// A field of several lines that cuts what comes in to limits of its own
// carries this property set to true: it takes out what the record cannot
// hold itself (WithoutUnstorable) after its cut, and tells both in one note,
// so that a character in a line it drops is not named.
inline constexpr char kCutsWhatComesIn[] = "pravikCutsWhatComesIn";

struct TextRefusal {
  enum class Kind {
    kCharacter,   // `character` cannot be stored
    kLines,       // the field holds no more than `limit` lines
    kLineLength,  // a line holds no more than `limit` characters
    kLength,      // the field holds no more than `limit` characters
  };
  Kind kind = Kind::kCharacter;
  std::string field;        // the field's name; ShowTextRefusal finds it when empty
  std::u32string characters;  // kCharacter: each character refused, once, in the order met
  int limit = 0;
  int dropped = 1;  // kLines: how many lines were not taken
  // The other kinds may name characters too: those refused in what was kept.
};

void SetTextRefusalWording(std::function<std::string(const TextRefusal&)> wording);

// A C0 or C1 control character or DEL.
bool IsControlCharacter(char32_t character);

// What a field keeps beyond the characters of code page 1252 that are no
// control characters.
struct FieldKeeps {
  bool lineBreaks = false;  // "\n": a field of several lines
  bool controls = false;    // every control character (kControlsToldOnLeaving)
};
bool IsStorableCharacter(char32_t character, FieldKeeps keeps = {});
// The text without what the field cannot keep; `position` (a UTF-16 index
// into the text) moves with the removals before it; `removed` gets each
// character removed once, in the order met.
QString WithoutUnstorable(const QString& text, FieldKeeps keeps, int* position = nullptr,
                          std::u32string* removed = nullptr);

// What an edit put into a text: what stands between the text before it
// and after it, found from the text before the edit and the cursor after it
// (which ends what came in; where it does not, the longest common end).
struct TextInsertion {
  QString before, inserted, after;
};
TextInsertion InsertionOf(const QString& previous, const QString& now, int cursor);

// Makes a line field, a multi-line field or the line of an editable combo
// box refuse what it cannot keep (once; a read-only field is left alone). A
// line field's maximum length becomes its text length (SetTextLength).
void GuardTextField(QWidget* field);
// A line field that holds at most `length` characters: what is typed, pasted
// or dropped beyond them is cut and told; a longer text the program sets is
// cut without a word, as the field's own. Guards the field.
void SetTextLength(QLineEdit* line, int length);
// The field's text length; 0 when it has none.
int TextLength(const QLineEdit* line);
// The text fields (and field parts of combo boxes) that take what a user types.
bool IsGuardableTextField(const QWidget* widget);

// Shows the note of a refusal beside the field (when the field is on the
// screen), named by its dialog when the refusal names none. Characters
// refused while the note stays are added to the ones it names.
void ShowTextRefusal(QWidget* field, TextRefusal refusal);
// The name a note gives the field: its dialog's name for it ("" when none).
std::string TextFieldName(const QWidget* field);
// The note on the screen, nullptr when none is shown.
QWidget* ShownTextRefusal();

}  // namespace platform
