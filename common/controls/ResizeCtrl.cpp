#include "controls/ResizeCtrl.h"

namespace {
const WCHAR kProp[] = u"___CResizeCtrl___Class___";

bool IsBorderHit(int code) {
  switch (code) {
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT:
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      return true;
    default:
      return false;
  }
}
bool HitLeft(int c) { return c == HTLEFT || c == HTTOPLEFT || c == HTBOTTOMLEFT; }
bool HitRight(int c) { return c == HTRIGHT || c == HTTOPRIGHT || c == HTBOTTOMRIGHT; }
bool HitTop(int c) { return c == HTTOP || c == HTTOPLEFT || c == HTTOPRIGHT; }
bool HitBottom(int c) { return c == HTBOTTOM || c == HTBOTTOMLEFT || c == HTBOTTOMRIGHT; }
}  // namespace

CResizeCtrl::CResizeCtrl() = default;
CResizeCtrl::CResizeCtrl(HWND hwnd, BOOL enable, int maxPart) { Create(hwnd, enable, maxPart); }
CResizeCtrl::CResizeCtrl(CWnd* wnd, BOOL enable, int maxPart) { Create(wnd, enable, maxPart); }

// A copy gets its own item list: sharing the pointer would delete it twice.
// The copy is not attached to the window; only the original subclasses it.
CResizeCtrl::CResizeCtrl(const CResizeCtrl& other) { CopyFrom(other); }

CResizeCtrl& CResizeCtrl::operator=(const CResizeCtrl& other) {
  if (this == &other) return *this;
  SetEnabled(FALSE);
  delete m_items;
  m_items = nullptr;
  CopyFrom(other);
  return *this;
}

void CResizeCtrl::CopyFrom(const CResizeCtrl& o) {
  m_hadSizingBorder = o.m_hadSizingBorder;
  m_prevWndProc = nullptr;
  m_enabled = FALSE;
  m_maxPart = o.m_maxPart;
  m_hwnd = o.m_hwnd;
  m_lastWidth = o.m_lastWidth;
  m_lastHeight = o.m_lastHeight;
  if (o.m_items) {
    m_items = new CResizeArray;
    for (INT_PTR i = 0; i < o.m_items->GetSize(); ++i) m_items->Add(o.m_items->GetAt(i));
  }
  m_maxTrackWidth = o.m_maxTrackWidth;
  m_maxTrackHeight = o.m_maxTrackHeight;
  m_minTrackWidth = o.m_minTrackWidth;
  m_minTrackHeight = o.m_minTrackHeight;
  m_inResize = FALSE;
  m_hitCode = 0;
  m_dragX = m_dragY = 0;
  m_inMove = FALSE;
  m_gripRect = o.m_gripRect;
  m_gripEnabled = o.m_gripEnabled;
  m_windowRect = o.m_windowRect;
}

CResizeCtrl::~CResizeCtrl() {
  SetEnabled(FALSE);
  delete m_items;
}

BOOL CResizeCtrl::Create(CWnd* wnd, BOOL enable, int maxPart) {
  if (!wnd) return FALSE;
  return Create(wnd->GetSafeHwnd(), enable, maxPart);
}

