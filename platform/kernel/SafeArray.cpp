// One-dimensional SAFEARRAYs of texts, interfaces, variants and numbers.
#include <win/safearray.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Zero marks a type that is not supported; SafeArrayCreateVector refuses to make an array of it.
ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_UNKNOWN: case VT_DISPATCH: return sizeof(IUnknown*);
    case 12 /* VT_VARIANT */: return sizeof(VARIANT);
    default: return 0;
  }
}

bool Slot(SAFEARRAY* psa, LONG* indices, void** slot) {
  if (!psa || !indices) return false;
  // Indices count from the lower bound. With bound 1 and 3 elements, index 3 gives offset 2 and is
  // valid; index 4 gives 3 and is refused, as is index 0 with -1.
  LONG i = indices[0] - psa->rgsabound[0].lLbound;
  if (i < 0 || static_cast<ULONG>(i) >= psa->rgsabound[0].cElements) return false;
  *slot = static_cast<char*>(psa->pvData) + static_cast<size_t>(i) * psa->cbElements;
  return true;
}

// Gives up what the slot owns and leaves it empty, so it can be filled again. Plain numbers own
// nothing and are left alone.
void FreeSlot(VARTYPE vt, void* slot) {
  if (vt == VT_BSTR) {
    SysFreeString(*static_cast<BSTR*>(slot));
    *static_cast<BSTR*>(slot) = nullptr;
  } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    IUnknown*& p = *static_cast<IUnknown**>(slot);
    if (p) p->Release();
    p = nullptr;
  } else if (vt == 12) {
    VariantClear(static_cast<VARIANT*>(slot));
  }
}

}  // namespace

extern "C" SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* bounds) {
  if (cDims != 1 || !bounds) return nullptr;
  return SafeArrayCreateVector(vt, bounds[0].lLbound, bounds[0].cElements);
}

extern "C" SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  ULONG size = ElementSize(vt);
  if (size == 0) return nullptr;
  auto* psa = new (std::nothrow) SAFEARRAY{};
  if (!psa) return nullptr;
  psa->cDims = 1;
  psa->cbElements = size;
  psa->vt = vt;
  psa->fFeatures = FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0) | (vt == VT_UNKNOWN ? FADF_UNKNOWN : 0) |
                   (vt == VT_DISPATCH ? FADF_DISPATCH : 0) | (vt == 12 ? FADF_VARIANT : 0);
  psa->rgsabound[0].cElements = count;
  psa->rgsabound[0].lLbound = lowerBound;
  // Zeroed memory is a valid empty state for each element type: a null text, a null interface, an
  // empty variant. FreeSlot can therefore run on slots that were never filled. An empty array
  // still gets room for one element, so a null pointer here means only that memory ran out.
  psa->pvData = std::calloc(count ? count : 1, size);
  if (!psa->pvData) {
    delete psa;
    return nullptr;
  }
  return psa;
}

extern "C" HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  // Someone may still hold the data pointer from SafeArrayAccessData. The array stays intact, and
  // the caller can destroy it after the last unlock.
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i)
    FreeSlot(psa->vt, static_cast<char*>(psa->pvData) + static_cast<size_t>(i) * psa->cbElements);
  std::free(psa->pvData);
  delete psa;
  return S_OK;
}

extern "C" UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }
extern "C" UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

extern "C" HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt) {
  if (!psa || !vt) return E_INVALIDARG;
  *vt = psa->vt;
  return S_OK;
}

extern "C" HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* lowerBound) {
  if (!psa || !lowerBound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *lowerBound = psa->rgsabound[0].lLbound;
  return S_OK;
}

// The upper bound is inclusive: lower bound 1 with 3 elements gives 3. An empty array gives one
// less than its lower bound, so 0 gives -1.
extern "C" HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* upperBound) {
  if (!psa || !upperBound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *upperBound = psa->rgsabound[0].lLbound + static_cast<LONG>(psa->rgsabound[0].cElements) - 1;
  return S_OK;
}

// The caller gets a value of its own: a copied text, a counted interface reference or a copied
// variant, which it has to release. pv is overwritten without freeing what it held before.
extern "C" HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* indices, void* pv) {
  void* slot = nullptr;
  if (!pv) return E_INVALIDARG;
  // A bad index and a missing array are told apart by psa; a null indices pointer counts as a bad
  // index.
  if (!Slot(psa, indices, &slot)) return psa ? DISP_E_BADINDEX : E_INVALIDARG;
  switch (psa->vt) {
    case VT_BSTR: {
      BSTR s = *static_cast<BSTR*>(slot);
      BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
      if (s && !copy) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(pv) = copy;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* p = *static_cast<IUnknown**>(slot);
      if (p) p->AddRef();
      *static_cast<IUnknown**>(pv) = p;
      return S_OK;
    }
    case 12:
      // The caller's memory may be uninitialised, and VariantCopy clears its target first, so it
      // needs a valid empty variant there.
      VariantInit(static_cast<VARIANT*>(pv));
      return VariantCopy(static_cast<VARIANT*>(pv), static_cast<VARIANT*>(slot));
    default:
      std::memcpy(pv, slot, psa->cbElements);
      return S_OK;
  }
}

// For texts and interfaces pv is the value itself, and null stores an empty element. For variants
// and numbers pv points to the value and must not be null. The array keeps its own copy or
// reference; the caller's stays with the caller.
extern "C" HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* indices, void* pv) {
  void* slot = nullptr;
  if (!Slot(psa, indices, &slot)) return psa ? DISP_E_BADINDEX : E_INVALIDARG;
  switch (psa->vt) {
    case VT_BSTR: {
      BSTR s = static_cast<BSTR>(pv);
      BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
      if (s && !copy) return E_OUTOFMEMORY;
      // The old text goes only after the copy succeeded, so running out of memory leaves the
      // element as it was, and storing a slot's own text back also works.
      FreeSlot(psa->vt, slot);
      *static_cast<BSTR*>(slot) = copy;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* p = static_cast<IUnknown*>(pv);
      // Counted before the old reference is released: if both are the same object, its count
      // cannot drop to zero in between.
      if (p) p->AddRef();
      FreeSlot(psa->vt, slot);
      *static_cast<IUnknown**>(slot) = p;
      return S_OK;
    }
    case 12:
      if (!pv) return E_INVALIDARG;
      FreeSlot(psa->vt, slot);
      return VariantCopy(static_cast<VARIANT*>(slot), static_cast<VARIANT*>(pv));
    default:
      if (!pv) return E_INVALIDARG;
      std::memcpy(slot, pv, psa->cbElements);
      return S_OK;
  }
}

extern "C" HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  ++psa->cLocks;
  return S_OK;
}

extern "C" HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  // An unlock without a lock is refused, since the count would otherwise wrap below zero and block
  // SafeArrayDestroy.
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

extern "C" HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data) {
  if (!psa || !data) return E_INVALIDARG;
  // The caller gets the storage itself, not a copy. Each successful call needs one
  // SafeArrayUnaccessData before the array can be destroyed.
  ++psa->cLocks;
  *data = psa->pvData;
  return S_OK;
}

extern "C" HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }
