// Local heap blocks (LocalAlloc/LocalFree, for buffers the platform hands
// out), global memory blocks (GlobalAlloc, for streams and packed DIBs) and
// the pointer checks IsBadReadPtr and IsBadStringPtr.
#pragma once

#include "types.h"

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE GMEM_SHARE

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

// A fixed block's handle is its address; a movable block's handle is only a
// name for it, turned into an address by GlobalLock. GlobalFree returns null
// on success and the handle when it is not a live block.
TAVAPI HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
TAVAPI HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
TAVAPI LPVOID GlobalLock(HGLOBAL mem);
TAVAPI BOOL GlobalUnlock(HGLOBAL mem);
TAVAPI SIZE_T GlobalSize(HGLOBAL mem);
TAVAPI HGLOBAL GlobalFree(HGLOBAL mem);
}
#define IsBadStringPtr IsBadStringPtrW
