// The octree quantiser on packed DIBs in global memory blocks.
#include <gtest/gtest.h>

#include "drawing/Quantizer.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

// A packed DIB (40-byte header, table, pixels) in a movable global block; the
// caller frees it. cut drops that many bytes from its end.
HGLOBAL Dib(int w, int h, int bpp, const std::vector<RGBQUAD>& table, DWORD clrUsed, const std::vector<BYTE>& pixels,
            size_t cut = 0) {
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = w;
  bih.biHeight = h;
  bih.biPlanes = 1;
  bih.biBitCount = (WORD)bpp;
  bih.biClrUsed = clrUsed;
  size_t size = sizeof bih + table.size() * sizeof(RGBQUAD) + pixels.size() - cut;
  HGLOBAL mem = GlobalAlloc(GHND, size);
  auto* p = static_cast<BYTE*>(GlobalLock(mem));
  std::vector<BYTE> all(sizeof bih + table.size() * sizeof(RGBQUAD) + pixels.size());
  std::memcpy(all.data(), &bih, sizeof bih);
  if (!table.empty()) std::memcpy(all.data() + sizeof bih, table.data(), table.size() * sizeof(RGBQUAD));
  std::copy(pixels.begin(), pixels.end(), all.begin() + sizeof bih + table.size() * sizeof(RGBQUAD));
  std::memcpy(p, all.data(), size);
  GlobalUnlock(mem);
  return mem;
}

using Rgb = std::tuple<int, int, int>;

std::vector<Rgb> Palette(CQuantizer& q, size_t n) {
  std::vector<RGBQUAD> table(n + 4, RGBQUAD{1, 2, 3, 4});
  q.SetColorTable(table.data());
  std::vector<Rgb> out;
  for (size_t i = 0; i < n; ++i) out.emplace_back(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
  return out;
}

std::vector<BYTE> Rgb24(const std::vector<Rgb>& px) {
  std::vector<BYTE> row;
  for (auto [r, g, b] : px) row.insert(row.end(), {(BYTE)b, (BYTE)g, (BYTE)r});
  while (row.size() % 4) row.push_back(0);
  return row;
}

}  // namespace

// A colour count of 0 means the full table of 256 entries: the pixels start
// after all of them, not right after the header.
TEST(Quantizer, PaletteBitmapWithColourCountZeroReadsItsPixels) {
  std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
  table[0] = {0, 0, 255, 0};    // red
  table[1] = {0, 255, 0, 0};    // green
  table[2] = {255, 0, 0, 0};    // blue
  table[3] = {255, 255, 255, 0};
  HGLOBAL dib = Dib(4, 2, 8, table, 0, {0, 1, 2, 3, 3, 2, 1, 0});
  CQuantizer q(16, 8);
  ASSERT_TRUE(q.ProcessImage(dib));
  EXPECT_EQ(q.GetColorCount(), 4u);
  auto got = Palette(q, 4);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<Rgb>{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}}));
  GlobalFree(dib);
}

TEST(Quantizer, OneAndFourBitIndicesPickTheirEntries) {
  struct Case {
    int bpp;
    std::vector<BYTE> row;
  } cases[] = {
      {1, {0xA0, 0, 0, 0}},     // 1 0 1
      {4, {0x10, 0x10, 0, 0}},  // 1 0 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bpp);
    HGLOBAL dib = Dib(3, 1, c.bpp, {{0, 0, 0, 0}, {0, 0, 200, 0}}, 2, c.row);
    CQuantizer q(16, 8);
    ASSERT_TRUE(q.ProcessImage(dib));
    EXPECT_EQ(q.GetColorCount(), 2u);
    auto got = Palette(q, 2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<Rgb>{{0, 0, 0}, {200, 0, 0}}));
    GlobalFree(dib);
  }
}

TEST(Quantizer, ManyColoursReduceToTheLimit) {
  std::vector<BYTE> pixels;
  for (int y = 0; y < 16; ++y) {
    std::vector<Rgb> row;
    for (int x = 0; x < 16; ++x) row.emplace_back(x * 16, y * 16, (x * y) & 0xFF);
    auto bytes = Rgb24(row);
    pixels.insert(pixels.end(), bytes.begin(), bytes.end());
  }
  HGLOBAL dib = Dib(16, 16, 24, {}, 0, pixels);
  CQuantizer q(20, 8);
  ASSERT_TRUE(q.ProcessImage(dib));
  EXPECT_LE(q.GetColorCount(), 20u);
  EXPECT_GE(q.GetColorCount(), 8u);
  GlobalFree(dib);
}

// With 15 or fewer colours asked for, neighbouring leaves merge, weighted by
// their pixels.
TEST(Quantizer, FewColoursMergeLeavesByPixelCount) {
  std::vector<Rgb> row = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 40},
                          {255, 255, 200}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
  HGLOBAL dib = Dib(8, 1, 24, {}, 0, Rgb24(row));
  CQuantizer q(2, 8);
  ASSERT_TRUE(q.ProcessImage(dib));
  EXPECT_EQ(q.GetColorCount(), 4u);
  EXPECT_EQ(Palette(q, 2), (std::vector<Rgb>{{0, 0, 10}, {255, 255, 241}}));
  GlobalFree(dib);
}

TEST(Quantizer, CopiesOwnTheirTrees) {
  std::vector<Rgb> row;
  for (int i = 0; i < 40; ++i) row.emplace_back(i * 6, 255 - i * 6, i * 3);
  HGLOBAL dib = Dib(40, 1, 24, {}, 0, Rgb24(row));
  auto* a = new CQuantizer(16, 8);
  ASSERT_TRUE(a->ProcessImage(dib));
  CQuantizer b(*a);
  CQuantizer c(16, 8);
  c = *a;
  auto expected = Palette(*a, a->GetColorCount());
  delete a;  // frees only its own nodes
  EXPECT_EQ(Palette(b, b.GetColorCount()), expected);
  // The copies' reducible lists point into their own trees: more colours
  // keep reducing them.
  ASSERT_TRUE(b.ProcessImage(dib));
  ASSERT_TRUE(c.ProcessImage(dib));
  EXPECT_LE(b.GetColorCount(), 16u);
  EXPECT_EQ(Palette(b, b.GetColorCount()), Palette(c, c.GetColorCount()));
  c = c;
  EXPECT_LE(c.GetColorCount(), 16u);
  GlobalFree(dib);
}

TEST(Quantizer, UnreadableBitmapsFail) {
  CQuantizer q(16, 8);
  for (int bpp : {0, 16, 32}) {
    HGLOBAL dib = Dib(2, 2, bpp, {}, 0, std::vector<BYTE>(16, 0));
    EXPECT_FALSE(q.ProcessImage(dib)) << bpp;
    GlobalFree(dib);
  }
  // Pixels or a table beyond the block's end.
  HGLOBAL cut = Dib(4, 4, 24, {}, 0, std::vector<BYTE>(48, 7), 1);
  EXPECT_FALSE(q.ProcessImage(cut));
  GlobalFree(cut);
  HGLOBAL noTable = Dib(2, 1, 8, std::vector<RGBQUAD>(10), 0, {0, 0, 0, 0});
  EXPECT_FALSE(q.ProcessImage(noTable));
  GlobalFree(noTable);
  EXPECT_FALSE(q.ProcessImage(nullptr));
  BYTE notGlobal[64] = {};
  EXPECT_FALSE(q.ProcessImage(notGlobal));
  EXPECT_EQ(q.GetColorCount(), 0u);
}
