// The contact edit pane and the save-as-contact dialog: the number taken
// from the message, the order of the OK checks, a failed save, the storage
// switch with its questions to the owner and the main window, the SIM
// lengths applied to what is saved, the day lists and the Tab cycles.
#include "AddToPhoneBookDialog.h"

#include <CommonFlagAdapter.h>
#include <tav/user.h>

#include "DialogFixture.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

#include <vector>

namespace {

using dlgtest::DialogTest;

// MFC takes a constructed CWinApp as the running application, so this object gives the fixture a
// place to register a main window.
class PaneApp : public CWinApp {
 public:
  PaneApp() : CWinApp(_T("Dashpoint")) {}
};

// The base fixture's parent window serves both as the dialog's owner and as the application's main
// window, so the messages sent to either arrive at one answer function.
class AddToPbTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    app.m_pMainWnd = &parent;
    // As the SIM length test shows, 6 limits the name, 8 the number and 10 the e-mail address.
    CGlobalFunction::SetUSIMFieldLimitValue(6, 8, 0, 10, 0);
    CommonFlagAdapter().SetModemIsConnectedOrNot(1);
    // A SIM group sits between the two PC groups, so a list that failed to filter by storage would
    // show a wrong count. The indexes 1, 2 and 4 leave a gap, which keeps a group's index distinct
    // from its position in the combo box.
    auto add = [&](_STORAGE_POSITION where, int index, const WCHAR* name) {
      CPBGroupItem g;
      g.SetGroupStoragePosition(where);
      g.SetGroupIndex(index);
      g.SetGroupName(name);
      groups.AddTail(g);
    };
    add(STORAGE_POSITION_PC, 1, u"Family");
    add(STORAGE_POSITION_USIM, 2, u"Φίλοι");
    add(STORAGE_POSITION_PC, 4, u"同事");
    // The lambda captures this and reads the answer members on each message, so a test can change
    // the owner's reply while the dialog is open.
    parent.answer = [this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg == WM_CHECK_MODEM_STATUS) return modemAnswer;
      if (msg == WM_GET_STORAGE_INFO) return storageInfo;
      if (msg == WM_SAVE_ITEM) {
        // The wParam carries a pointer to the contact being saved. The contact is copied here,
        // during the message, so that the test can examine it afterwards.
        saved = *reinterpret_cast<CPhoneBookItem*>(w);
        savedType = l;
        return saveAnswer;
      }
      return 0;
    };
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    // The flag outlives the temporary adapter that sets it, so it is put back for whichever test
    // runs next.
    CommonFlagAdapter().SetModemIsConnectedOrNot(0);
    DialogTest::TearDown();
  }
  // The message and the group list are handed over before the window is created. The list goes in
  // by pointer and therefore lives in the fixture, which outlasts the dialogs declared in the
  // tests.
  bool OpenDialog(CAddToPhoneBookDialog& d, const WCHAR* number = u"0170 5550;0151 777") {
    CMessageItem m;
    m.SetSendOrReceivedPhoneNumber(number);
    d.SetMessageToPhoneBookItem(m);
    d.SetAllXMLPBGroupListPointer(&groups);
    return Open(d, CAddToPhoneBookDialog::IDD, &parent);
  }
  static CString Text(CWnd& pane, UINT id) {
    CString s;
    pane.GetDlgItem(id)->GetWindowText(s);
    return s;
  }
  // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand, as a user's choice
  // would cause it. Entry 0 is the PC and entry 1 the SIM.
  static void ChooseStorage(CPhoneBookEditContainer& pane, int entry) {
    pane.StorageCombo().SetCurSel(entry);
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(CPhoneBookEditContainer::IDC_STORAGE, CBN_SELCHANGE),
                     (LPARAM)pane.StorageCombo().GetSafeHwnd());
  }
  PaneApp app;
  CList<CPBGroupItem, CPBGroupItem&> groups;
  // The storage answer packs the free entries into the high word and the total into the low word:
  // (5 << 16) | 250 means 5 free of 250. A save answer of 0 is success and -1 is failure.
  LRESULT modemAnswer = 1, storageInfo = (5 << 16) | 250, saveAnswer = 0;
  CPhoneBookItem saved;
  LPARAM savedType = 0;
};

