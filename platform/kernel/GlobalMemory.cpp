// Global memory blocks. Every live block is in one table keyed by its handle,
// so that a stale or foreign handle is refused instead of freed twice.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
  void* data;
  SIZE_T size;
  bool movable;
  int locks;
};

struct Table {
  std::mutex lock;
  std::unordered_map<HGLOBAL, Block> blocks;
};

Table& Blocks() {
  static Table* t = new Table;  // outlives every static destructor that may free a block
  return *t;
}

void* Raw(SIZE_T bytes, bool zero) {
  return zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
}

}  // namespace

extern "C" HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  void* data = Raw(bytes, flags & GMEM_ZEROINIT);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool movable = flags & GMEM_MOVEABLE;
  // A movable block's handle is a separate small allocation, never an address
  // of the data, as callers must lock it first.
  HGLOBAL h = movable ? static_cast<HGLOBAL>(std::malloc(1)) : static_cast<HGLOBAL>(data);
  if (!h) {
    std::free(data);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Table& t = Blocks();
  std::lock_guard<std::mutex> lk(t.lock);
  t.blocks[h] = Block{data, bytes, movable, 0};
  return h;
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> lk(t.lock);
  auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Block& b = it->second;
  // A fixed block moves only when allowed, and then its handle changes.
  if (!b.movable && !(flags & GMEM_MOVEABLE) && bytes > b.size) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = std::realloc(b.data, bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((flags & GMEM_ZEROINIT) && bytes > b.size) std::memset(static_cast<char*>(data) + b.size, 0, bytes - b.size);
  Block nb{data, bytes, b.movable, b.locks};
  if (b.movable) {
    b = nb;
    return mem;
  }
  t.blocks.erase(it);
  t.blocks[data] = nb;
  return data;
}

extern "C" LPVOID GlobalLock(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> lk(t.lock);
  auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (it->second.movable) ++it->second.locks;
  return it->second.data;
}

extern "C" BOOL GlobalUnlock(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> lk(t.lock);
  auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks > 0) --it->second.locks;
  SetLastError(NO_ERROR);
  return it->second.locks > 0;
}

extern "C" SIZE_T GlobalSize(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> lk(t.lock);
  auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second.size;
}

extern "C" HGLOBAL GlobalFree(HGLOBAL mem) {
  if (!mem) return nullptr;
  Table& t = Blocks();
  Block b;
  {
    std::lock_guard<std::mutex> lk(t.lock);
    auto it = t.blocks.find(mem);
    if (it == t.blocks.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return mem;
    }
    b = it->second;
    t.blocks.erase(it);
  }
  std::free(b.data);
  if (b.movable) std::free(mem);
  return nullptr;
}
