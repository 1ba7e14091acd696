// CGdiImage: a GDI+ bitmap loaded from a file or stream or made empty, with
// fitting resize, cropping and saving as JPEG (with quality), BMP, GIF, PNG
// or TIFF. Every GDI+ result is kept as the image's last status.
#pragma once

#include <afxwin.h>
#include <gdiplus.h>

class AFX_EXT_CLASS CGdiImage : public Gdiplus::Bitmap {
 public:
  // With bUseICM the picture's embedded colour profile applies.
  CGdiImage(const WCHAR* pszFileName, BOOL bUseICM = FALSE);
  CGdiImage(IStream* pStream, BOOL bUseICM = FALSE);
  CGdiImage(INT nWidth, INT nHeight, INT nStride, Gdiplus::PixelFormat format, BYTE* pScan0);
  CGdiImage(INT nWidth, INT nHeight, Gdiplus::PixelFormat format = PixelFormat32bppARGB);
  CGdiImage(INT nWidth, INT nHeight, Gdiplus::Graphics* pTarget);
  virtual ~CGdiImage();

  // A new 24-bit bitmap (the caller deletes it): with bPad, of exactly the
  // size with the picture fitted and centred on white; without, of the
  // fitted size. Null when the picture is empty or the bitmap cannot be made.
  Gdiplus::Bitmap* ResizeImage(CSize size, BOOL bPad);
  // The part as a new 24-bit image, or null when it lies outside the picture.
  CGdiImage* Crop(CRect& rect);
  // Each returns TRUE only when the file was written.
  BOOL SaveJPG(CString& strFileName, int nQuality);
  // By the extension (bmp, gif, png; any case); FALSE for any other.
  BOOL SaveImage(CString& strFileName);
  BOOL SaveTIF(CString& strFileName);

 private:
  explicit CGdiImage(Gdiplus::Bitmap&& part);
  BOOL GetEncCLSID(const WCHAR* pszMimeType, CLSID* pClsid);
  CRect AdjustRect(CRect rcTarget, CRect rcSource);
  BOOL SaveWith(CString& strFileName, const WCHAR* pszMimeType, const Gdiplus::EncoderParameters* pParams);
};
