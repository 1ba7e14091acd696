// Files and folders by name: attributes, delete, copy, move, folders,
// temporary files, full and current paths.
#include "FileInternal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tav::file {

// Works on the text alone: "/a/b/" gives "/a", "/x" gives "/", and a bare "x" gives ".".
std::string ParentOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// stat follows links, so a link to a folder counts as a folder. Any failure reads as false.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DWORD ErrorFromErrno(int e, const std::string& path) {
  switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT:
      // Needs the path to tell the two cases apart; without one, ENOENT is reported as a missing
      // file.
      if (!path.empty() && !IsDirectory(ParentOf(path))) return ERROR_PATH_NOT_FOUND;
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_BUSY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EIO: return ERROR_GEN_FAILURE;
    case ESPIPE: return ERROR_SEEK;
    default: return ERROR_GEN_FAILURE;
  }
}

// Reads errno, so it must come directly after the failed call, before a close or other call can
// overwrite it.
BOOL Fail(const std::string& path) {
  SetLastError(ErrorFromErrno(errno, path));
  return FALSE;
}

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

DWORD AttributesOf(const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  else if (S_ISREG(st.st_mode)) a |= FILE_ATTRIBUTE_ARCHIVE;
  else a |= FILE_ATTRIBUTE_DEVICE;
  // Read-only mirrors the owner's write bit alone, whoever the calling user is.
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  return a;
}

FILETIME ToFileTime(const struct timespec& ts) {
  // A tick is 100 nanoseconds, hence the division; the constant shifts the Unix epoch to the
  // FILETIME one.
  return TicksToFileTime(kUnixEpochTicks + (int64_t)ts.tv_sec * kTicksPerSecond + ts.tv_nsec / 100);
}

void TimesOf(const std::string& path, const struct stat& st, FILETIME* created, FILETIME* accessed,
             FILETIME* written) {
  *accessed = ToFileTime(st.st_atim);
  *written = ToFileTime(st.st_mtim);
  struct statx sx;
  // statx can succeed without a birth time, so the returned mask has to be checked too. An empty
  // path skips the query.
  if (!path.empty() && statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
    timespec b{(time_t)sx.stx_btime.tv_sec, (long)sx.stx_btime.tv_nsec};
    *created = ToFileTime(b);
  } else {
    // Without a birth time the older of change and modification time stands in.
    *created = ToFileTime(st.st_ctim.tv_sec < st.st_mtim.tv_sec ? st.st_ctim : st.st_mtim);
  }
}

DWORD CopyOut(const std::u16string& text, DWORD size, LPWSTR buffer) {
  // A size equal to the length is too small, as the terminator needs a place: for four characters,
  // size 4 returns 5 and copies nothing, while size 5 copies and returns 4.
  if (!buffer || size <= text.size()) return (DWORD)text.size() + 1;
  std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
  buffer[text.size()] = 0;
  return (DWORD)text.size();
}

}  // namespace tav::file

using namespace tav;
using namespace tav::file;

