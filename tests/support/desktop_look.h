#pragma once
// A dark desktop set by the test, not taken from the machine's theme: the
// colours of a dark GTK theme as Qt's GTK platform theme hands them over; a
// desktop font of the test's choice; whether a field shows its whole text;
// and the contrast of a text with the background it is drawn on, measured on the
// pixels of a picture.
#include <QApplication>
#include <algorithm>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QMap>
#include <QPalette>
#include <QRect>

#include "platform/widgetcolors.h"

namespace looktest {

inline QPalette DarkPalette() {
  QPalette p;
  const auto set = [&p](QPalette::ColorRole role, const QColor& active, const QColor& disabled) {
    for (auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, role, active);
    p.setColor(QPalette::Disabled, role, disabled);
  };
  set(QPalette::Window, QColor(0x32, 0x32, 0x32), QColor(0x32, 0x32, 0x32));
  set(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0), QColor(0x82, 0x82, 0x82));
  set(QPalette::Base, QColor(0x24, 0x24, 0x24), QColor(0x32, 0x32, 0x32));
  set(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b), QColor(0x2b, 0x2b, 0x2b));
  set(QPalette::Text, QColor(0xf0, 0xf0, 0xf0), QColor(0x82, 0x82, 0x82));
  set(QPalette::Button, QColor(0x32, 0x32, 0x32), QColor(0x32, 0x32, 0x32));
  set(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0), QColor(0x82, 0x82, 0x82));
  set(QPalette::Light, QColor(0x4b, 0x4b, 0x4b), QColor(0x4b, 0x4b, 0x4b));
  set(QPalette::Midlight, QColor(0x2a, 0x2a, 0x2a), QColor(0x2a, 0x2a, 0x2a));
  set(QPalette::Dark, QColor(0x21, 0x21, 0x21), QColor(0x21, 0x21, 0x21));
  set(QPalette::Mid, QColor(0x26, 0x26, 0x26), QColor(0x26, 0x26, 0x26));
  set(QPalette::Shadow, QColor(0x19, 0x19, 0x19), QColor(0x19, 0x19, 0x19));
  set(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6), QColor(0x91, 0x91, 0x91));
  set(QPalette::HighlightedText, QColor(0xf0, 0xf0, 0xf0), QColor(0xf0, 0xf0, 0xf0));
  set(QPalette::Link, QColor(0x30, 0x8c, 0xc6), QColor(0x30, 0x8c, 0xc6));
  set(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc), QColor(0xff, 0xff, 0xdc));
  set(QPalette::ToolTipText, QColor(0, 0, 0), QColor(0, 0, 0));
  return p;
}

// The dark palette for the application while it lives; the one before after.
class DarkDesktop {
 public:
  DarkDesktop() : before_(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
  ~DarkDesktop() { QApplication::setPalette(before_); }
  DarkDesktop(const DarkDesktop&) = delete;

 private:
  QPalette before_;
};

// A desktop font of the test's choice (family and points) while it lives.
class DesktopFont {
 public:
  DesktopFont(const char* family, int points) : before_(QApplication::font()) {
    QFont font(QString::fromUtf8(family));
    font.setPointSize(points);
    QApplication::setFont(font);
  }
  ~DesktopFont() { QApplication::setFont(before_); }
  DesktopFont(const DesktopFont&) = delete;

 private:
  QFont before_;
};

// Whether the line edit's text fits in the room it draws its text in: its
// contents less its text margins and the two pixels Qt keeps on each side.
inline bool ShowsWholeText(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = field.rect();
  option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                             .marginsRemoved(field.textMargins());
  return field.fontMetrics().horizontalAdvance(field.text()) <= contents.width() - 2 * 2;
}

// The colour that covers most of the area.
inline QColor CommonestColour(const QImage& image, const QRect& area) {
  QMap<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
  QRgb commonest = 0;
  int most = -1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > most) most = it.value(), commonest = it.key();
  return QColor::fromRgb(commonest);
}

// The contrast of the text in an area with its background: the background
// is the commonest colour, the text the pixel that stands out most from it
// (1 when the area holds no text).
inline double TextContrastIn(const QImage& image, const QRect& area) {
  const QColor back = CommonestColour(image, area);
  double best = 1.0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      best = std::max(best, platform::ContrastRatio(QColor::fromRgb(image.pixel(x, y)), back));
  return best;
}

}  // namespace looktest
