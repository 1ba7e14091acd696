#include "drawing/GdiImage.h"

#include <memory>
#include <vector>

using namespace Gdiplus;

CGdiImage::CGdiImage(const WCHAR* pszFileName, BOOL bUseICM) : Bitmap(pszFileName, bUseICM) {}
CGdiImage::CGdiImage(IStream* pStream, BOOL bUseICM) : Bitmap(pStream, bUseICM) {}
CGdiImage::CGdiImage(INT nWidth, INT nHeight, INT nStride, PixelFormat format, BYTE* pScan0)
    : Bitmap(nWidth, nHeight, nStride, format, pScan0) {}
CGdiImage::CGdiImage(INT nWidth, INT nHeight, PixelFormat format) : Bitmap(nWidth, nHeight, format) {}
CGdiImage::CGdiImage(INT nWidth, INT nHeight, Graphics* pTarget) : Bitmap(nWidth, nHeight, pTarget) {}
CGdiImage::CGdiImage(Bitmap&& part) : Bitmap(std::move(part)) {}
CGdiImage::~CGdiImage() {}

CRect CGdiImage::AdjustRect(CRect rcTarget, CRect rcSource) {
  const int tw = rcTarget.Width(), th = rcTarget.Height();
  const int sw = rcSource.Width(), sh = rcSource.Height();
  int w = sw, h = sh;
  if ((sw > tw || sh > th) && sw > 0 && sh > 0) {
    const int hw = (int)((double)sh / sw * tw);
    const int wh = (int)((double)sw / sh * th);
    if (sw > sh) {
      if (hw > th) w = wh, h = th;
      else w = tw, h = hw;
    } else {
      if (wh > tw) w = tw, h = hw;
      else w = wh, h = th;
    }
  }
  const int left = rcTarget.left + (tw - w) / 2, top = rcTarget.top + (th - h) / 2;
  return CRect(left, top, left + w, top + h);
}

Bitmap* CGdiImage::ResizeImage(CSize size, BOOL bPad) {
  const int sw = (int)GetWidth(), sh = (int)GetHeight();
  if (sw <= 0 || sh <= 0 || size.cx <= 0 || size.cy <= 0) return nullptr;
  CRect fit = AdjustRect(CRect(0, 0, size.cx, size.cy), CRect(0, 0, sw, sh));
  if (fit.Width() <= 0 || fit.Height() <= 0) return nullptr;
  const int w = bPad ? size.cx : fit.Width(), h = bPad ? size.cy : fit.Height();
  auto result = std::make_unique<Bitmap>(w, h, PixelFormat24bppRGB);
  if (SetStatus(result->GetLastStatus()) != Ok) return nullptr;
  result->SetResolution(GetHorizontalResolution(), GetVerticalResolution());
  Graphics g(result.get());
  g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
  Status s;
  if (bPad) {
    SolidBrush white(Color(255, 255, 255));
    g.FillRectangle(&white, 0, 0, w, h);
    s = g.DrawImage(this, Rect(fit.left, fit.top, fit.Width(), fit.Height()), 0, 0, sw, sh, UnitPixel);
  } else {
    s = g.DrawImage(this, Rect(0, 0, w, h), 0, 0, sw, sh, UnitPixel);
  }
  if (SetStatus(s) != Ok) return nullptr;
  return result.release();
}

CGdiImage* CGdiImage::Crop(CRect& rect) {
  std::unique_ptr<Bitmap> part(Clone(Rect(rect.left, rect.top, rect.Width(), rect.Height()), PixelFormat24bppRGB));
  if (!part) return nullptr;
  return new CGdiImage(std::move(*part));
}

BOOL CGdiImage::GetEncCLSID(const WCHAR* pszMimeType, CLSID* pClsid) {
  UINT count = 0, size = 0;
  if (SetStatus(GetImageEncodersSize(&count, &size)) != Ok || size == 0) return FALSE;
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (SetStatus(GetImageEncoders(count, size, codecs)) != Ok) return FALSE;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType && std::u16string(codecs[i].MimeType) == pszMimeType) {
      *pClsid = codecs[i].Clsid;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CGdiImage::SaveWith(CString& strFileName, const WCHAR* pszMimeType, const EncoderParameters* pParams) {
  CLSID clsid;
  if (!GetEncCLSID(pszMimeType, &clsid)) return FALSE;
  return SetStatus(Save((LPCTSTR)strFileName, &clsid, pParams)) == Ok;
}

BOOL CGdiImage::SaveJPG(CString& strFileName, int nQuality) {
  EncoderParameters params;
  ULONG quality = (ULONG)nQuality;
  params.Count = 1;
  params.Parameter[0].Guid = EncoderQuality;
  params.Parameter[0].Type = EncoderParameterValueTypeLong;
  params.Parameter[0].NumberOfValues = 1;
  params.Parameter[0].Value = &quality;
  return SaveWith(strFileName, u"image/jpeg", &params);
}

BOOL CGdiImage::SaveImage(CString& strFileName) {
  int dot = strFileName.ReverseFind(_T('.'));
  CString ext = dot >= 0 ? strFileName.Mid(dot + 1) : CString();
  const WCHAR* mime = nullptr;
  if (ext.CompareNoCase(_T("bmp")) == 0) mime = u"image/bmp";
  else if (ext.CompareNoCase(_T("gif")) == 0) mime = u"image/gif";
  else if (ext.CompareNoCase(_T("png")) == 0) mime = u"image/png";
  if (!mime) return FALSE;
  return SaveWith(strFileName, mime, nullptr);
}

BOOL CGdiImage::SaveTIF(CString& strFileName) { return SaveWith(strFileName, u"image/tiff", nullptr); }
