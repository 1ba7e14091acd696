// Sending a command and waiting for its answer.
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "ATState.h"
#include "AtSyntax.h"

using namespace atstate;

namespace {

// How one command went; the public functions turn it into DS_ERROR.
enum class Outcome { Answered, AnsweredError, Prompted, Cut, Refused, TooLong, WriteFailed, Closed, TimedOut };

// The modem gets this pause between the end of one exchange and the next
// command.
constexpr ULONGLONG kPauseBeforeWrite = 20;
// The converted command and its terminator must fit.
constexpr int kCommandBuffer = 1024;

// What the log shows of a command: its codes masked; message text (sent
// with Ctrl-Z) only as its length.
CString LoggedCommand(const CString& strCommand, bool bCtrlZ) {
  if (!bCtrlZ) return AtMaskSecrets(strCommand);
  CString s;
  s.Format(_T("<message text of %d characters>"), strCommand.GetLength());
  return s;
}

DS_ERROR ToDsError(Outcome o) {
  switch (o) {
    case Outcome::Answered:
    case Outcome::Prompted: return error_S_OK;
    case Outcome::Closed: return error_S_CLOSE;
    case Outcome::TimedOut: return error_S_TIMEOUT;
    default: return error_S_FAIL;
  }
}

bool GotAnswer(Outcome o) {
  return o == Outcome::Answered || o == Outcome::AnsweredError || o == Outcome::Prompted || o == Outcome::Cut;
}

// Writes the bytes and waits until the answer's final result, the prompt, a
// time-out or the loss of the port, keeping the thread's messages flowing.
Outcome RunExchange(const std::string& command, bool bCtrlZ, DWORD dwTimeout, std::string& answer) {
  CPortConnection& port = PortWindow();
  CSerialEx& serial = port.Serial();
  std::string bytes = command;
  if (!bCtrlZ) bytes.push_back('\r');
  std::string text = command;
  if (bCtrlZ && !text.empty() && text.back() == '\x1a') text.pop_back();

  ULONGLONG ullLast = g_ullLastExchangeEnd;
  ULONGLONG ullNow = ::GetTickCount64();
  if (ullLast && ullNow - ullLast < kPauseBeforeWrite) ::Sleep((DWORD)(kPauseBeforeWrite - (ullNow - ullLast)));

  CAtExchange exchange(text);
  port.BeginExchange(&exchange);
  LONG lError = serial.Write(bytes.data(), bytes.size(), nullptr, nullptr, dwTimeout);
  if (lError != ERROR_SUCCESS) {
    port.EndExchange(&exchange);
    g_ullLastExchangeEnd = ::GetTickCount64();
    CGlobalFunction::DebugAndLogPrint(_T("** SERIAL_FAIL_WRITE errNum : %d **"), (int)lError);
    return Outcome::WriteFailed;
  }

  // The listener ends by itself when the device goes away; then no answer
  // can come.
  HANDLE hListener = nullptr;
  if (HANDLE h = serial.GetListenerThread())
    ::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &hListener, 0, FALSE, DUPLICATE_SAME_ACCESS);

  ULONGLONG ullStart = ::GetTickCount64();
  bool bQuit = false;
  WPARAM wQuitCode = 0;
  Outcome outcome;
  for (;;) {
    if (::WaitForSingleObject(exchange.done, 0) == WAIT_OBJECT_0) {
      outcome = Outcome::Answered;  // which kind is read below
      break;
    }
    if (!serial.IsOpen() || !hListener || ::WaitForSingleObject(hListener, 0) == WAIT_OBJECT_0) {
      CGlobalFunction::DebugAndLogPrint(_T("** SERIAL_FAIL_READ. Disconnect caused by outside interrupt **"));
      outcome = Outcome::Closed;
      break;
    }
    ULONGLONG ullElapsed = ::GetTickCount64() - ullStart;
    if (dwTimeout != INFINITE && ullElapsed >= dwTimeout) {
      CGlobalFunction::DebugAndLogPrint(_T("** ERROR_TIMEOUT **"));
      outcome = Outcome::TimedOut;
      break;
    }
    DWORD dwLeft = dwTimeout == INFINITE ? INFINITE : (DWORD)(dwTimeout - ullElapsed);
    HANDLE handles[2] = {exchange.done, hListener};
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
      outcome = Outcome::Closed;
      break;
    }
  }
  if (hListener) ::CloseHandle(hListener);
  port.EndExchange(&exchange);  // after this the handler no longer touches it
  g_ullLastExchangeEnd = ::GetTickCount64();
  if (bQuit) ::PostQuitMessage((int)wQuitCode);

  if (outcome == Outcome::Answered) {
    switch (exchange.outcome) {
      case CAtExchange::AnsweredError: outcome = Outcome::AnsweredError; break;
      case CAtExchange::Prompted: outcome = Outcome::Prompted; break;
      default: break;
    }
    if (exchange.cut) {
      CString strCommand = AnsiToText(text);
      CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] Answer longer than %d bytes cut off : %s"),
                                        (int)CAtExchange::kMaxAnswer, (LPCTSTR)LoggedCommand(strCommand, bCtrlZ));
      outcome = Outcome::Cut;
    }
    answer = std::move(exchange.answer);
  }
  return outcome;
}

