/*
 * Creates the band's controls without a size and places them when the band is sized, because the
 * column widths depend on the interface language and on the caption texts set at creation. The
 * constructor prepares the bitmaps and fonts that creation and painting use later. Clicks on the
 * two left buttons go to the parent as messages, while the search button and Enter pass through
 * windowparts, which reads the box and asks the parent to search.
 */
#include "SmsdeskToolBar.h"

#include <tuple>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "SmsdeskRules.h"
#include "WindowParts.h"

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

// The fonts have to be ready before OnCreate hands them to the controls. The search box works with
// the handle of m_boxFont, so that member must live as long as the box.
CSmsdeskToolBar::CSmsdeskToolBar() {
  m_left.LoadBitmap(11088);
  m_tile.LoadBitmap(11087);
  m_right.LoadBitmap(11089);
  windowparts::MakeBandFonts(m_boxFont, m_captionFont);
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
  // The tuples hold pointers, so the loop sets up the member controls themselves.
  for (auto [cap, id, text] : {std::tuple{&m_capNew, (UINT)IDC_NEW_CAPTION, 212u},
                               std::tuple{&m_capSpam, (UINT)IDC_SPAM_CAPTION, 213u}}) {
    cap->Create(u"", 0x50000000, none, this, id);
    cap->SetColor(kCaption, (COLORREF)-1);
    cap->SetFont(m_captionFont);
    cap->SetString(Text(text), ALIGN_POS_CENTER);
  }
  m_btnSearch.Create(u"", 0x5000000B, none, this, IDC_SEARCH_BUTTON);
  m_btnSearch.LoadBitmapW(11083, kMagenta);
  windowparts::CreateSearchBox(*this, m_box, IDC_SEARCH_BOX, m_label, IDC_SEARCH_LABEL, m_boxFont, m_captionFont,
                               kCaption);
  return 0;
}

// TRUE tells Windows that the background is done, so it is not erased again over the band.
BOOL CSmsdeskToolBar::OnEraseBkgnd(CDC* pDC) {
  windowparts::PaintBand(*this, pDC, m_left, m_tile, m_right);
  return TRUE;
}

void CSmsdeskToolBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the window is still being created. The box is created after the
  // buttons and captions, so its handle shows that they exist.
  if (!m_box.GetSafeHwnd()) return;
  const int lang = CGlobalFunction::GetLanguageResouceID();
  const int W1 = smsdesk::CaptionWidth(lang, 0, m_capNew.GetTextPixelSize().cx);
  const int W2 = smsdesk::CaptionWidth(lang, 1, m_capSpam.GetTextPixelSize().cx);
  // Kept for callers of CaptionWidth(), which reads the widths of the last layout.
  m_width[0] = W1;
  m_width[1] = W2;
  const CSize b1 = m_btnNew.GetButtonSize(), b2 = m_btnSpam.GetButtonSize();
  // Each button is centred over its caption's column, and the second column starts where the first
  // ends. With columns of 80 and 100 and buttons 40 wide, the left edges are (80 - 40) / 2 + 5 =
  // 25 and (100 - 40) / 2 + 80 + 5 = 115.
  m_btnNew.SetWindowPos(nullptr, (W1 - b1.cx) / 2 + 5, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnSpam.SetWindowPos(nullptr, (W2 - b2.cx) / 2 + W1 + 5, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_capNew.SetWindowPos(nullptr, 5, b1.cy + 5, W1, 18, SWP_NOZORDER);
  m_capSpam.SetWindowPos(nullptr, W1 + 5, b1.cy + 5, W2, 18, SWP_NOZORDER);
  windowparts::PlaceSearch(cx, cy, m_btnSearch, m_box, m_label);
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
    case IDC_SEARCH_BUTTON:
      windowparts::SearchButtonClicked(*this, m_box);
      return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

// Enter is caught before it is dispatched; TRUE keeps the key from reaching the edit control.
BOOL CSmsdeskToolBar::PreTranslateMessage(MSG* pMsg) {
  if (windowparts::SearchOnEnter(*this, m_box, pMsg)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}
