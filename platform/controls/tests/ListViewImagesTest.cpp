/*
 * Renders a list view and a tree view that share one image list into an off-screen canvas and
 * reads single pixels back. Image 0 is solid red and image 1 solid blue, so a pixel's colour tells
 * which image was drawn. The tree's custom draw is answered by the parent, which also records the
 * stages.
 */
#include <gtest/gtest.h>

#include "support/ControlTest.h"
#include "Pixels.h"

using namespace ctltest;

namespace {

// Makes a bitmap filled with one colour; the caller owns it and must delete it. The bitmap is
// taken out of the memory context at the end so that the caller can use it elsewhere.
HBITMAP Solid(int w, int h, COLORREF c) {
  HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT r{0, 0, w, h};
  HBRUSH br = CreateSolidBrush(c);
  FillRect(mem, &r, br);
  DeleteObject(br);
  SelectObject(mem, old);
  DeleteDC(mem);
  return bmp;
}

}  // namespace

TEST(ListViewImages, SmallImagesAndTreeImagesAreDrawn) {
  Parent p;
  HWND lv = p.Add(WC_LISTVIEW, u"", LVS_REPORT, 0, 0, 200, 100, 1);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 150;
  ListView_InsertColumn(lv, 0, &col);
  HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
  HBITMAP red = Solid(16, 16, RGB(255, 0, 0)), blue = Solid(16, 16, RGB(0, 0, 255));
  ImageList_Add(il, red, nullptr);
  ImageList_Add(il, blue, nullptr);
  ListView_SetImageList(lv, il, LVSIL_SMALL);
  LVITEMW it{};
  it.mask = LVIF_TEXT | LVIF_IMAGE;
  it.pszText = const_cast<LPWSTR>(u"x");
  it.iImage = 1;
  ListView_InsertItem(lv, &it);
  // The rectangle's left member carries the requested part into the call and is overwritten by the
  // result.
  RECT icon{LVIR_ICON, 0, 0, 0};
  ASSERT_TRUE(SendMessageW(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon)));
  EXPECT_EQ(icon.right - icon.left, 16);
  RECT rc;
  GetClientRect(lv, &rc);
  tavtest::Canvas canvas(rc.right, rc.bottom);
  SendMessageW(lv, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  EXPECT_EQ(canvas.at(icon.left + 8, (icon.top + icon.bottom) / 2), RGB(0, 0, 255));

  HWND tv = p.Add(WC_TREEVIEW, u"", 0, 0, 110, 200, 80, 2);
  TreeView_SetImageList(tv, il, TVSIL_NORMAL);
  TVINSERTSTRUCTW is{};
  is.hParent = TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  is.item.pszText = const_cast<LPWSTR>(u"Inbox");
  is.item.iImage = 0;
  is.item.iSelectedImage = 1;
  HTREEITEM item = TreeView_InsertItem(tv, &is);
  RECT label{};
  // TRUE asks for the text's rectangle alone, so the image lies to its left.
  TreeView_GetItemRect(tv, item, &label, TRUE);
  // Custom draw sees the item with its level, and its colours are used.
  std::vector<DWORD> stages;
  // The lambda captures locals by reference, so it must be removed before they go out of scope.
  p.answer = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& res) {
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != NM_CUSTOMDRAW ||
        reinterpret_cast<NMHDR*>(l)->hwndFrom != tv)
      return false;
    auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(l);
    stages.push_back(cd->nmcd.dwDrawStage);
    // Item stages are sent only if the first stage asks for them.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) res = CDRF_NOTIFYITEMDRAW;
    else {
      cd->clrTextBk = RGB(0, 255, 0);
      res = CDRF_DODEFAULT;
    }
    return true;
  };
  GetClientRect(tv, &rc);
  tavtest::Canvas tc(rc.right, rc.bottom);
  SendMessageW(tv, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(tc.dc()), PRF_CLIENT);
  EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT}));
  // The item isn't selected, so image 0 is drawn and not iSelectedImage. Ten pixels left of the
  // label falls inside the icon.
  EXPECT_EQ(tc.at(label.left - 10, (label.top + label.bottom) / 2), RGB(255, 0, 0)) << "the unselected image";
  // Near the label's top right corner, where the background shows and not a letter.
  EXPECT_EQ(tc.at(label.right - 2, label.top + 1), RGB(0, 255, 0)) << "the custom text background";
  p.answer = nullptr;
  // The windows go before the image list that both of them use.
  DestroyWindow(lv);
  DestroyWindow(tv);
  ImageList_Destroy(il);
  DeleteObject(red);
  DeleteObject(blue);
}
