// Shared by the file functions of this folder.
#pragma once

#include <windows.h>

#include <tav/path.h>
#include <tav/timeconv.h>

#include <string>
#include <sys/stat.h>

namespace tav::file {

// The Windows error for an errno of a call on path (ENOENT tells a missing
// file from a missing folder by looking at the parent).
DWORD ErrorFromErrno(int e, const std::string& path = std::string());
// Sets the last error from errno and returns FALSE.
BOOL Fail(const std::string& path = std::string());
BOOL FailWith(DWORD error);

std::string ParentOf(const std::string& path);
bool IsDirectory(const std::string& path);

DWORD AttributesOf(const struct stat& st);
FILETIME ToFileTime(const struct timespec& ts);
// Creation, last access and last write time of a file.
void TimesOf(const std::string& path, const struct stat& st, FILETIME* created, FILETIME* accessed,
             FILETIME* written);

// Copies a result text into a caller's buffer the Win32 way: the length
// without terminator when it fits, else the size needed with terminator.
DWORD CopyOut(const std::u16string& text, DWORD size, LPWSTR buffer);

// The share-mode table of the handles open in this process: a file that is
// open without FILE_SHARE_DELETE cannot be deleted or moved away.
bool OpenWithoutDeleteSharing(const struct stat& st);

}  // namespace tav::file
