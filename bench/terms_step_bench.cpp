// What one step of the terms window's animations costs the worker thread that makes it: the
// window loaded as the program loads it, its units moved from a worker while the UI thread runs
// its event loop and repaints what moved.
//  - BM_SlideStep/0: the six sliding controls each read and written in a call of its own on the
//    UI thread (12 round trips); /1: the same reads and writes in one call.
//  - BM_WindowGrowStep/0 and /1: the window's height and the panel's top, the same two ways.
// The steps follow each other without a pause, so a step's time includes waiting for the UI
// thread to finish the repaint of the one before: it is the shortest period the steps keep.
// Run under an X server (QT_QPA_PLATFORM=xcb) for what the screen costs; offscreen otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "app/program.h"
#include "platform/threads.h"
#include "runtime/app_host.h"
#include "runtime/designer_runtime.h"

namespace {

constexpr UnitRef kWindow{FormId::TermsForm};
constexpr UnitRef kPanel{FormId::TermsForm, "图片框2"};
constexpr UnitRef kSliding[] = {{FormId::TermsForm, "标签3"},  {FormId::TermsForm, "标签5"},
                                {FormId::TermsForm, "图形按钮2"}, {FormId::TermsForm, "图形按钮1"},
                                {FormId::TermsForm, "标签1"},  {FormId::TermsForm, "超级链接框1"}};

void MoveBy(UnitRef unit, Property property, int delta) {
  WriteProperty(unit, property, ReadProperty(unit, property) + delta);
}

// Runs the event loop for `ms` of real time.
void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs `step(i)` on a worker for every iteration, timing each, while this (the UI) thread runs
// its event loop.
void OnWorker(benchmark::State& state, const std::function<void(int)>& step) {
  std::atomic<bool> done{false};
  QEventLoop loop;
  platform::StartThread([&] {
    int i = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      step(++i);
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    done = true;
    platform::PostToUi([&loop] { loop.quit(); });
  });
  if (!done) loop.exec();
  RunLoopFor(50);  // the last repaint
}

void BM_SlideStep(benchmark::State& state) {
  const bool one_call = state.range(0) != 0;
  OnWorker(state, [one_call](int i) {
    const int d = i % 2 ? 16 : -16;  // to and fro
    const auto moves = [d] {
      for (UnitRef unit : kSliding) MoveBy(unit, Property::Left, -d);
    };
    if (one_call) {
      platform::RunOnUi(moves);
    } else {
      moves();
    }
  });
}
BENCHMARK(BM_SlideStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WindowGrowStep(benchmark::State& state) {
  const bool one_call = state.range(0) != 0;
  OnWorker(state, [one_call](int i) {
    const int d = i % 2 ? 10 : -10;
    const auto moves = [d] {
      MoveBy(kWindow, Property::Height, d);
      MoveBy(kPanel, Property::Top, d);
    };
    if (one_call) {
      platform::RunOnUi(moves);
    } else {
      moves();
    }
  });
}
BENCHMARK(BM_WindowGrowStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  runtime::StartApplication(argc, argv);
  SetUpProgram();
  LoadDesignerWindow(FormId::TermsForm);
  WriteProperty(kPanel, Property::Height, 100);  // the panel open, as the window grows it
  RunLoopFor(1000);                              // the slide-in is over
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(nullptr);
  _exit(0);
}
