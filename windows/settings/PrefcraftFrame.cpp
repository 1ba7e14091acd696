/*
 * Drives the settings dialog: the selector on the left names a section, the board shows its page,
 * and OK, Apply and Cancel act on that page. A section change arrives as WM_SECTION_CHANGED, which
 * switches the page and rearranges the buttons. OK and Apply both save through SavePage first and
 * then handle the section's special cases, such as the simple mode question, the language change
 * or the modem result. Pages reach the frame by messages, for instance to enable Apply or to be
 * loaded again.
 */
#include "PrefcraftFrame.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

IMPLEMENT_DYNAMIC(CPrefcraftFrame, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CPrefcraftFrame, CBaseDialog)
  ON_MESSAGE(WM_SECTION_CHANGED, &CPrefcraftFrame::OnSectionChanged)
  ON_BN_CLICKED(CPrefcraftFrame::kOK, &CPrefcraftFrame::OnConfirm)
  ON_BN_CLICKED(CPrefcraftFrame::kApply, &CPrefcraftFrame::OnAdapt)
  ON_BN_CLICKED(CPrefcraftFrame::kCancel, &CPrefcraftFrame::OnCancelButton)
  ON_MESSAGE(WM_ENABLE_NETWORK_SEARCHING, &CPrefcraftFrame::OnEnableNetworkSearching)
  ON_MESSAGE(WM_SELECT_NETWORK_AUTOMATIC, &CPrefcraftFrame::OnSelectNetworkAutomatic)
  ON_MESSAGE(WM_ENABLE_APPLY_BUTTON, &CPrefcraftFrame::OnEnableApplyButton)
  ON_MESSAGE(WM_REFRESH_SETTINGS, &CPrefcraftFrame::OnRefreshSettings)
  ON_MESSAGE(WM_LOCK_WINDOW_UPDATE, &CPrefcraftFrame::OnLockWindowUpdate)
END_MESSAGE_MAP()

namespace {
const TCHAR kSection[] = _T("EnvironmentSettings");
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
}  // namespace

CPrefcraftFrame::CPrefcraftFrame(CWnd* pParent) : CBaseDialog(IDD, pParent), m_pOwner(pParent) {
  ChangeLogoIcon(11115);
  DisableShadowEffect();
}

CPrefcraftFrame::~CPrefcraftFrame() = default;

void CPrefcraftFrame::EnablePinButtons(BOOL bEnable) { m_board.m_pin.EnablePinButtons(bEnable); }

void CPrefcraftFrame::SetEnableNetworkSearchingContainer(BOOL bEnable) { m_board.m_network.SetEnableFlag(bEnable); }

// Only the pointer is kept, so the list must outlive the dialog. OnInitDialog passes it to the
// Internet page, so it has to be set before the dialog is created; null leaves an earlier list in
// place.
void CPrefcraftFrame::SetAllNetworkInfoTableList(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>* pList) {
  if (pList) m_pProfiles = pList;
}

CWnd* CPrefcraftFrame::MainWindow() { return AfxGetMainWnd(); }

void CPrefcraftFrame::Box(UINT nText) {
  RoutelayAdapter::MessageBoxWithTimer(this, Text(nText), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CPrefcraftFrame::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(Text(155));
  struct {
    CHoverButtonString& b;
    UINT id, title;
  } buttons[] = {{m_btnOK, kOK, 395}, {m_btnApply, kApply, 280}, {m_btnCancel, kCancel, 160}};
  for (auto& x : buttons) {
    x.b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, x.id);
    x.b.DisableModeCanBeDescribed();
    x.b.SetMainTitle(Text(x.title));
    x.b.SetTextColor(RGB(82, 82, 82));
    x.b.LoadBitmapW(11049, RGB(255, 0, 255));
  }
  if (m_pOwner) m_board.SetOwnerWnd(m_pOwner);
  // The background size is available before CreateSelector runs, because the selector loads its
  // bitmap in its constructor.
  m_board.CreateBoard(this, kBoard, m_selector.GetBackgroundSize().cy);
  m_selector.CreateSelector(this, kSelector);
  // The frame gets its final size before LayoutButtons runs, which measures from the right and
  // bottom edges of the client area.
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  m_selector.SetWindowPos(nullptr, 0, 5, 0, 0, keep);
  m_board.SetWindowPos(nullptr, m_selector.GetBackgroundSize().cx + 5, 5, 0, 0, keep);
  m_board.m_internet.SetAllNetworkInfoTableList(m_pProfiles);
  LayoutButtons();
  // Apply stays disabled until WM_ENABLE_APPLY_BUTTON arrives with a nonzero wParam.
  m_btnApply.EnableWindow(FALSE);
  return TRUE;
}

