// A long conversation must stay quick: adding a bubble and repainting the
// panel with 1,000 bubbles in it (goal: each under 5 ms).
#include <benchmark/benchmark.h>

#include "MyTaskPanel.h"
#include "ShippedResources.h"

#include <tav/user.h>

namespace {

constexpr int kBubbles = 1000;

tagMessage_Data* Message(int id) {
  const char16_t* texts[] = {u"See you at the station at eight", u"Καλημέρα, τα λέμε αύριο στο γραφείο",
                             u"好的，我们八点见。", u"Supercalifragilisticexpialidocious!"};
  auto* d = new tagMessage_Data;
  d->nID = id;
  d->nDirection = id % 2;
  d->strDisplayName = u"Anna";
  d->strMessage = texts[id % 4];
  d->time = COleDateTime(2026, 12, 31, id % 24, id % 60, 0);
  return d;
}

struct Panel {
  Panel() {
    resources.Load();
    panel.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 252, 280), nullptr, 0);
    chatpanel::SetUpPanel(panel);
    panel.SetAnimation(0);
  }
  ~Panel() { panel.DestroyWindow(); }
  tavtest::ShippedResources resources;
  CMyTaskPanel panel;
};

// The time of each of 1,000 bubbles added to one panel, the last ones with
// 999 before them.
void BM_AddThousandBubbles(benchmark::State& state) {
  for (auto _ : state) {
    Panel p;
    for (int i = 1; i <= kBubbles; ++i) chatpanel::AddBubble(p.panel, Message(i));
    benchmark::DoNotOptimize(p.panel.GetContentHeight());
  }
  // Seconds per bubble.
  state.counters["per_bubble"] =
      benchmark::Counter(kBubbles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddThousandBubbles)->Unit(benchmark::kMillisecond)->Iterations(3);

// One bubble more and the repaint of the panel that shows it, with 1,000 in it.
void BM_AddAndRepaintAtThousand(benchmark::State& state) {
  Panel p;
  for (int i = 1; i <= kBubbles; ++i) chatpanel::AddBubble(p.panel, Message(i));
  int id = kBubbles;
  for (auto _ : state) {
    chatpanel::AddBubble(p.panel, Message(++id));
    p.panel.RedrawWindow();
    p.panel.UpdateWindow();
  }
}
BENCHMARK(BM_AddAndRepaintAtThousand)->Unit(benchmark::kMillisecond);

// The repaint alone.
void BM_RepaintAtThousand(benchmark::State& state) {
  Panel p;
  for (int i = 1; i <= kBubbles; ++i) chatpanel::AddBubble(p.panel, Message(i));
  for (auto _ : state) {
    p.panel.RedrawWindow();
    p.panel.UpdateWindow();
  }
}
BENCHMARK(BM_RepaintAtThousand)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
