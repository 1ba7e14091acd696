/*
 * Turns a tree of registry keys into text and back, and keeps each hive's tree in step with its
 * file on disk. Serialize and Parse are mirror images: a change to what one writes needs the same
 * change in what the other reads. Hive::Read refreshes the tree from the file when its stamp
 * differs, then runs the caller's function. Hive::Write first takes the lock file, clears leftover
 * temporaries and refreshes, and calls Save if the function reports a change. Save writes a
 * temporary file and renames it over the hive, so a reader opens either the former content or the
 * new one, not a mixture.
 */
#include "Hive.h"

#include "../kernel/KernelText.h"

#include <tav/roots.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tav::reg {
namespace {

// Folds one UTF-16 unit by fixed ranges, independent of the locale; units outside the ranges stay
// as they are. U+00D7 is left out because it is the multiplication sign, not a letter. For example
// U+0416 becomes U+0436 (+32), but U+0401 becomes U+0451 (+80). The order of Key::keys rests on
// this folding, so Find and Add have to share it.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;  // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x391 && c <= 0x3A9) return c + 32;  // Greek
  return c;
}

// FILETIME counts 100 ns steps from 1601, so the seconds between 1601 and 1970 are added first:
// Unix time 0 gives 116444736000000000.
uint64_t NowFileTime() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (uint64_t(ts.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(ts.tv_nsec) / 100;
}

// ---- writing ----------------------------------------------------------------

void Quote(std::string& out, const std::u16string& s) {
  out += '"';
  // Ordinary units are gathered and converted together, since a surrogate pair converted one half
  // at a time would not give its UTF-8 character. Each escape flushes first to keep the order.
  std::u16string plain;
  auto flush = [&] {
    out += text::ToUtf8(plain);
    plain.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    bool lone = (c >= 0xD800 && c < 0xDC00 && !(i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)) ||
                (c >= 0xDC00 && c < 0xE000 && !(i > 0 && s[i - 1] >= 0xD800 && s[i - 1] < 0xDC00));
    const char* esc = c == u'\\' ? "\\\\" : c == u'"' ? "\\\"" : c == u'\n' ? "\\n" : c == u'\r' ? "\\r"
                      : c == u'\t' ? "\\t" : nullptr;
    if (esc) {
      flush();
      out += esc;
    } else if (c < 0x20 || c == 0x7F || lone) {
      flush();
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
      out += buf;
    } else {
      plain += c;
    }
  }
  flush();
  out += '"';
}

std::string KeyName(const std::u16string& n) {
  std::string out;
  // The bytes are taken as unsigned: as signed chars, UTF-8 bytes from 0x80 up would compare below
  // 0x20 and be escaped too. A name such as a]b is written a%5Db.
  for (unsigned char c : text::ToUtf8(n)) {
    // A leading '~' would read as the mark of a relative key line.
    if (c < 0x20 || c == '%' || c == 0x7F || c == ']' || (c == '~' && out.empty())) {
      char buf[4];
      snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Joins bytes into units, low byte first. An odd last byte is dropped, which is why WriteValue
// also checks for an even size before it trusts the result.
std::u16string Units(const std::vector<BYTE>& d) {
  std::u16string s(d.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = char16_t(d[2 * i] | (d[2 * i + 1] << 8));
  return s;
}

void Hex(std::string& out, const std::vector<BYTE>& d) {
  for (size_t i = 0; i < d.size(); ++i) {
    char buf[4];
    snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", d[i]);
    out += buf;
  }
}

// Uses a readable form only where ParseValue rebuilds exactly the same bytes from it, and falls
// back to hex with the type number otherwise. A REG_DWORD of two bytes, for instance, is written
// as hex(4): with both bytes.
void WriteValue(std::string& out, const Value& v) {
  if (v.name.empty())
    out += '@';
  else
    Quote(out, v.name);
  out += '=';
  const auto& d = v.data;
  std::u16string u = Units(d);
  bool even = d.size() % 2 == 0;
  if (v.type == REG_DWORD && d.size() == 4) {
    char buf[16];
    // The top byte is widened to unsigned before the shift, since a value from 0x80 up would
    // otherwise reach the sign bit of an int.
    snprintf(buf, sizeof buf, "dword:%08x", unsigned(d[0] | d[1] << 8 | d[2] << 16 | uint32_t(d[3]) << 24));
    out += buf;
  } else if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && even && !u.empty() && u.back() == 0 &&
             u.find(u'\0') == u.size() - 1) {
    // Here the only zero is the last unit. It is left out of the text and ParseValue appends it
    // again; strings with inner zeros or no terminator go to the hex form.
    out += v.type == REG_SZ ? "sz:" : "expand_sz:";
    Quote(out, u.substr(0, u.size() - 1));
  } else if (v.type == REG_MULTI_SZ && even && u.size() >= 2 && u[u.size() - 1] == 0 && u[u.size() - 2] == 0 &&
             u.find(u"\0\0", 0, 2) == u.size() - 2 && u[0] != 0) {
    // The first double zero has to be the very end and the first item not empty, or the list could
    // not be rebuilt. The search passes the length 2 because a zero-terminated pattern would count
    // as empty. An empty list therefore ends up in the hex form.
    out += "multi_sz:";
    size_t start = 0;
    bool first = true;
    // Stops before the final zero, which closes the list and is no item. With one\0two\0\0 (9
    // units) start goes 0, 4, 8 and the loop ends at 8.
    while (start < u.size() - 1) {
      size_t end = u.find(u'\0', start);
      if (!first) out += ',';
      Quote(out, u.substr(start, end - start));
      first = false;
      start = end + 1;
    }
  } else if (v.type == REG_BINARY) {
    out += "hex:";
    Hex(out, d);
  } else {
    char buf[24];
    snprintf(buf, sizeof buf, "hex(%x):", unsigned(v.type));
    out += buf;
    Hex(out, d);
  }
  out += '\n';
}

// ---- reading ------------------------------------------------------------------

// Reads a quoted text at s[i] (at the opening quote); i ends after the closing one.
bool Unquote(const std::string& s, size_t& i, std::u16string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  ++i;
  // Collects raw bytes so that a multi-byte UTF-8 character is decoded whole and not byte by byte.
  std::string plain;
  auto flush = [&] {
    out += text::FromUtf8(plain);
    plain.clear();
  };
  while (i < s.size() && s[i] != '"') {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char e = s[i + 1];
      i += 2;
      flush();
      switch (e) {
        case '\\': out += u'\\'; break;
        case '"': out += u'"'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'u': {
          // i already stands behind the 'u'. The length is checked here; if no hex digit follows,
          // stoul throws and Parse counts the line as damaged.
          if (i + 4 > s.size()) return false;
          out += char16_t(std::stoul(s.substr(i, 4), nullptr, 16));
          i += 4;
          break;
        }
        default: return false;
      }
    } else {
      plain += s[i++];
    }
  }
  // The text ran out before a closing quote.
  if (i >= s.size()) return false;
  ++i;
  flush();
  return true;
}

std::u16string UnKeyName(const std::string& s) {
  // Escapes are undone on the bytes before UTF-8 is decoded, because %XX stands for a byte and not
  // for a character. A '%' without two hex digits after it is kept as it is.
  std::string bytes;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() + 0 && isxdigit((unsigned char)s[i + 1]) && isxdigit((unsigned char)s[i + 2])) {
      bytes += char(std::stoul(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += s[i];
    }
  }
  return text::FromUtf8(bytes);
}

void PutUnits(std::vector<BYTE>& d, const std::u16string& u) {
  for (char16_t c : u) {
    d.push_back(BYTE(c & 0xFF));
    d.push_back(BYTE(c >> 8));
  }
}

// Takes pairs of digits with one comma between them; empty text is valid and gives a value without
// data. The digits are checked before stoul, so it does not throw here.
bool ParseHex(const std::string& s, std::vector<BYTE>& d) {
  size_t i = 0;
  while (i < s.size()) {
    if (i + 2 > s.size() || !isxdigit((unsigned char)s[i]) || !isxdigit((unsigned char)s[i + 1])) return false;
    d.push_back(BYTE(std::stoul(s.substr(i, 2), nullptr, 16)));
    i += 2;
    if (i < s.size()) {
      if (s[i] != ',') return false;
      ++i;
    }
  }
  return true;
}

// The line must not be empty, which Parse ensures. On false, or when stoul throws, v may be half
// filled and has to be discarded.
bool ParseValue(const std::string& line, Value& v) {
  size_t i = 0;
  if (line[0] == '@') {
    i = 1;
  } else if (!Unquote(line, i, v.name)) {
    return false;
  }
  if (i >= line.size() || line[i] != '=') return false;
  std::string rest = line.substr(i + 1);
  auto starts = [&](const char* p) { return rest.rfind(p, 0) == 0; };
  if (starts("dword:")) {
    // Six characters of prefix plus exactly eight hex digits.
    if (rest.size() != 14) return false;
    uint32_t x = uint32_t(std::stoul(rest.substr(6), nullptr, 16));
    v.type = REG_DWORD;
    v.data = {BYTE(x), BYTE(x >> 8), BYTE(x >> 16), BYTE(x >> 24)};
    return true;
  }
  if (starts("sz:") || starts("expand_sz:")) {
    v.type = starts("sz:") ? REG_SZ : REG_EXPAND_SZ;
    // Finds the opening quote behind either prefix. Anything left after the closing quote makes
    // the line invalid.
    size_t j = rest.find(':') + 1;
    std::u16string u;
    if (!Unquote(rest, j, u) || j != rest.size()) return false;
    u += u'\0';
    PutUnits(v.data, u);
    return true;
  }
  if (starts("multi_sz:")) {
    v.type = REG_MULTI_SZ;
    size_t j = 9;
    std::u16string all;
    for (;;) {
      std::u16string u;
      if (!Unquote(rest, j, u)) return false;
      all += u;
      all += u'\0';
      if (j == rest.size()) break;
      if (rest[j] != ',') return false;
      ++j;
    }
    // Each item already brought its own zero; this one ends the list. "one","two" gives 9 units,
    // stored as 18 bytes.
    all += u'\0';
    PutUnits(v.data, all);
    return true;
  }
  if (starts("hex:")) {
    v.type = REG_BINARY;
    return ParseHex(rest.substr(4), v.data);
  }
  if (starts("hex(")) {
    size_t close = rest.find("):");
    if (close == std::string::npos) return false;
    // The type number is hexadecimal, matching the %x in WriteValue: hex(b) means type 11.
    v.type = DWORD(std::stoul(rest.substr(4, close - 4), nullptr, 16));
    return ParseHex(rest.substr(close + 2), v.data);
  }
  return false;
}

}  // namespace

bool SameName(const std::u16string& a, const std::u16string& b) { return CompareNames(a, b) == 0; }

// Orders by folded units, and a name that is a prefix of another comes first. Zero means the two
// names denote the same key or value.
int CompareNames(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// A binary search, valid only while keys stays sorted by CompareNames. lower_bound gives the first
// name that is not smaller, so equality still has to be tested.
Key* Key::Find(const std::u16string& n) const {
  auto it = std::lower_bound(keys.begin(), keys.end(), n,
                             [](const std::unique_ptr<Key>& k, const std::u16string& x) { return CompareNames(k->name, x) < 0; });
  return it != keys.end() && SameName((*it)->name, n) ? it->get() : nullptr;
}

// Returns the existing key, with the spelling it already has, or inserts a new one at its sorted
// place. Later additions move the owning pointers but not the keys, so a returned Key* stays good
// until that key is removed.
Key* Key::Add(const std::u16string& n) {
  if (Key* k = Find(n)) return k;
  auto it = std::lower_bound(keys.begin(), keys.end(), n,
                             [](const std::unique_ptr<Key>& k, const std::u16string& x) { return CompareNames(k->name, x) < 0; });
  auto k = std::make_unique<Key>();
  k->name = n;
  k->lastWrite = NowFileTime();
  lastWrite = k->lastWrite;
  return keys.insert(it, std::move(k))->get();
}

// The pointer leads into the vector, so adding or removing values can invalidate it. The empty
// name finds the default value.
Value* Key::FindValue(const std::u16string& n) {
  for (auto& v : values)
    if (SameName(v.name, n)) return &v;
  return nullptr;
}

std::vector<std::u16string> SplitPath(const char16_t* path) {
  std::vector<std::u16string> parts;
  if (!path) return parts;
  std::u16string cur;
  for (const char16_t* p = path; *p; ++p) {
    if (*p == u'\\') {
      // clear() follows the move because a moved-from string has no specified content.
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

std::string Serialize(const Key& root, const char* title) {
  std::string out = std::string("; Tavrino registry: ") + title + "\n";
  // Depth first without recursion: a tree of any depth is written with a
  // bounded stack, and each key line names its key once.
  struct Frame {
    const Key* key;
    size_t next;
  };
  std::vector<Frame> stack{{&root, 0}};
  std::vector<std::string> names;  // the written names of the path to the current key
  while (!stack.empty()) {
    // This reference dies at the push_back below, which may move the frames; next is therefore
    // advanced before it and top is not used after it.
    Frame& top = stack.back();
    if (top.next == top.key->keys.size()) {
      stack.pop_back();
      // The root has a frame but no name, so names is one shorter than the stack and already empty
      // when the root is popped.
      if (!names.empty()) names.pop_back();
      continue;
    }
    const Key* sub = top.key->keys[top.next++].get();
    // Parse refuses key lines deeper than this, so deeper keys are not written.
    if (names.size() >= kMaxDepth) continue;
    names.push_back(KeyName(sub->name));
    out += "\n[";
    if (names.size() <= kFullPathDepth) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += '\\';
        out += names[i];
      }
    } else {
      // Going depth first, the key line before is the parent's or one beneath the parent, so it
      // begins with all the parent's names. A key at depth 17 is written [~16\name].
      out += "~" + std::to_string(names.size() - 1) + "\\" + names.back();
    }
    out += "]\n";
    for (const auto& v : sub->values) WriteValue(out, v);
    stack.push_back({sub, 0});
  }
  return out;
}

namespace {
// "[~N\rest]": N is the number of leading names taken from the key line before.
bool RelativeKeyLine(const std::string& inner, size_t& keep, size_t& restAt) {
  if (inner.size() < 2 || inner[0] != '~' || !isdigit((unsigned char)inner[1])) return false;
  size_t i = 1;
  keep = 0;
  while (i < inner.size() && isdigit((unsigned char)inner[i])) {
    keep = keep * 10 + size_t(inner[i] - '0');
    // Checked at each digit, so a long number cannot overflow keep.
    if (keep > kMaxDepth) return false;
    ++i;
  }
  // Digits followed by anything but '\' or the end make this an ordinary name, as in ~12abc.
  if (i < inner.size() && inner[i] != '\\') return false;
  restAt = i;
  return true;
}
}  // namespace

std::unique_ptr<Key> Parse(const std::string& text, size_t* damaged) {
  auto root = std::make_unique<Key>();
  size_t bad = 0;
  Key* current = nullptr;
  std::vector<Key*> path;  // the keys of the last key line, from the top
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[' && line.back() == ']' && line.size() >= 2) {
      std::string inner = line.substr(1, line.size() - 2);
      size_t keep = 0, start = 0;
      if (RelativeKeyLine(inner, keep, start)) {
        // The line refers to more names than the last key line had. With current cleared, the
        // values below it are counted as damaged and not put under a wrong key.
        if (keep > path.size()) {
          ++bad;
          current = nullptr;
          continue;
        }
        path.resize(keep);
        // Steps over the '\'. If the line was just "~N", start now lies past the end, the loop is
        // skipped and the Nth key itself is selected again.
        ++start;
      } else {
        path.clear();
      }
      current = path.empty() ? root.get() : path.back();
      bool tooDeep = false;
      while (start <= inner.size()) {
        size_t bs = inner.find('\\', start);
        if (bs == std::string::npos) bs = inner.size();
        if (bs > start) {
          if (path.size() >= kMaxDepth) {
            tooDeep = true;
            break;
          }
          current = current->Add(UnKeyName(inner.substr(start, bs - start)));
          path.push_back(current);
        }
        start = bs + 1;
      }
      // A line that names no key, such as [], leaves the root selected and counts as damaged.
      if (tooDeep || current == root.get()) {
        ++bad;
        current = nullptr;
      }
      continue;
    }
    if (!current) {
      ++bad;
      continue;
    }
    Value v;
    bool ok = false;
    try {
      ok = ParseValue(line, v);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      ++bad;
      continue;
    }
    // When a name occurs twice under a key, the later line wins but keeps the place of the first.
    if (Value* old = current->FindValue(v.name))
      *old = std::move(v);
    else
      current->values.push_back(std::move(v));
  }
  if (damaged) *damaged = bad;
  return root;
}

// ---- the file -------------------------------------------------------------------

namespace {

void Report(const std::string& text) {
  std::u16string w = u"[REGISTRY] " + text::FromUtf8(text) + u"\n";
  OutputDebugStringW(reinterpret_cast<LPCWSTR>(w.c_str()));
}

// Size and times alone could miss a quick change. A file put in place by rename normally has
// another inode, and ctime moves even when mtime is set back.
Hive::Stamp StampOf(const struct stat& st) {
  return Hive::Stamp{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
                     int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

LONG ErrorOf(int err) { return err == EACCES || err == EPERM ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED; }

}  // namespace

std::string Hive::FilePath() const { return (ConfigDir() / fileName_).string(); }

// Runs with mu_ held, from Read and Write. On an error root_ is left untouched, and the callers
// return the code without running their function.
LONG Hive::Refresh() {
  std::string path = FilePath();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // No file: an empty hive (the root folder may also have moved).
    if (loadedPath_ != path || !(stamp_ == Stamp{}) || readError_ != ERROR_SUCCESS) {
      root_ = std::make_unique<Key>();
      stamp_ = {};
      loadedPath_ = path;
      damaged_ = false;
      readError_ = ERROR_SUCCESS;
      EnsureSoftware();
    }
    return ERROR_SUCCESS;
  }
  // A file that is there but cannot be read is not an empty hive: what it
  // holds must survive until it can be read again.
  auto fail = [&](int err) {
    // Reports once for each new error or path, not on every access while the trouble lasts.
    LONG rc = ErrorOf(err);
    if (rc != readError_ || loadedPath_ != path)
      Report("cannot read " + path + ": " + strerror(err) + "; its settings stay as they are and nothing is written");
    readError_ = rc;
    // An empty stamp matches no real file, so the next successful open reads the content again.
    stamp_ = {};
    loadedPath_ = path;
    return rc;
  };
  if (fd < 0) return fail(errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // Saved first, since close may change errno.
    int err = errno;
    close(fd);
    return fail(err);
  }
  // Taken from the open descriptor and before reading: if the file changes during the read, the
  // stamp is the older one and the next Refresh reads again.
  Stamp s = StampOf(st);
  if (path == loadedPath_ && s == stamp_ && readError_ == ERROR_SUCCESS) {
    close(fd);
    return ERROR_SUCCESS;
  }
  std::string text;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  int err = errno;
  close(fd);
  if (n < 0) return fail(err);
  size_t damaged = 0;
  root_ = Parse(text, &damaged);
  damaged_ = damaged > 0;
  if (damaged_)
    Report(path + ": " + std::to_string(damaged) +
           " lines cannot be read; the file is kept aside at the next change");
  stamp_ = s;
  loadedPath_ = path;
  readError_ = ERROR_SUCCESS;
  EnsureSoftware();
  return ERROR_SUCCESS;
}

// Software is always there in a Windows hive; callers open it without creating it.
void Hive::EnsureSoftware() {
  // Changes only the tree in memory; the key reaches the file with the next Save.
  if (!root_->Find(u"Software")) root_->Add(u"Software");
}

// Before a file with unreadable lines is replaced, the file as it stands gets
// a second name beside it, so that nothing it held is lost.
bool Hive::KeepDamagedAside(const std::string& path) {
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int i = 0; i < 100; ++i) {
    std::string aside = path + ".unreadable-" + stamp + (i ? "-" + std::to_string(i) : "");
    // link fails with EEXIST instead of replacing an older copy, and then -1, -2 and so on up to
    // -99 are tried. The second name keeps the old content alive when Save renames the new file
    // over the first.
    if (link(path.c_str(), aside.c_str()) == 0) {
      chmod(aside.c_str(), 0600);  // settings are the owner's only, kept ones too
      Report(path + " held unreadable lines; kept as " + aside);
      return true;
    }
    if (errno == ENOENT) return true;  // nothing there to keep
    if (errno != EEXIST) {
      Report("cannot keep " + path + " aside as " + aside + ": " + strerror(errno));
      return false;
    }
  }
  // All hundred names are taken; false makes Save stop before it replaces the file.
  return false;
}

// Saves happen under the lock file, so a temporary file seen while holding it
// was left by a save that never finished (the process was killed).
void Hive::RemoveStaleTemporaries() {
  // Has to match the temporary name built in Save.
  std::string prefix = std::string(fileName_) + ".tmp.";
  std::error_code ec;
  // With the error code a missing or unreadable folder ends the loop instead of throwing.
  for (std::filesystem::directory_iterator it(ConfigDir(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) unlink(it->path().c_str());
  }
}

bool Hive::Save() {
  std::filesystem::path dir = ConfigDir();
  if (!EnsureDir(dir)) return false;
  std::string path = FilePath();
  if (damaged_ && !KeepDamagedAside(path)) return false;
  // Kept in the same folder, because rename replaces a file atomically only within one file
  // system.
  std::string tmp = path + ".tmp." + std::to_string(getpid());
  std::string text = Serialize(*root_, title_);
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Report("cannot write " + tmp + ": " + strerror(errno));
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  // The data must be on disk before the rename; otherwise a crash could leave the hive's name on
  // an incomplete file.
  bool ok = done == text.size() && fsync(fd) == 0;
  int err = errno;
  // close stands first so that it runs even when ok is already false.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    // ok still being true means that the rename failed, so errno is now the one to report.
    if (ok) err = errno;
    Report("cannot save " + path + ": " + strerror(err) + "; the file keeps its former content");
    unlink(tmp.c_str());
    return false;
  }
  // The new file holds only lines from Serialize; left set, the flag would put another copy aside
  // at each save.
  damaged_ = false;
  // Syncing the folder makes the rename itself last through a crash. A failure here is ignored, as
  // the new content is already in place.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  // What is in memory is what the file now holds.
  struct stat st;
  // With the new stamp the next Refresh does not read back our own save.
  if (stat(path.c_str(), &st) == 0) {
    stamp_ = StampOf(st);
    loadedPath_ = path;
  }
  return true;
}

int Hive::LockFile() {
  std::filesystem::path dir = ConfigDir();
  if (!EnsureDir(dir)) return -1;
  // The lock is on a separate file because Save replaces the hive file: a lock on the old inode
  // would not keep out a process that opens the new one.
  std::string lockPath = FilePath() + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // A signal can interrupt the wait, which is then started again; other errors give up.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

// Closing the descriptor releases the flock; the lock file itself stays for the next writer.
void Hive::Unlock(int fd) { close(fd); }

// Built on first use and not destroyed, so the hive can still be used while other static objects
// are torn down at exit.
Hive& CurrentUser() {
  static Hive* h = new Hive("HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER");
  return *h;
}

Hive& LocalMachine() {
  static Hive* h = new Hive("HKEY_LOCAL_MACHINE.reg", "HKEY_LOCAL_MACHINE");
  return *h;
}

}  // namespace tav::reg