TEST_F(AddToPbTest, StartsWithTheMessagesFirstNumberOnThePc) {
  CAddToPhoneBookDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, Str(443));
  CRect wr;
  d.GetWindowRect(&wr);
  EXPECT_EQ(wr.Size(), CSize(280, 388));
  CPhoneBookEditContainer& pane = d.GetPane();
  ASSERT_TRUE(pane.GetSafeHwnd());
  EXPECT_EQ(pane.GetDlgCtrlID(), 5172);
  EXPECT_EQ(Text(pane, CPhoneBookEditContainer::IDC_MOBILE), CString(u"0170 5550"));
  EXPECT_EQ(pane.StorageCombo().GetCurSel(), 0);
  // Unassigned first, then the PC groups with their indexes.
  ASSERT_EQ(pane.GroupCombo().GetCount(), 3);
  // Entry 2 is the second PC group, whose item data is its group index 4 and not its position.
  EXPECT_EQ(pane.GroupCombo().GetItemData(2), 4u);
  // A blank entry and the twelve months.
  EXPECT_EQ(pane.MonthCombo().GetCount(), 13);
  EXPECT_EQ(pane.DayCombo().GetCount(), 31);  // no month: 30 days
  d.DestroyWindow();
}

TEST_F(AddToPbTest, OkChecksInOrderAndEachRefusalKeepsTheDialogOpen) {
  // Each case also breaks the rules checked after its own, so the message that appears proves the
  // order: modem, name, number, e-mail. The second case has no modem either, but it saves to the
  // PC, where that check does not apply.
  struct Case {
    const char* what;
    bool sim, modem;
    const WCHAR *name, *mobile, *mail;
    UINT refusal;
  } cases[] = {
      {"sim without modem", true, false, u"", u"", u"bad", 380},
      {"blank name", false, false, u"   ", u"", u"bad", 378},
      {"no number", false, true, u"Anna", u"", u"bad", 381},
      {"bad e-mail", false, true, u"Anna", u"0170", u"not-an-address", 701},
  };
  for (const Case& c : cases) {
    boxes.clear();
    CommonFlagAdapter().SetModemIsConnectedOrNot(c.modem ? 1 : 0);
    CAddToPhoneBookDialog d(&parent);
    ASSERT_TRUE(OpenDialog(d, u""));
    CPhoneBookItem item;
    item.SetName(c.name);
    item.SetCellPhoneNumber(c.mobile);
    item.SetEmail(c.mail);
    item.SetStoragePosition(c.sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
    d.GetPane().SetPhoneBookItemToControls(item);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    // Comparing the whole vector also proves that checking stops at the first refusal, since a
    // further message would make it longer.
    EXPECT_EQ(boxes, std::vector<CString>{Str(c.refusal)}) << c.what;
    // A result of -1 means that the dialog has not been ended.
    EXPECT_EQ(ResultOf(d), -1) << c.what;
    EXPECT_TRUE(parent.Of(WM_SAVE_ITEM).empty()) << c.what;
    d.DestroyWindow();
  }
}

TEST_F(AddToPbTest, AFailedSaveStaysOpenWithTheTypedContact) {
  CAddToPhoneBookDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  d.GetPane().GetDlgItem(CPhoneBookEditContainer::IDC_NAME)->SetWindowText(u"Νίκος 王");
  saveAnswer = -1;
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(391)});
  EXPECT_EQ(ResultOf(d), -1);
  EXPECT_EQ(Text(d.GetPane(), CPhoneBookEditContainer::IDC_NAME), CString(u"Νίκος 王"));
  // The owner stores it the second time.
  boxes.clear();
  saveAnswer = 0;
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(446)});
  EXPECT_EQ(ResultOf(d), IDOK);
  EXPECT_EQ(savedType, (LPARAM)ITEM_TYPE_PHONEBOOK);
  EXPECT_EQ(CString(saved.GetName()), CString(u"Νίκος 王"));
  EXPECT_EQ(CString(saved.GetCellPhoneNumber()), CString(u"0170 5550"));
  EXPECT_EQ(saved.GetStoragePosition(), STORAGE_POSITION_PC);
  EXPECT_EQ(saved.GetGroupIndex(), -2);  // unassigned on the PC
  d.DestroyWindow();
}

