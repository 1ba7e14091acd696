// CreateFile and the operations on file handles.
#include "FileInternal.h"

#include <tav/fileio.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tav {

namespace {

bool HasRead(DWORD access) {
  return access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
}
// The right to append counts as writing, both for the sharing rules and for the check in Write.
bool HasWrite(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
}
bool HasDelete(DWORD access) { return access & (DELETE | GENERIC_ALL); }

// What one open handle may do and what it lets others do. The descriptor identifies the entry and
// allows its link count to be read.
struct ShareEntry {
  DWORD access;
  DWORD share;
  int fd;
};
using FileKey = std::pair<dev_t, ino_t>;

std::mutex& ShareLock() {
  static std::mutex m;
  return m;
}
// Open handles grouped by device and inode, so that different paths to one file, such as hard
// links, meet in the same entry. Access requires ShareLock.
std::map<FileKey, std::vector<ShareEntry>>& ShareTable() {
  static std::map<FileKey, std::vector<ShareEntry>> t;
  return t;
}

// A handle whose file has been deleted no longer holds its name; a new file
// may even have been given the same inode number since.
bool Unlinked(const ShareEntry& e) {
  struct stat st;
  return fstat(e.fd, &st) == 0 && st.st_nlink == 0;
}

// Called with ShareLock held.
bool ShareConflict(const FileKey& key, DWORD access, DWORD share) {
  auto it = ShareTable().find(key);
  if (it == ShareTable().end()) return false;
  for (const ShareEntry& e : it->second) {
    if (Unlinked(e)) continue;
    // Sharing is checked in both directions: the new access against what each open handle permits,
    // then each handle's access against what the new caller permits. If a file is open for
    // writing, a request that shares only reading fails on the second group, even if it only wants
    // to read.
    if (HasRead(access) && !(e.share & FILE_SHARE_READ)) return true;
    if (HasWrite(access) && !(e.share & FILE_SHARE_WRITE)) return true;
    if (HasDelete(access) && !(e.share & FILE_SHARE_DELETE)) return true;
    if (HasRead(e.access) && !(share & FILE_SHARE_READ)) return true;
    if (HasWrite(e.access) && !(share & FILE_SHARE_WRITE)) return true;
    if (HasDelete(e.access) && !(share & FILE_SHARE_DELETE)) return true;
  }
  return false;
}

// A file or folder opened through CreateFileW. It owns the descriptor, and its entry in the share
// table exists exactly as long as the object does.
class DiskFile : public IoObject {
 public:
  DiskFile(int fd, FileKey key, DWORD access, DWORD share, DWORD flags, std::string path)
      : fd_(fd), key_(key), access_(access), share_(share), flags_(flags), path_(std::move(path)) {
    // The caller must hold ShareLock, from the conflict check up to this point, so that two
    // conflicting opens cannot both pass.
    ShareTable()[key_].push_back({access_, share_, fd_});
  }
  ~DiskFile() override {
    {
      // The destructor takes the lock itself, so the last reference must not be dropped by a
      // thread that already holds it.
      std::lock_guard<std::mutex> lock(ShareLock());
      auto it = ShareTable().find(key_);
      if (it != ShareTable().end()) {
        auto& v = it->second;
        for (size_t i = 0; i < v.size(); ++i)
          if (v[i].fd == fd_) {
            // Descriptor numbers are unique among open files, so this finds the object's own
            // entry. It must go before close, after which the number may belong to another file.
            v.erase(v.begin() + (long)i);
            break;
          }
        if (v.empty()) ShareTable().erase(it);
      }
    }
    if (flags_ & FILE_FLAG_DELETE_ON_CLOSE) unlink(path_.c_str());
    close(fd_);
  }

  BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override {
    if (done) *done = 0;
    if (!HasRead(access_)) return file::FailWith(ERROR_ACCESS_DENIED);
    if (count && !buffer) return file::FailWith(ERROR_NOACCESS);
    size_t total = 0;
    // With an OVERLAPPED the offset comes from its two halves, and pread leaves the file position
    // alone. Without one, read uses and advances that position.
    off_t offset = ov ? (off_t)(((uint64_t)ov->OffsetHigh << 32) | ov->Offset) : 0;
    // A single read may return less than requested, so the loop goes on until the count is reached
    // or the file ends.
    while (total < count) {
      ssize_t n = ov ? pread(fd_, (char*)buffer + total, count - total, offset + (off_t)total)
                     : read(fd_, (char*)buffer + total, count - total);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno == EISDIR ? file::FailWith(ERROR_INVALID_FUNCTION) : file::Fail();
      }
      if (n == 0) break;
      total += (size_t)n;
    }
    if (done) *done = (DWORD)total;
    // Finding the end at once is an error only for overlapped requests. A plain read then succeeds
    // with a count of zero.
    return Complete(ov, (DWORD)total, total == 0 && count > 0);
  }

  BOOL Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override {
    if (done) *done = 0;
    if (!HasWrite(access_)) return file::FailWith(ERROR_ACCESS_DENIED);
    if (count && !buffer) return file::FailWith(ERROR_NOACCESS);
    size_t total = 0;
    off_t offset = ov ? (off_t)(((uint64_t)ov->OffsetHigh << 32) | ov->Offset) : 0;
    while (total < count) {
      ssize_t n = ov ? pwrite(fd_, (const char*)buffer + total, count - total, offset + (off_t)total)
                     : write(fd_, (const char*)buffer + total, count - total);
      if (n < 0) {
        if (errno == EINTR) continue;
        // Unlike Read, a failed write reports the bytes that were written before the error.
        if (done) *done = (DWORD)total;
        return file::Fail();
      }
      total += (size_t)n;
    }
    if (done) *done = (DWORD)total;
    return Complete(ov, (DWORD)total, false);
  }

  BOOL Flush() override {
    if (!HasWrite(access_)) return file::FailWith(ERROR_ACCESS_DENIED);
    // EINVAL means that the descriptor does not support syncing, which is treated as success.
    if (fsync(fd_) != 0 && errno != EINVAL) return file::Fail();
    return TRUE;
  }
  DWORD FileType() const override { return FILE_TYPE_DISK; }

  int fd() const { return fd_; }
  bool writable() const { return HasWrite(access_); }
  const std::string& path() const { return path_; }

 private:
  // Overlapped requests on files complete at once.
  static BOOL Complete(OVERLAPPED* ov, DWORD count, bool atEnd) {
    if (!ov) return TRUE;
    ov->Internal = atEnd ? (ULONG_PTR)ERROR_HANDLE_EOF : 0;
    ov->InternalHigh = count;
    // The event is set after the result fields, so a thread it wakes finds them filled in.
    if (ov->hEvent) SetEvent(ov->hEvent);
    if (atEnd) return file::FailWith(ERROR_HANDLE_EOF);
    return TRUE;
  }

  int fd_;
  FileKey key_;
  DWORD access_;
  DWORD share_;
  DWORD flags_;
  std::string path_;
};

std::mutex& DeviceLock() {
  static std::mutex m;
  return m;
}
std::vector<std::pair<std::u16string, DeviceOpener>>& Devices() {
  static std::vector<std::pair<std::u16string, DeviceOpener>> d;
  return d;
}

char16_t FoldForPrefix(char16_t c) {
  if (c == u'/') return u'\\';
  if (c >= u'A' && c <= u'Z') return (char16_t)(c - u'A' + u'a');
  return c;
}

bool MatchesPrefix(LPCWSTR path, const std::u16string& prefix) {
  // The test for the terminator stops the comparison when the path is shorter than the prefix.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (!path[i] || FoldForPrefix(path[i]) != FoldForPrefix(prefix[i])) return false;
  return true;
}

