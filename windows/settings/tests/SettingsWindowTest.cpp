// The settings window: its layout, the section selector and board, the
// buttons of each section, and what OK, Apply, Enter and the main program's
// messages do, section by section.
#include "EnvironmentSettingSelector.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RecordingParent.h"
#include "TestLanguage.h"
#include "support/SettingsFixture.h"

#include <string>

namespace {

using settingstest::SettingsTest;
using Section = CPrefcraftFrame::Section;

class SettingsWindow : public SettingsTest {};

CRect ClientRectOf(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

TEST_F(SettingsWindow, LaysOutSelectorBoardAndButtons) {
  CPrefcraftFrame& f = Open();
  CRect w;
  f.GetWindowRect(&w);
  EXPECT_EQ(w.Size(), CSize(768, 450));
  CString caption;
  f.GetWindowText(caption);
  EXPECT_EQ(caption, Str(155));

  const CSize bg = f.Selector().GetBackgroundSize();
  ASSERT_GT(bg.cx, 0);
  EXPECT_EQ(ClientRectOf(f, f.Selector()), CRect(0, 5, bg.cx, 5 + bg.cy));
  const CRect board = ClientRectOf(f, f.Board());
  EXPECT_EQ(board.TopLeft(), CPoint(bg.cx + 5, 5));
  EXPECT_EQ(board.Height(), bg.cy);

  CRect client;
  f.GetClientRect(&client);
  const CRect cancel = ClientRectOf(f, f.CancelButton()), ok = ClientRectOf(f, f.OKButton()),
              apply = ClientRectOf(f, f.ApplyButton());
  EXPECT_EQ(cancel.right, client.right - 5);
  EXPECT_EQ(cancel.bottom, client.bottom - 5);
  EXPECT_EQ(ok.right, cancel.left - 5);
  EXPECT_EQ(apply.right, ok.left - 5);
  EXPECT_EQ(apply.top, cancel.top);
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_GE(client.bottom - 5 - cancel.Height(), board.bottom) << "the buttons overlap the board";

  // Seven toggle buttons stacked from the top, Modem above Language.
  int y = 12;
  for (int index : CEnvironmentSettingSelector::kStackOrder) {
    const CRect r = ClientRectOf(f.Selector(), f.Selector().Button(index));
    EXPECT_EQ(r.TopLeft(), CPoint(12, y)) << index;
    y = r.bottom + 15;
  }
  EXPECT_LE(y - 15, bg.cy);

  // Section 0 is shown, with its title, and every page lies below the band.
  EXPECT_EQ(f.Board().GetCurrentIndex(), 0);
  EXPECT_EQ(f.Board().GetHeaderText(), Str(299));
  EXPECT_TRUE(Visible(f.Board().m_general));
  for (int i = 1; i < 7; ++i) EXPECT_FALSE(Visible(*f.Board().Page(i))) << i;
  const CRect page = ClientRectOf(f.Board(), f.Board().m_phone);
  EXPECT_EQ(page.left, 1);
  EXPECT_EQ(page.Width(), board.Width() - 2);
  EXPECT_EQ(page.bottom, board.Height() - 1);
}

TEST_F(SettingsWindow, EachSectionShowsItsPageTitleIconAndButtons) {
  CPrefcraftFrame& f = Open();
  const CRect okPlace = ClientRectOf(f, f.OKButton());
  struct Case {
    Section section;
    UINT title, icon;
    bool ok, apply, applyInOksPlace;
  } cases[] = {
      {CPrefcraftFrame::kSimPin, 300, 11187, false, false, false},
      {CPrefcraftFrame::kNetwork, 301, 11191, false, true, true},
      {CPrefcraftFrame::kInternet, 511, 11191, true, true, false},
      {CPrefcraftFrame::kInitialise, 302, 11190, true, true, false},
      {CPrefcraftFrame::kLanguage, 303, 11188, true, false, false},
      {CPrefcraftFrame::kModem, 642, 11187, false, true, true},
      {CPrefcraftFrame::kGeneral, 299, 11189, true, true, false},
  };
  for (const Case& c : cases) {
    Choose(c.section);
    SCOPED_TRACE(c.section);
    EXPECT_EQ(f.GetCurrentSection(), c.section);
    EXPECT_EQ(f.Board().GetCurrentIndex(), c.section);
    EXPECT_EQ(f.Board().GetHeaderText(), Str(c.title));
    EXPECT_EQ(f.Board().GetIconId(), c.icon);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Visible(*f.Board().Page(i)), i == c.section) << i;
    EXPECT_TRUE(f.Selector().Button(c.section).GetToggleStatus());
    EXPECT_EQ(Visible(f.OKButton()), c.ok);
    EXPECT_EQ(Visible(f.ApplyButton()), c.apply);
    EXPECT_TRUE(Visible(f.CancelButton()));
    if (c.apply) EXPECT_EQ(ClientRectOf(f, f.ApplyButton()) == okPlace, c.applyInOksPlace);
  }
}

TEST_F(SettingsWindow, SelectorTellsItsParentOnlyOfAnotherSection) {
  tavtest::RecordingParent parent;
  ASSERT_TRUE(parent.Make(0, 0, 400, 400));
  CEnvironmentSettingSelector selector;
  ASSERT_TRUE(selector.CreateSelector(&parent, 5081));
  EXPECT_EQ(selector.GetCurrentIndex(), 0);
  EXPECT_TRUE(selector.Button(0).GetToggleStatus());
  // A click on the button of the section shown does nothing.
  selector.SendMessage(WM_COMMAND, MAKEWPARAM(5075, BN_CLICKED), 0);
  EXPECT_TRUE(parent.Of(WM_SECTION_CHANGED).empty());
  selector.SendMessage(WM_COMMAND, MAKEWPARAM(5226, BN_CLICKED), 0);
  ASSERT_EQ(parent.Of(WM_SECTION_CHANGED).size(), 1u);
  EXPECT_EQ(parent.Of(WM_SECTION_CHANGED)[0].wParam, 6u);
  EXPECT_FALSE(selector.Button(0).GetToggleStatus());
  EXPECT_TRUE(selector.Button(6).GetToggleStatus());

  // The toggle buttons' background: the panel under the button, one pixel lower.
  CHoverButtonToggle& b = selector.Button(2);
  HBITMAP bmp = (HBITMAP)selector.SendMessage(WM_TOGGLE_BUTTON_DRAWN, (WPARAM)&b, 0);
  ASSERT_NE(bmp, nullptr);
  BITMAP info{};
  ::GetObjectW(bmp, sizeof info, &info);
  EXPECT_EQ(CSize(info.bmWidth, info.bmHeight), b.GetButtonSize());
  ::DeleteObject(bmp);
  selector.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(SettingsWindow, SwitchingReloadsEveryPageButTheGeneralOne) {
  CPrefcraftFrame& f = Open();
  CButton* autoInternet = (CButton*)f.Board().m_general.GetDlgItem(5084);
  ASSERT_NE(autoInternet, nullptr);
  autoInternet->SetCheck(BST_CHECKED);  // the user's change, not saved
  Choose(CPrefcraftFrame::kNetwork);
  SetKey(u"NetworkSelection", 1);
  Choose(CPrefcraftFrame::kGeneral);
  EXPECT_EQ(autoInternet->GetCheck(), BST_CHECKED) << "the General page was reloaded";
  Choose(CPrefcraftFrame::kNetwork);
  EXPECT_TRUE(f.Board().m_network.IsManual()) << "the Network page was not reloaded";
  // WM_REFRESH_SETTINGS reloads the page shown.
  Choose(CPrefcraftFrame::kGeneral);
  f.SendMessage(WM_REFRESH_SETTINGS, 0, 0);
  EXPECT_EQ(autoInternet->GetCheck(), BST_UNCHECKED);
}

TEST_F(SettingsWindow, ApplyByMessageAndByPages) {
  CPrefcraftFrame& f = Open();
  f.SendMessage(WM_ENABLE_APPLY_BUTTON, 1, 0);
  EXPECT_TRUE(ApplyEnabled());
  f.SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  EXPECT_FALSE(ApplyEnabled());
  // A page's change passes through the board.
  Click(f.Board().m_general, 5086);
  EXPECT_TRUE(ApplyEnabled());
  // The lock message with a window to update, and without one.
  EXPECT_EQ(f.SendMessage(WM_LOCK_WINDOW_UPDATE, 1, 0), 0);
  EXPECT_EQ(f.SendMessage(WM_LOCK_WINDOW_UPDATE, 0, (LPARAM)&f.Board()), 0);
  EXPECT_EQ(f.SendMessage(WM_LOCK_WINDOW_UPDATE, 1, 0), 0);
  EXPECT_EQ(f.SendMessage(WM_LOCK_WINDOW_UPDATE, 0, 0), 0);
}

// Apply section by section: the message shown, Apply afterwards, and whether
// the window stays.
TEST_F(SettingsWindow, ApplyDecisionTable) {
  owner.answers[WM_INITIALIZE_DATA] = [](WPARAM, LPARAM) -> LRESULT { return 0; };
  struct Case {
    Section section;
    const char* box;  // nullptr: no message
    bool applyAfter;
  } cases[] = {
      {CPrefcraftFrame::kGeneral, "670", false},
      {CPrefcraftFrame::kInternet, "670", false},
      {CPrefcraftFrame::kNetwork, nullptr, false},  // the page disables it itself
      {CPrefcraftFrame::kInitialise, nullptr, true},
      {CPrefcraftFrame::kModem, "133", true},
  };
  CPrefcraftFrame& f = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Choose(c.section);
    f.SendMessage(WM_ENABLE_APPLY_BUTTON, 1, 0);
    boxes.clear();
    f.OnAdapt();
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], Str((UINT)std::stoi(c.box)));
    } else {
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : std::string(CStringA(boxes[0])));
    }
    EXPECT_EQ(ApplyEnabled(), c.applyAfter);
    EXPECT_TRUE(::IsWindow(f.GetSafeHwnd()));
  }
  // The Internet page named its profile; the Initialisation page its flags.
  EXPECT_EQ(Count(WM_SET_DEFAULT_PROFILE), 1);
  EXPECT_EQ(Count(WM_INITIALIZE_DATA), 1);
}

