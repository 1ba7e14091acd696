// CObject, run-time class information, diagnostics macros and the exception
// classes of the MFC core.
#pragma once

#include "../win/types.h"

#include <new>

class CObject;
class CArchive;
class CDumpContext;

// Iteration position of the collections: an opaque pointer.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

// ---- run-time classes ----

struct TAVAPI CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serializable
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of this class, or null when the class has no DECLARE_DYNCREATE.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name) \
 public:                            \
  static const CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)            \
  const CRuntimeClass class_name::class##class_name = {                                 \
      #class_name, (int)sizeof(class class_name), wSchema, pfnNew,                      \
      RUNTIME_CLASS(base_class_name)};                                                  \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                  \
  CObject* class_name::CreateObject() { return new class_name; }          \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)            \
  CObject* class_name::CreateObject() { return new class_name; }          \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// ---- CObject ----

class TAVAPI CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

 protected:
  CObject() = default;

 public:
  // Objects of the framework are not copied unless a class says how.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

namespace tav {
template <class T, class P>
T* DynamicDownCast(const CRuntimeClass* cls, P* p) {
  if (p && static_cast<const CObject*>(p)->IsKindOf(cls)) return static_cast<T*>(p);
  return nullptr;
}
}  // namespace tav

#define DYNAMIC_DOWNCAST(class_name, object) (::tav::DynamicDownCast<class_name>(RUNTIME_CLASS(class_name), object))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// ---- diagnostics ----
// The release forms: checks vanish, VERIFY still evaluates its expression.

#define ASSERT(f) ((void)sizeof(!(f)))
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)sizeof(pOb))
#define ASSERT_KINDOF(class_name, object) ((void)sizeof(object))
#define ASSERT_POINTER(p, type) ((void)sizeof(p))
#define ASSERT_NULL_OR_POINTER(p, type) ((void)sizeof(p))
#define ENSURE(cond) \
  do {               \
    if (!(cond)) AfxThrowInvalidArgException(); \
  } while (0)
#define ENSURE_ARG(cond) ENSURE(cond)
#define ENSURE_VALID(p) ENSURE((p) != nullptr)
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define TRACE1(s, a) ((void)0)
#define TRACE2(s, a, b) ((void)0)
#define TRACE3(s, a, b, c) ((void)0)
#define DEBUG_NEW new
#define DEBUG_ONLY(f) ((void)0)
#define AfxDebugBreak() ((void)0)

// "Readable pointer" checks: only a null pointer is refused.
TAVAPI BOOL AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
TAVAPI BOOL AfxIsValidString(LPCWSTR psz, int nLength = -1);
TAVAPI BOOL AfxIsValidString(LPCSTR psz, int nLength = -1);

// ---- exceptions ----
// Thrown as pointers (throw new CMemoryException); the catcher calls Delete().

class TAVAPI CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL bAutoDelete = TRUE);
  ~CException() override;

  // Frees the exception if it was allocated on the heap by its thrower.
  void Delete();

  // Writes the description (at most nMaxError characters with the terminator);
  // FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
  // Shows the description to the user (through the handler set with
  // tav::SetExceptionReporter); returns the button chosen, 0 without a handler.
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

  BOOL m_bAutoDelete;

  // Set while a CATCH block of the macros owns the exception: Delete() is then
  // left to the end of the block.
  BOOL m_bHeldByCatch = FALSE;
};

class TAVAPI CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
};

class TAVAPI CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException() = default;
  explicit CMemoryException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class TAVAPI CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException() = default;
  explicit CNotSupportedException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class TAVAPI CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException() = default;
  explicit CInvalidArgException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// A window class, bitmap or other resource that could not be made.
class TAVAPI CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException() = default;
  explicit CResourceException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

[[noreturn]] TAVAPI void AfxThrowMemoryException();
[[noreturn]] TAVAPI void AfxThrowResourceException();
[[noreturn]] TAVAPI void AfxThrowNotSupportedException();
[[noreturn]] TAVAPI void AfxThrowInvalidArgException();

namespace tav {
// The user-visible side of CException::ReportError (a message box once the
// window manager exists). Returns the previous handler.
typedef int (*ExceptionReporter)(LPCTSTR text, UINT nType);
TAVAPI ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

// Owns the exception of a CATCH block and deletes it when the block ends,
// unless THROW_LAST passes it on.
class CatchGuard {
 public:
  explicit CatchGuard(CException* e) : m_e(e) {
    if (m_e) m_e->m_bHeldByCatch = TRUE;
  }
  ~CatchGuard() {
    if (m_e) {
      m_e->m_bHeldByCatch = FALSE;
      m_e->Delete();
    }
  }
  void Release() {
    if (m_e) m_e->m_bHeldByCatch = FALSE;
    m_e = nullptr;
  }
  CatchGuard(const CatchGuard&) = delete;
  CatchGuard& operator=(const CatchGuard&) = delete;

 private:
  CException* m_e;
};
}  // namespace tav

// The exception macros over C++ exceptions. As in the framework, the exception
// caught by CATCH is deleted at the end of its block (calling Delete() inside
// the block is harmless); THROW_LAST() passes it on instead.
#define TRY try {
#define CATCH(class_name, e) \
  }                          \
  catch (class_name * e) {   \
    ::tav::CatchGuard _tavCatchGuard(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()          \
  do {                        \
    _tavCatchGuard.Release(); \
    throw;                    \
  } while (0)
