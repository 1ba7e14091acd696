// The printf engine behind CString::Format, the _stprintf family and the
// logger. Numbers are rendered by the C library's snprintf from a rebuilt
// 8-bit conversion; text and characters are converted and padded here.
#include <win/format.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Names the opposite character type, which Formatter needs for text arguments that are not in the
// format's own type.
template <class C>
struct Other;
template <>
struct Other<char16_t> {
  using type = char;
};
template <>
struct Other<char> {
  using type = char16_t;
};

void Convert(const char* s, size_t n, std::u16string& out) {
  if (n == 0) return;
  int len = MultiByteToWideChar(CP_ACP, 0, s, (int)n, nullptr, 0);
  if (len <= 0) return;
  // The result is added behind what out already holds; on failure out is left as it was.
  size_t at = out.size();
  out.resize(at + len);
  MultiByteToWideChar(CP_ACP, 0, s, (int)n, out.data() + at, len);
}
void Convert(const char16_t* s, size_t n, std::string& out) {
  if (n == 0) return;
  int len = WideCharToMultiByte(CP_ACP, 0, s, (int)n, nullptr, 0, nullptr, nullptr);
  if (len <= 0) return;
  size_t at = out.size();
  out.resize(at + len);
  WideCharToMultiByte(CP_ACP, 0, s, (int)n, out.data() + at, len, nullptr, nullptr);
}

