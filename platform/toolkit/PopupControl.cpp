// The toolkit's pop-up control: a layered, topmost tool window painted from
// its items, faded by its alpha.
#include "toolkit/PopupControl.h"

#include "mfc/resources.h"

// Shows a window painted from rectangular items and tells a parent window about its states, moves
// and clicks. Show places the window, and for a fade one timer drives Step, which raises the
// alpha. A second timer calls Hide when the show delay is over, and the fade then runs backwards
// until Close. State changes go through SetState, which sends them to m_pParent. Mouse messages
// look up an item by its rectangle and end in a click notification or in Close. The control owns
// its items.
IMPLEMENT_DYNAMIC(CXTPPopupControl, CWnd)

namespace {

constexpr UINT kStepMs = 20;

// Goes from a to b in den steps, channel by channel: 0 to 200 at step 1 of 4 gives 50, and step
// den gives b itself. A den of 0, as for a fill one row high, gives a and avoids the division.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  if (den <= 0) return a;
  auto ch = [&](int ca, int cb) { return ca + (cb - ca) * num / den; };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

}  // namespace

// ---- items --------------------------------------------------------------------------

CXTPPopupItem::CXTPPopupItem(LPRECT rcItem, LPCTSTR lpszCaption, COLORREF clrBackground, COLORREF clrBorder)
    : m_rcItem(rcItem ? CRect(*rcItem) : CRect(0, 0, 0, 0)),
      m_strCaption(lpszCaption ? lpszCaption : _T("")),
      m_clrBackground(clrBackground),
      m_clrBorder(clrBorder) {}

CXTPPopupItem::~CXTPPopupItem() {
  if (m_hButtonBitmap) DeleteObject(m_hButtonBitmap);
}

void CXTPPopupItem::SetIcons(UINT nIDBitmap, COLORREF, int nStates) {
  if (m_hButtonBitmap) DeleteObject(m_hButtonBitmap);
  LPCTSTR name = MAKEINTRESOURCE(nIDBitmap);
  // A failed load leaves a null bitmap, which Draw skips, but the item still counts as a button
  // for the mouse.
  m_hButtonBitmap = LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
  m_nButtonStates = nStates;
  m_bButton = TRUE;
}

void CXTPPopupItem::CalculateHeight() {
  HDC dc = CreateCompatibleDC(nullptr);
  CRect rc = m_rcItem;
  // DT_CALCRECT draws nothing and sets rc to the height the wrapped text needs. DT_SINGLELINE is
  // masked out because it would prevent the wrapping.
  DrawTextW(dc, m_strCaption, -1, &rc, (m_nAlign | DT_CALCRECT | DT_WORDBREAK) & ~DT_SINGLELINE);
  DeleteDC(dc);
  m_rcItem.bottom = m_rcItem.top + rc.Height();
}

void CXTPPopupItem::Draw(CDC* pDC) {
  CRect rc = m_rcItem;
  // A colour of -1 means none: without a background nothing is filled, and without a border colour
  // the gradient runs between equal colours. With 10 rows the steps go from 0 to 9 of 9, so the
  // last row has the full bottom colour.
  if (m_clrBackground != (COLORREF)-1) {
    COLORREF bottom = m_clrBorder != (COLORREF)-1 ? m_clrBorder : m_clrBackground;
    for (int y = rc.top; y < rc.bottom; ++y)
      pDC->FillSolidRect(rc.left, y, rc.Width(), 1, Mix(m_clrBackground, bottom, y - rc.top, rc.Height() - 1));
  }
  if (m_hIcon) DrawIconEx(pDC->GetSafeHdc(), rc.left, rc.top, m_hIcon, 32, 32, 0, nullptr, DI_NORMAL);
  if (m_hButtonBitmap) {
    HDC mem = CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ old = SelectObject(mem, m_hButtonBitmap);
    TransparentBlt(pDC->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), mem, 0, 0, rc.Width(), rc.Height(),
                   RGB(255, 0, 255));
    // The bitmap outlives this DC and must not stay selected when the DC goes.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  if (!m_strCaption.IsEmpty()) {
    CFont font;
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = m_bBold ? FW_BOLD : FW_NORMAL;
    lstrcpyW(lf.lfFaceName, _T("DejaVu Sans"));
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrText);
    pDC->DrawText(m_strCaption, &rc, m_nAlign);
    // The local font must leave the DC before its destructor deletes it.
    pDC->SelectObject(old);
  }
}