// Picks the longest registered prefix that matches, so a specific device wins over a general one.
// The opener is returned as a copy and can run after the lock is released.
DeviceOpener FindDevice(LPCWSTR path) {
  std::lock_guard<std::mutex> lock(DeviceLock());
  const DeviceOpener* best = nullptr;
  size_t bestLen = 0;
  for (const auto& d : Devices())
    if (d.first.size() > bestLen && MatchesPrefix(path, d.first)) {
      best = &d.second;
      bestLen = d.first.size();
    }
  return best ? *best : DeviceOpener();
}

std::shared_ptr<IoObject> IoOf(HANDLE h) {
  auto io = ReferenceHandleAs<IoObject>(h);
  if (!io) SetLastError(ERROR_INVALID_HANDLE);
  return io;
}

std::shared_ptr<DiskFile> DiskOf(HANDLE h) {
  auto io = IoOf(h);
  if (!io) return nullptr;
  // A valid handle of another kind, such as a device, gets ERROR_INVALID_FUNCTION here, while a
  // bad handle has already been reported by IoOf.
  auto disk = std::dynamic_pointer_cast<DiskFile>(io);
  if (!disk) SetLastError(ERROR_INVALID_FUNCTION);
  return disk;
}

}  // namespace

// Replaces an opener registered for exactly the same prefix. An empty opener just removes the old
// one.
void RegisterDeviceOpener(const std::u16string& prefix, DeviceOpener opener) {
  std::lock_guard<std::mutex> lock(DeviceLock());
  auto& d = Devices();
  for (auto it = d.begin(); it != d.end(); ++it)
    if (it->first == prefix) {
      d.erase(it);
      break;
    }
  if (opener) d.emplace_back(prefix, std::move(opener));
}

namespace file {

// Tells whether a live handle forbids deletion of the file that st describes. It takes ShareLock,
// so the caller must not hold it.
bool OpenWithoutDeleteSharing(const struct stat& st) {
  std::lock_guard<std::mutex> lock(ShareLock());
  auto it = ShareTable().find({st.st_dev, st.st_ino});
  if (it == ShareTable().end()) return false;
  for (const ShareEntry& e : it->second)
    if (!(e.share & FILE_SHARE_DELETE) && !Unlinked(e)) return true;
  return false;
}

}  // namespace file
}  // namespace tav

using namespace tav;

