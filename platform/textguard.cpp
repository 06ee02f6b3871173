#include "platform/textguard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>
#include <memory>

#include "platform/datetimectrl.h"
#include "platform/dialog.h"
#include "platform/textcodec.h"

namespace platform {
namespace {

constexpr char kGuardedProperty[] = "pravikTextGuard";
constexpr int kNoteWidth = 420;

std::function<std::string(const TextRefusal&)>& Wording() {
  static std::function<std::string(const TextRefusal&)> wording;
  return wording;
}

// The note on the screen and the field it is about.
QPointer<QLabel>& Note() {
  static QPointer<QLabel> note;
  return note;
}
QPointer<QWidget>& NoteField() {
  static QPointer<QWidget> field;
  return field;
}

// What the note on the screen says.
TextRefusal& NoteRefusal() {
  static TextRefusal refusal;
  return refusal;
}

void HideNote() {
  if (Note()) Note()->hide();
  NoteField() = nullptr;
}

// The character at i of a UTF-16 text and how many units it takes.
char32_t CharacterAt(const QString& text, qsizetype i, int* units) {
  const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
  *units = pair ? 2 : 1;
  return pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
}

bool IsMultiLine(const QWidget* w) { return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w); }

bool IsReadOnly(const QWidget* w) {
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->isReadOnly();
  if (auto* edit = qobject_cast<const QTextEdit*>(w)) return edit->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return plain->isReadOnly();
  return true;
}

// The control a field stands for: the combo box or date field of its line.
const QWidget* NamedControl(const QWidget* field) {
  const QWidget* parent = field->parentWidget();
  if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const DateTimeCtrl*>(parent)) return parent;
  return field;
}

// The widget that has the focus and the keys for a field: an editable combo
// box for its line.
QWidget* FocusHolder(QWidget* field) { return field->focusProxy() ? field->focusProxy() : field; }

// The field a widget with the keys types into.
QWidget* TypedField(QWidget* holder) {
  if (auto* combo = qobject_cast<QComboBox*>(holder)) return combo->lineEdit();
  return holder;
}

// Watches the guarded fields: keys before the field takes them, and the
// field's leaving, which takes the note away.
class FieldWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* field = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && NoteField() == field) HideNote();
        break;
      case QEvent::Hide:
        if (NoteField() == field) HideNote();
        break;
      case QEvent::KeyPress:
        if (QWidget* typed = field ? TypedField(field) : nullptr)
          return KeyPressed(*typed, *static_cast<QKeyEvent*>(event));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // True when the key is taken here and the field does not see it.
  static bool KeyPressed(QWidget& field, const QKeyEvent& key) {
    if (IsReadOnly(&field)) return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    // Alt and a letter no control underlines: nothing happens, as on the
    // desktop's dialogs; the letter is not typed (Ctrl+Alt may type one).
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !key.text().isEmpty() &&
        key.text().at(0).isPrint()) {
      QApplication::beep();
      return true;
    }
    const bool lineEnd = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (lineEnd && (modifiers & Qt::ShiftModifier) && IsMultiLine(&field)) {
      // A line of its own, as Enter gives it, not a separator inside a line.
      QKeyEvent plain(QEvent::KeyPress, key.key(), modifiers & ~Qt::ShiftModifier, key.text());
      QCoreApplication::sendEvent(&field, &plain);
      return true;
    }
    return false;
  }
};

FieldWatch* Watch() {
  static FieldWatch* watch = new FieldWatch(qApp);
  return watch;
}

constexpr char kTextLengthProperty[] = "pravikTextLength";
// QLineEdit's "no limit".
constexpr int kUnlimited = 32767;

}  // namespace

TextInsertion InsertionOf(const QString& previous, const QString& now, int cursor) {
  qsizetype tail = std::clamp<qsizetype>(now.size() - cursor, 0, std::min(now.size(), previous.size()));
  if (QStringView(previous).right(tail) != QStringView(now).right(tail)) {
    tail = 0;
    while (tail < std::min(now.size(), previous.size()) && previous[previous.size() - 1 - tail] == now[now.size() - 1 - tail])
      ++tail;
  }
  qsizetype head = 0;
  const qsizetype most = std::min(previous.size(), now.size()) - tail;
  while (head < most && previous[head] == now[head]) ++head;
  return {now.left(head), now.mid(head, now.size() - tail - head), now.right(tail)};
}

