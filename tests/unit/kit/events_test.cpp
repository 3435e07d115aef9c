// Mouse input through the window's input widget: the order of events on a click, modal loops
// inside a handler, which controls take input, and the life of controls with their window.
#include <QDialog>
#include <QTimer>

#include "kit_test_support.h"

namespace {

using namespace kit_test;

// What a handler saw of its control's state, by event.
struct StateSeen {
  int event;
  int checked;
  int on;
};
// A function-local static that handlers and tests share; each test clears it before use.
std::vector<StateSeen>& StatesSeen() {
  static std::vector<StateSeen> seen;
  return seen;
}
// Passes the event on to Record with only its value, then snapshots checked and on, for LeftUp and
// Click only.
int RecordState(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                std::int64_t, std::int64_t, std::int64_t) {
  Record(window, control, event, value, 0, 0, 0, 0);
  if (event == KitEventLeftUp || event == KitEventClick) {
    const auto view = kit_testing::Inspect(control);
    StatesSeen().push_back({event, view->checked, view->on});
  }
  return 0;
}

// For each kind of control, one click must deliver LeftDown, LeftUp and Click once each, in that
// order. A check box is checked only after its Click handler, while a switch is already on when
// Click is delivered.
TEST(KitEvents, ClickOrderAndOwnStateChanges) {
  struct Case {
    const char* kind;
    // state seen by event 3, by event 1, and after the click (check box: checked; switch: on)
    int at_up, at_click, after;
  } cases[] = {
      {"check_box", 0, 0, 1},
      {"switch", 0, 1, 1},
      {"button", 0, 0, 0},
      {"image_button", 0, 0, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    KitCheckBox box;
    KitSwitch toggle;
    KitButton button;
    KitImageButton image_button;
    const KitRect rect = KitMakeRect(100, 100, 150, 30);
    const Handle parent = f.window.GetId();
    KitControl* control = nullptr;
    const std::string kind = c.kind;
    if (kind == "check_box") {
      box.Create(parent, rect, MakeWideText("box"), std::nullopt);
      control = &box;
    } else if (kind == "switch") {
      toggle.Create(parent, rect, std::nullopt, std::nullopt, 0, 1);
      control = &toggle;
    } else if (kind == "button") {
      button.Create(parent, rect, MakeWideText("go"), std::nullopt);
      control = &button;
    } else {
      image_button.Create(parent, rect, {}, {}, {}, MakeWideText("\r\nimg"), std::nullopt,
                          KitStateEffectFade);
      control = &image_button;
    }
    control->EventHandler(&RecordState);
    Events().clear();
    StatesSeen().clear();
    const Handle id = control->GetId();
    Click(f.input(), CentreOf(id));
    f.form.widget()->update();
    // The clock is moved on so that timed work, such as the image button's fade, is done before
    // the state is read.
    Clock().Advance(300);

    EXPECT_EQ(CodesOf(id, {KitEventLeftDown, KitEventLeftUp, KitEventClick}),
              (std::vector<int>{KitEventLeftDown, KitEventLeftUp, KitEventClick}))
        << c.kind;
    // The click also brings exactly one MouseEnter.
    EXPECT_EQ(CodesOf(id, {KitEventMouseEnter}).size(), 1u) << c.kind;
    // Two snapshots are taken: one at LeftUp and one at Click.
    ASSERT_EQ(StatesSeen().size(), 2u) << c.kind;
    const bool is_switch = kind == "switch";
    EXPECT_EQ(is_switch ? StatesSeen()[0].on : StatesSeen()[0].checked, c.at_up) << c.kind;
    EXPECT_EQ(is_switch ? StatesSeen()[1].on : StatesSeen()[1].checked, c.at_click) << c.kind;
    const auto after = kit_testing::Inspect(id);
    EXPECT_EQ(is_switch ? after->on : after->checked, c.after) << c.kind;
  }
}

// Pressing on the box and releasing away from it delivers only LeftDown and leaves the box
// unchecked.
TEST(KitEvents, ReleaseAwayFromThePressedControlIsNoClick) {
  Fixture f;
  KitCheckBox box;
  box.Create(f.window.GetId(), KitMakeRect(100, 100, 150, 30), MakeWideText("box"), std::nullopt);
  box.EventHandler(&Record);
  Events().clear();
  const Handle id = box.GetId();
  Move(f.input(), CentreOf(id));
  Press(f.input(), CentreOf(id));
  Move(f.input(), QPoint(400, 400));
  Release(f.input(), QPoint(400, 400));
  EXPECT_EQ(CodesOf(id, {KitEventLeftDown, KitEventLeftUp, KitEventClick}),
            (std::vector<int>{KitEventLeftDown}));
  EXPECT_EQ(kit_testing::Inspect(id)->checked, 0);
}

// A handler that runs a modal dialog inside event 3; the rest of the click waits for it.
std::vector<std::string>& ModalLog() {
  static std::vector<std::string> log;
  return log;
}
// On LeftUp it runs an application-modal dialog. A zero-delay timer owned by the dialog fires from
// within exec's loop, logs the control's state and accepts the dialog, so exec returns.
int ModalOnUp(Handle, Handle control, int event, std::int64_t, std::int64_t, std::int64_t,
              std::int64_t, std::int64_t) {
  if (event == KitEventLeftUp) {
    ModalLog().push_back("up");
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(0, &dialog, [&dialog, control] {
      ModalLog().push_back(
          "inside checked=" + std::to_string(kit_testing::Inspect(control)->checked) +
          " on=" + std::to_string(kit_testing::Inspect(control)->on));
      dialog.accept();
    });
    dialog.exec();
    ModalLog().push_back("dialog closed");
  } else if (event == KitEventClick) {
    ModalLog().push_back("click on=" + std::to_string(kit_testing::Inspect(control)->on));
  }
  return 0;
}

TEST(KitEvents, ModalLoopInEventThreeDelaysTheRestOfTheClick) {
  Fixture f;
  KitSwitch toggle;
  KitCheckBox box;
  toggle.Create(f.window.GetId(), KitMakeRect(100, 100, 70, 24), std::nullopt, std::nullopt, 0, 1);
  box.Create(f.window.GetId(), KitMakeRect(100, 200, 150, 30), MakeWideText("box"), std::nullopt);
  toggle.EventHandler(&ModalOnUp);
  box.EventHandler(&ModalOnUp);

  ModalLog().clear();
  Click(f.input(), CentreOf(toggle.GetId()));
  // The switch is still off inside the loop and on by the time Click comes, so it turns on between
  // the handler's return and the Click event.
  EXPECT_EQ(ModalLog(), (std::vector<std::string>{"up", "inside checked=0 on=0", "dialog closed",
                                                  "click on=1"}));

  ModalLog().clear();
  Click(f.input(), CentreOf(box.GetId()));
  // A check box has no on state; its checked state becomes 1 only after the Click.
  EXPECT_EQ(ModalLog(), (std::vector<std::string>{"up", "inside checked=0 on=0", "dialog closed",
                                                  "click on=0"}));
  EXPECT_EQ(kit_testing::Inspect(box.GetId())->checked, 1);
}

// A handler of event 3 whose modal loop ends with the window destroyed.
QWidget* g_form_to_destroy = nullptr;
// During LeftUp, a dialog's timer deletes the form widget and then closes the dialog. The global
// is cleared so the deletion happens only once.
int DestroyWindowOnUp(Handle window, Handle control, int event, std::int64_t value, std::int64_t,
                      std::int64_t, std::int64_t, std::int64_t) {
  Record(window, control, event, value, 0, 0, 0, 0);
  if (event == KitEventLeftUp && g_form_to_destroy) {
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
      delete g_form_to_destroy;
      g_form_to_destroy = nullptr;
      dialog.accept();
    });
    dialog.exec();
  }
  return 0;
}

