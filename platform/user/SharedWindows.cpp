// Top-level windows that other processes of the same user and root can find
// by class (FindWindow) and send or post messages with integer parameters to:
// how a second start of a program reaches its first instance. A shared
// window is listed as a file "<pid>-<n>.win" (its class name) in the
// run-time folder's "windows" folder; the process answers on an abstract
// Unix socket named after that folder and its pid, and takes requests only
// from its own user. Messages below WM_USER carry pointers and never cross.
#include "Internal.h"
#include "tav/roots.h"
#include "tav/user.h"
#include "win/kernel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Marks the top byte of a handle that stands for a window in another process. IsRemote tests that
// byte alone.
constexpr uintptr_t kRemoteTag = uintptr_t(0x7E) << 56;
constexpr uint32_t kMagic = 0x54574D31;  // "TWM1"

// Travels over the socket as raw bytes, 32 in all without padding, so both processes must agree on
// the layout. A change to a field needs a new kMagic, or an older peer would misread the request.
struct Request {
  uint32_t magic;
  uint32_t message;
  uint32_t index;
  uint32_t post;
  int64_t wParam;
  int64_t lParam;
};

// The mutex guards the two maps and next. The maps mirror each other and have to be changed
// together. Indices count up from 1 and are not given out again after a window is unshared, so an
// old handle does not reach a newer window.
struct Shared {
  std::mutex m;
  std::map<uint32_t, HWND> byIndex;
  std::map<HWND, uint32_t> byHwnd;
  uint32_t next = 1;
  int listenFd = -1;
  std::thread listener;
};

// Not deleted at exit, because the detached listener thread may still be using it while static
// objects are being destroyed.
Shared& S() {
  static auto* s = new Shared;
  return *s;
}

fs::path Folder() { return tav::RuntimeDir() / "windows"; }

// The folder's hash keeps processes with different run-time folders apart. Caller and listener
// must both arrive at the same text, so both build it here.
std::string SocketName(pid_t pid) {
  std::string folder = Folder().string();
  return "tavrino-win-" + std::to_string(std::hash<std::string>{}(folder)) + "-" + std::to_string(pid);
}

