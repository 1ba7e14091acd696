// The window manager: window classes and procedures, message queues, timers,
// geometry, painting, focus and capture, dialogs and message boxes.
#pragma once

#include "types.h"

// ---- window messages ----
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
// The text messages carry a pointer in lParam, and SetWindowTextW and GetWindowTextW are the usual
// way to send them. For WM_GETTEXT, wParam is the buffer size in characters, counting the
// terminating zero.
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Produced when a window has an update region and nothing more urgent is queued. The handler has
// to validate the region, normally with BeginPaint and EndPaint, or the message keeps coming back.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Ends a message loop: GetMessageW returns 0 when it retrieves this. PostQuitMessage requests it,
// and since it belongs to no window, a window procedure does not receive it through
// DispatchMessageW.
#define WM_QUIT 0x0012
// A nonzero answer says that the background has been erased. A zero answer leaves the job to the
// painter, who sees it as a nonzero PAINTSTRUCT.fErase.
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
// Sent before WM_CREATE with the same CREATESTRUCTW. Returning FALSE here makes CreateWindowExW
// fail, whereas WM_CREATE signals failure with -1.
#define WM_NCCREATE 0x0081
// Arrives after WM_DESTROY and after the children are gone, as the last message a window gets.
// Per-window state that the procedure still reads must live until this point.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The WM_NC mouse messages carry a hit code in wParam and screen coordinates in lParam. Their
// client-area counterparts from WM_MOUSEMOVE on carry MK_ flags and client coordinates, so
// handlers can't be shared without converting.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCMOUSEHOVER 0x02A0
#define WM_NCMOUSELEAVE 0x02A2
// A bound for message filters, equal to WM_KEYDOWN. The two can't both be case labels in one
// switch.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
// Upper bound of the keyboard filter. The inclusive range 0x0100 to 0x0109 takes in WM_SYSCHAR at
// 0x0106 but not WM_IME_COMPOSITION at 0x010F.
#define WM_KEYLAST 0x0109
#define WM_IME_COMPOSITION 0x010F
// Parts a composition message carries (its lParam).
#define GCS_COMPSTR 0x0008
// These are bits, so one message can report finished text and a running composition together. Test
// each with & and not with ==.
#define GCS_RESULTSTR 0x0800
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control or menu id and the high word the notification code. lParam
// is the control's window, or zero when a menu sent the command.
#define WM_COMMAND 0x0111
// The system uses the low four bits of wParam for itself, so mask with 0xFFF0 before comparing
// with an SC_ value. For example, 0xF012 & 0xFFF0 gives 0xF010, which is SC_MOVE.
#define WM_SYSCOMMAND 0x0112
// Delivered at low priority and not accumulated: a busy thread sees one message for several
// elapsed periods. Measure time with a clock instead of counting these.
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
// The seven colour queries run without a gap from 0x0132 to 0x0138, so a range test covers them.
// The answer is a brush for the background, and wParam is the DC whose text colours may be set.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The high word of wParam is a signed distance, so it must be read as a signed 16-bit value.
// lParam holds screen coordinates, unlike the button messages next to it.
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
// Tells a window that it has lost the mouse capture, including through its own ReleaseCapture.
// Drag state is best ended here, because another window can take the capture at any moment.
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_POWERBROADCAST 0x0218
#define WM_DEVICECHANGE 0x0219
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_DROPFILES 0x0233
#define WM_MOUSEHOVER 0x02A1
// Comes after a TrackMouseEvent request with TME_LEAVE and uses that request up. A window that
// wants the next departure too has to ask again when the mouse returns.
#define WM_MOUSELEAVE 0x02A3
#define WM_WTSSESSION_CHANGE 0x02B1
#define WM_DWMCOMPOSITIONCHANGED 0x031E
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// From here to 0x7FFF the numbers belong to the window class. Dialogs already use the first three
// for DM_GETDEFID, DM_SETDEFID and DM_REPOSITION, so a dialog's private messages must start
// higher.
#define WM_USER 0x0400
// Application-wide messages run from here to 0xBFFF. Values from 0xC000 upward are handed out by
// RegisterWindowMessageW.
#define WM_APP 0x8000

// ---- window styles ----
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Both WS_BORDER and WS_DLGFRAME: 0x00800000 | 0x00400000 is 0x00C00000. A window with just a
// border passes a plain & test, so check (style & WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. The dialog meaning applies to
// controls and the button meaning to windows with a caption, so check the kind of window before
// reading either bit.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Zero, so it can't be found with &. A window counts as overlapped when neither WS_POPUP nor
// WS_CHILD is set.
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Works out to 0x00CF0000. The box bits need WS_SYSMENU, and WS_SYSMENU needs WS_CAPTION, to have
// an effect.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

