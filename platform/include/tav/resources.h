// Platform side of modules, resource packs and the user-interface language,
// for the other areas and for tests.
#pragma once

#include "../win/types.h"

#include <filesystem>

namespace tav {

// The handle that stands for the program itself (GetModuleHandle(NULL)).
TAVAPI HMODULE ProgramModule();
// True for the handle of a loaded resource pack.
TAVAPI bool IsPackModule(HMODULE module);
// The file of a module loaded with LoadLibrary (pack or shared library);
// empty for any other handle. GetModuleFileName answers from it.
TAVAPI std::filesystem::path LoadedModulePath(HMODULE module);

// An icon (cursor: true) of a module's RT_GROUP_ICON (RT_GROUP_CURSOR)
// resource, the image nearest cx by cy (0: 32 by 32); null when missing.
// LoadIcon and LoadCursor of a module come here.
TAVAPI HICON LoadIconResource(HINSTANCE instance, LPCWSTR name, bool cursor, int cx, int cy);

// The user-interface languages. By default both come from the locale
// (LC_ALL, else LC_MESSAGES, else LANG; "C", "POSIX" or none give
// English (United States)). Tests set them; 0 goes back to the locale.
TAVAPI void SetSystemLanguage(LANGID language);
TAVAPI void SetUserUILanguage(LANGID language);
// The Windows language identifier of a locale name such as "de_DE.UTF-8",
// "pt_BR", "zh_TW" or "el"; English (United States) for "C", "POSIX" or an
// unknown name.
TAVAPI LANGID LanguageFromLocaleName(const char* locale);

}  // namespace tav
