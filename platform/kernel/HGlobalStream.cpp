// The stream over a global memory block. Clones share the block (and its
// ownership) but keep their own position.
#include <windows.h>

#include "win/stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace {

struct SharedBlock {
  HGLOBAL mem = nullptr;
  bool deleteOnRelease = false;
  // The stream's size; the block may be larger (its size on Windows is
  // rounded up too), never smaller.
  ULONGLONG size = 0;
  ~SharedBlock() {
    if (deleteOnRelease && mem) GlobalFree(mem);
  }
};

class HGlobalStream final : public IStream {
 public:
  explicit HGlobalStream(std::shared_ptr<SharedBlock> block, ULONGLONG pos = 0) : block_(std::move(block)), pos_(pos) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(ISequentialStream) || riid == __uuidof(IStream)) {
      *ppv = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  HRESULT Read(void* buffer, ULONG count, ULONG* done) override {
    if (done) *done = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    ULONGLONG left = pos_ < block_->size ? block_->size - pos_ : 0;
    ULONG n = (ULONG)std::min<ULONGLONG>(left, count);
    if (n) {
      char* data = static_cast<char*>(GlobalLock(block_->mem));
      if (!data) return STG_E_READFAULT;
      std::memcpy(buffer, data + pos_, n);
      GlobalUnlock(block_->mem);
      pos_ += n;
    }
    if (done) *done = n;
    return n == count ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* done) override {
    if (done) *done = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    if (!count) return S_OK;
    ULONGLONG end = pos_ + count;
    if (end > block_->size) {
      HRESULT hr = Grow(end);
      if (FAILED(hr)) return hr;
    }
    char* data = static_cast<char*>(GlobalLock(block_->mem));
    if (!data) return STG_E_WRITEFAULT;
    std::memcpy(data + pos_, buffer, count);
    GlobalUnlock(block_->mem);
    pos_ = end;
    if (done) *done = count;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    LONGLONG base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = (LONGLONG)pos_; break;
      case STREAM_SEEK_END: base = (LONGLONG)block_->size; break;
      default: return STG_E_INVALIDFUNCTION;
    }
    LONGLONG to = base + move.QuadPart;
    if (to < 0) return STG_E_INVALIDFUNCTION;
    pos_ = (ULONGLONG)to;
    if (newPosition) newPosition->QuadPart = pos_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > block_->size) return Grow(size.QuadPart);
    block_->size = size.QuadPart;
    return S_OK;
  }

  HRESULT CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (!to) return STG_E_INVALIDPOINTER;
    ULONGLONG left = pos_ < block_->size ? block_->size - pos_ : 0;
    ULONGLONG n = std::min<ULONGLONG>(left, count.QuadPart);
    ULONGLONG wrote = 0;
    HRESULT hr = S_OK;
    if (n) {
      char* data = static_cast<char*>(GlobalLock(block_->mem));
      if (!data) return STG_E_READFAULT;
      ULONG w = 0;
      hr = to->Write(data + pos_, (ULONG)n, &w);
      GlobalUnlock(block_->mem);
      wrote = w;
    }
    pos_ += n;
    if (read) read->QuadPart = n;
    if (written) written->QuadPart = wrote;
    return hr;
  }

  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = block_->size;
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HRESULT Clone(IStream** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    *clone = new (std::nothrow) HGlobalStream(block_, pos_);
    return *clone ? S_OK : E_OUTOFMEMORY;
  }

  HGLOBAL Block() const { return block_->mem; }

 private:
  HRESULT Grow(ULONGLONG size) {
    if (size > 0xFFFFFFFFull) return STG_E_MEDIUMFULL;
    if (size > GlobalSize(block_->mem)) {
      HGLOBAL m = GlobalReAlloc(block_->mem, (SIZE_T)size, GMEM_MOVEABLE);
      if (!m) return E_OUTOFMEMORY;
      block_->mem = m;
    }
    block_->size = size;
    return S_OK;
  }

  std::shared_ptr<SharedBlock> block_;
  ULONGLONG pos_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

extern "C" HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, LPSTREAM* stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  auto block = std::make_shared<SharedBlock>();
  if (mem) {
    if (!GlobalLock(mem)) return E_INVALIDARG;
    GlobalUnlock(mem);
    block->size = GlobalSize(mem);
  } else {
    mem = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!mem) return E_OUTOFMEMORY;
  }
  block->mem = mem;
  block->deleteOnRelease = deleteOnRelease;
  *stream = new (std::nothrow) HGlobalStream(std::move(block));
  return *stream ? S_OK : E_OUTOFMEMORY;
}

extern "C" HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* mem) {
  if (!mem) return E_INVALIDARG;
  *mem = nullptr;
  auto* s = dynamic_cast<HGlobalStream*>(stream);
  if (!s) return E_INVALIDARG;
  *mem = s->Block();
  return S_OK;
}
