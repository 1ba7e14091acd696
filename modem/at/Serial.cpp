/*
 * Opens, sets up, reads, writes and closes a serial device, with a synchronous or an overlapped
 * handle. Write, Read and WaitEvent each wrap their system call in a lambda, and RunRequest starts
 * it and waits where needed. A null m_hFile means closed, and transfers are then refused with
 * ERROR_INVALID_HANDLE. Results are returned and also kept in m_lLastError, where the next call
 * overwrites them.
 */
#include "Serial.h"

IMPLEMENT_DYNAMIC(CSerial, CObject)

CSerial::CSerial() {}

CSerial::~CSerial() {
  if (m_hFile) Close();
}

LONG CSerial::Open(LPCTSTR lpszDevice, DWORD dwInQueue, DWORD dwOutQueue, bool fOverlapped) {
  // An open port is left as it is; it has to be closed before another device can be opened.
  if (m_hFile) return m_lLastError = ERROR_ALREADY_INITIALIZED;
  HANDLE h = ::CreateFile(lpszDevice, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          fOverlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
  // CreateFile reports failure with INVALID_HANDLE_VALUE, not null, so the handle is stored only
  // after this test; the other methods test m_hFile for null.
  if (h == INVALID_HANDLE_VALUE) return m_lLastError = (LONG)::GetLastError();
  m_hFile = h;
  m_fOverlapped = fOverlapped;
  if (dwInQueue || dwOutQueue) {
    if (!::SetupComm(m_hFile, dwInQueue, dwOutQueue)) {
      // Saved first, because Close sets m_lLastError to success.
      LONG err = (LONG)::GetLastError();
      Close();
      return m_lLastError = err;
    }
  }
  SetMask(EV_RXCHAR | EV_BREAK | EV_ERR);
  SetupReadTimeouts(EReadTimeoutNonblocking);
  // Only the rate changes; a device without a default configuration keeps
  // its own.
  COMMCONFIG cc;
  DWORD dwSize = sizeof(cc);
  if (::GetDefaultCommConfigW(lpszDevice, &cc, &dwSize)) {
    cc.dcb.BaudRate = CBR_115200;
    ::SetCommConfig(m_hFile, &cc, dwSize);
  }
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerial::Close() {
  // Closing a closed port succeeds, so Close may be called twice.
  if (!m_hFile) return m_lLastError = ERROR_SUCCESS;
  m_fOverlapped = false;
  ::CloseHandle(m_hFile);
  m_hFile = nullptr;
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerial::SetMask(DWORD dwMask) {
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  if (!::SetCommMask(m_hFile, dwMask)) return m_lLastError = (LONG)::GetLastError();
  m_dwEventMask = dwMask;
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerial::SetupReadTimeouts(int eReadTimeout) {
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  COMMTIMEOUTS t;
  if (!::GetCommTimeouts(m_hFile, &t)) return m_lLastError = (LONG)::GetLastError();
  switch (eReadTimeout) {
    case EReadTimeoutNonblocking:
      // MAXDWORD with both totals zero makes a read return at once with the bytes already
      // received, even none. CPortConnection reads with INFINITE and relies on this not to block
      // its window's thread.
      t.ReadIntervalTimeout = MAXDWORD;
      t.ReadTotalTimeoutMultiplier = 0;
      t.ReadTotalTimeoutConstant = 0;
      break;
    case EReadTimeoutBlocking:
      // All zero means no time-outs: a read ends only when the requested number of bytes is there.
      t.ReadIntervalTimeout = 0;
      t.ReadTotalTimeoutMultiplier = 0;
      t.ReadTotalTimeoutConstant = 0;
      break;
    default: return m_lLastError = E_INVALIDARG;
  }
  if (!::SetCommTimeouts(m_hFile, &t)) return m_lLastError = (LONG)::GetLastError();
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerial::Write(LPCSTR pString, DWORD* pdwWritten, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  return Write(pString, pString ? strlen(pString) : 0, pdwWritten, lpOverlapped, dwTimeout);
}

LONG CSerial::RunRequest(const std::function<BOOL(LPOVERLAPPED)>& start, LPOVERLAPPED lpOverlapped,
                         DWORD dwTimeout, DWORD* pdwTransferred) {
  if (!m_fOverlapped) {
    // A synchronous call returns only when it is finished, so neither an OVERLAPPED nor a time
    // limit can be honoured.
    if (lpOverlapped || dwTimeout != INFINITE) return m_lLastError = ERROR_INVALID_FUNCTION;
    return m_lLastError = start(nullptr) ? ERROR_SUCCESS : (LONG)::GetLastError();
  }
  // With the caller's OVERLAPPED nothing is waited for. The structure and the data buffer have to
  // stay valid until the request ends.
  if (lpOverlapped) {
    if (start(lpOverlapped)) {
      if (lpOverlapped->hEvent) ::SetEvent(lpOverlapped->hEvent);
      return m_lLastError = ERROR_SUCCESS;
    }
    return m_lLastError = (LONG)::GetLastError();  // ERROR_IO_PENDING while under way
  }
  OVERLAPPED ov;
  memset(&ov, 0, sizeof(ov));
  // Manual-reset, because both the wait and GetOverlappedResult look at this event, and the first
  // must not reset it for the second.
  ov.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ov.hEvent) return m_lLastError = (LONG)::GetLastError();
  LONG err = ERROR_SUCCESS;
  // A request that ends at once skips the wait; the system call has then already stored its byte
  // count.
  if (!start(&ov)) {
    err = (LONG)::GetLastError();
    if (err == ERROR_IO_PENDING) {
      DWORD dwWait = ::WaitForSingleObject(ov.hEvent, dwTimeout);
      if (dwWait == WAIT_OBJECT_0) {
        err = ERROR_SUCCESS;
      } else {
        err = dwWait == WAIT_TIMEOUT ? ERROR_TIMEOUT : (LONG)::GetLastError();
        ::CancelIoEx(m_hFile, &ov);
      }
      // The event is this request's alone: once it is set the request has
      // ended. After a cancel this waits for the port to let go of ov.
      DWORD dwDone = 0;
      BOOL bDone = ::GetOverlappedResult(m_hFile, &ov, &dwDone, TRUE);
      // The count is passed on after a time-out too, so a caller can get ERROR_TIMEOUT together
      // with bytes that were transferred.
      if (pdwTransferred) *pdwTransferred = dwDone;
      // Only a success is replaced, so the time-out is not hidden by the error of the cancelled
      // request.
      if (err == ERROR_SUCCESS && !bDone) err = (LONG)::GetLastError();
    }
  }
  ::CloseHandle(ov.hEvent);
  return m_lLastError = err;
}

LONG CSerial::Write(const void* pData, size_t iLen, DWORD* pdwWritten, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  DWORD dwWritten = 0;
  // The lambda and RunRequest write through this pointer, so a caller who wants no count gets a
  // local one.
  if (!pdwWritten) pdwWritten = &dwWritten;
  *pdwWritten = 0;
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  HANDLE hFile = m_hFile;
  return RunRequest([&](LPOVERLAPPED ov) { return ::WriteFile(hFile, pData, (DWORD)iLen, pdwWritten, ov); },
                    lpOverlapped, dwTimeout, pdwWritten);
}

LONG CSerial::Read(void* pData, size_t iLen, DWORD* pdwRead, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  DWORD dwRead = 0;
  if (!pdwRead) pdwRead = &dwRead;
  *pdwRead = 0;
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  // RunRequest makes the same test, but here it comes before the fill, so a refused read leaves
  // the buffer untouched.
  if (!m_fOverlapped && (lpOverlapped || dwTimeout != INFINITE)) return m_lLastError = ERROR_INVALID_FUNCTION;
  // The old content is lost even if the read fails; only the first *pdwRead bytes are data.
  if (pData && iLen) memset(pData, 0xDC, iLen);
  HANDLE hFile = m_hFile;
  return RunRequest([&](LPOVERLAPPED ov) { return ::ReadFile(hFile, pData, (DWORD)iLen, pdwRead, ov); },
                    lpOverlapped, dwTimeout, pdwRead);
}

LONG CSerial::WaitEvent(LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  if (!m_fOverlapped && (lpOverlapped || dwTimeout != INFINITE)) return m_lLastError = ERROR_INVALID_FUNCTION;
  // The result goes to a member because an overlapped wait may store it after this method has
  // returned. There is one such member, so only one wait may be under way at a time.
  m_dwEventResult = 0;
  HANDLE hFile = m_hFile;
  return RunRequest([&](LPOVERLAPPED ov) { return ::WaitCommEvent(hFile, &m_dwEventResult, ov); }, lpOverlapped,
                    dwTimeout, nullptr);
}
