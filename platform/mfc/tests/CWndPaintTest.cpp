// Framework windows that paint: OnPaint with a CPaintDC, a view's OnDraw,
// OnEraseBkgnd, control colours asked of the parent and reflected to the
// control, and the DCs CWnd hands out.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "tav/dialog.h"
#include "tav/surface.h"
#include "tav/user.h"

namespace {

// Surface pixels hold red in the high byte, while a COLORREF holds it in the low one: RGB(255, 0,
// 0) is 0x0000FF but reads back as 0xFF0000. The mask drops the top byte.
uint32_t Rgb(HWND top, int x, int y) { return tav::WindowSurface(top)->At(x, y) & 0xFFFFFF; }

class PaintWnd : public CWnd {
 public:
  int erases = 0;
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    ++erases;
    RECT r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(0, 255, 0));
    // TRUE says that the background has been dealt with, so the default erase does not follow.
    return TRUE;
  }
  afx_msg void OnPaint() {
    // The CPaintDC brackets the painting: its construction begins it and its destruction ends it
    // and validates the window. Only a 10 by 10 corner is filled, so the erase colour stays
    // visible elsewhere.
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PaintWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(CWndPaint, EraseAndPaintHandlersDrawIntoTheWindow) {
  PaintWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40, nullptr, nullptr));
  w.UpdateWindow();
  tav::PumpPendingMessages();
  EXPECT_GE(w.erases, 1);
  EXPECT_EQ(Rgb(w.m_hWnd, 5, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(w.m_hWnd, 30, 30), 0x00FF00u);
  // A client DC from the object draws at once.
  CDC* dc = w.GetDC();
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect(20, 20, 5, 5, RGB(0, 0, 255));
  EXPECT_EQ(dc->GetWindow(), &w);
  w.ReleaseDC(dc);
  EXPECT_EQ(Rgb(w.m_hWnd, 22, 22), 0x0000FFu);
  w.DestroyWindow();
}

// A static that picks its own colours (reflected WM_CTLCOLORSTATIC), in a
// parent that paints the others.
class ColourLabel : public CWnd {
 public:
  CBrush brush;
  // The handler returns the bare handle, so the brush is a member and lives as long as the label.
  ColourLabel() { brush.CreateSolidBrush(RGB(1, 2, 3)); }
  afx_msg HBRUSH CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(RGB(9, 9, 9));
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ColourLabel, CWnd)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ColourParent : public CWnd {
 public:
  CBrush brush;
  int asked = 0;
  ColourParent() { brush.CreateSolidBrush(RGB(4, 5, 6)); }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* ctl, UINT kind) {
    ++asked;
    // The base gives the control its say first.
    HBRUSH own = CWnd::OnCtlColor(dc, ctl, kind);
    // A control without a say of its own yields a system brush from the base. That counts as no
    // choice, and the parent's brush is used.
    if (own && own != GetSysColorBrush(COLOR_BTNFACE) && own != GetSysColorBrush(COLOR_WINDOW)) return own;
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ColourParent, CWnd)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(CWndPaint, ControlColoursAskTheParentAndReflectToTheControl) {
  ColourParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  HWND plain = CreateWindowExW(0, u"Static", u"a", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent.m_hWnd, nullptr,
                               nullptr, nullptr);
  HWND own = CreateWindowExW(0, u"Static", u"b", WS_CHILD | WS_VISIBLE, 30, 0, 20, 20, parent.m_hWnd, nullptr,
                             nullptr, nullptr);
  ColourLabel label;
  // Reflection needs a framework object attached to the control; the plain static has none and
  // falls back to its parent.
  ASSERT_TRUE(label.SubclassWindow(own));
  HDC dc = ::GetDC(plain);
  // The colour request is sent by hand while the parent is hidden, so the number of requests is
  // exactly the two made here.
  LRESULT r1 = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(plain));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(r1), static_cast<HBRUSH>(parent.brush.GetSafeHandle()));
  ::ReleaseDC(plain, dc);
  dc = ::GetDC(own);
  LRESULT r2 = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(own));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(r2), static_cast<HBRUSH>(label.brush.GetSafeHandle()));
  EXPECT_EQ(::GetTextColor(dc), RGB(9, 9, 9));
  ::ReleaseDC(own, dc);
  EXPECT_EQ(parent.asked, 2);
  // The label is detached before its window is destroyed along with the parent.
  label.UnsubclassWindow();
  parent.DestroyWindow();
}

class DrawView : public CView {
  DECLARE_DYNCREATE(DrawView)
 public:
  void OnDraw(CDC* dc) override {
    RECT r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(0, 0, 255));
  }
};
IMPLEMENT_DYNCREATE(DrawView, CView)

TEST(CWndPaint, AViewPaintsThroughOnDraw) {
  CFrameWnd* frame = new CFrameWnd;
  CCreateContext ctx;
  // The frame creates its view from this runtime class, which is why DrawView needs the DYNCREATE
  // macros.
  ctx.m_pNewViewClass = RUNTIME_CLASS(DrawView);
  RECT r{0, 0, 200, 150};
  ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_POPUP | WS_VISIBLE, r, nullptr, nullptr, 0, &ctx));
  frame->InitialUpdateFrame(nullptr, TRUE);
  frame->UpdateWindow();
  tav::PumpPendingMessages();
  EXPECT_EQ(Rgb(frame->m_hWnd, 100, 75), 0x0000FFu);
  frame->DestroyWindow();  // the frame and the view delete themselves
}

class FontDialog : public CDialog {
 public:
  HFONT seen = nullptr;
  // The handle is kept so that the test can show GetFont returns the very same font.
  void OnSetFont(CFont* f) override { seen = static_cast<HFONT>(f->GetSafeHandle()); }
};

TEST(CWndPaint, TheTemplateFontReachesOnSetFontAndGetFont) {
  tav::DialogTemplate t;
  // DS_SETFONT is what makes the point size and face name of a template count.
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 100;
  t.cy = 50;
  t.pointSize = 9;
  t.faceName = u"DejaVu Sans";
  FontDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(t));
  ASSERT_NE(dlg.seen, nullptr);
  CFont* f = dlg.GetFont();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(static_cast<HFONT>(f->GetSafeHandle()), dlg.seen);
  dlg.DestroyWindow();
}

}  // namespace

