#include "controls/ContentsBoard.h"

#include "controls/EditInput.h"
#include "GlobalFunction.h"

#ifndef WM_IME_CHAR
#define WM_IME_CHAR 0x0286
#endif

IMPLEMENT_DYNAMIC(CContentsBoard, CEdit)

BEGIN_MESSAGE_MAP(CContentsBoard, CEdit)
ON_WM_CREATE()
ON_WM_CONTEXTMENU()
ON_CONTROL_REFLECT(EN_SETFOCUS, &CContentsBoard::OnSetFocusReflect)
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CContentsBoard::CContentsBoard() = default;
CContentsBoard::~CContentsBoard() = default;

int CContentsBoard::CountedLength(const CString& text) {
  int n = text.GetLength();
  for (int i = 0; i + 1 < text.GetLength(); ++i)
    if (text[i] == u'\r' && text[i + 1] == u'\n') --n;
  return n;
}

int CContentsBoard::IsWordHyper(const CString& word) {
  if (word.IsEmpty()) return 0;
  WCHAR c = word[0];
  if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') return 0;
  CString lower = word.Left(7);
  lower.MakeLower();
  return (lower == u"http://" || lower == u"mailto:") ? 1 : 0;
}

void CContentsBoard::Notify(UINT message) {
  CWnd* parent = GetParent();
  if (parent) parent->SendMessage(message, 0, 0);
}

int CContentsBoard::OnCreate(LPCREATESTRUCT cs) {
  if (CEdit::OnCreate(cs) == -1) return -1;
  // Loads the theme library when there is one and turns the board's visual style off.
  CGlobalFunction::SetDefaultThemeing(m_hWnd);
  return 0;
}

void CContentsBoard::DecideAccept(UINT key) {
  CString text;
  GetWindowText(text);
  if (CountedLength(text) < (int)m_maxLength) {
    m_accept = 1;
    return;
  }
  int start = 0, end = 0;
  GetSel(start, end);
  bool editing = key == VK_BACK || key == VK_CLEAR || key == 0x15 || key == 0x17 || key == 0x18 || key == 0x19;
  m_accept = (editing || start != end) ? 1 : 0;
}

BOOL CContentsBoard::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    DecideAccept((UINT)msg->wParam);
    if (msg->wParam == 'V' && (::GetKeyState(VK_CONTROL) & 0x8000)) Notify(WM_CONTENTS_BOARD_RECOUNT);
  }
  return CEdit::PreTranslateMessage(msg);
}

// Pastes what fits under the cap: a paste must not push the text past it.
void CContentsBoard::PasteCapped() {
  if (GetStyle() & ES_READONLY) return;
  CString clip;
  if (!editinput::ReadClipboardText(m_hWnd, clip) || clip.IsEmpty()) return;
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  int kept = CountedLength(text.Left(start) + text.Mid(end));
  int room = (int)m_maxLength - kept;
  if (room <= 0) return;
  int take = 0, counted = 0;
  while (take < clip.GetLength() && counted < room) {
    take += (clip[take] == u'\r' && take + 1 < clip.GetLength() && clip[take + 1] == u'\n') ? 2 : 1;
    ++counted;
  }
  ReplaceSel(clip.Left(take), TRUE);
}

LRESULT CContentsBoard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PASTE) {
    PasteCapped();
    return 0;
  }
  if (message == WM_IME_CHAR) {
    // Input-method characters obey the cap as typed ones do.
    DecideAccept(0);
    if (!m_accept) {
      m_accept = 1;
      return 0;
    }
  }
  if (message == WM_IME_COMPOSITION) {
    CString text;
    GetWindowText(text);
    if (CountedLength(text) >= (int)m_maxLength - 1) {
      SetLimitText((UINT)text.GetLength());
      if (lParam == 8) {
        UpdateWindow();
        return -1;
      }
    }
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

void CContentsBoard::OnContextMenu(CWnd*, CPoint) { Notify(WM_CONTENTS_BOARD_CONTEXT_MENU); }

void CContentsBoard::OnSetFocusReflect() {
  if (m_reportFocus) Notify(WM_CONTENTS_BOARD_FOCUSED);
}

void CContentsBoard::OnRButtonDown(UINT flags, CPoint point) {
  Notify(WM_CONTENTS_BOARD_RBUTTON_DOWN);
  CEdit::OnRButtonDown(flags, point);
}

void CContentsBoard::OnLButtonDblClk(UINT, CPoint) { Notify(WM_CONTENTS_BOARD_DBLCLK); }

void CContentsBoard::OnMouseMove(UINT flags, CPoint point) {
  if ((flags & MK_LBUTTON) && m_dragEnabled) {
    Notify(WM_CONTENTS_BOARD_START_DRAG);
    return;
  }
  CEdit::OnMouseMove(flags, point);
}

void CContentsBoard::OnLButtonUp(UINT flags, CPoint point) {
  Notify(WM_CONTENTS_BOARD_LBUTTON_UP);
  CEdit::OnLButtonUp(flags, point);
}

void CContentsBoard::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (m_accept) CEdit::OnChar(ch, repeat, flags);
  m_accept = 1;
}

void CContentsBoard::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN || key == VK_ESCAPE) return;
  CEdit::OnKeyDown(key, repeat, flags);
}
