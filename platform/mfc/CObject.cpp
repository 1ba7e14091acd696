/*
 * Gives objects run-time type information through static CRuntimeClass records linked from class
 * to base. IsKindOf fetches the object's record virtually and walks that chain, while CreateObject
 * calls the factory stored in the record.
 */
#include <afx.h>

// Schema 0xFFFF means not serializable, and the null base pointer ends every walk that reaches
// CObject.
const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

CObject::~CObject() = default;

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnCreateObject) return nullptr;
  return m_pfnCreateObject();
}

// Records are compared by address, and a class counts as derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (!pBaseClass) return FALSE;
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

BOOL AfxIsValidAddress(const void* p, UINT_PTR, BOOL) { return p != nullptr; }
BOOL AfxIsValidString(LPCWSTR psz, int) { return psz != nullptr; }
BOOL AfxIsValidString(LPCSTR psz, int) { return psz != nullptr; }
