#include "PhoneBookEditContainer.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

#include <vector>

IMPLEMENT_DYNAMIC(CPhoneBookEditContainer, CWnd)

BEGIN_MESSAGE_MAP(CPhoneBookEditContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_CBN_SELCHANGE(CPhoneBookEditContainer::IDC_STORAGE, &CPhoneBookEditContainer::OnSelchangeStorageCombo)
  ON_CBN_SELCHANGE(CPhoneBookEditContainer::IDC_BIRTH_MONTH, &CPhoneBookEditContainer::OnSelchangeBirthMonthCombo)
END_MESSAGE_MAP()

namespace {

const COLORREF kText = RGB(0x52, 0x52, 0x52);
// Labels in the order name, mobile, work, home, other, fax, e-mail, birthday,
// memo, storage, group, and the icons beside them.
const UINT kLabelText[CPhoneBookEditContainer::kLabels] = {226, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370};
const UINT kIcon[CPhoneBookEditContainer::kLabels] = {11234, 11204, 11211, 11208, 11205, 11206,
                                                      11209, 11203, 11210, 11212, 11207};
enum { L_NAME, L_MOBILE, L_WORK, L_HOME, L_OTHER, L_FAX, L_EMAIL, L_BIRTH, L_MEMO, L_STORAGE, L_GROUP };

struct Limits {
  int name, number, second, email, group;
};
Limits SimLimits() {
  Limits l{};
  CGlobalFunction::GetUSIMFieldLimitValue(l.name, l.number, l.second, l.email, l.group);
  if (l.name == 0) l.name = 14;
  return l;
}

CString WithoutHyphens(CString s) {
  s.Remove(_T('-'));
  return s;
}

CString Cut(const CString& s, int n) { return n > 0 && s.GetLength() > n ? s.Left(n) : s; }

// Skin pictures keep magenta where they are transparent.
void PaintKeyed(CDC* pDC, CContourBitmap& bmp, int x, int y) {
  const CSize s = bmp.GetSize();
  bmp.TransparentPaint(pDC, x, y, s.cx, s.cy, 0, 0, s.cx, s.cy, RGB(255, 0, 255));
}

int DaysIn(int monthEntry) {
  switch (monthEntry) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return 29;
    default: return 30;
  }
}

}  // namespace

CPhoneBookEditContainer::CPhoneBookEditContainer() {
  contacts::StockLogFont(m_logFont);
  m_white.CreateSolidBrush(RGB(255, 255, 255));
}

CPhoneBookEditContainer::~CPhoneBookEditContainer() = default;

BOOL CPhoneBookEditContainer::Create(CWnd* pParent, UINT nID, const RECT& rc) {
  return CWnd::Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, pParent, nID);
}

int CPhoneBookEditContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_font.CreateFontIndirect(&m_logFont);
  const Limits sim = SimLimits();
  const CRect none(0, 0, 0, 0);
  const DWORD edit = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP;
  struct Field {
    CPBEditControl* e;
    UINT id;
    int numbers;
    int limit;
  } fields[] = {{&m_name, IDC_NAME, 0, sim.name},        {&m_mobile, IDC_MOBILE, 1, sim.number},
                {&m_work, IDC_WORK, 1, sim.number},      {&m_home, IDC_HOME, 1, sim.number},
                {&m_other, IDC_OTHER, 1, 40},            {&m_fax, IDC_FAX, 1, sim.number},
                {&m_email, IDC_EMAIL, 0, sim.email}};
  for (const Field& f : fields) {
    f.e->Create(edit, none, this, f.id);
    f.e->SetNumberOnly(f.numbers);
    if (f.limit > 0) f.e->SetLimitText((UINT)f.limit);
    f.e->SetFont(&m_font);
  }
  m_memo.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP, none,
                this, IDC_MEMO);
  m_memo.SetFont(&m_font);
  const DWORD combo = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
  m_storage.Create(combo, CRect(0, 0, 117, 200), this, IDC_STORAGE);
  m_group.Create(combo, CRect(0, 0, 117, 500), this, IDC_GROUP);
  m_month.Create(combo, CRect(0, 0, 57, 1000), this, IDC_BIRTH_MONTH);
  m_day.Create(combo, CRect(0, 0, 57, 1000), this, IDC_BIRTH_DAY);
  for (CComboBox* c : {&m_storage, &m_group, &m_month, &m_day}) c->SetFont(&m_font);
  m_month.SetDroppedWidth(80);
  m_storage.AddString(CGlobalFunction::GetStringFromResource(203));
  m_storage.AddString(CGlobalFunction::GetStringFromResource(200));
  m_storage.SetCurSel(kStoragePC);
  m_month.AddString(u" ");
  for (UINT id = 582; id <= 593; ++id) m_month.AddString(CGlobalFunction::GetStringFromResource(id));
  m_month.SetCurSel(0);
  FillDays(31);
  m_day.SetCurSel(0);
  FillGroups(STORAGE_POSITION_PC);

  m_fieldFrame.LoadBitmap(11214);
  for (int i = 0; i < kLabels; ++i) {
    m_labels[i].Create(CGlobalFunction::GetStringFromResource(kLabelText[i]), WS_CHILD | WS_VISIBLE, none, this,
                       IDC_FIRST_LABEL + i);
    m_labels[i].SetColor(RGB(0x88, 0x88, 0x88), RGB(255, 255, 255));
    m_labels[i].SetFont(m_logFont);
    m_labels[i].SetString(CGlobalFunction::GetStringFromResource(kLabelText[i]));
    m_icons[i].LoadBitmap(kIcon[i]);
  }
  return 0;
}

void CPhoneBookEditContainer::FillGroups(_STORAGE_POSITION storage) {
  m_group.ResetContent();
  int at = m_group.AddString(CGlobalFunction::GetStringFromResource(433));
  m_group.SetItemData(at, 0);
  if (m_pGroups) {
    for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) {
      CPBGroupItem& g = m_pGroups->GetNext(pos);
      if (g.GetGroupStoragePosition() != storage) continue;
      int i = m_group.AddString(g.GetGroupName());
      m_group.SetItemData(i, (DWORD_PTR)(LONG_PTR)g.GetGroupIndex());
    }
  }
  m_group.SetCurSel(0);
}

void CPhoneBookEditContainer::FillDays(int nDays) {
  int previous = m_day.GetCurSel();
  m_day.ResetContent();
  m_day.AddString(u" ");
  for (int d = 1; d <= nDays; ++d) {
    CString s;
    s.Format(_T("%d"), d);
    m_day.AddString(s);
  }
  m_day.SetCurSel(previous > nDays || previous < 0 ? 0 : previous);
}

void CPhoneBookEditContainer::OnSelchangeStorageCombo() {
  const int sel = m_storage.GetCurSel();
  if (sel == kStorageSIM && m_item.GetStoragePosition() == STORAGE_POSITION_PC) {
    CWnd* parent = GetParent();
    if (!parent || parent->SendMessage(WM_CHECK_MODEM_STATUS, 0, 0) == 0) {
      m_storage.SetCurSel(kStoragePC);
      return;
    }
    CWnd* main = AfxGetMainWnd();
    LRESULT info = main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 2) : 0;
    const int freeCount = (int)((info >> 16) & 0xFFFF), total = (int)(info & 0xFFFF);
    CGlobalFunction::SetFreeCountForUSIMMoveCopy(freeCount);
    if (freeCount <= 0) {
      parent->SendMessage(WM_NOTIFY_LIMITED_USIM_COUNT, (WPARAM)total, 0);
      m_storage.SetCurSel(kStoragePC);
      return;
    }
  }
  FillGroups(sel == kStorageSIM ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
  Layout(nullptr);
  Invalidate();
}

void CPhoneBookEditContainer::OnSelchangeBirthMonthCombo() { FillDays(DaysIn(m_month.GetCurSel())); }

