// CGdiAni: animated GIFs from "ANIGIF" resources, their frames and delays.
#include <gtest/gtest.h>

#include "drawing/GdiAni.h"
#include "ImageFixtures.h"
#include "Pixels.h"
#include "TestPacks.h"

#include <memory>

using tavtest::GdiplusTest;

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kBlack = RGB(0, 0, 0);

// Four 3x2 frames, red, blue, green, red, with delays of 0, 1, 2 and 3
// hundredths of a second; and a single blue frame.
class GdiAniTest : public GdiplusTest {
 protected:
  void SetUp() override {
    GdiplusTest::SetUp();
    std::vector<tavtest::GifFrame> frames;
    int delay = 0;
    for (uint8_t index : {1, 2, 3, 1}) frames.push_back(tavtest::SolidFrame(0, 0, 3, 2, index, delay++));
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00};
    pack_ = tavtest::MakePack("anigif", {{11015, "ANIGIF", tavtest::MakeGif(3, 2, palette, frames)},
                                          {11016, "ANIGIF", tavtest::MakeGif(3, 2, palette, {frames[1]})},
                                          {11017, "ANIGIF", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}}});
    ASSERT_NE(pack_, nullptr);
  }
  void TearDown() override {
    if (pack_) FreeLibrary(pack_);
    GdiplusTest::TearDown();
  }

  // Draws the next frame on a fresh canvas; its colour and the delay set.
  std::pair<COLORREF, int> Next(CGdiAni& ani) {
    tavtest::Canvas canvas(4, 3, kBlack);
    CRect r(0, 0, 4, 3);
    ani.DrawAnimation(canvas.dc(), &r);
    EXPECT_EQ(canvas.at(3, 2), kBlack);  // only the picture's own size is drawn
    return {canvas.at(1, 1), ani.m_nCurrentDelay};
  }

  HMODULE pack_ = nullptr;
};

}  // namespace

TEST_F(GdiAniTest, FramesPlayInTurnWithTheirDelays) {
  CGdiAni ani;
  ASSERT_TRUE(ani.LoadGifFromResource(11015, pack_));
  EXPECT_EQ(ani.GetImageSize(), CSize(3, 2));
  EXPECT_EQ(ani.m_nFrameCount, 4);
  EXPECT_EQ(ani.m_nCurrentDelay, 0);  // a window's first timer fires at once
  // 0, 1 and 2 hundredths all show for 50 ms; 3 for 30 ms; then round again.
  std::vector<std::pair<COLORREF, int>> expected = {{kRed, 50}, {kBlue, 50}, {kGreen, 50}, {kRed, 30}, {kRed, 50}};
  for (const auto& e : expected) EXPECT_EQ(Next(ani), e);
}

TEST_F(GdiAniTest, SingleFrameDrawsWithoutReadingDelays) {
  CGdiAni ani;
  ASSERT_TRUE(ani.LoadGifFromResource(11016, pack_));
  EXPECT_EQ(ani.m_nFrameCount, 1);
  EXPECT_EQ(ani.m_pFrameDelays, nullptr);
  EXPECT_EQ(Next(ani), std::make_pair(kBlue, 0));
  EXPECT_EQ(Next(ani), std::make_pair(kBlue, 0));
}

TEST_F(GdiAniTest, MissingOrBrokenResourceLeavesItEmpty) {
  for (UINT id : {12345u, 11017u}) {
    SCOPED_TRACE(id);
    CGdiAni ani;
    EXPECT_FALSE(ani.LoadGifFromResource(id, pack_));
    EXPECT_EQ(ani.GetImageSize(), CSize(0, 0));
    EXPECT_EQ(Next(ani).first, kBlack);
  }
  // Loading again over a loaded animation replaces it.
  CGdiAni ani;
  ASSERT_TRUE(ani.LoadGifFromResource(11015, pack_));
  EXPECT_FALSE(ani.LoadGifFromResource(12345, pack_));
  EXPECT_EQ(ani.GetImageSize(), CSize(0, 0));
}

TEST_F(GdiAniTest, NullModuleMeansTheResourceChain) {
  HINSTANCE old = AfxGetResourceHandle();
  AfxSetResourceHandle(pack_);
  CGdiAni ani;
  EXPECT_TRUE(ani.LoadGifFromResource(11015, nullptr));
  AfxSetResourceHandle(old);
  EXPECT_EQ(ani.m_nFrameCount, 4);
}

TEST_F(GdiAniTest, CopiesOwnTheirPictureAndDelays) {
  auto original = std::make_unique<CGdiAni>();
  ASSERT_TRUE(original->LoadGifFromResource(11015, pack_));
  Next(*original);
  CGdiAni copy(*original);
  CGdiAni assigned;
  assigned = *original;
  assigned = assigned;
  original.reset();  // frees only its own picture and list
  EXPECT_EQ(Next(copy), std::make_pair(kBlue, 50));
  EXPECT_EQ(Next(assigned), std::make_pair(kBlue, 50));
  EXPECT_EQ(Next(copy), std::make_pair(kGreen, 50));
}

// More frames than delays (a damaged list) take the shortest delay instead
// of reading past the list.
TEST_F(GdiAniTest, DelayListShorterThanTheFramesIsNotOverread) {
  CGdiAni ani;
  ASSERT_TRUE(ani.LoadGifFromResource(11015, pack_));
  ani.m_nFrameCount = 6;
  std::vector<int> delays;
  for (int i = 0; i < 6; ++i) delays.push_back(Next(ani).second);
  EXPECT_EQ(delays, (std::vector<int>{50, 50, 50, 30, 50, 50}));
}
