#include "toolkit/HeaderCtrl.h"

#include "tav/controls.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

CXTThemeManagerStyleHost::~CXTThemeManagerStyleHost() = default;

IMPLEMENT_DYNAMIC(CXTHeaderCtrl, CHeaderCtrl)
IMPLEMENT_DYNAMIC(CXTFlatHeaderCtrl, CXTHeaderCtrl)

CXTHeaderCtrl::CXTHeaderCtrl() = default;

CXTHeaderCtrl::~CXTHeaderCtrl() {
  for (auto& [col, bmp] : m_bitmaps) ::DeleteObject(bmp);
}

int CXTHeaderCtrl::SetSortImage(int col, BOOL ascending) {
  int old = m_sortCol;
  m_sortCol = col;
  m_ascending = ascending;
  if (GetSafeHwnd()) Invalidate();
  return old;
}

int CXTHeaderCtrl::GetSortedCol(BOOL* ascending) const {
  if (ascending) *ascending = m_ascending;
  return m_sortCol;
}

// The bitmap stands in the column's item as a header bitmap (before the
// text), with the mask colour left transparent.
BOOL CXTHeaderCtrl::SetBitmap(int col, UINT bitmapId, BOOL remove, COLORREF mask) {
  HBITMAP bmp = nullptr;
  if (!remove) {
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(bitmapId), RT_BITMAP);
    bmp = ::LoadBitmapW(inst, MAKEINTRESOURCE(bitmapId));
    if (!bmp) return FALSE;
  }
  ShowColumnBitmap(col, bmp, mask);
  auto it = m_bitmaps.find(col);
  if (it != m_bitmaps.end()) {
    ::DeleteObject(it->second);
    m_bitmaps.erase(it);
  }
  if (bmp) m_bitmaps[col] = bmp;
  return TRUE;
}

void CXTHeaderCtrl::ShowColumnBitmap(int col, HBITMAP bmp, COLORREF mask) {
  if (!GetSafeHwnd() || col < 0 || col >= GetItemCount()) return;
  WCHAR text[2] = {};
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_TEXT;
  item.pszText = text;
  item.cchTextMax = 2;
  if (!GetItem(col, &item)) return;
  item.mask = HDI_FORMAT | HDI_BITMAP;
  item.hbm = bmp;
  if (bmp) {
    item.fmt |= HDF_BITMAP;
    if (text[0]) item.fmt |= HDF_STRING;  // the text stays beside the bitmap
  } else {
    item.fmt &= ~(HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
  }
  SetItem(col, &item);
  SendMessage(HDM_TAV_SETBITMAPKEY, (WPARAM)col, (LPARAM)(bmp ? mask : CLR_NONE));
}

HBITMAP CXTHeaderCtrl::GetColumnBitmap(int col) const {
  auto it = m_bitmaps.find(col);
  return it == m_bitmaps.end() ? nullptr : it->second;
}

LRESULT CXTHeaderCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      HDHITTESTINFO hit{};
      hit.pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      int item = HitTest(&hit);
      if ((hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) && IsColFrozen(item)) return 0;
      if (hit.flags & HHT_ONHEADER) m_pressed = item;
      break;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      m_pressed = -1;
      break;
    case WM_SETCURSOR: {
      POINT pt;
      ::GetCursorPos(&pt);
      ::ScreenToClient(m_hWnd, &pt);
      HDHITTESTINFO hit{};
      hit.pt = pt;
      int item = HitTest(&hit);
      if ((hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) && IsColFrozen(item)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return CHeaderCtrl::WindowProc(msg, wParam, lParam);
}

CXTSortClass::CXTSortClass(CListCtrl* list, int col) : m_list(list), m_col(col) {}

namespace {
struct SortKeys {
  std::vector<CString> texts;
  int type;
  BOOL ascending;
};

int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM data) {
  auto* k = reinterpret_cast<SortKeys*>(data);
  const CString& x = k->texts[(size_t)a];
  const CString& y = k->texts[(size_t)b];
  int r;
  if (k->type == CXTSortClass::SORT_INT) {
    long long ix = std::wcstoll(std::wstring(x.GetString(), x.GetString() + x.GetLength()).c_str(), nullptr, 10);
    long long iy = std::wcstoll(std::wstring(y.GetString(), y.GetString() + y.GetLength()).c_str(), nullptr, 10);
    r = ix < iy ? -1 : ix > iy ? 1 : 0;
  } else {
    r = x.CompareNoCase(y);
  }
  if (r == 0) r = a < b ? -1 : a > b ? 1 : 0;  // equal keys keep their order
  else if (!k->ascending) r = -r;
  return r;
}
}  // namespace

void CXTSortClass::Sort(BOOL ascending, int type) {
  if (!m_list || !m_list->GetSafeHwnd()) return;
  int n = m_list->GetItemCount();
  SortKeys keys{{}, type, ascending};
  std::vector<DWORD_PTR> data((size_t)n);
  for (int i = 0; i < n; ++i) {
    keys.texts.push_back(m_list->GetItemText(i, m_col));
    data[(size_t)i] = m_list->GetItemData(i);
    m_list->SetItemData(i, (DWORD_PTR)i);
  }
  m_list->SortItems(&CompareRows, (DWORD_PTR)&keys);
  for (int i = 0; i < n; ++i) {
    size_t from = (size_t)m_list->GetItemData(i);
    if (from < data.size()) m_list->SetItemData(i, data[from]);
  }
}
