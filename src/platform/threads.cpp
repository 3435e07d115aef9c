#include "platform/threads.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include "platform/handles.h"
#include "platform/scheduler.h"
#include "platform/thread_activity.h"
#include "platform/thread_start.h"

namespace platform {
namespace detail {
namespace {

thread_local Handle current_thread = 0;

QEvent::Type TaskEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Lives on the UI thread; each task event runs the oldest queued task.
class Dispatcher : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != TaskEventType()) return QObject::event(event);
    Scheduler& s = TheScheduler();
    std::function<void()> task;
    {
      std::lock_guard lock(s.mutex);
      if (s.tasks.empty()) return true;
      task = std::move(s.tasks.front());
      s.tasks.pop_front();
      // A task may run a nested loop. Under the glib event dispatcher such a loop would sleep
      // through events posted before this one was delivered; waking it makes it look again.
      if (s.ui_events) s.ui_events->wakeUp();
    }
    task();
    return true;
  }
};

}  // namespace

Scheduler& TheScheduler() {
  static Scheduler* scheduler = new Scheduler;
  return *scheduler;
}

std::atomic<ThreadActivityObserver*> activity_observer{nullptr};

void EnqueueUiTask(std::function<void()> task, bool is_activity, Handle blocked) {
  Scheduler& s = TheScheduler();
  std::lock_guard lock(s.mutex);
  // Once the application is gone nothing runs on the UI thread any more: the call is dropped
  // and a worker waiting for it waits until the process ends.
  if (!s.dispatcher) return;
  s.tasks.push_back(std::move(task));
  if (ThreadActivityObserver* observer = ActivityObserver()) {
    if (blocked) observer->StateChanged(blocked, ThreadState::BlockedOnUi);
    if (is_activity) observer->UiActivity();
  }
  // A plain QEvent: the task itself travels through our own locked queue. Posted under the
  // lock so that it never races the application's destruction.
  QCoreApplication::postEvent(s.dispatcher, new QEvent(TaskEventType()));
}

}  // namespace detail

using detail::Scheduler;
using detail::TheScheduler;

void SetThreadActivityObserver(ThreadActivityObserver* observer) {
  detail::activity_observer.store(observer, std::memory_order_release);
}

Handle CurrentThreadHandle() { return detail::current_thread; }

void StartUiDispatcher() {
  Scheduler& s = TheScheduler();
  detail::TaskEventType();
  auto* dispatcher = new detail::Dispatcher;  // deliberately never deleted
  // Threads may outlive the application object (a test's main returns): from its destruction
  // on, nothing is posted and its event dispatcher is not woken.
  qAddPostRoutine([] {
    Scheduler& scheduler = TheScheduler();
    std::lock_guard lock(scheduler.mutex);
    scheduler.dispatcher = nullptr;
    scheduler.ui_events = nullptr;
  });
  std::lock_guard lock(s.mutex);
  s.dispatcher = dispatcher;
  s.ui_events = QThread::currentThread()->eventDispatcher();
  s.ui_thread = std::this_thread::get_id();
  s.started = true;
}

bool IsUiThread() {
  Scheduler& s = TheScheduler();
  std::lock_guard lock(s.mutex);
  return s.started && s.ui_thread == std::this_thread::get_id();
}

void RunOnUi(const std::function<void()>& call) {
  Scheduler& s = TheScheduler();
  bool direct;
  {
    std::lock_guard lock(s.mutex);
    // Before the UI thread exists there is only the starting thread.
    direct = !s.started || s.ui_thread == std::this_thread::get_id();
  }
  if (direct) {
    call();
    return;
  }
  const Handle thread = detail::current_thread;
  bool done = false;
  detail::EnqueueUiTask(
      [&s, &call, &done, thread] {
        call();
        std::lock_guard lock(s.mutex);
        done = true;
        s.changed.notify_all();
        if (ThreadActivityObserver* observer = detail::ActivityObserver()) {
          if (thread) observer->StateChanged(thread, ThreadState::Running);
          observer->UiActivity();
        }
      },
      true, thread);
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [&] { return done; });
}

void PostToUi(std::function<void()> call) {
  Scheduler& s = TheScheduler();
  bool started;
  {
    std::lock_guard lock(s.mutex);
    started = s.started;
  }
  if (!started) {
    call();
    return;
  }
  detail::EnqueueUiTask(std::move(call));
}

Handle StartThread(std::function<void()> routine) {
  Scheduler& s = TheScheduler();
  const Handle handle = NewHandle();
  if (ThreadActivityObserver* observer = detail::ActivityObserver()) {
    std::lock_guard lock(s.mutex);
    observer->ThreadStarted(handle);
  }
  std::thread thread = TryStartThread([&s, handle, routine = std::move(routine)] {
    detail::current_thread = handle;
    routine();
    detail::current_thread = 0;
    if (ThreadActivityObserver* observer = detail::ActivityObserver()) {
      std::lock_guard lock(s.mutex);
      observer->ThreadFinished(handle);
    }
  });
  if (!thread.joinable()) {
    // The routine never runs: the thread is over as soon as it was asked for.
    if (ThreadActivityObserver* observer = detail::ActivityObserver()) {
      std::lock_guard lock(s.mutex);
      observer->ThreadFinished(handle);
    }
    return 0;
  }
  thread.detach();
  return handle;
}

void ReleaseThreadHandle(Handle) {
  // The thread runs on detached; its record goes when it finishes.
}

void WaitForCondition(const std::function<bool()>& done) {
  Scheduler& s = TheScheduler();
  if (IsUiThread()) {
    if (done()) return;
    QEventLoop loop;
    detail::UiWaiter waiter{&done, &loop};
    s.ui_waiters.push_back(&waiter);
    loop.exec();
    std::erase(s.ui_waiters, &waiter);
    return;
  }
  const Handle thread = detail::current_thread;
  std::unique_lock lock(s.mutex);
  for (;;) {
    const std::uint64_t generation = s.wake_generation;
    lock.unlock();
    const bool finished = done();
    lock.lock();
    if (finished) return;
    if (generation != s.wake_generation) continue;
    if (ThreadActivityObserver* observer = detail::ActivityObserver(); observer && thread)
      observer->StateChanged(thread, ThreadState::Waiting);
    s.changed.wait(lock, [&] { return generation != s.wake_generation; });
  }
}

void WakeWaiters() {
  Scheduler& s = TheScheduler();
  bool started;
  {
    std::lock_guard lock(s.mutex);
    ++s.wake_generation;
    s.changed.notify_all();
    // The waker marks the waiters running, so a settling clock waits for them to look again.
    if (ThreadActivityObserver* observer = detail::ActivityObserver()) observer->WaitersWoken();
    started = s.started;
  }
  if (!started) return;
  detail::EnqueueUiTask([&s] {
    const std::vector<detail::UiWaiter*> waiters = s.ui_waiters;
    for (detail::UiWaiter* waiter : waiters) {
      if ((*waiter->done)()) waiter->loop->quit();
    }
  });
}

}  // namespace platform
