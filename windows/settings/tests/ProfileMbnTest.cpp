// The Internet profile page on the Mobile Broadband path (fixed for the
// process at the first question, so this program runs alone): choosing
// another profile leaves Apply as it is, while Delete still enables it.
#include <tav/kernel.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "support/SettingsFixture.h"

namespace {

using Profiles = CEnvironmentInternetProfileContainer;

class ProfileMbn : public settingstest::SettingsTest {
 protected:
  void SetUp() override {
    TavSetWindowsVersion(6, 1);  // the version of the Mobile Broadband path
    SettingsTest::SetUp();
    for (int i = 1; i <= 3; ++i) {
      CNetworkInfoTableXML p;
      p.SetID(i);
      p.SetCountry(u"Land");
      p.SetProviderName(u"Carrier");
      profiles.AddTail(p);
    }
    CGlobalFunction::SetInternetProfileCount(1);
  }
  void TearDown() override {
    CGlobalFunction::SetInternetProfileCount(0);
    SettingsTest::TearDown();
    TavResetWindowsVersion();
  }
};

TEST_F(ProfileMbn, AnotherProfileChosenLeavesApplyButDeleteEnablesIt) {
  ASSERT_EQ(facade->EnableMBNMode(), 1);
  Open();
  Choose(CPrefcraftFrame::kInternet);
  Profiles& page = frame->Board().m_internet;
  CComboBox& list = *(CComboBox*)page.GetDlgItem(Profiles::kProfileList);
  list.SetCurSel(2);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(Profiles::kProfileList, CBN_SELCHANGE), (LPARAM)list.GetSafeHwnd());
  EXPECT_FALSE(ApplyEnabled());
  AnswerBoxes(IDYES);
  Click(page, Profiles::kDelete);
  EXPECT_EQ(Count(WM_DELETE_NETWORK_PROFILE), 1);
  EXPECT_TRUE(ApplyEnabled());
}

}  // namespace
