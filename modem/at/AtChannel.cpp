#include "AtChannel.h"

#include <GlobalFunction.h>

#include <algorithm>

namespace {

std::atomic<AtChannel*> g_pInstalled{nullptr};

CString AnsiToText(const std::string& bytes) {
  CString text;
  if (bytes.empty()) return text;
  int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
  if (n <= 0) return text;
  LPTSTR p = text.GetBuffer(n);
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(), p, n);
  text.ReleaseBuffer(n);
  return text;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// The number of "+CME ERROR: <n>" or "+CMS ERROR: <n>" after its family
// name; -1 for the verbose form.
int ErrorNumber(const std::string& final, const char* family) {
  size_t n = std::char_traits<char>::length(family);
  if (final.compare(0, n, family) != 0) return -1;
  std::string rest = Trimmed(final.substr(n));
  if (rest.empty() || rest.size() > 6) return -1;
  int value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// What the log shows of a command: its codes masked; message text (sent
// with Ctrl-Z) only as its length.
CString LoggedCommand(const CString& strCommand, bool bCtrlZ) {
  if (!bCtrlZ) return AtMaskSecrets(strCommand);
  CString s;
  s.Format(_T("<message text of %d characters>"), strCommand.GetLength());
  return s;
}

// Waits for h (or until the time is up) while dispatching this thread's
// messages one at a time; a WM_QUIT is kept for the program's own loop.
// True when h was signalled.
bool PumpUntilSignalled(HANDLE h, ULONGLONG ullEnd, bool& bQuit, WPARAM& wQuitCode) {
  for (;;) {
    if (h && ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0) return true;
    ULONGLONG ullNow = ::GetTickCount64();
    if (ullNow >= ullEnd) return false;
    DWORD dwLeft = (DWORD)std::min<ULONGLONG>(ullEnd - ullNow, INFINITE - 1);
    DWORD r = bQuit ? (h ? ::WaitForSingleObject(h, dwLeft) : (::Sleep(dwLeft), WAIT_TIMEOUT))
                    : ::MsgWaitForMultipleObjects(h ? 1 : 0, h ? &h : nullptr, FALSE, dwLeft, QS_ALLINPUT);
    if (r == (h ? WAIT_OBJECT_0 + 1 : WAIT_OBJECT_0) && !bQuit) {
      MSG msg;
      if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          bQuit = true;
          wQuitCode = msg.wParam;
        } else {
          ::TranslateMessage(&msg);
          ::DispatchMessageW(&msg);
        }
      }
    } else if (r == WAIT_FAILED) {
      return false;
    }
  }
}

}  // namespace

CString AtReply::Text() const { return AnsiToText(raw); }

