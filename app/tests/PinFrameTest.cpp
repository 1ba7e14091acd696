// The main frame's SIM codes in AT mode against the modem simulator: the PIN
// check of the pre-start with the real PIN, PUK and network-lock dialogs, the
// PIN dialog for the settings window (PIN use on and off, PIN change, PUK),
// its parent, the meanings of Cancel, and the release of a frozen network
// lock with the master key.
#include "DebugDialog.h"
#include "PinFrameSupport.h"
#include "QVStatusLog.h"

CQVStatusLog g_StatusLog;

namespace {

using namespace pinframetest;

TEST(PinLockCode, ReadFromTheAnswerInItsOrder) {
  const struct {
    bool answered;
    LPCTSTR text;
    int code;
  } cases[] = {
      {true, u"\r\n+CPIN: READY\r\n\r\nOK\r\n", PIN_LOCK_READY},
      {true, u"+CPIN: SIM PIN\r\nOK", PIN_LOCK_SIM_PIN},
      {true, u"+CPIN: SIM PUK\r\nOK", PIN_LOCK_SIM_PUK},
      // Holds "SIM PIN" too: the modem's own lock wins.
      {true, u"+CPIN: PH-SIM PIN\r\nOK", PIN_LOCK_PH_SIM},
      // Holds "PH-NET" too.
      {true, u"+CPIN: PH-NETSUB PIN\r\nOK", PIN_LOCK_PH_NETSUB},
      {true, u"+CPIN: PH-NET PIN\r\nOK", PIN_LOCK_PH_NET},
      {true, u"+CPIN: PH-SP PIN\r\nOK", PIN_LOCK_PH_SP},
      {true, u"+CPIN: PH-CORP PIN\r\nOK", PIN_LOCK_PH_CORP},
      {true, u"+CPIN: SIM PIN2\r\nOK", PIN_LOCK_SIM_PIN},
      {true, u"OK", PIN_LOCK_READY},
      {false, u"+CME ERROR: SIM failure", PIN_LOCK_FAILED},
      {false, u"", PIN_LOCK_FAILED},
  };
  for (const auto& c : cases) EXPECT_EQ(PinLockCodeOf(c.answered, c.text), c.code) << CStringA(c.text).GetString();
}

TEST(MasterKey, OnlyDigitsGoIntoTheCommand) {
  for (LPCTSTR ok : {u"87654321", u"0", u"1234567890123456"}) EXPECT_TRUE(IsMasterKeyAcceptable(ok));
  for (LPCTSTR bad : {u"", u"1234\"", u"12\r34", u"12,34", u"1234 ", u"abcd", u"\"\r\nAT+CFUN=0\r"})
    EXPECT_FALSE(IsMasterKeyAcceptable(bad)) << CStringA(bad).GetString();
}

TEST_F(PinFrame, WrongThenRightPinAtStartGoesOnWithoutTheLockQuery) {
  ASSERT_TRUE(Sim("sim state pin"));
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_ENTER_PIN);
    EXPECT_EQ(d.GetPinLockState(), 1);
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(594, 3));
    EnterCode(d, u"0000");
    ASSERT_TRUE(d.ContinueModal());
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(545, 2));
    EnterCode(d, u"1234");
  });
  EXPECT_FALSE(pin->PinCheck(asked)) << "the pre-start goes on at its next try";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(boxes, std::vector<CString>{Str(547)});
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(facade->GetPinStatus(), 2);
  EXPECT_EQ(SimGet("get sim"), "OK READY");
  EXPECT_EQ(host.forcedClose + host.closes, 0);

  // The retry finds the SIM ready and goes on at once.
  ASSERT_TRUE(Sim("history clear"));
  EXPECT_TRUE(pin->PinCheck(asked));
  EXPECT_FALSE(SentHolds("CLCK")) << "the PIN was asked at start: no lock query";
  EXPECT_EQ(shown, 1);
  NoCodeLogged({u"0000", u"1234"});
}

