// Turns the bytes from the terminal into command lines and, after a "> "
// prompt, into message text ended by Ctrl-Z, whatever the chunking. Bytes
// before "AT" on a line are line noise and are dropped, as a modem does.
#pragma once

#include <functional>
#include <string>

namespace modemsim {

class AtLineParser {
 public:
  struct Events {
    std::function<void(const std::string& afterAt)> line;  // a line, "AT" removed
    std::function<void(const std::string& text)> text;     // message text, Ctrl-Z removed
    std::function<void()> cancel;                          // ESC in text mode
    std::function<void()> overflow;                        // a line longer than the limit
    std::function<void()> repeat;                          // "A/": the previous line again
  };
  static constexpr size_t kMaxLine = 4096;
  static constexpr size_t kMaxText = 8192;

  explicit AtLineParser(Events events) : events_(std::move(events)) {}

  void Feed(const char* data, size_t n);
  // After a prompt the next bytes are message text.
  void EnterTextMode() {
    textMode_ = true;
    buf_.clear();
  }
  bool InTextMode() const { return textMode_; }

 private:
  void EndLine();
  Events events_;
  std::string buf_;
  bool textMode_ = false;
  bool overflowed_ = false;
};

}  // namespace modemsim
