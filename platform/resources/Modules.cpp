// LoadLibrary and friends. Resource packs become modules of their own; any
// other file is opened as a shared library with dlopen.
#include "Modules.h"

#include <tav/path.h>
#include <tav/resources.h>
#include <tav/roots.h>
#include <win/kernel.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace tav::modules {

namespace {

std::mutex& TableLock() {
  static std::mutex m;
  return m;
}
// Handle -> module. The handle is the Module's address.
std::map<HMODULE, std::unique_ptr<Module>>& Table() {
  static std::map<HMODULE, std::unique_ptr<Module>> t;
  return t;
}

struct ProgramTag {
  int unused;
} g_program;

HMODULE HandleOf(Module* m) { return reinterpret_cast<HMODULE>(m); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The file itself, or a file of the same folder whose name differs only in
// case (module names are case-insensitive on the system the names come from).
std::optional<fs::path> ExistingFile(const fs::path& p) {
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return p;
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  std::string want = Lower(p.filename().string());
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (Lower(it->path().filename().string()) == want && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

// Where a module name leads: a path is taken as it is (relative to the
// current folder); a bare name is looked for in the program folder, then in
// the current folder.
std::optional<fs::path> Locate(const fs::path& name) {
  fs::path n = name;
  if (!n.has_extension()) n += ".dll";
  std::vector<fs::path> tries;
  if (n.is_absolute() || n.has_parent_path()) {
    tries.push_back(n);
  } else {
    tries.push_back(tav::ProgramDir() / n);
    tries.push_back(fs::current_path() / n);
  }
  for (const auto& t : tries) {
    if (auto f = ExistingFile(t)) {
      std::error_code ec;
      fs::path full = fs::weakly_canonical(fs::absolute(*f, ec), ec);
      return ec ? fs::absolute(*f) : full;
    }
  }
  return std::nullopt;
}

Module* FindLoaded(const fs::path& full) {
  for (auto& [h, m] : Table())
    if (m->path == full) return m.get();
  return nullptr;
}

// USER32.DLL, GDI32.DLL and KERNEL32.DLL, by bare name.
bool IsSystemLibraryName(const fs::path& name) {
  if (name.has_parent_path()) return false;
  fs::path n = name;
  if (!n.has_extension()) n += ".dll";
  std::string l = Lower(n.filename().string());
  return l == "user32.dll" || l == "gdi32.dll" || l == "kernel32.dll";
}

HMODULE Load(const fs::path& name) {
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(TableLock());
  // A bare name of a module that is already loaded gives that module, as on
  // the system the names come from.
  if (!name.has_parent_path()) {
    fs::path n = name;
    if (!n.has_extension()) n += ".dll";
    for (auto& [h, m] : Table()) {
      if (Lower(m->path.filename().string()) == Lower(n.filename().string())) {
        ++m->refs;
        return h;
      }
    }
  }
  auto file = Locate(name);
  if (!file && IsSystemLibraryName(name)) {
    // The system's own libraries are this platform: their functions are found
    // in the library that holds this code.
    Dl_info info{};
    void* dl = nullptr;
    static const char anchor = 0;  // any object of this library
    if (dladdr(&anchor, &info) && info.dli_fname)
      dl = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (dl) {
      auto m = std::make_unique<Module>();
      m->path = name;
      m->dl = dl;
      Module* raw = m.get();
      Table()[HandleOf(raw)] = std::move(m);
      return HandleOf(raw);
    }
  }
  if (!file) {
    // Not a file we can see: let the system's loader search for a real shared
    // library of that name (a missing one fails cleanly).
    if (!name.has_parent_path()) {
      if (void* dl = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        auto m = std::make_unique<Module>();
        m->path = name;
        m->dl = dl;
        Module* raw = m.get();
        Table()[HandleOf(raw)] = std::move(m);
        return HandleOf(raw);
      }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (Module* m = FindLoaded(*file)) {
    ++m->refs;
    return HandleOf(m);
  }
  auto m = std::make_unique<Module>();
  m->path = *file;
  if (pack::LooksLikePack(*file)) {
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m->pack = pack::ParsePack(std::move(bytes));
    if (!m->pack) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
  } else {
    m->dl = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m->dl) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
  }
  Module* raw = m.get();
  Table()[HandleOf(raw)] = std::move(m);
  return HandleOf(raw);
}

}  // namespace

const pack::Pack* PackOf(HMODULE module) {
  std::lock_guard<std::mutex> lock(TableLock());
  auto it = Table().find(module);
  return it == Table().end() ? nullptr : it->second->pack.get();
}

}  // namespace tav::modules

namespace tav {

HMODULE ProgramModule() { return reinterpret_cast<HMODULE>(&modules::g_program); }

bool IsPackModule(HMODULE module) { return modules::PackOf(module) != nullptr; }

std::filesystem::path LoadedModulePath(HMODULE module) {
  std::lock_guard<std::mutex> lock(modules::TableLock());
  auto it = modules::Table().find(module);
  return it == modules::Table().end() ? fs::path() : it->second->path;
}

}  // namespace tav

using namespace tav::modules;

extern "C" {

HMODULE LoadLibraryW(LPCWSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Load(fs::path(tav::NativePath(fileName)).lexically_normal());
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string w = tav::Utf8ToUtf16(fileName, std::strlen(fileName));
  return LoadLibraryW(w.c_str());
}

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags) { return LoadLibraryW(fileName); }

BOOL FreeLibrary(HMODULE module) {
  std::unique_ptr<Module> gone;
  {
    std::lock_guard<std::mutex> lock(TableLock());
    auto it = Table().find(module);
    if (it == Table().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second->refs > 0) return TRUE;
    gone = std::move(it->second);
    Table().erase(it);
  }
  if (gone->dl) dlclose(gone->dl);
  return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (!moduleName) return tav::ProgramModule();
  fs::path want = fs::path(tav::NativePath(moduleName)).lexically_normal();
  if (!want.has_extension()) want += ".dll";
  std::lock_guard<std::mutex> lock(TableLock());
  bool byPath = want.has_parent_path();
  std::error_code ec;
  fs::path full = byPath ? fs::weakly_canonical(fs::absolute(want, ec), ec) : fs::path();
  for (auto& [h, m] : Table()) {
    if (byPath ? m->path == full : Lower(m->path.filename().string()) == Lower(want.filename().string()))
      return h;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return tav::ProgramModule();
  std::u16string w = tav::Utf8ToUtf16(moduleName, std::strlen(moduleName));
  return GetModuleHandleW(w.c_str());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  void* dl = nullptr;
  {
    std::lock_guard<std::mutex> lock(TableLock());
    auto it = Table().find(module);
    if (it != Table().end()) dl = it->second->dl;
  }
  if (!dl || !procName || IS_INTRESOURCE(procName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* sym = dlsym(dl, procName);
  if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
  FARPROC f;
  static_assert(sizeof f == sizeof sym);
  std::memcpy(&f, &sym, sizeof f);
  return f;
}

}  // extern "C"
