// Shared helpers of the standard controls: per-window state in the first
// window extra slot, notifications to the parent, fonts and flat drawing.
#pragma once

#include "windows.h"


#include <functional>
#include <string>
#include <vector>

namespace tav::controls {

using u16 = std::u16string;

// Registers a control class of the process with one pointer of window extra bytes.
ATOM RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style = CS_DBLCLKS, HCURSOR cursor = nullptr);

// The state object a control keeps in its window; created in WM_NCCREATE
// by Attach and freed in WM_NCDESTROY by Detach.
template <class T>
T* StateOf(HWND h) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(h, 0));
}
template <class T>
T* Attach(HWND h) {
  T* s = new T;
  SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(s));
  return s;
}
template <class T>
void Detach(HWND h) {
  delete StateOf<T>(h);
  SetWindowLongPtrW(h, 0, 0);
}

inline DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
inline DWORD ExStyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)); }

// WM_COMMAND to the parent with the control's id and a notification code.
void NotifyCommand(HWND h, UINT code);
// WM_NOTIFY to the parent; fills the header's window, id and code.
LRESULT NotifyParent(HWND h, UINT code, NMHDR* hdr);
LRESULT NotifyParent(HWND h, UINT code);  // a bare NMHDR

// The font the control draws with: its WM_SETFONT font or the GUI font.
HFONT ControlFont(HWND h);
// A memory DC with the control's font selected, for measuring text whatever
// the state of the window's own DCs.
class MeasureDC {
 public:
  explicit MeasureDC(HWND h, HFONT font = nullptr);
  ~MeasureDC();
  MeasureDC(const MeasureDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Height of a line of text in the font.
int LineHeight(HDC dc);
int TextWidth(HDC dc, const u16& s);

// Colours and brushes asked of the parent (WM_CTLCOLOR*), with the system
// colours as the default answer.
HBRUSH CtlColor(HWND h, HDC dc, UINT msg);

// A plain one-pixel border for WS_BORDER, WS_EX_CLIENTEDGE and
// WS_EX_STATICEDGE, drawn in the non-client area (DefWindowProc draws none).
void PaintFlatBorder(HWND h);
int BorderWidth(HWND h);
// WM_NCCALCSIZE for controls with a flat border.
LRESULT FlatNcCalcSize(HWND h, WPARAM w, LPARAM l);

void FillSolid(HDC dc, const RECT& r, COLORREF c);
void FrameSolid(HDC dc, const RECT& r, COLORREF c);
void DrawTextIn(HDC dc, const u16& s, RECT r, UINT fmt, COLORREF color);

// A check box or radio mark, 13 x 13, at (x, y).
void DrawCheckMark(HDC dc, int x, int y, bool radio, UINT check, bool enabled);
// A small triangle pointing down (combo, sort) or up.
void DrawArrow(HDC dc, int cx, int cy, bool up, COLORREF c, int size = 4);

std::u16string WindowText(HWND h);

// The order of sorted list boxes and tree items: case-insensitive.
inline int CompareText(const std::u16string& a, const std::u16string& b) { return lstrcmpiW(a.c_str(), b.c_str()); }

// The in-place label editor of the list and tree views, over r (at least
// minWidth wide) in the owner's font, its text selected; the owner focuses
// it once it is recorded. Enter and Esc call end(owner, cancel); losing the
// focus calls end(owner, false).
using LabelEditEnd = void (*)(HWND owner, bool cancel);
HWND CreateLabelEdit(HWND owner, const std::u16string& text, const RECT& r, int minWidth, int id, LabelEditEnd end);
// Destroys the editor; the owner gets the focus back when the editor had it.
void DestroyLabelEdit(HWND owner, HWND edit);

// Buffer for double-buffered painting of a whole client area.
class PaintBuffer {
 public:
  PaintBuffer(HDC target, const RECT& client);
  ~PaintBuffer();
  HDC dc() const { return mem_; }

 private:
  HDC target_, mem_;
  HBITMAP bmp_;
  HGDIOBJ old_;
  RECT r_;
};

// Registration of each control class.
void RegisterButton();
void RegisterStatic();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
void RegisterScrollBar();
void RegisterHeader();
void RegisterListView();
void RegisterTreeView();
void RegisterTrackBar();
void RegisterProgress();
void RegisterUpDown();
void RegisterToolTips();
void RegisterStatusBar();
void RegisterMenuClass();

// Window scroll bars (SB_HORZ, SB_VERT) of the controls that own them,
// painted and hit by the control itself in its non-client area.
struct ScrollBarState {
  int minPos = 0, maxPos = 100;
  UINT page = 0;
  int pos = 0, trackPos = 0;
  bool tracking = false;
  bool disabled = false;
};
ScrollBarState* WindowScrollBar(HWND h, int bar, bool create);
// Draws the window's scroll bars into its window DC.
void PaintWindowScrollBars(HWND h, HDC windowDC);
// Handles a click in a window scroll bar; runs the tracking loop and sends
// WM_VSCROLL/WM_HSCROLL. Returns true when it was a scroll-bar click.
bool TrackWindowScrollBar(HWND h, int hit, POINT screen);
void FreeWindowScrollBars(HWND h);
// Sets a window scroll bar from a range, page and position, hiding nothing.
void SetBar(HWND h, int bar, int minPos, int maxPos, int page, int pos);

// Internal messages between a combo box and its drop-down list.
constexpr UINT kMsgComboListDone = WM_USER + 0x7F0;  // wParam: TRUE when an item was chosen

// WM_PAINT and WM_PRINTCLIENT alike: paint into the paint DC or the one given.
inline LRESULT PaintMessage(HWND h, UINT msg, WPARAM w, void (*paint)(HWND, HDC)) {
  PAINTSTRUCT ps;
  HDC dc = msg == WM_PAINT ? BeginPaint(h, &ps) : reinterpret_cast<HDC>(w);
  paint(h, dc);
  if (msg == WM_PAINT) EndPaint(h, &ps);
  return 0;
}

}  // namespace tav::controls
