#include "GlobalFunction.h"
#include "QVStatusLog.h"

#include <TestRoot.h>
#include <gtest/gtest.h>
#include <tav/kernel.h>
#include <tav/user.h>

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

CString Wide(const std::string& s) { return CString(s.c_str()); }

// Collects the debugger output while alive.
class DebugCapture {
 public:
  DebugCapture() {
    TavSetDebugOutputHook([this](const char16_t* t) {
      std::lock_guard lk(m_);
      lines_.push_back(CString(t));
    });
  }
  ~DebugCapture() { TavSetDebugOutputHook(nullptr); }
  std::vector<CString> Lines() {
    std::lock_guard lk(m_);
    return lines_;
  }

 private:
  std::mutex m_;
  std::vector<CString> lines_;
};

class TestLog : public CQVStatusLog {
 public:
  using CQVStatusLog::GetBaseDir;
  using CQVStatusLog::GetBaseName;
};

// The process-wide log of DebugAndLogPrint can be registered only once; all
// tests of this program share it.
CQVStatusLog& SharedLog() {
  static CQVStatusLog log;
  return log;
}

}  // namespace

TEST(QVStatusLog, WritesLinesWithTheChosenPrefixes) {
  std::string dir = tavtest::FreshDir("prefixes");
  std::string path = dir + "/Log.txt";
  CQVStatusLog log;
  log.Init(Wide(path));
  EXPECT_EQ(log.StatusOut(_T("plain %d"), 1), 1);

  log.PrintTime(1);
  FILETIME ft = {0x2A69C000u, 0x01DB5B7Eu};  // a fixed instant
  TavSetClockForTests(&ft);
  SYSTEMTIME st;
  GetLocalTime(&st);
  char hms[32];
  snprintf(hms, sizeof hms, "%02u:%02u:%02u", (unsigned)st.wHour, (unsigned)st.wMinute, (unsigned)st.wSecond);
  EXPECT_EQ(log.StatusOut(_T("timed")), 1);

  log.PrintAppName(1);
  log.SetAppName(_T("TAVRINO Modem"));
  EXPECT_EQ(log.StatusOut(_T("[CM][INFO] %s=%d"), _T("x"), 5), 1);
  log.PrintTime(0);
  EXPECT_EQ(log.StatusOut(_T("named")), 1);
  TavSetClockForTests(nullptr);

  std::string want = "plain 1\r\n" + std::string(hms) + " : timed\r\n" + "TAVRINO Modem : " + hms +
                     " : [CM][INFO] x=5\r\n" + "TAVRINO Modem : named\r\n";
  EXPECT_EQ(ReadFile(path), want);
}

TEST(QVStatusLog, NeedsAPathAndAFormatAndHonoursEnable) {
  std::string dir = tavtest::FreshDir("states");
  CQVStatusLog never;
  EXPECT_EQ(never.StatusOut(_T("lost")), 0);  // never initialised

  std::string path = dir + "/Log.txt";
  CQVStatusLog log;
  log.Init(Wide(path));
  log.Enable(0);
  EXPECT_EQ(log.StatusOut(_T("suspended")), 1);
  EXPECT_FALSE(Exists(path));
  log.Enable(1);
  EXPECT_EQ(log.StatusOut(nullptr), 0);
  EXPECT_EQ(log.StatusOut(_T("back")), 1);
  EXPECT_EQ(ReadFile(path), "back\r\n");
}

TEST(QVStatusLog, InitStartsANewFileAndClearsTheAppName) {
  std::string dir = tavtest::FreshDir("init");
  std::string path = dir + "/Log.txt";
  {
    std::ofstream(path) << "old run\r\n";
  }
  CQVStatusLog log;
  log.PrintAppName(1);
  log.SetAppName(_T("App"));
  log.Init(Wide(path));
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(log.StatusOut(_T("new")), 1);
  EXPECT_EQ(ReadFile(path), " : new\r\n");  // the print flag stays, the name is gone
}

TEST(QVStatusLog, AcceptsBackslashPaths) {
  std::string dir = tavtest::FreshDir("backslash");
  CString path = Wide(dir);
  path.Replace(u'/', u'\\');
  path += _T("\\DashpointLog.txt");
  CQVStatusLog log;
  log.Init(path);
  EXPECT_EQ(log.StatusOut(_T("ok")), 1);
  EXPECT_EQ(ReadFile(dir + "/DashpointLog.txt"), "ok\r\n");
}

TEST(QVStatusLog, AnUnopenableFileFailsAndTheLogStaysUsable) {
  std::string dir = tavtest::FreshDir("unopenable");
  std::string path = dir + "/missing/Log.txt";
  CQVStatusLog log;
  log.Init(Wide(path));
  EXPECT_EQ(log.StatusOut(_T("lost")), 0);
  ASSERT_EQ(mkdir((dir + "/missing").c_str(), 0700), 0);
  EXPECT_EQ(log.StatusOut(_T("kept")), 1);
  EXPECT_EQ(ReadFile(path), "kept\r\n");
}

TEST(QVStatusLog, WritesUtf8AndDropsWhatHasNoForm) {
  std::string dir = tavtest::FreshDir("utf8");
  std::string path = dir + "/Log.txt";
  CQVStatusLog log;
  log.Init(Wide(path));
  CString text(u"\u0393\u03b5\u03b9\u03ac \U0001F600 ");
  text += (TCHAR)0xD800;  // a lone surrogate
  text += u"end\nnext";
  EXPECT_EQ(log.StatusOut(_T("%s"), text.GetString()), 1);
  EXPECT_EQ(ReadFile(path), "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC \xF0\x9F\x98\x80 end\r\nnext\r\n");
}

