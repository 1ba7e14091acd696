#include "AddToPhoneBookDialog.h"

#include <CommonFlagAdapter.h>

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

IMPLEMENT_DYNAMIC(CAddToPhoneBookDialog, CDialog)

BEGIN_MESSAGE_MAP(CAddToPhoneBookDialog, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_CHECK_MODEM_STATUS, &CAddToPhoneBookDialog::OnCheckModemStatus)
  ON_MESSAGE(WM_NOTIFY_LIMITED_USIM_COUNT, &CAddToPhoneBookDialog::OnNotifyLimitedUsimCount)
END_MESSAGE_MAP()

CAddToPhoneBookDialog::CAddToPhoneBookDialog(CWnd* pOwner) : CBaseDialog(IDD, pOwner), m_pOwner(pOwner) {
  VisibleBottomLogo(FALSE);
}

CAddToPhoneBookDialog::~CAddToPhoneBookDialog() = default;

BOOL CAddToPhoneBookDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(CGlobalFunction::GetStringFromResource(443));
  m_pane.SetAllXMLPBGroupListPointer(m_pGroups);
  m_pane.Create(this, IDC_PANE, CRect(0, 7, 280, 300));
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  contacts::ButtonLook::Apply(m_btnOK, 281);
  contacts::ButtonLook::Apply(m_btnCancel, 180);
  SetWindowPos(nullptr, 0, 0, 280, 388, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  CString number(m_message.GetSendOrReceivedPhoneNumber());
  int semicolon = number.Find(_T(';'));
  if (semicolon >= 0) number = number.Left(semicolon);
  CPhoneBookItem contact;
  contact.SetCellPhoneNumber(number);
  contact.SetStoragePosition(STORAGE_POSITION_PC);
  m_pane.SetPhoneBookItemToControls(contact);
  Layout();
  return TRUE;
}

void CAddToPhoneBookDialog::OnPaint() {
  CPaintDC dc(this);
  Layout();
}

void CAddToPhoneBookDialog::OnSize(UINT nType, int cx, int cy) {
  CBaseDialog::OnSize(nType, cx, cy);
  Layout();
}

void CAddToPhoneBookDialog::Layout() {
  if (!m_pane.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const CSize ok = contacts::ChildSize(m_btnOK), cancel = contacts::ChildSize(m_btnCancel);
  const int buttonsTop = rc.Height() - ok.cy - 5;
  contacts::PlaceChild(m_pane, 0, 7, rc.Width(), buttonsTop - 20 - 7);
  const int half = rc.Width() / 2;
  contacts::PlaceChild(m_btnOK, (half - ok.cx) / 2, buttonsTop);
  contacts::PlaceChild(m_btnCancel, half + (half - cancel.cx) / 2, rc.Height() - cancel.cy - 5);
}

LRESULT CAddToPhoneBookDialog::OnCheckModemStatus(WPARAM wParam, LPARAM lParam) {
  if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd())) return 0;
  return m_pOwner->SendMessage(WM_CHECK_MODEM_STATUS, wParam, lParam);
}

LRESULT CAddToPhoneBookDialog::OnNotifyLimitedUsimCount(WPARAM wParam, LPARAM) {
  CString text;
  text.Format(CGlobalFunction::GetStringFromResource(384), (int)wParam);
  RoutelayAdapter::MessageBoxWithTimer(this, text, CGlobalFunction::GetStringFromResource(383),
                                       MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void CAddToPhoneBookDialog::OnOK() {
  CPhoneBookItem contact;
  m_pane.GetPhoneBookItemFromControls(contact);
  // The modem's state is the process-wide flag every window sees.
  if (contact.GetStoragePosition() == STORAGE_POSITION_USIM && !CommonFlagAdapter().IsTheModemConnectedOrNot()) {
    contacts::Refuse(this, 380);
    return;
  }
  CString name(contact.GetName());
  name.Trim();
  if (name.IsEmpty()) {
    contacts::Refuse(this, 378);
    return;
  }
  if (!*contact.GetCellPhoneNumber() && !*contact.GetOfficeNumber() && !*contact.GetHomeNumber() &&
      !*contact.GetETCNumber() && !*contact.GetFaxNumber()) {
    contacts::Refuse(this, 381);
    return;
  }
  CString mail(contact.GetEmail());
  if (!mail.IsEmpty() && !CGlobalFunction::CheckEmailFormat(mail)) {
    contacts::Refuse(this, 701);
    return;
  }
  LRESULT answer = -1;
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
    answer = m_pOwner->SendMessage(WM_SAVE_ITEM, (WPARAM)&contact, (LPARAM)ITEM_TYPE_PHONEBOOK);
  if (answer == -1) {
    // Not written: the dialog stays with what the user typed.
    contacts::Refuse(this, 391);
    return;
  }
  contacts::Refuse(this, 446);
  CBaseDialog::OnOK();
}
