// CGlobalFunction: registry settings, folders, file access, Windows version,
// theme calls and the process-wide shared values.
#include "GlobalFunction.h"
#include "SettingsInternal.h"

#include <shlobj.h>
#include <tav/roots.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace settings_internal {
void* (*g_pfnAllocSid)(size_t) = std::malloc;
}  // namespace settings_internal

namespace {

// Process-wide values, one copy in the process, no lock (written on the UI thread).
UINT g_nInternetProfileCount = 0;
int g_nUSIMName = 14, g_nUSIMNumber = 40, g_nUSIMSecondText = 40, g_nUSIMEmail = 40, g_nUSIMGroup = 15;
int g_nFreeCountForUSIMMoveCopy = 0;
int g_bSendMessageDialogLoaded = 0;
int g_nDriverType = 3;
int g_nOriginalNetworkModeIndex = -1;
int g_bEmailSupport = 1;
int g_nCPMS = -1;
int g_bSelectNetworkByCops4 = 0;
OS_VERSION g_eOSVersion = OS_VERSION_OTHER;
int g_bVistaAeroTheme = 0;

// Entry points of the theme library; it does not exist here, so they stay null.
typedef HRESULT (*PFN_SET_WINDOW_THEME)(HWND, LPCWSTR, LPCWSTR);
typedef HRESULT (*PFN_GET_CURRENT_THEME_NAME)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
PFN_SET_WINDOW_THEME g_pfnSetWindowTheme = nullptr;
PFN_GET_CURRENT_THEME_NAME g_pfnGetCurrentThemeName = nullptr;

const DWORD kSidBufferSize = 68;

}  // namespace

// ---- registry --------------------------------------------------------------------

HKEY CGlobalFunction::MyGetAppRegistryKey(HKEY hRoot) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !pApp->m_pszRegistryKey || !pApp->m_pszProfileName) return nullptr;
  HKEY hSoftware = nullptr, hVendor = nullptr, hApp = nullptr;
  if (RegOpenKeyEx(hRoot, _T("software"), 0, KEY_WRITE | KEY_READ, &hSoftware) != ERROR_SUCCESS) return nullptr;
  DWORD dw;
  if (RegCreateKeyEx(hSoftware, pApp->m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                     nullptr, &hVendor, &dw) == ERROR_SUCCESS) {
    RegCreateKeyEx(hVendor, pApp->m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                   nullptr, &hApp, &dw);
  }
  if (hSoftware) RegCloseKey(hSoftware);
  if (hVendor) RegCloseKey(hVendor);
  return hApp;
}

HKEY CGlobalFunction::MyGetSectionKey(LPCTSTR lpszSection, HKEY hRoot) {
  if (!lpszSection) return nullptr;
  HKEY hApp = MyGetAppRegistryKey(hRoot);
  if (!hApp) return nullptr;
  HKEY hSection = nullptr;
  DWORD dw;
  RegCreateKeyEx(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &hSection,
                 &dw);
  RegCloseKey(hApp);
  return hSection;
}

UINT CGlobalFunction::MyGetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  HKEY hSection = MyGetSectionKey(lpszSection, HKEY_CURRENT_USER);
  if (!hSection) return UINT(nDefault);
  DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
  LONG lResult =
      RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwCount);
  RegCloseKey(hSection);
  if (lResult != ERROR_SUCCESS) return UINT(nDefault);
  return dwValue;
}

CString CGlobalFunction::MyGetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  CString strDefault(lpszDefault ? lpszDefault : _T(""));
  HKEY hSection = MyGetSectionKey(lpszSection, HKEY_CURRENT_USER);
  if (!hSection) return strDefault;
  CString strValue = strDefault;
  DWORD dwType = 0, dwCount = 0;
  if (RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, nullptr, &dwCount) == ERROR_SUCCESS) {
    // One character more than the data, so a text stored without its zero still ends.
    DWORD nChars = dwCount / sizeof(TCHAR) + 1;
    CString strRead;
    LPTSTR pBuf = strRead.GetBuffer(int(nChars));
    memset(pBuf, 0, nChars * sizeof(TCHAR));
    LONG lResult = RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(pBuf), &dwCount);
    strRead.ReleaseBuffer();  // ends at the first zero
    if (lResult == ERROR_SUCCESS) strValue = strRead;
  }
  RegCloseKey(hSection);
  return strValue;
}

