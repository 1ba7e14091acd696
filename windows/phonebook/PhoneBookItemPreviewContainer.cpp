/*
 * Shows one phone-book entry in a pane and lets the user edit it, for PC or SIM storage. The mode
 * in m_eMode decides the layout, the visible rows, the field limits and what is painted. m_origin
 * holds the entry last loaded: SetPhoneBookItem copies it into texts or edit fields,
 * GetCurrentEditingPBItem reads the fields back, and IsModified compares the two. The pane stores
 * no entry itself but asks the parent frame by message to register or modify one. The mode has to
 * be set before an entry is loaded, because loading fills the controls of the mode in force.
 */
#include "PhoneBookItemPreviewContainer.h"

#include <gdiplus.h>

#include "GlobalFunction.h"
#include "LanguageID.h"
#include "MessageTable.h"
#include "drawing/MemDCEx.h"

#include <tuple>
#include <vector>

IMPLEMENT_DYNAMIC(CPhoneBookItemPreviewContainer, CWnd)

BEGIN_MESSAGE_MAP(CPhoneBookItemPreviewContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_CBN_SELCHANGE(CPhoneBookItemPreviewContainer::IDC_STORAGE, &CPhoneBookItemPreviewContainer::OnSelchangeStorage)
  ON_CBN_SELCHANGE(CPhoneBookItemPreviewContainer::IDC_MONTH, &CPhoneBookItemPreviewContainer::OnSelchangeMonth)
  ON_BN_CLICKED(CPhoneBookItemPreviewContainer::IDC_ADD_PHOTO, &CPhoneBookItemPreviewContainer::OnAddPhoto)
  ON_BN_CLICKED(CPhoneBookItemPreviewContainer::IDC_REMOVE_PHOTO, &CPhoneBookItemPreviewContainer::OnRemovePhoto)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kValue = 0x525252;
constexpr COLORREF kLabel = 0x888888;
constexpr COLORREF kTitle = 0xC67900;
constexpr COLORREF kFrame = 0xC2BCB5;
constexpr UINT kPlaceholder = 11202;

// Labels, in id order.
enum { L_NAME, L_CELL, L_OFFICE, L_HOME, L_OTHER, L_FAX, L_EMAIL, L_BIRTH, L_MEMO, L_STORAGE, L_GROUP };
const UINT kLabelText[CPhoneBookItemPreviewContainer::kLabels] = {226, 361, 362, 363, 364, 365,
                                                                 366, 367, 368, 369, 370};
// The icon beside each label (none beside the name).
const UINT kLabelIcon[CPhoneBookItemPreviewContainer::kLabels] = {0,     11204, 11211, 11208, 11205, 11206,
                                                                 11209, 11203, 11210, 11212, 11207};
// Value texts, in id order.
enum { T_NAME, T_CELL, T_OFFICE, T_HOME, T_OTHER, T_FAX, T_EMAIL, T_BIRTH, T_MEMO };

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

CString WithoutHyphens(CString s) {
  s.Remove(u'-');
  return s;
}

// A negative width or height leaves the window's size alone. The combo boxes are placed this way,
// so they keep the drop-down height they were created with.
void Place(CWnd& w, int x, int y, int cx = -1, int cy = -1) {
  if (!w.GetSafeHwnd()) return;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (cx < 0 || cy < 0) flags |= SWP_NOSIZE;
  w.SetWindowPos(nullptr, x, y, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy, flags);
}

void Show(CWnd& w, bool shown) {
  if (w.GetSafeHwnd()) w.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// A limit of zero or less means no limit. Text that already fits is not written again, so its
// caret stays put. With a limit of 14, a name of 20 characters keeps its first 14.
void CutTo(CWnd& edit, int limit) {
  if (!edit.GetSafeHwnd() || limit <= 0) return;
  CString s;
  edit.GetWindowText(s);
  if (s.GetLength() > limit) edit.SetWindowText(s.Left(limit));
}

// Gives the child's rectangle in its parent's client coordinates, which are the ones OnPaint draws
// in. The child must exist and have a parent.
CRect PlaceOf(CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  child.GetParent()->ScreenToClient(&r);
  return r;
}

// Looks at the window's own style bit, unlike IsWindowVisible, so the answer does not change while
// a parent window is hidden.
bool Visible(CWnd& w) { return w.GetSafeHwnd() && (w.GetStyle() & WS_VISIBLE); }

void PaintKeyed(CDC& dc, CContourBitmap& bmp, int x, int y) {
  const CSize s = bmp.GetSize();
  bmp.TransparentPaint(&dc, x, y, s.cx, s.cy, 0, 0, s.cx, s.cy, kMagenta);
}

}  // namespace

CPhoneBookItemPreviewContainer::CPhoneBookItemPreviewContainer() {
  m_editFrame.LoadBitmap(11214);
  m_nameFrame.LoadBitmap(11274);
  m_logFont.lfHeight = 12;
  // Copies at most LF_FACESIZE - 1 characters and adds the terminator, so a long resource string
  // cannot run past lfFaceName.
  lstrcpynW(m_logFont.lfFaceName, Text(138), LF_FACESIZE);
  m_font.CreateFontIndirect(&m_logFont);
  m_white.CreateSolidBrush(kWhite);
  ClearOrigin();
}

CPhoneBookItemPreviewContainer::~CPhoneBookItemPreviewContainer() {
  if (m_hPhoto) ::DeleteObject(m_hPhoto);
}

CPhoneBookItemPreviewContainer::Limits CPhoneBookItemPreviewContainer::PcLimits() {
  Limits l{};
  CGlobalFunction::GetUSIMFieldDefaultLimitValue(l.name, l.number, l.second, l.email, l.group);
  return l;
}

// Only a name limit of zero is replaced, by 14. Other zeros are passed on, and the users of these
// limits skip a value of zero.
CPhoneBookItemPreviewContainer::Limits CPhoneBookItemPreviewContainer::SimLimits() {
  Limits l{};
  CGlobalFunction::GetUSIMFieldLimitValue(l.name, l.number, l.second, l.email, l.group);
  if (l.name == 0) l.name = 14;
  return l;
}

int CPhoneBookItemPreviewContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const Limits sim = SimLimits();
  const CRect none(0, 0, 0, 0);
  const DWORD edit = WS_CHILD | ES_AUTOHSCROLL;
  struct Field {
    CPBEditControl* e;
    UINT id;
    int numbers;
    int limit;
  } fields[] = {{&m_name, IDC_NAME, 0, sim.name},     {&m_cell, IDC_CELL, 1, sim.number},
                {&m_office, IDC_OFFICE, 1, sim.number}, {&m_home, IDC_HOME, 1, sim.number},
                {&m_other, IDC_OTHER, 1, 40},          {&m_fax, IDC_FAX, 1, sim.number},
                {&m_email, IDC_EMAIL, 0, sim.email}};
  // These are starting limits. UpdateFieldLimit sets those of the current storage when an edit
  // mode is laid out, except for m_other, which keeps its 40.
  for (const Field& f : fields) {
    f.e->Create(edit, none, this, f.id);
    f.e->SetNumberOnly(f.numbers);
    if (f.limit > 0) f.e->SetLimitText((UINT)f.limit);
    f.e->SetFont(&m_font);
  }
  if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_KOREAN) {
    // Korean names are typed in the native conversion mode from the start.
    if (HIMC himc = ::ImmGetContext(m_name.GetSafeHwnd())) {
      DWORD conversion = 0, sentence = 0;
      ::ImmGetConversionStatus(himc, &conversion, &sentence);
      // Other flag combinations, and the 0 left by a failed query, are replaced by the native mode
      // alone.
      if (conversion != IME_CMODE_NATIVE) ::ImmSetConversionStatus(himc, IME_CMODE_NATIVE, IME_SMODE_PLAURALCLAUSE);
      ::ImmReleaseContext(m_name.GetSafeHwnd(), himc);
    }
  }
  m_memo.Create(WS_CHILD | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, none, this, IDC_MEMO);
  m_memo.SetFont(&m_font);
  CGlobalFunction::SetDefaultThemeing(m_memo.GetSafeHwnd());
  const DWORD combo = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT;
  // A combo's created height includes its drop-down list, hence the 500 for the longer lists. The
  // positions given here are replaced by RecalcLayout, the sizes are not.
  m_storage.Create(combo, CRect(162, 160, 162 + 118, 160 + 50), this, IDC_STORAGE);
  m_group.Create(combo, CRect(162, 274, 162 + 120, 274 + 500), this, IDC_GROUP);
  m_month.Create(combo, CRect(162, 312, 162 + 57, 312 + 500), this, IDC_MONTH);
  m_day.Create(combo, CRect(222, 312, 222 + 55, 312 + 500), this, IDC_DAY);
  for (CComboBox* c : {&m_storage, &m_group, &m_month, &m_day}) c->SetFont(&m_font);
  m_month.SetDroppedWidth(80);
  // The combo has no CBS_SORT style, so the strings keep this order. Index 0 means PC and index 1
  // means SIM wherever the selection is read or set.
  m_storage.AddString(Text(203));
  m_storage.AddString(Text(200));
  m_storage.SetCurSel(0);
  // The blank entry makes the list index equal to the month number, with 0 for no month: 582 lands
  // at index 1 and 593 at index 12.
  m_month.AddString(u" ");
  for (UINT id = 582; id <= 593; ++id) m_month.AddString(Text(id));
  m_month.SetCurSel(0);
  FillDays(31);
  m_day.SetCurSel(0);
  FillGroups(STORAGE_POSITION_PC);

  // Index i is at once the T_ value, the array position and the offset from IDC_NAME_TEXT, so a
  // new text has to fit into all three.
  for (int i = 0; i < kTexts; ++i) {
    m_texts[i].Create(u"", WS_CHILD, none, this, IDC_NAME_TEXT + i);
    m_texts[i].SetColor(kValue, kWhite);
    m_texts[i].SetFont(m_logFont);
  }
  m_texts[T_NAME].SetBoldFont(16);
  for (int i = 0; i < kLabels; ++i) {
    m_labels[i].Create(u"", WS_CHILD, none, this, IDC_FIRST_LABEL + i);
    m_labels[i].SetColor(kLabel, kWhite);
    m_labels[i].SetFont(m_logFont);
    m_labels[i].SetString(Text(kLabelText[i]), ALIGN_POS_LEFT);
  }
  // The icons are packed: a label without an icon takes no slot, so m_icons[0] belongs to L_CELL.
  // OnPaint has to walk the table in the same way.
  int icon = 0;
  for (int i = 0; i < kLabels; ++i)
    if (kLabelIcon[i]) m_icons[icon++].LoadBitmap(kLabelIcon[i]);
  m_title.Create(u"", WS_CHILD | WS_VISIBLE, none, this, IDC_TITLE);
  m_title.SetFont(m_logFont);
  m_title.SetBoldFont(12);
  m_title.SetColor(kTitle, kWhite);
  for (auto [btn, id, strip, tip] : {std::tuple{&m_btnAddPhoto, (UINT)IDC_ADD_PHOTO, 11200u, 353u},
                                     std::tuple{&m_btnRemovePhoto, (UINT)IDC_REMOVE_PHOTO, 11199u, 358u}}) {
    btn->Create(u"", WS_CHILD | BS_OWNERDRAW, none, this, id);
    btn->DisableModeCanBeDescribed();
    btn->LoadBitmapW(strip, kMagenta);
    btn->SetToolTipText(Text(tip), TRUE);
  }
  // The placeholder is loaded before the first layout, because RecalcLayout derives its columns
  // and rows from the size of m_photo.
  m_photo.Create(u"", WS_CHILD | WS_VISIBLE, none, this, IDC_PHOTO);
  m_photo.LoadBitmapW(kPlaceholder, kMagenta);
  m_heading1.Create(u"", WS_CHILD | WS_VISIBLE, none, this, IDC_HEADING1);
  m_heading2.Create(u"", WS_CHILD | WS_VISIBLE, none, this, IDC_HEADING2);
  for (CStaticEx* h : {&m_heading1, &m_heading2}) {
    h->SetColor(kValue, kWhite);
    h->SetFont(m_logFont);
  }
  m_heading1.SetString(Text(359), ALIGN_POS_LEFT);
  m_heading2.SetString(Text(360), ALIGN_POS_MULTILINE);
  return 0;
}

void CPhoneBookItemPreviewContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // m_name is the first control OnCreate makes. Its handle is the test used throughout the class
  // for whether the controls exist yet.
  if (m_name.GetSafeHwnd()) RecalcLayout();
}

// SendMessage returns only when the frame has handled the message, so the frame may have called
// back into this pane by then. Without a parent the answer is 0, which OnSelchangeStorage takes as
// a failed modem check.
LRESULT CPhoneBookItemPreviewContainer::ToFrame(UINT msg, WPARAM w, LPARAM l) {
  CWnd* frame = GetParent();
  return frame ? frame->SendMessage(msg, w, l) : 0;
}

// The lock sent with 1 must be followed by the one with 0, so no early return belongs between
// them. The background need not be erased, since OnPaint fills the whole client area.
void CPhoneBookItemPreviewContainer::RefreshWnd() {
  ToFrame(WM_LOCK_WINDOW_UPDATE, 1);
  RecalcLayout();
  ToFrame(WM_LOCK_WINDOW_UPDATE, 0);
  Invalidate(FALSE);
}

// Places the controls of the current mode from the photo's size, then sets their visibility and
// limits. With a photo of 170 by 120, X is 238, the view rows start at 187 and the edit rows at
// 163. Controls of other modes keep their old places and are hidden by UpdateControls.
void CPhoneBookItemPreviewContainer::RecalcLayout() {
  if (!m_name.GetSafeHwnd()) return;
  const CSize P = m_photo.GetSize();
  const int Pw = P.cx, Ph = P.cy;
  const int B = m_btnAddPhoto.GetButtonSize().cy;
  const int X = Pw + 68;
  Place(m_title, 1, 6, 200, 18);
  Place(m_photo, 15, 38, Pw, Ph);
  const CSize S = m_photo.GetSize();
  // Both photo buttons share one spot. UpdateControls and ChangePhotoButton show at most one of
  // them at a time.
  Place(m_btnAddPhoto, S.cx + 25, S.cy - B + 38);
  Place(m_btnRemovePhoto, S.cx + 25, S.cy - B + 38);
  Place(m_heading1, 8, 182, 80, 80);
  Place(m_heading2, 8, 315, 80, 80);
  Place(m_labels[L_NAME], X - 35, 38, 126, 17);
  if (!IsEditMode()) {
    const int Y = Ph + 67;
    Place(m_texts[T_NAME], X - 35, 57, 160, 42);
    auto row = [&](int label, int text, int y, int h = 15) {
      Place(m_labels[label], X - 131, y, 120, 15);
      Place(m_texts[text], X - 11, y, 117, h);
    };
    row(L_CELL, T_CELL, Y);
    row(L_OFFICE, T_OFFICE, Y + 23);
    if (m_eMode == PB_PREVIEW_VIEW_PC) {
      row(L_HOME, T_HOME, Y + 46);
      row(L_OTHER, T_OTHER, Y + 69);
      row(L_FAX, T_FAX, Y + 92);
      row(L_EMAIL, T_EMAIL, Y + 128);
      row(L_BIRTH, T_BIRTH, Y + 151);
      row(L_MEMO, T_MEMO, Y + 174, 40);
    } else {
      row(L_EMAIL, T_EMAIL, Y + 167);
    }
  } else {
    const bool pc = m_eMode == PB_PREVIEW_EDIT_PC;
    const int Y = Ph + 43;
    Place(m_name, X - 40, 60, 160, 15);
    auto label = [&](int l, int y) { Place(m_labels[l], X - 131, y, 125, 15); };
    label(L_STORAGE, Y);
    Place(m_storage, X - 4, Y - 1);
    label(L_CELL, Y + 23);
    // OnPaint draws a frame that starts 4 pixels left of and 5 above each edit. With the edit at
    // X, the frame's left edge falls at X - 4, in line with the combos.
    Place(m_cell, X, Y + 26, pc ? 108 : 110, 15);
    label(L_OFFICE, Y + 46);
    Place(m_office, X, Y + 49, 110, 15);
    if (pc) {
      label(L_HOME, Y + 69);
      Place(m_home, X, Y + 72, 110, 15);
      label(L_OTHER, Y + 92);
      Place(m_other, X, Y + 95, 110, 15);
      label(L_FAX, Y + 115);
      Place(m_fax, X, Y + 118, 110, 15);
      label(L_GROUP, Y + 151);
      Place(m_group, X - 4, Y + 150);
      label(L_EMAIL, Y + 174);
      Place(m_email, X, Y + 177, 110, 15);
      label(L_BIRTH, Y + 197);
      Place(m_month, X - 4, Y + 196);
      Place(m_day, X + 61, Y + 196);
      label(L_MEMO, Y + 220);
      Place(m_memo, X - 4, Y + 218, 120, 28);
    } else {
      label(L_GROUP, Y + 154);
      Place(m_group, X - 4, Y + 153);
      label(L_EMAIL, Y + 177);
      Place(m_email, X, Y + 180, 110, 15);
    }
  }
  // Existing text is cut here before the typing limits are set, since a limit on an edit control
  // does not shorten the text already in it.
  UpdateControls(m_eMode);
  UpdateFieldLimit();
}

