// The scenario driver: real mouse and key input on the UI thread, posted from the driver thread;
// every action returns once the program has settled on the manual clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

#include "core/message_box.h"
#include "core/program_objects.h"
#include "testing/kit_testing.h"
#include "platform/clock.h"
#include "testing/manual_clock.h"
#include "platform/qt_text.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "testing/runtime_testing.h"
#include "scenario_internal.h"

namespace scenario {
namespace {

platform::ManualClock& Clock() { return *platform::ManualClockOrNull(); }

// Runs `action` on the UI thread and returns once the program has settled after it: the action
// has finished, or it waits in an event loop of its own (a modal window, a wait) for the body.
// Events the action itself processes on the way (a synthesized mouse event is delivered through
// the event queue) do not count as that wait.
void Act(std::function<void()> action) {
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    int level = 0;
  };
  auto state = std::make_shared<State>();
  platform::PostToUi([state, action = std::move(action)] {
    {
      std::lock_guard lock(state->mutex);
      state->started = true;
      state->level = QThread::currentThread()->loopLevel();
    }
    state->changed.notify_all();
    action();
    {
      std::lock_guard lock(state->mutex);
      state->finished = true;
    }
    state->changed.notify_all();
  });
  {
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->started; });
  }
  for (;;) {
    {
      std::lock_guard lock(state->mutex);
      if (state->finished) break;
    }
    const bool waiting_in_its_own_loop = platform::CallOnUi<bool>([state] {
      std::lock_guard lock(state->mutex);
      return !state->finished && QThread::currentThread()->loopLevel() > state->level;
    });
    if (waiting_in_its_own_loop) break;
  }
  Clock().Settle();
}

template <typename Result>
Result Query(const std::function<Result()>& call) {
  return platform::CallOnUi<Result>(call);
}

// ---- input on the UI thread ----

// Which top-level window a real pointer hits: the offscreen platform has no stacking and picks
// the first window it knows at a point, so the harness keeps the order a window manager would.
// A window goes on top when it is shown or raised; popups lie above windows that stay on top,
// and those above the rest.
class WindowStacking : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange) {
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget && widget->isWindow()) {
        std::erase_if(order_, [widget](const QPointer<QWidget>& known) {
          return known.isNull() || known == widget;
        });
        order_.push_back(widget);
      }
    }
    return false;
  }

  // The top-most shown window whose area holds the point, or nullptr.
  QWidget* TopAt(QPoint global) const {
    QWidget* found = nullptr;
    int found_band = -1;
    for (const QPointer<QWidget>& widget : order_) {
      if (!widget || !widget->isVisible() || widget->isMinimized() || !widget->windowHandle() ||
          !widget->geometry().contains(global)) {
        continue;
      }
      const int band = BandOf(widget);
      if (band >= found_band) {
        found = widget;
        found_band = band;
      }
    }
    return found;
  }

 private:
  static int BandOf(const QWidget* widget) {
    if (widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip) return 2;
    return widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 1 : 0;
  }

  std::vector<QPointer<QWidget>> order_;  // bottom to top
};

WindowStacking* stacking = nullptr;  // UI thread; lives for the process

QWindow* TopWindowAt(QPoint global) {
  QWidget* top = stacking ? stacking->TopAt(global) : nullptr;
  return top ? top->windowHandle() : QGuiApplication::topLevelAt(global);
}

// Drops the pointer events the offscreen platform sends to windows while it moves its cursor.
class PlatformPointerFilter : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::MouseMove:
        return qobject_cast<QWindow*>(object) != nullptr;
      default:
        return false;
    }
  }
};

void SendMove(QWindow* window, QPoint global) {
  QTest::lastMouseTimestamp += 1;
  qt_handleMouseEvent(window, window->mapFromGlobal(QPointF(global)), QPointF(global),
                      QGuiApplication::mouseButtons(), Qt::NoButton, QEvent::MouseMove,
                      Qt::NoModifier, QTest::lastMouseTimestamp);
  QCoreApplication::processEvents();
}

// The window the pointer is in, when the harness and not the platform told it so: the platform
// then has a window of its own in mind, and the harness goes on telling windows itself until
// the two agree again.
QPointer<QWindow> entered_window;
bool harness_tells = false;