TEST(KitEvents, WindowDestroyedDuringTheHandlerEndsTheClickQuietly) {
  auto form = std::make_unique<Form>();
  LoadShippedSkin();
  KitWindow window;
  ASSERT_EQ(window.Create(form->handle(), std::nullopt, MakeWideText("t"), std::nullopt, 0x23,
                          false, {}, 0xFF203050),
            1);
  window.Visible(true);
  KitCheckBox box;
  box.Create(window.GetId(), KitMakeRect(20, 60, 150, 30), MakeWideText("box"), std::nullopt);
  box.EventHandler(&DestroyWindowOnUp);
  const Handle id = box.GetId();
  Events().clear();
  // The handler deletes this widget from inside its modal loop.
  g_form_to_destroy = form->widget();
  QWidget* input = kit_testing::WindowWidget(window.GetId());
  Move(input, CentreOf(id));
  Press(input, CentreOf(id));
  // Becomes null once the input widget is deleted along with its window.
  QPointer<QWidget> guard(input);
  // The box's centre: 20 + 75 and 60 + 15.
  Release(input, QPoint(20 + 75, 60 + 15));
  // No Click follows the LeftUp, because the window went away during the LeftUp handler.
  EXPECT_EQ(CodesOf(id, {KitEventLeftDown, KitEventLeftUp, KitEventClick}),
            (std::vector<int>{KitEventLeftDown, KitEventLeftUp}));
  // Both the box and the window report id 0 once their window is gone.
  EXPECT_EQ(box.GetId(), 0);
  EXPECT_EQ(window.GetId(), 0);
  EXPECT_TRUE(guard.isNull());
}

