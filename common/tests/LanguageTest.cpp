// Language and texts: detection, texts and menus by id from the language
// library or Resource.dll, display names, help files, the start-up set-up.
#include "GlobalFunction.h"

#include "support/TestLanguage.h"
#include <TestPrograms.h>
#include <TestRoot.h>
#include <gtest/gtest.h>
#include <afxwin.h>
#include <tav/path.h>
#include <tav/resources.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Checks how a language is chosen and what then follows from it: the texts, menus, display names
// and help file that CGlobalFunction hands out. The chosen id and the path of the language library
// are shared by the whole process, so tests set them first and many put English back at the end.
// Text reads a string through that state, which makes it the usual probe for which library
// answers. The tests build up from detection and the name tables to texts and menus, then the help
// viewer, and end with the complete start-up, which reads the stored setting, loads the libraries
// and writes the id back.
std::u16string Text(UINT id) { return std::u16string(CGlobalFunction::GetStringFromResource(id).GetString()); }

// Sets the system and user languages for one test.
class Languages {
 public:
  Languages(LANGID system, LANGID user) {
    tav::SetSystemLanguage(system);
    tav::SetUserUILanguage(user);
  }
  // Zero drops the override, so that detection follows the environment's locale again; the test
  // that sets LC_ALL depends on this.
  ~Languages() {
    tav::SetSystemLanguage(0);
    tav::SetUserUILanguage(0);
  }
};

TEST(LanguageDetection, SystemAndUserLanguagesMapByTheTable) {
  // A LANGID holds the primary language in its low 10 bits and the sub-language above them: 0x0c0a
  // is primary 0x0a, sub-language 3. If the primary languages differ, the user's value decides; if
  // they agree, the system's does, sub-language included. Hence 0x040a with 0x0c0a gives plain
  // Spanish, though the user's value alone would give the Latin one.
  struct {
    LANGID system, user;
    int id;
  } cases[] = {
      {0x0407, 0x040c, LANGUAGE_ID_FRENCH},   // German system, French user: the user's
      {0x0407, 0x0407, LANGUAGE_ID_GERMAN},
      {0x0807, 0x0407, LANGUAGE_ID_GERMAN},   // same primary language: the system's
      {0x040a, 0x040a, LANGUAGE_ID_SPANISH},  // Spanish, sub-language 1
      {0x0c0a, 0x0c0a, LANGUAGE_ID_LATIN_SPANISH},  // sub-language 3 too
      {0x080a, 0x080a, LANGUAGE_ID_LATIN_SPANISH},
      {0x040a, 0x0c0a, LANGUAGE_ID_SPANISH},  // the system's sub-language counts
      {0x0416, 0x0416, LANGUAGE_ID_LATIN_PORTUGUESE},
      {0x0816, 0x0816, LANGUAGE_ID_PORTUGUESE},
      {0x0804, 0x0804, LANGUAGE_ID_CHINESE_SIMPLIFIED},
      {0x0404, 0x0404, LANGUAGE_ID_CHINESE_TRADITIONAL},
      {0x0c04, 0x0c04, LANGUAGE_ID_CHINESE_TRADITIONAL},
      {0x0412, 0x0412, LANGUAGE_ID_ENGLISH},  // Korean is never detected
      {0x0411, 0x0411, LANGUAGE_ID_ENGLISH},
      {0x0409, 0x0408, LANGUAGE_ID_GREEK},
      {0x0410, 0x0410, LANGUAGE_ID_ITALIAN}, {0x0413, 0x0413, LANGUAGE_ID_DUTCH},
      {0x041d, 0x041d, LANGUAGE_ID_SWEDISH}, {0x0406, 0x0406, LANGUAGE_ID_DANISH},
      {0x040b, 0x040b, LANGUAGE_ID_FINNISH}, {0x0414, 0x0414, LANGUAGE_ID_NORWEGIAN},
      {0x041f, 0x041f, LANGUAGE_ID_TURKISH}, {0x0405, 0x0405, LANGUAGE_ID_CZECH},
      {0x040e, 0x040e, LANGUAGE_ID_HUNGARIAN}, {0x0415, 0x0415, LANGUAGE_ID_POLISH},
      {0x041b, 0x041b, LANGUAGE_ID_SLOVAK}, {0x041a, 0x041a, LANGUAGE_ID_CROATIAN},
      {0x0419, 0x0419, LANGUAGE_ID_RUSSIAN},
  };
  for (auto& c : cases) {
    // Lives for one row only, so each pair of languages is set and cleared before the next.
    Languages l(c.system, c.user);
    EXPECT_EQ(CGlobalFunction::DetectUILanguage(), c.id) << std::hex << c.system << " " << c.user;
  }
}

