// The capture window's recording path.
//  - BM_RealCaptureFifteenSeconds: the window open for its 15 s on the audio server PULSE_SERVER
//    names (scripts/pulse-test-server); buffers expected at one per 16 ms of real time from the
//    first buffer to the close against those that came back, the time to the first buffer, and
//    bytes dropped for want of a queued buffer.
//  - BM_FullBufferToPointsDrawn: from the last byte of a buffer to its 256 points drawn on the
//    board (fake device; the callback thread wakes, re-queues and draws); median and 99th
//    percentile.
//  - BM_PlotOneBuffer: the 256 points alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/program_lifetime.h"
#include "app/program_registration.h"
#include "capture/capture_routines.h"
#include "capture/capture_window.h"
#include "kit/kit.h"
#include "platform/wave_in_device.h"
#include "platform/wave_in_fake.h"
#include "resources/program_layouts.h"
#include "runtime/app_host.h"
#include "runtime/designer_runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

Bytes SineBuffer() {
  Bytes buffer(512);
  for (int n = 0; n < 256; ++n) {
    const auto sample =
        static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * n / 16000));
    buffer[2 * n] = static_cast<std::uint8_t>(sample & 0xFF);
    buffer[2 * n + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
  }
  return buffer;
}

void BM_RealCaptureFifteenSeconds(benchmark::State& state) {
  if (std::getenv("PULSE_SERVER") == nullptr) {
    state.SkipWithError("PULSE_SERVER is not set (scripts/pulse-test-server start)");
    return;
  }
  platform::UseWaveInDevice(nullptr);
  for (auto _ : state) {
    const auto before = platform::WaveInCountersNow();
    const auto start = Clock::now();
    Clock::time_point first = start;
    std::thread watcher([&] {
      platform::WaitForWaveInData(before.data_notifications + 1, std::chrono::seconds(20));
      first = Clock::now();
    });
    LoadDesignerWindow(FormId::CaptureForm, true);  // returns when the window closes itself
    const auto end = Clock::now();
    watcher.join();
    const auto after = platform::WaveInCountersNow();
    // The last buffer came back from the stop, partly filled.
    const double buffers =
        static_cast<double>(after.data_notifications - before.data_notifications);
    const double recording_ms = std::chrono::duration<double, std::milli>(end - first).count();
    const double expected = 1 + recording_ms / 16.0;
    state.counters["first_buffer_ms"] =
        std::chrono::duration<double, std::milli>(first - start).count();
    state.counters["recording_ms"] = recording_ms;
    state.counters["buffers"] = buffers;
    state.counters["expected"] = expected;
    state.counters["lost"] = std::max(0.0, expected - buffers);
    state.counters["overflowed_bytes"] =
        static_cast<double>(after.bytes_overflowed - before.bytes_overflowed);
  }
}
BENCHMARK(BM_RealCaptureFifteenSeconds)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FullBufferToPointsDrawn(benchmark::State& state) {
  auto fake = std::make_shared<platform::FakeWaveInDevice>();
  platform::UseWaveInDevice(fake);
  LoadDesignerWindow(FormId::CaptureForm, false);
  const Bytes buffer = SineBuffer();
  const Bytes head(buffer.begin(), buffer.end() - 1);
  const Bytes last(buffer.end() - 1, buffer.end());
  std::vector<double> latencies;
  for (auto _ : state) {
    state.PauseTiming();
    fake->Feed(head);
    state.ResumeTiming();
    const auto start = Clock::now();
    fake->Feed(last);
    platform::WaitForWaveInCallbacks();
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.PauseTiming();
    ProcessPendingEvents();  // the board's repaints
    state.ResumeTiming();
  }
  CloseDesignerWindow(FormId::CaptureForm);
  platform::UseWaveInDevice(nullptr);
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    state.counters["p50_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_us"] = latencies.back();
  }
}
BENCHMARK(BM_FullBufferToPointsDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlotOneBuffer(benchmark::State& state) {
  auto fake = std::make_shared<platform::FakeWaveInDevice>();
  platform::UseWaveInDevice(fake);
  LoadDesignerWindow(FormId::CaptureForm, false);  // recording, but nothing is fed
  const Bytes buffer = SineBuffer();
  for (auto _ : state) {
    PlotCaptureBuffer(buffer.data());
    state.PauseTiming();
    ProcessPendingEvents();
    state.ResumeTiming();
  }
  CloseDesignerWindow(FormId::CaptureForm);
  platform::UseWaveInDevice(nullptr);
}
BENCHMARK(BM_PlotOneBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  runtime::StartApplication(argc, argv);
  CreateProgramObjects();
  KitInitialize();
  RegisterProgramLayouts();
  RegisterCaptureRoutines();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  // Each opening's closing thread may still be waiting on the clock: end without destructors.
  std::_Exit(0);
}
