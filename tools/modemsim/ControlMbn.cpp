/*
 * Passes "mbn" lines to MbnService, which can defer its reply through the callback.
 */
#include "Control.h"
#include "MbnService.h"

namespace modemsim {

std::string Control::CmdMbn(Cmd& c) { return mbn_->Command(c.w, c.deferred, c.fn); }

}  // namespace modemsim
