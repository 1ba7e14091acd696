// The skinned dialog base on the skin bitmaps of Resource.dll: hit codes
// against where the caption elements are drawn, clicks through injected
// input, the outline region, fades and the deferred minimise on a fake clock.
#include "BaseDialog.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>
#include <toolkit/SkinManager.h>

#include "GlobalFunction.h"
#include "ShippedResources.h"
#include "TestRoot.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<DWORD>& Sleeps() {
  static std::vector<DWORD> s;
  return s;
}
void FakeSleep(DWORD ms) { Sleeps().push_back(ms); }

class SkinApp : public CWinApp {
 public:
  SkinApp() : CWinApp(_T("Dashpoint")) {}
};

class SkinDialog : public CBaseDialog {
 public:
  SkinDialog() : CBaseDialog(nullptr) {}
  using CBaseDialog::BitmapBtn;
  using CBaseDialog::GetSysButtonsHitTest;
  using CBaseDialog::MakeWindowRgn;
  using CBaseDialog::OnCancel;
  using CBaseDialog::OnOK;
  using CBaseDialog::RectPaint;
  using CBaseDialog::RoundPaint;
  const RECT& Frame() const { return m_rcFrame; }

  std::vector<UINT> sysCommands;
  std::vector<WPARAM> menus;
  bool refuse = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    if (refuse && pDX->m_bSaveAndValidate) pDX->Fail();
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const UINT cmd = UINT(wParam & 0xFFF0);
    if (message == WM_SYSCOMMAND && (cmd == SC_CLOSE || cmd == SC_MINIMIZE)) {
      sysCommands.push_back(cmd);
      if (pResult) *pResult = 0;
      return TRUE;  // kept from the window manager: the test only looks
    }
    if (message == WM_TRACK_MAIN_MENU) {
      menus.push_back(wParam);
      return TRUE;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, pResult);
  }
};

class BaseDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin_.Load());
    Sleeps().clear();
    CBaseDialog::SetFadeSleep(FakeSleep);
  }
  void TearDown() override {
    CBaseDialog::SetFadeSleep(nullptr);
    skin_.Unload();
  }
  // A modeless dialog shown at (100, 80).
  static bool Open(SkinDialog& d) {
    tav::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 200;
    t.cy = 120;
    t.caption = u"Skinned";
    if (!d.CreateIndirect(t)) return false;
    d.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return true;
  }
  static void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
  }
  // Screen point at the centre of a rectangle given in window coordinates.
  static POINT Centre(CWnd& w, const RECT& r) {
    CRect wr;
    w.GetWindowRect(&wr);
    return {wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
  }
  SkinApp app_;
  tavtest::ShippedResources skin_;
};

TEST_F(BaseDialog, CaptionElementsAreHitWhereTheyAreDrawn) {
  SkinDialog d;
  d.VisibleMinimizeSysBtn(TRUE);
  d.VisibleMenu(TRUE);
  ASSERT_TRUE(Open(d));
  d.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  const CaptionLayout& l = d.GetCaptionLayout();
  ASSERT_GT(l.closeWidth, 0);
  ASSERT_GT(l.minimizeWidth, 0);
  EXPECT_EQ(d.GetSysButtonsHitTest(Centre(d, l.closeRect)), kCaptionClose);
  EXPECT_EQ(d.GetSysButtonsHitTest(Centre(d, l.minimizeRect)), kCaptionMinimize);
  for (int code = kCaptionMenuFile; code <= kCaptionMenuHelp; ++code) {
    RECT r = l.menuRects[code - kCaptionMenuFile];
    r.top = 6;
    r.bottom = 23;
    EXPECT_EQ(d.GetSysButtonsHitTest(Centre(d, r)), code) << code;
  }
  // The caption band outside the elements drags; the page is client.
  CRect wr;
  d.GetWindowRect(&wr);
  POINT band{wr.left + wr.Width() / 2, wr.top + 3};
  EXPECT_EQ(d.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), HTCAPTION);
  EXPECT_EQ(d.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(wr.left + 50, wr.top + 100)), HTCLIENT);
  // The caption is 33 pixels high: the client starts below it.
  POINT origin{0, 0};
  ::ClientToScreen(d.GetSafeHwnd(), &origin);
  EXPECT_EQ(origin.y - wr.top, CaptionLayout::kCaptionHeight);
  d.DestroyWindow();
}

