#include "controls/SkinProgress.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

BEGIN_MESSAGE_MAP(CSkinProgress, CStatic)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Timers belong to the bar's own window, so one id serves every bar.
const UINT kRefreshTimer = 1;

// Control ids from a counter: an id made from the object's address would be
// cut to 32 bits and could repeat. The status bar's own id is passed over, so
// a bar is never taken for the status bar it is looked up by.
UINT NextControlId() {
  static std::atomic<UINT> next{0xE800};
  UINT id = next++;
  if (id >= 0xEFFF) next = 0xE800;
  if (id == AFX_IDW_STATUS_BAR) id = next++;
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

CString PaneText(CWnd* bar, int pane) {
  LRESULT r = bar->SendMessage(SB_GETTEXTLENGTHW, (WPARAM)pane, 0);
  CString s;
  LPWSTR buf = s.GetBuffer(LOWORD(r) + 1);
  buf[0] = 0;
  bar->SendMessage(SB_GETTEXTW, (WPARAM)pane, (LPARAM)buf);
  s.ReleaseBuffer();
  return s;
}

// Keeps the pane's drawing type (borders, pop-out) while changing its text.
void SetPaneText(CWnd* bar, int pane, const CString& text) {
  if (auto* sb = dynamic_cast<CStatusBar*>(bar)) {
    sb->SetPaneText(pane, text);
    return;
  }
  LRESULT r = bar->SendMessage(SB_GETTEXTLENGTHW, (WPARAM)pane, 0);
  WPARAM type = HIWORD(r) & (SBT_NOBORDERS | SBT_POPOUT | SBT_RTLREADING | SBT_NOTABPARSING);
  bar->SendMessage(SB_SETTEXTW, (WPARAM)pane | type, (LPARAM)text.GetString());
}

ULONGLONG Units(const SYSTEMTIME& st) {
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  return ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

SYSTEMTIME Fields(ULONGLONG units) {
  FILETIME ft{(DWORD)units, (DWORD)(units >> 32)};
  SYSTEMTIME st{};
  ::FileTimeToSystemTime(&ft, &st);
  return st;
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

CString DateOf(const SYSTEMTIME& t) {
  CString s;
  s.Format(u"%04d/%02d/%02d/%02d ", (int)t.wYear, (int)t.wMonth, (int)t.wDay, (int)t.wDayOfWeek + 1);
  return s;
}

// A span of 100-nanosecond units: "d:" for whole days, then "hh:mm:ss - ".
CString SpanOf(long long units) {
  long long secs = units / 10000000LL;
  CString s, d;
  if (secs >= 86400) d.Format(u"%d:", (int)(secs / 86400));
  secs %= 86400;
  s.Format(u"%02d:%02d:%02d - ", (int)(secs / 3600), (int)(secs / 60 % 60), (int)(secs % 60));
  return d + s;
}

}  // namespace

CSkinProgress::CSkinProgress() { ProgressInStatusBar(u"Work in progress", 100, 1, 0, 200, nullptr, FALSE); }

CSkinProgress::CSkinProgress(const WCHAR* text, int upper, int progressMode, int pane, int size, CBitmap* skin,
                             BOOL reverse) {
  ProgressInStatusBar(text, upper, progressMode, pane, size, skin, reverse);
}

CSkinProgress::CSkinProgress(CWnd* target, int upper, CBitmap* skin, BOOL reverse, CWnd* textWindow,
                             const WCHAR* text, int progressMode) {
  ProgressInDialog(target, upper, skin, reverse, textWindow, text, progressMode);
}

CSkinProgress::~CSkinProgress() {
  Clear();
  if (GetSafeHwnd() && m_timerId) KillTimer(m_timerId);
}

BOOL CSkinProgress::CreateBar(const CRect& rect, CWnd* parent) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_WAIT), nullptr, nullptr);
  if (!CreateEx(WS_EX_STATICEDGE, cls, u"", 0x5000020E, rect, parent, NextControlId())) return FALSE;
  m_windowRect = rect;
  return TRUE;
}

BOOL CSkinProgress::ProgressInStatusBar(const WCHAR* text, int upper, int progressMode, int pane, int size,
                                        CBitmap* skin, BOOL reverse) {
  m_target = nullptr;
  m_textWindow = nullptr;
  CWnd* bar = GetStatusBar();
  if (!bar) return FALSE;
  m_pane = pane;
  CRect rc;
  if (!bar->SendMessage(SB_GETRECT, (WPARAM)pane, (LPARAM)&rc)) return FALSE;
  if (!CreateBar(rc, bar)) return FALSE;
  m_vertical = FALSE;
  SetSize(size, FALSE);
  m_savedText = PaneText(bar, pane);
  return CreateCommon(text, upper, progressMode, skin, reverse);
}

