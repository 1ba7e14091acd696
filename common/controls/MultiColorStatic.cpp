#include "controls/MultiColorStatic.h"

#include "GlobalFunction.h"

namespace {
DWORD ButtonFace() { return ::GetSysColor(COLOR_BTNFACE); }
bool IsGreek() { return CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_GREEK; }
// The blink phase is one for all banners of the process.
bool g_blinkPhase = false;
}  // namespace

// ---- CColorString ----

CColorString::CColorString() : m_back(ButtonFace()) {}
CColorString::CColorString(const CColorString& o) : m_text(o.m_text), m_style(o.m_style), m_back(o.m_back) {}
CColorString::CColorString(const WCHAR* text, const DWORD& colorAndStyle, const DWORD& backColor)
    : m_text(text ? text : u""), m_style(colorAndStyle) {
  SetBackColor(backColor);
}
CColorString::CColorString(const CString& text, const DWORD& colorAndStyle, const DWORD& backColor)
    : m_text(text), m_style(colorAndStyle) {
  SetBackColor(backColor);
}
CColorString& CColorString::operator=(const CColorString& o) {
  m_text = o.m_text;
  m_style = o.m_style;
  m_back = o.m_back;
  return *this;
}
CColorString::~CColorString() = default;

void CColorString::SetBackColor(const DWORD& color) { m_back = color == 0xFFFFFFFF ? ButtonFace() : color; }

// ---- CMultiColorStatic ----

IMPLEMENT_DYNAMIC(CMultiColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CMultiColorStatic, CStatic)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMultiColorStatic::CMultiColorStatic() : m_backColor(ButtonFace()) { m_backBrush.CreateSolidBrush(m_backColor); }

CMultiColorStatic::~CMultiColorStatic() {
  for (auto* r : m_runs) delete r;
}

void CMultiColorStatic::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  GetClientRect(&m_client);
  {
    CClientDC dc(this);
    dc.FillRect(m_client, &m_backBrush);
  }
  ModifyStyle(0, SS_NOTIFY);
}

int CMultiColorStatic::SetString(const int& index, const CColorString& run) {
  if (index < 0 || index > GetNumStrings()) return 0;
  if (index == GetNumStrings()) {
    m_runs.push_back(new CColorString(run));
  } else {
    RemoveString(index);
    m_runs.insert(m_runs.begin() + index, new CColorString(run));
  }
  Repaint();
  return 1;
}

CColorString CMultiColorStatic::GetString(const int& index) {
  if (index < 0 || index >= GetNumStrings()) return CColorString();
  return *m_runs[(size_t)index];
}

int CMultiColorStatic::AddString(const CColorString& run) { return SetString(GetNumStrings(), run); }

int CMultiColorStatic::AddString(const WCHAR* text, const DWORD& colorAndStyle, const DWORD& backColor) {
  return AddString(CColorString(text, colorAndStyle, backColor));
}

int CMultiColorStatic::RemoveString(const int& index) {
  if (index < 0 || index >= GetNumStrings()) return 0;
  delete m_runs[(size_t)index];
  m_runs.erase(m_runs.begin() + index);
  Repaint();
  return 1;
}

void CMultiColorStatic::RemoveAllStrings() {
  for (int i = GetNumStrings() - 1; i >= 0; --i) RemoveString(i);
  Repaint();
}

void CMultiColorStatic::SetBackColor(const COLORREF& color) {
  m_backColor = color == 0xFFFFFFFF ? ButtonFace() : color;
  m_backBrush.DeleteObject();
  m_backBrush.CreateSolidBrush(m_backColor);
  Repaint();
}

void CMultiColorStatic::SetWindowTextW(const WCHAR* text) {
  RemoveAllStrings();
  AddString(text, 0, 0xFFFFFFFF);
}

void CMultiColorStatic::CalculateWindowText() {
  m_windowText.Empty();
  for (auto* r : m_runs) m_windowText += r->m_text;
}

void CMultiColorStatic::GetWindowTextW(CString& text) {
  CalculateWindowText();
  text = m_windowText;
}

int CMultiColorStatic::GetWindowTextW(WCHAR* buffer, int maxCount) {
  CalculateWindowText();
  int len = m_windowText.GetLength();
  if (buffer && maxCount > 0) {
    int n = std::min(len, maxCount - 1);
    for (int i = 0; i < n; ++i) buffer[i] = m_windowText[i];
    buffer[n] = 0;
  }
  return len;
}

