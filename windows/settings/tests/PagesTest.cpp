// The network, Internet profile, SIM PIN, initialisation and language pages
// on the settings window, with a recording owner as the main view and main
// frame.
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "NetworkInfoTableAddDialog.h"
#include "NetworkModeSetting.h"
#include "TestLanguage.h"
#include "support/SettingsFixture.h"

namespace {

using settingstest::SettingsTest;
using Net = CEnvironmentNetworkSearchContainer;
using Profiles = CEnvironmentInternetProfileContainer;
using Pin = CEnvironmentUSIMPinSettingContainer;
using Init = CEnvironmentInitializeSettingContainer;
using Lang = CEnvironmentLanguageSettingContainer;

// SetCurSel does not raise CBN_SELCHANGE, so tests call this after it to run the page's handler.
// SendMessage returns only when the handler is done, and the effects can be checked on the next
// line.
void SelChange(CWnd& page, UINT id) {
  page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)page.GetDlgItem(id)->GetSafeHwnd());
}
// Dereferences the control without a check, so the page's window must exist and the id must be a
// combo box on it.
CComboBox& Combo(CWnd& page, UINT id) { return *(CComboBox*)page.GetDlgItem(id); }
CString Title(CWnd& page, UINT id) {
  CString s;
  ((CHoverButtonString*)page.GetDlgItem(id))->GetMainTitle(s);
  return s;
}
CString Label(CWnd& page, UINT id) {
  CString s;
  ((CStaticEx*)page.GetDlgItem(id))->GetString(s);
  return s;
}

// ---- network ----

class NetworkPage : public SettingsTest {
 protected:
  // The reference lives only as long as the current frame. OpenOnNetwork replaces the frame, so
  // call page() again afterwards instead of keeping the result.
  Net& page() { return frame->Board().m_network; }
  // The enabling flag is set between construction and Create, as the main view does it. Tests that
  // need the usual flag use the default TRUE.
  void OpenOnNetwork(BOOL enable = TRUE) {
    frame = std::make_unique<CPrefcraftFrame>(&owner);
    frame->SetEnableNetworkSearchingContainer(enable);
    ASSERT_TRUE(frame->Create(CPrefcraftFrame::IDD, &owner));
    Choose(CPrefcraftFrame::kNetwork);
  }
  // The page gets this list by address in WM_NETWORK_LIST_READY. Found only appends, so operators
  // add up within a test.
  CNetworkModeSettingList result;
  void Found(LPCTSTR name, LPCTSTR mcc, LPCTSTR mnc, int status) {
    _NETWORK_MODE_SETTING r;
    r.strOperatorName = name;
    r.strMCC = mcc;
    r.strMNC = mnc;
    r.nStatus = status;
    result.AddTail(r);
  }
};

// Answer 0 selects entry 2, 1 selects entry 1, and both 2 and 5 select entry 0. The answers -1 and
// 6, like a missing modem, leave the stored mode of 1 in place.
TEST_F(NetworkPage, ModeFromTheModemsBandAnswer) {
  struct Case {
    int answer;  // of WM_GET_NETWORK_BAND
    int connected;
    int mode;
  } cases[] = {{0, 1, 2}, {1, 1, 1}, {2, 1, 0}, {5, 1, 0}, {-1, 1, 1}, {6, 1, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer << " " << c.connected);
    // Set anew for each case, because opening the page writes the mode it found back to this key.
    // Without it a case would start from the result of the one before.
    SetKey(u"NetworkMode", 1);
    facade->SetModemIsConnectedOrNot(c.connected);
    // Installed before the window opens, since the page asks for the band while it is being shown.
    owner.answers[WM_GET_NETWORK_BAND] = [&](WPARAM, LPARAM) -> LRESULT { return c.answer; };
    owner.Clear();
    OpenOnNetwork();
    EXPECT_EQ(Combo(page(), Net::kModeList).GetCurSel(), c.mode);
    EXPECT_EQ(Key(u"NetworkMode"), c.mode);
    EXPECT_EQ(Key(u"PrevNetworkMode"), c.mode);
    // Checks only whether the modem was asked, not how often. Without a connection the question
    // must not be sent at all.
    EXPECT_EQ(Count(WM_GET_NETWORK_BAND) > 0, c.connected == 1);
    frame->DestroyWindow();
  }
}

