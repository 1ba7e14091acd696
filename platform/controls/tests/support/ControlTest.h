// A parent window for control tests: it records the notifications its
// controls send (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM...) and lets a test answer
// them.
#pragma once

#include "tav/user.h"
#include "windows.h"

#include <functional>
#include <string>
#include <vector>

namespace ctltest {

struct Note {
  UINT msg;      // WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, ...
  UINT id;       // control id
  UINT code;     // notification code (HIWORD of wParam for WM_COMMAND)
  HWND from;
};

using Answer = std::function<bool(HWND parent, UINT msg, WPARAM w, LPARAM l, LRESULT& result)>;

class Parent {
 public:
  // A visible pop-up window at (x, y) of w x h pixels, its client area at
  // the same place on the screen.
  Parent(int x = 100, int y = 100, int w = 400, int h = 300);
  ~Parent();
  HWND hwnd() const { return hwnd_; }
  // A child control of the given class.
  HWND Add(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id, DWORD ex = 0);
  std::vector<Note> notes;
  // Codes of the notifications of one message kind, in order.
  std::vector<UINT> Codes(UINT msg) const;
  void Clear() { notes.clear(); }
  Answer answer;  // asked first for every message

 private:
  HWND hwnd_;
};

// Screen point of a control's client point.
POINT Screen(HWND h, int x, int y);
void Click(HWND h, int x, int y, tav::MouseButton b = tav::MouseButton::Left);
void DoubleClick(HWND h, int x, int y);
void Key(UINT vk);
void KeyWith(UINT modifier, UINT vk);
void Type(const std::u16string& text);
void Pump();
std::u16string Text(HWND h);

}  // namespace ctltest
