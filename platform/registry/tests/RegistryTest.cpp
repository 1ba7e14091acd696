/*
 * Runs the registry calls against real hive files in the config folder and checks both their
 * answers and the text left on disk. Forked children stand for other programs: what passes between
 * them and the parent after the fork must go through the hive file. They report by exit code,
 * because a failed expectation inside a child would not reach the parent's test result. The tests
 * share one folder, so those on the user's hive keep to their own keys below Software, and those
 * that replace or lock the HKEY_LOCAL_MACHINE file remove it when they reach their end.
 */
#include <gtest/gtest.h>
#include <ChildProcess.h>
#include <tav/roots.h>
#include <windows.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, so a missing hive shows up as a failed
// search for its text.
std::string HiveText(const char* file) {
  std::ifstream in(tav::ConfigDir() / file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Closes its handle at the end of the scope, also when an ASSERT leaves the test early. It must
// not be copied, or the same handle would be closed twice.
struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h) RegCloseKey(h);
  }
};

// Passes the number's bytes as they lie in memory, which is the form a REG_DWORD has.
LONG SetDword(HKEY k, const char16_t* name, DWORD v) {
  return RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

// The size is in bytes and includes the terminating zero: "abcdef" gives (6 + 1) * 2 = 14.
LONG SetSz(HKEY k, const char16_t* name, const std::u16string& s) {
  return RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                       DWORD((s.size() + 1) * sizeof(char16_t)));
}

// v stays 0 when the query fails, so pass rc wherever a missing value must be told from a stored
// 0.
DWORD GetDword(HKEY k, const char16_t* name, LONG* rc = nullptr) {
  DWORD v = 0, size = sizeof v, type = 0;
  LONG r = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
  if (rc) *rc = r;
  return v;
}

TEST(Registry, CreateReportsNewThenExistingAndIgnoresCase) {
  Key sw, a, b, c;
  // Software is there in a fresh hive, as on Windows.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &sw.h), ERROR_SUCCESS);
  DWORD disp = 0;
  // Only the last two names are new, since Software is already there; the disposition tells about
  // the last one.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"software\\Tavrino Connection Manager\\Dashpoint", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &a.h, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\tavrino connection manager\\DASHPOINT", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &b.h, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  // Written through one handle and read through the other: both spellings must lead to the same
  // key and the same value.
  SetDword(a.h, u"AutoStart", 7);
  EXPECT_EQ(GetDword(b.h, u"autostart"), 7u);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Tavrino Connection Manager", 0, KEY_READ, &c.h), ERROR_SUCCESS);
  // Starts as something other than null, so the check below proves that a failed open clears it.
  HKEY missing = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nobody", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // The hives are apart.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Tavrino Connection Manager", 0, KEY_READ, &missing),
            ERROR_FILE_NOT_FOUND);
}

