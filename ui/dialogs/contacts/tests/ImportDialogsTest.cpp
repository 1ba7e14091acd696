// The CSV field mapping (header cells in every encoding, the default mapping
// by position, the uniqueness reset, check boxes and the result texts, the
// refusals of unreadable files) and the modeless import progress box.
#include "ImportCSVFileLoadingDlg.h"
#include "ImportFiledMapDlg.h"

#include <tav/user.h>

#include "DialogFixture.h"
#include "MessageTable.h"
#include "TestRoot.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using dlgtest::DialogTest;

CString WriteFile(const char* name, const std::string& bytes) {
  static int n = 0;
  std::string path = tavtest::FreshDir("csv" + std::to_string(++n)) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return CString(path.c_str());
}

std::vector<CString> Cells(const CStringArray& a) {
  std::vector<CString> out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

TEST(ImportFieldMapText, HeaderCellsInEveryEncodingAndQuotesUnescaped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<CString> cells;
  } cases[] = {
      {"plain", "Name,Group,Mobile\r\nA,B,C\r\n", {u"Name", u"Group", u"Mobile"}},
      {"utf-8 greek and cjk", "Όνομα,電話\r\n", {u"Όνομα", u"電話"}},
      {"utf-8 with mark", "\xEF\xBB\xBFName,Fax\n", {u"Name", u"Fax"}},
      {"windows-1252", "Pr\xE9nom,Stra\xDF" "e\r\n", {u"Prénom", u"Straße"}},
      {"utf-16le", std::string("\xFF\xFEN\0a\0,\0\x00\x04\x01\x04\r\0\n\0", 16), {u"Na", u"\u0400\u0401"}},
      {"utf-16be", std::string("\xFE\xFF\0N\0a\0,\x4E\x2D\0\r\0\n", 14), {u"Na", u"中"}},
      // Quoted, with a doubled quote inside: one quote is left.
      {"quotes", "\"Nick \"\"Bo\"\"\",\"E-mail\"\r\n", {u"Nick \"Bo\"", u"E-mail"}},
  };
  for (const Case& c : cases) {
    CStringArray cells;
    EXPECT_EQ(CImportFiledMapDlg::ReadHeaderCells(WriteFile("h.csv", c.bytes), cells), 0u) << c.what;
    EXPECT_EQ(Cells(cells), c.cells) << c.what;
  }
  EXPECT_EQ(CImportFiledMapDlg::ChangeOurFormat(u"\"a\n\"\"b\"\"\""), CString(u"a\"b\""));
  EXPECT_EQ(CImportFiledMapDlg::ChangeOurFormat(u"\""), CString(u"\""));
}

TEST(ImportFieldMapText, RefusalsOfMissingEmptyAndLockedFiles) {
  CStringArray cells;
  EXPECT_EQ(CImportFiledMapDlg::ReadHeaderCells(u"/nonexistent/x.csv", cells), 431u);
  EXPECT_EQ(CImportFiledMapDlg::ReadHeaderCells(WriteFile("e.csv", ""), cells), 431u);
  CString held = WriteFile("held.csv", "a,b\r\n");
  HANDLE h = CreateFileW(held, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ::SetLastError(0);  // the refusal comes from the open, not a stale error
  EXPECT_EQ(CImportFiledMapDlg::ReadHeaderCells(held, cells), 429u);
  CloseHandle(h);
  EXPECT_EQ(CImportFiledMapDlg::ReadHeaderCells(held, cells), 0u);
}

TEST(ImportFieldMapText, NextAndNthStringTable) {
  CString t(u"a;b;;c");
  EXPECT_EQ(CImportFiledMapDlg::GetNextString(t, ';'), CString(u"a"));
  EXPECT_EQ(t, CString(u"b;;c"));
  CString u(u"last");
  EXPECT_EQ(CImportFiledMapDlg::GetNextString(u, ';'), CString(u"last"));
  EXPECT_TRUE(u.IsEmpty());
  struct Case {
    int n;
    const char16_t* field;
  } cases[] = {{1, u"a"}, {2, u"b"}, {3, u""}, {4, u"c"}, {5, u""}, {0, u"a;b;;c"}, {-1, u"a;b;;c"}};
  for (const Case& c : cases) {
    CString text(u"a;b;;c");
    EXPECT_EQ(CImportFiledMapDlg::GetSpecPosString(text, ';', c.n), CString(c.field)) << c.n;
    EXPECT_EQ(text, CString(u"a;b;;c"));
  }
}

class MapDialogTest : public DialogTest {
 protected:
  bool OpenMap(CImportFiledMapDlg& d, const std::string& csv) {
    d.m_strFilePath = WriteFile("map.csv", csv);
    d.m_pResult = &result;
    return Open(d, CImportFiledMapDlg::IDD, &parent);
  }
  void Choose(CImportFiledMapDlg& d, int row, int entry) {
    d.Combo(row).SetCurSel(entry);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CImportFiledMapDlg::IDC_FIRST_COMBO + row, CBN_SELCHANGE),
                  (LPARAM)d.Combo(row).GetSafeHwnd());
  }
  std::vector<CString> Result() { return Cells(result); }
  CStringArray result;
};