// The buttons named hidden, disabled, hidden_late and the one on unselected page 2 must get no
// events at all. The visible button and the one on selected page 1 must get some.
TEST(KitEvents, OnlyShownEnabledControlsTakeInput) {
  Fixture f;
  KitTabControl tabs;
  tabs.Create(f.window.GetId(), KitMakeRect(10, 90, 700, 380), 0, 0xFF000000, 0x48FFFFFF, 5, 0);
  tabs.AddTab(MakeWideText("one"), {});
  tabs.AddTab(MakeWideText("two"), {});
  KitButton visible_button, hidden_button, disabled_button, page1_button, page2_button, hidden_late;
  const KitRect r = KitMakeRect(20, 20, 90, 30);
  visible_button.Create(f.window.GetId(), KitMakeRect(20, 40, 90, 30), MakeWideText("a"),
                        std::nullopt);
  hidden_button.Create(f.window.GetId(), KitMakeRect(150, 40, 90, 30), MakeWideText("b"),
                       std::nullopt, {}, {}, {}, false);
  disabled_button.Create(f.window.GetId(), KitMakeRect(280, 40, 90, 30), MakeWideText("c"),
                         std::nullopt, {}, {}, {}, {}, true);
  page1_button.Create(tabs.GetPage(1), r, MakeWideText("p1"), std::nullopt);
  page2_button.Create(tabs.GetPage(2), KitMakeRect(200, 20, 90, 30), MakeWideText("p2"),
                      std::nullopt);
  hidden_late.Create(f.window.GetId(), KitMakeRect(410, 40, 90, 30), MakeWideText("d"),
                     std::nullopt);
  hidden_late.Visible(false);
  for (KitControl* c :
       std::initializer_list<KitControl*>{&visible_button, &hidden_button, &disabled_button,
                                          &page1_button, &page2_button, &hidden_late}) {
    c->EventHandler(&Record);
  }
  struct Case {
    KitControl* control;
    bool takes_input;
  } cases[] = {{&visible_button, true}, {&hidden_button, false}, {&disabled_button, false},
               {&page1_button, true},   {&page2_button, false},  {&hidden_late, false}};
  for (const Case& c : cases) {
    Events().clear();
    const Handle id = c.control->GetId();
    ASSERT_NE(id, 0);
    Click(f.input(), CentreOf(id));
    // The pointer is moved away after each click, so the next case starts with it outside the
    // controls.
    Move(f.input(), QPoint(5, 470));
    EXPECT_EQ(
        !CodesOf(id, {KitEventLeftDown, KitEventLeftUp, KitEventClick, KitEventMouseEnter}).empty(),
        c.takes_input)
        << kit_testing::Inspect(id)->text;
  }
  // Selecting page 2 turns the tables for the two page buttons.
  tabs.Select(2);
  Events().clear();
  Click(f.input(), CentreOf(page2_button.GetId()));
  Click(f.input(), CentreOf(page1_button.GetId()));
  // After Select(2), the page-2 button gets the click and the page-1 button gets none.
  EXPECT_EQ(CodesOf(page2_button.GetId(), {KitEventClick}).size(), 1u);
  EXPECT_TRUE(CodesOf(page1_button.GetId(), {KitEventClick}).empty());
}

