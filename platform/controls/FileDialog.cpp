// The file dialogs of this platform: a modal dialog with the current folder,
// a list of its folders and of the files that match the chosen type, and a
// name field. Typing a folder (or "..") in the name field and OK opens it;
// a double click on a list entry does the same or chooses the file.
#include "ControlsInternal.h"
#include "tav/dialog.h"
#include "win/commdlg.h"

#include <algorithm>
#include <cwctype>

namespace tav::controls {
namespace {

thread_local DWORD t_lastError = 0;

struct Filter {
  u16 label;
  std::vector<u16> patterns;  // "*.csv" ...
};

struct FileDlg {
  OPENFILENAMEW* ofn = nullptr;
  bool save = false;
  bool folderOnly = false;  // the folder dialog
  u16 folder;               // current folder, without a trailing '\'
  std::vector<Filter> filters;
  int filter = 0;
  u16 result;
};

u16 Trim(const u16& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return s.substr(a, b - a);
}

std::vector<Filter> ParseFilters(LPCWSTR f) {
  std::vector<Filter> out;
  if (!f) return out;
  while (*f) {
    u16 label = f;
    f += label.size() + 1;
    if (!*f) break;
    u16 pat = f;
    f += pat.size() + 1;
    Filter flt{label, {}};
    size_t start = 0;
    while (start <= pat.size()) {
      size_t semi = pat.find(u';', start);
      u16 one = Trim(pat.substr(start, semi == u16::npos ? u16::npos : semi - start));
      if (!one.empty()) flt.patterns.push_back(one);
      if (semi == u16::npos) break;
      start = semi + 1;
    }
    out.push_back(flt);
  }
  return out;
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Wildcard match, case-insensitive as on Windows.
bool Match(const char16_t* p, const char16_t* s) {
  if (!*p) return !*s;
  if (*p == u'*') return Match(p + 1, s) || (*s && Match(p, s + 1));
  if (*s && (*p == u'?' || Lower(*p) == Lower(*s))) return Match(p + 1, s + 1);
  return false;
}

bool IsFolder(const u16& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const u16& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

u16 Join(const u16& folder, const u16& name) {
  if (folder.empty()) return name;
  return folder.back() == u'\\' ? folder + name : folder + u"\\" + name;
}

bool IsAbsolute(const u16& p) { return !p.empty() && (p[0] == u'\\' || p[0] == u'/' || (p.size() > 1 && p[1] == u':')); }

u16 Parent(const u16& folder) {
  size_t k = folder.find_last_of(u'\\');
  if (k == u16::npos || k == 0) return u"\\";
  return folder.substr(0, k);
}

void Fill(HWND dlg, FileDlg* d) {
  SetDlgItemTextW(dlg, IDC_FILEDLG_FOLDER, d->folder.c_str());
  HWND list = GetDlgItem(dlg, IDC_FILEDLG_LIST);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  std::vector<u16> folders, files;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(Join(d->folder, u"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      u16 name = fd.cFileName;
      if (name == u"." || name == u"..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        folders.push_back(u"[" + name + u"]");
      } else if (!d->folderOnly) {
        bool ok = d->filters.empty();
        if (!ok)
          for (auto& p : d->filters[static_cast<size_t>(d->filter)].patterns) ok |= Match(p.c_str(), name.c_str());
        if (ok) files.push_back(name);
      }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"[..]"));
  for (auto& f : folders) SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(f.c_str()));
  for (auto& f : files) SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(f.c_str()));
}

// The default extension, when the name has none (save and open alike).
u16 WithExtension(FileDlg* d, const u16& path) {
  const OPENFILENAMEW* o = d->ofn;
  if (!o || !o->lpstrDefExt || !*o->lpstrDefExt) return path;
  size_t slash = path.find_last_of(u'\\');
  size_t dot = path.find_last_of(u'.');
  if (dot != u16::npos && (slash == u16::npos || dot > slash)) return path;
  return path + u"." + o->lpstrDefExt;
}

// OK with the name field's text: opens a folder or ends with a file.
bool Accept(HWND dlg, FileDlg* d, u16 name) {
  name = Trim(name);
  if (d->folderOnly) {
    u16 path = name.empty() ? d->folder : (IsAbsolute(name) ? name : Join(d->folder, name));
    if (!IsFolder(path)) {
      MessageBoxW(dlg, (path + u"\nThe folder does not exist.").c_str(), u"Browse for Folder", MB_OK | MB_ICONWARNING);
      return false;
    }
    d->result = path;
    return true;
  }
  if (name.empty()) return false;
  if (name == u"..") {
    d->folder = Parent(d->folder);
    Fill(dlg, d);
    SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, u"");
    return false;
  }
  u16 path = IsAbsolute(name) ? name : Join(d->folder, name);
  if (IsFolder(path)) {
    d->folder = path;
    Fill(dlg, d);
    SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, u"");
    return false;
  }
  if (name.find_first_of(u"*?") != u16::npos) {
    // A pattern in the name field filters the list instead.
    d->filters.insert(d->filters.begin() + d->filter, Filter{name, {name}});
    Fill(dlg, d);
    d->filters.erase(d->filters.begin() + d->filter);
    return false;
  }
  DWORD flags = d->ofn->Flags;
  u16 full = WithExtension(d, path);
  if (!Exists(full) && Exists(path)) full = path;
  if (!d->save && (flags & OFN_FILEMUSTEXIST) && !Exists(full)) {
    MessageBoxW(dlg, (full + u"\nFile not found.\nCheck the file name and try again.").c_str(), u"Open",
                MB_OK | MB_ICONWARNING);
    return false;
  }
  u16 dir = Parent(full);
  if ((flags & OFN_PATHMUSTEXIST) && !IsFolder(dir)) {
    MessageBoxW(dlg, (full + u"\nPath does not exist.").c_str(), d->save ? u"Save As" : u"Open", MB_OK | MB_ICONWARNING);
    return false;
  }
  if (d->save && (flags & OFN_OVERWRITEPROMPT) && Exists(full)) {
    if (MessageBoxW(dlg, (full + u" already exists.\nDo you want to replace it?").c_str(), u"Confirm Save As",
                    MB_YESNO | MB_ICONWARNING) != IDYES)
      return false;
  }
  d->result = full;
  return true;
}