TEST_F(BaseDialog, MenuItemsOnlyWhileTheMenuShowsAndHelpTakesViewsPlace) {
  SkinDialog d;
  ASSERT_TRUE(Open(d));
  const CaptionLayout& l = d.GetCaptionLayout();
  RECT file = l.menuRects[0];
  file.top = 6, file.bottom = 23;
  EXPECT_EQ(d.GetSysButtonsHitTest(Centre(d, file)), kCaptionNothing);
  d.VisibleMenu(TRUE);
  d.SetViewMenuHide();
  d.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  RECT help = l.menuRects[3];
  EXPECT_EQ(help.left, l.menuRects[1].left + l.captionMiddleWidth + 8);
  help.top = 6, help.bottom = 23;
  EXPECT_EQ(d.GetSysButtonsHitTest(Centre(d, help)), kCaptionMenuHelp);
  d.DestroyWindow();
}

TEST_F(BaseDialog, PlainClicksOnTheCaptionButtonsActAtTheRelease) {
  SkinDialog d;
  d.DisableFadeEffect();
  d.VisibleMinimizeSysBtn(TRUE);
  d.VisibleMenu(TRUE);
  ASSERT_TRUE(Open(d));
  Pump();
  const CaptionLayout& l = d.GetCaptionLayout();

  POINT close = Centre(d, l.closeRect);
  tav::InjectClick(close.x, close.y);
  Pump();
  EXPECT_EQ(d.sysCommands, std::vector<UINT>{SC_CLOSE});
  EXPECT_EQ(d.GetPressedElement(), kCaptionNothing);

  // Pressed on close, released elsewhere: nothing but a repaint.
  d.sysCommands.clear();
  tav::InjectMouseMove(close.x, close.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  Pump();
  EXPECT_EQ(d.GetPressedElement(), kCaptionClose);
  CRect wr;
  d.GetWindowRect(&wr);
  tav::InjectMouseMove(wr.left + 40, wr.top + 100);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(d.sysCommands.empty());
  d.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // undo a drag, if any

  // A hidden close button does nothing.
  d.VisibleCloseSysBtn(FALSE);
  close = Centre(d, l.closeRect);
  tav::InjectClick(close.x, close.y);
  Pump();
  EXPECT_TRUE(d.sysCommands.empty());

  // A menu item posts its code and stays pressed.
  RECT edit = l.menuRects[1];
  edit.top = 6, edit.bottom = 23;
  POINT e = Centre(d, edit);
  tav::InjectClick(e.x, e.y);
  Pump();
  EXPECT_EQ(d.menus, std::vector<WPARAM>{kCaptionMenuEdit});
  EXPECT_EQ(d.GetPressedElement(), kCaptionMenuEdit);
  d.DestroyWindow();
}

TEST_F(BaseDialog, MinimiseWaitsForTheFramePaint) {
  SkinDialog d;
  d.DisableFadeEffect();
  d.VisibleMinimizeSysBtn(TRUE);
  ASSERT_TRUE(Open(d));
  Pump();
  POINT m = Centre(d, d.GetCaptionLayout().minimizeRect);
  tav::InjectClick(m.x, m.y);
  // The release repaints the frame at once, so the minimise is due at the
  // first timer tick.
  while (d.sysCommands.empty()) AfxPumpMessage();
  EXPECT_EQ(d.sysCommands, std::vector<UINT>{SC_MINIMIZE});
  EXPECT_FALSE(d.IsFrameRepaintPending());
  d.DestroyWindow();
}

TEST_F(BaseDialog, OutlineFollowsTheTransparentPixelsOfTheSkin) {
  SkinDialog d;
  ASSERT_TRUE(Open(d));
  HRGN r = d.MakeWindowRgn(CRect(0, 0, 300, 200));
  ASSERT_NE(r, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 300);
  EXPECT_EQ(box.bottom, 200);
  // The rounded top-left corner is cut; the caption middle and the page stay.
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(PtInRegion(r, 150, 16));
  EXPECT_TRUE(PtInRegion(r, 150, 100));
  EXPECT_TRUE(PtInRegion(r, 1, 100));
  DeleteObject(r);
  d.DestroyWindow();
}

BYTE Alpha(HWND h) {
  BYTE a = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(h, nullptr, &a, &flags)) return 255;
  return a;
}
bool Layered(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// Shadow windows the dialog owns.
int Shadows(HWND dialog) {
  struct Search {
    HWND owner;
    int found = 0;
  } s{dialog};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        const LONG ex = GetWindowLongW(w, GWL_EXSTYLE);
        if (GetWindow(w, GW_OWNER) == s->owner && (ex & WS_EX_LAYERED) && (ex & WS_EX_TRANSPARENT)) ++s->found;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

TEST_F(BaseDialog, FadeInEndsOpaqueWithOrWithoutTheRamp) {
  CWndShadow::Initialize(AfxGetInstanceHandle());
  for (bool shadow : {true, false}) {
    Sleeps().clear();
    SkinDialog d;
    if (!shadow) d.DisableShadowEffect();
    ASSERT_TRUE(Open(d));
    EXPECT_TRUE(Layered(d.GetSafeHwnd()));
    EXPECT_EQ(Alpha(d.GetSafeHwnd()), 0);
    d.SendMessage(WM_TIMER, IDT_BASEDLG_FADEIN, 0);
    EXPECT_FALSE(Layered(d.GetSafeHwnd())) << shadow;
    EXPECT_EQ(Alpha(d.GetSafeHwnd()), 255);
    EXPECT_EQ(Sleeps().size(), shadow ? 26u : 0u);
    // The shadow comes with the ramp only.
    EXPECT_EQ(Shadows(d.GetSafeHwnd()), shadow ? 1 : 0);
    d.DestroyWindow();
  }
}

TEST_F(BaseDialog, ARefusedCloseKeepsTheDialogVisible) {
  SkinDialog d;
  ASSERT_TRUE(Open(d));
  d.SendMessage(WM_TIMER, IDT_BASEDLG_FADEIN, 0);
  d.refuse = true;
  d.OnOK();
  EXPECT_EQ(Sleeps().size(), 26u + 26u);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(Alpha(d.GetSafeHwnd()), 255);
  EXPECT_FALSE(Layered(d.GetSafeHwnd()));
  d.refuse = false;
  d.OnOK();
  EXPECT_FALSE(d.IsWindowVisible());
  d.DestroyWindow();
}

TEST_F(BaseDialog, PanelsAreWhiteOnThePageWithRoundOrEdgedCorners) {
  SkinDialog d;
  ASSERT_TRUE(Open(d));
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 120, 80);
  HGDIOBJ old = SelectObject(mem, bmp);
  CDC* dc = CDC::FromHandle(mem);
  d.RoundPaint(dc, 10, 10, 100, 60, FALSE);
  EXPECT_EQ(GetPixel(mem, 10, 10), COLORREF(0xEBEBEB));  // cut by the round corner
  EXPECT_EQ(GetPixel(mem, 55, 35), COLORREF(0xFFFFFF));
  EXPECT_EQ(GetPixel(mem, 55, 10), COLORREF(0xFFFFFF));
  d.RectPaint(dc, 10, 10, 100, 60, FALSE);
  EXPECT_EQ(GetPixel(mem, 10, 10), COLORREF(0xB1ADA7));  // the grey edge
  EXPECT_EQ(GetPixel(mem, 11, 11), COLORREF(0xFFFFFF));
  EXPECT_EQ(GetPixel(mem, 55, 35), COLORREF(0xFFFFFF));
  // The clip is gone afterwards.
  RECT r{0, 0, 5, 5};
  FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(mem, 2, 2), COLORREF(0));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  d.DestroyWindow();
}

