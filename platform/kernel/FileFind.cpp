// FindFirstFile, FindNextFile and FindClose.
#include "FileInternal.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <vector>

using namespace tav;
using namespace tav::file;

namespace {

// One search in progress: dir is the native folder path, names holds the bare UTF-8 entry names
// gathered when the search began, and next indexes the first one not yet tried. Entries created
// later are not seen.
struct FindState {
  std::string dir;
  std::vector<std::string> names;
  size_t next = 0;
};

// Guards the set below and the states in it. FindNextFileW and FindClose hold it for their whole
// run, so a state cannot be deleted while another thread advances it.
std::mutex& FindLock() {
  static std::mutex m;
  return m;
}
// The open searches. A handle is the state's address, and it is looked up here before it is
// dereferenced, so a closed or foreign value yields ERROR_INVALID_HANDLE.
std::set<FindState*>& Finds() {
  static std::set<FindState*> s;
  return s;
}

// Only ASCII letters fold; other characters must match exactly.
char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? (char16_t)(c - u'A' + u'a') : c; }

// '*' any run, '?' one character; case is ignored.
bool Match(const char16_t* p, const char16_t* s) {
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*s) {
    if (*p == u'*') {
      star = p++;
      resume = s;
    } else if (*p == u'?' || (*p && Fold(*p) == Fold(*s))) {
      ++p;
      ++s;
    } else if (star) {
      // Mismatch after a star: let the star swallow one more character and retry. For "a*b" on
      // "aXbb" the star takes "X", then "Xb", and the last b matches.
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == u'*') ++p;
  return *p == 0;
}

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool Fill(const FindState& f, const std::string& name, WIN32_FIND_DATAW* data) {
  std::string path = f.dir == "/" ? "/" + name : f.dir + "/" + name;
  struct stat st;
  // stat describes a link's target; lstat is the fallback that keeps a dangling link in the
  // listing.
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesOf(st);
  TimesOf(path, st, &data->ftCreationTime, &data->ftLastAccessTime, &data->ftLastWriteTime);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : (uint64_t)st.st_size;
  data->nFileSizeHigh = (DWORD)(size >> 32);
  data->nFileSizeLow = (DWORD)(size & 0xFFFFFFFFu);
  std::u16string wide = Utf8ToUtf16(name.data(), name.size());
  // Longer names are cut to leave room for the terminator.
  size_t n = std::min<size_t>(wide.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, wide.data(), n * sizeof(char16_t));
  data->cFileName[n] = 0;
  return true;
}

// Fills the next entry that still exists; false at the end.
bool Advance(FindState& f, WIN32_FIND_DATAW* data) {
  while (f.next < f.names.size()) {
    // next moves on even when Fill fails, so an entry deleted since the listing is skipped, not
    // retried.
    if (Fill(f, f.names[f.next++], data)) return true;
  }
  return false;
}

}  // namespace

extern "C" {

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string native = NativePath(pattern);
  size_t slash = native.rfind('/');
  // "/x" splits into "/" and "x", "a/b" into "a" and "b", and a bare "x" is looked up in ".".
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  if (!IsDirectory(dir)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_unique<FindState>();
  f->dir = dir;
  if (!HasWildcards(name)) {
    struct stat st;
    std::string path = dir == "/" ? "/" + name : dir + "/" + name;
    // A name without wildcards needs no folder scan; it is reported in the caller's own spelling.
    if (lstat(path.c_str(), &st) == 0) f->names.push_back(name);
  } else {
    // Match would demand a real dot, yet on Windows this pattern also covers names without one.
    if (name == "*.*") name = "*";
    std::u16string wp = Utf8ToUtf16(name.data(), name.size());
    DIR* d = opendir(dir.c_str());
    if (!d) {
      Fail(dir);
      return INVALID_HANDLE_VALUE;
    }
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      std::u16string wn = Utf8ToUtf16(n.data(), n.size());
      if (Match(wp.c_str(), wn.c_str())) f->names.push_back(n);
    }
    closedir(d);
    // readdir gives no useful order, so "." and ".." come first and the rest follow in byte order.
    std::sort(f->names.begin(), f->names.end(), [](const std::string& a, const std::string& b) {
      bool ad = a == "." || a == "..", bd = b == "." || b == "..";
      if (ad != bd) return ad;
      return a < b;
    });
  }
  if (!Advance(*f, data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::lock_guard<std::mutex> lock(FindLock());
  // Ownership passes to the handle only after the first entry was filled; on the earlier returns
  // the unique_ptr frees the state.
  FindState* raw = f.release();
  Finds().insert(raw);
  SetLastError(ERROR_SUCCESS);
  return (HANDLE)raw;
}

BOOL FindNextFileW(HANDLE h, LPWIN32_FIND_DATAW data) {
  std::lock_guard<std::mutex> lock(FindLock());
  auto it = Finds().find((FindState*)h);
  if (it == Finds().end()) return FailWith(ERROR_INVALID_HANDLE);
  if (!data) return FailWith(ERROR_INVALID_PARAMETER);
  // The end of the list leaves the handle open; FindClose must still be called to free it.
  if (!Advance(**it, data)) return FailWith(ERROR_NO_MORE_FILES);
  return TRUE;
}

BOOL FindClose(HANDLE h) {
  std::lock_guard<std::mutex> lock(FindLock());
  auto it = Finds().find((FindState*)h);
  if (it == Finds().end()) return FailWith(ERROR_INVALID_HANDLE);
  delete *it;
  Finds().erase(it);
  return TRUE;
}

}  // extern "C"