struct AtChannel::Exchange {
  explicit Exchange(const std::string& text)
      : form(CAtCommandForm::Of(text)), done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Exchange() {
    if (done) ::CloseHandle(done);
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  CAtCommandForm form;
  AtReply reply;
  bool cut = false;       // the answer passed kMaxAnswer
  bool complete = false;  // its final result (or the prompt) came
  // Timed out: its answer may still come, and is discarded.
  bool late = false;
  ULONGLONG ullGraceEnd = 0;
  HANDLE done;
};

AtChannel::AtChannel() : m_port(*this), m_hCommandLock(::CreateMutexW(nullptr, FALSE, nullptr)) {
  ::InitializeCriticalSection(&m_cs);
}

AtChannel::~AtChannel() {
  if (g_pInstalled == this) g_pInstalled = nullptr;
  if (m_port.Serial().IsOpen()) m_port.Serial().Close();
  if (m_port.GetSafeHwnd()) m_port.DestroyWindow();
  if (m_hCommandLock) ::CloseHandle(m_hCommandLock);
  ::DeleteCriticalSection(&m_cs);
}

AtChannel& AtChannel::Process() {
  // Made at first use and kept for the life of the program, as the port
  // window's buffers are.
  static AtChannel* pOwn = new AtChannel;
  AtChannel* p = g_pInstalled;
  return p ? *p : *pOwn;
}

AtChannel* AtChannel::Install(AtChannel* p) { return g_pInstalled.exchange(p); }

// ---- windows and port ----

bool AtChannel::CreatePortWindow(CWnd* pParent) {
  if (m_port.GetSafeHwnd()) return true;
  RECT rect = {0, 0, 0, 0};
  if (!m_port.Create(nullptr, nullptr, WS_CHILD, rect, pParent, 1)) return false;
  m_dwPortThread = ::GetCurrentThreadId();
  return true;
}

LONG AtChannel::OpenPort(LPCTSTR lpszPath) {
  LONG lError = m_port.Serial().Open(lpszPath, m_port.GetSafeHwnd(), 0, 0, 0, 0);
  if (lError != ERROR_SUCCESS) return lError;
  ::EnterCriticalSection(&m_cs);
  // Nothing of the port before belongs to this one.
  m_reader.Reset();
  m_lines.clear();
  m_nPduFor = 0;
  m_pduHeader.clear();
  m_exchanges.erase(std::remove_if(m_exchanges.begin(), m_exchanges.end(),
                                   [](const std::shared_ptr<Exchange>& e) { return e->late; }),
                    m_exchanges.end());
  ::LeaveCriticalSection(&m_cs);
  m_bPortOpened = true;
  return ERROR_SUCCESS;
}

LONG AtChannel::ClosePort() {
  m_bPortOpened = false;
  if (!m_port.Serial().IsOpen()) return ERROR_SUCCESS;
  return m_port.Serial().Close();
}

// ---- the command lock ----

void AtChannel::EnterCommandLock() {
  HANDLE hLock = m_hCommandLock;
  if (!hLock) return;
  HWND hwndPort = m_port.GetSafeHwnd();
  if (!hwndPort || ::GetCurrentThreadId() != m_dwPortThread) {
    ::WaitForSingleObject(hLock, INFINITE);
    return;
  }
  // The port's own thread keeps reading the port while it waits, so that the
  // command of another thread that holds the lock still gets its answer.
  // Only the port's messages are taken here: nothing else of the program
  // runs in the middle of this call.
  for (;;) {
    DWORD r = ::MsgWaitForMultipleObjects(1, &hLock, FALSE, INFINITE, QS_POSTMESSAGE | QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0) return;
    if (r != WAIT_OBJECT_0 + 1) return;
    MSG msg;
    if (::PeekMessageW(&msg, hwndPort, CSerialEx::mg_nDefaultComMsg, CSerialEx::mg_nDefaultComMsg, PM_REMOVE))
      ::DispatchMessageW(&msg);
    else if (::WaitForSingleObject(hLock, 5) == WAIT_OBJECT_0)  // other messages wait for later
      return;
  }
}

void AtChannel::LeaveCommandLock() {
  if (m_hCommandLock) ::ReleaseMutex(m_hCommandLock);
}

// ---- commands ----

AtReply AtChannel::Send(const CString& strCommand, DWORD dwTimeout, bool bCtrlZ) {
  AtReply reply;
  CString strLogged = LoggedCommand(strCommand, bCtrlZ);
  if (strCommand.IsEmpty()) return SendBytes(bCtrlZ ? std::string("\x1a") : std::string(), dwTimeout, bCtrlZ);
  char szBytes[kMaxCommand + 1];
  int n = ::WideCharToMultiByte(CP_ACP, 0, strCommand, strCommand.GetLength(), szBytes, (int)kMaxCommand, nullptr,
                                nullptr);
  if (n <= 0 || (size_t)n + (bCtrlZ ? 1 : 0) > kMaxCommand) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] AT command longer than %d bytes, not sent : %s"),
                                      (int)kMaxCommand, (LPCTSTR)strLogged.Left(64));
    reply.outcome = AtOutcome::TooLong;
    return reply;
  }
  std::string bytes(szBytes, (size_t)n);
  if (bCtrlZ) bytes.push_back('\x1a');
  return SendBytes(bytes, dwTimeout, bCtrlZ);
}

