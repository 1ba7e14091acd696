#include "PortConnection.h"

#include "AtChannel.h"

IMPLEMENT_DYNAMIC(CPortConnection, CWnd)

BEGIN_MESSAGE_MAP(CPortConnection, CWnd)
  ON_REGISTERED_MESSAGE(CSerialEx::mg_nDefaultComMsg, &CPortConnection::OnSerialMessage)
END_MESSAGE_MAP()

CPortConnection::CPortConnection(AtChannel& channel) : m_channel(channel) {
  memset(m_ReadBuffer, 0, sizeof(m_ReadBuffer));
}

CPortConnection::~CPortConnection() {
  if (m_Serial.IsOpen()) m_Serial.Close();
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT CPortConnection::OnSerialMessage(WPARAM wParam, LPARAM) {
  if (!(LOWORD(wParam) & EV_RXCHAR)) return 0;
  // Take everything that has arrived: a full buffer means more may wait,
  // and no new event comes for bytes already in the queue.
  for (;;) {
    DWORD dwRead = 0;
    if (m_Serial.Read(m_ReadBuffer, sizeof(m_ReadBuffer), &dwRead, nullptr, INFINITE) != ERROR_SUCCESS) break;
    if (dwRead == 0) break;
    m_channel.OnReceived(reinterpret_cast<const char*>(m_ReadBuffer), dwRead);
    if (dwRead < sizeof(m_ReadBuffer)) break;
  }
  return 0;
}
