// Language and texts: the chosen language library, texts and menus by id,
// detection of the user-interface language, display names and help files.
#include "GlobalFunction.h"

#include <afxwin.h>
#include <htmlhelp.h>

namespace {

// Written once at start by the main program, then only read (no lock).
CString g_languagePath;
// English with an empty path is the state until LoadLanguageResources succeeds with Resource.dll;
// texts then come from the default resources.
_LANGUAGE_ID_FOR_RESOURCE g_languageId = LANGUAGE_ID_ENGLISH;

// One row per language, found by using the id as the array index, so a row may not be moved or
// inserted without changing the enumeration too.
struct Language {
  LPCTSTR library;   // in the language folder; null: the default resources
  LPCTSTR helpFile;  // below the program folder
  UINT nameId;       // display name (string id)
};

// By _LANGUAGE_ID_FOR_RESOURCE.
const Language kLanguages[] = {
    {nullptr, _T("HelpFiles\\English.chm"), 328},
    {_T("LexipackGerman.dll"), _T("HelpFiles\\German.chm"), 330},
    {_T("LexipackFrench.dll"), _T("HelpFiles\\French.chm"), 331},
    {_T("LexipackSpanish.dll"), _T("HelpFiles\\Spanish.chm"), 332},
    {_T("LexipackItalian.dll"), _T("HelpFiles\\Italian.chm"), 333},
    {_T("LexipackDutch.dll"), _T("HelpFiles\\Dutch.chm"), 334},
    {_T("LexipackSwedish.dll"), _T("HelpFiles\\Swedish.chm"), 335},
    {_T("LexipackDanish.dll"), _T("HelpFiles\\Danish.chm"), 336},
    {_T("LexipackPortuguese.dll"), _T("HelpFiles\\Portuguese.chm"), 337},
    {_T("LexipackFinnish.dll"), _T("HelpFiles\\Finnish.chm"), 338},
    {_T("LexipackNorwegian.dll"), _T("HelpFiles\\Norwegian.chm"), 339},
    {_T("LexipackTurkish.dll"), _T("HelpFiles\\Turkish.chm"), 340},
    {_T("LexipackGreek.dll"), _T("HelpFiles\\Greek.chm"), 341},
    {_T("LexipackCzech.dll"), _T("HelpFiles\\Czech.chm"), 342},
    {_T("LexipackHungarian.dll"), _T("HelpFiles\\Hungarian.chm"), 343},
    {_T("LexipackPolish.dll"), _T("HelpFiles\\Polish.chm"), 344},
    {_T("LexipackSlobak.dll"), _T("HelpFiles\\Slovakia.chm"), 345},
    {_T("LexipackCroatian.dll"), _T("HelpFiles\\Croatian.chm"), 346},
    {_T("LexipackLatinSpanish.dll"), _T("HelpFiles\\Spanish.chm"), 332},
    {_T("LexipackLatinPortuguese.dll"), _T("HelpFiles\\Portuguese.chm"), 709},
    {_T("LexipackRussian.dll"), _T("HelpFiles\\Russian.chm"), 753},
    {nullptr, _T("HelpFiles\\Chinese_sim.chm"), 710},
    {nullptr, _T("HelpFiles\\Chinese_trad.chm"), 730},
    {nullptr, _T("HelpFiles\\English.chm"), 329},
};
constexpr int kLanguageCount = static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]);

// The language step 1 of the detection looks at: the system default
// language when its primary language is the user's, else the user's.
LANGID ChosenLanguage() {
  // The two may differ in sublanguage alone. With system 0x0C07 and user 0x0407 both primaries are
  // 7, so 0x0C07 is returned; with user 0x040C the primaries differ and the user's language wins.
  LANGID system = GetSystemDefaultLangID();
  LANGID user = GetUserDefaultUILanguage();
  return PRIMARYLANGID(system) == PRIMARYLANGID(user) ? system : user;
}

// The language library's module when its path is stored and it is loaded.
HMODULE LanguageModule() {
  if (g_languagePath.IsEmpty()) return nullptr;
  // Only looks the module up: it loads nothing and adds no reference, so callers must not free the
  // handle. Null when the library failed to load, which sends callers to the default resources.
  return GetModuleHandleW(g_languagePath.GetString());
}

