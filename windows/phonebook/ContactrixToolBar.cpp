/*
 * Builds the band's controls, lays them out and turns presses into messages. One index i ties the
 * parts together: the id arrays, the rule table, the button and caption controls and the slot
 * widths are all read at the same position, so a button has to be added or moved in all of them.
 * OnCreate makes the controls with empty rectangles and OnSize places them afterwards. The search
 * box, its drawing and its key handling go through the windowparts helpers.
 */
#include "ContactrixToolBar.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PhoneBookRules.h"
#include "WindowParts.h"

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
// Row i belongs to kButtonIds[i]. The last column is the message that OnCommand sends to the
// parent for that button.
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
  windowparts::MakeBandFonts(m_boxFont, m_captionFont);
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
  windowparts::CreateSearchBox(*this, m_box, IDC_SEARCH_BOX, m_label, IDC_SEARCH_LABEL, m_boxFont, m_captionFont,
                               0xFBDED9);
  return 0;
}

BOOL CContactrixToolBar::OnEraseBkgnd(CDC* pDC) {
  windowparts::PaintBand(*this, pDC, m_left, m_middle, m_right);
  return TRUE;
}

void CContactrixToolBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The search box is created after the buttons and captions, so its handle shows that those
  // exist. An earlier size message is ignored.
  if (!m_box.GetSafeHwnd()) return;
  const int lang = CGlobalFunction::GetLanguageResouceID();
  const int top = m_buttons[0].GetButtonSize().cy + 5;
  int x = 5;
  for (int i = 0; i < kButtons; ++i) {
    const int W = contactrix::ToolBarSlotWidth(lang, i, m_captions[i].GetTextPixelSize().cx);
    m_slotWidth[i] = W;
    const CSize b = m_buttons[i].GetButtonSize();
    // Centres the button in its slot. With x = 5, a slot of 60 and a button 40 wide it lands at
    // 15, and the next slot starts at 70.
    m_buttons[i].SetWindowPos(nullptr, x + (W - b.cx) / 2, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_captions[i].SetWindowPos(nullptr, x, top, W, 18, SWP_NOZORDER);
    x += W + 5;
  }
  windowparts::PlaceSearch(cx, cy, m_btnSearch, m_box, m_label);
}

BOOL CContactrixToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  for (int i = 0; i < kButtons; ++i) {
    if (id != kButtonIds[i]) continue;
    // The parent's handler has finished when SendMessage returns. The press counts as handled even
    // without a parent.
    if (CWnd* parent = GetParent()) parent->SendMessage(kRules[i].message, 0, 0);
    return TRUE;
  }
  if (id == IDC_SEARCH_BUTTON) {
    windowparts::SearchButtonClicked(*this, m_box);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CContactrixToolBar::PreTranslateMessage(MSG* pMsg) {
  if (windowparts::SearchOnEnter(*this, m_box, pMsg)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}
