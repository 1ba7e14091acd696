// The two small displays at the top of the main view: the connection clock
// and the sent and received amounts of the connection. Each is two
// owner-painted statics, a bitmap with a text on it; they compute nothing
// and show what the view's connection logic gives them.
#pragma once

#include <afxwin.h>

#include "controls/StaticEx.h"

class CInternetConnectionTimeMatrix : public CWnd {
  DECLARE_DYNAMIC(CInternetConnectionTimeMatrix)
 public:
  CInternetConnectionTimeMatrix();
  ~CInternetConnectionTimeMatrix() override;

  // "%02d : %02d : %02d"; hours are not limited to two digits.
  void SetTime(int nHours, int nMinutes, int nSeconds);
  static CString FormatTime(int nHours, int nMinutes, int nSeconds);

  CString GetTimeText() const { return m_strTime; }
  CSize GetControlSize() const { return CSize(m_nWidth, m_nHeight); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

  CStaticEx m_staticCaption;
  CStaticEx m_staticTime;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_bMouseTracked = 0;
  CString m_strTime;

  DECLARE_MESSAGE_MAP()
};

class CSendAndRecvPacketDataStatus : public CWnd {
  DECLARE_DYNAMIC(CSendAndRecvPacketDataStatus)
 public:
  CSendAndRecvPacketDataStatus();
  ~CSendAndRecvPacketDataStatus() override;

  // Amounts in kilobytes: the lower line shows the received amount, the
  // upper line the sent amount.
  void SetReceived(int nKiloBytes);
  void SetSent(int nKiloBytes);
  // "0 KByte" below 0, "%d KByte  " up to 1023, "%0.2f MByte  " above.
  static CString FormatAmount(int nKiloBytes);

  CString GetReceivedText() const { return m_strReceived; }
  CString GetSentText() const { return m_strSent; }
  CSize GetControlSize() const { return CSize(m_nWidth, m_nHeight); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

  CStaticEx m_staticReceived;
  CStaticEx m_staticSent;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_bMouseTracked = 0;
  CString m_strReceived;
  CString m_strSent;

  DECLARE_MESSAGE_MAP()
};
