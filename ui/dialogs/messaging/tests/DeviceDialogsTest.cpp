// The information dialog and the engineering dialogs against a recording
// owner: texts and their places, the refresh message, every query button's
// code, every band entry's band index and the registry rule, the SMS tests'
// busy flag and PDU check, the engineering-mode switch and the closing
// notes; the version list by mode.
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ConnectManagerInfoDlg.h"
#include "DebugDialog.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "support/DialogFixture.h"

#include <string>
#include <vector>

namespace {

using dlgtest::DialogTest;

// Runs the information, engineering, version list and number entry dialogs on the fixture's owner
// window, which records messages and can answer them. Queries meant for a modem go to FakeModem,
// installed through CDebugDialog::SetQueries for the length of each Engineering test. Modal
// dialogs are checked inside the onModal hook, which ends by posting the closing command; the
// engineering dialogs are modeless, and Pump is run after a cancel so that their closing note can
// arrive. Fmt builds the expected label texts from the same string resources.
CString Fmt(UINT id, const CString& value) {
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(id), (LPCTSTR)value);
  return s;
}

class Info : public DialogTest {};

TEST_F(Info, ShowsTheValuesBesideThePictureAndUnknownForAnEmptyOne) {
  CConnectManagerInfoDlg dlg(&owner);
  // The empty hardware version must appear as the text of string 680 wherever it is used, also
  // inside the combined line checked below.
  dlg.SetHWVersion(u"");
  dlg.SetMyNumber(u"+4917012345");
  dlg.SetFWVersion(u"P5_FW_1.0.3");
  dlg.SetProgramVersion(u"2.1.0");
  dlg.SetPort(7);
  const CString unknown = CGlobalFunction::GetStringFromResource(680);
  onModal = [&](HWND d) {
    auto& shown = *static_cast<CConnectManagerInfoDlg*>(CWnd::FromHandlePermanent(d));
    CString title;
    shown.GetWindowText(title);
    EXPECT_EQ(title, CGlobalFunction::GetStringFromResource(240));
    CRect wr;
    shown.GetWindowRect(&wr);
    EXPECT_EQ(wr.Size(), CSize(480, 210));
    EXPECT_EQ(shown.LabelText(20021), Fmt(243, unknown)) << "no hardware version reported";
    EXPECT_EQ(shown.LabelText(20022), Fmt(244, u"+4917012345"));
    EXPECT_EQ(shown.LabelText(20000), Fmt(241, u"P5_FW_1.0.3"));
    EXPECT_EQ(shown.LabelText(20149), Fmt(578, u"2.1.0"));
    EXPECT_EQ(shown.LabelText(20020), Fmt(242, u"1.00"));
    EXPECT_EQ(shown.LabelText(20217), Fmt(717, u"7"));
    CString version;
    version.Format(CGlobalFunction::GetStringFromResource(715), u"P5_FW_1.0.3", (LPCTSTR)unknown);
    EXPECT_EQ(shown.LabelText(20215), version + u"/2.1.0");
    // Picture 110 wide: the values start 160 from the left.
    const int ys[] = {30, 49, 68, 87};
    // Listed from top to bottom as shown, 19 pixels apart, which is not the order of the ids.
    const int ids[] = {20022, 20000, 20021, 20149};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(ChildRect(shown, ids[i]).TopLeft(), CPoint(160, ys[i])) << ids[i];
      EXPECT_FALSE(shown.LabelCentred(ids[i]));
      EXPECT_TRUE(shown.GetDlgItem(ids[i])->IsWindowVisible());
    }
    // Hidden labels are still filled: 20020, 20215 and 20217 had their texts checked above.
    for (int id : {20020, 20214, 20215, 20216, 20217, 20218, 20219, 20220})
      EXPECT_FALSE(shown.GetDlgItem(id)->IsWindowVisible()) << id;
    // The device picture at 25, 25: its status light's centre.
    EXPECT_EQ(PixelAt(shown, 25 + 55, 25 + 50), RGB(86, 170, 228));

    // Local arrays are enough here, because SendMessage returns only after the dialog has handled
    // the pointers.
    const char16_t hw[] = u"Pelta5 HW 2.0";
    const char16_t none[] = u"";
    // The hardware version travels in wParam and the phone number in lParam; an empty one turns
    // into the unknown text again.
    EXPECT_EQ(shown.SendMessage(WM_DEVINFO_REFRESH, (WPARAM)hw, (LPARAM)none), 0);
    EXPECT_EQ(shown.LabelText(20021), Fmt(243, u"Pelta5 HW 2.0"));
    EXPECT_EQ(shown.LabelText(20022), Fmt(244, unknown));
    // The refresh centres the two labels it rewrites and leaves the firmware label as it was.
    EXPECT_TRUE(shown.LabelCentred(20021));
    EXPECT_TRUE(shown.LabelCentred(20022));
    EXPECT_FALSE(shown.LabelCentred(20000));
    ::PostMessageW(d, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Engineering queries recorded instead of sent to a modem.
struct FakeModem {
  std::vector<int> gets, sets;
  std::vector<std::pair<CString, int>> sends;
  int reads = 0;
  // What the send and read requests return; 0 makes the fake refuse them. The text queries do not
  // look at it.
  int accept = 1;
  // Optional log shared with the fixture, so that queries and closing notes can be compared in one
  // sequence. Queries are not logged there while it is null.
  std::vector<std::string>* order = nullptr;
  // The members are filled by position: get, set, send, read. The lambdas capture this, so a
  // copied FakeModem would still record into the one it was copied from.
  DebugQueries queries{
      [this](int code, CString& text) {
        gets.push_back(code);
        if (order) order->push_back("query " + std::to_string(code));
        text.Format(u"answer %d", code);
      },
      [this](int code, CString& text) {
        sets.push_back(code);
        text = u"ATS0=1\r\nOK";
      },
      [this](LPCWSTR pdu, int size) {
        sends.push_back({CString(pdu), size});
        return accept;
      },
      [this]() {
        ++reads;
        return accept;
      }};
};

class Engineering : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The dialogs share this static pointer to a member of the fixture, so TearDown has to clear
    // it before the fixture goes away.
    CDebugDialog::SetQueries(&modem.queries);
    app.m_pMainWnd = &owner;
    owner.answers[WM_DEBUG_DIALOG_CLOSED] = [this](WPARAM w, LPARAM) {
      // The number tells which dialog closed: the tests expect 1 from CDebugDialog and 2 from
      // CDebugDialogSe.
      order.push_back("closed " + std::to_string(w));
      return LRESULT(0);
    };
  }
  void TearDown() override {
    CDebugDialog::SetQueries(nullptr);
    app.m_pMainWnd = nullptr;
    DialogTest::TearDown();
  }
  // Opens the dialog modeless on the heap. The tests end it by cancelling or by DestroyWindow and
  // do not delete it; a failed Create gives null.
  CDebugDialog* OpenDebug() {
    auto* d = new CDebugDialog(&owner);
    if (!d->Create(CDebugDialog::IDD, &owner)) return nullptr;
    d->ShowWindow(SW_SHOW);
    return d;
  }
  FakeModem modem;
  std::vector<std::string> order;
};