void CPrefcraftFrame::LayoutButtons() {
  CRect rc;
  GetClientRect(&rc);
  // The Cancel button's size stands for all three. In a client area 600 wide with buttons 90 wide,
  // Cancel starts at 505, OK at 410 and Apply at 315, which leaves gaps of 5.
  const CSize b = m_btnCancel.GetButtonSize();
  const int top = rc.bottom - 5 - b.cy;
  const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  m_btnCancel.SetWindowPos(nullptr, rc.right - 5 - b.cx, top, 0, 0, keep);
  m_btnOK.SetWindowPos(nullptr, rc.right - 10 - 2 * b.cx, top, 0, 0, keep);
  m_btnApply.SetWindowPos(nullptr, rc.right - 15 - 3 * b.cx, top, 0, 0, keep);
}

void CPrefcraftFrame::ShowButtonsFor(int nSection) {
  switch (nSection) {
    case kGeneral:
    case kInternet:
    case kInitialise:
      m_btnOK.ShowWindow(SW_SHOW);
      m_btnApply.ShowWindow(SW_SHOW);
      break;
    case kSimPin:
      m_btnOK.ShowWindow(SW_HIDE);
      m_btnApply.ShowWindow(SW_HIDE);
      break;
    case kLanguage:
      m_btnApply.ShowWindow(SW_HIDE);
      m_btnOK.ShowWindow(SW_SHOW);
      break;
    case kNetwork:
    // With OK hidden, Apply moves into its place so that no hole is left beside Cancel.
    case kModem: {
      CRect ok;
      m_btnOK.GetWindowRect(&ok);
      ScreenToClient(&ok);
      m_btnApply.SetWindowPos(nullptr, ok.left, ok.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      m_btnApply.ShowWindow(SW_SHOW);
      m_btnOK.ShowWindow(SW_HIDE);
      break;
    }
    default: break;
  }
}

LRESULT CPrefcraftFrame::OnSectionChanged(WPARAM wParam, LPARAM) {
  m_nSection = (int)wParam;
  m_board.SwitchTo(m_nSection);
  // The layout is reset before the buttons are chosen, because Network and Modem move Apply onto
  // OK's place. Without this, Apply would still cover OK on the next section that shows both.
  LayoutButtons();
  ShowButtonsFor(m_nSection);
  return 0;
}

int CPrefcraftFrame::SavePage() {
  CEnvironmentSettingContainer* page = m_board.CurrentPage();
  // With no current page the result is 0, the same value as kSaved, so the callers carry on as
  // after a successful save.
  return page ? page->SaveSettings() : 0;
}

void CPrefcraftFrame::ReloadPage() {
  if (CEnvironmentSettingContainer* page = m_board.CurrentPage()) page->LoadSettings();
}

// Yes asks the main window for simple mode and returns true. No takes the choice back and returns
// false, which tells the caller to leave the dialog open.
bool CPrefcraftFrame::AskSimpleMode() {
  if (AfxMessageBox(Text(706), MB_YESNO | MB_ICONQUESTION) == IDYES) {
    if (CWnd* main = MainWindow()) main->SendMessage(WM_SET_SIMPLE_MODE, 1, 0);
    return true;
  }
  // The stored value is cleared before the page is loaded again, so that the page shows the
  // setting as off.
  CGlobalFunction::MyWriteProfileInt(kSection, _T("RFOnOff"), 0);
  ReloadPage();
  SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  return false;
}

void CPrefcraftFrame::ShowModemResult(int nResult) {
  switch (nResult) {
    case CEnvironmentPhoneSettingContainer::kSaved:
      Box(651);
      // The phone page is reset only after a complete save; after the other results it is left as
      // it is.
      m_board.m_phone.ResetAfterSave();
      break;
    case CEnvironmentPhoneSettingContainer::kAddressFailed: Box(652); break;
    case CEnvironmentPhoneSettingContainer::kNumberFailed: Box(653); break;
    case CEnvironmentPhoneSettingContainer::kAddressEmpty: Box(649); break;
    case CEnvironmentPhoneSettingContainer::kNumberEmpty: Box(650); break;
    case CEnvironmentPhoneSettingContainer::kAddressWrittenNumberEmpty: {
      // Both halves: what was written, and what is still missing.
      RoutelayAdapter::MessageBoxWithTimer(this, Text(3902) + _T("\r\n") + Text(650), nullptr,
                                           MB_OK | MB_ICONEXCLAMATION);
      break;
    }
    default: break;
  }
}

void CPrefcraftFrame::OnConfirm() {
  // This check comes before SavePage, so nothing is attempted on the Modem section while no modem
  // is connected.
  if (m_nSection == kModem && !CEnvironmentSettingContainer::ModemConnected()) {
    Box(133);
    return;
  }
  const int result = SavePage();
  if (result == CEnvironmentSettingContainer::kStayOpen) return;
  // The profile is read after SavePage so that a value the page has just stored is taken into
  // account.
  if (m_nSection == kGeneral && CGlobalFunction::MyGetProfileInt(kSection, _T("RFOnOff"), 0) != 0 &&
      !AskSimpleMode())
    return;
  if (m_nSection == kLanguage) {
    // The two returns below leave the dialog open, although the page itself has already been
    // saved. The main window hears of a new language only if it differs from the current one and
    // the user agrees.
    const int chosen = m_board.m_language.GetChosenLanguageID();
    // Nothing chosen (a language without entry in use) is no language to send.
    if (chosen < 0 || chosen == (int)CGlobalFunction::GetLanguageResouceID()) {
      AfxMessageBox(Text(565), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (AfxMessageBox(_T("\r\n") + Text(564), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (CWnd* main = MainWindow()) main->SendMessage(WM_LANGUAGE_CHANGED, (WPARAM)chosen, 0);
  }
  // OK is hidden on the Modem section; shown there, it reports as Apply does.
  if (m_nSection == kModem) ShowModemResult(result);
  SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  CBaseDialog::OnOK();
}

// Saves as OK does but normally keeps the dialog open. Only a Yes to the simple mode question on
// the General section goes on to the base class's OnOK.
void CPrefcraftFrame::OnAdapt() {
  // The Modem page writes to the SIM: without a modem nothing is tried.
  if (m_nSection == kModem && !CEnvironmentSettingContainer::ModemConnected()) {
    Box(133);
    return;
  }
  const int result = SavePage();
  if (result == CEnvironmentSettingContainer::kStayOpen) return;
  if (m_nSection == kGeneral && CGlobalFunction::MyGetProfileInt(kSection, _T("RFOnOff"), 0) != 0) {
    if (AskSimpleMode()) {
      SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
      CBaseDialog::OnOK();
    } else {
      // Focus goes to the frame itself, away from the button that was pressed.
      SetFocus();
    }
    return;
  }
  switch (m_nSection) {
    case kModem:
      ShowModemResult(result);
      // Apply is disabled only when everything was saved, so after a failure or an empty field the
      // user can correct the entry and press it again.
      if (result == CEnvironmentSettingContainer::kSaved) SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
      return;
    case kNetwork:
    // These two sections get neither the confirmation box nor a change to Apply from here.
    case kInitialise: SetFocus(); return;
    default:
      Box(670);
      SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
      SetFocus();
      return;
  }
}

void CPrefcraftFrame::OnCancelButton() { OnCancel(); }

void CPrefcraftFrame::OnCancel() { CBaseDialog::OnCancel(); }

BOOL CPrefcraftFrame::PreTranslateMessage(MSG* pMsg) {
  // Enter works as Apply on the four sections listed. On SIM PIN, Network and Language, TRUE marks
  // the key as handled, so it reaches neither a control nor a default button.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    switch (m_nSection) {
      case kGeneral:
      case kInternet:
      case kInitialise:
      case kModem: OnAdapt(); break;
      default: return TRUE;
    }
  }
  return CBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CPrefcraftFrame::OnEnableNetworkSearching(WPARAM wParam, LPARAM) {
  // The flag is stored even while the page has no window; its controls are refreshed only once
  // they can exist.
  m_board.m_network.SetEnableFlag(wParam ? TRUE : FALSE);
  if (m_board.m_network.GetSafeHwnd()) m_board.m_network.EnableControls();
  return 0;
}

LRESULT CPrefcraftFrame::OnSelectNetworkAutomatic(WPARAM wParam, LPARAM lParam) {
  // The frame only relays this, with both parameters unchanged, and drops it while the board has
  // no window.
  if (m_board.GetSafeHwnd()) m_board.SendMessage(WM_SELECT_NETWORK_AUTOMATIC, wParam, lParam);
  return 0;
}

LRESULT CPrefcraftFrame::OnEnableApplyButton(WPARAM wParam, LPARAM) {
  if (m_btnApply.GetSafeHwnd()) m_btnApply.EnableWindow(wParam ? TRUE : FALSE);
  return 0;
}

// Loads only the page on display; the others are not touched.
LRESULT CPrefcraftFrame::OnRefreshSettings(WPARAM, LPARAM) {
  ReloadPage();
  return 0;
}

// A nonzero wParam stops drawing in the frame, and zero allows it again. Windows can lock one
// window at a time, so each lock needs its matching unlock.
LRESULT CPrefcraftFrame::OnLockWindowUpdate(WPARAM wParam, LPARAM lParam) {
  if (wParam) {
    LockWindowUpdate();
    return 0;
  }
  UnlockWindowUpdate();
  // lParam matters only when unlocking: it may name the window to repaint at once. If it is null
  // or has no window, the frame is updated instead.
  CWnd* target = reinterpret_cast<CWnd*>(lParam);
  if (target && target->GetSafeHwnd()) target->UpdateWindow();
  else UpdateWindow();
  return 0;
}