TEST_F(BaseDialog, BitmapButtonsAreDressedAndPlacedInTheBottomRow) {
  SkinDialog d;
  d.DisableFadeEffect();
  ASSERT_TRUE(Open(d));
  d.SetWindowPos(nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER);
  CRect c;
  d.GetClientRect(&c);
  ASSERT_EQ(c.left, 0);
  const int W = c.Width(), H = c.Height();
  ASSERT_EQ(W % 2, 0) << "the centred cases below count on an even width";
  struct Case {
    int align, index, count, style;
    int x, w;  // expected left edge and width; the row is at the bottom
  } cases[] = {
      {0, 0, 2, 1, W - 5 - 75, 75},           // from the right
      {0, 1, 2, 1, W - 5 - 4 - 2 * 75, 75},   // the next one 4 pixels further left
      {0, 1, 2, 0, W - 5 - 4 - 2 * 60, 60},   // the small strip
      {2, 0, 2, 1, 5, 75},                    // from the left
      {2, 1, 2, 0, 5 + 64, 60},
      {1, 0, 1, 1, W / 2 + 2 - 38, 75},       // one centred button: the half pixel truncated
      {1, 0, 2, 1, W / 2 + 2 - 75 - 2, 75},   // a centred pair, 4 pixels apart
      {1, 1, 2, 1, W / 2 + 2 - 75 - 2 + 79, 75},
      {7, 0, 1, 1, 0, 75},                    // unknown alignment: at the left edge
  };
  int id = 300;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "align " << k.align << " index " << k.index << " count " << k.count);
    CHoverButtonString b;
    ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(1, 1, 11, 11), &d, id++));
    d.BitmapBtn(&b, k.align, k.index, k.count, CString(_T("Apply")), k.style);
    CRect r;
    b.GetWindowRect(&r);
    d.ScreenToClient(&r);
    EXPECT_EQ(r.left, k.x);
    EXPECT_EQ(r.Width(), k.w);
    EXPECT_EQ(r.Height(), 23);
    EXPECT_EQ(r.bottom, H);
    CString title;
    b.GetMainTitle(title);
    EXPECT_EQ(title, CString(_T("Apply")));
    EXPECT_GT(b.ToolTip().GetToolCount(), 0);
    b.DestroyWindow();
  }
  // Index -1 dresses the button where it stands.
  CHoverButtonString kept;
  ASSERT_TRUE(kept.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(30, 40, 50, 50), &d, 399));
  d.BitmapBtn(&kept, 0, -1, 1, CString(_T("Keep")), 0);
  CRect r;
  kept.GetWindowRect(&r);
  d.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(30, 40, 90, 63));
  kept.DestroyWindow();
  d.DestroyWindow();
}