socklen_t Address(pid_t pid, sockaddr_un& a) {
  a = {};
  a.sun_family = AF_UNIX;
  std::string name = SocketName(pid);
  // Abstract name: a leading NUL, no file, gone with the process.
  std::memcpy(a.sun_path + 1, name.data(), std::min(name.size(), sizeof a.sun_path - 2));
  // An abstract name is compared over its full given length, so the length covers exactly the
  // leading NUL and the name, not the zeros after it.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// A stream socket may deliver fewer bytes than asked for, so it reads on until n are there. End of
// stream, an error or a timeout gives false, possibly with part of the buffer filled.
bool ReadAll(int fd, void* p, size_t n) {
  auto* b = static_cast<char*>(p);
  while (n) {
    ssize_t r = read(fd, b, n);
    if (r <= 0) return false;
    b += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

bool WriteAll(int fd, const void* p, size_t n) {
  auto* b = static_cast<const char*>(p);
  while (n) {
    ssize_t r = write(fd, b, n);
    if (r <= 0) return false;
    b += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// Runs on the listener thread and handles one request at a time, so a slow window delays the next
// caller. A request that fails the checks is closed without an answer, which the caller sees as a
// failed read.
void Serve(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  Request rq{};
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid() ||
      !ReadAll(fd, &rq, sizeof rq) || rq.magic != kMagic || rq.message < WM_USER || rq.message > 0xBFFF) {
    close(fd);
    return;
  }
  HWND target = nullptr;
  {
    // Held for the lookup only; the window procedure may itself share or unshare windows while it
    // handles the message.
    std::lock_guard<std::mutex> l(S().m);
    auto it = S().byIndex.find(rq.index);
    if (it != S().byIndex.end()) target = it->second;
  }
  int64_t result = 0;
  bool alive = target && IsWindow(target);
  if (rq.post) {
    // Answered before the post: the window may end its process on it.
    result = alive ? 1 : 0;
    WriteAll(fd, &result, sizeof result);
    close(fd);
    if (alive) PostMessageW(target, rq.message, static_cast<WPARAM>(rq.wParam), static_cast<LPARAM>(rq.lParam));
    return;
  }
  // The listener waits here for the window's thread. An unknown index or a destroyed window is
  // answered with 0.
  if (alive) result = SendMessageW(target, rq.message, static_cast<WPARAM>(rq.wParam), static_cast<LPARAM>(rq.lParam));
  WriteAll(fd, &result, sizeof result);
  close(fd);
}

void Listen() {
  for (;;) {
    int fd = accept(S().listenFd, nullptr, nullptr);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    Serve(fd);
  }
}

bool StartListener() {
  Shared& s = S();
  if (s.listenFd >= 0) return true;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un a;
  socklen_t n = Address(getpid(), a);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  // Stored before the thread starts, since Listen reads it from there.
  s.listenFd = fd;
  s.listener = std::thread(Listen);
  s.listener.detach();
  return true;
}

// Sends a request to another process; false when it cannot be reached.
bool Call(pid_t pid, const Request& rq, int64_t* result, DWORD timeoutMs) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Whole seconds and the rest in microseconds: 1500 ms becomes 1 s and 500000 us. The limit
  // applies to each single read or write, not to the call as a whole, and a timeout does not tell
  // whether the other side acted on the request.
  timeval tv{static_cast<time_t>(timeoutMs / 1000), static_cast<suseconds_t>((timeoutMs % 1000) * 1000)};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_un a;
  socklen_t n = Address(pid, a);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && WriteAll(fd, &rq, sizeof rq);
  int64_t r = 0;
  ok = ok && ReadAll(fd, &r, sizeof r);
  close(fd);
  if (ok && result) *result = r;
  return ok;
}

bool IsRemote(HWND h) { return (reinterpret_cast<uintptr_t>(h) & (uintptr_t(0xFF) << 56)) == kRemoteTag; }

// Packs the tag into the top byte, the pid into the 32 bits below and the index into the low 24
// bits. Pid 1234 (0x4D2) with index 5 gives 0x7E000004D2000005. CallShared takes it apart with the
// same shifts.
HWND RemoteHandle(pid_t pid, uint32_t index) {
  return reinterpret_cast<HWND>(kRemoteTag | (uintptr_t(static_cast<uint32_t>(pid)) << 24) | (index & 0xFFFFFF));
}

bool AliveProcess(pid_t pid) {
  Request ping{kMagic, 0, 0, 0, 0, 0};  // refused by the peer, but the connection tells it is there
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un a;
  socklen_t n = Address(pid, a);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), n) == 0;
  if (ok) WriteAll(fd, &ping, sizeof ping);
  close(fd);
  return ok;
}

}  // namespace

