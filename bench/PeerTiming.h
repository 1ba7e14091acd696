// Side-by-side timing of the project's way of doing something and the plain
// library's way of doing the same, in one benchmark: each iteration runs a
// batch of one side, then a batch of the other, so that both see the same
// machine at the same moment. The counters give each side's time per
// operation and their ratio (ours / peer: below 1 is faster than the peer).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace tavbench {

template <class Ours, class Peer>
void SideBySide(benchmark::State& state, int batch, Ours&& ours, Peer&& peer) {
  using Clock = std::chrono::steady_clock;
  Clock::duration a{}, b{};
  int64_t runs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) ours();
    auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) peer();
    auto t2 = Clock::now();
    a += t1 - t0;
    b += t2 - t1;
    runs += batch;
  }
  if (runs == 0) return;
  double ua = std::chrono::duration<double, std::micro>(a).count() / static_cast<double>(runs);
  double ub = std::chrono::duration<double, std::micro>(b).count() / static_cast<double>(runs);
  state.counters["ours_us"] = ua;
  state.counters["peer_us"] = ub;
  state.counters["ratio"] = ub > 0 ? ua / ub : 0;
}

}  // namespace tavbench