// The two boxes overlap from x 215 to 265, and a click at (240, 275) goes to the one created
// later.
TEST(KitEvents, LaterControlIsOnTop) {
  Fixture f;
  KitCheckBox under, over;
  under.Create(f.window.GetId(), KitMakeRect(115, 260, 150, 30), MakeWideText("under"),
               std::nullopt);
  over.Create(f.window.GetId(), KitMakeRect(215, 260, 150, 30), MakeWideText("over"), std::nullopt);
  under.EventHandler(&Record);
  over.EventHandler(&Record);
  Events().clear();
  Click(f.input(), QPoint(240, 275));  // where both lie
  EXPECT_EQ(CodesOf(over.GetId(), {KitEventClick}).size(), 1u);
  EXPECT_TRUE(CodesOf(under.GetId(), {KitEventClick}).empty());
}

// Run for a form that is deleted and one that is closed. While bound, a second Create of the
// window or the label returns 0 and changes nothing, and a parent of 0 is refused. Once the form
// goes, both ids become 0 and the same objects can be created again.
TEST(KitLife, SecondCreateRefusedUntilTheWindowGoes) {
  struct Case {
    const char* how;
  } cases[] = {{"deleted"}, {"closed"}};
  for (const Case& c : cases) {
    auto form = std::make_unique<Form>(350, 150);
    KitWindow window;
    KitLabel label;
    KitButton button;
    ASSERT_EQ(window.Create(form->handle(), std::nullopt, MakeWideText("t"), std::nullopt, 0x23,
                            false, {}, 0xFF203050),
              1);
    EXPECT_EQ(window.Create(form->handle(), std::nullopt, MakeWideText("t"), std::nullopt, 0x23,
                            false, {}, 0),
              0)
        << c.how;
    window.Visible(true);
    ASSERT_EQ(label.Create(window.GetId(), KitMakeRect(1, 30, 348, 40), MakeWideText("x"), 10000,
                           std::nullopt),
              1);
    const Handle first = label.GetId();
    EXPECT_EQ(
        label.Create(window.GetId(), KitMakeRect(5, 5, 5, 5), MakeWideText("y"), 1, std::nullopt),
        0)
        << c.how;
    EXPECT_EQ(label.GetId(), first);
    EXPECT_EQ(kit_testing::Inspect(first)->text, "x");
    // The refused Create kept the label's width of 348.
    EXPECT_EQ(kit_testing::Inspect(first)->rect.width, 348);
    EXPECT_EQ(button.Create(0, KitMakeRect(1, 1, 1, 1), MakeWideText("z"), std::nullopt), 0)
        << "no such parent";

    if (std::string(c.how) == "deleted") {
      form.reset();
    } else {
      form->widget()->close();
    }
    EXPECT_EQ(label.GetId(), 0) << c.how;
    EXPECT_EQ(window.GetId(), 0) << c.how;
    EXPECT_FALSE(kit_testing::Inspect(first).has_value());
    label.SetText("ignored");  // calls on a control that is not created do nothing
    label.Redraw();

    Form again(350, 150);
    ASSERT_EQ(window.Create(again.handle(), std::nullopt, MakeWideText("t"), std::nullopt, 0x23,
                            false, {}, 0),
              1)
        << c.how;
    EXPECT_EQ(label.Create(window.GetId(), KitMakeRect(1, 30, 348, 40), MakeWideText("x"), 10000,
                           std::nullopt),
              1)
        << c.how;
    // The new label gets an id other than the one the old label had.
    EXPECT_NE(label.GetId(), first);
  }
}

