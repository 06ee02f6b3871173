/*
 * This code keeps and draws a column of test-type buttons. PanelState holds three button sets of
 * "KEY|caption" strings built from the test kinds, the enabled keys, per-key status texts and
 * tooltip notes, and the ballast, mixture, Alt, hover and focus states. It decides each button's
 * PanelButtonLook. CButtonListbox is the widget: it stacks the items of the set in force in rows
 * of equal height, paints each row from LookOf, and turns mouse and key input into ItemClicked.
 * Setters return whether anything changed, and the widget rebuilds or repaints only then.
 */
#include "shell/mainview/form1view_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "controls/liststatus.h"
#include "platform/dialog.h"
#include "platform/widgetcolors.h"
#include "records/testkinds.h"

namespace {

// Only the red, green and blue parts are carried over, so the colour is always opaque.
QColor ToQColor(platform::ColorRef c) {
  return QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c));
}

}  // namespace

// Any code not listed falls to magenta, including the -1 that StatusCode returns for a key without
// a status entry.
platform::ColorRef StatusColor(int code) {
  // The colours of the record list's marks, so that a status looks alike in both.
  switch (code) {
    case 0: return liststatus::kWhite;
    case 1: return liststatus::kBlack;
    case 7: return liststatus::kOrange;
    case 8: return liststatus::kGreen;
    case 9: return liststatus::kRed;
    default: return liststatus::kMagenta;
  }
}

// ------------------------------------------------------------ PanelState

PanelState::PanelState() { FillTestTypeButtons(); }

void PanelState::FillTestTypeButtons() {
  // Each kind of the list becomes one item, in the order KindsIn gives, as its key, a '|' and its
  // translated name.
  auto items = [](KindList list) {
    std::vector<std::string> items;
    for (const TestKind* kind : KindsIn(list)) items.push_back(std::string(kind->key) + "|" + KindName(*kind));
    return items;
  };
  normalSet_ = items(KindList::kOrdinaryMarks);
  ballastSet_ = items(KindList::kBallastMarks);
  mixtureSet_ = items(KindList::kMixturePanel);
}

// Without a '|' in the item, find yields npos and the whole text is the key.
std::string PanelState::GetKeyAt(int item) const {
  if (item < 0 || item >= ItemCount()) return {};
  const std::string& text = Items()[static_cast<size_t>(item)];
  return text.substr(0, text.find('|'));
}

// The caption lies between the first and a possible second '|': "K|Sieve|x" gives "Sieve",
// "K|Sieve" gives "Sieve", and "K" gives "".
std::string PanelState::CaptionAt(int item) const {
  if (item < 0 || item >= ItemCount()) return {};
  const std::string& text = Items()[static_cast<size_t>(item)];
  const size_t first = text.find('|');
  if (first == std::string::npos) return {};
  const size_t second = text.find('|', first + 1);
  return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

bool PanelState::SetBallastMode(bool ballast) {
  if (ballast == ballastMode_) return false;
  ballastMode_ = ballast;
  return true;
}

// Items() prefers the ballast set, so a mixture change alters the set in force only while ballast
// mode is off.
bool PanelState::SetMixtureMode(bool mixture) {
  if (mixture == mixtureMode_) return false;
  mixtureMode_ = mixture;
  return !ballastMode_;
}

void PanelState::EnableKey(const std::string& key, bool enable) {
  if (enable) enabled_.insert(key);
  else enabled_.erase(key);
}

bool PanelState::IsKeyEnabled(int item) const { return item >= 0 && item < ItemCount() && IsKeyEnabled(GetKeyAt(item)); }

// "KEY:7" stores "7" under "KEY", and an entry without ':' stores an empty status under the whole
// text. A later entry for the same key overwrites the earlier one.
void PanelState::SetStatusEntry(const std::string& entry) {
  const size_t colon = entry.find(':');
  if (colon == std::string::npos) statuses_[entry] = "";
  else statuses_[entry.substr(0, colon)] = entry.substr(colon + 1);
}

// An empty or non-numeric status counts as 0, and " -7x" gives -7.
int PanelState::StatusCode(const std::string& key) const {
  auto it = statuses_.find(key);
  if (it == statuses_.end()) return -1;
  // As atoi: a leading number, 0 for none.
  int value = 0;
  bool negative = false;
  size_t i = 0;
  const std::string& s = it->second;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && value < 100000) value = value * 10 + (s[i++] - '0');
  return negative ? -value : value;
}

void PanelState::SetLimitNote(const std::string& key, const std::string& note) {
  if (note.empty()) limitNotes_.erase(key);
  else limitNotes_[key] = note;
}

std::string PanelState::LimitNote(const std::string& key) const {
  auto it = limitNotes_.find(key);
  return it == limitNotes_.end() ? std::string() : it->second;
}