TEST(LanguageDetection, PrimaryLanguageQueryAndDiagnosticText) {
  Languages l(0x0804, 0x0409);  // different primary languages: the user's
  // The cast picks the overload that takes a primary language and answers 1 or 0. The user's
  // 0x0409 has primary language 9, so 9 matches and the system's 4 does not.
  EXPECT_EQ(CGlobalFunction::DetectUILanguage(static_cast<WORD>(9)), 1);
  EXPECT_EQ(CGlobalFunction::DetectUILanguage(static_cast<WORD>(4)), 0);
  EXPECT_EQ(std::u16string(CGlobalFunction::GetOSLanguage().GetString()),
            u"sysLocaleId = 2052, sysLanguageId = 1033, primaryLangId = 9, subLangId=1");
  // Both values now share primary language 4. This object is destroyed before the first one, and
  // both reset to 0, so nothing is left set.
  Languages chinese(0x0804, 0x0804);
  EXPECT_EQ(CGlobalFunction::DetectUILanguage(static_cast<WORD>(4)), 1);
}

TEST(LanguageDetection, FollowsTheLocaleOfTheEnvironment) {
  // LC_ALL outranks the other locale variables, so the result does not depend on how the test was
  // started.
  setenv("LC_ALL", "el_GR.UTF-8", 1);
  EXPECT_EQ(CGlobalFunction::DetectUILanguage(), LANGUAGE_ID_GREEK);
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  EXPECT_EQ(CGlobalFunction::DetectUILanguage(), LANGUAGE_ID_LATIN_PORTUGUESE);
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(CGlobalFunction::DetectUILanguage(), LANGUAGE_ID_ENGLISH);
  // The environment belongs to the process; a value left here would reach the detection in later
  // tests.
  unsetenv("LC_ALL");
}

TEST(LanguageTable, LibraryAndHelpFileNames) {
  // The index is the language id. The null entries are ids without a language library: 0 for
  // English and 21 to 23.
  const char16_t* libraries[] = {
      nullptr, u"LexipackGerman.dll", u"LexipackFrench.dll", u"LexipackSpanish.dll", u"LexipackItalian.dll",
      u"LexipackDutch.dll", u"LexipackSwedish.dll", u"LexipackDanish.dll", u"LexipackPortuguese.dll",
      u"LexipackFinnish.dll", u"LexipackNorwegian.dll", u"LexipackTurkish.dll", u"LexipackGreek.dll",
      u"LexipackCzech.dll", u"LexipackHungarian.dll", u"LexipackPolish.dll", u"LexipackSlobak.dll",
      u"LexipackCroatian.dll", u"LexipackLatinSpanish.dll", u"LexipackLatinPortuguese.dll",
      u"LexipackRussian.dll", nullptr, nullptr, nullptr};
  for (int id = 0; id <= 23; ++id) {
    LPCTSTR got = CGlobalFunction::GetLanguageLibraryName(id);
    if (!libraries[id])
      EXPECT_EQ(got, nullptr) << id;
    else
      EXPECT_EQ(std::u16string(got ? got : u""), libraries[id]) << id;
  }
  EXPECT_EQ(CGlobalFunction::GetLanguageLibraryName(24), nullptr);
  EXPECT_EQ(CGlobalFunction::GetLanguageLibraryName(-1), nullptr);
  auto help = [](int id) { return std::u16string(CGlobalFunction::GetLanguageHelpFileName(id)); };
  // The Spanish ids 3 and 18 share one help file, and so do the Portuguese ids 8 and 19, though
  // each has a library of its own.
  EXPECT_EQ(help(3), help(18));
  EXPECT_EQ(help(8), help(19));
  EXPECT_EQ(help(16), u"HelpFiles\\Slovakia.chm");
  EXPECT_EQ(help(21), u"HelpFiles\\Chinese_sim.chm");
  EXPECT_EQ(help(22), u"HelpFiles\\Chinese_trad.chm");
  EXPECT_EQ(help(23), u"HelpFiles\\English.chm");
  EXPECT_EQ(CGlobalFunction::GetLanguageHelpFileName(24), nullptr);
}