// The page needs both the caller's flag and an inserted SIM; each of the last two cases takes one
// of them away.
TEST_F(NetworkPage, EnabledOnlyWhenAllowedAndWithASim) {
  struct Case {
    BOOL flag;
    int sim;
    bool enabled;
  } cases[] = {{TRUE, 1, true}, {FALSE, 1, false}, {TRUE, 0, false}};
  for (const Case& c : cases) {
    facade->SetUSIMIsInsertedOrNot(c.sim);
    OpenOnNetwork(c.flag);
    for (UINT id : {5211u, 5212u, 5213u, 5214u, 5215u})
      EXPECT_EQ(page().GetDlgItem(id)->IsWindowEnabled() != FALSE, c.enabled) << id << " " << c.flag << c.sim;
    frame->DestroyWindow();
  }
  // The main program's switch does not enable the page without a SIM.
  OpenOnNetwork(FALSE);
  // Relies on the last case having left the SIM marked as not inserted. The window was opened with
  // FALSE, so the message is the only thing that could enable the page.
  frame->SendMessage(WM_ENABLE_NETWORK_SEARCHING, 1, 0);
  EXPECT_FALSE(page().GetDlgItem(Net::kSearchButton)->IsWindowEnabled());
}

TEST_F(NetworkPage, SelectionListSwitchesTheButtonAndIsStoredAtOnce) {
  OpenOnNetwork();
  EXPECT_EQ(Title(page(), Net::kSearchButton), Str(372));
  Combo(page(), Net::kSelectionList).SetCurSel(1);
  SelChange(page(), Net::kSelectionList);
  // No save has run here: the choice of automatic or manual is stored by the selection handler
  // itself, unlike the mode, which waits for Apply or the mode button.
  EXPECT_EQ(Key(u"NetworkSelection"), 1);
  EXPECT_TRUE(page().IsManual());
  EXPECT_EQ(Title(page(), Net::kSearchButton), Str(559));
  EXPECT_EQ(Count(WM_SEARCH_NETWORK), 0) << "switching to manual searches by itself";

  // Delivered while the list is still empty, to show that a search without a hit is accepted. The
  // second delivery then brings one operator and one row.
  page().SendMessage(WM_NETWORK_LIST_READY, (WPARAM)&result, 0);
  Found(u"Alpha", u"262", u"01", 2);
  page().SendMessage(WM_NETWORK_LIST_READY, (WPARAM)&result, 0);
  EXPECT_EQ(page().OperatorList().GetItemCount(), 1);
  // Going back to automatic must also drop the operators found, since a row can only be chosen in
  // manual selection.
  Combo(page(), Net::kSelectionList).SetCurSel(0);
  SelChange(page(), Net::kSelectionList);
  EXPECT_EQ(Key(u"NetworkSelection"), 0);
  EXPECT_EQ(Title(page(), Net::kSearchButton), Str(372));
  EXPECT_EQ(page().OperatorList().GetItemCount(), 0);
}

