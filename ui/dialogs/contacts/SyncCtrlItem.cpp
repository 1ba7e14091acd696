#include "SyncCtrlItem.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSyncCtrlItem, CObject)

CSyncCtrlItem::CSyncCtrlItem() { InitMemberVariable(); }

CSyncCtrlItem::CSyncCtrlItem(int nKind) {
  InitMemberVariable();
  m_nKind = nKind;
}

CSyncCtrlItem::CSyncCtrlItem(const WCHAR* pszText) {
  InitMemberVariable();
  m_strText = pszText ? pszText : u"";
}

CSyncCtrlItem::CSyncCtrlItem(WCHAR* pszText) : CSyncCtrlItem(static_cast<const WCHAR*>(pszText)) {}

CSyncCtrlItem::CSyncCtrlItem(UINT nKind, const WCHAR* pszText) {
  InitMemberVariable();
  m_nKind = static_cast<int>(nKind);
  m_strText = pszText ? pszText : u"";
}

CSyncCtrlItem::CSyncCtrlItem(UINT nKind, WCHAR* pszText) : CSyncCtrlItem(nKind, static_cast<const WCHAR*>(pszText)) {}

CSyncCtrlItem::CSyncCtrlItem(const CSyncCtrlItem& other) : CObject() {
  InitMemberVariable();
  *this = other;
}

CSyncCtrlItem& CSyncCtrlItem::operator=(const CSyncCtrlItem& other) {
  if (this == &other) return *this;
  m_nKind = other.m_nKind;
  m_nCheck = other.m_nCheck;
  m_nCheckMark = other.m_nCheckMark;
  m_strText = other.m_strText;
  m_crText = other.m_crText;
  m_hIcon = other.m_hIcon;
  m_nThumbWidth = other.m_nThumbWidth;
  m_nThumbHeight = other.m_nThumbHeight;
  delete[] m_pThumbnail;
  m_pThumbnail = nullptr;
  m_nThumbBytes = 0;
  if (other.m_pThumbnail) TakePixels(other.m_pThumbnail, other.m_nThumbBytes);
  return *this;
}

CSyncCtrlItem::~CSyncCtrlItem() { delete[] m_pThumbnail; }

void CSyncCtrlItem::InitMemberVariable() {
  m_nKind = KIND_TEXT;
  m_nCheck = 0;
  m_nCheckMark = 0;
  m_crText = 0;
  m_hIcon = nullptr;
  m_pThumbnail = nullptr;
  m_nThumbBytes = 0;
  m_nThumbWidth = 0;
  m_nThumbHeight = 0;
}

void CSyncCtrlItem::TakePixels(const BYTE* p, size_t n) {
  m_pThumbnail = new BYTE[n ? n : 1];
  if (n) std::memcpy(m_pThumbnail, p, n);
  m_nThumbBytes = n;
}

void CSyncCtrlItem::SetThumbnail(BYTE* pPixels, int, int w, int h) {
  if (!pPixels || w <= 0 || h <= 0) return;
  delete[] m_pThumbnail;
  m_pThumbnail = nullptr;
  TakePixels(pPixels, static_cast<size_t>(w) * h * 3);
  m_nThumbWidth = w;
  m_nThumbHeight = h;
  m_nKind = KIND_THUMBNAIL;
}

void CSyncCtrlItem::SetCAMThumbnail(BYTE* pPixels, int, int w, int h) {
  if (!pPixels || w <= 0 || h <= 0) return;
  const size_t stride = static_cast<size_t>((w * 24 + 31) / 32) * 4;
  auto* out = new BYTE[stride * h]();
  // A channel whose bits are all set is full intensity, not 248 or 252.
  auto widen = [](unsigned v, unsigned bits) -> BYTE {
    unsigned full = (1u << bits) - 1;
    return v == full ? 255 : static_cast<BYTE>(v << (8 - bits));
  };
  for (int y = 0; y < h; ++y) {
    const BYTE* src = pPixels + static_cast<size_t>(y) * w * 2;
    BYTE* dst = out + stride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      unsigned px = src[2 * x] | (src[2 * x + 1] << 8);
      dst[3 * x] = widen(px & 0x1F, 5);
      dst[3 * x + 1] = widen((px >> 5) & 0x3F, 6);
      dst[3 * x + 2] = widen(px >> 11, 5);
    }
  }
  delete[] m_pThumbnail;
  m_pThumbnail = out;
  m_nThumbBytes = stride * h;
  m_nThumbWidth = w;
  m_nThumbHeight = h;
  m_nKind = KIND_THUMBNAIL;
}

void CSyncCtrlItem::SetIcon(int nIconId) {
  LPCTSTR name = MAKEINTRESOURCE(nIconId);
  HINSTANCE inst = AfxFindResourceHandle(name, RT_GROUP_ICON);
  m_hIcon = ::LoadIconW(inst, name);
}
