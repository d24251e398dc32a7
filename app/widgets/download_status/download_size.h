#pragma once
// Download sizes as the status page prints them (GTK-free).

#include <cstdint>
#include <string>

namespace vv {

// Decimal megabytes: below 10 with one decimal ("2.5 MB", "10.0 MB" for 9 990 000 bytes), from
// 10 on rounded to a whole number ("13 MB").
std::string formatDownloadSize(int64_t bytes);

}  // namespace vv
