// The main frame's network search, operator selection, network mode and
// band, against the modem simulator: the frame's network part runs in a
// stand-in frame window of this thread, the settings section is a window
// that records the list it is sent.
#include <gtest/gtest.h>

#include <GlobalFunction.h>
#include <MessageTable.h>
#include <tav/user.h>

#include <string>
#include <vector>

#include "FakeFrame.h"
#include "MessageBoxDialog.h"
#include "MainFrmNetwork.h"
#include "ProgressDialog.h"
#include "ShippedResources.h"
#include "StartupFixture.h"

namespace {

using startuptest::FakeFrame;

// The frame: its messages go to the network part first.
class NetworkFrame : public CWnd {
 public:
  // Not owned. It is null while the window is created and again while it is destroyed, so
  // WindowProc tests it before each use.
  CFrameNetwork* network = nullptr;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    LRESULT r = 0;
    // Handle returns true when it took the message and leaves the answer in r; only messages it
    // declines go on to CWnd.
    if (network && network->Handle(m, w, l, r)) return r;
    if (m == WM_ENABLE_MAIN_WINDOWS) return 0;
    return CWnd::WindowProc(m, w, l);
  }
};

// The settings window's network section: keeps a copy of each list.
class Section : public CWnd {
 public:
  std::vector<std::vector<_NETWORK_MODE_SETTING>> lists;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // w carries a pointer to the sender's list. The records are copied out here, so later changes
    // to that list don't alter what was recorded; an empty list would still add an entry, so
    // lists.size() counts the messages received.
    if (m == WM_NETWORK_LIST_READY) {
      auto* list = reinterpret_cast<CNetworkModeSettingList*>(w);
      std::vector<_NETWORK_MODE_SETTING> copy;
      for (POSITION p = list->GetHeadPosition(); p;) copy.push_back(list->GetNext(p));
      lists.push_back(copy);
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

// The strings are borrowed: they point at literals or into a list's records, so an Op made by
// Records must not be used after its list changes or goes.
struct Op {
  const char16_t *name, *mcc, *mnc;
  int status, act;
};

std::vector<Op> Records(const CNetworkModeSettingList& list) {
  std::vector<Op> out;
  for (POSITION p = list.GetHeadPosition(); p;) {
    const auto& r = list.GetNext(p);
    out.push_back({r.strOperatorName, r.strMCC, r.strMNC, r.nStatus, r.nAct});
  }
  return out;
}

// A wrong count returns before the loop, which would otherwise index past got; the calling test
// itself runs on. The CString wrappers make the comparison one of text, not of pointer addresses.
void ExpectRecords(const CNetworkModeSettingList& list, const std::vector<Op>& want, const char* what) {
  std::vector<Op> got = Records(list);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(CString(got[i].name), CString(want[i].name)) << what << " " << i;
    EXPECT_EQ(CString(got[i].mcc), CString(want[i].mcc)) << what << " " << i;
    EXPECT_EQ(CString(got[i].mnc), CString(want[i].mnc)) << what << " " << i;
    EXPECT_EQ(got[i].status, want[i].status) << what << " " << i;
    EXPECT_EQ(got[i].act, want[i].act) << what << " " << i;
  }
}

// Codes split after three digits: "26201" becomes 262 and 01, "405854" becomes 405 and 854. An
// empty short name falls back to the long one (Vodafone.de). Of two entries for 26201 the first
// stays, here with status 2 and access 2.
TEST(OperatorList, EntriesAreReadAsAListOfGroups) {
  struct Case {
    const char* what;
    const char16_t* answer;
    bool ok;
    std::vector<Op> want;
  } cases[] = {
      {"2G and 3G of one name give the first only",
       u"+COPS: (2,\"Telekom.de\",\"Telekom\",\"26201\",2),(1,\"Telekom.de\",\"Telekom\",\"26201\",0),"
       u"(3,\"Vodafone.de\",\"\",\"26202\",0),,(0,1,3,4),(0,1,2)\r\n\r\nOK\r\n",
       true,
       {{u"Telekom", u"262", u"01", 2, 2}, {u"Vodafone.de", u"262", u"02", 3, 0}}},
      {"a 3-digit MNC is kept whole",
       u"+COPS: (1,\"Jio 4G\",\"Jio\",\"405854\",2),(1,\"AT&T\",\"AT&T\",\"310410\",2),,(0-4),(0-2)",
       true,
       {{u"Jio", u"405", u"854", 1, 2}, {u"AT&T", u"310", u"410", 1, 2}}},
      {"a bracket inside a name",
       u"+COPS: (1,\"Orange (F)\",\"Orange (F)\",\"20801\",2),(1,\"SFR\",\"SFR\",\"20810\",0),,(0,1,3,4),(0,1,2)",
       true,
       {{u"Orange (F)", u"208", u"01", 1, 2}, {u"SFR", u"208", u"10", 1, 0}}},
      {"no range groups at the end",
       u"+COPS: (1,\"A1\",\"A1\",\"23201\",2),(2,\"Magenta\",\"T-Mobile A\",\"23203\",2)",
       true,
       {{u"A1", u"232", u"01", 1, 2}, {u"T-Mobile A", u"232", u"03", 2, 2}}},
      {"range groups without the gap before them",
       u"+COPS: (1,\"A1\",\"A1\",\"23201\",2),(0,1,3,4),(0,1,2)", true, {{u"A1", u"232", u"01", 1, 2}}},
      {"an entry of four fields", u"+COPS: (1,\"A1\",\"A1\",\"23201\",2),(1,\"B\",\"B\",\"23205\"),,(0-4),(0-2)",
       false, {}},
      {"a group that is not closed", u"+COPS: (1,\"A1\",\"A1\",\"23201\",2),(1,\"B\",\"B", false, {}},
      {"no list at all", u"ERROR", false, {}},
  };
  for (const auto& c : cases) {
    // Each case gets a new list with one stale record in it. The failing cases want no records
    // either, so a failure must drop both the stale record and the good entries read before the
    // bad one, such as A1 ahead of the four-field entry.
    CNetworkModeSettingList list;
    list.AddTail(*new _NETWORK_MODE_SETTING);  // left over from before: cleared
    EXPECT_EQ(ParseOperatorList(c.answer, list), c.ok) << c.what;
    ExpectRecords(list, c.want, c.what);
  }
  // The mode is the first number after "%IPSYS:", with or without a line break in front. A
  // well-formed answer with an unknown mode, 7, gives -1 just as an error does.
  EXPECT_EQ(NetworkModeOfAnswer(u"%IPSYS: 1,2\r\n\r\nOK\r\n"), 1);
  EXPECT_EQ(NetworkModeOfAnswer(u"\r\n%IPSYS: 5,2\r\nOK"), 5);
  EXPECT_EQ(NetworkModeOfAnswer(u"%IPSYS: 7,2"), -1);
  EXPECT_EQ(NetworkModeOfAnswer(u"ERROR"), -1);
}

class FrameNetwork : public startuptest::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    m_resources = m_res.Load();
    // The program's timed boxes are recorded and answered at once.
    tav::SetModalDialogHook([this](HWND d) {
      // Only message boxes are answered; another modal dialog passes through untouched. The text
      // is read first, and IDOK is posted rather than sent, so the box handles it from its message
      // loop after this hook returns.
      if (auto* box = dynamic_cast<CMessageBoxDialog*>(CWnd::FromHandlePermanent(d))) {
        m_boxes.push_back(box->GetMessageW());
        ::PostMessageW(d, WM_COMMAND, IDOK, 0);
      }
    });
    StartModem();
    // After a scan these give rows 0 to 3, which the tests select by number: Telekom, Jio, Orange
    // (F), Blocked. The second 26201 entry differs only in access technology and must not add a
    // row.
    Ctl("operator clear");
    Ctl("operator add 26201 2 \"Telekom.de\" Telekom");
    Ctl("operator add 26201 0 \"Telekom.de\" Telekom");
    Ctl("operator add 405854 2 \"Jio 4G\" Jio");
    Ctl("operator add 20801 2 \"Orange (F)\" \"Orange (F)\"");
    Ctl("operator add 26203 2 Blocked Blocked forbidden");
    Ctl("serve 26201");
    Ctl("scan-time 20");
    m_fake = std::make_unique<FakeFrame>(*m_facade);
    // A failed ASSERT here leaves SetUp early and skips the test body, but TearDown still runs
    // with whatever exists by then.
    ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(m_section.CreateEx(0, AfxRegisterWndClass(0), u"section", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    m_network = std::make_unique<CFrameNetwork>(m_frame, *m_facade, *m_fake);
    m_network->m_timing.scanRetryPause = 10;
    m_network->m_timing.selectSettle = 10;
    // Set last, so no window message reaches the network part before its timing values are in
    // place.
    m_frame.network = m_network.get();
  }
  void TearDown() override {
    // The network part refers to the frame, the facade and the fake frame, so it goes before the
    // windows are destroyed and the base fixture is torn down.
    m_network.reset();
    m_frame.network = nullptr;
    if (m_section.GetSafeHwnd()) m_section.DestroyWindow();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    // The hook captures this fixture and would otherwise be called for dialogs after the fixture
    // is gone.
    tav::SetModalDialogHook(nullptr);
    StartupFixture::TearDown();
  }
  LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return m_frame.SendMessage(m, w, l); }
  std::string Get(const std::string& item) { return m_sim->Control("get " + item); }
  // Matches a whole command line exactly, not a part of one.
  bool Sent(const std::string& command) {
    auto history = m_sim->History();
    return std::find(history.begin(), history.end(), command) != history.end();
  }
  // Counts log lines that contain the text; two hits in one line count once.
  int Count(const CString& text) {
    int n = 0;
    for (const auto& line : Log()) n += line.Find(text) >= 0;
    return n;
  }
  // True means the search ended within 15 s, not that a list came: a malformed answer ends it too.
  bool Searched() {
    Send(WM_SEARCH_NETWORK, reinterpret_cast<WPARAM>(&m_section));
    return PumpUntil([&] { return !m_network->IsSearching(); }, 15000);
  }
  // The log keeps lines from earlier selections, so the end is seen as a count above the one taken
  // before sending. A failed attempt logs a matching line as well, so callers must check the
  // outcome themselves.
  bool Selected(int row) {
    int before = Count(_T("SetNetworkMode() "));
    EXPECT_EQ(Send(WM_SET_NETWORK_MODE, reinterpret_cast<WPARAM>(&m_section), row), 1);
    EXPECT_NE(m_network->Progress(), nullptr) << "no progress dialog while registering";
    return PumpUntil([&] { return Count(_T("SetNetworkMode() ")) > before && !m_network->Progress(); }, 15000);
  }