TEST_F(AddToPbTest, SwitchingToTheSimAsksTheOwnerAndTheMainWindow) {
  CAddToPhoneBookDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  CPhoneBookEditContainer& pane = d.GetPane();
  // The owner says the SIM cannot be used: back to the PC.
  modemAnswer = 0;
  ChooseStorage(pane, 1);
  EXPECT_EQ(pane.StorageCombo().GetCurSel(), 0);
  // The refusal comes before the storage query, so the main window is not asked for its counts.
  EXPECT_TRUE(parent.Of(WM_GET_STORAGE_INFO).empty());
  // No free entry: the SIM's total is shown and the PC stays.
  modemAnswer = 1;
  storageInfo = (0 << 16) | 250;
  ChooseStorage(pane, 1);
  ASSERT_EQ(parent.Of(WM_GET_STORAGE_INFO).size(), 1u);
  EXPECT_EQ(parent.Of(WM_GET_STORAGE_INFO)[0].lParam, 2);
  CString full;
  // The text takes the total from the low word, 250, not the free count of 0.
  full.Format(Str(384), 250);
  EXPECT_EQ(boxes, std::vector<CString>{full});
  EXPECT_EQ(pane.StorageCombo().GetCurSel(), 0);
  // Room: the SIM's groups are offered.
  storageInfo = (5 << 16) | 250;
  ChooseStorage(pane, 1);
  EXPECT_EQ(pane.StorageCombo().GetCurSel(), 1);
  // The high word of the answer is kept as the free count.
  EXPECT_EQ(CGlobalFunction::GetFreeCountForUSIMMoveCopy(), 5);
  ASSERT_EQ(pane.GroupCombo().GetCount(), 2);
  EXPECT_EQ(pane.GroupCombo().GetItemData(1), 2u);
  d.DestroyWindow();
}

