#include "Serial.h"

IMPLEMENT_DYNAMIC(CSerial, CObject)

CSerial::CSerial() {}

CSerial::~CSerial() {
  if (m_hFile) Close();
}

LONG CSerial::Open(LPCTSTR lpszDevice, DWORD dwInQueue, DWORD dwOutQueue, bool fOverlapped) {
  if (m_hFile) return m_lLastError = ERROR_ALREADY_INITIALIZED;
  HANDLE h = ::CreateFile(lpszDevice, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          fOverlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return m_lLastError = (LONG)::GetLastError();
  m_hFile = h;
  if (fOverlapped) {
    m_hevtOverlapped = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_hevtOverlapped) {
      LONG err = (LONG)::GetLastError();
      Close();
      return m_lLastError = err;
    }
  }
  if (dwInQueue || dwOutQueue) {
    if (!::SetupComm(m_hFile, dwInQueue, dwOutQueue)) {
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
  if (!m_hFile) return m_lLastError = ERROR_SUCCESS;
  if (m_hevtOverlapped) {
    ::CloseHandle(m_hevtOverlapped);
    m_hevtOverlapped = nullptr;
  }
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
      t.ReadIntervalTimeout = MAXDWORD;
      t.ReadTotalTimeoutMultiplier = 0;
      t.ReadTotalTimeoutConstant = 0;
      break;
    case EReadTimeoutBlocking:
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

LONG CSerial::WaitForOwnRequest(LPOVERLAPPED lpOverlapped, DWORD dwTimeout, DWORD* pdwTransferred, bool fFetch) {
  switch (::WaitForSingleObject(lpOverlapped->hEvent, dwTimeout)) {
    case WAIT_OBJECT_0:
      if (fFetch && !::GetOverlappedResult(m_hFile, lpOverlapped, pdwTransferred, FALSE)) {
        LONG err = (LONG)::GetLastError();
        if (err == ERROR_IO_INCOMPLETE) ::Sleep(2000);
        return m_lLastError = err;
      }
      return m_lLastError = ERROR_SUCCESS;
    case WAIT_TIMEOUT:
      ::CancelIo(m_hFile);
      return m_lLastError = ERROR_TIMEOUT;
    default: return m_lLastError = (LONG)::GetLastError();
  }
}

LONG CSerial::Write(const void* pData, size_t iLen, DWORD* pdwWritten, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  DWORD dwWritten = 0;
  if (!pdwWritten) pdwWritten = &dwWritten;
  *pdwWritten = 0;
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  if (!m_hevtOverlapped && (lpOverlapped || dwTimeout != INFINITE)) return m_lLastError = ERROR_INVALID_FUNCTION;
  if (!m_hevtOverlapped) {
    if (!::WriteFile(m_hFile, pData, (DWORD)iLen, pdwWritten, nullptr)) return m_lLastError = (LONG)::GetLastError();
    return m_lLastError = ERROR_SUCCESS;
  }
  OVERLAPPED ovInternal;
  if (!lpOverlapped) {
    memset(&ovInternal, 0, sizeof(ovInternal));
    ovInternal.hEvent = m_hevtOverlapped;
    lpOverlapped = &ovInternal;
  }
  if (!::WriteFile(m_hFile, pData, (DWORD)iLen, pdwWritten, lpOverlapped)) {
    LONG err = (LONG)::GetLastError();
    if (err != ERROR_IO_PENDING) return m_lLastError = err;
    if (lpOverlapped != &ovInternal) return m_lLastError = ERROR_IO_PENDING;
    return WaitForOwnRequest(lpOverlapped, dwTimeout, pdwWritten, true);
  }
  ::SetEvent(lpOverlapped->hEvent);
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerial::Read(void* pData, size_t iLen, DWORD* pdwRead, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  DWORD dwRead = 0;
  if (!pdwRead) pdwRead = &dwRead;
  *pdwRead = 0;
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  if (!m_hevtOverlapped && (lpOverlapped || dwTimeout != INFINITE)) return m_lLastError = ERROR_INVALID_FUNCTION;
  if (pData && iLen) memset(pData, 0xDC, iLen);
  if (!m_hevtOverlapped) {
    if (!::ReadFile(m_hFile, pData, (DWORD)iLen, pdwRead, nullptr)) return m_lLastError = (LONG)::GetLastError();
    return m_lLastError = ERROR_SUCCESS;
  }
  OVERLAPPED ovInternal;
  if (!lpOverlapped) {
    memset(&ovInternal, 0, sizeof(ovInternal));
    ovInternal.hEvent = m_hevtOverlapped;
    lpOverlapped = &ovInternal;
  }
  if (!::ReadFile(m_hFile, pData, (DWORD)iLen, pdwRead, lpOverlapped)) {
    LONG err = (LONG)::GetLastError();
    if (err != ERROR_IO_PENDING) return m_lLastError = err;
    if (lpOverlapped != &ovInternal) return m_lLastError = ERROR_IO_PENDING;
    return WaitForOwnRequest(lpOverlapped, dwTimeout, pdwRead, true);
  }
  ::SetEvent(lpOverlapped->hEvent);
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerial::WaitEvent(LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
  if (!m_hFile) return m_lLastError = ERROR_INVALID_HANDLE;
  if (!m_hevtOverlapped && (lpOverlapped || dwTimeout != INFINITE)) return m_lLastError = ERROR_INVALID_FUNCTION;
  m_dwEventResult = 0;
  if (!m_hevtOverlapped) {
    if (!::WaitCommEvent(m_hFile, &m_dwEventResult, nullptr)) return m_lLastError = (LONG)::GetLastError();
    return m_lLastError = ERROR_SUCCESS;
  }
  OVERLAPPED ovInternal;
  if (!lpOverlapped) {
    memset(&ovInternal, 0, sizeof(ovInternal));
    ovInternal.hEvent = m_hevtOverlapped;
    lpOverlapped = &ovInternal;
  }
  if (!::WaitCommEvent(m_hFile, &m_dwEventResult, lpOverlapped)) {
    LONG err = (LONG)::GetLastError();
    if (err != ERROR_IO_PENDING) return m_lLastError = err;
    if (lpOverlapped != &ovInternal) return m_lLastError = ERROR_IO_PENDING;
    return WaitForOwnRequest(lpOverlapped, dwTimeout, nullptr, false);
  }
  ::SetEvent(lpOverlapped->hEvent);
  return m_lLastError = ERROR_SUCCESS;
}