BOOL CGlobalFunction::MyWriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  HKEY hSection = MyGetSectionKey(lpszSection, HKEY_CURRENT_USER);
  if (!hSection) return FALSE;
  DWORD dwValue = DWORD(nValue);
  LONG lResult =
      RegSetValueEx(hSection, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
  RegCloseKey(hSection);
  return lResult == ERROR_SUCCESS;
}

BOOL CGlobalFunction::MyWriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue, HKEY hRoot) {
  if (!lpszSection) return FALSE;
  LONG lResult;
  if (!lpszEntry) {
    HKEY hApp = MyGetAppRegistryKey(hRoot);
    if (!hApp) return FALSE;
    lResult = RegDeleteKey(hApp, lpszSection);
    RegCloseKey(hApp);
    return lResult == ERROR_SUCCESS;
  }
  HKEY hSection = MyGetSectionKey(lpszSection, hRoot);
  if (!hSection) return FALSE;
  if (!lpszValue) {
    lResult = RegDeleteValue(hSection, lpszEntry);
  } else {
    DWORD cb = DWORD((std::char_traits<TCHAR>::length(lpszValue) + 1) * sizeof(TCHAR));
    lResult = RegSetValueEx(hSection, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), cb);
  }
  RegCloseKey(hSection);
  return lResult == ERROR_SUCCESS;
}

// ---- folders ---------------------------------------------------------------------

CString CGlobalFunction::GetRunDir() {
  // A module name that does not fit 256 characters is read again in full
  // instead of giving a cut folder.
  std::u16string buf(256, u'\0');
  DWORD n;
  while ((n = GetModuleFileName(nullptr, buf.data(), DWORD(buf.size()))) >= buf.size() && buf.size() < 32768)
    buf.resize(buf.size() * 2);
  if (n == 0) {
    DebugAndLogPrint(_T("[CM][ERROR] GetModuleFileName failed (%u)."), GetLastError());
    return CString();
  }
  CString strPath(buf.c_str());
  return strPath.Left(strPath.ReverseFind(_T('\\')) + 1);
}

void CGlobalFunction::GetRunDir(CString& strRunDir) { strRunDir = GetRunDir(); }

CString CGlobalFunction::GetCommonDocDir(int bAddBackslash) {
  TCHAR szPath[MAX_PATH] = {0};
  if (!SHGetSpecialFolderPath(nullptr, szPath, CSIDL_COMMON_DOCUMENTS, FALSE) || szPath[0] == 0) {
    DebugAndLogPrint(_T("[CM][ERROR] The common documents folder is not available (%u)."), GetLastError());
    return CString();
  }
  CString strDir(szPath);
  if (bAddBackslash && strDir.Right(1) != _T("\\")) strDir += _T("\\");
  return strDir;
}

CString CGlobalFunction::GetDataDir(int bAddBackslash) {
  CString strDir = GetCommonDocDir(TRUE);
  if (strDir.IsEmpty()) return strDir;  // never a path built from nothing
  strDir += _T("K5702_Data");
  if (bAddBackslash) strDir += _T("\\");
  return strDir;
}

// ---- file access -----------------------------------------------------------------

int CGlobalFunction::SetPrivilege(LPCTSTR lpszPrivilege, int bEnable) { return 0; }