// The WS_EX_ bits form a separate word, passed as exStyle and read back with GWL_EXSTYLE. Their
// values overlap the WS_ set, so the two words must not be mixed.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
// Lets the dialog's tab search go down into this window's children. On a container that holds
// controls, it makes them reachable by GetNextDlgTabItem.
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
// A layered window doesn't become visible until SetLayeredWindowAttributes or UpdateLayeredWindow
// has been called for it.
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOINHERITLAYOUT 0x00100000L
#define WS_EX_LAYOUTRTL 0x00400000L
#define WS_EX_COMPOSITED 0x02000000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Without this class style, the second press of a double click arrives as another ordinary
// button-down message instead of a DBLCLK one.
#define CS_DBLCLKS 0x0008
// Each window of the class keeps one DC of its own, so selected objects and modes persist from one
// GetDC to the next.
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// Dialog styles.
#define DS_ABSALIGN 0x01L
// The DS_ bits lie in the low 16 bits of the style, which are left to the window class. The same
// bits mean something else on other classes: 0x01 on a button is BS_DEFPUSHBUTTON.
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
// Says that font data follows the title in the template. A parser has to check it, since the
// position of the first item depends on whether that data is present.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
// Two bits, 0x40 | 0x08 = 0x48. DS_SETFONT alone also gives a nonzero & result, so compare against
// the full value.
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// ---- GetWindowLong indexes ----
#define GWL_WNDPROC (-4)
// Negative indexes name the system's own fields. Indexes from zero up are byte offsets into the
// cbWndExtra bytes reserved by the class.
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
// Same numbers as the GWL_ names. The width comes from the function: pointers and handles need the
// LongPtr functions, because the plain ones pass a LONG.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
// A dialog procedure returns whether it handled a message, so the message's real result goes in
// this slot before it returns TRUE. A few messages, such as WM_CTLCOLORDLG, take the result
// directly from the return value.
#define DWLP_MSGRESULT 0
// The three slots are byte offsets built on one another. With 8-byte results and pointers they are
// 0, 8 and 16; with 4-byte ones 0, 4 and 8. Use the names, since literal numbers tie code to one
// pointer size.
#define DWLP_DLGPROC (DWLP_MSGRESULT + sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + sizeof(DLGPROC))
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
// Class indexes act on data shared by all windows of the class, so a change made through one
// window affects its siblings. GCLP_WNDPROC reaches windows created afterwards, not those that
// already exist.
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCLP_HICONSM (-34)

// ---- ShowWindow ----
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
// Shows the window without activating it, as SW_SHOWNA does. This one also restores a minimised or
// maximised window to its normal size, while SW_SHOWNA keeps the current state.
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// ---- SetWindowPos ----
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Forces WM_NCCALCSIZE even though the size stays the same. It is needed after changing frame
// styles with SetWindowLongW, whose effect on the frame is otherwise not picked up.
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000
#define HWND_TOP ((HWND)0)
// The HWND_ values are markers and not windows, so they must not reach code that dereferences or
// looks up handles. Their meaning depends on the parameter: zero is HWND_TOP as an insert position
// and HWND_DESKTOP in MapWindowPoints.
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_DESKTOP ((HWND)0)
#define HWND_BROADCAST ((HWND)0xffff)

// The most negative int, -2147483648, reserved as a marker. Check for it before doing arithmetic
// on a position or size, as adding a negative offset would overflow.
#define CW_USEDEFAULT ((int)0x80000000)

// ---- hit codes ----
#define HTERROR (-2)
// Passes the hit on to windows underneath that belong to the same thread. It is negative, so the
// WM_NCHITTEST result must be read as signed.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
// The eight sizing edges and corners are consecutive, 10 to 17, so HTLEFT <= hit and hit <=
// HTBOTTOMRIGHT identifies a sizing border.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
#define HTHELP 21

// WM_MOUSEACTIVATE answers.
#define MA_ACTIVATE 1
// The EAT answers discard the click that caused the question, while the other two let it go
// through. Activation is a separate choice, which gives the four combinations.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_ACTIVATE states.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_NCCALCSIZE answers.
#define WVR_ALIGNTOP 0x0010
// Says that rgrc[1] and rgrc[2] hold matching destination and source rectangles, so existing
// pixels can be kept when the window changes size.
#define WVR_VALIDRECTS 0x0400

// ---- system commands ----
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170
#define SC_CONTEXTHELP 0xF180

