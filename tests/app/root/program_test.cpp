// The program as the user starts it (launcher, engine, plug-ins and the real application library
// from the build folder), with empty configuration and data folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/child_process.h"

namespace vv::test {
namespace {

namespace fs = std::filesystem;

struct Milestone {
  double ms;
  std::string name;
};

std::vector<Milestone> milestones(const std::vector<std::string>& lines) {
  std::vector<Milestone> result;
  const std::string prefix = "[velvarine-trace] ";
  for (const auto& line : lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream in(line.substr(prefix.size()));
    Milestone m;
    in >> m.ms;
    std::getline(in >> std::ws, m.name);
    result.push_back(m);
  }
  return result;
}

TEST(Program, StartsWithEmptyFoldersAndTracesItsMilestonesInOrder) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  TempDir home;
  fs::create_directories(fs::path(home.path()) / "config");
  fs::create_directories(fs::path(home.path()) / "data");
  ChildProcess program({binaryDir() + "/velvarine", "--an-argument", "the app ignores"},
                       {{"VELVARINE_TRACE", "1"},
                        {"XDG_CONFIG_HOME", home.path() + "/config"},
                        {"XDG_DATA_HOME", home.path() + "/data"},
                        {"TMPDIR", home.path()}});
  bool complete = program.waitFor([](const auto& lines) { return milestones(lines).size() >= 3; },
                                  ChildProcess::Stream::err);
  program.terminate();
  program.waitForExit();
  ASSERT_TRUE(complete) << "milestones missing";

  auto seen = milestones(program.lines(ChildProcess::Stream::err));
  std::vector<std::string> names;
  for (const auto& m : seen) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"process start", "root mounted", "first frame"}));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1].ms, seen[i].ms);
  EXPECT_TRUE(fs::is_directory(fs::path(home.path()) / "data" / "velvarine" / "logs"));
}

}  // namespace
}  // namespace vv::test
