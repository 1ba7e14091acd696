/*
 * Answers the Win32 registry calls from trees of keys that each Hive guards. A handle stands for a
 * hive and a path of names; a call first resolves it under the handle table's lock, lets that lock
 * go, and then walks the path from the root inside the hive's Read or Write callback. Key pointers
 * are used only within such a callback, since another thread or process may alter the tree between
 * two calls. A handle can therefore outlive its key, and most calls then answer ERROR_KEY_DELETED.
 * Write callbacks report an altered tree by setting changed.
 */
#include "Hive.h"

#include <cstring>
#include <unordered_map>

namespace tav::reg {
namespace {

// Holds names, not a Key pointer, so a deleted key leaves nothing dangling here, and a key created
// again at the same path is reached through the old handle too.
struct KeyRef {
  Hive* hive = nullptr;
  std::vector<std::u16string> path;
};

// mu guards both the table and next. Since next only grows, a closed handle's value is not handed
// to a later key: the first is 0x10000, then 0x10004.
struct Handles {
  std::mutex mu;
  std::unordered_map<uintptr_t, KeyRef> open;
  uintptr_t next = 0x10000;
};

// The table is never destroyed, so registry calls made while static objects are being torn down
// still find it.
Handles& TheHandles() {
  static Handles* h = new Handles;
  return *h;
}

// Copies the reference out under the lock, so the caller may work on without it while another
// thread closes the same handle. The two predefined keys are not in the table and give an empty
// path, which is the hive's root.
bool Resolve(HKEY key, KeyRef& out) {
  if (key == HKEY_CURRENT_USER) {
    out = {&CurrentUser(), {}};
    return true;
  }
  if (key == HKEY_LOCAL_MACHINE) {
    out = {&LocalMachine(), {}};
    return true;
  }
  Handles& h = TheHandles();
  std::lock_guard lk(h.mu);
  auto it = h.open.find(reinterpret_cast<uintptr_t>(key));
  if (it == h.open.end()) return false;
  out = it->second;
  return true;
}

// Each call makes its own entry, even for a path that is already open, so each handle needs its
// own RegCloseKey.
HKEY NewHandle(KeyRef ref) {
  Handles& h = TheHandles();
  std::lock_guard lk(h.mu);
  uintptr_t v = h.next;
  h.next += 4;
  h.open.emplace(v, std::move(ref));
  return reinterpret_cast<HKEY>(v);
}

// An empty path gives the root itself, and the first missing name gives null. Call it only inside
// a Read or Write callback, and don't keep the result past it.
Key* Walk(Key& root, const std::vector<std::u16string>& path) {
  Key* k = &root;
  for (const auto& n : path) {
    k = k->Find(n);
    if (!k) return nullptr;
  }
  return k;
}

// With base {Software} and sub A\B this gives {Software, A, B}: the result counts from the hive's
// root, not from the open key.
std::vector<std::u16string> Join(const std::vector<std::u16string>& base, const char16_t* sub) {
  std::vector<std::u16string> p = base;
  for (auto& n : SplitPath(sub)) p.push_back(std::move(n));
  return p;
}

uint64_t Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Windows' contract for data out: size only, too small, or copied.
LONG CopyData(const std::vector<BYTE>& d, LPBYTE data, LPDWORD size) {
  // A caller that wants only the type passes neither pointer and succeeds; a buffer without its
  // length cannot be filled.
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD need = DWORD(d.size());
  if (!data) {
    *size = need;
    return ERROR_SUCCESS;
  }
  // The needed size goes back and the buffer is left alone: 14 bytes asked for with room for 4
  // sets *size to 14.
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (need) std::memcpy(data, d.data(), need);
  *size = need;
  return ERROR_SUCCESS;
}

// Names out: the buffer's length counts the zero going in, not coming out.
LONG CopyName(const std::u16string& n, LPWSTR name, LPDWORD length) {
  if (!name || !length) return ERROR_INVALID_PARAMETER;
  // "Alpha" has five characters and needs *length to be at least 6. Unlike CopyData, a short
  // buffer leaves *length as it was.
  if (n.size() + 1 > *length) return ERROR_MORE_DATA;
  std::memcpy(name, n.c_str(), (n.size() + 1) * sizeof(char16_t));
  *length = DWORD(n.size());
  return ERROR_SUCCESS;
}

void PutFileTime(uint64_t t, PFILETIME ft) {
  if (!ft) return;
  ft->dwLowDateTime = DWORD(t);
  ft->dwHighDateTime = DWORD(t >> 32);
}

}  // namespace
}  // namespace tav::reg