// ---- key states and virtual keys ----
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// The button codes refer to physical buttons in GetAsyncKeyState. With swapped buttons, the left
// one still reports VK_LBUTTON there, though its messages are those of the right button.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The ten keypad digits are consecutive, so digit n is VK_NUMPAD0 + n: 7 gives 0x67. The main
// digits and the letters use the ASCII codes of '0' to '9' and 'A' to 'Z'.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function keys are consecutive as well: Fn is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// The sided codes are for the key state functions. WM_KEYDOWN reports VK_SHIFT, VK_CONTROL or
// VK_MENU, whichever side was pressed.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF

// ---- PeekMessage, queue status, waits ----
#define PM_NOREMOVE 0x0000
// Takes the message off the queue. WM_PAINT is an exception: it stays pending until the update
// region has been validated.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
// Comes to 0xBF, while QS_ALLINPUT is 0xFF. The difference is QS_SENDMESSAGE, so a wait with this
// mask isn't woken for a message sent by another thread. QS_ALLPOSTMESSAGE is in neither mask.
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

#define MWMO_WAITALL 0x0001
#define MWMO_ALERTABLE 0x0002
// Makes the wait return for input that an earlier peek saw and left in the queue. Without it just
// newly arrived input counts, and a loop can sleep on top of waiting messages.
#define MWMO_INPUTAVAILABLE 0x0004

#ifndef WAIT_OBJECT_0
// First of a run: success on handle i is WAIT_OBJECT_0 + i. The message waits add one more value,
// so with two handles 0 and 1 are the handles and 2 means input arrived.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#endif

#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002

// Answers of InSendMessageEx, combined as bits. The sender is still blocked when (result &
// (ISMEX_REPLIED | ISMEX_SEND)) == ISMEX_SEND.
#define ISMEX_NOSEND 0x00000000
#define ISMEX_SEND 0x00000001
#define ISMEX_NOTIFY 0x00000002
#define ISMEX_CALLBACK 0x00000004
#define ISMEX_REPLIED 0x00000008

// ---- GetWindow, GetAncestor ----
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6
// The true parent, without owners. GetParent returns the owner for a popup window, so the two can
// differ for the same window.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// ---- painting ----
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// Flags for ScrollWindowEx, despite sharing a prefix with the ShowWindow commands. The values
// collide: 2 is SW_INVALIDATE here and SW_SHOWMINIMIZED there.
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L
#define DCX_LOCKWINDOWUPDATE 0x00000400L
#define DCX_VALIDATE 0x00200000L

// ---- layered windows ----
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
#define ULW_COLORKEY 0x00000001
#define ULW_ALPHA 0x00000002
#define ULW_OPAQUE 0x00000004
#ifndef AC_SRC_OVER
// The test on this one name guards the constants and the structure together. A header that defines
// AC_SRC_OVER earlier must therefore supply AC_SRC_ALPHA and BLENDFUNCTION too.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  // Scales the whole source from 0, invisible, to 255, unchanged. It combines with per-pixel alpha
  // when AlphaFormat is AC_SRC_ALPHA, which expects colours already multiplied by their alpha.
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;
#endif

// ---- mouse tracking ----
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
// Withdraws the requests named by the other flags, so it is combined with TME_HOVER or TME_LEAVE.
// TME_QUERY instead fills the structure with the current tracking state.
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

// ---- system metrics ----
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CMONITORS 80
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
// The virtual screen spans all monitors, and its origin can be negative when one stands left of or
// above the primary. Zero is thus not a lower limit for screen coordinates.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXPADDEDBORDER 92
#define SM_REMOTESESSION 0x1000

#define SPI_GETWORKAREA 0x0030
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETICONTITLELOGFONT 0x001F
#define SPI_GETDRAGFULLWINDOWS 0x0026
#define SPI_GETSCREENREADER 0x0046
#define SPI_GETMOUSEHOVERTIME 0x0066
#define SPI_GETMOUSEHOVERWIDTH 0x0062
#define SPI_GETMOUSEHOVERHEIGHT 0x0064
#define SPI_GETWHEELSCROLLLINES 0x0068
// A marker that SPI_GETWHEELSCROLLLINES can return in place of a line count. Test for it before
// multiplying, and scroll by a page instead.
#define WHEEL_PAGESCROLL 0xFFFFFFFFu
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

