// The codec table (the identifiers are those GDI+ publishes, so that code
// which names an encoder by CLSID finds it), format recognition, encoder
// parameters, and whole-file reading and writing.
#include "GpImage.h"

#include "tav/path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Gdiplus {

// Holds the one table of image codecs and routes bytes to and from the format-specific functions.
// Callers ask for the table's size first, then pass a buffer that FillTable fills with entries
// followed by their texts. Decode picks a decoder by leading bytes, records the format and makes
// alpha opaque where the format has none. Encode picks an encoder by CLSID and checks its
// parameters before any work. The file and stream helpers at the end only move bytes and know
// nothing of images.
#define TAV_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

// A const object at namespace scope is private to its source file unless an extern declaration is
// already visible, so the include that declares these names must stay above the definitions.
TAV_GUID(ImageFormatUndefined, 0xb96b3ca9, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
TAV_GUID(ImageFormatMemoryBMP, 0xb96b3caa, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
TAV_GUID(ImageFormatBMP, 0xb96b3cab, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
TAV_GUID(ImageFormatJPEG, 0xb96b3cae, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
TAV_GUID(ImageFormatPNG, 0xb96b3caf, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
TAV_GUID(ImageFormatGIF, 0xb96b3cb0, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
TAV_GUID(ImageFormatTIFF, 0xb96b3cb1, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);

TAV_GUID(FrameDimensionTime, 0x6aedbd6d, 0x3fb5, 0x418a, 0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72);
TAV_GUID(FrameDimensionResolution, 0x84236f7b, 0x3bd3, 0x428f, 0x8d, 0xab, 0x4e, 0xa1, 0x43, 0x9c, 0xa3, 0x15);
TAV_GUID(FrameDimensionPage, 0x7462dc86, 0x6180, 0x4c7e, 0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83);

// Encode looks up only quality (JPEG) and compression (TIFF). LongParam steps over entries with
// another GUID, so a colour depth or save flag entry raises no error.
TAV_GUID(EncoderCompression, 0xe09d739d, 0xccd4, 0x44ee, 0x8e, 0xba, 0x3f, 0xbf, 0x8b, 0xe4, 0xfc, 0x58);
TAV_GUID(EncoderColorDepth, 0x66087055, 0xad66, 0x4c7c, 0x9a, 0x18, 0x38, 0xa2, 0x31, 0x0b, 0x83, 0x37);
TAV_GUID(EncoderQuality, 0x1d5be4b5, 0xfa4a, 0x452d, 0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb);
TAV_GUID(EncoderSaveFlag, 0x292266fc, 0xac40, 0x47bf, 0x8c, 0xfc, 0xa8, 0x5b, 0x89, 0xa6, 0x55, 0xde);

namespace {

struct Codec {
  CLSID clsid;
  const GUID* format;
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
  // Leading bytes as reported to callers in SigPattern. Decode does not read them; it makes its
  // own comparisons, so a new format has to be added in both places.
  std::vector<uint8_t> sig;
};

const std::vector<Codec>& Codecs() {
  // Built once, on the first call, and never changed. Encode can therefore keep a pointer to an
  // entry, and TableSize and FillTable see the same rows.
  static const std::vector<Codec> codecs = {
      {{0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatBMP,
       u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", {'B', 'M'}},
      {{0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatJPEG,
       u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", {0xFF, 0xD8}},
      {{0x557cf402, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatGIF,
       u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif", {'G', 'I', 'F', '8'}},
      {{0x557cf405, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatTIFF,
       u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", {'I', 'I', 42, 0}},
      {{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatPNG,
       u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
  };
  return codecs;
}

// Counts the terminating zero too: "BMP" takes (3 + 1) * 2 = 8 bytes.
size_t TextBytes(const char16_t* s) { return (std::char_traits<char16_t>::length(s) + 1) * sizeof(char16_t); }

size_t TableSize() {
  size_t n = Codecs().size() * sizeof(ImageCodecInfo);
  // This sum has to mirror the put calls in FillTable one for one, or the copies run past the size
  // that callers were told. The BMP row adds 38 + 2 + 8 + 36 + 20 bytes of text and 2 * 2 for
  // signature and mask, 108 in all.
  for (const auto& c : Codecs())
    n += TextBytes(c.name) + TextBytes(u"") + TextBytes(c.description) + TextBytes(c.extensions) +
         TextBytes(c.mime) + 2 * c.sig.size();
  return n;
}

Status FillTable(UINT num, UINT size, ImageCodecInfo* out, DWORD kind) {
  if (!tav::gdiplus::Started()) return GdiplusNotInitialized;
  // The count must match exactly, because the texts start right behind entry num. The size may be
  // larger than needed but not smaller.
  if (!out || num != Codecs().size() || size < TableSize()) return InvalidParameter;
  // The buffer holds the fixed-size entries first and their strings and signatures after them. The
  // pointers in the entries lead back into this same buffer, so they are valid only as long as the
  // caller keeps it.
  char* extra = reinterpret_cast<char*>(out + num);
  auto put = [&](const void* p, size_t n) {
    // Remembers where this block begins, since extra moves on to the next free byte before the
    // address is returned.
    void* at = extra;
    std::memcpy(extra, p, n);
    extra += n;
    return at;
  };
  for (size_t i = 0; i < Codecs().size(); ++i) {
    const Codec& c = Codecs()[i];
    ImageCodecInfo& info = out[i];
    info.Clsid = c.clsid;
    info.FormatID = *c.format;
    info.CodecName = static_cast<const WCHAR*>(put(c.name, TextBytes(c.name)));
    info.DllName = static_cast<const WCHAR*>(put(u"", TextBytes(u"")));
    info.FormatDescription = static_cast<const WCHAR*>(put(c.description, TextBytes(c.description)));
    info.FilenameExtension = static_cast<const WCHAR*>(put(c.extensions, TextBytes(c.extensions)));
    info.MimeType = static_cast<const WCHAR*>(put(c.mime, TextBytes(c.mime)));
    info.Flags = kind | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
    info.Version = 1;
    info.SigCount = 1;
    info.SigSize = (DWORD)c.sig.size();
    // The signatures are 2, 4 or 8 bytes long, so the 16-bit text of the next entry still starts
    // at an even offset.
    info.SigPattern = static_cast<const BYTE*>(put(c.sig.data(), c.sig.size()));
    // A mask byte of 0xFF means that all bits of the matching signature byte count.
    std::vector<uint8_t> mask(c.sig.size(), 0xFF);
    info.SigMask = static_cast<const BYTE*>(put(mask.data(), mask.size()));
  }
  return Ok;
}

}  // namespace

Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
  // First half of a two-step call: the caller allocates size bytes and passes both numbers on to
  // GetImageEncoders unchanged.
  if (!tav::gdiplus::Started()) return GdiplusNotInitialized;
  if (!numEncoders || !size) return InvalidParameter;
  *numEncoders = (UINT)Codecs().size();
  *size = (UINT)TableSize();
  return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
  return FillTable(numEncoders, size, encoders, ImageCodecFlagsEncoder | ImageCodecFlagsDecoder);
}

// Encoders and decoders share one table, so both queries give the same numbers.
Status GetImageDecodersSize(UINT* numDecoders, UINT* size) { return GetImageEncodersSize(numDecoders, size); }

Status GetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders) {
  return FillTable(numDecoders, size, decoders, ImageCodecFlagsEncoder | ImageCodecFlagsDecoder);
}

// Works on all frames, not just the active one: 0x00123456 becomes 0xFF123456. Decode calls it
// once the pixel format is known, since that decides whether alpha is kept.
void GpImage::Normalise() {
  // Palette formats may hold a transparent entry (GIF).
  if (IsAlphaPixelFormat(format) || IsIndexedPixelFormat(format)) return;
  for (auto& f : frames)
    for (auto& p : f.px) p |= 0xFF000000u;
}

}  // namespace Gdiplus

namespace tav::gdiplus {

Status Decode(const uint8_t* d, size_t n, GpImage& out) {
  auto starts = [&](std::initializer_list<uint8_t> sig) {
    // The length test comes first so that memcmp does not read past the end of short or empty
    // input.
    return n >= sig.size() && std::memcmp(d, sig.begin(), sig.size()) == 0;
  };
  Status s;
  if (starts({0x89, 'P', 'N', 'G'})) {
    s = DecodePng(d, n, out);
    out.rawFormat = ImageFormatPNG;
  } else if (starts({0xFF, 0xD8, 0xFF})) {
    s = DecodeJpeg(d, n, out);
    out.rawFormat = ImageFormatJPEG;
  } else if (starts({'G', 'I', 'F', '8'})) {
    // The raw format is set after the decoder has run because DecodeGif replaces the whole of out,
    // which would wipe a value set earlier.
    s = DecodeGif(d, n, out);
    out.rawFormat = ImageFormatGIF;
  } else if (starts({'B', 'M'})) {
    s = DecodeBmp(d, n, out);
    out.rawFormat = ImageFormatBMP;
  } else if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) {
    s = DecodeTiff(d, n, out);
    out.rawFormat = ImageFormatTIFF;
  } else {
    return UnknownImageFormat;
  }
  if (s == Ok) {
    // Cur() indexes frames without a check, so an image with no frame must not be reported as Ok.
    if (out.frames.empty()) return GenericError;
    out.active = 0;
    out.Normalise();
  }
  return s;
}

namespace {

// The value of a one-value Long parameter; false when the parameter is there
// but malformed.
bool LongParam(const EncoderParameters* params, const GUID& which, bool& found, ULONG& value) {
  // Returns true with found false when the parameter is absent, so that the caller can apply its
  // default. If the GUID occurs twice the last value wins, but one malformed entry fails the whole
  // lookup.
  found = false;
  if (!params) return true;
  for (UINT i = 0; i < params->Count; ++i) {
    const EncoderParameter& p = params->Parameter[i];
    if (p.Guid != which) continue;
    if (p.Type != EncoderParameterValueTypeLong || p.NumberOfValues < 1 || !p.Value) return false;
    found = true;
    value = *static_cast<const ULONG*>(p.Value);
  }
  return true;
}

}  // namespace

Status Encode(const GpImage& img, const CLSID& clsid, const EncoderParameters* params, std::vector<uint8_t>& out) {
  const Codec* codec = nullptr;
  for (const auto& c : Codecs())
    if (c.clsid == clsid) codec = &c;
  if (!codec) return FileNotFound;  // no encoder with that CLSID
  // Refuses an empty active frame before out is touched, so the earlier contents of out survive
  // this error.
  if (img.Cur().w <= 0 || img.Cur().h <= 0) return InvalidParameter;
  // The GIF writer appends to out, so leftovers would end up in front of the new image.
  out.clear();
  bool found = false;
  ULONG value = 0;
  if (*codec->format == ImageFormatJPEG) {
    // ULONG has no negative values, so one upper bound is enough: 100 passes and 101 is refused.
    // Without the parameter the quality is 75.
    if (!LongParam(params, EncoderQuality, found, value) || (found && value > 100)) return InvalidParameter;
    return EncodeJpeg(img, found ? (int)value : 75, out);
  }
  if (*codec->format == ImageFormatTIFF) {
    if (!LongParam(params, EncoderCompression, found, value)) return InvalidParameter;
    if (found && value != EncoderValueCompressionLZW && value != EncoderValueCompressionNone) return NotImplemented;
    // LZW is used when no compression was asked for; only an explicit "none" turns it off.
    return EncodeTiff(img, !found || value == EncoderValueCompressionLZW, out);
  }
  if (*codec->format == ImageFormatPNG) return EncodePng(img, out);
  if (*codec->format == ImageFormatGIF) return EncodeGif(img, out);
  // BMP is whatever remains, so a codec added to the table without a branch above would be written
  // as BMP.
  return EncodeBmp(img, out);
}

namespace {

Status FromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return AccessDenied;
    case ENOMEM: return OutOfMemory;
    default: return Win32Error;
  }
}

}  // namespace

Status ReadWholeFile(const WCHAR* path, std::vector<uint8_t>& out) {
  if (!path || !*path) return InvalidParameter;
  std::string native = tav::NativePath(path);
  FILE* f = std::fopen(native.c_str(), "rb");
  // errno is read at once, before another library call can overwrite it. Up to here out is
  // unchanged.
  if (!f) return FromErrno(errno);
  out.clear();
  uint8_t buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
  // fread returns 0 both at the end and on failure; ferror tells them apart and must be asked
  // before the file is closed. After a failure out holds the part that was read.
  bool bad = std::ferror(f);
  std::fclose(f);
  return bad ? Win32Error : Ok;
}

Status WriteWholeFile(const WCHAR* path, const std::vector<uint8_t>& data) {
  if (!path || !*path) return InvalidParameter;
  std::string native = tav::NativePath(path);
  FILE* f = std::fopen(native.c_str(), "wb");
  if (!f) return FromErrno(errno);
  // Empty data skips fwrite, whose data pointer might be null, and leaves a file of zero length.
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose stands on the left so that it runs even after a failed write. Buffered bytes may reach
  // the disk only here, so its result counts as well.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    // A half-written file is removed. Opening with "wb" had already emptied any earlier file of
    // that name, so its contents are not restored.
    std::remove(native.c_str());
    return Win32Error;
  }
  return Ok;
}

Status ReadWholeStream(IStream* stream, std::vector<uint8_t>& out) {
  if (!stream) return InvalidParameter;
  out.clear();
  uint8_t buf[65536];
  for (;;) {
    ULONG got = 0;
    HRESULT hr = stream->Read(buf, sizeof buf, &got);
    if (FAILED(hr)) return Win32Error;
    out.insert(out.end(), buf, buf + got);
    // A block that is not full ends the loop. A stream of 131072 bytes fills two blocks and needs
    // a third read, which yields 0. Reading starts at the stream's current position.
    if (got < sizeof buf) break;
  }
  return Ok;
}

}  // namespace tav::gdiplus
