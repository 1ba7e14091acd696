/*
 * Builds the surroundings of a start-up test: an adapter, a database of its own, a captured debug
 * log and a window that records the readers' messages. StartModem then adds a simulated modem and
 * connects the adapter to it, so it has to follow SetUp. Log and reports sit in file-level
 * variables under g_lock, since the hook and the window procedure have no fixture to reach. Posted
 * messages are recorded once PumpUntil dispatches them. The remaining helpers read back the log,
 * the commands and the database, or compose PDUs as hex text.
 */
#include "StartupFixture.h"

#include <GlobalFunction.h>
#include <MessageTable.h>
#include <tav/kernel.h>
#include <tav/path.h>

#include <mutex>

#include "TestRoot.h"

namespace startuptest {

namespace {

std::mutex g_lock;
std::vector<CString> g_log;
std::vector<Report> g_reports;
HWND g_target = nullptr;
LRESULT g_pduAnswer = 1;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MAINFRAME_PB_READ_DONE:
    case WM_SIM_READ_COMPLETE: {
      std::lock_guard<std::mutex> lock(g_lock);
      g_reports.push_back({message, wParam, lParam, CString()});
      return message == WM_MAINFRAME_PB_READ_DONE ? 1 : 0;
    }
    case WM_SMS_PDU_RECEIVED: {
      std::lock_guard<std::mutex> lock(g_lock);
      // wParam points to the sender's CString, so the text is copied during the call and the
      // pointer itself is recorded as 0.
      g_reports.push_back({message, 0, lParam, *reinterpret_cast<CString*>(wParam)});
      return g_pduAnswer;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string Hex2(int v) {
  char b[3];
  // The mask keeps the low byte, which lets Ucs2 pass a whole character: U+0416 gives "04" from
  // the shifted value and "16" from the unshifted one.
  snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

std::string Address(const std::string& number) {
  std::string digits;
  std::u16string n(number.begin(), number.end());
  CGlobalFunction::EncodePDUNumber(n.c_str(), digits);
  int count = 0;
  for (char c : number)
    if (c != '+') ++count;
  // The length counts digits, not octets, and leaves out the plus sign: +491701111111 gives 0C for
  // its 12 digits, then 91 for an international number.
  return Hex2(count) + (number[0] == '+' ? "91" : "81") + digits;
}

std::string Ucs2(const std::u16string& text) {
  std::string s;
  for (char16_t c : text) s += Hex2(c >> 8) + Hex2(c);
  return s;
}

}  // namespace

void StartupFixture::SetPduAnswer(LRESULT answer) { g_pduAnswer = answer; }

HWND StartupFixture::Target() {
  // Created once and kept for all tests of the process. Windows delivers messages to the thread
  // that created the window, so the first call must come from the thread that pumps.
  if (!g_target) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = u"StartupTestTarget";
    RegisterClassW(&wc);
    g_target = CreateWindowExW(0, u"StartupTestTarget", u"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
  }
  return g_target;
}

void StartupFixture::SetUp() {
  TavSetDebugOutputHook([](const char16_t* text) {
    CString line(text);
    const CString prefix = _T("VX_K5702: ");
    if (line.Left(prefix.GetLength()) == prefix) line = line.Mid(prefix.GetLength());
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.push_back(line);
  });
  {
    // The lock has a scope of its own because the hook takes the same non-recursive mutex: debug
    // output from the adapter created below would otherwise block forever.
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.clear();
    g_reports.clear();
    g_pduAnswer = 1;
  }
  m_facade = std::make_unique<RoutelayAdapter>();
  // Static, as the window behind it outlives each fixture; attaching happens just once.
  static CWnd target;
  if (!target.GetSafeHwnd()) target.Attach(Target());
  m_facade->SetTargetWnd(&target);
  m_engine = std::make_unique<CSQLEngine>();
  std::string dir = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  ASSERT_TRUE(m_engine->OpenDataBase(CString(tav::SystemPath(dir + "/CoreData.db").c_str())));
  for (int kind : {0, 1, 2, 3}) m_engine->RefreshCurrentItemList(kind);
}

void StartupFixture::TearDown() {
  // The port is closed while the simulator still runs, and the hook goes last so that output
  // during the shutdown is still captured.
  m_facade->DisconnectATPort(1);
  m_sim.reset();
  // With a condition that is never true and no waiting time, this makes one pass that dispatches
  // what is still queued, before the database and the adapter go.
  PumpUntil([] { return false; }, 0);
  m_engine.reset();
  m_facade.reset();
  TavSetDebugOutputHook(nullptr);
}

void StartupFixture::StartModem(const tavtest::ModemSimHarness::Options& options) {
  m_sim = std::make_unique<tavtest::ModemSimHarness>(options);
  ASSERT_TRUE(m_sim->Started()) << m_sim->error();
  std::u16string path(m_sim->DevicePath().begin(), m_sim->DevicePath().end());
  ASSERT_EQ(m_facade->ConnectATPort(path.c_str()), 1);
  m_facade->SetModemIsConnectedOrNot(1);
  CString response;
  ASSERT_EQ(m_facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT), error_S_OK);
  ASSERT_EQ(m_facade->SendATCommand(_T("CSCS=\"UCS2\""), response, AT_PREFIX_PLUS), error_S_OK);
  ASSERT_EQ(m_facade->SendATCommand(_T("CMGF=0"), response, AT_PREFIX_PLUS), error_S_OK);
  ASSERT_EQ(m_facade->SendATCommand(_T("CMEE=2"), response, AT_PREFIX_PLUS), error_S_OK);
  // Forgets the set-up commands above, so that Sent() begins with the first command of the test
  // itself.
  ASSERT_TRUE(m_sim->Ok("history clear"));
}

bool StartupFixture::Ctl(const std::string& command) {
  std::string reply = m_sim->Control(command);
  // Records the failure together with the simulator's reply; the returned bool lets the caller
  // stop the test with ASSERT_TRUE.
  EXPECT_EQ(reply.compare(0, 2, "OK"), 0) << command << " -> " << reply;
  return reply.compare(0, 2, "OK") == 0;
}

SimReaderContext StartupFixture::Context() {
  SimReaderContext ctx;
  // The context only borrows the fixture's objects, so no reader may still use it once TearDown
  // begins.
  ctx.pStop = &m_stop;
  ctx.pEngine = m_engine.get();
  ctx.pAt = m_facade.get();
  ctx.pFlags = m_facade.get();
  ctx.hNotify = Target();
  ctx.timing.commandGap = 1;
  ctx.timing.rangeGap = 1;
  ctx.timing.retryPause = 10;
  ctx.timing.rangeRetryPause = 10;
  ctx.timing.readRetryPause = 10;
  ctx.timing.groupsInsertPause = 1;
  return ctx;
}

bool StartupFixture::PumpUntil(const std::function<bool()>& done, DWORD ms) {
  ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Checked after the queue is drained and before the time, so a condition met by the last
    // message counts even when ms is 0.
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    // Waits at most 50 ms at a time, because a condition changed by another thread need not bring
    // a message that would wake this one.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)std::min<ULONGLONG>(end - now, 50), QS_ALLINPUT);
  }
}

std::vector<CString> StartupFixture::Log() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_log;
}

