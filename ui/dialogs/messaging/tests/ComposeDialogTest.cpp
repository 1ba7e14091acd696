// The SMS compose dialog: its modes, the send and save paths with what the
// opening window gets, the one-dialog rule, the receiver rules of its panel
// and the received-message detail pane.
#include <gtest/gtest.h>

#include "ComposeFixture.h"
#include "PBSelectDlg.h"
#include "MessageTable.h"

namespace {

using dlgtest::ComposeTest;
using Dlg = CSendMessageDialog;

// Drives the compose dialog through its modal loop: each test prepares a dialog, and Run opens it
// and calls the lambda while it is open. The owner window records the messages the dialog sends
// and can answer them through its answers table, while the texts of message boxes collect in
// boxes. Tests check the controls inside the lambda and the result, the recorded messages and the
// open flag after the dialog has closed. Mode, message and contacts are set before the dialog
// opens.
struct ModeRow {
  _SEND_MESSAGE_DIALOG_TYPE mode;
  // Captions and button titles are kept as string ids and compared through Str, so the table does
  // not depend on the wording.
  UINT caption, first;
  bool firstEnabled;
  UINT second, fourth;
  // The first flag is whether button 3 is visible. The detail pane has no column of its own, since
  // it is expected exactly where the receivers are hidden.
  bool third, receivers, readOnly, textShown;
};

TEST_F(ComposeTest, EveryModeSetsCaptionButtonsPanesAndText) {
  const ModeRow rows[] = {
      {SEND_MESSAGE_DIALOG_NEW, 179, 181, true, 182, 180, true, true, false, false},
      {SEND_MESSAGE_DIALOG_VIEW_RECEIVED, 186, 183, true, 184, 160, false, false, true, true},
      {SEND_MESSAGE_DIALOG_VIEW_SENT, 186, 183, false, 184, 160, false, false, true, true},
      {SEND_MESSAGE_DIALOG_REPLY, 183, 181, true, 182, 180, true, true, false, false},
      {SEND_MESSAGE_DIALOG_FORWARD, 184, 181, true, 182, 180, true, true, false, true},
      {SEND_MESSAGE_DIALOG_EDIT_STORED, 275, 181, true, 182, 180, false, true, false, true},
      {SEND_MESSAGE_DIALOG_TO_CONTACTS, 179, 181, true, 182, 180, false, true, false, false},
  };
  for (const ModeRow& r : rows) {
    SCOPED_TRACE(r.mode);
    Dlg dlg(&owner);
    // Every mode gets the same message, so the text column shows which modes take its text over: a
    // reply starts empty although the message says hello.
    CMessageItem m = Received(u"+4917011", u"hello");
    dlg.SetTargetMessageToViewDetail(m);
    dlg.SetSendDialogMode(r.mode);
    Run<Dlg>(dlg, [&](Dlg& d) {
      EXPECT_EQ(Caption(d), Str(r.caption));
      EXPECT_EQ(Title(d.Button(1)), Str(r.first));
      EXPECT_EQ(d.Button(1).IsWindowEnabled() != FALSE, r.firstEnabled);
      EXPECT_EQ(Title(d.Button(2)), Str(r.second));
      EXPECT_EQ(Title(d.Button(4)), Str(r.fourth));
      EXPECT_EQ(d.Button(3).IsWindowVisible() != FALSE, r.third);
      EXPECT_EQ(d.GetReceiverPanel().IsWindowVisible() != FALSE, r.receivers);
      EXPECT_EQ(d.GetDetailPane().IsWindowVisible() != FALSE, !r.receivers);
      EXPECT_EQ(ReadOnly(d), r.readOnly);
      EXPECT_EQ(EditorText(d), r.textShown ? CString(u"hello") : CString());
      // Reads the button's own style bit, because IsWindowVisible is also false when a parent is
      // hidden, and the viewing modes hide the whole panel.
      EXPECT_EQ((d.GetReceiverPanel().GetPhoneBookButton().GetStyle() & WS_VISIBLE) != 0,
                r.mode != SEND_MESSAGE_DIALOG_TO_CONTACTS);
      CRect rc;
      d.GetWindowRect(&rc);
      // Switching panes must not change the window: the outer size is the same in every mode.
      EXPECT_EQ(rc.Size(), CSize(252, 459));
    });
    EXPECT_EQ(CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot(), 0) << "cancel clears the open flag";
  }
}

TEST_F(ComposeTest, ReplyFromAReceivedMessageTakesTheSenderAndEmptiesTheText) {
  Dlg dlg(&owner);
  CMessageItem m = Received(u"+49-170-11", u"question?");
  dlg.SetTargetMessageToViewDetail(m);
  dlg.SetSendDialogMode(SEND_MESSAGE_DIALOG_VIEW_RECEIVED);
  Run<Dlg>(dlg, [&](Dlg& d) {
    // In the received view the first button is the reply button, so IDOK changes the mode and does
    // not close the dialog.
    Click(d, IDOK);
    EXPECT_EQ(d.GetMode(), SEND_MESSAGE_DIALOG_REPLY);
    EXPECT_EQ(Caption(d), Str(183));
    EXPECT_EQ(EditorText(d), CString());
    EXPECT_FALSE(ReadOnly(d));
    // The hyphens are dropped when the number goes into the row, and the row's text starts with a
    // space: +49-170-11 becomes " +4917011".
    EXPECT_EQ(Row(d, 0), CString(u" +4917011"));
    EXPECT_TRUE(d.GetReceiverPanel().IsWindowVisible());
    EXPECT_TRUE(d.Button(3).IsWindowVisible());
    // The fourth button keeps the title it had in the view; a dialog opened directly as a reply
    // shows string 180 there.
    EXPECT_EQ(Title(d.Button(4)), Str(160));
  });
}

TEST_F(ComposeTest, ForwardFromASentMessageKeepsTheTextAndNoReceivers) {
  Dlg dlg(&owner);
  CMessageItem m = Outgoing(u"+4917011;", u"fwd me", MESSAGE_STORED_POSITION_SENT);
  dlg.SetTargetMessageToViewDetail(m);
  dlg.SetSendDialogMode(SEND_MESSAGE_DIALOG_VIEW_SENT);
  Run<Dlg>(dlg, [&](Dlg& d) {
    // A sent message has nobody to reply to, so the first button is disabled until forwarding
    // turns it into the send button.
    EXPECT_FALSE(d.Button(1).IsWindowEnabled());
    Click(d, Dlg::IDC_SECOND);
    EXPECT_EQ(d.GetMode(), SEND_MESSAGE_DIALOG_FORWARD);
    EXPECT_EQ(Caption(d), Str(184));
    EXPECT_EQ(EditorText(d), CString(u"fwd me"));
    // The original receiver is not taken over; the user has to choose new ones.
    EXPECT_EQ(Receivers(d), CString());
    EXPECT_TRUE(d.Button(1).IsWindowEnabled());
  });
}

TEST_F(ComposeTest, ADraftOpensEditableWithItsReceiversAndSendsItselfWithKindOne) {
  Dlg dlg(&owner);
  CMessageItem m = Outgoing(u"111;222;", u"draft text", MESSAGE_STORED_POSITION_DRAFTS);
  m.SetIndex(42);
  dlg.SetTargetMessageToViewDetail(m);
  dlg.SetSendDialogMode(SEND_MESSAGE_DIALOG_EDIT_STORED);
  CMessageItem got;
  // The WPARAM is a pointer to the dialog's message. It is copied during the call so that the
  // checks after closing do not depend on how long that object lives.
  owner.answers[WM_SEND_SMS_TO_FRAME] = [&](WPARAM w, LPARAM) -> LRESULT {
    got = *reinterpret_cast<CMessageItem*>(w);
    return 0;
  };
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(Caption(d), Str(275));
    EXPECT_EQ(Receivers(d), CString(u"111;222;"));
    EXPECT_FALSE(ReadOnly(d));
    EXPECT_TRUE(d.GetReceiverPanel().IsWindowVisible());
    Click(d, Dlg::IDC_SECOND);  // rewrite
    EXPECT_EQ(EditorText(d), CString());
    // Rewriting clears only the text; the receivers and the mode stay.
    EXPECT_EQ(Receivers(d), CString(u"111;222;"));
    EXPECT_EQ(d.GetMode(), SEND_MESSAGE_DIALOG_EDIT_STORED);
    d.GetBoard().GetEditor().SetWindowText(u"new text");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  auto sent = owner.Of(WM_SEND_SMS_TO_FRAME);
  ASSERT_EQ(sent.size(), 1u);
  // lParam 1 marks a stored message being sent; a newly written one arrives with 0.
  EXPECT_EQ(sent[0].lParam, 1);
  EXPECT_EQ(got.GetIndex(), 42) << "the stored message itself, updated";
  EXPECT_EQ(CString(got.GetMainMessage()), CString(u"new text"));
  EXPECT_EQ(CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot(), 0);
}

TEST_F(ComposeTest, SendHandsOverANewOutgoingMessageAndARefusalKeepsTheDialogOpen) {
  Dlg dlg(&owner);
  dlg.SetSendDialogMode(SEND_MESSAGE_DIALOG_NEW);
  CMessageItem got;
  // Captured by reference, so changing it between clicks switches the owner from refusing to
  // accepting while the dialog is open.
  LRESULT answer = -1;
  owner.answers[WM_SEND_SMS_TO_FRAME] = [&](WPARAM w, LPARAM) -> LRESULT {
    got = *reinterpret_cast<CMessageItem*>(w);
    return answer;
  };
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    // Without a receiver the dialog shows a box and does not ask the owner, which is why three
    // clicks lead to two recorded messages.
    Click(d, IDOK);
    EXPECT_EQ(boxes.size(), 1u);
    if (!boxes.empty()) EXPECT_EQ(boxes.back(), Str(258)) << "no receiver";
    d.GetReceiverPanel().AddReceiverNumbers(u"0170-1;0170-2;");
    Click(d, IDOK);  // refused by the window: stays open, no box
    EXPECT_TRUE(d.ContinueModal());
    EXPECT_EQ(boxes.size(), 1u);
    answer = 0;
    Click(d, IDOK);  // an empty text is sent too
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(owner.Of(WM_SEND_SMS_TO_FRAME).size(), 2u);
  EXPECT_EQ(owner.Of(WM_SEND_SMS_TO_FRAME).back().lParam, 0);
  EXPECT_EQ(CString(got.GetMainMessage()), CString());
  EXPECT_EQ(CString(got.GetSendOrReceivedPhoneNumber()), CString(u"01701;01702;"));
  EXPECT_EQ(got.GetMessageType(), MESSAGE_TYPE_SENT);
  EXPECT_EQ(got.GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  EXPECT_EQ(got.GetStoragePosition(), STORAGE_POSITION_PC);
  // A message kept on the PC has no place on the SIM, and -1 stands for that.
  EXPECT_EQ(got.GetUSIMIndex(), -1);
  EXPECT_NE(got.GetSendOrReceivedTimeHigh(), 0u);
}

TEST_F(ComposeTest, WithoutTheModemNothingIsSent) {
  // The receiver is filled in below, so the missing modem is the one thing left to stop the send.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  Dlg dlg(&owner);
  Run<Dlg>(dlg, [&](Dlg& d) {
    d.GetReceiverPanel().AddReceiverNumbers(u"123;");
    Click(d, IDOK);
    EXPECT_TRUE(d.ContinueModal());
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(133));
  EXPECT_TRUE(owner.Of(WM_SEND_SMS_TO_FRAME).empty());
}

TEST_F(ComposeTest, SaveNeedsTextAndReceiversThenSelectsTheDraftsAndStaysOpen) {
  Dlg dlg(&owner);
  CMessageItem draft;
  owner.answers[WM_SAVE_ITEM] = [&](WPARAM w, LPARAM) -> LRESULT {
    draft = *reinterpret_cast<CMessageItem*>(w);
    return 0;
  };
  Run<Dlg>(dlg, [&](Dlg& d) {
    // Spaces and line breaks do not count as text. A receiver is present, so this first attempt
    // can only fail on the text.
    d.GetBoard().GetEditor().SetWindowText(u"  \r\n ");
    d.GetReceiverPanel().AddReceiverNumbers(u"123;");
    d.OnSaveMessage();
    d.GetBoard().SetMessageText(u"keep me");
    // Now the text is good and the only receiver is gone, so the second attempt fails on the
    // receivers.
    d.GetReceiverPanel().GetReceiverList().EraseListItem(0);
    d.OnSaveMessage();
    EXPECT_TRUE(owner.Of(WM_SAVE_ITEM).empty());
    d.GetReceiverPanel().AddReceiverNumbers(u"456;");
    d.OnSaveMessage();
    EXPECT_TRUE(d.ContinueModal());
    // Saving does not close the dialog, so it still holds the one-dialog flag.
    EXPECT_EQ(CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot(), 1);
  });
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], Str(256));
  EXPECT_EQ(boxes[1], Str(258));
  // The third box follows the successful save; the first two are the refusals for text and
  // receivers.
  EXPECT_EQ(boxes[2], Str(271));
  ASSERT_EQ(owner.Of(WM_SAVE_ITEM).size(), 1u);
  EXPECT_EQ(owner.Of(WM_SAVE_ITEM)[0].lParam, 0);
  ASSERT_EQ(owner.Of(WM_FOLDER_SELECT).size(), 1u);
  EXPECT_EQ(owner.Of(WM_FOLDER_SELECT)[0].wParam, 8u);
  EXPECT_EQ(draft.GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  EXPECT_EQ(CString(draft.GetMainMessage()), CString(u"keep me"));
  EXPECT_EQ(CString(draft.GetSendOrReceivedPhoneNumber()), CString(u"456;"));
}

TEST_F(ComposeTest, ASecondDialogEndsAtOnceAndACaptionTitleReplacesTheModes) {
  Dlg first(&owner);
  first.SetCaptionTitle(u"To the team");
  first.SetSendDialogMode(SEND_MESSAGE_DIALOG_FORWARD);
  int second = -1;
  Run<Dlg>(first, [&](Dlg& d) {
    EXPECT_EQ(Caption(d), CString(u"To the team"));
    Dlg other(&owner);
    // The hook runs for each modal window, so it is emptied before the nested dialog opens.
    onModal = nullptr;
    second = (int)other.DoModal();
    // The rejected dialog must not clear a flag it never took, or a third one could open beside
    // the first.
    EXPECT_EQ(CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot(), 1) << "the first one's flag stays";
    EXPECT_TRUE(d.ContinueModal());
  });
  EXPECT_EQ(second, IDCANCEL);
}

TEST_F(ComposeTest, EnforcedCloseCancels) {
  Dlg dlg(&owner);
  const int result = Run<Dlg>(dlg, [&](Dlg& d) { d.SendMessage(WM_ENFORCE_TO_CLOSE, 0, 0); });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot(), 0);
}

TEST_F(ComposeTest, ReceiverRowsTakeNewNumbersOnlyAndAtMostTwenty) {
  Dlg dlg(&owner);
  Run<Dlg>(dlg, [&](Dlg& d) {
    CSendMessageListControlContainer& panel = d.GetReceiverPanel();
    CReceiverListControl& list = panel.GetReceiverList();
    // The list has its 20 numbered rows from the start. Adding and erasing change only the number
    // in a row, never the row count.
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_EQ(list.GetItemText(0, 0), CString(u"01"));
    EXPECT_EQ(list.GetItemText(19, 0), CString(u"20"));
    EXPECT_EQ(Receivers(d), CString());
    // Three pieces come out of this text: 0170555, an empty one, and 0170555 again once its hyphen
    // rule is applied. One row is filled.
    EXPECT_TRUE(panel.AddReceiverNumbers(u"0170-555;;0170555;"));
    EXPECT_EQ(Receivers(d), CString(u"0170555;")) << "hyphens go, a listed number is skipped";
    EXPECT_EQ(Row(d, 0), CString(u" 0170555"));
    EXPECT_TRUE(panel.AddReceiverNumbers(u"222;"));
    // Row 0 becomes free while 222 stays in row 1, so the next number goes in above it.
    list.EraseListItem(0);
    EXPECT_TRUE(panel.AddReceiverNumbers(u"333;"));
    EXPECT_EQ(Row(d, 0), CString(u" 333")) << "a cleared row is the first free one";

    // The picker hands 25 numbers: rows fill up, 400 is shown and the picker stays.
    CStringList picked;
    // Two rows are taken by 333 and 222, which leaves 18 for the numbers 9000 to 9024; the last
    // seven find no room.
    for (int i = 0; i < 25; ++i) {
      CString n;
      n.Format(u"9%03d", i);
      picked.AddTail(n);
    }
    EXPECT_EQ(d.OnFillReceiverNumbers(0, (LPARAM)&picked), 1);
    CString many;
    many.Format(Str(400), 20);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), many);
    EXPECT_EQ(list.GetItemText(19, 1).IsEmpty(), false);
    EXPECT_EQ(list.GetItemCount(), 20);
    CStringList again;
    again.AddTail(u"333");
    // The list is full here, yet the answer is 0: a number already listed needs no row.
    EXPECT_EQ(d.OnFillReceiverNumbers(0, (LPARAM)&again), 0) << "a known number is no overflow";
  });
}