BOOL CMultiColorStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CMultiColorStatic::OnSize(UINT type, int cx, int cy) {
  CStatic::OnSize(type, cx, cy);
  GetClientRect(&m_client);
}

void CMultiColorStatic::OnDestroy() {
  m_font.DeleteObject();
  m_backBrush.DeleteObject();
  CStatic::OnDestroy();
}

void CMultiColorStatic::OnPaint() {
  CPaintDC dc(this);
  if (m_backBrush.GetSafeHandle()) dc.FillRect(m_client, &m_backBrush);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  int x = m_client.left;
  DWORD face = ButtonFace();
  for (auto* r : m_runs) {
    dc.SetBkColor(r->GetBackColor() == face ? m_backColor : r->GetBackColor());
    dc.SetTextColor(r->GetColor());
    CRect rc(x, m_client.top, m_client.right, m_client.bottom);
    dc.DrawText(r->m_text, rc, 0);
    x += dc.GetTextExtent(r->m_text).cx + tm.tmOverhang;
  }
  if (old) dc.SelectObject(old);
}

// ---- CBannerStatic ----

IMPLEMENT_DYNAMIC(CBannerStatic, CMultiColorStatic)

BEGIN_MESSAGE_MAP(CBannerStatic, CMultiColorStatic)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBannerStatic::CBannerStatic() {
  LOGFONTW lf{};
  lf.lfHeight = IsGreek() ? 14 : 13;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
}

CBannerStatic::~CBannerStatic() {
  StopTimer();
  if (m_ownItemCursor && m_itemCursor) ::DestroyCursor(m_itemCursor);
}

void CBannerStatic::PreSubclassWindow() {
  CMultiColorStatic::PreSubclassWindow();
  SetScrollSpeed(0);
  m_itemCursor = m_defaultCursor = ::LoadCursorW(nullptr, IDC_ARROW);
}

int CBannerStatic::OnCreate(LPCREATESTRUCT cs) {
  if (CMultiColorStatic::OnCreate(cs) == -1) return -1;
  SetScrollSpeed(0);
  return 0;
}

void CALLBACK CBannerStatic::TimerProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  // Runs on the timer's thread: only the window handle is touched.
  HWND hwnd = (HWND)user;
  if (::IsWindow(hwnd)) ::PostMessageW(hwnd, WM_TIMER, id, 0);
}

void CBannerStatic::StartTimer() {
  if (!GetSafeHwnd()) return;
  m_timerId = (UINT)::timeSetEvent(m_delay, TIMERRESOLUTION, &CBannerStatic::TimerProc, (DWORD_PTR)m_hWnd,
                                   TIME_ONESHOT);
}

void CBannerStatic::StopTimer() {
  if (m_timerId) ::timeKillEvent(m_timerId);
  m_timerId = 0;
}

void CBannerStatic::CalculateScrollParameters() {
  if (m_speed != 0) m_delay = (UINT)std::abs(MAXSPEED_MODIFIER / m_speed);
}

void CBannerStatic::SetScrollSpeed(const int& speed) {
  if (speed < -MAXSPEED || speed > MAXSPEED) return;
  if (speed != 0) {
    if (GetSafeHwnd()) KillTimer(kBlinkTimer);
    m_speed = speed;
    CalculateScrollParameters();
    StopTimer();
    StartTimer();
  } else {
    StopTimer();
    if (m_blink && GetSafeHwnd()) SetTimer(kBlinkTimer, 500, nullptr);
  }
}

void CBannerStatic::SetItemCursor(const UINT& resourceId) {
  if (m_ownItemCursor && m_itemCursor) ::DestroyCursor(m_itemCursor);
  m_ownItemCursor = false;
  if (resourceId == 0) {
    m_itemCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    return;
  }
  m_itemCursor = ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCE(resourceId));
  m_ownItemCursor = m_itemCursor != nullptr;
}

void CBannerStatic::LoadBitmapW(UINT resourceId) {
  m_bitmapMode = 1;
  m_bitmap.DeleteObject();
  m_bitmap.LoadBitmap(resourceId);
}

void CBannerStatic::RefreshBannerTextPosition() {
  CRect rc;
  if (GetSafeHwnd()) GetClientRect(&rc);
  int pos = (rc.Width() - m_totalWidth) / 2;
  m_position = pos < 0 ? 0 : pos;
}

