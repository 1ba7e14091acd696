// A storm of incoming messages: the modem simulator holds back the reports
// of N delivered messages and then lets them go at once; the UI thread reads
// each ("AT+CMGR"), decodes and files it into the database and deletes it
// from the modem's store ("AT+CMGD"). Reports the messages filed per second
// and the longest stall of the UI thread, measured as the longest gap
// between two ticks of a 1 ms timer on that thread while the storm runs.
#include <benchmark/benchmark.h>

#include <afxwin.h>

#include <GlobalFunction.h>
#include <MessageTable.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../BuildRoot.h"
#include "ATConnectionAdapter.h"
#include "IncomingSms.h"
#include "ModemSimHarness.h"
#include "SmsPdus.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

// Files straight into the engine, as the main view does.
class Host : public ISmsHost {
 public:
  // Borrowed pointers: the benchmark sets both before it hands this host to the receiver, and
  // nothing here frees them.
  ATConnectionAdapter* at = nullptr;
  CSQLEngine* engine = nullptr;
  ATConnectionAdapter* At() override { return at; }
  CSQLEngine* Engine() override { return engine; }
  int IsStartProcessing() override { return 0; }
  int RouteToChat(CMessageItem&) override { return 0; }
  // A refused insert gives -1, a filed message 0. The storm loop polls the engine's current list,
  // which is refreshed here after every insert, so that refresh is part of the measured time.
  LRESULT SaveMessage(CMessageItem& item) override {
    if (!engine->InsertNewMessageItem(item, 1)) return -1;
    engine->RefreshCurrentItemList(0);
    return 0;
  }
  void RemoveMessage(CMessageItem& item) override {
    CMessageItemList list;
    list.AddTail(item);
    engine->RemoveMessageItemList(list);
  }
  void RefreshSmsWindow() override {}
  void Announce(const CMessageItem&, bool) override {}
  int SpamFiltering() override { return 0; }
};