int CGlobalFunction::AddToACL(AccessList& acl, int nSidType) {
  unsigned int uBits;
  DWORD dwSidSize;  // the account's size in the list, as Windows lays it out
  switch (nSidType) {
    case SID_TYPE_CREATOR_OWNER: uBits = S_IRWXU; dwSidSize = 12; break;
    case SID_TYPE_USERS: uBits = S_IRWXG; dwSidSize = 16; break;
    case SID_TYPE_WORLD: uBits = S_IRWXO; dwSidSize = 12; break;
    case SID_TYPE_ADMINISTRATORS: uBits = 0; dwSidSize = 16; break;  // the superuser needs no entry
    default:
      fprintf(stderr, "CreateWellKnownSid Error %u", unsigned(ERROR_INVALID_PARAMETER));
      return 0;
  }
  void* pSid = settings_internal::g_pfnAllocSid(kSidBufferSize);
  if (!pSid) {
    // Out of memory is the caller's failure to handle, not a reason to end the process.
    fprintf(stderr, "Could not allocate memory.\n");
    return 0;
  }
  std::free(pSid);
  const DWORD dwEntrySize = 8 + dwSidSize;  // entry header and access mask, then the account
  if (acl.dwUsed + dwEntrySize > acl.dwCapacity) return 0;
  acl.dwUsed += dwEntrySize;
  acl.nEntries++;
  acl.uMode |= uBits;
  return 1;
}

int CGlobalFunction::ChangeFileSecurity(LPCTSTR lpszPath) {
  if (!lpszPath || !*lpszPath) return 0;
  SetPrivilege(_T("SeSecurityPrivilege"), TRUE);
  // Owner only: the safe form of opening the file to every user.
  AccessList acl;
  if (!AddToACL(acl, SID_TYPE_CREATOR_OWNER)) return 0;
  const mode_t dirMode = mode_t(acl.uMode);
  const mode_t fileMode = mode_t(acl.uMode) & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);

  namespace fs = std::filesystem;
  fs::path path = tav::FromWindowsPath(lpszPath);
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return 0;
  if (fs::is_symlink(st)) return 0;  // never follow a link out of the folder
  if (!fs::is_directory(st)) return chmod(path.c_str(), fileMode) == 0;
  if (chmod(path.c_str(), dirMode) != 0) return 0;
  // What the folder already holds gets the same rule, as inheritance would give it.
  int nResult = 1;
  for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::file_status s = it->symlink_status(ec);
    if (ec || fs::is_symlink(s)) continue;
    if (chmod(it->path().c_str(), fs::is_directory(s) ? dirMode : fileMode) != 0) nResult = 0;
  }
  return ec ? 0 : nResult;
}

// ---- version and look ------------------------------------------------------------

OS_VERSION CGlobalFunction::ClassifyOSVersion(DWORD dwPlatformId, DWORD dwMajor, DWORD dwMinor, BYTE wProductType,
                                              int nServerR2) {
  if (dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
    return dwMajor == 4 && (dwMinor == 10 || dwMinor == 90) ? OS_VERSION_WIN98_ME : OS_VERSION_OTHER;
  if (dwPlatformId != VER_PLATFORM_WIN32_NT) return OS_VERSION_OTHER;
  if (dwMajor >= 6 && dwMinor >= 1) return OS_VERSION_WIN7;
  if (dwMajor == 6 && dwMinor == 0) return OS_VERSION_VISTA;
  if (dwMajor == 5 && dwMinor == 2) {
    if (nServerR2) return OS_VERSION_SERVER2003;
    return wProductType == VER_NT_WORKSTATION ? OS_VERSION_WINXP_X64 : OS_VERSION_SERVER2003;
  }
  if (dwMajor == 5 && dwMinor == 1) return OS_VERSION_WINXP;
  if (dwMajor == 5 && dwMinor == 0) return OS_VERSION_WIN2000;
  return OS_VERSION_OTHER;
}

OS_VERSION CGlobalFunction::GetOSVersion() {
  if (g_eOSVersion != OS_VERSION_OTHER) return g_eOSVersion;
  OSVERSIONINFOEX osvi;
  memset(&osvi, 0, sizeof osvi);
  osvi.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEX);
  if (!GetVersionEx(&osvi)) {
    osvi.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    if (!GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&osvi))) return OS_VERSION_OTHER;
  }
  // SM_SERVERR2 is always 0 on this platform.
  g_eOSVersion = ClassifyOSVersion(osvi.dwPlatformId, osvi.dwMajorVersion, osvi.dwMinorVersion, osvi.wProductType, 0);
  return g_eOSVersion;
}

