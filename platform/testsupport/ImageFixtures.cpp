/*
 * Writes GIF files byte by byte and moves picture bytes between vectors, streams and files.
 * MakeGif lays down the header, palette and optional loop block, then a control block and an image
 * block per frame, whose pixels PutImageData encodes. SolidFrame makes input for it. The Bitmap
 * and encoder helpers need GDI+ running, which GdiplusTest sees to between SetUp and TearDown.
 */
#include "ImageFixtures.h"

#include "TestRoot.h"
#include "tav/path.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tavtest {

void GdiplusTest::SetUp() {
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
}

// GDI+ objects must be gone by now, so a test has to delete its bitmaps before its body ends.
void GdiplusTest::TearDown() { Gdiplus::GdiplusShutdown(token_); }

namespace {

// LZW codes of a fixed width of three bits (two-bit pixels): a clear code
// after every two pixels keeps the decoder's table from ever widening.
void PutImageData(std::vector<uint8_t>& out, const std::vector<uint8_t>& index) {
  // With two-bit pixels, codes 0 to 3 are colours, 4 clears the table and 5 ends the data.
  const int clear = 4, end = 5;
  std::vector<int> codes{clear};
  int since = 0;
  for (uint8_t i : index) {
    if (since == 2) {
      codes.push_back(clear);
      since = 0;
    }
    codes.push_back(i & 3);
    ++since;
  }
  codes.push_back(end);
  std::vector<uint8_t> packed;
  uint32_t acc = 0;
  int bits = 0;
  for (int c : codes) {
    // Codes are packed from the low bit up. Pixels {1, 1} give codes 4, 1, 1, 5: the first byte is
    // 4 + 8 + 64 = 0x4C, and the four bits left over make 0x0A.
    acc |= (uint32_t)c << bits;
    bits += 3;
    while (bits >= 8) {
      packed.push_back((uint8_t)acc);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits) packed.push_back((uint8_t)acc);
  out.push_back(2);  // minimum code size
  // GIF data comes in sub-blocks of at most 255 bytes, each led by its length: 300 bytes become
  // 255 and 45. The zero after the loop ends the list.
  for (size_t at = 0; at < packed.size(); at += 255) {
    size_t n = std::min<size_t>(255, packed.size() - at);
    out.push_back((uint8_t)n);
    out.insert(out.end(), packed.begin() + at, packed.begin() + at + n);
  }
  out.push_back(0);
}

void Put16(std::vector<uint8_t>& v, int x) {
  v.push_back((uint8_t)x);
  v.push_back((uint8_t)(x >> 8));
}

}  // namespace

std::vector<uint8_t> MakeGif(int w, int h, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames,
                             int loops) {
  std::vector<uint8_t> g{'G', 'I', 'F', '8', '9', 'a'};
  Put16(g, w);
  Put16(g, h);
  g.push_back(0x80 | 0x01);  // global table of 4 entries
  g.push_back(0);
  g.push_back(0);
  for (int i = 0; i < 4; ++i) {
    // A short palette is filled up with black; entries past the fourth are ignored, as the table's
    // size is fixed.
    uint32_t c = i < (int)palette.size() ? palette[i] : 0;
    g.push_back((uint8_t)(c >> 16));
    g.push_back((uint8_t)(c >> 8));
    g.push_back((uint8_t)c);
  }
  if (loops >= 0) {
    const char* app = "NETSCAPE2.0";
    g.insert(g.end(), {0x21, 0xFF, 11});
    g.insert(g.end(), app, app + 11);
    g.insert(g.end(), {3, 1});
    // A count of 0 means repeat forever; a negative one leaves the whole block out, so the file
    // has no loop information.
    Put16(g, loops);
    g.push_back(0);
  }
  for (const auto& f : frames) {
    g.insert(g.end(), {0x21, 0xF9, 4});
    // Disposal sits in bits 2 to 4 and the transparency flag in bit 0: disposal 2 with a
    // transparent index gives 9. With the flag clear, the index byte written below means nothing.
    g.push_back((uint8_t)((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
    Put16(g, f.delay);
    g.push_back((uint8_t)(f.transparent >= 0 ? f.transparent : 0));
    g.push_back(0);
    g.push_back(0x2C);
    Put16(g, f.left);
    Put16(g, f.top);
    Put16(g, f.w);
    Put16(g, f.h);
    g.push_back(0);
    PutImageData(g, f.index);
  }
  g.push_back(0x3B);
  return g;
}

GifFrame SolidFrame(int left, int top, int w, int h, uint8_t index, int delay) {
  GifFrame f;
  f.left = left;
  f.top = top;
  f.w = w;
  f.h = h;
  f.index.assign((size_t)w * h, index);
  f.delay = delay;
  return f;
}

// A result of 0 is ambiguous: a fully transparent black pixel reads the same as a failure.
uint32_t PixelOf(Gdiplus::Bitmap& b, int x, int y) {
  Gdiplus::Color c;
  return b.GetPixel(x, y, &c) == Gdiplus::Ok ? c.GetValue() : 0;
}

IStream* StreamOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  IStream* s = nullptr;
  // TRUE hands the memory block to the stream, which frees it on its last Release; the caller
  // releases only the stream.
  CreateStreamOnHGlobal(h, TRUE, &s);
  return s;
}

std::vector<uint8_t> BytesOf(IStream* stream) {
  STATSTG st{};
  stream->Stat(&st, STATFLAG_NONAME);
  LARGE_INTEGER zero{};
  // Reads from the start wherever the writer left off; the position is not put back afterwards.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  std::vector<uint8_t> out((size_t)st.cbSize.QuadPart);
  ULONG got = 0;
  if (!out.empty()) stream->Read(out.data(), (ULONG)out.size(), &got);
  out.resize(got);
  return out;
}

bool EncoderClsid(const WCHAR* mime, CLSID* clsid) {
  UINT num = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&num, &size) != Gdiplus::Ok || !size) return false;
  // The size covers more than num structures: the strings they point to, MimeType among them, lie
  // in the same buffer, so it must outlive the comparison.
  std::vector<char> buf(size);
  auto* info = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
  if (Gdiplus::GetImageEncoders(num, size, info) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < num; ++i)
    if (std::u16string(info[i].MimeType) == mime) {
      *clsid = info[i].Clsid;
      return true;
    }
  return false;
}

std::u16string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = Root() + "/" + name;
  // Creates no folders, so any folder within name must already exist. The file is closed when the
  // statement ends.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return tav::SystemPath(path);
}

std::vector<uint8_t> ReadFile(const std::u16string& path) {
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  std::ifstream in(tav::NativePath(path), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tavtest
