// What the settings window tests share: the dialog fixture with the owner as
// the main window and as the view, the connection facade (no port unless a
// test opens the simulator's), its flags reset, the registry section of the
// window, and a way to run the window modally with a script.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include "PrefcraftFrame.h"
#include "RoutelayAdapter.h"
#include "support/DialogFixture.h"

#include <functional>
#include <memory>

namespace settingstest {

class SettingsTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static int Key(LPCTSTR key, int nDefault = -99);
  static void SetKey(LPCTSTR key, int value);
  static CString StringKey(LPCTSTR key);
  static CString Str(UINT id);

  // The window created modeless on the owner (the pages work the same way).
  CPrefcraftFrame& Open();
  // Runs the window modally with the script once it shows; a window the
  // script leaves open is cancelled. The dialog's result.
  int Run(const std::function<void(CPrefcraftFrame&)>& script);
  void Choose(int section);
  // An Enter key as the window's message loop hands it over; true when swallowed.
  BOOL PressEnter();
  bool ApplyEnabled();
  bool Visible(CWnd& wnd) { return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE); }
  int Count(UINT msg) const { return (int)owner.Of(msg).size(); }

  std::unique_ptr<RoutelayAdapter> facade;
  std::unique_ptr<CPrefcraftFrame> frame;
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> profiles;
};

}  // namespace settingstest
