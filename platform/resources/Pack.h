// Resource packs in memory: the file is read whole at load time and every
// resource is a slice of it, so LockResource hands out pointers into the one
// buffer that lives as long as the module is loaded.
#pragma once

#include <win/resources.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tav::pack {

// The first bytes of every pack file.
inline constexpr char kMagic[8] = {'T', 'A', 'V', 'P', 'A', 'C', 'K', '1'};

struct Entry {
  ResourceName type;
  ResourceName name;
  WORD language = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct Pack {
  std::vector<uint8_t> bytes;
  std::vector<Entry> entries;
};

// Reads a pack from its bytes; null for anything that is not a well-formed pack.
std::unique_ptr<Pack> ParsePack(std::vector<uint8_t> bytes);

// True when the file begins with the pack magic.
bool LooksLikePack(const std::filesystem::path& file);

// A resource name as the API passes it (MAKEINTRESOURCE or text; a text "#123"
// means id 123, as on Windows).
ResourceName NameFromApi(LPCWSTR name);
// Names compare as Windows does: ids by value, texts without regard to case.
bool SameName(const ResourceName& a, const ResourceName& b);

}  // namespace tav::pack
