// Window messages per second: posted and pumped, sent as a direct call on the
// same thread, and sent to or posted to a window of another thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "windows.h"

namespace {

// Measures how many window messages per second reach one window procedure, which counts each ping
// and answers it. Two benchmarks create the window on their own thread and pump or call it there.
// The other two build a Receiver, whose thread creates the window and runs the message loop until
// the stop message ends it. The count is shared and never reset, so a waiting benchmark compares
// it with a target taken from its current value.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;

std::atomic<long> g_received{0};

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kPing) {
    g_received.fetch_add(1, std::memory_order_relaxed);
    return static_cast<LRESULT>(w + 1);
  }
  return DefWindowProcW(h, m, w, l);
}

HWND MakeWindow() {
  // The static initializer runs once per process, even when two threads come here together, so the
  // class is registered a single time.
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"BenchMessages";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"BenchMessages", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A window on its own thread that pumps until told to stop.
struct Receiver {
  std::thread thread;
  std::atomic<HWND> hwnd{nullptr};
  Receiver() {
    thread = std::thread([this] {
      HWND h = MakeWindow();
      // Storing the handle releases the constructor's wait. The window has to be created on this
      // thread, because its messages are delivered to the queue of the thread that made it.
      hwnd = h;
      MSG m;
      while (GetMessageW(&m, nullptr, 0, 0)) {
        if (m.message == kStop) break;
        DispatchMessageW(&m);
      }
      DestroyWindow(h);
    });
    while (!hwnd.load()) std::this_thread::yield();
  }
  ~Receiver() {
    // Posted behind pings already queued, so those are dispatched before the loop breaks.
    PostMessageW(hwnd.load(), kStop, 0, 0);
    thread.join();
  }
};

void BM_PostAndPumpSameThread(benchmark::State& state) {
  HWND h = MakeWindow();
  const int batch = static_cast<int>(state.range(0));
  MSG m;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) PostMessageW(h, kPing, static_cast<WPARAM>(i), 0);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  state.SetItemsProcessed(state.iterations() * batch);
  DestroyWindow(h);
}
BENCHMARK(BM_PostAndPumpSameThread)->Arg(1)->Arg(100);

void BM_SendSameThread(benchmark::State& state) {
  HWND h = MakeWindow();
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(h, kPing, ++i, 0));
  state.SetItemsProcessed(state.iterations());
  DestroyWindow(h);
}
BENCHMARK(BM_SendSameThread);

void BM_SendAcrossThreads(benchmark::State& state) {
  Receiver r;
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(r.hwnd.load(), kPing, ++i, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

void BM_PostAcrossThreads(benchmark::State& state) {
  Receiver r;
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Read before posting: with 300 received and a batch of 100 the target is 400. Read
    // afterwards, it could include pings already handled, and the wait would not end.
    long target = g_received.load() + batch;
    for (int i = 0; i < batch; ++i) PostMessageW(r.hwnd.load(), kPing, static_cast<WPARAM>(i), 0);
    // Counted once the receiver has handled them all.
    while (g_received.load(std::memory_order_relaxed) < target) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAcrossThreads)->Arg(1)->Arg(100)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