namespace tav {

// Accepts top-level windows only, and returns true at once for one already in the maps. The
// listener is started and the index entered before the file appears, so a process that finds the
// file can already reach the window.
bool ShareWindow(HWND hwnd) {
  if (!IsWindow(hwnd) || GetParent(hwnd)) return false;
  WCHAR cls[256] = {};
  if (!GetClassNameW(hwnd, cls, 256)) return false;
  if (!StartListener()) return false;
  uint32_t index;
  {
    std::lock_guard<std::mutex> l(S().m);
    if (S().byHwnd.count(hwnd)) return true;
    index = S().next++;
    S().byIndex[index] = hwnd;
    S().byHwnd[hwnd] = index;
  }
  fs::path dir = Folder();
  if (!EnsureDir(dir)) return false;
  std::string name = std::to_string(getpid()) + "-" + std::to_string(index) + ".win";
  std::u16string c(cls);
  std::string utf8;
  // Characters outside ASCII become '?', exactly as FindSharedWindow does with the name it looks
  // for; the two conversions have to stay alike.
  for (char16_t ch : c) utf8 += ch < 0x80 ? static_cast<char>(ch) : '?';
  fs::path tmp = dir / (name + ".tmp");
  {
    std::ofstream f(tmp);
    f << utf8 << "\n";
    if (!f) return false;
  }
  std::error_code ec;
  // The finished file appears under its real name in one step, so a reader does not meet a
  // half-written one. Until then the .tmp extension makes FindSharedWindow pass over it.
  fs::rename(tmp, dir / name, ec);
  return !ec;
}

// The maps are cleared first, so a request arriving before the file is gone finds no window and is
// answered with 0.
void UnshareWindow(HWND hwnd) {
  uint32_t index = 0;
  {
    std::lock_guard<std::mutex> l(S().m);
    auto it = S().byHwnd.find(hwnd);
    if (it == S().byHwnd.end()) return;
    index = it->second;
    S().byHwnd.erase(it);
    S().byIndex.erase(index);
  }
  std::error_code ec;
  fs::remove(Folder() / (std::to_string(getpid()) + "-" + std::to_string(index) + ".win"), ec);
}

}  // namespace tav

namespace tav::user {

HWND FindSharedWindow(LPCWSTR cls) {
  // Values up to 0xFFFF are class atoms and not string pointers, so they must not be read as text.
  if (!cls || reinterpret_cast<uintptr_t>(cls) <= 0xFFFF) return nullptr;
  std::string want;
  // Both names are raised to upper case before comparing, which makes the search ignore case for
  // ASCII letters.
  for (const WCHAR* p = cls; *p; ++p) want += *p < 0x80 ? static_cast<char>(*p < 'a' || *p > 'z' ? *p : *p - 32) : '?';
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Folder(), ec)) {
    std::string file = e.path().filename().string();
    if (e.path().extension() != ".win") continue;
    size_t dash = file.find('-');
    if (dash == std::string::npos) continue;
    // The number parse stops at the dash: "1234-5.win" gives pid 1234 and then index 5. Files of
    // the calling process are skipped.
    pid_t pid = static_cast<pid_t>(std::atol(file.c_str()));
    uint32_t index = static_cast<uint32_t>(std::atol(file.c_str() + dash + 1));
    if (pid == getpid() || pid <= 0) continue;
    std::ifstream f(e.path());
    std::string line;
    std::getline(f, line);
    for (char& ch : line)
      if (ch >= 'a' && ch <= 'z') ch -= 32;
    if (line != want) continue;
    // Asked only after the class name matched, which saves connecting to processes that do not
    // matter.
    if (!AliveProcess(pid)) {
      fs::remove(e.path(), ec);  // left by a process that ended
      continue;
    }
    return RemoteHandle(pid, index);
  }
  return nullptr;
}

bool IsSharedHandle(HWND hwnd) { return IsRemote(hwnd); }

// Posting waits for an answer too, and result then holds 1 or 0 for whether the window existed.
// When sending, it holds the window's own result. False means the message is outside the permitted
// range or no answer came; result is then left untouched.
bool CallShared(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool post, LRESULT* result) {
  if (message < WM_USER || message > 0xBFFF) return false;
  auto v = reinterpret_cast<uintptr_t>(hwnd);
  pid_t pid = static_cast<pid_t>((v >> 24) & 0xFFFFFFFF);
  Request rq{kMagic, message, static_cast<uint32_t>(v & 0xFFFFFF), post ? 1u : 0u, static_cast<int64_t>(wParam),
             static_cast<int64_t>(lParam)};
  int64_t r = 0;
  if (!Call(pid, rq, &r, 5000)) return false;
  if (result) *result = static_cast<LRESULT>(r);
  return true;
}

}  // namespace tav::user