bool PanelState::SetAltMode(bool alt) {
  if (alt == altMode_) return false;
  altMode_ = alt;
  return true;
}

bool PanelState::SetHoverItem(int item) {
  if (item == hover_) return false;
  hover_ = item;
  return true;
}

bool PanelState::SetFocusItem(int item) {
  if (item < 0 || item >= ItemCount()) item = -1;
  if (item == focus_) return false;
  focus_ = item;
  return true;
}

int PanelState::FirstEnabledItem() const {
  for (int item = 0; item < ItemCount(); ++item)
    if (IsKeyEnabled(item)) return item;
  return -1;
}

// With 5 items, items 1 and 3 enabled, and from 3: Up scans 2 and then takes 1. Home (-2) starts
// before item 0 and scans forward, and End (+2) starts past the last item and scans back. If
// nothing usable is found, `from` is returned unchanged.
int PanelState::ItemForKeyStep(int from, int step) const {
  const int count = ItemCount();
  const bool any = FirstEnabledItem() >= 0;
  auto usable = [&](int item) { return !any || IsKeyEnabled(item); };
  // Home and End look from the far end towards the middle.
  int item = step == -2 ? -1 : step == 2 ? count : from;
  // Up with no focus keeps no focus, while Down with no focus starts its scan at item 0.
  if (step == -1 && from < 0) return from;
  const int direction = step == -1 || step == 2 ? -1 : 1;
  for (item += direction; item >= 0 && item < count; item += direction)
    if (usable(item)) return item;
  return from;
}

// Alt mode draws disabled buttons like enabled ones. Only enabled buttons carry a mark.
PanelButtonLook PanelState::LookOf(int item) const {
  PanelButtonLook look;
  const bool enabled = IsKeyEnabled(item);
  const bool hot = item == hover_;
  if (!enabled && !altMode_) {
    look.face = PanelButtonLook::kButtonFace;
    look.text = PanelButtonLook::kGrayText;
  } else if (hot) {
    look.face = PanelButtonLook::kWhite;
    look.text = PanelButtonLook::kBlue;
  } else {
    look.face = PanelButtonLook::kButtonFace;
    look.text = PanelButtonLook::kWindowText;
  }
  if (enabled) look.mark = StatusCode(GetKeyAt(item));
  return look;
}

// ------------------------------------------------------------ CButtonListbox

CButtonListbox::CButtonListbox(QWidget* parent) : QWidget(parent) {
  platform::SetControlId(this, kControlId);
  // Mouse tracking makes mouseMoveEvent arrive without a pressed button, which is where the hover
  // item is tracked.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
  // A Tab stop; a click leaves the focus where it was.
  setFocusPolicy(Qt::TabFocus);
}

CButtonListbox::~CButtonListbox() = default;

void CButtonListbox::Init() {
  state_.SetBallastMode(false);
  RebuildItems();
}

// The hover index refers to the old set, so it is dropped. Setting the focus again clears it when
// it now lies past the end.
void CButtonListbox::RebuildItems() {
  state_.SetHoverItem(-1);
  state_.SetFocusItem(state_.FocusItem());  // none when the set in force is shorter
  // With 10 rows of 28 the last row's bottom is 279, so the height is 282, the same as sizeHint's
  // 10*28+2. With no items the height is 2.
  const int height = ItemCount() > 0 ? ItemRect(ItemCount() - 1).bottom() + 1 + 2 : 2;
  setFixedHeight(height);
  updateGeometry();
  update();
}

void CButtonListbox::SetBallastMode(bool ballast) {
  if (state_.SetBallastMode(ballast)) RebuildItems();
}

void CButtonListbox::SetMixtureMode(bool mixture) {
  if (state_.SetMixtureMode(mixture)) RebuildItems();
}

void CButtonListbox::SetAltMode(bool alt) {
  if (state_.SetAltMode(alt)) update();
}

// For a font 16 high, 10 items and room 202: wanted is 28, the share is 200/10 = 20 and least is
// 18, so rows are 20 high.
int CButtonListbox::ItemHeight() const {
  const int wanted = std::max(kItemHeight, fontMetrics().height() + 8);
  if (room_ <= 0 || ItemCount() == 0) return wanted;
  const int least = fontMetrics().height() + 2;
  return std::max(least, std::min(wanted, (room_ - 2) / ItemCount()));
}

void CButtonListbox::SetRoomHeight(int room) {
  if (room == room_) return;
  room_ = room;
  RebuildItems();
}

QRect CButtonListbox::ItemRect(int item) const { return QRect(0, item * ItemHeight(), width(), ItemHeight()); }

// Points below the last row or beside the widget give -1.
int CButtonListbox::ItemAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= width() || point.y() < 0) return -1;
  const int item = point.y() / ItemHeight();
  return item < ItemCount() ? item : -1;
}

