#include "OLUtil.h"

#include <tav/path.h>

#include "GlobalFunction.h"
#include "PhoneBookItem.h"
#include "RoutelayAdapter.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

CString COLUtil::m_csFolderSep = _T("=>");
CWnd* COLUtil::m_pTarget = nullptr;
COLUtil::LogFunc COLUtil::m_CBLogFunc = nullptr;
COLUtil::IsStopFunc COLUtil::m_CBIsStopFunc = nullptr;
int COLUtil::m_nCntOLToDM = 0;
int COLUtil::m_nCntDMToOL = 0;
int COLUtil::m_nCntOLToDMLog = 0;
int COLUtil::m_nCntConflict = 0;
int COLUtil::m_nTotalCnt = 0;
int COLUtil::m_bAccessDenied = 0;
int COLUtil::m_nFindOutlookIndex = 0;

namespace {

// Rejected e-mail addresses of the folder being read.
int g_nRejectedEMail = 0;

const UINT IDS_UNASSIGNED_GROUP = 219;

CString FromText(const outlook::Text& text) { return CString(text.value.c_str(), (int)text.value.size()); }

// The first n UTF-16 units, one less when the cut would split a surrogate pair.
CString CutChars(const CString& s, int n) {
  if (s.GetLength() <= n) return s;
  if (n > 0) {
    TCHAR last = s[n - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --n;
  }
  return s.Left(n);
}

bool IsDialable(TCHAR c) {
  return (c >= '0' && c <= '9') || c == 'P' || c == 'T' || c == '*' || c == '#' || c == '+';
}

}  // namespace

COLUtil::~COLUtil() {}

// ---- texts ----

void COLUtil::RemoveExtraChar(CString& text, BOOL bRemoveBlank) {
  text.Replace('\r', ' ');
  text.Replace('\n', ' ');
  text.Replace(',', ' ');
  if (bRemoveBlank) text.Remove(' ');
}

LPTSTR COLUtil::RemoveHyphen(LPTSTR text) {
  if (!text) return text;
  TCHAR* out = text;
  for (TCHAR* in = text; *in; ++in)
    if (IsDialable(*in)) *out++ = *in;
  *out = 0;
  return text;
}

int COLUtil::CheckNumber(const CString& text) {
  if (text.IsEmpty()) return 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    TCHAR c = text[i];
    if (!((c >= '0' && c <= '9') || c == 'P' || c == 'T')) return 0;
  }
  return 1;
}

CString COLUtil::GetUserNameW(const outlook::Text& text) {
  CString s = FromText(text);
  s.Remove(',');
  return CutChars(s, 18);
}

CString COLUtil::GetUserNameW(const CString& text) {
  CString s = text;
  s.Remove(',');
  s.Remove(' ');
  return s;
}

CString COLUtil::GetGroupName(const outlook::Text& text) {
  CString s = FromText(text);
  s.Remove(' ');
  int comma = s.Find(',');
  if (comma >= 0) s = s.Left(comma);
  if (s.IsEmpty()) return CGlobalFunction::GetStringFromResource(IDS_UNASSIGNED_GROUP);
  return CutChars(s, 18);
}

CString COLUtil::GetGroupName(const CString& text) {
  CString s = text;
  s.Remove(',');
  s.Remove(' ');
  if (s.IsEmpty()) return CGlobalFunction::GetStringFromResource(IDS_UNASSIGNED_GROUP);
  return s;
}

CString COLUtil::GetNumber(const outlook::Text& text, bool bRemoveHyphen) {
  if (text.empty()) return CString();
  CString s = FromText(text);
  RemoveExtraChar(s, TRUE);
  if (bRemoveHyphen) {
    RemoveHyphen(s.GetBuffer());
    s.ReleaseBuffer();
  }
  return s.Left(32);
}

CString COLUtil::CleanEMail(const CString& text) {
  CString s = text;
  RemoveExtraChar(s, TRUE);
  if (s.GetLength() > 66 || s.Find('@') < 0) return CString();
  return s;
}

