// CSerialEx: the serial port with a listener thread that waits for
// communication events and posts each one to a destination window; the
// window's thread then reads the data.
#pragma once

#include "Serial.h"

class AFX_EXT_CLASS CSerialEx : public CSerial {
  DECLARE_DYNAMIC(CSerialEx)

 public:
  // The registered message "CSerialWnd_DefaultComMsg", the destination
  // message when Open is given 0.
  static const UINT mg_nDefaultComMsg;

  CSerialEx();
  ~CSerialEx() override;

  LONG Close() override;
  // Opens overlapped and starts the listener. The message's first parameter
  // holds the events in its low word and the line errors in its high word,
  // the second is lParam.
  virtual LONG Open(LPCTSTR lpszDevice, HWND hwndDest, UINT nComMsg = 0, LPARAM lParam = 0, DWORD dwInQueue = 0,
                    DWORD dwOutQueue = 0);
  virtual LONG StartListener();
  // Call from any thread but the listener.
  virtual LONG StopListener(DWORD dwTimeout = INFINITE);
  virtual void OnEvent(DWORD dwEvents, DWORD dwErrors);

  // The listener thread, null when none runs; it ends by itself when the
  // device goes away.
  HANDLE GetListenerThread() const { return m_hThread; }

 private:
  static DWORD WINAPI ThreadProc(LPVOID lpArg);
  DWORD ListenerLoop();

  std::atomic<HWND> m_hwndDest{nullptr};
  std::atomic<UINT> m_nComMsg{0};
  LPARAM m_lParam = 0;
  HANDLE m_hevtListener = nullptr;
  std::atomic<bool> m_fStopping{false};
  HANDLE m_hThread = nullptr;
};
