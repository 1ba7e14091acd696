#include "SmsdeskToolBar.h"

#include <tuple>

#include "GlobalFunction.h"
#include "LanguageID.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SmsdeskRules.h"
#include "drawing/MemDCEx.h"

IMPLEMENT_DYNAMIC(CSmsdeskToolBar, CWnd)

BEGIN_MESSAGE_MAP(CSmsdeskToolBar, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCaption = RGB(217, 222, 251);

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

CSmsdeskToolBar::CSmsdeskToolBar() {
  m_left.LoadBitmap(11088);
  m_tile.LoadBitmap(11087);
  m_right.LoadBitmap(11089);
  LOGFONTW box{};
  box.lfHeight = 12;
  lstrcpynW(box.lfFaceName, Text(138), LF_FACESIZE);
  m_boxFont.CreateFontIndirect(&box);
  const int lang = CGlobalFunction::GetLanguageResouceID();
  m_captionFont.lfHeight = (lang == LANGUAGE_ID_GREEK || lang == LANGUAGE_ID_CHINESE_SIMPLIFIED ||
                            lang == LANGUAGE_ID_CHINESE_TRADITIONAL)
                               ? 12
                               : 11;
  lstrcpynW(m_captionFont.lfFaceName, Text(138), LF_FACESIZE);
}

CSmsdeskToolBar::~CSmsdeskToolBar() = default;

int CSmsdeskToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  m_btnNew.Create(u"", 0x5000000B, none, this, IDC_NEW_MESSAGE);
  m_btnNew.LoadBitmapW(11091, kMagenta);
  m_btnNew.SetToolTipText(Text(175), TRUE);
  m_btnSpam.Create(u"", 0x5000000B, none, this, IDC_SPAM);
  m_btnSpam.LoadBitmapW(11090, kMagenta);
  m_btnSpam.SetToolTipText(Text(176), TRUE);
  for (auto [cap, id, text] : {std::tuple{&m_capNew, (UINT)IDC_NEW_CAPTION, 212u},
                               std::tuple{&m_capSpam, (UINT)IDC_SPAM_CAPTION, 213u}}) {
    cap->Create(u"", 0x50000000, none, this, id);
    cap->SetColor(kCaption, (COLORREF)-1);
    cap->SetFont(m_captionFont);
    cap->SetString(Text(text), ALIGN_POS_CENTER);
  }
  m_btnSearch.Create(u"", 0x5000000B, none, this, IDC_SEARCH_BUTTON);
  m_btnSearch.LoadBitmapW(11083, kMagenta);
  m_box.Create(0x50800000, none, this, IDC_SEARCH_BOX);
  m_box.SetNumberOnly(0);
  m_box.SendMessage(WM_SETFONT, (WPARAM)m_boxFont.GetSafeHandle(), TRUE);
  m_label.Create(u"", 0x50000000, none, this, IDC_SEARCH_LABEL);
  m_label.SetColor(kCaption, (COLORREF)-1);
  m_label.SetFont(m_captionFont);
  m_label.SetString(Text(559), ALIGN_POS_LEFT);
  return 0;
}

BOOL CSmsdeskToolBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(pDC, &rc);
  const int lw = m_left.GetSize().cx, tw = m_tile.GetSize().cx, rw = m_right.GetSize().cx;
  m_left.Paint(&mem, 0, 0);
  if (tw > 0)
    for (int i = 0, n = rc.Width() / tw + 1; i < n; ++i) m_tile.Paint(&mem, lw + i * tw, 0);
  m_right.Paint(&mem, rc.Width() - rw, 0);
  return TRUE;
}

void CSmsdeskToolBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_box.GetSafeHwnd()) return;
  const int lang = CGlobalFunction::GetLanguageResouceID();
  const int W1 = smsdesk::CaptionWidth(lang, 0, m_capNew.GetTextPixelSize().cx);
  const int W2 = smsdesk::CaptionWidth(lang, 1, m_capSpam.GetTextPixelSize().cx);
  m_width[0] = W1;
  m_width[1] = W2;
  const CSize b1 = m_btnNew.GetButtonSize(), b2 = m_btnSpam.GetButtonSize(), b3 = m_btnSearch.GetButtonSize();
  m_btnNew.SetWindowPos(nullptr, (W1 - b1.cx) / 2 + 5, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnSpam.SetWindowPos(nullptr, (W2 - b2.cx) / 2 + W1 + 5, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_capNew.SetWindowPos(nullptr, 5, b1.cy + 5, W1, 18, SWP_NOZORDER);
  m_capSpam.SetWindowPos(nullptr, W1 + 5, b1.cy + 5, W2, 18, SWP_NOZORDER);
  m_btnSearch.SetWindowPos(nullptr, cx - b3.cx - 5, cy - b3.cy - 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const int y = cy - b3.cy - 2 + (b3.cy - 20) / 2;
  m_box.SetWindowPos(nullptr, cx - b3.cx - 125, y, 115, 17, SWP_NOZORDER);
  m_label.SetWindowPos(nullptr, cx - b3.cx - 125, y - 20, 70, 20, SWP_NOZORDER);
}

void CSmsdeskToolBar::RequestSearch(const CString& typed) {
  CWnd* parent = GetParent();
  if (typed.IsEmpty()) {
    RoutelayAdapter::MessageBoxWithTimer(parent, Text(272), nullptr, 0x30);
    return;
  }
  if (parent) parent->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)(LPCTSTR)typed, 0);
  m_box.SetFocus();
}

BOOL CSmsdeskToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  switch (LOWORD(wParam)) {
    case IDC_NEW_MESSAGE:
      if (parent) parent->SendMessage(WM_MSG_WRITE_NEW, 0, 0);
      return TRUE;
    case IDC_SPAM:
      if (parent) parent->SendMessage(WM_MSG_SPAM_SETTINGS, 0, 0);
      return TRUE;
    case IDC_SEARCH_BUTTON: {
      // The button trims every space before it tests the keyword; Enter does not.
      CString typed;
      m_box.GetWindowText(typed);
      CString compact = typed;
      compact.Remove(u' ');
      RequestSearch(compact.IsEmpty() ? CString() : typed);
      return TRUE;
    }
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

BOOL CSmsdeskToolBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_box.GetSafeHwnd() && pMsg->wParam == VK_RETURN) {
    CString typed;
    m_box.GetWindowText(typed);
    RequestSearch(typed);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
