#include <gtest/gtest.h>
#include <windows.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

TEST(LocalMemoryTest, LocalBlocksAreZeroedWhenAsked) {
  auto* p = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(0, p[i]);
  EXPECT_EQ(nullptr, LocalFree(p));
  EXPECT_EQ(nullptr, LocalFree(nullptr));
}

TEST(LocalMemoryTest, BadPointersAreToldWithoutFaulting) {
  const long page = sysconf(_SC_PAGESIZE);
  // Two pages: the first readable, the second not.
  auto* mem = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(MAP_FAILED, mem);
  ASSERT_EQ(0, mprotect(mem + page, page, PROT_NONE));
  // A string that ends right before the unreadable page.
  char16_t* tail = reinterpret_cast<char16_t*>(mem + page) - 3;
  tail[0] = u'a';
  tail[1] = u'b';
  tail[2] = 0;
  BOOL endsBefore = IsBadStringPtrW(tail, (UINT_PTR)-1);
  // One whose terminator would lie beyond it.
  char16_t* runs = reinterpret_cast<char16_t*>(mem + page) - 2;
  runs[0] = u'x';
  runs[1] = u'y';

  struct Case {
    const char* what;
    BOOL bad;
    BOOL expected;
  } cases[] = {
      {"null", IsBadStringPtrW(nullptr, 10), TRUE},
      {"literal", IsBadStringPtrW(u"hello", (UINT_PTR)-1), FALSE},
      {"ends before the hole", endsBefore, FALSE},
      {"runs into the hole", IsBadStringPtrW(runs, (UINT_PTR)-1), TRUE},
      {"runs into the hole, limited", IsBadStringPtrW(runs, 2), FALSE},
      {"inside the hole", IsBadStringPtrW(reinterpret_cast<char16_t*>(mem + page), 1), TRUE},
      {"narrow literal", IsBadStringPtrA("x", 5), FALSE},
      {"read ptr ok", IsBadReadPtr(mem, page), FALSE},
      {"read ptr across", IsBadReadPtr(mem + page - 1, 2), TRUE},
      {"read ptr empty", IsBadReadPtr(nullptr, 0), FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.bad) << c.what;
  munmap(mem, 2 * page);
}

}  // namespace
