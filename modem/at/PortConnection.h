// CPortConnection: the hidden child window that owns the AT port. The serial
// listener posts a message to it when data arrives; its handler, on the
// window's thread, reads the data, cuts it into lines, gives each line to the
// command waiting for it and to the unsolicited-result dispatcher, and ends
// the wait of a command when its final result or the prompt arrives.
#pragma once

#include <afxwin.h>

#include <deque>

#include "AtExchange.h"
#include "SerialEx.h"

// The dispatcher: one received line, and whether it belongs to the answer of
// the command in flight.
typedef void (*PFN_AT_DISPATCHER)(LPCTSTR lpszLine, BOOL bAnswerLine);

class CPortConnection : public CWnd {
  DECLARE_DYNAMIC(CPortConnection)

 public:
  CPortConnection();
  ~CPortConnection() override;

  void SetDispatcher(PFN_AT_DISPATCHER pfn) { m_pfnDispatcher = pfn; }
  CSerialEx& Serial() { return m_Serial; }

  // The commands waiting for an answer, oldest first: answers come in the
  // order the commands went out, so a command issued during another's wait
  // (by a handler on the same thread) gets its own answer and leaves the
  // first one its own.
  void BeginExchange(CAtExchange* pExchange);
  void EndExchange(CAtExchange* pExchange);
  // Ends the wait of the oldest command with what it has.
  void CompleteCurrentExchange();

  afx_msg LRESULT OnSerialMessage(WPARAM wParam, LPARAM lParam);

  int m_bPortOpened = 0;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CAtExchange* Current() const;
  void TakeLine(const CAtLineReader::Line& line);
  void AppendToAnswer(CAtExchange* pExchange, const std::string& raw);

  PFN_AT_DISPATCHER m_pfnDispatcher = nullptr;
  CSerialEx m_Serial;
  BYTE m_ReadBuffer[8193];
  CAtLineReader m_Reader;
  // Lines read and not yet handed on: a handler nested in the dispatch (a
  // sent message whose receiver waits for a command) goes on with these
  // first, so lines keep their order.
  std::deque<CAtLineReader::Line> m_Lines;
  std::deque<CAtExchange*> m_Exchanges;
  // Bytes of the line begun before the current command went out: not part
  // of its answer.
  size_t m_nForeignBytes = 0;
  CRITICAL_SECTION m_csHandler;
};
