/*
 * Checks the static helpers of CGlobalFunction: settings in the registry, folder paths, file
 * permissions, Windows version classes, theme calls and shared values. A settings test first
 * constructs an app object, because the helpers take their registry path from the current app and
 * not from an argument. It then writes through the helpers and looks at the stored data with plain
 * registry calls, or the other way round. Much of the state belongs to the whole process, so tests
 * that replace a hook, the root folder or the Windows version put it back before they end.
 */
#include "GlobalFunction.h"
#include "SettingsInternal.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/kernel.h>
#include <tav/roots.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Its registry key and app name together make up the path in kProfile, so the three texts must be
// changed together.
class DashpointApp : public CWinApp {
 public:
  DashpointApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

// The same app without SetRegistryKey, so the helpers have no place in the registry to use.
class NoKeyApp : public CWinApp {
 public:
  NoKeyApp() : CWinApp(_T("Dashpoint")) {}
};

const char16_t* kProfile = u"software\\Tavrino Connection Manager\\Dashpoint";

// Opens without creating, so a null result proves that the key is absent. The handle is for
// reading only, and the caller closes it.
HKEY OpenKey(HKEY root, const std::u16string& sub) {
  HKEY h = nullptr;
  return RegOpenKeyEx(root, sub.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS ? h : nullptr;
}

TEST(Settings, WithoutRegistryKeyReadsDefaultAndWritesFail) {
  // Never used by name: its existence alone makes it the current app for the helpers.
  NoKeyApp app;
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("AutoStart"), -1), UINT(-1));
  EXPECT_FALSE(CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoStart"), 1));
  EXPECT_FALSE(CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T("26201")));
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T("x")), CString(_T("x")));
  // The refused writes must not leave a key behind either.
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, kProfile), nullptr);
}

TEST(Settings, ReadingCreatesTheSectionButNotTheValue) {
  DashpointApp app;
  // The default comes back as a UINT, so -1 has to be compared as 0xFFFFFFFF.
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(_T("Perch_Settings"), _T("x"), -1), UINT(-1));
  HKEY h = OpenKey(HKEY_CURRENT_USER, std::u16string(kProfile) + u"\\Perch_Settings");
  ASSERT_NE(h, nullptr);
  DWORD size = 0;
  // Without a data buffer the call only asks whether the value exists.
  EXPECT_EQ(RegQueryValueEx(h, u"x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(h);
}

TEST(Settings, IntsAndTextsRoundTripWithTheirRegistryTypes) {
  DashpointApp app;
  ASSERT_TRUE(CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoStart"), 1));
  // A negative number is stored as its 32-bit pattern: -5 is read back as 4294967291, and the cast
  // to int below makes it -5 again.
  ASSERT_TRUE(CGlobalFunction::MyWriteProfileInt(_T("Perch_Settings"), _T("x"), -5));
  ASSERT_TRUE(CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T("26201")));
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("AutoStart"), 0), 1u);
  EXPECT_EQ(int(CGlobalFunction::MyGetProfileInt(_T("Perch_Settings"), _T("x"), 0)), -5);
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T("")),
            CString(_T("26201")));

  HKEY h = OpenKey(HKEY_CURRENT_USER, std::u16string(kProfile) + u"\\EnvironmentSettings");
  ASSERT_NE(h, nullptr);
  DWORD type = 0, size = 0;
  RegQueryValueEx(h, u"AutoStart", nullptr, &type, nullptr, &size);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  RegQueryValueEx(h, u"NtwMccMnc", nullptr, &type, nullptr, &size);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 12u);  // five characters and the terminating zero

  // Stored data read by the rules: longer than 4 bytes is no integer; a text
  // ends at its first zero or at the end of the data.
  const BYTE eight[8] = {1, 0, 0, 0, 2, 0, 0, 0};
  // OpenKey's handle cannot write, so the section is opened anew with RegCreateKey, which also
  // opens a key that exists.
  RegCloseKey(h);
  RegCreateKey(HKEY_CURRENT_USER, (std::u16string(kProfile) + u"\\EnvironmentSettings").c_str(), &h);
  // The first four bytes alone would read as 1. Getting the default 9 back shows that the value is
  // refused as a whole, not cut short.
  RegSetValueEx(h, u"Long", 0, REG_BINARY, eight, 8);
  const char16_t noZero[] = {u'a', u'b', u'c'};
  // Six bytes with no terminator, so the reader has to end the text by the stored size.
  RegSetValueEx(h, u"NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>(noZero), sizeof noZero);
  const char16_t inner[] = u"ab\0cd";
  // sizeof counts all six characters, the inner and the final zero included, so 12 bytes are
  // stored although the text read back is "ab".
  RegSetValueEx(h, u"Inner", 0, REG_SZ, reinterpret_cast<const BYTE*>(inner), sizeof inner);
  RegCloseKey(h);
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("Long"), 9), 9u);
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("NoZero"), _T("")), CString(_T("abc")));
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("Inner"), _T("")), CString(_T("ab")));
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("Missing"), _T("dflt")),
            CString(_T("dflt")));
}

