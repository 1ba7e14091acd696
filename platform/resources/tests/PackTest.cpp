// Resource packs: loading as modules, string tables, raw resources, menu and
// dialog templates, the framework's resource chain, the compiler's checks.
#include <gtest/gtest.h>

#include <afx.h>
#include <tav/path.h>
#include <tav/resources.h>

#include "TestRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks resource packs from several sides: modules and their reference counts, strings, raw
// resources, templates, the framework's lookups, the language settings, and the pack compiler run
// as a child process. PackTest holds one loaded pack for each of its tests, while the Modules
// tests load and free packs themselves because the count is what they examine. Tests that change
// the framework's resource handle save it first and put it back at the end, since it outlives the
// test.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

fs::path Fixture(const char* name) { return fs::path(TAV_TEST_PACKS) / name; }

// Returns an empty text when LoadStringW gives 0, so a missing string compares equal to u"". Texts
// longer than 255 units would be cut.
std::u16string Str(HINSTANCE h, UINT id) {
  char16_t buf[256];
  int n = LoadStringW(h, id, buf, 256);
  return std::u16string(buf, n);
}

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::u16string p = U16(Fixture("Fixture.dll").string());
    h_ = LoadLibraryW(p.c_str());
    ASSERT_NE(h_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, hence the test for null.
    if (h_) FreeLibrary(h_);
  }
  HMODULE h_ = nullptr;
};

TEST_F(PackTest, StringsByIdAcrossBlocks) {
  EXPECT_EQ(Str(h_, 1), u"one");
  // String tables are stored in blocks of 16, with block number id / 16 + 1: 15 is the last entry
  // of block 1 and 16 the first of block 2.
  EXPECT_EQ(Str(h_, 15), u"fifteen");
  EXPECT_EQ(Str(h_, 16), u"sixteen");
  EXPECT_EQ(Str(h_, 138), u"DejaVu Sans");
  EXPECT_EQ(Str(h_, 139), u"Hello %s, you have %d \"new\" messages\n");
  EXPECT_EQ(Str(h_, 140), u"Ελληνικά");
  EXPECT_EQ(Str(h_, 57344), u"Dashpoint");
}

TEST_F(PackTest, MissingStringsGiveZeroAndAnEmptyBuffer) {
  // 2 shares a block with 1; 999 has no block at all.
  for (UINT id : {2u, 999u, 65535u}) {
    // The buffer starts filled, so the check of buf[0] proves that the call wrote a terminator
    // even though it returned 0.
    char16_t buf[8] = u"xxxxxxx";
    EXPECT_EQ(LoadStringW(h_, id, buf, 8), 0) << id;
    EXPECT_EQ(buf[0], 0) << id;
  }
  char16_t buf[8];
  EXPECT_EQ(LoadStringW(nullptr, 1, buf, 8), 0);
  // The address of a local buffer serves as a handle that no load ever returned.
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(&buf), 1, buf, 8), 0);
}

TEST_F(PackTest, LoadStringCutsToTheBufferAndLendsThePointerForSizeZero) {
  char16_t small[4];
  // Four units hold three characters and the terminator; the result counts only the characters.
  EXPECT_EQ(LoadStringW(h_, 15, small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"fif");
  const char16_t* text = nullptr;
  // With size 0 the buffer argument is really the address of a pointer, which receives the
  // location of the text inside the pack. The length must come from the result, because text in a
  // string table has no terminator.
  EXPECT_EQ(LoadStringW(h_, 15, reinterpret_cast<LPWSTR>(&text), 0), 7);
  EXPECT_EQ(std::u16string(text, 7), u"fifteen");
  char narrow[32];
  // The narrow text is UTF-8: eight Greek letters of two bytes each give 16.
  EXPECT_EQ(LoadStringA(h_, 140, narrow, sizeof narrow), 16);
  EXPECT_STREQ(narrow, "Ελληνικά");
}

TEST_F(PackTest, RawResourcesByIdTextAndHashName) {
  HRSRC bmp = FindResourceW(h_, MAKEINTRESOURCE(11049), RT_BITMAP);
  ASSERT_NE(bmp, nullptr);
  // The 40-byte info header leaves 4 bytes for the pixel data.
  EXPECT_EQ(SizeofResource(h_, bmp), 44u);  // the file without its 14-byte header
  const BYTE* dib = static_cast<const BYTE*>(LockResource(LoadResource(h_, bmp)));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib[0], 40);  // BITMAPINFOHEADER size

  // Type names match without regard to case, so both spellings must find the same data.
  for (LPCWSTR type : {u"ANIGIF", u"anigif"}) {
    HRSRC gif = FindResourceW(h_, MAKEINTRESOURCE(200), type);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(SizeofResource(h_, gif), 6u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(h_, gif)), "GIF89a", 6), 0);
  }
  // "#200" is the text form of the numeric id 200.
  EXPECT_NE(FindResourceW(h_, u"#200", u"ANIGIF"), nullptr);
  EXPECT_EQ(FindResourceW(h_, MAKEINTRESOURCE(200), RT_BITMAP), nullptr);
  // Id 200 exists only under another type, and bitmaps do exist in the pack, so the error concerns
  // the name and not the type.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResourceW(h_, MAKEINTRESOURCE(201), u"ANIGIF"), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCE(200), u"ANIGIF"), nullptr);
  // A resource of one module is not one of another.
  EXPECT_EQ(LoadResource(nullptr, bmp), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, bmp), 0u);
}

