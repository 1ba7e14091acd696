#include "Objects.h"

#include <unordered_map>

namespace tav {
namespace {

// Pseudo handles, as Windows spells them.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

struct Table {
  std::mutex mu;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Handle values are never reused in a process, so a stale handle is
  // reported as invalid instead of naming a newer object.
  uintptr_t next = 0x1000;
};

Table& TheTable() {
  static Table* t = new Table;  // outlives every static destructor that closes handles
  return *t;
}

}  // namespace

KernelObject::~KernelObject() = default;

void KernelObject::SignalWaiters() {
  for (Waiter* w : waiters_) w->cv.notify_all();
}

std::mutex& WaitLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  Table& t = TheTable();
  std::lock_guard lk(t.mu);
  uintptr_t v = t.next;
  t.next += 4;
  t.objects.emplace(v, std::move(object));
  return reinterpret_cast<HANDLE>(v);
}

std::shared_ptr<KernelObject> ReferenceHandle(HANDLE h) {
  if (h == kCurrentThread) return CurrentThreadObject();
  if (h == kCurrentProcess) return CurrentProcessObject();
  Table& t = TheTable();
  std::lock_guard lk(t.mu);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

bool RemoveHandle(HANDLE h) {
  std::shared_ptr<KernelObject> dying;  // destroyed outside the table lock
  Table& t = TheTable();
  std::lock_guard lk(t.mu);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.objects.end()) return false;
  dying = std::move(it->second);
  t.objects.erase(it);
  return true;
}

}  // namespace tav

extern "C" BOOL CloseHandle(HANDLE h) {
  if (h == tav::kCurrentThread || h == tav::kCurrentProcess) return TRUE;
  std::shared_ptr<tav::KernelObject> keep = tav::ReferenceHandle(h);
  if (!keep || !tav::RemoveHandle(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                                DWORD access, BOOL inherit, DWORD options) {
  // Only within this process: both process handles must name it.
  auto sp = tav::ReferenceHandle(sourceProcess);
  auto tp = tav::ReferenceHandle(targetProcess);
  if (!sp || !tp || sp != tav::CurrentProcessObject() || tp != sp || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto obj = tav::ReferenceHandle(source);
  if (!obj) return FALSE;
  *target = tav::InsertHandle(obj);
  if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
  return TRUE;
}
