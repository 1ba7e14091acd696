// CPortConnection: the hidden child window that owns the AT port. The serial
// listener posts a message to it when data arrives; its handler, on the
// window's thread, reads what has arrived and hands it to its channel, which
// cuts it into lines, gives each to the command waiting for it or to the
// subscribers of unsolicited results, and ends the wait of a command.
#pragma once

#include <afxwin.h>

#include "SerialEx.h"

class AtChannel;

class CPortConnection : public CWnd {
  DECLARE_DYNAMIC(CPortConnection)

 public:
  // Bytes taken from the port per read.
  static constexpr DWORD kReadChunk = 8192;

  explicit CPortConnection(AtChannel& channel);
  ~CPortConnection() override;

  CSerialEx& Serial() { return m_Serial; }

  afx_msg LRESULT OnSerialMessage(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  AtChannel& m_channel;
  CSerialEx m_Serial;
  BYTE m_ReadBuffer[kReadChunk];
};
