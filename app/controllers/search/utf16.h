#pragma once
// Conversions between the UTF-8 strings of the views and the UTF-16 strings of the search code,
// whose offsets are UTF-16 code units. Malformed input becomes U+FFFD.

#include <string>
#include <string_view>

namespace vv {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace vv