void CGlobalFunction::LoadingUXThemeLibrary() {
  if (g_pfnSetWindowTheme && g_pfnGetCurrentThemeName) return;
  if (GetOSVersion() < OS_VERSION_WINXP) return;
  // "UxTheme.dll" does not exist here: the entry points stay null and the
  // next call looks again.
}

void CGlobalFunction::SetDefaultThemeing(HWND hWnd) {
  LoadingUXThemeLibrary();
  if (g_pfnSetWindowTheme) g_pfnSetWindowTheme(hWnd, _T(""), _T(""));
}

void CGlobalFunction::CheckIsVistaAeroTheme(LPTSTR lpszThemeFileName) {
  LoadingUXThemeLibrary();
  TCHAR szFile[256] = {0}, szColor[256] = {0}, szSize[256] = {0};
  if (g_pfnGetCurrentThemeName) g_pfnGetCurrentThemeName(szFile, 256, szColor, 256, szSize, 256);
  if (lpszThemeFileName) std::char_traits<TCHAR>::copy(lpszThemeFileName, szFile, std::char_traits<TCHAR>::length(szFile) + 1);
  if (CString(szFile).Find(_T("Aero.msstyles")) >= 0) g_bVistaAeroTheme = 1;
}

int CGlobalFunction::IsVistaAeroTheme() { return g_bVistaAeroTheme; }

// ---- shared values ---------------------------------------------------------------

void CGlobalFunction::SetInternetProfileCount(UINT nCount) { g_nInternetProfileCount = nCount; }
UINT CGlobalFunction::GetInternetProfileCount() { return g_nInternetProfileCount; }

void CGlobalFunction::SetUSIMFieldLimitValue(int nName, int nNumber, int nSecondText, int nEmail, int nGroup) {
  if (nName > 0) g_nUSIMName = nName;
  if (nNumber > 0) g_nUSIMNumber = nNumber;
  g_nUSIMSecondText = nSecondText;
  g_nUSIMEmail = nEmail;
  g_nUSIMGroup = nGroup;
}

void CGlobalFunction::GetUSIMFieldLimitValue(int& nName, int& nNumber, int& nSecondText, int& nEmail, int& nGroup) {
  nName = g_nUSIMName;
  nNumber = g_nUSIMNumber;
  nSecondText = g_nUSIMSecondText;
  nEmail = g_nUSIMEmail;
  nGroup = g_nUSIMGroup;
}

void CGlobalFunction::GetUSIMFieldDefaultLimitValue(int& nName, int& nNumber, int& nSecondText, int& nEmail,
                                                    int& nGroup) {
  nName = 14;
  nNumber = 40;
  nSecondText = 40;
  nEmail = 40;
  nGroup = 15;
}

void CGlobalFunction::SetFreeCountForUSIMMoveCopy(int nCount) { g_nFreeCountForUSIMMoveCopy = nCount; }
int CGlobalFunction::GetFreeCountForUSIMMoveCopy() { return g_nFreeCountForUSIMMoveCopy; }
void CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(int bLoaded) { g_bSendMessageDialogLoaded = bLoaded; }
int CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot() { return g_bSendMessageDialogLoaded; }
void CGlobalFunction::SetDriverType(int nType) { g_nDriverType = nType; }
int CGlobalFunction::IsWin7Driver() { return g_nDriverType == 7; }
void CGlobalFunction::SetOriginalNetworkModeIndex(int nIndex) { g_nOriginalNetworkModeIndex = nIndex; }
int CGlobalFunction::GetOriginalNetworkModeIndex() { return g_nOriginalNetworkModeIndex; }
void CGlobalFunction::SetEmailSupport(int bSupport) { g_bEmailSupport = bSupport; }
int CGlobalFunction::GetEmailSupport() { return g_bEmailSupport; }
void CGlobalFunction::SetCPMS(int nStorage) { g_nCPMS = nStorage; }
int CGlobalFunction::GetCPMS() { return g_nCPMS; }
void CGlobalFunction::SetSelectNetworkByCops4(int bCops4) { g_bSelectNetworkByCops4 = bCops4; }
int CGlobalFunction::IsSelectNetworkByCops4() { return g_bSelectNetworkByCops4; }
