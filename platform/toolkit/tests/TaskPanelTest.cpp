// The toolkit's task panel: groups stacked inside the margins and sized to
// their word-wrapped items and icons, found and removed by id, made by the
// program's own factory, scrolled within their height, and drawn in the
// paint manager's colours (normal and special groups apart).
#include "toolkit/TaskPanel.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "TestPacks.h"
#include "tav/user.h"

namespace {

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 400, nullptr, nullptr);
  }
};

class TaggedGroup : public CXTPTaskPanelGroup {
 public:
  using CXTPTaskPanelGroup::CXTPTaskPanelGroup;
  int tag = 42;
};

class Panel : public CXTPTaskPanel {
 public:
  bool own = false;

 protected:
  CXTPTaskPanelGroup* CreateGroup() override { return own ? new TaggedGroup(this) : CXTPTaskPanel::CreateGroup(); }
};

class TaskPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Make());
    ASSERT_TRUE(panel_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host_, 0));
  }
  void TearDown() override {
    panel_.DestroyWindow();
    host_.DestroyWindow();
  }
  COLORREF At(int x, int y) {
    panel_.RedrawWindow();
    panel_.UpdateWindow();
    HDC dc = ::GetDC(panel_.GetSafeHwnd());
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(panel_.GetSafeHwnd(), dc);
    return c;
  }
  Host host_;
  Panel panel_;
};

TEST_F(TaskPanelTest, GroupsStackInsideTheMarginsSizedToCaptionMarginsAndWrappedText) {
  panel_.SetMargins(5, 6, 7, 8, 9);
  CXTPTaskPanelGroup* a = panel_.AddGroup(1);
  a->SetInnerMargins(12, 10, 12, 5);
  a->SetCaption(u"Caption");
  CXTPTaskPanelGroupItem* text = a->AddTextItem(u"short");
  CXTPTaskPanelGroup* b = panel_.AddGroup(2);
  b->ShowCaption(FALSE);
  b->SetCaption(u"hidden");
  b->SetInnerMargins(5, 10, 5, 10);
  CXTPTaskPanelGroupItem* longText = b->AddTextItem(u"one two three four five six seven eight nine ten eleven");

  int caption = panel_.GetPaintManager()->m_nCaptionHeight;
  EXPECT_EQ(a->GetTargetRect().TopLeft(), CPoint(5, 6));
  EXPECT_EQ(a->GetTargetRect().right, 200 - 7);
  EXPECT_EQ(a->GetCaptionRect(), CRect(5, 6, 193, 6 + caption));
  CRect it = text->GetItemRect();
  EXPECT_EQ(it.TopLeft(), CPoint(5 + 12, 6 + caption + 10));
  EXPECT_EQ(it.right, 193 - 12);
  EXPECT_GT(it.Height(), 0);
  EXPECT_EQ(a->GetTargetRect().bottom, it.bottom + 5);
  // Spacing between groups; a hidden caption takes no band.
  EXPECT_EQ(b->GetTargetRect().top, a->GetTargetRect().bottom + 9);
  EXPECT_TRUE(b->GetCaptionRect().IsRectEmpty());
  EXPECT_EQ(longText->GetItemRect().top, b->GetTargetRect().top + 10);
  EXPECT_GE(longText->GetItemRect().Height(), 2 * it.Height()) << "wrapped into several lines";
  EXPECT_EQ(panel_.GetContentHeight(), b->GetTargetRect().bottom + 8);
  EXPECT_EQ(text->GetParentGroup(), a);

  // A bold item or a change of text lays the panel out again.
  int before = b->GetTargetRect().bottom;
  longText->SetCaption(u"x");
  EXPECT_LT(b->GetTargetRect().bottom, before);
}

