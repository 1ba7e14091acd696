#include "EnvironmentPhoneSettingContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "drawing/MemDCEx.h"

namespace {
const TCHAR kSection[] = _T("EnvironmentSettings");
}  // namespace

BEGIN_MESSAGE_MAP(CEnvironmentPhoneSettingContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(CEnvironmentPhoneSettingContainer::kCheckAddress, &CEnvironmentPhoneSettingContainer::OnCheckAddress)
  ON_BN_CLICKED(CEnvironmentPhoneSettingContainer::kCheckNumber, &CEnvironmentPhoneSettingContainer::OnCheckNumber)
END_MESSAGE_MAP()

CEnvironmentPhoneSettingContainer::CEnvironmentPhoneSettingContainer() {
  MakePageFont(m_font);
  m_bmpActive.LoadBitmap(11291);
  m_bmpInactive.LoadBitmap(11292);
}

CEnvironmentPhoneSettingContainer::~CEnvironmentPhoneSettingContainer() = default;

int CEnvironmentPhoneSettingContainer::BulletX() {
  return (m_bmpBullet.GetSafeHandle() ? m_bmpBullet.GetSize().cx : 0) + 50;
}

int CEnvironmentPhoneSettingContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  MakeLabel(m_hint, kHint, Text(675), ALIGN_POS_MULTILINE);
  MakeCheck(m_checkAddress, kCheckAddress, Text(643), m_font);
  MakeLabel(m_addressLabel, kAddressLabel, Text(645), ALIGN_POS_LEFT);
  MakeLabel(m_newAddressLabel, kNewAddressLabel, Text(646), ALIGN_POS_LEFT);
  MakeCheck(m_checkNumber, kCheckNumber, Text(644), m_font);
  MakeLabel(m_numberLabel, kNumberLabel, Text(647), ALIGN_POS_LEFT);
  MakeLabel(m_newNumberLabel, kNewNumberLabel, Text(648), ALIGN_POS_LEFT);
  struct {
    CEdit& e;
    UINT id;
    int limit;
    bool readOnly;
  } edits[] = {{m_address, kAddress, 40, true},
               {m_newAddress, kNewAddress, 21, false},
               {m_number, kNumber, 40, true},
               {m_newNumber, kNewNumber, 21, false}};
  for (auto& x : edits) {
    x.e.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (x.readOnly ? ES_READONLY : 0), CRect(0, 0, 0, 0), this, x.id);
    x.e.SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
    x.e.SetLimitText(x.limit);
    if (!x.readOnly) x.e.EnableWindow(FALSE);
  }
  return 0;
}

void CEnvironmentPhoneSettingContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  const int L = BulletX();
  Place(m_hint, 15, 7, 450, 35);
  Place(m_checkAddress, 15, 42, 415, 16);
  Place(m_addressLabel, L, 66, 248, 20);
  Place(m_address, 55, 91, 248, 19);
  Place(m_newAddressLabel, L, 120, 248, 20);
  Place(m_newAddress, 55, 145, 248, 19);
  Place(m_checkNumber, 15, 185, 415, 16);
  Place(m_numberLabel, L, 209, 248, 20);
  Place(m_number, 55, 234, 248, 19);
  Place(m_newNumberLabel, L, 263, 248, 20);
  Place(m_newNumber, 55, 289, 248, 19);
}

BOOL CEnvironmentPhoneSettingContainer::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(pDC, &rc);
  mem.FillSolidRect(rc, kWhite);
  auto rectOf = [this](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  const CSize b = m_bmpBullet.GetSafeHandle() ? m_bmpBullet.GetSize() : CSize(0, 0);
  for (CStaticEx* l : {&m_addressLabel, &m_newAddressLabel, &m_numberLabel, &m_newNumberLabel}) {
    const CRect r = rectOf(*l);
    m_bmpBullet.TransparentPaint(&mem, r.left - 5 - b.cx, r.top + (r.Height() - b.cy) / 2, b.cx, b.cy, 0, 0, b.cx, b.cy,
                                 kMagenta);
  }
  auto frame = [&](CEdit& e, CContourBitmap& bmp) {
    const CRect r = rectOf(e);
    bmp.Paint(&mem, r.left - 1, r.top - 1);
  };
  frame(m_address, m_bmpActive);
  frame(m_number, m_bmpActive);
  frame(m_newAddress, Ticked(m_checkAddress) ? m_bmpActive : m_bmpInactive);
  frame(m_newNumber, Ticked(m_checkNumber) ? m_bmpActive : m_bmpInactive);
  return TRUE;
}

HBRUSH CEnvironmentPhoneSettingContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  if (id != kCheckAddress && id != kCheckNumber) return CEnvironmentSettingContainer::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetBkColor(kWhite);
  return (HBRUSH)m_whiteBrush.GetSafeHandle();
}

void CEnvironmentPhoneSettingContainer::OnCheck(CButton& box, CEdit& field) {
  EnableApply(Ticked(m_checkAddress) || Ticked(m_checkNumber));
  if (Ticked(box)) {
    field.EnableWindow(TRUE);
    field.ShowWindow(SW_SHOW);
  } else {
    field.EnableWindow(FALSE);
    field.SetWindowText(u"");
    field.ShowWindow(SW_HIDE);
  }
  Invalidate();
}

void CEnvironmentPhoneSettingContainer::OnCheckAddress() { OnCheck(m_checkAddress, m_newAddress); }
void CEnvironmentPhoneSettingContainer::OnCheckNumber() { OnCheck(m_checkNumber, m_newNumber); }

void CEnvironmentPhoneSettingContainer::LoadSettings() {
  RoutelayAdapter* modem = Modem();
  m_address.SetWindowText(modem ? modem->GetSMSCAddress() : u"");
  if (m_strWrittenNumber.IsEmpty() && modem) m_strWrittenNumber = modem->GetCurrentModemNumber();
  m_number.SetWindowText(m_strWrittenNumber);
  m_checkAddress.SetCheck(BST_UNCHECKED);
  m_checkNumber.SetCheck(BST_UNCHECKED);
  m_newAddress.EnableWindow(FALSE);
  m_newNumber.EnableWindow(FALSE);
  EnableApply(FALSE);
  Invalidate();
}

void CEnvironmentPhoneSettingContainer::WriteCheckKeys() {
  CGlobalFunction::MyWriteProfileInt(kSection, _T("CheckCenterAddress"), Ticked(m_checkAddress) ? 1 : 0);
  CGlobalFunction::MyWriteProfileInt(kSection, _T("CheckOwnNumber"), Ticked(m_checkNumber) ? 1 : 0);
}

int CEnvironmentPhoneSettingContainer::SaveSettings() {
  RoutelayAdapter* modem = Modem();
  bool addressFailed = false, numberFailed = false, addressWritten = false;
  if (Ticked(m_checkAddress)) {
    CString text;
    m_newAddress.GetWindowText(text);
    if (text.IsEmpty()) return kAddressEmpty;
    addressWritten = modem && modem->ModifyCenterAddress(text);
    addressFailed = !addressWritten;
  }
  if (Ticked(m_checkNumber)) {
    CString text;
    m_newNumber.GetWindowText(text);
    if (text.IsEmpty()) {
      // What was written stays written and is reported: the keys say so and
      // the page shows the new address.
      if (!addressWritten) return kNumberEmpty;
      WriteCheckKeys();
      if (modem) m_address.SetWindowText(modem->GetSMSCAddress());
      return kAddressWrittenNumberEmpty;
    }
    if (modem && modem->ModifyOwnNumber(text)) {
      m_strWrittenNumber = text;
      SendToMain(WM_NOTIFY_MODEM_STATUS);
    } else {
      numberFailed = true;
    }
  }
  WriteCheckKeys();
  if (!Ticked(m_checkAddress) && !Ticked(m_checkNumber)) return kStayOpen;
  if (addressFailed) return kAddressFailed;
  if (numberFailed) return kNumberFailed;
  EnableApply(FALSE);
  return kSaved;
}

void CEnvironmentPhoneSettingContainer::ResetAfterSave() {
  RoutelayAdapter* modem = Modem();
  m_address.SetWindowText(modem ? modem->GetSMSCAddress() : u"");
  m_checkAddress.SetCheck(BST_UNCHECKED);
  if (CGlobalFunction::MyGetProfileInt(kSection, _T("CheckCenterAddress"), 1) == 1) {
    m_newAddress.SetWindowText(u"");
    m_newAddress.EnableWindow(FALSE);
  }
  m_number.SetWindowText(modem ? modem->GetCurrentModemNumber() : u"");
  m_checkNumber.SetCheck(BST_UNCHECKED);
  if (CGlobalFunction::MyGetProfileInt(kSection, _T("CheckOwnNumber"), 1) == 1) {
    m_newNumber.SetWindowText(u"");
    m_newNumber.EnableWindow(FALSE);
  }
  Invalidate();
}