CString COLUtil::GetEMail(const outlook::Text& text) {
  CString s = FromText(text);
  RemoveExtraChar(s, TRUE);
  CString clean = CleanEMail(s);
  if (clean.IsEmpty() && !s.IsEmpty()) ++g_nRejectedEMail;
  return clean;
}

CString COLUtil::GetMemo(const outlook::Text& text) {
  CString s = FromText(text);
  RemoveExtraChar(s, FALSE);
  return CutChars(s, 100);
}

CString COLUtil::GetBirthday(DATE date) {
  int month = -1, day = -1;
  // Days since 30 December 1899; negative values count back with a positive
  // time part, so the day is the integer part towards zero.
  if (std::isfinite(date) && date > -657435.0 && date < 2958466.0) {
    long long days = (long long)std::trunc(date) - 2;  // days since 1 January 1900
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    long long z = days - 25567 + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    day = (int)(doy - (153 * mp + 2) / 5 + 1);
    month = (int)(mp < 10 ? mp + 3 : mp - 9);
  }
  CString out;
  out.Format(_T("%d/%d"), month, day);
  return out;
}

int COLUtil::GetRejectedEMailCount() { return g_nRejectedEMail; }
void COLUtil::ResetRejectedEMailCount() { g_nRejectedEMail = 0; }

void COLUtil::CBLog(LPCTSTR text, int percent) {
  if (m_CBLogFunc) m_CBLogFunc(text, percent);
}

int COLUtil::IsStop() { return m_CBIsStopFunc ? m_CBIsStopFunc() : 0; }

void COLUtil::LogMove(UINT textId, int number) {
  if (m_nTotalCnt == 0) return;
  CString line = _T("\r\n") + CGlobalFunction::GetStringFromResource(textId);
  line.AppendFormat(_T("(%02d%s)"), number, (LPCTSTR)CGlobalFunction::GetStringFromResource(612));
  CBLog(line, number * 100 / m_nTotalCnt);
}

// ---- folders and contacts ----

std::shared_ptr<outlook::Folder> COLUtil::GetFolder(const CString& name, outlook::Folders& folders) {
  try {
    long count = folders.Count();
    for (long i = 1; i <= count; ++i) {
      std::shared_ptr<outlook::Folder> f = folders.Item(i);
      if (f && f->Name().value == name.str()) return f;
    }
  } catch (const outlook::Error&) {
  }
  return nullptr;
}

std::shared_ptr<outlook::Folder> COLUtil::GetFolder(const CString& path, outlook::NameSpace& ns) {
  try {
    std::shared_ptr<outlook::Folders> current = ns.Folders();
    CString rest = path;
    for (int sep; (sep = rest.Find(m_csFolderSep)) >= 0;) {
      std::shared_ptr<outlook::Folder> f = GetFolder(rest.Left(sep), *current);
      if (!f) return nullptr;
      current = f->Folders();
      rest = rest.Mid(sep + m_csFolderSep.GetLength());
    }
    return GetFolder(rest, *current);
  } catch (const outlook::Error&) {
    return nullptr;
  }
}

bool COLUtil::IsValidFolderName(const CString& path) {
  std::string why;
  std::shared_ptr<outlook::Application> app = outlook::Application::Create(&why);
  if (!app) {
    AfxMessageBox(_T("Unable to instantiate Outlook"), MB_ICONERROR);
    return false;
  }
  try {
    std::shared_ptr<outlook::NameSpace> ns = app->GetNamespace(u"MAPI");
    ns->Logon();
    return GetFolder(path, *ns) != nullptr;
  } catch (const outlook::Error&) {
    return false;
  }
}

