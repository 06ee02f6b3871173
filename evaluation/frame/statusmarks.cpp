/*
 * Draws the status faces and shows them in a fixed-size label: green smiling, red and orange
 * frowning, or a plain grey square. Each is drawn at the given device pixel ratio. CStatusMark
 * turns its status into a mark with StatusMarkFor, showing grey for a status without a face when
 * grey_ is set, and redraws when its screen or pixel ratio changes.
 */
#include "evaluation/frame/statusmarks.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/drawnimage.h"

namespace {

void DrawFace(QPainter& painter, const QColor& face, bool smiling) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.0));
  painter.setBrush(face);
  // The half-unit offset with a one-unit pen keeps the outline on pixel centres.
  painter.drawEllipse(QRectF(0.5, 0.5, 14.0, 14.0));
  // Eyes.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRect(QRectF(4.0, 4.0, 2.0, 2.5));
  painter.drawRect(QRectF(9.0, 4.0, 2.0, 2.5));
  // Mouth: a bow down for a smile, up for a frown.
  QPainterPath mouth;
  if (smiling) {
    mouth.moveTo(3.5, 8.5);
    // The control point lies below the ends, and y grows downward, so the curve bows down.
    mouth.quadTo(7.5, 13.5, 11.5, 8.5);
  } else {
    mouth.moveTo(3.5, 12.0);
    mouth.quadTo(7.5, 7.0, 11.5, 12.0);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(mouth);
}

}  // namespace

QImage StatusMarkImage(int bitmapId, double ratio) {
  const QSize size(kStatusMarkSize, kStatusMarkSize);
  const auto face = [&](const QColor& colour, bool smiling) {
    return platform::DrawnImage(size, ratio, [&](QPainter& painter) { DrawFace(painter, colour, smiling); });
  };
  switch (bitmapId) {
    case kMarkMet: return face(QColor(0, 200, 0), true);
    case kMarkNotMet: return face(QColor(230, 0, 0), false);
    case kMarkRemark: return face(QColor(255, 150, 0), false);
    case kMarkNone:
      return platform::DrawnImage(size, ratio, [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), QColor(192, 192, 192));
      });
    // An unknown id gives a null image.
    default: return {};
  }
}

int StatusMarkFor(int status) {
  switch (status) {
    case 1: return kMarkMet;
    case 2: return kMarkNotMet;
    case 7: return kMarkRemark;
    // Any other status has no mark.
    default: return 0;
  }
}

CStatusMark::CStatusMark(QWidget* parent) : QLabel(parent) {
  setFixedSize(kStatusMarkSize, kStatusMarkSize);
}

int CStatusMark::MarkShown() const {
  const int mark = StatusMarkFor(status_);
  return mark == 0 && grey_ ? kMarkNone : mark;
}

void CStatusMark::SetStatus(int status) {
  status_ = status;
  const int mark = MarkShown();
  // Mark 0 clears the pixmap, leaving the label empty.
  if (mark) setPixmap(QPixmap::fromImage(StatusMarkImage(mark, devicePixelRatioF())));
  else clear();
  update();
}

void CStatusMark::changeEvent(QEvent* event) {
  // Another screen, another pixel ratio: the face is drawn anew for it.
  if (event->type() == QEvent::ScreenChangeInternal) SetStatus(status_);
  QLabel::changeEvent(event);
}

void CStatusMark::showEvent(QShowEvent* event) {
  // Redraws only when the pixmap was made for a different ratio than the screen now has, such as a
  // status set before the widget was shown.
  if (MarkShown() && pixmap().devicePixelRatio() != devicePixelRatioF()) SetStatus(status_);
  QLabel::showEvent(event);
}