// Null outside a storm. The window procedure tests it before it passes a notification on.
CIncomingSms* g_sms = nullptr;
Clock::time_point g_lastTick;
Clock::duration g_longestGap{};
bool g_measuring = false;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_AT_SMS_NOTIFICATION) {
    // The text is taken out of wParam before g_sms is looked at, so a notification that arrives
    // with no receiver set is still consumed and answered with 1.
    auto text = TakeHeapString(wParam);
    if (g_sms && text) g_sms->OnSmsNotification(*text, (int)lParam);
    return 1;
  }
  if (message == WM_TIMER) {
    auto now = Clock::now();
    // A gap counts once the tick that ends it is handled: ticks at 10, 11 and 61 ms give a longest
    // gap of 50 ms.
    if (g_measuring) g_longestGap = std::max(g_longestGap, now - g_lastTick);
    g_lastTick = now;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Empties the queue, then sleeps until new input or for 1 ms at most, so the waiting loops test
// their conditions again soon without spinning.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

// "OK 12" gives 12. Any reply without the "OK " prefix gives -1, which also ends the wait for an
// empty store.
int StoreCount(tavtest::ModemSimHarness& sim) {
  std::string reply = sim.Control("store ME count");
  return reply.compare(0, 3, "OK ") == 0 ? std::stoi(reply.substr(3)) : -1;
}

void BM_StormOfIncomingMessages(benchmark::State& state) {
  const int count = (int)state.range(0);
  static BenchApp app;
  // Registered once per process, because a second registration of the same class name would fail.
  static ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = u"IncomingBenchTarget";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  for (auto _ : state) {
    state.PauseTiming();
    tavtest::ModemSimHarness sim;
    if (!sim.Started()) {
      state.SkipWithError(("simulator: " + sim.error()).c_str());
      return;
    }
    CWnd target;
    target.Attach(CreateWindowExW(0, u"IncomingBenchTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr));
    ATConnectionAdapter at;
    ATConnectionAdapter::SetTargetWndForAT(&target);
    std::u16string path(sim.DevicePath().begin(), sim.DevicePath().end());
    CSQLEngine engine;
    std::string db = std::string(std::getenv("TAVRINO_ROOT")) + "/bench-" + std::to_string(rand()) + ".db";
    std::u16string wdb(db.begin(), db.end());
    CString response;
    if (!at.ConnectATPort(path.c_str()) || !engine.OpenDataBase(wdb.c_str())) {
      state.SkipWithError("port or database did not open");
      return;
    }
    engine.RefreshCurrentItemList(0);
    // The last command, CNMI mode 0, keeps the reports back while the store is loaded. CMGF=0
    // selects PDU mode, the form in which the messages are delivered below.
    for (const TCHAR* body : {_T("E0"), _T("CMGF=0"), _T("CSCS=\"UCS2\""), _T("CNMI=0,1,0,1,0")})
      at.SetMandatoryATCmdSetting(body, response, body[0] == _T('E') ? 3 : 0);
    sim.Ok("store ME clear");
    // Room for the whole storm and ten more: 510 places for 500 messages.
    sim.Ok("store ME capacity " + std::to_string(count + 10));
    for (int i = 0; i < count; ++i) {
      smstest::PduSpec s;
      // Sender and text both carry the index, so no two messages are alike and the "distinct"
      // counter can tell a lost message from a doubled one.
      s.from = "+49170" + std::to_string(1000000 + i);
      std::string n = std::to_string(i);
      s.text = u"Storm message " + std::u16string(n.begin(), n.end());
      sim.Ok("sms-pdu " + smstest::BuildDeliver(s));
    }
    Host host;
    host.at = &at;
    host.engine = &engine;
    CIncomingSms sms(host);
    g_sms = &sms;
    SetTimer(target.GetSafeHwnd(), 1, 1, nullptr);
    state.ResumeTiming();

    auto start = Clock::now();
    // Starting from now keeps the setup out of the first gap, and clearing the longest gap drops
    // what an earlier run left.
    g_lastTick = start;
    g_longestGap = {};
    g_measuring = true;
    at.SetMandatoryATCmdSetting(_T("CNMI=2,1,0,1,0"), response, 0);  // lets the reports go
    // Two waits under one five-minute limit counted from start: first until all messages are in
    // the list, then until the modem's store is empty. When the limit passes, the counters show
    // what was reached.
    while (engine.GetCurrentMessageItemList()->GetCount() < count && Clock::now() - start < std::chrono::minutes(5))
      Pump();
    while (StoreCount(sim) > 0 && Clock::now() - start < std::chrono::minutes(5)) Pump();
    // Taken after the second wait, so filed_per_s includes the time for the deletions.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    g_measuring = false;

    state.PauseTiming();
    // 500 filed with 498 distinct texts would mean that two entries repeat others.
    std::set<std::u16string> texts;
    CMessageItemList* list = engine.GetCurrentMessageItemList();
    for (POSITION pos = list->GetHeadPosition(); pos;) texts.insert(std::u16string(list->GetNext(pos).GetMainMessage()));
    state.counters["filed"] = (double)list->GetCount();
    state.counters["distinct"] = (double)texts.size();
    state.counters["left_in_store"] = StoreCount(sim);
    state.counters["filed_per_s"] = (double)list->GetCount() / seconds;
    state.counters["longest_stall_ms"] = std::chrono::duration<double, std::milli>(g_longestGap).count();
    KillTimer(target.GetSafeHwnd(), 1);
    // Cleared before sms goes out of scope at the end of the iteration, so that a late
    // notification cannot reach a destroyed receiver.
    g_sms = nullptr;
    at.DisconnectATPort(1);
    engine.CloseDataBase();
    target.DestroyWindow();
    // With an error code, a database file that cannot be removed does not throw and end the run.
    std::error_code ec;
    std::filesystem::remove(db, ec);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StormOfIncomingMessages)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return tavbench::RunFromBuild(argc, argv, "incoming"); }