AtReply AtChannel::SendBytes(const std::string& bytes, DWORD dwTimeout, bool bCtrlZ) {
  AtReply reply;
  std::string text = bytes;
  if (bCtrlZ && !text.empty() && text.back() == '\x1a') text.pop_back();
  CString strLogged = LoggedCommand(AnsiToText(text), bCtrlZ);
  if (m_nLockMode == 0) {
    std::lock_guard<std::mutex> guard(m_commandsGuard);
    if (!m_inFlight.empty()) {
      CGlobalFunction::DebugAndLogPrint(_T("[AT][WARNING] AT Command canceled. [CURRENT] : %s\n[PREVIOUS] : %s"),
                                        (LPCTSTR)strLogged, (LPCTSTR)m_inFlight.back());
      reply.outcome = AtOutcome::Refused;
      return reply;
    }
  }
  // Taken in both modes, so that a command that waited for the lock before
  // the mode changed does not run beside the one in flight.
  EnterCommandLock();
  {
    std::lock_guard<std::mutex> guard(m_commandsGuard);
    m_inFlight.push_back(strLogged);
  }
  if (!IsPortOpen()) reply.outcome = AtOutcome::Closed;
  else reply = Run(bytes, bCtrlZ, dwTimeout, strLogged);
  {
    std::lock_guard<std::mutex> guard(m_commandsGuard);
    m_inFlight.pop_back();
  }
  LeaveCommandLock();
  return reply;
}

std::shared_ptr<AtChannel::Exchange> AtChannel::Current() {
  for (auto& p : m_exchanges)
    if (!p->complete) return p;
  return nullptr;
}

void AtChannel::Settle() {
  for (;;) {
    std::shared_ptr<Exchange> pLate;
    ULONGLONG ullNow = ::GetTickCount64();
    ::EnterCriticalSection(&m_cs);
    for (auto it = m_exchanges.begin(); it != m_exchanges.end();) {
      if ((*it)->late && ((*it)->complete || ullNow >= (*it)->ullGraceEnd)) {
        it = m_exchanges.erase(it);
        continue;
      }
      if ((*it)->late && !pLate) pLate = *it;
      ++it;
    }
    ::LeaveCriticalSection(&m_cs);
    if (!pLate || !m_port.Serial().IsOpen()) break;
    bool bQuit = false;
    WPARAM wQuitCode = 0;
    PumpUntilSignalled(pLate->done, pLate->ullGraceEnd, bQuit, wQuitCode);
    if (bQuit) ::PostQuitMessage((int)wQuitCode);
  }
  // On the port's own thread, take what has arrived already, so that it
  // counts as before the command.
  if (::GetCurrentThreadId() == m_dwPortThread && m_port.Serial().IsOpen()) m_port.OnSerialMessage(EV_RXCHAR, 0);
  ::EnterCriticalSection(&m_cs);
  if (m_exchanges.empty()) m_reader.MarkPendingForeign();
  ::LeaveCriticalSection(&m_cs);
}