TEST(Settings, NullTextDeletesValueNullKeyDeletesSection) {
  DashpointApp app;
  CGlobalFunction::MyWriteProfileString(_T("MessageBoxes"), _T("Box1"), _T("1"));
  CGlobalFunction::MyWriteProfileString(_T("MessageBoxes"), _T("Box2"), _T("2"));
  EXPECT_TRUE(CGlobalFunction::MyWriteProfileString(_T("MessageBoxes"), _T("Box1"), nullptr));
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("MessageBoxes"), _T("Box1"), _T("gone")), CString(_T("gone")));
  EXPECT_FALSE(CGlobalFunction::MyWriteProfileString(_T("MessageBoxes"), _T("Box1"), nullptr));  // already gone
  // Box2 is still in the section here, so a section goes together with the values it holds.
  EXPECT_TRUE(CGlobalFunction::MyWriteProfileString(_T("MessageBoxes"), nullptr, nullptr));
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, std::u16string(kProfile) + u"\\MessageBoxes"), nullptr);

  // A section with sub-keys stays.
  HKEY h;
  // Creates Outer and Inner in one call; the sub-key is what keeps Outer from being deleted.
  RegCreateKey(HKEY_CURRENT_USER, (std::u16string(kProfile) + u"\\Outer\\Inner").c_str(), &h);
  RegCloseKey(h);
  EXPECT_FALSE(CGlobalFunction::MyWriteProfileString(_T("Outer"), nullptr, nullptr));
}

TEST(Settings, PathIsWrittenUnderBothRoots) {
  DashpointApp app;
  CString path = CGlobalFunction::GetCommonDocDir(TRUE);
  // The last argument picks the root; without it the value goes under HKEY_CURRENT_USER.
  EXPECT_TRUE(CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("Path"), path, HKEY_LOCAL_MACHINE));
  EXPECT_TRUE(CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("Path"), path));
  HKEY h = OpenKey(HKEY_LOCAL_MACHINE, std::u16string(kProfile) + u"\\EnvironmentSettings");
  ASSERT_NE(h, nullptr);
  RegCloseKey(h);
}

TEST(Folders, DataFolderAndBackslashes) {
  CString doc = CGlobalFunction::GetCommonDocDir(FALSE);
  EXPECT_EQ(doc, CString(tav::ToWindowsPath(tav::RootDir() / "documents").c_str()));
  CString docSlash = CGlobalFunction::GetCommonDocDir(TRUE);
  EXPECT_EQ(docSlash, doc + _T("\\"));
  // The argument decides only about the closing backslash. GetRunDir below takes no such argument
  // and its path ends in one.
  EXPECT_EQ(CGlobalFunction::GetDataDir(FALSE), docSlash + _T("K5702_Data"));
  EXPECT_EQ(CGlobalFunction::GetDataDir(TRUE), docSlash + _T("K5702_Data\\"));
  CString run = CGlobalFunction::GetRunDir();
  EXPECT_EQ(run, CString((tav::ToWindowsPath(tav::RootDir() / "program") + u"\\").c_str()));
  CString run2;
  CGlobalFunction::GetRunDir(run2);
  EXPECT_EQ(run2, run);
}

