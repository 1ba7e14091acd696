// The sync conflict dialog driven by messages and injected input: its rows
// and layout, how OK sorts every pair by the chosen side (also after the
// grid was sorted), that closing any other way decides nothing, the red
// marking of differing fields in the preview, and that painting leaves the
// selection and the editors alone.
#include "ConflictItemDialog.h"

#include <tav/user.h>

#include "DialogFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using dlgtest::DialogTest;
using Preview = CPreviewPBItemForOutlookSync;

struct Fields {
  const char16_t *name, *mobile, *office, *home, *other, *fax, *mail, *memo;
};

CPhoneBookItem Contact(const Fields& f) {
  CPhoneBookItem c;
  c.SetName(f.name);
  c.SetCellPhoneNumber(f.mobile);
  c.SetOfficeNumber(f.office);
  c.SetHomeNumber(f.home);
  c.SetETCNumber(f.other);
  c.SetFaxNumber(f.fax);
  c.SetEmail(f.mail);
  c.SetMemo(f.memo);
  return c;
}

std::vector<CString> Names(const CPhoneBookItemList& list) {
  std::vector<CString> out;
  for (POSITION p = list.GetHeadPosition(); p;) out.push_back(CString(list.GetNext(p).GetName()));
  return out;
}

using NameList = std::vector<CString>;

class ConflictTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Same name on both sides, different data; the PC side keeps a marker
    // in its memo so the tests can tell the versions apart.
    AddPair({u"Anna Becker", u"0170123", u"", u"", u"", u"", u"anna@example.org", u"address book"},
            {u"Anna Becker", u"0170999", u"", u"", u"", u"", u"anna@example.org", u"pc"});
    AddPair({u"Νίκος Παππάς", u"+30210555", u"", u"", u"", u"", u"", u"address book"},
            {u"Νίκος Παππάς", u"+30210555", u"", u"", u"", u"", u"", u"pc"});
    AddPair({u"王小明", u"13800138000", u"", u"", u"", u"", u"", u"address book"},
            {u"王小明", u"13800138000", u"010", u"", u"", u"", u"", u"pc"});
    record = {&olToDelete, &pcToOutlook, &pcToRemove, &olToPC, &olPairs, &pcPairs};
  }
  void AddPair(const Fields& outlook, const Fields& pc) {
    CPhoneBookItem a = Contact(outlook), b = Contact(pc);
    olPairs.AddTail(a);
    pcPairs.AddTail(b);
  }
  bool OpenDialog(CConflictItemDialog& d, bool withRecord = true) {
    d.SetConflictPBLists(withRecord ? &record : nullptr);
    return Open(d, CConflictItemDialog::IDD, &parent);
  }
  // A client point of the grid in the middle of a cell.
  static CPoint CellPoint(CConflictItemDialog& d, int row, int col) {
    CSyncCtrl& g = d.GetGrid();
    int x = 0;
    for (int c = 0; c < col; ++c) x += g.GetColumnWidth(c);
    return CPoint(x + g.GetColumnWidth(col) / 2, 18 + 20 * row + 10);
  }
  static void ClickCell(CConflictItemDialog& d, int row, int col) {
    CPoint p = CellPoint(d, row, col);
    Click(d.GetGrid(), p.x, p.y);
  }
  // Chooses the PC version in a row the way a user does: the drop-down of
  // the first column, one entry down, Enter.
  static void ChoosePC(CConflictItemDialog& d, int row) {
    ClickCell(d, row, 0);
    tav::InjectKeyStroke(VK_DOWN);
    tav::InjectKeyStroke(VK_RETURN);
    Pump();
  }
  static CString Choice(CConflictItemDialog& d, int row) { return d.GetGrid().GetCtrlItem(row, 0)->m_strText; }
  // The combo editors open on the grid.
  static std::vector<HWND> Editors(CConflictItemDialog& d) {
    std::vector<HWND> out;
    for (HWND h = ::GetWindow(d.GetGrid().GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (::GetDlgCtrlID(h) == CSyncCtrl::IDC_SYNC_COMBO && ::IsWindowVisible(h)) out.push_back(h);
    return out;
  }
  // Paints a window with its children now and counts the client pixels of
  // one of them that are red (text edges blend red into the white).
  static int RedPixels(CWnd& top, CWnd& wnd) {
    top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect rc;
    wnd.GetClientRect(&rc);
    HDC dc = ::GetDC(wnd.GetSafeHwnd());
    int n = 0;
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) {
        const COLORREF c = ::GetPixel(dc, x, y);
        n += GetRValue(c) > 200 && GetRValue(c) - GetGValue(c) > 80 && GetGValue(c) == GetBValue(c);
      }
    ::ReleaseDC(wnd.GetSafeHwnd(), dc);
    return n;
  }
  bool OutputsEmpty() const {
    return olToDelete.IsEmpty() && pcToOutlook.IsEmpty() && pcToRemove.IsEmpty() && olToPC.IsEmpty();
  }

  CPhoneBookItemList olToDelete, pcToOutlook, pcToRemove, olToPC, olPairs, pcPairs;
  _CUSTOM_SYNC_PARAM record{};
};