TEST_F(AddToPbTest, SimLengthsCutOnlyWhatIsSavedAndTheSimLayoutHidesPcFields) {
  CAddToPhoneBookDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d, u""));
  CPhoneBookEditContainer& pane = d.GetPane();
  CPhoneBookItem item;
  item.SetName(u"Alexandros");
  item.SetCellPhoneNumber(u"0123456789012");
  item.SetEmail(u"alexandros@example.org");
  item.SetHomeNumber(u"555");
  d.GetPane().SetPhoneBookItemToControls(item);
  ChooseStorage(pane, 1);
  pane.UpdateWindow();
  // The style bit is the control's own flag. IsWindowVisible would also depend on the windows
  // above it.
  EXPECT_FALSE(pane.GetDlgItem(CPhoneBookEditContainer::IDC_HOME)->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(pane.GetDlgItem(CPhoneBookEditContainer::IDC_MEMO)->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(pane.MonthCombo().GetStyle() & WS_VISIBLE);
  // With the PC fields hidden the group box moves up 70 pixels, from 171 to 101.
  EXPECT_EQ(PlaceOf(pane.GroupCombo()).top, 101);
  CPhoneBookItem sim;
  pane.GetPhoneBookItemFromControls(sim);
  EXPECT_EQ(CString(sim.GetName()), CString(u"Alexan"));
  EXPECT_EQ(CString(sim.GetCellPhoneNumber()), CString(u"01234567"));
  // The 22 characters are cut to 10, which here ends just before the @ sign.
  EXPECT_EQ(CString(sim.GetEmail()), CString(u"alexandros"));
  EXPECT_EQ(sim.GetStoragePosition(), STORAGE_POSITION_USIM);
  // With no group chosen the SIM gives -3, where the PC gives -2.
  EXPECT_EQ(sim.GetGroupIndex(), -3);
  // The fields keep what was typed: back on the PC nothing is lost.
  ChooseStorage(pane, 0);
  pane.UpdateWindow();
  EXPECT_TRUE(pane.GetDlgItem(CPhoneBookEditContainer::IDC_HOME)->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(PlaceOf(pane.GroupCombo()).top, 171);
  CPhoneBookItem pc;
  pane.GetPhoneBookItemFromControls(pc);
  EXPECT_EQ(CString(pc.GetName()), CString(u"Alexandros"));
  EXPECT_EQ(CString(pc.GetEmail()), CString(u"alexandros@example.org"));
  d.DestroyWindow();
}

TEST_F(AddToPbTest, DayListFollowsTheMonth) {
  CAddToPhoneBookDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  CPhoneBookEditContainer& pane = d.GetPane();
  auto month = [&](int entry) {
    pane.MonthCombo().SetCurSel(entry);
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(CPhoneBookEditContainer::IDC_BIRTH_MONTH, CBN_SELCHANGE),
                     (LPARAM)pane.MonthCombo().GetSafeHwnd());
  };
  month(2);
  // No year is known, so February offers 29 days.
  EXPECT_EQ(pane.DayCombo().GetCount(), 30);  // " " and 1 to 29
  pane.DayCombo().SetCurSel(29);
  month(1);
  EXPECT_EQ(pane.DayCombo().GetCount(), 32);
  // Entry n is day n because entry 0 is blank. Day 29 exists in January too, so it survives the
  // refilling of the list.
  EXPECT_EQ(pane.DayCombo().GetCurSel(), 29);
  pane.DayCombo().SetCurSel(31);
  month(4);
  EXPECT_EQ(pane.DayCombo().GetCount(), 31);
  // April has no day 31, so the choice falls back to the blank entry and not to day 30.
  EXPECT_EQ(pane.DayCombo().GetCurSel(), 0);
  month(0);
  EXPECT_EQ(pane.DayCombo().GetCount(), 31);
  // The birthday entries reach the contact.
  month(12);
  pane.DayCombo().SetCurSel(24);
  CPhoneBookItem c;
  pane.GetPhoneBookItemFromControls(c);
  EXPECT_EQ(c.GetBirthDayMonth(), 12u);
  EXPECT_EQ(c.GetBirthDayDay(), 24u);
  d.DestroyWindow();
}

TEST_F(AddToPbTest, TabCyclesThroughTheFieldsOfTheStorage) {
  CAddToPhoneBookDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  CPhoneBookEditContainer& pane = d.GetPane();
  // Returns the id of the control that has the focus after one Tab, or 0 if no window has it.
  // Shift is released again so that later strokes are plain Tabs.
  auto tabFrom = [&](UINT id, bool back) {
    pane.GetDlgItem(id)->SetFocus();
    if (back) tav::InjectKey(VK_SHIFT, true);
    tav::InjectKeyStroke(VK_TAB);
    if (back) tav::InjectKey(VK_SHIFT, false);
    // The injected keys must be processed before the focus is read.
    Pump();
    CWnd* f = CWnd::GetFocus();
    // The focus may be in a child window inside a control, such as a combo box's edit field. Its
    // grandparent is then the pane, so one step up gives the control whose id is expected.
    if (f && f->GetParent() && f->GetParent()->GetParent() == &pane) f = f->GetParent();
    return f ? f->GetDlgCtrlID() : 0;
  };
  EXPECT_EQ(tabFrom(5123, false), 5124);
  EXPECT_EQ(tabFrom(5128, false), 5129);
  EXPECT_EQ(tabFrom(5133, false), 5123);  // wraps
  EXPECT_EQ(tabFrom(5123, true), 5133);
  ChooseStorage(pane, 1);
  // On the SIM the cycle jumps from 5125 to 5129 and wraps after 5130, where on the PC it wraps
  // after 5133.
  EXPECT_EQ(tabFrom(5125, false), 5129);
  EXPECT_EQ(tabFrom(5129, false), 5130);
  EXPECT_EQ(tabFrom(5130, false), 5123);
  EXPECT_EQ(tabFrom(5123, true), 5130);
  d.DestroyWindow();
}

}  // namespace