// Applies a mode to the existing controls: title, visible rows, photo buttons, enabled fields and
// text length. It has to run again after m_strPhotoName changes, because the choice between the
// two photo buttons depends on it.
void CPhoneBookItemPreviewContainer::UpdateControls(int eMode) {
  if (!m_name.GetSafeHwnd()) return;
  const bool edit = eMode == PB_PREVIEW_EDIT_PC || eMode == PB_PREVIEW_EDIT_USIM;
  m_title.SetString(Text(edit ? 355 : 354), ALIGN_POS_CENTER);
  // Which rows a mode shows at all: PC modes every row, SIM modes the rows
  // a SIM entry holds.
  const bool pcRows = eMode == PB_PREVIEW_VIEW_PC || eMode == PB_PREVIEW_EDIT_PC;
  // The entries follow the L_ order. The first nine also match the T_ order, so one table serves
  // labels and value texts. The last two, storage and group, have no value text and appear only
  // while editing.
  const bool rowShown[kLabels] = {true, true, true, pcRows, pcRows, pcRows, true, pcRows, pcRows, edit, edit};
  for (int i = 0; i < kLabels; ++i) Show(m_labels[i], rowShown[i]);
  for (int i = 0; i < kTexts; ++i) Show(m_texts[i], !edit && rowShown[i]);
  for (CWnd* w : std::initializer_list<CWnd*>{&m_name, &m_cell, &m_office, &m_email, &m_storage, &m_group}) Show(*w, edit);
  for (CWnd* w : std::initializer_list<CWnd*>{&m_home, &m_other, &m_fax, &m_memo, &m_month, &m_day})
    Show(*w, eMode == PB_PREVIEW_EDIT_PC);
  Show(m_btnAddPhoto, eMode == PB_PREVIEW_EDIT_PC && m_strPhotoName.IsEmpty());
  Show(m_btnRemovePhoto, eMode == PB_PREVIEW_EDIT_PC && !m_strPhotoName.IsEmpty());
  if (eMode == PB_PREVIEW_VIEW_USIM) ShowPlaceholder();
  if (eMode == PB_PREVIEW_EDIT_PC) {
    // Undoes the disabling that a SIM edit without e-mail support leaves behind when the user
    // switches the storage back to PC.
    EnableAllControl();
    const Limits pc = PcLimits();
    CutTo(m_name, pc.name);
    CutTo(m_cell, pc.number);
    CutTo(m_office, pc.number);
    CutTo(m_email, pc.email);
  } else if (eMode == PB_PREVIEW_EDIT_USIM) {
    // Without e-mail support the office number and the e-mail are both emptied as well as
    // disabled. Text left in them would otherwise be read back by GetCurrentEditingPBItem into the
    // SIM entry.
    if (CGlobalFunction::GetEmailSupport() == 0) {
      m_office.SetWindowText(u"");
      m_email.SetWindowText(u"");
      m_office.EnableWindow(FALSE);
      m_email.EnableWindow(FALSE);
    } else {
      EnableAllControl();
    }
    const Limits sim = SimLimits();
    CutTo(m_name, sim.name);
    CutTo(m_cell, sim.number);
    CutTo(m_office, sim.number);
    CutTo(m_email, sim.email);
  }
}