void MoveCursorTo(QPoint global) {
  QWindow* top = TopWindowAt(global);
  const bool platform_agrees = top == QGuiApplication::topLevelAt(global);
  if (platform_agrees && !harness_tells) {
    // The platform's cursor moves and the window under it sees the move, as with a real pointer.
    QCursor::setPos(global);
    QCoreApplication::processEvents();
    entered_window = top;
  } else {
    // The platform would tell a window lying below (or one the pointer has left): its cursor
    // moves silently, and the windows hear of it as they would from a real pointer.
    PlatformPointerFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCursor::setPos(global);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filter);
    if (top) {
      // A move from one window's widget into another's leaves the one and enters the other;
      // only a pointer that is in no window yet needs to enter first.
      const QWidgetList windows = QApplication::topLevelWidgets();
      if (std::none_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return window->isVisible() && window->testAttribute(Qt::WA_UnderMouse);
          })) {
        const QPointF local = top->mapFromGlobal(QPointF(global));
        QEnterEvent enter(local, local, QPointF(global));
        QCoreApplication::sendEvent(top, &enter);
      }
      SendMove(top, global);
    } else if (entered_window) {
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(entered_window.data(), &leave);
    }
    entered_window = top;
    harness_tells = !platform_agrees;
  }
  // Outside every window only a widget holding the mouse grab still sees it.
  if (!top) {
    if (QWidget* grabber = QWidget::mouseGrabber()) {
      if (QWindow* window = grabber->window()->windowHandle()) SendMove(window, global);
    }
  }
}

// The window a press went to keeps the pointer until the release, as with an implicit grab.
QPointer<QWindow> pressed_window;

// The window that takes a press at the point: the one on top there; the widget's own window
// when no shown window holds the point.
QWindow* InputWindow(QWidget* widget, QPoint global) {
  if (QWindow* top = TopWindowAt(global)) return top;
  return widget->window()->windowHandle();
}

QPoint LocalIn(QWindow* window, QPoint global) { return window->mapFromGlobal(global); }

void PressAt(QWidget* widget, QPoint global) {
  if (QWindow* window = InputWindow(widget, global)) {
    pressed_window = window;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, LocalIn(window, global));
  }
}

void ReleaseAt(QWidget* widget, QPoint global) {
  QWindow* window = pressed_window ? pressed_window.data() : InputWindow(widget, global);
  pressed_window = nullptr;
  if (window) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, LocalIn(window, global));
}

enum class Gesture { Click, Hover, Press, Release };

void Perform(QWidget* widget, QPoint global, Gesture gesture) {
  // Like a hand on the mouse: it moves there first.
  MoveCursorTo(global);
  if (gesture == Gesture::Click || gesture == Gesture::Press) PressAt(widget, global);
  if (gesture == Gesture::Click || gesture == Gesture::Release) ReleaseAt(widget, global);
}

QPoint CentreOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

QPoint CentreOf(QWidget* widget, const KitRect& rect) {
  return widget->mapToGlobal(QPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

void UnitGesture(UnitRef unit, Gesture gesture) {
  Act([unit, gesture] {
    QWidget* widget = runtime_testing::UnitWidgetOf(unit);
    if (!widget) {
      ADD_FAILURE() << "no widget for unit " << (unit.unit ? unit.unit : "(window)");
      return;
    }
    Perform(widget, CentreOf(widget), gesture);
  });
}

void ControlGesture(Handle control, Gesture gesture) {
  Act([control, gesture] {
    const auto view = kit_testing::Inspect(control);
    QWidget* widget = view ? kit_testing::WindowWidget(view->window_id) : nullptr;
    if (!widget) {
      ADD_FAILURE() << "control " << control << " is not created on a window";
      return;
    }
    Perform(widget, CentreOf(widget, view->window_rect), gesture);
  });
}

QWidget* VisibleTopLevel(const std::function<bool(QWidget*)>& is_wanted) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && is_wanted(widget)) return widget;
  }
  return nullptr;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

namespace internal {
void TrackWindowStacking() {
  if (stacking) return;
  stacking = new WindowStacking;
  QCoreApplication::instance()->installEventFilter(stacking);
}
}  // namespace internal

// ---- time ----

void Driver::Advance(std::int64_t ms) { Clock().Advance(ms); }
void Driver::Settle() { Clock().Settle(); }
std::int64_t Driver::NowMs() const { return platform::ProgramClock().NowUs() / 1000; }

void Driver::OnUi(const std::function<void()>& call) {
  platform::RunOnUi(call);
  Settle();
}

// ---- designer windows and units ----

