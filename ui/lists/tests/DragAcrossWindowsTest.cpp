// A drag from the message list in one window onto the folder tree in
// another, through the platform's drag loop, with injected mouse input.
#include "MessageListControl.h"
#include "MessageTreeControl.h"
#include "PhoneBookListControl.h"
#include "PhoneBookTreeControl.h"

#include <afxole.h>
#include <tav/user.h>

#include "MessageTable.h"
#include "support/ListFixture.h"

namespace {

using listtest::ListTest;
using listtest::RecordingParent;

// Holds the two top-level windows of a drag: the list is created in the fixture's parent and the
// tree in other. Both record their messages, so a test can tell which window was notified.
class DragAcross : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), u"trees", WS_POPUP | WS_VISIBLE, 520, 40, 300, 300, nullptr,
                               nullptr));
    cols.resize(2);
    cols[0].strHeading = u"Name";
    cols[0].nWidth = 150;
    cols[1].nColumn = 1;
    cols[1].strHeading = u"Number";
    cols[1].nWidth = 150;
  }
  void TearDown() override {
    // The hook is global to the platform layer and would otherwise still act in the next test.
    tav::SetDragDropHook(nullptr);
    // SetUp may have stopped before this window was created, and TearDown runs even then.
    if (other.GetSafeHwnd()) other.DestroyWindow();
    ListTest::TearDown();
  }
  // Presses on the list's first row, moves enough to start a drag, and lets
  // the drag loop carry the mouse to the tree item and release it there.
  void DragRowOnto(CListCtrl& list, CTreeCtrl& tree, HTREEITEM target) {
    CRect row;
    list.GetItemRect(0, &row, LVIR_LABEL);
    CPoint from = ScreenPoint(list, row.left + 10, row.top + 8);
    // Scrolling can move the item, so it has to happen before the rectangle is read.
    tree.EnsureVisible(target);
    CRect label;
    tree.GetItemRect(target, &label, TRUE);
    CPoint to = ScreenPoint(tree, label.left + 4, label.top + label.Height() / 2);
    // Installed before the button goes down, because the moves to the target and the release have
    // to be injected once the drag loop is running. The point is captured by value.
    tav::SetDragDropHook([to] {
      tav::InjectMouseMove(to.x - 5, to.y);
      tav::InjectMouseMove(to.x, to.y);
      tav::InjectMouseButton(tav::MouseButton::Left, false);
    });
    tav::InjectMouseMove(from.x, from.y);
    tav::InjectMouseButton(tav::MouseButton::Left, true);
    // Two moves of 12 and 6 pixels take the mouse clearly past the distance at which a press
    // becomes a drag.
    tav::InjectMouseMove(from.x + 12, from.y + 6);
    tav::InjectMouseMove(from.x + 24, from.y + 12);
    PumpFor(200);
  }
  RecordingParent other;
  std::vector<_COLUMN_CONTENTS> cols;
};

TEST_F(DragAcross, MessagesDraggedFromTheListLandOnAFolderOfAnotherWindow) {
  CMessageListControl list;
  ASSERT_TRUE(MakeList(list));
  list.Initialize(cols.data(), 2, 0, 0, 0, 0, 0);
  CList<CMessageItem, CMessageItem&> messages;
  CMessageItem m;
  m.SetSendOrReceivedPhoneNumber(u"0690000001");
  m.SetMainMessage(u"hi");
  messages.AddTail(m);
  list.SetDisplayCurrentItemListWithoutReordering(6, messages, nullptr);
  CMessageTreeControl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 280), &other, 7));
  tree.Initialize(&other);
  HTREEITEM spam = nullptr;
  // The folders are children of the second root item; the one wanted is found by its item data 9,
  // not by its position or text.
  for (HTREEITEM h = tree.GetChildItem(tree.GetNextSiblingItem(tree.GetRootItem())); h; h = tree.GetNextSiblingItem(h))
    if (tree.GetItemData(h) == 9) spam = h;
  ASSERT_NE(spam, nullptr);

  DragRowOnto(list, tree, spam);
  EXPECT_EQ(parent.Of(WM_DRAG_BEGIN).size(), 1u) << "the list's window collects its selection";
  auto dropped = other.Of(WM_MSG_DROPPED_ON_FOLDER);
  ASSERT_EQ(dropped.size(), 1u) << "the drop reached the tree of the other window";
  // wParam is the 6 the list was filled with, the source of the messages, and lParam is the item
  // data of the target folder.
  EXPECT_EQ(dropped[0].wParam, 6u);
  EXPECT_EQ(dropped[0].lParam, 9);
}

TEST_F(DragAcross, ContactsDraggedOntoTheMessageTreeAreRefused) {
  CPhoneBookListControl list;
  ASSERT_TRUE(MakeList(list));
  list.Initialize(cols.data(), 2, 0, 0, 0, 0, 0);
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CPhoneBookItem c;
  c.SetName(u"Anna");
  contacts.AddTail(c);
  list.SetDisplayCurrentItemList(10000, contacts);
  CMessageTreeControl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 280), &other, 7));
  tree.Initialize(&other);
  DragRowOnto(list, tree, tree.GetRootItem());
  // Shows that a drag did start, so the missing drop message below means a refusal and not a drag
  // that never began.
  EXPECT_EQ(parent.Of(WM_DRAG_BEGIN).size(), 1u);
  EXPECT_TRUE(other.Of(WM_MSG_DROPPED_ON_FOLDER).empty());
}

}  // namespace
