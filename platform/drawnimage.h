#pragma once
// Pictures drawn in code (marks, lamps, toolbar pictures) at the pixel ratio
// of the screen they show on: at 150 % or 200 % they have one and a half or
// two times the pixels and stay sharp, instead of being stretched from a
// picture of the layout's size.
//
//   label->setPixmap(platform::DrawnPixmap({15, 15}, label->devicePixelRatioF(), paintFace));
//   action->setIcon(platform::DrawnIcon({32, 32}, paintPrinter));
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <functional>

namespace platform {

// paint draws in the layout's pixels (size); the picture has size x ratio
// pixels and knows its ratio. Transparent around what is drawn.
using Painting = std::function<void(QPainter&)>;
QImage DrawnImage(const QSize& size, double ratio, const Painting& paint);
QPixmap DrawnPixmap(const QSize& size, double ratio, const Painting& paint);

// An icon drawn for every size and pixel ratio it is asked for; paint draws
// it as designSize pixels.
QIcon DrawnIcon(const QSize& designSize, Painting paint);

}  // namespace platform
