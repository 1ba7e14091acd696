#include "drawing/Quantizer.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

const BYTE kMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

void CollectLeaves(const CQuantizer::NODE* n, std::vector<const CQuantizer::NODE*>& out) {
  if (!n) return;
  if (n->bIsLeaf) {
    out.push_back(n);
    return;
  }
  for (const auto* c : n->pChild) CollectLeaves(c, out);
}

// A copy of the tree below n; map records which copy stands for which node.
CQuantizer::NODE* CloneTree(const CQuantizer::NODE* n,
                            std::unordered_map<const CQuantizer::NODE*, CQuantizer::NODE*>& map) {
  if (!n) return nullptr;
  auto* c = static_cast<CQuantizer::NODE*>(std::calloc(1, sizeof(CQuantizer::NODE)));
  if (!c) return nullptr;
  *c = *n;
  c->pNext = nullptr;
  map[n] = c;
  for (int i = 0; i < 8; ++i) c->pChild[i] = CloneTree(n->pChild[i], map);
  return c;
}

}  // namespace

CQuantizer::CQuantizer(UINT nMaxColors, UINT nColorBits) : m_pTree(nullptr), m_nLeafCount(0) {
  std::memset(m_pReducibleNodes, 0, sizeof m_pReducibleNodes);
  Init(nMaxColors, nColorBits);
}

CQuantizer::CQuantizer(const CQuantizer& other) : m_pTree(nullptr), m_nLeafCount(0) {
  std::memset(m_pReducibleNodes, 0, sizeof m_pReducibleNodes);
  m_nMaxColors = m_nOutputMaxColors = m_nColorBits = 0;
  CopyFrom(other);
}

CQuantizer& CQuantizer::operator=(const CQuantizer& other) {
  if (this != &other) {
    UnInit();
    CopyFrom(other);
  }
  return *this;
}

void CQuantizer::CopyFrom(const CQuantizer& other) {
  std::unordered_map<const NODE*, NODE*> map;
  m_pTree = CloneTree(other.m_pTree, map);
  m_nLeafCount = other.m_nLeafCount;
  m_nMaxColors = other.m_nMaxColors;
  m_nOutputMaxColors = other.m_nOutputMaxColors;
  m_nColorBits = other.m_nColorBits;
  // The reducible lists, in the same order, through the copied nodes.
  for (int level = 0; level < 9; ++level) {
    NODE** tail = &m_pReducibleNodes[level];
    *tail = nullptr;
    for (const NODE* n = other.m_pReducibleNodes[level]; n; n = n->pNext) {
      auto it = map.find(n);
      if (it == map.end()) continue;
      *tail = it->second;
      tail = &it->second->pNext;
    }
    *tail = nullptr;
  }
}

CQuantizer::~CQuantizer() { UnInit(); }

void CQuantizer::Init(UINT nMaxColors, UINT nColorBits) {
  if (nColorBits > 7) nColorBits = 8;
  DeleteTree(&m_pTree);
  m_pTree = nullptr;
  m_nLeafCount = 0;
  for (UINT i = 0; i <= 8; ++i) m_pReducibleNodes[i] = nullptr;
  m_nOutputMaxColors = nMaxColors;
  m_nMaxColors = nMaxColors < 16 ? 16 : nMaxColors;
  m_nColorBits = nColorBits;
}

void CQuantizer::UnInit() {
  DeleteTree(&m_pTree);
  m_nLeafCount = 0;
  for (auto& r : m_pReducibleNodes) r = nullptr;
}

