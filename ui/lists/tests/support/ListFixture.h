// A parent window for the list tests: it records the program messages its
// lists send (WM_USER and above), answers WM_LIST_CONTEXT_MENU as told, and
// keeps the shipped Resource.dll in the resource chain so the lists draw the
// real skin, texts and menus.
#pragma once

#include <afxcmn.h>
#include <gtest/gtest.h>

#include "RecordingParent.h"
#include "ShippedResources.h"

#include <functional>
#include <vector>

namespace listtest {

using Sent = tavtest::SentMessage;

// The lists' parent: answers WM_LIST_CONTEXT_MENU with contextMenuAnswer.
class RecordingParent : public tavtest::RecordingParent {
 public:
  RecordingParent() {
    answer = [this](UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_USER + 239 ? contextMenuAnswer : 0; };
  }
  BOOL Make(int w = 420, int h = 260) { return tavtest::RecordingParent::Make(40, 40, w, h, u"lists"); }
  LRESULT contextMenuAnswer = 0;
};

class ListTest : public ::testing::Test {
 protected:
  // The pack goes into the chain first: lists load their bitmaps when built.
  ListTest() { loaded = resources.Load(); }
  void SetUp() override;
  void TearDown() override;

  // A report list of the given class as a child of the parent, id 100.
  template <typename List>
  bool MakeList(List& list, int w = 400, int h = 240, DWORD extra = 0) {
    return list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | extra, CRect(0, 0, w, h), &parent, 100) != FALSE;
  }
  // Paints the window now and reads one of its pixels.
  static COLORREF PixelAt(CWnd& wnd, int x, int y);
  // The height of a list's header window.
  static int HeaderHeight(CListCtrl& list);
  // A client point of a window on the screen.
  static CPoint ScreenPoint(CWnd& wnd, int x, int y) {
    CPoint p(x, y);
    wnd.ClientToScreen(&p);
    return p;
  }
  // Pumps the thread's messages for ms milliseconds.
  static void PumpFor(DWORD ms);

  tavtest::ShippedResources resources;
  bool loaded = false;
  RecordingParent parent;
};

}  // namespace listtest
