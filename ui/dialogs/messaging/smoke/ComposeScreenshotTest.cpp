// The SMS compose dialog on a real X server (Xvfb) in its new, received and
// draft forms, beside the symbol picker, the send progress box and the
// resend dialog, in English and in Greek: the skin's buttons and board, the
// editor's colours and text, the counter, the receiver rows, the detail
// pane's icon, the symbol cells and the resend lists' frames.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "RetransferMessageDlg.h"
#include "ScreenshotFixture.h"
#include "SelectSymbolDialog.h"
#include "SendMessageDialog.h"
#include "SendSMSProgressDialog.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace {

using namespace shots;

// Puts the compose forms, the symbol picker, the progress box and the resend dialog on one screen,
// takes a single screenshot and checks small areas of it. Each test sets the language first and
// then calls ShowAll, which creates, places, photographs, checks and destroys the windows. Skin
// parts are compared with the source bitmaps, while text is only checked by counting pixels that
// are not background, so the checks hold in both languages. The windows must not overlap, because
// the checks read the screen and not the windows.
class ComposeScreenshot : public SkinnedHostTest {
 protected:
  ComposeScreenshot() : SkinnedHostTest({.gdiplus = true}) {}
  void TearDown() override {
    // A failed ASSERT leaves ShowAll early with the process-wide flag possibly still set, so it is
    // cleared here for the next test.
    CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(0);
    SkinnedHostTest::TearDown();
  }
  // One call pumps messages for 400 ms. Two in a row give 800 ms, which outlasts the half-second
  // timer that moves the focus to the editor.
  static void Settle() { PumpFor(400); }
  static int Count(const Shot& shot, const CRect& r, COLORREF want) {
    return CountPixels(shot, r, [&](COLORREF c) { return c == want; });
  }
  // Counts the pixels that match none of the given background colours. Blended edge pixels of
  // smoothed text count too, so the callers use low minimums instead of exact numbers.
  static int NotOf(const Shot& shot, const CRect& r, std::initializer_list<COLORREF> backs) {
    return CountPixels(shot, r, [&](COLORREF c) {
      for (COLORREF b : backs)
        if (c == b) return false;
      return true;
    });
  }
  // All three channels must be below 120. The selection blue 49, 106, 197 therefore does not count
  // as dark, because of its last channel.
  static int Dark(const Shot& shot, const CRect& r) {
    return CountPixels(shot, r, [](COLORREF c) { return GetRValue(c) < 120 && GetGValue(c) < 120 && GetBValue(c) < 120; });
  }
  void ShowAll(const std::string& language);
};

