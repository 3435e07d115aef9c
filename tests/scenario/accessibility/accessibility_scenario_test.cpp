// The main window as a screen reader sees it: its drawn controls walked through Qt's
// accessibility interfaces.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

#include "core/program_objects.h"
#include "support/scenario.h"

namespace {

using scenario::Driver;

// Every search starts from the main kit window's widget, so only controls inside that window can
// be found.
QAccessibleInterface* Root() {
  return QAccessible::queryAccessibleInterface(
      kit_testing::WindowWidget(MainKitWindow->GetId()));
}

// Depth-first: the first interface for which `match` holds.
QAccessibleInterface* Find(QAccessibleInterface* node,
                           const std::function<bool(QAccessibleInterface*)>& match) {
  // Searches depth first, children in index order, so of two matches the one met first in
  // pre-order wins. A null child ends only its own branch.
  if (!node) return nullptr;
  if (match(node)) return node;
  for (int i = 0; i < node->childCount(); ++i) {
    if (QAccessibleInterface* found = Find(node->child(i), match)) return found;
  }
  return nullptr;
}

// Name and role must both match, so a node with the right name but another role is passed over and
// the search goes on.
QAccessibleInterface* FindNamed(const QString& name, QAccessible::Role role) {
  return Find(Root(), [&](QAccessibleInterface* node) {
    return node->role() == role && node->text(QAccessible::Name) == name;
  });
}

// Adds the window widget's global origin to the control's window-relative rect. For example,
// origin (100, 50) with window_rect x 10, y 20, 30 by 40 gives (110, 70), 30 by 40, in the screen
// coordinates that QAccessibleInterface::rect() reports.
QRect ScreenRect(Driver& d, Handle control) {
  const kit_testing::ControlView view = d.Control(control);
  QRect origin;
  // The origin is read in a UI call. Its size stays empty, because only the top left is used.
  d.OnUi([&] {
    origin = QRect(kit_testing::WindowWidget(MainKitWindow->GetId())->mapToGlobal(QPoint(0, 0)),
                   QSize());
  });
  return QRect(origin.topLeft() + QPoint(view.window_rect.x, view.window_rect.y),
               QSize(view.window_rect.width, view.window_rect.height));
}

// Starting at the main window first brings up a message about the decoder. The scenario fails if
// it is missing; otherwise the scenario answers it and settles before the body runs.
void RunMainWindow(const std::function<void(Driver&)>& body) {
  scenario::Options options;
  options.start = scenario::Start::MainWindow;
  scenario::RunScenario(options, [&](Driver& d) {
    ASSERT_TRUE(d.MessageBox().has_value()) << "the decoder message is missing";
    d.AnswerMessageBox();
    d.OnUi([] {});
    d.Settle();
    body(d);
  });
}

TEST(AccessibilityScenario, StyleButtonsAreNamedButtonsWithTheirPlaceAndPress) {
  RunMainWindow([](Driver& d) {
    const struct {
      const char* name;
      int index;  // in MainButtons
    } buttons[] = {{"古风", 0},     {"流行", 3},  {"摇滚", 4},    {"民谣", 5},
                   {"古典", 6},     {"民族", 7},  {"流行说唱", 8}, {"新世纪", 9},
                   {"Hip Hop", 10}, {"戏曲", 11}, {"电子", 12},    {"爵士", 13},
                   {"R&B", 14},     {"轻音乐", 15}, {"蓝调", 16},  {"拉丁", 17}};
    // The style buttons lie on this page, and pages that are not selected hide their controls, so
    // it is selected first.
    d.Click(StepButtons[0].GetId());  // the style page
    for (const auto& button : buttons) {
      // Computed before the UI call below, because ScreenRect makes its own UI call.
      const QRect expected = ScreenRect(d, MainButtons[button.index].GetId());
      d.OnUi([&] {
        QAccessibleInterface* found = FindNamed(QString::fromUtf8(button.name), QAccessible::Button);
        // A failed ASSERT here leaves only this lambda, so the loop still checks the next button.
        ASSERT_NE(found, nullptr) << button.name;
        EXPECT_EQ(found->rect(), expected) << button.name;
        EXPECT_FALSE(found->state().invisible) << button.name;
        EXPECT_FALSE(found->state().disabled) << button.name;
        ASSERT_NE(found->actionInterface(), nullptr) << button.name;
        EXPECT_TRUE(found->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // Found again through its parent, and at its own centre.
        QAccessibleInterface* parent = found->parent();
        ASSERT_NE(parent, nullptr);
        // Checks the tree both ways: child and indexOfChild must round-trip, and a hit test at the
        // centre must land on this button itself.
        EXPECT_EQ(parent->child(parent->indexOfChild(found)), found) << button.name;
        EXPECT_EQ(parent->childAt(expected.center().x(), expected.center().y()), found);
      });
    }
  });
}

TEST(AccessibilityScenario, PressingACheckBoxClicksItAndShowsItChecked) {
  RunMainWindow([](Driver& d) {
    d.Click(StepButtons[1].GetId());  // the settings page
    QAccessibleInterface* box = nullptr;
    d.OnUi([&] {
      box = FindNamed(QStringLiteral("智能匹配男声音阶"), QAccessible::CheckBox);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->state().checkable);
      EXPECT_FALSE(box->state().checked);
      EXPECT_FALSE(box->state().invisible);
      // Pages not selected hide what lies on them.
      QAccessibleInterface* hidden = FindNamed(QStringLiteral("古风"), QAccessible::Button);
      ASSERT_NE(hidden, nullptr);
      EXPECT_TRUE(hidden->state().invisible);
      // The press runs like a real click, message box included: post it so the box's own loop
      // does not hold this call.
      QTimer::singleShot(0, qApp, [box] {
        box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      });
    });
    // Lets the posted press run and its message box appear before it is looked for.
    d.Settle();
    const auto message = d.MessageBox();
    ASSERT_TRUE(message.has_value()) << "the press did not reach the check box's handler";
    // rfind with position 0 checks only that the text starts with the confirmation, whatever
    // follows it.
    EXPECT_EQ(message->text.rfind("智能匹配男声音阶开启成功！", 0), 0u) << message->text;
    d.AnswerMessageBox();
    d.OnUi([] {});
    d.Settle();
    // The press must also show in the control's own state: entry 79 of MainCheckBoxes must read
    // checked.
    EXPECT_EQ(d.Control(MainCheckBoxes[79].GetId()).checked, 1);
    d.OnUi([&] {
      QAccessibleInterface* again = FindNamed(QStringLiteral("智能匹配男声音阶"), QAccessible::CheckBox);
      // The interface found after the update must be the same object as before, not a new one for
      // the same control.
      ASSERT_EQ(again, box);
      EXPECT_TRUE(again->state().checked);
    });
  });
}

// A switch has no caption: it is read by the label beside it, as an on/off toggle whose state
// follows its slide.
TEST(AccessibilityScenario, SwitchesAreTogglesNamedByTheirLabels) {
  RunMainWindow([](Driver& d) {
    d.Click(StepButtons[1].GetId());  // the settings page
    const struct {
      const char* name;
      int index;  // in OptionSwitches
    } switches[] = {{"NQ-Z智能最佳对拍", 5}, {"NQ-Z智能最佳速度", 6}, {"NQ-Z智能伴奏人声对齐", 7}};
    for (const auto& toggle : switches) {
      // Tags every failure in this pass with the switch's name, as the streamed names do in the
      // other tests.
      SCOPED_TRACE(toggle.name);
      const QRect expected = ScreenRect(d, OptionSwitches[toggle.index].GetId());
      QAccessibleInterface* found = nullptr;
      d.OnUi([&] {
        found = FindNamed(QString::fromUtf8(toggle.name), QAccessible::CheckBox);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->rect(), expected);
        EXPECT_TRUE(found->state().checkable);
        EXPECT_FALSE(found->state().checked);
        ASSERT_NE(found->actionInterface(), nullptr);
        EXPECT_TRUE(found->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        QTimer::singleShot(0, qApp, [found] {
          found->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        });
      });
      d.Settle();
      // A toggle may or may not bring up a message box, so it is answered only when one is shown.
      if (d.MessageBox()) d.AnswerMessageBox();
      d.Settle();
      // A failed ASSERT here ends the body's lambda, so any switches after this one go unchecked.
      ASSERT_EQ(d.Control(OptionSwitches[toggle.index].GetId()).on, 1);
      // The interface kept from the earlier UI call must now report the new state.
      d.OnUi([&] { EXPECT_TRUE(found->state().checked); });
    }
  });
}

}  // namespace