int COLUtil::OlToDMContactSync(const CString& name, CString& group, outlook::ContactItem& contact, CPhoneBookItem& item) {
  try {
    item.SetName(CutChars(name, 18));
    if (group.IsEmpty()) group = CGlobalFunction::GetStringFromResource(IDS_UNASSIGNED_GROUP);
    item.SetGroupIndex(-2);
    item.SetStoragePosition(STORAGE_POSITION_PC);
    item.SetCellPhoneNumber(GetNumber(contact.MobileTelephoneNumber(), true));
    item.SetHomeNumber(GetNumber(contact.HomeTelephoneNumber(), true));
    item.SetOfficeNumber(GetNumber(contact.BusinessTelephoneNumber(), true));
    item.SetETCNumber(GetNumber(contact.OtherTelephoneNumber(), true));
    item.SetFaxNumber(GetNumber(contact.BusinessFaxNumber(), true));
    item.SetEmail(GetEMail(contact.Email1Address()));
    item.SetMemo(GetMemo(contact.Body()));
    return 1;
  } catch (const outlook::Error&) {
    return 0;
  }
}

int COLUtil::DMToOLContactSync(const CString& name, const CString& group, const CPhoneBookItem& item,
                               outlook::ContactItem* contact) {
  if (!contact) return 0;
  LogMove(615, m_nCntDMToOL);
  auto noHyphen = [](LPCTSTR number) {
    CString s(number);
    s.Remove('-');
    return s.str();
  };
  contact->PutFirstName(name.str());
  contact->PutLastName(u"");
  contact->PutFileAs(contact->FirstName().value);
  contact->PutCategories(group.str());
  contact->PutMobileTelephoneNumber(noHyphen(item.GetCellPhoneNumber()));
  contact->PutHomeTelephoneNumber(noHyphen(item.GetHomeNumber()));
  contact->PutBusinessTelephoneNumber(noHyphen(item.GetOfficeNumber()));
  contact->PutBusinessFaxNumber(noHyphen(item.GetFaxNumber()));
  contact->PutOtherTelephoneNumber(noHyphen(item.GetETCNumber()));
  contact->PutEmail1Address(CString(item.GetEmail()).str());
  contact->PutBody(CString(item.GetMemo()).str());
  contact->Save();
  return 1;
}

// ---- the state file ----

namespace {

// The file's lines as they stand (without line ends); false when it cannot
// be read. A file without the byte-order mark is read as UTF-8.
bool LoadLines(const CString& path, std::vector<std::u16string>& lines) {
  std::string native = tav::NativePath(path.str());
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, (size_t)n);
  }
  ::close(fd);
  std::u16string text;
  if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back((char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8)));
  } else {
    text = tav::Utf8ToUtf16(bytes.data(), bytes.size());
  }
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return true;
}

// Writes the whole file beside the old one and renames it over, so a failed
// write leaves the old file as it was. Owner access only.
bool StoreBytes(const CString& path, const std::u16string& text, bool mustNotExist) {
  std::string native = tav::NativePath(path.str());
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back((char)(c & 0xFF));
    bytes.push_back((char)(c >> 8));
  }
  std::string tmp = native + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (size_t)n;
  }
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    if (mustNotExist)
      ok = ::link(tmp.c_str(), native.c_str()) == 0;
    else
      ok = ::rename(tmp.c_str(), native.c_str()) == 0;
  }
  ::unlink(tmp.c_str());
  return ok;
}

// The section name of a "[name]" line (whatever follows "]" ignored), or
// nothing when the line is not a section line.
bool SectionOf(const std::u16string& line, std::u16string& name) {
  size_t i = line.find_first_not_of(u" \t");
  if (i == std::u16string::npos || line[i] != u'[') return false;
  size_t close = line.find(u']', i);
  if (close == std::u16string::npos) return false;
  name = line.substr(i + 1, close - i - 1);
  return true;
}

std::u16string Trimmed(const std::u16string& s) {
  size_t b = s.find_first_not_of(u" \t");
  if (b == std::u16string::npos) return {};
  size_t e = s.find_last_not_of(u" \t");
  return s.substr(b, e - b + 1);
}

