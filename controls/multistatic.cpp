/*
 * A QLabel that paints its own text through a platform DrawContext, in a normal font and a
 * "Symbol" font built from the label's font. CreateFonts builds both fonts on the first paint, and
 * again after a FontChange event clears fontsMade_. ParseMarkup splits a text into runs of plain
 * text and tag pieces that switch the font or set a shift of 3, -3 or 0. CMultiStaticR differs
 * only in its right alignment.
 */
#include "controls/multistatic.h"

#include <QEvent>
#include <QPainter>

#include "platform/drawcontext.h"
#include "platform/sysmetrics.h"

// Tags are matched by their first letters, and an unknown tag is dropped. For example, "a<h>2<n>"
// gives run "a", shift 3, run "2", shift 0.
std::vector<MarkupPiece> ParseMarkup(std::string_view text) {
  std::vector<MarkupPiece> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) break;  // an unclosed tag ends the text
      const std::string_view tag = text.substr(i + 1, close - i - 1);
      if (tag.starts_with("fn")) pieces.push_back({MarkupPiece::kNormalFont, {}, 0});
      else if (tag.starts_with("fs")) pieces.push_back({MarkupPiece::kSymbolFont, {}, 0});
      else if (tag.starts_with('h')) pieces.push_back({MarkupPiece::kShift, {}, 3});
      else if (tag.starts_with('t')) pieces.push_back({MarkupPiece::kShift, {}, -3});
      else if (tag.starts_with('n')) pieces.push_back({MarkupPiece::kShift, {}, 0});
      i = close + 1;
      continue;
    }
    // A run reaches up to the next '<' or to the end of the text.
    const std::size_t next = std::min(text.find('<', i), text.size());
    pieces.push_back({MarkupPiece::kRun, std::string(text.substr(i, next - i)), 0});
    i = next;
  }
  return pieces;
}

CMultiStatic::CMultiStatic(QWidget* parent) : QLabel(parent) {}

CMultiStatic::~CMultiStatic() = default;

void CMultiStatic::CreateFonts() {
  // The fonts are built once until changeEvent clears the flag; painting calls this each time.
  if (fontsMade_) return;
  fontsMade_ = true;
  const platform::Font own = platform::FontOfQFont(font());
  normal_ = platform::Font{.face = own.face, .height = own.height, .weight = platform::FW_NORMAL};
  // Only the face differs from the normal font; the height follows the label's font.
  symbol_ = platform::Font{.face = "Symbol", .height = own.height, .weight = platform::FW_NORMAL};
}

void CMultiStatic::changeEvent(QEvent* event) {
  // A template's font arrives after construction: the fonts follow it.
  if (event->type() == QEvent::FontChange) fontsMade_ = false;
  QLabel::changeEvent(event);
}

void CMultiStatic::paintEvent(QPaintEvent*) {
  using namespace platform;
  QPainter painter(this);
  DrawContext dc(painter);
  dc.SetMapMode(MM_TEXT);
  const Rect r{0, 0, width(), height()};
  CreateFonts();
  // The fill is inset by one pixel on every side, so it leaves the outermost ring of pixels
  // unpainted.
  dc.FillSolidRect(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNFACE));
  // The background mode is TRANSPARENT, so text drawn after this does not cover the fill with a
  // background of its own.
  DrawStateGuard guard(dc, kStateFont | kStateBkMode, TRANSPARENT);
  dc.SelectFont(normal_);
  // The text from the same source as the face it stands on.
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  DrawMarkupText(dc, text().toStdString(), alignment_, normal_, symbol_, r);
}

// The alignment is set here; everything else comes from CMultiStatic.
CMultiStaticR::CMultiStaticR(QWidget* parent) : CMultiStatic(parent) { alignment_ = kMarkupRight; }
