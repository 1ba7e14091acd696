// The shared fixture of the engine tests: one target window for the test
// program, a channel of each test's own (installed as the process's for the
// test, with its port window on this thread), a fresh pseudo-terminal and
// scripted modem per test, the messages the layer sent to the target, and
// the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ATConnectionAdapter.h"
#include "AtChannel.h"
#include "Pty.h"
#include "ScriptedModem.h"

namespace attest {

// A message that reached the target window; heap texts are copied and freed.
struct Notice {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  CString text;  // of a heap text or of the engineering report
};

class AtFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the scripted modem and opens the port to it.
  void Connect(Script script);
  // Dispatches this thread's messages until done() or ms pass.
  static bool PumpUntil(const std::function<bool()>& done, DWORD ms = 3000);
  // Runs fn from a message handler of this thread during the next wait.
  static void DuringNextWait(std::function<void()> fn);
  // The notices so far (after dispatching what is queued).
  std::vector<Notice> Notices();
  std::vector<Notice> NoticesOf(UINT message);
  // The log lines so far.
  std::vector<CString> Log();
  static HWND Target();

  AtChannel& Channel() { return *m_channel; }

  std::unique_ptr<AtChannel> m_channel;
  ATConnectionAdapter m_at;
  std::unique_ptr<Pty> m_pty;
  std::unique_ptr<ScriptedModem> m_modem;
};

}  // namespace attest
