// Texts for tests of the system's code (header only: include it from tests
// that link Widgetry). UseLanguage does what the main program does at start:
// Resource.dll from the program folder becomes the resource handle, and the
// language library of the id is loaded and stored with the id.
#pragma once

#include "TestPrograms.h"

#include <GlobalFunction.h>
#include <afxwin.h>

namespace tavtest {

// Installs the packs (once per call) and switches the texts to the language
// id; ids without a library (0, 21 to 23) use Resource.dll's texts. Returns
// false when a pack could not be loaded.
inline bool UseLanguage(_LANGUAGE_ID_FOR_RESOURCE id) {
  InstallResourcePacks();
  HMODULE resource = GetModuleHandleW(u"Resource.dll");
  if (!resource) resource = LoadLibraryW(u"Resource.dll");
  if (!resource) return false;
  AfxSetResourceHandle(resource);
  CString path;
  if (LPCTSTR library = CGlobalFunction::GetLanguageLibraryName(id)) {
    TCHAR folder[1024];
    DWORD n = GetModuleFileNameW(resource, folder, 1024);
    CString file(folder, static_cast<int>(n));
    path.Format(u"%s\\language\\%s", file.Left(file.ReverseFind(u'\\')).GetString(), library);
    if (!GetModuleHandleW(path.GetString()) && !LoadLibraryW(path.GetString())) return false;
  }
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(path.GetString(), id);
  return true;
}

}  // namespace tavtest
