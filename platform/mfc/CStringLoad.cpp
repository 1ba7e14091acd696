// CString::LoadString. String resources are not available yet: every load
// fails and leaves the string empty.
#include <mfc/CString.h>

template <typename B>
BOOL CStringT<B>::LoadString(UINT nID) {
  Empty();
  return FALSE;
}

template <typename B>
BOOL CStringT<B>::LoadString(HINSTANCE hInstance, UINT nID) {
  Empty();
  return FALSE;
}

// The members are defined here, apart from the rest of CString.cpp, so that
// the resource loader can replace this file alone.
template BOOL CStringT<char16_t>::LoadString(UINT);
template BOOL CStringT<char16_t>::LoadString(HINSTANCE, UINT);
template BOOL CStringT<char>::LoadString(UINT);
template BOOL CStringT<char>::LoadString(HINSTANCE, UINT);