TEST_F(ComposeTest, ContactsFromThePhoneBookGiveTheirFirstNumber) {
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CPhoneBookItem a, b, c;
  a.SetName(u"Anna");
  a.SetCellPhoneNumber(u"0170-1");
  // The fax number is used only when there is no cell number, so Anna's 999 must not appear while
  // Bert's 0301 does. Cleo has no number and adds no row.
  a.SetFaxNumber(u"999");
  b.SetName(u"Bert");
  b.SetFaxNumber(u"0301");
  c.SetName(u"Cleo");
  contacts.AddTail(a);
  contacts.AddTail(b);
  contacts.AddTail(c);
  Dlg dlg(&owner);
  dlg.SetSendDialogMode(SEND_MESSAGE_DIALOG_TO_CONTACTS);
  dlg.SetSelectPhoneBookSetToReceiverList(&contacts);
  // A null list leaves the earlier contacts in place.
  dlg.SetSelectPhoneBookSetToReceiverList(nullptr);
  Run<Dlg>(dlg, [&](Dlg& d) { EXPECT_EQ(Receivers(d), CString(u"01701;0301;")); });
}

}  // namespace

namespace {

// Timer 4 gives the editor the focus half a second after opening, with the
// caret after the text, only where the text is to be written.
using dlgtest::ComposeTest;

TEST_F(ComposeTest, TheEditorTakesTheFocusOnlyWhereTextIsWritten) {
  for (auto [mode, focused] : {std::pair{SEND_MESSAGE_DIALOG_FORWARD, true}, std::pair{SEND_MESSAGE_DIALOG_VIEW_RECEIVED, false}}) {
    SCOPED_TRACE(mode);
    CSendMessageDialog dlg(&owner);
    CMessageItem m = Received(u"1", u"abc");
    dlg.SetTargetMessageToViewDetail(m);
    dlg.SetSendDialogMode(mode);
    Run<CSendMessageDialog>(dlg, [&](CSendMessageDialog& d) {
      // Moves the focus away first, so finding it in the editor later proves that the timer put it
      // there.
      d.GetDlgItem(IDCANCEL)->SetFocus();
      // 600 ms is past the half-second timer, in the mode where nothing should happen as well.
      PumpFor(600);
      EXPECT_EQ(::GetFocus() == d.GetBoard().GetEditor().GetSafeHwnd(), focused);
      if (focused) {
        int a = 0, b = 0;
        d.GetBoard().GetEditor().GetSel(a, b);
        // Equal start and end mean a bare caret with nothing selected; 3 is just behind "abc".
        EXPECT_EQ(a, 3);
        EXPECT_EQ(b, 3);
      }
    });
  }
}

}  // namespace