// Length of a text, reading no further than max units.
template <class T>
size_t BoundedLen(const T* s, size_t max) {
  // The count is tested before the unit is read, so "%.3s" works on an array of three units with
  // no terminator.
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

enum class Size { Default, Char, Short, Long32, Long64, Ptr };

// Output into a growing string.
template <class C>
class StringSink {
 public:
  explicit StringSink(std::basic_string<C>& s) : s_(s) {}
  void append(const C* p, size_t n) { s_.append(p, n); }
  void append(size_t n, C c) { s_.append(n, c); }
  void push_back(C c) { s_.push_back(c); }

 private:
  std::basic_string<C>& s_;
};

// Output into a fixed buffer, without allocating: keeps the first size - 1
// units and counts the rest.
template <class C>
class BufferSink {
 public:
  // One unit is set aside for the terminator. The size must not be 0, since finish writes a
  // terminator in any case; ToBuffer checks this.
  BufferSink(C* buf, size_t size) : buf_(buf), room_(size ? size - 1 : 0) {}
  void append(const C* p, size_t n) {
    // The inner minimum keeps the unsigned subtraction from wrapping once the buffer is full. With
    // size 4 and 2 units written, appending 5 copies 1 and raises len_ to 7; finish then puts the
    // zero at index 3 and returns -1.
    size_t k = std::min(n, room_ - std::min(room_, len_));
    std::copy(p, p + k, buf_ + len_);
    len_ += n;
  }
  void append(size_t n, C c) {
    size_t k = std::min(n, room_ - std::min(room_, len_));
    std::fill(buf_ + len_, buf_ + len_ + k, c);
    len_ += n;
  }
  void push_back(C c) { append(1, c); }
  // Terminates; the full length, or -1 when cut.
  int finish() {
    buf_[std::min(len_, room_)] = 0;
    return len_ > room_ ? -1 : (int)len_;
  }

 private:
  C* buf_;
  size_t room_;
  size_t len_ = 0;
};

template <class C, class Sink>
class Formatter {
 public:
  using O = typename Other<C>::type;
  // Works on its own copy of the argument list, so the caller's list is not advanced and the
  // caller must still end it.
  Formatter(Sink& out, va_list args) : out_(out) { va_copy(args_, args); }
  ~Formatter() { va_end(args_); }

  // Copies plain text in runs and parses each conversion in the order flags, width, precision,
  // size, letter. Arguments must be fetched in exactly that order, since a star for width or
  // precision takes its int before the value.
  void Run(const C* f) {
    while (*f) {
      if (*f != '%') {
        const C* start = f;
        while (*f && *f != '%') ++f;
        out_.append(start, f - start);
        continue;
      }
      const C* specStart = f;
      ++f;
      if (*f == '%') {
        out_.push_back('%');
        ++f;
        continue;
      }
      std::string flags;
      while (*f == '-' || *f == '+' || *f == ' ' || *f == '#' || *f == '0' || *f == '\'') {
        // Repeated flags are stored once, and the apostrophe is accepted but not passed on to
        // snprintf.
        if (*f != '\'' && flags.find((char)*f) == std::string::npos) flags.push_back((char)*f);
        ++f;
      }
      int width = -1;
      if (*f == '*') {
        width = va_arg(args_, int);
        // A negative star width means left-aligned: -8 becomes the '-' flag and 8. INT32_MIN has
        // no positive counterpart, so the largest int stands in for it.
        if (width < 0) {
          if (flags.find('-') == std::string::npos) flags.push_back('-');
          width = width == INT32_MIN ? INT32_MAX : -width;
        }
        ++f;
      } else if (*f >= '0' && *f <= '9') {
        width = 0;
        while (*f >= '0' && *f <= '9') {
          // Digits beyond the limit are skipped, so the value cannot pass 999999 and the
          // multiplication cannot overflow.
          if (width < 100000) width = width * 10 + (*f - '0');
          ++f;
        }
      }
      int prec = -1;
      if (*f == '.') {
        ++f;
        // A dot without digits means precision 0. A negative star precision counts as none given.
        prec = 0;
        if (*f == '*') {
          prec = va_arg(args_, int);
          if (prec < 0) prec = -1;
          ++f;
        } else {
          while (*f >= '0' && *f <= '9') {
            if (prec < 100000) prec = prec * 10 + (*f - '0');
            ++f;
          }
        }
      }
      Size size = Size::Default;
      int textWidth = 0;  // -1 narrow, +1 wide, 0 by the conversion letter
      // Prefixes are read until something else appears, and a later one overrides an earlier one.
      for (bool more = true; more;) {
        switch (*f) {
          case 'h':
            ++f;
            if (*f == 'h') {
              ++f;
              size = Size::Char;
            } else {
              size = Size::Short;
            }
            textWidth = -1;
            break;
          case 'l':
            ++f;
            if (*f == 'l') {
              ++f;
              size = Size::Long64;
            } else {
              size = Size::Long32;
              textWidth = 1;
            }
            break;
          case 'w':
            ++f;
            textWidth = 1;
            break;
          case 'L':
          case 'q':
            ++f;
            size = Size::Long64;
            break;
          case 'j':
          case 'z':
          case 't':
            ++f;
            size = Size::Ptr;
            break;
          case 'I':
            if (f[1] == '6' && f[2] == '4') {
              f += 3;
              size = Size::Long64;
            } else if (f[1] == '3' && f[2] == '2') {
              f += 3;
              size = Size::Long32;
            } else {
              ++f;
              size = Size::Ptr;
            }
            break;
          default:
            more = false;
        }
      }
      C conv = *f;
      if (!conv) {
        // A format cut inside a conversion: keep what was written.
        out_.append(specStart, f - specStart);
        break;
      }
      ++f;
      bool left = flags.find('-') != std::string::npos;
      bool zero = flags.find('0') != std::string::npos;
      switch (conv) {
        case 'd':
        case 'i':
          Integer(flags, width, prec, size, 'd', true);
          break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
          Integer(flags, width, prec, size, (char)conv, false);
          break;
        case 'p': {
          void* p = va_arg(args_, void*);
          char buf[32];
          // Pointers appear as 16 uppercase hex digits without a prefix: 0x1234 prints as
          // 0000000000001234.
          snprintf(buf, sizeof buf, "%016llX", (unsigned long long)(uintptr_t)p);
          Pad(buf, strlen(buf), width, left, false);
          break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
          Double(flags, width, prec, (char)conv);
          break;
        case 'c':
        case 'C': {
          // Without a prefix, the lower-case letter means the format's own character type and the
          // upper-case one the other. A wide format thus reads %c as wide and %C as narrow, a
          // narrow format the reverse; h, l and w decide regardless of case. The s conversions
          // follow the same rule.
          bool wide = textWidth != 0 ? textWidth > 0 : ((conv == 'c') == std::is_same_v<C, char16_t>);
          int v = va_arg(args_, int);
          if (wide) {
            char16_t ch = (char16_t)v;
            Text(&ch, 1, width, left, zero);
          } else {
            char ch = (char)v;
            Text(&ch, 1, width, left, zero);
          }
          break;
        }
        case 's':
        case 'S': {
          bool wide = textWidth != 0 ? textWidth > 0 : ((conv == 's') == std::is_same_v<C, char16_t>);
          // Precision limits the units read from the argument, before conversion; width counts
          // units of the output, after it.
          size_t max = prec >= 0 ? (size_t)prec : SIZE_MAX;
          if (wide) {
            const char16_t* s = va_arg(args_, const char16_t*);
            if (!s) s = u"(null)";
            Text(s, BoundedLen(s, max), width, left, zero);
          } else {
            const char* s = va_arg(args_, const char*);
            if (!s) s = "(null)";
            Text(s, BoundedLen(s, max), width, left, zero);
          }
          break;
        }
        case 'n':
          // Writing through %n is refused; the argument is consumed.
          (void)va_arg(args_, void*);
          break;
        default:
          // Unknown conversion: keep it as written.
          out_.append(specStart, f - specStart);
          break;
      }
    }
  }

 private:
  void AppendAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) out_.push_back((C)(unsigned char)s[i]);
  }

  // Pads already-rendered text of the output type to width.
  void PadOut(const C* s, size_t n, int width, bool left, bool zero) {
    size_t w = width > 0 ? (size_t)width : 0;
    size_t fill = w > n ? w - n : 0;
    // The zero flag fills on the left only. With left alignment the fill goes behind the text and
    // is always blanks, since zeros there would alter the value shown.
    if (!left) out_.append(fill, (C)(zero ? '0' : ' '));
    out_.append(s, n);
    if (left) out_.append(fill, (C)' ');
  }

  void Pad(const char* s, size_t n, int width, bool left, bool zero) {
    size_t w = width > 0 ? (size_t)width : 0;
    size_t fill = w > n ? w - n : 0;
    if (!left) out_.append(fill, (C)(zero ? '0' : ' '));
    AppendAscii(s, n);
    if (left) out_.append(fill, (C)' ');
  }

  void Text(const C* s, size_t n, int width, bool left, bool zero) { PadOut(s, n, width, left, zero); }
  void Text(const O* s, size_t n, int width, bool left, bool zero) {
    // Converted before padding, because the number of units may change and the fill must be based
    // on the final one.
    std::basic_string<C> t;
    Convert(s, n, t);
    PadOut(t.data(), t.size(), width, left, zero);
  }

  // Rebuilds the conversion in 8-bit form: flags "-", width 8, precision 3, "ll" and 'd' give
  // "%-8.3lld". A width or precision of -1 is left out.
  std::string Spec(const std::string& flags, int width, int prec, const char* length, char conv) {
    std::string spec = "%" + flags;
    if (width >= 0) spec += std::to_string(width);
    if (prec >= 0) spec += "." + std::to_string(prec);
    spec += length;
    spec.push_back(conv);
    return spec;
  }

  // The type of value must match the spec: 64-bit integers go with "ll", doubles with no length.
  void Render(const std::string& spec, auto value) {
    char buf[512];
    int n = snprintf(buf, sizeof buf, spec.c_str(), value);
    if (n < 0) return;
    if ((size_t)n < sizeof buf) {
      AppendAscii(buf, n);
      return;
    }
    // snprintf returns the length it needed without the terminator, so a result of 512 or more,
    // such as one with width 600, is rendered again into a string of n + 1.
    std::string big(n + 1, '\0');
    snprintf(big.data(), big.size(), spec.c_str(), value);
    AppendAscii(big.data(), n);
  }

  void Integer(const std::string& flags, int width, int prec, Size size, char conv, bool isSigned) {
    // Every integer is widened to 64 bits below, so "ll" fits whatever size the format named.
    std::string spec = Spec(flags, width, prec, "ll", conv);
    if (isSigned) {
      long long v;
      switch (size) {
        // Small types arrive promoted to int and are cut back here: 300 under %hhd prints as 44.
        // Each case must fetch the type the caller passed, or the arguments after it are misread.
        case Size::Char: v = (signed char)va_arg(args_, int); break;
        case Size::Short: v = (short)va_arg(args_, int); break;
        case Size::Long64: v = va_arg(args_, long long); break;
        case Size::Ptr: v = (long long)va_arg(args_, intptr_t); break;
        // Long32 also lands here, so %ld reads an int, as suits Windows, where long has 32 bits.
        default: v = va_arg(args_, int); break;
      }
      Render(spec, v);
    } else {
      unsigned long long v;
      switch (size) {
        case Size::Char: v = (unsigned char)va_arg(args_, unsigned); break;
        case Size::Short: v = (unsigned short)va_arg(args_, unsigned); break;
        case Size::Long64: v = va_arg(args_, unsigned long long); break;
        case Size::Ptr: v = (unsigned long long)va_arg(args_, uintptr_t); break;
        default: v = va_arg(args_, unsigned); break;
      }
      Render(spec, v);
    }
  }

  void Double(const std::string& flags, int width, int prec, char conv) {
    double v = va_arg(args_, double);
    Render(Spec(flags, width, prec, "", conv), v);
  }

  Sink& out_;
  va_list args_;
};

