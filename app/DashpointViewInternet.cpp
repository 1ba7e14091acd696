// The main view's Internet connection: its messages and timers go to
// CInternetConnect, which works through CViewInternet.
#include "DashpointViewInternet.h"

#include <iphlpapi.h>
#include <mmsystem.h>

#include <vector>

#include "DashpointDoc.h"
#include "DashpointView.h"
#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

namespace {

// Null must be expected here: each use of the facade in this file tests the pointer first.
RoutelayAdapter* Modem() { return RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

enum : UINT {
  IDS_DEVICE_NOT_FOUND_BOX = 133,
  IDS_BOX_CAPTION = 151,
  IDS_ROAMING_CAPTION = 744,
  IDS_ROAMING_QUESTION = 745,
};

// Goes through CStringA so that the narrow text is converted to the width CString uses. The text
// ends at the first zero byte, since c_str() carries no length.
CString Wide(const std::string& s) { return CString(CStringA(s.c_str())); }

// The constructor hands this to the keeper as its report function. It works from its arguments
// alone and touches no window or member, so it does not matter which thread reports the result.
void LogAddressResult(bool bAcquire, const std::string& ifname, const tav::net::AddressResult& r) {
  if (r.ok)
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][INFO] Adapter %s %s: %s"), (LPCTSTR)Wide(ifname),
                                      bAcquire ? _T("address") : _T("release"), (LPCTSTR)Wide(r.message));
  else
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] Adapter %s %s failed: %s"), (LPCTSTR)Wide(ifname),
                                      bAcquire ? _T("address") : _T("release"), (LPCTSTR)Wide(r.message));
}

// Find is case-sensitive, hence the two spellings of the first name. MBN mode accepts a wider
// match: "Tavrino Broadband" counts as the modem with bMbn set, but without it the text must
// contain "Tavrino Mobile".
bool IsModemDescription(const CString& strDescription, bool bMbn) {
  if (strDescription.Find(_T("TAVRINO Pelta5")) >= 0 || strDescription.Find(_T("Tavrino Pelta5")) >= 0) return true;
  return bMbn ? strDescription.Find(_T("Tavrino")) >= 0 : strDescription.Find(_T("Tavrino Mobile")) >= 0;
}

}  // namespace

// m_connect receives *this while the members declared after it, the strings and the keeper, are
// not built yet, so its constructor may keep the reference but not call back through it. On
// destruction the keeper goes first, being declared last.
CViewInternet::CViewInternet(CDashpointView& view)
    : m_view(view), m_connect(*this), m_keeper(&LogAddressResult) {}

CViewInternet::~CViewInternet() = default;

// Takes the first adapter whose description matches and looks no further. The result is 1 only
// when that adapter is up, but its names are stored either way; when nothing matches, the names of
// an earlier search stay. AcquireAddress relies on this.
int CViewInternet::FindModemAdapter() {
  const bool bMbn = CommonFlagAdapter().EnableMBNMode() != 0;
  ULONG size = 368;
  std::vector<unsigned char> buffer(size);
  ULONG rc;
  // On overflow the call writes the size it needs into size, and the buffer grows to it. This is a
  // loop and not one retry because an adapter can appear between two calls and raise the need
  // again.
  for (;;) {
    rc = GetAdaptersAddresses(AF_INET, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
    if (rc != ERROR_BUFFER_OVERFLOW) break;
    buffer.resize(size);
  }
  if (rc != NO_ERROR) {
    CGlobalFunction::DebugAndLogPrint(
        _T("[INTERNET][ERROR] Internet connection error: failed to get a network address, error code(%d)"), (int)rc);
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] Error: %s"),
                                      rc == ERROR_NO_DATA ? _T("No network adapter.") : _T("The adapters cannot be read."));
    return 0;
  }
  // The list and its strings lie inside buffer, which dies with this call, so the description and
  // the name are copied into CString and std::string.
  for (auto* a = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); a; a = a->Next) {
    CString description(a->Description);
    if (!IsModemDescription(description, bMbn)) continue;
    // For example, "Tavrino Mobile #2" is stored as "Tavrino Mobile _2".
    description.Replace(_T('#'), _T('_'));
    m_strInstanceName = description;
    m_strInterface = a->AdapterName;
    if (a->OperStatus != IfOperStatusUp) {
      CGlobalFunction::DebugAndLogPrint(
          _T("[INTERNET][ERROR] Internet connection error: wrong operation status value(%d)"), (int)a->OperStatus);
      return 0;
    }
    return 1;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] Internet connection error: failed to find the network adapter."));
  return 0;
}

// Sent, not posted, because the answer is needed at once: CMainFrame::OnGetUIState returns its
// stored state. 13 is the answer when there is no main window.
int CViewInternet::UIState() {
  CWnd* frame = AfxGetMainWnd();
  return frame ? (int)frame->SendMessage(WM_GET_UI_STATE, 0, 0) : 13;
}

