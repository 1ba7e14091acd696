#include <gtest/gtest.h>
#include <shlobj.h>
#include <tav/roots.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(KnownFolders, PlacesUnderTheRootMadeOnLookup) {
  struct Case {
    int csidl;
    fs::path expected;
  } cases[] = {
      {CSIDL_COMMON_DOCUMENTS, tav::RootDir() / "documents"},
      {CSIDL_PERSONAL, tav::RootDir() / "home" / "Documents"},
      {CSIDL_APPDATA, tav::RootDir() / "home" / "AppData" / "Roaming"},
      {CSIDL_LOCAL_APPDATA, tav::RootDir() / "home" / "AppData" / "Local"},
      {CSIDL_COMMON_APPDATA, tav::RootDir() / "programdata"},
  };
  for (const auto& c : cases) {
    WCHAR path[MAX_PATH] = u"junk";
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, FALSE)) << c.csidl;
    EXPECT_EQ(std::u16string(path), tav::ToWindowsPath(c.expected));
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    WCHAR path2[MAX_PATH];
    EXPECT_EQ(SHGetFolderPath(nullptr, c.csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path2), S_OK);
    EXPECT_EQ(std::u16string(path2), std::u16string(path));
  }
}

TEST(KnownFolders, UnknownValueFailsWithEmptyPath) {
  WCHAR path[MAX_PATH] = u"junk";
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x7f, FALSE));
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x7f, nullptr, 0, path), E_INVALIDARG);
}

TEST(KnownFolders, FolderThatCannotBeMadeFails) {
  std::string saved = tav::RootDir().string();
  fs::path blocker = tav::RootDir() / "blocker";
  FILE* f = fopen(blocker.c_str(), "w");
  ASSERT_TRUE(f);
  fclose(f);
  // A file where the root folder should be.
  setenv("TAVRINO_ROOT", blocker.c_str(), 1);
  WCHAR path[MAX_PATH] = u"junk";
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_COMMON_DOCUMENTS, FALSE));
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, path), E_FAIL);
  setenv("TAVRINO_ROOT", saved.c_str(), 1);
}

}  // namespace
