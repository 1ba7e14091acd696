// What the PIN, PUK and network-lock dialog tests share: the dialog fixture
// with the owner as the application's main window, the modem simulator on
// the AT port, the process log captured, and a way to drive a modal dialog.
#pragma once

#include <ATConnectionAdapter.h>
#include <ModemSimHarness.h>

#include <functional>
#include <memory>
#include <string>

#include "DialogFixture.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

namespace dlgtest {

class PinDialogTest : public DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the simulator and opens its port; false (with the reason) when it cannot.
  bool StartModem(std::string* why);
  bool Sim(const std::string& command) { return sim && sim->Ok(command); }
  std::string SimGet(const std::string& command) { return sim ? sim->Control(command) : std::string(); }
  std::vector<std::string> SimSent();

  // Runs the dialog modally with script driving it once it shows; a dialog
  // the script leaves open is cancelled. The dialog's result.
  template <class D>
  int Run(D& dlg, const std::function<void(D&)>& script) {
    onModal = [&](HWND h) {
      auto* shown = dynamic_cast<D*>(CWnd::FromHandlePermanent(h));
      if (!shown) return;  // a box or a nested dialog
      script(*shown);
      if (::IsWindow(h) && shown->ContinueModal()) ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    };
    const int result = (int)dlg.DoModal();
    onModal = nullptr;
    return result;
  }

  static CString Label(CWnd& dlg, int id);
  static CString Caption(CWnd& dlg, int id);
  static CString Fmt(UINT id, int n);
  static CString Str(UINT id);
  static int Height(CWnd& wnd);
  static int PinUseStatus();
  static void SetPinUseStatus(int n);
  bool LogHolds(const CString& text) const;

  std::unique_ptr<tavtest::ModemSimHarness> sim;
  ATConnectionAdapter at;
  std::vector<CString> log;
};

}  // namespace dlgtest
