// What the benchmarks of the skinned windows share: the shipped skin loaded
// once for the whole program with the dialogs' fades not waiting, the timing
// of a window's opening (closed again outside the timing) and a window kept
// open across the iterations of one benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include "BaseDialog.h"
#include "ShippedResources.h"

#include <tav/user.h>

namespace tavbench {

// Loads Resource.dll as the resource handle once; it stays loaded.
inline void UseShippedSkin() {
  static tavtest::ShippedResources* pack = [] {
    auto* p = new tavtest::ShippedResources;
    p->Load();
    CBaseDialog::SetFadeSleep([](DWORD) {});
    return p;
  }();
  (void)pack;
}

template <class Frame>
void CloseWindow(Frame* frame) {
  frame->DestroyWindow();
  tav::PumpPendingMessages();
}

// Times open() until shown(frame) holds for the window it made; the window
// is closed outside the timing. A window that does not open or show stops
// the benchmark with failure as its error.
template <class Open, class Shown>
void TimeOpening(benchmark::State& state, Open open, Shown shown, const char* failure) {
  for (auto _ : state) {
    auto* frame = open();
    if (!frame || !shown(*frame)) {
      state.SkipWithError(failure);
      break;
    }
    state.PauseTiming();
    CloseWindow(frame);
    state.ResumeTiming();
  }
}

// Opens one window with open() and runs each iteration as step(frame); the
// window is closed after the last one.
template <class Open, class Step>
void WithOpenWindow(benchmark::State& state, Open open, Step step) {
  auto* frame = open();
  if (!frame) {
    state.SkipWithError("the window did not open");
    return;
  }
  for (auto _ : state) step(*frame);
  CloseWindow(frame);
}

}  // namespace tavbench