// ---- commands, dialogs and controls ----
#define IDOK 1
// IsDialogMessageW turns Escape into a WM_COMMAND with this id. A dialog should handle it even
// when it has no Cancel button.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11
// Shared by controls that are not addressed individually. GetDlgItem can't tell several of them
// apart, so a control that code must reach needs its own id.
#define IDC_STATIC (-1)

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Bytes a class must reserve in cbWndExtra when its windows use DefDlgProcW. With 8-byte pointers
// the DWLP_ slots end at byte 24, which fits; a class's own data starts from this offset.
#define DLGWINDOWEXTRA 30
#define MSGF_DIALOGBOX 0
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// High word of the DM_GETDEFID answer when there is a default button, with its id in the low word.
// The answer is 0 when there is none, so check this word before using the id.
#define DC_HASDEFID 0x534B

// Button messages and notifications the dialog manager uses generically.
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
// The check state occupies the low two bits of BM_GETSTATE, and the pushed and focus bits are
// added to it. A checked, focused button gives 0x0001 | 0x0008 = 0x0009, so mask with 3 before
// comparing.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BS_PUSHBUTTON 0x00000000L
// Button types are numbers and not flags. BS_AUTOCHECKBOX, 3, contains the bit of this one, so
// compare (style & BS_TYPEMASK) with ==.
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
// Zero, so for a click the wParam of WM_COMMAND equals the bare control id.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#define EM_SETSEL 0x00B1

// ---- message boxes ----
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_SERVICE_NOTIFICATION 0x00200000L
// The type word packs several numbers, one per hex digit. MB_YESNO | MB_ICONWARNING |
// MB_DEFBUTTON2 is 0x134: this mask gives 4, MB_ICONMASK 0x30 and MB_DEFMASK 0x100. Testing single
// bits fails, since 0x30 contains both MB_ICONHAND and MB_ICONQUESTION.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// ---- cursors and icons ----
#define IDC_ARROW MAKEINTRESOURCE(32512)
// These are integers dressed as string pointers, to be passed to LoadCursorW with a null instance.
// They must not be read as text.
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
// The same number as IDC_ARROW. Icons and cursors are separate resource types, so the loading
// function decides which is meant.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
#define ICON_SMALL 0
#define ICON_BIG 1

// System colours (GetSysColor indexes).
#define COLOR_SCROLLBAR 0
// A class brush may be given as (HBRUSH)(index + 1). The 1 is added because index 0 is a real
// colour while a null brush means no background: COLOR_WINDOW, 5, is passed as 6.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

