// CSyncCtrlItem: one cell of the sync grid. A cell is a text (kind -1), a
// number (kind 0 or more: the kind itself is the number) or, once a
// thumbnail is set, kind 10. The grid sorts by kind before text and draws
// text cells only; check state, mark, colour, icon and thumbnail are kept
// for the grid's callers.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CSyncCtrlItem : public CObject {
  DECLARE_DYNAMIC(CSyncCtrlItem)
 public:
  enum { KIND_TEXT = -1, KIND_THUMBNAIL = 10 };

  CSyncCtrlItem();
  explicit CSyncCtrlItem(int nKind);
  CSyncCtrlItem(const WCHAR* pszText);
  CSyncCtrlItem(WCHAR* pszText);
  CSyncCtrlItem(UINT nKind, const WCHAR* pszText);
  CSyncCtrlItem(UINT nKind, WCHAR* pszText);
  CSyncCtrlItem(const CSyncCtrlItem& other);
  CSyncCtrlItem& operator=(const CSyncCtrlItem& other);
  // Frees the pixels; the icon belongs to whoever loaded it.
  ~CSyncCtrlItem() override;

  // Back to an empty text cell without freeing anything (the caller has
  // handed the pixels on).
  void InitMemberVariable();

  // 24-bit pixels (blue, green, red), w x h x 3 bytes copied.
  void SetThumbnail(BYTE* pPixels, int nSize, int w, int h);
  // A camera picture of 2-byte RGB565 pixels, top row first, turned into
  // 24-bit rows of 4-byte aligned length stored bottom row first.
  void SetCAMThumbnail(BYTE* pPixels, int nSize, int w, int h);
  // The icon resource at its default size from the resource chain.
  void SetIcon(int nIconId);

  int m_nKind;
  int m_nCheck;
  int m_nCheckMark;
  CString m_strText;
  BYTE* m_pThumbnail;
  COLORREF m_crText;
  HICON m_hIcon;
  int m_nThumbWidth;
  int m_nThumbHeight;

 private:
  void TakePixels(const BYTE* p, size_t n);
  // Bytes held at m_pThumbnail: a camera picture's rows are padded, so a
  // copy takes what is there rather than width x height x 3.
  size_t m_nThumbBytes;
};
