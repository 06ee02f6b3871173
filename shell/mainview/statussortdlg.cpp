/*
 * A modal dialog with four picture buttons, one per status order, and a Cancel button. Pressing a
 * picture button stores its order in chosen_ and ends the dialog with IDOK; cancelling leaves the
 * -1 that OnInitDialog set. The pictures are painted by the static PaintOrderPicture through the
 * list's status drawing helpers, so the buttons and any caller of OrderPicture show the marks the
 * list draws.
 */
#include "shell/mainview/statussortdlg.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>

#include <algorithm>

#include "controls/exlistctrl.h"
#include "controls/liststatus.h"
#include "platform/drawnimage.h"

namespace {

// ColorRef keeps red in the low byte, then green, then blue.
QColor ToQColor(platform::ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void DrawStatusBars(QPainter& p, int height) {
  // Eleven bars are drawn, each kBarPitch further right, starting at x = 1.
  const int statuses[] = {8, 8, 9, 7, 1, 0, 8, 9, 8, 0, 8};
  int x = 1;
  for (int status : statuses) {
    DrawResultBar(p, liststatus::ResultBar(x, 0, height, status));
    x += liststatus::kBarPitch;
  }
}

void DrawCheckMark(QPainter& p, int value, int x, int height) {
  const liststatus::CheckMarkShape shape = liststatus::CheckMark(value, x, 0, height);
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(shape.color));
  for (const auto& polygon : shape.polygons) {
    QPolygon q;
    for (const auto& pt : polygon) q << QPoint(pt.x, pt.y);
    p.drawPolygon(q);
  }
}

}  // namespace

CStatusSortierungDlg::CStatusSortierungDlg(QWidget* parent) : CpvDialog(kTemplateId, parent) {
  setWindowTitle("Sortierung nach Status");
  // 244 x 47 dialog units, buttons of 58 x 17 units side by side.
  setFixedSize(372, 78);
  // Four buttons 88 pixels wide, about 90 pixels apart along the top row.
  const int lefts[4] = {6, 97, 187, 279};
  for (int order = 0; order < 4; ++order) {
    auto* button = new QPushButton(this);
    platform::SetControlId(button, kOrderButtonIds[order]);
    button->setGeometry(lefts[order], 5, 88, 28);
    button->setIcon(OrderIcon(order, font()));
    button->setIconSize(QSize(kPictureWidth, PictureHeight(font())));
    // A picture button does not become the default button when it takes the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, order] { Choose(order); });
  }
  auto* cancel = new QPushButton("Abbrechen", this);
  platform::SetControlId(cancel, platform::IDCANCEL);
  cancel->setGeometry(149, 47, 76, 24);
  // The template's OK button exists but is never shown.
  auto* ok = new QPushButton("Button1", this);
  platform::SetControlId(ok, platform::IDOK);
  ok->setGeometry(324, 57, 26, 12);
  ok->hide();
}

CStatusSortierungDlg::~CStatusSortierungDlg() = default;

bool CStatusSortierungDlg::OnInitDialog() {
  CpvDialog::OnInitDialog();
  // chosen_ is reset at each opening, so a dialog shown again reports -1 unless a picture is
  // pressed anew.
  chosen_ = -1;
  return true;
}

void CStatusSortierungDlg::Choose(int order) {
  chosen_ = order;
  EndDialog(platform::IDOK);
}

int CStatusSortierungDlg::PictureHeight(const QFont& font) {
  // The height is a row of the font plus 2 pixels, with 13 as the minimum: a font 16 pixels high
  // gives 18, and one 10 high gives 13.
  return std::max(kMinPictureHeight, QFontMetrics(font).height() + 2);
}

QImage CStatusSortierungDlg::OrderPicture(int order, const QFont& font) {
  return platform::DrawnImage(QSize(kPictureWidth, PictureHeight(font)), 1.0,
                              [&](QPainter& p) { PaintOrderPicture(p, order, font); });
}

QIcon CStatusSortierungDlg::OrderIcon(int order, const QFont& font) {
  // The lambda copies order and font, so it does not refer to the caller's arguments.
  return platform::DrawnIcon(QSize(kPictureWidth, PictureHeight(font)),
                             [order, font](QPainter& p) { PaintOrderPicture(p, order, font); });
}

void CStatusSortierungDlg::PaintOrderPicture(QPainter& p, int order, const QFont& font) {
  const int height = PictureHeight(font);
  p.fillRect(QRect(0, 0, kPictureWidth, height), Qt::white);
  p.setFont(font);
  // The marks stand in the middle, as wide as the list draws them.
  switch (order) {
    case 0:
      DrawStatusBars(p, height);
      break;
    case 1: {
      const int strike = MarkPlacesInFont(font).strikeLength;
      // The mark is centred: in a picture 81 wide with a strike 21 long, it starts at 30.
      DrawNoStatisticsMark(p, (kPictureWidth - strike) / 2, 0, height, strike);
      break;
    }
    case 2:
      // Two check marks, of values 2 and 1, stand 20 pixels apart.
      DrawCheckMark(p, 2, 26, height);
      DrawCheckMark(p, 1, 46, height);
      break;
    case 3: {
      const int wide = QFontMetrics(font).horizontalAdvance(QString::fromStdString(liststatus::RemarkMarkText()));
      DrawRemarkMark(p, (kPictureWidth - wide) / 2, 0, height);
      break;
    }
    // An order outside 0 to 3 leaves the picture plain white.
    default:
      break;
  }
}
