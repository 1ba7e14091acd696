#include "PortConnection.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPortConnection, CWnd)

BEGIN_MESSAGE_MAP(CPortConnection, CWnd)
  ON_REGISTERED_MESSAGE(CSerialEx::mg_nDefaultComMsg, &CPortConnection::OnSerialMessage)
END_MESSAGE_MAP()

CPortConnection::CPortConnection() {
  memset(m_ReadBuffer, 0, sizeof(m_ReadBuffer));
  ::InitializeCriticalSection(&m_csHandler);
}

CPortConnection::~CPortConnection() {
  if (m_Serial.IsOpen()) m_Serial.Close();
  ::DeleteCriticalSection(&m_csHandler);
}

void CPortConnection::BeginExchange(CAtExchange* pExchange) {
  ::EnterCriticalSection(&m_csHandler);
  if (!Current()) m_nForeignBytes = m_Reader.PendingBytes();
  m_Exchanges.push_back(pExchange);
  ::LeaveCriticalSection(&m_csHandler);
}

void CPortConnection::EndExchange(CAtExchange* pExchange) {
  ::EnterCriticalSection(&m_csHandler);
  m_Exchanges.erase(std::remove(m_Exchanges.begin(), m_Exchanges.end(), pExchange), m_Exchanges.end());
  ::LeaveCriticalSection(&m_csHandler);
}

CAtExchange* CPortConnection::Current() const {
  for (CAtExchange* p : m_Exchanges)
    if (!p->IsComplete()) return p;
  return nullptr;
}

void CPortConnection::CompleteCurrentExchange() {
  ::EnterCriticalSection(&m_csHandler);
  if (CAtExchange* p = Current()) p->Complete(CAtExchange::Answered);
  ::LeaveCriticalSection(&m_csHandler);
}

LRESULT CPortConnection::OnSerialMessage(WPARAM wParam, LPARAM) {
  ::EnterCriticalSection(&m_csHandler);
  if (LOWORD(wParam) & EV_RXCHAR) {
    // Take everything that has arrived: a full buffer means more may wait,
    // and no new event comes for bytes already in the queue.
    for (;;) {
      DWORD dwRead = 0;
      if (m_Serial.Read(m_ReadBuffer, sizeof(m_ReadBuffer) - 1, &dwRead, nullptr, INFINITE) != ERROR_SUCCESS) break;
      if (dwRead == 0) break;
      std::vector<CAtLineReader::Line> lines;
      m_Reader.Feed(reinterpret_cast<const char*>(m_ReadBuffer), dwRead, lines);
      for (auto& l : lines) m_Lines.push_back(std::move(l));
      if (dwRead < sizeof(m_ReadBuffer) - 1) break;
    }
    while (!m_Lines.empty()) {
      CAtLineReader::Line line = std::move(m_Lines.front());
      m_Lines.pop_front();
      TakeLine(line);
    }
    CAtExchange* pCurrent = Current();
    if (pCurrent && m_Reader.PromptWaiting()) {
      AppendToAnswer(pCurrent, m_Reader.TakePrompt());
      pCurrent->Complete(CAtExchange::Prompted);
    }
  }
  ::LeaveCriticalSection(&m_csHandler);
  return 0;
}

void CPortConnection::TakeLine(const CAtLineReader::Line& line) {
  CAtExchange* pCurrent = Current();
  bool bEcho = AtIsEcho(line.text);
  bool bFinal = !bEcho && !line.cut && AtIsFinalResult(line.text);
  bool bAnswer = pCurrent && (bEcho || bFinal || pCurrent->form.Owns(line.text));
  if (pCurrent) AppendToAnswer(pCurrent, line.raw);
  if (m_pfnDispatcher && !bEcho) {
    int n = ::MultiByteToWideChar(CP_ACP, 0, line.text.data(), (int)line.text.size(), nullptr, 0);
    CString strLine;
    if (n > 0) {
      LPTSTR p = strLine.GetBuffer(n);
      ::MultiByteToWideChar(CP_ACP, 0, line.text.data(), (int)line.text.size(), p, n);
      strLine.ReleaseBuffer(n);
    }
    m_pfnDispatcher(strLine, bAnswer);
  }
  // The dispatcher may have ended the wait already (operator selection).
  if (bFinal && pCurrent && !pCurrent->IsComplete())
    pCurrent->Complete(AtIsErrorResult(line.text) ? CAtExchange::AnsweredError : CAtExchange::Answered);
}

void CPortConnection::AppendToAnswer(CAtExchange* pExchange, const std::string& raw) {
  size_t nSkip = std::min(m_nForeignBytes, raw.size());
  m_nForeignBytes = 0;
  pExchange->Append(nSkip ? raw.substr(nSkip) : raw);
}
