// COM basics: BSTR, VARIANT, apartments, the class table and the
// compiler-support classes.
#include <comdef.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "Utf16.h"
#include "tav/path.h"

namespace tavcom {

std::string ToUtf8(std::u16string_view s) { return tav::Utf16ToUtf8(s.data(), s.size()); }

std::u16string FromUtf8(std::string_view s) { return tav::Utf8ToUtf16(s.data(), s.size()); }

}  // namespace tavcom

// ---- BSTR ---------------------------------------------------------------------------------

extern "C" BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // The byte length sits in the four bytes before the text.
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  // Counts the text without its terminator. With 3 characters the block has 4 + (3 + 1) * 2 = 12
  // bytes, the prefix holds 6, and the caller gets a pointer 4 bytes into the block.
  uint32_t bytes = length * sizeof(OLECHAR);
  std::memcpy(block, &bytes, sizeof bytes);
  BSTR s = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
  // A null text gives a zero-filled string of the asked length, which _bstr_t::operator+ then
  // fills in place.
  if (text)
    std::memcpy(s, text, length * sizeof(OLECHAR));
  else
    std::memset(s, 0, length * sizeof(OLECHAR));
  s[length] = 0;
  return s;
}

extern "C" BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT n = 0;
  while (text[n]) ++n;
  return SysAllocStringLen(text, n);
}

// The allocation starts at the length prefix, so free needs the pointer moved back by those four
// bytes. Null is accepted.
extern "C" void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t));
}

extern "C" UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t), sizeof bytes);
  return bytes;
}

extern "C" UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

// ---- VARIANT --------------------------------------------------------------------------------

extern "C" void VariantInit(VARIANT* v) {
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

// Releases what the variant owns, a string or one interface reference, and resets it to VT_EMPTY.
// After that a second call finds nothing to free.
extern "C" HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (v->punkVal) v->punkVal->Release();
      break;
    default:
      break;
  }
  VariantInit(v);
  return S_OK;
}

// Builds the copy first and clears dest last. A failed string allocation thus leaves dest as it
// was, and AddRef comes before the Release in VariantClear, which matters when both variants hold
// the same object.
extern "C" HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VARIANT tmp = *src;
  if (src->vt == VT_BSTR) {
    tmp.bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
    if (src->bstrVal && !tmp.bstrVal) return E_OUTOFMEMORY;
  } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal) {
    src->punkVal->AddRef();
  }
  VariantClear(dest);
  *dest = tmp;
  return S_OK;
}

namespace {

// The common step for number conversions, false for types it cannot read. A string counts as a
// number when strtod uses it up apart from blanks and tabs around it: " 12 " gives 12, while
// "12px" and a blank string fail. True gives -1, the value of VARIANT_TRUE.
bool VariantToDouble(const VARIANT& v, double* out) {
  switch (v.vt) {
    case VT_EMPTY: *out = 0; return true;
    case VT_I2: *out = v.iVal; return true;
    case VT_I4: *out = v.lVal; return true;
    case VT_INT: *out = v.intVal; return true;
    case VT_UI4: *out = v.ulVal; return true;
    case VT_UINT: *out = v.uintVal; return true;
    case VT_UI2: *out = v.uiVal; return true;
    case VT_I1: *out = v.cVal; return true;
    case VT_UI1: *out = v.bVal; return true;
    case VT_I8: *out = (double)v.llVal; return true;
    case VT_UI8: *out = (double)v.ullVal; return true;
    case VT_R4: *out = v.fltVal; return true;
    case VT_R8: *out = v.dblVal; return true;
    case VT_BOOL: *out = v.boolVal ? -1 : 0; return true;
    case VT_BSTR: {
      std::string s = tavcom::ToUtf8(std::u16string_view(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal)));
      char* end = nullptr;
      const char* b = s.c_str();
      while (*b == ' ' || *b == '\t') ++b;
      if (!*b) return false;
      double d = std::strtod(b, &end);
      while (end && (*end == ' ' || *end == '\t')) ++end;
      if (!end || *end) return false;
      *out = d;
      return true;
    }
    default:
      return false;
  }
}

