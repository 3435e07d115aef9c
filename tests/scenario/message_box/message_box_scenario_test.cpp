// The program's message box: its looks by style, defaults, results, and one box at a time.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/message_box.h"
#include "core/program_objects.h"
#include "testing/beep_recorder.h"
#include "platform/threads.h"
#include "resources/embedded_files.h"
#include "support/scenario.h"

using scenario::Driver;

namespace {

// A result slot a worker fills when its box has closed; -1 while it is open.
using Result = std::shared_ptr<std::atomic<int>>;

// ShowMessageBox blocks its caller, so the test calls it from a worker, as the program does.
Result ShowFromWorker(std::function<int()> show) {
  // The slot starts at -1 so a test can tell a box still open from one that returned 0. The lambda
  // holds its own copy of the shared pointer, so the worker writes into the same object the caller
  // reads, even after this function returns. The thread handle is released at once; nothing joins
  // the worker, and tests poll the slot instead.
  auto result = std::make_shared<std::atomic<int>>(-1);
  platform::ReleaseThreadHandle(platform::StartThread([result, show] { result->store(show()); }));
  return result;
}

Result Show(Driver& d, const Text& text, std::optional<int> style = std::nullopt) {
  // The driver settles before returning, so the worker's request has had its turn before the test
  // inspects anything; the zoom-in still needs d.Advance(500) afterwards.
  Result result = ShowFromWorker([text, style] { return ShowMessageBox(text, style); });
  d.Settle();
  return result;
}

void Answer(Driver& d, int button = 0) { d.AnswerMessageBox(button); }

void CloseByTitleButton(Driver& d) { d.CloseMessageBoxByTitleButton(); }

std::vector<unsigned> Beeps(Driver& d) {
  std::vector<unsigned> beeps;
  // The list is read on the UI thread and grows across every box in a scenario, so tests compare
  // its size before and after a box rather than its contents alone.
  d.OnUi([&] { beeps = platform::RequestedBeeps(); });
  return beeps;
}

kit_testing::WindowView BoxWindow(Driver& d) {
  kit_testing::WindowView view;
  d.OnUi([&] {
    // A window that cannot be inspected yields a default view, so the field checks fail instead of
    // dereferencing an empty optional.
    view = kit_testing::InspectWindow(MessageBoxKitWindow->GetId())
               .value_or(kit_testing::WindowView{});
  });
  return view;
}

void ExpectRect(const KitRect& rect, int x, int y, int width, int height) {
  EXPECT_EQ(rect.x, x);
  EXPECT_EQ(rect.y, y);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

enum class Icon { Information, Error, Warning, Question, None };

// The icons are scaled to 40x40, the size ShownIcon checks for the image box, and converted to
// ARGB32 so pixel() carries alpha for the opacity test. Icon::None gives a null image, for which
// IconLikeness returns 0.0.
QImage IconPicture(Icon icon) {
  runtime::EmbeddedBytes bytes;
  switch (icon) {
    case Icon::Information:
      bytes = TAMBLIX_EMBEDDED_BYTES(embedded_icon_information_png);
      break;
    case Icon::Error:
      bytes = TAMBLIX_EMBEDDED_BYTES(embedded_icon_error_png);
      break;
    case Icon::Warning:
      bytes = TAMBLIX_EMBEDDED_BYTES(embedded_icon_warning_png);
      break;
    case Icon::Question:
      bytes = TAMBLIX_EMBEDDED_BYTES(embedded_icon_question_png);
      break;
    case Icon::None:
      return {};
  }
  return QImage::fromData(bytes.data, static_cast<int>(bytes.size))
      .scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

// The share of the icon's opaque pixels that the box shows in (nearly) the same colour.
double IconLikeness(const QImage& box, const KitRect& at, Icon icon) {
  const QImage picture = IconPicture(icon);
  int opaque = 0, alike = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb want = picture.pixel(x, y);
      // Only fully opaque pixels count, so edges that blend with the window background do not
      // lower the score.
      if (qAlpha(want) < 255) continue;
      ++opaque;
      const QRgb seen = box.pixel(at.x + x, at.y + y);
      // The summed channel difference must stay under 48. For example, wanted (200,0,0) against
      // seen (190,10,5) differs by 25 and counts as alike; against (170,20,0) it differs by 50 and
      // does not.
      if (std::abs(qRed(want) - qRed(seen)) + std::abs(qGreen(want) - qGreen(seen)) +
              std::abs(qBlue(want) - qBlue(seen)) <
          48) {
        ++alike;
      }
    }
  }
  // A picture with no opaque pixels scores 0.0 rather than dividing by zero.
  return opaque ? static_cast<double>(alike) / opaque : 0.0;
}

// Which of the four icons the box shows (None when no icon was created).
Icon ShownIcon(Driver& d) {
  // An id of zero means no icon control was built for this box.
  const Handle id = MessageBoxIcon[0].GetId();
  if (!id) return Icon::None;
  const kit_testing::ControlView view = d.Control(id);
  EXPECT_EQ(view.kind, "image_box");
  ExpectRect(view.rect, 18, 36, 40, 40);
  // The whole form is grabbed, and IconLikeness offsets into it by view.window_rect rather than by
  // the control's rect.
  const QImage box = d.Grab(FormId::MessageBoxForm).convertToFormat(QImage::Format_ARGB32);
  Icon best = Icon::None;
  // An icon must match more than 90% of its opaque pixels to win. If every icon scores, say, 0.85,
  // the result stays None.
  double best_likeness = 0.9;  // a clear likeness, or none at all
  for (Icon icon : {Icon::Information, Icon::Error, Icon::Warning, Icon::Question}) {
    const double likeness = IconLikeness(box, view.window_rect, icon);
    if (likeness > best_likeness) {
      best = icon;
      best_likeness = likeness;
    }
  }
  return best;
}

// The box on its own, with the skin the main window would have loaded.
void RunBoxScenario(const std::function<void(Driver&)>& body) {
  scenario::Options options;
  // Nothing else is started, so the box runs without a main window. The skin is therefore loaded
  // by hand on the UI thread before the body runs.
  options.start = scenario::Start::Nothing;
  scenario::RunScenario(options, [&](Driver& d) {
    d.OnUi([] { KitLoadSkin(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_skin_db))); });
    body(d);
  });
}

