// What the dialog tests share: an application object whose settings live
// under a registry key, the shipped Resource.dll in the resource chain, an
// owner window that records the program messages it gets (WM_USER and
// above, sent or posted) and answers chosen ones, fades on a fake clock and
// the program's message boxes answered and recorded by text.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include "ShippedResources.h"

#include <functional>
#include <map>
#include <vector>

namespace dlgtest {

struct Sent {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingOwner : public CWnd {
 public:
  BOOL Make(int x = 40, int y = 40, int w = 300, int h = 200);
  std::vector<Sent> sent;
  std::vector<Sent> Of(UINT msg) const;
  void Clear() { sent.clear(); }
  // Called for a message number instead of answering 0.
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> answers;
  int clicks = 0;  // left button presses that reached the window

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class DialogApp : public CWinApp {
 public:
  DialogApp() : CWinApp(u"Dashpoint") { SetRegistryKey(u"Tavrino Test"); }
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() { loaded = resources.Load(); }
  void SetUp() override;
  void TearDown() override;

  // Pumps the thread's messages for ms milliseconds.
  static void PumpFor(DWORD ms);
  static void Pump();
  // Paints the window now and reads one of its client pixels.
  static COLORREF PixelAt(CWnd& wnd, int x, int y);
  static CRect ChildRect(CWnd& dlg, int id);  // in the dialog's client coordinates
  static CString TextOf(CWnd& dlg, int id);
  static void SetText(CWnd& dlg, int id, const CString& text);
  static void Click(CWnd& dlg, int id);  // BN_CLICKED as the button sends it

  // Every modal box of the program gets this answer (IDOK by default); the
  // texts of those shown are kept in boxes, in order.
  void AnswerBoxes(int answer = IDOK);
  std::vector<CString> boxes;
  // Runs for every modal dialog that is not a message box.
  std::function<void(HWND)> onModal;

  DialogApp app;
  tavtest::ShippedResources resources;
  bool loaded = false;
  RecordingOwner owner;
  int boxAnswer = IDOK;
  ULONG_PTR gdiplusToken = 0;  // the animated pictures decode through GDI+, as in the program
};

}  // namespace dlgtest
