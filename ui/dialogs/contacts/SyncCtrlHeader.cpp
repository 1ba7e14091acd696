#include "SyncCtrlHeader.h"

IMPLEMENT_DYNAMIC(CSyncCtrlHeader, CXTFlatHeaderCtrlEx)

BEGIN_MESSAGE_MAP(CSyncCtrlHeader, CXTFlatHeaderCtrlEx)
  ON_NOTIFY_REFLECT_EX(HDN_BEGINTRACKW, &CSyncCtrlHeader::OnBeginTrack)
  ON_NOTIFY_REFLECT_EX(HDN_ENDTRACKW, &CSyncCtrlHeader::OnEndTrack)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CSyncCtrlHeader::CSyncCtrlHeader() : m_nFirstVisibleCol(0), m_bTracking(0), m_nSortedCol(-1) {}
CSyncCtrlHeader::~CSyncCtrlHeader() = default;

int CSyncCtrlHeader::InsertItem(int nPos, const WCHAR* pszText, int nImage, int nWidth, int nFormat) {
  HDITEMW hdi{};
  hdi.mask = HDI_FORMAT;
  hdi.fmt = nFormat;
  if (pszText) {
    hdi.mask |= HDI_TEXT;
    hdi.fmt |= HDF_STRING;
    hdi.pszText = const_cast<WCHAR*>(pszText);
    hdi.cchTextMax = lstrlenW(pszText);
  }
  if (nImage >= 0) {
    hdi.mask |= HDI_IMAGE;
    hdi.fmt |= HDF_IMAGE;
    hdi.iImage = nImage;
  }
  if (nWidth != -1) {
    hdi.mask |= HDI_WIDTH;
    hdi.cxy = nWidth;
  }
  return CHeaderCtrl::InsertItem(nPos, &hdi);
}

void CSyncCtrlHeader::DeleteAll() {
  for (int i = GetItemCount() - 1; i >= 0; --i) DeleteItem(i);
  SetSortImage(-1, TRUE);
}

int CSyncCtrlHeader::GetColumnWidth(int nItem) const {
  HDITEMW hdi{};
  hdi.mask = HDI_WIDTH;
  return GetItem(nItem, &hdi) ? hdi.cxy : 0;
}

void CSyncCtrlHeader::UpdateSortedColumn() {
  int shown = m_nSortedCol - m_nFirstVisibleCol;
  if (shown < -1) return;
  BOOL ascending = TRUE;
  GetSortedCol(&ascending);
  SetSortImage(shown, ascending);
}

BOOL CSyncCtrlHeader::OnBeginTrack(NMHDR*, LRESULT* pResult) {
  m_bTracking = 1;
  *pResult = 0;
  return FALSE;
}

BOOL CSyncCtrlHeader::OnEndTrack(NMHDR*, LRESULT* pResult) {
  m_bTracking = 0;
  if (CWnd* grid = GetParent()) grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
  *pResult = 0;
  return FALSE;
}

void CSyncCtrlHeader::OnRButtonDown(UINT, CPoint) {}
