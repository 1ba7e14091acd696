// The folder settings of the contact sync on a real X server (Xvfb), over a
// memory address book with Latin, Greek and CJK folder names: the skin's
// caption band, the blue headings, the folder tree with its contact-folder
// images and names, and the chosen folders in the list.
#include "OutlookSettingDlg.h"
#include "OLUtil.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/outlook.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "ScreenshotFixture.h"

#include <filesystem>

namespace {

using namespace shots;

// Neither white nor the page grey: something was drawn there.
bool Drawn(COLORREF c) { return c != RGB(255, 255, 255) && c != RGB(0xEB, 0xEB, 0xEB); }
// The headings' blue, allowing for the smoothing of the glyph edges.
bool HeadingBlue(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 120 && GetBValue(c) > GetRValue(c) + 60; }
// The contact-folder image's card yellow.
bool CardYellow(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 150 && GetBValue(c) < 110; }

int Count(const Shot& shot, const CRect& r, bool (*is)(COLORREF)) { return CountPixels(shot, r, is); }

class OutlookSettingScreenshot : public SkinnedHostTest {};

TEST_F(OutlookSettingScreenshot, TheTreeAndTheChosenFoldersShowInTheSkin) {
  auto backend = std::make_shared<outlook::MemoryBackend>();
  backend->Add(u"p", u"On This Computer", u"Personal");
  backend->Add(u"f", u"On This Computer", u"Φίλοι");
  backend->Add(u"c", u"Google", u"联系人");
  outlook::Application::SetBackendFactory([backend](std::string*) { return backend; });
  const CString file = COLUtil::GetStateFilePath();
  ASSERT_TRUE(COLUtil::WriteSyncFolders(file, {u"On This Computer=>Φίλοι", u"Google=>联系人"}));

  for (auto [language, name] : {std::pair{LANGUAGE_ID_ENGLISH, "outlook_settings"},
                                 std::pair{LANGUAGE_ID_GREEK, "outlook_settings_greek"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tavtest::UseLanguage(language));
    COutlookSettingDlg dialog(&host_);
    ASSERT_TRUE(dialog.Create(COutlookSettingDlg::IDD, &host_));
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(CGlobalFunction::GetStringFromResource(636), title);
    dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    CTreeCtrl& tree = dialog.GetTree();
    HTREEITEM local = tree.GetRootItem();
    ASSERT_TRUE(local);
    tree.SelectItem(tree.GetChildItem(local));
    tree.SelectSetFirstVisible(local);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    tav::PumpPendingMessages();
    Shot shot(Server(), name);
    ASSERT_TRUE(shot.ok());

    // The skin's caption band.
    Skin caption(11041);
    ASSERT_GT(caption.w, 0);
    CRect whole = ScreenRect(dialog);
    EXPECT_EQ(CompareBlock(shot, whole.left + whole.Width() * 3 / 4, whole.top, caption, 0, 0, 1, caption.h,
                           [&](int, int) { return CLR_INVALID; }, "caption band"),
              0);
    // The two headings in blue, the note below the tree in the same blue.
    for (UINT id : {COutlookSettingDlg::IDC_OL_FOLDER_LABEL, COutlookSettingDlg::IDC_OL_CHOSEN_LABEL,
                    COutlookSettingDlg::IDC_OL_NOTE})
      EXPECT_GT(Count(shot, ScreenRect(*dialog.GetDlgItem(id)), HeadingBlue), 20) << "label " << id;
    // The tree: folder names and the contact-folder images of the books.
    CRect treeRect = ScreenRect(tree);
    EXPECT_GT(Count(shot, treeRect, Drawn), 200);
    EXPECT_GT(Count(shot, treeRect, CardYellow), 30) << "contact-folder images in the tree";
    // The list: two rows, each with its image and its path.
    CRect listRect = ScreenRect(dialog.GetList());
    ASSERT_EQ(2, dialog.GetList().GetItemCount());
    for (int row = 0; row < 2; ++row) {
      CRect r;
      dialog.GetList().GetItemRect(row, &r, LVIR_BOUNDS);
      dialog.GetList().ClientToScreen(&r);
      r.IntersectRect(r, listRect);
      EXPECT_GT(Count(shot, r, CardYellow), 10) << "row image " << row;
      EXPECT_GT(Count(shot, CRect(r.left + 24, r.top, r.right, r.bottom), Drawn), 40) << "row text " << row;
    }
    // The buttons wear their bitmap: not the plain page colour.
    for (UINT id : {(UINT)IDOK, (UINT)IDCANCEL, (UINT)COutlookSettingDlg::IDC_OL_ADD})
      EXPECT_GT(Count(shot, ScreenRect(*dialog.GetDlgItem(id)), Drawn), 100) << "button " << id;
    dialog.DestroyWindow();
  }
  outlook::Application::SetBackendFactory(nullptr);
  std::filesystem::remove(tav::NativePath(file.str()));
}

}  // namespace
