// The modem page: the SMS centre address and own number shown and written
// to the SIM through the modem simulator, the check boxes that open the
// fields, and what the settings window reports for each result.
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "ModemSimHarness.h"
#include "support/SettingsFixture.h"

namespace {

using settingstest::SettingsTest;
using Phone = CEnvironmentPhoneSettingContainer;

class ModemPage : public SettingsTest {
 protected:
  void TearDown() override {
    if (sim) facade->DisconnectATPort(1);
    sim.reset();
    SettingsTest::TearDown();
  }
  // The simulator on the facade's port; false (with the reason) when it cannot start.
  bool StartModem(std::string* why) {
    sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
    if (!sim->Started()) return *why = "the modem simulator did not start: " + sim->error(), false;
    facade->SetTargetWnd(&owner);
    std::u16string path(sim->DevicePath().begin(), sim->DevicePath().end());
    if (facade->ConnectATPort(path.c_str()) != 1) return *why = "the simulator's port did not open", false;
    CString response;
    facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT);
    // The start-up sequence's character set: texts travel as UCS2 hex.
    facade->SendATCommand(_T("CSCS=\"UCS2\""), response, AT_PREFIX_PLUS);
    facade->SetModemIsConnectedOrNot(1);
    return true;
  }
  Phone& page() { return frame->Board().m_phone; }
  void OpenOnModem() {
    Open();
    Choose(CPrefcraftFrame::kModem);
  }
  void Tick(UINT id, bool on) {
    ((CButton*)page().GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    Click(page(), id);
  }
  bool Ticked(UINT id) { return ((CButton*)page().GetDlgItem(id))->GetCheck() == BST_CHECKED; }
  bool Enabled(UINT id) { return page().GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::unique_ptr<tavtest::ModemSimHarness> sim;
};

TEST_F(ModemPage, CheckBoxesOpenTheirFieldsAndDriveApply) {
  facade->SetSMSCAddress(u"+491710760000");
  facade->SetCurrentModemNumber(u"+4915112345678");
  OpenOnModem();
  EXPECT_EQ(TextOf(page(), Phone::kAddress), u"+491710760000");
  EXPECT_EQ(TextOf(page(), Phone::kNumber), u"+4915112345678");
  EXPECT_FALSE(Enabled(Phone::kNewAddress));
  EXPECT_FALSE(Enabled(Phone::kNewNumber));
  EXPECT_FALSE(ApplyEnabled());

  Tick(Phone::kCheckAddress, true);
  EXPECT_TRUE(Enabled(Phone::kNewAddress));
  EXPECT_TRUE(Visible(*page().GetDlgItem(Phone::kNewAddress)));
  EXPECT_TRUE(ApplyEnabled());
  Tick(Phone::kCheckNumber, true);
  SetText(page(), Phone::kNewAddress, u"+49171");
  Tick(Phone::kCheckAddress, false);
  EXPECT_FALSE(Enabled(Phone::kNewAddress));
  EXPECT_FALSE(Visible(*page().GetDlgItem(Phone::kNewAddress)));
  EXPECT_EQ(TextOf(page(), Phone::kNewAddress), u"");
  EXPECT_TRUE(ApplyEnabled()) << "the own number's box is still ticked";
  Tick(Phone::kCheckNumber, false);
  EXPECT_FALSE(ApplyEnabled());

  // Neither ticked (Enter still runs Apply): the keys say so, nothing is shown.
  EXPECT_EQ(page().SaveSettings(), 1);
  EXPECT_EQ(Key(u"CheckCenterAddress"), 0);
  EXPECT_EQ(Key(u"CheckOwnNumber"), 0);
}

TEST_F(ModemPage, WithoutAModemApplyWritesNothing) {
  OpenOnModem();
  Tick(Phone::kCheckAddress, true);
  SetText(page(), Phone::kNewAddress, u"+49171");
  frame->OnAdapt();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(133));
  EXPECT_EQ(Key(u"CheckCenterAddress"), -99) << "the page was saved without a modem";
  EXPECT_TRUE(Ticked(Phone::kCheckAddress));
  EXPECT_EQ(TextOf(page(), Phone::kNewAddress), u"+49171");
}

TEST_F(ModemPage, ResultsOfApplyAgainstTheSim) {
  std::string why;
  if (!StartModem(&why)) GTEST_SKIP() << why;
  struct Case {
    const char16_t *address, *number;  // nullptr: box not ticked
    int result;
    CString box;
    const char *simAddress, *simNumber;
    int checkAddress, checkNumber;  // the keys afterwards, -99 when not written
  };
  const Case cases[] = {
      {u"", nullptr, Phone::kAddressEmpty, Str(649), "+491710760000", "", -99, -99},
      {nullptr, u"", Phone::kNumberEmpty, Str(650), "+491710760000", "", -99, -99},
      {u"+4917100001", u"+4916099", Phone::kSaved, Str(651), "+4917100001", "+4916099", 1, 1},
      // The address is written, the number missing: both are reported and the
      // keys follow what was done.
      {u"+4917100002", u"", Phone::kAddressWrittenNumberEmpty, Str(3902) + u"\r\n" + Str(650), "+4917100002",
       "+4916099", 1, 1},
      // The SIM refuses the number (a quote cannot go into the command).
      {nullptr, u"12\"34", Phone::kNumberFailed, Str(653), "+4917100002", "+4916099", 0, 1},
  };
  ASSERT_TRUE(sim->Ok("sim smsc +491710760000"));
  ASSERT_TRUE(sim->Ok("sim own none"));
  facade->SetSMSCAddress(u"+491710760000");
  OpenOnModem();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.box).GetString());
    for (LPCTSTR key : {u"CheckCenterAddress", u"CheckOwnNumber"}) SetKey(key, -99);
    Tick(Phone::kCheckAddress, c.address != nullptr);
    Tick(Phone::kCheckNumber, c.number != nullptr);
    if (c.address) SetText(page(), Phone::kNewAddress, c.address);
    if (c.number) SetText(page(), Phone::kNewNumber, c.number);
    boxes.clear();
    owner.Clear();
    frame->OnAdapt();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.box);
    EXPECT_EQ(sim->Control("get smsc"), std::string("OK ") + c.simAddress);
    EXPECT_EQ(sim->Control("get own"), std::string("OK ") + c.simNumber);
    EXPECT_EQ(Key(u"CheckCenterAddress"), c.checkAddress);
    EXPECT_EQ(Key(u"CheckOwnNumber"), c.checkNumber);
    if (c.result == Phone::kSaved) {
      EXPECT_EQ(Count(WM_NOTIFY_MODEM_STATUS), 1);
      EXPECT_FALSE(Ticked(Phone::kCheckAddress));
      EXPECT_FALSE(Ticked(Phone::kCheckNumber));
      EXPECT_EQ(TextOf(page(), Phone::kNewAddress), u"");
      EXPECT_EQ(TextOf(page(), Phone::kAddress), CString(c.simAddress));
      EXPECT_EQ(TextOf(page(), Phone::kNumber), CString(c.simNumber));
      EXPECT_FALSE(ApplyEnabled());
    }
    if (c.result == Phone::kAddressWrittenNumberEmpty)
      EXPECT_EQ(TextOf(page(), Phone::kAddress), CString(c.simAddress));
    if (c.result == Phone::kNumberFailed) EXPECT_TRUE(Ticked(Phone::kCheckNumber)) << "kept for another try";
  }
  EXPECT_EQ(page().GetWrittenOwnNumber(), u"+4916099");
}

}  // namespace
