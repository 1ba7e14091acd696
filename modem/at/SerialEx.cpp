#include "SerialEx.h"

IMPLEMENT_DYNAMIC(CSerialEx, CSerial)

const UINT CSerialEx::mg_nDefaultComMsg = ::RegisterWindowMessageW(_T("CSerialWnd_DefaultComMsg"));

CSerialEx::CSerialEx() {}

CSerialEx::~CSerialEx() {
  if (IsOpen()) Close();
}

LONG CSerialEx::Open(LPCTSTR lpszDevice, HWND hwndDest, UINT nComMsg, LPARAM lParam, DWORD dwInQueue,
                     DWORD dwOutQueue) {
  LONG err = CSerial::Open(lpszDevice, dwInQueue, dwOutQueue, true);
  if (err) return err;
  m_hevtListener = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_hevtListener) {
    err = (LONG)::GetLastError();
    CSerial::Close();
    return m_lLastError = err;
  }
  m_hwndDest = hwndDest;
  m_nComMsg = nComMsg ? nComMsg : mg_nDefaultComMsg;
  m_lParam = lParam;
  err = StartListener();
  if (err) {
    Close();
    return m_lLastError = err;
  }
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerialEx::Close() {
  // The destination goes first, so nothing is posted once closing began.
  m_hwndDest = nullptr;
  m_nComMsg = 0;
  StopListener(INFINITE);
  if (m_hevtListener) {
    ::CloseHandle(m_hevtListener);
    m_hevtListener = nullptr;
  }
  return CSerial::Close();
}

LONG CSerialEx::StartListener() {
  if (m_hThread) return m_lLastError = ERROR_SUCCESS;
  m_fStopping = false;
  m_hThread = ::CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
  if (!m_hThread) return m_lLastError = (LONG)::GetLastError();
  return m_lLastError = ERROR_SUCCESS;
}

LONG CSerialEx::StopListener(DWORD dwTimeout) {
  if (m_hThread) {
    m_fStopping = true;
    // A new mask ends the pending event wait.
    if (m_hFile) ::SetCommMask(m_hFile, m_dwEventMask);
    ::WaitForSingleObject(m_hThread, dwTimeout);
    m_fStopping = false;
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  return m_lLastError = ERROR_SUCCESS;
}

void CSerialEx::OnEvent(DWORD dwEvents, DWORD dwErrors) {
  HWND hwnd = m_hwndDest;
  if (hwnd) ::PostMessageW(hwnd, m_nComMsg, MAKEWPARAM(dwEvents, dwErrors), m_lParam);
}

DWORD WINAPI CSerialEx::ThreadProc(LPVOID lpArg) { return static_cast<CSerialEx*>(lpArg)->ListenerLoop(); }

DWORD CSerialEx::ListenerLoop() {
  while (!m_fStopping) {
    ::ResetEvent(m_hevtListener);
    OVERLAPPED ov;
    memset(&ov, 0, sizeof(ov));
    ov.hEvent = m_hevtListener;
    LONG err = WaitEvent(&ov, INFINITE);
    if (err != ERROR_SUCCESS && err != ERROR_IO_PENDING) return (DWORD)err;
    // A stop that came before the wait began did not end it: end it here, so
    // that nothing writes to this frame after the thread has gone.
    if (m_fStopping) {
      ::CancelIo(m_hFile);
      return 0;
    }
    if (::WaitForSingleObject(m_hevtListener, INFINITE) != WAIT_OBJECT_0) return ::GetLastError();
    if (m_fStopping) return 0;
    DWORD dwEvents = m_dwEventResult & m_dwEventMask;
    m_dwEventResult = 0;
    DWORD dwErrors = 0;
    if (!::ClearCommError(m_hFile, &dwErrors, nullptr)) m_lLastError = (LONG)::GetLastError();
    if (dwEvents) OnEvent(dwEvents, dwErrors);
  }
  return 0;
}