TEST(Folders, FailedShellLookupGivesEmptyPathsAndIsLogged) {
  // Copied before the variable changes, because RootDir follows that variable.
  std::string saved = tav::RootDir().string();
  // A plain file as the root: no folder can exist below it, so the lookup of the documents folder
  // must fail.
  fs::path blocker = tav::RootDir() / "not-a-folder";
  std::ofstream(blocker) << "x";
  setenv("TAVRINO_ROOT", blocker.c_str(), 1);
  std::vector<std::u16string> lines;
  TavSetDebugOutputHook([&](const char16_t* t) { lines.emplace_back(t); });
  CString doc = CGlobalFunction::GetCommonDocDir(TRUE);
  CString data = CGlobalFunction::GetDataDir(TRUE);
  // The hook holds a reference to the local vector, so it has to go before the test returns. Both
  // the hook and the root are reset before the checks, since ASSERT_EQ can leave the test early.
  TavSetDebugOutputHook(nullptr);
  setenv("TAVRINO_ROOT", saved.c_str(), 1);
  EXPECT_TRUE(doc.IsEmpty());
  EXPECT_TRUE(data.IsEmpty());  // not "\K5702_Data\"
  // Two failed lookups, one line each.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(u"[CM][ERROR]"), std::u16string::npos);
}