TEST_F(PinFrame, ReadySimTellsPinUseThroughTheLockQuery) {
  const struct {
    const char* state;
    int pinUse, pinStatus;
  } cases[] = {{"sim state ready", 1, 2}, {"sim state unlocked", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(Sim(c.state));
    SetPinUseStatus(2);
    EXPECT_TRUE(pin->PinCheck(asked));
    EXPECT_EQ(PinUseStatus(), c.pinUse);
    EXPECT_EQ(facade->GetPinStatus(), c.pinStatus);
  }
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(SentHolds("AT+CLCK=\"SC\",2"));
}

TEST_F(PinFrame, CancelOfThePinAtStartEndsTheProgramButNotInTheSettingsWindow) {
  ASSERT_TRUE(Sim("sim state pin"));
  OnDialog<PinDlg>([](PinDlg&) {});
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(host.forcedClose, 1);
  EXPECT_EQ(host.closes, 1);
  EXPECT_EQ(host.stopped, (std::vector<UINT>{22786, 22785, 22792}));

  host.forcedClose = host.closes = 0;
  host.stopped.clear();
  ShowSettingsWindow();
  CWnd* parent = nullptr;
  OnDialog<PinDlg>([&](PinDlg& d) { parent = d.GetParentWnd(); });
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(parent, &settingsWnd) << "the dialog opens on the visible settings window";
  EXPECT_EQ(host.forcedClose + host.closes, 0);
  EXPECT_EQ(host.stopped.size(), 3u);

  // Hidden again: the frame is the parent once more.
  settingsWnd.ShowWindow(SW_HIDE);
  OnDialog<PinDlg>([&](PinDlg& d) { parent = d.GetParentWnd(); });
  pin->PinCheck(asked);
  EXPECT_EQ(parent, &frame);
  EXPECT_EQ(host.closes, 1);
}

TEST_F(PinFrame, ThreeWrongPinsAtStartLeadToThePukAndANewPin) {
  ASSERT_TRUE(Sim("sim state pin"));
  OnDialog<PinDlg>([&](PinDlg& d) {
    for (int i = 0; i < 3; ++i) EnterCode(d, u"0000");
    ASSERT_TRUE(d.ContinueModal());
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_PUK);
    EXPECT_EQ(Label(d, PinDlg::kText), Str(679));
    EnterThree(d, u"12345678", u"4321");
  });
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(SimGet("get pin"), "OK 4321");
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_TRUE(pin->PinCheck(asked));
  NoCodeLogged({u"12345678", u"4321"});
}

TEST_F(PinFrame, APukAskedAtStartIsEnteredOrItsCancelLeavesTheClosingToTheDialog) {
  ASSERT_TRUE(Sim("sim state puk"));
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_PUK);
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(575, 10));
  });
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(host.forcedClose, 1);
  EXPECT_EQ(host.closes, 0) << "the frame does not close: the dialog does";
  EXPECT_EQ(frame.Of(WM_SET_FORCED_CLOSE).size(), 1u);
  PumpFor(20);
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_EQ(host.stopped.size(), 3u);

  SetPinUseStatus(0);
  OnDialog<PinDlg>([&](PinDlg& d) {
    EnterThree(d, u"11111111", u"5555");
    ASSERT_TRUE(d.ContinueModal());
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(575, 9));
    EnterThree(d, u"12345678", u"5555");
  });
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(SimGet("get pin"), "OK 5555");
}

