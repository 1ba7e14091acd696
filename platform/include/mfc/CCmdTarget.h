// CCmdTarget and message maps.
//
// A message map is a table of entries made by the ON_* macros between
// BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP(). Each entry
// carries a small function that calls the handler with the arguments its
// message gives. Handlers of ON_MESSAGE, ON_COMMAND, ON_NOTIFY and friends
// are named as pointers to members: ON_COMMAND(ID_X, &CMyWnd::OnX).
#pragma once

#include "../windows.h"
#include "CObject.h"

#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

#define afx_msg
#define AFX_MSG_CALL

// Notification codes of OnCmdMsg beside the control notifications.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-5))
// Reflected messages arrive at the control as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00
// Private framework messages.
#define WM_KICKIDLE 0x036A
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_SETMESSAGESTRING 0x0362
#define WM_INITIALUPDATE 0x0364

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  void (CCmdTarget::*pmf)();
};

// The notify payload of OnCmdMsg for WM_NOTIFY (nCode = MAKELONG(code, WM_NOTIFY)).
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// What a message-map entry's call receives and gives back.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
  UINT nID;        // commands and notifications
  UINT nCode;
  void* pExtra;    // CCmdUI* for update handlers, NMHDR* for notifications
  LRESULT* pNotifyResult;
};

typedef bool (*AFX_MSGTHUNK)(CCmdTarget* target, AFX_MSGCALL& call);

namespace tav::mm {
enum Kind : UINT_PTR {
  kWindow = 1,       // a window message
  kRegistered,       // a registered message (nMessage taken from *pnMessage)
  kCommand,          // WM_COMMAND with a notification code and an id range
  kCommandEx,        // the same; the handler's FALSE lets routing go on
  kUpdateUI,         // CN_UPDATE_COMMAND_UI
  kNotify,           // WM_NOTIFY with a code and an id range
  kNotifyEx,         // the same; the handler's FALSE lets routing go on
};
}  // namespace tav::mm

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  UINT_PTR nSig;
  const UINT* pnMessage;
  AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace tav::mm {

// Stores a handler's return value as the message result.
template <class F>
inline void Store(AFX_MSGCALL& c, F f) {
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
    c.result = 0;
  } else {
    c.result = (LRESULT)(f());
  }
}

// A point argument (CPoint) made from the message's coordinates.
struct PointArg {
  int x, y;
  template <class T>
  operator T() const {
    return T(x, y);
  }
};
inline PointArg Pt(LPARAM l) { return PointArg{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// Calls a handler given as a pointer to member, whatever its return type.
template <class T, class M, class... A>
inline LRESULT CallMember(T* self, M pmf, A... args) {
  if constexpr (std::is_void_v<decltype((self->*pmf)(args...))>) {
    (self->*pmf)(args...);
    return 0;
  } else {
    return (LRESULT)((self->*pmf)(args...));
  }
}

}  // namespace tav::mm

#define DECLARE_MESSAGE_MAP()                        \
 protected:                                          \
  static const AFX_MSGMAP* GetThisMessageMap();      \
  const AFX_MSGMAP* GetMessageMap() const override;  \
                                                     \
 private:

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass) BEGIN_MESSAGE_MAP(theClass, baseClass)

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                               \
    typedef theClass ThisClass;                                                   \
    typedef baseClass TheBaseClass;                                               \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                  \
  {0, 0, 0, 0, 0, nullptr, nullptr}                                        \
  };                                                                       \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, \
                                        &_messageEntries[0]};              \
  return &messageMap;                                                      \
  }

// An entry for window message msg whose handler call is expr (self is the
// object, c_ the call: c_.wParam, c_.lParam).
#define TAV_ON_MSG(msg, expr)                                                             \
  {(UINT)(msg), 0, 0, 0, tav::mm::kWindow, nullptr, [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool { \
     ThisClass* self = static_cast<ThisClass*>(t_);                                       \
     (void)self;                                                                          \
     tav::mm::Store(c_, [&]() { return expr; });                                          \
     return true;                                                                         \
   }},

#define ON_MESSAGE(message, memberFxn)                                                         \
  {(UINT)(message), 0, 0, 0, tav::mm::kWindow, nullptr, [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool { \
     c_.result = tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, c_.wParam, c_.lParam);    \
     return true;                                                                                    \
   }},

#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                          \
  {0xC000, 0, 0, 0, tav::mm::kRegistered, &(nMessageVariable), [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool { \
     c_.result = tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, c_.wParam, c_.lParam);         \
     return true;                                                                                         \
   }},

#define ON_THREAD_MESSAGE(message, memberFxn)                                                    \
  {(UINT)(message), 0, 0, 0, tav::mm::kWindow, nullptr, [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool { \
     tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, c_.wParam, c_.lParam);                \
     return true;                                                                                    \
   }},

#define ON_COMMAND_RANGE_CODE(code, id, idLast, memberFxn, kind, ...)                               \
  {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(idLast), kind, nullptr,                              \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                                     \
     c_.result = tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn __VA_ARGS__);            \
     return true;                                                                                    \
   }},