// Multimedia timers.
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
// Makes timeKillEvent wait so that no callback runs after it returns. Without it, a callback
// already under way can still touch data that the caller then frees.
#define TIME_KILL_SYNCHRONOUS 0x0100
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define MMSYSERR_NOERROR 0
typedef UINT MMRESULT;
// Runs on a timer thread and not through the message queue, so shared data needs synchronisation.
// dwUser is the value given to timeSetEvent.
typedef void (*LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;

// Message beeps.
#define MB_ICONNONE 0xFFFFFFFFu

// ---- structures ----
typedef struct tagMSG {
  // Null for a message posted to a thread. DispatchMessageW has no window to give such a message
  // to, so the loop must handle it first.
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  // The cursor position in screen coordinates when the message was posted, which may differ from
  // where the cursor is now.
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagWNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  // Zero-initialised bytes added to each window and reached with non-negative indexes. cbClsExtra
  // is instead allocated once for the class.
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
} WNDCLASSW, WNDCLASS, *LPWNDCLASS, *PWNDCLASS;

typedef struct tagWNDCLASSEXW {
  // The caller sets this to sizeof(WNDCLASSEXW) before registering. WNDCLASSW has no such field,
  // so the two layouts can't be cast to one another.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXW, WNDCLASSEX, *LPWNDCLASSEX, *PWNDCLASSEX;

// Passed in lParam of WM_NCCREATE and WM_CREATE. Sizes come before positions and cy before cx, so
// fill it by name and not by the argument order of CreateWindowExW.
typedef struct tagCREATESTRUCTW {
  // The last argument of CreateWindowExW, unchanged. It is the usual way to hand an object to the
  // procedure, which can store it with GWLP_USERDATA.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTW, CREATESTRUCT, *LPCREATESTRUCT;

// WM_WINDOWPOSCHANGING lets the handler edit this before the change is made; in
// WM_WINDOWPOSCHANGED it describes what happened. flags says which fields count: with SWP_NOMOVE
// set, x and y carry no request.
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
  // On entry: the new window, the old window and the old client rectangle. On return the first
  // must hold the new client rectangle. When wParam is FALSE, lParam points to a single RECT and
  // not to this structure.
  RECT rgrc[3];
  PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  // Relative to the monitor and not to the virtual screen, so a window on a second monitor doesn't
  // need that monitor's origin added.
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  // The area to repaint in client coordinates. Drawing through hdc is clipped to the update
  // region, which can be smaller than this bounding rectangle.
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagTRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

typedef struct tagWINDOWPLACEMENT {
  // Set to sizeof(WINDOWPLACEMENT) before either placement call.
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  // In workspace coordinates, which are offset by a taskbar at the top or left, unless the window
  // is a tool window. Give it back to SetWindowPlacement and not to SetWindowPos.
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

typedef struct tagWINDOWINFO {
  DWORD cbSize;
  RECT rcWindow;
  RECT rcClient;
  DWORD dwStyle;
  DWORD dwExStyle;
  DWORD dwWindowStatus;
  UINT cxWindowBorders;
  UINT cyWindowBorders;
  ATOM atomWindowType;
  WORD wCreatorVersion;
} WINDOWINFO, *PWINDOWINFO, *LPWINDOWINFO;

typedef struct tagMONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  // The monitor without taskbars and docked bars. Both rectangles are in virtual-screen
  // coordinates, so left and top needn't be zero.
  RECT rcWork;
  DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

typedef struct tagCOPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  // Readable by the receiver during WM_COPYDATA and no longer, so data to be kept has to be
  // copied. cbData is its size in bytes.
  PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;

// First member of the larger notification structures, so lParam of WM_NOTIFY can be read as this
// first. code, together with the sender, decides which larger type to cast to.
typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

typedef struct tagHELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;

typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

// Dialog templates, in their binary resource layout (2-byte packed words).
#pragma pack(push, 2)
typedef struct {
  // The header is 4 + 4 + 2 + 4 * 2 = 18 bytes. Natural alignment would round it to 20, and
  // whatever is read after it would be two bytes off; the packing of 2 prevents that. Menu, class,
  // title and any font data follow it.
  DWORD style;
  DWORD dwExtendedStyle;
  // Number of item records after the header. They vary in length, so the last can be found just by
  // walking through the earlier ones.
  WORD cdit;
  // Positions and sizes here are dialog units, which depend on the font. MapDialogRect turns them
  // into pixels.
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
// Also 18 bytes, followed by class, text and creation data of variable length. Each record starts
// on a 4-byte boundary, so a reader rounds its position up before taking the next one.
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE, *LPDLGITEMTEMPLATE;
#pragma pack(pop)

typedef void* HDWP;
// Return nonzero to continue and FALSE to stop the enumeration. The LPARAM is the caller's own
// value, passed through.
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
typedef BOOL (*MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);
typedef void (*SENDASYNCPROC)(HWND, UINT, ULONG_PTR, LRESULT);
typedef BOOL (*PROPENUMPROC)(HWND, LPCWSTR, HANDLE);

// Window messages of windows created by this process's dialog manager use the
// predefined class "#32770".
#define WC_DIALOG MAKEINTATOM(0x8002)

extern "C" {

// ---- classes and windows ----
TAVAPI ATOM RegisterClassW(const WNDCLASSW* wc);
TAVAPI ATOM RegisterClassExW(const WNDCLASSEXW* wc);
TAVAPI BOOL UnregisterClassW(LPCWSTR name, HINSTANCE inst);
TAVAPI BOOL GetClassInfoW(HINSTANCE inst, LPCWSTR name, WNDCLASSW* wc);
TAVAPI BOOL GetClassInfoExW(HINSTANCE inst, LPCWSTR name, WNDCLASSEXW* wc);
TAVAPI int GetClassNameW(HWND hwnd, LPWSTR buf, int max);
TAVAPI ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
TAVAPI ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);

// Sends WM_NCCREATE and WM_CREATE before it returns, so the procedure runs before the caller has
// the handle. For a WS_CHILD window, menu is the control id. Returns null on failure.
TAVAPI HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int cx, int cy, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// Must be called on the thread that created the window. Children and owned windows are destroyed
// with it.
TAVAPI BOOL DestroyWindow(HWND hwnd);
TAVAPI BOOL IsWindow(HWND hwnd);
TAVAPI BOOL IsChild(HWND parent, HWND hwnd);
TAVAPI BOOL IsWindowVisible(HWND hwnd);
TAVAPI BOOL IsWindowEnabled(HWND hwnd);
// Returns the previous state the other way round: nonzero means that the window was disabled
// before.
TAVAPI BOOL EnableWindow(HWND hwnd, BOOL enable);
TAVAPI BOOL IsIconic(HWND hwnd);
TAVAPI BOOL IsZoomed(HWND hwnd);
TAVAPI HWND GetParent(HWND hwnd);
TAVAPI HWND SetParent(HWND child, HWND newParent);
TAVAPI HWND GetAncestor(HWND hwnd, UINT flags);
TAVAPI HWND GetWindow(HWND hwnd, UINT cmd);
TAVAPI HWND GetTopWindow(HWND hwnd);
TAVAPI HWND GetNextWindow(HWND hwnd, UINT cmd);
TAVAPI HWND GetDesktopWindow();
TAVAPI HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
TAVAPI HWND FindWindowExW(HWND parent, HWND after, LPCWSTR className, LPCWSTR windowName);
TAVAPI BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
TAVAPI BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
TAVAPI BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
TAVAPI DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

TAVAPI LONG GetWindowLongW(HWND hwnd, int index);
// Returns the old value, which may itself be 0. To tell that from a failure, clear the last error
// beforehand and check it afterwards.
TAVAPI LONG SetWindowLongW(HWND hwnd, int index, LONG value);
TAVAPI LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
TAVAPI LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// The way for a subclass to pass a message to the procedure it replaced. Use it instead of calling
// the saved value directly, since that may be a handle and not a function address.
TAVAPI LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
TAVAPI LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

TAVAPI int GetWindowTextW(HWND hwnd, LPWSTR buf, int max);
TAVAPI int GetWindowTextLengthW(HWND hwnd);
TAVAPI BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
TAVAPI int GetDlgCtrlID(HWND hwnd);
TAVAPI int SetDlgCtrlID(HWND hwnd, int id);

TAVAPI BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
TAVAPI HANDLE GetPropW(HWND hwnd, LPCWSTR name);
// Returns the stored handle without freeing what it refers to. A window's properties should be
// removed before it is gone, WM_NCDESTROY being the last chance.
TAVAPI HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
TAVAPI UINT RegisterWindowMessageW(LPCWSTR name);

TAVAPI HMENU GetMenu(HWND hwnd);
TAVAPI BOOL SetMenu(HWND hwnd, HMENU menu);
TAVAPI HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- messages ----
TAVAPI BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
TAVAPI BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
// Posts WM_CHAR and its relatives for key messages and leaves the original as it is. It has to
// come before DispatchMessageW in the loop for typed text to arrive.
TAVAPI BOOL TranslateMessage(const MSG* msg);
TAVAPI LRESULT DispatchMessageW(const MSG* msg);
TAVAPI BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Modal loops, such as those of message boxes, drop thread messages because no window receives
// them. Post to a window when the message must not be lost.
TAVAPI BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
TAVAPI void PostQuitMessage(int exitCode);
// Returns after the message has been handled. To a window of another thread it blocks until that
// thread processes messages, so two threads sending to each other while holding locks can
// deadlock.
TAVAPI LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
TAVAPI LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                                   PDWORD_PTR result);
TAVAPI BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
TAVAPI BOOL InSendMessage();
TAVAPI DWORD InSendMessageEx(LPVOID reserved);
TAVAPI BOOL ReplyMessage(LRESULT result);
TAVAPI BOOL WaitMessage();
TAVAPI DWORD GetQueueStatus(UINT flags);
TAVAPI BOOL GetInputState();
TAVAPI DWORD GetMessagePos();
TAVAPI LONG GetMessageTime();
TAVAPI LPARAM GetMessageExtraInfo();
TAVAPI DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD wakeMask);
// Takes its options in flags, with MWMO_WAITALL in place of the waitAll argument of the shorter
// form.
TAVAPI DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD wakeMask, DWORD flags);

// ---- timers ----
TAVAPI UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Doesn't remove a WM_TIMER already in the queue, so a handler can still see one after this call.
TAVAPI BOOL KillTimer(HWND hwnd, UINT_PTR id);
TAVAPI MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags);
TAVAPI MMRESULT timeKillEvent(UINT id);
TAVAPI MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size);

