// Structured-storage streams: ISequentialStream and IStream, and the stream
// over a global memory block (CreateStreamOnHGlobal) that images are read
// from and saved to.
#pragma once

#include "com.h"
#include "memory.h"
#include "time.h"

#define STG_E_INVALIDFUNCTION _HRESULT_TYPEDEF_(0x80030001L)
#define STG_E_INVALIDPOINTER _HRESULT_TYPEDEF_(0x80030009L)
#define STG_E_MEDIUMFULL _HRESULT_TYPEDEF_(0x80030070L)
#define STG_E_INSUFFICIENTMEMORY _HRESULT_TYPEDEF_(0x80030008L)
#define STG_E_ACCESSDENIED _HRESULT_TYPEDEF_(0x80030005L)
#define STG_E_READFAULT _HRESULT_TYPEDEF_(0x8003001EL)
#define STG_E_WRITEFAULT _HRESULT_TYPEDEF_(0x8003001DL)
#define STG_E_INVALIDFLAG _HRESULT_TYPEDEF_(0x800300FFL)

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

#define STGTY_STORAGE 1
#define STGTY_STREAM 2
#define STGTY_LOCKBYTES 3
#define STGTY_PROPERTY 4

#define STGC_DEFAULT 0

#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L

typedef struct tagSTATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
} STATSTG;

extern "C++" {

struct TAVAPI ISequentialStream : IUnknown {
  static constexpr IID tav_iid = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
  // S_FALSE (with fewer bytes read) at the end of the stream.
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* done) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* done) = 0;
};

struct TAVAPI IStream : ISequentialStream {
  static constexpr IID tav_iid = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
  // pwcsName is always null here (no stream has a name).
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT Clone(IStream** clone) = 0;
};
typedef IStream* LPSTREAM;

}  // extern "C++"

_COM_SMARTPTR_TYPEDEF(IStream, __uuidof(IStream));

extern "C" {
// A stream over the bytes of mem (null: a new empty movable block). The
// stream grows the block when written past its end. With deleteOnRelease the
// block is freed with the stream's last reference; otherwise it stays the
// caller's.
TAVAPI HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, LPSTREAM* stream);
TAVAPI HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* mem);
}
