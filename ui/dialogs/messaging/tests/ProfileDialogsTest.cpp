// The Internet profile editor and the profile picker, run modally against a
// recording target window: what each refuses and says, what it sends in
// which order, the case rule of the change test, and which profile the
// picker hands back.
#include <gtest/gtest.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "NetworkInfoTableAddDialog.h"
#include "SelectNetworkProviderDlg.h"
#include "support/DialogFixture.h"

#include <functional>
#include <vector>

namespace {

using dlgtest::DialogTest;

// Only the ID and the three names vary between tests. The other fields are fixed and filled, so a
// test can tell when one of them gets lost on its way through a dialog.
CNetworkInfoTableXML Profile(UINT id, const char16_t* country, const char16_t* name, const char16_t* provider) {
  CNetworkInfoTableXML p;
  p.SetID(id);
  p.SetMCCMNC(u"26201");
  p.SetSecurityProtocol(u"CHAP");
  p.SetCountry(country);
  p.SetConnectName(name);
  p.SetProviderName(provider);
  p.SetAPN(u"internet.t-d1.de");
  p.SetUserName(u"tuser");
  p.SetPassword(u"secret");
  p.SetPhoneNumber(u"*99#");
  return p;
}

class Editor : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    owner.answers[WM_INSERT_NETWORK_PROFILE] = [this](WPARAM w, LPARAM) {
      // wParam carries a pointer to the profile. It is copied during the call, so the tests can
      // look at it after the editor has gone.
      received.push_back(*reinterpret_cast<CNetworkInfoTableXML*>(w));
      return LRESULT(0);
    };
    // Copies the handler assigned just above, so it has to come after it. Inserted and replaced
    // profiles land in the same list, and the recorded message tells which it was.
    owner.answers[WM_REPLACE_NETWORK_PROFILE] = owner.answers[WM_INSERT_NETWORK_PROFILE];
  }
  // Runs the editor; act gets it once it shows.
  INT_PTR Run(CNetworkInfoTableAddDialog& dlg, const std::function<void(CNetworkInfoTableAddDialog&)>& act) {
    // DoModal blocks until the editor ends, so act is called from the onModal hook while the
    // editor is open. The lambda may capture act by reference because DoModal returns before Run
    // does.
    dlg.SetTargetWnd(&owner);
    onModal = [&](HWND d) {
      // Gives the real C++ object behind the handle and not a temporary wrapper, which the cast to
      // the dialog class relies on.
      auto* shown = static_cast<CNetworkInfoTableAddDialog*>(CWnd::FromHandlePermanent(d));
      act(*shown);
      // A refused save leaves the editor open and DoModal would never return, so Run cancels it.
      // The command is posted so that it is handled only after this hook has returned. An answer
      // of IDOK therefore means that the editor ended itself.
      if (::IsWindow(d) && ::IsWindowVisible(d)) ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    };
    return dlg.DoModal();
  }
  // Fills the four required fields. The arguments are not in the order of the control IDs: the
  // name goes to 20010 and the provider to 20009.
  static void Fill(CWnd& d, const char16_t* country, const char16_t* name, const char16_t* provider,
                   const char16_t* number) {
    SetText(d, 20008, country);
    SetText(d, 20010, name);
    SetText(d, 20009, provider);
    SetText(d, 20016, number);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> m;
    for (const auto& s : owner.sent) m.push_back(s.msg);
    return m;
  }
  std::vector<CNetworkInfoTableXML> received;
};

