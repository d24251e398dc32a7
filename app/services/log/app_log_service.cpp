/*
 * Formats log entries on the calling thread and appends them to the logs folder through one serial
 * queue, so they are written in the order they were queued. The folder becomes known when
 * initialize has created it; until then ordinary entries are dropped, while those from
 * logWhenInitialized wait in a bounded list. Folder, list and queue live in a core shared with the
 * global debug-print, toolkit and uncaught-error handlers, each of which logs and also calls the
 * handler it replaced.
 */
#include "app/services/log/app_log_service.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "app/platform/serial_queue.h"
#include "app/platform/stack_trace.h"
#include "app/platform/toolkit_errors.h"
#include "app/platform/uncaught_errors.h"
#include "app/services/log/debug_print.h"
#include "app/services/log/repeated_messages.h"
#include "base/error_text.h"

namespace vv {

namespace {
// POSIX rules: no "." or ".." parts, no doubled or trailing slashes.
std::string normalizePosixPath(const std::string& path) {
  // "/a//b/../c/" becomes "/a/c/" here, and the loop below then strips the last slash. The root
  // "/" stays as it is.
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// The part that entries from any thread reach: the logs folder and the write queue. Shared with
// the global handlers, which may run on other threads.
struct LogCore {
  // Guards logsDirectory and earlyEntries. It is not recursive, and writeJob locks it, so writeJob
  // must be called with it released.
  mutable std::mutex mutex;
  std::optional<std::string> logsDirectory;
  std::vector<std::string> earlyEntries;  // formatted, waiting for the logs folder
  // Its destructor waits for queued jobs, so releasing the last reference to the core blocks until
  // pending writes are done.
  SerialQueue writes;

  std::string directoryForWrite() const {
    std::lock_guard lock(mutex);
    return logsDirectory.value_or("");
  }
  // The write of one entry; an entry without a logs folder is dropped, a failed write is lost.
  std::function<void()> writeJob(std::string entry) const {
    // The folder is read when the job is built, not when it runs. An entry logged before open() is
    // therefore dropped even if its job runs afterwards.
    return [directory = directoryForWrite(), entry = std::move(entry)] {
      if (directory.empty()) return;
      try {
        AppLogService::_appendLogLine(directory, entry);
      } catch (...) {
      }
    };
  }
  // Any thread; nobody waits for it.
  void logDetached(const std::string& message, std::optional<std::string> stackTrace) {
    writes.submit(writeJob(AppLogService::formatEntry(message, stackTrace)));
  }
  // Any thread: written now when there is a logs folder, else kept for it.
  void logOnceReady(const std::string& message) {
    std::string entry = AppLogService::formatEntry(message, std::nullopt);
    {
      // Check and insertion share one lock. Otherwise open() could empty the list in between, and
      // the entry would be left in it unwritten.
      std::lock_guard lock(mutex);
      if (!logsDirectory) {
        // Once the list is full, new entries are dropped and the oldest are kept.
        if (earlyEntries.size() < AppLogService::kMaxEarlyEntries)
          earlyEntries.push_back(std::move(entry));
        return;
      }
    }
    writes.submit(writeJob(std::move(entry)));
  }
  // Sets the logs folder; the kept entries are queued behind everything queued so far.
  void open(const std::string& folder) {
    std::vector<std::string> early;
    {
      std::lock_guard lock(mutex);
      logsDirectory = folder;
      early.swap(earlyEntries);
    }
    // Submitted after the lock is released, since writeJob takes the same mutex and would
    // deadlock.
    for (auto& entry : early) writes.submit(writeJob(std::move(entry)));
  }
};
}  // namespace

struct AppLogService::Impl {
  std::shared_ptr<LogCore> core = std::make_shared<LogCore>();
  // Set while an initialization is under way, so that overlapping calls share its future.
  std::optional<Future<Unit>> initializing;
  bool handlersInstalled = false;
  DebugPrintFunction previousDebugPrint;
  ToolkitErrorHandler previousToolkitErrorHandler;
  UncaughtErrorHandler previousUncaughtErrorHandler;
};

AppLogService& AppLogService::instance() {
  static auto* service = new AppLogService();  // process-wide; never destroyed
  return *service;
}

// These are defaults; the members are read at the time of each call, so replacing them affects
// later calls.
AppLogService::AppLogService() : impl_(std::make_unique<Impl>()) {
  applicationSupportDirectoryProvider = [] {
    return DirectoryProvider::system().applicationSupportDirectory();
  };
  processRunner = &ProcessRunner::system();
  hostPlatformResolver = [] { return AppLogHostPlatform::linux_; };
}

AppLogService::~AppLogService() {
  if (impl_->handlersInstalled) {
    setDebugPrint(impl_->previousDebugPrint);
    setToolkitErrorHandler(impl_->previousToolkitErrorHandler);
    setUncaughtErrorHandler(impl_->previousUncaughtErrorHandler);
  }
}

std::optional<std::string> AppLogService::logsDirectory() const {
  std::lock_guard lock(impl_->core->mutex);
  return impl_->core->logsDirectory;
}

// The returned future completes normally even when no folder could be created, so a caller that
// needs to know must check logsDirectory(). The callbacks capture this object, which has to stay
// alive until then.
Future<Unit> AppLogService::initialize() {
  if (logsDirectory()) return readyUnit();
  if (impl_->initializing) return *impl_->initializing;

  Promise<Unit> done;
  impl_->initializing = done.future();
  auto fail = [this, done](std::exception_ptr error) {
    // Cleared so that a later call can try again.
    impl_->initializing.reset();
    debugPrint("AppLogService.initialize failed; file logging disabled: " + errorText(error) +
               "\n" + currentStackTrace());
    done.resolve(Unit{});
  };
  try {
    const std::string folder = applicationSupportDirectoryProvider() + "/logs";
    Scheduler& s = scheduler ? *scheduler : Scheduler::instance();
    // Folder creation goes through the write queue, keeping the blocking file work off the calling
    // thread.
    impl_->core->writes.run([folder] { std::filesystem::create_directories(folder); }, s)
        .then(
            [this, done, folder](const Unit&) {
              // Must come before the log call below, which would otherwise find no folder and drop
              // its entry. It also puts the kept early entries ahead of that line.
              impl_->core->open(folder);
              impl_->initializing.reset();
              log("Log service initialized at " + folder).whenDone([done](const Future<Unit>&) {
                done.resolve(Unit{});
              });
            },
            fail);
  } catch (...) {
    // Reached when the directory provider throws or no scheduler is set. `fail` has then already
    // cleared `initializing`, which is why the local promise's future is returned below.
    fail(std::current_exception());
  }
  return done.future();
}

// Without a logs folder the entry is dropped, yet its job still runs and the future completes.
Future<Unit> AppLogService::log(const std::string& message, std::optional<std::string> stackTrace) {
  return enqueue(impl_->core->writeJob(formatEntry(message, stackTrace)));
}

void AppLogService::logWhenInitialized(const std::string& message) {
  impl_->core->logOnceReady(message);
}

Future<Unit> AppLogService::flushAndClose() {
  // An empty job runs after everything queued before it, so its completion means those writes were
  // attempted. Nothing is closed, and later entries are still accepted.
  return enqueue([] {});
}

// An explicitly set scheduler wins over the global one. With neither, the job is queued all the
// same and the returned future is ready at once, before the write has happened.
Future<Unit> AppLogService::enqueue(std::function<void()> job) {
  Scheduler* s = scheduler;
  if (!s) {
    try {
      s = &Scheduler::instance();
    } catch (const std::logic_error&) {
      impl_->core->writes.submit(std::move(job));  // no UI loop yet: nobody can wait for it
      return readyUnit();
    }
  }
  return impl_->core->writes.run(std::move(job), *s);
}

void AppLogService::installGlobalHandlers() {
  // A second installation would save our own handlers as the previous ones and log each message
  // twice.
  if (impl_->handlersInstalled) return;
  impl_->handlersInstalled = true;
  // The handlers may run on any thread, and outlive this object's handlers being restored, so
  // they share the core rather than the service.
  auto core = impl_->core;

  impl_->previousDebugPrint = currentDebugPrint();
  setDebugPrint([core, previous = impl_->previousDebugPrint](const std::string& message,
                                                             std::optional<int> wrapWidth) {
    if (previous) previous(message, wrapWidth);
    core->logDetached(message, std::nullopt);
  });

  impl_->previousToolkitErrorHandler = currentToolkitErrorHandler();
  // Shared because copies of the handler must count repeats together.
  auto repeats = std::make_shared<RepeatedMessages>();
  setToolkitErrorHandler([core, repeats, previous = impl_->previousToolkitErrorHandler](
                             const ToolkitError& error) {
    const std::string line = error.reportType + ": " + error.description;
    // Limits what reaches the log file: a line is written whole, as a summary with its repeat
    // count, or not at all. The previous handler still sees each error.
    const auto verdict = repeats->admit(line, RepeatedMessages::Clock::now());
    if (verdict.kind == RepeatedMessages::Verdict::logWhole) {
      core->logDetached(line, error.stackTrace);
    } else if (verdict.kind == RepeatedMessages::Verdict::logSummary) {
      core->logDetached(RepeatedMessages::summary(line, verdict.repeats), std::nullopt);
    }
    if (previous) previous(error);
  });

  impl_->previousUncaughtErrorHandler = currentUncaughtErrorHandler();
  setUncaughtErrorHandler(
      [core, previous = impl_->previousUncaughtErrorHandler](std::exception_ptr error) {
        // The trace shows where the exception was reported, not where it was thrown; skipping one
        // frame leaves out this handler.
        core->logDetached("Unhandled platform error: " + errorText(error), currentStackTrace(1));
        // The previous handler's answer is ignored, so the default report follows even if it
        // returned true.
        if (previous) previous(error);
        return false;  // the platform's default report still follows
      });
}

Future<bool> AppLogService::openLogsFolder() {
  const auto directory = logsDirectory();
  if (!directory) return Future<bool>::ready(false);
  return openWithDesktop(normalizePosixPath(*directory));
}

Future<bool> AppLogService::revealFile(const std::string& path) {
  // Opens the containing folder: "/a/logs/app.log" gives "/a/logs". Normalizing first matters for
  // "/a/b/", whose parent would otherwise come out as "/a/b" instead of "/a".
  return openWithDesktop(std::filesystem::path(normalizePosixPath(path)).parent_path().string());
}

// Each kind of failure ends as false: a throw from run itself, a failed future or a non-zero exit
// code. The target is passed as a single argument, so spaces in it need no quoting.
Future<bool> AppLogService::openWithDesktop(const std::string& target) {
  Promise<bool> opened;
  try {
    processRunner->run("xdg-open", {target})
        .then([opened](const ProcessResult& result) { opened.resolve(result.exitCode == 0); },
              [opened](std::exception_ptr) { opened.resolve(false); });
  } catch (...) {
    opened.resolve(false);
  }
  return opened.future();
}

}  // namespace vv
