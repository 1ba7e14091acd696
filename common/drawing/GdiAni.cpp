#include "drawing/GdiAni.h"

#include <cstdlib>
#include <cstring>

using namespace Gdiplus;

CGdiAni::CGdiAni()
    : m_nFrameCount(0), m_nCurrentFrame(0), m_pFrameDelays(nullptr), m_nCurrentDelay(0), m_pImage(nullptr) {}

CGdiAni::CGdiAni(const CGdiAni& other) : CGdiAni() { CopyFrom(other); }

CGdiAni& CGdiAni::operator=(const CGdiAni& other) {
  if (this != &other) {
    Free();
    CopyFrom(other);
  }
  return *this;
}

CGdiAni::~CGdiAni() { Free(); }

void CGdiAni::Free() {
  delete m_pImage;
  m_pImage = nullptr;
  std::free(m_pFrameDelays);
  m_pFrameDelays = nullptr;
  m_nFrameCount = m_nCurrentFrame = m_nCurrentDelay = 0;
}

void CGdiAni::CopyFrom(const CGdiAni& other) {
  m_nFrameCount = other.m_nFrameCount;
  m_nCurrentFrame = other.m_nCurrentFrame;
  m_nCurrentDelay = other.m_nCurrentDelay;
  m_pImage = other.m_pImage ? static_cast<Bitmap*>(other.m_pImage->Clone()) : nullptr;
  if (other.m_pFrameDelays) {
    size_t size = sizeof(PropertyItem) + other.m_pFrameDelays->length;
    m_pFrameDelays = static_cast<PropertyItem*>(std::malloc(size));
    if (m_pFrameDelays) {
      std::memcpy(m_pFrameDelays, other.m_pFrameDelays, sizeof(PropertyItem));
      m_pFrameDelays->value = m_pFrameDelays + 1;
      std::memcpy(m_pFrameDelays + 1, other.m_pFrameDelays->value, other.m_pFrameDelays->length);
    }
  }
  if (other.m_pImage && !m_pImage) m_nFrameCount = 0;
}

BOOL CGdiAni::LoadGifFromResource(UINT nID, HINSTANCE hInstance) {
  Free();
  LPCTSTR name = MAKEINTRESOURCE(nID);
  if (!hInstance) hInstance = AfxFindResourceHandle(name, _T("ANIGIF"));
  HRSRC res = FindResource(hInstance, name, _T("ANIGIF"));
  if (!res) return FALSE;
  DWORD size = SizeofResource(hInstance, res);
  HGLOBAL data = LoadResource(hInstance, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes || size == 0) return FALSE;

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return FALSE;
  void* dst = GlobalLock(block);
  if (!dst) {
    GlobalFree(block);
    return FALSE;
  }
  std::memcpy(dst, bytes, size);
  GlobalUnlock(block);
  // The stream owns the copy: it goes with the stream's last reference,
  // which the picture keeps for as long as it needs the bytes.
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return FALSE;
  }
  m_pImage = Bitmap::FromStream(stream);
  stream->Release();
  if (!m_pImage || m_pImage->GetLastStatus() != Ok) {
    delete m_pImage;
    m_pImage = nullptr;
    return FALSE;
  }

  GUID dimension = FrameDimensionTime;
  if (m_pImage->GetFrameDimensionsCount() > 0) m_pImage->GetFrameDimensionsList(&dimension, 1);
  m_nFrameCount = (int)m_pImage->GetFrameCount(&dimension);
  if (m_nFrameCount > 1) {
    UINT bytesNeeded = m_pImage->GetPropertyItemSize(PropertyTagFrameDelay);
    if (bytesNeeded >= sizeof(PropertyItem)) {
      m_pFrameDelays = static_cast<PropertyItem*>(std::malloc(bytesNeeded));
      if (m_pFrameDelays && m_pImage->GetPropertyItem(PropertyTagFrameDelay, bytesNeeded, m_pFrameDelays) != Ok) {
        std::free(m_pFrameDelays);
        m_pFrameDelays = nullptr;
      }
    }
  }
  return TRUE;
}

void CGdiAni::DrawAnimation(HDC hDC, CRect* pRect) {
  if (!m_pImage || m_nFrameCount <= 0) return;
  if (m_nCurrentFrame >= m_nFrameCount) m_nCurrentFrame = 0;
  if (m_nFrameCount > 1) {
    // A list that is missing, of another type or shorter than the frames
    // gives the shortest delay instead of a read past its end.
    long delay = 0;
    if (m_pFrameDelays && m_pFrameDelays->type == PropertyTagTypeLong &&
        (size_t)m_nCurrentFrame < m_pFrameDelays->length / sizeof(UINT)) {
      UINT hundredths;
      std::memcpy(&hundredths, static_cast<const BYTE*>(m_pFrameDelays->value) + m_nCurrentFrame * sizeof(UINT),
                  sizeof hundredths);
      delay = (long)hundredths * 10;
    }
    m_nCurrentDelay = delay <= 20 ? 50 : (int)delay;
  }
  m_pImage->SelectActiveFrame(&FrameDimensionTime, (UINT)m_nCurrentFrame);
  m_nCurrentFrame++;

  const INT w = (INT)m_pImage->GetWidth(), h = (INT)m_pImage->GetHeight();
  ImageAttributes attributes;
  attributes.SetWrapMode(WrapModeTile, Color(0xFF000000));
  Graphics g(hDC);
  g.DrawImage(m_pImage, Rect(0, 0, w, h), 0, 0, w, h, UnitPixel, &attributes);
}

CSize CGdiAni::GetImageSize() {
  if (!m_pImage) return CSize(0, 0);
  return CSize((int)m_pImage->GetWidth(), (int)m_pImage->GetHeight());
}