TEST(LanguageState, PathIsKeptOnlyWhenGiven) {
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"\\x\\language\\LexipackGreek.dll", LANGUAGE_ID_GREEK);
  // A null path changes the id alone and leaves the path of the Greek library. The empty string
  // further down is a given path and clears it.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, LANGUAGE_ID_KOREAN);
  EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_KOREAN);
  EXPECT_EQ(std::u16string(CGlobalFunction::GetLanguageResourceModuleFullPath().GetString()),
            u"\\x\\language\\LexipackGreek.dll");
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_ENGLISH);
  EXPECT_TRUE(CGlobalFunction::GetLanguageResourceModuleFullPath().IsEmpty());
}

TEST(Texts, ComeFromTheLanguageLibraryOrResourceDll) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  EXPECT_EQ(Text(677), u"Me");
  EXPECT_EQ(Text(57344), u"Dashpoint");
  EXPECT_EQ(Text(138), u"DejaVu Sans");
  EXPECT_EQ(Text(1), u"");  // no such id anywhere

  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GERMAN));
  EXPECT_EQ(Text(677), u"Ich");
  EXPECT_EQ(Text(57345), u"Bereit");
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  EXPECT_EQ(Text(677), u"Εγώ");
  EXPECT_EQ(Text(138), u"DejaVu Sans");

  // The stored library is not loaded: the default chain answers.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"\\nowhere\\LexipackGreek.dll", LANGUAGE_ID_GREEK);
  EXPECT_EQ(Text(677), u"Me");
}

TEST(Texts, AnIdMissingFromTheLanguageLibraryIsEmptyWithoutEnglishFallback) {
  std::string program = tavtest::InstallResourcePacks();
  // A language library holding only string 1.
  fs::copy_file(fs::path(tavtest::TestPackDir()) / "Second.dll", fs::path(program) / "language" / "LexipackFrench.dll",
                fs::copy_options::overwrite_existing);
  // The copy has to be in place by now, since this call makes the library the current one.
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_FRENCH));
  EXPECT_EQ(Text(1), u"eins");
  EXPECT_EQ(Text(57344), u"");  // Resource.dll has it, the library does not
  EXPECT_EQ(Text(677), u"");
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
}

TEST(Texts, DisplayNamesOfTheLanguages) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  struct {
    int id;
    // Ids outside the table, here 24 and -3, get the English name.
    const char16_t* name;
  } cases[] = {
      {LANGUAGE_ID_ENGLISH, u"English"}, {LANGUAGE_ID_SPANISH, u"Español"},
      {LANGUAGE_ID_LATIN_SPANISH, u"Español latinoamericano"}, {LANGUAGE_ID_GREEK, u"Ελληνικά"},
      {LANGUAGE_ID_LATIN_PORTUGUESE, u"Português (Brasil)"}, {LANGUAGE_ID_RUSSIAN, u"Русский"},
      {LANGUAGE_ID_CHINESE_SIMPLIFIED, u"简体中文"}, {LANGUAGE_ID_CHINESE_TRADITIONAL, u"繁體中文"},
      {LANGUAGE_ID_KOREAN, u"한국어"}, {24, u"English"}, {-3, u"English"},
  };
  for (auto& c : cases) {
    // The path stays empty, so each name has to come from the id alone, without a language
    // library.
    CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", static_cast<_LANGUAGE_ID_FOR_RESOURCE>(c.id));
    EXPECT_EQ(std::u16string(CGlobalFunction::GetLanguageResouceString().GetString()), c.name) << c.id;
  }
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_ENGLISH);
}