bool SameName(const std::u16string& a, LPCTSTR b) { return CString(a.c_str()).CompareNoCase(b) == 0; }

}  // namespace

CString COLUtil::GetStateFilePath() { return CGlobalFunction::GetDataDir(TRUE) + _T("data.ini"); }

BOOL COLUtil::CreateINIFileUTF16_LE(const CString& path) {
  std::string native = tav::NativePath(path.str());
  struct stat st;
  if (::stat(native.c_str(), &st) == 0) return TRUE;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  std::u16string first = u"[CONFIG]";
  first.push_back(u'\0');
  if (StoreBytes(path, first, true)) return TRUE;
  return ::stat(native.c_str(), &st) == 0;  // made by someone else meanwhile
}

CString COLUtil::ReadProfileString(const CString& path, LPCTSTR section, LPCTSTR key, LPCTSTR def) {
  std::vector<std::u16string> lines;
  if (!LoadLines(path, lines)) return def;
  bool in = false;
  for (const std::u16string& line : lines) {
    std::u16string name;
    if (SectionOf(line, name)) {
      in = SameName(name, section);
      continue;
    }
    if (!in) continue;
    size_t eq = line.find(u'=');
    if (eq == std::u16string::npos) continue;
    if (SameName(Trimmed(line.substr(0, eq)), key)) return CString(Trimmed(line.substr(eq + 1)).c_str());
  }
  return def;
}

BOOL COLUtil::WriteProfileString(const CString& path, LPCTSTR section, LPCTSTR key, LPCTSTR value) {
  std::vector<std::u16string> lines;
  LoadLines(path, lines);  // a missing file starts empty
  std::u16string entry = std::u16string(key) + u"=" + std::u16string(value ? value : u"");
  bool in = false, found = false;
  size_t insertAt = std::u16string::npos;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string name;
    if (SectionOf(lines[i], name)) {
      if (in) break;
      in = SameName(name, section);
      if (in) insertAt = i + 1;
      continue;
    }
    if (!in) continue;
    if (!Trimmed(lines[i]).empty()) insertAt = i + 1;
    size_t eq = lines[i].find(u'=');
    if (eq != std::u16string::npos && SameName(Trimmed(lines[i].substr(0, eq)), key)) {
      lines[i] = entry;
      found = true;
      break;
    }
  }
  if (!found) {
    if (insertAt == std::u16string::npos) {
      lines.push_back(u"[" + std::u16string(section) + u"]");
      lines.push_back(entry);
    } else {
      lines.insert(lines.begin() + (std::ptrdiff_t)insertAt, entry);
    }
  }
  std::u16string text;
  for (const std::u16string& l : lines) text += l + u"\r\n";
  return StoreBytes(path, text, false) ? TRUE : FALSE;
}

std::vector<CString> COLUtil::ReadSyncFolders(const CString& path) {
  std::vector<CString> out;
  int count = _ttoi(ReadProfileString(path, _T("CONFIG"), _T("OL_CNT"), _T("0")));
  for (int i = 0; i < count; ++i) {
    CString key;
    key.Format(_T("%s%d"), _T("OL_SYNC"), i);
    out.push_back(ReadProfileString(path, _T("CONFIG"), key, _T("")));
  }
  return out;
}

BOOL COLUtil::WriteSyncFolders(const CString& path, const std::vector<CString>& folders) {
  if (!CreateINIFileUTF16_LE(path)) return FALSE;
  CString count;
  count.Format(_T("%d"), (int)folders.size());
  if (!WriteProfileString(path, _T("CONFIG"), _T("OL_CNT"), count)) return FALSE;
  for (size_t i = 0; i < folders.size(); ++i) {
    CString key;
    key.Format(_T("%s%d"), _T("OL_SYNC"), (int)i);
    if (!WriteProfileString(path, _T("CONFIG"), key, folders[i])) return FALSE;
  }
  return TRUE;
}

// ---- the folder tree ----

