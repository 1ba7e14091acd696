// On the Mobile Broadband path the connection results come from that layer:
// the AT dispatcher posts none; everything else is dispatched as in AT mode.
// This program runs as Windows 7 from its start.
#include <tav/kernel.h>

#include <CommonFlagAdapter.h>

#include "ATMessages.h"
#include "support/AtFixture.h"

using namespace attest;

namespace {

const bool kWindows7 = (TavSetWindowsVersion(6, 1), true);

class MbnMode : public AtFixture {};

TEST_F(MbnMode, ActivationReportsAreLeftToTheMobileBroadbandLayer) {
  ASSERT_TRUE(kWindows7);
  CommonFlagAdapter flags;
  ASSERT_EQ(flags.EnableMBNMode(), 1);
  Connect([](const std::string&) { return Ok(); });
  m_modem->Send("\r\n%IPDPACT: 1,1,0\r\n\r\n+CMTI: \"SM\",2\r\n");
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 3000), error_S_OK);
  EXPECT_TRUE(NoticesOf(WM_INTERNET_CONNECTION_RESULT).empty());
  EXPECT_EQ(NoticesOf(WM_AT_SMS_NOTIFICATION).size(), 1u);
}

}  // namespace