// Every text of Resource.dll is in each shipped language library, non-empty.
TEST(Texts, ShippedLanguageLibrariesHaveEveryEnglishId) {
  std::string program = tavtest::InstallResourcePacks();
  HMODULE english = LoadLibraryW(u"Resource.dll");
  ASSERT_NE(english, nullptr);
  int checked = 0;
  for (const char* lang : {"LexipackGerman.dll", "LexipackGreek.dll"}) {
    std::u16string path = tav::SystemPath((fs::path(program) / "language" / lang).string());
    HMODULE h = LoadLibraryW(path.c_str());
    ASSERT_NE(h, nullptr) << lang;
    for (UINT id = 0; id <= 0xFFFF; ++id) {
      const char16_t* text = nullptr;
      // With a buffer size of 0, LoadStringW stores a pointer to the text in the resource and
      // returns its length, so nothing is copied and no length limit applies. It returns 0 for an
      // id without a text, and the loop can therefore simply try every 16-bit id.
      if (LoadStringW(english, id, reinterpret_cast<LPWSTR>(&text), 0) == 0) continue;
      ++checked;
      EXPECT_GT(LoadStringW(h, id, reinterpret_cast<LPWSTR>(&text), 0), 0) << lang << " lacks " << id;
    }
    FreeLibrary(h);
  }
  // Counted over both libraries; without it the test would pass if the loop had found no English
  // text at all.
  EXPECT_GT(checked, 20);
  FreeLibrary(english);
}

TEST(Menus, ContextMenusHaveTheFixedSubMenusAndIds) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  // Finds the module already loaded under the stored path and takes no reference, so there is no
  // FreeLibrary for it here.
  HMODULE greek = GetModuleHandleW(CGlobalFunction::GetLanguageResourceModuleFullPath().GetString());
  ASSERT_NE(greek, nullptr);
  for (HMODULE h : {AfxGetResourceHandle(), greek}) {
    tav::MenuTemplate m;
    ASSERT_TRUE(tav::LoadMenuTemplate(h, MAKEINTRESOURCE(11236), m));
    ASSERT_EQ(m.items.size(), 9u);
    // Refers into m, so it must not be used once the next menu is loaded into m.
    const auto& inbox = m.items[0].items;
    std::vector<UINT> ids;
    // A submenu is represented by the id of its first entry, which puts all nine positions into
    // one list. The 0 at index 7 is the separator, confirmed below.
    for (const auto& it : inbox) ids.push_back(it.IsPopup() ? it.items[0].id : it.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32789, 32790, 32791, 32793, 32772, 32818, 32794, 0, 32797}));
    EXPECT_TRUE(inbox[7].IsSeparator());
    ASSERT_TRUE(tav::LoadMenuTemplate(h, MAKEINTRESOURCE(11235), m));
    EXPECT_EQ(m.items.size(), 4u);
    ASSERT_TRUE(tav::LoadMenuTemplate(h, MAKEINTRESOURCE(11237), m));
    EXPECT_EQ(m.items.size(), 5u);
    ASSERT_TRUE(tav::LoadMenuTemplate(h, MAKEINTRESOURCE(11239), m));
    ASSERT_EQ(m.items.size(), 2u);
    EXPECT_EQ(m.items[0].items.back().id, 32813u);
    EXPECT_EQ(m.items[1].items[4].items[1].id, 32834u);
  }
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
}

TEST(Menus, MissingMenuGivesNull) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GERMAN));
  // The language library is in place here, so the null comes from the missing id.
  EXPECT_EQ(CGlobalFunction::GetMenuFromResource(4711), nullptr);
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
}

