/*
 * Gives the support e-mail tests a service whose outside effects land where a test can inspect
 * them. The constructor creates a log folder and a temporary folder under one TempDir and hands
 * both to the service through its providers, with fixed metadata and the test launcher. A test
 * then fills the log folder, composes a message, and looks at the result, the recorded chmod
 * arguments, the logged messages and the archive folders.
 */
#pragma once
// A support e-mail service pointed at temporary folders, a fake "chmod", a recording logger and a
// test URL launcher.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/platform/test_files.h"
#include "app/platform/test_url_launcher.h"
#include "app/services/support_email/support_email_service.h"
#include "base/manual_scheduler.h"

namespace vv::test {

class SupportEmailTest : public ::testing::Test {
 protected:
  SupportEmailTest() {
    // The destructor clears this global pointer again, so that a later test cannot reach a
    // destroyed scheduler.
    Scheduler::setInstance(&scheduler_);
    std::filesystem::create_directories(logsDir_);
    std::filesystem::create_directories(tempDir_);
    // A chmod that records its arguments and then really changes the mode.
    programs_.addScript("chmod", "printf '%s\\n' \"$@\" >> '" + programs_.argsPath("chmod") +
                                     "'\nexec /bin/chmod \"$@\"\n");
    service_.supportAddress = "help@velvarine.test";
    service_.logsDirectoryProvider = [this] { return std::optional<std::string>(logsDir_); };
    service_.temporaryDirectoryProvider = [this] { return tempDir_; };
    service_.mailtoLauncher = &launcher_;
    service_.metadataProvider = [] {
      return Future<SupportMetadata>::ready({{"app", "Velvarine"},
                                             {"version", "1.2.3"},
                                             {"build", "45"},
                                             {"platform", "linux"},
                                             {"os", "Debian 12"}});
    };
    service_.errorLogger = [this](const std::string& message, std::optional<std::string>) {
      logged_.push_back(message);
      return readyUnit();
    };
  }
  ~SupportEmailTest() override { Scheduler::setInstance(nullptr); }

  template <class T>
  T await(const Future<T>& future) {
    // The expectation is non-fatal, so get() is still reached after a run that ended before the
    // future was done.
    EXPECT_TRUE(scheduler_.runUntil([&] { return future.isDone(); }));
    return future.get();
  }
  SupportComposeResult compose(bool includeLogs, const std::string& summary = "Crash",
                               const std::string& description = "It crashed.") {
    return await(service_.composeSupportEmail(description, includeLogs, summary,
                                              SupportRequestType::bugReport));
  }
  // Passing nullopt for the rotated log creates no second file, which differs from writing an
  // empty one.
  void writeLogs(const std::string& current, const std::optional<std::string>& rotated) {
    writeFile(logsDir_ + "/velvarine.log", current);
    if (rotated) writeFile(logsDir_ + "/velvarine.log.1", *rotated);
  }
  // The archive folders in the temporary folder.
  std::vector<std::string> archiveFolders() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(tempDir_)) {
      // Searching backwards from position 0 can match only at the beginning, so this is a prefix
      // test.
      if (e.path().filename().string().rfind("velvarine-support-", 0) == 0)
        found.push_back(e.path().string());
    }
    return found;
  }

  // Members are destroyed in reverse order: the service goes first, while the launcher, log list
  // and folders its callbacks use still exist. dir_ must also precede the two paths built from it.
  ManualScheduler scheduler_;
  TempDir dir_;
  std::string logsDir_ = dir_ / "support/logs";
  std::string tempDir_ = dir_ / "tmp";
  FakePrograms programs_;
  TestUrlLauncher launcher_;
  std::vector<std::string> logged_;
  SupportEmailService service_;
};

}  // namespace vv::test