TEST_F(PackTest, MenuTemplateKeepsPopupsSeparatorsIdsAndFlags) {
  tav::MenuTemplate m;
  ASSERT_TRUE(tav::LoadMenuTemplate(h_, MAKEINTRESOURCE(11235), m));
  ASSERT_EQ(m.items.size(), 2u);
  const auto& sys = m.items[0];
  EXPECT_TRUE(sys.IsPopup());
  EXPECT_EQ(sys.text, u"System folder");
  ASSERT_EQ(sys.items.size(), 3u);
  EXPECT_EQ(sys.items[0].id, 32781u);
  EXPECT_EQ(sys.items[0].text, u"&Empty the folder");
  EXPECT_EQ(sys.items[0].flags, 0u);
  EXPECT_TRUE(sys.items[1].IsSeparator());
  ASSERT_TRUE(sys.items[2].IsPopup());
  ASSERT_EQ(sys.items[2].items.size(), 1u);
  EXPECT_EQ(sys.items[2].items[0].id, 32791u);
  EXPECT_EQ(sys.items[2].items[0].text, u"To PC inbox\tCtrl+P");
  // This is the sole item of its popup, so its record carries MF_END to close the level. The
  // comparison holds only because the parser strips that bit from the stored flags.
  EXPECT_EQ(sys.items[2].items[0].flags, static_cast<UINT>(MF_GRAYED | MF_CHECKED));
  ASSERT_EQ(m.items[1].items.size(), 1u);
  EXPECT_EQ(m.items[1].items[0].id, 32787u);

  EXPECT_FALSE(tav::LoadMenuTemplate(h_, MAKEINTRESOURCE(11236), m));
  // The earlier load filled m, so this shows that a failed load clears the result instead of
  // leaving old items.
  EXPECT_TRUE(m.items.empty());
}

