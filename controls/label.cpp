/*
 * Draws a Qt label with its own colours, font, status lamp, gradient, flashing and link clicks.
 * The free helpers above LabelState work out lamp colours, text formats, static styles and
 * gradient bands without a screen. LabelState holds every setting and answers what to paint.
 * CLabel's setters write into that state and repaint through Changed, or through FontChanged,
 * which also stops later widget font changes from replacing the label's font. paintEvent calls
 * Paint: background or lamp first, then the text through the platform drawing context. A timer
 * flips the flash phase.
 */
#include "controls/label.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "platform/dialog.h"
#include "platform/drawcontext.h"
#include "platform/drawnimage.h"
#include "records/versuch.h"

using platform::ColorRef;
using platform::RGB;

namespace {

// Each timeout flips flashState, so one full on/off cycle takes twice this, 1000 ms.
constexpr int kFlashInterval = 500;  // ms

// Alpha is dropped; a ColorRef carries only red, green and blue.
ColorRef FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace

// ------------------------------------------------------------- pure helpers

std::optional<ColorRef> LampColor(int status) {
  // Only 1, 2 and 7 have a lamp; LampStatus and LampImage treat every other status as none.
  switch (status) {
    case 1: return RGB(0, 255, 0);
    case 2: return RGB(255, 0, 0);
    case 7: return RGB(224, 128, 64);
    default: return std::nullopt;
  }
}

// Maps a test status character onto the codes LampColor knows; any other character gives 0, which
// has no lamp.
int LabelStatusForTestStatus(char testStatus) {
  switch (testStatus) {
    case TestStatus::Met: return 1;
    case TestStatus::NotMet: return 2;
    case TestStatus::MetWithRemark: return 7;
    default: return 0;
  }
}

std::optional<ColorRef> LampColorForTestStatus(char testStatus) {
  return LampColor(LabelStatusForTestStatus(testStatus));
}

// A status without a lamp returns a null image. The painter works on the logical 15 x 15 square
// and ratio is passed on to DrawnImage.
QImage LampImage(int status, double ratio) {
  const auto color = LampColor(status);
  if (!color) return {};
  return platform::DrawnImage(QSize(kLampSize, kLampSize), ratio, [&](QPainter& painter) {
    painter.fillRect(QRect(0, 0, kLampSize, kLampSize),
                     QColor(platform::GetRValue(*color), platform::GetGValue(*color), platform::GetBValue(*color)));
    // With kLampSize 15, last is 14, so the black pixels are (0,0), (14,0), (0,14) and (14,14).
    const int last = kLampSize - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
      painter.fillRect(QRect(x, y, 1, 1), Qt::black);
  });
}

// The type bits choose alignment and wrapping; an unknown type wraps like SS_LEFT.
unsigned LabelTextFormat(unsigned style, const std::string& text) {
  unsigned format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_LEFT: format = platform::DT_WORDBREAK; break;
    case SS_CENTER: format = platform::DT_CENTER | platform::DT_WORDBREAK; break;
    case SS_RIGHT: format = platform::DT_RIGHT | platform::DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = platform::DT_LEFT; break;
    default: format = platform::DT_WORDBREAK; break;
  }
  // Tabs are expanded only when the text has one.
  if (text.find('\t') != std::string::npos) format |= platform::DT_EXPANDTABS;
  // Centre-image replaces the whole format, tab expansion included. Only "\r\n" counts as a line
  // break here, so "Hi" with SS_CENTER | SS_CENTERIMAGE gives DT_CENTER | DT_VCENTER |
  // DT_SINGLELINE.
  if (style & SS_CENTERIMAGE) {
    format = platform::DT_CENTER;
    if (text.find("\r\n") == std::string::npos)
      format |= platform::DT_VCENTER | platform::DT_SINGLELINE;
  }
  return format;
}