TEST(MessageBoxScenario, StyleChoosesIconBeepAndButtons) {
  RunBoxScenario([](Driver& d) {
    const std::vector<Text> one = {"确定"};
    const std::vector<Text> two = {"是", "否"};
    // Each style 0x40, 0x10 and 0x30 beeps with its own value. 0x20 shows the question icon but
    // beeps 0x40. The three styles ending in 4 show 是 and 否 and beep 0x40. 0x41 and 0 show no
    // icon, no button and no beep.
    const struct {
      int style;
      Icon icon;
      std::optional<unsigned> beep;
      std::vector<Text> buttons;
    } rows[] = {
        {0x40, Icon::Information, 0x40, one}, {0x10, Icon::Error, 0x10, one},
        {0x30, Icon::Warning, 0x30, one},     {0x20, Icon::Question, 0x40, one},
        {0x44, Icon::Information, 0x40, two}, {0x24, Icon::Question, 0x40, two},
        {0x34, Icon::Warning, 0x40, two},     {0x41, Icon::None, std::nullopt, {}},
        {0, Icon::None, std::nullopt, {}},
    };
    // One box after the other: each is built anew on the same objects, in full.
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << row.style);
      const std::size_t beeps_before = Beeps(d).size();
      const Text text = "第" + std::to_string(row.style) + "号样式的消息";
      Result result = Show(d, text, row.style);
      // After the zoom-in, the box's controls are in place for inspection.
      d.Advance(500);  // the zoom-in
      const auto box = d.MessageBox();
      ASSERT_TRUE(box.has_value());
      EXPECT_EQ(box->text, text);
      EXPECT_EQ(box->title, "VaZA_提示：");
      EXPECT_EQ(box->style, row.style);
      EXPECT_EQ(box->buttons, row.buttons);
      EXPECT_EQ(ShownIcon(d), row.icon);

      const std::vector<unsigned> beeps = Beeps(d);
      if (row.beep) {
        // Exactly one beep is added per box that beeps.
        ASSERT_EQ(beeps.size(), beeps_before + 1);
        EXPECT_EQ(beeps.back(), *row.beep);
      } else {
        EXPECT_EQ(beeps.size(), beeps_before);
      }

      // Label [2] holds the message, [0] the upper band and [1] the lower band. The bands meet at
      // y 70, and the lower ends at 149, inside the 150-high window. Their width of 348 from x 1
      // leaves one pixel at each side of the 350-wide window.
      const auto message = d.Control(MessageBoxLabels[2].GetId());
      EXPECT_EQ(message.text, text);
      ExpectRect(message.rect, 72, 38, 264, 64);
      EXPECT_EQ(message.frame_style, 999);
      EXPECT_EQ(message.text_format, 0x1020u);
      const auto upper_band = d.Control(MessageBoxLabels[0].GetId());
      ExpectRect(upper_band.rect, 1, 30, 348, 40);
      EXPECT_EQ(upper_band.frame_style, 10000);
      const auto lower_band = d.Control(MessageBoxLabels[1].GetId());
      ExpectRect(lower_band.rect, 1, 70, 348, 79);
      EXPECT_EQ(lower_band.frame_style, 10001);

      // [0] is always the right-hand button; [1] exists only in a two-button box.
      if (!row.buttons.empty()) {
        const auto right = d.Control(MessageBoxButtons[0].GetId());
        // The right button spans 270 to 340. The left button at 194 ends at 264, leaving a 6-pixel
        // gap.
        ExpectRect(right.rect, 270, 114, 70, 28);
        EXPECT_EQ(right.text, row.buttons.back());
        EXPECT_EQ(right.text_color, 0xFE000080u);
        EXPECT_EQ(right.handler, OnMessageBoxButton);
      }
      if (row.buttons.size() == 2) {
        const auto left = d.Control(MessageBoxButtons[1].GetId());
        ExpectRect(left.rect, 194, 114, 70, 28);
        EXPECT_EQ(left.text, row.buttons.front());
        EXPECT_EQ(left.handler, OnMessageBoxButton);
      } else {
        // With fewer than two buttons, the left slot keeps id 0.
        EXPECT_EQ(MessageBoxButtons[1].GetId(), 0);
      }

      if (row.buttons.empty()) {
        // A box without buttons can only be closed by its title button.
        CloseByTitleButton(d);
      } else {
        Answer(d, 0);
      }
      d.Advance(500);
      EXPECT_FALSE(d.MessageBox().has_value());
      EXPECT_FALSE(d.IsLoaded(FormId::MessageBoxForm));
      // Every row here ends with result 0, whether from the right button or from the title button.
      EXPECT_EQ(result->load(), 0);
    }
  });
}