const NameList kAll = {u"Anna Becker", u"Νίκος Παππάς", u"王小明"};

TEST_F(ConflictTest, OpensWithOneRowPerConflictThePartsInPlaceAndTheFirstPairShown) {
  CConflictItemDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, Str(691));
  CRect wr, client;
  d.GetWindowRect(&wr);
  d.GetClientRect(&client);
  EXPECT_EQ(wr.Size(), CSize(CConflictItemDialog::kWidth, CConflictItemDialog::kHeight));
  const int w = client.Width();

  CSyncCtrl& g = d.GetGrid();
  ASSERT_EQ(g.GetRowCount(), 3);
  ASSERT_EQ(g.GetColumnCount(), 2);
  EXPECT_EQ(g.GetColumnWidth(0), (w - 20) / 2);
  EXPECT_EQ(g.GetColumnWidth(1), (w - 20) / 2);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Choice(d, r), Str(688)) << r;
    EXPECT_EQ(g.GetCtrlItem(r, 1)->m_strText, kAll[r]) << r;
  }
  CString count;
  d.GetCountText().GetString(count);
  CString want;
  want.Format(Str(692), 3);
  EXPECT_EQ(count, want);

  // Laid out in pixels once the dialog has painted.
  PixelAt(d, 1, 1);
  struct {
    UINT id;
    CRect place;
  } places[] = {{CConflictItemDialog::IDC_CONFLICT_GRID, CRect(10, 35, w - 10, 135)},
                {CConflictItemDialog::IDC_OUTLOOK_HEADING, CRect(155, 140, 270, 160)},
                {CConflictItemDialog::IDC_PC_HEADING, CRect(275, 140, 390, 160)},
                {CConflictItemDialog::IDC_PREVIEW, CRect(10, 160, w - 10, 357)},
                {CConflictItemDialog::IDC_COUNT_TEXT, CRect(20, 10, w, 30)}};
  for (const auto& p : places) EXPECT_EQ(PlaceOf(*d.GetDlgItem(p.id)), p.place) << p.id;
  CRect ok = PlaceOf(d.GetOKButton());
  EXPECT_LE(std::abs(ok.left + ok.right - w), 1) << "centred";
  EXPECT_EQ(ok.bottom, client.bottom - 6);
  EXPECT_EQ(PixelAt(d, 9, 80), RGB(181, 188, 194));  // the outline round the grid
  EXPECT_EQ(PixelAt(d, w - 10, 134), RGB(181, 188, 194));

  // Row 0 is current and its pair shown.
  EXPECT_EQ(g.GetSelectRowIndex(), 0);
  EXPECT_EQ(d.GetPreview().OutlookText(Preview::F_NAME), u"Anna Becker");
  EXPECT_EQ(d.GetPreview().OutlookText(Preview::F_MEMO), u"address book");
  EXPECT_EQ(d.GetPreview().PCText(Preview::F_MEMO), u"pc");
  d.DestroyWindow();
}

TEST_F(ConflictTest, WithoutARecordTheGridIsEmptyAndOkDecidesNothing) {
  CConflictItemDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d, false));
  EXPECT_EQ(d.GetGrid().GetRowCount(), 0);
  EXPECT_EQ(d.GetPreview().OutlookText(Preview::F_NAME), u"");
  d.SendMessage(WM_COMMAND, IDOK, 0);
  Pump();
  EXPECT_EQ(ResultOf(d), IDOK);
  EXPECT_TRUE(OutputsEmpty());
}

