// Counts the codec's error lines on the debugger output while it lives.
#pragma once

#include <tav/kernel.h>

#include <string>

namespace codectest {

class ErrorLines {
 public:
  ErrorLines() {
    TavSetDebugOutputHook([this](const char16_t* text) {
      if (std::u16string(text).find(u"[SMS][ERROR]") != std::u16string::npos) ++count_;
    });
  }
  ~ErrorLines() { TavSetDebugOutputHook(nullptr); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;
  int Take() {
    int n = count_;
    count_ = 0;
    return n;
  }

 private:
  int count_ = 0;
};

}  // namespace codectest
