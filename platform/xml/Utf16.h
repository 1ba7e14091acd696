// UTF-16 <-> UTF-8 for the COM and XML layers. Unpaired surrogates and
// malformed UTF-8 become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace tavcom {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace tavcom
