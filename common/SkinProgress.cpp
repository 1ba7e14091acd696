#include "SkinProgress.h"

#include <atomic>

BEGIN_MESSAGE_MAP(CSkinProgress, CStatic)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Timers belong to the bar's own window, so one id serves every bar.
const UINT kRefreshTimer = 1;

// Control ids from a counter: an id made from the object's address would be
// cut to 32 bits and could repeat.
UINT NextControlId() {
  static std::atomic<UINT> next{0xE800};
  UINT id = next++;
  if (id >= 0xEFFF) next = 0xE800;
  return id;
}

// The built-in skin: nine 10 x 16 parts; grey track, blue bar with darker caps.
void BuiltInSkin(CBitmap& bmp) {
  const int w = 90, h = 16;
  HDC screen = ::GetDC(nullptr);
  bmp.Attach(::CreateCompatibleBitmap(screen, w, h));
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bmp.GetSafeHandle());
  for (int y = 0; y < h; ++y) {
    int grey = 189 + (242 - 189) * y / (h - 1);
    for (int x = 0; x < w; ++x) {
      int part = x / 10, in = x % 10;
      COLORREF c = RGB(grey, grey, grey);
      if (part >= 2 && part <= 5) {
        int shade = 0;
        if (part == 2) shade = (9 - in) * 6;
        if (part == 5) shade = in * 6;
        int lift = (y < h / 2) ? (h / 2 - y) * 4 : 0;
        c = RGB(std::max(0, 97 - shade + lift), std::max(0, 166 - shade + lift), std::max(0, 242 - shade));
      }
      ::SetPixel(dc, x, y, c);
    }
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
}

long long MulDiv64(long long a, long long b, long long c) { return c == 0 ? 0 : a * b / c; }

}  // namespace

CSkinProgress::CSkinProgress(CWnd* target, int upper, CBitmap* skin, BOOL reverse, CWnd* textWindow,
                             const WCHAR* text, int progressMode) {
  m_target = target;
  m_textWindow = textWindow;
  if (!target || !target->GetSafeHwnd()) return;
  CRect rc;
  target->GetWindowRect(&rc);
  CWnd* parent = target->GetParent();
  if (parent) parent->ScreenToClient(&rc);
  m_vertical = rc.Width() < rc.Height();
  if (textWindow && textWindow->GetSafeHwnd()) textWindow->GetWindowText(m_savedText);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_WAIT), nullptr, nullptr);
  if (!CreateEx(WS_EX_STATICEDGE, cls, u"", 0x5000020E, rc, parent, NextControlId())) return;
  if (!SetBitmap(skin, FALSE)) return;
  m_mode = progressMode;
  m_lower = 0;
  m_upper = upper;
  m_start = m_pos = 0;
  m_step = 1;
  m_text = text ? text : u"";
  m_reverse = reverse;
  Reset(FALSE);
  m_timerId = (UINT)SetTimer(kRefreshTimer, 500, nullptr);
  RefreshPanes();
}

CSkinProgress::~CSkinProgress() {
  if (GetSafeHwnd() && m_timerId) KillTimer(m_timerId);
  Clear();
}

void CSkinProgress::Clear() {
  if (!GetSafeHwnd()) return;
  ModifyStyle(WS_VISIBLE, 0);
  DestroyWindow();
  if (m_textWindow && m_textWindow->GetSafeHwnd()) m_textWindow->SetWindowText(m_savedText);
  if (m_target && m_target->GetSafeHwnd()) m_target->Invalidate();
}

BOOL CSkinProgress::CopyBitmap(CBitmap* destination, CBitmap* source) {
  if (!destination || !source || !source->GetSafeHandle()) return FALSE;
  BITMAP bm{};
  source->GetBitmap(&bm);
  HDC screen = ::GetDC(nullptr);
  HBITMAP copy = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
  HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  if (!copy) {
    ::DeleteDC(from);
    ::DeleteDC(to);
    return FALSE;
  }
  HGDIOBJ o1 = ::SelectObject(from, source->GetSafeHandle()), o2 = ::SelectObject(to, copy);
  ::BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
  ::SelectObject(from, o1);
  ::SelectObject(to, o2);
  ::DeleteDC(from);
  ::DeleteDC(to);
  destination->DeleteObject();
  destination->Attach(copy);
  return TRUE;
}

