// Traffic counts are reported on the Windows version whose class is 6 only;
// this program runs as that version from its start.
#include <tav/kernel.h>

#include "ATMessages.h"
#include "support/AtFixture.h"

using namespace attest;

namespace {

const bool kVista = (TavSetWindowsVersion(6, 0), true);

class TrafficCounts : public AtFixture {};

TEST_F(TrafficCounts, ReportsGiveUplinkAndDownlinkOnce) {
  ASSERT_TRUE(kVista);
  Connect([](const std::string& c) {
    if (c == "AT+CSQ") return Answer{{"\r\n+CSQ: 3,99\r\n\r\n*TGCOUNT: 1,300,"}, {"400,0\r\n\r\nOK\r\n", 5}};
    if (c == "AT*TGCOUNT=4,1,5,1") return Answer{{"AT*TGCOUNT=4,1,5,1\r\r\nOK\r\n"}};
    return Ok();
  });
  m_modem->Send("\r\n*TGCOUNT: 1,100,200,0\r\n\r\n*TGCOUNT: 1,150\r\n");
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 3000), error_S_OK);
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT*TGCOUNT=4,1,5,1"), response, 3000), error_S_OK);
  std::vector<Notice> got = NoticesOf(WM_AT_TGCOUNT_NOTIFICATION);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].wParam, 100u);
  EXPECT_EQ(got[0].lParam, 200);
  EXPECT_EQ(got[1].wParam, 150u);
  EXPECT_EQ(got[1].lParam, 0);
  EXPECT_EQ(got[2].wParam, 300u);
  EXPECT_EQ(got[2].lParam, 400);
}

}  // namespace