#define ON_COMMAND(id, memberFxn) ON_COMMAND_RANGE_CODE(CN_COMMAND, id, id, memberFxn, tav::mm::kCommand)
#define ON_COMMAND_EX(id, memberFxn) \
  ON_COMMAND_RANGE_CODE(CN_COMMAND, id, id, memberFxn, tav::mm::kCommandEx, , (UINT)c_.nID)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  ON_COMMAND_RANGE_CODE(CN_COMMAND, id, idLast, memberFxn, tav::mm::kCommand, , (UINT)c_.nID)
#define ON_CONTROL(code, id, memberFxn) ON_COMMAND_RANGE_CODE(code, id, id, memberFxn, tav::mm::kCommand)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  ON_COMMAND_RANGE_CODE(code, id, idLast, memberFxn, tav::mm::kCommand, , (UINT)c_.nID)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  ON_COMMAND_RANGE_CODE(CN_UPDATE_COMMAND_UI, id, id, memberFxn, tav::mm::kUpdateUI, , (CCmdUI*)c_.pExtra)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  ON_COMMAND_RANGE_CODE(CN_UPDATE_COMMAND_UI, id, idLast, memberFxn, tav::mm::kUpdateUI, , (CCmdUI*)c_.pExtra)

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                     \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), tav::mm::kNotify, nullptr,              \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                                   \
     tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, (NMHDR*)c_.pExtra, c_.pNotifyResult); \
     return true;                                                                                  \
   }},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                         \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), tav::mm::kNotify, nullptr,            \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                                     \
     tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, (UINT)c_.nID, (NMHDR*)c_.pExtra,     \
                         c_.pNotifyResult);                                                          \
     return true;                                                                                    \
   }},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                       \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), tav::mm::kNotifyEx, nullptr,                 \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                                        \
     c_.result = tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, (UINT)c_.nID,             \
                                     (NMHDR*)c_.pExtra, c_.pNotifyResult);                              \
     return true;                                                                                       \
   }},

// Reflected notifications, handled by the control itself.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                   \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, tav::mm::kNotify, nullptr,                \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                                     \
     tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, (NMHDR*)c_.pExtra, c_.pNotifyResult); \
     return true;                                                                                    \
   }},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                           \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, tav::mm::kNotifyEx, nullptr,                         \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                                                \
     c_.result = tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn, (NMHDR*)c_.pExtra, c_.pNotifyResult); \
     return true;                                                                                               \
   }},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                     \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0, tav::mm::kCommand, nullptr, \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                        \
     tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn);                       \
     return true;                                                                       \
   }},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                         \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0, tav::mm::kCommandEx, nullptr,      \
   [](CCmdTarget* t_, AFX_MSGCALL& c_) -> bool {                                               \
     c_.result = tav::mm::CallMember(static_cast<ThisClass*>(t_), memberFxn);                  \
     return true;                                                                              \
   }},

// Control notifications (WM_COMMAND with a code).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(0x0400, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(0x0100, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(0x0501, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(8, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(9, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(1, id, memberFxn)

