#include "controls/WndShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

CWndShadow::pfnUpdateLayeredWindow CWndShadow::s_UpdateLayeredWindow = nullptr;
bool CWndShadow::s_bHasDWM = false;
CWndShadow::pfnDwmIsCompositionEnabled CWndShadow::s_DwmIsCompositionEnabled = nullptr;
HINSTANCE CWndShadow::s_hInstance = nullptr;
std::map<HWND, CWndShadow*>& CWndShadow::s_Shadowmap = *new std::map<HWND, CWndShadow*>();

namespace {

const TCHAR kShadowClass[] = _T("KestelShadowWnd");

// The procedure each subclassed parent had before, kept apart from the
// shadow objects: a parent whose procedure could not be given back (someone
// subclassed it after us) still reaches its own through ParentProc.
std::map<HWND, WNDPROC>& PreviousProcs() {
  static auto* m = new std::map<HWND, WNDPROC>();
  return *m;
}

bool CompositionOn(CWndShadow::pfnDwmIsCompositionEnabled fn) {
  BOOL on = FALSE;
  return fn && fn(&on) == S_OK && on;
}

struct Span {
  int l = 0, r = 0;  // [l, r); empty when l >= r
  bool Empty() const { return l >= r; }
};

}  // namespace

CWndShadow::CWndShadow()
    : m_hWnd((HWND)(LONG_PTR)-1),
      m_OriParentProc(nullptr),
      m_Status(0),
      m_nDarkness(130),
      m_nSharpness(8),
      m_nSize(5),
      m_nxOffset(1),
      m_nyOffset(1),
      m_WndSize(0),
      m_bUpdate(false),
      m_Color(RGB(0, 0, 0)) {}

CWndShadow::~CWndShadow() { Release(); }

HWND CWndShadow::ShadowedParent() const {
  for (auto& [parent, shadow] : s_Shadowmap)
    if (shadow == this) return parent;
  return nullptr;
}

void CWndShadow::Release() {
  HWND parent = ShadowedParent();
  if (!parent) return;
  s_Shadowmap.erase(parent);
  if (IsWindow(parent) && (WNDPROC)GetWindowLongPtr(parent, GWLP_WNDPROC) == ParentProc) {
    auto it = PreviousProcs().find(parent);
    if (it != PreviousProcs().end()) {
      SetWindowLongPtr(parent, GWLP_WNDPROC, (LONG_PTR)it->second);
      PreviousProcs().erase(it);
    }
  }
  if (m_hWnd != (HWND)(LONG_PTR)-1 && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = (HWND)(LONG_PTR)-1;
  m_Status = 0;
}

bool CWndShadow::Initialize(HINSTANCE hInstance) {
  if (s_UpdateLayeredWindow) return false;
  HMODULE user32 = LoadLibrary(_T("USER32.DLL"));
  if (user32) s_UpdateLayeredWindow = reinterpret_cast<pfnUpdateLayeredWindow>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "UpdateLayeredWindow")));
  if (!s_UpdateLayeredWindow) return false;
  if (HMODULE dwm = LoadLibrary(_T("dwmapi.dll"))) {
    s_bHasDWM = true;
    s_DwmIsCompositionEnabled = reinterpret_cast<pfnDwmIsCompositionEnabled>(
        reinterpret_cast<void (*)()>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
  }
  s_hInstance = hInstance;
  WNDCLASSEX wcex{};
  wcex.cbSize = sizeof(WNDCLASSEX);
  wcex.style = CS_HREDRAW | CS_VREDRAW;
  wcex.lpfnWndProc = DefWindowProc;
  wcex.hInstance = hInstance;
  wcex.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wcex.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wcex.lpszClassName = kShadowClass;
  RegisterClassEx(&wcex);
  return true;
}

