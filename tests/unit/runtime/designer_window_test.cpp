// Loading and closing windows, their events, modal loads and the message loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "runtime/unit_services.h"
#include "runtime_test_support.h"

using namespace runtime_test;
using runtime::UnitKind;
using ::testing::ElementsAre;

namespace {

// Which form the argument-less routines below read and close; each test sets it before loading,
// and UnitWidget looks units up in it too.
FormId current_form{};
// A QPointer, so it turns null once the window's widget is deleted; the tests use that to check
// when the widget goes away.
QPointer<QWidget> created_widget;

// Records the label's caption and whether the window is already visible. The expected "shown=0"
// for a visible form shows that this routine runs before the first show.
void OnCreated() {
  created_widget = runtime_testing::FormWidgetOf(current_form);
  Events().Add("created label=" + ReadTextProperty({current_form, "标签1"}, Property::Caption) +
               " shown=" + std::to_string(created_widget && created_widget->isVisible()));
}
// The expected "loaded=0" with "label=设计" shows that this runs after the form stops counting as
// loaded but while its units can still be read.
void OnDestroyed() {
  Events().Add("destroyed label=" + ReadTextProperty({current_form, "标签1"}, Property::Caption) +
               " loaded=" + std::to_string(IsDesignerWindowLoaded(current_form)));
}
void OnTick() { Events().Add("tick"); }
void OnButton() { Events().Add("button"); }
void OnGraphic() { Events().Add("graphic"); }
// Link routines take three ints and are registered apart from plain routines; a plain click on the
// link yields "link 0 0 0".
void OnLink(int a, int b, int c) {
  Events().Add("link " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
}
// Closes the window from inside one of its own timer routines; the modal and message-loop tests
// depend on this to end.
void CloseCurrent() {
  Events().Add("close");
  CloseDesignerWindow(current_form);
}

constexpr FormId kEventsForm = static_cast<FormId>(101);
constexpr FormId kModalForm = static_cast<FormId>(102);
constexpr FormId kTickingForm = static_cast<FormId>(103);

// The names here must match the strings the layouts bind. OnLink goes through RegisterLinkRoutine,
// so binding it to a plain button (or OnButton to a link) counts as unknown.
void RegisterRoutines() {
  RegisterRoutine("OnCreated", &OnCreated);
  RegisterRoutine("OnDestroyed", &OnDestroyed);
  RegisterRoutine("OnTick", &OnTick);
  RegisterRoutine("OnButton", &OnButton);
  RegisterRoutine("OnGraphic", &OnGraphic);
  RegisterRoutine("CloseCurrent", &CloseCurrent);
  RegisterLinkRoutine("OnLink", &OnLink);
}

// RegisterFormLayout takes a pointer, so callers register the reference KeepLayout returns, not
// this local form, which ends with the function. The 30 ms timer gives the ticks at +30 and +60
// before the close at +65. 按钮2 binds a routine nobody registered, so clicking it adds nothing.
const runtime::FormLayout& EventsForm(bool visible) {
  runtime::FormLayout form;
  form.name = "EventsForm";
  form.width = 300;
  form.height = 200;
  form.visible = visible;
  form.on_created = "OnCreated";
  form.on_destroyed = "OnDestroyed";
  auto label = Unit(UnitKind::Label, "标签1", 10, 10, 100, 24);
  label.caption = "设计";
  auto button = Unit(UnitKind::Button, "按钮1", 10, 40, 80, 30);
  button.caption = "按钮";
  button.on_event = "OnButton";
  auto link = Unit(UnitKind::Link, "超级链接框1", 10, 80, 80, 24);
  link.caption = "链接";
  link.address = "https://www.velquor.example/col.jsp?id=439";
  link.on_event = "OnLink";
  auto graphic = Unit(UnitKind::GraphicButton, "图形按钮1", 10, 120, 26, 26);
  graphic.normal_image = ImageBytes(26, 26, qRgb(0, 0, 0));
  graphic.on_event = "OnGraphic";
  auto unbound = Unit(UnitKind::Button, "按钮2", 100, 40, 80, 30);
  unbound.on_event = "NoSuchRoutine";
  form.units = {label, Timer("时钟1", 30, "OnTick"), button, link, graphic, unbound};
  return KeepLayout(form);
}

// A modal window that closes itself through its own timer after `close_after` ms.
const runtime::FormLayout& SelfClosingForm(int close_after) {
  // The form has no label, so OnCreated logs "label=" with an empty caption. It has no destroyed
  // routine, so a run ends with the "close" line.
  runtime::FormLayout form;
  form.name = "ModalForm";
  form.width = 200;
  form.height = 100;
  form.on_created = "OnCreated";
  form.units = {Timer("时钟1", close_after, "CloseCurrent")};
  return KeepLayout(form);
}

// It binds no created routine, so it adds only "tick" lines. It is the window other tests keep
// open alongside.
const runtime::FormLayout& TickingForm() {
  runtime::FormLayout form;
  form.name = "TickingForm";
  form.width = 100;
  form.height = 100;
  form.units = {Timer("时钟1", 30, "OnTick")};
  return KeepLayout(form);
}

class DesignerWindowTest : public ::testing::Test {
 protected:
  // Events is cleared here so each test's expected lines start from the window it loads.
  void SetUp() override {
    // The events form binds one routine nobody registered on purpose: these tests load it as the
    // program does.
    runtime_testing::RequireKnownRoutines(false);
    RegisterRoutines();
    Events().Clear();
  }
  void TearDown() override {
    // CloseDesignerWindow on a form that is not loaded does nothing (see the last test), so all
    // three can be closed whatever the test loaded. The deferred deletes are flushed so no widget
    // outlives its test.
    for (FormId form : {kEventsForm, kModalForm, kTickingForm}) CloseDesignerWindow(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QWidget* UnitWidget(const char* unit) {
    return runtime_testing::UnitWidgetOf({current_form, unit});
  }
};

// Events().Add stamps each line with the manual clock, which moves only on Advance. Every line
// before the first advance therefore carries `start`.
TEST_F(DesignerWindowTest, EventsRunAtTheirMomentsAndBoundRoutinesOnly) {
  current_form = kEventsForm;
  RegisterFormLayout(kEventsForm, &EventsForm(true));
  const std::int64_t start = NowMs();
  LoadDesignerWindow(kEventsForm);
  LoadDesignerWindow(kEventsForm);  // already loaded: nothing
  ASSERT_TRUE(IsDesignerWindowLoaded(kEventsForm));
  QWidget* window = runtime_testing::FormWidgetOf(kEventsForm);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->geometry().size(), QSize(300, 200));

  ClickCentre(UnitWidget("按钮1"));
  ClickCentre(UnitWidget("超级链接框1"));
  ClickCentre(UnitWidget("图形按钮1"));
  ClickCentre(UnitWidget("按钮2"));  // bound to a routine nobody registered
  // Advancing 65 ms fires the timer at +30 and +60, stamped at those times rather than at +65, so
  // routines run during the advance itself.
  RunOffUi([] { Clock().Advance(65); });
  CloseDesignerWindow(kEventsForm);
  EXPECT_FALSE(IsDesignerWindowLoaded(kEventsForm));
  // The log would show ticks at +90 and later if the timer outlived its window.
  RunOffUi([] { Clock().Advance(100); });  // a closed window's timer is gone with it

  const std::string t0 = std::to_string(start);
  EXPECT_THAT(Events().Lines(),
              ElementsAre(t0 + " created label=设计 shown=0", t0 + " button", t0 + " link 0 0 0",
                          t0 + " graphic", std::to_string(start + 30) + " tick",
                          std::to_string(start + 60) + " tick",
                          std::to_string(start + 65) + " destroyed label=设计 loaded=0"));
  // The widget is deleted through the deferred-delete queue, so it is checked only after that
  // queue is flushed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(created_widget.isNull()) << "the window's widget is destroyed after its close";
}

// The program ignores a routine name nobody registered (above); a harness that requires known
// routines stops at the load, naming the layout, the unit and the routine.
TEST_F(DesignerWindowTest, AnUnknownRoutineNameEndsTheLoadWhenKnownRoutinesAreRequired) {
  RegisterFormLayout(kEventsForm, &EventsForm(true));
  // The threadsafe style reruns this binary for the death statement. RequireKnownRoutines() is
  // called inside the statement so only the dying child requires known routines, and the fixture's
  // setting holds in this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        runtime_testing::RequireKnownRoutines();
        LoadDesignerWindow(kEventsForm);
      },
      "layout EventsForm binds a routine nobody registered: 按钮2: NoSuchRoutine");
  // The load that died happened only in the child, so this process never loaded the form.
  EXPECT_FALSE(IsDesignerWindowLoaded(kEventsForm));
}

// Every place a layout names a routine is checked, a link's against the link routines.
TEST_F(DesignerWindowTest, UnknownRoutineNamesAreFoundWhereverTheLayoutBindsThem) {
  constexpr FormId kCheckedForm = static_cast<FormId>(104);
  // Builds a bare layout named "F" and applies one edit, so each case has exactly one binding to
  // check.
  const auto form = [](auto edit) {
    runtime::FormLayout layout;
    layout.name = "F";
    edit(layout);
    return layout;
  };
  const auto unit = [](UnitKind kind, const char* name, const char* routine) {
    runtime::UnitLayout made = Unit(kind, name, 0, 0, 10, 10);
    made.on_event = routine;
    return made;
  };
  const struct {
    const char* what;
    runtime::FormLayout layout;
    std::vector<std::string> unknown;
  } cases[] = {
      {"the events form, one binding unknown", EventsForm(true), {"按钮2: NoSuchRoutine"}},
      {"created", form([](auto& f) { f.on_created = "Missing"; }), {"form: Missing"}},
      {"destroyed", form([](auto& f) { f.on_destroyed = "Missing"; }), {"form: Missing"}},
      {"close request", form([](auto& f) { f.on_close_request = "Missing"; }), {"form: Missing"}},
      {"timer",
       form([](auto& f) { f.units = {Timer("时钟1", 30, "Missing")}; }),
       {"时钟1: Missing"}},
      {"graphic button",
       form([&](auto& f) { f.units = {unit(UnitKind::GraphicButton, "图形按钮1", "Missing")}; }),
       {"图形按钮1: Missing"}},
      {"link named after a plain routine",
       form([&](auto& f) { f.units = {unit(UnitKind::Link, "超级链接框1", "OnButton")}; }),
       {"超级链接框1: OnButton"}},
      {"plain routine named after a link routine",
       form([&](auto& f) { f.units = {unit(UnitKind::Button, "按钮1", "OnLink")}; }),
       {"按钮1: OnLink"}},
      {"nothing bound", form([](auto&) {}), {}},
  };
  // Every case registers under the same id before asking. The list holds "unit: routine", with
  // "form" standing for the form's own created, destroyed and close-request bindings.
  for (const auto& c : cases) {
    RegisterFormLayout(kCheckedForm, &KeepLayout(c.layout));
    EXPECT_EQ(runtime_testing::UnknownRoutineNames(kCheckedForm), c.unknown) << c.what;
  }
}

// A window whose created routine fades it in is first shown at the fade's first step, never
// fully opaque for a frame.
TEST_F(DesignerWindowTest, AWindowIsFirstShownAtItsFirstOpacity) {
  // An app-wide event filter sees the form's Show event and records the window's opacity at that
  // instant. It returns false so the show still happens.
  class ShowWatcher : public QObject {
   public:
    std::vector<int> alphas;  // the window's opacity at each show
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched == runtime_testing::FormWidgetOf(kTickingForm))
        alphas.push_back(runtime_testing::WindowAlpha(kTickingForm));
      return false;
    }
  } watcher;
  runtime::FormLayout faded = TickingForm();
  faded.first_alpha = 0;
  RegisterFormLayout(kTickingForm, &KeepLayout(faded));
  // The filter is installed only around the load, so only the show that the load causes is
  // recorded; {0} means exactly one show, at first_alpha.
  qApp->installEventFilter(&watcher);
  LoadDesignerWindow(kTickingForm);
  qApp->removeEventFilter(&watcher);
  EXPECT_EQ(watcher.alphas, std::vector<int>{0});
}