// The folder of a module in Windows form, without the trailing backslash.
CString ModuleFolder(HMODULE module) {
  TCHAR path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH * 4);
  // A return equal to the buffer size means the path was cut off; an empty folder is returned
  // rather than a wrong one.
  if (n == 0 || n >= MAX_PATH * 4) return CString();
  CString s(path, static_cast<int>(n));
  // "C:\App\Resource.dll" gives "C:\App".
  int slash = s.ReverseFind(_T('\\'));
  return slash >= 0 ? s.Left(slash) : CString();
}

}  // namespace

void CGlobalFunction::SetLanguageResourceModuleFullPathAndID(LPCTSTR lpszPath, _LANGUAGE_ID_FOR_RESOURCE eID) {
  // The id changes on every call, the path only when one is passed; a null path therefore leaves
  // the former library in use under the new id.
  g_languageId = eID;
  if (lpszPath && !IS_INTRESOURCE(lpszPath)) g_languagePath = lpszPath;
}

CString CGlobalFunction::GetLanguageResourceModuleFullPath() { return g_languagePath; }

_LANGUAGE_ID_FOR_RESOURCE CGlobalFunction::GetLanguageResouceID() { return g_languageId; }

CString CGlobalFunction::GetStringFromResource(UINT nID) {
  CString text;
  // The choice depends on the library being loaded, not on it holding this text; a failed load
  // leaves the text empty.
  if (HMODULE language = LanguageModule()) {
    text.LoadString(language, nID);
  } else {
    text.LoadString(nID);
  }
  return text;
}

HMENU CGlobalFunction::GetMenuFromResource(UINT nID) {
  HMODULE module = LanguageModule();
  if (!module) module = AfxGetResourceHandle();
  return LoadMenuW(module, MAKEINTRESOURCE(nID));
}

_LANGUAGE_ID_FOR_RESOURCE CGlobalFunction::DetectUILanguage() {
  LANGID lang = ChosenLanguage();
  WORD sub = SUBLANGID(lang);
  // Sublanguages matter for Spanish, Portuguese and Chinese only. No case yields
  // LANGUAGE_ID_KOREAN, so that id can only come from the stored setting.
  switch (PRIMARYLANGID(lang)) {
    case 7: return LANGUAGE_ID_GERMAN;
    case 12: return LANGUAGE_ID_FRENCH;
    case 10: return sub == 1 ? LANGUAGE_ID_SPANISH : LANGUAGE_ID_LATIN_SPANISH;
    case 16: return LANGUAGE_ID_ITALIAN;
    case 19: return LANGUAGE_ID_DUTCH;
    case 29: return LANGUAGE_ID_SWEDISH;
    case 6: return LANGUAGE_ID_DANISH;
    // Here sublanguage 1 is the Latin American variant, the reverse of Spanish: 0x0416 gives
    // LATIN_PORTUGUESE and 0x0816 gives PORTUGUESE.
    case 22: return sub == 1 ? LANGUAGE_ID_LATIN_PORTUGUESE : LANGUAGE_ID_PORTUGUESE;
    case 11: return LANGUAGE_ID_FINNISH;
    case 20: return LANGUAGE_ID_NORWEGIAN;
    case 31: return LANGUAGE_ID_TURKISH;
    case 8: return LANGUAGE_ID_GREEK;
    case 5: return LANGUAGE_ID_CZECH;
    case 14: return LANGUAGE_ID_HUNGARIAN;
    case 21: return LANGUAGE_ID_POLISH;
    case 27: return LANGUAGE_ID_SLOVAK;
    case 26: return LANGUAGE_ID_CROATIAN;
    case 25: return LANGUAGE_ID_RUSSIAN;
    case 4: return sub == 2 ? LANGUAGE_ID_CHINESE_SIMPLIFIED : LANGUAGE_ID_CHINESE_TRADITIONAL;
    default: return LANGUAGE_ID_ENGLISH;
  }
}

int CGlobalFunction::DetectUILanguage(WORD wPrimaryLanguage) {
  return PRIMARYLANGID(ChosenLanguage()) == wPrimaryLanguage ? 1 : 0;
}

CString CGlobalFunction::GetLanguageResouceString() {
  int id = g_languageId;
  // An id outside the table falls back to 328, the name in the English row.
  if (id < 0 || id >= kLanguageCount) return GetStringFromResource(328);
  CString name = GetStringFromResource(kLanguages[id].nameId);
  // This row shares name 332 with Spanish, so the suffix is what tells the two apart; Latin
  // Portuguese has a name of its own, 709.
  if (id == LANGUAGE_ID_LATIN_SPANISH) {
    CString latin;
    latin.Format(_T("%s latinoamericano"), name.GetString());
    return latin;
  }
  return name;
}

