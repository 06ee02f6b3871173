// Every screen a lab has: fields as wide as the font needs, colours from one
// source, and pictures drawn for the screen's pixel ratio.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "platform/dialog.h"
#include "platform/drawnimage.h"
#include "platform/fontfit.h"
#include "platform/screenfit.h"
#include "platform/widgetcolors.h"
#include "support/desktop_look.h"

namespace {

QFont Font(int points) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(points);
  return font;
}

}  // namespace

// A field of 50 template pixels shows ">= 90" whole in 14 pt and grows when
// a longer text comes, back to the template when it goes; an empty one keeps
// the template's width; labels grow with the font's digits; a mark without
// text and a list's cell widgets keep their sizes; fitting twice fits once.
TEST(FontFit, TemplateWidthsMakeRoomForTheTextInTheFont) {
  QWidget window;
  window.setFont(Font(14));
  auto* requirement = new QLineEdit(QStringLiteral(">= 90"), &window);
  requirement->setFixedWidth(50);
  auto* empty = new QLineEdit(&window);
  empty->setFixedWidth(80);
  auto* wrapped = new QLabel(QStringLiteral("Anteil der Körner mit l:d > 3:1"), &window);
  wrapped->setMinimumWidth(20);
  wrapped->setMaximumWidth(170);
  auto* free = new QLineEdit(&window);
  auto* mark = new QLabel(&window);
  mark->setFixedSize(15, 15);
  auto* list = new QListWidget(&window);
  auto* cellButton = new QPushButton(QStringLiteral("..."));
  list->setItemWidget(new QListWidgetItem(list), cellButton);
  cellButton->setFixedWidth(20);

  platform::FitTemplateWidthsToFont(&window);
  const auto shown = [](QLineEdit* field) {
    field->resize(field->maximumWidth(), field->sizeHint().height());
    return looktest::ShowsWholeText(*field);
  };
  EXPECT_GT(requirement->maximumWidth(), 50);
  EXPECT_EQ(requirement->minimumWidth(), requirement->maximumWidth());
  EXPECT_TRUE(shown(requirement));
  EXPECT_EQ(empty->maximumWidth(), 80);
  empty->setText(QStringLiteral("1234567.89"));  // as a computation puts it
  EXPECT_TRUE(shown(empty));
  EXPECT_GT(empty->maximumWidth(), 80);
  empty->clear();
  EXPECT_EQ(empty->maximumWidth(), 80);
  EXPECT_EQ(wrapped->minimumWidth(), 20);
  EXPECT_EQ(wrapped->maximumWidth(), platform::FontFittedWidth(170, wrapped->font()));
  EXPECT_GT(wrapped->maximumWidth(), 170);
  EXPECT_EQ(free->maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_EQ(mark->size(), QSize(15, 15));
  EXPECT_EQ(cellButton->maximumWidth(), 20);

  const int fitted = requirement->maximumWidth();
  platform::FitTemplateWidthsToFont(&window);
  EXPECT_EQ(requirement->maximumWidth(), fitted);
  EXPECT_EQ(wrapped->maximumWidth(), platform::FontFittedWidth(170, wrapped->font()));

  // The template's font (digits 6 pixels wide) keeps the template's widths.
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(10);
  EXPECT_EQ(platform::FontFittedWidth(50, small), 50);
}

// A field's popup opens below it, above it near the bottom of the work
// area, and moves in from the right edge.
TEST(ScreenFit, APopupOpensWhereTheWorkAreaHasRoom) {
  const QRect area(0, 0, 1366, 728);
  const QSize popup(300, 200);
  struct Case {
    QRect field;
    QPoint at;
  } cases[] = {
      {QRect(100, 100, 120, 24), QPoint(100, 124)},   // below
      {QRect(100, 600, 120, 24), QPoint(100, 400)},   // above
      {QRect(1200, 100, 120, 24), QPoint(1065, 124)},  // moved in from the right
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PopupPlace(c.field, popup, area), c.at) << c.field.y();
}

TEST(WidgetColors, ContrastAndTheTextForABackground) {
  EXPECT_NEAR(platform::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(platform::ContrastRatio(QColor(255, 0, 0), Qt::white), 4.0, 0.01);
  EXPECT_EQ(platform::TextColorOn(QColor(255, 255, 224)), QColor(Qt::black));
  EXPECT_EQ(platform::TextColorOn(QColor(0x24, 0x24, 0x24)), QColor(Qt::white));
  EXPECT_EQ(platform::ColorBetween(Qt::black, Qt::white, 0.0), QColor(Qt::black));
  EXPECT_EQ(platform::ColorBetween(QColor(0, 0, 200), QColor(200, 100, 0), 0.5), QColor(100, 50, 100));
  EXPECT_EQ(platform::ColorBetween(Qt::black, Qt::white, 1.0), QColor(Qt::white));
  // Read-only fields stand apart from editable ones on a dark and a light palette.
  const QPalette dark = looktest::DarkPalette();
  for (const QPalette& palette : {dark, QPalette(QColor(239, 239, 239), QColor(255, 255, 255))}) {
    const QColor back = platform::ReadOnlyFieldBackground(palette.color(QPalette::Window), palette.color(QPalette::Base),
                                                          palette.color(QPalette::Text));
    EXPECT_GE(platform::ContrastRatio(back, palette.color(QPalette::Base)), platform::kReadOnlyFieldContrast);
    EXPECT_GE(platform::ContrastRatio(back, palette.color(QPalette::Text)), 4.5);
  }
}

// A read-only field of a dialog on a dark desktop: set apart from the
// editable one, its text still reading on it.
TEST(WidgetColors, ReadOnlyFieldsOfADarkDialog) {
  looktest::DarkDesktop dark;
  platform::Dialog dialog(700);
  auto* editable = new QLineEdit(QStringLiteral("12.5"), &dialog);
  auto* computed = new QLineEdit(QStringLiteral("3.1"), &dialog);
  computed->setReadOnly(true);
  dialog.InitDialog();
  const QColor editBack = editable->palette().color(QPalette::Base);
  const QColor readBack = computed->palette().color(QPalette::Base);
  EXPECT_GE(platform::ContrastRatio(editBack, readBack), platform::kReadOnlyFieldContrast);
  EXPECT_GE(platform::ContrastRatio(readBack, computed->palette().color(QPalette::Text)), 4.5);
}

// Pictures drawn in code have the screen's pixels: twice as many at 200 %.
TEST(DrawnPictures, IconsAndImagesHaveThePixelsOfTheirRatio) {
  const auto square = [](QPainter& p) { p.fillRect(QRect(4, 4, 8, 8), Qt::red); };
  const QIcon icon = platform::DrawnIcon(QSize(16, 16), square);
  for (double ratio : {1.0, 1.5, 2.0}) {
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
    EXPECT_EQ(pixmap.size(), QSize(16, 16) * ratio) << ratio;
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
  }
  const QImage image = icon.pixmap(QSize(16, 16), 2.0).toImage();
  // Sharp: the square's edge falls between two pixels, no blur across it.
  EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(7, 8).alpha(), 0);
  EXPECT_EQ(image.pixelColor(23, 23), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(24, 23).alpha(), 0);

  const QImage drawn = platform::DrawnImage(QSize(15, 15), 2.0, square);
  EXPECT_EQ(drawn.size(), QSize(30, 30));
  EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), 2.0);
  EXPECT_EQ(drawn.pixelColor(8, 8), QColor(Qt::red));
}
