#include "MessagePreviewItem.h"

#include <toolkit/BufferDC.h>

#include "DragDropText.h"
#include "GlobalFunction.h"
#include "MessageListControl.h"
#include "MessageTable.h"

IMPLEMENT_DYNAMIC(CMessagePreviewItem, CWnd)

BEGIN_MESSAGE_MAP(CMessagePreviewItem, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_CONTENTS_BOARD_CONTEXT_MENU, &CMessagePreviewItem::OnBoardContextMenu)
  ON_MESSAGE(WM_CONTENTS_BOARD_RBUTTON_DOWN, &CMessagePreviewItem::OnBoardRButtonDown)
  ON_MESSAGE(WM_CONTENTS_BOARD_DBLCLK, &CMessagePreviewItem::OnBoardDblClk)
  ON_MESSAGE(WM_CONTENTS_BOARD_START_DRAG, &CMessagePreviewItem::OnBoardStartDrag)
  ON_MESSAGE(WM_CONTENTS_BOARD_FOCUSED, &CMessagePreviewItem::OnBoardFocused)
  ON_MESSAGE(WM_CONTENTS_BOARD_LBUTTON_UP, &CMessagePreviewItem::OnBoardLButtonUp)
END_MESSAGE_MAP()

namespace {

const COLORREF kLine = RGB(0x52, 0x52, 0x52), kMarkedLine = RGB(0x61, 0x59, 0xA4);  // 0xA45961
const COLORREF kBoardText = RGB(0x38, 0x4E, 0x59), kBoardBack = RGB(0xA3, 0xD4, 0xE2);  // 0x594E38, 0xE2D4A3

bool Ctrl() { return ::GetKeyState(VK_CONTROL) < 0; }
bool Shift() { return ::GetKeyState(VK_SHIFT) < 0; }

}  // namespace

CMessagePreviewItem::CMessagePreviewItem() { m_hBoardBrush = ::CreateSolidBrush(kBoardBack); }

CMessagePreviewItem::~CMessagePreviewItem() {
  if (GetSafeHwnd()) DestroyWindow();
  if (m_hBoardBrush) ::DeleteObject(m_hBoardBrush);
}

void CMessagePreviewItem::SetBackGroupndImage(CContourBitmap* pNormal, CContourBitmap* pSelected, CImageList* pIcons) {
  m_pNormal = pNormal;
  m_pSelected = pSelected;
  m_pIcons = pIcons;
  if (pNormal) {
    CSize s = pNormal->GetSize();
    m_nWidth = s.cx;
    m_nHeight = s.cy;
  }
}

int CMessagePreviewItem::IconOf(const CMessageItem& msg) {
  bool sim = msg.GetStoragePosition() == STORAGE_POSITION_USIM;
  int where = (int)msg.GetMessageStoredPosition();
  switch (msg.GetMessageType()) {
    case MESSAGE_TYPE_SENT:
      if (where == MESSAGE_STORED_POSITION_DRAFTS) return 7;
      if (where == MESSAGE_STORED_POSITION_TRASH) return 9;
      return sim ? 3 : 1;
    case MESSAGE_TYPE_RECEIVED:
      if (where == MESSAGE_STORED_POSITION_SPAM) return 6;
      if (where == MESSAGE_STORED_POSITION_RESERVED) return 8;
      if (where == MESSAGE_STORED_POSITION_TRASH) return 9;
      if (!msg.GetReadOrNotStatus()) return 4;
      return sim ? 2 : 0;
    case MESSAGE_TYPE_DRAFT: return 7;
    default: return -1;
  }
}

int CMessagePreviewItem::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_board.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(0, 0, 10, 10),
                 this, kBoardBaseId + m_nIdentifier);
  m_board.SendMessage(EM_SETREADONLY, TRUE, 0);
  m_board.SetFocus();
  LOGFONTW lf{};
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  struct Line {
    CStaticEx* s;
    UINT id;
    int height;
    bool bold;
  } lines[] = {{&m_title, kTitleId, 12, true}, {&m_party, kPartyId, 12, false}, {&m_date, kDateId, 11, false}};
  for (const Line& l : lines) {
    l.s->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, l.id);
    l.s->SetColor(kLine, RGB(255, 255, 255));
    lf.lfHeight = l.height;
    lf.lfWeight = l.bold ? FW_BOLD : FW_NORMAL;
    l.s->SetFont(lf);
    if (l.bold) l.s->SetBoldFont(l.height);
  }
  SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowBoardScrollBar(FALSE);
  return 0;
}

