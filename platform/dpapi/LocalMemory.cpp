// LocalAlloc and LocalFree: plain heap blocks, as the system frees the
// buffers that the platform hands out (CryptProtectData and others).
#include <windows.h>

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