BOOL CPhoneBookEditContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    const bool back = ::GetKeyState(VK_SHIFT) < 0;
    CWnd* focus = CWnd::FromHandle(pMsg->hwnd);
    // A combo's own edit or list belongs to the combo.
    int id = focus ? focus->GetDlgCtrlID() : 0;
    if (focus && focus->GetParent() && focus->GetParent()->GetParent() == this) id = focus->GetParent()->GetDlgCtrlID();
    std::vector<int> cycle;
    if (IsSimLayout()) cycle = {IDC_NAME, IDC_MOBILE, IDC_WORK, IDC_GROUP, IDC_EMAIL};
    else
      for (int i = IDC_NAME; i <= IDC_MEMO; ++i) cycle.push_back(i);
    for (size_t i = 0; i < cycle.size(); ++i) {
      if (cycle[i] != id) continue;
      size_t next = back ? (i + cycle.size() - 1) % cycle.size() : (i + 1) % cycle.size();
      if (CWnd* w = GetDlgItem(cycle[next])) w->SetFocus();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CPhoneBookEditContainer::SetPhoneBookItemToControls(CPhoneBookItem& item) {
  m_item = item;
  if (!GetSafeHwnd()) return;
  CString memo(item.GetMemo()), mail(item.GetEmail());
  memo.Replace(_T("\r\n"), _T("\n"));
  memo.Replace(_T("\n"), _T("\r\n"));
  m_name.SetWindowText(item.GetName());
  m_mobile.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(item.GetCellPhoneNumber()));
  m_work.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(item.GetOfficeNumber()));
  m_home.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(item.GetHomeNumber()));
  m_other.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(item.GetETCNumber()));
  m_fax.SetWindowText(CGlobalFunction::InsertHypenInTheNumber(item.GetFaxNumber()));
  m_email.SetWindowText(mail);
  m_memo.SetWindowText(memo);
  const bool sim = item.GetStoragePosition() != STORAGE_POSITION_PC;
  m_storage.SetCurSel(sim ? kStorageSIM : kStoragePC);
  FillGroups(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
  for (int i = 0; i < m_group.GetCount(); ++i)
    if ((int)(LONG_PTR)m_group.GetItemData(i) == item.GetGroupIndex()) m_group.SetCurSel(i);
  UINT month = item.GetBirthDayMonth(), day = item.GetBirthDayDay();
  m_month.SetCurSel(month <= 12 ? (int)month : 0);
  FillDays(DaysIn(m_month.GetCurSel()));
  m_day.SetCurSel(day <= (UINT)DaysIn(m_month.GetCurSel()) ? (int)day : 0);
  Layout(nullptr);
  Invalidate();
}