BOOL CSkinProgress::ProgressInDialog(CWnd* target, int upper, CBitmap* skin, BOOL reverse, CWnd* textWindow,
                                     const WCHAR* text, int progressMode) {
  m_target = target;
  m_textWindow = textWindow;
  CRect rc;
  if (!GetTargetRect(rc)) return FALSE;
  if (!CreateBar(rc, target->GetParent())) return FALSE;
  m_vertical = rc.Width() < rc.Height();
  if (textWindow && textWindow->GetSafeHwnd()) textWindow->GetWindowText(m_savedText);
  return CreateCommon(text, upper, progressMode, skin, reverse);
}

BOOL CSkinProgress::CreateCommon(const WCHAR* text, int upper, int progressMode, CBitmap* skin, BOOL reverse) {
  m_lastText.Empty();
  m_painted.SetRectEmpty();
  if (!SetBitmap(skin, FALSE)) return FALSE;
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
  return TRUE;
}

CWnd* CSkinProgress::GetStatusBar() {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->GetSafeHwnd()) return nullptr;
  CWnd* bar = main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main)->GetMessageBar()
                                                       : main->GetDescendantWindow(AFX_IDW_STATUS_BAR);
  if (!bar || !bar->GetSafeHwnd()) return nullptr;
  WCHAR cls[64] = {};
  ::GetClassNameW(bar->GetSafeHwnd(), cls, 64);
  return CString(cls) == STATUSCLASSNAME ? bar : nullptr;
}

void CSkinProgress::Clear() {
  if (!GetSafeHwnd()) return;
  ModifyStyle(WS_VISIBLE, 0);
  DestroyWindow();
  if (m_target) {
    if (m_textWindow && m_textWindow->GetSafeHwnd()) m_textWindow->SetWindowText(m_savedText);
    if (m_target->GetSafeHwnd()) m_target->Invalidate();
  } else if (CWnd* bar = GetStatusBar()) {
    CString idle;
    idle.LoadString(AFX_IDS_IDLEMESSAGE);
    SetPaneText(bar, 0, idle);
    if (m_pane != 0) SetPaneText(bar, m_pane, m_savedText);
    bar->Invalidate();
  }
}

// The copy has the source's description (size, planes, depth) and bits;
// bringing it to the screen's depth is ConvBitmap's work.
BOOL CSkinProgress::CopyBitmap(CBitmap* destination, CBitmap* source) {
  if (!destination || !source || !source->GetSafeHandle()) return FALSE;
  BITMAP bm{};
  if (!source->GetBitmap(&bm)) return FALSE;
  LONG size = bm.bmWidthBytes * bm.bmHeight;
  if (size <= 0) return FALSE;
  std::vector<BYTE> bits((size_t)size);
  if (::GetBitmapBits((HBITMAP)source->GetSafeHandle(), size, bits.data()) != size) return FALSE;
  bm.bmBits = bits.data();
  HBITMAP copy = ::CreateBitmapIndirect(&bm);
  if (!copy) return FALSE;
  destination->DeleteObject();
  destination->Attach(copy);
  return TRUE;
}

BOOL CSkinProgress::ConvBitmap(CBitmap* destination, CBitmap* source, CDC* dc) {
  if (!destination || !source || !source->GetSafeHandle()) return FALSE;
  BITMAP bm{};
  source->GetBitmap(&bm);
  HDC screen = ::GetDC(nullptr);
  HDC device = dc ? dc->GetSafeHdc() : screen;
  int bits = ::GetDeviceCaps(device, BITSPIXEL);
  if (bm.bmBitsPixel == bits) {
    ::ReleaseDC(nullptr, screen);
    return CopyBitmap(destination, source);
  }
  // Through a top-down device-independent image in the device's format.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = (WORD)bits;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> pixels((size_t)(((bm.bmWidth * bits + 31) / 32) * 4) * (size_t)bm.bmHeight);
  BOOL ok = !pixels.empty() &&
            ::GetDIBits(device, (HBITMAP)source->GetSafeHandle(), 0, (UINT)bm.bmHeight, pixels.data(), &bi,
                        DIB_RGB_COLORS) > 0;
  HBITMAP copy = ok ? ::CreateCompatibleBitmap(device, bm.bmWidth, bm.bmHeight) : nullptr;
  if (copy) ok = ::SetDIBits(device, copy, 0, (UINT)bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS) > 0;
  ::ReleaseDC(nullptr, screen);
  if (!copy || !ok) {
    if (copy) ::DeleteObject(copy);
    return FALSE;
  }
  destination->DeleteObject();
  destination->Attach(copy);
  return TRUE;
}