TEST_F(TaskPanelTest, GroupsAreFoundAndRemovedByIdAndMadeByTheProgramsFactory) {
  panel_.own = true;
  auto* g = dynamic_cast<TaggedGroup*>(panel_.AddGroup(7));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->tag, 42);
  panel_.own = false;
  panel_.AddGroup(8);
  EXPECT_EQ(panel_.FindGroup(7), g);
  EXPECT_EQ(panel_.GetGroupCount(), 2);
  CXTPTaskPanelGroupItem* link = g->AddLinkItem(5205, 1);
  EXPECT_EQ(link->GetType(), xtpTaskItemTypeLink);
  EXPECT_EQ(g->FindItem(5205), link);
  EXPECT_EQ(g->GetAt(0), link);
  EXPECT_EQ(g->GetAt(1), nullptr);
  EXPECT_TRUE(panel_.RemoveGroup(7));
  EXPECT_FALSE(panel_.RemoveGroup(7));
  EXPECT_EQ(panel_.FindGroup(7), nullptr);
  EXPECT_EQ(panel_.GetAt(0)->GetID(), 8);
  panel_.RemoveAllGroups();
  EXPECT_EQ(panel_.GetGroupCount(), 0);
  EXPECT_EQ(panel_.GetContentHeight(), 0);
}

TEST_F(TaskPanelTest, IconsComeFromTheStripAndSetTheItemHeight) {
  const COLORREF R = RGB(200, 0, 0), G = RGB(0, 160, 0), M = RGB(255, 0, 255);
  // Two 10 x 24 icons: red and green, each with a magenta (transparent) column at its right.
  HMODULE pack = tavtest::MakePack("taskpanel", {{900, "BITMAP", tavtest::MakeBmp(20, 24, [&](int x, int) {
                                                   return x % 10 == 9 ? M : (x < 10 ? R : G);
                                                 })}});
  ASSERT_TRUE(pack);
  HINSTANCE old = AfxGetResourceHandle();
  AfxSetResourceHandle(pack);
  EXPECT_FALSE(panel_.GetImageManager()->SetIcons(54321, 10, 24));
  ASSERT_TRUE(panel_.GetImageManager()->SetIcons(900, 10, 24));
  EXPECT_EQ(panel_.GetImageManager()->GetCount(), 2);
  panel_.SetMargins(5, 5, 5, 5, 5);
  CXTPTaskPanelGroup* g = panel_.AddGroup(1);
  g->ShowCaption(FALSE);
  g->SetInnerMargins(4, 4, 4, 4);
  CXTPTaskPanelGroupItem* item = g->AddLinkItem(1, 1);
  item->SetCaption(u"x");
  EXPECT_EQ(item->GetItemRect().Height(), 24) << "the icon is taller than one line of text";
  CPoint p = item->GetItemRect().TopLeft();
  EXPECT_EQ(At(p.x + 2, p.y + 5), G);
  COLORREF client = panel_.GetPaintManager()->m_groupNormal.clrClient.clrLight;
  EXPECT_EQ(At(p.x + 9, p.y + 5), client) << "the mask colour shows the box";
  item->SetIconIndex(0);
  EXPECT_EQ(At(p.x + 2, p.y + 5), R);
  AfxSetResourceHandle(old);
  FreeLibrary(pack);
}