TEST_F(NetworkPage, SearchListsTheOperatorsAndApplyRegistersTheChosenRow) {
  // Stored as manual before opening, so the button starts a search rather than asking for
  // automatic selection.
  SetKey(u"NetworkSelection", 1);
  OpenOnNetwork();
  Combo(page(), Net::kModeList).SetCurSel(2);
  // Drops the messages sent while opening, because the next check counts everything the owner
  // received.
  owner.Clear();
  Click(page(), Net::kSearchButton);
  // The order matters: the main windows are disabled first, then the search starts. The search
  // message carries the page as the receiver of the result and the selected mode, 2, in lParam.
  ASSERT_EQ(owner.sent.size(), 2u);
  EXPECT_EQ(owner.sent[0].msg, (UINT)WM_ENABLE_MAIN_WINDOWS);
  EXPECT_EQ(owner.sent[0].wParam, 0u);
  EXPECT_EQ(owner.sent[1].msg, (UINT)WM_SEARCH_NETWORK);
  EXPECT_EQ(owner.sent[1].wParam, (WPARAM)&page());
  EXPECT_EQ(owner.sent[1].lParam, 2);

  // The four operators cover the four status values: 1, 2, 3 and 0 become strings 698, 699, 3901
  // and 680, in the order of the rows.
  Found(u"Alpha", u"262", u"01", 1);
  Found(u"Beta", u"262", u"02", 2);
  Found(u"Gamma", u"262", u"03", 3);
  Found(u"Delta", u"262", u"07", 0);
  // Apply is disabled first, so that the check below shows whether filling the list enabled it.
  // Inserting rows can raise the same notification as a user's selection, and the page has to tell
  // them apart.
  frame->SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  owner.Clear();
  page().SendMessage(WM_NETWORK_LIST_READY, (WPARAM)&result, 0);
  CCustomListCtrl& list = page().OperatorList();
  ASSERT_EQ(list.GetItemCount(), 4);
  const CString status[4] = {Str(698), Str(699), Str(3901), Str(680)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetItemText(i, 3), status[i]) << i;
  EXPECT_EQ(list.GetItemText(1, 0), u"Beta");
  EXPECT_EQ(list.GetItemText(1, 1), u"262");
  EXPECT_EQ(list.GetItemText(1, 2), u"02");
  EXPECT_FALSE(ApplyEnabled()) << "the page's own rows count as a choice";
  // The counterpart of the message sent before the search. If the page did not send it, the main
  // windows would stay disabled after the result.
  ASSERT_EQ(Count(WM_ENABLE_MAIN_WINDOWS), 1);
  EXPECT_EQ(owner.Of(WM_ENABLE_MAIN_WINDOWS)[0].wParam, 1u);

  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // Sends the notification of a selection in row 2 directly to the page, which is what makes it
  // record the row and enable Apply.
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = list.GetSafeHwnd();
  nm.hdr.idFrom = Net::kOperatorList;
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = 2;
  page().SendMessage(WM_NOTIFY, Net::kOperatorList, (LPARAM)&nm);
  EXPECT_EQ(page().GetChosenRow(), 2);
  EXPECT_TRUE(ApplyEnabled());
  owner.Clear();
  frame->OnAdapt();
  ASSERT_EQ(Count(WM_SET_NETWORK_MODE), 1);
  EXPECT_EQ(owner.Of(WM_SET_NETWORK_MODE)[0].lParam, 2);
  EXPECT_EQ(owner.Of(WM_SET_NETWORK_MODE)[0].wParam, (WPARAM)&page());
  EXPECT_EQ(Key(u"NetworkMode"), 2);
  EXPECT_TRUE(boxes.empty());

  // Manual without a chosen row: asked to choose; both lists stored anyway.
  list.SetItemState(2, 0, LVIS_SELECTED);
  owner.Clear();
  frame->OnAdapt();
  EXPECT_EQ(Count(WM_SET_NETWORK_MODE), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(678));

  // A change of mode empties the list; the mode is stored only by Apply.
  SelChange(page(), Net::kModeList);
  EXPECT_EQ(list.GetItemCount(), 0);
}