// A viewer script that writes its arguments, one per line, to a file.
class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tavtest::FreshDir("viewer");
    log_ = dir_ + "/args.txt";
    // The script writes to a temporary name and then renames it. Args waits for the final name to
    // appear, so it never reads a half-written list.
    std::ofstream(dir_ + "/kchmviewer") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << log_
                                        << ".tmp'\nmv '" << log_ << ".tmp' '" << log_ << "'\n";
    fs::permissions(dir_ + "/kchmviewer", fs::perms::owner_all);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The script's folder comes first so that it is the viewer found; the system folders remain
    // for the shell and mv.
    setenv("PATH", (dir_ + ":/bin:/usr/bin").c_str(), 1);
    unsetenv("TAV_HELP_VIEWER");
    program_ = fs::path(tavtest::Root()) / "program";
    fs::create_directories(program_ / "HelpFiles");
    // Only the presence of these files matters, as the script prints their names without opening
    // them. There is none for Greek, which the null test relies on.
    for (const char* f : {"English.chm", "Spanish.chm", "Slovakia.chm"})
      std::ofstream(program_ / "HelpFiles" / f) << "ITSF";
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_ENGLISH);
  }
  // The viewer's arguments, once it has run.
  std::vector<std::string> Args() {
    // The viewer runs as a process of its own, so its result may come later. The wait ends after
    // about 5 seconds (500 times 10 ms), and the list is then empty and the comparison fails.
    for (int i = 0; i < 500 && !fs::exists(log_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Removed so that the next call waits for the next run of the viewer instead of reading the
    // old arguments.
    fs::remove(log_);
    return lines;
  }
  std::string dir_, log_, oldPath_;
  fs::path program_;
};

TEST_F(HelpViewer, OpensTheLanguagesFileOnTheTopicOrItsDefaultPage) {
  // Latin Spanish has no help file of its own and opens the Spanish one.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_LATIN_SPANISH);
  EXPECT_NE(CGlobalFunction::HtmlHelpW(nullptr, u"3. Message.htm"), nullptr);
  std::string spanish = (program_ / "HelpFiles" / "Spanish.chm").string();
  EXPECT_EQ(Args(), (std::vector<std::string>{"-showPage", "3. Message.htm", spanish}));

  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_SPANISH);
  // Without a topic the file is the only argument, and the viewer shows its default page.
  EXPECT_NE(CGlobalFunction::HtmlHelpW(nullptr, nullptr), nullptr);
  EXPECT_EQ(Args(), (std::vector<std::string>{spanish}));

  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_SLOVAK);
  // The semicolon and the spaces must reach the viewer inside one argument, which shows that no
  // shell takes the topic apart.
  EXPECT_NE(CGlobalFunction::HtmlHelpW(nullptr, u"4. Phonebook.htm; rm -rf x"), nullptr);
  EXPECT_EQ(Args(), (std::vector<std::string>{"-showPage", "4. Phonebook.htm; rm -rf x",
                                              (program_ / "HelpFiles" / "Slovakia.chm").string()}));
}

TEST_F(HelpViewer, NoFileOrNoViewerGivesNull) {
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_GREEK);  // no Greek.chm
  EXPECT_EQ(CGlobalFunction::HtmlHelpW(nullptr, u"3. Message.htm"), nullptr);
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", static_cast<_LANGUAGE_ID_FOR_RESOURCE>(40));
  EXPECT_EQ(CGlobalFunction::HtmlHelpW(nullptr, nullptr), nullptr);  // the folder is no file
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_ENGLISH);
  // The English file exists, so the null now comes from the viewer that cannot be found. TearDown
  // restores PATH.
  setenv("PATH", tavtest::FreshDir("empty").c_str(), 1);
  EXPECT_EQ(CGlobalFunction::HtmlHelpW(nullptr, nullptr), nullptr);
}

// An application object as the main program makes it.
class TestApp : public CWinApp {
 public:
  // With a registry key set, the profile functions work on the registry instead of an ini file,
  // which is where SetUp deletes the value.
  TestApp() : CWinApp(u"Dashpoint") { SetRegistryKey(u"Tavrino Connection Manager"); }
};

// The main program's set-up at start.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    tavtest::InstallResourcePacks();
    HKEY key = app_.GetSectionKey(u"Language");
    ASSERT_NE(key, nullptr);
    // Each test starts without a stored language. If the value is not there the call just fails,
    // and the result is ignored for that reason.
    RegDeleteValueW(key, u"LanguageID");
    RegCloseKey(key);
  }
  void TearDown() override { tavtest::UseLanguage(LANGUAGE_ID_ENGLISH); }
  // The default of -99 is a value no test stores, so a missing setting cannot pass for a stored
  // one.
  int Stored() { return static_cast<int>(app_.GetProfileInt(u"Language", u"LanguageID", -99)); }
  TestApp app_;
};