void CWndShadow::Create(HWND hParentWnd) {
  if (!s_UpdateLayeredWindow || !IsWindow(hParentWnd)) return;
  // Again for the parent it already shadows: no second window and no second
  // subclassing (which would make the parent's procedure call itself).
  if (ShadowedParent() == hParentWnd && IsWindow(m_hWnd)) {
    Show(hParentWnd);
    return;
  }
  Release();
  auto prior = s_Shadowmap.find(hParentWnd);
  if (prior != s_Shadowmap.end() && prior->second != this) prior->second->Release();

  s_Shadowmap[hParentWnd] = this;
  m_hWnd = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr, WS_POPUPWINDOW, CW_USEDEFAULT,
                          0, 0, 0, hParentWnd, nullptr, s_hInstance, nullptr);
  if (!m_hWnd) {
    s_Shadowmap.erase(hParentWnd);
    m_hWnd = (HWND)(LONG_PTR)-1;
    return;
  }
  m_Status = SS_ENABLED;
  if (CompositionOn(s_DwmIsCompositionEnabled)) m_Status |= SS_DISABLEDBYAERO;
  Show(hParentWnd);

  WNDPROC current = (WNDPROC)GetWindowLongPtr(hParentWnd, GWLP_WNDPROC);
  if (current != ParentProc) {
    m_OriParentProc = current;
    SetWindowLongPtr(hParentWnd, GWLP_WNDPROC, (LONG_PTR)ParentProc);
    PreviousProcs()[hParentWnd] = current;
  } else {
    m_OriParentProc = PreviousProcs()[hParentWnd];
  }
}

LRESULT CALLBACK CWndShadow::ParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  WNDPROC prev = nullptr;
  if (auto it = PreviousProcs().find(hwnd); it != PreviousProcs().end()) prev = it->second;
  auto found = s_Shadowmap.find(hwnd);
  CWndShadow* pThis = found != s_Shadowmap.end() ? found->second : nullptr;
  auto forward = [&]() {
    return prev ? CallWindowProc(prev, hwnd, uMsg, wParam, lParam) : DefWindowProc(hwnd, uMsg, wParam, lParam);
  };
  if (uMsg == WM_NCDESTROY) {
    s_Shadowmap.erase(hwnd);
    PreviousProcs().erase(hwnd);
    return prev ? CallWindowProc(prev, hwnd, uMsg, wParam, lParam) : DefWindowProc(hwnd, uMsg, wParam, lParam);
  }
  if (!pThis) return forward();

  bool active = (pThis->m_Status & SS_ENABLED) && !(pThis->m_Status & SS_DISABLEDBYAERO);
  switch (uMsg) {
    case WM_DESTROY:
      if (IsWindow(pThis->m_hWnd)) DestroyWindow(pThis->m_hWnd);
      break;
    case WM_MOVE:
      if (pThis->m_Status & SS_VISABLE) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        SetWindowPos(pThis->m_hWnd, nullptr, rc.left + pThis->m_nxOffset - pThis->m_nSize,
                     rc.top + pThis->m_nyOffset - pThis->m_nSize, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
      }
      break;
    case WM_SIZE:
      if (active) {
        if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
          ShowWindow(pThis->m_hWnd, SW_HIDE);
          pThis->m_Status &= ~SS_VISABLE;
        } else if (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) {
          pThis->m_Status |= SS_PARENTVISIBLE;
          if (!(pThis->m_Status & SS_VISABLE)) {
            pThis->m_Status |= SS_VISABLE;
            pThis->Update(hwnd);
            ShowWindow(pThis->m_hWnd, SW_SHOWNA);
            pThis->m_bUpdate = true;
          } else if (LOWORD(lParam) > LOWORD(pThis->m_WndSize) || HIWORD(lParam) > HIWORD(pThis->m_WndSize)) {
            pThis->m_bUpdate = true;
          } else {
            pThis->Update(hwnd);
          }
        }
        pThis->m_WndSize = lParam;
      }
      break;
    case WM_PAINT:
      if (pThis->m_bUpdate) {
        pThis->Update(hwnd);
        pThis->m_bUpdate = false;
      }
      break;
    case WM_EXITSIZEMOVE:
      if (pThis->m_Status & SS_VISABLE) pThis->Update(hwnd);
      break;
    case WM_SHOWWINDOW:
      if (active) {
        LRESULT r = forward();
        // The previous procedure may have destroyed the window or this object.
        found = s_Shadowmap.find(hwnd);
        if (found == s_Shadowmap.end() || found->second != pThis) return r;
        if (!wParam) {
          ShowWindow(pThis->m_hWnd, SW_HIDE);
          pThis->m_Status &= ~(SS_VISABLE | SS_PARENTVISIBLE);
        } else {
          pThis->m_bUpdate = true;
          pThis->Show(hwnd);
        }
        return r;
      }
      break;
    case WM_DWMCOMPOSITIONCHANGED:
      if (CompositionOn(s_DwmIsCompositionEnabled)) pThis->m_Status |= SS_DISABLEDBYAERO;
      else pThis->m_Status &= ~SS_DISABLEDBYAERO;
      pThis->Show(hwnd);
      break;
    default: break;
  }
  return forward();
}