// The three answers stand for success (box 660, mode stored), failure (box 671, nothing stored)
// and an answer of 0, which passes without a box and stores nothing either.
TEST_F(NetworkPage, ModeButtonAndReturnToAutomatic) {
  OpenOnNetwork();
  struct Case {
    LRESULT answer;
    int box;  // 0 none
    int stored;
  } cases[] = {{1, 660, 2}, {-1, 671, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    // Reset to 0 in every case, so that the 2 stored after a success cannot be mistaken for the
    // result of a later case.
    SetKey(u"NetworkMode", 0);
    Combo(page(), Net::kModeList).SetCurSel(2);
    // Checks the request as well as answering it: wParam is the entry selected in the mode list,
    // and lParam must not be zero.
    owner.answers[WM_SET_NETWORK_BAND] = [&](WPARAM w, LPARAM l) -> LRESULT {
      EXPECT_EQ(w, 2u);
      EXPECT_NE(l, 0);
      return c.answer;
    };
    boxes.clear();
    Click(page(), Net::kSetModeButton);
    EXPECT_EQ(boxes.empty(), c.box == 0);
    if (c.box) EXPECT_EQ(boxes[0], Str(c.box));
    EXPECT_EQ(Key(u"NetworkMode"), c.stored);
  }
  // Automatic selection by the button: the modem is asked (and here, without
  // a port, the write fails).
  boxes.clear();
  // The handler has to run before the click, because the selection decides what the search button
  // does.
  Combo(page(), Net::kSelectionList).SetCurSel(0);
  SelChange(page(), Net::kSelectionList);
  Click(page(), Net::kSearchButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(391));
  // Destroyed, the page closes a search's progress box.
  owner.Clear();
  // The page sends the closing message whenever it is destroyed; no search was running in this
  // test.
  frame->DestroyWindow();
  EXPECT_EQ(Count(WM_CLOSE_PROGRESS_DIALOG), 1);
}

TEST_F(NetworkPage, TypedCharactersAreSwallowed) {
  OpenOnNetwork();
  // Passes the message straight to PreTranslateMessage, where TRUE means it is consumed and never
  // reaches the list. Otherwise a typed letter could change the combo box's selection.
  MSG msg{};
  msg.hwnd = page().GetDlgItem(Net::kModeList)->GetSafeHwnd();
  msg.message = WM_CHAR;
  msg.wParam = u'a';
  EXPECT_TRUE(page().PreTranslateMessage(&msg));
}

// ---- Internet profiles ----

class ProfilePage : public SettingsTest {
 protected:
  // With a count of 2 the profiles with IDs 1 and 2 are built in, while 3 and 4 are the user's
  // own. IDs start at 1 and follow the list order, so ID n stands at position n - 1; several tests
  // below depend on that.
  void SetUp() override {
    SettingsTest::SetUp();
    CGlobalFunction::SetInternetProfileCount(2);
    for (int i = 1; i <= 4; ++i) {
      CNetworkInfoTableXML p;
      p.SetID(i);
      CString s;
      s.Format(u"Land%d", i);
      p.SetCountry(s);
      s.Format(u"Carrier%d", i);
      p.SetProviderName(s);
      s.Format(u"apn%d.example", i);
      p.SetAPN(s);
      p.SetUserName(u"user");
      // Three kinds of password for the masking test: a long one for the first two, a short one
      // with a space for ID 3 and none for ID 4.
      p.SetPassword(i == 3 ? u"a b" : i == 4 ? u"" : u"secret-password");
      p.SetPhoneNumber(u"*99#");
      profiles.AddTail(p);
    }
  }
  // The count is global state and would otherwise carry over into later tests.
  void TearDown() override {
    CGlobalFunction::SetInternetProfileCount(0);
    SettingsTest::TearDown();
  }
  Profiles& page() { return frame->Board().m_internet; }
  // Selects an entry the way a user does, including the notification, so the page updates its
  // fields, its buttons and Apply.
  void Select(int i) {
    Combo(page(), Profiles::kProfileList).SetCurSel(i);
    SelChange(page(), Profiles::kProfileList);
  }
};

TEST_F(ProfilePage, ListsProfilesAndShowsTheDefaultOne) {
  Open();
  // Lets waiting messages run, so that the page's request for the default profile has reached the
  // owner before it is counted.
  Pump();
  ASSERT_EQ(Count(WM_GET_DEFAULT_PROFILE), 1);
  EXPECT_EQ(owner.Of(WM_GET_DEFAULT_PROFILE)[0].lParam, (LPARAM)&page());
  CComboBox& list = Combo(page(), Profiles::kProfileList);
  ASSERT_EQ(list.GetCount(), 4);
  CString entry;
  list.GetLBText(2, entry);
  // An entry is built from the two-digit ID, the country and the provider.
  EXPECT_EQ(entry, u"03: Land3 (Carrier3)");

  Choose(CPrefcraftFrame::kInternet);
  // This message carries an ID, not a position: 2 selects entry 1. The answer comes from the
  // program and not from the user, so Apply has to stay disabled.
  page().SendMessage(WM_DEFAULT_PROFILE_ID, 2, 0);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(page().ValueText(0), u"  apn2.example");
  EXPECT_FALSE(ApplyEnabled()) << "the default profile counts as the user's choice";
  // A default of -1 (none yet) selects nothing, and then the first entry.
  page().SendMessage(WM_DEFAULT_PROFILE_ID, (WPARAM)-1, 0);
  EXPECT_EQ(list.GetCurSel(), 0);
}

TEST_F(ProfilePage, BuiltInProfilesCanOnlyBeViewedAndPasswordsAreMasked) {
  Open();
  Choose(CPrefcraftFrame::kInternet);
  struct Case {
    int entry;
    bool builtIn;
    // The mask has eight asterisks whatever the length, so it does not reveal it: 15 characters
    // and the 3 of "a b" look alike. An empty password shows only the two leading spaces.
    const char16_t* password;
  } cases[] = {{0, true, u"  ********"}, {1, true, u"  ********"}, {2, false, u"  ********"}, {3, false, u"  "}};
  for (const Case& c : cases) {
    Select(c.entry);
    EXPECT_EQ(page().IsBuiltIn() != FALSE, c.builtIn) << c.entry;
    EXPECT_EQ(page().GetDlgItem(Profiles::kChange)->IsWindowEnabled() != FALSE, !c.builtIn) << c.entry;
    EXPECT_EQ(page().GetDlgItem(Profiles::kDelete)->IsWindowEnabled() != FALSE, !c.builtIn) << c.entry;
    EXPECT_EQ(page().ValueText(Profiles::kPasswordField), CString(c.password)) << c.entry;
  }
  EXPECT_TRUE(ApplyEnabled());
  // Without a stored count the first 181 are built in.
  CGlobalFunction::SetInternetProfileCount(0);
  EXPECT_EQ(Profiles::BuiltInCount(), 181u);
}

TEST_F(ProfilePage, DeleteSendsACopyToTheViewAndApplyNamesTheDefault) {
  Open();
  Choose(CPrefcraftFrame::kInternet);
  // Entry 2 is the first one that is not built in (the count is 2), so Delete is enabled.
  Select(2);
  UINT deleted = 0;
  // Plays the main view: it removes the profile from the shared list before it returns, so the
  // page can refill its own list right after the message and finds three entries.
  owner.answers[WM_DELETE_NETWORK_PROFILE] = [&](WPARAM w, LPARAM) -> LRESULT {
    auto* p = reinterpret_cast<CNetworkInfoTableXML*>(w);
    deleted = p->GetID();
    // The pointer must not lead into the list. The view removes that element while it handles the
    // message, and the page's pointer would then refer to freed memory.
    EXPECT_NE(p, &profiles.GetAt(profiles.FindIndex(2))) << "the page's own copy goes to the view";
    profiles.RemoveAt(profiles.FindIndex(2));
    return 0;
  };
  // Refusing the question must leave the profile alone; only the second click, answered with yes,
  // may send the message.
  AnswerBoxes(IDNO);
  Click(page(), Profiles::kDelete);
  EXPECT_EQ(deleted, 0u);
  AnswerBoxes(IDYES);
  Click(page(), Profiles::kDelete);
  EXPECT_EQ(deleted, 3u);
  EXPECT_EQ(Combo(page(), Profiles::kProfileList).GetCount(), 3);
  EXPECT_EQ(Combo(page(), Profiles::kProfileList).GetCurSel(), 0);

  Select(1);
  owner.Clear();
  frame->OnAdapt();
  Pump();
  ASSERT_EQ(Count(WM_SET_DEFAULT_PROFILE), 1);
  // The message names the position in the list, not the ID: entry 1 is the profile with ID 2, and
  // 1 is sent. WM_DEFAULT_PROFILE_ID in the other direction carries the ID.
  EXPECT_EQ(owner.Of(WM_SET_DEFAULT_PROFILE)[0].wParam, 1u);
}

TEST_F(ProfilePage, CreateAndChangeGoThroughTheEditorAndTheView) {
  Open();
  Choose(CPrefcraftFrame::kInternet);
  owner.answers[WM_INSERT_NETWORK_PROFILE] = [&](WPARAM w, LPARAM) -> LRESULT {
    profiles.AddTail(*reinterpret_cast<CNetworkInfoTableXML*>(w));
    return 0;
  };
  // Finds the element by ID - 1, which works only while the IDs run from 1 in list order. The new
  // profile therefore needs ID 5 to be replaced at position 4.
  owner.answers[WM_REPLACE_NETWORK_PROFILE] = [&](WPARAM w, LPARAM) -> LRESULT {
    auto* p = reinterpret_cast<CNetworkInfoTableXML*>(w);
    profiles.SetAt(profiles.FindIndex(p->GetID() - 1), *p);
    return 0;
  };
  // The editor, as the user fills it in and saves.
  auto fill = [&](LPCTSTR apn) {
    onModal = [&, apn](HWND h) {
      auto* dlg = dynamic_cast<CNetworkInfoTableAddDialog*>(CWnd::FromHandlePermanent(h));
      // The hook sees whatever modal window opens, so one that is not the profile editor is left
      // alone.
      if (!dlg) return;
      EXPECT_EQ(dlg->GetParent(), frame.get()) << "owned by the settings window";
      SetText(*dlg, 20008, u"Land5");
      SetText(*dlg, 20010, u"Mine");
      SetText(*dlg, 20009, u"Carrier5");
      SetText(*dlg, 20011, apn);
      SetText(*dlg, 20016, u"*99#");
      dlg->OnSaveAll();
    };
  };
  fill(u"new.example");
  // Disabled first, to show that creating a profile enables Apply without a selection by the user.
  frame->SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  Click(page(), Profiles::kCreate);
  ASSERT_EQ(profiles.GetCount(), 5);
  CComboBox& list = Combo(page(), Profiles::kProfileList);
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetCurSel(), 4) << "the new profile is shown";
  EXPECT_EQ(page().ValueText(0), u"  new.example");
  EXPECT_TRUE(ApplyEnabled());

  fill(u"changed.example");
  Click(page(), Profiles::kChange);
  EXPECT_EQ(Count(WM_REPLACE_NETWORK_PROFILE), 1);
  // A change keeps the edited profile selected, and the field shows the new text, so the page
  // reads the list again after the view has replaced the element.
  EXPECT_EQ(list.GetCurSel(), 4);
  EXPECT_EQ(page().ValueText(0), u"  changed.example");
  // Stops the hook from filling in a modal window opened after this point.
  onModal = nullptr;
}