TEST_F(PinFrame, ABlockedSimOrNoSimStopsThePreStartWithoutADialog) {
  ASSERT_TRUE(Sim("sim state blocked"));
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_TRUE(LogHolds(u"[PIN][ERROR] Get Pin state failed."));
  EXPECT_EQ(host.noSim, 0);
  ASSERT_TRUE(Sim("sim state absent"));
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(host.noSim, 1);
  EXPECT_EQ(facade->IsTheUSIMInserted(), 0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(host.forcedClose + host.closes, 0);
  facade->SetUSIMIsInsertedOrNot(1);
}

TEST_F(PinFrame, PinUseTurnedOnAndOffFromTheSettings) {
  ASSERT_TRUE(Sim("sim state unlocked"));
  facade->SetModemIsConnectedOrNot(1);
  SetPinUseStatus(0);
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_USE_SETTING);
    EXPECT_EQ(d.GetPinLockState(), 0);
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(542, 3));
    EnterCode(d, u"1111");
    ASSERT_TRUE(d.ContinueModal());
    EnterCode(d, u"1234");
  });
  EXPECT_EQ(pin->OnShowPinUseDialog(), 1);
  EXPECT_EQ(boxes, (std::vector<CString>{Str(547), Str(546)}));
  EXPECT_EQ(SimGet("get pin-lock"), "OK 1");
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(facade->GetPinRetries(), 3);

  boxes.clear();
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinLockState(), 1);
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(567, 3));
    EnterCode(d, u"1234");
  });
  EXPECT_EQ(pin->OnShowPinUseDialog(), 1);
  EXPECT_EQ(boxes, std::vector<CString>{Str(568)});
  EXPECT_EQ(SimGet("get pin-lock"), "OK 0");
  EXPECT_EQ(PinUseStatus(), 0);

  // A blocked PIN opens the PUK.
  SetPinUseStatus(2);
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_PUK);
    EXPECT_EQ(Label(d, PinDlg::kText), Str(679));
  });
  pin->OnShowPinUseDialog();
  EXPECT_EQ(shown, 3);
  NoCodeLogged({u"1111", u"1234"});
}

TEST_F(PinFrame, AnAttemptCountTheModemDoesNotGiveShowsTheLastOneKnown) {
  ASSERT_TRUE(Sim("sim state unlocked"));
  facade->SetModemIsConnectedOrNot(1);
  facade->SetPinRetries(2);
  ASSERT_TRUE(Sim("answer AT%PINNUM? => ERROR"));
  std::vector<CString> texts;
  OnDialog<PinDlg>([&](PinDlg& d) { texts.push_back(Label(d, PinDlg::kText)); });
  pin->OnShowPinUseDialog();
  pin->OnShowPinChangeDialog();
  EXPECT_EQ(texts, (std::vector<CString>{Fmt(542, 2), Fmt(572, 2)}));
}

TEST_F(PinFrame, PinChangedFromTheSettingsAfterAWrongCurrentPin) {
  ASSERT_TRUE(Sim("sim state ready"));
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_CHANGE_PIN);
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(572, 3));
    EnterThree(d, u"9999", u"2468");
    ASSERT_TRUE(d.ContinueModal());
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(545, 2));
    EnterThree(d, u"1234", u"2468");
  });
  EXPECT_EQ(pin->OnShowPinChangeDialog(), 0);
  EXPECT_EQ(boxes, (std::vector<CString>{Str(547), Str(574)}));
  EXPECT_EQ(SimGet("get pin"), "OK 2468");
  NoCodeLogged({u"9999", u"2468", u"1234"});
}

TEST_F(PinFrame, WithoutTheModemTheSettingsGetOnlyTheBox) {
  facade->SetModemIsConnectedOrNot(0);
  EXPECT_EQ(pin->OnShowPinUseDialog(), 1);
  host.facade->SetModemIsConnectedOrNot(1);
  ASSERT_TRUE(sim->Ok("unplug"));
  EXPECT_EQ(pin->OnShowPinChangeDialog(), 0);
  EXPECT_EQ(boxes, (std::vector<CString>{Str(548), Str(548)}));
  EXPECT_EQ(shown, 0);
}