TEST(QVStatusLog, BaseNameAndBaseDir) {
  TestLog log;
  struct {
    const char16_t* path;
    const char16_t* name;
    const char16_t* dir;
  } cases[] = {
      {u"C:\\Data\\DashpointLog.txt", u"DashpointLog", u"C:\\Data"},
      {u"/var/log/app.log", u"app", u"/var/log"},
      {u"a/b\\c.d.e", u"c.d", u"a/b"},  // a backslash wins over a later slash
      {u"dir\\.hidden", u".hidden", u"dir"},
      {u"plain", u"plain", u""},
      {u"noext\\", u"", u"noext"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(log.GetBaseName(c.path), c.name) << CStringA(c.path).GetString();
    EXPECT_EQ(log.GetBaseDir(c.path), c.dir) << CStringA(c.path).GetString();
  }
}

TEST(QVStatusLog, LinesFromTwoThreadsNeverInterleave) {
  std::string dir = tavtest::FreshDir("threads");
  std::string path = dir + "/Log.txt";
  CQVStatusLog log;
  log.Init(Wide(path));
  log.PrintAppName(1);
  log.SetAppName(_T("App"));
  const int kLines = 300;
  CString filler(u'x', 2000);
  auto writer = [&](int id) {
    for (int i = 0; i < kLines; ++i) log.StatusOut(_T("T%d %04d %s"), id, i, filler.GetString());
  };
  std::thread a(writer, 1), b(writer, 2);
  a.join();
  b.join();

  std::string all = ReadFile(path);
  std::istringstream in(all);
  std::string line;
  std::set<std::string> seen;
  int count = 0;
  std::string tail(2000, 'x');
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    ASSERT_EQ(line.size(), 6 + 8 + 2000u) << "line " << count;
    ASSERT_EQ(line.substr(0, 7), "App : T");
    ASSERT_EQ(line.substr(line.size() - 2000), tail);
    seen.insert(line.substr(6, 7));
    ++count;
  }
  EXPECT_EQ(count, 2 * kLines);
  EXPECT_EQ(seen.size(), 2u * kLines);
}

TEST(DebugAndLogPrint, GoesToTheDebuggerOnlyUntilALogIsRegistered) {
  std::string dir = tavtest::FreshDir("unregistered");
  DebugCapture capture;
  CGlobalFunction::EnableFileLog(1);
  CGlobalFunction::SetLogPointer(nullptr);  // ignored
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] %s %d"), _T("start"), 1);
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], u"VX_K5702: [CM][STATE] start 1");
}

TEST(DebugAndLogPrint, WritesTheFormattedMessageUnchangedToBothOutputs) {
  std::string dir = tavtest::FreshDir("registered");
  std::string path = dir + "/DashpointLog.txt";
  CQVStatusLog& log = SharedLog();
  log.Init(Wide(path));
  CGlobalFunction::SetLogPointer(&log);
  CGlobalFunction::EnableFileLog(1);
  DebugCapture capture;

  // An SMS text holding conversions and a percentage.
  CGlobalFunction::DebugAndLogPrint(_T("[SMS][INFO] text=%s"), _T("50% off %s %d %n"));
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] 100%%"));
  CGlobalFunction::EnableFileLog(0);
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] debugger only"));
  CGlobalFunction::EnableFileLog(1);

  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"VX_K5702: [SMS][INFO] text=50% off %s %d %n");
  EXPECT_EQ(lines[1], u"VX_K5702: [CM][INFO] 100%");
  EXPECT_EQ(lines[2], u"VX_K5702: [CM][INFO] debugger only");
  EXPECT_EQ(ReadFile(path), "[SMS][INFO] text=50% off %s %d %n\r\n[CM][INFO] 100%\r\n");

  // A long message is cut to 8191 characters in both outputs.
  log.Init(Wide(path));
  CString big(u'y', 9000);
  CGlobalFunction::DebugAndLogPrint(_T("%s"), big.GetString());
  lines = capture.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].GetLength(), 10 + 8191);
  EXPECT_EQ(ReadFile(path), std::string(8191, 'y') + "\r\n");

  CGlobalFunction::DebugAndLogPrint(nullptr);  // nothing, and no failure
  EXPECT_EQ(capture.Lines().size(), 4u);

  // Logging a failure leaves the caller's last error alone, also when the
  // line cannot be written.
  log.Init(Wide(dir + "/no/such/folder/Log.txt"));
  SetLastError(ERROR_SHARING_VIOLATION);
  CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][ERROR] open failed"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
}

TEST(ShowErrorMsg, ShowsCodeSystemTextCallerAndNumberInAnErrorBox) {
  std::vector<tav::MessageBoxRecord> boxes;
  tav::SetMessageBoxHook([&](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    EXPECT_EQ(nullptr, owner);
    boxes.push_back({text, caption, type, IDOK});
    return IDOK;
  });
  CGlobalFunction::ShowErrorMsg((DWORD)E_FAIL, _T(".\\XMLEngine"), 96);
  CGlobalFunction::ShowErrorMsg(ERROR_FILE_NOT_FOUND, _T(".\\XMLEngine"), 63);
  CString strLong('x', 400);
  CGlobalFunction::ShowErrorMsg(ERROR_FILE_NOT_FOUND, strLong, 1);
  tav::SetMessageBoxHook(nullptr);
  ASSERT_EQ(3u, boxes.size());
  EXPECT_EQ(u"2147500037: Unspecified error\n.\\XMLEngine 96", boxes[0].text);
  EXPECT_EQ(u"Error", boxes[0].caption);
  EXPECT_EQ((UINT)(MB_OK | MB_ICONINFORMATION), boxes[0].type);
  EXPECT_EQ(u"2: The system cannot find the file specified.\n.\\XMLEngine 63", boxes[1].text);
  EXPECT_EQ(255u, boxes[2].text.size());
}