void CViewInternet::SetFrameState(int nState) {
  if (CWnd* frame = AfxGetMainWnd()) frame->SendMessage(WM_MAINFRAME_SET_UI_STATE, (WPARAM)nState, 0);
}

// The state changes only when the frame's message loop reaches the message, so a UIState() call
// made right after this one still sees the old value. SetFrameState is the one that waits.
void CViewInternet::PostFrameState(int nState) {
  if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_MAINFRAME_SET_UI_STATE, (WPARAM)nState, 0);
}

// Posting lets the caller finish its own work before the view begins a new attempt.
void CViewInternet::PostReconnect() { m_view.PostMessage(WM_VIEW_AUTO_CONNECT, 0, 0); }

UINT CViewInternet::ButtonPicture() { return m_view.m_btnInternetConnect.GetButtonStatus(); }

void CViewInternet::Box(UINT nTextId) {
  RoutelayAdapter::MessageBoxWithTimer(&m_view, Text(nTextId), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool CViewInternet::AskRoaming() {
  return RoutelayAdapter::QuestionMessageBox(&m_view, Text(IDS_ROAMING_QUESTION), Text(IDS_ROAMING_CAPTION)) == IDOK;
}

// The timeout has to be set before DoModal, which does not return until the box has closed.
void CViewInternet::DeviceNotFoundBox() {
  CMessageBoxDialog box(&m_view, IDS_DEVICE_NOT_FOUND_BOX, IDS_BOX_CAPTION, MB_OK | MB_ICONWARNING, 0);
  box.SetTimeout(4);
  box.DoModal();
}

// Without a document the profile is returned as it was default-constructed.
InternetProfile CViewInternet::CurrentProfile() {
  InternetProfile p;
  if (CDashpointDoc* doc = m_view.GetDocument()) {
    const CNetworkInfoTableXML& profile = doc->GetCurrentProfile();
    p.apn = profile.GetAPN();
    p.user = profile.GetUserNameW();
    p.password = profile.GetPassword();
  }
  return p;
}

int CViewInternet::ContextActive() { return Modem() ? Modem()->CheckInternetConnectedOrNot() : 0; }

void CViewInternet::SetContext(const CString& strApn, const CString& strUser, const CString& strPassword) {
  if (Modem()) Modem()->SetContextConfiguration(strApn, strUser, strPassword);
}

void CViewInternet::ConnectAt() {
  if (Modem()) Modem()->ConnectInternet();
}

// Works on a copy, so the given APN replaces the one in the document's profile without changing
// the document. Everything else, user name and password included, comes from the document and not
// from the argument. The copy lives no longer than this call.
int CViewInternet::ConnectMbn(const InternetProfile& profile) {
  CDashpointDoc* doc = m_view.GetDocument();
  if (!Modem() || !doc) return 0;
  CNetworkInfoTableXML copy = doc->GetCurrentProfile();
  copy.SetAPN(profile.apn);
  return Modem()->MB_ConnectToInternet(1, &copy);
}

void CViewInternet::TrayAnimation(int bStart, int nSet) {
  if (CWnd* frame = AfxGetMainWnd()) frame->SendMessage(WM_MAINFRAME_TRAY_ANIMATION, (WPARAM)bStart, (LPARAM)nSet);
}

void CViewInternet::SettingsNetworkSearching(int bEnable) {
  CWnd* settings = m_view.m_pSettingsWnd;
  if (settings && settings->GetSafeHwnd()) settings->SendMessage(WM_ENABLE_NETWORK_SEARCHING, (WPARAM)bEnable, 0);
}

// With 5 as wParam, CMainFrame::OnUpdateDataClass stores the connected flag and returns before it
// touches the network type.
void CViewInternet::DataClassConnected(int bConnected) {
  if (CWnd* frame = AfxGetMainWnd()) frame->SendMessage(WM_UPDATE_DATA_CLASS, 5, (LPARAM)bConnected);
}

// The modem's answer is dropped; callers learn nothing about success.
void CViewInternet::SendAt(LPCTSTR lpszBody, int nPrefix) {
  CString answer;
  if (Modem()) Modem()->SetMandatoryATCmdSetting(lpszBody, answer, nPrefix);
}

// With no callback given, the ticks arrive as WM_TIMER in CDashpointView::OnTimer, which offers
// them to the connection first.
void CViewInternet::StartTimer(UINT nId, UINT nMs) { m_view.SetTimer(nId, nMs, nullptr); }
void CViewInternet::StopTimer(UINT nId) { m_view.KillTimer(nId); }

void CViewInternet::ShowTime(int nHours, int nMinutes, int nSeconds) {
  m_view.m_ctrlConnectionTime.SetTime(nHours, nMinutes, nSeconds);
}
void CViewInternet::ShowReceived(int nKiloBytes) { m_view.m_ctrlTraffic.SetReceived(nKiloBytes); }
void CViewInternet::ShowSent(int nKiloBytes) { m_view.m_ctrlTraffic.SetSent(nKiloBytes); }

// SND_ASYNC returns while the sound still plays, and SND_NODEFAULT keeps silent when the resource
// is missing, where Windows would otherwise play its default sound.
void CViewInternet::PlayBell(UINT nWaveId) {
  PlaySoundW(MAKEINTRESOURCEW(nWaveId), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

int CViewInternet::OSVersion() { return (int)CGlobalFunction::GetOSVersion(); }

// Searches for the adapter only while no name is known. The outputs are written on success alone,
// so after false the caller's values are unchanged.
bool CViewInternet::ReadAdapterCounters(uint64_t& nReceived, uint64_t& nSent) {
  if (m_strInterface.empty() && !FindModemAdapter()) return false;
  tav::net::Counters c;
  if (!tav::net::ReadCounters(m_strInterface, c)) return false;
  nReceived = c.rxBytes;
  nSent = c.txBytes;
  return true;
}

void CViewInternet::AcquireAddress() {
  // The result is ignored on purpose of the test below: an adapter that matches but is not up yet
  // returns 0, yet its name is stored and it can still be given an address.
  FindModemAdapter();
  if (m_strInterface.empty()) {
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] No modem adapter on this system: it gets no address."));
    return;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][INFO] Asking an address for the adapter %s"),
                                    (LPCTSTR)Wide(m_strInterface));
  // A separate copy, because a later search may change m_strInterface while the release must name
  // the adapter that was given the address.
  m_strAddressed = m_strInterface;
  m_keeper.Acquire(m_strAddressed);
}

// Clearing the name makes a second release do nothing until another address is asked for.
void CViewInternet::ReleaseAddress() {
  if (m_strAddressed.empty()) return;
  m_keeper.Release(m_strAddressed);
  m_strAddressed.clear();
}

// ---- the view's side ----

void CDashpointView::OnButtonInternetClicked() {
  m_strLastRequest = _T("Internet connection");
  if (CWnd* frame = MainFrame()) frame->SendMessage(WM_MAINFRAME_REDRAW_SHADOW, 0, 0);
  if (m_pInternet) m_pInternet->Connection().OnButtonInternetClicked();
}

void CDashpointView::StartConnectionClock() {
  if (m_pInternet) m_pInternet->Connection().StartConnectionClock();
}

void CDashpointView::ResetConnectionClock() {
  if (m_pInternet) m_pInternet->Connection().ResetConnectionClock();
}

int CDashpointView::FindModemAdapter() { return m_pInternet ? m_pInternet->FindModemAdapter() : 0; }

// A tip id of 0 removes the tool tip text.
void CDashpointView::ShowInternetButton(int nPicture, UINT nTipId) {
  m_btnInternetConnect.ChangeAnimatedGIFIcon((UINT)nPicture);
  if (nTipId) m_btnInternetConnect.SetToolTipText(Text(nTipId));
  else m_btnInternetConnect.SetToolTipText(CString(), FALSE);
}

// The connection answers true for timers it has dealt with; the others go on to CView.
void CDashpointView::OnTimer(UINT_PTR nIDEvent) {
  if (m_pInternet && m_pInternet->Connection().OnTimer(nIDEvent)) return;
  CView::OnTimer(nIDEvent);
}

// This and the handlers below answer 0 while m_pInternet is null, so messages may arrive before
// the connection object exists.
LRESULT CDashpointView::OnConnectionResult(WPARAM wParam, LPARAM lParam) {
  return m_pInternet ? m_pInternet->Connection().OnConnectionResult(wParam, lParam) : 0;
}

LRESULT CDashpointView::OnInternetConnectionNotification(WPARAM wParam, LPARAM) {
  return m_pInternet ? m_pInternet->Connection().OnInternetConnectionNotification(wParam) : 0;
}

LRESULT CDashpointView::OnTrafficReport(WPARAM wParam, LPARAM lParam) {
  return m_pInternet ? m_pInternet->Connection().OnTrafficReport(wParam, lParam) : 0;
}

LRESULT CDashpointView::OnSmsSendingState(WPARAM wParam, LPARAM) {
  return m_pInternet ? m_pInternet->Connection().OnSmsSendingState(wParam) : 0;
}

LRESULT CDashpointView::OnReadingSms(WPARAM wParam, LPARAM) {
  return m_pInternet ? m_pInternet->Connection().OnReadingSms(wParam) : 0;
}

// An automatic connection takes the same path as a click, including the stored request text and
// the shadow redraw.
LRESULT CDashpointView::OnAutoConnect(WPARAM, LPARAM) {
  OnButtonInternetClicked();
  return 0;
}