  tavtest::ShippedResources m_res;
  bool m_resources = false;
  // Texts of the answered boxes in order of appearance, kept for the whole test.
  std::vector<CString> m_boxes;
  std::unique_ptr<FakeFrame> m_fake;
  NetworkFrame m_frame;
  Section m_section;
  std::unique_ptr<CFrameNetwork> m_network;
};

TEST_F(FrameNetwork, ScanListsEachOperatorOnceAndEachCanBeSelectedByHand) {
  ASSERT_TRUE(Searched());
  ASSERT_EQ(m_section.lists.size(), 1u);
  EXPECT_EQ(m_network->Progress(), nullptr);
  ExpectRecords(m_network->List(),
                {{u"Telekom", u"262", u"01", 2, 2},
                 {u"Jio", u"405", u"854", 1, 2},
                 {u"Orange (F)", u"208", u"01", 1, 2},
                 {u"Blocked", u"262", u"03", 3, 2}},
                "scan");

  // Each selectable operator by hand: the modem is asked for its whole code.
  struct {
    int row;
    const char* command;
  } rows[] = {{1, "AT+COPS=1,2,\"405854\",2"}, {2, "AT+COPS=1,2,\"20801\",2"}, {0, "AT+COPS=1,2,\"26201\",2"}};
  for (const auto& r : rows) {
    // Without this, a command found below could stem from an earlier round.
    Ctl("history clear");
    ASSERT_TRUE(Selected(r.row)) << r.command;
    auto history = m_sim->History();
    EXPECT_NE(std::find(history.begin(), history.end(), r.command), history.end()) << r.command;
    // COPS mode 3 sets only the name format, and 0 is the long form; this is why the name read at
    // the end is "Telekom.de", not "Telekom".
    EXPECT_NE(std::find(history.begin(), history.end(), "AT+COPS=3,0"), history.end());
    EXPECT_TRUE(m_boxes.empty());
  }
  // Row 0 was selected last, so the modem ends on 26201.
  EXPECT_EQ(Get("operator"), "OK 26201");
  EXPECT_EQ(Get("selection"), "OK manual");
  EXPECT_EQ(CString(m_facade->GetCurrentNetworkName()), CString(u"Telekom.de"));

  // Back to automatic, as the settings page asks for it.
  ASSERT_EQ(m_facade->SetEnvNtwSelectionMode(), 1);
  EXPECT_EQ(Get("operator"), "OK 26201");
  EXPECT_EQ(Get("selection"), "OK automatic");
}