namespace {

void GuardLine(QLineEdit* line) {
  // A limit set as the field's maximum length would cut a paste without a
  // word: the guard keeps it and cuts itself.
  if (line->maxLength() < kUnlimited) {
    line->setProperty(kTextLengthProperty, line->maxLength());
    line->setMaxLength(kUnlimited);
  }
  auto previous = std::make_shared<QString>(line->text());
  // The program's own texts: taken as they are, cut to the length without a word.
  QObject::connect(line, &QLineEdit::textChanged, line, [line, previous](const QString& text) {
    if (line->isModified()) return;  // typed or pasted: below
    const int most = TextLength(line);
    if (most > 0 && text.size() > most) {
      line->setText(text.left(most));
      return;
    }
    *previous = text;
  });
  // What the user types, pastes or drops: what the field cannot keep goes,
  // and so does what runs past its length; both are told.
  QObject::connect(line, &QLineEdit::textEdited, line, [line, previous](const QString& text) {
    const TextInsertion in = InsertionOf(*previous, text, line->cursorPosition());
    const FieldKeeps keeps{false, line->property(kControlsToldOnLeaving).toBool()};
    const int most = TextLength(line);
    qsizetype room = most > 0 ? most - in.before.size() - in.after.size() : in.inserted.size();
    QString kept;
    std::u32string refused;
    bool cut = false;
    for (qsizetype i = 0; i < in.inserted.size();) {
      int units = 1;
      const char32_t c = CharacterAt(in.inserted, i, &units);
      const QString character = in.inserted.mid(i, units);
      i += units;
      // Past the length nothing is named: it is told as cut.
      if (room < units) {
        cut = true;
      } else if (!IsStorableCharacter(c, keeps)) {
        if (refused.find(c) == std::u32string::npos) refused += c;
      } else {
        kept += character;
        room -= units;
      }
    }
    if (kept.size() == in.inserted.size()) {
      *previous = text;
      return;
    }
    const QString result = in.before + kept + in.after;
    *previous = result;
    line->setText(result);
    line->setCursorPosition(static_cast<int>(in.before.size() + kept.size()));
    line->setModified(true);
    ShowTextRefusal(line, {cut ? TextRefusal::Kind::kLength : TextRefusal::Kind::kCharacter, "", refused, most});
  });
}

// A field of several lines tells every change; the ones of a read-only
// field are the program's.
void GuardDocument(QWidget* field, QTextDocument* document) {
  auto busy = std::make_shared<bool>(false);
  auto strip = [field, document, busy] {
    // What the program put there before the field was shown (a stored
    // remark) stays as it is: a stored value is never changed by a check.
    if (*busy || IsReadOnly(field) || !field->isVisible() || field->property(kCutsWhatComesIn).toBool()) return;
    const FieldKeeps keeps{true, field->property(kControlsToldOnLeaving).toBool()};
    // The document's own line ends are paragraph separators; a line
    // separator goes too, and comes back as one of them.
    const auto removed = [keeps](char32_t c) {
      return c == QChar::LineSeparator || (c != QChar::ParagraphSeparator && !IsStorableCharacter(c, keeps));
    };
    const QString raw = document->toRawText();
    bool found = false;
    std::u32string refused;
    for (qsizetype i = 0; i < raw.size();) {
      int units = 1;
      const char32_t c = CharacterAt(raw, i, &units);
      i += units;
      if (!removed(c)) continue;
      found = true;
      // A line separator pasted in is kept as a line break: nothing refused.
      if (c != QChar::LineSeparator && refused.find(c) == std::u32string::npos) refused += c;
    }
    if (!found) return;
    *busy = true;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (qsizetype i = raw.size(); i-- > 0;) {
      const bool pair = i > 0 && raw.at(i).isLowSurrogate() && raw.at(i - 1).isHighSurrogate();
      const qsizetype start = pair ? i - 1 : i;
      int units = 1;
      const char32_t c = CharacterAt(raw, start, &units);
      i = start;
      if (!removed(c)) continue;
      cursor.setPosition(static_cast<int>(start));
      cursor.setPosition(static_cast<int>(start + units), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      // A line separator pasted in is a line break as the field keeps them.
      if (c == QChar::LineSeparator) cursor.insertBlock();
    }
    cursor.endEditBlock();
    *busy = false;
    if (!refused.empty()) ShowTextRefusal(field, {TextRefusal::Kind::kCharacter, "", refused});
  };
  QObject::connect(document, &QTextDocument::contentsChanged, field, strip);
}

}  // namespace

void SetTextRefusalWording(std::function<std::string(const TextRefusal&)> wording) { Wording() = std::move(wording); }

bool IsControlCharacter(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

bool IsStorableCharacter(char32_t c, FieldKeeps keeps) {
  if (c == '\n') return keeps.lineBreaks || keeps.controls;
  if (IsControlCharacter(c)) return keeps.controls && IsCp1252Character(c);
  return IsCp1252Character(c);
}

QString WithoutUnstorable(const QString& text, FieldKeeps keeps, int* position, std::u32string* removed) {
  QString kept;
  kept.reserve(text.size());
  int removedBefore = 0;
  for (qsizetype i = 0; i < text.size();) {
    int units = 1;
    const char32_t c = CharacterAt(text, i, &units);
    if (IsStorableCharacter(c, keeps)) {
      kept.append(text.mid(i, units));
    } else {
      if (removed && removed->find(c) == std::u32string::npos) *removed += c;
      if (position && i < *position) removedBefore += units;
    }
    i += units;
  }
  if (position) *position -= removedBefore;
  return kept;
}

bool IsGuardableTextField(const QWidget* w) {
  if (!w || qobject_cast<const QAbstractSpinBox*>(w->parentWidget())) return false;  // numbers only
  return qobject_cast<const QLineEdit*>(w) || IsMultiLine(w);
}

void GuardTextField(QWidget* field) {
  if (!IsGuardableTextField(field) || field->property(kGuardedProperty).toBool()) return;
  field->setProperty(kGuardedProperty, true);
  FocusHolder(field)->installEventFilter(Watch());
  if (auto* line = qobject_cast<QLineEdit*>(field)) {
    GuardLine(line);
  } else if (auto* edit = qobject_cast<QTextEdit*>(field)) {
    // Tab goes on to the next field: a tab is nothing the record keeps.
    if (!edit->isReadOnly()) edit->setTabChangesFocus(true);
    GuardDocument(edit, edit->document());
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
    if (!plain->isReadOnly()) plain->setTabChangesFocus(true);
    GuardDocument(plain, plain->document());
  }
}

std::string TextFieldName(const QWidget* field) {
  for (QWidget* w = field ? field->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* dialog = qobject_cast<Dialog*>(w)) return dialog->NameOfField(NamedControl(field));
  return "";
}

void ShowTextRefusal(QWidget* field, TextRefusal refusal) {
  if (!field || !field->isVisible() || !Wording()) return;
  if (refusal.field.empty()) refusal.field = TextFieldName(field);
  QWidget* holder = FocusHolder(field);
  // Refused while the note stays, typed key by key: the note names them all.
  const TextRefusal& told = NoteRefusal();
  if (ShownTextRefusal() && NoteField() == holder && refusal.kind == TextRefusal::Kind::kCharacter &&
      told.kind == TextRefusal::Kind::kCharacter && told.field == refusal.field) {
    std::u32string all = told.characters;
    for (const char32_t c : refusal.characters)
      if (all.find(c) == std::u32string::npos) all += c;
    refusal.characters = all;
  }
  const std::string text = Wording()(refusal);
  if (text.empty()) return;
  NoteRefusal() = refusal;
  QApplication::beep();
  holder->installEventFilter(Watch());
  QWidget* window = field->window();
  if (!Note() || Note()->parentWidget() != window) {
    if (Note()) Note()->deleteLater();
    Note() = new QLabel(window, Qt::ToolTip);
    Note()->setObjectName("pravikTextRefusal");
    Note()->setWordWrap(true);
    Note()->setMargin(4);
    Note()->setFrameShape(QFrame::Box);
    Note()->setPalette(QToolTip::palette());
    Note()->setAutoFillBackground(true);
    Note()->setFont(QToolTip::font());
  }
  QLabel* shown = Note();
  NoteField() = holder;
  shown->setText(QString::fromStdString(text));
  shown->setFixedWidth(std::min(kNoteWidth, std::max(shown->fontMetrics().horizontalAdvance(shown->text()) + 16,
                                                     field->width())));
  shown->adjustSize();
  shown->setFixedHeight(shown->heightForWidth(shown->width()));
  // Below the field, unless it would cover a button the user goes for next
  // (OK, "Speichern"): then above it.
  QPoint place = field->mapToGlobal(QPoint(0, field->height() + 2));
  const QRect below(place, shown->size());
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).intersects(below)) {
      place.setY(field->mapToGlobal(QPoint(0, 0)).y() - shown->height() - 2);
      break;
    }
  if (const QScreen* screen = field->screen()) {
    const QRect room = screen->availableGeometry();
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - shown->width())));
  }
  shown->move(place);
  shown->show();
  shown->raise();
}

QWidget* ShownTextRefusal() { return Note() && Note()->isVisible() ? Note().data() : nullptr; }

void SetTextLength(QLineEdit* line, int length) {
  line->setProperty(kTextLengthProperty, length);
  line->setMaxLength(kUnlimited);
  if (length > 0 && line->text().size() > length) line->setText(line->text().left(length));
  GuardTextField(line);
}

int TextLength(const QLineEdit* line) { return line ? line->property(kTextLengthProperty).toInt() : 0; }

}  // namespace platform