TEST_F(Engineering, EachQueryButtonAsksItsCodeAndShowsTheAnswer) {
  CDebugDialog* d = OpenDebug();
  ASSERT_TRUE(d);
  struct Case {
    int button, code;
  } cases[] = {{CDebugDialog::kSwVersion, 1}, {CDebugDialog::kHwVersion, 2}, {CDebugDialog::kImei, 3},
               {CDebugDialog::kPcOn, 4},      {CDebugDialog::kPcOff, 5},     {CDebugDialog::kCalibration, 6}};
  for (const Case& c : cases) {
    Click(*d, c.button);
    // Calling back() on an empty vector is undefined, so a click that asked nothing must end the
    // test here.
    ASSERT_FALSE(modem.gets.empty());
    EXPECT_EQ(modem.gets.back(), c.code) << c.button;
    CString want;
    want.Format(u"answer %d", c.code);
    EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), want);
  }
  Click(*d, CDebugDialog::kCsCall);
  // This button uses the set query. Its code 1 is separate from the get code 1 of the software
  // version.
  EXPECT_EQ(modem.sets, std::vector<int>{1});
  EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"ATS0=1\r\nOK"));

  // Layout by the first button's size.
  const CSize b = ChildRect(*d, CDebugDialog::kSwVersion).Size();
  EXPECT_EQ(ChildRect(*d, CDebugDialog::kSwVersion).TopLeft(), CPoint(10, 35));
  // Rows are one button height plus 10 apart, starting at 35: row 1 is at b.cy + 45 and row 4,
  // used by the next check, at 4 * b.cy + 75. The second column starts 8 pixels after the first
  // button, at 10 + b.cx + 8.
  EXPECT_EQ(ChildRect(*d, CDebugDialog::kCalibration).TopLeft(), CPoint(b.cx + 18, b.cy + 45));
  EXPECT_EQ(ChildRect(*d, CDebugDialog::kCsCall).TopLeft(), CPoint(10, 4 * b.cy + 75));
  EXPECT_EQ(ChildRect(*d, CDebugDialog::kSmsRead).TopLeft(), CPoint(b.cx + 274, 171));
  EXPECT_EQ(ChildRect(*d, CDebugDialog::kOutput).TopLeft(), CPoint(10, 241));

  order.clear();
  d->SendMessage(WM_COMMAND, IDCANCEL);
  Pump();
  EXPECT_EQ(order, std::vector<std::string>{"closed 1"}) << "told after the window is gone";
}

