// The message box run modally on the template of Resource.dll.
#include "MessageBoxDialog.h"

#include "GlobalFunction.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ShippedResources.h"
#include "TestRoot.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class BoxApp : public CWinApp {
 public:
  BoxApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
  void WinHelp(DWORD_PTR data, UINT) override { helps.push_back(data); }
  std::vector<DWORD_PTR> helps;
};

class ModalBox : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin_.Load());
    CBaseDialog::SetFadeSleep([](DWORD) {});
  }
  void TearDown() override {
    CBaseDialog::SetFadeSleep(nullptr);
    tav::SetModalDialogHook(nullptr);
    skin_.Unload();
  }
  BoxApp app_;
  tavtest::ShippedResources skin_;
};

bool Shown(HWND d, int id) {
  HWND b = GetDlgItem(d, id);
  return b && IsWindowVisible(b);
}

TEST_F(ModalBox, ClosingAnswersByTypeAndOnlyListedButtonsShow) {
  struct Case {
    UINT style;
    int answer;
  } cases[] = {{MB_YESNO, IDNO}, {MB_OKCANCEL, IDCANCEL}, {MB_OK, IDOK}};
  for (const Case& c : cases) {
    bool yesShown = false, okShown = false;
    tav::SetModalDialogHook([&](HWND d) {
      yesShown = Shown(d, IDYES);
      okShown = Shown(d, IDOK);
      PostMessageW(d, WM_CLOSE, 0, 0);
    });
    CMessageBoxDialog box(nullptr, CString(_T("Disconnect?")), CString(), c.style | MB_NOSOUND, 7);
    EXPECT_EQ(box.DoModal(), c.answer) << c.style;
    EXPECT_EQ(yesShown, c.style == MB_YESNO);
    EXPECT_EQ(okShown, c.style != MB_YESNO);
  }
}