void CPhoneBookItemPreviewContainer::EnableAllControl() {
  m_office.EnableWindow(TRUE);
  m_email.EnableWindow(TRUE);
  m_group.EnableWindow(TRUE);
}

// Sets the typing limits for the storage being edited and does nothing in the view modes. A limit
// of zero leaves the field's previous limit in force.
void CPhoneBookItemPreviewContainer::UpdateFieldLimit() {
  if (!m_name.GetSafeHwnd() || !IsEditMode()) return;
  const Limits l = m_eMode == PB_PREVIEW_EDIT_PC ? PcLimits() : SimLimits();
  if (l.name > 0) m_name.SetLimitText((UINT)l.name);
  if (l.number > 0)
    for (CPBEditControl* e : {&m_cell, &m_office, &m_home, &m_fax}) e->SetLimitText((UINT)l.number);
  if (l.email > 0) m_email.SetLimitText((UINT)l.email);
}

void CPhoneBookItemPreviewContainer::DrawContainerFrame(CDC& dc, CRect& rc) {
  CPen pen(PS_SOLID, 1, kFrame);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(rc.left, rc.top);
  dc.LineTo(rc.right, rc.top);
  dc.LineTo(rc.right, rc.bottom);
  dc.LineTo(rc.left, rc.bottom);
  dc.LineTo(rc.left, rc.top);
  // The pen is a local object and must not be selected in the DC when it is destroyed, so the old
  // pen goes back first.
  dc.SelectObject(old);
}

void CPhoneBookItemPreviewContainer::DrawLine(CDC& dc, CPoint a, CPoint b) {
  CPen pen(PS_SOLID, 1, kFrame);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(a);
  dc.LineTo(b);
  dc.SelectObject(old);
}

void CPhoneBookItemPreviewContainer::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(&paint, &rc);
  CDC& dc = mem;
  const int W = rc.Width(), H = rc.Height();
  dc.FillSolidRect(&rc, kWhite);
  // The lines are drawn on the coordinates given, so the right and bottom edges need W - 1 and H -
  // 1 to fall inside the client area.
  CRect outline(0, 0, W - 1, H - 1);
  DrawContainerFrame(dc, outline);
  DrawLine(dc, CPoint(6, 25), CPoint(W - 6, 25));
  DrawLine(dc, CPoint(32, 301), CPoint(W - 32, 301));
  if (!IsEditMode()) DrawLine(dc, CPoint(32, 169), CPoint(W - 32, 169));
  if (!m_name.GetSafeHwnd()) return;
  if (IsEditMode()) {
    // These edits are created without a border, so the pane paints one around each visible edit.
    // The memo has WS_BORDER and is left out.
    for (CPBEditControl* e : {&m_name, &m_cell, &m_office, &m_home, &m_other, &m_fax, &m_email}) {
      if (!Visible(*e)) continue;
      const CRect r = PlaceOf(*e);
      (e == &m_name ? m_nameFrame : m_editFrame).Paint(&dc, r.left - 4, r.top - 5);
    }
  }
  int icon = 0;
  for (int i = 0; i < kLabels; ++i) {
    if (!kLabelIcon[i]) continue;
    // The icon index moves on before the visibility test. Otherwise a hidden label would shift the
    // icons of all labels after it.
    CContourBitmap& bmp = m_icons[icon++];
    if (!Visible(m_labels[i])) continue;
    const CRect r = PlaceOf(m_labels[i]);
    // The icon ends one pixel before the label: with the label at 107 and an icon 16 wide it
    // starts at 90.
    PaintKeyed(dc, bmp, r.left - bmp.GetSize().cx - 1, r.top - 2);
  }
}

HBRUSH CPhoneBookItemPreviewContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  // Relies on the input fields' ids lying between IDC_NAME and IDC_STORAGE, as PreTranslateMessage
  // does. A new field outside that range gets default colours and no Tab handling.
  if (id >= IDC_NAME && id <= IDC_STORAGE) {
    pDC->SetTextColor(kValue);
    pDC->SetBkColor(kWhite);
    // Windows uses the brush after this handler has returned, so it must be a member and not a
    // local.
    return static_cast<HBRUSH>(m_white.GetSafeHandle());
  }
  return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

// With the name emptied, GetCurrentEditingPBItem gives a PC entry no picture and UpdateControls
// offers the add button. The bitmap in m_hPhoto is kept until the next photo replaces it or the
// pane is destroyed.
void CPhoneBookItemPreviewContainer::ShowPlaceholder() {
  m_strPhotoName.Empty();
  m_fitted = CSize(0, 0);
  if (!m_photo.GetSafeHwnd()) return;
  m_photo.LoadBitmapW(kPlaceholder, kMagenta);
  m_photo.Invalidate(FALSE);
}

