#include "ConnectManagerInfoDlg.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "drawing/MemNewDC.h"

IMPLEMENT_DYNAMIC(CConnectManagerInfoDlg, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CConnectManagerInfoDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_DEVINFO_REFRESH, &CConnectManagerInfoDlg::OnRefresh)
END_MESSAGE_MAP()

namespace {

const COLORREF kNumberColour = RGB(82, 82, 82);
const COLORREF kValueColour = RGB(178, 178, 178);
const COLORREF kNoticeColour = RGB(142, 142, 142);
const COLORREF kTransparent = 0xFFFFFFFF;
const TCHAR kProductName[] = _T("K5702");
const TCHAR kMakerName[] = _T("Tavrino Systems");
const TCHAR kMakerAddress[] = _T("www.tavrino.eu");

// The labels in the order of m_labels; the first five show.
const int kLabelIds[CConnectManagerInfoDlg::kLabels] = {20022, 20000, 20021, 20149, 20023, 20020, 20214,
                                                        20215, 20216, 20217, 20218, 20219, 20220};

}  // namespace

CConnectManagerInfoDlg::CConnectManagerInfoDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  m_bmpDevice.LoadBitmap(kPicture);
  VisibleBottomLogo(FALSE);
  DisableShadowEffect();
  for (int i = 0; i < kLabels; ++i) m_ids[i] = kLabelIds[i];
}

CConnectManagerInfoDlg::~CConnectManagerInfoDlg() = default;

CString CConnectManagerInfoDlg::OrUnknown(const WCHAR* lpszText) {
  if (!lpszText || !*lpszText) return CGlobalFunction::GetStringFromResource(680);
  return CString(lpszText);
}

void CConnectManagerInfoDlg::SetHWVersion(const WCHAR* p) { m_strHardware = OrUnknown(p); }
void CConnectManagerInfoDlg::SetMyNumber(const WCHAR* p) { m_strNumber = OrUnknown(p); }
void CConnectManagerInfoDlg::SetFWVersion(const WCHAR* p) { m_strFirmware = OrUnknown(p); }
void CConnectManagerInfoDlg::SetProgramVersion(const WCHAR* p) { m_strProgram = OrUnknown(p); }
void CConnectManagerInfoDlg::SetPort(int nPort) { m_strPort.Format(_T("%d"), nPort); }

CString CConnectManagerInfoDlg::Formatted(UINT nString, const CString& value) const {
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(nString), (LPCTSTR)value);
  return s;
}

CStaticEx& CConnectManagerInfoDlg::Label(int id) {
  for (int i = 0; i < kLabels; ++i)
    if (m_ids[i] == id) return m_labels[i];
  return m_labels[0];
}

CString CConnectManagerInfoDlg::LabelText(int id) {
  CString s;
  Label(id).GetString(s);
  return s;
}

bool CConnectManagerInfoDlg::LabelCentred(int id) {
  for (int i = 0; i < kLabels; ++i)
    if (m_ids[i] == id) return m_centred[i];
  return false;
}

BOOL CConnectManagerInfoDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(CGlobalFunction::GetStringFromResource(240));
  m_strDriver = _T("1.00");

  CString version;
  version.Format(CGlobalFunction::GetStringFromResource(715), (LPCTSTR)m_strFirmware, (LPCTSTR)m_strHardware);
  version += _T("/") + m_strProgram;
  const CString texts[kLabels] = {
      Formatted(244, m_strNumber),
      Formatted(241, m_strFirmware),
      Formatted(243, m_strHardware),
      Formatted(578, m_strProgram),
      CString(),  // the notice keeps the template's text
      Formatted(242, m_strDriver),
      Formatted(714, kProductName),
      version,
      CGlobalFunction::GetStringFromResource(716),
      Formatted(717, m_strPort),
      Formatted(718, kMakerName),
      Formatted(719, kMakerAddress),
      Formatted(720, CGlobalFunction::GetLanguageResouceString()),
  };
  for (int i = 0; i < kLabels; ++i) {
    CStaticEx& l = m_labels[i];
    CString text = texts[i];
    if (m_ids[i] == kNotice) GetDlgItemText(kNotice, text);
    l.SubclassDlgItem(m_ids[i], this);
    l.SetColor(m_ids[i] == kMyNumber ? kNumberColour : m_ids[i] == kNotice ? kNoticeColour : kValueColour,
               kTransparent);
    if (m_ids[i] != kNotice) l.SetBoldFont(12);
    l.SetString(text, m_ids[i] == kNotice ? ALIGN_POS_CENTER : ALIGN_POS_LEFT);
    m_centred[i] = m_ids[i] == kNotice;
    if (i >= 5) l.ShowWindow(SW_HIDE);
  }

  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnOK.SetMainTitle(CGlobalFunction::GetStringFromResource(395));
  m_btnOK.DisableModeCanBeDescribed();
  m_btnOK.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
  m_btnOK.SetTextColor(RGB(82, 82, 82));

  SetWindowPos(nullptr, 0, 0, 480, 210, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  return TRUE;
}

void CConnectManagerInfoDlg::Layout() {
  CRect client;
  GetClientRect(&client);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  const CSize b = m_btnOK.GetButtonSize();
  m_btnOK.SetWindowPos(nullptr, (client.Width() - b.cx) / 2, client.bottom - b.cy - 4, 0, 0, flags | SWP_NOSIZE);
  const int x = m_bmpDevice.GetSize().cx + 50;
  struct Place {
    int id, y, w;
  } places[] = {{kMyNumber, 30, 280}, {kSoftware, 49, 280}, {kHardware, 68, 320}, {kProgram, 87, 250}};
  for (const Place& p : places) Label(p.id).SetWindowPos(nullptr, x, p.y, p.w, 13, flags);
  Label(kNotice).SetWindowPos(nullptr, 10, client.bottom - b.cy - 30, client.Width() - 20, 15, flags);
}

LRESULT CConnectManagerInfoDlg::OnRefresh(WPARAM wParam, LPARAM lParam) {
  SetHWVersion(reinterpret_cast<const WCHAR*>(wParam));
  SetMyNumber(reinterpret_cast<const WCHAR*>(lParam));
  for (int i = 0; i < kLabels; ++i) {
    if (m_ids[i] == kHardware) m_labels[i].SetString(Formatted(243, m_strHardware), ALIGN_POS_CENTER);
    else if (m_ids[i] == kMyNumber) m_labels[i].SetString(Formatted(244, m_strNumber), ALIGN_POS_CENTER);
    else continue;
    m_centred[i] = true;
  }
  Invalidate();
  return 0;
}

void CConnectManagerInfoDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CMemNewDC mem(&dc, &client);
  DrawBG(&mem, client);
  RoundPaint(&mem, client, TRUE);
  const CSize pic = m_bmpDevice.GetSize();
  m_bmpDevice.TransparentPaint(&mem, 25, 25, pic.cx, pic.cy, 0, 0, pic.cx, pic.cy, RGB(255, 0, 255));
}
