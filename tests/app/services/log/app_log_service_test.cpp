/*
 * Runs the log service against a temporary support folder, a manually driven scheduler and a fake
 * xdg-open, and checks what ends up in the log file or is handed to that program. Tests wait on
 * futures through await, which turns the scheduler, and read results through messages, which
 * flushes and closes the log before splitting it into entries. Debug print, uncaught error and
 * toolkit error handlers are process-wide, so the fixture saves and restores them around each
 * test.
 */
#include "app/services/log/app_log_service.h"

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "app/platform/test_files.h"
#include "app/platform/toolkit_errors.h"
#include "app/platform/uncaught_errors.h"
#include "app/services/log/debug_print.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts the process-wide handlers back as they were (destroyed after the service under test).
struct GlobalHandlersGuard {
  // The member initialisers take the snapshot when the guard is constructed, before a test can
  // replace a handler.
  DebugPrintFunction print = currentDebugPrint();
  UncaughtErrorHandler uncaught = currentUncaughtErrorHandler();
  ToolkitErrorHandler toolkit = currentToolkitErrorHandler();
  ~GlobalHandlersGuard() {
    setDebugPrint(print);
    setUncaughtErrorHandler(uncaught);
    setToolkitErrorHandler(toolkit);
  }
};

class AppLogServiceTest : public ::testing::Test {
 protected:
  AppLogServiceTest() {
    Scheduler::setInstance(&scheduler_);
    service_.scheduler = &scheduler_;
    // The folder is looked up when the provider is called, so a test can still change supportDir_
    // before initialize.
    service_.applicationSupportDirectoryProvider = [this] { return supportDir_; };
  }

  template <class T>
  T await(const Future<T>& future) {
    // Work posted to the scheduler runs only while it is driven here; calling get() without this
    // could ask for a result that nothing has produced yet.
    EXPECT_TRUE(scheduler_.runUntil([&] { return future.isDone(); }));
    return future.get();
  }
  std::string logsDir() const { return supportDir_ + "/logs"; }
  std::string logText() {
    // Entries are written asynchronously, so the file is complete only after the flush. This also
    // closes the log, which is why tests read it as their last step.
    await(service_.flushAndClose());
    const std::string path = logsDir() + "/velvarine.log";
    return fs::exists(path) ? test::readFile(path) : "";
  }
  // This body runs before the members are destroyed, so the global pointer is cleared while
  // scheduler_ still exists.
  ~AppLogServiceTest() override { Scheduler::setInstance(nullptr); }
  // The messages of the log, one per entry, without their time stamps.
  std::vector<std::string> messages() {
    // Milliseconds are required and three more digits are optional, matching both forms of the
    // time stamp.
    static const std::regex stamp(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?\] )");
    std::vector<std::string> result;
    // The regex iterators point into this string, so it has to be a named variable that outlives
    // the loop.
    const std::string text = logText();
    auto begin = std::sregex_iterator(text.begin(), text.end(), stamp);
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
      const size_t start = it->position() + it->length();
      auto next = std::next(it);
      // An entry ends where the next stamp begins, not at a line break, so messages and traces of
      // several lines stay in one piece.
      const size_t end = next == std::sregex_iterator() ? text.size() : next->position();
      result.push_back(text.substr(start, end - start - 1));  // without the final line break
    }
    return result;
  }

  ManualScheduler scheduler_;
  test::TempDir dir_;
  // Uses dir_ in its initialiser and so must be declared after it. The folder itself is not
  // created here; initialize has to do that.
  std::string supportDir_ = dir_ / "support";
  test::FakePrograms programs_;
  GlobalHandlersGuard guard_;
  // Declared last so that it is destroyed first, while the scheduler, folder and saved handlers
  // are still there.
  AppLogService service_;
};