TEST_F(SettingsWindow, EnterActsAsApplyOnlyWhereApplyIsOffered) {
  owner.answers[WM_INITIALIZE_DATA] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
  CPrefcraftFrame& f = Open();
  struct Case {
    Section section;
    bool swallowed;
    UINT mainMessage;  // what the page's save sends to the main window; 0 none
  } cases[] = {
      {CPrefcraftFrame::kSimPin, true, 0},       {CPrefcraftFrame::kNetwork, true, 0},
      {CPrefcraftFrame::kLanguage, true, 0},     {CPrefcraftFrame::kInternet, false, WM_SET_DEFAULT_PROFILE},
      {CPrefcraftFrame::kInitialise, false, WM_INITIALIZE_DATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Choose(c.section);
    owner.Clear();
    boxes.clear();
    const BOOL handled = PressEnter();
    if (c.swallowed) EXPECT_TRUE(handled);
    Pump();
    if (c.mainMessage) EXPECT_EQ(Count(c.mainMessage), 1);
    if (c.swallowed) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Count(WM_SET_NETWORK_MODE) + Count(WM_SET_DEFAULT_PROFILE) + Count(WM_LANGUAGE_CHANGED), 0);
    }
  }
  Choose(CPrefcraftFrame::kGeneral);
  boxes.clear();
  PressEnter();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(670));
}

