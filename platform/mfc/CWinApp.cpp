/*
 * Keeps the one current application object and stores its settings under HKEY_CURRENT_USER.
 * SetRegistryKey must come first, as it sets the two names from which GetAppRegistryKey builds the
 * path; without them reads return their defaults and writes return FALSE. Each read or write opens
 * the section key through GetSectionKey, uses it and closes it again, so no registry handle is
 * held between calls. The name strings are malloc copies owned by the object.
 */
#include <afx.h>
#include <mfc/CWinApp.h>

#include <tav/roots.h>

#include <cstdlib>
#include <cstring>

namespace {

CWinApp* g_app = nullptr;

LPTSTR Dup(LPCTSTR s) {
  if (!s) return nullptr;
  size_t n = std::char_traits<char16_t>::length(s) + 1;
  auto* p = static_cast<LPTSTR>(std::malloc(n * sizeof(char16_t)));
  if (p) std::memcpy(p, s, n * sizeof(char16_t));
  return p;
}

// The old block is freed before value is copied, so value must not point into member's own string.
// member must be null or come from malloc.
void Replace(LPCTSTR& member, LPCTSTR value) {
  std::free(const_cast<LPTSTR>(member));
  member = Dup(value);
}

// The title string of the resources, else the program's file name without extension.
CString DefaultAppName() {
  CString title;
  if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) return title;
  std::u16string w = tav::ToWindowsPath(tav::ExecutablePath().stem());
  return CString(w.c_str());
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
  if (appName) m_pszAppName = Dup(appName);
  g_app = this;
}

CWinApp::~CWinApp() {
  std::free(const_cast<LPTSTR>(m_pszAppName));
  std::free(const_cast<LPTSTR>(m_pszRegistryKey));
  std::free(const_cast<LPTSTR>(m_pszProfileName));
  // Cleared only if still current, so destroying an older object does not unregister a newer one.
  if (g_app == this) g_app = nullptr;
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  Replace(m_pszRegistryKey, key);
  // The application name must be settled before the next step, which copies it as the profile
  // name.
  if (!m_pszAppName) {
    CString name = DefaultAppName();
    Replace(m_pszAppName, name.GetString());
  }
  Replace(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT keyStringId) {
  CString key;
  key.LoadString(keyStringId);
  SetRegistryKey(key.GetString());
}

// Opens software, then the registry key, then the profile name below it, creating what is missing.
// The caller closes the result, which is null if a step fails.
HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  HKEY software = nullptr, vendor = nullptr, app = nullptr;
  DWORD disp;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, u"software", 0, KEY_WRITE | KEY_READ, &software) != ERROR_SUCCESS &&
      RegCreateKeyEx(HKEY_CURRENT_USER, u"software", 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr, &software,
                     &disp) != ERROR_SUCCESS)
    return nullptr;
  if (RegCreateKeyEx(software, m_pszRegistryKey, 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr, &vendor, &disp) ==
      ERROR_SUCCESS) {
    RegCreateKeyEx(vendor, m_pszProfileName, 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr, &app, &disp);
    RegCloseKey(vendor);
  }
  RegCloseKey(software);
  return app;
}

// Creates the section if it is missing, even for a read. The caller must close the returned key.
HKEY CWinApp::GetSectionKey(LPCTSTR section) {
  if (!section) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY key = nullptr;
  DWORD disp;
  RegCreateKeyEx(app, section, 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr, &key, &disp);
  RegCloseKey(app);
  return key;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  HKEY key = GetSectionKey(section);
  if (!key) return UINT(defaultValue);
  DWORD value = 0, type = 0, size = sizeof value;
  LONG rc = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // A value of another type or size counts as missing, so a number stored as text yields the
  // default.
  if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return UINT(defaultValue);
  return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  DWORD v = DWORD(value);
  LONG rc = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  CString fallback(defaultValue ? defaultValue : u"");
  HKEY key = GetSectionKey(section);
  if (!key) return fallback;
  DWORD type = 0, size = 0;
  // The first query fetches only type and size, to size the buffer for the second.
  LONG rc = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
  CString result = fallback;
  if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // One extra zero ends a value stored without a terminator: 6 bytes give room for 4 characters.
    // If the value has grown since the first query, the second fails and the default stands.
    std::u16string buf(size / sizeof(char16_t) + 1, u'\0');
    if (RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) == ERROR_SUCCESS)
      result = CString(buf.c_str());  // ends at the first zero
  }
  RegCloseKey(key);
  return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  if (!section) return FALSE;
  // A null entry deletes the whole section, and further down a null value deletes just the entry.
  if (!entry) {
    HKEY app = GetAppRegistryKey();
    if (!app) return FALSE;
    LONG rc = RegDeleteKey(app, section);
    RegCloseKey(app);
    return rc == ERROR_SUCCESS;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LONG rc;
  if (!value) {
    rc = RegDeleteValue(key, entry);
  } else {
    // The size is in bytes and includes the terminator: "abc" takes 8.
    DWORD bytes = DWORD((std::char_traits<char16_t>::length(value) + 1) * sizeof(char16_t));
    rc = RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

CWinApp* AfxGetApp() { return g_app; }

LPCTSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }
