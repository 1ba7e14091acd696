/*
 * Supplies the framework's exception classes, their fixed message texts and the helpers that throw
 * them. Exceptions are thrown as heap pointers, and a handler releases them through Delete.
 * ReportError gets the text from GetErrorMessage and passes it to one process-wide reporter, which
 * SetExceptionReporter installs.
 */
#include <afx.h>

#include <atomic>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

namespace {

std::atomic<tav::ExceptionReporter> g_reporter{nullptr};

// Copies a description into the caller's buffer, cut to fit.
BOOL CopyMessage(const char16_t* text, LPTSTR out, UINT nMax, PUINT pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!out || nMax == 0) return FALSE;
  UINT i = 0;
  // Stops one short of nMax to leave room for the terminator: with nMax 4, "Out of memory."
  // becomes "Out".
  for (; text[i] && i + 1 < nMax; ++i) out[i] = text[i];
  out[i] = 0;
  return TRUE;
}

}  // namespace

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() = default;

void CException::Delete() {
  // While a catch block holds the object, Delete leaves it alone, so it isn't freed twice.
  if (m_bHeldByCatch) return;
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError) *lpszError = 0;
  return FALSE;
}

int CException::ReportError(UINT nType, UINT) {
  TCHAR text[512];
  // The base GetErrorMessage returns FALSE, so a class without its own text gets this general one.
  if (!GetErrorMessage(text, 512)) CopyMessage(u"An unsupported operation was attempted.", text, 512, nullptr);
  tav::ExceptionReporter r = g_reporter.load();
  // With no reporter installed nothing is shown and the result is 0.
  return r ? r(text, nType) : 0;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR s, UINT n, PUINT h) const {
  return CopyMessage(u"Out of memory.", s, n, h);
}
BOOL CNotSupportedException::GetErrorMessage(LPTSTR s, UINT n, PUINT h) const {
  return CopyMessage(u"An unsupported operation was attempted.", s, n, h);
}
BOOL CInvalidArgException::GetErrorMessage(LPTSTR s, UINT n, PUINT h) const {
  return CopyMessage(u"The parameter is incorrect.", s, n, h);
}

BOOL CResourceException::GetErrorMessage(LPTSTR s, UINT n, PUINT h) const {
  return CopyMessage(u"A required resource was unavailable.", s, n, h);
}

void AfxThrowMemoryException() { throw new CMemoryException(); }
void AfxThrowResourceException() { throw new CResourceException(); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }

namespace tav {
// Returns the previous reporter so the caller can put it back; null turns reporting off.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) { return g_reporter.exchange(reporter); }
}  // namespace tav
