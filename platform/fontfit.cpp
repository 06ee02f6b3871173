#include "platform/fontfit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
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

int TextRoomOf(const QLineEdit& field) {
  constexpr int kProbe = 1000;
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = QRect(0, 0, kProbe, std::max(field.height(), 20));
  option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  const QMargins margins = field.textMargins();
  // Beside the text: the frame, the text margins, the two pixels Qt keeps on
  // each side and the cursor's pixel.
  const int chrome = kProbe - contents.width() + margins.left() + margins.right() + 2 * 2 + 1;
  return field.fontMetrics().horizontalAdvance(field.text()) + chrome;
}

namespace {

// A field as wide as its template made it, wider where its text needs it.
void FitField(QLineEdit* field, const QSize& limits) {
  const int maximum = std::max(limits.height(), TextRoomOf(*field));
  field->setMinimumWidth(limits.width() == limits.height() ? maximum : limits.width());
  field->setMaximumWidth(maximum);
}

}  // namespace

void FitTemplateWidthsToFont(QWidget* window) {
  if (!window) return;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!HoldsText(w) || InsideItemView(w, window) || w->property(kShowsBeginningProperty).toBool()) continue;
    // The limits as a size: minimum as its width, maximum as its height.
    QVariant kept = w->property(kTemplateWidths);
    const bool first = !kept.isValid();
    if (first) {
      if (w->maximumWidth() >= QWIDGETSIZE_MAX) continue;
      kept = QVariant::fromValue(QSize(w->minimumWidth(), w->maximumWidth()));
      w->setProperty(kTemplateWidths, kept);
    }
    const QSize limits = kept.toSize();
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      // Numbers at their whole length, whatever is shown or typed later.
      FitField(field, limits);
      if (first) QObject::connect(field, &QLineEdit::textChanged, field, [field, limits] { FitField(field, limits); });
      continue;
    }
    const int maximum = FontFittedWidth(limits.height(), w->font());
    // A fixed width stays fixed; a minimum below the maximum stays as it is.
    w->setMinimumWidth(limits.width() == limits.height() ? maximum : limits.width());
    w->setMaximumWidth(maximum);
  }
}

}  // namespace platform
