// Bitmaps, icons and cursors of packs and files as GDI objects.
#include <gtest/gtest.h>

#include <tav/resources.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Loads bitmaps, icons and cursors from a fixture pack and from plain files, then checks their
// sizes, colours, masks and hot spots. The fixture class loads the pack before a test body runs
// and frees it afterwards. Read turns a bitmap handle into pixel values that the tests can
// compare. U16 widens byte by byte, so the paths given to it must be ASCII.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The pixels of a bitmap as 32-bit BGRA, top row first.
std::vector<uint32_t> Read(HBITMAP bmp, int& w, int& h) {
  BITMAP bm = {};
  // On failure the result is empty, so callers check the size before they index.
  if (!GetObjectW(bmp, sizeof bm, &bm)) return {};
  w = bm.bmWidth;
  h = bm.bmHeight;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // The negative height asks GetDIBits for top-down rows; a positive one would put the bottom row
  // first.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, bmp, 0, h, px.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // GetDIBits returns the number of rows copied, so a partial copy counts as a failure instead of
  // passing on zero-filled rows.
  if (lines != h) return {};
  return px;
}

class ImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_ = LoadLibraryW(U16((fs::path(TAV_TEST_PACKS) / "Fixture.dll").string()).c_str());
    // A fatal failure here keeps the test body from running, so the tests use h_ unchecked.
    ASSERT_NE(h_, nullptr);
  }
  void TearDown() override { FreeLibrary(h_); }
  HMODULE h_ = nullptr;
};

TEST_F(ImagesTest, BitmapsBecomeTopDownPixelsWhateverTheirDepth) {
  int w = 0, h = 0;
  HBITMAP dot = LoadBitmapW(h_, MAKEINTRESOURCE(11049));
  ASSERT_NE(dot, nullptr);
  auto px = Read(dot, w, h);
  ASSERT_EQ(px.size(), 1u);
  // The top byte of a 32-bit BI_RGB pixel carries no colour and is masked off before comparing.
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xFFFFFFu);
  DeleteObject(dot);

  // 8 bits with a colour table; the second row of the file is the top one.
  HBITMAP pal = static_cast<HBITMAP>(LoadImageW(h_, MAKEINTRESOURCE(11050), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(pal, nullptr);
  px = Read(pal, w, h);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  std::vector<uint32_t> rgb;
  for (uint32_t v : px) rgb.push_back(v & 0xFFFFFF);
  // Three pixels per row: the bottom row is the top one reversed, so an image read upside down
  // would start with 0x123456 and fail.
  EXPECT_EQ(rgb, (std::vector<uint32_t>{0x000000, 0xFF00FF, 0x123456, 0x123456, 0xFF00FF, 0x000000}));
  DeleteObject(pal);

  EXPECT_EQ(LoadBitmapW(h_, MAKEINTRESOURCE(4711)), nullptr);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(11049)), nullptr);
  EXPECT_EQ(LoadBitmapW(h_, MAKEINTRESOURCE(200)), nullptr);  // a GIF is no bitmap resource
}

TEST_F(ImagesTest, BitmapFilesLoadAndOtherFilesAreRefused) {
  std::u16string file = U16((fs::path(TAV_TEST_DATA) / "palette.bmp").string());
  HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bmp, nullptr);
  int w = 0, h = 0;
  EXPECT_EQ(Read(bmp, w, h).size(), 6u);
  DeleteObject(bmp);
  std::u16string gif = U16((fs::path(TAV_TEST_DATA) / "anim.gif").string());
  EXPECT_EQ(LoadImageW(nullptr, gif.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, u"/no/such.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(ImagesTest, IconsTakeTheNearestImageAndKeepTheMask) {
  struct {
    int cx;
    LONG want;
  } sizes[] = {{0, 32}, {16, 16}, {20, 16}, {30, 32}, {48, 32}};
  for (auto s : sizes) {
    HICON icon = static_cast<HICON>(LoadImageW(h_, MAKEINTRESOURCE(1), IMAGE_ICON, s.cx, s.cx, 0));
    ASSERT_NE(icon, nullptr) << s.cx;
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    int w = 0, h = 0;
    auto px = Read(info.hbmColor, w, h);
    EXPECT_EQ(w, s.want) << s.cx;
    ASSERT_FALSE(px.empty());
    // Pixel 1 is used because pixel 0 lies in the column that the small image masks out.
    EXPECT_EQ(px[1] & 0xFFFFFF, s.want == 16 ? 0x0000FFu : 0x00FF00u);  // blue, green
    // The mask: the first column of the small image is transparent.
    int mw = 0, mh = 0;
    auto mask = Read(info.hbmMask, mw, mh);
    ASSERT_EQ(mask.size(), px.size());
    // A set mask bit means transparent and reads back as white.
    EXPECT_EQ(mask[0] & 0xFFFFFF, s.want == 16 ? 0xFFFFFFu : 0u);
    EXPECT_EQ(mask[1] & 0xFFFFFF, 0u);
    // GetIconInfo hands out copies of both bitmaps, which the caller deletes apart from the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyGdiIcon(icon);
  }
  // With LR_DEFAULTSIZE the zero size gives the 16-pixel image; without the flag the table above
  // expects 32.
  HICON first = static_cast<HICON>(LoadImageW(h_, MAKEINTRESOURCE(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(first, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(first, &info));
  int w = 0, h = 0;
  Read(info.hbmColor, w, h);
  EXPECT_EQ(w, 16);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyGdiIcon(first);

  HICON viaUser = LoadIconW(h_, MAKEINTRESOURCE(1));
  EXPECT_NE(viaUser, nullptr);
  EXPECT_EQ(LoadIconW(h_, MAKEINTRESOURCE(2)), nullptr);  // a cursor, not an icon
  EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);  // system icons still come from the system
}

TEST_F(ImagesTest, CursorsKeepTheirHotSpot) {
  HCURSOR cursor = LoadCursorW(h_, MAKEINTRESOURCE(2));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  // The two coordinates differ, so a swap of x and y would show.
  EXPECT_EQ(info.xHotspot, 5u);
  EXPECT_EQ(info.yHotspot, 7u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  std::u16string file = U16((fs::path(TAV_TEST_DATA) / "hand.cur").string());
  EXPECT_NE(LoadImageW(nullptr, file.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadCursorW(h_, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace
