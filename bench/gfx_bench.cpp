// What painting a dialog costs: text, frames and the PNG of a window. The first text of a process
// also opens its face, which is timed by the start-up script, not here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/gfx/Painter.h"
#include "platform/gfx/Png.h"

namespace {

using namespace vespra::gfx;

const TFontSpec kForm{"System", 13};

void DrawHintText(benchmark::State& state) {
  TFramebuffer fb(300, 40, colors::Face);
  TPainter p(fb);
  for (auto _ : state) p.PaintText({0, 0, 300, 40}, "Closes calendar and returns date", kForm, tfLeft);
}
BENCHMARK(DrawHintText);

void MeasureWrappedComment(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        MeasureText({"MS Sans Serif", 11}, "A comment that wraps over a few lines of its label", tfWordWrap, 100));
}
BENCHMARK(MeasureWrappedComment);

// The picker's frame work without its text: face, grid border, nine buttons.
void PaintPickerFrames(benchmark::State& state) {
  TFramebuffer fb(191, 160);
  TPainter p(fb);
  for (auto _ : state) {
    p.FillRect({0, 0, 191, 160}, colors::Face);
    p.SunkenBorder({0, 24, 193, 137});
    for (int i = 0; i < 4; ++i) p.ButtonFrame(TRect::Sized(i < 2 ? i * 24 : 96 + i * 24, 0, 25, 25), false, false);
    for (int i = 0; i < 3; ++i) p.ButtonFrame(TRect::Sized(i * 64, 136, 65, 25), false, i == 0);
    p.FocusRect({3, 139, 62, 158});
  }
}
BENCHMARK(PaintPickerFrames);

void WriteWindowPng(benchmark::State& state) {
  TFramebuffer fb(191, 160, colors::Face);
  std::string path = "/tmp/vespra_gfx_bench_" + std::to_string(::getpid()) + ".png";
  for (auto _ : state) WritePng(fb, path);
  std::remove(path.c_str());
}
BENCHMARK(WriteWindowPng);

}  // namespace

BENCHMARK_MAIN();