TEST(MessageBoxScenario, DefaultsAndGivenArguments) {
  RunBoxScenario([](Driver& d) {
    // With no style given, the box shows a single 确定 button.
    Result result = Show(d, "默认的消息");
    d.Advance(500);
    const kit_testing::WindowView window = BoxWindow(d);
    EXPECT_EQ(window.title, "VaZA_提示：");
    EXPECT_EQ(window.flags, 0x23u);
    EXPECT_EQ(window.show_animation, KitAnimationZoom);
    EXPECT_EQ(window.geometry.width, 350);
    EXPECT_EQ(window.geometry.height, 150);
    EXPECT_FALSE(window.has_background);
    // The window colour's alpha is 250 here, but 2 once a background image is given, as the second
    // box checks.
    EXPECT_EQ(window.window_color, KitArgbFromRgb(KitThemeColor(), 250));
    const auto message = d.Control(MessageBoxLabels[2].GetId());
    EXPECT_EQ(message.text_color, KitGetDefaultTextColor());
    EXPECT_EQ(message.text_color2, KitGetDefaultTextColor2());
    EXPECT_EQ(d.MessageBox()->buttons, std::vector<Text>{"确定"});
    Answer(d);
    EXPECT_EQ(result->load(), 0);

    // The background file is read from the program folder; an empty read stops the test before the
    // box is shown.
    std::ifstream file(d.ProgramFolder() + "/image/bkg2.jpg", std::ios::binary);
    const Bytes background((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(background.empty());
    result = ShowFromWorker([background] {
      // The arguments are text, style, title, the first button's text, three unset arguments, the
      // two text colours and the background. In a 0x24 box, 好的 replaces 是 while 否 stays.
      return ShowMessageBox("给定的参数", 0x24, Text("自定义标题"), Text("好的"), std::nullopt,
                            std::nullopt, std::nullopt, KitMakeArgb(255, 200, 0, 0),
                            KitMakeArgb(255, 0, 0, 200), background);
    });
    d.Advance(500);
    const kit_testing::WindowView themed = BoxWindow(d);
    EXPECT_EQ(themed.title, "自定义标题");
    EXPECT_TRUE(themed.has_background);
    EXPECT_EQ(themed.window_color, KitArgbFromRgb(KitThemeColor(), 2));
    const auto coloured = d.Control(MessageBoxLabels[2].GetId());
    EXPECT_EQ(coloured.text_color, KitMakeArgb(255, 200, 0, 0));
    EXPECT_EQ(coloured.text_color2, KitMakeArgb(255, 0, 0, 200));
    EXPECT_EQ(d.MessageBox()->buttons, (std::vector<Text>{"好的", "否"}));
    // Index 1 is the left button, 好的, whose result is 5.
    Answer(d, 1);
    EXPECT_EQ(result->load(), 5);
  });
}

TEST(MessageBoxScenario, ButtonsAndTheTitleCloseButtonGiveTheirResults) {
  RunBoxScenario([](Driver& d) {
    // Index 0 is the right-hand button and index 1 the left, as MessageBoxButtons holds them.
    constexpr int kLeft = 1, kRight = 0;  // as AnswerMessageBox counts them
    const struct {
      int style;
      const char* action;
      int expected;
    } rows[] = {
        {0x40, "click right", 0},
        {0x34, "click left", 5},   // "是"
        {0x34, "click right", 0},  // "否"
        {0x44, "hover left, close", 5},
        {0x44, "close", 5},  // nothing since: the last event's result stays
        {0x44, "hover right, close", 0},
        {0x41, "close", 0},  // no button at all
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << row.action << " in style 0x" << std::hex << row.style);
      Result result = Show(d, Text("结果：") + row.action, row.style);
      d.Advance(500);  // the zoom-in
      ASSERT_TRUE(d.MessageBox().has_value());
      const Text action = row.action;
      if (action == "click right") Answer(d, kRight);
      if (action == "click left") Answer(d, kLeft);
      // rfind with position 0 tests for a prefix; a hover row then also closes, through the find
      // below.
      if (action.rfind("hover left", 0) == 0) d.Hover(MessageBoxButtons[1].GetId());
      if (action.rfind("hover right", 0) == 0) d.Hover(MessageBoxButtons[0].GetId());
      if (action.find("close") != Text::npos) CloseByTitleButton(d);
      d.Advance(500);
      EXPECT_FALSE(d.MessageBox().has_value());
      EXPECT_EQ(result->load(), row.expected);
    }
  });
}

TEST(MessageBoxScenario, TwoThreadsAskingAtOnceGetOneBoxAfterTheOther) {
  RunBoxScenario([](Driver& d) {
    // The two workers race, so either message may appear first; first_up records which one did.
    Result first = ShowFromWorker([] { return ShowMessageBox("第一个线程的消息", 0x34); });
    Result second = ShowFromWorker([] { return ShowMessageBox("第二个线程的消息", 0x40); });
    d.Settle();
    const auto shown = d.MessageBox();
    ASSERT_TRUE(shown.has_value());
    const bool first_up = shown->text == "第一个线程的消息";
    EXPECT_TRUE(first_up || shown->text == "第二个线程的消息") << shown->text;
    // Five seconds pass with the second request still waiting and neither slot filled.
    d.Advance(5000);  // the other keeps waiting
    EXPECT_EQ(d.MessageBox()->text, shown->text);
    EXPECT_EQ(first->load(), -1);
    EXPECT_EQ(second->load(), -1);

    // When the first box (0x34) is up, the left button 是 is pressed, giving 5. Otherwise the right
    // button of the 0x40 box is pressed, giving 0.
    Answer(d, first_up ? 1 : 0);
    d.Advance(500);
    const auto next = d.MessageBox();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->text, first_up ? "第二个线程的消息" : "第一个线程的消息");
    EXPECT_EQ(next->buttons,
              first_up ? std::vector<Text>{"确定"} : (std::vector<Text>{"是", "否"}));
    // The second box has its own icon control, built after the first box closed.
    EXPECT_NE(MessageBoxIcon[0].GetId(), 0);
    EXPECT_EQ(ShownIcon(d), first_up ? Icon::Information : Icon::Warning);
    // Only the answered box's slot is filled; the other stays at -1 until its own box closes.
    EXPECT_EQ((first_up ? first : second)->load(), first_up ? 5 : 0);
    EXPECT_EQ((first_up ? second : first)->load(), -1);

    Answer(d, first_up ? 0 : 1);
    d.Advance(500);
    EXPECT_FALSE(d.MessageBox().has_value());
    EXPECT_EQ(first->load(), 5);
    EXPECT_EQ(second->load(), 0);
  });
}

TEST(MessageBoxScenario, ScreenshotsOfEveryStyle) {
  // Over the main window, in the theme colour its background gives.
  scenario::Options options;
  options.start = scenario::Start::MainWindow;
  scenario::RunScenario(options, [](Driver& d) {
    // Starting with the main window brings up a message of its own, which is answered before the
    // styles are shown.
    Answer(d);  // the decoder message
    const struct {
      int style;
      const char* name;
    } rows[] = {{0x40, "information"},
                {0x10, "error"},
                {0x30, "warning"},
                {0x20, "question"},
                {0x44, "information_yes_no"},
                {0x24, "question_yes_no"},
                {0x34, "warning_yes_no"}};
    for (const auto& row : rows) {
      Show(
          d,
          "检测到您第一次使用，即将安装内核智能均衡插件。\r\n如您不会安装可参考官方视频教程或联系客服！",
          row.style);
      d.Advance(500);
      // Each style is compared with its own stored picture, message_box_<name>.png.
      EXPECT_TRUE(
          d.MatchesScreenshot(FormId::MessageBoxForm, Text("message_box_") + row.name + ".png"));
      Answer(d);
      d.Advance(500);
    }
  });
}

}  // namespace
