#include "controls/LabelWnd.h"

#include <cstdlib>

#include "GlobalFunction.h"
#include "drawing/MemDCEx.h"

namespace {
// Word ellipsis and no prefix go with every clipped draw.
const UINT kClipped = DT_WORD_ELLIPSIS | DT_NOPREFIX;
// While scrolling is locked the text starts at the left, whatever the alignment.
const UINT kLocked = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX;
const UINT kScrolling = DT_SINGLELINE | DT_NOPREFIX;
}  // namespace

IMPLEMENT_DYNAMIC(CLabelWnd, CWnd)

BEGIN_MESSAGE_MAP(CLabelWnd, CWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLabelWnd::CLabelWnd() = default;

CLabelWnd::~CLabelWnd() {
  // A label dropped with its window alive still owns a running timer.
  StopScrollTimer();
  if (m_pTip) {
    if (m_pTip->GetSafeHwnd()) m_pTip->DestroyWindow();
    delete m_pTip;
    m_pTip = nullptr;
  }
  delete m_pFont;
  m_pFont = nullptr;
  m_bmpSpare.DeleteObject();
  m_bmpBG.DeleteObject();
}

void CLabelWnd::SetLable(CString text) {
  m_szLabel = text;
  CheckScroll();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CLabelWnd::SetMode(enMarqueMode mode) {
  if (mode == m_enMode) return;
  m_enMode = mode;
  CheckScroll();
}

void CLabelWnd::SetFont(CFont* font) {
  if (!font || !font->GetSafeHandle()) return;
  LOGFONTW lf{};
  font->GetLogFont(&lf);
  delete m_pFont;
  m_pFont = new CFont;
  m_pFont->CreateFontIndirect(&lf);
}

void CLabelWnd::SetBGImage(UINT resourceId) {
  m_bImageLoaded = 1;
  m_bmpBG.DeleteObject();
  m_bmpBG.LoadBitmap(resourceId);
}

void CLabelWnd::ResetBGImage() {
  m_bmpSpare.DeleteObject();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CLabelWnd::LockScroll(int lock) {
  m_bScrollLock = lock;
  if (!lock) {
    CheckScroll();
    return;
  }
  StopScrollTimer();
  m_nScrollOffset = 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CLabelWnd::StartScrollTimer() {
  if (!GetSafeHwnd()) return;
  m_nScrollTimer = (UINT)::timeSetEvent(kScrollPeriod, kScrollResolution, &CLabelWnd::TimerProc,
                                        (DWORD_PTR)m_hWnd, TIME_PERIODIC);
}

void CLabelWnd::StopScrollTimer() {
  // The id goes first: a tick already queued then no longer matches.
  UINT id = m_nScrollTimer;
  m_nScrollTimer = 0;
  if (id) ::timeKillEvent(id);
}

void CALLBACK CLabelWnd::TimerProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  // Runs on the timer's thread: only the window handle is touched, and the
  // tick is posted, so a kill on the window's thread never waits on it.
  HWND hwnd = (HWND)user;
  if (::IsWindow(hwnd)) ::PostMessageW(hwnd, WM_TIMER, id, 0);
}

void CLabelWnd::CheckScroll() {
  m_bOverflow = 0;
  if (m_bScrollLock) return;
  CRect rc(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rc);
  if (!m_szLabel.IsEmpty() && rc.Width() > 0 && rc.Height() > 0) {
    CClientDC dc(this);
    CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    CSize size = dc.GetTextExtent(m_szLabel);
    if (old) dc.SelectObject(old);
    m_nTextWidth = size.cx + 2;
    m_nTextHeight = size.cy;
    m_bOverflow = rc.Width() < m_nTextWidth ? 1 : 0;
  }
  switch (m_enMode) {
    case MARQUE_MODE_SCROLL:
      if (m_bOverflow) {
        if (m_nScrollTimer) {
          Invalidate(FALSE);
        } else {
          m_nScrollOffset = 0;
          StartScrollTimer();
        }
      } else {
        StopScrollTimer();
        m_nScrollOffset = 0;
      }
      break;
    case MARQUE_MODE_TIP:
      if (m_bOverflow) {
        if (!m_pTip) {
          m_pTip = new CXInfoTip;
          m_pTip->Create(this);
          m_pTip->AddTool(this, m_szLabel, nullptr);
        } else {
          m_pTip->UpdateTipText(m_szLabel, this, nullptr);
        }
      } else if (m_pTip) {
        m_pTip->UpdateTipText(u"", this, nullptr);
      }
      break;
    default:
      break;
  }
}

void CLabelWnd::DrawBG(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  if (m_nTransMode == 1 && m_bImageLoaded) m_bmpBG.Paint(dc, 0, 0);
  else dc->FillSolidRect(rc, m_crBG);
}

BOOL CLabelWnd::PreTranslateMessage(MSG* msg) {
  if (m_pTip && msg && msg->message == WM_MOUSEMOVE) m_pTip->RelayEvent(msg);
  return CWnd::PreTranslateMessage(msg);
}

int CLabelWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!m_pFont) {
    CClientDC dc(this);
    LOGFONTW lf{};
    lf.lfHeight = -::MulDiv(9, dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
    m_pFont = new CFont;
    m_pFont->CreateFontIndirect(&lf);
  }
  return 0;
}

BOOL CLabelWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CLabelWnd::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(&paint, &rc);
  int oldMode = dc.SetBkMode(TRANSPARENT);
  DrawBG(&dc);
  CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  dc.SetTextColor(m_crText);
  if (m_enMode != MARQUE_MODE_SCROLL || (!m_bScrollLock && !m_bOverflow)) {
    dc.DrawText(m_szLabel, rc, m_dwAlign | kClipped);
  } else if (m_bScrollLock) {
    dc.DrawText(m_szLabel, rc, kLocked);
  } else {
    CRect first(rc.left + m_nScrollOffset, rc.top, rc.left + m_nScrollOffset + m_nTextWidth, rc.bottom);
    dc.DrawText(m_szLabel, first, m_dwAlign | kScrolling);
    if (first.right < rc.right) {
      CRect second(first.right + kScrollGap, rc.top, first.right + kScrollGap + m_nTextWidth, rc.bottom);
      dc.DrawText(m_szLabel, second, m_dwAlign | kScrolling);
    }
  }
  if (oldFont) dc.SelectObject(oldFont);
  dc.SetBkMode(oldMode);
}

void CLabelWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  CheckScroll();
}

void CLabelWnd::OnTimer(UINT_PTR id) {
  if (id != 0 && id == m_nScrollTimer) {
    if (m_enMode == MARQUE_MODE_SCROLL && m_bOverflow) {
      --m_nScrollOffset;
      int cycle = m_nTextWidth + kScrollGap;
      int moved = std::abs(m_nScrollOffset);
      if (moved > cycle) m_nScrollOffset = cycle - moved;
    } else {
      StopScrollTimer();
      m_nScrollOffset = 0;
    }
    Invalidate(FALSE);
  }
  CWnd::OnTimer(id);
}

void CLabelWnd::OnDestroy() {
  StopScrollTimer();
  m_nScrollOffset = 0;
  CWnd::OnDestroy();
}

void CLabelWnd::OnLButtonDown(UINT, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
}
