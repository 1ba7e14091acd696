// The channel against the faults of real modems, played by the simulator:
// answers that come after their time-out, bytes left over before a command,
// a flood of results during a long command, a prompt without its blank, a
// full message store, an operator list cut short, a character set the modem
// ignores, and a start-up against a modem that refuses every command.
#include <CommonFlagAdapter.h>

#include <algorithm>

#include "ATMessages.h"
#include "AtFields.h"
#include "support/SimFixture.h"

using namespace attest;

namespace {

class ChannelFaults : public SimFixture {};

TEST_F(ChannelFaults, AnswerAfterItsTimeOutIsNotTheNextCommandsAnswer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("answer AT+SLOW => +SLOW: 1 | OK"));
  ASSERT_TRUE(Ctl("latency 600 on=AT+SLOW"));
  // The modem knows no such command: its ERROR comes late too.
  ASSERT_TRUE(Ctl("latency 600 on=AT+GONE"));
  for (const TCHAR* late : {_T("AT+SLOW"), _T("AT+GONE")}) {
    SCOPED_TRACE(CStringA(late).GetString());
    CString response = _T("old");
    EXPECT_EQ(m_at.SendCommandAndReceive(late, response, 200), error_S_TIMEOUT);
    EXPECT_TRUE(response.IsEmpty());
    EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 5000), error_S_OK);
    EXPECT_GE(response.Find(_T("+CSQ: ")), 0) << CStringA(response).GetString();
    EXPECT_LT(response.Find(_T("SLOW")), 0);
    EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CFUN?"), response, 5000), error_S_OK);
    EXPECT_GE(response.Find(_T("+CFUN: 1")), 0) << CStringA(response).GetString();
  }
}

TEST_F(ChannelFaults, LineLeftOverBeforeACommandIsNotItsFinalResult) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // An "OK" without its line end, read before the command goes out.
  ASSERT_TRUE(Ctl("raw OK"));
  PumpUntil([] { return false; }, 200);
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 5000), error_S_OK);
  EXPECT_GE(response.Find(_T("+CSQ: ")), 0) << CStringA(response).GetString();
}

TEST_F(ChannelFaults, FloodOfResultsDuringAnOperatorSearch) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("scan-time 200"));
  ASSERT_TRUE(Ctl("fault flood lines=500 on=AT+COPS=? text=+CMTI: \"SM\",1"));
  CString list;
  // Far more than the old 8 KiB of results, none of them in the answer.
  EXPECT_EQ(m_at.GetNetworkInfo(list), 0u);
  EXPECT_EQ(list.Find(_T("+CMTI")), -1);
  EXPECT_EQ(list.Find(_T("\r\n+COPS: (")), 0) << CStringA(list).GetString();
  EXPECT_EQ(NoticesOf(WM_AT_SMS_NOTIFICATION).size(), 500u);
}

TEST_F(ChannelFaults, PromptWithoutItsBlank) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("fault bare-prompt on=AT+CMGS"));
  // To +491712234567, "hello" in 7 bits.
  CString response;
  EXPECT_EQ(m_at.SendSMS(19, _T("0011000C919471213254760000AA05E8329BFD06"), response), error_S_OK);
  EXPECT_GE(response.Find(_T("+CMGS:")), 0) << CStringA(response).GetString();
  EXPECT_EQ(m_sim->Control("sent"), std::string("OK 0011000C919471213254760000AA05E8329BFD06"));
}

TEST_F(ChannelFaults, FullMessageStoreIsListedWhole) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("store ME capacity 100"));
  ASSERT_TRUE(Ctl("store ME fill 100"));
  CString response;
  ASSERT_EQ(m_at.GetMemoryInfo(response, 1), error_S_OK);
  ASSERT_EQ(m_at.GetMessageList(response), error_S_OK);
  CAtFieldReader f(response);
  int n = 0, index = 0, last = 0;
  while (f.NextLine(_T("+CMGL:")) && f.Number(index)) ++n, last = index;
  EXPECT_EQ(n, 100);
  EXPECT_EQ(last, 100);
  EXPECT_GT(response.GetLength(), 8192);
}

TEST_F(ChannelFaults, OperatorListWithoutRangeGroupsIsIncomplete) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("answer once AT+COPS=? => +COPS: (2,\"Tavnet\",\"TAV\",\"26201\",2),(1,\"Other\",\"OT\",\"26202\",2),"
                  "(3,\"Third\",\"TH\",\"26203\",0) | OK"));
  CString list;
  EXPECT_EQ(m_at.GetNetworkInfo(list), 2u);
  EXPECT_GE(list.Find(_T("Third")), 0);
  ASSERT_TRUE(Ctl("answer once AT+COPS=? => +COPS: (2,\"Tavnet\",\"TAV\",\"26201\",2),(1,\"Other\",\"OT\",\"26202\",2),"
                  "(3,\"Third\",\"TH\",\"26203\",0),,(0-4),(0-2) | OK"));
  EXPECT_EQ(m_at.GetNetworkInfo(list), 0u);
}

TEST_F(ChannelFaults, ServiceCentreInPlainTextFromAModemThatIgnoresUcs2) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("fault ignore count=forever on=AT+CSCS"));
  ASSERT_TRUE(Ctl("sim smsc +491710760000"));
  CString response;
  ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("CSCS=\"UCS2\""), response, AT_PREFIX_PLUS), 1);
  m_at.GetDeviceAndNetworkInfo(0);
  EXPECT_EQ(CString(CommonFlagAdapter().GetSMSCAddress()), CString(_T("+491710760000")));
}

// The window of the test with a 50 ms timer: when each tick came.
std::vector<ULONGLONG> g_ticks;

LRESULT CALLBACK TickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    g_ticks.push_back(GetTickCount64());
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(ChannelFaults, WindowTimerKeepsTickingThroughARefusingStartUp) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("fault error count=forever"));
  WNDCLASSW wc{};
  wc.lpfnWndProc = TickProc;
  wc.lpszClassName = u"ChannelFaultsTicks";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, u"ChannelFaultsTicks", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(hwnd, nullptr);
  g_ticks.clear();
  ASSERT_NE(SetTimer(hwnd, 1, 50, nullptr), 0u);
  CString response;
  // Five refusals, with the pauses between the tries of the start-up.
  ULONGLONG start = GetTickCount64();
  EXPECT_EQ(m_at.SetMandatoryATCmdSetting(_T("CMEE=2"), response, AT_PREFIX_PLUS), 0);
  ULONGLONG end = GetTickCount64();
  KillTimer(hwnd, 1);
  DestroyWindow(hwnd);
  EXPECT_GE(end - start, 4 * (ULONGLONG)AtChannel::kMandatoryRetryPause);
  ASSERT_GE(g_ticks.size(), 2u);
  ULONGLONG gap = g_ticks.front() - start;
  for (size_t i = 1; i < g_ticks.size(); ++i) gap = std::max(gap, g_ticks[i] - g_ticks[i - 1]);
  gap = std::max(gap, end - g_ticks.back());
  // Never more than 100 ms late.
  EXPECT_LE(gap, 150u) << "longest gap between ticks";
}

}  // namespace
