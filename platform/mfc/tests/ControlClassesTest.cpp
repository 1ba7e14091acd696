/*
 * Exercises the wrapper classes for controls, menus, drag and drop, file dialogs and frames
 * through windows that are actually created. A test makes a popup parent, puts controls in it,
 * acts through the wrapper and reads the result back. Notices and owner-draw messages go to the
 * parent, which hands them back to the control's own object, and small subclasses count what
 * arrives there. Menu tracking, a drag and a dialog block until they end, so their input comes
 * from a hook that must be set before the blocking call and cleared afterwards.
 */
#include <gtest/gtest.h>

#include "afxcmn.h"
#include "afxdlgs.h"
#include "afxole.h"
#include "tav/controls.h"
#include "tav/user.h"

namespace {

// Stops at the first call that reports nothing handled. The cap of 20 rounds keeps a window that
// goes on posting messages from hanging the test.
void Pump() {
  for (int i = 0; i < 20 && tav::PumpPendingMessages() > 0; ++i) {
  }
}

class Host : public CWnd {
 public:
  // The popup covers x 50 to 449 and y 50 to 349 on the screen. The drag test relies on this, as
  // it presses the button at (100, 100).
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr);
  }
};

// A list that handles its own reflected notices, as the system's lists do.
class ReflectingList : public CListCtrl {
 public:
  int changed = 0;
  void OnItemChanged(NMHDR* hdr, LRESULT* result) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    // uChanged is a mask of what changed. Counting only state changes keeps text and item data
    // updates out of the total.
    if (nm->uChanged & LVIF_STATE) ++changed;
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};

// This entry lets the list object see the notice that its window sends to the parent. Without it
// the handler would not run and the count would stay at 0.
BEGIN_MESSAGE_MAP(ReflectingList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &ReflectingList::OnItemChanged)
END_MESSAGE_MAP()

class OwnerButton : public CButton {
 public:
  int draws = 0;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++draws;
    FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
};

// Owner-drawn boxes that count what their parent hands back to them.
template <class Box>
class CountingBox : public Box {
 public:
  int draws = 0, measures = 0;
  void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measures;
    // An arbitrary height that the test looks for in the struct, to show that the answer came from
    // this override.
    mis->itemHeight = 17;
  }
};

class TextTarget : public COleDropTarget {
 public:
  std::u16string dropped;
  int leaves = 0;
  // The offered effect is a move even if the source also allows a copy, so a completed drop of
  // text ends as DROPEFFECT_MOVE.
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    return data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    // The handle belongs to the caller here, so it is freed once the text has been copied out.
    HGLOBAL g = data->GetGlobalData(CF_TEXT);
    if (!g) return FALSE;
    // The block is read as 16-bit text up to its terminator although the format is CF_TEXT, so the
    // source has to store it the same way.
    dropped = static_cast<const WCHAR*>(GlobalLock(g));
    GlobalUnlock(g);
    GlobalFree(g);
    return TRUE;
  }
  void OnDragLeave(CWnd*) override { ++leaves; }
};

}  // namespace

TEST(ControlClasses, ListCtrlWrapsTheListView) {
  Host host;
  ASSERT_TRUE(host.Make());
  ReflectingList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &host, 10));
  // LVS_EX_CHECKBOXES is what gives the items the check state that SetCheck and GetCheck use
  // below.
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 100), 0);
  EXPECT_EQ(list.InsertColumn(1, u"Number", LVCFMT_RIGHT, 80), 1);
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
  int i = list.InsertItem(0, u"Anna");
  list.SetItemText(i, 1, u"+4912345");
  list.SetItemData(i, 77);
  EXPECT_EQ(list.GetItemText(0, 1), CString(u"+4912345"));
  EXPECT_EQ(list.GetItemData(0), 77u);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_GE(list.changed, 1) << "LVN_ITEMCHANGED reached the list itself";
  // The position is an iterator: null would mean no selection. GetNextSelectedItem returns the
  // item and moves the position on, so after the single selected item it becomes null.
  POSITION pos = list.GetFirstSelectedItemPosition();
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(list.GetNextSelectedItem(pos), 0);
  EXPECT_EQ(pos, nullptr);
  list.SetCheck(0, TRUE);
  EXPECT_TRUE(list.GetCheck(0));
  // Takes the child windows down with the host while the C++ objects that wrap them are still
  // alive.
  host.DestroyWindow();
}