std::u16string VariantToText(const VARIANT& v, bool* ok) {
  *ok = true;
  char buf[64];
  switch (v.vt) {
    case VT_EMPTY: return u"";
    case VT_BSTR: return std::u16string(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal));
    case VT_BOOL: return v.boolVal ? u"True" : u"False";
    // 64-bit integers are printed directly because a double holds integers exactly only up to
    // 2^53; 9007199254740993 would come out as 9007199254740992. The narrower integers fit a
    // double exactly and share the default branch.
    case VT_I8: std::snprintf(buf, sizeof buf, "%lld", (long long)v.llVal); break;
    case VT_UI8: std::snprintf(buf, sizeof buf, "%llu", (unsigned long long)v.ullVal); break;
    case VT_R4:
    // Fifteen significant digits hide the rounding of binary fractions, so 0.1 reads as 0.1 and
    // not with a tail of stray digits.
    case VT_R8: std::snprintf(buf, sizeof buf, "%.15g", v.vt == VT_R4 ? (double)v.fltVal : v.dblVal); break;
    default: {
      double d;
      if (!VariantToDouble(v, &d)) {
        *ok = false;
        return u"";
      }
      std::snprintf(buf, sizeof buf, "%.0f", d);
    }
  }
  return tavcom::FromUtf8(buf);
}

}  // namespace

// Converts into a local variant and touches dest only when that has worked. So dest and src may be
// the same variant, which _variant_t::ChangeType relies on, and a failed conversion keeps the old
// value.
extern "C" HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT out;
  VariantInit(&out);
  if (src->vt == vt) {
    HRESULT hr = VariantCopy(&out, src);
    if (FAILED(hr)) return hr;
  } else if (vt == VT_BSTR) {
    bool ok;
    std::u16string t = VariantToText(*src, &ok);
    if (!ok) return DISP_E_TYPEMISMATCH;
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocStringLen(t.data(), (UINT)t.size());
  } else {
    double d;
    // The words for true and false are accepted here in two spellings; other text has to be a
    // number, where nonzero means true. "TRUE" is thus a type mismatch.
    if (src->vt == VT_BSTR && vt == VT_BOOL) {
      std::u16string t(src->bstrVal ? src->bstrVal : u"");
      if (t == u"True" || t == u"true") {
        d = -1;
      } else if (t == u"False" || t == u"false") {
        d = 0;
      } else if (!VariantToDouble(*src, &d)) {
        return DISP_E_TYPEMISMATCH;
      }
    } else if (!VariantToDouble(*src, &d)) {
      return DISP_E_TYPEMISMATCH;
    }
    switch (vt) {
      // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      case VT_I4: out.lVal = (LONG)std::llround(d); break;
      case VT_I2: out.iVal = (SHORT)std::llround(d); break;
      case VT_UI4: out.ulVal = (ULONG)std::llround(d); break;
      case VT_INT: out.intVal = (INT)std::llround(d); break;
      case VT_R8: out.dblVal = d; break;
      case VT_BOOL: out.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
      default: return DISP_E_BADVARTYPE;
    }
    out.vt = vt;
  }
  VariantClear(dest);
  *dest = out;
  return S_OK;
}

// ---- apartments and classes ------------------------------------------------------------------

namespace {

// Counts the initialisations of this thread that are still open. CoCreateInstance refuses while it
// is 0, even if another thread has initialised COM.
thread_local int t_comInits = 0;

struct ComClass {
  CLSID clsid;
  std::u16string progId;
  TavComFactory factory;
};

// The lock and the table are function-local statics, so they exist by the time a static object in
// another source file registers a class before main.
std::mutex& ClassLock() {
  static std::mutex m;
  return m;
}
std::vector<ComClass>& Classes() {
  static std::vector<ComClass> classes;
  return classes;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void TavRegisterComClass(REFCLSID clsid, const OLECHAR* progId, TavComFactory factory) {
  std::lock_guard<std::mutex> lock(ClassLock());
  Classes().push_back({clsid, progId ? std::u16string(progId) : std::u16string(), factory});
}

extern "C" HRESULT CoInitializeEx(LPVOID, DWORD) {
  // Apartments are not told apart: objects of this platform may be used from
  // any thread that has initialised COM.
  return t_comInits++ == 0 ? S_OK : S_FALSE;
}
extern "C" HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
extern "C" void CoUninitialize() {
  if (t_comInits > 0) --t_comInits;
}
extern "C" HRESULT OleInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
extern "C" void OleUninitialize() { CoUninitialize(); }

extern "C" HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::u16string_view want(progId);
  std::lock_guard<std::mutex> lock(ClassLock());
  for (const ComClass& c : Classes()) {
    // A ProgID with a version suffix names the same class.
    std::u16string_view have(c.progId);
    if (have.empty()) continue;
    // "Msxml2.DOMDocument.4.0" matches an entry "Msxml2.DOMDocument": the first 18 characters
    // agree and the next one is a dot. Without the dot check a longer name such as
    // "Msxml2.DOMDocumentX" would match too.
    if (EqualNoCase(want, have) ||
        (want.size() > have.size() && want[have.size()] == u'.' && EqualNoCase(want.substr(0, have.size()), have))) {
      *clsid = c.clsid;
      return S_OK;
    }
  }
  return CO_E_CLASSSTRING;
}

extern "C" HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (t_comInits == 0) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  TavComFactory factory = nullptr;
  {
    std::lock_guard<std::mutex> lock(ClassLock());
    for (const ComClass& c : Classes())
      if (c.clsid == clsid) factory = c.factory;
  }
  if (!factory) return REGDB_E_CLASSNOTREG;
  // Called outside the lock, so a factory may itself use the class table. The object arrives with
  // one reference, QueryInterface adds the caller's, and Release drops the first; if the interface
  // is missing, that Release destroys the object.
  IUnknown* obj = factory();
  if (!obj) return E_OUTOFMEMORY;
  HRESULT hr = obj->QueryInterface(iid, ppv);
  obj->Release();
  return hr;
}