// ---- the control ----------------------------------------------------------------------

CXTPPopupControl::CXTPPopupControl() = default;

CXTPPopupControl::~CXTPPopupControl() {
  if (GetSafeHwnd()) DestroyWindow();
}

// Takes ownership of pItem, so the caller must not delete it or add it twice.
CXTPPopupItem* CXTPPopupControl::AddItem(CXTPPopupItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pControl = this;
  m_items.emplace_back(pItem);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return pItem;
}

void CXTPPopupControl::RemoveAllItems() {
  m_items.clear();
  // Points into m_items, so it would dangle after the clear.
  m_pPressed = nullptr;
}

CXTPPopupItem* CXTPPopupControl::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
}

BOOL CXTPPopupControl::Show(CWnd* pParent) {
  m_pParent = pParent;
  CPoint corner = m_ptPopup;
  // m_ptPopup is the bottom right corner, and exactly (-1, -1) asks for a place in the work area.
  // With a work area of 1920 by 1040 at the origin and a size of 300 by 100, centring gives the
  // corner (1110, 570), so the window starts at (810, 470).
  if (corner.x == -1 && corner.y == -1) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HWND around = pParent ? pParent->GetSafeHwnd() : nullptr;
    GetMonitorInfoW(MonitorFromWindow(around, MONITOR_DEFAULTTOPRIMARY), &mi);
    CRect work(mi.rcWork);
    corner = m_location == xtpPopupLocationCenter
                 ? CPoint(work.CenterPoint().x + m_size.cx / 2, work.CenterPoint().y + m_size.cy / 2)
                 : CPoint(work.right - 1, work.bottom - 1);
    // Kept for the next Show and for WM_MOVE to compare with.
    m_ptPopup = corner;
  }
  CRect rc(corner.x - m_size.cx, corner.y - m_size.cy, corner.x, corner.y);
  if (!GetSafeHwnd() &&
      !CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)),
                _T(""), WS_POPUP, rc, nullptr, 0))
    return FALSE;
  bool fade = m_animation == xtpPopupAnimationFade && m_nAnimateDelay > 0;
  // The alpha is set before the window is shown, so a fade does not flash at full strength first.
  m_nAlpha = fade ? 0 : m_nTransparency;
  ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, m_nAlpha, LWA_ALPHA);
  SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (fade) {
    SetState(xtpPopupStateExpanding);
    m_dwStepStart = GetTickCount();
    SetTimer(kAnimationTimer, kStepMs, nullptr);
  } else {
    SetState(xtpPopupStateShow);
    if (m_nShowDelay) SetTimer(kShowTimer, m_nShowDelay, nullptr);
  }
  return TRUE;
}

void CXTPPopupControl::Hide() {
  // A second call during the fade must not start it again.
  if (m_state == xtpPopupStateClosed || m_state == xtpPopupStateCollapsing) return;
  KillTimer(kShowTimer);
  if (m_animation != xtpPopupAnimationFade || m_nAnimateDelay == 0) {
    Close();
    return;
  }
  SetState(xtpPopupStateCollapsing);
  m_dwStepStart = GetTickCount();
  SetTimer(kAnimationTimer, kStepMs, nullptr);
}

