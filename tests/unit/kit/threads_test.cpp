// Calls from a worker thread are carried out on the UI thread, in the worker's order.
#include <atomic>

#include "kit_test_support.h"
#include "platform/threads.h"

namespace {

using namespace kit_test;

// The label and bar are made on the UI thread, but the grid is created and filled inside the
// worker; each of those calls is expected to land on the UI thread in the worker's order, so the
// final row count and last cell reflect the loop's last writes.
TEST(KitThreads, WorkerCallsRunOnTheUiThreadInOrder) {
  Fixture f;
  KitLabel label;
  KitProgressBar bar;
  KitGridList grid;
  label.Create(f.window.GetId(), KitMakeRect(105, 200, 250, 24), MakeWideText("音源调用：未调用"), 1, std::nullopt);
  bar.Create(f.window.GetId(), KitMakeRect(190, 270, 300, 30), 100, 0, 75, MakeWideText("a"), 1, std::nullopt,
             0xFF7BA5EF, 0xFF6A8ECD, 0x96FFFFFF, 0x96808080, std::nullopt);
  const Handle window_id = f.window.GetId();
  std::atomic<bool> done{false};
  // Written by the worker before the atomic store to done, so the main thread's load of done makes
  // this value visible when it is read after the wait.
  Handle grid_id = 0;
  platform::StartThread([&] {
    grid.Create(window_id, KitMakeRect(20, 30, 670, 160), KitMakeArgb(64, 255, 255, 255), std::nullopt, true);
    for (int c = 0; c < 17; ++c) grid.AddColumn(MakeWideText("类音源"), KitMakeTextStyle(0x1220), 80, {});
    for (int r = 1; r <= 25; ++r) {
      grid.AddRow(MakeWideText("已读取"), KitMakeTextStyle(0x1220), std::nullopt, std::nullopt, {}, 25, 25);
      for (int c = 1; c <= 17; ++c) grid.SetCell(r - 1, c, MakeWideText("已读取"), KitMakeTextStyle(0x1220), {});
      // Position reaches 100 on the last row, since 25 * 4 = 100, which is what the check on the
      // bar expects.
      bar.Position(r * 4);
    }
    label.SetText("音源调用：已加载完毕");
    label.Redraw();
    grid_id = grid.GetId();
    done = true;
    platform::WakeWaiters();
  });
  // Returns once done is true; the worker's WakeWaiters call is what prompts the condition to be
  // checked again.
  platform::WaitForCondition([&] { return done.load(); });
  Clock().Advance(20);
  EXPECT_EQ(kit_testing::Inspect(label.GetId())->text, "音源调用：已加载完毕");
  EXPECT_EQ(kit_testing::Inspect(bar.GetId())->position, 100);
  ASSERT_NE(grid_id, 0);
  EXPECT_EQ(kit_testing::Inspect(grid_id)->rows, 25);
  // Row 24, column 16 is written when r = 25 and c = 16, the final rows of the loop.
  EXPECT_EQ(kit_testing::GridCellText(grid_id, 24, 16), "已读取");
}

}  // namespace