TEST_F(DesignerWindowTest, AWindowHiddenAtDesignIsNotShownUntilMadeVisible) {
  current_form = kEventsForm;
  RegisterFormLayout(kEventsForm, &EventsForm(false));
  LoadDesignerWindow(kEventsForm);
  QWidget* window = runtime_testing::FormWidgetOf(kEventsForm);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  // The Visible property reads back the design value while the window is hidden, and writing 1
  // shows the widget.
  EXPECT_EQ(ReadProperty({kEventsForm}, Property::Visible), 0);
  WriteProperty({kEventsForm}, Property::Visible, 1);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(DesignerWindowTest, ClosingTheWidgetOrAskingByHandleIsTheWindowsClose) {
  current_form = kEventsForm;
  RegisterFormLayout(kEventsForm, &EventsForm(true));
  // The close goes once through the widget, as a window manager would close it, and once by
  // handle. Both must run the destroyed routine and unload the form.
  for (const bool by_handle : {false, true}) {
    Events().Clear();
    LoadDesignerWindow(kEventsForm);
    const Handle handle = DesignerWindowHandle(kEventsForm);
    if (by_handle) {
      RequestWindowClose(handle);
    } else {
      runtime_testing::FormWidgetOf(kEventsForm)->close();  // as the window manager would
    }
    EXPECT_FALSE(IsDesignerWindowLoaded(kEventsForm)) << by_handle;
    // Two lines: the created line from the load and then the destroyed line.
    ASSERT_EQ(Events().Lines().size(), 2u) << by_handle;
    EXPECT_THAT(Events().Lines()[1], ::testing::EndsWith("destroyed label=设计 loaded=0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handle reads 0 once the deferred deletes have run.
    EXPECT_EQ(DesignerWindowHandle(kEventsForm), 0);
  }
}

TEST_F(DesignerWindowTest, AGraphicButtonClicksOnlyOnAReleaseInside) {
  current_form = kEventsForm;
  RegisterFormLayout(kEventsForm, &EventsForm(true));
  LoadDesignerWindow(kEventsForm);
  Events().Clear();
  QWidget* button = UnitWidget("图形按钮1");
  QWidget* top = button->window();
  // The press is at the button's centre, (13, 13) in its 26x26 rect. The release is 40 px lower,
  // at (13, 53), outside it, so OnGraphic must not run.
  QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    button->mapTo(top, button->rect().center()));
  QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(top, button->rect().center() + QPoint(0, 40)));
  EXPECT_TRUE(Events().Lines().empty());
}

TEST_F(DesignerWindowTest, AModalLoadOnTheUiThreadReturnsOnceTheWindowIsGone) {
  current_form = kModalForm;
  RegisterFormLayout(kModalForm, &SelfClosingForm(50));
  const std::int64_t start = NowMs();
  std::atomic<bool> advanced{false};
  // The modal load blocks this thread, so another thread has to move the clock. WakeWaiters lets
  // the WaitForCondition below see `advanced` once that thread is done.
  std::thread driver([&] {
    Clock().Advance(100);
    advanced = true;
    platform::WakeWaiters();
  });
  LoadDesignerWindow(kModalForm, true);
  EXPECT_FALSE(IsDesignerWindowLoaded(kModalForm));
  // No posted deletes are flushed here, so the modal load itself has already deleted the widget
  // before returning.
  EXPECT_TRUE(created_widget.isNull()) << "deleted before the load returns";
  platform::WaitForCondition([&] { return advanced.load(); });
  driver.join();
  EXPECT_THAT(Events().Lines(), ElementsAre(std::to_string(start) + " created label= shown=0",
                                            std::to_string(start + 50) + " close"));
}

// Runs on a worker started through StartThread. Its modal load blocks only this worker until the
// self-closing timer closes the window at +50.
void ModalFromWorker() {
  Events().Add("worker loads");
  LoadDesignerWindow(kModalForm, true);
  Events().Add("worker goes on");
}

// The ticking form on the UI thread keeps its +30, +60 and +90 ticks while the worker waits.
// "worker goes on" comes at +50, right after the close and before the +60 tick.
TEST_F(DesignerWindowTest, AWorkersModalLoadBlocksOnlyThatWorker) {
  current_form = kModalForm;
  RegisterFormLayout(kModalForm, &SelfClosingForm(50));
  RegisterFormLayout(kTickingForm, &TickingForm());
  LoadDesignerWindow(kTickingForm);
  const std::int64_t start = NowMs();
  RunOffUi([] {
    // The handle is released without waiting, so the worker runs while the clock advances.
    ReleaseThreadHandle(StartThread(&ModalFromWorker));
    Clock().Advance(100);
  });
  auto at = [&](int ms, const char* what) { return std::to_string(start + ms) + " " + what; };
  EXPECT_THAT(
      Events().Lines(),
      ElementsAre(at(0, "worker loads"), at(0, "created label= shown=0"), at(30, "tick"),
                  at(50, "close"), at(50, "worker goes on"), at(60, "tick"), at(90, "tick")));
}

TEST_F(DesignerWindowTest, TheMessageLoopReturnsWhenTheLastWindowHasClosed) {
  current_form = kModalForm;
  RegisterFormLayout(kModalForm, &SelfClosingForm(40));
  LoadDesignerWindow(kModalForm);
  const std::int64_t start = NowMs();
  std::atomic<bool> advanced{false};
  std::thread driver([&] {
    Clock().Advance(100);
    advanced = true;
    platform::WakeWaiters();
  });
  // The load here is not modal, so RunMessageLoop is what waits. It returns once the self-closing
  // timer has closed the only window at +40.
  RunMessageLoop();
  EXPECT_FALSE(IsDesignerWindowLoaded(kModalForm));
  platform::WaitForCondition([&] { return advanced.load(); });
  driver.join();
  EXPECT_EQ(Events().Lines().back(), std::to_string(start + 40) + " close");
  // With no window loaded the loop has nothing to wait for.
  RunMessageLoop();  // nothing loaded: returns at once
}

// A filter used only to show that setting one on a dead handle does nothing.
bool PassAll(Handle, UnitMessage) { return false; }

// The platform's messages while a test body runs.
std::vector<std::string> platform_messages;
void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  platform_messages.push_back(message.toStdString());
}

