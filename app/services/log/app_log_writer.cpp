// The file side of the log service: rotation and appending (runs on the write queue only).
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/services/log/app_log_service.h"

namespace vv {

void AppLogService::_appendLogLine(const std::string& logsDirectory, const std::string& entry) {
  if (logsDirectory.empty()) return;
  namespace fs = std::filesystem;
  // Capping comes first, so the rotation check measures the bytes really written and a single
  // entry always fits an empty file.
  const std::string capped = _capEntryToMaxBytes(entry);
  const fs::path current = fs::path(logsDirectory) / kLogFileName;
  const fs::path rotated = fs::path(logsDirectory) / kRotatedLogFileName;

  std::error_code ec;
  const auto size = fs::file_size(current, ec);
  // A missing file gives an error code and counts as empty, so the first entry does not rotate.
  const uintmax_t existing = ec ? 0 : size;
  // With 1048000 bytes present, an entry of 576 reaches the limit exactly and stays; one of 577
  // rotates.
  if (existing > 0 && existing + capped.size() > kMaxLogFileBytes) {
    fs::remove(rotated);  // throws on failure, like the rename
    fs::rename(current, rotated);
  }

  // "a" creates the file after a rotation; "e" keeps started programs from inheriting it.
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(current.c_str(), "abe"),
                                                     &std::fclose);
  if (!file)
    throw std::system_error(errno, std::generic_category(), "Cannot open " + current.string());
  if (std::fwrite(capped.data(), 1, capped.size(), file.get()) != capped.size() ||
      std::fflush(file.get()) != 0)
    throw std::system_error(errno, std::generic_category(), "Cannot write " + current.string());
}

}  // namespace vv
