// What stands behind a file handle. ReadFile, WriteFile, FlushFileBuffers
// and GetFileType work on any tav::IoObject; the seek, size and time
// functions on disk files only.
//
// Device paths (serial ports such as "\\.\COM3" or "/dev/ttyUSB0") are not
// files: an area that serves them registers a prefix with
// RegisterDeviceOpener, and CreateFile hands every path starting with it
// (ignoring case, either separator) to that opener.
#pragma once

#include "../win/file.h"
#include "handles.h"

#include <functional>

namespace tav {

class TAVAPI IoObject : public KernelObject {
 public:
  IoObject() : KernelObject(ObjectKind::File) {}
  // Both return FALSE with the last error set on failure.
  virtual BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* overlapped) = 0;
  virtual BOOL Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* overlapped) = 0;
  virtual BOOL Flush() { return TRUE; }
  virtual DWORD FileType() const { return FILE_TYPE_CHAR; }
};

// Opens a device path; returns INVALID_HANDLE_VALUE with the last error set
// when it cannot.
using DeviceOpener = std::function<HANDLE(LPCWSTR path, DWORD access, DWORD share, DWORD creation, DWORD flags)>;

// Later registrations of the same prefix replace earlier ones; an empty
// function removes the prefix.
TAVAPI void RegisterDeviceOpener(const std::u16string& prefix, DeviceOpener opener);

}  // namespace tav