BOOL CResizeCtrl::Create(HWND hwnd, BOOL enable, int maxPart) {
  if (m_items) return FALSE;
  m_items = new CResizeArray;
  m_hwnd = hwnd;
  m_maxPart = maxPart;
  m_enabled = FALSE;
  m_inResize = m_inMove = FALSE;
  m_hitCode = 0;
  m_hadSizingBorder = (GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  if (enable)
    SetEnabled(TRUE);
  else
    ::GetWindowRect(hwnd, &m_windowRect);
  return TRUE;
}

BOOL CResizeCtrl::Add(HWND hwnd, int left, int top, int width, int height) {
  auto inRange = [this](int p) { return p >= 0 && p <= m_maxPart; };
  if (!m_items || !inRange(left) || !inRange(top) || !inRange(width) || !inRange(height)) return FALSE;
  if (left + width > m_maxPart || top + height > m_maxPart) return FALSE;
  if (!::IsWindow(hwnd)) return FALSE;
  CRPItemState item;
  item.hwnd = hwnd;
  item.pLeft = left;
  item.pTop = top;
  item.pWidth = width;
  item.pHeight = height;
  m_items->Add(item);
  return TRUE;
}

BOOL CResizeCtrl::Add(CWnd* wnd, int left, int top, int width, int height) {
  return wnd ? Add(wnd->GetSafeHwnd(), left, top, width, height) : FALSE;
}

BOOL CResizeCtrl::Add(int id, int left, int top, int width, int height) {
  return Add(::GetDlgItem(m_hwnd, id), left, top, width, height);
}

BOOL CResizeCtrl::Add(const CResizeInfo* table) {
  if (!table) return FALSE;
  for (; table->id > 0; ++table)
    if (!Add(table->id, table->left, table->top, table->width, table->height)) return FALSE;
  return TRUE;
}

BOOL CResizeCtrl::Remove(HWND hwnd) {
  if (!m_items || !::IsWindow(hwnd)) return FALSE;
  for (INT_PTR i = 0; i < m_items->GetSize(); ++i)
    if (m_items->GetAt(i).hwnd == hwnd) {
      m_items->RemoveAt(i);
      return TRUE;
    }
  return FALSE;
}

BOOL CResizeCtrl::Remove(CWnd* wnd) { return wnd ? Remove(wnd->GetSafeHwnd()) : FALSE; }
BOOL CResizeCtrl::Remove(int id) { return Remove(::GetDlgItem(m_hwnd, id)); }

BOOL CResizeCtrl::SetEnabled(BOOL enable) {
  enable = enable ? TRUE : FALSE;
  if (enable == m_enabled || !m_hwnd || !::IsWindow(m_hwnd)) {
    if (enable != m_enabled) m_enabled = FALSE;  // the window is gone: nothing to undo
    return FALSE;
  }
  if (enable) {
    ::GetWindowRect(m_hwnd, &m_windowRect);
    m_hitCode = 0;
    m_inMove = FALSE;
    m_inResize = FALSE;
    if (!m_hadSizingBorder) ChangeStyle(TRUE);
    RECT rc;
    ::GetClientRect(m_hwnd, &rc);
    m_lastWidth = rc.right - rc.left;
    m_lastHeight = rc.bottom - rc.top;
    ::SetPropW(m_hwnd, kProp, (HANDLE)this);
    m_prevWndProc = (WNDPROC)::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, (LONG_PTR)&CResizeCtrl::WndProc);
    m_enabled = TRUE;
  } else {
    ::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, (LONG_PTR)m_prevWndProc);
    ::RemovePropW(m_hwnd, kProp);
    m_enabled = FALSE;
    if (!m_hadSizingBorder) ChangeStyle(FALSE);
    ::GetWindowRect(m_hwnd, &m_windowRect);
  }
  if (m_gripEnabled) GetGripRect(m_gripRect, TRUE);
  return TRUE;
}

BOOL CResizeCtrl::SetGripEnabled(BOOL enable) {
  m_gripEnabled = enable ? TRUE : FALSE;
  if (m_hwnd && ::IsWindow(m_hwnd)) GetGripRect(m_gripRect, TRUE);
  return TRUE;
}

void CResizeCtrl::SetMinimumTrackingSize(CSize size) {
  m_minTrackWidth = size.cx;
  m_minTrackHeight = size.cy;
}

void CResizeCtrl::SetMinimumTrackingSize() {
  RECT rc{};
  if (m_hwnd) ::GetWindowRect(m_hwnd, &rc);
  SetMinimumTrackingSize(CSize(rc.right - rc.left, rc.bottom - rc.top));
}

void CResizeCtrl::SetMaximumTrackingSize(CSize size) {
  m_maxTrackWidth = size.cx;
  m_maxTrackHeight = size.cy;
}

