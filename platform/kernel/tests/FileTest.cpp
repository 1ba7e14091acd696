/*
 * Tests the Win32 file calls against a real folder on the native file system. The fixture gives
 * each test its own folder and two views of it: P builds the backslash path that the calls under
 * test receive, and N the native path that Put and Get use through standard streams. File contents
 * are thus checked by a route that does not depend on the code being tested. Most failing calls
 * are followed at once by a check of GetLastError, before another call can change it.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <tav/fileio.h>
#include <tav/path.h>

#include <TestRoot.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fresh folder, and system paths (backslashes) inside it.
class FileApi : public ::testing::Test {
 protected:
  // The folder is named after the running test, and dir_ is the same folder in system form.
  void SetUp() override {
    native_ = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = tav::SystemPath(native_);
  }
  std::u16string P(const std::u16string& name) const { return dir_ + u"\\" + name; }
  std::string N(const std::string& name) const { return native_ + "/" + name; }

  // The stream is a temporary, so the file is written and closed when the statement ends; no
  // handle is left to disturb the sharing tests.
  void Put(const std::string& name, const std::string& text) { std::ofstream(N(name), std::ios::binary) << text; }
  // A file that cannot be opened reads as an empty string, so an empty result alone does not show
  // that the file exists.
  std::string Get(const std::string& name) {
    std::ifstream in(N(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The caller owns the handle and must close it, since an open handle affects later opens of the
  // same name through its share mode.
  HANDLE Open(const std::u16string& name, DWORD access, DWORD share, DWORD creation, DWORD flags = 0) {
    return CreateFileW(P(name).c_str(), access, share, nullptr, creation, flags, nullptr);
  }

  std::string native_;
  std::u16string dir_;
};

}  // namespace

TEST(Path, NativePathTurnsSeparatorsAndEncoding) {
  EXPECT_EQ(tav::NativePath(u"\\tmp\\a b\\\u00e9t\u00e9.txt"), "/tmp/a b/\xc3\xa9t\xc3\xa9.txt");
  EXPECT_EQ(tav::NativePath(u"rel/mixed\\x"), "rel/mixed/x");
  EXPECT_EQ(tav::NativePath(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // Half a surrogate pair has no UTF-8 form and becomes U+FFFD.
  EXPECT_EQ(tav::NativePath(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  // The cast picks the pointer overload; a null path gives an empty one.
  EXPECT_EQ(tav::NativePath((LPCWSTR) nullptr), "");
  EXPECT_EQ(tav::NativePath("a\\b"), "a/b");
  EXPECT_EQ(tav::SystemPath("/tmp/\xc3\xa9"), u"\\tmp\\\u00e9");
}

TEST_F(FileApi, CreateWriteReadSeekAndSize) {
  // Share mode 0 is enough here because the whole test works through this one handle.
  HANDLE h = Open(u"a.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Success must also set the last error, since callers use it to tell a new file from an existing
  // one.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  // Skips "hello " so that the read below starts at "world" and stops after 5 bytes, although the
  // buffer asks for 16.
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success, nothing read
  EXPECT_EQ(n, 0u);

  // The size is 11, so 5 back from the end is 6.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  // From position 6, going back 7 would land at -1, which must be refused.
  EXPECT_EQ(SetFilePointer(h, -7, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
  LARGE_INTEGER d, pos;
  d.QuadPart = 5;
  ASSERT_TRUE(SetFilePointerEx(h, d, &pos, FILE_BEGIN));
  EXPECT_EQ(pos.QuadPart, 5);
  // Cuts the file at the current position, 5, which leaves "hello".
  ASSERT_TRUE(SetEndOfFile(h));
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 5);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_EQ(GetFileType(h), (DWORD)FILE_TYPE_DISK);
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(Get("a.bin"), "hello");
  // A closed handle must be recognised as invalid by later calls, not just by a second close.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST_F(FileApi, CreationDispositions) {
  Put("old.txt", "content");
  const struct {
    const char16_t* name;
    DWORD creation;
    bool opens;
    DWORD error;
    // Expected content afterwards; null where there is no file to read.
    const char* after;
  } cases[] = {
      {u"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "content"},
      {u"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "content"},
      {u"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "content"},
      {u"old.txt", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {u"new1.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {u"new1.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {u"new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {u"new3.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {u"missing\\x.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {u"missing\\x.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
  };
  for (const auto& c : cases) {
    // An unlikely starting value shows that a successful open really sets the last error to
    // ERROR_SUCCESS, or to ERROR_ALREADY_EXISTS when OPEN_ALWAYS finds the file.
    SetLastError(12345);
    HANDLE h = Open(c.name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, c.creation);
    std::string what = tav::NativePath(c.name) + " / " + std::to_string(c.creation);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << what;
    EXPECT_EQ(GetLastError(), c.error) << what;
    // Closed before Get reads the file, and before the next row opens the same name.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (c.after) {
      EXPECT_EQ(Get(tav::NativePath(c.name)), c.after) << what;
    }
  }
  // The table left old.txt empty, so it is filled again to show that CREATE_ALWAYS empties an
  // existing file.
  Put("old.txt", "again");
  HANDLE h = Open(u"old.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  CloseHandle(h);
  EXPECT_EQ(Get("old.txt"), "");
}

// Sharing is checked in both directions: the new access must be allowed by the handles already
// open, and the new share mode must allow the access they already have.
TEST_F(FileApi, ShareModesBetweenHandles) {
  Put("s.txt", "x");
  HANDLE reader = Open(u"s.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE second = Open(u"s.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  CloseHandle(second);
  // A writer is refused while the reader does not share writing...
  EXPECT_EQ(Open(u"s.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  // ...and a reader that does not share reading is refused too.
  EXPECT_EQ(Open(u"s.txt", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  // The open reader did not grant FILE_SHARE_DELETE, so deletion counts as a sharing conflict.
  EXPECT_FALSE(DeleteFileW(P(u"s.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  CloseHandle(reader);
  // With the reader closed, even an exclusive open succeeds, so closing must release its share
  // record.
  HANDLE writer = Open(u"s.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  CloseHandle(writer);

  HANDLE deletable = Open(u"s.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  EXPECT_TRUE(DeleteFileW(P(u"s.txt").c_str()));
  // The deleted file's handle no longer holds the name.
  HANDLE fresh = Open(u"s.txt", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  EXPECT_NE(fresh, INVALID_HANDLE_VALUE);
  CloseHandle(fresh);
  // Kept open until here, so that the new file is created while the deleted one still has a
  // handle.
  CloseHandle(deletable);
}

// Two separate refusals: a handle opened without write access, and a file marked read-only. Both
// report ERROR_ACCESS_DENIED, not a sharing conflict.
TEST_F(FileApi, AccessRightsAndReadOnlyAttribute) {
  Put("r.txt", "abc");
  HANDLE h = Open(u"r.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  DWORD n = 0;
  EXPECT_FALSE(WriteFile(h, "z", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetEndOfFile(h));
  CloseHandle(h);

  ASSERT_TRUE(SetFileAttributesW(P(u"r.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(GetFileAttributesW(P(u"r.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Open(u"r.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileW(P(u"r.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  // The read-only attribute blocks writing and deleting, not reading.
  h = Open(u"r.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesW(P(u"r.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  // FILE_ATTRIBUTE_NORMAL clears the read-only mark; an ordinary file then reads back as ARCHIVE
  // rather than NORMAL.
  EXPECT_EQ(GetFileAttributesW(P(u"r.txt").c_str()), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_TRUE(DeleteFileW(P(u"r.txt").c_str()));
}

// With an OVERLAPPED, the position comes from the structure. The transfers tested here finish
// before the call returns, so the result is TRUE and not a pending error.
TEST_F(FileApi, OverlappedReadsAtTheGivenOffsetAndSetsTheEvent) {
  Put("o.bin", "0123456789");
  HANDLE h = Open(u"o.bin", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_FLAG_OVERLAPPED);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  OVERLAPPED ov{};
  ov.Offset = 4;
  // A manual-reset event that starts unsignalled, so the zero-length wait below succeeds only if
  // the read has set it.
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  char buf[3];
  DWORD n = 0;
  ASSERT_TRUE(ReadFile(h, buf, 3, &n, &ov));
  EXPECT_EQ(std::string(buf, 3), "456");
  // The byte count is stored in the structure as well as in n.
  EXPECT_EQ(ov.InternalHigh, 3u);
  EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), (DWORD)WAIT_OBJECT_0);
  // Overwrites the last two bytes, 8 and 9, without making the file longer.
  ov.Offset = 8;
  ASSERT_TRUE(WriteFile(h, "AB", 2, &n, &ov));
  ov.Offset = 100;
  // Reading past the end fails with ERROR_HANDLE_EOF here, whereas a read without an OVERLAPPED
  // succeeds with 0 bytes.
  EXPECT_FALSE(ReadFile(h, buf, 3, &n, &ov));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_HANDLE_EOF);
  CloseHandle(ov.hEvent);
  CloseHandle(h);
  EXPECT_EQ(Get("o.bin"), "01234567AB");
}

// Follows a folder through creation, opening, attributes and removal, then checks creation of a
// whole path at once.
TEST_F(FileApi, FoldersOpenOnlyWithBackupSemantics) {
  ASSERT_TRUE(CreateDirectoryW(P(u"d").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(P(u"d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryW(P(u"no\\d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(Open(u"d", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  HANDLE h = Open(u"d", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &written));
  // The high word counts steps of about 429 seconds since 1601, so any present-day time makes it
  // nonzero.
  EXPECT_NE(written.dwHighDateTime, 0u);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(P(u"d").c_str()), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(DeleteFileW(P(u"d").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);

  // A file inside the folder must block its removal, and the file itself cannot be removed as if
  // it were a folder.
  Put("d/inner", "x");
  EXPECT_FALSE(RemoveDirectoryW(P(u"d").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryW(P(u"d\\inner").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  EXPECT_TRUE(DeleteFileW(P(u"d\\inner").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(P(u"d").c_str()));
  EXPECT_EQ(GetFileAttributesW(P(u"d").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  // The two missing-path errors differ: file not found when the last part is missing, path not
  // found when a folder above it is.
  EXPECT_EQ(GetFileAttributesW(P(u"d\\x").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  // Creates a, a\\b and a\\b\\c in one call, and returns the error code directly instead of
  // through GetLastError.
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, P(u"a\\b\\c").c_str(), nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(PathFileExistsW(P(u"a\\b\\c").c_str()));
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, P(u"a\\b").c_str(), nullptr), ERROR_ALREADY_EXISTS);
  Put("f", "");
  // An existing file in the way gives a different code from an existing folder, and a relative
  // path is refused.
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, P(u"f").c_str(), nullptr), ERROR_FILE_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"relative\\x", nullptr), ERROR_BAD_PATHNAME);
}

TEST_F(FileApi, DeleteCopyMove) {
  Put("a.txt", "AAA");
  EXPECT_FALSE(DeleteFileW(P(u"none.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  // TRUE means fail if the target exists; the same call is refused once b.txt is there, and its
  // content must survive.
  ASSERT_TRUE(CopyFileW(P(u"a.txt").c_str(), P(u"b.txt").c_str(), TRUE));
  EXPECT_EQ(Get("b.txt"), "AAA");
  Put("b.txt", "BB");
  EXPECT_FALSE(CopyFileW(P(u"a.txt").c_str(), P(u"b.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
  EXPECT_EQ(Get("b.txt"), "BB");
  ASSERT_TRUE(CopyFileW(P(u"a.txt").c_str(), P(u"b.txt").c_str(), FALSE));
  EXPECT_EQ(Get("b.txt"), "AAA");
  EXPECT_FALSE(CopyFileW(P(u"none").c_str(), P(u"c.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(CopyFileW(P(u"a.txt").c_str(), P(u"a.txt").c_str(), FALSE));
  EXPECT_EQ(Get("a.txt"), "AAA");  // copying onto itself must not empty it

  Put("c.txt", "CCC");
  // A plain move never replaces its target; that takes MOVEFILE_REPLACE_EXISTING, used below.
  EXPECT_FALSE(MoveFileW(P(u"a.txt").c_str(), P(u"c.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Get("c.txt"), "CCC");
  ASSERT_TRUE(MoveFileExW(P(u"a.txt").c_str(), P(u"c.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Get("c.txt"), "AAA");
  EXPECT_FALSE(PathFileExistsW(P(u"a.txt").c_str()));
  ASSERT_TRUE(MoveFileW(P(u"c.txt").c_str(), P(u"d.txt").c_str()));
  EXPECT_EQ(Get("d.txt"), "AAA");
  EXPECT_FALSE(MoveFileW(P(u"c.txt").c_str(), P(u"e.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  ASSERT_TRUE(CreateDirectoryW(P(u"dir1").c_str(), nullptr));
  // Folders can be renamed with the same call as files.
  ASSERT_TRUE(MoveFileW(P(u"dir1").c_str(), P(u"dir2").c_str()));
  EXPECT_EQ(GetFileAttributesW(P(u"dir2").c_str()), (DWORD)FILE_ATTRIBUTE_DIRECTORY);

  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(P(u"d.txt").c_str(), GetFileExInfoStandard, &data));
  // d.txt holds "AAA", carried through two moves.
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_EQ(data.dwFileAttributes, (DWORD)FILE_ATTRIBUTE_ARCHIVE);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Compares the file system's time with this layer's clock, so both must use the same epoch and
  // unit; equal times are accepted.
  EXPECT_LE(CompareFileTime(&data.ftLastWriteTime, &now), 0);
}

// Matching ignores case, so *.txt also finds a.TXT. The exact lists also fix the order: sorted
// without regard to case, with the dot entries first.
TEST_F(FileApi, FindWithWildcards) {
  // Each file contains its own name, so its size is the length of the name.
  for (const char* n : {"b.txt", "a.TXT", "c.log", "ab", "x1.txt", "x22.txt"}) Put(n, n);
  CreateDirectoryW(P(u"sub").c_str(), nullptr);
  auto find = [&](const std::u16string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(P(pattern).c_str(), &fd);
    // No match gives an empty list; the error codes for that are tested further down.
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(tav::NativePath(fd.cFileName));
    } while (FindNextFileW(h, &fd));
    // Read before FindClose, which could change the last error. Running out of entries must be
    // told apart from a real failure.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return names;
  };
  using S = std::vector<std::string>;
  EXPECT_EQ(find(u"*.txt"), (S{"a.TXT", "b.txt", "x1.txt", "x22.txt"}));
  // A question mark stands for exactly one character here, which leaves out x22.txt.
  EXPECT_EQ(find(u"x?.txt"), (S{"x1.txt"}));
  EXPECT_EQ(find(u"*"), (S{".", "..", "a.TXT", "ab", "b.txt", "c.log", "sub", "x1.txt", "x22.txt"}));
  // By Windows custom *.* matches every name, including those without a dot such as ab and sub.
  EXPECT_EQ(find(u"*.*"), find(u"*"));
  EXPECT_EQ(find(u"a*"), (S{"a.TXT", "ab"}));
  EXPECT_EQ(find(u"c.log"), (S{"c.log"}));

  WIN32_FIND_DATAW fd;
  EXPECT_EQ(FindFirstFileW(P(u"*.none").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileW(P(u"nodir\\*").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  // A pattern without wildcards finds the folder entry itself, not what is inside it.
  HANDLE h = FindFirstFileW(P(u"sub").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.dwFileAttributes, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
  h = FindFirstFileW(P(u"x22.txt").c_str(), &fd);
  // "x22.txt" has seven characters, hence seven bytes.
  EXPECT_EQ(fd.nFileSizeLow, 7u);
  FindClose(h);
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST_F(FileApi, TempFolderAndTempFileNames) {
  WCHAR buf[MAX_PATH];
  // On success the length leaves out the terminator; when the buffer is too small the result is
  // the size needed with it, hence n + 1 below.
  DWORD n = GetTempPathW(MAX_PATH, buf);
  ASSERT_GT(n, 0u);
  std::u16string temp(buf, n);
  EXPECT_EQ(temp.back(), u'\\');
  EXPECT_EQ(tav::NativePath(temp), tavtest::Root() + "/temp/");
  EXPECT_EQ(GetTempPathW(2, buf), n + 1);  // too small: the size needed

  WCHAR name1[MAX_PATH], name2[MAX_PATH];
  // Number 0 asks for an unused name and creates the file to reserve it, so the second call must
  // return a different number.
  UINT u1 = GetTempFileNameW(temp.c_str(), u"tavx", 0, name1);
  UINT u2 = GetTempFileNameW(temp.c_str(), u"tavx", 0, name2);
  ASSERT_NE(u1, 0u);
  ASSERT_NE(u2, 0u);
  EXPECT_NE(u1, u2);
  EXPECT_TRUE(PathFileExistsW(name1));
  std::u16string s1(name1);
  // The prefix is cut to three characters: "tavx" appears as "tav".
  EXPECT_EQ(s1.substr(s1.rfind(u'\\') + 1, 3), u"tav");
  EXPECT_EQ(s1.substr(s1.size() - 4), u".TMP");
  // A nonzero number is used as given and written in hexadecimal.
  EXPECT_EQ(GetTempFileNameW(temp.c_str(), u"q", 0x1A2B, name1), 0x1A2Bu);
  EXPECT_EQ(std::u16string(name1), temp + u"q1A2B.TMP");
  EXPECT_FALSE(PathFileExistsW(name1));  // a given number creates nothing
}

TEST_F(FileApi, FullAndCurrentPaths) {
  WCHAR buf[MAX_PATH];
  LPWSTR part = nullptr;
  // Pure text work: "." and the doubled separator disappear and ".." removes b. The part pointer
  // must lead to the file name within buf.
  DWORD n = GetFullPathNameW(u"\\a\\.\\b\\..\\c\\\\d.txt", MAX_PATH, buf, &part);
  EXPECT_EQ(std::u16string(buf, n), u"\\a\\c\\d.txt");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(std::u16string(part), u"d.txt");

  WCHAR old[MAX_PATH];
  // The current folder belongs to the whole process, so it is saved here and put back at the end
  // for the tests that follow.
  GetCurrentDirectoryW(MAX_PATH, old);
  ASSERT_TRUE(SetCurrentDirectoryW(dir_.c_str()));
  n = GetCurrentDirectoryW(MAX_PATH, buf);
  EXPECT_EQ(std::u16string(buf, n), dir_);
  n = GetFullPathNameW(u"x\\y.txt", MAX_PATH, buf, nullptr);
  EXPECT_EQ(std::u16string(buf, n), dir_ + u"\\x\\y.txt");
  // The needed size is the folder's length plus 8 characters for \\x\\y.txt and 1 for the
  // terminator.
  EXPECT_EQ(GetFullPathNameW(u"x\\y.txt", 3, buf, nullptr), (DWORD)(dir_.size() + 9));
  EXPECT_FALSE(SetCurrentDirectoryW(P(u"none").c_str()));
  SetCurrentDirectoryW(old);
}

// CreateFileW hands names with a registered prefix to a callback instead of the file system. The
// callback's handle and last error become the result of the call.
TEST_F(FileApi, DevicePrefixesGoToTheirOpener) {
  std::u16string seen;
  // The callback refers to the local variable seen, so it must be unregistered before the test
  // ends.
  tav::RegisterDeviceOpener(u"\\\\.\\COM", [&](LPCWSTR path, DWORD, DWORD, DWORD, DWORD) {
    seen = path;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  });
  // Forward slashes and lower case must still match the registered prefix, yet the opener receives
  // the path as it was written.
  EXPECT_EQ(CreateFileW(u"//./com3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(seen, u"//./com3");
  // A null opener removes the registration; seen staying empty after the next open shows that the
  // old callback is no longer called.
  tav::RegisterDeviceOpener(u"\\\\.\\COM", nullptr);
  seen.clear();
  CreateFileW(u"\\\\.\\COM3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_TRUE(seen.empty());
}