BOOL CSkinProgress::GetTargetRect(CRect& rect) {
  if (m_target) {
    if (!m_target->GetSafeHwnd()) return FALSE;
    m_target->GetWindowRect(&rect);
    CWnd* parent = m_target->GetParent();
    if (parent) parent->ScreenToClient(&rect);
  } else {
    CWnd* bar = GetStatusBar();
    if (!bar || !bar->SendMessage(SB_GETRECT, (WPARAM)m_pane, (LPARAM)&rect)) return FALSE;
  }
  return !rect.IsRectEmpty();
}

BOOL CSkinProgress::SetBitmap(CBitmap* skin, BOOL repaint) {
  CRect target;
  if (!GetTargetRect(target)) return FALSE;
  m_skin.DeleteObject();
  if (skin) {
    if (!CopyBitmap(&m_skin, skin)) return FALSE;
  } else {
    BuiltInSkin(m_skin);
  }
  if (!ConvBitmap(&m_converted, &m_skin)) return FALSE;
  CBitmap& copy = m_converted;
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

BOOL CSkinProgress::SetSize(int size, BOOL repaint) {
  // Room for the bar's edges: more for a fixed width, less for a minimum one.
  m_size = size > 0 ? size + 5 : (size < 0 ? size - 2 : 0);
  if (repaint) RefreshPanes();
  return TRUE;
}

int CSkinProgress::GetSize() {
  if (!m_target) return m_size;
  CRect rc;
  if (!GetTargetRect(rc)) return 0;
  return m_vertical ? rc.Height() : rc.Width();
}

void CSkinProgress::Reset(BOOL repaint) {
  ::GetLocalTime(&m_startFields);
  m_startTime = Units(m_startFields);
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

void CSkinProgress::GetTimed(CString& text) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  long long e = (long long)(Units(now) - m_startTime);
  if (Units(now) < m_startTime) e = 0;  // the clock went back
  CString part;
  text = u" ";
  if (m_mode > 0) text += u"(";
  if (!SameDay(m_startFields, now)) text += DateOf(m_startFields);
  part.Format(u"%02d:%02d:%02d - ", (int)m_startFields.wHour, (int)m_startFields.wMinute,
              (int)m_startFields.wSecond);
  text += part;
  text += SpanOf(e);
  long long q = MulDiv64((long long)m_pos - m_start, 25600, (long long)m_upper - m_lower);
  part.Format(u"%d%% / ", (int)(q / 256));
  text += part;
  part.Format(u"%d%% - ", (int)(100 - q / 256));
  text += part;
  // Whole time at this pace, from the elapsed part of it; 128-bit so a long run cannot overflow.
  long long whole = q > 0 ? (long long)((__int128)e * 25600 / q) : e;
  text += SpanOf(q > 0 ? whole - e : 0);
  SYSTEMTIME end = Fields(m_startTime + (ULONGLONG)whole);
  if (!SameDay(end, now)) text += DateOf(end);
  part.Format(u"%02d:%02d:%02d", (int)end.wHour, (int)end.wMinute, (int)end.wSecond);
  text += part;
  if (m_mode > 0) text += u")";
}

BOOL CSkinProgress::RefreshPanes() {
  if (!GetSafeHwnd()) return FALSE;
  CWnd* host = nullptr;
  CWnd* statusBar = nullptr;
  CRect hostRect;
  if (m_target) {
    host = m_textWindow && m_textWindow->GetSafeHwnd() ? m_textWindow : nullptr;
    if (host) host->GetWindowRect(&hostRect);
  } else {
    statusBar = GetStatusBar();
    if (!statusBar) return FALSE;
    host = statusBar;
    statusBar->SendMessage(SB_GETRECT, 0, (LPARAM)&hostRect);
  }
  CRect bar;
  if (!GetTargetRect(bar)) return FALSE;

  CString line = m_text;
  if (host && host->IsWindowVisible()) {
    CClientDC dc(host);
    CFont* font = host->GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    auto width = [&](const CString& t) { return t.IsEmpty() ? 0 : (int)dc.GetTextExtent(t).cx; };
    int blank = width(u" ");
    int pane0 = hostRect.Width();
    bool sharing = !m_target && m_pane == 0;
    int a = 0, edge = 0;  // edge: the bar's left side within pane 0
    if (m_target) {
      a = pane0;
    } else if (m_pane != 0 || m_size == 0) {
      a = pane0 - 3;
    } else if (m_size < 0) {
      edge = m_size + pane0;
      a = pane0 - 3;
    } else {
      edge = pane0 - m_size + 3;
      a = edge;
    }
    int mode = std::abs(m_mode);
    CString percent, timed;
    if (m_mode != 0) {
      percent.Format(u"%d%%", (int)MulDiv64((long long)m_pos - m_lower, 100, (long long)m_upper - m_lower));
      if (m_mode > 0) percent = u"(" + percent + u")";
      percent = u" " + percent;
    }
    if (mode > 1) GetTimed(timed);
    CString fitted = m_text, chosen;
    int compact = 0;
    if (mode == 0) {
      compact = CompactText(fitted, &dc, a, 2 * blank);
    } else if (mode == 1) {
      compact = CompactText(fitted, &dc, a, 2 * blank + width(percent));
      chosen = percent;
    } else if (mode == 2) {
      compact = CompactText(fitted, &dc, a, 2 * blank + width(timed));
      chosen = timed;
    } else {
      // The estimate when it leaves the text whole, else the percentage.
      compact = CompactText(fitted, &dc, a, 2 * blank + width(timed));
      if (compact == 0 || compact == fitted.GetLength()) {
        chosen = timed;
      } else {
        fitted = m_text;
        chosen = percent + u"...";
        compact = CompactText(fitted, &dc, a, 2 * blank + width(chosen));
      }
    }
    line = fitted + chosen;
    line.TrimLeft();
    if (sharing) {
      int w = width(line);
      bool noRoom = edge < 2 * blank + w && (m_size <= 0 || (m_text.IsEmpty() && !line.IsEmpty()));
      bool uncut = compact < 0 || (fitted.GetLength() <= 4 && fitted.Right(3) == u"...");
      if (noRoom || uncut) edge = w + (w > 0 ? 2 * blank : 0);
      edge = std::min(std::max(edge, 2), pane0);
      bar = hostRect;
      bar.left = hostRect.left + edge;
    }
    if (oldFont) dc.SelectObject(oldFont);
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
      m_windowRect = bar;
      Invalidate(FALSE);
    }
  }
  if (line != m_lastText) {
    if (m_target) {
      if (m_textWindow && m_textWindow->GetSafeHwnd()) m_textWindow->SetWindowText(line);
    } else {
      SetPaneText(statusBar, 0, line);
    }
    m_lastText = line;
  }
  return TRUE;
}

