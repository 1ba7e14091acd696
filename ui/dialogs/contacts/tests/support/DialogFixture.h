// The fixture of the contact dialog tests: a parent window that records the
// program messages it is sent (WM_USER and above) and answers them through a
// hook, the shipped Resource.dll in the resource chain, fades without
// pauses, and message boxes that are answered at once and recorded.
#pragma once

#include <afxcmn.h>
#include <gtest/gtest.h>

#include "RecordingParent.h"
#include "ShippedResources.h"

#include <functional>
#include <vector>

namespace dlgtest {

using Sent = tavtest::SentMessage;

class RecordingParent : public tavtest::RecordingParent {
 public:
  BOOL Make(int w = 500, int h = 400) { return tavtest::RecordingParent::Make(20, 20, w, h, u"owner"); }
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() { loaded = resources.Load(); }
  void SetUp() override;
  void TearDown() override;

  // Texts of the message boxes shown since the test began, in order.
  std::vector<CString> boxes;
  // The text of a string id.
  static CString Str(UINT id);
  // Runs the thread's waiting messages.
  static void Pump();
  // Paints the window now and reads one of its client pixels.
  static COLORREF PixelAt(CWnd& wnd, int x, int y);
  // The window's rectangle in its parent's client coordinates.
  static CRect PlaceOf(CWnd& child);
  // Clicks at a client point of a window with injected input.
  static void Click(CWnd& wnd, int x, int y, bool twice = false);
  // A dialog ended with its result: -1 while it still runs.
  static int ResultOf(CWnd& dialog);
  // Starts a modeless dialog of a template; its result reads -1 until it ends.
  template <typename D>
  static bool Open(D& dialog, UINT nTemplate, CWnd* parent) {
    dialog.m_nModalResult = -1;
    if (!dialog.Create(nTemplate, parent)) return false;
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    return true;
  }

  tavtest::ShippedResources resources;
  bool loaded = false;
  RecordingParent parent;
};

}  // namespace dlgtest