AtReply AtChannel::Run(const std::string& command, bool bCtrlZ, DWORD dwTimeout, const CString& strLogged) {
  // What a command that timed out still gets is discarded before this one
  // goes out, and so is a line begun before it.
  Settle();
  std::string bytes = command;
  if (!bCtrlZ) bytes.push_back('\r');
  std::string text = command;
  if (bCtrlZ && !text.empty() && text.back() == '\x1a') text.pop_back();

  ULONGLONG ullLast = m_ullLastExchangeEnd;
  ULONGLONG ullNow = ::GetTickCount64();
  if (ullLast && ullNow - ullLast < kPauseBeforeWrite) Pause((DWORD)(kPauseBeforeWrite - (ullNow - ullLast)));

  auto pExchange = std::make_shared<Exchange>(text);
  ::EnterCriticalSection(&m_cs);
  m_exchanges.push_back(pExchange);
  ::LeaveCriticalSection(&m_cs);
  auto forget = [&] {
    ::EnterCriticalSection(&m_cs);
    m_exchanges.erase(std::remove(m_exchanges.begin(), m_exchanges.end(), pExchange), m_exchanges.end());
    ::LeaveCriticalSection(&m_cs);
    m_ullLastExchangeEnd = ::GetTickCount64();
  };

  CSerialEx& serial = m_port.Serial();
  LONG lError = serial.Write(bytes.data(), bytes.size(), nullptr, nullptr, dwTimeout);
  if (lError != ERROR_SUCCESS) {
    forget();
    CGlobalFunction::DebugAndLogPrint(_T("** SERIAL_FAIL_WRITE errNum : %d **"), (int)lError);
    AtReply reply;
    reply.outcome = AtOutcome::WriteFailed;
    return reply;
  }

  // The listener ends by itself when the device goes away; then no answer
  // can come.
  HANDLE hListener = nullptr;
  if (HANDLE h = serial.GetListenerThread())
    ::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &hListener, 0, FALSE, DUPLICATE_SAME_ACCESS);

  ULONGLONG ullStart = ::GetTickCount64();
  bool bQuit = false;
  WPARAM wQuitCode = 0;
  AtOutcome outcome = AtOutcome::Answered;
  bool bAnswered = false;
  for (;;) {
    if (::WaitForSingleObject(pExchange->done, 0) == WAIT_OBJECT_0) {
      bAnswered = true;
      break;
    }
    if (!serial.IsOpen() || !hListener || ::WaitForSingleObject(hListener, 0) == WAIT_OBJECT_0) {
      CGlobalFunction::DebugAndLogPrint(_T("** SERIAL_FAIL_READ. Disconnect caused by outside interrupt **"));
      outcome = AtOutcome::Closed;
      break;
    }
    ULONGLONG ullElapsed = ::GetTickCount64() - ullStart;
    if (dwTimeout != INFINITE && ullElapsed >= dwTimeout) {
      CGlobalFunction::DebugAndLogPrint(_T("** ERROR_TIMEOUT **"));
      outcome = AtOutcome::TimedOut;
      break;
    }
    DWORD dwLeft = dwTimeout == INFINITE ? INFINITE : (DWORD)(dwTimeout - ullElapsed);
    HANDLE handles[2] = {pExchange->done, hListener};
    DWORD r = bQuit ? ::WaitForMultipleObjects(2, handles, FALSE, dwLeft)
                    : ::MsgWaitForMultipleObjects(2, handles, FALSE, dwLeft, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0 + 2 && !bQuit) {
      // One message per pass, as a message loop would take it.
      MSG msg;
      if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          // Kept for the program's own loop, given back when the wait ends.
          bQuit = true;
          wQuitCode = msg.wParam;
        } else {
          ::TranslateMessage(&msg);
          ::DispatchMessageW(&msg);
        }
      }
    } else if (r == WAIT_FAILED) {
      outcome = AtOutcome::Closed;
      break;
    }
  }
  if (hListener) ::CloseHandle(hListener);
  ::EnterCriticalSection(&m_cs);
  if (!bAnswered && outcome == AtOutcome::TimedOut && !pExchange->complete) {
    // Its answer may still come: it stays first in line to take it.
    pExchange->late = true;
    pExchange->ullGraceEnd = ::GetTickCount64() + m_dwLateAnswerGrace;
  } else {
    m_exchanges.erase(std::remove(m_exchanges.begin(), m_exchanges.end(), pExchange), m_exchanges.end());
  }
  AtReply reply;
  if (bAnswered) reply = pExchange->reply;
  ::LeaveCriticalSection(&m_cs);
  m_ullLastExchangeEnd = ::GetTickCount64();
  if (bQuit) ::PostQuitMessage((int)wQuitCode);
  if (!bAnswered) {
    reply.outcome = outcome;
    return reply;
  }
  if (reply.outcome == AtOutcome::TooLarge)
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] Answer longer than %d bytes cut off : %s"), (int)kMaxAnswer,
                                      (LPCTSTR)strLogged);
  return reply;
}

void AtChannel::EndCurrentWait() {
  ::EnterCriticalSection(&m_cs);
  for (auto& p : m_exchanges)
    if (!p->complete && !p->late) {
      Complete(*p, AtOutcome::Answered);
      break;
    }
  ::LeaveCriticalSection(&m_cs);
}

void AtChannel::Pause(DWORD dwMs) {
  bool bQuit = false;
  WPARAM wQuitCode = 0;
  PumpUntilSignalled(nullptr, ::GetTickCount64() + dwMs, bQuit, wQuitCode);
  if (bQuit) ::PostQuitMessage((int)wQuitCode);
}

// ---- receiving ----

int AtChannel::Subscribe(const char* prefix, Handler fn, bool bWithPdu) {
  ::EnterCriticalSection(&m_cs);
  int nId = m_nNextSubscription++;
  m_subscriptions.push_back({nId, prefix ? prefix : "", std::move(fn), bWithPdu});
  ::LeaveCriticalSection(&m_cs);
  return nId;
}

void AtChannel::Unsubscribe(int nId) {
  ::EnterCriticalSection(&m_cs);
  m_subscriptions.erase(std::remove_if(m_subscriptions.begin(), m_subscriptions.end(),
                                       [nId](const Subscription& s) { return s.id == nId; }),
                        m_subscriptions.end());
  if (m_nPduFor == nId) m_nPduFor = 0;
  ::LeaveCriticalSection(&m_cs);
}

