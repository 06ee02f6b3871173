#include "platform/fontfit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The template's limits, kept so that a second fitting starts from them.
constexpr const char* kTemplateWidths = "pravikTemplateWidths";

bool HoldsText(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)) return true;
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
  if (auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
  return false;
}

// Cell widgets of a list keep the sizes the list lays out for them.
bool InsideItemView(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

}  // namespace

int FontFittedWidth(int width, const QFont& font) {
  const double digit = QFontMetricsF(font).horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
  const double ratio = std::max(1.0, digit / kTemplateDigitWidth);
  return std::max(width, static_cast<int>(std::lround(width * ratio)));
}

void FitTemplateWidthsToFont(QWidget* window) {
  if (!window) return;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!HoldsText(w) || InsideItemView(w, window)) continue;
    // The limits as a size: minimum as its width, maximum as its height.
    QVariant kept = w->property(kTemplateWidths);
    if (!kept.isValid()) {
      if (w->maximumWidth() >= QWIDGETSIZE_MAX) continue;
      kept = QVariant::fromValue(QSize(w->minimumWidth(), w->maximumWidth()));
      w->setProperty(kTemplateWidths, kept);
    }
    const QSize limits = kept.toSize();
    const int maximum = FontFittedWidth(limits.height(), w->font());
    // A fixed width stays fixed; a minimum below the maximum stays as it is.
    w->setMinimumWidth(limits.width() == limits.height() ? maximum : limits.width());
    w->setMaximumWidth(maximum);
  }
}

}  // namespace platform
