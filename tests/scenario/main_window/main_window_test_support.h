/*
 * Gives the main-window scenarios a shared set of helpers: start options, message-box checks and
 * answers, reads of page, label and state through the driver, navigation by page number, counts of
 * started programs and opened addresses, and the fixed message texts the workflow shows. Answering
 * a box and choosing a menu item both end with SettleAfterModal, so the next check sees the window
 * after the box or menu is gone. Every run opens with the decoder message, so each body must be
 * wrapped in RunMainWindow, which answers that message first. Messages that contain the site host
 * or domain are built once, on first use, and then reused.
 */
#pragma once
// Helpers shared by the main-window scenarios.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/program_objects.h"
#include "main_window/main_window.h"
#include "platform/site_address.h"
#include "support/scenario.h"

namespace main_window_test {

using scenario::Driver;

constexpr char kMessageTitle[] = "Velquor - 专业致力于音乐人发展！ ";
constexpr char kWindowTitle[] = "Tamblix高音质智能编曲客户端V5.1（Halvenor尊享版）";

inline Text Host() { return platform::SiteHost(); }
inline Text Domain() { return platform::SiteDomain(); }

// Options that start the scenario directly on the main window; tests change fields of the returned
// copy, such as pictures_present.
inline scenario::Options MainWindowOptions() {
  scenario::Options options;
  options.start = scenario::Start::MainWindow;
  return options;
}

// Settling after a modal loop ended: a plain settle, which waits for the loop to unwind.
inline void SettleAfterModal(Driver& d) { d.Settle(); }

// Closes the open box, then settles so that the box's effects, such as a page change or a started
// installer, are visible to the next check.
inline void Answer(Driver& d) {
  d.AnswerMessageBox();
  SettleAfterModal(d);
}

// Opens the title-bar menu and picks item n (1-based, the separator counted).
inline void ChooseMenuItem(Driver& d, int n) {
  d.ClickTitleButton(MainKitWindow->GetId(), KitTitleMenu);
  d.ClickPopupItem(n);
  SettleAfterModal(d);
}

// The open box is one of the main window's: its text, the maker's title and one "确定".
inline void ExpectMessage(Driver& d, const Text& text) {
  const auto box = d.MessageBox();
  ASSERT_TRUE(box.has_value()) << "no message box; expected: " << text;
  EXPECT_EQ(box->text, text);
  EXPECT_EQ(box->title, kMessageTitle);
  EXPECT_EQ(box->style, 0x40);
  EXPECT_EQ(box->buttons, std::vector<Text>{"确定"});
}

// ExpectMessage's ASSERT only returns from ExpectMessage itself, so the box is checked again here
// and is answered only if one is open.
inline void AnswerMessage(Driver& d, const Text& text) {
  ExpectMessage(d, text);
  if (d.MessageBox()) Answer(d);
}

inline void ExpectNoMessage(Driver& d) {
  const auto box = d.MessageBox();
  // The streamed text is evaluated only when the expectation fails, that is, only when a box is
  // open.
  EXPECT_FALSE(box.has_value()) << "unexpected message box: " << box->text;
}

// Starts on the main window and dismisses the decoder message.
inline void RunMainWindow(const std::function<void(Driver&)>& body,
                          scenario::Options options = MainWindowOptions()) {
  scenario::RunScenario(options, [&](Driver& d) {
    // This ASSERT returns from the lambda, so body never runs when the decoder message is missing.
    ASSERT_TRUE(d.MessageBox().has_value()) << "the decoder message is missing";
    Answer(d);
    body(d);
  });
}

inline Handle PageIdOf(Driver& d, int page) {
  Handle id = 0;
  d.OnUi([&] { id = PageContainers[0].GetPage(page); });
  return id;
}

inline int SelectedPage(Driver& d) { return d.Control(PageContainers[0].GetId()).selected_page; }

inline kit_testing::WindowView MainWindowView(Driver& d) {
  kit_testing::WindowView view;
  d.OnUi([&] {
    // A window that cannot be inspected gives a default view, so the checks fail on its values
    // instead of stopping on an empty optional.
    view = kit_testing::InspectWindow(MainKitWindow->GetId()).value_or(kit_testing::WindowView{});
  });
  return view;
}

inline bool PopupOpen(Driver& d) {
  bool open = false;
  d.OnUi([&] { open = kit_testing::OpenPopup() != nullptr; });
  return open;
}

inline Text LabelText(Driver& d, int index) { return d.Control(MainLabels[index].GetId()).text; }

inline Text StyleStateOf(Driver& d) { return d.Caption(kStyleState); }

inline void ShowPage(Driver& d, int navigation_button) {
  d.Click(StepButtons[navigation_button].GetId());
}

// The page each navigation button shows.
inline void GoToPage(Driver& d, int page) {
  // The index is the page and the value is the step button: pages 1 to 7 use buttons 0 to 6, and
  // page 8 uses button 8 because button 7 is never created. Index 0 is unused.
  static const int kButtonOfPage[] = {0, 0, 1, 2, 3, 4, 5, 6, 8};
  ShowPage(d, kButtonOfPage[page]);
}

inline bool EndsWith(const Text& text, const Text& tail) {
  // The size check comes first, so the subtraction never wraps below zero.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// How many times the program `relative` (e.g. "Quillet/2.exe") has been started.
inline int StartsOf(Driver& d, const Text& relative) {
  const auto started = d.StartedPrograms();
  return static_cast<int>(
      std::count_if(started.begin(), started.end(), [&](const std::vector<Text>& run) {
        // Only the program path, run[0], is matched, and only after a "/", so a longer file name
        // that merely ends with the same letters does not count. Runs with no arguments are
        // skipped.
        return !run.empty() && EndsWith(run[0], "/" + relative);
      }));
}

inline int OpensOf(Driver& d, const Text& address) {
  const auto opened = d.OpenedAddresses();
  return static_cast<int>(std::count(opened.begin(), opened.end(), address));
}

inline void ChooseStyle(Driver& d, int button_index, const Text& word) {
  GoToPage(d, 1);
  d.Click(MainButtons[button_index].GetId());
  AnswerMessage(
      d,
      "点击确定开始获取" + word +
          "音源，请保持网络通畅！ \r\n如网速过慢或无法连接网络等情况请在官网手动下载独立音源！\r\nVelquor网！ - " +
          Host());
}

inline const Text& ReadingMessage() {
  // Built on the first call with the host at that time, then reused.
  static const Text text =
      "开始从官方云数据库读取音源，请保持网络通畅！如速度过慢或没有连接可离线下载音源或联系在线客服！\r\nVelquor网！ - " +
      Host();
  return text;
}
inline const Text& LoadedMessage() {
  static const Text text = "加载成功，请进入音源控制器内进行下一步！\r\nVelquor网！ - " + Host();
  return text;
}
inline const Text& MissingStyleMessage() {
  static const Text text = "检测到您未选择风格，请先选择风格后再试！\r\nVelquor网！ - " + Host();
  return text;
}
inline const Text& MissingSourceMessage() {
  static const Text text = "检测到您未读取音源，请先读取音源后再试！\r\nVelquor网！ - " + Host();
  return text;
}
inline const Text& StartMessage() {
  static const Text text =
      "配置成功，开始生成，中途可能会有杂音为正常现象，请勿进行任何操作以免影响编曲质量！\r\n\r\nVelquor网 - 助力音乐人！\r\n" +
      Domain();
  return text;
}
inline const Text& FinalMessage() {
  static const Text text =
      "匹配成功，请从《导出作品》栏目内进行导出设置！\r\n\r\nVelquor网 - 助力音乐人！\r\n" +
      Domain();
  return text;
}

// Presses 读取音源 with a style chosen: the reading message, then the loading wait starts.
inline void ReadSoundSource(Driver& d) {
  GoToPage(d, 4);
  d.Click(MainButtons[1].GetId());
  AnswerMessage(d, ReadingMessage());
}

}  // namespace main_window_test