TEST_F(PackTest, DialogTemplateKeepsHeaderFontAndControls) {
  tav::DialogTemplate d;
  ASSERT_TRUE(tav::LoadDialogTemplate(h_, MAKEINTRESOURCE(100), d));
  EXPECT_EQ(d.caption, u"Settings");
  EXPECT_EQ(d.style, 0x40u | 0x80u | 0x80000000u | 0x00C00000u);
  EXPECT_EQ(d.exStyle, 0x80u);
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_EQ(d.cx, 200);
  EXPECT_EQ(d.cy, 100);
  EXPECT_EQ(d.pointSize, 9);
  EXPECT_EQ(d.weight, 700);
  EXPECT_EQ(d.italic, 1);
  EXPECT_EQ(d.charset, 1);
  EXPECT_EQ(d.faceName, u"DejaVu Sans");
  ASSERT_EQ(d.controls.size(), 5u);

  // Each wanted style below has these two bits; the rows add what is particular to the control.
  const DWORD child = 0x40000000u | 0x10000000u;
  struct Want {
    const char16_t* cls;
    DWORD id;
    const char16_t* text;
    DWORD style;
    DWORD exStyle;
    SHORT x, y, cx, cy;
  } want[] = {
      {u"Static", 0xFFFFFFFFu, u"Name:", child | 0x20000u, 0, 7, 7, 40, 8},
      {u"Edit", 1001, u"", child | 0x10000u | 0x80u, 0, 50, 7, 100, 12},
      {u"SysListView32", 1002, u"", child | 1u | 0x800000u | 0x10000u, 0x200u, 7, 25, 186, 50},
      {u"Button", 1, u"OK", child | 1u | 0x10000u, 0, 143, 80, 50, 14},
  };
  // The table covers the first four controls. The fifth is checked separately because its text is
  // an id.
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& c = d.controls[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(c.className, want[i].cls);
    // The first id needs all 32 bits: reading it as a WORD would give 0xFFFF instead of
    // 0xFFFFFFFF.
    EXPECT_EQ(c.id, want[i].id);
    // In the record an id starts with 0xFFFF and a text with its length, so an empty text is
    // length 0 and must not turn into an id.
    EXPECT_FALSE(c.text.isId);
    EXPECT_EQ(c.text.name, want[i].text);
    EXPECT_EQ(c.style, want[i].style);
    EXPECT_EQ(c.exStyle, want[i].exStyle);
    EXPECT_EQ(c.x, want[i].x);
    EXPECT_EQ(c.y, want[i].y);
    EXPECT_EQ(c.cx, want[i].cx);
    EXPECT_EQ(c.cy, want[i].cy);
  }
  // A picture static names its bitmap by id.
  EXPECT_EQ(d.controls[4].className, u"Static");
  EXPECT_TRUE(d.controls[4].text.isId);
  EXPECT_EQ(d.controls[4].text.id, 11049);

  // Named templates, case-insensitive; the default dialog style.
  tav::DialogTemplate named;
  // The lower-case name must find the template whatever case it was stored in.
  ASSERT_TRUE(tav::LoadDialogTemplate(h_, u"named", named));
  EXPECT_TRUE(named.controls.empty());
  EXPECT_EQ(named.pointSize, 0);
  EXPECT_EQ(named.style, 0x80000000u | 0x00800000u | 0x00080000u);
}

TEST_F(PackTest, TruncatedTemplatesAreRejected) {
  for (auto [type, id] : {std::pair{RT_MENU, 11235}, std::pair{RT_DIALOG, 100}}) {
    HRSRC r = FindResourceW(h_, MAKEINTRESOURCE(id), type);
    ASSERT_NE(r, nullptr);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(h_, r)));
    DWORD size = SizeofResource(h_, r);
    // Tries each proper prefix, from no bytes up to one byte short of the whole; the full size is
    // left out because it parses.
    for (DWORD n = 0; n < size; ++n) {
      // The copy holds exactly n bytes, so a parser reading past the cut would leave the
      // allocation instead of quietly finding the rest of the resource.
      std::vector<BYTE> cut(data, data + n);
      tav::MenuTemplate m;
      tav::DialogTemplate d;
      // At n = 4 both menu header words are read and the reader is at its end, so no items are
      // expected. At n = 5 one byte is left, too few for the flags of an item, and the parse
      // fails. A dialog has no such early end, because its control count says how many records
      // must follow.
      bool ok = type == RT_MENU ? tav::ParseMenuTemplate(cut.data(), n, m) : tav::ParseDialogTemplate(cut.data(), n, d);
      // An empty menu (the 4-byte header alone) is well formed.
      EXPECT_EQ(ok, type == RT_MENU && n == 4) << id << " cut at " << n;
    }
  }
  tav::MenuTemplate none;
  // The reader treats null data as size 0 whatever size is claimed, so the first read fails
  // without touching the pointer.
  EXPECT_FALSE(tav::ParseMenuTemplate(nullptr, 10, none));
}

