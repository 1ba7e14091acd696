// Data protection for the current user (CryptProtectData and
// CryptUnprotectData); its output is freed with LocalFree (memory.h).
//
// A protected blob is sealed (XChaCha20-Poly1305) with the user's key, a
// random 32-byte key made on first use in the file "protect.key" of the
// config folder (tav::ConfigDir), which only its owner may read. A key file
// owned by another user is refused; one readable by others is made private
// again. Every blob starts with the mark "TDP1" and the key's id, so a clear
// value is never taken for a protected one (TavIsProtectedData), and a blob
// of another user's key fails with NTE_BAD_KEY_STATE.
#pragma once

#include "memory.h"
#include "types.h"

typedef struct _CRYPTOAPI_BLOB {
  DWORD cbData;
  BYTE* pbData;
} CRYPT_INTEGER_BLOB, *PCRYPT_INTEGER_BLOB, DATA_BLOB, *PDATA_BLOB, CRYPT_DATA_BLOB, *PCRYPT_DATA_BLOB;

typedef struct _CRYPTPROTECT_PROMPTSTRUCT {
  DWORD cbSize;
  DWORD dwPromptFlags;
  HWND hwndApp;
  LPCWSTR szPrompt;
} CRYPTPROTECT_PROMPTSTRUCT, *PCRYPTPROTECT_PROMPTSTRUCT;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4
#define CRYPTPROTECT_AUDIT 0x10

#define NTE_BAD_DATA _HRESULT_TYPEDEF_(0x80090005L)
#define NTE_BAD_KEY_STATE _HRESULT_TYPEDEF_(0x8009000BL)

extern "C" {
// out->pbData is allocated with LocalAlloc. The description is kept inside
// the blob. CRYPTPROTECT_LOCAL_MACHINE is not supported (ERROR_NOT_SUPPORTED).
// Failures set the last error: ERROR_INVALID_PARAMETER, ERROR_INVALID_DATA
// (not a protected blob), NTE_BAD_KEY_STATE (another key, or wrong entropy),
// NTE_BAD_DATA (damaged), ERROR_ACCESS_DENIED (key file refused or unreadable).
TAVAPI BOOL CryptProtectData(DATA_BLOB* in, LPCWSTR description, DATA_BLOB* entropy, PVOID reserved,
                             CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* out);
// *description, when asked for, is allocated with LocalAlloc.
TAVAPI BOOL CryptUnprotectData(DATA_BLOB* in, LPWSTR* description, DATA_BLOB* entropy, PVOID reserved,
                               CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* out);

// 1 when the bytes carry the mark of a protected blob.
TAVAPI BOOL TavIsProtectedData(const BYTE* data, DWORD size);
}
