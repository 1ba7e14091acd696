// SAFEARRAY: the self-describing arrays that automation interfaces pass.
// Elements are BSTR, interface pointers (VT_UNKNOWN, VT_DISPATCH), VARIANT or
// plain numbers; an array owns its elements, so SafeArrayDestroy frees the
// texts and releases the interfaces, and SafeArrayGetElement hands out a
// copy (a new BSTR, an added reference) that the caller frees.
#pragma once

#include "com.h"

#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_HAVEVARTYPE 0x0080

#define DISP_E_BADINDEX _HRESULT_TYPEDEF_(0x8002000BL)
#define DISP_E_ARRAYISLOCKED _HRESULT_TYPEDEF_(0x8002000DL)

typedef struct tagSAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
} SAFEARRAYBOUND, *LPSAFEARRAYBOUND;

typedef struct tagSAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  VARTYPE vt;  // the element type (kept here rather than before the header)
  SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY, *LPSAFEARRAY;

extern "C" {
// One-dimensional arrays only; more dimensions fail with a null array.
TAVAPI SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* bounds);
TAVAPI SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
TAVAPI HRESULT SafeArrayDestroy(SAFEARRAY* psa);
TAVAPI UINT SafeArrayGetDim(SAFEARRAY* psa);
TAVAPI UINT SafeArrayGetElemsize(SAFEARRAY* psa);
TAVAPI HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt);
TAVAPI HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* lowerBound);
TAVAPI HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* upperBound);
// pv receives a copy: BSTR* gets a new text, IUnknown** an added reference.
TAVAPI HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* indices, void* pv);
// Stores a copy of *pv (a BSTR or interface is passed itself, not its address).
TAVAPI HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* indices, void* pv);
TAVAPI HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data);
TAVAPI HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
TAVAPI HRESULT SafeArrayLock(SAFEARRAY* psa);
TAVAPI HRESULT SafeArrayUnlock(SAFEARRAY* psa);
}