void CXTPPopupControl::Close() {
  if (m_state == xtpPopupStateClosed) return;
  if (GetSafeHwnd()) {
    KillTimer(kAnimationTimer);
    KillTimer(kShowTimer);
    ShowWindow(SW_HIDE);
  }
  // The parent may delete the control on this notification: nothing follows it.
  SetState(xtpPopupStateClosed);
}

// Stores the state before sending it, so the parent already reads the new one. Setting the same
// state again sends nothing.
void CXTPPopupControl::SetState(XTPPopupState state) {
  if (m_state == state) return;
  m_state = state;
  Notify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPopupControl::Notify(WPARAM code, LPARAM arg) {
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, code, arg);
}

void CXTPPopupControl::Step() {
  // Unsigned subtraction stays right when the tick count wraps.
  DWORD elapsed = GetTickCount() - m_dwStepStart;
  int full = m_nTransparency;
  int done = static_cast<int>(std::min<DWORD>(elapsed, m_nAnimateDelay));
  // With a transparency of 200 and a delay of 500 ms, 125 ms give 50 while expanding and 150 while
  // collapsing. Show and Hide start the fade for a nonzero delay, which the division needs.
  int alpha = m_state == xtpPopupStateExpanding ? full * done / static_cast<int>(m_nAnimateDelay)
                                                : full - full * done / static_cast<int>(m_nAnimateDelay);
  m_nAlpha = static_cast<BYTE>(std::clamp(alpha, 0, 255));
  ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, m_nAlpha, LWA_ALPHA);
  if (elapsed < m_nAnimateDelay) return;
  KillTimer(kAnimationTimer);
  if (m_state == xtpPopupStateExpanding) {
    SetState(xtpPopupStateShow);
    if (m_nShowDelay) SetTimer(kShowTimer, m_nShowDelay, nullptr);
  } else {
    Close();
  }
}

void CXTPPopupControl::Paint(CDC* pDC) {
  for (auto& item : m_items) item->Draw(pDC);
}

LRESULT CXTPPopupControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(&dc);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == kAnimationTimer) {
        Step();
        return 0;
      }
      if (wParam == kShowTimer) {
        Hide();
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      // Held while the mouse is over it: fully shown again.
      if (m_state == xtpPopupStateCollapsing) {
        KillTimer(kAnimationTimer);
        m_nAlpha = m_nTransparency;
        ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, m_nAlpha, LWA_ALPHA);
        SetState(xtpPopupStateShow);
        if (m_nShowDelay) SetTimer(kShowTimer, m_nShowDelay, nullptr);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      // Items with just a background are passed over, so a click on them reaches an item beneath.
      CXTPPopupItem* hit = nullptr;
      // The topmost item under the point: the last added.
      for (auto it = m_items.rbegin(); it != m_items.rend() && !hit; ++it)
        if ((*it)->GetRect().PtInRect(pt) && ((*it)->IsButton() || !(*it)->GetCaption().IsEmpty() || (*it)->GetIcon()))
          hit = it->get();
      if (message == WM_LBUTTONDOWN) {
        m_pPressed = hit;
        return 0;
      }
      CXTPPopupItem* pressed = m_pPressed;
      m_pPressed = nullptr;
      // A click needs press and release on the same item. A button without a caption and with a
      // negative ID closes the window and sends no item click.
      if (hit && hit == pressed) {
        if (hit->IsButton() && hit->GetCaption().IsEmpty() && hit->GetID() < 0) {
          Close();
          return 0;
        }
        Notify(XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(hit));
      }
      return 0;
    }
    case WM_MOVE:
      if (m_state != xtpPopupStateClosed) {
        CRect rc;
        GetWindowRect(&rc);
        // Show places the window by this same corner, so its own placement is not reported as a
        // move.
        if (rc.BottomRight() != m_ptPopup) {
          m_ptPopup = rc.BottomRight();
          Notify(XTP_PCN_POSCHANGED, reinterpret_cast<LPARAM>(this));
        }
      }
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