// The command under the lock rules, its answer in answer (empty unless the
// modem answered).
Outcome SendCommandInternal(ATConnectionAdapter& at, LPCTSTR lpszCommand, DWORD dwTimeout, BOOL bCtrlZ,
                            std::string& answer) {
  answer.clear();
  CString strCommand = lpszCommand ? lpszCommand : _T("");
  bool bLocked = false;
  if (g_nLockMode == 0) {
    if (InFlight() > 0) {
      CGlobalFunction::DebugAndLogPrint(_T("[AT][WARNING] AT Command canceled. [CURRENT] : %s\n[PREVIOUS] : %s"),
                                        (LPCTSTR)LoggedCommand(strCommand, bCtrlZ), (LPCTSTR)AtMaskSecrets(CurrentCommand()));
      return Outcome::Refused;
    }
  }
  // Taken in both modes, so that a command that waited for the lock before
  // the mode changed does not run beside the one in flight.
  EnterCommandLock();
  bLocked = true;
  PushCommand(bCtrlZ ? LoggedCommand(strCommand, true) : strCommand);
  g_dwResponseLength = 0;
  memset(g_Response, 0, sizeof(g_Response));

  Outcome outcome;
  char szBytes[kCommandBuffer];
  int n = strCommand.IsEmpty() ? 0
                               : ::WideCharToMultiByte(CP_ACP, 0, strCommand, strCommand.GetLength(), szBytes,
                                                       kCommandBuffer - 1, nullptr, nullptr);
  if (!at.IsTheATPortConnected()) {
    outcome = Outcome::Closed;
  } else if (!strCommand.IsEmpty() && (n <= 0 || n + (bCtrlZ ? 1 : 0) >= kCommandBuffer)) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] AT command longer than %d bytes, not sent : %s"),
                                      kCommandBuffer - 1, (LPCTSTR)LoggedCommand(strCommand, bCtrlZ).Left(64));
    outcome = Outcome::TooLong;
  } else {
    std::string bytes(szBytes, (size_t)std::max(n, 0));
    if (bCtrlZ) bytes.push_back('\x1a');
    outcome = RunExchange(bytes, bCtrlZ, dwTimeout, answer);
    if (GotAnswer(outcome)) {
      g_dwResponseLength = (DWORD)std::min<size_t>(answer.size(), kResponseSize);
      memcpy(g_Response, answer.data(), g_dwResponseLength);
    }
  }
  PopCommand();
  if (bLocked) LeaveCommandLock();
  return outcome;
}

}  // namespace

DS_ERROR ATConnectionAdapter::SendCommand(LPCTSTR lpszCommand, DWORD dwTimeout, BOOL bCtrlZ) {
  std::string answer;
  return ToDsError(SendCommandInternal(*this, lpszCommand, dwTimeout, bCtrlZ, answer));
}

DS_ERROR ATConnectionAdapter::SendCommandPacketToPort(BYTE* pBytes, DWORD dwLength, BYTE* pResponse,
                                                      DWORD* pdwResponseLength, DWORD dwTimeout, BOOL bCtrlZ) {
  if (pdwResponseLength) *pdwResponseLength = 0;
  if (!IsTheATPortConnected()) return error_S_CLOSE;
  std::string answer;
  Outcome outcome = RunExchange(std::string(reinterpret_cast<const char*>(pBytes), dwLength), bCtrlZ != 0,
                                dwTimeout, answer);
  if (GotAnswer(outcome) && pResponse) {
    DWORD n = (DWORD)std::min<size_t>(answer.size(), kResponseSize);
    memcpy(pResponse, answer.data(), n);
    if (pdwResponseLength) *pdwResponseLength = n;
  }
  return ToDsError(outcome);
}

