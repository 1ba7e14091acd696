// The build's Resource.dll as the resource handle of a test, so windows draw
// the shipped skin and texts.
#pragma once

#include <afxwin.h>

#include "TestRoot.h"

#include <string>

namespace tavtest {

class ShippedResources {
 public:
  ShippedResources() = default;
  ShippedResources(const ShippedResources&) = delete;
  ShippedResources& operator=(const ShippedResources&) = delete;
  ~ShippedResources() { Unload(); }

  // Loads the pack and makes it the resource handle; false when it is missing.
  bool Load() {
    std::string pack = BuildOut() + "/Resource.dll";
    std::u16string wpack(pack.begin(), pack.end());
    mod_ = LoadLibraryW(wpack.c_str());
    if (!mod_) return false;
    before_ = AfxGetResourceHandle();
    AfxSetResourceHandle(mod_);
    return true;
  }
  // Puts the earlier resource handle back and frees the pack.
  void Unload() {
    if (!mod_) return;
    AfxSetResourceHandle(before_);
    FreeLibrary(mod_);
    mod_ = nullptr;
  }

 private:
  HMODULE mod_ = nullptr;
  HINSTANCE before_ = nullptr;
};

}  // namespace tavtest