void CMessagePreviewItem::ShowBoardScrollBar(BOOL show) {
  m_bBoardScrollBar = show;
  if (m_board.GetSafeHwnd()) m_board.ShowScrollBar(SB_VERT, show);
  CRect client;
  GetClientRect(&client);
  OnSize(0, client.Width(), client.Height());
}

void CMessagePreviewItem::OnSize(UINT nType, int cx, int cy) {
  if (nType) CWnd::OnSize(nType, cx, cy);
  if (!m_board.GetSafeHwnd()) return;
  m_board.MoveWindow((cx - 120) / 2 + 2, 24, m_bBoardScrollBar ? 124 : 116, 90);
  m_title.MoveWindow(4, 129, 127, 13);
  m_party.MoveWindow(4, 146, 127, 13);
  m_date.MoveWindow(4, 162, 127, 13);
}

BOOL CMessagePreviewItem::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CXTPBufferDC dc(pDC->GetSafeHdc(), client);
  CContourBitmap* back = IsMarked() ? m_pSelected : m_pNormal;
  if (back) back->Paint(&dc, 0, 0);
  int icon = IconOf(m_message);
  if (m_pIcons && icon >= 0)
    m_pIcons->DrawEx(&dc, icon, CPoint(9, 2), CSize(18, 22), CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  return TRUE;
}

void CMessagePreviewItem::OnPaint() {
  CPaintDC dc(this);
  COLORREF c = IsMarked() ? kMarkedLine : kLine;
  for (CStaticEx* s : {&m_title, &m_party, &m_date}) {
    s->SetColor(c, RGB(255, 255, 255));
    s->Invalidate();
  }
}

HBRUSH CMessagePreviewItem::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pWnd && pWnd->GetSafeHwnd() == m_board.GetSafeHwnd()) {
    pDC->SetTextColor(kBoardText);
    pDC->SetBkColor(kBoardBack);
    return m_hBoardBrush;
  }
  return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CMessagePreviewItem::SetMsgItemData(CMessageItem& msg, DWORD nFolderId, CString strParty) {
  m_message = msg;
  m_nFolderId = nFolderId;
  CString text = msg.GetMainMessage();
  text.Replace(u"\r\n", u"\n");
  text.Replace(u"\n", u"\r\n");
  if (!text.IsEmpty() && m_board.GetSafeHwnd()) {
    m_board.SetWindowText(text);
    ShowBoardScrollBar(m_board.GetLineCount() >= 6);
  }
  auto Text = [](UINT id) { return CGlobalFunction::GetStringFromResource(id); };
  CString party;
  switch (msg.GetMessageType()) {
    case MESSAGE_TYPE_SENT:
      m_title.SetString(msg.GetMessageStoredPosition() == MESSAGE_STORED_POSITION_DRAFTS ? Text(275) : Text(195));
      party.Format(u"%s:%s", (LPCTSTR)Text(193), (LPCTSTR)strParty);
      m_party.SetString(party);
      break;
    case MESSAGE_TYPE_RECEIVED:
      if (msg.GetMessageStoredPosition() == MESSAGE_STORED_POSITION_SPAM) m_title.SetString(Text(276));
      else if (msg.GetDuplicateRecvMsg()) m_title.SetString(Text(295));
      else m_title.SetString(Text(194));
      party.Format(u"%s:%s", (LPCTSTR)Text(196), (LPCTSTR)strParty);
      m_party.SetString(party);
      break;
    default: break;
  }
  m_date.SetString(CMessageListControl::DateTextOf(msg));
  Invalidate();
}

void CMessagePreviewItem::SetSelectedOff(int selected) {
  if (m_bSelected == selected) return;
  m_bSelected = selected;
  if (GetSafeHwnd()) Invalidate();
}

void CMessagePreviewItem::SetCheckOff(int checked) {
  if (m_bChecked == checked) return;
  m_bChecked = checked;
  if (GetSafeHwnd()) Invalidate();
}

int CMessagePreviewItem::SetFocusLastSelected() {
  m_bSelected = TRUE;
  if (Ctrl()) m_bChecked = FALSE;
  Invalidate();
  return 0;
}

void CMessagePreviewItem::SetTargetItemSelected(CMessageItem& msg) {
  if (!(msg == m_message)) return;
  MakeCurrent();
  SetFocus();
}

LRESULT CMessagePreviewItem::ToList(UINT msg, WPARAM w, LPARAM l) {
  CWnd* list = GetParent();
  return list ? list->SendMessage(msg, w, l) : 0;
}

void CMessagePreviewItem::MakeCurrent() {
  m_bSelected = TRUE;
  if (!m_bChecked) ToList(WM_PREVIEW_ITEM_CHECK_OFF_OTHERS, (WPARAM)m_nIdentifier, 0);
  Invalidate();
}

