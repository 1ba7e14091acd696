// The engineering dialogs against the modem simulator through the connection
// facade: the query buttons show the modem's own versions, IMEI and
// calibration date; the engineering mode's reports reach the second dialog
// and closing it switches the mode off first.
#include <gtest/gtest.h>

#include "DebugDialog.h"
#include "MessageTable.h"
#include "ModemSimHarness.h"
#include "RoutelayAdapter.h"
#include "support/DialogFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using dlgtest::DialogTest;

// Runs the engineering dialogs through a real RoutelayAdapter connected to a simulated modem. A
// button click becomes an AT command, and the simulator's answer comes back into the dialog's text
// box. Unrequested reports travel the other way, from the facade to the owner window, whose answer
// passes them to the dialog. The simulator's command history shows what was really sent and
// whether it came before the closing note.
class EngineeringSim : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    sim = std::make_unique<tavtest::ModemSimHarness>();
    ASSERT_TRUE(sim->Started()) << sim->error();
    facade = std::make_unique<RoutelayAdapter>();
    facade->SetTargetWnd(&owner);
    std::u16string path(sim->DevicePath().begin(), sim->DevicePath().end());
    ASSERT_EQ(facade->ConnectATPort(path.c_str()), 1);
    CString response;
    // Turns command echo off, so that answers do not begin with the command itself.
    ASSERT_EQ(facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT), error_S_OK);
    // Forgets the commands of the setup, so Received finds only what the test caused.
    ASSERT_TRUE(sim->Ok("history clear"));
  }
  void TearDown() override {
    // The facade is still null if SetUp stopped early. It disconnects while the simulator is still
    // running.
    if (facade) facade->DisconnectATPort(1);
    sim.reset();
    facade.reset();
    DialogTest::TearDown();
  }
  bool Received(const std::string& line) {
    for (const std::string& l : sim->History())
      if (l == line) return true;
    return false;
  }
  std::unique_ptr<tavtest::ModemSimHarness> sim;
  std::unique_ptr<RoutelayAdapter> facade;
};

TEST_F(EngineeringSim, QueryButtonsShowTheModemsAnswers) {
  auto* d = new CDebugDialog(&owner);
  ASSERT_TRUE(d->Create(CDebugDialog::IDD, &owner));
  struct Case {
    int button;
    const char16_t* shown;
  } cases[] = {{CDebugDialog::kSwVersion, u"P5_FW_1.0.3"},
               {CDebugDialog::kHwVersion, u"Pelta5 HW 2.0"},
               {CDebugDialog::kImei, u"356938035643809"},
               {CDebugDialog::kCalibration, u"2026-01-15"}};
  for (const Case& c : cases) {
    // Emptied first, so that the previous answer cannot pass for this one.
    SetText(*d, CDebugDialog::kOutput, u"");
    Click(*d, c.button);
    EXPECT_EQ(TextOf(*d, CDebugDialog::kOutput), CString(c.shown)) << c.button;
  }
  d->DestroyWindow();
}

TEST_F(EngineeringSim, ReportsOfTheEngineeringModeReachTheDialogAndClosingSwitchesItOff) {
  auto* se = new CDebugDialogSe(&owner);
  ASSERT_TRUE(se->Create(CDebugDialogSe::IDD, &owner));
  // As the main frame does: the AT layer's reports go into the dialog.
  owner.answers[WM_AT_TENGMODE_REPORT] = [&](WPARAM w, LPARAM) {
    se->ShowTengMode(*reinterpret_cast<CString*>(w));
    return LRESULT(0);
  };
  std::vector<std::string> order;
  owner.answers[WM_DEBUG_DIALOG_CLOSED] = [&](WPARAM w, LPARAM) {
    // The history is read at the moment the note arrives, which is what proves the order.
    order.push_back(Received("AT*TENGMODE=0,0") ? "off, then closed" : "closed with the mode on");
    return LRESULT(0);
  };
  Click(*se, CDebugDialogSe::kModeButton);
  EXPECT_TRUE(Received("AT*TENGMODE=1,1"));
  ASSERT_TRUE(sim->Ok("tengmode"));
  bool shown = false;
  DWORD start = ::GetTickCount();
  // Reports arrive asynchronously, so messages are pumped for up to five seconds. The unsigned
  // subtraction stays right when the tick count wraps.
  while (!shown && ::GetTickCount() - start < 5000) {
    PumpFor(50);
    if (facade) facade->PeekAndPump();
    shown = TextOf(*se, CDebugDialogSe::kReportEdit).Find(u"*TENGMODE:") >= 0;
  }
  EXPECT_TRUE(shown) << "the engineering report reached the dialog";
  EXPECT_GE(TextOf(*se, CDebugDialogSe::kReportEdit).Find(u"TENGMODE: END"), 0);
  // The answer uses se, which must not be reached by a late report once the dialog has closed.
  owner.answers.erase(WM_AT_TENGMODE_REPORT);
  se->SendMessage(WM_COMMAND, IDCANCEL);
  Pump();
  EXPECT_EQ(order, std::vector<std::string>{"off, then closed"});
}

}  // namespace
