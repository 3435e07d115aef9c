// The toolkit's painting cost.
//  - BM_FullRepaint: a 720 x 480 window with a background picture and 60 controls of every
//    kind, repainted whole into its ARGB image.
//  - BM_PlainFill: the same image filled with one colour, the floor a repaint is measured against.
//  - BM_ButtonHoverRepaint: one button's rectangle repainted, as a hover does.
//  - BM_BorderResizeDrag: a border drag of 10 steps, each 2 pixels larger and repainted whole,
//    its body made again, from a window that holds its background's file bytes only (as an idle
//    one does); `decodes_per_drag` counts the steps that had to decode the picture.
//  - BM_IdleWindowCpu: CPU time (getrusage) the process spends over 10 s of real time while the
//    window is shown and nothing animates; an idle window should cost none.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/internal/window_impl.h"
#include "platform/handles.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "resources/embedded_files.h"

namespace {

Bytes ReadProgramFile(const char* relative) {
  QFile file(QString::fromUtf8(platform::ProgramFolder() + relative));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

// A shown window with 60 controls.
struct Scene {
  QWidget* form = new QWidget();
  KitWindow window;
  std::vector<std::unique_ptr<KitControl>> controls;

  Scene() {
    KitInitialize();
    KitLoadSkin(EmbeddedToBytes(TAMBLIX_EMBEDDED_BYTES(embedded_skin_db)));
    form->setGeometry(50, 50, 720, 480);
    const Handle handle = platform::RegisterObject(form);
    window.Create(handle, KitMakeTextStyle(0x1020), MakeWideText("Tamblix高音质智能编曲客户端V5.1"),
                  std::nullopt, 0x16F, true, KitImageFromBytes(ReadProgramFile("/image/bkg1.jpg")),
                  1);
    const Handle w = window.GetId();
    const KitImage icon = KitImageFromBytes(ReadProgramFile("/image/干声导入_正常.png"), 40, 40);
    for (int i = 0; i < 60; ++i) {
      const int x = 10 + (i % 6) * 118, y = 40 + (i / 6) * 43;
      const KitRect r = KitMakeRect(x, y, 110, 36);
      switch (i % 6) {
        case 0: {
          auto c = std::make_unique<KitLabel>();
          c->Create(w, r, MakeWideText("当前选择风格：古风"), 1, std::nullopt);
          controls.push_back(std::move(c));
          break;
        }
        case 1: {
          auto c = std::make_unique<KitButton>();
          c->Create(w, r, MakeWideText("流行说唱"), std::nullopt);
          controls.push_back(std::move(c));
          break;
        }
        case 2: {
          auto c = std::make_unique<KitImageButton>();
          c->Create(w, r, icon, icon, icon, MakeWideText("干声导入"), std::nullopt, 6);
          controls.push_back(std::move(c));
          break;
        }
        case 3: {
          auto c = std::make_unique<KitCheckBox>();
          c->Create(w, r, MakeWideText("母带处理"), KitMakeTextStyle(0x1220),
                    i % 12 == 3 ? OptInt(1) : std::nullopt);
          controls.push_back(std::move(c));
          break;
        }
        case 4: {
          auto c = std::make_unique<KitSwitch>();
          c->Create(w, r, std::nullopt, std::nullopt, i % 12 == 4, 1);
          controls.push_back(std::move(c));
          break;
        }
        default: {
          auto c = std::make_unique<KitProgressBar>();
          c->Create(w, r, 100, 0, i, MakeWideText("进度"), 1, std::nullopt, 0xFF7BA5EF, 0xFF6A8ECD,
                    0x96FFFFFF, 0x96808080, std::nullopt);
          controls.push_back(std::move(c));
          break;
        }
      }
    }
    window.Visible(true);
    QCoreApplication::processEvents();
  }
  ~Scene() {
    window.Release();
    delete form;
  }
  std::shared_ptr<kit::Window> Live() const { return kit::FindWindow(window.GetId()); }
};

void BM_FullRepaint(benchmark::State& state) {
  Scene scene;
  auto live = scene.Live();
  live->Render();
  for (auto _ : state) {
    live->InvalidateAll();
    benchmark::DoNotOptimize(live->Render().constBits());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_PlainFill(benchmark::State& state) {
  QImage image(720, 480, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(30, 50, 100));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_ButtonHoverRepaint(benchmark::State& state) {
  Scene scene;
  auto live = scene.Live();
  live->Render();
  const auto button = kit::FindControl(scene.controls[1]->GetId());
  for (auto _ : state) {
    button->hovered = !button->hovered;
    button->StateChanged();
    benchmark::DoNotOptimize(live->Render().constBits());
  }
}
BENCHMARK(BM_ButtonHoverRepaint)->Unit(benchmark::kMicrosecond);

void BM_BorderResizeDrag(benchmark::State& state) {
  Scene scene;
  auto live = scene.Live();
  live->Render();
  int decodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    live->background.LetGoOfPicture();  // as an idle window holds it: the file's bytes only
    state.ResumeTiming();
    for (int step = 1; step <= 10; ++step) {
      if (live->background.image.isNull()) ++decodes;  // this step's body decodes it again
      scene.form->resize(720 + 2 * step, 480 + 2 * step);
      benchmark::DoNotOptimize(live->Render().constBits());
    }
  }
  state.counters["decodes_per_drag"] =
      static_cast<double>(decodes) / std::max<benchmark::IterationCount>(state.iterations(), 1);
}
BENCHMARK(BM_BorderResizeDrag)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The event loop alone for `ms` of real time: one timer ends it.
void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void BM_IdleWindowCpu(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    RunLoopFor(1000);  // the show animation
    const double before = CpuSeconds();
    RunLoopFor(10'000);
    state.counters["cpu_s_per_10s"] = CpuSeconds() - before;
  }
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::StartUiDispatcher();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(nullptr);
  _exit(0);
}