// Returns 0 when the placeholder is shown and 1 when a framed picture was made. An empty or null
// name is the usual way to clear the photo.
int CPhoneBookItemPreviewContainer::SetPhoto(const WCHAR* pszFileName) {
  CString name(pszFileName ? pszFileName : u"");
  // The check and the path use the name without spaces, while m_strPhotoName keeps it as given:
  // "my photo.jpg" opens myphoto.jpg.
  CString compact = name;
  compact.Remove(u' ');
  // Photo names come from stored contacts and imported files: only a plain
  // file name inside the photo folder is ever opened.
  if (compact.IsEmpty() || !contactrix::IsSafePhotoName(compact)) {
    if (!compact.IsEmpty())
      CGlobalFunction::DebugAndLogPrint(_T("[PB][PHOTO] Refused photo name outside the photo folder."));
    ShowPlaceholder();
    return 0;
  }
  CString path;
  path.Format(u"%sPBPhoto\\%s", (LPCTSTR)CGlobalFunction::GetDataDir(TRUE), (LPCTSTR)compact);
  Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path);
  if (!image) {
    ShowPlaceholder();
    return 0;
  }
  // GDI+ reports a missing or unreadable file through the object's status rather than a null
  // pointer. Such a file gives an empty white frame, and the contact keeps its photo name.
  const bool readable = image->GetLastStatus() == Gdiplus::Ok;
  const CSize fit = readable ? contactrix::FitPhoto((int)image->GetWidth(), (int)image->GetHeight()) : CSize(0, 0);
  Gdiplus::Bitmap framed(PHOTO_W, PHOTO_H, PixelFormat32bppARGB);
  {
    // The block destroys the Graphics object before GetHBITMAP reads the bitmap, so that all
    // drawing is finished by then.
    Gdiplus::Graphics g(&framed);
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    // Centres the fitted image in an area of 164 by 110 that starts at (3, 4). An image of 100 by
    // 110 is drawn at x = 32 + 3 = 35 and y = 4.
    if (fit.cx > 0 && fit.cy > 0)
      g.DrawImage(image, (164 - fit.cx) / 2 + 3, (110 - fit.cy) / 2 + 4, (INT)fit.cx, (INT)fit.cy);
    // The grey outline a 2-pixel pen draws around (1, 0, 169, 117).
    Gdiplus::SolidBrush grey(Gdiplus::Color(255, 209, 209, 209));
    g.FillRectangle(&grey, 0, 0, PHOTO_W, 1);
    g.FillRectangle(&grey, 0, 0, 2, PHOTO_H);
    g.FillRectangle(&grey, PHOTO_W - 1, 0, 1, PHOTO_H);
    g.FillRectangle(&grey, 0, PHOTO_H - 2, PHOTO_W, 2);
  }
  // GDI+ keeps the file locked as long as the image object lives, so deleting the object also
  // releases the photo file.
  delete image;
  HBITMAP bmp = nullptr;
  framed.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bmp);
  m_strPhotoName = name;
  m_fitted = fit;
  if (m_photo.GetSafeHwnd() && bmp) {
    m_photo.LoadBitmapW(bmp, kMagenta);
    m_photo.ShowWindow(SW_SHOW);
    m_photo.Invalidate(FALSE);
  }
  // The pane owns this handle. The old bitmap is deleted after the step that hands the new one to
  // the control, not before.
  if (m_hPhoto) ::DeleteObject(m_hPhoto);
  m_hPhoto = bmp;
  return 1;
}

// Switches the buttons directly, without looking at the mode or the photo name. The next
// UpdateControls decides again from m_strPhotoName.
void CPhoneBookItemPreviewContainer::ChangePhotoButton(int bRemoveShown) {
  Show(m_btnAddPhoto, !bRemoveShown);
  Show(m_btnRemovePhoto, bRemoveShown != 0);
}

void CPhoneBookItemPreviewContainer::SetNameFocus() {
  if (m_name.GetSafeHwnd()) m_name.SetFocus();
}

void CPhoneBookItemPreviewContainer::OnAddPhoto() { ToFrame(WM_ADD_PB_PHOTO); }
void CPhoneBookItemPreviewContainer::OnRemovePhoto() { ToFrame(WM_REMOVE_PB_PHOTO); }

// Refills the combo with the groups of one storage, after a first entry that stands for no group.
// Each group entry carries its group index as item data, by which SetPhoneBookItem finds it again.
// Nothing is selected afterwards, so the caller has to choose an entry. A null group list leaves
// just the first entry.
void CPhoneBookItemPreviewContainer::FillGroups(_STORAGE_POSITION storage) {
  if (!m_group.GetSafeHwnd()) return;
  m_group.ResetContent();
  int at = m_group.AddString(Text(219));
  m_group.SetItemData(at, 0);
  if (!m_pGroups) return;
  for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) {
    CPBGroupItem& g = m_pGroups->GetNext(pos);
    if (g.GetGroupStoragePosition() != storage) continue;
    int i = m_group.AddString(g.GetGroupName());
    m_group.SetItemData(i, (DWORD_PTR)(LONG_PTR)g.GetGroupIndex());
  }
}

// The list index equals the day, with 0 for no day, and the selected day is kept if it still
// exists. Going from 31 to 30 days, day 30 stays selected and day 31 becomes blank.
void CPhoneBookItemPreviewContainer::FillDays(int nDays) {
  if (!m_day.GetSafeHwnd()) return;
  int previous = m_day.GetCurSel();
  m_day.ResetContent();
  m_day.AddString(u" ");
  for (int d = 1; d <= nDays; ++d) {
    CString s;
    s.Format(u"%d", d);
    m_day.AddString(s);
  }
  m_day.SetCurSel(previous < 0 || previous > nDays ? 0 : previous);
}

