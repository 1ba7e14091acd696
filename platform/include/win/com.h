// COM basics: IUnknown and IDispatch, BSTR and VARIANT, apartments and
// CoCreateInstance over an in-process class table, and the compiler-support
// classes _bstr_t, _variant_t, _com_error and _com_ptr_t.
//
// There is no system registry of classes: an area of the platform that
// implements a coclass registers its factory with TavRegisterComClass at load
// time. CoCreateInstance fails with CO_E_NOTINITIALIZED on a thread that has
// not called CoInitialize(Ex), as on Windows.
#pragma once

#include "types.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// ---- HRESULTs of COM ----------------------------------------------------------
#define CO_E_NOTINITIALIZED _HRESULT_TYPEDEF_(0x800401F0L)
#define CO_E_CLASSSTRING _HRESULT_TYPEDEF_(0x800401F3L)
#define REGDB_E_CLASSNOTREG _HRESULT_TYPEDEF_(0x80040154L)
#define CLASS_E_NOAGGREGATION _HRESULT_TYPEDEF_(0x80040110L)
#define RPC_E_CHANGED_MODE _HRESULT_TYPEDEF_(0x80010106L)
#define DISP_E_TYPEMISMATCH _HRESULT_TYPEDEF_(0x80020005L)
#define DISP_E_BADVARTYPE _HRESULT_TYPEDEF_(0x80020008L)

// ---- class contexts and apartments -----------------------------------------------
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// ---- interface identity -------------------------------------------------------------
// Every interface class carries its IID as a static member named tav_iid;
// __uuidof(I) reads it. Coclasses are named by a CLSID constant instead.
template <class I>
constexpr const IID& tav_uuidof() { return I::tav_iid; }
#define __uuidof(x) tav_uuidof<x>()

extern "C++" {

struct TAVAPI IUnknown {
  static constexpr IID tav_iid = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Late binding is not provided; IDispatch only marks automation interfaces.
struct TAVAPI IDispatch : IUnknown {
  static constexpr IID tav_iid = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
};
typedef IDispatch* LPDISPATCH;

}  // extern "C++"

// ---- BSTR and VARIANT ------------------------------------------------------------------
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

typedef unsigned short VARTYPE;
enum VARENUM {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
};

typedef double DATE;

typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONGLONG llVal;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    CHAR cVal;
    BYTE bVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    DATE date;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
  };
} VARIANT, VARIANTARG, *LPVARIANT;

extern "C" {
// A BSTR is a UTF-16 text with its byte length stored just before it and a
// terminating zero after it; it may hold zeros of its own.
TAVAPI BSTR SysAllocString(const OLECHAR* text);
TAVAPI BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
TAVAPI void SysFreeString(BSTR text);
TAVAPI UINT SysStringLen(BSTR text);
TAVAPI UINT SysStringByteLen(BSTR text);

TAVAPI void VariantInit(VARIANT* v);
TAVAPI HRESULT VariantClear(VARIANT* v);
TAVAPI HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts to VT_BSTR, VT_I4, VT_BOOL, VT_R8, VT_UI4 or VT_I2 (the types the
// system asks for); dest may be src.
TAVAPI HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// ---- apartments and class creation ------------------------------------------------------
TAVAPI HRESULT CoInitialize(LPVOID reserved);
TAVAPI HRESULT CoInitializeEx(LPVOID reserved, DWORD coinit);
TAVAPI void CoUninitialize();
TAVAPI HRESULT OleInitialize(LPVOID reserved);
TAVAPI void OleUninitialize();
TAVAPI HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* ppv);
TAVAPI HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
}

// A factory makes a new object of the class and returns its IUnknown with one
// reference, or null.
typedef IUnknown* (*TavComFactory)();
TAVAPI void TavRegisterComClass(REFCLSID clsid, const OLECHAR* progId, TavComFactory factory);

// ---- compiler-support classes ----------------------------------------------------------
// Text of an HRESULT the way the system's message boxes show it.
TAVAPI std::u16string TavComErrorText(HRESULT hr);

class TAVAPI _com_error {
 public:
  explicit _com_error(HRESULT hr) : m_hr(hr) {}
  _com_error(HRESULT hr, const std::u16string& description) : m_hr(hr), m_description(description) {}
  virtual ~_com_error() = default;

  HRESULT Error() const { return m_hr; }
  WORD WCode() const { return (WORD)(m_hr & 0xFFFF); }
  // The system's text for the error; valid as long as the error object.
  const TCHAR* ErrorMessage() const;
  // A description given by the object that raised it, or empty.
  const TCHAR* Description() const { return (const TCHAR*)m_description.c_str(); }