TEST_F(ConflictTest, OkSortsEveryPairByItsRowsChoice) {
  struct Case {
    const char* what;
    std::vector<int> pcRows;  // rows switched to the PC version
    NameList outlookWins, pcWins;
  } cases[] = {
      {"untouched: the address book wins everywhere", {}, kAll, {}},
      {"one row switched", {1}, {u"Anna Becker", u"王小明"}, {u"Νίκος Παππάς"}},
      {"two rows switched", {0, 2}, {u"Νίκος Παππάς"}, {u"Anna Becker", u"王小明"}},
      {"all switched", {0, 1, 2}, {}, kAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto* l : {&olToDelete, &pcToOutlook, &pcToRemove, &olToPC}) l->RemoveAll();
    CConflictItemDialog d(&parent);
    ASSERT_TRUE(OpenDialog(d));
    for (int row : c.pcRows) ChoosePC(d, row);
    for (int row = 0; row < 3; ++row) {
      const bool pc = std::find(c.pcRows.begin(), c.pcRows.end(), row) != c.pcRows.end();
      EXPECT_EQ(Choice(d, row), Str(pc ? 689 : 688)) << row;
    }
    d.SendMessage(WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(ResultOf(d), IDOK);
    // Address book wins: its version goes to the PC, the PC version is removed.
    EXPECT_EQ(Names(olToPC), c.outlookWins);
    EXPECT_EQ(Names(pcToRemove), c.outlookWins);
    // PC wins: the address-book version is deleted, the PC version written.
    EXPECT_EQ(Names(olToDelete), c.pcWins);
    EXPECT_EQ(Names(pcToOutlook), c.pcWins);
    for (POSITION p = olToPC.GetHeadPosition(); p;) EXPECT_EQ(CString(olToPC.GetNext(p).GetMemo()), u"address book");
    for (POSITION p = olToDelete.GetHeadPosition(); p;) EXPECT_EQ(CString(olToDelete.GetNext(p).GetMemo()), u"address book");
    for (POSITION p = pcToRemove.GetHeadPosition(); p;) EXPECT_EQ(CString(pcToRemove.GetNext(p).GetMemo()), u"pc");
    for (POSITION p = pcToOutlook.GetHeadPosition(); p;) EXPECT_EQ(CString(pcToOutlook.GetNext(p).GetMemo()), u"pc");
    // The inputs stay as the run gave them.
    EXPECT_EQ(Names(olPairs), kAll);
    EXPECT_EQ(Names(pcPairs), kAll);
  }
}

TEST_F(ConflictTest, RunModallyTheCallerGetsTheDecisionsWhenTheDialogReturns) {
  // The run's way: a modal dialog on the record; OK taken once it runs.
  tav::SetModalDialogHook([](HWND h) {
    if (dynamic_cast<CConflictItemDialog*>(CWnd::FromHandlePermanent(h))) ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  });
  CConflictItemDialog d(&parent);
  d.SetConflictPBLists(&record);
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(Names(olToPC), kAll);
  EXPECT_EQ(Names(pcToRemove), kAll);
  EXPECT_TRUE(olToDelete.IsEmpty());
  EXPECT_TRUE(pcToOutlook.IsEmpty());
}

TEST_F(ConflictTest, AfterSortingTheGridEachRowStillShowsAndDecidesItsOwnPair) {
  CConflictItemDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  CSyncCtrl& g = d.GetGrid();
  g.SortList(1, 1);  // names descending: 王小明, Νίκος Παππάς, Anna Becker
  ASSERT_EQ(g.GetCtrlItem(2, 1)->m_strText, u"Anna Becker");
  ClickCell(d, 2, 1);
  EXPECT_EQ(d.GetPreview().OutlookText(Preview::F_NAME), u"Anna Becker");
  EXPECT_EQ(d.GetPreview().PCText(Preview::F_MOBILE), u"0170999");
  ChoosePC(d, 2);
  d.SendMessage(WM_COMMAND, IDOK, 0);
  Pump();
  EXPECT_EQ(Names(olToDelete), NameList{u"Anna Becker"});
  EXPECT_EQ(Names(pcToOutlook), NameList{u"Anna Becker"});
  ASSERT_EQ(pcToOutlook.GetCount(), 1);
  EXPECT_EQ(CString(pcToOutlook.GetHead().GetCellPhoneNumber()), u"0170999");
  EXPECT_EQ(Names(olToPC).size(), 2u);
}

TEST_F(ConflictTest, EscapeAndCancelActOnNoConflict) {
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Escape" : "Cancel");
    CConflictItemDialog d(&parent);
    ASSERT_TRUE(OpenDialog(d));
    ChoosePC(d, 1);
    ASSERT_EQ(Choice(d, 1), Str(689));
    if (byKey) {
      // A first Escape may only close an open drop-down.
      for (int i = 0; i < 3 && ResultOf(d) == -1; ++i) {
        tav::InjectKeyStroke(VK_ESCAPE);
        Pump();
      }
    } else {
      d.SendMessage(WM_COMMAND, IDCANCEL, 0);
      Pump();
    }
    EXPECT_EQ(ResultOf(d), IDCANCEL);
    EXPECT_TRUE(OutputsEmpty());
    if (d.GetSafeHwnd()) d.DestroyWindow();
  }
}