TEST(Registry, ValueRoundTripsOfEveryType) {
  Key k;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\RoundTrip", &k.h), ERROR_SUCCESS);
  // Backslashes, quotes, a line break, a tab and characters outside ASCII: all that the hive's
  // text form has to escape or encode.
  const std::u16string text = u"C:\\Users\\Public\\Documents\\ \"q\" \u00e4\u4e2d\n\t";
  const BYTE blob[] = {0, 1, 2, 0xff, 0x80};
  const char16_t multi[] = u"one\0two\0";  // the literal adds the final zero
  // Two characters and no zero: a REG_SZ must come back as the 4 bytes that went in, not tidied
  // up.
  const char16_t noZero[] = {u'a', u'b'};
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {u"Dword", REG_DWORD, {0x2a, 0, 0, 0x80}},
      {u"Text", REG_SZ,
       std::vector<BYTE>(reinterpret_cast<const BYTE*>(text.c_str()),
                         reinterpret_cast<const BYTE*>(text.c_str() + text.size() + 1))},
      {u"Expand", REG_EXPAND_SZ, {'%', 0, 'X', 0, '%', 0, 0, 0}},
      {u"Blob", REG_BINARY, std::vector<BYTE>(blob, blob + sizeof blob)},
      {u"Multi", REG_MULTI_SZ,
       std::vector<BYTE>(reinterpret_cast<const BYTE*>(multi), reinterpret_cast<const BYTE*>(multi) + sizeof multi)},
      {u"NoZero", REG_SZ,
       std::vector<BYTE>(reinterpret_cast<const BYTE*>(noZero), reinterpret_cast<const BYTE*>(noZero) + 4)},
      {u"OddSize", REG_SZ, {'a', 0, 'b'}},
      {u"Empty", REG_BINARY, {}},
      {u"", REG_SZ, {'d', 0, 0, 0}},
      {u"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueEx(k.h, c.name, 0, c.type, c.data.data(), DWORD(c.data.size())), ERROR_SUCCESS);

  // Read back in a fresh process, which has only the file to go by.
  pid_t pid = fork();
  // The child opens the key by a differently cased name and leaves with a code that tells which
  // step failed.
  if (pid == 0) {
    HKEY h;
    if (RegOpenKey(HKEY_CURRENT_USER, u"software\\roundtrip", &h) != ERROR_SUCCESS) _exit(1);
    int i = 0;
    for (const auto& c : cases) {
      ++i;
      DWORD type = 0, size = 0;
      // i runs from 1 to 10, so the codes fall into separate ranges: 11 to 20 for the size, 31 to
      // 40 for the read and 51 to 60 for a difference. Code 33, for example, means that reading
      // "Expand" failed.
      if (RegQueryValueEx(h, c.name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) _exit(10 + i);
      std::vector<BYTE> got(size);
      // For the empty value got.data() may be null; the call then only reports the size, which is
      // 0 and still a success.
      if (RegQueryValueEx(h, c.name, nullptr, &type, got.data(), &size) != ERROR_SUCCESS) _exit(30 + i);
      if (type != c.type || got != c.data) _exit(50 + i);
    }
    // _exit ends the child without running the parent's exit handlers or going on with the test
    // run.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Checked apart from the code, because a child killed by a signal has no exit code to look at.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::string file = HiveText("HKEY_CURRENT_USER.reg");
  EXPECT_NE(file.find("\\RoundTrip]\n"), std::string::npos) << file;
  // The bytes 2a 00 00 80 are a little-endian number, so the file shows 8000002a.
  EXPECT_NE(file.find("\"Dword\"=dword:8000002a"), std::string::npos) << file;
  // The zeros that end each string and the list appear neither as characters nor as an empty last
  // item.
  EXPECT_NE(file.find("\"Multi\"=multi_sz:\"one\",\"two\""), std::string::npos) << file;
  // Quotes and backslashes are escaped, the line break and tab become \n and \t, and the two
  // characters outside ASCII stand as UTF-8.
  EXPECT_NE(file.find("\"Text\"=sz:\"C:\\\\Users\\\\Public\\\\Documents\\\\ \\\"q\\\" \xc3\xa4\xe4\xb8\xad\\n\\t\""),
            std::string::npos)
      << file;
}

TEST(Registry, QueryErrorCodes) {
  Key k;
  RegCreateKey(HKEY_CURRENT_USER, u"Software\\Errors", &k.h);
  SetSz(k.h, u"Name", u"abcdef");
  // Too small for the 14 bytes stored, so the query must fail and still put the needed size into
  // size.
  DWORD size = 4, type = 0;
  BYTE small[4];
  EXPECT_EQ(RegQueryValueEx(k.h, u"Name", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 14u);  // six characters and the zero
  size = 0;
  EXPECT_EQ(RegQueryValueEx(k.h, u"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(RegQueryValueEx(k.h, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(k.h, u"Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(k.h, u"NAME"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(k.h, u"Name", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // Handles are numbered from 0x10000 upwards, so 0x1234 cannot belong to an open key.
  EXPECT_EQ(RegQueryValueEx(reinterpret_cast<HKEY>(0x1234), u"Name", nullptr, nullptr, nullptr, &size),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
}

// Walks through a deletion from the inside out: the parent is refused while it has a child, and
// can go once the child has.
TEST(Registry, DeleteKeyRefusesSubKeysAndLeavesHandlesDeleted) {
  Key parent, child;
  RegCreateKey(HKEY_CURRENT_USER, u"Software\\Del\\Parent", &parent.h);
  RegCreateKey(parent.h, u"Child", &child.h);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Del\\Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(parent.h, u"child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(parent.h, u"child"), ERROR_FILE_NOT_FOUND);
  // The handle itself is still open; its path just leads nowhere now. Its close at the end of the
  // test works all the same.
  EXPECT_EQ(SetDword(child.h, u"x", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Del\\Parent"), ERROR_SUCCESS);
  HKEY h = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Software\\Del\\Parent", &h), ERROR_FILE_NOT_FOUND);
  // Only the last key of the path was deleted, so the one above it must remain.
  EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Software\\Del", &h), ERROR_SUCCESS);
  RegCloseKey(h);
}

TEST(Registry, EnumerationAndInfo) {
  Key k;
  RegCreateKey(HKEY_CURRENT_USER, u"Software\\Enum", &k.h);
  // Made out of order on purpose: subkeys must be listed sorted, while values keep the order they
  // were made in.
  for (const char16_t* n : {u"beta", u"Alpha", u"gamma"}) {
    HKEY s;
    RegCreateKey(k.h, n, &s);
    RegCloseKey(s);
  }
  SetDword(k.h, u"zeta", 1);
  SetSz(k.h, u"LongerName", u"0123456789");
  std::vector<std::u16string> names;
  WCHAR name[64];
  for (DWORD i = 0;; ++i) {
    // Set anew on each pass, because the call replaces the room available with the length of the
    // name. Left alone, "Alpha" would leave 5, too little for the next name and its zero.
    DWORD len = 64;
    LONG rc = RegEnumKeyEx(k.h, i, name, &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(len, std::u16string(name).size());
    names.emplace_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
  DWORD len = 5;  // "Alpha" needs 6 with the zero
  EXPECT_EQ(RegEnumKeyEx(k.h, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  len = 64;
  DWORD type = 0, size = 0;
  // Null data with a size asks only how many bytes there are.
  ASSERT_EQ(RegEnumValue(k.h, 0, name, &len, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"zeta");  // values in the order they were made
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(size, 4u);
  len = 64;
  // There are two values, at 0 and 1, so 2 is the first index past the end.
  EXPECT_EQ(RegEnumValue(k.h, 2, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  DWORD subKeys = 0, maxSub = 0, values = 0, maxValName = 0, maxVal = 0;
  ASSERT_EQ(RegQueryInfoKey(k.h, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values, &maxValName, &maxVal,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  // "Alpha" and "gamma" have five characters; the zero is not counted here.
  EXPECT_EQ(maxSub, 5u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxValName, 10u);
  // The longest data is the string of ten digits: (10 + 1) * 2 bytes.
  EXPECT_EQ(maxVal, 22u);
}

TEST(Registry, SeesChangesOfAnotherProcess) {
  Key k;
  RegCreateKey(HKEY_CURRENT_USER, u"Software\\Shared", &k.h);
  SetDword(k.h, u"v", 1);
  // Reading once before the fork makes sure this process has already seen the old state, which it
  // then has to give up.
  EXPECT_EQ(GetDword(k.h, u"v"), 1u);
  pid_t pid = fork();
  if (pid == 0) {
    HKEY h;
    RegOpenKey(HKEY_CURRENT_USER, u"Software\\Shared", &h);
    _exit(SetDword(h, u"v", 2) == ERROR_SUCCESS ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  // Same handle, no reopening: the child's change must show in the very next query.
  EXPECT_EQ(GetDword(k.h, u"v"), 2u);
}

// Many writers at once, threads and processes, each on its own value:
// every write survives and the file stays whole.
TEST(Registry, ConcurrentWritersLoseNothing) {
  // Three children and the parent run three threads each, so 12 writers make 15 values apiece, 180
  // in all.
  constexpr int kProcesses = 3, kThreads = 3, kWrites = 15;
  // who runs from 0 to 11 and becomes a letter from A to L, i one from a to o: the names go from
  // wA_a to wL_o and no two writers share one.
  auto writer = [](int who) {
    HKEY h;
    if (RegCreateKey(HKEY_CURRENT_USER, u"Software\\Concurrent", &h) != ERROR_SUCCESS) return false;
    bool ok = true;
    for (int i = 0; i < kWrites; ++i) {
      std::u16string name = u"w" + std::u16string(1, char16_t(u'A' + who)) + u"_" +
                            std::u16string(1, char16_t(u'a' + i));
      // The write stands before && ok, so it is still made after an earlier one has failed.
      ok = SetDword(h, name.c_str(), DWORD(who * 100 + i)) == ERROR_SUCCESS && ok;
    }
    RegCloseKey(h);
    return ok;
  };
  // All children are forked before the parent starts its own threads. fork copies only the calling
  // thread, so a lock held by another one at that moment would stay locked in the child for good.
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      std::vector<std::thread> ts;
      std::atomic<bool> ok{true};
      for (int t = 0; t < kThreads; ++t)
        ts.emplace_back([&, t] {
          // t is captured by value because the loop changes it while the threads run.
          if (!writer(p * kThreads + t)) ok = false;
        });
      for (auto& t : ts) t.join();
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  std::vector<std::thread> ts;
  // The parent's writers take the numbers 9 to 11, after those of the children.
  for (int t = 0; t < kThreads; ++t) ts.emplace_back([&, t] { EXPECT_TRUE(writer(kProcesses * kThreads + t)); });
  for (auto& t : ts) t.join();
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Key k;
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Software\\Concurrent", &k.h), ERROR_SUCCESS);
  DWORD values = 0;
  RegQueryInfoKey(k.h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                  nullptr);
  EXPECT_EQ(values, DWORD((kProcesses + 1) * kThreads * kWrites));
  for (int who = 0; who < (kProcesses + 1) * kThreads; ++who) {
    // The letter e stands for i = 4, so wC_e, from writer 2, must hold 204.
    std::u16string name = u"w" + std::u16string(1, char16_t(u'A' + who)) + u"_" + u"e";
    LONG rc;
    EXPECT_EQ(GetDword(k.h, name.c_str(), &rc), DWORD(who * 100 + 4));
    EXPECT_EQ(rc, ERROR_SUCCESS);
  }
  // No temporary file is left beside the hive.
  for (auto& e : std::filesystem::directory_iterator(tav::ConfigDir()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// Compares the start of the file name only, because what follows the prefix differs from file to
// file.
std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(tav::ConfigDir()))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Binary, so that the comparisons below are made on the exact bytes.
std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file without going through the registry, so the next call has to notice the
// change by itself.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Lines that cannot be read are skipped, and the file that held them is kept
// aside, byte for byte, before the next change replaces it.
TEST(Registry, DamagedFileIsReadAsFarAsItGoesAndKeptAside) {
  const auto hive = tav::ConfigDir() / "HKEY_LOCAL_MACHINE.reg";
  // A file left by an earlier, broken-off run would spoil the counts below.
  for (auto& p : FilesStartingWith("HKEY_LOCAL_MACHINE.reg.unreadable")) std::filesystem::remove(p);
  // Good and bad lines take turns, so the test shows that a bad one costs only itself: "ok" and
  // the later Sub key must survive.
  std::string damaged =
      "; test\n[Software\\Hand]\n\"ok\"=dword:00000005\n\"bad\"=dword:zz\ngarbage line\n\"s\"=sz:\"unterminated\n"
      "[Software\\Hand\\Sub]\n";
  // Then 200 KB that are no hive at all.
  uint32_t seed = 12345;
  for (int i = 0; i < 200 * 1024; ++i) {
    seed = seed * 1103515245 + 12345;
    damaged += char(seed >> 24);
  }
  WriteFile(hive, damaged);
  Key k;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, u"Software\\Hand", &k.h), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(k.h, u"ok"), 5u);
  LONG rc;
  GetDword(k.h, u"bad", &rc);
  EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
  HKEY sub;
  EXPECT_EQ(RegOpenKey(k.h, u"Sub", &sub), ERROR_SUCCESS);
  RegCloseKey(sub);
  EXPECT_TRUE(FilesStartingWith("HKEY_LOCAL_MACHINE.reg.unreadable").empty()) << "reading alone keeps the file";

  ASSERT_EQ(SetDword(k.h, u"new", 9), ERROR_SUCCESS);
  auto aside = FilesStartingWith("HKEY_LOCAL_MACHINE.reg.unreadable");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(FileText(aside[0]) == damaged) << "the damaged file is kept as it was";
  struct stat st;
  ASSERT_EQ(stat(aside[0].c_str(), &st), 0);
  // The copy must be readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(GetDword(k.h, u"ok"), 5u);
  EXPECT_EQ(GetDword(k.h, u"new"), 9u);
  // The rewritten file is whole, so the next change keeps nothing more aside.
  ASSERT_EQ(SetDword(k.h, u"newer", 10), ERROR_SUCCESS);
  EXPECT_EQ(FilesStartingWith("HKEY_LOCAL_MACHINE.reg.unreadable").size(), 1u);
  std::filesystem::remove(hive);
  for (auto& p : FilesStartingWith("HKEY_LOCAL_MACHINE.reg.unreadable")) std::filesystem::remove(p);
}

// A hive the user cannot read (another owner, no rights) is an error for
// reads and writes alike, and the file is never replaced.
TEST(Registry, UnreadableHiveIsReportedAndNeverWrittenOver) {
  const auto hive = tav::ConfigDir() / "HKEY_LOCAL_MACHINE.reg";
  {
    Key k;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, u"Software\\Locked", &k.h), ERROR_SUCCESS);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(SetDword(k.h, (u"v" + std::u16string(1, char16_t(0x100 + i))).c_str(), i), ERROR_SUCCESS);
  }
  const std::string before = FileText(hive);
  // The folder is the user's own, the file is not and is closed to them.
  tavtest::HandToNobody(tav::ConfigDir().string());
  // The mode leaves rights to the file's owner alone, so the user the child turns into can neither
  // read nor write it.
  ASSERT_EQ(chmod(hive.c_str(), 0600), 0);
  // Done in a child, so that the change of user does not touch the process that runs the other
  // tests.
  int rc = tavtest::InChild([] {
    std::string why;
    if (!tavtest::BecomeNobody(&why)) {
      fprintf(stderr, "%s\n", why.c_str());
      return tavtest::kChildSkipped;
    }
    HKEY h = nullptr;
    LONG open = RegOpenKey(HKEY_LOCAL_MACHINE, u"Software\\Locked", &h);
    // Codes 10 to 12 tell which call went wrong. Opening must name the missing rights; a plain
    // "not found" would make the hive look empty.
    if (open != ERROR_ACCESS_DENIED) return 10;
    if (RegCreateKey(HKEY_LOCAL_MACHINE, u"Software\\Other", &h) == ERROR_SUCCESS) return 11;
    DWORD v = 1;
    if (RegSetValueEx(HKEY_LOCAL_MACHINE, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) == ERROR_SUCCESS)
      return 12;
    return 0;
  });
  // The folder is taken back before the skip below, because GTEST_SKIP returns from the test and
  // later tests need the folder.
  chown(tav::ConfigDir().c_str(), getuid(), getgid());
  if (rc == tavtest::kChildSkipped) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(FileText(hive) == before) << "the unreadable hive was replaced";
  std::filesystem::remove(hive);
}

// A very deep tree is written without recursion, in a file that grows with its
// content only, and reads back whole; deeper than the registry's limit is refused.
TEST(Registry, DeepKeysStayLinearAndBounded) {
  const auto hive = tav::ConfigDir() / "HKEY_LOCAL_MACHINE.reg";
  // Starts from no file, so the size checked below is that of this one tree.
  std::filesystem::remove(hive);
  std::u16string path = u"Software";
  // Software and 511 more names make exactly 512 levels, the deepest that is accepted.
  for (int i = 1; i < 512; ++i) path += u"\\k" + std::u16string(1, char16_t(u'a' + i % 26));
  {
    Key deep;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, path.c_str(), &deep.h), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(deep.h, u"bottom", 512), ERROR_SUCCESS);
    Key tooDeep;
    // One level more, asked for through the deep handle: the limit counts from the hive's root,
    // not from the handle.
    EXPECT_EQ(RegCreateKey(deep.h, u"one more", &tooDeep.h), ERROR_INVALID_PARAMETER);
  }
  EXPECT_LT(std::filesystem::file_size(hive), 64u * 1024) << "each level costs a short line";
  int rc = tavtest::InChild([&] {
    HKEY h;
    if (RegOpenKey(HKEY_LOCAL_MACHINE, path.c_str(), &h) != ERROR_SUCCESS) return 1;
    return GetDword(h, u"bottom") == 512 ? 0 : 2;
  });
  EXPECT_EQ(rc, 0) << "the deep key reads back in a fresh process";

  // A hand-made file with a key line 10,000 levels deep (20 KB).
  std::string line = "[Software";
  for (int i = 0; i < 10000; ++i) line += "\\a";
  WriteFile(hive, "; hand made\n" + line + "]\n\"v\"=dword:00000001\n[Software\\Kept]\n\"k\"=dword:00000002\n");
  Key kept;
  // The overlong key line must not keep the sections after it from being read.
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, u"Software\\Kept", &kept.h), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(kept.h, u"after", 3), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(kept.h, u"k"), 2u);
  // The change above rewrote the file, which must stay small despite the deep line it was read
  // from.
  EXPECT_LT(std::filesystem::file_size(hive), 64u * 1024);
  std::filesystem::remove(hive);
  for (auto& p : FilesStartingWith("HKEY_LOCAL_MACHINE.reg.unreadable")) std::filesystem::remove(p);
}

// A save killed half way leaves its temporary file; the next change removes it.
TEST(Registry, TemporaryFileOfAKilledSaveIsRemoved) {
  const auto stale = tav::ConfigDir() / "HKEY_CURRENT_USER.reg.tmp.999999";
  WriteFile(stale, "; half a hive\n[Software\\Ha");
  Key k;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\AfterKill", &k.h), ERROR_SUCCESS);
  // Sure to be a change even if the key was there from an earlier run, when creating it alone
  // would alter nothing.
  ASSERT_EQ(SetDword(k.h, u"v", 1), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(FilesStartingWith("HKEY_CURRENT_USER.reg.tmp").empty());
}

}  // namespace