int CButtonListbox::ItemOfKey(const std::string& key) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (GetKeyAt(i) == key) return i;
  return -1;
}

// A copy of the state is switched through all mode pairs so that the panel's own modes stay
// untouched. The two ballast pairs show the same set.
int CButtonListbox::WidestCaption() const {
  PanelState sets = state_;
  int widest = 0;
  for (const bool ballast : {false, true}) {
    for (const bool mixture : {false, true}) {
      sets.SetBallastMode(ballast);
      sets.SetMixtureMode(mixture);
      for (int item = 0; item < sets.ItemCount(); ++item)
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromStdString(sets.CaptionAt(item))));
    }
  }
  return widest;
}

QSize CButtonListbox::sizeHint() const { return QSize(126, ItemCount() * ItemHeight() + 2); }

// Only codes 7, 8 and 9 get a face. The centre is taken with exclusive right and bottom edges. The
// eyes are 8 pixels, and the mouth is 7 pixels, one per column from cx-3 to cx+3.
std::vector<QPoint> StatusFacePixels(const QRect& rect, int code) {
  std::vector<QPoint> pixels;
  if (code != 7 && code != 8 && code != 9) return pixels;
  const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
  const int cx = l + (r - l) / 2;
  const int cy = t + (b - t) / 2;
  // Eyes: two strokes of two pixels each.
  for (int x : {cx - 2, cx - 1, cx + 1, cx + 2}) pixels.insert(pixels.end(), {QPoint(x, cy - 2), QPoint(x, cy - 1)});
  // Mouth: a line through four points, by the status.
  int y0 = cy + 2, y1 = cy + 2, y2 = cy + 1;  // 7: flat
  if (code == 9) y0 = cy + 2, y1 = cy + 1, y2 = cy + 3;
  if (code == 8) y0 = cy + 1, y1 = cy + 2, y2 = cy;
  const QPoint mouth[] = {{cx - 3, y0}, {cx - 1, y1}, {cx + 1, y1}, {cx + 3, y2}};
  pixels.push_back(mouth[0]);
  for (int i = 1; i < 4; ++i) {
    const QPoint a = mouth[i - 1], z = mouth[i];
    const int dx = z.x() - a.x();
    for (int x = a.x() + 1; x <= z.x(); ++x) {
      // Each mouth segment's y is rounded to the nearest pixel, with halves rounded away from
      // zero. For code 9 the segment (cx-3,cy+2)-(cx-1,cy+1) puts x = cx-2 at y = cy+1.
      const int num = (x - a.x()) * (z.y() - a.y());
      pixels.emplace_back(x, a.y() + (num >= 0 ? (2 * num + dx) / (2 * dx) : -((-2 * num + dx) / (2 * dx))));
    }
  }
  return pixels;
}

void CButtonListbox::DrawStatusMark(QPainter& painter, const QRect& rect, int code) {
  painter.fillRect(rect, ToQColor(StatusColor(code)));
  // The face as whole pixels of the layout: at 150 % or 200 % every one of
  // them grows alike, where a hairline would thin out and break the eyes.
  for (const QPoint& pixel : StatusFacePixels(rect, code)) painter.fillRect(QRect(pixel, QSize(1, 1)), Qt::black);
}

// The face is white only for the hovered look, and otherwise comes from the palette's button
// colour.
void CButtonListbox::DrawButton(QPainter& painter, const QRect& rect, const QString& caption,
                                const PanelButtonLook& look, const QPalette& palette, bool focusFrame) {
  // Face and caption from one source: the desktop's button, or fixed.
  const QColor face = look.face == PanelButtonLook::kWhite ? QColor(255, 255, 255) : palette.color(QPalette::Button);
  QColor text = palette.color(QPalette::ButtonText);
  if (look.text == PanelButtonLook::kGrayText) text = palette.color(QPalette::Disabled, QPalette::ButtonText);
  if (look.text == PanelButtonLook::kBlue) text = QColor(0, 0, 255);
  painter.fillRect(rect, face);

  const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
  painter.fillRect(QRect(QPoint(l, b - 1), QPoint(r - 1, b - 1)), QColor(31, 31, 31));
  painter.fillRect(QRect(QPoint(r - 1, t), QPoint(r - 1, b - 1)), QColor(31, 31, 31));
  // The light top and left edges are drawn after the dark ones, so they take the top-right and
  // bottom-left corner pixels.
  painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, t)), QColor(239, 239, 239));
  painter.fillRect(QRect(QPoint(l, t), QPoint(l, b - 1)), QColor(239, 239, 239));

  if (look.mark) {
    // The mark spans x from l+4 to l+15, 12 pixels wide. Its height is the row height less 7, so a
    // row of 28 gives 21.
    QRect mark(QPoint(l + 4, t + 3), QPoint(l + 16 - 1, b - 4 - 1));
    const QRect outline = mark.adjusted(-1, -1, 1, 1);
    // For status 0 the mark gets a one-pixel black border, and the status colour is drawn inside
    // it. That black border is then the edge tested for contrast.
    if (*look.mark == 0) {
      painter.fillRect(mark, Qt::black);
      mark.adjust(1, 1, -1, -1);
    }
    DrawStatusMark(painter, mark, *look.mark);
    // A mark that nearly vanishes into the face (black on a dark desktop's
    // button) gets an outline in the caption's colour.
    const QColor edge = *look.mark == 0 ? QColor(Qt::black) : ToQColor(StatusColor(*look.mark));
    if (platform::ContrastRatio(edge, face) < kMarkOutlineContrast) platform::FillFrame(painter, outline, text, 1);
  }

  painter.setPen(text);
  // The caption starts at kCaptionIndent, right of the mark and its outline, and is elided to fit
  // the rest of the row.
  const QRect textRect(QPoint(l + kCaptionIndent, t), QPoint(r - 1, b - 1));
  const QString shown = painter.fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

  if (focusFrame) platform::FillFrame(painter, QRect(QPoint(l + 2, t + 2), QPoint(r - 4, b - 4)), platform::FocusColor(palette, face), 2);
}