// ---- _com_error -------------------------------------------------------------------------------

std::u16string TavComErrorText(HRESULT hr) {
  struct Known {
    HRESULT hr;
    const char* text;
  };
  static const Known kKnown[] = {
      {S_OK, "The operation completed successfully."},
      {E_UNEXPECTED, "Catastrophic failure"},
      {E_NOTIMPL, "Not implemented"},
      {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
      {E_INVALIDARG, "The parameter is incorrect."},
      {E_NOINTERFACE, "No such interface supported"},
      {E_POINTER, "Invalid pointer"},
      {E_HANDLE, "The handle is invalid."},
      {E_ABORT, "Operation aborted"},
      {E_FAIL, "Unspecified error"},
      {E_ACCESSDENIED, "Access is denied."},
      {E_PENDING, "The data necessary to complete this operation is not yet available."},
      {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
      {CO_E_CLASSSTRING, "Invalid class string"},
      {REGDB_E_CLASSNOTREG, "Class not registered"},
      {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},
      {DISP_E_BADVARTYPE, "Bad variable type."},
      {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified."},
      {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "The system cannot find the path specified."},
      {HRESULT_FROM_WIN32(112), "There is not enough space on the disk."},
      {HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT), "The media is write protected."},
      {HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION),
       "The process cannot access the file because it is being used by another process."},
  };
  for (const Known& k : kKnown)
    if (k.hr == hr) return tavcom::FromUtf8(k.text);
  // Codes outside the table are shown in hex, so 0x800C0006 reads "Unknown error 0x800C0006".
  char buf[64];
  std::snprintf(buf, sizeof buf, "Unknown error 0x%08X", (unsigned)hr);
  return tavcom::FromUtf8(buf);
}

// The text is made on the first call and kept in the error object, so the returned pointer is good
// as long as that object lives.
const TCHAR* _com_error::ErrorMessage() const {
  if (m_message.empty()) m_message = TavComErrorText(m_hr);
  return (const TCHAR*)m_message.c_str();
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
void _com_issue_errorex(HRESULT hr, IUnknown*, REFIID) { throw _com_error(hr); }

// ---- _bstr_t ------------------------------------------------------------------------------------

_bstr_t::_bstr_t(const _bstr_t& other) noexcept : m_data(other.m_data) {
  // Copies share one Data block and count it; the text itself is not copied.
  if (m_data) ++m_data->refs;
}

_bstr_t::_bstr_t(const OLECHAR* text) : m_data(nullptr) {
  if (text) Attach(SysAllocString(text));
}

_bstr_t::_bstr_t(const char* utf8) : m_data(nullptr) {
  if (utf8) {
    std::u16string w = tavcom::FromUtf8(utf8);
    Attach(SysAllocStringLen(w.data(), (UINT)w.size()));
  }
}

_bstr_t::_bstr_t(BSTR text, bool copy) : m_data(nullptr) {
  if (copy)
    Assign(text);
  else
    Attach(text);
}

// Takes the text of a variant that VariantChangeType can turn into a string; others, VT_NULL among
// them, throw. The string in tmp passes to this object, so tmp must not be cleared.
_bstr_t::_bstr_t(const VARIANT& v) : m_data(nullptr) {
  VARIANT tmp;
  VariantInit(&tmp);
  HRESULT hr = VariantChangeType(&tmp, &v, 0, VT_BSTR);
  if (FAILED(hr)) _com_issue_error(hr);
  Attach(tmp.bstrVal);
}

_bstr_t::~_bstr_t() { release(); }

// The last holder frees the block: the BSTR with its own function, the cached UTF-8 text with free
// because narrow takes it from malloc.
void _bstr_t::release() noexcept {
  if (m_data && --m_data->refs == 0) {
    SysFreeString(m_data->bstr);
    std::free(m_data->narrow);
    delete m_data;
  }
  m_data = nullptr;
}

_bstr_t& _bstr_t::operator=(const _bstr_t& other) noexcept {
  // Counting up before release keeps the block alive when both sides share it, as in
  // self-assignment.
  if (other.m_data) ++other.m_data->refs;
  release();
  m_data = other.m_data;
  return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& other) noexcept {
  if (this != &other) {
    release();
    m_data = other.m_data;
    other.m_data = nullptr;
  }
  return *this;
}

_bstr_t& _bstr_t::operator=(const OLECHAR* text) {
  // The new string is complete before the old one goes, so text may point into this object's own
  // buffer.
  _bstr_t tmp(text);
  return *this = std::move(tmp);
}

_bstr_t& _bstr_t::operator=(const char* utf8) {
  _bstr_t tmp(utf8);
  return *this = std::move(tmp);
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& other) {
  *this = *this + other;
  return *this;
}

_bstr_t _bstr_t::operator+(const _bstr_t& other) const {
  UINT a = length(), b = other.length();
  BSTR s = SysAllocStringLen(nullptr, a + b);
  if (!s) _com_issue_error(E_OUTOFMEMORY);
  if (a) std::memcpy(s, GetBSTR(), a * sizeof(OLECHAR));
  if (b) std::memcpy(s + a, other.GetBSTR(), b * sizeof(OLECHAR));
  _bstr_t r;
  r.Attach(s);
  return r;
}

// The UTF-8 form is made on first use and kept in the shared block, so copies get the same
// pointer. It stays valid until the last holder lets go of the block.
const char* _bstr_t::narrow() const {
  if (!m_data) return nullptr;
  if (!m_data->narrow) {
    std::string s = tavcom::ToUtf8(std::u16string_view(m_data->bstr ? m_data->bstr : u"", length()));
    m_data->narrow = static_cast<char*>(std::malloc(s.size() + 1));
    if (!m_data->narrow) _com_issue_error(E_OUTOFMEMORY);
    std::memcpy(m_data->narrow, s.c_str(), s.size() + 1);
  }
  return m_data->narrow;
}

bool _bstr_t::operator==(const _bstr_t& other) const {
  if (length() != other.length()) return false;
  return length() == 0 || std::memcmp(GetBSTR(), other.GetBSTR(), length() * sizeof(OLECHAR)) == 0;
}

// With fromString true the caller gets a new BSTR to free; with false it gets the one held here,
// which stays owned by this object.
BSTR _bstr_t::copy(bool fromString) const {
  if (!m_data || !m_data->bstr) return nullptr;
  return fromString ? SysAllocStringLen(m_data->bstr, length()) : m_data->bstr;
}

// Takes ownership of text; the caller must not free it. A null still gets a block, which
// GetAddress needs to have a place to point at.
void _bstr_t::Attach(BSTR text) {
  release();
  m_data = new Data{text, nullptr, 1};
}

BSTR _bstr_t::Detach() {
  if (!m_data) return nullptr;
  BSTR s;
  // A sole holder gives its BSTR away and nulls the field so that release does not free it. A
  // shared block has to keep its string for the others, so the caller gets a copy.
  if (m_data->refs == 1) {
    s = m_data->bstr;
    m_data->bstr = nullptr;
  } else {
    s = copy();
  }
  release();
  return s;
}

BSTR* _bstr_t::GetAddress() {
  // A fresh block keeps a write through the returned address from changing copies that share the
  // old one, and leaves no stale UTF-8 text behind.
  Attach(nullptr);
  return &m_data->bstr;
}

void _bstr_t::Assign(BSTR text) {
  // The copy is made before Attach releases the old block, so text may be this object's own BSTR.
  Attach(text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr);
}

// ---- _variant_t -----------------------------------------------------------------------------------

_variant_t::_variant_t(const VARIANT& v) {
  // The base VARIANT starts with undefined contents, and VariantCopy clears its target; without
  // this it would free garbage.
  VariantInit(this);
  HRESULT hr = VariantCopy(this, &v);
  if (FAILED(hr)) _com_issue_error(hr);
}

_variant_t::_variant_t(const _variant_t& v) : _variant_t(static_cast<const VARIANT&>(v)) {}

_variant_t::_variant_t(_variant_t&& v) noexcept {
  *static_cast<VARIANT*>(this) = static_cast<VARIANT&>(v);
  // Both variants now hold the same pointer; emptying the source leaves one owner.
  VariantInit(&v);
}

_variant_t::_variant_t(const OLECHAR* text) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = SysAllocString(text ? text : u"");
}

_variant_t::_variant_t(const char* utf8) {
  VariantInit(this);
  std::u16string w = tavcom::FromUtf8(utf8 ? utf8 : "");
  vt = VT_BSTR;
  bstrVal = SysAllocStringLen(w.data(), (UINT)w.size());
}

_variant_t::_variant_t(const _bstr_t& text) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = text.GetBSTR() ? SysAllocStringLen(text.GetBSTR(), text.length()) : SysAllocString(u"");
}

