// CSerial: the modem's COM port as a thin layer over the serial calls, with
// overlapped input and output and a time-out per call. Every operation
// returns a Win32 error code (0 = success) and keeps it as the last error.
#pragma once

#include <afx.h>

#include <atomic>
#include <functional>

class AFX_EXT_CLASS CSerial : public CObject {
  DECLARE_DYNAMIC(CSerial)

 public:
  // Read time-out modes of SetupReadTimeouts.
  enum EReadTimeout { EReadTimeoutNonblocking = 0, EReadTimeoutBlocking = 1 };

  CSerial();
  ~CSerial() override;

  // ERROR_ALREADY_INITIALIZED on an open port. The port runs at 115200 baud
  // when the device's default configuration can be read.
  virtual LONG Open(LPCTSTR lpszDevice, DWORD dwInQueue = 0, DWORD dwOutQueue = 0, bool fOverlapped = false);
  virtual LONG Close();
  virtual LONG SetMask(DWORD dwMask);
  virtual LONG Write(LPCSTR pString, DWORD* pdwWritten = nullptr, LPOVERLAPPED lpOverlapped = nullptr,
                     DWORD dwTimeout = INFINITE);
  // Without a caller's OVERLAPPED on an overlapped port the call waits up to
  // dwTimeout (ERROR_TIMEOUT, the request cancelled); with one it returns
  // ERROR_IO_PENDING as soon as the request is under way. Finite time-outs and
  // a caller's OVERLAPPED need an overlapped port (else ERROR_INVALID_FUNCTION).
  virtual LONG Write(const void* pData, size_t iLen, DWORD* pdwWritten = nullptr, LPOVERLAPPED lpOverlapped = nullptr,
                     DWORD dwTimeout = INFINITE);
  // As Write; the buffer is filled with 0xDC first.
  virtual LONG Read(void* pData, size_t iLen, DWORD* pdwRead = nullptr, LPOVERLAPPED lpOverlapped = nullptr,
                    DWORD dwTimeout = INFINITE);
  // Waits for a communication event of the mask; the event bits land in the
  // event result.
  virtual LONG WaitEvent(LPOVERLAPPED lpOverlapped = nullptr, DWORD dwTimeout = INFINITE);
  // 0: reads return at once with what has arrived; 1: reads block.
  virtual LONG SetupReadTimeouts(int eReadTimeout);

  LONG GetLastError() const { return m_lLastError; }
  HANDLE GetCommHandle() const { return m_hFile; }
  bool IsOpen() const { return m_hFile != nullptr; }
  DWORD GetEventMask() const { return m_dwEventMask; }

 protected:
  // Starts one request (the system call, given the OVERLAPPED to use or null
  // on a port without overlapped mode) and sees it to its end. With the
  // caller's OVERLAPPED it returns as soon as the request is pending. Without
  // one, the request gets an event of its own and the call waits up to
  // dwTimeout; a request that does not end in time is cancelled and its end
  // awaited, so the port never writes into this frame after it returned.
  LONG RunRequest(const std::function<BOOL(LPOVERLAPPED)>& start, LPOVERLAPPED lpOverlapped, DWORD dwTimeout,
                  DWORD* pdwTransferred);

  // The listener thread and the threads that send commands touch these at
  // the same time.
  std::atomic<LONG> m_lLastError{0};
  std::atomic<HANDLE> m_hFile{nullptr};
  DWORD m_dwEventResult = 0;
  DWORD m_dwEventMask = 0;
  // Opened with overlapped input and output.
  bool m_fOverlapped = false;
};
