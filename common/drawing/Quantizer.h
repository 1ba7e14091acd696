// CQuantizer: an octree colour quantiser. It builds a palette of at most the
// requested number of colours from a packed device-independent bitmap
// (BITMAPINFOHEADER, colour table, pixels) held in a global memory block.
#pragma once

#include <afx.h>

class AFX_EXT_CLASS CQuantizer {
 public:
  typedef struct _NODE {
    BOOL bIsLeaf;
    UINT nPixelCount;
    UINT nRedSum;
    UINT nGreenSum;
    UINT nBlueSum;
    UINT nAlphaSum;
    struct _NODE* pChild[8];
    struct _NODE* pNext;  // next reducible node of the same level
  } NODE;

  CQuantizer(UINT nMaxColors, UINT nColorBits);
  // Copies hold their own tree, so that each one frees only its own nodes.
  CQuantizer(const CQuantizer& other);
  CQuantizer& operator=(const CQuantizer& other);
  virtual ~CQuantizer();

  void Init(UINT nMaxColors, UINT nColorBits);
  void UnInit();
  // FALSE for a bit count other than 1, 4, 8 or 24, a block that is not a
  // global memory handle, or pixels or a colour table beyond the block's end.
  BOOL ProcessImage(HANDLE hImage);
  // Writes the palette: GetColorCount() entries with more than 15 requested
  // colours, else at most the requested number.
  void SetColorTable(RGBQUAD* prgb);
  UINT GetColorCount();

 protected:
  void AddColor(NODE** ppNode, BYTE r, BYTE g, BYTE b, BYTE a, UINT nColorBits, UINT nLevel, UINT* pLeafCount,
                NODE** pReducibleNodes);
  NODE* CreateNode(UINT nLevel, UINT nColorBits, UINT* pLeafCount, NODE** pReducibleNodes);
  void ReduceTree(UINT nColorBits, UINT* pLeafCount, NODE** pReducibleNodes);
  void DeleteTree(NODE** ppNode);
  void GetPaletteColors(NODE* pTree, RGBQUAD* prgb, UINT* pIndex, UINT* pSum);
  BYTE GetPixelIndex(long x, long y, int nbit, long effwdt, BYTE* pimage);

  NODE* m_pTree;
  UINT m_nLeafCount;
  NODE* m_pReducibleNodes[9];
  UINT m_nMaxColors;        // the tree's limit: the requested count, at least 16
  UINT m_nOutputMaxColors;  // the requested count
  UINT m_nColorBits;

 private:
  void CopyFrom(const CQuantizer& other);
  // Whether a node is left to merge (a tree of leaves only cannot shrink).
  bool Reducible() const;
};
