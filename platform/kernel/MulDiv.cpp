#include <windows.h>

#include <climits>
#include <cstdint>

extern "C" int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = (int64_t)number * numerator;
  // Round half away from zero: add half the divisor in the product's direction.
  bool negative = (product < 0) != (denominator < 0);
  uint64_t magnitude = product < 0 ? (uint64_t)(-product) : (uint64_t)product;
  uint64_t divisor = denominator < 0 ? (uint64_t)(-(int64_t)denominator) : (uint64_t)denominator;
  uint64_t quotient = (magnitude + divisor / 2) / divisor;
  if (negative) {
    if (quotient > (uint64_t)INT_MAX + 1) return -1;
    return (int)(-(int64_t)quotient);
  }
  if (quotient > (uint64_t)INT_MAX) return -1;
  return (int)quotient;
}