using namespace tav::reg;

// *result is cleared first, so a failed open leaves null there. The handle is made after Read has
// returned; if the key is deleted in between, later calls on the handle find that out when they
// walk the path.
extern "C" LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  auto path = Join(ref.path, subKey);
  LONG rc = ref.hive->Read([&](Key& root) -> LONG { return Walk(root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
  if (rc != ERROR_SUCCESS) return rc;
  *result = NewHandle({ref.hive, std::move(path)});
  return ERROR_SUCCESS;
}

extern "C" LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                                   PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  auto path = Join(ref.path, subKey);
  // The depth counts from the hive's root, so a single name below a deep handle can already be too
  // much. It is checked before Write, so nothing is half created.
  if (path.size() > kMaxDepth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  LONG rc = ref.hive->Write([&](Key& root, bool& changed) -> LONG {
    // The handle's own key must still exist: a deleted base is reported, not quietly made again.
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    // Only the names after the handle's own path are looked up or added. For Software\A\B under
    // the root, with only Software there, the first pass finds and the next two add, so created
    // ends true. With no names to add the loop does not run and the key counts as existing.
    for (size_t i = ref.path.size(); i < path.size(); ++i) {
      Key* next = k->Find(path[i]);
      if (!next) {
        next = k->Add(path[i]);
        created = changed = true;
      } else {
        created = false;
      }
      k = next;
    }
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle({ref.hive, std::move(path)});
  return ERROR_SUCCESS;
}

extern "C" LSTATUS RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, result);
}

extern "C" LSTATUS RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegCreateKeyExW(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

// Closing a predefined key succeeds and does nothing. For others erase returns 1 or 0, so a second
// close of the same handle gives ERROR_INVALID_HANDLE.
extern "C" LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  Handles& h = TheHandles();
  std::lock_guard lk(h.mu);
  return h.open.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LSTATUS RegFlushKey(HKEY key) {
  KeyRef ref;
  return Resolve(key, ref) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;  // every change is on disk already
}

extern "C" LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  std::u16string n = name ? name : u"";
  return ref.hive->Read([&](Key& root) -> LONG {
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = k->FindValue(n);
    if (!v) return ERROR_FILE_NOT_FOUND;
    // Set before the data is copied, so the type is also known when the answer is ERROR_MORE_DATA.
    if (type) *type = v->type;
    return CopyData(v->data, data, dataSize);
  });
}

extern "C" LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  // Null data is accepted only with size 0, which stores an empty value; otherwise assign below
  // would read through null.
  if (!data && dataSize) return ERROR_NOACCESS;
  std::u16string n = name ? name : u"";
  return ref.hive->Write([&](Key& root, bool& changed) -> LONG {
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = k->FindValue(n);
    if (!v) {
      // New values go to the end, which is the order RegEnumValueW shows. push_back may move the
      // whole vector, so v is taken again afterwards.
      k->values.push_back(Value{n, REG_NONE, {}});
      v = &k->values.back();
    }
    // Type and bytes are replaced together and kept as given: no terminating zero is added and no
    // size is checked against the type.
    v->type = type;
    v->data.assign(data, data + dataSize);
    k->lastWrite = Now();
    changed = true;
    return ERROR_SUCCESS;
  });
}

extern "C" LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  std::u16string n = name ? name : u"";
  return ref.hive->Write([&](Key& root, bool& changed) -> LONG {
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
      if (SameName(it->name, n)) {
        // erase invalidates the iterator, so the loop must be left right here.
        k->values.erase(it);
        k->lastWrite = Now();
        changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

namespace {
// Shared by both delete calls; tree decides whether a key that still has subkeys may go.
LONG DeleteKey(HKEY key, LPCWSTR subKey, bool tree) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  auto path = Join(ref.path, subKey);
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a hive's root stays
  return ref.hive->Write([&](Key& root, bool& changed) -> LONG {
    // Checked apart from the target, so that a handle whose key is gone gives ERROR_KEY_DELETED
    // and a missing subkey ERROR_FILE_NOT_FOUND.
    if (!Walk(root, ref.path)) return ERROR_KEY_DELETED;
    std::vector<std::u16string> parentPath(path.begin(), path.end() - 1);
    Key* parent = Walk(root, parentPath);
    Key* k = parent ? parent->Find(path.back()) : nullptr;
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (!tree && !k->keys.empty()) return ERROR_ACCESS_DENIED;
    // The parent's list holds the key, so it is found there by address and erased with all below
    // it. k must not be used after that.
    for (auto it = parent->keys.begin(); it != parent->keys.end(); ++it) {
      if (it->get() == k) {
        parent->keys.erase(it);
        break;
      }
    }
    parent->lastWrite = Now();
    changed = true;
    return ERROR_SUCCESS;
  });
}
}  // namespace

extern "C" LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(key, subKey, false);
}

extern "C" LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, true); }

