#include <gtest/gtest.h>

#include "support/ControlTest.h"

using namespace ctltest;

namespace {

HTREEITEM Insert(HWND tv, HTREEITEM parent, const std::u16string& text, LPARAM data, HTREEITEM after = TVI_LAST) {
  TVINSERTSTRUCTW is{};
  is.hParent = parent;
  is.hInsertAfter = after;
  is.item.mask = TVIF_TEXT | TVIF_PARAM;
  is.item.pszText = const_cast<LPWSTR>(text.c_str());
  is.item.lParam = data;
  return TreeView_InsertItem(tv, &is);
}

std::u16string TextOf(HWND tv, HTREEITEM i) {
  WCHAR buf[64] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT;
  it.hItem = i;
  it.pszText = buf;
  it.cchTextMax = 64;
  TreeView_GetItem(tv, &it);
  return buf;
}

RECT Rect(HWND tv, HTREEITEM i, bool text = true) {
  RECT r{};
  TreeView_GetItemRect(tv, i, &r, text);
  return r;
}

}  // namespace

TEST(TreeView, ItemsNavigationAndExpansion) {
  Parent p;
  HWND tv = p.Add(WC_TREEVIEW, u"", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES | TVS_SHOWSELALWAYS, 10, 10, 200, 200, 7);
  HTREEITEM inbox = Insert(tv, TVI_ROOT, u"Inbox", 1);
  HTREEITEM sent = Insert(tv, TVI_ROOT, u"Sent", 2);
  HTREEITEM a = Insert(tv, inbox, u"b-folder", 3);
  HTREEITEM b = Insert(tv, inbox, u"a-folder", 4, TVI_SORT);
  EXPECT_EQ(TreeView_GetCount(tv), 4u);
  EXPECT_EQ(TreeView_GetRoot(tv), inbox);
  EXPECT_EQ(TreeView_GetNextSibling(tv, inbox), sent);
  EXPECT_EQ(TreeView_GetChild(tv, inbox), b) << "sorted insert";
  EXPECT_EQ(TreeView_GetParent(tv, a), inbox);
  // Children are hidden until the parent opens.
  RECT r{};
  EXPECT_FALSE(TreeView_GetItemRect(tv, a, &r, TRUE));
  p.Clear();
  EXPECT_TRUE(TreeView_Expand(tv, inbox, TVE_EXPAND));
  EXPECT_TRUE(TreeView_GetItemRect(tv, a, &r, TRUE));
  EXPECT_TRUE(SendMessageW(tv, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(inbox), TVIS_EXPANDED));
  EXPECT_EQ(p.Codes(WM_NOTIFY), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
  EXPECT_EQ(TreeView_GetNextItem(tv, inbox, TVGN_NEXTVISIBLE), b);
  RECT row = Rect(tv, inbox, false), label = Rect(tv, inbox, true);
  TVHITTESTINFO hi{};
  hi.pt = POINT{label.left + 3, (row.top + row.bottom) / 2};
  EXPECT_EQ(TreeView_HitTest(tv, &hi), inbox);
  EXPECT_TRUE(hi.flags & TVHT_ONITEMLABEL);
  // Clicking the button of an open item closes it.
  hi.pt = POINT{9, (row.top + row.bottom) / 2};
  TreeView_HitTest(tv, &hi);
  EXPECT_EQ(hi.flags, (UINT)TVHT_ONITEMBUTTON);
  Click(tv, 9, (row.top + row.bottom) / 2);
  EXPECT_FALSE(TreeView_GetItemRect(tv, a, &r, TRUE));
  EXPECT_FALSE(SendMessageW(tv, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(inbox), TVIS_EXPANDED));
  EXPECT_EQ(TreeView_DeleteItem(tv, inbox), TRUE);
  EXPECT_EQ(TreeView_GetCount(tv), 1u);
  EXPECT_EQ(TreeView_GetRoot(tv), sent);
}

TEST(TreeView, SelectionByMouseAndKeyboard) {
  Parent p;
  HWND tv = p.Add(WC_TREEVIEW, u"", TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 200, 200, 7);
  HTREEITEM one = Insert(tv, TVI_ROOT, u"one", 1);
  HTREEITEM two = Insert(tv, TVI_ROOT, u"two", 2);
  HTREEITEM child = Insert(tv, two, u"child", 3);
  RECT r = Rect(tv, one);
  p.Clear();
  std::vector<UINT> actions;
  p.answer = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT&) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TVN_SELCHANGEDW)
      actions.push_back(reinterpret_cast<NMTREEVIEWW*>(l)->action);
    return false;
  };
  Click(tv, r.left + 3, r.top + 3);
  EXPECT_EQ(TreeView_GetSelection(tv), one);
  auto codes = p.Codes(WM_NOTIFY);
  EXPECT_EQ(codes, (std::vector<UINT>{NM_SETFOCUS, TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_CLICK}));
  Key(VK_DOWN);
  EXPECT_EQ(TreeView_GetSelection(tv), two);
  Key(VK_RIGHT);  // opens
  Key(VK_RIGHT);  // goes to the first child
  EXPECT_EQ(TreeView_GetSelection(tv), child);
  Key(VK_LEFT);
  EXPECT_EQ(TreeView_GetSelection(tv), two);
  EXPECT_EQ(actions, (std::vector<UINT>{TVC_BYMOUSE, TVC_BYKEYBOARD, TVC_BYKEYBOARD, TVC_BYKEYBOARD}));
  // Collapsing over the selection moves it to the collapsed item.
  TreeView_SelectItem(tv, child);
  TreeView_Expand(tv, two, TVE_COLLAPSE);
  EXPECT_EQ(TreeView_GetSelection(tv), two);
  TreeView_SelectDropTarget(tv, one);
  EXPECT_EQ(TreeView_GetNextItem(tv, nullptr, TVGN_DROPHILITE), one);
  EXPECT_TRUE(SendMessageW(tv, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(one), TVIS_DROPHILITED));
}

TEST(TreeView, LabelEditingAndDrag) {
  Parent p;
  HWND tv = p.Add(WC_TREEVIEW, u"", TVS_EDITLABELS | TVS_LINESATROOT, 10, 10, 200, 200, 7);
  HTREEITEM g = Insert(tv, TVI_ROOT, u"Group", 9);
  HTREEITEM h = Insert(tv, TVI_ROOT, u"Other", 10);
  std::u16string got = u"<none>";
  p.answer = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& res) {
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != TVN_ENDLABELEDITW) return false;
    auto* di = reinterpret_cast<NMTVDISPINFOW*>(l);
    got = di->item.pszText ? di->item.pszText : u"<cancel>";
    res = TRUE;
    return true;
  };
  HWND e = TreeView_EditLabel(tv, g);
  ASSERT_NE(e, nullptr);
  SendMessageW(e, EM_SETSEL, 0, -1);
  Type(u"Friends");
  Key(VK_RETURN);
  EXPECT_EQ(got, u"Friends");
  EXPECT_EQ(TextOf(tv, g), u"Friends");
  TreeView_EditLabel(tv, g);
  Key(VK_ESCAPE);
  EXPECT_EQ(got, u"<cancel>");
  p.Clear();
  RECT r = Rect(tv, h);
  POINT a = Screen(tv, r.left + 3, r.top + 3);
  tav::InjectMouseMove(a.x, a.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  tav::InjectMouseMove(a.x + 15, a.y + 15);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  bool drag = false;
  for (auto& n : p.notes) drag |= n.code == TVN_BEGINDRAGW;
  EXPECT_TRUE(drag);
}
