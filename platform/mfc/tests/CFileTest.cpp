/*
 * Runs the file classes against real files and compares the results with the bytes on disk. The
 * fixture gives each test a fresh directory and two views of it: P() builds the path handed to the
 * framework, and N() the native path used by the standard streams. Put() and Get() bypass the
 * classes under test, so an error in reading cannot hide one in writing. Files written by a test
 * are closed, by Close() or the end of a scope, before Get() reads them.
 */
#include <afx.h>
#include <gtest/gtest.h>

#include <tav/path.h>

#include <TestRoot.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class MfcFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the running test, so tests do not see each other's files.
    native_ = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = tav::SystemPath(native_);
  }
  CString P(const char16_t* name) const {
    std::u16string p = dir_ + u"\\" + name;
    return CString(p.c_str());
  }
  std::string N(const std::string& name) const { return native_ + "/" + name; }
  // Binary mode keeps line ends as given. The temporary stream is closed at the end of the
  // statement, so the bytes are on disk when Put returns.
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(N(name), std::ios::binary) << bytes; }
  std::string Get(const std::string& name) {
    std::ifstream in(N(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string native_;
  std::u16string dir_;
};

// Also used on bare file names and on lines of text, not just on full paths.
std::string Narrow(const CString& s) { return tav::NativePath(s.GetString()); }

}  // namespace

TEST_F(MfcFile, OpenReadWriteSeekLength) {
  CFile f;
  ASSERT_TRUE(f.Open(P(u"a.bin"), CFile::modeCreate | CFile::modeReadWrite));
  f.Write("0123456789", 10);
  EXPECT_EQ(f.GetLength(), 10u);
  EXPECT_EQ(f.GetPosition(), 10u);
  f.SeekToBegin();
  char buf[4];
  EXPECT_EQ(f.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // Two bytes before the end of ten is 8. The next read asks for four bytes and gets the remaining
  // two, and the one after that gets 0, which is the end of the file and not an error.
  EXPECT_EQ(f.Seek(-2, CFile::end), 8u);
  EXPECT_EQ(f.Read(buf, 4), 2u);
  EXPECT_EQ(f.Read(buf, 4), 0u);
  // Shortening cuts the tail off, so the file ends up as "01234".
  f.SetLength(5);
  EXPECT_EQ(f.GetLength(), 5u);
  EXPECT_EQ(f.SeekToEnd(), 5u);
  f.Flush();
  EXPECT_EQ(Narrow(f.GetFileName()), "a.bin");
  EXPECT_EQ(Narrow(f.GetFileTitle()), "a");
  EXPECT_EQ(Narrow(f.GetFilePath()), N("a.bin"));
  CFileStatus st;
  ASSERT_TRUE(f.GetStatus(st));
  EXPECT_EQ(st.m_size, 5u);
  EXPECT_GT(st.m_mtime.GetTime(), 0);
  f.Close();
  // Close() resets the handle, so a closed object can be told from an open one.
  EXPECT_EQ(f.m_hFile, CFile::hFileNull);
  EXPECT_EQ(Get("a.bin"), "01234");
}

TEST_F(MfcFile, OpenFlagsMapToCreation) {
  Put("x.txt", "keep");
  {
    CFile f;
    // modeNoTruncate makes modeCreate keep an existing file, here its 4 bytes; modeCreate alone,
    // further down, empties it. Each open has its own scope, so the file is closed before the
    // next.
    ASSERT_TRUE(f.Open(P(u"x.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 4u);
  }
  {
    CFile f;
    ASSERT_TRUE(f.Open(P(u"x.txt"), CFile::modeWrite | CFile::shareDenyNone));
    EXPECT_EQ(f.GetLength(), 4u);
  }
  {
    CFile f;
    ASSERT_TRUE(f.Open(P(u"x.txt"), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 0u);
  }
  // Share modes: a shareDenyWrite reader lets readers in, keeps writers out.
  CFile reader;
  ASSERT_TRUE(reader.Open(P(u"x.txt"), CFile::modeRead | CFile::shareDenyWrite));
  CFile second;
  EXPECT_TRUE(second.Open(P(u"x.txt"), CFile::modeRead | CFile::shareDenyNone));
  CFile writer;
  CFileException e;
  EXPECT_FALSE(writer.Open(P(u"x.txt"), CFile::modeWrite | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
  EXPECT_EQ(e.m_lOsError, (LONG)ERROR_SHARING_VIOLATION);
  CFile exclusive;
  // An exclusive open tolerates no other handle, and two readers still hold the file.
  EXPECT_FALSE(exclusive.Open(P(u"x.txt"), CFile::modeRead | CFile::shareExclusive));
}

TEST_F(MfcFile, FailuresFillOrThrowTheException) {
  CFile f;
  CFileException e;
  // With an exception object passed in, Open returns FALSE and fills it instead of throwing.
  EXPECT_FALSE(f.Open(P(u"none.txt"), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_lOsError, (LONG)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(e.m_strFileName, P(u"none.txt"));
  TCHAR msg[256];
  ASSERT_TRUE(e.GetErrorMessage(msg, 256));
  EXPECT_EQ(Narrow(CString(msg)), N("none.txt") + " was not found.");

  // A missing directory is reported as badPath, unlike a missing file in an existing directory.
  EXPECT_FALSE(f.Open(P(u"no\\where.txt"), CFile::modeCreate | CFile::modeWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::badPath);

  bool thrown = false;
  try {
    // A constructor has no return value, so failure arrives as a thrown pointer, which the catcher
    // must Delete().
    CFile g(P(u"none.txt"), CFile::modeRead);
  } catch (CFileException* x) {
    thrown = true;
    EXPECT_EQ(x->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(x->m_strFileName, P(u"none.txt"));
    x->Delete();
  }
  EXPECT_TRUE(thrown);

  // Writing a file opened for reading throws accessDenied.
  Put("r.txt", "abc");
  CFile r(P(u"r.txt"), CFile::modeRead);
  thrown = false;
  // The macros delete the caught exception themselves at the end of the block, so there is no
  // Delete() here as there is after the plain catch above.
  TRY { r.Write("x", 1); }
  CATCH(CFileException, x) {
    thrown = true;
    EXPECT_EQ(x->m_cause, CFileException::accessDenied);
  }
  END_CATCH
  EXPECT_TRUE(thrown);

  EXPECT_THROW(r.SetFilePath(nullptr), CInvalidArgException*);
}

TEST_F(MfcFile, RemoveAndRenameThrowOnFailure) {
  Put("a", "1");
  CFile::Rename(P(u"a"), P(u"b"));
  EXPECT_EQ(Get("b"), "1");
  CFile::Remove(P(u"b"));
  CFileStatus st;
  EXPECT_FALSE(CFile::GetStatus(P(u"b"), st));
  // Not a valid cause, so the check below also fails when nothing is thrown.
  int cause = -1;
  try {
    CFile::Remove(P(u"b"));
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);
  EXPECT_EQ(CFileException::OsErrorToException(ERROR_DISK_FULL), CFileException::diskFull);
  // A system error without a mapping falls back to genericException.
  EXPECT_EQ(CFileException::OsErrorToException(12345), CFileException::genericException);
}

TEST_F(MfcFile, StdioTextModeLinesAndLineEnds) {
  {
    CStdioFile out(P(u"t.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    out.WriteString(_T("first\n"));
    out.WriteString(_T("caf\u00e9 \u20ac\n"));
    out.WriteString(_T("no end"));
  }
  // Text mode writes "\n" as "\r\n" and the characters as UTF-8: the accented letter takes two
  // bytes and the euro sign three. No line end is added after the last string.
  EXPECT_EQ(Get("t.txt"), "first\r\ncaf\xc3\xa9 \xe2\x82\xac\r\nno end");

  Put("in.txt", "one\r\ntwo\nthree\r\rfour\r\n\r\nlast");
  CStdioFile in;
  ASSERT_TRUE(in.Open(P(u"in.txt"), CFile::modeRead));
  std::vector<std::string> lines;
  CString line;
  while (in.ReadString(line)) lines.push_back(Narrow(line));
  // Both "\r\n" and "\n" end a line, while a "\r" with no "\n" after it stays in the text. The
  // empty line still returns TRUE, so the loop goes on to the last line, which has no line end.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\r\rfour", "", "last"}));
  EXPECT_FALSE(in.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());
}

TEST_F(MfcFile, StdioBufferFormKeepsTheLineEndAndSplitsLongLines) {
  Put("b.txt", "abcdefgh\r\nxy\n");
  CStdioFile in(P(u"b.txt"), CFile::modeRead);
  // Room for four characters and the terminator, so the eight letters arrive in two pieces and the
  // line end alone in a third. "\r\n" is delivered as a single "\n".
  TCHAR buf[5];
  ASSERT_NE(in.ReadString(buf, 5), nullptr);
  EXPECT_EQ(Narrow(CString(buf)), "abcd");
  ASSERT_NE(in.ReadString(buf, 5), nullptr);
  EXPECT_EQ(Narrow(CString(buf)), "efgh");
  ASSERT_NE(in.ReadString(buf, 5), nullptr);
  EXPECT_EQ(Narrow(CString(buf)), "\n");
  ASSERT_NE(in.ReadString(buf, 5), nullptr);
  EXPECT_EQ(Narrow(CString(buf)), "xy\n");
  EXPECT_EQ(in.ReadString(buf, 5), nullptr);
}

TEST_F(MfcFile, StdioBinaryModeIsRawUtf16) {
  {
    CStdioFile out(P(u"u.bin"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    out.WriteString(_T("A\u00e9\r\nB"));
  }
  // Five characters of two bytes each, low byte first, with no translation and no byte order mark.
  // The length is passed explicitly because the text contains zero bytes.
  EXPECT_EQ(Get("u.bin"), std::string("A\0\xe9\0\r\0\n\0B\0", 10));
  CStdioFile in(P(u"u.bin"), CFile::modeRead | CFile::typeBinary);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  // Binary mode ends a line at "\n" and removes only that, so the "\r" remains.
  EXPECT_EQ(line, CString(_T("A\u00e9\r")));
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, CString(_T("B")));
  EXPECT_FALSE(in.ReadString(line));
}

TEST_F(MfcFile, StdioAppendsWithNoTruncateAndMixesReadAndSeek) {
  Put("log.txt", "old\r\n");
  {
    CStdioFile log(P(u"log.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    log.SeekToBegin();  // appending anyway
    log.WriteString(_T("new\n"));
  }
  EXPECT_EQ(Get("log.txt"), "old\r\nnew\r\n");

  Put("rw.txt", "line1\nline2\nline3\n");
  CStdioFile f(P(u"rw.txt"), CFile::modeReadWrite);
  CString line;
  ASSERT_TRUE(f.ReadString(line));
  // "line1\n" is 6 bytes. The stream may have buffered more, but the position counts only what was
  // handed out, and the raw Read below continues from there.
  EXPECT_EQ(f.GetPosition(), 6u);  // read-ahead does not show
  char raw[5];
  EXPECT_EQ(f.Read(raw, 5), 5u);
  EXPECT_EQ(std::string(raw, 5), "line2");
  f.Seek(0, CFile::begin);
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(Narrow(line), "line1");
  // The position is 6 again after rereading the first line, so these five bytes replace "line2"
  // and leave its "\n" in place.
  f.WriteString(_T("LINE2"));  // overwrites at the logical position
  f.Close();
  EXPECT_EQ(Get("rw.txt"), "line1\nLINE2\nline3\n");

  CStdioFile g;
  // The file was never opened, yet it is the null argument that is reported.
  EXPECT_THROW(g.WriteString(nullptr), CInvalidArgException*);
}

TEST_F(MfcFile, FileFindWalksMatches) {
  Put("a.xml", "12345");
  Put("b.xml", "1");
  Put("c.txt", "");
  CreateDirectoryW(P(u"sub"), nullptr);

  CFileFind finder;
  std::set<std::string> names;
  BOOL more = finder.FindFile(P(u"*.xml"));
  ASSERT_TRUE(more);
  while (more) {
    // FindFile only starts the search; FindNextFile loads an entry and tells whether another
    // follows. On the last match it returns FALSE with the entry still valid, so the body has to
    // run after the call, not depend on its result.
    more = finder.FindNextFile();
    names.insert(Narrow(finder.GetFileName()));
    if (finder.GetFileName() == _T("a.xml")) {
      EXPECT_EQ(finder.GetLength(), 5u);
      EXPECT_EQ(Narrow(finder.GetFilePath()), N("a.xml"));
      EXPECT_EQ(Narrow(finder.GetFileTitle()), "a");
      EXPECT_EQ(Narrow(finder.GetRoot()), native_ + "/");
      EXPECT_FALSE(finder.IsDirectory());
      EXPECT_FALSE(finder.IsDots());
      CTime written;
      EXPECT_TRUE(finder.GetLastWriteTime(written));
      EXPECT_GT(written.GetTime(), 0);
      EXPECT_EQ(Narrow(finder.GetFileURL()), "file://" + N("a.xml"));
    }
  }
  // A set, because the order in which matches arrive is not part of the check.
  EXPECT_EQ(names, (std::set<std::string>{"a.xml", "b.xml"}));
  finder.Close();

  int dots = 0, dirs = 0, files = 0;
  more = finder.FindFile(P(u"*.*"));
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) ++dots;
    else if (finder.IsDirectory()) ++dirs;
    else ++files;
  }
  // The entries "." and ".." are listed too. The pattern *.* also matches "sub", which has no dot
  // in its name.
  EXPECT_EQ(dots, 2);
  EXPECT_EQ(dirs, 1);
  EXPECT_EQ(files, 3);

  EXPECT_TRUE(finder.FindFile(P(u"c.txt")));  // the existence check callers use
  EXPECT_FALSE(finder.FindNextFile());
  // The single match was loaded by the call that returned FALSE.
  EXPECT_EQ(Narrow(finder.GetFileName()), "c.txt");
  EXPECT_FALSE(finder.FindFile(P(u"none.csv")));
  // A failed search leaves no name behind from the previous one.
  EXPECT_TRUE(finder.GetFileName().IsEmpty());
}