CString CGlobalFunction::GetOSLanguage() {
  LANGID lang = ChosenLanguage();
  CString s;
  // The first two numbers are the raw Windows ids, the last two are taken from the chosen one:
  // 0x0407 in both places prints 1031, 1031, 7 and 1.
  s.Format(_T("sysLocaleId = %d, sysLanguageId = %d, primaryLangId = %d, subLangId=%d"),
           static_cast<int>(GetSystemDefaultLangID()), static_cast<int>(GetUserDefaultUILanguage()),
           static_cast<int>(PRIMARYLANGID(lang)), static_cast<int>(SUBLANGID(lang)));
  return s;
}

HWND CGlobalFunction::HtmlHelpW(HWND hwndCaller, LPCTSTR pszTopic) {
  // A null module means the running program, so help files are looked for below the program
  // folder, not beside Resource.dll.
  CString path = ModuleFolder(nullptr) + _T("\\");
  if (LPCTSTR help = GetLanguageHelpFileName(g_languageId)) path += help;
  // The leading :: selects the HTML Help function; the bare name would find this member.
  HWND viewer = ::HtmlHelpW(hwndCaller, path.GetString(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(pszTopic));
  if (!viewer)
    DebugAndLogPrint(_T("[CM][WARNING] Help not shown (no help file or viewer): %s"), path.GetString());
  return viewer;
}

LPCTSTR CGlobalFunction::GetLanguageLibraryName(int nID) {
  // Null has two meanings here: an id outside the table, or a language whose texts are in the
  // default resources.
  return nID >= 0 && nID < kLanguageCount ? kLanguages[nID].library : nullptr;
}

LPCTSTR CGlobalFunction::GetLanguageHelpFileName(int nID) {
  return nID >= 0 && nID < kLanguageCount ? kLanguages[nID].helpFile : nullptr;
}

// Resource.dll comes first because it is the fallback for all texts; then the id is chosen, its
// library loaded, and the final id saved and published. Neither library is freed, since later
// lookups need them loaded.
int CGlobalFunction::LoadLanguageResources(CString* pMessage) {
  if (pMessage) pMessage->Empty();
  HMODULE resource = LoadLibraryW(_T("Resource.dll"));
  if (!resource) {
    if (pMessage) *pMessage = _T("Load Failed ResourceFile");
    DebugAndLogPrint(_T("[CM][ERROR] Load Failed ResourceFile"));
    // Leaves before the id is read, so the saved setting and the stored path and id stay
    // untouched.
    return 1;
  }
  AfxSetResourceHandle(resource);

  CWinApp* app = AfxGetApp();
  int id = DetectUILanguage();
  // A saved id wins over detection. Without an application object the detected id is used and
  // nothing is saved.
  if (app) id = static_cast<int>(app->GetProfileInt(_T("Language"), _T("LanguageID"), id));

  int result = 0;
  CString path;
  // Ids 1 to 20 are exactly the rows with a library, so the name is never null here. Id 1 gives
  // "language\LexipackGerman.dll" below the folder of Resource.dll.
  if (id >= 1 && id <= 20) {
    path.Format(_T("%s\\language\\%s"), ModuleFolder(resource).GetString(), GetLanguageLibraryName(id));
    // The handle is not kept: LanguageModule finds the module again by this same path.
    if (!LoadLibraryW(path.GetString())) {
      CString message;
      message.Format(_T("Load Failed Language Resource File : %s"), path.GetString());
      if (pMessage) *pMessage = message;
      DebugAndLogPrint(_T("[CM][ERROR] %s"), message.GetString());
      // The id and path are still stored. Texts fall back because the module is not found, the
      // help file still follows the id, and the next start tries the library again.
      result = 2;
    }
  } else if (id != LANGUAGE_ID_KOREAN) {
    // Also catches negative ids and the two Chinese ones: detecting 0x0804 gives
    // LANGUAGE_ID_CHINESE_SIMPLIFIED, which becomes English here although its row names a help
    // file.
    id = LANGUAGE_ID_ENGLISH;
  }
  // Saved after the correction above, so the next start reads a usable id, and a language detected
  // once stays chosen even if Windows changes.
  if (app) app->WriteProfileInt(_T("Language"), _T("LanguageID"), id);
  // The setter copies the text into its own string, so the local path may go out of scope.
  SetLanguageResourceModuleFullPathAndID(id >= 1 && id <= 20 ? path.GetString() : _T(""),
                                         static_cast<_LANGUAGE_ID_FOR_RESOURCE>(id));
  return result;
}