TEST_F(DesignerWindowTest, TransparencyOfAShownWindowIsKeptWhereThePlatformCannotShowIt) {
  current_form = kEventsForm;
  RegisterFormLayout(kEventsForm, &EventsForm(true));
  LoadDesignerWindow(kEventsForm);
  const Handle window = DesignerWindowHandle(kEventsForm);
  ASSERT_TRUE(runtime_testing::FormWidgetOf(kEventsForm)->isVisible());
  // A loaded window starts fully opaque.
  EXPECT_EQ(runtime_testing::WindowAlpha(kEventsForm), 255);

  platform_messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(&KeepMessage);
  // Each value is clamped to 0..255 before it is kept: 300 reads back as 255 and -5 as 0.
  for (const auto& [set, kept] : {std::pair{0, 0}, {100, 100}, {300, 255}, {-5, 0}, {255, 255}}) {
    SetWindowTransparency(window, set);
    EXPECT_EQ(runtime_testing::WindowAlpha(kEventsForm), kept) << "set " << set;
  }
  // The previous handler is restored before the expectation, so a failing check cannot leave this
  // one installed.
  qInstallMessageHandler(previous);
  // Setting the opacity on this platform must not make Qt log anything.
  EXPECT_THAT(platform_messages, ::testing::IsEmpty());
}