BOOL CSkinProgress::GetTargetRect(CRect& rect) {
  if (!m_target || !m_target->GetSafeHwnd()) return FALSE;
  m_target->GetWindowRect(&rect);
  CWnd* parent = m_target->GetParent();
  if (parent) parent->ScreenToClient(&rect);
  return !rect.IsRectEmpty();
}

BOOL CSkinProgress::SetBitmap(CBitmap* skin, BOOL repaint) {
  CRect target;
  if (!GetTargetRect(target)) return FALSE;
  CBitmap copy;
  if (skin) {
    if (!CopyBitmap(&copy, skin)) return FALSE;
  } else {
    BuiltInSkin(copy);
  }
  BITMAP bm{};
  copy.GetBitmap(&bm);
  int t = (m_vertical ? target.Width() : target.Height()) - 2;
  int pw = bm.bmWidth / 9;
  if (t <= 0 || pw <= 0) return FALSE;
  HDC screen = ::GetDC(nullptr);
  HDC src = ::CreateCompatibleDC(screen), dst = ::CreateCompatibleDC(screen);
  HBITMAP stretched = ::CreateCompatibleBitmap(screen, bm.bmWidth, t);
  HGDIOBJ o1 = ::SelectObject(src, copy.GetSafeHandle()), o2 = ::SelectObject(dst, stretched);
  ::SetStretchBltMode(dst, HALFTONE);
  ::StretchBlt(dst, 0, 0, bm.bmWidth, t, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  ::SelectObject(src, o1);
  m_drawn.DeleteObject();
  if (!m_vertical) {
    ::SelectObject(dst, o2);
    m_drawn.Attach(stretched);
    m_partWidth = pw;
    m_partHeight = t;
  } else {
    // Each part a quarter turn: (x, y) goes to (y + (x / pw) * t, x mod pw).
    HBITMAP turned = ::CreateCompatibleBitmap(screen, 9 * t, pw);
    HGDIOBJ o3 = ::SelectObject(src, turned);
    for (int y = 0; y < t; ++y)
      for (int x = 0; x < 9 * pw; ++x) ::SetPixel(src, y + (x / pw) * t, x % pw, ::GetPixel(dst, x, y));
    ::SelectObject(src, o3);
    ::SelectObject(dst, o2);
    ::DeleteObject(stretched);
    m_drawn.Attach(turned);
    m_partWidth = t;
    m_partHeight = pw;
  }
  ::DeleteDC(src);
  ::DeleteDC(dst);
  ::ReleaseDC(nullptr, screen);
  m_painted.SetRectEmpty();
  if (repaint) RefreshPanes();
  return TRUE;
}

BOOL CSkinProgress::SetRange(int lower, int upper, int step, BOOL resample, BOOL repaint) {
  if (!GetSafeHwnd()) return FALSE;
  if (resample) {
    long long oldSpan = (long long)m_upper - m_lower, newSpan = (long long)upper - lower;
    auto map = [&](int v) { return (int)(lower + MulDiv64((long long)v - m_lower, newSpan, oldSpan)); };
    m_start = map(m_start);
    m_prevStart = map(m_prevStart);
    m_pos = map(m_pos);
    m_prevPos = map(m_prevPos);
  }
  m_lower = lower;
  m_upper = upper;
  m_step = step;
  if (repaint) RefreshPanes();
  return TRUE;
}

int CSkinProgress::SetPos(int pos, BOOL repaint) {
  if (!GetSafeHwnd()) return 0;
  int old = m_pos;
  pos = std::min(std::max(pos, m_lower), m_upper);
  m_prevPos = old;
  m_pos = std::max(pos, m_start);
  if (repaint) RefreshPanes();
  return old;
}

int CSkinProgress::OffsetPos(int delta, BOOL repaint) {
  if (!GetSafeHwnd()) return 0;
  int old = m_pos;
  long long v = (long long)m_pos + delta;
  v = std::min<long long>(v, m_upper);
  v = std::max<long long>(v, m_lower);
  v = std::max<long long>(v, m_start);
  m_prevPos = old;
  m_pos = (int)v;
  if (repaint) RefreshPanes();
  return old;
}

int CSkinProgress::StepIt(BOOL repaint) { return OffsetPos(m_step, repaint); }

int CSkinProgress::SetStep(int step) {
  if (!GetSafeHwnd()) return 0;
  int old = m_step;
  m_step = step;
  return old;
}

int CSkinProgress::SetStart(int start, BOOL repaint) {
  int old = m_start;
  start = std::min(std::max(start, m_lower), m_upper);
  m_prevStart = old;
  m_start = std::min(start, m_pos);
  if (repaint) RefreshPanes();
  return old;
}

int CSkinProgress::GetPos(BOOL percent) const {
  return percent ? (int)MulDiv64((long long)m_pos - m_lower, 25600, (long long)m_upper - m_lower) : m_pos;
}

int CSkinProgress::GetStart(BOOL percent) const {
  return percent ? (int)MulDiv64((long long)m_start - m_lower, 25600, (long long)m_upper - m_lower) : m_start;
}

int CSkinProgress::GetSize() {
  CRect rc;
  if (!GetTargetRect(rc)) return 0;
  return m_vertical ? rc.Height() : rc.Width();
}

void CSkinProgress::Reset(BOOL repaint) {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  m_startTime = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  SetPos(m_lower, repaint);
}

BOOL CSkinProgress::SetText(const WCHAR* text, BOOL repaint) {
  m_text = text ? text : u"";
  if (repaint) RefreshPanes();
  return TRUE;
}

BOOL CSkinProgress::SetProgress(int mode, BOOL repaint) {
  m_mode = mode;
  if (repaint) RefreshPanes();
  return TRUE;
}

int CSkinProgress::CompactText(CString& text, CDC* dc, int available, int reserved) {
  if (text.Right(3) == u"...") text = text.Left(text.GetLength() - 3);
  if (text.IsEmpty()) return 0;
  if (available >= reserved + dc->GetTextExtent(text).cx) return 0;
  int d = dc->GetTextExtent(u"...").cx, f = dc->GetTextExtent(text.Left(1)).cx;
  if (dc->GetTextExtent(text).cx <= d + f) return -text.GetLength();
  int removed = 0;
  while (text.GetLength() > 1 && available < dc->GetTextExtent(text).cx + reserved + d / 2) {
    text = text.Left(text.GetLength() - 1);
    ++removed;
    text.TrimRight();
  }
  text += u"...";
  return removed;
}

int CSkinProgress::Pixel(int value, int usable) const {
  return (int)MulDiv64((long long)value - m_lower, usable, (long long)m_upper - m_lower);
}

BOOL CSkinProgress::UpdateProgress(CRect& client) {
  GetClientRect(&client);
  int L = m_vertical ? client.Height() : client.Width();
  int p = m_vertical ? m_partHeight : m_partWidth;
  m_barEnd = L - p;
  int usable = L - 2 * p;
  m_endPixel = p + Pixel(m_pos, usable);
  m_startPixel = Pixel(m_start, usable);
  m_endPixel = std::min(m_endPixel, m_barEnd);
  m_startPixel = std::min(m_startPixel, m_endPixel - p);
  if (m_reverse) {
    int s = m_startPixel;
    m_startPixel = L - m_endPixel - p;
    m_endPixel = L - s - p;
  }
  return m_barEnd != m_prevBarEnd || m_endPixel != m_prevEndPixel || m_startPixel != m_prevStartPixel;
}

BOOL CSkinProgress::RefreshPanes() {
  if (!GetSafeHwnd()) return FALSE;
  CRect bar;
  if (!GetTargetRect(bar)) return FALSE;
  CString line = m_text;
  if (m_textWindow && m_textWindow->GetSafeHwnd() && m_textWindow->IsWindowVisible()) {
    CClientDC dc(m_textWindow);
    CFont* font = m_textWindow->GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    CRect tr;
    m_textWindow->GetWindowRect(&tr);
    int a = tr.Width();
    int blank = dc.GetTextExtent(u" ").cx;
    CString percent;
    if (m_mode != 0) {
      // Modes 2 and 3 show the percentage too; the time estimate is not built here.
      percent.Format(u"%d%%", (int)MulDiv64((long long)m_pos - m_lower, 100, (long long)m_upper - m_lower));
      if (m_mode > 0) percent = u"(" + percent + u")";
      percent = u" " + percent;
    }
    int reserve = 2 * blank + (m_mode != 0 ? dc.GetTextExtent(percent).cx : 0);
    CompactText(line, &dc, a, reserve);
    line += percent;
    line.TrimLeft();
    if (old) dc.SelectObject(old);
  }
  if (line.IsEmpty()) line = u" ";
  if (IsWindowVisible()) {
    CRect mine;
    GetWindowRect(&mine);
    GetParent()->ScreenToClient(&mine);
    CRect client;
    if (mine == bar || bar.Width() < 3 || bar.Height() < 3) {
      if (UpdateProgress(client)) Invalidate(FALSE);
    } else {
      MoveWindow(bar);
      Invalidate(FALSE);
    }
  }
  if (line != m_lastText) {
    if (m_textWindow && m_textWindow->GetSafeHwnd()) m_textWindow->SetWindowText(line);
    m_lastText = line;
  }
  return TRUE;
}

BOOL CSkinProgress::OnEraseBkgnd(CDC* dc) {
  BOOL r = CStatic::OnEraseBkgnd(dc);
  RefreshPanes();
  return r;
}

void CSkinProgress::DrawPart(CDC& dc, int part, int c) {
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_drawn);
  int sx = part * (m_vertical ? m_partWidth : m_partWidth);
  if (m_vertical) {
    dc.BitBlt(0, c, m_partWidth, m_partHeight, &mem, sx, 0, SRCCOPY);
  } else {
    dc.BitBlt(c, 0, m_partWidth, m_partHeight, &mem, sx, 0, SRCCOPY);
  }
  mem.SelectObject(old);
}

