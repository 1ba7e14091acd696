// Shared helpers of the controls and the registration of every control class.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {

ATOM RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, HCURSOR cursor) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClassExW(&wc);
}

void NotifyCommand(HWND h, UINT code) {
  HWND parent = GetParent(h);
  if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

LRESULT NotifyParent(HWND h, UINT code, NMHDR* hdr) {
  hdr->hwndFrom = h;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  hdr->code = code;
  HWND parent = GetParent(h);
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

LRESULT NotifyParent(HWND h, UINT code) {
  NMHDR hdr{};
  return NotifyParent(h, code, &hdr);
}

HFONT ControlFont(HWND h) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

MeasureDC::MeasureDC(HWND h, HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
  old_ = SelectObject(dc_, font ? font : ControlFont(h));
}

MeasureDC::~MeasureDC() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
}

int LineHeight(HDC dc) {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

int TextWidth(HDC dc, const u16& s) {
  if (s.empty()) return 0;
  SIZE sz{};
  GetTextExtentPoint32W(dc, s.data(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

HBRUSH CtlColor(HWND h, HDC dc, UINT msg) {
  HWND parent = GetParent(h);
  HBRUSH br = nullptr;
  if (parent)
    br = reinterpret_cast<HBRUSH>(SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  if (!br) br = reinterpret_cast<HBRUSH>(DefWindowProcW(h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  return br;
}

int BorderWidth(HWND h) {
  DWORD st = StyleOf(h), ex = ExStyleOf(h);
  return ((st & WS_BORDER) || (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) ? 1 : 0;
}

LRESULT FlatNcCalcSize(HWND h, WPARAM w, LPARAM l) {
  RECT* r = reinterpret_cast<RECT*>(l);
  if (!r) return 0;
  int b = BorderWidth(h);
  r->left += b;
  r->top += b;
  r->right -= b;
  r->bottom -= b;
  DWORD st = StyleOf(h);
  if (st & WS_VSCROLL) r->right -= GetSystemMetrics(SM_CXVSCROLL);
  if (st & WS_HSCROLL) r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
  return 0;
}

void PaintFlatBorder(HWND h) {
  HDC dc = GetWindowDC(h);
  if (!dc) return;
  RECT wr;
  GetWindowRect(h, &wr);
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  if (BorderWidth(h)) FrameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW));
  PaintWindowScrollBars(h, dc);
  ReleaseDC(h, dc);
}

void FillSolid(HDC dc, const RECT& r, COLORREF c) {
  COLORREF old = SetBkColor(dc, c);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF c) {
  FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, c);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
}

void DrawTextIn(HDC dc, const u16& s, RECT r, UINT fmt, COLORREF color) {
  if (s.empty()) return;
  COLORREF old = SetTextColor(dc, color);
  int mode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, s.data(), static_cast<int>(s.size()), &r, fmt);
  SetBkMode(dc, mode);
  SetTextColor(dc, old);
}

void DrawCheckMark(HDC dc, int x, int y, bool radio, UINT check, bool enabled) {
  RECT box{x, y, x + 13, y + 13};
  FillSolid(dc, box, enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
  FrameSolid(dc, box, GetSysColor(COLOR_BTNSHADOW));
  COLORREF mark = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  if (radio) {
    if (check) FillSolid(dc, RECT{x + 4, y + 4, x + 9, y + 9}, mark);
  } else if (check == BST_CHECKED) {
    // A tick of two strokes, three pixels thick.
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) SetPixelV(dc, x + 3 + i, y + 5 + i + k, mark);
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k) SetPixelV(dc, x + 6 + j, y + 6 - j + k, mark);
    }
  } else if (check == BST_INDETERMINATE) {
    FillSolid(dc, RECT{x + 3, y + 3, x + 10, y + 10}, GetSysColor(COLOR_GRAYTEXT));
  }
}

void DrawArrow(HDC dc, int cx, int cy, bool up, COLORREF c, int size) {
  for (int i = 0; i < size; ++i) {
    int row = up ? cy - size / 2 + i : cy + size / 2 - i;
    FillSolid(dc, RECT{cx - i, row, cx + i + 1, row + 1}, c);
  }
}

std::u16string WindowText(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  n = GetWindowTextW(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(0, n)));
  return s;
}

PaintBuffer::PaintBuffer(HDC target, const RECT& client) : target_(target), r_(client) {
  mem_ = CreateCompatibleDC(target);
  bmp_ = CreateBitmap(std::max(1L, (long)(client.right - client.left)),
                     std::max(1L, (long)(client.bottom - client.top)), 1, 32, nullptr);
  old_ = SelectObject(mem_, bmp_);
  SetWindowOrgEx(mem_, client.left, client.top, nullptr);
}

PaintBuffer::~PaintBuffer() {
  SetWindowOrgEx(mem_, 0, 0, nullptr);
  BitBlt(target_, r_.left, r_.top, r_.right - r_.left, r_.bottom - r_.top, mem_, 0, 0, SRCCOPY);
  SelectObject(mem_, old_);
  DeleteObject(bmp_);
  DeleteDC(mem_);
}

namespace {

void RegisterAll() {
  RegisterButton();
  RegisterStatic();
  RegisterEdit();
  RegisterListBox();
  RegisterComboBox();
  RegisterScrollBar();
  RegisterHeader();
  RegisterListView();
  RegisterTreeView();
  RegisterTrackBar();
  RegisterProgress();
  RegisterUpDown();
  RegisterToolTips();
  RegisterStatusBar();
  RegisterMenuClass();
}

// The standard classes exist in every process from the start, as the
// system's own classes do.
struct Registrar {
  Registrar() { RegisterAll(); }
} g_registrar;

}  // namespace

}  // namespace tav::controls

extern "C" {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
  if (!icc || icc->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  return TRUE;
}

void InitCommonControls() {}

}  // extern "C"