TEST_F(DesignerWindowTest, CallsOnClosedWindowsAndDeadHandlesDoNothing) {
  current_form = kEventsForm;
  RegisterFormLayout(kEventsForm, &EventsForm(true));
  LoadDesignerWindow(kEventsForm);
  const Handle window = DesignerWindowHandle(kEventsForm);
  // Both handles are taken while the window is open, so after the close they name things that no
  // longer exist.
  const Handle graphic = DesignerWindowHandle({kEventsForm, "图形按钮1"});
  ASSERT_NE(window, 0);
  ASSERT_NE(graphic, 0);
  CloseDesignerWindow(kEventsForm);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Events().Clear();

  CloseDesignerWindow(kEventsForm);
  RequestWindowClose(window);
  SetWindowTransparency(window, 100);
  WriteProperty({kEventsForm, "标签1"}, Property::Left, 5);
  WriteTextProperty({kEventsForm, "标签1"}, Property::Caption, "x");
  PostTextProperty({kEventsForm}, Property::Caption, "x");
  BlendOntoUnit(graphic, Picture::Decode(ToBytes(ImageBytes(4, 4, qRgb(9, 9, 9)))), 100);
  SetUnitMessageFilter(graphic, &PassAll);
  CaptureMouse(graphic);
  ReleaseMouseCapture();
  // 画板1 and 通用对话框1 are not in this layout at all, so these calls address units the form never had.
  ClearDrawingBoard({kEventsForm, "画板1"});
  SetBoardPixel({kEventsForm, "画板1"}, 1, 1, 0);
  // A zero handle, the two stale handles and a number never handed out must all be ignored alike.
  for (Handle dead : {Handle{0}, window, graphic, Handle{987654321}}) {
    RequestWindowClose(dead);
    SetWindowTransparency(dead, 10);
  }
  // Anything posted by the calls above, such as PostTextProperty, runs here, before the checks.
  QCoreApplication::processEvents();
  EXPECT_EQ(DesignerWindowHandle(kEventsForm), 0);
  EXPECT_EQ(DesignerWindowHandle({kEventsForm, "标签1"}), 0);
  // Reads on a closed form give zero, an empty text or empty bytes instead of the last written
  // values.
  EXPECT_EQ(ReadProperty({kEventsForm, "标签1"}, Property::Left), 0);
  EXPECT_EQ(ReadTextProperty({kEventsForm, "标签1"}, Property::Caption), "");
  EXPECT_TRUE(ReadBytesProperty({kEventsForm, "图形按钮1"}, Property::NormalImage).empty());
  EXPECT_EQ(OpenCommonDialog({kEventsForm, "通用对话框1"}), "");
  EXPECT_TRUE(Events().Lines().empty()) << "no routine ran for a closed window";
}

}  // namespace

