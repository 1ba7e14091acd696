/*
 * Checks that application settings are stored in the registry under HKEY_CURRENT_USER, in
 * Software, then the registry key name, the profile name and the section. Until SetRegistryKey has
 * been called, reads return the caller's default and writes fail. The tests write through the
 * application object and then look at the result with plain registry calls, so the stored layout
 * and value types are checked as well as the round trip.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

namespace {

// The using-declaration lets the tests call SetRegistryKey from outside the class.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(u"Dashpoint") {}
  using CWinApp::SetRegistryKey;
};

TEST(CWinApp, WithoutRegistryKeyDefaultsAndNoWrites) {
  TestApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(std::u16string(AfxGetAppName()), u"Dashpoint");
  EXPECT_EQ(app.GetAppRegistryKey(), nullptr);
  // The default comes back as an unsigned value, so -1 must be compared as UINT(-1).
  EXPECT_EQ(app.GetProfileInt(u"EnvironmentSettings", u"AutoStart", -1), UINT(-1));
  EXPECT_FALSE(app.WriteProfileInt(u"EnvironmentSettings", u"AutoStart", 1));
  EXPECT_EQ(app.GetProfileString(u"S", u"k", u"dflt"), CString(u"dflt"));
}

TEST(CWinApp, SettingsLiveUnderKeyAndProfile) {
  {
    TestApp app;
    app.SetRegistryKey(u"Tavrino Connection Manager");
    EXPECT_EQ(std::u16string(app.m_pszProfileName), u"Dashpoint");
    EXPECT_TRUE(app.WriteProfileInt(u"EnvironmentSettings", u"AutoStart", 1));
    EXPECT_TRUE(app.WriteProfileString(u"EnvironmentSettings", u"NtwMccMnc", u"26201"));
    EXPECT_EQ(app.GetProfileInt(u"EnvironmentSettings", u"AutoStart", 0), 1u);
    EXPECT_EQ(app.GetProfileString(u"EnvironmentSettings", u"NtwMccMnc"), CString(u"26201"));
  }
  // The object registered itself as the application on construction, and its end takes that back.
  // The settings outlive it.
  EXPECT_EQ(AfxGetApp(), nullptr);
  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Tavrino Connection Manager\\Dashpoint\\EnvironmentSettings", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD v = 0, size = sizeof v, type = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"AutoStart", nullptr, &type, reinterpret_cast<LPBYTE>(&v), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  size = 0;
  RegQueryValueEx(key, u"NtwMccMnc", nullptr, &type, nullptr, &size);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The size is in bytes: five digits and the terminator at two bytes each make 12.
  EXPECT_EQ(size, 12u);  // with its terminating zero
  RegCloseKey(key);
}

// Two entries are written so that deleting one can be seen to spare the other before the whole
// section goes.
TEST(CWinApp, NullValueDeletesEntryNullEntryDeletesSection) {
  TestApp app;
  app.SetRegistryKey(u"Vendor");
  app.WriteProfileString(u"Sec", u"a", u"1");
  app.WriteProfileString(u"Sec", u"b", u"2");
  EXPECT_TRUE(app.WriteProfileString(u"Sec", u"a", nullptr));
  EXPECT_EQ(app.GetProfileString(u"Sec", u"a", u"gone"), CString(u"gone"));
  EXPECT_EQ(app.GetProfileString(u"Sec", u"b"), CString(u"2"));
  EXPECT_TRUE(app.WriteProfileString(u"Sec", nullptr, nullptr));
  HKEY key;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Dashpoint\\Sec", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

}  // namespace