TEST(ConflictPreviewMarking, FieldsDifferWithoutRegardToCaseAndNumbersWithoutRegardToHyphens) {
  struct Case {
    int field;
    const char16_t *a, *b;
    bool differ;
  } cases[] = {
      {Preview::F_NAME, u"Anna Becker", u"anna BECKER", false},
      {Preview::F_NAME, u"Άννα", u"ΆΝΝΑ", false},
      {Preview::F_NAME, u"Anna Becker", u"Anna Bäcker", true},
      {Preview::F_MOBILE, u"0170-123-45", u"017012345", false},
      {Preview::F_FAX, u"030-1234", u"0301234", false},
      {Preview::F_OFFICE, u"030 1234", u"0301234", true},
      {Preview::F_HOME, u"", u"0301234", true},
      {Preview::F_OTHER, u"+49-30", u"+4930", false},
      {Preview::F_EMAIL, u"Anna@Example.org", u"anna@example.org", false},
      {Preview::F_EMAIL, u"anna-b@example.org", u"annab@example.org", true},
      {Preview::F_MEMO, u"Tennis-Club", u"tennisclub", true},
      {Preview::F_MEMO, u"", u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Preview::FieldsDiffer(c.field, c.a, c.b), c.differ)
        << c.field << " '" << CStringA(c.a).GetString() << "' '" << CStringA(c.b).GetString() << "'";
}

TEST_F(ConflictTest, OnlyTheDifferingFieldsOfTheSelectedPairShowInRed) {
  olPairs.RemoveAll();
  pcPairs.RemoveAll();
  // Only the memo differs; the name differs in case, the fax in hyphens.
  AddPair({u"Anna Becker", u"0170123", u"030111", u"030222", u"030333", u"030-444", u"anna@example.org", u"Tennis"},
          {u"anna becker", u"0170123", u"030111", u"030222", u"030333", u"030444", u"anna@example.org", u"Golf"});
  // Everything but the name differs.
  AddPair({u"Ben", u"1", u"2", u"3", u"4", u"5", u"a@b.c", u"x"},
          {u"Ben", u"6", u"7", u"8", u"9", u"0", u"d@e.f", u"y"});
  CConflictItemDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  Preview& p = d.GetPreview();
  for (int row = 0; row < Preview::kRows; ++row) {
    const bool memo = row == Preview::F_MEMO;
    EXPECT_EQ(p.IsMarked(row), memo) << row;
    EXPECT_EQ(RedPixels(d, p.OutlookValue(row)) > 0, memo) << "address-book value " << row;
    EXPECT_EQ(RedPixels(d, p.PCValue(row)) > 0, memo) << "PC value " << row;
  }
  EXPECT_EQ(p.PCText(Preview::F_FAX), u"030444");

  ClickCell(d, 1, 1);
  for (int row = 0; row < Preview::kRows; ++row) {
    const bool name = row == Preview::F_NAME;
    EXPECT_EQ(p.IsMarked(row), !name) << row;
    EXPECT_EQ(RedPixels(d, p.PCValue(row)) > 0, !name) << "PC value " << row;
  }
  // A click below the last row clears the preview.
  Click(d.GetGrid(), 40, 18 + 20 * 3 + 10);
  for (int row = 0; row < Preview::kRows; ++row) {
    EXPECT_EQ(p.OutlookText(row), u"") << row;
    EXPECT_EQ(p.PCText(row), u"") << row;
    EXPECT_EQ(RedPixels(d, p.PCValue(row)), 0) << row;
  }
  d.DestroyWindow();
}

TEST_F(ConflictTest, PaintingKeepsTheUsersRowAndOpensNoEditor) {
  CConflictItemDialog d(&parent);
  ASSERT_TRUE(OpenDialog(d));
  // Whatever editor the start left open stays the only one, and the same.
  Pump();
  const std::vector<HWND> first = Editors(d);
  ASSERT_LE(first.size(), 1u);
  for (int i = 0; i < 3; ++i) {
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  EXPECT_EQ(Editors(d), first);
  EXPECT_EQ(d.GetGrid().GetSelectRowIndex(), 0);

  // The user moves to the third conflict by its name; paints leave it there.
  ClickCell(d, 2, 1);
  ASSERT_EQ(d.GetGrid().GetSelectRowIndex(), 2);
  ASSERT_TRUE(Editors(d).empty());
  for (int i = 0; i < 3; ++i) {
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  EXPECT_EQ(d.GetGrid().GetSelectRowIndex(), 2);
  EXPECT_TRUE(Editors(d).empty());
  EXPECT_EQ(d.GetPreview().OutlookText(Preview::F_NAME), u"王小明");
  EXPECT_EQ(d.GetPreview().PCText(Preview::F_OFFICE), u"010");
  d.DestroyWindow();
}

}  // namespace