bool StartupFixture::LogHas(const CString& text) {
  // Log() returns a copy, so the lock is not held during the search and new lines can still come
  // in.
  for (const CString& line : Log())
    if (line.Find(text) >= 0) return true;
  return false;
}

bool StartupFixture::LogHoldsAnywhere(const CString& text) { return LogHas(text); }

std::vector<Report> StartupFixture::Reports() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_reports;
}

std::vector<Report> StartupFixture::ReportsOf(UINT message) {
  std::vector<Report> out;
  for (const Report& r : Reports())
    if (r.message == message) out.push_back(r);
  return out;
}

std::vector<std::string> StartupFixture::Sent() {
  std::vector<std::string> lines;
  for (std::string& line : m_sim->History())
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<CPhoneBookItem> StartupFixture::SimContacts() {
  std::vector<CPhoneBookItem> out;
  // Reloads the list first, so contacts stored since the last refresh are included.
  m_engine->RefreshCurrentItemList(1);
  CPhoneBookItemList* p = m_engine->GetCurrentPhoneBookItemList();
  for (POSITION pos = p->GetHeadPosition(); pos;) {
    CPhoneBookItem& item = p->GetNext(pos);
    if (item.GetStoragePosition() == STORAGE_POSITION_USIM) out.push_back(item);
  }
  return out;
}

std::vector<CMessageItem> StartupFixture::SimMessages() {
  std::vector<CMessageItem> out;
  m_engine->RefreshCurrentItemList(0);
  CMessageItemList* p = m_engine->GetCurrentMessageItemList();
  for (POSITION pos = p->GetHeadPosition(); pos;) {
    CMessageItem& item = p->GetNext(pos);
    if (item.GetStoragePosition() == STORAGE_POSITION_USIM) out.push_back(item);
  }
  return out;
}

std::string DeliverPdu(const std::string& from, const std::u16string& text, int ref, int total, int seq,
                       const std::string& stamp) {
  std::string ud = Ucs2(text);
  std::string header;
  // A total of 0 means a single message without a header. Otherwise the header takes 6 octets, and
  // first octet 44 instead of 04 announces it.
  if (total > 0) header = "050003" + Hex2(ref) + Hex2(total) + Hex2(seq);
  // Counts octets, header included: a part with the text "hi" has 6 + 4 = 10, written 0A. Hex2
  // keeps one byte, so the sum must stay below 256.
  int udl = (int)(header.size() + ud.size()) / 2;
  return std::string("00") + (total > 0 ? "44" : "04") + Address(from) + "0008" + stamp + Hex2(udl) + header + ud;
}

std::string SubmitPdu(const std::string& to, const std::u16string& text) {
  std::string ud = Ucs2(text);
  return "000100" + Address(to) + "0008" + Hex2((int)ud.size() / 2) + ud;
}

std::string StatusReportPdu(int reference, const std::string& recipient, int status) {
  // Both time stamps are fixed. Reference and status are cut to one octet each, so a reference of
  // 256 would come out as 00.
  return "0006" + Hex2(reference) + Address(recipient) + "62102110000000" + "62102110000500" + Hex2(status);
}

}  // namespace startuptest
