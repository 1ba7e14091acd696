// FindResource and the loaders of string tables and menus.
#include "Modules.h"

#include <tav/path.h>
#include <tav/resources.h>
#include <win/kernel.h>

#include <algorithm>
#include <cstring>

using tav::pack::Entry;
using tav::pack::Pack;

namespace {

const Entry* Find(const Pack* pack, LPCWSTR type, LPCWSTR name, const WORD* language) {
  if (!pack || !type || !name) return nullptr;
  tav::ResourceName t = tav::pack::NameFromApi(type);
  tav::ResourceName n = tav::pack::NameFromApi(name);
  const Entry* any = nullptr;
  for (const Entry& e : pack->entries) {
    if (!tav::pack::SameName(e.type, t) || !tav::pack::SameName(e.name, n)) continue;
    if (!language || e.language == *language) return &e;
    if (!any) any = &e;
  }
  return any;
}

// The resource as a byte range of its pack, or false.
bool Bytes(HMODULE module, HRSRC resource, const uint8_t*& data, DWORD& size) {
  const Pack* pack = tav::modules::PackOf(module);
  if (!pack || !resource) return false;
  const Entry* e = reinterpret_cast<const Entry*>(resource);
  if (e < pack->entries.data() || e >= pack->entries.data() + pack->entries.size()) return false;
  data = pack->bytes.data() + e->offset;
  size = e->size;
  return true;
}

// The text of a string id in its table block, without copying.
bool FindString(HINSTANCE instance, UINT id, const char16_t*& text, int& length) {
  HRSRC block = FindResourceW(instance, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
  if (!block) return false;
  const uint8_t* data;
  DWORD size;
  if (!Bytes(instance, block, data, size)) return false;
  size_t pos = 0;
  for (UINT i = 0; i <= (id & 15); ++i) {
    if (pos + 2 > size) return false;
    WORD len = static_cast<WORD>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    if (pos + 2u * len > size) return false;
    if (i == (id & 15)) {
      if (len == 0) return false;  // an empty slot is a missing id
      text = reinterpret_cast<const char16_t*>(data + pos);
      length = len;
      return true;
    }
    pos += 2u * len;
  }
  return false;
}

}  // namespace

extern "C" {

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  const Entry* e = Find(tav::modules::PackOf(module), type, name, nullptr);
  if (!e) SetLastError(tav::modules::PackOf(module) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_DATA_NOT_FOUND);
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(e));
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  const Entry* e = Find(tav::modules::PackOf(module), type, name, &language);
  if (!e) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(e));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const uint8_t* data;
  DWORD size;
  if (!Bytes(module, resource, data, size)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return const_cast<uint8_t*>(data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const uint8_t* data;
  DWORD size;
  return Bytes(module, resource, data, size) ? size : 0;
}

BOOL FreeResource(HGLOBAL data) { return FALSE; }

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char16_t* text = nullptr;
  int length = 0;
  if (!FindString(instance, id, text, length)) {
    if (size > 0) buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (size == 0) {
    *reinterpret_cast<const char16_t**>(buffer) = text;
    return length;
  }
  int n = std::min(length, size - 1);
  std::memcpy(buffer, text, n * sizeof(char16_t));
  buffer[n] = 0;
  return n;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char16_t* text = nullptr;
  int length = 0;
  if (!FindString(instance, id, text, length)) {
    buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  std::string s = tav::Utf16ToUtf8(text, length);
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  HRSRC r = FindResourceW(instance, name, RT_MENU);
  if (!r) return nullptr;
  tav::MenuTemplate check;
  const uint8_t* data;
  DWORD size;
  if (!Bytes(instance, r, data, size) || !tav::ParseMenuTemplate(data, size, check)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return LoadMenuIndirectW(data);
}

// Replaced by the menu objects' own definition.
__attribute__((weak)) HMENU LoadMenuIndirectW(const void* menuTemplate) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

}  // extern "C"

namespace tav {

bool LoadMenuTemplate(HINSTANCE instance, LPCWSTR name, MenuTemplate& menu) {
  menu = {};
  HRSRC r = FindResourceW(instance, name, RT_MENU);
  const uint8_t* data;
  DWORD size;
  if (!r || !Bytes(instance, r, data, size)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  return ParseMenuTemplate(data, size, menu);
}

bool LoadDialogTemplate(HINSTANCE instance, LPCWSTR name, DialogTemplate& dialog) {
  dialog = {};
  HRSRC r = FindResourceW(instance, name, RT_DIALOG);
  const uint8_t* data;
  DWORD size;
  if (!r || !Bytes(instance, r, data, size)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  return ParseDialogTemplate(data, size, dialog);
}

}  // namespace tav