_variant_t::_variant_t(int value) {
  VariantInit(this);
  vt = VT_I4;
  lVal = value;
}

_variant_t::_variant_t(long value) {
  VariantInit(this);
  vt = VT_I4;
  lVal = (LONG)value;
}

_variant_t::_variant_t(unsigned int value) {
  VariantInit(this);
  vt = VT_UI4;
  ulVal = value;
}

_variant_t::_variant_t(bool value) {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(double value) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = value;
}

_variant_t::_variant_t(IUnknown* unknown, bool addRef) {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = unknown;
  // The destructor releases the pointer. With addRef false the object takes over a reference the
  // caller already holds.
  if (unknown && addRef) unknown->AddRef();
}

_variant_t::~_variant_t() { VariantClear(this); }

_variant_t& _variant_t::operator=(const _variant_t& v) {
  HRESULT hr = VariantCopy(this, &v);
  if (FAILED(hr)) _com_issue_error(hr);
  return *this;
}

_variant_t& _variant_t::operator=(_variant_t&& v) noexcept {
  if (this != &v) {
    VariantClear(this);
    *static_cast<VARIANT*>(this) = static_cast<VARIANT&>(v);
    VariantInit(&v);
  }
  return *this;
}

void _variant_t::Clear() { VariantClear(this); }

