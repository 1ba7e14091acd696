// Toolkit header controls and the list sorter: sort state and arrow,
// pressed item, frozen columns and per-column bitmaps over a header control.
#pragma once

#include "../afxcmn.h"

#include <map>
#include <set>

// The toolkit's theme host: a second base that keeps the theme of a control.
class TAVAPI CXTThemeManagerStyleHost {
 public:
  virtual ~CXTThemeManagerStyleHost();
};

class TAVAPI CXTHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CXTHeaderCtrl)
 public:
  CXTHeaderCtrl();
  ~CXTHeaderCtrl() override;

  // Shows the sort arrow on col (-1: none) in the given direction; returns the previous column.
  int SetSortImage(int col, BOOL ascending);
  int GetSortedCol(BOOL* ascending = nullptr) const;
  void ShowSortArrow(BOOL show) { m_sortArrow = show; }
  BOOL HasSortArrow() const { return m_sortArrow; }
  // Whether the mouse holds col pressed now.
  BOOL ItemPressed(int col) const { return m_pressed == col; }
  // Shows the bitmap resource before the column's text, the mask colour
  // transparent; remove takes it away again.
  BOOL SetBitmap(int col, UINT bitmapId, BOOL remove = FALSE, COLORREF mask = RGB(255, 0, 255));
  HBITMAP GetColumnBitmap(int col) const;
  // A frozen column keeps its width: its divider cannot be dragged.
  void FreezeColumn(int col) { m_frozen.insert(col); }
  void ThawColumn(int col) { m_frozen.erase(col); }
  void ThawAllColumns() { m_frozen.clear(); }
  BOOL IsColFrozen(int col) const { return m_frozen.count(col) != 0; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowColumnBitmap(int col, HBITMAP bmp, COLORREF mask);

  int m_sortCol = -1;
  BOOL m_ascending = TRUE;
  BOOL m_sortArrow = TRUE;
  int m_pressed = -1;
  std::set<int> m_frozen;
  std::map<int, HBITMAP> m_bitmaps;
};

class TAVAPI CXTFlatHeaderCtrl : public CXTHeaderCtrl, public CXTThemeManagerStyleHost {
  DECLARE_DYNAMIC(CXTFlatHeaderCtrl)
 public:
  CXTFlatHeaderCtrl() = default;
  ~CXTFlatHeaderCtrl() override = default;
};

// Sorts the rows of a list view by the texts of one column.
class TAVAPI CXTSortClass {
 public:
  enum { SORT_INT = 1, SORT_STRING = 2 };
  CXTSortClass(CListCtrl* list, int col);
  // type 1: as integers, type 2: as texts without regard to case. Rows
  // keep their item data; equal keys keep their order.
  void Sort(BOOL ascending, int type);

 private:
  CListCtrl* m_list;
  int m_col;
};