BOOL CResizeCtrl::GetWindowRect(RECT* rect) const {
  if (!rect) return FALSE;
  *rect = m_windowRect;
  return TRUE;
}

LRESULT CALLBACK CResizeCtrl::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = (CResizeCtrl*)::GetPropW(hwnd, kProp);
  if (!self) return 0;
  WNDPROC prev = self->m_prevWndProc;
  LRESULT result = 0;
  if (self->ProcessMessage(msg, wParam, lParam, result)) return result;
  return ::CallWindowProcW(prev, hwnd, msg, wParam, lParam);
}

BOOL CResizeCtrl::ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (m_gripEnabled) {
    if (msg == WM_NCHITTEST) {
      POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
      ::ScreenToClient(m_hwnd, &pt);
      if (::PtInRect(&m_gripRect, pt)) {
        result = HTBOTTOMRIGHT;
        return TRUE;
      }
    } else if (msg == WM_PAINT) {
      result = ::CallWindowProcW(m_prevWndProc, m_hwnd, msg, wParam, lParam);
      return TRUE;
    }
  }
  switch (msg) {
    case WM_DESTROY:
      SetEnabled(FALSE);
      // The procedure is restored already; the caller runs it through
      // the saved pointer it read before.
      return FALSE;
    case WM_SIZE:
      result = ::CallWindowProcW(m_prevWndProc, m_hwnd, msg, wParam, lParam);
      Resize((short)LOWORD(lParam), (short)HIWORD(lParam));
      if (m_gripEnabled) {
        ::InvalidateRect(m_hwnd, &m_gripRect, TRUE);
        GetGripRect(m_gripRect, TRUE);
      }
      return TRUE;
    case WM_GETMINMAXINFO: {
      result = ::CallWindowProcW(m_prevWndProc, m_hwnd, msg, wParam, lParam);
      auto* mmi = (MINMAXINFO*)lParam;
      if (!mmi) return TRUE;
      if (m_minTrackWidth == -1) m_minTrackWidth = mmi->ptMinTrackSize.x;
      if (m_minTrackHeight == -1) m_minTrackHeight = mmi->ptMinTrackSize.y;
      if (m_maxTrackWidth == -1) m_maxTrackWidth = mmi->ptMaxTrackSize.x;
      if (m_maxTrackHeight == -1) m_maxTrackHeight = mmi->ptMaxTrackSize.y;
      mmi->ptMinTrackSize.x = m_minTrackWidth;
      mmi->ptMinTrackSize.y = m_minTrackHeight;
      mmi->ptMaxTrackSize.x = m_maxTrackWidth;
      mmi->ptMaxTrackSize.y = m_maxTrackHeight;
      return TRUE;
    }
    default:
      break;
  }
  if (m_hadSizingBorder) return FALSE;
  if (msg == WM_NCLBUTTONDOWN && IsBorderHit((int)wParam)) {
    POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
    RECT rc;
    ::GetWindowRect(m_hwnd, &rc);
    m_hitCode = (int)wParam;
    m_dragX = HitLeft(m_hitCode) ? rc.left - pt.x : HitRight(m_hitCode) ? rc.right - pt.x : 0;
    m_dragY = HitTop(m_hitCode) ? rc.top - pt.y : HitBottom(m_hitCode) ? rc.bottom - pt.y : 0;
    ::SetCapture(m_hwnd);
  } else if (msg == WM_MOUSEMOVE && m_hitCode && !m_inMove) {
    m_inMove = TRUE;
    POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
    ::ClientToScreen(m_hwnd, &pt);
    RECT rc, old;
    ::GetWindowRect(m_hwnd, &rc);
    old = rc;
    if (HitLeft(m_hitCode)) rc.left = pt.x + m_dragX;
    if (HitRight(m_hitCode)) rc.right = pt.x + m_dragX;
    if (HitTop(m_hitCode)) rc.top = pt.y + m_dragY;
    if (HitBottom(m_hitCode)) rc.bottom = pt.y + m_dragY;
    if (!::EqualRect(&rc, &old)) {
      HWND parent = ::GetParent(m_hwnd);
      if (parent && (GetWindowLongW(m_hwnd, GWL_STYLE) & WS_CHILD))
        ::MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
      ::SetWindowPos(m_hwnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_inMove = FALSE;
  } else if (msg == WM_LBUTTONUP && m_hitCode) {
    m_hitCode = 0;
    ::ReleaseCapture();
  }
  return FALSE;
}

void CResizeCtrl::CalcValue(int part, int delta, int maxPart, int& value, int& remainder, bool clampAtZero) {
  if (part <= 0 || maxPart <= 0) return;
  int v = part * delta + remainder;
  if (v == 0) return;
  value += v / maxPart;
  remainder = v % maxPart;
  if (clampAtZero && value < 0) {
    remainder += value * maxPart;
    value = 0;
  }
}

void CResizeCtrl::Resize(int cx, int cy) {
  if (m_inResize || !m_items) return;
  if (cx == m_lastWidth && cy == m_lastHeight) return;
  m_inResize = TRUE;
  int dx = cx - m_lastWidth, dy = cy - m_lastHeight;
  HDWP dwp = ::BeginDeferWindowPos((int)m_items->GetSize());
  for (INT_PTR i = 0; i < m_items->GetSize(); ++i) {
    CRPItemState& it = m_items->ElementAt(i);
    if (!::IsWindow(it.hwnd)) continue;
    RECT rc;
    ::GetWindowRect(it.hwnd, &rc);
    ::MapWindowPoints(nullptr, m_hwnd, (POINT*)&rc, 2);
    int x = rc.left, y = rc.top, w = rc.right - rc.left, h = rc.bottom - rc.top;
    int ox = x, oy = y, ow = w, oh = h;
    CalcValue(it.pLeft, dx, m_maxPart, x, it.rLeft, false);
    CalcValue(it.pWidth, dx, m_maxPart, w, it.rWidth, true);
    CalcValue(it.pTop, dy, m_maxPart, y, it.rTop, false);
    CalcValue(it.pHeight, dy, m_maxPart, h, it.rHeight, true);
    if (x != ox || y != oy || w != ow || h != oh)
      dwp = ::DeferWindowPos(dwp, it.hwnd, nullptr, x, y, w, h, SWP_NOZORDER);
  }
  ::EndDeferWindowPos(dwp);
  m_lastWidth = cx;
  m_lastHeight = cy;
  m_inResize = FALSE;
}

void CResizeCtrl::ChangeStyle(BOOL add) {
  LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
  LONG newStyle = add ? (style | WS_THICKFRAME) : (style & ~WS_THICKFRAME);
  if (newStyle == style) return;
  BOOL menu = (style & WS_CHILD) ? FALSE : ::GetMenu(m_hwnd) != nullptr;
  RECT client{0, 0, 0, 0}, before, after;
  before = client;
  after = client;
  ::AdjustWindowRect(&before, (DWORD)style, menu);
  ::AdjustWindowRect(&after, (DWORD)newStyle, menu);
  RECT rc;
  ::GetWindowRect(m_hwnd, &rc);
  rc.left += after.left - before.left;
  rc.top += after.top - before.top;
  rc.right += after.right - before.right;
  rc.bottom += after.bottom - before.bottom;
  ::SetWindowLongW(m_hwnd, GWL_STYLE, newStyle);
  HWND parent = ::GetParent(m_hwnd);
  if (parent && (style & WS_CHILD)) ::MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
  ::SetWindowPos(m_hwnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CResizeCtrl::GetGripRect(RECT& rect, BOOL invalidate) {
  RECT rc;
  ::GetClientRect(m_hwnd, &rc);
  rect.right = rc.right;
  rect.bottom = rc.bottom;
  rect.left = rc.right - ::GetSystemMetrics(SM_CXVSCROLL);
  rect.top = rc.bottom - ::GetSystemMetrics(SM_CYHSCROLL);
  if (invalidate) ::InvalidateRect(m_hwnd, &rect, TRUE);
}