void CWndShadow::Show(HWND hParent) {
  m_Status &= SS_ENABLED | SS_DISABLEDBYAERO;
  if ((m_Status & SS_ENABLED) && !(m_Status & SS_DISABLEDBYAERO)) {
    LONG style = GetWindowLong(hParent, GWL_STYLE);
    if (style & WS_VISIBLE) {
      m_Status |= SS_PARENTVISIBLE;
      if (!((WS_MAXIMIZE | WS_MINIMIZE) & style)) m_Status |= SS_VISABLE;
    }
  }
  if (m_Status & SS_VISABLE) {
    ShowWindow(m_hWnd, SW_SHOWNA);
    Update(hParent);
  } else {
    ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CWndShadow::Update(HWND hParent) {
  if (!s_UpdateLayeredWindow || !IsWindow(m_hWnd)) return;
  RECT rc;
  GetWindowRect(hParent, &rc);
  int w = rc.right - rc.left + m_nSize * 2, h = rc.bottom - rc.top + m_nSize * 2;
  if (w <= 0 || h <= 0) return;

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = h;  // bottom-up
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  bmi.bmiHeader.biSizeImage = (DWORD)w * h * 4;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) {
    if (bmp) DeleteObject(bmp);
    return;
  }
  std::memset(bits, 0, bmi.bmiHeader.biSizeImage);
  MakeShadow(static_cast<UINT32*>(bits), hParent, &rc);

  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  POINT dst{rc.left + m_nxOffset - m_nSize, rc.top + m_nyOffset - m_nSize};
  POINT src{0, 0};
  SIZE size{w, h};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  MoveWindow(m_hWnd, dst.x, dst.y, w, h, FALSE);
  s_UpdateLayeredWindow(m_hWnd, nullptr, &dst, &size, mem, &src, 0, &blend, ULW_ALPHA);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

void CWndShadow::MakeShadow(UINT32* pShadBits, HWND hParent, RECT* rcParent) {
  const int s = m_nSize;
  const int ww = rcParent->right - rcParent->left, wh = rcParent->bottom - rcParent->top;
  const int W = ww + 2 * s, H = wh + 2 * s;
  if (W <= 0 || H <= 0) return;

  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(hParent, rgn);
  if (kind == ERROR || kind == NULLREGION) SetRectRgn(rgn, 0, 0, ww, wh);

  // The window's span on each of its rows: from its first to its last pixel.
  std::vector<Span> win((size_t)std::max(wh, 0));
  for (int y = 0; y < wh; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < ww; ++x)
      if (PtInRegion(rgn, x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0) win[(size_t)y] = Span{first, last + 1};
  }
  DeleteObject(rgn);

  // The same spans in the picture, moved by the size on both axes.
  auto windowSpan = [&](int row, int dx) {
    int y = row - s;
    if (y < 0 || y >= wh || win[(size_t)y].Empty()) return Span{};
    return Span{win[(size_t)y].l + dx, win[(size_t)y].r + dx};
  };
  std::vector<Span> core((size_t)H);
  for (int r = 0; r < H; ++r) core[(size_t)r] = windowSpan(r, s);

  // The solid core, eroded row by row.
  for (int n = 0; n < m_nSharpness - s; ++n) {
    std::vector<Span> next((size_t)H);
    for (int r = 0; r < H; ++r) {
      const Span& c = core[(size_t)r];
      if (c.Empty() || r == 0 || r == H - 1) continue;
      const Span &a = core[(size_t)r - 1], &b = core[(size_t)r + 1];
      if (a.Empty() || b.Empty()) continue;
      next[(size_t)r] = Span{std::max({a.l, c.l, b.l}) + 1, std::min({a.r, c.r, b.r}) - 1};
    }
    core.swap(next);
  }

  // The kernel: full inside `inner`, fading out to its radius.
  const int radius = std::max<int>(m_nSharpness, s);
  const int inner = std::max(s - (int)m_nSharpness, 0);
  const int side = 2 * radius + 1;
  const UINT32 full = ((UINT32)m_nDarkness << 24) | PreMultiply(m_Color, m_nDarkness);
  std::vector<UINT32> kernel((size_t)side * side, 0);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      double d = std::hypot(i - radius, j - radius);
      UINT32 v = 0;
      if (d < inner) {
        v = full;
      } else if (d <= radius) {
        auto a = (unsigned char)((1.0 - (d - inner) / (m_nSharpness + 1)) * m_nDarkness);
        v = ((UINT32)a << 24) | PreMultiply(m_Color, a);
      }
      kernel[(size_t)i * side + j] = v;
    }

  // Picture (x, y), y from the top, in the bottom-up rows.
  auto pixel = [&](int x, int y) -> UINT32& { return pShadBits[(size_t)(H - 1 - y) * W + x]; };
  auto stamp = [&](int cx, int cy) {
    for (int i = 0; i < side; ++i) {
      int y = cy + i - radius;
      if (y < 0 || y >= H) continue;
      for (int j = 0; j < side; ++j) {
        int x = cx + j - radius;
        if (x < 0 || x >= W) continue;
        UINT32& p = pixel(x, y);
        p = std::max(p, kernel[(size_t)i * side + j]);
      }
    }
  };

  // Soft edge along the parts of each core span that its neighbours leave open.
  for (int r = 0; r < H; ++r) {
    const Span& c = core[(size_t)r];
    if (c.Empty()) continue;
    Span a = r > 0 ? core[(size_t)r - 1] : Span{}, b = r + 1 < H ? core[(size_t)r + 1] : Span{};
    int coveredL = (a.Empty() || b.Empty()) ? c.r : std::max(a.l, b.l);
    int coveredR = (a.Empty() || b.Empty()) ? c.r : std::min(a.r, b.r);
    int leftEnd = std::min(c.r, std::max(c.l + 1, coveredL));
    for (int x = c.l; x < leftEnd; ++x) stamp(x, r);
    int rightStart = std::max(leftEnd, std::min(c.r - 1, coveredR));
    for (int x = rightStart; x < c.r; ++x) stamp(x, r);
  }

  // Core fill, clear under the window itself.
  for (int r = 0; r < H; ++r) {
    const Span& c = core[(size_t)r];
    if (c.Empty()) continue;
    Span under = windowSpan(r + m_nyOffset, s - m_nxOffset);
    for (int x = std::max(c.l, 0); x < std::min(c.r, W); ++x)
      pixel(x, r) = (x >= under.l && x < under.r) ? 0 : full;
  }
}

bool CWndShadow::SetSize(int NewSize) {
  if (NewSize > 20 || NewSize < -20) return false;
  m_nSize = (signed char)NewSize;
  if (m_Status & SS_VISABLE)
    if (HWND p = ShadowedParent()) Update(p);
  return true;
}

bool CWndShadow::SetSharpness(unsigned int NewSharpness) {
  if (NewSharpness > 20) return false;
  m_nSharpness = (unsigned char)NewSharpness;
  if (m_Status & SS_VISABLE)
    if (HWND p = ShadowedParent()) Update(p);
  return true;
}

bool CWndShadow::SetDarkness(unsigned int NewDarkness) {
  if (NewDarkness > 255) return false;
  m_nDarkness = (unsigned char)NewDarkness;
  if (m_Status & SS_VISABLE)
    if (HWND p = ShadowedParent()) Update(p);
  return true;
}

bool CWndShadow::SetPosition(int NewXOffset, int NewYOffset) {
  if (NewXOffset > 20 || NewXOffset < -20 || NewYOffset > 20 || NewYOffset < -20) return false;
  m_nxOffset = (signed char)NewXOffset;
  m_nyOffset = (signed char)NewYOffset;
  if (m_Status & SS_VISABLE)
    if (HWND p = ShadowedParent()) Update(p);
  return true;
}

bool CWndShadow::SetColor(COLORREF NewColor) {
  m_Color = NewColor;
  if (m_Status & SS_VISABLE)
    if (HWND p = ShadowedParent()) Update(p);
  return true;
}
