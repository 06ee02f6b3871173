#pragma once
// The desktop's style with the controls a user must find drawn so that they
// can be found on any palette, light or dark: input fields, text boxes, lists,
// check boxes and radio buttons have a border at 3:1 against the dialog, and
// the keyboard focus shows on every control as a frame at 3:1 against what it
// covers, the default button included.
//
//   QApplication app(argc, argv);
//   platform::UseControlStyle();   // before the first window is made
#include <QProxyStyle>

namespace platform {

class ControlStyle : public QProxyStyle {
 public:
  ControlStyle();  // over the desktop's own style

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

// Makes ControlStyle the application's style.
void UseControlStyle();

}  // namespace platform