// The focus frame is drawn only while the widget holds keyboard focus, even though FocusItem
// persists.
void CButtonListbox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  for (int i = 0; i < ItemCount(); ++i)
    DrawButton(painter, ItemRect(i), QString::fromStdString(state_.CaptionAt(i)), state_.LookOf(i), palette(),
               hasFocus() && i == state_.FocusItem());
}

void CButtonListbox::mouseMoveEvent(QMouseEvent* event) {
  // The mouse tells whether Alt is held, whatever became of its key events.
  const bool hover = state_.SetHoverItem(ItemAt(event->position().toPoint()));
  // The Alt state is read from each mouse move's modifiers, not only from key events.
  const bool alt = state_.SetAltMode(event->modifiers() & Qt::AltModifier);
  if (hover || alt) update();
  QWidget::mouseMoveEvent(event);
}

// A click moves the focus item and emits ItemClicked whether or not the item is enabled. The event
// is not passed on to QWidget.
void CButtonListbox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int item = ItemAt(event->position().toPoint());
    if (item >= 0) {
      if (state_.SetFocusItem(item)) update();
      emit ItemClicked(item, event->modifiers() & Qt::AltModifier);
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

void CButtonListbox::keyPressEvent(QKeyEvent* event) {
  const int focus = state_.FocusItem();
  int target = -2;
  switch (event->key()) {
    // The frame passes over tests that do not apply, as a menu's does.
    case Qt::Key_Up: target = state_.ItemForKeyStep(focus, -1); break;
    case Qt::Key_Down: target = state_.ItemForKeyStep(focus, 1); break;
    case Qt::Key_Home: target = state_.ItemForKeyStep(focus, -2); break;
    case Qt::Key_End: target = state_.ItemForKeyStep(focus, 2); break;
    // Enter or Space with no focus item is accepted without emitting.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (focus >= 0) emit ItemClicked(focus, event->modifiers() & Qt::AltModifier);
      event->accept();
      return;
    default: QWidget::keyPressEvent(event); return;
  }
  if (state_.SetFocusItem(target)) update();
  event->accept();
}

// Only enabled buttons with a note show a tooltip. Passing the button's rect makes Qt hide the tip
// when the mouse leaves that button.
bool CButtonListbox::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int item = ItemAt(help->pos());
    const std::string note = IsKeyEnabled(item) ? state_.LimitNote(GetKeyAt(item)) : std::string();
    if (note.empty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), QString::fromStdString(note), this, ItemRect(item));
    return true;
  }
  return QWidget::event(event);
}

// When no button is enabled the focus stays where it was, or goes to 0. With an empty set,
// SetFocusItem turns that 0 into -1.
void CButtonListbox::focusInEvent(QFocusEvent* event) {
  // The frame comes to a button that works, when one does.
  if (!IsKeyEnabled(state_.FocusItem())) {
    const int first = state_.FirstEnabledItem();
    state_.SetFocusItem(first >= 0 ? first : std::max(state_.FocusItem(), 0));
  }
  update();
  QWidget::focusInEvent(event);
}

// The repaint removes the focus frame, since paintEvent checks hasFocus.
void CButtonListbox::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

// Clearing the hover when the mouse leaves returns the last hovered button to its normal look.
void CButtonListbox::leaveEvent(QEvent* event) {
  if (state_.SetHoverItem(-1)) update();
  QWidget::leaveEvent(event);
}
