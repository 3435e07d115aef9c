// Where a window goes to lie on a screen's available area.
#include <gtest/gtest.h>

#include "platform/window_system.h"

namespace {

TEST(WindowPlacement, MovedUpOrLeftOnlyAsFarAsNeeded) {
  const QRect available(0, 0, 640, 512);  // 1280 x 1024 at twice the scale
  const struct {
    const char* what;
    QRect frame;
    QPoint placed;
  } rows[] = {
      {"fits", QRect(50, 50, 388, 409), QPoint(50, 50)},
      {"touches the corner", QRect(252, 103, 388, 409), QPoint(252, 103)},
      {"past the bottom", QRect(50, 50, 388, 509), QPoint(50, 3)},
      {"past the right", QRect(300, 50, 388, 409), QPoint(252, 50)},
      {"wider than the area", QRect(50, 50, 720, 480), QPoint(0, 32)},
      {"taller than the area", QRect(50, 50, 388, 600), QPoint(50, 0)},
      {"above and left of it", QRect(-20, -30, 100, 100), QPoint(0, 0)},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(platform::PlacedInside(row.frame, available), row.placed) << row.what;
  }
  // An area that does not start at the origin: a panel along the top.
  EXPECT_EQ(platform::PlacedInside(QRect(50, 10, 388, 409), QRect(0, 30, 640, 482)),
            QPoint(50, 30));
}

}  // namespace
