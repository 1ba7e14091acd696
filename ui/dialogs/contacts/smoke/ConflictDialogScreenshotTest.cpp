// The sync conflict dialog on a real X server (Xvfb), in English and in
// Greek, with Latin, Greek and CJK contacts: the grid's rows with their
// choices, the selected pair in the preview with its differing fields in red
// and the others in grey, the row icons and labels, and the outline round
// the grid.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ConflictItemDialog.h"
#include "GlobalFunction.h"
#include "ScreenshotFixture.h"

#include <string>

namespace {

using namespace shots;
using Preview = CPreviewPBItemForOutlookSync;

CPhoneBookItem Contact(const char16_t* name, const char16_t* mobile, const char16_t* office, const char16_t* mail,
                       const char16_t* memo) {
  CPhoneBookItem c;
  c.SetName(name);
  c.SetCellPhoneNumber(mobile);
  c.SetOfficeNumber(office);
  c.SetEmail(mail);
  c.SetMemo(memo);
  return c;
}

bool Reddish(COLORREF c) { return GetRValue(c) > 200 && GetRValue(c) - GetGValue(c) > 80 && GetGValue(c) == GetBValue(c); }

class ConflictDialogScreenshot : public SkinnedHostTest {
 protected:
  void ShowConflicts(const std::string& language);
};

void ConflictDialogScreenshot::ShowConflicts(const std::string& language) {
  CPhoneBookItemList olToDelete, pcToOutlook, pcToRemove, olToPC, olPairs, pcPairs;
  struct Pair {
    CPhoneBookItem outlook, pc;
  } pairs[] = {
      {Contact(u"Anna Schmidt", u"01701234567", u"030 1234", u"anna@example.org", u"Tennis"),
       Contact(u"Anna Schmidt", u"01701234567", u"030 1234", u"anna@example.org", u"Golf")},
      // The selected one: mobile and memo differ, the name only in case.
      {Contact(u"Μαρία Παππά", u"+306912345678", u"+30210555", u"maria@example.gr", u"Αθήνα"),
       Contact(u"ΜΑΡΊΑ ΠΑΠΠΆ", u"+306987654321", u"+30210555", u"maria@example.gr", u"Θεσσαλονίκη")},
      {Contact(u"李小龍", u"13800138000", u"", u"", u"香港"), Contact(u"李小龍", u"13800138000", u"010", u"", u"香港")},
  };
  for (Pair& p : pairs) {
    olPairs.AddTail(p.outlook);
    pcPairs.AddTail(p.pc);
  }
  _CUSTOM_SYNC_PARAM record{&olToDelete, &pcToOutlook, &pcToRemove, &olToPC, &olPairs, &pcPairs};

  CConflictItemDialog d(&host_);
  d.SetConflictPBLists(&record);
  ASSERT_TRUE(d.Create(CConflictItemDialog::IDD, &host_));
  d.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE);
  d.ShowWindow(SW_SHOW);
  // The user picks the second conflict by its name (no editor opens there).
  CSyncCtrl& grid = d.GetGrid();
  const LPARAM at = MAKELPARAM(grid.GetColumnWidth(0) + 20, 18 + 20 + 10);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  grid.SendMessage(WM_LBUTTONUP, 0, at);
  PumpFor(400);
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  PumpFor(200);

  Shot shot(Server(), "conflict_dialog_" + language);
  ASSERT_TRUE(shot.ok());
  const COLORREF white = RGB(255, 255, 255);
  Preview& p = d.GetPreview();
  ASSERT_EQ(p.OutlookText(Preview::F_NAME), u"Μαρία Παππά");

  // The differing fields in red on both sides, every other value in grey.
  for (int row = 0; row < Preview::kRows; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    const bool differs = row == Preview::F_MOBILE || row == Preview::F_MEMO;
    for (CStaticEx* v : {&p.OutlookValue(row), &p.PCValue(row)}) {
      const CRect r = ScreenRect(*v);
      EXPECT_EQ(CountPixels(shot, r, Reddish) > 10, differs);
      if (!differs && row != Preview::F_HOME && row != Preview::F_OTHER && row != Preview::F_FAX)
        EXPECT_GT(Grey(shot, r, 200), 10) << "a grey value";
    }
    EXPECT_GT(Ink(shot, ScreenRect(p.Label(row)), white, white), 10) << "the label";
    // The row's icon at the pane's left, 2 pixels above its label.
    const int left = ScreenRect(p).left + 5, top = ScreenRect(p.Label(row)).top - 2;
    EXPECT_GT(Ink(shot, CRect(left, top, left + 16, top + 16), white, white), 100) << "the icon";
  }

  // The grid: a text in each row's name and choice cells; the headings.
  CRect g = ScreenRect(d.GetGrid());
  const int half = d.GetGrid().GetColumnWidth(0);
  for (int row = 0; row < 3; ++row) {
    const int top = g.top + 18 + 20 * row;
    EXPECT_GT(Ink(shot, CRect(g.left + half + 2, top + 2, g.right - 2, top + 18), white, RGB(0xF5, 0xF5, 0xF5)), 20)
        << "name of row " << row;
    EXPECT_GT(Ink(shot, CRect(g.left + 2, top + 2, g.left + half - 2, top + 18), white, RGB(0xF5, 0xF5, 0xF5)), 20)
        << "choice of row " << row;
  }
  EXPECT_EQ(shot.At(g.left - 1, g.top + 50), RGB(181, 188, 194)) << "the outline round the grid";
  for (int id : {CConflictItemDialog::IDC_OUTLOOK_HEADING, CConflictItemDialog::IDC_PC_HEADING,
                 CConflictItemDialog::IDC_COUNT_TEXT})
    EXPECT_GT(Grey(shot, ScreenRect(d, id), 200), 10) << id;
  EXPECT_GT(Ink(shot, ScreenRect(d.GetOKButton()), white, white), 100) << "the OK button";

  d.DestroyWindow();
  tav::PumpPendingMessages();
}

TEST_F(ConflictDialogScreenshot, EnglishDialogShowsTheSelectedConflictWithItsDifferencesInRed) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowConflicts("english");
}

TEST_F(ConflictDialogScreenshot, GreekDialogShowsTheSelectedConflictWithItsDifferencesInRed) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  EXPECT_EQ(CGlobalFunction::GetStringFromResource(689), CString(u"Υπερισχύει η έκδοση PC"));
  ShowConflicts("greek");
}

}  // namespace