int CBannerStatic::FindStringFromPoint(CPoint point) {
  int n = (int)m_starts.size();
  for (int i = 0; i < n; ++i) {
    if (point.x < m_starts[(size_t)i]) return i - 1;
    if (i == n - 1 && m_starts[(size_t)i] < m_position + m_totalWidth && point.x < m_position + m_totalWidth)
      return i;
  }
  return -1;
}

LPARAM CBannerStatic::MakeParentPoint(CPoint point) {
  CWnd* parent = GetParent();
  ClientToScreen(&point);
  if (parent) parent->ScreenToClient(&point);
  return MAKELPARAM(point.x, point.y);
}

void CBannerStatic::ScrollBanner() {
  CClientDC dc(this);
  CSize step(GetScrollSize(), 0);
  dc.LPtoDP(&step);
  dc.DPtoLP(&step);
  ScrollWindow(step.cx, 0, m_client, m_client);
}

void CBannerStatic::OnTimer(UINT_PTR id) {
  if (id == kBlinkTimer) {
    Invalidate();
    return;
  }
  if (id == 0 || id != m_timerId) {
    CMultiColorStatic::OnTimer(id);
    return;
  }
  if (!m_runs.empty()) {
    if (m_wrap) {
      if (m_speed > 0) {
        --m_position;
        if (m_position + m_totalWidth < m_client.left) m_position = m_client.right;
      } else {
        ++m_position;
        if (m_position > m_client.right) {
          m_position = m_client.left - m_totalWidth;
          Invalidate();
        }
      }
    }
    ScrollBanner();
  }
  StartTimer();
}

void CBannerStatic::OnPaint() {
  CPaintDC dc(this);
  CRgn clip;
  clip.CreateRectRgnIndirect(m_client);
  dc.SelectClipRgn(&clip);
  m_totalWidth = 0;
  m_starts.clear();
  CFont* old = dc.SelectObject(&m_font);
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  DWORD face = ButtonFace();
  bool greek = IsGreek();
  if (m_runs.empty()) dc.FillSolidRect(m_client, m_backColor);
  for (auto* r : m_runs) {
    if (!m_bitmapMode) {
      dc.SetBkMode(OPAQUE);
      dc.SetBkColor(r->GetBackColor() == face ? m_backColor : r->GetBackColor());
    } else {
      m_bitmap.Paint(&dc, 0, 0);
      dc.SetBkMode(TRANSPARENT);
    }
    dc.SetTextColor(r->GetColor());
    CSize size = dc.GetTextExtent(r->m_text);
    if (m_timerId) {
      CRect rc(m_position + m_totalWidth, m_client.top, m_client.right, m_client.bottom);
      dc.DrawText(r->m_text, rc, greek ? 0x8024 : 0x24);
    } else {
      if (m_blink) {
        dc.SetTextColor(g_blinkPhase ? r->GetColor() : RGB(221, 111, 111));
        g_blinkPhase = !g_blinkPhase;
      }
      CRect rc = m_client;
      dc.DrawText(r->m_text, rc, greek ? 0x8025 : 0x25);
    }
    m_starts.push_back(m_position + m_totalWidth);
    m_totalWidth += size.cx + tm.tmOverhang;
  }
  dc.SelectObject(old);
}

BOOL CBannerStatic::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(FindStringFromPoint(m_mouse) != -1 ? m_itemCursor : m_defaultCursor);
  return TRUE;
}

void CBannerStatic::OnMouseMove(UINT flags, CPoint point) {
  m_mouse = point;
  CMultiColorStatic::OnMouseMove(flags, point);
}

void CBannerStatic::OnDestroy() {
  StopTimer();
  if (m_ownItemCursor && m_itemCursor) ::DestroyCursor(m_itemCursor);
  m_itemCursor = m_defaultCursor = nullptr;
  m_ownItemCursor = false;
  CMultiColorStatic::OnDestroy();
}

LRESULT CBannerStatic::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
      if (msg == WM_LBUTTONDOWN && m_clickProc) {
        int index = FindStringFromPoint(pt);
        if (index != -1) {
          CWnd* parent = GetParent();
          m_clickProc(parent ? parent->GetSafeHwnd() : nullptr, index, m_hWnd);
          return 0;
        }
      }
      CWnd* parent = GetParent();
      if (parent) parent->PostMessage(msg, wParam, MakeParentPoint(pt));
      return 0;
    }
    default:
      return CMultiColorStatic::WindowProc(msg, wParam, lParam);
  }
}
