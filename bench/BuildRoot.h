// The main of a benchmark that runs programs of the build (the modem
// simulator beside the libraries) the way the tests do: TAV_BUILD_OUT names
// the build's out folder unless it is set, and all on-disk state goes under
// a fresh TAVRINO_ROOT in the temp folder (unless one is given), removed at
// the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavbench {

// Runs the benchmarks; name goes into the fresh root's folder name.
inline int RunFromBuild(int argc, char** argv, const std::string& name) {
  namespace fs = std::filesystem;
  if (!std::getenv("TAV_BUILD_OUT")) {
    fs::path out = fs::canonical("/proc/self/exe").parent_path().parent_path() / "out";
    setenv("TAV_BUILD_OUT", out.c_str(), 1);
  }
  std::string fresh;
  if (!std::getenv("TAVRINO_ROOT")) {
    std::string dir = (fs::temp_directory_path() / ("tav-bench-" + name + "-XXXXXX")).string();
    if (mkdtemp(dir.data())) {
      fresh = dir;
      setenv("TAVRINO_ROOT", dir.c_str(), 1);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (!fresh.empty()) fs::remove_all(fresh, ec);
  return 0;
}

}  // namespace tavbench