namespace {

constexpr FormId kDragForm = static_cast<FormId>(104);

// sendEvent delivers straight to the widget without going through the window system. The global
// position is derived from the local one.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(DesignerWindowDrag, OnlyAWindowThatAsksForItMovesWhenItsBackgroundIsDragged) {
  for (const bool drag_moves : {true, false}) {
    SCOPED_TRACE(drag_moves ? "drag moves" : "no drag");
    runtime::FormLayout form;
    form.name = "DragForm";
    form.width = 200;
    form.height = 120;
    form.drag_moves = drag_moves;
    RegisterFormLayout(kDragForm, &KeepLayout(form));
    LoadDesignerWindow(kDragForm);
    QWidget* window = runtime_testing::FormWidgetOf(kDragForm);
    ASSERT_NE(window, nullptr);
    const QPoint start = window->pos();

    // Pressing at (20, 20) and moving to (50, 35) is a drag of (30, 15), the shift expected when
    // drag_moves is set.
    SendMouse(window, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, {50, 35}, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, {50, 35}, Qt::LeftButton, Qt::NoButton);

    EXPECT_EQ(window->pos() - start, drag_moves ? QPoint(30, 15) : QPoint(0, 0));
    // Each pass closes the form and flushes its deletion so the next pass loads a new window under
    // the same id.
    CloseDesignerWindow(kDragForm);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
