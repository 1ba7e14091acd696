// The logger formats into fixed buffers and opens, writes and closes the file
// for every line; CString formatting and the AT-answer splitter sit on every
// modem exchange.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "GlobalFunction.h"
#include "QVStatusLog.h"

namespace {

void FormatLogLine(benchmark::State& state) {
  CString s;
  for (auto _ : state) {
    // Gives "[AT][RESPONSE] +CSQ: 17,99 len=11 rssi=54% t=1.25"; s lives outside the loop, so
    // later passes can reuse its buffer.
    s.Format(_T("[AT][RESPONSE] %s len=%d rssi=%u%% t=%.2f"), _T("+CSQ: 17,99"), 11, 54u, 1.25);
    benchmark::DoNotOptimize(s.GetString());
  }
}

void DebugOutputOnly(benchmark::State& state) {
  // The flag is process-wide, so it is cleared here instead of relying on what an earlier
  // benchmark left.
  CGlobalFunction::EnableFileLog(0);
  for (auto _ : state) CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] %s %d"), _T("Internet Connected"), 3);
}

void FileLine(benchmark::State& state) {
  // Static because SetLogPointer ignores null: the log stays registered after this function
  // returns and must outlive it.
  static CQVStatusLog log;
  std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tav-bench-log.txt";
  log.Init(CString(dir.c_str()));
  log.PrintTime(1);
  log.PrintAppName(1);
  log.SetAppName(_T("TAVRINO Modem"));
  CGlobalFunction::SetLogPointer(&log);
  CGlobalFunction::EnableFileLog(1);
  for (auto _ : state) CGlobalFunction::DebugAndLogPrint(_T("[SMS][INFO] stored index %d of %d"), 7, 20);
  CGlobalFunction::EnableFileLog(0);
  log.Init(CString(dir.c_str()));  // removes the file
}

void SplitOperatorList(benchmark::State& state) {
  // The comma inside the quoted name must not end its field: five fields follow the command echo,
  // where a plain comma split would give six.
  CString answer(_T("+COPS: 2,\"Tavrino, Inc\",\"TAV\",\"20404\",2"));
  for (auto _ : state) {
    // A new array for each pass, since the splitter appends and a shared one would grow with the
    // iterations.
    CStringArray arr;
    benchmark::DoNotOptimize(CGlobalFunction::CommaTokenizeToArray2(answer, arr));
  }
}

void WideToAnsi(benchmark::State& state) {
  CString text(_T("\u0393\u03b5\u03b9\u03ac \u03c3\u03bf\u03c5, see you at 7 \u20ac"));
  for (auto _ : state) {
    CStringA a(text);
    benchmark::DoNotOptimize(a.GetString());
  }
}

}  // namespace

BENCHMARK(FormatLogLine);
BENCHMARK(DebugOutputOnly);
BENCHMARK(FileLine);
BENCHMARK(SplitOperatorList);
BENCHMARK(WideToAnsi);

BENCHMARK_MAIN();
