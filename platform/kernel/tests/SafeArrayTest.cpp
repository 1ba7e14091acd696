// SAFEARRAYs own their elements: reading one hands out a copy, destroying
// the array frees texts and releases interfaces.
#include <gtest/gtest.h>
#include <win/safearray.h>

#include <string>

namespace {

// Only counts and never deletes itself, so it can live on the stack and refs can still be read
// after the array is gone. It starts at 1 for the test's own reference.
struct Counted : IUnknown {
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
};

TEST(SafeArray, VectorBoundsAndTexts) {
  // Lower bound 1 with two elements makes 1 and 2 the valid indexes; 0 and 3 are refused below.
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 1, 2);
  ASSERT_NE(psa, nullptr);
  LONG lo = 0, hi = 0;
  EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lo), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(psa, 1, &hi), S_OK);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  BSTR text = SysAllocString(u"+4917012345");
  LONG i = 2;
  EXPECT_EQ(SafeArrayPutElement(psa, &i, text), S_OK);
  // The array made its own copy on the put, so the source can go before the element is read.
  SysFreeString(text);
  BSTR out = nullptr;
  EXPECT_EQ(SafeArrayGetElement(psa, &i, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"+4917012345");
  SysFreeString(out);
  i = 3;
  EXPECT_EQ(SafeArrayGetElement(psa, &i, &out), DISP_E_BADINDEX);
  i = 0;
  EXPECT_EQ(SafeArrayPutElement(psa, &i, nullptr), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, InterfacesAreReferencedWhileHeld) {
  Counted obj;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
  ASSERT_NE(psa, nullptr);
  LONG i = 0;
  ASSERT_EQ(SafeArrayPutElement(psa, &i, static_cast<IUnknown*>(&obj)), S_OK);
  EXPECT_EQ(obj.refs, 2u);
  IUnknown* got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(psa, &i, &got), S_OK);
  EXPECT_EQ(got, &obj);
  EXPECT_EQ(obj.refs, 3u);
  // Gives back the reference the read added, from 3 to 2; the array still holds its own.
  got->Release();
  ASSERT_EQ(SafeArrayLock(psa), S_OK);
  // A locked array refuses to be destroyed and keeps its element. Only the destroy after the
  // unlock takes refs from 2 to 1.
  EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnlock(psa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  EXPECT_EQ(obj.refs, 1u);
}

TEST(SafeArray, OnlyOneDimensionAndKnownTypes) {
  // Both bounds are valid, two elements from 0, so the number of dimensions is what gets refused.
  SAFEARRAYBOUND b[2] = {{2, 0}, {2, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_I4, 2, b), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

}  // namespace
