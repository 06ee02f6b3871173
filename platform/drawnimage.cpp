/*
 * Draws pictures in code at the pixel ratio of the screen. Render makes a transparent
 * premultiplied ARGB image, scales the painter so that `paint` draws in layout units, and tags the
 * image with a ratio. DrawnImage and DrawnPixmap render once for a given size and ratio. DrawnIcon
 * wraps the painting in an icon engine that renders anew for each pixel size it is asked for,
 * scaled from the design size.
 */
#include "platform/drawnimage.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

QImage Render(const QSize& pixels, double scaleX, double scaleY, double ratio, const Painting& paint) {
  // expandedTo keeps an empty size from giving a null image: at least one pixel is made.
  QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished on the image before the ratio is
    // set and the image returned.
    QPainter painter(&image);
    painter.scale(scaleX, scaleY);
    if (paint) paint(painter);
  }
  image.setDevicePixelRatio(ratio);
  return image;
}

class DrawnIconEngine : public QIconEngine {
 public:
  DrawnIconEngine(const QSize& design, Painting paint) : design_(design), paint_(std::move(paint)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // Without a device the ratio is taken as 1.
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A 16x16 rect at ratio 1.5 asks for a 24x24 pixmap.
    QPixmap picture = pixmap(QSize(static_cast<int>(std::lround(rect.width() * ratio)),
                                   static_cast<int>(std::lround(rect.height() * ratio))),
                             mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
  }

  // The icon asks for the pixels of the screen (its size times the pixel
  // ratio); the picture is drawn anew for them.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // Scale is the asked pixels over the design size (64 pixels for a 32 design gives 2.0); ratio
    // 1, since the size is already in pixels.
    QPixmap pixmap = QPixmap::fromImage(
        Render(size, size.width() / double(design_.width()), size.height() / double(design_.height()), 1.0, paint_));
    // The disabled look comes from the style, only when an application exists.
    if (mode == QIcon::Disabled && qApp) {
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    return pixmap;
  }

  // Any size can be drawn, so the asked size is the actual one.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new DrawnIconEngine(design_, paint_); }
  QString key() const override { return QStringLiteral("pravikDrawn"); }

 private:
  QSize design_;
  Painting paint_;
};

}  // namespace

QImage DrawnImage(const QSize& size, double ratio, const Painting& paint) {
  // Ratios below 1 count as 1.
  ratio = std::max(ratio, 1.0);
  // Rounded up: 15 at ratio 1.5 is 22.5, so 23 pixels.
  const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
  return Render(pixels, ratio, ratio, ratio, paint);
}

QPixmap DrawnPixmap(const QSize& size, double ratio, const Painting& paint) {
  QPixmap pixmap = QPixmap::fromImage(DrawnImage(size, ratio, paint));
  pixmap.setDevicePixelRatio(std::max(ratio, 1.0));
  return pixmap;
}

QIcon DrawnIcon(const QSize& designSize, Painting paint) { return QIcon(new DrawnIconEngine(designSize, std::move(paint))); }

}  // namespace platform