TEST_F(Editor, AddModeNumbersTheProfileLimitsTheFieldsAndSendsInsertThenSave) {
  CNetworkInfoTableAddDialog dlg(&owner);
  // With five profiles present the new one is numbered 5 + 1 = 6.
  dlg.SetCurrentNetworkInfoTableItemsTotalCount(5);
  CString title;
  std::vector<int> limits;
  // Starts as true so that the false expected below must have been read from the control.
  bool idEnabled = true;
  INT_PTR answer = Run(dlg, [&](CNetworkInfoTableAddDialog& d) {
    d.GetWindowText(title);
    EXPECT_EQ(TextOf(d, 20007), CString(u"6"));
    idEnabled = d.GetDlgItem(20007)->IsWindowEnabled();
    for (int row = 0; row < CNetworkInfoTableAddDialog::kRows; ++row) {
      limits.push_back((int)d.GetDlgItem(CNetworkInfoTableAddDialog::RowEdit(row))->SendMessage(EM_GETLIMITTEXT));
      // Rows are 27 pixels apart: row 0 starts at 16, row 5 at 16 + 5 * 27 = 151.
      EXPECT_EQ(ChildRect(d, CNetworkInfoTableAddDialog::RowEdit(row)), CRect(CPoint(140, 16 + 27 * row), CSize(145, 20)));
    }
    EXPECT_FALSE(d.GetDlgItem(CNetworkInfoTableAddDialog::kSecurityCombo)->IsWindowVisible());
    Fill(d, u"Ger many", u"T-D1 Web", u"Telekom", u"*99#");
    SetText(d, 20011, u"internet.t-d1.de");
    // Enter in a field does not save.
    d.GetDlgItem(20008)->SetFocus();
    tav::InjectKeyStroke(VK_RETURN);
    Pump();
    EXPECT_TRUE(owner.sent.empty()) << "Enter saved";
    // Called directly in place of a click on the save button. The limits and the title were copied
    // to locals because the controls no longer exist once Run returns.
    d.OnSaveAll();
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(title, CGlobalFunction::GetStringFromResource(508));
  EXPECT_FALSE(idEnabled);
  // Row 0 holds the ID, which cannot be typed into here, so its limit is not compared.
  for (int row = 1; row < CNetworkInfoTableAddDialog::kRows; ++row)
    EXPECT_EQ(limits[row], CNetworkInfoTableAddDialog::RowLimit(row)) << row;
  // Fixed numbers beside the comparison with RowLimit, so that a changed limit table is noticed
  // too.
  EXPECT_EQ(limits[1], 30);
  EXPECT_EQ(limits[5], 32);
  EXPECT_EQ(limits[9], 21);
  // The save has to come second, or the stored list would lack the new profile.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_INSERT_NETWORK_PROFILE, WM_SAVE_NETWORK_PROFILES}));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].GetID(), 6u);
  EXPECT_EQ(CString(received[0].GetCountry()), CString(u"Ger many")) << "stored as typed";
  EXPECT_EQ(CString(received[0].GetAPN()), CString(u"internet.t-d1.de"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Editor, EachRequiredFieldEmptyOrOnlySpacesIsRefusedAndTheEditorStays) {
  // Each case spoils exactly one field and leaves the other three valid, so the refusal can only
  // come from that one. Spaces alone count as empty.
  struct Case {
    const char16_t *country, *name, *provider, *number;
  } cases[] = {
      {u"   ", u"Web", u"Telekom", u"*99#"},
      {u"Germany", u"", u"Telekom", u"*99#"},
      {u"Germany", u"Web", u"  ", u"*99#"},
      {u"Germany", u"Web", u"Telekom", u""},
  };
  const CString required = CGlobalFunction::GetStringFromResource(538);
  for (const Case& c : cases) {
    owner.Clear();
    boxes.clear();
    CNetworkInfoTableAddDialog dlg(&owner);
    bool open = false;
    Run(dlg, [&](CNetworkInfoTableAddDialog& d) {
      Fill(d, c.country, c.name, c.provider, c.number);
      d.OnSaveAll();
      // Asked while act still runs, because Run cancels an editor that is left open right
      // afterwards.
      open = d.IsWindowVisible();
    });
    EXPECT_TRUE(open);
    // One box only, even though the same text serves all four fields.
    EXPECT_EQ(boxes, std::vector<CString>{required});
    EXPECT_TRUE(owner.sent.empty());
  }
  // An ID field emptied cannot be saved either; it gets the plain box.
  boxes.clear();
  CNetworkInfoTableAddDialog dlg(&owner);
  Run(dlg, [&](CNetworkInfoTableAddDialog& d) {
    Fill(d, u"Germany", u"Web", u"Telekom", u"*99#");
    // The field is disabled for the user, but its text can still be set from code.
    SetText(d, 20007, u" ");
    d.OnSaveAll();
  });
  EXPECT_EQ(boxes, std::vector<CString>{CString(u"Input valid Network Info Table Item")});
  EXPECT_TRUE(owner.sent.empty());
}

TEST_F(Editor, EditSendsReplaceOnlyForARealChangeAndKeepsTheHiddenFields) {
  const CNetworkInfoTableXML source = Profile(3, u"Germany", u"T-D1 Web", u"Telekom");
  const CString unchanged = CGlobalFunction::GetStringFromResource(537);
  // Field 0 means that nothing is typed. The APN is compared without regard to case, so capitals
  // alone are no change; in the password and the user name they are.
  struct Case {
    const char* what;
    int field;
    const char16_t* text;
    bool change;
  } cases[] = {
      {"nothing", 0, nullptr, false},
      {"the APN's case only", 20011, u"INTERNET.T-D1.DE", false},
      {"the provider", 20009, u"Telekom DE", true},
      {"the password's case only", 20013, u"SECRET", true},
      {"the user name's case only", 20012, u"TUser", true},
  };
  for (const Case& c : cases) {
    owner.Clear();
    boxes.clear();
    received.clear();
    CNetworkInfoTableAddDialog dlg(&owner);
    // Mode 1 edits an existing profile: the title comes from string 509 where adding uses 508, and
    // the ID is that of the source, not a new number.
    dlg.SetMode(1);
    dlg.SetEditNetworkInfoItem(source);
    CString title, id;
    INT_PTR answer = Run(dlg, [&](CNetworkInfoTableAddDialog& d) {
      d.GetWindowText(title);
      id = TextOf(d, 20007);
      EXPECT_EQ(TextOf(d, 20013), CString(u"secret"));
      if (c.field) SetText(d, c.field, c.text);
      d.OnSaveAll();
    });
    EXPECT_EQ(title, CGlobalFunction::GetStringFromResource(509));
    EXPECT_EQ(id, CString(u"3"));
    if (!c.change) {
      EXPECT_EQ(answer, IDCANCEL) << c.what;
      // The answer alone proves little here, since Run cancels an editor that stays open. The box
      // and the empty list of messages show that the save was turned down.
      EXPECT_EQ(boxes, std::vector<CString>{unchanged}) << c.what;
      EXPECT_TRUE(owner.sent.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(answer, IDOK) << c.what;
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_REPLACE_NETWORK_PROFILE, WM_SAVE_NETWORK_PROFILES})) << c.what;
    ASSERT_EQ(received.size(), 1u);
    // The test types neither of these two, so they have to be carried over from the source; a
    // profile put together from the typed texts alone would lose them.
    EXPECT_EQ(CString(received[0].GetMCCMNC()), CString(u"26201")) << c.what;
    EXPECT_EQ(CString(received[0].GetSecurityProtocol()), CString(u"CHAP")) << c.what;
    EXPECT_EQ(CString(c.field == 20013 ? received[0].GetPassword()
                                       : c.field == 20012 ? received[0].GetUserNameW() : received[0].GetProviderName()),
              CString(c.text)) << c.what;
  }
}

TEST_F(Editor, DefaultProfileIsReadOnlyPasswordModeHidesAndTheCountryGetsTheFocus) {
  CNetworkInfoTableAddDialog dlg(&owner);
  dlg.SetMode(1);
  dlg.SetEditNetworkInfoItem(Profile(1, u"Germany", u"Web", u"Telekom"));
  // The flag applies on top of edit mode, and both it and the password flag are set before the
  // dialog is run.
  dlg.SetIsDefaultProfile(1);
  dlg.SetPassword(1);
  EXPECT_EQ(dlg.IsDefaultProfile(), 1);
  Run(dlg, [&](CNetworkInfoTableAddDialog& d) {
    for (int row = 0; row < CNetworkInfoTableAddDialog::kRows; ++row)
      EXPECT_FALSE(d.GetDlgItem(CNetworkInfoTableAddDialog::RowEdit(row))->IsWindowEnabled()) << row;
    EXPECT_EQ(d.GetDlgItem(20013)->SendMessage(EM_GETPASSWORDCHAR), (LRESULT)u'*');
  });

  // A second editor with neither flag set, so the password shows as plain text and the fields
  // accept the focus.
  CNetworkInfoTableAddDialog add(&owner);
  HWND before = nullptr, after = nullptr;
  Run(add, [&](CNetworkInfoTableAddDialog& d) {
    // Puts the focus on another control first, so that its arrival in the country field can be
    // seen.
    d.GetDlgItem(20018)->SetFocus();
    // The two waits enclose the delay: after 300 ms the focus has not moved yet, after 700 ms in
    // total it has.
    PumpFor(300);
    before = ::GetFocus();
    PumpFor(400);
    after = ::GetFocus();
    EXPECT_EQ(d.GetDlgItem(20013)->SendMessage(EM_GETPASSWORDCHAR), 0);
    EXPECT_EQ(after, d.GetDlgItem(20008)->GetSafeHwnd());
  });
  EXPECT_NE(before, after) << "the focus moves after half a second, not at once";
}

class Picker : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The third ID is 7, unlike its row 2 or its position 3, so a picker that handed back a row
    // number in place of the profile would be caught.
    CNetworkInfoTableXML all[] = {Profile(1, u"Germany", u"T-D1 Web", u"Telekom"),
                                  Profile(2, u"Germany", u"T-D1 WAP", u"Telekom"), Profile(7, u"Austria", u"A1 Net", u"A1")};
    // The list type takes its elements by non-const reference, so the array and the loop variable
    // cannot be const.
    for (CNetworkInfoTableXML& p : all) candidates.AddTail(p);
  }
  INT_PTR Run(CSelectNetworkProviderDlg& dlg, const std::function<void(CSelectNetworkProviderDlg&)>& act) {
    onModal = [&](HWND d) {
      auto* shown = static_cast<CSelectNetworkProviderDlg*>(CWnd::FromHandlePermanent(d));
      act(*shown);
      // Unlike the editor's Run this one ends with IDOK, so an act that does nothing stands for a
      // user who just confirms.
      if (::IsWindow(d) && ::IsWindowVisible(d)) ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    };
    return dlg.DoModal();
  }
  // Builds the notification that the list would send to its parent, with only the row filled in.
  // It is sent and not posted, so the structure on the stack stays valid while it is handled.
  void DoubleClick(CSelectNetworkProviderDlg& d, int row) {
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = d.List().GetSafeHwnd();
    nm.hdr.idFrom = CSelectNetworkProviderDlg::kList;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = row;
    d.SendMessage(WM_NOTIFY, CSelectNetworkProviderDlg::kList, (LPARAM)&nm);
  }
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> candidates;
};

TEST_F(Picker, ListsTheCandidatesAndAPlainOkReturnsTheFirst) {
  CSelectNetworkProviderDlg dlg(&owner);
  dlg.SetAllProvider(candidates);
  dlg.SetAllProvider(candidates);  // replaces, does not add
  int rows = 0;
  CString cells[3];
  INT_PTR answer = Run(dlg, [&](CSelectNetworkProviderDlg& d) {
    rows = d.List().GetItemCount();
    // Row 2 is the only one whose three texts all differ from those of row 0, so a mixed-up row
    // would show.
    for (int c = 0; c < 3; ++c) cells[c] = d.List().GetItemText(2, c);
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cells[0], CString(u"Austria"));
  EXPECT_EQ(cells[1], CString(u"A1 Net"));
  EXPECT_EQ(cells[2], CString(u"A1"));
  EXPECT_EQ(dlg.GetSelectedNtwItem().GetID(), 1u) << "not an empty profile";
}

TEST_F(Picker, TheChosenRowOrADoubleClickedOneIsReturnedAndEscapeIsSwallowed) {
  CSelectNetworkProviderDlg dlg(&owner);
  dlg.SetAllProvider(candidates);
  Run(dlg, [&](CSelectNetworkProviderDlg& d) {
    // Selects the row from code, without a click or a double click, and leaves it to the IDOK from
    // Run to take it over.
    d.List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    d.SetFocus();
    tav::InjectKeyStroke(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(d.IsWindowVisible()) << "Esc ended the picker";
  });
  EXPECT_EQ(dlg.GetSelectedNtwItem().GetID(), 7u);

  CSelectNetworkProviderDlg again(&owner);
  again.SetAllProvider(candidates);
  bool endedByDoubleClick = false;
  INT_PTR answer = Run(again, [&](CSelectNetworkProviderDlg& d) {
    DoubleClick(d, 1);
    Pump();
    // Has to be read inside act: Run would confirm a picker that is still open, and the answer
    // would be IDOK either way.
    endedByDoubleClick = !d.IsWindowVisible();
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(endedByDoubleClick);
  EXPECT_EQ(again.GetSelectedNtwItem().GetID(), 2u);
  EXPECT_EQ(CString(again.GetSelectedNtwItem().GetConnectName()), CString(u"T-D1 WAP"));
}

TEST_F(Picker, WithoutCandidatesOkReturnsAnEmptyProfile) {
  CSelectNetworkProviderDlg dlg(&owner);
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> none;
  dlg.SetAllProvider(none);
  EXPECT_EQ(Run(dlg, [](CSelectNetworkProviderDlg&) {}), IDOK);
  // An ID of 0 is how the caller recognizes that there was nothing to choose.
  EXPECT_EQ(dlg.GetSelectedNtwItem().GetID(), 0u);
}

TEST_F(Picker, WithMoreCandidatesThanRowsTheProviderColumnEndsBeforeTheScrollBar) {
  // Ten more on top of the three from SetUp, with IDs that do not clash with 1, 2 and 7.
  for (UINT id = 10; id < 20; ++id) {
    CNetworkInfoTableXML p = Profile(id, u"Germany", u"IPv4-only without NAT", u"T-Mobile(Telekom)");
    candidates.AddTail(p);
  }
  CSelectNetworkProviderDlg dlg(&owner);
  dlg.SetAllProvider(candidates);
  int widths[3] = {}, clientWidth = 0;
  bool scrolls = false;
  Run(dlg, [&](CSelectNetworkProviderDlg& d) {
    Pump();
    // Lets the list finish its layout and painting before the widths are measured.
    d.List().UpdateWindow();
    CRect client;
    d.List().GetClientRect(&client);
    clientWidth = client.Width();
    scrolls = (d.List().GetStyle() & WS_VSCROLL) != 0;
    for (int c = 0; c < 3; ++c) widths[c] = d.List().GetColumnWidth(c);
  });
  ASSERT_TRUE(scrolls) << "13 rows in a list 150 pixels high";
  EXPECT_EQ(widths[0], 110);
  EXPECT_EQ(widths[1], 120);
  // The client width already leaves out the scroll bar. The first two columns take 110 + 120 =
  // 230, so in a client area 330 wide the provider column has to be 100.
  EXPECT_EQ(widths[0] + widths[1] + widths[2], clientWidth) << "the provider column runs under the scroll bar";
}

}  // namespace
