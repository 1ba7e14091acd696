// The view's connect in Mobile Broadband mode (a Windows 7 system): the
// profile goes to the layer with the APN chosen, no AT context is set, and
// a request the layer refuses ends the connection at once.
#include <tav/kernel.h>

#include "InternetHostFake.h"

using namespace internettest;

namespace {

class InternetMbnTest : public InternetTest {
 protected:
  static void SetUpTestSuite() { TavSetWindowsVersion(6, 1, VER_NT_WORKSTATION); }
};

TEST_F(InternetMbnTest, TheProfileGoesToTheLayerAndARefusedRequestEnds) {
  ASSERT_EQ(m_flags.EnableMBNMode(), 1);
  m_host.profile = {_T("mbn.one / mbn.two"), _T("bob"), _T("pw")};
  m_host.mbnResult = 0;
  m_connect.OnButtonInternetClicked();
  EXPECT_TRUE(m_host.contexts.empty());
  ASSERT_EQ(m_host.mbnConnects.size(), 1u);
  EXPECT_EQ(m_host.mbnConnects[0].apn, CString(_T("mbn.one")));
  EXPECT_EQ(m_host.mbnConnects[0].user, CString(_T("bob")));
  EXPECT_EQ(m_host.states, (std::vector<int>{6, 9}));
  EXPECT_EQ(m_flags.IsTheInternetConnecting(), 0);
  EXPECT_EQ(m_host.releases, 1);
}

}  // namespace