INT_PTR CALLBACK FileDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
  auto* d = reinterpret_cast<FileDlg*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<FileDlg*>(l);
      SetWindowLongPtrW(dlg, DWLP_USER, l);
      HWND types = GetDlgItem(dlg, IDC_FILEDLG_TYPES);
      for (auto& f : d->filters) SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.label.c_str()));
      SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(d->filter), 0);
      if (d->ofn && d->ofn->lpstrFile && *d->ofn->lpstrFile) {
        u16 initial = d->ofn->lpstrFile;
        size_t slash = initial.find_last_of(u'\\');
        if (slash != u16::npos && IsFolder(initial.substr(0, slash))) {
          d->folder = initial.substr(0, slash);
          initial = initial.substr(slash + 1);
        }
        SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, initial.c_str());
      }
      Fill(dlg, d);
      SetFocus(GetDlgItem(dlg, IDC_FILEDLG_NAME));
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case IDOK: {
          WCHAR buf[1024] = {};
          GetDlgItemTextW(dlg, IDC_FILEDLG_NAME, buf, 1024);
          if (Accept(dlg, d, buf)) EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case IDC_FILEDLG_TYPES:
          if (HIWORD(w) == CBN_SELCHANGE) {
            d->filter = std::max(0, static_cast<int>(SendDlgItemMessageW(dlg, IDC_FILEDLG_TYPES, CB_GETCURSEL, 0, 0)));
            Fill(dlg, d);
          }
          return TRUE;
        case IDC_FILEDLG_LIST: {
          HWND list = GetDlgItem(dlg, IDC_FILEDLG_LIST);
          int i = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
          if (i < 0) return TRUE;
          WCHAR buf[1024] = {};
          SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
          u16 entry = buf;
          bool folder = entry.size() > 1 && entry.front() == u'[' && entry.back() == u']';
          u16 name = folder ? entry.substr(1, entry.size() - 2) : entry;
          if (HIWORD(w) == LBN_SELCHANGE && !folder) SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, name.c_str());
          if (HIWORD(w) == LBN_DBLCLK && Accept(dlg, d, name)) EndDialog(dlg, IDOK);
          return TRUE;
        }
      }
      break;
  }
  return FALSE;
}