TEST_F(ProfilePage, WithoutAListThePageStaysEmptyButStillAsks) {
  frame = std::make_unique<CPrefcraftFrame>(&owner);
  // A null list is a permitted input: the page shows no entries but still sends its messages to
  // the owner.
  frame->SetAllNetworkInfoTableList(nullptr);
  ASSERT_TRUE(frame->Create(CPrefcraftFrame::IDD, &owner));
  Pump();
  EXPECT_EQ(Count(WM_GET_DEFAULT_PROFILE), 1);
  EXPECT_EQ(Combo(page(), Profiles::kProfileList).GetCount(), 0);
  Choose(CPrefcraftFrame::kInternet);
  page().SaveSettings();
  Pump();
  ASSERT_EQ(Count(WM_SET_DEFAULT_PROFILE), 1);
  // With nothing selected the position is -1, which is sent as it is. The receiver has to expect
  // it in the unsigned wParam.
  EXPECT_EQ(owner.Of(WM_SET_DEFAULT_PROFILE)[0].wParam, (WPARAM)-1);
}

// ---- SIM PIN ----

class PinPage : public SettingsTest {
 protected:
  Pin& page() { return frame->Board().m_pin; }
  // The button flag has to be set before Create. Every call builds a new frame, so references to
  // the old page are no longer valid.
  void OpenWith(BOOL buttons) {
    frame = std::make_unique<CPrefcraftFrame>(&owner);
    frame->EnablePinButtons(buttons);
    ASSERT_TRUE(frame->Create(CPrefcraftFrame::IDD, &owner));
    Choose(CPrefcraftFrame::kSimPin);
  }
};