// The hit boxes of the own buttons cover exactly the pixels the buttons are
// drawn on, and every menu item's drawn text lies inside its hit box, for the
// frames the skinned windows are made with: a captioned dialog and the
// message box's template (a modal frame without caption).
TEST_F(BaseDialog, HitBoxesCoverWhatIsDrawnToThePixel) {
  const DWORD styles[] = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                          WS_POPUP | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE};
  for (DWORD style : styles) {
    SCOPED_TRACE(testing::Message() << "style " << std::hex << style);
    SkinDialog d;
    d.VisibleMinimizeSysBtn(TRUE);
    d.VisibleMenu(TRUE);
    tav::DialogTemplate t;
    t.style = style;
    t.cx = 260;
    t.cy = 120;
    t.caption = u"Skinned";
    ASSERT_TRUE(d.CreateIndirect(t));
    d.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect wr;
    d.GetWindowRect(&wr);
    const CaptionLayout& l = d.GetCaptionLayout();
    auto hit = [&](int x, int y) { return d.GetSysButtonsHitTest(CPoint(wr.left + x, wr.top + y)); };
    const std::pair<RECT, int> buttons[] = {{l.closeRect, kCaptionClose}, {l.minimizeRect, kCaptionMinimize}};
    for (const auto& [r, code] : buttons) {
      SCOPED_TRACE(code);
      ASSERT_LT(r.left, r.right);
      for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y) ASSERT_EQ(hit(x, y), code) << x << "," << y;
      for (int y = r.top; y < r.bottom; ++y) {
        EXPECT_NE(hit(r.left - 1, y), code);
        EXPECT_NE(hit(r.right, y), code);
      }
      for (int x = r.left; x < r.right; ++x) {
        EXPECT_NE(hit(x, r.top - 1), code);
        EXPECT_NE(hit(x, r.bottom), code);
      }
    }
    // Menu texts are drawn centred in their rectangles in the body font.
    CClientDC dc(&d);
    CFont* old = dc.SelectObject(d.GetFontBody());
    const UINT strings[] = {230, 231, 232, 233};
    for (int code = kCaptionMenuFile; code <= kCaptionMenuHelp; ++code) {
      SCOPED_TRACE(code);
      const RECT& r = l.menuRects[code - kCaptionMenuFile];
      CSize text = dc.GetTextExtent(CGlobalFunction::GetStringFromResource(strings[code - kCaptionMenuFile]));
      ASSERT_GT(text.cx, 0);
      const int left = (r.left + r.right - text.cx) / 2, top = (r.top + r.bottom - text.cy) / 2;
      EXPECT_EQ(hit(left, 14), code);
      EXPECT_EQ(hit(left + text.cx - 1, 14), code);
      EXPECT_EQ(hit((r.left + r.right) / 2, top + 2), code);
    }
    dc.SelectObject(old);
    d.DestroyWindow();
  }
}

