// LocalAlloc and LocalFree are plain heap blocks. The pointer checks copy
// through process_vm_readv, which reports an unreadable range as an error
// instead of a fault.
#include <windows.h>

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  void* p = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!p) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return p;
}

extern "C" HLOCAL LocalFree(HLOCAL mem) {
  std::free(mem);
  return nullptr;
}

namespace {

// Copies n bytes at p into out; false when any of them cannot be read.
bool Peek(const void* p, void* out, size_t n) {
  iovec local{out, n};
  iovec remote{const_cast<void*>(p), n};
  ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (got < 0 && (errno == ENOSYS || errno == EPERM)) return true;  // cannot tell: trust the caller
  return got == (ssize_t)n;
}

template <class C>
BOOL BadString(const C* p, UINT_PTR max) {
  if (!p) return TRUE;
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  const unsigned char* at = reinterpret_cast<const unsigned char*>(p);
  UINT_PTR left = max * sizeof(C);
  unsigned char buf[4096];
  while (left > 0) {
    // Read up to the end of the page, so that a readable string that ends
    // just before an unreadable page passes.
    size_t n = page - ((uintptr_t)at % page);
    if (n > sizeof buf) n = sizeof buf;
    if (n > left) n = left;
    n -= n % sizeof(C);
    if (n == 0) n = sizeof(C);
    if (!Peek(at, buf, n)) return TRUE;
    for (size_t i = 0; i + sizeof(C) <= n; i += sizeof(C)) {
      C c;
      std::memcpy(&c, buf + i, sizeof c);
      if (c == 0) return FALSE;
    }
    at += n;
    left -= n;
  }
  return FALSE;
}

}  // namespace

extern "C" BOOL IsBadReadPtr(const void* p, UINT_PTR bytes) {
  if (bytes == 0) return FALSE;
  if (!p) return TRUE;
  const unsigned char* at = static_cast<const unsigned char*>(p);
  unsigned char buf[4096];
  while (bytes > 0) {
    size_t n = bytes < sizeof buf ? bytes : sizeof buf;
    if (!Peek(at, buf, n)) return TRUE;
    at += n;
    bytes -= n;
  }
  return FALSE;
}

extern "C" BOOL IsBadStringPtrW(LPCWSTR p, UINT_PTR max) { return BadString(p, max); }
extern "C" BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR max) { return BadString(p, max); }
