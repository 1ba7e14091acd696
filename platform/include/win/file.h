// Files and folders: CreateFile and the handle operations on files, copying,
// moving and deleting, attributes, searching with wildcards, temporary files
// and full paths. Paths are system paths (see tav/path.h): '\' or '/'
// between names, no drive letters.
#pragma once

#include "kernel.h"
#include "time.h"

// Access rights.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
#define DELETE 0x00010000u
#define FILE_GENERIC_READ 0x00120089u
#define FILE_GENERIC_WRITE 0x00120116u

// Share modes.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation dispositions.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

// Attributes and flags.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_DEVICE 0x00000040u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800u
#define FILE_ATTRIBUTE_OFFLINE 0x00001000u
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000u
#define FILE_ATTRIBUTE_ENCRYPTED 0x00004000u
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

// File pointer.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Error codes of the file functions beyond those of types.h.
#define ERROR_SEEK 25L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_DISK_FULL 112L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_BUSY 170L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_CURRENT_DIRECTORY 16L

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    PVOID Pointer;
  };
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW, WIN32_FIND_DATA, *PWIN32_FIND_DATA,
    *LPWIN32_FIND_DATA;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

extern "C" {

// Regular files, and folders with FILE_FLAG_BACKUP_SEMANTICS. Share modes are
// kept between the handles of this process: an open that conflicts fails
// with ERROR_SHARING_VIOLATION. CREATE_ALWAYS and OPEN_ALWAYS on an existing
// file succeed with ERROR_ALREADY_EXISTS. The handle is closed by CloseHandle.
TAVAPI HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// With an OVERLAPPED, reads and writes happen at its offset and complete at
// once: the count goes to InternalHigh and hEvent is set.
TAVAPI BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped);
TAVAPI BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped);
TAVAPI DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
TAVAPI BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod);
TAVAPI BOOL SetEndOfFile(HANDLE hFile);
TAVAPI DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
TAVAPI BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
TAVAPI BOOL FlushFileBuffers(HANDLE hFile);
TAVAPI DWORD GetFileType(HANDLE hFile);
TAVAPI BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime);
TAVAPI BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime);

TAVAPI BOOL DeleteFileW(LPCWSTR lpFileName);
TAVAPI BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
TAVAPI BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
TAVAPI BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
TAVAPI BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
TAVAPI BOOL RemoveDirectoryW(LPCWSTR lpPathName);
// Creates the folder and its missing parents: ERROR_SUCCESS, ERROR_ALREADY_EXISTS,
// ERROR_FILE_EXISTS (a file is in the way), ERROR_BAD_PATHNAME (relative path) or
// the error that stopped it.
TAVAPI int SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa);

TAVAPI DWORD GetFileAttributesW(LPCWSTR lpFileName);
TAVAPI BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
// Only FILE_ATTRIBUTE_READONLY has an effect (it takes away write permission).
TAVAPI BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

// '*' and '?' in the last name; "." and ".." are listed as on Windows; names
// come sorted; matching ignores case.
TAVAPI HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
TAVAPI BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
TAVAPI BOOL FindClose(HANDLE hFindFile);

// The folder for temporary files, ending with '\': $TAVRINO_ROOT/temp when the
// root is set, else $TMPDIR or /tmp.
TAVAPI DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
TAVAPI UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);
TAVAPI DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart);
TAVAPI DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
TAVAPI BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
TAVAPI BOOL PathFileExistsW(LPCWSTR pszPath);

}  // extern "C"

// The names without W, as functions so that members of the same name stay usable.
inline HANDLE CreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD creation,
                         DWORD flags, HANDLE templ) {
  return CreateFileW(name, access, share, sa, creation, flags, templ);
}
inline BOOL DeleteFile(LPCWSTR name) { return DeleteFileW(name); }
inline BOOL CopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists) { return CopyFileW(from, to, failIfExists); }
inline BOOL MoveFile(LPCWSTR from, LPCWSTR to) { return MoveFileW(from, to); }
inline BOOL MoveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags) { return MoveFileExW(from, to, flags); }
inline BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES sa) { return CreateDirectoryW(path, sa); }
inline BOOL RemoveDirectory(LPCWSTR path) { return RemoveDirectoryW(path); }
inline int SHCreateDirectoryEx(HWND hwnd, LPCWSTR path, const SECURITY_ATTRIBUTES* sa) {
  return SHCreateDirectoryExW(hwnd, path, sa);
}
inline DWORD GetFileAttributes(LPCWSTR name) { return GetFileAttributesW(name); }
inline BOOL GetFileAttributesEx(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  return GetFileAttributesExW(name, level, info);
}
inline BOOL SetFileAttributes(LPCWSTR name, DWORD attributes) { return SetFileAttributesW(name, attributes); }
inline HANDLE FindFirstFile(LPCWSTR pattern, LPWIN32_FIND_DATAW data) { return FindFirstFileW(pattern, data); }
inline BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATAW data) { return FindNextFileW(find, data); }
inline DWORD GetTempPath(DWORD size, LPWSTR buffer) { return GetTempPathW(size, buffer); }
inline UINT GetTempFileName(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR out) {
  return GetTempFileNameW(path, prefix, unique, out);
}
inline DWORD GetFullPathName(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
  return GetFullPathNameW(name, size, buffer, filePart);
}
inline DWORD GetCurrentDirectory(DWORD size, LPWSTR buffer) { return GetCurrentDirectoryW(size, buffer); }
inline BOOL SetCurrentDirectory(LPCWSTR path) { return SetCurrentDirectoryW(path); }
inline BOOL PathFileExists(LPCWSTR path) { return PathFileExistsW(path); }