TEST_F(FrameNetwork, AFailedSelectionRestoresAutomaticAndAppliesTheModeAgain) {
  // The row numbers refer to the list of the last search, so one must come first.
  ASSERT_TRUE(Searched());
  Ctl("history clear");
  ASSERT_TRUE(Selected(3));  // the forbidden one
  EXPECT_EQ(Count(_T("[NETWORK][STATE] SetNetworkMode() Failed.")), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], CGlobalFunction::GetStringFromResource(659));
  // 100 ms later the current mode is applied again.
  ASSERT_TRUE(PumpUntil([&] { return Count(_T("retry band selection")) > 0; }, 5000));
  auto history = m_sim->History();
  EXPECT_NE(std::find(history.begin(), history.end(), "AT%IPSYS=5,2"), history.end());
  EXPECT_EQ(Get("operator"), "OK 26201") << "the serving network changed";
  EXPECT_EQ(Get("selection"), "OK automatic");

  // A row that is not one of the list's selects nothing.
  Ctl("history clear");
  ASSERT_TRUE(Send(WM_SET_NETWORK_MODE, reinterpret_cast<WPARAM>(&m_section), 17));
  ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 2 && !m_network->Progress(); }, 5000));
  for (const auto& line : m_sim->History()) EXPECT_EQ(line.find("AT+COPS=1"), std::string::npos) << line;
}