BYTE CQuantizer::GetPixelIndex(long x, long y, int nbit, long effwdt, BYTE* pimage) {
  BYTE* row = pimage + (size_t)y * effwdt;
  if (nbit == 8) return row[x];
  if (nbit == 4) {
    BYTE b = row[x >> 1];
    return (x & 1) ? (b & 0x0F) : (b >> 4);
  }
  if (nbit == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
  return 0;
}

BOOL CQuantizer::ProcessImage(HANDLE hImage) {
  // The handle must be a global memory block: its size bounds every read.
  SIZE_T size = hImage ? GlobalSize(hImage) : 0;
  if (size < sizeof(BITMAPINFOHEADER)) return FALSE;
  auto* base = static_cast<BYTE*>(GlobalLock(hImage));
  if (!base) return FALSE;
  BITMAPINFOHEADER bih;
  std::memcpy(&bih, base, sizeof bih);
  BOOL ok = FALSE;
  const long width = bih.biWidth;
  const long height = bih.biHeight < 0 ? -(long)bih.biHeight : (long)bih.biHeight;
  const int bits = bih.biBitCount;
  // A colour count of 0 means the whole table of a palette bitmap.
  const size_t colours = bih.biClrUsed ? bih.biClrUsed : (bits <= 8 ? ((size_t)1 << bits) : 0);
  const size_t tableAt = bih.biSize;
  const size_t pixelsAt = tableAt + colours * sizeof(RGBQUAD);
  const size_t effwdt = width > 0 ? (((size_t)width * bits + 31) / 32) * 4 : 0;
  if (bits != 0 && bits <= 24 && width > 0 && bih.biSize >= sizeof bih && pixelsAt <= size && tableAt <= size &&
      (effwdt == 0 || (size - pixelsAt) / effwdt >= (size_t)height) &&
      (bits == 1 || bits == 4 || bits == 8 || bits == 24)) {
    const auto* table = reinterpret_cast<const RGBQUAD*>(base + tableAt);
    BYTE* pixels = base + pixelsAt;
    ok = TRUE;
    for (long y = 0; y < height; ++y) {
      for (long x = 0; x < width; ++x) {
        BYTE r, g, b, a;
        if (bits == 24) {
          const BYTE* p = pixels + (size_t)y * effwdt + (size_t)x * 3;
          b = p[0], g = p[1], r = p[2], a = 0;
        } else {
          BYTE i = GetPixelIndex(x, y, bits, (long)effwdt, pixels);
          // An index past the table reads black rather than beyond it.
          RGBQUAD q = i < colours ? table[i] : RGBQUAD{0, 0, 0, 0};
          r = q.rgbRed, g = q.rgbGreen, b = q.rgbBlue, a = q.rgbReserved;
        }
        AddColor(&m_pTree, r, g, b, a, m_nColorBits, 0, &m_nLeafCount, m_pReducibleNodes);
        while (m_nLeafCount > m_nMaxColors && Reducible()) ReduceTree(m_nColorBits, &m_nLeafCount, m_pReducibleNodes);
      }
    }
  }
  GlobalUnlock(hImage);
  return ok;
}

void CQuantizer::AddColor(NODE** ppNode, BYTE r, BYTE g, BYTE b, BYTE a, UINT nColorBits, UINT nLevel,
                          UINT* pLeafCount, NODE** pReducibleNodes) {
  for (;;) {
    if (!*ppNode) {
      *ppNode = CreateNode(nLevel, nColorBits, pLeafCount, pReducibleNodes);
      if (!*ppNode) return;
    }
    NODE* n = *ppNode;
    if (n->bIsLeaf) {
      n->nPixelCount++;
      n->nRedSum += r;
      n->nGreenSum += g;
      n->nBlueSum += b;
      n->nAlphaSum += a;
      return;
    }
    const int shift = 7 - (int)nLevel;
    const int index = (((r & kMask[nLevel]) >> shift) << 2) | (((g & kMask[nLevel]) >> shift) << 1) |
                      ((b & kMask[nLevel]) >> shift);
    ppNode = &n->pChild[index];
    ++nLevel;
  }
}

CQuantizer::NODE* CQuantizer::CreateNode(UINT nLevel, UINT nColorBits, UINT* pLeafCount, NODE** pReducibleNodes) {
  auto* n = static_cast<NODE*>(std::calloc(1, sizeof(NODE)));
  if (!n) return nullptr;
  n->bIsLeaf = nLevel == nColorBits;
  if (n->bIsLeaf) {
    (*pLeafCount)++;
  } else {
    n->pNext = pReducibleNodes[nLevel];
    pReducibleNodes[nLevel] = n;
  }
  return n;
}

void CQuantizer::ReduceTree(UINT nColorBits, UINT* pLeafCount, NODE** pReducibleNodes) {
  int level = (int)nColorBits - 1;
  while (level > 0 && !pReducibleNodes[level]) --level;
  if (level < 0) return;
  NODE* n = pReducibleNodes[level];
  if (!n) return;
  pReducibleNodes[level] = n->pNext;
  UINT r = 0, g = 0, b = 0, a = 0, count = 0;
  int children = 0;
  for (auto*& c : n->pChild) {
    if (!c) continue;
    r += c->nRedSum;
    g += c->nGreenSum;
    b += c->nBlueSum;
    a += c->nAlphaSum;
    count += c->nPixelCount;
    std::free(c);
    c = nullptr;
    ++children;
  }
  n->bIsLeaf = TRUE;
  n->nRedSum = r;
  n->nGreenSum = g;
  n->nBlueSum = b;
  n->nAlphaSum = a;
  n->nPixelCount += count;
  *pLeafCount -= (UINT)(children - 1);
}

void CQuantizer::DeleteTree(NODE** ppNode) {
  if (!ppNode || !*ppNode) return;
  for (auto*& c : (*ppNode)->pChild) DeleteTree(&c);
  std::free(*ppNode);
  *ppNode = nullptr;
}

void CQuantizer::GetPaletteColors(NODE* pTree, RGBQUAD* prgb, UINT* pIndex, UINT* pSum) {
  if (!pTree) return;
  if (pTree->bIsLeaf) {
    UINT n = pTree->nPixelCount ? pTree->nPixelCount : 1;
    RGBQUAD& q = prgb[*pIndex];
    q.rgbRed = (BYTE)(pTree->nRedSum / n);
    q.rgbGreen = (BYTE)(pTree->nGreenSum / n);
    q.rgbBlue = (BYTE)(pTree->nBlueSum / n);
    q.rgbReserved = (BYTE)(pTree->nAlphaSum / n);
    if (pSum) pSum[*pIndex] = pTree->nPixelCount;
    (*pIndex)++;
    return;
  }
  for (auto* c : pTree->pChild) GetPaletteColors(c, prgb, pIndex, pSum);
}

void CQuantizer::SetColorTable(RGBQUAD* prgb) {
  if (!prgb) return;
  UINT index = 0;
  if (m_nOutputMaxColors > 15) {
    GetPaletteColors(m_pTree, prgb, &index, nullptr);
    return;
  }
  std::vector<const NODE*> leaves;
  CollectLeaves(m_pTree, leaves);
  const size_t L = leaves.size(), R = m_nOutputMaxColors;
  if (L <= R) {
    GetPaletteColors(m_pTree, prgb, &index, nullptr);
    return;
  }
  // Groups of neighbouring leaves, each averaged over all its pixels.
  for (size_t k = 0; k < R; ++k) {
    unsigned long long r = 0, g = 0, b = 0, a = 0, count = 0;
    for (size_t i = k * L / R; i < (k + 1) * L / R; ++i) {
      r += leaves[i]->nRedSum;
      g += leaves[i]->nGreenSum;
      b += leaves[i]->nBlueSum;
      a += leaves[i]->nAlphaSum;
      count += leaves[i]->nPixelCount;
    }
    if (!count) count = 1;
    prgb[k] = RGBQUAD{(BYTE)(b / count), (BYTE)(g / count), (BYTE)(r / count), (BYTE)(a / count)};
  }
}

UINT CQuantizer::GetColorCount() { return m_nLeafCount; }

bool CQuantizer::Reducible() const {
  for (UINT level = 0; level < m_nColorBits && level < 9; ++level)
    if (m_pReducibleNodes[level]) return true;
  return false;
}