void _variant_t::ChangeType(VARTYPE type, const _variant_t* src) {
  HRESULT hr = VariantChangeType(this, src ? src : this, 0, type);
  if (FAILED(hr)) _com_issue_error(hr);
}

VARIANT _variant_t::Detach() {
  // The caller becomes the owner and has to call VariantClear on the result.
  VARIANT v = *this;
  VariantInit(this);
  return v;
}

_variant_t::operator _bstr_t() const { return _bstr_t(static_cast<const VARIANT&>(*this)); }

_variant_t::operator long() const {
  VARIANT tmp;
  VariantInit(&tmp);
  // Numbers are rounded as in VariantChangeType, so 2.5 gives 3. The result owns nothing, so tmp
  // needs no clearing.
  HRESULT hr = VariantChangeType(&tmp, this, 0, VT_I4);
  if (FAILED(hr)) _com_issue_error(hr);
  return tmp.lVal;
}

_variant_t::operator bool() const {
  VARIANT tmp;
  VariantInit(&tmp);
  // An empty variant gives false, "0" gives false and "2" gives true; text that is neither a
  // number nor a known word throws.
  HRESULT hr = VariantChangeType(&tmp, this, 0, VT_BOOL);
  if (FAILED(hr)) _com_issue_error(hr);
  return tmp.boolVal != VARIANT_FALSE;
}

_variant_t::operator double() const {
  VARIANT tmp;
  VariantInit(&tmp);
  HRESULT hr = VariantChangeType(&tmp, this, 0, VT_R8);
  if (FAILED(hr)) _com_issue_error(hr);
  return tmp.dblVal;
}
