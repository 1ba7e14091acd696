// The service staff's dialogs: CDebugDialog queries the modem's versions,
// IMEI and calibration date, switches its PC mode, forces a band and tests
// Mobile Broadband SMS sending and reading; CDebugDialogSe shows the network
// state and the engineering-mode reports; CHiddenFtaVerDlg lists version
// texts; CNetworkHiddenDlg takes an eight-digit number.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"

#include <functional>

// Where the engineering queries go: the connection facade by default.
struct DebugQueries {
  std::function<void(int nCode, CString& strText)> get;   // GetDebugInfo
  std::function<void(int nCode, CString& strText)> set;   // SetDebugInfo
  std::function<int(LPCWSTR lpszPdu, int nSize)> sendPdu;  // Mobile Broadband SMS send request
  std::function<int()> readNew;                            // Mobile Broadband read of new messages
};

class AFX_EXT_CLASS CDebugDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CDebugDialog)
 public:
  enum {
    IDD = 11270,
    kSwVersion = 20198,
    kHwVersion = 20199,
    kImei = 20204,
    kCalibration = 20200,
    kPcOn = 20205,
    kPcOff = 20206,
    kBandButton = 20201,
    kBandList = 20203,
    kCsCall = 20202,
    kPduEdit = 20211,
    kSizeEdit = 20213,
    kSmsSend = 20223,
    kSmsRead = 20224,
    kOutput = 20209,
    kBands = 7,
  };

  explicit CDebugDialog(CWnd* pParent);
  ~CDebugDialog() override;

  void SetLock(int nLock) { m_nLock = nLock; }
  int GetLock() const { return m_nLock; }
  int IsSmsTestBusy() const { return m_nBusy; }

  // The band index of the modem's band list for an entry of the band list
  // ("ANY" to "U900"), which is what WM_SET_NETWORK_BAND carries (plus 100).
  static int BandIndexOfEntry(int nEntry);
  // A PDU of hex digits whose byte count is the size given, or that size
  // plus a leading service-centre address (its length octet first).
  static bool IsSendablePdu(const CString& strPdu, int nSize);

  // For tests: the queries and requests go here instead of the facade.
  static void SetQueries(const DebugQueries* pQueries) { s_pQueries = pQueries; }
  // One engineering query (GetDebugInfo) where the queries go.
  static void Query(int nCode, CString& strText);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg LRESULT OnSmsSendComplete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSmsReadComplete(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void Output(const CString& text);
  void OnBandSelection();
  void OnSmsSend();
  void OnSmsRead();

  CWnd* m_pParent = nullptr;
  int m_nLock = 0;
  int m_nBusy = 0;
  CComboBox* m_pBandList = nullptr;
  CHoverButtonString m_buttons[10];
  CEdit m_pdu, m_size, m_output;

  static const DebugQueries* s_pQueries;
};

class AFX_EXT_CLASS CDebugDialogSe : public CBaseDialog {
  DECLARE_DYNAMIC(CDebugDialogSe)
 public:
  enum { IDD = 11311, kStateEdit = 20209, kModeButton = 20208, kReportEdit = 20213, kStateButton = 20207 };

  explicit CDebugDialogSe(CWnd* pParent);
  ~CDebugDialogSe() override;

  void OnTengMode();
  void ShowNWState(const CString& strText);
  void ShowTengMode(const CString& strText);
  int GetTengMode() const { return m_nTengMode; }
  CString ModeCaption() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pParent = nullptr;
  int m_nTengMode = 0;
  CFont m_font;
  CHoverButtonString m_btnMode;
  CEdit m_state, m_report;
};

class AFX_EXT_CLASS CHiddenFtaVerDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CHiddenFtaVerDlg)
 public:
  enum { IDD = 11300, kFirstLine = 20190, kLines = 5 };

  explicit CHiddenFtaVerDlg(CWnd* pParent = nullptr);
  ~CHiddenFtaVerDlg() override;

  // FTA software, FTA hardware, IMEI, software and hardware version; an
  // empty one shows as "unknown".
  void SetVersionInfo(const CString& strFtaSw, const CString& strFtaHw, const CString& strImei, const CString& strSw,
                      const CString& strHw);
  void SetMode(int nMode) { m_nMode = nMode; }
  CString LineText(int nLine);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nMode = 0;
  CString m_texts[kLines];
  CStaticEx m_lines[kLines];
  CHoverButtonString m_btnOK;
};

class AFX_EXT_CLASS CNetworkHiddenDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CNetworkHiddenDlg)
 public:
  enum { IDD = 11299, kNumberEdit = 20189 };

  explicit CNetworkHiddenDlg(CWnd* pParent = nullptr);
  ~CNetworkHiddenDlg() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CPBEditControl m_number;
  CHoverButtonString m_btnOK, m_btnCancel;
};
