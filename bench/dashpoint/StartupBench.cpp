// Starts the built program Dashpoint as a user would (no modem, no display:
// the window manager keeps the window in memory) under a fresh root, and
// measures the time until its main window is shown, and then its resident
// memory after it has been idle for two seconds. The window counts as shown
// when this process finds it the way a second start of the program does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "win/user.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path BuildOut() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "out"; }

// A fresh root with the program folder as the setup makes it.
void PrepareRoot() {
  static std::string root;
  if (!root.empty()) return;
  std::string tmpl = (fs::temp_directory_path() / "tavbench-XXXXXX").string();
  root = mkdtemp(tmpl.data());
  setenv("TAVRINO_ROOT", root.c_str(), 1);
  unsetenv("DISPLAY");
  fs::path program = fs::path(root) / "program";
  fs::create_directories(program);
  fs::copy(BuildOut() / "Resource.dll", program / "Resource.dll");
  fs::copy(BuildOut() / "language", program / "language", fs::copy_options::recursive);
  if (fs::exists(BuildOut() / "NetworkInfoTableData.xml"))
    fs::copy(BuildOut() / "NetworkInfoTableData.xml", program / "NetworkInfoTableData.xml");
}

pid_t StartProgram() {
  std::string exe = (BuildOut() / "Dashpoint").string();
  char* argv[] = {exe.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : 0;
}

bool WaitForWindow(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (FindWindowW(u"Tavrino Connection Manager", nullptr)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void StopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  int st;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &st, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &st, 0);
}

long ResidentKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

void BM_StartToMainWindow(benchmark::State& state) {
  PrepareRoot();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = StartProgram();
    if (!pid || !WaitForWindow(30000)) {
      if (pid) StopProgram(pid);
      state.SkipWithError("the program showed no main window");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    StopProgram(pid);
  }
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleResidentMemory(benchmark::State& state) {
  PrepareRoot();
  long kb = -1;
  for (auto _ : state) {
    pid_t pid = StartProgram();
    if (!pid || !WaitForWindow(30000)) {
      if (pid) StopProgram(pid);
      state.SkipWithError("the program showed no main window");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kb = ResidentKb(pid);
    StopProgram(pid);
  }
  state.counters["idle_rss_MB"] = kb / 1024.0;
  state.counters["goal_MB"] = 40;
}
BENCHMARK(BM_IdleResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
