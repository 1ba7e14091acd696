#include "controls/XInfoTip.h"

namespace {
const COLORREF kTipGrey = RGB(100, 100, 100);
// A focused window of this title belongs to the skinned pop-up menu, which a
// tip must not cover.
const TCHAR kPopMenuTitle[] = u"QuillPopMenu";
}  // namespace

IMPLEMENT_DYNAMIC(CXInfoTip, CWnd)

BEGIN_MESSAGE_MAP(CXInfoTip, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CXInfoTip::CXInfoTip() : m_szClass(AfxRegisterWndClass(0)) { m_ToolMap.InitHashTable(17); }

CXInfoTip::~CXInfoTip() {
  m_ToolMap.RemoveAll();
  m_fontTahoma.DeleteObject();
}

BOOL CXInfoTip::Create(CWnd* parent) {
  BOOL created = CreateEx(0, m_szClass, nullptr, WS_POPUP, 0, 0, 0, 0, tav::HwndOf(parent), nullptr);
  m_fontTahoma.DeleteObject();
  m_fontTahoma.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                          CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"Tahoma");
  m_pFont = &m_fontTahoma;
  return created;
}

BOOL CXInfoTip::AddTool(CWnd* window, LPCTSTR text, HICON icon) {
  if (GetSafeHwnd()) Hide();
  if (!window) return FALSE;
  TipToolInfo& info = m_ToolMap[window->GetSafeHwnd()];
  info.szText = text ? text : u"";
  info.hIcon = icon;
  return TRUE;
}

void CXInfoTip::UpdateTipText(LPCTSTR text, CWnd* window, HICON icon) { AddTool(window, text, icon); }

void CXInfoTip::RemoveTool(CWnd* window) {
  if (window) m_ToolMap.RemoveKey(window->GetSafeHwnd());
}

void CXInfoTip::Show(CString text, CPoint* point, CWnd* target) {
  if (point) m_ptOrigin = *point;
  else ::GetCursorPos(&m_ptOrigin);
  m_szText = text;
  m_hTarget = tav::HwndOf(target);
  if (GetSafeHwnd()) m_nTimer = SetTimer(timerShow, (UINT)m_nShowDelay, nullptr);
}

void CXInfoTip::Hide() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CXInfoTip::SetIcon(HICON icon) {
  m_hIcon = icon;
  m_nIconWidth = m_nIconHeight = 0;
  if (!icon) return;
  ICONINFO ii{};
  if (::GetIconInfo(icon, &ii)) {
    m_nIconWidth = (BYTE)(ii.xHotspot * 2);
    m_nIconHeight = (BYTE)(ii.yHotspot * 2);
    if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  }
  if (GetSafeHwnd()) RedrawWindow();
}