// The connection is looked at first: without a modem the page shows "not in use" (311), whatever
// is stored. With one, PinUseStatus 0, 1 and 2 give 311, 319 and 599. A set PukUseStatus hides the
// change button and shows the PUK texts, but only while a modem is connected.
TEST_F(PinPage, StateByModemAndStoredStatus) {
  struct Case {
    int connected, stored, puk;
    UINT status;
    bool use, change, pukTexts;
    UINT useTitle;
  } cases[] = {
      {0, 1, 0, 311, true, false, false, 317},  // without a modem: never in use
      {1, 0, 0, 311, true, false, false, 317},
      {1, 1, 0, 319, true, true, false, 320},  // the modem does not answer: the stored state
      {1, 2, 0, 599, false, false, false, 0},  // blocked: no button at all
      {1, 1, 1, 319, true, false, true, 320},
      {0, 0, 1, 311, true, false, false, 317},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.connected << c.stored << c.puk);
    facade->SetModemIsConnectedOrNot(c.connected);
    SetKey(u"PinUseStatus", c.stored);
    SetKey(u"PukUseStatus", c.puk);
    OpenWith(TRUE);
    EXPECT_EQ(Label(page(), Pin::kStatus), Str(c.status));
    EXPECT_EQ(Visible(*page().GetDlgItem(Pin::kUseButton)), c.use);
    EXPECT_EQ(Visible(*page().GetDlgItem(Pin::kChangeButton)), c.change);
    EXPECT_EQ(Visible(*page().GetDlgItem(Pin::kPukTitle)), c.pukTexts);
    EXPECT_FALSE(Visible(*page().GetDlgItem(Pin::kPukButton)));
    // A title of 0 marks the blocked case, where the button is hidden and its caption does not
    // matter.
    if (c.useTitle) EXPECT_EQ(Title(page(), Pin::kUseButton), Str(c.useTitle));
    frame->DestroyWindow();
  }
}

