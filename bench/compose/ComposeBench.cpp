// The text board recounts the whole message after every change: at the
// limit a keystroke and a long paste must stay well under 5 ms.
#include <benchmark/benchmark.h>

#include "MessageBoardContainer.h"
#include "ShippedResources.h"
#include "SmsLengthRules.h"

namespace {

class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr); }
  ~Host() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
};

tavtest::ShippedResources& Pack() {
  static tavtest::ShippedResources* pack = [] {
    auto* p = new tavtest::ShippedResources;
    p->Load();
    return p;
  }();
  return *pack;
}

CString Letters(int n, const char16_t* extra = nullptr) {
  CString s;
  for (int i = 0; i < n; ++i) s += (WCHAR)(u'a' + i % 26);
  if (extra)
    for (int i = 150; i < s.GetLength(); i += 151) s.SetAt(i, extra[0]);
  return s;
}

// One character typed into a text one below the limit, then taken back:
// two recounts of a text at the limit, with double characters throughout.
void BM_KeystrokeAtTheLimit(benchmark::State& state) {
  Pack();
  Host host;
  CMessageBoardContainer board;
  board.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, 5037);
  board.SetMessageText(Letters(2300, u"{"));
  const int n = board.GetEditor().GetWindowTextLength();
  board.GetEditor().SetWindowText(Letters(2300, u"{").Left(n - 1));
  CEdit& editor = board.GetEditor();
  for (auto _ : state) {
    editor.SetSel(n - 1, n - 1);
    editor.SendMessage(WM_CHAR, u'x', 0);
    editor.SendMessage(WM_CHAR, VK_BACK, 0);
  }
  state.counters["count"] = board.GetLastCount();
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeAtTheLimit)->Unit(benchmark::kMillisecond);

// A 10,000-character paste into a full board: counted, cut back to 15
// parts and counted again.
void BM_PasteOfTenThousand(benchmark::State& state) {
  Pack();
  Host host;
  CMessageBoardContainer board;
  board.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, 5037);
  const CString paste = Letters(10000, u"[");
  for (auto _ : state) board.GetEditor().SetWindowText(paste);
  state.counters["kept"] = board.GetEditor().GetWindowTextLength();
}
BENCHMARK(BM_PasteOfTenThousand)->Unit(benchmark::kMillisecond);

// The rules alone on the pasted text.
void BM_MeasureTenThousand(benchmark::State& state) {
  const CString paste = Letters(10000, u"[");
  for (auto _ : state) {
    benchmark::DoNotOptimize(smslength::Measure(paste));
    benchmark::DoNotOptimize(smslength::FittingPrefix(paste));
  }
}
BENCHMARK(BM_MeasureTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