// Gives the empty entry the storage and the unassigned group of the current mode, the same values
// an untouched form yields when read back. The mode therefore has to be set before this runs.
void CPhoneBookItemPreviewContainer::ClearOrigin() {
  CPhoneBookItem empty;
  const bool sim = m_eMode == PB_PREVIEW_VIEW_USIM || m_eMode == PB_PREVIEW_EDIT_USIM;
  empty.SetStoragePosition(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
  empty.SetGroupIndex(sim ? PB_GROUP_SIM_UNASSIGNED : PB_GROUP_PC_UNASSIGNED);
  empty.SetBirthDay(0, 0);
  m_origin = empty;
}

void CPhoneBookItemPreviewContainer::SetPhoneBookPreviewMode(int eMode) {
  // The range test relies on PB_PREVIEW_VIEW_PC being the first mode and PB_PREVIEW_EDIT_USIM the
  // last. A call with the current mode does nothing and does not notify the frame.
  if (eMode < PB_PREVIEW_VIEW_PC || eMode > PB_PREVIEW_EDIT_USIM || eMode == m_eMode) return;
  m_eMode = (_PHONEBOOK_PREVIEW_MODE)eMode;
  if (!IsEditMode()) {
    ToFrame(WM_NOTIFY_PB_EDIT_MODE, 0);
    // Returning to a view mode drops the photo, so the caller has to load an entry again to get it
    // back.
    SetPhoto(u"");
  } else {
    ToFrame(WM_NOTIFY_PB_EDIT_MODE, 1);
  }
  RefreshWnd();
}

// Unlike SetPhoneBookPreviewMode this leaves the photo alone and does not check its argument, so
// it must be given an edit mode.
void CPhoneBookItemPreviewContainer::EnterEditMode(_PHONEBOOK_PREVIEW_MODE eMode) {
  if (m_eMode == eMode) return;
  m_eMode = eMode;
  ToFrame(WM_NOTIFY_PB_EDIT_MODE, 1);
  RefreshWnd();
}

// Loads an entry into the controls, or clears them on null, and tells the frame whether its second
// button has an entry to act on. Methods that reload the current entry pass a copy, because
// m_origin is assigned here. In the view modes the texts are filled, in the edit modes the input
// fields.
void CPhoneBookItemPreviewContainer::SetPhoneBookItem(const CPhoneBookItem* pItem) {
  if (pItem) {
    m_origin = *pItem;
    ToFrame(WM_ENABLE_SECOND_BUTTON, 1);
  } else {
    ClearOrigin();
    ToFrame(WM_ENABLE_SECOND_BUTTON, 0);
  }
  if (!m_name.GetSafeHwnd()) return;
  if (!IsEditMode()) {
    if (!pItem) {
      for (CStaticEx& t : m_texts) t.SetString(u"", ALIGN_POS_LEFT);
      SetPhoto(u"");
      return;
    }
    m_texts[T_NAME].SetString(m_origin.GetName(), ALIGN_POS_MULTILINE);
    m_texts[T_CELL].SetString(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetCellPhoneNumber()));
    m_texts[T_OFFICE].SetString(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetOfficeNumber()));
    m_texts[T_HOME].SetString(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetHomeNumber()));
    m_texts[T_OTHER].SetString(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetETCNumber()));
    m_texts[T_FAX].SetString(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetFaxNumber()));
    m_texts[T_EMAIL].SetString(m_origin.GetEmail());
    CString memo(m_origin.GetMemo());
    // The controls need \r\n for a line break, while the entry holds \n. GetCurrentEditingPBItem
    // turns the breaks back.
    memo.Replace(u"\n", u"\r\n");
    m_texts[T_MEMO].SetString(memo, ALIGN_POS_MULTILINE);
    const UINT month = m_origin.GetBirthDayMonth(), day = m_origin.GetBirthDayDay();
    CString birthday;
    // The text appears if either part is set. Month 3 and day 7 give Text(584), a comma and a day
    // padded to two places; a month outside 1 to 12 gives three spaces in place of its name.
    if (month != 0 || day != 0)
      birthday.Format(u"%3s, %2d", (LPCTSTR)(month >= 1 && month <= 12 ? Text(581 + month) : CString()), (int)day);
    m_texts[T_BIRTH].SetString(birthday);
    SetPhoto(m_origin.GetPictureName());
    return;
  }
  const bool pcMode = m_eMode == PB_PREVIEW_EDIT_PC;
  if (!pItem) {
    for (CWnd* e : std::initializer_list<CWnd*>{&m_name, &m_cell, &m_office, &m_home, &m_other, &m_fax, &m_email, &m_memo})
      e->SetWindowText(u"");
    m_storage.SetCurSel(pcMode ? 0 : 1);
    FillGroups(pcMode ? STORAGE_POSITION_PC : STORAGE_POSITION_USIM);
    m_group.SetCurSel(0);
    m_month.SetCurSel(0);
    FillDays(31);
    m_day.SetCurSel(0);
    SetPhoto(u"");
    // SetPhoto has just changed m_strPhotoName, so the photo buttons have to be chosen again. The
    // branch for a loaded entry ends with the same call for the same reason.
    UpdateControls(m_eMode);
    return;
  }
  m_name.SetWindowText(m_origin.GetName());
  m_cell.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetCellPhoneNumber()));
  m_office.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetOfficeNumber()));
  m_home.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetHomeNumber()));
  m_other.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetETCNumber()));
  m_fax.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(m_origin.GetFaxNumber()));
  m_email.SetWindowText(m_origin.GetEmail());
  CString memo(m_origin.GetMemo());
  memo.Replace(u"\n", u"\r\n");
  m_memo.SetWindowText(memo);
  const bool sim = m_origin.GetStoragePosition() != STORAGE_POSITION_PC;
  m_storage.SetCurSel(sim ? 1 : 0);
  FillGroups(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
  // Either unassigned value selects the first entry. Other indexes are looked up in the item data,
  // so group 7 selects the entry holding 7. For -1 or a group not in the list nothing is selected,
  // which is read back as unassigned.
  const int g = m_origin.GetGroupIndex();
  if (g == PB_GROUP_PC_UNASSIGNED || g == PB_GROUP_SIM_UNASSIGNED) {
    m_group.SetCurSel(0);
  } else if (g == -1) {
    m_group.SetCurSel(-1);
  } else {
    m_group.SetCurSel(-1);
    for (int i = 0; i < m_group.GetCount(); ++i)
      if ((int)(LONG_PTR)m_group.GetItemData(i) == g) m_group.SetCurSel(i);
  }
  const UINT month = m_origin.GetBirthDayMonth();
  m_month.SetCurSel(month <= 12 ? (int)month : 0);
  // The month has to be selected first, as it decides the length of the day list. With 30 days the
  // list has 31 entries, so day 30 is accepted and day 31 falls back to blank.
  FillDays(contactrix::DaysOfMonthEntry(m_month.GetCurSel()));
  const UINT day = m_origin.GetBirthDayDay();
  m_day.SetCurSel(day <= (UINT)(m_day.GetCount() - 1) ? (int)day : 0);
  SetPhoto(m_origin.GetPictureName());
  UpdateControls(m_eMode);
}