TEST_F(PinFrame, ASecondRequestWhileTheDialogIsOpenIsOnlyLogged) {
  ASSERT_TRUE(Sim("sim state unlocked"));
  facade->SetModemIsConnectedOrNot(1);
  bool open = false;
  OnDialog<PinDlg>([&](PinDlg&) {
    open = pin->IsPinDialogOpen();
    EXPECT_EQ(pin->OnShowPinChangeDialog(), 0);
    EXPECT_EQ(pin->OnShowPinUseDialog(), 1);
    int flag = 0;
    EXPECT_TRUE(pin->PinCheck(flag)) << "a ready SIM needs no dialog";
  });
  pin->OnShowPinUseDialog();
  EXPECT_TRUE(open);
  EXPECT_EQ(shown, 1);
  int warnings = 0;
  for (const CString& line : log)
    if (line.Find(u"Pin setting dialog is already loaded File : ") >= 0 && line.Find(u"MainFrmPin.cpp") >= 0) ++warnings;
  EXPECT_EQ(warnings, 2);
  EXPECT_FALSE(pin->IsPinDialogOpen());
}

TEST_F(PinFrame, EveryLockKindAtStartIsReleasedWithItsCodeAfterAWrongOne) {
  const struct {
    int kind;
    const char* facility;
    LPCTSTR code;
  } kinds[] = {{8, "PS", u"00000000"},
               {9, "PN", u"11111111"},
               {10, "PU", u"22222222"},
               {11, "PP", u"33333333"},
               {12, "PC", u"44444444"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.facility);
    ASSERT_TRUE(Sim(std::string("sim perso ") + k.facility + " on"));
    ASSERT_TRUE(Sim("sim state unlocked"));
    OnDialog<LockDlg>([&](LockDlg& d) {
      EXPECT_EQ(d.GetLockMode(), k.kind);
      EXPECT_EQ(Label(d, LockDlg::kAttempts), Fmt(695, 5));
      SetText(d, LockDlg::kCode, u"99999999");
      Click(d, IDOK);
      ASSERT_TRUE(d.ContinueModal());
      EXPECT_EQ(Label(d, LockDlg::kMessage), CString(u"Incorrect unlock key."));
      EXPECT_EQ(Label(d, LockDlg::kAttempts), Fmt(695, 4));
      SetText(d, LockDlg::kCode, k.code);
      Click(d, IDOK);
    });
    EXPECT_FALSE(pin->PinCheck(asked));
    EXPECT_EQ(host.forcedClose + host.closes, 0);
    EXPECT_TRUE(pin->PinCheck(asked)) << "the next try finds the modem unlocked";
  }
  EXPECT_EQ(shown, 5);
  NoCodeLogged({u"99999999", u"00000000", u"44444444"});

  // Cancel of a lock entry at start ends the program.
  ASSERT_TRUE(Sim("sim perso PN on"));
  OnDialog<LockDlg>([](LockDlg&) {});
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(host.forcedClose, 1);
  EXPECT_EQ(host.closes, 1);
  EXPECT_EQ(host.stopped.size(), 3u);
}

