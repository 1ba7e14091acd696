#include "DebugDialog.h"

#include "GlobalFunction.h"

// ---- CHiddenFtaVerDlg ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CHiddenFtaVerDlg, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CHiddenFtaVerDlg, CBaseDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CHiddenFtaVerDlg::CHiddenFtaVerDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) {}
CHiddenFtaVerDlg::~CHiddenFtaVerDlg() = default;

void CHiddenFtaVerDlg::SetVersionInfo(const CString& strFtaSw, const CString& strFtaHw, const CString& strImei,
                                      const CString& strSw, const CString& strHw) {
  const CString* in[kLines] = {&strFtaSw, &strFtaHw, &strImei, &strSw, &strHw};
  for (int i = 0; i < kLines; ++i)
    m_texts[i] = in[i]->IsEmpty() ? CGlobalFunction::GetStringFromResource(680) : *in[i];
}

CString CHiddenFtaVerDlg::LineText(int nLine) {
  CString s;
  if (nLine >= 0 && nLine < kLines) m_lines[nLine].GetString(s);
  return s;
}

BOOL CHiddenFtaVerDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnOK.SetMainTitle(CGlobalFunction::GetStringFromResource(395));
  m_btnOK.DisableModeCanBeDescribed();
  m_btnOK.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
  m_btnOK.SetTextColor(RGB(82, 82, 82));
  for (int i = 0; i < kLines; ++i) {
    m_lines[i].SubclassDlgItem(kFirstLine + i, this);
    m_lines[i].SetColor(RGB(178, 178, 178), 0xFFFFFFFF);
    m_lines[i].SetBoldFont(12);
    m_lines[i].SetString(_T(" "));
  }
  // Which version goes on which line, by mode; -1 leaves the line blank.
  static const TCHAR* const kFormats[kLines] = {_T("FTA SW Version : %s"), _T("FTA HW Version : %s"),
                                                 _T("IMEI : %s"), _T("SW Version : %s"), _T("HW Version : %s")};
  static const int kByMode[4][kLines] = {
      {0, 1, 2, 3, 4}, {-1, -1, 0, -1, -1}, {-1, -1, 1, -1, -1}, {-1, -1, 3, -1, -1}};
  if (m_nMode >= 0 && m_nMode < 4) {
    for (int line = 0; line < kLines; ++line) {
      const int what = kByMode[m_nMode][line];
      if (what < 0) continue;
      CString text;
      text.Format(kFormats[what], (LPCTSTR)m_texts[what]);
      m_lines[line].SetString(text);
    }
  }
  return TRUE;
}

void CHiddenFtaVerDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
}

// ---- CNetworkHiddenDlg -----------------------------------------------------------

IMPLEMENT_DYNAMIC(CNetworkHiddenDlg, CDialog)

BEGIN_MESSAGE_MAP(CNetworkHiddenDlg, CBaseDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CNetworkHiddenDlg::CNetworkHiddenDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) { VisibleBottomLogo(FALSE); }
CNetworkHiddenDlg::~CNetworkHiddenDlg() = default;

BOOL CNetworkHiddenDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  struct Btn {
    CHoverButtonString& b;
    int id;
    UINT caption;
  } buttons[] = {{m_btnOK, IDOK, 395}, {m_btnCancel, IDCANCEL, 180}};
  for (Btn& x : buttons) {
    x.b.SubclassDlgItem(x.id, this);
    x.b.SetMainTitle(CGlobalFunction::GetStringFromResource(x.caption));
    x.b.DisableModeCanBeDescribed();
    x.b.LoadBitmapW(IDB_BASEDLG_BUTTON, RGB(255, 0, 255));
    x.b.SetTextColor(RGB(82, 82, 82));
  }
  m_number.SubclassDlgItem(kNumberEdit, this);
  m_number.SetNumberOnly(TRUE);
  m_number.SetLimitText(8);
  SetWindowPos(nullptr, 0, 0, 310, 210, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CNetworkHiddenDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  m_number.SetWindowPos(nullptr, 30, 105, 200, 20, flags);
  const int W = client.Width();
  const CSize b = m_btnOK.GetButtonSize();
  const int top = client.bottom - b.cy - 4;
  m_btnOK.SetWindowPos(nullptr, (W / 2 - b.cx / 4) / 2, top, 0, 0, flags | SWP_NOSIZE);
  m_btnCancel.SetWindowPos(nullptr, (W / 2 - b.cx / 5) / 2 + W / 3, top, 0, 0, flags | SWP_NOSIZE);
}