TEST_F(PinPage, ButtonsHandTheWorkToTheMainFrameAndKeepTheirEnabling) {
  facade->SetModemIsConnectedOrNot(1);
  SetKey(u"PinUseStatus", 1);
  OpenWith(FALSE);
  EXPECT_FALSE(page().GetDlgItem(Pin::kUseButton)->IsWindowEnabled());
  EXPECT_FALSE(page().GetDlgItem(Pin::kChangeButton)->IsWindowEnabled());
  // A refresh reloads the page and could easily enable the buttons again. The state given before
  // the window opened must outlast it.
  frame->SendMessage(WM_REFRESH_SETTINGS, 0, 0);
  EXPECT_FALSE(page().GetDlgItem(Pin::kUseButton)->IsWindowEnabled()) << "enabling changed after the window opened";
  frame->DestroyWindow();

  OpenWith(TRUE);
  // The PIN dialog turns the PIN off meanwhile: the page shows it at once.
  owner.answers[WM_SHOW_PIN_USE_DIALOG] = [&](WPARAM, LPARAM) -> LRESULT {
    SetKey(u"PinUseStatus", 0);
    return 0;
  };
  Click(page(), Pin::kUseButton);
  EXPECT_EQ(Count(WM_SHOW_PIN_USE_DIALOG), 1);
  EXPECT_EQ(Label(page(), Pin::kStatus), Str(311));
  // With the PIN now off this button is hidden, as the state test shows, but its handler still
  // passes the request on.
  Click(page(), Pin::kChangeButton);
  EXPECT_EQ(Count(WM_SHOW_PIN_CHANGE_DIALOG), 1);
}

// The strip depends on the language alone and is asked from a static function, so no window is
// opened. French, Greek and Hungarian take the wide image 11303, English and German the normal
// 11275.
TEST_F(PinPage, WideButtonForLongerCaptions) {
  struct Case {
    _LANGUAGE_ID_FOR_RESOURCE id;
    UINT strip;
  } cases[] = {{LANGUAGE_ID_ENGLISH, 11275}, {LANGUAGE_ID_FRENCH, 11303}, {LANGUAGE_ID_GREEK, 11303},
               {LANGUAGE_ID_HUNGARIAN, 11303}, {LANGUAGE_ID_GERMAN, 11275}};
  for (const Case& c : cases) {
    CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", c.id);
    EXPECT_EQ(Pin::UseButtonStrip(), c.strip) << c.id;
  }
  // The language is global, so it is set back to English for the tests that follow.
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
}

// ---- initialisation ----

class InitPage : public SettingsTest {
 protected:
  Init& page() { return frame->Board().m_initialize; }
  int Check(UINT id) { return page().Box(id)->GetCheck(); }
  // Toggles the box first, because Click only sends the notification. The page's handler then sees
  // the new state, as it would after a real click.
  void Tick(UINT id) {
    CButton* b = page().Box(id);
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    Click(page(), id);
  }
};

// The flags are a sum of bits: 5104 gives 1, 5105 gives 2, and 5217 and 5218 together give 12. All
// four make 15, and without 5105 it is 13.
TEST_F(InitPage, EverythingFollowsTheSingleBoxesAndGivesTheFlags) {
  Open();
  Choose(CPrefcraftFrame::kInitialise);
  // Three of four boxes are not everything, so kAll has to stay empty after each step while Apply
  // is already enabled.
  for (UINT id : {5104u, 5105u, 5217u}) {
    Tick(id);
    EXPECT_EQ(Check(Init::kAll), BST_UNCHECKED);
    EXPECT_TRUE(ApplyEnabled());
  }
  Tick(5218);
  EXPECT_EQ(Check(Init::kAll), BST_CHECKED);
  EXPECT_EQ(page().EraseFlags(), 15);
  Tick(5105);
  EXPECT_EQ(Check(Init::kAll), BST_UNCHECKED);
  EXPECT_EQ(page().EraseFlags(), 1 | 4 | 8);
  for (UINT id : {5104u, 5217u, 5218u}) Tick(id);
  EXPECT_EQ(page().EraseFlags(), 0);
  EXPECT_FALSE(ApplyEnabled());

  // Works the other way round too: ticking kAll ticks each single box.
  Tick(Init::kAll);
  for (UINT id : {5104u, 5105u, 5217u, 5218u}) EXPECT_EQ(Check(id), BST_CHECKED) << id;
  // The main frame refuses: every box stays; it erases: all are cleared.
  owner.answers[WM_INITIALIZE_DATA] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
  EXPECT_EQ(page().SaveSettings(), 1);
  ASSERT_EQ(Count(WM_INITIALIZE_DATA), 1);
  EXPECT_EQ(owner.Of(WM_INITIALIZE_DATA)[0].wParam, 15u);
  EXPECT_EQ(owner.Of(WM_INITIALIZE_DATA)[0].lParam, (LPARAM)&page());
  EXPECT_EQ(Check(Init::kAll), BST_CHECKED);
  owner.answers[WM_INITIALIZE_DATA] = [](WPARAM, LPARAM) -> LRESULT { return 0; };
  EXPECT_EQ(page().SaveSettings(), 0);
  for (UINT id : {5106u, 5104u, 5105u, 5217u, 5218u}) EXPECT_EQ(Check(id), BST_UNCHECKED) << id;
}

