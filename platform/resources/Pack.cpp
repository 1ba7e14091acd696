#include "Pack.h"

#include <cstring>
#include <fstream>

namespace tav::pack {

namespace {

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Word(WORD& v) {
    if (n_ - pos_ < 2 || pos_ > n_) return false;
    v = static_cast<WORD>(p_[pos_] | (p_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Dword(uint32_t& v) {
    WORD lo, hi;
    if (!Word(lo) || !Word(hi)) return false;
    v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Name(ResourceName& r) {
    WORD w;
    if (!Word(w)) return false;
    if (w == 0xFFFF) {
      r.isId = true;
      r.name.clear();
      return Word(r.id);
    }
    r.isId = false;
    r.id = 0;
    r.name.resize(w);
    for (WORD i = 0; i < w; ++i) {
      WORD c;
      if (!Word(c)) return false;
      r.name[i] = static_cast<char16_t>(c);
    }
    return true;
  }
  size_t pos() const { return pos_; }
  void Skip(size_t k) { pos_ += k; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

std::unique_ptr<Pack> ParsePack(std::vector<uint8_t> bytes) {
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
  auto pack = std::make_unique<Pack>();
  Reader r(bytes.data(), bytes.size());
  r.Skip(sizeof kMagic);
  uint32_t count;
  if (!r.Dword(count) || count > bytes.size()) return nullptr;
  pack->entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    if (!r.Name(e.type) || !r.Name(e.name) || !r.Word(e.language) || !r.Dword(e.offset) || !r.Dword(e.size))
      return nullptr;
    if (e.offset > bytes.size() || e.size > bytes.size() - e.offset) return nullptr;
    pack->entries.push_back(std::move(e));
  }
  pack->bytes = std::move(bytes);
  return pack;
}

bool LooksLikePack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[sizeof kMagic] = {};
  if (!in.read(head, sizeof head)) return false;
  return std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

ResourceName NameFromApi(LPCWSTR name) {
  ResourceName r;
  if (IS_INTRESOURCE(name)) {
    r.isId = true;
    r.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    return r;
  }
  std::u16string s(name);
  if (s.size() > 1 && s[0] == u'#') {
    unsigned v = 0;
    bool digits = true;
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i] < u'0' || s[i] > u'9' || v > 0xFFFF) {
        digits = false;
        break;
      }
      v = v * 10 + (s[i] - u'0');
    }
    if (digits && v <= 0xFFFF) {
      r.isId = true;
      r.id = static_cast<WORD>(v);
      return r;
    }
  }
  r.isId = false;
  r.name = std::move(s);
  return r;
}

bool SameName(const ResourceName& a, const ResourceName& b) {
  if (a.isId != b.isId) return false;
  if (a.isId) return a.id == b.id;
  if (a.name.size() != b.name.size()) return false;
  for (size_t i = 0; i < a.name.size(); ++i)
    if (Upper(a.name[i]) != Upper(b.name[i])) return false;
  return true;
}

}  // namespace tav::pack