tav::DialogTemplate Template(const u16& title, bool folderOnly) {
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 280;
  t.cy = 190;
  t.caption = title;
  t.pointSize = 8;
  t.faceName = u"MS Shell Dlg";
  auto add = [&](const u16& cls, DWORD id, const u16& text, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    tav::DialogControlTemplate c;
    c.className = cls;
    c.id = id;
    c.text.isId = false;
    c.text.name = text;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    t.controls.push_back(c);
  };
  add(u"Static", static_cast<DWORD>(-1), u"Look in:", SS_LEFT, 7, 9, 40, 8);
  add(u"Static", IDC_FILEDLG_FOLDER, u"", SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX, 50, 9, 223, 8);
  add(u"ListBox", IDC_FILEDLG_LIST, u"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 22, 266, 110);
  add(u"Static", static_cast<DWORD>(-1), folderOnly ? u"&Folder:" : u"File &name:", SS_LEFT, 7, 140, 50, 8);
  add(u"Edit", IDC_FILEDLG_NAME, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 138, 150, 12);
  if (!folderOnly) {
    add(u"Static", static_cast<DWORD>(-1), u"Files of &type:", SS_LEFT, 7, 158, 50, 8);
    add(u"ComboBox", IDC_FILEDLG_TYPES, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 156, 150, 80);
  }
  add(u"Button", IDOK, folderOnly ? u"OK" : u"&Open", BS_DEFPUSHBUTTON | WS_TABSTOP, 218, 137, 55, 14);
  add(u"Button", IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 218, 155, 55, 14);
  return t;
}

INT_PTR Run(HWND owner, const u16& title, FileDlg* d, bool folderOnly) {
  tav::DialogTemplate t = Template(title, folderOnly);
  if (d->save) t.controls[t.controls.size() - 2].text.name = u"&Save";
  HWND dlg = tav::CreateDialogFromTemplate(nullptr, t, owner, FileDlgProc, reinterpret_cast<LPARAM>(d));
  if (!dlg) return -1;
  return tav::RunDialogModal(dlg, owner);
}

u16 StartFolder(LPCWSTR initial) {
  if (initial && *initial && IsFolder(initial)) return initial;
  WCHAR cur[1024] = {};
  GetCurrentDirectoryW(1024, cur);
  return cur;
}

BOOL FileName(LPOPENFILENAMEW ofn, bool save) {
  t_lastError = 0;
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
    t_lastError = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  FileDlg d;
  d.ofn = ofn;
  d.save = save;
  d.filters = ParseFilters(ofn->lpstrFilter);
  d.filter = d.filters.empty() ? 0 : std::clamp(static_cast<int>(ofn->nFilterIndex) - 1, 0, static_cast<int>(d.filters.size()) - 1);
  d.folder = StartFolder(ofn->lpstrInitialDir);
  u16 title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? u"Save As" : u"Open");
  INT_PTR r = Run(ofn->hwndOwner, title, &d, false);
  if (r != IDOK) return FALSE;
  if (d.result.size() + 1 > ofn->nMaxFile) {
    // The size it needs, in the first two characters, as the dialog reports it.
    if (ofn->nMaxFile >= 2) *reinterpret_cast<WORD*>(ofn->lpstrFile) = static_cast<WORD>(d.result.size() + 1);
    t_lastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::copy(d.result.begin(), d.result.end(), ofn->lpstrFile);
  ofn->lpstrFile[d.result.size()] = 0;
  size_t slash = d.result.find_last_of(u'\\');
  ofn->nFileOffset = static_cast<WORD>(slash == u16::npos ? 0 : slash + 1);
  size_t dot = d.result.find_last_of(u'.');
  ofn->nFileExtension = static_cast<WORD>(dot == u16::npos || dot < ofn->nFileOffset ? d.result.size() : dot + 1);
  ofn->nFilterIndex = static_cast<DWORD>(d.filter + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    u16 t = d.result.substr(ofn->nFileOffset);
    size_t n = std::min<size_t>(t.size(), ofn->nMaxFileTitle - 1);
    std::copy_n(t.data(), n, ofn->lpstrFileTitle);
    ofn->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}

}  // namespace
}  // namespace tav::controls

using namespace tav::controls;

struct _ITEMIDLIST {
  std::u16string path;
};

extern "C" {

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return FileName(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return FileName(ofn, true); }
DWORD CommDlgExtendedError() { return t_lastError; }

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi) {
  if (!bi) return nullptr;
  FileDlg d;
  d.folderOnly = true;
  d.folder = StartFolder(nullptr);
  INT_PTR r = Run(bi->hwndOwner, bi->lpszTitle ? bi->lpszTitle : u"Browse for Folder", &d, true);
  if (r != IDOK) return nullptr;
  if (bi->pszDisplayName) {
    u16 name = d.result.substr(d.result.find_last_of(u'\\') == u16::npos ? 0 : d.result.find_last_of(u'\\') + 1);
    size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.data(), n, bi->pszDisplayName);
    bi->pszDisplayName[n] = 0;
  }
  return new ITEMIDLIST{d.result};
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path) {
  if (!pidl || !path) return FALSE;
  size_t n = std::min<size_t>(pidl->path.size(), MAX_PATH - 1);
  std::copy_n(pidl->path.data(), n, path);
  path[n] = 0;
  return TRUE;
}

void ILFree(LPITEMIDLIST pidl) { delete pidl; }

}  // extern "C"