unsigned StaticStyleOf(Qt::Alignment alignment, bool wordWrap) {
  // Both centres are tested first. Qt::AlignCenter gives SS_CENTER | SS_CENTERIMAGE, AlignHCenter
  // alone gives SS_CENTER, and AlignVCenter with left alignment falls through to the wrap choice.
  if ((alignment & Qt::AlignHCenter) && (alignment & Qt::AlignVCenter)) return SS_CENTER | SS_CENTERIMAGE;
  if (alignment & Qt::AlignHCenter) return SS_CENTER;
  if (alignment & Qt::AlignRight) return SS_RIGHT;
  return wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

std::vector<GradientBand> GradientBands(const platform::Rect& rect, ColorRef a, ColorRef b) {
  std::vector<GradientBand> bands;
  const int width = rect.Width();
  // One band per pixel for narrow rectangles, 100 at most; a width of 0 or less gives no bands.
  const int n = std::min(width, 100);
  if (n < 1) return bands;
  // Integer division; the last band takes the remainder. For a width of 250, n is 100 and
  // bandWidth is 2, so bands 0 to 98 are 2 px wide and the last runs from left + 198 to right, 52
  // px.
  const int bandWidth = width / n;
  // Channels in 1/256 steps, as the colour ramps from a to b.
  const int channelsA[3] = {platform::GetRValue(a), platform::GetGValue(a), platform::GetBValue(a)};
  const int channelsB[3] = {platform::GetRValue(b), platform::GetGValue(b), platform::GetBValue(b)};
  int value[3];
  int step[3];
  for (int c = 0; c < 3; ++c) {
    // Fixed point with 8 fraction bits. The step truncates, so the last band can fall short of b:
    // red from 0 to 255 over 100 bands steps by 652, and band 99 gets 64548 >> 8 = 252.
    value[c] = channelsA[c] * 256;
    step[c] = (channelsB[c] - channelsA[c]) * 256 / n;
  }
  int left = rect.left;
  for (int i = 0; i < n; ++i) {
    // The last band ends exactly at rect.right, so no column is left unfilled.
    const int right = i == n - 1 ? rect.right : left + bandWidth;
    bands.push_back({{left, rect.top, right, rect.bottom}, RGB(value[0] >> 8, value[1] >> 8, value[2] >> 8)});
    left = right;
    // The colour advances after the band is stored, so the first band is exactly a.
    for (int c = 0; c < 3; ++c) value[c] += step[c];
  }
  return bands;
}

// --------------------------------------------------------------- LabelState

LabelState::LabelState(ColorRef windowText, ColorRef buttonFace) : textColor(windowText), faceColor(buttonFace) {}

void LabelState::SetBkColor(ColorRef color, ColorRef end, int mode) {
  backgroundColor = color;
  gradientEnd = end;
  fillMode = mode;
  // A gradient clears the brush. SolidBackground then falls back to faceColor, and the text's
  // flash off phase turns black.
  if (mode == 0) backgroundBrush = color;
  else backgroundBrush.reset();
}

int LampStatusOf(RequirementResult judgement) {
  // NoRequirement and any other value give 0, no lamp.
  switch (judgement) {
    case RequirementResult::Met: return 1;
    case RequirementResult::NotMet: return 2;
    case RequirementResult::NoRequirement: break;
  }
  return 0;
}

void LabelState::SetStatus(int value) {
  // Every case goes through SetBkColor with mode 0, so setting a status also ends a gradient. The
  // brush chosen here still matters for the text's flash off phase, even though Paint shows the
  // lamp rather than this background for a status above 0.
  switch (value) {
    case 1: SetBkColor(RGB(0, 255, 0)); break;
    case 7: SetBkColor(RGB(0, 128, 0)); break;
    case 2: SetBkColor(RGB(255, 0, 0)); break;
    default: SetBkColor(faceColor); break;
  }
  status = value;
}

void LabelState::SetFontSize(int points, double dpiY) {
  // 10 pt at 96 dpi: 10 * 96 / 72 = 13.33, rounded to 13, stored as -13, the same negative pixel
  // height TakeWidgetFont stores.
  font.height = -static_cast<int>(std::lround(points * dpiY / 72.0));
}

void LabelState::SetRotationAngle(int degrees, bool on) {
  // Tenths of a degree: 90 gives 900. The flag makes Paint draw the text with TextOut from the
  // centre.
  font.escapement = degrees * 10;
  rotation = on;
}

ColorRef LabelState::PaintTextColor() const {
  // In the off phase the text takes the brush colour, so it vanishes against a solid background.
  if (!flashState && flashType == kFlashText) return backgroundBrush.value_or(RGB(0, 0, 0));
  return textColor;
}

std::optional<int> LabelState::LampStatus() const {
  // Needs a status that LampColor knows (1, 2 or 7) and a label that is not transparent.
  if (transparent || !LampColor(status)) return std::nullopt;
  return status;
}

std::optional<ColorRef> LabelState::SolidBackground() const {
  if (transparent || fillMode != 0 || status > 0) return std::nullopt;
  // A flashing background shows the plain window colour in its off phase.
  if (flashType == kFlashBackground && !flashState) return faceColor;
  return backgroundBrush.value_or(faceColor);
}

LabelState::ClickAction LabelState::Click(const std::string& windowText) const {
  // Notify-parent takes precedence over either link type. A hyperlink without its own target opens
  // the label's text, and a mail link addresses the label's text.
  if (notifyParent) return {true, {}};
  if (linkType == kHyperLink) return {false, linkText.empty() ? windowText : linkText};
  if (linkType == kMailLink) return {false, "mailto:" + windowText};
  return {};
}

// ------------------------------------------------------------------- CLabel

CLabel::CLabel(QWidget* parent) : QLabel(parent) { Init(); }

CLabel::CLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { Init(); }

CLabel::~CLabel() = default;

// The colours of the system and the control's own font, as the label starts.
void CLabel::Init() {
  // Assigning a fresh LabelState resets every other setting to its default. changeEvent keeps
  // faceColor in step with later palette changes.
  state_ = LabelState(FromQColor(palette().color(QPalette::WindowText)), FromQColor(palette().color(QPalette::Window)));
  TakeWidgetFont();
  flashTimer_.setInterval(kFlashInterval);
  // The label owns the timer, so it cannot fire after the label is gone.
  connect(&flashTimer_, &QTimer::timeout, this, [this] {
    state_.flashState = !state_.flashState;
    update();
  });
}

// The label draws with the font of its control until a font setter changes it.
void CLabel::TakeWidgetFont() {
  // QFontInfo reports the font as resolved. Its pixel size is stored negated, like SetFontSize's
  // height.
  const QFontInfo info(font());
  state_.font.face = info.family().toStdString();
  state_.font.height = -info.pixelSize();
  state_.font.weight = info.bold() ? platform::FW_BOLD : platform::FW_NORMAL;
  state_.font.italic = info.italic();
  state_.font.underline = info.underline();
}

CLabel& CLabel::FontChanged() {
  // ownFont_ stays set from now on, so changeEvent no longer copies the widget's font over
  // state_.font.
  ownFont_ = true;
  return Changed();
}

CLabel& CLabel::Changed() {
  update();
  return *this;
}

CLabel& CLabel::SetBkColor(ColorRef color, ColorRef end, int fillMode) {
  state_.SetBkColor(color, end, fillMode);
  return Changed();
}

CLabel& CLabel::SetTextColor(ColorRef color) {
  state_.textColor = color;
  return Changed();
}

CLabel& CLabel::SetText(const std::string& text) {
  // The text is decoded as UTF-8; the explicit length keeps any embedded NUL characters.
  setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return Changed();
}

CLabel& CLabel::SetFontBold(bool bold) {
  state_.font.weight = bold ? platform::FW_BOLD : platform::FW_NORMAL;
  return FontChanged();
}

CLabel& CLabel::SetFontName(const std::string& face, int /*charset: Unicode text needs none*/) {
  state_.font.face = face;
  return FontChanged();
}

CLabel& CLabel::SetFontUnderline(bool on) {
  state_.font.underline = on;
  return FontChanged();
}

CLabel& CLabel::SetFontItalic(bool on) {
  state_.font.italic = on;
  return FontChanged();
}

CLabel& CLabel::SetFontSize(int points) {
  // Uses the vertical DPI of the widget's own device.
  state_.SetFontSize(points, logicalDpiY());
  return FontChanged();
}

CLabel& CLabel::SetSunken(bool on) {
  state_.sunken = on;
  UpdateFrame();
  return Changed();
}

CLabel& CLabel::SetBorder(bool on) {
  state_.border = on;
  UpdateFrame();
  return Changed();
}

void CLabel::UpdateFrame() {
  // Sunken wins over border. paintEvent draws the frame after the content.
  if (state_.sunken) setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (state_.border) setFrameStyle(QFrame::Box | QFrame::Plain);
  else setFrameStyle(QFrame::NoFrame);
}

CLabel& CLabel::SetTransparent(bool on) {
  state_.transparent = on;
  return Changed();
}

void CLabel::StartFlash(int type) {
  // Stopping first restarts the interval. The flash begins in its off phase at once, and the first
  // toggle comes a full 500 ms later.
  flashTimer_.stop();
  state_.flashState = false;
  state_.flashType = type;
  flashTimer_.start();
}

CLabel& CLabel::FlashText(bool on) {
  if (on) {
    StartFlash(LabelState::kFlashText);
  } else {
    flashTimer_.stop();
    // With kNoFlash, PaintTextColor ignores flashState.
    state_.flashType = LabelState::kNoFlash;
  }
  return Changed();
}

CLabel& CLabel::FlashBackground(bool on) {
  if (on) {
    StartFlash(LabelState::kFlashBackground);
  } else {
    flashTimer_.stop();
    // flashType is kept, so the on phase must be pinned for SolidBackground to show the brush.
    state_.flashState = true;  // the background stays on
  }
  return Changed();
}

CLabel& CLabel::SetLink(bool link, bool notifyParent) {
  // SetLink and SetMailLink share linkType, so the last call wins.
  state_.linkType = link ? LabelState::kHyperLink : LabelState::kNoLink;
  state_.notifyParent = notifyParent;
  return Changed();
}

CLabel& CLabel::SetLinkCursor(const QCursor& cursor) {
  setCursor(cursor);
  // A cursor change needs no repaint.
  return *this;
}

CLabel& CLabel::SetFont3D(bool on, int type3D) {
  state_.font3D = on;
  state_.type3D = type3D;
  return Changed();
}

CLabel& CLabel::SetRotationAngle(int degrees, bool rotation) {
  state_.SetRotationAngle(degrees, rotation);
  return FontChanged();
}

CLabel& CLabel::SetText3DHiliteColor(ColorRef color) {
  state_.hiliteColor = color;
  return Changed();
}

CLabel& CLabel::SetFont(const platform::Font& font) {
  state_.font = font;
  return FontChanged();
}

CLabel& CLabel::SetMailLink(bool enable, bool notifyParent) {
  state_.linkType = enable ? LabelState::kMailLink : LabelState::kNoLink;
  state_.notifyParent = notifyParent;
  return Changed();
}

CLabel& CLabel::SetHyperLink(const std::string& link) {
  // This is only read by Click and never drawn, so there is no repaint.
  state_.linkText = link;
  return *this;
}

void CLabel::SetStatus(int status) {
  state_.SetStatus(status);
  update();
}

// The QLabel's alignment and word wrap, for example from a .ui file, choose the DrawText format.
unsigned CLabel::Style() const { return StaticStyleOf(alignment(), wordWrap()); }

void CLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Content first, so the frame is drawn over its edge.
  Paint(painter, contentsRect());
  drawFrame(&painter);
}