DS_ERROR ATConnectionAdapter::SendCommandAndReceive(LPCTSTR lpszCommand, CString& strResponse, DWORD dwTimeout,
                                                    BOOL bCtrlZ) {
  if (!IsTheATPortConnected()) return error_S_CLOSE;
  std::string answer;
  Outcome outcome = SendCommandInternal(*this, lpszCommand, dwTimeout, bCtrlZ, answer);
  CString strCommand = lpszCommand ? lpszCommand : _T("");
  if (outcome == Outcome::Refused || outcome == Outcome::TooLong || outcome == Outcome::WriteFailed) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] AT Command failed [Command] : %s "),
                                      (LPCTSTR)LoggedCommand(strCommand, bCtrlZ));
    return error_S_FAIL;
  }
  // A time-out or a lost port leaves no answer, and says so.
  strResponse = AnsiToText(answer);
  if (outcome == Outcome::AnsweredError || outcome == Outcome::Cut) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] [Command] : %s \t [Response] : %s"),
                                      (LPCTSTR)LoggedCommand(strCommand, bCtrlZ), (LPCTSTR)AtMaskSecrets(strResponse));
    return error_S_FAIL;
  }
  return ToDsError(outcome);
}

DS_ERROR ATConnectionAdapter::SendATCommand(LPCTSTR lpszBody, CString& strResponse, int nPrefix) {
  if (!IsTheATPortConnected()) return error_S_CLOSE;
  static const LPCTSTR kPrefixes[] = {_T("AT+"), _T("AT%"), _T("AT*"), _T("AT")};
  CString strCommand = (nPrefix >= 0 && nPrefix < 4) ? kPrefixes[nPrefix] : _T("");
  strCommand += lpszBody ? lpszBody : _T("");
  std::string answer;
  Outcome outcome = SendCommandInternal(*this, strCommand, g_dwATCommandTimeout, FALSE, answer);
  strResponse = AnsiToText(answer);
  DS_ERROR r = ToDsError(outcome);
  if (outcome == Outcome::AnsweredError || outcome == Outcome::Cut) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] %d"), (int)r);
    return error_S_FAIL;
  }
  return r;
}

int ATConnectionAdapter::SetMandatoryATCmdSetting(LPCTSTR lpszBody, CString& strResponse, int nPrefix) {
  CString strBody = lpszBody ? lpszBody : _T("");
  CString strMasked = AtMaskSecrets(strBody);
  DS_ERROR r = SendATCommand(strBody, strResponse, nPrefix);
  int nAttempts = 1;
  int nTimeouts = 0;
  while (r != error_S_OK) {
    if (r == error_S_CLOSE) {
      CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] Send AT command failed because error_S_CLOSE : %s"),
                                        (LPCTSTR)AtMaskSecrets(strResponse));
      return 0;
    }
    if (strBody.Find(_T("CFUN=1")) >= 0) {
      CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] When CFUN=1 command failed, does not retry : %s , %d"),
                                        (LPCTSTR)AtMaskSecrets(strResponse), (int)r);
      return 0;
    }
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] SetMandatoryATCmd Failed. [Command] : %s\t[RESPONSE] : %s"),
                                      (LPCTSTR)strMasked, (LPCTSTR)AtMaskSecrets(strResponse));
    if (r == error_S_TIMEOUT) ++nTimeouts;
    if (nAttempts >= 5) {
      CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] [Command] : %s \n[Response] : %s"), (LPCTSTR)strMasked,
                                        (LPCTSTR)AtMaskSecrets(strResponse));
      if (nTimeouts == 5) {
        CGlobalFunction::DebugAndLogPrint(
            _T("[AT][ERROR] SetMandatoryATCmd retry failed because timeout occured. So, close the AT port."));
        DisconnectATPort(5);
      }
      return 0;
    }
    ::Sleep(g_dwMandatoryRetryPause);
    CGlobalFunction::DebugAndLogPrint(_T("[AT][COMMAND] SetMandatoryATCmd Retry (%d)"), nAttempts);
    PeekAndPump2();
    r = SendATCommand(strBody, strResponse, nPrefix);
    ++nAttempts;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[AT][COMMAND][RESPONSE] [Command] : %s \n[Response] : %s"),
                                    (LPCTSTR)strMasked, (LPCTSTR)AtMaskSecrets(strResponse));
  return 1;
}

int ATConnectionAdapter::PeekAndPump2() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) {
      ::PostQuitMessage((int)msg.wParam);
      return 0;
    }
  }
  if (CWinApp* pApp = AfxGetApp()) {
    LONG lIdle = 0;
    while (pApp->OnIdle(lIdle++)) {
    }
  }
  return 1;
}

WCHAR* ATConnectionAdapter::MultiByteToUnicode(const char* pszText) {
  if (!pszText) return nullptr;
  int n = ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, nullptr, 0);
  if (n <= 0) return nullptr;
  WCHAR* p = new (std::nothrow) WCHAR[n];
  if (p) ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, p, n);
  return p;
}