// A null format still leaves an empty, terminated string and returns 0. A null or zero-sized
// buffer returns -1 and nothing is written.
template <class C>
int ToBuffer(C* buffer, size_t size, const C* format, va_list args) {
  if (!buffer || size == 0) return -1;
  BufferSink<C> sink(buffer, size);
  if (format) Formatter<C, BufferSink<C>>(sink, args).Run(format);
  return sink.finish();
}

}  // namespace

namespace tav {

// Appends directly to out, so neither the format nor a text argument may point into it: growth
// could move the text being read. A null format adds nothing.
void AppendFormatV(std::u16string& out, const char16_t* format, va_list args) {
  if (!format) return;
  StringSink<char16_t> sink(out);
  Formatter<char16_t, StringSink<char16_t>>(sink, args).Run(format);
}

void AppendFormatV(std::string& out, const char* format, va_list args) {
  if (!format) return;
  StringSink<char> sink(out);
  Formatter<char, StringSink<char>>(sink, args).Run(format);
}

// Returns the length without the terminator, or -1 when the text was cut; the buffer is terminated
// in both cases.
int FormatToBufferV(char16_t* buffer, size_t size, const char16_t* format, va_list args) {
  return ToBuffer(buffer, size, format, args);
}

int FormatToBufferV(char* buffer, size_t size, const char* format, va_list args) {
  return ToBuffer(buffer, size, format, args);
}

}  // namespace tav
