// A window for control and dialog tests that records the program messages
// it is sent or posted (WM_USER and above) and answers them through a hook.
#pragma once

#include <afxwin.h>

#include <functional>
#include <vector>

namespace tavtest {

struct SentMessage {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingParent : public CWnd {
 public:
  // A visible pop-up window at (x, y), w by h.
  BOOL Make(int x, int y, int w, int h, LPCTSTR title = u"recording parent");
  std::vector<SentMessage> sent;
  // The messages of one number, in order.
  std::vector<SentMessage> Of(UINT msg) const;
  void Clear() { sent.clear(); }
  // Asked for every recorded message; its answer is the message's result.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace tavtest