void CXInfoTip::SetFont(CFont* font) {
  m_pFont = font;
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CXInfoTip::RelayEvent(MSG* msg) { Relay(msg, false); }
void CXInfoTip::RelayEvent2(MSG* msg) { Relay(msg, true); }

void CXInfoTip::Relay(MSG* msg, bool ownWindow) {
  if (!msg) return;
  switch (msg->message) {
    case WM_MOUSEMOVE: {
      CPoint cursor;
      ::GetCursorPos(&cursor);
      if (cursor != m_ptOrigin) {
        CWnd* window = ownWindow ? CWnd::FromHandle(msg->hwnd) : CWnd::WindowFromPoint(cursor);
        TipToolInfo info;
        if (window && m_ToolMap.Lookup(window->GetSafeHwnd(), info)) {
          m_ptOrigin = cursor;
          SetIcon(info.hIcon);
          Show(info.szText, &m_ptOrigin, ownWindow ? window : nullptr);
        }
      }
      if (cursor != m_ptOrigin) Hide();
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Hide();
      break;
    default:
      break;
  }
}

BOOL CXInfoTip::GetWindowRegion(CDC* dc, HRGN* region, CSize* size) {
  if (!dc || !region) return FALSE;
  CRect rc(0, 0, 0, 0);
  CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  dc->DrawText(m_szText, rc, DT_CALCRECT);
  if (old) dc->SelectObject(old);
  int width, height;
  if (!m_nBalloonStyle) {
    rc.InflateRect(5, 2);
    width = rc.Width();
    height = rc.Height();
  } else {
    rc.InflateRect(12, 10);
    width = rc.Width();
    if (m_hIcon) width += m_nIconWidth + 5;
    height = rc.Height();
    if (height < m_nIconHeight) height = m_nIconHeight;
    height += 25;
  }
  *region = ::CreateRectRgn(0, 0, width, height);
  if (size) *size = CSize(width, height);
  return *region != nullptr;
}

int CXInfoTip::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

void CXInfoTip::OnPaint() {
  CPaintDC dc(this);
  HRGN handle = nullptr;
  GetWindowRegion(&dc, &handle);
  CRgn region;
  region.Attach(handle);
  CBrush white, grey;
  white.CreateSolidBrush(RGB(255, 255, 255));
  grey.CreateSolidBrush(kTipGrey);
  dc.FillRgn(&region, &white);
  if (m_nBalloonStyle) {
    CBrush frame;
    frame.CreateSolidBrush(::GetSysColor(COLOR_SCROLLBAR));
    dc.FrameRgn(&region, &frame, 3, 3);
  }
  dc.FrameRgn(&region, &grey, 1, 1);

  dc.SetTextColor(kTipGrey);
  int oldMode = dc.SetBkMode(TRANSPARENT);
  CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  CRect rc;
  GetClientRect(&rc);
  if (m_nBalloonStyle) {
    rc.left += 12;
    rc.top += 10;
  } else {
    rc.top += 2;
  }
  if (m_hIcon) rc.left += m_nIconWidth + 5;
  dc.DrawText(m_szText, rc, m_nBalloonStyle ? 0 : DT_CENTER | DT_VCENTER);
  if (m_hIcon) ::DrawIconEx(dc.GetSafeHdc(), 12, 10, m_hIcon, m_nIconWidth, m_nIconHeight, 0, nullptr, DI_NORMAL);
  if (oldFont) dc.SelectObject(oldFont);
  dc.SetBkMode(oldMode);
}

void CXInfoTip::OnTimer(UINT_PTR id) {
  CPoint cursor;
  if (id == timerShow) {
    KillTimer(timerShow);
    ::GetCursorPos(&cursor);
    CWnd* window = m_hTarget ? CWnd::FromHandle(m_hTarget) : CWnd::WindowFromPoint(cursor);
    TipToolInfo info;
    // An empty text would show as a bare box: a tool whose text fits shows none.
    if (window && m_ToolMap.Lookup(window->GetSafeHwnd(), info) && !m_szText.IsEmpty()) {
      HRGN region = nullptr;
      CSize size;
      {
        CClientDC dc(this);
        GetWindowRegion(&dc, &region, &size);
      }
      SetWindowRgn(region, TRUE);
      if (m_nBalloonStyle) {
        SetWindowPos(&wndTopMost, m_ptOrigin.x, m_ptOrigin.y - size.cy + 10, size.cx, size.cy,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
      } else {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoW(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &mi);
        int y = m_ptOrigin.y + size.cy + 3;
        if (y + size.cy > mi.rcMonitor.bottom || y + size.cy > mi.rcWork.bottom) y = m_ptOrigin.y - size.cy - 3;
        int x = m_ptOrigin.x;
        if (x + size.cx > mi.rcMonitor.right || x + size.cx > mi.rcWork.right) x = m_ptOrigin.x - size.cx;
        CWnd* focus = CWnd::GetFocus();
        if (focus) {
          CString title;
          focus->GetWindowText(title);
          if (title != kPopMenuTitle)
            SetWindowPos(&wndTopMost, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
      }
      if (m_ptOrigin == cursor) m_nTimer = SetTimer(timerHide, kHidePoll, nullptr);
      else Hide();
    }
  } else if (id == timerHide) {
    ::GetCursorPos(&cursor);
    if (cursor != m_ptOrigin) {
      KillTimer(timerHide);
      Hide();
    }
  }
  CWnd::OnTimer(id);
}

void CXInfoTip::OnDestroy() {
  KillTimer(m_nTimer);
  CWnd::OnDestroy();
}