TEST(Modules, LoadCountsAndFreeUnloads) {
  std::u16string p = U16(Fixture("Fixture.dll").string());
  HMODULE a = LoadLibraryW(p.c_str());
  HMODULE b = LoadLibraryW(p.c_str());
  ASSERT_NE(a, nullptr);
  // A second load of the same file returns the same handle and raises its count, so two frees are
  // needed.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(tav::IsPackModule(a));
  EXPECT_EQ(tav::LoadedModulePath(a), fs::canonical(Fixture("Fixture.dll")));
  // A loaded module is found by its bare name in any case as well as by its full path.
  EXPECT_EQ(GetModuleHandleW(u"fixture.DLL"), a);
  EXPECT_EQ(GetModuleHandleW(p.c_str()), a);
  EXPECT_EQ(GetModuleHandleW(nullptr), tav::ProgramModule());
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(Str(a, 1), u"one");  // still loaded once
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(GetModuleHandleW(u"Fixture.dll"), nullptr);
  // From here on the handle is only a value to look up; the pack behind it is gone.
  EXPECT_FALSE(tav::IsPackModule(a));
  // A third free has no load to match and must fail with an error rather than succeed again.
  EXPECT_FALSE(FreeLibrary(a));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Modules, BareNamesComeFromTheProgramFolderInAnyCaseAndWindowsPathsWork) {
  fs::path program = fs::path(tavtest::Root()) / "program";
  fs::create_directories(program / "language");
  // Overwriting lets the test run again over files left by an earlier run.
  fs::copy_file(Fixture("Fixture.dll"), program / "Resource.dll", fs::copy_options::overwrite_existing);
  fs::copy_file(Fixture("Second.dll"), program / "language" / "LexipackGerman.dll",
                fs::copy_options::overwrite_existing);

  HMODULE res = LoadLibraryW(u"Resource.dll");
  ASSERT_NE(res, nullptr);
  // The references to res now number two, and the bare-name load after the rename makes three. The
  // three FreeLibrary(res) calls below balance them.
  EXPECT_EQ(LoadLibraryW(u"resource"), res);  // ".dll" added, case ignored
  // A bare name of a loaded module gives it even when the search would not find it.
  fs::rename(program / "Resource.dll", program / "Moved.dll");
  EXPECT_EQ(LoadLibraryW(u"Resource.dll"), res);
  FreeLibrary(res);
  fs::rename(program / "Moved.dll", program / "Resource.dll");
  FreeLibrary(res);
  std::u16string win = U16(program.string());
  for (auto& c : win)
    if (c == u'/') c = u'\\';
  // The file on disk is LexipackGerman.dll, so the lower-case path with backslashes needs both a
  // separator change and a lookup that ignores case.
  win += u"\\language\\lexipackgerman.dll";
  HMODULE de = LoadLibraryW(win.c_str());
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(Str(de, 1), u"eins");
  // Id 1 is "eins" in one pack and "one" in the other, so each handle must read its own data. Two
  // frees have already happened; the third reference keeps res valid.
  EXPECT_EQ(Str(res, 1), u"one");
  FreeLibrary(de);
  FreeLibrary(res);
}

TEST(Modules, OtherNamesOpenRealLibrariesOrFailCleanly) {
  // Clearing the error first ensures that the code checked below was set by this load.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"uxtheme.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"/no/such/folder/Resource.dll"), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);

  HMODULE m = LoadLibraryA("libm.so.6");
  ASSERT_NE(m, nullptr);
  // A real shared library gets a handle too, but it must not be taken for a pack.
  EXPECT_FALSE(tav::IsPackModule(m));
  FARPROC f = GetProcAddress(m, "cos");
  double (*cosine)(double) = nullptr;
  // Copying the bytes avoids a cast between function pointer types; both pointers have the same
  // size.
  std::memcpy(&cosine, &f, sizeof cosine);
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(m, "no_such_function_here"), nullptr);
  EXPECT_TRUE(FreeLibrary(m));

  // Neither a pack nor a shared library; a pack cut short.
  fs::path dir = tavtest::FreshDir("bad");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before it is loaded.
  std::ofstream(dir / "junk.dll") << "not a library";
  std::ifstream good(Fixture("Fixture.dll"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "cut.dll", std::ios::binary) << bytes.substr(0, 40);
  for (const char* name : {"junk.dll", "cut.dll"}) {
    std::u16string p = U16((dir / name).string());
    EXPECT_EQ(LoadLibraryW(p.c_str()), nullptr) << name;
    // Both files exist but cannot be used, so the code is ERROR_BAD_FORMAT and not the
    // ERROR_MOD_NOT_FOUND of a name that leads nowhere.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT)) << name;
  }
}