// ---- standard window messages ----
#define ON_WM_CREATE() TAV_ON_MSG(WM_CREATE, self->OnCreate((LPCREATESTRUCT)c_.lParam))
#define ON_WM_DESTROY() TAV_ON_MSG(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() TAV_ON_MSG(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() TAV_ON_MSG(WM_CLOSE, self->OnClose())
#define ON_WM_TIMER() TAV_ON_MSG(WM_TIMER, self->OnTimer((UINT_PTR)c_.wParam))
#define ON_WM_SIZE() TAV_ON_MSG(WM_SIZE, self->OnSize((UINT)c_.wParam, (int)(short)LOWORD(c_.lParam), (int)(short)HIWORD(c_.lParam)))
#define ON_WM_MOVE() TAV_ON_MSG(WM_MOVE, self->OnMove((int)(short)LOWORD(c_.lParam), (int)(short)HIWORD(c_.lParam)))
#define ON_WM_PAINT() TAV_ON_MSG(WM_PAINT, self->OnPaint())
#define ON_WM_NCPAINT() TAV_ON_MSG(WM_NCPAINT, self->OnNcPaint())
#define ON_WM_ERASEBKGND() TAV_ON_MSG(WM_ERASEBKGND, self->OnEraseBkgnd(CDC::FromHandle((HDC)c_.wParam)))
#define ON_WM_CTLCOLOR()                                                                         \
  TAV_ON_MSG(WM_CTLCOLORMSGBOX, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),               \
                                                 CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_MSGBOX)) \
  TAV_ON_MSG(WM_CTLCOLOREDIT, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),                 \
                                               CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_EDIT))   \
  TAV_ON_MSG(WM_CTLCOLORLISTBOX, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),              \
                                                  CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_LISTBOX)) \
  TAV_ON_MSG(WM_CTLCOLORBTN, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),                  \
                                              CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_BTN))     \
  TAV_ON_MSG(WM_CTLCOLORDLG, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),                  \
                                              CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_DLG))     \
  TAV_ON_MSG(WM_CTLCOLORSCROLLBAR, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),            \
                                                    CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_SCROLLBAR)) \
  TAV_ON_MSG(WM_CTLCOLORSTATIC, self->OnCtlColor(CDC::FromHandle((HDC)c_.wParam),               \
                                                 CWnd::FromHandle((HWND)c_.lParam), CTLCOLOR_STATIC))
#define ON_WM_CTLCOLOR_REFLECT() \
  TAV_ON_MSG(WM_REFLECT_BASE + WM_CTLCOLORSTATIC, self->CtlColor(CDC::FromHandle((HDC)c_.wParam), (UINT)c_.lParam))
#define ON_WM_NCCALCSIZE() TAV_ON_MSG(WM_NCCALCSIZE, self->OnNcCalcSize((BOOL)c_.wParam, (NCCALCSIZE_PARAMS*)c_.lParam))
#define ON_WM_NCHITTEST() TAV_ON_MSG(WM_NCHITTEST, self->OnNcHitTest(tav::mm::Pt(c_.lParam)))
#define ON_WM_NCLBUTTONDOWN() TAV_ON_MSG(WM_NCLBUTTONDOWN, self->OnNcLButtonDown((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_NCLBUTTONUP() TAV_ON_MSG(WM_NCLBUTTONUP, self->OnNcLButtonUp((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_NCLBUTTONDBLCLK() TAV_ON_MSG(WM_NCLBUTTONDBLCLK, self->OnNcLButtonDblClk((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_NCRBUTTONDOWN() TAV_ON_MSG(WM_NCRBUTTONDOWN, self->OnNcRButtonDown((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_NCMOUSEMOVE() TAV_ON_MSG(WM_NCMOUSEMOVE, self->OnNcMouseMove((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_NCMOUSELEAVE() TAV_ON_MSG(WM_NCMOUSELEAVE, self->OnNcMouseLeave())
#define ON_WM_NCACTIVATE() TAV_ON_MSG(WM_NCACTIVATE, self->OnNcActivate((BOOL)c_.wParam))
#define ON_WM_WINDOWPOSCHANGING() TAV_ON_MSG(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging((WINDOWPOS*)c_.lParam))
#define ON_WM_WINDOWPOSCHANGED() TAV_ON_MSG(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged((WINDOWPOS*)c_.lParam))
#define ON_WM_LBUTTONDOWN() TAV_ON_MSG(WM_LBUTTONDOWN, self->OnLButtonDown((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_LBUTTONUP() TAV_ON_MSG(WM_LBUTTONUP, self->OnLButtonUp((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_LBUTTONDBLCLK() TAV_ON_MSG(WM_LBUTTONDBLCLK, self->OnLButtonDblClk((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_RBUTTONDOWN() TAV_ON_MSG(WM_RBUTTONDOWN, self->OnRButtonDown((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_RBUTTONUP() TAV_ON_MSG(WM_RBUTTONUP, self->OnRButtonUp((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_RBUTTONDBLCLK() TAV_ON_MSG(WM_RBUTTONDBLCLK, self->OnRButtonDblClk((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_MBUTTONDOWN() TAV_ON_MSG(WM_MBUTTONDOWN, self->OnMButtonDown((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_MBUTTONUP() TAV_ON_MSG(WM_MBUTTONUP, self->OnMButtonUp((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_MOUSEMOVE() TAV_ON_MSG(WM_MOUSEMOVE, self->OnMouseMove((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_MOUSEWHEEL() \
  TAV_ON_MSG(WM_MOUSEWHEEL, self->OnMouseWheel((UINT)LOWORD(c_.wParam), (short)HIWORD(c_.wParam), tav::mm::Pt(c_.lParam)))
