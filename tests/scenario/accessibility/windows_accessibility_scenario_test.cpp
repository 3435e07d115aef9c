// The designer windows and the toolkit windows' title bars as a screen reader sees them: the
// terms window's pictures read as the controls they stand for, windows by their titles, the
// message box as an alert.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/program_objects.h"
#include "scenario/welcome/welcome_test_support.h"
#include "support/scenario.h"
#include "testing/runtime_testing.h"

namespace {

using scenario::Driver;
using namespace welcome_test;

// Depth-first: every interface under `node` for which `match` holds, in order.
void Collect(QAccessibleInterface* node, const std::function<bool(QAccessibleInterface*)>& match,
             std::vector<QAccessibleInterface*>& found) {
  // Children that come back null are skipped rather than failing the walk. A node is tested before
  // its descendants, so `found` lists matches in pre-order.
  if (!node) return;
  if (match(node)) found.push_back(node);
  for (int i = 0; i < node->childCount(); ++i) Collect(node->child(i), match, found);
}

// The one shown interface of `role` named `name` under `root`, or null.
QAccessibleInterface* Shown(QAccessibleInterface* root, QAccessible::Role role,
                            const QString& name) {
  std::vector<QAccessibleInterface*> found;
  Collect(root, [&](QAccessibleInterface* node) {
    return node->role() == role && node->text(QAccessible::Name) == name &&
           !node->state().invisible;
  }, found);
  // Two shown matches count the same as none. A non-null result therefore proves the name is
  // unique among shown nodes of that role, not just present.
  return found.size() == 1 ? found.front() : nullptr;
}

bool Offers(QAccessibleInterface* node, const QString& action) {
  // Null nodes and nodes without an action interface give false, so Shown's result can be passed
  // straight in.
  return node && node->actionInterface() &&
         node->actionInterface()->actionNames().contains(action);
}

// Runs the action as a screen reader does: from the event loop, so that whatever it opens
// does not hold the call.
void PostAction(QAccessibleInterface* node, const QString& action) {
  // Zero delay on qApp makes the action run on a later event-loop turn, after the enclosing OnUi
  // returns. The tests call Settle before checking its effect. The raw `node` pointer must still
  // be valid when the timer fires.
  QTimer::singleShot(0, qApp, [node, action] { node->actionInterface()->doAction(action); });
}

QAccessibleInterface* TermsWindow() {
  // May be null if the terms form has no widget or interface, so every caller asserts on it.
  return QAccessible::queryAccessibleInterface(runtime_testing::FormWidgetOf(FormId::TermsForm));
}

TEST(WindowsAccessibilityScenario, TermsWindowReadsAsTheControlsItDraws) {
  scenario::RunScenario({}, [](Driver& d) {
    AdvanceTo(d, kTermsSettledMs);
    const QString agree = QStringLiteral("我同意许可条款和条件");
    // Declared outside the lambda so the later OnUi can toggle this same interface.
    QAccessibleInterface* box = nullptr;
    d.OnUi([&] {
      QAccessibleInterface* window = TermsWindow();
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->role(), QAccessible::Window);
      EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Tamblix智能编曲V5.1Halvenor版"));

      // The box is found by its label text, so a renamed label breaks this lookup.
      box = Shown(window, QAccessible::CheckBox, agree);
      ASSERT_NE(box, nullptr) << "one shown agree box named by its label";
      EXPECT_TRUE(box->state().checkable);
      EXPECT_FALSE(box->state().checked);
      EXPECT_TRUE(Offers(box, QAccessibleActionInterface::toggleAction()));

      // These are the title-bar buttons the terms window draws. Each must be a single shown Button
      // that offers press.
      for (const char* name : {"最小化", "关闭"}) {
        QAccessibleInterface* button = Shown(window, QAccessible::Button, QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(Offers(button, QAccessibleActionInterface::pressAction())) << name;
      }
      QAccessibleInterface* link = Shown(window, QAccessible::Link, QStringLiteral("许可条款"));
      ASSERT_NE(link, nullptr);
      EXPECT_TRUE(Offers(link, QAccessibleActionInterface::pressAction()));

      std::vector<QAccessibleInterface*> disclaimer;
      Collect(window, [](QAccessibleInterface* node) {
        return node->role() == QAccessible::StaticText &&
               node->text(QAccessible::Name).startsWith(QStringLiteral("Tamblix音乐制作软件是"));
      }, disclaimer);
      // Exactly one static text may start with the disclaimer prefix; a split or duplicated
      // disclaimer fails here.
      EXPECT_EQ(disclaimer.size(), 1u) << "the disclaimer is read";

      // Next lies on the folded panel: not shown, and no press of it gets through.
      std::vector<QAccessibleInterface*> next;
      Collect(window, [](QAccessibleInterface* node) {
        return node->text(QAccessible::Name) == QStringLiteral("下一步");
      }, next);
      ASSERT_EQ(next.size(), 1u);
      EXPECT_TRUE(next.front()->state().invisible);
      PostAction(next.front(), QAccessibleActionInterface::pressAction());
    });
    d.Settle();
    // The press posted to the hidden Next had no effect: the main window did not load.
    EXPECT_FALSE(d.IsLoaded(FormId::MainForm));
    // The box is ticked through its accessible toggle, not a mouse click, and that alone must open
    // the panel.
    d.OnUi([&] { PostAction(box, QAccessibleActionInterface::toggleAction()); });
    d.Settle();
    d.Advance(400);  // the panel has opened
    EXPECT_TRUE(d.IsShown(kTickedBox));
    QAccessibleInterface* next = nullptr;
    d.OnUi([&] {
      // The checkbox is looked up again instead of reusing `box`, so `checked` is read from the
      // tree as it now is.
      QAccessibleInterface* ticked = Shown(TermsWindow(), QAccessible::CheckBox, agree);
      ASSERT_NE(ticked, nullptr);
      EXPECT_TRUE(ticked->state().checked);
      // Before ticking, the same name found only an invisible node. Now it must be one shown
      // Button.
      next = Shown(TermsWindow(), QAccessible::Button, QStringLiteral("下一步"));
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(Offers(next, QAccessibleActionInterface::pressAction()));
      PostAction(next, QAccessibleActionInterface::pressAction());
    });
    d.Settle();
    EXPECT_TRUE(d.IsLoaded(FormId::MainForm)) << "Next pressed through its action";
    // Answering any message box that came up means the scenario does not end with the box still
    // open.
    if (d.MessageBox()) d.AnswerMessageBox();
  });
}

TEST(WindowsAccessibilityScenario, MessageBoxIsAnAlertReadWithItsTextAndTitleButtons) {
  scenario::Options options;
  options.start = scenario::Start::MainWindow;
  scenario::RunScenario(options, [](Driver& d) {
    // The box that comes up with the main window; its title and text are what the accessible name
    // and description must carry.
    const auto message = d.MessageBox();
    ASSERT_TRUE(message.has_value()) << "the decoder message is missing";
    d.OnUi([&] {
      QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(
          runtime_testing::FormWidgetOf(FormId::MessageBoxForm));
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
      EXPECT_EQ(alert->text(QAccessible::Name).toStdString(), message->title);
      // The message text may use CRLF line ends. It is turned to LF and trimmed, and then only
      // containment is checked, because the description may hold more.
      const QString text = QString::fromStdString(message->text).replace(QStringLiteral("\r\n"),
                                                                         QStringLiteral("\n"));
      EXPECT_TRUE(alert->text(QAccessible::Description).contains(text.trimmed()))
          << alert->text(QAccessible::Description).toStdString();
      // Searched under the alert itself, so the close button must be a child of the box's
      // interface.
      QAccessibleInterface* close = Shown(alert, QAccessible::Button, QStringLiteral("关闭"));
      ASSERT_NE(close, nullptr) << "the title bar's close button";
      EXPECT_TRUE(Offers(close, QAccessibleActionInterface::pressAction()));
      PostAction(close, QAccessibleActionInterface::pressAction());
    });
    d.Settle();
    d.Advance(500);
    // Closing through the accessible press alone must dismiss the box within the 500 ms advanced.
    EXPECT_FALSE(d.MessageBox().has_value()) << "closed through its title bar's close button";

    // The main window: named by the title it draws, its title-bar buttons by what they do.
    d.OnUi([&] {
      QAccessibleInterface* window = QAccessible::queryAccessibleInterface(
          runtime_testing::FormWidgetOf(FormId::MainForm));
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->text(QAccessible::Name).toStdString(),
                kit_testing::InspectWindow(MainKitWindow->GetId())->title);
      // Guards against both sides being empty, which would let the equality above pass trivially.
      EXPECT_FALSE(window->text(QAccessible::Name).isEmpty());
      for (const char* name : {"关闭", "最大化", "最小化", "菜单", "皮肤"}) {
        QAccessibleInterface* button = Shown(window, QAccessible::Button, QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(Offers(button, QAccessibleActionInterface::pressAction())) << name;
        // The button can be reached back through its parent: the index the parent reports for it
        // leads to the same interface.
        EXPECT_EQ(button->parent()->child(button->parent()->indexOfChild(button)), button);
      }
    });
  });
}

}  // namespace
