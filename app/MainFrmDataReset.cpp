// The stored-data reset of the settings window's initialisation page: the
// SIM's and the PC's contacts and messages, in any combination, counted,
// confirmed and deleted under a progress dialog.
#include <GlobalFunction.h>
#include <MessageTable.h>
#include <RoutelayAdapter.h>
#include <SQLEngine.h>

#include "DashpointDoc.h"
#include "DashpointView.h"
#include "MainFrm.h"
#include "MainFrmDataReset.h"
#include "ProgressDialog.h"

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }


constexpr UINT kAllDataText = 549;
constexpr UINT kContactsText = 550;
constexpr UINT kMessagesText = 551;
constexpr UINT kInitialisingText = 552;
constexpr UINT kAvailableAfterReadingText = 496;
constexpr UINT kInsertSimText = 601;
constexpr UINT kChosenStoresText = 641;
constexpr UINT kAppliedText = 670;
constexpr UINT kPcOnlyAppliedText = 6110;

}  // namespace

// Walks each of the engine's two current lists once and only reads them. An empty list leaves its
// counters at the zeros they start with.
StoredDataCounts CountStoredData(CSQLEngine& engine) {
  StoredDataCounts c;
  CMessageItemList* messages = engine.GetCurrentMessageItemList();
  for (POSITION pos = messages->GetHeadPosition(); pos;) {
    const CMessageItem& m = messages->GetNext(pos);
    // A storage position of 0 counts as the PC, anything else as the SIM. The contacts below are
    // split by the same rule.
    bool sim = m.GetStoragePosition() != 0;
    // Type 1 goes to slot 1 and every other type to slot 0, so the index cannot leave the
    // two-element arrays.
    int type = (int)m.GetMessageType() == 1 ? 1 : 0;
    (sim ? c.simMessages : c.pcMessages)[type]++;
  }
  CPhoneBookItemList* contacts = engine.GetCurrentPhoneBookItemList();
  for (POSITION pos = contacts->GetHeadPosition(); pos;) {
    if (contacts->GetNext(pos).GetStoragePosition() != 0) ++c.simContacts;
    else ++c.pcContacts;
  }
  return c;
}

// nFlags is the sum of the StoredDataKinds bits. One kind of data gives a text with the store's
// name and one count; mixed kinds give two counts, messages first. For example, 13 is 1 + 4 + 8:
// the PC's messages with the contacts of both stores, hence pcMsg and allPb.
CString StoredDataQuestion(int nFlags, const StoredDataCounts& c) {
  const int simMsg = c.simMessages[0] + c.simMessages[1];
  const int pcMsg = c.pcMessages[0] + c.pcMessages[1];
  const int allMsg = simMsg + pcMsg;
  const int allPb = c.simContacts + c.pcContacts;
  CString t;
  // Format does not check its arguments against the text, so the resources used here must take the
  // store twice and then the number, in this order.
  auto one = [&](UINT id, LPCTSTR store, int n) { t.Format(Text(id), store, store, n); };
  auto two = [&](UINT id, int a, int b) { t.Format(Text(id), a, b); };
  switch (nFlags) {
    case 1: one(kContactsText, _T("USIM"), c.simContacts); break;
    case 2: one(kMessagesText, _T("USIM"), simMsg); break;
    case 3: two(kChosenStoresText, simMsg, c.simContacts); break;
    case 4: one(kContactsText, _T("PC"), c.pcContacts); break;
    case 5: one(kContactsText, _T("PC,USIM"), allPb); break;
    case 6: two(kChosenStoresText, simMsg, c.pcContacts); break;
    case 7: two(kChosenStoresText, simMsg, allPb); break;
    case 8: one(kMessagesText, _T("PC"), pcMsg); break;
    case 9: two(kChosenStoresText, pcMsg, c.simContacts); break;
    case 10: one(kMessagesText, _T("PC,USIM"), allMsg); break;
    case 11: two(kChosenStoresText, allMsg, c.simContacts); break;
    case 12: two(kChosenStoresText, pcMsg, c.pcContacts); break;
    case 13: two(kChosenStoresText, pcMsg, allPb); break;
    case 14: two(kChosenStoresText, allMsg, c.pcContacts); break;
    case 15: two(kAllDataText, allMsg, allPb); break;
  }
  return t;
}

