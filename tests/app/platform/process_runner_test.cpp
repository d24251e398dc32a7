#include "app/platform/process_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "app/platform/test_files.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

class ProcessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::setInstance(&scheduler_); }
  void TearDown() override { Scheduler::setInstance(nullptr); }

  Future<ProcessResult> run(const std::string& program, const std::vector<std::string>& args) {
    auto future = ProcessRunner::system().run(program, args);
    EXPECT_TRUE(scheduler_.runUntil([&] { return future.isDone(); }));
    return future;
  }

  ManualScheduler scheduler_;
  test::FakePrograms programs_;
};

TEST_F(ProcessRunnerTest, PassesArgumentsAsIsAndReportsExitCodeAndStandardError) {
  programs_.addProgram("fake-tool", 3, "went wrong");
  auto result = run("fake-tool", {"700", "a folder with blanks", "$HOME;rm"});
  ASSERT_FALSE(result.hasError());
  EXPECT_EQ(result.get().exitCode, 3);
  EXPECT_EQ(result.get().standardError, "went wrong");
  EXPECT_EQ(programs_.recordedArguments("fake-tool"), "700\na folder with blanks\n$HOME;rm\n");

  programs_.addProgram("quiet-tool", 0);
  EXPECT_EQ(run("quiet-tool", {}).get().exitCode, 0);
  EXPECT_EQ(run("quiet-tool", {}).get().standardError, "");
}

TEST_F(ProcessRunnerTest, ProgramThatCannotBeStartedRejectsTheFuture) {
  EXPECT_TRUE(run("velvarine-no-such-program", {}).hasError());
  programs_.addScript("not-executable", "exit 0\n");
  ::chmod((programs_.folder() + "/not-executable").c_str(), 0644);
  EXPECT_TRUE(run(programs_.folder() + "/not-executable", {}).hasError());
}

TEST_F(ProcessRunnerTest, ResultArrivesWhenTheProgramExitsEvenIfItsChildKeepsStandardError) {
  const std::string pidFile = programs_.folder() + "/child.pid";
  programs_.addScript("opener",
                      "sleep 60 &\necho $! > '" + pidFile + "'\necho started >&2\nexit 0\n");
  auto result = run("opener", {});
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(result.get().exitCode, 0);
  EXPECT_EQ(result.get().standardError, "started\n");
  ::kill(std::stoi(test::readFile(pidFile)), SIGTERM);
}

}  // namespace
}  // namespace vv
