#include "ContactrixToolBar.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PhoneBookRules.h"
#include "RoutelayAdapter.h"
#include "drawing/MemDCEx.h"

IMPLEMENT_DYNAMIC(CContactrixToolBar, CWnd)

BEGIN_MESSAGE_MAP(CContactrixToolBar, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

const UINT CContactrixToolBar::kButtonIds[kButtons] = {5022, 5025, 5023, 5053, 5054, 5224};
const UINT CContactrixToolBar::kCaptionIds[kButtons] = {5057, 5058, 5059, 5060, 5061, 5225};

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

struct ButtonRule {
  UINT bitmap, tip, caption, message;
};
const ButtonRule kRules[CContactrixToolBar::kButtons] = {
    {11085, 172, 214, WM_ADD_NEW_PB_ITEM}, {11084, 173, 215, WM_PB_SEND_MESSAGE},
    {11086, 174, 216, WM_START_DATA_CHATTING}, {11134, 209, 217, WM_PB_EXPORT_CSV},
    {11133, 210, 218, WM_PB_IMPORT_CSV}, {11286, 618, 619, WM_PB_OUTLOOK_SYNC}};

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

CContactrixToolBar::CContactrixToolBar() {
  m_left.LoadBitmap(11081);
  m_middle.LoadBitmap(11080);
  m_right.LoadBitmap(11082);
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

CContactrixToolBar::~CContactrixToolBar() = default;

int CContactrixToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  for (int i = 0; i < kButtons; ++i) {
    m_buttons[i].Create(u"", 0x5000000B, none, this, kButtonIds[i]);
    m_buttons[i].LoadBitmapW(kRules[i].bitmap, kMagenta);
    m_buttons[i].SetToolTipText(Text(kRules[i].tip), TRUE);
  }
  m_btnSearch.Create(u"", 0x5000000B, none, this, IDC_SEARCH_BUTTON);
  m_btnSearch.DisableModeCanBeDescribed();  // the strip has a disabled image
  m_btnSearch.LoadBitmapW(11083, kMagenta);
  for (int i = 0; i < kButtons; ++i) {
    m_captions[i].Create(u"", 0x50000000, none, this, kCaptionIds[i]);
    m_captions[i].SetColor(0xFBDED9, (COLORREF)-1);
    m_captions[i].SetFont(m_captionFont);
    m_captions[i].SetString(Text(kRules[i].caption), ALIGN_POS_CENTER);
  }
  m_box.Create(0x50800000, none, this, IDC_SEARCH_BOX);
  m_box.SetNumberOnly(0);
  m_box.SendMessage(WM_SETFONT, (WPARAM)m_boxFont.GetSafeHandle(), TRUE);
  m_label.Create(u"", 0x50000000, none, this, IDC_SEARCH_LABEL);
  m_label.SetColor(0xFBDED9, (COLORREF)-1);
  m_label.SetFont(m_captionFont);
  m_label.SetString(Text(559), ALIGN_POS_LEFT);
  return 0;
}

BOOL CContactrixToolBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(pDC, &rc);
  const int lw = m_left.GetSize().cx, mw = m_middle.GetSize().cx, rw = m_right.GetSize().cx;
  m_left.Paint(&mem, 0, 0);
  if (mw > 0)
    for (int i = 0, n = rc.Width() / mw + 1; i < n; ++i) m_middle.Paint(&mem, lw + i * mw, 0);
  m_right.Paint(&mem, rc.Width() - rw, 0);
  return TRUE;
}

void CContactrixToolBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_box.GetSafeHwnd()) return;
  const int lang = CGlobalFunction::GetLanguageResouceID();
  const int top = m_buttons[0].GetButtonSize().cy + 5;
  int x = 5;
  for (int i = 0; i < kButtons; ++i) {
    const int W = contactrix::ToolBarSlotWidth(lang, i, m_captions[i].GetTextPixelSize().cx);
    m_slotWidth[i] = W;
    const CSize b = m_buttons[i].GetButtonSize();
    m_buttons[i].SetWindowPos(nullptr, x + (W - b.cx) / 2, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_captions[i].SetWindowPos(nullptr, x, top, W, 18, SWP_NOZORDER);
    x += W + 5;
  }
  const CSize s = m_btnSearch.GetButtonSize();
  const int base = cy - s.cy - 4;
  m_btnSearch.SetWindowPos(nullptr, cx - s.cx - 5, base, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_box.SetWindowPos(nullptr, cx - s.cx - 125, base + (s.cy - 20) / 2 + 2, 115, 17, SWP_NOZORDER);
  m_label.SetWindowPos(nullptr, cx - s.cx - 125, base + (s.cy - 20) / 2 - 18, 70, 20, SWP_NOZORDER);
}

void CContactrixToolBar::RequestSearch(const CString& typed) {
  CWnd* parent = GetParent();
  if (typed.IsEmpty()) {
    RoutelayAdapter::MessageBoxWithTimer(parent, Text(272), nullptr, 0x30);
    return;
  }
  if (parent) parent->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)(LPCTSTR)typed, 0);
  m_box.SetFocus();
}

BOOL CContactrixToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  for (int i = 0; i < kButtons; ++i) {
    if (id != kButtonIds[i]) continue;
    if (CWnd* parent = GetParent()) parent->SendMessage(kRules[i].message, 0, 0);
    return TRUE;
  }
  if (id == IDC_SEARCH_BUTTON) {
    CString typed;
    m_box.GetWindowText(typed);
    CString compact = typed;
    compact.Remove(u' ');
    if (compact.IsEmpty()) RequestSearch(CString());
    else RequestSearch(typed);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CContactrixToolBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_box.GetSafeHwnd() && pMsg->wParam == VK_RETURN) {
    CString typed;
    m_box.GetWindowText(typed);
    RequestSearch(typed);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
