// CString::LoadString: the text of a string id from the framework's resource
// chain (headed by the resource handle) or from one module.
#include <mfc/CString.h>
#include <mfc/resources.h>

template <typename B>
BOOL CStringT<B>::LoadString(UINT nID) {
  HINSTANCE h = AfxFindStringResourceHandle(nID);
  if (!h) {
    Empty();
    return FALSE;
  }
  return LoadString(h, nID);
}

template <typename B>
BOOL CStringT<B>::LoadString(HINSTANCE hInstance, UINT nID) {
  const char16_t* text = nullptr;
  int n = LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&text), 0);
  if (n <= 0 || !text) {
    Empty();
    return FALSE;
  }
  *this = CStringT<B>(text, n);
  return TRUE;
}

// The members are defined here, apart from the rest of CString.cpp, so that
// the resource loader can replace this file alone.
template BOOL CStringT<char16_t>::LoadString(UINT);
template BOOL CStringT<char16_t>::LoadString(HINSTANCE, UINT);
template BOOL CStringT<char>::LoadString(UINT);
template BOOL CStringT<char>::LoadString(HINSTANCE, UINT);
