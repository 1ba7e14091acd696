// Sending a command and waiting for its answer: the members forward to the
// process's channel and turn its replies into DS_ERROR.
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "AtChannel.h"
#include "AtSyntax.h"

namespace {

// The caller's response buffer of SendCommandPacketToPort holds this many bytes.
constexpr DWORD kPacketResponseSize = 8192;

CString LoggedCommand(const CString& strCommand, BOOL bCtrlZ) {
  if (!bCtrlZ) return AtMaskSecrets(strCommand);
  CString s;
  s.Format(_T("<message text of %d characters>"), strCommand.GetLength());
  return s;
}

}  // namespace

DS_ERROR AtResultOf(const AtReply& reply) {
  switch (reply.outcome) {
    case AtOutcome::Answered:
    case AtOutcome::Prompted: return error_S_OK;
    case AtOutcome::Closed: return error_S_CLOSE;
    case AtOutcome::TimedOut: return error_S_TIMEOUT;
    default: return error_S_FAIL;
  }
}

DS_ERROR AtSendAndReceive(const CString& strCommand, DWORD dwTimeout, BOOL bCtrlZ, AtReply& reply) {
  AtChannel& channel = AtChannel::Process();
  if (!channel.IsPortOpen()) {
    reply = AtReply();
    return error_S_CLOSE;
  }
  reply = channel.Send(strCommand, dwTimeout, bCtrlZ != 0);
  if (reply.outcome == AtOutcome::Refused || reply.outcome == AtOutcome::TooLong ||
      reply.outcome == AtOutcome::WriteFailed) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] AT Command failed [Command] : %s "),
                                      (LPCTSTR)LoggedCommand(strCommand, bCtrlZ));
    return error_S_FAIL;
  }
  if (reply.outcome == AtOutcome::AnsweredError || reply.outcome == AtOutcome::TooLarge) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] [Command] : %s \t [Response] : %s"),
                                      (LPCTSTR)LoggedCommand(strCommand, bCtrlZ),
                                      (LPCTSTR)AtMaskSecrets(reply.Text()));
    return error_S_FAIL;
  }
  // A time-out or a lost port leaves no answer, and says so.
  return AtResultOf(reply);
}

DS_ERROR ATConnectionAdapter::SendCommand(LPCTSTR lpszCommand, DWORD dwTimeout, BOOL bCtrlZ) {
  return AtResultOf(AtChannel::Process().Send(lpszCommand ? lpszCommand : _T(""), dwTimeout, bCtrlZ != 0));
}

DS_ERROR ATConnectionAdapter::SendCommandPacketToPort(BYTE* pBytes, DWORD dwLength, BYTE* pResponse,
                                                      DWORD* pdwResponseLength, DWORD dwTimeout, BOOL bCtrlZ) {
  if (pdwResponseLength) *pdwResponseLength = 0;
  AtChannel& channel = AtChannel::Process();
  if (!channel.IsPortOpen()) return error_S_CLOSE;
  AtReply reply = channel.SendBytes(std::string(reinterpret_cast<const char*>(pBytes), pBytes ? dwLength : 0),
                                    dwTimeout, bCtrlZ != 0);
  if (reply.Answered() && pResponse) {
    DWORD n = (DWORD)std::min<size_t>(reply.raw.size(), kPacketResponseSize);
    memcpy(pResponse, reply.raw.data(), n);
    if (pdwResponseLength) *pdwResponseLength = n;
  }
  return AtResultOf(reply);
}

DS_ERROR ATConnectionAdapter::SendCommandAndReceive(LPCTSTR lpszCommand, CString& strResponse, DWORD dwTimeout,
                                                    BOOL bCtrlZ) {
  if (!IsTheATPortConnected()) return error_S_CLOSE;  // the response stays as it was
  AtReply reply;
  DS_ERROR r = AtSendAndReceive(lpszCommand ? lpszCommand : _T(""), dwTimeout, bCtrlZ, reply);
  // Refused or not sent: the response stays as it was.
  if (reply.outcome == AtOutcome::Refused || reply.outcome == AtOutcome::TooLong ||
      reply.outcome == AtOutcome::WriteFailed)
    return r;
  strResponse = reply.Text();
  return r;
}

DS_ERROR ATConnectionAdapter::SendATCommand(LPCTSTR lpszBody, CString& strResponse, int nPrefix) {
  AtChannel& channel = AtChannel::Process();
  if (!channel.IsPortOpen()) return error_S_CLOSE;
  static const LPCTSTR kPrefixes[] = {_T("AT+"), _T("AT%"), _T("AT*"), _T("AT")};
  CString strCommand = (nPrefix >= 0 && nPrefix < 4) ? kPrefixes[nPrefix] : _T("");
  strCommand += lpszBody ? lpszBody : _T("");
  AtReply reply = channel.Send(strCommand, channel.m_dwATCommandTimeout, false);
  strResponse = reply.Text();
  DS_ERROR r = AtResultOf(reply);
  if (reply.outcome == AtOutcome::AnsweredError || reply.outcome == AtOutcome::TooLarge) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] %d"), (int)r);
    return error_S_FAIL;
  }
  return r;
}

int ATConnectionAdapter::SetMandatoryATCmdSetting(LPCTSTR lpszBody, CString& strResponse, int nPrefix) {
  AtChannel& channel = AtChannel::Process();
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
    // The window's messages keep flowing through the pause.
    channel.Pause(channel.m_dwMandatoryRetryPause);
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