// The hook sees the destroy message of its own window.
std::vector<std::pair<Handle, std::uint32_t>>& HookLog() {
  static std::vector<std::pair<Handle, std::uint32_t>> log;
  return log;
}
// Logs every message with its window and returns 0, so each message still goes on.
int LogHook(Handle window, std::uint32_t message, std::int64_t, std::int64_t, std::int64_t*) {
  HookLog().push_back({window, message});
  return 0;
}
// Returns 1 for message 0x201 only; with this hook installed, the test expects no LeftDown or
// Click to reach the button.
int ConsumeLeftDown(Handle, std::uint32_t message, std::int64_t, std::int64_t, std::int64_t*) {
  return message == 0x201 ? 1 : 0;
}

TEST(KitLife, PreHookSeesMessagesFirst) {
  Fixture f;
  KitButton button;
  button.Create(f.window.GetId(), KitMakeRect(100, 100, 90, 30), MakeWideText("b"), std::nullopt);
  button.EventHandler(&Record);
  // The pre-hook is the second of the three callbacks.
  f.window.SetCallbacks(nullptr, &ConsumeLeftDown, nullptr);
  Events().clear();
  Click(f.input(), CentreOf(button.GetId()));
  EXPECT_TRUE(CodesOf(button.GetId(), {KitEventLeftDown, KitEventClick}).empty());

  f.window.SetCallbacks(nullptr, &LogHook, nullptr);
  HookLog().clear();
  Click(f.input(), CentreOf(button.GetId()));
  EXPECT_EQ(CodesOf(button.GetId(), {KitEventClick}).size(), 1u);
  const Handle handle = f.window.GetHandle();
  EXPECT_EQ(handle, f.form.handle());
  f.form.Destroy();
  ASSERT_FALSE(HookLog().empty());
  // The destroy message is the last one the hook sees, and it comes only once.
  EXPECT_EQ(HookLog().back(), std::make_pair(handle, KitMessageDestroy));
  int destroys = 0;
  for (const auto& [window, message] : HookLog()) destroys += message == KitMessageDestroy;
  EXPECT_EQ(destroys, 1);
}

// A designer window deleted while its toolkit window is bound: the toolkit window goes first,
// while the designer window still holds its units, so its destroy hook still sees them.
QPointer<QWidget>& UnitOfDyingForm() {
  static QPointer<QWidget> unit;
  return unit;
}
// Logs 1 if the child widget still exists at the destroy message, and 0 if it is gone.
int UnitPresentAtDestroy(Handle, std::uint32_t message, std::int64_t, std::int64_t, std::int64_t*) {
  if (message == KitMessageDestroy) HookLog().push_back({UnitOfDyingForm() ? 1 : 0, message});
  return 0;
}

TEST(KitLife, DestroyHookOfADeletedFormSeesItsUnits) {
  Form form(350, 150);
  UnitOfDyingForm() = new QWidget(form.widget());  // made before the toolkit window binds
  KitWindow window;
  ASSERT_EQ(window.Create(form.handle(), std::nullopt, MakeWideText("t"), std::nullopt, 0x23, false,
                          {}, 0xFF203050),
            1);
  window.Visible(true);
  window.SetCallbacks(nullptr, &UnitPresentAtDestroy, nullptr);
  HookLog().clear();
  form.Destroy();
  // Exactly one destroy message, seen while the child was still present.
  EXPECT_EQ(HookLog(), (std::vector<std::pair<Handle, std::uint32_t>>{{1, KitMessageDestroy}}));
  EXPECT_EQ(window.GetId(), 0);
}

}  // namespace