void CSkinProgress::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  UpdateProgress(client);
  int p = m_vertical ? m_partHeight : m_partWidth;
  if (p <= 0 || !m_drawn.GetSafeHandle()) return;
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap buffer;
  buffer.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
  CBitmap* oldBuf = dc.SelectObject(&buffer);
  // The whole bar every time; the pieces end up where a partial redraw would put them.
  int c = (m_barEnd / p) * p;
  for (; c > m_endPixel; c -= p) DrawPart(dc, 7, c);
  for (; c > m_startPixel; c -= p) DrawPart(dc, 4, c);
  for (; c >= p; c -= p) DrawPart(dc, 7, c);
  DrawPart(dc, 3, (m_startPixel + m_endPixel) / 2);
  if (m_startPixel > p) DrawPart(dc, 1, m_startPixel - p);
  if (m_endPixel < m_barEnd - p) DrawPart(dc, 6, m_endPixel + p);
  DrawPart(dc, 0, 0);
  DrawPart(dc, 8, m_barEnd);
  DrawPart(dc, 2, m_startPixel);
  DrawPart(dc, 5, m_endPixel);
  if (!m_vertical && m_pos == 0) {
    DrawPart(dc, 7, 0);
    DrawPart(dc, 7, m_endPixel);
  }
  m_painted = client;
  m_prevBarEnd = m_barEnd;
  m_prevEndPixel = m_endPixel;
  m_prevStartPixel = m_startPixel;
  paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(oldBuf);
}

void CSkinProgress::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) RefreshPanes();
  CStatic::OnTimer(id);
}