const TCHAR* const COLUtil::kFolderPlaceholder = _T("/@/ADD/@/");

HTREEITEM COLUtil::InsertData(CTreeCtrl& tree, HTREEITEM hParent, const CString& text, int nImage) {
  return tree.InsertItem(text, nImage, nImage, hParent, TVI_LAST);
}

namespace {

// One folder item and, when it has subfolders, its placeholder.
void InsertFolderItem(CTreeCtrl& tree, HTREEITEM hParent, outlook::Folder& f) {
  int type = f.DefaultItemType();
  HTREEITEM h = COLUtil::InsertData(tree, hParent, CString(f.Name().value.c_str()), type);
  if (f.Folders()->Count() > 0) COLUtil::InsertData(tree, h, COLUtil::kFolderPlaceholder, type);
}

std::shared_ptr<outlook::NameSpace> LogOn(std::shared_ptr<outlook::Application>& app) {
  app = outlook::Application::Create();
  if (!app) return nullptr;
  std::shared_ptr<outlook::NameSpace> ns = app->GetNamespace(u"MAPI");
  ns->Logon();
  return ns;
}

}  // namespace

void COLUtil::InitFolder(CTreeCtrl& tree, bool bShowError) {
  std::shared_ptr<outlook::Application> app;
  std::shared_ptr<outlook::NameSpace> ns = LogOn(app);
  if (!ns) {
    if (bShowError) AfxMessageBox(_T("Unable to instantiate Outlook"), MB_ICONERROR);
    return;
  }
  tree.DeleteAllItems();
  try {
    std::shared_ptr<outlook::Folders> tops = ns->Folders();
    for (long i = 1; i <= tops->Count(); ++i) InsertFolderItem(tree, TVI_ROOT, *tops->Item(i));
  } catch (const outlook::Error&) {
  }
  ns->Logoff();
}

void COLUtil::SubFolders(CTreeCtrl& tree, const CString& path, HTREEITEM hParent, int nType) {
  std::shared_ptr<outlook::Application> app;
  std::shared_ptr<outlook::NameSpace> ns = LogOn(app);
  if (!ns) {
    CWnd* owner = m_pTarget ? m_pTarget : AfxGetMainWnd();
    RoutelayAdapter::MessageBoxWithTimer(owner, CGlobalFunction::GetStringFromResource(608), nullptr, 48);
    return;
  }
  std::shared_ptr<outlook::Folder> folder = GetFolder(path, *ns);
  try {
    if (folder) {
      std::shared_ptr<outlook::Folders> subs = folder->Folders();
      for (long i = 1; i <= subs->Count(); ++i) {
        std::shared_ptr<outlook::Folder> f = subs->Item(i);
        if (nType != -1 && f->DefaultItemType() != nType) continue;
        InsertFolderItem(tree, hParent, *f);
      }
    }
  } catch (const outlook::Error&) {
  }
  ns->Logoff();
}

void COLUtil::EnumFolders(CTreeCtrl& tree, outlook::Folder& folder, HTREEITEM hParent) {
  std::shared_ptr<outlook::Folders> subs = folder.Folders();
  for (long i = 1; i <= subs->Count(); ++i) {
    std::shared_ptr<outlook::Folder> f = subs->Item(i);
    HTREEITEM h = InsertData(tree, hParent, CString(f->Name().value.c_str()), f->DefaultItemType());
    if (f->Folders()->Count() > 0) EnumFolders(tree, *f, h);
  }
}

CString COLUtil::GetListString(CTreeCtrl& tree) {
  HTREEITEM h = tree.GetSelectedItem();
  return h ? GetListString(tree, h) : CString();
}

CString COLUtil::GetListString(CTreeCtrl& tree, HTREEITEM hItem) {
  CString path;
  for (HTREEITEM h = hItem; h; h = tree.GetParentItem(h)) path = h == hItem ? tree.GetItemText(h) : tree.GetItemText(h) + m_csFolderSep + path;
  return path;
}