TEST_F(StartUp, LoadsTheStoredLanguageLibraryBesideResourceDll) {
  app_.WriteProfileInt(u"Language", u"LanguageID", LANGUAGE_ID_GREEK);
  CString message;
  EXPECT_EQ(CGlobalFunction::LoadLanguageResources(&message), 0);
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_GREEK);
  std::u16string path(CGlobalFunction::GetLanguageResourceModuleFullPath().GetString());
  // Both sides are compared as native paths; canonical also resolves links and fails if the
  // library is not there.
  EXPECT_EQ(fs::path(tav::NativePath(path)),
            fs::canonical(fs::path(tavtest::Root()) / "program" / "language" / "LexipackGreek.dll"));
  EXPECT_EQ(Text(677), u"Εγώ");
  EXPECT_EQ(Stored(), LANGUAGE_ID_GREEK);
  // The language library does not become the resource handle; that stays with Resource.dll.
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(u"Resource.dll"));
}

TEST_F(StartUp, UnknownAndChineseIdsBecomeEnglishKoreanStays) {
  // 21 and 22 are the Chinese ids, which have names and help files of their own but are not
  // accepted as a stored setting. The others lie outside the table. In each case the stored value
  // is replaced by 0 as well.
  for (int stored : {21, 22, 24, 99, -1}) {
    app_.WriteProfileInt(u"Language", u"LanguageID", stored);
    EXPECT_EQ(CGlobalFunction::LoadLanguageResources(), 0) << stored;
    EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_ENGLISH) << stored;
    EXPECT_TRUE(CGlobalFunction::GetLanguageResourceModuleFullPath().IsEmpty());
    EXPECT_EQ(Stored(), 0) << stored;
  }
  app_.WriteProfileInt(u"Language", u"LanguageID", LANGUAGE_ID_KOREAN);
  EXPECT_EQ(CGlobalFunction::LoadLanguageResources(), 0);
  EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_KOREAN);
  EXPECT_EQ(Stored(), LANGUAGE_ID_KOREAN);
  // Korean is kept as the id but has no language library, so its texts are the default ones.
  EXPECT_EQ(Text(677), u"Me");
}

TEST_F(StartUp, WithoutASettingTheDetectedLanguageIsUsedAndWritten) {
  Languages l(0x0407, 0x0407);
  EXPECT_EQ(CGlobalFunction::LoadLanguageResources(), 0);
  EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_GERMAN);
  // The detected id is written back, so the next start finds it as a setting.
  EXPECT_EQ(Stored(), LANGUAGE_ID_GERMAN);
  EXPECT_EQ(Text(57345), u"Bereit");
}

TEST_F(StartUp, AMissingLanguageLibraryLeavesTheEnglishTexts) {
  app_.WriteProfileInt(u"Language", u"LanguageID", LANGUAGE_ID_TURKISH);
  CString message;
  // 2 means that Resource.dll was loaded but the language library was not. The id stays Turkish
  // all the same, while the texts are English.
  EXPECT_EQ(CGlobalFunction::LoadLanguageResources(&message), 2);
  std::u16string m(message.GetString());
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(m.rfind(u"Load Failed Language Resource File : ", 0), 0u) << tav::NativePath(m);
  EXPECT_NE(m.find(u"\\language\\LexipackTurkish.dll"), std::u16string::npos);
  EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_TURKISH);
  EXPECT_EQ(Text(677), u"Me");
}

TEST_F(StartUp, WithoutResourceDllNothingElseIsSetUp) {
  // A known state to compare with: had the set-up gone on after the failure, the stored German id
  // would have replaced English.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", LANGUAGE_ID_ENGLISH);
  app_.WriteProfileInt(u"Language", u"LanguageID", LANGUAGE_ID_GERMAN);
  // Module references are counted, so the loop below frees Resource.dll until it is really
  // unloaded; a copy still in memory would be found without its file.
  AfxSetResourceHandle(nullptr);
  while (HMODULE loaded = GetModuleHandleW(u"Resource.dll")) FreeLibrary(loaded);
  std::string root = tavtest::Root();
  // Points the program at an empty folder, where there is no Resource.dll. The old root is set
  // again right after the call, ahead of the checks, because TearDown needs the installed packs.
  setenv("TAVRINO_ROOT", tavtest::FreshDir("bare").c_str(), 1);
  CString message;
  int result = CGlobalFunction::LoadLanguageResources(&message);
  setenv("TAVRINO_ROOT", root.c_str(), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::u16string(message.GetString()), u"Load Failed ResourceFile");
  EXPECT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_ENGLISH);
}

}  // namespace
