// The holder of the one database engine object.
#include <DatavaultSingleTone.h>
#include <gtest/gtest.h>

namespace {

// Names itself as the template argument, so the holder returns an Engine pointer and value can be
// read through it.
struct Engine : CDatavaultSingleTone<Engine> {
  virtual ~Engine() = default;
  int value = 3;
};

TEST(DatavaultSingleTone, HoldsTheObjectWhileItLives) {
  EXPECT_EQ(CDatavaultSingleTone<Engine>::GetSingleTone(), nullptr);
  {
    Engine e;
    EXPECT_EQ(CDatavaultSingleTone<Engine>::GetSingleTone(), &e);
    EXPECT_EQ(CDatavaultSingleTone<Engine>::GetSingleTone()->value, 3);
  }
  // Leaving the inner scope destroyed the object, which must empty the holder.
  EXPECT_EQ(CDatavaultSingleTone<Engine>::GetSingleTone(), nullptr);
}

}  // namespace
