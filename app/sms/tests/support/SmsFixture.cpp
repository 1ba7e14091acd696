/*
 * Puts a CIncomingSms between the test's modem simulator and its database. A hidden window
 * receives the AT layer's messages and passes them on through one file-wide pointer, which SetUp
 * sets and TearDown clears, so one fixture is active at a time. The recording host stores through
 * the engine and keeps what was announced or sent to the chat. Reports are handled while messages
 * are pumped, so the helpers wait with PumpUntil.
 */
#include "SmsFixture.h"

#include <GlobalFunction.h>
#include <MessageTable.h>

namespace smstest {

namespace {

CIncomingSms* g_sms = nullptr;

LRESULT CALLBACK SmsTargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_AT_SMS_NOTIFICATION: {
      auto text = TakeHeapString(wParam);
      if (g_sms && text) g_sms->OnSmsNotification(*text, (int)lParam);
      return 1;
    }
    case WM_SMS_PDU_RECEIVED:
      // The answer goes back to the sender, so a missing object or a null pointer must give 0, not
      // filed. The string is only read here, not freed.
      return g_sms && wParam ? g_sms->OnSmsPduReceived(*reinterpret_cast<CString*>(wParam), (int)lParam) : 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND SmsTarget() {
  static HWND target = nullptr;
  if (!target) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = SmsTargetProc;
    wc.lpszClassName = u"SmsTestTarget";
    RegisterClassW(&wc);
    target = CreateWindowExW(0, u"SmsTestTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  return target;
}

}  // namespace

// ---- the host ----

int RecordingHost::RouteToChat(CMessageItem& item) {
  if (chatNumber.IsEmpty() || !CGlobalFunction::ComaprePhoneNumber(item.GetSendOrReceivedPhoneNumber(), chatNumber))
    return 0;
  chat.push_back(item);
  return 1;
}

LRESULT RecordingHost::SaveMessage(CMessageItem& item) {
  if (refuseStore || !engine->InsertNewMessageItem(item, 1)) return -1;
  engine->RefreshCurrentItemList(0);
  return 0;
}

void RecordingHost::RemoveMessage(CMessageItem& item) {
  CMessageItemList list;
  list.AddTail(item);
  engine->RemoveMessageItemList(list);
  engine->RefreshCurrentItemList(0);
}

void RecordingHost::Announce(const CMessageItem& item, bool bDuplicate) {
  announced.push_back(item);
  announcedDuplicate.push_back(bDuplicate ? 1 : 0);
}

// ---- the fixture ----

void SmsFixture::SetUp() {
  StartupFixture::SetUp();
  m_host.at = m_facade.get();
  m_host.engine = m_engine.get();
  m_sms = std::make_unique<CIncomingSms>(m_host);
  g_sms = m_sms.get();
  static CWnd target;
  if (!target.GetSafeHwnd()) target.Attach(SmsTarget());
  m_facade->SetTargetWnd(&target);
  CGlobalFunction::SetCPMS(-1);
  for (int kind : {5, 6}) m_engine->RefreshCurrentItemList(kind);
}

void SmsFixture::TearDown() {
  // The base goes first, while the window can still reach a live object; the pointer is cleared
  // before the object is destroyed, so a late message finds null.
  StartupFixture::TearDown();
  g_sms = nullptr;
  m_sms.reset();
}

void SmsFixture::StartSmsModem(const tavtest::ModemSimHarness::Options& options) {
  StartModem(options);
  // A failed ASSERT inside StartModem returns only from StartModem, so it has to be checked here.
  if (HasFatalFailure()) return;
  CString response;
  ASSERT_EQ(m_facade->SendATCommand(_T("CNMI=2,1,0,1,0"), response, AT_PREFIX_PLUS), error_S_OK);
  ASSERT_TRUE(Ctl("store ME clear"));
  ASSERT_TRUE(Ctl("store SM clear"));
}

bool SmsFixture::Deliver(const std::string& pdu, bool class2) {
  return Ctl("sms-pdu " + pdu + (class2 ? " class2" : ""));
}

bool SmsFixture::PumpUntilStored(size_t count, DWORD ms) {
  return PumpUntil([&] { return m_engine->GetCurrentMessageItemList()->GetCount() >= (INT_PTR)count; }, ms);
}

// The condition is never true, so this pumps for the full time.
void SmsFixture::Settle(DWORD ms) { PumpUntil([] { return false; }, ms); }

std::vector<CMessageItem> SmsFixture::Stored() {
  std::vector<CMessageItem> out;
  CMessageItemList* list = m_engine->GetCurrentMessageItemList();
  for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos));
  return out;
}

int SmsFixture::StoreCount(const char* store) {
  std::string reply = m_sim->Control(std::string("store ") + store + " count");
  // "OK 3" gives 3; another reply gives -1, which no real count equals.
  return reply.compare(0, 3, "OK ") == 0 ? std::stoi(reply.substr(3)) : -1;
}

}  // namespace smstest