TEST_F(Engineering, EveryBandEntrySendsItsBandIndexAndOnlyAnAcceptedOneIsStored) {
  LRESULT answer = 1;
  int lockDuring = -1;
  // Declared before the answer below, which captures it by reference and reads it only once a band
  // has been requested.
  CDebugDialog* d = nullptr;
  owner.answers[WM_SET_NETWORK_BAND] = [&](WPARAM, LPARAM l) {
    // The lock can be seen only while the request is running: 1 in here, and 0 again once the
    // click has returned.
    lockDuring = d->GetLock();
    *reinterpret_cast<CString*>(l) = answer ? u"band set" : u"band refused";
    return answer;
  };
  d = OpenDebug();
  ASSERT_TRUE(d);
  auto* list = static_cast<CComboBox*>(d->GetDlgItem(CDebugDialog::kBandList));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCurSel(), 0) << "nothing stored yet";
  // ANY, G850, EGSM, DCS, PCS, U2100 (FDD_BAND_I), U900 (FDD_BAND_VIII).
  const WPARAM want[CDebugDialog::kBands] = {100, 101, 102, 103, 104, 105, 108};
  for (int entry = 0; entry < CDebugDialog::kBands; ++entry) {
    // Drops the earlier requests, so that exactly one message belongs to each entry.
    owner.Clear();
    list->SetCurSel(entry);
    Click(*d, CDebugDialog::kBandButton);
    auto sent = owner.Of(WM_SET_NETWORK_BAND);
    ASSERT_EQ(sent.size(), 1u) << entry;
    EXPECT_EQ(sent[0].wParam, want[entry]) << entry;
    EXPECT_EQ(lockDuring, 1);
    EXPECT_EQ(d->GetLock(), 0);
    // The list position is stored, not the code sent: U900 is kept as 6.
    EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(u"Debug", u"NetworkMode", -1), entry) << "the list's index";
    EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"band set"));
  }
  answer = 0;
  list->SetCurSel(2);
  Click(*d, CDebugDialog::kBandButton);
  // The loop ended on entry 6, so that value has to survive the refused choice of entry 2.
  EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(u"Debug", u"NetworkMode", -1), 6) << "a refused band is not kept";
  EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"band refused"));
  d->SendMessage(WM_COMMAND, IDCANCEL);
  Pump();

  CDebugDialog* again = OpenDebug();
  ASSERT_TRUE(again);
  // A new dialog starts from the stored entry, not from the last one chosen on screen.
  EXPECT_EQ(static_cast<CComboBox*>(again->GetDlgItem(CDebugDialog::kBandList))->GetCurSel(), 6);
  again->DestroyWindow();
}