TEST_F(AppLogServiceTest, InitializeCreatesTheLogsFolderAndLogsWhereItIs) {
  EXPECT_FALSE(service_.logsDirectory());
  await(service_.initialize());
  EXPECT_EQ(service_.logsDirectory(), logsDir());
  EXPECT_TRUE(fs::is_directory(logsDir()));
  await(service_.initialize());  // once set, nothing happens again
  // Exactly one entry shows that the second initialize wrote nothing.
  EXPECT_THAT(messages(), ElementsAre("Log service initialized at " + logsDir()));
}

TEST_F(AppLogServiceTest, EntriesBeforeInitializeAreDroppedLaterOnesKeepTheirOrder) {
  service_.log("too early");
  await(service_.initialize());
  std::vector<Future<Unit>> done;
  for (int i = 0; i < 30; ++i) done.push_back(service_.log("entry " + std::to_string(i)));
  auto last = service_.log("with trace", std::string("#0 main\n#1 start"));
  await(last);
  for (const auto& f : done) EXPECT_TRUE(f.isDone());  // completing one means the earlier ones too
  auto all = messages();
  // One entry from initialize, thirty from the loop and the one with a trace; "too early" is not
  // among them.
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(all[1], "entry 0");
  EXPECT_EQ(all[30], "entry 29");
  EXPECT_EQ(all[31], "with trace\n#0 main\n#1 start");
}

TEST_F(AppLogServiceTest, ReportsOfStepsBeforeTheLogWaitForItInsteadOfBeingDropped) {
  // The preferences store opens before the log and reports from a worker thread.
  std::thread([this] {
    // Five more than are kept, so the overflow is exercised as well.
    for (size_t i = 0; i < AppLogService::kMaxEarlyEntries + 5; ++i)
      service_.logWhenInitialized("early " + std::to_string(i));
  }).join();
  EXPECT_FALSE(fs::exists(logsDir()));
  await(service_.initialize());
  service_.logWhenInitialized("after the start");
  auto all = messages();
  // The two extra entries are the one from initialize and the one logged after it.
  ASSERT_EQ(all.size(), AppLogService::kMaxEarlyEntries + 2);  // the rest is not kept
  EXPECT_EQ(all[0], "early 0");
  EXPECT_EQ(all[AppLogService::kMaxEarlyEntries - 1],
            "early " + std::to_string(AppLogService::kMaxEarlyEntries - 1));
  // Early reports are written ahead of the service's own first entry, which keeps them in the
  // order they happened.
  EXPECT_EQ(all[AppLogService::kMaxEarlyEntries], "Log service initialized at " + logsDir());
  EXPECT_EQ(all.back(), "after the start");
}

TEST_F(AppLogServiceTest, FailedInitializeTurnsFileLoggingOffAndSaysSoOnDebugPrint) {
  // A regular file at this path makes it impossible to create the logs folder beneath it.
  test::writeFile(supportDir_, "a file where the folder should be");
  std::vector<std::string> printed;
  setDebugPrint([&](const std::string& m, std::optional<int>) { printed.push_back(m); });
  await(service_.initialize());
  // The replacement refers to the local vector, so it must not stay installed after the test body
  // ends.
  setDebugPrint(guard_.print);
  EXPECT_FALSE(service_.logsDirectory());
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_THAT(printed[0],
              ::testing::StartsWith("AppLogService.initialize failed; file logging disabled: "));
  EXPECT_THAT(printed[0], HasSubstr("\n"));
  await(service_.log("nowhere to go"));  // does not fail
}

