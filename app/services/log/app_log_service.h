#pragma once
// The process-wide rotating log file in <application support>/logs.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/async.h"
#include "app/platform/directories.h"
#include "app/platform/process_runner.h"

namespace vv {

enum class AppLogHostPlatform { linux_ };

class AppLogService {
 public:
  static AppLogService& instance();

  // Replaceable providers (tests point them at temporary folders and fake programs).
  std::function<std::string()> applicationSupportDirectoryProvider;
  ProcessRunner* processRunner = nullptr;
  std::function<AppLogHostPlatform()> hostPlatformResolver;

  Future<Unit> initialize();
  // Formats the entry now and queues it; completes when it and all earlier entries are handled.
  Future<Unit> log(const std::string& message, std::optional<std::string> stackTrace = std::nullopt);
  Future<Unit> flushAndClose();
  void installGlobalHandlers();
  Future<bool> openLogsFolder();
  Future<bool> revealFile(const std::string& path);
  std::optional<std::string> logsDirectory() const;

  AppLogService();
  ~AppLogService();
  AppLogService(const AppLogService&) = delete;
  AppLogService& operator=(const AppLogService&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vv
