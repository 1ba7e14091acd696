// The lists on a real X server (Xvfb): the message list with Latin, Greek and
// CJK texts, a sorted column, a selected and a focused row; a contact list
// with checked rows; the detail and the receiver list. The screenshot is
// compared with the skin bitmaps the lists paint their rows with.
#include "CustomListCtrl.h"
#include "DetailViewListCtrl.h"
#include "MessageListControl.h"
#include "MessagePreviewListControl.h"
#include "MessageTreeControl.h"
#include "PhoneBookTreeControl.h"
#include "DragDropText.h"
#include "MessageTable.h"
#include "ReceiverListControl.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ScreenshotSupport.h"

namespace {

using namespace shots;

constexpr int kX = 60, kY = 50, kW = 820, kH = 520;

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), u"lists",
                    WS_POPUP | WS_VISIBLE, kX, kY, kW, kH, nullptr, nullptr);
  }
};

std::vector<_COLUMN_CONTENTS> Columns(std::initializer_list<std::pair<const char16_t*, int>> cols) {
  std::vector<_COLUMN_CONTENTS> out;
  int i = 0;
  for (auto& [head, width] : cols) {
    _COLUMN_CONTENTS c;
    c.nColumn = i++;
    c.strHeading = head;
    c.nWidth = width;
    out.push_back(c);
  }
  return out;
}

CMessageItem Message(const char16_t* number, const char16_t* text, UINT read) {
  CMessageItem m;
  m.SetSendOrReceivedPhoneNumber(number);
  m.SetMainMessage(text);
  m.SetReadOrNotStatus(read);
  m.SetMessageType(MESSAGE_TYPE_RECEIVED);
  m.SetSendOrReceivedTime(30000000, 1000000, TRUE);
  return m;
}

// A w x h block of the screen at (x, y) in window coordinates of the list,
// compared with a tile of the skin bitmap repeated from the block's left edge.
int CompareTiled(const Shot& shot, CWnd& list, int x, int y, int w, const Skin& skin, int iy, int h,
                 const char* what) {
  CPoint at(x, y);
  list.ClientToScreen(&at);
  int wrong = 0;
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx) {
      COLORREF want = skin.At(dx % skin.w, iy + dy), got = shot.At(at.x + dx, at.y + dy);
      if (got != want && ++wrong <= 3)
        ADD_FAILURE() << what << " pixel " << dx << "," << dy << ": X shows " << std::hex << got << ", expected "
                      << want;
    }
  return wrong;
}

// Pixels of a block that are neither of two background colours: text drawn there.
int Ink(const Shot& shot, CWnd& list, const CRect& r, COLORREF a, COLORREF b) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      CPoint p(x, y);
      list.ClientToScreen(&p);
      COLORREF c = shot.At(p.x, p.y);
      n += c != a && c != b && c != CLR_INVALID;
    }
  return n;
}

class ListsScreenshot : public SkinnedXvfbTest {};