// The mask drops the file type bits, so that folders and files compare as plain permissions.
mode_t ModeOf(const fs::path& p) {
  struct stat st;
  stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(FileSecurity, FolderAndItsFilesGoToTheOwnerOnly) {
  fs::path dir = tav::RootDir() / "secure" / "K5702_Data";
  fs::create_directories(dir / "ChattingData");
  std::ofstream(dir / "DashpointLog.txt") << "log";
  std::ofstream(dir / "ChattingData" / "chat.xml") << "<x/>";
  fs::path outside = tav::RootDir() / "secure" / "outside.txt";
  std::ofstream(outside) << "o";
  chmod(outside.c_str(), 0644);
  fs::create_symlink(outside, dir / "link");
  // The modes are set by chmod because the umask would trim those given at creation. Starting from
  // wide open modes makes each later 0700 or 0600 the work of the call under test.
  for (auto p : {dir, dir / "ChattingData"}) chmod(p.c_str(), 0777);
  for (auto p : {dir / "DashpointLog.txt", dir / "ChattingData" / "chat.xml"}) chmod(p.c_str(), 0666);

  std::u16string wdir = tav::ToWindowsPath(dir);
  // One call on the folder covers the whole tree. Folders end with 0700, since they need the
  // execute bit to be entered, and files with 0600.
  EXPECT_EQ(CGlobalFunction::ChangeFileSecurity(wdir.c_str()), 1);
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(ModeOf(dir / "ChattingData"), 0700u);
  EXPECT_EQ(ModeOf(dir / "DashpointLog.txt"), 0600u);
  EXPECT_EQ(ModeOf(dir / "ChattingData" / "chat.xml"), 0600u);
  EXPECT_EQ(ModeOf(outside), 0644u);  // a link is not followed out of the folder

  // The second round names a file directly instead of its folder.
  chmod((dir / "DashpointLog.txt").c_str(), 0644);
  std::u16string wfile = wdir + u"\\DashpointLog.txt";
  EXPECT_EQ(CGlobalFunction::ChangeFileSecurity(wfile.c_str()), 1);
  EXPECT_EQ(ModeOf(dir / "DashpointLog.txt"), 0600u);
  EXPECT_EQ(CGlobalFunction::ChangeFileSecurity((wdir + u"\\missing").c_str()), 0);
  EXPECT_EQ(CGlobalFunction::ChangeFileSecurity(nullptr), 0);
}

// Put in place of the SID allocator to play an allocation that fails.
void* FailingAlloc(size_t) { return nullptr; }

TEST(FileSecurity, AddToAclReportsFailuresInsteadOfEndingTheProcess) {
  CGlobalFunction::AccessList acl;
  EXPECT_EQ(CGlobalFunction::AddToACL(acl, CGlobalFunction::SID_TYPE_CREATOR_OWNER), 1);
  EXPECT_EQ(acl.uMode, 0700u);
  EXPECT_EQ(CGlobalFunction::AddToACL(acl, 999), 0);  // no such account

  // The pointer is shared by the whole process. Only EXPECT checks stand between here and the line
  // that restores it, so a failed check cannot skip the restoring.
  auto saved = settings_internal::g_pfnAllocSid;
  settings_internal::g_pfnAllocSid = FailingAlloc;
  CGlobalFunction::AccessList other;
  EXPECT_EQ(CGlobalFunction::AddToACL(other, CGlobalFunction::SID_TYPE_WORLD), 0);
  // A failed call leaves the list as it was, with no half-made entry.
  EXPECT_EQ(other.nEntries, 0);
  // ChangeFileSecurity fails cleanly too and leaves the file alone.
  fs::path f = tav::RootDir() / "alloc.txt";
  std::ofstream(f) << "x";
  chmod(f.c_str(), 0644);
  EXPECT_EQ(CGlobalFunction::ChangeFileSecurity(tav::ToWindowsPath(f).c_str()), 0);
  EXPECT_EQ(ModeOf(f), 0644u);
  settings_internal::g_pfnAllocSid = saved;

  // The 100-byte list holds the three entries of the original layout; a full list refuses more.
  CGlobalFunction::AccessList full;
  // The list header takes 8 bytes, the entry for everyone 20 and each of the others 24, so 8 + 20
  // + 3 * 24 = 100 fills the list to the last byte. A fifth entry would need 124. The repeated
  // users entry is not merged with the first, which is why the count ends at 4.
  EXPECT_EQ(CGlobalFunction::AddToACL(full, CGlobalFunction::SID_TYPE_WORLD), 1);
  EXPECT_EQ(CGlobalFunction::AddToACL(full, CGlobalFunction::SID_TYPE_ADMINISTRATORS), 1);
  EXPECT_EQ(CGlobalFunction::AddToACL(full, CGlobalFunction::SID_TYPE_USERS), 1);
  EXPECT_EQ(CGlobalFunction::AddToACL(full, CGlobalFunction::SID_TYPE_USERS), 1);  // exactly 100 bytes
  EXPECT_EQ(CGlobalFunction::AddToACL(full, CGlobalFunction::SID_TYPE_USERS), 0);
  EXPECT_EQ(full.nEntries, 4);
  EXPECT_EQ(CGlobalFunction::SetPrivilege(_T("SeSecurityPrivilege"), TRUE), 0);
}

TEST(Version, ClassificationTable) {
  const BYTE ws = VER_NT_WORKSTATION, srv = VER_NT_SERVER;
  // For 5.2 the product and r2 decide: a workstation with r2 0 is XP x64, while a server product
  // or a set r2 gives Server 2003. 6.2 and 6.3 count as Windows 7, but 10.0 is OTHER. The last row
  // shows that 6.1 counts only with platform 2.
  struct Case {
    DWORD platform, major, minor;
    BYTE product;
    int r2;
    OS_VERSION expected;
  } cases[] = {
      {1, 4, 10, ws, 0, OS_VERSION_WIN98_ME},   {1, 4, 90, ws, 0, OS_VERSION_WIN98_ME},
      {1, 4, 0, ws, 0, OS_VERSION_OTHER},       {2, 5, 0, ws, 0, OS_VERSION_WIN2000},
      {2, 5, 1, ws, 0, OS_VERSION_WINXP},       {2, 5, 2, ws, 0, OS_VERSION_WINXP_X64},
      {2, 5, 2, srv, 0, OS_VERSION_SERVER2003}, {2, 5, 2, ws, 1, OS_VERSION_SERVER2003},
      {2, 6, 0, ws, 0, OS_VERSION_VISTA},       {2, 6, 1, ws, 0, OS_VERSION_WIN7},
      {2, 6, 2, ws, 0, OS_VERSION_WIN7},        {2, 6, 3, ws, 0, OS_VERSION_WIN7},
      {2, 10, 0, ws, 0, OS_VERSION_OTHER},      {2, 4, 0, ws, 0, OS_VERSION_OTHER},
      {0, 6, 1, ws, 0, OS_VERSION_OTHER},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGlobalFunction::ClassifyOSVersion(c.platform, c.major, c.minor, c.product, c.r2), c.expected)
        << c.platform << " " << c.major << "." << c.minor;
}

TEST(Version, DefaultIsXpAndTheClassIsCached) {
  TavResetWindowsVersion();
  EXPECT_EQ(CGlobalFunction::GetOSVersion(), OS_VERSION_WINXP);
  // 6.1 would be classed as Windows 7, so the XP answer below can only come from the class kept by
  // the first call. Code that sets a version after that call does not change what GetOSVersion
  // returns.
  TavSetWindowsVersion(6, 1);
  EXPECT_EQ(CGlobalFunction::GetOSVersion(), OS_VERSION_WINXP);
  TavResetWindowsVersion();
}

TEST(Theme, NoThemeLibraryMeansNothingHappens) {
  CGlobalFunction::LoadingUXThemeLibrary();
  CGlobalFunction::SetDefaultThemeing(nullptr);
  // Filled beforehand, so that the check sees the buffer being emptied and not merely left alone.
  TCHAR name[256] = u"junk";
  CGlobalFunction::CheckIsVistaAeroTheme(name);
  EXPECT_EQ(name[0], 0);
  CGlobalFunction::CheckIsVistaAeroTheme(nullptr);
  EXPECT_EQ(CGlobalFunction::IsVistaAeroTheme(), 0);
}

TEST(SharedValues, InitialValuesAndTheirSetters) {
  // These values live as long as the process. The checks hold only while no setter has run before
  // them, and the setters below are not undone.
  EXPECT_EQ(CGlobalFunction::GetCPMS(), -1);
  EXPECT_EQ(CGlobalFunction::GetInternetProfileCount(), 0u);
  EXPECT_EQ(CGlobalFunction::GetEmailSupport(), 1);
  EXPECT_EQ(CGlobalFunction::GetOriginalNetworkModeIndex(), -1);
  EXPECT_EQ(CGlobalFunction::IsWin7Driver(), 0);
  EXPECT_EQ(CGlobalFunction::IsSelectNetworkByCops4(), 0);
  EXPECT_EQ(CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot(), 0);
  EXPECT_EQ(CGlobalFunction::GetFreeCountForUSIMMoveCopy(), 0);
  int n, num, sec, mail, grp;
  CGlobalFunction::GetUSIMFieldLimitValue(n, num, sec, mail, grp);
  EXPECT_EQ((std::vector<int>{n, num, sec, mail, grp}), (std::vector<int>{14, 40, 40, 40, 15}));

  CGlobalFunction::SetUSIMFieldLimitValue(20, 30, 0, 0, 0);
  // Zeros in the first two places keep the stored 20 and 30, while 5, 6 and 7 replace the other
  // three.
  CGlobalFunction::SetUSIMFieldLimitValue(0, 0, 5, 6, 7);  // name and number kept
  CGlobalFunction::GetUSIMFieldLimitValue(n, num, sec, mail, grp);
  EXPECT_EQ((std::vector<int>{n, num, sec, mail, grp}), (std::vector<int>{20, 30, 5, 6, 7}));
  // The defaults are kept apart from the current limits, so the setters above leave them at 14,
  // 40, 40, 40, 15.
  CGlobalFunction::GetUSIMFieldDefaultLimitValue(n, num, sec, mail, grp);
  EXPECT_EQ((std::vector<int>{n, num, sec, mail, grp}), (std::vector<int>{14, 40, 40, 40, 15}));

  CGlobalFunction::SetDriverType(7);
  EXPECT_EQ(CGlobalFunction::IsWin7Driver(), 1);
  CGlobalFunction::SetCPMS(1);
  EXPECT_EQ(CGlobalFunction::GetCPMS(), 1);
  CGlobalFunction::SetInternetProfileCount(12);
  EXPECT_EQ(CGlobalFunction::GetInternetProfileCount(), 12u);
}

}  // namespace