TEST_F(InitPage, WithoutASimEverythingMeansWhatCanBeErased) {
  // Set before Open(), so that the page disables the two SIM boxes from the start.
  facade->SetUSIMIsInsertedOrNot(0);
  Open();
  Choose(CPrefcraftFrame::kInitialise);
  EXPECT_FALSE(page().Box(5104)->IsWindowEnabled());
  EXPECT_FALSE(page().Box(5105)->IsWindowEnabled());
  Tick(Init::kAll);
  EXPECT_EQ(Check(5104), BST_UNCHECKED);
  EXPECT_EQ(Check(5105), BST_UNCHECKED);
  EXPECT_EQ(Check(5217), BST_CHECKED);
  // Boxes that are disabled must not add their bits, even though kAll is ticked: 1 and 2 are
  // missing and 12 remains.
  EXPECT_EQ(page().EraseFlags(), 4 | 8);
  // The two PC boxes are everything there is.
  Tick(5218);
  EXPECT_EQ(Check(Init::kAll), BST_UNCHECKED);
  Tick(5218);
  EXPECT_EQ(Check(Init::kAll), BST_CHECKED);
}

// ---- language ----

class LanguagePage : public SettingsTest {
 protected:
  // The tests here change the global language, so it is reset even when one of them stops early at
  // an assertion.
  void TearDown() override {
    tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
    SettingsTest::TearDown();
  }
  Lang& page() { return frame->Board().m_language; }
};

// An entry's position in the list is its language ID, which is why selecting and saving need no
// table of their own. Inserting or sorting entries would break that.
TEST_F(LanguagePage, EntriesByLanguageIdAndTheCurrentOneSelected) {
  tavtest::UseLanguage(LANGUAGE_ID_GERMAN);
  Open();
  CComboBox& list = page().List();
  ASSERT_EQ(list.GetCount(), Lang::kEntries);
  // The string numbers have gaps, so they cannot be computed from the position: entry 0 is 328,
  // entry 1 is 330, and entries 18 to 20 are 708, 709 and 753.
  const UINT strings[Lang::kEntries] = {328, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339,
                                        340, 341, 342, 343, 344, 345, 346, 708, 709, 753};
  for (int i = 0; i < Lang::kEntries; ++i) {
    CString text;
    list.GetLBText(i, text);
    EXPECT_EQ(text, Str(strings[i])) << i;
  }
  // Puts the selection on a wrong entry first, so that the check can only pass if showing the
  // section sets it again.
  list.SetCurSel(4);
  Choose(CPrefcraftFrame::kLanguage);
  EXPECT_EQ(list.GetCurSel(), (int)LANGUAGE_ID_GERMAN) << "showing the section selects the language in use";
  EXPECT_GE(ChildRect(page(), Lang::kList).Width(), 150);
  list.SetCurSel(12);
  // The chosen ID is read after the save, which takes it over from the selected entry: position 12
  // gives ID 12.
  page().SaveSettings();
  EXPECT_EQ(page().GetChosenLanguageID(), 12);

  // Under Spanish the two Latin-American entries are formed from their names.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_LATIN_SPANISH);
  EXPECT_EQ(Lang::EntryText(18), Str(332) + u" latinoamericano");
  EXPECT_EQ(Lang::EntryText(19), Str(337) + u" latinoamericano");
  // Korean has no entry: nothing is selected and nothing is chosen.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_KOREAN);
  // An ID outside the list has to clear the selection and not keep the earlier entry 12. The save
  // then reports -1, which a caller must treat as no choice.
  page().SelectCurrentLanguage();
  EXPECT_EQ(list.GetCurSel(), -1);
  page().SaveSettings();
  EXPECT_EQ(page().GetChosenLanguageID(), -1);
}

}  // namespace
