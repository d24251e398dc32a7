#pragma once
// The process-wide diagnostic log: a rotating pair of files, "velvarine.log" and
// "velvarine.log.1", in <application support>/logs. Entries are formatted on the caller's thread
// at call time and written strictly in order by one serial queue off the UI thread.
//
// The single instance lives until the process ends. After `installGlobalHandlers` it also records
// what would otherwise only reach the console: `debugPrint` output, GLib/GTK warnings and
// criticals, and exceptions that escape callbacks run by the platform layer.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/directories.h"
#include "app/platform/process_runner.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

enum class AppLogHostPlatform { linux_ };

class AppLogService {
 public:
  static AppLogService& instance();

  // Size limit of each log file and of a single entry, in bytes of UTF-8.
  static constexpr size_t kMaxLogFileBytes = 1048576;
  static constexpr std::string_view kTruncatedMarker = "...[truncated]\n";
  static constexpr const char* kLogFileName = "velvarine.log";
  static constexpr const char* kRotatedLogFileName = "velvarine.log.1";

  // Replaceable providers, set to the system defaults at construction (tests point them at
  // temporary folders and fake programs). Not owned. Set them before `initialize`.
  std::function<std::string()> applicationSupportDirectoryProvider;
  ProcessRunner* processRunner = nullptr;
  std::function<AppLogHostPlatform()> hostPlatformResolver;
  // Where completions are delivered; none means `Scheduler::instance()`.
  Scheduler* scheduler = nullptr;

  // Creates the logs folder and starts file logging; does nothing once a logs folder is set. A
  // failure goes to `debugPrint` only and leaves file logging off. Never fails. UI thread.
  Future<Unit> initialize();
  // Formats the entry now and queues it; completes when it and all earlier entries are handled.
  // Never fails (a lost write is swallowed). Entries logged before `initialize` are dropped.
  // UI thread.
  Future<Unit> log(const std::string& message,
                   std::optional<std::string> stackTrace = std::nullopt);
  // Like `log`, from any thread and without completion, for steps that run before `initialize`
  // (opening the preferences store): such an entry is kept, up to kMaxEarlyEntries, and written
  // once `initialize` succeeds, instead of being dropped. After `initialize` it is written at once.
  void logWhenInitialized(const std::string& message);
  static constexpr size_t kMaxEarlyEntries = 32;
  // Completes when every entry queued so far has been handled. UI thread.
  Future<Unit> flushAndClose();
  // Wraps the debug print function and hooks toolkit errors and uncaught platform errors, keeping
  // the previous handlers in the chain. Only the first call per service has an effect.
  void installGlobalHandlers();
  // Opens the logs folder in the file manager ("xdg-open"); false without a logs folder (no
  // process is started), on a non-zero exit code or when the command cannot be started.
  Future<bool> openLogsFolder();
  // Opens the folder holding `path` ("xdg-open" on its parent folder); false on failure.
  Future<bool> revealFile(const std::string& path);
  std::optional<std::string> logsDirectory() const;

  // The entry for `message` at the current local time: "[<ISO time>] <message>[\n<trace>]\n".
  static std::string formatEntry(const std::string& message,
                                 const std::optional<std::string>& stackTrace);
  // `time` in local time as "YYYY-MM-DDTHH:MM:SS.mmm", plus three more digits when the
  // microseconds are not zero.
  static std::string formatTimestamp(std::chrono::system_clock::time_point time);
  // The longest prefix of at most `maxBytes` bytes that is complete, strictly valid UTF-8.
  static std::string _safeUtf8Prefix(std::string_view bytes, int64_t maxBytes);
  // An entry over kMaxLogFileBytes becomes its safe prefix of kMaxLogFileBytes - 15 bytes at most
  // followed by kTruncatedMarker; others stay as they are.
  static std::string _capEntryToMaxBytes(const std::string& entry);
  // Blocking: appends one entry to the log in `logsDirectory`, rotating first when the current
  // file is not empty and the entry would take it past the limit. Throws on file errors.
  static void _appendLogLine(const std::string& logsDirectory, const std::string& entry);

  AppLogService();
  // Restores the handlers it installed. Waits for queued writes.
  ~AppLogService();
  AppLogService(const AppLogService&) = delete;
  AppLogService& operator=(const AppLogService&) = delete;

 private:
  Future<Unit> enqueue(std::function<void()> job);
  Future<bool> openWithDesktop(const std::string& target);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vv