// A missing control or an empty selection counts as PC.
int CPhoneBookItemPreviewContainer::GetCurrentSelectedStoragePosition() const {
  return m_storage.GetSafeHwnd() && m_storage.GetCurSel() > 0 ? 1 : 0;
}

// Reads the form into c, taking the storage from the combo and not from m_eMode. For a SIM entry
// the PC-only fields of c are left as they were passed in, and without controls c is not touched
// at all.
void CPhoneBookItemPreviewContainer::GetCurrentEditingPBItem(CPhoneBookItem& c) {
  if (!m_name.GetSafeHwnd()) return;
  const bool sim = GetCurrentSelectedStoragePosition() != 0;
  c.SetStoragePosition(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
  CString s;
  m_name.GetWindowText(s);
  c.SetName(s);
  m_cell.GetWindowText(s);
  // Loading puts hyphens into the numbers for display, so they are removed again before the number
  // is stored.
  c.SetCellPhoneNumber(WithoutHyphens(s));
  m_office.GetWindowText(s);
  c.SetOfficeNumber(WithoutHyphens(s));
  m_email.GetWindowText(s);
  c.SetEmail(s);
  if (!sim) {
    m_home.GetWindowText(s);
    c.SetHomeNumber(WithoutHyphens(s));
    m_other.GetWindowText(s);
    c.SetETCNumber(WithoutHyphens(s));
    m_fax.GetWindowText(s);
    c.SetFaxNumber(WithoutHyphens(s));
    m_memo.GetWindowText(s);
    s.Replace(u"\r\n", u"\n");
    c.SetMemo(s);
    const int month = m_month.GetCurSel(), day = m_day.GetCurSel();
    c.SetBirthDay(month < 0 ? 0 : (UINT)month, day < 0 ? 0 : (UINT)day);
    c.SetPictureName(m_strPhotoName);
  }
  const int g = m_group.GetCurSel();
  c.SetGroupIndex(g <= 0 ? (sim ? PB_GROUP_SIM_UNASSIGNED : PB_GROUP_PC_UNASSIGNED)
                         : (int)(LONG_PTR)m_group.GetItemData(g));
  // The entry keeps the indexes of the one that was loaded, so an edited entry can be matched with
  // its original.
  c.SetUSIMIndex(m_origin.GetUSIMIndex());
  c.SetIndex(m_origin.GetIndex());
}

// Returns 1 only when the form differs from m_origin and is also valid. A 0 means unchanged or
// incomplete, and the three field flags tell which. The flags are cleared on each call and at most
// one is set, in the order name, number, e-mail.
int CPhoneBookItemPreviewContainer::IsModified() {
  CPhoneBookItem c;
  GetCurrentEditingPBItem(c);
  ResetNameFieldFlag();
  ResetPhoneNumFieldFlag();
  ResetEmailFieldFlag();
  if (c == m_origin) return 0;
  if (CString(c.GetName()).IsEmpty()) {
    SetNameFieldFlag();
    return 0;
  }
  // An e-mail address stands in for a number, as for a new contact.
  if (contactrix::HasNoNumber(c) && !*c.GetEmail()) {
    SetPhoneNumFieldFlag();
    return 0;
  }
  if (*c.GetEmail() && !CGlobalFunction::CheckEmailFormat(c.GetEmail())) {
    SetEmailFieldFlag();
    return 0;
  }
  return 1;
}

// Stores the form: a change to an existing entry is checked here first, while a new entry goes to
// the frame unchecked. In the view modes it does nothing.
void CPhoneBookItemPreviewContainer::FirstButtonClicked() {
  if (!IsEditMode()) return;
  if (m_bModification) {
    if (IsModified() == 1) {
      // Cleared first: a frame that cannot store the change sets the pane
      // back to editing while it handles the request.
      m_bModification = m_bRegistering = m_bFocusInEdit = 0;
      ToFrame(WM_MODIFY_PB_ITEM);
      return;
    }
    // The reason tells the frame what stopped the change: 1 for a missing name, 2 for no number, 3
    // for a malformed e-mail, and 0 when nothing was changed.
    const int reason = m_bNameMissing ? 1 : m_bNoNumber ? 2 : m_bBadEmail ? 3 : 0;
    if (reason) m_bFocusInEdit = 0;
    ToFrame(WM_PB_NOT_MODIFIED, (WPARAM)reason);
    return;
  }
  m_bRegistering = 0;
  ToFrame(WM_REGISTER_NEW_PB_ITEM);
  m_bFocusInEdit = 0;
}

// Starts editing from a view mode and cancels editing from an edit mode. Cancelling a valid change
// asks first, and a refusal leaves everything as it was.
void CPhoneBookItemPreviewContainer::SecondButtonClicked() {
  if (m_eMode == PB_PREVIEW_VIEW_PC) {
    m_bModification = 1;
    // The mode changes before the entry is loaded, because SetPhoneBookItem fills the input fields
    // only in an edit mode.
    EnterEditMode(PB_PREVIEW_EDIT_PC);
    CPhoneBookItem origin = m_origin;
    SetPhoneBookItem(&origin);
    SetFocusInEditCtrlFlag();
    return;
  }
  if (m_eMode == PB_PREVIEW_VIEW_USIM) {
    m_bModification = 1;
    EnterEditMode(PB_PREVIEW_EDIT_USIM);
    // The picture is dropped from m_origin itself, so the load below shows the placeholder and the
    // later comparison starts without a picture.
    m_origin.SetPictureName(u"");
    CPhoneBookItem origin = m_origin;
    SetPhoneBookItem(&origin);
    SetFocusInEditCtrlFlag();
    return;
  }
  if (IsModified() == 1 && AfxMessageBox(Text(385), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Read before the mode change, because that sends messages which the frame handles before the
  // call returns.
  const bool registering = m_bRegistering != 0;
  // The storage chosen in the combo decides which view follows, even if the entry came from the
  // other storage.
  SetPhoneBookPreviewMode(GetCurrentSelectedStoragePosition() != 0 ? PB_PREVIEW_VIEW_USIM : PB_PREVIEW_VIEW_PC);
  if (registering) {
    SetPhoneBookItem(nullptr);
  } else {
    CPhoneBookItem origin = m_origin;
    SetPhoneBookItem(&origin);
  }
  m_bRegistering = m_bFocusInEdit = m_bModification = 0;
}

// Starts editing a given entry, but only from a view mode. The edit mode follows the view in force
// and not the entry's own storage, so the caller needs the matching view first.
void CPhoneBookItemPreviewContainer::TargetPBItemToBeModified(const CPhoneBookItem& item) {
  if (IsEditMode()) return;
  m_origin = item;
  m_bModification = 1;
  if (m_eMode == PB_PREVIEW_VIEW_PC) {
    EnterEditMode(PB_PREVIEW_EDIT_PC);
  } else {
    EnterEditMode(PB_PREVIEW_EDIT_USIM);
    m_origin.SetPictureName(u"");
  }
  CPhoneBookItem origin = m_origin;
  SetPhoneBookItem(&origin);
  SetFocusInEditCtrlFlag();
}

// Returns 0 if the user wants to go on editing and 1 once the pane is back in a view mode. A new
// entry is then cleared, while an existing one is shown again as last loaded.
int CPhoneBookItemPreviewContainer::WouldYouLikeCancelEditingPBItem() {
  if (IsModified() == 1 && AfxMessageBox(Text(385), MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  if (GetCurrentSelectedStoragePosition() == 0) {
    SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_PC);
  } else if (m_eMode != PB_PREVIEW_VIEW_USIM) {
    m_eMode = PB_PREVIEW_VIEW_USIM;
    ToFrame(WM_NOTIFY_PB_EDIT_MODE, 0);
    SetPhoto(u"");
    RefreshWnd();
  }
  if (m_bRegistering) {
    SetPhoneBookItem(nullptr);
  } else {
    CPhoneBookItem origin = m_origin;
    SetPhoneBookItem(&origin);
  }
  m_bRegistering = m_bFocusInEdit = m_bModification = 0;
  return 1;
}

void CPhoneBookItemPreviewContainer::SetFocusInEditCtrlFlag() {
  m_bFocusInEdit = 1;
  if (!m_name.GetSafeHwnd()) return;
  m_name.SetFocus();
  // Selects the whole name, so that typing replaces it.
  m_name.SetSel(0, -1);
}

void CPhoneBookItemPreviewContainer::OnSelchangeStorage() {
  if (m_storage.GetCurSel() <= 0) {
    EnterEditMode(PB_PREVIEW_EDIT_PC);
    // A switch to SIM has removed the photo, so it is taken again from m_origin. UpdateControls
    // comes after it to choose the matching photo button.
    SetPhoto(m_origin.GetPictureName());
    FillGroups(STORAGE_POSITION_PC);
    m_group.SetCurSel(0);
    UpdateControls(m_eMode);
    return;
  }
  EnterEditMode(PB_PREVIEW_EDIT_USIM);
  // Only an entry that comes from the PC needs a free place on the SIM. One already stored there
  // skips the check.
  if (m_origin.GetStoragePosition() == STORAGE_POSITION_PC) {
    if (ToFrame(WM_CHECK_MODEM_STATUS) == 0) {
      UpdateControls(m_eMode);
      return;
    }
    CWnd* main = AfxGetMainWnd();
    const LRESULT info = main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 2) : 0;
    // The answer holds the free count in its high word and the total in its low word: 0x000A00FA
    // means 10 free of 250. Without a main window it is 0, which is treated as a full SIM.
    const int freeCount = (int)((info >> 16) & 0xFFFF), total = (int)(info & 0xFFFF);
    CGlobalFunction::SetFreeCountForUSIMMoveCopy(freeCount);
    if (freeCount <= 0) {
      ToFrame(WM_NOTIFY_LIMITED_USIM_COUNT, (WPARAM)total);
      EnterEditMode(PB_PREVIEW_EDIT_PC);
      // Setting the selection from code sends no CBN_SELCHANGE, so this does not run the handler
      // again.
      m_storage.SetCurSel(0);
      return;
    }
  }
  SetPhoto(u"");
  FillGroups(STORAGE_POSITION_USIM);
  m_group.SetCurSel(0);
  UpdateControls(m_eMode);
}

void CPhoneBookItemPreviewContainer::OnSelchangeMonth() {
  FillDays(contactrix::DaysOfMonthEntry(m_month.GetCurSel()));
}

BOOL CPhoneBookItemPreviewContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN) return CWnd::PreTranslateMessage(pMsg);
  CWnd* target = CWnd::FromHandle(pMsg->hwnd);
  // A combo's own edit or list belongs to the combo.
  int id = target ? target->GetDlgCtrlID() : 0;
  // For a window inside a combo, the combo's own id is the one to look up in the Tab order.
  if (target && target->GetParent() && target->GetParent()->GetParent() == this)
    id = target->GetParent()->GetDlgCtrlID();
  const bool inField = target && (target->GetParent() == this || (target->GetParent() && target->GetParent()->GetParent() == this)) &&
                       id >= IDC_NAME && id <= IDC_STORAGE;
  if (pMsg->wParam == VK_TAB && inField) {
    const bool back = ::GetKeyState(VK_SHIFT) < 0;
    std::vector<int> cycle;
    // The Tab order follows the chosen storage, as the fields shown only for PC entries must be
    // skipped for a SIM entry.
    if (GetCurrentSelectedStoragePosition() == 0)
      cycle = {IDC_NAME, IDC_STORAGE, IDC_CELL, IDC_OFFICE, IDC_HOME, IDC_OTHER,
               IDC_FAX,  IDC_GROUP,   IDC_EMAIL, IDC_MONTH, IDC_DAY,  IDC_MEMO};
    else
      cycle = {IDC_NAME, IDC_STORAGE, IDC_CELL, IDC_OFFICE, IDC_GROUP, IDC_EMAIL};
    for (size_t i = 0; i < cycle.size(); ++i) {
      if (cycle[i] != id) continue;
      // The size is added before 1 is subtracted, since size_t cannot go below zero. Going back
      // from index 0 of 12 gives 11, the memo.
      const size_t next = back ? (i + cycle.size() - 1) % cycle.size() : (i + 1) % cycle.size();
      if (CWnd* w = GetDlgItem(cycle[next])) w->SetFocus();
      // The key ends here, so that no other Tab handling moves the focus a second time.
      return TRUE;
    }
  }
  // Reached by key presses that did not move the focus above. It records whether the key went to
  // one of the input fields.
  m_bFocusInEdit = inField ? 1 : 0;
  return CWnd::PreTranslateMessage(pMsg);
}
