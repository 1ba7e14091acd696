#include "ControlTest.h"

#include "commctrl.h"

namespace ctltest {

namespace {

LRESULT CALLBACK ParentProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto* p = reinterpret_cast<Parent*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (p) {
    LRESULT r = 0;
    if (p->answer && p->answer(h, msg, w, l, r)) {
      if (msg == WM_COMMAND) p->notes.push_back({msg, LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)});
      if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code != NM_CUSTOMDRAW) {
        auto* n = reinterpret_cast<NMHDR*>(l);
        p->notes.push_back({msg, static_cast<UINT>(n->idFrom), n->code, n->hwndFrom});
      }
      return r;
    }
    switch (msg) {
      case WM_COMMAND: p->notes.push_back({msg, LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)}); return 0;
      case WM_NOTIFY: {
        auto* n = reinterpret_cast<NMHDR*>(l);
        // Painting asks for custom draw whenever it runs; tests that care answer it.
        if (n->code != NM_CUSTOMDRAW) p->notes.push_back({msg, static_cast<UINT>(n->idFrom), n->code, n->hwndFrom});
        return 0;
      }
      case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        p->notes.push_back({msg, d->CtlID, d->itemAction, d->hwndItem});
        return TRUE;
      }
      case WM_HSCROLL:
      case WM_VSCROLL: p->notes.push_back({msg, 0, LOWORD(w), reinterpret_cast<HWND>(l)}); return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

Parent::Parent(int x, int y, int w, int h) {
  static ATOM a = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = u"CtlTestParent";
    return RegisterClassExW(&wc);
  }();
  (void)a;
  hwnd_ = CreateWindowExW(0, u"CtlTestParent", u"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
  Pump();
}

Parent::~Parent() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
  Pump();
}

HWND Parent::Add(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id, DWORD ex) {
  HWND c = CreateWindowExW(ex, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  Pump();
  return c;
}

std::vector<UINT> Parent::Codes(UINT msg) const {
  std::vector<UINT> out;
  for (auto& n : notes)
    if (n.msg == msg) out.push_back(n.code);
  return out;
}

POINT Screen(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return p;
}

void Click(HWND h, int x, int y, tav::MouseButton b) {
  POINT p = Screen(h, x, y);
  tav::InjectClick(p.x, p.y, b);
  Pump();
}

void DoubleClick(HWND h, int x, int y) {
  POINT p = Screen(h, x, y);
  tav::InjectClick(p.x, p.y);
  tav::InjectClick(p.x, p.y);
  Pump();
}

void Key(UINT vk) {
  tav::InjectKeyStroke(vk);
  Pump();
}

void KeyWith(UINT modifier, UINT vk) {
  tav::InjectKey(modifier, true);
  tav::InjectKeyStroke(vk);
  tav::InjectKey(modifier, false);
  Pump();
}

void Type(const std::u16string& text) {
  tav::InjectText(text.c_str());
  Pump();
}

void Pump() {
  for (int i = 0; i < 20 && tav::PumpPendingMessages() > 0; ++i) {
  }
}

std::u16string Text(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  n = GetWindowTextW(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

}  // namespace ctltest