namespace {

// The phone-book button opens the contact picker beside the dialog; what it
// hands over fills the rows, and a full list keeps the picker open.
TEST_F(ComposeTest, ThePhoneBookButtonOpensThePickerBesideTheDialog) {
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CPhoneBookItem a;
  a.SetName(u"Anna");
  a.SetCellPhoneNumber(u"0170111");
  contacts.AddTail(a);
  CSendMessageDialog dlg(&owner);
  dlg.SetPhoneBookItemListPointer(&contacts);
  CRect dialogRect, pickerRect;
  LRESULT full = -1, fits = -1;
  CString numbers;
  // Runs twice, nested: first for the compose dialog, then for the picker that its click opens.
  onModal = [&](HWND h) {
    // The permanent map returns the object that owns the window, not a temporary wrapper, so the
    // pointer comparison and the dynamic_cast work.
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w == &dlg) {
      PumpFor(150);
      dlg.GetWindowRect(&dialogRect);
      Click(dlg.GetReceiverPanel(), CSendMessageListControlContainer::IDC_PHONEBOOK_BUTTON);
      // The click returns once the picker has closed, so the numbers it handed over are already in
      // the rows.
      numbers = Receivers(dlg);
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    } else if (auto* picker = dynamic_cast<CPBSelectDlg*>(w)) {
      picker->GetWindowRect(&pickerRect);
      CStringList many;
      // 21 numbers, 500 to 520, for 20 rows: just one too many.
      for (int i = 0; i < 21; ++i) {
        CString n;
        n.Format(u"5%02d", i);
        many.AddTail(n);
      }
      CList<CPhoneBookItem, CPhoneBookItem&> none;
      full = dlg.SendMessage(WM_FILL_RECEIVER_NUMBER, (WPARAM)&none, (LPARAM)&many);
      // 500 is already listed, so it is accepted even though the list is full.
      CStringList one;
      one.AddTail(u"500");
      fits = dlg.SendMessage(WM_FILL_RECEIVER_NUMBER, (WPARAM)&none, (LPARAM)&one);
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    }
  };
  dlg.DoModal();
  onModal = nullptr;
  // 257 is the dialog's width of 252 plus a gap of 5.
  EXPECT_EQ(pickerRect.TopLeft(), CPoint(dialogRect.left + 257, dialogRect.top + 20));
  EXPECT_EQ(full, 1) << "the list ran full: the picker stays";
  EXPECT_EQ(fits, 0);
  EXPECT_TRUE(numbers.Left(4) == u"500;");
  CString many;
  many.Format(Str(400), 20);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], many);
}

}  // namespace