TEST_F(FrameNetwork, AScanResultAfterTheSectionClosedIsDropped) {
  // The scan must last long enough for the section to close between the command and its answer.
  Ctl("scan-time 1500");
  Send(WM_SEARCH_NETWORK, reinterpret_cast<WPARAM>(&m_section));
  EXPECT_TRUE(m_network->IsSearching());
  // The scan starts a second later, from the frame's timer.
  ASSERT_TRUE(PumpUntil([&] { return Sent("AT+COPS=?"); }, 5000));
  // The section closes during the scan.
  Send(WM_CLOSE_PROGRESS_DIALOG);
  EXPECT_EQ(m_network->Progress(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Count(_T("[AT][RESPONSE] COPS=? :")) > 0; }, 10000));
  // The condition never holds, so this pumps for the full 100 ms and gives a wrongly sent list
  // time to arrive.
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(m_section.lists.empty());
  EXPECT_EQ(Count(_T("[AT][RESPONSE] AT+COPS=?")), 0) << "the late list was parsed";

  // A null section starts nothing.
  EXPECT_EQ(Send(WM_SEARCH_NETWORK, 0), 0);
  EXPECT_FALSE(m_network->IsSearching());
}

TEST_F(FrameNetwork, AMalformedScanSendsNoListAndClosesTheProgress) {
  Ctl("answer AT+COPS=? => +COPS: (1,\"A\",\"A\",\"23201\",2),(1,\"B\",\"B\"),,(0-4),(0-2) | OK");
  ASSERT_TRUE(Searched());
  EXPECT_TRUE(m_section.lists.empty());
  EXPECT_EQ(m_network->Progress(), nullptr);
  // The first entry is well formed, yet nothing of the answer is kept.
  EXPECT_EQ(m_network->List().GetCount(), 0);
}

TEST_F(FrameNetwork, ModeAndBandAreSetWithTheirSettlingTime) {
  EXPECT_EQ(Send(WM_GET_NETWORK_BAND), 5);
  // The mode already active: nothing is sent.
  Ctl("history clear");
  // The return value tells three outcomes apart: 1 for a change made, 0 for a failure, and -1 when
  // the requested mode is already active.
  EXPECT_EQ(Send(WM_SET_NETWORK_BAND, 0), -1);
  for (const auto& line : m_sim->History()) EXPECT_EQ(line.find("AT%IPSYS="), std::string::npos) << line;

  // 3G only.
  CString result;
  EXPECT_EQ(Send(WM_SET_NETWORK_BAND, 1, reinterpret_cast<LPARAM>(&result)), 1);
  EXPECT_EQ(result, CGlobalFunction::GetStringFromResource(660));
  EXPECT_EQ(Get("sysmode"), "OK 1");
  // The change puts the connection state to searching and marks the band as changing, but reading
  // the mode back already gives the new value.
  EXPECT_EQ(m_fake->m_state.Get(), connstate::UI_SEARCHING);
  EXPECT_EQ(m_facade->IsBandChanging(), 1);
  EXPECT_EQ(Send(WM_GET_NETWORK_BAND), 1);
  // The band: on alone.
  EXPECT_EQ(Send(WM_SET_NETWORK_BAND, 105, 0), 1);
  EXPECT_EQ(Get("bands"), "OK ANY,FDD_BAND_I") << "the other bands were not switched off";
  EXPECT_EQ(Get("sysmode"), "OK 1");
  // The change settles after 4 s.
  ASSERT_TRUE(PumpUntil([&] { return m_facade->IsBandChanging() == 0; }, 6000));

  // The port gone: failure and the write-failed text.
  m_facade->DisconnectATPort(1);
  // Reading reports the lost port as -1, while setting returns 0 and puts the reason in the
  // CString passed through l.
  EXPECT_EQ(Send(WM_GET_NETWORK_BAND), -1);
  EXPECT_EQ(Send(WM_SET_NETWORK_BAND, 102, reinterpret_cast<LPARAM>(&result)), 0);
  EXPECT_EQ(result, CGlobalFunction::GetStringFromResource(391));
}

}  // namespace
