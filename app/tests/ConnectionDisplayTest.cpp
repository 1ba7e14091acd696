// The connection clock and the traffic display: their texts for the numbers
// the connection logic feeds them, their size from the skin bitmaps, and the
// sent amount on the upper line, the received one on the lower.
#include "ConnectionDisplay.h"

#include <gtest/gtest.h>

#include "Resource.h"
#include "ShippedResources.h"
#include "tav/user.h"

namespace {

TEST(ConnectionDisplay, ClockTextsForTickCounts) {
  struct {
    int seconds;
    const char16_t* text;
  } cases[] = {
      {0, u"00 : 00 : 00"},
      {3725, u"01 : 02 : 05"},
      {360000, u"100 : 00 : 00"},  // hours are not cut to two digits
      {59, u"00 : 00 : 59"},
  };
  for (const auto& c : cases) {
    // Split as whole hours, minutes and seconds: 3725 gives 1, 125 / 60 = 2 and 5, and 360000
    // gives 100 hours with nothing left over.
    int s = c.seconds;
    EXPECT_EQ(CInternetConnectionTimeMatrix::FormatTime(s / 3600, (s % 3600) / 60, s % 60), CString(c.text)) << s;
  }
}

// The unit changes at 1024: 1023 is still shown in KByte, while 1536 / 1024 becomes 1.50 MByte. A
// negative amount reads as zero but without the two trailing spaces, so -1 and 0 give different
// strings.
TEST(ConnectionDisplay, AmountTexts) {
  struct {
    int kb;
    const char16_t* text;
  } cases[] = {
      {-1, u"0 KByte"}, {0, u"0 KByte  "}, {1023, u"1023 KByte  "}, {1024, u"1.00 MByte  "}, {1536, u"1.50 MByte  "},
  };
  for (const auto& c : cases) EXPECT_EQ(CSendAndRecvPacketDataStatus::FormatAmount(c.kb), CString(c.text)) << c.kb;
}

class DisplayWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resources have to be loaded before a display is created, since the bitmaps that give it
    // its size come from them.
    ASSERT_TRUE(res_.Load()) << "the build's Resource.dll is missing";
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr));
  }
  void TearDown() override { host_.DestroyWindow(); }
  tavtest::ShippedResources res_;
  CWnd host_;
};

TEST_F(DisplayWindows, TakeTheSizeOfTheirBitmapsAndShowTheirTexts) {
  CInternetConnectionTimeMatrix clock;
  CSendAndRecvPacketDataStatus traffic;
  // Created with no size at all, so the size measured below can only come from the controls
  // themselves.
  CRect empty(0, 0, 0, 0);
  ASSERT_TRUE(clock.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, empty, &host_, IDC_CONNECTION_TIME));
  ASSERT_TRUE(traffic.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, empty, &host_, IDC_TRAFFIC));
  CBitmap caption, time, sent, received;
  BITMAP bc{}, bt{}, bs{}, br{};
  ASSERT_TRUE(caption.LoadBitmap(IDB_CLOCK_CAPTION) && time.LoadBitmap(IDB_CLOCK_TIME));
  ASSERT_TRUE(sent.LoadBitmap(IDB_TRAFFIC_SENT) && received.LoadBitmap(IDB_TRAFFIC_RECEIVED));
  caption.GetBitmap(&bc);
  time.GetBitmap(&bt);
  sent.GetBitmap(&bs);
  received.GetBitmap(&br);
  CRect rc;
  clock.GetWindowRect(&rc);
  // The caption lies above the time: the heights add up and the width is the caption bitmap's.
  EXPECT_EQ(rc.Size(), CSize(bc.bmWidth, bc.bmHeight + bt.bmHeight));
  traffic.GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(bs.bmWidth, bs.bmHeight + br.bmHeight));

  EXPECT_EQ(clock.GetTimeText(), CString(u"00 : 00 : 00"));
  EXPECT_EQ(traffic.GetSentText(), CString(u"0 KByte  "));
  clock.SetTime(1, 2, 5);
  // Given in KByte: 2048 / 1024 is shown as 2.00 MByte, while the 5 below stays in KByte.
  traffic.SetSent(2048);
  traffic.SetReceived(5);
  EXPECT_EQ(clock.GetTimeText(), CString(u"01 : 02 : 05"));
  CString shown;
  // Read from the child control as well, to show that the new time reached the window and not just
  // the text GetTimeText returns.
  static_cast<CStaticEx*>(clock.GetDlgItem(IDC_CLOCK_TIME))->GetString(shown);
  EXPECT_EQ(shown, CString(u"01 : 02 : 05"));

  // Painted: the sent line on top, the received one below it.
  clock.UpdateWindow();
  traffic.UpdateWindow();
  tav::PumpPendingMessages();
  CRect rs, rr;
  traffic.GetDlgItem(IDC_TRAFFIC_SENT)->GetWindowRect(&rs);
  traffic.GetDlgItem(IDC_TRAFFIC_RECEIVED)->GetWindowRect(&rr);
  EXPECT_LT(rs.top, rr.top);
  // The received line starts exactly one sent bitmap lower, with no gap or overlap.
  EXPECT_EQ(rr.top - rs.top, bs.bmHeight);
  static_cast<CStaticEx*>(traffic.GetDlgItem(IDC_TRAFFIC_SENT))->GetString(shown);
  EXPECT_EQ(shown, CString(u"2.00 MByte  "));
  static_cast<CStaticEx*>(traffic.GetDlgItem(IDC_TRAFFIC_RECEIVED))->GetString(shown);
  EXPECT_EQ(shown, CString(u"5 KByte  "));
  static_cast<CStaticEx*>(clock.GetDlgItem(IDC_CLOCK_CAPTION))->GetString(shown);
  EXPECT_EQ(shown, CString(u"Connection Time"));
}

}  // namespace
