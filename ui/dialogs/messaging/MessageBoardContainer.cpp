#include "MessageBoardContainer.h"

#include <toolkit/BufferDC.h>

#include "GlobalFunction.h"
#include "LanguageID.h"
#include "MessageTable.h"

namespace {

constexpr UINT kPageWord = 674;
constexpr COLORREF kEditorBack = RGB(140, 152, 206);
constexpr int kScrollBarFromLines = 6;

bool OnlyBlanksAndBreaks(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] != u' ' && s[i] != u'\r' && s[i] != u'\n') return false;
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CMessageBoardContainer, CWnd)

BEGIN_MESSAGE_MAP(CMessageBoardContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_EN_UPDATE(IDC_EDITOR, &CMessageBoardContainer::OnEditorUpdate)
  ON_MESSAGE(WM_ADD_SYMBOL, &CMessageBoardContainer::OnAddSymbol)
  ON_MESSAGE(WM_MESSAGE_BOARD_SET_FOCUS, &CMessageBoardContainer::OnSetFocusToEditor)
  ON_MESSAGE(WM_CONTENTS_BOARD_RECOUNT, &CMessageBoardContainer::OnRecount)
END_MESSAGE_MAP()

CMessageBoardContainer::CMessageBoardContainer() { m_hEditorBrush = ::CreateSolidBrush(kEditorBack); }

CMessageBoardContainer::~CMessageBoardContainer() {
  if (m_hEditorBrush) ::DeleteObject(m_hEditorBrush);
}

int CMessageBoardContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_background.LoadBitmap(IDB_BOARD);
  m_editor.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_WANTRETURN, CRect(0, 0, 0, 0),
                  this, IDC_EDITOR);
  m_editor.DisableDragAndDrop();
  m_editor.SetFocus();
  if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_KOREAN) {
    // Korean text is written in the native conversion mode from the start.
    if (HIMC himc = ::ImmGetContext(m_editor.GetSafeHwnd())) {
      DWORD conversion = 0, sentence = 0;
      ::ImmGetConversionStatus(himc, &conversion, &sentence);
      if (conversion != IME_CMODE_NATIVE || sentence != IME_SMODE_PLAURALCLAUSE)
        ::ImmSetConversionStatus(himc, IME_CMODE_NATIVE, IME_SMODE_PLAURALCLAUSE);
      ::ImmReleaseContext(m_editor.GetSafeHwnd(), himc);
    }
  }
  m_counter.Create(u"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_COUNTER);
  m_counter.SetColor(RGB(217, 234, 254), RGB(26, 128, 166));
  m_counter.LoadBitmapW(IDB_COUNTER, RGB(255, 0, 255));
  if (!m_strStoredText.IsEmpty()) {
    m_editor.SetWindowText(m_strStoredText);
    RecountText();
  }
  const CSize size = m_background.GetSize();
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateCounter(0);
  m_editor.ShowScrollBar(SB_VERT, FALSE);
  m_bScrollBarShown = FALSE;
  CRect client;
  GetClientRect(&client);
  m_counter.SetWindowPos(nullptr, client.right - 125, client.bottom - 20, 120, 17, SWP_NOZORDER | SWP_NOACTIVATE);
  m_counter.ShowWindow(SW_SHOW);
  return 0;
}

void CMessageBoardContainer::OnSize(UINT nType, int cx, int cy) {
  m_rcEditor = CRect(CPoint((cx - 180) / 2, 20), CSize(180, 100));
  if (m_editor.GetSafeHwnd()) m_editor.MoveWindow(&m_rcEditor);
  CWnd::OnSize(nType, cx, cy);
}

BOOL CMessageBoardContainer::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CXTPBufferDC dc(pDC->GetSafeHdc(), client);
  m_background.Paint(&dc, 0, 0);
  return TRUE;
}

HBRUSH CMessageBoardContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pWnd && pWnd->GetSafeHwnd() == m_editor.GetSafeHwnd()) {
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->SetBkColor(kEditorBack);
    return m_hEditorBrush;
  }
  return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CMessageBoardContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_editor.GetSafeHwnd() && m_bOverLimit) return TRUE;
  // A double click in the editor selects nothing.
  if (pMsg->message == WM_LBUTTONDBLCLK && ::GetDlgCtrlID(pMsg->hwnd) == IDC_EDITOR) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CMessageBoardContainer::OnEditorUpdate() { RecountText(); }

LRESULT CMessageBoardContainer::OnRecount(WPARAM, LPARAM) {
  RecountText();
  return 0;
}