extern "C" {

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD creation,
                   DWORD flags, HANDLE) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(lpFileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Devices come before any check of creation or conversion of the path, so an opener receives the
  // arguments as the caller gave them.
  if (DeviceOpener device = FindDevice(lpFileName)) return device(lpFileName, access, share, creation, flags);
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = NativePath(lpFileName);
  bool wantsWrite = HasWrite(access);

  // Held from the first look at the file until the new handle is in the share table. Otherwise
  // another thread could open the same file between the check and the registration.
  std::unique_lock<std::mutex> lock(ShareLock());
  struct stat st;
  bool exists = stat(path.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) {
      // Folders open only for their handle (times, attributes), as on Windows.
      if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || wantsWrite || creation == CREATE_NEW ||
          creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING) {
        SetLastError(creation == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        file::Fail(path);
        return INVALID_HANDLE_VALUE;
      }
      // A folder handle shares everything and so refuses no one. Delete on close is dropped
      // because the destructor removes its path with unlink, which is meant for files.
      auto folder = std::make_shared<DiskFile>(fd, FileKey{st.st_dev, st.st_ino}, access,
                                               share | FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                               flags & ~FILE_FLAG_DELETE_ON_CLOSE, path);
      lock.unlock();  // the handle table has its own lock
      HANDLE h = InsertHandle(std::move(folder));
      SetLastError(creation == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
      return h;
    }
    if (creation == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    // The read-only attribute refuses writing whoever asks (also root).
    if (!(st.st_mode & S_IWUSR) &&
        (wantsWrite || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // Must precede open, which could already truncate a file that another handle protects.
    if (ShareConflict({st.st_dev, st.st_ino}, access, share)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
  } else if (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING) {
    SetLastError(file::ErrorFromErrno(ENOENT, path));
    return INVALID_HANDLE_VALUE;
  }

  int oflags = O_CLOEXEC;
  if (HasRead(access) && wantsWrite) oflags |= O_RDWR;
  else if (wantsWrite) oflags |= O_WRONLY;
  else oflags |= O_RDONLY;
  // Append mode is used only when appending is the sole write right. With a general write right
  // the caller may write at any position.
  if ((access & FILE_APPEND_DATA) && !(access & (FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL))) oflags |= O_APPEND;
  if (flags & FILE_FLAG_WRITE_THROUGH) oflags |= O_DSYNC;
  switch (creation) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING: oflags |= O_TRUNC; break;
    default: break;
  }
  // Truncating needs write access on Linux; Windows wants GENERIC_WRITE for it too.
  if ((oflags & O_TRUNC) && !wantsWrite) {
    if (creation == TRUNCATE_EXISTING) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // CREATE_ALWAYS without write access still has to empty the file, so the descriptor is opened
    // writable. Write goes on refusing, because it checks the access that was asked for.
    oflags = (oflags & ~(O_RDONLY | O_WRONLY | O_RDWR)) | (HasRead(access) ? O_RDWR : O_WRONLY);
  }
  // The mode matters only if open creates the file. 0444 lacks the owner's write bit, which the
  // check above reads as the read-only attribute on later opens.
  mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = open(path.c_str(), oflags, mode);
  if (fd < 0) {
    file::Fail(path);
    return INVALID_HANDLE_VALUE;
  }
  struct stat now;
  // st is not filled in for a file that was just created, so the key comes from the open
  // descriptor.
  fstat(fd, &now);
  auto file = std::make_shared<DiskFile>(fd, FileKey{now.st_dev, now.st_ino}, access, share, flags, path);
  lock.unlock();  // the handle table has its own lock
  HANDLE h = InsertHandle(std::move(file));
  SetLastError(exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                 : ERROR_SUCCESS);
  return h;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED ov) {
  auto io = IoOf(h);
  if (!io) {
    if (done) *done = 0;
    return FALSE;
  }
  return io->Read(buffer, count, done, ov);
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED ov) {
  auto io = IoOf(h);
  if (!io) {
    if (done) *done = 0;
    return FALSE;
  }
  return io->Write(buffer, count, done, ov);
}

BOOL SetFilePointerEx(HANDLE h, LARGE_INTEGER distance, PLARGE_INTEGER newPointer, DWORD method) {
  auto disk = DiskOf(h);
  if (!disk) return FALSE;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) return file::FailWith(ERROR_INVALID_PARAMETER);
  // The target is worked out here, so that a position before the start gets its own error code.
  // From FILE_END in a file of 100 bytes, a distance of -10 gives 100 - 10 = 90.
  off_t base = whence == SEEK_SET ? 0 : lseek(disk->fd(), 0, whence);
  if (base < 0) return file::Fail();
  if (distance.QuadPart < 0 && base + distance.QuadPart < 0) return file::FailWith(ERROR_NEGATIVE_SEEK);
  off_t pos = lseek(disk->fd(), (off_t)(base + distance.QuadPart), SEEK_SET);
  if (pos < 0) return file::Fail();
  if (newPointer) newPointer->QuadPart = pos;
  return TRUE;
}

DWORD SetFilePointer(HANDLE h, LONG distance, PLONG distanceHigh, DWORD method) {
  LARGE_INTEGER d, result;
  // With a high half the two parts form one signed 64-bit distance, so the low part must not be
  // sign-extended: high 0 and low -1 mean 4294967295. Without it, -1 means one byte back.
  d.QuadPart = distanceHigh ? (LONGLONG)(((uint64_t)(uint32_t)*distanceHigh << 32) | (uint32_t)distance)
                            : (LONGLONG)distance;
  if (!SetFilePointerEx(h, d, &result, method)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = (LONG)(result.QuadPart >> 32);
  else if (result.QuadPart > 0xFFFFFFFFLL) {
    // The position does not fit the 32-bit answer: Windows refuses the move.
    SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_CURRENT);
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The low half of a valid position can equal INVALID_SET_FILE_POINTER. Clearing the last error
  // lets callers tell the two apart.
  SetLastError(NO_ERROR);
  return (DWORD)(result.QuadPart & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE h) {
  auto disk = DiskOf(h);
  if (!disk) return FALSE;
  if (!disk->writable()) return file::FailWith(ERROR_ACCESS_DENIED);
  off_t pos = lseek(disk->fd(), 0, SEEK_CUR);
  // The file is cut or extended to the current position, so callers move the pointer first.
  if (pos < 0 || ftruncate(disk->fd(), pos) != 0) return file::Fail();
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE h, PLARGE_INTEGER size) {
  auto disk = DiskOf(h);
  if (!disk) return FALSE;
  struct stat st;
  if (fstat(disk->fd(), &st) != 0) return file::Fail();
  // The size the system gives for a folder describes its own storage, so zero is reported instead.
  if (size) size->QuadPart = S_ISDIR(st.st_mode) ? 0 : st.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE h, LPDWORD high) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return INVALID_FILE_SIZE;
  if (high) *high = (DWORD)(size.QuadPart >> 32);
  // As in SetFilePointer, a low half equal to INVALID_FILE_SIZE is a real size if the last error
  // is clear.
  SetLastError(NO_ERROR);
  return (DWORD)(size.QuadPart & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE h) {
  auto io = IoOf(h);
  return io ? io->Flush() : FALSE;
}

DWORD GetFileType(HANDLE h) {
  auto io = IoOf(h);
  return io ? io->FileType() : FILE_TYPE_UNKNOWN;
}

BOOL GetFileTime(HANDLE h, LPFILETIME created, LPFILETIME accessed, LPFILETIME written) {
  auto disk = DiskOf(h);
  if (!disk) return FALSE;
  struct stat st;
  if (fstat(disk->fd(), &st) != 0) return file::Fail();
  FILETIME c, a, w;
  file::TimesOf(disk->path(), st, &c, &a, &w);
  if (created) *created = c;
  if (accessed) *accessed = a;
  if (written) *written = w;
  return TRUE;
}

BOOL SetFileTime(HANDLE h, const FILETIME*, const FILETIME* accessed, const FILETIME* written) {
  auto disk = DiskOf(h);
  if (!disk) return FALSE;
  timespec ts[2];
  auto toSpec = [](const FILETIME* ft, timespec& out) {
    // A missing or zero time leaves that timestamp as it is; UTIME_OMIT tells futimens to skip it.
    if (!ft || (ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0)) {
      out.tv_sec = 0;
      out.tv_nsec = UTIME_OMIT;
      return;
    }
    int64_t t = FileTimeTicks(*ft) - kUnixEpochTicks;
    out.tv_sec = (time_t)(t / kTicksPerSecond);
    out.tv_nsec = (long)(t % kTicksPerSecond) * 100;
    // Times before 1970 give a negative remainder, but tv_nsec must not be negative. One tick
    // before the epoch is 0 s and -100 ns, which becomes -1 s and 999999900 ns.
    if (out.tv_nsec < 0) {
      out.tv_nsec += 1000000000L;
      out.tv_sec -= 1;
    }
  };
  toSpec(accessed, ts[0]);
  toSpec(written, ts[1]);
  if (futimens(disk->fd(), ts) != 0) return file::Fail();
  return TRUE;
}

}  // extern "C"
