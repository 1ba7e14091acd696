#include <gtest/gtest.h>
#include <tav/kernel.h>
#include <tav/roots.h>
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(Environment, WindowsSizeContract) {
  ASSERT_TRUE(SetEnvironmentVariable(u"TAV_TEST_VAR", u"Wert \u00e4"));
  WCHAR buf[32];
  EXPECT_EQ(GetEnvironmentVariable(u"TAV_TEST_VAR", buf, 32), 6u);
  EXPECT_EQ(std::u16string(buf), u"Wert \u00e4");
  // Too small: the size needed with its zero.
  EXPECT_EQ(GetEnvironmentVariable(u"TAV_TEST_VAR", buf, 6), 7u);
  EXPECT_EQ(GetEnvironmentVariable(u"TAV_TEST_VAR", nullptr, 0), 7u);
  char narrow[32];
  EXPECT_EQ(GetEnvironmentVariableA("TAV_TEST_VAR", narrow, 32), 7u);  // UTF-8 bytes
  ASSERT_TRUE(SetEnvironmentVariable(u"TAV_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariable(u"TAV_TEST_VAR", buf, 32), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(DebugOutput, HookSeesWideAndNarrowTexts) {
  std::vector<std::u16string> seen;
  TavSetDebugOutputHook([&](const char16_t* t) { seen.emplace_back(t); });
  OutputDebugStringW(u"VX_K5702: hello");
  OutputDebugStringA("gr\xc3\xbc\xc3\x9f");
  OutputDebugStringW(nullptr);
  TavSetDebugOutputHook(nullptr);
  OutputDebugStringW(u"not seen");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], u"VX_K5702: hello");
  EXPECT_EQ(seen[1], u"gr\u00fc\u00df");
}

TEST(Version, DefaultIsXpWorkstationAndTestsCanChangeIt) {
  TavResetWindowsVersion();
  OSVERSIONINFOEX ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionEx(&ex));
  EXPECT_EQ(ex.dwMajorVersion, 5u);
  EXPECT_EQ(ex.dwMinorVersion, 1u);
  EXPECT_EQ(ex.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

  TavSetWindowsVersion(6, 1);
  OSVERSIONINFO basic{};
  basic.dwOSVersionInfoSize = sizeof basic;
  ASSERT_TRUE(GetVersionEx(&basic));
  EXPECT_EQ(basic.dwMajorVersion, 6u);
  EXPECT_EQ(basic.dwMinorVersion, 1u);

  basic.dwOSVersionInfoSize = 3;
  EXPECT_FALSE(GetVersionEx(&basic));

  setenv("TAV_WINDOWS_VERSION", "5.2.3", 1);
  TavResetWindowsVersion();
  ASSERT_TRUE(GetVersionEx(&ex));
  EXPECT_EQ(ex.dwMinorVersion, 2u);
  EXPECT_EQ(ex.wProductType, VER_NT_SERVER);
  unsetenv("TAV_WINDOWS_VERSION");
  TavResetWindowsVersion();
}

TEST(Module, ProgramPathLiesInTheRootsProgramFolder) {
  WCHAR buf[MAX_PATH];
  DWORD n = GetModuleFileName(nullptr, buf, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::u16string path(buf, n);
  std::u16string expected = tav::ToWindowsPath(tav::RootDir() / "program" / "platform_kernel_KernelMiscTest");
  EXPECT_EQ(path, expected);
  EXPECT_NE(path.find(u'\\'), std::u16string::npos);
  // A cut name: the buffer size and ERROR_INSUFFICIENT_BUFFER.
  WCHAR small[5];
  EXPECT_EQ(GetModuleFileName(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(small[4], 0);
}

TEST(Roots, EverythingMovesUnderTheRoot) {
  auto root = tav::RootDir();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(tav::ConfigDir(), root / "config");
  EXPECT_EQ(tav::CommonDocumentsDir(), root / "documents");
  EXPECT_EQ(tav::ProgramDir(), root / "program");
  EXPECT_EQ(tav::AppDataDir(), root / "home" / "AppData" / "Roaming");
  EXPECT_EQ(tav::FromWindowsPath(tav::ToWindowsPath(root / "a b" / "c")), root / "a b" / "c");
  EXPECT_EQ(tav::FromWindowsPath(u"/x\\y/z"), std::filesystem::path("/x/y/z"));
}

TEST(Roots, XdgPlacesWithoutARoot) {
  std::string saved = tav::RootDir().string();
  const char* h = getenv("HOME");
  std::string home = h ? h : "";
  unsetenv("TAVRINO_ROOT");
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(tav::ConfigDir(), std::filesystem::path("/cfg/tavrino"));
  EXPECT_EQ(tav::CommonDocumentsDir(), std::filesystem::path("/data/tavrino/Documents"));
  EXPECT_EQ(tav::ProgramDir(), tav::ExecutablePath().parent_path());
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(tav::ConfigDir(), std::filesystem::path("/home/u/.config/tavrino"));
  EXPECT_EQ(tav::CommonDocumentsDir(), std::filesystem::path("/home/u/.local/share/tavrino/Documents"));
  setenv("TAVRINO_ROOT", saved.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

}  // namespace

TEST(Arithmetic, MulDivRoundsHalvesAwayFromZeroAndRefusesOverflow) {
  struct Case {
    int number, numerator, denominator, result;
  } cases[] = {
      {9, 96, 72, 12},  {9, 120, 72, 15},           {5, 1, 2, 3},        {-5, 1, 2, -3},
      {5, -1, 2, -3},   {-5, -1, -2, -3},           {7, 1, 3, 2},        {8, 1, 3, 3},
      {1, 1, 0, -1},    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},            {INT_MAX, 2, 1, -1},
      {INT_MIN, 1, 1, INT_MIN},                     {INT_MIN, -1, 1, -1}, {65536, 65536, 65536, 65536},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}