 private:
  HRESULT m_hr;
  std::u16string m_description;
  mutable std::u16string m_message;
};

// Raises a _com_error for a failed HRESULT.
[[noreturn]] TAVAPI void _com_issue_error(HRESULT hr);
[[noreturn]] TAVAPI void _com_issue_errorex(HRESULT hr, IUnknown* source, REFIID iid);

// A shared, reference-counted BSTR. Converts to wide text; narrow (UTF-8)
// text only on request through narrow() or an explicit cast, so that it can
// initialise a CString without ambiguity.
class TAVAPI _bstr_t {
 public:
  _bstr_t() noexcept : m_data(nullptr) {}
  _bstr_t(const _bstr_t& other) noexcept;
  _bstr_t(_bstr_t&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
  _bstr_t(const OLECHAR* text);
  _bstr_t(const char* utf8);
  _bstr_t(BSTR text, bool copy);
  _bstr_t(const VARIANT& v);
  ~_bstr_t();

  _bstr_t& operator=(const _bstr_t& other) noexcept;
  _bstr_t& operator=(_bstr_t&& other) noexcept;
  _bstr_t& operator=(const OLECHAR* text);
  _bstr_t& operator=(const char* utf8);

  _bstr_t& operator+=(const _bstr_t& other);
  _bstr_t operator+(const _bstr_t& other) const;

  operator const OLECHAR*() const noexcept { return m_data ? m_data->bstr : nullptr; }
  operator OLECHAR*() const noexcept { return m_data ? m_data->bstr : nullptr; }
  explicit operator const char*() const { return narrow(); }
  // UTF-8 form, kept until the text changes.
  const char* narrow() const;

  bool operator!() const noexcept { return m_data == nullptr || m_data->bstr == nullptr; }
  bool operator==(const _bstr_t& other) const;
  bool operator!=(const _bstr_t& other) const { return !(*this == other); }

  unsigned int length() const noexcept { return m_data ? SysStringLen(m_data->bstr) : 0; }
  BSTR copy(bool fromString = true) const;
  void Attach(BSTR text);
  BSTR Detach();
  BSTR GetBSTR() const noexcept { return m_data ? m_data->bstr : nullptr; }
  BSTR* GetAddress();
  void Assign(BSTR text);

 private:
  struct Data {
    BSTR bstr;
    mutable char* narrow;
    long refs;
  };
  void release() noexcept;
  Data* m_data;
};

// An owning VARIANT. Holds BSTR, integer, boolean, double or interface values.
class TAVAPI _variant_t : public tagVARIANT {
 public:
  _variant_t() noexcept { VariantInit(this); }
  _variant_t(const VARIANT& v);
  _variant_t(const _variant_t& v);
  _variant_t(_variant_t&& v) noexcept;
  _variant_t(const OLECHAR* text);
  _variant_t(const char* utf8);
  _variant_t(const _bstr_t& text);
  _variant_t(int value);
  _variant_t(long value);
  _variant_t(unsigned int value);
  _variant_t(bool value);
  _variant_t(double value);
  _variant_t(IUnknown* unknown, bool addRef = true);
  ~_variant_t();

  _variant_t& operator=(const _variant_t& v);
  _variant_t& operator=(_variant_t&& v) noexcept;

  void Clear();
  void ChangeType(VARTYPE vt, const _variant_t* src = nullptr);
  VARIANT Detach();

  // Conversions raise _com_error when the value cannot be converted.
  operator _bstr_t() const;
  operator long() const;
  operator int() const { return (int)(long)*this; }
  operator bool() const;
  operator double() const;
};

// Smart interface pointer. Assignment from another interface or IUnknown
// asks QueryInterface; null results leave an empty pointer.
template <class T>
class _com_ptr_t {
 public:
  typedef T Interface;

