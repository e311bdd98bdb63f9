// What the "Empfang" panel costs the program, as "cpu_percent" of one core
// at ten updates a second: each update is one tuning message from the
// recorded stream of the tests, read and shown, and the panel painted
// whole (at two sizes), as a screen repaints it. Offscreen by default; under
// a virtual X display with QT_QPA_PLATFORM=xcb the same.
//  - BM_PanelUpdate: the message shown and the panel painted;
//  - BM_PanelPaintOnly, the peer: the same painting without a new message
//    (labels and bars as they were, the waterfall not moved on).
//
//   bench_reception_panel --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/views/reception_panel.h"
#include "converter/status_message.h"
#include "converter/tuning_messages.h"

namespace {

std::vector<korva::status::Message> Recorded() {
  std::ifstream in(KORVA_SOURCE_DIR "/tests/data/tuning-m1-start.status");
  std::vector<korva::status::Message> messages;
  for (std::string line; std::getline(in, line);) {
    const auto message = korva::status::Parse(line);
    if (message && message->kind == korva::status::kTuningKind) messages.push_back(*message);
  }
  return messages;
}

// Ten updates a second: a share of one core of 100 * 10 * (time of one).
void CpuPercentAtTenASecond(benchmark::State& state) {
  state.counters["cpu_percent"] =
      benchmark::Counter(0.001, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Panel(benchmark::State& state, bool new_message) {
  const auto messages = Recorded();
  korva::ui::ReceptionPanel panel;
  panel.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  panel.ShowReceiving(true);
  panel.show();
  QImage screen(panel.size(), QImage::Format_RGB32);
  std::size_t next = 0;
  panel.ShowTuning(korva::status::TuningFrom(messages[next++]));
  for (auto _ : state) {
    if (new_message) {
      panel.ShowTuning(korva::status::TuningFrom(messages[next]));
      next = (next + 1) % messages.size();
    }
    QPainter painter(&screen);
    panel.render(&painter);
  }
  CpuPercentAtTenASecond(state);
}

void BM_PanelUpdate(benchmark::State& state) { Panel(state, true); }
void BM_PanelPaintOnly(benchmark::State& state) { Panel(state, false); }

BENCHMARK(BM_PanelUpdate)->Args({480, 320})->Args({1200, 500})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaintOnly)->Args({480, 320})->Args({1200, 500})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
