#include "AtLineParser.h"

namespace modemsim {

void AtLineParser::Feed(const char* data, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    char c = data[k];
    if (textMode_) {
      if (c == 0x1A) {
        textMode_ = false;
        std::string t;
        t.swap(buf_);
        bool over = overflowed_;
        overflowed_ = false;
        if (over) {
          if (events_.overflow) events_.overflow();
        } else if (events_.text) events_.text(t);
      } else if (c == 0x1B) {
        textMode_ = false;
        buf_.clear();
        overflowed_ = false;
        if (events_.cancel) events_.cancel();
      } else if (c != '\r' && c != '\n') {
        if (buf_.size() < kMaxText) buf_.push_back(c);
        else overflowed_ = true;
      }
      continue;
    }
    if (c == '\r') {
      EndLine();
    } else if (c == '\n') {
      // Line feeds after the carriage return are not part of a command.
    } else if (c == 0x08 || c == 0x7F) {
      if (!buf_.empty()) buf_.pop_back();
    } else {
      if (buf_.size() < kMaxLine) buf_.push_back(c);
      else overflowed_ = true;
      // "A/" needs no carriage return.
      if (buf_.size() >= 2 && (buf_[buf_.size() - 2] == 'A' || buf_[buf_.size() - 2] == 'a') &&
          buf_.back() == '/') {
        buf_.clear();
        if (events_.repeat) events_.repeat();
      }
    }
  }
}

void AtLineParser::EndLine() {
  std::string line;
  line.swap(buf_);
  if (overflowed_) {
    overflowed_ = false;
    if (events_.overflow) events_.overflow();
    return;
  }
  // The command starts at the first "AT" (either case); anything before it
  // is noise, and a line without it is not a command at all.
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    char a = line[i], t = line[i + 1];
    if ((a == 'A' || a == 'a') && (t == 'T' || t == 't')) {
      if (events_.line) events_.line(line.substr(i + 2));
      return;
    }
  }
}

}  // namespace modemsim
