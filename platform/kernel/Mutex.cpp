// Mutexes. A named one is shared with every process of the user through
// three files in the run-time folder:
//   <name>.ref  a shared lock held by each process with a handle open, so a
//               new handle can tell whether the mutex already existed;
//   <name>.own  an exclusive lock held while a thread owns the mutex; it holds
//               the owner's process id, cleared on release, so whoever takes
//               a mutex whose owner ended without releasing sees it abandoned;
//   .guard      serialises the existence test of all names.
// The kernel drops the locks of a process that ends, crashed or not.
#include "Names.h"
#include "KernelText.h"

#include <tav/roots.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tav {
namespace {

class MutexObject;

struct OwnedMutexes {
  std::vector<std::weak_ptr<MutexObject>> list;
  ~OwnedMutexes();
};
thread_local OwnedMutexes t_owned;

class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  MutexObject() : KernelObject(ObjectKind::Mutex) {}
  ~MutexObject() override {
    if (ownFd_ >= 0) {
      // Closing the last handle while owned leaves the mark: the next owner
      // sees the mutex abandoned.
      close(ownFd_);
    }
    if (refFd_ >= 0) close(refFd_);
  }

  bool Waitable() const override { return true; }
  bool NeedsPolling() const override { return ownFd_ >= 0; }

  bool TryAcquire(DWORD tid, const Waiter*, bool& abandoned) override {
    if (owner_ == tid) {
      ++count_;
      lastWasFresh_ = false;
      return true;
    }
    if (owner_ != 0) return false;
    bool wasAbandoned = abandoned_;
    if (ownFd_ >= 0) {
      if (flock(ownFd_, LOCK_EX | LOCK_NB) != 0) return false;
      struct stat st;
      wasAbandoned = fstat(ownFd_, &st) == 0 && st.st_size > 0;
      std::string mark = std::to_string(getpid()) + "\n";
      if (ftruncate(ownFd_, 0) == 0) (void)!pwrite(ownFd_, mark.data(), mark.size(), 0);
    }
    abandoned_ = false;
    owner_ = tid;
    count_ = 1;
    lastWasFresh_ = true;
    lastWasAbandoned_ = wasAbandoned;
    t_owned.list.push_back(weak_from_this());
    abandoned = wasAbandoned;
    return true;
  }

  void UndoAcquire(DWORD tid) override {
    if (owner_ != tid) return;
    if (!lastWasFresh_) {
      --count_;
      return;
    }
    Free(lastWasAbandoned_);
  }

  bool Release(DWORD tid) {
    if (owner_ != tid || count_ == 0) return false;
    if (--count_ == 0) Free(false);
    return true;
  }

  // The owning thread ended.
  void Abandon() {
    if (owner_ == 0) return;
    Free(true);
  }

  bool OpenFiles(const std::u16string& name, bool& existedElsewhere);

  DWORD owner_ = 0;
  DWORD count_ = 0;

 private:
  void Free(bool abandoned) {
    owner_ = 0;
    count_ = 0;
    if (ownFd_ >= 0) {
      if (!abandoned) (void)!ftruncate(ownFd_, 0);
      flock(ownFd_, LOCK_UN);
    } else {
      abandoned_ = abandoned;
    }
    auto self = weak_from_this();
    auto& l = t_owned.list;
    l.erase(std::remove_if(l.begin(), l.end(),
                           [&](const std::weak_ptr<MutexObject>& w) {
                             return !w.owner_before(self) && !self.owner_before(w);
                           }),
            l.end());
    SignalWaiters();
  }

  bool abandoned_ = false;
  bool lastWasFresh_ = false;
  bool lastWasAbandoned_ = false;
  int ownFd_ = -1;
  int refFd_ = -1;
};

OwnedMutexes::~OwnedMutexes() { AbandonMutexesOfCurrentThread(); }

std::string FileNameOf(const std::u16string& name) {
  std::string utf8 = text::ToUtf8(name);
  std::string out;
  for (unsigned char c : utf8) {
    if (isalnum(c) || c == '-' || c == '_' || c == '{' || c == '}' || c == '.') {
      out += char(c);
    } else {
      char buf[4];
      snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

int OpenLockFile(const std::filesystem::path& p) { return open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); }

// Holds the guard lock for the time of an existence test.
struct Guard {
  int fd;
  explicit Guard(const std::filesystem::path& dir) : fd(OpenLockFile(dir / ".guard")) {
    if (fd >= 0) flock(fd, LOCK_EX);
  }
  ~Guard() {
    if (fd >= 0) close(fd);
  }
};

std::filesystem::path MutexDir() { return RuntimeDir() / "mutex"; }

bool MutexObject::OpenFiles(const std::u16string& name, bool& existedElsewhere) {
  std::filesystem::path dir = MutexDir();
  if (!EnsureDir(dir)) return false;
  std::string base = FileNameOf(name);
  Guard guard(dir);
  if (guard.fd < 0) return false;
  refFd_ = OpenLockFile(dir / (base + ".ref"));
  ownFd_ = OpenLockFile(dir / (base + ".own"));
  if (refFd_ < 0 || ownFd_ < 0) return false;
  existedElsewhere = flock(refFd_, LOCK_EX | LOCK_NB) != 0;
  // Under the guard nobody else holds the exclusive lock, so this never blocks.
  flock(refFd_, LOCK_SH);
  return true;
}

// Whether some process has a handle of the named mutex open.
bool ExistsElsewhere(const std::u16string& name) {
  std::filesystem::path dir = MutexDir();
  std::filesystem::path ref = dir / (FileNameOf(name) + ".ref");
  if (access(ref.c_str(), F_OK) != 0) return false;
  Guard guard(dir);
  int fd = open(ref.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

}  // namespace

void AbandonMutexesOfCurrentThread() {
  std::lock_guard lk(WaitLock());
  auto list = std::move(t_owned.list);
  t_owned.list.clear();
  for (auto& w : list)
    if (auto m = w.lock()) m->Abandon();
}

}  // namespace tav

using tav::MutexObject;

extern "C" HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  std::shared_ptr<tav::KernelObject> obj;
  bool existed = false;
  bool failedFiles = false;
  if (name && *name) {
    std::u16string n(name);
    obj = tav::FindOrCreateNamed(
        n, tav::ObjectKind::Mutex,
        [&]() -> std::shared_ptr<tav::KernelObject> {
          auto m = std::make_shared<MutexObject>();
          bool elsewhere = false;
          if (!m->OpenFiles(n, elsewhere)) {
            failedFiles = true;
            return nullptr;
          }
          existed = elsewhere;
          return m;
        },
        existed);
    if (!obj) {
      if (failedFiles) SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  } else {
    obj = std::make_shared<MutexObject>();
  }
  if (initialOwner && !existed) {
    std::lock_guard lk(tav::WaitLock());
    bool abandoned = false;
    obj->TryAcquire(GetCurrentThreadId(), nullptr, abandoned);
  }
  HANDLE h = tav::InsertHandle(std::move(obj));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

extern "C" HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string n(name);
  if (auto o = tav::FindNamed(n)) {
    if (o->Kind() != tav::ObjectKind::Mutex) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    return tav::InsertHandle(std::move(o));
  }
  if (!tav::ExistsElsewhere(n)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HANDLE h = CreateMutexW(nullptr, FALSE, name);
  if (h) SetLastError(ERROR_SUCCESS);
  return h;
}

extern "C" BOOL ReleaseMutex(HANDLE h) {
  auto m = tav::ObjectOrError<MutexObject>(h);
  if (!m) return FALSE;
  std::lock_guard lk(tav::WaitLock());
  if (!m->Release(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
