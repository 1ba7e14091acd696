// The toolkit's pop-up control: placed near the task bar or at its given
// corner, fading in to its transparency, staying for its show delay and
// fading out, its parent told each state; clicks on items reach the parent
// and its close button closes it.
#include "toolkit/PopupControl.h"

#include <gtest/gtest.h>

#include "tav/user.h"

#include <vector>

namespace {

class Parent : public CWnd {
 public:
  std::vector<WPARAM> codes;
  std::vector<int> states;
  std::vector<CXTPPopupItem*> clicked;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == XTPWM_POPUPCONTROL_NOTIFY) {
      codes.push_back(w);
      if (w == XTP_PCN_STATECHANGED) states.push_back(reinterpret_cast<CXTPPopupControl*>(l)->GetPopupState());
      if (w == XTP_PCN_ITEMCLICK) clicked.push_back(reinterpret_cast<CXTPPopupItem*>(l));
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

class PopupControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override { parent_.DestroyWindow(); }
  Parent parent_;
};

TEST_F(PopupControlTest, FadesInStaysAndFadesOutNearTheTaskBar) {
  CXTPPopupControl popup;
  CRect all(0, 0, 170, 130);
  popup.AddItem(new CXTPPopupItem(&all, nullptr, 0x0A0A0A, 0xFFFFFF));
  popup.SetPopupAnimation(xtpPopupAnimationFade);
  popup.SetAnimateDelay(60);
  popup.SetShowDelay(80);
  popup.SetTransparency(230);
  popup.SetPopupSize(CSize(170, 130));
  ASSERT_TRUE(popup.Show(&parent_));
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  CRect rc;
  popup.GetWindowRect(&rc);
  EXPECT_EQ(rc.BottomRight(), CPoint(work.right - 1, work.bottom - 1));
  EXPECT_EQ(rc.Size(), CSize(170, 130));
  EXPECT_LT(popup.GetCurrentAlpha(), 230);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return popup.GetPopupState() == xtpPopupStateShow; }, 3000));
  EXPECT_EQ(popup.GetCurrentAlpha(), 230);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return popup.GetPopupState() == xtpPopupStateClosed; }, 3000));
  EXPECT_FALSE(popup.IsWindowVisible());
  EXPECT_EQ(parent_.states, (std::vector<int>{xtpPopupStateExpanding, xtpPopupStateShow, xtpPopupStateCollapsing,
                                              xtpPopupStateClosed}));
}

TEST_F(PopupControlTest, ItemClicksReachTheParentAndTheCloseButtonCloses) {
  CXTPPopupControl popup;
  popup.SetPopupAnimation(xtpPopupAnimationNone);
  popup.SetShowDelay(0);  // stays until closed
  popup.SetPopupPos(CPoint(600, 500));
  CRect body(15, 70, 148, 116), close(151, 6, 164, 19);
  CXTPPopupItem* text = popup.AddItem(new CXTPPopupItem(&body, u"Hello"));
  text->SetID(7);
  CXTPPopupItem* button = popup.AddItem(new CXTPPopupItem(&close));
  button->SetButton(TRUE);
  button->SetID(-1);
  ASSERT_TRUE(popup.Show(&parent_));
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  CRect rc;
  popup.GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(430, 370, 600, 500));
  tav::InjectClick(rc.left + 40, rc.top + 90);
  tav::PumpPendingMessages();
  ASSERT_EQ(parent_.clicked.size(), 1u);
  EXPECT_EQ(parent_.clicked[0], text);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow) << "a text click leaves it to the parent";
  tav::InjectClick(rc.left + 157, rc.top + 12);
  tav::PumpPendingMessages();
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
  EXPECT_EQ(parent_.clicked.size(), 1u);
}

}  // namespace