extern "C" LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                                 LPDWORD classLength, PFILETIME lastWrite) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  return ref.hive->Read([&](Key& root) -> LONG {
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    // index is a position in the present list. Deleting a key between two calls moves the later
    // ones down by one.
    if (index >= k->keys.size()) return ERROR_NO_MORE_ITEMS;
    const Key& sub = *k->keys[index];
    LONG rc = CopyName(sub.name, name, nameLength);
    if (rc != ERROR_SUCCESS) return rc;
    if (keyClass && classLength && *classLength) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    PutFileTime(sub.lastWrite, lastWrite);
    return ERROR_SUCCESS;
  });
}

extern "C" LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type,
                                 LPBYTE data, LPDWORD dataSize) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  return ref.hive->Read([&](Key& root) -> LONG {
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& v = k->values[index];
    LONG rc = CopyName(v.name, name, nameLength);
    if (rc != ERROR_SUCCESS) return rc;
    if (type) *type = v.type;
    // By now the name, its length and the type are written, so ERROR_MORE_DATA from here concerns
    // the data alone.
    return CopyData(v.data, data, dataSize);
  });
}

extern "C" LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                                    LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                                    LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptor,
                                    PFILETIME lastWrite) {
  KeyRef ref;
  if (!Resolve(key, ref)) return ERROR_INVALID_HANDLE;
  return ref.hive->Read([&](Key& root) -> LONG {
    Key* k = Walk(root, ref.path);
    if (!k) return ERROR_KEY_DELETED;
    DWORD maxKey = 0, maxName = 0, maxData = 0;
    // Name lengths are in characters without the zero, so a caller adds one for its buffer;
    // maxData is in bytes.
    for (const auto& s : k->keys) maxKey = std::max<DWORD>(maxKey, DWORD(s->name.size()));
    for (const auto& v : k->values) {
      maxName = std::max<DWORD>(maxName, DWORD(v.name.size()));
      maxData = std::max<DWORD>(maxData, DWORD(v.data.size()));
    }
    if (keyClass && classLength && *classLength) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    if (subKeys) *subKeys = DWORD(k->keys.size());
    if (maxSubKeyLength) *maxSubKeyLength = maxKey;
    if (maxClassLength) *maxClassLength = 0;
    if (values) *values = DWORD(k->values.size());
    if (maxValueNameLength) *maxValueNameLength = maxName;
    if (maxValueLength) *maxValueLength = maxData;
    if (securityDescriptor) *securityDescriptor = 0;
    PutFileTime(k->lastWrite, lastWrite);
    return ERROR_SUCCESS;
  });
}
