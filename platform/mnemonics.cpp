#include "platform/mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>
#include <set>
#include <vector>

namespace platform {
namespace {

// The underlined letter of a text, lower case; 0 for none.
QChar LetterOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The page of a tabbed or stacked window the widget lies on; null outside them.
const QWidget* PageOf(const QWidget* w, const QWidget* top) {
  for (const QWidget* child = w; child && child != top; child = child->parentWidget())
    if (qobject_cast<const QStackedWidget*>(child->parentWidget())) return child;
  return nullptr;
}

QString TextOf(const QWidget* w) {
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->buddy() ? label->text() : QString();
  if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->isCheckable() ? group->title() : QString();
  return {};
}

bool TakesALetter(const QWidget* w) {
  if (w->isHidden()) return false;
  if (auto* label = qobject_cast<const QLabel*>(w))
    return label->buddy() && label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text());
  return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

void SetText(QWidget* w, const QString& text) {
  if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.append(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == u'&') {
      out.append(u'&');
      ++i;
    }
  }
  return out;
}

void GiveFieldsLetters(QWidget* window) {
  if (!window) return;
  const QWidget* top = window->window();
  const QWidget* page = PageOf(window, top);
  // The letters in force beside the window's fields: those around the pages
  // and those on its own page.
  std::set<QChar> taken;
  for (const QWidget* w : top->findChildren<QWidget*>()) {
    const QWidget* on = PageOf(w, top);
    if (on && on != page) continue;
    if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (const QChar c = LetterOf(tabs->tabText(i)); !c.isNull()) taken.insert(c);
      continue;
    }
    if (const QChar c = LetterOf(TextOf(w)); !c.isNull()) taken.insert(c);
  }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!TakesALetter(w)) continue;
    const QString shown = TextOf(w);
    // A text with a letter of its own keeps it; one with a plain "&" is left alone.
    if (shown.isEmpty() || shown.contains(u'&')) continue;
    // The first letter of a word, else any letter.
    std::vector<qsizetype> starts, others;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (!IsAsciiLetter(shown[i])) continue;
      (i == 0 || !shown[i - 1].isLetterOrNumber() ? starts : others).push_back(i);
    }
    starts.insert(starts.end(), others.begin(), others.end());
    for (qsizetype i : starts) {
      const QChar letter = shown[i].toLower();
      if (taken.count(letter)) continue;
      taken.insert(letter);
      SetText(w, QString(shown).insert(i, u'&'));
      break;
    }
  }
}

}  // namespace platform