TEST(ControlClasses, TreeEditButtonAndCombo) {
  Host host;
  ASSERT_TRUE(host.Make());
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 150, 150}, &host, 11));
  // The two numbers are the normal and the selected image index. The next call uses another
  // overload, whose second argument is the parent item.
  HTREEITEM root = tree.InsertItem(u"PC", 1, 2);
  HTREEITEM child = tree.InsertItem(u"Inbox", root);
  tree.SetItemData(child, 42);
  EXPECT_EQ(tree.GetItemText(child), CString(u"Inbox"));
  EXPECT_EQ(tree.GetItemData(child), 42u);
  EXPECT_EQ(tree.GetParentItem(child), root);
  EXPECT_TRUE(tree.ItemHasChildren(root));
  tree.SelectItem(child);
  EXPECT_EQ(tree.GetSelectedItem(), child);

  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{160, 0, 300, 20}, &host, 12));
  edit.SetWindowText(u"hello");
  // The end is exclusive: 1 to 3 selects the "el" of "hello", so replacing it with "EL" gives
  // "hELlo".
  edit.SetSel(1, 3);
  int a = 0, b = 0;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  edit.ReplaceSel(u"EL");
  CString s;
  edit.GetWindowText(s);
  EXPECT_EQ(s, CString(u"hELlo"));

  OwnerButton button;
  ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{160, 30, 200, 50}, &host, 13));
  // Forces the paint now, so that the draw request has gone to the host and back before the
  // counter is read.
  button.UpdateWindow();
  EXPECT_GE(button.draws, 1) << "WM_DRAWITEM is reflected to the button";

  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{160, 60, 300, 160}, &host, 14));
  combo.AddString(u"one");
  combo.AddString(u"two");
  combo.SetCurSel(1);
  CString t;
  combo.GetLBText(combo.GetCurSel(), t);
  EXPECT_EQ(t, CString(u"two"));
  host.DestroyWindow();
}

TEST(ControlClasses, OwnerDrawnListAndComboBoxesDrawAndMeasureTheirOwnItems) {
  Host host;
  ASSERT_TRUE(host.Make());
  CountingBox<CListBox> list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, RECT{0, 0, 100, 100}, &host, 21));
  CountingBox<CComboBox> combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, RECT{110, 0, 210, 100},
                           &host, 22));
  // Sends the host the two owner-draw messages a box's parent receives and expects one more call
  // of each override. The counters are taken by reference, since copies would not show the change.
  auto check = [&](CWnd& box, UINT type, UINT id, const int& draws, const int& measures) {
    SCOPED_TRACE(id);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = type;
    dis.CtlID = id;
    dis.hwndItem = box.GetSafeHwnd();
    // Creating the box may already have caused calls, so the counts are compared with these
    // starting values and not with zero.
    const int drawn = draws, measured = measures;
    EXPECT_EQ(host.SendMessage(WM_DRAWITEM, id, (LPARAM)&dis), TRUE);
    EXPECT_EQ(draws, drawn + 1);
    // Unlike DRAWITEMSTRUCT this struct has no window handle, so the host can find the box only by
    // its control id, here 21 or 22.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = type;
    mis.CtlID = id;
    EXPECT_EQ(host.SendMessage(WM_MEASUREITEM, id, (LPARAM)&mis), TRUE);
    EXPECT_EQ(measures, measured + 1);
    EXPECT_EQ(mis.itemHeight, 17u);
  };
  check(list, ODT_LISTBOX, 21, list.draws, list.measures);
  check(combo, ODT_COMBOBOX, 22, combo.draws, combo.measures);
  host.DestroyWindow();
}

