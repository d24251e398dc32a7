/*
 * Formats a byte count, choosing the number of decimals from the megabyte value before rounding.
 */
#include "app/widgets/download_status/download_size.h"

#include <cmath>
#include <cstdio>

namespace vv {

std::string formatDownloadSize(int64_t bytes) {
  const double megabytes = static_cast<double>(bytes) / 1000000.0;
  char text[64];
  if (megabytes >= 10) {
    // Rounding first sends halves up: 12.5 prints as 13, where "%.0f" alone would typically give
    // 12.
    std::snprintf(text, sizeof text, "%.0f MB", std::round(megabytes));
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", megabytes);
  }
  return text;
}

}  // namespace vv