void CPhoneBookEditContainer::GetPhoneBookItemFromControls(CPhoneBookItem& item) {
  item = CPhoneBookItem();
  CString name, mobile, work, home, other, fax, mail, memo;
  m_name.GetWindowText(name);
  m_mobile.GetWindowText(mobile);
  m_work.GetWindowText(work);
  m_home.GetWindowText(home);
  m_other.GetWindowText(other);
  m_fax.GetWindowText(fax);
  m_email.GetWindowText(mail);
  m_memo.GetWindowText(memo);
  memo.Replace(_T("\r\n"), _T("\n"));
  const bool sim = IsSimLayout();
  mobile = WithoutHyphens(mobile);
  work = WithoutHyphens(work);
  if (sim) {
    // A SIM entry holds what its field lengths allow; the fields shown keep
    // what was typed, so going back to the PC loses nothing.
    const Limits l = SimLimits();
    name = Cut(name, l.name);
    mobile = Cut(mobile, l.number);
    work = Cut(work, l.number);
    mail = Cut(mail, l.email);
  }
  item.SetName(name);
  item.SetCellPhoneNumber(mobile);
  item.SetOfficeNumber(work);
  item.SetHomeNumber(WithoutHyphens(home));
  item.SetETCNumber(WithoutHyphens(other));
  item.SetFaxNumber(WithoutHyphens(fax));
  item.SetEmail(mail);
  item.SetMemo(memo);
  item.SetStoragePosition(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
  int g = m_group.GetCurSel();
  int groupIndex = g > 0 ? (int)(LONG_PTR)m_group.GetItemData(g) : (sim ? -3 : -2);
  item.SetGroupIndex(groupIndex);
  const int month = m_month.GetCurSel(), day = m_day.GetCurSel();
  item.SetBirthDay(month < 0 ? 0 : (UINT)month, day < 0 ? 0 : (UINT)day);
  item.SetUSIMIndex(m_item.GetUSIMIndex());
  item.SetPictureName(u"");
}

void CPhoneBookEditContainer::Layout(CDC* pDC) {
  const bool sim = IsSimLayout();
  auto row = [&](int label, CWnd* field, int pcY, int simY, bool shownOnSim, bool frame, int editWidth) {
    const bool shown = !sim || shownOnSim;
    const int y = sim ? simY : pcY;
    m_labels[label].ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (field) field->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown) return;
    const CSize icon = m_icons[label].GetSize();
    if (pDC) PaintKeyed(pDC, m_icons[label], 3, y);
    contacts::PlaceChild(m_labels[label], icon.cx + 4, y + 2, label == L_EMAIL && sim ? 67 : 117, 15);
    if (frame) {
      if (pDC) m_fieldFrame.Paint(pDC, 141, y);
      if (field) contacts::PlaceChild(*field, 145, y + 5, editWidth, 15);
    }
  };
  const CSize storageIcon = m_icons[L_STORAGE].GetSize();
  if (pDC) PaintKeyed(pDC, m_icons[L_STORAGE], 5, 8);
  contacts::PlaceChild(m_labels[L_STORAGE], storageIcon.cx + 6, 10, 117, 15);
  contacts::PlaceChild(m_storage, 141, 10, 117);
  row(L_NAME, &m_name, 32, 31, true, true, 112);
  row(L_MOBILE, &m_mobile, 55, 54, true, true, 110);
  row(L_WORK, &m_work, 78, 77, true, true, 110);
  row(L_HOME, &m_home, 101, 0, false, true, 110);
  row(L_OTHER, &m_other, 124, 0, false, true, 110);
  row(L_FAX, &m_fax, 147, 0, false, true, 110);
  row(L_GROUP, nullptr, 169, 99, true, false, 0);
  contacts::PlaceChild(m_group, 141, sim ? 101 : 171, 117);
  row(L_EMAIL, &m_email, 193, 123, true, true, 110);
  row(L_BIRTH, nullptr, 215, 0, false, false, 0);
  m_month.ShowWindow(sim ? SW_HIDE : SW_SHOW);
  m_day.ShowWindow(sim ? SW_HIDE : SW_SHOW);
  if (!sim) {
    contacts::PlaceChild(m_labels[L_BIRTH], m_icons[L_BIRTH].GetSize().cx + 4, 217, 117, 15);
    contacts::PlaceChild(m_month, 141, 217, 57);
    contacts::PlaceChild(m_day, 206, 217, 57);
  }
  row(L_MEMO, &m_memo, 238, 0, false, false, 0);
  if (!sim) {
    contacts::PlaceChild(m_labels[L_MEMO], m_icons[L_MEMO].GetSize().cx + 4, 240, 117, 15);
    contacts::PlaceChild(m_memo, 141, 240, 120, 28);
  }
}

void CPhoneBookEditContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_name.GetSafeHwnd()) Layout(nullptr);
}

void CPhoneBookEditContainer::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, RGB(181, 188, 194));
  CPen* old = dc.SelectObject(&pen);
  CBrush* oldBrush = (CBrush*)dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&rc);
  dc.SelectObject(oldBrush);
  dc.SelectObject(old);
  Layout(&dc);
}

HBRUSH CPhoneBookEditContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  if (id >= IDC_NAME && id <= IDC_STORAGE) {
    pDC->SetTextColor(kText);
    pDC->SetBkColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_white.GetSafeHandle());
  }
  return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}