bool Driver::IsLoaded(FormId form) { return IsDesignerWindowLoaded(form); }
Text Driver::Caption(UnitRef unit) { return ReadTextProperty(unit, Property::Caption); }
int Driver::Read(UnitRef unit, Property property) { return ReadProperty(unit, property); }

bool Driver::IsShown(UnitRef unit) {
  return Query<bool>([unit] {
    QWidget* widget = runtime_testing::UnitWidgetOf(unit);
    if (!widget || !widget->isVisible() || widget->window()->isMinimized()) return false;
    return widget->isWindow() || !widget->visibleRegion().isEmpty();
  });
}

double Driver::Opacity(FormId form) {
  return Query<double>([form] { return runtime_testing::WindowAlpha(form); });
}

void Driver::ClickUnit(UnitRef unit) { UnitGesture(unit, Gesture::Click); }
void Driver::HoverUnit(UnitRef unit) { UnitGesture(unit, Gesture::Hover); }
void Driver::PressUnit(UnitRef unit) { UnitGesture(unit, Gesture::Press); }
void Driver::ReleaseUnit(UnitRef unit) { UnitGesture(unit, Gesture::Release); }

void Driver::MoveMouseAway() {
  Act([] {
    QRect all;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible()) all |= widget->frameGeometry();
    }
    MoveCursorTo(all.bottomRight() + QPoint(40, 40));
  });
}

// ---- toolkit controls ----

kit_testing::ControlView Driver::Control(Handle control) {
  return Query<kit_testing::ControlView>(
      [control] { return kit_testing::Inspect(control).value_or(kit_testing::ControlView{}); });
}

void Driver::Click(Handle control) { ControlGesture(control, Gesture::Click); }
void Driver::Hover(Handle control) { ControlGesture(control, Gesture::Hover); }
void Driver::Press(Handle control) { ControlGesture(control, Gesture::Press); }
void Driver::Release(Handle control) { ControlGesture(control, Gesture::Release); }

void Driver::ClickTitleButton(Handle kit_window_id, int code) {
  Act([kit_window_id, code] {
    const auto rect = kit_testing::TitleButtonRect(kit_window_id, code);
    QWidget* widget = kit_testing::WindowWidget(kit_window_id);
    if (!rect || !widget) {
      ADD_FAILURE() << "window " << kit_window_id << " has no title-bar button " << code;
      return;
    }
    Perform(widget, CentreOf(widget, *rect), Gesture::Click);
  });
}

void Driver::TypeText(Handle control, const Text& text) {
  Click(control);
  Act([control, text] {
    const auto view = kit_testing::Inspect(control);
    QWidget* widget = view ? kit_testing::WindowWidget(view->window_id) : nullptr;
    if (!widget) {
      ADD_FAILURE() << "control " << control << " is not created on a window";
      return;
    }
    for (const QChar character : platform::ToQString(text)) {
      const auto key = character.unicode() < 0x80
                           ? static_cast<Qt::Key>(character.toUpper().unicode())
                           : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Press, widget, key, QString(character), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, key, QString(character), Qt::NoModifier);
    }
  });
}

void Driver::ClickPopupItem(int n) {
  Act([n] {
    QWidget* popup = kit_testing::OpenPopup();
    const auto rect = kit_testing::PopupItemRect(n);
    if (!popup || !rect) {
      ADD_FAILURE() << "no open popup with an item " << n;
      return;
    }
    Perform(popup, CentreOf(popup, *rect), Gesture::Click);
  });
}

// ---- message boxes and dialogs ----

std::optional<MessageBoxView> Driver::MessageBox() {
  return Query<std::optional<MessageBoxView>>([]() -> std::optional<MessageBoxView> {
    if (!IsDesignerWindowLoaded(FormId::MessageBoxForm) || !MessageBoxKitWindow)
      return std::nullopt;
    MessageBoxView view;
    if (const auto window = kit_testing::InspectWindow(MessageBoxKitWindow->GetId())) {
      view.title = window->title;
    }
    if (const auto text = kit_testing::Inspect(MessageBoxLabels[2].GetId())) view.text = text->text;
    for (const std::size_t button : {std::size_t{1}, std::size_t{0}}) {
      if (const auto shown = kit_testing::Inspect(MessageBoxButtons[button].GetId())) {
        view.buttons.push_back(shown->text);
      }
    }
    view.style = MessageBoxStyle;
    return view;
  });
}