TEST_F(PackTest, FrameworkChainIsHeadedByTheResourceHandle) {
  HINSTANCE before = AfxGetResourceHandle();
  // String 1 is not found before the pack is set, so finding it later proves that the pack
  // supplied it.
  EXPECT_EQ(AfxFindStringResourceHandle(1), nullptr);
  AfxSetResourceHandle(h_);
  EXPECT_EQ(AfxGetResourceHandle(), h_);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(11049), RT_BITMAP), h_);
  EXPECT_EQ(AfxFindStringResourceHandle(1), h_);
  // Id 2 falls in the same block as id 1 but has no text, so finding the block alone must not
  // count as a match.
  EXPECT_EQ(AfxFindStringResourceHandle(2), nullptr);
  // The handle must go back before TearDown frees the pack, or later lookups would start from an
  // unloaded module.
  AfxSetResourceHandle(before);
}

TEST_F(PackTest, ModuleFileNameOfAPackIsItsWindowsPath) {
  char16_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(h_, buf, MAX_PATH);
  ASSERT_GT(n, 0u);
  // The name comes back in Windows form, so it is converted to a native path before it is compared
  // with the real file.
  EXPECT_EQ(fs::path(tav::NativePath(buf)), fs::canonical(Fixture("Fixture.dll")));
  EXPECT_EQ(std::u16string(buf).find(u'/'), std::u16string::npos);
  EXPECT_GT(GetModuleFileNameW(GetModuleHandleW(nullptr), buf, MAX_PATH), 0u);
  HMODULE gone = LoadLibraryW(U16(Fixture("Second.dll").string()).c_str());
  FreeLibrary(gone);
  // A handle that has been freed gives length 0 instead of the old path.
  EXPECT_EQ(GetModuleFileNameW(gone, buf, MAX_PATH), 0u);
}

TEST_F(PackTest, CStringLoadsFromTheChainOrFromOneModule) {
  HINSTANCE before = AfxGetResourceHandle();
  // The old text shows that a failed load empties the string.
  CString s(u"old");
  EXPECT_FALSE(s.LoadString(1));  // nothing in the chain yet
  EXPECT_TRUE(s.IsEmpty());
  // Naming the module bypasses the chain, which does not contain the pack yet.
  EXPECT_TRUE(s.LoadString(h_, 139));
  EXPECT_EQ(std::u16string(s.GetString()), u"Hello %s, you have %d \"new\" messages\n");
  AfxSetResourceHandle(h_);
  EXPECT_TRUE(s.LoadString(140));
  EXPECT_EQ(std::u16string(s.GetString()), u"Ελληνικά");
  CStringA a;
  EXPECT_TRUE(a.LoadString(140));
  EXPECT_STREQ(a.GetString(), "Ελληνικά");
  EXPECT_FALSE(s.LoadString(2));
  EXPECT_TRUE(s.IsEmpty());
  // The constructor takes an id in place of a text and looks it up in the chain, so this must run
  // before the handle is restored.
  CString byId(MAKEINTRESOURCE(16));
  EXPECT_EQ(std::u16string(byId.GetString()), u"sixteen");
  AfxSetResourceHandle(before);
}

TEST(Locale, LocaleNamesMapToWindowsLanguageIds) {
  // A language id holds the primary language in its low 10 bits and the variant above them: 0x0407
  // and 0x0c07 share primary 0x07 with variants 1 and 3. Encoding and modifier suffixes do not
  // affect the result, and names without a match give 0x0409.
  struct {
    const char* locale;
    LANGID id;
  } cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_AT", 0x0c07}, {"fr_FR.UTF-8", 0x040c}, {"el_GR.UTF-8", 0x0408},
      {"es_ES.UTF-8", 0x0c0a}, {"es_MX", 0x080a}, {"es_AR.UTF-8@euro", 0x2c0a}, {"pt_BR.UTF-8", 0x0416},
      {"pt_PT", 0x0816}, {"zh_CN.UTF-8", 0x0804}, {"zh_TW", 0x0404}, {"zh_HK", 0x0c04},
      {"ko_KR.UTF-8", 0x0412}, {"ru_RU", 0x0419}, {"sk_SK", 0x041b}, {"nb_NO", 0x0414},
      {"tr", 0x041f}, {"en_GB", 0x0809}, {"C", 0x0409}, {"POSIX", 0x0409}, {"", 0x0409},
      {"xx_YY", 0x0409},
  };
  for (auto& c : cases) EXPECT_EQ(tav::LanguageFromLocaleName(c.locale), c.id) << c.locale;
}

