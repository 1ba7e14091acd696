// Shared by the Internet tests: an application object for the settings,
// the log lines written meanwhile, and a test clock that fires recorded
// window timers in order as time is moved on.
#pragma once

#include <gtest/gtest.h>

#include <GlobalFunction.h>
#include <afxwin.h>
#include <tav/kernel.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace internettest {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

class LogCapture {
 public:
  LogCapture() {
    TavSetDebugOutputHook([this](const char16_t* text) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_lines.push_back(CString(text));
    });
  }
  ~LogCapture() { TavSetDebugOutputHook(nullptr); }
  bool Has(const CString& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const CString& l : m_lines)
      if (l.Find(text) >= 0) return true;
    return false;
  }
  int Count(const CString& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (const CString& l : m_lines)
      if (l.Find(text) >= 0) ++n;
    return n;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.clear();
  }

 private:
  std::mutex m_lock;
  std::vector<CString> m_lines;
};

// Window timers as SetTimer keeps them: a period, restarted by a new
// SetTimer with the same id; Advance fires each due timer through fire(id).
class TestClock {
 public:
  std::function<void(UINT)> fire;

  void Start(UINT id, UINT ms) { m_timers[id] = {ms, m_now + ms}; }
  void Stop(UINT id) { m_timers.erase(id); }
  bool Running(UINT id) const { return m_timers.count(id) != 0; }
  UINT Period(UINT id) const { return Running(id) ? m_timers.at(id).period : 0; }
  unsigned long long Now() const { return m_now; }

  void Advance(unsigned long long ms) {
    const unsigned long long end = m_now + ms;
    for (;;) {
      UINT id = 0;
      unsigned long long due = end + 1;
      for (const auto& [tid, t] : m_timers)
        if (t.due < due) {
          due = t.due;
          id = tid;
        }
      if (due > end) break;
      m_now = due;
      // A handler that sets the timer again chooses its next due time itself.
      m_timers[id].due += m_timers[id].period;
      if (fire) fire(id);
    }
    m_now = end;
  }

 private:
  struct Timer {
    UINT period;
    unsigned long long due;
  };
  std::map<UINT, Timer> m_timers;
  unsigned long long m_now = 0;
};

inline void WriteSetting(LPCTSTR name, int value) {
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), name, value);
}

}  // namespace internettest