// ---- geometry ----
TAVAPI BOOL ShowWindow(HWND hwnd, int cmd);
TAVAPI BOOL ShowWindowAsync(HWND hwnd, int cmd);
TAVAPI BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
TAVAPI BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
TAVAPI HDWP BeginDeferWindowPos(int count);
// Returns the handle to use for the next call, which may differ from the one passed in. On null
// the batch is lost, and EndDeferWindowPos must not be called for it.
TAVAPI HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
TAVAPI BOOL EndDeferWindowPos(HDWP dwp);
TAVAPI BOOL BringWindowToTop(HWND hwnd);
TAVAPI BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// Left and top are zero, so right and bottom are the width and height. GetWindowRect gives screen
// coordinates instead.
TAVAPI BOOL GetClientRect(HWND hwnd, LPRECT rect);
TAVAPI BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO info);
TAVAPI BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
TAVAPI BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
TAVAPI BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
// Grows a wanted client rectangle to the window rectangle around it. Scroll bars and a menu that
// wraps to more lines are not included.
TAVAPI BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
TAVAPI BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
TAVAPI BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
TAVAPI int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
TAVAPI HWND WindowFromPoint(POINT pt);
TAVAPI HWND ChildWindowFromPoint(HWND parent, POINT pt);
TAVAPI HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
TAVAPI HWND RealChildWindowFromPoint(HWND parent, POINT pt);
// Minimises the window; DestroyWindow is the call that ends it.
TAVAPI BOOL CloseWindow(HWND hwnd);
TAVAPI BOOL OpenIcon(HWND hwnd);
TAVAPI int GetSystemMetrics(int index);
TAVAPI BOOL SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni);
TAVAPI DWORD GetSysColor(int index);
// The system owns this brush, so the caller must not delete it.
TAVAPI HBRUSH GetSysColorBrush(int index);
TAVAPI HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
TAVAPI HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
TAVAPI HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
TAVAPI BOOL GetMonitorInfoW(HMONITOR mon, LPMONITORINFO info);
TAVAPI BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);

