// A registry hive: a tree of keys with values, kept in one text file.
//
// File format (UTF-8, one entry per line):
//   ; comment
//   [software\Tavrino Connection Manager\Dashpoint]      a key (path from the hive)
//   "AutoStart"=dword:00000001                          REG_DWORD of 4 bytes
//   "Path"=sz:"C:\\Data\\"                              REG_SZ ending in one zero
//   "Expand"=expand_sz:"%TEMP%"                         REG_EXPAND_SZ likewise
//   "List"=multi_sz:"one","two"                         REG_MULTI_SZ in its usual form
//   "Blob"=hex:01,02,ff                                 REG_BINARY
//   "Odd"=hex(1):41,00                                  any type, the bytes as stored
//   @=sz:"..."                                          the key's default value
// In quotes, \\ \" \n \r \t and \uXXXX escape; in key names, '%' and control
// characters are written as %XX of their UTF-8 bytes. A key line is written
// for every key, so empty keys survive. Below kFullPathDepth levels a key line
// is written relative to its parent, "[~N\name]" meaning the first N names of
// the key line before it and then name, so that a deep tree stays as long as
// its content.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tav::reg {

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string name;
  std::vector<Value> values;               // in the order they were made
  std::vector<std::unique_ptr<Key>> keys;  // kept in case-insensitive name order
  uint64_t lastWrite = 0;                  // FILETIME of the last change

  Key* Find(const std::u16string& n) const;
  Key* Add(const std::u16string& n);
  Value* FindValue(const std::u16string& n);
};

bool SameName(const std::u16string& a, const std::u16string& b);
int CompareNames(const std::u16string& a, const std::u16string& b);
// Splits a '\' path into its names; empty names (doubled or edge '\') drop out.
std::vector<std::u16string> SplitPath(const char16_t* path);

// Deepest key path the hive holds (as Windows' registry), and the depth up to
// which key lines carry their whole path.
constexpr size_t kMaxDepth = 512;
constexpr size_t kFullPathDepth = 16;

std::string Serialize(const Key& root, const char* title);
// Reads a hive file; lines it cannot read are skipped and, when damaged is
// given, counted there.
std::unique_ptr<Key> Parse(const std::string& text, size_t* damaged = nullptr);

class Hive {
 public:
  Hive(const char* fileName, const char* title) : fileName_(fileName), title_(title) {}

  // Runs f on the current tree (reloaded when another process changed the
  // file). A hive file that exists but cannot be read gives its error, not an
  // empty hive.
  template <class F>
  LONG Read(F f) {
    std::lock_guard lk(mu_);
    if (LONG rc = Refresh(); rc != ERROR_SUCCESS) return rc;
    return f(*root_);
  }

  // Runs f on the current tree under the cross-process write lock; when f
  // returns ERROR_SUCCESS and sets changed, the tree is written back at once.
  // A failed write restores the file's content and gives ERROR_REGISTRY_IO_FAILED.
  // A hive file that cannot be read is never written over.
  template <class F>
  LONG Write(F f) {
    std::lock_guard lk(mu_);
    int lockFd = LockFile();
    if (lockFd < 0) return ERROR_REGISTRY_IO_FAILED;
    RemoveStaleTemporaries();
    if (LONG rc = Refresh(); rc != ERROR_SUCCESS) {
      Unlock(lockFd);
      return rc;
    }
    bool changed = false;
    LONG rc = f(*root_, changed);
    if (rc == ERROR_SUCCESS && changed && !Save()) {
      stamp_ = {};  // back to what the file holds
      loadedPath_.clear();
      Refresh();
      rc = ERROR_REGISTRY_IO_FAILED;
    }
    Unlock(lockFd);
    return rc;
  }

 public:
  struct Stamp {
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeNs = -1, ctimeNs = -1;
    bool operator==(const Stamp&) const = default;
  };

 private:
  std::string FilePath() const;
  LONG Refresh();
  void EnsureSoftware();
  bool Save();
  bool KeepDamagedAside(const std::string& path);
  void RemoveStaleTemporaries();
  int LockFile();
  void Unlock(int fd);

  const char* fileName_;
  const char* title_;
  std::mutex mu_;
  std::string loadedPath_;
  Stamp stamp_;
  bool damaged_ = false;  // the loaded file had lines that could not be read
  LONG readError_ = ERROR_SUCCESS;
  std::unique_ptr<Key> root_ = NewRoot();
  static std::unique_ptr<Key> NewRoot() {
    auto r = std::make_unique<Key>();
    r->Add(u"Software");
    return r;
  }
};

Hive& CurrentUser();
Hive& LocalMachine();

}  // namespace tav::reg
