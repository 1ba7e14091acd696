// The contact picker driven by messages and injected input: its rows by
// storage, the keyword search, and what its target receives on OK and on a
// double click.
#include "PBSelectDlg.h"

#include <tav/user.h>

#include "DialogFixture.h"
#include "MessageTable.h"

#include <string>
#include <vector>

namespace {

using dlgtest::DialogTest;

CPhoneBookItem Contact(const WCHAR* name, _STORAGE_POSITION where, const WCHAR* cell, const WCHAR* office = u"",
                       const WCHAR* home = u"", const WCHAR* memo = u"", const WCHAR* mail = u"") {
  CPhoneBookItem c;
  c.SetName(name);
  c.SetStoragePosition(where);
  c.SetCellPhoneNumber(cell);
  c.SetOfficeNumber(office);
  c.SetHomeNumber(home);
  c.SetMemo(memo);
  c.SetEmail(mail);
  return c;
}

class PickerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    { auto x = Contact(u"Anna Becker", STORAGE_POSITION_PC, u"0170 1234567", u"", u"", u"Tennis club"); all.AddTail(x); }
    { auto x = Contact(u"Νίκος Παππάς", STORAGE_POSITION_USIM, u"", u"+30210555"); all.AddTail(x); }
    { auto x = Contact(u"王小明", STORAGE_POSITION_PC, u"", u"", u"", u"", u"Wang@Example.org"); all.AddTail(x); }
    { auto x = Contact(u"Bernd Kunz", STORAGE_POSITION_USIM, u"0151 999"); all.AddTail(x); }
    // The target keeps what it is handed: the lists live only during the call.
    parent.answer = [this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg != WM_FILL_RECEIVER_NUMBER) return 0;
      auto* contacts = reinterpret_cast<CList<CPhoneBookItem, CPhoneBookItem&>*>(w);
      auto* numbers = reinterpret_cast<CStringList*>(l);
      names.clear();
      got.clear();
      for (POSITION p = contacts->GetHeadPosition(); p;) names.push_back(CString(contacts->GetNext(p).GetName()));
      for (POSITION p = numbers->GetHeadPosition(); p;) got.push_back(numbers->GetNext(p));
      return refuse;
    };
  }
  bool OpenPicker(CPBSelectDlg& d) {
    d.SetAllXMLPhoneBookListPointer(&all);
    return Open(d, CPBSelectDlg::IDD, &parent);
  }
  static std::vector<CString> Names(CPBSelectDlg& d) {
    std::vector<CString> out;
    for (int i = 0; i < d.GetList().GetItemCount(); ++i) out.push_back(d.GetList().GetItemText(i, 0));
    return out;
  }
  static void ChooseStorage(CPBSelectDlg& d, int entry) {
    d.GetStorageCombo().SetCurSel(entry);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CPBSelectDlg::IDC_STORAGE_COMBO, CBN_SELCHANGE),
                  (LPARAM)d.GetStorageCombo().GetSafeHwnd());
  }
  static void Select(CPBSelectDlg& d, std::initializer_list<int> rows) {
    for (int r : rows) d.GetList().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    DialogTest::Pump();
  }
  CList<CPhoneBookItem, CPhoneBookItem&> all;
  std::vector<CString> names, got;
  LRESULT refuse = 0;
};

TEST_F(PickerTest, StartsWithAllContactsPlacedBesideItsCallerAndOkDisabled) {
  CPBSelectDlg d(&parent);
  RECT caller{100, 50, 600, 450};
  d.SetParentWindowPos(caller);
  ASSERT_TRUE(OpenPicker(d));
  CRect wr;
  d.GetWindowRect(&wr);
  EXPECT_EQ(wr.TopLeft(), CPoint(357, 70));
  EXPECT_EQ(wr.Size(), CSize(252, 400));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, Str(134));
  EXPECT_EQ(d.GetStorageCombo().GetCount(), 3);
  EXPECT_EQ(d.GetStorageCombo().GetCurSel(), 0);
  EXPECT_EQ(Names(d), (std::vector<CString>{u"Anna Becker", u"Νίκος Παππάς", u"王小明", u"Bernd Kunz"}));
  // The first number in the order mobile, work, home, other, fax, after a
  // space; none gives an empty column.
  EXPECT_EQ(d.GetList().GetItemText(0, 1), CString(u" 0170 1234567"));
  EXPECT_EQ(d.GetList().GetItemText(1, 1), CString(u" +30210555"));
  EXPECT_EQ(d.GetList().GetItemText(2, 1), CString(u" "));
  // PC rows show image 0, SIM rows image 1.
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  d.GetList().GetItem(&item);
  EXPECT_EQ(item.iImage, 1);
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  Select(d, {0});
  EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  d.DestroyWindow();
}

TEST_F(PickerTest, WithoutCallerRectangleKeepsItsPlace) {
  CPBSelectDlg d(&parent);
  ASSERT_TRUE(OpenPicker(d));
  CRect wr;
  d.GetWindowRect(&wr);
  EXPECT_NE(wr.left, 257);
  EXPECT_EQ(wr.Size(), CSize(252, 400));
  d.DestroyWindow();
}

TEST_F(PickerTest, StorageEntriesFilterTheRowsAndClearTheKeyword) {
  CPBSelectDlg d(&parent);
  ASSERT_TRUE(OpenPicker(d));
  d.GetKeywordEdit().SetWindowText(u"anna");
  ChooseStorage(d, 1);
  EXPECT_EQ(Names(d), (std::vector<CString>{u"Anna Becker", u"王小明"}));
  CString keyword;
  d.GetKeywordEdit().GetWindowText(keyword);
  EXPECT_TRUE(keyword.IsEmpty());
  ChooseStorage(d, 2);
  EXPECT_EQ(Names(d), (std::vector<CString>{u"Νίκος Παππάς", u"Bernd Kunz"}));
  ChooseStorage(d, 0);
  EXPECT_EQ(d.GetList().GetItemCount(), 4);
  d.DestroyWindow();
}