void CLabel::Paint(QPainter& painter, const QRect& client) {
  using namespace platform;
  DrawContext dc(painter);
  dc.SetMapMode(MM_TEXT);
  // The window origin is shifted so that drawing at 0,0 lands at the contents rectangle's corner,
  // inside the frame.
  dc.SetWindowOrg(-client.left(), -client.top());
  const Rect rect{0, 0, client.width(), client.height()};
  const std::string text = this->text().toStdString();

  if (!state_.transparent) {
    // With a status the lamp is the background, in the top-left corner.
    if (state_.status > 0) {
      // With a status, the face colour fills the label. A status without a lamp, such as 3, shows
      // only that colour.
      dc.FillSolidRect(rect, state_.faceColor);
      // Drawn for the screen's pixel ratio: sharp at 150 % and 200 %.
      const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
      if (auto lamp = state_.LampStatus()) dc.DrawBitmap(LampImage(*lamp, ratio), Rect{0, 0, kLampSize, kLampSize});
    }
    if (state_.fillMode != 0) {
      for (const GradientBand& band : GradientBands(rect, state_.backgroundColor, state_.gradientEnd))
        dc.FillSolidRect(band.rect, band.color);
    } else if (auto background = state_.SolidBackground()) {
      dc.FillSolidRect(rect, *background);
    }
  }

  // The text never paints a box behind itself, so the background, gradient or lamp stays visible.
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(state_.PaintTextColor());
  dc.SelectFont(state_.font);
  if (state_.rotation) {
    // Rotated text is anchored at its baseline's left end at the centre. The style format and the
    // 3D pass do not apply to it.
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(rect.Width() / 2, rect.Height() / 2, text);
    return;
  }
  const unsigned format = LabelTextFormat(Style(), text);
  dc.DrawText(text, rect, format);
  if (state_.font3D) {
    // A second pass in the highlight colour, drawn over the main text: one pixel down and right
    // when sunken, up and left when raised.
    const int offset = state_.type3D == LabelState::kSunken ? 1 : -1;
    dc.SetTextColor(state_.hiliteColor);
    dc.DrawText(text, Rect{rect.left + offset, rect.top + offset, rect.right + offset, rect.bottom + offset}, format);
  }
}

void CLabel::mousePressEvent(QMouseEvent* event) {
  // Only the left button acts. The base handler runs in every case, so QLabel keeps its own
  // behaviour.
  if (event->button() == Qt::LeftButton) {
    const LabelState::ClickAction action = state_.Click(text().toStdString());
    if (action.notify) {
      emit Notify(platform::ControlId(this), kLabelClickNotification);
    } else if (!action.url.empty()) {
      const QString target = QString::fromStdString(action.url);
      // A mailto target is taken as it stands. Others go through fromUserInput, which adds a
      // scheme to a bare host name.
      QDesktopServices::openUrl(action.url.starts_with("mailto:") ? QUrl(target) : QUrl::fromUserInput(target));
    }
  }
  QLabel::mousePressEvent(event);
}

void CLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    // Only faceColor follows the palette; textColor keeps its value.
    state_.faceColor = FromQColor(palette().color(QPalette::Window));
    update();
  } else if (event->type() == QEvent::FontChange && !ownFont_) {
    TakeWidgetFont();  // a template's font, set after construction
    update();
  }
  QLabel::changeEvent(event);
}
