#include <tav/roots.h>
#include <windows.h>

#include <cstring>

namespace fs = std::filesystem;

namespace {

// The place of a CSIDL value; empty for an unknown one. Folders that always
// exist on Windows are made on every look-up so the callers can rely on them.
bool Place(int csidl, fs::path& out, bool& alwaysThere) {
  alwaysThere = true;
  switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_COMMON_DOCUMENTS: out = tav::CommonDocumentsDir(); return true;
    case CSIDL_PERSONAL: out = tav::PersonalDir(); return true;
    case CSIDL_APPDATA: out = tav::AppDataDir(); return true;
    case CSIDL_LOCAL_APPDATA: out = tav::LocalAppDataDir(); return true;
    case CSIDL_COMMON_APPDATA: out = tav::CommonAppDataDir(); return true;
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: out = tav::DesktopDir(); return true;
    case CSIDL_PROFILE: out = tav::UserProfileDir(); return true;
    case CSIDL_PROGRAM_FILES:
      out = tav::ProgramDir().parent_path();
      alwaysThere = false;
      return true;
    default: return false;
  }
}

HRESULT Lookup(int csidl, bool create, LPWSTR path) {
  if (path) path[0] = 0;
  fs::path p;
  bool alwaysThere = false;
  if (!Place(csidl, p, alwaysThere)) return E_INVALIDARG;
  if (p.empty()) return E_FAIL;
  if (alwaysThere || create || (csidl & CSIDL_FLAG_CREATE)) {
    if (!tav::EnsureDir(p)) return E_FAIL;
  }
  std::u16string w = tav::ToWindowsPath(p);
  if (w.size() >= MAX_PATH) return E_FAIL;
  if (path) {
    std::memcpy(path, w.c_str(), (w.size() + 1) * sizeof(char16_t));
  }
  return S_OK;
}

}  // namespace

extern "C" BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HRESULT hr = Lookup(csidl, create != FALSE, path);
  if (FAILED(hr)) SetLastError(hr == E_INVALIDARG ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
  return SUCCEEDED(hr);
}

extern "C" HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_INVALIDARG;
  return Lookup(csidl, false, path);
}