TEST_F(MapDialogTest, ThreeColumnsMapByPositionAndOkReturnsElevenTexts) {
  CImportFiledMapDlg d(&parent);
  ASSERT_TRUE(OpenMap(d, "Name,Group,Mobile\r\nAnna,Family,0170\r\n"));
  CRect wr;
  d.GetWindowRect(&wr);
  EXPECT_EQ(wr.Size(), CSize(334, 341));
  EXPECT_EQ(Cells(d.GetColumns()), (std::vector<CString>{Str(434), u"Name", u"Group", u"Mobile"}));
  EXPECT_EQ(d.Combo(0).GetCount(), 3);  // the name lists the columns only
  EXPECT_EQ(d.Combo(1).GetCount(), 4);
  for (int r = 0; r < CImportFiledMapDlg::kRows; ++r) EXPECT_EQ(d.Check(r).GetCheck(), BST_CHECKED) << r;
  EXPECT_FALSE(d.Check(0).IsWindowEnabled());
  EXPECT_FALSE(d.Check(1).IsWindowEnabled());
  EXPECT_TRUE(d.Check(2).IsWindowEnabled());
  // Rows are laid out as the layout says: row 10 at y 250, row 5's box at 143.
  EXPECT_EQ(PlaceOf(d.Combo(10)).top, 250);
  EXPECT_EQ(PlaceOf(d.Check(5)).top, 143);
  EXPECT_EQ(PlaceOf(d.Check(6)).top, 165);
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ResultOf(d), IDOK);
  EXPECT_EQ(Result(), (std::vector<CString>{u"0", u"2", u"3", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0"}));
  d.DestroyWindow();
}

TEST_F(MapDialogTest, ChoosingAColumnResetsTheOtherComboThatShowedIt) {
  CImportFiledMapDlg d(&parent);
  ASSERT_TRUE(OpenMap(d, "a,b,c,d,e\r\n"));
  // Name on column 2, then the group takes column 2: the name goes back to 0.
  Choose(d, 0, 2);
  EXPECT_EQ(d.Combo(2).GetCurSel(), 0);  // mobile showed column 2: reset to none
  Choose(d, 1, 3);
  EXPECT_EQ(d.Combo(0).GetCurSel(), 0);
  EXPECT_EQ(d.Combo(1).GetCurSel(), 3);
  // The do-not-select entry changes nothing else.
  Choose(d, 3, 0);
  EXPECT_EQ(d.Combo(4).GetCurSel(), 5);
  // Clearing the e-mail box disables its combo and makes its value -1.
  d.Check(7).SetCheck(BST_UNCHECKED);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CImportFiledMapDlg::IDC_FIRST_CHECK + 7, BN_CLICKED),
                (LPARAM)d.Check(7).GetSafeHwnd());
  EXPECT_FALSE(d.Combo(7).IsWindowEnabled());
  d.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(result.GetSize(), 11);
  EXPECT_EQ(result[7], CString(u"-1"));
  EXPECT_EQ(result[0], CString(u"0"));
  EXPECT_EQ(result[1], CString(u"3"));
  d.DestroyWindow();
}

TEST_F(MapDialogTest, NoNameChoiceKeepsTheDialogOpen) {
  CImportFiledMapDlg d(&parent);
  ASSERT_TRUE(OpenMap(d, "a,b\r\n"));
  d.Combo(0).SetCurSel(-1);
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(430)});
  EXPECT_EQ(ResultOf(d), -1);
  EXPECT_EQ(result.GetSize(), 0);
  d.DestroyWindow();
}

TEST_F(MapDialogTest, UnreadableFileCancelsAtStartWithItsMessage) {
  CImportFiledMapDlg d(&parent);
  d.m_strFilePath = u"/nonexistent/contacts.csv";
  d.m_pResult = &result;
  d.m_nModalResult = -1;
  d.Create(CImportFiledMapDlg::IDD, &parent);
  EXPECT_EQ(boxes, std::vector<CString>{Str(431)});
  EXPECT_EQ(ResultOf(d), IDCANCEL);
  if (d.GetSafeHwnd()) d.DestroyWindow();
}

class ProgressTest : public DialogTest {};

