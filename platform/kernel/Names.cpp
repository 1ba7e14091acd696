/*
 * Maps names to weak references, so the table keeps no object alive; a dead entry is dropped when
 * its name is next looked up. Both public functions take the one mutex and then go through Lookup,
 * which relies on it being held.
 */
#include "Names.h"

#include <unistd.h>

#include <map>

namespace tav {
namespace {

struct Entry {
  pid_t pid;  // a forked child does not inherit its parent's objects
  std::weak_ptr<KernelObject> object;
};

std::mutex& NamesLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::map<std::u16string, Entry>& Names() {
  static auto* m = new std::map<std::u16string, Entry>;
  return *m;
}

std::shared_ptr<KernelObject> Lookup(const std::u16string& name) {
  auto& names = Names();
  auto it = names.find(name);
  if (it == names.end()) return nullptr;
  if (it->second.pid != getpid()) {
    names.erase(it);
    return nullptr;
  }
  auto o = it->second.object.lock();
  if (!o) names.erase(it);
  return o;
}

}  // namespace

std::shared_ptr<KernelObject> FindOrCreateNamed(const std::u16string& name, ObjectKind kind,
                                                const std::function<std::shared_ptr<KernelObject>()>& create,
                                                bool& existed) {
  std::lock_guard lk(NamesLock());
  if (auto o = Lookup(name)) {
    if (o->Kind() != kind) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    existed = true;
    return o;
  }
  existed = false;
  // create runs with the lock held, so two callers racing on one name cannot both make an object.
  // The mutex is not recursive: create must not call FindNamed or FindOrCreateNamed.
  auto o = create();
  if (o) Names()[name] = Entry{getpid(), o};
  return o;
}

std::shared_ptr<KernelObject> FindNamed(const std::u16string& name) {
  std::lock_guard lk(NamesLock());
  return Lookup(name);
}

}  // namespace tav
