#include <gtest/gtest.h>

#include "support/ControlTest.h"

using namespace ctltest;

TEST(Progress, RangePositionAndStep) {
  Parent p;
  HWND pb = p.Add(PROGRESS_CLASS, u"", PBS_SMOOTH, 10, 10, 100, 10, 1);
  EXPECT_EQ(SendMessageW(pb, PBM_SETRANGE32, 0, 50), MAKELRESULT(0, 100));
  SendMessageW(pb, PBM_SETPOS, 60, 0);
  EXPECT_EQ(SendMessageW(pb, PBM_GETPOS, 0, 0), 50) << "held to the range";
  SendMessageW(pb, PBM_SETPOS, 10, 0);
  SendMessageW(pb, PBM_SETSTEP, 15, 0);
  EXPECT_EQ(SendMessageW(pb, PBM_STEPIT, 0, 0), 10);
  EXPECT_EQ(SendMessageW(pb, PBM_GETPOS, 0, 0), 25);
  EXPECT_EQ(SendMessageW(pb, PBM_DELTAPOS, 5, 0), 25);
  EXPECT_EQ(SendMessageW(pb, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(pb, PBM_GETRANGE, FALSE, 0), 50);
}

TEST(TrackBar, KeysAndClicksReportScrollCodes) {
  Parent p;
  HWND tb = p.Add(TRACKBAR_CLASS, u"", TBS_HORZ, 10, 10, 216, 30, 2);
  SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageW(tb, TBM_SETPOS, TRUE, 5);
  SetFocus(tb);
  p.Clear();
  Key(VK_RIGHT);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 6);
  EXPECT_EQ(p.Codes(WM_HSCROLL), (std::vector<UINT>{TB_LINEDOWN, TB_ENDTRACK}));
  p.Clear();
  Key(VK_HOME);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 0);
  // A click on the channel right of the thumb pages towards it.
  p.Clear();
  Click(tb, 200, 15);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 2);
  EXPECT_EQ(p.Codes(WM_HSCROLL), (std::vector<UINT>{TB_PAGEDOWN, TB_ENDTRACK}));
  EXPECT_EQ(p.notes.front().from, tb);
}

TEST(UpDown, StepsAskTheParentAndKeepTheBuddy) {
  Parent p;
  HWND edit = p.Add(WC_EDIT, u"", ES_NUMBER, 10, 10, 60, 20, 3);
  HWND ud = p.Add(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 0, 16, 20, 4);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), edit);
  SendMessageW(ud, UDM_SETRANGE32, 0, 3);
  SendMessageW(ud, UDM_SETPOS32, 0, 2);
  EXPECT_EQ(Text(edit), u"2");
  p.Clear();
  Click(ud, 5, 3);  // the upper arrow
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 3);
  EXPECT_EQ(Text(edit), u"3");
  Click(ud, 5, 3);  // at the top: stays
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 3);
  auto codes = p.Codes(WM_NOTIFY);
  EXPECT_EQ(codes.front(), UDN_DELTAPOS);
  // The parent may refuse a step.
  p.answer = [](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& r) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS) {
      r = TRUE;
      return true;
    }
    return false;
  };
  Click(ud, 5, 17);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 3);
}

TEST(ToolTips, RelayedMovesShowTheToolText) {
  Parent p;
  HWND target = p.Add(WC_STATIC, u"", SS_NOTIFY, 10, 10, 50, 20, 5);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, p.hwnd(),
                             nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = p.hwnd();
  ti.uId = reinterpret_cast<UINT_PTR>(target);
  ti.lpszText = const_cast<LPWSTR>(u"Signal strength");
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 200);
  POINT s = Screen(target, 5, 5);
  tav::InjectMouseMove(s.x, s.y);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  auto codes = p.Codes(WM_NOTIFY);
  EXPECT_NE(std::find(codes.begin(), codes.end(), TTN_SHOW), codes.end());
  ti.lpszText = const_cast<LPWSTR>(u"Roaming");
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  WCHAR buf[80] = {};
  TTTOOLINFOW q{};
  q.cbSize = sizeof q;
  q.hwnd = p.hwnd();
  q.uId = reinterpret_cast<UINT_PTR>(target);
  q.lpszText = buf;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&q));
  EXPECT_EQ(std::u16string(buf), u"Roaming");
  SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(tip);
}

TEST(StatusBar, PanesAndTexts) {
  Parent p;
  HWND sb = p.Add(STATUSCLASSNAME, u"", SBARS_SIZEGRIP, 0, 0, 0, 0, 6);
  RECT pr, r;
  GetClientRect(p.hwnd(), &pr);
  GetWindowRect(sb, &r);
  POINT tl{r.left, r.top};
  ScreenToClient(p.hwnd(), &tl);
  EXPECT_EQ(r.right - r.left, pr.right) << "spans its parent";
  EXPECT_EQ(tl.y + (r.bottom - r.top), pr.bottom) << "sits at the bottom";
  int edges[3] = {100, 200, -1};
  EXPECT_TRUE(SendMessageW(sb, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  SendMessageW(sb, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"Connected"));
  WCHAR buf[32] = {};
  LRESULT got = SendMessageW(sb, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(LOWORD(got), 9);
  EXPECT_EQ(std::u16string(buf), u"Connected");
  RECT pane;
  SendMessageW(sb, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&pane));
  EXPECT_EQ(pane.left, 200);
  EXPECT_EQ(SendMessageW(sb, SB_GETPARTS, 0, 0), 3);
}