void CMessagePreviewItem::ReportSelection(bool shift) {
  if (shift) {
    ToList(WM_PREVIEW_ITEM_SELECTED, (WPARAM)&m_message, (LPARAM)m_nIdentifier);
  } else {
    ToList(WM_PREVIEW_ITEM_ANCHOR, (WPARAM)m_nIdentifier, 0);
    ToList(WM_PREVIEW_ITEM_SELECTED, (WPARAM)&m_message, (LPARAM)-1);
  }
}

void CMessagePreviewItem::OnLButtonDown(UINT nFlags, CPoint point) {
  bool ctrl = Ctrl(), shift = Shift();
  if (!ctrl && !shift) MakeCurrent();
  ReportSelection(shift);
  Invalidate();
}

void CMessagePreviewItem::LeftButtonUp() {
  bool ctrl = Ctrl(), shift = Shift();
  if (shift) return;
  if (m_bChecked) {
    if (!ctrl) {
      m_bChecked = FALSE;
      m_bSelected = TRUE;
      ToList(WM_PREVIEW_ITEM_CHECK_OFF_OTHERS, (WPARAM)m_nIdentifier, 0);
    } else {
      ToList(WM_PREVIEW_ITEM_SELECTED, (WPARAM)&m_message, (LPARAM)-1);
      m_bChecked = m_bSelected = FALSE;
    }
  } else if (!ctrl) {
    m_bSelected = TRUE;
    m_bChecked = FALSE;
    ToList(WM_PREVIEW_ITEM_CHECK_OFF_OTHERS, (WPARAM)m_nIdentifier, 0);
  } else if (m_bSelected) {
    m_bSelected = m_bChecked = FALSE;
  } else {
    m_bSelected = m_bChecked = TRUE;
  }
  Invalidate();
  SetFocus();
  ToList(WM_PREVIEW_ITEM_SELECTED, (WPARAM)&m_message, (LPARAM)-1);
}

void CMessagePreviewItem::OnLButtonUp(UINT, CPoint) { LeftButtonUp(); }

void CMessagePreviewItem::RightButtonDown() {
  MakeCurrent();
  ToList(WM_PREVIEW_ITEM_SELECTED, (WPARAM)&m_message, (LPARAM)-1);
}

void CMessagePreviewItem::OnRButtonDown(UINT, CPoint) {
  if (!Ctrl() && !Shift()) RightButtonDown();
}

void CMessagePreviewItem::OnLButtonDblClk(UINT, CPoint) { ToList(WM_PREVIEW_ITEM_DBLCLK, (WPARAM)&m_message, 0); }

void CMessagePreviewItem::OnMouseMove(UINT nFlags, CPoint point) { CWnd::OnMouseMove(nFlags, point); }

void CMessagePreviewItem::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (!Ctrl()) {
    m_bSelected = m_bChecked ? TRUE : FALSE;
    m_bChecked = FALSE;
  }
  ToList(WM_PREVIEW_ITEM_FOCUS_LEFT, 0, 0);
  Invalidate();
}

LRESULT CMessagePreviewItem::OnBoardContextMenu(WPARAM, LPARAM) { return ToList(WM_PREVIEW_ITEM_CONTEXT_MENU, 0, 0); }

LRESULT CMessagePreviewItem::OnBoardRButtonDown(WPARAM, LPARAM) {
  if (!Ctrl() && !Shift()) RightButtonDown();
  return 0;
}

LRESULT CMessagePreviewItem::OnBoardDblClk(WPARAM, LPARAM) { return ToList(WM_PREVIEW_ITEM_DBLCLK, (WPARAM)&m_message, 0); }

LRESULT CMessagePreviewItem::OnBoardFocused(WPARAM, LPARAM) {
  bool shift = Shift();
  if (!Ctrl() && !shift) MakeCurrent();
  ReportSelection(shift);
  return 0;
}

LRESULT CMessagePreviewItem::OnBoardLButtonUp(WPARAM, LPARAM) {
  LeftButtonUp();
  return 0;
}

LRESULT CMessagePreviewItem::OnBoardStartDrag(WPARAM, LPARAM) {
  if (!IsMarked()) return 0;
  int where = (int)m_message.GetMessageStoredPosition();
  if (where == MESSAGE_STORED_POSITION_DRAFTS || where == -1) {
    CGlobalFunction::DebugAndLogPrint(u"[SMS][ERROR] Drag reject because Stored position. : %d", where);
    return 0;
  }
  ToList(WM_DRAG_BEGIN, 0, 0);
  listcraft::RunDragWithText(listcraft::kMessageDragMarker, (int)m_nFolderId);
  return 0;
}
