/*
 * Replaces the alpha of packed colours and converts them to and from text, using the channel
 * accessors of the header and keeping no state.
 */
#include "app/theme/color/argb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vv {

Argb withOpacity(Argb argb, double opacity) {
  const double clamped = std::clamp(opacity, 0.0, 1.0);
  // The old alpha is discarded, not multiplied: opacity 0.4 gives 102, so 0xFF112233 becomes
  // 0x66112233.
  const auto alpha = static_cast<Argb>(std::lround(clamped * 255.0));
  return (argb & 0x00FFFFFFu) | (alpha << 24);
}

std::string hexRgb(Argb argb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", redOf(argb), greenOf(argb), blueOf(argb));
  return buffer;
}

std::string cssColor(Argb argb) {
  char buffer[48];
  if (alphaOf(argb) == 255) {
    std::snprintf(buffer, sizeof buffer, "rgb(%d,%d,%d)", redOf(argb), greenOf(argb), blueOf(argb));
  } else {
    // Three significant digits are written, so an alpha of 128 appears as 0.502.
    std::snprintf(buffer, sizeof buffer, "rgba(%d,%d,%d,%.3g)", redOf(argb), greenOf(argb),
                  blueOf(argb), alphaOf(argb) / 255.0);
  }
  return buffer;
}

std::optional<Argb> parseHexColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  Argb value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // The length check above caps this at eight digits, which fill the 32 bits exactly.
    value = (value << 4) | static_cast<Argb>(digit);
  }
  // Six digits carry no alpha and become opaque: "C9A84C" reads as 0xFFC9A84C.
  return text.size() == 6 ? (value | 0xFF000000u) : value;
}

}  // namespace vv