// Every refusal and the question come before ProgressBegin, so a return of 1 leaves no dialog open
// and nothing deleted.
int RunStoredDataReset(int nFlags, CommonFlagAdapter& flags, CSQLEngine& engine, IDataResetHost& host) {
  // Counted before anything is deleted, because the question shows these numbers.
  StoredDataCounts counts = CountStoredData(engine);
  int choice = nFlags;
  // Without a SIM "everything" can only be the PC's side; the box at the end
  // then says that the SIM was left as it was.
  bool simLeft = false;
  if (!flags.IsTheUSIMInserted() && choice == 15) {
    // 15 becomes 4 + 8 = 12, which has no SIM bit, so the two tests below are passed over. A
    // partial choice with a SIM bit, such as 5, is not reduced and is refused when no SIM is
    // inserted.
    choice = DATA_PC_CONTACTS | DATA_PC_MESSAGES;
    simLeft = true;
  }
  // A choice that touches the SIM needs both the card and the modem; a choice of PC data alone
  // needs neither.
  if (choice & (DATA_SIM_CONTACTS | DATA_SIM_MESSAGES)) {
    if (!flags.IsTheUSIMInserted()) {
      host.Box(kInsertSimText);
      return 1;
    }
    if (!flags.IsTheModemConnectedOrNot()) {
      host.Box(kAvailableAfterReadingText);
      return 1;
    }
  }
  if (choice >= 1 && choice <= 15 && !host.Ask(StoredDataQuestion(choice, counts))) return 1;

  host.ProgressBegin();
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Stored data reset : %d"), choice);
  if (choice >= 1 && choice <= 15) host.Delete(choice);
  // Scanned after the deletion, so the icon reflects the messages that are left. This is a flag
  // and not a count.
  int unread = 0;
  CMessageItemList* messages = engine.GetCurrentMessageItemList();
  for (POSITION pos = messages->GetHeadPosition(); pos;) {
    const CMessageItem& m = messages->GetNext(pos);
    int where = (int)m.GetMessageStoredPosition();
    // Positions 1, 3 and 5 are passed over: an unread message there does not make the icon blink.
    if ((where == 0 || where == 2 || where == 4 || where >= 6) && m.GetReadOrNotStatus() == 0) unread = 1;
  }
  host.Blink(unread);
  // 8 to 15 are exactly the choices that contain DATA_PC_MESSAGES.
  host.RefreshWindows(choice >= 8 && choice <= 15);
  // The progress dialog goes before the closing box opens, so the two are not on screen together.
  host.ProgressEnd();
  host.Box(simLeft ? kPcOnlyAppliedText : kAppliedText);
  host.ApplyDone();
  return 0;
}

namespace {

// The frame's side of the reset.
class FrameResetHost : public IDataResetHost {
 public:
  // Without a live settings window the pointer stays null, and Owner() falls back to the frame for
  // the box and the progress dialog.
  explicit FrameResetHost(CMainFrame& frame) : m_frame(frame) {
    CDashpointView* view = frame.GetView();
    CWnd* settings = view ? view->GetSettingsWindow() : nullptr;
    m_pSettings = settings && ::IsWindow(settings->GetSafeHwnd()) ? settings : nullptr;
  }
  // Covers a flow that ends without its own ProgressEnd; after a normal end the pointer is null
  // and this does nothing.
  ~FrameResetHost() override { ProgressEnd(); }
  CWnd* Owner() { return m_pSettings ? m_pSettings : &m_frame; }
  bool Ask(const CString& strText) override {
    return AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  void Box(UINT nTextId) override {
    RoutelayAdapter::MessageBoxWithTimer(Owner(), Text(nTextId), nullptr, MB_OK | MB_ICONEXCLAMATION);
  }
  void ProgressBegin() override {
    m_pProgress = new CProgressDialog(Owner());
    m_pProgress->SetDialogTitle(Text(151));
    m_pProgress->SetMainMessage(Text(kInitialisingText));
    m_pProgress->OnBegin(Owner());
    // Painted at once, because the flow goes straight on to the deletion without returning to the
    // message loop.
    if (m_pProgress->GetSafeHwnd()) m_pProgress->UpdateWindow();
  }
  void ProgressEnd() override {
    if (!m_pProgress) return;
    m_pProgress->OnEnd();
    m_pProgress->DestroyWindow();
    delete m_pProgress;
    m_pProgress = nullptr;
  }
  void Delete(int nFlags) override {
    if (CDashpointDoc* doc = m_frame.GetDoc()) doc->ResetStoredData(nFlags);
  }
  void Blink(int bUnread) override { m_frame.SendMessage(WM_MESSAGE_ICON_BLINK, (WPARAM)bUnread, 0); }
  void RefreshWindows(bool) override {
    // The SMS and phone-book windows reload from the engine's lists when told.
    if (CDashpointView* view = m_frame.GetView()) view->NotifyAllWindows();
  }
  void ApplyDone() override {
    if (m_pSettings && ::IsWindow(m_pSettings->GetSafeHwnd())) m_pSettings->SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  }

 private:
  CMainFrame& m_frame;
  CWnd* m_pSettings = nullptr;
  CProgressDialog* m_pProgress = nullptr;
};

}  // namespace

// wParam carries the StoredDataKinds bits. The host lives on the stack for the whole reset, so the
// progress dialog cannot outlast this call.
LRESULT CMainFrame::OnInitializeData(WPARAM wParam, LPARAM) {
  RoutelayAdapter* modem = RoutelaySingleTone<RoutelayAdapter>::GetSingleTone();
  CSQLEngine* engine = CSQLEngine::GetSingleTone();
  if (!modem || !engine) return 1;
  FrameResetHost host(*this);
  return RunStoredDataReset((int)wParam, *modem, *engine, host);
}
