// Starts the built program Dashpoint against the modem simulator answering
// at 115200 baud, with a SIM of 250 contacts in two groups and 100 messages
// (12 of them long), and measures the time from the program's first command
// on the port to "Initialize completed." in its log. The bound is the time
// the dialogue's bytes take on the line: what the modem wrote, and the
// command lines it received, ten bits a byte. The readers' own pauses (100 ms
// before each message record, 50 ms between phone-book ranges) are reported
// apart, and the ratio without them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ModemSimHarness.h"
#include "ProgramSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBaud = 115200;

// A fresh root with the program folder as the setup makes it; the build's
// output is found beside this program.
void PrepareRoot() {
  static bool done = false;
  if (done) return;
  done = true;
  fs::path out = fs::canonical("/proc/self/exe").parent_path().parent_path() / "out";
  static std::string root = (fs::temp_directory_path() / "tavbench-XXXXXX").string();
  setenv("TAVRINO_ROOT", mkdtemp(root.data()), 1);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(root, ec);
  });
  setenv("TAV_BUILD_OUT", out.c_str(), 1);
  unsetenv("DISPLAY");
  apptest::InstallProgram();
}

bool Fill(tavtest::ModemSimHarness& sim) {
  for (const char* c : {"group 1 Family", "group 2 Work", "pb fill 250", "store ME clear", "store SM clear",
                        "store SM capacity 150", "store SM fill 88"})
    if (!sim.Ok(c)) return false;
  std::string long1(200, 'a'), long2(400, 'b');  // two and three parts
  for (int i = 0; i < 12; ++i) {
    std::string from = "+4917040000" + std::to_string(10 + i);
    if (!sim.Ok("store SM text 1 " + from + " " + (i < 8 ? long1 : long2))) return false;
  }
  return true;
}

void BM_PortOpenToInitializeCompleted(benchmark::State& state) {
  PrepareRoot();
  double bound = 0;
  for (auto _ : state) {
    tavtest::ModemSimHarness::Options o;
    o.paceBaud = kBaud;
    tavtest::ModemSimHarness sim(o);
    if (!sim.Started() || !Fill(sim)) {
      state.SkipWithError(("the simulator did not start: " + sim.error()).c_str());
      return;
    }
    std::error_code ec;
    fs::remove(apptest::LogPath(), ec);
    long long before = std::atoll(sim.Control("get bytes").substr(3).c_str());
    pid_t pid = apptest::Start({apptest::ProgramPath()});
    if (!pid || !sim.WaitForCommand("AT", 60000)) {
      apptest::Stop(pid);
      state.SkipWithError("the program sent nothing to the modem");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    if (!apptest::WaitForLog("[CM][STATE] Initialize completed.", 300000)) {
      apptest::Stop(pid);
      state.SkipWithError("the program did not complete its start");
      return;
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    long long written = std::atoll(sim.Control("get bytes").substr(3).c_str()) - before;
    long long received = 0;
    int records = 0, ranges = 0;
    for (const std::string& line : sim.History()) {
      received += (long long)line.size() + 1;  // and its CR
      if (line.rfind("AT+CMGR=", 0) == 0) ++records;
      if (line.rfind("AT+CPBR=", 0) == 0) ++ranges;
    }
    bound = (double)(written + received) * 10 / kBaud;
    double pauses = records * 0.1 + ranges * 0.05;
    state.counters["line_bound_s"] = bound;
    state.counters["pauses_s"] = pauses;
    state.counters["ratio"] = took / bound;
    state.counters["ratio_without_pauses"] = (took - pauses) / bound;
    state.counters["goal"] = 1.2;
    state.counters["bytes"] = (double)(written + received);
    apptest::Stop(pid);
    apptest::StopAllPrograms();
  }
}
BENCHMARK(BM_PortOpenToInitializeCompleted)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
