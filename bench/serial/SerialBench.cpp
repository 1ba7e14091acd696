// Reads 250 phone-book entries (in ranges of ten, as the program's reader
// does) and 100 stored messages (one "AT+CMGR" each) through the AT engine
// from the modem simulator paced at 115200 baud, and reports the time against
// the line-rate bound: every byte on the line (commands and answers) at ten
// bits a byte (8N1).
#include <benchmark/benchmark.h>

#include <afxwin.h>

#include <chrono>
#include <string>

#include "../BuildRoot.h"
#include "ATConnectionAdapter.h"
#include "ModemSimHarness.h"

namespace {

constexpr int kBaud = 115200;
constexpr int kEntries = 250;
constexpr int kMessages = 100;

struct Line {
  tavtest::ModemSimHarness sim;
  CWnd target;
  ATConnectionAdapter at;

  static tavtest::ModemSimHarness::Options Paced() {
    tavtest::ModemSimHarness::Options o;
    o.paceBaud = kBaud;
    return o;
  }

  Line() : sim(Paced()) {}

  bool Open(std::string& error) {
    if (!sim.Started()) return error = "simulator: " + sim.error(), false;
    for (const char* c : {"pb capacity 250", "pb fill 250", "store SM capacity 100", "store SM fill 100"})
      if (!sim.Ok(c)) return error = std::string("simulator refused: ") + c, false;
    static ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"SerialBenchTarget";
      return RegisterClassW(&wc);
    }();
    (void)atom;
    if (!target.GetSafeHwnd())
      target.Attach(CreateWindowExW(0, u"SerialBenchTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr));
    ATConnectionAdapter::SetTargetWndForAT(&target);
    std::u16string path(sim.DevicePath().begin(), sim.DevicePath().end());
    if (!at.ConnectATPort(path.c_str())) return error = "port did not open", false;
    CString response;
    // As the program's start-up leaves the modem.
    for (const TCHAR* body : {_T("E0"), _T("CMGF=0"), _T("CSCS=\"UCS2\""), _T("CPBS=\"SM\""), _T("CPMS=\"SM\",\"SM\",\"ME\"")}) {
      int prefix = body[0] == _T('E') ? 3 : 0;
      if (!at.SetMandatoryATCmdSetting(body, response, prefix)) return error = "start-up command failed", false;
    }
    return true;
  }
};

// Sends one command; adds its bytes and its answer's to the count.
bool Exchange(ATConnectionAdapter& at, const CString& command, DWORD timeout, uint64_t& bytes) {
  CString response;
  if (at.SendCommandAndReceive(command, response, timeout) != error_S_OK) return false;
  bytes += (uint64_t)command.GetLength() + 1 + (uint64_t)response.GetLength();
  return true;
}

void BM_ReadPhoneBookAndMessagesAt115200(benchmark::State& state) {
  Line line;
  std::string error;
  if (!line.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  uint64_t bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (int first = 1; first <= kEntries; first += 10) {
      CString command;
      command.Format(_T("AT+CPBR=%d,%d"), first, first + 9);
      if (!Exchange(line.at, command, 20000, bytes)) return state.SkipWithError("phone-book read failed");
    }
    for (int index = 1; index <= kMessages; ++index) {
      CString command;
      command.Format(_T("AT+CMGR=%d"), index);
      if (!Exchange(line.at, command, 50000, bytes)) return state.SkipWithError("message read failed");
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  double bound = (double)bytes * 10.0 / kBaud;
  state.counters["line_bytes"] = (double)bytes;
  state.counters["bound_s"] = bound;
  state.counters["elapsed_s"] = seconds;
  state.counters["x_bound"] = seconds / bound;
  line.at.DisconnectATPort(1);
}
BENCHMARK(BM_ReadPhoneBookAndMessagesAt115200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tavbench::RunFromBuild(argc, argv, "serial"); }
