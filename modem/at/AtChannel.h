// AtChannel: the AT port as one owned object. It holds the port window, the
// port's path, the command lock, the commands in flight and their time-outs,
// and hands every unsolicited result to the subscribers of its prefix. A
// command comes back as an AtReply: how it ended, its lines, its final
// result and the number of a "+CME ERROR" or "+CMS ERROR".
//
// The program has one channel (Process()); ATConnectionAdapter forwards to
// it. A test makes a channel of its own and installs it for its duration.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ATConnectionAdapter.h"
#include "AtSyntax.h"
#include "PortConnection.h"

enum class AtOutcome {
  Answered,       // final result "OK"
  AnsweredError,  // "ERROR", "+CME ERROR", "+CMS ERROR"
  Prompted,       // the prompt for message text
  TooLarge,       // the answer passed kMaxAnswer; what fits is kept
  Refused,        // another command in flight with the lock mode 0
  TooLong,        // the command does not fit kMaxCommand
  WriteFailed,
  Closed,         // the port is not open, or it went away during the wait
  TimedOut,
};

struct AtReply {
  AtOutcome outcome = AtOutcome::Closed;
  // The answer's bytes as received: echo, information lines, final result.
  std::string raw;
  // The information lines, without line ends, echo and final result.
  std::vector<std::string> lines;
  // The final result line ("OK", "+CME ERROR: 10") or the prompt.
  std::string final;
  // The number of a numeric "+CME ERROR: <n>" or "+CMS ERROR: <n>", else -1.
  int cme = -1;
  int cms = -1;

  // The modem answered (whatever it said).
  bool Answered() const {
    return outcome == AtOutcome::Answered || outcome == AtOutcome::AnsweredError ||
           outcome == AtOutcome::Prompted || outcome == AtOutcome::TooLarge;
  }
  bool Ok() const { return outcome == AtOutcome::Answered || outcome == AtOutcome::Prompted; }
  // The raw answer as text of the ANSI code page.
  CString Text() const;
};

class AtChannel;

// The unsolicited results of the modem as window messages to the target
// window (the main frame).
class AtResultDispatcher {
 public:
  explicit AtResultDispatcher(AtChannel& channel) : m_channel(channel) {}
  // Subscribes the dispatcher to the results it turns into messages.
  void Install();
  // One result (its lines as received); bAnswer: it is part of the answer
  // to the command in flight.
  void OnResult(const CString& strText, bool bAnswer);

 private:
  AtChannel& m_channel;
  // The engineering report collected until its end line (sent by address).
  CString m_strReportText;
};

// Choices that follow the reported Windows version.
namespace atchoice {
// The Mobile Broadband layer drives the packet data: no connection results
// from AT.
bool UsesMobileBroadband();
// The traffic counters of the modem are reported to the main frame.
bool ReportsTrafficCounts();
}  // namespace atchoice

class AtChannel {
 public:
  // Bytes of one answer; a longer one fails with TooLarge.
  static constexpr size_t kMaxAnswer = 1 << 20;
  // Bytes of a command, without its terminator.
  static constexpr size_t kMaxCommand = 1023;
  // The modem gets this pause between the end of one exchange and the next write.
  static constexpr DWORD kPauseBeforeWrite = 20;
  // How long at most the answer of a timed-out command is awaited (and
  // discarded) before the next command goes out.
  static constexpr DWORD kLateAnswerGrace = 1000;
  // The time-out of SendATCommand and the pause between the tries of a
  // mandatory command.
  static constexpr DWORD kATCommandTimeout = 50000;
  static constexpr DWORD kMandatoryRetryPause = 2000;

  AtChannel();
  ~AtChannel();
  AtChannel(const AtChannel&) = delete;
  AtChannel& operator=(const AtChannel&) = delete;

  // The channel of the process: the installed one, else the program's own.
  static AtChannel& Process();
  // Makes p (null: the program's own) the process's channel; returns the
  // one before.
  static AtChannel* Install(AtChannel* p);

  // ---- windows ----
  void SetTarget(CWnd* pTarget) { m_pTarget = pTarget; }
  CWnd* Target() const { return m_pTarget; }
  HWND TargetHwnd() const { return m_pTarget ? m_pTarget->GetSafeHwnd() : nullptr; }
  // The port window as a child of the parent, on this thread, which then
  // reads the port; false when it cannot be made.
  bool CreatePortWindow(CWnd* pParent);
  bool HasPortWindow() { return m_port.GetSafeHwnd() != nullptr; }
  AtResultDispatcher& Dispatcher() { return m_dispatcher; }

