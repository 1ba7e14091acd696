// CWinApp: for now only the application's name and its settings in the
// registry (HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>).
//
// Layout, for whoever adds the thread and message-loop side: the settings part
// is the block of members below marked "settings", implemented in
// platform/mfc/CWinApp.cpp; AfxGetApp() returns the object the constructor
// registered. Making CWinApp derive from CWinThread and adding InitInstance,
// Run, ExitInstance and the window members means adding the base and new
// members here and in a file of your own; the settings block needs nothing
// from them. The three name members are heap copies (malloc), as in MFC, so a
// program may free and replace them.
#pragma once

#include "../windows.h"
#include "CString.h"

// The string id of the application's title.
#define AFX_IDS_APP_TITLE 0xE000

class TAVAPI CWinApp {
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // ---- settings ------------------------------------------------------------
  // The application's name: the constructor's argument, else the title string
  // (AFX_IDS_APP_TITLE) of the resources, else the program's file name.
  LPCTSTR m_pszAppName = nullptr;
  // Null until SetRegistryKey; while null the profile functions below return
  // their defaults and write nothing (there is no INI-file fallback).
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;

  // HKCU\Software\<registry key>\<profile name>, created when missing; null
  // without a registry key. The caller closes it.
  HKEY GetAppRegistryKey();
  // The section's key below it, created when missing.
  HKEY GetSectionKey(LPCTSTR section);

  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  // A null value deletes the entry; a null entry deletes the whole section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

 protected:
  // Settings go to the registry under key; the profile name becomes the
  // application's name.
  void SetRegistryKey(LPCTSTR key);
  void SetRegistryKey(UINT keyStringId);
  // (end of settings)
};

TAVAPI CWinApp* AfxGetApp();
TAVAPI LPCTSTR AfxGetAppName();