TEST_F(Engineering, OneSmsTestAtATimeAndARefusedRequestFreesTheTests) {
  CDebugDialog* d = OpenDebug();
  ASSERT_TRUE(d);
  const CString pdu = u"0011000B914971105032F40000AA05E8329BFD06";
  SetText(*d, CDebugDialog::kPduEdit, pdu);
  // The PDU has 40 hex digits, which is 20 octets. The size leaves out the leading service centre
  // octet, so it is 19.
  SetText(*d, CDebugDialog::kSizeEdit, u"19");
  Click(*d, CDebugDialog::kSmsSend);
  ASSERT_EQ(modem.sends.size(), 1u);
  EXPECT_EQ(modem.sends[0].first, pdu);
  EXPECT_EQ(modem.sends[0].second, 19);
  EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"Sending SMS..."));
  // An accepted request holds the flag until its completion message comes, and meanwhile both SMS
  // buttons do nothing.
  EXPECT_EQ(d->IsSmsTestBusy(), 1);
  Click(*d, CDebugDialog::kSmsSend);
  Click(*d, CDebugDialog::kSmsRead);
  EXPECT_EQ(modem.sends.size(), 1u) << "a second send while the first waits";
  EXPECT_EQ(modem.reads, 0);
  // The result is in lParam: 1 reports success, while the 0 sent for the read below reports
  // failure.
  EXPECT_EQ(d->SendMessage(WM_DEBUG_SMS_SEND_COMPLETE, 0, 1), 0);
  EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"OnSmsSendComplete: Success"));
  EXPECT_EQ(d->IsSmsTestBusy(), 0);

  Click(*d, CDebugDialog::kSmsRead);
  EXPECT_EQ(modem.reads, 1);
  EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"Reading SMS..."));
  d->SendMessage(WM_DEBUG_SMS_READ_COMPLETE, 0, 0);
  EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(u"OnSmsReadComplete: Failed"));

  // A request the layer refuses gets no result message: the tests stay free.
  modem.accept = 0;
  Click(*d, CDebugDialog::kSmsRead);
  EXPECT_EQ(d->IsSmsTestBusy(), 0);
  EXPECT_GE(TextOf(*d, CDebugDialog::kOutput).Find(u"refused"), 0);
  Click(*d, CDebugDialog::kSmsSend);
  // The fake records a request before it refuses it, so the count rises to 2 although nothing was
  // accepted.
  EXPECT_EQ(modem.sends.size(), 2u);
  EXPECT_EQ(d->IsSmsTestBusy(), 0);

  // A PDU that is not hex, or whose size disagrees, is not sent.
  SetText(*d, CDebugDialog::kPduEdit, u"hello world!");
  Click(*d, CDebugDialog::kSmsSend);
  SetText(*d, CDebugDialog::kPduEdit, pdu);
  // 40 is the number of hex digits, not of octets, so it fits neither way of counting.
  SetText(*d, CDebugDialog::kSizeEdit, u"40");
  Click(*d, CDebugDialog::kSmsSend);
  // Still 2: neither PDU got as far as the send query.
  EXPECT_EQ(modem.sends.size(), 2u);
  EXPECT_EQ(d->IsSmsTestBusy(), 0);
  d->DestroyWindow();
}

// The first octet gives the length of the service centre part. With 07 in front the PDU has 27
// octets, and 27 - 1 - 7 leaves 19. With 00 in front it has 20, so both 19 and the full 20 are
// accepted, but 18 is not.
TEST(EngineeringPdu, HexOfTheGivenSizeWithOrWithoutServiceCentre) {
  struct Case {
    const char16_t* pdu;
    int size;
    bool ok;
  } cases[] = {
      {u"0011000B914971105032F40000AA05E8329BFD06", 19, true},  // no centre: 20 bytes, length octet 00
      {u"0011000B914971105032F40000AA05E8329BFD06", 20, true},  // the whole PDU
      {u"07919471000000F011000B914971105032F40000AA05E8329BFD06", 19, true},  // centre of 7 octets
      {u"0011000B914971105032F40000AA05E8329BFD06", 18, false},
      {u"0011000B914971105032F40000AA05E8329BFD0", 19, false},   // odd digit count
      {u"0011000B914971105032F40000AA05E8329BFDZZ", 19, false},  // not hex
      {u"", 0, false},
      {u"00", 300, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDebugDialog::IsSendablePdu(c.pdu, c.size), c.ok) << CStringA(c.pdu).GetString() << " " << c.size;
}

TEST_F(Engineering, TheSecondDialogSwitchesTheModeAndSwitchesItOffBeforeClosing) {
  // Lets the queries write into the fixture's log, which the closing notes use too; the order
  // between them is what this test is after.
  modem.order = &order;
  auto* se = new CDebugDialogSe(&owner);
  ASSERT_TRUE(se->Create(CDebugDialogSe::IDD, &owner));
  se->ShowWindow(SW_SHOW);
  EXPECT_EQ(TextOf(*se, CDebugDialogSe::kStateEdit), CString());
  // The caption names what a click will do, not the present state, so it reads ON while the mode
  // is off.
  EXPECT_EQ(se->ModeCaption(), CString(u"TENGMODE ON"));
  Click(*se, CDebugDialogSe::kModeButton);
  EXPECT_EQ(se->GetTengMode(), 1);
  EXPECT_EQ(se->ModeCaption(), CString(u"TENGMODE OFF"));
  // Switching on asks code 101; the close below has to ask 102 for switching off.
  EXPECT_EQ(modem.gets, std::vector<int>{101});
  EXPECT_EQ(TextOf(*se, CDebugDialogSe::kReportEdit), CString()) << "the switch's answer is not shown";
  se->ShowTengMode(u"*TENGMODE: 3G,262,01,1A2B,00C3");
  se->ShowNWState(u"%NWSTATE: 4,26201,3G");
  EXPECT_EQ(TextOf(*se, CDebugDialogSe::kReportEdit), CString(u"*TENGMODE: 3G,262,01,1A2B,00C3"));
  EXPECT_EQ(TextOf(*se, CDebugDialogSe::kStateEdit), CString(u"%NWSTATE: 4,26201,3G"));
  const CSize b = ChildRect(*se, CDebugDialogSe::kModeButton).Size();
  CRect client;
  se->GetClientRect(&client);
  EXPECT_EQ(ChildRect(*se, CDebugDialogSe::kStateEdit), CRect(CPoint(10, 10), CSize(client.Width() - 20, 30)));
  EXPECT_EQ(ChildRect(*se, CDebugDialogSe::kReportEdit).TopLeft(), CPoint(10, b.cy + 60));

  // Removes the entry left by switching on, so that only the closing sequence is compared.
  order.clear();
  se->SendMessage(WM_COMMAND, IDCANCEL);
  Pump();
  // The mode must be off before the owner hears of the closing.
  EXPECT_EQ(order, (std::vector<std::string>{"query 102", "closed 2"}));

  // Closed with the mode off, nothing is queried.
  auto* off = new CDebugDialogSe(&owner);
  ASSERT_TRUE(off->Create(CDebugDialogSe::IDD, &owner));
  order.clear();
  off->SendMessage(WM_COMMAND, IDCANCEL);
  Pump();
  EXPECT_EQ(order, std::vector<std::string>{"closed 2"});
}

// Mode 0 fills all five lines. Modes 1 to 3 show a single version in the middle line, and a mode
// without a version, such as 7, leaves every line as one space.
TEST_F(Engineering, VersionListShowsItsLinesByMode) {
  struct Case {
    int mode;
    std::vector<CString> lines;
  } cases[] = {
      {0, {u"FTA SW Version : fsw", u"FTA HW Version : fhw", u"IMEI : 356938035643809", u"SW Version : sw",
           u"HW Version : " + CGlobalFunction::GetStringFromResource(680)}},
      {1, {u" ", u" ", u"FTA SW Version : fsw", u" ", u" "}},
      {2, {u" ", u" ", u"FTA HW Version : fhw", u" ", u" "}},
      {3, {u" ", u" ", u"SW Version : sw", u" ", u" "}},
      {7, {u" ", u" ", u" ", u" ", u" "}},
  };
  for (const Case& c : cases) {
    CHiddenFtaVerDlg dlg(&owner);
    dlg.SetVersionInfo(u"fsw", u"fhw", u"356938035643809", u"sw", u"");
    dlg.SetMode(c.mode);
    std::vector<CString> lines;
    onModal = [&](HWND d) {
      auto& shown = *static_cast<CHiddenFtaVerDlg*>(CWnd::FromHandlePermanent(d));
      // The lines are copied while the dialog is still open, since the checks run after DoModal
      // has returned.
      for (int i = 0; i < CHiddenFtaVerDlg::kLines; ++i) lines.push_back(shown.LineText(i));
      ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lines, c.lines) << c.mode;
  }
}

TEST_F(Engineering, NumberEntryTakesEightDigitsAndPlacesItsButtons) {
  CNetworkHiddenDlg dlg(&owner);
  onModal = [&](HWND d) {
    CWnd& shown = *CWnd::FromHandlePermanent(d);
    CRect wr;
    shown.GetWindowRect(&wr);
    EXPECT_EQ(wr.Size(), CSize(310, 210));
    EXPECT_EQ(shown.GetDlgItem(CNetworkHiddenDlg::kNumberEdit)->SendMessage(EM_GETLIMITTEXT), 8);
    PixelAt(shown, 0, 0);
    EXPECT_EQ(ChildRect(shown, CNetworkHiddenDlg::kNumberEdit), CRect(CPoint(30, 105), CSize(200, 20)));
    CRect client;
    shown.GetClientRect(&client);
    const CRect ok = ChildRect(shown, IDOK), cancel = ChildRect(shown, IDCANCEL);
    const int W = client.Width();
    // Integer division matters here. With W = 300 and a button 80 wide, OK starts at (150 - 20) /
    // 2 = 65 and Cancel at (150 - 16) / 2 + 100 = 167.
    EXPECT_EQ(ok.left, (W / 2 - ok.Width() / 4) / 2);
    EXPECT_EQ(cancel.left, (W / 2 - ok.Width() / 5) / 2 + W / 3);
    EXPECT_EQ(ok.bottom, client.bottom - 4);
    ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