LRESULT CMessageBoardContainer::OnAddSymbol(WPARAM wParam, LPARAM) {
  auto* text = reinterpret_cast<const WCHAR*>(wParam);
  if (!text) return 0;
  CString piece(text);
  if (piece == u"&&") piece = u"&";
  InsertTextAtCaret(piece);
  return 0;
}

LRESULT CMessageBoardContainer::OnSetFocusToEditor(WPARAM, LPARAM) {
  m_editor.SetFocus();
  const int n = m_editor.GetWindowTextLength();
  m_editor.SendMessage(EM_SETSEL, n, n);
  m_editor.SendMessage(EM_SCROLLCARET, 0, 0);
  ApplyScrollBarRule();
  return 0;
}

void CMessageBoardContainer::RecountText() {
  if (!m_editor.GetSafeHwnd() || m_bRecounting) return;
  m_bRecounting = true;  // putting a cut text back fires another update
  CString text;
  m_editor.GetWindowText(text);
  smslength::Count c = smslength::Measure(text);
  m_bGsm = c.gsm;
  m_nLimit = (UINT)c.limit;
  m_editor.SetMaxLength(m_nLimit);
  if (c.fits) {
    m_editor.SendMessage(EM_LIMITTEXT, 2 * m_nLimit, 0);
  } else {
    const int keep = smslength::FittingPrefix(text);
    m_editor.SetWindowText(text.Left(keep));
    m_editor.SendMessage(EM_LIMITTEXT, (WPARAM)keep, 0);
    m_editor.SendMessage(EM_SETSEL, keep, keep);
    m_editor.SendMessage(EM_SCROLLCARET, 0, 0);
    m_editor.GetWindowText(text);
    c = smslength::Measure(text);
    m_bGsm = c.gsm;
    m_nLimit = (UINT)c.limit;
    m_editor.SetMaxLength(m_nLimit);
  }
  UpdateCounter((UINT)std::min(c.count, (int)m_nLimit));
  ApplyScrollBarRule();
  m_bRecounting = false;
}

void CMessageBoardContainer::ApplyScrollBarRule() {
  const bool many = m_editor.GetLineCount() >= kScrollBarFromLines;
  if (many == (m_bScrollBarShown != FALSE)) return;
  m_editor.ShowScrollBar(SB_VERT, many);
  m_bScrollBarShown = many;
}

void CMessageBoardContainer::UpdateCounter(UINT nCount) {
  const CString text =
      smslength::CounterText(m_bGsm, nCount, CGlobalFunction::GetStringFromResource(kPageWord), m_bOverLimit);
  m_nLastCount = nCount;
  if (!m_counter.GetSafeHwnd()) return;
  m_counter.SetString(text, ALIGN_POS_RIGHT);
  m_counter.Invalidate();
}

CString CMessageBoardContainer::GetCounterText() const {
  CString s;
  m_counter.GetString(s);
  return s;
}

void CMessageBoardContainer::InsertTextAtCaret(const WCHAR* lpszText) {
  if (!lpszText || !m_editor.GetSafeHwnd()) return;
  m_editor.GetWindowText(m_strStoredText);
  const int room = (int)m_nLimit - (int)m_nLastCount;
  CString piece(lpszText);
  int feeds = 0;
  for (int i = 0; i < piece.GetLength(); ++i)
    if (piece[i] == u'\n') ++feeds;
  const int take = std::min(piece.GetLength() - feeds, room);
  if (take <= 0) return;
  piece = piece.Left(take);
  // The character under the caret; while another window (the symbol
  // picker) has the focus the editor's caret is its selection.
  int at = 0, selEnd = 0;
  m_editor.GetSel(at, selEnd);
  POINT caret{};
  if (::GetFocus() == m_editor.GetSafeHwnd() && ::GetCaretPos(&caret)) at = LOWORD(m_editor.CharFromPos(caret));
  m_editor.SetSel(at, at, FALSE);
  m_editor.ReplaceSel(piece, TRUE);
  RecountText();
  const int end = std::min(at + piece.GetLength(), m_editor.GetWindowTextLength());
  m_editor.SetSel(end, end, FALSE);
  m_editor.SetFocus();
  m_editor.UpdateWindow();
}

void CMessageBoardContainer::SetMessageText(const WCHAR* lpszText) {
  CString text(lpszText ? lpszText : u"");
  text.Replace(u"\r\n", u"\n");
  text.Replace(u"\n", u"\r\n");
  m_strStoredText = text;
  if (!m_editor.GetSafeHwnd()) return;
  m_editor.SetWindowText(OnlyBlanksAndBreaks(text) ? CString() : text);
  RecountText();
}