void Driver::AnswerMessageBox(int button) {
  const Handle id = Query<Handle>([button]() -> Handle {
    if (!IsDesignerWindowLoaded(FormId::MessageBoxForm) || !MessageBoxButtons) return 0;
    return MessageBoxButtons[button == 0 ? 0 : 1].GetId();
  });
  if (id == 0) {
    ADD_FAILURE() << "no message box with button " << button << " is open";
    return;
  }
  Click(id);
}

void Driver::CloseMessageBoxByTitleButton() {
  const Handle window = Query<Handle>([]() -> Handle {
    if (!IsDesignerWindowLoaded(FormId::MessageBoxForm) || !MessageBoxKitWindow) return 0;
    return MessageBoxKitWindow->GetId();
  });
  if (window == 0) {
    ADD_FAILURE() << "no message box is open";
    return;
  }
  ClickTitleButton(window, KitTitleClose);
}

std::optional<PlainMessageBoxView> Driver::PlainMessageBox() {
  return Query<std::optional<PlainMessageBoxView>>([]() -> std::optional<PlainMessageBoxView> {
    auto* box = qobject_cast<QMessageBox*>(VisibleTopLevel(
        [](QWidget* widget) { return qobject_cast<QMessageBox*>(widget) != nullptr; }));
    if (!box) return std::nullopt;
    return PlainMessageBoxView{platform::FromQString(box->text()),
                               platform::FromQString(box->windowTitle())};
  });
}

void Driver::AnswerPlainMessageBox() {
  const auto found = std::make_shared<std::atomic<bool>>(false);
  Act([found] {
    auto* box = qobject_cast<QMessageBox*>(VisibleTopLevel(
        [](QWidget* widget) { return qobject_cast<QMessageBox*>(widget) != nullptr; }));
    if (!box || box->buttons().isEmpty()) return;
    found->store(true);
    QAbstractButton* button = box->buttons().first();
    Perform(button, CentreOf(button), Gesture::Click);
  });
  if (!found->load()) ADD_FAILURE() << "no plain message box is open";
}

bool Driver::FileDialogOpen() {
  return Query<bool>([] {
    return VisibleTopLevel([](QWidget* widget) {
             return qobject_cast<QFileDialog*>(widget) != nullptr;
           }) != nullptr;
  });
}

void Driver::AnswerFileDialog(std::optional<Text> path) {
  const auto found = std::make_shared<std::atomic<bool>>(false);
  Act([found, path] {
    auto* dialog = qobject_cast<QFileDialog*>(VisibleTopLevel(
        [](QWidget* widget) { return qobject_cast<QFileDialog*>(widget) != nullptr; }));
    if (!dialog) return;
    found->store(true);
    if (!path) {
      dialog->reject();
      return;
    }
    // Typed into the dialog's file name box, then its accept button, as a user does.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      name->setText(platform::ToQString(*path));
    } else {
      dialog->selectFile(platform::ToQString(*path));
    }
    static_cast<QDialog*>(dialog)->accept();
  });
  if (!found->load()) ADD_FAILURE() << "no file dialog is open";
}

// ---- pictures ----

QImage Driver::Grab(FormId form) {
  return Query<QImage>([form] {
    QWidget* widget = runtime_testing::FormWidgetOf(form);
    return widget ? widget->grab().toImage() : QImage();
  });
}

::testing::AssertionResult Driver::MatchesScreenshot(FormId form, const std::string& file_name,
                                                     const std::vector<screenshots::Mask>& masks) {
  return screenshots::MatchesCommitted(Grab(form), file_name, masks);
}

// ---- outside effects ----

std::vector<std::vector<Text>> Driver::StartedPrograms() {
  const internal::Scenario& scenario = internal::Current();
  internal::WaitForStandins(scenario.root);
  std::vector<std::vector<Text>> started;
  std::vector<Text> record;
  for (const std::string& line : ReadLines(scenario.start_log)) {
    if (line.empty()) {
      if (!record.empty()) started.push_back(record);
      record.clear();
    } else {
      record.push_back(line);
    }
  }
  return started;
}

std::vector<Text> Driver::OpenedAddresses() {
  const internal::Scenario& scenario = internal::Current();
  internal::WaitForStandins(scenario.root);
  return ReadLines(scenario.open_log);
}

Text Driver::ProgramFolder() { return internal::Current().program_folder.string(); }
Text Driver::UserFolder() { return platform::UserDataFolder(); }

}  // namespace scenario