TEST(ControlClasses, MenuFromHandleAndTracking) {
  Host host;
  ASSERT_TRUE(host.Make());
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 7, u"&Reply");
  menu.AppendMenu(MF_STRING, 8, u"&Forward");
  // The handle must lead back to this very object, not to a temporary wrapper.
  EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
  // The return value is the state before the call, so it is still MF_ENABLED although the item is
  // now grayed.
  EXPECT_EQ(menu.EnableMenuItem(8, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  // Down selects item 7, the second Down the grayed 8, Up goes back to 7 and Enter picks it.
  tav::SetPopupMenuHook([](HWND, HMENU) {
    tav::InjectKeyStroke(VK_DOWN);
    tav::InjectKeyStroke(VK_DOWN);  // the grayed item is passed over by Enter, not by the arrows
    tav::InjectKeyStroke(VK_UP);
    tav::InjectKeyStroke(VK_RETURN);
  });
  // TPM_RETURNCMD makes the call return the chosen id, which is what the test compares.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, &host), 7);
  tav::SetPopupMenuHook(nullptr);
  host.DestroyWindow();
}

TEST(ControlClasses, DragAndDropBetweenWindows) {
  Host source, target;
  ASSERT_TRUE(source.Make());
  // Lies at x 500 to 699, clear of the source window, so the injected x positions decide which
  // window is under the mouse.
  ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), u"target", WS_POPUP | WS_VISIBLE, 500, 50, 200, 200, nullptr,
                              nullptr));
  TextTarget drop;
  ASSERT_TRUE(drop.Register(&target));
  COleDataSource data;
  std::u16string text = u"MSG:3";
  // Room for five characters and a terminator, 12 bytes. Only the five are copied in, and
  // GMEM_ZEROINIT supplies the terminator that OnDrop reads up to.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, (text.size() + 1) * 2);
  std::copy(text.begin(), text.end(), static_cast<WCHAR*>(GlobalLock(g)));
  GlobalUnlock(g);
  // The data source takes over the handle, so the test does not free it and can drag the same data
  // twice.
  data.CacheGlobalData(CF_TEXT, g);
  tav::InjectMouseMove(100, 100);
  // A drag starts with the button held, so the press is injected and pumped before DoDragDrop is
  // called.
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  Pump();
  // The first move stays inside the source, the next two are over the target, and letting go of
  // the button there makes the drop.
  tav::SetDragDropHook([] {
    tav::InjectMouseMove(300, 100);
    tav::InjectMouseMove(550, 100);
    tav::InjectMouseMove(560, 110);
    tav::InjectMouseButton(tav::MouseButton::Left, false);
  });
  EXPECT_EQ(data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
  EXPECT_EQ(drop.dropped, text);
  EXPECT_EQ(drop.leaves, 0) << "a drop is not a leave";
  // Escape cancels over the target.
  tav::InjectMouseMove(100, 100);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  Pump();
  tav::SetDragDropHook([] {
    tav::InjectMouseMove(550, 100);
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  // Emptied so that text left from the first drop cannot be mistaken for a second one.
  drop.dropped.clear();
  EXPECT_EQ(data.DoDragDrop(), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(drop.dropped.empty());
  EXPECT_EQ(drop.leaves, 1);
  tav::SetDragDropHook(nullptr);
  // Escape ended the drag with the button still down, so it is released here.
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  source.DestroyWindow();
  target.DestroyWindow();
}

TEST(ControlClasses, FileDialogAnsweredThroughItsNameField) {
  Host host;
  ASSERT_TRUE(host.Make());
  WCHAR cur[512];
  GetCurrentDirectoryW(512, cur);
  // Answers the dialog as a user would, by filling in the name and pressing OK. Without it DoModal
  // would wait for input.
  tav::SetModalDialogHook([](HWND dlg) {
    SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, u"export");
    SendMessageW(dlg, WM_COMMAND, IDOK, 0);
  });
  CFileDialog save(FALSE, u"csv", nullptr, OFN_HIDEREADONLY, u"CSV Files(*.csv) | *.csv||", &host);
  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetFileName(), CString(u"export.csv")) << "the default extension is added";
  EXPECT_EQ(save.GetFolderPath(), CString(cur));
  // Open insists on an existing file.
  tav::SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
  int shown = 0;
  tav::SetModalDialogHook([&](HWND dlg) {
    // Only the first call answers; a later one returns at once.
    if (shown++) return;
    SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, u"missing.jpg");
    SendMessageW(dlg, WM_COMMAND, IDOK, 0);
    // With OFN_FILEMUSTEXIST the OK is refused because missing.jpg is not there, and the message
    // box hook answers the complaint. The dialog therefore still exists and needs the IDCANCEL
    // below to close.
    EXPECT_TRUE(IsWindow(dlg)) << "stays open";
    SendMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CFileDialog open(TRUE, u"jpg", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, u"Image Files(*.jpg) | *.jpg||", &host);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  // The hook refers to the local counter, so it must be gone before the test returns.
  tav::SetModalDialogHook(nullptr);
  tav::SetMessageBoxHook(nullptr);
  host.DestroyWindow();
}

namespace {

// The frame's message bar is its status bar wherever it sits, and only one
// with a framework object; a plain window with the same id is not it.
TEST(ControlClasses, FrameFindsItsMessageBarAmongDescendants) {
  auto* frame = new CFrameWnd;  // deletes itself when destroyed
  CStatic holder;
  CStatusBar bar;
  RECT r{0, 0, 300, 200};
  ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_POPUP, r));
  EXPECT_EQ(frame->GetMessageBar(), nullptr);

  ASSERT_TRUE(holder.Create(u"", WS_CHILD, CRect(0, 0, 300, 200), frame, 7));
  // Has the right class and the right id, passed in the menu parameter as for any child window,
  // but no C++ object is attached to it.
  HWND bare = ::CreateWindowExW(0, STATUSCLASSNAME, nullptr, WS_CHILD, 0, 0, 10, 10, holder.m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_STATUS_BAR)), nullptr, nullptr);
  ASSERT_TRUE(bare);
  EXPECT_EQ(frame->GetMessageBar(), nullptr) << "no framework object";
  // Only the handles are compared, because no permanent object stands for this window.
  EXPECT_EQ(frame->GetDescendantWindow(AFX_IDW_STATUS_BAR)->m_hWnd, bare) << "two levels down";
  ::DestroyWindow(bare);

  // The bare window is gone by now, so the id belongs to this bar alone. Its parent is the holder,
  // which puts it two levels below the frame.
  ASSERT_TRUE(bar.Create(&holder));
  EXPECT_EQ(frame->GetMessageBar(), &bar);
  // TRUE restricts the search to windows with a permanent object, which the holder has.
  EXPECT_EQ(frame->GetDescendantWindow(7, TRUE), &holder);
  EXPECT_EQ(frame->GetDescendantWindow(12345), nullptr);
  frame->DestroyWindow();
}

}  // namespace
