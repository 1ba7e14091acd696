// The serial-communications calls over SerialPort, and the device names that
// CreateFile hands to it.
#include <tav/comm.h>
#include <tav/path.h>
#include <windows.h>

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "SerialPort.h"

using tav::comm::SerialPort;

namespace {

// A function-local static exists from its first use, so an alias can be set even by a static
// initialiser in another file that runs before this file's own.
std::mutex& AliasLock() {
  static std::mutex m;
  return m;
}
std::map<UINT, std::string>& Aliases() {
  static std::map<UINT, std::string> a;
  return a;
}

// Folds ASCII letters alone, which is enough for the fixed prefixes compared here.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? (char16_t)(c - u'A' + u'a') : c; }

bool StartsWith(const std::u16string& s, const char16_t* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

// The tty behind a serial-port name, or empty when the name is none. With
// bareCom, "COMn" without the "\\.\" prefix counts too (as for the
// configuration calls, which take port names).
std::string DevicePath(LPCWSTR name, bool bareCom) {
  if (!name) return {};
  // An example: \\.\COM12 becomes //./COM12, then COM12, and gives /dev/ttyS11 unless an alias for
  // 12 is set.
  std::u16string s(name);
  for (char16_t& c : s)
    if (c == u'\\') c = u'/';
  if (StartsWith(s, u"//./")) s = s.substr(4);
  else if (!bareCom && !StartsWith(s, u"/dev/")) return {};
  if (StartsWith(s, u"com") && s.size() > 3) {
    UINT n = 0;
    for (size_t i = 3; i < s.size(); ++i) {
      // n is tested before it grows, so it stays at or below 1000009 and cannot overflow however
      // many digits follow.
      if (s[i] < u'0' || s[i] > u'9' || n > 100000) return {};
      n = n * 10 + (UINT)(s[i] - u'0');
    }
    // Port numbers count from 1 and ttyS devices from 0, so COM0 has no device.
    if (n == 0) return {};
    std::lock_guard<std::mutex> lock(AliasLock());
    auto it = Aliases().find(n);
    if (it != Aliases().end()) return it->second;
    return "/dev/ttyS" + std::to_string(n - 1);
  }
  if (StartsWith(s, u"/dev/tty") || StartsWith(s, u"/dev/pts/") || StartsWith(s, u"/dev/serial/"))
    return tav::Utf16ToUtf8(s.data(), s.size());
  return {};
}

// The two unnamed arguments are not used: SerialPort opens for reading and writing, and
// exclusively, whatever the caller asked for.
HANDLE OpenSerial(LPCWSTR path, DWORD, DWORD, DWORD creation, DWORD flags) {
  std::string device = DevicePath(path, false);
  if (device.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (creation != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return SerialPort::Open(device, flags);
}

const bool kRegistered = [] {
  for (const char16_t* prefix : {u"\\\\.\\COM", u"/dev/tty", u"/dev/pts/", u"/dev/serial/"})
    tav::RegisterDeviceOpener(prefix, OpenSerial);
  return true;
}();

// The result shares ownership, so the port outlives a handle that another thread closes in the
// middle of a call. An unknown handle and a handle of another kind give different errors.
std::shared_ptr<SerialPort> PortOf(HANDLE h) {
  auto object = tav::ReferenceHandle(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto port = std::dynamic_pointer_cast<SerialPort>(object);
  if (!port) SetLastError(ERROR_INVALID_FUNCTION);
  return port;
}

// The port of h for a call that also needs arg: nullptr when either is
// missing, with the handle's error first.
std::shared_ptr<SerialPort> PortWith(HANDLE h, const void* arg) {
  auto port = PortOf(h);
  if (port && !arg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return port;
}

// The header of a COMMCONFIG for an RS-232 port, once size says it fits
// (or the size it needs and ERROR_INSUFFICIENT_BUFFER); the DCB is left
// zero.
bool StartConfig(LPCOMMCONFIG cc, LPDWORD size) {
  if (*size < sizeof(COMMCONFIG)) {
    *size = sizeof(COMMCONFIG);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memset(cc, 0, sizeof(COMMCONFIG));
  cc->dwSize = sizeof(COMMCONFIG);
  cc->wVersion = 1;
  cc->dwProviderSubType = PST_RS232;
  *size = sizeof(COMMCONFIG);
  return true;
}

}  // namespace

// Points COMn at another device from the next open on; ports already open keep theirs. A null or
// empty path drops the alias, so COM3 means /dev/ttyS2 again.
void TavSetComPortDevice(UINT n, LPCWSTR devicePath) {
  (void)kRegistered;
  std::lock_guard<std::mutex> lock(AliasLock());
  if (devicePath && *devicePath) Aliases()[n] = tav::NativePath(devicePath);
  else Aliases().erase(n);
}

extern "C" {

// The output size is ignored, as a queued write carries its own copy of its data and there is no
// output buffer to size.
BOOL SetupComm(HANDLE h, DWORD in, DWORD) {
  auto port = PortOf(h);
  return port ? port->SetQueueSize(in) : FALSE;
}

BOOL SetCommMask(HANDLE h, DWORD mask) {
  auto port = PortOf(h);
  return port ? port->SetMask(mask) : FALSE;
}

BOOL GetCommMask(HANDLE h, LPDWORD mask) {
  auto port = PortOf(h);
  if (!port) return FALSE;
  if (mask) *mask = port->Mask();
  return TRUE;
}

BOOL WaitCommEvent(HANDLE h, LPDWORD events, LPOVERLAPPED ov) {
  auto port = PortOf(h);
  return port ? port->WaitEvent(events, ov) : FALSE;
}

BOOL GetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t) {
  auto port = PortWith(h, t);
  if (!port) return FALSE;
  port->GetTimeouts(t);
  return TRUE;
}

BOOL SetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t) {
  auto port = PortWith(h, t);
  if (!port) return FALSE;
  return port->SetTimeouts(t);
}

BOOL GetCommState(HANDLE h, LPDCB dcb) {
  auto port = PortWith(h, dcb);
  if (!port) return FALSE;
  port->GetState(dcb);
  return TRUE;
}

BOOL SetCommState(HANDLE h, LPDCB dcb) {
  auto port = PortWith(h, dcb);
  if (!port) return FALSE;
  return port->SetState(dcb);
}

// Answers with fixed values, 9600 baud, 8 data bits, no parity and one stop bit, without opening
// the port, so it works while the port is in use. The name is checked before the size, so asking
// for the size with a missing port gives ERROR_FILE_NOT_FOUND.
BOOL GetDefaultCommConfigW(LPCWSTR name, LPCOMMCONFIG cc, LPDWORD size) {
  if (!size || !cc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string device = DevicePath(name, true);
  struct stat st;
  // stat follows links, so a link under /dev/serial counts when its target is a character device.
  if (device.empty() || stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (!StartConfig(cc, size)) return FALSE;
  DCB& d = cc->dcb;
  d.DCBlength = sizeof(DCB);
  d.BaudRate = CBR_9600;
  d.fBinary = 1;
  d.fDtrControl = DTR_CONTROL_ENABLE;
  d.fRtsControl = RTS_CONTROL_ENABLE;
  d.XonLim = 2048;
  d.XoffLim = 512;
  d.ByteSize = 8;
  d.Parity = NOPARITY;
  d.StopBits = ONESTOPBIT;
  d.XonChar = 0x11;
  d.XoffChar = 0x13;
  return TRUE;
}

BOOL GetCommConfig(HANDLE h, LPCOMMCONFIG cc, LPDWORD size) {
  auto port = PortOf(h);
  if (!port) return FALSE;
  if (!size || !cc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!StartConfig(cc, size)) return FALSE;
  port->GetState(&cc->dcb);
  return TRUE;
}

BOOL SetCommConfig(HANDLE h, LPCOMMCONFIG cc, DWORD size) {
  auto port = PortOf(h);
  if (!port) return FALSE;
  // The size must reach the end of the DCB, the one part used; the provider fields after it may be
  // left off.
  if (!cc || size < offsetof(COMMCONFIG, dwProviderSubType)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return port->SetState(&cc->dcb);
}

BOOL ClearCommError(HANDLE h, LPDWORD errors, LPCOMSTAT stat) {
  auto port = PortOf(h);
  return port ? port->ClearError(errors, stat) : FALSE;
}

// The handle is not looked at: the outcome is entirely in ov, where the port stores the count
// first and the status last. The acquire load pairs with that order, so a status no longer pending
// means a valid count. The status is a Win32 error code, 0 for success.
BOOL GetOverlappedResult(HANDLE h, LPOVERLAPPED ov, LPDWORD transferred, BOOL wait) {
  if (!ov) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (;;) {
    ULONG_PTR status = __atomic_load_n(&ov->Internal, __ATOMIC_ACQUIRE);
    if (status != STATUS_PENDING) {
      // Given on failure too, so a caller can see how much of an aborted write went out.
      if (transferred) *transferred = (DWORD)ov->InternalHigh;
      if (status != 0) {
        SetLastError((DWORD)status);
        return FALSE;
      }
      return TRUE;
    }
    if (!wait) {
      SetLastError(ERROR_IO_INCOMPLETE);
      return FALSE;
    }
    // Requests signal their event; without one, look again shortly.
    if (!ov->hEvent || WaitForSingleObject(ov->hEvent, INFINITE) != WAIT_OBJECT_0) Sleep(1);
  }
}

// Ends the requests made by the calling thread; those of other threads go on.
BOOL CancelIo(HANDLE h) {
  auto object = tav::ReferenceHandle(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (auto port = std::dynamic_pointer_cast<SerialPort>(object)) port->Cancel(GetCurrentThreadId(), nullptr);
  return TRUE;  // other handles never have requests pending
}

BOOL CancelIoEx(HANDLE h, LPOVERLAPPED ov) {
  auto object = tav::ReferenceHandle(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto port = std::dynamic_pointer_cast<SerialPort>(object);
  // Thread 0 stands for any thread and a null ov for all requests. A request that has already
  // finished is in no queue, so nothing is ended and the caller gets ERROR_NOT_FOUND.
  if (!port || port->Cancel(0, ov) == 0) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