TEST_F(SettingsWindow, OkAndCancelCloseTheWindow) {
  EXPECT_EQ(Run([](CPrefcraftFrame& f) { f.OnConfirm(); }), IDOK);
  EXPECT_EQ(Run([](CPrefcraftFrame& f) { f.SendMessage(WM_COMMAND, CPrefcraftFrame::kCancel, 0); }), IDCANCEL);
  // A page that answers 1 keeps the window open: the Initialisation page when
  // the main frame erased nothing.
  owner.answers[WM_INITIALIZE_DATA] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
  bool open = false;
  Run([&](CPrefcraftFrame& f) {
    f.Selector().Choose(CPrefcraftFrame::kInitialise);
    f.OnConfirm();
    open = f.ContinueModal() != FALSE;
  });
  EXPECT_TRUE(open);
}

TEST_F(SettingsWindow, SimpleModeQuestionAfterAGeneralSave) {
  struct Case {
    bool viaApply;
    int answer;
    int result;
    int simpleModeSent;
    int rfAfter;
  } cases[] = {
      {true, IDNO, IDCANCEL, 0, 0},
      {true, IDYES, IDOK, 1, 1},
      {false, IDNO, IDCANCEL, 0, 0},
      {false, IDYES, IDOK, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viaApply << " " << c.answer);
    SetKey(u"RFOnOff", 1);
    owner.Clear();
    AnswerBoxes(c.answer);
    boxes.clear();
    bool open = false;
    const int result = Run([&](CPrefcraftFrame& f) {
      f.Board().m_general.LoadSettings();
      if (c.viaApply) f.OnAdapt();
      else f.OnConfirm();
      open = f.ContinueModal() != FALSE;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(open, c.result == IDCANCEL);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], Str(706));
    EXPECT_EQ(Count(WM_SET_SIMPLE_MODE), c.simpleModeSent);
    EXPECT_EQ(Key(u"RFOnOff"), c.rfAfter);
  }
}