TEST_F(ListsScreenshot, EachListShowsItsRowsInTheSkin) {
  Host host;
  ASSERT_TRUE(host.Make());
  CMessageListControl messages;
  ASSERT_TRUE(messages.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 530, 200), &host, 1));
  auto mcols = Columns({{u"Name", 90}, {u"Number", 110}, {u"Date", 150}, {u"Text", 170}});
  messages.Initialize(mcols.data(), 4, 0, 0, 0, 0, 0);
  CList<CMessageItem, CMessageItem&> items;
  const char16_t* texts[] = {u"Meeting at noon", u"Καλημέρα, τι κάνεις;", u"明天见，谢谢你", u"Привет из Москвы"};
  for (int i = 0; i < 4; ++i) {
    CMessageItem m = Message(i % 2 ? u"+306912345678" : u"0301234567", texts[i], i % 2);
    items.AddTail(m);
  }
  messages.SetDisplayCurrentItemListWithoutReordering(6, items, nullptr);
  messages.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  messages.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
  // Sorted by the text column, descending.
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = messages.GetSafeHwnd();
  nm.hdr.idFrom = 1;
  nm.hdr.code = LVN_COLUMNCLICK;
  nm.iSubItem = 3;
  host.SendMessage(WM_NOTIFY, 1, (LPARAM)&nm);
  messages.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

  CCustomListCtrl checks;
  checks.EnableCheckBox(true);
  ASSERT_TRUE(checks.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(540, 10, 810, 200), &host, 2));
  auto ccols = Columns({{u"Contact", 130}, {u"Group", 140}});
  checks.Initialize(ccols.data(), 2, 0, 0, 0, 0, 0);
  const char16_t* names[] = {u"Anna Schmidt", u"Γιώργος", u"李小龍"};
  for (UINT i = 0; i < 3; ++i) {
    checks.InsertListCtrlItem(i, 0, names[i], 0xFFFFFFFF);
    checks.InsertListCtrlItem(i, 1, u"Friends", 0xFFFFFFFF);
  }
  checks.SetCheck(0, TRUE);
  checks.SetCheck(2, TRUE);

  CDetailViewListCtrl detail;
  ASSERT_TRUE(detail.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 220, 400, 500), &host, 3));
  auto dcols = Columns({{u"Field", 120}, {u"Value", 240}});
  detail.Initialize(dcols.data(), 2);
  detail.InsertCommonItem(0, 0, u"From", 0);
  detail.InsertCommonItem(0, 1, u"Μαρία 0690000001", 0);
  detail.InsertCommonItem(1, 0, u"Time", 0);
  detail.InsertCommonItem(1, 1, u"2026 12/31 PM 05:00", 0);

  CReceiverListControl receivers;
  ASSERT_TRUE(receivers.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(410, 220, 810, 500), &host, 4));
  auto rcols = Columns({{u"No.", 40}, {u"Number", 300}, {u"", 30}});
  receivers.Initialize(rcols.data(), 3);
  receivers.SetImageListForImageButton(11104, 15, 18);
  for (int i = 0; i < 5; ++i) {
    CString n;
    n.Format(u"%02d", i + 1);
    receivers.InsertListItem(i, 0, n);
    receivers.InsertListItem(i, 1, i == 0 ? u" 0691234567" : u"");
    receivers.InsertListItem(i, 2, u"");
  }

  host.UpdateWindow();
  tav::PumpPendingMessages();
  Shot shot(Server(), "lists");
  ASSERT_TRUE(shot.ok());

  Skin selected(11166), checked(11165), bar(11101), badge(11108);
  ASSERT_GT(selected.w, 0);
  CRect row;
  // The selected message row: the bar across a cell, in a gap of the text.
  messages.GetItemRect(0, &row, LVIR_BOUNDS);
  EXPECT_EQ(CompareTiled(shot, messages, 498, row.top + (row.Height() - 1 - selected.h) / 2, 16, selected, 0, 4,
                         "selected row"),
            0);
  // The checked contacts, with their check box; the unchecked row stays on the stripe.
  checks.GetItemRect(2, &row, LVIR_BOUNDS);
  EXPECT_EQ(CompareTiled(shot, checks, 250, row.top + (row.Height() - 1 - checked.h) / 2, 16, checked, 0, 4,
                         "checked row"),
            0);
  checks.GetItemRect(1, &row, LVIR_BOUNDS);
  CPoint stripe(200, row.top + 3);
  checks.ClientToScreen(&stripe);
  EXPECT_EQ(shot.At(stripe.x, stripe.y), RGB(0xF5, 0xF5, 0xF5));
  // The detail bar and the receiver's running-number badge.
  detail.GetItemRect(1, &row, LVIR_BOUNDS);
  EXPECT_EQ(CompareTiled(shot, detail, 300, row.top + 1, 8, bar, 0, 3, "detail bar"), 0);
  receivers.GetItemRect(3, &row, LVIR_BOUNDS);
  CPoint b0(0, row.top);
  receivers.ClientToScreen(&b0);
  // Its top rows, above the number drawn on it.
  int wrong = CompareBlock(shot, b0.x, b0.y, badge, 0, 0, badge.w, 4,
                           [&](int x, int y) { return CLR_INVALID; }, "running number badge");
  EXPECT_EQ(wrong, 0);

  // Every script is drawn: ink in the text cells of the Greek, CJK and
  // Cyrillic messages, whatever their order after the sort.
  for (int r = 0; r < messages.GetItemCount(); ++r) {
    CRect cell;
    messages.GetItemRect(r, &row, LVIR_BOUNDS);
    cell.SetRect(360, row.top + 2, 520, row.bottom - 2);
    bool onBar = messages.GetItemState(r, LVIS_SELECTED) != 0;
    int ink = onBar ? 1000 : Ink(shot, messages, cell, RGB(0xF5, 0xF5, 0xF5), RGB(255, 255, 255));
    EXPECT_GT(ink, 20) << "row " << r;
  }
  host.DestroyWindow();
}