#define ON_WM_MOUSEHOVER() TAV_ON_MSG(WM_MOUSEHOVER, self->OnMouseHover((UINT)c_.wParam, tav::mm::Pt(c_.lParam)))
#define ON_WM_MOUSELEAVE() TAV_ON_MSG(WM_MOUSELEAVE, self->OnMouseLeave())
#define ON_WM_CAPTURECHANGED() TAV_ON_MSG(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle((HWND)c_.lParam)))
#define ON_WM_SETCURSOR()                                                                          \
  TAV_ON_MSG(WM_SETCURSOR, self->OnSetCursor(CWnd::FromHandle((HWND)c_.wParam), (UINT)LOWORD(c_.lParam), \
                                             (UINT)HIWORD(c_.lParam)))
#define ON_WM_KEYDOWN() \
  TAV_ON_MSG(WM_KEYDOWN, self->OnKeyDown((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_KEYUP() \
  TAV_ON_MSG(WM_KEYUP, self->OnKeyUp((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_SYSKEYDOWN() \
  TAV_ON_MSG(WM_SYSKEYDOWN, self->OnSysKeyDown((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_CHAR() TAV_ON_MSG(WM_CHAR, self->OnChar((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_SYSCOMMAND() TAV_ON_MSG(WM_SYSCOMMAND, self->OnSysCommand((UINT)c_.wParam, c_.lParam))
#define ON_WM_SETFOCUS() TAV_ON_MSG(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle((HWND)c_.wParam)))
#define ON_WM_KILLFOCUS() TAV_ON_MSG(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle((HWND)c_.wParam)))
#define ON_WM_ACTIVATE() \
  TAV_ON_MSG(WM_ACTIVATE, self->OnActivate((UINT)LOWORD(c_.wParam), CWnd::FromHandle((HWND)c_.lParam), (BOOL)HIWORD(c_.wParam)))
#define ON_WM_ACTIVATEAPP() TAV_ON_MSG(WM_ACTIVATEAPP, self->OnActivateApp((BOOL)c_.wParam, (DWORD)c_.lParam))
#define ON_WM_SHOWWINDOW() TAV_ON_MSG(WM_SHOWWINDOW, self->OnShowWindow((BOOL)c_.wParam, (UINT)c_.lParam))
#define ON_WM_GETMINMAXINFO() TAV_ON_MSG(WM_GETMINMAXINFO, self->OnGetMinMaxInfo((MINMAXINFO*)c_.lParam))
#define ON_WM_CONTEXTMENU() \
  TAV_ON_MSG(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle((HWND)c_.wParam), tav::mm::Pt(c_.lParam)))
#define ON_WM_HSCROLL() \
  TAV_ON_MSG(WM_HSCROLL, self->OnHScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)c_.lParam)))
#define ON_WM_VSCROLL() \
  TAV_ON_MSG(WM_VSCROLL, self->OnVScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)c_.lParam)))
#define ON_WM_HSCROLL_REFLECT() \
  TAV_ON_MSG(WM_REFLECT_BASE + WM_HSCROLL, self->HScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam)))
#define ON_WM_VSCROLL_REFLECT() \
  TAV_ON_MSG(WM_REFLECT_BASE + WM_VSCROLL, self->VScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam)))
#define ON_WM_DRAWITEM() TAV_ON_MSG(WM_DRAWITEM, self->OnDrawItem((int)c_.wParam, (LPDRAWITEMSTRUCT)c_.lParam))
#define ON_WM_MEASUREITEM() TAV_ON_MSG(WM_MEASUREITEM, self->OnMeasureItem((int)c_.wParam, (LPMEASUREITEMSTRUCT)c_.lParam))
#define ON_WM_DRAWITEM_REFLECT() TAV_ON_MSG(WM_REFLECT_BASE + WM_DRAWITEM, self->DrawItem((LPDRAWITEMSTRUCT)c_.lParam))
#define ON_WM_MEASUREITEM_REFLECT() \
  TAV_ON_MSG(WM_REFLECT_BASE + WM_MEASUREITEM, self->MeasureItem((LPMEASUREITEMSTRUCT)c_.lParam))
#define ON_WM_GETDLGCODE() TAV_ON_MSG(WM_GETDLGCODE, self->OnGetDlgCode())
#define ON_WM_MOUSEACTIVATE()                                                                              \
  TAV_ON_MSG(WM_MOUSEACTIVATE, self->OnMouseActivate(CWnd::FromHandle((HWND)c_.wParam), (UINT)LOWORD(c_.lParam), \
                                                     (UINT)HIWORD(c_.lParam)))
#define ON_WM_ENABLE() TAV_ON_MSG(WM_ENABLE, self->OnEnable((BOOL)c_.wParam))
#define ON_WM_DEVICECHANGE() TAV_ON_MSG(WM_DEVICECHANGE, self->OnDeviceChange((UINT)c_.wParam, (DWORD_PTR)c_.lParam))
#define ON_WM_POWERBROADCAST() TAV_ON_MSG(WM_POWERBROADCAST, self->OnPowerBroadcast((UINT)c_.wParam, c_.lParam))
#define ON_WM_QUERYENDSESSION() TAV_ON_MSG(WM_QUERYENDSESSION, self->OnQueryEndSession())
#define ON_WM_ENDSESSION() TAV_ON_MSG(WM_ENDSESSION, self->OnEndSession((BOOL)c_.wParam))
#define ON_WM_SETTINGCHANGE() TAV_ON_MSG(WM_SETTINGCHANGE, self->OnSettingChange((UINT)c_.wParam, (LPCTSTR)c_.lParam))
#define ON_WM_COPYDATA() \
  TAV_ON_MSG(WM_COPYDATA, self->OnCopyData(CWnd::FromHandle((HWND)c_.wParam), (COPYDATASTRUCT*)c_.lParam))
#define ON_WM_DROPFILES() TAV_ON_MSG(WM_DROPFILES, self->OnDropFiles((HDROP)c_.wParam))
#define ON_WM_SIZING() TAV_ON_MSG(WM_SIZING, self->OnSizing((UINT)c_.wParam, (LPRECT)c_.lParam))
#define ON_WM_MOVING() TAV_ON_MSG(WM_MOVING, self->OnMoving((UINT)c_.wParam, (LPRECT)c_.lParam))
#define ON_WM_ENTERSIZEMOVE() TAV_ON_MSG(WM_ENTERSIZEMOVE, self->OnEnterSizeMove())
#define ON_WM_EXITSIZEMOVE() TAV_ON_MSG(WM_EXITSIZEMOVE, self->OnExitSizeMove())
#define ON_WM_INITMENUPOPUP() \
  TAV_ON_MSG(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle((HMENU)c_.wParam), (UINT)LOWORD(c_.lParam), (BOOL)HIWORD(c_.lParam)))