TEST_F(AppLogServiceTest, GlobalHandlersLogDebugPrintsToolkitErrorsAndUncaughtErrorsOnce) {
  await(service_.initialize());
  std::vector<std::string> printedBefore;
  // These handlers are set before installGlobalHandlers, so the test can see that the service
  // still passes reports on to them.
  setDebugPrint([&](const std::string& m, std::optional<int>) { printedBefore.push_back(m); });
  int previousUncaught = 0;
  setUncaughtErrorHandler([&](std::exception_ptr) {
    ++previousUncaught;
    return true;
  });

  {
    AppLogService other;  // a second service chains in front and restores on destruction
  }
  service_.installGlobalHandlers();
  service_.installGlobalHandlers();  // no second wrapping

  debugPrint("[PdfDownload] fetched manifest");
  g_log("Gtk", G_LOG_LEVEL_CRITICAL, "gtk_widget_show: assertion 'widget' failed");
  // The same warning again at once is counted, not written again with its trace.
  g_log("Gtk", G_LOG_LEVEL_CRITICAL, "gtk_widget_show: assertion 'widget' failed");
  g_log("Gtk", G_LOG_LEVEL_MESSAGE, "only a message");
  // Capturing starts only after the GLib messages, so the text holds nothing but the report of the
  // uncaught error.
  testing::internal::CaptureStderr();
  reportUncaughtError(std::make_exception_ptr(std::runtime_error("boom")));
  const std::string defaultReport = testing::internal::GetCapturedStderr();

  EXPECT_THAT(printedBefore, ElementsAre("[PdfDownload] fetched manifest"));
  EXPECT_EQ(previousUncaught, 1);
  // Reported as not handled, even though the previous handler took it.
  EXPECT_EQ(defaultReport, "Unhandled error: boom\n");
  auto all = messages();
  // The entry from initialize, the debug print, one critical warning and the uncaught error; the
  // repeat and the plain message add none.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1], "[PdfDownload] fetched manifest");
  EXPECT_THAT(all[2], ::testing::StartsWith(
                          "GLibLogMessage: Gtk-CRITICAL **: gtk_widget_show: assertion 'widget' "
                          "failed\n#0 "));
  EXPECT_THAT(all[3], ::testing::StartsWith("Unhandled platform error: boom\n"));
}

TEST_F(AppLogServiceTest, OpenLogsFolderRunsXdgOpenOnTheNormalisedFolder) {
  programs_.addProgram("xdg-open", 0);
  // The fake program would succeed, so false here comes from the missing logs folder alone.
  EXPECT_FALSE(await(service_.openLogsFolder()));
  EXPECT_EQ(programs_.recordedArguments("xdg-open"), "");  // no process before initialize

  // The dot, the doubled slash, the step back out of b and the trailing slash must all vanish,
  // leaving a/support.
  supportDir_ = dir_ / "a/./b//../support/";
  await(service_.initialize());
  EXPECT_TRUE(await(service_.openLogsFolder()));
  EXPECT_EQ(programs_.recordedArguments("xdg-open"), dir_ / "a/support/logs\n");
}

TEST_F(AppLogServiceTest, OpenAndRevealAnswerFalseWhenXdgOpenFailsOrIsMissing) {
  await(service_.initialize());
  struct Case {
    const char* name;
    std::optional<int> exitCode;  // none: no xdg-open at all
    bool expected;
  };
  const std::vector<Case> cases = {
      {"success", 0, true}, {"failure", 4, false}, {"missing", {}, false}};
  const std::string oldPath = std::getenv("PATH");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record of an earlier case would otherwise be read as this one's.
    fs::remove(programs_.argsPath("xdg-open"));
    if (c.exitCode) {
      programs_.addProgram("xdg-open", *c.exitCode);
    } else {
      // PATH is narrowed to the fake folder as well, or an xdg-open installed on the machine would
      // be found.
      fs::remove(programs_.folder() + "/xdg-open");
      ::setenv("PATH", programs_.folder().c_str(), 1);
    }
    EXPECT_EQ(await(service_.openLogsFolder()), c.expected);
    EXPECT_EQ(await(service_.revealFile(dir_ / "x/../archive/support-logs.zip")), c.expected);
    if (c.exitCode) {
      // One line per call: the logs folder, then the folder holding the revealed file, with x/..
      // resolved. The file itself is never created.
      EXPECT_EQ(programs_.recordedArguments("xdg-open"), logsDir() + "\n" + dir_ / "archive\n");
    }
    ::setenv("PATH", oldPath.c_str(), 1);
  }
}

}  // namespace
}  // namespace vv
