// The caret that text entry shows: counted hiding, and inverted pixels
// reaching up from its point when its height is negative.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "app/framework/caret.h"

namespace korva::ui {
namespace {

TEST(Caret, IsCreatedHiddenAndNeedsAShowForEveryHide) {
  QWidget owner;
  Caret caret(&owner);
  caret.Show();  // no caret yet
  EXPECT_FALSE(caret.Visible());
  caret.Create(-20);
  EXPECT_FALSE(caret.Visible());
  caret.Show();
  EXPECT_TRUE(caret.Visible());
  caret.Hide();
  caret.Hide();
  caret.Show();
  EXPECT_FALSE(caret.Visible());
  caret.Show();
  EXPECT_TRUE(caret.Visible());
  caret.Show();  // not shown twice over
  caret.Hide();
  EXPECT_FALSE(caret.Visible());
  caret.Create(10);  // a new caret starts hidden again
  caret.Show();
  EXPECT_TRUE(caret.Visible());
  caret.Destroy();
  EXPECT_FALSE(caret.Visible());
}

TEST(Caret, InvertsAColumnAboveItsPointForANegativeHeight) {
  QWidget owner;
  Caret caret(&owner);
  caret.Create(-20);
  caret.SetPos(5, 30);
  caret.Show();
  EXPECT_EQ(caret.Area(), QRect(5, 10, 1, 20));
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  {
    QPainter painter(&image);
    caret.Paint(painter);
  }
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x == 5 && y >= 10 && y < 30;
      EXPECT_EQ(image.pixel(x, y), inside ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace korva::ui
