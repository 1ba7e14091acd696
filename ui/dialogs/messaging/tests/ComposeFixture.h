// What the compose dialog tests share: the dialog fixture with the modem
// marked connected, modal runs driven by a script, and the texts of the
// dialog's buttons, caption and rows.
#pragma once

#include <functional>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "SendMessageDialog.h"
#include "support/DialogFixture.h"

namespace dlgtest {

class ComposeTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CommonFlagAdapter().SetModemIsConnectedOrNot(1);
    CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(0);
  }
  void TearDown() override {
    CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(0);
    CommonFlagAdapter().SetModemIsConnectedOrNot(0);
    DialogTest::TearDown();
  }

  // Runs a dialog of type D modally; the script runs once it shows (after
  // its one-shot timers when settle is set). A dialog still open after the
  // script is cancelled. The dialog's result.
  template <class D>
  int Run(D& dlg, const std::function<void(D&)>& script, bool settle = true) {
    onModal = [&, settle](HWND h) {
      auto* shown = dynamic_cast<D*>(CWnd::FromHandlePermanent(h));
      if (!shown || shown != &dlg) return;
      if (settle) PumpFor(150);
      script(*shown);
      if (::IsWindow(h) && shown->ContinueModal()) ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    };
    const int result = (int)dlg.DoModal();
    onModal = nullptr;
    return result;
  }

  static CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
  static CString Title(CHoverButtonString& b) {
    CString s;
    b.GetMainTitle(s);
    return s;
  }
  static CString Caption(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  static CString Row(CSendMessageDialog& d, int row) {
    return d.GetReceiverPanel().GetReceiverList().GetItemText(row, 1);
  }
  static CString Receivers(CSendMessageDialog& d) {
    CString s;
    d.GetReceiverPanel().GetReceiverList().GetAllReceiverNumbers(s);
    return s;
  }
  static CString EditorText(CSendMessageDialog& d) {
    CString s;
    d.GetBoard().GetEditor().GetWindowText(s);
    return s;
  }
  static bool ReadOnly(CSendMessageDialog& d) { return (d.GetBoard().GetEditor().GetStyle() & ES_READONLY) != 0; }

  static CMessageItem Received(const CString& number, const CString& text) {
    CMessageItem m;
    m.SetMessageType(MESSAGE_TYPE_RECEIVED);
    m.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
    m.SetSendOrReceivedPhoneNumber(number);
    m.SetMainMessage(text);
    return m;
  }
  static CMessageItem Outgoing(const CString& numbers, const CString& text, _MESSAGE_STORED_POSITION folder) {
    CMessageItem m;
    m.SetMessageType(MESSAGE_TYPE_SENT);
    m.SetMessageStoredPosition(folder);
    m.SetSendOrReceivedPhoneNumber(numbers);
    m.SetMainMessage(text);
    return m;
  }
};

}  // namespace dlgtest
