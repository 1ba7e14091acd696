// Text files in four encodings: byte-order marks, the bytes written, line
// ends and decoding on reading, and the file class that keeps its path.
#include <gtest/gtest.h>
#include <windows.h>

#include <TestRoot.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/File_U.h"
#include "text/TextReader.h"
#include "text/TextWriter.h"

namespace {

typedef CTextBase T;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

  CString PathOf(const std::string& name) { return CString((dir_ + "/" + name).c_str()); }

  CString WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    return PathOf(name);
  }

  std::string Bytes(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::u16string> Lines(const CString& path, T::enTextEncoder* encoding = nullptr) {
    CTextReader reader(path);
    if (encoding) *encoding = reader.GetEncoding();
    std::vector<std::u16string> lines;
    std::u16string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_TRUE(reader.Eof());
    EXPECT_FALSE(reader.ReadLine(line));
    return lines;
  }

  std::string dir_;
};

TEST_F(TextFileTest, WriterMarksAndEncodesEachEncoding) {
  struct Case {
    T::enTextEncoder encoding;
    std::string bytes;
  } cases[] = {
      {T::ASCII, "A\xC3\xA9\r\n"},  // the ANSI code page is UTF-8
      {T::UNI16_BE, std::string("\xFE\xFF\x00" "A\x00\xE9\x00\r\x00\n", 10)},
      {T::UNI16_LE, std::string("\xFF\xFE" "A\x00\xE9\x00\r\x00\n\x00", 10)},
      {T::UTF_8, "\xEF\xBB\xBF" "A\xC3\xA9\r\n"},
  };
  for (const Case& c : cases) {
    {
      CTextWriter writer(PathOf("out.txt"), c.encoding);
      ASSERT_TRUE(writer.IsOpen());
      EXPECT_EQ(writer.GetEncoding(), c.encoding);
      writer << u"A\u00E9";
      writer.WriteEndl();
    }
    EXPECT_EQ(Bytes("out.txt"), c.bytes) << c.encoding;
    T::enTextEncoder detected;
    EXPECT_EQ(Lines(PathOf("out.txt"), &detected), std::vector<std::u16string>{u"A\u00E9"});
    EXPECT_EQ(detected, c.encoding);
  }
}

TEST_F(TextFileTest, NarrowAndWideTextConvertThroughTheCodePage) {
  {
    CTextWriter writer(PathOf("le.txt"), T::UNI16_LE);
    writer.Write("K\xC3\xB6ln");  // 8-bit text from the code page
    writer << ' ' << std::string("x") << u'y' << std::u16string(u"z");
  }
  EXPECT_EQ(Bytes("le.txt"), std::string("\xFF\xFEK\0\xF6\0l\0n\0 \0x\0y\0z\0", 18));
  CTextReader reader(PathOf("le.txt"));
  std::string narrow;
  ASSERT_TRUE(reader.ReadLine(narrow));
  EXPECT_EQ(narrow, "K\xC3\xB6ln xyz");

  {
    CTextWriter writer(PathOf("1252.txt"), T::ASCII);
    writer.SetCodePage(1252);
    writer << u"caf\u00E9";
  }
  EXPECT_EQ(Bytes("1252.txt"), "caf\xE9");
  CTextReader latin(PathOf("1252.txt"));
  latin.SetCodePage(1252);
  std::u16string wide;
  ASSERT_TRUE(latin.ReadLine(wide));
  EXPECT_EQ(wide, u"caf\u00E9");
}

TEST_F(TextFileTest, CharacterMissingFromTheCodePageIsReplacedAndFlagged) {
  {
    CTextWriter writer(PathOf("out.txt"), T::ASCII);
    writer.SetCodePage(1252);
    writer.SetUnknownChar('#');
    writer << u"a\u00E9b";
    EXPECT_FALSE(writer.IsDataLost());
    writer << u"\u4E2D!";
    EXPECT_TRUE(writer.IsDataLost());
    writer.ResetDataLostFlag();
    EXPECT_FALSE(writer.IsDataLost());
  }
  EXPECT_EQ(Bytes("out.txt"), "a\xE9" "b#!");

  std::string narrow;
  bool lost = false;
  T::ConvertWcharToString(u"x\u4E2D", narrow, 1252, &lost, '*');
  EXPECT_EQ(narrow, "x*");
  EXPECT_TRUE(lost);
  std::u16string wide;
  T::ConvertCharToWstring("G\xC3\xBC", wide, 0);
  EXPECT_EQ(wide, u"G\u00FC");
}

