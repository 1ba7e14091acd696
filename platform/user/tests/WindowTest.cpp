// Windows themselves: classes and procedures, subclassing, properties,
// registered messages, destruction order, owners, message-only windows and
// finding windows by class.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWindows.h"

using namespace wintest;

namespace {

// Subclass is a plain function and cannot capture, so the test hands it the trace and the former
// procedure through these globals. g_trace points at a local of the test and has to be null again
// before that local dies.
std::vector<std::string>* g_trace = nullptr;
WNDPROC g_old = nullptr;

// Adds 100 to the former procedure's answer for WM_USER + 1, so the result shows which path a
// message took: 7 sent comes back as 107 with the subclass in place and as 7 without it. Other
// messages pass through unchanged.
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    if (g_trace) g_trace->push_back("sub");
    // The original procedure still answers, through CallWindowProc.
    return CallWindowProcW(g_old, h, m, w, l) + 100;
  }
  return CallWindowProcW(g_old, h, m, w, l);
}

TEST(Window, SubclassingChainsProceduresThroughCallWindowProc) {
  std::vector<std::string> trace;
  g_trace = &trace;
  // The last argument is the handled flag. Leaving it false lets messages such as those of
  // creation go on to DefWindowProcW; setting it makes the returned wParam the answer of
  // SendMessageW.
  HWND w = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, bool& h) -> LRESULT {
    if (m != WM_USER + 1) return 0;
    h = true;
    trace.push_back("orig");
    return static_cast<LRESULT>(wp);
  });
  // SetWindowLongPtrW returns the procedure it replaces, which Subclass needs for its calls and
  // the test needs to undo the change.
  g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
  ASSERT_NE(g_old, nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), &Subclass);
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 7, 0), 107);
  EXPECT_EQ(trace, (std::vector<std::string>{"sub", "orig"}));
  // Putting the old procedure back ends the subclass.
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old));
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 7, 0), 7);
  g_trace = nullptr;
  DestroyWindow(w);
}

TEST(Window, PropertiesUserDataAndRegisteredMessages) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  int a = 1, b = 2;
  EXPECT_TRUE(SetPropW(w, u"Tav.A", &a));
  EXPECT_TRUE(SetPropW(w, u"Tav.B", &b));
  EXPECT_EQ(GetPropW(w, u"Tav.A"), &a);
  EXPECT_EQ(RemovePropW(w, u"Tav.A"), &a);
  EXPECT_EQ(GetPropW(w, u"Tav.A"), nullptr);
  EXPECT_EQ(GetPropW(w, u"Tav.B"), &b);
  SetWindowLongPtrW(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 1234);
  UINT m1 = RegisterWindowMessageW(u"Tav.Message.One");
  UINT m2 = RegisterWindowMessageW(u"tav.message.one");  // names are case-blind
  UINT m3 = RegisterWindowMessageW(u"Tav.Message.Two");
  // Registered messages come from the range 0xC000 to 0xFFFF, which keeps them apart from WM_USER
  // and WM_APP numbers.
  EXPECT_GE(m1, 0xC000u);
  EXPECT_LE(m1, 0xFFFFu);
  EXPECT_EQ(m1, m2);
  EXPECT_NE(m1, m3);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  // Destroying the window takes its remaining properties with it: Tav.B was still set and now
  // reads as null.
  EXPECT_EQ(GetPropW(w, u"Tav.B"), nullptr);
}

TEST(Window, DestroyGoesParentFirstForDestroyAndChildrenFirstForNcDestroy) {
  std::vector<std::string> order;
  // The returned lambda outlives this call, so it copies the name and refers to the order list of
  // the test. It leaves handled false, which lets Proc drop the window's handler at WM_NCDESTROY.
  auto tracer = [&](const char* name) {
    return [&order, name](HWND, UINT m, WPARAM, LPARAM, bool&) -> LRESULT {
      if (m == WM_DESTROY) order.push_back(std::string("destroy ") + name);
      if (m == WM_NCDESTROY) order.push_back(std::string("ncdestroy ") + name);
      return 0;
    };
  };
  HWND parent = Make(WS_POPUP, 0, 0, 100, 100, nullptr, tracer("parent"));
  HWND child = Make(WS_CHILD, 0, 0, 10, 10, parent, tracer("child"));
  // An owned pop-up goes with its owner, before it.
  HWND owned = Make(WS_POPUP, 0, 0, 10, 10, parent, tracer("owned"));
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  EXPECT_EQ(GetParent(child), parent);
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(owned));
  // WM_DESTROY travels down from the parent to the child, while WM_NCDESTROY reaches the parent
  // last, after its child has gone. The owned window runs through both messages before its owner
  // gets the first one.
  EXPECT_EQ(order, (std::vector<std::string>{"destroy owned", "ncdestroy owned", "destroy parent", "destroy child",
                                             "ncdestroy child", "ncdestroy parent"}));
}

TEST(Window, MessageOnlyAndHiddenWindowsAreNotOnTheScreen) {
  HWND msgOnly = CreateWindowExW(0, u"Static", u"sink", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(msgOnly);
  HWND hidden = Make(WS_POPUP, 0, 0, 100, 100);
  HWND shown = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), shown);
  ShowWindow(shown, SW_HIDE);
  // The hidden window covers the same point, so hiding the shown one must not bring it up. What
  // else may lie there is left open.
  EXPECT_NE(WindowFromPoint(POINT{50, 50}), hidden);
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  EXPECT_EQ(std::count(tops.begin(), tops.end(), msgOnly), 0);
  EXPECT_EQ(std::count(tops.begin(), tops.end(), hidden), 1);
  // Message-only windows still get their messages.
  PostMessageW(msgOnly, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"posted"));
  tav::PumpPendingMessages();
  // The posted text has 6 characters and the first title, sink, has 4, so 6 shows that the pump
  // delivered the message.
  EXPECT_EQ(SendMessageW(msgOnly, WM_GETTEXTLENGTH, 0, 0), 6);
  for (HWND h : {msgOnly, hidden, shown}) DestroyWindow(h);
}

TEST(Window, FindWindowByClassAndTitle) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"Tavrino Find Test";
  ASSERT_TRUE(RegisterClassExW(&wc));
  HWND w = CreateWindowExW(0, u"Tavrino Find Test", u"Title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(FindWindowW(u"Tavrino Find Test", nullptr), w);
  EXPECT_EQ(FindWindowW(nullptr, u"Title"), w);
  // Class and title must both match when both are given.
  EXPECT_EQ(FindWindowW(u"Tavrino Find Test", u"Other"), nullptr);
  // A class in use cannot go; once its windows are gone it can.
  EXPECT_FALSE(UnregisterClassW(u"Tavrino Find Test", nullptr));
  DestroyWindow(w);
  EXPECT_EQ(FindWindowW(u"Tavrino Find Test", nullptr), nullptr);
  EXPECT_TRUE(UnregisterClassW(u"Tavrino Find Test", nullptr));
}

}  // namespace

namespace {

TEST(Window, UpdateLayeredWindowIsFoundInUser32ByName) {
  HMODULE user32 = LoadLibraryW(u"USER32.DLL");
  ASSERT_NE(user32, nullptr);
  using Fn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "UpdateLayeredWindow")));
  EXPECT_EQ(fn, &UpdateLayeredWindow);
  EXPECT_EQ(GetProcAddress(user32, "NoSuchFunctionInUser32"), nullptr);
  FreeLibrary(user32);
  // A desktop-composition library is not part of this system.
  EXPECT_EQ(LoadLibraryW(u"dwmapi.dll"), nullptr);
}

}  // namespace