TEST_F(TaskPanelTest, ScrollOffsetStaysWithinTheContentAndFollowsBarAndWheel) {
  panel_.SetMargins(5, 5, 5, 5, 5);
  for (int i = 0; i < 6; ++i) {
    CXTPTaskPanelGroup* g = panel_.AddGroup(i + 1);
    g->SetCaption(u"Group");
    g->AddTextItem(u"text");
  }
  int max = panel_.GetContentHeight() - 150;
  ASSERT_GT(max, 0);
  EXPECT_EQ(panel_.GetMaxScrollOffset(), max);
  panel_.SetScrollOffset(-10);
  EXPECT_EQ(panel_.GetScrollOffset(), 0);
  panel_.SetScrollOffset(max + 50);
  EXPECT_EQ(panel_.GetScrollOffset(), max);
  EXPECT_EQ(panel_.GetDrawnOffset(), max) << "without animation at once";
  panel_.SendMessage(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(panel_.GetScrollOffset(), 0);
  panel_.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(panel_.GetScrollOffset(), 20);
  panel_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(panel_.GetScrollOffset(), 60);
  panel_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 3), 0);
  EXPECT_EQ(panel_.GetScrollOffset(), 0);

  // Groups drawn at their place minus the offset.
  COLORREF client = panel_.GetPaintManager()->m_groupNormal.clrClient.clrLight;
  CXTPTaskPanelGroup* last = panel_.GetAt(5);
  panel_.SetScrollOffset(max);
  EXPECT_EQ(At(20, last->GetTargetRect().bottom - max - 3), client);
  EXPECT_NE(At(20, last->GetTargetRect().bottom + 3 - max), client) << "below the last box";

  // Removing groups pulls the offset back into the shorter content.
  for (int i = 2; i <= 6; ++i) panel_.RemoveGroup(i);
  EXPECT_EQ(panel_.GetScrollOffset(), 0);

  // With animation the drawn offset glides to the target.
  for (int i = 0; i < 6; ++i) panel_.AddGroup(10 + i)->AddTextItem(u"more");
  panel_.SetAnimation(1);
  panel_.SetScrollOffset(panel_.GetMaxScrollOffset());
  EXPECT_LT(panel_.GetDrawnOffset(), panel_.GetScrollOffset());
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return panel_.GetDrawnOffset() == panel_.GetScrollOffset(); }, 3000));
}

TEST_F(TaskPanelTest, DrawsBackgroundBoxesCaptionsAndTextInThePaintManagersColours) {
  auto* pm = new CXTPTaskPanelPaintManager;
  pm->m_clrBackground.SetStandardValue(RGB(10, 20, 30));
  pm->m_groupNormal.clrClient.SetStandardValue(RGB(200, 210, 220));
  pm->m_groupNormal.clrHead.SetStandardValue(RGB(90, 0, 0));
  pm->m_groupNormal.clrClientText = RGB(0, 0, 255);
  pm->m_groupSpecial.clrClient.SetStandardValue(RGB(240, 240, 200));
  panel_.SetCustomTheme(pm);
  EXPECT_EQ(panel_.GetPaintManager(), pm);
  panel_.SetMargins(5, 5, 5, 5, 5);
  CXTPTaskPanelGroup* a = panel_.AddGroup(1);
  a->SetCaption(u"Head");
  CXTPTaskPanelGroupItem* text = a->AddTextItem(u"WWWW");
  text->SetBold(TRUE);
  CXTPTaskPanelGroup* b = panel_.AddGroup(2);
  b->AddTextItem(u"x");
  b->ShowCaption(FALSE);
  b->SetSpecialGroup();

  EXPECT_EQ(At(2, 2), RGB(10, 20, 30));
  CRect cap = a->GetCaptionRect();
  EXPECT_EQ(At(cap.right - 10, cap.CenterPoint().y), RGB(90, 0, 0));
  CRect box = a->GetTargetRect();
  EXPECT_EQ(At(box.right - 4, box.bottom - 4), RGB(200, 210, 220));
  CRect special = b->GetTargetRect();
  EXPECT_EQ(At(special.right - 4, special.bottom - 4), RGB(240, 240, 200));
  // The text's own colour somewhere in its rectangle.
  CRect t = text->GetItemRect();
  bool inked = false;
  panel_.RedrawWindow();
  HDC dc = ::GetDC(panel_.GetSafeHwnd());
  for (int y = t.top; y < t.bottom && !inked; ++y)
    for (int x = t.left; x < t.right && !inked; ++x) {
      COLORREF c = ::GetPixel(dc, x, y);
      inked = GetBValue(c) > 200 && GetRValue(c) < 120;
    }
  ::ReleaseDC(panel_.GetSafeHwnd(), dc);
  EXPECT_TRUE(inked);
}

}  // namespace
