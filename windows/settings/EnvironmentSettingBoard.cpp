#include "EnvironmentSettingBoard.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "drawing/MemDCEx.h"

const UINT CEnvironmentSettingBoard::kPageIds[7] = {5089, 5099, 5103, 5195, 5107, 5108, 5227};
const UINT CEnvironmentSettingBoard::kIcons[7] = {11189, 11187, 11191, 11191, 11190, 11188, 11187};
const UINT CEnvironmentSettingBoard::kTitles[7] = {299, 300, 301, 511, 302, 303, 642};

BEGIN_MESSAGE_MAP(CEnvironmentSettingBoard, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_ENABLE_APPLY_BUTTON, &CEnvironmentSettingBoard::OnEnableApplyButton)
  ON_MESSAGE(WM_SELECT_NETWORK_AUTOMATIC, &CEnvironmentSettingBoard::OnSelectNetworkAutomatic)
END_MESSAGE_MAP()

CEnvironmentSettingBoard::CEnvironmentSettingBoard() {
  m_bmpTop.LoadBitmap(11185);
  m_bmpIcon.LoadBitmap(11189);
  m_headerFont.lfHeight = 25;
  m_headerFont.lfWeight = FW_BOLD;
  lstrcpynW(m_headerFont.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
}

CEnvironmentSettingBoard::~CEnvironmentSettingBoard() = default;

CEnvironmentSettingContainer* CEnvironmentSettingBoard::Page(int nIndex) {
  switch (nIndex) {
    case 0: return &m_general;
    case 1: return &m_pin;
    case 2: return &m_network;
    case 3: return &m_internet;
    case 4: return &m_initialize;
    case 5: return &m_language;
    case 6: return &m_phone;
    default: return nullptr;
  }
}

BOOL CEnvironmentSettingBoard::CreateBoard(CWnd* pParent, UINT nID, int nHeight) {
  m_nHeight = nHeight;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  return Create(cls, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

CString CEnvironmentSettingBoard::GetHeaderText() const {
  CString s;
  m_header.GetString(s);
  return s;
}

int CEnvironmentSettingBoard::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_header.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kHeader);
  m_header.LoadBitmapW(11186, RGB(255, 0, 255));
  m_header.SetColor(RGB(255, 255, 255), 0xFFFFFFFF);
  m_header.SetFont(m_headerFont);
  const CSize top = m_bmpTop.GetSafeHandle() ? m_bmpTop.GetSize() : CSize(0, 0);
  SetWindowPos(nullptr, 0, 0, top.cx, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_header.SetWindowPos(nullptr, 65, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int index : {0, 1, 2, 4, 3, 6, 5}) Page(index)->CreatePage(this, kPageIds[index]);
  // Section 0 without a load: the General page loaded itself when created.
  Lock(TRUE);
  SetIcon(kIcons[0]);
  m_header.SetString(CGlobalFunction::GetStringFromResource(kTitles[0]), ALIGN_POS_LEFT);
  m_general.ShowWindow(SW_SHOW);
  m_general.SetOwnerWnd(m_pOwnerWnd);
  m_pCurrent = &m_general;
  m_nCurrent = 0;
  Lock(FALSE);
  return 0;
}

void CEnvironmentSettingBoard::Lock(BOOL bLock) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LOCK_WINDOW_UPDATE, bLock ? 1 : 0, 0);
}

void CEnvironmentSettingBoard::SetIcon(UINT nIcon) {
  m_bmpIcon.DeleteObject();
  m_bmpIcon.LoadBitmap(nIcon);
  m_nIcon = nIcon;
}

void CEnvironmentSettingBoard::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  const int h = m_bmpTop.GetSafeHandle() ? m_bmpTop.GetSize().cy : 0;
  for (int i = 0; i < 7; ++i)
    if (CWnd* page = Page(i); page && page->GetSafeHwnd())
      page->SetWindowPos(nullptr, 1, h, cx - 2, cy - h - 1, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEnvironmentSettingBoard::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(&dc, &rc);
  mem.FillSolidRect(rc, RGB(255, 255, 255));
  m_bmpTop.Paint(&mem, 0, 0);
  if (m_bmpIcon.GetSafeHandle()) {
    const CSize s = m_bmpIcon.GetSize();
    m_bmpIcon.TransparentPaint(&mem, 16, 7, s.cx, s.cy, 0, 0, s.cx, s.cy, RGB(255, 0, 255));
  }
  CPen pen(PS_SOLID, 1, RGB(181, 188, 194));
  CPen* old = mem.SelectObject(&pen);
  mem.MoveTo(rc.right - 1, rc.top);
  mem.LineTo(rc.right - 1, rc.bottom - 1);
  mem.LineTo(rc.left, rc.bottom - 1);
  mem.LineTo(rc.left, rc.top - 1);
  mem.SelectObject(old);
}

void CEnvironmentSettingBoard::SwitchTo(int nIndex) {
  if (nIndex == m_nCurrent) return;
  Lock(TRUE);
  const int shown = nIndex >= 0 && nIndex <= 6 ? nIndex : 0;
  SetIcon(kIcons[shown]);
  m_header.SetString(CGlobalFunction::GetStringFromResource(kTitles[shown]), ALIGN_POS_LEFT);
  if (shown == 5) m_language.SelectCurrentLanguage();
  CEnvironmentSettingContainer* page = Page(shown);
  if (m_pCurrent && m_pCurrent != page) m_pCurrent->ShowWindow(SW_HIDE);
  page->ShowWindow(SW_SHOW);
  page->SetOwnerWnd(m_pOwnerWnd);
  m_pCurrent = page;
  m_nCurrent = nIndex;
  if (nIndex != 0) page->LoadSettings();
  Invalidate(FALSE);
  Lock(FALSE);
}

LRESULT CEnvironmentSettingBoard::OnEnableApplyButton(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_ENABLE_APPLY_BUTTON, wParam, lParam) : 0;
}

LRESULT CEnvironmentSettingBoard::OnSelectNetworkAutomatic(WPARAM, LPARAM) {
  if (m_network.GetSafeHwnd()) m_network.SendMessage(WM_SELECT_NETWORK_AUTOMATIC, 0, 0);
  return 0;
}