// Rectangle helpers (SetRect, PtInRect, ...) are the GDI's (win/gdi.h).

// ---- regions and layered windows ----
TAVAPI int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
TAVAPI int GetWindowRgn(HWND hwnd, HRGN rgn);
TAVAPI BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
TAVAPI BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
TAVAPI BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                                BLENDFUNCTION* blend, DWORD flags);

// ---- painting ----
TAVAPI BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
TAVAPI BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
TAVAPI BOOL ValidateRect(HWND hwnd, const RECT* rect);
TAVAPI BOOL ValidateRgn(HWND hwnd, HRGN rgn);
TAVAPI BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
TAVAPI int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
// Sends WM_PAINT straight to the procedure, ahead of queued messages, and does nothing when the
// update region is empty.
TAVAPI BOOL UpdateWindow(HWND hwnd);
TAVAPI BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN rgn, UINT flags);
// Validates the update region, sends WM_ERASEBKGND if needed and hides the caret. Each call needs
// an EndPaint with the same structure, and both belong inside WM_PAINT handling.
TAVAPI HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
TAVAPI BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
TAVAPI HDC GetDC(HWND hwnd);
TAVAPI HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
TAVAPI HDC GetWindowDC(HWND hwnd);
TAVAPI int ReleaseDC(HWND hwnd, HDC hdc);
TAVAPI HWND WindowFromDC(HDC hdc);
TAVAPI BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
TAVAPI int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                          LPRECT updateRect, UINT flags);
TAVAPI BOOL LockWindowUpdate(HWND hwnd);

// ---- the system caret: one per thread, owned by the window that made it ----
TAVAPI BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
TAVAPI BOOL DestroyCaret();
// In the owner's client coordinates; fails when the thread has no caret.
TAVAPI BOOL SetCaretPos(int x, int y);
TAVAPI BOOL GetCaretPos(LPPOINT point);
TAVAPI BOOL ShowCaret(HWND hwnd);
// Hiding adds up: two calls need two of ShowCaret before the caret is visible again.
TAVAPI BOOL HideCaret(HWND hwnd);

// ---- focus, activation, capture, input ----
TAVAPI HWND SetFocus(HWND hwnd);
TAVAPI HWND GetFocus();
TAVAPI HWND SetActiveWindow(HWND hwnd);
TAVAPI HWND GetActiveWindow();
TAVAPI BOOL SetForegroundWindow(HWND hwnd);
TAVAPI HWND GetForegroundWindow();
TAVAPI HWND SetCapture(HWND hwnd);
TAVAPI BOOL ReleaseCapture();
TAVAPI HWND GetCapture();
TAVAPI BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
TAVAPI BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme);
// The state as of the last message this thread took from its queue, which suits message handlers.
// GetAsyncKeyState gives the state now. In both, a negative result means that the key is down.
TAVAPI SHORT GetKeyState(int vk);
TAVAPI SHORT GetAsyncKeyState(int vk);
TAVAPI BOOL GetCursorPos(LPPOINT pt);
TAVAPI BOOL SetCursorPos(int x, int y);
TAVAPI HCURSOR SetCursor(HCURSOR cursor);
TAVAPI HCURSOR GetCursor();
// Moves a display counter and returns its new value. The cursor is visible while that is zero or
// more, so calls have to be balanced.
TAVAPI int ShowCursor(BOOL show);
TAVAPI HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name);
TAVAPI HICON LoadIconW(HINSTANCE inst, LPCWSTR name);
TAVAPI BOOL DestroyIcon(HICON icon);
TAVAPI BOOL DestroyCursor(HCURSOR cursor);
TAVAPI UINT GetDoubleClickTime();
TAVAPI BOOL MessageBeep(UINT type);
TAVAPI BOOL FlashWindow(HWND hwnd, BOOL invert);