  // ---- the port ----
  CString m_strPortPath;
  CString m_strNetworkDeviceClassGUID;
  LONG OpenPort(LPCTSTR lpszPath);
  // 0 once closed.
  LONG ClosePort();
  // The port-open flag is set and the handle is there.
  bool IsPortOpen() { return m_bPortOpened && m_port.Serial().IsOpen(); }
  void ClearPortOpened() { m_bPortOpened = false; }

  // ---- commands ----
  // 1: a new command waits for the one in flight; 0: it is refused.
  void SetLockMode(int nMode) { m_nLockMode = nMode; }
  int LockMode() const { return m_nLockMode; }
  // The command (CR appended, or Ctrl-Z with bCtrlZ) and its answer. The
  // calling thread's messages keep flowing while it waits.
  AtReply Send(const CString& strCommand, DWORD dwTimeout, bool bCtrlZ);
  // The same for bytes that are already the command line.
  AtReply SendBytes(const std::string& bytes, DWORD dwTimeout, bool bCtrlZ);
  // Ends the wait of the oldest command with what it has.
  void EndCurrentWait();
  // A pause that keeps this thread's messages flowing.
  void Pause(DWORD dwMs);

  DWORD m_dwATCommandTimeout = kATCommandTimeout;
  DWORD m_dwMandatoryRetryPause = kMandatoryRetryPause;
  DWORD m_dwLateAnswerGrace = kLateAnswerGrace;

  // ---- unsolicited results ----
  // text: the result's lines as received (with the line after it for a
  // result that carries a PDU); bAnswer: the line is part of the answer
  // to the command in flight (a query's own result).
  using Handler = std::function<void(const CString& text, bool bAnswer)>;
  // Lines that begin with prefix go to fn. bWithPdu: the line after it is
  // its PDU and goes with it.
  int Subscribe(const char* prefix, Handler fn, bool bWithPdu = false);
  void Unsubscribe(int nId);

  // Called by the port window with what it read.
  void OnReceived(const char* pData, size_t nLength);

 private:
  struct Exchange;
  struct Subscription {
    int id;
    std::string prefix;
    Handler fn;
    bool withPdu;
  };

  AtReply Run(const std::string& bytes, bool bCtrlZ, DWORD dwTimeout, const CString& strLogged);
  void EnterCommandLock();
  void LeaveCommandLock();
  // Waits, within the grace, for the answers of timed-out commands, then
  // forgets them and the line begun.
  void Settle();
  std::shared_ptr<Exchange> Current();
  const Subscription* SubscriptionFor(const std::string& line);
  void TakeLine(const CAtLineReader::Line& line);
  void Complete(Exchange& e, AtOutcome how);
  static void AppendRaw(Exchange& e, const std::string& raw);

  CPortConnection m_port;
  CWnd* m_pTarget = nullptr;
  DWORD m_dwPortThread = 0;
  bool m_bPortOpened = false;
  AtResultDispatcher m_dispatcher{*this};

  HANDLE m_hCommandLock;
  std::atomic<int> m_nLockMode{1};
  std::mutex m_commandsGuard;
  // Commands in flight, innermost last (their logged text, for the refusal).
  std::vector<CString> m_inFlight;
  std::atomic<ULONGLONG> m_ullLastExchangeEnd{0};

  // Guards what the port window's thread and the waiting threads share.
  CRITICAL_SECTION m_cs;
  CAtLineReader m_reader;
  // Lines read and not yet handed on: a handler nested in the dispatch goes
  // on with these first, so lines keep their order.
  std::deque<CAtLineReader::Line> m_lines;
  // Commands awaiting answers, oldest first; answers come in that order.
  std::deque<std::shared_ptr<Exchange>> m_exchanges;
  std::vector<Subscription> m_subscriptions;
  int m_nNextSubscription = 1;
  // The subscription whose result's PDU is the next line, and its header.
  int m_nPduFor = 0;
  std::string m_pduHeader;
};

// The DS_ERROR of a reply: OK answered or prompted, CLOSE, TIMEOUT, else FAIL.
DS_ERROR AtResultOf(const AtReply& reply);
// ATConnectionAdapter::SendCommandAndReceive with the typed reply kept: the
// same result and log lines.
DS_ERROR AtSendAndReceive(const CString& strCommand, DWORD dwTimeout, BOOL bCtrlZ, AtReply& reply);