namespace {

// Follows links, so a dangling link does not exist here. When st is given it receives the target's
// data.
bool Exists(const std::string& path, struct stat* st = nullptr) {
  struct stat s;
  return stat(path.c_str(), st ? st : &s) == 0;
}

// Copies contents, permissions and times; the target is written in place.
BOOL CopyContents(const std::string& from, const std::string& to, bool failIfExists) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(from);
  struct stat st;
  fstat(in, &st);
  // Opening a folder for reading succeeds on Linux, so it has to be turned away here.
  if (S_ISDIR(st.st_mode)) {
    close(in);
    return FailWith(ERROR_ACCESS_DENIED);
  }
  struct stat target;
  if (stat(to.c_str(), &target) == 0) {
    if (failIfExists) {
      close(in);
      return FailWith(ERROR_FILE_EXISTS);
    }
    if (S_ISDIR(target.st_mode) || !(target.st_mode & S_IWUSR)) {
      close(in);
      return FailWith(ERROR_ACCESS_DENIED);
    }
    // Source and target are one file, perhaps through a link. Opening it with O_TRUNC would empty
    // it before the first read.
    if (target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
      close(in);
      return FailWith(ERROR_SHARING_VIOLATION);
    }
  }
  // O_EXCL makes the failIfExists promise hold even if the target appears after the stat above.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
                 st.st_mode & 0777);
  if (out < 0) {
    // close may change errno, so it is saved first.
    int e = errno;
    close(in);
    // The shared table maps EEXIST to ERROR_ALREADY_EXISTS; a copy reports ERROR_FILE_EXISTS, as
    // in the check above.
    SetLastError(e == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(e, to));
    return FALSE;
  }
  std::vector<char> buf(1 << 16);
  for (;;) {
    ssize_t n = read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      close(in);
      close(out);
      SetLastError(ErrorFromErrno(e));
      return FALSE;
    }
    if (n == 0) break;
    // write may take fewer bytes than offered, so the rest is offered again from done.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf.data() + done, (size_t)(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        int e = errno;
        close(in);
        close(out);
        SetLastError(ErrorFromErrno(e));
        return FALSE;
      }
      done += w;
    }
  }
  // The mode passed to open is narrowed by the umask and has no effect on an existing target, so
  // it is set again.
  fchmod(out, st.st_mode & 0777);
  timespec times[2] = {st.st_atim, st.st_mtim};
  // Must follow the last write, which would otherwise set a new modification time.
  futimens(out, times);
  close(in);
  // Some file systems report a failed write only at close, so this result counts as part of the
  // copy.
  if (close(out) != 0) return Fail(to);
  return TRUE;
}

// The normal form of an absolute native path: no ".", "..", or doubled '/'.
std::string Normalize(const std::string& path, bool keepTrailing) {
  // Resolves the path as text, without looking at links: "/a/./b//../c" pushes a and b, drops b,
  // pushes c and gives "/a/c". A ".." at the root is ignored.
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  if (out.empty()) return "/";
  if (keepTrailing) out += "/";
  return out;
}

std::string CurrentDir() {
  std::vector<char> buf(4096);
  // ERANGE means the buffer is too small, so it is doubled; other failures fall back to the root.
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

}  // namespace