TEST_F(TextFileTest, CharactersBeyondTheBmpAreWrittenAsProperUtf8) {
  {
    CTextWriter writer(PathOf("out.txt"), T::UTF_8);
    writer << u"\U0001F600";
    writer << u'\xD83D' << u'\xDE03';  // a pair split across two writes
    writer << u"\xDE00x";              // a second half alone
    writer << u'\xD83D';               // a first half alone at the end
  }
  EXPECT_EQ(Bytes("out.txt"),
            "\xEF\xBB\xBF" "\xF0\x9F\x98\x80" "\xF0\x9F\x98\x83" "\xEF\xBF\xBD" "x" "\xEF\xBF\xBD");
  EXPECT_EQ(Lines(PathOf("out.txt")), std::vector<std::u16string>{u"\U0001F600\U0001F603\uFFFDx\uFFFD"});
}

TEST_F(TextFileTest, Utf8ReaderReplacesWhatIsNotASequence) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC"},
      {"\xEF\xBB\xBF" "\xF0\x9F\x93\xB6", u"\U0001F4F6"},
      {"\xEF\xBB\xBF" "\x80x", u"\uFFFDx"},           // a continuation byte as lead
      {"\xEF\xBB\xBF" "\xF8\x88x", u"\uFFFD\uFFFDx"},  // no such lead
      {"\xEF\xBB\xBF" "\xE2\x82x", u"\uFFFDx"},        // cut short: x starts again
      {"\xEF\xBB\xBF" "a\xE2\x82", u"a\uFFFD"},        // cut by the end of the file
      {"\xEF\xBB\xBF" "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},  // CESU-8 from older writers
      // Overlong forms are no characters, not NUL or '/'.
      {"\xEF\xBB\xBF" "a\xC0\x80" "b", u"a\uFFFDb"},
      {"\xEF\xBB\xBF" "..\xC0\xAF" "x", u"..\uFFFDx"},
      {"\xEF\xBB\xBF" "\xE0\x80\xAF" "x", u"\uFFFDx"},
      {"\xEF\xBB\xBF" "\xF0\x80\x80\xAF" "x", u"\uFFFDx"},
      {"\xEF\xBB\xBF" "\xC2\x80\xE0\xA0\x80", u"\u0080\u0800"},  // the shortest forms stay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(WriteBytes("in.txt", c.bytes)), std::vector<std::u16string>{c.text});
  }
}

TEST_F(TextFileTest, DetectionFallsBackToEightBitFromTheFirstByte) {
  struct Case {
    std::string bytes;
    T::enTextEncoder encoding;
    std::string line;
  } cases[] = {
      {"plain", T::ASCII, "plain"},
      {"\xEF\xBBx", T::ASCII, "\xEF\xBBx"},
      {"\xFF", T::ASCII, "\xFF"},
      {std::string("\xFE\xFF\x00h", 4), T::UNI16_BE, "h"},
      {std::string("\xFF\xFEh\x00i", 5), T::UNI16_LE, "h\xEF\xBF\xBD"},  // an odd byte at the end
  };
  for (const Case& c : cases) {
    CTextReader reader(WriteBytes("in.txt", c.bytes));
    EXPECT_EQ(reader.GetEncoding(), c.encoding);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, c.line);
  }
}