TEST_F(ModalBox, AButtonCommandEndsTheBoxAndATickedBoxIsRemembered) {
  const UINT style = MB_YESNOCANCEL | MB_DONOTASKAGAIN | MB_NOSOUND;
  bool checkShownUnticked = false;
  tav::SetModalDialogHook([&](HWND d) {
    HWND check = GetDlgItem(d, IDC_MSGBOX_CHECKBOX);
    checkShownUnticked = check && SendMessageW(check, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
    PostMessageW(d, WM_COMMAND, IDNO, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Save the draft?")), CString(), style, 0);
  EXPECT_EQ(box.DoModal(), IDNO);
  EXPECT_TRUE(checkShownUnticked);
  EXPECT_EQ(box.GetStoredAnswer(), -1);

  // Ticked, the answer is kept and the next box is answered without showing.
  tav::SetModalDialogHook([&](HWND d) {
    SendMessageW(GetDlgItem(d, IDC_MSGBOX_CHECKBOX), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageW(d, WM_COMMAND, IDYES, 0);
  });
  EXPECT_EQ(box.DoModal(), IDYES);
  bool shown = false;
  tav::SetModalDialogHook([&](HWND d) {
    shown = true;
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  CMessageBoxDialog again(nullptr, CString(_T("Save the draft?")), CString(), style, 0);
  EXPECT_EQ(again.DoModal(), IDYES);
  EXPECT_FALSE(shown);
}

TEST_F(ModalBox, ButtonsSitInOneCentredRowInsideTheBox) {
  RECT client{}, yes{}, no{}, cancel{};
  int y6 = 0;
  tav::SetModalDialogHook([&](HWND d) {
    GetClientRect(d, &client);
    RECT units{0, 0, 1000, 1000};
    MapDialogRect(d, &units);
    y6 = 6 * units.bottom / 1000;
    GetWindowRect(GetDlgItem(d, IDYES), &yes);
    GetWindowRect(GetDlgItem(d, IDNO), &no);
    GetWindowRect(GetDlgItem(d, IDCANCEL), &cancel);
    POINT o{0, 0};
    ClientToScreen(d, &o);
    for (RECT* r : {&yes, &no, &cancel}) OffsetRect(r, -o.x, -o.y);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Delete all messages?")), CString(),
                        MB_YESNOCANCEL | MB_ICONQUESTION | MB_NOSOUND, 3);
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  EXPECT_NE(box.GetMessageIcon(), nullptr);  // bitmap 11051, freed by the box
  EXPECT_EQ(yes.top, no.top);
  EXPECT_EQ(no.top, cancel.top);
  EXPECT_LT(yes.right, no.left);
  EXPECT_LT(no.right, cancel.left);
  EXPECT_EQ(no.left - yes.right, cancel.left - no.right);
  EXPECT_GE(yes.left, 0);
  EXPECT_LE(cancel.right, client.right);
  EXPECT_LE(cancel.bottom, client.bottom);
  EXPECT_NEAR(yes.left - client.left, client.right - cancel.right, 2);  // centred
  // The client is as tall as the layout: the row keeps its margin below.
  EXPECT_EQ(client.bottom - cancel.bottom, y6 - 4);
}

TEST_F(ModalBox, EnterAnswersTheFocusedButtonOfAYesNoBox) {
  tav::SetModalDialogHook([](HWND d) {
    HWND no = GetDlgItem(d, IDNO);
    SetFocus(no);
    PostMessageW(no, WM_KEYDOWN, VK_RETURN, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Stay connected?")), CString(), MB_YESNO | MB_NOSOUND, 4);
  EXPECT_EQ(box.DoModal(), IDNO);
}

// A box without an escape answer greys the Close item of its window menu, and
// Alt+F4 then leaves it open: the Enter that follows answers the focused
// button. A box with one closes on Alt+F4 with that answer.
TEST_F(ModalBox, AltF4ClosesOnlyABoxWhoseCloseItemIsLeftEnabled) {
  struct Case {
    UINT style;
    int focused;
    bool closeGrayed;
    int answer;
  } cases[] = {
      {MB_YESNO, IDYES, true, IDYES},
      {MB_OK, IDOK, false, IDOK},
      {MB_OKCANCEL, IDOK, false, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style);
    bool hasMenu = false, grayed = false;
    tav::SetModalDialogHook([&](HWND d) {
      HMENU m = GetSystemMenu(d, FALSE);
      hasMenu = m != nullptr;
      grayed = m && (GetMenuState(m, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
      SetActiveWindow(d);
      SetFocus(GetDlgItem(d, c.focused));
      tav::InjectKey(VK_MENU, true);
      tav::InjectKeyStroke(VK_F4);
      tav::InjectKey(VK_MENU, false);
      tav::InjectKeyStroke(VK_RETURN);
    });
    CMessageBoxDialog box(nullptr, CString(_T("Disconnect?")), CString(), c.style | MB_NOSOUND, 8);
    EXPECT_EQ(box.DoModal(), c.answer);
    EXPECT_TRUE(hasMenu);
    EXPECT_EQ(grayed, c.closeGrayed);
    // The Enter a closed box did not take is not left for the next one.
    MSG m;
    for (int i = 0; i < 20; ++i) {
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      }
      Sleep(1);
    }
  }
}

// The box is a skinned dialog: its caption, hover buttons from the strip and
// a picture control for the icon; shown twice, the icon still shows.
TEST_F(ModalBox, TheBoxIsSkinnedWithHoverButtonsAndAnIconControl) {
  struct Seen {
    int captionHeight = 0;
    bool shaped = false;
    int hoverButtons = 0;
    SIZE ok{}, cancel{};
    bool ownerDrawn = false;
    RECT icon{};
    CSize picture{0, 0};
  };
  Seen seen;
  tav::SetModalDialogHook([&](HWND d) {
    RECT wr;
    GetWindowRect(d, &wr);
    POINT o{0, 0};
    ClientToScreen(d, &o);
    seen.captionHeight = o.y - wr.top;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // The outline cuts the rounded top corners off.
    seen.shaped = GetWindowRgn(d, rgn) != 0 && !PtInRegion(rgn, 0, 0) && PtInRegion(rgn, 40, 40);
    DeleteObject(rgn);
    for (int id : {IDOK, IDCANCEL}) {
      HWND b = GetDlgItem(d, id);
      if (DYNAMIC_DOWNCAST(CHoverButtonString, CWnd::FromHandlePermanent(b))) ++seen.hoverButtons;
      RECT r;
      GetWindowRect(b, &r);
      (id == IDOK ? seen.ok : seen.cancel) = SIZE{r.right - r.left, r.bottom - r.top};
      seen.ownerDrawn = (GetWindowLongW(b, GWL_STYLE) & 0x0F) == BS_OWNERDRAW;
    }
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (auto* pic = DYNAMIC_DOWNCAST(CStaticEx, CWnd::FromHandlePermanent(c))) {
        GetWindowRect(c, &seen.icon);
        OffsetRect(&seen.icon, -o.x, -o.y);
        seen.picture = pic->GetSize();
      }
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Send the message now?")), CString(),
                        MB_OKCANCEL | MB_ICONINFORMATION | MB_NOSOUND, 12);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    seen = Seen{};
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.captionHeight, CaptionLayout::kCaptionHeight);
    EXPECT_TRUE(seen.shaped);
    EXPECT_EQ(seen.hoverButtons, 2);
    EXPECT_TRUE(seen.ownerDrawn);
    // One image of the four-image strip 11049.
    EXPECT_EQ(seen.ok.cx, 75);
    EXPECT_EQ(seen.ok.cy, 23);
    EXPECT_EQ(seen.cancel.cx, 75);
    EXPECT_EQ(seen.picture, CSize(32, 32));
    EXPECT_EQ(seen.icon.right - seen.icon.left, 32);
    EXPECT_GT(seen.icon.left, 0);
  }
}

std::u16string Text(HWND h) {
  WCHAR buf[64] = {};
  GetWindowTextW(h, buf, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buf));
}

TEST_F(ModalBox, TheCountDownShowsOnTheDefaultButtonAndEndsOrEnables) {
  // Four ticks: the default button counts 3, 2, 1 down and the fourth answers.
  std::vector<std::u16string> captions;
  tav::SetModalDialogHook([&](HWND d) {
    HWND ok = GetDlgItem(d, IDOK);
    for (int i = 0; i < 4 && IsWindow(ok); ++i) {
      SendMessageW(d, WM_TIMER, IDT_MSGBOX_COUNTDOWN, 0);
      captions.push_back(Text(ok));
    }
  });
  CMessageBoxDialog timed(nullptr, CString(_T("Reconnecting")), CString(), MB_OKCANCEL | MB_NOSOUND, 21);
  timed.SetTimeout(4);
  EXPECT_EQ(timed.DoModal(), IDOK);
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions[0], u"OK (3s)");
  EXPECT_EQ(captions[1], u"OK (2s)");
  EXPECT_EQ(captions[2], u"OK (1s)");

  // A disabling count-down holds the buttons and keys, then lets them go and waits.
  bool heldAtFirst = false, keyIgnored = false, freedAfter = false;
  tav::SetModalDialogHook([&](HWND d) {
    HWND ok = GetDlgItem(d, IDOK);
    heldAtFirst = !IsWindowEnabled(ok) && !IsWindowEnabled(GetDlgItem(d, IDCANCEL));
    MSG esc{d, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    keyIgnored = CWnd::FromHandlePermanent(d)->PreTranslateMessage(&esc) && IsWindow(d);
    for (int i = 0; i < 4; ++i) SendMessageW(d, WM_TIMER, IDT_MSGBOX_COUNTDOWN, 0);
    freedAfter = IsWindow(d) && IsWindowEnabled(ok) && Text(ok) == u"OK";
    PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
  });
  CMessageBoxDialog held(nullptr, CString(_T("Reconnecting")), CString(), MB_OKCANCEL | MB_NOSOUND, 22);
  held.SetTimeout(4, TRUE);
  EXPECT_EQ(held.DoModal(), IDCANCEL);
  EXPECT_TRUE(heldAtFirst);
  EXPECT_TRUE(keyIgnored);
  EXPECT_TRUE(freedAfter);
}


// The style bits that shape the window: topmost and system-modal, the
// message static aligned and read right to left, the check box text, and the
// buttons aligned to the right.
TEST_F(ModalBox, StyleBitsReachTheWindow) {
  struct Case {
    UINT style;
    bool topmost, sysModal, right, rtl;
    UINT checkString;  // 0: no check box
    bool rightAligned;
  } cases[] = {
      {MB_OK, false, false, false, false, 0, false},
      {MB_YESNO | MB_TOPMOST | MB_SYSTEMMODAL, true, true, false, false, 0, false},
      {MB_ABORTRETRYIGNORE | MB_RIGHT | MB_RTLREADING, false, false, true, true, 0, false},
      {MB_OKCANCEL | MB_DONOTASKAGAIN | MB_RIGHTALIGN, false, false, false, false, 141, true},
      {MB_YESNOCANCEL | MB_DONOTASKAGAIN | MB_DONOTSHOWAGAIN, false, false, false, false, 142, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style);
    struct Seen {
      bool topmost = false, sysModal = false, right = false, rtl = false;
      std::u16string check;
      int rightMargin = 0, leftMargin = 0, x6 = 0;
    } seen;
    tav::SetModalDialogHook([&](HWND d) {
      seen.topmost = GetWindowLongW(d, GWL_EXSTYLE) & WS_EX_TOPMOST;
      seen.sysModal = GetWindowLongW(d, GWL_STYLE) & DS_SYSMODAL;
      for (HWND ch = GetWindow(d, GW_CHILD); ch; ch = GetWindow(ch, GW_HWNDNEXT))
        if (GetDlgCtrlID(ch) == -1 && DYNAMIC_DOWNCAST(CStatic, CWnd::FromHandlePermanent(ch)) &&
            !DYNAMIC_DOWNCAST(CStaticEx, CWnd::FromHandlePermanent(ch))) {
          seen.right = (GetWindowLongW(ch, GWL_STYLE) & 0x1F) == 0x02;  // SS_RIGHT
          seen.rtl = GetWindowLongW(ch, GWL_EXSTYLE) & WS_EX_RTLREADING;
        }
      if (HWND check = GetDlgItem(d, IDC_MSGBOX_CHECKBOX)) {
        WCHAR buf[128] = {};
        GetWindowTextW(check, buf, 128);
        seen.check = reinterpret_cast<const char16_t*>(buf);
      }
      RECT client, first, last;
      GetClientRect(d, &client);
      HWND firstButton = GetDlgItem(d, (c.style & 0x0F) == MB_OK || (c.style & 0x0F) == MB_OKCANCEL ? IDOK : IDYES);
      HWND lastButton = GetDlgItem(d, (c.style & 0x0F) == MB_OK ? IDOK : IDCANCEL);
      if (firstButton && lastButton && IsWindowVisible(lastButton)) {
        GetWindowRect(firstButton, &first);
        GetWindowRect(lastButton, &last);
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&first), 2);
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&last), 2);
        seen.leftMargin = first.left - client.left;
        seen.rightMargin = client.right - last.right;
      }
      RECT units{0, 0, 1000, 1000};
      MapDialogRect(d, &units);
      seen.x6 = 6 * units.right / 1000;
      PostMessageW(d, WM_COMMAND, (c.style & 0x0F) == MB_ABORTRETRYIGNORE ? IDABORT : IDOK, 0);
      if ((c.style & 0x0F) == MB_YESNO || (c.style & 0x0F) == MB_YESNOCANCEL) PostMessageW(d, WM_COMMAND, IDYES, 0);
    });
    CMessageBoxDialog box(nullptr, CString(_T("Reset the modem settings to their defaults?")), CString(),
                          c.style | MB_NOSOUND, 0);
    box.DoModal();
    EXPECT_EQ(seen.topmost, c.topmost);
    EXPECT_EQ(seen.sysModal, c.sysModal);
    EXPECT_EQ(seen.right, c.right);
    EXPECT_EQ(seen.rtl, c.rtl);
    if (c.checkString) {
      CString want = CGlobalFunction::GetStringFromResource(c.checkString);
      EXPECT_EQ(seen.check, std::u16string(reinterpret_cast<const char16_t*>(static_cast<LPCTSTR>(want))));
    } else {
      EXPECT_TRUE(seen.check.empty());
    }
    if (c.rightAligned) {
      EXPECT_EQ(seen.rightMargin, seen.x6);
    } else if (seen.rightMargin || seen.leftMargin) {
      EXPECT_NEAR(seen.leftMargin, seen.rightMargin, 2);
    }
  }
}

// Help opens the help with the box's id and leaves the box open.
TEST_F(ModalBox, HelpOpensTheHelpAndTheBoxStays) {
  bool stayed = false;
  tav::SetModalDialogHook([&](HWND d) {
    SendMessageW(d, WM_COMMAND, IDHELP, 0);
    stayed = IsWindow(d) && IsWindowVisible(d);
    PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Unknown network")), CString(), MB_OKCANCEL | MB_HELP | MB_NOSOUND, 77);
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(app_.helps.size(), 1u);
  EXPECT_EQ(app_.helps[0] & 0xFFFF, 77u);
}


// The to-all buttons show with their texts in their places, at most four
// buttons in all, and answer with their own ids.
TEST_F(ModalBox, ToAllButtonsShowInOrderAndAnswer) {
  struct Case {
    UINT style;
    std::vector<int> shown;  // left to right
    int hidden;
    int press;
  } cases[] = {
      {MB_YESNO | MB_YESTOALL | MB_NOTOALL, {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, 0, IDNOTOALL},
      {MB_YESNOCANCEL | MB_YESTOALL | MB_NOTOALL, {IDYES, IDYESTOALL, IDNO, IDCANCEL}, IDNOTOALL, IDYESTOALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style);
    std::vector<int> order;
    std::vector<std::u16string> texts;
    bool hiddenStays = true;
    int skinned = 0;
    tav::SetModalDialogHook([&](HWND d) {
      std::vector<std::pair<LONG, int>> row;
      for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDHELP, IDYESTOALL, IDNOTOALL}) {
        HWND b = GetDlgItem(d, id);
        if (!b || !IsWindowVisible(b)) continue;
        RECT r;
        GetWindowRect(b, &r);
        row.push_back({r.left, id});
        if (DYNAMIC_DOWNCAST(CHoverButtonString, CWnd::FromHandlePermanent(b))) ++skinned;
      }
      std::sort(row.begin(), row.end());
      for (const auto& [x, id] : row) {
        order.push_back(id);
        texts.push_back(Text(GetDlgItem(d, id)));
      }
      if (c.hidden) hiddenStays = !IsWindowVisible(GetDlgItem(d, c.hidden));
      PostMessageW(d, WM_COMMAND, c.press, 0);
    });
    CMessageBoxDialog box(nullptr, CString(_T("Replace the contact?")), CString(), c.style | MB_NOSOUND, 0);
    EXPECT_EQ(box.DoModal(), c.press);
    EXPECT_EQ(order, c.shown);
    EXPECT_EQ(skinned, int(c.shown.size()));
    EXPECT_TRUE(hiddenStays);
    ASSERT_EQ(texts.size(), c.shown.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      const UINT sid = c.shown[i] == IDYESTOALL ? 150 : c.shown[i] == IDNOTOALL ? 146 : 0;
      if (!sid) continue;
      CString want = CGlobalFunction::GetStringFromResource(sid);
      EXPECT_EQ(texts[i], std::u16string(reinterpret_cast<const char16_t*>(static_cast<LPCTSTR>(want))));
    }
  }
}

}  // namespace
