// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each kept in a text
// file in the config folder (tav/roots.h). Key names are case-insensitive;
// paths use '\'. Every change is written at once, atomically, under a lock
// shared with other processes, and every call sees the other processes'
// latest changes.
#pragma once

#include "kernel.h"
#include "time.h"

typedef DWORD REGSAM;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_REGISTRY_IO_FAILED 1016L

extern "C" {
TAVAPI LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
TAVAPI LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                               REGSAM sam, LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition);
TAVAPI LSTATUS RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
TAVAPI LSTATUS RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
TAVAPI LSTATUS RegCloseKey(HKEY key);
TAVAPI LSTATUS RegFlushKey(HKEY key);

// A null or too small data buffer gives the size in *dataSize (ERROR_MORE_DATA
// when a buffer was given); a missing value gives ERROR_FILE_NOT_FOUND.
TAVAPI LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                LPDWORD dataSize);
// The data are stored as given: a REG_SZ carries its terminating zero when
// the caller's size counts it.
TAVAPI LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                              DWORD dataSize);
TAVAPI LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
// Fails (ERROR_ACCESS_DENIED) while the key has sub-keys.
TAVAPI LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Deletes the sub-key with everything below it (the key itself when subKey is null).
TAVAPI LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey);

// Sub-keys in name order (case-insensitive), values in the order they were made.
TAVAPI LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                             LPWSTR keyClass, LPDWORD classLength, PFILETIME lastWrite);
TAVAPI LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                             LPDWORD type, LPBYTE data, LPDWORD dataSize);
TAVAPI LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                                LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                                LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                LPDWORD securityDescriptor, PFILETIME lastWrite);
}

inline LSTATUS RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result) {
  return RegOpenKeyExW(key, subKey, options, sam, result);
}
inline LSTATUS RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                              REGSAM sam, LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition) {
  return RegCreateKeyExW(key, subKey, reserved, keyClass, options, sam, sa, result, disposition);
}
inline LSTATUS RegOpenKey(HKEY key, LPCWSTR subKey, PHKEY result) { return RegOpenKeyW(key, subKey, result); }
inline LSTATUS RegCreateKey(HKEY key, LPCWSTR subKey, PHKEY result) { return RegCreateKeyW(key, subKey, result); }
inline LSTATUS RegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                               LPDWORD dataSize) {
  return RegQueryValueExW(key, name, reserved, type, data, dataSize);
}
inline LSTATUS RegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                             DWORD dataSize) {
  return RegSetValueExW(key, name, reserved, type, data, dataSize);
}
inline LSTATUS RegDeleteValue(HKEY key, LPCWSTR name) { return RegDeleteValueW(key, name); }
inline LSTATUS RegDeleteKey(HKEY key, LPCWSTR subKey) { return RegDeleteKeyW(key, subKey); }
inline LSTATUS RegDeleteTree(HKEY key, LPCWSTR subKey) { return RegDeleteTreeW(key, subKey); }
inline LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                            LPWSTR keyClass, LPDWORD classLength, PFILETIME lastWrite) {
  return RegEnumKeyExW(key, index, name, nameLength, reserved, keyClass, classLength, lastWrite);
}
inline LSTATUS RegEnumValue(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                            LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return RegEnumValueW(key, index, name, nameLength, reserved, type, data, dataSize);
}
inline LSTATUS RegQueryInfoKey(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                               LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                               LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                               LPDWORD securityDescriptor, PFILETIME lastWrite) {
  return RegQueryInfoKeyW(key, keyClass, classLength, reserved, subKeys, maxSubKeyLength, maxClassLength, values,
                          maxValueNameLength, maxValueLength, securityDescriptor, lastWrite);
}
