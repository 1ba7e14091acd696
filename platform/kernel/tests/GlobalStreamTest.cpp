// Global memory blocks and the stream over them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

TEST(GlobalMemory, MovableBlockLocksToItsBytesAndFreesOnce) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
  // A stale handle is refused, not freed again.
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
}

TEST(GlobalMemory, FixedBlockHandleIsItsAddress) {
  HGLOBAL h = GlobalAlloc(GPTR, 8);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(HGlobalStream, ReadsTheBlockAndLeavesItToTheCaller) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(h), "hello", 5);
  GlobalUnlock(h);
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &s), S_OK);
  char buf[8] = {};
  ULONG got = 0;
  EXPECT_EQ(s->Read(buf, 3, &got), S_OK);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(s->Read(buf + 3, 5, &got), S_FALSE);  // only two left
  EXPECT_EQ(got, 2u);
  EXPECT_STREQ(buf, "hello");
  STATSTG st;
  EXPECT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.cbSize.QuadPart, 5u);
  HGLOBAL back = nullptr;
  EXPECT_EQ(GetHGlobalFromStream(s, &back), S_OK);
  EXPECT_EQ(back, h);
  s->Release();
  // Not deleted on release: the block is still the caller's.
  EXPECT_EQ(GlobalSize(h), 5u);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(HGlobalStream, GrowsOnWriteSeeksAndFreesItsOwnBlock) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  ULONG done = 0;
  EXPECT_EQ(s->Write("abcdef", 6, &done), S_OK);
  EXPECT_EQ(done, 6u);
  LARGE_INTEGER to;
  to.QuadPart = 2;
  ULARGE_INTEGER pos;
  EXPECT_EQ(s->Seek(to, STREAM_SEEK_SET, &pos), S_OK);
  EXPECT_EQ(pos.QuadPart, 2u);
  EXPECT_EQ(s->Write("XY", 2, &done), S_OK);
  to.QuadPart = -1;
  EXPECT_NE(s->Seek(to, STREAM_SEEK_SET, nullptr), S_OK);
  IStream* c = nullptr;
  ASSERT_EQ(s->Clone(&c), S_OK);
  to.QuadPart = 0;
  c->Seek(to, STREAM_SEEK_SET, nullptr);
  char buf[7] = {};
  c->Read(buf, 6, &done);
  EXPECT_STREQ(buf, "abXYef");
  s->Release();
  // The clone still holds the block.
  c->Seek(to, STREAM_SEEK_SET, nullptr);
  std::memset(buf, 0, sizeof buf);
  c->Read(buf, 2, &done);
  EXPECT_STREQ(buf, "ab");
  c->Release();
}