// White text on the page only for statics the dialog holds a CStatic object
// for; a template static without one keeps the default colours, so a label on
// a white panel stays readable. Edits are dark blue on white.
TEST_F(BaseDialog, ControlColoursFollowTheControlObjects) {
  SkinDialog d;
  d.DisableFadeEffect();
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.cx = 200;
  t.cy = 120;
  auto control = [&](const char16_t* cls, DWORD id, DWORD style) {
    tav::DialogControlTemplate c;
    c.className = cls;
    c.id = id;
    c.text.isId = false;
    c.text.name = u"Label";
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = 10, c.y = short(10 + 16 * (id - 200)), c.cx = 80, c.cy = 12;
    t.controls.push_back(c);
  };
  control(u"Static", 200, 0);
  control(u"Static", 201, 0);
  control(u"Edit", 202, WS_BORDER);
  ASSERT_TRUE(d.CreateIndirect(t));
  CStatic kept;
  ASSERT_TRUE(kept.SubclassDlgItem(201, &d));

  HDC dc = CreateCompatibleDC(nullptr);
  auto colour = [&](UINT msg, int id, COLORREF& text, int& mode) {
    SetTextColor(dc, 0x010203);
    SetBkMode(dc, OPAQUE);
    auto brush = HBRUSH(d.SendMessage(msg, WPARAM(dc), LPARAM(d.GetDlgItem(id)->GetSafeHwnd())));
    text = GetTextColor(dc);
    mode = GetBkMode(dc);
    return brush;
  };
  COLORREF text = 0;
  int mode = 0;
  EXPECT_EQ(colour(WM_CTLCOLORSTATIC, 201, text, mode), HBRUSH(GetStockObject(HOLLOW_BRUSH)));
  EXPECT_EQ(text, COLORREF(0xFFFFFF));
  EXPECT_EQ(mode, TRANSPARENT);

  EXPECT_NE(colour(WM_CTLCOLORSTATIC, 200, text, mode), HBRUSH(GetStockObject(HOLLOW_BRUSH)));
  EXPECT_NE(text, COLORREF(0xFFFFFF));

  HBRUSH edit = colour(WM_CTLCOLOREDIT, 202, text, mode);
  EXPECT_EQ(text, COLORREF(0x60381A));
  EXPECT_EQ(GetBkColor(dc), COLORREF(0xFFFFFF));
  LOGBRUSH lb{};
  ASSERT_TRUE(GetObjectW(edit, sizeof lb, &lb));
  EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
  EXPECT_EQ(lb.lbColor, COLORREF(0xFFFFFF));
  DeleteDC(dc);
  kept.UnsubclassWindow();
  d.DestroyWindow();
}


// Creation takes the frame over from the system and the toolkit: out of the
// skin manager, no menu bar, no border, the frame thickness of what is left,
// and the caption fonts in the face of string 138.
TEST_F(BaseDialog, CreationTakesTheFrameOver) {
  SkinDialog d;
  d.DisableFadeEffect();
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.cx = 200;
  t.cy = 120;
  t.menu.id = 11235;
  ASSERT_TRUE(d.CreateIndirect(t));
  HWND h = d.GetSafeHwnd();
  EXPECT_FALSE(XTPSkinManager()->IsSkinned(h));
  EXPECT_EQ(GetMenu(h), nullptr);
  EXPECT_FALSE(d.GetStyle() & WS_BORDER);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, d.GetStyle(), FALSE, d.GetExStyle());
  EXPECT_EQ(d.Frame().left, -frame.left);
  EXPECT_EQ(d.Frame().top, -frame.top);
  EXPECT_GT(d.Frame().left, 0);
  const CString face = CGlobalFunction::GetStringFromResource(138);
  ASSERT_FALSE(face.IsEmpty());
  const std::pair<CFont*, LONG> fonts[] = {{d.GetFontTitle(), FW_BOLD}, {d.GetFontBody(), FW_NORMAL}};
  for (const auto& [font, weight] : fonts) {
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    ASSERT_TRUE(font->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfWeight, weight);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(CString(lf.lfFaceName), face);
  }
  d.DestroyWindow();
}

}  // namespace