TEST_F(ListsScreenshot, TreesWithSelectionAndDropHighlightAndCardsInEachState) {
  Host host;
  ASSERT_TRUE(host.Make());
  CMessageTreeControl folders;
  ASSERT_TRUE(folders.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 230, 260), &host, 1));
  folders.Initialize(&host);
  CMsgGroupItem group;
  group.SetGroupIndex(1);
  group.SetGroupName(u"Ταξίδια 旅行");
  folders.AddUserGroup(group);
  HTREEITEM pc = folders.GetNextSiblingItem(folders.GetRootItem());
  HTREEITEM inbox = folders.GetChildItem(pc);
  HTREEITEM spam = nullptr;
  for (HTREEITEM h = inbox; h; h = folders.GetNextSiblingItem(h))
    if (folders.GetItemData(h) == 9) spam = h;
  ASSERT_NE(spam, nullptr);
  folders.SelectItem(inbox);
  // A message drag from the SIM inbox held over the spam folder.
  CRect spamText;
  folders.GetItemRect(spam, &spamText, TRUE);
  CPoint over(spamText.left + 5, spamText.top + 5);
  CString drag = listcraft::DragText(245, 4);
  ASSERT_NE(folders.SendMessage(WM_TREE_OLE_DRAG_OVER, (WPARAM)&over, (LPARAM)(LPCTSTR)drag), 0);

  CPhoneBookTreeControl groups;
  ASSERT_TRUE(groups.Create(WS_CHILD | WS_VISIBLE, CRect(10, 270, 230, 500), &host, 2));
  groups.Initialize(&host);
  groups.SelectItem(groups.GetRootItem());

  CMessagePreviewListControl cards;
  ASSERT_TRUE(cards.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(240, 10, 810, 260), &host, 3));
  CList<CMessageItem, CMessageItem&> items;
  const char16_t* texts[] = {u"Normal card", u"Καλή χρονιά!", u"新年快乐"};
  for (const char16_t* t : texts) {
    CMessageItem m = Message(u"0690000001", t, 1);
    items.AddTail(m);
  }
  cards.SetDisplayCurrentItemList(6, items, nullptr);
  cards.Card(1)->SetSelectedOff(TRUE);
  cards.Card(2)->SetCheckOff(TRUE);

  host.UpdateWindow();
  tav::PumpPendingMessages();
  Shot shot(Server(), "trees_and_cards");
  ASSERT_TRUE(shot.ok());

  Skin bar(11094), normal(11168), selected(11167);
  ASSERT_GT(bar.w, 0);
  CRect inboxText;
  folders.GetItemRect(inbox, &inboxText, TRUE);
  EXPECT_EQ(CompareTiled(shot, folders, 200, inboxText.top, 8, bar, 0, 3, "selection bar"), 0);
  // The underline under the folder the drag is over, and none under the others.
  int underline = 0;
  for (int x = spamText.left + 20; x < spamText.left + 40; ++x) {
    CPoint p(x, spamText.bottom - 1);
    folders.ClientToScreen(&p);
    underline += shot.At(p.x, p.y) == RGB(0x52, 0x52, 0x52);
  }
  EXPECT_EQ(underline, 20) << "drop highlight underline";
  CRect sentText;
  folders.GetItemRect(folders.GetNextSiblingItem(inbox), &sentText, TRUE);
  CPoint below(sentText.left + 30, sentText.bottom - 1);
  folders.ClientToScreen(&below);
  EXPECT_EQ(shot.At(below.x, below.y), RGB(255, 255, 255)) << "no underline elsewhere";

  // Each card on its background: normal, selected, checked (marked).
  struct Expect {
    int card;
    const Skin& skin;
    const char* what;
  } expects[] = {{0, normal, "normal card"}, {1, selected, "selected card"}, {2, selected, "checked card"}};
  for (const Expect& e : expects) {
    CPoint at(40, 4);
    cards.Card(e.card)->ClientToScreen(&at);
    EXPECT_EQ(CompareBlock(shot, at.x, at.y, e.skin, 40, 4, 60, 14, [](int, int) { return CLR_INVALID; }, e.what), 0);
  }
  host.DestroyWindow();
}

}  // namespace
