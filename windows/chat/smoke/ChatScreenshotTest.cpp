// The chat window on a real X server (Xvfb): a conversation of sent,
// failed and received bubbles in Latin, Greek and CJK text, scrolled to the
// newest, on the blue panel with light bubbles and their icons.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ConvoviewFrame.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "ScreenshotFixture.h"
#include "SendSMSThread.h"

#include <algorithm>
#include <memory>

namespace {

using namespace shots;

// No modem behind it: the test tells the window what the worker would.
class QuietFrame : public CConvoviewFrame {
 public:
  using CConvoviewFrame::CConvoviewFrame;

 protected:
  void StartSendJob(_SEND_SMS_THREAD_PARAM* job) override { delete job; }
};

class ChatScreenshot : public SkinnedHostTest {
 protected:
  ChatScreenshot() : SkinnedHostTest({.english = false}) {}
  void SetUp() override {
    SkinnedHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    facade_ = std::make_unique<RoutelayAdapter>();
    facade_->SetModemIsConnectedOrNot(1);
    facade_->SetMessageIsToBeSendingNow(0);
  }
  void TearDown() override {
    facade_.reset();
    SkinnedHostTest::TearDown();
  }
  static void Settle(DWORD ms = 400) { PumpFor(ms); }
  static int Dark(const Shot& shot, const CRect& r) {
    return CountPixels(shot, r, [](COLORREF c) { return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 110; });
  }
  static void Sent(CConvoviewFrame& f, LPCTSTR text, bool ok) {
    f.GetDlgItem(CConvoviewFrame::IDC_MESSAGE)->SetWindowText(text);
    f.SendMessage(WM_COMMAND, MAKEWPARAM(CConvoviewFrame::IDC_SEND, BN_CLICKED),
                  (LPARAM)f.GetDlgItem(CConvoviewFrame::IDC_SEND)->GetSafeHwnd());
    f.SendMessage(WM_CHAT_SENDING, 0, 0);
    f.SendMessage(ok ? WM_CHAT_SENT : WM_CHAT_SEND_FAILED, 0, 0);
  }
  static void Received(CConvoviewFrame& f, LPCTSTR text) {
    CMessageItem item;
    item.SetSendOrReceivedPhoneNumber(u"01701234567");
    item.SetMainMessage(text);
    f.SendMessage(WM_CHAT_MESSAGE_RECEIVED, (WPARAM)&item, 0);
  }

  std::unique_ptr<RoutelayAdapter> facade_;
};

TEST_F(ChatScreenshot, AConversationScrolledToTheNewest) {
  auto* frame = new QuietFrame(&host_);
  ASSERT_TRUE(frame->Create(CConvoviewFrame::IDD, CWnd::FromHandle(::GetDesktopWindow())));
  frame->SetReceiverNameAndNumber(u"Anna", u"0170-1234567");
  frame->SetWindowPos(&CWnd::wndTop, 10, 10, 0, 0, SWP_NOSIZE);
  frame->ShowWindow(SW_SHOW);
  Settle();
  Sent(*frame, u"Hello Anna, are we still meeting at eight?", true);
  Received(*frame, u"Γεια σου! Ναι, στις οκτώ στο καφέ.");
  Sent(*frame, u"好的，我们八点见。", false);
  Received(*frame, u"Supercalifragilisticexpialidocious!");
  frame->UpdateWindow();
  Settle(600);
  CMyTaskPanel& panel = frame->GetPanel();
  ASSERT_EQ(panel.GetDrawnOffset(), panel.GetScrollOffset()) << "the scroll has ended";
  ASSERT_GT(panel.GetScrollOffset(), 0) << "four bubbles do not fit: scrolled";

  Shot shot(Server(), "chat_conversation");
  ASSERT_TRUE(shot.ok());
  CRect pr;
  panel.GetWindowRect(&pr);
  EXPECT_EQ(pr.Height(), 280);
  // The blue panel around the bubbles.
  EXPECT_GT(Near(shot, CRect(pr.left, pr.top, pr.left + 4, pr.bottom), RGB(80, 97, 176), 10), 200);
  // The newest bubble (received) in full at the bottom: light box, caption band, icon, dark text.
  CXTPTaskPanelGroup* last = panel.FindGroup(4);
  ASSERT_NE(last, nullptr);
  CRect box = last->GetTargetRect();
  box.OffsetRect(pr.left, pr.top - panel.GetScrollOffset());
  EXPECT_LE(box.bottom + 5, pr.bottom);
  EXPECT_GE(box.top, pr.top);
  EXPECT_GT(Near(shot, CRect(box.left + 2, box.top + 22, box.right - 2, box.bottom - 2), RGB(214, 235, 255), 4), 1000);
  EXPECT_GT(Near(shot, CRect(box.left, box.top, box.right, box.top + 20), RGB(96, 112, 189), 4), 500) << "caption band";
  CRect text = last->GetAt(1)->GetItemRect();
  text.OffsetRect(pr.left, pr.top - panel.GetScrollOffset());
  EXPECT_GT(Near(shot, CRect(text.left, text.top, text.left + 36, text.top + 42), RGB(0x3C, 0x9A, 0x5A), 20), 50)
      << "the received icon";
  EXPECT_GT(Dark(shot, CRect(text.left + 40, text.top, text.right, text.bottom)), 30) << "the message text";
  // The failed bubble keeps its state line.
  CString state;
  state.Format(CGlobalFunction::GetStringFromResource(518), (LPCTSTR)CGlobalFunction::GetStringFromResource(526));
  EXPECT_EQ(panel.FindGroup(3)->GetAt(0)->GetCaption(), state);
  frame->DestroyWindow();
  Settle(50);
}

}  // namespace
