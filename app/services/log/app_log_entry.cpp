// Entry formatting and the size cap of the log service.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/services/log/app_log_service.h"

namespace vv {

namespace {
// Length of the strictly valid UTF-8 sequence starting at `s[i]`, or 0 when it is invalid or
// incomplete (overlong forms, surrogates and code points past U+10FFFF are invalid).
size_t validSequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}
}  // namespace

std::string AppLogService::formatTimestamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(now);
  const auto micros = duration_cast<microseconds>(now - seconds).count();
  const std::time_t t = system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[48];
  int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d",
                        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, static_cast<int>(micros / 1000));
  if (micros % 1000 != 0)
    std::snprintf(text + n, sizeof text - n, "%03d", static_cast<int>(micros % 1000));
  return text;
}

std::string AppLogService::formatEntry(const std::string& message,
                                       const std::optional<std::string>& stackTrace) {
  std::string entry = "[" + formatTimestamp(std::chrono::system_clock::now()) + "] " + message;
  if (stackTrace) entry += "\n" + *stackTrace;
  entry += "\n";
  return entry;
}

std::string AppLogService::_safeUtf8Prefix(std::string_view bytes, int64_t maxBytes) {
  // Equivalent to shortening one byte at a time until the prefix decodes, in one pass: the
  // longest decodable prefix ends at the last complete character before the first invalid one.
  const size_t limit = maxBytes <= 0 ? 0 : std::min(bytes.size(), static_cast<size_t>(maxBytes));
  size_t end = 0;
  while (end < limit) {
    const size_t length = validSequenceLength(bytes, end);
    if (length == 0 || end + length > limit) break;
    end += length;
  }
  return std::string(bytes.substr(0, end));
}

std::string AppLogService::_capEntryToMaxBytes(const std::string& entry) {
  if (entry.size() <= kMaxLogFileBytes) return entry;
  return _safeUtf8Prefix(entry, static_cast<int64_t>(kMaxLogFileBytes - kTruncatedMarker.size())) +
         std::string(kTruncatedMarker);
}

}  // namespace vv