TEST_F(ProgressTest, CounterTextsRangeAndLayout) {
  auto* box = new CImportCSVFileLoadingDlg(&parent, 1);
  ASSERT_TRUE(box->Create(CImportCSVFileLoadingDlg::IDD, &parent));
  HWND hwnd = box->GetSafeHwnd();
  CRect wr;
  box->GetWindowRect(&wr);
  EXPECT_EQ(wr.Size(), CSize(315, 180));
  box->SetProgressRange(0);
  EXPECT_EQ(box->GetProgressRange(), 1);
  ASSERT_NE(box->GetProgressBar(), nullptr);
  EXPECT_EQ(box->GetProgressBar()->GetUpper(), 1);
  struct Case {
    UINT type;
    CString text;
  } cases[] = {{0, u"Reading 3 of 40"}, {1, u"Deleting 3 of 40"}, {2, u"Backing up 3 of 40"},
               {3, u"Restoring 3 of 40"}, {4, u"Moving 3 of 40"}, {5, u"Reading 3 from the SIM"},
               {6, u"Deleting copies 3 of 40"}, {9, u""}};
  box->SetProgressRange(40);
  for (const Case& c : cases) {
    box->SetMethodType(c.type);
    box->SetProgressPos(3);
    EXPECT_EQ(box->GetCounterText(), c.text) << c.type;
  }
  EXPECT_EQ(box->GetProgressBar()->GetPos(), 3);
  // Message set, no Cancel: counter at 60, bar at 85; with Cancel 50 and 75;
  // without a message 20/45 and 10/35.
  CWnd* counter = box->GetDlgItem(CImportCSVFileLoadingDlg::IDC_COUNTER);
  CWnd* message = box->GetDlgItem(CImportCSVFileLoadingDlg::IDC_MAIN_MESSAGE);
  CWnd* cancel = box->GetDlgItem(CImportCSVFileLoadingDlg::IDC_CANCEL_OP);
  EXPECT_EQ(PlaceOf(*counter).top, 20);
  EXPECT_FALSE(message->IsWindowVisible() && (message->GetStyle() & WS_VISIBLE));
  EXPECT_FALSE(cancel->GetStyle() & WS_VISIBLE);
  CString text(u"Importing contacts");
  box->SetMainMessage(text);
  EXPECT_EQ(PlaceOf(*counter).top, 60);
  EXPECT_EQ(PlaceOf(*box->GetProgressBar()).top, 85);
  box->GetClientRect(&wr);
  const CRect line = PlaceOf(*message);
  EXPECT_EQ(line.left, (wr.Width() - 230) / 2);
  EXPECT_EQ(line.Size(), CSize(230, 40));
  EXPECT_EQ(line.top, 19);
  box->SetCancelEnable(1);
  EXPECT_TRUE(cancel->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(PlaceOf(*counter).top, 50);
  EXPECT_EQ(PlaceOf(*box->GetProgressBar()).top, 75);
  EXPECT_EQ(PlaceOf(*cancel).bottom, wr.Height() - 2);
  CString none;
  box->SetMainMessage(none);
  EXPECT_EQ(PlaceOf(*counter).top, 10);
  EXPECT_EQ(PlaceOf(*box->GetProgressBar()).top, 35);
  box->SetColorBarType(2);
  EXPECT_EQ(box->GetBarBitmapId(), 11232u);
  box->SetColorBarType(7);
  EXPECT_EQ(box->GetBarBitmapId(), 11230u);
  // Enter and Escape do not close it.
  box->ShowWindow(SW_SHOW);
  box->SetFocus();
  tav::InjectKeyStroke(VK_ESCAPE);
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_TRUE(::IsWindow(hwnd) && ::IsWindowVisible(hwnd));
  box->DestroyWindow();  // deletes itself
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(ProgressTest, BeginDisablesTheOwnerAndCancelAsksItToStop) {
  auto* box = new CImportCSVFileLoadingDlg(&parent, 0);
  ASSERT_TRUE(box->Create(CImportCSVFileLoadingDlg::IDD, &parent));
  CRect wr;
  box->GetWindowRect(&wr);
  EXPECT_EQ(wr.Height(), 140);
  box->SetCancelEnable(1);
  box->ShowWindow(SW_SHOW);
  box->OnBegin(&parent);
  EXPECT_FALSE(parent.IsWindowEnabled());
  CWnd* cancel = box->GetDlgItem(CImportCSVFileLoadingDlg::IDC_CANCEL_OP);
  box->UpdateWindow();
  CRect c;
  cancel->GetClientRect(&c);
  Click(*cancel, c.CenterPoint().x, c.CenterPoint().y);
  ASSERT_EQ(parent.Of(WM_CSV_IMPORT_CANCEL).size(), 1u);
  EXPECT_EQ(parent.Of(WM_CSV_IMPORT_CANCEL)[0].wParam, 0u);
  box->OnEnd();
  EXPECT_TRUE(parent.IsWindowEnabled());
  box->DestroyWindow();
}

}  // namespace