BOOL CSkinProgress::OnEraseBkgnd(CDC* dc) {
  BOOL r = CStatic::OnEraseBkgnd(dc);
  RefreshPanes();
  return r;
}

void CSkinProgress::DrawPart(CDC& dc, CDC& skin, int part, int c) {
  int sx = part * m_partWidth;
  if (m_vertical) {
    dc.BitBlt(0, c, m_partWidth, m_partHeight, &skin, sx, 0, SRCCOPY);
  } else {
    dc.BitBlt(c, 0, m_partWidth, m_partHeight, &skin, sx, 0, SRCCOPY);
  }
}

void CSkinProgress::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  UpdateProgress(client);
  int p = m_vertical ? m_partHeight : m_partWidth;
  if (p <= 0 || !m_drawn.GetSafeHandle()) return;
  BITMAP bm{};
  if (m_buffer.GetSafeHandle()) m_buffer.GetBitmap(&bm);
  if (!m_buffer.GetSafeHandle() || bm.bmWidth != std::max(1, client.Width()) ||
      bm.bmHeight != std::max(1, client.Height())) {
    m_buffer.DeleteObject();
    m_buffer.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
  }
  CDC dc, skin;
  dc.CreateCompatibleDC(&paint);
  skin.CreateCompatibleDC(&paint);
  CBitmap* oldBuf = dc.SelectObject(&m_buffer);
  CBitmap* oldSkin = skin.SelectObject(&m_drawn);
  // The whole bar every time; the pieces end up where a partial redraw would put them.
  int c = (m_barEnd / p) * p;
  for (; c > m_endPixel; c -= p) DrawPart(dc, skin, 7, c);
  for (; c > m_startPixel; c -= p) DrawPart(dc, skin, 4, c);
  for (; c >= p; c -= p) DrawPart(dc, skin, 7, c);
  DrawPart(dc, skin, 3, (m_startPixel + m_endPixel) / 2);
  if (m_startPixel > p) DrawPart(dc, skin, 1, m_startPixel - p);
  if (m_endPixel < m_barEnd - p) DrawPart(dc, skin, 6, m_endPixel + p);
  DrawPart(dc, skin, 0, 0);
  DrawPart(dc, skin, 8, m_barEnd);
  DrawPart(dc, skin, 2, m_startPixel);
  DrawPart(dc, skin, 5, m_endPixel);
  if (!m_vertical && m_pos == 0) {
    DrawPart(dc, skin, 7, 0);
    DrawPart(dc, skin, 7, m_endPixel);
  }
  m_painted = client;
  m_prevBarEnd = m_barEnd;
  m_prevEndPixel = m_endPixel;
  m_prevStartPixel = m_startPixel;
  paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(oldBuf);
  skin.SelectObject(oldSkin);
}

void CSkinProgress::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) RefreshPanes();
  CStatic::OnTimer(id);
}