TEST_F(SettingsWindow, LanguageRestartQuestion) {
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
  struct Case {
    int entry;  // selected in the list before OK; -1 nothing
    int answer;
    int result;
    UINT firstBox;
    int sent;
  } cases[] = {
      {0, IDYES, IDCANCEL, 565, 0},   // the language in use
      {-1, IDYES, IDCANCEL, 565, 0},  // nothing chosen: never sent as -1
      {1, IDNO, IDCANCEL, 564, 0},
      {12, IDYES, IDOK, 564, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    owner.Clear();
    AnswerBoxes(c.answer);
    boxes.clear();
    const int result = Run([&](CPrefcraftFrame& f) {
      f.Selector().Choose(CPrefcraftFrame::kLanguage);
      f.Board().m_language.List().SetCurSel(c.entry);
      f.OnConfirm();
    });
    EXPECT_EQ(result, c.result);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].Find(Str(c.firstBox)), -1) << std::string(CStringA(boxes[0]));
    ASSERT_EQ(Count(WM_LANGUAGE_CHANGED), c.sent);
    if (c.sent) EXPECT_EQ(owner.Of(WM_LANGUAGE_CHANGED)[0].wParam, (WPARAM)c.entry);
  }
}

TEST_F(SettingsWindow, MainProgramMessagesReachTheNetworkPage) {
  CPrefcraftFrame& f = Open();
  CEnvironmentNetworkSearchContainer& net = f.Board().m_network;
  EXPECT_FALSE(net.GetDlgItem(CEnvironmentNetworkSearchContainer::kModeList)->IsWindowEnabled());
  f.SendMessage(WM_ENABLE_NETWORK_SEARCHING, 1, 0);
  EXPECT_TRUE(net.GetEnableFlag());
  EXPECT_TRUE(net.GetDlgItem(CEnvironmentNetworkSearchContainer::kModeList)->IsWindowEnabled());
  f.SendMessage(WM_ENABLE_NETWORK_SEARCHING, 0, 0);
  EXPECT_FALSE(net.GetDlgItem(CEnvironmentNetworkSearchContainer::kSearchButton)->IsWindowEnabled());

  SetKey(u"NetworkSelection", 1);
  Choose(CPrefcraftFrame::kNetwork);
  ASSERT_TRUE(net.IsManual());
  EXPECT_EQ(f.SendMessage(WM_SELECT_NETWORK_AUTOMATIC, 0, 0), 0);
  EXPECT_FALSE(net.IsManual());
  EXPECT_EQ(Key(u"NetworkSelection"), 0);
}

}  // namespace