  _com_ptr_t() noexcept : m_p(nullptr) {}
  _com_ptr_t(std::nullptr_t) noexcept : m_p(nullptr) {}
  _com_ptr_t(int null) : m_p(nullptr) {
    if (null != 0) _com_issue_error(E_POINTER);
  }
  _com_ptr_t(T* p, bool addRef = true) noexcept : m_p(p) {
    if (m_p && addRef) m_p->AddRef();
  }
  _com_ptr_t(const _com_ptr_t& other) noexcept : m_p(other.m_p) {
    if (m_p) m_p->AddRef();
  }
  _com_ptr_t(_com_ptr_t&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
  template <class U>
  _com_ptr_t(const _com_ptr_t<U>& other) : m_p(nullptr) {
    query(other.GetInterfacePtr());
  }
  template <class U, class = std::enable_if_t<!std::is_convertible_v<U*, T*>>>
  explicit _com_ptr_t(U* other) : m_p(nullptr) {
    query(other);
  }
  explicit _com_ptr_t(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) : m_p(nullptr) {
    HRESULT hr = CreateInstance(clsid, outer, context);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  ~_com_ptr_t() { _Release(); }

  _com_ptr_t& operator=(const _com_ptr_t& other) noexcept {
    if (other.m_p) other.m_p->AddRef();
    _Release();
    m_p = other.m_p;
    return *this;
  }
  _com_ptr_t& operator=(_com_ptr_t&& other) noexcept {
    if (this != std::addressof(other)) {
      _Release();
      m_p = other.m_p;
      other.m_p = nullptr;
    }
    return *this;
  }
  _com_ptr_t& operator=(T* p) noexcept {
    if (p) p->AddRef();
    _Release();
    m_p = p;
    return *this;
  }
  _com_ptr_t& operator=(std::nullptr_t) noexcept {
    _Release();
    return *this;
  }
  _com_ptr_t& operator=(int null) {
    if (null != 0) _com_issue_error(E_POINTER);
    _Release();
    return *this;
  }
  template <class U>
  _com_ptr_t& operator=(const _com_ptr_t<U>& other) {
    _com_ptr_t tmp(other);
    *this = std::move(tmp);
    return *this;
  }

  HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
    _Release();
    void* pv = nullptr;
    HRESULT hr = CoCreateInstance(clsid, outer, context, __uuidof(T), &pv);
    if (SUCCEEDED(hr)) m_p = static_cast<T*>(pv);
    return hr;
  }
  HRESULT CreateInstance(const OLECHAR* progId, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr)) {
      _Release();
      return hr;
    }
    return CreateInstance(clsid, outer, context);
  }

  void Attach(T* p) noexcept {
    _Release();
    m_p = p;
  }
  void Attach(T* p, bool addRef) noexcept {
    if (p && addRef) p->AddRef();
    Attach(p);
  }
  T* Detach() noexcept {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  void Release() {
    if (!m_p) _com_issue_error(E_POINTER);
    m_p->Release();
    m_p = nullptr;
  }
  void AddRef() {
    if (!m_p) _com_issue_error(E_POINTER);
    m_p->AddRef();
  }
  T* GetInterfacePtr() const noexcept { return m_p; }
  T*& GetInterfacePtr() noexcept { return m_p; }

  template <class Q>
  HRESULT QueryInterface(REFIID iid, Q** pp) const {
    if (!m_p) return E_POINTER;
    return m_p->QueryInterface(iid, reinterpret_cast<void**>(pp));
  }

  operator T*() const noexcept { return m_p; }
  T* operator->() const {
    if (!m_p) _com_issue_error(E_POINTER);
    return m_p;
  }
  T& operator*() const {
    if (!m_p) _com_issue_error(E_POINTER);
    return *m_p;
  }
  // Gives the address for an out parameter; the old interface is released.
  T** operator&() noexcept {
    _Release();
    return &m_p;
  }
  explicit operator bool() const noexcept { return m_p != nullptr; }
  bool operator!() const noexcept { return m_p == nullptr; }
  bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }
  bool operator!=(std::nullptr_t) const noexcept { return m_p != nullptr; }
  bool operator==(int null) const noexcept { return null == 0 && m_p == nullptr; }
  bool operator!=(int null) const noexcept { return !(*this == null); }
  template <class U>
  bool operator==(const _com_ptr_t<U>& other) const {
    return identity(m_p) == identity(other.GetInterfacePtr());
  }

 private:
  template <class U>
  static IUnknown* identity(U* p) {
    if (!p) return nullptr;
    IUnknown* unk = nullptr;
    if (FAILED(p->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&unk)))) return nullptr;
    unk->Release();
    return unk;
  }
  template <class U>
  void query(U* p) {
    if (!p) return;
    void* pv = nullptr;
    if (SUCCEEDED(p->QueryInterface(__uuidof(T), &pv))) m_p = static_cast<T*>(pv);
  }
  void _Release() noexcept {
    if (m_p) {
      T* p = m_p;
      m_p = nullptr;
      p->Release();
    }
  }
  T* m_p;
};

#define _COM_SMARTPTR_TYPEDEF(Interface, iid) typedef _com_ptr_t<Interface> Interface##Ptr

_COM_SMARTPTR_TYPEDEF(IUnknown, __uuidof(IUnknown));
_COM_SMARTPTR_TYPEDEF(IDispatch, __uuidof(IDispatch));
