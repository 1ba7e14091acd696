// Local heap blocks (LocalAlloc/LocalFree, for buffers the platform hands
// out) and the pointer checks IsBadReadPtr and IsBadStringPtr.
#pragma once

#include "types.h"

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

extern "C" {
TAVAPI HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Returns null on success.
TAVAPI HLOCAL LocalFree(HLOCAL mem);

// TRUE when the memory cannot be read: a null pointer, or a range that is
// not mapped readable in this process. Checked without touching the memory,
// so a bad pointer never faults. IsBadStringPtr reads up to max characters
// or to the terminating zero, whichever comes first.
TAVAPI BOOL IsBadReadPtr(const void* p, UINT_PTR bytes);
TAVAPI BOOL IsBadStringPtrW(LPCWSTR p, UINT_PTR max);
TAVAPI BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR max);
}
#define IsBadStringPtr IsBadStringPtrW