void ComposeScreenshot::ShowAll(const std::string& language) {
  CMessageItem received;
  received.SetMessageType(MESSAGE_TYPE_RECEIVED);
  received.SetSendOrReceivedPhoneNumber(u"+4917012345");
  received.SetMainMessage(u"See you at 8 {at the station}?\nBring the tickets.");
  // The fields run year, month, weekday, day, hour, minute: 4 is the weekday and 31 the day.
  // SystemTimeToFileTime ignores the weekday.
  SYSTEMTIME st{2026, 12, 4, 31, 21, 5, 0, 0};
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  received.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, 1);
  CMessageItem draft;
  draft.SetMessageType(MESSAGE_TYPE_SENT);
  draft.SetMessageStoredPosition(MESSAGE_STORED_POSITION_DRAFTS);
  draft.SetSendOrReceivedPhoneNumber(u"0170111;0170222;");
  // A hex escape takes in as many hex digits as follow it. Each one here ends at a backslash or a
  // space; a letter from a to f placed directly behind one would become part of it.
  draft.SetMainMessage(u"\x039A\x03B1\x03BB\x03B7\x03BC\x03AD\x03C1\x03B1 - draft");

  // The x values are 262 apart, which leaves 10 pixels between forms 252 wide. The last form ends
  // at 534 + 252 = 786, just left of the picker at 796.
  struct Form {
    _SEND_MESSAGE_DIALOG_TYPE mode;
    CMessageItem* message;
    int x;
  } forms[] = {{SEND_MESSAGE_DIALOG_NEW, nullptr, 10},
               {SEND_MESSAGE_DIALOG_VIEW_RECEIVED, &received, 272},
               {SEND_MESSAGE_DIALOG_EDIT_STORED, &draft, 534}};
  // The objects outlive their windows: DestroyWindow at the end removes the windows, and the
  // pointers free the objects when ShowAll returns.
  std::unique_ptr<CSendMessageDialog> dlgs[3];
  for (int i = 0; i < 3; ++i) {
    CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(0);  // one per process, but here side by side
    dlgs[i] = std::make_unique<CSendMessageDialog>(&host_);
    dlgs[i]->SetSendDialogMode(forms[i].mode);
    if (forms[i].message) dlgs[i]->SetTargetMessageToViewDetail(*forms[i].message);
    ASSERT_TRUE(dlgs[i]->Create(CSendMessageDialog::IDD, &host_));
    dlgs[i]->SetWindowPos(&CWnd::wndTop, forms[i].x, 10, 0, 0, SWP_NOSIZE);
    dlgs[i]->ShowWindow(SW_SHOW);
  }
  Settle();
  // The new form has no message behind it, so its receivers and text are put in by hand; otherwise
  // the editor and row checks below would find nothing.
  dlgs[0]->GetReceiverPanel().AddReceiverNumbers(u"0170-5551234;+4930123456;");
  dlgs[0]->GetBoard().SetMessageText(u"Hello :-) the new board counts {braces} twice.");

  auto* picker = new CSelectSymbolDialog(&host_);
  ASSERT_TRUE(picker->Create(CSelectSymbolDialog::IDD, &host_));
  // The flags are 0, so the 300 by 270 size is applied as well; the other windows are moved with
  // SWP_NOSIZE and keep their own size.
  picker->SetWindowPos(&CWnd::wndTop, 796, 10, 300, 270, 0);
  picker->ShowWindow(SW_SHOW);
  // SendMessage returns after the grid has handled the click, so the selection is set before the
  // shot is taken.
  picker->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(95, 25));

  auto* progress = new CSendSMSProgressDialog(&host_);
  CString text;
  // The four integers are passed as plain variable arguments, so a translation of this string may
  // only use integer placeholders, four at most.
  text.Format(CGlobalFunction::GetStringFromResource(767), 2, 3, 1, 2);
  progress->SetDialogTitle(CGlobalFunction::GetStringFromResource(270));
  progress->SetMainMessage(text);
  ASSERT_TRUE(progress->Create(CSendSMSProgressDialog::IDD, &host_));
  progress->SetWindowPos(&CWnd::wndTop, 796, 300, 0, 0, SWP_NOSIZE);
  progress->ShowWindow(SW_SHOW);

  CRetransferMessageDlg resend(&host_);
  resend.SetSendFailedSMSNumbers(u"0170-222;");
  resend.SetSendReadySMSNumbers(u"0170333;0170444;");
  ASSERT_TRUE(resend.Create(CRetransferMessageDlg::IDD, &host_));
  resend.SetWindowPos(&CWnd::wndTop, 10, 500, 0, 0, SWP_NOSIZE);
  resend.ShowWindow(SW_SHOW);
  Settle();
  Settle();

  // The language is part of the name, which keeps the two tests' shots apart.
  Shot shot(Server(), "compose_" + language);
  ASSERT_TRUE(shot.ok());
  Skin button(IDB_BASEDLG_BUTTON_SMALL), board(11109), badge(11108), incoming(11118), clear(11119);
  for (int i = 0; i < 3; ++i) {
    CSendMessageDialog& d = *dlgs[i];
    SCOPED_TRACE(testing::Message() << "mode " << forms[i].mode);
    // Button 3 is left out because the received and draft forms hide it.
    for (int n : {1, 2, 4}) {
      CRect b = ScreenRect(d.Button(n));
      // The strip holds the button states side by side, each as wide as the button: image 0 is
      // normal, 3 disabled. For a button 70 wide the disabled image would start at 3 * 70 = 210.
      const int image = d.Button(n).IsWindowEnabled() ? 0 : 3;
      EXPECT_EQ(CompareBlock(shot, b.left, b.top + 2, button, image * b.Width(), 2, 4, 4,
                             [](int, int) { return CLR_INVALID; }, "button"),
                0)
          << n;
    }
    const CRect br = ScreenRect(d.GetBoard());
    EXPECT_EQ(CompareBlock(shot, br.left + 2, br.top + 2, board, 2, 2, 6, 6, [](int, int) { return CLR_INVALID; },
                           "board"),
              0);
    const CRect ed = ScreenRect(d.GetBoard().GetEditor());
    // Text covers part of the editor, so only more than half of its area must have the exact
    // background colour.
    EXPECT_GT(Count(shot, ed, RGB(140, 152, 206)), ed.Width() * ed.Height() / 2) << "the editor's background";
    if (forms[i].message || i == 0)
      EXPECT_GT(shot.Bright(ed.left, ed.top, ed.right, ed.bottom, 240), 20) << "white text on the editor";
    const CRect counter = ScreenRect(d.GetBoard().GetCounter());
    EXPECT_GT(shot.Bright(counter.left, counter.top, counter.right, counter.bottom, 200), 20) << "the counter's text";
    // The new and draft forms show the receiver rows; the received form shows the detail pane in
    // their place.
    if (d.GetReceiverPanel().IsWindowVisible()) {
      CReceiverListControl& list = d.GetReceiverPanel().GetReceiverList();
      CRect row0;
      list.GetItemRect(0, &row0, LVIR_BOUNDS);
      // GetItemRect answers in the list's client coordinates, while the shot is addressed in
      // screen coordinates.
      list.ClientToScreen(&row0);
      // Left of the running number's text.
      EXPECT_EQ(CompareBlock(shot, row0.left + 3, row0.top + 7, badge, 3, 7, 2, 4, [](int, int) { return CLR_INVALID; },
                             "row badge"),
                0);
      EXPECT_GT(NotOf(shot, CRect(row0.left + 24, row0.top, row0.left + 180, row0.bottom),
                      {RGB(255, 255, 255), RGB(245, 245, 245), RGB(0xC8, 0xC8, 0xC8)}),
                30)
          << "the first receiver's number";
    } else {
      const CRect pane = ScreenRect(d.GetDetailPane());
      EXPECT_EQ(CompareBlock(shot, pane.left + 9, pane.top + 2, incoming, 0, 0, incoming.w, incoming.h,
                             [&](int x, int y) { return CLR_INVALID; }, "incoming icon"),
                0);
      EXPECT_GT(NotOf(shot, CRect(pane.left + 11, pane.top + 33, pane.left + 231, pane.top + 48), {RGB(235, 235, 235)}),
                30)
          << "the party line";
    }
  }
  // The symbol grid: the selected cell in the selection blue, the others light.
  const CRect grid = ScreenRect(*picker->GetGrid());
  // A cell counts as 80 by 18, or 1440 pixels. Half of that, 720, must be blue, which leaves room
  // for the symbol; the next check wants ten cells' worth of the light colour, 14400.
  EXPECT_GT(Count(shot, grid, RGB(49, 106, 197)), 80 * 18 / 2);
  EXPECT_GT(Count(shot, grid, RGB(250, 250, 250)), 18 * 80 * 10);
  EXPECT_GT(Dark(shot, grid), 100) << "the symbols' text";
  // The progress box: its picture and its line.
  CRect pic = progress->GetPictureRect();
  progress->ClientToScreen(&pic);
  EXPECT_GT(NotOf(shot, pic, {RGB(255, 255, 255), RGB(234, 234, 234), RGB(0xEA, 0xEA, 0xEA)}), 30) << "the picture";
  const CRect line = ScreenRect(progress->GetTextLine());
  EXPECT_GT(NotOf(shot, line, {RGB(255, 255, 255)}), 60) << "the progress text";
  // The resend dialog: the two list frames and the question.
  CRect frame(19, 87, 0, 181);
  CRect client;
  resend.GetClientRect(&client);
  frame.right = client.Width() / 2 - 10;
  resend.ClientToScreen(&frame);
  // A single pixel on the frame's top edge, at client point 59, 87: 40 to the right of the
  // rectangle's left side at 19.
  EXPECT_EQ(shot.At(frame.left + 40, frame.top), RGB(181, 188, 194)) << "the failed list's frame";
  EXPECT_GT(NotOf(shot, ScreenRect(*resend.GetDlgItem(CRetransferMessageDlg::IDC_QUESTION)),
                  {RGB(255, 255, 255), RGB(254, 254, 254), RGB(235, 235, 235)}),
            50)
      << "the question";
  EXPECT_GT(NotOf(shot, ScreenRect(resend.GetWaitingList()), {RGB(255, 255, 255), RGB(245, 245, 245)}), 50)
      << "the waiting numbers";

  resend.DestroyWindow();
  delete progress;
  picker->DestroyWindow();
  for (auto& d : dlgs) d->DestroyWindow();
  // Handles messages still queued after the windows are gone, so that none reach the next test.
  tav::PumpPendingMessages();
}

TEST_F(ComposeScreenshot, EnglishComposeAndSendDialogs) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowAll("english");
}

TEST_F(ComposeScreenshot, GreekComposeAndSendDialogs) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  // The pixel checks cannot tell one language from another, so this string is what shows that
  // Greek is really loaded.
  EXPECT_EQ(CGlobalFunction::GetStringFromResource(181), CString(u"\x0391\x03C0\x03BF\x03C3\x03C4\x03BF\x03BB\x03AE"));
  ShowAll("greek");
}

}  // namespace
