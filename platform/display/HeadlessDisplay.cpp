// The headless display: a fixed 1280 x 1024 screen with a 40-pixel task bar
// strip at the bottom, so the work area is (0, 0, 1280, 984). Windows exist
// only in memory; tests drive them by messages and injected input.
#include "tav/user.h"

namespace {

class HeadlessDisplay final : public tav::DisplayBackend {
 public:
  SIZE ScreenSize() override { return {1280, 1024}; }
  RECT WorkArea() override { return {0, 0, 1280, 984}; }
};

}  // namespace

tav::DisplayBackend& tav::HeadlessDisplay() {
  static ::HeadlessDisplay* d = new ::HeadlessDisplay;
  return *d;
}