extern "C" {

DWORD GetFileAttributesW(LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path = NativePath(name);
  struct stat st;
  // Follows links, so a link shows its target's attributes and a dangling one fails as not found.
  if (stat(path.c_str(), &st) != 0) {
    Fail(path);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st);
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (!name || !info || level != GetFileExInfoStandard) return FailWith(ERROR_INVALID_PARAMETER);
  std::string path = NativePath(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Fail(path);
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  data->dwFileAttributes = AttributesOf(st);
  TimesOf(path, st, &data->ftCreationTime, &data->ftLastAccessTime, &data->ftLastWriteTime);
  // Folders report size 0, not the size of their directory data.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : (uint64_t)st.st_size;
  data->nFileSizeHigh = (DWORD)(size >> 32);
  data->nFileSizeLow = (DWORD)(size & 0xFFFFFFFFu);
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  if (!name) return FailWith(ERROR_INVALID_PARAMETER);
  std::string path = NativePath(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Fail(path);
  mode_t mode = st.st_mode & 07777;
  // Only the read-only flag has an effect, and only on non-folders. Setting it clears all write
  // bits, while clearing it restores just the owner's: 0664 becomes 0444, then 0644.
  if (!S_ISDIR(st.st_mode)) {
    if (attributes & FILE_ATTRIBUTE_READONLY) mode &= ~(mode_t)0222;
    else mode |= S_IWUSR;
  }
  if (chmod(path.c_str(), mode) != 0) return Fail(path);
  return TRUE;
}

BOOL PathFileExistsW(LPCWSTR path) { return path && Exists(NativePath(path)); }

BOOL DeleteFileW(LPCWSTR name) {
  if (!name) return FailWith(ERROR_INVALID_PARAMETER);
  std::string path = NativePath(name);
  struct stat st;
  // lstat, because unlink removes a link itself and not its target.
  if (lstat(path.c_str(), &st) != 0) return Fail(path);
  // unlink asks for write permission on the folder, not the file, so the read-only rule of Windows
  // has to be enforced here.
  if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return FailWith(ERROR_ACCESS_DENIED);
  if (OpenWithoutDeleteSharing(st)) return FailWith(ERROR_SHARING_VIOLATION);
  if (unlink(path.c_str()) != 0) return Fail(path);
  return TRUE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (!from || !to) return FailWith(ERROR_INVALID_PARAMETER);
  return CopyContents(NativePath(from), NativePath(to), failIfExists);
}

// Moves by rename where possible and by copy and delete across file systems. The branches below
// leave errno from their last failed rename, and the code after them chooses on it, so no other
// call may come in between.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (!from) return FailWith(ERROR_INVALID_PARAMETER);
  std::string src = NativePath(from);
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) return Fail(src);
  if (!to) {
    // A null target deletes, as with MOVEFILE_DELAY_UNTIL_REBOOT on Windows, but now.
    if (S_ISDIR(st.st_mode)) return rmdir(src.c_str()) == 0 ? TRUE : Fail(src);
    return unlink(src.c_str()) == 0 ? TRUE : Fail(src);
  }
  std::string dst = NativePath(to);
  if (OpenWithoutDeleteSharing(st)) return FailWith(ERROR_SHARING_VIOLATION);
  struct stat target;
  // lstat, so that a dangling link at the target also counts as present.
  bool targetExists = lstat(dst.c_str(), &target) == 0;
  if (targetExists && target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
    // The same file under another spelling: a plain rename.
    return rename(src.c_str(), dst.c_str()) == 0 ? TRUE : Fail(dst);
  }
  if (targetExists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FailWith(ERROR_ALREADY_EXISTS);
    // MOVEFILE_REPLACE_EXISTING replaces files only; a folder on either side is refused.
    if (S_ISDIR(target.st_mode) || S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    if (!(target.st_mode & S_IWUSR) || OpenWithoutDeleteSharing(target)) return FailWith(ERROR_ACCESS_DENIED);
    if (rename(src.c_str(), dst.c_str()) == 0) return TRUE;
  } else {
    // No replacing behind the caller's back: the target must still be absent.
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
    if (errno == EEXIST) return FailWith(ERROR_ALREADY_EXISTS);
    // The kernel or file system does not support RENAME_NOREPLACE; a plain rename then relies on
    // the absence seen by lstat above.
    if (errno == EINVAL || errno == ENOSYS) {
      if (rename(src.c_str(), dst.c_str()) == 0) return TRUE;
    }
  }
  // EXDEV: rename cannot cross file systems. Files are copied, and the source is removed only
  // after the copy succeeded; a folder falls through to the error.
  if (errno == EXDEV && !S_ISDIR(st.st_mode)) {
    if (!CopyContents(src, dst, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
    if (unlink(src.c_str()) != 0) return Fail(src);
    return TRUE;
  }
  return Fail(dst);
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
  // MoveFileExW takes a null target as a request to delete, so it must not get through from here.
  if (!to) return FailWith(ERROR_INVALID_PARAMETER);
  return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  if (!name || !*name) return FailWith(ERROR_PATH_NOT_FOUND);
  std::string path = NativePath(name);
  if (mkdir(path.c_str(), 0777) != 0) {
    // For mkdir a missing component is always part of the way to the new folder, so this is a path
    // error.
    if (errno == ENOENT) return FailWith(ERROR_PATH_NOT_FOUND);
    return Fail(path);
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR name) {
  if (!name) return FailWith(ERROR_INVALID_PARAMETER);
  std::string path = NativePath(name);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Fail(path);
  // With lstat a link to a folder is not a folder, so it gets ERROR_DIRECTORY and stays.
  if (!S_ISDIR(st.st_mode)) return FailWith(ERROR_DIRECTORY);
  if (rmdir(path.c_str()) != 0) return Fail(path);
  return TRUE;
}

// Creates a folder and its missing parents. The result is the error code itself, with
// ERROR_SUCCESS for success, and not a BOOL. Only absolute paths are accepted.
int SHCreateDirectoryExW(HWND, LPCWSTR name, const SECURITY_ATTRIBUTES*) {
  if (!name || !*name) return ERROR_BAD_PATHNAME;
  std::string path = NativePath(name);
  if (path[0] != '/') return ERROR_BAD_PATHNAME;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    int r = S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    SetLastError(r);
    return r;
  }
  std::string partial;
  size_t i = 1;
  // Tries each longer prefix: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the root, and
  // prefixes ending in '/' come from doubled or trailing slashes and are passed over.
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    partial = path.substr(0, j);
    i = j + 1;
    if (partial.empty() || partial.back() == '/') continue;
    if (stat(partial.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return ERROR_PATH_NOT_FOUND;
      }
      continue;
    }
    // EEXIST is accepted because another process may create the folder between the stat and the
    // mkdir.
    if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) {
      int r = (int)ErrorFromErrno(errno, partial);
      SetLastError(r);
      return r;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  std::string dir;
  const char* root = std::getenv("TAVRINO_ROOT");
  if (root && *root) {
    dir = std::string(root) + "/temp";
    // The result is not checked, as the folder usually exists from an earlier call.
    mkdir(dir.c_str(), 0700);
  } else {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp && *tmp ? tmp : "/tmp";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The result ends in one backslash: "/tmp" becomes "\tmp\", which returns 5 and needs a buffer
  // of 6.
  return CopyOut(SystemPath(dir + "/"), size, buffer);
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR out) {
  if (!pathName || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string dir(pathName);
  if (!dir.empty() && dir.back() != u'\\' && dir.back() != u'/') dir += u'\\';
  std::u16string pre;
  // At most three characters of the prefix are used; a null prefix adds none.
  for (int i = 0; prefix && prefix[i] && i < 3; ++i) pre += prefix[i];
  auto nameFor = [&](UINT n) {
    char hex[8];
    // The mask limits the number to four hex digits, so it fits in the buffer: 0x1A2B gives
    // "1A2B.TMP" after the prefix.
    snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    std::u16string name = dir + pre;
    for (char* c = hex; *c; ++c) name += (char16_t)*c;
    return name + u".TMP";
  };
  // Writes name and terminator to out, which the caller must have sized for MAX_PATH characters.
  auto fits = [&](const std::u16string& name) {
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return false;
    }
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    return true;
  };
  // A number chosen by the caller only formats a name; no file is created and no folder is
  // checked.
  if (unique) {
    std::u16string name = nameFor(unique);
    return fits(name) ? (unique & 0xFFFF) : 0;
  }
  if (!IsDirectory(NativePath(dir))) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  // Tick count and process id spread the starting points, so that processes seldom contend for the
  // same names. The loop then tries the 16-bit numbers once around.
  UINT start = (UINT)((GetTickCount() ^ (UINT)getpid()) & 0xFFFF);
  for (UINT k = 0; k < 0x10000; ++k) {
    UINT n = ((start + k) & 0xFFFF);
    // Zero is the failure result and cannot serve as a number.
    if (n == 0) continue;
    std::u16string name = nameFor(n);
    // Checked before the open, so no file is left behind whose name cannot be returned.
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    // O_EXCL claims the name in one step, even against other processes. The empty file stays to
    // reserve it for the caller.
    int fd = open(NativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      fits(name);
      return n;
    }
    // A taken name leads to the next number; other errors would repeat for each name, so they end
    // the search.
    if (errno != EEXIST) {
      Fail(NativePath(name));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string path = NativePath(name);
  bool trailing = path.back() == '/';
  if (path[0] != '/') path = CurrentDir() + "/" + path;
  // In "/w" the name "a\..\b\" becomes "/w/a/../b/" and then "\w\b\". The file need not exist.
  std::u16string full = SystemPath(Normalize(path, trailing && path.size() > 1));
  DWORD r = CopyOut(full, size, buffer);
  // r is below size only when the text was copied, so filePart never points into an unfilled
  // buffer. A result ending in a backslash has no file part and gives null.
  if (filePart && r < size && buffer) {
    size_t slash = full.rfind(u'\\');
    *filePart = (slash == std::u16string::npos || slash + 1 == full.size()) ? nullptr : buffer + slash + 1;
  }
  return r;
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) { return CopyOut(SystemPath(CurrentDir()), size, buffer); }

BOOL SetCurrentDirectoryW(LPCWSTR name) {
  if (!name) return FailWith(ERROR_INVALID_PARAMETER);
  std::string path = NativePath(name);
  if (chdir(path.c_str()) != 0) {
    // The shared table would turn ENOTDIR into ERROR_PATH_NOT_FOUND; here ERROR_DIRECTORY is
    // reported.
    if (errno == ENOTDIR) return FailWith(ERROR_DIRECTORY);
    return Fail(path);
  }
  return TRUE;
}

}  // extern "C"
