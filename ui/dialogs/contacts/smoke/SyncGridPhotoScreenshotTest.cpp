// The sync grid and the photo editor on a real X server (Xvfb), with Latin,
// Greek and CJK contact data: the grid's stripes, row lines and texts (the
// selected row in orange), an open drop-down editor, and the photo editor's
// skinned caption with the picture under its grey crop frame.
#include "PhotoRegDlg.h"
#include "SyncCtrl.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/roots.h>
#include <tav/user.h>

#include "ImageFixtures.h"
#include "ScreenshotSupport.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace shots;

class Host : public CWnd {
 public:
  BOOL Make(int x, int y, int w, int h) {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr);
  }
};

int Count(const Shot& shot, const CRect& r, const std::function<bool(COLORREF)>& is) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = shot.At(x, y);
      n += c != CLR_INVALID && is(c);
    }
  return n;
}

bool Ink(COLORREF c) { return GetRValue(c) < 160 && GetGValue(c) < 160; }
bool Orange(COLORREF c) { return GetRValue(c) > 200 && GetBValue(c) < 120 && GetGValue(c) > 60; }

class SyncGridPhotoScreenshot : public SkinnedXvfbTest {};

TEST_F(SyncGridPhotoScreenshot, TheGridAndThePhotoEditorShowTheirContacts) {
  CBaseDialog::SetFadeSleep([](DWORD) {});
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);

  Host host;
  ASSERT_TRUE(host.Make(10, 10, 380, 240));
  CSyncCtrl grid;
  ASSERT_TRUE(grid.Create(CSyncCtrl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 240), &host, 1));
  CStringList sides;
  for (const char16_t* s : {u"Outlook", u"Τηλέφωνο", u"跳过"}) sides.AddTail(CString(s));
  grid.InsertColumn(0, u"Winner", -1, 110, HDF_LEFT, CSyncColumn::KIND_COMBO, &sides);
  grid.InsertColumn(1, u"Name", -1, 150, HDF_LEFT, CSyncColumn::KIND_TEXT, nullptr);
  grid.InsertColumn(2, u"Number", -1, 110, HDF_LEFT, CSyncColumn::KIND_EDIT, nullptr);
  struct R {
    const char16_t *side, *name, *number;
  } rows[] = {{u"Outlook", u"Anna Schmidt", u"01701234567"},
              {u"Τηλέφωνο", u"Γιώργος Παπαδόπουλος", u"+306912345678"},
              {u"跳过", u"李小龍", u"13800138000"},
              {u"Outlook", u"Zoë Ångström", u"+4930123456"}};
  int data = 100;
  for (const R& r : rows) {
    CSyncCtrlItem cells[3] = {CSyncCtrlItem(r.side), CSyncCtrlItem(r.name), CSyncCtrlItem(r.number)};
    grid.SetRowItemData(grid.AddRowItems(cells, 3, true), data++);
  }
  // A 600 x 400 picture: sky over grass with a dark figure in the middle.
  std::string dir = tavtest::FreshDir("photo");
  std::vector<uint8_t> bmp = tavtest::MakeBmp(600, 400, [](int x, int y) {
    if ((x - 300) * (x - 300) + (y - 170) * (y - 170) < 50 * 50) return RGB(60, 40, 30);
    if (x > 250 && x < 350 && y > 210) return RGB(70, 50, 90);
    return y < 260 ? RGB(120, 180, 235) : RGB(90, 170, 80);
  });
  std::filesystem::path pic = std::filesystem::path(dir) / "portrait.bmp";
  std::ofstream(pic, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  CPhotoRegDlg photo(&host);
  photo.m_strPhotoPath = CString(tav::ToWindowsPath(pic).c_str());
  photo.m_nModalResult = -1;
  ASSERT_TRUE(photo.Create(CPhotoRegDlg::IDD, &host));
  ASSERT_EQ(photo.m_nModalResult, -1);
  photo.SetWindowPos(nullptr, 400, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  photo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  tav::PumpPendingMessages();

  // The grid last: its drop-down editor closes when it loses the focus.
  grid.SortList(0, 1);
  grid.SetRowSelected(grid.GetIndexWithData(101));  // the Greek row, a drop-down cell
  tav::PumpPendingMessages();
  grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  tav::PumpPendingMessages();
  Shot shot(Server(), "sync_grid_and_photo_editor");
  ASSERT_TRUE(shot.ok());

  // The grid: grey stripe of the second column, texts in every row, the
  // selected row's texts in orange and the others not.
  CRect g;
  grid.GetWindowRect(&g);
  EXPECT_EQ(shot.At(g.left + 180, g.top + 18 + 20 * 6 + 10), RGB(0xF5, 0xF5, 0xF5));
  const int selected = grid.GetSelectRowIndex();
  ASSERT_GE(selected, 0);
  for (int r = 0; r < 4; ++r) {
    CRect band(g.left + 110, g.top + 18 + 20 * r, g.left + 260, g.top + 38 + 20 * r);
    if (r == selected) {
      EXPECT_GT(Count(shot, band, Orange), 20) << "row " << r;
    } else {
      EXPECT_GT(Count(shot, band, Ink), 20) << "row " << r;
      EXPECT_EQ(Count(shot, band, Orange), 0) << "row " << r;
    }
  }
  // The drop-down editor opened on the selected row's first cell, with its list.
  CWnd* combo = grid.GetActiveComboEditor();
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(static_cast<CComboBox*>(combo)->GetDroppedState());

  // The photo editor: the skin's caption band and the frame's outline over the picture.
  Skin caption(11041);
  ASSERT_GT(caption.w, 0);
  CRect d;
  photo.GetWindowRect(&d);
  EXPECT_EQ(CompareBlock(shot, d.left + d.Width() * 3 / 4, d.top, caption, 0, 0, 1, caption.h,
                         [&](int, int) { return CLR_INVALID; }, "caption band"),
            0);
  CRect v;
  photo.GetView()->GetWindowRect(&v);
  CPoint f = photo.GetView()->FramePosition();
  EXPECT_EQ(shot.At(v.left + f.x, v.top + f.y + 30), RGB(0x7F, 0x7F, 0x7F));
  // The figure's dark head sits inside the frame.
  EXPECT_GT(Count(shot, CRect(v.left + f.x, v.top + f.y, v.left + f.x + 96, v.top + f.y + 96),
                  [](COLORREF c) { return GetRValue(c) < 80 && GetBValue(c) < 80; }),
            200);

  photo.DestroyWindow();
  grid.DestroyWindow();
  host.DestroyWindow();
  std::filesystem::remove_all(dir);
  Gdiplus::GdiplusShutdown(token);
  CBaseDialog::SetFadeSleep(nullptr);
}

}  // namespace