#define ON_WM_MENUSELECT() \
  TAV_ON_MSG(WM_MENUSELECT, self->OnMenuSelect((UINT)LOWORD(c_.wParam), (UINT)HIWORD(c_.wParam), (HMENU)c_.lParam))
#define ON_WM_HELPINFO() TAV_ON_MSG(WM_HELP, self->OnHelpInfo((HELPINFO*)c_.lParam))
#define ON_WM_SETFONT() TAV_ON_MSG(WM_SETFONT, self->OnSetFont(CFont::FromHandle((HFONT)c_.wParam), (BOOL)c_.lParam))
#define ON_WM_STYLECHANGED() TAV_ON_MSG(WM_STYLECHANGED, self->OnStyleChanged((int)c_.wParam, (LPSTYLESTRUCT)c_.lParam))
#define ON_WM_DISPLAYCHANGE() TAV_ON_MSG(WM_DISPLAYCHANGE, self->OnDisplayChange(c_.wParam, c_.lParam))
#define ON_WM_IME_COMPOSITION() TAV_ON_MSG(WM_IME_COMPOSITION, self->OnImeComposition(c_.wParam, c_.lParam))

// OnCtlColor kinds.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

class TAVAPI CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Routes a command (nCode CN_COMMAND, a control notification,
  // CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY)) through this object's
  // message map; TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The message map of the class and its bases.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();

  // Calls the first entry of the map chain matching the call; true when one did.
  static bool DispatchToMap(CCmdTarget* target, const AFX_MSGMAP* map, UINT message, AFX_MSGCALL& call,
                            bool* exResult = nullptr);
};

// The state of a user-interface item (menu item, button) asked by
// ON_UPDATE_COMMAND_UI handlers.
class TAVAPI CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  // What the handlers said, for items that are not windows.
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  CCmdUI() = default;
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// The wait cursor for the life of the object.
class TAVAPI CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  void Restore();
};