TEST_F(TextFileTest, LineEndsAndTheLastLine) {
  struct Case {
    std::string bytes;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {"a\r\rb", {u"a", u"", u"b"}},
      {"a\n\nb\n", {u"a", u"", u"b"}},
      {"a\r\n", {u"a"}},
      {"\r\n", {u""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(WriteBytes("in.txt", c.bytes)), c.lines) << c.bytes;
}

TEST_F(TextFileTest, LongLinesCrossTheBuffer) {
  std::u16string longLine;
  for (int i = 0; i < 3000; ++i) longLine.push_back((char16_t)(i % 3 ? u'a' + i % 26 : 0x4E00 + i));
  for (T::enTextEncoder e : {T::UNI16_BE, T::UNI16_LE, T::UTF_8}) {
    {
      CTextWriter writer(PathOf("long.txt"), e);
      writer << longLine;
      writer.WriteEndl();
      writer << u"next";
    }
    EXPECT_EQ(Lines(PathOf("long.txt")), (std::vector<std::u16string>{longLine, u"next"})) << e;
  }
}

TEST_F(TextFileTest, ReadJoinsTheRestOfTheFile) {
  CString path = WriteBytes("in.txt", "one\r\ntwo\nthree");
  {
    CTextReader reader(path);
    std::string text;
    EXPECT_TRUE(reader.Read(text, std::string("|")));
    EXPECT_EQ(text, "one|two|three");
  }
  {
    CTextReader reader(path);
    std::u16string first;
    ASSERT_TRUE(reader.ReadLine(first));
    CString rest;
    EXPECT_TRUE(reader.Read(rest, CString(u", ")));
    EXPECT_EQ(rest, u"two, three");
  }
  CTextReader missing(PathOf("missing.txt"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(missing.Eof());
  std::u16string text;
  EXPECT_FALSE(missing.ReadLine(text));
  EXPECT_FALSE(missing.Read(text, u"\n"));
}

TEST_F(TextFileTest, CallersFileStaysOpenAndTheCallers) {
  CFile_U file;
  ASSERT_TRUE(file.Open(PathOf("shared.txt"), CFile::modeCreate | CFile::modeReadWrite));
  {
    CTextWriter writer(&file, T::UTF_8);
    writer << "first";
    writer.WriteEndl();
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
  }
  ASSERT_NE(file.m_hFile, CFile::hFileNull);
  file.SeekToBegin();
  {
    CTextReader reader(&file);
    EXPECT_EQ(reader.GetEncoding(), T::UTF_8);
    CString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, u"first");
  }
  EXPECT_NE(file.m_hFile, CFile::hFileNull);
  file.Close();
  EXPECT_EQ(Bytes("shared.txt"), "\xEF\xBB\xBF" "first\r\n");
}

TEST_F(TextFileTest, FileUOpensThePathAsGiven) {
  CreateDirectoryW(PathOf("sub"), nullptr);
  CString asGiven = PathOf("sub/../kept.txt");
  {
    CFile_U file;
    CFileException error;
    ASSERT_TRUE(file.Open(asGiven, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error));
    EXPECT_EQ(file.GetFilePath(), asGiven);

    // The share mode is the one asked for.
    CFile_U other;
    EXPECT_FALSE(other.Open(PathOf("kept.txt"), CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(error.m_lOsError, (LONG)ERROR_SHARING_VIOLATION);
    CFile_U reader;
    EXPECT_TRUE(reader.Open(PathOf("kept.txt"), CFile::modeRead | CFile::shareDenyNone, &error));
  }
  CFile_U missing;
  CFileException error;
  EXPECT_FALSE(missing.Open(PathOf("none/x.txt"), CFile::modeRead, &error));
  EXPECT_EQ(error.m_lOsError, (LONG)ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  EXPECT_EQ(error.m_strFileName, PathOf("none/x.txt"));
  EXPECT_EQ(missing.m_hFile, CFile::hFileNull);

  bool thrown = false;
  try {
    missing.SetFilePath(nullptr);
  } catch (CInvalidArgException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST_F(TextFileTest, RandomBytesReadWithinTheFileInEveryEncoding) {
  std::mt19937 rng(11);
  const char* marks[] = {"", "\xFE\xFF", "\xFF\xFE", "\xEF\xBB\xBF"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes = marks[round % 4];
    const size_t n = rng() % 3000;
    for (size_t i = 0; i < n; ++i) bytes.push_back((char)(rng() % 4 ? rng() % 256 : "\r\n\xF0\x80"[rng() % 4]));
    CString path = WriteBytes("random.txt", bytes);
    CTextReader reader(path);
    size_t units = 0;
    std::u16string line;
    while (reader.ReadLine(line)) units += line.size() + 1;
    ASSERT_LE(units, bytes.size() + 1);
    CTextReader again(path);
    std::string all;
    ASSERT_TRUE(again.Read(all, std::string("\n")));
  }
}

}  // namespace