TEST(Locale, SystemAndUserLanguagesFollowTheLocaleUnlessSet) {
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides, ahead of LANG.
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "el_GR.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0408);
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0407);
  // Explicit values take precedence over the locale, and the two are set apart: the system
  // language does not change the user's.
  tav::SetSystemLanguage(0x040c);
  tav::SetUserUILanguage(0x0416);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x040c);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x040c);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0416);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0416u);
  // Zero removes an override, so LANG decides again; this also keeps the settings from reaching
  // later tests.
  tav::SetSystemLanguage(0);
  tav::SetUserUILanguage(0);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0407);
  unsetenv("LANG");
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
}

// The compiler refuses sources with faults instead of building a pack with holes.
TEST(Compiler, FaultySourcesAndHolesFailTheBuild) {
  fs::path dir = tavtest::FreshDir("rc");
  // The reference that translations are compared with: the same string ids, conversions and menu
  // command ids must appear in them.
  std::ofstream(dir / "ref.rc") << "STRINGTABLE BEGIN 1 \"one\" 2 \"%d of %s\" END\n"
                                   "5 MENU BEGIN POPUP \"a\" BEGIN MENUITEM \"x\", 100 END END\n";
  struct {
    const char* what;
    const char* source;
    // Cases without a reference test the source on its own; those with one test it as a
    // translation. The order of %d and %s matters because arguments are matched by position.
    bool withReference;
    bool ok;
  } cases[] = {
      {"complete translation", "STRINGTABLE BEGIN 1 \"eins\" 2 \"%d von %s\" END\n"
                               "5 MENU BEGIN POPUP \"A\" BEGIN MENUITEM \"X\", 100 END END\n", true, true},
      {"missing id", "STRINGTABLE BEGIN 1 \"eins\" END 5 MENU BEGIN POPUP \"A\" BEGIN MENUITEM \"X\", 100 END END\n",
       true, false},
      {"swapped conversions", "STRINGTABLE BEGIN 1 \"eins\" 2 \"%s von %d\" END\n"
                              "5 MENU BEGIN POPUP \"A\" BEGIN MENUITEM \"X\", 100 END END\n", true, false},
      {"other command id", "STRINGTABLE BEGIN 1 \"eins\" 2 \"%d von %s\" END\n"
                           "5 MENU BEGIN POPUP \"A\" BEGIN MENUITEM \"X\", 101 END END\n", true, false},
      {"missing menu", "STRINGTABLE BEGIN 1 \"eins\" 2 \"%d von %s\" END\n", true, false},
      {"duplicate id", "STRINGTABLE BEGIN 1 \"a\" 1 \"b\" END\n", false, false},
      {"empty text", "STRINGTABLE BEGIN 1 \"\" END\n", false, false},
      {"unknown symbol", "STRINGTABLE BEGIN IDS_NOTHING \"a\" END\n", false, false},
      {"missing file", "7 BITMAP \"nothing.bmp\"\n", false, false},
      {"unterminated", "STRINGTABLE BEGIN 1 \"a\"\n", false, false},
      {"escapes and defines", "#define IDS_A 3\nSTRINGTABLE BEGIN IDS_A \"a\\tb\\x263A\" IDS_A+1 \"c\" END\n", false,
       true},
  };
  for (auto& c : cases) {
    // Each case overwrites the same source, and the stream is closed before the compiler starts.
    std::ofstream(dir / "t.rc") << c.source;
    // The quotes keep paths with spaces in one piece, and the compiler's messages are discarded
    // because faults are expected.
    std::string cmd = std::string("'") + TAV_PYTHON + "' '" + TAV_RCPACK + "' -o '" + (dir / "t.dll").string() + "' " +
                      (c.withReference ? "--reference '" + (dir / "ref.rc").string() + "' " : std::string()) +
                      "'" + (dir / "t.rc").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()) == 0, c.ok) << c.what;
  }
  // The last case built: its texts are readable.
  std::u16string p = U16((dir / "t.dll").string());
  HMODULE h = LoadLibraryW(p.c_str());
  ASSERT_NE(h, nullptr);
  // This relies on the last row of the table being one that builds. IDS_A is 3, so IDS_A+1 becomes
  // id 4.
  EXPECT_EQ(Str(h, 3), u"a\tb\u263A");
  EXPECT_EQ(Str(h, 4), u"c");
  FreeLibrary(h);
}

}  // namespace