const AtChannel::Subscription* AtChannel::SubscriptionFor(const std::string& line) {
  std::string t = Trimmed(line);
  for (const Subscription& s : m_subscriptions)
    if (!s.prefix.empty() && t.compare(0, s.prefix.size(), s.prefix) == 0) return &s;
  return nullptr;
}

void AtChannel::AppendRaw(Exchange& e, const std::string& raw) {
  size_t room = kMaxAnswer - std::min(kMaxAnswer, e.reply.raw.size());
  if (raw.size() > room) e.cut = true;
  e.reply.raw.append(raw, 0, std::min(room, raw.size()));
}

void AtChannel::Complete(Exchange& e, AtOutcome how) {
  e.complete = true;
  e.reply.outcome = e.cut && how != AtOutcome::AnsweredError ? AtOutcome::TooLarge : how;
  ::SetEvent(e.done);
  if (e.late) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][INFO] Late answer of a timed-out command discarded : %s"),
                                      (LPCTSTR)AtMaskSecrets(AnsiToText(e.reply.final)));
  }
}

void AtChannel::OnReceived(const char* pData, size_t nLength) {
  ::EnterCriticalSection(&m_cs);
  std::vector<CAtLineReader::Line> lines;
  m_reader.Feed(pData, nLength, lines);
  for (auto& l : lines) m_lines.push_back(std::move(l));
  while (!m_lines.empty()) {
    CAtLineReader::Line line = std::move(m_lines.front());
    m_lines.pop_front();
    TakeLine(line);
  }
  std::shared_ptr<Exchange> pCurrent = Current();
  if (pCurrent && pCurrent->form.WaitsForPrompt() && m_reader.PromptWaiting()) {
    std::string raw = m_reader.TakePrompt();
    AppendRaw(*pCurrent, raw);
    pCurrent->reply.final = "> ";
    Complete(*pCurrent, AtOutcome::Prompted);
  }
  ::LeaveCriticalSection(&m_cs);
}

void AtChannel::TakeLine(const CAtLineReader::Line& line) {
  // The line after a result that carries a PDU is that PDU.
  if (m_nPduFor) {
    int nId = m_nPduFor;
    m_nPduFor = 0;
    std::string text = m_pduHeader + "\r\n" + line.text;
    m_pduHeader.clear();
    for (const Subscription& s : m_subscriptions)
      if (s.id == nId) {
        Handler fn = s.fn;
        fn(AnsiToText(text), false);
        break;
      }
    return;
  }
  // A line begun before the command went out is none of its answer.
  std::shared_ptr<Exchange> pCurrent = line.foreign ? nullptr : Current();
  bool bEcho = pCurrent && AtIsEcho(line.text);
  bool bFinal = pCurrent && !bEcho && !line.cut && AtIsFinalResult(line.text);
  const Subscription* pSub = bEcho || bFinal ? nullptr : SubscriptionFor(line.text);
  // A result that has subscribers is unsolicited unless the command asked
  // for it (a query's own result); it neither goes into nor counts against
  // the answer.
  bool bAnswer = pCurrent && (bEcho || bFinal || !pSub || pCurrent->form.Owns(line.text));
  if (bAnswer) {
    AppendRaw(*pCurrent, line.raw);
    if (!bEcho && !bFinal) pCurrent->reply.lines.push_back(line.text);
  }
  if (pSub) {
    if (pSub->withPdu && !bAnswer) {
      m_nPduFor = pSub->id;
      m_pduHeader = line.text;
    } else {
      Handler fn = pSub->fn;
      fn(AnsiToText(line.text), bAnswer);
    }
  }
  // The handler may have ended the wait already (operator selection).
  if (bFinal && !pCurrent->complete) {
    pCurrent->reply.final = Trimmed(line.text);
    pCurrent->reply.cme = ErrorNumber(pCurrent->reply.final, "+CME ERROR:");
    pCurrent->reply.cms = ErrorNumber(pCurrent->reply.final, "+CMS ERROR:");
    Complete(*pCurrent, AtIsErrorResult(line.text) ? AtOutcome::AnsweredError : AtOutcome::Answered);
  }
}
