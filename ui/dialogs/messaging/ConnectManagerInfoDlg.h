// CConnectManagerInfoDlg: the program's "about" box. Beside the device's
// picture it shows the modem's software and hardware versions, the SIM's own
// number and the program's version, as it is given them.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CConnectManagerInfoDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CConnectManagerInfoDlg)
 public:
  enum {
    IDD = 11172,
    kPicture = 11173,
    kMyNumber = 20022,
    kSoftware = 20000,
    kHardware = 20021,
    kProgram = 20149,
    kNotice = 20023,
    kLabels = 13,
  };

  explicit CConnectManagerInfoDlg(CWnd* pParent = nullptr);
  ~CConnectManagerInfoDlg() override;

  // An empty text shows as "unknown".
  void SetHWVersion(const WCHAR* lpszText);
  void SetMyNumber(const WCHAR* lpszText);
  void SetFWVersion(const WCHAR* lpszText);
  void SetProgramVersion(const WCHAR* lpszText);
  void SetPort(int nPort);

  CStaticEx& Label(int id);
  // The text a label shows and whether it is centred.
  CString LabelText(int id);
  bool LabelCentred(int id);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  static CString OrUnknown(const WCHAR* lpszText);
  CString Formatted(UINT nString, const CString& value) const;
  void Layout();

  CString m_strProgram, m_strHardware, m_strNumber, m_strDriver, m_strFirmware, m_strPort;
  CContourBitmap m_bmpDevice;
  CStaticEx m_labels[kLabels];
  int m_ids[kLabels]{};
  bool m_centred[kLabels]{};
  CHoverButtonString m_btnOK;
};
