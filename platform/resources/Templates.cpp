// Readers of the menu and dialog resources.
#include <win/resources.h>

#include <cstdint>

namespace tav {

namespace {

class In {
 public:
  In(const void* data, size_t size) : p_(static_cast<const uint8_t*>(data)), n_(data ? size : 0) {}
  bool Word(WORD& v) {
    if (pos_ > n_ || n_ - pos_ < 2) return false;
    v = static_cast<WORD>(p_[pos_] | (p_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Short(SHORT& v) {
    WORD w;
    if (!Word(w)) return false;
    v = static_cast<SHORT>(w);
    return true;
  }
  bool Byte(BYTE& v) {
    if (pos_ >= n_) return false;
    v = p_[pos_++];
    return true;
  }
  bool Dword(DWORD& v) {
    WORD lo, hi;
    if (!Word(lo) || !Word(hi)) return false;
    v = lo | (static_cast<DWORD>(hi) << 16);
    return true;
  }
  // A zero-terminated UTF-16 text.
  bool Sz(std::u16string& s) {
    s.clear();
    for (;;) {
      WORD c;
      if (!Word(c)) return false;
      if (c == 0) return true;
      s += static_cast<char16_t>(c);
    }
  }
  // A counted UTF-16 text (WORD length, then the units).
  bool Counted(std::u16string& s) {
    WORD len;
    if (!Word(len) || len == 0xFFFF) return false;
    s.resize(len);
    for (WORD i = 0; i < len; ++i) {
      WORD c;
      if (!Word(c)) return false;
      s[i] = static_cast<char16_t>(c);
    }
    return true;
  }
  // 0xFFFF and an id, or a counted text.
  bool Name(ResourceName& r) {
    if (pos_ > n_ || n_ - pos_ < 2) return false;
    WORD w = static_cast<WORD>(p_[pos_] | (p_[pos_ + 1] << 8));
    if (w == 0xFFFF) {
      pos_ += 2;
      r.isId = true;
      r.name.clear();
      return Word(r.id);
    }
    r.isId = false;
    r.id = 0;
    return Counted(r.name);
  }
  bool AtEnd() const { return pos_ >= n_; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

bool MenuItems(In& in, std::vector<MenuItemTemplate>& items, int depth) {
  if (depth > 16) return false;
  for (;;) {
    WORD flags;
    if (!in.Word(flags)) return false;
    MenuItemTemplate item;
    item.flags = flags & ~static_cast<UINT>(MF_END);
    if (!(flags & MF_POPUP)) {
      WORD id;
      if (!in.Word(id)) return false;
      item.id = id;
    }
    if (!in.Sz(item.text)) return false;
    if (flags & MF_POPUP) {
      if (!MenuItems(in, item.items, depth + 1)) return false;
    }
    items.push_back(std::move(item));
    if (flags & MF_END) return true;
  }
}

constexpr DWORD kDialogMagic = 0x474C4454;  // "TDLG"

}  // namespace

bool ParseMenuTemplate(const void* data, size_t size, MenuTemplate& menu) {
  menu = {};
  In in(data, size);
  WORD version, offset;
  if (!in.Word(version) || !in.Word(offset) || version != 0 || offset != 0) return false;
  if (in.AtEnd()) return true;  // a menu without items
  if (!MenuItems(in, menu.items, 0)) {
    menu = {};
    return false;
  }
  return true;
}

// The dialog record: "TDLG", WORD version 1; DWORD help id, ex-style, style;
// SHORT x, y, cx, cy; name menu; counted class and caption; WORD point size,
// WORD weight, BYTE italic, BYTE charset, counted face name; WORD control
// count; per control DWORD help id, ex-style, style, SHORT x, y, cx, cy,
// DWORD id, counted class, name text.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& d) {
  d = {};
  In in(data, size);
  DWORD magic;
  WORD version, count;
  bool ok = in.Dword(magic) && magic == kDialogMagic && in.Word(version) && version == 1 && in.Dword(d.helpId) &&
            in.Dword(d.exStyle) && in.Dword(d.style) && in.Short(d.x) && in.Short(d.y) && in.Short(d.cx) &&
            in.Short(d.cy) && in.Name(d.menu) && in.Counted(d.className) && in.Counted(d.caption) &&
            in.Word(d.pointSize) && in.Word(d.weight) && in.Byte(d.italic) && in.Byte(d.charset) &&
            in.Counted(d.faceName) && in.Word(count);
  for (WORD i = 0; ok && i < count; ++i) {
    DialogControlTemplate c;
    ok = in.Dword(c.helpId) && in.Dword(c.exStyle) && in.Dword(c.style) && in.Short(c.x) && in.Short(c.y) &&
         in.Short(c.cx) && in.Short(c.cy) && in.Dword(c.id) && in.Counted(c.className) && in.Name(c.text);
    if (ok) d.controls.push_back(std::move(c));
  }
  if (!ok) d = {};
  return ok;
}

}  // namespace tav