TEST_F(PinFrame, AFrozenLockIsReleasedWithTheMasterKeyAndTheRemovalFlagEndsWithIt) {
  ASSERT_TRUE(Sim("port-cycle 150"));
  ASSERT_TRUE(Sim("sim perso PN on"));
  ASSERT_TRUE(Sim("sim state unlocked"));
  OnDialog<LockDlg>([&](LockDlg& d) {
    // The wrong code was the last one allowed.
    ASSERT_TRUE(Sim("answer once AT%ILOCKNUM=\"PN\",2 => %ILOCKNUM: 0 | OK"));
    SetText(d, LockDlg::kCode, u"99999999");
    Click(d, IDOK);
    ASSERT_EQ(d.IsInputBlocked(), 1);
    Type(d, u"*357*#");
    SetText(d, LockDlg::kCode, u"87654321");
    Click(d, IDOK);
  });
  host.releaseFlagInPauses.clear();
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(host.releaseFlagInPauses, (std::vector<int>{1, 1})) << "set through both waits of the release";
  EXPECT_EQ(boxes, std::vector<CString>{CString(u"MCK key is correct...")});
  EXPECT_EQ(pin->IsLockReleaseActive(), 0) << "a later port removal is judged by its name again";
  std::vector<std::string> release;
  for (const std::string& line : SimSent())
    if (line.find("MODE") != std::string::npos || line.find("ILOCKERASE") != std::string::npos) release.push_back(line);
  EXPECT_EQ(release, (std::vector<std::string>{"AT%MODE=2", "AT%ILOCKERASE=\"87654321\"", "AT%MODE=0"}));
  EXPECT_EQ(SimGet("get sim"), "OK READY") << "the lock is gone";
  // The dialog ends as Cancel after a master key: the start does not go on.
  EXPECT_EQ(host.closes, 1);
  NoCodeLogged({u"87654321", u"99999999"});

  // A second release in the run: no mode switch before it; a wrong key is told.
  ASSERT_TRUE(facade->ConnectATPort(ATConnectionAdapter::GetTargetPortSymbolicLinkName()));
  ASSERT_TRUE(Sim("history clear"));
  boxes.clear();
  OnDialog<LockDlg>([&](LockDlg& d) {
    Type(d, u"*357*#");
    SetText(d, LockDlg::kCode, u"11112222");
    Click(d, IDOK);
  });
  EXPECT_EQ(pin->OnFrozenNetworkLock(), 0);
  EXPECT_EQ(boxes, std::vector<CString>{CString(u"MCK key is wrong.")});
  EXPECT_FALSE(SentHolds("MODE=2"));
  EXPECT_TRUE(SentHolds("MODE=0"));
}

TEST_F(PinFrame, AMasterKeyWithOtherThanDigitsNeverReachesTheModem) {
  for (LPCTSTR key : {u"1234\"\r\nAT+CFUN=0\r", u"12,34", u""}) {
    CString k(key);
    EXPECT_EQ(pin->OnNetworkLockRelease(&k), 1);
  }
  EXPECT_EQ(pin->OnNetworkLockRelease(nullptr), 1);
  EXPECT_FALSE(SentHolds("ILOCKERASE"));
  EXPECT_FALSE(SentHolds("MODE"));
  EXPECT_FALSE(SentHolds("CFUN"));
  EXPECT_EQ(pin->IsLockReleaseActive(), 0);
}

TEST_F(PinFrame, TheLockDialogIsClosedFromOutsideByItsHandleWhateverItsTitle) {
  // The frozen dialog keeps its template's title, not "Network Lock".
  int closed = 0;
  OnDialog<LockDlg>([&](LockDlg& d) {
    EXPECT_EQ(d.GetLockMode(), LockDlg::kLockFreeze);
    EXPECT_EQ(d.IsInputBlocked(), 1);
    EXPECT_EQ(::FindWindowW(nullptr, u"Network Lock"), nullptr);
    pin->CloseNetworkLockDialog();
    closed = !d.ContinueModal();
  });
  EXPECT_EQ(pin->OnFrozenNetworkLock(), 0);
  EXPECT_EQ(closed, 1);
  pin->CloseNetworkLockDialog();  // none showing: nothing happens
}

TEST_F(PinFrame, TheHiddenVersionDialogShowsTheModemsVersions) {
  facade->SetCurrentSWVersion(u"SW-1.2.3");
  facade->SetCurrentHWVersion(u"HW-B");
  std::vector<CString> lines;
  OnDialog<CHiddenFtaVerDlg>([&](CHiddenFtaVerDlg& d) {
    for (int i = 0; i < CHiddenFtaVerDlg::kLines; ++i) lines.push_back(d.LineText(i));
  });
  EXPECT_EQ(pin->OnHiddenVersion(0), 0);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[3].Find(u"SW-1.2.3"), -1);
  EXPECT_NE(lines[4].Find(u"HW-B"), -1);
}

}  // namespace