TEST_F(PickerTest, KeywordSearchTable) {
  struct Case {
    const char16_t* keyword;
    int storage;
    std::vector<CString> rows;  // empty: no match, string 273, rows unchanged
  } cases[] = {
      {u"ANNA", 0, {u"Anna Becker"}},           // names regardless of case
      {u"tennis", 0, {u"Anna Becker"}},         // memo
      {u"wang@", 0, {u"王小明"}},               // e-mail lower-cased
      {u"555", 0, {u"Νίκος Παππάς"}},           // inside a number as typed
      {u"νίκος", 0, {u"Νίκος Παππάς"}},         // Greek lower case
      {u"王", 0, {u"王小明"}},
      {u"0", 2, {u"Νίκος Παππάς", u"Bernd Kunz"}},  // the SIM entry never returns PC contacts
      {u"zzz", 0, {}},
  };
  for (const Case& c : cases) {
    CPBSelectDlg d(&parent);
    ASSERT_TRUE(OpenPicker(d));
    ChooseStorage(d, c.storage);
    std::vector<CString> before = Names(d);
    boxes.clear();
    d.GetKeywordEdit().SetWindowText(c.keyword);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CPBSelectDlg::IDC_SEARCH_BTN, BN_CLICKED),
                  (LPARAM)d.GetDlgItem(CPBSelectDlg::IDC_SEARCH_BTN)->GetSafeHwnd());
    if (c.rows.empty()) {
      EXPECT_EQ(boxes, std::vector<CString>{Str(273)}) << (const char*)CT2A(CString(c.keyword));
      EXPECT_EQ(Names(d), before);
    } else {
      EXPECT_TRUE(boxes.empty()) << (const char*)CT2A(CString(c.keyword));
      EXPECT_EQ(Names(d), c.rows) << (const char*)CT2A(CString(c.keyword));
    }
    d.DestroyWindow();
  }
}

TEST_F(PickerTest, BlankKeywordAsksForOneAndEnterInTheFieldSearches) {
  CPBSelectDlg d(&parent);
  ASSERT_TRUE(OpenPicker(d));
  d.GetKeywordEdit().SetWindowText(u"   ");
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CPBSelectDlg::IDC_SEARCH_BTN, BN_CLICKED), 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(272)});
  EXPECT_EQ(d.GetList().GetItemCount(), 4);

  // Enter in the field searches and stays in the field; the dialog stays open.
  boxes.clear();
  d.GetKeywordEdit().SetWindowText(u"kunz");
  d.GetKeywordEdit().SetFocus();
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Names(d), std::vector<CString>{u"Bernd Kunz"});
  EXPECT_EQ(::GetFocus(), d.GetKeywordEdit().GetSafeHwnd());
  EXPECT_EQ(ResultOf(d), -1);
  d.GetKeywordEdit().SetWindowText(u"");
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_EQ(boxes, std::vector<CString>{Str(272)});
  EXPECT_EQ(ResultOf(d), -1);
  d.DestroyWindow();
}

TEST_F(PickerTest, OkSendsOneNumberPerContactInRowOrderAndClosesOnlyWhenTaken) {
  CPBSelectDlg d(&parent);
  ASSERT_TRUE(OpenPicker(d));
  // Nothing selected: nothing happens.
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(parent.Of(WM_FILL_RECEIVER_NUMBER).empty());
  Select(d, {3, 0, 2});
  refuse = 1;
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(names, (std::vector<CString>{u"Anna Becker", u"王小明", u"Bernd Kunz"}));
  // Spaces removed; the contact without a number sends an empty one.
  EXPECT_EQ(got, (std::vector<CString>{u"01701234567", u"", u"0151999"}));
  EXPECT_EQ(ResultOf(d), -1);  // refused: stays open
  refuse = 0;
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ResultOf(d), IDOK);
  EXPECT_EQ(parent.Of(WM_FILL_RECEIVER_NUMBER).size(), 2u);
  d.DestroyWindow();
}

TEST_F(PickerTest, DoubleClickSendsAndClosesOnlyInSingleSelectionMode) {
  for (bool single : {false, true}) {
    parent.sent.clear();
    CPBSelectDlg d(&parent);
    if (single) d.SetSingleSelectionOnly();
    ASSERT_TRUE(OpenPicker(d));
    d.UpdateWindow();
    Pump();
    refuse = 1;  // the answer of a double click is not looked at
    CRect row;
    d.GetList().GetItemRect(1, &row, LVIR_BOUNDS);
    Click(d.GetList(), row.left + 30, row.CenterPoint().y, true);
    ASSERT_EQ(parent.Of(WM_FILL_RECEIVER_NUMBER).size(), 1u) << single;
    EXPECT_EQ(names, std::vector<CString>{u"Νίκος Παππάς"});
    EXPECT_EQ(got, std::vector<CString>{u"+30210555"});
    EXPECT_EQ(ResultOf(d), single ? IDOK : -1) << single;
    EXPECT_EQ((d.GetList().GetStyle() & LVS_SINGLESEL) != 0, single);
    d.DestroyWindow();
  }
}

TEST_F(PickerTest, CancelSendsNothing) {
  CPBSelectDlg d(&parent);
  ASSERT_TRUE(OpenPicker(d));
  Select(d, {0});
  d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(ResultOf(d), IDCANCEL);
  EXPECT_TRUE(parent.Of(WM_FILL_RECEIVER_NUMBER).empty());
  d.DestroyWindow();
}

}  // namespace
