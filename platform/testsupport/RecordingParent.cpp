#include "RecordingParent.h"

namespace tavtest {

BOOL RecordingParent::Make(int x, int y, int w, int h, LPCTSTR title) {
  return CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr);
}

std::vector<SentMessage> RecordingParent::Of(UINT msg) const {
  std::vector<SentMessage> out;
  for (const SentMessage& s : sent)
    if (s.msg == msg) out.push_back(s);
  return out;
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER && message < 0x8000) {
    sent.push_back({message, wParam, lParam});
    return answer ? answer(message, wParam, lParam) : 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace tavtest
