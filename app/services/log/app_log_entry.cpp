// Entry formatting and the size cap of the log service.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/services/log/app_log_service.h"
#include "base/utf8.h"

namespace vv {

std::string AppLogService::formatTimestamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Rounding down rather than towards zero keeps the remainder within 0 to 999999 microseconds,
  // even before 1970.
  const auto seconds = floor<std::chrono::seconds>(now);
  const auto micros = duration_cast<microseconds>(now - seconds).count();
  const std::time_t t = system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[48];
  int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d",
                        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, static_cast<int>(micros / 1000));
  // Microseconds appear when they are not zero: 250000 prints as ".250" and 250037 as ".250037".
  if (micros % 1000 != 0)
    std::snprintf(text + n, sizeof text - n, "%03d", static_cast<int>(micros % 1000));
  return text;
}

// The time is that of formatting, not of the later write.
std::string AppLogService::formatEntry(const std::string& message,
                                       const std::optional<std::string>& stackTrace) {
  std::string entry = "[" + formatTimestamp(std::chrono::system_clock::now()) + "] " + message;
  if (stackTrace) entry += "\n" + *stackTrace;
  entry += "\n";
  return entry;
}

std::string AppLogService::_safeUtf8Prefix(std::string_view bytes, int64_t maxBytes) {
  // A negative limit cast straight to size_t would become a huge one, so it is clamped to 0.
  return std::string(wellFormedUtf8Prefix(bytes, maxBytes <= 0 ? 0 : static_cast<size_t>(maxBytes)));
}

std::string AppLogService::_capEntryToMaxBytes(const std::string& entry) {
  if (entry.size() <= kMaxLogFileBytes) return entry;
  // Room for the marker is taken off the limit first: with a cap of 100 bytes and a 12-byte
  // marker, at most 88 bytes of the entry are requested.
  return _safeUtf8Prefix(entry, static_cast<int64_t>(kMaxLogFileBytes - kTruncatedMarker.size())) +
         std::string(kTruncatedMarker);
}

}  // namespace vv