// ---- dialogs ----
TAVAPI INT_PTR DialogBoxParamW(HINSTANCE inst, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
TAVAPI INT_PTR DialogBoxIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param);
// Returns at once with a modeless dialog, which relies on the caller's loop to call
// IsDialogMessageW. End it with DestroyWindow; EndDialog is for the modal DialogBox family.
TAVAPI HWND CreateDialogParamW(HINSTANCE inst, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
TAVAPI HWND CreateDialogIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param);
TAVAPI BOOL EndDialog(HWND dlg, INT_PTR result);
TAVAPI LRESULT DefDlgProcW(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Nonzero means that the message has been handled in full, so the loop must not translate or
// dispatch it again.
TAVAPI BOOL IsDialogMessageW(HWND dlg, LPMSG msg);
TAVAPI HWND GetDlgItem(HWND dlg, int id);
TAVAPI UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR buf, int max);
TAVAPI BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text);
// Returns 0 both for the number zero and for text that isn't a number. translated tells the two
// apart.
TAVAPI UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned);
TAVAPI BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
TAVAPI LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
TAVAPI BOOL CheckDlgButton(HWND dlg, int id, UINT check);
TAVAPI UINT IsDlgButtonChecked(HWND dlg, int id);
TAVAPI BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
TAVAPI HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
TAVAPI HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
TAVAPI BOOL MapDialogRect(HWND dlg, LPRECT rect);
TAVAPI LONG GetDialogBaseUnits();
TAVAPI int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
TAVAPI int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD lang);

}  // extern "C"

// The names without the W, as the system's code writes them.
#define RegisterClass RegisterClassW
// Object-like macros replace the bare word wherever it appears, including member functions of the
// same name in code that includes this header.
#define RegisterClassEx RegisterClassExW
#define UnregisterClass UnregisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassInfoEx GetClassInfoExW
#define GetClassName GetClassNameW
#define GetClassLongPtr GetClassLongPtrW
#define SetClassLongPtr SetClassLongPtrW
#define CreateWindowEx CreateWindowExW
// A macro and not a function, so it has no address to take. It fills in 0 for the extended style,
// and CreateWindow expands to it in turn.
#define CreateWindowW(cls, name, style, x, y, cx, cy, parent, menu, inst, param) \
  CreateWindowExW(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param)
#define CreateWindow CreateWindowW
#define FindWindow FindWindowW
#define FindWindowEx FindWindowExW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define CallWindowProc CallWindowProcW
#define DefWindowProc DefWindowProcW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
#define SetWindowText SetWindowTextW
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
#define RegisterWindowMessage RegisterWindowMessageW
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW
#define PostMessage PostMessageW
#define PostThreadMessage PostThreadMessageW
#define SendMessage SendMessageW
#define SendMessageTimeout SendMessageTimeoutW
#define SendNotifyMessage SendNotifyMessageW
#define SystemParametersInfo SystemParametersInfoW
#define GetMonitorInfo GetMonitorInfoW
#define LoadCursor LoadCursorW
#define LoadIcon LoadIconW
#define DialogBoxParam DialogBoxParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define CreateDialogParam CreateDialogParamW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
// Passes 0 as the parameter, which is then the lParam of WM_INITDIALOG. Use DialogBoxParam to hand
// data to the dialog.
#define DialogBox(inst, tmpl, owner, proc) DialogBoxParamW(inst, tmpl, owner, proc, 0)
#define CreateDialog(inst, tmpl, owner, proc) CreateDialogParamW(inst, tmpl, owner, proc, 0)
#define DefDlgProc DefDlgProcW
#define IsDialogMessage IsDialogMessageW
#define GetDlgItemText GetDlgItemTextW
#define SetDlgItemText SetDlgItemTextW
#define SendDlgItemMessage SendDlgItemMessageW
#define MessageBox MessageBoxW
#define MessageBoxEx MessageBoxExW
